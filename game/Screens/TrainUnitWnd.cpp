/*
 * Lets the player pick a unit design and a troop grouping for one city and asks that city to train
 * it. SetMessageData brings the city in, rebuilds the grouping buttons and then the list of
 * designs. Each row is made for the grouping chosen at that moment, so picking another grouping
 * refills the list. Clicks arrive in HandleMessage, which passes the chosen row to TrainUnit. The
 * shown city, the chosen button and the button-to-grouping table are shared by nearly all of this,
 * so they must be set before the list is filled.
 */
#include "game/Screens/TrainUnitWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ResourceManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/City/City.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeKinds.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/BuildListEntryWnd.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MainActionsContextWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/TrainUnitWndMessageData.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/ScreenOpeners.h"
#include "platform/os/AsciiText.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

namespace
{
// A name's place in this table is its control's number: SetupControls binds entry i to control i,
// so the order must follow the CONTROL_ constants. The grouping buttons, their pictures and their
// names stand in three runs of four, which lets the code reach the parts of button n as the first
// constant of a run plus n.
const char* const TRAIN_UNIT_CONTROL_NAMES[] = {
    "Train_Unit_Back",
    "Train_Unit_Title",
    "Train_Unit_Grouping_Back2",
    "Train_Unit_City_Population_Title",
    "Train_Unit_City_Population_Icon",
    "Train_Unit_Grouping_Title",
    "Train_Unit_Grouping_Button_1",
    "Train_Unit_Grouping_Button_2",
    "Train_Unit_Grouping_Button_3",
    "Train_Unit_Grouping_Button_4",
    "Train_Unit_Grouping_Button_Image_1",
    "Train_Unit_Grouping_Button_Image_2",
    "Train_Unit_Grouping_Button_Image_3",
    "Train_Unit_Grouping_Button_Image_4",
    "Train_Unit_Grouping_Title_1",
    "Train_Unit_Grouping_Title_2",
    "Train_Unit_Grouping_Title_3",
    "Train_Unit_Grouping_Title_4",
    "Train_Unit_List_Title",
    "Train_Unit_List_Back",
    "Train_Unit_List_Scroll",
    "Train_Unit_Stats_Name_Title",
    "Train_Unit_Stats_Turns_Title",
    "Train_Unit_Medallion_Image",
    "Train_Unit_Stat_Title_1",
    "Train_Unit_Stat_Icon_1",
    "Train_Unit_Stat_Value_1",
    "Train_Unit_Stat_Title_2",
    "Train_Unit_Stat_Icon_2",
    "Train_Unit_Stat_Value_2",
    "Train_Unit_Stat_Title_3",
    "Train_Unit_Stat_Icon_3",
    "Train_Unit_Stat_Value_3",
    "Train_Unit_Stat_Title_4",
    "Train_Unit_Stat_Icon_4",
    "Train_Unit_Stat_Value_4",
    "Train_Unit_Stat_Title_5",
    "Train_Unit_Stat_Icon_5",
    "Train_Unit_Stat_Value_5",
    "Train_Unit_Stat_Title_6",
    "Train_Unit_Stat_Icon_6",
    "Train_Unit_Stat_Value_6",
    "Train_Unit_Stat_Cost_GridList",
    "Train_Unit_Stat_Cost_Title",
    "Train_Unit_Design_Button",
    "Train_Unit_Train_Button",
    "Train_Unit_Cancel_Button",
    "Train_Unit_Stats_Frame",
    "Train_Unit_Medallion_Back",
    "Main_City_Next_Button",
    "Main_City_Next_Button2",
    "Main_City_Next_Button7",
    "Main_City_Next_Button6",
};
// Catches a name added or dropped without its constant. Two names swapped still pass, so the order
// has to be checked by eye.
static_assert(sizeof(TRAIN_UNIT_CONTROL_NAMES) / sizeof(TRAIN_UNIT_CONTROL_NAMES[0]) == CTrainUnitWnd::CONTROL_COUNT);

// A grouping button that may be pressed, and the one that is.
constexpr uint32_t GROUPING_CHOSEN_TINT = 0xFFFFFFA0u;
// Also the tint of a disabled button, since only an enabled one can be the chosen one.
constexpr uint32_t GROUPING_PLAIN_TINT = 0xFFFFFFFFu;
// The selection panel's page of a city's units in training.
constexpr int32_t CONTEXT_PAGE_TRAINING = 7;

// Set by the constructor and cleared by the destructor; null while no such window exists.
CTrainUnitWnd* g_TrainUnitWnd = nullptr;

// Turns a missing text into an empty one, so that the result can be appended to a std::string,
// which must not be given null.
const char* TableText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 1, 0);
    return text != nullptr ? text : "";
}

// Null without a world or without a city. A null owner makes IsListedDesign refuse every design,
// so the list then stays empty.
CPlayer* CityOwner(const CCity* city)
{
    const CWorld* world = GetWorld();
    return world != nullptr && city != nullptr ? world->GetPlayer(city->GetOwnerPlayerId()) : nullptr;
}

// The grouping named by a design ("GroupingType"), with a reference; null
// when the design names none (or one that does not exist).
CUnitGroupingType* FixedGroupingOf(const CUnitType* type)
{
    if (type == nullptr || type->GetGroupingType().empty()) {
        return nullptr;
    }
    return FindUnitGroupingType(type->GetGroupingType().c_str());
}

bool IsGroupable(const CUnitType* type)
{
    // Null counts as not groupable. UpdateGroupingButtons relies on this to disable the offered
    // buttons when no row is selected.
    return type != nullptr && type->GetAllowGrouping() != 0;
}

// Listed for the window: marked for training. A grouping whose player
// prerequisites fail is still listed (greyed), so that the player sees
// what a technology would unlock.
bool IsGroupingListed(const CUnitGroupingType* grouping)
{
    return grouping != nullptr && grouping->IsAllowedForTraining() != 0;
}

// Stricter than IsGroupingListed: a grouping may own a button and still fail here, which leaves
// that button greyed. Both the player's and the city's prerequisites must hold.
bool IsGroupingAvailable(const CUnitGroupingType* grouping, const CPlayer* owner, const CCity* city)
{
    return grouping != nullptr && grouping->MeetsPlayerPrereqs(owner) != 0 && grouping->MeetsCityPrereqs(city) != 0;
}

bool IsPioneerTypeName(const char* name)
{
    return platform::EqualsNoCase(name, "Kingdom_Pioneer") || platform::EqualsNoCase(name, "Fallen_Pioneer");
}

// Whether the registry's design belongs in the city's list.
bool IsListedDesign(const CUnitType* type, const CPlayer* owner, const CCity* city)
{
    // Being listed is not the same as being trainable now. A design that passes here gets a row,
    // and the row's own IsTrainable is asked again before anything is trained.
    if (type == nullptr) {
        return false;
    }
    const CGameContext& context = GetShellGameContext();
    // Pioneers are held back only by a campaign that forbids them; outside a campaign this test
    // lets them through. HasCampaign comes first because GetCampaign's result is used without a
    // test.
    if (context.HasCampaign() && IsPioneerTypeName(type->GetInternalName()) &&
        !context.GetCampaign()->CanBuildPioneers()) {
        return false;
    }
    if (IsUntrainableKindOfUnitType(type)) {
        return false;
    }
    if (owner == nullptr || owner->CanUseUnitType(type) == 0) {
        return false;
    }
    if (!type->CanTrainInCity(city, nullptr, 1)) {
        return false;
    }
    // The tutorial lists only the designs it explains.
    return !context.IsTutorialCampaign() || !type->GetDescription().empty();
}
} // namespace

CTrainUnitWnd* GetTrainUnitWnd()
{
    return g_TrainUnitWnd;
}

// Makes no controls yet; Initialize does that. What is registered here, the global pointer and the
// popup entry, is undone in the destructor.
CTrainUnitWnd::CTrainUnitWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(FLAG_SELF_CHANGING);
    g_TrainUnitWnd = this;
    RegisterPopupWindow(CLASS_NAME, this);
}

CTrainUnitWnd::~CTrainUnitWnd()
{
    // The window tree deletes the controls first; the list takes its rows
    // with it.
    m_List = nullptr;
    m_CostGrid = nullptr;
    m_ShownRow = nullptr;
    m_City.Reset();
    UnregisterPopupWindow(CLASS_NAME, this);
    // Clears the pointer only when it still means this window, so that destroying an older window
    // does not drop a newer one that has taken its place.
    if (g_TrainUnitWnd == this) {
        g_TrainUnitWnd = nullptr;
    }
}

// Does its work once. SetMessageData calls it as well, so the controls exist before a city is
// filled in, whether or not the window was initialized earlier.
void CTrainUnitWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

void CTrainUnitWnd::SetupControls()
{
    if (m_ControlsMade) {
        return;
    }
    m_ControlsMade = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(TRAIN_UNIT_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CTrainUnitWnd", TRAIN_UNIT_CONTROL_NAMES, CONTROL_COUNT, "what it shows is left out");
    RouteButtonMessagesToSelf();
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(back->GetWidth(), back->GetHeight());
        SetControlMouseTransparent(CONTROL_BACK, true, false);
    }
    // Kept for FitToList, which changes the window's height and passes this width back unchanged.
    m_Width = int16_t(GetWidth());
    // Null when the layout lacks the control or has another kind in its place; the code that
    // fills, fits and empties the list tests for that.
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    m_CostGrid = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_COST_GRID));
    if (m_List != nullptr) {
        // The list owns its rows, so emptying it ends them. That is why m_ShownRow is set to null
        // wherever the rows are removed.
        m_List->SetOwnsEntries(true);
        m_ListLayoutHeight = int32_t(m_List->GetHeight());
        // The part of the window's height that is not list. A window 600 high with a list of 250
        // gives 350, and FitToList later adds the new list height to it. Both heights must be read
        // before the first fit changes them.
        m_NonListHeight = int16_t(int32_t(GetHeight()) - m_ListLayoutHeight);
    }
    if (m_CostGrid != nullptr) {
        m_CostGrid->SetHorizontal(true);
        m_CostGrid->SetOwnsEntries(true);
    }
    // The sizes' pictures and names lie over their buttons: clicks go through.
    for (uint32_t control = CONTROL_GROUPING_IMAGE_1; control < CONTROL_LIST_TITLE; ++control) {
        SetControlMouseTransparent(control, true, false);
    }
    // Starts at the buttons, unlike the loop above, and so takes in buttons, pictures and names.
    // They stay disabled until UpdateGroupingButtons enables those that suit the selected design.
    for (uint32_t control = CONTROL_GROUPING_BUTTON_1; control < CONTROL_LIST_TITLE; ++control) {
        SetControlDisabled(control, true, true);
    }
    SetStaticText(CONTROL_GROUPING_TITLE, GetString("GroupingTitle", 0, 0));
    SetControlToolTipText(CONTROL_GROUPING_TITLE, GetString("GroupingTooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
    SetControlToolTipText(CONTROL_POPULATION_ICON, GetString("PopulationTooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
    SetStaticText(CONTROL_LIST_TITLE, GetString("ListboxTitle", 0, 0));
    SetStaticText(CONTROL_COST_TITLE, GetString("CostsTitle", 0, 0));
    SetButtonText(CONTROL_DESIGN, TableText("General", "Design"));
    SetButtonText(CONTROL_TRAIN, TableText("General", "Train"));
    SetButtonText(CONTROL_DONE, TableText("General", "Done"));
    SetControlToolTipText(CONTROL_NEXT_CITY, GetString("NextCity", 0, 0), TOOLTIP_WINDOW_BASIC);
    SetControlToolTipText(CONTROL_PREVIOUS_CITY, GetString("PreviousCity", 0, 0), TOOLTIP_WINDOW_BASIC);
    SetupStatLabels();
    SetMultilayerPictureFrameNumLayers(CONTROL_PORTRAIT, 2);
    ClearUnitDetails();
}

// Empties the list but keeps m_City. Show does not fill the list again; that takes a new
// SetMessageData, which for a hidden window does the full rebuild even when the city is the same.
void CTrainUnitWnd::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
    if (CMainGameWnd* main = GetMainGameWnd()) {
        main->HideLeftContainer();
    }
    if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
        actions->UnhighlightAction(CITY_ACTION);
    }
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    m_ShownRow = nullptr;
}

void CTrainUnitWnd::Show()
{
    CMainGameWnd* main = GetMainGameWnd();
    if (CMainMapViewWindow* view = main != nullptr ? main->GetMapView() : nullptr) {
        view->UpdateCityBuildMode();
    }
    // The first false means "do not hide": this makes the design button visible.
    HideControl(CONTROL_DESIGN, false, false);
    classEditFieldWin::Show();
    if (main != nullptr) {
        main->ShowLeftContainer();
    }
    if (CMainActionsContextWnd* actions = GetMainActionsContextWnd()) {
        actions->HighlightAction(CITY_ACTION);
    }
}

void CTrainUnitWnd::LoadResources()
{
    // The rows need layouts of their own besides the window's. The files named here and in
    // PollResources must stay the same, or the window would wait for a file it did not queue or
    // not wait for one it did.
    QueueExtraLayouts(m_RowLayoutQueued, {ROW_LAYOUT_FILE, "screens/BuildListTraitEntry.zudedo"});
    classEditFieldWin::LoadResources();
}

// Answers 0 until the row layouts are ready, and only then asks the base class about the window's
// own resources.
int CTrainUnitWnd::PollResources()
{
    if (!AreExtraLayoutsReady({ROW_LAYOUT_FILE, "screens/BuildListTraitEntry.zudedo"})) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

// The way a city gets into the window. Data of another type is ignored, and a payload without a
// city leaves the present contents alone. For a new city the order matters: m_City first, then the
// grouping buttons, then the list, because each step reads what the one before it set.
void CTrainUnitWnd::SetMessageData(CMessageData* data)
{
    auto* payload = dynamic_cast<CTrainUnitWndMessageData*>(data);
    if (payload == nullptr) {
        return;
    }
    Initialize();
    CCity* city = payload->GetCity();
    if (city == nullptr) {
        return;
    }
    // The same city again while shown: the player's grouping stays.
    if (city == m_City.Get() && !IsHidden(false)) {
        // Only the rows and the population are renewed; the buttons are not rebuilt, as that would
        // move the choice back to the default grouping. A hidden window does not come this way,
        // because Hide has emptied its list.
        RefreshList();
        return;
    }
    m_City = city;
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    m_ShownRow = nullptr;
    ClearUnitDetails();
    // The fallback when no grouping is available. BuildGroupingButtons moves it to the last
    // available one.
    m_SelectedGrouping = 0;
    BuildGroupingButtons();
    FillList();
    const CWorld* world = GetWorld();
    const CPlayer* owner = CityOwner(city);
    if (world != nullptr && owner != nullptr) {
        RefreshPopulation();
        const bool severalCities = owner->GetNumCities() > 1;
        // Runs to the end of the control table, so a control added after the city buttons would
        // also vanish for a player with a single city.
        for (uint32_t control = CONTROL_NEXT_CITY; control < CONTROL_COUNT; ++control) {
            HideControl(control, !severalCities, false);
        }
        SetStaticText(CONTROL_TITLE, city->GetCityName().c_str());
        SmartPtr<CImprovement> hub;
        // Attach takes over the reference that the getter returns, and the smart pointer releases
        // it at the end of the block. Plain assignment would add a second one.
        hub.Attach(city->GetCityHub());
        CMainGameWnd* main = GetMainGameWnd();
        SmartPtr<CBasicGameObject> selected;   // the lookup's reference
        if (main != nullptr) {
            selected.Attach(main->GetSelectedObject());
        }
        // The selection panel turns to its training page only when this city's own hub is the
        // selected object; with something else selected the panel is left as it is.
        if (main != nullptr && hub && selected.Get() == hub.Get()) {
            main->ShowContextKindOf(hub.Get(), CONTEXT_PAGE_TRAINING);
        }
    }
    if (m_List != nullptr) {
        m_List->LayoutRows();
    }
}

void CTrainUnitWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        SetFixedStatIcons();
        const CWorld* world = GetWorld();
        if (const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr) {
            SetControlTintColor(CONTROL_GROUPING_BACK, local->GetDisplayColor(0), false);
        }
    }
    classEditFieldWin::OnFirstShow();
}

void CTrainUnitWnd::ReleaseResources()
{
    // Covers the title, icon and value of each of the six stats, the run that ends just before the
    // cost grid.
    for (uint32_t control = CONTROL_STAT_LABEL_1; control < CONTROL_COST_GRID; ++control) {
        SetControlToolTip(control, nullptr);
    }
    m_City.Reset();
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    if (m_CostGrid != nullptr) {
        m_CostGrid->RemoveAllEntries();
    }
    m_ShownRow = nullptr;
    classEditFieldWin::ReleaseResources();
}

intptr_t CTrainUnitWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t /*param*/, uintptr_t data)
{
    // The message carries two things: GetMWinCode gives its kind, and the low 16 bits give the
    // number of the control it came from.
    const uint32_t code = GetMWinCode(message);
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        if (control == CONTROL_DONE) {
            PlayUISound("trainselect");
            Close();
        } else if (control == CONTROL_TRAIN) {
            CBuildListEntryWnd* row = GetChosenRow();
            if (row != nullptr && row->IsTrainable() != 0) {
                PlayUISound("click_equip");
                TrainUnit(row);
            }
        } else if (control == CONTROL_DESIGN) {
            PlayUISound("uiselect");
            OpenKingdomTab0();
            const CWorld* world = GetWorld();
            OpenTutorialPage("UI_FIRSTPRESS_DESIGNUNITS", world != nullptr ? world->LocalPlayerIndex : -1, nullptr);
        } else if (control >= CONTROL_GROUPING_BUTTON_1 && control < CONTROL_GROUPING_BUTTON_1 + MAX_GROUPING_BUTTONS) {
            // Turns the control's number into a button index counted from 0, so the third grouping
            // button gives 2.
            SelectGroupingButton(control - CONTROL_GROUPING_BUTTON_1);
        } else if (control == CONTROL_NEXT_CITY || control == CONTROL_PREVIOUS_CITY) {
            SwitchCity(control == CONTROL_NEXT_CITY);
        }
        return 1;
    case CCustomListBox::MSG_ROW_CLICKED:
        PlayUISound("uiselect");
        // Adds the sound only; the answer is 0, as for a message that is not handled here.
        return 0;
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED: {
        // The row is looked for in the message data first; when that holds no build row, the
        // sending window is tried.
        auto* row = dynamic_cast<CBuildListEntryWnd*>(reinterpret_cast<MWin*>(data));
        if (row == nullptr) {
            row = dynamic_cast<CBuildListEntryWnd*>(window);
        }
        if (row != nullptr && row->IsTrainable() != 0 && row->GetUnitInTraining() != nullptr) {
            PlayUISound("click_equip");
            TrainUnit(row);
        }
        return 1;
    }
    case CCustomListBox::MSG_ROW_SELECTED: {
        // May be null when nothing is selected. The grouping buttons are then all disabled.
        CBuildListEntryWnd* row =
            m_List != nullptr ? dynamic_cast<CBuildListEntryWnd*>(m_List->GetSelectedEntry()) : nullptr;
        UpdateGroupingButtons(row);
        ShowUnitDetails(row);
        return 1;
    }
    default:
        return 0;
    }
}

// A grouping fixed by the design wins over the player's choice. Otherwise a groupable design takes
// the chosen button's grouping, and any other design gets null. The result carries a reference, so
// callers must Attach it.
CUnitGroupingType* CTrainUnitWnd::GetTrainingGroupingFor(const CUnitType* unitType) const
{
    if (unitType == nullptr) {
        return nullptr;
    }
    if (CUnitGroupingType* fixed = FixedGroupingOf(unitType)) {
        return fixed;
    }
    if (!IsGroupable(unitType) || m_Groupings.empty()) {
        return nullptr;
    }
    // Clamps to the last offered button without changing the member: with 3 buttons and a choice
    // of 5, button 2 is used. The test for an empty table above keeps size() - 1 from wrapping
    // round to a huge number.
    const uint32_t button = std::min<uint32_t>(m_SelectedGrouping, uint32_t(m_Groupings.size()) - 1);
    return GetUnitGroupingTypeByIndex(m_Groupings[button]);
}

// Returns 0 when there is no city, no design or the row is not trainable; otherwise it returns the
// city's answer to the request. The row is tested again here, so callers need not have done it.
int32_t CTrainUnitWnd::TrainUnit(CBuildListEntryWnd* row)
{
    CCity* city = m_City.Get();
    const CUnitType* type = row != nullptr ? row->GetTrainingUnitType() : nullptr;
    if (city == nullptr || type == nullptr || row->IsTrainable() == 0) {
        return 0;
    }
    // A selection past the offered buttons falls back on the last one.
    if (!m_Groupings.empty() && m_SelectedGrouping >= m_Groupings.size()) {
        m_SelectedGrouping = uint32_t(m_Groupings.size()) - 1;
    }
    SmartPtr<CUnitGroupingType> grouping;
    grouping.Attach(GetTrainingGroupingFor(type));
    // Without a grouping the city trains the design as it stands: one.
    const int32_t count = grouping ? grouping->GetTroopCount() : 1;
    return city->RequestTrainUnit(type->GetInternalName(), count);
}

// The selection is cleared while the rows still exist, since Hide removes them.
void CTrainUnitWnd::Close()
{
    if (m_List != nullptr) {
        m_List->ClearSelection();
    }
    Hide(true);
}

// Keeps the city and the chosen grouping. The buttons are not built anew, so their pictures, names
// and tooltips stay as they were.
void CTrainUnitWnd::RefreshList()
{
    FillList();
    RefreshPopulation();
}

// Drops the rows and the city without hiding the window. With m_City null, the next city to arrive
// gets the full rebuild, even if it is the one shown before.
void CTrainUnitWnd::Clear()
{
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    if (m_CostGrid != nullptr) {
        m_CostGrid->RemoveAllEntries();
    }
    m_ShownRow = nullptr;
    m_City.Reset();
}

void CTrainUnitWnd::RefreshPopulation()
{
    const CWorld* world = GetWorld();
    CPlayer* owner = CityOwner(m_City.Get());
    if (world == nullptr || owner == nullptr) {
        // Blank rather than the number of a city shown earlier.
        SetStaticText(CONTROL_POPULATION, "");
        return;
    }
    // The troops the owner may still raise: its population with the
    // "AvailableSpecialists" income, as the training checks count them
    // (the resource's stored amount alone stays 0).
    char text[32];
    std::snprintf(text, sizeof(text), "%ld", long(owner->GetAvailableSpecialists()));
    SetStaticText(CONTROL_POPULATION, text);
}

// Gives each listed grouping the next free button. m_Groupings maps a button to its place in the
// registry: if groupings 0, 1 and 3 are listed it holds {0, 1, 3}, and button 2 stands for
// grouping 3. Code that has a button number must go through this table.
void CTrainUnitWnd::BuildGroupingButtons()
{
    m_Groupings.clear();
    const CPlayer* owner = CityOwner(m_City.Get());
    const int32_t count = GetUnitGroupingTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CUnitGroupingType> grouping;
        grouping.Attach(GetUnitGroupingTypeByIndex(index));
        if (!IsGroupingListed(grouping.Get())) {
            continue;
        }
        if (m_Groupings.size() >= MAX_GROUPING_BUTTONS) {
            EchoDebugMessage("WARNING: Train unit wnd for player faction %s has more available grouping types than "
                             "buttons, %s won't be buildable",
                             owner != nullptr ? owner->GetFactionInternalName() : "", grouping->GetInternalName());
            // Goes on instead of stopping, so that each grouping left without a button gets its
            // own warning.
            continue;
        }
        const uint32_t button = uint32_t(m_Groupings.size());
        m_Groupings.push_back(index);
        if (IsGroupingAvailable(grouping.Get(), owner, m_City.Get())) {
            // Each available grouping overwrites the one before, so the last one wins. With the
            // first two of three available, the choice ends on button 1.
            m_SelectedGrouping = button;
        }
        const std::string icon = ResolveScreenPicture("CTrainUnitWnd", grouping->GetIconFile());
        if (!icon.empty()) {
            SetPictureFrame(CONTROL_GROUPING_IMAGE_1 + button, icon.c_str(), true);
        }
        const std::string& name = grouping->GetDisplayName();
        SetStaticText(CONTROL_GROUPING_NAME_1 + button, name.c_str());
        std::string tooltip = name;
        // A grouping of exactly one troop shows just its name; the quantity and the requirements
        // are added for any other count.
        if (grouping->GetTroopCount() != 1) {
            tooltip = FormatScreenTextOrBare("TrainUnitWnd: QuantityTooltip", GetString("QuantityTooltip", 1, 0),
                                             {SFormatArg::Text(name.c_str()), SFormatArg::Int(grouping->GetTroopCount())});
            std::string requirements;
            grouping->GetPrereqToolTip(requirements);
            if (!requirements.empty()) {
                tooltip += "\n";
                tooltip += TableText("PrereqToolTip", "Requirements");
                tooltip += "\n" + requirements;
            }
        }
        SetControlToolTipText(CONTROL_GROUPING_BUTTON_1 + button, tooltip.c_str(), TOOLTIP_WINDOW_BASIC);
    }
    // Buttons past the offered ones show nothing.
    for (uint32_t button = uint32_t(m_Groupings.size()); button < MAX_GROUPING_BUTTONS; ++button) {
        SetPictureFrame(CONTROL_GROUPING_IMAGE_1 + button, "", true);
        SetStaticText(CONTROL_GROUPING_NAME_1 + button, "");
        SetControlToolTipText(CONTROL_GROUPING_BUTTON_1 + button, "", TOOLTIP_WINDOW_BASIC);
        // UpdateGroupingButtons walks only the offered buttons, so the unused ones have to be
        // disabled here.
        for (uint32_t control : {CONTROL_GROUPING_BUTTON_1, CONTROL_GROUPING_IMAGE_1, CONTROL_GROUPING_NAME_1}) {
            SetControlDisabled(control + button, true, true);
        }
    }
}

// Rebuilds the rows while keeping the player's place. The rows do not survive the refill, so the
// selected or hovered design is remembered by its internal name and looked up again among the new
// rows.
void CTrainUnitWnd::FillList()
{
    CCity* city = m_City.Get();
    if (m_List == nullptr || city == nullptr) {
        return;
    }
    // The design chosen (else under the pointer) before the refill.
    std::string selectedType;
    std::string hoverType;
    if (auto* row = dynamic_cast<CBuildListEntryWnd*>(m_List->GetSelectedEntry())) {
        if (const CUnitType* type = row->GetTrainingUnitType()) {
            selectedType = type->GetInternalName();
        }
    } else if (auto* hover = dynamic_cast<CBuildListEntryWnd*>(m_List->GetHotEntry())) {
        if (const CUnitType* type = hover->GetTrainingUnitType()) {
            hoverType = type->GetInternalName();
        }
    }
    // Must be read before the list is emptied; it is put back once the rows are in and the list
    // has its new height.
    const uint32_t scroll = m_List->GetScrollIndex();
    m_List->RemoveAllEntries();
    m_ShownRow = nullptr;

    const CPlayer* owner = CityOwner(city);
    const int32_t count = GetUnitTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(index));
        if (!IsListedDesign(type.Get(), owner, city)) {
            continue;
        }
        // Chosen per design: a design with a fixed grouping keeps it, whichever button is pressed.
        SmartPtr<CUnitGroupingType> grouping;
        grouping.Attach(GetTrainingGroupingFor(type.Get()));
        auto* row = new (std::nothrow) CBuildListEntryWnd(m_List, type.Get(), city, grouping.Get());
        if (row == nullptr) {
            continue;
        }
        m_List->AddEntry(row, 0, false);
    }
    m_List->LayoutRows();
    // Comes after the rows are added, because it reads their count and the height of the first
    // one.
    FitToList();
    m_List->SetScrollIndex(scroll);

    // Finds the first row, in list order, with the given design; an empty name matches any design.
    // With enabledOnly set, rows that cannot be trained are passed over.
    const auto findRow = [&](const std::string& name, bool enabledOnly) -> CBuildListEntryWnd* {
        for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
            auto* row = dynamic_cast<CBuildListEntryWnd*>(m_List->GetEntry(index));
            const CUnitType* type = row != nullptr ? row->GetTrainingUnitType() : nullptr;
            if (type == nullptr || (enabledOnly && row->IsTrainable() == 0)) {
                continue;
            }
            if (name.empty() || name == type->GetInternalName()) {
                return row;
            }
        }
        return nullptr;
    };
    // The old selection comes back only if it can still be trained. Otherwise a hovered row is
    // made hot again, trainable or not, and failing that the first trainable row is selected. A
    // selected design that has become untrainable thus gives way to the first trainable one; when
    // there is none, nothing is selected.
    if (CBuildListEntryWnd* row = selectedType.empty() ? nullptr : findRow(selectedType, true)) {
        m_List->SetSelectedEntry(row, true, false);
    } else if (CBuildListEntryWnd* hover = hoverType.empty() ? nullptr : findRow(hoverType, false)) {
        m_List->SetHotEntry(hover, true);
    } else if (CBuildListEntryWnd* first = findRow("", true)) {
        m_List->SetSelectedEntry(first, true, false);
    }
}

// Sizes the list to whole rows and stands the window on the bottom edge. Take a band from 100 to
// 900, 300 of window outside the list, and 12 rows of 60: the rows want 720, the room is 900 - 100
// - 300 = 500, and whole rows make it 480. The window becomes 780 high with its top at 120.
void CTrainUnitWnd::FitToList()
{
    if (m_List == nullptr) {
        return;
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    // The display's height, else the parent's, else 0. It serves only when the main window gives
    // no band for its left panel.
    const int32_t screenHeight =
        shell != nullptr ? int32_t(shell->GetDisplayHeight()) : GetParent() != nullptr ? GetParent()->GetHeight() : 0;
    int32_t bottom = screenHeight;
    int32_t room = screenHeight - m_NonListHeight;
    // The window stands in the main game window's left container as the
    // build list does: its foot on the container's bottom, the list as
    // long as the container leaves below the top tray.
    int32_t top = 0;
    if (CMainGameWnd* main = GetMainGameWnd(); main != nullptr && main->GetLeftPanelBand(top, bottom)) {
        room = bottom - top - m_NonListHeight;
    }
    // The first row speaks for all of them; an empty list falls back on its own row height.
    const int32_t rowHeight =
        m_List->GetEntryCount() > 0 ? int32_t(m_List->GetEntry(0)->GetHeight()) : m_List->GetRowHeight();
    // Also keeps the remainder below from dividing by zero.
    if (rowHeight <= 0) {
        return;
    }
    const int32_t rows = int32_t(m_List->GetEntryCount());
    int32_t height = rows > 0 ? rowHeight * ((rows - 1) + 1) : 0;
    height = std::min(height, room);
    // Applied after the limit of the room, so the layout's height wins when the two conflict. The
    // rounding comes last and can go below it: 2 rows of 60 with a layout height of 200 give 200,
    // then 180.
    height = std::max(height, m_ListLayoutHeight);
    height -= height % rowHeight;
    // Reached when the height is less than one row; the window then keeps its present size.
    if (height <= 0) {
        return;
    }
    const int32_t windowHeight = m_NonListHeight + height;
    SetChildRect(m_List, m_List->GetWidth(), height, m_List->GetX(), m_List->GetY());
    SetRectAndRelayout(m_Width, windowHeight, GetX(), bottom - windowHeight);
    m_List->RefreshLayout(true);
}

// Three cases. A groupable design without a fixed grouping enables each available button and marks
// the selected one. A groupable design with a fixed grouping enables and marks just that
// grouping's button. For anything else, no row included, all offered buttons are disabled.
void CTrainUnitWnd::UpdateGroupingButtons(CBuildListEntryWnd* row)
{
    const CUnitType* type = row != nullptr ? row->GetTrainingUnitType() : nullptr;
    const CPlayer* owner = CityOwner(m_City.Get());
    SmartPtr<CUnitGroupingType> fixed;
    fixed.Attach(FixedGroupingOf(type));
    for (uint32_t button = 0; button < m_Groupings.size(); ++button) {
        const uint32_t control = CONTROL_GROUPING_BUTTON_1 + button;
        if (MWin* window = GetControl(control)) {
            window->EnableTint(true);
        }
        SmartPtr<CUnitGroupingType> grouping;
        grouping.Attach(GetUnitGroupingTypeByIndex(m_Groupings[button]));
        bool enabled = false;
        bool chosen = false;
        if (IsGroupable(type) && !fixed) {
            enabled = IsGroupingAvailable(grouping.Get(), owner, m_City.Get());
            chosen = enabled && button == m_SelectedGrouping;
        } else if (IsGroupable(type) && fixed) {
            // Matched by internal name, ignoring case. The prerequisites are not asked here, as
            // the design leaves no choice of grouping.
            enabled = grouping && platform::EqualsNoCase(grouping->GetInternalName(), fixed->GetInternalName());
            chosen = enabled;
        }
        // A button, its picture and its name are separate controls and have to change together.
        for (uint32_t part : {control, CONTROL_GROUPING_IMAGE_1 + button, CONTROL_GROUPING_NAME_1 + button}) {
            SetControlDisabled(part, !enabled, !enabled);
        }
        SetControlTintColor(control, chosen ? GROUPING_CHOSEN_TINT : GROUPING_PLAIN_TINT, false);
        // A disabled button keeps the pressed look it had.
        if (enabled) {
            SetControlSelected(control, chosen);
        }
    }
}

void CTrainUnitWnd::SwitchCity(bool forward)
{
    // Borrowed from m_City, which the update below may replace, so it is used only before that.
    // The next city is held by a reference of its own.
    CCity* shown = m_City.Get();
    CPlayer* owner = CityOwner(shown);
    if (owner == nullptr) {
        return;
    }
    SmartPtr<CCity> next;
    next.Attach(forward ? owner->GetNextCity(shown) : owner->GetPreviousCity(shown));
    // Nothing to switch to, for example when the owner's only city is its own neighbour.
    if (!next || next.Get() == shown) {
        return;
    }
    m_ShownRow = nullptr;
    SmartPtr<CImprovement> hub;
    hub.Attach(next->GetCityHub());
    if (hub) {
        GetGamePresentation().SelectObjectOnMap(hub.Get(), 1, 0, 0);
    }
    // The selection shows the new city here while the window is up; the
    // action reopens the window for it when the selection closed it.
    UpdateTrainUnitWindowForCity(next.Get());
    next->PerformUIAction(CITY_ACTION);
}

// An index past the offered buttons is ignored. The list is refilled because each row was made
// with the grouping chosen at the time.
void CTrainUnitWnd::SelectGroupingButton(uint32_t index)
{
    if (index >= m_Groupings.size()) {
        return;
    }
    m_SelectedGrouping = index;
    FillList();
}

// The selected row comes first, then the one under the pointer, so the Train button also works
// after FillList has restored only a hovered row.
CBuildListEntryWnd* CTrainUnitWnd::GetChosenRow() const
{
    if (m_List == nullptr) {
        return nullptr;
    }
    if (auto* row = dynamic_cast<CBuildListEntryWnd*>(m_List->GetSelectedEntry())) {
        return row;
    }
    return dynamic_cast<CBuildListEntryWnd*>(m_List->GetHotEntry());
}

void CTrainUnitWnd::PlayUISound(const char* name) const
{
    GetGamePresentation().PlaySound(name, 1, 0);
}

// Makes an open window follow the city it is given, and does not open a hidden one. A null city,
// or one the local player does not own, closes the window.
void UpdateTrainUnitWindowForCity(CCity* city)
{
    CTrainUnitWnd* window = GetTrainUnitWnd();
    if (window == nullptr || !window->IsInitialized() || window->IsHidden(false)) {
        return;
    }
    const CWorld* world = GetWorld();
    // The test for a negative owner keeps an unowned city from passing as local if the local
    // player's index is negative too.
    const bool local = city != nullptr && world != nullptr && city->GetOwnerPlayerId() >= 0 &&
                       city->GetOwnerPlayerId() == world->LocalPlayerIndex;
    if (!local) {
        window->Close();
        return;
    }
    // Already shown: the list, selection and scroll position are left untouched.
    if (city == window->GetCity()) {
        return;
    }
    // The payload is needed only for this call. If it cannot be allocated, the window goes on
    // showing the former city.
    SmartPtr<CTrainUnitWndMessageData> payload(new (std::nothrow) CTrainUnitWndMessageData(city));
    if (payload) {
        window->SetMessageData(payload.Get());
    }
}
