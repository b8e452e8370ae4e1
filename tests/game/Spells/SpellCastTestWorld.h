/*
 * Answers the casting code's questions from maps and counters that the test fills in, and keeps
 * what the casting code does so that the test can read it afterwards. The apply and place
 * operations all pass through Record, so m_Applied lists them in the order they came. Instances
 * that go to a tile are also stored under that tile, where HasTileModifierOfSpell looks for them
 * during a later cast. Players and units are plain pointers that must outlive their use here,
 * while instances and enchantments are held by smart pointers.
 */
#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "game/Player/Player.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/ISpellCastWorld.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/Spells/SpellTargetTestWorld.h"

#include <map>
#include <string>
#include <vector>

// The world of the casting tests: the target facts of CSpellTestWorld, the
// players and units set by the test, and the modifier operations written
// down one line each ("Unit 7 Mana", "Tile 3,4 Mana", "Place 3,4 Mana",
// "City 5 Mana", "Player 1 Mana"; the modifier's Attribute last). A unit
// receives its instance as a temporary modifier, as the world gives it.
// Installed as the cast world for the life of the object.
//
// Threads: one test thread.
class CSpellCastTestWorld : public CSpellTestWorldOver<ISpellCastWorld>
{
public:
    // The cast world is a single global pointer, and the destructor sets it to null whichever
    // object is installed, so two of these must not overlap.
    CSpellCastTestWorld() { SetSpellCastWorld(this); }
    ~CSpellCastTestWorld() override { SetSpellCastWorld(nullptr); }
    // A copy would not be installed, yet its destructor would still clear the cast world.
    CSpellCastTestWorld(const CSpellCastTestWorld&) = delete;
    CSpellCastTestWorld& operator=(const CSpellCastTestWorld&) = delete;

    CPlayer* GetPlayer(int32_t index) const override
    {
        auto found = m_Players.find(index);
        return found != m_Players.end() ? found->second : nullptr;
    }
    int32_t GetLocalPlayerIndex() const override { return m_LocalPlayer; }
    CUnit* GetUnitByID(int32_t objectId) const override
    {
        for (CUnit* unit : m_Units) {
            if (unit->GetObjectID() == objectId) {
                // The caller gets a reference of its own and has to release it, for example by
                // attaching it to a SmartPtr. GetPlayer adds none.
                unit->AddRef();
                return unit;
            }
        }
        return nullptr;
    }
    bool IsMultiplayerClient() const override { return m_Client; }
    // Counts up before it answers, so the first cast gets 101 from the starting value of 100.
    int32_t TakeNextCastID() override { return ++m_LastCastID; }
    int32_t GetMapWidth() const override { return m_Width; }
    int32_t GetMapHeight() const override { return m_Height; }
    bool IsTileOnMap(int32_t x, int32_t y) const override { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    int32_t GetCityIDAtTile(int32_t x, int32_t y) const override
    {
        auto found = m_CityIds.find({x, y});
        return found != m_CityIds.end() ? found->second : -1;
    }
    int32_t GetCityOwner(int32_t cityId) const override
    {
        auto found = m_CityOwners.find(cityId);
        return found != m_CityOwners.end() ? found->second : -1;
    }
    // The last argument is ignored. The instance is recorded before the unit takes it.
    int ApplyGameModifierToObject(COrvaneGameModifierInstance& instance, CUnit& target, int32_t) override
    {
        Record("Unit " + std::to_string(target.GetObjectID()), instance);
        target.AddTemporaryModifier(&instance);
        return 1;
    }
    int ApplyGameModifier_Player(COrvaneGameModifierInstance& instance, int32_t player) override
    {
        Record("Player " + std::to_string(player), instance);
        return 1;
    }
    // Shares the object path, so both calls leave the same "Unit" line and cannot be told apart in
    // m_Applied.
    int ApplyGameModifier_Unit(COrvaneGameModifierInstance& instance, CUnit& unit) override
    {
        return ApplyGameModifierToObject(instance, unit, 0);
    }
    int ApplyGameModifier_City(COrvaneGameModifierInstance& instance, int32_t cityId) override
    {
        Record("City " + std::to_string(cityId), instance);
        return 1;
    }
    // Differs from PlaceGameModifierOnTile only in the word recorded; both keep the instance alive
    // under its tile.
    int ApplyGameModifierAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) override
    {
        Record("Tile " + std::to_string(x) + "," + std::to_string(y), instance);
        m_TileInstances[{x, y}].emplace_back(&instance);
        return 1;
    }
    int PlaceGameModifierOnTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) override
    {
        Record("Place " + std::to_string(x) + "," + std::to_string(y), instance);
        m_TileInstances[{x, y}].emplace_back(&instance);
        return 1;
    }
    // Looks for the spell as left by a different cast. If cast 101 put it on the tile, asking with
    // 101 answers false and asking with 102 answers true.
    bool HasTileModifierOfSpell(int32_t x, int32_t y, const char* spellName, int32_t castId) const override
    {
        auto found = m_TileInstances.find({x, y});
        if (found == m_TileInstances.end()) {
            return false;
        }
        for (const SmartPtr<COrvaneGameModifierInstance>& instance : found->second) {
            if (instance->GetSourceName() == spellName && instance->GetCastID() != castId) {
                return true;
            }
        }
        return false;
    }
    // An unknown player or an enchantment without targets is refused with 0 and not kept. Accepted
    // ones share one list, whichever player they belong to.
    int AddActiveEnchantment(int32_t player, CActiveEnchantment& enchantment) override
    {
        if (GetPlayer(player) == nullptr || enchantment.GetTargetCount() == 0) {
            return 0;
        }
        m_Enchantments.emplace_back(&enchantment);
        return 1;
    }
    // Tiles are 100 units wide and map y becomes the third coordinate: tile (3, 4) has its centre
    // at (350, 0, 450). The height is left at 0, as GetTerrainHeight answers it separately.
    void GetTileCentre(int32_t x, int32_t y, float out[3]) const override
    {
        out[0] = float(x) * 100.0f + 50.0f;
        out[1] = 0.0f;
        out[2] = float(y) * 100.0f + 50.0f;
    }
    float GetTerrainHeight(float, float) const override { return m_TerrainHeight; }
    void RefreshSight(CUnit&) override { ++m_SightRefreshes; }
    void OnTutorialPhase(const char* phase, int32_t) override { m_TutorialPhases.emplace_back(phase); }
    int AddProcess(CProcess* process) override
    {
        m_Processes.AddProcess(SmartPtr<CProcess>(process));
        return 1;
    }

    // Without a modifier the line ends in the blank after the place, as in "Unit 7 ".
    void Record(const std::string& where, COrvaneGameModifierInstance& instance)
    {
        const COrvaneGameModifier* modifier = instance.PeekModifier();
        m_Applied.push_back(where + " " + (modifier != nullptr ? modifier->Attribute : std::string()));
    }

    std::map<int32_t, CPlayer*> m_Players;   // borrowed
    int32_t m_LocalPlayer = 0;
    bool m_Client = false;
    int32_t m_LastCastID = 100;
    int32_t m_Width = 16;
    int32_t m_Height = 16;
    std::map<Tile, int32_t> m_CityIds;
    std::map<int32_t, int32_t> m_CityOwners;
    std::map<Tile, std::vector<SmartPtr<COrvaneGameModifierInstance>>> m_TileInstances;
    std::vector<SmartPtr<CActiveEnchantment>> m_Enchantments;
    std::vector<std::string> m_Applied;
    float m_TerrainHeight = 0.0f;
    int m_SightRefreshes = 0;
    std::vector<std::string> m_TutorialPhases;
    CProcessManager m_Processes;
};
