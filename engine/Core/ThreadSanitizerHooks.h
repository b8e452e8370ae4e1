#pragma once

// What the locks tell ThreadSanitizer beyond what it sees by itself.
// SUNDERMOOR_TSAN is defined in a ThreadSanitizer build (gcc or clang).
#if defined(__SANITIZE_THREAD__)
#define SUNDERMOOR_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SUNDERMOOR_TSAN 1
#endif
#endif

#if defined(SUNDERMOOR_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

// For a lock's destructor: std::mutex has nothing to do when it dies, so
// ThreadSanitizer never learns the lock is gone, and a later lock at the
// same address would join the dead lock's order graph and raise false
// inversions. Nothing outside a ThreadSanitizer build.
inline void ForgetDestroyedMutex(void* mutex)
{
#if defined(SUNDERMOOR_TSAN)
    __tsan_mutex_destroy(mutex, 0);
#else
    (void)mutex;
#endif
}
