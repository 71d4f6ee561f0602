target_sources(TavikPim PRIVATE
    editor/AttachmentTable.h
    editor/ControlTable.h
    editor/LinkTable.h
    editor/TavikAudioProcessorEditor.cpp)
