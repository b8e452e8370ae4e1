#pragma once

#include <utility>

// Holds one reference to a device object (platform/gfx) for a scope: the
// pointer it takes already carries the reference, and the destructor
// releases it. The renderer never keeps a device object past the operation
// that asked for it.
template <class T>
class CGfxHolder
{
public:
    CGfxHolder() = default;
    explicit CGfxHolder(T* object) : m_Object(object) {}
    ~CGfxHolder() { Reset(); }
    CGfxHolder(const CGfxHolder&) = delete;
    CGfxHolder& operator=(const CGfxHolder&) = delete;
    CGfxHolder(CGfxHolder&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}

    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    // For out parameters: releases what is held and gives the slot.
    T** Receive()
    {
        Reset();
        return &m_Object;
    }
    // Hands the reference to the caller.
    T* Detach() { return std::exchange(m_Object, nullptr); }
    void Reset(T* object = nullptr)
    {
        if (m_Object != nullptr) {
            m_Object->Release();
        }
        m_Object = object;
    }

private:
    T* m_Object = nullptr;
};
