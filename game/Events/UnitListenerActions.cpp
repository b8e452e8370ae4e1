// The unit commands that its actions post: building the improvement of its
// build action (or the harvester of its tile's resource) and upgrading its
// troop grouping.
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

namespace
{
// Sub-tile data of an improvement built by a unit: the whole tile.
constexpr uint32_t WHOLE_TILE_SUBTILES = 15;

// Whether the unit may order this type built at (x, y): the type its build
// action names, where that action is valid, or the owner's harvester of
// the resource on the unit's tile.
bool IsBuildOffered(const CUnit& unit, CPlayer& owner, const CImprovementType& type, int32_t x, int32_t y)
{
    const std::string unlocked = unit.GetUnlockedImprovementName();
    if (!unlocked.empty() && platform::EqualsNoCase(unlocked.c_str(), type.GetInternalName())) {
        return unit.ValidateAction(CUnit::ACTION_BUILD_IMPROVEMENT, x, y, 1, 0, nullptr, -1, 0, nullptr) != 0;
    }
    const CWorld* world = GetWorld();
    SmartPtr<CResourceHoard> hoard;
    if (world != nullptr) {
        hoard.Attach(world->FindResourceHoardAtTile(unit.GetTileX(), unit.GetTileY(), false));
    }
    SmartPtr<CResourceType> resource;
    if (hoard) {
        resource.Attach(hoard->GetResourceType());
    }
    SmartPtr<CImprovementType> harvester;
    if (resource) {
        harvester.Attach(owner.FindBuildableImprovementForResource(resource.Get()));
    }
    return harvester.Get() == &type;
}
} // namespace

void CUnitListener::OnBuildImprovementCommand(CEvent& event, const CEventData_GenericUnitMsg& record)
{
    CPlayer* owner = PeekWorldPlayer(m_Unit->GetOwner());
    if (owner == nullptr) {
        return;
    }
    // The position carries tile coordinates; a peer's float beyond 32 bits
    // (or not a number) gives a tile off every map.
    const int32_t x = CSectorMapper::TruncateWorldCoordinate(record.GetPosition().x);
    const int32_t y = CSectorMapper::TruncateWorldCoordinate(record.GetPosition().y);
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(record.GetText().c_str()));
    if (!type) {
        return;
    }
    if (IsDecidingMachine() &&
        (x != m_Unit->GetTileX() || y != m_Unit->GetTileY() || !IsBuildOffered(*m_Unit, *owner, *type, x, y))) {
        const char* level = RefusalLevel(event);
        EchoDebugMessage("%s: CUnitListener: unit %d may not build a %s at tile %d, %d; refused", level,
                         m_Unit->GetObjectID(), type->GetInternalName(), x, y);
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    CImprovementBuildInfo request(m_Unit->GetOwner(), type.Get());
    request.SetName(type->GetInternalName());
    request.SetTile(x, y, SubTileData(WHOLE_TILE_SUBTILES), 0);
    if (owner->BuildWildImprovement(request) == 0) {
        EchoDebugMessage("WARNING: Unit %s unsuccessfully built a %s at tile %d, %d.", m_Unit->GetName().c_str(),
                         type->GetInternalName(), x, y);
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // What a unit builds in the field is a pioneer's work: the turn's end
    // hands it to the land's owner or razes it.
    if (CWorld* world = GetWorld()) {
        SmartPtr<CImprovement> built;
        built.Attach(world->GetImprovementAtTile(x, y));
        if (built && built->GetOwner() == m_Unit->GetOwner()) {
            built->SetBuiltByPioneer(1);
        }
    }
    // The builders settle in what they built; a champion goes on.
    if (!m_Unit->IsChampion()) {
        if (m_Unit->IsInArmy() || m_Unit->IsArmy()) {
            m_Unit->LeaveArmy();
        }
        m_Unit->Destroy(1, 1);
        m_Unit->SetRegistered(false);
    }
    SetOutcome(event, OUTCOME_APPLIED);
}

void CUnitListener::OnUpgradeGroupCommand(CEvent& event, const CEventData_GenericUnitMsg& record)
{
    std::string why;
    if (IsDecidingMachine() &&
        m_Unit->ValidateActionAtOwnTile(CUnit::ACTION_UPGRADE_GROUP, 0, 1, &why, -1, 0, nullptr) == 0) {
        const char* level = RefusalLevel(event);
        EchoDebugMessage("%s: CUnitListener: unit %d may not upgrade its group: %s; refused", level,
                         m_Unit->GetObjectID(), why.c_str());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    m_Unit->UpgradeGroup();
    SetOutcome(event, OUTCOME_APPLIED);
}
