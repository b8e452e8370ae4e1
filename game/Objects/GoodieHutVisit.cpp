// A champion's visit to a goodie hut and the HUD status it shows the local
// player.
#include "game/Objects/GoodieHut.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
#include "game/Shell/DisplayOptions.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <string>

namespace
{
constexpr const char* HUT_TEXT_TABLE = "GoodieHutText";
constexpr const char* ADVENTURE_MEDALLION = "Gfx\\Medallions\\K_Adventure.png";

// The "champions only" notice shows once per run of the program.
bool g_ChampionsOnlyShown = false;

// A missing player rates 0, and the cast drops any fraction, so 2.9 would count as 2 and miss a
// level of 3.
int32_t RatingOf(const CPlayer* player, const char* ability)
{
    return player != nullptr ? int32_t(player->GetAbilityValue(ability)) : 0;
}
} // namespace

// Turns the visitor away for a living guardian on the tile, for not being a champion, or for too
// low a rating, in that order; a refused visit changes no state of the hut. Otherwise the hut is
// looted, closed if it isn't repeatable, and the wildlands area is told. Messages, the tutorial
// step and the selection are for the local player only, while the changes to the hut run for any
// owner's unit.
void CGoodieHut::OnEnter(CUnit* unit, CEventData_GoodieHutIntersect* record)
{
    if (unit == nullptr || m_Type == nullptr || IsDestroyed()) {
        return;
    }
    // Only a living guardian on the hut's own tile blocks the visit, and it does so without a
    // message. One that has moved to another tile doesn't count.
    for (const CMobileGameObject* guardian : m_Guardians) {
        if (guardian != nullptr && !guardian->IsDestroyed() && guardian->GetTileX() == GetTileX() &&
            guardian->GetTileY() == GetTileY()) {
            return;
        }
    }
    CWorld* world = GetWorld();
    const bool local = world != nullptr && unit->GetOwner() == world->LocalPlayerIndex;
    if (!unit->IsChampion()) {
        if (local && !g_ChampionsOnlyShown) {
            // Set before the box is shown and shared by all huts, so later visits by other units
            // are refused silently.
            g_ChampionsOnlyShown = true;
            GetGamePresentation().ShowMessageBox(GetGameText(HUT_TEXT_TABLE, "GoodieHutReqsNotMetTitle"),
                                                 GetGameText(HUT_TEXT_TABLE, "GoodieHutChampionsOnly"),
                                                 ADVENTURE_MEDALLION, 0);
        }
        return;
    }

    // Without a world or an owner the rating is 0, which still passes a hut of level 0.
    CPlayer* owner = world != nullptr ? world->GetPlayer(unit->GetOwner()) : nullptr;
    const int32_t rating = RatingOf(owner, "A_GoodieRating");
    const int32_t level = GetLevel();
    // An equal rating is enough: rating 3 opens a level 3 hut, rating 2 doesn't.
    if (rating < level) {
        if (local) {
            // The level texts come from data: formatted only when they take
            // exactly two numbers.
            const char* key = unit->IsOwnerKingdom() ? "GoodieHutLevelNeeded_Kingdom" : "GoodieHutLevelNeeded_Empire";
            const std::string detail =
                FormatCheckedText("goodie hut level text", GetGameText(HUT_TEXT_TABLE, key),
                                  "Goodie rating %d, level needed %d", {SFormatArg::Int(rating), SFormatArg::Int(level)});
            const std::string text =
                std::string(GetGameText(HUT_TEXT_TABLE, "GoodieHutReqsNotMet")) + "\n\n(" + detail + ")";
            GetGamePresentation().ShowAIMessage(GetGameText(HUT_TEXT_TABLE, "GoodieHutReqsNotMetTitle"), text.c_str(),
                                                ADVENTURE_MEDALLION);
        }
        return;
    }

    // A repeatable hut never gets m_Looted set here, so it goes through this block on each visit.
    if (m_Looted == 0) {
        if (local) {
            world->OnTutorialPhase("TutorialPhase_GotGoodieHut", 0);
        }
        if (world != nullptr) {
            world->PostGoodieHutCleared(GetObjectID(), unit->GetOwner(), unit->GetObjectID(),
                                        m_Type->TriggersRandomQuest());
        }
        if (m_ClearEncounterDone == 0 && m_Type->GetSpawnOnClearEncounterCount() > 0) {
            MeetClearEncounter(unit, record);
        }
        // A hut with a quest hands out no treasure from this call.
        if (!HasQuest()) {
            GiveTreasure(unit);
        }
        if (m_Type->IsRepeatable() == 0) {
            m_Looted = 1;
        }
    }
    // Tested again rather than joined to the block above, because m_Looted may have just been set
    // there. A one-time hut is thus looted and closed in the same visit, while a repeatable one
    // stays open.
    if (m_Looted != 0) {
        m_Emptied = 1;
        m_DescriptionFlag = 0;
        EndAsTaken();
        LetGuardiansGo();
    }
    m_HUDRefreshNeeded = 1;
    if (local) {
        SelectUnit(unit, 2);
    }
    // Looting the last hut of a wildlands area can be what conquers it.
    if (world != nullptr) {
        world->NotifyWildlandsAtTile(GetTileX(), GetTileY(), unit->GetOwner());
    }
}

// The authoritative machine picks the encounter, spawns the army and writes both to the record.
// Any other machine rebuilds the army from that record instead of choosing for itself, since its
// own choice could differ. Without authority and without a filled record nothing happens.
void CGoodieHut::MeetClearEncounter(CUnit* unit, CEventData_GoodieHutIntersect* record)
{
    SmartPtr<CMobileGameObject> army;
    int32_t index = -1;
    if (IsAuthoritative()) {
        // -1 when the on-clear weights sum to 0: no encounter then.
        index = m_Type->ChooseSpawnOnClearEncounterIndex();
        if (index != -1) {
            army.Attach(SpawnEncounter(ENCOUNTER_ON_CLEAR, index, unit->GetObjectID()));
        }
        // Written even when no encounter was chosen, so the record then carries index -1 and no
        // army block.
        if (record != nullptr) {
            WriteClearEncounter(*record, index, *unit, army.Get());
        }
    } else if (record != nullptr && record->GetEncounter() != nullptr) {
        index = record->GetEncounter()->index;
        army.Attach(ReadClearEncounter(*record));
        // As where the army was made: inside a wildlands area it guards the area.
        CWorld* world = GetWorld();
        CWildlandsInstance* area = world != nullptr ? world->GetWildlandsTileObject(GetTileX(), GetTileY()) : nullptr;
        if (area != nullptr && army.Get() != nullptr) {
            area->AddObject(army.Get());
        }
    }
    // An index of -1 never gets this far with a spawned army, because the spawn above is skipped
    // for it.
    if (army.Get() != nullptr) {
        PlaceClearEncounter(army.Get(), index, unit);
    }
}

// Fills the record in two parts: the encounter's header is always set, and the army block is added
// only when the army is led by a unit whose owner can be found. ReadClearEncounter takes the parts
// in the same way.
void CGoodieHut::WriteClearEncounter(CEventData_GoodieHutIntersect& record, int32_t index, const CUnit& unit,
                                     CMobileGameObject* army) const
{
    SGoodieHutEncounter encounter;
    encounter.kind = ENCOUNTER_ON_CLEAR;
    encounter.hutId = GetObjectID();
    encounter.index = index;
    encounter.unitId = unit.GetObjectID();
    // The cast gives null for a null army as well as for one that isn't a unit, so both leave only
    // the header.
    CUnit* leader = dynamic_cast<CUnit*>(army);
    const CWorld* world = GetWorld();
    const CPlayer* owner = leader != nullptr && world != nullptr ? world->GetPlayer(leader->GetOwner()) : nullptr;
    if (owner != nullptr) {
        encounter.owner = leader->GetOwner();
    }
    record.SetEncounter(encounter);
    if (owner != nullptr) {
        owner->WriteArmyRecord(record.CreateEncounterUnitInfoBlock(), leader);
    }
}

// Rebuilds the army written by WriteClearEncounter and returns its leader, which the caller takes
// over, or null if there is no army block or it can't be read. The record must hold an encounter,
// as GetEncounter is dereferenced here without a check; MeetClearEncounter tests it first.
CMobileGameObject* CGoodieHut::ReadClearEncounter(const CEventData_GoodieHutIntersect& record) const
{
    CWorld* world = GetWorld();
    CSaveArchive* archive = record.GetEncounterUnitInfo().GetArchive();
    if (world == nullptr || !record.GetEncounterUnitInfo().IsPresent() || archive == nullptr) {
        return nullptr;
    }
    // The monsters' owner does not travel: they belong to the wild
    // creatures unless the record was filled on this machine.
    const int32_t ownerIndex = record.GetEncounter()->owner != -1 ? record.GetEncounter()->owner
                                                                  : world->WildCreaturesPlayerIndex;
    CPlayer* owner = world->GetPlayer(ownerIndex);
    CUnit* leader = nullptr;
    if (owner == nullptr || owner->ReadArmyRecord(archive, &leader) == 0) {
        // A failed read can still have produced a leader, which has to be released here because
        // the caller gets null.
        if (leader != nullptr) {
            leader->Release();
        }
        return nullptr;
    }
    return leader;
}

// Shows the encounter's message, starts the visitor's battle with the army and then registers the
// army with the hut. If the index has no definition or there is no world, none of these steps
// happens.
void CGoodieHut::PlaceClearEncounter(CMobileGameObject* army, int32_t index, CUnit* unit)
{
    SmartPtr<CEncounterDef> encounter;
    encounter.Attach(m_Type->GetSpawnOnClearEncounter(index));
    CWorld* world = GetWorld();
    if (encounter.Get() == nullptr || world == nullptr) {
        return;
    }
    const bool local = unit->GetOwner() == world->LocalPlayerIndex;
    if (local && !m_Type->GetClearEncounterMsg().empty()) {
        GetGamePresentation().ShowMessageBox(GetGameText("General", "Encounter"),
                                             m_Type->GetClearEncounterMsg().c_str(),
                                             m_Type->GetClearEncounterImage().c_str(), 0);
    }
    // The visitor fights what sprang up; on the tactical map only for a
    // local player's battle outside a networked game that the encounter
    // forces there.
    if (CUnit* defender = dynamic_cast<CUnit*>(army)) {
        // All four conditions are needed. A forced tactical battle for the local player passes 1
        // in a single-player game outside basic mode, and 0 for the same battle in a networked
        // game.
        const bool tactical = !GetGameContext().IsMultiplayer() && encounter->ForcesTacticalBattle() != 0 &&
                              !IsBasicMode() && local;
        unit->RequestInitiateBattle(defender, nullptr, -1, -1, tactical ? 1 : 0, encounter->GetTacticalMap().c_str(),
                                    0);
    }
    // Runs even when the army isn't a unit and no battle was requested.
    RegisterEncounter(army, ENCOUNTER_ON_CLEAR, index);
}

// Gives two answers: m_HUDStatus stores the kind of marker, and the return value is that kind or
// HUD_LOCKED when the local player's rating is too low. The lock isn't stored, so IsHUDKindShown
// can still filter a locked marker by its kind.
int32_t CGoodieHut::ComputeHUDStatus()
{
    if (m_Type == nullptr || m_Type->IsHUDDisabled() != 0) {
        m_HUDStatus = HUD_NONE;
        return HUD_NONE;
    }
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    // Without a local player there is nothing to compare, and the stored kind stays as it was.
    if (player == nullptr) {
        return HUD_NONE;
    }
    const int32_t kind = GetGuardianKind();
    if (kind == CGoodieHutType::GUARD_NPC_CHAMPION) {
        const int32_t npcLevel = m_Type->GetNPCChampionSpawnRating();
        m_HUDStatus = HUD_NPC;
        // An NPC level of -1 means no rating is needed. With level 4, a rating of 3 returns
        // HUD_LOCKED and a rating of 4 returns HUD_NPC.
        if (npcLevel != -1 && RatingOf(player, "A_NPCSpawnRating") < npcLevel) {
            return HUD_LOCKED;
        }
        return HUD_NPC;
    }
    // The order decides between kinds: a quest hides the lair marker even while guardians remain,
    // and a guarded hut turns into a plain goodie hut once its guardians are gone.
    if (HasQuest() || m_Type->UsesQuestHUD() != 0) {
        m_HUDStatus = HUD_QUEST;
    } else if (kind == CGoodieHutType::GUARD_GUARDED && m_GuardiansGone == 0) {
        m_HUDStatus = HUD_LAIR;
    } else {
        m_HUDStatus = HUD_GOODIE_HUT;
    }
    // For a guarded level 2 hut and a rating of 1, m_HUDStatus is HUD_LAIR but HUD_LOCKED is
    // returned.
    return RatingOf(player, "A_GoodieRating") < GetLevel() ? HUD_LOCKED : m_HUDStatus;
}

// Takes the value ComputeHUDStatus returns, not the stored kind, so that the lock gets its icon.
// The result is null for HUD_NONE and unknown values.
const char* CGoodieHut::GetHUDIcon(int32_t status)
{
    switch (status) {
    case HUD_LOCKED: return "HUD_Lock_01.png";
    case HUD_GOODIE_HUT: return "HUD_Goodiehut_01.png";
    case HUD_LAIR: return "HUD_Lair_01.png";
    case HUD_NPC: return "HUD_NPC_01.png";
    case HUD_QUEST: return "HUD_Quest_01.png";
    default: return nullptr;
    }
}

// One flag for all huts, not one per hut.
int32_t CGoodieHut::s_DisplayOptionChanged = 0;

void CGoodieHut::SetDisplayOptionChanged(int32_t changed)
{
    s_DisplayOptionChanged = changed;
}

// Goes by the kind ComputeHUDStatus last stored, so the answer is only as fresh as that call.
bool CGoodieHut::IsHUDKindShown() const
{
    // Each kind of marker has its display option; a locked marker and one
    // without a kind always show.
    switch (m_HUDStatus) {
    case HUD_GOODIE_HUT:
        return AreGoodieHutHUDsShown();
    case HUD_LAIR:
        return AreMonsterLairHUDsShown();
    case HUD_NPC:
        return AreNPCHUDsShown();
    case HUD_QUEST:
        return AreQuestHUDsShown();
    default:
        return true;
    }
}
