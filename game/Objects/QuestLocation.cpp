/*
 * Runs a place on the map that champions visit: its type, its guardians, the players who know it,
 * its save record and its scene nodes. Guardians come from SpawnGuardians or, after Load, from
 * ResolveGuardians, and slot i of m_Guardians belongs to entry i of m_GuardianEncounters.
 * OnVisited turns a visit away while a guardian stands on the tile and otherwise marks the place
 * as visited by a champion. BuildGraphic makes the icon, the design, the quest effect and the HUD
 * icon, and the other graphic methods work on whichever of these nodes exist.
 */
#include "game/Objects/QuestLocation.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Shell/DisplayOptions.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace
{
constexpr const char* QUEST_LOCATION_THREAD_SOURCE = "Objects/QuestLocation";
// Passed to CheckGameThread so that the graphic methods that check their thread can be told apart.
constexpr long QUEST_LOCATION_LINE_LOOK = 1;
constexpr long QUEST_LOCATION_LINE_PLACE = 2;
constexpr long QUEST_LOCATION_LINE_BUILD = 3;
constexpr long QUEST_LOCATION_LINE_HIDE = 4;
constexpr long QUEST_LOCATION_LINE_REMOVE = 5;
// The environment code whose medallion a location shows.
constexpr int32_t QUEST_LOCATION_MEDALLION_ENVIRONMENT = 1;
// The quest effect of spawn ratings 0 to 5.
constexpr const char* QUEST_EFFECTS[] = {"Quest_White",  "Quest_Green",  "Quest_Blue",
                                         "Quest_Yellow", "Quest_Orange", "Quest_Red"};
// Heights over the object: the icon stands above the design, the marker
// above the icon.
constexpr float QUEST_ICON_HEIGHT = 30.0f;
constexpr float QUEST_HUD_HEIGHT = 105.0f;
// An int32 a list entry.
constexpr size_t QUEST_LIST_ENTRY_BYTES = 4;

// Shared by all locations. ApplyGraphicState reads it without clearing it, so that the first
// location updated does not take the news from the others; it stays as set until the next
// SetDisplayOptionChanged.
int32_t g_QuestLocationDisplayOptionChanged = 0;

CBasicGameObject* ConstructQuestLocation(CQuestLocationType* type)
{
    // Gives null when memory runs out instead of throwing.
    return new (std::nothrow) CQuestLocation(type);
}

// One int32 list of the record: its count checked against the bytes left
// and the cap. false (the archive's error set) for a damaged list.
bool ReadQuestLocationList(CSaveArchive* archive, std::vector<int32_t>& values)
{
    const uint32_t count = archive->ReadCount(QUEST_LIST_ENTRY_BYTES);
    if (archive->HasError() || count > CQuestLocation::MAX_SAVED_LIST) {
        archive->SetError("quest location list damaged");
        return false;
    }
    values.clear();
    for (uint32_t i = 0; i < count; ++i) {
        values.push_back(archive->ReadInt32());
    }
    // The archive may fail in the middle of the list, so the error is asked for again. The values
    // read so far are then of no use to the caller.
    return !archive->HasError();
}

// Takes the pointer by reference and clears it, so releasing the same member twice does nothing
// the second time.
void ReleaseQuestLocationNode(CSceneNode*& node)
{
    if (node != nullptr) {
        GetSceneSink().ReleaseNode(node);
        node = nullptr;
    }
}
} // namespace

CQuestLocation::CQuestLocation(CQuestLocationType* type)
{
    SetKeepAlive(1);
    // Has to come before the type is stored: Reset releases m_Type and sets m_ShowName back to 0.
    Reset();
    SetKind(GAME_OBJECT_KIND_QUEST_LOCATION);
    if (type != nullptr) {
        // This reference is given back in Reset.
        type->AddRef();
        m_Type = type;
        m_ShowName = type->GetShowName();
    }
    InitFromType();
}

CQuestLocation::~CQuestLocation()
{
    // Drops the quest effect along with the type and the guardians, so the effect goes before the
    // design node it is attached to.
    Reset();
    ReleaseQuestLocationNode(m_HudIcon);
    ReleaseQuestLocationNode(m_DesignNode);
}

// Gives up the type, the guardians and the quest effect. The HUD icon and the design node stay;
// the destructor and RemoveGraphic release those.
void CQuestLocation::Reset()
{
    m_Name.clear();
    if (m_Type != nullptr) {
        m_Type->Release();
        m_Type = nullptr;
    }
    m_TypeName.clear();
    ReleaseGuardians();
    m_GuardianEncounters.clear();
    m_PendingGuardianIds.clear();
    m_ShowName = 0;
    m_Visited = 0;
    m_QuestTaken = 0;
    m_ReservedValue = -1;
    for (int32_t i = 0; i < 4; ++i) {
        // The label tables count from 0 to 255 and the member from 0 to 1, so 255 becomes 1.0 and
        // 51 becomes 0.2.
        m_LabelColor[i] = DEFAULT_LABEL[i] / 255.0f;
    }
    DropQuestEffect();
}

void CQuestLocation::InitFromType()
{
    if (m_Type == nullptr) {
        return;
    }
    // A name that is already set wins over the type's name.
    if (m_Name.empty()) {
        // "[RANDOMNAME]" in a template stays as written until the world's
        // name rules are part of the build.
        m_Name = m_Type->GetName(-1);
    }
    m_TypeName = m_Type->GetInternalName();
    for (const std::string& sound : m_Type->GetOnSelectSFX()) {
        AddSelectionSound(sound);
    }
}

// Record: the selectable object's, then the name, the type's name, the
// quest's name, visited, quest taken, the label colour (4 floats), the
// reserved value (archive version 205 on), then three counted int32 lists:
// the guardians' object ids (-1 for an empty slot or a destroyed guardian),
// the guardian encounters and the known players.
int CQuestLocation::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CSelectableObject::Load(archive) == 0) {
        return 0;
    }
    // The record is read into locals first, so a damaged one leaves this class's members as they
    // were.
    std::string name;
    std::string typeName;
    std::string questName;
    archive->ReadString(name);
    archive->ReadString(typeName);
    archive->ReadString(questName);
    const int32_t visited = archive->ReadInt32();
    const int32_t questTaken = archive->ReadInt32();
    float label[4];
    for (float& component : label) {
        component = archive->ReadFloat();
    }
    // An older archive has no such value; reading one would shift all fields after it.
    const int32_t reserved = archive->GetVersion() >= VERSION_RESERVED_VALUE ? archive->ReadInt32() : -1;
    std::vector<int32_t> guardianIds;
    std::vector<int32_t> encounters;
    std::vector<int32_t> players;
    if (archive->HasError() || !ReadQuestLocationList(archive, guardianIds) ||
        !ReadQuestLocationList(archive, encounters) || !ReadQuestLocationList(archive, players)) {
        EchoDebugMessage("ERROR: CQuestLocation::Load: quest location record damaged");
        archive->SetError("quest location record damaged");
        return 0;
    }
    m_Name = name;
    m_TypeName = typeName;
    m_QuestName = questName;
    m_Visited = visited;
    m_QuestTaken = questTaken;
    std::copy(label, label + 4, m_LabelColor);
    m_ReservedValue = reserved;
    // Guardians held from before are let go, and the loaded ids just wait in m_PendingGuardianIds.
    // ResolveGuardians turns them into units, so it has to be called after the units can be found
    // in the world.
    ReleaseGuardians();
    m_PendingGuardianIds.swap(guardianIds);
    m_GuardianEncounters.swap(encounters);
    m_KnownPlayers.swap(players);
    return 1;
}

// Writes the fields in the order in which Load reads them; a change to one has to be made in both.
int CQuestLocation::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // A failure of the base class does not stop the record; it is kept and turns the result into 0
    // at the end.
    int saved = CSelectableObject::Save(archive);
    archive->WriteString(m_Name);
    archive->WriteString(m_TypeName);
    archive->WriteString(m_QuestName);
    archive->WriteInt32(m_Visited);
    archive->WriteInt32(m_QuestTaken);
    for (float component : m_LabelColor) {
        archive->WriteFloat(component);
    }
    if (archive->GetVersion() >= VERSION_RESERVED_VALUE) {
        archive->WriteInt32(m_ReservedValue);
    }
    archive->WriteInt32(int32_t(m_Guardians.size()));
    for (const CMobileGameObject* guardian : m_Guardians) {
        // An empty slot is written as -1, not left out, so the ids stay in step with the
        // encounters. Slots holding unit 17, a destroyed unit and unit 30 are saved as 3, 17, -1,
        // 30.
        archive->WriteInt32(guardian != nullptr && !guardian->IsDestroyed() ? guardian->GetObjectID() : -1);
    }
    for (const std::vector<int32_t>* list : {&m_GuardianEncounters, &m_KnownPlayers}) {
        archive->WriteInt32(int32_t(list->size()));
        for (int32_t value : *list) {
            archive->WriteInt32(value);
        }
    }
    return saved != 0 && !archive->HasError() ? 1 : 0;
}

int CQuestLocation::PerformAction(int32_t code)
{
    // The lore book is a screen of the shell; the command is taken here.
    return code == 1 ? 1 : 0;
}

// An empty list means that everybody knows the location.
bool CQuestLocation::IsKnownToPlayer(int32_t playerIndex) const
{
    return m_KnownPlayers.empty() ||
           std::find(m_KnownPlayers.begin(), m_KnownPlayers.end(), playerIndex) != m_KnownPlayers.end();
}

// The first player added narrows the list from everybody to that one: after adding player 2 to an
// empty list, player 0 no longer knows the location.
void CQuestLocation::AddKnownPlayer(int32_t playerIndex)
{
    if (std::find(m_KnownPlayers.begin(), m_KnownPlayers.end(), playerIndex) == m_KnownPlayers.end()) {
        m_KnownPlayers.push_back(playerIndex);
    }
}

bool CQuestLocation::IsShownToLocalPlayer() const
{
    const CWorld* world = GetWorld();
    return world != nullptr && IsKnownToPlayer(world->LocalPlayerIndex);
}

int32_t CQuestLocation::GetTypeIndex() const
{
    return m_Type != nullptr ? GetQuestLocationTypeIndex(m_Type) : -1;
}

// No quest name and a name without a definition both give 0, the same as a quest rated 0. The
// definition comes with a reference, which is released once the rating is read.
int32_t CQuestLocation::GetQuestSpawnRating() const
{
    CQuestDef* def = m_QuestName.empty() ? nullptr : FindQuestDef(m_QuestName.c_str());
    if (def == nullptr) {
        return 0;
    }
    const int32_t rating = def->GetSpawnRating();
    def->Release();
    return rating;
}

bool CQuestLocation::IsAboveLocalQuestingRating() const
{
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (player == nullptr) {
        return false;
    }
    // Strictly greater: a rating of 3 is above an ability of 2.5 but not above one of 3.
    return float(GetQuestSpawnRating()) > player->GetAbilityValue("A_QuestingRating");
}

// Null without a type, whereas the two medallion methods below give an empty string.
const char* CQuestLocation::GetDescription() const
{
    return m_Type != nullptr ? m_Type->GetDescription().c_str() : nullptr;
}

const char* CQuestLocation::GetMedallionImage() const
{
    return m_Type != nullptr ? m_Type->GetMedallionImage(QUEST_LOCATION_MEDALLION_ENVIRONMENT) : "";
}

const char* CQuestLocation::GetMedallionBorderImage() const
{
    return m_Type != nullptr ? m_Type->GetMedallionBorderImage(QUEST_LOCATION_MEDALLION_ENVIRONMENT) : "";
}

// Works in two passes: first the dice choose the encounters, then one slot is made for each chosen
// encounter and filled. Guardians and choices from before are dropped.
void CQuestLocation::SpawnGuardians()
{
    ReleaseGuardians();
    m_GuardianEncounters.clear();
    if (m_Type == nullptr) {
        return;
    }
    const std::vector<CEncounterDef*>& encounters = m_Type->GetEncounters();
    for (size_t i = 0; i < encounters.size(); ++i) {
        // The roll runs from 1 to 100, so a likelihood of 25 passes on 1 to 25, 100 passes on any
        // roll and 0 on none.
        if (encounters[i]->GetLikelihood() >= platform::CrtRand() % 100 + 1) {
            m_GuardianEncounters.push_back(int32_t(i));
        }
    }
    // The slots have to exist before the loop, as SpawnGuardian ignores a slot beyond the end of
    // m_Guardians.
    m_Guardians.assign(m_GuardianEncounters.size(), nullptr);
    for (size_t slot = 0; slot < m_Guardians.size(); ++slot) {
        SpawnGuardian(int32_t(slot), true);
    }
}

// A slot leads to an encounter through m_GuardianEncounters: if encounters 0 and 2 were chosen,
// slot 1 spawns encounter 2 of the type. With force the respawn chance is not asked and no random
// number is drawn.
void CQuestLocation::SpawnGuardian(int32_t slot, bool force)
{
    if (m_Type == nullptr || slot < 0 || size_t(slot) >= m_GuardianEncounters.size() ||
        size_t(slot) >= m_Guardians.size()) {
        return;
    }
    CEncounterDef* encounter = m_Type->GetEncounter(m_GuardianEncounters[size_t(slot)]);
    if (encounter == nullptr) {
        return;
    }
    if (force || encounter->GetRespawnChance() >= platform::CrtRand() % 100 + 1) {
        // The guardian spawns on the location's tile; it stays there while
        // units have no order to keep near a place.
        CMobileGameObject* guardian = encounter->Spawn(GetTileX(), GetTileY(), GetFacing(), nullptr);
        if (guardian != nullptr) {
            CMobileGameObject*& held = m_Guardians[size_t(slot)];
            // The guardian held before is let go only once a new one has spawned, so a failed
            // spawn leaves the slot as it was.
            if (held != nullptr) {
                held->Release();
            }
            held = guardian;
        }
    }
    // GetEncounter gives a reference, so each path past the null test has to come through here.
    encounter->Release();
}

// Can be called more than once: the pending ids are kept, and slots still empty are looked up
// again.
void CQuestLocation::ResolveGuardians()
{
    if (m_Guardians.size() < m_PendingGuardianIds.size()) {
        m_Guardians.resize(m_PendingGuardianIds.size(), nullptr);
    }
    const CWorld* world = GetWorld();
    for (size_t slot = 0; slot < m_PendingGuardianIds.size(); ++slot) {
        // A filled slot is skipped, since overwriting it would lose the reference it holds.
        if (m_PendingGuardianIds[slot] == -1 || world == nullptr || m_Guardians[slot] != nullptr) {
            continue;
        }
        m_Guardians[slot] = world->GetUnitByID(m_PendingGuardianIds[slot]);
    }
}

// A guardian alive on the tile blocks the visit, whoever comes. After that a champion may visit,
// while another unit just brings up a message if it belongs to the local player.
void CQuestLocation::OnVisited(CMobileGameObject* unit)
{
    if (unit == nullptr || m_Type == nullptr) {
        return;
    }
    for (const CMobileGameObject* guardian : m_Guardians) {
        // A guardian that has left the tile no longer blocks it.
        if (guardian != nullptr && !guardian->IsDestroyed() && guardian->GetTileX() == GetTileX() &&
            guardian->GetTileY() == GetTileY()) {
            return;
        }
    }
    const auto* asUnit = dynamic_cast<const CUnit*>(unit);
    CWorld* world = GetWorld();
    if (asUnit != nullptr && asUnit->IsChampion()) {
        if (world != nullptr) {
            // Posted on each champion's visit that is not blocked, not just on the first.
            world->PostQuestLocationVisited(GetTileX(), GetTileY(), unit->GetOwner(), unit->GetObjectID());
        }
        if (unit->GetKind() == GAME_OBJECT_KIND_UNIT && m_Visited == 0) {
            SetVisitedLook();
            m_Visited = 1;
        }
        // Still 0 if the champion is not of the unit kind and no visit came before: the place and
        // its guardians then stay as they are.
        if (m_Visited == 0) {
            return;
        }
        if (m_Type->IsDestructable() != 0) {
            if (world != nullptr) {
                world->RemoveQuestLocationAtTile(GetTileX(), GetTileY());
            }
            DropQuestEffect();
        }
        // The orders are cleared while the pointers are still held; ReleaseGuardians empties the
        // slots.
        for (CMobileGameObject* guardian : m_Guardians) {
            if (guardian != nullptr) {
                guardian->ClearOrder();
            }
        }
        ReleaseGuardians();
        return;
    }
    if (world != nullptr && unit->GetOwner() == world->LocalPlayerIndex) {
        GetGamePresentation().ShowMessageBox(GetGameText("QuestText", "QuestInaccessible"),
                                             GetGameText("QuestText", "QuestChampionsOnly"),
                                             "Gfx\\Medallions\\K_Adventure.png", 0);
    }
}

void CQuestLocation::SetQuestOfferedLook()
{
    SetLabel(OFFERED_LABEL);
}

void CQuestLocation::SetVisitedLook()
{
    SetLabel(VISITED_LABEL);
}

void CQuestLocation::SetQuestTargetLook()
{
    SetLabel(TARGET_LABEL);
}

void CQuestLocation::SetDisplayOptionChanged(int32_t changed)
{
    g_QuestLocationDisplayOptionChanged = changed;
}

// Expects four components from 0 to 255, stores them scaled to 0 to 1 and then asks for a new
// look, so that the update finds the new colour.
void CQuestLocation::SetLabel(const float* colour)
{
    for (int32_t i = 0; i < 4; ++i) {
        m_LabelColor[i] = colour[i] / 255.0f;
    }
    RequestLookUpdate(true);
}

void CQuestLocation::ReleaseGuardians()
{
    // The slots are emptied before the first Release, so code that this leads to finds no half
    // released list. Afterwards there are no slots at all, and SpawnGuardian does nothing until
    // they are made again.
    std::vector<CMobileGameObject*> held;
    held.swap(m_Guardians);
    for (CMobileGameObject* guardian : held) {
        if (guardian != nullptr) {
            guardian->Release();
        }
    }
}

// Without a world, a mapper or a visibility grid the tile counts as not visible.
bool CQuestLocation::IsTileVisibleToLocalPlayer() const
{
    const CWorld* world = GetWorld();
    const CSectorMapper* mapper = GetSectorMapper();
    const CTileVisibilityGrid* grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
    return world != nullptr && grid != nullptr && grid->IsTileVisible(GetTileX(), GetTileY(), world->LocalPlayerIndex);
}

void CQuestLocation::DropQuestEffect()
{
    ReleaseQuestLocationNode(m_QuestEffect);
}

// Creates the marker on first use and later just changes its texture. It needs the graphic it is
// attached to, so it does nothing before one is set.
void CQuestLocation::UpdateHudIcon()
{
    CSceneNode* graphic = PeekGraphic();
    if (graphic == nullptr) {
        return;
    }
    const int32_t locked = IsAboveLocalQuestingRating() ? 1 : 0;
    // Nothing to redraw, but the option that shows quest HUDs may have changed, so the visibility
    // is set again. The test for a node lets a creation that failed be tried again on the next
    // call.
    if (locked == m_HudIconLocked && m_QuestTaken == m_HudIconQuestTaken && m_HudIcon != nullptr) {
        GetSceneSink().ShowNode(m_HudIcon, AreQuestHUDsShown());
        return;
    }
    m_HudIconLocked = locked;
    m_HudIconQuestTaken = m_QuestTaken;
    // The lock wins over a quest already taken.
    const char* texture = locked != 0 ? "HUD_Lock_01.png" : (m_QuestTaken != 0 ? "HUD_Quest_02.png" : "HUD_Quest_01.png");
    ISceneSink& sink = GetSceneSink();
    if (m_HudIcon != nullptr) {
        sink.SetNodeTexture(m_HudIcon, texture);
        sink.ShowNode(m_HudIcon, AreQuestHUDsShown());
        return;
    }
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_HUD_MARKER;
    request.resource = texture;
    request.hud = SCENE_HUD_OBJECT_MARKER;
    m_HudIcon = sink.CreateNode(request);
    if (m_HudIcon == nullptr) {
        return;
    }
    sink.AttachNode(graphic, m_HudIcon);
    float placed[16];
    // The marker is attached to the graphic, so this height counts from there and not from the
    // ground.
    BuildMapObjectMatrix(placed, 0.0f, 0.0f, 0.0f, 0.0f, QUEST_HUD_HEIGHT, 0.0f);
    sink.PlaceNode(m_HudIcon, placed);
    sink.ShowNode(m_HudIcon, AreQuestHUDsShown());
}

void CQuestLocation::UpdateGraphicLook()
{
    CheckGameThread(QUEST_LOCATION_THREAD_SOURCE, QUEST_LOCATION_LINE_LOOK);
    ISceneSink& sink = GetSceneSink();
    const bool visible = IsTileVisibleToLocalPlayer();
    CSceneNode* graphic = PeekGraphic();
    if (graphic != nullptr) {
        sink.SetNodeFog(graphic, visible ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
        sink.SetNodeEffectsShown(graphic, visible);
    }
    // The design is itself the graphic when no icon node could be made; it was then handled above.
    if (m_DesignNode != nullptr && m_DesignNode != graphic) {
        sink.SetNodeFog(m_DesignNode, visible ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
        sink.SetNodeEffectsShown(m_DesignNode, visible);
    }
    if (m_QuestEffect != nullptr) {
        sink.ShowNode(m_QuestEffect, visible);
    }
}

// Builds nothing for a location the local player does not know. Otherwise the design comes first,
// with the effect attached to it, then the icon, which takes the design as its child and becomes
// the graphic.
void CQuestLocation::BuildGraphic(CDrawContext* drawContext)
{
    CheckGameThread(QUEST_LOCATION_THREAD_SOURCE, QUEST_LOCATION_LINE_BUILD);
    const CWorld* world = GetWorld();
    if (m_Type == nullptr || world == nullptr || !IsKnownToPlayer(world->LocalPlayerIndex)) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    const bool visible = IsTileVisibleToLocalPlayer();
    // Large enough: the longer prefix has 21 characters and a 64 bit number at most 20 digits,
    // which makes 42 with the closing zero.
    char name[64];
    // A rebuild starts from no nodes, since the members are overwritten below and the old
    // references would be lost.
    ReleaseQuestLocationNode(m_DesignNode);
    DropQuestEffect();
    if (!m_Type->GetTileDesign().empty()) {
        std::snprintf(name, sizeof(name), "QuestLocationNode%lu", static_cast<unsigned long>(GetObjectID()));
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_TILE_DESIGN;
        request.name = name;
        request.resource = m_Type->GetTileDesign().c_str();
        request.effect = SCENE_TILE_DESIGN_EFFECT;
        request.objectKind = GetKind();
        request.objectId = GetObjectID();
        m_DesignNode = sink.CreateNode(request);
        if (m_DesignNode != nullptr) {
            sink.SetNodeEffectsShown(m_DesignNode, visible);
            sink.SetNodeFade(m_DesignNode, 1.0f, SCENE_FOG_FOGGED);
            sink.SetNodeFog(m_DesignNode, visible ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
            const int32_t rating = GetQuestSpawnRating();
            // Keeps the index inside the six entries of QUEST_EFFECTS; any other rating gets no
            // effect. A location without a quest has rating 0 and so gets the first one.
            if (rating >= 0 && rating <= 5) {
                SSceneNodeRequest effect;
                effect.kind = SCENE_NODE_PARTICLES;
                effect.name = QUEST_EFFECTS[rating];
                effect.resource = QUEST_EFFECTS[rating];
                m_QuestEffect = sink.CreateNode(effect);
                sink.AttachNode(m_DesignNode, m_QuestEffect);
                sink.ShowNode(m_QuestEffect, visible);
            }
        }
    }

    std::snprintf(name, sizeof(name), "QuestLocationIconNode%lu", static_cast<unsigned long>(GetObjectID()));
    SSceneNodeRequest icon;
    icon.kind = SCENE_NODE_TACTICAL_ICON;
    icon.name = name;
    icon.resource = m_Type->GetDrawnIcon().empty() ? DEFAULT_ICON : m_Type->GetDrawnIcon().c_str();
    icon.effect = "gfx/fx/fxo/tactical_icon_batch.fxo";
    icon.scale = float(m_Type->GetIconSize());
    CSceneNode* graphic = sink.CreateNode(icon);
    if (graphic != nullptr) {
        if (m_DesignNode != nullptr) {
            sink.AttachNode(graphic, m_DesignNode);
        }
        SetGraphic(graphic);
        // Gives up the reference from CreateNode, after SetGraphic has been handed the node. The
        // design's reference is kept in m_DesignNode instead.
        sink.ReleaseNode(graphic);
    } else {
        // Without an icon the design serves as the graphic, and the other methods compare the two
        // pointers to notice this.
        SetGraphic(m_DesignNode);
    }
    // Has to follow SetGraphic, because the HUD icon is attached to the graphic.
    UpdateHudIcon();
    CSelectableObject::BuildGraphic(drawContext);
}

void CQuestLocation::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    CheckGameThread(QUEST_LOCATION_THREAD_SOURCE, QUEST_LOCATION_LINE_PLACE);
    CSelectableObject::SetGraphicPosition(position, rotation);
    CSceneNode* graphic = PeekGraphic();
    // With a single node the placing done by the base class is enough; the rest splits the
    // position between the icon and the design below it.
    if (graphic == nullptr || m_DesignNode == nullptr || m_DesignNode == graphic) {
        return;
    }
    float x = position.x;
    float y = position.y;
    const CSectorMapper* mapper = GetSectorMapper();
    if (!GetAbsoluteGraphicPlacement() && mapper != nullptr) {
        // Moves the point back by half a tile each way unless the placement is absolute: with
        // tiles 100 wide, an x of 250 becomes 200.
        x -= float(mapper->GetTileWidth()) * 0.5f;
        y -= float(mapper->GetTileHeight()) * 0.5f;
    }
    // The icon floats; the design under it stands on the ground.
    ISceneSink& sink = GetSceneSink();
    float placed[16];
    // The matrix takes the height in the middle, so the map's y goes last. The icon gets no
    // rotation.
    BuildMapObjectMatrix(placed, 0.0f, 0.0f, 0.0f, x, QUEST_ICON_HEIGHT, y);
    sink.PlaceNode(graphic, placed);
    // The design is the icon's child, so its height is relative to the icon: on ground at 12 it is
    // placed at 12 - 30 = -18, and 30 - 18 brings it back to 12. The rotation goes to the design
    // alone.
    BuildMapObjectMatrix(placed, rotation.z, rotation.x, rotation.y, 0.0f, GetPosition().z - QUEST_ICON_HEIGHT,
                         0.0f);
    sink.PlaceNode(m_DesignNode, placed);
}

void CQuestLocation::RemoveGraphic()
{
    CheckGameThread(QUEST_LOCATION_THREAD_SOURCE, QUEST_LOCATION_LINE_REMOVE);
    // The attached nodes go first, the effect before the design, and the base class removes the
    // graphic that carried them last.
    DropQuestEffect();
    ReleaseQuestLocationNode(m_HudIcon);
    ReleaseQuestLocationNode(m_DesignNode);
    CSelectableObject::RemoveGraphic();
}

void CQuestLocation::HideGraphic()
{
    CheckGameThread(QUEST_LOCATION_THREAD_SOURCE, QUEST_LOCATION_LINE_HIDE);
    HideGraphicForFog();
    ISceneSink& sink = GetSceneSink();
    // The effect is a node with its own visibility, so it is switched off here in addition to the
    // graphic.
    if (m_QuestEffect != nullptr) {
        sink.ShowNode(m_QuestEffect, false);
    }
}

// Turns the effects on without asking whether the tile is visible; UpdateGraphicLook sets them by
// the fog.
void CQuestLocation::ShowGraphic()
{
    ISceneSink& sink = GetSceneSink();
    if (m_DesignNode != nullptr) {
        sink.SetNodeEffectsShown(m_DesignNode, true);
    }
    if (m_QuestEffect != nullptr) {
        sink.ShowNode(m_QuestEffect, true);
    }
    CSelectableObject::ShowGraphic();
}

void CQuestLocation::ApplyGraphicState(CDrawContext* drawContext, void* unused)
{
    // The HUD icon is looked at here only while the flag is set, which spares the quest and
    // ability lookups on other updates.
    if (g_QuestLocationDisplayOptionChanged != 0) {
        UpdateHudIcon();
    }
    CSelectableObject::ApplyGraphicState(drawContext, unused);
}

// Puts the constructor function into the factory table, so it has to run before a quest location
// is made through that table.
void RegisterQuestLocationFactory()
{
    GetGameObjectFactories().constructQuestLocation = &ConstructQuestLocation;
}
