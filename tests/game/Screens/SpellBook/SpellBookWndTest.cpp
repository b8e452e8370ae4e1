// The spell book over the install's layouts on the small real world of the
// map view's spell tests: which spells it lists and how (tabs, headings,
// available or not and why), the tactical list, the detail rows, paging and
// the wheel, and the cast: the caster it picks or lets the player choose,
// the refusals, and the world map's mode-1 "Universal" spell that must be
// paid for.
#include "game/Screens/SpellBook/SpellBookWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Events/SpellEventRecords.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/MainWndUnitListWnd.h"
#include "game/Screens/SpellBook/SpellBookAvailableEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntry.h"
#include "game/Screens/SpellBook/SpellBookHeaderEntryWnd.h"
#include "game/Screens/SpellBook/SpellBookTabEntryWnd.h"
#include "game/Screens/SpellBook/SpellBookUnavailableEntry.h"
#include "game/Shell/InGameScreens.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainMapViewWorldFixture.h"
#include "tests/game/Screens/SpellBook/SpellBookTestRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
const std::string SHOWN = "<IconFG>Icon_Firebolt.png</IconFG><AutoUnlock>1</AutoUnlock>";

// A spell every caster of the test knows, named as it is shown, with an
// icon (so it has a row) and a mana cost of 5 unless the fields give one.
std::string BookSpell(const char* name, const std::string& fields, const char* mana = "5")
{
    return SpellXml(name, std::string("<DisplayName>") + name + "</DisplayName>" + SHOWN + fields +
                              CostXml("Mana", mana));
}

std::string Strategic(const char* category, const char* subCategory)
{
    return std::string("<SpellType>Strategic</SpellType><SpellTargetType>AllEnemyUnits</SpellTargetType>") +
           "<SpellBookSortCategory>" + category + "</SpellBookSortCategory><SpellBookSortSubCategory>" +
           subCategory + "</SpellBookSortSubCategory>";
}

class SpellBookWndTest : public CMainMapViewWorldTest
{
protected:
    void SetUp() override
    {
        CMainMapViewWorldTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        for (const char* table : {"General.str", "SpellBookWnd.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        m_Root.SetSize(1024, 768);
        m_Popups = std::make_unique<COrvanePopupManager>(&m_Root);
        SetOrvanePopupManager(m_Popups.get());
    }

    void TearDown() override
    {
        // Battle units are kept alive and hold their world units: both let go.
        for (SmartPtr<CTacticalUnit>& unit : m_Tactical) {
            unit->SetWorldUnit(nullptr);
            unit->SetDestroyed(true, false);
            unit->SetKeepAlive(0);
        }
        m_Tactical.clear();
        m_Root.DeleteAllChildren();
        m_Book = nullptr;
        RunDeferredDeletion(1);
        SetOrvanePopupManager(nullptr);
        m_Popups.reset();
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        GetStringTableManager().Clear();
        CMainMapViewWorldTest::TearDown();
    }

    // The world with the spells, then the book from its layout, its lists
    // ready (as the popup leaves it before showing it).
    void BuildBook(const std::string& spells)
    {
        BuildViewWorld(spells);
        ASSERT_FALSE(HasFatalFailure());
        // The mana the rows and the upkeep line show, found by its type.
        CResourceType* mana = m_Definitions.AddResource("Resource_Mana", {});
        ASSERT_NE(mana, nullptr);
        mana->SetField("Type", "Mana");
        mana->SetField("DisplayName", "Mana");
        mana->SetField("Icon", "Icon_Mana.png");
        m_Book = new CSpellBookWnd(&m_Root);
        m_Book->LoadResources();
        ASSERT_NE(m_Book->PollResources(), 0);
        m_Book->Initialize();
        ASSERT_NE(m_Book->GetSpellList(), nullptr);
        ASSERT_NE(m_Book->GetTabList(), nullptr);
        ASSERT_NE(m_Book->GetDetailsList(), nullptr);
        ASSERT_NE(m_Book->GetCasterList(), nullptr);
    }

    // A caster of the local player on the tile, in the player's units.
    CSpellTestUnit* Caster(int32_t x, int32_t y)
    {
        CSpellTestUnit* unit = Place(LOCAL, x, y);
        m_World->GetPlayer(LOCAL)->AddUnit(unit, 1);
        return unit;
    }

    CCustomListBox& Spells() const { return *m_Book->GetSpellList(); }

    // Each row of the list as a player reads it with its filter key:
    // "Bolt 2", "-Attack- 2" for a heading, "Dear 3 (no)" for a spell that
    // cannot be cast.
    static std::vector<std::string> Describe(const CCustomListBox& list, bool shownOnly = false)
    {
        std::vector<std::string> lines;
        const uint32_t count = shownOnly ? list.GetShownEntryCount() : list.GetEntryCount();
        for (uint32_t index = 0; index < count; ++index) {
            CCustomListBoxEntry* row = shownOnly ? list.GetShownEntry(index) : list.GetEntry(index);
            std::string line;
            if (auto* spell = dynamic_cast<CSpellBookEntry*>(row)) {
                line = spell->GetSpell() != nullptr ? spell->GetSpell()->GetInternalName() : "(no spell)";
                if (dynamic_cast<CSpellBookUnavailableEntry*>(row) != nullptr) {
                    line += " (no)";
                }
            } else if (auto* heading = dynamic_cast<CSpellBookHeaderEntryWnd*>(row)) {
                const char* text = heading->GetStaticText(CSpellBookHeaderEntryWnd::CONTROL_TITLE);
                line = std::string("-") + (text != nullptr ? text : "") + "-";
                if (!heading->IsDisabled()) {
                    line += " (selectable)";
                }
            } else {
                line = "(other)";
            }
            lines.push_back(line + " " + std::to_string(row->GetFilterKey()));
        }
        return lines;
    }

    CSpellBookEntry* FindRow(const char* spellName) const { return FindSpellBookRow(Spells(), spellName); }

    // A double click on the row as the list relays it.
    void DoubleClick(const char* spellName)
    {
        CSpellBookEntry* row = FindRow(spellName);
        ASSERT_NE(row, nullptr) << spellName;
        DoubleClickSpellBookRow(*m_Book, Spells(), row);
    }

    void Press(uint32_t control)
    {
        m_Book->HandleMessage(m_Book, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    void Wheel(int32_t delta)
    {
        m_Book->HandleMessage(m_Book, MakeMWinMessage(MWIN_WHEEL, 0), uintptr_t(uint16_t(int16_t(delta))) << 16, 0);
    }

    size_t Refusals() const { return std::count(m_Presentation.m_Calls.begin(), m_Presentation.m_Calls.end(),
                                                std::string("PlaySound Click_Button4_1|1|0")); }

    // The control's own flag: the book itself is never shown here.
    bool IsShown(uint32_t control) const
    {
        const MWin* window = m_Book->GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }

    // A battle counterpart of the world unit, not in any battle.
    CTacticalUnit* Tactical(CUnit* unit)
    {
        m_Tactical.emplace_back(new CTacticalUnit());
        m_Tactical.back()->SetWorldUnit(unit);
        return m_Tactical.back().Get();
    }

    MWin m_Root;
    std::unique_ptr<COrvanePopupManager> m_Popups;
    CSpellBookWnd* m_Book = nullptr;   // a child of m_Root
    std::vector<SmartPtr<CTacticalUnit>> m_Tactical;
};
} // namespace

// Only units free to act make the book: a caster bound to a cast lends it
// no spell, and with no other caster the book is empty but for its All tab.
TEST_F(SpellBookWndTest, OnlyUnitsFreeToActLendTheBookTheirSpells)
{
    BuildBook(BookSpell("Bolt", Strategic("Fire", "Attack")));
    CSpellTestUnit* busy = Caster(3, 3);
    busy->BeginChannelling(2, nullptr);
    m_Book->Refresh();
    EXPECT_EQ(Spells().GetEntryCount(), 0u);
    ASSERT_EQ(m_Book->GetTabList()->GetEntryCount(), 1u);
    EXPECT_EQ(m_Book->GetTabList()->GetEntry(0)->GetEntryId(), 0);
    EXPECT_FALSE(IsShown(CSpellBookWnd::CONTROL_SPELL_NAME)) << "nothing to show";

    Caster(4, 3);
    m_Book->Refresh();
    EXPECT_EQ(Describe(Spells()), (std::vector<std::string>{"-Attack- 1", "Bolt 1"}));
}

// The sorted list under tabs and headings that ignore letter case; a spell
// without category stays under id 0 and shows under every tab; a spell the
// player cannot pay is listed as unavailable with the reason; a tab picked
// filters the list.
TEST_F(SpellBookWndTest, TabsAndHeadingsIgnoreLetterCaseAndFilterTheList)
{
    BuildBook(BookSpell("Plain", "<SpellType>Strategic</SpellType><SpellTargetType>AllEnemyUnits</SpellTargetType>") +
              BookSpell("Ward", Strategic("Life", "Protection")) +
              BookSpell("Ember", Strategic("fire", "attack")) +
              BookSpell("Bolt", Strategic("Fire", "Attack")) +
              BookSpell("Dear", Strategic("Life", "Protection"), "900") +
              BookSpell("Blink", "<SpellType>Universal</SpellType><SpellTargetType>AllEnemyUnits</SpellTargetType>"
                                 "<SpellBookSortCategory>Air</SpellBookSortCategory>"
                                 "<SpellBookSortSubCategory>Summons</SpellBookSortSubCategory>") +
              BookSpell("Storm", "<SpellType>Tactical</SpellType><SpellBookSortCategory>Air</SpellBookSortCategory>"));
    Caster(3, 3);
    m_Book->Refresh();
    EXPECT_EQ(Describe(Spells()),
              (std::vector<std::string>{"Plain 0", "-Summons- 1", "Blink 1", "-Attack- 2", "Bolt 2", "Ember 2",
                                        "-Protection- 3", "Dear (no) 3", "Ward 3"}));
    auto* dear = dynamic_cast<CSpellBookUnavailableEntry*>(FindRow("Dear"));
    ASSERT_NE(dear, nullptr);
    EXPECT_FALSE(dear->GetReason().empty()) << "the player's check says why";

    CCustomListBox& tabs = *m_Book->GetTabList();
    std::vector<int32_t> ids;
    for (uint32_t index = 0; index < tabs.GetEntryCount(); ++index) {
        ids.push_back(tabs.GetEntry(index)->GetEntryId());
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 3})) << "All, Air, Fire, Life";
    EXPECT_EQ(tabs.GetSelectedEntry(), tabs.GetEntry(0));
    EXPECT_EQ(Spells().GetSelectedEntry(), FindRow("Plain")) << "the first spell is shown";
    EXPECT_TRUE(IsShown(CSpellBookWnd::CONTROL_SPELL_NAME));

    tabs.SetSelectedEntry(tabs.GetEntry(2), true, false);
    EXPECT_EQ(Describe(Spells(), true), (std::vector<std::string>{"Plain 0", "-Attack- 2", "Bolt 2", "Ember 2"}));
    tabs.SetSelectedEntry(tabs.GetEntry(0), true, false);
    EXPECT_EQ(Spells().GetShownEntryCount(), Spells().GetEntryCount()) << "All shows everything again";
}

// Mode 1 on the world map lists every battle and "Universal" spell as
// castable but keeps the cast button off; a "Tactical" row refuses; a
// "Universal" one is cast as a world spell, but only when the player can
// pay for it.
TEST_F(SpellBookWndTest, ModeOneOnTheWorldMapCastsOnlyPaidUniversalSpells)
{
    BuildBook(BookSpell("Storm", "<SpellType>Tactical</SpellType><SpellTargetType>AllEnemyUnits</SpellTargetType>") +
              BookSpell("Blink", "<SpellType>Universal</SpellType><SpellTargetType>AllEnemyUnits</SpellTargetType>") +
              BookSpell("Dear", "<SpellType>Universal</SpellType><SpellTargetType>AllEnemyUnits</SpellTargetType>",
                        "900") +
              BookSpell("Bolt", Strategic("Fire", "Attack")));
    CSpellTestUnit* caster = Caster(3, 3);
    m_Book->SetBookMode(1);
    m_Book->Refresh();
    EXPECT_EQ(Describe(Spells()), (std::vector<std::string>{"Blink 0", "Dear 0", "Storm 0"}));

    m_Book->ShowSpellDetails(FindRow("Storm"));
    MWin* cast = m_Book->GetControl(CSpellBookWnd::CONTROL_CAST_BUTTON);
    ASSERT_NE(cast, nullptr);
    EXPECT_TRUE(cast->IsDisabled());
    EXPECT_STREQ(cast->GetToolTipText(), m_Book->GetString("CantCastTactical", 0, 0));

    CTestLog log;
    DoubleClick("Storm");
    EXPECT_EQ(Refusals(), 1u);
    DoubleClick("Dear");
    EXPECT_EQ(Refusals(), 2u) << "not paid for: refused";
    EXPECT_EQ(log.Count("Spell cast: Dear"), 0u);
    DoubleClick("Blink");
    EXPECT_EQ(Refusals(), 2u);
    EXPECT_EQ(log.Count("Spell cast: Blink at 3, 3 by"), 1u) << log.Read();
    (void)caster;
}

// In a battle the book lists the unit's own "Tactical" spells in the unit's
// order, without tabs or headings, each checked by the battle unit.
TEST_F(SpellBookWndTest, TheBattleListKeepsTheUnitsOrderWithoutTabs)
{
    BuildBook(BookSpell("Zap", "<SpellType>Tactical</SpellType><SpellBookSortCategory>Air</SpellBookSortCategory>"
                               "<SpellBookSortSubCategory>Attack</SpellBookSortSubCategory><FireShards>3</FireShards>") +
              BookSpell("Arc", "<SpellType>Tactical</SpellType><SpellBookSortCategory>Air</SpellBookSortCategory>") +
              BookSpell("Blink", "<SpellType>Universal</SpellType>") + BookSpell("Bolt", Strategic("Fire", "Attack")));
    CSpellTestUnit* caster = Caster(3, 3);
    std::vector<CSpellDef*> own;
    caster->GetCastableSpells(own);
    std::vector<std::string> expected;
    for (CSpellDef* spell : own) {
        if (spell->GetSpellType() == CSpellDef::SPELL_TYPE_TACTICAL) {
            expected.push_back(std::string(spell->GetInternalName()) +
                               (std::string(spell->GetInternalName()) == "Zap" ? " (no) 0" : " 0"));
        }
        spell->Release();
    }
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_EQ(expected.front(), "Zap (no) 0") << "the unit's order is not the sorted one";

    m_Book->SetTacticalCaster(Tactical(caster));
    m_Book->Refresh();
    EXPECT_EQ(Describe(Spells()), expected);
    EXPECT_EQ(m_Book->GetTabList()->GetEntryCount(), 0u);
    EXPECT_EQ(Spells().GetSelectedEntry(), FindRow("Zap")) << "the first row, castable or not";

    m_Book->Hide(false);
    EXPECT_EQ(m_Book->GetTacticalCaster(), nullptr) << "hiding lets the unit go";
}

// Who casts a world spell: the first free caster without a prompt; with a
// prompt the only able one, else the choice of the two; nobody able only
// logs. The book hides in every case.
TEST_F(SpellBookWndTest, AWorldCastPicksTheCasterOrLetsThePlayerChoose)
{
    struct SCase
    {
        const char* name;
        const char* spell;
        int32_t casters;
        int32_t busy;              // casters bound to a cast (not able)
        const char* castBy;        // the log's tile of the caster, or null
        bool choiceOpens;
        const char* warning;
    };
    const SCase cases[] = {
        {"first free, no prompt", "Bolt", 2, 0, "Spell cast: Bolt at 3, 3 by", false, nullptr},
        {"one able, prompt", "Ask", 2, 1, "Spell cast: Ask at 4, 3 by", false, nullptr},
        {"two able, prompt", "Ask", 2, 0, nullptr, true, nullptr},
        {"none able, prompt", "Ask", 2, 2, nullptr, false, "with no valid spellcasters available for the user"},
    };
    BuildBook(BookSpell("Bolt", Strategic("Fire", "Attack")) +
              BookSpell("Ask", Strategic("Fire", "Attack") + "<AlwaysPromptForCaster>1</AlwaysPromptForCaster>"));
    new CMainWndUnitListWnd(&m_Root);
    m_Book->Refresh();
    std::vector<CSpellTestUnit*> placed;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (CSpellTestUnit* unit : placed) {
            unit->SetDestroyed(true, false);
        }
        placed.clear();
        while (m_Popups->GetQueueLength() != 0) {
            m_Popups->RemoveRequestAt(0);
        }
        for (int32_t index = 0; index < c.casters; ++index) {
            placed.push_back(Caster(3 + index, 3));
        }
        for (int32_t index = 0; index < c.busy; ++index) {
            placed[size_t(index)]->BeginChannelling(2, nullptr);
        }
        CTestLog log;
        m_Book->CastStrategicSpell(FindTestSpell(c.spell).Get());
        EXPECT_EQ(log.Count("Spell cast: "), c.castBy != nullptr ? 1u : 0u) << log.Read();
        if (c.castBy != nullptr) {
            EXPECT_EQ(log.Count(c.castBy), 1u) << log.Read();
        }
        ASSERT_EQ(m_Popups->GetQueueLength(), c.choiceOpens ? 1u : 0u);
        if (c.choiceOpens) {
            EXPECT_EQ(m_Popups->GetRequestAt(0).m_PopupId, CMainWndUnitListWnd::POPUP_KIND);
            auto* choice = dynamic_cast<CMainWndUnitListWnd_MessageData_CasterSelection*>(
                m_Popups->GetRequestAt(0).GetMessageData());
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->GetCasterCount(), 2u);
        }
        EXPECT_EQ(log.Count("WARNING: Spellbook wnd is trying to cast"), c.warning != nullptr ? 1u : 0u);
        if (c.warning != nullptr) {
            EXPECT_EQ(log.Count(c.warning), 1u) << log.Read();
        }
    }
}

// A caster listed when the book opened but gone by the double click: the
// cast is skipped with a warning, and nothing is cast.
TEST_F(SpellBookWndTest, ACasterGoneMeanwhileSkipsTheCast)
{
    BuildBook(BookSpell("Bolt", Strategic("Fire", "Attack")));
    CSpellTestUnit* caster = Caster(3, 3);
    m_Book->Refresh();
    ASSERT_NE(dynamic_cast<CSpellBookAvailableEntry*>(FindRow("Bolt")), nullptr);
    caster->SetDestroyed(true, false);
    CTestLog log;
    DoubleClick("Bolt");
    EXPECT_EQ(log.Count("WARNING: Spellbook wnd is trying to cast a strategic spell Bolt with no valid "
                        "spellcasters available"),
              1u)
        << log.Read();
    EXPECT_EQ(log.Count("Spell cast: "), 0u);
}

// The detail rows of a spell, each under its condition, in their order; the
// cast button enabled for a castable spell; the casters below.
TEST_F(SpellBookWndTest, DetailRowsShowWhatTheSpellHas)
{
    BuildBook(BookSpell("Full", "<SpellType>Strategic</SpellType><SpellTargetType>FriendlyUnit</SpellTargetType>"
                                "<Radius>2.7</Radius><Range>0</Range><CastTime>2</CastTime><Cooldown>4</Cooldown>"
                                "<IsResistable>1</IsResistable><FireShards>2</FireShards>" +
                                    CostXml("Mana", "1.5", true) +
                                    ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                                                "<StrVal>UnitStat_Attack</StrVal><Value>1</Value>"
                                                "<Duration>3</Duration>")) +
              BookSpell("Bare", "<SpellType>Strategic</SpellType><SpellTargetType>AllEnemyUnits</SpellTargetType>") +
              BookSpell("Far", "<SpellType>Strategic</SpellType><SpellTargetType>FriendlyUnit</SpellTargetType>"
                               "<Range>3.9</Range>"));
    Caster(3, 3);
    Caster(4, 3);
    m_Book->Refresh();
    auto titlesAndValues = [this](const char* spell) {
        m_Book->ShowSpellDetails(FindRow(spell));
        std::vector<std::string> lines;
        const CCustomListBox& details = *m_Book->GetDetailsList();
        for (uint32_t index = 0; index < details.GetEntryCount(); ++index) {
            const auto* row = dynamic_cast<const CSpellBookEffectEntryTemplate*>(details.GetEntry(index));
            const char* title = row != nullptr ? row->GetStaticText(CSpellBookEffectEntryTemplate::CONTROL_TITLE)
                                               : nullptr;
            const char* value = row != nullptr ? row->GetStaticText(CSpellBookEffectEntryTemplate::CONTROL_VALUE)
                                               : nullptr;
            lines.push_back(std::string(title != nullptr ? title : "?") + " = " + (value != nullptr ? value : "?"));
        }
        return lines;
    };
    EXPECT_EQ(titlesAndValues("Full"),
              (std::vector<std::string>{"Radius = 2", "Range = Self", "Cast time = 2", "Duration = 3 turns",
                                        "Cooldown = 4", "Can be resisted = ",
                                        "Mana each turn = 1.5", "Fire shards = 2"}));
    EXPECT_EQ(titlesAndValues("Bare"), std::vector<std::string>{}) << "no range, nothing else";
    EXPECT_EQ(titlesAndValues("Far"), std::vector<std::string>{"Range = 3"});

    EXPECT_FALSE(m_Book->IsControlDisabled(CSpellBookWnd::CONTROL_CAST_BUTTON));
    EXPECT_EQ(m_Book->GetCasterList()->GetEntryCount(), 2u);
}

// Paging back: the earliest row from which the rows before the old first
// one fit the list; a row taller than the list alone leaves it where it is.
TEST_F(SpellBookWndTest, PagingBackFindsTheEarliestRowThatStillFits)
{
    struct SCase
    {
        const char* name;
        std::vector<int32_t> heights;
        uint32_t first;
        uint32_t expected;
    };
    const SCase cases[] = {
        {"all before fit: the top", {36, 36, 36, 36, 36}, 2, 0},
        {"the earliest that fits", {36, 36, 36, 36, 36, 36}, 4, 2},
        {"mixed heights", {26, 36, 26, 26, 36, 26, 26}, 4, 1},
        {"a row taller than the list", {36, 36, 120, 36, 36}, 3, 3},
    };
    BuildBook(BookSpell("Bolt", Strategic("Fire", "Attack")));
    CCustomListBox& list = Spells();
    list.SetSize(uint16_t(list.GetWidth()), 100);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        list.RemoveAllEntries();
        for (int32_t height : c.heights) {
            auto* row = new CSpellBookHeaderEntryWnd(&list, "Row");
            row->SetSize(uint16_t(row->GetWidth()), uint16_t(height));
            list.AddEntry(row, 0, false);
        }
        list.SetScrollIndex(c.first);
        list.LayoutRows();
        ASSERT_EQ(list.GetScrollIndex(), c.first) << "the start is a page the list can show";
        m_Book->UpdatePageButtons();
        ASSERT_TRUE(IsShown(CSpellBookWnd::CONTROL_PAGE_BACK));
        m_Book->TurnPage(-1);
        EXPECT_EQ(list.GetScrollIndex(), c.expected);
    }
}

// Forward by the rows on the page with the page button (and its sound) or
// the wheel; the wheel does nothing past the first or the last page, and
// the buttons hide there.
TEST_F(SpellBookWndTest, PagesTurnByButtonAndWheelWithinTheBook)
{
    std::string spells;
    for (const char* name : {"A1", "A2", "A3", "A4", "A5", "A6", "A7"}) {
        spells += BookSpell(name, Strategic("Fire", ""));
    }
    BuildBook(spells);
    Caster(3, 3);
    CCustomListBox& list = Spells();
    list.SetSize(uint16_t(list.GetWidth()), 80);   // two spell rows a page
    m_Book->Refresh();
    ASSERT_EQ(list.GetEntryCount(), 7u);
    ASSERT_EQ(list.GetVisibleCount(), 2u);
    EXPECT_FALSE(IsShown(CSpellBookWnd::CONTROL_PAGE_BACK));
    EXPECT_TRUE(IsShown(CSpellBookWnd::CONTROL_PAGE_FORWARD));

    Wheel(120);
    EXPECT_EQ(list.GetScrollIndex(), 0u) << "up on the first page";
    Press(CSpellBookWnd::CONTROL_PAGE_FORWARD);
    EXPECT_EQ(list.GetScrollIndex(), 2u);
    EXPECT_EQ(m_Presentation.Count("PlaySound"), 1u);
    EXPECT_EQ(list.GetSelectedEntry(), list.GetEntry(2)) << "the page's first spell is shown";
    Wheel(-240);
    EXPECT_EQ(list.GetScrollIndex(), 4u) << "one page per turn, whatever the notches";
    Wheel(-120);
    const uint32_t last = list.GetScrollIndex();
    EXPECT_FALSE(IsShown(CSpellBookWnd::CONTROL_PAGE_FORWARD));
    EXPECT_GE(last + list.GetVisibleCount(), list.GetEntryCount());
    Wheel(-120);
    EXPECT_EQ(list.GetScrollIndex(), last) << "down on the last page";
    Wheel(120);
    EXPECT_EQ(list.GetScrollIndex(), last - 2);
    EXPECT_TRUE(IsShown(CSpellBookWnd::CONTROL_PAGE_FORWARD));
}

// A spell without an icon makes no row (the row says why); a payload of
// another kind changes nothing.
TEST_F(SpellBookWndTest, BadInputIsSkipped)
{
    BuildBook(BookSpell("Bolt", Strategic("Fire", "Attack")) +
              SpellXml("Blank", "<AutoUnlock>1</AutoUnlock>" + Strategic("Fire", "Attack") + CostXml("Mana", "5")));
    Caster(3, 3);
    CTestLog log;
    m_Book->Refresh();
    EXPECT_EQ(Describe(Spells()), (std::vector<std::string>{"-Attack- 1", "Bolt 1"}));
    EXPECT_GE(log.Count("WARNING: "), 1u);
    EXPECT_NE(log.Read().find("Blank"), std::string::npos) << log.Read();

    m_Book->SetBookMode(1);
    SmartPtr<CMessageData> other(new CMessageData());
    m_Book->SetMessageData(other.Get());
    EXPECT_EQ(m_Book->GetBookMode(), 1);
}

// ShouldPromptForCaster: a prompt flag, a cast time or any range asks.
TEST_F(SpellBookWndTest, APromptComesWithAFlagACastTimeOrARange)
{
    BuildBook(SpellXml("None", "") + SpellXml("Flag", "<AlwaysPromptForCaster>1</AlwaysPromptForCaster>") +
              SpellXml("Slow", "<CastTime>1.5</CastTime>") + SpellXml("Brief", "<CastTime>0.5</CastTime>") +
              SpellXml("Self", "<Range>0</Range>"));
    struct SCase
    {
        const char* spell;
        bool prompt;
    };
    for (const SCase& c : {SCase{"None", false}, SCase{"Flag", true}, SCase{"Slow", true}, SCase{"Brief", false},
                           SCase{"Self", true}}) {
        SCOPED_TRACE(c.spell);
        EXPECT_EQ(ShouldPromptForCaster(FindTestSpell(c.spell).Get()), c.prompt);
    }
    EXPECT_FALSE(ShouldPromptForCaster(nullptr));
}
