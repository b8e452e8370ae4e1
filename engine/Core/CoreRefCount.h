#pragma once

#include <atomic>
#include <cstdint>

// The intrusive reference-counted base of the engine's shared objects
// (definitions and their child records, the map grid and its tiles, the map
// image, triggers, restrictions, game modifiers, processes).
//
// A new object starts at count 0. Whoever stores a pointer holds a reference:
// AddRef on storing, Release on dropping; SmartPtr<T> pairs them by scope.
// The Release that brings the count to 0 deletes the object through its
// virtual destructor, unless the keep-alive word is nonzero (definitions set
// 1 and are deleted by their type lists at unload). Objects must therefore be
// made with new unless they are kept alive.
//
// Threads: AddRef, Release and the accessors may be called from any thread;
// the count, the keep-alive word and the over-release count are atomic. The
// debug name is a borrowed pointer; its owner keeps the text alive.
class CCoreRefCount
{
public:
    CCoreRefCount() = default;
    // A copy is a new object: it starts at count 0 and takes the source's
    // keep-alive word and debug name.
    CCoreRefCount(const CCoreRefCount& other);
    // Assignment copies the object's value, never the references held on it.
    CCoreRefCount& operator=(const CCoreRefCount& other);
    virtual ~CCoreRefCount();

    // Returns the new count.
    virtual int32_t AddRef();
    // Returns the new count. At count 0 nothing is released: the call only
    // counts an over-release (see GetOverReleaseCount) and returns 0. After a
    // Release that returned 0 on an object without keep-alive, the object is gone.
    virtual int32_t Release();
    virtual int32_t GetRefCount() const;

    // A nonzero word keeps the object alive at count 0.
    virtual void SetKeepAlive(int32_t keepAlive);
    virtual int32_t GetKeepAlive() const;

    // Stores the pointer, not the text; null clears it.
    virtual void SetDebugName(const char* name);
    virtual const char* GetDebugName() const;

    // Releases this object received at count 0: each one is a caller's
    // mistake, counted rather than turned into a double delete.
    int32_t GetOverReleaseCount() const;

private:
    std::atomic<int32_t> m_RefCount{0};
    std::atomic<int32_t> m_KeepAlive{0};
    std::atomic<int32_t> m_OverReleases{0};
    std::atomic<const char*> m_DebugName{nullptr};
};
