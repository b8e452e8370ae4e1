// The lore book's sections of a technology, a spell book, a spell and a
// faction.
#include "game/Screens/LoreBook/LoreBookDefinitionSections.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Player/UnlockInfo.h"
#include "game/Screens/LoreBook/LoreBookIndexEntryWnd.h"
#include "game/Screens/LoreBook/LoreBookSections.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"
#include "game/Screens/SpellBook/SpellBookSpecialEffectEntry.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/Spells/SpellbookDef.h"
#include "game/Spells/SpellbookDefNode.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace
{
// Fills the sections for a technology, a spell book, a spell and a faction from their definitions.
// The technology sections also go through the local player, whose tech manager or unlock
// collectors supply the entries, so they list nothing without him. Most rows pass through
// AddDefinitionSectionRow, which adds them at once and links them if they open something. The
// spell list and the faction traits gather their rows first, because how they are split or grouped
// depends on the whole set.
constexpr const char* DEFINITION_SECTIONS_TABLE = "LoreBookWnd";
constexpr const char* DEFINITION_SECTIONS_SPELL_TABLE = "SpellBookWnd";

// Null without a world, so each caller has to check the result before using it.
CPlayer* DefinitionSectionsLocalPlayer()
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

void AddDefinitionSectionHeader(CCustomListBox* list, const char* table, const char* key)
{
    CSpellBookCategoryEntry* header = MakeLoreBookHeaderRow(list, GetGameText(table, key), false);
    if (header != nullptr) {
        list->AddEntry(header, 0, false);
    }
}

// A null link makes a row that opens nothing, as for the figures of a spell. A row that cannot be
// made is skipped without a sign to the caller.
void AddDefinitionSectionRow(CCustomListBox* list, const std::string& picture, const std::string& title,
                             const std::string& value, const char* toolTip, const CCoreRefCount* link)
{
    CSpellBookEffectEntryTemplate* row =
        MakeLoreBookValueRow(list, picture.c_str(), title.c_str(), value.c_str(), toolTip);
    if (row == nullptr) {
        return;
    }
    if (link != nullptr) {
        // The row holds its own reference to what it opens.
        row->SetLink(const_cast<CCoreRefCount*>(link), CSpellBookEffectEntryTemplate::LINK_KIND_OBJECT);
    }
    list->AddEntry(row, 0, false);
}

// Signed: a negative count truncated from a float prints as itself.
std::string DefinitionSectionsWhole(int64_t value)
{
    // The longest 64-bit value takes 20 characters with its sign, so 32 bytes hold any result and
    // its terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(value));
    return buffer;
}

// Shared by the unlocks and the leads-to sections, so both leave out their header when there is
// nothing to list.
void AddUnlockRows(const std::vector<SUnlockInfo>& entries, const char* headerKey, CCustomListBox* list)
{
    if (entries.empty()) {
        return;
    }
    AddDefinitionSectionHeader(list, DEFINITION_SECTIONS_TABLE, headerKey);
    for (const SUnlockInfo& entry : entries) {
        AddDefinitionSectionRow(list, entry.icon, entry.title, "", nullptr, entry.definition);
    }
}

std::string ResourceIconByName(const char* internalName)
{
    SmartPtr<CResourceType> resource;
    resource.Attach(FindResourceTypeTimed(internalName));
    // An unknown resource gives an empty icon name, and the caller still makes its row.
    return resource.Get() != nullptr ? resource->GetIcon() : std::string();
}
} // namespace

void AddPrereqSection(const CTechData* tech, CCustomListBox* list)
{
    if (tech == nullptr || list == nullptr || tech->GetPrereqCount() == 0) {
        return;
    }
    AddDefinitionSectionHeader(list, DEFINITION_SECTIONS_TABLE, "Prereq");
    CPlayer* local = DefinitionSectionsLocalPlayer();
    CTechManager* manager = local != nullptr ? local->GetTechManager() : nullptr;
    if (manager == nullptr) {
        return;
    }
    for (int32_t index = 0; index < tech->GetPrereqCount(); ++index) {
        // Borrowed: the technology keeps its prerequisites.
        const CPrereqType* prereq = tech->GetPrereq(index);
        // GetPrereqCount covers every kind of prerequisite, but only technologies are listed; the
        // others are passed over here.
        if (prereq == nullptr || prereq->GetKind() != CPrereqType::KIND_TECH) {
            continue;
        }
        SmartPtr<CTechData> required;
        // The prerequisite holds just a name. The local player's tech manager turns it into the
        // technology that gives the row its image, title and link; a name it does not find gets no
        // row.
        required.Attach(manager->FindTechByName(prereq->GetAttribute().c_str()));
        if (required.Get() != nullptr) {
            AddDefinitionSectionRow(list, required->GetImage(), required->GetDisplayName(), "", nullptr,
                                    required.Get());
        }
    }
}

void AddUnlocksSection(const CTechData* tech, CCustomListBox* list)
{
    CPlayer* local = DefinitionSectionsLocalPlayer();
    if (tech == nullptr || list == nullptr || local == nullptr) {
        return;
    }
    std::vector<SUnlockInfo> entries;
    // The five collectors share one vector, and nothing here sorts or filters it afterwards, so
    // the rows stand in the order the vector has at the end.
    local->CollectTechDefUnlocks(tech, entries);
    local->CollectTechImprovementUnlocks(tech, entries, 0);
    local->CollectTechUnitTypeUnlocks(tech, entries);
    local->CollectTechListedUnlocks(tech, entries);
    local->CollectTechAbilityUnlocks(tech, entries);
    AddUnlockRows(entries, "Unlocks", list);
}

void AddLeadsToSection(const CTechData* tech, CCustomListBox* list)
{
    CPlayer* local = DefinitionSectionsLocalPlayer();
    CTechManager* manager = local != nullptr ? local->GetTechManager() : nullptr;
    if (tech == nullptr || list == nullptr || manager == nullptr) {
        return;
    }
    std::vector<SUnlockInfo> entries;
    // The link is searched backwards: each technology the manager knows is asked whether it
    // requires this one. If B names A as a prerequisite, the page of A lists B. The technology
    // itself is left out.
    for (const CTechData* next : manager->GetTechs()) {
        if (next != nullptr && next != tech && next->HasTechPrereq(tech->GetInternalName()) != 0) {
            SUnlockInfo entry;
            // A plain pointer, with no reference taken here; the row made from the entry takes its
            // own when the link is set.
            entry.definition = next;
            entry.title = next->GetDisplayName();
            entry.icon = next->GetImage();
            entries.push_back(entry);
        }
    }
    AddUnlockRows(entries, "LeadsTo", list);
}

void AddSpellListSection(const CSpellbookDef* book, CCustomListBox* left, CCustomListBox* right,
                         CCustomListBox* overflow)
{
    CSpellRepository* repository = GetSpellRepository();
    // Only the left list is required. right and overflow are passed on to SplitSectionRows
    // unchecked.
    if (book == nullptr || left == nullptr || repository == nullptr) {
        return;
    }
    std::vector<CCustomListBoxEntry*> rows;
    for (const CSpellbookDefNode* node : book->GetNodes()) {
        if (node == nullptr) {
            continue;
        }
        SmartPtr<CSpellDef> spell;
        spell.Attach(repository->FindSpell(node->GetSpellDefName().c_str()));
        // A node stores only the name of its spell; one that the repository does not find is
        // passed over.
        if (spell.Get() == nullptr) {
            continue;
        }
        // The header waits for the first spell that is found, so a book with none gets no header.
        // It is pushed even if it could not be made, which stops rows from being empty, so it is
        // not tried again for the next spell.
        if (rows.empty()) {
            rows.push_back(MakeLoreBookHeaderRow(
                left, GetGameText(DEFINITION_SECTIONS_TABLE, "SpellList"), false));
        }
        // Every row is created for the left list, including those that may end up elsewhere,
        // because the split is decided only once all rows exist.
        CLoreBookIndexEntryWnd* row = new (std::nothrow) CLoreBookIndexEntryWnd(left);
        if (row != nullptr) {
            row->SetSpell(spell.Get());
            rows.push_back(row);
        }
    }
    SplitSectionRows(rows, left, right, overflow);
}

void AddSpellDetailsSection(const CSpellDef* spell, CCustomListBox* list)
{
    if (spell == nullptr || list == nullptr) {
        return;
    }
    auto own = [](const char* key) { return GetGameText(DEFINITION_SECTIONS_SPELL_TABLE, key); };
    AddDefinitionSectionHeader(list, DEFINITION_SECTIONS_TABLE, "Details");
    // The cast drops any fraction before the test, so a radius between -1 and 1 makes no row.
    const int64_t radius = int64_t(spell->GetRadius());
    if (radius != 0) {
        AddDefinitionSectionRow(list, "Radius_Icon.png", own("Radius"), DefinitionSectionsWhole(radius), nullptr,
                                nullptr);
    }
    // Unlike the radius, a cast time of 0 still has its row, with the word for instant as its
    // value.
    const int64_t castTime = int64_t(spell->GetCastTime());
    AddDefinitionSectionRow(list, "Channeler.png", own("CastTime"),
                            castTime == 0 ? std::string(own("Instant")) : DefinitionSectionsWhole(castTime), nullptr,
                            nullptr);
    const int64_t range = int64_t(spell->GetRange());
    // -1 stands for an unlimited range. 0, 1 and anything below -1 make no row, so the first
    // finite range shown is 2.
    if (range == -1 || range >= 2) {
        AddDefinitionSectionRow(list, "Range_Icon.png", own("Range"),
                                range == -1 ? std::string(GetGameText("General", "Infinite"))
                                            : DefinitionSectionsWhole(range),
                                nullptr, nullptr);
    }
    if (spell->GetCooldown() != 0) {
        AddDefinitionSectionRow(list, "Cooldown_Icon.png", own("Cooldown"),
                                DefinitionSectionsWhole(spell->GetCooldown()), nullptr, nullptr);
    }
    if (spell->IsResistable() != 0) {
        AddDefinitionSectionRow(list, "Stat_IsResistable_Icon.png", own("Resistable"), "", nullptr, nullptr);
    }
    // Two passes over the same costs put all casting costs before all upkeep costs. A cast cost of
    // 10, an upkeep of 2 and a cast cost of 5 are listed as 10, 5, 2.
    for (const bool upkeep : {false, true}) {
        const char* format = own(upkeep ? "ResourceToMaintain" : "ResourceOnCast");
        for (int32_t index = 0; index < spell->GetResourceCostCount(); ++index) {
            SmartPtr<CSpellResourceCost> cost;
            cost.Attach(spell->GetResourceCost(index));
            // IsPerTurn is first reduced to true or false, so that any non-zero result compares
            // equal to the upkeep flag.
            if (cost.Get() == nullptr || (cost->IsPerTurn() != 0) != upkeep) {
                continue;
            }
            SmartPtr<CResourceType> resource;
            resource.Attach(FindResourceTypeTimed(cost->GetResource().c_str()));
            if (resource.Get() == nullptr) {
                continue;
            }
            // The title text comes from the table and differs per pass; the resource's display
            // name fills its "%s".
            const std::string title = FormatCheckedText("spell cost title", format, "%s",
                                                        {SFormatArg::Text(resource->GetDisplayName().c_str())});
            AddDefinitionSectionRow(list, resource->GetIcon(), title, FormatLoreBookNumber(cost->GetAmount()),
                                    nullptr, nullptr);
        }
    }
    // Joins each shard kind to its label, its tooltip and the mana resource whose icon the row
    // borrows. The table's order is the order of the rows.
    static const struct
    {
        int32_t shard;
        const char* label;
        const char* toolTip;
        const char* resource;
    } shards[] = {{CSpellDef::SHARD_AIR, "AirShards", "ToolTip_ReqAirShards", "AirMana"},
                  {CSpellDef::SHARD_EARTH, "EarthShards", "ToolTip_ReqEarthShards", "EarthMana"},
                  {CSpellDef::SHARD_FIRE, "FireShards", "ToolTip_ReqFireShards", "FireMana"},
                  {CSpellDef::SHARD_WATER, "WaterShards", "ToolTip_ReqWaterShards", "WaterMana"},
                  {CSpellDef::SHARD_LIFE, "LifeShards", "ToolTip_ReqLifeShards", "LifeMana"},
                  {CSpellDef::SHARD_DEATH, "DeathShards", "ToolTip_ReqDeathShards", "DeathMana"}};
    for (const auto& shard : shards) {
        const int32_t count = spell->GetShardCost(shard.shard);
        // Only shard kinds the spell asks for get a row, so a spell without shard costs adds none.
        if (count != 0) {
            AddDefinitionSectionRow(list, ResourceIconByName(shard.resource), own(shard.label),
                                    DefinitionSectionsWhole(count), own(shard.toolTip), nullptr);
        }
    }
    const int32_t spellType = spell->GetSpellType();
    // 0 and 1 have their own words; every other value reads as universal.
    const char* typeKey = spellType == 0 ? "Strategic" : (spellType == 1 ? "Tactical" : "Universal");
    AddDefinitionSectionRow(list, "Arcane_Stat_Icon.png", own("SpellType"), own(typeKey), nullptr, nullptr);
}

void AddFactionStrengthsSection(const CFactionConfig* faction, CCustomListBox* list)
{
    if (faction == nullptr || list == nullptr) {
        return;
    }
    // Rows are sorted into two groups while the options are read, since strengths and weaknesses
    // may be mixed in the faction's list. A negative cost makes a weakness; a cost of 0 counts as
    // a strength. Within a group the faction's order is kept.
    std::vector<CCustomListBoxEntry*> strengths;
    std::vector<CCustomListBoxEntry*> weaknesses;
    for (const std::string& name : faction->GetAbilityBonusOptionNames()) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name.c_str()));
        if (option.Get() == nullptr) {
            continue;
        }
        CSpellBookSpecialEffectEntry* row = new (std::nothrow)
            CSpellBookSpecialEffectEntry(list, option->GetIcon().c_str(), option->GetDisplayName().c_str(),
                                         option->GetDescription().c_str(), nullptr, 0);
        if (row != nullptr) {
            (option->GetCost() < 0 ? weaknesses : strengths).push_back(row);
        }
    }
    // make_pair turns both titles into plain const char pointers, so the two pairs have one type
    // and can share a braced list although the words differ in length. The pairs point at the
    // vectors above and copy no rows.
    for (const auto& group : {std::make_pair("Strengths", &strengths), std::make_pair("Weaknesses", &weaknesses)}) {
        // A faction with strengths only shows no "Weaknesses" header, and the other way round.
        if (group.second->empty()) {
            continue;
        }
        AddDefinitionSectionHeader(list, DEFINITION_SECTIONS_TABLE, group.first);
        for (CCustomListBoxEntry* row : *group.second) {
            list->AddEntry(row, 0, false);
        }
    }
}
