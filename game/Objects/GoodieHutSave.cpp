// The goodie hut's saved record and its factory slot.
#include "game/Objects/GoodieHut.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/MobileObject.h"

#include <new>
#include <string>
#include <vector>

namespace
{
// Matches the two four-byte reads per slot in Load, 2 x 4 = 8, and has to change with them.
constexpr size_t GUARDIAN_ENTRY_BYTES = 8;   // unit id, respawn counter
constexpr size_t SLOT_ENCOUNTER_BYTES = 4;

// RegisterGoodieHutFactory stores this function's address in the factory table, so its signature
// has to fit the constructGoodieHut slot.
CBasicGameObject* ConstructGoodieHutObject(CGoodieHutType* type)
{
    // The nothrow form yields null when memory runs out, so whoever calls through the table gets a
    // null object instead of an exception.
    return new (std::nothrow) CGoodieHut(type);
}
} // namespace

// After the selectable object's record: name, type name, description flag,
// clear-encounter flag, looted, emptied, quest flag, treasure drop (from
// version 61), guardians gone (from 123), the icon colour (four floats),
// treasure index, auxiliary id, turns to upgrade (from 103), level
// override, then N guardian slots (unit id, -1 for none, and respawn
// counter each) and M slot encounter indices.
int CGoodieHut::Load(CSaveArchive* archive)
{
    // The base record comes first in the archive, so it has to be read before the hut's own
    // fields. A failure there ends the load with this class's fields untouched.
    if (archive == nullptr || CSelectableObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    // Everything is read into locals first and copied to the members only after the last error
    // check, so a broken record can't leave the hut half updated.
    std::string name;
    std::string typeName;
    archive->ReadString(name);
    archive->ReadString(typeName);
    const int32_t descriptionFlag = archive->ReadInt32();
    const int32_t clearEncounterDone = archive->ReadInt32();
    const int32_t looted = archive->ReadInt32();
    const int32_t emptied = archive->ReadInt32();
    const int32_t questAttached = archive->ReadInt32();
    // A field newer than the record isn't in the stream, so it must not be read; the member keeps
    // its present value instead. A version 110 record, for example, holds the treasure drop and
    // the turns to upgrade but not the guardians gone flag. Reading a missing field would shift
    // everything after it.
    const int32_t dropTreasure = version >= VERSION_TREASURE_DROP ? archive->ReadInt32() : m_DropTreasureOnAutoDestroy;
    const int32_t guardiansGone = version >= VERSION_GUARDIANS_GONE ? archive->ReadInt32() : m_GuardiansGone;
    float colour[4];
    for (float& channel : colour) {
        channel = archive->ReadFloat();
    }
    const int32_t treasureIndex = archive->ReadInt32();
    const int32_t auxiliaryID = archive->ReadInt32();
    const int32_t turnsToUpgrade = version >= VERSION_TURNS_TO_UPGRADE ? archive->ReadInt32() : m_TurnsToUpgrade;
    const int32_t levelOverride = archive->ReadInt32();

    const uint32_t slotCount = archive->ReadCount(GUARDIAN_ENTRY_BYTES);
    // The limit is checked before the vectors below are sized, so a damaged count can't ask for a
    // huge allocation. SetError also marks the archive itself as failed.
    if (slotCount > MAX_SAVED_SLOTS) {
        EchoDebugMessage("ERROR: CGoodieHut::Load: hut '%s' claims %u guardian slots", name.c_str(), slotCount);
        archive->SetError("goodie hut guardian count");
        return 0;
    }
    std::vector<int32_t> guardianIDs(slotCount, -1);
    std::vector<int32_t> counters(slotCount, 0);
    // Stops at the first read error; slots not reached keep -1 (no unit) and a counter of 0.
    for (uint32_t i = 0; i < slotCount && !archive->HasError(); ++i) {
        guardianIDs[i] = archive->ReadInt32();
        counters[i] = archive->ReadInt32();
    }
    // This count is separate from the guardian count and may differ from it; the sizes are evened
    // out at the end of the load.
    const uint32_t encounterCount = archive->ReadCount(SLOT_ENCOUNTER_BYTES);
    if (encounterCount > MAX_SAVED_SLOTS) {
        EchoDebugMessage("ERROR: CGoodieHut::Load: hut '%s' claims %u slot encounters", name.c_str(), encounterCount);
        archive->SetError("goodie hut slot encounter count");
        return 0;
    }
    std::vector<int32_t> encounters(encounterCount, -1);
    for (uint32_t i = 0; i < encounterCount && !archive->HasError(); ++i) {
        encounters[i] = archive->ReadInt32();
    }
    // The one check for all the reads above, whose results aren't tested one by one. From here on
    // nothing can fail.
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CGoodieHut::Load: the record of hut '%s' is cut short", name.c_str());
        return 0;
    }

    m_DisplayName = name;
    m_TypeName = typeName;
    m_DescriptionFlag = descriptionFlag;
    m_ClearEncounterDone = clearEncounterDone;
    m_Looted = looted;
    m_Emptied = emptied;
    m_QuestAttached = questAttached;
    m_DropTreasureOnAutoDestroy = dropTreasure;
    m_GuardiansGone = guardiansGone;
    for (int i = 0; i < 4; ++i) {
        m_IconColour[i] = colour[i];
    }
    m_TreasureIndex = treasureIndex;
    m_AuxiliaryID = auxiliaryID;
    m_TurnsToUpgrade = turnsToUpgrade;
    m_LevelOverride = levelOverride;
    // The old guardians have to be let go before the assign below overwrites the list with nulls.
    ReleaseGuardians();
    m_RespawnCounters = counters;
    // Only the ids are known here, as the units themselves may not be loaded yet; they stay
    // pending for ResolveGuardianIDs.
    m_PendingGuardianIDs = guardianIDs;
    m_SlotEncounters = encounters;
    // Until ResolveGuardianIDs finds the units, every slot is empty.
    m_Guardians.assign(std::max(m_PendingGuardianIDs.size(), m_SlotEncounters.size()), nullptr);
    // Brings the counters to the length of the slot list, the larger of the two saved counts. With
    // 2 guardian slots and 3 encounters there are 3 empty slots, and the third counter is 0.
    m_RespawnCounters.resize(m_Guardians.size(), 0);
    return 1;
}

// Writes the fields in the order Load reads them, so a change to one needs the same change in the
// other. The fields Load reads by version are written unconditionally, so the archive's version
// has to be at or above all three thresholds for the record to read back. Returns 1 only if the
// base record and each write succeeded; a failed write clears the result but doesn't stop the
// rest.
int CGoodieHut::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    int saved = CSelectableObject::Save(archive);
    saved &= archive->WriteString(m_DisplayName) != 0 ? 1 : 0;
    saved &= archive->WriteString(m_TypeName) != 0 ? 1 : 0;
    // The order of this array is the stream order: the last two entries are the ones Load reads by
    // version.
    const int32_t fields[] = {m_DescriptionFlag, m_ClearEncounterDone, m_Looted,        m_Emptied,
                              m_QuestAttached,   m_DropTreasureOnAutoDestroy, m_GuardiansGone};
    for (int32_t value : fields) {
        saved &= archive->WriteInt32(value) != 0 ? 1 : 0;
    }
    for (float channel : m_IconColour) {
        saved &= archive->WriteFloat(channel) != 0 ? 1 : 0;
    }
    saved &= archive->WriteInt32(m_TreasureIndex) != 0 ? 1 : 0;
    saved &= archive->WriteInt32(m_AuxiliaryID) != 0 ? 1 : 0;
    saved &= archive->WriteInt32(m_TurnsToUpgrade) != 0 ? 1 : 0;
    saved &= archive->WriteInt32(m_LevelOverride) != 0 ? 1 : 0;
    saved &= archive->WriteInt32(int32_t(m_Guardians.size())) != 0 ? 1 : 0;
    for (size_t i = 0; i < m_Guardians.size(); ++i) {
        const CMobileGameObject* guardian = m_Guardians[i];
        // A destroyed guardian is written as an empty slot.
        const int32_t id = guardian != nullptr && !guardian->IsDestroyed() ? guardian->GetObjectID() : -1;
        saved &= archive->WriteInt32(id) != 0 ? 1 : 0;
        // A slot without a counter writes 0, so each slot still takes its full eight bytes.
        saved &= archive->WriteInt32(i < m_RespawnCounters.size() ? m_RespawnCounters[i] : 0) != 0 ? 1 : 0;
    }
    saved &= archive->WriteInt32(int32_t(m_SlotEncounters.size())) != 0 ? 1 : 0;
    for (int32_t index : m_SlotEncounters) {
        saved &= archive->WriteInt32(index) != 0 ? 1 : 0;
    }
    return saved;
}

// Has to run before anything constructs a hut through the factory table.
void RegisterGoodieHutFactory()
{
    GetGameObjectFactories().constructGoodieHut = &ConstructGoodieHutObject;
}
