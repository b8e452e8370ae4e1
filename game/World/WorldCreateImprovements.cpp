// The world's creation of improvements from build requests, and the count
// of limited improvement types in the game.
#include "game/World/GameText.h"
#include "game/World/World.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/FactionConfig.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TileFootprint.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/ImprovementBuildInfo.h"

namespace
{
constexpr uint32_t QUARTER_1 = 1;
constexpr uint32_t QUARTER_2 = 2;
constexpr uint32_t QUARTER_4 = 4;
constexpr uint32_t QUARTER_8 = 8;
constexpr uint32_t WHOLE_TILE = 15;
constexpr int32_t FACING_COUNT = 8;
constexpr float ONE_QUARTER_EFFECT_SCALE = 0.5f;

struct SFootprintEntry
{
    int32_t dx;
    int32_t dy;
    uint32_t quarters;
};

// The owner faction's environment terrain type; -1 without an owner or faction.
int32_t GetOwnerEnvironmentTerrainType(const CPlayer* owner)
{
    if (owner == nullptr) {
        return -1;
    }
    CDataDefObject* faction = owner->GetFaction();
    if (faction == nullptr) {
        return -1;
    }
    const CFactionConfig* config = dynamic_cast<const CFactionConfig*>(faction);
    const int32_t environment = config != nullptr ? config->GetEnvironmentTerrainType() : -1;
    faction->Release();
    return environment;
}

bool IsSingleQuarter(uint32_t quarters)
{
    return quarters == QUARTER_1 || quarters == QUARTER_2 || quarters == QUARTER_4 || quarters == QUARTER_8;
}

// The tiles and quarters an improvement of the type's quarters covers for a
// request placed on the quarters of requestMask at (x, y). A four-quarter
// improvement placed on one quarter reaches over to the neighbouring tile.
void FillFootprint(CTileFootprint& footprint, const COrvaneSectorMapper& mapper, int32_t x, int32_t y,
                   uint32_t typeQuarters, uint32_t requestMask)
{
    footprint.Clear();
    std::vector<SFootprintEntry> entries;
    if (typeQuarters == WHOLE_TILE) {
        switch (requestMask) {
        case WHOLE_TILE:
        case QUARTER_1:
            entries = {{0, 0, WHOLE_TILE}};
            break;
        case QUARTER_2:
            entries = {{0, 0, QUARTER_2}, {1, 0, QUARTER_1}, {1, 0, QUARTER_8}, {0, 0, QUARTER_4}};
            break;
        case QUARTER_4:
            // The corner where four tiles meet (the mask-2 place is the one
            // straddling two tiles side by side).
            entries = {{0, 0, QUARTER_4}, {1, 0, QUARTER_8}, {1, -1, QUARTER_1}, {0, -1, QUARTER_2}};
            break;
        case QUARTER_8:
            entries = {{0, 0, QUARTER_8}, {0, 0, QUARTER_4}, {0, -1, QUARTER_2}, {0, -1, QUARTER_1}};
            break;
        default:
            break;
        }
    } else if (IsSingleQuarter(typeQuarters)) {
        entries = {{0, 0, requestMask}};
    }
    for (const SFootprintEntry& entry : entries) {
        const int32_t tileX = x + entry.dx;
        const int32_t tileY = y + entry.dy;
        // The neighbour of an edge tile lies off the map: packing it would
        // wrap to the far side of the 16-bit range and claim a stranger's tile.
        if (!mapper.IsTileInBounds(tileX, tileY)) {
            EchoDebugMessage("WARNING: CWorld::CreateImprovement: footprint tile %d,%d is off the map, left out",
                             tileX, tileY);
            continue;
        }
        footprint.AddTile(uint16_t(tileX), uint16_t(tileY), SubTileData(entry.quarters));
    }
}
} // namespace

CImprovement* CWorld::CreateImprovement(CImprovementBuildInfo* buildInfo)
{
    if (buildInfo == nullptr) {
        return nullptr;
    }
    buildInfo->ObjectID = ClaimObjectID(NextImprovementID, buildInfo->ObjectID);
    const int32_t id = buildInfo->ObjectID;
    if (buildInfo->Name.empty()) {
        const char* word = GetGameTextOrKey("DefaultObjectNames", "Improvement");
        FormatString(buildInfo->Name, "%s %d", word != nullptr ? word : "Improvement", id);
    }
    const int32_t environmentType = GetOwnerEnvironmentTerrainType(GetPlayer(buildInfo->Owner));
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return nullptr;
    }

    CBasicGameObject* object = CreateImprovementObject(nullptr, id, buildInfo->Name.c_str(), environmentType);
    CImprovement* improvement = dynamic_cast<CImprovement*>(object);
    if (improvement == nullptr) {
        if (object != nullptr) {
            EchoDebugMessage("ERROR: CWorld::CreateImprovement: the improvement factory made another kind of object");
            object->SetDestroyed(true, false);
            object->Release();
        }
        return nullptr;
    }
    CImprovementType* type = buildInfo->GetType();
    // The improvement holds its own reference.
    improvement->SetImprovementType(type);
    const char* typeName = type != nullptr ? type->GetInternalName() : nullptr;
    improvement->SetCreationWord(buildInfo->CompletionWord);

    const int32_t facing = buildInfo->Facing;
    improvement->SetFacing(facing >= 0 && facing < FACING_COUNT ? facing : (platform::CrtRand() % 4) * 2);
    improvement->SetOwner(buildInfo->Owner);
    const uint32_t typeQuarters = improvement->GetTypeQuarters();
    if (typeQuarters != 0) {
        improvement->SetColorIndex(buildInfo->ColorIndex);
        improvement->SetHarborDirection(buildInfo->Direction);
    }
    // The owner's faction decides how its buildings look.
    const CPlayer* owner = GetPlayer(buildInfo->Owner);
    improvement->SetArtStyle(owner != nullptr ? owner->GetBuildingStyle() : nullptr);
    // The site is cleared: a world prop standing there goes, and a building
    // that takes quarters of the tile fells its forest. The terrain stays:
    // the yields of the tile remain those of its land.
    DestroyWorldPropAtTile(buildInfo->GetTileX(), buildInfo->GetTileY(), false);
    if (typeQuarters != 0) {
        DestroyForestAtTile(buildInfo->GetTileX(), buildInfo->GetTileY(), -1, 0);
        GetGamePresentation().OnTileChanged(buildInfo->GetTileX(), buildInfo->GetTileY());
    }

    CTileFootprint footprint;
    float effectScale = 1.0f;
    if (typeQuarters != 0) {
        FillFootprint(footprint, *mapper, buildInfo->GetTileX(), buildInfo->GetTileY(), typeQuarters,
                      buildInfo->GetQuarterMask());
        if (IsSingleQuarter(typeQuarters)) {
            effectScale = ONE_QUARTER_EFFECT_SCALE;
        }
        for (int32_t i = 0; i < footprint.GetNumTiles(); ++i) {
            improvement->AddPlacedTile(footprint.GetTileX(i), footprint.GetTileY(i),
                                       footprint.GetQuarterData(i).m_Value);
        }
    }

    if (footprint.GetNumTiles() > 0 && footprint.GetQuarterData(0).m_Value == WHOLE_TILE) {
        improvement->SetPosition(float(mapper->TileXToWorld(footprint.GetTileX(0), true)),
                                 float(mapper->TileYToWorld(footprint.GetTileY(0), true)), 0.0f);
    } else {
        improvement->SetPosition(buildInfo->Position);
    }
    // Setting the position filed the improvement with the mapper; only a
    // type that covers quarters is registered on the map.
    if (typeQuarters != 0) {
        improvement->SetRegistered(true);
    }

    if (typeName != nullptr && !ImprovementTypeClaimsNoTiles(typeName)) {
        improvement->MarkPlacedQuadrants(1);
    }
    AddImprovement(improvement);
    if (typeName != nullptr && improvement->GetTypeAllowedPerGame() != -1) {
        RegisterLimitedImprovement(typeName);
    }
    if (typeName != nullptr && ImprovementTypeWantsPlantingEffect(typeName)) {
        improvement->QueueEffect("ImprovementPlanted", effectScale, 0.0f, 0.0f, 0.0f);
    }
    improvement->SetFootprint(footprint);
    // The manager's reference for the caller.
    return improvement;
}

int32_t CWorld::RegisterLimitedImprovement(const char* typeName)
{
    if (typeName == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(ImprovementLock);
    return ++LimitedImprovements[typeName];
}

int32_t CWorld::UnregisterLimitedImprovement(const char* typeName)
{
    if (typeName == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(ImprovementLock);
    const auto found = LimitedImprovements.find(typeName);
    if (found == LimitedImprovements.end() || found->second <= 0) {
        EchoDebugMessage("Removed an instance of limited improvement %s, but none were registered", typeName);
        return 0;
    }
    return --found->second;
}

int32_t CWorld::GetLimitedImprovementCount(const char* typeName) const
{
    if (typeName == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(ImprovementLock);
    const auto found = LimitedImprovements.find(typeName);
    return found != LimitedImprovements.end() ? found->second : 0;
}

int32_t CWorld::IsUnderWorldLimit(const CImprovementType* type) const
{
    if (type == nullptr) {
        return 0;
    }
    const int32_t limit = type->GetAllowedPerGame();
    if (limit == -1) {
        return 1;
    }
    return uint32_t(GetLimitedImprovementCount(type->GetInternalName())) < uint32_t(limit) ? 1 : 0;
}
