#include "AudioThreadMark.h"

#if defined (_WIN32)
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #include <windows.h>
#else
 #include <pthread.h>
#endif

namespace
{
    // What a marked thread holds in its slot; any value but null would do.
    char marked;

   #if defined (_WIN32)
    /* One index for the process's life. It is never given back: Windows
       leaves a freed index's values in place on every thread, and another
       library that got the index next would find our marks there. */
    struct Key
    {
        const DWORD index = TlsAlloc();

        bool isValid() const noexcept      { return index != TLS_OUT_OF_INDEXES; }
        void* get() const noexcept         { return TlsGetValue (index); }
        void set (void* value) noexcept    { TlsSetValue (index, value); }
    };
   #else
    /* Deleted when the library is unloaded. glibc tells a reused key's stale
       values apart by sequence number, so no mark outlives the key. */
    struct Key
    {
        Key()                              { valid = pthread_key_create (&key, nullptr) == 0; }
        ~Key()                             { if (valid) pthread_key_delete (key); }

        bool isValid() const noexcept      { return valid; }
        void* get() const noexcept         { return pthread_getspecific (key); }
        void set (void* value) noexcept    { pthread_setspecific (key, value); }

        pthread_key_t key {};
        bool valid = false;
    };
   #endif

    Key& theKey()
    {
        static Key key;
        return key;
    }
}

void AudioThreadMark::prepare()
{
    theKey();
}

void AudioThreadMark::setOnThisThread() noexcept
{
    auto& key = theKey();

    if (key.isValid() && key.get() == nullptr)
        key.set (&marked);
}

bool AudioThreadMark::isOnThisThread() noexcept
{
    const auto& key = theKey();
    return key.isValid() && key.get() != nullptr;
}
