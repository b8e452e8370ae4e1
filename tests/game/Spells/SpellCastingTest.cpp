/*
 * Casts spells in a small real world and checks whom they reach, what they cost and what they
 * leave behind. The fixture builds its spells from CASTING_SPELLS and its units with fixed ids; a
 * test makes a cast record with CastEvent and hands it to PerformCast or BeginChannelling. The
 * cast writes its targets into that record, where AppliedWhere reads them, while Carrying asks the
 * units themselves and the recording presentation tells what was shown. The presentation, effect
 * manager, event center and listener maker are global, so what a test or fixture installs it must
 * also take away. Cases in one table run on the same world, so earlier casts can affect later
 * ones.
 */
#include "game/Spells/SpellRepository.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitListener.h"
#include "game/Map/MapStampList.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Player/Player.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/EnchantmentTarget.h"
#include "platform/os/CrtRandom.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/Shell/EffectDebugText.h"
#include "game/Shell/HeadlessGame.h"
#include "engine/EffectManager.h"
#include "engine/IEffectRenderer.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullEffectRendering.h"
#include "tests/game/World/TestTextTables.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int32_t CASTING_CASTER_PLAYER = 0;

// The generic orders that reached a unit's listener: "<command> <value>".
std::vector<std::string>& SeenCastOrders()
{
    // Static because the listener comes from a plain function that cannot reach the fixture. It
    // outlives a test, so it has to be cleared before use.
    static std::vector<std::string> seen;
    return seen;
}

class CCastOrdersListener : public CEventListener
{
public:
    using CEventListener::CEventListener;
    void OnEvent(CEvent& event) override
    {
        // The cast gives null for another type of payload and for no payload at all, so such
        // events pass without a note.
        if (const auto* order = dynamic_cast<const CEventData_GenericUnitMsg*>(event.GetPayload())) {
            SeenCastOrders().push_back(order->GetCommand() + " " + std::to_string(order->GetValue()));
        }
    }
};

// Has the signature SetUnitListenerMaker expects; the unit is not needed, since the orders go to
// the static list.
CEventListener* MakeCastOrdersListener(const char* name, CUnit*)
{
    return new CCastOrdersListener(name);
}
constexpr int32_t CASTING_ENEMY_PLAYER = 1;

const std::string CAST_UNIT_MODIFIER = ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                                                   "<StrVal>UnitStat_Attack</StrVal><Value>2</Value>"
                                                   "<Duration>3</Duration>");
const std::string CAST_TILE_MODIFIER =
    ModifierXml("<ModType>Map</ModType><Attribute>Blight</Attribute><Value>1</Value><Duration>2</Duration>");

// Laid on the world's tile records, where a later cast finds it.
const std::string CAST_PLACED_MODIFIER = ModifierXml("<ModType>Map</ModType><Attribute>Mire</Attribute>"
                                                     "<ApplyToTile>1</ApplyToTile><Value>1</Value>"
                                                     "<Duration>2</Duration>");

// Each entry is a name and its own fields, split at the first bar by SetUp, which adds costs, a
// modifier and an effect. Several entries stand on either side of a limit: Quick and Slow for the
// modifier delay, Prompt and Ritual for the cast time, Narrow and Wide for the radius. Those
// without CanStack are refused on a unit that already carries them, so a test that casts twice has
// to choose its spell or target with care.
const char* const CASTING_SPELLS[] = {
    "Bless|<SpellTargetType>FriendlyUnit</SpellTargetType>",
    "BlessAll|<SpellTargetType>FriendlyUnit</SpellTargetType><UnitAppSpecifier>ApplyToAll</UnitAppSpecifier>",
    "Wide|<Radius>1.0</Radius><CanStack>1</CanStack>",
    "Narrow|<Radius>0.4</Radius><CanStack>1</CanStack>",
    "Slow|<SpellTargetType>FriendlyUnit</SpellTargetType><ModifierDelay>0.5</ModifierDelay>",
    "Quick|<SpellTargetType>FriendlyUnit</SpellTargetType><ModifierDelay>0.0001</ModifierDelay>",
    "Ritual|<SpellTargetType>FriendlyUnit</SpellTargetType><CastTime>2</CastTime>",
    "Ascend|<SpellTargetType>FriendlyUnit</SpellTargetType><CastTime>2</CastTime>"
    "<GameModifier><ModType>Player</ModType><Attribute>SpellVictory</Attribute><Value>10</Value></GameModifier>",
    "Prompt|<SpellTargetType>FriendlyUnit</SpellTargetType><CastTime>0.9</CastTime>",
    "Bolt|<SpellTargetType>EnemyUnit</SpellTargetType><MoveCost>1</MoveCost><Range>6</Range>",
    "Mire|<SpellTargetType>EmptyTile</SpellTargetType>",
    "Hex|<SpellTargetType>EnemyUnit</SpellTargetType><IsResistable>true</IsResistable><CanStack>1</CanStack>",
};

// Casting on the small real world: the caster at (2, 2), three friends on
// (5, 5) and the wild creatures' unit on (6, 6), the local player seeing the
// whole map. What a cast reached is read from the targets it recorded.
class SpellCastingTest : public CSmallSpellWorldTest
{
protected:
    void SetUp() override
    {
        CSmallSpellWorldTest::SetUp();
        std::string xml;
        for (const char* entry : CASTING_SPELLS) {
            const std::string text(entry);
            const size_t bar = text.find('|');
            const std::string name = text.substr(0, bar);
            const bool tile = name == "Wide" || name == "Narrow";
            // Mire needs the placed modifier, which stays on the tile for a later cast to find;
            // Wide and Narrow get the plain map one, and the others a unit modifier.
            const std::string& modifier =
                name == "Mire" ? CAST_PLACED_MODIFIER : (tile ? CAST_TILE_MODIFIER : CAST_UNIT_MODIFIER);
            // Two mana costs of different kinds: the tests below see 10 paid for a cast, while the
            // 3 marked with true is not taken by it.
            xml += SpellXml(name.c_str(), text.substr(bar + 1) + CostXml("Mana", "10") + CostXml("Mana", "3", true) +
                                              modifier +
                                              "<SpellDefEffect><EffectName>Fx_Hit</EffectName></SpellDefEffect>");
        }
        LoadSpells(xml);
        SetGamePresentation(&m_Presentation);
        SetEffectManager(&m_Presentation.m_Effects);
        BuildLandWorld(2);
        m_World->WildCreaturesPlayerIndex = CASTING_ENEMY_PLAYER;
        SeeAround(6, 6, 12.0f);
        // A delayed application goes to the shell's processes.
        Processes();
        // Ids follow the order of this list: caster 10, friends 11 to 13, enemy 14. The expected
        // "Unit 11" and the like depend on it.
        int32_t id = 10;
        for (CSpellTestUnit* unit : {caster.get(), friendA.get(), friendB.get(), friendC.get(), enemy.get()}) {
            unit->SetObjectID(id++);
            unit->SetCanCastSpells(1);
            unit->SetMovesLeft(4);
            m_World->AddUnit(unit);
        }
        m_Definitions.AddResource("Mana", {});
        // Starts the player at 100 mana, from which the tests reckon 90 after one payment and 80
        // after two.
        CasterPlayer().AdjustResource("Mana", 100.0f, 0, 0.0f, 0);
    }
    void TearDown() override
    {
        // Stamp tiles hold terrain types, which go with the grid.
        DeleteAllMapStamps();
        // The world lets go of the units and the players' enchantments
        // before the test's units go.
        CSmallSpellWorldTest::TearDown();
        // Cleared only after the base tear-down, so both are still there while the world is taken
        // apart. They point into this fixture and must not outlive it.
        SetEffectManager(nullptr);
        SetGamePresentation(nullptr);
    }

    static CSpellRepository& Repository() { return *GetSpellRepository(); }

    // Builds the record with the caster as its only casting unit. With no targets named, the cast
    // finds its own at the tile. The event name chooses between a cast at once and one with a cast
    // time. The outcomes are rolled during construction, so stats and the random seed must be set
    // before this call.
    CEventData_UnitCastSpell CastEvent(const char* spell, int32_t x, int32_t y, std::vector<int32_t> targets = {},
                                       const char* eventName = CEventData_UnitCastSpell::EVENT_NAME)
    {
        return CEventData_UnitCastSpell(eventName, caster->GetObjectID(), spell, x, y, targets, 0.0f,
                                        {caster->GetObjectID()}, 1);
    }

    // The targets the cast recorded, in order: "Unit <id>", "City <id>",
    // "Player <index>" or "Tile <x>,<y>".
    static std::vector<std::string> AppliedWhere(const CEventData_UnitCastSpell& event)
    {
        std::vector<std::string> where;
        for (const auto& target : event.GetTargets()) {
            // -1 marks a field as unset. The unit is asked first, then the city and the player,
            // and a target with none of them is a tile.
            if (target->unitId != -1) {
                where.push_back("Unit " + std::to_string(target->unitId));
            } else if (target->cityId != -1) {
                where.push_back("City " + std::to_string(target->cityId));
            } else if (target->playerId != -1) {
                where.push_back("Player " + std::to_string(target->playerId));
            } else {
                where.push_back("Tile " + std::to_string(target->tileX) + "," + std::to_string(target->tileY));
            }
        }
        return where;
    }

    // The units of the listed ones carrying the spell, as "Unit <id>".
    std::vector<std::string> Carrying(const char* spell) const
    {
        std::vector<std::string> where;
        // Goes through the units in order of id, so the expected lists can be compared without
        // sorting.
        for (CSpellTestUnit* unit : {caster.get(), friendA.get(), friendB.get(), friendC.get(), enemy.get()}) {
            if (unit->HasSpell(Spell(spell).Get()) != 0) {
                where.push_back("Unit " + std::to_string(unit->GetObjectID()));
            }
        }
        return where;
    }

    CPlayer& CasterPlayer() const { return *m_World->GetPlayer(CASTING_CASTER_PLAYER); }
    float Mana() const { return CasterPlayer().GetResourceAmount("Mana"); }

    UnitPtr<CSpellTestUnit> caster{new CSpellTestUnit(CASTING_CASTER_PLAYER, 2, 2)};
    // The three friends share one tile, which lets a test tell a spell for the first friend from
    // one for all of them.
    UnitPtr<CSpellTestUnit> friendA{new CSpellTestUnit(CASTING_CASTER_PLAYER, 5, 5)};
    UnitPtr<CSpellTestUnit> friendB{new CSpellTestUnit(CASTING_CASTER_PLAYER, 5, 5)};
    UnitPtr<CSpellTestUnit> friendC{new CSpellTestUnit(CASTING_CASTER_PLAYER, 5, 5)};
    UnitPtr<CSpellTestUnit> enemy{new CSpellTestUnit(CASTING_ENEMY_PLAYER, 6, 6)};
    CTestPlayerDefinitions m_Definitions;
    CRecordingPresentation m_Presentation;
};
} // namespace

// The corners of the square lie about 1.41 tiles from its centre, yet radius 1.0 takes them in.
// The order is checked too: targets are recorded row by row, with x running fastest. At (0, 0)
// five of the nine tiles fall off the map, and the remaining four are recorded.
TEST_F(SpellCastingTest, RadiusCoversTheTilesWithinItsDistanceOnTheMap)
{
    struct SCase
    {
        const char* name;
        const char* spell;
        int32_t x, y;
        std::vector<std::string> tiles;
    };
    const SCase cases[] = {
        {"radius 1.0 reaches the corners of the 3 x 3 square", "Wide", 5, 5,
         {"Tile 4,4", "Tile 5,4", "Tile 6,4", "Tile 4,5", "Tile 5,5", "Tile 6,5", "Tile 4,6", "Tile 5,6", "Tile 6,6"}},
        {"radius 0.4 reaches the centre alone", "Narrow", 5, 5, {"Tile 5,5"}},
        {"tiles off the map are left out", "Wide", 0, 0, {"Tile 0,0", "Tile 1,0", "Tile 0,1", "Tile 1,1"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEventData_UnitCastSpell event = CastEvent(c.spell, c.x, c.y);
        ASSERT_EQ(Repository().PerformCast(event), 1);
        EXPECT_EQ(AppliedWhere(event), c.tiles);
    }
}

TEST_F(SpellCastingTest, ALastingCastStaysWithTheWorldAndEachCastTakesTheWorldsNextId)
{
    CEventData_UnitCastSpell bless = CastEvent("Bless", 5, 5);
    ASSERT_EQ(Repository().PerformCast(bless), 1);
    EXPECT_EQ(Carrying("Bless"), std::vector<std::string>{"Unit 11"});
    // Bless lasts for turns, so the cast leaves an enchantment with the caster's player.
    ASSERT_EQ(CasterPlayer().GetNumActiveEnchantments(), 1u);
    CEventData_UnitCastSpell mire = CastEvent("Mire", 3, 3);
    ASSERT_EQ(Repository().PerformCast(mire), 1);
    EXPECT_GT(bless.GetCastId(), 0);
    EXPECT_EQ(mire.GetCastId(), bless.GetCastId() + 1);
    // The last argument is a cast to leave out of the search. With -1 none is left out and the new
    // mire is found; with its own id it is skipped, and no other cast has laid one there.
    EXPECT_TRUE(m_World->HasGameModifierInstance("Mire", 3, 3, 0, -1));
    EXPECT_FALSE(m_World->HasGameModifierInstance("Mire", 3, 3, 0, mire.GetCastId()));
    EXPECT_EQ(m_World->NextCastID(), mire.GetCastId() + 1);
}

TEST_F(SpellCastingTest, UnitSpellsReachTheFirstOrEveryFriendOnTheTile)
{
    struct SCase
    {
        const char* spell;
        std::vector<std::string> units;
    };
    // Bless has no UnitAppSpecifier and stops at the first friend, while ApplyToAll takes BlessAll
    // on to the other two.
    const SCase cases[] = {
        {"Bless", {"Unit 11"}},
        {"BlessAll", {"Unit 11", "Unit 12", "Unit 13"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.spell);
        CEventData_UnitCastSpell event = CastEvent(c.spell, 5, 5);
        ASSERT_EQ(Repository().PerformCast(event), 1);
        EXPECT_EQ(AppliedWhere(event), c.units);
        // The record says what the cast meant to reach, and this asks the units what they really
        // hold.
        EXPECT_EQ(Carrying(c.spell), c.units);
    }
    // The enemy spell passes over friends and reaches the enemy.
    CEventData_UnitCastSpell bolt = CastEvent("Bolt", 6, 6);
    ASSERT_EQ(Repository().PerformCast(bolt), 1);
    EXPECT_EQ(AppliedWhere(bolt), std::vector<std::string>{"Unit 14"});
}

TEST_F(SpellCastingTest, ASpellThatDoesNotStackIsRefusedOnlyWhenEveryListedUnitCarriesIt)
{
    // Naming friendA puts the spell on it alone, which sets the stage for the cases below.
    CEventData_UnitCastSpell first = CastEvent("Bless", 5, 5, {friendA->GetObjectID()});
    ASSERT_EQ(Repository().PerformCast(first), 1);
    // Casts in turn on friendA and friendB, of which friendA carries the
    // spell from the start and friendB from the first case on.
    struct SCase
    {
        const char* name;
        int32_t answer;
        std::vector<std::string> reached;
        float manaPaid;
    };
    // The order matters: the first case gives friendB the spell, and only then do both listed
    // units carry it.
    const SCase cases[] = {
        {"one listed unit is free: only it receives", 1, {"Unit 12"}, 10.0f},
        {"both carry it: refused, and nothing is paid", 0, {}, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, so the difference is that case's payment alone: 10 for the
        // accepted cast and 0 for the refused one.
        const float manaBefore = Mana();
        CEventData_UnitCastSpell event = CastEvent("Bless", 5, 5, {friendA->GetObjectID(), friendB->GetObjectID()});
        EXPECT_EQ(Repository().PerformCast(event), c.answer);
        EXPECT_EQ(AppliedWhere(event), c.reached);
        EXPECT_FLOAT_EQ(manaBefore - Mana(), c.manaPaid);
    }
}

TEST_F(SpellCastingTest, ALongerModifierDelayAppliesThroughTheProcessAfterTheEffects)
{
    struct SCase
    {
        const char* spell;
        size_t appliedAtOnce;
    };
    // Quick's delay of 0.0001 is treated as none, so its modifier is applied within PerformCast.
    // Slow's 0.5 leaves the application to a process, and its record has no targets yet when
    // PerformCast returns.
    const SCase cases[] = {{"Quick", 1}, {"Slow", 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.spell);
        // Dropped so that the effect counted below belongs to this case and not to the one before.
        m_Presentation.m_Calls.clear();
        const uint32_t enchantments = CasterPlayer().GetNumActiveEnchantments();
        CEventData_UnitCastSpell event = CastEvent(c.spell, 5, 5);
        ASSERT_EQ(Repository().PerformCast(event), 1);
        EXPECT_EQ(event.GetTargets().size(), c.appliedAtOnce);
        EXPECT_EQ(Carrying(c.spell).size(), c.appliedAtOnce);
        // The effect starts within the cast in both cases; only the modifier may wait.
        EXPECT_EQ(m_Presentation.Count("StartEffect"), 1u);
        // One step of 600 goes past Slow's delay. For Quick it must change nothing, as the unit
        // already has the spell.
        Processes().Update(600);
        EXPECT_EQ(Carrying(c.spell), std::vector<std::string>{"Unit 11"});
        // The lasting spell leaves its enchantment either way, with the
        // target the application reached.
        ASSERT_EQ(CasterPlayer().GetNumActiveEnchantments(), enchantments + 1);
        SmartPtr<CActiveEnchantment> left;
        // The count taken before the cast is the index of the enchantment it added. The getter
        // hands out a reference, which Attach takes over.
        left.Attach(CasterPlayer().GetActiveEnchantment(enchantments));
        EXPECT_EQ(left->GetTargetCount(), 1u);
        // A further step, with no time passing, lets the finished process be taken off the list.
        Processes().Update(0);
        EXPECT_EQ(Processes().GetProcessCount(), 0u);
    }
}

TEST_F(SpellCastingTest, ACastTimePaysTheOneTimeCostsWhenChannellingStarts)
{
    CEventData_UnitCastSpell start =
        CastEvent("Ritual", 5, 5, {}, CEventData_UnitCastSpell::CAST_TIME_EVENT_NAME);
    // Starting takes the cost at once, 100 - 10 = 90, sets the turns from the cast time of 2 and
    // keeps the record as the pending cast. No unit gets the modifier yet.
    ASSERT_EQ(Repository().BeginChannelling(start), 1);
    EXPECT_FLOAT_EQ(Mana(), 90.0f);
    EXPECT_EQ(caster->GetChannelingTurns(), 2);
    EXPECT_EQ(caster->IsCasting(), 1);
    ASSERT_NE(caster->GetPendingCast(), nullptr);
    EXPECT_EQ(caster->GetPendingCast()->GetCastId(), start.GetCastId());
    EXPECT_TRUE(Carrying("Ritual").empty());

    // The cast that ends the channelling pays nothing more.
    CEventData_UnitCastSpell finish = CastEvent("Ritual", 5, 5);
    // A plain cast event for a spell with a cast time counts as the end of its channelling, so it
    // applies the spell and the mana stays at 90.
    ASSERT_EQ(Repository().PerformCast(finish), 1);
    EXPECT_FLOAT_EQ(Mana(), 90.0f);
    EXPECT_EQ(AppliedWhere(finish), std::vector<std::string>{"Unit 11"});

    // A cast time below one turn is no cast time: the cast pays.
    CEventData_UnitCastSpell prompt = CastEvent("Prompt", 5, 5, {friendB->GetObjectID()});
    // 0.9 does not make a whole turn, so this cast is paid like an immediate one: 90 - 10 = 80.
    ASSERT_EQ(Repository().PerformCast(prompt), 1);
    EXPECT_FLOAT_EQ(Mana(), 80.0f);
}

TEST_F(SpellCastingTest, CooldownsCountDownEachTurnButOneWithoutEndStays)
{
    // Over two turns Bolt goes from 2 to 1 to 0 and Bless from 1 to 0, while the -1 of Ritual
    // marks a cooldown without end and is not counted down.
    caster->SetSpellCooldown("Bolt", 2);
    caster->SetSpellCooldown("Ritual", -1);
    caster->SetSpellCooldown("Bless", 1);
    caster->CountDownSpellCooldowns();
    // Asked for in lower case on purpose: spell names are matched without regard to case.
    EXPECT_EQ(caster->GetSpellCooldown("bolt"), 1);
    EXPECT_EQ(caster->GetSpellCooldown("Bless"), 0);
    caster->CountDownSpellCooldowns();
    EXPECT_EQ(caster->GetSpellCooldown("Bolt"), 0);
    EXPECT_EQ(caster->GetSpellCooldown("Ritual"), -1);
    // A cooldown that has run out is removed from the list, which leaves Ritual's as the single
    // entry.
    EXPECT_EQ(caster->GetSpellCooldowns().size(), 1u);
}

TEST_F(SpellCastingTest, AChannellingUnitKeepsItsPendingCastInASavedGame)
{
    // friendB is named because the tile alone would give friendA, the first one there. The chosen
    // target therefore has to come from the saved record.
    CEventData_UnitCastSpell start =
        CastEvent("Ritual", 5, 5, {friendB->GetObjectID()}, CEventData_UnitCastSpell::CAST_TIME_EVENT_NAME);
    ASSERT_EQ(Repository().BeginChannelling(start), 1);
    const std::vector<uint8_t> bytes = SaveToBytes(*caster, TEST_ARCHIVE_VERSION);
    // Starts at another tile and with no channelling, so what is checked below can only come from
    // the bytes.
    UnitPtr<CSpellTestUnit> loaded{new CSpellTestUnit(CASTING_CASTER_PLAYER, 0, 0)};
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    EXPECT_EQ(loaded->GetChannelingTurns(), 2);
    const CEventData_UnitCastSpell* pending = loaded->GetPendingCast();
    ASSERT_NE(pending, nullptr);
    EXPECT_TRUE(pending->IsCastTimeEvent());
    EXPECT_EQ(pending->GetSpellName(), "Ritual");
    EXPECT_EQ(pending->GetCastId(), start.GetCastId());
    EXPECT_EQ(pending->GetChosenTargets(), std::vector<int32_t>{friendB->GetObjectID()});
}

TEST_F(SpellCastingTest, ChannellingThatCanNoLongerCastTellsTheOwnerWhy)
{
    CTestTextTables texts;
    // Makes each key its own text, so the reason given to the player can be compared with the key.
    texts.SetKeysAsTexts("UnitActions", {"CannotCastWhileChanneling"});
    CEventData_UnitCastSpell start =
        CastEvent("Ritual", 5, 5, {}, CEventData_UnitCastSpell::CAST_TIME_EVENT_NAME);
    ASSERT_EQ(Repository().BeginChannelling(start), 1);
    std::string reason;
    // Bless has no cooldown and the caster has moves and mana, so the channelling in progress is
    // what stands in the way.
    EXPECT_EQ(caster->GetActionAvailability(Spell("Bless").Get(), 0, 0, &reason, nullptr), 0);
    EXPECT_EQ(reason, "CannotCastWhileChanneling");

    // One turn of the two has passed; the next update would be the one that casts.
    caster->UpdateChanneling();
    EXPECT_EQ(caster->GetChannelingTurns(), 1);
    // Meanwhile the spell went on a cooldown: the cast is called off, and
    // the glow the world keeps on the caster's tile goes with it.
    caster->SetSpellCooldown("ritual", 2);
    // The number is arbitrary. The test looks only at whether the entry for the caster's tile is
    // gone afterwards.
    m_World->TileEffects[{caster->GetTileX(), caster->GetTileY()}] = 7;
    // The last turn ends here, but the new cooldown forbids the spell: the channelling stops, the
    // owner gets one message and nobody receives the modifier.
    caster->UpdateChanneling();
    EXPECT_EQ(m_World->TileEffects.count({caster->GetTileX(), caster->GetTileY()}), 0u);
    EXPECT_EQ(caster->GetChannelingTurns(), 0);
    EXPECT_EQ(caster->IsCasting(), 0);
    EXPECT_EQ(caster->GetPendingCast(), nullptr);
    EXPECT_EQ(m_Presentation.Count("ShowMessageBox"), 1u);
    EXPECT_TRUE(Carrying("Ritual").empty());

    // Begins again from the same record, this time to be called off by hand, which must leave the
    // caster as idle as the refusal did.
    ASSERT_EQ(Repository().BeginChannelling(start), 1);
    caster->CancelChanneling();
    EXPECT_EQ(caster->GetChannelingTurns(), 0);
    EXPECT_EQ(caster->GetPendingCast(), nullptr);
}

// A channelled spell that wins the game, ended or called off, has the
// screens read the spell victory's state again; another spell does not.
TEST_F(SpellCastingTest, AChannelledSpellVictoryRefreshesItsDisplay)
{
    struct SCase { const char* spell; bool cancel; size_t refreshes; };
    // Only Ascend carries a SpellVictory modifier. Ritual has the same cast time and target type
    // without it, so a refresh for Ritual would mean that the modifier is not looked at.
    const SCase cases[] = {{"Ascend", false, 1}, {"Ascend", true, 1}, {"Ritual", false, 0}, {"Ritual", true, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.spell) + (c.cancel ? " called off" : " ended"));
        m_Presentation.m_Calls.clear();
        CEventData_UnitCastSpell start =
            CastEvent(c.spell, 5, 5, {}, CEventData_UnitCastSpell::CAST_TIME_EVENT_NAME);
        ASSERT_EQ(Repository().BeginChannelling(start), 1);
        if (c.cancel) {
            caster->CancelChanneling();
        } else {
            // Both spells have a cast time of 2, so the first update must not refresh anything and
            // the second ends the channelling.
            caster->UpdateChanneling();
            EXPECT_EQ(m_Presentation.Count("RefreshSpellVictoryDisplay"), 0u) << "still channelling";
            caster->UpdateChanneling();
        }
        EXPECT_EQ(caster->GetPendingCast(), nullptr);
        EXPECT_EQ(m_Presentation.Count("RefreshSpellVictoryDisplay"), c.refreshes);
        // Should an expectation above have failed, the next case still begins with an idle caster.
        caster->CancelChanneling();
        // Empties the queue, so no event from this case is handled during the next one.
        DeliverQueuedEvents();
    }
}

TEST_F(SpellCastingTest, AvailabilityNamesWhyAUnitMayNotCast)
{
    CTestTextTables texts;
    texts.SetKeysAsTexts("MainImageScrollSubWnd", {"SpellCooldown", "SpellInfiniteCooldown", "SpellNoMoves"});
    struct SCase
    {
        const char* name;
        const char* spell;
        int32_t cooldown;
        int32_t moves;
        bool caster;
        int32_t answer;
        const char* reason;
        int32_t infinite;
    };
    // Each row after the first changes one condition of a cast that is allowed. A unit that is no
    // spellcaster is refused without a reason, and only a cooldown of -1 sets the infinite flag.
    // Bolt has a move cost of 1, so 0 moves are too few.
    const SCase cases[] = {
        {"may cast", "Bolt", 0, 4, true, 1, "", 0},
        {"no spellcaster", "Bolt", 0, 4, false, 0, "", 0},
        {"cooldown of 3 turns", "Bolt", 3, 4, true, 0, "SpellCooldown", 0},
        {"cooldown without end", "Bolt", -1, 4, true, 0, "SpellInfiniteCooldown", 1},
        {"moves below the move cost", "Bolt", 0, 0, true, 0, "SpellNoMoves", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All three are set for each case, as the caster is shared and would otherwise keep the
        // cooldown or the lost moves of the row before.
        caster->SetSpellCooldown("Bolt", c.cooldown);
        caster->SetMovesLeft(c.moves);
        caster->SetCanCastSpells(c.caster ? 1 : 0);
        std::string reason;
        int32_t infinite = 0;
        EXPECT_EQ(caster->GetActionAvailability(Spell(c.spell).Get(), 0, 0, &reason, &infinite), c.answer);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(infinite, c.infinite);
    }
}

TEST_F(SpellCastingTest, ACastRequestedAtATileIsPostedDeliveredAndCast)
{
    CreateGameEventCenter();
    GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    // The maker has to be installed before CreateListener, which uses it to make the listener that
    // receives the posted cast.
    CUnitListener::InstallMaker();
    ASSERT_EQ(caster->CreateListener(), 1);
    {
        CTestLog log;
        // The answer of 1 means that the cast was accepted and posted, not that it has happened.
        // The target is about 5.7 tiles away in a straight line, within Bolt's range of 6.
        EXPECT_EQ(Repository().CastSpellAtTile(caster.get(), "Bolt", 6, 6, 0, 1, 1), 1);
        EXPECT_EQ(log.Count("Spell cast: Bolt at 6, 6 by"), 1u);
        EXPECT_TRUE(Carrying("Bolt").empty());
        // Delivery does the casting: the listener takes the event from the queue, the enemy gets
        // the modifier and the move cost of 1 leaves the caster 3 of its 4 moves.
        GetGameEventCenter()->ProcessQueue();
        EXPECT_EQ(Carrying("Bolt"), std::vector<std::string>{"Unit 14"});
        EXPECT_EQ(caster->GetMovesLeft(), 3);
        // A refused target is not posted; the local player is told why.
        EXPECT_EQ(Repository().CastSpellAtTile(caster.get(), "Bolt", 5, 5, 0, 1, 1), 0);
        EXPECT_EQ(m_Presentation.Count("ShowMessageBox"), 1u);
        EXPECT_EQ(Repository().CastSpellAtTile(caster.get(), "NoSuchSpell", 6, 6, 0, 1, 1), 0);
    }
    // Both are global: a maker left behind would give listeners to the units of later tests.
    SetUnitListenerMaker(nullptr);
    DestroyGameEventCenter();
}

// A personal item chosen to go with a cast is used with it, once per cast.
TEST_F(SpellCastingTest, ACastUsesThePersonalItemChosenWithIt)
{
    CreateGameEventCenter();
    GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    // Takes the place of the usual maker, so that the caster's listener only notes the orders and
    // does not carry them out.
    SetUnitListenerMaker(&MakeCastOrdersListener);
    ASSERT_EQ(caster->CreateListener(), 1);
    SeenCastOrders().clear();
    SmartPtr<CGameItem> scroll(new CGameItem(nullptr));
    scroll->SetKeepAlive(0);
    scroll->SetItemID(77);

    // The same route without an item, to show that the order does not come from casting as such.
    CEventData_UnitCastSpell plain = CastEvent("Bless", 5, 5);
    ASSERT_EQ(Repository().PerformCast(plain), 1);
    GetGameEventCenter()->ProcessQueue();
    EXPECT_TRUE(SeenCastOrders().empty()) << "no item chosen";

    // The item is kept on the caster and not in the cast record, so it is set before the cast and
    // cleared by hand afterwards.
    caster->SetPendingUseItem(scroll.Get());
    // Another spell, because friendA carries Bless by now and a second Bless on this tile would be
    // refused.
    CEventData_UnitCastSpell withItem = CastEvent("BlessAll", 5, 5);
    ASSERT_EQ(Repository().PerformCast(withItem), 1);
    GetGameEventCenter()->ProcessQueue();
    // The whole list is compared, so a second order for the same cast would fail here.
    EXPECT_EQ(SeenCastOrders(), std::vector<std::string>{"UsePersonalItem 77"});
    caster->ClearPendingUseItem();
    SetUnitListenerMaker(nullptr);
    DestroyGameEventCenter();
}

TEST_F(SpellCastingTest, TheDecidingMachineChecksACastReceivedFromAnotherPlayerAgain)
{
    struct SCase
    {
        const char* name;
        CSpellTestUnit* listening;   // the unit whose listener receives it
        int32_t sender;
        int32_t moves;
        int32_t x, y;
        std::vector<int32_t> casters;
        int32_t result;
        std::vector<std::string> applied;   // as Carrying shows it
    };
    // Each refused row breaks one condition of the last row: the sender, the moves, the target or
    // the owner of a listed caster. In the first one the sender does own the listening unit 14,
    // but the record names caster 10, which belongs to someone else.
    const SCase cases[] = {
        {"sent through its own unit for another player's caster", enemy.get(), CASTING_ENEMY_PLAYER, 4, 6, 6, {10},
         CEvent::RESULT_FAILED, {}},
        {"the caster has no moves left", caster.get(), CASTING_CASTER_PLAYER, 0, 6, 6, {10}, CEvent::RESULT_FAILED, {}},
        {"the target is no enemy", caster.get(), CASTING_CASTER_PLAYER, 4, 5, 5, {10}, CEvent::RESULT_FAILED, {}},
        {"a listed caster of another player", caster.get(), CASTING_CASTER_PLAYER, 4, 6, 6, {10, 14},
         CEvent::RESULT_FAILED, {}},
        // Last: the units keep what a cast gave them.
        {"the sender owns the caster", caster.get(), CASTING_CASTER_PLAYER, 4, 6, 6, {10}, CEvent::RESULT_SUCCEEDED,
         {"Unit 14"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        caster->SetMovesLeft(c.moves);
        // Built without CastEvent because the list of casters differs between cases. The casting
        // unit remains unit 10 in all of them.
        CEventData_UnitCastSpell record(CEventData_UnitCastSpell::EVENT_NAME, caster->GetObjectID(), "Bolt", c.x, c.y,
                                        {}, 0.0f, c.casters, 1);
        record.SetSenderPlayer(c.sender);
        // A listener made here and called directly needs no event center, and the result can be
        // read from the event right after the call.
        CUnitListener listener(c.listening, "Listener");
        CEvent event(CEventData_UnitCastSpell::EVENT_NAME, &record);
        listener.OnEvent(event);
        EXPECT_EQ(event.GetResult(), c.result);
        EXPECT_EQ(Carrying("Bolt"), c.applied);
        // A refusal is logged exactly once and an accepted cast not at all.
        EXPECT_EQ(log.Count("ERROR: Spell cast from player"), c.result == CEvent::RESULT_FAILED ? 1u : 0u);
    }
}

TEST_F(SpellCastingTest, ATerraformCastLaysItsStampCentredOnTheTarget)
{
    LoadSpells(SpellXml("Raise", "<SpellTargetType>EmptyTile</SpellTargetType><TerrainStamp>Hill</TerrainStamp>"
                                 "<StampMorphTime>1.5</StampMorphTime>"));
    std::string stamp = "<StampTypes><StampType InternalName='Hill'><TileWidth>3</TileWidth>"
                        "<TileHeight>3</TileHeight>";
    // Fills the 3 x 3 stamp with forest around a mountain in the middle, so that a stamp laid one
    // tile off would show.
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            stamp += "<MapTile><LocalX>" + std::to_string(x) + "</LocalX><LocalY>" + std::to_string(y) +
                     "</LocalY><TerrainType>" + (x == 1 && y == 1 ? "Mountain" : "Forest") + "</TerrainType></MapTile>";
        }
    }
    // The stamp has to be read and counted before the cast that lays it.
    ReadXml(stamp + "</StampType></StampTypes>");
    CountMapStamps();
    CEventData_UnitCastSpell raise = CastEvent("Raise", 3, 4);
    ASSERT_EQ(Repository().PerformCast(raise), 1);
    // Centred on (3, 4), the stamp covers (2, 3) to (4, 5). Its local tile (1, 1) puts the
    // mountain, category 2, on the target, two opposite corners become forest, category 3, and (5,
    // 4) just outside keeps category 0.
    EXPECT_EQ(m_Grid->Map().GetTileTerrainCategory(3, 4), 2);
    EXPECT_EQ(m_Grid->Map().GetTileTerrainCategory(2, 3), 3);
    EXPECT_EQ(m_Grid->Map().GetTileTerrainCategory(4, 5), 3);
    EXPECT_EQ(m_Grid->Map().GetTileTerrainCategory(5, 4), 0);
}

TEST_F(SpellCastingTest, AnEffectThatSnapsToTheTerrainRisesByItsHeight)
{
    CMapData& map = m_Grid->Map();
    // All vertices get the same height, so the expected 7 does not depend on which of them are
    // sampled around the target.
    for (uint32_t vy = 0; vy < map.GetVertexRows(); ++vy) {
        for (uint32_t vx = 0; vx < map.GetVertexColumns(); ++vx) {
            map.GetVertex(vx, vy)->m_FinalHeight = 7.0f;
        }
    }
    CEventData_UnitCastSpell event = CastEvent("Wide", 5, 5);
    ASSERT_EQ(Repository().PerformCast(event), 1);
    // rfind with position 0 matches only at the start of a line, which makes it a test for the
    // prefix.
    auto started = std::find_if(m_Presentation.m_Calls.begin(), m_Presentation.m_Calls.end(),
                                [](const std::string& call) { return call.rfind("StartEffect Fx_Hit|", 0) == 0; });
    ASSERT_NE(started, m_Presentation.m_Calls.end());
    // The height is the middle one of the three coordinates, so it appears between two commas.
    EXPECT_NE(started->find(",7,"), std::string::npos) << *started;
}

// A spell that boosts a city's building shows its effect at the city's
// hub, wherever in the city the building stands; any other spell, or a
// booster aimed where no city builds, shows it at the target.
TEST_F(SpellCastingTest, ABoostersEffectPlaysAtTheHubOfTheCityOwningTheTargetBuilding)
{
    // Boost and Glow differ in the spell class alone, so any difference in where the effect plays
    // comes from the class.
    LoadSpells(SpellXml("Boost", "<SpellClass>ImpResourceBooster</SpellClass>"
                                 "<SpellTargetType>FriendlyCity</SpellTargetType>"
                                 "<SpellDefEffect><EffectName>Fx_Hit</EffectName></SpellDefEffect>") +
               SpellXml("Glow", "<SpellTargetType>FriendlyCity</SpellTargetType>"
                                "<SpellDefEffect><EffectName>Fx_Hit</EffectName></SpellDefEffect>"));
    CCity* city = FoundCity(CASTING_CASTER_PLAYER, 8, 8);
    ASSERT_NE(city, nullptr);
    m_CityTypes->Add("Mill", 15);
    CImprovementBuildInfo request(CASTING_CASTER_PLAYER, "Mill");
    request.SetTile(9, 8, SubTileData(15), 0);
    // Marked as paid for and built, so the mill stands at once and the casts below can find it.
    request.Founding = 1;
    request.CostsPaid = 1;
    request.Built = 1;
    ASSERT_EQ(city->BuildImprovement(&request, 0, 0), 1);

    // The effect line a cast of the spell at the tile records.
    auto effectOf = [this](const char* spell, int32_t x, int32_t y) {
        m_Presentation.m_Calls.clear();
        // The same caster casts six times in this test, so its moves are filled up before each.
        caster->SetMovesLeft(4);
        CEventData_UnitCastSpell event = CastEvent(spell, x, y);
        EXPECT_EQ(Repository().PerformCast(event), 1) << spell;
        std::string line;
        // The last matching line is taken. If none matches, the result is empty, which is caught
        // below for the hub.
        for (const std::string& call : m_Presentation.m_Calls) {
            if (call.rfind("StartEffect Fx_Hit|", 0) == 0) {
                line = call;
            }
        }
        return line;
    };
    // Glow gives the yardstick: it plays at the target, so these are the lines for the hub, the
    // mill's tile and open ground.
    const std::string atHub = effectOf("Glow", 8, 8);
    const std::string atMill = effectOf("Glow", 9, 8);
    const std::string atOpenGround = effectOf("Glow", 12, 3);
    ASSERT_FALSE(atHub.empty());
    // If both places gave the same line, the comparisons for Boost would prove nothing.
    ASSERT_NE(atHub, atMill);
    EXPECT_EQ(effectOf("Boost", 9, 8), atHub);
    EXPECT_EQ(effectOf("Boost", 8, 8), atHub);
    EXPECT_EQ(effectOf("Boost", 12, 3), atOpenGround);
}

// The record rolls, where it is built, the outcome for each unit the spell
// reaches (the square of tiles within its radius, cut to whole tiles):
// a spell that cannot be resisted takes hold on all of them, a resistable
// one is resisted when the target's magic resistance beats the caster's
// power, and the cast then leaves the resisted unit the resist modifiers
// (none here) instead of the spell's. An unknown spell rolls nothing.
// The roll is truncated before it is compared, so one below 1 takes hold
// even at no chance: each case fixes the random stream it rolls from.
TEST_F(SpellCastingTest, TheCastRecordRollsEachReachedUnitsOutcome)
{
    constexpr int32_t NORMAL = 0;
    constexpr int32_t RESISTED = CEventData_SpellEvent::OUTCOME_RESISTED;
    struct SCase
    {
        const char* name;
        const char* spell;
        int32_t x, y;
        const char* strongStat;   // raised to 500 on the unit that holds it
        CSpellTestUnit* strong;
        // Keyed by unit id. A reached unit that does not resist has an entry as well, so units
        // missing from the map were not reached.
        std::map<int32_t, int32_t> outcomes;
        std::vector<std::string> applied;
        uint32_t seed = 12345;   // its first roll is 23
    };
    // Wide at (5, 5) takes in the enemy on (6, 6), a corner of its square, and Narrow does not.
    // The two Hex rows with high resistance differ only in the seed: a roll of 23 is resisted,
    // while 0.1 is cut to 0 and takes hold.
    const SCase cases[] = {
        {"a radius of 1 reaches the next tiles", "Wide", 5, 5, nullptr, nullptr,
         {{11, NORMAL}, {12, NORMAL}, {13, NORMAL}, {14, NORMAL}}, {}},
        {"a radius below 1 reaches its tile", "Narrow", 5, 5, nullptr, nullptr,
         {{11, NORMAL}, {12, NORMAL}, {13, NORMAL}}, {}},
        {"the caster's power takes hold", "Hex", 6, 6, "UnitStat_MagicPower", caster.get(), {{14, NORMAL}},
         {"Unit 14"}},
        {"the target's resistance wards it off", "Hex", 6, 6, "UnitStat_MagicResist", enemy.get(),
         {{14, RESISTED}}, {}},
        {"a roll below 1 takes hold against any resistance", "Hex", 6, 6, "UnitStat_MagicResist", enemy.get(),
         {{14, NORMAL}}, {"Unit 14"}, 1},   // its first roll is 0.1
        {"an unknown spell", "NoSuchSpell", 5, 5, nullptr, nullptr, {}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the 500 that the previous case may have given to either unit.
        caster->m_Stats.clear();
        enemy->m_Stats.clear();
        if (c.strong != nullptr) {
            c.strong->m_Stats[c.strongStat] = 500.0f;
        }
        // Seeded right before the record is built, as its constructor draws the rolls. Any other
        // draw in between would shift the stream.
        platform::CrtSrand(c.seed);
        CEventData_UnitCastSpell event = CastEvent(c.spell, c.x, c.y);
        EXPECT_EQ(event.GetOutcomes(), c.outcomes);
        // Only Hex is cast; for the other spells the rolled outcomes are the whole check. Hex can
        // stack, so the enemy carrying it from an earlier row does not get the next cast refused.
        if (std::string(c.spell) == "Hex") {
            ASSERT_EQ(Repository().PerformCast(event), 1);
            EXPECT_EQ(AppliedWhere(event), c.applied);
        }
    }
}

// The allowed targets and the units whose players keep the enchantment;
// a machine that did not decide the cast applies the targets it was sent
// and leaves the enchantment with the casters' players.
TEST_F(SpellCastingTest, AReceivedCastAppliesItsTargetsAndLeavesTheEnchantment)
{
    // Names neither targets nor casters. An empty target list allows any unit, and an empty caster
    // list falls back to the casting unit.
    CEventData_UnitCastSpell open(CEventData_UnitCastSpell::EVENT_NAME, caster->GetObjectID(), "Bless", 5, 5, {},
                                  0.0f, {}, 1);
    EXPECT_TRUE(open.IsAllowedTarget(friendB->GetObjectID()));
    ASSERT_EQ(open.GetAffectedUnitCount(), 1u) << "without casters named, the caster keeps the enchantment";
    SmartPtr<CUnit> affected;
    affected.Attach(open.GetAffectedUnit(0));
    EXPECT_EQ(affected.Get(), caster.get());
    // An index past the end gives null.
    EXPECT_EQ(open.GetAffectedUnit(1), nullptr);

    CEventData_UnitCastSpell sent = CastEvent("Bless", 5, 5, {friendA->GetObjectID()});
    EXPECT_TRUE(sent.IsAllowedTarget(friendA->GetObjectID()));
    EXPECT_FALSE(sent.IsAllowedTarget(friendB->GetObjectID()));
    // The record gets its targets from PerformCast, so before that there are none to apply.
    EXPECT_EQ(sent.ApplyTargets(), 0) << "nothing to apply before the cast";
    ASSERT_EQ(Repository().PerformCast(sent), 1);
    ASSERT_EQ(AppliedWhere(sent), std::vector<std::string>{"Unit 11"});
    // Taken after PerformCast, which has left an enchantment already, so the rise by one below
    // belongs to ApplyEnchantments alone.
    const uint32_t before = CasterPlayer().GetNumActiveEnchantments();
    SmartPtr<CSpellDef> bless = Spell("Bless");
    EXPECT_EQ(sent.ApplyEnchantments(*bless), 1);
    EXPECT_EQ(CasterPlayer().GetNumActiveEnchantments(), before + 1);
}

namespace
{
// The sample firebolt cast with the real effect manager over the sample
// effects, and the effect renderer on the recording device taking what the
// emitters submit.
class SpellCastEffectsTest : public SpellCastingTest
{
protected:
    void SetUp() override
    {
        SpellCastingTest::SetUp();
        // The spells and the effects they name are read first, then the definitions are finished.
        // The real effect manager comes after that and takes the place of the recording one set by
        // the base fixture.
        ReadXml(ReadDataFile("Spells.xml"), "Spells.xml");
        ReadXml(ReadDataFile("English/Effects/SpellEffects.xml"), "SpellEffects.xml");
        FinishLoadingAllDefinitions();
        ASSERT_EQ(CreateEffectManager(), 1);
        ASSERT_TRUE(m_Rendering.Start());
    }
    void TearDown() override
    {
        // The manager goes first, while the rendering its emitters submit to is still running. The
        // base then clears the global pointers.
        DestroyEffectManager();
        m_Rendering.Stop();
        SpellCastingTest::TearDown();
    }

    CNullEffectRendering m_Rendering;
};
} // namespace

TEST_F(SpellCastEffectsTest, TheFireboltStartsItsSequenceWhoseEmittersSubmitParticles)
{
    CTestLog log;
    IEffectManager* effects = GetEffectManager();
    ASSERT_NE(effects, nullptr);
    CEventData_UnitCastSpell event = CastEvent("Spell_Firebolt", 6, 6, {enemy->GetObjectID()});
    ASSERT_EQ(Repository().PerformCast(event), 1);
    // The manager's first handle: the impact's sequence.
    const EffectHandle sequence = 0;
    ASSERT_EQ(effects->IsSequence(sequence), 1);
    EXPECT_FLOAT_EQ(effects->GetEffectScale(sequence), 1.2f);

    // The blast fires at 0 and the smoke at 0.2 s, each under the next handle.
    IEffectRenderer* renderer = GetEffectRenderer();
    ASSERT_NE(renderer, nullptr);
    // At 0.1 s only the blast has fired. The later step of 0.15 brings the time to 0.25 s, past
    // the smoke's start at 0.2.
    effects->Update(0.1f);
    EXPECT_EQ(effects->EffectExists(sequence + 1), 0) << "the blast is a burst: done in its update";
    // The renderer is updated after the manager, because the emitters submit their particles
    // during the manager's update.
    EXPECT_GT(renderer->Update(0.1f), 0u) << "its particles went into the renderer's sets";
    effects->Update(0.15f);
    renderer->Update(0.15f);
    EXPECT_EQ(effects->EffectExists(sequence + 2), 1) << "the smoke plays";
    EXPECT_EQ(effects->RemoveEffect(sequence), 1);
    EXPECT_EQ(effects->EffectExists(sequence + 2), 0) << "removing the sequence takes its smoke too";
    std::string text;
    FormatEffectRendererDebugText(*renderer, text);
    // The heading is checked at the very start of the text and one later label anywhere; the
    // counts between them are left open.
    EXPECT_EQ(text.rfind("EFFECT RENDERER DEBUG:\nNum Active Large Buffers: ", 0), 0u) << text;
    EXPECT_NE(text.find("\n\n\nNum Active Tiny Buffers: "), std::string::npos) << text;

    // An effect the data lacks is said once however often it is asked for.
    const float at[3] = {0.0f, 0.0f, 0.0f};
    // Both calls use the same unknown name, and the log, open since the start of the test, must
    // hold a single warning for the two.
    effects->StartEffect(at, at, at, "Fx_NotInTheData", nullptr, 1.0f, 0.0f, 0, 0, EFFECT_HANDLE_NONE, 0);
    effects->StartEffect(at, at, at, "Fx_NotInTheData", nullptr, 1.0f, 0.0f, 0, 0, EFFECT_HANDLE_NONE, 0);
    EXPECT_EQ(log.Count("WARNING: StartEffect - no effect sequence named Fx_NotInTheData"), 1u);
}
