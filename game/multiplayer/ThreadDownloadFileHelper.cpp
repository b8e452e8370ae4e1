/*
 * Downloads a queue of files into one folder, one file for each call of Run. AddFile checks the
 * name and the folder and appends to two parallel lists; Run works through them with m_Next,
 * returning 1 while files remain and 0 once the queue is done. Images are checked after the
 * download, and their folder is registered as a resource path after the last one.
 */
#include "game/multiplayer/MultiplayerClientThreads.h"

#include "platform/online/OnlineService.h"
#include "platform/os/KnownFolders.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/ResourceManager.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/PeerFiles.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{
constexpr uint8_t DOWNLOAD_PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Whether folder lies inside the user folder (the folder itself included),
// judged on the paths with "." and ".." and links resolved as far as they exist.
bool IsDownloadInsideUserFolder(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path user = std::filesystem::weakly_canonical(platform::GetUserFolder(), error);
    if (error) {
        return false;
    }
    // The folder need not exist yet: the existing part of the path is resolved and the rest is
    // only normalized.
    const std::filesystem::path target = std::filesystem::weakly_canonical(folder, error);
    if (error) {
        return false;
    }
    auto userPart = user.begin();
    auto targetPart = target.begin();
    for (; userPart != user.end(); ++userPart, ++targetPart) {
        if (userPart->empty()) {
            continue;   // the trailing separator's empty part
        }
        // Whole path parts are compared, not text: a plain prefix test would take /data/user2 for
        // a folder inside /data/user.
        if (targetPart == target.end() || *targetPart != *userPart) {
            return false;
        }
    }
    return true;
}

// A downloaded image is kept only when it is a PNG of bounded size; 0 with
// an "ERROR: " line and the file removed otherwise.
int KeepDownloadedImage(const std::filesystem::path& path)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    uint8_t head[sizeof(DOWNLOAD_PNG_SIGNATURE)] = {};
    bool isPng = false;
    // The error is tested first because size means nothing after a failed lookup. A file shorter
    // than the signature cannot be a PNG and is not opened.
    if (!error && size >= sizeof(head)) {
        std::ifstream file(path, std::ios::binary);
        file.read(reinterpret_cast<char*>(head), sizeof(head));
        // The stream state counts as well as the bytes, since a failed open or a short read leaves
        // head without the full signature.
        isPng = file && std::memcmp(head, DOWNLOAD_PNG_SIGNATURE, sizeof(head)) == 0;
    }
    if (!error && isPng && size <= MAX_PEER_AVATAR_BYTES) {
        return 1;
    }
    EchoDebugMessage("ERROR: the downloaded image %s is dropped: not a PNG of at most %zu bytes",
                     path.string().c_str(), MAX_PEER_AVATAR_BYTES);
    std::filesystem::remove(path, error);
    return 0;
}
} // namespace

CThreadDownloadFileHelper::CThreadDownloadFileHelper(CMultiplayerClient* client, const std::string& folder,
                                                     uint32_t kind, uint32_t parameter)
    : CThreadHelper(0, 1, 0, CMultiplayerClient::WORKER_PAUSE_MS), m_Client(client), m_Folder(folder), m_Kind(kind),
      m_Parameter(parameter)
{
}

CThreadDownloadFileHelper::~CThreadDownloadFileHelper() = default;

int CThreadDownloadFileHelper::AddFile(const std::string& source, const std::string& fileName)
{
    // The result 0 covers empty arguments, refused names or folders, and files that already exist.
    // Only the refusals write a log line.
    if (source.empty() || fileName.empty()) {
        return 0;
    }
    // The service names the files: a name that leaves the folder, or an
    // image that is not a ".png", would let it write anywhere or anything.
    const bool nameAccepted = m_Kind == CThreadDownloadFileHelper::IMAGE_FILE_KIND ? IsAcceptablePeerAvatarName(fileName) : IsPlainFileName(fileName);
    if (!nameAccepted) {
        EchoDebugMessage("ERROR: the download \"%s\" is refused: \"%s\" is not a plain file name%s", source.c_str(),
                         fileName.c_str(), m_Kind == CThreadDownloadFileHelper::IMAGE_FILE_KIND ? " ending in .png" : "");
        return 0;
    }
    if (!IsDownloadInsideUserFolder(m_Folder)) {
        EchoDebugMessage("ERROR: the download \"%s\" is refused: the folder %s is outside the user folder",
                         source.c_str(), m_Folder.c_str());
        return 0;
    }
    std::error_code error;
    // A file that is already there is kept and not fetched again.
    if (std::filesystem::exists(std::filesystem::path(m_Folder) / fileName, error)) {
        return 0;
    }
    // Both lists grow together, because Run uses one index for the source and its file name.
    m_Sources.push_back(source);
    m_FileNames.push_back(fileName);
    return 1;
}

int CThreadDownloadFileHelper::Run(uint32_t /*elapsedMs*/)
{
    // Reached when nothing was queued or the queue has already been worked through.
    if (m_Next >= m_Sources.size()) {
        return 0;
    }
    SQLNDownloadRequest request;
    // The request only points into the helper's own strings, so these must not change while the
    // call uses them.
    request.sourceName = m_Sources[m_Next].c_str();
    request.targetFolder = m_Folder.c_str();
    request.fileName = m_FileNames[m_Next].c_str();
    request.fileKind = m_Kind;
    request.parameter = m_Parameter;
    // A failed download is logged and not tried again, as m_Next moves on in either case.
    if (QLNRequestFileDownloadExA(&request, 0, 0) == 0) {
        DebugMessage("WARNING: the download \"%s\" failed; the file %s stays missing", request.sourceName,
                     request.fileName);
    } else if (m_Kind == CThreadDownloadFileHelper::IMAGE_FILE_KIND) {
        // The result is not needed: a rejected image has already been logged and removed.
        KeepDownloadedImage(std::filesystem::path(m_Folder) / m_FileNames[m_Next]);
    }
    ++m_Next;
    // With three files queued, the first two calls return 1 and the third returns 0.
    if (m_Next < m_Sources.size()) {
        return 1;
    }
    // Done once for the whole folder after the last file, even if some of the downloads failed.
    if (m_Kind == CThreadDownloadFileHelper::IMAGE_FILE_KIND) {
        AddResourceFilePath(m_Folder.c_str(), "*.png");
    }
    return 0;
}
