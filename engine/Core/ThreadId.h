#pragma once

#include <cstdint>

// The engine's 32-bit thread ids. Every thread gets a small nonzero id the
// first time it asks; a CThread reserves its id before the thread starts so
// that the creator can read it at once. 0xFFFFFFFF (INVALID_THREAD_ID) is
// never handed out: locks and threads use it for "nobody".
//
// Threads: all functions may be called from any thread.
constexpr uint32_t INVALID_THREAD_ID = 0xFFFFFFFFu;

// The calling thread's id, assigned on first use.
uint32_t GetCurrentThreadId();

// A fresh id for a thread about to start; it adopts it with AdoptThreadId.
uint32_t ReserveThreadId();

// Makes id the calling thread's id. For the first call of a new thread only.
void AdoptThreadId(uint32_t id);
