/*
 * Implements one applied modifier: a private copy of a modifier definition together with its turn
 * count, roll seed, source texts and the ids of the objects it depends on. Calculated values are
 * worked out lazily: Prepare runs the calculators once, the value getters and Save go through it,
 * and RefreshUpgradableValue makes it run again. Units are remembered by id after a load and
 * looked up in the world when first asked for. Load reads the full record before it changes the
 * instance, and it leaves calculators unbound, so RebindValueOwners has to follow when the world
 * can find the units and cities.
 */
#include "game/Spells/OrvaneGameModifierInstance.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/PropertyBucket.h"
#include "game/City/City.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <cmath>
#include <new>

namespace
{
// Archive versions from which the later fields are stored.
constexpr int32_t INSTANCE_VERSION_SOURCE_IMAGE = 45;
// Save and Load test these thresholds at the same points of the record; a field gated on one side
// alone would shift the reads after it.
constexpr int32_t INSTANCE_VERSION_ENDED = 78;
constexpr int32_t INSTANCE_VERSION_CAST_ID = 164;
constexpr int32_t INSTANCE_VERSION_BATTLE_END_APPLIED = 169;
constexpr int32_t INSTANCE_VERSION_VALUE_OWNERS = 173;
constexpr int32_t INSTANCE_VERSION_SOURCE_NAME_HASH = 179;
constexpr int32_t INSTANCE_VERSION_ON_UNIT = 197;

constexpr size_t INSTANCE_OWNER_MIN_BYTES = 8;   // name length, id

// The record's fields read before any reaches the instance.
struct SSavedInstance
{
    // The defaults below also serve older archives: a field the archive's version does not store
    // keeps its default, for example -1 for the cast id and 0 for ended.
    std::string sourceDisplayName;
    std::string sourceName;
    std::string name;
    std::string sourceImage;
    int32_t actingUnitID = -1;
    int32_t actingTacticalUnitID = -1;
    int32_t turnCount = 0;
    int32_t sourceType = 0;
    int32_t createdUnitID = -1;
    int32_t castID = -1;
    int32_t sourceNameHash = -1;
    int32_t rollSeed = 0;
    int32_t targetTileX = -1;
    int32_t targetTileY = -1;
    int32_t createdChampionID = -1;
    int32_t prepared = 0;
    int32_t ended = 0;
    int32_t battleEndApplied = 0;
    int32_t onUnit = 0;
    std::map<std::string, int32_t> unitOwners;
    std::map<std::string, int32_t> cityOwners;
};

// Writes the count, then name and id pairs in the map's name order. ReadInstanceOwners expects the
// same layout.
void WriteInstanceOwners(CSaveArchive* archive, const std::map<std::string, int32_t>& owners)
{
    archive->WriteInt32(int32_t(owners.size()));
    for (const auto& [name, id] : owners) {
        archive->WriteString(name);
        archive->WriteInt32(id);
    }
}

// Reports failure only through the archive's error, which Load checks once after its last read.
void ReadInstanceOwners(CSaveArchive* archive, std::map<std::string, int32_t>& owners)
{
    const uint32_t count = archive->ReadCount(INSTANCE_OWNER_MIN_BYTES);
    if (count > COrvaneGameModifierInstance::MAX_VALUE_OWNERS) {
        archive->SetError("COrvaneGameModifierInstance::Load: more value owners than an instance holds");
        return;
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        const int32_t id = archive->ReadInt32();
        // A repeated name keeps the last id read. An entry stored from a failed read does no harm,
        // because Load then discards the whole record.
        owners[name] = id;
    }
}

// seed % divisor with the remainder's sign rules of C, safe for every int32.
int64_t InstanceRemainder(int32_t seed, int32_t divisor)
{
    // In 32 bits INT32_MIN % -1 would overflow, hence the wider type. The result takes the seed's
    // sign, so -7 and 3 give -1. The divisor must not be 0; GetRolledValue returns earlier for a
    // zero spread.
    return int64_t(seed) % int64_t(divisor);
}
} // namespace

// The caller owns the one reference taken here and must release it. Returns null when the
// allocation fails.
COrvaneGameModifierInstance* CreateGameModifierInstance(const COrvaneGameModifier* source)
{
    COrvaneGameModifierInstance* instance = new (std::nothrow) COrvaneGameModifierInstance(source);
    if (instance != nullptr) {
        instance->AddRef();
    }
    return instance;
}

// The definition is copied so that binding owners and calculating values change this instance's
// modifier and not the shared definition. A null source gives a blank modifier, which is what the
// list loader asks for before calling Load.
COrvaneGameModifierInstance::COrvaneGameModifierInstance(const COrvaneGameModifier* source)
    : m_Serial(NextGameObjectSerial())
{
    m_Modifier = source != nullptr ? new (std::nothrow) COrvaneGameModifier(*source)
                                   : new (std::nothrow) COrvaneGameModifier();
    // If the allocation failed the instance lives on without a modifier, which is why the methods
    // below test for null.
    if (m_Modifier != nullptr) {
        m_Modifier->AddRef();
        m_Name = m_Modifier->GetInternalName();
    }
    // Several instances can come from one modifier, and a loaded enchantment target finds its
    // instance by name, so the internal name alone would not do.
    AppendUniqueSuffix(m_Name);
    // Drawn once and saved, so that GetRolledValue gives the same roll at each call and after a
    // load.
    m_RollSeed = platform::CrtRand();
}

COrvaneGameModifierInstance::~COrvaneGameModifierInstance()
{
    Clear();
}

// Shared by the destructor and Load. The target tile and the acting ids are not reset here; Load
// assigns them itself afterwards.
void COrvaneGameModifierInstance::Clear()
{
    if (m_Modifier != nullptr) {
        // The member is emptied before the release, so nothing reached from the release can find
        // the old modifier through this instance.
        COrvaneGameModifier* modifier = m_Modifier;
        m_Modifier = nullptr;
        modifier->Release();
    }
    m_Prepared = 0;
    m_TurnCount = 0;
    m_Name.clear();
    m_SourceDisplayName.clear();
    m_SourceImage.clear();
    m_SourceName.clear();
    m_SourceNameHash = -1;
    m_SourceType = 0;
    m_UnitOwners.clear();
    m_CityOwners.clear();
    // Gives back the reference held on the acting unit.
    SetActingUnit(nullptr);
    m_CreatedUnitID = -1;
    m_CreatedChampionID = -1;
    m_RollSeed = 0;
    // The modifier's calculators were handed plain pointers to these buckets, so the buckets go
    // only after the modifier's reference has been dropped.
    m_NamedBuckets.clear();
    m_Ended = 0;
    m_Tactical = 0;
    m_TargetName.clear();
    m_BattleEndApplied = 0;
    m_OnUnit = 0;
    m_CastID = -1;
}

int32_t COrvaneGameModifierInstance::SetSourceName(const char* name)
{
    m_SourceName = DefText(name);
    // Hashed from the stored text, so name and hash stay in step; both go into the record.
    m_SourceNameHash = int32_t(HashName(m_SourceName.c_str()));
    return m_SourceNameHash;
}

void COrvaneGameModifierInstance::SetSourceDisplayName(const char* name)
{
    m_SourceDisplayName = DefText(name);
}

void COrvaneGameModifierInstance::SetSourceImage(const char* image)
{
    m_SourceImage = DefText(image);
}

void COrvaneGameModifierInstance::SetActingUnit(CUnit* unit)
{
    // The new reference is taken before the old one is released. In the other order, setting the
    // same unit again could destroy it when this was its last reference.
    if (unit != nullptr) {
        unit->AddRef();
    }
    CUnit* previous = m_ActingUnit;
    m_ActingUnit = unit;
    if (previous != nullptr) {
        previous->Release();
    }
}

// Returns the unit with a reference for the caller to release, besides the one the instance keeps.
// A failed lookup leaves the member null, so the next call tries again.
CUnit* COrvaneGameModifierInstance::GetActingUnit()
{
    if (m_ActingUnit == nullptr && m_ActingUnitID != -1) {
        // The lookup's reference becomes the instance's own.
        const CWorld* world = GetWorld();
        m_ActingUnit = world != nullptr ? world->GetUnitByID(m_ActingUnitID) : nullptr;
    }
    if (m_ActingUnit != nullptr) {
        m_ActingUnit->AddRef();
    }
    return m_ActingUnit;
}

// Makes no lookup, so it answers without a world; a unit already held takes precedence over the
// loaded id.
int32_t COrvaneGameModifierInstance::GetActingUnitID() const
{
    return m_ActingUnit != nullptr ? m_ActingUnit->GetObjectID() : m_ActingUnitID;
}

// Unlike GetActingUnit this adds no reference: the pointer is borrowed, and it is kept after the
// first successful lookup.
CMobileGameObject* COrvaneGameModifierInstance::GetActingTacticalUnit()
{
    if (m_ActingTacticalUnit == nullptr && m_ActingTacticalUnitID != -1) {
        if (CWorld* world = GetWorld()) {
            m_ActingTacticalUnit = world->GetTacticalUnitByID(m_ActingTacticalUnitID);
        }
    }
    return m_ActingTacticalUnit;
}

// The caller gets a reference to release. The modifier is the instance's own, not a copy, so
// changes made through it are seen here too.
COrvaneGameModifier* COrvaneGameModifierInstance::GetModifier()
{
    if (m_Modifier == nullptr) {
        return nullptr;
    }
    Prepare();
    m_Modifier->AddRef();
    return m_Modifier;
}

// A fixed non-zero value wins; otherwise the saved seed picks a whole-number step between the
// minimum and the maximum. Both bounds must be non-zero and of the same sign, or the result is 0.
float COrvaneGameModifierInstance::GetRolledValue()
{
    if (m_Modifier == nullptr) {
        return 0.0f;
    }
    Prepare();
    const float value = m_Modifier->Value;
    const float maxValue = m_Modifier->MaxValue;
    const float minValue = m_Modifier->MinValue;
    if (value != 0.0f) {
        return value;
    }
    if (maxValue == 0.0f || minValue == 0.0f) {
        return 0.0f;
    }
    if (maxValue > 0.0f && minValue > 0.0f) {
        // The fraction of the spread is cut off, and a spread of 0 must not reach the remainder.
        // With minimum 2, maximum 5 and seed 7 the spread is 3, 7 % 3 is 1 and the value is 3. For
        // a seed of 0 or more the maximum itself is not reached.
        const int32_t spread = TruncateToInt32(double(maxValue) - double(minValue));
        if (spread == 0) {
            return minValue;
        }
        return minValue + float(InstanceRemainder(m_RollSeed, spread));
    }
    if (maxValue < 0.0f && minValue < 0.0f) {
        // The mirrored case counts downwards from the minimum: with minimum -2, maximum -5 and
        // seed 7 the spread is 3, the remainder 1 and the value -3.
        const int32_t spread = TruncateToInt32(std::fabs(double(maxValue) - double(minValue)));
        if (spread == 0) {
            return minValue;
        }
        return minValue - float(InstanceRemainder(m_RollSeed, spread));
    }
    // The bounds have opposite signs, which counts as no range.
    return 0.0f;
}

float COrvaneGameModifierInstance::GetFormattedDescriptionValue()
{
    if (m_Modifier == nullptr) {
        return 0.0f;
    }
    Prepare();
    return m_Modifier->ValueForFormattedDescription;
}

float COrvaneGameModifierInstance::GetMaxValue()
{
    if (m_Modifier == nullptr) {
        return 0.0f;
    }
    Prepare();
    return m_Modifier->MaxValue;
}

float COrvaneGameModifierInstance::GetMinValue()
{
    if (m_Modifier == nullptr) {
        return 0.0f;
    }
    Prepare();
    return m_Modifier->MinValue;
}

// Clearing the flag is what makes Prepare run the calculators again. A modifier without an
// upgradable value keeps the numbers it has.
void COrvaneGameModifierInstance::RefreshUpgradableValue()
{
    if (m_Modifier != nullptr && m_Modifier->HasUpgradableValue()) {
        m_Prepared = 0;
        Prepare();
    }
}

// This and the similar queries below pass the question to the modifier; without one the answer is
// false. They skip Prepare, so asking does not trigger a calculation.
bool COrvaneGameModifierInstance::IsTacticalUnitModifier() const
{
    return m_Modifier != nullptr && m_Modifier->IsTacticalUnitModifier();
}

bool COrvaneGameModifierInstance::IsUnitModifier() const
{
    return m_Modifier != nullptr && m_Modifier->IsUnitModifier();
}

bool COrvaneGameModifierInstance::IsUnitStatModifier() const
{
    return m_Modifier != nullptr && m_Modifier->IsUnitStatModifier();
}

bool COrvaneGameModifierInstance::IsUnitStatModifierFor(const char* statName) const
{
    return m_Modifier != nullptr && m_Modifier->IsUnitStatModifierFor(statName);
}

bool COrvaneGameModifierInstance::IsSetUnitStatFor(const char* statName) const
{
    return m_Modifier != nullptr && m_Modifier->IsSetUnitStatFor(statName);
}

bool COrvaneGameModifierInstance::IsUnitSummon() const
{
    return m_Modifier != nullptr && m_Modifier->IsUnitSummon();
}

bool COrvaneGameModifierInstance::IsSummon() const
{
    return m_Modifier != nullptr && m_Modifier->IsSummon();
}

bool COrvaneGameModifierInstance::IsGiveItem() const
{
    return m_Modifier != nullptr && m_Modifier->IsGiveItem();
}

bool COrvaneGameModifierInstance::IsPlayerWideModifier() const
{
    return m_Modifier != nullptr && m_Modifier->IsPlayerWideModifier();
}

bool COrvaneGameModifierInstance::IsMapModifier() const
{
    return m_Modifier != nullptr && m_Modifier->IsMapModifier();
}

bool COrvaneGameModifierInstance::IsCityModifier() const
{
    return m_Modifier != nullptr && m_Modifier->IsCityModifier();
}

bool COrvaneGameModifierInstance::IsResourceModifier() const
{
    return m_Modifier != nullptr && m_Modifier->IsResourceModifier();
}

bool COrvaneGameModifierInstance::IsResourceMultiplier() const
{
    return m_Modifier != nullptr && m_Modifier->IsResourceMultiplier();
}

bool COrvaneGameModifierInstance::IsResourceStorage() const
{
    return m_Modifier != nullptr && m_Modifier->IsResourceStorage();
}

bool COrvaneGameModifierInstance::HasUpgradableValue() const
{
    return m_Modifier != nullptr && m_Modifier->HasUpgradableValue();
}

const char* COrvaneGameModifierInstance::GetRandomSoundFX() const
{
    return m_Modifier != nullptr ? m_Modifier->GetRandomSoundFX() : nullptr;
}

// Points into the modifier's own string, so it must not be kept beyond the modifier. Without a
// modifier it is null, not an empty text.
const char* COrvaneGameModifierInstance::GetModType() const
{
    return m_Modifier != nullptr ? m_Modifier->ModType.c_str() : nullptr;
}

const char* COrvaneGameModifierInstance::GetAttackStat() const
{
    return m_Modifier != nullptr ? m_Modifier->AttackStat.c_str() : nullptr;
}

int32_t COrvaneGameModifierInstance::GetActionCount() const
{
    return m_Modifier != nullptr ? m_Modifier->xActions : 0;
}

bool COrvaneGameModifierInstance::IsApplyToTile() const
{
    return m_Modifier != nullptr && m_Modifier->ApplyToTile != 0;
}

bool COrvaneGameModifierInstance::IsProductionQueueEmptyCondition() const
{
    return m_Modifier != nullptr && m_Modifier->IsProductionQueueEmpty != 0;
}

bool COrvaneGameModifierInstance::IsRemovedWhenTargetLeavesTile() const
{
    return m_Modifier != nullptr && m_Modifier->RemoveWhenTargetLeavesTile != 0;
}

bool COrvaneGameModifierInstance::UpdatesDurationAtTurnStart() const
{
    return m_Modifier != nullptr && m_Modifier->UpdateDurationAtTurnStart != 0;
}

// The plain Duration field, without the tile and action adjustments of GetEffectiveDuration;
// expiry is decided by the latter.
int32_t COrvaneGameModifierInstance::GetDuration() const
{
    return m_Modifier != nullptr ? m_Modifier->Duration : -1;
}

// Needs a modifier: it is dereferenced unchecked, and both callers test for null first.
int32_t COrvaneGameModifierInstance::GetEffectiveDuration() const
{
    int32_t duration = m_Modifier->Duration;
    // While the instance lies on a tile the tile duration counts; once it is marked as being on a
    // unit, the ordinary one does.
    if (m_Modifier->ApplyToTile != 0 && m_OnUnit == 0) {
        duration = m_Modifier->DurationOnTile;
    }
    // A modifier with an action count gets one extra turn: a duration of 3 becomes 4.
    if (m_Modifier->xActions != 0) {
        ++duration;
    }
    return duration;
}

// An instance without a modifier counts as expired, and so does one marked as ended, whatever its
// turns.
bool COrvaneGameModifierInstance::HasExpired() const
{
    if (m_Modifier == nullptr || m_Ended != 0) {
        return true;
    }
    const int32_t duration = GetEffectiveDuration();
    // A duration of 0 or below does not run out by turns. With 3, the instance expires when the
    // count reaches 3. Compared as unsigned, a negative count from a loaded record is huge and
    // expires at once.
    return duration > 0 && uint32_t(m_TurnCount) >= uint32_t(duration);
}

// Gives -1 for a duration of -1. A result of 0 means either a duration of 0 or no turns left, so
// use HasExpired to tell them apart. Duration 5 after 2 turns gives 3.
int32_t COrvaneGameModifierInstance::GetRemainingTurns() const
{
    if (m_Modifier == nullptr) {
        return 0;
    }
    const int32_t duration = GetEffectiveDuration();
    if (duration == 0) {
        return 0;
    }
    if (duration == -1) {
        return -1;
    }
    return uint32_t(m_TurnCount) < uint32_t(duration) ? duration - m_TurnCount : 0;
}

// The calculators get the object itself while the map keeps its id, because only the id can be
// saved; RebindValueOwners turns it back into an object.
void COrvaneGameModifierInstance::BindUnitValueOwner(CUnit* unit, const char* ownerName)
{
    if (m_Modifier == nullptr || unit == nullptr) {
        return;
    }
    m_Modifier->SetCalculatorValueOwner(unit, ownerName);
    m_UnitOwners[DefText(ownerName)] = unit->GetObjectID();
}

void COrvaneGameModifierInstance::BindCityValueOwner(CCity* city, const char* ownerName)
{
    if (m_Modifier == nullptr || city == nullptr) {
        return;
    }
    m_Modifier->SetCalculatorValueOwner(city, ownerName);
    m_CityOwners[DefText(ownerName)] = city->GetCityID();
}

// Sets a number that the calculators can read under an owner name. Nothing is recalculated here,
// so after Prepare has run the new number waits for a refresh. These values are not part of the
// saved record.
void COrvaneGameModifierInstance::SetNamedValue(const char* ownerName, const char* valueName, float value)
{
    if (m_Modifier == nullptr || ownerName == nullptr || valueName == nullptr) {
        return;
    }
    std::unique_ptr<CPropertyBucket>& bucket = m_NamedBuckets[ownerName];
    // The bucket is made and bound once per owner name; later calls just change its value. Being
    // on the heap, it keeps its address while the map grows.
    if (bucket == nullptr) {
        bucket = std::make_unique<CPropertyBucket>();
        m_Modifier->SetCalculatorValueOwner(bucket.get(), ownerName);
    }
    bucket->SetFloatValue(valueName, value);
}

// Binds the calculators again from the saved ids. An owner the world cannot find is skipped and
// its id stays, so a later call can still bind it.
void COrvaneGameModifierInstance::RebindValueOwners()
{
    if (m_Modifier == nullptr) {
        return;
    }
    CWorld* world = GetWorld();
    for (const auto& [name, id] : m_UnitOwners) {
        if (CUnit* unit = world != nullptr ? world->GetUnitByID(id) : nullptr) {
            m_Modifier->SetCalculatorValueOwner(unit, name.c_str());
            // GetUnitByID returned a reference for this loop, which is given back here; the cities
            // below follow the same pattern.
            unit->Release();
        }
    }
    for (const auto& [name, id] : m_CityOwners) {
        CCity* city = world != nullptr ? world->GetCityByID(id) : nullptr;
        if (city != nullptr) {
            m_Modifier->SetCalculatorValueOwner(city, name.c_str());
            city->Release();
        }
    }
}

// Fields must be written in the order in which Load reads them, since nothing in the record names
// them.
int COrvaneGameModifierInstance::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    archive->WriteInt32(m_Modifier != nullptr ? 1 : 0);
    if (m_Modifier != nullptr) {
        // Calculated before writing, so the modifier's record holds final values and agrees with
        // the prepared flag stored further down.
        Prepare();
        if (m_Modifier->Save(archive) == 0) {
            return 0;
        }
    }
    archive->WriteString(m_SourceDisplayName);
    archive->WriteString(m_SourceName);
    archive->WriteString(m_Name);
    if (version >= INSTANCE_VERSION_SOURCE_IMAGE) {
        archive->WriteString(m_SourceImage);
    }
    // This may look the unit up by its loaded id. A unit that can no longer be found is saved as
    // -1.
    CUnit* actingUnit = GetActingUnit();
    archive->WriteInt32(actingUnit != nullptr ? actingUnit->GetObjectID() : -1);
    if (actingUnit != nullptr) {
        actingUnit->Release();
    }
    CMobileGameObject* tacticalUnit = GetActingTacticalUnit();
    archive->WriteInt32(tacticalUnit != nullptr ? tacticalUnit->GetObjectID() : -1);
    archive->WriteInt32(m_TurnCount);
    archive->WriteInt32(m_SourceType);
    archive->WriteInt32(m_CreatedUnitID);
    if (version >= INSTANCE_VERSION_CAST_ID) {
        archive->WriteInt32(m_CastID);
    }
    if (version >= INSTANCE_VERSION_SOURCE_NAME_HASH) {
        archive->WriteInt32(m_SourceNameHash);
    }
    archive->WriteInt32(m_RollSeed);
    archive->WriteInt32(m_TargetTileX);
    archive->WriteInt32(m_TargetTileY);
    archive->WriteInt32(m_CreatedChampionID);
    archive->WriteInt32(m_Prepared);
    if (version >= INSTANCE_VERSION_ENDED) {
        archive->WriteInt32(m_Ended);
    }
    if (version >= INSTANCE_VERSION_BATTLE_END_APPLIED) {
        archive->WriteInt32(m_BattleEndApplied);
    }
    if (version >= INSTANCE_VERSION_ON_UNIT) {
        archive->WriteInt32(m_OnUnit);
    }
    if (version >= INSTANCE_VERSION_VALUE_OWNERS) {
        WriteInstanceOwners(archive, m_UnitOwners);
        WriteInstanceOwners(archive, m_CityOwners);
    }
    // The single writes are not checked; an error from any of them shows here.
    return archive->HasError() ? 0 : 1;
}

int COrvaneGameModifierInstance::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    const int32_t hasModifier = archive->ReadInt32();
    // Any other number means the record is out of step, and reading on would take unrelated bytes
    // for a modifier.
    if (hasModifier != 0 && hasModifier != 1 && !archive->HasError()) {
        archive->SetError("COrvaneGameModifierInstance::Load: bad modifier flag");
    }
    COrvaneGameModifier* modifier = nullptr;
    if (hasModifier == 1 && !archive->HasError()) {
        modifier = new (std::nothrow) COrvaneGameModifier();
        if (modifier == nullptr) {
            EchoDebugMessage(
                "WARNING: Failed to make a COrvaneGameModifier when loading a game for COrvaneGameModifierInstance");
            // The modifier's record cannot be passed over without reading it.
            archive->SetError("COrvaneGameModifierInstance::Load: no modifier to read into");
        } else {
            // This reference either passes to the instance at the end or is released when the
            // record is refused.
            modifier->AddRef();
            if (modifier->Load(archive) == 0 && !archive->HasError()) {
                archive->SetError("COrvaneGameModifierInstance::Load: modifier record refused");
            }
        }
    }
    SSavedInstance saved;
    archive->ReadString(saved.sourceDisplayName);
    archive->ReadString(saved.sourceName);
    archive->ReadString(saved.name);
    if (version >= INSTANCE_VERSION_SOURCE_IMAGE) {
        archive->ReadString(saved.sourceImage);
    }
    saved.actingUnitID = archive->ReadInt32();
    saved.actingTacticalUnitID = archive->ReadInt32();
    saved.turnCount = archive->ReadInt32();
    saved.sourceType = archive->ReadInt32();
    saved.createdUnitID = archive->ReadInt32();
    if (version >= INSTANCE_VERSION_CAST_ID) {
        saved.castID = archive->ReadInt32();
    }
    if (version >= INSTANCE_VERSION_SOURCE_NAME_HASH) {
        saved.sourceNameHash = archive->ReadInt32();
    }
    saved.rollSeed = archive->ReadInt32();
    saved.targetTileX = archive->ReadInt32();
    saved.targetTileY = archive->ReadInt32();
    saved.createdChampionID = archive->ReadInt32();
    saved.prepared = archive->ReadInt32();
    if (version >= INSTANCE_VERSION_ENDED) {
        saved.ended = archive->ReadInt32();
    }
    if (version >= INSTANCE_VERSION_BATTLE_END_APPLIED) {
        saved.battleEndApplied = archive->ReadInt32();
    }
    if (version >= INSTANCE_VERSION_ON_UNIT) {
        saved.onUnit = archive->ReadInt32();
    }
    if (version >= INSTANCE_VERSION_VALUE_OWNERS) {
        ReadInstanceOwners(archive, saved.unitOwners);
        ReadInstanceOwners(archive, saved.cityOwners);
    }
    // The one check for all the reads above. Until here the instance is untouched, so a refused
    // record leaves it as it was.
    if (archive->HasError()) {
        if (modifier != nullptr) {
            modifier->Release();
        }
        EchoDebugMessage("ERROR: COrvaneGameModifierInstance::Load: record of instance '%s' unreadable, refused",
                         saved.name.c_str());
        return 0;
    }

    // ---- The whole record was read: it reaches the instance. ----
    Clear();
    // Must come after Clear, which would otherwise release the new modifier instead of the old
    // one.
    m_Modifier = modifier;   // the reference taken above
    m_SourceDisplayName = std::move(saved.sourceDisplayName);
    m_SourceName = std::move(saved.sourceName);
    m_Name = std::move(saved.name);
    m_SourceImage = std::move(saved.sourceImage);
    m_ActingUnitID = saved.actingUnitID;
    m_ActingTacticalUnitID = saved.actingTacticalUnitID;
    // Drops any earlier pointer, so that the next request looks the tactical unit up by the loaded
    // id.
    m_ActingTacticalUnit = nullptr;
    m_TurnCount = saved.turnCount;
    m_SourceType = saved.sourceType;
    m_CreatedUnitID = saved.createdUnitID;
    m_CastID = saved.castID;
    m_SourceNameHash = saved.sourceNameHash;
    m_RollSeed = saved.rollSeed;
    m_TargetTileX = saved.targetTileX;
    m_TargetTileY = saved.targetTileY;
    m_CreatedChampionID = saved.createdChampionID;
    // When this is 1, Prepare does nothing and the loaded values stand as they were saved.
    m_Prepared = saved.prepared;
    m_Ended = saved.ended;
    m_BattleEndApplied = saved.battleEndApplied;
    m_OnUnit = saved.onUnit;
    m_UnitOwners = std::move(saved.unitOwners);
    m_CityOwners = std::move(saved.cityOwners);
    // Prepare may be skipped after a load, so the cached value is taken from the modifier here.
    m_CachedValue = m_Modifier != nullptr ? m_Modifier->Value : 0.0f;
    return 1;
}

// Does its work once; later calls return at once until RefreshUpgradableValue or Clear resets the
// flag.
void COrvaneGameModifierInstance::Prepare()
{
    if (m_Prepared != 0 || m_Modifier == nullptr) {
        return;
    }
    // Set before the update, so a call that comes back here during the calculation returns instead
    // of recursing.
    m_Prepared = 1;
    m_Modifier->UpdateCalculatedValues();
    // Copied after the update, since the calculators may have changed the value.
    m_CachedValue = m_Modifier->Value;
}
