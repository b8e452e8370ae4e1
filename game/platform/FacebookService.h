#pragma once

#include "game/platform/FacebookRequests.h"
#include "game/platform/WebBrowserLauncher.h"
#include "game/platform/WebRequestWorker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CPrefs;

// What the service reports to the shell, each once.
enum class ESocialResult
{
    SIGNED_IN,
    REFUSED,
    TIMED_OUT,
    POST_FAILED,
    POSTED,
};

// Posts a screenshot with a message to the player's timeline through the
// social network's Graph interface. The player signs in once in the web
// browser; the sign-in dialog hands its code to the operator's service,
// from which the service collects it, exchanges it for a user token and
// keeps the token in the "FacebookSettings" section of a user-only settings
// file (mode 0600).
//
// Without a complete configuration (addresses, application id and secret,
// all from settings outside the program) the service stays signed out and
// sends nothing; the shell then hides the posting offer. The secret and the
// tokens are never logged.
//
// Sign-in states: 1 idle, 2 authorizing (polling for the code about once a
// second), 3 signed in, 4 timed out and 5 refused (each reported once, then 1).
//
// Threads: every method on the main thread. Requests run on the web worker
// over copies of the values; their results are applied in Update, so no
// frame waits on a request.
class CFacebookService
{
public:
    CFacebookService();
    ~CFacebookService();

    // The eight texts, in the shell's order. An address that is neither https
    // nor plain http to this machine leaves the service unconfigured.
    void Configure(const std::string& installIdUrl, const std::string& redirectUrl, const std::string& codeUrl,
                   const std::string& refusedMarker, const std::string& pendingMarker,
                   const std::string& applicationId, const std::string& applicationSecret,
                   const std::string& gameNumber);
    // The Graph interface's and the sign-in dialog's base addresses.
    void SetGraphAddresses(const std::string& graphUrl, const std::string& dialogUrl);
    // The file of the "FacebookSettings" section, made (or narrowed) to mode
    // 0600. False, with an "ERROR: " line, when it cannot be.
    bool SetStoreFile(const std::string& path);

    void SetResultHandler(std::function<void(ESocialResult)> handler) { m_OnResult = std::move(handler); }
    // How the sign-in dialog is shown; xdg-open by default.
    void SetBrowserOpener(std::function<bool(const std::string&)> opener) { m_OpenBrowser = std::move(opener); }
    void SetRequestTimeoutMs(uint32_t timeoutMs) { m_Config.timeoutMs = timeoutMs; }

    // Addresses, keys and the store are all there: posting may be offered.
    bool IsConfigured() const;

    // Once per frame with the frame's time in seconds.
    void Update(float elapsedSeconds);

    // Back to 1, a refused code forgotten, then the sign-in steps; 3 when they all succeed.
    void RefreshSignIn();
    // As RefreshSignIn; when the steps fail, state 2 and the dialog in the browser.
    void StartSignIn();
    // Reports POSTED or POST_FAILED later; POST_FAILED unless signed in.
    void StartPhotoUpload(const std::string& imagePath, const std::string& message);

    int32_t GetState() const { return m_State; }
    // "%s_%i" with "FacebookUid" and "FacebookUserCodeUid".
    std::string GetSignInState() const;
    std::string GetRedirectUri() const;
    // No request queued, running or waiting for Update.
    bool IsIdle() const { return m_Worker.IsIdle(); }
    // For tools and tests: blocks until a result waits for Update (or the time is over).
    bool WaitForRequests(uint32_t timeoutMs) { return m_Worker.WaitForCompletion(timeoutMs); }

private:
    SFacebookSignIn LoadValues() const;
    void StoreValues(const SFacebookSignIn& values);
    void BeginSignIn(bool openBrowserOnFailure);
    void PostSignIn(bool openBrowserOnFailure);
    void OnSignInDone(const SFacebookSignIn& values, bool signedIn, bool openBrowserOnFailure, uint32_t generation);
    void PostPoll();
    void OpenSignInDialog();
    void Report(ESocialResult result);

    SFacebookConfig m_Config;
    bool m_AddressesValid = false;
    std::unique_ptr<CPrefs> m_Store;
    std::string m_AppToken;
    std::string m_UserToken;
    std::string m_UserId;
    int32_t m_State = 1;
    int32_t m_PreviousState = 0;
    bool m_FirstUpdate = true;
    float m_PollAccumulator = 0.0f;   // seconds since the last poll
    float m_AuthorizingTotal = 0.0f;  // seconds authorizing, over every sign-in of the run
    bool m_PollInFlight = false;
    uint32_t m_SignInGeneration = 0;  // a newer sign-in makes older answers' states moot
    std::function<void(ESocialResult)> m_OnResult;
    std::function<bool(const std::string&)> m_OpenBrowser;
    CWebBrowserLauncher m_Browser;
    // Last: destroyed first, so no request runs while the rest goes.
    CWebRequestWorker m_Worker;
};

// The one service of the run, owned here; null until the shell's start-up
// makes it and after its shutdown. Main thread only.
CFacebookService* GetFacebookService();
void SetFacebookService(std::unique_ptr<CFacebookService> service);
