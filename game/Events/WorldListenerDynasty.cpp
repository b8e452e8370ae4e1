// The world listener's dynasty steps: births, a spouse the host made, and a
// child's new name. Births and spouses are decided on one machine (outside
// multiplayer, or the host) and reach the others as saved members inside
// the event, so no machine draws a name, sex or allegiance of its own.

#include "game/Events/WorldListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Objects/Unit.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

namespace
{
// The deciding machine makes the child; a host also writes it into the
// event for the other machines.
void MakeDynastyChild(CWorld& world, CEventData_CreateDynastyMemberChild& record, bool host)
{
    SmartPtr<CDynastyMember> mother;
    mother.Attach(world.GetDynastyMemberByID(record.GetMemberID()));
    if (mother.Get() == nullptr) {
        return;
    }
    SmartPtr<CDynastyMember> child;
    CDynastyMember* made = nullptr;
    mother->CreateChild(world, 1, &made);
    child.Attach(made);
    if (host && child.Get() != nullptr) {
        world.WriteDynastyMember(record.CreateChildInfoBlock(), child.Get());
    }
}

// Another machine takes the host's child: its parents list it, its player's
// dynasty holds it and the birth is announced.
void TakeDynastyChildFromHost(CWorld& world, const CEventData_CreateDynastyMemberChild& record)
{
    if (!record.GetChildInfo().IsPresent()) {
        return;
    }
    SmartPtr<CDynastyMember> child;
    child.Attach(world.ReadDynastyMember(record.GetChildInfo().GetArchive()));
    if (child.Get() == nullptr) {
        return;
    }
    SmartPtr<CDynastyMember> mother;
    mother.Attach(world.GetDynastyMemberByID(child->GetMotherID()));
    SmartPtr<CDynastyMember> father;
    father.Attach(world.GetDynastyMemberByID(child->GetFatherID()));
    if (mother.Get() != nullptr) {
        mother->AddChildID(child->GetDynastyID());
        mother->SetTurnsSinceLastChild(0);
    }
    if (father.Get() != nullptr) {
        father->AddChildID(child->GetDynastyID());
    }
    if (CPlayer* player = world.GetPlayer(child->GetPlayer())) {
        player->AddDynastyMember(child.Get());
    }
    child->AnnounceBirth(world, 1);
}

// The spouse's unit joins what the host joined it to on the tile where the
// host put it: the capital, the sovereign's city or the sovereign's army.
void SettleDynastySpouseUnit(CPlayer& player, CUnit& unit)
{
    SmartPtr<CCity> capital;
    capital.Attach(player.GetCapitalCity());
    if (capital.Get() != nullptr) {
        if (capital->GetHubTileX() == unit.GetTileX() && capital->GetHubTileY() == unit.GetTileY()) {
            unit.SetCity(capital.Get());
        }
        return;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player.GetSovereign());
    if (sovereign.Get() == nullptr || sovereign->GetTileX() != unit.GetTileX() ||
        sovereign->GetTileY() != unit.GetTileY()) {
        return;
    }
    if (sovereign->GetCity() != nullptr) {
        unit.SetCity(sovereign->GetCity());
    } else {
        JoinUnitToArmy(&unit, sovereign.Get());
    }
}

// Another machine takes the spouse the host made at the start of the game,
// with its unit.
void TakeDynastySpouseFromHost(CWorld& world, const CEventData_CreateDynastyMemberSpouse& record)
{
    CSaveArchive* archive = record.GetSpouseInfo().GetArchive();
    SmartPtr<CDynastyMember> member;
    member.Attach(world.GetDynastyMemberByID(record.GetMemberID()));
    if (!record.GetSpouseInfo().IsPresent() || member.Get() == nullptr) {
        return;
    }
    SmartPtr<CDynastyMember> spouse;
    spouse.Attach(world.ReadDynastyMember(archive));
    if (spouse.Get() == nullptr) {
        return;
    }
    if (spouse->GetSpouseID() != member->GetDynastyID() || spouse->GetPlayer() != member->GetPlayer()) {
        EchoDebugMessage("ERROR: CWorldListener: the spouse %s does not belong to member %d; not married",
                         spouse->GetName().c_str(), record.GetMemberID());
        return;
    }
    member->SetSpouse(spouse.Get());
    CPlayer* player = world.GetPlayer(member->GetPlayer());
    if (player == nullptr) {
        return;
    }
    if (archive->ReadInt32() != 0 && !archive->HasError()) {
        SmartPtr<CUnit> unit;
        CUnit* read = nullptr;
        if (player->ReadArmyRecord(archive, &read) != 0) {
            unit.Attach(read);
        }
        if (unit.Get() != nullptr) {
            SettleDynastySpouseUnit(*player, *unit);
        }
    }
    player->AddDynastyMember(spouse.Get());
}
} // namespace

void CWorldListener::OnDynastyEvent(CWorld& world, CEvent& event, int32_t which)
{
    if (which == EVENT_CREATE_DYNASTY_MEMBER_CHILD) {
        auto* record = dynamic_cast<CEventData_CreateDynastyMemberChild*>(event.GetPayload());
        if (record == nullptr) {
            return;
        }
        if (IsDecidingMachine()) {
            MakeDynastyChild(world, *record, IsMultiplayerGame());
        } else {
            TakeDynastyChildFromHost(world, *record);
        }
        return;
    }
    if (which == EVENT_CREATE_DYNASTY_MEMBER_SPOUSE) {
        // The host made the spouse before it posted the event.
        const auto* record = dynamic_cast<const CEventData_CreateDynastyMemberSpouse*>(event.GetPayload());
        if (record != nullptr && !IsDecidingMachine()) {
            TakeDynastySpouseFromHost(world, *record);
        }
        return;
    }
    const auto* record = dynamic_cast<const CEventData_ChangeDynastyMemberChildName*>(event.GetPayload());
    SmartPtr<CDynastyMember> member;
    if (record != nullptr) {
        member.Attach(world.GetDynastyMemberByID(record->GetMemberID()));
    }
    if (member.Get() != nullptr) {
        member->SetName(record->GetName());
    }
}
