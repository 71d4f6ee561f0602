target_sources(TavikPim PRIVATE
    engine/TavikAudioProcessor.cpp
    engine/ParameterTable.cpp
    engine/ParameterDispatch.cpp
    engine/SavedState.cpp
    engine/NoteEngine.cpp
    engine/Controllers.cpp
    engine/ParameterChanges.cpp)
