# The JUCE settings of every JUCE build here: the shared code and the test
# hosts' build (cmake/PluginHost.cmake).
set(TAVIK_JUCE_SETTINGS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0)

# Links an executable against a static library that carries JUCE's module
# sources (compiled once, there) and gives it that library's include paths and
# definitions, which JUCE's privately linked modules do not pass on.
function(tavik_link_juce_build target library)
    target_link_libraries(${target} PRIVATE ${library})
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>
        ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
endfunction()

# A test, benchmark or fuzzer on the one shared-code library (our code and
# JUCE, compiled once).
function(tavik_link_shared_code target)
    tavik_link_juce_build(${target} TavikPim)
endfunction()
