// A child grows up: its unit is spawned and it joins its destined player.

#include "game/Player/DynastyMember.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Game/ReportItemDynasty.h"
#include "game/Objects/Unit.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyUnitPlacement.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <new>

namespace
{
constexpr int32_t GROW_UP_UNIT_CLASS = 3;   // a champion

// The same threshold and fallback as IsChild uses, so a member set to this age is just grown.
int32_t GrowUpTurnAge()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->Dynasty_TurnAgeGrown : CDynastyMember::DEFAULT_TURN_AGE_GROWN;
}
} // namespace

// Only asks for the spawn. Age, unit id and player stay as they are until
// GrowUpChild_UnitCompleted gets the finished unit.
void CDynastyMember::GrowUpChild(CWorld& world)
{
    SmartPtr<CUnitType> type;
    if (!m_UnitTypeName.empty()) {
        type.Attach(FindUnitTypeByName(m_UnitTypeName.c_str()));
    }
    // A child whose ChooseChildUnitType gave up early has no type name and ends here, remaining a
    // child.
    if (type.Get() == nullptr) {
        EchoDebugMessage("WARNING: Dynasty member child %s owned by player %ld has no valid unit type, won't be "
                         "able to grow up",
                         m_Name.c_str(), long(m_Player));
        return;
    }
    SSpawnUnitFields fields;
    fields.unitClass = GROW_UP_UNIT_CLASS;
    // The unit is spawned for the present player even when the child is destined for another; the
    // handover follows once the unit exists.
    fields.owner = m_Player;
    fields.name = m_Name;
    // Column and row stay -1 unless a starting tile is drawn below, and also when that draw fails.
    fields.column = -1;
    fields.row = -1;
    fields.unitTypeName = type->GetInternalName();
    fields.creationMode = 1;
    // A player with neither capital nor sovereign sends the unit to a
    // random starting tile: drawn once here and carried by the event, so
    // every machine puts it on the same tile.
    CPlayer* player = world.GetPlayer(m_Player);
    SmartPtr<CCity> capital;
    SmartPtr<CUnit> sovereign;
    if (player != nullptr) {
        capital.Attach(player->GetCapitalCity());
        sovereign.Attach(player->GetSovereign());
    }
    if (capital.Get() == nullptr && sovereign.Get() == nullptr) {
        int32_t x = -1;
        int32_t y = -1;
        if (world.PickRandomStartingTile(x, y, 0, 0, 0, nullptr, 0, 0) != 0) {
            fields.column = x;
            fields.row = y;
        }
    }
    // The dynasty id travels with the spawn fields, tying the new unit to this member.
    world.PostGrowUpDynastyMemberChild(fields, m_ID);
}

// Finishes what GrowUpChild asked for: the member becomes an adult with a unit, then moves to its
// destined player if that one can take it. A null unit or a missing player leaves the child
// unchanged.
void CDynastyMember::GrowUpChild_UnitCompleted(CWorld& world, CUnit* unit)
{
    if (unit == nullptr) {
        EchoDebugMessage("WARNING: CDynastyMember::GrowUpChild_UnitCompleted got a null unit");
        return;
    }
    CPlayer* player = world.GetPlayer(m_Player);
    if (player == nullptr) {
        EchoDebugMessage("WARNING: Dynasty member child %s owned by player %ld, player doesn't exist, child won't "
                         "grow up",
                         m_Name.c_str(), long(m_Player));
        return;
    }
    // TakeOverMember can make the old dynasty drop its reference, and the member is still used for
    // the notice afterwards.
    SmartPtr<CDynastyMember> hold(this);
    // The age jumps straight to the grown age, so IsChild is false from here on, whatever the
    // count was before.
    m_Age = GrowUpTurnAge();
    // Without capital or sovereign the unit stays on the tile the event
    // chose for it.
    PlaceDynastyUnitWithPlayer(*player, *unit);
    if (CUnitType* type = unit->GetUnitType()) {
        type->SetMedallionImage(0, "");
    }
    // Has to be set before TakeOverMember, which finds the unit to hand over through the member.
    m_UnitID = unit->GetObjectID();
    CPlayer* destined = m_DestinedPlayer != m_Player ? world.GetPlayer(m_DestinedPlayer) : nullptr;
    if (destined != nullptr) {
        // A destined player that is dead or has no dynasty cannot take the member, so it stays and
        // its destiny is set to its present player.
        if (destined->IsDead() != 0 || destined->GetDynasty() == nullptr) {
            m_DestinedPlayer = m_Player;
        } else {
            destined->GetDynasty()->TakeOverMember(world, this, true);
        }
    }
    CPlayer* local = world.GetLocalPlayer();
    // Looked up again because TakeOverMember may have changed m_Player: a child of player 1 handed
    // to 3 is announced to those who know player 3.
    CPlayer* owner = world.GetPlayer(m_Player);
    if (local != nullptr && owner != nullptr && local->GetRelationLevelWithPlayer(owner) != 0.0f) {
        if (auto* report = new (std::nothrow) CReportItem_ChildGrown(this)) {
            report->AddRef();
            GetGamePresentation().ShowReportItem(report, 0);
            report->Release();
        }
    }
}
