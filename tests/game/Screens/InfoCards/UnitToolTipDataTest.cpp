// A unit's card over the install's layouts: the header and the four stat
// cells, the immobilize block with its turns, the recruit reason of a
// wanderer, when the shown rows go out of date, and a card of a unit gone.
#include "game/Screens/InfoCards/UnitToolTipData.h"

#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Objects/NPCChamp.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class UnitToolTipDataTest : public ResourceRowTest
{
protected:
    static constexpr int32_t LOCAL = 0;
    static constexpr int32_t OTHER = 1;
    static constexpr int32_t RELATION_WAR = 1;

    void SetUp() override
    {
        ResourceRowTest::SetUp();
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        for (const char* table : {"UnitInfoCard.str", "MainGeneralContextSubWnd.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        m_World->TurnNumber = 3;
        m_Window = std::make_unique<CInfoCardWnd>(&m_Top);
        m_Window->Initialize();
        ASSERT_NE(m_Window->GetListGrid(), nullptr) << "the card window's layout has its list";
    }

    void TearDown() override
    {
        // A window's destructor leaves its children: the layout's controls go first.
        if (m_Window) {
            m_Window->DeleteAllChildren();
        }
        m_Window.reset();
        RunDeferredDeletion(1);
        m_Instances.clear();
        ResourceRowTest::TearDown();
    }

    // A unit of 20 hit points at full health, 12 eighths of a move.
    UnitPtr<CUnit> MakeCardUnit(int32_t owner, int32_t id)
    {
        UnitPtr<CUnit> unit = MakeUnit(owner, id);
        unit->SetName("Scout");
        unit->SetMaxHitPoints(20);
        unit->SetHitPoints(20);
        unit->SetMovesPerTurn(12);
        return unit;
    }

    // An "Immobilize" effect of that many turns (-1: for good) on the unit.
    void Immobilize(CUnit& unit, int32_t turns)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        const std::string name = "Snare" + std::to_string(m_Instances.size());
        modifier->SetInternalName(name.c_str(), 1);
        modifier->SetField("ModType", "Unit");
        modifier->SetField("Attribute", "Immobilize");
        modifier->SetField("Duration", std::to_string(turns).c_str());
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        ASSERT_TRUE(instance);
        ASSERT_EQ(unit.AddTemporaryModifier(instance.Get()), 1);
        m_Instances.push_back(instance);
    }

    // The card's rows, written afresh into the window.
    std::vector<CInfoCardEntryWnd*> Build(CUnitToolTipData& card)
    {
        card.SetupInfoCard(m_Window.get());
        std::vector<CInfoCardEntryWnd*> rows;
        CCustomListGrid* grid = m_Window->GetListGrid();
        for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
            rows.push_back(dynamic_cast<CInfoCardEntryWnd*>(grid->GetEntry(index)));
        }
        return rows;
    }

    // The value texts of the stat grid's cells, left to right.
    static std::vector<std::string> StatValues(CInfoCardEntryWnd* row)
    {
        std::vector<std::string> values;
        auto* grid = dynamic_cast<CInfoCardListGridEntryWnd*>(row);
        if (grid == nullptr || grid->GetInnerGrid() == nullptr) {
            return values;
        }
        for (uint32_t index = 0; index < grid->GetInnerGrid()->GetEntryCount(); ++index) {
            if (auto* cell = dynamic_cast<CInfoCardUnitStatEntryWnd*>(grid->GetInnerGrid()->GetEntry(index))) {
                values.push_back(cell->GetStaticText(CInfoCardUnitStatEntryWnd::CONTROL_VALUE));
            }
        }
        return values;
    }

    std::unique_ptr<CInfoCardWnd> m_Window;
    std::vector<SmartPtr<COrvaneGameModifierInstance>> m_Instances;
};
} // namespace

// A plain unit shows its header and its stat grid and nothing else; every
// row is as wide as the widest and at least 100 pixels. Moves kept as 12
// eighths (1.5) read 2: the number is taken up to a whole one.
TEST_F(UnitToolTipDataTest, APlainUnitShowsItsHeaderAndStatsOnly)
{
    UnitPtr<CUnit> unit = MakeCardUnit(LOCAL, 41);
    unit->SetHitPoints(13);
    CUnitToolTipData card(unit.get(), 0);
    EXPECT_EQ(card.GetText(), "Scout_41");

    const std::vector<CInfoCardEntryWnd*> rows = Build(card);
    ASSERT_EQ(rows.size(), 2u);
    for (const CInfoCardEntryWnd* row : rows) {
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetLineType(), ListGrid);
        EXPECT_GE(row->GetWidth(), 100);
        EXPECT_EQ(row->GetWidth(), rows[0]->GetWidth());
    }
    const std::vector<std::string> values = StatValues(rows[1]);
    ASSERT_EQ(values.size(), 4u) << "moves, attack, defence, hit points";
    EXPECT_EQ(values[0], "2");
    EXPECT_EQ(values[3], "13/20");
    EXPECT_FLOAT_EQ(card.GetShownHitPoints(), 13.0f);
    EXPECT_EQ(card.GetShownTurn(), 3);
}

// The immobilize block: the most turns left among the effects, "Turn" for
// one, and a permanent effect outlasts any count and reads "Permanent".
TEST_F(UnitToolTipDataTest, TheImmobilizeLineShowsTheLongestEffect)
{
    struct SCase
    {
        const char* name;
        std::vector<int32_t> turns;
        const char* shown;
    };
    const SCase cases[] = {
        {"one turn", {1}, "1 Turn"},
        {"the longer of two", {2, 5}, "5 turns"},
        {"permanent wins", {3, -1}, "Permanent"},
    };
    int32_t id = 50;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> unit = MakeCardUnit(LOCAL, id++);
        for (int32_t turns : c.turns) {
            Immobilize(*unit, turns);
        }
        CUnitToolTipData card(unit.get(), 0);
        const std::vector<CInfoCardEntryWnd*> rows = Build(card);
        // Header, stats, divider, the line, divider, the description.
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[2]->GetLineType(), DividerLine);
        auto* line = dynamic_cast<CInfoCardSingleStatEntryWnd*>(rows[3]);
        ASSERT_NE(line, nullptr);
        EXPECT_STREQ(line->GetStaticText(CInfoCardSingleStatEntryWnd::CONTROL_VALUE), "Immobilized");
        EXPECT_STREQ(line->GetStaticText(CInfoCardSingleStatEntryWnd::CONTROL_TITLE), c.shown);
        EXPECT_EQ(rows[5]->GetLineType(), Text);
        // An army card leaves the block out.
        CUnitToolTipData armyCard(unit.get(), 1);
        EXPECT_EQ(Build(armyCard).size(), 2u);
    }
}

// The shown rows stay while nothing they show changed; a new turn or a
// change of hit points makes the card count as another one.
TEST_F(UnitToolTipDataTest, TheCardIsRebuiltAfterANewTurnOrAHitPointChange)
{
    UnitPtr<CUnit> unit = MakeCardUnit(LOCAL, 60);
    CUnitToolTipData card(unit.get(), 0);
    CUnitToolTipData again(unit.get(), 0);
    Build(card);
    EXPECT_TRUE(card.IsSameToolTip(&again));

    unit->SetHitPoints(9);
    EXPECT_FALSE(card.IsSameToolTip(&again)) << "hit points changed";
    unit->SetHitPoints(20);
    EXPECT_TRUE(card.IsSameToolTip(&again));

    ++m_World->TurnNumber;
    EXPECT_FALSE(card.IsSameToolTip(&again)) << "a new turn";
    Build(card);
    EXPECT_TRUE(card.IsSameToolTip(&again)) << "rebuilt for the turn";

    CUnitToolTipData armyMode(unit.get(), 1);
    EXPECT_FALSE(card.IsSameToolTip(&armyMode)) << "another mode";
    UnitPtr<CUnit> other = MakeCardUnit(LOCAL, 61);
    CUnitToolTipData otherCard(other.get(), 0);
    EXPECT_FALSE(card.IsSameToolTip(&otherCard)) << "another unit";

    // Through the window: shown again unchanged it keeps its rows, after
    // a hit so the card window writes them anew from its cache.
    SmartPtr<CUnitToolTipData> shown(new CUnitToolTipData(unit.get(), 0));
    ASSERT_EQ(m_Window->SetToolTip(0, 0, 10, 10, nullptr, shown.Get()), 1);
    const uint32_t made = m_Window->GetRowsMadeLastBuild() + m_Window->GetRowsReusedLastBuild();
    ASSERT_GT(made, 0u);
    SmartPtr<CUnitToolTipData> next(new CUnitToolTipData(unit.get(), 0));
    m_Window->SetToolTip(0, 0, 10, 10, nullptr, next.Get());
    EXPECT_EQ(m_Window->GetHeldCard(), shown.Get()) << "the same card: the rows stay";
    unit->SetHitPoints(5);
    m_Window->SetToolTip(0, 0, 10, 10, nullptr, next.Get());
    EXPECT_EQ(m_Window->GetHeldCard(), next.Get()) << "hit points changed: built again";
}

// A wanderer the local player cannot recruit says why under its stats.
// When the answer changes the card does; a recruited champion is not asked.
TEST_F(UnitToolTipDataTest, AWandererSaysWhyItCannotBeRecruited)
{
    UnitPtr<CNPCChamp> wanderer(new CNPCChamp(1, nullptr, nullptr, nullptr));
    wanderer->SetOwner(OTHER);
    wanderer->SetObjectID(70);
    wanderer->SetName("Tobin");
    CUnitToolTipData card(wanderer.get(), 0);
    Build(card);
    EXPECT_TRUE(card.IsSameToolTip(&card));

    // A war is not ended by setting the relation back: it comes last.
    Player(LOCAL).SetRelationLevel(OTHER, RELATION_WAR);
    EXPECT_FALSE(card.IsSameToolTip(&card)) << "the answer changed";
    const std::vector<CInfoCardEntryWnd*> rows = Build(card);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[2]->GetLineType(), Label);
    const std::string reason = rows[2]->GetStaticText(CInfoCardLabelEntryWnd::CONTROL_VALUE);
    EXPECT_NE(reason.find("will not serve you"), std::string::npos) << reason;
    EXPECT_TRUE(card.IsSameToolTip(&card));

    wanderer->SetRecruited(1);
    EXPECT_TRUE(card.IsSameToolTip(&card)) << "a recruited champion is not asked again";
    EXPECT_EQ(Build(card).size(), 2u) << "nor does it say why";
}

// A card whose unit has left play writes no rows and says so; a card
// without a unit or a window without its list writes nothing.
TEST_F(UnitToolTipDataTest, ACardOfAUnitGoneStaysEmpty)
{
    UnitPtr<CUnit> unit = MakeCardUnit(LOCAL, 80);
    CUnitToolTipData card(unit.get(), 0);
    Build(card);
    ASSERT_EQ(m_Window->GetListGrid()->GetEntryCount(), 2u);
    unit->SetDestroyed(true, false);
    CTestLog log;
    EXPECT_TRUE(Build(card).empty()) << "the rows of before are gone too";
    EXPECT_EQ(log.Count("WARNING: CUnitToolTipData::SetupInfoCard: unit 80"), 1u) << log.Read();

    CUnitToolTipData empty(nullptr, 0);
    EXPECT_TRUE(empty.IsEmpty());
    empty.SetupInfoCard(m_Window.get());
    empty.SetupInfoCard(nullptr);
}

// A copy holds the unit on its own: the world map view keeps the heap copy
// of the card it built on the stack, which goes at the end of the hover.
TEST_F(UnitToolTipDataTest, ACopyHoldsItsUnitAndItsSnapshot)
{
    UnitPtr<CUnit> unit = MakeCardUnit(LOCAL, 90);
    SmartPtr<CUnitToolTipData> copy;
    {
        CUnitToolTipData card(unit.get(), 0);
        card.SetAnchorToTile(true);
        Build(card);
        copy = SmartPtr<CUnitToolTipData>(new CUnitToolTipData(card));
    }
    ASSERT_EQ(copy->GetUnit(), unit.get());
    EXPECT_TRUE(copy->IsAnchoredToTile());
    EXPECT_TRUE(copy->IsSameToolTip(copy.Get())) << "the snapshot came along";
    const int32_t held = unit->GetRefCount();
    copy.Reset();
    EXPECT_EQ(unit->GetRefCount(), held - 1) << "the copy's own reference went with it";
}

// A card outliving its game (a row deleted after the world's clear) would
// release its unit into a world no longer there: the clear's first step
// has every live card let go of what it holds, copies included.
TEST_F(UnitToolTipDataTest, TheWorldsClearTakesTheUnitOutOfEveryCard)
{
    UnitPtr<CUnit> unit = MakeCardUnit(LOCAL, 95);
    const int32_t before = unit->GetRefCount();
    SmartPtr<CUnitToolTipData> card(new CUnitToolTipData(unit.get(), 0));
    SmartPtr<CUnitToolTipData> copy(new CUnitToolTipData(*card));
    ASSERT_EQ(unit->GetRefCount(), before + 2);

    DropInfoCardGameObjects();
    EXPECT_EQ(card->GetUnit(), nullptr);
    EXPECT_EQ(copy->GetUnit(), nullptr);
    EXPECT_EQ(unit->GetRefCount(), before);
    card->SetupInfoCard(m_Window.get());
    EXPECT_FALSE(card->IsEmpty()) << "the key stays: the card is only emptied";
}
