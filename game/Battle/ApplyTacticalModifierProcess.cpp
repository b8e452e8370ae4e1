#include "game/Battle/ApplyTacticalModifierProcess.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IEffectManager.h"
#include "engine/SectorMapper.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Map/MapData.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellDefEffect.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "game/Spells/TacticalSpellCodes.h"
#include "game/World/World.h"
#include "game/processes/MainMapCameraShakeProcess.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>

namespace
{
using Codes = STacticalSpellCodes;

constexpr float APPLY_TACTICAL_DUE_SECONDS = 0.0001f;
// Three quarters of a turn, for a stamp turned on every other tile.
constexpr float APPLY_TACTICAL_STAMP_ROTATION = 4.712389f;

CTacticalUnit* FindCaster(int32_t casterID)
{
    CTacticalBattle* battle = GetTacticalBattle();
    CTacticalUnit* caster = battle != nullptr ? battle->GetTacticalUnitByID(casterID) : nullptr;
    return caster != nullptr && !caster->IsDestroyed() ? caster : nullptr;
}

SmartPtr<CSpellDef> FindSpell(const std::string& name)
{
    SmartPtr<CSpellDef> spell;
    if (CSpellRepository* repository = GetSpellRepository()) {
        spell.Attach(repository->FindSpell(name.c_str()));
    }
    return spell;
}

// The candidates of the spell's target type, changing nothing. A random
// enemy is not drawn here: the draw would take a number from the game's
// random stream and change the enemy the application picks.
void CollectCandidates(const CSpellDef& spell, CTacticalUnit& caster, STacticalCastRecord& cast,
                       std::vector<STacticalApplyEntry>& out)
{
    switch (spell.GetSpellTargetType()) {
    case Codes::TARGET_ALL_FRIENDLY_UNITS: ApplyTacticalSpellToAllFriendly(spell, caster, cast, out, 0, 1); return;
    case Codes::TARGET_ALL_FRIENDLY_SUMMONED_UNITS:
        ApplyTacticalSpellToAllFriendly(spell, caster, cast, out, 1, 1);
        return;
    case Codes::TARGET_ALL_ENEMY_UNITS: ApplyTacticalSpellToAllEnemies(spell, caster, cast, out, 1); return;
    case Codes::TARGET_RANDOM_ENEMY_UNIT: return;
    default: break;
    }
    if (spell.GetRadius() > 0.0f) {
        ApplyTacticalSpellInRadius(spell, caster, cast.x, cast.y, cast, out, 1);
    }
}

// The tactical object standing at the target tile, as the one target of a
// cast whose target type listed none.
void AddObjectAtTarget(const STacticalCastRecord& cast, std::vector<STacticalApplyEntry>& out)
{
    const CWorld* world = GetWorld();
    const CTacticalUnit* object = world != nullptr ? world->FindTacticalObjectNear(cast.x, cast.y, 1) : nullptr;
    if (object != nullptr) {
        out.push_back({cast.x, cast.y, object->GetObjectID()});
    }
}

// Outcomes that make the cast a miss at the target.
bool IsMissOutcome(int32_t outcome)
{
    return outcome == -1 || (outcome >= 3 && outcome <= 6);
}

// One sound of the list, drawn from the process's own generator: a number
// taken from the game's random stream would change the battle's later
// rolls. Null for an empty list.
const char* PickSound(const std::vector<std::string>& sounds)
{
    static platform::CCrtRandomStream generator;
    if (sounds.empty()) {
        return nullptr;
    }
    return sounds[size_t(generator.Next()) % sounds.size()].c_str();
}

// Scene order: x, height, z (the map's y).
struct SEffectPlace
{
    float x;
    float y;
    float z;
};
} // namespace

CApplyTacticalModifierProcess::CApplyTacticalModifierProcess(const STacticalCastRecord& cast, float delaySeconds)
    : CProcess(TYPE), m_Cast(cast), m_Delay(delaySeconds)
{
    SetName("CApplyTacticalModifierProcess");
}

void CApplyTacticalModifierProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    if (m_EffectsStarted == 0) {
        StartEffects();
    }
    if (m_Delay > APPLY_TACTICAL_DUE_SECONDS) {
        m_Delay -= float(elapsedMs) * 0.001f;
        if (m_Delay > APPLY_TACTICAL_DUE_SECONDS) {
            return;
        }
    }
    m_ElapsedMs += int32_t(elapsedMs);
    if (m_Applied == 0 && GetWorld() != nullptr && GetSpellRepository() != nullptr) {
        Apply();
    }
    if (m_Applied != 0) {
        Kill();
    }
}

void CApplyTacticalModifierProcess::StartEffects()
{
    SmartPtr<CSpellDef> spell = FindSpell(m_Cast.spellName);
    CTacticalUnit* caster = FindCaster(m_Cast.casterID);
    m_EffectsStarted = 1;
    if (!spell) {
        EchoDebugMessage("WARNING: CApplyTacticalModifierProcess: no spell %s; no effects played",
                         m_Cast.spellName.c_str());
        return;
    }
    m_EffectTargets.clear();
    if (caster != nullptr) {
        // Collecting changes nothing, but the candidates' lists take the
        // cast record: a scratch copy keeps the process's own untouched.
        STacticalCastRecord scratch = m_Cast;
        CollectCandidates(*spell, *caster, scratch, m_EffectTargets);
    }
    if (m_EffectTargets.empty()) {
        AddObjectAtTarget(m_Cast, m_EffectTargets);
    }

    IEffectManager* effects = GetEffectManager();
    const CSectorMapper* mapper = GetTacticalSectorMapper();
    const CWorld* world = GetWorld();
    std::vector<CTacticalUnit*> affected;
    if (caster != nullptr) {
        caster->CollectSpellTargets(spell.Get(), affected);
    }
    CScene* scene = caster != nullptr ? caster->GetAttachedEffects().GetScene() : nullptr;
    CTacticalBattle* battle = GetTacticalBattle();
    for (int32_t index = 0; effects != nullptr && index < spell->GetEffectCount(); ++index) {
        SmartPtr<CSpellDefEffect> entry;
        entry.Attach(spell->GetEffect(index));
        if (!entry) {
            continue;
        }
        const float* local = entry->GetLocalPosition();
        std::vector<SEffectPlace> places;
        if (entry->PlaysOnAllTargets() != 0 && !m_EffectTargets.empty()) {
            for (const STacticalApplyEntry& target : m_EffectTargets) {
                SEffectPlace place{0.0f, 0.0f, 0.0f};
                if (mapper != nullptr) {
                    place.x = float(mapper->TileXToWorld(target.x, true));
                    place.z = float(mapper->TileYToWorld(target.y, true));
                }
                const CTacticalUnit* unit =
                    battle != nullptr && target.affectedID != -1 ? battle->GetTacticalUnitByID(target.affectedID)
                                                                 : nullptr;
                if (unit != nullptr && mapper != nullptr) {
                    // The unit's place within its tile.
                    const SMapPosition centre = mapper->GetTilePosition(unit->GetTileX(), unit->GetTileY(), true);
                    place.x += unit->GetPosition().x - centre.x;
                    place.z += unit->GetPosition().y - centre.y;
                }
                places.push_back(place);
            }
        } else {
            for (const CTacticalUnit* object : affected) {
                SEffectPlace place{object->GetPosition().x, 0.0f, object->GetPosition().y};
                if (spell->GetRadius() == 0.0f && mapper != nullptr) {
                    place.x = float(mapper->TileXToWorld(object->GetTileX(), true));
                    place.z = float(mapper->TileYToWorld(object->GetTileY(), true));
                }
                places.push_back(place);
            }
        }
        for (SEffectPlace& place : places) {
            place.x += local[0];
            place.y += local[1];
            place.z += local[2];
            if (entry->SnapsToTerrain() != 0 && world != nullptr) {
                place.y += world->GetTacticalTerrainHeight(place.x, place.z);
            }
            const float position[3] = {place.x, place.y, place.z};
            const float rotation[3] = {0.0f, 0.0f, 0.0f};
            const EffectHandle handle = effects->StartEffect(position, position, rotation,
                                                             entry->GetEffectName().c_str(), scene,
                                                             entry->GetEffectScale(), 0.0f, 0, 0,
                                                             EFFECT_HANDLE_NONE, 0);
            m_EffectTimeMs = std::max(m_EffectTimeMs, int32_t(effects->GetEffectDuration(handle) * 1000.0f));
        }
    }
    if (spell->GetCameraShakeDuration() > 0.0f) {
        StartCameraShake(spell->GetCameraShakeDuration(), spell->GetCameraShakeStrength(), 0.0f, 0);
    }
}

void CApplyTacticalModifierProcess::Apply()
{
    SmartPtr<CSpellDef> spell = FindSpell(m_Cast.spellName);
    CTacticalUnit* caster = FindCaster(m_Cast.casterID);
    if (!spell || caster == nullptr) {
        EchoDebugMessage("WARNING: CApplyTacticalModifierProcess: spell %s of caster %d not applied, spell or caster "
                         "gone",
                         m_Cast.spellName.c_str(), m_Cast.casterID);
        Kill();
        return;
    }
    m_AppliedTargets.clear();
    ApplyTacticalSpell(*spell, *caster, m_Cast, m_AppliedTargets);

    SmartPtr<CMapStamp> stamp;
    if (!spell->GetTerrainStamp().empty()) {
        stamp.Attach(FindMapStampByName(spell->GetTerrainStamp().c_str()));
    }
    if (stamp) {
        CSectorMapper* mapper = GetTacticalSectorMapper();
        const int32_t columns = mapper != nullptr ? mapper->GetMapWidth() : 0;
        CWorld* world = GetWorld();
        if (world->TacticalMapData != nullptr) {
            // The tiles the stamp changes morph into their new terrain over this time.
            world->TacticalMapData->SetTransitionDuration(spell->GetStampMorphTime());
        }
        const float rotation = GetTacticalStampRotation(spell->AllowsStampRotation(), m_Cast.x, m_Cast.y, columns);
        if (stamp->PlaceOnMap(world, mapper, m_Cast.x, m_Cast.y, 1, rotation, nullptr, 1) == 0) {
            EchoDebugMessage("WARNING: CApplyTacticalModifierProcess: the stamp %s of %s could not be placed at %d,%d",
                             spell->GetTerrainStamp().c_str(), m_Cast.spellName.c_str(), m_Cast.x, m_Cast.y);
        }
    }

    // One sound for the application: a miss as soon as one target missed.
    // The application lists only the targets a modifier reached; those an
    // outcome stopped are the candidates' units beside them.
    std::vector<STacticalApplyEntry> sounded = m_AppliedTargets;
    const CWorld* lookup = GetWorld();
    for (const STacticalApplyEntry& candidate : m_EffectTargets) {
        int32_t id = candidate.affectedID;
        if (id == -1) {
            const CTacticalUnit* unit = lookup->FindTacticalObjectNear(candidate.x, candidate.y, 1);
            id = unit != nullptr ? unit->GetObjectID() : -1;
        }
        const bool listed = std::any_of(sounded.begin(), sounded.end(),
                                        [id](const STacticalApplyEntry& entry) { return entry.affectedID == id; });
        if (id != -1 && !listed) {
            sounded.push_back({candidate.x, candidate.y, id});
        }
    }
    if (sounded.empty()) {
        AddObjectAtTarget(m_Cast, sounded);
    }
    bool missed = false;
    for (const STacticalApplyEntry& target : sounded) {
        int32_t outcome = 0;
        if (m_Cast.FindTargetOutcome(target.affectedID, outcome) != 0 && IsMissOutcome(outcome)) {
            missed = true;
            break;
        }
    }
    const char* sound = PickSound(missed ? spell->GetMissSounds() : spell->GetHitSounds());
    if (sound != nullptr && sound[0] != '\0') {
        const CWorld* world = GetWorld();
        if (caster->GetOwner() == world->LocalPlayerIndex) {
            GetGamePresentation().PlaySound(sound, 1, 1);
        } else {
            caster->PlaySound(sound, 1);
        }
    }

    IGamePresentation& presentation = GetGamePresentation();
    presentation.RefreshTacticalUnitDisplay(caster);
    if (presentation.IsTacticalScreenShown()) {
        presentation.RefreshTacticalScreen();
    }
    m_Applied = 1;
}

void CApplyTacticalModifierProcess::Kill()
{
    // The caster may hold the last reference but one.
    SmartPtr<CProcess> self(this);
    CProcess::Kill();
    // The cast is over: the caster is free again, or the battle, which
    // waits for busy units, would wait for it for good. A caster already
    // busy with a later cast keeps it.
    CTacticalUnit* caster = FindCaster(m_Cast.casterID);
    if (caster != nullptr && (caster->PeekCastProcess() == this || caster->PeekCastProcess() == nullptr)) {
        caster->EndCast();
    }
    m_Cast.outcomes.clear();
    if (m_CameraShake != 0) {
        // A short jolt of the tactical view as the spell lands; the view
        // ends it by itself.
        m_CameraShake = 0;
        GetGamePresentation().SetMapViewCameraShake(0, 1, 1.0f);
    }
}

void CApplyTacticalModifierProcess::OnProcessTimeout(CProcessTimeout* /*timeout*/)
{
    if (IsDead()) {
        return;
    }
    // A process already in a list has had its hit: only the delay keeps it,
    // and forcing it now would drop a spell the caster paid for.
    if (IsAttached()) {
        return;
    }
    CApplyTacticalModifierProcess::OnUpdate(0);
    Kill();
}

float GetTacticalStampRotation(int32_t allowRotation, int32_t x, int32_t y, int32_t columns)
{
    return allowRotation != 0 && (y * columns + x) % 2 == 0 ? APPLY_TACTICAL_STAMP_ROTATION : 0.0f;
}

std::string GetTacticalModifierProcessName(const CProcess* process)
{
    if (const auto* apply = dynamic_cast<const CApplyTacticalModifierProcess*>(process)) {
        return apply->GetCast().spellName;
    }
    return process != nullptr ? process->GetName() : std::string();
}
