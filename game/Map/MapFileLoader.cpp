#include "game/Map/MapFileLoader.h"

#include "platform/os/FileSearch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/Data/XMLTextCoding.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapSaver.h"
#include "game/World/IGameContext.h"
#include "game/multiplayer/MapManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace
{
std::string WithForwardSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The existing file a data path names, whatever its letter case; empty when
// there is none.
std::string FindExistingFile(const std::filesystem::path& path)
{
    const std::string resolved = platform::ResolvePathCase(path.string());
    std::error_code error;
    if (std::filesystem::is_regular_file(resolved, error)) {
        return resolved;
    }
    return std::string();
}

// Whether the file lies below the folder (both made absolute, "." and ".."
// resolved, symbolic links followed where they exist).
bool IsInsideFolder(const std::string& file, const std::string& folder)
{
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error) {
        return false;
    }
    const std::filesystem::path target = std::filesystem::weakly_canonical(file, error);
    if (error) {
        return false;
    }
    auto baseIt = base.begin();
    auto targetIt = target.begin();
    for (; baseIt != base.end(); ++baseIt, ++targetIt) {
        if (baseIt->empty()) {
            continue;
        }
        if (targetIt == target.end() || *baseIt != *targetIt) {
            return false;
        }
    }
    return targetIt != target.end();
}

std::string FindMapByName(const std::string& baseName, int tactical, const CDataDefObject* campaign,
                          const SMapFolders& folders)
{
    const std::string fileName = baseName + ".xml";
    if (!folders.dataFolder.empty()) {
        std::filesystem::path candidate = std::filesystem::path(folders.dataFolder) / "Maps";
        if (tactical != 0) {
            candidate /= "TacticalMaps";
        } else if (campaign != nullptr) {
            candidate /= "Campaigns";
        }
        const std::string found = FindExistingFile(candidate / fileName);
        if (!found.empty()) {
            return found;
        }
    }
    // Campaign maps ship with the game only.
    if (!folders.userFolder.empty() && (tactical != 0 || campaign == nullptr)) {
        std::filesystem::path candidate = std::filesystem::path(folders.userFolder) / "Maps";
        if (tactical != 0) {
            candidate /= "TacticalMaps";
        }
        return FindExistingFile(candidate / fileName);
    }
    return std::string();
}

bool HasElementChild(const pugi::xml_node& node)
{
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) {
            return true;
        }
    }
    return false;
}

// The first child element of node that holds elements itself, or a null node.
pugi::xml_node FindNestedElement(const pugi::xml_node& node)
{
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element && HasElementChild(child)) {
            return child;
        }
    }
    return pugi::xml_node();
}

// The definition reader makes a definition of every element that holds
// elements, in the game's own lists. A map file's root is "OrvaneMap" and
// holds only values and its triggers and restrictions, so any other root or
// nesting (a unit type, say) is refused before it could replace the game's
// data. True when the shape is a map file's; a file that cannot be parsed
// at all passes here and is judged by what the reader makes of it.
bool HasMapFileShape(std::string_view bytes, const std::string& path)
{
    std::string text = DecodeXMLFileBytes(bytes);
    pugi::xml_document document;
    ParseDefinitionXML(document, text);
    const pugi::xml_node root = document.document_element();
    if (!root) {
        return true;
    }
    if (std::strcmp(root.name(), "OrvaneMap") != 0) {
        EchoDebugMessage("WARNING: LoadMapFile: '%s' has the root '%s'; it is no map file", path.c_str(),
                         root.name());
        return false;
    }
    for (const pugi::xml_node& element : root.children()) {
        if (element.type() != pugi::node_element) {
            continue;
        }
        pugi::xml_node nested;
        if (CMapSaver::IsTriggerOrRestrictionTag(element.name())) {
            nested = FindNestedElement(element);
        } else if (HasElementChild(element)) {
            nested = element;
        }
        if (nested) {
            EchoDebugMessage("ERROR: LoadMapFile: map file '%s' nests elements in '%s', which no map file "
                             "does; not loaded",
                             path.c_str(), nested.name());
            return false;
        }
    }
    return true;
}

// The whole file; false when it cannot be read (the reader logged why).
bool ReadFileText(const std::string& path, std::string& text)
{
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
    if (FAILED(ReadWholeFile(path.c_str(), bytes, length))) {
        return false;
    }
    text.assign(bytes.get(), length);
    return true;
}

// Reads one document through the definition reader: the first definition it
// made, with one reference for the caller. made tells whether the reader
// made any definition at all. path names the document in the log and in
// the definitions.
CDataDefObject* ReadFirstDefinition(std::string_view bytes, const std::string& path, bool& made)
{
    std::vector<CDataDefObject*> definitions;
    if (bytes.empty()) {
        EchoDebugMessage("ERROR: LoadMapFile: map file '%s' is empty", path.c_str());
    } else {
        GenericLoadXMLBuffer(bytes.data(), bytes.size(), path.c_str(), nullptr, &definitions, 0);
    }
    made = !definitions.empty();
    CDataDefObject* first = made ? definitions.front() : nullptr;
    for (size_t i = 1; i < definitions.size(); ++i) {
        if (definitions[i] != nullptr) {
            definitions[i]->Release();
        }
    }
    return first;
}
// The map image of the reader's first definition, when it is a usable one;
// else null, released and logged.
CMapSaver* CheckMapImage(CDataDefObject* first, bool made, const std::string& mapPath)
{
    if (first == nullptr) {
        if (made) {
            EchoDebugMessage("WARNING: LoadMapFile: '%s' gave no map", mapPath.c_str());
        }
        return nullptr;
    }
    CMapSaver* image = dynamic_cast<CMapSaver*>(first);
    if (image == nullptr) {
        EchoDebugMessage("WARNING: LoadMapFile: '%s' is no map file (its first definition is a '%s')",
                         mapPath.c_str(), first->GetTagName());
        first->Release();
        return nullptr;
    }
    if (image->GetReadErrorCount() > 0) {
        EchoDebugMessage("ERROR: LoadMapFile: map file '%s' is damaged (%d errors); not loaded", mapPath.c_str(),
                         image->GetReadErrorCount());
        image->Release();
        return nullptr;
    }
    const size_t tileCount = image->GetTiles().size();
    if (tileCount == 0) {
        EchoDebugMessage("ERROR: LoadMapFile: map file '%s' holds no tiles; not loaded", mapPath.c_str());
        image->Release();
        return nullptr;
    }
    if (size_t(image->GetTilesWritten()) < tileCount) {
        EchoDebugMessage("WARNING: LoadMapFile: map file '%s' gives %d of its %zu tiles; the rest are empty",
                         mapPath.c_str(), image->GetTilesWritten(), tileCount);
    }
    return image;
}

// The end of a load once the trigger data is read into the image.
CMapSaver* FinishMapImage(CMapSaver* image, const std::string& mapPath, const std::string& triggerPath)
{
    // A trigger file that is there but unreadable makes the map another
    // scenario than the one its author made: it is refused like a damaged map.
    if (image->GetReadErrorCount() > 0) {
        EchoDebugMessage("ERROR: LoadMapFile: map '%s' is refused: its trigger file '%s' cannot be read",
                         mapPath.c_str(), triggerPath.c_str());
        image->Release();
        return nullptr;
    }
    image->OnEndLoadData();
    return image;
}

// A networked game plays the maps of the map manager's list, so that every
// player reads the same bytes; null when the list has no such map.
CMapSaver* LoadNetworkMap(const std::string& baseName)
{
    MapManager* maps = GetMapManager();
    if (maps == nullptr) {
        EchoDebugMessage("ERROR: LoadMapFile: no map manager to load the networked game's map '%s' from",
                         baseName.c_str());
        return nullptr;
    }
    return maps->LoadMapDefinitions(baseName.c_str());
}
} // namespace

CMapSaver* LoadMapFile(const char* pathOrName, int tactical, const CDataDefObject* campaign)
{
    return LoadMapFileFrom(pathOrName, tactical, campaign, GetMapFolders());
}

CMapSaver* LoadMapFileFrom(const char* pathOrName, int tactical, const CDataDefObject* campaign,
                           const SMapFolders& folders)
{
    if (pathOrName == nullptr || *pathOrName == '\0') {
        return nullptr;
    }
    const std::string argument = WithForwardSlashes(pathOrName);
    const std::string baseName = std::filesystem::path(argument).stem().string();
    if (GetGameContext().IsMultiplayer()) {
        return LoadNetworkMap(baseName);
    }

    // A path may come from a saved game or a peer: it is used only when it
    // names a file inside the folders maps live in.
    std::string mapPath = FindExistingFile(argument);
    if (!mapPath.empty() && !IsInsideFolder(mapPath, folders.dataFolder) &&
        !IsInsideFolder(mapPath, folders.userFolder) && !IsInsideFolder(mapPath, folders.modsFolder)) {
        EchoDebugMessage("WARNING: LoadMapFile: '%s' lies outside the map folders; looked up by its name '%s'",
                         pathOrName, baseName.c_str());
        mapPath.clear();
    }
    if (mapPath.empty() && !baseName.empty()) {
        mapPath = FindMapByName(baseName, tactical, campaign, folders);
    }
    if (mapPath.empty()) {
        return nullptr;
    }

    std::string text;
    if (!ReadFileText(mapPath, text) || !HasMapFileShape(text, mapPath)) {
        return nullptr;
    }
    bool made = false;
    CDataDefObject* first = ReadFirstDefinition(text, mapPath, made);
    if (!made && tactical != 0 && !folders.dataFolder.empty()) {
        // A tactical map that read as nothing: try the ordinary map of that name.
        const std::string fallback = FindExistingFile(std::filesystem::path(folders.dataFolder) / "Maps" /
                                                      (baseName + ".xml"));
        if (!fallback.empty() && ReadFileText(fallback, text) && HasMapFileShape(text, fallback)) {
            mapPath = fallback;
            first = ReadFirstDefinition(text, mapPath, made);
        }
    }
    CMapSaver* image = CheckMapImage(first, made, mapPath);
    if (image == nullptr) {
        return nullptr;
    }
    if (tactical != 0) {
        image->SetTactical(1);
    }
    const std::string triggerPath = GetMapTriggerFilePath(mapPath);
    image->ReadTriggerFile(triggerPath.c_str());
    return FinishMapImage(image, mapPath, triggerPath);
}

CMapSaver* ReadMapDocument(std::string_view mapBytes, const std::string& mapPath, const std::string_view* triggerBytes,
                           const std::string& triggerPath, int tactical)
{
    if (!HasMapFileShape(mapBytes, mapPath)) {
        return nullptr;
    }
    bool made = false;
    CMapSaver* image = CheckMapImage(ReadFirstDefinition(mapBytes, mapPath, made), made, mapPath);
    if (image == nullptr) {
        return nullptr;
    }
    if (tactical != 0) {
        image->SetTactical(1);
    }
    if (triggerBytes != nullptr) {
        image->ReadTriggerBytes(*triggerBytes, triggerPath.c_str());
    }
    return FinishMapImage(image, mapPath, triggerPath);
}

std::string GetMapTriggerFilePath(const std::string& mapPath)
{
    std::filesystem::path path(WithForwardSlashes(mapPath));
    path.replace_filename(path.stem().string() + "_TriggerData" + path.extension().string());
    return path.string();
}
