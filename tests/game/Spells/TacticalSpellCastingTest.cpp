/*
 * Casts tactical spells in a started battle and reads the result from the modifiers left on units
 * and tiles. The first tests call the apply functions directly with a cast record made by hand,
 * which brings in the outcomes by unit id and collects the targets reached. The later ones take
 * the longer path: a request becomes an event, its delivery performs the cast with cost, cooldown
 * and animation, and a process applies the modifiers after the spell's delay. The last two also
 * run the cast as a network client.
 */
#include "game/Spells/TacticalSpellCasting.h"

#include "engine/Core/ProcessManager.h"
#include "game/Battle/ApplyTacticalModifierProcess.h"
#include "game/Battle/BattleResults.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"
#include "tests/game/World/SmallSpellWorld.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The extra fields go inside the same modifier element, so a duration or a flag belongs to this
// one modifier and not to the spell.
std::string TacticalModifier(const char* attribute, const std::string& extra = "")
{
    return ModifierXml(std::string("<ModType>Unit</ModType><Attribute>") + attribute + "</Attribute>" + extra);
}

// Casting on the started 12 x 12 battle: what a cast did is read from the
// modifiers its instances left on the units' world units and on the tiles.
class TacticalSpellCastingTest : public CTacticalMoveTestWorld
{
protected:
    void SetUp() override
    {
        CTacticalMoveTestWorld::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the spells would be loaded on a half-built battle.
        ASSERT_FALSE(HasFatalFailure());
        const std::string offensive = "<SpellType>Tactical</SpellType><SpellClass>Offensive</SpellClass>";
        // Most spells carry two modifiers that differ in one flag, so the names found on a unit
        // tell which rule let them through. Vast and Spark test the extremes of the radius, and
        // Blast is the one with costs, a cooldown and a delay.
        LoadSpells({
            {"Strike", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType>" + TacticalModifier("Hit") +
                           TacticalModifier("Slow", "<IsForSpellResist>1</IsForSpellResist>")},
            {"Wither", offensive + "<SpellTargetType>AllEnemyUnits</SpellTargetType>" +
                           TacticalModifier("Weaken", "<Duration>2</Duration>") +
                           TacticalModifier("Slow", "<IsForSpellResist>1</IsForSpellResist>")},
            {"Rally", "<SpellType>Tactical</SpellType><SpellTargetType>AllFriendlyUnits</SpellTargetType>" +
                          TacticalModifier("Cheer") + TacticalModifier("Focus", "<ApplyToCaster>1</ApplyToCaster>")},
            {"Quake", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Radius>1</Radius>" +
                          TacticalModifier("Shake") +
                          TacticalModifier("Epicentre", "<ApplyToSpellRadiusCenterOnly>1</ApplyToSpellRadiusCenterOnly>")},
            {"Vast", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Radius>1e30</Radius>" +
                         TacticalModifier("Hit")},
            {"Spark", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Radius>0.4</Radius>" +
                          TacticalModifier("Hit")},
            {"Doom", offensive + "<SpellTargetType>RandomEnemyUnit</SpellTargetType>" + TacticalModifier("Hit")},
            {"Mire", "<SpellType>Tactical</SpellType><SpellTargetType>NeutralGround</SpellTargetType>" +
                         TacticalModifier("Bog") + TacticalModifier("Marker", "<ApplyToTile>1</ApplyToTile>")},
            {"Blast", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Cooldown>3</Cooldown>"
                                  "<Range>5</Range><ModifierDelay>0.5</ModifierDelay>" +
                          CostXml("Mana", "30") + CostXml("Gold", "5") + CostXml("Mana", "2", true) +
                          TacticalModifier("Hit")},
        });
        ASSERT_FALSE(HasFatalFailure());
    }

    // The modifiers spells left on the unit's world unit, as
    // "<spell>:<attribute>", in the order they came.
    static std::vector<std::string> SpellModifiers(const CTacticalUnit& unit)
    {
        std::vector<std::string> out;
        for (COrvaneGameModifierInstance* instance : unit.GetWorldUnit()->GetModifierInstances()) {
            // Modifiers from other sources, such as items, are left out, so a test can compare the
            // whole list.
            if (instance->GetSourceType() == CSpellDef::TYPE_ID && instance->PeekModifier() != nullptr) {
                out.push_back(instance->GetSourceName() + ":" + instance->PeekModifier()->Attribute);
            }
            // The list hands out a reference with each instance. It is given back for the skipped
            // ones too, and after the strings have been copied.
            instance->Release();
        }
        return out;
    }

    // The cast ids of the unit's modifiers from spells.
    static std::vector<int32_t> SpellCastIDs(const CTacticalUnit& unit)
    {
        std::vector<int32_t> out;
        for (COrvaneGameModifierInstance* instance : unit.GetWorldUnit()->GetModifierInstances()) {
            // Unlike SpellModifiers, this also counts an instance that has no modifier.
            if (instance->GetSourceType() == CSpellDef::TYPE_ID) {
                out.push_back(instance->GetCastID());
            }
            instance->Release();
        }
        return out;
    }

    // Outcomes, spell name and caster id stay unset, which is enough for the apply functions;
    // tests that call PerformTacticalCast fill in the rest. Spells on a whole army or a random
    // enemy are given -1, -1, as they aim at no tile.
    static STacticalCastRecord CastAt(int32_t x, int32_t y, int32_t castID = 1)
    {
        STacticalCastRecord cast;
        cast.x = x;
        cast.y = y;
        cast.castID = castID;
        return cast;
    }
};
} // namespace

TEST_F(TacticalSpellCastingTest, OutcomeTableDecidesTheModifiers)
{
    // No outcome and a hit take the main modifiers; a resisting target takes
    // only the spell-resist ones; the stopping outcomes take nothing at all.
    // Each case strikes a fresh enemy of its own on row 8.
    struct SCase
    {
        // The outcome is read only if hasOutcome is set. An empty applied list also stands for an
        // answer of 0 and an affected id left alone.
        const char* name;
        bool hasOutcome;
        int32_t outcome;
        std::vector<std::string> applied;
    };
    const SCase cases[] = {
        {"no outcome", false, 0, {"Strike:Hit"}},
        {"hit", true, 1, {"Strike:Hit"}},
        {"resisted", true, CTacticalUnit::OUTCOME_RESISTED, {"Strike:Slow"}},
        {"missed", true, 3, {}},
        {"dodged", true, 4, {}},
        {"immune", true, 5, {}},
        {"blocked", true, 6, {}},
        {"not affected", true, -1, {}},
    };
    SmartPtr<CSpellDef> strike = Spell("Strike");
    Place(A(), 0, 7);
    int32_t x = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTacticalUnit* enemy = AddUnitBeside(E(), x, 8);
        ASSERT_NE(enemy, nullptr);
        // The cast id grows with the column: the resisting enemy on column 2 is struck by cast 42.
        // The id found on its modifier therefore belongs to this cast and to no earlier one.
        STacticalCastRecord cast = CastAt(x, 8, 40 + x);
        if (c.hasOutcome) {
            // Outcomes are keyed by the target's object id. Leaving the entry out is a case of its
            // own, which counts as a hit.
            cast.outcomes[enemy->GetObjectID()] = c.outcome;
        }
        // Starts at -1, so a refused cast that still wrote an id would show.
        int32_t affected = -1;
        EXPECT_EQ(ApplyTacticalSpellAtTile(*strike, A(), x, 8, &affected, cast, 0), c.applied.empty() ? 0 : 1);
        EXPECT_EQ(SpellModifiers(*enemy), c.applied);
        EXPECT_TRUE(SpellModifiers(A()).empty());
        EXPECT_EQ(affected, c.applied.empty() ? -1 : enemy->GetObjectID());
        if (!c.applied.empty()) {
            EXPECT_EQ(SpellCastIDs(*enemy), std::vector<int32_t>{40 + x});
            EXPECT_EQ(cast.tacticalTargets, std::vector<int32_t>{enemy->GetObjectID()});
        }
        // The next case gets a column of its own, so no modifier from an earlier case can lie on
        // its target.
        ++x;
    }
}

TEST_F(TacticalSpellCastingTest, AllEnemiesFormTakesEveryEnemyOnceColumnsFirst)
{
    Place(A(), 0, 0);
    CTacticalUnit* friendly = AddUnitBeside(A(), 1, 1);
    CTacticalUnit& late = E();
    // This enemy was in the battle first but stands on the last column. It must come last in the
    // results, at (9, 2) after (3, 9) and (3, 10), which rules out both the order of joining and
    // an order by rows.
    Place(late, 9, 2);
    CTacticalUnit* early = AddUnitBeside(E(), 3, 9);
    CTacticalUnit* resisting = AddUnitBeside(E(), 3, 10);
    CTacticalUnit* carrying = AddUnitBeside(E(), 5, 5);
    ASSERT_TRUE(friendly && early && resisting && carrying);
    SmartPtr<CSpellDef> wither = Spell("Wither");
    // The carrying enemy took the spell before: it is passed over.
    STacticalCastRecord before = CastAt(5, 5);
    // An ordinary cast on one tile prepares the unit that already carries the spell. The army cast
    // below has another id, so this modifier counts as that of a different cast.
    ASSERT_EQ(ApplyTacticalSpellAtTile(*wither, A(), 5, 5, nullptr, before, 0), 1);
    ASSERT_EQ(SpellModifiers(*carrying), std::vector<std::string>{"Wither:Weaken"});

    STacticalCastRecord cast = CastAt(-1, -1, 2);
    cast.outcomes[resisting->GetObjectID()] = CTacticalUnit::OUTCOME_RESISTED;
    std::vector<STacticalApplyEntry> preview;
    // The last argument asks for a preview: the targets are listed with an affected id of -1 and
    // no unit is changed. Of the four enemies the one already carrying Wither is missing, which
    // leaves 3.
    ApplyTacticalSpellToAllEnemies(*wither, A(), cast, preview, 1);
    ASSERT_EQ(preview.size(), 3u);
    EXPECT_EQ(preview[0].x, 3);
    EXPECT_EQ(preview[0].affectedID, -1);
    EXPECT_TRUE(SpellModifiers(*early).empty()) << "a preview applies nothing";

    std::vector<STacticalApplyEntry> out;
    ApplyTacticalSpell(*wither, A(), cast, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].affectedID, early->GetObjectID());
    // A resisting enemy still counts as affected, because the spell has a modifier meant for that
    // outcome.
    EXPECT_EQ(out[1].affectedID, resisting->GetObjectID());
    EXPECT_EQ(out[2].affectedID, late.GetObjectID());
    EXPECT_EQ(SpellModifiers(*early), std::vector<std::string>{"Wither:Weaken"});
    EXPECT_EQ(SpellModifiers(*resisting), std::vector<std::string>{"Wither:Slow"});
    EXPECT_EQ(SpellModifiers(late), std::vector<std::string>{"Wither:Weaken"});
    // Still the single Weaken from the first cast; a second one would show as a second entry.
    EXPECT_EQ(SpellModifiers(*carrying), std::vector<std::string>{"Wither:Weaken"});
    EXPECT_TRUE(SpellModifiers(*friendly).empty());
    // The same record went through the preview as well, so 3 and not 6 shows that a preview adds
    // no targets.
    EXPECT_EQ(cast.tacticalTargets.size(), 3u);
}

TEST_F(TacticalSpellCastingTest, CasterModifierOfAnArmySpellAppliesOnce)
{
    Place(A(), 9, 9);
    CTacticalUnit* first = AddUnitBeside(A(), 2, 2);
    CTacticalUnit* second = AddUnitBeside(A(), 3, 3);
    Place(E(), 4, 4);
    ASSERT_TRUE(first && second);
    STacticalCastRecord cast = CastAt(-1, -1);
    std::vector<STacticalApplyEntry> out;
    // The spell pointer is a temporary that lives until the end of the full statement, so the
    // reference stays valid during the call.
    ApplyTacticalSpell(*Spell("Rally"), A(), cast, out);
    EXPECT_EQ(SpellModifiers(*first), std::vector<std::string>{"Rally:Cheer"});
    EXPECT_EQ(SpellModifiers(*second), std::vector<std::string>{"Rally:Cheer"});
    // Cheer goes to the other friends and Focus to the caster alone. Two friends are reached, so a
    // caster modifier applied once per target would appear twice here.
    EXPECT_EQ(SpellModifiers(A()), std::vector<std::string>{"Rally:Focus"}) << "the caster's own, once";
    EXPECT_TRUE(SpellModifiers(E()).empty());
}

TEST_F(TacticalSpellCastingTest, RadiusFormCoversItsAreaAndCentreOnlyModifiersStayAtTheCentre)
{
    Place(A(), 0, 0);
    CTacticalUnit& centre = E();
    Place(centre, 6, 6);
    CTacticalUnit* edge = AddUnitBeside(E(), 7, 7);
    CTacticalUnit* outside = AddUnitBeside(E(), 8, 6);   // beyond radius 1
    ASSERT_TRUE(edge && outside);
    STacticalCastRecord cast = CastAt(6, 6);
    // A preview lists tiles whether or not a unit stands there. Radius 1 gives 3 x 3 = 9 tiles, or
    // 2 x 2 = 4 in the corner where the rest falls off the map; 0.4 leaves the centre tile, and
    // the huge radius ends at 12 x 12 = 144.
    const struct
    {
        const char* spell;
        int32_t x;
        int32_t y;
        size_t tiles;
    } previews[] = {
        {"Quake", 6, 6, 9u},
        {"Spark", 6, 6, 1u},
        {"Quake", 0, 0, 4u},   // the battle map's corner
        {"Vast", 6, 6, size_t(MAP_SIZE * MAP_SIZE)},   // a huge radius covers the map, no more
    };
    for (const auto& p : previews) {
        SCOPED_TRACE(p.spell);
        std::vector<STacticalApplyEntry> preview;
        ApplyTacticalSpellInRadius(*Spell(p.spell), A(), p.x, p.y, cast, preview, 1);
        EXPECT_EQ(preview.size(), p.tiles);
    }
    // All four previews used the same cast record and must have left the units as they were.
    EXPECT_TRUE(SpellModifiers(centre).empty());

    std::vector<STacticalApplyEntry> out;
    ApplyTacticalSpell(*Spell("Quake"), A(), cast, out);
    EXPECT_EQ(SpellModifiers(centre), (std::vector<std::string>{"Quake:Shake", "Quake:Epicentre"}));
    EXPECT_EQ(SpellModifiers(*edge), std::vector<std::string>{"Quake:Shake"});
    EXPECT_TRUE(SpellModifiers(*outside).empty());
    // The real cast reports the two units it reached, not the 9 tiles of its area.
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(TacticalSpellCastingTest, RandomEnemyFormWithoutEnemiesDoesNothing)
{
    Place(A(), 0, 0);
    CTacticalUnit* friendly = AddUnitBeside(A(), 5, 5);
    ASSERT_NE(friendly, nullptr);
    // The enemy is struck down but its object can still be asked for its modifiers, so the test
    // can show that it was passed over.
    E().SetDestroyed(true, false);
    STacticalCastRecord cast = CastAt(-1, -1);
    std::vector<STacticalApplyEntry> out;
    ApplyTacticalSpell(*Spell("Doom"), A(), cast, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(SpellModifiers(*friendly).empty());
    EXPECT_TRUE(SpellModifiers(E()).empty()) << "a fallen enemy is none";

    // With one living enemy the random choice has a single result, which keeps the test steady.
    CTacticalUnit* enemy = AddUnitBeside(E(), 7, 7);
    ASSERT_NE(enemy, nullptr);
    ApplyTacticalSpell(*Spell("Doom"), A(), cast, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].affectedID, enemy->GetObjectID());
    EXPECT_EQ(SpellModifiers(*enemy), std::vector<std::string>{"Doom:Hit"});
}

TEST_F(TacticalSpellCastingTest, GroundSpellDoesNotStackOverAnotherCast)
{
    // The ground spell reaches the unit standing there and marks the tile.
    Place(E(), 6, 6);
    SmartPtr<CSpellDef> mire = Spell("Mire");
    STacticalCastRecord first = CastAt(6, 6, 1);
    // The answer is 0 although both modifiers land, so for this ground spell the return value does
    // not tell whether it took effect.
    EXPECT_EQ(ApplyTacticalSpellAtTile(*mire, A(), 6, 6, nullptr, first, 0), 0);
    EXPECT_EQ(SpellModifiers(E()), std::vector<std::string>{"Mire:Bog"});
    // The last argument names a cast whose own marks are disregarded. With -1 none is, so the mark
    // is found; with 1 the first cast's mark is left out and nothing remains.
    EXPECT_EQ(m_Battle->HasTileModifierOfSpell(6, 6, "Mire", -1), 1);
    EXPECT_EQ(m_Battle->HasTileModifierOfSpell(6, 6, "Mire", 1), 0) << "the first cast's own mark";
    // One tile, but two entries in the record.
    EXPECT_EQ(first.tileTargets.size(), 2u);

    // The new cast id makes the first mark a foreign one. It stops the whole second cast,
    // including the part for the unit, so Bog stays single.
    STacticalCastRecord second = CastAt(6, 6, 2);
    ApplyTacticalSpellAtTile(*mire, A(), 6, 6, nullptr, second, 0);
    EXPECT_EQ(SpellModifiers(E()), std::vector<std::string>{"Mire:Bog"});
    EXPECT_TRUE(second.tileTargets.empty());
    // Leaving out the first cast's mark would reveal one from the second.
    EXPECT_EQ(m_Battle->HasTileModifierOfSpell(6, 6, "Mire", 1), 0) << "no second mark";
}

TEST_F(TacticalSpellCastingTest, CastIsRequestedThenPerformedAndAppliedByItsProcess)
{
    CScopedRecordingPresentation recording;
    const CRecordingPresentation& presentation = recording.m_Presentation;
    CSmallWorldShell shell;
    Place(A(), 4, 4);
    Place(E(), 6, 4);
    // Turns the caster away from the target first; (2, 4) and (6, 4) lie on opposite sides of (4,
    // 4), so the facing checked later must come from the cast.
    A().SetFacing(A().GetDirectionToTile(2, 4));
    CUnit& caster = *A().GetWorldUnit();
    // Makes tactical spells cost 0.8 of their mana: 30 x 0.8 = 24, and 100 - 24 leaves the 76
    // checked below. Gold is not reduced, 20 - 5 = 15, and the 2 mana per turn is not taken at the
    // cast.
    caster.SetStoredStat("UnitStat_TacticalSpellManaCost_Multiplier", 0.8f);
    caster.RefreshStats();
    CPlayer& owner = *m_World->GetPlayer(A().GetOwner());
    owner.AdjustResource("Mana", 100.0f, 0, 0.0f, 0);
    owner.AdjustResource("Gold", 20.0f, 0, 0.0f, 0);
    m_World->LocalPlayerIndex = A().GetOwner();
    const int32_t lastCastID = m_World->CastIDCounter.load();

    // An unknown spell is turned down at the request already, so no event follows from it.
    EXPECT_EQ(CastTacticalSpellAt(&A(), "NoSuchSpell", 6, 4), 0);
    // The 1 says that the request was accepted. Cooldown, costs and facing change when the events
    // are delivered, hence the check in between.
    ASSERT_EQ(CastTacticalSpellAt(&A(), "Blast", 6, 4), 1);
    EXPECT_EQ(A().GetSpellCooldown("Blast"), 0) << "only requested";
    DeliverEvents();

    EXPECT_EQ(A().GetFacing(), A().GetDirectionToTile(6, 4));
    EXPECT_EQ(A().GetActionState(), TACTICAL_CAST_ANIMATION_TARGETED);
    EXPECT_EQ(A().IsCasting(), 1);
    EXPECT_EQ(A().GetMovesLeft(), 0) << "a spell takes every move left";
    EXPECT_FLOAT_EQ(owner.GetResourceAmount("Mana"), 76.0f) << "the caster's tactical cost, not the upkeep";
    EXPECT_FLOAT_EQ(owner.GetResourceAmount("Gold"), 15.0f);
    // Asked for in lower case, so the cooldown is found without regard to case.
    EXPECT_EQ(A().GetSpellCooldown("blast"), 3);
    EXPECT_EQ(m_Battle->GetResults()->GetAttackerSpellTally().at("Blast"), 1);
    EXPECT_EQ(presentation.Count("RequestMainScreenRefresh"), 1u);
    EXPECT_GE(presentation.Count("RefreshTacticalScreen"), 1u);

    // The time-out guard and, as the undrawn caster's hit came at once, the
    // effect process; nothing lands before the modifier delay is over.
    std::vector<SmartPtr<CProcess>> processes;
    shell.GetProcessManager()->FindProcessesOfType(CApplyTacticalModifierProcess::TYPE, processes, 0, 0);
    ASSERT_EQ(processes.size(), 2u);
    EXPECT_EQ(processes[0]->GetName(), "CTimeoutTestProcess");
    const auto* apply = dynamic_cast<const CApplyTacticalModifierProcess*>(processes[1].Get());
    ASSERT_NE(apply, nullptr);
    // Just one id was used up; the refused request for the unknown spell took none.
    EXPECT_EQ(apply->GetCast().castID, lastCastID + 1);
    // The spell's delay is 0.5 seconds. After 200 ms nothing may have landed; the 400 ms further
    // down bring the sum to 600, which is past the delay.
    shell.GetProcessManager()->Update(200);
    EXPECT_TRUE(SpellModifiers(E()).empty());
    EXPECT_FALSE(processes[1]->IsDead()) << "the guard's time-out does not drop a cast whose hit came";
    shell.GetProcessManager()->Update(400);
    EXPECT_TRUE(processes[1]->IsDead());
    EXPECT_EQ(A().IsCasting(), 0);
    shell.GetProcessManager()->Update(16);
    EXPECT_TRUE(processes[0]->IsDead()) << "the guard ends once the cast is over";
    EXPECT_EQ(SpellModifiers(E()), std::vector<std::string>{"Blast:Hit"});
    EXPECT_EQ(SpellCastIDs(E()), std::vector<int32_t>{lastCastID + 1});
}

TEST_F(TacticalSpellCastingTest, ClientKeepsTheHostsCastIdAndUnknownCastsFail)
{
    CSmallWorldShell shell;
    CTestGameContext context;
    context.m_GameType = IGameContext::GAME_NETWORKED;
    context.m_Host = false;
    SetGameContext(&context);
    // A client must not draw cast ids of its own, so the counter is noted before the cast and
    // compared after it.
    const int32_t lastCastID = m_World->CastIDCounter.load();
    STacticalCastRecord cast;
    cast.spellName = "Blast";
    cast.casterID = A().GetObjectID();
    cast.x = E().GetTileX();
    cast.y = E().GetTileY();
    // An id that is already filled in, as it reaches a client, has to come through unchanged.
    cast.castID = 77;
    // With this flag at 0 the cast sets no cooldown, though Blast defines one of 3.
    cast.cooldownFlag = 0;
    EXPECT_EQ(PerformTacticalCast(*m_Battle, cast), 1);
    EXPECT_EQ(cast.castID, 77);
    EXPECT_EQ(m_World->CastIDCounter.load(), lastCastID) << "the client's counter stays";
    EXPECT_EQ(A().GetSpellCooldown("Blast"), 0);

    STacticalCastRecord unknown = cast;
    unknown.spellName = "NoSuchSpell";
    EXPECT_EQ(PerformTacticalCast(*m_Battle, unknown), 0);
    // Starting again from the good record restores the spell name, so the unknown caster is the
    // one reason for the failure.
    unknown = cast;
    unknown.casterID = 99999;
    EXPECT_EQ(PerformTacticalCast(*m_Battle, unknown), 0);
    // The context is a local of this test, so the global pointer to it must be cleared before it
    // goes out of scope.
    SetGameContext(nullptr);
}

// The item whose spell the caster cast is used up after the cast and ends
// the unit's actions; a client leaves the request for the item to the host.
// Either way the map view's targeting for the caster ends.
TEST_F(TacticalSpellCastingTest, CastUsesThePendingItemAndEndsTheTargeting)
{
    struct SCase
    {
        // On host and client alike a pending item ends the unit's actions; the two differ in used,
        // since the client keeps the item until the host deals with it.
        const char* name;
        bool pending;
        bool client;
        bool actionsEnd;
        bool used;
    };
    const SCase cases[] = {
        {"no pending item", false, false, false, false},
        {"host", true, false, true, true},
        {"client", true, true, true, false},
    };
    SmartPtr<CGameItemType> draught;
    draught.Attach(FindGameItemType("Item_HealingDraught", 0));
    ASSERT_TRUE(draught);
    CSmallWorldShell shell;
    Place(A(), 4, 4);
    Place(E(), 6, 4);
    CUnit& caster = *A().GetWorldUnit();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedRecordingPresentation recording;
        CTestGameContext context;
        context.m_GameType = c.client ? IGameContext::GAME_NETWORKED : IGameContext::GAME_STANDARD;
        SetGameContext(&context);
        // The cases share one caster, and a case with an item ends its actions, so both
        // permissions are set again each time.
        A().SetCanMove(1);
        A().SetCanAttack(1);
        SmartPtr<CGameItem> item;
        item.Attach(m_World->CreateItem(draught.Get(), -1));
        ASSERT_TRUE(item);
        // The id is kept because the test's own reference holds the object alive even after use.
        // Whether the item has left the game is asked of the world by id.
        const int32_t itemID = item->GetItemID();
        caster.AddPersonalItem(item.Get());
        if (c.pending) {
            caster.SetPendingUseItem(item.Get());
        }
        STacticalCastRecord cast = CastAt(6, 4, 0);
        cast.spellName = "Strike";
        cast.casterID = A().GetObjectID();
        cast.cooldownFlag = 0;

        EXPECT_EQ(PerformTacticalCast(*m_Battle, cast), 1);
        DeliverEvents();
        EXPECT_EQ(A().CanMoveThisTurn(), c.actionsEnd ? 0 : 1);
        EXPECT_EQ(A().CanAct(), c.actionsEnd ? 0 : 1);
        SmartPtr<CGameItem> listed;
        listed.Attach(m_World->GetItemByID(itemID));
        EXPECT_EQ(listed.Get() == nullptr, c.used) << "a used item leaves the game";
        EXPECT_EQ(caster.GetPersonalItemCount(), c.used ? 0u : 1u);
        SmartPtr<CGameItem> stillPending;
        // The getter hands over a reference, which the smart pointer releases at the end of the
        // case.
        stillPending.Attach(caster.GetPendingUseItem());
        EXPECT_EQ(stillPending.Get() != nullptr, c.pending && !c.used);
        // The recording is new for each case, so the last call belongs to this cast. Ending the
        // targeting must come after any other call to the map view.
        EXPECT_EQ(recording.m_Presentation.m_Calls.back(),
                  "EndTacticalSpellTargeting " + std::to_string(A().GetObjectID()));

        // Takes back what the case left on the shared caster. Without it the unused item of the
        // first case would stay in the pack, and the host case would count 1 personal item where
        // it expects 0.
        caster.ClearPendingUseItem();
        caster.RemovePersonalItem(item.Get(), 1);
        // Cleared inside the loop, as the context is destroyed at the end of each pass.
        SetGameContext(nullptr);
    }
}
