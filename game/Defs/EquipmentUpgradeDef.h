#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CGameItemType;
class CPlayer;
class CSaveArchive;
class CUnitType;
class CXMLFileCreator;
class CTechManager;

namespace UnitStatCalcHelpers
{
class CUnitStatCalcInfo;
}

// A rule a unit type owns (XML child "EquipmentUpgradeDef", type id 169)
// for replacing one piece of equipment with the best item a player can
// field: the slots the piece fills, the unit stats whose item bonuses make
// an item better (summed or the best single one), an optional weapon kind,
// and whether only the explicit upgrade actions use the rule.
//
// The search weighs prerequisites, art, the player's resources, the unit's
// carrying capacity (through a stat subject) and the stat bonuses.
//
// Threads: built on a loading thread or the game thread; read-only after.
class CEquipmentUpgradeDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "EquipmentUpgradeDef";
    static constexpr int32_t TYPE_ID = 169;
    // "SelectionCriterion".
    static constexpr int32_t MAXIMIZE_SUM = 0;
    static constexpr int32_t MAXIMIZE_BEST = 1;
    // Unit actions that ask for one kind of rule.
    static constexpr int32_t UNIT_ACTION_UPGRADE_WEAPONRY = 23;
    static constexpr int32_t UNIT_ACTION_UPGRADE_ARMOR = 24;
    // Upgrade categories, in the order a unit type sorts its rules.
    static constexpr int32_t CATEGORY_WEAPON = 0;
    static constexpr int32_t CATEGORY_DEFENSE = 1;
    static constexpr int32_t CATEGORY_OTHER = 2;
    static constexpr int32_t CATEGORY_NO_SLOTS = 3;
    // Counts above this are refused as a hostile record.
    static constexpr uint32_t MAX_LIST_ENTRIES = 256;
    // Streams older than this hold no ForUpgradeActionOnly.
    static constexpr int32_t VERSION_UPGRADE_ACTION_ONLY = 91;

    CEquipmentUpgradeDef() = default;
    // The rule's fields; the base (name and the rest) starts empty.
    explicit CEquipmentUpgradeDef(const CEquipmentUpgradeDef& source);
    CEquipmentUpgradeDef& operator=(const CEquipmentUpgradeDef&) = delete;

    // The base form, SelectionCriterion, EquipmentWeaponType,
    // ForUpgradeActionOnly, the attributes and the slots. Load empties both
    // lists first; 1 when read whole, 0 for a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    CDataDefObject* CreateChild(const char*, const char*) override { return nullptr; }
    // The five tags, exact case; 0 for anything else.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    // The rule's element "EquipmentUpgradeDef" under parent, in the form
    // SetField reads: SelectionCriterion, each ComparisonAttribute,
    // EquipmentWeaponType (empty for any), each EquipmentSlot,
    // ForUpgradeActionOnly. 0.
    int WriteXMLElement(CXMLFileCreator& creator, pugi::xml_node parent) const;

    // "MaximizeBest" (any case) 1, anything else 0.
    static int32_t ParseSelectionCriterion(const char* text);

    int32_t GetSelectionCriterion() const { return m_SelectionCriterion; }
    void SetSelectionCriterion(int32_t value) { m_SelectionCriterion = value; }
    int32_t GetEquipmentWeaponType() const { return m_EquipmentWeaponType; }
    // -1 for any weapon type.
    void SetEquipmentWeaponType(int32_t weaponType) { m_EquipmentWeaponType = weaponType; }
    int32_t IsForUpgradeActionOnly() const { return m_ForUpgradeActionOnly; }
    void SetForUpgradeActionOnly(int32_t value) { m_ForUpgradeActionOnly = value; }
    int32_t GetEquipmentSlotCount() const { return int32_t(m_Slots.size()); }
    // -1 out of range.
    int32_t GetEquipmentSlot(int32_t index) const;
    bool HasEquipmentSlot(int32_t slot) const;
    void AddEquipmentSlot(int32_t slot) { m_Slots.push_back(slot); }
    // Null out of range.
    const char* GetComparisonAttribute(int32_t index) const;
    void AddComparisonAttribute(const char* text);
    bool IsWeaponUpgrade() const;
    int32_t GetUpgradeCategory() const;
    bool MatchesUpgradeAction(int32_t unitAction) const;

    // Whether the item may serve this rule at all.
    bool IsCandidateItem(const CGameItemType* item) const;
    // A beats B on the comparison attributes (strictly).
    bool IsBetterItem(const CGameItemType* a, const CGameItemType* b) const;
    // The best item for the unit type and player, with a reference, or
    // null. *outNoCandidate (when given) stays 1 when no item was eligible.
    // Each eligible item the player can pay is tried as the subject's
    // preview item and skipped when the subject would then carry more than
    // its capacity; the preview item left on the subject is the last tried.
    // Without a player the resource test is skipped. The prerequisites are
    // judged with techs (none when null).
    CGameItemType* FindBestUpgrade(UnitStatCalcHelpers::CUnitStatCalcInfo* subject, const CUnitType* unitType,
                                   const CPlayer* player, int32_t* outNoCandidate = nullptr,
                                   const CTechManager* techs = nullptr) const;
    // FindBestUpgrade on a subject of the unit type at level 1 (no grouping)
    // carrying currentEquipment, for the player's index (-1 without one).
    CGameItemType* FindBestUpgradeForUnitType(const CUnitType* unitType, const CPlayer* player,
                                              const std::vector<CGameItemType*>& currentEquipment,
                                              int32_t* outNoCandidate = nullptr,
                                              const CTechManager* techs = nullptr) const;
    // The display name of the stat type the attribute names; null out of
    // range or when no stat type has the name.
    const char* GetComparisonAttributeDisplayName(int32_t index) const;

private:
    int32_t m_SelectionCriterion = MAXIMIZE_SUM;
    std::vector<std::string> m_ComparisonAttributes;
    std::vector<int32_t> m_Slots;
    int32_t m_EquipmentWeaponType = -1;
    int32_t m_ForUpgradeActionOnly = 0;
};
