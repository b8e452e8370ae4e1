// What a unit does about the huts, dungeons, quest locations and wildlands
// tiles it meets on its way and where its move ends.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Objects/WildlandsTileObject.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <cmath>

namespace
{
constexpr const char* ADVENTURE_MEDALLION = "Gfx\\Medallions\\K_Adventure.png";

// The "champions only" notice of the quest locations shows once per run of
// the program.
bool g_QuestChampionsOnlyShown = false;

// The object stands on the tile the unit's current move ends on.
bool IsAtMoveTarget(const CMobileGameObject& unit, const CBasicGameObject& object)
{
    const CGridPoint target = unit.GetDestination();
    return CBasicGameObject::ComputeTileDistance(object.GetTileX(), object.GetTileY(), target.m_X, target.m_Y,
                                                 CBasicGameObject::METRIC_CHEBYSHEV) == 0;
}

// Owners that take no part in visits: the wild creatures and the champion
// NPCs. Without a world every owner does.
bool IsCreatureOrNPCOwner(const CWorld* world, int32_t owner)
{
    return world != nullptr && (world->IsWildCreaturesPlayer(owner) != 0 || world->IsChampNPCPlayer(owner) != 0);
}
} // namespace

int CUnit::OnMeetGoodieHut(CBasicGameObject* other, const SVector3& position, int32_t code)
{
    CMobileGameObject::OnMeetGoodieHut(other, position, code);
    auto* hut = dynamic_cast<CGoodieHut*>(other);
    const CWorld* world = GetWorld();
    if (hut == nullptr || IsCaravan() || IsCreatureOrNPCOwner(world, GetOwner())) {
        return 0;
    }
    const bool wildlands = world != nullptr && world->IsWildlandsPlayer(GetOwner()) != 0;
    if (code == COLLISION_PATH_SEARCH) {
        // A wildlands creature keeps off the huts it does not guard.
        if (wildlands && !hut->IsGuardian(this)) {
            SetInteractionStopped(true);
            return 1;
        }
        return 0;
    }
    if (code != COLLISION_ARRIVAL || wildlands) {
        return 0;
    }
    // A hut passed on the way is not entered.
    if (IsAtMoveTarget(*this, *hut)) {
        hut->OnUnitArrived(this);
    }
    return 1;
}

int CUnit::OnMeetDungeon(CBasicGameObject* other, const SVector3& position, int32_t code)
{
    CMobileGameObject::OnMeetDungeon(other, position, code);
    if (other == nullptr) {
        return 0;
    }
    if (code == COLLISION_PATH_SEARCH && !IsAtMoveTarget(*this, *other)) {
        SetInteractionStopped(true);
        return 1;
    }
    const CWorld* world = GetWorld();
    const SVector3& at = other->GetPosition();
    if (code == COLLISION_ARRIVAL && (world == nullptr || world->IsWildCreaturesPlayer(GetOwner()) == 0) &&
        std::fabs(position.x - at.x) < 0.001f && std::fabs(position.y - at.y) < 0.001f) {
        // Every machine enters through the unit's own event.
        RequestEnterDungeon(other);
        return 1;
    }
    return 0;
}

int CUnit::OnMeetQuestLocation(CBasicGameObject* other, const SVector3& position, int32_t code)
{
    CMobileGameObject::OnMeetQuestLocation(other, position, code);
    auto* location = dynamic_cast<CQuestLocation*>(other);
    if (location == nullptr || code != COLLISION_ARRIVAL || !IsAtMoveTarget(*this, *location)) {
        return 0;
    }
    const CWorld* world = GetWorld();
    if (IsChampion()) {
        if (location->IsKnownToPlayer(GetOwner()) && !IsCreatureOrNPCOwner(world, GetOwner())) {
            location->OnVisited(this);
            return 1;
        }
        return 0;
    }
    if (IsOwnedByLocalPlayer() && !g_QuestChampionsOnlyShown) {
        g_QuestChampionsOnlyShown = true;
        GetGamePresentation().ShowMessageBox(GetGameText("GoodieHutText", "GoodieHutReqsNotMetTitle"),
                                             GetGameText("QuestText", "QuestChampionsOnly"), ADVENTURE_MEDALLION, 0);
    }
    return 0;
}

int CUnit::OnMeetWildlandsTile(CBasicGameObject* other, const SVector3& position, int32_t code)
{
    CMobileGameObject::OnMeetWildlandsTile(other, position, code);
    const auto* tile = dynamic_cast<const CWildlandsTileObject*>(other);
    const CWorld* world = GetWorld();
    if (tile == nullptr || code != COLLISION_BEFORE_STEP || world == nullptr || GetOwner() == -1) {
        return 0;
    }
    CWildlandsInstance* area = world->FindWildlandsTileObjectByKey(tile->GetAreaID());
    if (area == nullptr || area->IsConquered() != 0 || area->HasVisitor(GetOwner()) != 0) {
        return 0;
    }
    if (IsOwnedByLocalPlayer()) {
        SmartPtr<CMiniCutSceneData> scene;
        scene.Attach(area->GetMiniCutScene());
        if (scene) {
            GetGamePresentation().ShowMiniCutScene(GetOwner(), *scene, this);
        }
    }
    area->AddVisitor(GetOwner());
    return 0;
}
