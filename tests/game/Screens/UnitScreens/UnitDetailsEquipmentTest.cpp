// The unit details screen's Equipment tab over a live headless game on the
// null device: a champion of the local player carrying fixture items (two
// blades, a dull club, a helm, two rings of one type, a tonic, a battle-only
// bomb, an anvil too heavy to wear, a crown above its level and a wig that
// is never listed). The rules without a window first, then the tab: its
// groups and marks, the action button, the previews, the message box for a
// second ring, the slot mate unmarked at once, the clamped index and the
// row pool, and the model's applied item changes reaching the shown tab.
#include "game/Screens/UnitScreens/UnitDetailsWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/Research/BreakthroughUnlockedHeaderEntry.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsEquipmentRules.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/ShellPresentation.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// DoubleClick packs this code into a message itself, so the tests reach the window's handler
// without any mouse input or hit test.
constexpr uint32_t EQUIPMENT_MSG_DOUBLE_CLICK = 0x8401;
// Text colours of a stat's value while an item is previewed: green for a gain, such as the blade's
// +3 attack, and red for a loss, such as the club's -2.
constexpr uint32_t EQUIPMENT_GREEN = 0xFF32C832;
constexpr uint32_t EQUIPMENT_RED = 0xFFE10000;

// Both arguments go into the XML unescaped, so they must hold no markup characters. The value
// stays text, which lets "-2" and "1000000" pass through without formatting.
std::string EquipmentStat(const char* stat, const char* value)
{
    return std::string("<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>") +
           stat + "</StrVal><Value>" + value + "</Value></GameModifier>";
}

// The stat name must match the one ButtonAndPreviewFollowTheSelectedRow looks up among the
// window's stat names. If the two differ, that test finds no row to check.
std::string EquipmentAttack(const char* value)
{
    return EquipmentStat("UnitStat_Attack", value);
}

// Each type carries just the fields that decide its group or its refusal: the ring is an accessory
// without a Type, the bomb is barred outside battle, the anvil fails on weight, the crown on its
// level 50 prerequisite, and the wig drops out through its Subtype. The order counts too, because
// groups list their items in definition order: the scroll test takes the blade as the first
// fixture row and the bomb as the last.
const std::string EQUIPMENT_FIXTURE =
    "<GameItemTypes>"
    "<GameItemType InternalName='Test_Eq_Blade'><DisplayName>Blade</DisplayName><Type>Weapon</Type>"
    "<CanBeEquipped>1</CanBeEquipped>" + EquipmentAttack("3") + "</GameItemType>"
    "<GameItemType InternalName='Test_Eq_Club'><DisplayName>Club</DisplayName><Type>Weapon</Type>"
    "<CanBeEquipped>1</CanBeEquipped>" + EquipmentAttack("-2") + "</GameItemType>"
    "<GameItemType InternalName='Test_Eq_Helm'><DisplayName>Helm</DisplayName><Type>Head</Type>"
    "<CanBeEquipped>1</CanBeEquipped></GameItemType>"
    "<GameItemType InternalName='Test_Eq_Ring'><DisplayName>Ring</DisplayName><IsAccessory>1</IsAccessory>"
    "</GameItemType>"
    "<GameItemType InternalName='Test_Eq_Tonic'><DisplayName>Tonic</DisplayName></GameItemType>"
    "<GameItemType InternalName='Test_Eq_Bomb'><DisplayName>Bomb</DisplayName><IsUsable>0</IsUsable>"
    "<UsableInBattle>1</UsableInBattle></GameItemType>"
    "<GameItemType InternalName='Test_Eq_Anvil'><DisplayName>Anvil</DisplayName><Type>Torso</Type>"
    "<CanBeEquipped>1</CanBeEquipped>" + EquipmentStat("UnitStat_CurrentWeight", "1000000") + "</GameItemType>"
    "<GameItemType InternalName='Test_Eq_Crown'><DisplayName>Crown</DisplayName><Type>Head</Type>"
    "<CanBeEquipped>1</CanBeEquipped><Prereq><Type>UnitStat_Level</Type><Attribute>50</Attribute></Prereq>"
    "</GameItemType>"
    "<GameItemType InternalName='Test_Eq_Wig'><DisplayName>Wig</DisplayName><Type>Head</Type>"
    "<CanBeEquipped>1</CanBeEquipped><Subtype>Hair</Subtype></GameItemType>"
    "</GameItemTypes>";

// The carried fixture items, in the order they are given to the champion.
const char* const EQUIPMENT_CARRIED[] = {"Test_Eq_Blade", "Test_Eq_Helm",  "Test_Eq_Ring",  "Test_Eq_Ring",
                                         "Test_Eq_Tonic", "Test_Eq_Bomb",  "Test_Eq_Anvil", "Test_Eq_Crown",
                                         "Test_Eq_Wig"};

// Searching backwards from position 0 can match just the start of the name, so this is a prefix
// test: "Test_Eq_Blade" gives 0 and passes, while a name with the prefix further in gives npos. A
// null type answers false, so callers can pass a row's PeekItemType() unchecked.
bool IsFixtureType(const CGameItemType* type)
{
    return type != nullptr && std::string(type->GetInternalName()).rfind("Test_Eq_", 0) == 0;
}

// Every test starts with a fresh champion carrying EQUIPMENT_CARRIED and with no window. Items
// given before Open() are listed when the window gets its message data; an item given later needs
// RefreshEquipment(true) before it has a row. Carried() and RowOf() hand out borrowed pointers, to
// be looked up again after items or rows change.
class UnitDetailsEquipmentTest : public CMainScreenPanelTest
{
protected:
    static void SetUpTestSuite()
    {
        // The base suite is set up before the fixture buffer is loaded. The types are loaded once
        // and shared by the tests, which look them up by name.
        CMainScreenPanelTest::SetUpTestSuite();
        ASSERT_EQ(GenericLoadXMLBuffer(EQUIPMENT_FIXTURE.data(), EQUIPMENT_FIXTURE.size(), "details_items.xml",
                                       nullptr, nullptr, 0),
                  S_OK);
    }

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked here before the world is used.
        ASSERT_FALSE(HasFatalFailure());
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("Human_Male"));
        ASSERT_TRUE(type);
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_CHAMPION, m_Local, "Hero", x, y, type.Get(), 1,
                                               1, -1, -1, -1));
        // The member takes its own reference, which outlives the local pointer. A unit that is not
        // a champion would turn into null here and stop the test at the next line.
        m_Champion = dynamic_cast<CChampion*>(made.Get());
        ASSERT_TRUE(m_Champion);
        for (const char* name : EQUIPMENT_CARRIED) {
            Give(name);
        }
        // Refusals are reported through the globally registered popup manager, so one has to be in
        // place before a row is double-clicked. SecondRingOfAKindShowsNoStackingAndStaysUnmarked
        // reads its queue.
        m_Popups = std::make_unique<COrvanePopupManager>(&m_Root);
        SetOrvanePopupManager(m_Popups.get());
    }

    void TearDown() override
    {
        // The tests of the rules never call Open(), so there may be no window. Where there is one,
        // it goes first, while the popup manager, the champion and the root it was built on still
        // exist.
        if (m_Window != nullptr) {
            m_Window->ReleaseResources();
            m_Window->DeleteAllChildren();
            delete m_Window;
            m_Window = nullptr;
        }
        // The global pointer is cleared before the manager is destroyed, so nothing can reach a
        // dead manager through it.
        SetOrvanePopupManager(nullptr);
        m_Popups.reset();
        // The champion's reference is dropped before the base class tears down what the champion
        // was created in.
        m_Champion.Reset();
        CMainScreenPanelTest::TearDown();
    }

    // A new item of the type, carried by the champion; borrowed.
    CGameItem* Give(const char* typeName)
    {
        SmartPtr<CGameItemType> type;
        type.Attach(FindGameItemType(typeName, 0));
        // GoogleTest's fatal assertions need a function returning void, so a missing type is
        // recorded with its name by a non-fatal check.
        EXPECT_TRUE(type) << typeName;
        SmartPtr<CGameItem> item;
        item.Attach(m_World->CreateItem(type.Get(), -1));
        m_Champion->AddPersonalItem(item.Get());
        return item.Get();
    }

    // Searches the champion's personal items, which no longer include an item once it is worn.
    // After one of the two rings is put on, Carried("Test_Eq_Ring") therefore returns the other.
    // The result is null when there are too few matches.
    CGameItem* Carried(const char* typeName, int32_t nth = 0) const
    {
        for (uint32_t index = 0; index < m_Champion->GetPersonalItemCount(); ++index) {
            CGameItem* item = m_Champion->PeekPersonalItem(index);
            // The short circuit lowers nth for matching items alone. With nth 1 and two rings, the
            // first ring compares 1 with 0 and leaves nth at 0, and the second ring then matches.
            if (item != nullptr && item->GetTypeName() == typeName && nth-- == 0) {
                return item;
            }
        }
        return nullptr;
    }

    // The window on the champion's Equipment tab.
    void Open()
    {
        m_Window = new CUnitDetailsWnd(&m_Root);
        m_Window->LoadResources();
        // Loading may depend on queued events, so they are delivered between polls. The limit of
        // 50 passes turns a load that never finishes into a failed assertion below instead of a
        // hang.
        for (int32_t pass = 0; pass < 50 && m_Window->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Window->PollResources(), 0);
        SmartPtr<CUnitDetailsWndMessageData> data(new CUnitDetailsWndMessageData(m_Champion.Get(), 0, 0));
        m_Window->SetMessageData(data.Get());
        // The other helpers use List() without a null check and rely on this assertion. Callers
        // wrap Open() in ASSERT_NO_FATAL_FAILURE because a failure here returns from Open() alone.
        ASSERT_NE(List(), nullptr);
    }

    CCustomListBox* List() const
    {
        return dynamic_cast<CCustomListBox*>(m_Window->GetDetailsControl(CUnitDetailsWnd::CONTROL_EQUIPMENT_LIST));
    }

    // The rows of the fixture's items, in list order.
    std::vector<CUnitDesignEntryWnd*> FixtureRows() const
    {
        std::vector<CUnitDesignEntryWnd*> rows;
        for (uint32_t index = 0; index < List()->GetEntryCount(); ++index) {
            // Headers and line ends fail the cast, and rows of items from outside the fixture fail
            // the type check, so the tests do not depend on what else the champion owns.
            auto* row = dynamic_cast<CUnitDesignEntryWnd*>(List()->GetEntry(index));
            if (row != nullptr && IsFixtureType(row->PeekItemType())) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    // Compares the item itself and not its type, which tells two rings of one type apart. Null
    // means the item has no row in the list at the moment.
    CUnitDesignEntryWnd* RowOf(const CGameItem* item) const
    {
        for (CUnitDesignEntryWnd* row : FixtureRows()) {
            SmartPtr<CGameItem> shown;
            shown.Attach(row->GetGameItem());
            if (shown.Get() == item) {
                return row;
            }
        }
        return nullptr;
    }

    void Select(CUnitDesignEntryWnd* row)
    {
        ASSERT_NE(row, nullptr);
        // Two selections have to agree: the list's own selected entry, and the window's selected
        // row, which the action button and the stat preview follow.
        List()->SetSelectedEntry(row, false, false);
        m_Window->SelectItemRow(row);
    }

    void DoubleClick(CUnitDesignEntryWnd* row)
    {
        // The row travels as an integer in the last argument. It is cast to the list entry base
        // first, so that the number holds the address of that base even if the row class has other
        // bases.
        m_Window->HandleMessage(row, MakeMWinMessage(EQUIPMENT_MSG_DOUBLE_CLICK, 0), 0,
                                reinterpret_cast<uintptr_t>(static_cast<CCustomListBoxEntry*>(row)));
    }

    // The button's own state: the screen itself stays hidden in these tests.
    bool ButtonHidden() const
    {
        const MWin* button = m_Window->GetDetailsControl(CUnitDetailsWnd::CONTROL_ACTION_BUTTON);
        // A missing button counts as hidden, so expecting false from this method also proves that
        // the button exists.
        return button == nullptr || button->IsHidden(false);
    }

    std::string ButtonTip() const
    {
        MWin* button = m_Window->GetDetailsControl(CUnitDetailsWnd::CONTROL_ACTION_BUTTON);
        if (button == nullptr) {
            // A marker text keeps a missing button apart from a button without a tooltip, which
            // gives an empty string.
            return "<no button>";
        }
        SmartPtr<CToolTipData> tip;
        tip.Attach(button->GetToolTipData());
        return tip ? tip->GetText() : "";
    }

    // Looks the key up in the screen's string table, so the checks hold whatever the wording is.
    // The rules return the bare keys, such as "CannotUse", while the window shows the looked-up
    // text; only checks on the window go through this.
    static std::string Text(const char* name) { return classEditFieldWin::GetTableString("UnitDetailsWnd", name, 1, 0); }

    SmartPtr<CChampion> m_Champion;
    // Created by Open() and deleted in TearDown(); null in tests that never open the screen.
    CUnitDetailsWnd* m_Window = nullptr;
    std::unique_ptr<COrvanePopupManager> m_Popups;
};

// ---- The rules ----

TEST_F(UnitDetailsEquipmentTest, GroupsCarriedAndWornItemsByKindInDefinitionOrder)
{
    CGameItem* club = Give("Test_Eq_Club");
    // The club is worn so that the collected groups contain an item from a slot as well as carried
    // ones. It is the one entry expected to be marked as equipped.
    ASSERT_EQ(m_Champion->EquipItem(ITEM_SLOT_WEAPON, club), 1);
    std::vector<SDetailsEquipmentEntry> groups[DETAILS_ITEM_GROUP_COUNT];
    CollectDetailsEquipment(*m_Champion, groups);
    // The count is summed over all groups. The wig's group of -1 is never compared, because its
    // expected count of 0 means no entry may turn up at all.
    struct SCase { const char* type; int32_t group; int32_t equipped; int32_t disabled; int32_t count; };
    const SCase cases[] = {
        {"Test_Eq_Blade", DETAILS_ITEM_WEAPONS, 0, 0, 1},
        {"Test_Eq_Club", DETAILS_ITEM_WEAPONS, 1, 0, 1},
        {"Test_Eq_Helm", DETAILS_ITEM_ARMOR, 0, 0, 1},
        {"Test_Eq_Anvil", DETAILS_ITEM_ARMOR, 0, 1, 1},   // too heavy to wear
        {"Test_Eq_Crown", DETAILS_ITEM_ARMOR, 0, 1, 1},   // above the champion's level
        {"Test_Eq_Ring", DETAILS_ITEM_EQUIPMENT, 0, 0, 2},
        {"Test_Eq_Tonic", DETAILS_ITEM_OTHER, 0, 0, 1},
        {"Test_Eq_Bomb", DETAILS_ITEM_OTHER, 0, 1, 1},    // not usable outside battle
        {"Test_Eq_Wig", -1, 0, 0, 0},                     // hair is never listed
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        int32_t found = 0;
        // All groups are searched, so an item filed under the wrong one fails the group check by
        // name and is not merely counted as missing.
        for (int32_t group = 0; group < DETAILS_ITEM_GROUP_COUNT; ++group) {
            for (const SDetailsEquipmentEntry& entry : groups[group]) {
                if (entry.item->GetTypeName() != c.type) {
                    continue;
                }
                ++found;
                EXPECT_EQ(group, c.group);
                EXPECT_EQ(entry.equipped, c.equipped);
                EXPECT_EQ(entry.disabled, c.disabled);
            }
        }
        EXPECT_EQ(found, c.count);
    }
    for (const std::vector<SDetailsEquipmentEntry>& group : groups) {
        // Starting at 1 compares neighbours and skips groups with fewer than two entries. Equal
        // numbers are allowed because the two rings share one type.
        for (size_t index = 1; index < group.size(); ++index) {
            EXPECT_LE(group[index - 1].item->PeekItemType()->GetSequenceNumber(),
                      group[index].item->PeekItemType()->GetSequenceNumber());
        }
    }
}

TEST_F(UnitDetailsEquipmentTest, ActionButtonFollowsTheItemAndWhyItCannotBeWorn)
{
    // With one ring worn, the ring type is refused as already equipped. Without this step the "a
    // second ring" case would find nothing in its way.
    ASSERT_EQ(m_Champion->EquipAccessory(Carried("Test_Eq_Ring")), 1);
    // The militia stands in for a unit that can be passed to the rule but is not a champion.
    UnitRef militia = MakeUnit(m_Local, m_Champion->GetTileX(), m_Champion->GetTileY());
    ASSERT_TRUE(militia);
    struct SCase
    {
        const char* name;
        const char* type;   // null: no type
        // Handed to the rule as it is. The test never puts the blade on, so the switch from Equip
        // to Unequip between the two champion blade cases comes from this flag and not from the
        // champion's slots.
        bool marked;
        const CUnit* unit;
        int32_t kind;
        int32_t enabled;
        const char* label;
        const char* tooltip;
    };
    const SCase cases[] = {
        {"a tonic is used", "Test_Eq_Tonic", false, m_Champion.Get(), DETAILS_ACTION_USE, 1, "Use", "Use"},
        {"a bomb waits for battle", "Test_Eq_Bomb", false, m_Champion.Get(), DETAILS_ACTION_USE, 0, "Use",
         "CannotUseTactical"},
        {"a blade is worn", "Test_Eq_Blade", false, m_Champion.Get(), DETAILS_ACTION_EQUIP, 1, "Equip", "Equip"},
        {"a worn blade comes off", "Test_Eq_Blade", true, m_Champion.Get(), DETAILS_ACTION_UNEQUIP, 1, "Unequip",
         "Unequip"},
        {"the crown needs level 50", "Test_Eq_Crown", false, m_Champion.Get(), DETAILS_ACTION_EQUIP, 0, "Equip",
         "CannotEquipLevelRequirement"},
        {"the anvil overloads", "Test_Eq_Anvil", false, m_Champion.Get(), DETAILS_ACTION_EQUIP, 0, "Equip",
         "CannotEquipEncumberance"},
        {"a second ring", "Test_Eq_Ring", false, m_Champion.Get(), DETAILS_ACTION_EQUIP, 0, "Equip",
         "CannotEquipAccessoryAlreadyEquipped"},
        // Reasons 1 and 3: a click would do nothing, so the button says so.
        {"a unit that is no champion", "Test_Eq_Blade", false, militia.Get(), DETAILS_ACTION_EQUIP, 0, "Equip",
         "CannotUse"},
        {"no type", nullptr, false, m_Champion.Get(), DETAILS_ACTION_EQUIP, 0, "Equip", "CannotUse"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CGameItemType> type;
        // A case without a type leaves the pointer empty, so the rule is called with null and must
        // still return a visible, disabled button.
        if (c.type != nullptr) {
            type.Attach(FindGameItemType(c.type, 0));
            ASSERT_TRUE(type);
        }
        const SDetailsItemAction action = BuildDetailsItemAction(type.Get(), c.marked, c.unit);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.enabled, c.enabled);
        EXPECT_EQ(action.hidden, 0);
        EXPECT_EQ(action.label, c.label);
        EXPECT_EQ(action.tooltip, c.tooltip);
    }
}

// ---- The tab ----

TEST_F(UnitDetailsEquipmentTest, ListsGroupsUnderHeadersAndNeverMarksOtherItems)
{
    CGameItem* club = Give("Test_Eq_Club");
    ASSERT_EQ(m_Champion->EquipItem(ITEM_SLOT_WEAPON, club), 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    // Headers in group order, each followed by its line end.
    std::vector<std::string> headers;
    for (uint32_t index = 0; index < List()->GetEntryCount(); ++index) {
        if (dynamic_cast<CBreakthroughUnlockedHeaderEntry*>(List()->GetEntry(index)) != nullptr) {
            const MWin* title = List()->GetEntry(index)->GetControl(CBreakthroughUnlockedHeaderEntry::CONTROL_TITLE);
            headers.push_back(title != nullptr && title->GetText() != nullptr ? title->GetText() : "");
            // A header at the very end would have no line end to read, so the index is checked
            // before the next entry is touched.
            ASSERT_LT(index + 1, List()->GetEntryCount());
            EXPECT_EQ(List()->GetEntry(index + 1)->GetHeight(), 1);
        }
    }
    // Comparing the whole vector catches a missing, doubled or misplaced header at once. All four
    // are expected because the fixture puts at least one item into each group.
    EXPECT_EQ(headers, (std::vector<std::string>{Text("Weapons"), Text("Armor"), Text("Equipment"), Text("Other")}));
    int32_t lastGroup = -1;
    for (CUnitDesignEntryWnd* row : FixtureRows()) {
        // The group of a row may stay the same or rise from one row to the next, but not fall.
        // Starting from -1 lets the first row belong to any group.
        const int32_t group = GetDetailsCarriedItemGroup(*row->PeekItemType());
        EXPECT_GE(group, lastGroup) << row->PeekItemType()->GetInternalName();
        lastGroup = group;
        EXPECT_NE(row->PeekItemType()->GetInternalName(), std::string("Test_Eq_Wig"));
        SmartPtr<CGameItem> item;
        item.Attach(row->GetGameItem());
        EXPECT_EQ(row->IsChosen(), item.Get() == club ? 1 : 0) << row->PeekItemType()->GetInternalName();
    }
    // Other items stay unmarked even when the marks are refreshed.
    m_Window->RefreshEquippedMarks();
    EXPECT_EQ(RowOf(Carried("Test_Eq_Tonic"))->IsChosen(), 0);
    EXPECT_EQ(RowOf(Carried("Test_Eq_Bomb"))->IsChosen(), 0);
}

// Each header with its line end fills one line of the list, and the list's
// arrows bring the last group into view and back: no item is out of reach.
TEST_F(UnitDetailsEquipmentTest, HeadersFitTheListAndItsArrowsReachEveryGroup)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    CCustomListBox* list = List();
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        const MWin* header = dynamic_cast<CBreakthroughUnlockedHeaderEntry*>(list->GetEntry(index));
        // Rows scrolled out of view are hidden, and the loops further down rely on that as well.
        // Positions are compared for visible headers alone.
        if (header == nullptr || header->IsHidden(false)) {
            continue;
        }
        ASSERT_LT(index + 1, list->GetEntryCount());
        const MWin* lineEnd = list->GetEntry(index + 1);
        // A header at the left edge, a line end at the same height and a joint width within the
        // list's together mean that the pair shares one line.
        EXPECT_EQ(header->GetX(), 0);
        EXPECT_EQ(lineEnd->GetY(), header->GetY());
        EXPECT_LE(header->GetWidth() + lineEnd->GetWidth(), list->GetWidth());
    }
    MWin* up = m_Window->GetDetailsControl(CUnitDetailsWnd::CONTROL_EQUIPMENT_UP);
    MWin* down = m_Window->GetDetailsControl(CUnitDetailsWnd::CONTROL_EQUIPMENT_DOWN);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // Sends the list the click message with the arrow's id, as a real press would, and leaves the
    // scrolling to the list.
    const auto press = [list](const MWin* arrow) {
        list->OnMessage(MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(arrow->GetId())), 0, 0);
    };
    CUnitDesignEntryWnd* last = RowOf(Carried("Test_Eq_Bomb"));
    CUnitDesignEntryWnd* first = RowOf(Carried("Test_Eq_Blade"));
    ASSERT_NE(last, nullptr);
    ASSERT_NE(first, nullptr);
    // If the last row were visible from the start, the presses below would prove nothing, so the
    // test insists on a list that needs scrolling.
    ASSERT_TRUE(last->IsHidden(false)) << "the fixture's four groups fit the list: nothing to scroll";
    EXPECT_FALSE(down->IsHidden(false));
    // The limit of 20 presses ends the loop when the arrow does not scroll, and the check after it
    // then fails.
    for (int32_t presses = 0; presses < 20 && last->IsHidden(false); ++presses) {
        press(down);
    }
    EXPECT_FALSE(last->IsHidden(false));
    // The first row must have left the view, or the way back up would have nothing to show.
    EXPECT_TRUE(first->IsHidden(false));
    for (int32_t presses = 0; presses < 20 && first->IsHidden(false); ++presses) {
        press(up);
    }
    EXPECT_FALSE(first->IsHidden(false));
}

TEST_F(UnitDetailsEquipmentTest, ButtonAndPreviewFollowTheSelectedRow)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::vector<std::string>& names = m_Window->GetStatNames();
    // The number of names stands for "not found", which the assertion after the loop relies on. A
    // valid index is later used on GetStatRows(), whose rows run parallel to the names.
    size_t attack = names.size();
    for (size_t index = 0; index < names.size(); ++index) {
        if (names[index] == "UnitStat_Attack") {
            attack = index;
        }
    }
    ASSERT_LT(attack, names.size()) << "the stats list shows the attack";
    CGameItem* club = Give("Test_Eq_Club");
    // The club was added after the window was opened, so it has no row until the equipment is
    // collected again.
    m_Window->RefreshEquipment(true);
    struct SCase
    {
        const char* type;
        const char* label;
        bool disabled;
        const char* tooltip;
        uint32_t attackColour;   // 0: the row's own colour
    };
    // The cases run on one window, so their order matters. The helm follows the club's red preview
    // and expects the row's own colour, which shows that a preview is undone when the next item
    // changes nothing.
    const SCase cases[] = {
        {"Test_Eq_Blade", "Equip", false, "Equip", EQUIPMENT_GREEN},
        {"Test_Eq_Club", "Equip", false, "Equip", EQUIPMENT_RED},
        {"Test_Eq_Helm", "Equip", false, "Equip", 0},
        {"Test_Eq_Crown", "Equip", true, "CannotEquipLevelRequirement", 0},
        {"Test_Eq_Bomb", "Use", true, "CannotUseTactical", 0},
        {"Test_Eq_Tonic", "Use", false, "Use", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_NO_FATAL_FAILURE(Select(RowOf(std::string(c.type) == "Test_Eq_Club" ? club : Carried(c.type))));
        EXPECT_FALSE(ButtonHidden());
        const MWin* button = m_Window->GetDetailsControl(CUnitDetailsWnd::CONTROL_ACTION_BUTTON);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(std::string(button->GetText() != nullptr ? button->GetText() : ""), Text(c.label));
        EXPECT_EQ(m_Window->IsControlDisabled(CUnitDetailsWnd::CONTROL_ACTION_BUTTON), c.disabled);
        EXPECT_EQ(ButtonTip(), Text(c.tooltip));
        const CInfoCardStatTitleEntryWnd* row = m_Window->GetStatRows()[attack];
        const MWin* value = row->GetControl(CInfoCardStatTitleEntryWnd::CONTROL_VALUE);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetTextColor(), c.attackColour != 0 ? c.attackColour : row->GetEqualColour());
    }
}

TEST_F(UnitDetailsEquipmentTest, SecondRingOfAKindShowsNoStackingAndStaysUnmarked)
{
    ASSERT_EQ(m_Champion->EquipAccessory(Carried("Test_Eq_Ring")), 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    CUnitDesignEntryWnd* second = RowOf(Carried("Test_Eq_Ring"));
    ASSERT_NE(second, nullptr);
    ASSERT_NO_FATAL_FAILURE(Select(second));
    EXPECT_TRUE(m_Window->IsControlDisabled(CUnitDetailsWnd::CONTROL_ACTION_BUTTON));
    EXPECT_EQ(ButtonTip(), Text("CannotEquipAccessoryAlreadyEquipped"));
    // Requests queued earlier are dropped, so the single request counted below must come from the
    // double click.
    while (m_Popups->GetQueueLength() > 0) {
        m_Popups->RemoveRequestAt(0);
    }
    DoubleClick(second);
    EXPECT_EQ(second->IsChosen(), 0);
    ASSERT_EQ(m_Popups->GetQueueLength(), 1u);
    EXPECT_EQ(m_Popups->GetRequestAt(0).m_PopupId, POPUP_MESSAGE_BOX);
    const auto* box = dynamic_cast<const CMessageBoxData*>(m_Popups->GetRequestAt(0).GetMessageData());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTitle(), Text("NoStacking"));
    // The box has to name the item, so its display name is looked for inside the text instead of
    // comparing the whole message.
    EXPECT_NE(box->GetMessageText().find("Ring"), std::string::npos);
    EXPECT_EQ(m_Champion->GetAccessoryCount(), 1u);
}

// Covers the gap between the click and the model: the marks change within the double click, while
// the champion still wears the old weapon until the queued event is applied.
TEST_F(UnitDetailsEquipmentTest, EquippingUnmarksTheSlotMateAtOnceAndDoubleClickNeverUses)
{
    CGameItem* club = Give("Test_Eq_Club");
    ASSERT_EQ(m_Champion->EquipItem(ITEM_SLOT_WEAPON, club), 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    CUnitDesignEntryWnd* blade = RowOf(Carried("Test_Eq_Blade"));
    ASSERT_NE(blade, nullptr);
    ASSERT_EQ(RowOf(club)->IsChosen(), 1);
    DoubleClick(blade);
    EXPECT_EQ(blade->IsChosen(), 1);
    EXPECT_EQ(RowOf(club)->IsChosen(), 0);
    // The model changes only when the event is applied.
    EXPECT_TRUE(m_Champion->IsItemEquipped(club));

    CGameItem* tonic = Carried("Test_Eq_Tonic");
    const uint32_t carried = m_Champion->GetPersonalItemCount();
    DoubleClick(RowOf(tonic));
    // This also delivers the equip queued above. The blade leaves the carried items and the club
    // returns to them, so the count stays level, and a lower count would mean that the tonic was
    // used up.
    DeliverQueuedEvents();
    EXPECT_EQ(m_Champion->GetPersonalItemCount(), carried);
    EXPECT_EQ(Carried("Test_Eq_Tonic"), tonic);
}

// The model's item changes reach the shown tab through the shell's
// presentation: an equip and an unequip move the mark, an item used, sold
// or handed over leaves the list, a bought one joins it.
TEST_F(UnitDetailsEquipmentTest, TheShownTabFollowsEveryAppliedItemChange)
{
    CShellPresentation shell;
    // Restores the fixture's presentation on every way out, including the early return of a failed
    // assertion. It is declared after the shell and so destroyed before it, which keeps the global
    // pointer from outliving the shell.
    struct SPresentationGuard
    {
        IGamePresentation* restore;
        ~SPresentationGuard() { SetGamePresentation(restore); }
    } guard{&m_Presentation};
    SetGamePresentation(&shell);
    ASSERT_NO_FATAL_FAILURE(Open());
    m_Window->Show();
    ASSERT_FALSE(m_Window->IsHidden(false));
    UnitRef mate = MakeUnit(m_Local, m_Champion->GetTileX(), m_Champion->GetTileY());
    ASSERT_TRUE(mate);
    SmartPtr<CGameItemType> club;
    club.Attach(FindGameItemType("Test_Eq_Club", 0));
    SmartPtr<CGameItemType> helmType;
    helmType.Attach(FindGameItemType("Test_Eq_Helm", 0));
    // The test holds its own references, because a used or sold item may be released by the
    // champion. Otherwise its address could be freed and reused, and RowOf() compares addresses.
    SmartPtr<CGameItem> blade(Carried("Test_Eq_Blade"));
    SmartPtr<CGameItem> tonic(Carried("Test_Eq_Tonic"));
    SmartPtr<CGameItem> helm(Carried("Test_Eq_Helm"));
    SmartPtr<CGameItem> anvil(Carried("Test_Eq_Anvil"));
    struct SCase
    {
        const char* change;
        std::function<void()> apply;
        const CGameItem* item;   // its row afterwards; null: the bought club's
        int32_t listed;
        int32_t chosen;
    };
    // The changes build on each other in this order: the unequip takes off the blade that the
    // first case put on, so its row must stay listed and lose its mark.
    const SCase cases[] = {
        {"equip", [&] { m_Champion->EquipItem(ITEM_SLOT_WEAPON, blade.Get()); }, blade.Get(), 1, 1},
        {"unequip", [&] { m_Champion->UnequipSlot(ITEM_SLOT_WEAPON); }, blade.Get(), 1, 0},
        {"use", [&] { m_Champion->UsePersonalItem(tonic.Get()); }, tonic.Get(), 0, 0},
        {"sale", [&] { m_Champion->SellItem(helmType.Get(), nullptr, helm->GetItemID()); }, helm.Get(), 0, 0},
        {"trade", [&] { m_Champion->GivePersonalItemToUnit(anvil->GetItemID(), mate.Get()); }, anvil.Get(), 0, 0},
        {"purchase", [&] { m_Champion->PurchaseItem(club.Get(), nullptr, 1); }, nullptr, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        DeliverQueuedEvents();
        CUnitDesignEntryWnd* row = nullptr;
        if (c.item != nullptr) {
            row = RowOf(c.item);
        } else {
            // The purchase creates an item the test has no pointer to, so its row is found by
            // type. That is unambiguous here because the champion has no other club.
            for (CUnitDesignEntryWnd* candidate : FixtureRows()) {
                row = candidate->PeekItemType() == club.Get() ? candidate : row;
            }
        }
        EXPECT_EQ(row != nullptr, c.listed != 0);
        if (row != nullptr) {
            EXPECT_EQ(row->IsChosen(), c.chosen);
        }
    }
    // The window is hidden while the shell is still the active presentation, before the guard
    // switches back.
    m_Window->Hide();
}

TEST_F(UnitDetailsEquipmentTest, RefreshClampsTheIndexAndReusesThePooledRowsReset)
{
    // A worn ring gives one pooled row a mark, which has to be gone once that row is reused for
    // another item.
    ASSERT_EQ(m_Champion->EquipAccessory(Carried("Test_Eq_Ring")), 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    // A copy of the pointers taken before the refresh. Comparing it with the pool later detects
    // added rows as well as replaced or reordered ones.
    const std::vector<CUnitDesignEntryWnd*> pool = m_Window->GetEquipmentRowPool();
    ASSERT_FALSE(pool.empty());
    // Remember the last row by activating it, then leave the unit with less.
    const uint32_t before = List()->GetEntryCount();
    auto* last = dynamic_cast<CUnitDesignEntryWnd*>(List()->GetEntry(before - 1));
    ASSERT_NE(last, nullptr);
    DoubleClick(last);
    EXPECT_EQ(m_Window->GetRememberedRowIndex(), int32_t(before - 1));
    for (const char* name : {"Test_Eq_Blade", "Test_Eq_Helm", "Test_Eq_Anvil", "Test_Eq_Crown"}) {
        m_Champion->RemovePersonalItem(Carried(name), 0);
    }
    // The ring goes back to the carried items, so its row remains listed while its mark must
    // disappear.
    ASSERT_EQ(m_Champion->UnequipAccessoryByName("Test_Eq_Ring"), 1);
    m_Window->RefreshEquipment(true);
    const uint32_t after = List()->GetEntryCount();
    ASSERT_LT(after, before);
    // The remembered index is cut to the last remaining entry. If the list shrank from 16 entries
    // to 8, for example, index 15 would become 7.
    EXPECT_EQ(m_Window->GetRememberedRowIndex(), int32_t(after - 1));
    auto* selected = dynamic_cast<CUnitDesignEntryWnd*>(List()->GetSelectedEntry());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(m_Window->GetSelectedEquipmentRow(), selected);
    EXPECT_EQ(List()->GetEntry(after - 1), selected);
    // The rows came from the pool, which did not grow, and every mark and
    // grey was written anew: the worn ring's row now shows another item.
    EXPECT_EQ(m_Window->GetEquipmentRowPool(), pool);
    for (CUnitDesignEntryWnd* row : FixtureRows()) {
        SmartPtr<CGameItem> item;
        item.Attach(row->GetGameItem());
        SCOPED_TRACE(item->GetTypeName());
        EXPECT_EQ(row->IsChosen(), 0);
        // The bomb is the one fixture item still refused: the anvil and the crown have been
        // removed, and with no ring worn the rings can be equipped again.
        EXPECT_EQ(row->IsGreyed(), item->GetTypeName() == "Test_Eq_Bomb" ? 1 : 0);
    }
}

TEST_F(UnitDetailsEquipmentTest, AnEmptyListLeavesTheIndexAndClearsThePanel)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const uint32_t before = List()->GetEntryCount();
    auto* last = dynamic_cast<CUnitDesignEntryWnd*>(List()->GetEntry(before - 1));
    ASSERT_NE(last, nullptr);
    DoubleClick(last);
    ASSERT_NE(m_Window->GetSelectedEquipmentRow(), nullptr);
    // Everything off the champion: worn, accessories and carried.
    for (int32_t slot = 0; slot < CChampion::SLOT_KIND_NONE; ++slot) {
        // Repeats until the slot reports nothing more to take off, so a kind of slot that holds
        // several items is emptied too.
        while (m_Champion->UnequipSlot(slot) != 0) {
        }
    }
    while (m_Champion->GetAccessoryCount() > 0) {
        SmartPtr<CGameItem> worn;
        worn.Attach(m_Champion->GetAccessory(0));
        // The loop ends only when the accessory count falls, so a refused unequip must stop the
        // test here or it would run forever. The local reference keeps the item and its type alive
        // during the call.
        ASSERT_EQ(m_Champion->UnequipAccessoryByType(worn->PeekItemType()), 1);
    }
    // Comes last because items taken off above return to the carried ones.
    while (m_Champion->GetPersonalItemCount() > 0) {
        m_Champion->RemovePersonalItemAt(0, 0);
    }
    m_Window->RefreshEquipment(true);
    EXPECT_EQ(List()->GetEntryCount(), 0u);
    // An empty list has no last entry to clamp to, as 0 - 1 would give -1, so the remembered index
    // keeps its old value while the selection and the button are cleared.
    EXPECT_EQ(m_Window->GetRememberedRowIndex(), int32_t(before - 1));
    EXPECT_EQ(m_Window->GetSelectedEquipmentRow(), nullptr);
    EXPECT_TRUE(ButtonHidden());
}
} // namespace
