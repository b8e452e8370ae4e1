// The opponent's saved-game record.
#include "game/AI/AIOpponent.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
// What a stored name takes at the least: its length.
constexpr size_t NAME_BYTES_AT_LEAST = sizeof(int32_t);
}

int CAIOpponent::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    if (version >= VERSION_LEGACY_VALUE_FIRST && version <= VERSION_LEGACY_VALUE_LAST) {
        archive->WriteInt32(0);
    }
    if (version >= VERSION_OPPONENT_RECORD) {
        archive->WriteInt32(int32_t(m_RecordUnitTypes.size()));
        for (const CUnitType* type : m_RecordUnitTypes) {
            archive->WriteCString(type->GetInternalName());
        }
        archive->WriteInt32(IsFirstTurnDone());
    }
    if (version >= VERSION_AI_ARMY_GROUPS) {
        WriteOrderRecord(archive);
    }
    return CAIFaction::Save(archive);
}

int CAIOpponent::ReadOpponentRecord(CSaveArchive* archive, SOpponentRecord& out)
{
    const int32_t version = archive->GetVersion();
    if (version >= VERSION_LEGACY_VALUE_FIRST && version <= VERSION_LEGACY_VALUE_LAST) {
        // A value of a per-player table this program no longer keeps: read
        // past, whether or not the game has a local player to file it under.
        archive->ReadInt32();
    }
    out = SOpponentRecord();
    if (version >= VERSION_OPPONENT_RECORD) {
        const uint32_t count = archive->ReadCount(NAME_BYTES_AT_LEAST);
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            std::string name;
            archive->ReadString(name);
            out.unitTypeNames.push_back(std::move(name));
        }
        out.firstTurnDone = archive->ReadInt32() != 0 ? 1 : 0;
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CAIOpponent::Load: the opponent's record is cut short");
        return 0;
    }
    return 1;
}

int CAIOpponent::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    SOpponentRecord record;
    if (ReadOpponentRecord(archive, record) == 0) {
        return 0;
    }
    SOrderRecord orders;
    if (archive->GetVersion() >= VERSION_AI_ARMY_GROUPS && ReadOrderRecord(archive, orders) == 0) {
        return 0;
    }
    if (CAIFaction::Load(archive) == 0) {
        return 0;
    }
    // Taken only once the whole record was read.
    for (CUnitType* type : m_RecordUnitTypes) {
        type->Release();
    }
    m_RecordUnitTypes.clear();
    for (const std::string& name : record.unitTypeNames) {
        CUnitType* type = FindUnitTypeByName(name.c_str());   // the look-up's reference
        if (type == nullptr) {
            continue;   // no longer defined
        }
        AddRecordUnitType(type);
        type->Release();
    }
    m_FirstTurnDone = record.firstTurnDone;
    // The units the record names are loaded after the players.
    m_LoadedOrders = std::move(orders);
    m_HasLoadedOrders = archive->GetVersion() >= VERSION_AI_ARMY_GROUPS;
    return 1;
}

void CAIOpponent::OnGameLoaded()
{
    CAIFaction::OnGameLoaded();
    if (m_HasLoadedOrders) {
        ApplyOrderRecord(m_LoadedOrders);
        m_LoadedOrders = SOrderRecord();
        m_HasLoadedOrders = false;
    }
    if (m_FirstTurnDone == -1) {
        // Saved before the flag was: a game past its first turn has had the
        // first-turn steps, and must not grant the start bonuses again.
        const CWorld* world = GetWorld();
        m_FirstTurnDone = world != nullptr && world->TurnNumber > 1 ? 1 : 0;
    }
}
