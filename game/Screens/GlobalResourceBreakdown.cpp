// The breakdown cards of the resource rows: where one of the local player's
// resources comes from and where it goes, line by line. Read only: the
// model is asked, never changed (the per-turn figures may recalculate
// themselves when stale).
#include "game/Screens/GlobalResourceStatEntry.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/City/City.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerCityRefs.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
constexpr const char* BREAKDOWN_TREASURY_ICON = "ResourceBreakdown_Treasury_Icon.png";
constexpr const char* BREAKDOWN_INCOME_ICON = "ResourceBreakdown_Income_Icon.png";
constexpr const char* BREAKDOWN_CITY_INCOME_ICON = "ResourceBreakdown_CityIncome_Icon.png";
constexpr const char* BREAKDOWN_TREATIES_ICON = "ResourceBreakdown_Treaties_Icon.png";
constexpr const char* BREAKDOWN_UNIT_INCOME_ICON = "ResourceBreakdown_UnitIncome_Icon.png";
constexpr const char* BREAKDOWN_UNIT_WAGES_ICON = "ResourceBreakdown_UnitWages_Icon.png";
constexpr const char* BREAKDOWN_MAINTENANCE_ICON = "Maintenance_Icon.png";
constexpr const char* BREAKDOWN_MANA_PER_TURN_ICON = "ResourceBreakdown_ManaPerTurn_Icon.png";
constexpr const char* BREAKDOWN_CITIES_ICON = "ResourceBreakdown_Cities_Icon.png";
constexpr const char* BREAKDOWN_UNITS_ICON = "ResourceBreakdown_Units_Icon.png";
constexpr const char* BREAKDOWN_ENCHANTMENTS_ICON = "ResourceBreakdown_Enchantments_Icon.png";
constexpr const char* BREAKDOWN_SUMMONS_ICON = "ResourceBreakdown_Summons_Icon.png";
constexpr const char* BREAKDOWN_PER_TURN_OVERLAY = "Action_Arrow_Overlay.png";
// The %s takes the resource's display name.
constexpr const char* BREAKDOWN_PER_TURN_FALLBACK = "%s per Turn";

// One decimal, none below a hundredth; a change carries its sign, "+" for 0 too.
std::string FormatBreakdownValue(float value, bool isSigned)
{
    std::string text;
    // A sum that cancelled out may be -0, which would print "-0".
    FormatNumber(text, value == 0.0f ? 0.0f : value, 1, isSigned);
    return text;
}

// The rows a breakdown writes, in display order, into the card window's
// grid. A row type the window cannot make is left out.
class CBreakdownRows
{
public:
    // Keeps plain references to both, so it must not outlive them; each breakdown makes one on the
    // stack for the length of its call.
    CBreakdownRows(CInfoCardWnd& window, CCustomListGrid& grid) : m_Window(window), m_Grid(grid) {}

    // A large stat row: icon, label, value; a signed value coloured.
    CInfoCardLargeSingleStatEntryWnd* AddHeadline(const char* icon, const char* label, float value, bool isSigned)
    {
        // The window hands out rows by type as their base class. One that is absent or of another
        // class gives null here, and the grid is left as it was.
        auto* row = dynamic_cast<CInfoCardLargeSingleStatEntryWnd*>(m_Window.AcquireEntryWnd(LargeSingleStat));
        if (row == nullptr) {
            return nullptr;
        }
        // The picture and the value are temporary strings. They last until this call has returned,
        // so the pointers are good for the call but must not be kept in a variable.
        SetInfoCardRowTexts(row, Picture(icon).c_str(), label, FormatBreakdownValue(value, isSigned).c_str());
        if (isSigned) {
            ColourValue(row, value);
        }
        m_Grid.AddEntry(row, 0, false);
        // Given back so that a caller can decorate the row further, as the icon overlay of the
        // per-turn headline does.
        return row;
    }

    // A contribution, only when it is not 0; true when one was added.
    bool AddContribution(const char* icon, const char* label, float value)
    {
        // The test is exact: a tiny amount still gets its row, however it prints. Costs are passed
        // negated, and a cost of 0 then arrives as -0, which compares equal to 0 and is left out
        // as well.
        if (value == 0.0f) {
            return false;
        }
        if (auto* row = dynamic_cast<CInfoCardSingleStatEntryWnd*>(m_Window.AcquireEntryWnd(SingleStat))) {
            row->SetStat(Picture(icon).c_str(), label, FormatBreakdownValue(value, true).c_str());
            ColourValue(row, value);
            m_Grid.AddEntry(row, 0, false);
        }
        // The result depends on the value alone; callers use it to decide whether a closing
        // divider is due.
        return true;
    }

    void AddDivider() { Add(DividerLine, nullptr); }
    void AddText(const char* text) { Add(Text, text); }

private:
    // Icons come from data (resource types) as well as from here.
    static std::string Picture(const char* icon)
    {
        // A null icon is looked up as an empty name, because a string cannot be built from null.
        return ResolveScreenPicture("CGlobalResourceStatEntry", icon != nullptr ? icon : "");
    }

    void Add(int32_t lineType, const char* text)
    {
        // Shared by dividers and texts: a null text means the row's own text is not touched.
        if (CInfoCardEntryWnd* row = m_Window.AcquireEntryWnd(lineType)) {
            if (text != nullptr) {
                row->SetText(text);
            }
            m_Grid.AddEntry(row, 0, false);
        }
    }

    // Gains green, losses red; 0 keeps the row's own colour. The value is
    // the rows' second text.
    static void ColourValue(CInfoCardEntryWnd* row, float value)
    {
        // Zero matches neither branch. The sign given here must be the one the row shows, so costs
        // have to be negated before they reach this class.
        if (value > 0.0f) {
            row->SetStatTitleColor(SCREEN_COLOUR_GAIN);
        } else if (value < 0.0f) {
            row->SetStatTitleColor(SCREEN_COLOUR_LOSS);
        }
    }

    CInfoCardWnd& m_Window;
    CCustomListGrid& m_Grid;
};

CPlayer* GetBreakdownPlayer()
{
    const CWorld* world = GetWorld();
    // Null while there is no world; the breakdowns then write nothing.
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

// The training queues' costs in the resource, summed over every city.
float SumTrainingCosts(CCity& city, const char* resource)
{
    // Covers one city's queue; AppendResourceBreakdown adds up the cities. Two entries costing 2
    // and 3 give 5, and an empty position adds nothing.
    float sum = 0.0f;
    for (int32_t position = 0; position < city.GetTrainingQueueLength(); ++position) {
        SmartPtr<CUnitInTraining> entry;
        // Attach takes over the reference the getter returns, and the pointer releases it at the
        // end of each pass.
        entry.Attach(city.GetTrainingQueueEntry(position));
        if (entry) {
            sum += entry->GetCostOfResourceNamed(resource);
        }
    }
    return sum;
}
} // namespace

void CGlobalResourceStatEntry::AppendGoldBreakdown(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    CPlayer* player = GetBreakdownPlayer();
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(m_ResourceName.c_str()));
    // Checked before the first row is written, so the card gets either the whole breakdown or none
    // of it.
    if (window == nullptr || listGrid == nullptr || player == nullptr || !type) {
        return;
    }
    CBreakdownRows rows(*window, *listGrid);
    // The stock is an amount, not a change, so it is shown without a sign or colour; the income
    // below it has both.
    rows.AddHeadline(BREAKDOWN_TREASURY_ICON, GetString("Gold_Treasury", 0, 0),
                         player->GetResourceAmountOfType(type.Get()), false);
    rows.AddDivider();
    rows.AddHeadline(BREAKDOWN_INCOME_ICON, GetString("Gold_Income", 0, 0),
                         player->GetResourcePerTurnOfType(type.Get(), 0), true);
    rows.AddDivider();
    // All three figures are added, so tribute paid lowers the line only when its value is
    // negative: 5, 3 and -4 give 4. Gains and losses share one row, and when they cancel out the
    // row is left out.
    const float treaties = float(player->GetFloatValue("IncomeBonus", 0.0) +
                                 player->GetFloatValue("TributeFromOthers", 0.0) +
                                 player->GetFloatValue("TributeToOthers", 0.0));
    // The |= matters: its right side runs each time, so each contribution is offered to the card.
    // Writing any = any || ... instead would stop adding rows after the first one that is not 0.
    bool any = false;
    any |= rows.AddContribution(BREAKDOWN_CITY_INCOME_ICON, GetString("Gold_CityIncome", 0, 0),
                                    player->GetCityGoldHarvest());
    any |= rows.AddContribution(BREAKDOWN_TREATIES_ICON, GetString("Gold_Treaties", 0, 0), treaties);
    any |= rows.AddContribution(BREAKDOWN_UNIT_INCOME_ICON, GetString("Gold_UnitIncome", 0, 0),
                                    player->GetUnitGoldProduction());
    // Upkeep is a cost, negated to show as a loss: 12 becomes -12, in the loss colour.
    any |= rows.AddContribution(BREAKDOWN_UNIT_WAGES_ICON, GetString("Gold_UnitWages", 0, 0),
                                    -player->GetUnitGoldUpkeep());
    // The expenses come as a cost of 0 or more.
    any |= rows.AddContribution(BREAKDOWN_MAINTENANCE_ICON, GetString("Gold_CityMaintenance", 0, 0),
                                    -player->GetCityAndImprovementExpenses());
    // Without a contribution the divider after the income already separates it from the
    // description; another would put two in a row.
    if (any) {
        rows.AddDivider();
    }
    rows.AddText(GetString("Gold_Description", 0, 0));
}

void CGlobalResourceStatEntry::AppendManaBreakdown(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    CPlayer* player = GetBreakdownPlayer();
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(m_ResourceName.c_str()));
    // Same rule as for gold: with anything absent the card is left untouched.
    if (window == nullptr || listGrid == nullptr || player == nullptr || !type) {
        return;
    }
    CBreakdownRows rows(*window, *listGrid);
    // Unlike the gold card, icon and label come from the resource type's own data.
    rows.AddHeadline(type->GetIcon().c_str(), type->GetDisplayName().c_str(),
                         player->GetResourceAmountOfType(type.Get()), false);
    rows.AddDivider();
    rows.AddHeadline(BREAKDOWN_MANA_PER_TURN_ICON, GetString("Mana_PerTurn", 0, 0),
                         player->GetResourcePerTurnOfType(type.Get(), 0), true);
    rows.AddDivider();
    bool any = false;
    // The two sources of mana come first as gains, the two upkeeps after them as losses. The order
    // of these calls is the order on the card.
    any |= rows.AddContribution(BREAKDOWN_CITIES_ICON, GetString("Mana_Cities", 0, 0),
                                    player->GetCityManaPerTurn());
    any |= rows.AddContribution(BREAKDOWN_UNITS_ICON, GetString("Mana_Units", 0, 0),
                                    player->GetUnitManaProduction());
    // Both upkeeps count as costs and are negated here, so 4 mana of upkeep reads as -4.
    any |= rows.AddContribution(BREAKDOWN_ENCHANTMENTS_ICON, GetString("Mana_Enchantments", 0, 0),
                                    -player->GetEnchantmentManaUpkeep(1));
    any |= rows.AddContribution(BREAKDOWN_SUMMONS_ICON, GetString("Mana_Summons", 0, 0),
                                    -player->GetSummonManaUpkeep());
    if (any) {
        rows.AddDivider();
    }
    rows.AddText(GetString("Mana_Description", 0, 0));
}

void CGlobalResourceStatEntry::AppendResourceBreakdown(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    CPlayer* player = GetBreakdownPlayer();
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(m_ResourceName.c_str()));
    if (window == nullptr || listGrid == nullptr || player == nullptr || !type) {
        return;
    }
    CBreakdownRows rows(*window, *listGrid);
    // Borrowed from the member string, so the name must not change while this method runs.
    const char* name = m_ResourceName.c_str();
    // Decides two things: whether the amount in stock heads the card, and whether training costs
    // count against the units.
    const bool stored = type->IsStored() != 0;
    // Research is kept as points toward the current technology: its card
    // starts with what comes in each turn.
    if (stored && m_ResourceName != "Research") {
        rows.AddHeadline(type->GetIcon().c_str(), type->GetDisplayName().c_str(),
                             player->GetResourceAmountOfType(type.Get()), false);
        rows.AddDivider();
    }
    // Held in a local because AddHeadline takes a bare pointer. With the pattern "%s per Turn", a
    // resource displayed as "Iron" gives "Iron per Turn".
    const std::string perTurnLabel =
        FormatScreenText("CGlobalResourceStatEntry: Resource_PerTurn", GetString("Resource_PerTurn", 0, 0),
                         BREAKDOWN_PER_TURN_FALLBACK, {SFormatArg::Text(type->GetDisplayName().c_str())});
    CInfoCardLargeSingleStatEntryWnd* perTurn = rows.AddHeadline(type->GetIcon().c_str(), perTurnLabel.c_str(),
                                                  player->GetResourcePerTurnOfType(type.Get(), 0), true);
    // Null when the window could not make the row; the rest of the card is still written.
    if (perTurn != nullptr) {
        perTurn->SetIconOverlay(BREAKDOWN_PER_TURN_OVERLAY);
    }
    rows.AddDivider();
    bool any = false;
    // Gathered in two places, the training costs in the city loop and the production in the unit
    // loop, so its row can be written only after both. Costs of 3 against a production of 5 show
    // +2; equal amounts show no row.
    float units = 0.0f;
    // Each city comes with a reference that this loop must give back. A continue or return added
    // before the release would leak it.
    for (CCity* city : player->HoldCities()) {
        // A besieged city gets no line of its own, but its training queue below is still counted.
        if (!city->IsUnderSiege()) {
            any |= rows.AddContribution(BREAKDOWN_CITIES_ICON, city->GetName(),
                                            city->GetResourceValue(name, nullptr));
        }
        // What the queues will spend of a resource that is not kept counts
        // against the units that bring it in.
        if (!stored) {
            units -= SumTrainingCosts(*city, name);
        }
        // Last in the pass, since the name, the yield and the queue are read from the city before
        // it.
        ReleaseCityRef(city);
    }
    // One sum for all improvements that pass the test, so they share a single row instead of one
    // each as the cities have.
    float improvements = 0.0f;
    for (const SmartPtr<CImprovement>& improvement : player->HoldImprovements()) {
        if (!improvement->IsDestroyed() && !improvement->IsOwnedByCity(nullptr)) {
            improvements += improvement->GetResourceYield(name, 0);
        }
    }
    any |= rows.AddContribution(BREAKDOWN_CITIES_ICON, GetString("Resource_Improvements", 0, 0),
                                    improvements);
    // Destroyed units can still be in the player's list and are passed over. The production is
    // added to the training costs already subtracted above.
    for (const SmartPtr<CUnit>& unit : player->HoldUnits()) {
        if (!unit->IsDestroyed()) {
            units += unit->GetResourceProduction(name);
        }
    }
    any |= rows.AddContribution(BREAKDOWN_UNITS_ICON, GetString("Resource_Units", 0, 0), units);
    // Summed as positive costs and negated once when the row is written: costs of 2 and 1.5 show
    // as -3.5.
    float enchantments = 0.0f;
    for (uint32_t index = 0; index < player->GetNumActiveEnchantments(); ++index) {
        SmartPtr<CActiveEnchantment> enchantment;
        // The getter's reference is taken over as in SumTrainingCosts; an index without an
        // enchantment gives null and is skipped.
        enchantment.Attach(player->GetActiveEnchantment(index));
        if (enchantment) {
            enchantments += enchantment->GetMaintenanceCost(name);
        }
    }
    any |= rows.AddContribution(BREAKDOWN_ENCHANTMENTS_ICON, GetString("Resource_Enchantments", 0, 0),
                                    -enchantments);
    if (any) {
        rows.AddDivider();
    }
    // The text key follows from the internal resource name, not the displayed one: "Research"
    // looks up "Research_Description". A new resource shown on this card needs a text under such a
    // key.
    const std::string descriptionKey = m_ResourceName + "_Description";
    rows.AddText(GetString(descriptionKey.c_str(), 0, 0));
}
