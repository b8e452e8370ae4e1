/*
 * Runs a window that posts a screenshot with a typed message, showing progress through its title,
 * its button text and locked controls. PollResources initialises it once the layout is in, which
 * makes the controls that Show depends on. A press on the post button goes straight through
 * StartSaving to StartUploading when signed in; otherwise the window hides with m_SignInPending
 * set, and the next Show either uploads or offers a retry. SetPostState is the entry through which
 * the outcome of an upload changes the window. m_PlaceholderShown tells the placeholder from the
 * player's own text.
 */
#include "game/Screens/PostToFacebookWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/PopupWindows.h"
#include "game/Shell/ShellSocialPosting.h"
#include "game/platform/FacebookService.h"

namespace
{
constexpr const char* POST_WND_CLASS_NAME = "PostToFacebookWnd";
// The service's signed-in state.
constexpr int32_t POST_WND_SIGNED_IN = 3;
// The painter's fit mode: the whole screenshot, proportions kept, centred.
constexpr uint32_t POST_WND_IMAGE_FIT = 1;

// A missing service counts as not signed in.
bool IsSocialServiceSignedIn()
{
    const CFacebookService* service = GetFacebookService();
    return service != nullptr && service->GetState() == POST_WND_SIGNED_IN;
}
} // namespace

PostToFacebookWnd::PostToFacebookWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("PostToFacebookWnd");
    SetLayoutFile("screens/PostToFacebookWnd.zudedo");
    // Registered under the same name that GetPostToFacebookWnd looks up; the destructor takes the
    // entry out again so that the lookup cannot return a deleted window.
    RegisterPopupWindow(POST_WND_CLASS_NAME, this);
}

PostToFacebookWnd::~PostToFacebookWnd()
{
    UnregisterPopupWindow(POST_WND_CLASS_NAME, this);
    if (m_Snapshot != nullptr) {
        m_Snapshot->Release();
    }
}

void PostToFacebookWnd::Initialize()
{
    // Without this guard a second call would run the set-up again and overwrite typed text with
    // the placeholder.
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
}

int PostToFacebookWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void PostToFacebookWnd::SetUpControls()
{
    SetControlName("Post_Screen_Cancel_Button", CONTROL_CANCEL);
    SetControlName("Post_Screen_Title", CONTROL_TITLE);
    SetControlName("Post_Screen_Post_Button", CONTROL_POST);
    SetControlName("Post_Screen_Image", CONTROL_IMAGE);
    SetControlName("Post_Screen_Post_Text", CONTROL_MESSAGE);
    // PollResources arrives here with the layout present; a direct call to Initialize may not, so
    // the layout is then loaded on the spot, before the controls are created from it.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    ShowTitles("Title", "Post");
    SetButtonText(CONTROL_CANCEL, GetString("Cancel", 0, 0));
    if (MWin* image = GetControl(CONTROL_IMAGE)) {
        if (CTexturePainter* painter = image->GetPainter()) {
            painter->SetDrawMode(POST_WND_IMAGE_FIT);
        }
    }
    // No key map: the message field takes every key, so a typed Y, N or
    // Enter never presses a button.
    ShowPlaceholder();
    // SetSnapshot only stores a screenshot that comes before initialisation; this shows it now
    // that its control exists.
    if (m_Snapshot != nullptr) {
        ShowSnapshotImage();
    }
}

void PostToFacebookWnd::Show()
{
    // Returns before m_SignInPending is read, so a sign-in result is not used up while there are
    // no controls to show it.
    if (GetControl(CONTROL_TITLE) == nullptr) {
        return;
    }
    classEditFieldWin::Show();
    if (m_SignInPending) {
        // Cleared before either outcome, so one sign-in is answered by one Show and a later Show
        // starts from the idle state.
        m_SignInPending = false;
        if (IsSocialServiceSignedIn()) {
            StartSaving();
            return;
        }
        // The sign-in was cancelled or failed: the typed message stays for a retry.
        ShowTitles("TitleError", "PostRetry");
        SetUsable(true);
        return;
    }
    ShowTitles("Title", "Post");
    SetUsable(true);
    ShowPlaceholder();
}

intptr_t PostToFacebookWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits of the message carry the control's id; the code taken from the same value
    // says what happened to it.
    const uint32_t control = message & 0xFFFFu;
    if (code == MWIN_BUTTON_CLICKED && control == CONTROL_CANCEL) {
        Hide(true);
        return 1;
    }
    if (code == MWIN_BUTTON_CLICKED && control == CONTROL_POST) {
        OnPostPressed();
        return 1;
    }
    if (code == MWIN_FOCUS_GAINED && control == CONTROL_MESSAGE && m_PlaceholderShown) {
        // Only the first focus: later ones keep what the player typed.
        m_PlaceholderShown = false;
        SetEntryField(CONTROL_MESSAGE, "", 0);
    }
    // The focus message is passed on to the base even after the placeholder was cleared, unlike
    // the two button presses, which end here.
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void PostToFacebookWnd::SetSnapshot(CTextureWrapper* snapshot)
{
    // The new reference is taken before the old one is released, so passing the screenshot already
    // held is harmless: a count of 1 goes to 2 and back to 1, never to 0.
    if (snapshot != nullptr) {
        snapshot->AddRef();
    }
    CTextureWrapper* old = m_Snapshot;
    m_Snapshot = snapshot;
    if (IsInitialized()) {
        ShowSnapshotImage();
    }
    // Released after the picture frame took the new one, which lets go of the old.
    if (old != nullptr) {
        old->Release();
    }
}

// Sets title, post button and usability together for each state. Only the idle state, which the
// posted state passes through, restores the placeholder and so discards typed text; the error
// state leaves the field alone, so a retry sends the same message.
void PostToFacebookWnd::SetPostState(int32_t state)
{
    switch (state) {
    case POST_IDLE:
        ShowTitles("Title", "Post");
        SetUsable(true);
        ShowPlaceholder();
        break;
    case POST_AUTHORIZING:
        ShowTitles("TitleAuthorizing", "Post");
        SetUsable(false);
        break;
    case POST_SAVING:
        ShowTitles("TitleSaving", "Post");
        SetUsable(false);
        break;
    case POST_UPLOADING:
        ShowTitles("TitleUploading", "Post");
        SetUsable(false);
        break;
    case POST_ERROR:
        ShowTitles("TitleError", "PostRetry");
        SetUsable(true);
        break;
    case POST_POSTED:
        // Locked while hidden: the next Show makes it usable again.
        SetPostState(POST_IDLE);
        Hide(true);
        SetUsable(false);
        break;
    default:
        DebugMessage("WARNING: PostToFacebookWnd: post state %d unknown, ignored", int(state));
        break;
    }
}

void PostToFacebookWnd::OnPostPressed()
{
    if (IsSocialServiceSignedIn()) {
        StartSaving();
        return;
    }
    SetPostState(POST_AUTHORIZING);
    Hide(true);
    // Set before PostOrSignIn, so that a Show made from within that call already takes the sign-in
    // branch.
    m_SignInPending = true;
    PostOrSignIn(this);
}

void PostToFacebookWnd::StartSaving()
{
    SetPostState(POST_SAVING);
    StartUploading(m_ImagePath);
}

void PostToFacebookWnd::StartUploading(const std::string& imagePath)
{
    SetPostState(POST_UPLOADING);
    const char* typed = GetEntryFieldText(CONTROL_MESSAGE);
    // The placeholder flag decides here, not a comparison of texts, so the placeholder string
    // itself is not sent as the message. With the flag cleared and "Hi" in the field, "Hi" is
    // sent; with the field emptied, the default message is.
    const char* defaultMessage = GetString("DefaultMessage", 0, 0);
    // An emptied field counts as nothing typed, as the untouched placeholder does.
    const bool typedNothing = m_PlaceholderShown || typed == nullptr || typed[0] == '\0';
    const std::string message = typedNothing ? defaultMessage : typed;
    CFacebookService* service = GetFacebookService();
    if (service == nullptr) {
        // Nothing carries an answer back: the player may try again.
        DebugMessage("WARNING: PostToFacebookWnd: no social-network service; the picture is not posted");
        SetPostState(POST_ERROR);
        return;
    }
    service->StartPhotoUpload(imagePath, message);
}

void PostToFacebookWnd::ShowSnapshotImage()
{
    MWin* image = GetControl(CONTROL_IMAGE);
    if (image == nullptr) {
        return;
    }
    SetPictureFrameTexture(CONTROL_IMAGE, m_Snapshot, true);
    // The place is read once, after the first picture is set, and reapplied after each later one,
    // so replacing the screenshot cannot shift the control.
    if (!m_ImagePlaced) {
        m_ImagePlaced = true;
        m_ImageX = image->GetX();
        m_ImageY = image->GetY();
    }
    image->SetPosition(m_ImageX, m_ImageY);
}

void PostToFacebookWnd::ShowTitles(const char* title, const char* button)
{
    SetStaticText(CONTROL_TITLE, GetString(title, 0, 0));
    SetButtonText(CONTROL_POST, GetString(button, 0, 0));
}

// Cancel is locked along with the post button, so neither can be pressed while signing in, saving
// or uploading; a state that calls this with true must follow to free them.
void PostToFacebookWnd::SetUsable(bool usable)
{
    SetEntryFieldReadOnly(CONTROL_MESSAGE, !usable);
    SetControlDisabled(CONTROL_CANCEL, !usable, true);
    SetControlDisabled(CONTROL_POST, !usable, true);
}

// Replaces whatever the field holds. The flag is raised again with it, so the next focus clears
// the text and an upload before that sends the default message.
void PostToFacebookWnd::ShowPlaceholder()
{
    m_PlaceholderShown = true;
    SetEntryField(CONTROL_MESSAGE, GetString("DefaultPlaceholderMessage", 0, 0), MESSAGE_MAX_LENGTH);
}

PostToFacebookWnd* GetPostToFacebookWnd()
{
    // The cast also gives null when the window registered under this name is of another class.
    return dynamic_cast<PostToFacebookWnd*>(FindPopupWindow(POST_WND_CLASS_NAME));
}
