target_sources(TavikPim PRIVATE
    editor/TavikAudioProcessorEditor.cpp)
