// The spell targeting's unit-list popups on the small real world: the
// caster selection (popup kind 60) and the army unit list (kind 36), built
// from the install's layouts, and the host's check of a cast on picked
// units.

#include "game/Screens/ArmyUnitListWnd.h"
#include "game/Screens/MainWndUnitListWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Events/SpellEventRecords.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/CastSpellOnArmyMsgData.h"
#include "game/Screens/MainWndUnitListEntryWnd.h"
#include "game/Shell/CasterSelection.h"
#include "game/Shell/InGameScreens.h"
#include "game/Spells/SpellRepository.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainMapViewWorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const std::string BLESSING = ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                                         "<StrVal>UnitStat_Attack</StrVal><Value>1</Value>"
                                         "<Duration>3</Duration>");

std::string FriendSpell(const char* name, const char* specifier)
{
    return SpellXml(name, std::string("<SpellTargetType>FriendlyUnit</SpellTargetType><Range>4</Range>"
                                      "<UnitAppSpecifier>") +
                              specifier + "</UnitAppSpecifier>" + CostXml("Mana", "5") + BLESSING);
}

class UnitListPopupsTest : public CMainMapViewWorldTest
{
protected:
    void SetUp() override
    {
        CMainMapViewWorldTest::SetUp();
        BuildViewWorld(FriendSpell("BlessOne", "ApplyToFirst") + FriendSpell("BlessAll", "ApplyToAll"));
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        m_Root = std::make_unique<MWin>();
        m_Root->SetSize(1024, 768);
        m_Popups = std::make_unique<COrvanePopupManager>(m_Root.get());
        SetOrvanePopupManager(m_Popups.get());
        CreateInGameScreens(nullptr);
        m_Casters = new CMainWndUnitListWnd(m_Root.get());
        m_Targets = new CArmyUnitListWnd(m_Root.get());
        m_Caster = Place(LOCAL, 3, 3, true);
    }

    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        m_Popups.reset();
        // A window does not delete its children, and the lists' rows wait
        // for the deletion pass the frame loop would run.
        m_Root->DeleteAllChildren();
        m_Root.reset();
        RunDeferredDeletion(1);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        CMainMapViewWorldTest::TearDown();
    }

    // Three of the local player's units in one army on the tile, the leader
    // first.
    std::vector<CSpellTestUnit*> PlaceArmy(int32_t x, int32_t y)
    {
        std::vector<CSpellTestUnit*> army = {Place(LOCAL, x, y, false, false), Place(LOCAL, x, y, false, false),
                                             Place(LOCAL, x, y, false, false)};
        for (size_t i = 1; i < army.size(); ++i) {
            EXPECT_EQ(army.front()->AddArmyMember(army[i], 1), 1);
        }
        return army;
    }

    // The army list opened on the tile for the spell (its payload as the
    // map's targeting makes it).
    void OpenTargets(const char* spell, int32_t x, int32_t y)
    {
        SmartPtr<CCastSpellOnArmyMsgData> payload(
            new CCastSpellOnArmyMsgData(x, y, FindTestSpell(spell).Get(), m_Caster, 0));
        m_Targets->SetMessageData(payload.Get());
        m_Targets->Show();
    }

    std::vector<CUnit*> ListedUnits(CCustomListBox* list) const
    {
        std::vector<CUnit*> units;
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CMainWndUnitListEntryWnd*>(list->GetEntry(i));
            units.push_back(row != nullptr ? row->PeekUnit() : nullptr);
        }
        return units;
    }

    static std::vector<int32_t> SelectedRows(CCustomListBox* list)
    {
        std::vector<int32_t> rows;
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            if (list->GetEntry(i)->IsSelected()) {
                rows.push_back(int32_t(i));
            }
        }
        return rows;
    }

    // A click on the row's highlight, as its button reports it.
    static void ClickRow(CCustomListBox* list, uint32_t index)
    {
        CCustomListBoxEntry* row = list->GetEntry(index);
        ASSERT_NE(row, nullptr);
        row->HandleMessage(row, MakeMWinMessage(MWIN_BUTTON_CLICKED, CMainWndUnitListEntryWnd::CONTROL_HIGHLIGHT), 0,
                           0);
    }

    static void Press(classEditFieldWin* window, uint32_t control)
    {
        window->HandleMessage(window, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    std::unique_ptr<MWin> m_Root;
    std::unique_ptr<COrvanePopupManager> m_Popups;
    CMainWndUnitListWnd* m_Casters = nullptr;   // the root deletes them
    CArmyUnitListWnd* m_Targets = nullptr;
    CSpellTestUnit* m_Caster = nullptr;
};
} // namespace

// The cast button waits for the player's pick; the pick begins the cast
// with that unit on the map; each hide disables the button again.
TEST_F(UnitListPopupsTest, CasterSelectionCastsOnlyAfterAPick)
{
    CSpellTestUnit* second = Place(LOCAL, 5, 3);
    SmartPtr<CSpellDef> spell = FindTestSpell("BlessOne");
    SmartPtr<CMainWndUnitListWnd_MessageData_CasterSelection> payload(
        new CMainWndUnitListWnd_MessageData_CasterSelection(spell.Get(), {m_Caster, second}));
    m_Casters->SetMessageData(payload.Get());
    m_Casters->Show();
    ASSERT_EQ(m_Casters->GetMode(), CMainWndUnitListWnd::MODE_CASTER_SELECTION);
    ASSERT_EQ(ListedUnits(m_Casters->GetList()), (std::vector<CUnit*>{m_Caster, second}));
    EXPECT_EQ(m_Casters->GetList()->GetRowsHeight(), 2 * m_Casters->GetRow(0)->GetHeight());
    EXPECT_FALSE(m_Casters->IsActionEnabled());
    Press(m_Casters, CMainWndUnitListWnd::CONTROL_ACTION);
    EXPECT_FALSE(m_View->IsSpellTargetMode()) << "disabled: no cast";

    ClickRow(m_Casters->GetList(), 1);
    EXPECT_TRUE(m_Casters->IsActionEnabled());
    Press(m_Casters, CMainWndUnitListWnd::CONTROL_ACTION);
    EXPECT_TRUE(m_Casters->IsHidden(false));
    ASSERT_TRUE(m_View->IsSpellTargetMode());
    EXPECT_EQ(m_View->GetSpellName(), "BlessOne");
    m_View->EndSpellTargeting();

    // Opened again, closed: the button is disabled again and nothing casts.
    m_Casters->SetMessageData(payload.Get());
    m_Casters->Show();
    ClickRow(m_Casters->GetList(), 0);
    Press(m_Casters, CMainWndUnitListWnd::CONTROL_CLOSE);
    EXPECT_TRUE(m_Casters->IsHidden(false));
    EXPECT_FALSE(m_Casters->IsActionEnabled());
    EXPECT_EQ(m_Casters->GetList()->GetEntryCount(), 0u);
    EXPECT_FALSE(m_View->IsSpellTargetMode());
}

// An opening while the popup shows is ignored; a later one replaces the
// list; a payload of another kind leaves it empty.
TEST_F(UnitListPopupsTest, CasterSelectionOpensOnlyWhileHiddenAndReplacesTheList)
{
    CSpellTestUnit* second = Place(LOCAL, 5, 3);
    SmartPtr<CSpellDef> spell = FindTestSpell("BlessOne");
    OpenCasterSelection(spell.Get(), {m_Caster, second});
    ASSERT_EQ(m_Popups->GetQueueLength(), 1u);
    EXPECT_EQ(m_Popups->GetRequestAt(0).m_PopupId, CMainWndUnitListWnd::POPUP_KIND);
    m_Casters->SetMessageData(m_Popups->GetRequestAt(0).GetMessageData());
    m_Casters->Show();
    EXPECT_EQ(m_Casters->GetList()->GetEntryCount(), 2u);

    OpenCasterSelection(spell.Get(), {second});
    EXPECT_EQ(m_Popups->GetQueueLength(), 1u) << "shown: nothing more is queued";

    m_Casters->Hide(false);
    OpenCasterSelection(spell.Get(), {second});
    ASSERT_EQ(m_Popups->GetQueueLength(), 2u);
    m_Casters->SetMessageData(m_Popups->GetRequestAt(1).GetMessageData());
    EXPECT_EQ(ListedUnits(m_Casters->GetList()), std::vector<CUnit*>{second});

    SmartPtr<CMessageData> other(new CMessageData());
    m_Casters->SetMessageData(other.Get());
    EXPECT_EQ(m_Casters->GetMode(), CMainWndUnitListWnd::MODE_NONE);
    EXPECT_EQ(m_Casters->GetList()->GetEntryCount(), 0u);
}

// A spell that takes its first target lets one row be picked and picks
// none itself; one that takes all picks the first listed unit's army. A
// unit the spell cannot take is never listed.
TEST_F(UnitListPopupsTest, ArmyListPicksByTheSpellsApplication)
{
    std::vector<CSpellTestUnit*> army = PlaceArmy(3, 5);
    CSpellTestUnit* alone = Place(LOCAL, 3, 5, false, false);
    CSpellTestUnit* enemy = Place(OTHER, 3, 5, false, false);

    OpenTargets("BlessOne", 3, 5);
    CCustomListBox* list = m_Targets->GetList();
    ASSERT_NE(list, nullptr);
    const std::vector<CUnit*> listed = ListedUnits(list);
    EXPECT_EQ(listed.size(), 4u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), enemy), 0) << "a friendly spell lists no enemy";
    EXPECT_EQ(std::count(listed.begin(), listed.end(), alone), 1);
    EXPECT_TRUE(SelectedRows(list).empty()) << "nothing preselected";
    ClickRow(list, 0);
    ClickRow(list, 1);
    EXPECT_EQ(SelectedRows(list), std::vector<int32_t>{1}) << "one pick at a time";

    OpenTargets("BlessAll", 3, 5);
    ASSERT_EQ(ListedUnits(list), listed);
    ASSERT_FALSE(listed.empty());
    const int32_t firstArmy = listed.front() == alone ? -2 : army.front()->GetObjectID();
    std::vector<int32_t> expected;
    for (size_t i = 0; i < listed.size(); ++i) {
        const bool inArmy = listed[i] != alone;
        if ((firstArmy == -2 && listed[i] == alone) || (firstArmy != -2 && inArmy)) {
            expected.push_back(int32_t(i));
        }
    }
    EXPECT_EQ(SelectedRows(list), expected);
    EXPECT_EQ(expected.size(), firstArmy == -2 ? 1u : 3u);
    // A second click takes a pick back.
    ClickRow(list, uint32_t(expected.front()));
    EXPECT_EQ(SelectedRows(list).size(), expected.size() - 1);
}

// Close, cancel and a right click only hide; select casts on the picks
// alone, once.
TEST_F(UnitListPopupsTest, ArmyListCastsOnlyOnSelect)
{
    std::vector<CSpellTestUnit*> army = PlaceArmy(3, 5);
    struct SCase
    {
        const char* name;
        uint32_t message;
        bool hides;
    };
    const SCase cases[] = {
        {"close", MakeMWinMessage(MWIN_BUTTON_CLICKED, CArmyUnitListWnd::CONTROL_CLOSE), true},
        {"cancel", MakeMWinMessage(MWIN_BUTTON_CLICKED, CArmyUnitListWnd::CONTROL_CANCEL), true},
        {"right click", MakeMWinMessage(MWIN_RIGHT_CLICK, 0), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTargets("BlessAll", 3, 5);
        ASSERT_FALSE(m_Targets->GetPickedUnitIds().empty());
        EXPECT_EQ(m_Targets->HandleMessage(m_Targets, c.message, 0, 0), 1) << "consumed";
        EXPECT_EQ(m_Targets->IsHidden(false), c.hides);
        EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 0u);
        EXPECT_TRUE(CarryingAfterCasts("BlessAll", {army[0], army[1], army[2]}).empty());
        m_Targets->Hide(false);
    }

    OpenTargets("BlessAll", 3, 5);
    CCustomListBox* list = m_Targets->GetList();
    const std::vector<CUnit*> listed = ListedUnits(list);
    ASSERT_EQ(listed.size(), 3u);
    ClickRow(list, 0);   // the first pick taken back
    const std::vector<int32_t> picked = m_Targets->GetPickedUnitIds();
    ASSERT_EQ(picked.size(), 2u);
    Press(m_Targets, CArmyUnitListWnd::CONTROL_ACCEPT);
    EXPECT_TRUE(m_Targets->IsHidden(false));
    std::vector<int32_t> carrying = CarryingAfterCasts("BlessAll", {army[0], army[1], army[2]});
    std::sort(carrying.begin(), carrying.end());
    std::vector<int32_t> expected = picked;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(carrying, expected);

    // Nothing picked: nothing cast.
    OpenTargets("BlessOne", 3, 5);
    const size_t queued = GetGameEventCenter()->GetQueuedCount();
    Press(m_Targets, CArmyUnitListWnd::CONTROL_ACCEPT);
    EXPECT_TRUE(m_Targets->IsHidden(false));
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), queued);
}

// The host takes a cast on picked units only from the caster's own player
// and only on units the spell may take at the cast's tile.
TEST_F(UnitListPopupsTest, HostRefusesAPickedCastOfAnotherPlayersCasterOrTarget)
{
    std::vector<CSpellTestUnit*> army = PlaceArmy(3, 5);
    CSpellTestUnit* enemy = Place(OTHER, 3, 5, false, false);
    CSpellTestUnit* far = Place(LOCAL, 6, 6, false, false);
    struct SCase
    {
        const char* name;
        int32_t sender;
        std::vector<int32_t> targets;
        int32_t valid;
        const char* logged;
    };
    const SCase cases[] = {
        {"the caster's owner", LOCAL, {army[1]->GetObjectID()}, 1, nullptr},
        {"another player", OTHER, {army[1]->GetObjectID()}, 0, "ERROR: Spell cast from player 1 refused: caster"},
        {"a target the spell cannot take", LOCAL, {army[1]->GetObjectID(), enemy->GetObjectID()}, 0,
         "is no target of 'BlessAll'"},
        {"a member, where its leader stands", LOCAL, {army[2]->GetObjectID()}, 1, nullptr},
        {"a unit off the tile", LOCAL, {far->GetObjectID()}, 0, "is no target of 'BlessAll' at 3, 5"},
        {"an unknown target", LOCAL, {9999}, 0, "unit 9999 is no target"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEventData_UnitCastSpell record(CEventData_UnitCastSpell::EVENT_NAME, m_Caster->GetObjectID(), "BlessAll", 3,
                                        5, c.targets, 1.0f, {m_Caster->GetObjectID()}, 1);
        record.SetSenderPlayer(c.sender);
        CTestLog log;
        EXPECT_EQ(GetSpellRepository()->ValidateReceivedCast(record), c.valid) << log.Read();
        if (c.logged != nullptr) {
            EXPECT_EQ(log.Count(c.logged), 1u) << log.Read();
        }
    }
    // The request itself refuses such a target before anything is posted.
    CTestLog log;
    EXPECT_EQ(GetSpellRepository()->CastSpellOnUnits(m_Caster, "BlessAll", 3, 5, {enemy->GetObjectID()}, 0, 1, 0),
              0);
    EXPECT_EQ(log.Count("WARNING: Spell BlessAll not cast"), 1u) << log.Read();
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 0u);
}
