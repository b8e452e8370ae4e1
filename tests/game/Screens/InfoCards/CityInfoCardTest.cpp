// A city's short card over the install's layouts: its name and its owner's
// crest over the owner's tint, its six values (unrest a whole percentage,
// the others with at most one decimal), a city whose owner is gone, and an
// empty card.
#include "game/Screens/InfoCards/CityInfoCard.h"

#include "engine/GUI/CustomListGrid.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/InfoCards/InfoCardRowReading.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class CityInfoCardTest : public ResourceRowTest
{
protected:
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        m_Window = std::make_unique<CInfoCardWnd>(&m_Root);
        m_Window->Initialize();
        ASSERT_NE(m_Window->GetListGrid(), nullptr);
    }

    void TearDown() override
    {
        // A window's destructor leaves its children: the layout's controls go first.
        if (m_Window) {
            m_Window->DeleteAllChildren();
        }
        m_Window.reset();
        ResourceRowTest::TearDown();
    }

    // A city of the player the world finds by its id.
    CCity* AddWorldCity(int32_t owner, const char* name, const std::vector<std::pair<const char*, float>>& resources)
    {
        CCity* city = AddPlayerCity(owner, name, resources);
        m_World->AddCity(city);
        return city;
    }

    // The card's two lines of cells, each as its cells' line types.
    std::vector<std::vector<int32_t>> Build(CCityInfoCard& card)
    {
        for (CInfoCardEntryWnd* row : m_Window->GetRowCache()) {
            row->SetInUse(false);
        }
        card.SetupInfoCard(m_Window.get());
        std::vector<std::vector<int32_t>> lines;
        const CCustomListGrid* grid = m_Window->GetListGrid();
        for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
            lines.push_back(CardRowTypes(ReadCardRows(Cells(index))));
        }
        return lines;
    }

    CCustomListGrid* Cells(uint32_t line) const
    {
        auto* row = dynamic_cast<CInfoCardListGridEntryWnd*>(m_Window->GetListGrid()->GetEntry(line));
        return row != nullptr ? row->GetInnerGrid() : nullptr;
    }

    // The value texts of the second line's cells, left to right.
    std::vector<std::string> Values() const
    {
        std::vector<std::string> values;
        const CCustomListGrid* cells = Cells(1);
        for (uint32_t index = 0; cells != nullptr && index < cells->GetEntryCount(); ++index) {
            if (const auto* cell = dynamic_cast<const CInfoCardUnitStatEntryWnd*>(cells->GetEntry(index))) {
                values.push_back(CardRowText(*cell, CInfoCardUnitStatEntryWnd::CONTROL_VALUE));
            }
        }
        return values;
    }

    std::unique_ptr<CInfoCardWnd> m_Window;
};

uint32_t TintOf(const CCityInfoCard& card)
{
    float colour[4] = {};
    card.GetTitleTintColor(colour);
    return InfoCardColourToARGB(colour[0], colour[1], colour[2], colour[3]);
}
} // namespace

TEST_F(CityInfoCardTest, TheNameAndCrestOverTheOwnersTintThenTheValues)
{
    CCity* city = AddWorldCity(0, "Emberfall", {});
    SmartPtr<CCityInfoCard> card(new CCityInfoCard(city));
    EXPECT_EQ(card->GetText(), "Emberfall");
    EXPECT_EQ(card->GetCardKind(), INFO_CARD_CITY);
    EXPECT_FALSE(card->IsEmpty());
    EXPECT_TRUE(card->HasTitleTint());
    EXPECT_TRUE(card->FitWidthToRows());
    // The relation colours carry a little noise of their own: within 9 a
    // channel of the owner's colour.
    const uint32_t tint = TintOf(*card);
    const uint32_t owner = Player(0).GetDisplayColor(1);
    for (int shift : {0, 8, 16, 24}) {
        EXPECT_NEAR(int32_t((tint >> shift) & 0xFFu), int32_t((owner >> shift) & 0xFFu), 9) << shift;
    }

    const std::vector<std::vector<int32_t>> lines = Build(*card);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<int32_t>{Title, Spacer, BigIcon}));
    EXPECT_EQ(CardRowText(*dynamic_cast<CInfoCardEntryWnd*>(Cells(0)->GetEntry(0)), 0), "Emberfall");
    // A stretching spacer first pushes the six value cells right.
    EXPECT_EQ(lines[1], (std::vector<int32_t>{Spacer, UnitStat, UnitStat, UnitStat, UnitStat, UnitStat, UnitStat}));
    // Both lines as wide as the wider, and at least 250 pixels.
    const int32_t width = m_Window->GetListGrid()->GetEntry(0)->GetWidth();
    EXPECT_GE(width, 250);
    EXPECT_EQ(m_Window->GetListGrid()->GetEntry(1)->GetWidth(), width);
}

TEST_F(CityInfoCardTest, UnrestIsAWholePercentAndTheOthersKeepOneDecimal)
{
    struct SCase
    {
        const char* name;
        float gold;
        float unrest;
        const char* goldText;
        const char* unrestText;
    };
    const SCase cases[] = {
        {"whole gold", 3.0f, 12.4f, "3", "12%"},
        {"half a gold", 3.5f, 12.6f, "3.5", "13%"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCity* city = AddWorldCity(0, c.name, {{"Gold", c.gold}, {"Unrest", c.unrest}});
        ASSERT_FLOAT_EQ(city->GetResourceValue("Gold", nullptr), c.gold) << "the fixture's gold";
        ASSERT_NEAR(city->GetResourceValue("Unrest", nullptr), c.unrest, 0.001f) << "the fixture's unrest";
        SmartPtr<CCityInfoCard> card(new CCityInfoCard(city));
        Build(*card);
        const std::vector<std::string> values = Values();
        ASSERT_EQ(values.size(), 6u);
        EXPECT_EQ(values[0], c.goldText);
        EXPECT_EQ(values[5], c.unrestText);
    }
}

TEST_F(CityInfoCardTest, ACityWithoutAnOwnerHasNoCrestAndAWhiteTint)
{
    SmartPtr<CTestHub> hub(new CTestHub());
    hub->SetOwner(-1);
    hub->SetName("Ruin");
    SmartPtr<CCity> city(new CCity(31));
    city->SetCityHub(hub.Get());
    city->SetCityName("Ruin");
    m_World->AddCity(city.Get());
    ASSERT_EQ(city->GetOwnerPlayer(), nullptr);
    SmartPtr<CCityInfoCard> card(new CCityInfoCard(city.Get()));
    EXPECT_EQ(TintOf(*card), 0xFFFFFFFFu);
    const std::vector<std::vector<int32_t>> lines = Build(*card);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], (std::vector<int32_t>{Title, Spacer}));
}

TEST_F(CityInfoCardTest, WithoutACityTheCardIsEmptyAndWritesNothing)
{
    SmartPtr<CCityInfoCard> plain(new CCityInfoCard(AddWorldCity(0, "Ashford", {})));
    ASSERT_EQ(Build(*plain).size(), 2u);
    SmartPtr<CCityInfoCard> card(new CCityInfoCard(nullptr));
    EXPECT_TRUE(card->IsEmpty());
    EXPECT_EQ(TintOf(*card), 0xFFFFFFFFu);
    EXPECT_EQ(Build(*card).size(), 2u) << "the rows shown stay";
}

// The card keeps the city's id only: a city gone (or a world gone) leaves
// the rows shown, with one warning, and the tint white.
TEST_F(CityInfoCardTest, ACityGoneWritesNothing)
{
    SmartPtr<CCityInfoCard> shown(new CCityInfoCard(AddWorldCity(0, "Ashford", {})));
    ASSERT_EQ(Build(*shown).size(), 2u);
    CCity* lost = AddPlayerCity(0, "Lost", {});   // never filed in the world
    SmartPtr<CCityInfoCard> card(new CCityInfoCard(lost));
    EXPECT_FALSE(card->IsEmpty());
    CTestLog log;
    EXPECT_EQ(Build(*card).size(), 2u) << "the rows shown stay";
    EXPECT_NE(log.Read().find("WARNING: CCityInfoCard: city " + std::to_string(lost->GetCityID()) + " is gone"),
              std::string::npos)
        << log.Read();
    EXPECT_EQ(TintOf(*card), 0xFFFFFFFFu);
    // A copy (as the map views keep one) names the same city.
    SmartPtr<CCityInfoCard> copy(new CCityInfoCard(*shown));
    EXPECT_TRUE(copy->IsSameToolTip(shown.Get()));
    EXPECT_EQ(copy->GetCityId(), shown->GetCityId());
}
