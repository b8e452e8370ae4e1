#include "game/Screens/FrontEnd/CreateSovereignBackstorySubWnd.h"

#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/UnitType.h"
#include "platform/os/AsciiText.h"

#include <string>

CCreateSovereignBackstorySubWnd* g_pCreateSovereignBackstorySubWnd = nullptr;

namespace
{
constexpr const char* BACKSTORY_LAYOUT_FILE = "screens/CreateSovereignBackstorySubWnd.zudedo";
// The GUI codes the page answers itself: mouse moves, clicks and presses
// end here; the rest up to a text change are left to the caller.
constexpr uint32_t BACKSTORY_FIRST_GUI_CODE = 0x8004;
constexpr uint32_t BACKSTORY_LAST_GUI_CODE = EntryField::MSG_TEXT_CHANGED;
} // namespace

CCreateSovereignBackstorySubWnd::CCreateSovereignBackstorySubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(TEXT_TABLE);
    SetLayoutFile(BACKSTORY_LAYOUT_FILE);
    g_pCreateSovereignBackstorySubWnd = this;
}

CCreateSovereignBackstorySubWnd::~CCreateSovereignBackstorySubWnd()
{
    if (g_pCreateSovereignBackstorySubWnd == this) {
        g_pCreateSovereignBackstorySubWnd = nullptr;
    }
    m_UnitType.Reset();
    // A page its owner deletes outside the tree takes its controls along.
    DeleteAllChildren();
}

void CCreateSovereignBackstorySubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("Sovereign_Backstory_Text", CONTROL_TEXT);
    SetControlName("Sovereign_Backstory_Page_Back", CONTROL_BACK);
    SetControlName("Sovereign_Backstory_Preview", CONTROL_PREVIEW);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // A backstory is as long as the player writes it: the field grows.
    if (auto* field = dynamic_cast<EntryField*>(GetControl(CONTROL_TEXT))) {
        field->SetFixedLength(false);
        field->SetOwner(this);
    }
    // The preview grows with its text from the top, up to its own height.
    if (const MWin* preview = GetControl(CONTROL_PREVIEW)) {
        SetFormattedTextSizetoFit(CONTROL_PREVIEW, true, preview->GetHeight());
    }
    classEditFieldWin::Initialize();
}

void CCreateSovereignBackstorySubWnd::Hide(bool notifyParent)
{
    CommitText();
    classEditFieldWin::Hide(notifyParent);
}

void CCreateSovereignBackstorySubWnd::SetMessageData(CMessageData* data)
{
    classEditFieldWin::SetMessageData(data);
    if (data != nullptr) {
        Initialize();
    }
}

void CCreateSovereignBackstorySubWnd::Refresh()
{
    LoadText();
}

void CCreateSovereignBackstorySubWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        m_UnitType.Reset();
    }
    classEditFieldWin::OnFirstShow();
}

intptr_t CCreateSovereignBackstorySubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                        uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case EntryField::MSG_TEXT_CHANGED:
        m_Edited = 1;
        ShowPreview();
        return 0;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_BUTTON_CLICKED:
        return 1;
    default:
        break;
    }
    if (code >= BACKSTORY_FIRST_GUI_CODE && code <= BACKSTORY_LAST_GUI_CODE) {
        return 0;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CCreateSovereignBackstorySubWnd::SetUnitType(CUnitType* type)
{
    m_UnitType.Reset(type);
    if (type != nullptr) {
        LoadText();
    }
}

void CCreateSovereignBackstorySubWnd::LoadText()
{
    const CUnitType* type = m_UnitType.Get();
    if (type == nullptr || m_Edited != 0) {
        return;
    }
    const std::string& backstory = type->GetBackstory();
    const char* placeholder = GetString(PLACEHOLDER_KEY, 1, 0);
    if (!backstory.empty()) {
        SetEntryField(CONTROL_TEXT, backstory.c_str(), 0);
    } else {
        SetEntryField(CONTROL_TEXT, placeholder != nullptr ? placeholder : PLACEHOLDER_KEY, 0);
    }
    ShowPreview();
}

int CCreateSovereignBackstorySubWnd::CommitText()
{
    CUnitType* type = m_UnitType.Get();
    // Until the player types, the field shows the creator's default, which
    // the creator makes again from the current name and history; storing
    // it here would freeze an old name into the backstory.
    if (type == nullptr || m_Edited == 0) {
        return 0;
    }
    const char* text = GetEntryFieldText(CONTROL_TEXT);
    if (text == nullptr) {
        return 0;
    }
    // The placeholder as the table words it, or its key where a table
    // lacks the entry.
    const char* placeholder = GetString(PLACEHOLDER_KEY, 1, 0);
    if (platform::EqualsNoCase(text, PLACEHOLDER_KEY) ||
        (placeholder != nullptr && platform::EqualsNoCase(text, placeholder))) {
        return 0;
    }
    type->SetField("Backstory", text);
    return 1;
}

void CCreateSovereignBackstorySubWnd::ShowPreview()
{
    if (GetControl(CONTROL_PREVIEW) == nullptr || GetControl(CONTROL_TEXT) == nullptr) {
        return;
    }
    const char* text = GetEntryFieldText(CONTROL_TEXT);
    SetFormattedText(CONTROL_PREVIEW, text != nullptr ? text : "");
}
