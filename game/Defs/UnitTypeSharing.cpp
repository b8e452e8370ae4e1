#include "game/Defs/UnitTypeSharing.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DefinitionStream.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>

namespace
{
// The internal name of the faction of the player at that index in the
// running world; false (logged) when there is no such player or faction.
bool FindSenderFactionName(int32_t senderPlayerIndex, std::string& name)
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(senderPlayerIndex) : nullptr;
    SmartPtr<CDataDefObject> faction;
    if (player != nullptr) {
        faction.Attach(player->GetFaction());
    }
    if (!faction) {
        EchoDebugMessage("ERROR: ReceiveNewUnitType: player %d, who sent a unit design, has no faction here",
                         senderPlayerIndex);
        return false;
    }
    name = faction->GetInternalName();
    return true;
}

// The checks a design passes once read whole, before it is registered.
bool AcceptPeerUnitType(CUnitType& type, int32_t senderPlayerIndex)
{
    const char* name = type.GetInternalName();
    if (name[0] == '\0') {
        EchoDebugMessage("ERROR: ReceiveNewUnitType: a unit design from player %d has no internal name",
                         senderPlayerIndex);
        return false;
    }
    SmartPtr<CUnitType> existing;
    existing.Attach(FindUnitTypeByName(name));
    if (existing) {
        EchoDebugMessage("ERROR: ReceiveNewUnitType: a unit design from player %d is named %s, which a unit type "
                         "here already has",
                         senderPlayerIndex, name);
        return false;
    }
    // A champion number shared with another type is no fault: a design
    // copied from a champion type keeps its number on every machine.
    std::string faction;
    if (!FindSenderFactionName(senderPlayerIndex, faction)) {
        return false;
    }
    const std::string& claimed = type.GetCreatorFactionName();
    if (!claimed.empty() && !platform::EqualsNoCase(claimed, faction)) {
        EchoDebugMessage("ERROR: ReceiveNewUnitType: unit design %s from player %d of faction %s claims the "
                         "faction %s",
                         name, senderPlayerIndex, faction.c_str(), claimed.c_str());
        return false;
    }
    // Whatever the bytes say: a design from another machine is a player's
    // (the sender marks its own copy the same way before sending).
    type.SetUserDesigned(1);
    return true;
}
} // namespace

HRESULT SendNewUnitType(CUnitType* type)
{
    if (type == nullptr) {
        return E_INVALIDARG;
    }
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        return S_FALSE;
    }
    if (client->SendNewUnitType(type) == 0) {
        EchoDebugMessage("ERROR: SendNewUnitType: unit type %s could not be sent", type->GetInternalName());
        return E_FAIL;
    }
    return S_OK;
}

CUnitType* ReadPeerUnitType(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr || length == 0 || length > MAX_NEW_UNIT_TYPE_MESSAGE_BYTES) {
        EchoDebugMessage("ERROR: ReadPeerUnitType: a unit design of %zu bytes is refused", length);
        return nullptr;
    }
    // Both machines run the same build: any other stream version is refused.
    CSaveArchive archive(NEW_UNIT_TYPE_ARCHIVE_NAME, DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    archive.SetAcceptOlderVersions(0);
    if (archive.OpenFromMemory(bytes, length, 0, 1) == 0) {
        EchoDebugMessage("ERROR: ReadPeerUnitType: a unit design has no readable header");
        return nullptr;
    }
    CUnitType* made = new (std::nothrow) CUnitType();
    if (made == nullptr) {
        EchoDebugMessage("ERROR: ReadPeerUnitType: out of memory");
        return nullptr;
    }
    // Outside any registry until accepted: the reference below alone keeps it.
    made->SetKeepAlive(0);
    SmartPtr<CUnitType> type(made);
    const int32_t localSerial = type->GetSequenceNumber();
    if (type->Load(&archive) == 0) {
        EchoDebugMessage("ERROR: ReadPeerUnitType: a unit design could not be read");
        return nullptr;
    }
    if (archive.GetRemaining() != 0) {
        EchoDebugMessage("ERROR: ReadPeerUnitType: the unit design %s has %zu bytes too many",
                         type->GetInternalName(), archive.GetRemaining());
        return nullptr;
    }
    // The serial numbers are this machine's: the sender's could be one a
    // type here already holds.
    type->SetSequenceNumber(localSerial);
    return type.Detach();
}

int ReceiveNewUnitType(int32_t senderPlayerIndex, CUnitType* type)
{
    if (type == nullptr) {
        EchoDebugMessage("ERROR: ReceiveNewUnitType: the message from player %d holds no readable unit design",
                         senderPlayerIndex);
        return 0;
    }
    if (!AcceptPeerUnitType(*type, senderPlayerIndex)) {
        return 0;
    }
    type->SetKeepAlive(1);
    if (RegisterUnitType(type) == 0) {
        type->SetKeepAlive(0);
        EchoDebugMessage("ERROR: ReceiveNewUnitType: unit design %s from player %d could not be registered",
                         type->GetInternalName(), senderPlayerIndex);
        return 0;
    }
    RaiseHighestChampionID(type->GetChampionID());
    return 1;
}

int ReceiveNewUnitType(int32_t senderPlayerIndex, const uint8_t* bytes, size_t length)
{
    SmartPtr<CUnitType> type;
    type.Attach(ReadPeerUnitType(bytes, length));
    return ReceiveNewUnitType(senderPlayerIndex, type.Get());
}

int ShareNewUnitType(CUnitType* type)
{
    if (type == nullptr) {
        return 0;
    }
    SmartPtr<CUnitType> existing;
    existing.Attach(FindUnitTypeByName(type->GetInternalName()));
    if (existing) {
        return 0;
    }
    // Sent before it is registered here: a design the others never got must
    // not be trained on this machine alone.
    if (GetGameContext().IsMultiplayer()) {
        // Every receiver marks the design as a player's: so does this machine.
        type->SetUserDesigned(1);
        if (FAILED(SendNewUnitType(type))) {
            return 0;
        }
    }
    return RegisterUnitType(type);
}
