/*
 * Builds the rows of a city list: a base row that answers every value with a "none" mark, a city
 * row that reads its values from a CCity, and a header row with just a picture and a name. A city
 * row loads its layout, takes its city and fills its cells through its own getters, which keep
 * what they fetched so that the cells and later callers work from the same numbers. The
 * construction key is the exception: it is read back from the title control, so that control has
 * to be filled before the key is asked for.
 */
#include "game/Screens/CityListEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/CityResourceBreakdownInfoCard.h"
#include "game/Screens/MedallionBox.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace
{
// The position in this array is the control's index, because the city row's constructor binds
// entry n to index n. The order must follow the CONTROL_ values and not the numbers in the names:
// "Stat_10" stands at index 8, between "Stat_6" and "Stat_8".
constexpr const char* CITY_ROW_CONTROL_NAMES[CCityListEntryWnd_City::CONTROL_COUNT] = {
    "City_List_Entry_Madallion",        "City_List_Entry_Name_Title",    "City_List_Entry_Stat_1",
    "City_List_Entry_Stat_2",           "City_List_Entry_Stat_3",        "City_List_Entry_Stat_4",
    "City_List_Entry_Stat_5",           "City_List_Entry_Stat_6",        "City_List_Entry_Stat_10",
    "City_List_Entry_Stat_8",           "City_List_Entry_Stat_9",        "City_List_Entry_Training_Image",
    "City_List_Entry_Training_Status",  "City_List_Entry_Training_Status_Back",
    "City_List_Entry_Training_Title",
};
// The position of a unit in training in the production queue's order.
constexpr int32_t CITY_ROW_QUEUE_TRAINING = 1;

// Serves both as the idle city's title and as the text GetConstructionKey compares against, so
// both uses must go through this function. A missing table string becomes an empty text.
const char* NoConstructionText()
{
    const char* text = classEditFieldWin::GetTableString("MainGeneralContextSubWnd", "NoConstruction", 0, 0);
    return text != nullptr ? text : "";
}

std::string FormatCityValue(float value, int decimals)
{
    std::string text;
    FormatNumber(text, value, decimals, false);
    return text;
}

// The row's size is its back's: the layout's frame around the cells.
void SizeToDescendant(CCustomListBoxEntry& row, const char* name)
{
    // A layout without this name leaves the row's size as it was. Sizes are cut to 16 bits.
    if (const MWin* back = row.FindDescendantByName(name)) {
        row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}
} // namespace

// ---- CCityListEntryWnd ----

CCityListEntryWnd::CCityListEntryWnd(CCustomListBox* list, int32_t category)
    : CCustomListBoxEntry(list), m_Category(category)
{
}

CCityListEntryWnd::~CCityListEntryWnd() = default;

// The base answers, here and below, mean "this row has no such value": null for texts, -1 for
// whole numbers and FLT_MAX for amounts. The city row overrides them; the header row keeps them,
// so a caller must expect these marks among real values.
const char* CCityListEntryWnd::GetNameKey()
{
    return nullptr;
}

int32_t CCityListEntryWnd::GetLevel()
{
    return -1;
}

float CCityListEntryWnd::GetGold()
{
    return FLT_MAX;
}

int32_t CCityListEntryWnd::GetUnrest()
{
    return -1;
}

float CCityListEntryWnd::GetPrestige()
{
    return FLT_MAX;
}

float CCityListEntryWnd::GetResearch()
{
    return FLT_MAX;
}

float CCityListEntryWnd::GetProduction()
{
    return FLT_MAX;
}

float CCityListEntryWnd::GetMana()
{
    return FLT_MAX;
}

int32_t CCityListEntryWnd::GetEnchantmentCount()
{
    return -1;
}

int32_t CCityListEntryWnd::GetCombatRating()
{
    return -1;
}

const char* CCityListEntryWnd::GetConstructionKey()
{
    return nullptr;
}

// ---- CCityListEntryWnd_City ----

CCityListEntryWnd_City::CCityListEntryWnd_City(CCustomListBox* list, CCity* city, int32_t category)
    : CCityListEntryWnd(list, category)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CITY_ROW_CONTROL_NAMES[index], index);
    }
    if (SUCCEEDED(LoadRowLayout(LAYOUT_FILE))) {
        // Shared by all city rows: once one row has reported missing controls, later rows skip the
        // check. While nothing is missing the flag stays false and each new row checks again.
        static bool s_Warned = false;
        if (!s_Warned) {
            s_Warned = WarnMissingControls("CCityListEntryWnd_City", CITY_ROW_CONTROL_NAMES, CONTROL_COUNT) != 0;
        }
        SizeToDescendant(*this, BACK_NAME);
    }
    // Without a city the row still exists, but only its medallion is cleared; the other cells keep
    // what the layout gave them.
    if (city != nullptr) {
        m_City.Reset(city);
        FillRow();
    } else if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION))) {
        medallion->ClearImage();
    }
    SetControlTintColor(CONTROL_TRAINING_STATUS, PROGRESS_TINT, false);
}

CCityListEntryWnd_City::~CCityListEntryWnd_City()
{
    m_City.Reset();
}

intptr_t CCityListEntryWnd_City::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The message carries its code apart from the control index, which sits in the low 16 bits.
    // Click notices end here with 1 and never reach the base; only one from the unrest cell also
    // selects the row.
    if (GetMWinCode(message) != MSG_CLICK_NOTIFY) {
        return CCityListEntryWnd::HandleMessage(window, message, param, data);
    }
    if ((message & 0xFFFFu) == CONTROL_UNREST) {
        if (CCustomListBox* list = GetOwnerList()) {
            list->SetSelectedEntry(this, true, false);
        }
    }
    return 1;
}

const char* CCityListEntryWnd_City::GetNameKey()
{
    // A flag marks the name as fetched, so an empty name is remembered too. The pointer returned
    // points into the row's own string and must not outlive the row; without a city the answer is
    // null.
    if (!m_NameFetched && m_City) {
        const char* name = m_City->GetName();
        m_Name = name != nullptr ? name : "";
        m_NameFetched = true;
    }
    return m_NameFetched ? m_Name.c_str() : nullptr;
}

int32_t CCityListEntryWnd_City::GetLevel()
{
    // -1 stands for "not fetched yet". The level is asked once and then kept, so a later change in
    // the city does not show in this row.
    if (m_Level == -1 && m_City) {
        m_Level = m_City->GetLevel();
    }
    return m_Level;
}

float CCityListEntryWnd_City::GetGold()
{
    // Zero doubles as "not fetched": a city at exactly zero is asked again.
    if (m_Gold == 0.0f && m_City) {
        m_Gold = m_City->GetResourceValue("Gold", nullptr);
    }
    return m_Gold;
}

int32_t CCityListEntryWnd_City::GetUnrest()
{
    if (m_Unrest == -1 && m_City) {
        // The cast drops the fraction, so an unrest of 12.7 is kept as 12 and shown as "12%".
        m_Unrest = int32_t(m_City->GetResourceValue("Unrest", nullptr));
    }
    return m_Unrest;
}

float CCityListEntryWnd_City::GetPrestige()
{
    // Zero means "not fetched" here and for research, as it does for gold.
    if (m_Prestige == 0.0f && m_City) {
        m_Prestige = m_City->GetResourceValue("Prestige", nullptr);
    }
    return m_Prestige;
}

float CCityListEntryWnd_City::GetResearch()
{
    if (m_Research == 0.0f && m_City) {
        m_Research = m_City->GetResourceValue("Research", nullptr);
    }
    return m_Research;
}

float CCityListEntryWnd_City::GetProduction()
{
    // Production and mana use a flag instead of a marker value, so a city at exactly zero is asked
    // only once.
    if (!m_ProductionFetched && m_City) {
        m_Production = m_City->GetResourceValue("Production", nullptr);
        m_ProductionFetched = true;
    }
    return m_Production;
}

float CCityListEntryWnd_City::GetMana()
{
    if (!m_ManaFetched && m_City) {
        m_Mana = m_City->GetResourceValue("Mana", nullptr);
        m_ManaFetched = true;
    }
    return m_Mana;
}

int32_t CCityListEntryWnd_City::GetEnchantmentCount()
{
    // One fetch fills two fields: the essence is read together with the count, and GetEssence
    // relies on that.
    if (m_EnchantmentCount == -1 && m_City) {
        m_EnchantmentCount = m_City->CountEnchantments();
        m_Essence = m_City->GetResourceValue("TileYieldEssence", nullptr);
    }
    return m_EnchantmentCount;
}

float CCityListEntryWnd_City::GetEssence()
{
    // Called for its side effect of filling m_Essence; the count itself is not needed.
    GetEnchantmentCount();
    return m_Essence;
}

int32_t CCityListEntryWnd_City::GetCombatRating()
{
    if (m_CombatRating == -1 && m_City) {
        m_CombatRating = m_City->GetDefenseStrength();
    }
    return m_CombatRating;
}

const char* CCityListEntryWnd_City::GetConstructionKey()
{
    // The key comes from the title control's text, not from the city, and is kept until
    // FillConstruction clears the flag. The returned pointer is good only until the key is built
    // again.
    if (!m_ConstructionFetched) {
        const char* title = GetStaticText(CONTROL_TRAINING_TITLE);
        const std::string text = title != nullptr ? title : "";
        // "~" sorts after letters and digits: the idle cities come last.
        m_ConstructionKey = text == NoConstructionText() ? "~" + text : text;
        m_ConstructionFetched = true;
    }
    return m_ConstructionKey.c_str();
}

std::string CCityListEntryWnd_City::FormatUnrest(float unrest)
{
    return FormatCityValue(unrest, 0) + "%";
}

std::string CCityListEntryWnd_City::FormatAmount(float value)
{
    return FormatCityValue(value, 1);
}

void CCityListEntryWnd_City::FillRow()
{
    // Needs a city: the pointer is used below without a test, and the constructor calls this only
    // after setting it.
    CCity* city = m_City.Get();
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION))) {
        SmartPtr<CImprovement> hub;
        // Attach adopts the reference that comes with the hub, where Reset in the constructor adds
        // one for the city; the hub is given back at the end of this block.
        hub.Attach(city->GetCityHub());
        if (hub) {
            medallion->SetUnit(hub.Get());
        } else {
            medallion->ClearImage();
        }
    }
    // The medallion is already set by now, so a layout with too few controls still shows the
    // city's picture but gets no texts, tooltips or construction cells.
    const bool hasControls = GetControlCount() >= CONTROL_COUNT;
    if (!hasControls) {
        return;
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, GetNameKey());
    }
    if (GetControl(CONTROL_LEVEL) != nullptr) {
        SetStaticTextNumber(CONTROL_LEVEL, GetLevel(), true, nullptr);
    }
    // The getters run while this table is built, so all five values are fetched even where a
    // control is missing. Unrest stays outside because it is a whole number with a percent sign.
    const struct
    {
        uint32_t control;
        float value;
        const char* resource;
    } cells[] = {
        {CONTROL_GOLD, GetGold(), "Gold"},
        {CONTROL_PRESTIGE, GetPrestige(), "Prestige"},
        {CONTROL_RESEARCH, GetResearch(), "Research"},
        {CONTROL_PRODUCTION, GetProduction(), "Production"},
        {CONTROL_MANA, GetMana(), "Mana"},
    };
    for (const auto& cell : cells) {
        if (GetControl(cell.control) != nullptr) {
            SetStaticText(cell.control, FormatAmount(cell.value).c_str());
            SetBreakdownToolTip(cell.control, cell.resource);
        }
    }
    if (GetControl(CONTROL_UNREST) != nullptr) {
        SetStaticText(CONTROL_UNREST, FormatUnrest(float(GetUnrest())).c_str());
        SetBreakdownToolTip(CONTROL_UNREST, "Unrest");
    }
    if (GetControl(CONTROL_ENCHANTMENTS) != nullptr) {
        const int32_t count = GetEnchantmentCount();
        // Enchantments against essence: a count of 2 with an essence of 3.0 gives "2/3".
        const std::string text = std::to_string(count) + "/" + FormatCityValue(GetEssence(), 0);
        SetStaticText(CONTROL_ENCHANTMENTS, text.c_str());
    }
    if (GetControl(CONTROL_COMBAT_RATING) != nullptr) {
        // Stays empty when there are no global definitions, which blanks the cell instead of
        // leaving the layout's text in it.
        std::string threat;
        SDefColor colour{};
        if (const COrvaneDefs* defs = GetGlobalDefs()) {
            defs->GetThreatLevelForValue(GetCombatRating(), threat, colour);
        }
        SetStaticText(CONTROL_COMBAT_RATING, threat.c_str());
    }
    FillConstruction();
}

// Shows the first queue entry only. Each path that finds nothing to show (no city, no manager, an
// empty queue, an entry whose object is gone) leaves shown false and ends in the same idle state
// below.
void CCityListEntryWnd_City::FillConstruction()
{
    auto* image = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_TRAINING_IMAGE));
    CCityBuildingManager* queue = m_City ? m_City->GetBuildingManager() : nullptr;
    const int32_t count = queue != nullptr ? queue->GetQueueEntryCount() : 0;
    std::string title;
    int32_t range = 1;
    int32_t value = 0;
    bool shown = false;
    if (count > 0) {
        const int32_t kind = queue->GetQueueEntryKind(0);
        const int32_t id = queue->GetQueueEntryIndex(0);
        // The kind decides what id refers to: a unit in training or a queued improvement. It must
        // be tested before the id is used.
        if (kind == CITY_ROW_QUEUE_TRAINING) {
            SmartPtr<CUnitInTraining> training;
            training.Attach(queue->GetUnitInTraining(id));
            // A training record without a unit counts as nothing to show, like a missing record.
            CUnit* unit = training ? training->GetUnit() : nullptr;
            if (unit != nullptr) {
                if (image != nullptr) {
                    image->SetUnit(unit);
                }
                const char* name = unit->GetDisplayName();
                title = name != nullptr ? name : "";
                // For a unit the bar runs over cost, with fractions dropped; for a building it
                // runs over turns.
                range = int32_t(training->GetTotalCost());
                value = int32_t(training->GetProgress());
                shown = true;
            }
        } else {
            SmartPtr<CImprovement> building;
            building.Attach(queue->GetQueuedImprovement(id, 1));
            if (building) {
                if (image != nullptr) {
                    image->SetUnit(building.Get());
                }
                const char* name = building->GetTypeDisplayName();
                title = name != nullptr ? name : "";
                const int32_t turns = building->GetTurnsToBuild();
                range = turns;
                // Turns already done: 10 turns to build with 4 left gives 6 of 10. Should more
                // turns be left than the building takes, say 12 of 10, the bar stays at 0 instead
                // of going negative.
                value = std::max(0, turns - building->GetTurnsToComplete());
                shown = true;
            }
        }
    }
    if (!shown) {
        if (image != nullptr) {
            image->ClearImage();
        }
        // This text is set although its control is hidden below, because GetConstructionKey reads
        // it back to recognise an idle city.
        title = NoConstructionText();
        range = 1;
        value = 0;
    }
    if (GetControl(CONTROL_TRAINING_TITLE) != nullptr) {
        SetStaticText(CONTROL_TRAINING_TITLE, title.c_str());
    }
    if (GetControl(CONTROL_TRAINING_STATUS) != nullptr) {
        // The range is kept at 1 or more, so a building that takes 0 turns does not give the bar
        // an empty range.
        SetControlValueAndRange(CONTROL_TRAINING_STATUS, value, std::max(1, range), 1);
    }
    // The four controls are shown or hidden together, so a row that was idle before gets them back
    // when it is filled with a construction.
    for (uint32_t control :
         {CONTROL_TRAINING_IMAGE, CONTROL_TRAINING_TITLE, CONTROL_TRAINING_STATUS, CONTROL_TRAINING_STATUS_BACK}) {
        if (GetControl(control) != nullptr) {
            HideControl(control, !shown, false);
        }
    }
    // The title may have changed, so the next GetConstructionKey must build its key anew.
    m_ConstructionFetched = false;
}

void CCityListEntryWnd_City::SetBreakdownToolTip(uint32_t controlIndex, const char* resourceName)
{
    if (!m_City) {
        return;
    }
    // The card explains one resource of this city. If it cannot be allocated, the cell just goes
    // without a tooltip.
    SmartPtr<CCityResourceBreakdownInfoCard> card(new (std::nothrow)
                                                      CCityResourceBreakdownInfoCard(m_City.Get(), resourceName));
    if (card) {
        SetControlToolTip(controlIndex, card.Get());
    }
}

// ---- CCityListEntryWnd_Header ----

CCityListEntryWnd_Header::CCityListEntryWnd_Header(CCustomListBox* list, const char* name, const char* picture,
                                                   int32_t category)
    : CCityListEntryWnd(list, category)
{
    SetName(WINDOW_NAME);
    // The back and the medallion share index 0: the layout's medallion is
    // the header's frame.
    SetControlName("City_List_Entry_back", CONTROL_MEDALLION);
    SetControlName("City_List_Entry_Madallion", CONTROL_MEDALLION);
    SetControlName("City_List_Entry_Name_Title", CONTROL_NAME);
    if (SUCCEEDED(LoadRowLayout(LAYOUT_FILE))) {
        SizeToDescendant(*this, "City_List_Entry_back");
    }
    // Index 0 was given two names, so the cast checks that the control there really is a
    // medallion; otherwise the picture is skipped and only the name is set.
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION))) {
        medallion->Initialize();
        medallion->SetImageAndFrame(picture != nullptr ? picture : "", CMedallionBox::STANDARD_FRAME);
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, name != nullptr ? name : "");
    }
}
