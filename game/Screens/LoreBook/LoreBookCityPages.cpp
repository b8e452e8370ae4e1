// The lore book's city page and city-resource page: the frame, the order of
// the sections, where the right page goes and the resource's summary.
#include "game/Screens/LoreBook/LoreBookCityPages.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Objects/Improvement.h"
#include "game/City/CityResourceBreakdown.h"
#include "game/Player/Player.h"
#include "game/Screens/LoreBook/LoreBookCityResourceSections.h"
#include "game/Screens/LoreBook/LoreBookCitySections.h"
#include "game/Screens/LoreBook/LoreBookOneButtonEntry.h"
#include "game/Screens/LoreBook/LoreBookSections.h"
#include "game/Screens/LoreBook/LoreBookSubjectPages.h"
#include "game/Screens/LoreBook/LoreBookWnd.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>
#include <vector>

namespace
{
constexpr const char* CITY_PAGES_TABLE = "LoreBookWnd";
// The player's city action that razes a city.
constexpr int32_t CITY_PAGES_RAZE_ACTION = 9;

// Shared by both pages. The book title is the book's own title, a space, then the game text for
// titleKey, so "Lore" and "City" would give "Lore City". The context picture changes only when the
// city has a hub; without one, the earlier picture stays.
void SetCityPageTitles(CLoreBookWnd& book, const char* titleKey, const CCity& city)
{
    std::string title;
    FormatString(title, "%s %s", book.GetBookTitle().c_str(), GetGameText(CITY_PAGES_TABLE, titleKey));
    book.SetStaticText(CLoreBookWnd::CONTROL_BOOK_TITLE, title.c_str());
    book.SetStaticText(CLoreBookWnd::CONTROL_OBJECT_TITLE, city.GetCityName().c_str());
    SmartPtr<CImprovement> hub;
    // Attach takes over the reference GetCityHub hands back, so the smart pointer lets it go on
    // leaving the function and no manual Release is needed.
    hub.Attach(city.GetCityHub());
    if (hub.Get() != nullptr) {
        book.SetContextPicture(hub->GetThumbnail().c_str());
    }
}

// Accepts null so that the pages can pass grids the book may not have.
void LayoutCityPageGrid(CCustomListBox* grid)
{
    if (grid != nullptr) {
        grid->LayoutEntries();
    }
}

void AddCityPageButton(CCustomListBox* grid, const char* text, int32_t action)
{
    // The nothrow form yields null when memory runs out, so the button is left out and the rest of
    // the page is still built.
    if (auto* row = new (std::nothrow) CLoreBookOneButtonEntry(grid)) {
        row->SetButton(text, action);
        grid->AddEntry(row, 0, false);
    }
}
} // namespace

// Returns one of three results: an empty string when the hub or its type is missing, the "cannot
// level up" text, or the text with the population needed for the next level. The city page adds no
// row for an empty string.
std::string MakeCityLevelLine(const CCity& city)
{
    SmartPtr<CImprovement> hub;
    hub.Attach(city.GetCityHub());
    SmartPtr<CImprovementType> type;
    if (hub.Get() != nullptr) {
        type.Attach(hub->GetImprovementType(true));
    }
    if (type.Get() == nullptr) {
        return std::string();
    }
    std::vector<COrvaneGameModifier*> barriers;
    type->GetModifiersOfType("LevelBarrier", barriers);
    const COrvaneGameModifier* population = nullptr;
    for (const COrvaneGameModifier* barrier : barriers) {
        // The attribute name is matched without regard to case. The loop doesn't stop at a match,
        // so if two barriers name Population, the second one decides.
        if (platform::EqualsNoCase(barrier->Attribute, "Population")) {
            population = barrier;
        }
    }
    // This must be settled before the release loop, because population points at one of the
    // barriers released there. A Population barrier with an empty CityUpgrade counts as unable to
    // level, just like having no such barrier.
    const bool canLevel = population != nullptr && !population->CityUpgrade.empty();
    for (COrvaneGameModifier* barrier : barriers) {
        barrier->Release();
    }
    if (!canLevel) {
        return GetGameText(CITY_PAGES_TABLE, "CityCannotLevelUpMax");
    }
    // The cast matches the floating-point format, and "%.0f" prints no decimals, so 12 shows as
    // "12" and not "12.000000".
    return FormatCheckedText("city level line", GetGameText(CITY_PAGES_TABLE, "CityLevelUp"), "%.0f",
                             {SFormatArg::Float(double(city.GetNextLevelPopulation()))});
}

// The improve, train and rename buttons are added without looking at the city, so a null city only
// loses the raze button. Ownership isn't tested here; the city page does that before calling.
void AddCityActionButtons(const CCity* city, CCustomListBox* grid)
{
    if (grid == nullptr) {
        return;
    }
    if (CSpellBookCategoryEntry* header = MakeLoreBookHeaderRow(grid, GetGameText(CITY_PAGES_TABLE, "Actions"), false)) {
        grid->AddEntry(header, 0, false);
    }
    AddCityPageButton(grid, GetGameText(CITY_PAGES_TABLE, "ImproveCity"), CLoreBookWnd::ACTION_IMPROVE_CITY);
    AddCityPageButton(grid, GetGameText(CITY_PAGES_TABLE, "TrainUnits"), CLoreBookWnd::ACTION_TRAIN_UNITS);
    AddCityPageButton(grid, GetGameText(CITY_PAGES_TABLE, "RenameCity"), CLoreBookWnd::ACTION_RENAME_CITY);
    CWorld* world = GetWorld();
    // Any missing link, be it city, world or player, leaves owner null, which counts as razing not
    // being available.
    const CPlayer* owner = city != nullptr && world != nullptr ? world->GetPlayer(city->GetOwnerPlayerId()) : nullptr;
    if (owner != nullptr && owner->IsCityActionAvailable(CITY_PAGES_RAZE_ACTION) != 0) {
        AddCityPageButton(grid, GetGameText(CITY_PAGES_TABLE, "RazeCity"), CLoreBookWnd::ACTION_RAZE_CITY);
    }
}

// Fills the left page with the city's own details and the right page with resources and
// improvements. The overflow grid takes the right grid's place once it has any entries.
void ShowLoreBookCityPage(CLoreBookWnd& book, CCity& city)
{
    SetCityPageTitles(book, "CityTitle", city);
    CCustomListBox* left = book.GetLeftGrid();
    CCustomListBox* right = book.GetRightGrid();
    CCustomListBox* overflow = book.GetOverflowGrid();
    if (left != nullptr) {
        for (CCustomListBox* grid : {left, right, overflow}) {
            if (grid != nullptr) {
                grid->RemoveAllEntries();
            }
        }
        SmartPtr<CImprovement> hub;
        hub.Attach(city.GetCityHub());
        CWorld* world = GetWorld();
        const CPlayer* owner = world != nullptr ? world->GetPlayer(city.GetOwnerPlayerId()) : nullptr;
        if (hub.Get() != nullptr) {
            std::string heading;
            const char* typeName = hub->GetTypeDisplayName();
            // A missing owner or type name is replaced by empty text, since a null pointer must
            // not reach "%s".
            FormatString(heading, "%s %s", owner != nullptr ? owner->GetFactionShortName().c_str() : "",
                         typeName != nullptr ? typeName : "");
            book.AddTextRow(left, heading, left->GetHeight(), true, true);
        }
        const std::string level = MakeCityLevelLine(city);
        if (!level.empty()) {
            book.AddTextRow(left, level, left->GetHeight(), true, true);
        }
        // Only the local player's own cities get action buttons; other cities go straight to the
        // statistics.
        if (world != nullptr && world->LocalPlayerIndex == city.GetOwnerPlayerId()) {
            AddCityActionButtons(&city, left);
        }
        AddCityStatsSection(&city, left);
        AddTradeRoutesSection(&city, left);
        AddEnchantmentsSection(&city, left);
        LayoutCityPageGrid(left);
    }
    if (right != nullptr || overflow != nullptr) {
        AddCityResourcesSection(&city, right, overflow);
        AddImprovementsSection(&city, right, overflow);
        LayoutCityPageGrid(right);
        LayoutCityPageGrid(overflow);
        // Counted only after both sections have had their chance to spill into the overflow grid;
        // testing earlier would miss entries from the improvements section.
        const bool overflowed = overflow != nullptr && overflow->GetEntryCount() > 0;
        book.ShowOverflowGrid(overflowed);
        if (overflowed) {
            if (right != nullptr) {
                right->Hide();
            }
            book.SetContextImageHidden(1);
        }
    }
}

// Lists the resource's production, consumption and multipliers on the left, then puts the summary
// in the overflow grid if that holds entries, otherwise in the right grid.
void ShowLoreBookCityResourcePage(CLoreBookWnd& book, CCity& city, CResourceType& resource)
{
    SetCityPageTitles(book, "CityResourceTitle", city);
    // Brings back the context picture, which an overflowing page hides; it is hidden again below
    // if this page overflows too.
    book.SetContextImageHidden(0);
    CCustomListBox* left = book.GetLeftGrid();
    CCustomListBox* overflow = book.GetOverflowGrid();
    if (left != nullptr) {
        left->RemoveAllEntries();
        AddProductionSection(&city, &resource, left, overflow);
        AddConsumptionSection(&city, &resource, left, overflow);
        AddMultipliersSection(&city, &resource, left, overflow);
        AddUsageMultipliersSection(&city, &resource, left, overflow);
        LayoutCityPageGrid(left);
    }
    // The summary is worked out from the city's breakdown itself, so a
    // missing grid or a full page never changes its numbers.
    std::vector<SCityResourceLine> lines;
    CalcCityResourceBreakdown(&city, &resource, &lines, nullptr);
    const std::vector<SLoreBookSummaryRow> summary =
        MakeLoreBookResourceSummary(SumLoreBookResourceLines(lines), resource.GetIcon());
    // Depends on the four sections above having run, as they are given the overflow grid to write
    // into.
    const bool overflowed = overflow != nullptr && overflow->GetEntryCount() > 0;
    CCustomListBox* grid = overflowed ? overflow : book.GetRightGrid();
    if (grid == nullptr) {
        return;
    }
    if (overflowed) {
        book.SetContextImageHidden(1);
    }
    for (const SLoreBookSummaryRow& row : summary) {
        const char* key = GetGameText(CITY_PAGES_TABLE, row.key.c_str());
        // The test uses the raw key, not the translated text, so it works in every language. Such
        // a row becomes a header with its value in brackets: text "Summary" and value "+5" give
        // "Summary (+5)". A "Summary" row that has a picture is still added as an ordinary value
        // row.
        if (row.picture.empty() && row.key == "Summary") {
            std::string title;
            FormatString(title, "%s (%s)", key, row.value.c_str());
            if (CSpellBookCategoryEntry* header = MakeLoreBookHeaderRow(grid, title.c_str(), false)) {
                grid->AddEntry(header, 0, false);
            }
            continue;
        }
        if (auto* value = MakeLoreBookValueRow(grid, row.picture.c_str(), key, row.value.c_str(), nullptr)) {
            grid->AddEntry(value, 0, false);
        }
    }
    LayoutCityPageGrid(grid);
    // Needed because the city page hides the right grid when it overflows, and the summary would
    // otherwise stay invisible there.
    grid->Show();
}
