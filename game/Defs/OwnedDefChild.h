#pragma once

// A new child definition of a typed class for an owner that makes its own
// children: stamped with the class's tag and type id, not kept alive (so the
// last release frees it, whoever holds it then) and with one reference for
// the caller. Null when memory runs out.
#include <new>

template <class T>
T* NewOwnedDefChild()
{
    T* child = new (std::nothrow) T();
    if (child == nullptr) {
        return nullptr;
    }
    child->SetKeepAlive(0);
    child->SetTagName(T::TAG);
    child->SetTypeID(T::TYPE_ID);
    child->AddRef();
    return child;
}
