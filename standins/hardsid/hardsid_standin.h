/*
    Stand-in for the HardSID driver library (hardsid.dll), for machines
    without the hardware or its driver.

    It exports the 24 driver functions that the synthesizer looks up, with
    C linkage, plus a small control interface (HardSIDStandin_*) that lets
    tests set the driver's answers and read back every call it received.

    Default behaviour is a healthy driver with one device. Writes are taken
    at the pace of a real chip: 8 cycles of a 985248 Hz clock per write,
    with a small buffer; while that buffer is full the write call answers 2
    ("busy"). When the environment variable TAVIK_HARDSID_LOG names a file,
    every accepted register write is appended to it as one line:
        <emulated cycle> <register> <value>
*/
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "HardSIDDriverApi.h"

#define HARDSID_STANDIN_API HARDSID_API

#ifdef __cplusplus
extern "C" {
#endif

/* ---- control interface for tests ---- */
enum HardSIDStandinEventKind
{
    HardSIDStandinWrite = 0,  /* an accepted write: cycles, reg, value */
    HardSIDStandinLock  = 1,
    HardSIDStandinReset = 2,
    HardSIDStandinFlush = 3
};

typedef struct HardSIDStandinEvent
{
    int      kind;      /* HardSIDStandinEventKind */
    uint8_t  deviceId;
    uint16_t cycles;
    uint8_t  reg;
    uint8_t  value;
} HardSIDStandinEvent;

/* Back to a healthy driver (version 0x0300, one device, paced, never busy)
   and an empty record. */
HARDSID_STANDIN_API void HardSIDStandin_Restore (void);
HARDSID_STANDIN_API void HardSIDStandin_SetVersion (uint16_t version);
HARDSID_STANDIN_API void HardSIDStandin_SetDeviceCount (uint8_t count);
/* Answer busy (2) to every write call for the next `ms` milliseconds. */
HARDSID_STANDIN_API void HardSIDStandin_SetBusyForMs (uint32_t ms);
/* Answer busy to every write call until switched off again. */
HARDSID_STANDIN_API void HardSIDStandin_SetBusyForever (int busy);
/* Empty the record of events, busy answers and query counts. */
HARDSID_STANDIN_API void HardSIDStandin_ClearRecord (void);

/* Copies up to `maxEvents` recorded events, oldest first, into `out`, and
   returns how many were copied. With skipIdle set, writes of 0 to register
   0x1E (the write thread's idle write) are left out. The record keeps the
   newest 1048576 events. */
HARDSID_STANDIN_API size_t HardSIDStandin_GetEvents (HardSIDStandinEvent* out, size_t maxEvents, int skipIdle);

/* The busy answers given since the record was cleared, oldest first, one
   entry for each run of answers that share their millisecond (monotonic
   clock) and the caller's count of waits. A wait is the calling thread
   blocking (a sleep, a lock it had to wait for), as the system counts its
   voluntary context switches; being preempted or yielding is none. The
   count is 0 where the system does not keep it. The record keeps the first
   HARDSID_STANDIN_BUSY_RECORD entries. Returns how many were copied. */
#define HARDSID_STANDIN_BUSY_RECORD 16384

typedef struct HardSIDStandinBusyAnswer
{
    uint32_t timeMs;
    uint32_t waits;
} HardSIDStandinBusyAnswer;

HARDSID_STANDIN_API size_t HardSIDStandin_GetBusyAnswers (HardSIDStandinBusyAnswer* out, size_t maxEntries);

/* How often HardSID_Version and HardSID_Devices were called since the record
   was cleared. */
HARDSID_STANDIN_API uint32_t HardSIDStandin_GetVersionCalls (void);
HARDSID_STANDIN_API uint32_t HardSIDStandin_GetDevicesCalls (void);

#ifdef __cplusplus
}
#endif
