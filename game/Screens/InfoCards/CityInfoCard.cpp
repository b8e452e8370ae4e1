/*
 * Writes a city's short card as two lines, each a small grid of cells inside the card's own grid.
 * The card stores only the city's id; SetupInfoCard and GetTitleTintColor each go through FindCity
 * and hold the city just for the call. The first line takes the name and the owner's crest, the
 * second the key values, and a last pass evens out the row widths.
 */
#include "game/Screens/InfoCards/CityInfoCard.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/City/City.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardPictureRows.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "game/World/World.h"

#include <string>

namespace
{
// Handed to ResolveScreenPicture along with each picture name.
constexpr const char* CITY_CARD_NAME = "CCityInfoCard";
// The values the card shows, in order.
constexpr const char* CITY_CARD_RESOURCES[] = {"Gold", "Prestige", "Research", "Production", "Population", "Unrest"};
// The gap the title's stretching spacer keeps at least (pixels).
constexpr int32_t CITY_CARD_TITLE_GAP = 25;

// Falls back to the city name only when GetName gives null; an empty name is used as it is. The
// constructor's key and the title both come from here, so they follow the same rule.
const char* CityDisplayName(const CCity& city)
{
    const char* name = city.GetName();
    return name != nullptr ? name : city.GetCityName().c_str();
}

void SetRowWidth(CInfoCardEntryWnd& row, int32_t width)
{
    // The relayout call takes the whole rectangle, so height and position are passed back
    // unchanged.
    row.SetRectAndRelayout(width, row.GetHeight(), row.GetX(), row.GetY());
}

std::string CityValueText(const CCity& city, const char* resource)
{
    // Population has a getter of its own; the other values are read by resource name. Unrest is
    // shown without decimals and is not scaled: a value of 12 reads "12%", while a population of
    // 3.5 reads "3.5".
    const bool population = std::string(resource) == "Population";
    const bool unrest = std::string(resource) == "Unrest";
    const float value = population ? city.GetPopulation() : city.GetResourceValue(resource, nullptr);
    std::string text;
    FormatNumber(text, value, unrest ? 0 : 1, false);
    return unrest ? text + "%" : text;
}
} // namespace

CCityInfoCard::CCityInfoCard(const CCity* city)
    : CInfoCardToolTipBase(INFO_CARD_CITY), m_CityId(city != nullptr ? city->GetCityID() : -1)
{
    SetText(city != nullptr ? CityDisplayName(*city) : "");
}

CCityInfoCard::~CCityInfoCard() = default;

bool CCityInfoCard::IsEmpty() const
{
    // Tells only whether the card was made with a city. Whether that city still exists is known
    // only once FindCity has looked.
    return m_CityId < 0;
}

void CCityInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (grid == nullptr || IsEmpty()) {
        return;
    }
    // FindCity hands over a reference; held gives it back on every way out of the method.
    SmartPtr<CCity> held;
    held.Attach(FindCity());
    CCity* city = held.Get();
    // The check comes before the rows are removed, so a city that is gone leaves the grid as it
    // was.
    if (city == nullptr) {
        EchoDebugMessage("WARNING: CCityInfoCard: city %d is gone; no rows written", int(m_CityId));
        return;
    }
    grid->RemoveAllEntries();
    grid->SetVariableLines(true);

    // The name, then the owner's crest at the right edge.
    if (auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(window->AcquireEntryWnd(ListGrid))) {
        // The title is shrunk to its text before it becomes a cell, which leaves the remaining
        // width to the spacer.
        if (auto* title = dynamic_cast<CInfoCardTitleEntryWnd*>(window->AcquireEntryWnd(Title))) {
            title->SetFittedText(CityDisplayName(*city), -1, INFO_CARD_DEFAULT_COLOUR);
            title->FitWidthToContent();
            line->AddCell(title, 0, false, false);
        }
        if (CInfoCardEntryWnd* spacer = window->AcquireEntryWnd(Spacer)) {
            SetRowWidth(*spacer, CITY_CARD_TITLE_GAP);
            line->AddCell(spacer, 0, false, true);
        }
        // A city without an owner gets no crest cell, but its line is still added. An owner
        // without a logo type gets the cell with an empty picture name.
        if (const CPlayer* owner = city->GetOwnerPlayer()) {
            SmartPtr<CLogoType> logo;
            logo.Attach(owner->GetLogoType());
            if (CInfoCardEntryWnd* crest = window->AcquireEntryWnd(BigIcon)) {
                const std::string picture =
                    logo ? ResolveScreenPicture(CITY_CARD_NAME, logo->GetMainLogo()) : std::string();
                crest->SetPictureFrame(CInfoCardBigIconEntryWnd::CONTROL_ICON, picture.c_str(), true);
                line->AddCell(crest, 0, false, false);
            }
        }
        // The line's inner grid is refreshed after its last cell and before the line joins the
        // card.
        line->RefreshGrid();
        grid->AddEntry(line, 0, false);
    }

    // The key values as icon cells, pushed right by a stretching spacer.
    if (auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(window->AcquireEntryWnd(ListGrid))) {
        for (const char* resource : CITY_CARD_RESOURCES) {
            SmartPtr<CResourceType> type;
            type.Attach(FindResourceType(resource));
            // A resource the definitions do not know is skipped: with one of the six missing, the
            // line has five cells and the others keep their order.
            if (!type) {
                continue;
            }
            if (auto* cell = dynamic_cast<CInfoCardUnitStatEntryWnd*>(window->AcquireEntryWnd(UnitStat))) {
                cell->SetStat(ResolveScreenPicture(CITY_CARD_NAME, type->GetIcon()).c_str(),
                              CityValueText(*city, resource).c_str());
                line->AddCell(cell, 0, false, false);
            }
        }
        if (CInfoCardEntryWnd* spacer = window->AcquireEntryWnd(Spacer)) {
            SetRowWidth(*spacer, 1);
            line->AddCell(spacer, 0, true, true);
        }
        line->RefreshGrid();
        grid->AddEntry(line, 0, false);
    }
    // Has to follow both lines, since it works on the rows already in the grid.
    EqualiseInfoCardRowWidths(grid, MIN_WIDTH);
}

void CCityInfoCard::GetTitleTintColor(float colour[4]) const
{
    // White is set first, so the early return below leaves a complete colour.
    colour[0] = colour[1] = colour[2] = colour[3] = 1.0f;
    SmartPtr<CCity> city;
    city.Attach(FindCity());
    const CPlayer* owner = city ? city->GetOwnerPlayer() : nullptr;
    if (owner == nullptr) {
        return;
    }
    // The packed value holds alpha in the top byte, then red, green and blue, while the array
    // wants red first and alpha last. 0xFF336699 becomes 0.2, 0.4, 0.6, 1.0.
    const uint32_t argb = owner->GetDisplayColor(1);
    colour[0] = float((argb >> 16) & 0xFFu) / 255.0f;
    colour[1] = float((argb >> 8) & 0xFFu) / 255.0f;
    colour[2] = float(argb & 0xFFu) / 255.0f;
    colour[3] = float((argb >> 24) & 0xFFu) / 255.0f;
}

CCity* CCityInfoCard::FindCity() const
{
    const CWorld* world = GetWorld();
    // The id is tested before the world is asked, so an empty card never starts a lookup. The
    // caller must take over the reference, as both callers do with Attach.
    return world != nullptr && m_CityId >= 0 ? world->GetCityByID(m_CityId) : nullptr;
}
