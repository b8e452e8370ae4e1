#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Files another player's program sends us: the avatar picture the lobby
// shows and a user-made faction's definition file. Nothing of them is
// trusted: the names must stay inside the folder they are written to, the
// sizes are capped, and a faction file must hold exactly one faction
// definition and nothing else the definition loader would build.
//
// Threads: the checks on any thread; LoadPeerFactionFile on the game thread
// (it changes the faction list).

// Far above any lobby avatar, far below what a peer could make us store.
constexpr size_t MAX_PEER_AVATAR_BYTES = 256 * 1024;
// A faction file is a few kilobytes of XML.
constexpr size_t MAX_PEER_FACTION_FILE_BYTES = 256 * 1024;

// A plain file name (no folder, drive or "..") ending in ".png" in any case.
bool IsAcceptablePeerAvatarName(const std::string& fileName);
// Writes a peer's avatar as fileName in folder. 1 when written; 0 with an
// "ERROR: " line for a name that is not acceptable, an empty or oversized
// picture, bytes that are not a PNG, or a write that failed.
int WritePeerAvatarImage(const std::string& folder, const std::string& fileName, const uint8_t* bytes, size_t length);

// Whether the bytes are one faction file of the faction factionName: XML
// under "RaceConfigs" holding exactly one "RaceConfig" (besides the parts
// the loader never reads) whose "InternalName" is factionName, a plain
// name, and whose elements are all plain values (no nested definitions).
// A faction of that name that is not user-made is never replaced. 0 with
// an "ERROR: " line naming the fault.
int CheckPeerFactionFile(const uint8_t* bytes, size_t length, const std::string& factionName);
// Checks, then reads the faction into the faction list as the definition
// loader reads a faction file. 1 when the faction of that name is there
// afterwards.
int LoadPeerFactionFile(const uint8_t* bytes, size_t length, const std::string& factionName);
