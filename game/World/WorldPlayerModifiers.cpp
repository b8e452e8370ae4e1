// Game modifiers that reach a player: the dispatcher that turns an instance
// into its effect, and the taking back of what it gave once.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerActionNames.h"
#include "game/Player/TechManager.h"
#include "game/Quests/QuestManager.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/WorldModifierText.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <string>
#include <vector>

namespace
{
// Applies a modifier instance to one player by matching its attribute text against a chain of
// known names, and reverses the few effects that can be taken back. Lasting modifiers are first
// handed to the player, and only those that work per turn go on to take effect at once. The
// helpers translate names into resource types or event numbers and check one-time resources for
// both directions. Effects on units walk the world's unit list under UnitLock. Exposure effects
// store their random seed in the instance so that machines in a multiplayer game agree.
struct SPlayerModifierKind
{
    const char* name;
    // The number passed to PostUpdateSpawnRating. Both tables share one range without overlap, so
    // a new entry needs a number that neither uses.
    int32_t kind;
};

// "UpdateSpawnRating": which rating the event raises.
constexpr SPlayerModifierKind SPAWN_RATING_KINDS[] = {
    {"NPC", 0},   {"CREATURE", 1}, {"QUEST", 2}, {"GOODIEHUT", 3}, {"CRYSTAL", 12},
    {"FOOD", 14}, {"METAL", 10},   {"SHARD", 11}, {"GOLD", 13},
};
// "UpdateRecruitables": which lair the event places.
constexpr SPlayerModifierKind RECRUITABLE_KINDS[] = {
    {"SPIDERS", 4}, {"SHRILLS", 5}, {"DRATH", 6}, {"DARKLINGS", 7},
    {"ASHWYRMS", 8}, {"DROTA", 9}, {"DRAGONS", 15}, {"DEMONS", 16},
};

// Ignores case and returns -1 for an unknown name, which the callers take as nothing to post.
template <size_t N>
int32_t FindPlayerModifierKind(const SPlayerModifierKind (&table)[N], const std::string& name)
{
    for (const SPlayerModifierKind& entry : table) {
        if (platform::EqualsNoCase(name, entry.name)) {
            return entry.kind;
        }
    }
    return -1;
}

// "WORLDAWARENESS" picks gold, metal or crystal with the rules' generator.
int32_t DrawWorldAwarenessKind()
{
    // An odd first draw gives gold (13); otherwise a second draw decides between metal (10) and
    // crystal (12). Gold thus comes up about half the time and the others a quarter each, and the
    // call uses one or two random numbers.
    if ((platform::CrtRand() & 1) != 0) {
        return 13;
    }
    return (platform::CrtRand() & 1) != 0 ? 10 : 12;
}

// Modifiers name a resource type by its internal name or by its "Type"
// text; with a reference, or null.
CResourceType* FindModifierResourceType(const char* name)
{
    // The second lookup runs only when the first finds nothing. The caller has to release the
    // result or pass the reference on.
    CResourceType* type = FindResourceTypeTimed(name);
    return type != nullptr ? type : FindResourceType(name);
}

// The checks shared by using and taking back a one-time resource: the
// global type's internal name, or empty after the matching warning.
std::string CheckOneTimeResource(const COrvaneGameModifier& modifier, const char* verb)
{
    // Refuses an unknown type, a type that is not global and a modifier that works per turn, in
    // that order. Both callers only test whether the result is empty.
    CResourceType* type = FindModifierResourceType(modifier.Attribute.c_str());
    if (type == nullptr) {
        EchoDebugMessage("WARNING: %s one-time resource modifier on player with invalid resource type name %s", verb,
                         modifier.Attribute.c_str());
        return std::string();
    }
    // Copied, together with the global flag, before the type is released, because the warnings
    // below still need them.
    const std::string name = type->GetInternalName();
    const int32_t global = type->IsGlobal();
    type->Release();
    if (global == 0) {
        EchoDebugMessage("WARNING: %s one-time resource modifier on player with a non-global resource %s", verb,
                         name.c_str());
        return std::string();
    }
    if (modifier.PerTurn != 0) {
        // The verb also selects the wording here, so a caller that passes anything but "Using"
        // gets the text for cancelling.
        const char* use = platform::EqualsNoCase(verb, "Using") ? "use" : "cancel";
        EchoDebugMessage("WARNING: Trying to %s one-time resource %s modifier on player when the modifier is not "
                         "one-time",
                         use, name.c_str());
        return std::string();
    }
    return name;
}

// "Research": the points go to the technology in research, which the
// player learns when they complete it; with nothing in research they are
// lost.
void AddResearchToCurrentTech(CTechManager& techs, float points)
{
    // A nonzero result from AddResearchPoints means the technology is complete, and only then does
    // the queue move on.
    const std::string current = techs.GetCurrentResearchName();
    if (!current.empty() && techs.AddResearchPoints(current.c_str(), points) != 0) {
        techs.AdvanceResearchQueue();
    }
}

// "CompleteUnitTraining" and "AllCitiesUnitTrainingComplete": the first
// unit in training of each city finishes at once.
void CompleteFirstTrainingIn(const std::vector<CCity*>& cities)
{
    // Takes over one reference for each city in the list and releases it, also for cities being
    // removed that get no training. Callers must not use the pointers afterwards.
    for (CCity* city : cities) {
        if (city != nullptr && !city->IsBeingRemoved()) {
            city->CompleteFirstTraining();
        }
        if (city != nullptr) {
            city->Release();
        }
    }
}
}   // namespace

// The first matching name wins and the rest are not tried, so the order of the chain is part of
// its behaviour. Names above the "Resource" test win over that modifier type, while those below it
// are reached only by other types. An attribute that matches nothing has no effect.
void CWorld::ApplyGameModifier_Player(COrvaneGameModifierInstance* instance, CPlayer* player)
{
    if (instance == nullptr || player == nullptr) {
        return;
    }
    SmartPtr<COrvaneGameModifier> held;
    // Holds the definition for the whole call; modifier, attribute and text below all point into
    // it.
    held.Attach(instance->GetModifier());
    if (held.Get() == nullptr) {
        return;
    }
    const COrvaneGameModifier& modifier = *held.Get();
    // Duration 5 with PerTurn 0 is only handed to the player and ends here. With PerTurn set, it
    // is handed over and also takes effect now. With both at 0, it just takes effect once.
    if (modifier.Duration != 0 || modifier.PerTurn != 0) {
        player->AddTemporaryModifier(instance);
        if (modifier.PerTurn == 0) {
            return;
        }
    }
    const std::string& attribute = modifier.Attribute;
    const char* text = modifier.StrVal.c_str();
    // For effects that count in whole numbers, such as levels, caps and population. Others use
    // modifier.Value with its fraction.
    const int32_t amount = WorldModifierTruncate(modifier.Value);
    const bool local = player->GetPlayerIndex() == LocalPlayerIndex;
    if (platform::EqualsNoCase(attribute, "UnlockSpell")) {
        player->UnlockSpell(text);
    } else if (platform::EqualsNoCase(attribute, "DamageAllUnits")) {
        DamageAllUnits(modifier.Value);
    } else if (platform::EqualsNoCase(attribute, "AllUnitsGainLevel")) {
        // The text can redirect the levels to one of the two creature players; any other text
        // means the player given. If the redirected player does not exist, nothing happens.
        CPlayer* target = player;
        if (platform::EqualsNoCase(modifier.StrVal, "WildCreatures")) {
            target = GetPlayer(WildCreaturesPlayerIndex);
        } else if (platform::EqualsNoCase(modifier.StrVal, "WildlandCreatures")) {
            target = GetPlayer(WildlandsPlayerIndex);
        }
        if (target != nullptr) {
            LevelUpPlayerUnits(target->GetPlayerIndex(), amount);
        }
    } else if (platform::EqualsNoCase(attribute, "Treasury")) {
        player->AdjustResource("Gold", modifier.Value, 0, 0.0f, 1);
    } else if (platform::EqualsNoCase(attribute, "AbilityBonus")) {
        player->AdjustAbility(text, modifier.Value);
    } else if (platform::EqualsNoCase(attribute, "UnlockResource")) {
        if (CResourceType* type = FindModifierResourceType(text)) {
            player->UnlockResource(type, 1);   // the player takes the lookup's reference
        }
    } else if (platform::EqualsNoCase(attribute, "UnlockImprovement")) {
        player->UnlockImprovement(text);
    } else if (platform::EqualsNoCase(attribute, "UnlockUnitAction")) {
        player->UnlockUnitAction(text);
    } else if (platform::EqualsNoCase(attribute, "UnlockCityAction")) {
        player->UnlockCityAction(text);
    } else if (platform::EqualsNoCase(attribute, "UnlockTech")) {
        player->UnlockTechnology(text, 1);
    } else if (platform::EqualsNoCase(attribute, "UnlockExistingTech")) {
        player->OnTechnologyUnlocked(text, 1);
    } else if (platform::EqualsNoCase(attribute, "UnlockDiplomacyWndAbility")) {
        UnlockDiplomacyWndAbility(*player, modifier.StrVal);
    } else if (platform::EqualsNoCase(attribute, "Research")) {
        CTechManager* techs = player->GetTechManager();
        if (techs == nullptr) {
            EchoDebugMessage("CWorld::ApplyGameModifier_Player- No Tech Manager");
        } else {
            EchoDebugMessage("CWorld::ApplyGameModifier_Player- Adding Research (%f)", double(modifier.Value));
            AddResearchToCurrentTech(*techs, modifier.Value);
        }
    } else if (platform::EqualsNoCase(modifier.ModType, "Resource")) {
        // Tests ModType rather than the attribute, which here carries the name of the resource.
        if (!CheckOneTimeResource(modifier, "Using").empty()) {
            player->AdjustResource(modifier.Attribute.c_str(), modifier.Value, 0, 0.0f, 1);
        }
    } else if (platform::EqualsNoCase(attribute, "RaiseResourceCap")) {
        player->AdjustResourceCap(text, modifier.Value);
        player->MarkResourcesDirty(local ? 1 : 0);
    } else if (platform::EqualsNoCase(attribute, "UpgradeCityWalls")) {
        player->UpgradeCityWalls(text);
    } else if (platform::EqualsNoCase(attribute, "AllowRecruitmentLineOfSight")) {
        player->SetAllowRecruitmentLineOfSight(1);
    } else if (platform::EqualsNoCase(attribute, "UpdateSpawnRating")) {
        // "WORLDAWARENESS" is not in the table, so the lookup gives -1 for it and the draw below
        // supplies the number.
        int32_t kind = FindPlayerModifierKind(SPAWN_RATING_KINDS, modifier.StrVal);
        if (platform::EqualsNoCase(modifier.StrVal, "WORLDAWARENESS")) {
            kind = DrawWorldAwarenessKind();
        }
        if (kind >= 0) {
            PostUpdateSpawnRating(kind, player->GetPlayerIndex());
        }
    } else if (platform::EqualsNoCase(attribute, "UpdateRecruitables")) {
        const int32_t kind = FindPlayerModifierKind(RECRUITABLE_KINDS, modifier.StrVal);
        if (kind >= 0) {
            PostUpdateSpawnRating(kind, player->GetPlayerIndex());
        }
    } else if (platform::EqualsNoCase(attribute, "LimitedUnitCap")) {
        player->AddLimitedUnitCap(text, amount);
    } else if (platform::EqualsNoCase(attribute, "UnitAttackImmunity")) {
        player->AddUnitAttackImmunity(text, amount);
    } else if (platform::EqualsNoCase(attribute, "CompleteResearch")) {
        // The technology in research is learned and leaves the queue, so
        // that research goes on to the next one instead of learning it again.
        CTechManager* techs = player->GetTechManager();
        // A dead player, one of a minor faction or one with nothing in research is left alone.
        if (player->IsDead() == 0 && IsMajorFactionPlayer(player) && techs != nullptr &&
            !techs->GetCurrentResearchName().empty()) {
            techs->AdvanceResearchQueue();
        }
    } else if (platform::EqualsNoCase(attribute, "MarriageProposal")) {
        ApplyMarriageProposal(*player, modifier);
    } else if (platform::EqualsNoCase(attribute, "SpawnQuestLocations")) {
        // Value: how many; MaxValue: their spread; MinValue: the least
        // distance from the player's city.
        if (CQuestManager* quests = player->GetQuestManager()) {
            quests->SpawnQuestLocations(player, WorldModifierTruncate(modifier.Value),
                                        WorldModifierTruncate(modifier.MaxValue),
                                        WorldModifierTruncate(modifier.MinValue));
        }
    } else if (platform::EqualsNoCase(attribute, "AllTrainedUnitsGainLevel")) {
        // Affects only units that exist now; unlike the recruited case below, no ability is raised
        // for later ones.
        LevelUpPlayerUnits(player->GetPlayerIndex(), amount, LEVEL_UP_TRAINED);
    } else if (platform::EqualsNoCase(attribute, "AllRecruitedMonstersGainLevel")) {
        // The monsters the lairs bring from now on start with as many levels
        // more.
        LevelUpPlayerUnits(player->GetPlayerIndex(), amount, LEVEL_UP_RECRUITED);
        // Covers future recruits, while the call above raises those already on the map.
        player->AdjustAbility("A_RecruitedMonsterBonusLevels", modifier.Value);
    } else if (platform::EqualsNoCase(attribute, "Population")) {
        SmartPtr<CCity> capital;
        capital.Attach(player->GetCapitalCity());
        if (capital.Get() != nullptr) {
            capital->AdjustPopulation(amount, 1, -1);
        }
    } else if (WorldModifierAttributeIn(attribute, {"ExposeCity", "ExposeSovereign", "ExposeGoodieHut"})) {
        ApplyExposureModifier(*instance, attribute, *player, WorldModifierTruncate(modifier.Radius));
    } else if (platform::EqualsNoCase(attribute, "StoredResourceAdjustment")) {
        // Holds the lookup's reference until the end of the branch, since the type's name is still
        // read from it.
        SmartPtr<CResourceType> type;
        type.Attach(FindModifierResourceType(text));
        if (type.Get() != nullptr && player->IsDead() == 0) {
            // The value is a percentage: 25 is passed on as 0.25.
            player->BoostCityResourceStocks(type->GetInternalName(), modifier.Value / 100.0f);
        }
    } else if (platform::EqualsNoCase(attribute, "CompleteUnitTraining")) {
        // Every city of the world, whoever owns it.
        std::vector<CCity*> cities;
        // The references gathered here are released by CompleteFirstTrainingIn, so this loop must
        // not release them itself.
        for (int32_t index = 0; index < GetNumCities(); ++index) {
            cities.push_back(GetCityByIndex(index));
        }
        CompleteFirstTrainingIn(cities);
    } else if (platform::EqualsNoCase(attribute, "AllCitiesUnitTrainingComplete")) {
        std::vector<CCity*> cities;
        player->GetCities(cities);
        CompleteFirstTrainingIn(cities);
    }
}

// Hits the units of all owners, not just those of the player the modifier was applied to. Each
// loses a share of its own hit points: 25 percent of 40 gives a change of -10.
void CWorld::DamageAllUnits(float percent)
{
    // Held over the whole walk, so that the list stays the same while hit points change.
    CRecursiveLockGuard hold(UnitLock);
    for (CWorldUnit* object : Units) {
        CUnit* unit = dynamic_cast<CUnit*>(object);
        if (unit != nullptr && !unit->IsDestroyed()) {
            const float loss = -(percent / 100.0f) * float(unit->GetHitPoints());
            unit->ChangeHitPoints(WorldModifierTruncate(loss));
        }
    }
}

// Raises the living units of one owner, narrowed by which. A level count of zero or less does
// nothing, so levels cannot be taken away through this method.
void CWorld::LevelUpPlayerUnits(int32_t playerIndex, int32_t levels, int32_t which)
{
    if (levels <= 0) {
        return;
    }
    const CPlayer* player = GetPlayer(playerIndex);
    CRecursiveLockGuard hold(UnitLock);
    for (CWorldUnit* object : Units) {
        CUnit* unit = dynamic_cast<CUnit*>(object);
        if (unit == nullptr || unit->IsDestroyed() || unit->GetOwner() != playerIndex) {
            continue;
        }
        // Trained here means every unit that is not a champion; recruited monsters are not told
        // apart.
        if (which == LEVEL_UP_TRAINED && unit->IsChampion()) {
            continue;
        }
        // A unit counts as recruited when the player has a limited cap above 0 for its type, the
        // cap that the "LimitedUnitCap" modifier adjusts. Without a player or a unit type that
        // cannot be known, so the unit is skipped.
        if (which == LEVEL_UP_RECRUITED &&
            (unit->IsChampion() || player == nullptr || unit->GetUnitType() == nullptr ||
             player->GetLimitedUnitCap(unit->GetUnitType()->GetInternalName()) <= 0)) {
            continue;
        }
        // Goes up one level at a time, so that LevelUp runs once for each level gained.
        for (int32_t level = 0; level < levels; ++level) {
            unit->LevelUp();
        }
    }
}

// A resource type name is tried first, so it wins over an ability of the same name. Only when both
// lookups fail is there a warning, and the player is left unchanged.
void CWorld::UnlockDiplomacyWndAbility(CPlayer& player, const std::string& name)
{
    if (CResourceType* type = FindModifierResourceType(name.c_str())) {
        player.AddDiplomacyResource(type);
        // The lookup's reference is given back here, unlike in the "UnlockResource" branch, where
        // the player takes it over.
        type->Release();
        return;
    }
    const int32_t ability = GetDiplomacyWndAbilityEnumFromModifierString(name.c_str());
    if (ability < 0) {
        EchoDebugMessage("WARNING: Player modifier UnlockDiplomacyWndAbility applied, but string value %s doesn't "
                         "match anything valid to unlock",
                         name.c_str());
        return;
    }
    player.AddDiplomacyWndAbility(ability);
}

// Any attribute other than the goodie hut or sovereign one counts as a city exposure, so the
// caller must filter the names beforehand.
void CWorld::ApplyExposureModifier(COrvaneGameModifierInstance& instance, const std::string& attribute,
                                   CPlayer& player, int32_t radius)
{
    const IGameContext& context = GetGameContext();
    const bool goodieHut = platform::EqualsNoCase(attribute, "ExposeGoodieHut");
    // The deciding machine draws; a client takes the draw the instance
    // brought, so that every machine exposes the same thing.
    int32_t seed = goodieHut ? -1 : platform::CrtRand();
    // Replaces the local value on a multiplayer client. For cities and sovereigns the client has
    // already drawn by then, so its generator advances as well.
    if (context.IsMultiplayer() && !context.IsHost()) {
        seed = instance.GetRollSeed();
    }
    if (goodieHut) {
        player.ExposeGoodieHut(radius, uint32_t(seed));
    } else if (platform::EqualsNoCase(attribute, "ExposeSovereign")) {
        player.ExposeSovereign(radius, uint32_t(seed));
    } else {
        player.ExposeCity(radius, uint32_t(seed));
    }
    // Stored after use, so that the instance carries the seed to whoever applies it next. On a
    // client this writes back the value it just read.
    instance.SetRollSeed(seed);
}

// Undoes ability bonuses, one-time resources, limited unit caps and attack immunities; for any
// other attribute it does nothing. It does not take the instance off the player's temporary
// modifiers.
void CWorld::CancelGameModifier_Player(COrvaneGameModifierInstance* instance, CPlayer* player)
{
    if (instance == nullptr || player == nullptr) {
        return;
    }
    SmartPtr<COrvaneGameModifier> held;
    held.Attach(instance->GetModifier());
    if (held.Get() == nullptr) {
        return;
    }
    const COrvaneGameModifier& modifier = *held.Get();
    const std::string& attribute = modifier.Attribute;
    // The reversal is the same effect with the value negated.
    const float value = -modifier.Value;
    // Derived from the negated value: a cap raised by 2 is changed by -2 here.
    const int32_t amount = WorldModifierTruncate(value);
    if (platform::EqualsNoCase(attribute, "AbilityBonus")) {
        player->AdjustAbility(modifier.StrVal.c_str(), value);
    } else if (platform::EqualsNoCase(modifier.ModType, "Resource")) {
        // Runs the same checks as when the resource was given, so a modifier refused then is not
        // subtracted now.
        if (!CheckOneTimeResource(modifier, "Cancelling").empty()) {
            player->AdjustResource(attribute.c_str(), value, 0, 0.0f, 1);
        }
    } else if (platform::EqualsNoCase(attribute, "LimitedUnitCap")) {
        player->AddLimitedUnitCap(modifier.StrVal.c_str(), amount);
    } else if (platform::EqualsNoCase(attribute, "UnitAttackImmunity")) {
        player->AddUnitAttackImmunity(modifier.StrVal.c_str(), amount);
    }
}
