/*
 * Turns the placement rules into text in two forms: child elements that SetField can read back,
 * and name and text pairs for comparing two definitions. Both work from the terms as loaded and
 * leave out the index lists that OnEndLoadData derives, so neither needs the terrain names to be
 * resolved first. The XML form folds categories into the terrain tags, while the pair form keeps
 * them under names of their own.
 */
#include "game/Defs/MapObjectPlacementDef.h"

#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DefFieldDescription.h"


namespace
{
// SetField strips this prefix before it stores a category, so it has to be put back: a stored
// "Land" goes out as "Category:Land". Without it the text would be read back as a terrain name.
constexpr const char* PLACEMENT_XML_CATEGORY_PREFIX = "Category:";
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
    // SetField splits at the first colon, so a design may hold one itself: "Grass:a:b" is terrain
    // "Grass" with design "a:b".
    for (const auto& [terrain, design] : m_TileDesignsByName) {
        creator.AddTextElement(parent, "TileDesignForTerrain", terrain + ":" + design);
    }
    creator.AddTextElement(parent, "TacticalMap", m_TacticalMap);
    creator.AddLongElement(parent, "MinDistanceFromStartingPoints", m_MinDistanceFromStartingPoints);
    creator.AddLongElement(parent, "IsStartingPointObject", m_IsStartingPointObject);
}

void CMapObjectPlacementDef::DescribePlacementFields(std::vector<std::pair<std::string, std::string>>& out) const
{
    out.emplace_back("Rarity", DescribeDefFieldReal(m_Rarity));
    out.emplace_back("Unique", std::to_string(m_Unique));
    out.emplace_back("MinPerPlayer", DescribeDefFieldReal(m_MinPerPlayer));
    out.emplace_back("MaxPerPlayer", DescribeDefFieldReal(m_MaxPerPlayer));
    out.emplace_back("PreferredTerrain", JoinDefFieldTexts(m_PreferredNames));
    out.emplace_back("PreferredTerrainCategory", JoinDefFieldTexts(m_PreferredCategories));
    out.emplace_back("BarredTerrain", JoinDefFieldTexts(m_BarredNames));
    out.emplace_back("BarredTerrainCategory", JoinDefFieldTexts(m_BarredCategories));
    std::string designs;
    for (const auto& [terrain, design] : m_TileDesignsByName) {
        // The map's order, by terrain name without regard to case, keeps the text independent of
        // the order in which the designs were added.
        designs += (designs.empty() ? "" : "|") + terrain + ":" + design;
    }
    out.emplace_back("TileDesignForTerrain", designs);
    out.emplace_back("TacticalMap", m_TacticalMap);
    out.emplace_back("MinDistanceFromStartingPoints", std::to_string(m_MinDistanceFromStartingPoints));
    out.emplace_back("IsStartingPointObject", std::to_string(m_IsStartingPointObject));
}
