#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/AI/AIKeyedDefs.h"
#include "game/AI/AIPriority.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// A stretch of the game, ending with a given turn, in which a computer
// player of a personality weighs things its own way (XML element
// "AIGamePhase", type id 151), held by the personality under its internal
// name: priorities ("AIPriority" children) filed by internal name, any
// letter case, when loading ends; one without a "Type" is dropped.
//
// Threads: filled by one loading thread, then read only.
class CAIGamePhase : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIGamePhase";
    static constexpr int32_t TYPE_ID = 151;

    // After the base: "AIGamePhaseTurnEnd", then the priorities (count,
    // name and record each). Load clears first; 1 when read whole, 0 for a
    // null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A priority waits until loading ends: 1. Anything else: 0.
    int AddChild(CDataDefObject* child) override;
    // A new priority for its tag (one reference for the caller); else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "InternalName", "AIGamePhaseTurnEnd" (atol), any letter case.
    int SetField(const char* name, const char* value) override;
    // Files the waiting priorities that have a name and a type. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    // The turn end 0, every priority released.
    void Clear();

    int32_t GetTurnEnd() const { return m_TurnEnd; }
    // Borrowed; null for a name without a priority.
    CAIPriority* FindPriority(const char* name) const { return m_Priorities.Find(name); }
    const CAIKeyedDefs<CAIPriority>& GetPriorities() const { return m_Priorities; }

private:
    int32_t m_TurnEnd = 0;
    CAIKeyedDefs<CAIPriority> m_Priorities;
};
