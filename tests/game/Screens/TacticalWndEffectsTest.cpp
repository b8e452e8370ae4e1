/*
 * Checks which rows the battle screen's effect grid gets for one unit, and in what order. Each
 * test gives unit A worn items and spell modifiers, has the screen fill a list box that belongs to
 * the fixture, and reads the rows back as short strings. A row stands for an item or a spell; one
 * with a spell name is read as a spell. Equipment and modifiers must be in place before the fill.
 */
#include "game/Screens/TacticalWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Screens/TacticalEffectEntryWnd.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/Screens/TacticalScreenTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The effect grid of A, filled into a list of the test's own.
class TacticalWndEffectsTest : public CTacticalScreenTestWorld
{
protected:
    void SetUp() override
    {
        CTacticalScreenTestWorld::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it is checked
        // here before the root and the units are used.
        ASSERT_FALSE(HasFatalFailure());
        m_List = new CCustomListBox(&m_Root, 900);
        LoadSpells({{"Test_Ember", "<IconFG>Ember.png</IconFG><IconColor>1,0.5,0</IconColor>"},
                    {"Test_Frost", "<IconFG>Frost.png</IconFG><IconColor>0,0,1</IconColor>"}});
        ASSERT_NE(A().GetWorldUnit(), nullptr);
        // Starts A with nothing worn, so that gear from the base world adds no rows of its own.
        WorldA().SetEquipment({});
    }

    void TearDown() override
    {
        // The test's references are dropped while the world still stands; left to the member
        // destructors, they would go after the base TearDown.
        m_Instances.clear();
        m_Items.clear();
        CTacticalScreenTestWorld::TearDown();
    }

    // A battle modifier of the spell on A (source kind 55 unless told).
    COrvaneGameModifierInstance* AddSpellEffect(const char* spell, int32_t sourceType = CSpellDef::TYPE_ID)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->Duration = 2;
        modifier->SetModType("TacticalUnit", 0);
        modifier->SetAttribute("Slow", 1);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        instance->SetSourceName(spell);
        instance->SetSourceType(sourceType);
        A().AddTemporaryModifier(instance.Get());
        m_Instances.push_back(instance);
        return instance.Get();
    }

    CGameItemType* MakeItem(const char* name, const char* reqLvl)
    {
        SmartPtr<CGameItemType> item(new CGameItemType());
        item->SetInternalName(name, 1);
        item->SetField("DisplayName", name);
        item->SetField("Description", "Worn in the test");
        item->SetField("ReqLvl", reqLvl);
        m_Items.push_back(item);
        // A unit given an item keeps a reference past the test's world (the
        // game's items live in the definitions for the whole run): the test's
        // items are kept for the run too.
        static auto* keptForTheRun = new std::vector<SmartPtr<CGameItemType>>();
        // The vector is allocated once and never deleted, so no static destructor releases the
        // items when the program ends.
        keptForTheRun->push_back(item);
        return item.Get();
    }

    void Fill() { Screen().FillEffectList(&A(), m_List); }
    CUnit& WorldA() const { return *A().GetWorldUnit(); }

    CTacticalEffectEntryWnd* Row(uint32_t index) const
    {
        return dynamic_cast<CTacticalEffectEntryWnd*>(m_List->GetEntry(index));
    }

    // "spell:<name>" or "item:<card title>" per row.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (uint32_t i = 0; i < m_List->GetEntryCount(); ++i) {
            const CTacticalEffectEntryWnd* row = Row(i);
            if (row == nullptr) {
                rows.push_back("?");
            } else if (!row->GetSpellName().empty()) {
                rows.push_back("spell:" + row->GetSpellName());
            } else {
                const CItemTypeInfoCard* card = row->GetInfoCard();
                const CGameItemType* type = card != nullptr ? card->GetItemType() : nullptr;
                rows.push_back("item:" + (type != nullptr ? type->GetDisplayName() : std::string()));
            }
        }
        return rows;
    }

    CCustomListBox* m_List = nullptr;   // a child of the root
    std::vector<SmartPtr<COrvaneGameModifierInstance>> m_Instances;
    std::vector<SmartPtr<CGameItemType>> m_Items;
};
} // namespace

TEST_F(TacticalWndEffectsTest, NothingNotableGivesAnEmptyGrid)
{
    WorldA().SetEquipment({MakeItem("Plain_Boots", "0")});
    // Effects that come from no spell, and a spell's effect already ended.
    AddSpellEffect("Test_Ember", 0);
    // This one has a spell as its source, so only its ended state keeps it out.
    AddSpellEffect("Test_Frost")->SetEnded(1);
    // Whatever the grid held goes.
    m_List->AddEntry(new CTacticalEffectEntryWnd(m_List, static_cast<const CSpellDef*>(nullptr)), 0, false);
    Fill();
    EXPECT_EQ(m_List->GetEntryCount(), 0u);
}

TEST_F(TacticalWndEffectsTest, ItemsWithALevelThenEachSpellOnce)
{
    WorldA().SetEquipment({MakeItem("Plain_Boots", "0"), MakeItem("Hero_Ring", "2")});
    AddSpellEffect("Test_Frost");
    AddSpellEffect("Test_Ember");
    AddSpellEffect("Test_Frost");
    // The unit itself holds all three modifiers, so the single Frost row below comes from the fill
    // merging them.
    ASSERT_EQ(A().GetTemporaryModifiers().size(), 3u);
    Fill();
    // Items come first, and the boots at level 0 get no row. Frost, Ember, Frost gives Frost then
    // Ember: a spell keeps the place of its first modifier.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"item:Hero_Ring", "spell:Test_Frost", "spell:Test_Ember"}));

    // A fill for a unit without world unit leaves the grid as it was.
    Screen().FillEffectList(nullptr, m_List);
    EXPECT_EQ(m_List->GetEntryCount(), 3u);
}

TEST_F(TacticalWndEffectsTest, ASpellIconTakesTheSpellsColour)
{
    AddSpellEffect("Test_Ember");
    Fill();
    ASSERT_EQ(m_List->GetEntryCount(), 1u);
    const CTacticalEffectEntryWnd* row = Row(0);
    ASSERT_NE(row, nullptr);
    // The colour 1,0.5,0 becomes ARGB: full alpha FF, red FF, green half of 255 rounded up to 80
    // hex (128), blue 00.
    EXPECT_EQ(row->GetIconTint(), 0xFFFF8000u);
    const MWin* picture = row->GetControl(CTacticalEffectEntryWnd::CONTROL_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetTintColor(), 0xFFFF8000u);
    EXPECT_TRUE(picture->IsMouseTransparent());
    // The back carries the spell's card.
    SmartPtr<CToolTipData> tip;
    tip.Attach(row->GetControl(CTacticalEffectEntryWnd::CONTROL_BACK)->GetToolTipData());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->GetText().rfind("Test_Ember", 0), 0u) << tip->GetText();
}

TEST_F(TacticalWndEffectsTest, AnItemLaterInTheSameSlotsHidesTheEarlierOne)
{
    CGameItemType* oldHelm = MakeItem("Old_Helm", "1");
    CGameItemType* newHelm = MakeItem("New_Helm", "1");
    CGameItemType* cloak = MakeItem("Cloak", "1");
    // Both helms use slot 3 and the cloak slot 5. All three need level 1, so the level rule cannot
    // be what drops a row.
    oldHelm->AddSlotType(3);
    newHelm->AddSlotType(3);
    cloak->AddSlotType(5);
    WorldA().SetEquipment({oldHelm, cloak, newHelm});
    Fill();
    // The later helm wins and stays at its own place after the cloak; it does not move up to where
    // the old helm was.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"item:Cloak", "item:New_Helm"}));
}
