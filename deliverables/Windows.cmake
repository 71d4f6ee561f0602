# The three Windows files, cross-built with cmake/mingw-w64-x86_64.cmake:
#   TavikPim_artefacts/<config>/Standalone/TAVIK-Pim.exe
#   TavikPim_artefacts/<config>/VST3/TAVIK-Pim.vst3/Contents/x86_64-win/TAVIK-Pim.vst3
#   TavikPim_artefacts/<config>/VST/TAVIK-Pim.dll
# They are linked statically (see the toolchain file), so each imports only
# Windows system libraries and the HardSID driver.
enable_language(RC)

# zlib, libpng and libjpeg for Windows: JUCE's own copies are not part of
# Debian's JUCE. scripts/setup-mingw-libs.sh builds them.
set(TAVIK_MINGW_LIBS "$ENV{HOME}/.cache/tavik-mingw/prefix" CACHE PATH
    "zlib, libpng and libjpeg built for Windows (scripts/setup-mingw-libs.sh prints the path)")
if(NOT EXISTS "${TAVIK_MINGW_LIBS}/lib/libpng16.a")
    message(FATAL_ERROR "No Windows builds of zlib, libpng and libjpeg in ${TAVIK_MINGW_LIBS}: run scripts/setup-mingw-libs.sh")
endif()
foreach(juce_build TavikPim TavikPluginHost)
    target_include_directories(${juce_build} PRIVATE "${TAVIK_MINGW_LIBS}/include")
    target_link_directories(${juce_build} PUBLIC "${TAVIK_MINGW_LIBS}/lib")   # JUCE's core asks for -lz
    target_link_libraries(${juce_build} PUBLIC
        "${TAVIK_MINGW_LIBS}/lib/libpng16.a"
        "${TAVIK_MINGW_LIBS}/lib/libjpeg.a"
        "${TAVIK_MINGW_LIBS}/lib/libz.a")
endforeach()

# The driver's register write, imported by ordinal 21 with no name.
set(hardsid_import_library "${CMAKE_CURRENT_BINARY_DIR}/libhardsid_import.a")
add_custom_command(OUTPUT "${hardsid_import_library}"
    COMMAND "${CMAKE_DLLTOOL}" -d "${CMAKE_CURRENT_LIST_DIR}/hardsid_import.def" -l "${hardsid_import_library}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/hardsid_import.def"
    VERBATIM)
add_custom_target(hardsid_import_library DEPENDS "${hardsid_import_library}")
add_dependencies(TavikPim hardsid_import_library)
target_link_libraries(TavikPim PUBLIC "${hardsid_import_library}")

# The resources: JUCE's generated resource script for the program brings a
# version block of its own, so it is left out and every file gets ours.
get_target_property(program_sources TavikPim_Standalone SOURCES)
list(FILTER program_sources EXCLUDE REGEX "/resources\\.rc$")
set_target_properties(TavikPim_Standalone PROPERTIES SOURCES "${program_sources}")

string(REPLACE "\\" "\\\\" TAVIK_RC_LEGAL_NOTICE "${TAVIK_MAKER_LEGAL_NOTICE}")
string(REPLACE "\"" "\"\"" TAVIK_RC_LEGAL_NOTICE "${TAVIK_RC_LEGAL_NOTICE}")
set(TAVIK_RC_ICON "${PROJECT_SOURCE_DIR}/resources/TAVIK-Pim.ico")
set(TAVIK_RC_MANIFEST "${CMAKE_CURRENT_LIST_DIR}/TAVIK-Pim.manifest")
foreach(kind program library)
    if(kind STREQUAL "program")
        set(TAVIK_RC_MANIFEST_ID 1)
    else()
        set(TAVIK_RC_MANIFEST_ID 2)
    endif()
    configure_file("${CMAKE_CURRENT_LIST_DIR}/TAVIK-Pim.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/TAVIK-Pim-${kind}.rc" @ONLY)
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/TAVIK-Pim-${kind}.rc" PROPERTIES
        OBJECT_DEPENDS "${TAVIK_RC_ICON};${TAVIK_RC_MANIFEST}")
endforeach()
target_sources(TavikPim_Standalone PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/TAVIK-Pim-program.rc")
target_sources(TavikPim_VST3 PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/TAVIK-Pim-library.rc"
                                     "${CMAKE_CURRENT_LIST_DIR}/TAVIK-PIM.def")
target_sources(TavikPim_VST PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/TAVIK-Pim-library.rc"
                                    "${CMAKE_CURRENT_LIST_DIR}/TAVIK-PIM.def")

# The test host for Wine: loads the two plug-ins with JUCE's hosting, reads
# their identity and plays a note (tests/windows_test.sh runs it). It carries
# none of our code and does not import the driver; the plug-ins do.
add_executable(tavik_windows_host tests/windows_host.cpp)
tavik_link_plugin_host(tavik_windows_host)
target_compile_definitions(tavik_windows_host PRIVATE
    TAVIK_EXPECTED_VENDOR="${TAVIK_MAKER_NAME}")
