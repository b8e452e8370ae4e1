#pragma once

// The sovereign creator's attributes, talents and backstory pages over the
// sample data, the install's layouts and tables and a null device, with
// ability bonuses of their own: the creator window is made (it makes the
// pages into their globals and keeps the point account) but never shown;
// each page builds its own controls and gets a sovereign of the fixture's.

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/CreateSovereignRows.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/InGameScreens.h"
#include "tests/TestPaths.h"
#include "tests/game/Screens/FrontEnd/FrontEndScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Spellbook "Test Frost" from two bonuses (one names it in capitals): ranks
// 1 and 2 in one bonus (rank 2 listed first, and an option without rank),
// rank 3 in the other. "Test Shadow" only for the empire. Three histories,
// three talents of two bonuses, a weakness and a free talent.
inline const char* const CREATE_SOVEREIGN_PAGE_BONUSES = R"(<AbilityBonuses>
<AbilityBonus InternalName="Test_Spellbook_Frost_Low"><AbilityBonusType>Champion_Spellbook</AbilityBonusType>
  <SpellbookType>Test Frost</SpellbookType>
  <AbilityBonusOption InternalName="Test_Frost_2"><DisplayName>Frost II</DisplayName><Description>Second frost.</Description>
    <Cost>3</Cost><SpellbookRank>2</SpellbookRank></AbilityBonusOption>
  <AbilityBonusOption InternalName="Test_Frost_1"><DisplayName>Frost I</DisplayName><Description>First frost.</Description>
    <Cost>2</Cost><SpellbookRank>1</SpellbookRank></AbilityBonusOption>
  <AbilityBonusOption InternalName="Test_Frost_Broken"><DisplayName>Frost ?</DisplayName><Cost>1</Cost>
  </AbilityBonusOption>
</AbilityBonus>
<AbilityBonus InternalName="Test_Spellbook_Frost_High"><AbilityBonusType>Champion_Spellbook</AbilityBonusType>
  <SpellbookType>TEST FROST</SpellbookType>
  <AbilityBonusOption InternalName="Test_Frost_3"><DisplayName>Frost III</DisplayName><Cost>4</Cost>
    <SpellbookRank>3</SpellbookRank></AbilityBonusOption>
</AbilityBonus>
<AbilityBonus InternalName="Test_Spellbook_Shadow"><AbilityBonusType>Champion_Spellbook</AbilityBonusType>
  <SpellbookType>Test Shadow</SpellbookType>
  <AbilityBonusOption InternalName="Test_Shadow_1"><DisplayName>Shadow I</DisplayName><Cost>1</Cost>
    <SpellbookRank>1</SpellbookRank><Prereq><Type>Allegiance</Type><Attribute>Empire</Attribute></Prereq>
  </AbilityBonusOption>
</AbilityBonus>
<AbilityBonus InternalName="Test_History"><AbilityBonusType>Champion_History</AbilityBonusType>
  <AbilityBonusOption InternalName="Test_History_Farmer"><DisplayName>Farmer</DisplayName>
    <Description>Grew turnips.</Description><Cost>0</Cost></AbilityBonusOption>
  <AbilityBonusOption InternalName="Test_History_Scholar"><DisplayName>Scholar</DisplayName><Cost>2</Cost>
  </AbilityBonusOption>
  <AbilityBonusOption InternalName="Test_History_Knight"><DisplayName>Knight</DisplayName><Cost>6</Cost>
  </AbilityBonusOption>
</AbilityBonus>
<AbilityBonus InternalName="Test_Talent_Might"><AbilityBonusType>Champion_Talent</AbilityBonusType>
  <AbilityBonusOption InternalName="Test_Might_1"><DisplayName>Strong</DisplayName><Cost>2</Cost></AbilityBonusOption>
  <AbilityBonusOption InternalName="Test_Might_2"><DisplayName>Mighty</DisplayName><Cost>5</Cost></AbilityBonusOption>
</AbilityBonus>
<AbilityBonus InternalName="Test_Talent_Frail"><AbilityBonusType>Champion_Talent</AbilityBonusType>
  <AbilityBonusOption InternalName="Test_Frail"><DisplayName>Frail</DisplayName><Description>Falls over.</Description>
    <Cost>-3</Cost></AbilityBonusOption>
</AbilityBonus>
<AbilityBonus InternalName="Test_Talent_Luck"><AbilityBonusType>Champion_Talent</AbilityBonusType>
  <AbilityBonusOption InternalName="Test_Lucky"><DisplayName>Lucky</DisplayName><Cost>0</Cost></AbilityBonusOption>
</AbilityBonus>
</AbilityBonuses>)";

class CCreateSovereignPageTest : public CFrontEndScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        CFrontEndScreenTest::SetUpTestSuite();
        if (HasFatalFailure()) {
            return;
        }
        const std::string bonuses = CREATE_SOVEREIGN_PAGE_BONUSES;
        ASSERT_EQ(GenericLoadXMLBuffer(bonuses.data(), bonuses.size(), "creator_pages.xml", nullptr, nullptr, 0),
                  S_OK);
        NoteAbilityBonusOptionsChanged();
    }

    void SetUp() override
    {
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        m_Root.SetSize(1024, 768);
        m_Creator = new CCreateSovereignWnd(&m_Root);
        m_Type = MakeSovereign("Faction_Brightwater");
        ASSERT_TRUE(m_Type);
    }

    void TearDown() override
    {
        m_Type.Reset();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // A sovereign of no list (it goes with its holder) leading the faction,
    // with no ability options.
    static SmartPtr<CUnitType> MakeSovereign(const char* faction)
    {
        SmartPtr<CUnitType> type(new CUnitType());
        type->SetKeepAlive(0);
        type->SetInternalName("Test_Creator_Sovereign", 0);
        type->SetField("FactionToLead", faction);
        return type;
    }

    // The page's own controls made and the fixture's sovereign given.
    template <class TPage>
    TPage* Prepare(TPage* page)
    {
        if (page != nullptr) {
            page->Initialize();
            page->SetUnitType(m_Type.Get());
        }
        return page;
    }

    static SmartPtr<CAbilityBonusOption> Option(const char* name)
    {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name));
        return option;
    }

    bool Holds(const char* name) const { return m_Type->HasAbilityBonusOptionNamed(name); }

    void Take(const char* name) { m_Type->AddSelectedPerk(Option(name).Get()); }

    // The tick row of the option in the list, null when not listed.
    static CCreateSovereignCheckboxEntryWnd* TickRow(const CCustomListBox* list, const char* option)
    {
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CCreateSovereignCheckboxEntryWnd*>(list->GetEntry(i));
            if (row != nullptr && row->GetOption() != nullptr &&
                std::string(row->GetOption()->GetInternalName()) == option) {
                return row;
            }
        }
        return nullptr;
    }

    // A click on the row as the row passes it on: the list selects it and
    // tells the page.
    static void Click(CCustomListBoxEntry* row)
    {
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetOwnerList(), nullptr);
        row->GetOwnerList()->SetSelectedEntry(row, true, false);
    }

    MWin m_Root;
    CCreateSovereignWnd* m_Creator = nullptr;   // a child of m_Root
    SmartPtr<CUnitType> m_Type;
};
