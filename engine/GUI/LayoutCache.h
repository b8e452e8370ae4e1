#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SLayoutRecord;

// The process-wide cache of converted layouts. A window asks for its layout
// by name; the first request resolves the name through the layout file
// index (LayoutFileIndex.h), converts the file (CLayoutFileReader) and keeps
// the record list under the full path, compared without regard to case.
// Later requests, also under names that resolve to the same path in
// another case, get the same list without touching the disk. A layout that
// cannot be read gives an empty list, which is cached too.
//
// An edit-field window takes its records through LoadCachedLayout (name,
// window), which hands them to the window's SetLayout (const
// std::vector<SLayoutRecord>*), also when the list is empty.
//
// Threads: any thread. Look-up, parse and conversion run under one lock,
// so a file is converted once and a caller asking for another file waits.
// The lists are read-only once cached and live until ClearLayoutCache; no
// window may keep a pointer into them past that.

// The cached records in breadth-first order (possibly empty); null for a
// null or empty name. Borrowed until ClearLayoutCache.
const std::vector<SLayoutRecord>* LoadCachedLayout(const char* name);

// The same, handed to window->SetLayout (records) when a window is given;
// nothing at all for a null or empty name.
template <class TWindow>
void LoadCachedLayout(const char* name, TWindow* window)
{
    const std::vector<SLayoutRecord>* records = LoadCachedLayout(name);
    if (records != nullptr && window != nullptr) {
        window->SetLayout(records);
    }
}

// Destroys every cached list and lets the layout packs go (the shell's
// GameUninitialize).
void ClearLayoutCache();

// For tests and benchmarks: the lists cached and the conversions run since
// the start.
size_t GetLayoutCacheSize();
uint64_t GetLayoutConversionCount();
