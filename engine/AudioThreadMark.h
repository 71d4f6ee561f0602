#pragma once

/*
    Which threads are audio threads: a mark that a thread takes when it first
    runs a block of any of our processors, and that dies with the thread. A
    host may spread its blocks over any number of threads, and a thread that
    has ended leaves nothing behind, so a new thread that the system gives
    the same ID is not taken for an audio thread.

    The mark is a POSIX thread-specific key, or a TLS index on Windows, made
    once when the first processor is built (prepare(), off the audio thread).
    Reading it never allocates. Setting it costs at most one small allocation,
    once per thread, on that thread's first block: when the key's number lies
    beyond the system's first block of slots (glibc's first 32 keys, Windows'
    first 64 indices), the system gives the thread a further block of slots.
*/
struct AudioThreadMark
{
    /** Makes the mark. Call it before any thread can run a block. */
    static void prepare();

    /** Marks the calling thread as an audio thread, for as long as it lives. */
    static void setOnThisThread() noexcept;

    /** True when the calling thread has been marked. */
    static bool isOnThisThread() noexcept;
};
