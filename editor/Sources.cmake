target_sources(TavikPim PRIVATE
    editor/ControlTable.h
    editor/TavikAudioProcessorEditor.cpp)
