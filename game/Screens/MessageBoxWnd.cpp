#include "game/Screens/MessageBoxWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/World/World.h"

namespace
{
constexpr const char* CLASS_NAME = "CMessageBoxWnd";
constexpr int32_t POPUP_KIND = 61;
constexpr uint32_t PICTURE_LAYERS = 2;
} // namespace

CMessageBoxWnd::CMessageBoxWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MessageBoxWnd");
    SetLayoutFile("screens/MessageBoxWnd.zudedo");
    LoadResources();
    RegisterPopupWindow(CLASS_NAME, this);
}

CMessageBoxWnd::~CMessageBoxWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
}

void CMessageBoxWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("MessageBox_Diologe_Back", CONTROL_BACK);
    SetControlName("MessageBox_Diologe_Picture", CONTROL_PICTURE);
    SetControlName("MessageBox_Diologe_Title", CONTROL_TITLE);
    SetControlName("MessageBox_Message_Title", CONTROL_MESSAGE);
    SetControlName("MessageBox_Cancel_Button", CONTROL_CANCEL);
    SetControlName("MessageBox_OK_Button", CONTROL_OK);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    SetButtonText(CONTROL_CANCEL, GetString("CancelBtn", 0, 0));
    SetButtonText(CONTROL_OK, GetString("OKBtn", 0, 0));
    SetMultilayerPictureFrameNumLayers(CONTROL_PICTURE, PICTURE_LAYERS);
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

int CMessageBoxWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CMessageBoxWnd::Show()
{
    classEditFieldWin::Show();
    const CWorld* world = GetWorld();
    if (world != nullptr && world->IsAutoTurnEnabled() != 0 && !IsHidden(false)) {
        OnAccept(this, 0, 0);
    }
}

void CMessageBoxWnd::Hide(bool notifyParent)
{
    if (IsInitialized()) {
        ClearMultilayerPictureFrameLayers(CONTROL_PICTURE);
    }
    classEditFieldWin::Hide(notifyParent);
}

void CMessageBoxWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr) {
        return;
    }
    Initialize();
    StoreMessageData(data);
    // Waits for: CMessageBoxData
    // (its styles choose Yes/No, Accept/Cancel or two texts of its own; a
    // plain record is answered with OK.)
    HideControl(CONTROL_CANCEL, true, false);
    SetButtonText(CONTROL_OK, GetString("OKBtn", 0, 0));
    HideControl(CONTROL_OK, false, false);
    SetStaticText(CONTROL_TITLE, data->GetTitle().c_str());
    SetFormattedText(CONTROL_MESSAGE, data->GetMessageText().c_str());
    ClearMultilayerPictureFrameLayers(CONTROL_PICTURE);
    if (data->GetPicture().empty()) {
        HideControl(CONTROL_PICTURE, true, false);
        return;
    }
    HideControl(CONTROL_PICTURE, false, false);
    SetMultilayerPictureFrame(CONTROL_PICTURE, 0, "", 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    SetMultilayerPictureFrame(CONTROL_PICTURE, 1, data->GetPicture().c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
}

int CMessageBoxWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Answer(RESULT_OK);
    return 1;
}

int CMessageBoxWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Answer(RESULT_CANCEL);
    return 1;
}

void CMessageBoxWnd::Answer(int32_t result)
{
    if (CMessageData* data = GetMessageData()) {
        // The requester may queue the next box from its answer.
        data->AddRef();
        data->OnResult(this, result);
        data->Release();
    }
    // The next box of the queue opens in this window at once; without one
    // the window hides and the popup ends with the next update.
    COrvanePopupManager* manager = GetOrvanePopupManager();
    if (manager == nullptr || manager->AdvanceSameKind(POPUP_KIND) == 0) {
        Hide(true);
    }
}

intptr_t CMessageBoxWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        const uint32_t control = message & 0xFFFF;
        if (control == CONTROL_CANCEL) {
            OnCancel(this, 0, 0);
        } else if (control == CONTROL_OK) {
            OnAccept(this, 0, 0);
        }
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

CMessageBoxWnd* GetMessageBoxWnd()
{
    return dynamic_cast<CMessageBoxWnd*>(FindPopupWindow(CLASS_NAME));
}
