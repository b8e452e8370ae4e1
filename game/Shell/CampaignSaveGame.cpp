#include "game/Shell/CampaignSaveGame.h"

#include "engine/Core/DebugLog.h"
#include "game/Shell/GameStart.h"
#include "platform/os/KnownFolders.h"

#include <filesystem>
#include <system_error>

namespace
{
// The names come from trigger files: a plain file name only, so a save can
// never land outside the campaign save folder.
bool IsPlainSaveName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find("..") != std::string::npos) {
        return false;
    }
    for (const char c : name) {
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}
} // namespace

std::string GetCampaignSaveFolder()
{
    return platform::GetUserFolder() + "/Saves/Campaign";
}

int SaveCampaignGame(const char* name)
{
    const std::string saveName = name != nullptr ? name : "";
    if (!IsPlainSaveName(saveName)) {
        EchoDebugMessage("ERROR: SaveCampaignGame: '%s' is no plain save name; nothing saved", saveName.c_str());
        return 0;
    }
    const std::string folder = GetCampaignSaveFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        EchoDebugMessage("ERROR: SaveCampaignGame: the folder %s cannot be made", folder.c_str());
        return 0;
    }
    const std::string path = folder + "/" + saveName + ".sav";
    if (SaveGameFile(path.c_str()) == 0) {
        EchoDebugMessage("ERROR: SaveCampaignGame: the game could not be saved into %s", path.c_str());
        return 0;
    }
    return 1;
}
