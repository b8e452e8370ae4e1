#include "tools/worldcheck/WorldCheckUnits.h"

#include "engine/Animation/AnimationQueueEntry.h"
#include "engine/Animation/IAnimationBinding.h"
#include "engine/Animation/IAnimationNode.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/ObjectVisitFunctors.h"
#include "engine/SceneNode.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/Shell/WorldSceneSink.h"
#include "game/World/World.h"
#include "tools/worldcheck/WorldCheckOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
// The unit status of an attack played once, and the animation type of a
// plain attack in the unit's pack.
constexpr int32_t WORLD_CHECK_ATTACK_ONCE = 9;
constexpr int32_t WORLD_CHECK_ATTACK_TYPE = 17;
// The weapons' variants of the attack follow it ("AttackTwo" .. "AttackSpearAndShield").
constexpr int32_t WORLD_CHECK_LAST_ATTACK_TYPE = 24;
// The sweep ends with the eye at this share of its first distance.
constexpr float WORLD_CHECK_NEAREST_ZOOM = 0.1f;
constexpr float WORLD_CHECK_SWEEP_SECONDS = 1.0f / 30.0f;
// Pixels round a unit's figures in its screen rectangle: their shadows and
// what the rims of their meshes reach beyond the place and the height.
constexpr float WORLD_CHECK_SCREEN_MARGIN = 6.0f;

// The frame the events print; the run sets it before each update.
uint32_t g_WorldCheckEventFrame = 0;

// Every filed object, registered or not, as the mapper's graphic pass
// visits them.
class CWorldCheckObjectWalk : public IBasicGameObjectBaseFunctor
{
public:
    explicit CWorldCheckObjectWalk(std::vector<CBasicGameObject*>& objects) : m_Objects(objects) {}
    void Visit(CBasicGameObject* object) override { m_Objects.push_back(object); }

private:
    std::vector<CBasicGameObject*>& m_Objects;
};

// Borrowed: the world's objects stay filed while the run walks them.
std::vector<CBasicGameObject*> CollectWorldCheckObjects()
{
    std::vector<CBasicGameObject*> objects;
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    CWorld* world = GetWorld();
    if (mapper == nullptr || world == nullptr) {
        return objects;
    }
    CWorldCheckObjectWalk walk(objects);
    mapper->ForEachObjectInRect(0, 0, world->GetMapWidth(), world->GetMapHeight(), &walk);
    return objects;
}

std::vector<CUnit*> CollectWorldCheckUnits()
{
    std::vector<CUnit*> units;
    for (CBasicGameObject* object : CollectWorldCheckObjects()) {
        if (auto* unit = dynamic_cast<CUnit*>(object)) {
            units.push_back(unit);
        }
    }
    return units;
}

SmartPtr<CSceneNode> GetWorldCheckGraphic(CUnit& unit)
{
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(unit.GetGraphic());
    return graphic;
}

const char* WorldCheckNodeName(CSceneNode* node)
{
    return node != nullptr && node->GetName() != nullptr ? node->GetName() : "";
}

// Prints the event, then hands it to the unit as the game's own handler
// would have it.
void PrintWorldCheckEvent(int32_t objectId, int32_t event, CSceneNode* node, const char* text)
{
    void* out = nullptr;
    int32_t value = -1;
    if (node != nullptr && node->QueryInterface(IID_CHARACTER_GRAPHIC, &out)) {
        auto* character = static_cast<ICharacterGraphic*>(out);
        value = character->GetAnimationEventValue(event);
        character->Release();
    }
    std::printf("event: frame %u unit %d node %s kind %d value %d%s%s\n", g_WorldCheckEventFrame, objectId,
                WorldCheckNodeName(node), event, value, text != nullptr ? " text " : "", text != nullptr ? text : "");
    CUnitSceneNodeCallback(objectId, event, node, text);
}

CUnit* FindWorldCheckUnit(int32_t id)
{
    CWorld* world = GetWorld();
    if (world == nullptr || id < 0) {
        return nullptr;
    }
    CUnit* unit = world->GetUnitByID(id);
    // The world keeps the unit for the run: the run only borrows it.
    if (unit != nullptr) {
        unit->Release();
    }
    return unit;
}
} // namespace

CWorldCheckUnits::~CWorldCheckUnits()
{
    Uninstall();
}

CWorldCheckUnits::CAttackStartWatch::CAttackStartWatch(int32_t unitId) : m_UnitId(unitId)
{
    SetAnimationQueueObserver(this);
}

CWorldCheckUnits::CAttackStartWatch::~CAttackStartWatch()
{
    SetAnimationQueueObserver(nullptr);
}

void CWorldCheckUnits::CAttackStartWatch::OnEntryQueued(const CAnimationQueue* /*queue*/, CAnimationQueueEntry* entry)
{
    SAnimationQueueEntryInfo info;
    entry->Describe(info);
    // Only the ordered unit attacks: its first attack queued (on a figure or
    // on the game piece that carries it) starts when its delay has run.
    if (!m_Told && info.kind == "random-loop" && info.type >= WORLD_CHECK_ATTACK_TYPE &&
        info.type <= WORLD_CHECK_LAST_ATTACK_TYPE) {
        m_Told = true;
        std::printf("worldcheck: unit %d starts its attack after %.4f s\n", m_UnitId, double(info.delay));
    }
}

bool CWorldCheckUnits::CheckUnits() const
{
    for (const auto& [option, id] : {std::pair<const char*, int32_t>{"--fade-unit", m_Options.fadeUnit},
                                     std::pair<const char*, int32_t>{"--attack-unit", m_Options.attackUnit}}) {
        if (id >= 0 && FindWorldCheckUnit(id) == nullptr) {
            EchoDebugMessage("ERROR: worldcheck: %s %d: the world has no unit of that id", option, id);
            return false;
        }
    }
    return true;
}

void CWorldCheckUnits::Install(IScene* scene)
{
    InstallWorldSceneSink(scene);
    m_Installed = GetWorldSceneSink() != nullptr;
}

void CWorldCheckUnits::FindCharacters(CUnit& unit, std::vector<CCharacterGraphic*>& out)
{
    CGameSceneSink::VisitNodesWithFace(GetWorldCheckGraphic(unit).Get(), IID_CHARACTER_GRAPHIC, [&out](ICoreUnknown* face) {
        out.push_back(static_cast<CCharacterGraphic*>(static_cast<ICharacterGraphic*>(face)));
    });
}

void CWorldCheckUnits::BeforeUpdate(uint32_t frame)
{
    if (!m_Installed) {
        return;
    }
    g_WorldCheckEventFrame = frame;
    // As the map view's frame: every object's visibility tested, then its
    // graphic requests carried out. The run's sight (--explore) changed
    // after the objects last looked: one that came into or went out of
    // sight shows or hides its graphic.
    CUpdateObjectGfxFunctor graphics(nullptr, 0.0f);
    const bool unitsHidden = (m_Options.hidden & WORLD_CHECK_HIDE_UNITS) != 0;
    for (CBasicGameObject* object : CollectWorldCheckObjects()) {
        if (unitsHidden && dynamic_cast<CUnit*>(object) != nullptr) {
            continue;
        }
        const bool wasHidden = object->IsHiddenFromLocalPlayer();
        object->UpdateOnScreenFlag();
        const bool hidden = object->IsHiddenFromLocalPlayer();
        if (hidden != wasHidden) {
            if (hidden) {
                object->RequestHide(true);
            } else {
                object->RequestShow(true);
            }
        }
        graphics.Visit(object);
    }
    if (m_Options.events) {
        HookEvents();
    }
    if (m_FramesBegun) {
        PrintFades(frame);
    }
}

void CWorldCheckUnits::HookEvents()
{
    CGameSceneSink* sink = GetWorldSceneSink();
    for (CUnit* unit : CollectWorldCheckUnits()) {
        std::vector<CCharacterGraphic*> characters;
        FindCharacters(*unit, characters);
        for (CCharacterGraphic* character : characters) {
            sink->SetNodeAnimationEventHandler(character, PrintWorldCheckEvent, unit->GetObjectID());
        }
    }
}

void CWorldCheckUnits::BeginFrames(uint32_t frame)
{
    m_FramesBegun = true;
    if (!m_Installed) {
        return;
    }
    if (CUnit* unit = FindWorldCheckUnit(m_Options.attackUnit)) {
        // As a fight on the world map orders it: the unit's status, which
        // its next look update plays.
        m_AttackStart = std::make_unique<CAttackStartWatch>(unit->GetObjectID());
        unit->SetAnimationStatus(WORLD_CHECK_ATTACK_ONCE, 0);
        std::printf("worldcheck: unit %d ordered to attack at frame %u\n", m_Options.attackUnit, frame);
        PrintAttackTimes(*unit);
    }
    if (CUnit* unit = FindWorldCheckUnit(m_Options.fadeUnit)) {
        CGameSceneSink* sink = GetWorldSceneSink();
        const SmartPtr<CSceneNode> graphic = GetWorldCheckGraphic(*unit);
        sink->SetNodeFog(graphic.Get(), SCENE_FOG_FOGGED);
        sink->SetNodeFade(graphic.Get(), 0.0f, SCENE_FOG_FOGGED);
        std::printf("worldcheck: unit %d sent into the fog at frame %u\n", m_Options.fadeUnit, frame);
    }
}

void CWorldCheckUnits::PrintAttackTimes(CUnit& unit) const
{
    std::vector<CCharacterGraphic*> characters;
    FindCharacters(unit, characters);
    if (characters.empty()) {
        std::printf("worldcheck: unit %d has no character to attack with\n", unit.GetObjectID());
        return;
    }
    IAnimationNode* animations = characters.front();
    // The animation driver plays the weapon's attack where the model has
    // it, else the plain one.
    int32_t type = WORLD_CHECK_ATTACK_TYPE;
    const CharacterGfxDataList& records = *unit.GetCharacterGfxDataList();
    if (!records.empty() && records.front() != nullptr &&
        animations->GetAnimationCountOfType(records.front()->attackType) > 0) {
        type = records.front()->attackType;
    }
    const int32_t index = animations->FindAnimationIndexByAnimationTypeAndTypeIndex(type, 0);
    SmartPtr<IAnimationBinding> binding;
    binding.Attach(index >= 0 ? animations->GetAnimationBinding(0, index) : nullptr);
    SmartPtr<ISkeletalAnimation> animation;
    animation.Attach(binding ? binding->GetSkeletalAnimation() : nullptr);
    if (!animation) {
        std::printf("worldcheck: unit %d has no attack animation\n", unit.GetObjectID());
        return;
    }
    float hitOn = -1.0f;
    float hitOff = -1.0f;
    float dodgeOn = -1.0f;
    animation->FindAnnotation("hkAttackHitOn", hitOn);
    animation->FindAnnotation("hkAttackHitOff", hitOff);
    animation->FindAnnotation("hkDodgeOn", dodgeOn);
    std::printf("worldcheck: attack of unit %d: duration %.4f, playable %.4f, hit on %.4f, hit off %.4f, dodge on "
                "%.4f\n",
                unit.GetObjectID(), double(animation->GetDuration()), double(animation->GetPlayableDuration()),
                double(hitOn), double(hitOff), double(dodgeOn));
}

void CWorldCheckUnits::PrintFades(uint32_t frame) const
{
    CUnit* unit = FindWorldCheckUnit(m_Options.fadeUnit);
    if (unit == nullptr) {
        return;
    }
    std::vector<CCharacterGraphic*> characters;
    FindCharacters(*unit, characters);
    for (CCharacterGraphic* character : characters) {
        std::printf("fade: frame %u unit %d node %s fog %.4f state %d transparency %.4f state %d%s\n", frame,
                    unit->GetObjectID(), WorldCheckNodeName(character), double(character->GetFOWColorFadeValue()),
                    character->GetFOWColorFadeState(), double(character->GetFOWTransparency()),
                    character->GetFOWTransparencyFadeState(), character->IsHidden() ? " hidden" : "");
    }
}

void CWorldCheckUnits::PrintCharacters(const IScene& scene) const
{
    for (CUnit* unit : CollectWorldCheckUnits()) {
        std::vector<CCharacterGraphic*> characters;
        FindCharacters(*unit, characters);
        const SmartPtr<CSceneNode> graphic = GetWorldCheckGraphic(*unit);
        if (!graphic) {
            continue;
        }
        GFXMatrix place;
        graphic->GetWorldMatrix(&place);
        std::printf("unit %d %s: node %s at (%.1f, %.1f, %.1f)%s, %zu characters", unit->GetObjectID(),
                    unit->GetName().c_str(), WorldCheckNodeName(graphic.Get()), double(place.m[12]),
                    double(place.m[13]), double(place.m[14]), graphic->IsHidden() ? " hidden" : "",
                    characters.size());
        float tallest = 0.0f;
        for (CCharacterGraphic* character : characters) {
            const float height = GetWorldSceneSink()->GetNodeHeight(character);
            tallest = std::max(tallest, height);
            std::printf(", %s model scale %.3f height %.1f shadow %s%s", WorldCheckNodeName(character),
                        double(character->GetModelScale()), double(height),
                        character->GetShadowDecal() != nullptr ? "yes" : "no", character->IsHidden() ? " hidden" : "");
        }
        if (!characters.empty() && !graphic->IsHidden()) {
            float foot[2];
            float head[2];
            scene.ProjectToScreen(foot, GFXVector3{place.m[12], place.m[13], place.m[14]});
            scene.ProjectToScreen(head, GFXVector3{place.m[12], place.m[13] + tallest, place.m[14]});
            const float tall = std::fabs(foot[1] - head[1]);
            const float half = 0.5f * tall + WORLD_CHECK_SCREEN_MARGIN;
            const float top = std::min(foot[1], head[1]) - WORLD_CHECK_SCREEN_MARGIN;
            std::printf(" screen %d,%d,%d,%d", int(std::floor(foot[0] - half)), int(std::floor(top)),
                        int(std::ceil(2.0f * half)), int(std::ceil(tall + 2.0f * WORLD_CHECK_SCREEN_MARGIN)));
        }
        std::printf("\n");
    }
}

void CWorldCheckUnits::SweepZoom(IScene& scene) const
{
    ICamera* camera = scene.GetCamera();
    if (m_Options.zoomSweep == 0 || camera == nullptr) {
        return;
    }
    GFXVector3 eye;
    GFXVector3 target;
    camera->GetFreePose(&eye, &target);
    // The free pose's direction runs the whole way to the target.
    const GFXVector3 direction = target;
    const GFXVector3 aim{eye.x + direction.x, eye.y + direction.y, eye.z + direction.z};
    // The sweep shows the scale following the zoom: the player's
    // preference that turns it on (off by default) holds while it runs.
    const bool scaledBefore = SetScaleOnZoom(true);
    for (uint32_t step = 1; step <= m_Options.zoomSweep; ++step) {
        const float share = 1.0f - (1.0f - WORLD_CHECK_NEAREST_ZOOM) * float(step) / float(m_Options.zoomSweep);
        const GFXVector3 way{direction.x * share, direction.y * share, direction.z * share};
        camera->SetFreePose(GFXVector3{aim.x - way.x, aim.y - way.y, aim.z - way.z}, way);
        camera->Update(0.0f);
        scene.Update(WORLD_CHECK_SWEEP_SECONDS);
        const float distance = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
        std::printf("zoom: step %u distance %.1f fraction %.4f\n", step, double(distance),
                    double(camera->GetZoomFraction()));
        for (CUnit* unit : CollectWorldCheckUnits()) {
            std::vector<CCharacterGraphic*> characters;
            FindCharacters(*unit, characters);
            for (CCharacterGraphic* character : characters) {
                std::printf("zoom: step %u unit %d node %s scale %.4f\n", step, unit->GetObjectID(),
                            WorldCheckNodeName(character), double(character->GetZoomScale()));
            }
        }
    }
    SetScaleOnZoom(scaledBefore);
}

void CWorldCheckUnits::Uninstall()
{
    if (!m_Installed) {
        return;
    }
    // The graphics go while the scene and the device they were made in
    // still exist, as the view lets go of its objects' graphics.
    for (CBasicGameObject* object : CollectWorldCheckObjects()) {
        object->RemoveGraphic();
    }
    UninstallWorldSceneSink();
    m_Installed = false;
}
