/*
 * Builds a champion on top of CUnit, writes and reads its part of the save and state records, and
 * manages the references it holds on traits, strategy and worn items. Construction adjusts the
 * available actions and, for a sovereign type, draws traits and a strategy from the loaded
 * definition lists. Both record kinds go through one writer and one reader, which run after the
 * unit's own part has succeeded. The reader gathers the champion's fields in locals and commits
 * them once the archive shows no error, so a bad record leaves the fields as they were.
 */
#include "game/Objects/Champion.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/CoreRefCount.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/GameItem.h"

#include <cstring>
#include <string>
#include <utility>

namespace
{
// A champion carries items: it visits shops and trades with the champions
// beside it by itself (without these the shop and the trade window could
// never be reached from the actions panel). Laying siege it never does by
// itself.
constexpr int32_t CHAMPION_ACTIONS[] = {CUnit::ACTION_TRADE_ITEMS, CUnit::ACTION_VISIT_SHOP};
constexpr int32_t REMOVED_ACTIONS[] = {CUnit::ACTION_LAY_SIEGE};
// Archive versions that changed the record.
constexpr int32_t VERSION_PERMANENT_DEATH = 129;
// Full records from this version on carry the strategy's presence word; state records carry it
// only from VERSION_SPELL_SETS_MOVED on.
constexpr int32_t VERSION_STRATEGY = 51;
// From this version on neither record kind holds spell sets here, so the reader must not try to
// consume them.
constexpr int32_t VERSION_SPELL_SETS_MOVED = 196;
// Learned ids sit in full records of versions 90 to 195 only.
constexpr int32_t VERSION_LEARNED_SPELLS = 90;
// The loaded lists a sovereign draws its leanings from.
constexpr const char* AI_TRAIT_TAG = "AITraitType";
constexpr const char* AI_STRATEGY_TAG = "AIMilitaryStrategyType";

// Gives up one reference per entry and empties the list, so calling it again on the same list does
// nothing. Use it only on lists whose entries each carry a reference.
template <typename T>
void ReleaseList(std::vector<T*>& objects)
{
    for (T* object : objects) {
        if (object != nullptr) {
            object->Release();
        }
    }
    objects.clear();
}

// Appends the tag's loaded definitions, in list order, a reference each.
void CollectListed(const char* tag, std::vector<CDataDefObject*>& out)
{
    // An unknown tag leaves out as it was, which callers see as an empty list rather than an
    // error.
    IDataDefTypeList* list = GetDataDefTypeListByTag(tag);
    if (list == nullptr) {
        return;
    }
    std::vector<CDataDefObject*> listed;
    list->CollectDefinitions(listed);
    for (CDataDefObject* definition : listed) {
        if (definition != nullptr) {
            // The collected pointers come without a reference of their own, so one is added for
            // each entry handed on; the caller gives them back, usually through ReleaseList.
            definition->AddRef();
            out.push_back(definition);
        }
    }
}

// The tag's definition of that internal name (exact), with a reference;
// null for null, "" or none.
CDataDefObject* FindListed(const char* tag, const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    std::vector<CDataDefObject*> listed;
    CollectListed(tag, listed);
    CDataDefObject* found = nullptr;
    for (CDataDefObject* definition : listed) {
        // Once a match is kept, the remaining entries fall to the else branch and are released,
        // later ones of the same name included. The first in list order wins, and its reference
        // passes to the caller.
        if (found == nullptr && std::strcmp(definition->GetInternalName(), name) == 0) {
            found = definition;
        } else {
            definition->Release();
        }
    }
    return found;
}

// The list must not be empty, since the remainder by a size of 0 is undefined. The result is
// borrowed: the list still owns the reference.
CDataDefObject* PickAt(const std::vector<CDataDefObject*>& list)
{
    return list[size_t(platform::CrtRand()) % list.size()];
}

// A random entry other than first, or null when the list has none: with
// fewer than two distinct entries the draw could never finish.
CDataDefObject* PickOther(const std::vector<CDataDefObject*>& list, const CDataDefObject* first)
{
    // Entries are compared by pointer. With {A, A, B} and first A, B counts as another entry and
    // the loop below draws until it comes up; with {A, A} the result is null.
    bool hasOther = false;
    for (const CDataDefObject* entry : list) {
        hasOther = hasOther || entry != first;
    }
    if (!hasOther) {
        return nullptr;
    }
    for (;;) {
        CDataDefObject* entry = PickAt(list);
        if (entry != first) {
            return entry;
        }
    }
}

// The old record's spell ids, read whole before any is used.
struct SOldSpellSets
{
    // Marked spells are stored by name and hashed while reading; learned spells are stored as ids
    // already.
    std::vector<uint32_t> markedHashes;
    std::vector<int32_t> learnedIds;
};

// Gives 0 on a failed read, but ReadChampionFields relies on the archive's error state instead and
// drops the hashes gathered so far.
int ReadMarkedNames(CSaveArchive& archive, std::vector<uint32_t>& hashes)
{
    const uint32_t count = archive.ReadCount(4);
    for (uint32_t index = 0; index < count && !archive.HasError(); ++index) {
        std::string name;
        archive.ReadString(name);
        hashes.push_back(HashName(name.c_str()));
    }
    return archive.HasError() ? 0 : 1;
}
} // namespace

CChampion::CChampion(int32_t notSovereign, CUnitType* unitType, CUnitGroupingType* groupingType,
                     CUnitFormation* formation)
    : CUnit(unitType, groupingType, formation)
    , m_NotSovereign(notSovereign)
{
    for (int32_t action : CHAMPION_ACTIONS) {
        AddAvailableAction(action);
    }
    for (int32_t action : REMOVED_ACTIONS) {
        RemoveAvailableAction(action);
    }
    CUnitType* type = GetUnitType();
    // The choice follows the type's sovereign flag, not the notSovereign argument, so the two are
    // independent here.
    if (type != nullptr && type->IsSovereign() != 0) {
        ChooseAITraits();
        ChooseMilitaryStrategy();
    }
    SetKeepAlive(1);
}

CChampion::~CChampion()
{
    ReleaseItems();
    ReleaseList(m_AITraits);
    SetMilitaryStrategy(nullptr);
}

// Takes two traits from the type's own list, and turns to the full loaded list only when that has
// fewer than two. With possible {A} and all {A, B, C}, A is certain and the second is B or C. With
// exactly two possible traits both are taken in order, without a random draw.
void CChampion::ChooseAITraits()
{
    // The type's own list (resolved when it was loaded) comes first.
    std::vector<CDataDefObject*> possible;
    if (const CUnitType* type = GetUnitType()) {
        type->CopyPossibleAITraits(possible);
    }
    std::vector<CDataDefObject*> all;
    if (possible.size() < 2) {
        CollectListed(AI_TRAIT_TAG, all);
    }

    CDataDefObject* first = nullptr;
    CDataDefObject* second = nullptr;
    if (possible.empty()) {
        first = all.empty() ? nullptr : PickAt(all);
        second = all.empty() ? nullptr : PickOther(all, first);
    } else if (possible.size() == 1) {
        first = possible[0];
        second = all.empty() ? nullptr : PickOther(all, first);
    } else if (possible.size() == 2) {
        first = possible[0];
        second = possible[1];
    } else {
        first = PickAt(possible);
        second = PickOther(possible, first);
    }
    for (CDataDefObject* trait : {first, second}) {
        if (trait != nullptr) {
            // The champion's own reference has to be taken before the two working lists are
            // released below, as first and second are only borrowed from them.
            trait->AddRef();
            m_AITraits.push_back(trait);
        }
    }
    if (m_AITraits.size() < 2) {
        EchoDebugMessage("WARNING: CChampion: sovereign '%s' got %u trait(s), too few distinct traits defined",
                         GetName().c_str(), unsigned(m_AITraits.size()));
    }
    ReleaseList(possible);
    ReleaseList(all);
}

// The strategy named by the type wins; a missing type, an empty name or an unknown one leads to a
// random draw from the loaded strategies. With none loaded the champion has no strategy.
void CChampion::ChooseMilitaryStrategy()
{
    const CUnitType* type = GetUnitType();
    CDataDefObject* strategy =
        FindListed(AI_STRATEGY_TAG, type != nullptr ? type->GetAIMilitaryStrategy().c_str() : nullptr);
    if (strategy == nullptr) {
        std::vector<CDataDefObject*> all;
        CollectListed(AI_STRATEGY_TAG, all);
        if (!all.empty()) {
            strategy = PickAt(all);
            // Matches the reference FindListed returns, so the release at the end fits both paths,
            // and keeps the pick valid once the list is released.
            strategy->AddRef();
        }
        ReleaseList(all);
    }
    SetMilitaryStrategy(strategy);
    if (strategy != nullptr) {
        strategy->Release();
    }
}

int CChampion::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CUnit::Load(archive) == 0) {
        return 0;
    }
    return ReadChampionFields(*archive, true, false);
}

int CChampion::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CUnit::Save(archive) == 0) {
        return 0;
    }
    // This word is the one difference from the champion part of the state record, and it must come
    // first because ReadChampionFields reads it before the shared fields.
    archive->WriteInt32(m_NotSovereign);
    WriteChampionFields(*archive);
    return archive->HasError() ? 0 : 1;
}

int CChampion::WriteState(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CUnit::WriteState(archive) == 0) {
        return 0;
    }
    WriteChampionFields(*archive);
    return archive->HasError() ? 0 : 1;
}

int CChampion::ReadState(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CUnit::ReadState(archive) == 0) {
        return 0;
    }
    return ReadChampionFields(*archive, false, true);
}

// The order and widths here must match ReadChampionFields. Only the newest layout is written; a
// change to it needs a new version constant and a branch in the reader.
void CChampion::WriteChampionFields(CSaveArchive& archive) const
{
    archive.WriteInt32(m_CreationValue);
    archive.WriteInt32(m_EquippedWeight);
    archive.WriteFloat(m_PersonalModelScale);
    archive.WriteInt32(m_PermanentDeath);
    WriteItemList(archive, m_EquippedItems);
    WriteItemList(archive, m_Accessories);
    archive.WriteInt32(m_MilitaryStrategy != nullptr ? 1 : 0);
    if (m_MilitaryStrategy != nullptr) {
        archive.WriteString(m_MilitaryStrategy->GetInternalName());
    }
}

// The layout depends on version and record kind. A full record of version 100 has no permanent
// death word (0 is assumed), then marked names, learned ids and the strategy; version 40 ends
// after the marked names. A state record of version 195 has marked names and no strategy, one of
// 196 the strategy and no names.
int CChampion::ReadChampionFields(CSaveArchive& archive, bool withSovereignFlag, bool stateRecord)
{
    const int32_t version = archive.GetVersion();
    // A state record has no such word, so the current value is carried through and stored back
    // unchanged.
    const int32_t notSovereign = withSovereignFlag ? archive.ReadInt32() : m_NotSovereign;
    const int32_t creationValue = archive.ReadInt32();
    const int32_t equippedWeight = archive.ReadInt32();
    const float modelScale = archive.ReadFloat();
    const int32_t permanentDeath = version >= VERSION_PERMANENT_DEATH ? archive.ReadInt32() : 0;
    std::vector<CGameItem*> equippedItems;
    std::vector<CGameItem*> accessories;
    // The tests run left to right, so the equipped items are read before the accessories, as
    // written. ReadItemList clears up its own list on failure; only the equipped items read before
    // a failing accessory list remain to be undone.
    if (archive.HasError() || ReadItemList(archive, "equipped item", equippedItems) == 0 ||
        ReadItemList(archive, "accessory", accessories) == 0) {
        ForgetPersonalItems(equippedItems);
        EchoDebugMessage("ERROR: CChampion: record of champion '%s' unreadable, champion not loaded",
                         GetName().c_str());
        return 0;
    }

    SOldSpellSets oldSpells;
    bool hasStrategy = false;
    std::string strategyName;
    if (stateRecord) {
        if (version >= VERSION_SPELL_SETS_MOVED) {
            hasStrategy = archive.ReadInt32() != 0;
        } else {
            ReadMarkedNames(archive, oldSpells.markedHashes);
        }
    } else {
        if (version < VERSION_SPELL_SETS_MOVED) {
            ReadMarkedNames(archive, oldSpells.markedHashes);
        }
        if (version >= VERSION_LEARNED_SPELLS && version < VERSION_SPELL_SETS_MOVED) {
            const uint32_t count = archive.ReadCount(4);
            for (uint32_t index = 0; index < count && !archive.HasError(); ++index) {
                oldSpells.learnedIds.push_back(archive.ReadInt32());
            }
        }
        if (version >= VERSION_STRATEGY) {
            hasStrategy = archive.ReadInt32() != 0;
        }
    }
    if (hasStrategy) {
        archive.ReadString(strategyName);
    }
    // Checks every read since the item lists at once. Both lists have been loaded by now, so both
    // must be given up.
    if (archive.HasError()) {
        ForgetPersonalItems(equippedItems);
        ForgetPersonalItems(accessories);
        EchoDebugMessage("ERROR: CChampion: record of champion '%s' unreadable, champion not loaded",
                         GetName().c_str());
        return 0;
    }

    // Only a record read whole reaches the champion. The items it wore
    // before are gone from the game with it.
    ForgetPersonalItems(m_EquippedItems);
    ForgetPersonalItems(m_Accessories);
    m_EquippedItems = std::move(equippedItems);
    m_Accessories = std::move(accessories);
    m_NotSovereign = notSovereign != 0 ? 1 : 0;
    m_CreationValue = creationValue;
    m_EquippedWeight = equippedWeight;
    m_PersonalModelScale = modelScale;
    m_PermanentDeath = permanentDeath != 0 ? 1 : 0;
    for (uint32_t hash : oldSpells.markedHashes) {
        // The sets are added to through the unit, not replaced. The cast hands the hash over as a
        // signed id.
        AddMarkedSpell(int32_t(hash));
    }
    for (int32_t id : oldSpells.learnedIds) {
        AddLearnedSpell(id);
    }
    // Without a strategy in the record the current one stays; a name that is no longer defined
    // clears it, with a warning.
    if (hasStrategy) {
        CDataDefObject* strategy = FindListed(AI_STRATEGY_TAG, strategyName.c_str());
        if (strategy == nullptr) {
            EchoDebugMessage("WARNING: CChampion: champion '%s' names unknown military strategy '%s', none kept",
                             GetName().c_str(), strategyName.c_str());
        }
        SetMilitaryStrategy(strategy);
        if (strategy != nullptr) {
            strategy->Release();
        }
    }
    return 1;
}

void CChampion::WriteItemList(CSaveArchive& archive, const std::vector<CGameItem*>& items)
{
    // Null entries count too, so the count matches the presence words. {A, null} is written as 2,
    // 1, A's record, 0, and reads back as just {A}.
    archive.WriteInt32(int32_t(items.size()));
    for (CGameItem* item : items) {
        archive.WriteInt32(item != nullptr ? 1 : 0);
        if (item != nullptr) {
            SavePersonalItem(archive, item);
        }
    }
}

int CChampion::ReadItemList(CSaveArchive& archive, const char* what, std::vector<CGameItem*>& items)
{
    // The smallest entry is an absent one: its presence word.
    const uint32_t count = archive.ReadCount(4);
    for (uint32_t index = 0; index < count && !archive.HasError(); ++index) {
        if (archive.ReadInt32() == 0 || archive.HasError()) {
            continue;
        }
        // A null item with the archive still in step is skipped without failing the list, so fewer
        // items than the count may come back.
        if (CGameItem* item = LoadPersonalItem(archive)) {
            items.push_back(item);
        }
    }
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: CChampion: champion '%s' holds an unreadable %s record", GetName().c_str(), what);
        ForgetPersonalItems(items);
        return 0;
    }
    return 1;
}

void CChampion::ReleaseItems()
{
    // Worn items leave the world's list with the champion, as carried ones do.
    ForgetPersonalItems(m_EquippedItems);
    ForgetPersonalItems(m_Accessories);
}

void CChampion::DropObjectLinks()
{
    ReleaseItems();
    CUnit::DropObjectLinks();
}

bool CChampion::HasAITrait(const char* name) const
{
    if (name == nullptr) {
        return false;
    }
    // Matching goes by hash, so letter case counts only as far as HashName distinguishes it,
    // unlike the exact comparison in FindListed.
    const uint32_t hash = HashName(name);
    for (const CDataDefObject* trait : m_AITraits) {
        if (HashName(trait->GetInternalName()) == hash) {
            return true;
        }
    }
    return false;
}

const char* CChampion::GetFirstAITraitName() const
{
    // The name belongs to the trait and no reference is taken; use GetFirstAITrait to keep the
    // trait itself. With a single trait, first and last are the same.
    return m_AITraits.empty() ? nullptr : m_AITraits.front()->GetInternalName();
}

const char* CChampion::GetLastAITraitName() const
{
    return m_AITraits.empty() ? nullptr : m_AITraits.back()->GetInternalName();
}

CDataDefObject* CChampion::GetFirstAITrait() const
{
    if (m_AITraits.empty()) {
        return nullptr;
    }
    m_AITraits.front()->AddRef();
    return m_AITraits.front();
}

CDataDefObject* CChampion::GetLastAITrait() const
{
    if (m_AITraits.empty()) {
        return nullptr;
    }
    m_AITraits.back()->AddRef();
    return m_AITraits.back();
}

CDataDefObject* CChampion::GetMilitaryStrategy() const
{
    if (m_MilitaryStrategy != nullptr) {
        m_MilitaryStrategy->AddRef();
    }
    return m_MilitaryStrategy;
}

void CChampion::SetMilitaryStrategy(CDataDefObject* strategy)
{
    if (strategy != nullptr) {
        // The new reference comes before the old one is released. If the same strategy is set
        // again while this champion holds its only reference, the count goes 1, 2, 1 instead of
        // reaching 0 and destroying the object still in use.
        strategy->AddRef();
    }
    CDataDefObject* previous = m_MilitaryStrategy;
    m_MilitaryStrategy = strategy;
    if (previous != nullptr) {
        previous->Release();
    }
}
