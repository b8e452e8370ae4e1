// The world's side of the family events: members travelling in events,
// the first turn's marriages and marriage proposals.

#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Objects/Unit.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/WorldEventPost.h"
#include "platform/os/AsciiText.h"

#include <new>

namespace
{
// Only logs and returns null; unlike the refusal in the save section it sets no error on the
// archive.
CDynastyMember* RefuseTravellingDynastyMember(const char* reason)
{
    EchoDebugMessage("ERROR: CWorld::ReadDynastyMember: member refused: %s", reason);
    return nullptr;
}
} // namespace

// Writes name, home player and the member's own data, in the order ReadDynastyMember takes them.
// Returns 0 for a null argument or a failed write; part of the record may then already be in the
// archive.
int CWorld::WriteDynastyMember(CSaveArchive* archive, const CDynastyMember* member) const
{
    if (archive == nullptr || member == nullptr) {
        return 0;
    }
    archive->WriteString(member->GetName());
    archive->WriteInt32(member->GetHomePlayer());
    return member->Save(archive) != 0 && !archive->HasError() ? 1 : 0;
}

// Reads one member, lists it in the world and returns it with a reference for the caller. All
// checks come before the listing, so a refused member leaves the world unchanged and is freed by
// the smart pointer.
CDynastyMember* CWorld::ReadDynastyMember(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return nullptr;
    }
    std::string name;
    archive->ReadString(name);
    const int32_t home = archive->ReadInt32();
    if (archive->HasError()) {
        return RefuseTravellingDynastyMember("record cut short");
    }
    SmartPtr<CDynastyMember> member(new (std::nothrow) CDynastyMember(name.c_str(), home));
    if (member.Get() == nullptr || member->Load(archive) == 0) {
        return RefuseTravellingDynastyMember("damaged record");
    }
    // The home player and the current player are checked separately, since the member's own data
    // may name a player other than its home.
    if (GetPlayer(home) == nullptr || GetPlayer(member->GetPlayer()) == nullptr) {
        return RefuseTravellingDynastyMember("no such player");
    }
    const int32_t id = member->GetDynastyID();
    SmartPtr<CDynastyMember> known;
    known.Attach(GetDynastyMemberByID(id));
    // An id already in the list is refused, because lookups by id would go on finding the older
    // member.
    if (id < 0 || known.Get() != nullptr) {
        return RefuseTravellingDynastyMember("id missing or already listed");
    }
    AddDynastyMember(member.Get());
    // Keeps the next id above each id taken in: with 12 next, an arriving 15 moves it to 16, while
    // an arriving 8 leaves it at 12. Without this a later local member could repeat the number.
    if (NextDynastyID <= id) {
        NextDynastyID = id + 1;
    }
    // The smart pointer drops its reference on return, so the caller needs one of its own.
    member->AddRef();
    return member.Get();
}

// Gives the head of a dynasty a spouse if there is none yet. Wild creatures, wildlands and
// champion NPC factions are passed over, as is the whole step when dynasties are disabled.
void CWorld::GiveTurnZeroSpouse(CPlayer& player)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr || defs->EnableDynasties == 0) {
        return;
    }
    const int32_t index = player.GetPlayerIndex();
    if (index == WildCreaturesPlayerIndex || index == WildlandsPlayerIndex || player.IsChampNPCFaction() != 0) {
        return;
    }
    const IGameContext& context = GetGameContext();
    // In single player the human's head gets no spouse here; in multiplayer human and AI players
    // are treated alike.
    if (!context.IsMultiplayer() && !player.IsAI()) {
        return;
    }
    // Names, sex and unit design are drawn once, on the host.
    if (context.IsMultiplayer() && !context.IsHost()) {
        return;
    }
    CDynasty* dynasty = player.GetDynasty();
    CDynastyMember* head = dynasty != nullptr ? dynasty->GetHead() : nullptr;
    if (head == nullptr || head->GetSpouseID() != -1) {
        return;
    }
    CDynastyMember* spouse = nullptr;
    // The host creates the spouse first and then posts the finished member, so the receivers need
    // not draw one of their own.
    if (head->CreateSpouse(*this, nullptr, nullptr, &spouse) != 0 && context.IsMultiplayer()) {
        PostWorldEvent(*this, CEventData_CreateDynastyMemberSpouse::EVENT_NAME, [&]() -> CEventData* {
            auto* record = new (std::nothrow) CEventData_CreateDynastyMemberSpouse(head->GetDynastyID());
            // A record whose spouse could not be written is deleted here, since the event has not
            // taken it over yet. The event is then still posted, without a record.
            if (record != nullptr && WriteDynastySpouse(*record, *spouse) == 0) {
                delete record;
                record = nullptr;
            }
            return record;
        });
    }
    if (spouse != nullptr) {
        spouse->Release();
    }
}

// The block holds the member, then a flag, then the unit's army record if there is one. The flag
// is 1 only when the spouse has a unit and that unit's owner exists, so a reader knows whether
// more follows.
int CWorld::WriteDynastySpouse(CEventData_CreateDynastyMemberSpouse& record, const CDynastyMember& spouse) const
{
    CSaveArchive* block = record.CreateSpouseInfoBlock();
    if (block == nullptr || WriteDynastyMember(block, &spouse) == 0) {
        EchoDebugMessage("ERROR: CWorld: the spouse %s could not be written", spouse.GetName().c_str());
        return 0;
    }
    SmartPtr<CUnit> unit;
    unit.Attach(spouse.GetUnit(*this));
    CPlayer* owner = unit.Get() != nullptr ? GetPlayer(unit->GetOwner()) : nullptr;
    block->WriteInt32(owner != nullptr ? 1 : 0);
    if (owner != nullptr) {
        owner->WriteArmyRecord(block, unit.Get());
    }
    return block->HasError() ? 0 : 1;
}

// Offers a spouse to an unmarried head if the modifier's wanted sex matches the sovereign's. Does
// nothing in multiplayer or without a sovereign.
void CWorld::ApplyMarriageProposal(CPlayer& player, const COrvaneGameModifier& modifier)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player.GetSovereign());
    if (sovereign.Get() == nullptr) {
        return;
    }
    const CUnitType* type = sovereign->GetUnitType();
    const bool female = type != nullptr && type->GetGender() != 0;
    // A sovereign without a unit type counts as male. Text other than the two words, compared
    // without regard to case, matches neither, so no proposal is made.
    const bool wanted = (platform::EqualsNoCase(modifier.AffectedUnits, "Female") && female) ||
                        (platform::EqualsNoCase(modifier.AffectedUnits, "Male") && !female);
    CDynasty* dynasty = player.GetDynasty();
    CDynastyMember* head = dynasty != nullptr ? dynasty->GetHead() : nullptr;
    if (!wanted || head == nullptr || head->GetSpouseID() != -1 || GetGameContext().IsMultiplayer()) {
        return;
    }
    // The local player is asked through a popup and nothing is created yet. For the others the
    // spouse is made at once, and no pointer to it is asked for, so there is nothing to release.
    if (player.GetPlayerIndex() == LocalPlayerIndex) {
        GetGamePresentation().ShowMarriageProposalPopup(player.GetPlayerIndex(), modifier.StrVal.c_str());
    } else {
        head->CreateSpouse(*this, nullptr, nullptr, nullptr);
    }
}
