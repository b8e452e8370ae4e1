/*
 * Builds the rows of a unit type's card from the type's own data. The constructor fixes the type,
 * player and grouping and derives the key; a screen may then set a note and a warning, and
 * SetupInfoCard reads all of these when it fills the window's list grid. Rows are taken from the
 * window by line kind, filled and then appended, so the order of the calls is the order on the
 * card. A row the window cannot supply is skipped and the rest of the card is still built.
 */
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"

#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <cmath>
#include <string>

namespace
{
constexpr int16_t UNIT_TYPE_CARD_MIN_WIDTH = 150;
constexpr const char* UNIT_TYPE_CARD_DEFENSE_DISPLAY = "UnitStat_DefenseDisplay";

// The cast gives null both when the window hands out no row and when the row is of another class
// than TRow, so each caller tests the result before it fills and adds the row.
template <typename TRow>
TRow* AcquireUnitTypeCardRow(CInfoCardWnd* window, int32_t lineType)
{
    return dynamic_cast<TRow*>(window->AcquireEntryWnd(lineType));
}

void AddUnitTypeCardDivider(CInfoCardWnd* window, CCustomListGrid* grid)
{
    if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
        grid->AddEntry(divider, 0, false);
    }
}

void AddUnitTypeCardLabel(CInfoCardWnd* window, CCustomListGrid* grid, const std::string& text, int32_t maxWidth)
{
    if (auto* row = AcquireUnitTypeCardRow<CInfoCardLabelEntryWnd>(window, Label)) {
        row->SetTextFormatFlags(0);
        row->SetLabelText(text.c_str(), maxWidth, INFO_CARD_DEFAULT_COLOUR);
        grid->AddEntry(row, 0, false);
    }
}

// The stats a group trains with that add up over its troops: shown per
// member times the troop count.
bool IsPerTroopStat(const CUnitStatType& stat)
{
    const std::string name = stat.GetInternalName();
    return stat.IsAttackStat() != 0 || name == "UnitStat_CombinedAttack" ||
           name == "UnitStat_CombinedPhysicalAttack" || name == "UnitStat_HitPoints";
}

std::string UnitTypeStatText(const CUnitStatType& stat, float value, int32_t troops)
{
    // A troop count of 0 or 1 ends here too, so the division below never has a zero divisor.
    if (troops < 2 || !IsPerTroopStat(stat)) {
        return CUnit::FormatWholeNumberRoundedUp(value);
    }
    // The value is the total of the whole group and is split before it is shown: 30 hit points
    // over 5 troops give 6 and the text "6 x 5". Rounding comes after the division, so the product
    // on the card can differ from the total.
    const std::string perTroop = CUnit::FormatWholeNumberRoundedUp(value / float(troops));
    return FormatCheckedText("CUnitTypeInfoCard: troop stat", "%s x %ld", "",
                             {SFormatArg::Text(perTroop.c_str()), SFormatArg::Int(troops)});
}
} // namespace

CUnitTypeInfoCard::CUnitTypeInfoCard(CUnitType* unitType, int32_t playerIndex, CUnitGroupingType* grouping)
    : CInfoCardToolTipBase(INFO_CARD_UNIT_TYPE), m_UnitType(unitType), m_Grouping(grouping), m_PlayerIndex(playerIndex)
{
    if (unitType == nullptr) {
        return;
    }
    // The grouping belongs in the key because the same type shows other figures with another troop
    // count. A type "Archer" with a grouping "Squad" gets "Archer_Squad", without one just
    // "Archer".
    std::string key = unitType->GetInternalName();
    if (grouping != nullptr) {
        key += "_" + std::string(grouping->GetInternalName());
    }
    SetText(key.c_str());
}

CUnitTypeInfoCard::CUnitTypeInfoCard(const CUnitTypeInfoCard& other) = default;

CUnitTypeInfoCard::~CUnitTypeInfoCard() = default;

void CUnitTypeInfoCard::DropGameObjects()
{
    m_UnitType.Reset();
    m_Grouping.Reset();
}

void CUnitTypeInfoCard::SetExtraText(const char* text)
{
    // Null becomes an empty string, and emptiness is what SetupInfoCard tests to leave the row
    // out; the warning works the same way.
    m_Note = text != nullptr ? text : "";
}

void CUnitTypeInfoCard::SetWarningText(const char* text)
{
    m_Warning = text != nullptr ? text : "";
}

void CUnitTypeInfoCard::Clear()
{
    m_UnitType.Reset();
    m_Grouping.Reset();
}

void CUnitTypeInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    // Leaves before the grid is emptied, so a card without a type does not disturb the rows
    // already there.
    if (!m_UnitType || grid == nullptr) {
        return;
    }
    const CUnitType& type = *m_UnitType;
    const int32_t maxWidth = grid->GetWidth();
    // The grid may still hold the rows of an earlier build; without this a refresh would add a
    // second set below them.
    grid->RemoveAllEntries();

    if (auto* title = AcquireUnitTypeCardRow<CInfoCardTitleEntryWnd>(window, Title)) {
        title->SetFittedText(type.GetDisplayName().c_str(), maxWidth, INFO_CARD_DEFAULT_COLOUR);
        grid->AddEntry(title, 0, false);
    }
    AddUnitTypeCardDivider(window, grid);

    // The warning brings its own divider, so a card without one does not show two dividers in a
    // row under the title.
    if (!m_Warning.empty()) {
        if (auto* warning = AcquireUnitTypeCardRow<CInfoCardSingleLineEntryWnd>(window, SingleLine)) {
            warning->SetText(m_Warning.c_str());
            warning->FitWidthToContent();
            warning->SetTextColor(InfoCardColourToARGB(1.0f, 0.0f, 0.0f, 1.0f));
            grid->AddEntry(warning, 0, false);
        }
        AddUnitTypeCardDivider(window, grid);
    }
    if (!m_Note.empty()) {
        AddUnitTypeCardLabel(window, grid, m_Note, maxWidth);
    }
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetPlayer(m_PlayerIndex) : nullptr;
    // Count and cap belong to a player, so the line is left out without a world or a valid player.
    // The count is passed first: 2 units against a cap of 5 reach the format as 2, then 5.
    if (type.IsLimitedUnitType() != 0 && player != nullptr) {
        const char* format = classEditFieldWin::GetTableString("TrainUnitWnd", "LimitedUnitStatus", 1, 0);
        const char* name = type.GetInternalName();
        AddUnitTypeCardLabel(window, grid,
                             FormatScreenTextOrBare("TrainUnitWnd: LimitedUnitStatus", format,
                                                    {SFormatArg::Int(player->GetLimitedUnitCount(name)),
                                                     SFormatArg::Int(player->GetLimitedUnitCap(name))}),
                             maxWidth);
    }

    // Without a grouping the count is 1, which makes UnitTypeStatText print the plain value.
    const int32_t troops = m_Grouping ? m_Grouping->GetTroopCount() : 1;
    UnitStatTypeList stats;
    GetUnitStatTypesOfCategory(stats, UNIT_STAT_CATEGORY_UNIT_TYPE_TOOLTIP, 1);
    for (const SmartPtr<CUnitStatType>& stat : stats) {
        std::string icon;
        // The call fills the icon as well as returning the value, so the override for the defence
        // stat has to come after it.
        const float value = type.GetCombinedDisplayStat(stat->GetInternalName(), m_PlayerIndex, m_StatOption,
                                                        m_Grouping.Get(), &icon);
        if (std::string(stat->GetInternalName()) == UNIT_TYPE_CARD_DEFENSE_DISPLAY) {
            icon = stat->GetIcon();
        }
        if (auto* row = AcquireUnitTypeCardRow<CInfoCardSingleStatEntryWnd>(window, SingleStat)) {
            row->SetStat(icon.c_str(), stat->GetDisplayName().c_str(), UnitTypeStatText(*stat, value, troops).c_str());
            grid->AddEntry(row, 0, false);
        }
    }

    if (!type.GetDescription().empty()) {
        AddUnitTypeCardDivider(window, grid);
        if (auto* text = AcquireUnitTypeCardRow<CInfoCardTextEntryWnd>(window, Text)) {
            text->SetText(type.GetDescription().c_str());
            grid->AddEntry(text, 0, false);
        }
    }
    // Runs last because it works on the rows in the grid; a row added later would miss the common
    // width.
    EqualiseInfoCardRowWidths(grid, UNIT_TYPE_CARD_MIN_WIDTH);
}
