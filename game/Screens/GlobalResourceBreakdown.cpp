// The breakdown cards of the resource rows: where one of the local player's
// resources comes from and where it goes, line by line. Read only: the
// model is asked, never changed (the per-turn figures may recalculate
// themselves when stale).
#include "game/Screens/GlobalResourceStatEntry.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "game/City/City.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerCityRefs.h"
#include "game/Screens/ScreenColours.h"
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
constexpr const char* BREAKDOWN_PER_TURN_FALLBACK = "%s per Turn";

// One decimal, none below a hundredth; a change carries its sign, "+" for 0 too.
std::string FormatBreakdownValue(float value, bool isSigned)
{
    std::string text;
    // A sum that cancelled out may be -0, which would print "-0".
    FormatNumber(text, value == 0.0f ? 0.0f : value, 1, isSigned);
    return text;
}

// Gains green, losses red; 0 keeps the line's own colour.
void ColourBreakdownValue(SInfoCardLine* line, float value)
{
    if (value > 0.0f) {
        SetInfoCardLineValueColor(line, SCREEN_COLOUR_GAIN);
    } else if (value < 0.0f) {
        SetInfoCardLineValueColor(line, SCREEN_COLOUR_LOSS);
    }
}

SInfoCardLine* AddBreakdownHeadline(CInfoCardLines* lines, const char* icon, const char* label, float value,
                                    bool isSigned)
{
    SInfoCardLine* line = lines->Add(INFO_CARD_LINE_HEADLINE);
    SetInfoCardRowTexts(line, icon, label, FormatBreakdownValue(value, isSigned).c_str());
    if (isSigned) {
        ColourBreakdownValue(line, value);
    }
    return line;
}

// A contribution, only when it is not 0; true when one was added.
bool AddBreakdownContribution(CInfoCardLines* lines, const char* icon, const char* label, float value)
{
    if (value == 0.0f) {
        return false;
    }
    SInfoCardLine* line = lines->Add(INFO_CARD_LINE_STAT);
    SetInfoCardStat(line, icon, label, FormatBreakdownValue(value, true).c_str());
    ColourBreakdownValue(line, value);
    return true;
}

void AddBreakdownDivider(CInfoCardLines* lines)
{
    lines->Add(INFO_CARD_LINE_DIVIDER);
}

void AddBreakdownText(CInfoCardLines* lines, const char* text)
{
    SetInfoCardLineText(lines->Add(INFO_CARD_LINE_TEXT), text);
}

CPlayer* GetBreakdownPlayer()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

// The training queues' costs in the resource, summed over every city.
float SumTrainingCosts(CCity& city, const char* resource)
{
    float sum = 0.0f;
    for (int32_t position = 0; position < city.GetTrainingQueueLength(); ++position) {
        SmartPtr<CUnitInTraining> entry;
        entry.Attach(city.GetTrainingQueueEntry(position));
        if (entry) {
            sum += entry->GetCostOfResourceNamed(resource);
        }
    }
    return sum;
}
} // namespace

void CGlobalResourceStatEntry::FillGoldBreakdown(CInfoCardWnd* /*card*/, CInfoCardLines* lines)
{
    CPlayer* player = GetBreakdownPlayer();
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(m_ResourceName.c_str()));
    if (lines == nullptr || player == nullptr || !type) {
        return;
    }
    AddBreakdownHeadline(lines, BREAKDOWN_TREASURY_ICON, GetString("Gold_Treasury", 0, 0),
                         player->GetResourceAmountOfType(type.Get()), false);
    AddBreakdownDivider(lines);
    AddBreakdownHeadline(lines, BREAKDOWN_INCOME_ICON, GetString("Gold_Income", 0, 0),
                         player->GetResourcePerTurnOfType(type.Get(), 0), true);
    AddBreakdownDivider(lines);
    const float treaties = float(player->GetFloatValue("IncomeBonus", 0.0) +
                                 player->GetFloatValue("TributeFromOthers", 0.0) +
                                 player->GetFloatValue("TributeToOthers", 0.0));
    bool any = false;
    any |= AddBreakdownContribution(lines, BREAKDOWN_CITY_INCOME_ICON, GetString("Gold_CityIncome", 0, 0),
                                    player->GetCityGoldHarvest());
    any |= AddBreakdownContribution(lines, BREAKDOWN_TREATIES_ICON, GetString("Gold_Treaties", 0, 0), treaties);
    any |= AddBreakdownContribution(lines, BREAKDOWN_UNIT_INCOME_ICON, GetString("Gold_UnitIncome", 0, 0),
                                    player->GetUnitGoldProduction());
    any |= AddBreakdownContribution(lines, BREAKDOWN_UNIT_WAGES_ICON, GetString("Gold_UnitWages", 0, 0),
                                    -player->GetUnitGoldUpkeep());
    // The expenses come as a cost of 0 or more.
    any |= AddBreakdownContribution(lines, BREAKDOWN_MAINTENANCE_ICON, GetString("Gold_CityMaintenance", 0, 0),
                                    -player->GetCityAndImprovementExpenses());
    if (any) {
        AddBreakdownDivider(lines);
    }
    AddBreakdownText(lines, GetString("Gold_Description", 0, 0));
}

void CGlobalResourceStatEntry::FillManaBreakdown(CInfoCardWnd* /*card*/, CInfoCardLines* lines)
{
    CPlayer* player = GetBreakdownPlayer();
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(m_ResourceName.c_str()));
    if (lines == nullptr || player == nullptr || !type) {
        return;
    }
    AddBreakdownHeadline(lines, type->GetIcon().c_str(), type->GetDisplayName().c_str(),
                         player->GetResourceAmountOfType(type.Get()), false);
    AddBreakdownDivider(lines);
    AddBreakdownHeadline(lines, BREAKDOWN_MANA_PER_TURN_ICON, GetString("Mana_PerTurn", 0, 0),
                         player->GetResourcePerTurnOfType(type.Get(), 0), true);
    AddBreakdownDivider(lines);
    bool any = false;
    any |= AddBreakdownContribution(lines, BREAKDOWN_CITIES_ICON, GetString("Mana_Cities", 0, 0),
                                    player->GetCityManaPerTurn());
    any |= AddBreakdownContribution(lines, BREAKDOWN_UNITS_ICON, GetString("Mana_Units", 0, 0),
                                    player->GetUnitManaProduction());
    any |= AddBreakdownContribution(lines, BREAKDOWN_ENCHANTMENTS_ICON, GetString("Mana_Enchantments", 0, 0),
                                    -player->GetEnchantmentManaUpkeep(1));
    any |= AddBreakdownContribution(lines, BREAKDOWN_SUMMONS_ICON, GetString("Mana_Summons", 0, 0),
                                    -player->GetSummonManaUpkeep());
    if (any) {
        AddBreakdownDivider(lines);
    }
    AddBreakdownText(lines, GetString("Mana_Description", 0, 0));
}

void CGlobalResourceStatEntry::FillResourceBreakdown(CInfoCardWnd* /*card*/, CInfoCardLines* lines)
{
    CPlayer* player = GetBreakdownPlayer();
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(m_ResourceName.c_str()));
    if (lines == nullptr || player == nullptr || !type) {
        return;
    }
    const char* name = m_ResourceName.c_str();
    const bool stored = type->IsStored() != 0;
    // Research is kept as points toward the current technology: its card
    // starts with what comes in each turn.
    if (stored && m_ResourceName != "Research") {
        AddBreakdownHeadline(lines, type->GetIcon().c_str(), type->GetDisplayName().c_str(),
                             player->GetResourceAmountOfType(type.Get()), false);
        AddBreakdownDivider(lines);
    }
    const std::string perTurnLabel =
        FormatScreenText("CGlobalResourceStatEntry: Resource_PerTurn", GetString("Resource_PerTurn", 0, 0),
                         BREAKDOWN_PER_TURN_FALLBACK, {SFormatArg::Text(type->GetDisplayName().c_str())});
    SInfoCardLine* perTurn = AddBreakdownHeadline(lines, type->GetIcon().c_str(), perTurnLabel.c_str(),
                                                  player->GetResourcePerTurnOfType(type.Get(), 0), true);
    SetInfoCardLineOverlay(perTurn, BREAKDOWN_PER_TURN_OVERLAY);
    AddBreakdownDivider(lines);
    bool any = false;
    float units = 0.0f;
    for (CCity* city : player->HoldCities()) {
        if (!city->IsUnderSiege()) {
            any |= AddBreakdownContribution(lines, BREAKDOWN_CITIES_ICON, city->GetName(),
                                            city->GetResourceValue(name, nullptr));
        }
        // What the queues will spend of a resource that is not kept counts
        // against the units that bring it in.
        if (!stored) {
            units -= SumTrainingCosts(*city, name);
        }
        ReleaseCityRef(city);
    }
    float improvements = 0.0f;
    for (const SmartPtr<CImprovement>& improvement : player->HoldImprovements()) {
        if (!improvement->IsDestroyed() && !improvement->IsOwnedByCity(nullptr)) {
            improvements += improvement->GetResourceYield(name, 0);
        }
    }
    any |= AddBreakdownContribution(lines, BREAKDOWN_CITIES_ICON, GetString("Resource_Improvements", 0, 0),
                                    improvements);
    for (const SmartPtr<CUnit>& unit : player->HoldUnits()) {
        if (!unit->IsDestroyed()) {
            units += unit->GetResourceProduction(name);
        }
    }
    any |= AddBreakdownContribution(lines, BREAKDOWN_UNITS_ICON, GetString("Resource_Units", 0, 0), units);
    float enchantments = 0.0f;
    for (uint32_t index = 0; index < player->GetNumActiveEnchantments(); ++index) {
        SmartPtr<CActiveEnchantment> enchantment;
        enchantment.Attach(player->GetActiveEnchantment(index));
        if (enchantment) {
            enchantments += enchantment->GetMaintenanceCost(name);
        }
    }
    any |= AddBreakdownContribution(lines, BREAKDOWN_ENCHANTMENTS_ICON, GetString("Resource_Enchantments", 0, 0),
                                    -enchantments);
    if (any) {
        AddBreakdownDivider(lines);
    }
    const std::string descriptionKey = m_ResourceName + "_Description";
    AddBreakdownText(lines, GetString(descriptionKey.c_str(), 0, 0));
}
