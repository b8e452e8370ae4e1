// The appearance page's window slots, messages, sub-pages, colours and the
// creator's developer keys.
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PopupQueue.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/ColorPickerWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignRows.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/MapKeyTables.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <new>

// Runs the appearance page as a window: it makes the controls once from the layout and sends
// button, row and key messages on to the methods that change the unit type. SetUnitType has to
// supply the type before a sub-page can show rows; SetSubPage then fills the shared list and sets
// the scene, swatches and texts to match. A colour goes from its swatch to the picker in
// OpenColorPicker, and OnColorPicked works out from the open sub-page and the channel name which
// colour of the type to set. ReleaseChoices and ReleaseResources drop the rows and the type, and
// both call ForgetDeletedControls first because the page keeps plain pointers to its controls.
CCreateSovereignAppearanceSubWnd* g_pCreateSovereignAppearanceSubWnd = nullptr;

namespace
{
// A name's position is its control id: CreateControls registers entry n under id n. The order must
// therefore follow the CONTROL_ values.
constexpr const char* APPEARANCE_CONTROL_NAMES[CCreateSovereignAppearanceSubWnd::CONTROL_COUNT] = {
    "Sovereign_Appearance_Skin_Button",
    "Sovereign_Appearance_Skin_Button_Title",
    "Sovereign_Appearance_Hair_Button",
    "Sovereign_Appearance_Hair_Button_Title",
    "Sovereign_Appearance_Cloths_Button",
    "Sovereign_Appearance_Cloths_Button_Title",
    "Sovereign_Appearance_Equipment_Button",
    "Sovereign_Appearance_Equipment_Button_Title",
    "Sovereign_Appearance_Details_Title",
    "Sovereign_Appearance_Details_Text",
    "Sovereign_Appearance_Cost_Title",
    "Sovereign_Appearance_Effects_ListGrid",
    "Sovereign_Appearance_Color_Title_1",
    "Sovereign_Appearance_Color_Swatch_1",
    "Sovereign_Appearance_Color_Button_1",
    "Sovereign_Appearance_Color_Title_2",
    "Sovereign_Appearance_Color_Swatch_2",
    "Sovereign_Appearance_Color_Button_2",
    "Sovereign_Appearance_ListGrid",
};

// The rows the page makes, loaded with it so that a fill never waits.
#define APPEARANCE_ROW_LAYOUTS                                                                                     \
    {                                                                                                              \
        "screens/CreateSovereignCatagoryEntryWnd.zudedo", "screens/CreateSovereignItemEntryWnd.zudedo",            \
            "screens/InfoCardStatEntryWnd.zudedo"                                                                  \
    }

// This many disabled rows without text follow the last real row of every fill.
constexpr int32_t APPEARANCE_SPACER_COUNT = 4;
constexpr int32_t APPEARANCE_PARTICLE_PAGE = 5;
constexpr int32_t APPEARANCE_HEAD_ANIMATION = 2;
constexpr int32_t APPEARANCE_IDLE_ANIMATION = 2;
// The picker opens this far above its button's top, beside its right edge.
constexpr int32_t APPEARANCE_PICKER_RISE = 265;
constexpr const char* APPEARANCE_PRIMARY_CHANNEL = "Primary";
constexpr const char* APPEARANCE_SECONDARY_CHANNEL = "Secondary";
constexpr int32_t APPEARANCE_PICKER_POPUP = POPUP_KIND_COLOR_PICKER;

// CONTROL_COUNT is no control's id and stands for "no button"; SelectSubPageButton tests for it.
uint32_t AppearanceSubPageButton(int32_t page)
{
    switch (page) {
    case CCreateSovereignAppearanceSubWnd::SUBPAGE_BODY:
        return CCreateSovereignAppearanceSubWnd::CONTROL_BODY_BUTTON;
    case CCreateSovereignAppearanceSubWnd::SUBPAGE_HEAD:
        return CCreateSovereignAppearanceSubWnd::CONTROL_HEAD_BUTTON;
    case CCreateSovereignAppearanceSubWnd::SUBPAGE_CLOTHES:
        return CCreateSovereignAppearanceSubWnd::CONTROL_CLOTHES_BUTTON;
    case CCreateSovereignAppearanceSubWnd::SUBPAGE_EQUIPMENT:
        return CCreateSovereignAppearanceSubWnd::CONTROL_EQUIPMENT_BUTTON;
    default:
        return CCreateSovereignAppearanceSubWnd::CONTROL_COUNT;
    }
}

// Maps 0..1 to 0..255, rounded to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 0.25 gives
// floor(64.25) = 64. Values of 1 or more stop at 255, so that a channel cannot spill into its
// neighbour when ColorToSwatch packs the four.
uint32_t AppearanceSwatchChannel(float value)
{
    // NaN fails both tests below and becomes 0, as a colour at or below 0.
    if (value >= 1.0f) {
        return 255u;
    }
    if (!(value > 0.0f)) {
        return 0u;
    }
    return uint32_t(std::floor(255.0f * value + 0.5f));
}
} // namespace

const char* const* CCreateSovereignAppearanceSubWnd::GetControlNames()
{
    return APPEARANCE_CONTROL_NAMES;
}

// The page starts hidden and makes itself known through the global pointer, which
// OnCreateSovereignKey uses to reach it. A page made later takes that place over.
CCreateSovereignAppearanceSubWnd::CCreateSovereignAppearanceSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    g_pCreateSovereignAppearanceSubWnd = this;
}

// The global is cleared only if it still points here, so a newer page stays reachable. The list is
// emptied before its rows are deleted, and list pointers that have gone stale are dropped before
// either step.
CCreateSovereignAppearanceSubWnd::~CCreateSovereignAppearanceSubWnd()
{
    if (g_pCreateSovereignAppearanceSubWnd == this) {
        g_pCreateSovereignAppearanceSubWnd = nullptr;
    }
    ForgetDeletedControls();
    if (m_MainList != nullptr) {
        m_MainList->RemoveAllEntries();
    }
    DeleteAllRows(true);
    m_LookItems.clear();
    m_UnitType.Reset();
}

// A kept pointer counts only while the window still returns the same control for that id. The old
// pointer is compared and never followed, so this works after the control has been deleted. Call
// it before touching the lists during teardown; the code that follows accepts null.
void CCreateSovereignAppearanceSubWnd::ForgetDeletedControls()
{
    if (m_MainList != nullptr && GetControl(CONTROL_MAIN_LIST) != m_MainList) {
        m_MainList = nullptr;
    }
    if (m_EffectsList != nullptr && GetControl(CONTROL_EFFECTS_LIST) != m_EffectsList) {
        m_EffectsList = nullptr;
    }
    if (m_Swatch1 != nullptr && GetControl(CONTROL_COLOR_SWATCH_1) != m_Swatch1) {
        m_Swatch1 = nullptr;
    }
    if (m_Swatch2 != nullptr && GetControl(CONTROL_COLOR_SWATCH_2) != m_Swatch2) {
        m_Swatch2 = nullptr;
    }
}

// Does its work once; later calls return at the test. PollResources calls it as soon as the layout
// is there.
void CCreateSovereignAppearanceSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    CreateControls();
    UseDefaultKeyMap(1);
    SetKeyMap(KEY_MAP_NAME, GetCreateSovereignWndKeys(), &OnCreateSovereignKey);
    classEditFieldWin::Initialize();
}

void CCreateSovereignAppearanceSubWnd::CreateControls()
{
    if (m_ControlsCreated) {
        return;
    }
    // Set before the work starts, so a second call returns at once, even one made from inside this
    // method.
    m_ControlsCreated = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(APPEARANCE_CONTROL_NAMES[index], index);
    }
    // The layout may have been loaded already by the resource polling; it is read here only if it
    // was not.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, APPEARANCE_CONTROL_NAMES, CONTROL_COUNT);
    RouteButtonMessagesToSelf();

    const struct
    {
        uint32_t control;
        const char* key;
    } titles[] = {{CONTROL_BODY_TITLE, "BodyFilter"},
                  {CONTROL_HEAD_TITLE, "HeadFilter"},
                  {CONTROL_CLOTHES_TITLE, "ClothesFilter"},
                  {CONTROL_EQUIPMENT_TITLE, "EquipFilter"}};
    for (const auto& title : titles) {
        if (GetControl(title.control) != nullptr) {
            SetStaticText(title.control, GetString(title.key, 0, 0));
        }
    }

    // The cast gives null both when the control is missing and when it is not a list, so the list
    // code tests these pointers before use.
    m_MainList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_MAIN_LIST));
    m_EffectsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_EFFECTS_LIST));
    if (m_MainList != nullptr) {
        m_MainList->SetOwner(this);
        // The page keeps its rows across refills and deletes them itself.
        m_MainList->SetOwnsEntries(false);
        // The hot row goes, and the page hears it, when the pointer leaves.
        m_MainList->SetForwardMouseLeave(true);
        m_MainList->SetHoverTracking(true);
    }
    if (m_EffectsList != nullptr) {
        m_EffectsList->SetOwner(this);
    }
    m_Swatch1 = GetControl(CONTROL_COLOR_SWATCH_1);
    m_Swatch2 = GetControl(CONTROL_COLOR_SWATCH_2);
    // Both colour buttons stay hidden until SetSubPage shows the ones its sub-page needs.
    HideControl(CONTROL_COLOR_BUTTON_1, true, false);
    HideControl(CONTROL_COLOR_BUTTON_2, true, false);

    // Comes last because the spacers are made with the main list as their parent.
    EnsureSpacerRows();
}

// Does nothing if there are any spacers, so it can be called on every fill. If an allocation
// fails, the page goes on with the spacers made so far.
void CCreateSovereignAppearanceSubWnd::EnsureSpacerRows()
{
    if (m_MainList == nullptr || !m_SpacerRows.empty()) {
        return;
    }
    for (int32_t index = 0; index < APPEARANCE_SPACER_COUNT; ++index) {
        auto* spacer = new (std::nothrow) CCreateSovereignCategoryEntryWnd(m_MainList);
        if (spacer == nullptr) {
            break;
        }
        spacer->SetDisabled(true, false);
        m_SpacerRows.push_back(spacer);
    }
}

// Queues the rows' own layouts besides the page's. PollResources holds the page back until they
// are ready.
void CCreateSovereignAppearanceSubWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutsQueued, APPEARANCE_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

// Returns 0 while the row layouts are still loading. After that, the first poll that finds the
// page's layout initialises the window, and the base class gives the answer.
int CCreateSovereignAppearanceSubWnd::PollResources()
{
    if (!AreExtraLayoutsReady(APPEARANCE_ROW_LAYOUTS)) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

// Choosing the same sub-page again refills the list, so ticks, fits and swatches are read afresh
// from the type.
void CCreateSovereignAppearanceSubWnd::Refresh()
{
    SetSubPage(m_SubPage);
}

// The lists let go of their entries before the rows are deleted. The spacers go too, and
// FinishFill makes them again if the page is filled later.
void CCreateSovereignAppearanceSubWnd::ReleaseResources()
{
    ForgetDeletedControls();
    if (m_MainList != nullptr) {
        m_MainList->RemoveAllEntries();
    }
    if (m_EffectsList != nullptr) {
        m_EffectsList->RemoveAllEntries();
    }
    m_UnitType.Reset();
    DeleteAllRows(true);
    m_LookItems.clear();
    classEditFieldWin::ReleaseResources();
}

// Returns 1 for a message that is dealt with here and 0 for the rest. The first group is taken and
// nothing is done with it, so a double click on a row has no effect beyond that of the selections
// it causes.
intptr_t CCreateSovereignAppearanceSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                         uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t low = message & 0xFFFFu;
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case 0x800A:   // right click
    case 0x8059:
    case 0x805B:
    case MWIN_DRAG_DROP:
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED:
        return 1;
    case MWIN_BUTTON_CLICKED:
        OnButton(low);
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED: {
        if (m_MainList == nullptr) {
            return 1;
        }
        // An entry that is not an item row gives null here and is ignored.
        auto* row = dynamic_cast<CCreateSovereignItemEntryWnd*>(m_MainList->GetSelectedEntry());
        if (row == nullptr) {
            return 1;
        }
        if (row->IsMarkedDisabled() == 0) {
            // The body sub-page lists only animation packs, for which ApplyRow has no branch; the
            // rows of the other sub-pages are textures and items.
            if (m_SubPage == SUBPAGE_BODY) {
                SelectAnimationPack(row);
            } else {
                ApplyRow(row);
            }
        }
        // The tick, not the selection, shows the choice; a refused row lets
        // go of the selection too, so that the next pointer move shows
        // details again.
        if (m_MainList != nullptr && m_MainList->IndexOfEntry(row) >= 0) {
            // Reached only if the row is still in the list: applying it calls out to the creator
            // window, which could have refilled the list in the meantime.
            m_MainList->DeselectEntry(row);
            m_MainList->SetHotEntry(row, false);
        }
        return 1;
    }
    case CCustomListBox::MSG_ROW_HOT:
        // While a row is selected, a hot row changes no details. The selection is let go after
        // each click, so this resumes at once.
        if (m_MainList != nullptr && m_MainList->GetSelectedEntry() == nullptr) {
            if (auto* row = dynamic_cast<CCreateSovereignItemEntryWnd*>(m_MainList->GetHotEntry())) {
                ShowRowDetails(row);
            }
        }
        return 1;
    default:
        break;
    }
    return 0;
}

// Passing the type already held does nothing, which keeps the remembered clothes and hair,
// including pieces that gear covers just now. A new type starts a new memory. The list is not
// refilled here; that takes a Refresh or SetSubPage.
void CCreateSovereignAppearanceSubWnd::SetUnitType(CUnitType* type)
{
    if (type == m_UnitType.Get()) {
        return;
    }
    m_UnitType.Reset(type);
    SetLookItems(type);
}

// Remembers the clothes and hair the type wears at this moment. A piece that is not on the type
// now is unknown here and will not come back when gear is taken off.
void CCreateSovereignAppearanceSubWnd::SetLookItems(CUnitType* type)
{
    m_LookItems.clear();
    if (type == nullptr) {
        return;
    }
    for (int32_t index = 0; index < type->GetEquipmentCount(); ++index) {
        SmartPtr<CGameItemType> item;
        item.Attach(type->GetEquipmentByIndex(index));
        if (item && (item->IsClothes() || item->IsHair())) {
            m_LookItems.push_back(item);
        }
    }
}

void CCreateSovereignAppearanceSubWnd::ApplyDraggedRow()
{
    CCreateSovereignItemEntryWnd* row = m_DraggedRow;
    // The range test relies on the head, clothes and equipment values following one another. On
    // the body sub-page a drop changes nothing.
    if (row == nullptr || m_SubPage < SUBPAGE_HEAD || m_SubPage > SUBPAGE_EQUIPMENT) {
        return;
    }
    // Cleared before the row is applied, so that one drag applies at most once.
    m_DraggedRow = nullptr;
    // A dragged row the points cannot pay for stays refused, as its click.
    if (row->IsMarkedDisabled() == 0) {
        ApplyRow(row);
    }
}

// The page only borrows the row. EmptyMainList and DeleteAllRows clear the pointer, so it does not
// outlast the row it names.
void CCreateSovereignAppearanceSubWnd::SetDraggedRow(CCreateSovereignItemEntryWnd* row)
{
    m_DraggedRow = row;
}

// The sub-page open now, together with the channel name, decides which colour is meant. If that
// pair has no colour, the type stays as it was and only the creator is told.
void CCreateSovereignAppearanceSubWnd::OnColorPicked(const char* channel, uint32_t red, uint32_t green,
                                                     uint32_t blue, uint32_t alpha)
{
    CUnitType* type = m_UnitType.Get();
    if (type == nullptr) {
        return;
    }
    const int32_t index = GetPickedColorIndex(m_SubPage, channel);
    CCreateSovereignWnd* creator = g_pCreateSovereignWnd;
    if (index != 0) {
        // The picker's channels run from 0 to 255 and the type's from 0 to 1, so 128 becomes about
        // 0.502. The mask keeps the low byte of each.
        const float rgba[4] = {float(red & 0xFFu) / 255.0f, float(green & 0xFFu) / 255.0f,
                               float(blue & 0xFFu) / 255.0f, float(alpha & 0xFFu) / 255.0f};
        type->SetColor(index, rgba);
        const bool primary = channel != nullptr && strcasecmp(channel, APPEARANCE_PRIMARY_CHANNEL) == 0;
        // The body sub-page has a single swatch, so its colour goes there whatever the channel
        // name, just as GetPickedColorIndex gives it the skin colour for any channel.
        const uint32_t swatch =
            primary || m_SubPage == SUBPAGE_BODY ? CONTROL_COLOR_SWATCH_1 : CONTROL_COLOR_SWATCH_2;
        // Must follow SetColor, since ShowSwatch reads the colour back from the type.
        ShowSwatch(swatch, index);
        if (creator != nullptr) {
            creator->SetSceneColor(index, rgba[0], rgba[1], rgba[2], rgba[3]);
        }
    }
    if (creator != nullptr) {
        creator->OnUnitTypeChanged(-1);
    }
}

// Gives up the type, the rows and the remembered look, but keeps the controls and the spacers. The
// page can be used again after SetUnitType and a refresh.
void CCreateSovereignAppearanceSubWnd::ReleaseChoices()
{
    ForgetDeletedControls();
    EmptyMainList();
    if (m_EffectsList != nullptr) {
        m_EffectsList->RemoveAllEntries();
    }
    DeleteAllRows(false);
    m_LookItems.clear();
    m_UnitType.Reset();
}

void CCreateSovereignAppearanceSubWnd::OnButton(uint32_t index)
{
    switch (index) {
    case CONTROL_BODY_BUTTON:
        SetSubPage(SUBPAGE_BODY);
        break;
    case CONTROL_HEAD_BUTTON:
        SetSubPage(SUBPAGE_HEAD);
        break;
    case CONTROL_CLOTHES_BUTTON:
        SetSubPage(SUBPAGE_CLOTHES);
        break;
    case CONTROL_EQUIPMENT_BUTTON:
        SetSubPage(SUBPAGE_EQUIPMENT);
        break;
    case CONTROL_COLOR_BUTTON_1:
    case CONTROL_COLOR_BUTTON_2:
        OpenColorPicker(index);
        break;
    default:
        break;
    }
}

// Opens nothing when the picker is already in sight, so a second click does not change the channel
// of a choice in progress.
void CCreateSovereignAppearanceSubWnd::OpenColorPicker(uint32_t button)
{
    CColorPickerWnd* picker = GetColorPickerWnd();
    COrvanePopupManager* manager = GetOrvanePopupManager();
    MWin* control = GetControl(button);
    if (picker == nullptr || !picker->IsHidden(false) || manager == nullptr || control == nullptr) {
        return;
    }
    // Kept windows: the picker floats over the creator, which stays in sight.
    CPopupRequest request(APPEARANCE_PICKER_POPUP);
    request.m_KeepWindows = 1;
    manager->QueueRequest(request);
    // The size comes with the layout: load it now when start-up did not.
    if (!picker->IsInitialized()) {
        picker->LoadResources();
    }
    // Beside the button and above it, but kept on the screen: a button near
    // the screen's right edge would put the picker's Apply out of reach.
    const platform::RECT& rect = control->GetLayoutRect();
    int32_t x = rect.right;
    int32_t y = rect.top - APPEARANCE_PICKER_RISE;
    if (const MWin* screen = picker->GetParent()) {
        // The inner min keeps the right edge on the screen and the outer max wins if the picker is
        // wider than the screen. On a screen 1024 wide, a picker 300 wide beside a button ending
        // at 900 moves back to 724; a button top at 200 gives 200 - 265 = -65, which becomes 0.
        x = std::max(0, std::min(x, screen->GetWidth() - picker->GetWidth()));
        y = std::max(0, std::min(y, screen->GetHeight() - picker->GetHeight()));
    }
    picker->SetPosition(x, y);
    const bool first = button == CONTROL_COLOR_BUTTON_1;
    MWin* swatch = GetControl(first ? CONTROL_COLOR_SWATCH_1 : CONTROL_COLOR_SWATCH_2);
    // The swatch's tint serves as the record of the current colour, so the picker starts from what
    // the page shows. Without a swatch it starts from opaque white.
    const uint32_t colour = swatch != nullptr ? swatch->GetTintColor() : CColorPickerWnd::OPAQUE_WHITE;
    picker->SetCurrentColor(colour);
    picker->SetNewColor(colour);
    // GetPickedColorIndex compares channel names with these same constants, so both sides have to
    // change together.
    picker->SetChannelName(first ? APPEARANCE_PRIMARY_CHANNEL : APPEARANCE_SECONDARY_CHANNEL);
}

void CCreateSovereignAppearanceSubWnd::SelectSubPageButton(int32_t page, bool selected)
{
    const uint32_t button = AppearanceSubPageButton(page);
    if (button != CONTROL_COUNT && GetControl(button) != nullptr) {
        SetControlSelected(button, selected);
    }
}

// Without a unit type the swatch becomes 0x00000000, fully transparent black. The tint set here is
// also what OpenColorPicker reads as the starting colour.
void CCreateSovereignAppearanceSubWnd::ShowSwatch(uint32_t control, int32_t colorIndex)
{
    if (GetControl(control) == nullptr) {
        return;
    }
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (m_UnitType) {
        m_UnitType->GetColor(colorIndex, rgba);
    }
    SetControlTintColor(control, ColorToSwatch(rgba[0], rgba[1], rgba[2], rgba[3]), false);
}

void CCreateSovereignAppearanceSubWnd::ShowSecondColor(bool show)
{
    // The title and swatch go with their button: a sub-page with one colour
    // shows no stale second one.
    for (uint32_t control : {CONTROL_COLOR_TITLE_2, CONTROL_COLOR_SWATCH_2, CONTROL_COLOR_BUTTON_2}) {
        HideControl(control, !show, false);
    }
}

void CCreateSovereignAppearanceSubWnd::SetSubPage(int32_t page)
{
    // The old button is released before the new one is selected. On a refresh both are the same
    // button, and the other order would leave it unselected.
    SelectSubPageButton(m_SubPage, false);
    // Done for any page value, so an unknown one leaves an empty list. The Fill methods empty it
    // again, which does no harm.
    EmptyMainList();
    CCreateSovereignWnd* creator = g_pCreateSovereignWnd;
    // Texts are set only on controls that exist, so a layout without one of them still works.
    const auto text = [this](uint32_t control, const char* key) {
        if (GetControl(control) != nullptr) {
            SetStaticText(control, GetString(key, 0, 0));
        }
    };
    const auto cutScene = [creator](const char* name, int32_t animation) {
        if (creator != nullptr) {
            creator->SetSceneCutScene(name, animation);
        }
    };
    switch (page) {
    case SUBPAGE_BODY:
        SelectSubPageButton(page, true);
        FillBodyList();
        cutScene("CreateSovereignScene_Skin", 0);
        HideControl(CONTROL_COLOR_BUTTON_1, false, false);
        ShowSwatch(CONTROL_COLOR_SWATCH_1, COLOR_SKIN);
        ShowSecondColor(false);
        text(CONTROL_DETAILS_TITLE, "SkinDefaultTooltip");
        text(CONTROL_COLOR_TITLE_1, "Color1SkinLabel");
        break;
    case SUBPAGE_HEAD:
        SelectSubPageButton(page, true);
        FillHeadList();
        cutScene("CreateSovereignScene_Head", APPEARANCE_HEAD_ANIMATION);
        HideControl(CONTROL_COLOR_BUTTON_1, false, false);
        ShowSwatch(CONTROL_COLOR_SWATCH_1, COLOR_SKIN);
        ShowSecondColor(true);
        ShowSwatch(CONTROL_COLOR_SWATCH_2, COLOR_HAIR);
        text(CONTROL_DETAILS_TITLE, "HairDefaultTooltip");
        text(CONTROL_COLOR_TITLE_1, "Color1SkinLabel");
        text(CONTROL_COLOR_TITLE_2, "Color1HairLabel");
        break;
    case SUBPAGE_CLOTHES:
        SelectSubPageButton(page, true);
        FillClothesList();
        // Clothes and equipment are shown in the stance of the worn weapon, read from the type;
        // the body and head sub-pages use fixed animation numbers.
        cutScene("CreateSovereignScene_Clothes", GetWeaponAnimation(m_UnitType.Get()));
        HideControl(CONTROL_COLOR_BUTTON_1, false, false);
        ShowSwatch(CONTROL_COLOR_SWATCH_1, COLOR_CLOTHING_1);
        ShowSecondColor(true);
        ShowSwatch(CONTROL_COLOR_SWATCH_2, COLOR_CLOTHING_2);
        text(CONTROL_DETAILS_TITLE, "ClothesDefaultTooltip");
        text(CONTROL_COLOR_TITLE_1, "Color1ClothingLabel");
        text(CONTROL_COLOR_TITLE_2, "Color2ClothingLabel");
        break;
    case SUBPAGE_EQUIPMENT:
        SelectSubPageButton(page, true);
        FillEquipmentList();
        cutScene("CreateSovereignScene_Equipment", GetWeaponAnimation(m_UnitType.Get()));
        HideControl(CONTROL_COLOR_BUTTON_1, false, false);
        ShowSwatch(CONTROL_COLOR_SWATCH_1, COLOR_METAL);
        ShowSecondColor(false);
        text(CONTROL_DETAILS_TITLE, "EquipmentDefaultTooltip");
        text(CONTROL_COLOR_TITLE_1, "Color1MetalLabel");
        break;
    default:
        break;
    }
    if (page >= SUBPAGE_BODY && page <= SUBPAGE_EQUIPMENT) {
        // The price and description belonged to a row of the sub-page just left, so they are
        // cleared until the pointer reaches a new row.
        HideControl(CONTROL_COST_TITLE, true, false);
        if (GetControl(CONTROL_DETAILS_TEXT) != nullptr) {
            SetFormattedText(CONTROL_DETAILS_TEXT, "");
        }
    }
    m_SubPage = page;
}

// The rows have to go, because what is offered was settled when they were made. SetSubPage then
// makes the open sub-page's rows under the new setting, and the others follow when they are next
// opened.
void CCreateSovereignAppearanceSubWnd::ToggleShowAll()
{
    m_ShowAll = m_ShowAll != 0 ? 0 : 1;
    ClearRows();
    SetSubPage(m_SubPage);
}

// The model check runs on every fill, so refilling the list is enough and the rows are kept.
void CCreateSovereignAppearanceSubWnd::ToggleIgnoreModelType()
{
    m_IgnoreModelType = m_IgnoreModelType != 0 ? 0 : 1;
    SetSubPage(m_SubPage);
}

int32_t CCreateSovereignAppearanceSubWnd::GetWeaponAnimation(const CUnitType* type)
{
    if (type == nullptr) {
        return APPEARANCE_IDLE_ANIMATION;
    }
    // The stance a unit of the type takes (CUnit::GetWeaponStance) read from
    // the type's own equipment: no unit is made for it, so nothing is ever
    // put on the unit list for a look at the preview.
    int32_t stance = 0;
    bool shield = false;
    for (int32_t index = 0; index < type->GetEquipmentCount(); ++index) {
        SmartPtr<CGameItemType> item;
        item.Attach(type->GetEquipmentByIndex(index));
        if (!item || item->GetWeaponType() == WEAPON_TYPE_NONE) {
            continue;
        }
        if (item->GetWeaponType() == WEAPON_TYPE_SHIELD) {
            shield = true;
        } else {
            // With several weapons the last in equipment order sets the stance. A shield is noted
            // separately, so its place in that order makes no difference.
            stance = item->GetWeaponType();
        }
    }
    if (shield) {
        // A spear with a shield has a stance of its own. Any other weapon with a shield, or a
        // shield alone, takes the shield stance.
        stance = stance == WEAPON_TYPE_SPEAR ? WEAPON_TYPE_SPEAR_AND_SHIELD : WEAPON_TYPE_SHIELD;
    }
    const int32_t animation = CUnit::GetEquipSlotControlId(stance);
    // A negative id means there is no animation for the stance, and the idle one is used.
    return animation < 0 ? APPEARANCE_IDLE_ANIMATION : animation;
}

// Packs alpha into the top byte, then red, green and blue. Red 1, green 0.5, blue 0 and alpha 1
// give 0xFFFF8000.
uint32_t CCreateSovereignAppearanceSubWnd::ColorToSwatch(float red, float green, float blue, float alpha)
{
    return AppearanceSwatchChannel(alpha) << 24 | AppearanceSwatchChannel(red) << 16 |
           AppearanceSwatchChannel(green) << 8 | AppearanceSwatchChannel(blue);
}

// Returns 0 where there is no colour to set, which OnColorPicked tests for. Any channel other than
// "Primary", compared without case and including null, counts as the second one; on the equipment
// sub-page, which has one colour, that gives 0.
int32_t CCreateSovereignAppearanceSubWnd::GetPickedColorIndex(int32_t subPage, const char* channel)
{
    const bool primary = channel != nullptr && strcasecmp(channel, APPEARANCE_PRIMARY_CHANNEL) == 0;
    switch (subPage) {
    case SUBPAGE_BODY:
        return COLOR_SKIN;
    case SUBPAGE_HEAD:
        return primary ? COLOR_SKIN : COLOR_HAIR;
    case SUBPAGE_CLOTHES:
        return primary ? COLOR_CLOTHING_1 : COLOR_CLOTHING_2;
    case SUBPAGE_EQUIPMENT:
        return primary ? COLOR_METAL : 0;
    default:
        return 0;
    }
}

// Works only while the cheat switch is on, a page exists and the key's value is 1. Returns 1 when
// the key was used and 0 when it was not, which includes the particle page key when there is no
// creator window.
int OnCreateSovereignKey(void* /*context*/, int32_t command, intptr_t value)
{
    CCreateSovereignAppearanceSubWnd* page = g_pCreateSovereignAppearanceSubWnd;
    const CBasicGameShell* shell = GetBasicGameShell();
    if (page == nullptr || shell == nullptr || !shell->IsCheatSwitchOn() || value != 1) {
        return 0;
    }
    switch (command) {
    case CCreateSovereignAppearanceSubWnd::KEY_SHOW_ALL:
        page->ToggleShowAll();
        return 1;
    case CCreateSovereignAppearanceSubWnd::KEY_IGNORE_MODEL_TYPE:
        page->ToggleIgnoreModelType();
        return 1;
    case CCreateSovereignAppearanceSubWnd::KEY_PARTICLE_PAGE:
        if (g_pCreateSovereignWnd != nullptr) {
            g_pCreateSovereignWnd->ShowPage(APPEARANCE_PARTICLE_PAGE);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}
