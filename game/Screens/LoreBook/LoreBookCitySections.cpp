// The lore book's sections of a city.
#include "game/Screens/LoreBook/LoreBookCitySections.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/LoreBook/LoreBookSections.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"
#include "game/Screens/SpellBook/SpellBookLongDetailEntry.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <set>

namespace
{
// Builds the sections of a city's page by reading the city, its owner and the world at the moment
// of the call. Stats, trade routes and enchantments add each row to the list as soon as it is
// made. Resources and improvements first gather their rows and hand them over together, so that
// they can be spread over list and overflow. The title and bonus texts come from functions that
// touch no list. A row that cannot be made is left out, and the section goes on.
constexpr const char* CITY_SECTIONS_TABLE = "LoreBookWnd";

const char* CitySectionText(const char* key)
{
    return GetGameText(CITY_SECTIONS_TABLE, key);
}

void AddCitySectionHeader(CCustomListBox* list, const char* key)
{
    if (CSpellBookCategoryEntry* header = MakeLoreBookHeaderRow(list, CitySectionText(key), false)) {
        list->AddEntry(header, 0, false);
    }
}

// Null without a world, so callers must handle a missing owner: the caravan allowance and the war
// note then drop out.
CPlayer* CitySectionOwner(const CCity& city)
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetPlayer(city.GetOwnerPlayerId()) : nullptr;
}

std::string CitySectionPercent(float value, bool plusFromZero)
{
    char buffer[64];
    // The flag only decides how 0 prints: "+0%" when set, "0%" when not. Above 0 there is a plus
    // either way, and a negative value brings its own minus, so -0.2 prints "-20%".
    std::snprintf(buffer, sizeof(buffer), (plusFromZero ? value >= 0.0f : value > 0.0f) ? "+%.0f%%" : "%.0f%%",
                  double(value) * 100.0);
    return buffer;
}
} // namespace

std::string MakeTradeRouteTitle(const std::string& partner, bool siege, bool war, bool caravan)
{
    std::string title = partner;
    // Siege hides war, so at most one of the two notes appears. The texts are joined to the name
    // as they are, with no separator added here.
    if (siege) {
        title += CitySectionText("TradeRouteSiege");
    } else if (war) {
        title += CitySectionText("TradeRouteWar");
    }
    // Independent of the notes above: a besieged route without a caravan shows both, the siege
    // first.
    if (!caravan) {
        title += CitySectionText("TradeRouteNoCaravan");
    }
    return title;
}

std::string MakeTradeBonusText(float bonus)
{
    // Only exactly 1 counts as no bonus. A slightly larger value such as 1.005 takes the other
    // branch and shows a percentage of 0.
    if (bonus == 1.0f) {
        return CitySectionText("TradeRouteNoBonus");
    }
    // The cast cuts the fraction instead of rounding: 1.25 gives 25 and 1.259 gives 25 too.
    const int64_t percent = int64_t((double(bonus) - 1.0) * 100.0);
    return FormatCheckedText("trade bonus", CitySectionText("TradeRouteResourceBonus"), "+%d%%",
                             {SFormatArg::Int(percent)});
}

std::string MakeLoreBookRunTitle(const std::string& name, unsigned long count)
{
    // A count of 0 also returns the bare name.
    if (count <= 1) {
        return name;
    }
    std::string title;
    FormatString(title, "%s x%lu", name.c_str(), count);
    return title;
}

void AddCityStatsSection(const CCity* city, CCustomListBox* list)
{
    if (city == nullptr || list == nullptr) {
        return;
    }
    AddCitySectionHeader(list, "Stats");
    CPlayer* owner = CitySectionOwner(*city);
    if (owner != nullptr && !GetGameContext().IsCampaign()) {
        // What is left is the owner's trading ability minus the caravans this city already has. It
        // is floored at 0 when printed: an ability of 3 with 5 caravans gives -2 and shows "0.0".
        const float left = owner->GetAbilityValue("A_Trading") - float(city->GetCaravanCount());
        char value[32];
        std::snprintf(value, sizeof(value), "%.1f", double(left > 0.0f ? left : 0.0f));
        if (auto* row = MakeLoreBookValueRow(list, "Caravan_Icon.png", CitySectionText("CaravanSupport"), value,
                                             nullptr)) {
            list->AddEntry(row, 0, false);
        }
    }
    // The training and construction ratios: what the city's queues multiply
    // a unit's and a building's cost by.
    const struct
    {
        const char* key;
        float ratio;
    } ratios[] = {{"TrainRatio", city->GetTrainingCostMultiplier()},
                  {"ConstructionRatio", std::max(city->GetImprovementCostMultiplier(), 0.0f)}};
    // Only the construction ratio is floored at 0, in the table above; the training ratio prints
    // as the city returns it.
    for (const auto& ratio : ratios) {
        char value[32];
        std::snprintf(value, sizeof(value), "%.1f", double(ratio.ratio));
        if (auto* row = MakeLoreBookValueRow(list, "Icon_Level.png", CitySectionText(ratio.key), value, nullptr)) {
            list->AddEntry(row, 0, false);
        }
    }
}

void AddTradeRoutesSection(const CCity* city, CCustomListBox* list)
{
    CWorld* world = GetWorld();
    if (city == nullptr || list == nullptr || world == nullptr) {
        return;
    }
    std::vector<int32_t> partnerIds;
    city->GetTradePartnerIds(partnerIds);
    // Sorting by city id gives the rows an order that does not depend on how the city lists its
    // partners.
    std::sort(partnerIds.begin(), partnerIds.end());
    std::vector<SmartPtr<CCity>> partners;
    for (int32_t id : partnerIds) {
        SmartPtr<CCity> partner;
        partner.Attach(world->GetCityByID(id));
        // An id that no longer leads to a city is dropped here, before the header, so a city whose
        // partners are all gone shows no section.
        if (partner.Get() != nullptr) {
            partners.push_back(partner);
        }
    }
    if (partners.empty()) {
        return;
    }
    AddCitySectionHeader(list, "TradeRoutes");
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType("Gold"));
    const CPlayer* owner = CitySectionOwner(*city);
    std::vector<SmartPtr<CUnit>> caravans;
    for (const SmartPtr<CCity>& partner : partners) {
        SmartPtr<CUnit> caravan;
        caravan.Attach(city->GetCaravanTo(partner.Get()));
        // Stored even when null, and before the check for gold, so that caravans[i] always belongs
        // to partners[i]. The second loop relies on this pairing.
        caravans.push_back(caravan);
        // Without the gold type there is no bonus to show, but the loop must go on collecting
        // caravans for the section below.
        if (gold.Get() == nullptr) {
            continue;
        }
        const bool siege = city->IsUnderSiege() || partner->IsUnderSiege();
        // War is looked up only when neither city is under siege, so the two flags are never both
        // set. Either one replaces the gold icon in the row.
        const bool war = !siege && owner != nullptr && owner->IsAtWarWith(partner->GetOwnerPlayerId());
        const std::string title = MakeTradeRouteTitle(partner->GetCityName(), siege, war, caravan.Get() != nullptr);
        const std::string value = MakeTradeBonusText(city->GetTradeMultiplierWith(partner.Get(), gold->GetType().c_str()));
        auto* row = new (std::nothrow) CSpellBookLongDetailEntry(
            list, siege || war ? "Anti_Icon.png" : gold->GetIcon().c_str(), title.c_str(), value.c_str(), nullptr, 0);
        if (row != nullptr) {
            list->AddEntry(row, 0, false);
        }
    }
    AddCitySectionHeader(list, "Caravans");
    for (size_t index = 0; index < partners.size(); ++index) {
        CUnit* caravan = caravans[index].Get();
        // A route without a caravan has no row here; its title in the section above already
        // carries the note.
        if (caravan == nullptr) {
            continue;
        }
        std::string portrait;
        caravan->GetPortraitImage(portrait);
        auto* row = MakeLoreBookValueRow(list, portrait.c_str(), partners[index]->GetCityName().c_str(), "", nullptr);
        if (row != nullptr) {
            // The row is titled with the partner city's name, but what it opens is the caravan.
            row->SetLink(caravan, CSpellBookEffectEntryTemplate::LINK_KIND_OBJECT);
            list->AddEntry(row, 0, false);
        }
    }
}

void AddEnchantmentsSection(const CCity* city, CCustomListBox* list)
{
    if (city == nullptr || list == nullptr) {
        return;
    }
    std::vector<COrvaneGameModifierInstance*> raw;
    city->GetSpellModifierInstances(raw);
    std::vector<SmartPtr<COrvaneGameModifierInstance>> instances;
    // Each pointer gets its holder before the first return, so leaving early drops them like the
    // normal end does.
    for (COrvaneGameModifierInstance* instance : raw) {
        SmartPtr<COrvaneGameModifierInstance> held;
        held.Attach(instance);
        instances.push_back(held);
    }
    if (instances.empty()) {
        return;
    }
    AddCitySectionHeader(list, "Enchantments");
    for (const SmartPtr<COrvaneGameModifierInstance>& instance : instances) {
        const COrvaneGameModifier* modifier = instance->PeekModifier();
        if (modifier == nullptr) {
            continue;
        }
        SmartPtr<CResourceType> resource;
        resource.Attach(FindResourceTypeTimed(modifier->Attribute.c_str()));
        SmartPtr<CUnitStatType> stat;
        stat.Attach(FindUnitStatType(modifier->StrVal.c_str()));
        std::string picture = "City_Level_Icon.png";
        // The picture comes from the resource that Attribute names, then from the stat that StrVal
        // names, and otherwise stays the city icon.
        if (resource.Get() != nullptr) {
            picture = resource->GetIcon();
        } else if (stat.Get() != nullptr) {
            picture = stat->GetIcon();
        }
        std::string value;
        // The kind of modifier is tested before the stat, so a stat decides the format only when
        // ModType is none of the three names. The comparison ignores case.
        if (platform::EqualsNoCase(modifier->ModType, "Resource")) {
            char buffer[32];
            std::snprintf(buffer, sizeof(buffer), "%.1f", double(modifier->Value));
            value = buffer;
        } else if (platform::EqualsNoCase(modifier->ModType, "ResourceMultiplier") ||
                   platform::EqualsNoCase(modifier->ModType, "UsageMultiplier")) {
            // Value is a factor around 1, so 1 is taken off first: 1.25 shows "+25%", 0.8 shows
            // "-20%" and 1.0 shows "+0%".
            value = CitySectionPercent(modifier->Value - 1.0f, true);
        } else if (stat.Get() != nullptr) {
            char buffer[32];
            // For a stat, Value is itself the fraction: 0.1 shows "+10%".
            std::snprintf(buffer, sizeof(buffer), "+%.0f%%", double(modifier->Value) * 100.0);
            value = buffer;
        } else {
            // The remaining kinds show Multiplier, not Value, and as a whole factor: 1.5 prints
            // "150%".
            char buffer[32];
            std::snprintf(buffer, sizeof(buffer), "%.0f%%", double(modifier->Multiplier) * 100.0);
            value = buffer;
        }
        if (auto* row = MakeLoreBookValueRow(list, picture.c_str(), instance->GetName().c_str(), value.c_str(),
                                             nullptr)) {
            list->AddEntry(row, 0, false);
        }
    }
}

void AddCityResourcesSection(const CCity* city, CCustomListBox* list, CCustomListBox* overflow)
{
    if (city == nullptr || list == nullptr) {
        return;
    }
    std::vector<CCustomListBoxEntry*> rows;
    rows.push_back(MakeLoreBookHeaderRow(list, CitySectionText("Resources"), false));
    SmartPtr<CResourceType> population;
    population.Attach(FindResourceType("Population"));
    if (population.Get() != nullptr) {
        char value[32];
        std::snprintf(value, sizeof(value), "%ld", static_cast<long>(city->GetPopulation()));
        auto* row = MakeLoreBookValueRow(list, population->GetIcon().c_str(), population->GetDisplayName().c_str(),
                                         value, nullptr);
        if (row != nullptr) {
            row->SetLink(population.Get(), CSpellBookEffectEntryTemplate::LINK_KIND_CITY_RESOURCE);
            // The row needs the city besides the resource, since the page it names is about the
            // two together. SetLinkCity is given a non-const pointer, hence the cast.
            row->SetLinkCity(const_cast<CCity*>(city), false);
            row->SetEnabled(false);
            rows.push_back(row);
        }
    }
    // The set orders the rows by the resource's own name and removes duplicates. The displayed
    // names may therefore look unsorted.
    std::set<std::string> names;
    city->CollectResourceNames(names);
    for (const std::string& name : names) {
        // Population already has its row at the top, drawn from GetPopulation, and must not appear
        // twice.
        if (platform::EqualsNoCase(name, "Population")) {
            continue;
        }
        SmartPtr<CResourceType> resource;
        resource.Attach(FindResourceTypeTimed(name.c_str()));
        if (resource.Get() == nullptr) {
            continue;
        }
        const float value = city->GetResourceValue(name.c_str(), nullptr);
        // Only exactly 0 is hidden; a negative value still gets its row.
        if (value == 0.0f) {
            continue;
        }
        auto* row = MakeLoreBookValueRow(list, resource->GetIcon().c_str(), resource->GetDisplayName().c_str(),
                                         FormatLoreBookNumber(value).c_str(), nullptr);
        if (row != nullptr) {
            row->SetLink(resource.Get(), CSpellBookEffectEntryTemplate::LINK_KIND_CITY_RESOURCE);
            row->SetLinkCity(const_cast<CCity*>(city), false);
            rows.push_back(row);
        }
    }
    PlaceSectionRowsMovingPage(rows, list, overflow);
}

void AddImprovementsSection(const CCity* city, CCustomListBox* list, CCustomListBox* overflow)
{
    if (city == nullptr || list == nullptr) {
        return;
    }
    std::vector<CImprovementType*> raw;
    city->GetImprovementTypes(raw, 0);
    std::vector<SmartPtr<CImprovementType>> types;
    for (CImprovementType* type : raw) {
        SmartPtr<CImprovementType> held;
        held.Attach(type);
        if (held.Get() != nullptr) {
            types.push_back(held);
        }
    }
    if (types.empty()) {
        return;
    }
    // The loop below counts neighbours, so equal names must stand together. The sort is stable, so
    // the first type of a run is the one the city listed first, and the row takes its icon and
    // link from that type.
    std::stable_sort(types.begin(), types.end(), [](const SmartPtr<CImprovementType>& a, const SmartPtr<CImprovementType>& b) {
        return a->GetDisplayName() < b->GetDisplayName();
    });
    const CPlayer* owner = CitySectionOwner(*city);
    const char* style = owner != nullptr ? owner->GetBuildingStyle() : "";
    std::vector<CCustomListBoxEntry*> rows;
    rows.push_back(MakeLoreBookHeaderRow(list, CitySectionText("Improvements"), false));
    size_t index = 0;
    while (index < types.size()) {
        CImprovementType* first = types[index].Get();
        unsigned long run = 0;
        // The first pass compares a type with itself, so index moves by at least one and the outer
        // loop ends. Farm, Farm, Mill gives "Farm x2" and "Mill". Different types that share a
        // display name are counted together.
        for (; index < types.size() && types[index]->GetDisplayName() == first->GetDisplayName(); ++index) {
            ++run;
        }
        const std::string title = MakeLoreBookRunTitle(first->GetDisplayName(), run);
        // The style may be null even with an owner, so it is replaced by an empty one before the
        // icon is asked for.
        auto* row = MakeLoreBookValueRow(list, first->GetDrawnIcon(style != nullptr ? style : "").c_str(),
                                         title.c_str(), "", nullptr);
        if (row != nullptr) {
            row->SetLink(first, CSpellBookEffectEntryTemplate::LINK_KIND_OBJECT);
            rows.push_back(row);
        }
    }
    PlaceSectionRowsMovingPage(rows, list, overflow);
}
