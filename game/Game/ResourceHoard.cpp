/*
 * Keeps one resource deposit on a map tile: its type, its influence on the surroundings, its save
 * record and what the local player sees of it. Three things are drawn apart from each other, the
 * scene graphic, the HUD marker and the cloth-map icon, and the show, hide, build and cover
 * methods keep them in step. BuildGraphic makes them from the resource type and the tile's
 * terrain; the fog methods then adjust them. While an improvement covers the hoard, building and
 * placing do nothing. PerformAction changes no map state itself but posts events to the world.
 */
#include "game/Game/ResourceHoard.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeAvailability.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Improvement.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <strings.h>

namespace
{
// The warning names this source the way the game's logs always have.
constexpr const char* HOARD_THREAD_SOURCE = "Game/ResourceHoard";
// A macro rather than a function, so that __LINE__ gives the line of the method being checked.
#define RESOURCE_HOARD_GAME_THREAD_ONLY() CheckGameThread(HOARD_THREAD_SOURCE, __LINE__)

// Numbered display options.
constexpr int32_t HOARD_OPTION_SHADOWS = 13;
constexpr int32_t HOARD_OPTION_CLOTH_MAP_ONLY = 16;
constexpr int32_t HOARD_OPTION_SHOW_RESOURCE_HUDS = 37;

// One flag shared by all hoards. Reading it does not clear it: as long as it is non-zero,
// ApplyGraphicState refreshes the marker of every hoard it is called on.
std::atomic<int32_t> g_HoardDisplayOptionChanged{0};

// Without an option table the option counts as fallback.
bool IsHoardOptionOn(int32_t number, bool fallback)
{
    const CPrefsOptionTable* table = GetPrefsOptionTable();
    return table != nullptr ? table->GetBoolOption(number) != 0 : fallback;
}

bool IsHoardHudOptionOn()
{
    return IsHoardOptionOn(HOARD_OPTION_SHOW_RESOURCE_HUDS, true);
}

// "BarrenEnvironment" 0, "DeadEnvironment" 1, "GrasslandEnvironment" 2,
// any other text 0; an empty text imposes nothing (-1).
int32_t HoardEnvironmentCode(const std::string& text)
{
    if (text.empty()) {
        return -1;
    }
    if (text == "DeadEnvironment") {
        return 1;
    }
    if (text == "GrasslandEnvironment") {
        return 2;
    }
    return 0;
}

int32_t HoardLocalPlayer()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->LocalPlayerIndex : -1;
}

CBasicGameObject* ConstructResourceHoard(CResourceType* type, int32_t kind)
{
    // The nothrow form gives null instead of an exception when the allocation fails, so whoever
    // calls the factory can receive null.
    return new (std::nothrow) CResourceHoard(type, kind);
}
} // namespace

CResourceHoard::CResourceHoard(CResourceType* type, int32_t kind)
{
    // Reset must come before SetResourceType: it releases the type and sets the influence to
    // strength 1, radius 1 and no environment, which the type's own values then replace. With a
    // null type those defaults stay.
    Reset();
    SetResourceType(type);
    SetKind(kind);
    if (m_ResourceType != nullptr) {
        for (const std::string& sound : m_ResourceType->GetOnSelectSFX()) {
            AddSelectionSound(sound);
        }
    }
    SetKeepAlive(1);
}

CResourceHoard::~CResourceHoard()
{
    // The marker is a node of its own, not part of the graphic, so it has to be released
    // separately.
    RemoveHudIcon();
    if (m_ResourceType != nullptr) {
        m_ResourceType->Release();
        m_ResourceType = nullptr;
    }
}

// The fields are read in the order Save writes them, and a change to one method needs the same
// change in the other. Everything goes into locals first, so a record that ends early leaves the
// hoard's own fields as they were, although the base part has been loaded by then. Of the resource
// only the name is restored; m_ResourceType is not touched.
int CResourceHoard::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CSelectableObject::Load(archive) == 0) {
        return 0;
    }
    std::string name;
    archive->ReadString(name);
    const float reservedA = archive->ReadFloat();
    const float reservedB = archive->ReadFloat();
    const int32_t reservedC = archive->ReadInt32();
    const int32_t covered = archive->ReadInt32();
    const int32_t reservedD = archive->ReadInt32();
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CResourceHoard::Load: the record of '%s' is cut short", GetName().c_str());
        return 0;
    }
    m_ResourceName = std::move(name);
    m_ReservedA = reservedA;
    m_ReservedB = reservedB;
    m_ReservedC = reservedC;
    // Any non-zero value in the record becomes 1, the same form SetCoveredByImprovement keeps.
    m_CoveredByImprovement = covered != 0 ? 1 : 0;
    m_ReservedD = reservedD;
    return 1;
}

int CResourceHoard::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The later writes run even after one has failed, because &= evaluates its right side
    // regardless. The & is bitwise, so the base class has to report success as 1: a 2 would give 2
    // & 1 = 0.
    int saved = CSelectableObject::Save(archive);
    saved &= archive->WriteString(m_ResourceName) != 0 ? 1 : 0;
    saved &= archive->WriteFloat(m_ReservedA) != 0 ? 1 : 0;
    saved &= archive->WriteFloat(m_ReservedB) != 0 ? 1 : 0;
    saved &= archive->WriteInt32(m_ReservedC) != 0 ? 1 : 0;
    saved &= archive->WriteInt32(m_CoveredByImprovement) != 0 ? 1 : 0;
    saved &= archive->WriteInt32(m_ReservedD) != 0 ? 1 : 0;
    return saved;
}

// The argument is ignored; what counts is whether the local player has explored the tile. An
// explored tile that is out of sight still shows its hoard here, while UpdateHidden asks for sight
// as well. Without a sector mapper the flag keeps its value and only the marker is brought up to
// date.
void CResourceHoard::SetHidden(bool)
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper != nullptr) {
        if (mapper->GetVisibilityGrid()->IsTileExplored(GetTileX(), GetTileY(), HoardLocalPlayer())) {
            WriteFlag(FLAG_HIDDEN, false);
            RequestShow(true);
            RequestLookUpdate(true);
        } else {
            WriteFlag(FLAG_HIDDEN, true);
            RequestHide(true);
        }
    }
    ShowHudIconByOption(!IsHidden());
}

// The local player's own hoard is not hidden, whatever the fog says. For others the tile must be
// both explored and in sight, and without a mapper the hoard counts as hidden. Only the flag is
// written; no show or hide is requested.
bool CResourceHoard::UpdateHidden()
{
    const int32_t local = HoardLocalPlayer();
    bool hidden = true;
    if (GetOwner() == local) {
        hidden = false;
    } else if (const CSectorMapper* mapper = GetSectorMapper()) {
        const CTileVisibilityGrid* grid = mapper->GetVisibilityGrid();
        hidden = !(grid->IsTileExplored(GetTileX(), GetTileY(), local) &&
                   grid->IsTileVisible(GetTileX(), GetTileY(), local));
    }
    WriteFlag(FLAG_HIDDEN, hidden);
    return hidden;
}

// Marker and effects follow different tests: on a tile that is explored but out of sight the
// graphic is fogged and its effects stop, yet the marker stays if the option allows it. Without a
// graphic or a mapper both tests remain false, so the marker is hidden and the ambient effects are
// switched off.
void CResourceHoard::UpdateGraphicLook()
{
    RESOURCE_HOARD_GAME_THREAD_ONLY();
    bool explored = false;
    bool visible = false;
    ISceneSink& sink = GetSceneSink();
    CSceneNode* graphic = PeekGraphic();
    if (graphic != nullptr) {
        if (const CSectorMapper* mapper = GetSectorMapper()) {
            const CTileVisibilityGrid* grid = mapper->GetVisibilityGrid();
            const int32_t local = HoardLocalPlayer();
            explored = grid->IsTileExplored(GetTileX(), GetTileY(), local);
            visible = grid->IsTileVisible(GetTileX(), GetTileY(), local);
            sink.SetNodeFog(graphic, visible ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
        }
        sink.SetNodeShadows(graphic, IsHoardOptionOn(HOARD_OPTION_SHADOWS, true));
        sink.SetNodeEffectsShown(graphic, visible);
    }
    if (m_HudIcon != nullptr) {
        sink.ShowNode(m_HudIcon, IsHoardHudOptionOn() && explored);
    }
    SetAmbientEffectsActive(visible, 1.0f);
}

void CResourceHoard::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    RESOURCE_HOARD_GAME_THREAD_ONLY();
    // A covered hoard is not moved at all, not even in the base class.
    if (m_CoveredByImprovement != 0) {
        return;
    }
    CSelectableObject::SetGraphicPosition(position, rotation);
    CSceneNode* graphic = PeekGraphic();
    if (graphic == nullptr) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    GetGraphicGround(position, x, y);
    // The height is read back from the object after the base call, not taken from the argument.
    const float height = GetPosition().z;
    float matrix[16];
    // The height goes in as the middle coordinate and the map's y as the last: ground (10, 20) at
    // height 3 is passed as 10, 3, 20.
    BuildMapObjectMatrix(matrix, rotation.z, rotation.x, rotation.y, x, height, y);
    ISceneSink& sink = GetSceneSink();
    sink.PlaceNode(graphic, matrix);
    if (m_HudIcon != nullptr && GetSectorMapper() != nullptr) {
        // The marker hangs where the graphic hangs: the node of its tile.
        CSceneNode* tileNode = graphic->GetParent();
        CSceneNode* markerParent = m_HudIcon->GetParent();
        // The marker is moved only when its parent differs, and it leaves the old parent before it
        // joins the new one.
        if (markerParent != tileNode) {
            if (markerParent != nullptr) {
                markerParent->RemoveChild(m_HudIcon);
            }
            sink.AttachNode(tileNode, m_HudIcon);
        }
        float raised[16];
        BuildMapObjectMatrix(raised, rotation.z, rotation.x, rotation.y, x, height + HUD_MARKER_RAISE, y);
        sink.PlaceNode(m_HudIcon, raised);
    }
}

// All three drawn parts go together. The cloth-map icon is found by the type's texture and the
// tile, so it is taken while both are still known.
void CResourceHoard::RemoveGraphic()
{
    RESOURCE_HOARD_GAME_THREAD_ONLY();
    TakeClothMapIcon();
    RemoveHudIcon();
    CSelectableObject::RemoveGraphic();
}

// Unlike RemoveGraphic this keeps the graphic's marker node and merely hides it, so ShowGraphic
// can bring it back without creating it again. The cloth-map icon is really removed and put anew
// by ShowGraphic.
void CResourceHoard::HideGraphic()
{
    RESOURCE_HOARD_GAME_THREAD_ONLY();
    HideGraphicForFog();
    ISceneSink& sink = GetSceneSink();
    TakeClothMapIcon();
    if (m_HudIcon != nullptr) {
        sink.ShowNode(m_HudIcon, false);
    }
}

void CResourceHoard::ShowGraphic()
{
    RESOURCE_HOARD_GAME_THREAD_ONLY();
    CBasicGameObject::ShowGraphic();
    PutClothMapIcon();
    ISceneSink& sink = GetSceneSink();
    if (CSceneNode* graphic = PeekGraphic()) {
        sink.SetNodeEffectsShown(graphic, true);
    }
    if (m_HudIcon != nullptr) {
        sink.ShowNode(m_HudIcon, IsHoardHudOptionOn());
    }
}

void CResourceHoard::ApplyGraphicState(CDrawContext* drawContext, void* unused)
{
    if (g_HoardDisplayOptionChanged.load() != 0) {
        UpdateHudIcon();
    }
    CSelectableObject::ApplyGraphicState(drawContext, unused);
}

// Can be called again at any time to rebuild. It needs a type and an uncovered hoard, swaps in a
// new scene node when the tile's design is registered, and then refreshes icon, marker and effects
// around whatever graphic is there. In basic mode, or with an unregistered design, no new node is
// made and an existing one stays.
void CResourceHoard::BuildGraphic(CDrawContext* drawContext)
{
    RESOURCE_HOARD_GAME_THREAD_ONLY();
    if (m_ResourceType == nullptr || m_CoveredByImprovement != 0) {
        return;
    }
    if (!IsShownToLocalPlayer()) {
        // Not unlocked yet: the hoard keeps no scene node, marker or icon.
        RemoveGraphic();
        return;
    }
    const CWorld* world = GetWorld();
    const bool visible = world != nullptr && world->IsVisibleToLocalPlayer(GetTileX(), GetTileY());
    ISceneSink& sink = GetSceneSink();
    if (!IsBasicMode()) {
        const std::string design = GetTileDesignForTile();
        if (IsTileDesignRegistered(design.c_str())) {
            // The design's effects come again with the new graphic.
            GetAttachedEffects().Clear();
            // The object id makes the node name distinct: hoard 42 asks for "ResHoardNode42".
            char name[64];
            std::snprintf(name, sizeof(name), "ResHoardNode%ld", long(GetObjectID()));
            SSceneNodeRequest request;
            request.kind = SCENE_NODE_TILE_DESIGN;
            request.name = name;
            request.resource = design.c_str();
            request.objectKind = GetKind();
            request.objectId = GetObjectID();
            CSceneNode* node = sink.CreateNode(request);
            if (node != nullptr) {
                sink.SetNodeFog(node, visible ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
                if (!IsHoardOptionOn(HOARD_OPTION_CLOTH_MAP_ONLY, false)) {
                    sink.SetNodeFade(node, 1.0f, SCENE_FOG_FOGGED);
                }
                // The base version is called on purpose: this class's own RemoveGraphic would also
                // take the marker and the cloth-map icon. As the old graphic goes only after the
                // new node exists, a failed creation leaves the old one standing.
                CSelectableObject::RemoveGraphic();
                SetGraphic(node);
                // The reference from CreateNode ends here, after SetGraphic has the node; the code
                // below reaches it through PeekGraphic.
                node->Release();
            }
        }
    }
    PutClothMapIcon();
    // This has to follow SetGraphic, because UpdateHudIcon does nothing while there is no graphic.
    UpdateHudIcon();
    if (CSceneNode* graphic = PeekGraphic()) {
        sink.SetNodeEffectsShown(graphic, visible);
    }
    SetAmbientEffectsActive(visible, 1.0f);
    CBasicGameObject::BuildGraphic(drawContext);
}

const std::vector<CEffectTriggerDef*>* CResourceHoard::GetAmbientEffects() const
{
    // Null means no ambient effects. The same answer is given below for a design that is not found
    // or has no triggers, so callers need not expect an empty list.
    if (m_ResourceType == nullptr || m_CoveredByImprovement != 0 || IsBasicMode()) {
        return nullptr;
    }
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(GetTileDesignForTile().c_str()));
    // Borrowed from the design, which the registry keeps.
    return design.Get() != nullptr && !design->GetEffectTriggers().empty() ? &design->GetEffectTriggers() : nullptr;
}

int CResourceHoard::PerformAction(int32_t action)
{
    return PerformAction(action, HoardLocalPlayer());
}

// Returns 0 when the action is refused or unknown. The lore book needs neither a world nor
// ownership; razing and building both require that the player owns the tile, and their result is
// what the world's post call returns.
int CResourceHoard::PerformAction(int32_t action, int32_t playerIndex)
{
    CWorld* world = GetWorld();
    const int32_t x = GetTileX();
    const int32_t y = GetTileY();
    switch (action) {
    case ACTION_LORE_BOOK:
        GetGamePresentation().OpenLoreBookEntry(this);
        return 1;
    case ACTION_RAZE:
        // The raze travels as an event, so every machine applies it alike.
        if (world == nullptr || playerIndex < 0 || world->GetTileOwner(x, y) != playerIndex) {
            return 0;
        }
        return world->PostRazeResourceHoard(x, y, playerIndex);
    case ACTION_BUILD_IMPROVEMENT:
        break;
    default:
        return 0;
    }

    if (world == nullptr) {
        return 0;
    }
    // An improvement blocks building unless it is an empty lot, and a city blocks it when no
    // improvement stands there. Both lookups hand over a reference that must be released on each
    // path, and the empty-lot test is done before that release.
    if (CBasicGameObject* standing = world->GetImprovementAtTile(x, y)) {
        const CImprovement* improvement = dynamic_cast<const CImprovement*>(standing);
        const bool emptyLot = improvement != nullptr && improvement->IsEmptyLot();
        standing->Release();
        if (!emptyLot) {
            return 0;
        }
    } else if (CCity* city = world->GetCityAtTile(x, y)) {
        city->Release();
        return 0;
    }
    CPlayer* player = world->GetPlayer(playerIndex);
    if (player == nullptr || world->GetTileOwner(x, y) != playerIndex || m_ResourceType == nullptr) {
        return 0;
    }
    const char* kind = m_ResourceType->GetType().c_str();
    CImprovementType* chosen = nullptr;
    const int32_t typeCount = GetImprovementTypeCount();
    // Takes the first type that fits, in registry order, and stops there. If the player cannot
    // afford that one, no other is tried. Rejected types are released at once; the chosen one
    // keeps its reference until the event is posted.
    for (int32_t i = 0; i < typeCount && chosen == nullptr; ++i) {
        CImprovementType* type = GetImprovementTypeByIndex(i);
        if (type == nullptr) {
            continue;
        }
        const char* served = type->GetSupportedResourceType(0);
        // Only the first supported resource of a type is compared, without regard to case. Types
        // that are reached by upgrading another building are left out.
        if (type->RequiresResource() != 0 && served != nullptr && strcasecmp(served, kind) == 0 &&
            type->IsUpgradeTarget() == 0 && type->ArePrerequisitesSatisfied(player)) {
            chosen = type;
        } else {
            type->Release();
        }
    }
    if (chosen == nullptr) {
        return 0;
    }
    // The owner pays the building's cost; the build travels as an event so
    // every machine places it alike, and the owner's list takes it there.
    const int32_t posted = player->CanAffordConstructionCost(chosen) != 0
                               ? world->PostBuildWildImprovement(playerIndex, chosen, x, y, 0)
                               : 0;
    chosen->Release();
    return posted;
}

// Brings the hoard back to having no type, no cover and no marker. The stored resource name and
// tile design are not cleared here; SetResourceType replaces both.
void CResourceHoard::Reset()
{
    if (m_ResourceType != nullptr) {
        m_ResourceType->Release();
        m_ResourceType = nullptr;
    }
    m_ReservedA = 0.0f;
    m_ReservedB = 0.0f;
    m_ReservedC = 0;
    m_CoveredByImprovement = 0;
    m_ReservedD = 0;
    SetInfluenceStrength(1.0f);
    SetInfluenceRadius(1);
    // The value -1 stands for no imposed environment, as in HoardEnvironmentCode.
    SetInfluenceSource(-1);
    RemoveHudIcon();
}

void CResourceHoard::SetResourceType(CResourceType* type)
{
    // A null type is ignored, so the present type stays; Reset is the way to drop it.
    if (type == nullptr) {
        return;
    }
    // The new reference is taken before the old one is released. If the same type is set again and
    // the hoard held its last reference, the other order would destroy it before use.
    type->AddRef();
    if (m_ResourceType != nullptr) {
        m_ResourceType->Release();
    }
    m_ResourceType = type;
    m_ResourceName = type->GetInternalName();
    SetInfluenceStrength(type->GetEnvironmentSpreadIntensity());
    SetInfluenceRadius(type->GetEnvironmentSpreadRadius());
    SetInfluenceSource(HoardEnvironmentCode(type->GetEnvironmentType()));
    // Drawn once here with the game's generator and kept: a design drawn at
    // every rebuild would change the hoard's look each time it is redrawn.
    const int32_t designs = type->GetTileDesignCount();
    m_TileDesignName.clear();
    // The test also guards the remainder below against division by zero. With 3 designs a draw of
    // 7 gives index 7 % 3 = 1. Even a single design uses up one number of the generator. Without
    // designs the name stays empty.
    if (designs > 0) {
        const char* design = type->GetTileDesign(platform::CrtRand() % designs);
        m_TileDesignName = design != nullptr ? design : "";
    }
}

// Covering hides the graphic instead of removing it, so that uncovering shows it again without a
// rebuild. The hoard is also unregistered for as long as it is covered.
void CResourceHoard::SetCoveredByImprovement(int32_t covered)
{
    m_CoveredByImprovement = covered != 0 ? 1 : 0;
    // A destroyed hoard stays off the map when its improvement lets go.
    SetRegistered(covered == 0 && !IsDestroyed());
    // The marker and the cloth-map icon stand apart from the graphic: they
    // go and come with it.
    if (CSceneNode* graphic = PeekGraphic()) {
        GetSceneSink().ShowNode(graphic, covered == 0);
        if (covered != 0) {
            TakeClothMapIcon();
        } else {
            PutClothMapIcon();
        }
    }
    if (covered != 0) {
        if (m_HudIcon != nullptr) {
            GetSceneSink().ShowNode(m_HudIcon, false);
        }
    } else {
        // Uncovering does not force the marker on: a hoard hidden by fog or a switched-off option
        // keeps it hidden.
        ShowHudIconByOption(!IsHidden());
    }
}

// The caller gets a reference of its own and must release it; null comes back when there is no
// type.
CResourceType* CResourceHoard::GetResourceType() const
{
    if (m_ResourceType != nullptr) {
        m_ResourceType->AddRef();
    }
    return m_ResourceType;
}

// Shards and ordinary resources are counted in separate lists, so the same index can mean either:
// an index is only usable together with IsShard. The type is matched by pointer, not by name, and
// -1 means no type or not listed.
int32_t CResourceHoard::GetResourceTypeIndex() const
{
    if (m_ResourceType == nullptr) {
        return -1;
    }
    const bool shard = m_ResourceType->IsShard() != 0;
    const int32_t count = shard ? GetResourceShardTypeCount() : GetResourceTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        CResourceType* listed = shard ? GetResourceShardTypeByIndex(i) : GetResourceTypeByIndex(i);
        const bool same = listed == m_ResourceType;
        // Each list entry comes with a reference, which is released before the match is returned.
        if (listed != nullptr) {
            listed->Release();
        }
        if (same) {
            return i;
        }
    }
    return -1;
}

// This is the name that goes into the save record; GetResourceName gives the type text that
// improvements are matched by.
const char* CResourceHoard::GetResourceInternalName() const
{
    return m_ResourceType != nullptr ? m_ResourceType->GetInternalName() : nullptr;
}

// The comparison is exact, case included, unlike the one in PerformAction. A type with an empty
// text matches nothing, not even an empty name.
bool CResourceHoard::IsResourceKind(const char* name) const
{
    return m_ResourceType != nullptr && name != nullptr && !m_ResourceType->GetType().empty() &&
           m_ResourceType->GetType() == name;
}

int32_t CResourceHoard::IsShard() const
{
    return m_ResourceType != nullptr ? m_ResourceType->IsShard() : 0;
}

bool CResourceHoard::IsLifeShard() const
{
    // IsShard gives 0 without a type, so the pointer behind the && is not null. IsDeathShard
    // relies on the same order.
    return IsShard() != 0 && m_ResourceType->HasFlag(CResourceType::FLAG_LIFE_SHARD) != 0;
}

bool CResourceHoard::IsDeathShard() const
{
    return IsShard() != 0 && m_ResourceType->HasFlag(CResourceType::FLAG_DEATH_SHARD) != 0;
}

std::string CResourceHoard::GetResourceDisplayName() const
{
    return m_ResourceType != nullptr ? m_ResourceType->GetDisplayName() : std::string();
}

std::string CResourceHoard::GetResourceDescription() const
{
    return m_ResourceType != nullptr ? m_ResourceType->GetDescription() : std::string();
}

std::string CResourceHoard::GetResourceLongDescription() const
{
    return m_ResourceType != nullptr ? m_ResourceType->GetLongDescription() : std::string();
}

const char* CResourceHoard::GetResourceName() const
{
    return m_ResourceType != nullptr ? m_ResourceType->GetType().c_str() : nullptr;
}

// The picture depends on the environment of the tile the hoard lies on, so it can change while the
// type stays the same. A missing type or picture gives an empty text.
std::string CResourceHoard::GetMedallionImage() const
{
    const char* image = m_ResourceType != nullptr ? m_ResourceType->GetMedallionImage(GetTileEnvironment()) : nullptr;
    return image != nullptr ? image : "";
}

std::string CResourceHoard::GetMedallionBorderImage() const
{
    const char* image =
        m_ResourceType != nullptr ? m_ResourceType->GetMedallionBorderImage(GetTileEnvironment()) : nullptr;
    return image != nullptr ? image : "";
}

// Shards are shown whether unlocked or not, and so is everything when there is no local player.
// Where this gives false, BuildGraphic removes all that is drawn.
bool CResourceHoard::IsShownToLocalPlayer() const
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr || IsShard() != 0) {
        return true;
    }
    return local->IsResourceUnlocked(m_ResourceType) != 0;
}

// This is a different question from IsShownToLocalPlayer: it counts the improvement types for the
// resource, and a count of 0 means locked. A hoard can therefore be on the map and carry the
// locked marker.
bool CResourceHoard::IsLockedForLocalPlayer() const
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        return false;
    }
    const char* kind = GetResourceName();
    return CountImprovementTypesForResource(kind != nullptr ? kind : "", local, 1) == 0;
}

// A design made for the tile's terrain goes before the one drawn in SetResourceType. The drawn one
// is used when there is no type, world or map data, when the tile is off the map, or when the
// terrain index is negative or its design text empty. The tile check comes first, so no negative
// coordinate reaches the unsigned casts.
std::string CResourceHoard::GetTileDesignForTile() const
{
    const CWorld* world = GetWorld();
    if (m_ResourceType != nullptr && world != nullptr && world->MapData != nullptr &&
        world->IsTileOnMap(GetTileX(), GetTileY())) {
        const int32_t terrain = world->MapData->GetTileTerrainTypeIndex(uint32_t(GetTileX()), uint32_t(GetTileY()));
        const char* forTerrain = terrain >= 0 ? m_ResourceType->GetTileDesignForTerrain(uint32_t(terrain)) : nullptr;
        if (forTerrain != nullptr && forTerrain[0] != '\0') {
            return forTerrain;
        }
    }
    return m_TileDesignName;
}

void CResourceHoard::SetDisplayOptionChanged(int32_t changed)
{
    g_HoardDisplayOptionChanged = changed;
}

int32_t CResourceHoard::GetDisplayOptionChanged()
{
    return g_HoardDisplayOptionChanged.load();
}

// Creates the marker on first use and afterwards changes only its texture, and that only when the
// locked state has changed. The visibility is set on every call, which is how a switched display
// option takes effect through ApplyGraphicState.
void CResourceHoard::UpdateHudIcon()
{
    if (PeekGraphic() == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    const int32_t locked = IsLockedForLocalPlayer() ? 1 : 0;
    if (m_HudIcon == nullptr || locked != m_HudIconLocked) {
        m_HudIconLocked = locked;
        const char* texture = locked != 0 ? HUD_LOCKED_TEXTURE : HUD_RESOURCE_TEXTURE;
        if (m_HudIcon != nullptr) {
            sink.SetNodeTexture(m_HudIcon, texture);
        } else {
            char name[64];
            std::snprintf(name, sizeof(name), "ResHoardHUD%ld", long(GetObjectID()));
            SSceneNodeRequest request;
            request.kind = SCENE_NODE_HUD_MARKER;
            request.name = name;
            request.resource = texture;
            request.hud = SCENE_HUD_OBJECT_MARKER;
            m_HudIcon = sink.CreateNode(request);
        }
    }
    ShowHudIconByOption(!IsHidden());
}

void CResourceHoard::ShowHudIconByOption(bool condition)
{
    if (m_HudIcon != nullptr) {
        GetSceneSink().ShowNode(m_HudIcon, IsHoardHudOptionOn() && condition);
    }
}

void CResourceHoard::RemoveHudIcon()
{
    if (m_HudIcon != nullptr) {
        CSceneNode* marker = m_HudIcon;
        // The member is cleared before the node is released, so it does not point at a released
        // node at any moment.
        m_HudIcon = nullptr;
        GetSceneSink().ReleaseNode(marker);
    }
}

void CResourceHoard::PutClothMapIcon() const
{
    if (m_ResourceType == nullptr || m_ResourceType->GetClothIcon().empty()) {
        return;
    }
    SClothMapIcon icon;
    icon.texture = m_ResourceType->GetClothIcon().c_str();
    icon.tileX = GetTileX();
    icon.tileY = GetTileY();
    icon.width = CLOTH_ICON_SIZE;
    icon.height = CLOTH_ICON_SIZE;
    GetSceneSink().SetClothMapIcon(icon);
}

// The icon is identified by texture and tile, so both must still be the ones PutClothMapIcon used;
// otherwise the icon put there is not the one asked for.
void CResourceHoard::TakeClothMapIcon() const
{
    if (m_ResourceType == nullptr || m_ResourceType->GetClothIcon().empty()) {
        return;
    }
    GetSceneSink().RemoveClothMapIcon(m_ResourceType->GetClothIcon().c_str(), GetTileX(), GetTileY());
}

// The answer 0 also covers a missing world, missing map data and a tile off the map.
int32_t CResourceHoard::GetTileEnvironment() const
{
    const CWorld* world = GetWorld();
    if (world == nullptr || world->MapData == nullptr || !world->IsTileOnMap(GetTileX(), GetTileY())) {
        return 0;
    }
    return world->MapData->GetTileEnvironment(uint32_t(GetTileX()), uint32_t(GetTileY()));
}

// Shifts the position back by half a tile in both directions: with tiles 100 wide, x = 250 becomes
// 200. Absolute placement, or a missing mapper, leaves it unchanged.
void CResourceHoard::GetGraphicGround(const SVector3& position, float& x, float& y) const
{
    x = position.x;
    y = position.y;
    const CSectorMapper* mapper = GetSectorMapper();
    if (!GetAbsoluteGraphicPlacement() && mapper != nullptr) {
        x -= float(mapper->GetTileWidth()) * 0.5f;
        y -= float(mapper->GetTileHeight()) * 0.5f;
    }
}

// Has to run before a hoard is made through the factory table, which calls the stored function
// with a type and a kind.
void RegisterResourceHoardFactory()
{
    GetGameObjectFactories().constructResourceHoard = &ConstructResourceHoard;
}
