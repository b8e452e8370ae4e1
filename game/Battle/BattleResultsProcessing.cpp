/*
 * Carries a finished battle over into the game world, with ProcessBattleResults as the entry point
 * and the results object as the state all steps share. It first notes the battle and sets both
 * players' mana, then applies the final unit state, because the later death tests read hit points
 * from the units themselves. Each army next goes through RemoveDeadUnitsFromArmy, which kills
 * through KillUnit and may append loot to the results. Only after both armies are done is that
 * loot handed to the winning side and, when the attacker won, the city dealt with. Pointers taken
 * with Attach already carry a reference, while those built from a raw pointer add their own.
 */
#include "game/Battle/BattleResultsProcessing.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/IntegerConversion.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIOpponent.h"
#include "game/AI/AISkeleton.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/FoughtBattles.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/City/City.h"
#include "game/Defs/TreasureApplication.h"
#include "game/Defs/TreasureDef.h"
#include "game/Map/MapData.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <utility>
#include <vector>

namespace
{
// Creature types whose dead feed an enslaver: ordinary folk (any other
// name) and bandits.
constexpr int32_t BATTLE_CREATURE_ORDINARY = 4;
constexpr int32_t BATTLE_CREATURE_BANDIT = 7;
// The number comes first and the name second, matching the argument order in TakeSlaves; a changed
// text must keep both placeholders in that order.
constexpr const char* ENSLAVE_FALLBACK = "%d slaves taken to %s";
constexpr const char* LOST_CITY_SOUND = "Cue_LostACity_1";
constexpr const char* CAPTURED_CITY_SOUND = "Cue_YouCapturedCity_1";

// Null when there is no world as well as when the world has no such player, so callers test the
// result before using it.
CPlayer* BattlePlayer(int32_t index)
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetPlayer(index) : nullptr;
}

bool IsComputerBattlePlayer(int32_t index)
{
    const CPlayer* player = BattlePlayer(index);
    return player != nullptr && player->IsAI();
}

// The computer player tends its surviving leader: healing items drunk
// while they waste nothing (its EquipUnit).
void EquipSurvivor(int32_t index, CUnit& survivor)
{
    // The cast of a null player gives null too, so a missing player and a human one both end here
    // without effect.
    if (auto* computer = dynamic_cast<CAISkeleton*>(BattlePlayer(index))) {
        computer->EquipUnit(&survivor);
    }
}

bool IsLocalBattlePlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    // The test for a negative index keeps a "no player" value such as -1 from matching a local
    // index that is itself negative.
    return world != nullptr && index >= 0 && world->LocalPlayerIndex == index;
}

// A unit already destroyed counts as dead whatever its hit points say; code that is about to kill
// a leader therefore tests IsDestroyed separately, so as not to kill it twice.
bool IsDeadAfterBattle(const CUnit& unit)
{
    return unit.GetHitPoints() < 1 || unit.IsDestroyed();
}

// An escaping attacker steps off the defender's tile onto a random
// neighbour it can stand on (not only land: a ship or a flier escapes over
// its own ground). Nothing when there is none.
void StepOffDefendersTile(CUnit& attacker)
{
    CWorld* world = GetWorld();
    if (world == nullptr || world->MapData == nullptr) {
        return;
    }
    const int32_t x = attacker.GetTileX();
    const int32_t y = attacker.GetTileY();
    std::vector<std::pair<int32_t, int32_t>> open;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t tx = x + dx;
            const int32_t ty = y + dy;
            // Off-map tiles are dropped before the unsigned casts below, where a coordinate of -1
            // would turn into 4294967295.
            if ((dx == 0 && dy == 0) || !world->IsTileOnMap(tx, ty)) {
                continue;
            }
            if (world->MapData->IsTilePassable(uint32_t(tx), uint32_t(ty), attacker.GetMovementType()) != 0) {
                open.emplace_back(tx, ty);
            }
        }
    }
    if (open.empty()) {
        return;
    }
    // The remainder keeps the index inside the list: with 4 open tiles a random value of 11 picks
    // index 3. The empty list has to be ruled out first, since a remainder by zero is undefined.
    const auto& [tx, ty] = open[size_t(platform::CrtRand()) % open.size()];
    attacker.SetTilePosition(tx, ty, 0.0f, 0.0f, true);
}

// The unit that receives a winner's loot: a champion leader keeps it;
// otherwise the owner's sovereign, when the leader is not it.
SmartPtr<CUnit> LootReceiver(CUnit* leader)
{
    // A null leader also leaves here, giving an empty pointer, so the caller has to allow for
    // having no receiver.
    if (leader == nullptr || leader->IsChampion() || leader->IsSovereign()) {
        return SmartPtr<CUnit>(leader);
    }
    // An ordinary leader passes the loot on only if its owner exists and has a sovereign that is
    // not destroyed; failing any of these, the leader itself receives it.
    if (CPlayer* owner = BattlePlayer(leader->GetOwner())) {
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(owner->GetSovereign());
        if (sovereign && !sovereign->IsDestroyed()) {
            return sovereign;
        }
    }
    return SmartPtr<CUnit>(leader);
}

// Every loot entry given to the winner; each entry's text becomes what the
// giving produced (the item given, when one was).
void GiveBattleLoot(CBattleResults& results, CUnit* winner, int32_t winnerPlayer)
{
    // Chosen once, so every entry of this battle goes to the same unit.
    SmartPtr<CUnit> receiver = LootReceiver(winner);
    for (int32_t i = 0; i < results.GetLootCount(); ++i) {
        SmartPtr<CTreasureDef> treasure;
        treasure.Attach(results.GetLoot(i));
        // An entry without a treasure is skipped but keeps its index, so names and texts still
        // line up with their treasures.
        if (!treasure) {
            continue;
        }
        CTreasureApplication record;
        record.Init();
        record.SetSourceName(results.GetLootName(i));
        record.SetUnit(receiver.Get());
        record.SetPlayer(BattlePlayer(winnerPlayer));
        // The tile is set only with a receiver; without one the record still carries the player.
        if (receiver) {
            record.SetTile(receiver->GetTileX(), receiver->GetTileY());
        }
        treasure->ApplyTreasureToObjects(record);
        // Read after the treasure is applied, because the item name is a product of applying it.
        results.SetLootText(i, record.GetItemName());
    }
}

// The enslaved troops join the enslaver's city nearest the army's tile.
void TakeSlaves(CBattleResults& results, const CUnit& army, CPlayer& enslaver, int32_t troops, float share)
{
    SmartPtr<CCity> city;
    city.Attach(enslaver.FindNearestCity(army.GetTileX(), army.GetTileY()));
    // An enslaver with no city gains nothing, and no loot entry is listed either.
    if (!city) {
        return;
    }
    // The share is a fraction of the troops and the remainder is dropped: 12 troops at 0.25 give
    // 3, and 10 troops give 2.
    int32_t gained = TruncateToInt32(double(troops) * double(share));
    if (gained < 0) {
        gained = 1;
    }
    city->AdjustPopulation(gained, 1, -1);
    SmartPtr<CTreasureDef> treasure;
    treasure.Attach(CreateResourceTreasure("Population", gained, 0));
    if (!treasure) {
        return;
    }
    const char* format = FindGameText("BattleReport", "EnslaveDefeatedDescription");
    const std::string text =
        FormatCheckedText("EnslaveDefeatedDescription", format != nullptr ? format : ENSLAVE_FALLBACK,
                          ENSLAVE_FALLBACK, {SFormatArg::Int(gained), SFormatArg::Text(city->GetName())});
    treasure->SetField("Title", text.c_str());
    treasure->SetField("Desc", text.c_str());
    // Listed among the results' loot, which is why both armies must be cleared before
    // GiveBattleLoot walks the list.
    results.AddLoot(treasure.Get(), "", "");
}

// The attacker's win over a city: the city is kept by its garrison, taken
// or, by wild creatures, razed.
void TakeDefendedCity(CBattleResults& results, CUnit& winner)
{
    // The extra reference keeps the city object valid through its removal from the world further
    // down.
    SmartPtr<CCity> city(results.GetCity());
    const int32_t attacker = results.GetAttackerPlayer();
    // Nothing happens unless the city was marked captured and still belongs to someone else, so a
    // city already owned by the attacker is not conquered again.
    if (!city || results.IsCityCaptured() == 0 || city->GetOwnerPlayerId() == attacker ||
        !IsNotChampNPCPlayer(attacker)) {
        return;
    }
    // Must be worked out before the owner changes: if local player 2 loses the city to player 5,
    // asking afterwards would compare against 5 and miss the loss.
    const bool localLoses = IsLocalBattlePlayer(city->GetOwnerPlayerId());
    if (IsWildCreaturesPlayer(winner.GetOwner()) || IsWildlandsPlayer(winner.GetOwner())) {
        if (localLoses) {
            GetGamePresentation().PlaySound(LOST_CITY_SOUND, 1, 1);
        }
        if (CWorld* world = GetWorld()) {
            world->RemoveCity(city.Get(), -1);
        }
    } else {
        if (localLoses) {
            GetGamePresentation().PlaySound(LOST_CITY_SOUND, 1, 1);
        } else if (IsLocalBattlePlayer(attacker)) {
            GetGamePresentation().PlaySound(CAPTURED_CITY_SOUND, 1, 1);
        }
        // Ownership passes first, so the razing decision and the stationing request below both
        // deal with a city that already belongs to the attacker.
        city->ChangeOwnerByConquest(attacker);
        if (CPlayer* taker = BattlePlayer(attacker)) {
            taker->RecordCapturedCity();
        }
        // A computer opponent keeps or razes what it took.
        if (auto* opponent = dynamic_cast<CAIOpponent*>(BattlePlayer(attacker));
            opponent != nullptr && IsComputerBattlePlayer(attacker)) {
            opponent->ConsiderRazingCity(city.Get());
        }
        // The deciding machine orders the victor in; the others follow its
        // event.
        const IGameContext& context = GetGameContext();
        if (!context.IsMultiplayer() || context.IsHost()) {
            winner.RequestStationInCity(city.Get());
        }
    }
}
} // namespace

int32_t KillUnit(CUnit* unit, int32_t killer, int32_t addLoot, CBattleResults* results)
{
    if (unit == nullptr) {
        EchoDebugMessage("ERROR: KillUnit: Unit is NULL");
        return 0;
    }
    // Holds the unit through Disband, which might otherwise release the last reference while this
    // function is still using it.
    SmartPtr<CUnit> keep(unit);
    if (auto* champion = dynamic_cast<CChampion*>(unit)) {
        const int32_t cityTaken = results != nullptr ? results->IsCityCaptured() : 0;
        // A champion that retreats leaves before any loot is rolled. The 0 returned also keeps its
        // troops out of the slave count in RemoveDeadUnitsFromArmy.
        if (champion->Retreat(cityTaken, killer) != 0) {
            return 0;
        }
    }
    SmartPtr<CTreasureDef> loot;
    // The treasure is picked while the unit is still intact but listed only after its death. A
    // pick that is not a CTreasureDef leaves loot empty and adds no entry.
    if (addLoot != 0 && results != nullptr) {
        SmartPtr<CDataDefObject> picked;
        picked.Attach(unit->PickTreasure());
        loot.Reset(dynamic_cast<CTreasureDef*>(picked.Get()));
    }
    // Copied before the death, because the loot entry is added afterwards and is labelled with the
    // name of the unit it came from.
    const std::string name = unit->GetName();
    // The death itself credits the killer and tells the world: only units
    // that really die are reported killed.
    unit->Disband(1, killer);
    // A loot pointer can be set only when results was given, so results needs no second null test
    // here.
    if (loot) {
        results->AddLoot(loot.Get(), name, "");
    }
    return 1;
}

CUnit* RemoveDeadUnitsFromArmy(CUnit* leader, int32_t enemyPlayer, int32_t sideWon, int32_t sideEscaped,
                               CBattleResults* results)
{
    if (leader == nullptr) {
        EchoDebugMessage("ERROR: RemoveDeadUnitsFromArmy: army is NULL");
        return nullptr;
    }
    SmartPtr<CUnit> army(leader);
    CPlayer* enemy = BattlePlayer(enemyPlayer);
    // The ability belongs to the opposing player, not to the owner of this army. Without such a
    // player the share is 0, which switches enslaving off.
    const float share = enemy != nullptr ? enemy->GetAbilityValue("A_EnslaveDefeated") : 0.0f;
    const bool enslaving = sideWon == 0 && share > 0.0f && results != nullptr && results->GetOutcome() != 2;
    const bool spared = sideWon != 0 || sideEscaped != 0;
    // Only a side that did not win yields loot. When neither side won, the dead of both are rolled
    // for.
    const int32_t addLoot = sideWon == 0 ? 1 : 0;
    int32_t troops = 0;

    // The dead are gathered first and removed later, since taking members out during the indexed
    // walk would shift the rest and skip some. The lists hold references, so a member outlives its
    // removal from the army.
    std::vector<SmartPtr<CUnit>> injured;
    std::vector<SmartPtr<CUnit>> dead;
    for (uint32_t i = 0; i < army->GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(army->GetArmyMember(i));
        if (!member || !IsDeadAfterBattle(*member)) {
            continue;
        }
        if (member->IsChampion() && spared) {
            injured.push_back(member);
        } else {
            dead.push_back(member);
        }
    }
    for (const SmartPtr<CUnit>& member : injured) {
        // The cast relies on IsChampion having been tested when the list was filled. These
        // champions stay in the army and give neither loot nor slaves.
        static_cast<CChampion*>(member.Get())->Injure();
    }
    for (const SmartPtr<CUnit>& member : dead) {
        // Read before the unit is removed and killed, but added to the total only if KillUnit
        // reports a real death.
        const int32_t memberTroops = member->GetGroupingTroopCount();
        const bool ordinary = member->GetCreatureType() == BATTLE_CREATURE_ORDINARY ||
                              army->GetCreatureType() == BATTLE_CREATURE_BANDIT;
        army->RemoveArmyMemberObject(member.Get(), 1, 0);
        if (KillUnit(member.Get(), enemyPlayer, addLoot, results) != 0 && enslaving && ordinary) {
            troops += memberTroops;
        }
    }

    if (IsDeadAfterBattle(*army) && !army->IsDestroyed()) {
        if (army->IsSovereign() && spared) {
            // The fraction is dropped: a maximum of 50 gives 12.5, so the sovereign comes back
            // with 12 hit points and goes on leading the army.
            army->SetHitPoints(TruncateToInt32(double(army->GetMaxHitPoints()) * 0.25));
        } else {
            // Survivors stay an army under their next leader, who then
            // stands for the side.
            SmartPtr<CUnit> fallen(army);
            SmartPtr<CUnit> successor;
            successor.Attach(fallen->ChooseArmyLeader());
            if (successor) {
                // The successor leaves the old army before the other members move under it, and
                // all this comes before the kill, so that the survivors are no longer tied to the
                // fallen leader. With no successor, army keeps pointing at the fallen leader.
                fallen->RemoveArmyMemberObject(successor.Get(), 1, 0);
                fallen->MoveMembersToNewLeader(successor.Get());
                army = successor;
            }
            const int32_t leaderTroops = fallen->GetGroupingTroopCount();
            const int32_t type = fallen->GetCreatureType();
            if (KillUnit(fallen.Get(), enemyPlayer, addLoot, results) != 0 && enslaving &&
                (type == BATTLE_CREATURE_ORDINARY || type == BATTLE_CREATURE_BANDIT)) {
                troops += leaderTroops;
            }
        }
    }
    if (troops > 0 && enemy != nullptr) {
        // Both pointers are valid here: troops are counted only while enslaving, which requires
        // results and a share above 0, and such a share requires an enemy. The army may by now be
        // led by the successor, whose tile is the one used.
        TakeSlaves(*results, *army, *enemy, troops, share);
    }
    CUnit* result = army.Get();
    // The local pointer gives up its reference on return, so this one is added for the caller, who
    // has to take it over with Attach or release it.
    result->AddRef();
    return result;
}

int32_t ProcessBattleResults(CBattleResults* results)
{
    if (results == nullptr) {
        EchoDebugMessage("ERROR: ProcessBattleResults: Results is NULL");
        return 0;
    }
    // References to the results and both leaders are held throughout, since the steps below
    // disband units and may drop the references held elsewhere.
    SmartPtr<CBattleResults> keep(results);
    SmartPtr<CUnit> attacker;
    attacker.Attach(results->GetAttackerLeader());
    SmartPtr<CUnit> defender;
    defender.Attach(results->GetDefenderLeader());
    if (!attacker) {
        EchoDebugMessage("ERROR: ProcessBattleResults: Attacker is NULL");
        return 0;
    }
    if (!defender) {
        EchoDebugMessage("ERROR: ProcessBattleResults: Defender is NULL");
        return 0;
    }
    const int32_t outcome = results->GetOutcome();
    // The last early exit; everything above only reads, so a return of 0 leaves the world as it
    // was.
    if (outcome == CBattleResults::OUTCOME_UNDECIDED) {
        return 0;
    }
    const int32_t attackerPlayer = results->GetAttackerPlayer();
    const int32_t defenderPlayer = results->GetDefenderPlayer();
    {
        const CTacticalBattle* battle = GetTacticalBattle();
        SFoughtBattle fought;
        // Set only when the current tactical battle holds this very results object; another
        // battle's results do not count.
        fought.tactical = battle != nullptr && battle->GetResults() == results ? 1 : 0;
        fought.tileX = defender->GetTileX();
        fought.tileY = defender->GetTileY();
        fought.attacker = attackerPlayer;
        fought.defender = defenderPlayer;
        fought.outcome = outcome;
        for (const std::string& identifier : results->GetBattleIdentifiers()) {
            // Joined with single spaces and none in front: "a" and "b" become "a b".
            fought.identifiers += (fought.identifiers.empty() ? "" : " ") + identifier;
        }
        RecordFoughtBattle(fought);
    }
    if (CPlayer* player = BattlePlayer(attackerPlayer)) {
        player->SetResourceAmount("Mana", results->GetAttackerMana(), 1);
    }
    if (CPlayer* player = BattlePlayer(defenderPlayer)) {
        player->SetResourceAmount("Mana", results->GetDefenderMana(), 1);
    }
    // Has to come before the armies are cleared, since IsDeadAfterBattle would otherwise judge the
    // units by their state before the battle.
    results->ApplyFinalState();

    // Done while the original leader still heads the army, before clearing the dead can replace
    // it.
    if (results->CountAttackerEscaped() > 0 && attacker->GetTileX() == defender->GetTileX() &&
        attacker->GetTileY() == defender->GetTileY()) {
        StepOffDefendersTile(*attacker);
    }
    SmartPtr<CUnit> winnerA;
    // Despite the variable's name, this is whoever leads the attacking army afterwards, won or
    // lost, and it may be a dead unit. The enemy passed is the defender, who gets credit for the
    // kills.
    winnerA.Attach(RemoveDeadUnitsFromArmy(attacker.Get(), defenderPlayer,
                                           outcome == CBattleResults::OUTCOME_ATTACKER_WON ? 1 : 0,
                                           results->CountAttackerEscaped() > 0 ? 1 : 0, results));
    SmartPtr<CUnit> winnerD;
    winnerD.Attach(RemoveDeadUnitsFromArmy(defender.Get(), attackerPlayer,
                                           outcome == CBattleResults::OUTCOME_DEFENDER_WON ? 1 : 0,
                                           results->CountDefenderEscaped() > 0 ? 1 : 0, results));
    // With any other decided outcome neither branch runs: the loot stays listed in the results
    // without being given, and the city is left alone.
    if (outcome == CBattleResults::OUTCOME_DEFENDER_WON) {
        GiveBattleLoot(*results, winnerD.Get(), defenderPlayer);
        if (winnerD && IsComputerBattlePlayer(defenderPlayer)) {
            EquipSurvivor(defenderPlayer, *winnerD);
        }
    } else if (outcome == CBattleResults::OUTCOME_ATTACKER_WON) {
        GiveBattleLoot(*results, winnerA.Get(), attackerPlayer);
        if (winnerA && !winnerA->IsDestroyed()) {
            if (IsComputerBattlePlayer(attackerPlayer)) {
                EquipSurvivor(attackerPlayer, *winnerA);
            }
            TakeDefendedCity(*results, *winnerA);
        }
    }
    return 1;
}
