#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE needs its message manager and singletons for the processor and the
// editor; one initialiser lives for the whole test run.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}

// The sanitizers' options, built into the test programs so that a test run
// by hand behaves as it does under CTest. Each runtime asks for its own;
// without that sanitizer nothing calls them.
#ifndef TAVIK_TSAN_SUPPRESSIONS
 #define TAVIK_TSAN_SUPPRESSIONS "tsan.supp"
#endif

extern "C" const char* __tsan_default_options()
{
    return "suppressions=" TAVIK_TSAN_SUPPRESSIONS " halt_on_error=1 second_deadlock_stack=1";
}

extern "C" const char* __asan_default_options()    { return "detect_leaks=1"; }
extern "C" const char* __ubsan_default_options()   { return "print_stacktrace=1"; }
