/*
 * Writes the tax card in one pass: it works out the figures under the rate in force, works them
 * out again under the previewed rate if there is one, and lays out rows that compare the two.
 * Without a preview, or with a name that finds no rate, both sets are equal and no row is
 * coloured. The row helper skips a line the window cannot supply and carries on with the next. The
 * grid is emptied only after the player and the current rate are known, so an early return leaves
 * its rows alone.
 */
#include "game/Screens/InfoCards/TaxRateInfoCard.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "game/World/World.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace
{
constexpr const char* TAX_CARD_NAME = "CTaxRateInfoCard";
constexpr const char* TAX_CARD_TABLE = "TaxRateInfoCard";
constexpr const char* TAX_CARD_ICON = "Taxes_Icon.png";

// A missing text becomes "", so the rows below can use the result without a null test.
const char* TaxCardText(const char* key)
{
    const char* text = classEditFieldWin::GetTableString(TAX_CARD_TABLE, key, 0, 0);
    return text != nullptr ? text : "";
}

std::string ResourceIcon(const char* resource)
{
    const char* icon = GetResourceTypeIconByType(resource);
    return ResolveScreenPicture(TAX_CARD_NAME, icon != nullptr ? icon : "");
}

std::string PercentText(float percent)
{
    // The cast drops the fraction: 12.9 reads "12%". The longest 64-bit number takes 20
    // characters, so with the percent sign and the terminator it fits in 32.
    char text[32];
    std::snprintf(text, sizeof(text), "%" PRId64 "%%", int64_t(percent));
    return text;
}

std::string AmountText(float value)
{
    // At most one decimal is written, so 3.0 reads "3".
    std::string text;
    FormatNumber(text, value, 1, false);
    return text;
}

// One figure of the card: the shown value and, with a preview, the colour
// of its change.
class CTaxCardRows
{
public:
    // Window and grid are kept as plain references, so the helper must not outlive the call that
    // made it.
    CTaxCardRows(CInfoCardWnd& window, CCustomListGrid& grid, bool preview)
        : m_Window(window), m_Grid(grid), m_Preview(preview)
    {
    }

    void Add(int32_t lineType)
    {
        if (CInfoCardEntryWnd* row = m_Window.AcquireEntryWnd(lineType)) {
            m_Grid.AddEntry(row, 0, false);
        }
    }

    void AddText(const char* text)
    {
        if (CInfoCardEntryWnd* row = m_Window.AcquireEntryWnd(Text)) {
            row->SetText(text);
            m_Grid.AddEntry(row, 0, false);
        }
    }

    void AddHead(const char* title, const char* rateName)
    {
        if (CInfoCardEntryWnd* row = m_Window.AcquireEntryWnd(LargeSingleStat)) {
            SetInfoCardRowTexts(row, ResolveScreenPicture(TAX_CARD_NAME, TAX_CARD_ICON).c_str(), title, rateName);
            m_Grid.AddEntry(row, 0, false);
        }
    }

    // shown: the preview's figure with a preview, else the current one.
    void AddFigure(const std::string& icon, const char* label, const std::string& text, float shown, float current,
                   bool lowerIsBetter)
    {
        auto* row = dynamic_cast<CInfoCardSingleStatEntryWnd*>(m_Window.AcquireEntryWnd(SingleStat));
        if (row == nullptr) {
            return;
        }
        row->SetStat(icon.c_str(), label, text.c_str());
        if (m_Preview) {
            // The raw figures are compared, not the texts: rates of 0.104 and 0.10 both read
            // "10%", yet the row turns green. A colour of 0 means no change and skips the call.
            if (const uint32_t colour = CTaxRateInfoCard::PreviewColour(shown, current, lowerIsBetter)) {
                row->SetStatTitleColor(colour);
            }
        }
        m_Grid.AddEntry(row, 0, false);
    }

private:
    CInfoCardWnd& m_Window;
    CCustomListGrid& m_Grid;
    bool m_Preview;
};
} // namespace

CTaxRateInfoCard::CTaxRateInfoCard(const char* keyPrefix, const char* rateName)
    : CInfoCardToolTipBase(INFO_CARD_TAX_RATE), m_RateName(rateName != nullptr ? rateName : "")
{
    SetPlacement(INFO_CARD_BELOW_LEFT);
    // Prefix "Low" with rate "High" gives the key "Low_High"; without a rate it is "Low_". The
    // prefix is not stored anywhere else.
    SetText((std::string(keyPrefix != nullptr ? keyPrefix : "") + "_" + m_RateName).c_str());
}

CTaxRateInfoCard::~CTaxRateInfoCard() = default;

void CTaxRateInfoCard::Clear()
{
    // With the name gone, a later setup shows the rate in force without a preview. The key built
    // by the constructor is not touched here.
    m_RateName.clear();
}

void CTaxRateInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    const CWorld* world = GetWorld();
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (grid == nullptr || player == nullptr) {
        return;
    }
    SmartPtr<CTaxRateDef> current;
    // Attach takes over the reference the getter hands out, so the smart pointer releases it on
    // every return path.
    current.Attach(player->GetTaxRate());
    if (!current) {
        return;
    }
    grid->RemoveAllEntries();
    SmartPtr<CTaxRateDef> preview;
    if (!m_RateName.empty()) {
        // A name that matches no rate leaves this null, and the card falls back to the rate in
        // force.
        preview.Attach(FindTaxRateDefByName(m_RateName.c_str()));
    }
    // The figures under the rate in force (a null rate: the player's own)
    // and, with a preview, under the previewed one.
    const float gold = player->CalculateResourcePerTurn("Gold", nullptr);
    const float research = player->CalculateResourcePerTurn("Research", nullptr);
    const float production = player->GetProductionPerTurn(nullptr);
    // Starting from the current figures lets the rows below use the projected values whether or
    // not there is a preview.
    float projectedGold = gold;
    float projectedResearch = research;
    float projectedProduction = production;
    if (preview) {
        projectedGold = player->CalculateResourcePerTurn("Gold", preview.Get());
        projectedResearch = player->CalculateResourcePerTurn("Research", preview.Get());
        projectedProduction = player->GetProductionPerTurn(preview.Get());
    }
    // Refers into one of the two smart pointers above, which must stay alive until the last row is
    // written.
    const CTaxRateDef& shown = preview ? *preview : *current;

    CTaxCardRows rows(*window, *grid, bool(preview));
    rows.AddHead(TaxCardText("TaxTitle"), shown.GetDisplayName().c_str());
    rows.Add(DividerLine);
    // The rates keep their share of the harvest as a fraction, shown as a
    // whole percentage (truncated, as the ledger lists it); unrest is kept
    // in percent.
    rows.AddFigure(ResolveScreenPicture(TAX_CARD_NAME, TAX_CARD_ICON), TaxCardText("TaxRate"),
                   PercentText(shown.GetTaxRate() * 100.0f), shown.GetTaxRate(), current->GetTaxRate(), false);
    // Unrest is the one figure where lower is better: a preview of 3 against 5 is green.
    rows.AddFigure(ResourceIcon("Unrest"), TaxCardText("UnrestRate"), PercentText(shown.GetUnrest()),
                   shown.GetUnrest(), current->GetUnrest(), true);
    rows.Add(Spacer);
    rows.AddFigure(ResourceIcon("Gold"), TaxCardText("Income"), AmountText(projectedGold), projectedGold, gold, false);
    for (const auto& [resource, projected, now] :
         {std::tuple<const char*, float, float>{"Research", projectedResearch, research},
          std::tuple<const char*, float, float>{"Production", projectedProduction, production}}) {
        // The internal name stands in when the resource has no display name.
        const char* name = GetResourceTypeDisplayNameByType(resource);
        rows.AddFigure(ResourceIcon(resource), name != nullptr ? name : resource, AmountText(projected), projected,
                       now, false);
    }
    rows.Add(DividerLine);
    rows.AddText(TaxCardText("TaxDescription"));
    // Has to follow the last row, since it evens out the rows already in the grid.
    EqualiseInfoCardRowWidths(grid, MIN_WIDTH);
}

uint32_t CTaxRateInfoCard::PreviewColour(float preview, float current, bool lowerIsBetter)
{
    // Equality is exact, so the smallest difference gives a colour. Both colours are non-zero,
    // which leaves 0 free to mean no change.
    if (preview == current) {
        return 0;
    }
    const bool better = lowerIsBetter ? preview < current : preview > current;
    return better ? InfoCardColourToARGB(0.0f, 1.0f, 0.0f, 1.0f) : InfoCardColourToARGB(1.0f, 0.0f, 0.0f, 1.0f);
}
