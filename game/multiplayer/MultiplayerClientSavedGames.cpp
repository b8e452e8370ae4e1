/*
 * Keeps the client's list of games saved on the online service and moves saves between the service
 * and this machine. A refresh releases the old entries, reads the service's pages and leaves a
 * helper thread fetching the images. Loading fetches one save, writes its game data to a local
 * file and copies its server, map and the local player's choices into the client and the game
 * context. Saving has two halves: one method picks a picture and sends a request, the other takes
 * a message with the save bytes and uploads both. Service calls run under m_ServiceLock, since
 * several threads share the service and m_SaveImagePath.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "platform/online/OnlineService.h"
#include "platform/os/KnownFolders.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/ResourceManager.h"
#include "engine/ScreenShotTask.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapSettings.h"
#include "game/Player/Player.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/World/World.h"
#include "game/multiplayer/MPSaveGameMsgData.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerClientThreads.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "platform/net/BitStream.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

// Games saved on the online service: the list with its images, deleting,
// loading (this player hosts the resumed game) and saving a running game.

namespace
{
// The upload marks its attachments with these two kinds, and the list and load code pick
// attachments by them, so both sides have to use the same numbers.
constexpr uint32_t SAVED_KIND_GAME = 2;
constexpr uint32_t SAVED_KIND_IMAGE = 5;
constexpr uint32_t SAVED_IMAGE_PARAMETER = 0;
// A still running image download is stopped only when it has not ended
// within this check.
constexpr uint32_t SAVED_DOWNLOAD_RUNNING_CHECK_MS = 50;
// The screenshot's image format of the draw manager: PNG.
constexpr uint32_t SAVED_SCREENSHOT_FORMAT = 3;
// A saved game of the largest map is a few megabytes; an image a few hundred
// kilobytes.
constexpr size_t MAX_SAVED_IMAGE_BYTES = 4u * 1024u * 1024u;
constexpr const char* SAVED_GAME_FOLDER = "Multiplayer";

// The images of the saved games live in the user folder: the download
// helper keeps service-named files there and nowhere else.
std::string SavedImagesFolder()
{
    return (std::filesystem::path(platform::GetUserFolder()) / "HALYX" / "Images").string();
}

// A name the service gave, as a plain file name; empty when it holds a
// folder part or nothing.
std::string PlainServiceFileName(const char* name)
{
    // Checked first because building a std::string from a null pointer is undefined.
    if (name == nullptr) {
        return std::string();
    }
    const std::string text = name;
    // A separator or a drive colon would let the joined path leave the images folder, and the dot
    // names are folders. "shot.png" passes; "a/shot.png" and "C:shot.png" come back empty.
    if (text.empty() || text == "." || text == ".." || text.find_first_of("/\\:") != std::string::npos) {
        return std::string();
    }
    return text;
}

// The file of the local player's crest as the resource manager indexes it;
// "" without a game, a crest or its file. The game thread's: it reads the
// world.
std::string LocalPlayerCrestFile()
{
    CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    const char* crest = local != nullptr ? local->GetLogoName() : nullptr;
    if (crest == nullptr || crest[0] == '\0') {
        return {};
    }
    const char* path = FindResourceFilePath(crest);
    std::error_code error;
    // The overload with an error code answers false for a file that can't be examined, where the
    // other one would throw.
    if (path == nullptr || !std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    return path;
}

// Reads a whole image and returns true only when it got every byte. The size is taken first, so an
// empty file or one above 4194304 bytes is refused before anything is loaded. After a failed read
// the vector can hold part of the file, so a caller must not use it.
bool ReadImageFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > MAX_SAVED_IMAGE_BYTES) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Comparing with the size measured before also catches a file that could not be opened, which
    // reads as 0 bytes, and one that changed in between.
    return !file.bad() && bytes.size() == size;
}
} // namespace

// Rebuilds the list from nothing and returns its new length. An entry taken from the old list
// stays usable afterwards only for a holder with a reference of its own.
int32_t CMultiplayerClient::RefreshSavedGameList()
{
    // 1.
    for (CMPSaveGameMsgData* saved : m_SavedGames) {
        saved->Release();
    }
    m_SavedGames.clear();
    m_SavedGameCount = 0;
    CThreadDownloadFileHelper* running = nullptr;
    {
        // The pointer is taken out under the lock, so no one else can find this helper any more,
        // and the slower stopping happens after the lock is let go.
        std::lock_guard<std::mutex> hold(m_ThreadLock);
        running = m_ImageDownloadThread;
        m_ImageDownloadThread = nullptr;
    }
    if (running != nullptr) {
        if (running->IsRunning(SAVED_DOWNLOAD_RUNNING_CHECK_MS) != 0) {
            running->Stop(1);
        }
        // Done for a helper that has already ended too: its object still has to be deleted.
        StopAndDeleteThread(running);
    }
    // 2.
    const std::string folder = SavedImagesFolder();
    std::error_code error;
    // A failure is not fatal here: the error code keeps it from throwing, and the list is still
    // built without its images.
    std::filesystem::create_directories(folder, error);
    // Created before the service is asked, because the loop below queues each image on it. It is
    // set going by Resume once the list is complete.
    auto* download = new CThreadDownloadFileHelper(this, folder, SAVED_KIND_IMAGE, SAVED_IMAGE_PARAMETER);
    // 3.
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        SQLNSaveListRequest request;
        request.pageSize = QLNGetLibraryMaxPageSize();
        // Pages count from 1. The loop ends when the service refuses a page or reports no more:
        // with 45 saves and a page size of 20, pages 1 and 2 report more and page 3 ends it.
        for (request.page = 1;; ++request.page) {
            SQLNSavedGameData* list = nullptr;
            uint32_t count = 0;
            int32_t more = 0;
            if (QLNGetSaveGameListExA(&request, &list, &count, &more) == 0) {
                // A refused first page simply leaves the list empty. A later one keeps what was
                // listed so far and is logged, since the list is then shorter than the service's.
                if (request.page > 1) {
                    DebugMessage("WARNING: Multiplayer client: saved games page %u was refused; %zu listed",
                                 request.page, m_SavedGames.size());
                }
                break;
            }
            for (uint32_t index = 0; index < count && list != nullptr; ++index) {
                const SQLNSavedGameData& entry = list[index];
                auto* saved = new CMPSaveGameMsgData();
                // The reference the list holds; the next refresh or DeleteSavedGame gives it back.
                saved->AddRef();
                saved->SetSavedGameID(entry.gameId);
                saved->SetTitleText(entry.name != nullptr ? entry.name : "");
                // The upload in SaveFailedGameOnService fills the fields of the same names with
                // the save's title and description.
                saved->SetSecondText(entry.firstText != nullptr ? entry.firstText : "");
                saved->SetThirdText(entry.secondText != nullptr ? entry.secondText : "");
                for (uint32_t at = 0; at < entry.attachmentCount && entry.attachments != nullptr; ++at) {
                    const SQLNSaveAttachment& attachment = entry.attachments[at];
                    const std::string source = attachment.sourceName != nullptr ? attachment.sourceName : "";
                    if (attachment.kind == SAVED_KIND_IMAGE) {
                        const std::string fileName = PlainServiceFileName(attachment.fileName);
                        if (fileName.empty()) {
                            DebugMessage("ERROR: Multiplayer client: saved game %u names an image '%s' that is no "
                                         "plain file name; not downloaded",
                                         entry.gameId, attachment.fileName != nullptr ? attachment.fileName : "");
                            // Skips this attachment only: the save stays in the list, without this
                            // picture.
                            continue;
                        }
                        saved->SetImageSource(source);
                        download->AddFile(source, fileName);
                        // The path is set before the file exists, as the download starts after the
                        // list is built. A reader of the picture must cope with a file that is not
                        // there yet.
                        saved->SetPicture((std::filesystem::path(folder) / fileName).string().c_str());
                    } else if (attachment.kind == SAVED_KIND_GAME) {
                        // Only a description of the game data is kept here; LoadSavedGame fetches
                        // the bytes themselves.
                        saved->SetSaveFileLength(int32_t(attachment.length));
                        saved->SetSaveFileText(std::to_string(attachment.value));
                        saved->SetSaveFileSource(source);
                    }
                }
                m_SavedGames.push_back(saved);
            }
            // Each page is freed before the next is requested, so nothing kept in an entry may
            // point into it.
            QLNFreeSavedGameDataListExA(list, count, 1);
            if (more == 0) {
                break;
            }
        }
    }
    // This count mirrors the size of the list, so whatever adds or removes entries has to set it
    // again.
    m_SavedGameCount = uint32_t(m_SavedGames.size());
    // 4.
    {
        // Stored under the lock so that a later refresh finds this helper and can stop it.
        std::lock_guard<std::mutex> hold(m_ThreadLock);
        m_ImageDownloadThread = download;
    }
    download->Resume();
    AddResourceFilePath(folder.c_str(), "*.png");
    return int32_t(m_SavedGames.size());
}

// Deletes a save on the service and drops its entry from the list. The result is the service's
// answer alone: the entry leaves the local list either way, and a save the service kept can appear
// again with the next refresh.
int CMultiplayerClient::DeleteSavedGame(CMPSaveGameMsgData* entry)
{
    if (entry == nullptr) {
        return 0;
    }
    int deleted = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        deleted = QLNDeleteSaveGame(entry->GetSavedGameID()) != 0 ? 1 : 0;
    }
    for (auto it = m_SavedGames.begin(); it != m_SavedGames.end(); ++it) {
        if (*it == entry) {
            m_SavedGames.erase(it);
            m_SavedGameCount = uint32_t(m_SavedGames.size());
            // Gives back the list's reference, which may be the last one, so the entry is not
            // touched after this. The loop has to end here too, because the erase made its
            // iterator invalid.
            entry->Release();
            break;
        }
    }
    return deleted;
}

// Fetches a save and prepares this player to host it. Returns 1 once the service has delivered the
// save; whether its game data reached the disk shows in m_LoadedSavedGamePath, which is empty
// until the file has been written. A null entry only clears what an earlier load left behind.
int CMultiplayerClient::LoadSavedGame(CMPSaveGameMsgData* entry)
{
    // 1.
    if (m_SavedGameBeingLoaded != nullptr) {
        // Released before the new reference is taken, so when the same entry is loaded twice
        // something else, such as the list, must still hold it.
        m_SavedGameBeingLoaded->Release();
        m_SavedGameBeingLoaded = nullptr;
    }
    m_LoadedSavedGamePath.clear();
    if (entry == nullptr) {
        return 0;
    }
    // 2.
    SQLNSavedGameData* data = nullptr;
    int loaded = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        // Success needs both a non-zero answer and data, since everything after this reads through
        // the pointer.
        loaded = QLNLoadGameExA(entry->GetSavedGameID(), &data) != 0 && data != nullptr ? 1 : 0;
    }
    if (loaded == 0) {
        // 6.
        LeaveGame(0);
        std::string message;
        bool haveResponse = false;
        {
            CRecursiveLockGuard hold(m_ServiceLock);
            SQLNResponseData* response = nullptr;
            if (QLNGetLastResponseDataExA(QLN_RESPONSE_LOAD_GAME, &response) != 0 && response != nullptr) {
                haveResponse = true;
                // Copied while the response still exists; it is freed on the next line, and the
                // message box is queued after the lock is let go.
                message = response->message != nullptr ? response->message : "";
                QLNFreeResponseDataExA(response);
            }
        }
        if (haveResponse) {
            QueueMessageBoxText("Error", message);
        }
        return 0;
    }
    // 3. The player who loads a saved game hosts it. It is a custom game:
    // left as a quick match (the client's first mode), the connection would
    // start a match instead of handing the others the saved game.
    SetLocalHost(1);
    m_QuickMatch = 0;
    m_LoadingSavedGame = 1;
    // A reference of its own, because a refresh or a delete may drop the list's while this game is
    // being loaded.
    entry->AddRef();
    m_SavedGameBeingLoaded = entry;
    CGameContext& context = GetShellGameContext();
    for (uint32_t at = 0; at < data->attachmentCount && data->attachments != nullptr; ++at) {
        const SQLNSaveAttachment& attachment = data->attachments[at];
        if (attachment.kind != SAVED_KIND_GAME || attachment.bytes == nullptr || attachment.length == 0) {
            continue;
        }
        // The file is named by the saved game's id, never by the service's name.
        std::string path;
        CSaveGameFileManager* manager = GetSaveGameFileManager();
        // Save 1234 becomes "Online1234" in the "Multiplayer" folder. Loading it again gives the
        // same path and overwrites the earlier file.
        const std::string name = "Online" + std::to_string(entry->GetSavedGameID());
        if (manager == nullptr || manager->MakeSavePath(SAVED_GAME_FOLDER, name.c_str(), path) == 0) {
            DebugMessage("ERROR: Multiplayer client: saved game %u has nowhere to go", entry->GetSavedGameID());
            break;
        }
        std::error_code folderError;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), folderError);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(attachment.bytes), std::streamsize(attachment.length));
        // Flushed and tested here because an error that appears only when the stream closes, such
        // as a full disk, would go unnoticed. The path is recorded after this test, so it never
        // names a file that failed to write.
        if (!file.flush()) {
            DebugMessage("ERROR: Multiplayer client: saved game %u could not be written to %s",
                         entry->GetSavedGameID(), path.c_str());
            break;
        }
        m_LoadedSavedGamePath = path;
    }
    // Without game data the server address, the map and the game number stay as they were.
    if (const SQLNGameData* game = data->game) {
        m_MaxPlayers = int32_t(game->maxPlayers);
        // The screenshot and the uploaded files of later saves are named after this number.
        context.SetMultiplayerGameNumber(int32_t(game->gameId));
        context.SetGameName(game->gameName);
        // A configured override wins over the address in the save. Either way the address has to
        // be set before the connect below, which reads it back.
        if (m_ServerOverride) {
            SetServerAddress(m_ServerOverrideHost, m_ServerOverridePort);
        } else {
            SetServerAddress(game->serverHost != nullptr ? game->serverHost : "", game->serverPort);
        }
        if (m_Engine != nullptr) {
            m_Engine->ConnectToHostAddress(GetServerAddress(), 0, 1);
        }
        if (MapManager* maps = GetMapManager()) {
            SmartPtr<CMultiplayerMapData> map;
            // The id is tried first and the name only when the id finds nothing. If both fail, the
            // map settings are left alone.
            map.Attach(maps->FindMapByID(int32_t(game->mapId)));
            if (!map && game->mapName != nullptr) {
                map.Attach(maps->FindMap(game->mapName));
            }
            if (map) {
                if (CMapSettings* settings = context.GetMapSettings()) {
                    settings->SetMapFile(map->GetInternalName(), 0);
                }
                ApplyOnlineMapSettings(map.Get());
            }
        }
    }
    // 4.
    if (data->players != nullptr && data->playerCount > 0) {
        // Cleared so that loading the same entry again replaces its players and does not add them
        // twice.
        entry->ClearPlayers();
        const uint32_t localId = GetLocalServiceId();
        for (uint32_t index = 0; index < data->playerCount; ++index) {
            const SQLNPlayerData& player = data->players[index];
            // The test for 0 keeps a client without a service id from matching a player entry
            // whose id is also 0.
            if (player.playerId == localId && localId != 0) {
                CFactionConfig* faction = FindFactionByEntityID(int32_t(player.factionId));
                // An unknown faction is passed on as null, whereas an unknown champion below
                // leaves the sovereign unchanged.
                SetLocalFaction(faction);
                if (faction != nullptr) {
                    faction->Release();
                }
                if (CUnitType* sovereign = FindUnitTypeByChampionID(player.champion)) {
                    ChooseSovereign(sovereign->GetInternalName());
                    sovereign->Release();
                }
                SetAllyID(int32_t(player.allyId));
            }
            char* xml = nullptr;
            {
                CRecursiveLockGuard hold(m_ServiceLock);
                xml = QLNGetPlayerDataAsXMLA(player.playerId);
            }
            if (xml != nullptr) {
                // The service's string is freed only after AddPlayer has read it, and the lock is
                // not held during that call.
                entry->AddPlayer(player.playerId, xml);
                CRecursiveLockGuard hold(m_ServiceLock);
                QLNFreeStringA(xml);
            }
        }
    }
    // 5.
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        // Freed last, because the game, the players and the attachments read above all belong to
        // this block. The breaks in the attachment loop leave only that loop, so a failed write
        // still gets here.
        QLNFreeSavedGameDataExA(data, 1);
    }
    NoteStateChange();
    return 1;
}

// Builds the picture's path from the current game number, so it changes with the game. Going
// through uint32_t makes a negative number print alike on every platform: 77 gives "77.png" and -1
// gives "4294967295.png", well within the 32 characters.
std::string CMultiplayerClient::GetSaveScreenshotPath() const
{
    char name[32];
    std::snprintf(name, sizeof(name), "%lu.png",
                  static_cast<unsigned long>(uint32_t(GetShellGameContext().GetMultiplayerGameNumber())));
    return (std::filesystem::path(platform::GetUserFolder()) / "screenshots" / name).string();
}

// First half of saving a running game: it prepares the picture and sends a request that is a
// header without a body. The result tells only whether the request was sent, not whether anything
// was saved.
int CMultiplayerClient::RequestSaveGameUpload()
{
    const std::string path = GetSaveScreenshotPath();
    if (GetDrawManager() != nullptr) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        const CBasicGameShell* shell = GetBasicGameShell();
        // Without a shell the screenshot is requested with a size of 0 by 0.
        const uint32_t width = shell != nullptr ? uint32_t(shell->GetDisplayWidth()) : 0;
        const uint32_t height = shell != nullptr ? uint32_t(shell->GetDisplayHeight()) : 0;
        CreateDrawManagerScreenShot(path.c_str(), SAVED_SCREENSHOT_FORMAT, false, width, height);
    }
    const std::string crest = LocalPlayerCrestFile();
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        // The crest is preferred to the screenshot whenever its file exists. The path is stored
        // under the service lock because SaveFailedGameOnService reads it on another thread.
        m_SaveImagePath = crest.empty() ? path : crest;
    }
    COrvaneGameMsgHeader header;
    return SendGameMessage(header, MP_MSG_EXTENDED, ORVANE_MP_MSG_FAILED_TO_LOAD_GAME, nullptr);
}

// Second half of saving: uploads the save data from the message with the chosen picture. Returns 1
// only when the service accepted it.
int CMultiplayerClient::SaveFailedGameOnService(COrvaneGameMsgHeader& header)
{
    SMPFailedToLoadGameBody body;
    if (ReadFailedToLoadGameBody(header.GetStream(), body) == 0 || body.saveBytes.empty()) {
        EchoDebugMessage("WARNING: CMultiplayerClient: a game to save on the service came without its save data; "
                         "nothing saved");
        return 0;
    }
    const unsigned long gameId = static_cast<unsigned long>(uint32_t(GetShellGameContext().GetMultiplayerGameNumber()));
    char saveName[32];
    char imageName[32];
    std::snprintf(saveName, sizeof(saveName), "%lu.Orvsav", gameId);
    std::snprintf(imageName, sizeof(imageName), "%lu.png", gameId);
    // Read here, on the engine thread: the picture was chosen on the game
    // thread with the request.
    std::string imagePath;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        // The stored path is empty when no request was made on this client; the screenshot path of
        // the current game is used then.
        imagePath = m_SaveImagePath.empty() ? GetSaveScreenshotPath() : m_SaveImagePath;
    }
    std::vector<uint8_t> image;
    // A missing or oversized picture does not stop the save: the image attachment then goes out
    // with null bytes and length 0.
    if (!ReadImageFile(imagePath, image)) {
        image.clear();
    }
    // The attachments and names only point into the local buffers, the message body and the image,
    // so all of those must stay alive and unchanged until the upload call returns.
    SQLNSaveAttachment attachments[2];
    attachments[0].kind = SAVED_KIND_GAME;
    attachments[0].fileName = saveName;
    attachments[0].bytes = body.saveBytes.data();
    attachments[0].length = uint32_t(body.saveBytes.size());
    attachments[0].value = 1;
    attachments[1].kind = SAVED_KIND_IMAGE;
    attachments[1].fileName = imageName;
    attachments[1].bytes = image.empty() ? nullptr : image.data();
    attachments[1].length = uint32_t(image.size());
    attachments[1].value = 1;
    SQLNSaveNames names;
    names.firstText = body.title.c_str();
    names.secondText = body.description.c_str();
    names.value = body.turn;
    int saved = 0;
    {
        CRecursiveLockGuard hold(m_ServiceLock);
        saved = QLNSaveGameWithOptionsExA(&names, attachments, 2) != 0 ? 1 : 0;
    }
    if (saved == 0) {
        EchoDebugMessage("ERROR: CMultiplayerClient: the service did not take the saved game %lu (%zu bytes)", gameId,
                         body.saveBytes.size());
        return 0;
    }
    // Counts accepted saves only; the refusals above return before it.
    ++m_ServiceSaveCount;
    EchoDebugMessage("Multiplayer client: game %lu saved on the service (turn %u, %zu bytes)", gameId, body.turn,
                     body.saveBytes.size());
    return 1;
}
