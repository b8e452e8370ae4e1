/*
 * Runs a popup list whose accepted row sets an animation on the selected unit. SetMessageData
 * clears the list and picks the mode from the payload, FillAnimations makes one row per animation
 * number, and Accept reads that number back from the selected row. The list mode ties these steps
 * together: Accept acts only in the animation mode, so a window without a usable payload just
 * closes. Initialize can be reached from PollResources or from SetMessageData, whichever comes
 * first.
 */
#include "game/Screens/DecreeWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/MessageBoxData.h"

#include <cstdio>
#include <new>

namespace
{
// The first window constructed takes this slot; a later one leaves it alone, and the destructor
// clears it only for the window that holds it.
CDecreeWnd* g_DecreeWnd = nullptr;

constexpr const char* ANIMATION_NAMES_TABLE = "AnimationNames";
} // namespace

const char* const CDecreeEntryWnd::LAYOUT_FILE = "screens\\DecreeEntryWnd.zudedo";
const char* const CDecreeWnd::LAYOUT_FILE = "screens\\DecreeWnd.zudedo";

// ---- A row ----

CDecreeEntryWnd::CDecreeEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("DecreeEntry");
    SetControlName("Decree_Entry_Back", CONTROL_BACK);
    SetControlName("Decree_Entry_Title", CONTROL_TITLE);
    SetControlName("Decree_Entry_Picture", CONTROL_PICTURE);
    SetControlName("Decree_Entry_Next_Title", CONTROL_NEXT_TITLE);
    SetControlName("Decree_Entry_Next_Picture", CONTROL_NEXT_PICTURE);
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    // The row takes its size from the back control, so a layout without one leaves the size as it
    // was.
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}

void CDecreeEntryWnd::SetDecree(const char* key, const char* title, const char* picture, const char* nextTitle,
                                const char* nextPicture, int32_t value)
{
    // Copies are kept, so the caller's buffers may be reused after the call; FillAnimations passes
    // a key built on its stack.
    m_Key = key != nullptr ? key : "";
    m_Title = title != nullptr ? title : "";
    m_Picture = picture != nullptr ? picture : "";
    m_NextTitle = nextTitle != nullptr ? nextTitle : "";
    m_NextPicture = nextPicture != nullptr ? nextPicture : "";
    m_Value = value;
    SetStaticText(CONTROL_TITLE, m_Title.c_str());
    SetPictureFrame(CONTROL_PICTURE, m_Picture.c_str(), true);
    SetStaticText(CONTROL_NEXT_TITLE, m_NextTitle.c_str());
    SetPictureFrame(CONTROL_NEXT_PICTURE, m_NextPicture.c_str(), true);
}

intptr_t CDecreeEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                        uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    // The conditional applies to the whole "or" expression: both codes give 1, any other gives 0.
    return code == MWIN_MOUSE_MOVE || code == MWIN_RIGHT_CLICK ? 1 : 0;
}

// ---- The window ----

CDecreeWnd* GetDecreeWnd()
{
    return g_DecreeWnd;
}

CDecreeWnd::CDecreeWnd() : classEditFieldWin(nullptr)
{
    SetName("DecreeWnd");
    SetLayoutFile(LAYOUT_FILE);
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_DecreeWnd == nullptr) {
        g_DecreeWnd = this;
    }
}

CDecreeWnd::~CDecreeWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_DecreeWnd == this) {
        g_DecreeWnd = nullptr;
    }
}

void CDecreeWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("Decree_Container", CONTROL_CONTAINER);
    SetControlName("Decree_Screen_Title", CONTROL_TITLE);
    SetControlName("Decree_List_Back", CONTROL_LIST);
    SetControlName("Decree_Discription_Title", CONTROL_DESCRIPTION_TITLE);
    SetControlName("Decree_Accept_Button", CONTROL_ACCEPT);
    SetControlName("Decree_Cancel_Button", CONTROL_CANCEL);
    // A layout that is already there is used as it is; otherwise it is loaded here, which lets
    // SetMessageData initialise the window before any polling.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    // The cast gives null both for a missing control and for one of another type, so later uses of
    // m_List test it first.
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    if (m_List == nullptr) {
        EchoDebugMessage("WARNING: CDecreeWnd: the layout has no list \"Decree_List_Back\"; it lists nothing");
    } else {
        // Covers the windows strictly between the list and this popup. If the list sits directly
        // under the popup, the loop changes nothing.
        for (MWin* up = m_List->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
    }
    SetStaticText(CONTROL_TITLE, GetString("ScreenTitle", 0, 0));
    SetStaticText(CONTROL_DESCRIPTION_TITLE, GetString("DescriptionTitle", 0, 0));
    SetButtonText(CONTROL_ACCEPT, GetTableString("General", "Accept", 0, 0));
    SetButtonText(CONTROL_CANCEL, GetTableString("General", "Cancel", 0, 0));
    classEditFieldWin::Initialize();
}

void CDecreeWnd::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
}

void CDecreeWnd::Show()
{
    classEditFieldWin::Show();
}

void CDecreeWnd::LoadResources()
{
    if (!m_RowPackQueued) {
        m_RowPackQueued = true;
        QueueExtraLayout(CDecreeEntryWnd::LAYOUT_FILE);
    }
    classEditFieldWin::LoadResources();
}

int CDecreeWnd::PollResources()
{
    // While the row layout is pending the base is not polled, so the popup cannot report itself
    // ready before its rows can be built.
    if (!IsExtraLayoutReady(CDecreeEntryWnd::LAYOUT_FILE)) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CDecreeWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    // Clearing comes before the payload is examined, so a null or foreign payload leaves an empty
    // list in MODE_NONE instead of the previous rows.
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    m_ListMode = MODE_NONE;
    const auto* box = dynamic_cast<const CMessageBoxData*>(data);
    if (box == nullptr) {
        return;
    }
    // A style other than 0 or 1 matches neither branch: style 5, for example, leaves the mode at
    // MODE_NONE with no rows.
    if (box->GetStyle() == MODE_ANIMATIONS) {
        FillAnimations();
    } else if (box->GetStyle() == MODE_EMPTY) {
        m_ListMode = MODE_EMPTY;
    }
    // Layout and first selection run once, after all rows are in, so Accept has a row to work on
    // without a click.
    if (m_List != nullptr) {
        m_List->LayoutRows();
        m_List->SelectFirstEntry();
    }
}

void CDecreeWnd::OnFirstShow()
{
    SetFirstShowPending(0);
}

void CDecreeWnd::ReleaseResources()
{
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    classEditFieldWin::ReleaseResources();
}

intptr_t CDecreeWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits carry the control id: a low half of 4 is the Accept button, 5 is Cancel.
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    // A double click is consumed like a plain selection; it does not accept the row.
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED:
    case CCustomListBox::MSG_ROW_SELECTED:
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        if (control == CONTROL_ACCEPT) {
            Accept();
        } else if (control == CONTROL_CANCEL) {
            Hide(true);
        }
        return 1;
    default:
        return 0;
    }
}

void CDecreeWnd::Accept()
{
    // A missing list, no selection or a row of another type all end as null here, and the window
    // then only hides.
    const auto* row = dynamic_cast<const CDecreeEntryWnd*>(m_List != nullptr ? m_List->GetSelectedEntry() : nullptr);
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (row != nullptr && m_ListMode == MODE_ANIMATIONS && mapper != nullptr) {
        SmartPtr<CBasicGameObject> selected;
        selected.Attach(mapper->GetSelectedObjectOfKind(-1, GAME_OBJECT_KIND_UNIT));
        // With no unit selected the cast yields null and nothing is played, yet the popup still
        // closes.
        if (auto* unit = dynamic_cast<CUnit*>(selected.Get())) {
            unit->SetAnimationStatus(row->GetValue(), 0);
        }
    }
    Hide(true);
}

void CDecreeWnd::FillAnimations()
{
    if (m_List != nullptr) {
        // The bound is inclusive: 0 to 160 is 161 numbers, less the skipped 49, giving 160 rows.
        // From there on position and number differ: the row at zero-based position 49 holds
        // animation 50, which is why Accept uses the row's value and not its position.
        for (int32_t animation = 0; animation <= LAST_ANIMATION; ++animation) {
            if (animation == SKIPPED_ANIMATION) {
                continue;
            }
            auto* row = new (std::nothrow) CDecreeEntryWnd(m_List);
            // A failed allocation ends the filling but keeps the rows already added.
            if (row == nullptr) {
                break;
            }
            // The longest key, "AnimationName160", needs 17 bytes with its terminator.
            char key[32];
            std::snprintf(key, sizeof(key), "AnimationName%ld", long(animation));
            row->SetDecree(key, GetTableString(ANIMATION_NAMES_TABLE, key, 0, 0), "", "", "", animation);
            m_List->AddEntry(row, 0, false);
        }
    }
    m_ListMode = MODE_ANIMATIONS;
}
