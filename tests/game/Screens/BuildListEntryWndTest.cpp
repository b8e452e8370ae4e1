// The build list's improvement and tile-action rows over the main game
// window's live game (the install's row layout): the turns subtext, a city
// that cannot produce, the tile actions' cost subtexts, and the disabled
// look that no later image state undoes.
#include "game/Screens/BuildListEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Drives one stand-alone row, built in SetUp with a null list, through its improvement, demolish,
// clear-forest and disabled states, and reads back its texts, its card and the image state of its
// back. Expected wording comes from the game's own string table through Text, so the tests hold
// whatever the strings say. The cost test writes to the shared global definitions, so SetUp saves
// both costs and TearDown puts them back.
class BuildListEntryWndTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so its result is
        // checked here before a row is built on it.
        ASSERT_FALSE(HasFatalFailure());
        m_Row = std::make_unique<CBuildListEntryWnd>(nullptr);
        ASSERT_EQ(m_Row->BuildLayout(), S_OK);
        m_Defs = GetGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        // Saved only once m_Defs is known to be set. TearDown restores on the same condition, so a
        // SetUp that stops earlier never writes the zero defaults over the real costs.
        m_SavedDemolish = m_Defs->CostToDemolish;
        m_SavedClear = m_Defs->CostToClearForest;
    }

    void TearDown() override
    {
        if (m_Defs != nullptr) {
            m_Defs->CostToDemolish = m_SavedDemolish;
            m_Defs->CostToClearForest = m_SavedClear;
        }
        // The row goes while the base fixture it was built on is still up.
        m_Row.reset();
        CMainScreenPanelTest::TearDown();
    }

    static std::string Text(const char* key)
    {
        const char* text = classEditFieldWin::GetTableString("BuildListWnd", key, 0, 0);
        // Building a std::string from a null pointer is undefined, so a null result becomes an
        // empty text.
        return text != nullptr ? text : "";
    }

    std::unique_ptr<CBuildListEntryWnd> m_Row;
    COrvaneDefs* m_Defs = nullptr;
    float m_SavedDemolish = 0.0f;
    float m_SavedClear = 0.0f;
};

TEST_F(BuildListEntryWndTest, AnImprovementRowShowsItsTurnsOrThatNothingIsProduced)
{
    SmartPtr<CImprovementType> farm;
    farm.Attach(FindImprovementTypeByName("Farm"));
    ASSERT_TRUE(farm);
    // Without a city the turns are -1: the row says so.
    m_Row->SetImprovement(farm.Get(), nullptr);
    EXPECT_EQ(m_Row->GetTitle(), farm->GetDisplayName());
    EXPECT_EQ(m_Row->GetSubtext(), Text("NoProductionTurns"));
    EXPECT_EQ(m_Row->GetImprovementType(), farm.Get());
    EXPECT_FALSE(m_Row->IsTileAction());
    // A null type only lets the type go.
    m_Row->SetImprovement(nullptr, nullptr);
    EXPECT_EQ(m_Row->GetImprovementType(), nullptr);
    // The title outlives the type, so a filled title is no sign that the row still offers
    // something.
    EXPECT_EQ(m_Row->GetTitle(), farm->GetDisplayName());
}

// Hovering the row shows the type's card right of the list, naming the
// technology the improvement still needs.
TEST_F(BuildListEntryWndTest, AnImprovementRowCarriesTheTypesCardBesideTheList)
{
    SmartPtr<CImprovementType> farm;
    farm.Attach(FindImprovementTypeByName("Farm"));
    ASSERT_TRUE(farm);
    m_Row->SetImprovement(farm.Get(), nullptr);
    const MWin* back = m_Row->GetControl(CBuildListEntryWnd::CONTROL_BACK);
    ASSERT_NE(back, nullptr);
    SmartPtr<CToolTipData> tip;
    tip.Attach(back->GetToolTipData());   // a reference for the caller
    // The cast of a null tip is null too, so the next check catches a missing card as well as one
    // of another kind.
    const auto* card = dynamic_cast<const CImprovementTypeInfoCard*>(tip.Get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetImprovementType(), farm.Get());
    EXPECT_EQ(card->GetPlacement(), INFO_CARD_RIGHT);
    EXPECT_TRUE(card->GetRequiredTechMode());
    EXPECT_TRUE(card->GetShowCosts());
    EXPECT_TRUE(card->GetShowBenefits());
}

TEST_F(BuildListEntryWndTest, TheTileActionsPrintTheirCostsWithOneDecimalOrNone)
{
    struct SCase
    {
        float cost;
        const char* number;   // null: an empty subtext
    };
    // 3.004 is the rounding case: one decimal makes it 3.0, which must print as "3", while 2.5
    // keeps its decimal. A cost of zero prints no text at all.
    const SCase cases[] = {{2.5f, "2.5"}, {3.004f, "3"}, {0.0f, nullptr}, {12.0f, "12"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.cost);
        m_Defs->CostToDemolish = c.cost;
        m_Defs->CostToClearForest = c.cost;
        struct SKind
        {
            bool demolish;
            const char* title;
            const char* format;
        };
        // The same row takes both kinds at each cost, so each setter must also undo the other:
        // after SetDemolish(true), SetClearForest(true) has to leave IsDemolish false.
        for (const SKind& kind : {SKind{true, "DemolishTitle", "DemolishSubtext"},
                                  SKind{false, "ClearForestTitle", "ClearForestSubtext"}}) {
            if (kind.demolish) {
                m_Row->SetDemolish(true);
            } else {
                m_Row->SetClearForest(true);
            }
            EXPECT_EQ(m_Row->IsDemolish(), kind.demolish);
            EXPECT_EQ(m_Row->IsClearForest(), !kind.demolish);
            EXPECT_EQ(m_Row->GetImprovementType(), nullptr);
            EXPECT_EQ(m_Row->GetTitle(), Text(kind.title));
            std::string wanted;
            if (c.number != nullptr) {
                wanted = Text(kind.format);
                const size_t at = wanted.find("%s");
                // Checked first because replace throws when given npos as its position.
                ASSERT_NE(at, std::string::npos);
                wanted.replace(at, 2, c.number);
            }
            EXPECT_EQ(m_Row->GetSubtext(), wanted);
        }
    }
    // The loop ends on clear forest, so switching that off must leave neither action set.
    m_Row->SetClearForest(false);
    EXPECT_FALSE(m_Row->IsTileAction());
}

TEST_F(BuildListEntryWndTest, ADisabledRowKeepsItsDisabledLook)
{
    // The row's back shows its states.
    const MWin* back = m_Row->GetControl(CBuildListEntryWnd::CONTROL_BACK);
    ASSERT_NE(back, nullptr);
    m_Row->SetRowDisabled(true);
    m_Row->SetImageState(MWin::IMAGE_PRESSED);
    EXPECT_EQ(back->GetImageState(), MWin::IMAGE_DISABLED);
    m_Row->SetRowDisabled(false);
    // Enabling goes back to the normal image, not to the pressed one asked for while the row was
    // disabled.
    EXPECT_EQ(back->GetImageState(), MWin::IMAGE_NORMAL);
    m_Row->SetImageState(MWin::IMAGE_MOUSE_OVER);
    EXPECT_EQ(back->GetImageState(), MWin::IMAGE_MOUSE_OVER);
}
} // namespace
