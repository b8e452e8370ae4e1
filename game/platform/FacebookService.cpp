#include "game/platform/FacebookService.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "game/platform/WebTransfer.h"
#include "game/platform/WebUrl.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace
{
constexpr const char* FACEBOOK_SECTION = "FacebookSettings";
constexpr float POLL_INTERVAL_SECONDS = 1.0f;
constexpr float AUTHORIZING_LIMIT_SECONDS = 3600.0f;

enum EFacebookState : int32_t
{
    FACEBOOK_IDLE = 1,
    FACEBOOK_AUTHORIZING = 2,
    FACEBOOK_SIGNED_IN = 3,
    FACEBOOK_TIMED_OUT = 4,
    FACEBOOK_REFUSED = 5,
};

// Secrets travel only encrypted, except to this machine (the tests' server).
bool IsAcceptableAddress(const std::string& url)
{
    SWebUrl parts;
    if (SplitWebUrl(url, parts) != 0) {
        return false;
    }
    return parts.IsSecure() || IsLoopbackUrl(url);
}

// The code number guards the sign-in's state against forgery: drawn from
// the system's random source, never 0.
int32_t DrawCodeNumber()
{
    std::random_device source;
    std::uniform_int_distribution<int32_t> range(1, INT32_MAX);
    return range(source);
}

bool MakeUserOnlyFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(path, error)) {
        std::ofstream create(path, std::ios::app);
        if (!create) {
            return false;
        }
    }
    const fs::perms mode = fs::status(path, error).permissions();
    if (error) {
        return false;
    }
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    if ((mode & others) != fs::perms::none || (mode & fs::perms::owner_read) == fs::perms::none) {
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
    }
    return !error;
}

std::unique_ptr<CFacebookService>& TheFacebookService()
{
    static std::unique_ptr<CFacebookService> service;
    return service;
}
} // namespace

CFacebookService* GetFacebookService()
{
    return TheFacebookService().get();
}

void SetFacebookService(std::unique_ptr<CFacebookService> service)
{
    TheFacebookService() = std::move(service);
}

CFacebookService::CFacebookService()
{
    m_Config.cancel = m_Worker.GetCancelFlag();
}

CFacebookService::~CFacebookService() = default;

void CFacebookService::Configure(const std::string& installIdUrl, const std::string& redirectUrl,
                                 const std::string& codeUrl, const std::string& refusedMarker,
                                 const std::string& pendingMarker, const std::string& applicationId,
                                 const std::string& applicationSecret, const std::string& gameNumber)
{
    m_Config.installIdUrl = installIdUrl;
    m_Config.redirectUrl = redirectUrl;
    m_Config.codeUrl = codeUrl;
    m_Config.refusedMarker = refusedMarker;
    m_Config.pendingMarker = pendingMarker;
    m_Config.applicationId = applicationId;
    m_Config.applicationSecret = applicationSecret;
    m_Config.gameNumber = gameNumber;
    SetGraphAddresses(m_Config.graphUrl, m_Config.dialogUrl);
}

void CFacebookService::SetGraphAddresses(const std::string& graphUrl, const std::string& dialogUrl)
{
    m_Config.graphUrl = graphUrl;
    m_Config.dialogUrl = dialogUrl;
    while (!m_Config.graphUrl.empty() && m_Config.graphUrl.back() == '/') {
        m_Config.graphUrl.pop_back();
    }
    while (!m_Config.dialogUrl.empty() && m_Config.dialogUrl.back() == '/') {
        m_Config.dialogUrl.pop_back();
    }
    m_AddressesValid = false;
    const std::string* addresses[] = {&m_Config.installIdUrl, &m_Config.redirectUrl, &m_Config.codeUrl,
                                      &m_Config.graphUrl, &m_Config.dialogUrl};
    for (const std::string* address : addresses) {
        if (address->empty()) {
            return;
        }
    }
    for (const std::string* address : addresses) {
        if (!IsAcceptableAddress(*address)) {
            DebugMessage("ERROR: CFacebookService: %s is not an https address; social posting stays off",
                         address->c_str());
            return;
        }
    }
    m_AddressesValid = true;
}

bool CFacebookService::SetStoreFile(const std::string& path)
{
    m_Store.reset();
    if (!MakeUserOnlyFile(path)) {
        DebugMessage("ERROR: CFacebookService: %s cannot be made readable by the user alone; "
                     "social posting stays off", path.c_str());
        return false;
    }
    m_Store = std::make_unique<CPrefs>(path, 0);
    return true;
}

bool CFacebookService::IsConfigured() const
{
    return m_AddressesValid && m_Store != nullptr && !m_Config.applicationId.empty() &&
           !m_Config.applicationSecret.empty() && !m_Config.refusedMarker.empty() &&
           !m_Config.pendingMarker.empty();
}

void CFacebookService::Update(float elapsedSeconds)
{
    if (m_FirstUpdate) {
        m_FirstUpdate = false;
        m_PreviousState = m_State;
    }
    // The answers of the requests are applied first, so a sign-in that
    // finished since the last frame is reported in this one.
    m_Worker.RunCompletions();
    m_Browser.Reap();
    const int32_t seen = m_State;
    switch (seen) {
    case FACEBOOK_AUTHORIZING:
        m_PollAccumulator += elapsedSeconds;
        if (m_PollAccumulator > POLL_INTERVAL_SECONDS) {
            m_AuthorizingTotal += m_PollAccumulator;
            m_PollAccumulator = 0.0f;
            if (m_AuthorizingTotal > AUTHORIZING_LIMIT_SECONDS) {
                m_AuthorizingTotal = 0.0f;
                m_State = FACEBOOK_TIMED_OUT;
            } else if (!m_PollInFlight) {
                PostPoll();
            }
        }
        break;
    case FACEBOOK_SIGNED_IN:
        if (m_PreviousState != FACEBOOK_SIGNED_IN) {
            Report(ESocialResult::SIGNED_IN);
        }
        break;
    case FACEBOOK_TIMED_OUT:
        Report(ESocialResult::TIMED_OUT);
        m_State = FACEBOOK_IDLE;
        break;
    case FACEBOOK_REFUSED:
        Report(ESocialResult::REFUSED);
        m_State = FACEBOOK_IDLE;
        break;
    default:
        break;
    }
    m_PreviousState = seen;
}

void CFacebookService::RefreshSignIn()
{
    BeginSignIn(false);
}

void CFacebookService::StartSignIn()
{
    BeginSignIn(true);
}

void CFacebookService::StartPhotoUpload(const std::string& imagePath, const std::string& message)
{
    if (!IsConfigured() || m_State != FACEBOOK_SIGNED_IN) {
        DebugMessage("WARNING: CFacebookService: not signed in; the picture is not posted");
        Report(ESocialResult::POST_FAILED);
        return;
    }
    // Copies: the main thread may sign in again while the upload runs.
    const SFacebookConfig config = m_Config;
    const std::string userId = m_UserId;
    const std::string userToken = m_UserToken;
    m_Worker.Post([this, config, userId, userToken, imagePath, message]() -> std::function<void()> {
        const EFacebookUpload outcome = UploadFacebookPhoto(config, userId, userToken, imagePath, message);
        return [this, outcome]() {
            if (outcome == EFacebookUpload::POSTED) {
                Report(ESocialResult::POSTED);
                return;
            }
            if (outcome == EFacebookUpload::JSON_ERROR) {
                m_State = FACEBOOK_IDLE;
                m_Store->SetString(FACEBOOK_SECTION, "FacebookUserCode", "");
            }
            Report(ESocialResult::POST_FAILED);
        };
    });
}

std::string CFacebookService::GetSignInState() const
{
    return MakeFacebookStateText(LoadValues());
}

std::string CFacebookService::GetRedirectUri() const
{
    return MakeFacebookRedirectUri(m_Config);
}

SFacebookSignIn CFacebookService::LoadValues() const
{
    SFacebookSignIn values;
    if (m_Store != nullptr) {
        values.uid = m_Store->GetString(FACEBOOK_SECTION, "FacebookUid", "");
        values.codeUid = m_Store->GetInt(FACEBOOK_SECTION, "FacebookUserCodeUid", 0);
        values.code = m_Store->GetString(FACEBOOK_SECTION, "FacebookUserCode", "");
        values.storedUserToken = m_Store->GetString(FACEBOOK_SECTION, "FacebookUserAccessToken", "");
    }
    values.appToken = m_AppToken;
    values.userToken = m_UserToken;
    values.userId = m_UserId;
    return values;
}

void CFacebookService::StoreValues(const SFacebookSignIn& values)
{
    const SFacebookSignIn stored = LoadValues();
    if (values.uid != stored.uid) {
        m_Store->SetString(FACEBOOK_SECTION, "FacebookUid", values.uid);
    }
    if (values.code != stored.code) {
        m_Store->SetString(FACEBOOK_SECTION, "FacebookUserCode", values.code);
    }
    if (values.storedUserToken != stored.storedUserToken) {
        m_Store->SetString(FACEBOOK_SECTION, "FacebookUserAccessToken", values.storedUserToken);
    }
    m_AppToken = values.appToken;
    m_UserToken = values.userToken;
    m_UserId = values.userId;
}

void CFacebookService::BeginSignIn(bool openBrowserOnFailure)
{
    m_State = FACEBOOK_IDLE;
    if (!IsConfigured()) {
        return;
    }
    if (m_Store->GetString(FACEBOOK_SECTION, "FacebookUserCode", "") == m_Config.refusedMarker) {
        m_Store->SetString(FACEBOOK_SECTION, "FacebookUserCode", "");
    }
    PostSignIn(openBrowserOnFailure);
}

void CFacebookService::PostSignIn(bool openBrowserOnFailure)
{
    SFacebookSignIn values = LoadValues();
    if (values.codeUid == 0) {
        values.codeUid = DrawCodeNumber();
        m_Store->SetInt(FACEBOOK_SECTION, "FacebookUserCodeUid", values.codeUid);
    }
    const uint32_t generation = ++m_SignInGeneration;
    const SFacebookConfig config = m_Config;
    m_Worker.Post([this, config, values, openBrowserOnFailure, generation]() mutable -> std::function<void()> {
        const bool signedIn = RunFacebookSignInSteps(config, values);
        return [this, values, signedIn, openBrowserOnFailure, generation]() {
            OnSignInDone(values, signedIn, openBrowserOnFailure, generation);
        };
    });
}

void CFacebookService::OnSignInDone(const SFacebookSignIn& values, bool signedIn, bool openBrowserOnFailure,
                                    uint32_t generation)
{
    StoreValues(values);
    if (generation != m_SignInGeneration) {
        return;
    }
    if (signedIn) {
        m_State = FACEBOOK_SIGNED_IN;
        return;
    }
    if (openBrowserOnFailure && m_State == FACEBOOK_IDLE) {
        OpenSignInDialog();
    }
}

void CFacebookService::PostPoll()
{
    m_PollInFlight = true;
    SFacebookSignIn values = LoadValues();
    const SFacebookConfig config = m_Config;
    const uint32_t generation = m_SignInGeneration;
    m_Worker.Post([this, config, values, generation]() mutable -> std::function<void()> {
        if (IsFacebookCode(config, values.code)) {
            const bool signedIn = RunFacebookSignInSteps(config, values);
            return [this, values, signedIn, generation]() {
                m_PollInFlight = false;
                StoreValues(values);
                if (signedIn && generation == m_SignInGeneration && m_State == FACEBOOK_AUTHORIZING) {
                    m_State = FACEBOOK_SIGNED_IN;
                }
            };
        }
        std::string code;
        const bool answered = PollFacebookCode(config, values, code);
        return [this, config, answered, code, generation]() {
            m_PollInFlight = false;
            // A failed ask stores nothing: an error text is no code.
            if (!answered || generation != m_SignInGeneration || m_State != FACEBOOK_AUTHORIZING) {
                return;
            }
            m_Store->SetString(FACEBOOK_SECTION, "FacebookUserCode", code);
            if (code == config.refusedMarker) {
                m_State = FACEBOOK_REFUSED;
            }
        };
    });
}

void CFacebookService::OpenSignInDialog()
{
    const SFacebookSignIn values = LoadValues();
    if (values.uid.empty()) {
        // Without an install id the code could never be collected.
        DebugMessage("ERROR: CFacebookService: no install id from the sign-in service; the sign-in is refused");
        m_State = FACEBOOK_REFUSED;
        return;
    }
    m_State = FACEBOOK_AUTHORIZING;
    m_PollAccumulator = 0.0f;
    const std::string url = m_Config.dialogUrl + "/dialog/oauth?client_id=" + EscapeForUrl(m_Config.applicationId) +
                            "&display=popup&scope=publish_stream&redirect_uri=" + GetRedirectUri() +
                            "&state=" + EscapeForUrl(MakeFacebookStateText(values));
    const bool opened = m_OpenBrowser ? m_OpenBrowser(url) : m_Browser.Open(url);
    if (!opened) {
        DebugMessage("WARNING: CFacebookService: the sign-in page could not be shown; waiting for the code anyway");
    }
}

void CFacebookService::Report(ESocialResult result)
{
    if (m_OnResult) {
        m_OnResult(result);
    }
}
