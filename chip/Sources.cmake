target_sources(TavikPim PRIVATE
    chip/HardSIDDevice.cpp
    chip/SIDWriteThread.cpp)
