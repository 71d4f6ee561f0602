# Links a test, benchmark or fuzzer executable against the one shared-code
# library (our code and JUCE, compiled once) and gives it that library's
# include paths and definitions.
function(tavik_link_shared_code target)
    target_link_libraries(${target} PRIVATE TavikPim)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:TavikPim,INCLUDE_DIRECTORIES>
        ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:TavikPim,COMPILE_DEFINITIONS>)
endfunction()
