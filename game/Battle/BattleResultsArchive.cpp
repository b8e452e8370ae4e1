#include "game/Battle/BattleResults.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Battle/BattleUnitFinalData.h"
#include "game/City/City.h"
#include "game/Defs/TreasureDef.h"
#include "game/World/World.h"

#include <new>

// The saved form: city id, the two leading unit ids and players, outcome,
// mana, damage taken, the four awards, the two victory experiences, the
// participants (count, then a presence word and the entry each), the
// description, the loot (count, then a presence word and treasure record,
// name and, past VERSION_LOOT_TEXT, text each), the city-captured flag and
// the two spell tallies (count, then name and casts each, by name). The
// tactical mark stays with the machine that set it.

namespace
{
void WriteSpellTally(CSaveArchive* archive, const std::map<std::string, int32_t>& tally)
{
    archive->WriteInt32(int32_t(tally.size()));
    for (const auto& [name, casts] : tally) {
        archive->WriteString(name);
        archive->WriteInt32(casts);
    }
}

// A count read for a list of entries of at least minBytes each; 0 with the
// archive's error set when it passes the limit or the bytes left.
uint32_t ReadBoundedCount(CSaveArchive* archive, size_t minBytes, uint32_t limit, const char* what)
{
    const uint32_t count = archive->ReadCount(minBytes);
    if (count > limit) {
        EchoDebugMessage("ERROR: CBattleResults::Load: %u %s, more than the %u allowed", count, what, limit);
        archive->SetError("battle results count out of bounds");
        return 0;
    }
    return count;
}

int ReadSpellTally(CSaveArchive* archive, std::map<std::string, int32_t>& tally)
{
    tally.clear();
    const uint32_t count = ReadBoundedCount(archive, 8, CBattleResults::MAX_STORED_SPELLS, "spell tallies");
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        tally[name] = archive->ReadInt32();
    }
    return archive->HasError() ? 0 : 1;
}

// The presence word of a list entry: 0 or 1, anything else breaks the record.
int ReadPresence(CSaveArchive* archive, int32_t& present)
{
    present = archive->ReadInt32();
    if (present != 0 && present != 1) {
        EchoDebugMessage("ERROR: CBattleResults::Load: presence word %d is neither 0 nor 1", present);
        archive->SetError("battle results presence word");
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}
}   // namespace

int CBattleResults::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_City ? m_City->GetCityID() : -1);
    archive->WriteInt32(m_AttackerUnitId);
    archive->WriteInt32(m_DefenderUnitId);
    archive->WriteInt32(m_AttackerPlayer);
    archive->WriteInt32(m_DefenderPlayer);
    archive->WriteInt32(m_Outcome);
    archive->WriteFloat(m_AttackerMana);
    archive->WriteFloat(m_DefenderMana);
    archive->WriteInt32(m_AttackerDamageTaken);
    archive->WriteInt32(m_DefenderDamageTaken);
    archive->WriteInt32(m_AttackerAward);
    archive->WriteInt32(m_DefenderAward);
    archive->WriteInt32(m_AttackerSovereignAward);
    archive->WriteInt32(m_DefenderSovereignAward);
    archive->WriteInt32(m_AttackerVictoryExperience);
    archive->WriteInt32(m_DefenderVictoryExperience);
    archive->WriteInt32(int32_t(m_Participants.size()));
    for (const auto& entry : m_Participants) {
        archive->WriteInt32(1);
        entry->Save(archive);
    }
    archive->WriteString(m_Description);
    archive->WriteInt32(int32_t(m_Loot.size()));
    for (const SLootEntry& loot : m_Loot) {
        archive->WriteInt32(1);
        loot.treasure->Save(archive);
        archive->WriteString(loot.name);
        if (archive->GetVersion() > VERSION_LOOT_TEXT) {
            archive->WriteString(loot.text);
        }
    }
    archive->WriteInt32(m_CityCaptured);
    WriteSpellTally(archive, m_AttackerSpells);
    WriteSpellTally(archive, m_DefenderSpells);
    return archive->HasError() ? 0 : 1;
}

int CBattleResults::Load(CSaveArchive* archive)
{
    Reset();
    if (archive == nullptr) {
        return 0;
    }
    if (LoadFields(archive) == 0 || archive->HasError()) {
        EchoDebugMessage("ERROR: CBattleResults::Load: the record is short or broken; nothing kept");
        Reset();
        return 0;
    }
    return 1;
}

int CBattleResults::LoadFields(CSaveArchive* archive)
{
    const int32_t cityId = archive->ReadInt32();
    m_AttackerUnitId = archive->ReadInt32();
    m_DefenderUnitId = archive->ReadInt32();
    m_AttackerPlayer = archive->ReadInt32();
    m_DefenderPlayer = archive->ReadInt32();
    m_Outcome = archive->ReadInt32();
    m_AttackerMana = archive->ReadFloat();
    m_DefenderMana = archive->ReadFloat();
    m_AttackerDamageTaken = archive->ReadInt32();
    m_DefenderDamageTaken = archive->ReadInt32();
    m_AttackerAward = archive->ReadInt32();
    m_DefenderAward = archive->ReadInt32();
    m_AttackerSovereignAward = archive->ReadInt32();
    m_DefenderSovereignAward = archive->ReadInt32();
    m_AttackerVictoryExperience = archive->ReadInt32();
    m_DefenderVictoryExperience = archive->ReadInt32();

    // Each participant takes at least its presence word.
    const uint32_t participants = ReadBoundedCount(archive, 4, MAX_STORED_PARTICIPANTS, "participants");
    for (uint32_t i = 0; i < participants; ++i) {
        int32_t present = 0;
        if (ReadPresence(archive, present) == 0) {
            return 0;
        }
        if (present == 0) {
            continue;
        }
        auto entry = std::make_unique<CBattleUnitFinalData>();
        if (entry->Load(archive) == 0) {
            return 0;
        }
        NoteBattleIdentifier(entry->GetUnit());
        m_Participants.push_back(std::move(entry));
    }
    archive->ReadString(m_Description);

    const uint32_t loot = ReadBoundedCount(archive, 4, MAX_STORED_LOOT, "loot entries");
    for (uint32_t i = 0; i < loot; ++i) {
        int32_t present = 0;
        if (ReadPresence(archive, present) == 0) {
            return 0;
        }
        if (present == 0) {
            continue;
        }
        SmartPtr<CTreasureDef> treasure(new (std::nothrow) CTreasureDef());
        if (!treasure) {
            return 0;
        }
        // The record owns its copy: it goes with the last reference,
        // unlike the listed definitions.
        treasure->SetKeepAlive(0);
        if (treasure->Load(archive) == 0) {
            return 0;
        }
        SLootEntry entry;
        entry.treasure = treasure;
        archive->ReadString(entry.name);
        if (archive->GetVersion() > VERSION_LOOT_TEXT) {
            archive->ReadString(entry.text);
        }
        m_Loot.push_back(std::move(entry));
    }
    m_CityCaptured = archive->ReadInt32();
    if (ReadSpellTally(archive, m_AttackerSpells) == 0 || ReadSpellTally(archive, m_DefenderSpells) == 0) {
        return 0;
    }
    if (archive->HasError()) {
        return 0;
    }
    const CWorld* world = GetWorld();
    if (cityId != -1 && world != nullptr) {
        m_City.Attach(world->GetCityByID(cityId));
    }
    return 1;
}
