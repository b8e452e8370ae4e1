/*
 * Makes the rows of the economy ledger: group headers, items for a unit, army, city or treaty, and
 * sub-rows for an army's units. A base class loads each layout and shows the signed value. Headers
 * open and close their group by changing the list's filter, while an army row adds its sub-rows on
 * first opening and afterwards only changes their filter keys. Rows remember units and cities by
 * id and look them up again when a button is pressed, so a row may outlive what it shows.
 */
#include "game/Screens/EconomyLedgerEntries.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/TreatyType.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/Treaty.h"
#include "game/Screens/EconomyLedgerWnd.h"
#include "game/Screens/InfoCards/CityResourceBreakdownInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/MapSelection.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{
constexpr const char* ECONOMY_LEDGER_TEXTS = "EconomyLedgerWnd";
// A name's position is its control index. The back comes first and the value fifth here and in the
// item names, because the base class finds them by the same index for all rows.
constexpr const char* ECONOMY_HEADER_NAMES[] = {"Economics_Header_Entry_Back", "Economics_Entry_Pictures",
                                      "Economics_Name_Title",        "Economics_Header_Discription_Title",
                                      "Economics_Header_Value",      "Economics_Expand_Button",
                                      "Economics_Collaps_Button"};
// Shared by the item and the sub-item rows, so a change of order affects both.
constexpr const char* ECONOMY_ITEM_NAMES[] = {"Economics_Item_Entry_Back",    "Economics_Item_Entry_Picture",
                                      "Economics_Item_Name_Title",    "Economics_Item_Details_Title",
                                      "Economics_Item_Value",         "Economics_Item_Action_Button",
                                      "Economics_Expand_Button",      "Economics_Collaps_Button"};

// A missing text becomes an empty string, so callers can pass the result on without a null check.
const char* EconomyLedgerText(const char* name)
{
    const char* text = classEditFieldWin::GetTableString(ECONOMY_LEDGER_TEXTS, name, 0, 0);
    return text != nullptr ? text : "";
}

// "UnitLevel" with the unit's level.
std::string EconomyUnitLevelText(const CUnit& unit)
{
    return FormatScreenTextOrBare("CEconomyLedgerWnd: UnitLevel", EconomyLedgerText("UnitLevel"),
                                  {SFormatArg::Int(unit.GetLevel())});
}

std::string EconomyUnitNameText(const CUnit& unit)
{
    const char* name = unit.GetDisplayName();
    // A std::string must not be built from a null pointer, so a unit without a name gives an empty
    // one.
    return name != nullptr ? name : "";
}

// An army's title: "ArmyName" with the leader's name, then "ArmyTitleCount"
// with that and the size of the army (the leader counted).
std::string EconomyArmyTitleText(const CUnit& unit)
{
    const char* armyFormat = classEditFieldWin::GetTableString("MainUnitVitalsSubWnd", "ArmyName", 0, 0);
    const std::string name = EconomyUnitNameText(unit);
    const std::string army = FormatScreenTextOrBare("CEconomyLedgerWnd: ArmyName", armyFormat,
                                                    {SFormatArg::Text(name.c_str())});
    // The member count leaves out the leader: an army with 4 members is passed as 5.
    return FormatScreenTextOrBare("CEconomyLedgerWnd: ArmyTitleCount", EconomyLedgerText("ArmyTitleCount"),
                                  {SFormatArg::Text(army.c_str()), SFormatArg::Int(unit.GetArmyMemberCount() + 1)});
}

// Does nothing when the control is missing or is not a medallion.
void ShowEconomyMedallionOf(classEditFieldWin& row, uint32_t control, CBasicGameObject* object)
{
    if (auto* medallion = dynamic_cast<CMedallionBox*>(row.GetControl(control))) {
        medallion->SetUnit(object);
    }
}

// Asks about the same action that DisbandEconomyLedgerUnit later performs, so the button is
// offered only when the unit allows it.
bool EconomyMayDisband(const CUnit& unit)
{
    return unit.CanPerformAction(CUnit::ACTION_DISBAND, 0, 0);
}

// The unit's tooltip (mode 1: the army it leads).
void SetEconomyUnitToolTip(classEditFieldWin& row, uint32_t control, const CUnit& unit, int32_t leadsArmy)
{
    CUnitToolTipData* tip = new (std::nothrow) CUnitToolTipData(&unit, leadsArmy);
    if (tip != nullptr) {
        // Holds the tip during the call, so it has an owner whether or not the control keeps it.
        SmartPtr<CUnitToolTipData> hold(tip);
        row.SetControlToolTip(control, tip);
    }
}
} // namespace

// The unit's net share of one resource. A unit that makes 2 gold and costs 5 gives -3; for another
// resource its production counts in full.
float GetEconomyLedgerUnitPart(const CUnit& unit, const char* resource)
{
    const std::string name = resource != nullptr ? resource : "";
    // Gold is the only resource a unit has wages in.
    const float upkeep = name == "Gold" ? unit.GetGoldUpkeep() : 0.0f;
    return unit.GetResourceProduction(name.c_str()) - upkeep;
}

// Takes an id rather than a pointer, because the unit may have gone since the row was filled. An
// id of -1 stands for a row without a unit and is ignored silently, while a unit that has gone is
// logged.
void DisbandEconomyLedgerUnit(int32_t unitId)
{
    CWorld* world = GetWorld();
    if (world == nullptr || unitId == -1) {
        return;
    }
    SmartPtr<CUnit> unit;
    unit.Attach(world->GetUnitByID(unitId));
    if (!unit) {
        EchoDebugMessage("WARNING: CEconomyLedgerWnd: unit %ld is gone, nothing disbanded", long(unitId));
        return;
    }
    // Only the local player's own units: the order names the local player
    // as the acting one, never "whoever owns it".
    const int32_t local = world->LocalPlayerIndex;
    if (local == -1 || unit->GetOwner() != local) {
        EchoDebugMessage("WARNING: CEconomyLedgerWnd: unit %ld is not the local player's, nothing disbanded",
                         long(unitId));
        return;
    }
    unit->PerformUnitAction(CUnit::ACTION_DISBAND, 0, local);
}

// ---- CEconomyLedgerBaseEntryWnd ----

CEconomyLedgerBaseEntryWnd::CEconomyLedgerBaseEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list) {}

CEconomyLedgerBaseEntryWnd::~CEconomyLedgerBaseEntryWnd() = default;

// Must run before a row is filled, as the controls come from the layout. On failure the error is
// returned before the size, the value colour and the button routing are set.
HRESULT CEconomyLedgerBaseEntryWnd::LoadEntryLayout(const char* name, const char* layoutFile,
                                                    const char* const* controlNames, uint32_t count)
{
    SetName(name);
    for (uint32_t index = 0; index < count; ++index) {
        SetControlName(controlNames[index], index);
    }
    const HRESULT hr = LoadRowLayout(layoutFile);
    if (FAILED(hr)) {
        return hr;
    }
    WarnMissingControls(name, controlNames, count);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (const MWin* value = GetControl(CONTROL_VALUE)) {
        // Kept before SetValue first changes the colour, so a gain can go back to the layout's own
        // colour after a loss.
        m_ValueColour = value->GetTextColor();
    }
    RouteButtonMessagesToSelf();
    for (uint32_t index = 0; index < count; ++index) {
        // The cast picks out the medallions, so the row types need not say which of their controls
        // are pictures.
        if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(index))) {
            medallion->Initialize();
        }
    }
    return hr;
}

// The number is stored first, so it is kept even in a row without a value control.
void CEconomyLedgerBaseEntryWnd::SetValue(float value)
{
    m_Value = value;
    if (GetControl(CONTROL_VALUE) == nullptr) {
        return;
    }
    std::string text;
    FormatNumber(text, value, 1, false);
    // Zero counts as a gain and gets the plus sign too.
    if (value >= 0.0f) {
        text = "+" + text;
    }
    SetStaticText(CONTROL_VALUE, text.c_str());
    // Set on each call, so a row that goes from a loss to a gain loses the loss colour.
    SetControlTextColor(CONTROL_VALUE, value < 0.0f ? SCREEN_COLOUR_LOSS : m_ValueColour);
}

// ---- CEconomyLedgerHeaderEntryWnd ----

CEconomyLedgerHeaderEntryWnd::CEconomyLedgerHeaderEntryWnd(CCustomListBox* list, uint32_t group, bool expanded,
                                                           const char* title, const char* description,
                                                           const char* picture)
    : CEconomyLedgerBaseEntryWnd(list), m_Expanded(expanded), m_Group(group)
{
    // The group and the expanded flag are already stored, so they hold even if the layout fails.
    if (FAILED(LoadEntryLayout("EconomyLedgerHeaderEntryWnd", LAYOUT_FILE, ECONOMY_HEADER_NAMES, CONTROL_COUNT))) {
        return;
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        SetStaticText(CONTROL_DESCRIPTION, description != nullptr ? description : "");
    }
    if (GetControl(CONTROL_PICTURE) != nullptr && picture != nullptr) {
        SetPictureFrame(CONTROL_PICTURE, picture, true);
    }
    // Brings the buttons and the value into line with the expanded flag the row was made with.
    ShowExpandedState();
}

CEconomyLedgerHeaderEntryWnd::~CEconomyLedgerHeaderEntryWnd() = default;

// Exactly one of the two buttons shows at a time. The total shows only while the group is closed;
// when it is open, the rows below carry the values.
void CEconomyLedgerHeaderEntryWnd::ShowExpandedState()
{
    if (GetControl(CONTROL_EXPAND) != nullptr) {
        HideControl(CONTROL_EXPAND, m_Expanded, false);
    }
    if (GetControl(CONTROL_COLLAPSE) != nullptr) {
        HideControl(CONTROL_COLLAPSE, !m_Expanded, false);
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        HideControl(CONTROL_VALUE, m_Expanded, false);
    }
}

// Opens or closes the group by adding its number to the list's filter or taking it out. The rows
// stay in the list and are not made again.
void CEconomyLedgerHeaderEntryWnd::ToggleExpanded()
{
    m_Expanded = !m_Expanded;
    ShowExpandedState();
    CCustomListBox* list = GetOwnerList();
    // Group 0 has no filter value of its own, so only the header's look changes.
    if (list == nullptr || m_Group == 0) {
        return;
    }
    if (m_Expanded) {
        list->AddFilterValue(m_Group, false);
    } else {
        list->RemoveFilterValue(m_Group, false);
    }
    // The filter is applied before the layout, so the rows are placed according to what it now
    // lets through.
    list->ApplyFilter();
    list->LayoutRows();
}

intptr_t CEconomyLedgerHeaderEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                     uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        // The low 16 bits of the message carry the control's index.
        const uint32_t control = message & 0xFFFFu;
        if (control == CONTROL_EXPAND || control == CONTROL_COLLAPSE) {
            ToggleExpanded();
        }
        // Clicks on the row's other buttons count as handled as well and do not reach the base
        // class.
        return 1;
    }
    return CEconomyLedgerBaseEntryWnd::HandleMessage(window, message, param, data);
}

// ---- CEconomyLedgerItemEntryWnd ----

CEconomyLedgerItemEntryWnd::CEconomyLedgerItemEntryWnd(CCustomListBox* list) : CEconomyLedgerBaseEntryWnd(list)
{
    if (FAILED(LoadEntryLayout("EconomyLedgerItemEntryWnd", LAYOUT_FILE, ECONOMY_ITEM_NAMES, CONTROL_COUNT))) {
        return;
    }
    if (MWin* picture = GetControl(CONTROL_PICTURE)) {
        // Lets the mouse through to the back, which carries the row's tooltip.
        picture->SetMouseTransparent(true);
    }
    if (GetControl(CONTROL_COLLAPSE) != nullptr) {
        // A new row has nothing to collapse yet. SetUnit, SetCity and SetTreaty settle both
        // buttons when the row is filled.
        HideControl(CONTROL_COLLAPSE, true, false);
    }
}

CEconomyLedgerItemEntryWnd::~CEconomyLedgerItemEntryWnd()
{
    // The members are the list's rows: the page empties the whole list at
    // once, so they are only forgotten here.
    m_SubItems.clear();
}

// An open army hides its total, as the sub-rows show each unit's own share.
void CEconomyLedgerItemEntryWnd::ShowExpandedState()
{
    if (GetControl(CONTROL_EXPAND) != nullptr) {
        HideControl(CONTROL_EXPAND, m_Expanded, false);
    }
    if (GetControl(CONTROL_COLLAPSE) != nullptr) {
        HideControl(CONTROL_COLLAPSE, !m_Expanded, false);
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        HideControl(CONTROL_VALUE, m_Expanded, false);
    }
}

// Fills the row for a single unit or for an army. An army gets the expand and collapse buttons and
// a title with its size; a single unit gets its level and, if allowed, the disband button. Null
// leaves the row as it was.
void CEconomyLedgerItemEntryWnd::SetUnit(CUnit* unit, float value, const char* resource)
{
    if (unit == nullptr) {
        return;
    }
    // Remembered because CreateSubItems needs it later to work out each unit's share.
    m_Resource = resource != nullptr ? resource : "";
    const bool army = unit->IsArmy();
    if (army) {
        if (GetControl(CONTROL_EXPAND) != nullptr) {
            HideControl(CONTROL_EXPAND, m_Expanded, false);
        }
        if (GetControl(CONTROL_COLLAPSE) != nullptr) {
            HideControl(CONTROL_COLLAPSE, !m_Expanded, false);
        }
    } else {
        for (uint32_t control : {CONTROL_EXPAND, CONTROL_COLLAPSE}) {
            if (GetControl(control) != nullptr) {
                HideControl(control, true, false);
            }
        }
    }
    ShowEconomyMedallionOf(*this, CONTROL_PICTURE, unit);
    if (GetControl(CONTROL_NAME) != nullptr) {
        // The temporary strings live until the end of the whole call, so the pointers stay valid
        // while the text is set.
        SetStaticText(CONTROL_NAME, army ? EconomyArmyTitleText(*unit).c_str() : EconomyUnitNameText(*unit).c_str());
    }
    if (GetControl(CONTROL_DETAILS) != nullptr) {
        // A level belongs to one unit, so an army leaves this empty and its sub-rows show the
        // levels.
        SetStaticText(CONTROL_DETAILS, army ? "" : EconomyUnitLevelText(*unit).c_str());
    }
    if (GetControl(CONTROL_ACTION) != nullptr) {
        // Not offered for an army as a whole: its units are disbanded one by one from their
        // sub-rows.
        const bool offered = !army && EconomyMayDisband(*unit);
        HideControl(CONTROL_ACTION, !offered, false);
        if (offered) {
            SetButtonText(CONTROL_ACTION, EconomyLedgerText("UnitDisband"));
            SetControlToolTipText(CONTROL_ACTION, EconomyLedgerText("UnitDisband_Tooltip"), TOOLTIP_WINDOW_BASIC);
        }
    }
    SetValue(value);
    // With this id set, RunAction disbands and ToggleExpanded may create sub-rows.
    m_UnitId = unit->GetObjectID();
    SetEconomyUnitToolTip(*this, CONTROL_BACK, *unit, 1);
}

// Fills the row for a city, which has no sub-rows, so both expand buttons are hidden. The action
// button is shown in each case and leads to the city on the map.
void CEconomyLedgerItemEntryWnd::SetCity(CCity* city, float value, const char* resource)
{
    if (city == nullptr) {
        return;
    }
    m_Resource = resource != nullptr ? resource : "";
    for (uint32_t control : {CONTROL_EXPAND, CONTROL_COLLAPSE}) {
        if (GetControl(control) != nullptr) {
            HideControl(control, true, false);
        }
    }
    SmartPtr<CImprovement> hub;
    // A city is pictured by its hub, the same object that RunAction selects on the map.
    hub.Attach(city->GetCityHub());
    ShowEconomyMedallionOf(*this, CONTROL_PICTURE, hub.Get());
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, city->GetName() != nullptr ? city->GetName() : "");
    }
    if (GetControl(CONTROL_DETAILS) != nullptr) {
        // The first match wins: a city with both a conclave and a fortress is titled as a conclave
        // city.
        const char* kind = city->HasConclave()     ? "ConclaveCityTitle"
                           : city->HasFortress()   ? "FortressCityTitle"
                           : city->HasTradeGuild() ? "TradeGuildCityTitle"
                                                   : "UnspecializedCityTitle";
        const char* kindText = GetTableString("BuildListWnd", kind, 0, 0);
        // A level 3 city with only a fortress passes 3 and the fortress title, in that order, so
        // the text's placeholders must follow it.
        const std::string details =
            FormatScreenTextOrBare("CEconomyLedgerWnd: CityLevel", EconomyLedgerText("CityLevel"),
                                   {SFormatArg::Int(city->GetLevel()), SFormatArg::Text(kindText != nullptr ? kindText : "")});
        SetStaticText(CONTROL_DETAILS, details.c_str());
    }
    if (GetControl(CONTROL_ACTION) != nullptr) {
        HideControl(CONTROL_ACTION, false, false);
        SetButtonText(CONTROL_ACTION, EconomyLedgerText("GoToCity"));
        SetControlToolTipText(CONTROL_ACTION, EconomyLedgerText("GoToCity_Tooltip"), TOOLTIP_WINDOW_BASIC);
    }
    SetValue(value);
    // RunAction looks at this only when the row has no unit id.
    m_CityId = city->GetCityID();
    if (GetControl(CONTROL_BACK) != nullptr) {
        // The smart pointer holds the card while the control is given it.
        SmartPtr<CCityResourceBreakdownInfoCard> card(new (std::nothrow)
                                                          CCityResourceBreakdownInfoCard(city, m_Resource.c_str()));
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

// Stores no id, since the action button is hidden and there is nothing to look up later. The value
// is set last, as in the other fillers.
void CEconomyLedgerItemEntryWnd::SetTreaty(CTreaty* treaty, float value)
{
    if (treaty == nullptr) {
        return;
    }
    for (uint32_t control : {CONTROL_EXPAND, CONTROL_COLLAPSE, CONTROL_ACTION}) {
        if (GetControl(control) != nullptr) {
            HideControl(control, true, false);
        }
    }
    CWorld* world = GetWorld();
    // The row shows the treaty's second party, with its logo as the picture and its faction name
    // in the title.
    CPlayer* other = world != nullptr ? world->GetPlayer(treaty->GetSecondIndex()) : nullptr;
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_PICTURE))) {
        medallion->SetMedallion(other != nullptr ? other->GetLogoType() : nullptr);
    }
    const CTreatyType* type = treaty->GetType();
    // Without a type the treaty's own name is used, and the details and tooltip stay empty.
    const std::string name = type != nullptr ? type->GetDisplayName() : treaty->GetName();
    const std::string description = type != nullptr ? type->GetDescription() : std::string();
    if (GetControl(CONTROL_NAME) != nullptr) {
        const std::string faction = other != nullptr ? other->GetFactionShortName() : std::string();
        const std::string title = name + " (" + faction + ")";
        SetStaticText(CONTROL_NAME, title.c_str());
    }
    if (GetControl(CONTROL_DETAILS) != nullptr) {
        SetStaticText(CONTROL_DETAILS, description.c_str());
    }
    SetControlToolTipText(CONTROL_BACK, description.c_str(), TOOLTIP_WINDOW_BASIC);
    SetValue(value);
}

// Adds one row for the leader and one for each member directly below this row. It works once: when
// sub-rows exist it returns, and later toggles only show or hide them.
void CEconomyLedgerItemEntryWnd::CreateSubItems()
{
    CCustomListBox* list = GetOwnerList();
    CWorld* world = GetWorld();
    if (!m_SubItems.empty() || list == nullptr || world == nullptr) {
        return;
    }
    SmartPtr<CUnit> leader;
    leader.Attach(world->GetUnitByID(m_UnitId));
    // Looked up anew, because the army may have been disbanded or have lost its members since the
    // row was filled.
    if (!leader || !leader->IsArmy()) {
        return;
    }
    uint32_t position = 0;
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        if (list->GetEntry(index) == this) {
            // The sub-rows go right after this one: with the army at index 3 they are inserted at
            // 4, 5 and so on.
            position = index + 1;
            break;
        }
    }
    // Holds a reference on each unit while the rows are made. The leader goes in first, so its row
    // stands at the top.
    std::vector<SmartPtr<CUnit>> units;
    units.emplace_back(leader.Get());
    for (uint32_t index = 0; index < leader->GetArmyMemberCount(); ++index) {
        SmartPtr<CUnit> member;
        member.Attach(leader->GetArmyMember(index));
        if (member) {
            units.push_back(member);
        }
    }
    for (const SmartPtr<CUnit>& unit : units) {
        auto* sub = new (std::nothrow) CEconomyLedgerSubItemEntryWnd(list);
        if (sub == nullptr) {
            continue;
        }
        // Each unit's own share of the remembered resource, wages taken off for gold.
        sub->SetUnit(unit.Get(), GetEconomyLedgerUnitPart(*unit, m_Resource.c_str()));
        // The sub-row takes this row's filter key, so closing the group's header hides it along
        // with the army. The position moves on only for rows that were really made.
        list->InsertEntry(sub, position++, GetFilterKey(), false);
        // Borrowed: the list owns the row, and this entry keeps the pointer only to change its
        // key.
        m_SubItems.push_back(sub);
    }
}

// Opens or closes an army row. The sub-rows are created on the first opening, before the loop, so
// new and old ones get their keys in the same way.
void CEconomyLedgerItemEntryWnd::ToggleExpanded()
{
    m_Expanded = !m_Expanded;
    ShowExpandedState();
    if (m_Expanded && m_UnitId != -1) {
        CreateSubItems();
    }
    for (CCustomListBoxEntry* sub : m_SubItems) {
        // An open army puts its sub-rows back in its own group; a closed one moves them to the
        // hidden group, so they no longer follow the header.
        sub->SetFilterKey(m_Expanded ? GetFilterKey() : uint32_t(CEconomyLedgerWnd::GROUP_HIDDEN));
    }
    CCustomListBox* list = GetOwnerList();
    // Without sub-rows no key has changed, so the list need not be filtered or laid out again.
    if (!m_SubItems.empty() && list != nullptr) {
        list->ApplyFilter();
        list->LayoutRows();
    }
}

// The one action button serves both kinds of row: a unit id means disband, otherwise a city id
// means go to the city. A row with neither does nothing.
void CEconomyLedgerItemEntryWnd::RunAction()
{
    if (m_UnitId != -1) {
        DisbandEconomyLedgerUnit(m_UnitId);
        return;
    }
    CWorld* world = GetWorld();
    if (m_CityId == -1 || world == nullptr) {
        return;
    }
    SmartPtr<CCity> city;
    city.Attach(world->GetCityByID(m_CityId));
    // The city may have gone since the row was filled; this is logged and the screen stays open.
    if (!city) {
        EchoDebugMessage("WARNING: CEconomyLedgerWnd: city %ld is gone, nothing selected", long(m_CityId));
        return;
    }
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    // Without a hub there is nothing to select, so the current selection and the kingdom screen
    // are left alone.
    if (!hub) {
        return;
    }
    if (CMainGameWnd* main = GetMainGameWnd()) {
        // The old selection is dropped before the hub is selected; the other way round it would
        // clear the new one.
        main->ClearSelection();
    }
    SelectObjectOnMap(hub.Get(), 1, 1, 0);
    if (CKingdomWnd* kingdom = GetKingdomWnd()) {
        // Comes last, so the screen closes only when there was something to show on the map.
        kingdom->Hide(true);
    }
}

intptr_t CEconomyLedgerItemEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                   uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        const uint32_t control = message & 0xFFFFu;
        if (control == CONTROL_ACTION) {
            RunAction();
        } else if (control == CONTROL_EXPAND || control == CONTROL_COLLAPSE) {
            ToggleExpanded();
        }
        // Clicks are answered here even when the control has no action, as in the header row.
        return 1;
    }
    return CEconomyLedgerBaseEntryWnd::HandleMessage(window, message, param, data);
}

// ---- CEconomyLedgerSubItemEntryWnd ----

CEconomyLedgerSubItemEntryWnd::CEconomyLedgerSubItemEntryWnd(CCustomListBox* list)
    : CEconomyLedgerBaseEntryWnd(list)
{
    // The result is not needed: SetUnit tests most controls before it uses them, so a row without
    // a layout stays empty.
    LoadEntryLayout("EconomyLedgerSubItemEntryWnd", LAYOUT_FILE, ECONOMY_ITEM_NAMES, CONTROL_COUNT);
}

CEconomyLedgerSubItemEntryWnd::~CEconomyLedgerSubItemEntryWnd() = default;

// Shows one unit of an army, leader or member, always as a single unit with its own name, level
// and share. Null leaves the row as it was.
void CEconomyLedgerSubItemEntryWnd::SetUnit(CUnit* unit, float value)
{
    if (unit == nullptr) {
        return;
    }
    ShowEconomyMedallionOf(*this, CONTROL_PICTURE, unit);
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, EconomyUnitNameText(*unit).c_str());
    }
    if (GetControl(CONTROL_DETAILS) != nullptr) {
        SetStaticText(CONTROL_DETAILS, EconomyUnitLevelText(*unit).c_str());
    }
    if (GetControl(CONTROL_ACTION) != nullptr) {
        // Asked for each unit on its own, so one may offer the button while another in the same
        // army does not.
        const bool offered = EconomyMayDisband(*unit);
        HideControl(CONTROL_ACTION, !offered, false);
        if (offered) {
            SetButtonText(CONTROL_ACTION, EconomyLedgerText("UnitDisband"));
        }
    }
    SetValue(value);
    // The id that the disband button hands on when it is pressed.
    m_UnitId = unit->GetObjectID();
    // Mode 0 describes the unit alone, even for the leader, where the army's row uses mode 1. The
    // tip goes on the picture and on the name, each with its own data object.
    SetEconomyUnitToolTip(*this, CONTROL_PICTURE, *unit, 0);
    SetEconomyUnitToolTip(*this, CONTROL_NAME, *unit, 0);
}

intptr_t CEconomyLedgerSubItemEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                      uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        if ((message & 0xFFFFu) == CONTROL_ACTION) {
            // The unit is looked up and its owner checked there, at the time of the click.
            DisbandEconomyLedgerUnit(m_UnitId);
        }
        return 1;
    }
    return CEconomyLedgerBaseEntryWnd::HandleMessage(window, message, param, data);
}
