// The spell book in a battle, on the battle screen over a started battle:
// the unit's cast action opens the book for it through the shell; the book
// lists the unit's battle spells in the unit's order without tabs; a row
// cast either charges the spell on the battle's turn order (paid once) or
// enters the tactical view's targeting, and hides the popup; a caster that
// fell while the book was open casts nothing.
#include "game/Screens/SpellBook/SpellBookWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalTurnOrder.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/SpellBook/SpellBookAvailableEntry.h"
#include "game/Screens/SpellBook/SpellBookPopupWnd.h"
#include "game/Screens/SpellBook/SpellBookUnavailableEntry.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Shell/ShellPresentation.h"
#include "game/Spells/SpellDef.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/SpellBook/SpellBookTestRows.h"
#include "tests/game/Screens/TacticalScreenTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t POPUP_KIND_SPELL_BOOK = 57;
constexpr float MANA = 50.0f;

const std::string BATTLE_SPELL = "<IconFG>Icon_Firebolt.png</IconFG><SpellType>Tactical</SpellType>"
                                 "<SpellTargetType>EnemyUnit</SpellTargetType><Range>6</Range>";

// A shown battle screen with A (the local player's) knowing a charged
// spell, a spell aimed at once, one it cannot pay, and a world-map and a
// "Universal" spell the battle book leaves out; the spell-book popup made
// as the shell makes it, under the game's popup manager.
class SpellBookTacticalTest : public CTacticalScreenTestWorld
{
protected:
    void SetUp() override
    {
        RegisterGameControls();
        CTacticalScreenTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        for (const char* table : {"General.str", "SpellBookWnd.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        SetGamePresentation(&m_Presentation);
        m_World->LocalPlayerIndex = A().GetOwner();
        m_Root.SetSize(1024, 768);
        Screen().Show();
        ASSERT_FALSE(Screen().IsHidden(true)) << "the battle screen shows";
        ASSERT_NE(Screen().GetMapView(), nullptr);
        // The screen is made with its fonts; without a device the book's row
        // textures cannot load, and with no draw manager nobody waits for them.
        SetDrawManager(nullptr);
        m_Popups = std::make_unique<COrvanePopupManager>(&m_Root);
        SetOrvanePopupManager(m_Popups.get());
        m_Popup = new CSpellBookPopupWnd(&m_Root);
        m_Popup->LoadResources();
        ASSERT_NE(m_Popup->PollResources(), 0);

        LoadSpells({
            {"Test_TacSlow",
             Named("Slow") + BATTLE_SPELL + Sorted("Fire") + "<CastTime>2</CastTime>" + CostXml("Mana", "10")},
            {"Test_TacBolt", Named("Bolt") + BATTLE_SPELL + Sorted("Air")},
            {"Test_TacDear", Named("Dear") + BATTLE_SPELL + Sorted("Fire") + CostXml("Mana", "900")},
            {"Test_TacWide", Named("Wide") + "<IconFG>Icon_Firebolt.png</IconFG><SpellType>Universal</SpellType>"
                                             "<SpellTargetType>AllEnemyUnits</SpellTargetType>"},
            {"Test_TacLand", Named("Land") + "<IconFG>Icon_Firebolt.png</IconFG><SpellType>Strategic</SpellType>"
                                             "<SpellTargetType>AllEnemyUnits</SpellTargetType>"},
        });
        ASSERT_FALSE(HasFatalFailure());
        for (CTacticalUnit* unit : {&A(), AddUnitBeside(A(), 2, 6)}) {
            ASSERT_NE(unit, nullptr);
            TeachSpells(*unit);
        }
        Player().SetResourceAmount("Mana", MANA, 1);
    }

    void TearDown() override
    {
        // A queued payload holds its battle unit: it goes before the battle.
        SetOrvanePopupManager(nullptr);
        m_Popups.reset();
        SetGamePresentation(nullptr);
        GetStringTableManager().Clear();
        CTacticalScreenTestWorld::TearDown();
    }

    static std::string Named(const char* name)
    {
        return std::string("<DisplayName>") + name + "</DisplayName>";
    }

    // A category and heading the world-map book would make a tab and a
    // heading of.
    static std::string Sorted(const char* category)
    {
        return std::string("<SpellBookSortCategory>") + category +
               "</SpellBookSortCategory><SpellBookSortSubCategory>Attack</SpellBookSortSubCategory>";
    }

    static void TeachSpells(CTacticalUnit& unit)
    {
        CUnit& world = *unit.GetWorldUnit();
        world.SetStoredStat("UnitStat_TacticalSpellManaCost_Multiplier", 1.0f);
        world.RefreshStats();
        world.SetCanCastSpells(1);
        for (const char* name : {"Test_TacSlow", "Test_TacLand", "Test_TacBolt", "Test_TacWide", "Test_TacDear"}) {
            world.AddLearnedSpell(Spell(name)->GetNameHash());
        }
        unit.SetCanAttack(1);
    }

    CPlayer& Player() const { return *m_World->GetPlayer(A().GetOwner()); }
    CSpellBookWnd& Book() const { return *m_Popup->GetBook(); }
    CCustomListBox& Rows() const { return *Book().GetSpellList(); }
    CTacticalMapViewWindow& View() const { return *Screen().GetMapView(); }

    // The unit's cast action as the battle screen's button runs it, with the
    // shell's own presentation; then the popup manager shows what came.
    void PressCast(CTacticalUnit& unit)
    {
        {
            CShellPresentation shell;
            SetGamePresentation(&shell);
            EXPECT_EQ(unit.PerformAction(int32_t(CTacticalUnit::ACTION_BUTTON_CAST)), 0);
            SetGamePresentation(&m_Presentation);
        }
        ASSERT_EQ(m_Popups->GetQueueLength(), 1u);
        EXPECT_EQ(m_Popups->GetRequestAt(0).m_PopupId, POPUP_KIND_SPELL_BOOK);
        m_Popups->Update();
        ASSERT_EQ(m_Popups->GetCurrentPopupId(), POPUP_KIND_SPELL_BOOK);
        ASSERT_FALSE(m_Popup->IsHidden(false));
        ASSERT_EQ(Book().GetTacticalCaster(), &unit);
    }

    // "Bolt" for a row that may be cast, "Dear (no)" for one that may not.
    std::vector<std::string> Describe() const
    {
        std::vector<std::string> lines;
        for (uint32_t index = 0; index < Rows().GetEntryCount(); ++index) {
            auto* row = dynamic_cast<CSpellBookEntry*>(Rows().GetEntry(index));
            if (row == nullptr || row->GetSpell() == nullptr) {
                lines.push_back("(other)");
                continue;
            }
            lines.push_back(std::string(row->GetSpell()->GetInternalName()) +
                            (dynamic_cast<CSpellBookUnavailableEntry*>(row) != nullptr ? " (no)" : ""));
        }
        return lines;
    }

    CSpellBookEntry* FindRow(const char* spellName) const { return FindSpellBookRow(Rows(), spellName); }

    // A double click on the row as the list relays it.
    void DoubleClick(const char* spellName)
    {
        CSpellBookEntry* row = FindRow(spellName);
        ASSERT_NE(row, nullptr) << spellName;
        DoubleClickSpellBookRow(Book(), Rows(), row);
    }

    // The unit's charged casts waiting or playing on the turn order.
    size_t Charges(const CTacticalUnit& unit) const
    {
        const CTacticalTurnOrder& order = m_Battle->GetTurnOrder();
        auto charged = [&unit](const InitiativeEvent* entry) {
            return entry != nullptr && entry->GetKind() == InitiativeEvent::KIND_CHARGED_SPELLCAST &&
                   entry->GetUnit() == &unit;
        };
        size_t count = charged(order.GetCurrentEntry()) ? 1u : 0u;
        for (const auto& entry : order.GetWaitingEntries()) {
            count += charged(entry.get()) ? 1u : 0u;
        }
        return count;
    }

    size_t Refusals() const { return m_Presentation.Count("PlaySound Click_Button4_1|1|0"); }

    CRecordingPresentation m_Presentation;
    std::unique_ptr<COrvanePopupManager> m_Popups;
    CSpellBookPopupWnd* m_Popup = nullptr;   // a child of the root
};
} // namespace

// The cast action opens the book for the acting unit: its own battle
// spells in its order (not the book's sorted order), no tabs, each checked
// by the battle unit (a spell it cannot pay says why).
TEST_F(SpellBookTacticalTest, TheCastActionOpensTheUnitsBattleSpellsInItsOrderWithoutTabs)
{
    std::vector<CSpellDef*> own;
    A().GetWorldUnit()->GetCastableSpells(own);
    std::vector<std::string> expected;
    std::vector<const CSpellDef*> listed;
    for (CSpellDef* spell : own) {
        if (spell->GetSpellType() == CSpellDef::SPELL_TYPE_TACTICAL) {
            const std::string name = spell->GetInternalName();
            expected.push_back(name + (name == "Test_TacDear" ? " (no)" : ""));
            listed.push_back(spell);
        }
    }
    std::vector<const CSpellDef*> sorted = listed;
    std::stable_sort(sorted.begin(), sorted.end(), CompareSpellsForBook);
    const bool orderTells = sorted != listed;
    for (CSpellDef* spell : own) {
        spell->Release();
    }
    ASSERT_EQ(expected.size(), 3u) << "the three battle spells, neither the world-map nor the universal one";
    ASSERT_TRUE(orderTells) << "the unit's order must differ from the sorted one for the test to tell";

    // The world map's book left its tabs and a tab's filter: the battle book
    // shows neither.
    ASSERT_GT(Book().GetTabList()->GetEntryCount(), 0u);
    Book().GetSpellList()->SetFilter(1, true);
    PressCast(A());
    EXPECT_EQ(Describe(), expected) << "no headings either";
    EXPECT_EQ(Book().GetTabList()->GetEntryCount(), 0u);
    auto* dear = dynamic_cast<CSpellBookUnavailableEntry*>(FindRow("Test_TacDear"));
    ASSERT_NE(dear, nullptr);
    EXPECT_FALSE(dear->GetReason().empty()) << "the battle unit's check says why";
    EXPECT_EQ(Charges(A()), 0u) << "opening casts nothing";
    EXPECT_FALSE(View().IsSpellTargetMode());
}

// A row cast: a spell with a cast time is charged on the battle's turn
// order once, its mana paid once; one without is handed to the view, which
// asks for its target. The popup hides either way and nothing is refused.
TEST_F(SpellBookTacticalTest, ARowCastChargesOrTargetsOnceAndHidesThePopup)
{
    struct SCase
    {
        const char* spell;
        size_t charges;
        bool targeting;
        float manaSpent;
    };
    for (const SCase& c : {SCase{"Test_TacSlow", 1, false, 10.0f}, SCase{"Test_TacBolt", 0, true, 0.0f}}) {
        SCOPED_TRACE(c.spell);
        View().SetDefaultMode();
        View().SelectUnit(&E());
        PressCast(A());
        ASSERT_FALSE(HasFatalFailure());
        const float before = Player().GetResourceAmount("Mana");
        DoubleClick(c.spell);
        EXPECT_TRUE(m_Popup->IsHidden(false));
        EXPECT_EQ(Book().GetTacticalCaster(), nullptr) << "the hidden book let the unit go";
        EXPECT_EQ(Refusals(), 0u);
        EXPECT_EQ(Charges(A()), c.charges);
        EXPECT_EQ(A().IsCharging(), c.charges != 0 ? 1 : 0);
        EXPECT_FLOAT_EQ(before - Player().GetResourceAmount("Mana"), c.manaSpent);
        EXPECT_EQ(View().IsSpellTargetMode(), c.targeting);
        if (c.targeting) {
            EXPECT_EQ(View().GetSelectedUnit(), &A()) << "the book's unit aims it";
            ASSERT_NE(View().GetHeldSpell(), nullptr);
            EXPECT_STREQ(View().GetHeldSpell()->GetInternalName(), c.spell);
        }
        m_Popups->Update();
        EXPECT_EQ(m_Popups->GetQueueLength(), 0u) << "the hidden popup's request is done";
        EXPECT_EQ(m_Popups->GetCurrentPopupId(), -1);
        // Charged once: the charge is not given again for the next case.
        if (c.charges != 0) {
            ASSERT_EQ(A().CancelChargingSpell(), 1);
            A().SetCharging(0);
            A().SetCanAttack(1);
        }
    }
}

// A caster that falls (killed, or taken off the field) between the book's
// fill and the cast: one warning, nothing charged or aimed, the popup hidden.
TEST_F(SpellBookTacticalTest, ACasterFallenMeanwhileCastsNothing)
{
    CTacticalUnit& second = *m_Battle->GetUnits().back();
    ASSERT_NE(&second, &A());
    ASSERT_EQ(second.GetOwner(), A().GetOwner());
    struct SCase
    {
        const char* name;
        CTacticalUnit* unit;
        const char* spell;
        bool killed;   // else destroyed
    };
    const SCase cases[] = {
        {"killed, charged spell", &A(), "Test_TacSlow", true},
        {"taken off the field, aimed spell", &second, "Test_TacBolt", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        View().SetDefaultMode();
        PressCast(*c.unit);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(dynamic_cast<CSpellBookAvailableEntry*>(FindRow(c.spell)), nullptr);
        if (c.killed) {
            c.unit->DieWithoutKiller();
            ASSERT_NE(c.unit->IsDead(), 0);
        } else {
            c.unit->SetDestroyed(true, false);
        }
        const float before = Player().GetResourceAmount("Mana");
        CTestLog log;
        DoubleClick(c.spell);
        EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
        EXPECT_NE(log.Read().find(c.spell), std::string::npos) << log.Read();
        EXPECT_TRUE(m_Popup->IsHidden(false));
        EXPECT_EQ(Charges(*c.unit), 0u);
        EXPECT_EQ(c.unit->IsCharging(), 0);
        EXPECT_FALSE(View().IsSpellTargetMode());
        EXPECT_FLOAT_EQ(Player().GetResourceAmount("Mana"), before);
        m_Popups->Update();
    }
}
