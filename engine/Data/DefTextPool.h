#pragma once

#include <string>
#include <string_view>

// Texts that many definitions share (the file a definition was read from,
// its tag, the stat names of level milestones), each kept once for the whole
// run. A definition holds the pooled text instead of a copy of its own: the
// definitions of one file cost no allocation for their source path or tag,
// and unloading them frees nothing for either.
//
// Pooled texts are never freed, and their addresses never change: the pool
// grows only with the distinct texts the data holds, which are few.
//
// Threads: any thread. Each thread looks in a cache of its own first, so
// loading threads asking for texts they have seen never meet; the pool behind
// the caches is split in parts by hash, each guarded by a lock of its own.
//
// The pooled text equal to text; the empty text for an empty one.
const std::string& PoolDefText(std::string_view text);
