/*
 * Turns a filled info card into plain strings that a test can compare whole. SetUp adds string
 * tables and stat types to what the base fixture prepared, so a derived fixture must run it before
 * its own steps. CardLines has a card write into the shared window, then passes each row to
 * DescribeRow, which picks the texts by line type. A list grid row sends its cells through
 * DescribeRow again, and line types without a case of their own go to the base fixture's Describe.
 */
#pragma once

#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Screens/InfoCards/InfoCardImprovementRows.h"
#include "game/Screens/InfoCards/InfoCardPictureRows.h"
#include "tests/game/Screens/InfoCards/DefinitionCardTestSupport.h"
#include "tests/game/Screens/InfoCards/InfoCardRowReading.h"

#include <string>
#include <vector>

// The card window over the install's layouts and tables for the item and
// improvement cards, with a few unit stat types of the test's own (names as
// the game uses them, flags as the cards read them). Rows read back as
// "<kind> <texts>", the cells of a list grid row after " | ".
class TypeInfoCardTest : public DefinitionCardTest
{
protected:
    void SetUp() override
    {
        DefinitionCardTest::SetUp();
        // Stops here if the base set-up failed, since the loading below relies on what it
        // prepared.
        ASSERT_FALSE(HasFatalFailure());
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        for (const char* table : {"ItemTypeInfoCard.str", "ImprovementTypeInfoCard.str", "BuildListWnd.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        // The three numbers are the physical, attack and defence flags: Fire Attack with 0, 1, 0
        // is an attack stat but not a physical one. UnitStat_Attack and UnitStat_CombinedAttack
        // share display name and icon, so a described row can't tell which of them it shows.
        ReadXml("<UnitStatTypes>" + StatXml("UnitStat_Attack", "Attack", "Icon_Stat_Attack.png", 1, 1, 0) +
                StatXml("UnitStat_Attack_Pierce", "Pierce Attack", "Icon_Stat_Pierce.png", 1, 1, 0) +
                StatXml("UnitStat_Attack_Fire", "Fire Attack", "Icon_Stat_Fire.png", 0, 1, 0) +
                StatXml("UnitStat_Defense", "Blunt Defence", "Icon_Stat_Defense.png", 1, 0, 1) +
                StatXml("UnitStat_Defense_Pierce", "Pierce Defence", "Icon_Stat_DefensePierce.png", 1, 0, 1) +
                StatXml("UnitStat_Resist_Fire", "Fire Resistance", "Icon_Stat_ResistFire.png", 0, 0, 1) +
                StatXml("UnitStat_DefenseDisplay", "Defence", "Icon_Stat_DefenseDisplay.png", 0, 0, 0) +
                StatXml("UnitStat_CombinedAttack", "Attack", "Icon_Stat_Attack.png", 0, 0, 0) +
                StatXml("UnitStat_CombatSpeed", "Initiative", "Icon_Stat_Initiative.png", 0, 0, 0) +
                StatXml("UnitStat_CurrentWeight", "Carried Weight", "Icon_Stat_Weight.png", 0, 0, 0) +
                StatXml("UnitStat_Moves", "Moves", "Icon_Stat_Moves.png", 0, 0, 0) + "</UnitStatTypes>");
    }

    // The texts are pasted into the XML unescaped, so they must not contain characters such as &
    // or <.
    static std::string StatXml(const char* name, const char* display, const char* icon, int physical, int attack,
                               int defence)
    {
        return std::string("<UnitStatType InternalName=\"") + name + "\"><DisplayName>" + display +
               "</DisplayName><Icon>" + icon + "</Icon><IsPhysicalStat>" + std::to_string(physical) +
               "</IsPhysicalStat><IsAttackStat>" + std::to_string(attack) + "</IsAttackStat><IsDefenseStat>" +
               std::to_string(defence) + "</IsDefenseStat></UnitStatType>";
    }

    // Gives one string per row from top to bottom. A null row still yields a line, so positions in
    // the result match positions in the card.
    std::vector<std::string> CardLines(CInfoCardToolTipBase& card)
    {
        card.SetupInfoCard(m_Window.get());
        std::vector<std::string> lines;
        for (const CInfoCardEntryWnd* row : Rows()) {
            lines.push_back(DescribeRow(row));
        }
        return lines;
    }

    static std::string DescribeRow(const CInfoCardEntryWnd* row)
    {
        // Null also comes from the grid case below, where an entry that isn't a card row fails its
        // cast; it then shows up as text in the comparison.
        if (row == nullptr) {
            return "(not a card row)";
        }
        const auto text = [row](uint32_t control) { return CardRowText(*row, control); };
        // The line type also decides the unchecked casts below, so a row must report the type that
        // belongs to its class.
        switch (row->GetLineType()) {
        case BigIcon:
            return "BigIcon " + CardRowPicture(*row, CInfoCardBigIconEntryWnd::CONTROL_ICON);
        case IndentedSingleStat:
            // The value comes first and the picture's name follows in brackets, as in "Indented 5
            // (Icon_Stat_Moves.png)".
            return "Indented " + text(CInfoCardIndentedSingleStatEntryWnd::CONTROL_VALUE) + " (" +
                   CardRowPicture(*row, CInfoCardIndentedSingleStatEntryWnd::CONTROL_ICON) + ")";
        case SingleLineWrappable:
            return "Wrap " + static_cast<const CInfoCardWrappedTextEntryWnd*>(row)->GetStoredText();
        case TitleWithValue:
            return "TitleValue " + text(0) + " = " + text(1);
        case ImprovementTextAndValue:
            return "TextValue " + text(0) + " = " + text(1);
        case ImprovementUpgradeDifferences: {
            // The old value counts only while its control is visible, whatever text a hidden one
            // may hold. With 5 and 7 the line ends in "5 -> 7" when it is shown and in "7" alone
            // when it is hidden.
            const MWin* old = row->GetControl(CInfoCardImprovementUpgradeDifferencesEntryWnd::CONTROL_VALUE);
            const bool oldShown = old != nullptr && !old->IsHidden(false);
            return "Change " + text(0) + ": " + (oldShown ? text(1) + " -> " : std::string()) + text(3);
        }
        case ListGrid: {
            std::string line = "Grid";
            const CCustomListGrid* inner = static_cast<const CInfoCardListGridEntryWnd*>(row)->GetInnerGrid();
            // A row without an inner grid, or with an empty one, reads just "Grid". Otherwise each
            // cell adds its own description, as in "Grid | TextValue Moves = 2 | TextValue Attack
            // = 4".
            for (uint32_t index = 0; inner != nullptr && index < inner->GetEntryCount(); ++index) {
                line += " | " + DescribeRow(dynamic_cast<const CInfoCardEntryWnd*>(inner->GetEntry(index)));
            }
            return line;
        }
        default:
            return Describe(row);
        }
    }
};
