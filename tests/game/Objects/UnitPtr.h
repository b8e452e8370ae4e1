#pragma once

#include "game/Objects/Unit.h"

#include <memory>

// Frees a unit the way the world does: keep-alive cleared, last reference
// dropped. A reference left unbalanced keeps it alive, which the sanitizer
// build reports as a leak.
struct SUnitFree
{
    void operator()(CUnit* unit) const
    {
        unit->SetKeepAlive(0);
        unit->AddRef();
        unit->Release();
    }
};

// A unit, or a kind of unit, the test alone holds.
template <class T>
using UnitPtr = std::unique_ptr<T, SUnitFree>;
