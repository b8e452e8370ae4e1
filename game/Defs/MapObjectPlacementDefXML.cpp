#include "game/Defs/MapObjectPlacementDef.h"

#include "engine/Data/XMLFileCreator.h"

#include <cstdio>

namespace
{
constexpr const char* PLACEMENT_XML_CATEGORY_PREFIX = "Category:";

// Nine significant digits give back the same float.
std::string DescribePlacementReal(float value)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%.9g", double(value));
    return text;
}

std::string JoinPlacementTexts(const std::vector<std::string>& list)
{
    std::string joined;
    for (const std::string& text : list) {
        joined += (joined.empty() ? "" : "|") + text;
    }
    return joined;
}
} // namespace

void CMapObjectPlacementDef::WritePlacementXML(CXMLFileCreator& creator, pugi::xml_node parent) const
{
    creator.AddFloatElement(parent, "Rarity", m_Rarity);
    creator.AddLongElement(parent, "Unique", m_Unique);
    creator.AddFloatElement(parent, "MinPerPlayer", m_MinPerPlayer);
    creator.AddFloatElement(parent, "MaxPerPlayer", m_MaxPerPlayer);
    for (const std::string& name : m_PreferredNames) {
        creator.AddTextElement(parent, "PreferredTerrain", name);
    }
    for (const std::string& category : m_PreferredCategories) {
        creator.AddTextElement(parent, "PreferredTerrain", PLACEMENT_XML_CATEGORY_PREFIX + category);
    }
    for (const std::string& name : m_BarredNames) {
        creator.AddTextElement(parent, "BarredTerrain", name);
    }
    for (const std::string& category : m_BarredCategories) {
        creator.AddTextElement(parent, "BarredTerrain", PLACEMENT_XML_CATEGORY_PREFIX + category);
    }
    for (const auto& [terrain, design] : m_TileDesignsByName) {
        creator.AddTextElement(parent, "TileDesignForTerrain", terrain + ":" + design);
    }
    creator.AddTextElement(parent, "TacticalMap", m_TacticalMap);
    creator.AddLongElement(parent, "MinDistanceFromStartingPoints", m_MinDistanceFromStartingPoints);
    creator.AddLongElement(parent, "IsStartingPointObject", m_IsStartingPointObject);
}

void CMapObjectPlacementDef::DescribePlacementFields(std::vector<std::pair<std::string, std::string>>& out) const
{
    out.emplace_back("Rarity", DescribePlacementReal(m_Rarity));
    out.emplace_back("Unique", std::to_string(m_Unique));
    out.emplace_back("MinPerPlayer", DescribePlacementReal(m_MinPerPlayer));
    out.emplace_back("MaxPerPlayer", DescribePlacementReal(m_MaxPerPlayer));
    out.emplace_back("PreferredTerrain", JoinPlacementTexts(m_PreferredNames));
    out.emplace_back("PreferredTerrainCategory", JoinPlacementTexts(m_PreferredCategories));
    out.emplace_back("BarredTerrain", JoinPlacementTexts(m_BarredNames));
    out.emplace_back("BarredTerrainCategory", JoinPlacementTexts(m_BarredCategories));
    std::string designs;
    for (const auto& [terrain, design] : m_TileDesignsByName) {
        designs += (designs.empty() ? "" : "|") + terrain + ":" + design;
    }
    out.emplace_back("TileDesignForTerrain", designs);
    out.emplace_back("TacticalMap", m_TacticalMap);
    out.emplace_back("MinDistanceFromStartingPoints", std::to_string(m_MinDistanceFromStartingPoints));
    out.emplace_back("IsStartingPointObject", std::to_string(m_IsStartingPointObject));
}
