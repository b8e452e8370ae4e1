#pragma once

#include <string>
#include <string_view>

class CDataDefObject;
class CMapSaver;
struct SMapFolders;

// Turns a map name or path into a filled map image: finds the map file in
// the map folders, reads it through the definition reader (whose factory
// makes the image for the root "OrvaneMap"), reads its trigger file into the
// same image, marks tactical maps and runs the image's end-of-load step.
//
// Order of the search for a bare name (or a path that does not name an
// existing file inside the map folders), by its base name:
//   data folder: "Maps/TacticalMaps/<name>.xml" (tactical), else
//                "Maps/Campaigns/<name>.xml" (campaign), else "Maps/<name>.xml";
//   user folder: "Maps/TacticalMaps/<name>.xml" (tactical), else
//                "Maps/<name>.xml" (not for campaign maps).
//
// In a networked game the map is the map manager's of that base name
// (MapManager::LoadMapDefinitions), which every player reads from the same
// multiplayer map archive; the folders are not searched.
//
// Threads: the caller's thread; the image returned belongs to the caller.

// The image with one reference for the caller, who releases it; null when no
// file was found (silently), the file is no map ("WARNING: "), or the map
// file or its trigger file is damaged ("ERROR: ", see
// CMapSaver::GetReadErrorCount). tactical:
// 1 for a tactical battle map. campaign: non-null for a campaign's map.
CMapSaver* LoadMapFile(const char* pathOrName, int tactical, const CDataDefObject* campaign);
// The same with the folders given (GetMapFolders() by default).
CMapSaver* LoadMapFileFrom(const char* pathOrName, int tactical, const CDataDefObject* campaign,
                           const SMapFolders& folders);

// A map document whose bytes are at hand (an archive's entry) made an image
// as LoadMapFile makes one of a file: the same checks, the trigger document
// (null: none) read into it, tactical maps marked, the end-of-load step run.
// The paths name the documents in the log and in the definitions.
CMapSaver* ReadMapDocument(std::string_view mapBytes, const std::string& mapPath, const std::string_view* triggerBytes,
                           const std::string& triggerPath, int tactical);

// The trigger file beside a map file: its base name followed by
// "_TriggerData", same folder and extension ("Maps/Islands.xml" gives
// "Maps/Islands_TriggerData.xml").
std::string GetMapTriggerFilePath(const std::string& mapPath);
