// "ExtraFactionData.xml": the colour pairs and city names the opponent
// set-up hands to its temporary factions.
#include "game/Screens/FrontEnd/OpponentSetupWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Data/XMLTextCoding.h"
#include "game/Defs/FactionConfig.h"
#include "platform/os/TextFile.h"

#include <pugixml.hpp>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The first element of that name below node, depth first; an empty node
// when there is none.
pugi::xml_node FindExtraFactionElement(const pugi::xml_node& node, const char* name)
{
    return node.find_node([name](const pugi::xml_node& found) {
        return found.type() == pugi::node_element && std::strcmp(found.name(), name) == 0;
    });
}

// Every element of that name below the node it walks, depth first (the
// parser's walk needs no stack of ours, however deep the file nests).
class CExtraFactionElementWalker : public pugi::xml_tree_walker
{
public:
    explicit CExtraFactionElementWalker(const char* name) : m_Name(name) {}
    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() == pugi::node_element && std::strcmp(node.name(), m_Name) == 0) {
            found.push_back(node);
        }
        return true;
    }

    std::vector<pugi::xml_node> found;

private:
    const char* m_Name;
};

std::vector<pugi::xml_node> FindExtraFactionElements(pugi::xml_node node, const char* name)
{
    CExtraFactionElementWalker walker(name);
    node.traverse(walker);
    return walker.found;
}

// "r, g, b" packed 0xFFRRGGBB, each part its low byte; 0 for no element.
uint32_t ReadExtraFactionColour(const pugi::xml_node& pair, const char* name)
{
    const pugi::xml_node element = FindExtraFactionElement(pair, name);
    return element ? ParseFactionColorText(element.text().get()) : 0u;
}
} // namespace

void COpponentSetupWnd::ReadExtraFactionData(const std::string& path)
{
    m_ColourPairs.clear();
    m_CityNames.clear();
    std::string bytes;
    const platform::ETextFileRead read = platform::ReadTextFile(path, bytes);
    if (read == platform::TEXT_FILE_MISSING) {
        return;
    }
    if (read != platform::TEXT_FILE_READ_OK) {
        EchoDebugMessage("WARNING: COpponentSetupWnd: '%s' could not be read; no extra faction colours or city "
                         "names",
                         path.c_str());
        return;
    }
    std::string text = DecodeXMLFileBytes(bytes);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = ParseDefinitionXML(document, text);
    if (!parsed) {
        // Half a document could give a colour without its pair: none at all.
        const long offset = long(FindXMLFileOffset(bytes, size_t(parsed.offset)));
        EchoDebugMessage("WARNING: COpponentSetupWnd: '%s' is malformed at offset %ld (%s); no extra faction "
                         "colours or city names",
                         path.c_str(), offset, parsed.description());
        return;
    }
    std::vector<SColourPair> pairs;
    if (const pugi::xml_node colours = FindExtraFactionElement(document, "PlayerColors")) {
        for (const pugi::xml_node& pair : FindExtraFactionElements(colours, "PlayerColor")) {
            pairs.push_back({ReadExtraFactionColour(pair, "ZoneOfControlColor"),
                             ReadExtraFactionColour(pair, "ClothMapColor")});
        }
    }
    std::vector<std::string> cities;
    if (const pugi::xml_node names = FindExtraFactionElement(document, "CityNames")) {
        for (const pugi::xml_node& city : FindExtraFactionElements(names, "City")) {
            cities.emplace_back(city.text().get());
        }
    }
    m_ColourPairs = std::move(pairs);
    m_CityNames = std::move(cities);
}
