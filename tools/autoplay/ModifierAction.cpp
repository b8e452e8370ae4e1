/*
 * Applies a script's game modifier to the world and reports what it changed as text lines.
 * ApplyModifierAction resolves the target, the caster and the modifiers first, so that a failed
 * lookup returns before the world is touched. It then takes a snapshot, applies each modifier,
 * delivers the posted events and takes a second snapshot with the same target.
 * DescribeModifierChanges compares the two snapshots and produces the lines. The words must have
 * passed IsModifierActionValid beforehand, because the apply step indexes them and converts them
 * with std::stoi without checking again.
 */
#include "ModifierAction.h"
#include "MapObjectCounts.h"

#include "tools/common/ToolArguments.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/ModifierResult.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace
{
// A bound on the written number only, applied before a world is at hand. Whether the tile lies on
// the actual map is tested in ApplyModifierAction against the map's width and height.
constexpr int64_t MAX_MODIFIER_TILE = 100000;

// One unit as it stood at a snapshot, copied by value so that the earlier state stays readable
// after the modifier has changed or destroyed the unit.
struct SModifierUnitState
{
    // TakeModifierSnapshot fills these fields by position, so their order here must match its
    // initialiser. Several neighbours share a type, and a swap would compile without complaint.
    int32_t x = 0;
    int32_t y = 0;
    int32_t owner = -1;
    int32_t hitPoints = 0;
    int32_t level = 0;
    int32_t experience = 0;
    bool destroyed = false;

    // Compares every field, so a field added later takes part at once. It also needs its own
    // AddUnitChange call in DescribeModifierChanges, or a difference in it alone yields no text
    // and no line.
    bool operator==(const SModifierUnitState&) const = default;
};

// One city as it stood at a snapshot. DescribeCityChanges compares it field by field, so a new
// field has to be added there as well as in TakeCitySnapshot.
struct SModifierCityState
{
    int32_t owner = -1;
    int32_t population = 0;
    int32_t training = 0;
    int32_t improvements = 0;
    std::string hubType;
    // Stays 0 when the city has no hub. Players 0 and 3 knowing the hub give 1 + 8 = 9.
    uint32_t knownBy = 0;   // a bit per player index below 32
};

// What the report compares before and after the modifier.
struct SModifierSnapshot
{
    // Keyed by (x, y) with the terrain's internal name. A tile for which the world reports no
    // terrain has no entry.
    std::map<std::pair<int32_t, int32_t>, std::string> terrain;
    std::map<int32_t, SModifierUnitState> units;
    std::map<int32_t, SModifierCityState> cities;
    // Keyed by player index. A player without such resources still has an entry with an empty
    // list, so a missing key means there was no player at that index.
    std::map<int32_t, std::vector<std::string>> diplomacyResources;
    // In the order of SMapObjectCounts::GetValues, which lets an index here double as the argument
    // of GetMapObjectKindName.
    int32_t objects[SMapObjectCounts::COUNT] = {};
};

// Where the action aims: the tile, and the unit, city or player named.
struct SModifierTarget
{
    // For a unit, a city or a player the tile is derived from it: the unit's tile, the city's hub
    // tile or the player's home tile. It is the centre of the reported square and the target tile
    // of the modifier instance.
    int32_t x = 0;
    int32_t y = 0;
    int32_t unitId = -1;
    int32_t cityId = -1;
    int32_t player = -1;
};

// A square and not a circle: each axis is tested alone. With the radius of 3 and the centre (10,
// 10), tile (13, 7) is inside and (14, 10) is outside, so 7 by 7 tiles are covered.
bool IsInModifierSquare(int32_t x, int32_t y, int32_t centreX, int32_t centreY)
{
    return std::abs(x - centreX) <= REPORT_MODIFIER_RADIUS && std::abs(y - centreY) <= REPORT_MODIFIER_RADIUS;
}

// Appends nothing when the values are equal, so an empty text after a run of calls means no
// change. Each piece begins with ", " and the caller cuts the first comma with substr(1), which
// leaves the space: "unit 9" and ", level 1 -> 2" become "unit 9 level 1 -> 2".
void AddUnitChange(std::string& text, const char* what, int32_t before, int32_t after)
{
    if (before != after) {
        text += ", " + std::string(what) + " " + std::to_string(before) + " -> " + std::to_string(after);
    }
}

// Covers every city that is not being removed and every player, wherever the modifier aims. A city
// under removal is left out, which is what makes DescribeCityChanges call it gone.
void TakeCitySnapshot(const CWorld& world, SModifierSnapshot& snapshot)
{
    for (int32_t index = 0; index < world.GetNumCities(); ++index) {
        SmartPtr<CCity> city;
        city.Attach(world.GetCityByIndex(index));
        if (city.Get() == nullptr || city->IsBeingRemoved()) {
            continue;
        }
        SModifierCityState state;
        state.owner = city->GetOwnerPlayerId();
        state.population = int32_t(city->GetPopulation());
        state.training = city->GetTrainingQueueLength();
        state.improvements = city->GetImprovementCount();
        state.hubType = city->GetHubTypeInternalName();
        SmartPtr<CImprovement> hub;
        hub.Attach(city->GetCityHub());
        // Stops at 32 players because knownBy has 32 bits and shifting 1u by 32 or more is
        // undefined. The hub test in the condition keeps the loop from running for a city without
        // one.
        for (int32_t player = 0; hub.Get() != nullptr && player < world.GetNumPlayers() && player < 32; ++player) {
            if (hub->GetGameObject()->IsKnownByPlayer(player)) {
                state.knownBy |= 1u << uint32_t(player);
            }
        }
        snapshot.cities[city->GetCityID()] = state;
    }
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        const CPlayer* player = world.GetPlayer(index);
        if (player == nullptr) {
            continue;
        }
        // operator[] creates the entry even if the loop below adds no name to it.
        std::vector<std::string>& names = snapshot.diplomacyResources[index];
        for (const CResourceType* type : player->GetDiplomacyTradeResources()) {
            names.emplace_back(type->GetInternalName());
        }
    }
}

// The terrain and the units of the square, the named unit and the units
// of the named player, the cities, the counts.
SModifierSnapshot TakeModifierSnapshot(const CWorld& world, const SModifierTarget& target)
{
    // The target's tile is fixed before the modifier runs, so both snapshots look at the same
    // square even if the unit aimed at has moved in between.
    const int32_t x = target.x;
    const int32_t y = target.y;
    const int32_t unitId = target.unitId;
    SModifierSnapshot snapshot;
    for (int32_t ty = y - REPORT_MODIFIER_RADIUS; ty <= y + REPORT_MODIFIER_RADIUS; ++ty) {
        for (int32_t tx = x - REPORT_MODIFIER_RADIUS; tx <= x + REPORT_MODIFIER_RADIUS; ++tx) {
            std::string internalName;
            std::string displayName;
            // The square may reach over the map's edge. Only coordinates for which the call
            // succeeds are stored, and DescribeModifierChanges compares only tiles present in both
            // snapshots.
            if (world.GetTerrainType(tx, ty, internalName, displayName)) {
                snapshot.terrain[{tx, ty}] = internalName;
            }
        }
    }
    {
        // Held for the whole walk over world.Units, so that the list cannot change under the
        // iteration. The inner block ends the hold before the cities and the counts are read.
        CRecursiveLockGuard hold(world.UnitLock);
        for (const CWorldUnit* object : world.Units) {
            const auto* unit = dynamic_cast<const CUnit*>(object);
            // A unit is taken when any one of three tests holds: it is the unit named, its owner
            // is the player aimed at, or it stands in the square. The first two keep such a unit
            // in the report however far away it is.
            if (unit == nullptr ||
                (unit->GetObjectID() != unitId && unit->GetOwner() != target.player &&
                 !IsInModifierSquare(unit->GetTileX(), unit->GetTileY(), x, y))) {
                continue;
            }
            snapshot.units[unit->GetObjectID()] =
                SModifierUnitState{unit->GetTileX(),  unit->GetTileY(),      unit->GetOwner(),
                                   unit->GetHitPoints(), unit->GetLevel(), unit->GetExperience(),
                                   unit->IsDestroyed()};
        }
    }
    TakeCitySnapshot(world, snapshot);
    CountMapObjects(world).GetValues(snapshot.objects);
    return snapshot;
}

// Walks the cities known before the modifier and looks each one up in the later snapshot. The
// diplomacy resources follow from the later snapshot, since the report is about what was gained.
void DescribeCityChanges(const SModifierSnapshot& before, const SModifierSnapshot& after,
                         std::vector<std::string>& changes)
{
    for (const auto& [id, was] : before.cities) {
        const std::string head = "city " + std::to_string(id);
        const auto now = after.cities.find(id);
        if (now == after.cities.end()) {
            changes.push_back(head + " gone");
            continue;
        }
        std::string text;
        AddUnitChange(text, "owner", was.owner, now->second.owner);
        AddUnitChange(text, "population", was.population, now->second.population);
        AddUnitChange(text, "in training", was.training, now->second.training);
        AddUnitChange(text, "improvements", was.improvements, now->second.improvements);
        if (was.hubType != now->second.hubType) {
            text += ", hub " + was.hubType + " -> " + now->second.hubType;
        }
        // Reports only bits that were newly set. With 1 before and 5 after, bit 2 is new and the
        // text gains ", known by player 2".
        for (uint32_t player = 0; player < 32; ++player) {
            const uint32_t bit = 1u << player;
            if ((now->second.knownBy & bit) != 0 && (was.knownBy & bit) == 0) {
                text += ", known by player " + std::to_string(player);
            }
        }
        if (!text.empty()) {
            // substr(1) drops the comma of the first piece and keeps its space as the separator
            // after the city's id.
            changes.push_back(head + text.substr(1));
        }
    }
    for (const auto& [player, names] : after.diplomacyResources) {
        const auto was = before.diplomacyResources.find(player);
        for (const std::string& name : names) {
            // The end test has to come first, because was->second may be read only for a player
            // found in the earlier snapshot. For a player missing there, each resource counts as
            // new.
            if (was == before.diplomacyResources.end() ||
                std::find(was->second.begin(), was->second.end(), name) == was->second.end()) {
                changes.push_back("player " + std::to_string(player) + " may offer " + name + " in diplomacy");
            }
        }
    }
}

// The lines come in a fixed order: terrain, object counts, units, cities, diplomacy. The maps
// iterate by key, so equal snapshots give the same lines in the same order on each run.
std::vector<std::string> DescribeModifierChanges(const SModifierSnapshot& before, const SModifierSnapshot& after)
{
    std::vector<std::string> changes;
    for (const auto& [tile, name] : after.terrain) {
        const auto was = before.terrain.find(tile);
        if (was != before.terrain.end() && was->second != name) {
            changes.push_back("terrain (" + std::to_string(tile.first) + ", " + std::to_string(tile.second) + ") " +
                              was->second + " -> " + name);
        }
    }
    for (int32_t kind = 0; kind < SMapObjectCounts::COUNT; ++kind) {
        if (before.objects[kind] != after.objects[kind]) {
            changes.push_back(std::string(GetMapObjectKindName(kind)) + " " + std::to_string(before.objects[kind]) +
                              " -> " + std::to_string(after.objects[kind]));
        }
    }
    // The union of the ids of both snapshots. insert leaves existing keys alone, and only the keys
    // matter here, as both states are looked up again below.
    std::map<int32_t, SModifierUnitState> units = before.units;
    units.insert(after.units.begin(), after.units.end());
    for (const auto& [id, any] : units) {
        const auto was = before.units.find(id);
        const auto now = after.units.find(id);
        std::string text;
        if (was == before.units.end()) {
            // Reading now is valid here without a test: an id that is not in the earlier snapshot
            // can only have come from the later one.
            text = ", new on (" + std::to_string(now->second.x) + ", " + std::to_string(now->second.y) + ")";
        } else if (now == after.units.end() || (now->second.destroyed && !was->second.destroyed)) {
            text = ", gone";
        } else if (!(was->second == now->second)) {
            const SModifierUnitState& a = was->second;
            const SModifierUnitState& b = now->second;
            if (a.x != b.x || a.y != b.y) {
                text += ", tile (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ") -> (" +
                        std::to_string(b.x) + ", " + std::to_string(b.y) + ")";
            }
            AddUnitChange(text, "owner", a.owner, b.owner);
            AddUnitChange(text, "hit points", a.hitPoints, b.hitPoints);
            AddUnitChange(text, "level", a.level, b.level);
            AddUnitChange(text, "experience", a.experience, b.experience);
        }
        if (!text.empty()) {
            changes.push_back("unit " + std::to_string(id) + text.substr(1));
        }
    }
    DescribeCityChanges(before, after, changes);
    return changes;
}

// The modifiers NAME stands for, each with its spell, with a reference
// each on the spell.
std::vector<std::pair<CSpellDef*, const COrvaneGameModifier*>> FindNamedModifiers(const std::string& name)
{
    // The name is matched against spells and modifiers alike. A spell's name yields all of its
    // game modifiers, while a modifier's name yields that one modifier from each spell that holds
    // it, so the result can have several entries. It is empty without a repository or a match.
    std::vector<std::pair<CSpellDef*, const COrvaneGameModifier*>> found;
    CSpellRepository* repository = GetSpellRepository();
    if (repository == nullptr) {
        return found;
    }
    std::vector<CSpellDef*> spells;
    repository->CollectAllSpells(spells);
    for (CSpellDef* spell : spells) {
        const bool wholeSpell = name == spell->GetInternalName();
        for (const CDataDefObject* definition : spell->GetModifiers()) {
            const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(definition);
            if (modifier != nullptr && (wholeSpell || name == modifier->GetInternalName())) {
                // The modifier is a bare pointer out of the spell's own list, so each entry takes
                // a reference on its spell. A spell with three matching modifiers is referenced
                // three times, and ApplyModifierAction releases once per entry.
                spell->AddRef();
                found.emplace_back(spell, modifier);
            }
        }
        // Gives back the reference that came with the collected list. Entries in found have their
        // own by now, so they outlive this.
        spell->Release();
    }
    return found;
}
bool IsInlineModifier(const std::string& name)
{
    // Requires two characters so that a lone brace is not taken as both the opening and the
    // closing one, which would make the substr in MakeInlineModifier start from a negative length.
    return name.size() >= 2 && name.front() == '{' && name.back() == '}';
}

// A modifier written out as {Tag=Value;...}: made with its fields, its
// spell (a "Spell" field, looked up) in spellOut. Null with an "ERROR: "
// line for a field the modifier does not know or an unknown spell.
SmartPtr<COrvaneGameModifier> MakeInlineModifier(const std::string& text, SmartPtr<CSpellDef>& spellOut)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName("Script_Modifier", 1);
    // Removes the two braces; the text must have passed IsInlineModifier. A plain "{}" leaves an
    // empty body, the loop does not run, and a modifier without any fields set is returned.
    const std::string body = text.substr(1, text.size() - 2);
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find(';', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string field = body.substr(start, end - start);
        // For "ModType=Player;Value=3" the first field ends at 14 and the next starts at 15. No
        // further semicolon is found, so end becomes 22 and start 23, which ends the loop. One
        // trailing semicolon is therefore harmless, but an empty field between two semicolons
        // fails the '=' test below.
        start = end + 1;
        // Splits at the first '=', so a value may itself contain that character.
        const size_t equals = field.find('=');
        if (equals == std::string::npos) {
            EchoDebugMessage("ERROR: autoplay script: modifier field \"%s\" is not Tag=Value", field.c_str());
            return nullptr;
        }
        const std::string tag = field.substr(0, equals);
        const std::string value = field.substr(equals + 1);
        // Handled apart from the other tags because it names a spell to look up and hand to the
        // caller, and is not passed to SetField.
        if (tag == "Spell") {
            CSpellRepository* repository = GetSpellRepository();
            spellOut.Attach(repository != nullptr ? repository->FindSpell(value.c_str()) : nullptr);
            if (!spellOut) {
                EchoDebugMessage("ERROR: autoplay script: no spell %s for the modifier", value.c_str());
                return nullptr;
            }
        } else if (modifier->SetField(tag.c_str(), value.c_str()) == 0) {
            EchoDebugMessage("ERROR: autoplay script: a game modifier has no field %s", tag.c_str());
            return nullptr;
        }
    }
    return modifier;
}
} // namespace

// Checks the form of the words alone and looks nothing up, so it needs no world. Four words are a
// target without a caster, six add "by" and the caster's id, and any other number is refused.
bool IsModifierActionValid(const std::vector<std::string>& words)
{
    int64_t number = 0;
    if (words.size() == 6) {
        // The upper bound keeps ids within what std::stoi can convert to an int when the action is
        // applied. The same holds for the target's id below.
        if (words[4] != "by" || !ParseToolNumber(words[5].c_str(), 0, INT32_MAX, number)) {
            return false;
        }
    } else if (words.size() != 4) {
        return false;
    }
    if (words[2] == "unit" || words[2] == "city" || words[2] == "player") {
        return ParseToolNumber(words[3].c_str(), 0, INT32_MAX, number);
    }
    // The lower bound of 0 rules out negative tiles, which is why ApplyModifierAction compares
    // only with the width and the height.
    return ParseToolNumber(words[2].c_str(), 0, MAX_MODIFIER_TILE, number) &&
           ParseToolNumber(words[3].c_str(), 0, MAX_MODIFIER_TILE, number);
}

int ApplyModifierAction(CWorld& world, int32_t turn, const std::vector<std::string>& words,
                        std::vector<std::string>& changes)
{
    const std::string& name = words[1];
    const std::string& kind = words[2];
    // At most one of unit, city and player is set, and none of them for a plain tile. The dispatch
    // further down chooses the world call by which one it is.
    SmartPtr<CUnit> unit;
    SmartPtr<CCity> city;
    CPlayer* player = nullptr;
    SModifierTarget target;
    if (kind == "unit") {
        // The reference is held until the function returns, so the object can still be used if the
        // modifier destroys the unit.
        unit.Attach(world.GetUnitByID(std::stoi(words[3])));
        if (!unit || unit->IsDestroyed()) {
            EchoDebugMessage("ERROR: autoplay script: no unit %s for the modifier %s", words[3].c_str(), name.c_str());
            return 0;
        }
        target.x = unit->GetTileX();
        target.y = unit->GetTileY();
        target.unitId = unit->GetObjectID();
    } else if (kind == "city") {
        city.Attach(world.GetCityByID(std::stoi(words[3])));
        if (!city) {
            EchoDebugMessage("ERROR: autoplay script: no city %s for the modifier %s", words[3].c_str(), name.c_str());
            return 0;
        }
        target.x = city->GetHubTileX();
        target.y = city->GetHubTileY();
        target.cityId = city->GetCityID();
    } else if (kind == "player") {
        player = world.GetPlayer(std::stoi(words[3]));
        if (player == nullptr) {
            EchoDebugMessage("ERROR: autoplay script: no player %s for the modifier %s", words[3].c_str(),
                             name.c_str());
            return 0;
        }
        target.player = player->GetPlayerIndex();
        player->GetHomeTile(target.x, target.y);
    } else {
        target.x = std::stoi(words[2]);
        target.y = std::stoi(words[3]);
        if (target.x >= world.GetMapWidth() || target.y >= world.GetMapHeight()) {
            EchoDebugMessage("ERROR: autoplay script: the tile (%d, %d) of the modifier %s is off the map",
                             int(target.x), int(target.y), name.c_str());
            return 0;
        }
    }
    SmartPtr<CUnit> caster;
    // Six words mean that "by ID" was given. Otherwise caster stays null and is passed on as null.
    if (words.size() == 6) {
        caster.Attach(world.GetUnitByID(std::stoi(words[5])));
        if (!caster || caster->IsDestroyed()) {
            EchoDebugMessage("ERROR: autoplay script: no caster %s for the modifier %s", words[5].c_str(),
                             name.c_str());
            return 0;
        }
    }
    std::vector<std::pair<CSpellDef*, const COrvaneGameModifier*>> modifiers;
    SmartPtr<COrvaneGameModifier> written;
    SmartPtr<CSpellDef> writtenSpell;
    if (IsInlineModifier(name)) {
        written = MakeInlineModifier(name, writtenSpell);
        if (!written) {
            return 0;
        }
        if (writtenSpell) {
            // The loop below releases a reference for each entry with a spell. This one is for
            // that release, and writtenSpell keeps its own.
            writtenSpell->AddRef();
        }
        // The spell may be null here, unlike in the entries of FindNamedModifiers. The bare
        // modifier pointer stays valid because written holds the object to the end of the
        // function.
        modifiers.emplace_back(writtenSpell.Get(), written.Get());
    } else {
        modifiers = FindNamedModifiers(name);
    }
    if (modifiers.empty()) {
        EchoDebugMessage("ERROR: autoplay script: no game modifier or spell %s", name.c_str());
        return 0;
    }
    // Taken once before all the modifiers, so for a spell with several of them the lines show
    // their joint effect and not one effect each.
    const SModifierSnapshot before = TakeModifierSnapshot(world, target);
    for (auto& [spell, modifier] : modifiers) {
        SmartPtr<COrvaneGameModifierInstance> instance;
        if (spell != nullptr) {
            instance.Attach(GetSpellRepository()->CreateSpellModifierInstance(modifier, *spell, caster.Get(),
                                                                              unit.Get()));
        } else {
            // Without a spell the creating call takes no caster, so the acting unit is set in a
            // separate step.
            instance.Attach(CreateGameModifierInstance(modifier));
            if (instance) {
                instance->SetActingUnit(caster.Get());
            }
        }
        if (instance) {
            // The tile found at the start is used for each modifier, even if an earlier one in the
            // list has moved the unit.
            instance->SetTargetTile(target.x, target.y);
            if (unit) {
                // The call wants somewhere to write its result; the report is drawn from the two
                // snapshots, so this is not read.
                SModifierResult result;
                world.ApplyGameModifierToObject(instance.Get(), unit.Get(), &result);
            } else if (city) {
                world.ApplyGameModifierToCity(instance.Get(), city.Get());
            } else if (player != nullptr) {
                world.ApplyGameModifier_Player(instance.Get(), player);
            } else {
                world.ApplyGameModifierAtTile(instance.Get(), target.x, target.y, 0);
            }
        }
        // Done whether or not an instance was made, and only after its use, since the spell's
        // reference is what keeps the modifier's definition in place.
        if (spell != nullptr) {
            spell->Release();
        }
    }
    // Units the land pushed off their tiles move by the events the effect
    // posted; they are delivered now rather than at the turn's first frame,
    // so the lines say where the units went.
    world.ProcessGameEvents();
    const SModifierSnapshot after = TakeModifierSnapshot(world, target);
    // Each line repeats this head, so it can be read alone: "modifier: turn 4: NAME at (6, 11) on
    // unit 9 by unit 2: " followed by one change. The "on" part is missing for a plain tile and
    // the "by" part without a caster.
    std::string head = "modifier: turn " + std::to_string(turn) + ": " + name + " at (" + std::to_string(target.x) +
                       ", " + std::to_string(target.y) + ")";
    if (kind == "unit" || kind == "city" || kind == "player") {
        head += " on " + kind + " " + words[3];
    }
    if (caster) {
        head += " by unit " + words[5];
    }
    head += ": ";
    const std::vector<std::string> described = DescribeModifierChanges(before, after);
    // An applied modifier without a visible effect still yields one line, which sets it apart from
    // a failed action that appends none.
    if (described.empty()) {
        changes.push_back(head + "nothing changed");
    }
    for (const std::string& change : described) {
        changes.push_back(head + change);
    }
    return 1;
}
