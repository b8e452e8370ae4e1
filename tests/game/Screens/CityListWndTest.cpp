// The ledger's city list over a live headless game on the null device: the
// category headers and their order, the name sort flipping with each
// showing, idle cities last by construction, the cell formats and the
// headers that cannot be selected.
#include "game/Screens/CityListWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/CityListEntryWnd.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"
#include "tests/game/Screens/OpenLandCityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace
{
// The source kind of modifier instances granted by a city's ability bonus
// option (a specialisation's unlock).
constexpr int32_t ABILITY_BONUS_OPTION_SOURCE = 17;
// Compared with the m_PopupId of the request that OpenSelectedCityDetails leaves in the popup
// queue.
constexpr int32_t CITY_DETAILS_POPUP_KIND = 41;

// Takes its argument by value, so the caller's string stays as it was. The lambda takes unsigned
// char because std::tolower is undefined for negative values other than EOF, which a plain char
// above 127 can be.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

class CityListWndTest : public CMainScreenPanelTest
{
protected:
    CityListWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be checked here before going on.
        ASSERT_FALSE(HasFatalFailure());
        // The global pointer refers to a member of this fixture, so TearDown sets it back to null
        // before m_Manager is destroyed.
        SetOrvanePopupManager(&m_Manager);
        m_Page = new CCityListWnd(&m_Root);
        m_Page->LoadResources();
        ASSERT_NE(m_Page->PollResources(), 0);
        m_Page->Initialize();
        ASSERT_NE(m_Page->GetList(), nullptr);
    }

    void TearDown() override
    {
        m_Page->Hide(false);
        // Removing from the front until the length is zero leaves no request queued when the
        // manager is detached.
        while (m_Manager.GetQueueLength() != 0) {
            m_Manager.RemoveRequestAt(0);
        }
        SetOrvanePopupManager(nullptr);
        // The fixture drops its own references to cities and modifier instances before the base
        // class takes down what it set up.
        m_Cities.clear();
        m_Instances.clear();
        CMainScreenPanelTest::TearDown();
    }

    // The raw pointer is for the test's convenience: m_Cities holds a reference until TearDown, so
    // it stays usable for the whole test body.
    CCity* MakeCity(const char* name)
    {
        SmartPtr<CCity> city = MakeOpenLandCity(*m_World, m_Taken, m_Local, name);
        m_Cities.push_back(city);
        return city.Get();
    }

    // The city granted the specialisation's unlock, as its level-up bonus
    // option grants it.
    void Specialise(CCity& city, const char* unlock)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "Resource");
        modifier->SetField("Attribute", "Gold");
        // The amount is zero: what marks the city is the instance's source type and source name,
        // set below, not a change in its gold.
        modifier->SetField("Value", "0");
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        instance->SetSourceType(ABILITY_BONUS_OPTION_SOURCE);
        instance->SetSourceName(unlock);
        city.AddModifierInstance(instance.Get());
        m_Instances.push_back(instance);
    }

    void Reshow()
    {
        m_Page->Hide(false);
        m_Page->Show();
    }

    // Keeps one element for each list entry, null where the cast fails, so an index found in
    // Order() also fits Rows() and the list itself.
    std::vector<CCityListEntryWnd*> Rows() const
    {
        std::vector<CCityListEntryWnd*> rows;
        CCustomListBox* list = m_Page->GetList();
        for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
            rows.push_back(dynamic_cast<CCityListEntryWnd*>(list->GetEntry(index)));
        }
        return rows;
    }

    // The rows in order: "#<category>" for a header, the name for a city.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> order;
        for (CCityListEntryWnd* row : Rows()) {
            if (row == nullptr) {
                // A placeholder instead of a skipped row keeps the later positions right and shows
                // up readably in a failed comparison.
                order.push_back("(not a city list row)");
            } else if (row->IsHeader()) {
                order.push_back("#" + std::to_string(row->GetCategory()));
            } else {
                order.push_back(row->GetNameKey());
            }
        }
        return order;
    }

    std::vector<std::string> CityNames() const
    {
        std::vector<std::string> names;
        for (const std::string& entry : Order()) {
            // The empty check comes first because entry[0] is only meaningful for a name with
            // text; an unnamed city still counts as a city.
            if (entry.empty() || entry[0] != '#') {
                names.push_back(entry);
            }
        }
        return names;
    }

    // Gives the position of the first match, or -1 when absent: in {"#0", "Calder"} "Calder" gives
    // 1 and "#1" gives -1.
    static ptrdiff_t IndexOf(const std::vector<std::string>& order, const std::string& entry)
    {
        const auto found = std::find(order.begin(), order.end(), entry);
        return found == order.end() ? -1 : found - order.begin();
    }

    COrvanePopupManager m_Manager;
    CCityListWnd* m_Page = nullptr;   // a child of m_Root
    std::vector<SmartPtr<CCity>> m_Cities;
    std::vector<SmartPtr<COrvaneGameModifierInstance>> m_Instances;
};
} // namespace

TEST_F(CityListWndTest, AConclaveIsListedUnderItsHeaderAfterEveryPlainCityWhateverTheSort)
{
    MakeCity("Alderford");
    // By name this city would come before both others, so its place at the end can come only from
    // its category.
    CCity* conclave = MakeCity("Aaron's Rest");
    MakeCity("Zephyr");
    ASSERT_FALSE(HasFatalFailure());
    Specialise(*conclave, "UnlockConclave");
    ASSERT_EQ(CCityListWnd::GetCityCategory(conclave), 1);
    m_Page->Show();

    // Name both ways, gold, unrest and construction both ways.
    for (int32_t column : {-1, 0, 2, 2, 3, 3, 10, 10}) {
        SCOPED_TRACE("column " + std::to_string(column));
        if (column >= 0) {
            m_Page->SortByColumn(column);
        }
        const std::vector<std::string> order = Order();
        ASSERT_EQ(IndexOf(order, "#0"), 0);
        const ptrdiff_t conclaveHeader = IndexOf(order, "#1");
        ASSERT_GT(conclaveHeader, 0);
        EXPECT_EQ(IndexOf(order, "Aaron's Rest"), conclaveHeader + 1);
        // The conclave header and its single city must be the last two rows. With just these three
        // cities the order is #0, two plain cities, #1, Aaron's Rest: five rows, header at 5 - 2 =
        // 3.
        EXPECT_EQ(conclaveHeader, ptrdiff_t(order.size()) - 2) << "every plain city before the conclave header";
        EXPECT_EQ(std::count(order.begin(), order.end(), "#2") + std::count(order.begin(), order.end(), "#3"), 0)
            << "no header for a category without cities";
    }
}

TEST_F(CityListWndTest, TwoShowingsListTheCitiesAToZThenZToA)
{
    for (const char* name : {"marsh End", "Brookhollow", "Ashgrove", "Calder"}) {
        MakeCity(name);
    }
    ASSERT_FALSE(HasFatalFailure());
    m_Page->Show();
    std::vector<std::string> names = CityNames();
    ASSERT_GE(names.size(), 4u);
    // The expected order is built from the names actually listed, so cities beyond the four made
    // here would not upset the comparison.
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    EXPECT_EQ(names, expected) << "A..Z, letter case ignored";

    Reshow();
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(CityNames(), expected) << "Z..A";
    // CityNames leaves headers out, so the reversed names alone would not show whether the header
    // had moved to the bottom with the descending sort.
    EXPECT_EQ(Order().front(), "#0") << "the header stays first";
}

TEST_F(CityListWndTest, CitiesBuildingNothingSortLastWhenConstructionAscends)
{
    MakeCity("Quarrytown");
    MakeCity("Idlewick");
    MakeCity("Stonemere");
    ASSERT_FALSE(HasFatalFailure());
    m_Page->Show();
    // Two cities' first construction, as the cell shows it; the third
    // builds nothing.
    for (CCityListEntryWnd* row : Rows()) {
        // Header rows fail this cast and are passed over; only city rows have the construction
        // cell.
        auto* city = dynamic_cast<CCityListEntryWnd_City*>(row);
        if (city == nullptr) {
            continue;
        }
        const std::string name = city->GetNameKey();
        if (name == "Quarrytown") {
            city->SetStaticText(CCityListEntryWnd_City::CONTROL_TRAINING_TITLE, "Walls");
        } else if (name == "Stonemere") {
            // The small letter matters: by character code "Walls" (W is 87) would come before
            // "barracks" (b is 98), so the order expected below holds only if case is ignored.
            city->SetStaticText(CCityListEntryWnd_City::CONTROL_TRAINING_TITLE, "barracks");
        }
    }
    // The titles have to be in the cells before this call, since the sort is what must pick them
    // up.
    m_Page->SortByColumn(10);
    ASSERT_EQ(m_Page->GetColumnDirection(10), 1) << "the first click ascends";
    const std::vector<std::string> order = Order();
    const ptrdiff_t barracks = IndexOf(order, "Stonemere");
    const ptrdiff_t walls = IndexOf(order, "Quarrytown");
    // Idlewick would be first by name, and Stonemere after Quarrytown, so the expected order
    // cannot be a leftover of the name sort.
    const ptrdiff_t idle = IndexOf(order, "Idlewick");
    EXPECT_LT(barracks, walls);
    EXPECT_LT(walls, idle);
    auto* idleRow = dynamic_cast<CCityListEntryWnd_City*>(Rows()[size_t(idle)]);
    ASSERT_NE(idleRow, nullptr);
    // '~' is 126 in ASCII, above every letter, so a key starting with it sorts after any title
    // that starts with a letter.
    EXPECT_EQ(idleRow->GetConstructionKey()[0], '~');
}

TEST_F(CityListWndTest, CellsShowUnrestAsAPercentageAndAmountsWithOneDecimalAtMost)
{
    struct SCase
    {
        const char* name;
        bool unrest;
        float value;
        const char* text;
    };
    const SCase cases[] = {
        {"unrest 35", true, 35.0f, "35%"},
        {"unrest 0", true, 0.0f, "0%"},
        {"gold 12.0", false, 12.0f, "12"},
        {"gold 12.5", false, 12.5f, "12.5"},
        {"gold -4.5", false, -4.5f, "-4.5"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.unrest ? CCityListEntryWnd_City::FormatUnrest(c.value)
                                          : CCityListEntryWnd_City::FormatAmount(c.value);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(CityListWndTest, AHeaderCannotBeSelectedAndLeavesDetailsWithNothingToOpen)
{
    MakeCity("Harrowgate");
    ASSERT_FALSE(HasFatalFailure());
    m_Page->Show();
    CCustomListBox* list = m_Page->GetList();
    // One header and at least one city are needed, as entries 0 and 1 are both used below.
    ASSERT_GE(list->GetEntryCount(), 2u);
    auto* header = dynamic_cast<CCityListEntryWnd*>(list->GetEntry(0));
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(header->IsHeader());
    // The first selectable row is the first city.
    ASSERT_EQ(list->GetSelectedEntry(), list->GetEntry(1));
    EXPECT_NE(m_Page->GetSelectedCity(), nullptr);

    // Asking for the header must also clear the earlier choice: afterwards no city is selected,
    // rather than the first one still being so.
    list->SelectEntryAt(0, true);
    EXPECT_NE(list->GetSelectedEntry(), header);
    EXPECT_EQ(m_Page->GetSelectedCity(), nullptr);
    m_Page->OpenSelectedCityDetails();
    // The message code sits in the upper 16 bits of the second argument, with the lower 16 left at
    // zero. This tries the double-click route as well as the direct call above.
    m_Page->HandleMessage(m_Page, uint32_t(CCustomListBox::MSG_ROW_DOUBLE_CLICKED) << 16, 0, 0);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << "no city, no details";

    // The same call now queues one request, which shows that the empty queue before was due to the
    // missing city and not to a page that never opens details.
    list->SelectEntryAt(1, true);
    m_Page->OpenSelectedCityDetails();
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, CITY_DETAILS_POPUP_KIND);
}
