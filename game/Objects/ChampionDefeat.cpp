// A champion's end: instead of dying it is defeated, immobilised and
// carried to its owner's nearest city; it may be injured, may surrender, and
// only dies for good without a city to flee to or under "PermanentDeath".
// When the sovereign dies its player leaves the game.
#include "game/Objects/Champion.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusCriteria.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Dynasty.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr const char* DEFEAT_TEXT_TABLE = "BattleResWnd";
// The kind of the ability bonus options that are injuries.
constexpr int32_t INJURY_OPTION_KIND = 10;
// Immobilisation of a defeated champion without the constants.
constexpr int32_t DEFAULT_IMMOBILIZATION_TURNS = 5;

// The notices of a defeat are shown only while a game is being played, not
// while one is being built or read.
bool IsShowingDefeatNotices(const CWorld& world)
{
    return world.IsLoadingGame == 0;
}

// The args must fit the placeholders of the fallback in order, since the fallback is formatted
// whenever the table has no text for the key.
std::string DefeatText(const char* key, const char* fallback, std::initializer_list<SFormatArg> args)
{
    const char* text = FindGameText(DEFEAT_TEXT_TABLE, key);
    return FormatCheckedText(key, text != nullptr ? text : fallback, fallback, args);
}

// Gives an empty title for a key the table lacks, so the notices are never handed a null pointer.
const char* DefeatTitle(const char* key)
{
    const char* text = FindGameText(DEFEAT_TEXT_TABLE, key);
    return text != nullptr ? text : "";
}
} // namespace

// Catches a lethal change before the base class sees it. With 5 hit points and a delta of -8 the
// sum is -3, so a retreat is tried; if it succeeds, Defeat has already set the hit points to 1 and
// the delta is dropped. If there is no refuge, CUnit handles the loss as for any unit. The sum is
// taken in 64 bits so that a large negative delta cannot wrap round to a positive value.
int32_t CChampion::ChangeHitPoints(int32_t delta)
{
    if (int64_t(GetHitPoints()) + delta <= 0 && Retreat(0, -1) != 0) {
        return 1;
    }
    return CUnit::ChangeHitPoints(delta);
}

// Returns 0 with nothing changed when no refuge is found, which tells the caller that the champion
// must meet its end another way. A victor of -1 means that nobody is named as the winner.
int32_t CChampion::Retreat(int32_t avoidStationedCity, int32_t victor)
{
    CCity* city = nullptr;
    if (FindRetreatCity(avoidStationedCity, &city) == 0) {
        return 0;
    }
    Defeat(city, victor);
    // FindRetreatCity handed over a reference, which is given back once Defeat is done with the
    // city.
    city->Release();
    return 1;
}

// Both this and Disband end in DestroyWithKiller, which calls CUnit::Destroy by its qualified
// name, so the override does not call itself again.
void CChampion::Destroy(int32_t destroyed, int32_t /*ignored*/)
{
    DestroyWithKiller(destroyed, -1);
}

void CChampion::Disband(int32_t notify, int32_t killer)
{
    CWorld* world = GetWorld();
    if (CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr) {
        // The dynasty is told of the killer under the champion's object id before the unit is
        // destroyed.
        if (CDynasty* dynasty = owner->GetDynasty()) {
            dynasty->SetKillerOfUnit(GetObjectID(), killer);
        }
    }
    DestroyWithKiller(notify, killer);
}

// On success the caller owns a reference to *outCity and must release it; on failure *outCity is
// null. Permanent death, a missing owner and an owner already out of the game all count as having
// no refuge.
int32_t CChampion::FindRetreatCity(int32_t avoidStationedCity, CCity** outCity) const
{
    if (outCity == nullptr) {
        return 0;
    }
    *outCity = nullptr;
    CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    if (m_PermanentDeath != 0 || owner == nullptr || owner->IsDead() != 0) {
        return 0;
    }
    SmartPtr<CCity> city;
    city.Attach(owner->FindNearestCity(GetTileX(), GetTileY()));
    if (!city) {
        return 0;
    }
    if (avoidStationedCity != 0 && IsInThisCity(city.Get())) {
        // The city the champion could not hold is no refuge.
        SmartPtr<CCity> other;
        other.Attach(owner->FindNearestOtherCity(city.Get()));
        city = other;
        if (!city) {
            return 0;
        }
    }
    // The local smart pointer drops its reference on return, so the caller needs one of its own.
    city->AddRef();
    *outCity = city.Get();
    return 1;
}

// Does the whole defeat in a fixed order: out of the battle, mana paid, out of the army, into the
// city, immobilised, perhaps injured. The notices come last because they report the mana, turns
// and injury worked out on the way.
void CChampion::Defeat(CCity* city, int32_t victor)
{
    CWorld* world = GetWorld();
    if (city == nullptr || world == nullptr) {
        return;
    }
    // Keeps the champion alive while the battle, army and city let go of it below.
    SmartPtr<CUnit> self(this);
    // A champion defeated in a battle fights on in it no more.
    if (auto* tactical = dynamic_cast<CBasicGameObject*>(GetTacticalUnit())) {
        tactical->SetDestroyed(true, true);
    }
    SetHitPoints(1);
    StopMove(1);

    CPlayer* owner = world->GetPlayer(GetOwner());
    const bool localOwner = world->LocalPlayerIndex == GetOwner();
    const SOrvaneRuleValues* rules = GetGlobalDefs();
    int32_t manaLost = 0;
    if (owner != nullptr) {
        const float share = rules != nullptr ? rules->ReviveSovereignManaPercentageCost : 0.0f;
        // The cost is a share of the mana in stock, cut to a whole number: 250 mana at a share of
        // 0.25 is 62.5, so 62 is taken and the notice names the same 62. Without rules the share
        // is 0 and nothing is charged.
        manaLost = int32_t(owner->GetResourceAmount("Mana") * share);
        if (manaLost > 0) {
            owner->AdjustResource("Mana", -float(manaLost), 0, 0.0f, 1);
            if (localOwner) {
                GetGamePresentation().RequestMainScreenRefresh();
            }
        }
    }

    if (IsSelected()) {
        SetSelectedLook(false);
    }
    // The champion is carried off alone: its army stays where it fought.
    if (IsInArmy()) {
        LeaveArmy();
    }
    // A champion already stationed in the refuge stays as it is. Otherwise it must leave its
    // present city on both sides, the city's list and its own link, before it enters the new one.
    if (!IsInThisCity(city)) {
        if (CCity* current = GetCity()) {
            // Holds the old city until both sides of the link are undone.
            SmartPtr<CCity> left(current);
            left->UnstationUnit(this);
            ClearCity();
        }
        EnterCity(city);
    }
    // The unit following this champion is stopped and loses its target, so it does not trail after
    // a leader that has been moved to a city.
    if (CUnit* follower = GetFollower()) {
        follower->CancelMove();
        follower->ClearFollowTarget();
    }

    // Higher levels rest longer: a base duration of 3 and a multiplier of 2 give a level 4
    // champion 3 + 2 * 4 = 11 turns.
    const int32_t turns = rules != nullptr ? rules->ReviveSovereignImmobilizationDuration +
                                                 rules->ReviveChampionImmobilizationMultiplier * GetLevel()
                                           : DEFAULT_IMMOBILIZATION_TURNS;
    ApplyImmobilization(turns);
    // Chosen before the check for notices, because the call also orders the injury to be applied;
    // only the showing may be skipped.
    const int32_t injury = ChooseInjury();

    if (!IsShowingDefeatNotices(*world)) {
        return;
    }
    const std::string name = GetDisplayName() != nullptr ? GetDisplayName() : GetName();
    const CUnitType* type = GetUnitType();
    // A champion without a unit type is given the same pronoun as gender 0.
    const char* pronoun = GetGameText("General", type == nullptr || type->GetGender() == 0 ? "His" : "Her");
    const char* cityName = city->GetCityName().c_str();
    IGamePresentation& presentation = GetGamePresentation();
    if (localOwner) {
        // ChooseInjury returns 0 for a sovereign, so this branch has no injury to report.
        if (IsSovereign()) {
            presentation.ShowUnitNotice(
                GetObjectID(), DefeatTitle("SovereignDefeatedTitle"),
                DefeatText("SovereignDefeated", "%s has been defeated. %s followers carried the body to %s; the revival "
                                                "cost %d mana and takes %d turns.",
                           {SFormatArg::Text(name.c_str()), SFormatArg::Text(pronoun), SFormatArg::Text(cityName),
                            SFormatArg::Int(manaLost), SFormatArg::Int(turns)})
                    .c_str(),
                0);
        } else if (injury != 0) {
            presentation.ShowUnitNotice(
                GetObjectID(), DefeatTitle("ChampionDefeatedTitle"),
                DefeatText("ChampionDefeatedInjured",
                           "%s has been defeated. %s companions carried the body to %s, where it will rest %d turns. "
                           "%s is injured.",
                           {SFormatArg::Text(name.c_str()), SFormatArg::Text(pronoun), SFormatArg::Text(cityName),
                            SFormatArg::Int(turns), SFormatArg::Text(name.c_str())})
                    .c_str(),
                injury);
        } else {
            presentation.ShowUnitNotice(
                GetObjectID(), DefeatTitle("ChampionDefeatedTitle"),
                DefeatText("ChampionDefeated",
                           "%s has been defeated. %s companions carried the body to %s, where it will rest %d turns.",
                           {SFormatArg::Text(name.c_str()), SFormatArg::Text(pronoun), SFormatArg::Text(cityName),
                            SFormatArg::Int(turns)})
                    .c_str(),
                0);
        }
    }
    // Shown to the winner rather than the owner, and only when a victor was named; a retreat out
    // of ChangeHitPoints passes -1 and so never brings it up.
    if (IsSovereign() && victor != -1 && victor == world->LocalPlayerIndex) {
        presentation.ShowUnitNotice(GetObjectID(), DefeatTitle("EnemySovereignEscapesTitle"),
                                    DefeatText("EnemySovereignEscapes", "%s escaped; %s guards carried the body away.",
                                               {SFormatArg::Text(name.c_str()), SFormatArg::Text(pronoun)})
                                        .c_str(),
                                    0);
    }
}

// Builds a unit modifier in code instead of looking up a defined one, and applies an instance of
// it to this champion. With zero or negative turns no modifier is made.
void CChampion::ApplyImmobilization(int32_t turns)
{
    CWorld* world = GetWorld();
    if (world == nullptr || turns <= 0) {
        return;
    }
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName("ChampionDefeatImmobilize", 1);
    modifier->ModType = "Unit";
    modifier->Attribute = "Immobilize";
    modifier->Duration = turns;
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(modifier.Get()));
    if (!instance) {
        EchoDebugMessage("WARNING: CChampion: the immobilisation of defeated champion '%s' could not be made",
                         GetName().c_str());
        return;
    }
    world->ApplyGameModifier_Unit(instance.Get(), this, nullptr);
}

// Picks one available injury at random, orders it applied and returns the hash of its name, or 0
// if there is none. The hash is cast to a signed number and may be negative, so callers must
// compare it with 0 and not test for a positive value.
int32_t CChampion::ChooseInjury()
{
    CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    if (owner != nullptr && owner->IsHuman() == 0) {
        // Easier computer players are spared most injuries.
        const int32_t spread = int32_t(owner->GetAIIntelligenceFactor() * 10.0f + 1.0f);
        if (spread > 0 && platform::CrtRand() % spread > 10) {
            return 0;
        }
    }
    if (IsSovereign()) {
        return 0;
    }
    std::vector<CAbilityBonusOption*> injuries;
    CollectAbilityBonusOptions(injuries, CIsAvailableUnitInjury(INJURY_OPTION_KIND, this, owner));
    int32_t injuryId = 0;
    if (!injuries.empty()) {
        // Drawn here, on the deciding machine; the name travels in the order
        // so that every machine applies the same injury.
        const CAbilityBonusOption* injury = injuries[size_t(platform::CrtRand()) % injuries.size()];
        injuryId = int32_t(HashName(injury->GetInternalName()));
        RequestApplyUnitPerk(injury->GetInternalName());
    }
    // The collected options each carry a reference. The drawn one is released here too, so its
    // name must have been used before this loop.
    for (CAbilityBonusOption* option : injuries) {
        option->Release();
    }
    return injuryId;
}

// Cuts the hit points to a quarter, rounded down but never below 1: 30 become 7, and 3 become 1
// instead of 0. The champion is not moved or immobilised, and under permanent death nothing
// happens at all.
void CChampion::Injure()
{
    if (m_PermanentDeath != 0) {
        return;
    }
    // A champion that survived its fight keeps at least one hit point.
    SetHitPoints(std::max(int32_t(float(GetHitPoints()) * 0.25f), 1));
    const int32_t injury = ChooseInjury();
    CWorld* world = GetWorld();
    if (world != nullptr && world->LocalPlayerIndex == GetOwner() && IsShowingDefeatNotices(*world)) {
        const std::string name = GetDisplayName() != nullptr ? GetDisplayName() : GetName();
        GetGamePresentation().ShowUnitNotice(
            GetObjectID(), DefeatTitle("ChampionDefeatedTitle"),
            DefeatText("ChampionInjured", "%s was injured in battle.", {SFormatArg::Text(name.c_str())}).c_str(),
            injury);
    }
}

// Hands a sovereign over to the conqueror as an ordinary champion. The old owner is fetched at the
// start, so that it is still the one whose sovereign is cleared after the transfer.
void CChampion::Surrender(CPlayer* conqueror)
{
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    if (conqueror == nullptr || owner == nullptr || owner == conqueror) {
        return;
    }
    SmartPtr<CUnit> self(this);
    // Set before the transfer, so the champion no longer counts as a sovereign when it reaches its
    // new player.
    m_NotSovereign = 1;
    const SOrvaneRuleValues* rules = GetGlobalDefs();
    if (rules != nullptr && !rules->SurrenderSovereignAbility.empty()) {
        SmartPtr<CAbilityBonusOption> ability;
        ability.Attach(FindAbilityBonusOption(rules->SurrenderSovereignAbility.c_str()));
        if (ability) {
            AddAbilityBonusOption(ability.Get());
        } else {
            EchoDebugMessage("WARNING: CChampion: surrender ability '%s' is not defined",
                             rules->SurrenderSovereignAbility.c_str());
        }
    }
    owner->TransferUnit(this, conqueror);
    owner->SetSovereign(nullptr);
}

// A notify of 0 does nothing, and a champion already destroyed is not destroyed twice.
void CChampion::DestroyWithKiller(int32_t notify, int32_t killer)
{
    if (notify == 0 || IsDestroyed()) {
        return;
    }
    // Falling in a battle without a named killer: the other side of the
    // battle killed it.
    const CTacticalBattle* battle = GetTacticalBattle();
    if (killer == -1 && battle != nullptr && GetTacticalUnit() != nullptr) {
        // If player 2 attacks player 5 and the champion belongs to 5, the killer is 2; if it
        // belongs to 2, the killer is 5.
        killer = battle->GetAttackingPlayer() != GetOwner() ? battle->GetAttackingPlayer()
                                                             : battle->GetDefendingPlayer();
    }
    CWorld* world = GetWorld();
    // The city and the sovereign state are read before the destruction, which may clear them, and
    // are needed afterwards to end the player.
    SmartPtr<CCity> stationedCity(GetCity());
    const bool sovereign = IsSovereign();
    CUnit::Destroy(notify, 0);
    // While a game is being built or read, the loss of a sovereign does not put its player out
    // either.
    if (world == nullptr || !sovereign || !IsShowingDefeatNotices(*world)) {
        return;
    }
    CPlayer* owner = world->GetPlayer(GetOwner());
    if (owner == nullptr || owner->IsDead() != 0) {
        return;
    }
    // Set before KillPlayer, so the killer is already known while the player is being removed.
    owner->SetKillerIndex(killer);
    world->KillPlayer(GetOwner(), stationedCity.Get(), 1);
}
