#pragma once

// A new child definition of a typed class for an owner that makes its own
// children: stamped with the class's tag and type id, not kept alive (so the
// last release frees it, whoever holds it then) and with one reference for
// the caller. Null when memory runs out.
#include "engine/Data/DataDefObject.h"

#include <new>
#include <vector>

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

// Keeps child in the list, with a reference, when it is of the list's class
// (a checked cast); 1 when kept, 0 for another class or null.
template <class T>
int AdoptDefChild(CDataDefObject* child, std::vector<T*>& list)
{
    auto* typed = dynamic_cast<T*>(child);
    if (typed == nullptr) {
        return 0;
    }
    typed->AddRef();
    list.push_back(typed);
    return 1;
}
