/*
 * Describes one encounter: its leader, troops, map, respawn numbers and the unit instances placed
 * in it. SetField, CreateChild and AddChild build it from text, while Load and Save carry the same
 * data through an archive whose layout depends on the version. Reset supplies the defaults that
 * hold for whatever a source leaves out. The encounter owns one reference on each unit instance,
 * and the champion queries at the end work purely by scanning those instances.
 */
#include "game/Defs/EncounterDef.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/UnitInstanceDef.h"
#include "platform/os/AsciiText.h"

#include <iterator>

namespace
{
// The numeric tags, each with the field it sets.
struct SEncounterNumberTag
{
    const char* tag;
    // A pointer to member rather than an address, so one table serves every encounter object.
    int32_t CEncounterDef::*field;
};

// List order decides which champion counts as first, so the order of AddChild calls or archive
// records matters. The result is borrowed from the encounter.
const CUnitInstanceDef* FindEncounterFirstNPCChampion(const std::vector<CUnitInstanceDef*>& instances)
{
    for (const CUnitInstanceDef* instance : instances) {
        if (instance->IsNPCChampion()) {
            return instance;
        }
    }
    return nullptr;
}
} // namespace

CEncounterDef::CEncounterDef()
{
    Reset();
}

CEncounterDef::~CEncounterDef()
{
    ReleaseDefChildren(m_UnitInstances);
}

int CEncounterDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Reset();
    // Reset does not touch the grouping type, so Load has to empty it separately.
    m_UnitGroupingType.clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    for (std::string* text : {&m_UnitGroupingType, &m_EnemyLeader, &m_TacticalMap}) {
        archive->ReadString(*text);
    }
    // For older archives the text stays empty, as Reset left it.
    if (version >= VERSION_BATTLE_IDENTIFIER) {
        archive->ReadString(m_BattleIdentifier);
    }
    // This is the archive's order, in which RespawnChance and RespawnDelay come before
    // WillRespawn. Save repeats it, and changing one without the other would swap values silently,
    // as all are plain int32 words.
    for (int32_t* number : {&m_Liklihood, &m_LiklihoodOfEscape, &m_LiklihoodOfPursuit, &m_WanderingRadius,
                            &m_RespawnChance, &m_RespawnDelay, &m_WillRespawn, &m_SpawnOnClear,
                            &m_ForceTacticalBattle, &m_ForceLeaderOnly}) {
        *number = archive->ReadInt32();
    }
    // Older records end their numbers one word earlier; m_Hunter then keeps the 0 from Reset.
    if (version >= VERSION_HUNTER) {
        m_Hunter = archive->ReadInt32();
    }
    AppendDefStrings(archive, m_EnemyTroops);
    int32_t instanceCount = 0;
    // Peek leaves the read position alone, because AppendDefChildren reads the same count again.
    // An oversized count is thus refused before any instance is created. The test for a positive
    // value comes first, since a negative count would turn into a huge one in the unsigned cast.
    if (!archive->HasError() && archive->Peek(&instanceCount, sizeof(instanceCount)) != 0 && instanceCount > 0 &&
        uint32_t(instanceCount) > MAX_STORED_UNIT_INSTANCES) {
        archive->SetError("Encounter: more unit instances than an encounter can hold");
    }
    // An error set by the count check ends up here too, and the short-circuit then keeps the
    // children from being read.
    if (archive->HasError() || !AppendDefChildren(archive, CUnitInstanceDef::TYPE_ID, m_UnitInstances,
                                                  &NewOwnedDefChild<CUnitInstanceDef>)) {
        // Nothing of a record that did not read is kept.
        Reset();
        m_UnitGroupingType.clear();
        return 0;
    }
    // An encounter without instances is only logged; the load still succeeds.
    if (m_UnitInstances.empty()) {
        EchoDebugMessage("Encounter def with enemy leader %s does not have unit instances", m_EnemyLeader.c_str());
    }
    return 1;
}

int CEncounterDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // Battle identifier and hunter word are written regardless of version, so the output has the
    // newest layout Load knows.
    for (const std::string* text : {&m_UnitGroupingType, &m_EnemyLeader, &m_TacticalMap, &m_BattleIdentifier}) {
        archive->WriteString(*text);
    }
    for (int32_t number : {m_Liklihood, m_LiklihoodOfEscape, m_LiklihoodOfPursuit, m_WanderingRadius,
                           m_RespawnChance, m_RespawnDelay, m_WillRespawn, m_SpawnOnClear, m_ForceTacticalBattle,
                           m_ForceLeaderOnly, m_Hunter}) {
        archive->WriteInt32(number);
    }
    archive->WriteStringVector(m_EnemyTroops);
    if (WriteDefChildren(archive, m_UnitInstances) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CEncounterDef::FindChild(const char* tag, const char* name)
{
    if (name == nullptr || name[0] == '\0' || tag == nullptr || !platform::EqualsNoCase(tag, CUnitInstanceDef::TAG)) {
        return nullptr;
    }
    // Names are matched by hash alone, and the first instance in list order with that hash is
    // returned.
    const int32_t hash = HashDefName(name);
    for (CUnitInstanceDef* instance : m_UnitInstances) {
        if (instance->GetNameHash() == hash) {
            // This reference is the caller's to release; the list keeps its own.
            instance->AddRef();
            return instance;
        }
    }
    return nullptr;
}

int CEncounterDef::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CUnitInstanceDef::TYPE_ID) {
        return 0;
    }
    // The type ID filters first and the cast then confirms the class, so an object that merely
    // reports the right number is refused.
    auto* instance = dynamic_cast<CUnitInstanceDef*>(child);
    if (instance == nullptr) {
        return 0;
    }
    instance->AddRef();
    // Nothing checks for duplicates: adding the same instance twice lists it twice, with a
    // reference for each entry.
    m_UnitInstances.push_back(instance);
    return 1;
}

CDataDefObject* CEncounterDef::CreateChild(const char* tag, const char*)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CUnitInstanceDef::TAG)) {
        return nullptr;
    }
    return NewOwnedDefChild<CUnitInstanceDef>();
}

int CEncounterDef::SetField(const char* name, const char* value)
{
    // Built once and shared by all encounters. The order of entries has no effect, but the
    // spelling does: "Liklihood" is the tag that input must use, so altering it here would make
    // such fields answer 0.
    static const SEncounterNumberTag numberTags[] = {
        {"Liklihood", &CEncounterDef::m_Liklihood},
        {"LiklihoodOfEscape", &CEncounterDef::m_LiklihoodOfEscape},
        {"LiklihoodOfPursuit", &CEncounterDef::m_LiklihoodOfPursuit},
        {"WanderingRadius", &CEncounterDef::m_WanderingRadius},
        {"WillRespawn", &CEncounterDef::m_WillRespawn},
        {"RespawnChance", &CEncounterDef::m_RespawnChance},
        {"RespawnDelay", &CEncounterDef::m_RespawnDelay},
        {"SpawnOnClear", &CEncounterDef::m_SpawnOnClear},
        {"ForceTacticalBattle", &CEncounterDef::m_ForceTacticalBattle},
        {"ForceLeaderOnly", &CEncounterDef::m_ForceLeaderOnly},
        {"Hunter", &CEncounterDef::m_Hunter},
    };
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "EnemyLeader")) {
        m_EnemyLeader = DefText(value);
    } else if (platform::EqualsNoCase(name, "UnitGroupingType")) {
        m_UnitGroupingType = DefText(value);
    } else if (platform::EqualsNoCase(name, "TacticalMap")) {
        m_TacticalMap = DefText(value);
    } else if (platform::EqualsNoCase(name, "BattleIdentifier")) {
        SetBattleIdentifier(value);
    } else if (platform::EqualsNoCase(name, "EnemyTroop")) {
        // Every "EnemyTroop" adds one entry, so repeated tags build up a list where the other
        // texts are overwritten.
        AddEnemyTroop(value);
    } else {
        for (const SEncounterNumberTag& number : numberTags) {
            if (platform::EqualsNoCase(name, number.tag)) {
                // Writes through the member pointer, so a new numeric tag needs only a table row.
                // It does not reach the archive until Load and Save handle it as well.
                this->*number.field = ParseDefInt(value);
                return 1;
            }
        }
        return 0;
    }
    return 1;
}

void CEncounterDef::Reset()
{
    // An encounter whose source sets no numbers ends up with -1 for the likelihoods and the
    // radius, but with respawning on, a chance of 50 and a delay of 1.
    m_Liklihood = -1;
    m_LiklihoodOfEscape = -1;
    m_LiklihoodOfPursuit = -1;
    m_WanderingRadius = -1;
    m_WillRespawn = 1;
    m_RespawnChance = 50;
    m_RespawnDelay = 1;
    m_SpawnOnClear = 0;
    m_ForceTacticalBattle = 1;
    m_ForceLeaderOnly = 0;
    m_Hunter = 0;
    m_EnemyLeader.clear();
    m_TacticalMap.clear();
    m_BattleIdentifier.clear();
    m_EnemyTroops.clear();
    // Gives back the list's references; an instance that someone else still holds lives on.
    ReleaseDefChildren(m_UnitInstances);
}

void CEncounterDef::SetBattleIdentifier(const char* text)
{
    m_BattleIdentifier = DefText(text);
}

void CEncounterDef::AddEnemyTroop(const char* text)
{
    m_EnemyTroops.push_back(DefText(text));
}

bool CEncounterDef::HasNPCChampion() const
{
    return FindEncounterFirstNPCChampion(m_UnitInstances) != nullptr;
}

bool CEncounterDef::HasNPCChampionFor(int32_t spawnRating, int32_t allegiance) const
{
    for (const CUnitInstanceDef* instance : m_UnitInstances) {
        // All three conditions must hold for the same instance; a rating from one champion and an
        // allegiance from another do not add up to a match.
        if (instance->IsNPCChampion() && instance->GetRandomNPCSpawnRating() == spawnRating &&
            instance->GetAllegianceIndex() == allegiance) {
            return true;
        }
    }
    return false;
}

bool CEncounterDef::GetNPCChampionInfo(int32_t* spawnRating, int32_t* allegiance) const
{
    // Reports the first champion only, while HasNPCChampionFor looks at all of them. With
    // champions of rating 2, allegiance 1 and then rating 5, allegiance 3, this gives 2 and 1, yet
    // HasNPCChampionFor(5, 3) is true.
    const CUnitInstanceDef* champion = FindEncounterFirstNPCChampion(m_UnitInstances);
    if (champion == nullptr) {
        return false;
    }
    // Either pointer may be null when the caller wants just one value. Without a champion neither
    // is written, so the caller's variables keep their old contents.
    if (spawnRating != nullptr) {
        *spawnRating = champion->GetRandomNPCSpawnRating();
    }
    if (allegiance != nullptr) {
        *allegiance = champion->GetAllegianceIndex();
    }
    return true;
}

int32_t CEncounterDef::GetNPCChampionSpawnRating() const
{
    const CUnitInstanceDef* champion = FindEncounterFirstNPCChampion(m_UnitInstances);
    // -1 stands for no champion; GetNPCChampionInfo reports that case separately through its
    // return value.
    return champion != nullptr ? champion->GetRandomNPCSpawnRating() : -1;
}

int32_t CEncounterDef::GetNPCChampionAllegiance() const
{
    const CUnitInstanceDef* champion = FindEncounterFirstNPCChampion(m_UnitInstances);
    return champion != nullptr ? champion->GetAllegianceIndex() : -1;
}
