// Lowering a read-ahead worker below the drawing threads.

#include "engine/background_thread.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <sched.h>
#endif

namespace engine {

bool runThisThreadInBackground() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The idle class runs a thread only when a core has nothing else to run, and a woken drawing thread takes
    // the core back at once; lowering a thread's own class needs no privilege.
    sched_param parameters{};
    parameters.sched_priority = 0;
    return pthread_setschedparam(pthread_self(), SCHED_IDLE, &parameters) == 0;
#else
    return false;
#endif
}

}  // namespace engine
