// The statistics list of the city details screen: seven sections, each a
// header and its rows, filled from the shown city. RefreshAll empties the
// list and calls the fills in order; the overview and output sections always
// have their header, the others only when they have a row.

#include "game/Screens/CityDetailsWnd.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/ToolTipData.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityTrainingManager.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/City/CityResourceEffectDef.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/Screens/CityDetailsSmallHeaderEntryWnd.h"
#include "game/Screens/GlobalResourceStatEntry.h"
#include "game/Screens/InfoCards/CityResourceBreakdownInfoCard.h"
#include "game/Screens/InfoCards/InfoCardStatTitleLongEntryWnd.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <algorithm>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace
{
// The trade route notes are looked up in this table; section headers and discount texts go through
// GetString instead.
constexpr const char* STATS_TABLE_TRADE = "LoreBookWnd";
// Takes the place of the gold icon on a trade row when a siege or a war stands between the two
// cities.
constexpr const char* STATS_ANTI_ICON = "Anti_Icon.png";
// For the discount rows on "Labor", which are matched by name once the resource lookup has found
// no type for them.
constexpr const char* STATS_LABOR_ICON = "Gfx\\Icons\\HourGlass_Icon.png";

// Turns FormatNumber's output parameter into a return value, so that a caller can join the number
// with a sign or a unit in one expression.
std::string StatNumber(float value, int decimals)
{
    std::string text;
    FormatNumber(text, value, decimals, false);
    return text;
}

// "+" in front of a positive value only; a negative one keeps its minus.
std::string SignedStatNumber(float value, int decimals)
{
    // The sign is decided on the unrounded value, not on the text: a small positive value keeps
    // its plus whatever the rounding leaves of it.
    const std::string number = StatNumber(value, decimals);
    return value > 0.0f ? "+" + number : number;
}

// A factor as whole percent points, truncated toward zero after the
// multiplication in single precision, as the model counts it: a factor of
// 1.15 has no exact float and shows +14.
int32_t TruncatedPercent(float factor)
{
    // Callers that show a change subtract 1 first. 1.15f - 1.0f is about 0.1499999, times 100
    // about 14.99999, and the cast cuts it to 14. Reductions are cut toward zero as well: 0.85f -
    // 1.0f gives -14, not -15.
    const float scaled = factor * 100.0f;
    return int32_t(scaled);
}

// A negative number brings its own minus, so only the plus is added here. Zero counts as positive
// when a sign is asked for: a factor of 1.005 is not neutral, yet its change is cut to 0 and reads
// "+0%".
std::string PercentText(int32_t percent, bool sign)
{
    const std::string number = std::to_string(percent);
    return (sign && percent >= 0 ? "+" : "") + number + "%";
}

// The city's breakdown card of the resource (count 0, or null), for a row's
// tooltip.
SmartPtr<CToolTipData> MakeBreakdownCard(const CCity& city, const CResourceType& type)
{
    // A failed allocation gives a null card instead of an exception. The callers pass Get() of the
    // returned temporary, which lives until the end of their statement, so the card is still there
    // during the SetToolTipData call.
    return SmartPtr<CToolTipData>(new (std::nothrow) CCityResourceBreakdownInfoCard(&city, type.GetType().c_str()));
}

// Makes a row and puts it at the end of the list. The returned pointer lets the caller hang a
// tooltip on the row right after; callers with no tooltip ignore it.
CInfoCardStatTitleLongEntryWnd* AppendStatRow(CCustomListBox& list, const char* icon, const char* label,
                                              const std::string& value)
{
    auto* row = new CInfoCardStatTitleLongEntryWnd(&list);
    row->SetStat(icon, label, value.c_str());
    list.AddEntry(row, 0, false);
    return row;
}

// Entries from the index on move back by one, so any index a caller remembered behind this one is
// out of date afterwards. Passing the entry count puts the header at the end. Sections that can
// stay empty pass the index they noted before their first row.
void InsertHeader(CCustomListBox& list, uint32_t index, const char* text)
{
    list.InsertEntry(new CCityDetailsSmallHeaderEntryWnd(&list, text), index, 0, false);
}

// The six element manas a city draws from its shards ("EarthMana" ..
// "DeathMana").
bool IsShardType(const CResourceType& type)
{
    return type.HasFlag(CResourceType::FLAG_ELEMENT_MANA) != 0;
}

// The city keeps its figures under the type's "Type" text.
float CityValueOf(const CCity& city, const CResourceType& type)
{
    return city.GetResourceValue(type.GetType().c_str(), nullptr);
}

// The lists keep hashes unsigned while a type returns its hash signed. The cast compares the same
// bits: a type hash of -1 matches a stored 0xFFFFFFFF.
bool ContainsHash(const std::vector<uint32_t>& hashes, int32_t hash)
{
    return std::find(hashes.begin(), hashes.end(), uint32_t(hash)) != hashes.end();
}

// Null when the city has no building manager or that manager has no training manager. Callers then
// skip the rows that depend on it and keep the others.
const CCityTrainingManager* TrainingManagerOf(const CCity& city)
{
    const CCityBuildingManager* buildings = city.GetBuildingManager();
    return buildings != nullptr ? buildings->GetTrainingManager() : nullptr;
}

// The result goes to a %s of the log format, where a null pointer has no defined outcome.
const char* CityNameForLog(const CCity& city)
{
    const char* name = city.GetName();
    return name != nullptr ? name : "";
}
} // namespace

// Writes one row for each city stat hash, in the order of that list. Zero amounts get their row
// too, unlike in the resources section, so the section keeps its shape from city to city.
void CCityDetailsWnd::FillOverviewSection()
{
    CCity* city = GetCity();
    CCustomListBox* list = GetStatisticsList();
    if (city == nullptr || list == nullptr) {
        return;
    }
    InsertHeader(*list, list->GetEntryCount(), GetString("OverviewTitle", 0, 0));
    for (uint32_t hash : GetCityStatHashes()) {
        SmartPtr<CResourceType> type;
        // Attach takes over the reference the lookup returns, so it is released at the end of each
        // pass, also when the pass ends early with continue.
        type.Attach(FindResourceTypeByTypeHash(int32_t(hash)));
        if (!type) {
            continue;
        }
        if (type->HasFlag(CResourceType::FLAG_POPULATION) != 0) {
            // A head count: the whole people only, and no breakdown.
            const std::string value = std::to_string(int64_t(city->GetPopulation()));
            AppendStatRow(*list, type->GetIcon().c_str(), type->GetDisplayName().c_str(), value);
            continue;
        }
        const float amount = CityValueOf(*city, *type);
        // Unrest is shown as percent points just as it is stored: the amount is not multiplied by
        // 100, and only the percent sign is put behind it. The other stats get one decimal and no
        // unit.
        const std::string value =
            type->HasFlag(CResourceType::FLAG_UNREST) != 0 ? StatNumber(amount, 0) + "%" : StatNumber(amount, 1);
        CInfoCardStatTitleLongEntryWnd* row =
            AppendStatRow(*list, type->GetIcon().c_str(), type->GetDisplayName().c_str(), value);
        row->SetToolTipData(MakeBreakdownCard(*city, *type).Get());
    }
}

// The same walk as the overview, over the main resource hashes and without special cases: each
// type found gets one decimal and a breakdown card, even at zero.
void CCityDetailsWnd::FillOutputSection()
{
    CCity* city = GetCity();
    CCustomListBox* list = GetStatisticsList();
    if (city == nullptr || list == nullptr) {
        return;
    }
    InsertHeader(*list, list->GetEntryCount(), GetString("OutputTitle", 0, 0));
    for (uint32_t hash : GetMainResourceHashes()) {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceTypeByTypeHash(int32_t(hash)));
        if (!type) {
            continue;
        }
        const float amount = CityValueOf(*city, *type);
        CInfoCardStatTitleLongEntryWnd* row =
            AppendStatRow(*list, type->GetIcon().c_str(), type->GetDisplayName().c_str(), StatNumber(amount, 1));
        row->SetToolTipData(MakeBreakdownCard(*city, *type).Get());
    }
}

// Sorts two kinds of rows in a single pass. Say the section starts at 14 and the names give
// resource A, shard B, resource C. A goes in at 14 and B is appended at 15; C goes in at 15 and
// pushes B to 16. The shards header then goes in at 16 and the resources header at 14, which gives
// header, A, C, header, B.
void CCityDetailsWnd::FillResourcesSection()
{
    CCity* city = GetCity();
    CCustomListBox* list = GetStatisticsList();
    if (city == nullptr || list == nullptr) {
        return;
    }
    // The set drops duplicates and sorts by the resource names collected, not by the translated
    // display names, so the row order is the same in every language.
    std::set<std::string> names;
    city->CollectResourceNames(names);
    const uint32_t sectionStart = list->GetEntryCount();
    // Resources go in front of every shard, each kind in name order.
    uint32_t resourceEnd = sectionStart;
    bool anyResource = false;
    bool anyShard = false;
    for (const std::string& name : names) {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(name.c_str()));
        if (!type) {
            continue;
        }
        // The overview and output sections show these already; the tax
        // rate and the multiplier inputs are no amounts a city owns.
        if (ContainsHash(GetCityStatHashes(), type->GetTypeHash()) ||
            ContainsHash(GetMainResourceHashes(), type->GetTypeHash()) ||
            platform::EqualsNoCase(type->GetInternalName(), "TaxPercentage") || IsMultiplierInputResource(name.c_str())) {
            continue;
        }
        const float amount = CityValueOf(*city, *type);
        // Written as a negated comparison so that a value that is not a number is skipped along
        // with zero and negative ones.
        if (!(amount > 0.0f)) {
            continue;
        }
        auto* row = new CGlobalResourceStatEntry(list);
        row->SetResource(type->GetIcon().c_str(), StatNumber(amount, 1).c_str(), "", type->GetInternalName(), 1, 0);
        // The city's own amount: a click here opens no kingdom page.
        row->SetClickable(false);
        row->SetToolTipData(MakeBreakdownCard(*city, *type).Get());
        if (IsShardType(*type)) {
            list->AddEntry(row, 0, false);
            anyShard = true;
        } else {
            // resourceEnd is the index just behind the last resource row, and so also the place of
            // the first shard. It must grow with each insert, or the next resource would land in
            // front of this one.
            list->InsertEntry(row, resourceEnd, 0, false);
            ++resourceEnd;
            anyResource = true;
        }
    }
    // The rear header goes in first. Inserting the resources header earlier would move the shards
    // back by one and leave resourceEnd pointing in front of the last resource.
    if (anyShard) {
        InsertHeader(*list, resourceEnd, GetString("ShardsHeader", 0, 0));
    }
    if (anyResource) {
        InsertHeader(*list, sectionStart, GetString("ResourcesHeader", 0, 0));
    }
}

// Writes rows only for values that differ from neutral, which is 1 for the factors and 0 for the
// training discounts. The header is put in front at the end, once the entry count shows that a row
// was made.
void CCityDetailsWnd::FillAdditionalStatsSection()
{
    CCity* city = GetCity();
    CCustomListBox* list = GetStatisticsList();
    if (city == nullptr || list == nullptr) {
        return;
    }
    const uint32_t sectionStart = list->GetEntryCount();
    const float enchantment = city->GetEnchantmentMaintenanceMultiplier();
    // With a factor of 0.75 the row reads "75%". The training and improvement factors below are
    // shown as a change instead, where the same 0.75 reads "-25%" and 1.25 reads "+25%".
    if (enchantment != 1.0f) {
        // The factor itself as the share paid, without a sign.
        AppendStatRow(*list, "", GetString("EnchantmentDiscount", 0, 0),
                      PercentText(TruncatedPercent(enchantment), false));
    }
    if (city->IsProtectedFromSpells() != 0) {
        AppendStatRow(*list, "", GetString("ProtectedFromSpells", 0, 0), "");
    }
    const float training = city->GetTrainingCostMultiplier();
    if (training != 1.0f) {
        AppendStatRow(*list, "", GetString("TrainingDiscount", 0, 0),
                      PercentText(TruncatedPercent(training - 1.0f), true));
    }
    const float building = city->GetImprovementCostMultiplier();
    if (building != 1.0f) {
        AppendStatRow(*list, "", GetString("BuildingDiscount", 0, 0),
                      PercentText(TruncatedPercent(building - 1.0f), true));
    }
    // A city without a training manager still shows the factor rows above; only the discounts by
    // resource are left out.
    if (const CCityTrainingManager* trainingManager = TrainingManagerOf(*city)) {
        for (int32_t kind = 0; kind < CCityTrainingManager::DISCOUNT_KIND_COUNT; ++kind) {
            // The kind number is part of the text key, from "TrainingResourceDiscount0" on. A new
            // kind therefore needs a text under its own number, and the test on kind 4 below
            // decides whether that text gets a resource name.
            const std::string key = "TrainingResourceDiscount" + std::to_string(kind);
            const char* format = GetString(key.c_str(), 0, 0);
            const std::string what = "CCityDetailsWnd: " + key;
            for (const auto& [resourceName, value] : trainingManager->GetTrainingCostDiscounts(kind)) {
                // A stored zero means no discount, so the entry makes no row.
                if (value == 0.0f) {
                    continue;
                }
                std::string icon;
                std::string resourceLabel;
                SmartPtr<CResourceType> type;
                type.Attach(FindResourceType(resourceName.c_str()));
                if (type) {
                    icon = type->GetIcon();
                    resourceLabel = type->GetDisplayName();
                } else if (platform::EqualsNoCase(resourceName, "Labor")) {
                    icon = STATS_LABOR_ICON;
                    resourceLabel = GetString("Labor", 0, 0);
                }
                // Kind 4 covers every resource: its text names none.
                const std::string label =
                    kind < 4 ? FormatScreenTextOrBare(what.c_str(), format, {SFormatArg::Text(resourceLabel.c_str())})
                             : FormatScreenTextOrBare(what.c_str(), format, {});
                // The value is the discounted share itself, so nothing is subtracted: 0.25 reads
                // "25%", without a sign.
                AppendStatRow(*list, icon.c_str(), label.c_str(), PercentText(TruncatedPercent(value), false));
            }
        }
    }
    if (list->GetEntryCount() > sectionStart) {
        InsertHeader(*list, sectionStart, GetString("AdditionalStatsHeader", 0, 0));
    }
}

// Shows the three kinds of bonus one after another: additive, multiplicative, percentage, each in
// the order of the stat names. A stat with bonuses of several kinds gets a row for each, as the
// kinds are not added up here.
void CCityDetailsWnd::FillDefenderBonusesSection()
{
    CCity* city = GetCity();
    CCustomListBox* list = GetStatisticsList();
    if (city == nullptr || list == nullptr) {
        return;
    }
    enum class EBonusKind
    {
        ADDITIVE,
        MULTIPLICATIVE,
        PERCENTAGE
    };
    struct SBonusMap
    {
        EBonusKind kind;
        const char* kindName;   // for the log line
        std::map<std::string, float> values;
    };
    // The three calls below fill these entries by position, so the order here must match them; a
    // swapped entry would be shown with the wrong format and tested against the wrong neutral
    // value.
    SBonusMap maps[] = {
        {EBonusKind::ADDITIVE, "additive", {}},
        {EBonusKind::MULTIPLICATIVE, "multiplicative", {}},
        {EBonusKind::PERCENTAGE, "percentage", {}},
    };
    city->CopyDefenderStatBonuses(maps[0].values);
    city->CopyDefenderStatMultipliers(maps[1].values);
    city->CopyDefenderStatPercentBonuses(maps[2].values);
    const uint32_t sectionStart = list->GetEntryCount();
    for (const SBonusMap& map : maps) {
        // A bonus that changes nothing gets no row. For a factor that is 1, so a factor of 0 is
        // shown as a real effect, while an added 0 is skipped.
        const float neutral = map.kind == EBonusKind::MULTIPLICATIVE ? 1.0f : 0.0f;
        for (const auto& [statName, value] : map.values) {
            if (value == neutral) {
                continue;
            }
            SmartPtr<CUnitStatType> stat;
            stat.Attach(FindUnitStatType(statName.c_str()));
            // The city may carry a bonus for a stat name that has no definition. There is no icon
            // or label to show for it, so it is logged and the remaining bonuses still get their
            // rows.
            if (!stat) {
                EchoDebugMessage("WARNING: City %s has %s defender bonus for invalid unit stat %s",
                                 CityNameForLog(*city), map.kindName, statName.c_str());
                continue;
            }
            std::string text;
            switch (map.kind) {
            case EBonusKind::ADDITIVE:
                text = SignedStatNumber(value, 1);
                break;
            case EBonusKind::MULTIPLICATIVE:
                // The mark tells a factor from an added amount: a factor of 1.5 reads "x1.5", an
                // added 1.5 reads "+1.5".
                text = "x" + StatNumber(value, 1);
                break;
            case EBonusKind::PERCENTAGE:
                // Percent points already: no percent sign is added.
                text = SignedStatNumber(value, 0);
                break;
            }
            AppendStatRow(*list, stat->GetIcon().c_str(), stat->GetDisplayName().c_str(), text);
        }
    }
    if (list->GetEntryCount() > sectionStart) {
        InsertHeader(*list, sectionStart, GetString("CityDefenderBonusesHeader", 0, 0));
    }
}

// Lists what newly trained units get, in a fixed order: starting level, stat modifiers, then
// perks. The level comes from the city itself, so it can be shown without a training manager.
void CCityDetailsWnd::FillTrainedUnitBonusesSection()
{
    CCity* city = GetCity();
    CCustomListBox* list = GetStatisticsList();
    if (city == nullptr || list == nullptr) {
        return;
    }
    const uint32_t sectionStart = list->GetEntryCount();
    const int32_t levelBonus = city->GetTrainingLevelBonus();
    // A bonus of 2 shows 3. The sum is made in 64 bits so that the largest 32-bit bonus does not
    // overflow when 1 is added.
    if (levelBonus != 0) {
        // The level trained units start at, not the bonus itself.
        AppendStatRow(*list, GetUnitStatIcon("UnitStat_Level"), GetString("TrainingLevelBonus", 0, 0),
                      std::to_string(int64_t(levelBonus) + 1));
    }
    if (const CCityTrainingManager* training = TrainingManagerOf(*city)) {
        for (const auto& [statName, value] : training->GetTrainingUnitModifiers()) {
            if (value == 0.0f) {
                continue;
            }
            SmartPtr<CUnitStatType> stat;
            stat.Attach(FindUnitStatType(statName.c_str()));
            if (!stat) {
                EchoDebugMessage("WARNING: City %s has an invalid training stat bonus for stat %s",
                                 CityNameForLog(*city), statName.c_str());
                continue;
            }
            AppendStatRow(*list, stat->GetIcon().c_str(), stat->GetDisplayName().c_str(), SignedStatNumber(value, 1));
        }
        for (const auto& [abilityName, count] : training->GetTrainingAbilityBonuses()) {
            // The count only decides whether the perk is listed: one grant and three grants give
            // the same row, with an empty value.
            if (count <= 0) {
                continue;
            }
            SmartPtr<CAbilityBonusOption> option;
            option.Attach(FindAbilityBonusOption(abilityName.c_str()));
            if (!option) {
                EchoDebugMessage("WARNING: City %s has a bonus to grant nonexistent perk %s to trained units",
                                 CityNameForLog(*city), abilityName.c_str());
                continue;
            }
            AppendStatRow(*list, option->GetIcon().c_str(), option->GetDisplayName().c_str(), "");
        }
    }
    if (list->GetEntryCount() > sectionStart) {
        InsertHeader(*list, sectionStart, GetString("TrainedUnitBonusesHeader", 0, 0));
    }
}

// Finds the partner cities first and writes afterwards, so that a city whose partners cannot be
// found gets no header. Each row then joins the partner's name with notes on the route's state and
// shows the route's gold bonus.
void CCityDetailsWnd::FillTradeRoutesSection()
{
    CCity* city = GetCity();
    CCustomListBox* list = GetStatisticsList();
    CWorld* world = GetWorld();
    if (city == nullptr || list == nullptr) {
        return;
    }
    std::vector<int32_t> partnerIds;
    city->GetTradePartnerIds(partnerIds);
    std::vector<SmartPtr<CCity>> partners;
    for (int32_t id : partnerIds) {
        SmartPtr<CCity> partner;
        // Without a world no partner can be found, and the section ends below with nothing
        // written. An id that no longer leads to a city is passed over.
        partner.Attach(world != nullptr ? world->GetCityByID(id) : nullptr);
        if (partner) {
            // The vector's copy holds its own reference, so the partner stays alive through the
            // row loop after the local pointer is gone.
            partners.push_back(partner);
        }
    }
    if (partners.empty()) {
        return;
    }
    InsertHeader(*list, list->GetEntryCount(), GetString("CaravanHeader", 0, 0));
    // Gold stands for the whole route: its icon is on each row that is not blocked, and its type
    // is the key for the multiplier.
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType("Gold"));
    if (!gold) {
        return;
    }
    // Can be null; the war test is then skipped and the other notes are still made.
    const CPlayer* owner = city->GetOwnerPlayer();
    for (const SmartPtr<CCity>& partner : partners) {
        const int32_t partnerId = partner->GetCityID();
        std::string label = partner->GetName() != nullptr ? partner->GetName() : "";
        std::string icon = gold->GetIcon();
        // Works on the row's label by reference, so notes pile up in the order of the calls. An
        // empty table text adds nothing, not even the space.
        const auto appendNote = [&label](const std::string& note) {
            if (!note.empty()) {
                label += " " + note;
            }
        };
        // A siege cuts the route whatever the owners think of each other:
        // the war note is not added on top.
        if (city->IsUnderSiege() || partner->IsUnderSiege()) {
            appendNote(GetTableString(STATS_TABLE_TRADE, "TradeRouteSiege", 0, 0));
            icon = STATS_ANTI_ICON;
        } else if (owner != nullptr && owner->IsAtWarWith(partner->GetOwnerPlayerId())) {
            appendNote(GetTableString(STATS_TABLE_TRADE, "TradeRouteWar", 0, 0));
            icon = STATS_ANTI_ICON;
        }
        // Independent of the siege and war notes: a besieged route without a caravan carries both.
        if (city->GetTradeRouteWith(partnerId) == 0) {
            appendNote(GetTableString(STATS_TABLE_TRADE, "TradeRouteNoCaravan", 0, 0));
        }
        // The call fills in the turns, and they are read only when it reports a respawn.
        int32_t turns = 0;
        if (city->GetRespawnTurnsTo(partnerId, turns) != 0) {
            appendNote(FormatScreenTextOrBare("CCityDetailsWnd: TradeRouteRespawning",
                                              GetTableString(STATS_TABLE_TRADE, "TradeRouteRespawning", 0, 0),
                                              {SFormatArg::Int(turns)}));
        }
        // A multiplier of 1.25 passes 25 to the bonus text. Exactly 1 takes the "no bonus" text
        // instead of a bonus of 0.
        const float multiplier = city->GetTradeMultiplierWith(partner.Get(), gold->GetType().c_str());
        const std::string value =
            multiplier != 1.0f
                ? FormatScreenTextOrBare("CCityDetailsWnd: TradeRouteResourceBonus",
                                         GetTableString(STATS_TABLE_TRADE, "TradeRouteResourceBonus", 0, 0),
                                         {SFormatArg::Int(TruncatedPercent(multiplier - 1.0f))})
                : std::string(GetTableString(STATS_TABLE_TRADE, "TradeRouteNoBonus", 0, 0));
        AppendStatRow(*list, icon.c_str(), label.c_str(), value);
    }
}
