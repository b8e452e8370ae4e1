/*
 * Builds XML text for one trigger or one restriction, in memory and without a file. The object
 * writes its own element through WriteElementXML, then the tiles are appended to that same
 * element.
 */
#include "game/Triggers/TriggerElementText.h"

#include "engine/Data/XMLFileCreator.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"

std::string FormatTriggerElement(const CGameTrigger& trigger)
{
    CXMLFileCreator writer("Trigger", nullptr, nullptr, false, true);
    pugi::xml_node element = writer.AddElement(writer.GetRoot(), trigger.GetElementTag());
    trigger.WriteElementXML(writer, element);
    for (const CGameTrigger::Tile& tile : trigger.GetWorldTiles()) {
        // One element per tile in the trigger's own list order, so tile (3, 7) becomes "3,7" and a
        // different order gives a different text.
        writer.AddTextElement(element, "WorldTile", std::to_string(tile.first) + "," + std::to_string(tile.second));
    }
    std::string text;
    writer.WriteToText(text);
    return text;
}

std::string FormatRestrictionElement(const CGameRestriction& restriction)
{
    CXMLFileCreator writer("Restriction", nullptr, nullptr, false, true);
    pugi::xml_node element = writer.AddElement(writer.GetRoot(), restriction.GetElementTag());
    restriction.WriteElementXML(writer, element);
    // Only block-tiles restrictions carry tiles; the cast gives null for the other kinds, whose
    // text ends with their own fields.
    if (const auto* block = dynamic_cast<const CGameRestriction_BlockTiles*>(&restriction)) {
        block->WriteTilesXML(writer, element);
    }
    std::string text;
    writer.WriteToText(text);
    return text;
}
