#pragma once

#include <cstddef>
#include <utility>

// A reference held for the life of a scope or a member, over any class with
// AddRef and Release (CCoreRefCount and its descendants): taking a pointer
// adds a reference, dropping it releases one. Because the count lives in the
// object, two holders made separately from the same raw pointer share one
// count, and the object is deleted once, by whichever lets go last.
//
// Threads: a holder belongs to one thread; the count it touches is the
// object's (atomic for CCoreRefCount).
template <class T>
class SmartPtr
{
public:
    SmartPtr() = default;
    SmartPtr(std::nullptr_t) {}
    // Adds a reference to a non-null object.
    SmartPtr(T* object) : m_Object(object)
    {
        if (m_Object != nullptr) {
            m_Object->AddRef();
        }
    }
    SmartPtr(const SmartPtr& other) : SmartPtr(other.m_Object) {}
    SmartPtr(SmartPtr&& other) noexcept : m_Object(other.m_Object) { other.m_Object = nullptr; }
    template <class U>
    SmartPtr(const SmartPtr<U>& other) : SmartPtr(static_cast<T*>(other.Get())) {}

    ~SmartPtr()
    {
        if (m_Object != nullptr) {
            m_Object->Release();
        }
    }

    SmartPtr& operator=(const SmartPtr& other)
    {
        Reset(other.m_Object);
        return *this;
    }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = m_Object;
            m_Object = other.m_Object;
            other.m_Object = nullptr;
            if (old != nullptr) {
                old->Release();
            }
        }
        return *this;
    }

    // The new object gains its reference before the old one loses its own, so
    // resetting to the object already held never deletes it.
    void Reset(T* object = nullptr)
    {
        if (object != nullptr) {
            object->AddRef();
        }
        T* old = m_Object;
        m_Object = object;
        if (old != nullptr) {
            old->Release();
        }
    }

    // Takes over a reference the caller already holds (from a function that
    // hands one out) without adding another.
    void Attach(T* object)
    {
        T* old = m_Object;
        m_Object = object;
        if (old != nullptr) {
            old->Release();
        }
    }

    // Gives up the reference without releasing it: the caller now holds it.
    T* Detach()
    {
        T* object = m_Object;
        m_Object = nullptr;
        return object;
    }

    // Borrowed: valid while this holder (or another reference) keeps it.
    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }

    friend bool operator==(const SmartPtr& a, const SmartPtr& b) { return a.m_Object == b.m_Object; }
    friend bool operator==(const SmartPtr& a, std::nullptr_t) { return a.m_Object == nullptr; }

private:
    T* m_Object = nullptr;
};
