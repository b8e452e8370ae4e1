#pragma once

#include <string>
#include <vector>

class CCity;
class CCustomListBox;

// The sections of a city's lore book page. Each does nothing for a null
// city or list; texts of "LoreBookWnd".
//
// Threads: game thread.

// "Stats": the caravans the owner may still send ("CaravanSupport", not in
// a campaign, needs the world and the owner), the training and the
// construction cost ratios.
void AddCityStatsSection(const CCity* city, CCustomListBox* list);
// "TradeRoutes" (a long row per partner: siege, war and missing-caravan
// notes, the gold bonus) and "Caravans" (the routes' caravans, linked);
// nothing without partners.
void AddTradeRoutesSection(const CCity* city, CCustomListBox* list);
// "Enchantments": the instances spells granted the city; nothing without.
void AddEnchantmentsSection(const CCity* city, CCustomListBox* list);
// "Resources": the population (link off) and every resource of a value
// other than 0, in name order, each opening the city's resource page;
// placed moving the page.
void AddCityResourcesSection(const CCity* city, CCustomListBox* list, CCustomListBox* overflow);
// "Improvements": the types in display-name order, equal names one row
// ("%s x%lu"); placed moving the page; nothing without improvements.
void AddImprovementsSection(const CCity* city, CCustomListBox* list, CCustomListBox* overflow);

// A trade route's title as the section shows it: the partner's name and
// the notes; siege is set when either city is under siege. Split out so
// that the texts can be checked without rows.
std::string MakeTradeRouteTitle(const std::string& partner, bool siege, bool war, bool caravan);
// A trade bonus's text: "TradeRouteResourceBonus" with (x - 1) × 100
// truncated, or "TradeRouteNoBonus" for x = 1.
std::string MakeTradeBonusText(float bonus);

// The title of a run of count entries of one name: the name, or
// "%s x%lu" for more than one.
std::string MakeLoreBookRunTitle(const std::string& name, unsigned long count);
