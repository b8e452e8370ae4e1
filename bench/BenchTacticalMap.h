#pragma once

// A tactical map file of the bench's own, of grassland with blocked tiles
// and start tiles where the bench wants them, written into a temporary user
// folder (searched before the install's maps) so that a battle naming it is
// fought on it through the game's own map reading. Bench-only.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace benchgame
{
struct STacticalMapFile
{
    using Tiles = std::vector<std::pair<int32_t, int32_t>>;
    int32_t width = 0;
    int32_t height = 0;
    Tiles attackerStarts;
    Tiles defenderStarts;
    Tiles blocked;
};

class CTacticalMapFolder
{
public:
    explicit CTacticalMapFolder(const std::string& label)
    {
        m_Folder = std::filesystem::temp_directory_path().string() + "/sundermoor-" + label + "-" +
                   std::to_string(::getpid());
        if (const char* old = std::getenv("SUNDERMOOR_USER_DIR")) {
            m_OldUser = old;
        }
        ::setenv("SUNDERMOOR_USER_DIR", m_Folder.c_str(), 1);
    }
    ~CTacticalMapFolder()
    {
        if (m_OldUser) {
            ::setenv("SUNDERMOOR_USER_DIR", m_OldUser->c_str(), 1);
        } else {
            ::unsetenv("SUNDERMOOR_USER_DIR");
        }
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    CTacticalMapFolder(const CTacticalMapFolder&) = delete;
    CTacticalMapFolder& operator=(const CTacticalMapFolder&) = delete;

    // True when the file was written.
    bool Write(const std::string& name, const STacticalMapFile& map) const
    {
        const std::filesystem::path folder = std::filesystem::path(m_Folder) / "Maps" / "TacticalMaps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::ofstream out(folder / (name + ".xml"), std::ios::binary | std::ios::trunc);
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<OrvaneMap>\n";
        out << "\t<MapTileWidth>" << map.width << "</MapTileWidth>\n";
        out << "\t<MapTileHeight>" << map.height << "</MapTileHeight>\n";
        for (const auto& [x, y] : map.attackerStarts) {
            out << "\t<AttackerStart>" << x << "," << y << "</AttackerStart>\n";
        }
        for (const auto& [x, y] : map.defenderStarts) {
            out << "\t<DefenderStart>" << x << "," << y << "</DefenderStart>\n";
        }
        out << "\t<TerrainTypeInfo>0,Terrain_Grassland</TerrainTypeInfo>\n";
        out << "\t<TileData>" << map.width * map.height << ",0,2,55.000000,0,0,-1</TileData>\n";
        for (const auto& [x, y] : map.blocked) {
            out << "\t<BlockedTile>" << x << "," << y << ",1</BlockedTile>\n";
        }
        out << "</OrvaneMap>\n";
        return bool(out);
    }

private:
    std::string m_Folder;
    std::optional<std::string> m_OldUser;
};
} // namespace benchgame
