#pragma once

#include "engine/Core/SmartPtr.h"

// Holds an object handed out with one reference for the caller, so a test
// neither leaks it nor releases it twice.
template <class T>
SmartPtr<T> Held(T* object)
{
    SmartPtr<T> held(object);
    if (object != nullptr) {
        object->Release();
    }
    return held;
}
