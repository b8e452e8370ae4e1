#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

// One resource that casting a spell costs (XML element "SpellResourceCost",
// type id 164, a child of "SpellDef"): the resource's name, the amount, and
// whether it is paid every turn the spell lasts (its upkeep).
//
// Threads: filled by one loading thread, then read only.
class CSpellResourceCost : public CDataDefObject
{
public:
    static constexpr const char* TAG = "SpellResourceCost";
    static constexpr int32_t TYPE_ID = 164;

    CSpellResourceCost() = default;
    CSpellResourceCost(const CSpellResourceCost&) = delete;
    CSpellResourceCost& operator=(const CSpellResourceCost&) = delete;
    ~CSpellResourceCost() override = default;

    // After the base: text "Resource", float32 "Amount", int32 "PerTurn",
    // int32 is-mana flag. 1 when read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "Resource", "Amount", "PerTurn" (exact); 0 for an empty tag or text
    // and for other tags.
    int SetField(const char* name, const char* value) override;
    // Sets the is-mana flag. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    const std::string& GetResource() const { return m_Resource; }
    float GetAmount() const { return m_Amount; }
    int32_t IsPerTurn() const { return m_PerTurn; }
    // Meaningful once OnEndLoadData has run: "Mana" in any letter case.
    int32_t IsMana() const { return m_IsMana; }

private:
    std::string m_Resource;
    float m_Amount = 0.0f;
    int32_t m_PerTurn = 0;
    int32_t m_IsMana = 0;
};
