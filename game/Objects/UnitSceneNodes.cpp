// The unit's scene nodes: its world-map node of characters, the temporary
// node the screens show, the models its characters wear (items, mount,
// sub-unit models), the stand under it and the projectile of an attack.
// Everything goes through the scene sink, so that the model decides what is
// drawn and the renderer only how.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/IEffectManager.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeModel.h"
#include "game/Defs/GfxAttachment.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationPosition.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"
#include "game/processes/ProjectileSceneNodeProcess.h"
#include "game/processes/UnitStepProcesses.h"
#include "game/Shell/WorldMapViewServices.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const char* UNIT_GRAPHICS_SOURCE = "Objects\\Unit";
constexpr const char* CHARACTER_EFFECT = "gfx/fx/fxo/OrvaneAnimationNode.fxo";
constexpr const char* MARKER_EFFECT = "gfx/fx/fxo/OrvaneBatchLightingPewter.fxo";
constexpr const char* DEFAULT_SHADOW_DECAL = "Game/Gfx/Decals/UnitShadow.png";
constexpr const char* DEFAULT_STAND = "Gfx/HKB/Stands/Stand_Circle_01.hkb";
// The tile design drawn on a fortified unit's tile.
constexpr const char* FORTIFY_DESIGN = "P_Fortify_01";
// Rows in each colour table, four floats to a row. The tables in this file are declared with this
// size and reach the sink as a bare pointer to the first float, so the row count handed over must
// not exceed it.
constexpr int32_t NODE_COLOUR_TABLE_SIZE = 18;
constexpr int32_t SLOT_MOUNT = 11;
// Weapon kinds 0..8 are the weapons and shields a window of its own leaves
// out, so that the unit's figure shows.
constexpr int32_t LAST_HELD_WEAPON_KIND = 8;
// An army's characters are never drawn smaller than this.
constexpr float MIN_ARMY_SCALE = 0.45f;
// The largest offset of a character of a unit without a formation, in
// world units either way.
constexpr float RANDOM_OFFSET = 50.0f;
// Members of an army drawn around its leader, at half scale.
constexpr uint32_t SHOWN_ARMY_MEMBERS = 3;
// This comes on top of the size the member's own figures were made at. A member of type scale 1
// asks for figures at 0.45, and its group is then placed at 0.5.
constexpr float ARMY_MEMBER_SCALE = 0.5f;
constexpr float ARMY_MEMBER_DISTANCE = 40.0f;
// The projectile rises from its character's chest.
constexpr float PROJECTILE_LIFT_FACTOR = 0.6f;
// The height of a missile's arc over its way, as a share of the way.
constexpr float PROJECTILE_ARC_FACTOR = 0.25f;
// World units a second of a missile without a speed of its own.
constexpr float DEFAULT_PROJECTILE_SPEED = 50.0f;

// Lines of the game-thread warnings, as tools match them.
constexpr long THREAD_LINE_MAIN_NODE = 1105;
constexpr long THREAD_LINE_REMOVE_UNIT_GRAPHIC = 1552;

// The character offsets and animation variants are the look of one unit:
// they come from a generator seeded with the unit's id, so that a rebuilt
// node looks the same and the game's own sequence never moves for them.
platform::CCrtRandomStream MakeLookRandom(int32_t objectId)
{
    // The cast to unsigned makes the product wrap instead of overflowing, for negative ids too. Id
    // 0 seeds with 1, id 1 with 2654435762.
    return platform::CCrtRandomStream(uint32_t(objectId) * 2654435761u + 1u);
}

// Maps one draw linearly onto -50..50: a draw of 0 gives -50, CRT_RAND_MAX gives 50. Each call
// uses up one number of the stream, so an added or dropped call shifts every later draw of that
// unit.
float RandomOffset(platform::CCrtRandomStream& random)
{
    return -RANDOM_OFFSET + 2.0f * RANDOM_OFFSET * float(random.Next()) / float(platform::CRT_RAND_MAX);
}

// Row vectors: scale, then a turn about the vertical axis, then the
// translation (x, height, y in scene order).
void BuildPlacement(float x, float height, float y, float scale, float yaw, float* matrix)
{
    SetRotationYMatrix(matrix, yaw);
    // Scales the three axis rows and leaves their fourth column (indices 3, 7 and 11) alone. The
    // translation is written afterwards, so it is not scaled: x = 40 with scale 0.5 still lands at
    // 40.
    for (int i = 0; i < 12; ++i) {
        if (i % 4 != 3) {
            matrix[i] *= scale;
        }
    }
    matrix[12] = x;
    matrix[13] = height;
    matrix[14] = y;
    matrix[15] = 1.0f;
}

// A particle effect node on a character, at the offset (x, height, y) from
// it; 1 when the node was made.
int32_t AttachCharacterParticles(CSceneNode* character, const char* effect, float scale, const float offset[3])
{
    // An effect without a name is an ordinary case, as a type or attack may have none. It ends
    // here with 0 before a node is asked for.
    if (character == nullptr || effect == nullptr || effect[0] == '\0') {
        return 0;
    }
    ISceneSink& sink = GetSceneSink();
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_PARTICLES;
    request.name = effect;
    request.resource = effect;
    request.scale = scale;
    CSceneNode* particles = sink.CreateNode(request);
    if (particles == nullptr) {
        return 0;
    }
    float matrix[16];
    // The effect's scale went into the request, so the matrix carries the offset alone, at scale
    // 1.
    BuildPlacement(offset[0], offset[1], offset[2], 1.0f, 0.0f, matrix);
    sink.PlaceNode(particles, matrix);
    sink.AttachNode(character, particles);
    // Drops the reference that came with CreateNode. From here the attachment to the character
    // keeps the node, so it goes when the character goes.
    particles->Release();
    return 1;
}

// The unit's game piece: the stand model through the pewter effect, the
// figure standing on it at its type's size (scale). The piece takes the
// figure in and its place in the unit's stack.
void MakeUnitMarkerNode(const char* name, const std::string& stand, float scale, const float (*colours)[4],
                        CSceneNode* figure)
{
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_UNIT_MARKER;
    request.name = name;
    request.resource = stand.c_str();
    request.effect = MARKER_EFFECT;
    request.scale = scale;
    ISceneSink& sink = GetSceneSink();
    CSceneNode* marker = sink.CreateNode(request);
    // Without a marker the figure simply stays where it was attached, and the unit is drawn
    // without a stand.
    if (marker == nullptr) {
        return;
    }
    sink.SetNodeColours(marker, &colours[0][0], NODE_COLOUR_TABLE_SIZE);
    sink.AttachNode(marker, figure);
    marker->Release();
}

// Values below 0 or above 8 do not count as held, so such items stay visible on the screens.
bool IsHeldWeapon(const CGameItemType& item)
{
    return item.GetWeaponType() >= 0 && item.GetWeaponType() <= LAST_HELD_WEAPON_KIND;
}
} // namespace

// Looks the pair up by stance: stance 0 gives 17 and 25, stance 7 gives 75 and 76, out of the run
// of its neighbours. A stance outside 0..8 gives 255 for both. The two tables and the range check
// must grow together.
void CUnit::GetStanceAnimations(int32_t stance, int32_t& idle, int32_t& walk)
{
    static const int32_t IDLE[9] = {17, 18, 19, 20, 21, 22, 23, 75, 24};
    static const int32_t WALK[9] = {25, 26, 27, 28, 29, 30, 31, 76, 32};
    if (stance < 0 || stance > 8) {
        idle = 255;
        walk = 255;
        return;
    }
    idle = IDLE[stance];
    walk = WALK[stance];
}

// Decides how many figures are built, the first matching rule winning. The single-model cases come
// first and give 1 whatever the troop count. The map and the screens then differ for a champion in
// an army: the map shows 1, a temporary node up to MAX_SHOWN_CHARACTERS.
int32_t CUnit::GetShownCharacterCount(int32_t temporaryNode, int32_t singleModel) const
{
    if (singleModel != 0 || (m_UnitType != nullptr && m_UnitType->GetShowAsSingleUnit() != 0)) {
        return 1;
    }
    // A negative troop count is taken as 0, and 0 troops give 0 figures, so the group node can be
    // built with nothing in it.
    const int32_t troops = std::max(m_TroopCount, 0);
    if (temporaryNode != 0) {
        // A unit without a grouping shows one figure on the screens, even when its troop count is
        // 0 or large.
        if (m_GroupingType == nullptr) {
            return 1;
        }
        if (!IsInArmy() || IsChampion()) {
            return std::min(troops, MAX_SHOWN_CHARACTERS);
        }
        return std::min(troops, MAX_SHOWN_ARMY_CHARACTERS);
    }
    if (IsInArmy()) {
        return IsChampion() ? 1 : std::min(troops, MAX_SHOWN_ARMY_CHARACTERS);
    }
    return std::min(troops, MAX_SHOWN_CHARACTERS);
}

// The unit's node is rebuilt before the base class does its part, and the base part runs even when
// no node came of it.
void CUnit::BuildGraphic(CDrawContext* drawContext)
{
    CreateMainMapSceneNode();
    CMobileGameObject::BuildGraphic(drawContext);
}

const std::string& CUnit::GetCharacterAnimationPack() const
{
    // Ordinary units carry their type's pack; only a few (champions made
    // from a design) name one of their own.
    return m_AnimationPackName.empty() ? m_TypeText4 : m_AnimationPackName;
}

// Bit n of the mask hides slot n, so 1 << 11 (2048) hides mounts. An item that fits several slots
// is hidden as soon as one of them is.
bool CUnit::IsDisplayHidden(const CGameItemType& item) const
{
    if (m_HiddenDisplaySlots == 0) {
        return false;
    }
    for (int32_t slot = 0; slot < 32; ++slot) {
        if ((m_HiddenDisplaySlots & (1u << slot)) != 0 && item.HasSlotType(slot)) {
            return true;
        }
    }
    return false;
}

// Checks the three names a figure cannot be built without and logs the first one missing. The two
// parameters only shape the log text. Both node builders call this before they ask the sink for a
// node.
bool CUnit::HasCharacterNames(const char* operation, const char* eyeWording) const
{
    const char* name = GetName().c_str();
    if (m_ModelName.empty()) {
        EchoDebugMessage("%s: WARNING: Unit %s does not have a model name.", operation, name);
        return false;
    }
    if (m_EyeTextureName.empty()) {
        EchoDebugMessage("%s: WARNING: Unit %s does not have an %s", operation, name, eyeWording);
        return false;
    }
    if (GetCharacterAnimationPack().empty()) {
        EchoDebugMessage("%s: WARNING: Unit %s does not have an animation pack name.", operation, name);
        return false;
    }
    return true;
}

// Fills the table in layers: zeros, then the owner's colours, or the faction config's when there
// is no owner, then the unit type's own entries on top. A slot that no layer sets stays at zero,
// alpha included.
void CUnit::GetCharacterColourTable(float (*colours)[4]) const
{
    for (int32_t i = 0; i < NODE_COLOUR_TABLE_SIZE; ++i) {
        colours[i][0] = colours[i][1] = colours[i][2] = colours[i][3] = 0.0f;
    }
    if (const CPlayer* owner = GetOwnerPlayer()) {
        owner->GetFactionColors(colours, NODE_COLOUR_TABLE_SIZE);
    } else if (const auto* faction = dynamic_cast<const CFactionConfig*>(m_FactionConfig)) {
        faction->GetColorTable(colours, NODE_COLOUR_TABLE_SIZE);
    }
    if (m_UnitType == nullptr) {
        return;
    }
    for (const CUnitType::SColorEntry& entry : m_UnitType->GetColors()) {
        // Entries naming a slot outside the table are skipped, which keeps the copy inside the
        // array. Where two entries name the same slot, the later one wins.
        if (entry.slot >= 0 && entry.slot < NODE_COLOUR_TABLE_SIZE) {
            std::copy(entry.rgba, entry.rgba + 4, colours[entry.slot]);
        }
    }
}

// Returns 1 and the colour of slot 1, or 0 with rgba left untouched, so a caller must look at the
// result before using the colour.
int32_t CUnit::GetDisplayColor(float rgba[4]) const
{
    constexpr int32_t SKIN_SLOT = 1;
    float colours[NODE_COLOUR_TABLE_SIZE][4];
    GetCharacterColourTable(colours);
    float typeColour[4];
    // A table without a source is all zeros and looks like a real colour, so the sources are asked
    // directly. typeColour is needed only for the call: the value returned comes from the table,
    // where the type's entry already overrides the others.
    const bool given = GetOwnerPlayer() != nullptr || dynamic_cast<const CFactionConfig*>(m_FactionConfig) != nullptr ||
                       (m_UnitType != nullptr && m_UnitType->GetColor(SKIN_SLOT, typeColour));
    if (!given) {
        return 0;
    }
    std::copy(colours[SKIN_SLOT], colours[SKIN_SLOT] + 4, rgba);
    return 1;
}

// Needs m_UnitType to be set, which both callers check first. The result carries a reference that
// the caller must release once the node is attached, or null when the sink made none.
CSceneNode* CUnit::CreateCharacterNode(const char* name, float scale, const float (*colours)[4])
{
    ISceneSink& sink = GetSceneSink();
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_CHARACTER;
    request.name = name;
    // The request holds bare pointers into the unit's strings, so these must stay unchanged until
    // CreateNode returns.
    request.resource = m_ModelName.c_str();
    request.skeleton = m_TypeText2.c_str();
    request.effect = CHARACTER_EFFECT;
    request.overlay = m_EyeTextureName.c_str();
    request.animationPack = GetCharacterAnimationPack().c_str();
    request.scale = scale;
    // The unit's shadow is its figures' own, each sized by its figure: the
    // type's picture, or the default one.
    request.shadow = !m_UnitType->GetShadowImage().empty() ? m_UnitType->GetShadowImage().c_str()
                                                           : DEFAULT_SHADOW_DECAL;
    CSceneNode* node = sink.CreateNode(request);
    if (node != nullptr) {
        sink.SetNodeColours(node, &colours[0][0], NODE_COLOUR_TABLE_SIZE);
        sink.SetNodeShadows(node, true);
    }
    return node;
}

// Puts item models, mount and sub-unit models on one figure. When a mount is made the record is
// turned round: character becomes the mount and rider the figure, so code that places
// record.character moves both. The caller must hold its own reference to the figure during this
// call.
void CUnit::DressCharacter(CSceneNode* parent, CSceneNode* character, const float (*colours)[4],
                           int32_t mountOption, SCharacterRecord* record)
{
    AttachItemModelGfx(character);
    std::vector<CGameItemType*> worn;
    GetEquippedItemTypes(worn);
    for (CGameItemType* item : worn) {
        // An empty rider means no mount was made yet, so a second mount item is passed over. If
        // making the mount fails, the record is unchanged and a later mount item still gets its
        // try.
        if (mountOption != 0 && item->HasSlotType(SLOT_MOUNT) && !IsDisplayHidden(*item) && record != nullptr &&
            record->rider == nullptr) {
            if (CSceneNode* mount = AttachMountGfx(parent, character, item)) {
                record->mounted = 1;
                record->rider = character;
                record->character = mount;
            }
        }
        // The list hands out a reference for each item, so each one is released here, mount or
        // not.
        item->Release();
    }
    // The sub-unit models hang on the figure itself, not on the mount, and so follow the rider.
    CreateSubUnitNodes(character, colours);
}

// Builds the map node: the group, then each figure with its gear, then the placement in a second
// pass over the records, then the army's members. Returns 1 when the group was made, even if some
// figures failed. A unit inside an army gets no node here, as its leader draws it.
int32_t CUnit::CreateMainMapSceneNode()
{
    CheckGameThread(UNIT_GRAPHICS_SOURCE, THREAD_LINE_MAIN_NODE);
    if (IsInArmy() || !IsRegistered() || m_UnitType == nullptr) {
        return 0;
    }
    // A node built before leaves the scene first, its characters with it.
    if (PeekGraphic() != nullptr) {
        RemoveGraphic();
    }
    // RemoveGraphic clears these as well, but it is skipped when the unit had no graphic, and
    // records from an earlier build must not mix with the new ones.
    m_AnimationQueue.clear();
    m_CharacterGfxData.clear();
    float colours[NODE_COLOUR_TABLE_SIZE][4];
    GetCharacterColourTable(colours);
    // Any old graphic is already gone at this point, so a unit with a name missing ends up with
    // none.
    if (!HasCharacterNames("CUnit::CreateMainMapSceneNode", "eye texture")) {
        return 0;
    }
    ISceneSink& sink = GetSceneSink();
    const std::string name = "MultiCharNode_" + GetName();
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_GROUP;
    request.name = name.c_str();
    // The stack hands the unit's kind and id on to every figure it takes.
    request.objectKind = GetKind();
    request.objectId = GetObjectID();
    CSceneNode* container = sink.CreateNode(request);
    if (container == nullptr) {
        return 0;
    }
    // The graphic now holds the group, so the creating reference can go while the pointer is still
    // used below.
    SetGraphic(container);
    container->Release();

    const int32_t count = GetShownCharacterCount(0, 0);
    // A unit alone keeps its type's size; an army's leader shrinks to leave
    // room for its members, but never below MIN_ARMY_SCALE.
    const float typeScale = m_UnitType->GetModelScale();
    // With type scale 1.5 an army's figures get 0.675. With 0.8 the product is 0.36 and the floor
    // lifts it to 0.45. A transport keeps its type's size although it counts as an army.
    const float scale = !IsArmy() || IsTransport() ? typeScale : std::max(typeScale * MIN_ARMY_SCALE, MIN_ARMY_SCALE);
    platform::CCrtRandomStream random = MakeLookRandom(GetObjectID());
    // Found once for the whole unit and passed to each figure as its mount option. The loop has no
    // early exit, because every item must be released.
    bool mounted = false;
    {
        std::vector<CGameItemType*> worn;
        GetEquippedItemTypes(worn);
        for (CGameItemType* item : worn) {
            mounted = mounted || item->HasSlotType(SLOT_MOUNT);
            item->Release();
        }
    }
    const int32_t stance = GetWeaponStance();
    for (int32_t i = 0; i < count; ++i) {
        char nodeName[256];
        std::snprintf(nodeName, sizeof(nodeName), "UnitNode_%s_%lu", GetName().c_str(),
                      static_cast<unsigned long>(uint32_t(GetObjectID())));
        CSceneNode* character = CreateCharacterNode(nodeName, scale, colours);
        if (character == nullptr) {
            continue;
        }
        sink.AttachNode(container, character);
        sink.SetNodeAnimationEventHandler(character, CUnitSceneNodeCallback, GetObjectID());
        SCharacterRecord record;
        record.character = character;
        // The first figure actually made gets the marker. If the sink fails on figure 0, figure 1
        // becomes the first, because the queue is still empty.
        record.first = m_AnimationQueue.empty() ? 1 : 0;
        record.speedFactor = m_UnitType->GetSpeedScale();
        // Every character holds the unit's weapons: it stands and walks in
        // their stance.
        record.stance = stance;
        GetStanceAnimations(record.stance, record.idleAnimation, record.walkAnimation);
        DressCharacter(container, character, colours, mounted ? 1 : 0, &record);
        if (record.first != 0) {
            char markerName[256];
            std::snprintf(markerName, sizeof(markerName), "UnitIconNode_%s_%lu", GetName().c_str(),
                          static_cast<unsigned long>(uint32_t(GetObjectID())));
            // The stand takes the type's full scale, not the shrunken one of an army. It must come
            // after DressCharacter, as record.character may have become the mount, and the stand
            // has to take mount and rider together.
            MakeUnitMarkerNode(markerName, GetStandFile(), m_UnitType->GetModelScale(), colours, record.character);
        }
        // The record is copied into the queue, so everything that changes it has to happen before
        // this line.
        m_AnimationQueue.push_back(record);
        // The group, the marker or the mount holds the figure now.
        character->Release();
    }

    // Placement: the formation's positions, else a scatter for a group.
    const CUnitFormation* formation = IsInArmy() ? m_Formation3 : m_Formation;
    // Positions go by index in the queue, not by the loop count above, so a figure that failed
    // leaves no gap in the formation.
    for (size_t i = 0; i < m_AnimationQueue.size(); ++i) {
        SCharacterRecord& record = m_AnimationQueue[i];
        // The formation hands out a reference of its position's.
        SmartPtr<CUnitFormationPosition> position;
        if (formation != nullptr) {
            position.Attach(formation->GetPosition(int32_t(i)));
        }
        if (position != nullptr) {
            float height = 0.0f;
            position->GetPosition3D(record.offset[0], height, record.offset[1]);
            // Offsets are stored as x, y, height, while BuildPlacement takes x, height, y. That is
            // why the indices below run 0, 2, 1.
            record.offset[2] = height;
        } else if (formation == nullptr && m_AnimationQueue.size() > 1) {
            // The scatter is only for groups without a formation. A formation that has no position
            // for this index leaves the record's offset as it was, and a lone figure is not
            // scattered either.
            record.offset[0] = RandomOffset(random);
            record.offset[1] = RandomOffset(random);
        }
        float matrix[16];
        BuildPlacement(record.offset[0], record.offset[2], record.offset[1], 1.0f, 0.0f, matrix);
        sink.PlaceNode(record.character, matrix);
        // On a mounted figure the rider gets the idle animation, since the stance belongs to the
        // one holding the weapons. The draw comes after the scatter's two, so the order of these
        // calls is part of the unit's look.
        sink.PlayNodeAnimation(record.rider != nullptr ? record.rider : record.character, record.idleAnimation,
                               random.Next(), 0.0f);
    }

    RebuildCharacterGfxData();
    if (IsArmy() && !IsTransport()) {
        AddArmyMemberNodes(container);
    }

    // A rebuild during channeling starts the spell's tile effect again. The spell is looked up by
    // name, and without a repository, a world or an effect name this step is left out.
    if (m_Channeling > 0 && m_PendingCastSpell != nullptr) {
        SmartPtr<CSpellDef> spell;
        if (CSpellRepository* repository = GetSpellRepository()) {
            spell.Attach(repository->FindSpell(m_PendingCastSpell->GetSpellName().c_str()));
        }
        CWorld* world = GetWorld();
        if (spell && world != nullptr && !spell->GetChannelingEffect().empty()) {
            world->PlayEffectAtTile(GetTileX(), GetTileY(), spell->GetChannelingEffect().c_str(), 1.0f, 0, false);
        }
    }
    m_GraphicsDirty = 1;
    return 1;
}

// Hangs up to three members on the leader's group as temporary nodes. CreateTemporarySceneNode
// adds no members itself, so this does not recurse.
void CUnit::AddArmyMemberNodes(CSceneNode* container)
{
    ISceneSink& sink = GetSceneSink();
    const uint32_t members = std::min(GetArmyMemberCount(), SHOWN_ARMY_MEMBERS);
    for (uint32_t i = 0; i < members; ++i) {
        SmartPtr<CUnit> member;
        // Attach takes over the reference GetArmyMember hands out, so the member is released at
        // the end of each pass.
        member.Attach(GetArmyMember(i));
        if (!member) {
            continue;
        }
        CSceneNode* node = member->CreateTemporarySceneNode(0, 1, 0, 0);
        if (node == nullptr) {
            continue;
        }
        // Evenly round the leader, the first behind it.
        const float angle = 3.14159265f * (1.0f + 2.0f * float(i) / float(SHOWN_ARMY_MEMBERS));
        float matrix[16];
        // The angle depends on the index and on three places, not on how many members there are.
        // The places are about (0, -40), (-34.6, 20) and (34.6, 20), so an army with two members
        // leaves the third empty.
        BuildPlacement(ARMY_MEMBER_DISTANCE * std::sin(angle), 0.0f, ARMY_MEMBER_DISTANCE * std::cos(angle),
                       ARMY_MEMBER_SCALE, 0.0f, matrix);
        sink.PlaceNode(node, matrix);
        sink.AttachNode(container, node);
        // The temporary node came with a reference for its caller, and the leader's group holds
        // the node now.
        node->Release();
    }
}

// Builds a separate group of figures and stores no records on the unit, so the map node is
// unaffected. The caller owns the returned group and must place, attach and release it. Null means
// the type or a name is missing, or the sink made no group.
CSceneNode* CUnit::CreateTemporarySceneNode(int32_t animationKind, int32_t mountOption, int32_t singleModel,
                                            int32_t showEffects)
{
    if (m_UnitType == nullptr) {
        return nullptr;
    }
    if (!HasCharacterNames("CUnit::CreateTemporarySceneNode", "eye texture name.")) {
        return nullptr;
    }
    float colours[NODE_COLOUR_TABLE_SIZE][4];
    GetCharacterColourTable(colours);
    ISceneSink& sink = GetSceneSink();
    const std::string name = "Temporary_MultiCharNode_" + GetName();
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_GROUP;
    request.name = name.c_str();
    CSceneNode* group = sink.CreateNode(request);
    if (group == nullptr) {
        return nullptr;
    }
    const int32_t single = singleModel != 0 || m_UnitType->GetShowAsSingleUnit() != 0 ? 1 : 0;
    const int32_t count = GetShownCharacterCount(1, single);
    // This is the case in which GetShownCharacterCount caps at MAX_SHOWN_ARMY_CHARACTERS, so the
    // smaller formation goes with the smaller count. A single model gets no formation and stands
    // at the centre.
    const bool threeTroops = single == 0 && m_GroupingType != nullptr && IsInArmy() && !IsChampion();
    const CUnitFormation* formation = threeTroops ? m_Formation3 : (single == 0 ? m_Formation : nullptr);
    const float typeScale = m_UnitType->GetModelScale();
    // Unlike on the map, members of an army shrink too, and transports are not excepted.
    const float scale = IsArmy() || IsInArmy() ? std::max(typeScale * MIN_ARMY_SCALE, MIN_ARMY_SCALE) : typeScale;
    platform::CCrtRandomStream random = MakeLookRandom(GetObjectID());
    for (int32_t i = 0; i < count; ++i) {
        char nodeName[256];
        std::snprintf(nodeName, sizeof(nodeName), "TempUnitNode_%s_%lu", GetName().c_str(),
                      static_cast<unsigned long>(uint32_t(GetObjectID())));
        CSceneNode* character = CreateCharacterNode(nodeName, scale, colours);
        if (character == nullptr) {
            continue;
        }
        // A water unit's figure is its boat, which the screens draw
        // themselves: the group stays empty.
        if (GetMovementType() == CUnitType::MOVEMENT_WATER) {
            // The figure was made but not attached, so this release drops the only reference taken
            // here.
            character->Release();
            continue;
        }
        // The screens may show a unit that stands in no world: the events
        // find the unit's type, not the unit.
        sink.SetNodeAnimationEventHandler(character, OnTemporaryNodeAnimationEvent, m_UnitType->GetNameHash());
        // The draw comes before the scatter's here, while the map node scatters first. The same
        // unit can therefore have different offsets in the two nodes.
        sink.PlayNodeAnimation(character, animationKind, random.Next(), 0.2f);
        // Lives for one pass only. It tells the placement below whether a mount took the figure's
        // place.
        SCharacterRecord mountRecord;
        DressCharacter(group, character, colours, mountOption, &mountRecord);
        if (showEffects != 0) {
            AttachModifierEffects(character);
        }
        float x = 0.0f;
        float y = 0.0f;
        SmartPtr<CUnitFormationPosition> position;
        if (formation != nullptr) {
            position.Attach(formation->GetPosition(i));
        }
        if (position != nullptr) {
            position->GetPosition2D(x, y);
        } else if (formation == nullptr && count >= 2) {
            // Used only for two or more figures without a formation. A single one stays at the
            // group's origin.
            x = RandomOffset(random);
            y = RandomOffset(random);
        }
        float matrix[16];
        BuildPlacement(x, 0.0f, y, 1.0f, 0.0f, matrix);
        CSceneNode* placed = mountRecord.mounted != 0 ? mountRecord.character : character;
        sink.PlaceNode(placed, matrix);
        // For a mounted figure AttachMountGfx has already put the mount into the group and the
        // figure onto the mount. Attaching the figure here as well would take it off its mount.
        if (mountRecord.mounted == 0) {
            sink.AttachNode(group, character);
        }
        character->Release();
    }
    return group;
}

// Adds the type's particle effect for the animation the node is playing now, if this event is the
// one the type names for it. It works from the type's name hash alone, so it needs no living unit.
void CUnit::OnTemporaryNodeAnimationEvent(int32_t typeNameHash, int32_t event, CSceneNode* node,
                                          const char* /*text*/)
{
    if (node == nullptr) {
        return;
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByNameHash(typeNameHash));
    const int32_t animation = GetSceneSink().GetNodeAnimation(node);
    // The order matters: the type must be found and the animation must not be negative before the
    // type is asked about it.
    if (!type || animation < 0 ||
        GetAnimationEventKind(type->GetAnimationParticleEventType(animation).c_str()) != event) {
        return;
    }
    float offset[3];
    type->GetAnimationParticleOffset(animation, offset);
    AttachCharacterParticles(node, type->GetAnimationParticleName(animation).c_str(),
                             type->GetAnimationParticleScale(animation), offset);
}

// Starts the attack's effect on a node when the awaited event arrives, once for each node. Returns
// 1 only when particles were made.
int32_t CUnit::StartPendingAnimationEffect(int32_t event, CSceneNode* node)
{
    if (node == nullptr || event != m_PendingEffectEvent || m_AttackAnimation.effectName.empty() ||
        std::find(m_PendingEffectStarted.begin(), m_PendingEffectStarted.end(), node) !=
            m_PendingEffectStarted.end()) {
        return 0;
    }
    // The node is noted before the effect is made, so a failed creation is not tried again on the
    // next event.
    m_PendingEffectStarted.push_back(node);
    return AttachCharacterParticles(node, m_AttackAnimation.effectName.c_str(), m_AttackAnimation.valueA,
                                    m_AttackAnimation.position);
}

// Hangs a model on the figure for each worn item that is to be seen. Mount items are left to
// AttachMountGfx, because there the figure goes onto the model and not the model onto the figure.
void CUnit::AttachItemModelGfx(CSceneNode* character)
{
    if (character == nullptr || m_UnitType == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    const char* modelType = m_UnitType->GetUnitModelType().c_str();
    std::vector<CGameItemType*> worn;
    GetEquippedItemTypes(worn);
    for (CGameItemType* item : worn) {
        const bool skipped = item->HasSlotType(SLOT_MOUNT) || (m_ScreenDisplayFlag != 0 && IsHeldWeapon(*item)) ||
                             IsDisplayHidden(*item);
        SmartPtr<CGameItemTypeModel> model;
        // A skipped item leaves model empty, and so does one without a model for this unit model
        // type. Both then fall through to the release.
        if (!skipped) {
            model.Attach(item->GetModel(0, modelType));
        }
        if (model && !model->GetModelFile().empty()) {
            // Only a warning: the model is still created and attached.
            if (model->GetAttachmentCount() == 0) {
                EchoDebugMessage("WARNING: The game item model %s does not have any local frame attachments.  This "
                                 "usually means the <Attachment> tag is missing from the XML for the item.",
                                 model->GetModelFile().c_str());
            }
            const std::string name = "ItemNode_" + GetName() + "_" + item->GetInternalName();
            SSceneNodeRequest request;
            request.kind = SCENE_NODE_CHARACTER;
            request.name = name.c_str();
            request.resource = model->GetModelFile().c_str();
            request.effect = CHARACTER_EFFECT;
            request.animationPack = model->GetAnimationPack().c_str();
            request.scale = model->GetScale();
            CSceneNode* node = sink.CreateNode(request);
            if (node == nullptr) {
                EchoDebugMessage("AttachItemModelGfx FAILED to create item node: %s", name.c_str());
            } else {
                sink.AttachNode(character, node);
                node->Release();
            }
        }
        // Reached for skipped and failed items too. A continue placed above this line would leak
        // the item's reference.
        item->Release();
    }
}

// Makes the mount and moves the figure onto it. The returned pointer is borrowed, since the
// creating reference is dropped before the return, so callers must not release it. Null leaves the
// figure where it was.
CSceneNode* CUnit::AttachMountGfx(CSceneNode* parent, CSceneNode* character, const CGameItemType* mountItem)
{
    if (character == nullptr || mountItem == nullptr || m_ScreenDisplayFlag != 0 || m_UnitType == nullptr) {
        return nullptr;
    }
    SmartPtr<CGameItemTypeModel> model;
    model.Attach(mountItem->GetModel(0, m_UnitType->GetUnitModelType().c_str()));
    if (!model || model->GetModelFile().empty()) {
        return nullptr;
    }
    if (model->GetAttachmentCount() == 0) {
        EchoDebugMessage("WARNING: Mount item type %s doesn't have any attachment points defined for a rider",
                         mountItem->GetInternalName());
    }
    ISceneSink& sink = GetSceneSink();
    const std::string name =
        std::string(character->GetName()) + "_" + mountItem->GetInternalName() + "_" + model->GetModelFile();
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_CHARACTER;
    request.name = name.c_str();
    request.resource = model->GetModelFile().c_str();
    request.effect = CHARACTER_EFFECT;
    request.animationPack = model->GetAnimationPack().c_str();
    request.scale = 1.0f;
    CSceneNode* mount = sink.CreateNode(request);
    if (mount == nullptr) {
        EchoDebugMessage("AttachMountGfx FAILED to create mount node: %s", name.c_str());
        return nullptr;
    }
    // The mount takes the character's place; the rider sits on it.
    if (character->GetParent() != nullptr) {
        // On the map the figure is already in the group and has to leave it first; in a temporary
        // node it has no parent yet. Between this removal and the attachment below, the caller's
        // reference keeps the figure alive.
        character->GetParent()->RemoveChild(character);
    }
    sink.AttachNode(parent, mount);
    sink.AttachNode(mount, character);
    mount->Release();
    return mount;
}

void CUnit::CreateSubUnitNodes(CSceneNode* parent, const float (*colours)[4])
{
    if (parent == nullptr || m_UnitType == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    // The seed is id + 1, a stream apart from the figures' own, so adding a sub-unit model does
    // not shift their offsets. It restarts on each call, so all figures of a unit get the same
    // variants for their sub-models.
    platform::CCrtRandomStream random = MakeLookRandom(GetObjectID() + 1);
    // The count is read again after each entry, as the list may change.
    for (int32_t i = 0; i < m_UnitType->GetGfxAttachmentCount(); ++i) {
        SmartPtr<CDataDefObject> held;
        held.Attach(m_UnitType->GetGfxAttachmentByIndex(i));
        const auto* entry = dynamic_cast<const CGfxAttachment*>(held.Get());
        // Passes over an empty entry as well as one of another class. held keeps the entry alive
        // while its strings are in the request.
        if (entry == nullptr) {
            continue;
        }
        char name[96];
        std::snprintf(name, sizeof(name), "UnitSubNode%lu_%lu", static_cast<unsigned long>(uint32_t(GetObjectID())),
                      static_cast<unsigned long>(uint32_t(i)));
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_CHARACTER;
        request.name = name;
        request.resource = entry->GetModelPath().c_str();
        request.skeleton = entry->GetSkeletonPath().c_str();
        request.effect = CHARACTER_EFFECT;
        request.overlay = m_EyeTextureName.c_str();
        request.animationPack = entry->GetAnimationPack().c_str();
        request.scale = entry->GetScale();
        CSceneNode* node = sink.CreateNode(request);
        if (node == nullptr) {
            continue;
        }
        sink.SetNodeColours(node, &colours[0][0], NODE_COLOUR_TABLE_SIZE);
        sink.PlayNodeAnimation(node, -1, random.Next(), 0.2f);
        float matrix[16];
        // The entry's Z is its height and so goes second, as in the other placements.
        BuildPlacement(entry->GetOffsetX(), entry->GetOffsetZ(), entry->GetOffsetY(), entry->GetScale(), 0.0f, matrix);
        sink.PlaceNode(node, matrix);
        sink.AttachNode(parent, node);
        node->Release();
    }
}

// Adds one particle node for each active modifier that names an effect, so two modifiers with the
// same effect give two nodes. With the screen flag set it adds none.
void CUnit::AttachModifierEffects(CSceneNode* node)
{
    if (node == nullptr || m_ScreenDisplayFlag != 0) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    for (COrvaneGameModifierInstance* instance : GetModifierInstances()) {
        const COrvaneGameModifier* modifier = instance->GetModifier();
        if (modifier != nullptr && !modifier->Effect.empty()) {
            SSceneNodeRequest request;
            request.kind = SCENE_NODE_PARTICLES;
            request.name = modifier->Effect.c_str();
            request.resource = modifier->Effect.c_str();
            if (CSceneNode* effect = sink.CreateNode(request)) {
                sink.AttachNode(node, effect);
                effect->Release();
            }
        }
        // Every instance in the list came with a reference, so this runs for those without an
        // effect too.
        instance->Release();
    }
}

void CUnit::ShowFortifyEffect()
{
    ISceneSink& sink = GetSceneSink();
    // The old design goes first in every case, so calling this again does not stack designs, and
    // calling it after the order has ended just removes the design.
    sink.ReleaseNode(m_FortifyNode);
    m_FortifyNode = nullptr;
    CSceneNode* graphic = PeekGraphic();
    if (graphic == nullptr || !IsInOrderState3Chain()) {
        return;
    }
    const std::string name = "FortifyEffect_" + GetName();
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_TILE_DESIGN;
    request.name = name.c_str();
    request.resource = FORTIFY_DESIGN;
    request.effect = SCENE_TILE_DESIGN_EFFECT;
    m_FortifyNode = sink.CreateNode(request);
    if (m_FortifyNode != nullptr) {
        float colours[NODE_COLOUR_TABLE_SIZE][4];
        GetCharacterColourTable(colours);
        // Only the first row of the table is handed over, though all of it is filled.
        sink.SetNodeColours(m_FortifyNode, &colours[0][0], 1);
        // There is no release after this: the unit keeps its own reference in m_FortifyNode and
        // gives it back here on the next call or in RemoveGraphic.
        sink.AttachNode(graphic, m_FortifyNode);
    }
}

void CUnit::RemoveGraphic()
{
    CheckGameThread(UNIT_GRAPHICS_SOURCE, THREAD_LINE_REMOVE_UNIT_GRAPHIC);
    GetSceneSink().ReleaseNode(m_FortifyNode);
    // Cleared at once, so that a later call does not release the same node twice.
    m_FortifyNode = nullptr;
    // The records borrow the graphic's characters: they go first.
    m_AnimationQueue.clear();
    m_CharacterGfxData.clear();
    CMobileGameObject::RemoveGraphic();
}

// The checks run by rank: sovereign, creature faction, army, then the grouping's own stand. A
// sovereign leading an army of a creature faction therefore gets the sovereign circle, and a
// grouping's stand shows only on ordinary units that lead no army.
std::string CUnit::GetStandFile() const
{
    if (m_UnitType == nullptr) {
        return DEFAULT_STAND;
    }
    const CPlayer* owner = GetOwnerPlayer();
    if (owner == nullptr) {
        return DEFAULT_STAND;
    }
    const bool leads = IsArmy();
    if (IsSovereign()) {
        return leads ? "Gfx/HKB/Stands/Stand_Sovereign_Circle_01.hkb" : "Gfx/HKB/Stands/Stand_Sovereign_01.hkb";
    }
    if (owner->GetFactionKind() == FACTION_KIND_CREATURE) {
        return leads ? "Gfx/HKB/Stands/Stand_Army_Claw_01.hkb" : "Gfx/HKB/Stands/Stand_Claw_01.hkb";
    }
    if (leads) {
        return "Gfx/HKB/Stands/Stand_Army_Circle_01.hkb";
    }
    const char* grouping = m_GroupingType != nullptr ? m_GroupingType->GetPewterStandModel() : nullptr;
    return grouping != nullptr && grouping[0] != '\0' ? grouping : DEFAULT_STAND;
}

// Starts the attack's effect at the figure of the given troop. With projectile set it flies to the
// target tile; otherwise it plays on the spot, turned with the unit, and speed and target are not
// used.
void CUnit::LaunchAttackProjectile(int32_t troop, const char* effectName, int32_t projectile, float speed,
                                   int32_t targetX, int32_t targetY)
{
    CSceneNode* character = PeekCharacterNode(uint32_t(troop));
    if (effectName == nullptr || effectName[0] == '\0' || PeekGraphic() == nullptr || character == nullptr) {
        return;
    }
    const SVector3& position = GetPosition();
    const float lift = PROJECTILE_LIFT_FACTOR * GetSceneSink().GetNodeHeight(character);
    // The unit's z is its height, while scene order puts the height second. A figure 10 high
    // starts its missile 6 above the unit's position.
    const float start[3] = {position.x, position.z + lift, position.y};
    if (projectile != 0) {
        LaunchProjectileFlight(effectName, start, speed, targetX, targetY);
        return;
    }
    IEffectManager* effects = GetEffectManager();
    if (effects == nullptr) {
        return;
    }
    const float rotation[3] = {0.0f, GetRotation().y, 0.0f};
    // Start and end are the same point, so the effect does not travel. Its handle goes into the
    // unit's attached effects.
    GetAttachedEffects().Add(effects->StartEffect(start, start, rotation, effectName, GetWorldMapEffectScene(), 1.0f, 0.0f, 0, 0,
                                                  EFFECT_HANDLE_NONE, 0));
}

void CUnit::LaunchProjectileFlight(const char* effectName, const float start[3], float speed, int32_t targetX,
                                   int32_t targetY)
{
    CBasicGameShell* shell = GetBasicGameShell();
    CProcessManager* manager = shell != nullptr ? shell->GetProcessManager() : nullptr;
    if (manager == nullptr) {
        return;
    }
    // The missile aims at the target tile's centre, raised like the start,
    // and flies an arc at the missile's speed.
    const float tile = GetSectorMapper() != nullptr ? float(GetSectorMapper()->GetTileWidth()) : DEFAULT_TILE_SIZE;
    // Half a tile is added to reach the centre: target column 3 with tiles 100 wide gives 350. The
    // end takes the start's height, not that of the ground at the target.
    const float end[3] = {(float(targetX) + 0.5f) * tile, start[1], (float(targetY) + 0.5f) * tile};
    const float dx = end[0] - start[0];
    const float dz = end[2] - start[2];
    const float distance = std::sqrt(dx * dx + dz * dz);
    // A way of 200 gives a rise of 50, applied at a quarter and at three quarters of the way, so
    // the arc is symmetrical.
    const float rise = PROJECTILE_ARC_FACTOR * distance;
    const float quarter[3] = {start[0] + 0.25f * dx, start[1] + rise, start[2] + 0.25f * dz};
    const float threeQuarters[3] = {start[0] + 0.75f * dx, start[1] + rise, start[2] + 0.75f * dz};
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_PARTICLES;
    request.name = effectName;
    request.resource = effectName;
    request.scale = 1.0f;
    ISceneSink& sink = GetSceneSink();
    CSceneNode* node = sink.CreateNode(request);
    // Returning here also leaves out the opponent's status change, as that is only queued behind
    // the flight.
    if (node == nullptr) {
        return;
    }
    sink.AttachNode(nullptr, node);
    // A way of 200 at the default speed takes 4 seconds. A speed of 0 or less falls back to the
    // default, which also rules out a division by zero.
    const float seconds = distance / (speed > 0.0f ? speed : DEFAULT_PROJECTILE_SPEED);
    SmartPtr<CProcess> flight(new CProjectileSceneNodeProcess(node, start, quarter, threeQuarters, end, seconds, 1, 1,
                                                              0, nullptr, nullptr));
    // The unit struck takes the blow once the missile arrives.
    if (CUnit* opponent = m_CombatTarget) {
        // The target is read at launch, so a later change of m_CombatTarget does not alter who is
        // struck. Without a target the flight runs alone.
        flight->AppendProcess(SmartPtr<CProcess>(new CUnitSetAnimationStatusProcess(opponent, 12)));
    }
    // Added last, so that the follow-up is already in the chain when the manager gets the flight.
    manager->AddProcess(flight);
    // The flight holds the node now.
    node->Release();
}
