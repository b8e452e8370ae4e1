// The unit's record in the saved game and the shorter state record that a
// campaign carries from one chapter to the next.
#include "game/Objects/GameItem.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/AI/AIUnitBehavior.h"
#include "game/City/City.h"
#include "game/Objects/Dungeon.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Player/Player.h"
#include "game/Spells/GameModifierInstanceRecords.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <cstdint>
#include <memory>
#include <strings.h>

namespace
{
// Archive versions from which the later fields exist.
constexpr int32_t VERSION_SPARE_TEXT_1 = 6;
// LoadUnitFields reads a field only when the archive's version reaches its constant; below that
// the field keeps its SSavedUnit default. A record of version 100 holds the essence flag (95) but
// not the third spare value (127). A new field needs a higher constant of its own, or older
// records are read out of step.
constexpr int32_t VERSION_OWNER_TALLY = 14;
constexpr int32_t VERSION_GUARDED_OBJECT = 61;
constexpr int32_t VERSION_SPARE_TEXT_2 = 66;
constexpr int32_t VERSION_HAS_ESSENCE = 95;
constexpr int32_t VERSION_SPARE_VALUE_3 = 127;
constexpr int32_t VERSION_PREVENT_SPELLCASTING = 168;
constexpr int32_t VERSION_TEMPORARY_INSTANCES = 169;
constexpr int32_t VERSION_SPELL_SETS = 196;
constexpr int32_t VERSION_TACTICAL_SLOTS = 214;
constexpr int32_t VERSION_PERK_OFFER = 233;
// The battle identifier a trigger gave the unit follows the perk offer.
constexpr int32_t VERSION_BATTLE_IDENTIFIER = 236;
// The hunter flag an encounter gave the unit: a continued campaign game
// hunts with the same monsters.
constexpr int32_t VERSION_HUNTER = 240;
// The battle map an encounter gave the unit: a guardian attacked after a
// load is fought on the map its encounter asks for.
constexpr int32_t VERSION_TACTICAL_MAP_NAME = 248;

// Smallest archive bytes of one element of each list.
constexpr size_t STAT_BYTES = 8;          // name length, float
constexpr size_t UNIT_INT_BYTES = 4;
constexpr size_t NAME_BYTES = 4;          // an empty name
constexpr size_t COOLDOWN_BYTES = 8;      // name length, turns
constexpr size_t SLOT_ENTRY_BYTES = 12;   // key, value, text length

// Animation statuses that never survive a load: death, attack and move.
bool IsTransientAnimation(int32_t status)
{
    // Only loading asks this. SaveUnitFields writes the status as it stands, so a unit saved at
    // status 4 comes back at 0, while one saved at 2 keeps 2.
    switch (status) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
    case 11:
        return true;
    default:
        return false;
    }
}

// The fields of the unit record after the base record, read whole before
// any reaches the unit.
struct SSavedUnit
{
    // A default reaches the unit only where the record holds no such field, as with
    // guardedObjectId below version 61. Fields present at every version overwrite theirs before
    // anything is copied.
    int32_t armyId = -1;
    int32_t moveOrderState = 0;
    int32_t followedUnitId = -1;
    int32_t level = 1;
    uint32_t powerRating = 0;
    int32_t animationStatus = 0;
    int32_t workOrder = 2;
    int32_t unpaidTurns = 0;
    uint32_t troopCount = 1;
    int32_t summonSourceId = -1;
    int32_t guardedObjectId = -1;
    int32_t experience = 0;
    int32_t nextLevelExperience = 10;
    int32_t spareValue1 = 0;
    int32_t spareValue2 = 0;
    int32_t workLeft = 0;
    int32_t hitPoints = 0;
    int32_t healLimit = -1;
    float modelScale = 1.0f;
    float spareFloat = 0.0f;
    // Read in one loop and handed out by index, so the six writes in SaveUnitFields, this order
    // and the indices used in LoadUnitFields have to agree.
    std::string texts[6];   // model, texture 2, eyes, text 4, animation pack, custom name
    std::string spareText1;
    std::string spareText2;
    bool hasWages = false;
    bool deathWard = false;
    bool manaShield = false;
    int32_t isCityGuardian = 0;
    bool countedInOwnerTally = false;
    bool hasEssence = false;
    // Tells a record that says the unit has no essence from one too old to say. In the second case
    // the essence stat decides.
    bool hasEssenceRead = false;
    int32_t spareValue3 = 0;
    bool preventSpellcasting = false;
    std::map<std::string, float> stats;
    std::vector<int32_t> orderFlags;
    std::vector<std::string> equipment;
    bool hasCity = false;
    int32_t cityId = -1;
    std::string dungeonName;
    std::list<std::pair<std::string, int32_t>> spellCooldowns;
    std::map<std::string, float> upkeep;
    std::vector<std::string> abilityOptions;
    int32_t channeling = 0;
    std::unique_ptr<CEventData_UnitCastSpell> pendingCast;
    std::set<int32_t> learnedSpells;
    std::set<int32_t> markedSpells;
    std::map<int32_t, std::pair<int32_t, std::string>> tacticalSlots;
    int32_t pendingLevelUps = 0;
    std::vector<std::string> offeredPerks;
    // Releases the behaviour on an early return. Once the record is whole, Detach passes it to the
    // unit instead.
    SmartPtr<CAIUnitBehavior> behavior;
    std::string battleIdentifier;
    std::string tacticalMapName;
    int32_t hunter = 0;   // older games: no hunters
    // Held until they reach the unit; whatever is left is released (items
    // also leave the world's list).
    std::vector<CGameItem*> personalItems;
    GameModifierList gameModifiers;
    GameModifierInstanceList modifierInstances;
    GameModifierInstanceList temporaryInstances;

    // The deleted copy constructor below stops the compiler from supplying a default constructor,
    // so it is asked for here.
    SSavedUnit() = default;
    // A copy would hold the same raw pointers, and both destructors would then release them.
    SSavedUnit(const SSavedUnit&) = delete;
    SSavedUnit& operator=(const SSavedUnit&) = delete;
    // Runs on each way out of LoadUnitFields. After a failed read it frees what was read so far.
    // After a complete one the swaps have left the unit's former modifier lists here, and those
    // are freed instead.
    ~SSavedUnit()
    {
        CUnit::ForgetPersonalItems(personalItems);
        ReleaseModifiers(gameModifiers);
        ReleaseModifierInstances(modifierInstances);
        ReleaseModifierInstances(temporaryInstances);
    }
};

// Writes the count, then one name per entry. A null entry still takes up a name, because skipping
// it would leave fewer names than the count promises and shift the rest of the record.
void WriteNames(CSaveArchive& archive, const std::vector<CDataDefObject*>& objects)
{
    archive.WriteInt32(int32_t(objects.size()));
    for (const CDataDefObject* object : objects) {
        archive.WriteCString(object != nullptr ? object->GetInternalName() : "");
    }
}

void WriteIntSet(CSaveArchive& archive, const std::set<int32_t>& values)
{
    archive.WriteInt32(int32_t(values.size()));
    for (int32_t value : values) {
        archive.WriteInt32(value);
    }
}

// A repeated value collapses into one, so the set can end up smaller than the stored count. On an
// archive error the result is 0 and the set may be partly filled; the caller gives up the whole
// record then.
int ReadIntSet(CSaveArchive& archive, std::set<int32_t>& values)
{
    values.clear();
    const uint32_t count = archive.ReadCount(UNIT_INT_BYTES);
    for (uint32_t index = 0; index < count; ++index) {
        const int32_t value = archive.ReadInt32();
        // 0 is never a spell id.
        if (value != 0) {
            values.insert(value);
        }
    }
    return archive.HasError() ? 0 : 1;
}

// Looks each name up; names that no longer resolve are dropped.
template <typename Finder>
std::vector<CDataDefObject*> ResolveNames(const std::vector<std::string>& names, Finder find)
{
    // Order is kept: three names of which the second is unknown give two objects, first and third.
    // The vector carries the references the finder returned, and the unit releases them when it
    // next replaces the list.
    std::vector<CDataDefObject*> objects;
    for (const std::string& name : names) {
        CDataDefObject* object = find(name.c_str());
        if (object != nullptr) {
            objects.push_back(object);
        }
    }
    return objects;
}

// Not a counting look-up: a unit's equipment read back never hands out one
// more of a limited item.
CDataDefObject* FindEquipmentItemType(const char* name)
{
    return FindGameItemType(name, 0);
}

CDataDefObject* FindAbilityOption(const char* name)
{
    return FindAbilityBonusOption(name);
}
} // namespace

// The base record comes first and Load reads it first, so the two calls must keep this order. A
// result of 0 can leave a partly written record in the archive, as nothing is rolled back.
int CUnit::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CMobileGameObject::Save(archive) == 0) {
        return 0;
    }
    SaveUnitFields(*archive);
    return archive->HasError() ? 0 : 1;
}

// The record has no field tags: position alone says what a value is. LoadUnitFields must read the
// same types in the same order under the same conditions, and one value added on one side only
// shifts everything after it.
void CUnit::SaveUnitFields(CSaveArchive& archive) const
{
    archive.WriteInt32(m_ArmyId);
    archive.WriteInt32(m_MoveOrderState);
    archive.WriteInt32(m_FollowedUnitId);
    archive.WriteInt32(m_Level);
    // Stored unsigned and cast back on load, so a negative rating survives: -1 is written as
    // 4294967295 and returns as -1. The troop count goes the same way.
    archive.WriteUInt32(uint32_t(m_PowerRating));
    archive.WriteInt32(m_AnimationStatus);
    archive.WriteInt32(m_WorkOrder);
    archive.WriteInt32(m_UnpaidTurns);
    archive.WriteUInt32(uint32_t(m_TroopCount));
    archive.WriteInt32(m_SummonSourceId);
    archive.WriteInt32(m_GuardedObjectId);
    archive.WriteInt32(m_Experience);
    archive.WriteInt32(m_NextLevelExperience);
    archive.WriteInt32(m_SpareValue1);
    archive.WriteInt32(m_SpareValue2);
    archive.WriteInt32(m_WorkLeft);
    archive.WriteInt32(GetHitPoints());
    archive.WriteInt32(m_HealLimit);
    archive.WriteFloat(m_ModelScale);
    archive.WriteFloat(m_SpareFloat);
    archive.WriteString(m_ModelName);
    archive.WriteString(m_TypeText2);
    archive.WriteString(m_EyeTextureName);
    archive.WriteString(m_TypeText4);
    archive.WriteString(m_AnimationPackName);
    archive.WriteString(m_CustomName);
    archive.WriteString(m_SpareText1);
    archive.WriteString(m_SpareText2);
    // These members are integers but are stored as booleans, so any nonzero value comes back as 1.
    // m_IsCityGuardian, among them, is written as a full integer and keeps its value.
    archive.WriteBool(m_HasWages != 0);
    archive.WriteBool(m_DeathWard != 0);
    archive.WriteBool(m_ManaShield != 0);
    archive.WriteInt32(m_IsCityGuardian);
    archive.WriteBool(m_CountedInOwnerTally != 0);
    archive.WriteBool(m_HasEssence != 0);
    archive.WriteInt32(m_SpareValue3);
    archive.WriteBool(m_PreventSpellcasting != 0);
    WriteStoredStats(archive);
    // The count goes ahead of the flags so that the reader can step over the whole list even if
    // its own ORDER_FLAG_COUNT differs.
    archive.WriteInt32(ORDER_FLAG_COUNT);
    for (int32_t flag : m_OrderFlags) {
        archive.WriteInt32(flag);
    }
    WriteNames(archive, m_Equipment);
    WritePersonalItems(archive);
    // The city is stored by id, since a pointer means nothing in a later run. The id follows only
    // when the flag is true, and the reader takes the same branch.
    archive.WriteBool(m_City != nullptr);
    if (m_City != nullptr) {
        archive.WriteInt32(m_City->GetCityID());
    }
    const CDungeon* dungeon = GetDungeon();
    archive.WriteBool(dungeon != nullptr);
    if (dungeon != nullptr) {
        archive.WriteString(dungeon->GetName());
    }
    SaveModifierList(&archive, m_GameModifiers);
    archive.WriteInt32(int32_t(m_SpellCooldowns.size()));
    for (const auto& cooldown : m_SpellCooldowns) {
        archive.WriteString(cooldown.first);
        archive.WriteInt32(cooldown.second);
    }
    {
        // One hold covers both lists, so that neither changes between the two writes. The braces
        // end it before the upkeep is written.
        CRecursiveLockGuard hold(m_ModifierLock);
        SaveModifierInstanceList(&archive, m_ModifierInstances);
        if (archive.GetVersion() >= VERSION_TEMPORARY_INSTANCES) {
            SaveModifierInstanceList(&archive, m_TemporaryModifierInstances);
        }
    }
    WriteResourceUpkeep(archive);
    {
        // LoadUnitFields and ReadState replace the options under this same lock, releasing the old
        // objects as they do; without it a name could be asked of an object already released.
        CRecursiveLockGuard hold(m_Lock);
        WriteNames(archive, m_AbilityOptions);
    }
    // The behaviour a trigger gave the unit, in the slot every format
    // keeps for it (a 0 when none).
    SaveAIUnitBehaviorSlot(&archive, m_AIUnitBehavior);
    archive.WriteInt32(m_Channeling);
    // The flag tells the reader whether a cast record follows. Without a pending cast, the learned
    // spells come next.
    archive.WriteBool(m_PendingCastSpell != nullptr);
    if (m_PendingCastSpell != nullptr) {
        m_PendingCastSpell->SaveTo(&archive);
    }
    WriteIntSet(archive, m_LearnedSpells);
    WriteIntSet(archive, m_MarkedSpells);
    archive.WriteInt32(int32_t(m_TacticalSlotEntries.size()));
    for (const auto& entry : m_TacticalSlotEntries) {
        archive.WriteInt32(entry.first);
        archive.WriteInt32(entry.second.first);
        archive.WriteString(entry.second.second);
    }
    // The offer waiting for a choice goes with its level-ups: a game
    // loaded again offers the same perks rather than drawing anew.
    if (archive.GetVersion() >= VERSION_PERK_OFFER) {
        archive.WriteInt32(m_PendingLevelUps);
        archive.WriteInt32(int32_t(m_OfferedPerks.size()));
        for (const std::string& perk : m_OfferedPerks) {
            archive.WriteString(perk);
        }
    }
    if (archive.GetVersion() >= VERSION_BATTLE_IDENTIFIER) {
        archive.WriteString(m_BattleIdentifier);
    }
    if (archive.GetVersion() >= VERSION_HUNTER) {
        archive.WriteInt32(m_Hunter.load());
    }
    if (archive.GetVersion() >= VERSION_TACTICAL_MAP_NAME) {
        archive.WriteString(m_TacticalMapName);
    }
}

// When LoadUnitFields fails, the base record has already been taken in, so the object is not as it
// was before the call and the caller has to treat the unit as not loaded. The base record is also
// read by the time the message asks for the name.
int CUnit::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CMobileGameObject::Load(archive) == 0) {
        return 0;
    }
    if (LoadUnitFields(*archive) == 0) {
        EchoDebugMessage("ERROR: CUnit::Load: record of unit '%s' unreadable, unit not loaded",
                         GetName().c_str());
        return 0;
    }
    return 1;
}

// Works in two phases. The first reads everything into a local SSavedUnit and returns 0 at the
// first part that does not read, with none of the unit's fields assigned. The second cannot fail:
// it copies the fields, looks names up, and then ties the unit to its owner, city and dungeon. New
// reads belong in the first phase, ahead of the final error test.
int CUnit::LoadUnitFields(CSaveArchive& archive)
{
    const int32_t version = archive.GetVersion();
    SSavedUnit saved;
    saved.armyId = archive.ReadInt32();
    saved.moveOrderState = archive.ReadInt32();
    saved.followedUnitId = archive.ReadInt32();
    saved.level = archive.ReadInt32();
    saved.powerRating = archive.ReadUInt32();
    saved.animationStatus = archive.ReadInt32();
    saved.workOrder = archive.ReadInt32();
    saved.unpaidTurns = archive.ReadInt32();
    saved.troopCount = archive.ReadUInt32();
    saved.summonSourceId = archive.ReadInt32();
    if (version >= VERSION_GUARDED_OBJECT) {
        saved.guardedObjectId = archive.ReadInt32();
    }
    saved.experience = archive.ReadInt32();
    saved.nextLevelExperience = archive.ReadInt32();
    saved.spareValue1 = archive.ReadInt32();
    saved.spareValue2 = archive.ReadInt32();
    saved.workLeft = archive.ReadInt32();
    saved.hitPoints = archive.ReadInt32();
    saved.healLimit = archive.ReadInt32();
    saved.modelScale = archive.ReadFloat();
    saved.spareFloat = archive.ReadFloat();
    for (std::string& text : saved.texts) {
        archive.ReadString(text);
    }
    if (version >= VERSION_SPARE_TEXT_1) {
        archive.ReadString(saved.spareText1);
    }
    if (version >= VERSION_SPARE_TEXT_2) {
        archive.ReadString(saved.spareText2);
    }
    saved.hasWages = archive.ReadBool();
    saved.deathWard = archive.ReadBool();
    saved.manaShield = archive.ReadBool();
    saved.isCityGuardian = archive.ReadInt32();
    if (version >= VERSION_OWNER_TALLY) {
        saved.countedInOwnerTally = archive.ReadBool();
    }
    if (version >= VERSION_HAS_ESSENCE) {
        saved.hasEssence = archive.ReadBool();
        // Set even if the flag read is false, as that too is an answer and must keep the old
        // essence stat from being consulted.
        saved.hasEssenceRead = true;
    }
    if (version >= VERSION_SPARE_VALUE_3) {
        saved.spareValue3 = archive.ReadInt32();
    }
    if (version >= VERSION_PREVENT_SPELLCASTING) {
        saved.preventSpellcasting = archive.ReadBool();
    }
    if (ReadStoredStats(archive, saved.stats) == 0) {
        return 0;
    }
    // Every writer stores 28 flags; more have no place and are read past.
    const uint32_t flagCount = archive.ReadCount(UNIT_INT_BYTES);
    // Surplus flags have to be read although they are not used, because the equipment list starts
    // right after the last of them.
    for (uint32_t index = 0; index < flagCount; ++index) {
        saved.orderFlags.push_back(archive.ReadInt32());
    }
    if (ReadDefinitionNames(archive, saved.equipment) == 0) {
        return 0;
    }
    if (ReadPersonalItems(archive, saved.personalItems) == 0) {
        return 0;
    }
    saved.hasCity = archive.ReadBool();
    // The id is present only after a true flag; reading it regardless would swallow the first
    // bytes of what follows.
    if (saved.hasCity) {
        saved.cityId = archive.ReadInt32();
    }
    if (archive.ReadBool()) {
        archive.ReadString(saved.dungeonName);
    }
    const std::string ownerText = "unit " + GetName();
    if (LoadModifierList(&archive, saved.gameModifiers, ownerText.c_str()) == 0) {
        return 0;
    }
    // The cooldowns go into a list rather than a map, so their order is kept and a spell stored
    // twice stays twice.
    const uint32_t cooldownCount = archive.ReadCount(COOLDOWN_BYTES);
    for (uint32_t index = 0; index < cooldownCount && !archive.HasError(); ++index) {
        std::string name;
        archive.ReadString(name);
        const int32_t turns = archive.ReadInt32();
        saved.spellCooldowns.emplace_back(name, turns);
    }
    if (LoadModifierInstanceList(&archive, saved.modifierInstances, ownerText.c_str()) == 0) {
        return 0;
    }
    // The version test comes first, so for an older record the second list is not read at all and
    // stays empty.
    if (version >= VERSION_TEMPORARY_INSTANCES &&
        LoadModifierInstanceList(&archive, saved.temporaryInstances, ownerText.c_str()) == 0) {
        return 0;
    }
    if (ReadResourceUpkeep(archive, saved.upkeep) == 0) {
        return 0;
    }
    if (ReadDefinitionNames(archive, saved.abilityOptions) == 0) {
        return 0;
    }
    {
        // A behaviour of an unknown kind hides where the rest of the
        // record starts: the unit is not loaded.
        CAIUnitBehavior* behavior = nullptr;
        if (LoadAIUnitBehaviorSlot(&archive, behavior) == 0) {
            EchoDebugMessage("ERROR: CUnit::Load: unit '%s' has an AI unit behaviour that does not read",
                             GetName().c_str());
            return 0;
        }
        // From here the smart pointer owns the behaviour, and the returns further down need no
        // release of their own.
        saved.behavior.Attach(behavior);
    }
    saved.channeling = archive.ReadInt32();
    if (archive.ReadBool()) {
        saved.pendingCast = std::make_unique<CEventData_UnitCastSpell>(CEventData_UnitCastSpell::CAST_TIME_EVENT_NAME);
        if (saved.pendingCast->LoadFrom(&archive) == 0) {
            EchoDebugMessage("ERROR: CUnit::Load: unit '%s' has a pending spell cast that does not read",
                             GetName().c_str());
            return 0;
        }
    }
    if (version >= VERSION_SPELL_SETS) {
        // The sets lie one after the other, learned before marked, and the second is read only if
        // the first came through.
        if (ReadIntSet(archive, saved.learnedSpells) == 0 || ReadIntSet(archive, saved.markedSpells) == 0) {
            return 0;
        }
    }
    if (version >= VERSION_TACTICAL_SLOTS) {
        const uint32_t count = archive.ReadCount(SLOT_ENTRY_BYTES);
        for (uint32_t index = 0; index < count && !archive.HasError(); ++index) {
            const int32_t key = archive.ReadInt32();
            const int32_t value = archive.ReadInt32();
            std::string text;
            archive.ReadString(text);
            // If a key occurs twice, the later entry replaces the earlier one.
            saved.tacticalSlots[key] = std::make_pair(value, text);
        }
    }
    if (version >= VERSION_PERK_OFFER) {
        saved.pendingLevelUps = archive.ReadInt32();
        // Only the names are taken here. RestorePerkOffer decides later which of them still stand.
        if (ReadDefinitionNames(archive, saved.offeredPerks) == 0) {
            return 0;
        }
    }
    if (version >= VERSION_BATTLE_IDENTIFIER) {
        archive.ReadString(saved.battleIdentifier);
    }
    if (version >= VERSION_HUNTER) {
        saved.hunter = archive.ReadInt32();
    }
    if (version >= VERSION_TACTICAL_MAP_NAME) {
        archive.ReadString(saved.tacticalMapName);
    }
    // The plain integer, float and string reads above are not tested one by one. This test catches
    // a failure in them, and it must stay ahead of the first assignment to the unit.
    if (archive.HasError()) {
        return 0;
    }

    // ---- The whole record was read: it reaches the unit. ----
    m_ArmyId = saved.armyId;
    m_MoveOrderState = saved.moveOrderState;
    m_FollowedUnitId = saved.followedUnitId;
    // Levels start at 1, so a stored 0 or -3 becomes 1. ReadState applies the same floor.
    m_Level = saved.level < 1 ? 1 : saved.level;
    m_PowerRating = int32_t(saved.powerRating);
    // Held until the game's load is done: entering the city below, and
    // more of the load, work the rating out anew.
    const CWorld* loadingWorld = GetWorld();
    // Outside a game's load, or without a world, the member gets -1 and no saved rating is held.
    m_SavedPowerRating =
        loadingWorld != nullptr && loadingWorld->IsLoadingGame != 0 ? int32_t(saved.powerRating) : -1;
    m_AnimationStatus = IsTransientAnimation(saved.animationStatus) ? 0 : saved.animationStatus;
    m_WorkOrder = saved.workOrder;
    m_UnpaidTurns = saved.unpaidTurns;
    m_TroopCount = int32_t(saved.troopCount);
    m_SummonSourceId = saved.summonSourceId;
    m_GuardedObjectId = saved.guardedObjectId;
    m_Experience = saved.experience;
    m_NextLevelExperience = saved.nextLevelExperience;
    m_SpareValue1 = saved.spareValue1;
    m_SpareValue2 = saved.spareValue2;
    m_WorkLeft = saved.workLeft;
    m_HealLimit = saved.healLimit;
    m_ModelScale = saved.modelScale;
    m_SpareFloat = saved.spareFloat;
    m_ModelName = saved.texts[0];
    m_TypeText2 = saved.texts[1];
    m_EyeTextureName = saved.texts[2];
    m_TypeText4 = saved.texts[3];
    m_AnimationPackName = saved.texts[4];
    m_CustomName = saved.texts[5];
    m_SpareText1 = saved.spareText1;
    m_SpareText2 = saved.spareText2;
    m_HasWages = saved.hasWages ? 1 : 0;
    m_DeathWard = saved.deathWard ? 1 : 0;
    m_ManaShield = saved.manaShield ? 1 : 0;
    m_IsCityGuardian = saved.isCityGuardian;
    m_CountedInOwnerTally = saved.countedInOwnerTally ? 1 : 0;
    m_SpareValue3 = saved.spareValue3;
    m_PreventSpellcasting = saved.preventSpellcasting ? 1 : 0;
    // The stats have to be in place before the essence step, which for an older record looks its
    // answer up in m_StatValues.
    m_StatValues = std::move(saved.stats);
    // For an older record a stat of 1.0 gives 1 and a stat of 0.0 gives 0. Where the stat is
    // missing too, m_HasEssence keeps the value it had.
    if (saved.hasEssenceRead) {
        m_HasEssence = saved.hasEssence ? 1 : 0;
    } else {
        // Older games kept essence as a stat.
        auto essence = m_StatValues.find("UnitStat_Essence");
        if (essence != m_StatValues.end()) {
            m_HasEssence = essence->second > 0.0f ? 1 : 0;
        }
    }
    // Fits the stored list to the unit's fixed array. With room for 28 flags, a record of 30 loses
    // its last two, and a record of 20 leaves the last eight at 0.
    for (int32_t index = 0; index < ORDER_FLAG_COUNT; ++index) {
        m_OrderFlags[index] = size_t(index) < saved.orderFlags.size() ? saved.orderFlags[size_t(index)] : 0;
    }
    // The vector holds plain pointers, so overwriting it would leak these references. They are
    // given back first.
    for (CDataDefObject* item : m_Equipment) {
        item->Release();
    }
    m_Equipment = ResolveNames(saved.equipment,
                               FindEquipmentItemType);
    ForgetPersonalItems(m_PersonalItems);
    // The swap takes the loaded items out of the saved record, whose destructor would otherwise
    // drop them at the end of this method.
    m_PersonalItems.swap(saved.personalItems);
    m_SpellCooldowns = std::move(saved.spellCooldowns);
    m_ResourceUpkeep = std::move(saved.upkeep);
    {
        // Releasing the old options and storing the new ones happen under one hold, so a reader
        // that takes m_Lock does not meet a released option in the list.
        CRecursiveLockGuard hold(m_Lock);
        for (CDataDefObject* option : m_AbilityOptions) {
            option->Release();
        }
        m_AbilityOptions = ResolveNames(
            saved.abilityOptions, FindAbilityOption);
    }
    m_Channeling = saved.channeling;
    m_PendingCastSpell = std::move(saved.pendingCast);
    m_LearnedSpells = std::move(saved.learnedSpells);
    m_MarkedSpells = std::move(saved.markedSpells);
    m_TacticalSlotEntries = std::move(saved.tacticalSlots);
    RestorePerkOffer(saved.pendingLevelUps, saved.offeredPerks);
    // Taken as saved: the order the behaviour gives the unit was saved too.
    ReleaseAndNull(m_AIUnitBehavior);
    // Detach gives up the smart pointer's reference without releasing it, so the unit now owns it.
    m_AIUnitBehavior = saved.behavior.Detach();
    m_BattleIdentifier = std::move(saved.battleIdentifier);
    SetHunter(saved.hunter);
    m_TacticalMapName = std::move(saved.tacticalMapName);
    // The unit's old lists go with the saved record.
    m_GameModifiers.swap(saved.gameModifiers);
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        m_ModifierInstances.swap(saved.modifierInstances);
        m_TemporaryModifierInstances.swap(saved.temporaryInstances);
        // Done after the swap, so it is the loaded instances that are marked and not the ones just
        // moved out.
        for (COrvaneGameModifierInstance* instance : m_ModifierInstances) {
            if (instance != nullptr) {
                instance->SetOnUnit(1);
            }
        }
    }
    SetHitPoints(saved.hitPoints);
    // The troops stand as saved: setting the hit points works them out
    // again from the type, which the record's own count outranks.
    m_TroopCount = int32_t(saved.troopCount);

    CPlayer* owner = GetOwnerPlayer();
    // Adds the unit back to its owner's count for this type, but only if it was counted when
    // saved. Without a unit type or an owner there is no count to raise.
    if (m_CountedInOwnerTally != 0 && m_UnitType != nullptr && owner != nullptr) {
        owner->AdjustUnitTypeCount(m_UnitType->GetInternalName(), 1);
    }
    // Stays null if the unit had no city, there is no world, or the id finds nothing; the unit
    // then ends up in no city. The reference from a successful look-up is given back after the
    // unit has entered.
    CCity* city = nullptr;
    if (saved.hasCity && GetWorld() != nullptr) {
        city = GetWorld()->GetCityByID(saved.cityId);
    }
    // The unit enters its city again, so the city's garrison holds it as
    // before the save; a city that no longer exists stations the unit
    // nowhere and the saved position stands.
    LinkCity(nullptr);
    if (city != nullptr) {
        // Entering works out whether the local player sees the unit from
        // sight not restored yet (the units' sight sources come back after
        // every record is read): the flag stands as saved, as the computer
        // players' threat sums leave a hidden unit out.
        const bool hidden = IsHidden();
        // Raised only around EnterCity, so that the entry can be told from an ordinary one. It has
        // to drop again before anything else runs on the unit.
        m_ReadingRecord = 1;
        EnterCity(city);
        m_ReadingRecord = 0;
        WriteFlag(FLAG_HIDDEN, hidden);
        city->Release();
    }
    // A game's load reads its dungeons after its units: the world takes
    // the unit back in once they are there.
    m_SavedDungeonName = saved.dungeonName;
    // While a game is loading, the stored name waits for the world. For a unit read at another
    // time nothing later would pick it up, so it rejoins here.
    const CWorld* currentWorld = GetWorld();
    if (currentWorld == nullptr || currentWorld->IsLoadingGame == 0) {
        RejoinSavedDungeon();
    }
    // Comes last because it derives values from the stats, options and modifiers put in place
    // above.
    AfterLoad();
    return 1;
}

// Takes only what can still be chosen. With two pending level-ups and one known and one unknown
// perk, the level-ups stay at 2 and the offer shrinks to the known perk. A negative count is
// treated as 0, which drops the offer.
void CUnit::RestorePerkOffer(int32_t pendingLevelUps, const std::vector<std::string>& offeredPerks)
{
    m_PendingLevelUps = pendingLevelUps > 0 ? pendingLevelUps : 0;
    m_OfferedPerks.clear();
    // An offer stands only for a level-up still to choose: taken alone it
    // would let a player add any perk it names at no level-up.
    if (m_PendingLevelUps == 0) {
        if (!offeredPerks.empty()) {
            EchoDebugMessage("WARNING: CUnit::Load: unit '%s' has a perk offer but no level-up to choose, offer dropped",
                             GetName().c_str());
        }
        return;
    }
    for (const std::string& name : offeredPerks) {
        // The look-up only tests that the perk exists. The object is let go at the end of each
        // pass, and the name is what the unit keeps.
        SmartPtr<CAbilityBonusOption> perk;
        perk.Attach(FindAbilityBonusOption(name.c_str()));
        if (!perk) {
            EchoDebugMessage("WARNING: CUnit::Load: unit '%s' was offered the unknown perk '%s', dropped",
                             GetName().c_str(), name.c_str());
            continue;
        }
        m_OfferedPerks.push_back(name);
    }
}

// Rebuilds what the records do not carry, after both LoadUnitFields and ReadState. The stats,
// ability options and modifiers must be final by now, or the derived values describe the unit's
// former state.
void CUnit::AfterLoad()
{
    // 2.7 gives 2, -2.7 gives -2 and 3000000000 gives INT32_MAX. The upper limit as a float is
    // really 2147483648, the first value that does not fit. NaN fails both range tests and does
    // not equal itself, so it ends at 0.
    const float counterAttacks = GetUnitStat("UnitStat_MaxCounterAttack");
    // Truncated toward zero; a value no int32 holds is capped, not undefined.
    m_CounterAttacksLeft = counterAttacks >= 2147483647.0f    ? INT32_MAX
                           : counterAttacks <= -2147483648.0f ? INT32_MIN
                           : counterAttacks == counterAttacks ? int32_t(counterAttacks)
                                                              : 0;
    m_PowerRatingDirty = 1;
    // The other flags are not saved: a unit held by a modifier (a defeated
    // champion's immobilisation) walked on after a load. The record's own
    // ban on spellcasting stands as read.
    const int32_t preventSpellcasting = m_PreventSpellcasting;
    // Works out the whole set of flags, the spellcasting ban among them, which is why that one is
    // kept aside before and put back after.
    RefreshAbilityFlags();
    m_PreventSpellcasting = preventSpellcasting;
    RecalculateResourceProduction();
}

// Reads a count and then pairs of name and float. A name stored twice keeps its later value. On an
// error the map may hold the pairs read so far, so callers pass a local map and move it into the
// unit only after the whole record is good.
int CUnit::ReadStoredStats(CSaveArchive& archive, std::map<std::string, float>& stats)
{
    stats.clear();
    const uint32_t count = archive.ReadCount(STAT_BYTES);
    for (uint32_t index = 0; index < count && !archive.HasError(); ++index) {
        std::string name;
        archive.ReadString(name);
        const float value = archive.ReadFloat();
        stats[name] = value;
    }
    return archive.HasError() ? 0 : 1;
}

void CUnit::WriteStoredStats(CSaveArchive& archive) const
{
    archive.WriteInt32(int32_t(m_StatValues.size()));
    for (const auto& stat : m_StatValues) {
        archive.WriteString(stat.first);
        archive.WriteFloat(stat.second);
    }
}

// Leaves the names as text and looks nothing up. If a later part of the record fails, there are
// then no object references to give back.
int CUnit::ReadDefinitionNames(CSaveArchive& archive, std::vector<std::string>& names)
{
    names.clear();
    const uint32_t count = archive.ReadCount(NAME_BYTES);
    for (uint32_t index = 0; index < count && !archive.HasError(); ++index) {
        std::string name;
        archive.ReadString(name);
        names.push_back(name);
    }
    return archive.HasError() ? 0 : 1;
}

// Unlike the equipment, which is stored by name alone, each of these items has a record of its
// own.
void CUnit::WritePersonalItems(CSaveArchive& archive) const
{
    archive.WriteInt32(int32_t(m_PersonalItems.size()));
    for (CGameItem* item : m_PersonalItems) {
        SavePersonalItem(archive, item);
    }
}

int CUnit::ReadPersonalItems(CSaveArchive& archive, std::vector<CGameItem*>& items)
{
    // The smallest record: an empty name's length, the id and the item's.
    const uint32_t count = archive.ReadCount(3 * UNIT_INT_BYTES);
    for (uint32_t index = 0; index < count && !archive.HasError(); ++index) {
        // An item that comes back null while the archive is still good is left out and reading
        // goes on, so a count of three can yield two items.
        if (CGameItem* item = LoadPersonalItem(archive)) {
            items.push_back(item);
        }
    }
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: CUnit::Load: unit '%s' holds an unreadable personal item record",
                         GetName().c_str());
        // The caller runs ForgetPersonalItems on the same list again, in SSavedUnit's destructor
        // or in ReadState's error branch. That works only because the list is left empty here.
        ForgetPersonalItems(items);
        return 0;
    }
    return 1;
}

// Uses the layout of WriteStoredStats, a count and then name and float pairs, because the reader
// passes the work to ReadStoredStats. A change to either layout has to be made in both.
void CUnit::WriteResourceUpkeep(CSaveArchive& archive) const
{
    archive.WriteInt32(int32_t(m_ResourceUpkeep.size()));
    for (const auto& entry : m_ResourceUpkeep) {
        archive.WriteString(entry.first);
        archive.WriteFloat(entry.second);
    }
}

int CUnit::ReadResourceUpkeep(CSaveArchive& archive, std::map<std::string, float>& upkeep)
{
    return ReadStoredStats(archive, upkeep);
}

// Carries the unit's growth and belongings: level, experience, stats, items, upkeep and ability
// options. Orders, spells, modifiers, city and dungeon are left out. The archive's version is not
// consulted, so ReadState must match this order exactly and a changed layout cannot read earlier
// state records.
int CUnit::WriteState(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_Level);
    archive->WriteUInt32(uint32_t(m_PowerRating));
    archive->WriteUInt32(uint32_t(m_TroopCount));
    archive->WriteInt32(m_Experience);
    archive->WriteInt32(m_NextLevelExperience);
    archive->WriteInt32(m_SpareValue1);
    archive->WriteInt32(m_SpareValue2);
    archive->WriteInt32(GetHitPoints());
    archive->WriteBool(m_HasWages != 0);
    archive->WriteInt32(m_IsCityGuardian);
    WriteStoredStats(*archive);
    WriteNames(*archive, m_Equipment);
    WritePersonalItems(*archive);
    WriteResourceUpkeep(*archive);
    {
        CRecursiveLockGuard hold(m_Lock);
        WriteNames(*archive, m_AbilityOptions);
    }
    return archive->HasError() ? 0 : 1;
}

// Reads into locals and assigns only when everything has come through, so a failure leaves the
// unit as it was. On success, fields the state does not carry, such as the city and the modifiers,
// keep their present values.
int CUnit::ReadState(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t level = archive->ReadInt32();
    const uint32_t powerRating = archive->ReadUInt32();
    const uint32_t troopCount = archive->ReadUInt32();
    const int32_t experience = archive->ReadInt32();
    const int32_t nextLevelExperience = archive->ReadInt32();
    const int32_t spareValue1 = archive->ReadInt32();
    const int32_t spareValue2 = archive->ReadInt32();
    const int32_t hitPoints = archive->ReadInt32();
    const bool hasWages = archive->ReadBool();
    const int32_t isCityGuardian = archive->ReadInt32();
    std::map<std::string, float> stats;
    std::vector<std::string> equipment;
    std::map<std::string, float> upkeep;
    std::vector<std::string> abilityOptions;
    std::vector<CGameItem*> personalItems;
    // The operands run from left to right and stop at the first failure, so their order is the
    // order of the lists in the record. The closing HasError also covers the plain reads above,
    // which are not tested by themselves.
    if (ReadStoredStats(*archive, stats) == 0 || ReadDefinitionNames(*archive, equipment) == 0 ||
        ReadPersonalItems(*archive, personalItems) == 0 || ReadResourceUpkeep(*archive, upkeep) == 0 ||
        ReadDefinitionNames(*archive, abilityOptions) == 0 || archive->HasError()) {
        // The local list holds plain pointers and has no destructor to drop the items. They may
        // have been read in full before the upkeep or the ability options failed.
        ForgetPersonalItems(personalItems);
        EchoDebugMessage("ERROR: CUnit::ReadState: state of unit '%s' unreadable, unit unchanged",
                         GetName().c_str());
        return 0;
    }
    m_Level = level < 1 ? 1 : level;
    m_PowerRating = int32_t(powerRating);
    m_TroopCount = int32_t(troopCount);
    m_Experience = experience;
    m_NextLevelExperience = nextLevelExperience;
    m_SpareValue1 = spareValue1;
    m_SpareValue2 = spareValue2;
    m_HasWages = hasWages ? 1 : 0;
    m_IsCityGuardian = isCityGuardian;
    m_StatValues = std::move(stats);
    // As in LoadUnitFields, the old references are given back before the vector is overwritten.
    for (CDataDefObject* item : m_Equipment) {
        item->Release();
    }
    m_Equipment = ResolveNames(equipment,
                               FindEquipmentItemType);
    // The items held before are gone from the game with the old state.
    ForgetPersonalItems(m_PersonalItems);
    // Must follow the line above: moved in first, the new items would be the ones dropped.
    m_PersonalItems = std::move(personalItems);
    m_ResourceUpkeep = std::move(upkeep);
    {
        CRecursiveLockGuard hold(m_Lock);
        for (CDataDefObject* option : m_AbilityOptions) {
            option->Release();
        }
        m_AbilityOptions = ResolveNames(
            abilityOptions, FindAbilityOption);
    }
    SetHitPoints(hitPoints);
    // SetHitPoints has just worked the troops out again, so the stored count is put back. Swapping
    // the two lines would lose it.
    m_TroopCount = int32_t(troopCount);
    // The new stats and options make the counter-attacks, ability flags and resource production
    // out of date, so they are worked out once more.
    AfterLoad();
    return 1;
}
