#pragma once

class MemManager;

// The pool "Parse" that every ParseBuffer's text comes from.
// Threads: any thread; the pool takes its own lock.

// Made on first use and kept until the process ends, so that a buffer
// destroyed during shutdown still finds its pool.
MemManager* GetParseMemManager();
