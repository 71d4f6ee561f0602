# JUCE with its VST3 and VST2 hosting, for the test hosts that load the built
# plug-ins: the deliverables test here and the Windows host. A JUCE build of
# their own, so that no deliverable carries a plug-in host; none of our code is
# in it. It compiles only when one of them is built, once per build directory.
add_library(TavikPluginHost STATIC EXCLUDE_FROM_ALL)
target_compile_definitions(TavikPluginHost
    PUBLIC
        ${TAVIK_JUCE_SETTINGS}
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_VST=1)
target_link_libraries(TavikPluginHost
    PRIVATE
        juce::juce_audio_processors
    PUBLIC
        juce_vst2_sdk    # our VST 2.4 interface layer, for the VST2 hosting
        juce::juce_recommended_config_flags)

# Debian's JUCE takes libpng and libjpeg from the system. JUCE links them into
# its own plug-in and app targets; this library asks for them itself (on
# Windows, deliverables/Windows.cmake gives it the MinGW builds).
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(TavikPluginHost PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

# A test host on it: tavik_link_plugin_host(<target>).
function(tavik_link_plugin_host target)
    tavik_link_juce_build(${target} TavikPluginHost)
endfunction()
