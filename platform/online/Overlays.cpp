/*
 * Keeps the state of the service's screens in one locked SOverlays object and lets test hooks play
 * the part of the user. Calls that open or change a screen return 0 until the session is
 * initialised, then record the change and return 1. A dialog goes from closed to pending when
 * shown, and the matching result call closes it once a hook has armed an answer. The session lock
 * and the overlay lock are taken one after the other, never nested, and neither is held while a
 * log-in or the overlay callback runs.
 */
#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/online/OnlineService.h"
#include "platform/online/OnlineSession.h"

// The service's screens without windows: the log-in dialog, the quick-match
// screen with its controls, the mods and achievements screens, the service
// message box and the update dialog are state machines here. A test (or a
// headless program) drives them through the QLNTest hooks: without a hook a
// dialog stays pending, as one that nobody answers.

namespace
{
// There is no "answered" state: an answered dialog is one that is PENDING while its armed flag is
// set.
enum class EDialogState
{
    CLOSED,
    PENDING,
};

// The defaults describe a control that has been named but not yet configured: enabled, state 0, no
// text.
struct SOverlayControl
{
    std::string text;
    int32_t enabled = 1;
    int32_t state = 0;
};

// All fields are guarded by lock. It is a plain std::mutex, so a function that holds it must not
// call another one that takes it.
struct SOverlays
{
    std::mutex lock;
    EDialogState loginDialog = EDialogState::CLOSED;
    bool loginArmed = false;   // the next dialog ends by itself
    int32_t loginResult = 0;
    std::string loginUser;
    std::string loginPassword;
    EDialogState updateDialog = EDialogState::CLOSED;
    // updateRequired decides whether the update dialog opens at all; updateArmed decides whether
    // an open one can be closed with updateResult.
    bool updateRequired = false;
    bool updateArmed = false;
    int32_t updateResult = 0;
    uint32_t versionRefreshes = 0;
    bool quickMatchReady = false;
    std::map<std::string, bool> shown;   // screen name -> shown
    // Screen name, then control name. The setters create missing entries through operator[], so no
    // control has to be registered first.
    std::map<std::string, std::map<std::string, SOverlayControl>> controls;
    std::string messageBox;
};

// The function-local static is built on first use, and the language makes that construction
// thread-safe.
SOverlays& Overlays()
{
    static SOverlays overlays;
    return overlays;
}

// The session lock is released on return, before callers take the overlay lock. The answer is
// therefore a snapshot and may be outdated by the time it is used.
bool IsInitialised()
{
    std::lock_guard<std::mutex> guard(OnlineSession().lock);
    return OnlineSession().initialised;
}

// The return value says that the request was accepted, not that the screen is visible: hiding a
// screen also gives 1.
int32_t ShowScreen(const char* screen, int32_t show)
{
    if (!IsInitialised()) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    Overlays().shown[screen] = show != 0;
    return 1;
}
} // namespace

int32_t QLNShowOverlayLoginDialog()
{
    if (!IsInitialised()) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    Overlays().loginDialog = EDialogState::PENDING;
    return 1;
}

int32_t QLNGetOverlayLoginDialogResult(int32_t* result)
{
    if (!result) {
        return 0;
    }
    std::string user;
    std::string password;
    int32_t armedResult = 0;
    {
        std::lock_guard<std::mutex> guard(Overlays().lock);
        SOverlays& overlays = Overlays();
        // Both conditions are needed. An answer armed before the dialog opens is kept until it
        // does, and an open dialog without an answer stays pending.
        if (overlays.loginDialog != EDialogState::PENDING || !overlays.loginArmed) {
            return 0;
        }
        // The answer is used up here, so a second poll gives 0 until the dialog is shown and armed
        // again. The values are copied out because the log-in below runs after the lock is
        // released.
        overlays.loginDialog = EDialogState::CLOSED;
        overlays.loginArmed = false;
        user = overlays.loginUser;
        password = overlays.loginPassword;
        armedResult = overlays.loginResult;
    }
    // A dialog answered with credentials logs in with them; one answered
    // with a bare success tries the connection's saved log-in; 0 cancels.
    if (!user.empty()) {
        *result = QLNClientLoginA(user.c_str(), password.c_str());
    } else if (armedResult != 0) {
        *result = QLNClientAutoLogin(0);
    } else {
        *result = 0;
    }
    // 1 means that the dialog has ended, not that the log-in worked; that is in *result. An armed
    // result of 0 without a user gives 1 with *result 0, while an armed 5 gives whatever
    // QLNClientAutoLogin returns, not 5.
    return 1;
}

int32_t QLNInitializeQuickMatchScreen(uint32_t width, uint32_t height)
{
    (void)width;
    (void)height;
    if (!IsInitialised()) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    Overlays().quickMatchReady = true;
    return 1;
}

int32_t QLNShowQuickMatchScreen(int32_t show)
{
    {
        // This inner scope must end before ShowScreen, which takes the same lock; holding it
        // across the call would deadlock.
        std::lock_guard<std::mutex> guard(Overlays().lock);
        if (!Overlays().quickMatchReady) {
            return 0;
        }
    }
    return ShowScreen("QuickMatchScreen", show);
}

int32_t QLNSetOverlayControlTextA(const char* screen, const char* control, const char* text)
{
    if (!screen || !control || !text || !IsInitialised()) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    Overlays().controls[screen][control].text = text;
    return 1;
}

int32_t QLNEnableOverlayControlA(const char* screen, const char* control, int32_t enable)
{
    if (!screen || !control || !IsInitialised()) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    // Any non-zero value is stored as 1, so 7 reads back as 1; the control's state, by contrast,
    // is stored unchanged.
    Overlays().controls[screen][control].enabled = enable != 0 ? 1 : 0;
    return 1;
}

int32_t QLNSetOverlayControlStateA(const char* screen, const char* control, int32_t state)
{
    if (!screen || !control || !IsInitialised()) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    Overlays().controls[screen][control].state = state;
    return 1;
}

int32_t QLNUnhideMessageBoxA(const char* text, int32_t flag)
{
    (void)flag;
    if (!text || !IsInitialised()) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    // One text is kept, so a later message replaces the earlier one.
    Overlays().messageBox = text;
    return 1;
}

int32_t QLNShowGameModsScreen(int32_t show)
{
    return ShowScreen("GameModsScreen", show);
}

int32_t QLNShowAchievementsScreen(int32_t show)
{
    return ShowScreen("AchievementsScreen", show);
}

int32_t QLNRequestVersionInfoRefresh()
{
    if (!IsInitialised()) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    ++Overlays().versionRefreshes;
    return 1;
}

// Non-zero when an update is required: the update dialog is then shown and
// QLNGetUpdateDialogResult answers once it has a choice.
int32_t QLNIsAppUpdateRequiredDialog(int32_t flags)
{
    (void)flags;
    if (!IsInitialised()) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    if (!Overlays().updateRequired) {
        return 0;
    }
    // Asking again while an update is required reopens a dialog that was already answered.
    Overlays().updateDialog = EDialogState::PENDING;
    return 1;
}

int32_t QLNGetUpdateDialogResult(int32_t* result)
{
    if (!result) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    SOverlays& overlays = Overlays();
    if (overlays.updateDialog != EDialogState::PENDING || !overlays.updateArmed) {
        return 0;
    }
    overlays.updateDialog = EDialogState::CLOSED;
    overlays.updateArmed = false;
    *result = overlays.updateResult;
    return 1;
}

void QLNTestSetOverlayLoginResult(int32_t result)
{
    // The credentials are cleared because a non-empty user takes precedence over the bare result;
    // left in place, those of an earlier hook would still be used to log in.
    std::lock_guard<std::mutex> guard(Overlays().lock);
    Overlays().loginArmed = true;
    Overlays().loginResult = result;
    Overlays().loginUser.clear();
    Overlays().loginPassword.clear();
}

void QLNTestSetOverlayLoginCredentials(const char* user, const char* password)
{
    std::lock_guard<std::mutex> guard(Overlays().lock);
    Overlays().loginArmed = true;
    // With a null or empty user, this 1 makes the dialog fall back to the automatic log-in instead
    // of counting as cancelled.
    Overlays().loginResult = 1;
    Overlays().loginUser = user ? user : "";
    Overlays().loginPassword = password ? password : "";
}

void QLNTestSetUpdateRequired(int32_t required)
{
    std::lock_guard<std::mutex> guard(Overlays().lock);
    Overlays().updateRequired = required != 0;
}

void QLNTestSetUpdateDialogResult(int32_t result)
{
    std::lock_guard<std::mutex> guard(Overlays().lock);
    Overlays().updateArmed = true;
    Overlays().updateResult = result;
}

int32_t QLNTestIsOverlayShown(const char* screen)
{
    if (!screen) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    const std::string name = screen;
    // The two dialogs are not in the shown map; their visibility follows from their state. A name
    // that was never shown gives 0.
    if (name == "LoginDialog") {
        return Overlays().loginDialog == EDialogState::PENDING ? 1 : 0;
    }
    if (name == "UpdateDialog") {
        return Overlays().updateDialog == EDialogState::PENDING ? 1 : 0;
    }
    auto found = Overlays().shown.find(name);
    return found != Overlays().shown.end() && found->second ? 1 : 0;
}

int32_t QLNTestGetOverlayControl(const char* screen, const char* control, char* text, uint32_t textSize,
                                 int32_t* enabled, int32_t* state)
{
    if (!screen || !control) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    // find and count are used so that a query does not create the control it asks about, as
    // operator[] would.
    auto found = Overlays().controls.find(screen);
    if (found == Overlays().controls.end() || found->second.count(control) == 0) {
        return 0;
    }
    const SOverlayControl& entry = found->second.at(control);
    // The size test protects the subtraction: textSize is unsigned, and 0 - 1 would wrap to a huge
    // length. With textSize 4, "Ready" is cut to "Rea" plus the terminator.
    if (text && textSize > 0) {
        const size_t length = std::min<size_t>(entry.text.size(), textSize - 1);
        entry.text.copy(text, length);
        text[length] = '\0';
    }
    if (enabled) {
        *enabled = entry.enabled;
    }
    if (state) {
        *state = entry.state;
    }
    return 1;
}

int32_t QLNTestPressOverlayControl(const char* control)
{
    QLNOverlayCallback callback = nullptr;
    {
        // Only the pointer is read under the lock. The callback runs after its release, so it may
        // call functions that take the session lock.
        std::lock_guard<std::mutex> guard(OnlineSession().lock);
        callback = OnlineSession().onOverlay;
    }
    if (!callback || !control) {
        return 0;
    }
    return callback(control, QLN_OVERLAY_EVENT_PRESS);
}

uint32_t QLNTestGetVersionRefreshCount()
{
    std::lock_guard<std::mutex> guard(Overlays().lock);
    return Overlays().versionRefreshes;
}

void QLNTestGetMessageBox(char* text, uint32_t textSize)
{
    if (!text || textSize == 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(Overlays().lock);
    const size_t length = std::min<size_t>(Overlays().messageBox.size(), textSize - 1);
    Overlays().messageBox.copy(text, length);
    text[length] = '\0';
}

// Armed answers, the update requirement and the refresh count are kept, so a hook set before this
// reset still applies to the next dialog.
void ResetOnlineOverlays()
{
    std::lock_guard<std::mutex> guard(Overlays().lock);
    SOverlays& overlays = Overlays();
    overlays.loginDialog = EDialogState::CLOSED;
    overlays.updateDialog = EDialogState::CLOSED;
    overlays.quickMatchReady = false;
    overlays.shown.clear();
    overlays.controls.clear();
    overlays.messageBox.clear();
}

void QLNTestResetOverlays()
{
    // This has to come before the guard below, because it takes the same non-recursive lock
    // itself.
    ResetOnlineOverlays();
    std::lock_guard<std::mutex> guard(Overlays().lock);
    SOverlays& overlays = Overlays();
    overlays.loginArmed = false;
    overlays.loginResult = 0;
    overlays.loginUser.clear();
    overlays.loginPassword.clear();
    overlays.updateRequired = false;
    overlays.updateArmed = false;
    overlays.updateResult = 0;
    overlays.versionRefreshes = 0;
}
