#pragma once

#include "game/Spells/ISpellCastWorld.h"

class CWorld;

// The live world as the spell casting sees it: the target facts are the
// world's own answers (CWorld is the target world), the modifier operations
// the world's dispatch, the enchantments the players' lists and the
// processes the shell's. Installed with the world's other seams
// (WorldSeams.h) while a world exists.
//
// Threads: game thread only.
class CWorldSpellCastWorld final : public ISpellCastWorld
{
public:
    explicit CWorldSpellCastWorld(CWorld& world);

    // ---- ISpellTargetWorld: the world's answers ----
    void CollectUnitsAtTile(int32_t x, int32_t y, std::vector<CUnit*>& out) const override;
    bool HasTerritory() const override;
    int32_t GetTileOwner(int32_t x, int32_t y) const override;
    bool IsFairTarget(int32_t player, int32_t targetOwner) const override;
    bool HasCreatureFaction(int32_t player) const override;
    int32_t GetCreatureType(const CUnit& unit) const override;
    bool IsChannelling(const CUnit& unit) const override;
    bool CarriesSpell(const CUnit& unit, const std::string& spellName) const override;
    int32_t GetSpellCooldown(const CUnit& unit, const std::string& spellName) const override;
    bool IsExploredByLocalPlayer(int32_t x, int32_t y) const override;
    bool IsVisibleToLocalPlayer(int32_t x, int32_t y) const override;
    float GetPlayerAbility(int32_t player, const char* ability) const override;
    void CollectTileOccupants(int32_t x, int32_t y, std::vector<SSpellTileOccupant>& out) const override;
    bool IsTileEmpty(int32_t x, int32_t y) const override;
    bool TileCarriesSpell(int32_t x, int32_t y, const std::string& spellName) const override;
    bool GetCityAtTile(int32_t x, int32_t y, const CSpellDef& spell, SSpellTargetCity& out) const override;
    bool HasRegularShardAt(int32_t x, int32_t y) const override;
    int32_t GetTerrainCategory(int32_t x, int32_t y) const override;
    bool GetTerrainType(int32_t x, int32_t y, std::string& internalName, std::string& displayName) const override;
    std::string GetTerrainCategoryName(int32_t category) const override;
    int32_t GetDistanceToTerrain(int32_t x, int32_t y, const std::string& terrainType,
                                 std::string& displayName) const override;
    bool IsProtectedFromSpells(int32_t x, int32_t y, bool units, bool cities) const override;

    // ---- ISpellCastWorld ----
    CPlayer* GetPlayer(int32_t index) const override;
    int32_t GetLocalPlayerIndex() const override;
    CUnit* GetUnitByID(int32_t objectId) const override;
    bool IsMultiplayerClient() const override;
    // Counted from 1 for the life of the world.
    int32_t TakeNextCastID() override;
    int32_t GetMapWidth() const override;
    int32_t GetMapHeight() const override;
    bool IsTileOnMap(int32_t x, int32_t y) const override;
    int32_t GetCityIDAtTile(int32_t x, int32_t y) const override;
    int32_t GetCityOwner(int32_t cityId) const override;
    int ApplyGameModifierToObject(COrvaneGameModifierInstance& instance, CUnit& target, int32_t outcome) override;
    int ApplyGameModifier_Player(COrvaneGameModifierInstance& instance, int32_t player) override;
    int ApplyGameModifier_Unit(COrvaneGameModifierInstance& instance, CUnit& unit) override;
    int ApplyGameModifier_City(COrvaneGameModifierInstance& instance, int32_t cityId) override;
    int ApplyGameModifierAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) override;
    int PlaceGameModifierOnTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) override;
    bool HasTileModifierOfSpell(int32_t x, int32_t y, const char* spellName, int32_t castId) const override;
    int AddActiveEnchantment(int32_t player, CActiveEnchantment& enchantment) override;
    void GetTileCentre(int32_t x, int32_t y, float out[3]) const override;
    // The map keeps no heights for the model yet: 0.
    float GetTerrainHeight(float worldX, float worldZ) const override;
    void RefreshSight(CUnit& caster) override;
    // The tutorial is not built yet: nothing.
    void OnTutorialPhase(const char* phase, int32_t value) override;
    int AddProcess(CProcess* process) override;

private:
    CWorld& m_World;
    int32_t m_LastCastID = 0;
};
