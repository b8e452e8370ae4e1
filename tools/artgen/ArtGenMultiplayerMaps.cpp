// artgen multiplayermaps: the archive of the maps of online games
// (artgen multiplayermaps --out data). Its sources are the map files of
// data/Data/Maps themselves: the archive holds them as they are, under
// "Maps/", and beside them the thumbnails drawn here from the maps' tiles,
// which also go into Data/Maps of the install folder. Stored entries with one
// fixed time, so the same map files give the same bytes everywhere.

#include "tools/artgen/ArtGen.h"

#include "engine/Core/TimeStamp.h"
#include "engine/Core/ZipWriter.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/TexturePaint.h"

#include <pugixml.hpp>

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
// The maps whose thumbnails are drawn ("NAMEThumb.png" beside the map).
const char* const THUMBNAIL_MAPS[] = {"seed-small-Vale.xml"};

// Pixels a map tile covers in a thumbnail.
constexpr uint32_t THUMB_TILE_PIXELS = 4;
constexpr uint32_t THUMB_MAX_TILES = 256;
const char* const ARCHIVE_NAME = "MultiplayerMaps.zip";

struct SThumbnailColour
{
    const char* terrain;
    uint32_t rgb;
};

// Colours of the terrains as the world map shows them; any other terrain grey.
const SThumbnailColour TERRAIN_COLOURS[] = {
    {"Terrain_Grassland", 0x60963Cu}, {"Terrain_Sea", 0x1E468Cu},      {"Terrain_Shallows", 0x4682B4u},
    {"Terrain_Highlands", 0x8C785Au}, {"Terrain_Woodland", 0x286428u}, {"Terrain_Strand", 0xD2C38Cu},
    {"Terrain_Marsh", 0x5A6E46u},
};
constexpr uint32_t OTHER_TERRAIN = 0x808080u;
constexpr uint32_t RIVER = 0x3C6ED2u;
constexpr uint32_t START_LOCATION = 0xF0F0F0u;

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

uint32_t ThumbnailColour(const std::string& terrain)
{
    for (const SThumbnailColour& entry : TERRAIN_COLOURS) {
        if (terrain == entry.terrain) {
            return entry.rgb;
        }
    }
    return OTHER_TERRAIN;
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
bool DrawThumbnail(const std::string& document, SArtLevel& level, std::string& error)
{
    pugi::xml_document xml;
    if (!xml.load_buffer(document.data(), document.size())) {
        error = "does not parse";
        return false;
    }
    const pugi::xml_node map = xml.child("OrvaneMap");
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
        const uint32_t rgb = ThumbnailColour(terrains[fields[5]]);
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
    int result = 0;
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
    size_t written = 0;
    for (const char* name : THUMBNAIL_MAPS) {
        std::string document;
        SArtLevel level;
        std::string error;
        std::vector<uint8_t> png;
        if (!ReadMapSource(maps / name, document)) {
            error = "cannot be read";
        } else if (DrawThumbnail(document, level, error)) {
            EncodeArtPng(level, "X8R8G8B8", png, error);
        }
        const std::string thumbName = fs::path(name).stem().string() + "Thumb.png";
        const fs::path thumbPath = out / "Data" / "Maps" / fs::path(name).parent_path() / thumbName;
        if (png.empty() || !WriteThumbnail(thumbPath, png)) {
            std::fprintf(stderr, "ERROR: artgen %s: the thumbnail of %s: %s\n", folders.command.c_str(), name,
                         error.empty() ? "cannot be written" : error.c_str());
            result = 1;
            continue;
        }
        ++written;
        const std::string entryName = (fs::path("Maps") / fs::path(name).parent_path() / thumbName).generic_string();
        entries.push_back(SMapArchiveEntry{entryName, std::string(png.begin(), png.end())});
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
