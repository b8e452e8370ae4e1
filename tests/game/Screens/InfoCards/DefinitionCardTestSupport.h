#pragma once

#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Spells/SpellRepository.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <memory>
#include <string>
#include <vector>

// The program's world with the install's layouts, string tables and the
// card window, for the cards of definitions (technologies, unit types,
// spells): a card writes its rows into the window, and the rows read back
// as short lines a test compares with what a player would see.
class DefinitionCardTest : public ResourceRowTest
{
protected:
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        for (const char* table : {"InfoCardWnd.str", "ResearchTreeEntryWnd.str", "SpellDefInfoCard.str",
                                  "TrainUnitWnd.str", "UnitTypeInfoCard.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        if (GetSpellRepository() == nullptr) {
            CreateSpellRepository();
            m_OwnsSpells = true;
        }
        m_Window = std::make_unique<CInfoCardWnd>(&m_Top);
        m_Window->Initialize();
        ASSERT_NE(m_Window->GetListGrid(), nullptr) << "the card window's layout has its list";
    }

    void TearDown() override
    {
        // A window's destructor leaves its children: the layout's controls go first.
        if (m_Window) {
            m_Window->DeleteAllChildren();
        }
        m_Window.reset();
        RunDeferredDeletion(1);
        if (m_OwnsSpells) {
            DestroySpellRepository();
        }
        ResourceRowTest::TearDown();
    }

    // The card's rows as the window holds them after the card wrote them.
    std::vector<CInfoCardEntryWnd*> Build(CInfoCardToolTipBase& card)
    {
        card.SetupInfoCard(m_Window.get());
        return Rows();
    }

    std::vector<CInfoCardEntryWnd*> Rows() const
    {
        std::vector<CInfoCardEntryWnd*> rows;
        CCustomListGrid* grid = m_Window->GetListGrid();
        for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
            rows.push_back(dynamic_cast<CInfoCardEntryWnd*>(grid->GetEntry(index)));
        }
        return rows;
    }

    // Each row as "<kind> <its texts>", cells of a list grid row after a
    // "|"; what the player reads, line by line.
    std::vector<std::string> Lines(CInfoCardToolTipBase& card)
    {
        std::vector<std::string> lines;
        for (const CInfoCardEntryWnd* row : Build(card)) {
            lines.push_back(Describe(row));
        }
        return lines;
    }

    static std::string Describe(const CInfoCardEntryWnd* row)
    {
        if (row == nullptr) {
            return "(not a card row)";
        }
        auto text = [row](uint32_t control) {
            const char* shown = row->GetControl(control) != nullptr ? row->GetStaticText(control) : nullptr;
            return std::string(shown != nullptr ? shown : "");
        };
        switch (row->GetLineType()) {
        case Title:
            return "Title " + text(0);
        case Label:
            return "Label " + text(0);
        case SingleLine:
            return "Line " + text(0);
        case DividerLine:
            return "Divider";
        case Spacer:
            return "Spacer";
        case Icon:
            return "Icon";
        case SingleStat: {
            const auto* stat = static_cast<const CInfoCardSingleStatEntryWnd*>(row);
            const std::string second = text(CInfoCardSingleStatEntryWnd::CONTROL_TITLE);
            return "Stat " + text(stat->GetFirstTextControl()) + (second.empty() ? "" : " = " + second);
        }
        case Text:
            return "Text " + static_cast<const CInfoCardTextEntryWnd*>(row)->GetStoredText();
        case ListGrid: {
            std::string line = "Grid";
            const CCustomListGrid* inner = static_cast<const CInfoCardListGridEntryWnd*>(row)->GetInnerGrid();
            for (uint32_t index = 0; inner != nullptr && index < inner->GetEntryCount(); ++index) {
                line += " | " + Describe(dynamic_cast<const CInfoCardEntryWnd*>(inner->GetEntry(index)));
            }
            return line;
        }
        default:
            return "Row " + std::to_string(row->GetLineType());
        }
    }

    std::unique_ptr<CInfoCardWnd> m_Window;
    bool m_OwnsSpells = false;
};
