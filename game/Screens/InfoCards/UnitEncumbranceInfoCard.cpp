/*
 * Writes a unit's load card into the rows of an info card window: load against capacity, the band
 * the load falls in, then a table of the bands. SetupInfoCard clears the grid, turns the two
 * stored floats into a whole percentage, looks the band up by it and hands over to
 * AddEffectsTable; row widths are evened out last, once the rows are in. Numbers, ranges and
 * effects become text in static functions that need no card. Rows come from the window, and one it
 * does not supply is left out while the rest is still written.
 */
#include "game/Screens/InfoCards/UnitEncumbranceInfoCard.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Defs/EncumbranceEffectDef.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/StatBreakdownRows.h"
#include "game/World/GameText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{
constexpr uint16_t ENCUMBRANCE_LINE_INDENT = 30;
constexpr uint16_t ENCUMBRANCE_LINE_GAP = 15;
constexpr uint16_t ENCUMBRANCE_LINE_MARGIN = 30;

const char* EncumbranceCardText(const char* key)
{
    return GetGameText(CUnitEncumbranceInfoCard::TEXT_TABLE, key);
}

// The stat type's icon as the card may show it; "" without the stat type.
std::string EncumbranceStatIcon(const char* statName)
{
    SmartPtr<CUnitStatType> statType;
    statType.Attach(FindUnitStatType(statName));
    return statType ? StatBreakdownPicture(statType->GetIcon()) : std::string();
}

// The spacer keeps its own height and takes only the given width; a negative height counts as 0,
// since the cast to 16 unsigned bits would turn it into a large number.
CInfoCardEntryWnd* AcquireEncumbranceSpacer(CInfoCardWnd& window, uint16_t width)
{
    CInfoCardEntryWnd* spacer = window.AcquireEntryWnd(Spacer);
    if (spacer != nullptr) {
        spacer->SetSize(width, uint16_t(spacer->GetHeight() > 0 ? spacer->GetHeight() : 0));
    }
    return spacer;
}

// The text goes in before the width is fitted, as the fit measures the content.
CInfoCardEntryWnd* AcquireEncumbranceCell(CInfoCardWnd& window, const std::string& text)
{
    CInfoCardEntryWnd* cell = window.AcquireEntryWnd(SingleLine);
    if (cell != nullptr) {
        cell->SetText(text.c_str());
        cell->FitWidthToContent();
    }
    return cell;
}

// Cells run from left to right: indent, name, range, gap, effects, margin. The gap is the one cell
// added with the last argument set, so it stretches over the spare width and pushes the effects to
// the right. A cell the window does not supply is skipped and the others are still added.
void AddEncumbranceBandLine(const CEncumbranceEffectDef& band, CCustomListGrid& listGrid, CInfoCardWnd& window)
{
    auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(window.AcquireEntryWnd(ListGrid));
    if (line == nullptr) {
        return;
    }
    if (CInfoCardEntryWnd* indent = AcquireEncumbranceSpacer(window, ENCUMBRANCE_LINE_INDENT)) {
        line->AddCell(indent, 0, false, false);
    }
    if (CInfoCardEntryWnd* name = AcquireEncumbranceCell(window, band.GetDisplayName())) {
        const SDefColor& colour = band.GetColor();
        name->SetTextColor(InfoCardColourToARGB(colour.r, colour.g, colour.b, colour.a));
        line->AddCell(name, 0, false, false);
    }
    if (CInfoCardEntryWnd* range = AcquireEncumbranceCell(window, CUnitEncumbranceInfoCard::FormatBandRange(band))) {
        line->AddCell(range, 0, false, false);
    }
    if (CInfoCardEntryWnd* gap = AcquireEncumbranceSpacer(window, ENCUMBRANCE_LINE_GAP)) {
        line->AddCell(gap, 0, false, true);
    }
    if (CInfoCardEntryWnd* effects =
            AcquireEncumbranceCell(window, CUnitEncumbranceInfoCard::FormatBandEffects(band))) {
        line->AddCell(effects, 0, false, false);
    }
    if (CInfoCardEntryWnd* margin = AcquireEncumbranceSpacer(window, ENCUMBRANCE_LINE_MARGIN)) {
        line->AddCell(margin, 0, false, false);
    }
    line->RefreshGrid();
    listGrid.AddEntry(line, 0, false);
}
} // namespace

CUnitEncumbranceInfoCard::CUnitEncumbranceInfoCard(float currentWeight, float capacity)
    : CInfoCardToolTipBase(INFO_CARD_UNIT_ENCUMBRANCE), m_CurrentWeight(currentWeight), m_Capacity(capacity)
{
    char key[96];
    // %g writes up to six significant digits without trailing zeros: 45 and 60 give "45_60", 10.5
    // and 30 give "10.5_30".
    std::snprintf(key, sizeof(key), "%g_%g", double(currentWeight), double(capacity));
    SetText(key);
}

CUnitEncumbranceInfoCard::~CUnitEncumbranceInfoCard() = default;

int32_t CUnitEncumbranceInfoCard::ComputeLoadPercent(float currentWeight, float capacity)
{
    // Written as a negated test so that a capacity that is not a number also gives 0 and does not
    // reach the division.
    if (!(capacity > 0.0f)) {
        return 0;
    }
    // In floats, as the load is kept: 10.2 of 30 is 34 %, not 33.
    const float percent = currentWeight / capacity * 100.0f;
    // A broken weight (huge or not a number) must not overflow the int.
    if (std::isnan(percent)) {
        return 0;
    }
    // The bounds are doubles because a float cannot hold INT32_MAX exactly: it would round up to
    // 2147483648, which no longer fits the int. The cast then truncates toward zero.
    return int32_t(std::clamp(double(percent), double(INT32_MIN), double(INT32_MAX)));
}

std::string CUnitEncumbranceInfoCard::FormatLoadText(float currentWeight, float capacity)
{
    char text[160];
    // The percentage is taken from the exact numbers, not from the rounded ones beside it: 10.2 of
    // 30 reads "11/30 (34%)", although 11 of 30 would be 36.
    std::snprintf(text, sizeof(text), "%s/%s (%ld%%)", CUnit::FormatWholeNumberRoundedUp(currentWeight).c_str(),
                  CUnit::FormatWholeNumberRoundedUp(capacity).c_str(),
                  long(ComputeLoadPercent(currentWeight, capacity)));
    return text;
}

std::string CUnitEncumbranceInfoCard::FormatBandRange(const CEncumbranceEffectDef& band)
{
    // Ranges are kept as fractions and cut to whole percents before the form is chosen, so the
    // tests for 0 see the numbers that are printed. 0.5 and 1.0 give "50-100%", 0 and 0.5 give
    // "<50%", 1.0 and 0 give ">100%".
    const long low = long(band.GetRangeMin() * 100.0f);
    const long high = long(band.GetRangeMax() * 100.0f);
    char text[64];
    if (low != 0 && high != 0) {
        std::snprintf(text, sizeof(text), "%ld-%ld%%", low, high);
    } else if (high != 0) {
        std::snprintf(text, sizeof(text), "<%ld%%", high);
    } else {
        // An open top band: every load above its minimum (all loads for a
        // band open at both ends).
        std::snprintf(text, sizeof(text), ">%ld%%", low);
    }
    return text;
}

std::string CUnitEncumbranceInfoCard::FormatBandEffects(const CEncumbranceEffectDef& band)
{
    if (band.GetStatEffectCount() == 0) {
        return EncumbranceCardText("NoEffects");
    }
    std::string text;
    auto addPart = [&text](const char* part) {
        if (!text.empty()) {
            text += ", ";
        }
        text += part;
    };
    for (size_t index = 0; index < band.GetStatEffectCount(); ++index) {
        const SEncumbranceStatEffect& effect = band.GetStatEffect(index);
        SmartPtr<CUnitStatType> statType;
        statType.Attach(FindUnitStatType(effect.statName.c_str()));
        // An effect whose stat type is not found is left out without a stray comma, as addPart
        // writes the separator only between parts.
        if (!statType) {
            continue;
        }
        const char* name = statType->GetDisplayName().c_str();
        char part[256];
        // One effect can give two parts: flat -1 and multiplier -0.25 on the same stat read "-1
        // Speed, -25% Speed".
        if (effect.flat != 0.0f) {
            std::snprintf(part, sizeof(part), "%+g %s", double(effect.flat), name);
            addPart(part);
        }
        if (effect.multiplier != 0.0f) {
            std::snprintf(part, sizeof(part), "%+ld%% %s", long(effect.multiplier * 100.0f), name);
            addPart(part);
        }
    }
    return text;
}

void CUnitEncumbranceInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (grid == nullptr || defs == nullptr) {
        return;
    }
    // Rows left from an earlier setup would otherwise stay above the new ones.
    grid->RemoveAllEntries();
    const int32_t percent = ComputeLoadPercent(m_CurrentWeight, m_Capacity);
    SmartPtr<CEncumbranceEffectDef> band;
    band.Attach(defs->GetEncumbranceEffectForPercentage(percent));
    // Without a band the card goes on: only the band's title row is missing, and the load and the
    // table are still written.
    if (!band) {
        EchoDebugMessage("WARNING: CUnitEncumbranceInfoCard::SetupInfoCard can't find an encumbrance def for %ld%% "
                         "encumbrance",
                         long(percent));
    }
    if (CInfoCardEntryWnd* weight = window->AcquireEntryWnd(LargeSingleStat)) {
        SetInfoCardRowTexts(weight, EncumbranceStatIcon("UnitStat_WeightCapacity").c_str(),
                            EncumbranceCardText("WeightTitle"), FormatLoadText(m_CurrentWeight, m_Capacity).c_str());
        grid->AddEntry(weight, 0, false);
    }
    if (band) {
        if (CInfoCardEntryWnd* title = window->AcquireEntryWnd(LargeSingleStat)) {
            SetInfoCardRowTexts(title, EncumbranceStatIcon("UnitStat_CurrentWeight").c_str(),
                                EncumbranceCardText("EncumbranceTitle"), band->GetDisplayName().c_str());
            grid->AddEntry(title, 0, false);
        }
    }
    if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
        grid->AddEntry(divider, 0, false);
    }
    AddEffectsTable(*grid, *window);
    EqualiseInfoCardRowWidths(grid, MIN_WIDTH);
}

// The description is added before the constants are looked up, so it does not depend on there
// being bands to list. The record is fetched and tested here again because this method is public
// and can be called without SetupInfoCard.
void CUnitEncumbranceInfoCard::AddEffectsTable(CCustomListGrid& listGrid, CInfoCardWnd& window)
{
    if (auto* description = dynamic_cast<CInfoCardTextEntryWnd*>(window.AcquireEntryWnd(Text))) {
        description->SetAutoHeight(true);
        description->SetText(EncumbranceCardText("EncumbranceDescription"));
        listGrid.AddEntry(description, 0, false);
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return;
    }
    // Every band is listed, the open top band too: the lookup counts a
    // maximum of 0 as no bound, so the table shows the band a heavy unit
    // is in.
    for (const SmartPtr<CEncumbranceEffectDef>& band : defs->GetEncumbranceEffects()) {
        if (band) {
            AddEncumbranceBandLine(*band, listGrid, window);
        }
    }
}
