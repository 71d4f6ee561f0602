/* Stand-in HardSID driver: see hardsid_standin.h. */
#define _GNU_SOURCE 1   /* RUSAGE_THREAD */
#define HARDSID_BUILDING_DRIVER 1
#include "hardsid_standin.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
 #include <windows.h>
 typedef CRITICAL_SECTION StandinMutex;
 static INIT_ONCE mutexOnce = INIT_ONCE_STATIC_INIT;
 static StandinMutex mutex;
 /* Windows critical sections have no static initializer, so every lock() first passes through
    InitOnceExecuteOnce, which runs initMutex exactly once no matter which thread locks first. */
 static BOOL CALLBACK initMutex (PINIT_ONCE o, PVOID p, PVOID* c) { (void) o; (void) p; (void) c; InitializeCriticalSection (&mutex); return TRUE; }
 static void lock (void)   { InitOnceExecuteOnce (&mutexOnce, initMutex, NULL, NULL); EnterCriticalSection (&mutex); }
 static void unlock (void) { LeaveCriticalSection (&mutex); }
 static uint64_t nowNanoseconds (void)
 {
     LARGE_INTEGER f, c;
     QueryPerformanceFrequency (&f);
     QueryPerformanceCounter (&c);
     /* Converts counter ticks to nanoseconds in double arithmetic so the product of ticks and 1e9
        cannot overflow a 64-bit integer; the result carries a double's precision. */
     return (uint64_t) ((double) c.QuadPart * 1.0e9 / (double) f.QuadPart);
 }
#else
 #include <pthread.h>
 #include <sys/resource.h>
 #include <time.h>
 static pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
 static void lock (void)   { pthread_mutex_lock (&mutex); }
 static void unlock (void) { pthread_mutex_unlock (&mutex); }
 static uint64_t nowNanoseconds (void)
 {
     struct timespec ts;
     /* A monotonic clock keeps the pacing and the busy windows unaffected by wall-clock changes. */
     clock_gettime (CLOCK_MONOTONIC, &ts);
     return (uint64_t) ts.tv_sec * 1000000000u + (uint64_t) ts.tv_nsec;
 }
#endif

/* How often the calling thread has blocked so far (0 where not known). */
static uint32_t callerWaits (void)
{
#if defined(RUSAGE_THREAD)
    struct rusage usage;
    /* RUSAGE_THREAD counts only the calling thread's voluntary context switches; where the macro
       is missing or the call fails the answer is 0. */
    if (getrusage (RUSAGE_THREAD, &usage) == 0)
        return (uint32_t) usage.ru_nvcsw;
#endif
    return 0;
}

enum
{
    chipClockHz      = 985248,
    /* Together with bufferCapacity this bounds the backlog at 64 × 8 = 512 cycles, about 0.52 ms
       of chip time at 985248 Hz. */
    cyclesPerWrite   = 8,
    bufferCapacity   = 64,            /* writes the "hardware" buffers before it answers busy */
    recordCapacity   = 1 << 20,
    idleRegister     = 0x1E,
    answerDone       = 0,
    answerBusy       = 2
};

/* These defaults are the values HardSIDStandin_Restore puts back. */
static uint16_t version = 0x0300;
static uint8_t  deviceCount = 1;
static int      busyForever = 0;
static uint64_t busyUntilNs = 0;

/* Pacing: the emulated cycle at which the buffer has drained. */
static uint64_t startNs = 0;
static uint64_t bufferEndCycle = 0;
/* Equals bufferEndCycle after each accepted write and is the cycle stamped on logged writes. */
static uint64_t emulatedCycle = 0;

/* A ring of recordCapacity events, allocated on first use; recordNext is the slot to fill next and
   recordCount stops at capacity, after which the oldest event is overwritten. */
static HardSIDStandinEvent* record = NULL;
static size_t recordNext = 0, recordCount = 0;
/* Unlike the event ring this keeps only the first entries; later ones are dropped once it is full. */
static HardSIDStandinBusyAnswer busyRecord[HARDSID_STANDIN_BUSY_RECORD];
static size_t busyRecordCount = 0;
static uint32_t versionCalls = 0, devicesCalls = 0;

static FILE* logFile = NULL;
/* The environment is read only once; if fopen fails, logFile stays NULL and nothing is logged for
   the rest of the process. */
static int logChecked = 0;

/* The first call fixes the origin, so 1 ms later this gives 1000000 × 985248 / 1e9 = 985 cycles.
   Callers hold the mutex, which guards startNs. */
static uint64_t cyclesNow (void)
{
    uint64_t ns = nowNanoseconds();
    if (startNs == 0)
        startNs = ns;
    return (ns - startNs) * (uint64_t) chipClockHz / 1000000000u;
}

/* Called with the mutex held. */
static void addEvent (int kind, uint8_t deviceId, uint16_t cycles, uint8_t reg, uint8_t value)
{
    if (record == NULL)
    {
        record = (HardSIDStandinEvent*) calloc (recordCapacity, sizeof (HardSIDStandinEvent));
        /* On allocation failure the event is dropped and allocation is tried again on the next
           event. */
        if (record == NULL)
            return;
    }

    HardSIDStandinEvent* e = &record[recordNext];
    e->kind = kind;
    e->deviceId = deviceId;
    e->cycles = cycles;
    e->reg = reg;
    e->value = value;
    recordNext = (recordNext + 1) % recordCapacity;
    if (recordCount < recordCapacity)
        ++recordCount;
}

static void logWrite (uint64_t cycle, uint8_t reg, uint8_t value)
{
    if (! logChecked)
    {
        const char* path = getenv ("TAVIK_HARDSID_LOG");
        logChecked = 1;
        if (path != NULL && *path != '\0')
            logFile = fopen (path, "a");
    }

    /* Every write to register 0x1E is left out of the log, whatever its value, whereas GetEvents
       with skipIdle leaves out only writes of 0. */
    if (logFile != NULL && reg != idleRegister)
    {
        fprintf (logFile, "%llu %u %u\n", (unsigned long long) cycle, (unsigned) reg, (unsigned) value);
        fflush (logFile);
    }
}

/* ---- driver functions ---- */

#ifndef HARDSID_STANDIN_WITHOUT_QUERIES
uint16_t HardSID_Version (void)
{
    lock(); ++versionCalls; uint16_t v = version; unlock();
    return v;
}

uint8_t HardSID_Devices (void)
{
    lock(); ++devicesCalls; uint8_t n = deviceCount; unlock();
    return n;
}
#endif

uint8_t HardSID_Try_Write (uint8_t deviceId, uint16_t cycles, uint8_t reg, uint8_t value)
{
    uint8_t answer = answerDone;
    lock();

    uint64_t ns = nowNanoseconds();
    uint64_t now = cyclesNow();

    /* A forced busy window is checked before the buffer, so busy answers given here neither
       consume buffer space nor appear as events. */
    if (busyForever || ns < busyUntilNs)
    {
        HardSIDStandinBusyAnswer entry = { (uint32_t) (ns / 1000000u), callerWaits() };
        const HardSIDStandinBusyAnswer* last = busyRecordCount > 0 ? &busyRecord[busyRecordCount - 1] : NULL;

        /* A new entry is kept only if it differs from the last one in its millisecond or its wait
           count, so a tight retry loop inside one millisecond leaves one entry. */
        if (busyRecordCount < HARDSID_STANDIN_BUSY_RECORD
             && (last == NULL || last->timeMs != entry.timeMs || last->waits != entry.waits))
            busyRecord[busyRecordCount++] = entry;

        answer = answerBusy;
    }
    else
    {
        /* Once the buffer has drained in real time the backlog restarts from now, so idle time is
           never banked as extra capacity. */
        if (bufferEndCycle < now)
            bufferEndCycle = now;

        /* After 64 writes in quick succession the backlog is 512 cycles and the 65th answers busy;
           about 8 cycles (8 µs) later one more write fits. */
        if (bufferEndCycle - now >= (uint64_t) bufferCapacity * cyclesPerWrite)
        {
            answer = answerBusy;   /* buffer full: the caller tries again */
        }
        else
        {
            /* Each accepted write costs a fixed 8 cycles; the caller's cycles argument is only
               recorded and does not change the pacing. */
            bufferEndCycle += cyclesPerWrite;
            emulatedCycle = bufferEndCycle;
            addEvent (HardSIDStandinWrite, deviceId, cycles, reg, value);
            logWrite (emulatedCycle, reg, value);
        }
    }

    unlock();
    return answer;
}

#ifndef HARDSID_STANDIN_WITHOUT_RESET_CALLS
int HardSID_Lock (uint8_t deviceId)   { lock(); addEvent (HardSIDStandinLock,  deviceId, 0, 0, 0); unlock(); return 1; }
void HardSID_Reset (uint8_t deviceId) { lock(); addEvent (HardSIDStandinReset, deviceId, 0, 0, 0); unlock(); }
void HardSID_Flush (uint8_t deviceId) { lock(); addEvent (HardSIDStandinFlush, deviceId, 0, 0, 0); unlock(); }
#endif

/* The rest are present for completeness; the synthesizer never calls them. */
void HardSID_Delay (uint8_t deviceId, uint16_t cycles)                          { (void) deviceId; (void) cycles; }
/* The busy answer is discarded here, so a write refused because the buffer is full is not
   recorded. */
void HardSID_Write (uint8_t deviceId, uint16_t cycles, uint8_t reg, uint8_t v) { (void) HardSID_Try_Write (deviceId, cycles, reg, v); }
uint8_t HardSID_Read (uint8_t deviceId, uint16_t cycles, uint8_t reg)           { (void) deviceId; (void) cycles; (void) reg; return 0; }
void HardSID_SoftFlush (uint8_t deviceId)                                       { (void) deviceId; }
void HardSID_Filter (uint8_t deviceId, int filterOn)                            { (void) deviceId; (void) filterOn; }
void HardSID_Sync (uint8_t deviceId)                                            { (void) deviceId; }
void HardSID_Mute (uint8_t deviceId, uint8_t channel, int mute)                 { (void) deviceId; (void) channel; (void) mute; }
void HardSID_MuteAll (uint8_t deviceId, int mute)                               { (void) deviceId; (void) mute; }
void InitHardSID_Mapper (void)                                                  {}
/* Unlike HardSID_Devices this does not count towards devicesCalls. */
uint8_t GetHardSIDCount (void)                                                  { lock(); uint8_t n = deviceCount; unlock(); return n; }
void WriteToHardSID (uint8_t deviceId, uint8_t reg, uint8_t value)              { (void) HardSID_Try_Write (deviceId, cyclesPerWrite, reg, value); }
uint8_t ReadFromHardSID (uint8_t deviceId, uint8_t reg)                         { (void) deviceId; (void) reg; return 0; }
void MuteHardSID_Line (int mute)                                                { (void) mute; }
void HardSID_Reset2 (uint8_t deviceId, uint8_t volume)                          { (void) deviceId; (void) volume; }
void HardSID_Unlock (uint8_t deviceId)                                          { (void) deviceId; }
int HardSID_ExternalTiming (uint8_t deviceId)                                   { (void) deviceId; return 0; }
void HardSID_Uninitialize (void)                                                {}
uint16_t HardSID_GetSIDType (uint8_t deviceId)                                  { (void) deviceId; return 1; }

/* ---- control interface ---- */

void HardSIDStandin_ClearRecord (void)
{
    /* Only the counters are reset; the event buffer stays allocated, and old events become
       unreachable because recordCount is 0. Settings and pacing state are untouched. */
    lock();
    recordNext = recordCount = 0;
    busyRecordCount = 0;
    versionCalls = devicesCalls = 0;
    unlock();
}

void HardSIDStandin_Restore (void)
{
    lock();
    version = 0x0300;
    deviceCount = 1;
    busyForever = 0;
    busyUntilNs = 0;
    /* The mutex is released before ClearRecord because ClearRecord takes it again, and the default
       pthread mutex is not recursive. */
    unlock();
    HardSIDStandin_ClearRecord();
}

void HardSIDStandin_SetVersion (uint16_t v)      { lock(); version = v; unlock(); }
void HardSIDStandin_SetDeviceCount (uint8_t n)   { lock(); deviceCount = n; unlock(); }
void HardSIDStandin_SetBusyForever (int busy)    { lock(); busyForever = busy; unlock(); }

void HardSIDStandin_SetBusyForMs (uint32_t ms)
{
    lock();
    /* The window starts at this call, and a later call replaces it rather than extending it. */
    busyUntilNs = nowNanoseconds() + (uint64_t) ms * 1000000u;
    unlock();
}

size_t HardSIDStandin_GetEvents (HardSIDStandinEvent* out, size_t maxEvents, int skipIdle)
{
    size_t copied = 0;
    if (out == NULL)
        return 0;

    lock();
    /* Index of the oldest event: before the ring wraps recordNext equals recordCount and this is
       0; one event after wrapping, recordNext is 1 and so is first. */
    size_t first = (recordNext + recordCapacity - recordCount) % recordCapacity;
    /* If nothing was ever recorded, recordCount is 0 and the unallocated record is never read. */
    for (size_t i = 0; i < recordCount && copied < maxEvents; ++i)
    {
        const HardSIDStandinEvent* e = &record[(first + i) % recordCapacity];
        /* Only writes of value 0 to register 0x1E are skipped; other values written there are
           still returned. */
        if (skipIdle && e->kind == HardSIDStandinWrite && e->reg == idleRegister && e->value == 0)
            continue;
        out[copied++] = *e;
    }
    unlock();
    return copied;
}

size_t HardSIDStandin_GetBusyAnswers (HardSIDStandinBusyAnswer* out, size_t maxEntries)
{
    size_t copied = 0;
    if (out == NULL)
        return 0;

    lock();
    for (; copied < busyRecordCount && copied < maxEntries; ++copied)
        out[copied] = busyRecord[copied];
    unlock();
    return copied;
}

uint32_t HardSIDStandin_GetVersionCalls (void) { lock(); uint32_t n = versionCalls; unlock(); return n; }
uint32_t HardSIDStandin_GetDevicesCalls (void) { lock(); uint32_t n = devicesCalls; unlock(); return n; }
