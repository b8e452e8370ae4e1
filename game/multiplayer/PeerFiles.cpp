/*
 * Checks files received from another player before anything is stored or loaded. An avatar goes
 * through name, size and signature tests and is then written to disk. A faction file is parsed
 * into a temporary XML tree, its definitions are counted by the loader's own rules, and its name
 * is compared with the expected one and with the factions already known. Only after that does the
 * loading function hand the same bytes to the definition loader, which changes the faction list.
 * Each refusal logs an error line and returns 0.
 */
#include "game/multiplayer/PeerFiles.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "platform/os/AsciiText.h"

#include <pugixml.hpp>

#include <cstring>
#include <vector>

namespace
{
constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr const char* FACTION_FILE_ROOT = "RaceConfigs";

// As the definition loader decides: parts it never reads.
bool IsPassedOver(const pugi::xml_node& node)
{
    return std::strcmp(node.name(), "Ignore") == 0 || std::strcmp(node.name(), "Translate") == 0 ||
           static_cast<bool>(node.attribute("NoParse"));
}

// As the definition loader decides: an element whose first child is an
// element, not a value, builds a definition of its tag.
bool BuildsDefinition(const pugi::xml_node& node)
{
    // For example, <A><B>1</B></A> makes A a definition, because its first child is the element B,
    // while B starts with text and is a plain value.
    return node.first_child().type() == pugi::node_element;
}

// Counts the definitions the loader would build below node (node excluded).
void CountDefinitions(const pugi::xml_node& node, int& count, pugi::xml_node& lastOut)
{
    // Walks the tree depth first and descends into plain values too, so a definition nested at any
    // depth is counted. A passed-over element is skipped with everything below it. lastOut
    // identifies the definition without doubt only when the final count is 1.
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element || IsPassedOver(child)) {
            continue;
        }
        if (BuildsDefinition(child)) {
            ++count;
            lastOut = child;
        }
        CountDefinitions(child, count, lastOut);
    }
}
} // namespace

bool IsAcceptablePeerAvatarName(const std::string& fileName)
{
    constexpr std::string_view EXTENSION = ".png";
    // The size must exceed the extension's four characters: "a.png" passes and ".png" alone does
    // not. This test also has to come before substr, since a shorter name would make the
    // subtraction wrap around.
    return IsPlainFileName(fileName) && fileName.size() > EXTENSION.size() &&
           platform::EqualsNoCase(std::string_view(fileName).substr(fileName.size() - EXTENSION.size()), EXTENSION);
}

int WritePeerAvatarImage(const std::string& folder, const std::string& fileName, const uint8_t* bytes, size_t length)
{
    if (!IsAcceptablePeerAvatarName(fileName)) {
        EchoDebugMessage("ERROR: a player's avatar named \"%s\" is refused: a plain .png name is taken",
                         fileName.c_str());
        return 0;
    }
    if (bytes == nullptr || length == 0 || length > MAX_PEER_AVATAR_BYTES) {
        EchoDebugMessage("ERROR: a player's avatar %s of %zu bytes is refused (at most %zu)", fileName.c_str(),
                         bytes != nullptr ? length : size_t(0), MAX_PEER_AVATAR_BYTES);
        return 0;
    }
    // The length is tested first, so memcmp never reads past the end of a picture shorter than the
    // eight signature bytes.
    if (length < sizeof(PNG_SIGNATURE) || std::memcmp(bytes, PNG_SIGNATURE, sizeof(PNG_SIGNATURE)) != 0) {
        EchoDebugMessage("ERROR: a player's avatar %s is refused: not a PNG picture", fileName.c_str());
        return 0;
    }
    // The name may be joined to the folder only because it has already passed as a plain file
    // name.
    const std::string path = JoinPath(folder, fileName);
    if (FAILED(WriteWholeFile(path.c_str(), bytes, length))) {
        EchoDebugMessage("ERROR: a player's avatar could not be written to %s", path.c_str());
        return 0;
    }
    return 1;
}

int CheckPeerFactionFile(const uint8_t* bytes, size_t length, const std::string& factionName)
{
    const char* name = factionName.c_str();
    if (bytes == nullptr || length == 0 || length > MAX_PEER_FACTION_FILE_BYTES) {
        EchoDebugMessage("ERROR: the faction file of %s from another player is refused: %zu bytes (at most %zu)",
                         name, bytes != nullptr ? length : size_t(0), MAX_PEER_FACTION_FILE_BYTES);
        return 0;
    }
    if (!IsPlainFileName(factionName)) {
        EchoDebugMessage("ERROR: the faction file of \"%s\" from another player is refused: the faction's name "
                         "is no plain name", name);
        return 0;
    }
    // The document owns the parsed tree; the nodes and the internalName pointer below point into
    // it and are valid only while it lives.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes, length);
    if (!parsed) {
        EchoDebugMessage("ERROR: the faction file of %s from another player is refused: %s at byte %td", name,
                         parsed.description(), parsed.offset);
        return 0;
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), FACTION_FILE_ROOT) != 0) {
        EchoDebugMessage("ERROR: the faction file of %s from another player is refused: its root is <%s>, not <%s>",
                         name, root.name(), FACTION_FILE_ROOT);
        return 0;
    }
    int definitions = 0;
    pugi::xml_node faction;
    CountDefinitions(root, definitions, faction);
    // A RaceConfig with only text values counts as 1. One nested definition inside it, or a second
    // one beside it, makes 2, and the file is refused.
    if (definitions != 1 || std::strcmp(faction.name(), CFactionConfig::TAG) != 0) {
        EchoDebugMessage("ERROR: the faction file of %s from another player is refused: it holds %d definitions, "
                         "exactly one <%s> is taken", name, definitions, CFactionConfig::TAG);
        return 0;
    }
    // A missing attribute yields an empty string rather than null, so the comparison has a valid
    // pointer. It is case-sensitive.
    const char* internalName = faction.attribute("InternalName").value();
    if (factionName != internalName) {
        EchoDebugMessage("ERROR: the faction file of %s from another player is refused: it defines \"%s\"", name,
                         internalName);
        return 0;
    }
    // A peer may bring its own faction, never redefine one of ours.
    SmartPtr<CFactionConfig> existing;
    // Attach takes over the reference the lookup returns, so it is released on every return path.
    // A user-made faction of the same name passes, which lets a peer's file arrive again.
    existing.Attach(FindFactionByName(name));
    if (existing && existing->IsCustom() == 0) {
        EchoDebugMessage("ERROR: the faction file of %s from another player is refused: a faction of that name "
                         "is not user-made here", name);
        return 0;
    }
    return 1;
}

int LoadPeerFactionFile(const uint8_t* bytes, size_t length, const std::string& factionName)
{
    // The check must come first, because the loader below changes the faction list.
    if (CheckPeerFactionFile(bytes, length, factionName) == 0) {
        return 0;
    }
    // The source name is the faction's own: nothing names a path of the peer.
    const std::string sourceName = factionName + ".xml";
    std::vector<CDataDefObject*> made;
    const HRESULT hr = GenericLoadXMLBuffer(reinterpret_cast<const char*>(bytes), length, sourceName.c_str(),
                                            nullptr, &made, 0);
    // Runs even when the load failed, so that definitions made before the failure are completed
    // and their references given up.
    for (CDataDefObject* definition : made) {
        definition->OnEndLoadData();
        definition->Release();
    }
    SmartPtr<CFactionConfig> loaded;
    loaded.Attach(FindFactionByName(factionName.c_str()));
    // Both conditions are needed: a user-made faction of this name may have been listed before the
    // call, so finding it does not by itself prove that this load worked.
    if (FAILED(hr) || !loaded) {
        EchoDebugMessage("ERROR: the faction file of %s from another player could not be read",
                         factionName.c_str());
        return 0;
    }
    return 1;
}
