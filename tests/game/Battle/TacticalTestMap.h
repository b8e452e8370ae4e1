#pragma once

// A tactical map file of open grassland for the battle tests, written into a
// scratch user folder, which the map reader searches before the install's
// maps: a battle that names the map is fought on exactly these tiles.
#include "../../platform/os/ScratchFolder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct STacticalTestMap
{
    using Tiles = std::vector<std::pair<int32_t, int32_t>>;
    int32_t width = 12;
    int32_t height = 12;
    Tiles attackerStarts;
    Tiles defenderStarts;
    Tiles blocked;
};

class CTacticalTestMapFolder
{
public:
    CTacticalTestMapFolder() : m_User("SUNDERMOOR_USER_DIR", (m_Scratch.Path() + "/user").c_str()) {}

    // The map file's text: one run of grassland over every tile.
    static std::string MapText(const STacticalTestMap& map)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<OrvaneMap>\n";
        text += "\t<MapTileWidth>" + std::to_string(map.width) + "</MapTileWidth>\n";
        text += "\t<MapTileHeight>" + std::to_string(map.height) + "</MapTileHeight>\n";
        for (const auto& [x, y] : map.attackerStarts) {
            text += "\t<AttackerStart>" + std::to_string(x) + "," + std::to_string(y) + "</AttackerStart>\n";
        }
        for (const auto& [x, y] : map.defenderStarts) {
            text += "\t<DefenderStart>" + std::to_string(x) + "," + std::to_string(y) + "</DefenderStart>\n";
        }
        text += "\t<TerrainTypeInfo>0,Terrain_Grassland</TerrainTypeInfo>\n";
        text += "\t<TileData>" + std::to_string(map.width * map.height) + ",0,2,55.000000,0,0,-1</TileData>\n";
        for (const auto& [x, y] : map.blocked) {
            text += "\t<BlockedTile>" + std::to_string(x) + "," + std::to_string(y) + ",1</BlockedTile>\n";
        }
        return text + "</OrvaneMap>\n";
    }

    // The map under its name (no extension); a name already written is
    // replaced.
    void Write(const std::string& name, const STacticalTestMap& map) const
    {
        WriteText(name, MapText(map));
    }
    void WriteText(const std::string& name, const std::string& text) const
    {
        m_Scratch.Write("user/Maps/TacticalMaps/" + name + ".xml", text);
    }

private:
    CScratchFolder m_Scratch;
    CScopedEnvironment m_User;
};
