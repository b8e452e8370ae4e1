#pragma once

#include <atomic>
#include <cstdint>

// The kit's own reference count, apart from the engine's: every kit object
// starts with the one reference its maker holds; RemoveReference that leaves
// none deletes it. A file's objects are held by the file's root container
// (and through it by the file), so they live while the file or anyone who
// added a reference still holds them.
//
// Threads: the count is atomic; everything else about a kit object belongs
// to the thread that animates it.
namespace platform::anim
{
class CAnimReferenced
{
public:
    CAnimReferenced() = default;
    CAnimReferenced(const CAnimReferenced&) = delete;
    CAnimReferenced& operator=(const CAnimReferenced&) = delete;

    void AddReference() { m_References.fetch_add(1, std::memory_order_relaxed); }
    void RemoveReference();
    int32_t GetReferenceCount() const { return m_References.load(std::memory_order_relaxed); }

protected:
    virtual ~CAnimReferenced() = default;

private:
    std::atomic<int32_t> m_References{1};
};

// Adds a reference to a non-null object and returns it.
template <class T>
T* AddAnimReference(T* object)
{
    if (object != nullptr) {
        object->AddReference();
    }
    return object;
}

// Removes a reference from a non-null object and clears the pointer.
template <class T>
void RemoveAnimReference(T*& object)
{
    if (object != nullptr) {
        object->RemoveReference();
        object = nullptr;
    }
}
} // namespace platform::anim
