/*
 * Writes and reads the body of a player-data message: a flag and the record, then a flag and the
 * player's index, faction name and sovereign name. A receiver can first read in peek mode to learn
 * the service player id, choose the matching record, and then call ReadInto, which reads the same
 * body again in full. The peek flag steers both passes, and each read sets anew whether the body
 * was accepted.
 */
#include "game/multiplayer/MultiplayerMessages.h"

#include <strings.h>

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Multiplayer/BitStreamFields.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/multiplayer/MessageFields.h"
#include "game/multiplayer/PlayerMPData.h"

COrvanePlayerDataHeader::COrvanePlayerDataHeader(CPlayerMPData* record) : m_Record(record)
{
    m_PeekFlag = record ? 0 : 1;
}

COrvanePlayerDataHeader::~COrvanePlayerDataHeader() = default;

std::unique_ptr<CPlayerMPData> COrvanePlayerDataHeader::TakeCreatedRecord()
{
    // When the header made the record itself, its borrowed pointer is cleared too, so GetRecord
    // does not go on pointing at an object the caller now owns. A record passed in from outside
    // stays set.
    if (m_Record == m_CreatedRecord.get()) {
        m_Record = nullptr;
    }
    return std::move(m_CreatedRecord);
}

void COrvanePlayerDataHeader::WriteBody(CBitStream& stream)
{
    if (!m_Record) {
        // The two zeros stand for "no record" and "no player"; ReadBody expects both flags even
        // when nothing follows them.
        stream.Write(uint32_t(0));
        stream.Write(uint32_t(0));
        return;
    }
    // The record is stamped before it is written, so it carries the same build number and game id
    // as the header.
    m_Record->SetBuildNumber(m_BuildNumber);
    m_Record->SetGameID(m_GameID);
    stream.Write(uint32_t(1));
    m_Record->Write(stream);

    CPlayer* player = m_Record->GetPlayer();
    if (!player) {
        stream.Write(uint32_t(0));
        return;
    }
    stream.Write(uint32_t(1));
    stream.Write(uint32_t(player->GetPlayerIndex()));
    // A user-made faction travels under its own internal name: the
    // definition keeps no separate custom name.
    SmartPtr<CFactionConfig> faction;
    faction.Attach(player->GetFaction());   // the getter adds a reference
    const char* factionName = faction ? faction->GetInternalName() : player->GetFactionInternalName();
    WriteText(stream, factionName ? factionName : "", 0);
    WriteText(stream, m_Record->GetSovereignName());
}

void COrvanePlayerDataHeader::ReadBody(CBitStream& stream)
{
    // In peek mode the helper puts the read position back on leaving, so
    // ReadInto can read the whole body next.
    CBitStreamPeekHelper peek(stream, &m_PeekFlag);
    // Reset for each pass, so a successful peek does not count as acceptance of the full read that
    // follows.
    m_BodyAccepted = false;

    uint32_t hasRecord = 0;
    if (!stream.Read(hasRecord)) {
        EchoDebugMessage("WARNING: COrvanePlayerDataHeader: a player-data message has no body");
        return;
    }
    if (hasRecord != 0) {
        if (m_PeekFlag) {
            // This relies on the service player id being the first field of the written record.
            m_BodyAccepted = stream.Read(m_ServicePlayerId);
            return;
        }
        // Reached through ReadInto with a null record. The new record gets a player of its own at
        // once, and the header owns it until TakeCreatedRecord is called.
        if (!m_Record) {
            m_CreatedRecord = std::make_unique<CPlayerMPData>();
            m_CreatedRecord->SetPlayer(new CPlayer(), true);
            m_Record = m_CreatedRecord.get();
            m_Record->SetBuildNumber(m_BuildNumber);
            m_Record->SetGameID(m_GameID);
        }
        if (!m_Record->Read(stream)) {
            EchoDebugMessage("WARNING: COrvanePlayerDataHeader: the player record of a message is cut short");
            return;
        }
        m_ServicePlayerId = m_Record->GetServicePlayerID();
    } else if (m_PeekFlag) {
        m_BodyAccepted = true;
        return;
    }

    // The player part is read whole before any of it is applied.
    uint32_t hasPlayer = 0;
    if (!stream.Read(hasPlayer)) {
        EchoDebugMessage("WARNING: COrvanePlayerDataHeader: the player part of a message is cut short");
        return;
    }
    // Without a player part, or without a record to apply it to, the body still counts as accepted
    // and nothing more is read.
    if (hasPlayer == 0 || !m_Record) {
        m_BodyAccepted = true;
        return;
    }
    uint32_t playerIndex = 0;
    std::string factionName;
    std::string sovereign;
    if (!stream.Read(playerIndex) || !ReadWholeText(stream, factionName) || !ReadWholeText(stream, sovereign)) {
        EchoDebugMessage("WARNING: COrvanePlayerDataHeader: the player part of a message is cut short");
        return;
    }
    // The index matters only for a record that has no player yet; otherwise it is read and
    // ignored. With the bindable index set to 2, a body naming world player 2 is bound and one
    // naming existing player 3 is refused.
    if (!m_Record->GetPlayer()) {
        CWorld* world = GetWorld();
        CPlayer* player = world ? world->GetPlayer(int32_t(playerIndex)) : nullptr;
        if (player && !MayBindWorldPlayer(*world, int32_t(playerIndex))) {
            EchoDebugMessage("WARNING: COrvanePlayerDataHeader: a player-data message names the world's player %d, "
                             "which its sender may not take; refused",
                             int32_t(playerIndex));
            return;
        }
        if (player) {
            // The second argument tells who owns the player: false for one that belongs to the
            // world, true for one created here because the world has none at that index.
            m_Record->SetPlayer(player, false);
        } else {
            CPlayer* owned = new CPlayer();
            owned->SetPlayerIndex(int32_t(playerIndex));
            m_Record->SetPlayer(owned, true);
        }
    }
    // The name is kept even if no such faction is known here. In that case the player's faction is
    // left as it was, and the caller can still ask for the name.
    m_FactionName = factionName;
    SmartPtr<CFactionConfig> current;
    current.Attach(m_Record->GetPlayer()->GetFaction());
    if (!m_FactionName.empty() &&
        (!current || strcasecmp(current->GetInternalName(), m_FactionName.c_str()) != 0)) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindFactionByName(m_FactionName.c_str()));
        if (faction) {
            m_Record->SetFaction(faction.Get());
        }
    }
    // An empty sovereign name leaves the record's present one in place.
    if (!sovereign.empty()) {
        m_Record->SetSovereignName(sovereign);
    }
    m_BodyAccepted = true;
}

bool COrvanePlayerDataHeader::MayBindWorldPlayer(const CWorld& world, int32_t playerIndex) const
{
    // A peer is never this machine's own player.
    if (playerIndex == world.LocalPlayerIndex) {
        return false;
    }
    return m_BindableIndex == BIND_ANY_WORLD_PLAYER || m_BindableIndex == playerIndex;
}

void COrvanePlayerDataHeader::ReadInto(CBitStream& stream, CPlayerMPData* record)
{
    m_Record = record;
    // Must be cleared before ReadBody, which would otherwise stop after the service player id and
    // put the read position back.
    m_PeekFlag = 0;
    if (record) {
        record->SetBuildNumber(m_BuildNumber);
        record->SetGameID(m_GameID);
    }
    ReadBody(stream);
}
