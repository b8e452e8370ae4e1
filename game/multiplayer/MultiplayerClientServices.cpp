/*
 * Copies the signed-in user's data from the online service into the local player record and the
 * quick-match screen, and handles three smaller requests: asking about auto-login, waking the
 * update-check worker and showing an achievement dialog. User setup creates the record on first
 * use, then fills in sovereign and faction before name, avatar, league and rank. Calls to the
 * service library run under m_ServiceLock, which is taken before m_RecordLock when both are
 * needed. The update worker's creation and wake-up are guarded by m_ThreadLock instead, and the
 * auto-login answer is remembered in the registry.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "platform/online/OnlineService.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Registry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SmartPtr.h"
#include "engine/ResourceManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Screens/MultiplayerPrompts.h"
#include "game/Shell/GameGlobals.h"
#include "game/multiplayer/MultiplayerClientThreads.h"
#include "game/multiplayer/PeerFiles.h"
#include "game/multiplayer/PlayerMPData.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

// The service's user-level features: the local user, the auto-login
// question, the update check and achievements.

namespace
{
constexpr const char* SERVICES_QUICK_MATCH_SCREEN = "QuickMatchScreen";
constexpr int32_t SERVICES_POPUP_MESSAGE_BOX = 61;
// Where the registry value lives when there is no shell (tools, tests).
constexpr const char* FALLBACK_REGISTRY_KEY = "SOFTWARE\\Quentari\\Pellory.net\\Sundermoor";
constexpr const char* AUTO_LOGIN_PROMPT_VALUE = "AutoLoginPrompt";

// Whether path lies inside folder (judged with "." and ".." and links
// resolved as far as they exist).
bool IsAvatarInsideFolder(const std::filesystem::path& path, const std::string& folder)
{
    // The error_code overloads report failure through this variable instead of throwing, so a path
    // that can't be resolved counts as outside.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error || folder.empty()) {
        return false;
    }
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    if (error) {
        return false;
    }
    // Compares whole path components, so a folder that merely shares a prefix doesn't match: with
    // base /u/a, /u/a/x.png gives "x.png" and passes, while /u/ab/x.png gives "../ab/x.png" and
    // fails. The result is empty when no relative path exists, for example between two drives.
    const std::filesystem::path relative = target.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

// The service names the avatar file: it must be a ".png" of bounded size
// inside the folders the library downloads to (the user and shared
// folders), or it is not used. 0 with an "ERROR: " line.
int IsAcceptableAvatarFile(const std::string& path)
{
    const std::filesystem::path file(path);
    std::error_code error;
    // A missing or unreadable file sets error, which the condition below rejects. The folder
    // checks use their own error variable, so this one keeps its value until then.
    const uintmax_t size = std::filesystem::file_size(file, error);
    const bool inside = IsAvatarInsideFolder(file, platform::GetUserFolder()) || IsAvatarInsideFolder(file, platform::GetSharedFolder());
    if (!IsAcceptablePeerAvatarName(file.filename().string()) || !inside || error || size > MAX_PEER_AVATAR_BYTES) {
        EchoDebugMessage("ERROR: Multiplayer client: the service's avatar file %s is not used: a .png of at most %zu "
                         "bytes in the user or shared folder is",
                         path.c_str(), MAX_PEER_AVATAR_BYTES);
        return 0;
    }
    return 1;
}

std::string AutoLoginRegistryKey()
{
    // The prompt's read and write both use the key returned here, so the remembered answer is
    // found again under the same shell.
    CBasicGameShell* shell = GetBasicGameShell();
    return shell != nullptr ? shell->GetRegistryBaseKey() : std::string(FALLBACK_REGISTRY_KEY);
}
} // namespace

// --- The local user ---------------------------------------------------------------------------

void CMultiplayerClient::SetUpLocalUser()
{
    // The service lock before the record's: the log-in holds the service
    // lock when the library's callback sets the user up.
    CRecursiveLockGuard serviceFirst(m_ServiceLock);
    CRecursiveLockGuard hold(m_RecordLock);
    // 1.
    if (m_LocalRecord == nullptr) {
        // Created once and kept: later calls refresh the same record, so the sovereign and faction
        // names it already holds are tried first below.
        m_LocalRecord = new CPlayerMPData;
        m_LocalRecord->SetLocal(true);
        m_LocalRecord->SetBuildNumber(GAME_BUILD_NUMBER);
    }
    // 2.
    {
        // Already held by this thread from the top of the method; the lock is recursive, so taking
        // it again doesn't block.
        CRecursiveLockGuard service(m_ServiceLock);
        // Gives the record an id even when step 4 gets no user data; when it does, the id from
        // that data replaces this one.
        m_LocalRecord->SetServicePlayerID(QLNGetUserPlayerID());
    }
    // 3. Only once the definitions are there.
    if (GetFactionCount() > 0) {
        // The lookup hands over a reference, released at the end of this step. The pointer is
        // reassigned only while it is null, so there is never more than one to release.
        CUnitType* sovereign = FindUnitTypeByName(m_LocalRecord->GetSovereignName().c_str());
        std::string sovereignName = m_LocalRecord->GetSovereignName();
        if (sovereign == nullptr) {
            CPrefs* prefs = GetPrefs();
            // Second choice when the record's name matches no unit type: the last sovereign saved
            // in the preferences, or the built-in default if there are no preferences or no saved
            // entry.
            sovereignName =
                prefs != nullptr ? prefs->GetString("RaceSetup", "LastSovereign", "Sovereign_Corwen") : "Sovereign_Corwen";
            sovereign = FindUnitTypeByName(sovereignName.c_str());
            if (sovereign == nullptr) {
                DebugMessage("MULTIPLAYER WARNING: Cannot find a sovereign for initializing the local player, invalid "
                             "sovereign internal name %s",
                             sovereignName.c_str());
            }
        }
        // Runs even when neither lookup found a unit type; the name then is the one from the
        // preferences or the default.
        ChooseSovereign(sovereignName.c_str());
        CFactionConfig* faction = FindFactionByName(m_LocalRecord->GetFactionName().c_str());
        // The record's own faction wins. Otherwise the sovereign's faction to lead is tried, and a
        // random major faction is the last resort, also when there is no sovereign at all.
        if (faction == nullptr && sovereign != nullptr) {
            faction = FindFactionByName(sovereign->GetFactionToLead().c_str());
            if (faction == nullptr) {
                DebugMessage("MULTIPLAYER WARNING: Sovereign %s has invalid faction to lead %s, picking a random "
                             "faction",
                             sovereignName.c_str(), sovereign->GetFactionToLead().c_str());
            }
        }
        if (faction == nullptr) {
            faction = GetRandomMajorFaction();
        }
        SetLocalFaction(faction);
        if (faction != nullptr) {
            faction->Release();
        }
        if (sovereign != nullptr) {
            sovereign->Release();
        }
    }
    // 4. The service's view of the user, with the quick-match screen's
    // league and rank.
    CRecursiveLockGuard service(m_ServiceLock);
    // The nickname belongs to the library, so it is copied into m_UserNick before being handed
    // back to be freed.
    if (char* nick = QLNGetUserNickA()) {
        m_UserNick = nick;
        QLNFreeStringA(nick);
    }
    if (SQLNPlayerData* user = QLNGetUserPlayerDataExA()) {
        // Points into the user data, so it must not be used after QLNFreePlayerDataExA below. A
        // null name becomes an empty one.
        const char* name = user->name != nullptr ? user->name : "";
        QLNSetIRCUserInfoA(name, 0, 0, 0);
        m_LocalRecord->SetPlayerName(name);
        m_LocalRecord->SetServicePlayerID(user->playerId);
        const char* avatarText = QLNGetUserAvatarImageFilenameA();
        const std::string avatar = avatarText != nullptr ? avatarText : "";
        // No avatar counts as accepted, which skips the file check and its "ERROR: " line. A
        // refused file leaves the record with an empty avatar, replacing any earlier one.
        const int avatarAccepted = avatar.empty() || IsAcceptableAvatarFile(avatar);
        m_LocalRecord->SetAvatarImageFile(avatarAccepted ? avatar : std::string());
        char leagueKey[32];
        // The league number selects the text to show: league 3 looks up "League3".
        std::snprintf(leagueKey, sizeof(leagueKey), "League%lu", static_cast<unsigned long>(user->league));
        SetOverlayControlText(SERVICES_QUICK_MATCH_SCREEN, "LeagueValue", GetClientText(leagueKey));
        char rankText[16];
        std::snprintf(rankText, sizeof(rankText), "%lu", static_cast<unsigned long>(user->rank));
        // Rank 0 shows the "Unranked" text instead of the digit.
        SetOverlayControlText(SERVICES_QUICK_MATCH_SCREEN, "RankBadge", user->rank == 0 ? GetClientText("Unranked") : rankText);
        QLNFreePlayerDataExA(user);
        // Uses the copied path, so it can run after the user data is freed. A refused file never
        // reaches the resource files.
        if (avatarAccepted && !avatar.empty()) {
            AddResourceFile(avatar.c_str());
        }
    }
}

// --- The auto-login question ------------------------------------------------------------------

int CMultiplayerClient::ShowAutoLoginPrompt()
{
    if (m_AutoLogin.load() != 0) {
        return 0;
    }
    const std::string key = AutoLoginRegistryKey();
    // Stays 0 when the value can't be read, so a first start asks the question.
    uint32_t asked = 0;
    if (platform::RegistryReadDword(platform::REGISTRY_CURRENT_USER, key, AUTO_LOGIN_PROMPT_VALUE, asked) &&
        asked != 0) {
        return 0;
    }
    SmartPtr<CAutoLoginPrompt> prompt(new CAutoLoginPrompt);
    QueuePopup(SERVICES_POPUP_MESSAGE_BOX, prompt.Get());
    // Written as soon as the prompt is queued, without waiting for an answer, so the question
    // isn't repeated on a later call. A failed write still returns 1, because the prompt is
    // queued.
    if (!platform::RegistryWriteDword(platform::REGISTRY_CURRENT_USER, key, AUTO_LOGIN_PROMPT_VALUE, 1)) {
        DebugMessage("WARNING: Multiplayer client: \"%s\" could not be written; the question may come again",
                     AUTO_LOGIN_PROMPT_VALUE);
    }
    return 1;
}

// --- The update check -------------------------------------------------------------------------

int CMultiplayerClient::CheckForUpdate()
{
    {
        // The inner scope releases the service lock before m_ThreadLock is taken, so this method
        // never holds both.
        CRecursiveLockGuard hold(m_ServiceLock);
        if (QLNVerifyInternetConnected() == 0) {
            return 0;
        }
    }
    CThreadUpdateCheckHelper* thread = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_ThreadLock);
        // Checked and created under the lock, so simultaneous callers share one worker. Resume
        // lets it run, but it does no work until its wait event is set.
        if (m_UpdateCheckThread == nullptr) {
            m_UpdateCheckThread = new CThreadUpdateCheckHelper(this);
            m_UpdateCheckThread->Resume();
        }
        thread = m_UpdateCheckThread;
        // A check is already pending or the state is nonzero: the caller still gets 1, but the
        // event isn't set again.
        if (m_UpdateCheckPending.load() != 0 || m_UpdateCheckState.load() != 0) {
            return 1;
        }
        // Set before the event, so the woken thread finds the request already marked.
        m_UpdateCheckPending = 1;
        thread->SetWaitForEvent();
    }
    return 1;
}

// --- Achievements -----------------------------------------------------------------------------

int CMultiplayerClient::UnlockAchievement(uint32_t achievementId)
{
    CRecursiveLockGuard hold(m_ServiceLock);
    if (QLNIsLoggedIn() == 0) {
        return 0;
    }
    const uint32_t user = QLNGetUserPlayerID();
    // The list is cached per user. It is read again when the user id differs from the cached one,
    // or when the cache is empty.
    if (m_Achievements == nullptr || m_AchievementCount == 0 || m_AchievementsUserId != user) {
        QLNFreeAchievementsListExA(m_Achievements, m_AchievementCount, 1);
        // Cleared before the new read, so the freed list can't be reached through the members.
        m_Achievements = nullptr;
        m_AchievementCount = 0;
        m_AchievementsUserId = user;
        if (QLNGetPlayerAchievementsByIDExA(&m_Achievements, &m_AchievementCount, user) == 0) {
            DebugMessage("WARNING: Multiplayer client: the achievements of user %lu could not be read",
                         static_cast<unsigned long>(user));
            return 0;
        }
    }
    for (uint32_t index = 0; index < m_AchievementCount; ++index) {
        // A reference, not a copy: the posted mark has to land in the cached list to stop a second
        // dialog.
        SQLNAchievement& entry = m_Achievements[index];
        if (entry.achievementId != achievementId || entry.posted != 0) {
            continue;
        }
        // Marked first: a dialog the service failed to show is not tried
        // again for this list either.
        entry.posted = 1;
        return QLNPostAchievementsDialogExA(&entry, 1, 4) != 0 ? 1 : 0;
    }
    // No unposted entry has this id: it is unknown or was already posted. Callers see the same 0
    // when nobody is logged in, the list can't be read or the dialog fails.
    return 0;
}
