/*
 * Builds the flat list of rows from which a unit design is put together: items, upgrade groups,
 * perks and the headers between them. The choices sit in m_Choices and m_Upgrades with references
 * to their objects, while m_List holds only entries that name them by kind and index, so the list
 * can be refilled while the choices keep their places. FillDesignList drives a refill: slot items
 * and accessories first, then weapons and armour arranged by upgrade group, then perks. It can
 * only show groups that BuildUpgradeRows made beforehand. SelectTab then picks from the filled
 * list by the filter each entry carries.
 */
#include "game/Screens/UnitScreens/UnitDesignRules.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/Hash.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusCriteria.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/UnitType.h"

#include <algorithm>
#include <utility>

namespace
{
// Also serves as a sort key: it is the largest uint32_t value, so no hash can come after it.
constexpr uint32_t NO_PERK_GROUP = 0xFFFFFFFFu;
constexpr const char* UNKNOWN_PERK_GROUP = "Unknown";

uint32_t GetPerkGroupHash(const CAbilityBonusOption* option)
{
    const std::string& type = option->GetType();
    return type.empty() ? NO_PERK_GROUP : HashName(type.c_str());
}
} // namespace

CUnitDesignRules::CUnitDesignRules(IUnitDesignRulesHost* host) : m_Host(host) {}

CUnitDesignRules::~CUnitDesignRules()
{
    // Cleared before Reset, because DeleteChoices would otherwise call back into a host that may
    // itself be going away.
    m_Host = nullptr;
    Reset();
}

// The new design gains its reference before the old one loses its own. In the other order, setting
// the same design again could delete it when this object held the last reference. Null simply
// drops the current design.
void CUnitDesignRules::SetDesign(CUnitType* design)
{
    if (design != nullptr) {
        design->AddRef();
    }
    if (m_Design != nullptr) {
        m_Design->Release();
    }
    m_Design = design;
}

void CUnitDesignRules::Reset()
{
    SetDesign(nullptr);
    ReleaseAppearanceItems();
    DeleteChoices();
    // DeleteChoices leaves the upgrade groups alone, so a full reset has to release them itself.
    ReleaseChoiceList(m_Upgrades);
    m_ComingGroups.clear();
    m_Player = nullptr;
    m_CurrentTab = TAB_WEAPONS;
}

// Forgets the item and perk choices but keeps m_Upgrades. The whole of m_List goes first, since
// its entries are indexes into the vector being emptied. The host hears of it last, when nothing
// is left to look up.
void CUnitDesignRules::DeleteChoices()
{
    m_List.clear();
    ReleaseChoiceList(m_Choices);
    m_PerkGroups.clear();
    m_OfferedPerkCount = 0;
    if (m_Host != nullptr) {
        m_Host->OnChoicesDeleted();
    }
}

void CUnitDesignRules::ReleaseChoice(SUnitDesignChoice& choice)
{
    if (choice.item != nullptr) {
        choice.item->Release();
    }
    if (choice.perk != nullptr) {
        choice.perk->Release();
    }
    if (choice.rule != nullptr) {
        choice.rule->Release();
    }
    // The pointers are nulled so that a second call on the same choice releases nothing twice.
    choice.item = nullptr;
    choice.perk = nullptr;
    choice.rule = nullptr;
}

void CUnitDesignRules::ReleaseChoiceList(std::vector<SUnitDesignChoice>& list)
{
    for (SUnitDesignChoice& choice : list) {
        ReleaseChoice(choice);
    }
    list.clear();
}

void CUnitDesignRules::ReleaseAppearanceItems()
{
    ReleaseAndClearRefVector(m_AppearanceItems, 1);
}

// Headers name no choice and give null, as does an index out of range. The sign is tested before
// the cast to size_t, which would turn -1 into a huge number. The pointer leads into a vector, so
// adding a choice may invalidate it.
const SUnitDesignChoice* CUnitDesignRules::GetEntryChoice(const SUnitDesignListEntry& entry) const
{
    if (entry.what == SUnitDesignListEntry::CHOICE && entry.index >= 0 && size_t(entry.index) < m_Choices.size()) {
        return &m_Choices[size_t(entry.index)];
    }
    if (entry.what == SUnitDesignListEntry::UPGRADE && entry.index >= 0 && size_t(entry.index) < m_Upgrades.size()) {
        return &m_Upgrades[size_t(entry.index)];
    }
    return nullptr;
}

// Shares the const lookup and takes the const off again, which is sound because this object is not
// const here.
SUnitDesignChoice* CUnitDesignRules::PeekEntryChoice(const SUnitDesignListEntry& entry)
{
    return const_cast<SUnitDesignChoice*>(std::as_const(*this).GetEntryChoice(entry));
}

int32_t CUnitDesignRules::FindItemChoice(const CGameItemType* item) const
{
    // A null item has to be turned away: perk choices carry no item, so the first of them would
    // match. FindPerkChoice tests its argument for the mirrored reason.
    for (size_t index = 0; item != nullptr && index < m_Choices.size(); ++index) {
        if (m_Choices[index].item == item) {
            return int32_t(index);
        }
    }
    return -1;
}

int32_t CUnitDesignRules::FindPerkChoice(const CAbilityBonusOption* perk) const
{
    for (size_t index = 0; perk != nullptr && index < m_Choices.size(); ++index) {
        if (m_Choices[index].perk == perk) {
            return int32_t(index);
        }
    }
    return -1;
}

int32_t CUnitDesignRules::FindUpgradeGroup(const CEquipmentUpgradeDef* rule) const
{
    for (size_t index = 0; rule != nullptr && index < m_Upgrades.size(); ++index) {
        if (m_Upgrades[index].rule == rule) {
            return int32_t(index);
        }
    }
    return -1;
}

// The kind is compared along with the index, because a header or an upgrade entry can hold the
// same number with another meaning.
bool CUnitDesignRules::IsChoiceListed(int32_t choiceIndex) const
{
    return std::any_of(m_List.begin(), m_List.end(), [choiceIndex](const SUnitDesignListEntry& entry) {
        return entry.what == SUnitDesignListEntry::CHOICE && entry.index == choiceIndex;
    });
}

bool CUnitDesignRules::IsUpgradeListed(int32_t group) const
{
    return std::any_of(m_List.begin(), m_List.end(), [group](const SUnitDesignListEntry& entry) {
        return entry.what == SUnitDesignListEntry::UPGRADE && entry.index == group;
    });
}

// Returns the item's index in m_Choices, making the choice the first time and only updating it on
// later fills; -1 means the item is not offered. Nothing is added to m_List, which is left to the
// caller. outFirstStage may be null, and ArrangeUpgradeGroups reads it even when the result is -1.
int32_t CUnitDesignRules::MakeItemRow(CGameItemType* item, int32_t* outFirstStage)
{
    if (!IsDesignItemOffered(item, m_Design, m_Player, outFirstStage)) {
        return -1;
    }
    // The last kind that applies wins: clothes that are armour show as clothes.
    int32_t kind = TAB_EQUIPMENT;
    if (IsDesignWeapon(item)) {
        kind = TAB_WEAPONS;
    }
    if (IsDesignArmour(item)) {
        kind = TAB_ARMOUR;
    }
    if (item->IsHair() || item->IsClothes()) {
        kind = TAB_CLOTHING;
    }
    int32_t index = FindItemChoice(item);
    if (index < 0) {
        SUnitDesignChoice choice;
        choice.subject = SUnitDesignChoice::SUBJECT_ITEM;
        // The choice needs a reference of its own, as the catalogue vectors the items come from
        // are released after each pass. ReleaseChoice gives it back.
        item->AddRef();
        choice.item = item;
        m_Choices.push_back(choice);
        index = int32_t(m_Choices.size() - 1);
    }
    SUnitDesignChoice& choice = m_Choices[size_t(index)];
    // SelectTab matches this key to a header: -1 stands for the accessory header, another value
    // for the slot header of that number. A weapon that is no accessory keeps its old key here,
    // since ArrangeUpgradeGroups writes the keys of weapons and armour afterwards.
    if (item->GetIsAccessory() != 0) {
        choice.groupKey = -1;
    } else if (!IsDesignWeapon(item)) {
        choice.groupKey = item->GetSlotType(0);
    }
    choice.kind = kind;
    choice.chosen = m_Design != nullptr && m_Design->HasEquipment(item) ? 1 : 0;
    return index;
}

// Makes the upgrade groups anew from the item catalogue. Only upgrade entries and their headers
// leave m_List, because they index the vector being emptied; item and perk entries stay valid.
void CUnitDesignRules::BuildUpgradeRows()
{
    m_List.erase(std::remove_if(m_List.begin(), m_List.end(),
                                [](const SUnitDesignListEntry& entry) {
                                    return entry.what == SUnitDesignListEntry::UPGRADE ||
                                           entry.what == SUnitDesignListEntry::UPGRADE_HEADER;
                                }),
                 m_List.end());
    ReleaseChoiceList(m_Upgrades);
    m_ComingGroups.clear();
    if (m_Host != nullptr) {
        m_Host->OnChoicesDeleted();
    }
    for (int32_t slot = 0; slot < ITEM_SLOT_NONE; ++slot) {
        std::vector<CGameItemType*> items;
        GetGameItemTypesForSlot(slot, items);
        for (CGameItemType* item : items) {
            // One rule can accept many items, so an item that an earlier rule already accepts
            // starts no second group. The rule is used without a null test because AddUpgradeRow
            // stores no choice without one.
            const bool covered = std::any_of(m_Upgrades.begin(), m_Upgrades.end(), [item](const SUnitDesignChoice& c) {
                return c.rule->IsCandidateItem(item);
            });
            if (IsUpgradableItem(item) && !covered) {
                AddUpgradeRow(item);
            }
        }
        ReleaseAndClearRefVector(items, 1);
    }
}

void CUnitDesignRules::AddUpgradeRow(const CGameItemType* item)
{
    SUnitDesignChoice choice;
    choice.subject = SUnitDesignChoice::SUBJECT_UPGRADE;
    choice.rule = MakeUpgradeRule(item, 0, &choice.kind);   // the rule's one reference passes to the choice
    if (choice.rule == nullptr) {
        return;
    }
    // The key is the group's own index: the first group gets 0, the next 1.
    choice.groupKey = int32_t(m_Upgrades.size());
    m_Upgrades.push_back(choice);
}

// The position is clamped to the list: with 5 entries, -3 inserts at the front and 9 at the end.
void CUnitDesignRules::InsertEntry(int32_t at, const SUnitDesignListEntry& entry)
{
    const size_t position = std::min(size_t(std::max(at, 0)), m_List.size());
    m_List.insert(m_List.begin() + std::ptrdiff_t(position), entry);
}

// Adds a header and the upgrade's own row, and points insertAt between them. With 10 entries the
// header lands at 10, the upgrade row at 11 and insertAt is 11; the first item inserted there
// pushes the upgrade row to 12, so it stays below the items of its group.
void CUnitDesignRules::AppendUpgradeGroup(int32_t group, int32_t& insertAt)
{
    const int32_t kind = m_Upgrades[size_t(group)].rule->IsWeaponUpgrade() ? TAB_WEAPONS : TAB_ARMOUR;
    m_List.push_back({SUnitDesignListEntry::UPGRADE_HEADER, group, kind});
    insertAt = int32_t(m_List.size());
    m_List.push_back({SUnitDesignListEntry::UPGRADE, group, m_Upgrades[size_t(group)].kind});
}

// Works in three passes: each item gets a choice and a group key, the rows are sorted by key and
// score, and then headers, items and upgrade rows are written to m_List. An item no group accepts
// keeps the key groupCount: with 3 groups, keys 0 to 2 are groups and 3 sorts after them.
void CUnitDesignRules::ArrangeUpgradeGroups(const std::vector<CGameItemType*>& items)
{
    const int32_t groupCount = int32_t(m_Upgrades.size());
    std::vector<int32_t> rows;
    m_ComingGroups.clear();
    for (CGameItemType* item : items) {
        int32_t firstStage = 0;
        const int32_t index = MakeItemRow(item, &firstStage);
        if (index >= 0) {
            m_Choices[size_t(index)].groupKey = groupCount;
            rows.push_back(index);
        }
        if (firstStage == 0) {
            continue;
        }
        for (int32_t group = 0; group < groupCount; ++group) {
            if (!m_Upgrades[size_t(group)].rule->IsCandidateItem(item)) {
                continue;
            }
            if (index < 0) {
                // Known but not yet unlocked: the group is shown for what is coming.
                m_ComingGroups.push_back(group);
                continue;
            }
            // The loop runs on after a match, so an item accepted by groups 1 and 4 ends up under
            // 4.
            m_Choices[size_t(index)].groupKey = group;
            if (m_Upgrades[size_t(group)].chosen != 0) {
                m_Choices[size_t(index)].chosen = 0;
            }
        }
    }
    // Stable, so equal scores keep the catalogue's order on every machine.
    std::stable_sort(rows.begin(), rows.end(), [this, groupCount](int32_t a, int32_t b) {
        const SUnitDesignChoice& first = m_Choices[size_t(a)];
        const SUnitDesignChoice& second = m_Choices[size_t(b)];
        if (first.groupKey != second.groupKey) {
            return first.groupKey < second.groupKey;
        }
        // Rows without a group have no rule to score by, and groupCount would index past the end
        // of m_Upgrades. Calling them equal keeps their order.
        if (first.groupKey >= groupCount) {
            return false;
        }
        const CEquipmentUpgradeDef* rule = m_Upgrades[size_t(first.groupKey)].rule;
        return GetUpgradeScore(rule, first.item) < GetUpgradeScore(rule, second.item);
    });

    const auto isComing = [this](int32_t group) {
        return std::find(m_ComingGroups.begin(), m_ComingGroups.end(), group) != m_ComingGroups.end();
    };
    // A group without rows is shown only for armour still to come: a weapon
    // rule with nothing to choose from would leave the unit unarmed.
    const auto visitUpTo = [&](int32_t last, int32_t rowGroup, int32_t& nextGroup, int32_t& insertAt) {
        // nextGroup lives on between calls, so a group is written at most once. With 4 groups and
        // rows in 1 and 3, the first call passes 0 and writes 1, and the next passes 2 and writes
        // 3. A second row of group 1 finds nextGroup already at 2 and writes no header.
        for (; nextGroup <= last && nextGroup < groupCount; ++nextGroup) {
            const bool weaponRule = m_Upgrades[size_t(nextGroup)].rule->IsWeaponUpgrade();
            if (nextGroup != rowGroup && (weaponRule || !isComing(nextGroup))) {
                continue;
            }
            AppendUpgradeGroup(nextGroup, insertAt);
        }
    };
    int32_t insertAt = int32_t(m_List.size());
    int32_t nextGroup = 0;
    for (int32_t index : rows) {
        const int32_t group = m_Choices[size_t(index)].groupKey;
        visitUpTo(group, group, nextGroup, insertAt);
        InsertEntry(insertAt, {SUnitDesignListEntry::CHOICE, index, m_Choices[size_t(index)].kind});
        ++insertAt;
    }
    // Visits the groups after the last row. The -1 matches no group, so only armour still to come
    // is added.
    visitUpTo(groupCount - 1, -1, nextGroup, insertAt);
}

// Rebuilds m_List from the catalogue for the current player and design. m_Choices is not cleared,
// so an item or perk seen before keeps its index over refills. Without a player or a design the
// list stays empty, and the host is still told.
void CUnitDesignRules::FillDesignList()
{
    m_List.clear();
    for (SUnitDesignChoice& upgrade : m_Upgrades) {
        upgrade.chosen = 0;
    }
    if (m_Player == nullptr || m_Design == nullptr) {
        m_OfferedPerkCount = 0;
        if (m_Host != nullptr) {
            m_Host->OnDesignListFilled();
        }
        return;
    }
    std::vector<CGameItemType*> held;
    const auto addItemRow = [this](CGameItemType* item) {
        const int32_t index = MakeItemRow(item, nullptr);
        // An item listed under its slot and again as an accessory shows once.
        if (index >= 0 && !IsChoiceListed(index)) {
            m_List.push_back({SUnitDesignListEntry::CHOICE, index, m_Choices[size_t(index)].kind});
        }
    };
    for (int32_t slot = 0; slot < ITEM_SLOT_NONE; ++slot) {
        std::vector<CGameItemType*> items;
        GetGameItemTypesForSlot(slot, items);
        // Faces come with the body and are never chosen.
        if (slot != ITEM_SLOT_FACE && !items.empty()) {
            // The header is written before it is known whether a row will follow, with filter 0
            // for no tab. SelectTab gives it a tab once a row of that slot is found there.
            m_List.push_back({SUnitDesignListEntry::SLOT_HEADER, slot, 0});
            for (CGameItemType* item : items) {
                if (IsDesignWeapon(item) || IsDesignArmour(item)) {
                    // Weapons and armour wait for ArrangeUpgradeGroups, after this slot's vector
                    // has been released, so they need a reference until then.
                    item->AddRef();
                    held.push_back(item);
                } else {
                    addItemRow(item);
                }
            }
        }
        ReleaseAndClearRefVector(items, 1);
    }
    std::vector<CGameItemType*> accessories;
    GetAccessoryGameItemTypes(accessories);
    if (!accessories.empty()) {
        m_List.push_back({SUnitDesignListEntry::ACCESSORY_HEADER, -1, 0});
    }
    for (CGameItemType* item : accessories) {
        addItemRow(item);
    }
    ReleaseAndClearRefVector(accessories, 1);
    ArrangeUpgradeGroups(held);
    ReleaseAndClearRefVector(held, 1);
    AddPerkRows();
    if (m_Host != nullptr) {
        m_Host->OnDesignListFilled();
    }
}

// Uses m_Player and m_Design untested, relying on FillDesignList to have returned early when
// either is null.
void CUnitDesignRules::AddPerkRows()
{
    std::vector<CAbilityBonusOption*> options;
    CollectAbilityBonusOptions(options, CIsAvailableUnitDesignPerk(CAbilityBonus::KIND_UNIT_DESIGN, m_Player,
                                                                   m_Design->GetUnitModelType().c_str()));
    m_OfferedPerkCount = int32_t(options.size());
    // Compared unsigned, so the options without a "Type" come last.
    std::stable_sort(options.begin(), options.end(), [](const CAbilityBonusOption* a, const CAbilityBonusOption* b) {
        return GetPerkGroupHash(a) < GetPerkGroupHash(b);
    });
    // m_PerkGroups outlives a refill, so finding a group there does not show that its header is in
    // the new list. This records the headers written in this pass.
    std::vector<uint32_t> metGroups;
    for (CAbilityBonusOption* option : options) {
        const uint32_t hash = GetPerkGroupHash(option);
        auto group = std::find_if(m_PerkGroups.begin(), m_PerkGroups.end(),
                                  [hash](const SUnitDesignPerkGroup& g) { return g.hash == hash; });
        if (group == m_PerkGroups.end()) {
            m_PerkGroups.push_back({hash, hash == NO_PERK_GROUP ? UNKNOWN_PERK_GROUP : option->GetType()});
            // The push may have moved the vector's storage, so the iterator is taken afresh.
            group = m_PerkGroups.end() - 1;
        }
        const int32_t groupIndex = int32_t(group - m_PerkGroups.begin());
        if (std::find(metGroups.begin(), metGroups.end(), hash) == metGroups.end()) {
            metGroups.push_back(hash);
            m_List.push_back({SUnitDesignListEntry::PERK_HEADER, groupIndex, TAB_PERKS});
        }
        int32_t index = FindPerkChoice(option);
        if (index < 0) {
            SUnitDesignChoice choice;
            choice.subject = SUnitDesignChoice::SUBJECT_PERK;
            option->AddRef();
            choice.perk = option;
            choice.kind = TAB_PERKS;
            m_Choices.push_back(choice);
            index = int32_t(m_Choices.size() - 1);
        }
        SUnitDesignChoice& choice = m_Choices[size_t(index)];
        choice.groupKey = groupIndex;
        choice.chosen = m_Design->HasAbilityBonusOption(option) ? 1 : 0;
        m_List.push_back({SUnitDesignListEntry::CHOICE, index, TAB_PERKS});
    }
    ReleaseAndClearRefVector(options, 1);
}

// Returns the first chosen choice on the tab, or null when there is none. On the equipment and
// clothing tabs it also hands the slot and accessory headers to the tab, which takes a full walk;
// on the others the search can stop at the first find.
const SUnitDesignChoice* CUnitDesignRules::SelectTab(int32_t tab)
{
    m_CurrentTab = tab;
    const bool labelsHeaders = tab == TAB_EQUIPMENT || tab == TAB_CLOTHING;
    const SUnitDesignChoice* found = nullptr;
    bool hasPrevious = false;
    int32_t previousGroup = 0;
    for (const SUnitDesignListEntry& entry : m_List) {
        const SUnitDesignChoice* choice = GetEntryChoice(entry);
        if (choice == nullptr || entry.filter != tab) {
            continue;
        }
        if (found == nullptr && choice->chosen != 0) {
            found = choice;
            if (!labelsHeaders) {
                break;
            }
        }
        // Neighbouring rows with the same key share a header, so only a change of key searches for
        // one: keys 4, 4, -1 label slot 4 once and then the accessory header.
        if (!labelsHeaders || (hasPrevious && choice->groupKey == previousGroup)) {
            continue;
        }
        hasPrevious = true;
        previousGroup = choice->groupKey;
        const int32_t headerKind =
            choice->groupKey == -1 ? SUnitDesignListEntry::ACCESSORY_HEADER : SUnitDesignListEntry::SLOT_HEADER;
        for (SUnitDesignListEntry& header : m_List) {
            if (header.what == headerKind && (headerKind == SUnitDesignListEntry::ACCESSORY_HEADER ||
                                              header.index == choice->groupKey)) {
                // A slot can hold both clothes and other equipment, so its single header moves to
                // whichever of the two tabs was selected last.
                header.filter = tab;
            }
        }
    }
    return found;
}
