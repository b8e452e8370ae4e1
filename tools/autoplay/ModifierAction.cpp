#include "ModifierAction.h"
#include "MapObjectCounts.h"

#include "tools/common/ToolArguments.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/ModifierResult.h"
#include "game/World/World.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace
{
constexpr int64_t MAX_MODIFIER_TILE = 100000;

struct SModifierUnitState
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t owner = -1;
    int32_t hitPoints = 0;
    int32_t level = 0;
    int32_t experience = 0;
    bool destroyed = false;

    bool operator==(const SModifierUnitState&) const = default;
};

// What the report compares before and after the modifier.
struct SModifierSnapshot
{
    std::map<std::pair<int32_t, int32_t>, std::string> terrain;
    std::map<int32_t, SModifierUnitState> units;
    int32_t objects[SMapObjectCounts::COUNT] = {};
};

bool IsInModifierSquare(int32_t x, int32_t y, int32_t centreX, int32_t centreY)
{
    return std::abs(x - centreX) <= REPORT_MODIFIER_RADIUS && std::abs(y - centreY) <= REPORT_MODIFIER_RADIUS;
}

// The terrain and the units of the square, the named unit, the counts.
SModifierSnapshot TakeModifierSnapshot(const CWorld& world, int32_t x, int32_t y, int32_t unitId)
{
    SModifierSnapshot snapshot;
    for (int32_t ty = y - REPORT_MODIFIER_RADIUS; ty <= y + REPORT_MODIFIER_RADIUS; ++ty) {
        for (int32_t tx = x - REPORT_MODIFIER_RADIUS; tx <= x + REPORT_MODIFIER_RADIUS; ++tx) {
            std::string internalName;
            std::string displayName;
            if (world.GetTerrainType(tx, ty, internalName, displayName)) {
                snapshot.terrain[{tx, ty}] = internalName;
            }
        }
    }
    {
        CRecursiveLockGuard hold(world.UnitLock);
        for (const CWorldUnit* object : world.Units) {
            const auto* unit = dynamic_cast<const CUnit*>(object);
            if (unit == nullptr ||
                (unit->GetObjectID() != unitId && !IsInModifierSquare(unit->GetTileX(), unit->GetTileY(), x, y))) {
                continue;
            }
            snapshot.units[unit->GetObjectID()] =
                SModifierUnitState{unit->GetTileX(),  unit->GetTileY(),      unit->GetOwner(),
                                   unit->GetHitPoints(), unit->GetLevel(), unit->GetExperience(),
                                   unit->IsDestroyed()};
        }
    }
    CountMapObjects(world).GetValues(snapshot.objects);
    return snapshot;
}

void AddUnitChange(std::string& text, const char* what, int32_t before, int32_t after)
{
    if (before != after) {
        text += ", " + std::string(what) + " " + std::to_string(before) + " -> " + std::to_string(after);
    }
}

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
    std::map<int32_t, SModifierUnitState> units = before.units;
    units.insert(after.units.begin(), after.units.end());
    for (const auto& [id, any] : units) {
        const auto was = before.units.find(id);
        const auto now = after.units.find(id);
        std::string text;
        if (was == before.units.end()) {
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
    return changes;
}

// The modifiers NAME stands for, each with its spell, with a reference
// each on the spell.
std::vector<std::pair<CSpellDef*, const COrvaneGameModifier*>> FindNamedModifiers(const std::string& name)
{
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
                spell->AddRef();
                found.emplace_back(spell, modifier);
            }
        }
        spell->Release();
    }
    return found;
}
} // namespace

bool IsModifierActionValid(const std::vector<std::string>& words)
{
    int64_t number = 0;
    if (words.size() != 4) {
        return false;
    }
    if (words[2] == "unit") {
        return ParseToolNumber(words[3].c_str(), 0, INT32_MAX, number);
    }
    return ParseToolNumber(words[2].c_str(), 0, MAX_MODIFIER_TILE, number) &&
           ParseToolNumber(words[3].c_str(), 0, MAX_MODIFIER_TILE, number);
}

int ApplyModifierAction(CWorld& world, int32_t turn, const std::vector<std::string>& words,
                        std::vector<std::string>& changes)
{
    const std::string& name = words[1];
    SmartPtr<CUnit> unit;
    int32_t x = 0;
    int32_t y = 0;
    if (words[2] == "unit") {
        unit.Attach(world.GetUnitByID(std::stoi(words[3])));
        if (!unit || unit->IsDestroyed()) {
            EchoDebugMessage("ERROR: autoplay script: no unit %s for the modifier %s", words[3].c_str(), name.c_str());
            return 0;
        }
        x = unit->GetTileX();
        y = unit->GetTileY();
    } else {
        x = std::stoi(words[2]);
        y = std::stoi(words[3]);
        if (x >= world.GetMapWidth() || y >= world.GetMapHeight()) {
            EchoDebugMessage("ERROR: autoplay script: the tile (%d, %d) of the modifier %s is off the map", int(x),
                             int(y), name.c_str());
            return 0;
        }
    }
    std::vector<std::pair<CSpellDef*, const COrvaneGameModifier*>> modifiers = FindNamedModifiers(name);
    if (modifiers.empty()) {
        EchoDebugMessage("ERROR: autoplay script: no game modifier or spell %s", name.c_str());
        return 0;
    }
    const SModifierSnapshot before = TakeModifierSnapshot(world, x, y, unit ? unit->GetObjectID() : -1);
    for (auto& [spell, modifier] : modifiers) {
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(GetSpellRepository()->CreateSpellModifierInstance(modifier, *spell, nullptr, unit.Get()));
        if (instance) {
            instance->SetTargetTile(x, y);
            if (unit) {
                SModifierResult result;
                world.ApplyGameModifierToObject(instance.Get(), unit.Get(), &result);
            } else {
                world.ApplyGameModifierAtTile(instance.Get(), x, y, 0);
            }
        }
        spell->Release();
    }
    // Units the land pushed off their tiles move by the events the effect
    // posted; they are delivered now rather than at the turn's first frame,
    // so the lines say where the units went.
    world.ProcessGameEvents();
    const SModifierSnapshot after = TakeModifierSnapshot(world, x, y, unit ? unit->GetObjectID() : -1);
    char head[160];
    std::snprintf(head, sizeof(head), "modifier: turn %d: %s at (%d, %d)%s: ", int(turn), name.c_str(), int(x),
                  int(y), unit ? (" on unit " + words[3]).c_str() : "");
    const std::vector<std::string> described = DescribeModifierChanges(before, after);
    if (described.empty()) {
        changes.push_back(std::string(head) + "nothing changed");
    }
    for (const std::string& change : described) {
        changes.push_back(head + change);
    }
    return 1;
}
