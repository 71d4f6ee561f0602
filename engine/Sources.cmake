target_sources(TavikPim PRIVATE
    engine/TavikAudioProcessor.cpp
    engine/NoteEngine.cpp)
