// The creatures' turn: behaviours, a taunt now and then, an order for each
// free monster, then the wait for their moves; their level-up perks; the
// record that keeps the last taunt.
#include "game/AI/AICreature.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/AI/AITurnProfile.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/Unit.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// Perks offered when the constants record is missing.
constexpr int32_t CREATURE_PERK_CHOICES = 5;
// A monster taunts a unit of the local player nearer than this (tiles).
constexpr int32_t TAUNT_REACH = 2;
constexpr const char* MONSTER_WAIT_FAILURE = "AI-ERROR: AI Player Monster was not able to move all of its units.";
// Bytes a stored hunter's links take.
constexpr size_t HUNT_RECORD_BYTES = 4 * sizeof(int32_t);

int32_t MonsterIntelligence(const CUnit& unit)
{
    const float intelligence = unit.GetCachedIntelligence();
    // Not finite counts as 0, and the clamp keeps the cast within the int range.
    return std::isfinite(intelligence) ? int32_t(std::clamp(intelligence, -1e6f, 1e6f)) : 0;
}
} // namespace

void CAICreature::SetFaction(CFactionConfig* faction, int32_t fullSetUp)
{
    CAIFaction::SetFaction(faction, fullSetUp);
    // Kept in step with the faction; without one the name is empty.
    m_FactionShortName = faction != nullptr ? faction->GetShortName() : std::string();
}

// Load reads the same fields in the same order under the same version tests, so a change to one
// needs the same change in the other.
int CAICreature::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CAIFaction::Save(archive) == 0) {
        return 0;
    }
    if (archive->GetVersion() >= VERSION_AI_LAST_TAUNT) {
        archive->WriteInt32(m_LastTauntTurn);
    }
    if (archive->GetVersion() >= VERSION_AI_HUNTS) {
        // The records are gathered first because their count has to be written ahead of them.
        std::vector<SHuntRecord> hunts;
        ForEachUnit([&](CUnit* unit) {
            SHuntRecord hunt;
            hunt.unitId = unit->GetObjectID();
            hunt.goal = unit->GetAIGoal();
            hunt.targetUnitId = unit->GetAITargetUnitId();
            hunt.targetCityId = unit->GetAITargetCityId();
            // Units with no goal and no target are left out. An id of 0 or more counts as a link,
            // a negative one as none.
            if (hunt.goal != 0 || hunt.targetUnitId >= 0 || hunt.targetCityId >= 0) {
                hunts.push_back(hunt);
            }
        });
        archive->WriteInt32(int32_t(hunts.size()));
        for (const SHuntRecord& hunt : hunts) {
            archive->WriteInt32(hunt.unitId);
            archive->WriteInt32(hunt.goal);
            archive->WriteInt32(hunt.targetUnitId);
            archive->WriteInt32(hunt.targetCityId);
        }
    }
    return 1;
}

// Everything is read into locals and stored only at the end, so a record cut short leaves the last
// taunt and the pending hunts as they were. The base class has been loaded by then.
int CAICreature::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CAIFaction::Load(archive) == 0) {
        return 0;
    }
    // An older game starts with no taunt heard.
    int32_t lastTaunt = 0;
    if (archive->GetVersion() >= VERSION_AI_LAST_TAUNT) {
        lastTaunt = archive->ReadInt32();
        if (archive->HasError()) {
            EchoDebugMessage("ERROR: CAICreature::Load: the turn of the last taunt is cut short");
            return 0;
        }
    }
    std::vector<SHuntRecord> hunts;
    if (archive->GetVersion() >= VERSION_AI_HUNTS) {
        const uint32_t count = archive->ReadCount(HUNT_RECORD_BYTES);
        // The error test ends the loop at the first failed read, whatever the count says; the
        // half-read record goes away with the local list.
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            SHuntRecord hunt;
            hunt.unitId = archive->ReadInt32();
            hunt.goal = archive->ReadInt32();
            hunt.targetUnitId = archive->ReadInt32();
            hunt.targetCityId = archive->ReadInt32();
            hunts.push_back(hunt);
        }
        if (archive->HasError()) {
            EchoDebugMessage("ERROR: CAICreature::Load: the hunters' record is cut short");
            return 0;
        }
    }
    m_LastTauntTurn = lastTaunt;
    // The records hold only ids. They wait here until OnGameLoaded looks the units up in the
    // world.
    m_LoadedHunts = std::move(hunts);
    return 1;
}

void CAICreature::OnGameLoaded()
{
    CAIFaction::OnGameLoaded();
    const CWorld* world = GetWorld();
    std::vector<SHuntRecord> hunts;
    // The swap empties the member before anything can return, so the loaded links are applied once
    // at most.
    hunts.swap(m_LoadedHunts);
    if (world == nullptr) {
        return;
    }
    for (const SHuntRecord& hunt : hunts) {
        SmartPtr<CUnit> unit;
        unit.Attach(world->GetUnitByID(hunt.unitId));
        // A unit that changed hands since keeps no link of this player's.
        if (!unit || unit->GetOwner() != GetPlayerIndex()) {
            continue;
        }
        unit->SetAIGoal(hunt.goal);
        unit->SetAITargetUnitId(hunt.targetUnitId);
        unit->SetAITargetCityId(hunt.targetCityId);
        SmartPtr<CUnit> target;
        target.Attach(hunt.targetUnitId >= 0 ? world->GetUnitByID(hunt.targetUnitId) : nullptr);
        if (target) {
            // The link back from the target is not part of the hunters' record, so it is rebuilt
            // from the hunter's side. If two hunters share a target, the later record wins.
            target->SetAITargetedById(hunt.unitId);
        }
    }
}

void CAICreature::ChooseLevelUpPerk(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    std::vector<CAbilityBonusOption*> choices;
    unit->ChooseLevelUpPerks(choices, defs != nullptr ? defs->UnitLevelUpPerkOfferCount : CREATURE_PERK_CHOICES, -1);
    // The perk's own event takes the pending level-up when it is applied.
    if (!choices.empty()) {
        // Roll(size) gives a valid index only for a list that is not empty, hence the test above.
        // The perk is requested by name while the choices are still held.
        unit->RequestApplyUnitPerk(choices[size_t(Roll(int32_t(choices.size())))]->GetInternalName());
    }
    // The list holds references, which are given back whether or not a perk was requested.
    ReleaseAndClearRefVector(choices, 1);
}

// Turns the map's index, which starts at 0, into a difficulty that starts at 1: index 3 gives 4.
int32_t CAICreature::GetMonsterDifficulty() const
{
    const CWorld* world = GetWorld();
    int32_t index = world != nullptr && world->MapSettings != nullptr ? world->MapSettings->GetWildCreatureDifficulty()
                                                                      : DEFAULT_DIFFICULTY_INDEX;
    const int32_t levels = GetAIDifficultyLevelCount();
    // An index outside the known levels falls back to the default. When the level count is 0 only
    // a negative index is caught.
    if (index < 0 || (levels > 0 && index >= levels)) {
        index = DEFAULT_DIFFICULTY_INDEX;
    }
    return index + 1;
}

int32_t CAICreature::TakeTurn()
{
    {
        // The wait for the moves below is no decision: it stays out of the phase.
        CAITurnPhaseTimer phaseTimer(EAITurnPhase::Monsters);
        const IGameContext& context = GetGameContext();
        const bool campaign = context.IsCampaign();
        if (campaign) {
            RunUnitBehaviors();
        }
        TauntLocalPlayer();
        RunUnitBehaviors();
        // In a campaign only the hunters get orders; the other monsters are
        // left to their behaviours, the triggers and their roaming.
        const int32_t hunterRange = context.GetHunterRange();
        ForEachUnit([&](CUnit* unit) {
            // A monster in an army, under a behaviour of its own or with its movement paused gets
            // no order here, so an order cannot override what already steers it.
            if (unit == nullptr || unit->IsDestroyed() || unit->GetHitPoints() <= 0 ||
                unit->GetOwner() != GetPlayerIndex() || unit->IsInArmy() || unit->GetAIUnitBehavior() != nullptr ||
                unit->IsMovementPaused()) {
                return;
            }
            if (!campaign) {
                OrderMonster(unit);
            } else if (unit->IsHunter()) {
                // The limit passed here is a marker that OrderHunter replaces with its own
                // default, as it does with a range of -1. The 1 restricts the unit search to major
                // factions.
                OrderHunter(unit, 1, NO_STRENGTH_LIMIT, hunterRange, 0);
            }
        });
    }
    // Comes after all orders have been given, since it waits for the moves they started.
    EndTurnWhenUnitsStop(MONSTER_WAIT_FAILURE);
    return 0;
}

std::string CAICreature::GetTauntText(CUnit& unit) const
{
    std::string text;
    CFlavorTextManager* manager = GetFlavorTextManager();
    const CWorld* world = GetWorld();
    if (manager == nullptr || world == nullptr) {
        return text;
    }
    // The manager only reads the players it is given.
    auto* self = const_cast<CAICreature*>(this);
    if (manager->GetFlavorText(TAUNT_TOPIC, text, self, world->GetPlayer(world->LocalPlayerIndex), &unit, nullptr) ==
        nullptr) {
        // The caller takes an empty text as no taunt, so whatever a failed lookup may have written
        // is dropped.
        text.clear();
    }
    return text;
}

// Posts at most one taunt a call and returns 1 if it did. It stays silent in multiplayer and when
// the local player is not human.
int32_t CAICreature::TauntLocalPlayer()
{
    const CWorld* world = GetWorld();
    if (world == nullptr || GetGameContext().IsMultiplayer()) {
        return 0;
    }
    const auto turn = int32_t(world->TurnNumber);
    // With a last taunt of 0, as an older save gives, the first turns up to the interval stay
    // quiet too.
    if (std::abs(turn - m_LastTauntTurn) < TAUNT_INTERVAL) {
        return 0;
    }
    const int32_t local = world->LocalPlayerIndex;
    const CPlayer* localPlayer = world->GetPlayer(local);
    if (localPlayer == nullptr || localPlayer->IsHuman() == 0) {
        return 0;
    }
    int32_t taunted = 0;
    ForEachUnit([&](CUnit* unit) {
        // The walk over the units is not broken off, so the flag makes the remaining ones return
        // at once. The intelligence test comes before the costlier search through all units of the
        // world.
        if (taunted != 0 || unit == nullptr || unit->IsInArmy() || MonsterIntelligence(*unit) < TAUNT_INTELLIGENCE) {
            return;
        }
        // The nearest foreign unit (the first of equals).
        int32_t distance = NO_DISTANCE;
        int32_t nearestOwner = -1;
        for (CUnit* other : world->HoldUnits()) {
            const int32_t d = std::max(std::abs(other->GetTileX() - unit->GetTileX()),
                                       std::abs(other->GetTileY() - unit->GetTileY()));
            // Units of every other player compete here, not only the local player's.
            if (other->GetOwner() != GetPlayerIndex() && !other->IsDestroyed() && d < distance) {
                distance = d;
                nearestOwner = other->GetOwner();
            }
            other->Release();
        }
        // With a reach of 2 the unit must be on the same or a neighbouring tile. If another
        // player's unit is as near and comes first in the list, there is no taunt.
        if (distance >= TAUNT_REACH || nearestOwner != local ||
            MonsterIntelligence(*unit) <= TAUNT_INTELLIGENCE) {
            return;
        }
        const std::string text = GetTauntText(*unit);
        if (text.empty()) {
            return;
        }
        CGameEventCenter* centre = GetGameEventCenter();
        const uint32_t listener = GetListenerId();
        if (centre == nullptr || listener == 0) {
            return;
        }
        // The window opens on the game thread, never on the turn's.
        auto* record = new (std::nothrow) CEventData_GenericPlayerMsg(
            GetPlayerIndex(), "OpenAIMessage", text.c_str(), unit->GetObjectID(), 0.0f, 0.0f, 0.0f, 0.0f);
        if (record == nullptr) {
            return;
        }
        centre->PostTo(listener, CEvent(CEventData_GenericPlayerMsg::EVENT_NAME, record));
        // The turn is noted only after the message is posted, so a monster without a text or a
        // missing listener does not use up the interval.
        m_LastTauntTurn = turn;
        taunted = 1;
        const char* name = unit->GetDisplayName();
        NoteDecision("Taunts %s with %s", localPlayer->GetName(), name != nullptr ? name : "a monster");
    });
    return taunted;
}
