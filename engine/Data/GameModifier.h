#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>

class CSaveArchive;

// The reference-counted base of every game modifier: it gives each one a
// process-wide id, counted from 0 in order of construction (copies too).
//
// Threads: ids are taken from an atomic counter, so modifiers may be made on
// any thread.
class CGameModifier : public CCoreRefCount
{
public:
    CGameModifier();
    CGameModifier(const CGameModifier& other);
    CGameModifier& operator=(const CGameModifier& other);
    ~CGameModifier() override;

    // The id as an int32. Load: 1 when read, 0 for a null archive or a
    // stream that ends early (logged), the id then unchanged. Save: 1 when
    // written, 0 for a null archive.
    virtual int Load(CSaveArchive* archive);
    virtual int Save(CSaveArchive* archive);

    int32_t GetModifierID() const { return m_ModifierID; }

private:
    int32_t m_ModifierID;
};
