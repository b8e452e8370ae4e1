// The spell book's rows over the install's layouts: the detail rows and
// what makes them selectable, the special row that grows with its value,
// the spell rows (icon layers, mana cost, card, highlight, the messages a
// row passes to its book), the tabs that select themselves once, the
// headings, the caster medallions and the category titles' two widths.
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomToolTipWin.h"
#include "engine/GUI/MultiLayerPictureFrame.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/SpellBook/SpellBookAvailableEntry.h"
#include "game/Screens/SpellBook/SpellBookCasterEntryWnd.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntry.h"
#include "game/Screens/SpellBook/SpellBookHeaderEntryWnd.h"
#include "game/Screens/SpellBook/SpellBookLongDetailEntry.h"
#include "game/Screens/SpellBook/SpellBookSpecialEffectEntry.h"
#include "game/Screens/SpellBook/SpellBookTabEntryWnd.h"
#include "game/Screens/SpellBook/SpellBookUnavailableEntry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/InfoCards/DefinitionCardTestSupport.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<uint32_t> s_Heard; // codes the list's owner was told

intptr_t RecordListOwner(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    s_Heard.push_back(GetMWinCode(message));
    return 1;
}

class CRecordingCardWin : public CCustomToolTipWin
{
public:
    CRecordingCardWin() : CCustomToolTipWin(3) {}
    int SetToolTip(int32_t, int32_t, int32_t, int32_t, const platform::RECT*, CToolTipData* tip) override
    {
        key = tip != nullptr ? tip->GetText() : "";
        return 1;
    }
    void AvoidCursor(int32_t, int32_t) override {}
    int ShowToolTipWindow(bool show) override { return show ? 1 : 0; }
    bool UsesDelay() const override { return false; }

    std::string key;
};

// A unit whose portrait the test names.
class CPortraitUnit : public CUnit
{
public:
    CPortraitUnit() : CUnit(nullptr, nullptr, nullptr) { SetKeepAlive(0); }
    void GetPortraitImage(std::string& name) override { name = "Portrait_Test_1"; }
};

// A detail row whose layout the install does not have.
class CLostLayoutEntry : public CSpellBookEffectEntryTemplate
{
public:
    explicit CLostLayoutEntry(CCustomListBox* list) : CSpellBookEffectEntryTemplate(list)
    {
        Setup(list, "Stat_Radius_Icon.png", "Radius", "3", "Tip", 7);
    }
    const char* GetLayoutFile() const override { return "screens/NoSuchSpellbookEntry.zudedo"; }
    const char* GetBackControlName() const override { return "Spellbook_Effects_Entry_Back"; }
};

// An available row that notes the messages its controls send it.
class CListeningSpellRow : public CSpellBookAvailableEntry
{
public:
    using CSpellBookAvailableEntry::CSpellBookAvailableEntry;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override
    {
        heard.push_back(message);
        return CSpellBookAvailableEntry::HandleMessage(window, message, param, data);
    }
    std::vector<uint32_t> heard;
};

// A lone reference-counted object for the rows to hold.
class CHeldObject : public CCoreRefCount
{
};

class SpellBookRowsTest : public DefinitionCardTest
{
protected:
    void SetUp() override
    {
        DefinitionCardTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The caster rows' medallions, as the shell registers them.
        CMedallionBox::RegisterUserType();
        m_Owner = new MWin(&m_Top);
        m_Owner->SetSize(1000, 600);
        m_Owner->SetMessageCallback(&RecordListOwner);
        m_List = new CCustomListBox(m_Owner, 1);
        m_List->SetSize(430, 400);
        m_List->SetOwnsEntries(true);
        s_Heard.clear();
        Load("Test_Ember", "<DisplayName>Ember</DisplayName><IconFG>Icon_Firebolt.png</IconFG>"
                           "<IconBG>Icon_Firebolt.png</IconBG><IconColor>255,128,0</IconColor>" +
                               CostXml("Mana", "12.9"));
    }

    void TearDown() override
    {
        // The card window is the fixture's: only the test's own windows go.
        if (m_Owner != nullptr) {
            m_Owner->DeleteAllChildren();
            delete m_Owner;
        }
        RunDeferredDeletion(1);
        DefinitionCardTest::TearDown();
    }

    static void Load(const char* name, const std::string& fields)
    {
        const std::string xml = "<Spells>" + SpellXml(name, fields) + "</Spells>";
        ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "test_spells.xml", nullptr, nullptr, 0), S_OK);
        Spell(name)->OnEndLoadData();
    }

    static SmartPtr<CSpellDef> Spell(const char* name)
    {
        SmartPtr<CSpellDef> spell;
        spell.Attach(GetSpellRepository()->FindSpell(name));
        return spell;
    }

    // The row, added to the list (which owns it).
    template <class TRow> TRow* Add(TRow* row)
    {
        m_List->AddEntry(row, 0, true);
        return row;
    }

    static std::string Text(const classEditFieldWin& row, uint32_t control)
    {
        const char* text = row.GetControl(control) != nullptr ? row.GetStaticText(control) : nullptr;
        return text != nullptr ? text : "(none)";
    }

    static std::string ToolTipText(const classEditFieldWin& row, uint32_t control)
    {
        const MWin* window = row.GetControl(control);
        const char* text = window != nullptr ? window->GetToolTipText() : nullptr;
        return text != nullptr ? text : "(none)";
    }

    static intptr_t Press(CCustomListBoxEntry& row, uint32_t control, uint32_t code = PushButton::MSG_CLICKED)
    {
        return row.HandleMessage(&row, MakeMWinMessage(code, uint16_t(control)), 0, 0);
    }

    MWin* m_Owner = nullptr;          // child of m_Top, hears the list
    CCustomListBox* m_List = nullptr; // child of m_Owner
};
} // namespace

// Each detail class loads its own layout and names, takes its back's size
// and shows its texts; only the special row's value is a formatted text.
TEST_F(SpellBookRowsTest, EachDetailRowShowsItsLayoutAndTexts)
{
    struct SCase {
        const char* name;
        std::function<CSpellBookEffectEntryTemplate*(CCustomListBox*)> make;
        int32_t width, height;
        bool formatted;
    };
    const SCase cases[] = {
        {"effect",
         [](CCustomListBox* l) {
             return new CSpellBookEffectEntry(l, "Stat_Radius_Icon.png", "Radius", "3", "Tip", 0);
         },
         430, 24, false},
        {"long",
         [](CCustomListBox* l) {
             return new CSpellBookLongDetailEntry(l, "Stat_Radius_Icon.png", "Radius", "3", "Tip", 0);
         },
         430, 24, false},
        {"special",
         [](CCustomListBox* l) {
             return new CSpellBookSpecialEffectEntry(l, "Stat_Radius_Icon.png", "Radius", "3", "Tip", 0);
         },
         428, 28, true},
    };
    for (const SCase& c : cases) {
        CTestLog log;
        CSpellBookEffectEntryTemplate* row = Add(c.make(m_List));
        EXPECT_EQ(row->GetName(), CSpellBookEffectEntryTemplate::WINDOW_NAME) << c.name;
        EXPECT_EQ(row->GetWidth(), c.width) << c.name;
        EXPECT_EQ(row->GetHeight(), c.height) << c.name;
        EXPECT_EQ(row->HasFormattedValue(), c.formatted) << c.name;
        for (uint32_t control = 0; control < 4; ++control) {
            EXPECT_NE(row->GetControl(control), nullptr) << c.name << " control " << control;
        }
        EXPECT_EQ(Text(*row, CSpellBookEffectEntryTemplate::CONTROL_TITLE), "Radius") << c.name;
        if (!c.formatted) {
            EXPECT_EQ(Text(*row, CSpellBookEffectEntryTemplate::CONTROL_VALUE), "3") << c.name;
        }
        EXPECT_EQ(log.Count("WARNING: "), 0u) << c.name << "\n" << log.Read();
    }
}

// With a tooltip text the image lets the pointer through to the back that
// holds the text; without one the image keeps the pointer.
TEST_F(SpellBookRowsTest, ATooltipTextMakesTheImageTransparentOverTheBack)
{
    auto* tipped = Add(new CSpellBookEffectEntry(m_List, "Stat_Range_Icon.png", "Range", "4", "How far", 0));
    auto* plain = Add(new CSpellBookEffectEntry(m_List, "Stat_Range_Icon.png", "Range", "4", nullptr, 0));
    EXPECT_TRUE(tipped->GetControl(CSpellBookEffectEntryTemplate::CONTROL_IMAGE)->IsMouseTransparent());
    EXPECT_EQ(ToolTipText(*tipped, CSpellBookEffectEntryTemplate::CONTROL_BACK), "How far");
    EXPECT_FALSE(plain->GetControl(CSpellBookEffectEntryTemplate::CONTROL_IMAGE)->IsMouseTransparent());
    EXPECT_EQ(ToolTipText(*plain, CSpellBookEffectEntryTemplate::CONTROL_BACK), "(none)");
}

// A value longer than one line grows the special row to the value's foot;
// the effect row given the same text keeps its height (the value clips).
TEST_F(SpellBookRowsTest, ATallSpecialValueGrowsItsRowWhileAnEffectRowClips)
{
    const std::string longText(120, 'w');
    auto* special = Add(new CSpellBookSpecialEffectEntry(m_List, "Stat_Radius_Icon.png", "Aura",
                                                         longText.c_str(), nullptr, 0));
    auto* effect =
        Add(new CSpellBookEffectEntry(m_List, "Stat_Radius_Icon.png", "Aura", longText.c_str(), nullptr, 0));
    const MWin* value = special->GetControl(CSpellBookEffectEntryTemplate::CONTROL_VALUE);
    ASSERT_NE(value, nullptr);
    EXPECT_GT(value->GetHeight(), 18);
    EXPECT_EQ(special->GetHeight(), value->GetY() + value->GetHeight());
    EXPECT_EQ(special->GetWidth(), 428);
    EXPECT_EQ(effect->GetHeight(), 24);

    // A short value leaves the row at the layout's height.
    auto* shortRow =
        Add(new CSpellBookSpecialEffectEntry(m_List, "Stat_Radius_Icon.png", "Aura", "Calm", nullptr, 0));
    EXPECT_EQ(shortRow->GetHeight(), 28);
}

// Selectable exactly while enabled and holding a data or tooltip object;
// a tooltip object that drops the data reports kind 3, one that does not
// leaves the data and its kind.
TEST_F(SpellBookRowsTest, OnlyAnEnabledRowWithAnObjectIsSelectable)
{
    SmartPtr<CHeldObject> data(new CHeldObject());
    SmartPtr<CHeldObject> tip(new CHeldObject());
    auto* row = Add(new CSpellBookEffectEntry(m_List, "", "Title", "", nullptr, 5));
    EXPECT_FALSE(row->IsSelectable()) << "a details row of the book holds nothing";
    EXPECT_EQ(row->GetRowUserValue(), 5u);

    row->SetDataObject(data.Get(), 9);
    EXPECT_TRUE(row->IsSelectable());
    row->SetEnabled(false);
    EXPECT_FALSE(row->IsSelectable());
    EXPECT_FALSE(row->IsEnabled());
    row->SetEnabled(true);
    EXPECT_TRUE(row->IsSelectable());

    row->SetToolTipDataObject(tip.Get(), false);
    EXPECT_EQ(row->GetDataKind(), 9);
    SmartPtr<CCoreRefCount> kept;
    kept.Attach(row->GetDataObject());
    EXPECT_EQ(kept.Get(), data.Get());

    row->SetToolTipDataObject(tip.Get(), true);
    EXPECT_EQ(row->GetDataKind(), CSpellBookEffectEntryTemplate::DATA_KIND_TOOLTIP);
    kept.Attach(row->GetDataObject());
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_TRUE(row->IsSelectable()) << "the tooltip object alone makes it selectable";

    // A new data object lets the tooltip object go as well.
    row->SetDataObject(nullptr, 0);
    kept.Attach(row->GetToolTipDataObject());
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_FALSE(row->IsSelectable());
    // The row's references are its own: the test's are the only ones left.
    EXPECT_EQ(data->GetRefCount(), 1);
    EXPECT_EQ(tip->GetRefCount(), 1);
}

// A layout the install lacks leaves an empty row with one warning.
TEST_F(SpellBookRowsTest, ADetailRowWithoutItsLayoutStaysEmpty)
{
    CTestLog log;
    auto* row = Add(new CLostLayoutEntry(m_List));
    EXPECT_EQ(row->GetControl(CSpellBookEffectEntryTemplate::CONTROL_TITLE), nullptr);
    EXPECT_EQ(row->GetRowUserValue(), 7u);
    EXPECT_FALSE(row->IsSelectable());
    EXPECT_EQ(log.Count("WARNING: SpellBookEffectEntry: layout"), 1u) << log.Read();
}

// Ten characters take the short title, eleven the long one; the long flag
// takes it whatever the length.
TEST_F(SpellBookRowsTest, CategoryTitlesLongerThanTenCharactersTakeTheWideLayout)
{
    struct SCase {
        const char* text;
        bool longFlag;
        int32_t width;
    };
    const SCase cases[] = {
        {"Abjuration", false, 210},  // 10
        {"Abjurations", false, 428}, // 11
        {"Fire", true, 428},
        {nullptr, false, 210},
    };
    for (const SCase& c : cases) {
        CTestLog log;
        auto* row = Add(new CSpellBookCategoryEntry(m_List, c.text, c.longFlag));
        const char* name = c.text != nullptr ? c.text : "(null)";
        EXPECT_EQ(row->GetWidth(), c.width) << name;
        EXPECT_EQ(row->GetHeight(), 28) << name;
        EXPECT_EQ(Text(*row, CSpellBookCategoryEntry::CONTROL_TITLE), c.text != nullptr ? c.text : "")
            << name;
        EXPECT_EQ(log.Count("WARNING: "), 0u) << name << "\n" << log.Read();
    }
}

// A castable spell: its background tinted with its colour under its
// untinted icon, its name, its mana cost cut to a whole number and its
// card keyed by its internal name.
TEST_F(SpellBookRowsTest, AnAvailableRowShowsTheSpellAndCarriesItsCard)
{
    CTestLog log;
    SmartPtr<CSpellDef> spell = Spell("Test_Ember");
    auto* row = Add(new CSpellBookAvailableEntry(m_List, spell.Get(), nullptr));
    EXPECT_EQ(row->GetWidth(), 410);
    EXPECT_EQ(row->GetHeight(), 36);
    EXPECT_EQ(Text(*row, CSpellBookAvailableEntry::CONTROL_NAME), "Ember");
    EXPECT_EQ(Text(*row, CSpellBookAvailableEntry::CONTROL_VALUE), "12");
    auto* icon =
        dynamic_cast<CMultiLayerPictureFrame*>(row->GetControl(CSpellBookAvailableEntry::CONTROL_ICON));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->IsMouseTransparent());
    ASSERT_EQ(icon->GetNumLayers(), 2u);
    const SLayerTint back = icon->GetLayerTint(0);
    EXPECT_FLOAT_EQ(back.r, 1.0f);
    EXPECT_NEAR(back.g, 128.0f / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(back.b, 0.0f);
    const SLayerTint front = icon->GetLayerTint(1);
    EXPECT_FLOAT_EQ(front.g, 1.0f);
    EXPECT_FLOAT_EQ(front.b, 1.0f);
    EXPECT_EQ(row->GetButton(), row->GetControl(CSpellBookAvailableEntry::CONTROL_BUTTON));

    SmartPtr<CToolTipData> tip;
    tip.Attach(row->GetToolTipData());
    auto* card = dynamic_cast<CSpellDefInfoCard*>(tip.Get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetSpellName(), "Test_Ember");
    EXPECT_TRUE(card->GetNote().empty());
    EXPECT_EQ(card->GetUnit(), nullptr);
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();

    // The lore book's use: a plain name and one untinted icon, no button.
    row->SetNameAndIcon("Icon_Firebolt.png", "Fire lore");
    EXPECT_EQ(Text(*row, CSpellBookAvailableEntry::CONTROL_NAME), "Fire lore");
    EXPECT_EQ(icon->GetNumLayers(), 1u);
    EXPECT_FLOAT_EQ(icon->GetLayerTint(0).b, 1.0f);
    row->HideButton();
    EXPECT_TRUE(row->IsControlHidden(CSpellBookAvailableEntry::CONTROL_BUTTON));
}

// Out of reach: the foreground alone at a quarter, the reason empty until
// the book gives it; built without a spell it shows only its layout.
TEST_F(SpellBookRowsTest, AnUnavailableRowFadesItsIconAndHoldsTheReason)
{
    CTestLog log;
    SmartPtr<CSpellDef> spell = Spell("Test_Ember");
    auto* row = Add(new CSpellBookUnavailableEntry(m_List, spell.Get(), nullptr));
    EXPECT_EQ(row->GetWidth(), 410);
    EXPECT_EQ(row->GetHeight(), 36);
    EXPECT_EQ(Text(*row, CSpellBookUnavailableEntry::CONTROL_NAME), "Ember");
    EXPECT_EQ(Text(*row, CSpellBookUnavailableEntry::CONTROL_VALUE), "12");
    auto* icon =
        dynamic_cast<CMultiLayerPictureFrame*>(row->GetControl(CSpellBookUnavailableEntry::CONTROL_ICON));
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->GetNumLayers(), 1u);
    EXPECT_NEAR(icon->GetLayerTint(0).a, 0.25f, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(icon->GetLayerTint(0).r, 1.0f);
    EXPECT_TRUE(row->GetReason().empty());
    row->SetReason("Not enough mana");
    EXPECT_EQ(row->GetReason(), "Not enough mana");
    EXPECT_TRUE(row->HasToolTip());

    auto* bare = Add(new CSpellBookUnavailableEntry(m_List, nullptr, nullptr));
    EXPECT_EQ(bare->GetHeight(), 36);
    EXPECT_EQ(Text(*bare, CSpellBookUnavailableEntry::CONTROL_NAME), "");
    EXPECT_EQ(Text(*bare, CSpellBookUnavailableEntry::CONTROL_VALUE), "");
    EXPECT_FALSE(bare->HasToolTip());
    EXPECT_EQ(bare->GetButton(), bare->GetControl(CSpellBookUnavailableEntry::CONTROL_BUTTON));
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
}

// The button is lit exactly while its row is selected; a tab's the same.
TEST_F(SpellBookRowsTest, TheButtonIsHighlightedWhileTheRowIsSelected)
{
    SmartPtr<CSpellDef> spell = Spell("Test_Ember");
    std::vector<CCustomListBoxEntry*> rows = {
        Add(new CSpellBookAvailableEntry(m_List, spell.Get(), nullptr)),
        Add(new CSpellBookUnavailableEntry(m_List, spell.Get(), nullptr)),
        Add(new CSpellBookTabEntryWnd(m_List, "Icon_Firebolt.png", "Fire")),
    };
    const uint32_t buttons[] = {CSpellBookAvailableEntry::CONTROL_BUTTON,
                                CSpellBookUnavailableEntry::CONTROL_BUTTON,
                                CSpellBookTabEntryWnd::CONTROL_BUTTON};
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* button = dynamic_cast<PushButton*>(rows[i]->GetControl(buttons[i]));
        ASSERT_NE(button, nullptr) << i;
        m_List->SetSelectedEntry(rows[i], false, false);
        EXPECT_TRUE(button->IsCheckedOrHighlighted()) << i;
        rows[i]->SetImageState(MWin::IMAGE_MOUSE_OVER);
        EXPECT_FALSE(button->IsCheckedOrHighlighted()) << i;
        rows[i]->SetImageState(MWin::IMAGE_PRESSED);
        EXPECT_TRUE(button->IsCheckedOrHighlighted()) << i;
        m_List->ClearSelection();
        EXPECT_FALSE(button->IsCheckedOrHighlighted()) << i;
    }
}

// A click and a double click on the row, as the list passes the pointer
// on, reach the row as its button's press (0x8020) and double click
// (0x8054), the button's index in the low half.
TEST_F(SpellBookRowsTest, ClicksOnTheRowReachItAsItsButtonsMessages)
{
    m_List->SetPosition(20, 30);
    SmartPtr<CSpellDef> spell = Spell("Test_Ember");
    auto* row = Add(new CListeningSpellRow(m_List, spell.Get(), nullptr));
    m_List->LayoutRows();
    int32_t x = 120;
    int32_t y = 18;
    row->LocalToScreen(x, y);
    for (uint32_t code : {uint32_t(MWIN_LEFT_CLICK), uint32_t(MWIN_LEFT_DOUBLE_CLICK)}) {
        row->HandleListMessage(MakeMWinMessage(MWIN_LEFT_DOWN, row->GetId()), 0, PackGuiPoint(x, y));
        row->HandleListMessage(MakeMWinMessage(code, row->GetId()), 0, PackGuiPoint(x, y));
        row->HandleListMessage(MakeMWinMessage(MWIN_LEFT_UP, row->GetId()), 0, PackGuiPoint(x, y));
    }
    const uint32_t press = MakeMWinMessage(PushButton::MSG_CLICKED, CSpellBookAvailableEntry::CONTROL_BUTTON);
    const uint32_t twice =
        MakeMWinMessage(PushButton::MSG_DOUBLE_CLICKED, CSpellBookAvailableEntry::CONTROL_BUTTON);
    EXPECT_NE(std::find(row->heard.begin(), row->heard.end(), press), row->heard.end());
    EXPECT_NE(std::find(row->heard.begin(), row->heard.end(), twice), row->heard.end());
}

// Without a book a press and a double click are taken and do nothing;
// other messages go to the base row.
TEST_F(SpellBookRowsTest, ASpellRowWithoutABookTakesPressesQuietly)
{
    SmartPtr<CSpellDef> spell = Spell("Test_Ember");
    auto* row = Add(new CSpellBookAvailableEntry(m_List, spell.Get(), nullptr));
    EXPECT_EQ(Press(*row, CSpellBookAvailableEntry::CONTROL_BUTTON), 1);
    EXPECT_EQ(Press(*row, CSpellBookAvailableEntry::CONTROL_BUTTON, PushButton::MSG_DOUBLE_CLICKED), 1);
    EXPECT_EQ(Press(*row, 0, MWIN_LEFT_DOUBLE_CLICK), 0);
    EXPECT_TRUE(s_Heard.empty());
}

// Resting anywhere on a spell row, its button too, shows the spell's card;
// a row without a card reports the request unhandled.
TEST_F(SpellBookRowsTest, RestingOnASpellRowShowsItsCard)
{
    CRecordingCardWin cards;
    const bool madeManager = GetToolTipManager() == nullptr;
    CreateToolTipManager()->RegisterToolTipWindow(cards.GetWindowKind(), &cards);
    m_List->SetPosition(20, 30);
    SmartPtr<CSpellDef> spell = Spell("Test_Ember");
    auto* row = Add(new CSpellBookAvailableEntry(m_List, spell.Get(), nullptr));
    auto* bare = Add(new CSpellBookUnavailableEntry(m_List, nullptr, nullptr));
    m_List->LayoutRows();

    // Over the button, in screen pixels as the list passes the pointer on.
    int32_t x = 200;
    int32_t y = 18;
    row->LocalToScreen(x, y);
    EXPECT_EQ(row->HandleListMessage(MakeMWinMessage(MWIN_HOVER, row->GetId()), 0, PackGuiPoint(x, y)), 1);
    EXPECT_EQ(cards.key, "Test_Ember");

    cards.key.clear();
    EXPECT_EQ(bare->HandleMessage(bare, MakeMWinMessage(MWIN_HOVER, 0), 0, PackGuiPoint(5, 5)), 0);
    EXPECT_TRUE(cards.key.empty());

    GetToolTipManager()->UnregisterToolTipWindow(&cards);
    if (madeManager) {
        ReleaseToolTipManager();
    }
}

// Pressing a tab selects it with notification (the book filters by its
// id); pressing it again while selected tells nobody; a press of another
// control is taken without selecting.
TEST_F(SpellBookRowsTest, ATabSelectsItselfOnceWhenPressed)
{
    CTestLog log;
    auto* tab = Add(new CSpellBookTabEntryWnd(m_List, "Icon_Firebolt.png", "Fire spells"));
    tab->SetEntryId(2);
    EXPECT_EQ(tab->GetWidth(), 40);
    EXPECT_EQ(tab->GetHeight(), 40);
    for (uint32_t control : {CSpellBookTabEntryWnd::CONTROL_BUTTON, CSpellBookTabEntryWnd::CONTROL_ICON,
                             CSpellBookTabEntryWnd::CONTROL_BACK}) {
        EXPECT_EQ(ToolTipText(*tab, control), "Fire spells") << control;
    }

    EXPECT_EQ(Press(*tab, CSpellBookTabEntryWnd::CONTROL_ICON), 1);
    EXPECT_EQ(m_List->GetSelectedEntry(), nullptr);
    EXPECT_EQ(Press(*tab, CSpellBookTabEntryWnd::CONTROL_BUTTON), 1);
    EXPECT_EQ(m_List->GetSelectedEntry(), tab);
    EXPECT_EQ(s_Heard, std::vector<uint32_t>{CCustomListBox::MSG_ROW_SELECTED});

    s_Heard.clear();
    EXPECT_EQ(Press(*tab, CSpellBookTabEntryWnd::CONTROL_BUTTON), 1);
    EXPECT_TRUE(s_Heard.empty());
    EXPECT_EQ(Press(*tab, 0, MWIN_LEFT_DOUBLE_CLICK), 0);
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
}

// A heading shows its text, or the layout's own without one.
TEST_F(SpellBookRowsTest, AHeadingShowsItsText)
{
    auto* heading = Add(new CSpellBookHeaderEntryWnd(m_List, "Evocation"));
    auto* bare = Add(new CSpellBookHeaderEntryWnd(m_List, nullptr));
    EXPECT_EQ(Text(*heading, CSpellBookHeaderEntryWnd::CONTROL_TITLE), "Evocation");
    EXPECT_EQ(Text(*bare, CSpellBookHeaderEntryWnd::CONTROL_TITLE), "");
    EXPECT_EQ(heading->GetWidth(), 410);
    EXPECT_EQ(heading->GetHeight(), 26);
}

// A caster's portrait in the spell book's frame with its name as tooltip;
// no unit, no portrait.
TEST_F(SpellBookRowsTest, ACasterRowShowsThePortraitAndName)
{
    SmartPtr<CPortraitUnit> unit(new CPortraitUnit());
    unit->SetCustomName("Aldric");
    auto* row = Add(new CSpellBookCasterEntryWnd(m_List, unit.Get()));
    auto* medallion =
        dynamic_cast<CMedallionBox*>(row->GetControl(CSpellBookCasterEntryWnd::CONTROL_PORTRAIT));
    ASSERT_NE(medallion, nullptr);
    EXPECT_EQ(medallion->GetImageName(), "Portrait_Test_1");
    EXPECT_EQ(medallion->GetFrameName(), CSpellBookCasterEntryWnd::PORTRAIT_FRAME);
    EXPECT_EQ(ToolTipText(*row, CSpellBookCasterEntryWnd::CONTROL_PORTRAIT), "Aldric");
    EXPECT_EQ(row->GetWidth(), 44);

    auto* empty = Add(new CSpellBookCasterEntryWnd(m_List, nullptr));
    auto* none = dynamic_cast<CMedallionBox*>(empty->GetControl(CSpellBookCasterEntryWnd::CONTROL_PORTRAIT));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->GetImageName().empty());
    EXPECT_EQ(ToolTipText(*empty, CSpellBookCasterEntryWnd::CONTROL_PORTRAIT), "(none)");
}

// A spell without any picture makes no row (the book skips it, warned
// once); one drawn without an icon shows its Image as the icon; a cost
// beyond any whole number stays printable.
TEST_F(SpellBookRowsTest, SpellsWithoutAPictureAreRefusedAndCostsAreClamped)
{
    Load("Test_Blank", "<DisplayName>Blank</DisplayName>");
    Load("Test_Drawn", "<DisplayName>Drawn</DisplayName><Image>Spell_Firebolt_Image.png</Image>");
    CTestLog log;
    EXPECT_EQ(CSpellBookEntry::CanShowSpell(Spell("Test_Ember").Get()), 1);
    EXPECT_EQ(CSpellBookEntry::CanShowSpell(Spell("Test_Drawn").Get()), 1);
    EXPECT_EQ(CSpellBookEntry::CanShowSpell(Spell("Test_Blank").Get()), 0);
    EXPECT_EQ(CSpellBookEntry::CanShowSpell(nullptr), 0);
    EXPECT_EQ(
        log.Count("WARNING: CSpellBookEntry: spell 'Test_Blank' has no picture (IconFG, Image), row skipped"),
        1u)
        << log.Read();
    EXPECT_EQ(log.Count("WARNING: "), 2u);
    EXPECT_EQ(CSpellBookEntry::GetRowIcon(*Spell("Test_Ember")), "Icon_Firebolt.png");
    EXPECT_EQ(CSpellBookEntry::GetRowIcon(*Spell("Test_Drawn")), "Spell_Firebolt_Image.png");

    struct SCase {
        const char* amount;
        int64_t whole;
    };
    const SCase cases[] = {{"12.9", 12}, {"0", 0}, {"-3", 0}, {"3.4e38", INT32_MAX}};
    for (const SCase& c : cases) {
        const std::string name = std::string("Test_Cost_") + c.amount;
        Load(name.c_str(), "<IconFG>Icon_Firebolt.png</IconFG>" + CostXml("Mana", c.amount));
        EXPECT_EQ(CSpellBookEntry::GetWholeManaCost(*Spell(name.c_str())), c.whole) << c.amount;
    }
}
