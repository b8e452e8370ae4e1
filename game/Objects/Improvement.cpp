#include "game/Objects/Improvement.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <new>

namespace
{
constexpr int32_t RANDOM_RANGE = 100;

// A text of the registered type of that name; null without the type or the
// text. The registry keeps the type, and with it the text, alive.
const char* FindImprovementTypeText(const std::string& typeName,
                                    const std::string& (CImprovementType::*text)() const)
{
    if (typeName.empty()) {
        return nullptr;
    }
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(typeName.c_str()));
    if (!type || ((*type).*text)().empty()) {
        return nullptr;
    }
    return ((*type).*text)().c_str();
}
constexpr float HALF_PI = 1.57079633f;

// The game constants' default zone of control of an improvement, for an
// improvement without a type or a type that keeps the defaults.
int32_t DefaultZOCRadius()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->ZOCImprovementInfluenceRadius : 0;
}

float DefaultZOCInfluence()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->ZOCImprovementInfluence : 0.0f;
}

int32_t DefaultSightRadius()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->DefaultImprovementSightRadius : 0;
}

// The owner faction's environment terrain type; -1 without a faction.
int32_t GetEnvironmentTerrainTypeOf(const CPlayer* owner)
{
    CDataDefObject* faction = owner->GetFaction();
    if (faction == nullptr) {
        return -1;
    }
    const CFactionConfig* config = dynamic_cast<const CFactionConfig*>(faction);
    const int32_t environment = config != nullptr ? config->GetEnvironmentTerrainType() : -1;
    faction->Release();
    return environment;
}

CBasicGameObject* ConstructImprovement(CImprovementType*, int32_t environmentType)
{
    CImprovement* improvement = new (std::nothrow) CImprovement(nullptr);
    if (improvement != nullptr) {
        improvement->SetImposedEnvironment(environmentType);
    }
    return improvement;
}
} // namespace

CImprovement::CImprovement(const char* typeName)
{
    SetKind(OBJECT_KIND_IMPROVEMENT);
    SetSightRadius(1);
    m_RandomValue = platform::CrtRand() % RANDOM_RANGE;
    if (SetImprovementType(typeName) == 0) {
        m_ZOCRadius = DefaultZOCRadius();
        m_ZOCInfluence = DefaultZOCInfluence();
    }
    SetKeepAlive(1);
}

CImprovement::~CImprovement()
{
    Clear();
}

void CImprovement::Clear()
{
    m_TypeName.clear();
    m_ArtStyle.clear();
    m_TileDesign.clear();
    m_ConstructionTileDesign.clear();
    m_DrawnIcon.clear();
    m_DrawnIconConstruction.clear();
    m_DrawnIconDefended.clear();
    m_Thumbnail.clear();
    m_ResourceHoardName.clear();
    m_CurrentIcon.clear();
    m_CurrentDefendedIcon.clear();
    m_PlacedTiles.clear();
    m_IsOutpost = 0;
    m_ServedCityID = -1;
    m_LimitedUnitTurnCounter = 0;
    m_LimitedUnitTurnInterval = -1;
    m_BuildTurnsElapsed = 0;
    m_UpgradeFromID = -1;
    m_IsBeingReplaced = 0;
    m_QueuedInCityID = -1;
    m_AttachedToOutpostID = -1;
    m_PendingAttachedIDs.clear();
}

void CImprovement::SetDestroyed(bool destroyed, bool removeSight)
{
    if (IsDestroyed()) {
        return;
    }
    if (!destroyed) {
        CSelectableObject::SetDestroyed(destroyed, removeSight);
        return;
    }
    // The attached upgrades are known by id only until they are objects of
    // their own; their destruction is requested by the outpost's owner then.
    m_PendingAttachedIDs.clear();
    // A finished improvement keeps its count in the game: it was built.
    if (HasImprovementType() && m_ConstructionComplete == 0 && GetTypeAllowedPerGame() != -1) {
        CWorld* world = GetWorld();
        if (world != nullptr) {
            world->UnregisterLimitedImprovement(m_TypeName.c_str());
        }
    }
    if (!IsEmptyLot()) {
        MarkPlacedQuadrants(0);
    }
    CSelectableObject::SetDestroyed(destroyed, removeSight);
}

void CImprovement::SetOwner(int32_t player)
{
    if (player == GetOwner()) {
        return;
    }
    CSelectableObject::SetOwner(player);
    CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(player) : nullptr;
    if (owner == nullptr) {
        return;
    }
    m_ImposedEnvironment = IsStandaloneOutpost() ? -1 : GetEnvironmentTerrainTypeOf(owner);
    if (owner->GetControllerKind() == CPlayer::CONTROLLER_MINOR_FACTION) {
        m_ProjectsZOC = m_IsOutpost;
        m_ZOCActive = 1;
    } else if (m_IsOutpost != 0) {
        const bool ownZone =
            GetTypeValue("ZOCPowerIsDefault", 1.0) == 0.0 || GetTypeValue("ZOCRadiusIsDefault", 1.0) == 0.0;
        m_ProjectsZOC = HasImprovementType() && ownZone ? 1 : 0;
        m_ZOCActive = m_ProjectsZOC;
    } else {
        m_ProjectsZOC = 0;
        m_ZOCActive = 1;
    }
    // TODO: move the type's player modifiers of a finished improvement from
    // the previous owner to the new one once game modifiers exist.
}

int32_t CImprovement::SetImprovementType(const char* typeName)
{
    if (typeName == nullptr || typeName[0] == '\0' || m_TypeName == typeName) {
        return 0;
    }
    const std::string artStyle = m_ArtStyle;
    if (!m_TypeName.empty()) {
        // The old type's art goes with it; the new type's is looked up anew.
        m_ArtStyle.clear();
        m_TileDesign.clear();
        m_ConstructionTileDesign.clear();
        m_DrawnIcon.clear();
        m_DrawnIconConstruction.clear();
        m_DrawnIconDefended.clear();
        m_Thumbnail.clear();
        m_CurrentIcon.clear();
        m_CurrentDefendedIcon.clear();
    }
    m_TypeName = typeName;
    SetArtStyle(artStyle.c_str());

    if (m_ConstructionComplete != 0 || m_IsCityHub != 0) {
        m_ConstructionProgress = GetConstructionCost();
        const int32_t typeSight = int32_t(GetTypeValue("Sight", 0.0));
        if (m_OwnerCityID != -1) {
            SetSightRadius(typeSight);
        } else {
            const int32_t sight = typeSight + m_ZOCRadius;
            SetSightRadius(sight != 0 ? sight : DefaultSightRadius());
        }
    } else {
        const bool powerIsDefault = GetTypeValue("ZOCPowerIsDefault", 1.0) != 0.0;
        const bool radiusIsDefault = GetTypeValue("ZOCRadiusIsDefault", 1.0) != 0.0;
        m_ZOCInfluence = powerIsDefault ? DefaultZOCInfluence()
                                        : float(GetTypeValue("ZOCPower", DefaultZOCInfluence()));
        m_ZOCRadius = radiusIsDefault ? DefaultZOCRadius()
                                      : int32_t(GetTypeValue("ZOCMinRadius", DefaultZOCRadius()));
        m_ConstructionCost = GetConstructionCost();
    }
    m_ZOCTurnCounter = 0;
    RequestRebuild(true);
    return 1;
}

bool CImprovement::IsOfType(const char* typeName) const
{
    return typeName != nullptr && !m_TypeName.empty() && m_TypeName == typeName;
}

int32_t CImprovement::GetTypeAllowedPerGame() const
{
    return int32_t(GetTypeValue("AllowedPerGame", -1.0));
}

int32_t CImprovement::GetTypeAllowedPerFaction() const
{
    return int32_t(GetTypeValue("AllowedPerFaction", -1.0));
}

bool CImprovement::IsEmptyLot() const
{
    return GetTypeValue("IsEmptyLot", 0.0) != 0.0;
}

uint32_t CImprovement::GetTypeQuarters() const
{
    return m_TypeName.empty() ? 0 : GetImprovementTypeQuarters(m_TypeName.c_str());
}

void CImprovement::SetArtStyle(const char* style)
{
    m_ArtStyle = style != nullptr ? style : "";
    if (m_TypeName.empty()) {
        EchoDebugMessage(
            "WARNING: New improvement %d, owned by %d, has no improvement type!  No graphics information can be "
            "found",
            GetObjectID(), GetOwner());
        return;
    }
    // TODO: copy the tile designs, icons, thumbnail and selection sounds of
    // the type's art pack for the style once the art definitions exist; the
    // improvement has empty art texts until then, which it tolerates.
}

void CImprovement::SetOwnerCity(int32_t cityId)
{
    m_OwnerCityID = cityId;
}

void CImprovement::SetIsOutpost(int32_t outpost)
{
    m_IsOutpost = outpost;
    if (outpost == 0) {
        m_ZOCActive = 1;
        m_ProjectsZOC = 0;
        return;
    }
    const bool outpostUpgrade = GetTypeValue("IsOutpostUpgrade", 0.0) != 0.0;
    const bool allDefaults =
        GetTypeValue("ZOCPowerIsDefault", 1.0) != 0.0 && GetTypeValue("ZOCRadiusIsDefault", 1.0) != 0.0;
    const int32_t projects = HasImprovementType() && !outpostUpgrade && !allDefaults ? 1 : 0;
    m_ZOCActive = projects;
    m_ProjectsZOC = projects;
    if (IsStandaloneOutpost()) {
        m_ImposedEnvironment = -1;
    }
}

bool CImprovement::IsStandaloneOutpost() const
{
    return m_IsOutpost != 0 && GetTypeValue("RequiresResource", 0.0) == 0.0 &&
           GetTypeValue("IsOutpostUpgrade", 0.0) == 0.0;
}

void CImprovement::AddPlacedTile(int32_t x, int32_t y, uint32_t quadrantMask)
{
    SPlacedTile tile;
    tile.TileX = x;
    tile.TileY = y;
    tile.SubTiles = SubTileData(quadrantMask);
    m_PlacedTiles.push_back(tile);
}

bool CImprovement::GetPlacedTile(uint32_t index, int32_t* x, int32_t* y, SubTileData* subTiles) const
{
    if (index >= m_PlacedTiles.size()) {
        return false;
    }
    const SPlacedTile& tile = m_PlacedTiles[index];
    if (x != nullptr) {
        *x = tile.TileX;
    }
    if (y != nullptr) {
        *y = tile.TileY;
    }
    if (subTiles != nullptr) {
        *subTiles = tile.SubTiles;
    }
    return true;
}

void CImprovement::MarkPlacedQuadrants(int32_t value) const
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    for (const SPlacedTile& tile : m_PlacedTiles) {
        mapper->SetQuadrantMarks(tile.TileX, tile.TileY, 0, int32_t(tile.SubTiles.m_Value & 0xFFu), value);
    }
}

float CImprovement::RotationIndexToAngle(int32_t index)
{
    switch (index) {
    case 1:
        return HALF_PI;
    case 2:
        return 2.0f * HALF_PI;
    case 3:
        return 3.0f * HALF_PI;
    default:
        return 0.0f;
    }
}

float CImprovement::GetConstructionCost() const
{
    // TODO: the cost in the owner city (its cost factors) once improvement
    // types compute it; the type's plain labour until then.
    return float(GetTypeValue("LaborToBuild", 0.0));
}

void CImprovement::DeductConstructionCostsEx(int32_t refund)
{
    (void)refund;
    CWorld* world = GetWorld();
    if (world == nullptr || world->GetPlayer(GetOwner()) == nullptr) {
        EchoDebugMessage("WARNING: Trying to deduct the construction costs of improvement %s that has no player to "
                         "deduct from, guess you get this one for free...",
                         GetName().c_str());
        return;
    }
    if (!HasImprovementType()) {
        EchoDebugMessage("WARNING: Trying to deduct the construction costs of improvement %s with no improvement "
                         "type to get construction costs from",
                         GetName().c_str());
        return;
    }
    // TODO: the costs are the type's "ConstructionResourceCost" game
    // modifiers; nothing is deducted until game modifiers exist.
}

int32_t CImprovement::OnConstructionComplete(int32_t skipReport, int32_t quiet)
{
    (void)skipReport;
    (void)quiet;
    m_ConstructionComplete = 1;
    CWorld* world = GetWorld();
    if (world == nullptr || !HasImprovementType() || world->GetPlayer(GetOwner()) == nullptr) {
        return 0;
    }
    CCity* city = m_OwnerCityID != -1 ? world->GetCityByID(m_OwnerCityID) : nullptr;
    if (city == nullptr && GetTypeValue("IsCityHub", 0.0) != 0.0) {
        return 0;
    }
    m_ConstructionProgress = GetConstructionCost();
    const int32_t typeSight = int32_t(GetTypeValue("Sight", 0.0));
    if (city != nullptr) {
        SetSightRadius(typeSight);
    } else {
        const int32_t sight = typeSight + m_ZOCRadius;
        SetSightRadius(sight != 0 ? sight : DefaultSightRadius());
    }
    m_CurrentIcon = m_DrawnIcon;
    m_CurrentDefendedIcon = m_DrawnIconDefended;
    RequestRebuild(true);
    // TODO: the completion modifiers, the replaced improvement, the city's
    // report and the achievement message come with game modifiers and the
    // city's improvements.
    if (city != nullptr) {
        city->Release();
    }
    return 1;
}

const char* CImprovement::GetTypeInternalName() const
{
    return m_TypeName.empty() ? nullptr : m_TypeName.c_str();
}

const char* CImprovement::GetTypeDisplayName() const
{
    return FindImprovementTypeText(m_TypeName, &CImprovementType::GetDisplayName);
}

const char* CImprovement::GetTypeAIName() const
{
    return FindImprovementTypeText(m_TypeName, &CImprovementType::GetAIName);
}

double CImprovement::GetTypeValue(const char* fieldName, double defaultValue) const
{
    if (m_TypeName.empty() || fieldName == nullptr) {
        return defaultValue;
    }
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(m_TypeName.c_str()));
    double value = defaultValue;
    if (type && type->FindNumericField(fieldName, &value)) {
        return value;
    }
    return defaultValue;
}

void CImprovement::MarkAsCityHub()
{
    m_IsCityHub = 1;
    m_DistanceToHub = 0;
    m_InCityLayout = 1;
}

int32_t CImprovement::GetGroupedCount() const
{
    return int32_t(GetGroupedObjectCount());
}

CBasicGameObject* CImprovement::GetGroupedObject(int32_t index) const
{
    if (index < 0) {
        return nullptr;
    }
    CBasicGameObject* object = CSelectableObject::GetGroupedObject(uint32_t(index));
    if (object != nullptr) {
        // Borrowed: the group keeps its own reference.
        object->Release();
    }
    return object;
}

void CImprovement::Destroy(int32_t flagA, int32_t flagB)
{
    SetDestroyed(flagA != 0, flagB != 0);
}

void CImprovement::GetPlacementRecord(int32_t& tileFirst, int32_t& tileSecond, int32_t& sourceKind,
                                      int32_t& itemValue, int32_t& subTile, int32_t placement[3]) const
{
    tileFirst = GetTileX();
    tileSecond = GetTileY();
    subTile = 0;
    if (!m_PlacedTiles.empty()) {
        tileFirst = m_PlacedTiles.front().TileX;
        tileSecond = m_PlacedTiles.front().TileY;
        subTile = int32_t(m_PlacedTiles.front().SubTiles.m_Value);
    }
    sourceKind = 0;
    itemValue = 0;
    placement[0] = 0;
    placement[1] = 0;
    placement[2] = 0;
}

void RegisterImprovementFactories()
{
    GetGameObjectFactories().constructImprovement = &ConstructImprovement;
}
