#pragma once

#include <cstdint>

// Which thread is the game thread and which draws. Functions tied to one of
// them check the caller and log a warning when another thread calls; they
// go on all the same, so the warning shows the fault without hiding it.
//
// Threads: any thread may check; the records are atomics.

// Records the calling thread.
void RecordGameThread();
void RecordGraphicsThread();
// Records the given thread (a GetCurrentThreadId value) as the one that
// draws: a thread standing in for the graphics thread hands the role back.
void RecordGraphicsThreadId(uint32_t id);
bool IsGameThread();
// Whether a game thread has been recorded (tools and tests may run without).
bool HasGameThread();
// Forgets the recorded game thread: for tests that play the game thread for
// a while, as the program's does, and then run on without one.
void ForgetGameThread();
bool IsGraphicsThread();

// Log a warning naming the caller's file and line when the calling thread
// is not the recorded one (and one is recorded).
void CheckGameThread(const char* file, long line);
void CheckGraphicsThread(const char* file, long line);

// Whether a graphics-thread fault also stops the program after its line,
// so that it cannot pass unseen: on in debug builds, and in programs whose
// environment holds SUNDERMOOR_GRAPHICS_THREAD_FAULTS=fatal at start (the
// test programs' main sets it). Off elsewhere: the line is all.
void SetGraphicsThreadFaultsFatal(bool fatal);
bool AreGraphicsThreadFaultsFatal();

// For a scope that makes graphics-thread faults on purpose (the tests of
// the warning line): only the line, then the setting as it was.
class CGraphicsThreadFaultsAllowed
{
public:
    CGraphicsThreadFaultsAllowed() : m_Was(AreGraphicsThreadFaultsFatal()) { SetGraphicsThreadFaultsFatal(false); }
    ~CGraphicsThreadFaultsAllowed() { SetGraphicsThreadFaultsFatal(m_Was); }
    CGraphicsThreadFaultsAllowed(const CGraphicsThreadFaultsAllowed&) = delete;
    CGraphicsThreadFaultsAllowed& operator=(const CGraphicsThreadFaultsAllowed&) = delete;

private:
    bool m_Was;
};

#define GAME_THREAD_ONLY() CheckGameThread(__FILE__, __LINE__)
#define GFX_THREAD_ONLY() CheckGraphicsThread(__FILE__, __LINE__)
