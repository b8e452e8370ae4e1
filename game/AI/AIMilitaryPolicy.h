#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/AI/AICondition.h"
#include "game/AI/AIKeyedDefs.h"
#include "game/AI/AIOrderOfBattle.h"

#include <cstdint>

class CSaveArchive;

// The military part of a computer player's personality (XML element
// "AIMilitaryPolicy", type id 156): the situations it tells apart
// ("AICondition" children, filed by "MilitaryStrength") and, tied to each
// by name, how its sovereign is protected ("AIOrderOfBattle" children,
// filed by "MilitaryCondition"). Keys compare without regard to case; one
// with an empty key is dropped, a later one of a key replaces the earlier.
//
// Threads: filled by one loading thread, then read only.
class CAIMilitaryPolicy : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIMilitaryPolicy";
    static constexpr int32_t TYPE_ID = 156;

    // After the base: the conditions, then the orders of battle (count, key
    // and record each). Load clears first; 1 when read whole, 0 for a null
    // archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A condition or an order of battle waits until loading ends: 1.
    // Anything else: 0.
    int AddChild(CDataDefObject* child) override;
    // A new condition or order of battle for its tag (one reference for the
    // caller); null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Only "InternalName", any letter case.
    int SetField(const char* name, const char* value) override;
    // Files the waiting conditions, then the orders of battle. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    // Every condition and order of battle released.
    void Clear();

    // Borrowed; null for an unknown name.
    CAICondition* FindCondition(const char* militaryStrength) const { return m_Conditions.Find(militaryStrength); }
    CAIOrderOfBattle* FindOrderOfBattle(const char* condition) const { return m_OrdersOfBattle.Find(condition); }
    const CAIKeyedDefs<CAICondition>& GetConditions() const { return m_Conditions; }
    const CAIKeyedDefs<CAIOrderOfBattle>& GetOrdersOfBattle() const { return m_OrdersOfBattle; }

private:
    CAIKeyedDefs<CAICondition> m_Conditions;
    CAIKeyedDefs<CAIOrderOfBattle> m_OrdersOfBattle;
};
