/*
 * Fills an info card window with what makes up one stat of a unit. SetupInfoCard first sends the
 * summed stats to their own layouts; for a plain stat it runs the stat calculation once, then
 * writes head row, source rows, description and attribute lines in that order. The calculation
 * subject made for the breakdown is handed on to AddAttributeLines, so the bonuses are worked out
 * for the same unit. The constructors give a card with a unit a numbered key, and once
 * DropGameObjects has let go of the unit, setup writes nothing.
 */
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitStatCalcInfo_Unit.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/StatBreakdownRows.h"
#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"

#include <cinttypes>
#include <cstdio>

namespace
{
constexpr const char* UNIT_BREAKDOWN_TEXT_TABLE = "UnitStats";

// Cards are numbered as they are made, so no two keys are ever equal, even
// for a card made where a deleted one stood.
uint32_t g_NextBreakdownCardNumber = 1;

// The number is written in hexadecimal: unit 42, "UnitStat_Strength" and card number 26 give
// "42_UnitStat_Strength_1A". A null unit returns before the counter moves, so it uses up no
// number.
std::string MakeUnitBreakdownKey(const CUnit* unit, const std::string& statName)
{
    if (unit == nullptr) {
        return std::string();
    }
    char key[192];
    std::snprintf(key, sizeof(key), "%" PRId64 "_%s_%" PRIX32, int64_t(unit->GetObjectID()), statName.c_str(),
                  g_NextBreakdownCardNumber++);
    return key;
}

std::string UnitBreakdownOneDecimal(float value)
{
    std::string text;
    FormatNumber(text, value, 1, false);
    return text;
}

// "PrimeStat_StatBonus" with the display name of the stat it names.
std::string UnitBreakdownStatBonusLabel(const char* statName)
{
    return FormatCheckedText("attribute line", FindGameText(UNIT_BREAKDOWN_TEXT_TABLE, "PrimeStat_StatBonus"),
                             "%s bonus", {SFormatArg::Text(GetUnitStatDisplayName(statName))});
}

// statName is the stat that gains, not the attribute the card is about: the strength card passes
// the weight capacity here.
void AddAttributeBonusLine(const char* statName, UnitStatCalcHelpers::CUnitStatCalcInfo& subject, CInfoCardWnd& window,
                           CCustomListGrid& grid)
{
    const float amount = UnitStatCalcHelpers::CalcAttributeStatBonus(statName, subject);
    AddInfoCardLabelValueLine(UnitBreakdownStatBonusLabel(statName).c_str(), UnitBreakdownOneDecimal(amount).c_str(),
                              window, grid);
}

// A line labelled with the stat's own display name.
void AddAttributeNamedLine(const char* statName, UnitStatCalcHelpers::CUnitStatCalcInfo& subject, CInfoCardWnd& window,
                           CCustomListGrid& grid)
{
    const float amount = UnitStatCalcHelpers::CalcAttributeStatBonus(statName, subject);
    AddInfoCardLabelValueLine(GetUnitStatDisplayName(statName), UnitBreakdownOneDecimal(amount).c_str(), window, grid);
}
} // namespace

// The smart pointer holds a unit that is not const, hence the cast. The members are set before the
// body runs, so the key is made from m_StatName, which is valid even for a null statName.
CUnitStatBreakdownInfoCard::CUnitStatBreakdownInfoCard(const CUnit* unit, const char* statName)
    : CInfoCardToolTipBase(INFO_CARD_UNIT_STAT_BREAKDOWN), m_Unit(const_cast<CUnit*>(unit)),
      m_StatName(statName != nullptr ? statName : "")
{
    SetText(MakeUnitBreakdownKey(unit, m_StatName).c_str());
}

CUnitStatBreakdownInfoCard::CUnitStatBreakdownInfoCard(const CUnitStatBreakdownInfoCard& other)
    : CInfoCardToolTipBase(other), m_Unit(other.m_Unit), m_StatName(other.m_StatName)
{
    // A copy is a card of its own: never the same tooltip as the original.
    SetText(MakeUnitBreakdownKey(m_Unit.Get(), m_StatName).c_str());
}

CUnitStatBreakdownInfoCard::~CUnitStatBreakdownInfoCard() = default;

// The key text stays as it was; only the reference goes, and the first test in SetupInfoCard then
// ends the setup.
void CUnitStatBreakdownInfoCard::DropGameObjects()
{
    m_Unit = nullptr;
}

void CUnitStatBreakdownInfoCard::Clear()
{
    m_StatName.clear();
}

void CUnitStatBreakdownInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    if (!m_Unit || window == nullptr) {
        return;
    }
    // The summed stats are told apart without regard to case and leave before the grid is touched,
    // since both layouts fetch, check and clear the grid themselves.
    if (platform::EqualsNoCase(m_StatName, "UnitStat_CombinedPhysicalDefense") ||
        platform::EqualsNoCase(m_StatName, "UnitStat_DefenseDisplay")) {
        SetupInfoCard_PhysicalDefense(window);
        return;
    }
    // The physical attack is a sum like the combined attack: its own stat
    // type has no value of its own to break down.
    if (platform::EqualsNoCase(m_StatName, "UnitStat_CombinedAttack") ||
        platform::EqualsNoCase(m_StatName, "UnitStat_CombinedPhysicalAttack")) {
        SetupInfoCard_CombinedAttack(window);
        return;
    }
    CCustomListGrid* grid = window->GetListGrid();
    if (grid == nullptr) {
        return;
    }
    // Cleared before the name is looked up, so an unknown name leaves an empty card and not the
    // rows of the one shown before.
    grid->RemoveAllEntries();
    SmartPtr<CUnitStatType> statType;
    statType.Attach(FindUnitStatType(m_StatName.c_str()));
    if (!statType) {
        EchoDebugMessage("WARNING: CUnitStatBreakdownInfoCard::SetupInfoCard called with invalid unit stat tyep %s",
                         m_StatName.c_str());
        return;
    }
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(m_Unit.Get(), nullptr);
    StatBreakdownList list;
    // One call does both jobs: it returns the total and fills the list with the sources, so the
    // head row and the rows below it come from the same calculation.
    list.total = UnitStatCalcHelpers::CalculateStatWithBreakdown(m_StatName.c_str(), &subject, &list.entries, nullptr);

    if (CInfoCardEntryWnd* head = window->AcquireEntryWnd(LargeSingleStat)) {
        SetInfoCardRowTexts(head, StatBreakdownPicture(statType->GetIcon()).c_str(), statType->GetDisplayName().c_str(),
                            CUnit::FormatWholeNumberRoundedUp(list.total).c_str());
        AppendStatBreakdownRow(*grid, head);
    }
    // The upper divider belongs to the source rows and is left out with them; the lower one is
    // added either way, to set off the description.
    if (!list.entries.empty()) {
        AppendStatBreakdownRow(*grid, window->AcquireEntryWnd(DividerLine));
        for (const SStatBreakdownEntry& entry : list.entries) {
            auto* row = dynamic_cast<CInfoCardSingleStatEntryWnd*>(window->AcquireEntryWnd(SingleStat));
            if (row == nullptr) {
                continue;
            }
            std::string nameText;
            std::string valueText;
            FormatStatBreakdownEntry(entry, nameText, valueText);
            row->SetStat(StatBreakdownPicture(entry.icon).c_str(), nameText.c_str(), valueText.c_str());
            AppendStatBreakdownRow(*grid, row);
        }
    }
    AppendStatBreakdownRow(*grid, window->AcquireEntryWnd(DividerLine));
    AddAttributeLines(*statType, subject, *window, *grid);
    FinishStatBreakdownCard(*grid);
}

void CUnitStatBreakdownInfoCard::AddAttributeLines(const CUnitStatType& statType,
                                                   UnitStatCalcHelpers::CUnitStatCalcInfo& subject,
                                                   CInfoCardWnd& window, CCustomListGrid& listGrid)
{
    if (CInfoCardEntryWnd* description = window.AcquireEntryWnd(Text)) {
        description->SetText(statType.GetDescription().c_str());
        AppendStatBreakdownRow(listGrid, description);
    }
    // The type's internal name is compared, exact in case, not the name the card was made with, so
    // the spelling passed to the constructor does not decide the branch. A stat outside the five
    // gets the description only.
    const std::string name = statType.GetInternalName();
    if (name == "UnitStat_Strength") {
        const COrvaneDefs* defs = GetGlobalDefs();
        const float perPoint = defs != nullptr ? defs->StrengthMultOnAttack : 0.0f;
        // Strength counts from 10: at 14 with 0.5 per point the line shows (14 - 10) x 0.5 = 2, at
        // 8 it shows -1, and at 10 it shows zero. Without the constants record the factor is 0 and
        // so is the amount.
        const float melee = (subject.GetStatValue("UnitStat_Strength") - 10.0f) * perPoint;
        AddInfoCardLabelValueLine(GetGameTextOrKey(UNIT_BREAKDOWN_TEXT_TABLE, "PrimeStat_MeleeAttack"),
                                  UnitBreakdownOneDecimal(melee).c_str(), window, listGrid);
        AddAttributeBonusLine("UnitStat_WeightCapacity", subject, window, listGrid);
    } else if (name == "UnitStat_Intelligence") {
        AddAttributeNamedLine("UnitStat_ExpBonus", subject, window, listGrid);
        AddAttributeBonusLine("UnitStat_MagicPower", subject, window, listGrid);
        AddAttributeBonusLine("UnitStat_MagicResist", subject, window, listGrid);
    } else if (name == "UnitStat_Dexterity") {
        AddAttributeBonusLine("UnitStat_ChanceToCrit", subject, window, listGrid);
        AddAttributeBonusLine("UnitStat_Dodge", subject, window, listGrid);
    } else if (name == "UnitStat_Constitution") {
        AddAttributeBonusLine("UnitStat_HitPoints", subject, window, listGrid);
    } else if (name == "UnitStat_Charisma") {
        AddAttributeNamedLine("UnitStat_StationedCityGrowthBoost", subject, window, listGrid);
    }
}
