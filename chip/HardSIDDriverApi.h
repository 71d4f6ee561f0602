/*
    The binary interface of the HardSID driver library, as this synthesizer
    uses it. The register write (HardSID_Try_Write) is bound when the program
    or plug-in loads; on Windows it is imported by ordinal 21 from
    HARDSID.dll. Every other function is looked up by name at run time.

    Plain C, so that the stand-in driver can be built against it too.
*/
#pragma once

#include <stdint.h>

#if defined(_WIN32)
 #if defined(HARDSID_BUILDING_DRIVER)
  #define HARDSID_API __declspec(dllexport)
 #else
  #define HARDSID_API __declspec(dllimport)
 #endif
#elif defined(HARDSID_BUILDING_DRIVER)
 #define HARDSID_API __attribute__((visibility("default")))
#else
 #define HARDSID_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Answer of the write call while the driver cannot take the write yet. */
#define HARDSID_WRITE_BUSY 2

HARDSID_API uint16_t HardSID_Version (void);
HARDSID_API uint8_t  HardSID_Devices (void);
HARDSID_API void     HardSID_Delay (uint8_t deviceId, uint16_t cycles);
HARDSID_API void     HardSID_Write (uint8_t deviceId, uint16_t cycles, uint8_t reg, uint8_t value);
HARDSID_API uint8_t  HardSID_Read (uint8_t deviceId, uint16_t cycles, uint8_t reg);
HARDSID_API void     HardSID_Flush (uint8_t deviceId);
HARDSID_API void     HardSID_SoftFlush (uint8_t deviceId);
HARDSID_API int      HardSID_Lock (uint8_t deviceId);
HARDSID_API void     HardSID_Filter (uint8_t deviceId, int filterOn);
HARDSID_API void     HardSID_Reset (uint8_t deviceId);
HARDSID_API void     HardSID_Sync (uint8_t deviceId);
HARDSID_API void     HardSID_Mute (uint8_t deviceId, uint8_t channel, int mute);
HARDSID_API void     HardSID_MuteAll (uint8_t deviceId, int mute);
HARDSID_API void     InitHardSID_Mapper (void);
HARDSID_API uint8_t  GetHardSIDCount (void);
HARDSID_API void     WriteToHardSID (uint8_t deviceId, uint8_t reg, uint8_t value);
HARDSID_API uint8_t  ReadFromHardSID (uint8_t deviceId, uint8_t reg);
HARDSID_API void     MuteHardSID_Line (int mute);
HARDSID_API void     HardSID_Reset2 (uint8_t deviceId, uint8_t volume);
HARDSID_API void     HardSID_Unlock (uint8_t deviceId);
HARDSID_API uint8_t  HardSID_Try_Write (uint8_t deviceId, uint16_t cycles, uint8_t reg, uint8_t value);
HARDSID_API int      HardSID_ExternalTiming (uint8_t deviceId);
HARDSID_API void     HardSID_Uninitialize (void);
HARDSID_API uint16_t HardSID_GetSIDType (uint8_t deviceId);

/* The signatures of the functions the device calls through looked-up pointers. */
typedef uint16_t (*HardSIDVersionFunction) (void);
typedef uint8_t  (*HardSIDDevicesFunction) (void);
typedef int      (*HardSIDLockFunction) (uint8_t deviceId);
typedef void     (*HardSIDResetFunction) (uint8_t deviceId);
typedef void     (*HardSIDFlushFunction) (uint8_t deviceId);

#ifdef __cplusplus
}
#endif
