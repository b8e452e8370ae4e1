/*
 * Answers the spell target checks from sets and maps that a test fills by hand. The test puts its
 * units into m_Units and records owners, wars, cooldowns and the like under a player, a tile or a
 * unit's address; the const queries look these up and change nothing. Unit queries by tile compare
 * the current position of each unit, so a moved unit is found on its new tile at once. The world
 * holds bare pointers and takes no reference of its own, so the units must outlive their use here.
 */
#pragma once

#include "game/Objects/Unit.h"
#include "game/Spells/ISpellTargetWorld.h"
#include "tests/game/Objects/UnitPtr.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A unit whose champion and sovereign answers the test sets.
class CSpellTestUnit : public CUnit
{
public:
    CSpellTestUnit(int32_t owner, int32_t x, int32_t y, bool champion = false, bool sovereign = false)
        : CUnit(nullptr, nullptr, nullptr), m_Champion(champion), m_Sovereign(sovereign)
    {
        SetOwner(owner);
        SetTilePosition(x, y, 0.0f, 0.0f, false);
    }
    // A sovereign also answers as a champion: a unit made with champion false and sovereign true
    // passes both questions.
    bool IsChampion() const override { return m_Champion || m_Sovereign; }
    bool IsSovereign() const override { return m_Sovereign; }

private:
    bool m_Champion;
    bool m_Sovereign;
};

// A world map of facts set by hand for the target checks; units are
// borrowed from the test. Base is the interface it answers (the casting
// test world extends it).
template <class Base = ISpellTargetWorld>
class CSpellTestWorldOver : public Base
{
public:
    using Tile = std::pair<int32_t, int32_t>;

    void CollectUnitsAtTile(int32_t x, int32_t y, std::vector<CUnit*>& out) const override
    {
        for (CUnit* unit : m_Units) {
            if (unit->GetTileX() == x && unit->GetTileY() == y) {
                // Each unit handed out carries a reference of its own, which the caller has to
                // release. The vector is appended to and not cleared first.
                unit->AddRef();
                out.push_back(unit);
            }
        }
    }
    bool HasTerritory() const override { return m_HasTerritory; }
    int32_t GetTileOwner(int32_t x, int32_t y) const override
    {
        auto found = m_TileOwners.find({x, y});
        // A tile without an entry has the owner -1, which keeps it apart from player 0.
        return found != m_TileOwners.end() ? found->second : -1;
    }
    bool IsFairTarget(int32_t player, int32_t other) const override
    {
        // War pairs have a direction: {0, 1} makes player 1 fair game for player 0, but not the
        // reverse, unless {1, 0} is entered too. A creature faction is fair game for whoever asks.
        return m_Wars.count({player, other}) != 0 || m_Creatures.count(other) != 0;
    }
    bool HasCreatureFaction(int32_t player) const override { return m_Creatures.count(player) != 0; }
    int32_t GetCreatureType(const CUnit& unit) const override
    {
        auto found = m_CreatureTypes.find(&unit);
        return found != m_CreatureTypes.end() ? found->second : -1;
    }
    bool IsChannelling(const CUnit& unit) const override { return m_Channelling.count(&unit) != 0; }
    bool CarriesSpell(const CUnit& unit, const std::string& spell) const override
    {
        return m_Carried.count({&unit, spell}) != 0;
    }
    int32_t GetSpellCooldown(const CUnit& unit, const std::string& spell) const override
    {
        // The set holds no turn counts, so a listed spell reports 2 and an unlisted one 0.
        return m_Cooldowns.count({&unit, spell}) != 0 ? 2 : 0;
    }
    // The set holds the exceptions: a tile counts as explored until the test lists it. Visibility
    // gives the same answer, so explored but unseen ground can't be set up here.
    bool IsExploredByLocalPlayer(int32_t x, int32_t y) const override { return m_Unexplored.count({x, y}) == 0; }
    bool IsVisibleToLocalPlayer(int32_t x, int32_t y) const override { return IsExploredByLocalPlayer(x, y); }
    // Player and ability name are ignored, so one value serves whichever ability the rules ask
    // for.
    float GetPlayerAbility(int32_t, const char*) const override { return m_SpellRangeAbility; }
    void CollectTileOccupants(int32_t x, int32_t y, std::vector<SSpellTileOccupant>& out) const override
    {
        for (CUnit* unit : m_Units) {
            if (unit->GetTileX() == x && unit->GetTileY() == y) {
                out.push_back({unit->GetOwner(), true, false, false});
            }
        }
    }
    bool IsTileEmpty(int32_t x, int32_t y) const override
    {
        // Emptiness is derived from the occupant list, so the two answers can't disagree. A city
        // entered in m_Cities is no occupant and leaves its tile empty.
        std::vector<SSpellTileOccupant> occupants;
        CollectTileOccupants(x, y, occupants);
        return occupants.empty();
    }
    bool TileCarriesSpell(int32_t x, int32_t y, const std::string& spell) const override
    {
        return m_TileSpells.count({{x, y}, spell}) != 0;
    }
    bool GetCityAtTile(int32_t x, int32_t y, const CSpellDef&, SSpellTargetCity& out) const override
    {
        auto found = m_Cities.find({x, y});
        // Without a city the out parameter stays as the caller passed it.
        if (found == m_Cities.end()) {
            return false;
        }
        out = found->second;
        return true;
    }
    bool HasRegularShardAt(int32_t, int32_t) const override { return false; }
    int32_t GetTerrainCategory(int32_t, int32_t) const override { return 0; }
    bool GetTerrainType(int32_t, int32_t, std::string& name, std::string& display) const override
    {
        name = "Land";
        display = "Grassland";
        return true;
    }
    std::string GetTerrainCategoryName(int32_t) const override { return "Land"; }
    int32_t GetDistanceToTerrain(int32_t, int32_t, const std::string& type, std::string& display) const override
    {
        display = type;
        // Forest is two tiles away from everywhere and other terrain gives -1, so a test picks the
        // outcome by the spell's required terrain and not by the map.
        return type == "Forest" ? 2 : -1;
    }
    bool IsProtectedFromSpells(int32_t x, int32_t y, bool, bool) const override
    {
        return m_Protected.count({x, y}) != 0;
    }

    std::vector<CUnit*> m_Units;   // borrowed
    bool m_HasTerritory = true;
    std::map<Tile, int32_t> m_TileOwners;
    std::set<std::pair<int32_t, int32_t>> m_Wars;
    std::set<int32_t> m_Creatures;
    std::map<const CUnit*, int32_t> m_CreatureTypes;
    std::set<const CUnit*> m_Channelling;
    std::set<std::pair<const CUnit*, std::string>> m_Carried;
    std::set<std::pair<const CUnit*, std::string>> m_Cooldowns;
    std::set<Tile> m_Unexplored;
    float m_SpellRangeAbility = 0.0f;
    std::set<std::pair<Tile, std::string>> m_TileSpells;
    std::map<Tile, SSpellTargetCity> m_Cities;
    std::set<Tile> m_Protected;
};

using CSpellTestWorld = CSpellTestWorldOver<>;
