#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CActiveEnchantment;

// One row of the enchantment list (CEnchantmentListWnd): the spell's
// picture and name (the spell's card as tooltip), the target's picture and
// text, the dispel button and the mana upkeep.
//
// Target kinds, first match wins: 0 a unit, 1 a city, 2 a map object that
// carries a unit, or a tile ("%ld, %ld", the cartography medallion).
//
// Layout "screens/LedgerEntryWnd.zudedo", window name
// "EnchantmentListEntryWnd", loaded ahead by the page.
//
// Ownership: one reference on the enchantment; the enchantment is also the
// row's identity (the dispel box finds the row again by it).
// Threads: main (game) thread.
class CEnchantmentListEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/LedgerEntryWnd.zudedo";
    static constexpr const char* TILE_PICTURE = "Cartography_Medallion_Full.png";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_SPELL_PICTURE = 1,
        CONTROL_NAME = 2,
        CONTROL_TARGET_PICTURE = 3,
        CONTROL_TARGET = 4,
        CONTROL_DISPEL = 5,
        CONTROL_MANA = 6,
        CONTROL_COUNT = 7
    };
    enum ETargetKind : int32_t
    {
        TARGET_UNKNOWN = -1,
        TARGET_UNIT = 0,
        TARGET_CITY = 1,
        TARGET_OTHER = 2
    };

    // ownerPlayerIndex: the caster's player, whose cancel the dispel asks.
    CEnchantmentListEntryWnd(CCustomListBox* list, CActiveEnchantment* enchantment, int32_t ownerPlayerIndex);
    ~CEnchantmentListEntryWnd() override;

    // The mana upkeep read again when not read yet or when the enchantment
    // marks it changed (the mark then cleared); control 6 written.
    void Refresh() override;
    // 0x8020 from control 5 asks the dispel question; every 0x8020 is
    // consumed.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The dispel question (popup kind 61) right after the popup on screen;
    // nothing without enchantment or popup manager.
    void AskDispel();

    // Borrowed: the row keeps it alive.
    CActiveEnchantment* GetEnchantment() const { return m_Enchantment.Get(); }
    int32_t GetOwnerPlayerIndex() const { return m_OwnerPlayerIndex; }
    const std::string& GetEnchantmentName() const { return m_Name; }
    int32_t GetTargetKind();
    const std::string& GetTargetText();
    float GetManaUpkeep();

private:
    void Fill();
    void ComputeTarget();

    SmartPtr<CActiveEnchantment> m_Enchantment;
    int32_t m_OwnerPlayerIndex = -1;
    std::string m_Name;
    int32_t m_TargetKind = TARGET_UNKNOWN;
    std::string m_TargetText;
    std::string m_TargetPicture;
    float m_ManaUpkeep = -1.0f;   // -1 until read
};

// The column orders of the list (CCustomListBox::SortEntries); 0 when
// either row is not an enchantment row.
int CompareEnchantmentRowsByName(CCustomListBoxEntry* a, CCustomListBoxEntry* b);
// Units, then cities, then the rest; equal kinds by target text.
int CompareEnchantmentRowsByTarget(CCustomListBoxEntry* a, CCustomListBoxEntry* b);
int CompareEnchantmentRowsByMana(CCustomListBoxEntry* a, CCustomListBoxEntry* b);
