// The graphics a tactical unit's troop members hold while they channel a
// spell, and their release toward the spell's target.
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/ApplyTacticalModifierProcess.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/processes/ProcessTypes.h"
#include "game/processes/ProjectileSceneNodeProcess.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <utility>

namespace
{
constexpr float TROOP_EFFECT_HEIGHT_FACTOR = 0.6f;
// How far a released graphic's path bends off its straight line, in scene
// units.
constexpr float CAST_FLIGHT_SIDE_OFFSET = 5.0f;
// The flight speed of a spell that gives none of its own ("SpellCastProjectileSpeed"'s
// default), in scene units a second.
constexpr float DEFAULT_CAST_FLIGHT_SPEED = 50.0f;
// A flight that has not arrived by then lets the spell's effects start.
constexpr uint32_t CAST_FLIGHT_TIMEOUT_MS = 20000;

// Scene order of a point: x, height, y.
void ToScene(const SVector3& point, float out[3])
{
    out[0] = point.x;
    out[1] = point.z;
    out[2] = point.y;
}

// A particle node of the effect, one reference for the caller; null when
// the scene makes none.
CSceneNode* CreateParticleNode(const char* name, const char* effectName, float scale)
{
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_PARTICLES;
    request.name = name;
    request.resource = effectName;
    request.scale = scale;
    return GetSceneSink().CreateNode(request);
}

// What a released channel graphic does when its flight ends: the spell's
// effects follow the graphic's arrival. A battle that ends first kills it
// with the other tactical processes.
class CTacticalCastArrivalProcess : public CProcess
{
public:
    explicit CTacticalCastArrivalProcess(std::function<void()> arrive)
        : CProcess(ProcessType::TACTICAL_BATTLE), m_Arrive(std::move(arrive))
    {
        SetName("CTacticalCastArrivalProcess");
    }

    void OnInitialize() override
    {
        std::function<void()> arrive = std::move(m_Arrive);
        m_Arrive = nullptr;
        if (arrive) {
            arrive();
        }
        Kill();
    }

    void Kill() override
    {
        m_Arrive = nullptr;
        CProcess::Kill();
    }

private:
    std::function<void()> m_Arrive;
};

// The four points of a released graphic's flight, in scene order (x,
// height, y): the start, a quarter of the way a quarter of the rise up and
// off to one side, three quarters of the way three quarters up and off to
// the other side, and the end. The sides lie across the flight's
// direction turned by a half turn.
void MakeCastFlightPath(const float start[3], const float end[3], float points[4][3])
{
    const float dx = end[0] - start[0];
    const float dz = end[2] - start[2];
    const float across = std::sqrt(dx * dx + dz * dz);
    float sideX = 0.0f;
    float sideZ = 0.0f;
    if (across > 0.0f) {
        const float angle = std::atan2(dz, dx) + std::numbers::pi_v<float>;
        sideX = -std::sin(angle) * CAST_FLIGHT_SIDE_OFFSET;
        sideZ = std::cos(angle) * CAST_FLIGHT_SIDE_OFFSET;
    }
    const float rise = end[1] - start[1];
    for (int axis = 0; axis < 3; ++axis) {
        points[0][axis] = start[axis];
        points[3][axis] = end[axis];
    }
    points[1][0] = start[0] + 0.25f * dx + sideX;
    points[1][1] = start[1] + 0.25f * rise;
    points[1][2] = start[2] + 0.25f * dz + sideZ;
    points[2][0] = start[0] + 0.75f * dx - sideX;
    points[2][1] = start[1] + 0.75f * rise;
    points[2][2] = start[2] + 0.75f * dz - sideZ;
}

// Launches the released graphic from start to end at speed (scene units a
// second), with the listener told when the flight outlasts its time-out and
// arrive run when it lands. The graphic leaves its troop model for the
// scene's root; the flight takes over the caller's reference. False, with
// nothing changed, without a graphic or a process manager.
bool LaunchCastFlight(CSceneNode* node, const float start[3], const float end[3], float speed, CProcess* listener,
                      std::function<void()> arrive)
{
    CBasicGameShell* shell = GetBasicGameShell();
    CProcessManager* manager = shell != nullptr ? shell->GetProcessManager() : nullptr;
    if (node == nullptr || manager == nullptr) {
        return false;
    }
    float points[4][3];
    MakeCastFlightPath(start, end, points);
    const float dx = end[0] - start[0];
    const float dy = end[1] - start[1];
    const float dz = end[2] - start[2];
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float seconds = distance / (speed > 0.0f ? speed : DEFAULT_CAST_FLIGHT_SPEED);
    SmartPtr<CProcess> flight(new CProjectileSceneNodeProcess(node, points[0], points[1], points[2], points[3], seconds,
                                                              1, 1, CAST_FLIGHT_TIMEOUT_MS, SmartPtr<CProcess>(listener),
                                                              nullptr));
    flight->AppendProcess(SmartPtr<CProcess>(new CTacticalCastArrivalProcess(std::move(arrive))));
    // Held by the flight now, the graphic can leave the model that held it.
    if (CSceneNode* parent = node->GetParent()) {
        parent->RemoveChild(node);
    }
    ISceneSink& sink = GetSceneSink();
    sink.AttachNode(nullptr, node);
    float matrix[16];
    SetTranslationMatrix(matrix, start[0], start[1], start[2]);
    sink.PlaceNode(node, matrix);
    manager->AddProcess(flight);
    node->Release();
    return true;
}
} // namespace

int32_t CTacticalUnit::AttachCastSpellGfxToBone(int32_t troop, const char* bone, const char* effectName,
                                                float parameter, const char* soundName, int32_t fixedPosition)
{
    STacticalTroop* record = GetTroop(troop);
    if (record == nullptr) {
        return 0;
    }
    record->charging = 1;
    if (soundName != nullptr && soundName[0] != '\0') {
        PlaySound(soundName, 0);
    }
    if (effectName == nullptr || effectName[0] == '\0') {
        // Without its graphic the spell would never land: its effects are
        // applied now.
        if (!m_CastProcess) {
            EchoDebugMessage("Missing spell effect and invalid modifier process");
        } else {
            StartCastProcess();
            EchoDebugMessage("Missing spell effect for %s", GetTacticalModifierProcessName(m_CastProcess.Get()).c_str());
        }
        return 1;
    }
    CSceneNode* model = GetTroopNode(troop);
    if (PeekGraphic() == nullptr || model == nullptr) {
        // Headless or undrawn: there is no model to hold a graphic.
        return 1;
    }
    CSceneNode* node = CreateParticleNode(effectName, effectName, parameter);
    if (node == nullptr) {
        return 1;
    }
    ISceneSink& sink = GetSceneSink();
    // The graphic sits in the middle of the model, half its height up.
    const float rise = 0.5f * sink.GetNodeHeight(model);
    if (fixedPosition == 0) {
        // The scene sink hangs nodes on models, not on their bones.
        (void)bone;
        sink.AttachNode(model, node);
        float matrix[16];
        SetTranslationMatrix(matrix, 0.0f, rise, 0.0f);
        sink.PlaceNode(node, matrix);
    } else if (m_LinkedUnitID != -1) {
        sink.AttachNode(nullptr, node);
        const SVector3& position = GetPosition();
        float matrix[16];
        SetTranslationMatrix(matrix, position.x, position.z + rise, position.y);
        sink.PlaceNode(node, matrix);
    }
    record->channelGraphics.push_back({node, effectName});
    return 1;
}

int32_t CTacticalUnit::DetachCastSpellGfxFromBone(int32_t troop, const char* bone, CTacticalUnit* target, int32_t x,
                                                  int32_t y, float speed)
{
    STacticalTroop* record = GetTroop(troop);
    if (record == nullptr) {
        EchoDebugMessage("ERROR: TacticalUnit::DetachCastSpellGfxFromBone: invalid character index: %ld", long(troop));
        return 0;
    }
    CTacticalBattle* battle = GetTacticalBattle();
    CTacticalUnit* linked = battle != nullptr ? battle->GetTacticalUnitByID(m_LinkedUnitID) : nullptr;
    const CSpellDef* spell = m_SpellBeingCast ? m_SpellBeingCast.Get()
                                              : (linked != nullptr ? linked->GetSpellBeingCast() : nullptr);
    const bool drains = spell != nullptr && spell->IsSpellTypeDrain() != 0;
    if (record->charging == 0) {
        StartCastProcess();
        return 1;
    }
    if (record->channelGraphics.empty()) {
        return 1;
    }
    STroopChannelGraphic current = record->channelGraphics.front();
    record->channelGraphics.erase(record->channelGraphics.begin());
    record->charging = record->channelGraphics.empty() ? 0 : 1;

    const SVector3 from = GetTroopEffectPoint(troop);
    bool aimed = false;
    SVector3 to;
    if (target != nullptr) {
        const int32_t count = target->GetTroopModelCount();
        to = target->GetTroopEffectPoint(count > 0 ? troop % count : -1);
        aimed = true;
    } else if (x >= 0 && y >= 0) {
        const CSectorMapper* mapper = GetSectorMapper();
        if (mapper != nullptr) {
            const SMapPosition centre = mapper->GetTilePosition(x, y, true);
            to = SVector3{centre.x, centre.y, GetTerrainHeight(centre.x, centre.y)};
            aimed = true;
        }
    }
    CTacticalUnit* owner = drains && linked != nullptr ? linked : this;
    if (!aimed) {
        // Nowhere to go: the graphic stops where it hangs.
        GetSceneSink().ReleaseNode(current.node);
    } else {
        float start[3];
        float end[3];
        ToScene(drains ? to : from, start);
        ToScene(drains ? from : to, end);
        SmartPtr<CTacticalUnit> arriving(owner);
        const auto arrive = [arriving]() { arriving->StartCastProcess(); };
        if (!LaunchCastFlight(current.node, start, end, speed, owner->PeekCastProcess(), arrive)) {
            // No flight to wait for: the spell acts at once.
            GetSceneSink().ReleaseNode(current.node);
            owner->StartCastProcess();
        }
        const std::string& beam = spell != nullptr ? spell->GetSpellCastBeamEffectName() : std::string();
        CSceneNode* model = GetTroopNode(troop);
        if (!beam.empty() && model != nullptr) {
            const std::string name = "Beam Effect Node: " + beam;
            (void)bone;
            if (CSceneNode* node = CreateParticleNode(name.c_str(), beam.c_str(), 1.0f)) {
                ISceneSink& sink = GetSceneSink();
                sink.AttachNode(model, node);
                sink.SetNodeLinkPoint(node, SCENE_LINK_PARENT, to.x, to.z, to.y);
                // The beam stays with the troop until its effects end.
                if (record->attachedEffect != nullptr) {
                    record->attachedEffect->Release();
                }
                record->attachedEffect = node;
            }
        }
    }
    return 1;
}

SVector3 CTacticalUnit::GetTroopEffectPoint(int32_t troop) const
{
    SVector3 place = GetPosition();
    place.z += TROOP_EFFECT_HEIGHT_FACTOR * GetSceneSink().GetNodeHeight(GetTroopNode(troop));
    if (troop >= 0 && size_t(troop) < m_Troops.size()) {
        const STacticalTroop& record = m_Troops[size_t(troop)];
        place.x += record.position.x;
        place.y += record.position.y;
        place.z += record.position.z;
    }
    return place;
}

int32_t CTacticalUnit::StartCastProcess()
{
    if (!m_CastProcess || m_CastProcess->IsAttached() || m_CastProcess->IsDead()) {
        return 0;
    }
    CBasicGameShell* shell = GetBasicGameShell();
    CProcessManager* manager = shell != nullptr ? shell->GetProcessManager() : nullptr;
    if (manager == nullptr) {
        EchoDebugMessage("ERROR: CTacticalUnit: no process manager; the modifier process %s of %s does not run",
                         GetTacticalModifierProcessName(m_CastProcess.Get()).c_str(), GetName());
        return 0;
    }
    // The hit carries the spell's wish to shake the view once it lands.
    if (auto* apply = dynamic_cast<CApplyTacticalModifierProcess*>(m_CastProcess.Get())) {
        SmartPtr<CSpellDef> spell;
        if (CSpellRepository* repository = GetSpellRepository()) {
            spell.Attach(repository->FindSpell(apply->GetCast().spellName.c_str()));
        }
        apply->SetCameraShakeWord(spell ? spell->ShakesCamOnModifier() : 0);
    }
    manager->AddProcess(m_CastProcess);
    return 1;
}

void CTacticalUnit::ReleaseChannelGraphics(STacticalTroop& troop)
{
    for (STroopChannelGraphic& graphic : troop.channelGraphics) {
        GetSceneSink().ReleaseNode(graphic.node);
    }
    troop.channelGraphics.clear();
    troop.charging = 0;
}
