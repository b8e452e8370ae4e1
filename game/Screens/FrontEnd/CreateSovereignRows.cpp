#include "game/Screens/FrontEnd/CreateSovereignRows.h"

#include "engine/Data/DataDefObject.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/UnitTextureDef.h"
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/LoreBookOpeners.h"

#include <algorithm>
#include <new>
#include <string>

const char* const CREATE_SOVEREIGN_CATEGORY_ENTRY_LAYOUT = "screens/CreateSovereignCatagoryEntryWnd.zudedo";
const char* const CREATE_SOVEREIGN_CHECKBOX_ENTRY_LAYOUT = "screens/CreateSovereignCheckboxEntryWnd.zudedo";
const char* const CREATE_SOVEREIGN_ITEM_ENTRY_LAYOUT = "screens/CreateSovereignItemEntryWnd.zudedo";

namespace
{
// Clicks that pick a row: a button press or a click on a title.
constexpr uint32_t CREATE_SOVEREIGN_ROW_TEXT_CLICKED = 0x8036;
// The help button's looks: at rest and under the pointer.
constexpr int32_t CREATE_SOVEREIGN_HELP_RESTING = 1;
constexpr int32_t CREATE_SOVEREIGN_HELP_HOT = 3;
// The tick box's looks.
constexpr int32_t CREATE_SOVEREIGN_TICK_OFF = 1;
constexpr int32_t CREATE_SOVEREIGN_TICK_ON = 2;
// The lore book opens its page right behind the popup on screen.
constexpr int32_t CREATE_SOVEREIGN_LORE_NEXT = 1;

// The row's layout loaded and its size taken from its first control. A row
// whose layout is missing stays empty (LoadRowLayout said why); 0 then.
int LoadCreateSovereignRow(CCustomListBoxEntry& row, const char* layout)
{
    if (FAILED(row.LoadRowLayout(layout))) {
        return 0;
    }
    if (const MWin* back = row.GetControl(0)) {
        row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    return 1;
}

// The row becomes its list's hot row unless its window is disabled; the
// answer the hover message gets.
intptr_t MakeCreateSovereignRowHot(CCustomListBoxEntry& row)
{
    if (row.IsDisabled()) {
        return 0;
    }
    if (CCustomListBox* list = row.GetOwnerList()) {
        list->SetHotEntry(&row, true);
    }
    return 1;
}

float CreateSovereignTintChannel(int32_t value)
{
    return float(std::clamp(value, 0, 255)) / 255.0f;
}
} // namespace

CCreateSovereignCategoryEntryWnd::CCreateSovereignCategoryEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("CreateSovereignCategoryEntryWnd");
    SetControlName("Create_Sovereign_Catagory_Entry_Back", CONTROL_BACK);
    SetControlName("Create_Sovereign_Catagory_Entry_Title", CONTROL_TITLE);
    SetControlName("Create_Sovereign_Catagory_Entry_Line_1", CONTROL_LINE);
    LoadCreateSovereignRow(*this, CREATE_SOVEREIGN_CATEGORY_ENTRY_LAYOUT);
}

void CCreateSovereignCategoryEntryWnd::SetText(const char* text)
{
    if (text != nullptr) {
        SetStaticText(CONTROL_TITLE, text);
    }
}

void CCreateSovereignCategoryEntryWnd::SetDisabled(bool disabled, bool grey)
{
    CCustomListBoxEntry::SetDisabled(disabled, grey);
    // A spacer row is a disabled header: no line under an empty title.
    HideControl(CONTROL_LINE, disabled, false);
}

CCreateSovereignCheckboxEntryWnd::CCreateSovereignCheckboxEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("CreateSovereignCheckboxEntryWnd");
    SetControlName("Create_Conversation_Checkbox_Entry", CONTROL_BACK);
    SetControlName("Create_Sovereign_Checkbox_Entry_Image", CONTROL_IMAGE);
    SetControlName("Create_Sovereign_Checkbox_Entry_Title", CONTROL_TITLE);
    SetControlName("Create_Sovereign_Checkbox_Checkbox", CONTROL_CHECKBOX);
    SetControlName("Sovereign_Spellbook_Details_Help", CONTROL_HELP);
    if (LoadCreateSovereignRow(*this, CREATE_SOVEREIGN_CHECKBOX_ENTRY_LAYOUT) == 0) {
        return;
    }
    // The title and the box answer clicks for the row.
    for (uint32_t control : {CONTROL_TITLE, CONTROL_CHECKBOX}) {
        SetControlMouseTransparent(control, false, true);
        if (MWin* window = GetControl(control)) {
            window->SetOwner(this);
        }
    }
    // A tick box keeps its tick under the pointer: no hover image.
    if (auto* box = dynamic_cast<PushButton*>(GetControl(CONTROL_CHECKBOX))) {
        box->EnableHoverImage(false);
    }
    m_HelpButton = GetControl(CONTROL_HELP);
    HideControl(CONTROL_HELP, true, false);
}

CCreateSovereignCheckboxEntryWnd::~CCreateSovereignCheckboxEntryWnd() = default;

void CCreateSovereignCheckboxEntryWnd::SetOption(CAbilityBonusOption* option)
{
    m_Option = option;
    if (option == nullptr) {
        SetStaticText(CONTROL_TITLE, "");
        SetPictureFrame(CONTROL_IMAGE, "", true);
        return;
    }
    SetStaticText(CONTROL_TITLE, option->GetDisplayName().c_str());
    const std::string icon = ResolveScreenPicture("CreateSovereignCheckboxEntryWnd", option->GetIcon());
    SetPictureFrame(CONTROL_IMAGE, icon.c_str(), true);
}

void CCreateSovereignCheckboxEntryWnd::SetHelpDef(CDataDefObject* def)
{
    m_HelpDef = def;
}

void CCreateSovereignCheckboxEntryWnd::SetTicked(int32_t ticked)
{
    m_Ticked = ticked != 0 ? 1 : 0;
    MWin* box = GetControl(CONTROL_CHECKBOX);
    if (box == nullptr) {
        return;
    }
    // A button's checked look survives the pointer's comings and goings; any
    // other kind of box just takes the image state.
    if (auto* button = dynamic_cast<PushButton*>(box)) {
        button->SetChecked(m_Ticked != 0);
        return;
    }
    box->SetImageState(m_Ticked != 0 ? CREATE_SOVEREIGN_TICK_ON : CREATE_SOVEREIGN_TICK_OFF);
}

void CCreateSovereignCheckboxEntryWnd::SetDisabled(bool disabled, bool /*grey*/)
{
    // Not the window's disabled state: a greyed option still becomes the hot
    // row, so its description shows why it cannot be taken.
    m_Disabled = disabled ? 1 : 0;
    SetControlTintColor(CONTROL_CHECKBOX, disabled ? DISABLED_TINT : 0xFFFFFFFFu, false);
}

void CCreateSovereignCheckboxEntryWnd::SetImageState(int32_t state)
{
    if (state == CREATE_SOVEREIGN_HELP_RESTING && m_HelpButton != nullptr) {
        m_HelpButton->SetImageState(CREATE_SOVEREIGN_HELP_RESTING);
    }
    CCustomListBoxEntry::SetImageState(state);
}

intptr_t CCreateSovereignCheckboxEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                         uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    // The edit-field callback hands a control's messages on with the
    // control's index in place of its window id.
    const bool fromHelp = (message & 0xFFFFu) == CONTROL_HELP && m_HelpButton != nullptr;
    if (code == MWIN_BUTTON_CLICKED || code == CREATE_SOVEREIGN_ROW_TEXT_CLICKED) {
        if (fromHelp) {
            if (m_HelpDef) {
                OpenLoreBookForDef(m_HelpDef.Get(), CREATE_SOVEREIGN_LORE_NEXT);
            }
            return 1;
        }
        if (m_Disabled != 0) {
            return 1;
        }
        PlayPaperClickSound();
        CCustomListBox* list = GetOwnerList();
        if (list == nullptr) {
            return 1;
        }
        if (list->IsMultiSelect(true) && IsSelected()) {
            list->DeselectEntry(this);
        } else {
            list->SetSelectedEntry(this, true, true);
        }
        return 1;
    }
    // The title takes the pointer's moves and tells the row: the pointer is
    // over the row as much as with the hover the list hands on.
    if (code == MWIN_HOVER || code == MWIN_MOUSE_MOVE) {
        if (m_HelpButton != nullptr) {
            m_HelpButton->SetImageState(fromHelp ? CREATE_SOVEREIGN_HELP_HOT : CREATE_SOVEREIGN_HELP_RESTING);
        }
        return MakeCreateSovereignRowHot(*this);
    }
    return 0;
}

CCreateSovereignItemEntryWnd::CCreateSovereignItemEntryWnd(CCustomListBox* list, CGameItemType* item)
    : CCustomListBoxEntry(list)
{
    BuildRow();
    if (item != nullptr) {
        SetItem(item);
    }
}

CCreateSovereignItemEntryWnd::CCreateSovereignItemEntryWnd(CCustomListBox* list, CUnitSkinTextureDef* texture)
    : CCustomListBoxEntry(list)
{
    BuildRow();
    m_SkinTexture = texture;
    if (texture != nullptr) {
        DrawDefinitionIcon(texture->GetIcon());
    }
}

CCreateSovereignItemEntryWnd::CCreateSovereignItemEntryWnd(CCustomListBox* list, CUnitEyeTextureDef* texture)
    : CCustomListBoxEntry(list)
{
    BuildRow();
    m_EyeTexture = texture;
    if (texture != nullptr) {
        DrawDefinitionIcon(texture->GetIcon());
    }
}

CCreateSovereignItemEntryWnd::CCreateSovereignItemEntryWnd(CCustomListBox* list, COrvaneAnimationPack* pack)
    : CCustomListBoxEntry(list)
{
    BuildRow();
    m_AnimationPack = pack;
    if (pack != nullptr) {
        DrawDefinitionIcon(pack->GetIcon());
    }
}

CCreateSovereignItemEntryWnd::~CCreateSovereignItemEntryWnd() = default;

void CCreateSovereignItemEntryWnd::SetUnitModelType(const char* name)
{
    m_UnitModelType = name != nullptr ? name : "";
    DrawItemIcon();
}

void CCreateSovereignItemEntryWnd::SetTicked(int32_t ticked)
{
    m_Ticked = ticked != 0 ? 1 : 0;
    SetControlSelected(CONTROL_CHECKBOX, m_Ticked != 0);
    HideControl(CONTROL_CHECKBOX, m_Ticked == 0, false);
}

void CCreateSovereignItemEntryWnd::SetDisabled(bool disabled, bool /*grey*/)
{
    // Not the window's disabled state: the page still shows an unaffordable
    // choice's details when the pointer is over it.
    m_Disabled = disabled ? 1 : 0;
    for (uint32_t picture : {CONTROL_IMAGE, CONTROL_IMAGE2}) {
        SetControlDisabled(picture, disabled, false);
    }
    DrawItemIcon();
}

intptr_t CCreateSovereignItemEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                     uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_DRAG_START:
        if (g_pCreateSovereignAppearanceSubWnd != nullptr) {
            g_pCreateSovereignAppearanceSubWnd->SetDraggedRow(this);
        }
        return 1;
    case MWIN_HOVER:
        return MakeCreateSovereignRowHot(*this);
    default:
        return 0;
    }
}

void CCreateSovereignItemEntryWnd::BuildRow()
{
    SetName("CreateSovereignItemEntryWnd");
    SetControlName("Create_Sovereign_Item_Back", CONTROL_BACK);
    SetControlName("Create_Sovereign_Item_Image", CONTROL_IMAGE);
    SetControlName("Create_Sovereign_Item_Image2", CONTROL_IMAGE2);
    SetControlName("Create_Sovereign_Item_Checkbox", CONTROL_CHECKBOX);
    if (LoadCreateSovereignRow(*this, CREATE_SOVEREIGN_ITEM_ENTRY_LAYOUT) == 0) {
        return;
    }
    // The pictures carry the item's card: they must take the pointer. The
    // tick only shows; the row under it takes the clicks.
    for (uint32_t picture : {CONTROL_IMAGE, CONTROL_IMAGE2}) {
        SetMultilayerPictureFrameNumLayers(picture, 2);
        SetControlMouseTransparent(picture, false, true);
    }
    SetControlMouseTransparent(CONTROL_CHECKBOX, true, true);
    HideControl(CONTROL_CHECKBOX, true, false);
}

void CCreateSovereignItemEntryWnd::SetItem(CGameItemType* item)
{
    m_Item = item;
    DrawItemIcon();
    SmartPtr<CItemTypeInfoCard> card(new (std::nothrow) CItemTypeInfoCard(item, nullptr));
    for (uint32_t picture : {CONTROL_IMAGE, CONTROL_IMAGE2}) {
        SetControlToolTip(picture, card.Get());
    }
}

void CCreateSovereignItemEntryWnd::DrawItemIcon()
{
    const CGameItemType* item = m_Item.Get();
    if (item == nullptr) {
        return;
    }
    const char* modelType = m_UnitModelType.empty() ? nullptr : m_UnitModelType.c_str();
    const char* icon = item->GetIconFile(modelType);
    // An item without art shows nothing rather than a bare folder name.
    const bool hasIcon = icon != nullptr && icon[0] != '\0';
    const std::string iconFile = hasIcon ? std::string(ICON_FOLDER) + icon : std::string();
    const std::string backFile = hasIcon ? std::string(ICON_FOLDER) + item->GetIconBackgroundFile(modelType)
                                         : std::string();
    const float red = CreateSovereignTintChannel(item->GetTintR(modelType));
    const float green = CreateSovereignTintChannel(item->GetTintG(modelType));
    const float blue = CreateSovereignTintChannel(item->GetTintB(modelType));
    const float alpha = m_Disabled != 0 ? DISABLED_ICON_ALPHA : 1.0f;
    for (uint32_t picture : {CONTROL_IMAGE, CONTROL_IMAGE2}) {
        if (GetControl(picture) == nullptr) {
            continue;
        }
        SetMultilayerPictureFrame(picture, 0, backFile.c_str(), red, green, blue, 1.0f, nullptr);
        SetMultilayerPictureFrame(picture, 1, iconFile.c_str(), 1.0f, 1.0f, 1.0f, alpha, nullptr);
    }
}

void CCreateSovereignItemEntryWnd::DrawDefinitionIcon(const std::string& icon)
{
    const std::string file = icon.empty() ? std::string() : std::string(ICON_FOLDER) + icon;
    for (uint32_t picture : {CONTROL_IMAGE, CONTROL_IMAGE2}) {
        if (GetControl(picture) != nullptr) {
            SetMultilayerPictureFrame(picture, 0, file.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        }
    }
}
