/*
 * Drives the window and tree node that show one technology, mostly against the tech manager of a
 * live local player. A case changes the manager, a technology's cost or an unlock record, hands it
 * to the entry window, and reads back its texts, bar, cells or colours. The hover and highlight
 * tests go through a node instead, which makes its own entry window inside a tree view. Nodes live
 * in lists shared by the whole program and the tooltip manager is shared too, so both are emptied
 * after each test.
 */
#include "game/Screens/Research/ResearchTreeEntryWnd.h"

#include "engine/BoundingBox.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/CustomToolTipWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/TechData.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Player/UnlockInfo.h"
#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/TechDataInfoCard.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/Screens/Research/ResearchTreeEntryNode.h"
#include "game/Screens/Research/ResearchTreeUnlockEntryWnd.h"
#include "game/Screens/TreeSceneViewWindow.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
// Stands for pictures that have loaded: a window whose painter waits for
// its images stays dirty, and the null device never delivers them.
void DropPainters(MWin* window)
{
    // Children and rows are passed on unchecked, so a null one ends its branch of the recursion
    // here.
    if (window == nullptr) {
        return;
    }
    window->SetPainter(nullptr);
    for (uint32_t index = 0; index < window->GetChildCount(); ++index) {
        DropPainters(window->GetChildAt(index));
    }
    // A list's rows are drawn by the list, not children of it.
    if (auto* list = dynamic_cast<CCustomListBox*>(window)) {
        for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
            DropPainters(list->GetEntry(index));
        }
    }
}

// Shows at once and remembers the record it was given.
class CResearchNodeTipsWin : public CCustomToolTipWin
{
public:
    CResearchNodeTipsWin() : CCustomToolTipWin(3) {}
    int SetToolTip(int32_t, int32_t, int32_t, int32_t, const platform::RECT*, CToolTipData* tip) override
    {
        // Only the address is kept. That is enough to tell whether the record shown is the very
        // one a cell holds, and a cast can still find out its kind while its owner is alive.
        shownTip = tip;
        return 1;
    }
    void AvoidCursor(int32_t, int32_t) override {}
    int ShowToolTipWindow(bool show) override { return show ? 1 : 0; }
    bool UsesDelay() const override { return false; }

    CToolTipData* shownTip = nullptr;   // borrowed: compared only
};

// A node window of the sample tree over the live game on City_Test (the
// local player's tech manager), built from the install's layout.
class ResearchTreeEntryWndTest : public CMainGameWndTest
{
protected:
    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the lines below would go on with a game that was never set up.
        ASSERT_FALSE(HasFatalFailure());
        m_Player = LocalPlayer();
        ASSERT_NE(m_Player, nullptr);
        m_Techs = m_Player->GetTechManager();
        ASSERT_NE(m_Techs, nullptr);
        m_Entry = new CResearchTreeEntryWnd(&m_Root);
        // The grid and a positive width are preconditions for the tests: unlock cells are added to
        // the grid and rectangles are measured inside the window.
        ASSERT_NE(m_Entry->GetUnlockGrid(), nullptr);
        ASSERT_GT(m_Entry->GetWidth(), 0);
    }

    // GoogleTest calls this even when a test body stopped at a failed ASSERT, so the shared state
    // is cleaned here and not at the end of each test. The base goes last because the nodes were
    // made with the tech manager of its game.
    void TearDown() override
    {
        ClearResearchTreeNodes();
        if (GetToolTipManager() != nullptr) {
            // The manager was given the plain address of a fixture member. It must forget that
            // address while m_Tips still exists, and the fixture is destroyed right after this
            // function.
            GetToolTipManager()->UnregisterToolTipWindow(&m_Tips);
            ReleaseToolTipManager();
        }
        CMainGameWndTest::TearDown();
    }

    SmartPtr<CTechData> Tech(const char* name)
    {
        SmartPtr<CTechData> tech;
        tech.Attach(m_Techs->FindTechByName(name));
        // ASSERT cannot be used in a function that returns a value, so a missing technology is
        // only recorded here. Callers have to assert the returned pointer before they use it.
        EXPECT_TRUE(tech) << name;
        return tech;
    }

    std::string Text(uint32_t control) const
    {
        const char* text = m_Entry->GetStaticText(control);
        // A std::string must not be built from null. As a result a control without text and one
        // with empty text compare equal in the cases.
        return text != nullptr ? text : "";
    }

    void UseToolTips() { CreateToolTipManager()->RegisterToolTipWindow(m_Tips.GetWindowKind(), &m_Tips); }

    CPlayer* m_Player = nullptr;
    CTechManager* m_Techs = nullptr;
    CResearchTreeEntryWnd* m_Entry = nullptr;   // a child of m_Root
    CResearchNodeTipsWin m_Tips;
};

// The turns are the cost, less the stored points, divided by the research per turn and rounded up.
// With 50 points stored, costs of 30 and 50 leave nothing to gather: 0 turns and an empty label.
// Without a player the turns are -1 and the label falls back to the cost cut to a whole number, so
// 180.75 reads "180".
TEST_F(ResearchTreeEntryWndTest, TurnsTextShowsTurnsNothingWhenStoredPointsCoverTheCostOrTheCost)
{
    SmartPtr<CTechData> smelting = Tech("Tech_Smelting");
    SmartPtr<CTechData> masonry = Tech("Tech_Masonry");
    ASSERT_TRUE(smelting && masonry);
    const float rate = m_Player->GetResearchPerTurn(1, nullptr);
    ASSERT_GT(rate, 0.0f) << "the sample city gathers research";
    // The cases write their costs into the technology object itself, and the last one leaves
    // UNKNOWN_TECH_COST there, so the value is kept to be put back after the loop.
    const float savedCost = smelting->GetCostToReach();
    // Finishing another technology with 50 points to spare stores them.
    const float masonryCost = float(masonry->GetResearchCostFor(m_Techs));
    ASSERT_EQ(m_Techs->AddResearchPoints("Tech_Masonry", masonryCost + 50.0f), 1);
    ASSERT_FLOAT_EQ(m_Techs->GetResearchOverflow(), 50.0f);

    struct SCase
    {
        const char* name;
        float cost;
        bool withPlayer;
        int32_t turns;
        std::string text;
    };
    // The rate comes from the live city, so the expected count is worked out, not written down. At
    // a rate of 100, for example, the remaining 950 points take 9.5 turns, which becomes 10.
    const int32_t turnsFor1000 = int32_t(std::ceil((1000.0f - 50.0f) / rate));
    const SCase cases[] = {
        {"stored points cover the cost", 30.0f, true, 0, ""},
        {"stored points cover it exactly", 50.0f, true, 0, ""},
        {"points still to gather", 1000.0f, true, turnsFor1000, std::to_string(turnsFor1000)},
        // No player to gather research (a manager without owner): the cost.
        {"no research: the cost", 180.75f, false, -1, "180"},
        {"a cost outside the tree is held at the int's bound", CTechManager::UNKNOWN_TECH_COST, false, -1,
         std::to_string(INT32_MAX)},
    };
    CTechManager orphan;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        smelting->SetCostToReach(c.cost);
        m_Entry->SetTechManager(c.withPlayer ? m_Techs : &orphan);
        // The cost and the manager are in place before the technology is handed over. It is the
        // same object in every case, so a window that ignored a technology it already shows would
        // keep the text of the case before.
        m_Entry->SetTech(smelting.Get());
        EXPECT_EQ(m_Entry->GetTurns(), c.turns);
        EXPECT_EQ(Text(CResearchTreeEntryWnd::CONTROL_TURNS), c.text);
        EXPECT_EQ(Text(CResearchTreeEntryWnd::CONTROL_NAME), smelting->GetDisplayName());
    }
    smelting->SetCostToReach(savedCost);
}

TEST_F(ResearchTreeEntryWndTest, ProgressBarIsFullForALearnedTechnologyAndInTheCategoryColour)
{
    SmartPtr<CTechData> masonry = Tech("Tech_Masonry");
    SmartPtr<CTechData> smelting = Tech("Tech_Smelting");
    ASSERT_TRUE(masonry && smelting);
    ASSERT_EQ(m_Techs->UnlockTech("Tech_Masonry"), 1);
    const float cost = float(smelting->GetResearchCostFor(m_Techs));
    // A quarter of the cost does not complete the technology, hence the result 0, where the points
    // that finish Masonry in the test above give 1. With a cost of 200, 50 points are added and
    // the bar has to aim at 25.
    ASSERT_EQ(m_Techs->AddResearchPoints("Tech_Smelting", cost * 0.25f), 0);

    m_Entry->SetTechManager(m_Techs);
    auto* bar = dynamic_cast<CAnimatedSlider*>(m_Entry->GetControl(CResearchTreeEntryWnd::CONTROL_STATUS));
    ASSERT_NE(bar, nullptr);
    struct SCase { const char* name; CTechData* tech; int32_t target; };
    const SCase cases[] = {{"learned", masonry.Get(), 100}, {"a quarter gathered", smelting.Get(), 25}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Entry->SetTech(c.tech);
        EXPECT_EQ(bar->GetMaximum(), CResearchTreeEntryWnd::PROGRESS_RANGE);
        // The bar is still moving at this moment, so its target is compared and not the value it
        // currently shows.
        EXPECT_EQ(bar->GetTargetValue(), c.target);
        EXPECT_TRUE(bar->IsAnimating());
        const uint32_t colour = m_Techs->GetTechCategoryColor(m_Techs->GetTechCategoryIndex(c.tech->GetInternalName()));
        EXPECT_EQ(bar->GetTintColor(), colour);
    }
}

// Each unlock's cell: its plain text ("name", or "name: extra" only with an
// extra text), the card of its definition's kind, and the highlight tint
// on an improvement always, on a highlighted unlock only without a card.
TEST_F(ResearchTreeEntryWndTest, UnlockCellsTakeTheirKindsCardAndTint)
{
    // The case table and the unlock records hold plain pointers to these definitions, so the smart
    // pointers stay in scope for the whole test.
    SmartPtr<CImprovementType> outpost;
    outpost.Attach(FindImprovementTypeByName("Outpost"));
    SmartPtr<CGameItemType> sword;
    sword.Attach(FindGameItemType("Item_IronShortsword", 0));
    SmartPtr<CSpellDef> firebolt;
    ASSERT_NE(GetSpellRepository(), nullptr);
    firebolt.Attach(GetSpellRepository()->FindSpell("Spell_Firebolt"));
    SmartPtr<CUnitType> human;
    human.Attach(FindUnitTypeByName("Human_Male"));
    ASSERT_TRUE(outpost && sword && firebolt && human);

    enum ECard { PLAIN, IMPROVEMENT, ITEM, SPELL, UNIT_TYPE };
    struct SCase
    {
        const char* name;
        const CDataDefObject* definition;
        const char* extra;
        bool highlight;
        const char* text;
        ECard card;
        bool tinted;
    };
    const SCase cases[] = {
        {"improvement", outpost.Get(), "", false, "Outpost", IMPROVEMENT, true},
        {"item, highlighted", sword.Get(), "", true, "Iron Shortsword", ITEM, false},
        {"spell", firebolt.Get(), "", false, "Firebolt", SPELL, false},
        {"unit type", human.Get(), "", false, "Human", UNIT_TYPE, false},
        {"no definition, highlighted", nullptr, "", true, "Better roads", PLAIN, true},
        {"no definition, with extra text", nullptr, "+1 road level", false, "Better roads: +1 road level", PLAIN,
         false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SUnlockInfo unlock;
        unlock.definition = c.definition;
        // The title is the expected text up to its colon: "Better roads: +1 road level" gives
        // "Better roads". Without a colon find returns npos and substr takes the whole text, so
        // "Outpost" stays as it is.
        unlock.title = std::string(c.text).substr(0, std::string(c.text).find(':'));
        unlock.description = c.extra;
        unlock.icon = "Tech_Icon.png";
        unlock.highlight = c.highlight;
        CResearchTreeUnlockEntryWnd* cell = m_Entry->AddUnlockCell(unlock, m_Player->GetPlayerIndex());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetToolTipText(), c.text);
        CToolTipData* record = cell->GetToolTipRecord();
        ASSERT_NE(record, nullptr);
        switch (c.card) {
        case PLAIN:
            EXPECT_EQ(record->GetText(), c.text);
            EXPECT_EQ(record->GetRefresh(), 1);
            // A plain record must not belong to the info card family at all, so the cast goes to
            // the common base and not to one kind of card.
            EXPECT_EQ(dynamic_cast<CInfoCardToolTipBase*>(record), nullptr);
            break;
        case IMPROVEMENT:
            EXPECT_NE(dynamic_cast<CImprovementTypeInfoCard*>(record), nullptr);
            break;
        case ITEM:
            EXPECT_NE(dynamic_cast<CItemTypeInfoCard*>(record), nullptr);
            break;
        case SPELL:
            EXPECT_NE(dynamic_cast<CSpellDefInfoCard*>(record), nullptr);
            break;
        case UNIT_TYPE:
            EXPECT_NE(dynamic_cast<CUnitTypeInfoCard*>(record), nullptr);
            break;
        }
        // Cards place themselves; a plain text follows the mouse.
        EXPECT_EQ(record->HasExactPlacement(), c.card != PLAIN);
        // Comparing the two truth values checks both directions: a tinted cell must have the
        // highlight colour, and an untinted one, such as the highlighted item with its card, must
        // not.
        EXPECT_EQ(cell->GetImageColour() == CResearchTreeUnlockEntryWnd::UNLOCK_HIGHLIGHT_COLOUR, c.tinted)
            << std::hex << cell->GetImageColour();
    }
    // Cells from earlier cases stay in the grid, so the six cases must leave six entries, with
    // none replaced or merged.
    EXPECT_EQ(m_Entry->GetUnlockGrid()->GetEntryCount(), std::size(cases));
}

// The unit type's card carries its production cost for the player, rounded
// up to whole points.
TEST_F(ResearchTreeEntryWndTest, UnitTypeCellNotesTheWholeProductionCost)
{
    SmartPtr<CUnitType> human;
    human.Attach(FindUnitTypeByName("Human_Male"));
    ASSERT_TRUE(human);
    // The cell is built directly on the grid, not through AddUnlockCell, so that the card setter
    // can be called alone with a chosen player.
    CResearchTreeUnlockEntryWnd cell(m_Entry->GetUnlockGrid());
    cell.SetUnitTypeCard(human.Get(), m_Player->GetPlayerIndex());
    auto* card = dynamic_cast<CUnitTypeInfoCard*>(cell.GetToolTipRecord());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetPlayerIndex(), m_Player->GetPlayerIndex());
    // Any digit in the extra text is accepted, because the cost depends on the live game and the
    // wording around it is not what is tested.
    EXPECT_NE(card->GetExtraText().find_first_of("0123456789"), std::string::npos) << card->GetExtraText();
}

// Through the tree view, as the player hovers: over an unlock icon its own
// card shows, anywhere else on the node the technology's card; the node
// window is placed as the tree places it (flat, 255 units wide).
TEST_F(ResearchTreeEntryWndTest, HoverOverAnIconShowsItsCardElsewhereTheTechnologyCard)
{
    SmartPtr<CTechData> smelting = Tech("Tech_Smelting");
    ASSERT_TRUE(smelting);
    UseToolTips();
    MWin owner;
    owner.SetSize(1000, 700);
    CTreeSceneViewWindow view(&owner);
    view.SetSize(1000, 700);
    // No layout sizes this view, so its size is set by hand and its rectangles are worked out
    // before the node makes its graphics and the camera projects points.
    view.RecalculateRects();
    ASSERT_NE(view.GetScene(), nullptr);

    SmartPtr<CResearchTreeEntryNode> node;
    node.Attach(FindOrCreateResearchTreeNode(smelting.Get(), m_Techs));
    ASSERT_TRUE(node);
    // The node's window is asked for only after this call, which ties the node's graphics to the
    // view.
    ASSERT_EQ(node->CreateGraphics(&view), 1);
    node->SetPosition(0.0f, 0.0f);
    CResearchTreeEntryWnd* entry = node->GetWindow();
    ASSERT_NE(entry, nullptr);
    SmartPtr<CImprovementType> outpost;
    outpost.Attach(FindImprovementTypeByName("Outpost"));
    SUnlockInfo unlock;
    unlock.definition = outpost.Get();
    unlock.title = "Outpost";
    CResearchTreeUnlockEntryWnd* cell = entry->AddUnlockCell(unlock, m_Player->GetPlayerIndex());
    ASSERT_NE(cell, nullptr);
    // The new cell's rectangle is read below to find the icon's centre, so the rows have to be
    // laid out after the cell is added.
    entry->GetUnlockGrid()->LayoutRows();
    // The zoom changes where a point lands on the screen, so it is fixed before the projections
    // below.
    view.GetCamera()->SetZoom(600.0f, true);

    auto* graphic = dynamic_cast<CMWin3DGraphic*>(node->GetWindowGraphic());
    ASSERT_NE(graphic, nullptr);
    const platform::RECT& cellRect = cell->GetLayoutRect();
    const platform::RECT& window = entry->GetLayoutRect();
    struct SCase { const char* name; float x, y; bool icon; };
    const SCase cases[] = {
        {"over the icon", float(cellRect.left + cellRect.right) * 0.5f, float(cellRect.top + cellRect.bottom) * 0.5f,
         true},
        {"over the medallion", float(window.left) + 30.0f, float(window.top) + 48.0f, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        GFXMatrix world;
        graphic->GetWorldMatrix(&world);
        GFXVector2 screen;
        // This is the way of a hover in reverse: a point in the window's own units goes through
        // the graphic's world matrix into the scene, and the camera turns it into a screen point.
        // A cell from 20 to 60 across is aimed at 40.
        ASSERT_EQ(view.GetCamera()->Project(&screen, TransformCoord(GFXVector3{c.x, c.y, 0.0f}, world)), S_OK);
        // Without this reset the record of the previous case could pass for an answer to a hover
        // that showed nothing.
        m_Tips.shownTip = nullptr;
        const uintptr_t point = PackGuiPoint(int32_t(std::lround(screen.x)), int32_t(std::lround(screen.y)));
        // The message goes to the view, not to the node's window, so the view itself has to find
        // the node and the cell under the point.
        EXPECT_EQ(view.CallMessageCallback(MakeMWinMessage(MWIN_HOVER, view.GetId()), 0, point), 1);
        ASSERT_NE(m_Tips.shownTip, nullptr);
        if (c.icon) {
            EXPECT_EQ(m_Tips.shownTip, cell->GetToolTipRecord());
        } else {
            auto* card = dynamic_cast<CTechDataInfoCard*>(m_Tips.shownTip);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->GetTechName(), "Tech_Smelting");
            EXPECT_EQ(card->GetTurnsRemaining(), entry->GetTurns());
        }
    }
    // The shared lists keep the node until TearDown, while the view is a local that ends with this
    // test, so the scene is emptied first.
    view.ClearScene(false);
}

// The path highlight shows the selection frame in the category's hot
// colour; a node window is built again only when something in it changed.
TEST_F(ResearchTreeEntryWndTest, NodeHighlightTintsTheFrameAndOnlyAChangedWindowIsRebuilt)
{
    SmartPtr<CTechData> smelting = Tech("Tech_Smelting");
    ASSERT_TRUE(smelting);
    MWin owner;
    owner.SetSize(800, 600);
    CTreeSceneViewWindow view(&owner);
    view.SetSize(800, 600);
    view.RecalculateRects();
    SmartPtr<CResearchTreeEntryNode> node;
    node.Attach(FindOrCreateResearchTreeNode(smelting.Get(), m_Techs));
    ASSERT_TRUE(node);
    ASSERT_EQ(node->CreateGraphics(&view), 1);
    CResearchTreeEntryWnd* entry = node->GetWindow();
    ASSERT_NE(entry, nullptr);
    // The node has a fixed width and takes its height from the window's proportions: 255 units
    // wide with a window of 510 by 200 gives a height of 100.
    EXPECT_FLOAT_EQ(node->GetHeight(),
                    CResearchTreeEntryNode::DEFAULT_WIDTH * float(entry->GetHeight()) / float(entry->GetWidth()));
    const MWin* frame = entry->GetControl(CResearchTreeEntryWnd::CONTROL_SELECTION);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsHidden(false));

    // This has to come before the first build. A window still waiting for pictures stays dirty,
    // and the expected 0 for an unchanged window could not be reached.
    DropPainters(entry);
    // This build is the baseline: it leaves the window unchanged since its last build, so the
    // results that follow depend on the highlight alone.
    EXPECT_EQ(node->RefreshTexture(true), 1);
    EXPECT_EQ(node->RefreshTexture(false), 0) << "nothing changed since the last build";
    node->SetHighlighted(true);
    EXPECT_FALSE(frame->IsHidden(false));
    const uint32_t hot =
        m_Techs->GetTechCategoryHotColor(m_Techs->GetTechCategoryIndex(smelting->GetInternalName()));
    EXPECT_EQ(frame->GetTintColor(), hot);
    EXPECT_EQ(node->RefreshTexture(false), 1) << "the highlight changed the window";
    // One build uses up the change, so asking again without a new one has to answer 0.
    EXPECT_EQ(node->RefreshTexture(false), 0);
    node->SetHighlighted(false);
    EXPECT_TRUE(frame->IsHidden(false));
    // Opaque white leaves the frame's picture in its own colours, so nothing of the category's
    // colour remains once the highlight is gone.
    EXPECT_EQ(frame->GetTintColor(), 0xFFFFFFFFu);
    view.ClearScene(false);
}

// The node lists: one node a technology, found by name in any letter case;
// the default technology of a category is its first not yet learned.
TEST_F(ResearchTreeEntryWndTest, NodeListsFindOneNodeATechnologyAndTheFirstUnlearned)
{
    SmartPtr<CTechData> smelting = Tech("Tech_Smelting");
    SmartPtr<CTechData> engineering = Tech("Tech_Engineering");
    ASSERT_TRUE(smelting && engineering);
    const int32_t category = m_Techs->GetTechCategoryIndex("Tech_Smelting");
    ASSERT_GE(category, 0);
    // Nodes are listed by category. The count of 2 and the step from one technology to the next
    // below hold only if both are in the same list.
    ASSERT_EQ(m_Techs->GetTechCategoryIndex("Tech_Engineering"), category);
    SmartPtr<CResearchTreeEntryNode> first;
    first.Attach(FindOrCreateResearchTreeNode(smelting.Get(), m_Techs));
    SmartPtr<CResearchTreeEntryNode> again;
    again.Attach(FindOrCreateResearchTreeNode(smelting.Get(), m_Techs));
    SmartPtr<CResearchTreeEntryNode> second;
    second.Attach(FindOrCreateResearchTreeNode(engineering.Get(), m_Techs));
    EXPECT_EQ(first.Get(), again.Get());
    EXPECT_EQ(GetResearchTreeNodeCount(category), 2u);
    SmartPtr<CResearchTreeEntryNode> byName;
    byName.Attach(FindResearchTreeNodeByName("tech_ENGINEERING"));
    EXPECT_EQ(byName.Get(), second.Get());
    EXPECT_EQ(FindOrCreateResearchTreeNode(nullptr, m_Techs), nullptr);
    // An index with no category behind it counts as an empty list.
    EXPECT_EQ(GetResearchTreeNodeCount(7), 0u);

    // The order of the cases matters, since learned technologies stay learned: the third learns
    // Smelting and the fourth adds Engineering, which leaves none unlearned. The node for Smelting
    // was made first, so it is the first of the category.
    struct SCase { const char* name; const char* learn; const CTechManager* manager; const char* expected; };
    const SCase cases[] = {
        {"nothing learned: the first", nullptr, m_Techs, "Tech_Smelting"},
        {"no manager: the last", nullptr, nullptr, "Tech_Engineering"},
        {"first learned: the next", "Tech_Smelting", m_Techs, "Tech_Engineering"},
        {"all learned: the last", "Tech_Engineering", m_Techs, "Tech_Engineering"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.learn != nullptr) {
            ASSERT_EQ(m_Techs->UnlockTech(c.learn), 1);
        }
        SmartPtr<CTechData> picked;
        picked.Attach(GetDefaultCategoryTech(category, c.manager));
        ASSERT_TRUE(picked);
        EXPECT_STREQ(picked->GetInternalName(), c.expected);
    }
    // The smart pointers above still hold their nodes here, so the count shows that the lists let
    // go of them, not that the nodes are gone. TearDown then clears lists that are already empty.
    ClearResearchTreeNodes();
    EXPECT_EQ(GetResearchTreeNodeCount(category), 0u);
}

// SetUp gives the entry window no technology, so these messages also have to be answered by a
// window that shows nothing yet. An answer of 1 means the message was taken; releasing the left
// button gets 0 and is left to others.
TEST_F(ResearchTreeEntryWndTest, ClickSelectsAndMouseMovesAreSwallowed)
{
    struct SCase { uint32_t code; intptr_t answer; };
    const SCase cases[] = {
        {MWIN_LEFT_CLICK, 1}, {MWIN_BUTTON_CLICKED, 1}, {0x8036, 1}, {MWIN_MOUSE_MOVE, 1}, {MWIN_RIGHT_CLICK, 1},
        {MWIN_LEFT_UP, 0},
    };
    // No research tab: the click is still the node's.
    for (const SCase& c : cases) {
        EXPECT_EQ(m_Entry->HandleMessage(m_Entry, MakeMWinMessage(c.code, 0), 0, 0), c.answer) << std::hex << c.code;
    }
}
} // namespace
