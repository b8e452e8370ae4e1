#pragma once

#include <cstdint>
#include <list>
#include <vector>

// Emptying containers of pointers: releasing the references held on
// reference-counted objects (CCoreRefCount), or deleting objects owned
// through raw pointers to a class with a virtual destructor. Null entries are
// skipped.

// Releases each pointer in [first, last); returns start plus the counts the
// Release calls returned.
template <class Iterator>
int32_t ReleaseAllRefs(Iterator first, Iterator last, int32_t start = 0)
{
    int32_t total = start;
    for (; first != last; ++first) {
        if (*first != nullptr) {
            total += (*first)->Release();
        }
    }
    return total;
}

template <class Iterator>
int32_t ReleaseAllRefsInList(Iterator first, Iterator last, int32_t start = 0)
{
    return ReleaseAllRefs(first, last, start);
}

// Releases every pointer, then empties the vector when clear is nonzero
// (otherwise the entries stay, no longer holding references).
template <class T>
int32_t ReleaseAndClearRefVector(std::vector<T*>& refs, int clear)
{
    if (refs.empty()) {
        return 0;
    }
    const int32_t total = ReleaseAllRefs(refs.begin(), refs.end(), 0);
    if (clear != 0) {
        refs.clear();
    }
    return total;
}

template <class T>
int32_t ReleaseAndClearRefList(std::list<T*>& refs, int clear)
{
    if (refs.empty()) {
        return 0;
    }
    const int32_t total = ReleaseAllRefsInList(refs.begin(), refs.end(), 0);
    if (clear != 0) {
        refs.clear();
    }
    return total;
}

// Empties the vector, then releases every reference it held: a release that
// reaches back into the owner finds the vector already empty.
template <class T>
void ReleaseAllAndClear(std::vector<T*>& refs)
{
    std::vector<T*> held;
    held.swap(refs);
    ReleaseAllRefs(held.begin(), held.end(), 0);
}

// Nulls the pointer, then releases the reference it held.
template <class T>
void ReleaseAndNull(T*& ref)
{
    if (ref != nullptr) {
        T* held = ref;
        ref = nullptr;
        held->Release();
    }
}

// Deletes each pointer, then empties the vector.
template <class T>
void DeleteAllInVector(std::vector<T*>& objects)
{
    for (T* object : objects) {
        delete object;
    }
    objects.clear();
}

// Deletes each pointer in [first, last); the container keeps the dangling
// entries, so its owner clears it next.
template <class Iterator>
void DeleteAllInList(Iterator first, Iterator last)
{
    for (; first != last; ++first) {
        delete *first;
    }
}
