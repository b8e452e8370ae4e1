/*
 * A battle and its units without a game world behind them, for testing code that casts tactical
 * spells. A test fills in the public fields, the code under test reads them through the virtual
 * methods, and what it asks for lands in lists and counters the test inspects afterwards.
 * Modifiers are recorded, not carried out, so a target's fields do not change when one reaches it.
 * AddUnit ties a unit to its battle, and the tile queries walk the unit list on each call, so
 * moving or destroying a unit takes effect at once. The text tables at the end register themselves
 * for as long as they live.
 */
#pragma once

#include "engine/Core/Process.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/World/IGameTextTables.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A tactical unit of the fake battle: plain fields for every fact, and a
// record of what a cast asked of it.
class CFakeTacticalUnit : public CTacticalUnit
{
public:
    int32_t id = 0;
    std::string name = "unit";
    int32_t owner = 0;
    int32_t destroyed = 0;
    int32_t x = 0;
    int32_t y = 0;
    // Not owned; AddUnit points it at the battle that holds the unit.
    CTacticalBattle* battle = nullptr;
    int32_t monsterClass = 4;
    int32_t champion = 0;
    int32_t sovereign = 0;
    int32_t freeChampion = 0;
    int32_t summoned = 0;
    int32_t channeling = 0;
    int32_t rangedWeapon = 0;
    float weaponRange = 1.0f;
    float manaCost = 0.0f;
    std::vector<int32_t> spellHashes;             // spells whose modifiers it carries
    std::map<std::string, int32_t> cooldowns;     // internal names as written
    float movesSpent = 0.0f;
    std::vector<int32_t> outcomesShown;
    std::vector<int32_t> animations;
    std::vector<STacticalCastPlay> plays;
    int32_t casting = 0;
    // The tile last faced; -1 until FaceTile is called.
    int32_t faceX = -1;
    int32_t faceY = -1;
    // Goes up on apply and down on removal, so 0 after a cast means the calls were paired and a
    // negative value means one removal too many.
    int32_t versusApplied = 0;
    int32_t personalItemsUsed = 0;
    int32_t targetingCleared = 0;
    int32_t animationTimeout = 0;
    struct SRequest
    {
        std::string spell;
        int32_t x;
        int32_t y;
        float mana;
    };
    std::vector<SRequest> requests;

    int32_t GetObjectID() const override { return id; }
    const char* GetName() const override { return name.c_str(); }
    int32_t GetOwner() const override { return owner; }
    int32_t IsDestroyed() const override { return destroyed; }
    int32_t GetTileX() const override { return x; }
    int32_t GetTileY() const override { return y; }
    CTacticalBattle* GetBattle() const override { return battle; }
    // There is no world unit behind the fake, so code run against it has to manage with the facts
    // above.
    CUnit* GetUnit() const override { return nullptr; }
    CMobileGameObject* GetMobileObject() const override { return nullptr; }
    int32_t GetMonsterClass() const override { return monsterClass; }
    int32_t IsChampion() const override { return champion; }
    int32_t IsSovereign() const override { return sovereign; }
    int32_t IsFreeChampion() const override { return freeChampion; }
    int32_t IsSummoned() const override { return summoned; }
    int32_t IsChanneling() const override { return channeling; }
    int32_t HasRangedWeapon() const override { return rangedWeapon; }
    float GetWeaponRange() const override { return weaponRange; }
    // One price for every spell, set by the test.
    float GetTacticalSpellManaCost(const CSpellDef& spell) const override
    {
        (void)spell;
        return manaCost;
    }
    // Also true for a carried spell that the asked one does not stack with. If the unit carries
    // the hash of A and B names A as its stacking partner, asking for B gives 1; asking for A
    // while carrying B depends on what A names.
    int32_t HasSpell(const CSpellDef& spell) const override
    {
        for (int32_t hash : spellHashes) {
            if (hash == spell.GetNameHash() || hash == spell.GetPreventStackingWith()) {
                return 1;
            }
        }
        return 0;
    }
    int32_t GetSpellCooldown(const char* spellName) const override
    {
        // Names match without regard to case, but the map orders its keys by case, so it is walked
        // instead of searched with find.
        for (const auto& [key, turns] : cooldowns) {
            if (strcasecmp(key.c_str(), spellName) == 0) {
                return turns;
            }
        }
        return 0;
    }
    void SetSpellCooldown(const char* spellName, int32_t turns) override
    {
        // Zero turns store nothing, so the map lists just the spells that were given a cooldown.
        // An entry already there keeps its turns.
        if (turns != 0) {
            cooldowns[spellName] = turns;
        }
    }
    void ApplyVersusModifiers(CTacticalUnit& opponent) override
    {
        (void)opponent;
        ++versusApplied;
    }
    void RemoveVersusModifiers() override { --versusApplied; }
    // Each kind has its own price, kind 2 costing 20 for example, so movesSpent tells which kind
    // was charged.
    float GetActionCost(int32_t kind) const override { return float(kind) * 10.0f; }
    void SpendMoves(float moves) override { movesSpent += moves; }
    int32_t RequestCastTacticalSpell(const char* spellName, int32_t tx, int32_t ty, float mana) override
    {
        // The request is noted and reported as accepted; no cast follows from it. The name is
        // copied, so the caller's string may go away.
        requests.push_back({spellName, tx, ty, mana});
        return 1;
    }
    void UsePendingPersonalItem() override { ++personalItemsUsed; }
    void ClearTargeting() override { ++targetingCleared; }
    void FaceTile(int32_t tx, int32_t ty) override
    {
        faceX = tx;
        faceY = ty;
    }
    void SetAnimation(int32_t animationType) override { animations.push_back(animationType); }
    int32_t AnimationGivesTimeout() const override { return animationTimeout; }
    void PlayCast(const STacticalCastPlay& play) override { plays.push_back(play); }
    void SetCasting(int32_t value) override { casting = value; }
};

// A 32 x 32 battle map of plain tiles, holding its units by value, with a
// record of every modifier that reached a unit, a tile or a city.
class CFakeTacticalBattle : public CTacticalBattle
{
public:
    // Valid tiles run from 0 to 31 in both directions.
    static constexpr int32_t SIZE = 32;

    // One modifier that arrived somewhere, in order of arrival. Tile and city entries carry
    // outcome 0.
    struct SApplied
    {
        std::string modifier;     // the instance's source name: the spell
        std::string attribute;
        int32_t targetID;         // -1 for a tile or a city
        int32_t x;
        int32_t y;
        int32_t outcome;
        int32_t castID;
        // 1 when the modifier was left lying on the tile, 0 when it was applied once.
        int32_t placedOnTile;
    };
    // A modifier that stays on its tile, kept for HasTileModifierOfSpell to find.
    struct STileModifier
    {
        int32_t x;
        int32_t y;
        std::string spell;
        int32_t castID;
    };

    // Each unit has its own allocation, so a reference from AddUnit stays valid when the list
    // grows.
    std::vector<std::unique_ptr<CFakeTacticalUnit>> units;
    std::vector<SApplied> applied;
    std::vector<STileModifier> tileModifiers;
    std::vector<std::pair<int32_t, int32_t>> cityTiles;
    std::vector<std::pair<int32_t, int32_t>> reservedTiles;
    std::vector<std::pair<int32_t, int32_t>> blockedTiles;
    std::map<std::pair<int32_t, int32_t>, int32_t> categories;   // others: 0 "Land"
    std::map<std::string, float> resources;                       // "player:resource"
    std::vector<std::string> castsHeard;
    int32_t nextCastID = 100;
    int32_t multiplayerClient = 0;
    int32_t shownPlayer = 0;

    // Ids count from 1 in order of adding, so the first unit is 1 and is called "unit1". They stay
    // unique as long as no unit is taken out of the list; mark it destroyed instead. The position
    // is taken as given, even if occupied or off the map.
    CFakeTacticalUnit& AddUnit(int32_t owner, int32_t x, int32_t y)
    {
        units.push_back(std::make_unique<CFakeTacticalUnit>());
        CFakeTacticalUnit& unit = *units.back();
        unit.id = int32_t(units.size());
        unit.name = "unit" + std::to_string(unit.id);
        unit.owner = owner;
        unit.x = x;
        unit.y = y;
        unit.battle = this;
        return unit;
    }

    static bool Holds(const std::vector<std::pair<int32_t, int32_t>>& tiles, int32_t x, int32_t y)
    {
        return std::find(tiles.begin(), tiles.end(), std::make_pair(x, y)) != tiles.end();
    }

    int32_t GetWidth() const override { return SIZE; }
    int32_t GetHeight() const override { return SIZE; }
    int32_t IsTileReserved(int32_t x, int32_t y) const override { return Holds(reservedTiles, x, y); }
    int32_t GetTerrainCategory(int32_t x, int32_t y) const override
    {
        // Off the map gives -1, as (32, 0) does, which keeps it apart from land at 0.
        if (x < 0 || y < 0 || x >= SIZE || y >= SIZE) {
            return -1;
        }
        auto it = categories.find({x, y});
        return it == categories.end() ? 0 : it->second;
    }
    const char* GetTerrainTypeName(int32_t x, int32_t y) const override
    {
        // Category 1 is ocean; every other category, -1 included, counts as grass. The display
        // names below differ from these, so a test can see which of the two was used.
        return GetTerrainCategory(x, y) == 1 ? "Ocean" : "Grass";
    }
    const char* GetTerrainTypeDisplayName(int32_t x, int32_t y) const override
    {
        return GetTerrainCategory(x, y) == 1 ? "Deep Ocean" : "Green Grass";
    }
    int32_t IsTileBlocked(int32_t x, int32_t y) const override
    {
        // A tile is blocked by the list or by a unit that is not destroyed. Reserved tiles are a
        // separate question and do not block here.
        return Holds(blockedTiles, x, y) || FindTacticalUnitAt(x, y) != nullptr;
    }
    int32_t HasActiveObjectNear(int32_t x, int32_t y, int32_t distance) const override
    {
        for (const auto& unit : units) {
            // The distance is taken per axis, so it spans a square that includes diagonals and the
            // tile itself. From (6, 6) with distance 1 a unit at (5, 5) is near, one at (6, 8) is
            // not.
            if (!unit->destroyed && std::abs(unit->x - x) <= distance && std::abs(unit->y - y) <= distance) {
                return 1;
            }
        }
        return 0;
    }
    CTacticalUnit* GetTacticalUnitByID(int32_t id) const override
    {
        // Destroyed units are found too, unlike in the tile searches below.
        for (const auto& unit : units) {
            if (unit->id == id) {
                return unit.get();
            }
        }
        return nullptr;
    }
    CTacticalUnit* FindTacticalUnitAt(int32_t x, int32_t y) const override
    {
        // With several units on the tile the one added first wins.
        for (const auto& unit : units) {
            if (!unit->destroyed && unit->x == x && unit->y == y) {
                return unit.get();
            }
        }
        return nullptr;
    }
    void CollectTacticalUnitsAtTile(int32_t x, int32_t y, std::vector<CTacticalUnit*>& out) const override
    {
        // Appends to the list without clearing it, so a caller can gather several tiles into one.
        for (const auto& unit : units) {
            if (!unit->destroyed && unit->x == x && unit->y == y) {
                out.push_back(unit.get());
            }
        }
    }
    int32_t HasCityAtTile(int32_t x, int32_t y) const override { return Holds(cityTiles, x, y); }
    int32_t ApplyGameModifierToCityAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) override
    {
        // Without a city nothing is recorded, and the 0 tells the caller so.
        if (!HasCityAtTile(x, y)) {
            return 0;
        }
        Record(instance, -1, x, y, 0, 0);
        return 1;
    }
    void ApplyGameModifierToTacticalUnit(COrvaneGameModifierInstance& instance, CTacticalUnit& target,
                                         int32_t outcome) override
    {
        // Stores the tile the target stands on now; a later move does not change the entry.
        Record(instance, target.GetObjectID(), target.GetTileX(), target.GetTileY(), outcome, 0);
    }
    void PlaceGameModifierOnTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) override
    {
        // Goes into both lists: the record of arrivals, and the modifiers that lie on tiles.
        Record(instance, -1, x, y, 0, 1);
        tileModifiers.push_back({x, y, instance.GetSourceName(), instance.GetCastID()});
    }
    void ApplyGameModifierAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y) override
    {
        // Applied but not left behind, so HasTileModifierOfSpell will not report it.
        Record(instance, -1, x, y, 0, 0);
    }
    int32_t HasTileModifierOfSpell(int32_t x, int32_t y, const char* spellName, int32_t exceptCastID) const override
    {
        for (const STileModifier& held : tileModifiers) {
            // An exceptCastID of -1 excludes nothing. If cast 100 left the spell here, asking with
            // -1 gives 1, and asking with 100 gives 0 unless another cast left it too. The name
            // must match in case, unlike a unit's cooldowns.
            if (held.x == x && held.y == y && held.spell == spellName &&
                (exceptCastID == -1 || held.castID != exceptCastID)) {
                return 1;
            }
        }
        return 0;
    }
    int32_t IsMultiplayerClient() const override { return multiplayerClient; }
    // Hands out the current number and then moves on: 100 first, 101 next.
    int32_t TakeNewCastID() override { return nextCastID++; }
    void AdjustPlayerResource(int32_t player, const char* resource, float amount) override
    {
        // A resource not seen before starts at 0, so the map holds the net change: -5 and then +3
        // leave -2.
        resources[std::to_string(player) + ":" + resource] += amount;
    }
    int32_t IsPlayerShownHere(int32_t player) const override { return player == shownPlayer; }
    void OnSpellCast(CTacticalUnit& caster, const CSpellDef& spell) override
    {
        // Entries read like "unit1:Bolt", with the caster's name first.
        castsHeard.push_back(std::string(caster.GetName()) + ":" + spell.GetInternalName());
    }

    // The units the modifiers of the named attribute reached, in order.
    std::vector<int32_t> TargetsOf(const char* attribute) const
    {
        std::vector<int32_t> ids;
        // Tile and city entries appear as -1, and a unit reached twice is listed twice.
        for (const SApplied& entry : applied) {
            if (entry.attribute == attribute) {
                ids.push_back(entry.targetID);
            }
        }
        return ids;
    }

private:
    void Record(COrvaneGameModifierInstance& instance, int32_t targetID, int32_t x, int32_t y, int32_t outcome,
                int32_t onTile)
    {
        // An instance without a modifier is still recorded, with an empty attribute. The texts are
        // copied into the entry, so it does not depend on the instance living on.
        const COrvaneGameModifier* modifier = instance.PeekModifier();
        applied.push_back({instance.GetSourceName(), modifier != nullptr ? modifier->Attribute : std::string(),
                           targetID, x, y, outcome, instance.GetCastID(), onTile});
    }
};

// String tables that answer every entry with its key ("Spellcasting/CantStack"
// gives "CantStack"), so that tests see which reason was given. The texts
// taking a value keep a "%s" after the key.
class CKeyTextTables : public IGameTextTables
{
public:
    CKeyTextTables() { SetGameTextTables(this); }
    // Unregisters by setting null, not by bringing back earlier tables, so two of these must not
    // overlap in time.
    ~CKeyTextTables() override { SetGameTextTables(nullptr); }
    // A copy's destructor would unregister the tables while the original is still in use.
    CKeyTextTables(const CKeyTextTables&) = delete;
    CKeyTextTables& operator=(const CKeyTextTables&) = delete;

    const char* GetString(const char* table, const char* key) const override
    {
        std::string text = key;
        if (text == "InvalidTerrainType" || text == "InvalidCityMustProduceResource") {
            text += " %s";
        }
        (void)table;
        // The returned pointer must outlive the call. The map keeps the string, its entries do not
        // move when others are added, and asking for the same key again finds the stored text, so
        // the pointer holds until this object is destroyed.
        return m_Texts.emplace(key, text).first->second.c_str();
    }

private:
    // Mutable because GetString is const but has to store the texts it hands out.
    mutable std::map<std::string, std::string> m_Texts;
};
