// artgen multiplayermaps: the archive of the maps of online games
// (artgen multiplayermaps --out data). Its sources are the map files of
// data/Data/Maps themselves: the archive holds them as they are, under
// "Maps/", with the thumbnails of its maps. Every map of data/Data/Maps and
// its subfolders gets a thumbnail beside it in Data/Maps of the install
// folder, drawn from its tiles in the mini-map colours of their terrain
// categories (OrvaneDefs.xml, the categories from TerrainTypes.xml). Stored
// entries with one fixed time, so the same files give the same bytes
// everywhere.

#include "tools/artgen/ArtGen.h"

#include "engine/Core/TimeStamp.h"
#include "engine/Core/ZipWriter.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/TexturePaint.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The map files of the archive, by their path under Data/Maps.
const char* const ARCHIVE_MAPS[] = {
    "custom-Skirmish-Two Rivers.xml",
    "seed-small-Vale.xml",
    "seed-small-Vale_TriggerData.xml",
    "TacticalMaps/T_Ford_01.xml",
};

// Pixels a map tile covers in a thumbnail.
constexpr uint32_t THUMB_TILE_PIXELS = 4;
constexpr uint32_t THUMB_MAX_TILES = 256;
const char* const ARCHIVE_NAME = "MultiplayerMaps.zip";

// The terrain categories by their numbers in a tile run, for a map without
// a terrain name table.
const char* const TILE_CATEGORIES[] = {"Land",  "Water",  "Mountain", "Forest", "Beach",
                                       "Cliff", "City", "Coastal", "Chasm",  "ChasmEdge"};
// A terrain without a category or a colour.
constexpr uint32_t OTHER_TERRAIN = 0x808080u;
constexpr uint32_t RIVER = 0x3C6ED2u;
constexpr uint32_t START_LOCATION = 0xF0F0F0u;

// What the thumbnails are coloured by: each terrain type's category, and
// the mini-map's colours of categories and of single terrain types (a type's
// own colour wins; one given as a texture is left out).
struct SThumbnailPalette
{
    std::map<std::string, std::string> categoryOfTerrain;
    std::map<std::string, uint32_t> categoryColours;
    std::map<std::string, uint32_t> terrainColours;
};

bool ReadMapSource(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

bool WriteThumbnail(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// The comma-separated numbers of a record.
std::vector<long> ReadRecordNumbers(const char* text)
{
    std::vector<long> numbers;
    const char* cursor = text;
    while (*cursor != '\0') {
        char* end = nullptr;
        numbers.push_back(std::strtol(cursor, &end, 10));
        cursor = std::strchr(end, ',');
        if (cursor == nullptr) {
            break;
        }
        ++cursor;
    }
    return numbers;
}

// "Land:96, 128, 64" into its name and colour; false for a texture or a
// value that is not three numbers 0..255.
bool ReadThumbnailColourEntry(const std::string& text, std::string& name, uint32_t& rgb)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    name = text.substr(0, colon);
    const std::vector<long> channels = ReadRecordNumbers(text.c_str() + colon + 1);
    if (channels.size() != 3) {
        return false;
    }
    rgb = 0;
    for (long channel : channels) {
        if (channel < 0 || channel > 255) {
            return false;
        }
        rgb = (rgb << 8) | uint32_t(channel);
    }
    // A texture name such as "gfx/minimap_woodland.png" reads as no numbers
    // at all; "3 rivers" would read as one.
    return text.find_first_not_of("0123456789, \t", colon + 1) == std::string::npos;
}

bool ReadThumbnailPalette(const fs::path& dataFolder, SThumbnailPalette& palette, std::string& error)
{
    pugi::xml_document terrains;
    pugi::xml_document defs;
    if (!terrains.load_file((dataFolder / "TerrainTypes.xml").c_str())) {
        error = (dataFolder / "TerrainTypes.xml").string() + " cannot be read";
        return false;
    }
    if (!defs.load_file((dataFolder / "OrvaneDefs.xml").c_str())) {
        error = (dataFolder / "OrvaneDefs.xml").string() + " cannot be read";
        return false;
    }
    for (const pugi::xml_node& type : terrains.document_element().children("TerrainType")) {
        palette.categoryOfTerrain[type.attribute("InternalName").as_string()] = type.child("Category").text().as_string();
    }
    for (const pugi::xml_node& node : defs.document_element().children()) {
        const bool category = std::strcmp(node.name(), "MiniMapTerrainCategoryColor") == 0;
        if (!category && std::strcmp(node.name(), "MiniMapTerrainTypeColor") != 0) {
            continue;
        }
        std::string name;
        uint32_t rgb = 0;
        if (ReadThumbnailColourEntry(node.text().as_string(), name, rgb)) {
            (category ? palette.categoryColours : palette.terrainColours)[name] = rgb;
        }
    }
    if (palette.categoryColours.empty()) {
        error = "OrvaneDefs.xml gives no mini-map colour of a terrain category";
        return false;
    }
    return true;
}

uint32_t ThumbnailColour(const SThumbnailPalette& palette, const std::string& terrain, const std::string& category)
{
    const auto own = palette.terrainColours.find(terrain);
    if (own != palette.terrainColours.end()) {
        return own->second;
    }
    const auto colour = palette.categoryColours.find(category);
    return colour != palette.categoryColours.end() ? colour->second : OTHER_TERRAIN;
}

void FillThumbnailTile(SArtLevel& level, long x, long y, uint32_t rgb, uint32_t inset)
{
    if (x < 0 || y < 0 || uint32_t(x) * THUMB_TILE_PIXELS >= level.width ||
        uint32_t(y) * THUMB_TILE_PIXELS >= level.height) {
        return;
    }
    for (uint32_t dy = inset; dy < THUMB_TILE_PIXELS - inset; ++dy) {
        for (uint32_t dx = inset; dx < THUMB_TILE_PIXELS - inset; ++dx) {
            const size_t pixel = (size_t(y) * THUMB_TILE_PIXELS + dy) * level.width + size_t(x) * THUMB_TILE_PIXELS + dx;
            level.texels[pixel] = 0xFF000000u | rgb;
        }
    }
}

// The map seen from above: a block of its terrain's colour a tile, rivers
// and start locations over them.
bool DrawThumbnail(const pugi::xml_node& map, const SThumbnailPalette& palette, SArtLevel& level,
                   std::string& error)
{
    const long width = map.child("MapTileWidth").text().as_int();
    const long height = map.child("MapTileHeight").text().as_int();
    if (width <= 0 || height <= 0 || width > long(THUMB_MAX_TILES) || height > long(THUMB_MAX_TILES)) {
        error = "has no usable map size";
        return false;
    }
    std::map<long, std::string> terrains;
    for (const pugi::xml_node& entry : map.children("TerrainTypeInfo")) {
        const std::string text = entry.text().get();
        const size_t comma = text.find(',');
        if (comma != std::string::npos) {
            terrains[std::strtol(text.c_str(), nullptr, 10)] = text.substr(comma + 1);
        }
    }
    level.width = uint32_t(width) * THUMB_TILE_PIXELS;
    level.height = uint32_t(height) * THUMB_TILE_PIXELS;
    level.depth = 1;
    level.texels.assign(size_t(level.width) * level.height, 0xFF000000u | OTHER_TERRAIN);
    long tile = 0;
    for (const pugi::xml_node& run : map.children("TileData")) {
        // count, category, environment, height, road, terrain index, second terrain
        const std::vector<long> fields = ReadRecordNumbers(run.text().get());
        if (fields.size() < 6 || fields[0] < 0) {
            error = "has a tile run it cannot read";
            return false;
        }
        // The category by the terrain's name; by the run's own number only
        // in a map without a name table.
        uint32_t rgb = OTHER_TERRAIN;
        if (!terrains.empty()) {
            const std::string& terrain = terrains[fields[5]];
            const auto category = palette.categoryOfTerrain.find(terrain);
            rgb = ThumbnailColour(palette, terrain, category != palette.categoryOfTerrain.end() ? category->second : "");
        } else if (fields[1] >= 0 && size_t(fields[1]) < std::size(TILE_CATEGORIES)) {
            rgb = ThumbnailColour(palette, "", TILE_CATEGORIES[fields[1]]);
        }
        for (long i = 0; i < fields[0] && tile < width * height; ++i, ++tile) {
            FillThumbnailTile(level, tile % width, tile / width, rgb, 0);
        }
    }
    for (const pugi::xml_node& river : map.children("RiverTileData")) {
        const std::vector<long> fields = ReadRecordNumbers(river.text().get());
        if (fields.size() >= 2) {
            FillThumbnailTile(level, fields[0], fields[1], RIVER, 1);
        }
    }
    for (const pugi::xml_node& start : map.children("StartLoc")) {
        const std::vector<long> fields = ReadRecordNumbers(start.text().get());
        if (fields.size() >= 2) {
            FillThumbnailTile(level, fields[0], fields[1], START_LOCATION, 0);
        }
    }
    return true;
}

struct SMapArchiveEntry
{
    std::string name;
    std::string bytes;
};

bool WriteMapArchive(const fs::path& path, const std::vector<SMapArchiveEntry>& entries)
{
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    const std::string part = path.string() + ".part";
    SDateTime fixed;
    fixed.year = 2000;
    fixed.month = 1;
    fixed.day = 1;
    CZipWriter zip;
    bool ok = zip.Open(part.c_str());
    zip.SetStored(true);
    zip.SetFixedStamp(&fixed);
    for (const SMapArchiveEntry& entry : entries) {
        ok = ok && zip.AddData(entry.bytes.data(), entry.bytes.size(), nullptr, entry.name.c_str()) == 1;
    }
    ok = zip.Close() == 1 && ok;
    if (ok) {
        fs::rename(part, path, code);
    }
    if (!ok || code) {
        fs::remove(part, code);
        return false;
    }
    return true;
}
} // namespace

int RunArtGenMultiplayerMaps(const SArtGenFolders& folders)
{
    const fs::path maps(folders.sources);
    const fs::path out(folders.out);
    SThumbnailPalette palette;
    std::string paletteError;
    if (!ReadThumbnailPalette(maps.parent_path(), palette, paletteError)) {
        std::fprintf(stderr, "ERROR: artgen %s: %s\n", folders.command.c_str(), paletteError.c_str());
        return 1;
    }
    int result = 0;
    // Every map file below the folder, in one order on every machine.
    std::vector<std::string> mapNames;
    std::error_code code;
    for (fs::recursive_directory_iterator it(maps, code), end; !code && it != end; it.increment(code)) {
        if (it->is_regular_file(code) && it->path().extension() == ".xml") {
            mapNames.push_back(it->path().lexically_relative(maps).generic_string());
        }
    }
    if (code) {
        std::fprintf(stderr, "ERROR: artgen %s: the folder %s cannot be read\n", folders.command.c_str(),
                     maps.string().c_str());
        return 1;
    }
    std::sort(mapNames.begin(), mapNames.end());
    size_t written = 0;
    std::map<std::string, std::string> thumbnails;   // by the map's name, the PNG's bytes
    for (const std::string& name : mapNames) {
        std::string document;
        pugi::xml_document xml;
        if (!ReadMapSource(maps / name, document) || !xml.load_buffer(document.data(), document.size())) {
            std::fprintf(stderr, "ERROR: artgen %s: map file %s cannot be read\n", folders.command.c_str(),
                         (maps / name).string().c_str());
            result = 1;
            continue;
        }
        // A map's companions (its trigger data) have no picture of their own.
        const pugi::xml_node map = xml.child("OrvaneMap");
        if (!map) {
            continue;
        }
        SArtLevel level;
        std::string error;
        std::vector<uint8_t> png;
        if (DrawThumbnail(map, palette, level, error)) {
            EncodeArtPng(level, "X8R8G8B8", png, error);
        }
        const std::string thumbName = fs::path(name).stem().string() + "Thumb.png";
        const fs::path thumbPath = out / "Data" / "Maps" / fs::path(name).parent_path() / thumbName;
        if (png.empty() || !WriteThumbnail(thumbPath, png)) {
            std::fprintf(stderr, "ERROR: artgen %s: the thumbnail of %s: %s\n", folders.command.c_str(), name.c_str(),
                         error.empty() ? "cannot be written" : error.c_str());
            result = 1;
            continue;
        }
        ++written;
        thumbnails[name] = std::string(png.begin(), png.end());
    }
    std::vector<SMapArchiveEntry> entries;
    for (const char* name : ARCHIVE_MAPS) {
        SMapArchiveEntry entry{std::string("Maps/") + name, std::string()};
        if (!ReadMapSource(maps / name, entry.bytes) || entry.bytes.empty()) {
            std::fprintf(stderr, "ERROR: artgen %s: map file %s cannot be read\n", folders.command.c_str(),
                         (maps / name).string().c_str());
            result = 1;
            continue;
        }
        entries.push_back(std::move(entry));
    }
    // The archive's maps' thumbnails after the maps, as the install folder has them.
    for (const char* name : ARCHIVE_MAPS) {
        const auto thumbnail = thumbnails.find(name);
        if (thumbnail != thumbnails.end()) {
            const fs::path thumbName = fs::path(name).parent_path() / (fs::path(name).stem().string() + "Thumb.png");
            entries.push_back(SMapArchiveEntry{(fs::path("Maps") / thumbName).generic_string(), thumbnail->second});
        }
    }
    if (!WriteMapArchive(out / ARCHIVE_NAME, entries)) {
        std::fprintf(stderr, "ERROR: artgen %s: %s cannot be written\n", folders.command.c_str(),
                     (out / ARCHIVE_NAME).string().c_str());
        return 1;
    }
    ++written;
    std::printf("artgen %s: %zu files written, %zu archive entries\n", folders.command.c_str(), written,
                entries.size());
    return result;
}
