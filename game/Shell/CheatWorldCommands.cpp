// The cheat commands that act on players, cities, definitions and the map.
#include "game/Shell/CheatCommandParts.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/AI/AIFaction.h"
#include "game/City/City.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/CheatEventRecords.h"
#include "game/Events/CheatListener.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <string>
#include <vector>

namespace
{
constexpr float CHEAT_AMOUNT = 1000.0f;
constexpr int32_t CHEAT_POPULATION = 1000;
// Names are passed to AdjustResource as they stand, so each must match the resource's name
// exactly. Gold is not listed because GiveResources adds it through a call of its own.
constexpr const char* CHEAT_RESOURCES[] = {"Materials",         "Metal", "RefinedCrystal", "Mana",
                                           "DiplomaticCapital", "Horses", "Wargs"};
// GiveCityWalls picks from this list with a remainder of 4, so adding or removing a name means
// changing that number too.
constexpr const char* CHEAT_WALL_SETS[] = {"CityWalls_Hedge", "CityWalls_Picket", "CityWalls_Advanced",
                                           "CityWalls_Fence"};
constexpr int32_t CHEAT_TOP_RELATION_LEVEL = 11;
// Level 1 is permanent war, which a raise must never land on.
constexpr int32_t CHEAT_PERMANENT_WAR_LEVEL = 1;
constexpr int32_t CHEAT_TREATY_KIND = 5;
constexpr int32_t CHEAT_UNIT_ALLOWANCE = 100;

// To the cheat listener, as every machine must apply a cheat the same way.
// The record is the centre's once posted; 0 without a centre or a listener.
int32_t PostToCheatListener(const char* eventName, CEventData* record)
{
    // Takes ownership of the record on every path: it is deleted here when it cannot be posted,
    // and otherwise passes to the centre. Callers can therefore hand over a fresh object and must
    // not touch it afterwards. Deleting a null record is harmless.
    CGameEventCenter* center = GetGameEventCenter();
    const uint32_t listener = GetCheatListenerID();
    if (center == nullptr || listener == INVALID_LISTENER_ID || record == nullptr) {
        delete record;
        return 0;
    }
    center->PostTo(listener, CEvent(eventName, record));
    return 1;
}

// Finds the dynasty of the subject player, so with a foreign unit selected the dynasty commands
// act on that unit's owner. Null when there is no player or the player has no dynasty.
CDynasty* FindCheatDynasty(const SCheatSubject& subject)
{
    const CPlayer* player = subject.GetPlayer();
    return player != nullptr ? player->GetDynasty() : nullptr;
}

// Asks the game's context at the moment the command runs, whereas the key handler asked the
// shell's context when the key was pressed.
bool IsCheatInMultiplayer()
{
    return GetGameContext().IsMultiplayer();
}
} // namespace

// Needs no selection. An answer of 1 means the event was posted, not that the map has changed yet.
int32_t cheat::RevealMap(SCheatSubject& /*subject*/)
{
    return PostToCheatListener(CEventData_CheatGeneric::EVENT_NAME,
                               new CEventData_CheatGeneric(CEventData_CheatGeneric::COMMAND_TOGGLE_REVEAL_MAP));
}

// The index comes from the caller and not from the subject, because some commands are meant for
// the selected unit's owner and others for the local player.
int32_t cheat::PostPlayerCheat(SCheatSubject& /*subject*/, int32_t playerIndex, int32_t code)
{
    return PostToCheatListener(CEventData_CheatPlayerGeneric::EVENT_NAME,
                               new CEventData_CheatPlayerGeneric(playerIndex, code));
}

int32_t cheat::GiveResources(SCheatSubject& subject)
{
    CPlayer* player = subject.GetPlayer();
    if (player == nullptr) {
        return 0;
    }
    player->AddGold(CHEAT_AMOUNT);
    for (const char* resource : CHEAT_RESOURCES) {
        player->AdjustResource(resource, CHEAT_AMOUNT, 0, 0.0f, 1);
    }
    SmartPtr<CCity> capital;
    capital.Attach(player->GetCapitalCity());
    // A player without a capital still receives the gold and resources; only the population is
    // left out.
    if (capital) {
        capital->AdjustPopulation(CHEAT_POPULATION, 0);
    }
    // The refresh is asked for only when the paid player is the local one.
    if (subject.playerIndex == subject.world->LocalPlayerIndex) {
        player->MarkResourcesDirty(1);
    }
    return 1;
}

int32_t cheat::MarryDynastyHead(SCheatSubject& subject)
{
    CDynasty* dynasty = FindCheatDynasty(subject);
    if (dynasty == nullptr || IsCheatInMultiplayer()) {
        return 0;
    }
    // The outcome of the call is not examined, so 1 comes back even when the head was already
    // married.
    dynasty->MarryHeadIfSingle(*subject.world);
    return 1;
}

int32_t cheat::RequestDynastyChild(SCheatSubject& subject)
{
    CDynasty* dynasty = FindCheatDynasty(subject);
    if (dynasty == nullptr) {
        return 0;
    }
    dynasty->RequestChildForFirstCouple(*subject.world);
    return 1;
}

int32_t cheat::GrowDynastyChild(SCheatSubject& subject)
{
    CDynasty* dynasty = FindCheatDynasty(subject);
    if (dynasty == nullptr) {
        return 0;
    }
    // The loop only looks for the first child and checks its unit type; the dynasty does the
    // growing. Both branches past the child test return, so one press deals with one child, and
    // the member list is not walked further after GrowUpFirstChild may have changed it.
    for (CDynastyMember* member : dynasty->GetMembers()) {
        if (member == nullptr || !member->IsChild()) {
            continue;
        }
        SmartPtr<CUnitType> type;
        type.Attach(member->GetUnitType(subject.world));
        if (!type) {
            EchoDebugMessage("WARNING: Dynasty member child %s owned by player %ld has no valid unit type, won't be "
                             "able to grow up",
                             member->GetName().c_str(), long(member->GetPlayer()));
            // A first child without a unit type ends the command; later children are not tried.
            return 0;
        }
        dynasty->GrowUpFirstChild(*subject.world);
        return 1;
    }
    return 0;
}

int32_t cheat::BuildAllDynasties(SCheatSubject& subject)
{
    // The order matters: the multiplayer test short-circuits, so a refused press does not use up
    // the mark. Once taken, the mark blocks this command for the rest of the program's run, in
    // later games too.
    if (IsCheatInMultiplayer() || !TakeDynastyDoneMark()) {
        return 0;
    }
    CWorld& world = *subject.world;
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        CPlayer* player = world.GetPlayer(index);
        if (player == nullptr || world.IsWildCreaturesPlayer(index) || world.IsChampNPCPlayer(index) ||
            player->GetDynasty() == nullptr) {
            continue;
        }
        CDynasty& dynasty = *player->GetDynasty();
        // Marriage comes first so that a head who was single can count as a couple when the child
        // is asked for; growing up comes last.
        dynasty.MarryHeadIfSingle(world);
        dynasty.RequestChildForFirstCouple(world);
        dynasty.GrowUpFirstChild(world);
    }
    return 1;
}

int32_t cheat::ToggleStringStatistics(SCheatSubject& /*subject*/)
{
    // The direction comes from the profiler's own state and not from a flag kept here, so the
    // command stays right if something else turned the statistics on.
    if (AreStringStatsEnabled()) {
        // Turning off writes the report.
        SetBasicProfilerEnabled(false);
        return 1;
    }
    CBasicGameShell* shell = GetBasicGameShell();
    const std::string folder = shell != nullptr ? shell->GetMyGamesDirectory() : std::string();
    SetBasicProfilerEnabled(true, folder.c_str());
    return 1;
}

int32_t cheat::GenerateTileShadows(SCheatSubject& /*subject*/)
{
    // Counts the designs handled, so that the answer is 0 when no design names a shadow.
    int32_t generated = 0;
    for (uint32_t i = 0; i < CTileDesignManager::GetTileDesignCount(); ++i) {
        CTileDesign* design = CTileDesignManager::GetTileDesign(i);
        // A design asks for a shadow by naming one; the others draw none.
        if (design == nullptr || (design->GetLowResShadow().empty() && design->GetHighResShadow().empty())) {
            continue;
        }
        DebugMessage("Generating shadow for tile design: %s", design->GetInternalName());
        CTileDesignManager::GenerateShadowDecal(design);
        ++generated;
    }
    return generated > 0 ? 1 : 0;
}

int32_t cheat::RaiseRelations(SCheatSubject& subject)
{
    CWorld& world = *subject.world;
    CPlayer* local = world.GetLocalPlayer();
    if (local == nullptr) {
        return 0;
    }
    int32_t changed = 0;
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        CPlayer* other = world.GetPlayer(index);
        if (other == nullptr || other == local) {
            continue;
        }
        // The cast drops any fraction: 5.6 becomes 6.6 and then 6. At the top, 11 becomes 12 and
        // is brought back to 11. From 0 the sum is 1, the permanent war level, which the step
        // below turns into 2.
        int32_t level = int32_t(other->GetRelationLevelWith(world.LocalPlayerIndex) + 1.0f);
        if (level > CHEAT_TOP_RELATION_LEVEL) {
            level = CHEAT_TOP_RELATION_LEVEL;
        }
        if (level == CHEAT_PERMANENT_WAR_LEVEL) {
            level = CHEAT_PERMANENT_WAR_LEVEL + 1;
        }
        // Both directions receive the same level, worked out from the other player's view alone.
        // Whatever level the local player held towards that player is overwritten.
        other->SetRelationLevel(world.LocalPlayerIndex, level);
        local->SetRelationLevel(index, level);
        ++changed;
    }
    return changed > 0 ? 1 : 0;
}

int32_t cheat::ToggleUnderSiege(SCheatSubject& subject)
{
    if (!subject.city) {
        return 0;
    }
    // Flips the state, so a second press on the same city undoes the first.
    subject.city->SetUnderSiege(subject.city->IsUnderSiege() ? 0 : 1);
    return 1;
}

int32_t cheat::GiveCityWalls(SCheatSubject& subject)
{
    if (!subject.city) {
        return 0;
    }
    // The remainder gives 0 to 3, one for each name in the list. The draw is spent even if the set
    // is then not found, in which case the city keeps its walls.
    const int32_t pick = platform::CrtRand() % 4;
    SmartPtr<CCityWallSet> walls;
    walls.Attach(FindCityWallSet(CHEAT_WALL_SETS[pick]));
    if (!walls) {
        return 0;
    }
    subject.city->SetWallSet(walls.Get());
    // Must follow SetWallSet, so that the update works from the new set.
    subject.city->UpdateCityWalls();
    return 1;
}

int32_t cheat::LearnAllTechs(SCheatSubject& subject)
{
    // Acts for the local player even when the selected unit belongs to someone else.
    CPlayer* local = subject.GetLocalPlayer();
    CTechManager* techs = local != nullptr ? local->GetTechManager() : nullptr;
    if (techs == nullptr) {
        return 0;
    }
    // The list is complete before the first unlock, so unlocking cannot disturb the collection
    // being walked. Each entry comes with a reference, released only after its name has been used.
    std::vector<CTechData*> missing;
    techs->CollectTechsNotUnlocked(missing);
    // A repeatable technology counts as not learned after each unlock, so
    // every press learns it once more.
    for (CTechData* tech : missing) {
        techs->UnlockTech(tech->GetInternalName());
        tech->Release();
    }
    return 1;
}

int32_t cheat::OfferTreatyToLocal(SCheatSubject& subject)
{
    CWorld& world = *subject.world;
    SmartPtr<CTreatyType> treaty;
    treaty.Attach(FindTreatyTypeByKind(CHEAT_TREATY_KIND));
    if (!treaty) {
        return 0;
    }
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        // The cast filters out empty slots and players that are not computer factions, since both
        // give null.
        auto* faction = dynamic_cast<CAIFaction*>(world.GetPlayer(index));
        if (faction == nullptr || !world.IsMajorPlayer(index) || world.IsWildCreaturesPlayer(index) ||
            world.IsChampNPCPlayer(index)) {
            continue;
        }
        // Returns from inside the loop: only the first faction that qualifies is asked, and if its
        // offer fails, no other is tried.
        return faction->OfferSpecificTreaty(world.LocalPlayerIndex, treaty.Get(), 0.0f, 0.0f) != 0 ? 1 : 0;
    }
    return 0;
}

int32_t cheat::ToggleUnitTypeLimits(SCheatSubject& subject)
{
    // The switch turns even without a local player; only the allowances depend on one.
    InvertUnitTypeSwitch();
    if (CPlayer* local = subject.GetLocalPlayer()) {
        for (int32_t i = 0; i < GetUnitTypeCount(); ++i) {
            SmartPtr<CUnitType> type;
            type.Attach(GetUnitTypeByIndex(i));
            // Only a cap of exactly 0 is raised: 0 gets 100 added, while a cap of 3 stays 3. That
            // keeps repeated presses from piling up allowances. The loop runs on each turn of the
            // switch, whether on or off.
            if (type && type->IsLimitedUnitType() != 0 && local->GetLimitedUnitCap(type->GetInternalName()) == 0) {
                local->AddLimitedUnitCap(type->GetInternalName(), CHEAT_UNIT_ALLOWANCE);
            }
        }
    }
    return 1;
}

int32_t cheat::LogUnitTypes(SCheatSubject& /*subject*/)
{
    for (int32_t i = 0; i < GetUnitTypeCount(); ++i) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(i));
        if (type) {
            // The cast fits the %d format, so a hash too large for a signed int shows up as a
            // negative number in the log.
            DebugMessage("Unit Type: %s  ID: %d", type->GetInternalName(), int(type->GetNameHash()));
        }
    }
    return 1;
}
