// artgen terrain: the ground textures the terrain types name and the fixed
// textures the terrain draws with, painted from value noise so that each
// tiles and the same names give the same bytes everywhere.
#include "tools/artgen/ArtGen.h"

#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"

#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/TextureImage.h"
#include "tools/artgen/TexturePaint.h"
#include "tools/artgen/TextureSource.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Tiles need a side that every noise cell divides.
constexpr uint32_t TERRAIN_ART_SIDE = 64;
// A ground texture spans four map tiles (the terrain's tile rate): at this
// side a texel is about a pixel of the world map at 640 x 480, so its grain
// stays sharp where a 64-texel side drew every tile magnified and soft.
constexpr uint32_t TERRAIN_GROUND_ART_SIDE = 128;

// A ground's look: two colours the coarse noise runs between, and the
// shade the finer noise lays over it.
struct STerrainArtMaterial
{
    const char* keyword;   // found in the texture's name
    uint32_t low;
    uint32_t high;
    uint32_t detail;
    uint32_t cell;         // of the coarse noise, in texels
};

// The first keyword the name holds picks the material; turf stands for
// every green ground not listed.
const STerrainArtMaterial TERRAIN_ART_MATERIALS[] = {
    {"snowcap", 0xFFD8DEE6, 0xFFF6F8FB, 0xFFB8C4D2, 16},
    {"riftedge", 0xFF4A4038, 0xFF6E6254, 0xFF2E2822, 8},
    {"rift", 0xFF2E2824, 0xFF4C4238, 0xFF1A1614, 8},
    {"mountainrange", 0xFF6A655E, 0xFF9A948A, 0xFF4A4640, 8},
    {"bluff", 0xFF6E6454, 0xFF948A76, 0xFF4E463A, 8},
    {"highlands", 0xFF5E6A3E, 0xFF86886A, 0xFF46502E, 16},
    {"hills", 0xFF5A7236, 0xFF7E8A52, 0xFF3E5226, 16},
    {"marsh", 0xFF3E4A2C, 0xFF5E6640, 0xFF2A3420, 8},
    {"swamp", 0xFF37442A, 0xFF56603A, 0xFF26301C, 8},
    {"beach", 0xFFC8B482, 0xFFE2D2A4, 0xFFA8966A, 16},
    {"strand", 0xFFBEAA7A, 0xFFDACA9C, 0xFF9E8C62, 16},
    {"tideflat", 0xFF8A7E62, 0xFFA89C7C, 0xFF6C6248, 16},
    {"shallows", 0xFFA89A72, 0xFFC4B68E, 0xFF8A7C58, 16},
    {"submerged", 0xFF6E6650, 0xFF8C8266, 0xFF544C3A, 16},
    {"sea", 0xFF5E5846, 0xFF7A725A, 0xFF464236, 16},
    {"river", 0xFF6A6650, 0xFF888268, 0xFF4E4A3A, 8},
    {"woodland", 0xFF3E5A26, 0xFF5A7434, 0xFF2A4018, 8},
    {"forest", 0xFF34501F, 0xFF4E6A2C, 0xFF223614, 8},
    {"township", 0xFF6A7248, 0xFF8C8A66, 0xFF544E3C, 8},
    {"city", 0xFF6E6A56, 0xFF908A72, 0xFF56503E, 8},
    {"pasture", 0xFF5E8A34, 0xFF7EA24A, 0xFF467024, 16},
    {"", 0xFF527C30, 0xFF729844, 0xFF3C6022, 16},
};

uint32_t MixArtChannel(uint32_t a, uint32_t b, uint32_t t256)
{
    return (a * (256 - t256) + b * t256) / 256;
}

// The colour moved t256/256 of the way towards the other one.
uint32_t MixArtColour(uint32_t colour, uint32_t towards, uint32_t t256)
{
    uint32_t out = 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        out |= MixArtChannel((colour >> shift) & 0xFF, (towards >> shift) & 0xFF, t256) << shift;
    }
    return out;
}

uint32_t GreyOfArtColour(uint32_t colour)
{
    const uint32_t grey = (77 * ((colour >> 16) & 0xFF) + 150 * ((colour >> 8) & 0xFF) + 29 * (colour & 0xFF)) / 256;
    return 0xFF000000u | (grey << 16) | (grey << 8) | grey;
}

// The environment in the name changes the ground's colour: dry ground
// turns towards ochre, ash towards grey; green stays.
uint32_t TintForArtEnvironment(const std::string& name, uint32_t colour)
{
    if (name.find("sand_dry") != std::string::npos || name.find("mud_dry") != std::string::npos ||
        name.find("barren") != std::string::npos) {
        return MixArtColour(colour, 0xFFB09058, 110);
    }
    if (name.find("ash_grey") != std::string::npos || name.find("mud_grey") != std::string::npos ||
        name.find("dead") != std::string::npos) {
        return MixArtColour(GreyOfArtColour(colour), 0xFF5A5854, 60);
    }
    return colour;
}

uint32_t HashArtName(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ uint8_t(c)) * 16777619u;
    }
    return hash & 0x7FFFFFFFu;
}

SArtLayer MakeArtNoise(uint32_t seed, uint32_t cell, uint32_t low, uint32_t high, uint32_t mix)
{
    SArtLayer layer;
    layer.pattern = EArtPattern::Noise;
    layer.numbers[0] = int64_t(seed);
    layer.numbers[1] = int64_t(cell);
    layer.colours[0] = low;
    layer.colours[1] = high;
    layer.mix = mix;
    return layer;
}

STextureSource MakeArtSource(const std::string& output, const char* format)
{
    STextureSource source;
    source.path = "artgen terrain";
    source.output = output;
    source.fileFormat = "png";
    source.width = TERRAIN_ART_SIDE;
    source.height = TERRAIN_ART_SIDE;
    source.format = format;
    return source;
}

bool WriteTerrainArt(const SArtGenFolders& folders, const std::string& output, const SArtLevel& level,
                     const char* format)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!EncodeArtPng(level, format, bytes, error)) {
        std::fprintf(stderr, "ERROR: artgen terrain: %s: %s\n", output.c_str(), error.c_str());
        return false;
    }
    const fs::path path = fs::path(folders.out) / output;
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "ERROR: artgen terrain: %s cannot be written\n", path.string().c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", output.c_str(), bytes.size());
    return true;
}

bool PaintAndWriteTerrainArt(const SArtGenFolders& folders, const STextureSource& source)
{
    const ArtFaces faces = PaintTexture(source);
    return WriteTerrainArt(folders, source.output, faces[0][0], source.format.c_str());
}

// A ground texture for the name: coarse patches, finer patches, grain and
// speckle.
bool MakeGroundArt(const SArtGenFolders& folders, const std::string& name)
{
    const STerrainArtMaterial* material = &TERRAIN_ART_MATERIALS[0];
    for (const STerrainArtMaterial& entry : TERRAIN_ART_MATERIALS) {
        material = &entry;
        if (name.find(entry.keyword) != std::string::npos) {
            break;
        }
    }
    const uint32_t seed = HashArtName(name);
    const uint32_t low = TintForArtEnvironment(name, material->low);
    const uint32_t high = TintForArtEnvironment(name, material->high);
    const uint32_t detail = TintForArtEnvironment(name, material->detail);
    STextureSource source = MakeArtSource("terrain/ground/" + name + ".png", "X8R8G8B8");
    source.width = TERRAIN_GROUND_ART_SIDE;
    source.height = TERRAIN_GROUND_ART_SIDE;
    // The cells in texels of the larger side: patches keep their size on
    // the ground, and a grain two texels wide and a speckle of single
    // texels give it the fine detail.
    const uint32_t scale = TERRAIN_GROUND_ART_SIDE / TERRAIN_ART_SIDE;
    source.layers.push_back(MakeArtNoise(seed, material->cell * scale, low, high, 256));
    source.layers.push_back(MakeArtNoise(seed + 1, material->cell / 2 * scale, detail, high, 96));
    source.layers.push_back(MakeArtNoise(seed + 2, 4 * scale, detail, low, 64));
    source.layers.push_back(MakeArtNoise(seed + 3, 2, detail, high, 80));
    source.layers.push_back(MakeArtNoise(seed + 4, 1, detail, high, 40));
    return PaintAndWriteTerrainArt(folders, source);
}

// The base names (no folder, no extension) of every terrain and snowcap
// texture the definitions name.
bool ReadGroundNames(const std::string& dataFolder, std::set<std::string>& names)
{
    struct SNamedTexture
    {
        const char* file;
        const char* element;
    };
    const SNamedTexture lists[] = {{"TerrainTypes.xml", "Texture"}, {"EnvironmentTypes.xml", "SnowcapTexture"}};
    for (const SNamedTexture& list : lists) {
        pugi::xml_document document;
        const fs::path path = fs::path(dataFolder) / list.file;
        if (!document.load_file(path.string().c_str())) {
            std::fprintf(stderr, "ERROR: artgen terrain: %s cannot be read\n", path.string().c_str());
            return false;
        }
        for (const pugi::xpath_node& found : document.select_nodes((std::string("//") + list.element).c_str())) {
            const std::string stem = fs::path(found.node().text().as_string()).stem().string();
            if (!stem.empty() && stem.find_first_of("/\\.") == std::string::npos) {
                names.insert(stem);
            }
        }
    }
    return true;
}

// A bumpy height field's normals, x and z across the texture and y out of
// it, each from -1..1 to 0..255 in red, green and blue.
bool MakeNormalArt(const SArtGenFolders& folders)
{
    STextureSource heights = MakeArtSource("terrain/MountNormalTest.png", "X8R8G8B8");
    heights.layers.push_back(MakeArtNoise(4711, 16, 0xFF000000, 0xFFFFFFFF, 256));
    heights.layers.push_back(MakeArtNoise(4712, 4, 0xFF000000, 0xFFFFFFFF, 80));
    const ArtFaces faces = PaintTexture(heights);
    const SArtLevel& field = faces[0][0];
    SArtLevel normals = field;
    const int32_t side = int32_t(TERRAIN_ART_SIDE);
    auto height = [&](int32_t x, int32_t y) {
        return float(field.texels[size_t(((y + side) % side) * side + (x + side) % side)] & 0xFF) / 255.0f;
    };
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            const float dx = (height(x + 1, y) - height(x - 1, y)) * 2.0f;
            const float dz = (height(x, y + 1) - height(x, y - 1)) * 2.0f;
            const float length = std::sqrt(dx * dx + dz * dz + 1.0f);
            auto encode = [](float v) { return uint32_t(std::lround((v * 0.5f + 0.5f) * 255.0f)) & 0xFF; };
            normals.texels[size_t(y * side + x)] = 0xFF000000u | (encode(-dx / length) << 16) |
                                                   (encode(-dz / length) << 8) | encode(1.0f / length);
        }
    }
    return WriteTerrainArt(folders, heights.output, normals, "X8R8G8B8");
}

bool MakeFixedArt(const SArtGenFolders& folders)
{
    bool ok = MakeNormalArt(folders);
    // The fog's drifting clouds: soft grey noise, one layer per channel.
    for (uint32_t map = 1; map <= 2; ++map) {
        STextureSource clouds = MakeArtSource("terrain/heightmap000" + std::to_string(map) + ".png", "X8R8G8B8");
        clouds.layers.push_back(MakeArtNoise(900 + map, 32, 0xFF202020, 0xFFE0E0E0, 256));
        clouds.layers.push_back(MakeArtNoise(910 + map, 8, 0xFF000000, 0xFFFFFFFF, 72));
        ok = PaintAndWriteTerrainArt(folders, clouds) && ok;
    }
    struct SParchment
    {
        const char* output;
        uint32_t low;
        uint32_t high;
    };
    const SParchment parchments[] = {
        {"Map_Parchment_Tile.png", 0xFFC9B48A, 0xFFE6D6B0},
        {"Map_Parchment_Tile_Fog.png", 0xFF8A7E6A, 0xFFA89C86},
        {"Map_Parchment_Tile_Water.png", 0xFF8EA2A0, 0xFFAEBEB6},
    };
    uint32_t seed = 300;
    for (const SParchment& parchment : parchments) {
        STextureSource source = MakeArtSource(parchment.output, "X8R8G8B8");
        source.layers.push_back(MakeArtNoise(++seed, 32, parchment.low, parchment.high, 256));
        source.layers.push_back(MakeArtNoise(++seed, 4, parchment.low, parchment.high, 60));
        ok = PaintAndWriteTerrainArt(folders, source) && ok;
    }
    // One tile's cell: a thin light frame on a clear ground.
    STextureSource grid = MakeArtSource("terrain/Grid0001.png", "A8R8G8B8");
    grid.layers.push_back(SArtLayer{});
    grid.layers.back().colours[0] = 0x00FFFFFF;
    ArtFaces faces = PaintTexture(grid);
    SArtLevel& cell = faces[0][0];
    for (uint32_t y = 0; y < TERRAIN_ART_SIDE; ++y) {
        for (uint32_t x = 0; x < TERRAIN_ART_SIDE; ++x) {
            const uint32_t edge = std::min(std::min(x, TERRAIN_ART_SIDE - 1 - x), std::min(y, TERRAIN_ART_SIDE - 1 - y));
            if (edge < 2) {
                cell.texels[size_t(y) * TERRAIN_ART_SIDE + x] = (edge == 0 ? 0xC0000000u : 0x70000000u) | 0xF0F0E0u;
            }
        }
    }
    return WriteTerrainArt(folders, grid.output, cell, "A8R8G8B8") && ok;
}

// The zone-of-control borders' two textures, white for the player's colour
// to tint: the line (u along the border, v across its band) opaque in its
// middle and soft at both edges, and the haze (v 0 at its top, 1 at the
// border) clear at the top and thickening towards the ground in slow
// waves along the border.
bool MakeZocArt(const SArtGenFolders& folders)
{
    STextureSource line = MakeArtSource("terrain/ZocLine.png", "A8R8G8B8");
    line.layers.push_back(SArtLayer{});
    ArtFaces lineFaces = PaintTexture(line);
    SArtLevel& lineLevel = lineFaces[0][0];
    STextureSource haze = MakeArtSource("terrain/ZocHaze.png", "A8R8G8B8");
    haze.layers.push_back(SArtLayer{});
    ArtFaces hazeFaces = PaintTexture(haze);
    SArtLevel& hazeLevel = hazeFaces[0][0];
    const float side = float(TERRAIN_ART_SIDE);
    for (uint32_t y = 0; y < TERRAIN_ART_SIDE; ++y) {
        const float v = (float(y) + 0.5f) / side;
        const float across = std::fabs(2.0f * v - 1.0f);
        const float lineAlpha = across < 0.6f ? 1.0f : std::max(0.0f, 1.0f - (across - 0.6f) / 0.4f);
        for (uint32_t x = 0; x < TERRAIN_ART_SIDE; ++x) {
            const float u = (float(x) + 0.5f) / side;
            const size_t at = size_t(y) * TERRAIN_ART_SIDE + x;
            lineLevel.texels[at] = (uint32_t(std::lround(lineAlpha * 255.0f)) << 24) | 0xFFFFFFu;
            const float wave = 0.8f + 0.2f * std::sin(u * 2.0f * 3.14159265f * 2.0f);
            const float hazeAlpha = std::min(1.0f, v * v * 0.6f * wave);
            hazeLevel.texels[at] = (uint32_t(std::lround(hazeAlpha * 255.0f)) << 24) | 0xFFFFFFu;
        }
    }
    const bool ok = WriteTerrainArt(folders, line.output, lineLevel, "A8R8G8B8");
    return WriteTerrainArt(folders, haze.output, hazeLevel, "A8R8G8B8") && ok;
}
// A ripple field's normals, as the mount normal's, but gentler: the
// water's drifting detail. Two fields, so the two layers never line up.
bool MakeWaterNormalArt(const SArtGenFolders& folders, uint32_t number, uint32_t seed)
{
    STextureSource heights = MakeArtSource("terrain/water_normal000" + std::to_string(number) + ".png", "X8R8G8B8");
    heights.layers.push_back(MakeArtNoise(seed, 16, 0xFF000000, 0xFFFFFFFF, 256));
    heights.layers.push_back(MakeArtNoise(seed + 1, 8, 0xFF000000, 0xFFFFFFFF, 96));
    const ArtFaces faces = PaintTexture(heights);
    const SArtLevel& field = faces[0][0];
    SArtLevel normals = field;
    const int32_t side = int32_t(TERRAIN_ART_SIDE);
    auto height = [&](int32_t x, int32_t y) {
        return float(field.texels[size_t(((y + side) % side) * side + (x + side) % side)] & 0xFF) / 255.0f;
    };
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            const float dx = height(x + 1, y) - height(x - 1, y);
            const float dz = height(x, y + 1) - height(x, y - 1);
            const float length = std::sqrt(dx * dx + dz * dz + 1.0f);
            auto encode = [](float v) { return uint32_t(std::lround((v * 0.5f + 0.5f) * 255.0f)) & 0xFF; };
            normals.texels[size_t(y * side + x)] = 0xFF000000u | (encode(-dx / length) << 16) |
                                                   (encode(-dz / length) << 8) | encode(1.0f / length);
        }
    }
    return WriteTerrainArt(folders, heights.output, normals, "X8R8G8B8");
}

// The sky the water mirrors: a cube, pale at the horizon and blue above,
// uncompressed (the engine's DDS reader takes A8R8G8B8 cubes as they are).
bool MakeSkyReflectionArt(const SArtGenFolders& folders)
{
    STextureSource sky;
    sky.path = "artgen terrain";
    sky.output = "terrain/Sky_Reflection.dds";
    sky.fileFormat = "dds";
    sky.kind = EArtKind::Cube;
    sky.width = 32;
    sky.height = 32;
    sky.format = "A8R8G8B8";
    // Faces +X -X +Z -Z run from the zenith's blue at the top row to the
    // horizon's haze at the bottom; +Y is the zenith, -Y the haze below.
    for (int32_t face : {0, 1, 4, 5}) {
        SArtLayer gradient;
        gradient.pattern = EArtPattern::Gradient;
        gradient.face = face;
        gradient.numbers[0] = 1;
        gradient.colours[0] = 0xFF5E8CC8;
        gradient.colours[1] = 0xFFC8DCEE;
        sky.layers.push_back(gradient);
    }
    SArtLayer zenith;
    zenith.face = 2;
    zenith.colours[0] = 0xFF5282C0;
    sky.layers.push_back(zenith);
    SArtLayer below;
    below.face = 3;
    below.colours[0] = 0xFFC8DCEE;
    sky.layers.push_back(below);
    SArtLayer clouds = MakeArtNoise(4801, 8, 0x00FFFFFF, 0x60FFFFFF, 256);
    clouds.face = 2;
    clouds.over = true;
    sky.layers.push_back(clouds);
    const ArtFaces faces = PaintTexture(sky);
    CImage image;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!BuildArtImage(faces, sky, image, error) ||
        FAILED(WriteImageToMemory(image, IMAGE_FILE_DDS, sky.output.c_str(), bytes))) {
        std::fprintf(stderr, "ERROR: artgen terrain: %s: %s\n", sky.output.c_str(),
                     error.empty() ? "the engine's DDS writer refused the cube" : error.c_str());
        return false;
    }
    const fs::path path = fs::path(folders.out) / sky.output;
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "ERROR: artgen terrain: %s cannot be written\n", path.string().c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", sky.output.c_str(), bytes.size());
    return true;
}

// The shoreline's waves: white crests in alpha across v (0 out at sea, 1
// at the coast), broken up along u so the foam never looks ruled.
bool MakeShoreWavesArt(const SArtGenFolders& folders)
{
    STextureSource waves = MakeArtSource("terrain/TEMPWaves01.png", "A8R8G8B8");
    waves.layers.push_back(MakeArtNoise(4901, 16, 0x40FFFFFF, 0xFFFFFFFF, 256));
    ArtFaces faces = PaintTexture(waves);
    SArtLevel& level = faces[0][0];
    for (uint32_t y = 0; y < TERRAIN_ART_SIDE; ++y) {
        // One crest a little towards the coast, soft on both sides.
        const float v = (float(y) + 0.5f) / float(TERRAIN_ART_SIDE);
        const float crest = std::max(0.0f, 1.0f - std::fabs(v - 0.6f) * 4.0f);
        for (uint32_t x = 0; x < TERRAIN_ART_SIDE; ++x) {
            uint32_t& texel = level.texels[size_t(y) * TERRAIN_ART_SIDE + x];
            const uint32_t alpha = uint32_t(float(texel >> 24) * crest) & 0xFF;
            texel = (alpha << 24) | 0xFFFFFFu;
        }
    }
    return WriteTerrainArt(folders, waves.output, level, "A8R8G8B8");
}

bool MakeWaterArt(const SArtGenFolders& folders)
{
    bool ok = MakeWaterNormalArt(folders, 1, 4601);
    ok = MakeWaterNormalArt(folders, 2, 4701) && ok;
    ok = MakeSkyReflectionArt(folders) && ok;
    return MakeShoreWavesArt(folders) && ok;
}
// The cliff graphic's twelve transition masks, each a ramp from the named
// first side (white: the neighbour's cliff) to the second (black: the
// tile's own), and the rock textures the environments name for their
// cliffs and chasm rims.
bool MakeCliffArt(const SArtGenFolders& folders)
{
    struct SCliffMask
    {
        const char* name;
        float fromU;   // the side the ramp starts at, as a direction on the texture
        float fromV;
    };
    const SCliffMask masks[] = {
        {"EastWest", 1.0f, 0.0f},   {"SouthNorth", 0.0f, 1.0f},  {"WestEast", -1.0f, 0.0f},
        {"NorthSouth", 0.0f, -1.0f}, {"EastSouth", 1.0f, 1.0f},  {"SouthWest", -1.0f, 1.0f},
        {"WestNorth", -1.0f, -1.0f}, {"NorthEast", 1.0f, -1.0f}, {"SouthEast", 1.0f, 1.0f},
        {"WestSouth", -1.0f, 1.0f},  {"NorthWest", -1.0f, -1.0f}, {"EastNorth", 1.0f, -1.0f},
    };
    bool ok = true;
    const float side = float(TERRAIN_ART_SIDE);
    for (const SCliffMask& mask : masks) {
        STextureSource source = MakeArtSource(std::string("terrain/cliff_transition_") + mask.name + ".png",
                                              "X8R8G8B8");
        source.layers.push_back(SArtLayer{});
        ArtFaces faces = PaintTexture(source);
        SArtLevel& level = faces[0][0];
        const float length = std::sqrt(mask.fromU * mask.fromU + mask.fromV * mask.fromV);
        for (uint32_t y = 0; y < TERRAIN_ART_SIDE; ++y) {
            for (uint32_t x = 0; x < TERRAIN_ART_SIDE; ++x) {
                const float u = 2.0f * (float(x) + 0.5f) / side - 1.0f;
                const float v = 2.0f * (float(y) + 0.5f) / side - 1.0f;
                const float along = (u * mask.fromU + v * mask.fromV) / length;
                const float weight = std::clamp(0.5f + 0.5f * along, 0.0f, 1.0f);
                const uint32_t grey = uint32_t(std::lround(weight * 255.0f));
                level.texels[size_t(y) * TERRAIN_ART_SIDE + x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
            }
        }
        ok = WriteTerrainArt(folders, source.output, level, "X8R8G8B8") && ok;
    }
    struct SCliffRock
    {
        const char* name;
        uint32_t low;
        uint32_t high;
    };
    const SCliffRock rocks[] = {
        {"cliff_barren", 0xFF6E5E4Cu, 0xFFA89276u},    {"cliff_dead", 0xFF4C4650u, 0xFF7C7480u},
        {"cliff_green", 0xFF5A6448u, 0xFF8E9A70u},     {"chasmedge_barren", 0xFF4A3E32u, 0xFF7A6A56u},
        {"chasmedge_dead", 0xFF34303Au, 0xFF5C5662u},  {"chasmedge_green", 0xFF3E4834u, 0xFF68744Eu},
    };
    for (const SCliffRock& rock : rocks) {
        STextureSource source = MakeArtSource(std::string("terrain/cliffs/") + rock.name + ".png", "X8R8G8B8");
        const uint32_t seed = HashArtName(rock.name);
        source.layers.push_back(MakeArtNoise(seed, 16, rock.low, rock.high, 256));
        source.layers.push_back(MakeArtNoise(seed + 1, 4, rock.low, rock.high, 96));
        ok = PaintAndWriteTerrainArt(folders, source) && ok;
    }
    // The rims' outer tile as the cloth map inks it, and their fallback
    // where a rim's environment names no rock: dark ink on the parchment.
    STextureSource outer = MakeArtSource("TacticalIcons/WorldMap_ChasmEdgeTiles_Outer.png", "X8R8G8B8");
    outer.layers.push_back(MakeArtNoise(HashArtName("chasmedge_outer"), 8, 0xFF3A3028u, 0xFF5E5044u, 256));
    ok = PaintAndWriteTerrainArt(folders, outer) && ok;
    return ok;
}

// The cloth map's river pieces: a blue band with inked banks on a clear
// ground, north at the top. Distances are in picture units (side 1).
constexpr float RIVER_ICON_HALF_WIDTH = 0.09f;
constexpr float RIVER_ICON_BANK = 0.035f;
constexpr float RIVER_ICON_POND_RADIUS = 0.2f;
constexpr uint32_t RIVER_ICON_WATER = 0xFF5484C4u;
constexpr uint32_t RIVER_ICON_INK = 0xFF1E2A3Au;
constexpr uint32_t RIVER_ICON_FOAM = 0xFFE8F0F8u;
constexpr uint32_t RIVER_ICON_CLIFF = 0xFF3A3028u;

struct SRiverIconPoint
{
    float u;
    float v;
};

// The middle of a side: 0 north, 1 east, 2 south, 3 west.
SRiverIconPoint RiverIconSide(int side)
{
    const SRiverIconPoint sides[] = {{0.5f, 0.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.5f}};
    return sides[side & 3];
}

float DistanceToRiverSegment(SRiverIconPoint p, SRiverIconPoint a, SRiverIconPoint b)
{
    const float du = b.u - a.u;
    const float dv = b.v - a.v;
    const float t = std::clamp(((p.u - a.u) * du + (p.v - a.v) * dv) / (du * du + dv * dv), 0.0f, 1.0f);
    return std::hypot(p.u - (a.u + t * du), p.v - (a.v + t * dv));
}

// One piece: the band's distance from its middle line at a point, and what
// a waterfall or pond adds.
struct SRiverIconPiece
{
    std::string name;
    int kind = 0;        // 0 straight, 1 bend, 2 pond, 3 waterfall
    int sideA = 0;       // straight and bend: the two sides; pond: its way out
    int sideB = 2;       // waterfall: the side it falls towards
    float wiggle = 0.0f; // a numbered variant's sway across the band
};

float RiverIconBandDistance(const SRiverIconPiece& piece, SRiverIconPoint p)
{
    const float centre = 0.5f;
    switch (piece.kind) {
    case 0: {
        // Across the band and along it; the sway is zero at both sides so
        // that neighbouring pieces meet.
        const bool northSouth = (piece.sideA & 1) == 0;
        const float along = northSouth ? p.v : p.u;
        const float across = northSouth ? p.u : p.v;
        return std::fabs(across - centre - piece.wiggle * std::sin(6.2831853f * along));
    }
    case 1: {
        // A quarter circle about the corner between the two sides.
        const SRiverIconPoint a = RiverIconSide(piece.sideA);
        const SRiverIconPoint b = RiverIconSide(piece.sideB);
        const float cornerU = std::fabs(a.u - centre) > 0.25f ? a.u : b.u;
        const float cornerV = std::fabs(a.v - centre) > 0.25f ? a.v : b.v;
        const float radius = centre + piece.wiggle * std::sin(3.14159265f * 4.0f * (p.u + p.v));
        return std::fabs(std::hypot(p.u - cornerU, p.v - cornerV) - radius);
    }
    case 2: {
        const SRiverIconPoint middle{centre, centre};
        const float band = DistanceToRiverSegment(p, middle, RiverIconSide(piece.sideA));
        const float pond = std::hypot(p.u - centre, p.v - centre) - (RIVER_ICON_POND_RADIUS - RIVER_ICON_HALF_WIDTH);
        return std::max(0.0f, std::min(band, pond));
    }
    default: {
        // The water comes from the side opposite the fall and stops at
        // the cliff through the middle.
        const SRiverIconPoint middle{centre, centre};
        return DistanceToRiverSegment(p, middle, RiverIconSide(piece.sideB + 2));
    }
    }
}

uint32_t RiverIconTexel(const SRiverIconPiece& piece, SRiverIconPoint p)
{
    if (piece.kind == 3) {
        // The cliff: a dark ledge across the middle, foam falling below it.
        const SRiverIconPoint fall = RiverIconSide(piece.sideB);
        const float towards = (p.u - 0.5f) * (fall.u - 0.5f) * 2.0f + (p.v - 0.5f) * (fall.v - 0.5f) * 2.0f;
        const float across = std::fabs((p.u - 0.5f) * (fall.v - 0.5f) * 2.0f - (p.v - 0.5f) * (fall.u - 0.5f) * 2.0f);
        if (towards >= 0.0f && towards < 0.06f && across < 0.42f) {
            return RIVER_ICON_CLIFF;
        }
        if (towards >= 0.06f && towards < 0.3f && across < RIVER_ICON_HALF_WIDTH + 0.02f) {
            return RIVER_ICON_FOAM;
        }
    }
    const float distance = RiverIconBandDistance(piece, p);
    if (distance <= RIVER_ICON_HALF_WIDTH) {
        return RIVER_ICON_WATER;
    }
    if (distance <= RIVER_ICON_HALF_WIDTH + RIVER_ICON_BANK) {
        return RIVER_ICON_INK;
    }
    return 0u;
}

std::vector<SRiverIconPiece> ListRiverIconPieces()
{
    const char* const sideNames[] = {"N", "E", "S", "W"};
    std::vector<SRiverIconPiece> pieces;
    for (int variant = 1; variant <= 4; ++variant) {
        const float wiggle = 0.012f * float(variant - 1) * ((variant & 1) != 0 ? 1.0f : -1.0f);
        pieces.push_back({"Straight_NS" + std::to_string(variant), 0, 0, 2, wiggle});
        pieces.push_back({"Straight_EW" + std::to_string(variant), 0, 1, 3, wiggle});
        pieces.push_back({"Bend_NE" + std::to_string(variant), 1, 0, 1, wiggle * 0.5f});
        pieces.push_back({"Bend_SE" + std::to_string(variant), 1, 2, 1, wiggle * 0.5f});
        pieces.push_back({"Bend_SW" + std::to_string(variant), 1, 2, 3, wiggle * 0.5f});
        pieces.push_back({"Bend_NW" + std::to_string(variant), 1, 0, 3, wiggle * 0.5f});
    }
    for (int side = 0; side < 4; ++side) {
        pieces.push_back({std::string("Pond_") + sideNames[side], 2, side, 0, 0.0f});
        pieces.push_back({std::string("CliffWaterfall_") + sideNames[side], 3, 0, side, 0.0f});
    }
    return pieces;
}

// "gfx/TacticalIcons/Rivers/NAME.png" for every piece a river object can name.
bool MakeRiverIconArt(const SArtGenFolders& folders)
{
    bool ok = true;
    for (const SRiverIconPiece& piece : ListRiverIconPieces()) {
        SArtLevel level;
        level.width = TERRAIN_ART_SIDE;
        level.height = TERRAIN_ART_SIDE;
        level.depth = 1;
        level.texels.resize(size_t(TERRAIN_ART_SIDE) * TERRAIN_ART_SIDE);
        for (uint32_t y = 0; y < TERRAIN_ART_SIDE; ++y) {
            for (uint32_t x = 0; x < TERRAIN_ART_SIDE; ++x) {
                const SRiverIconPoint p{(float(x) + 0.5f) / float(TERRAIN_ART_SIDE),
                                        (float(y) + 0.5f) / float(TERRAIN_ART_SIDE)};
                level.texels[size_t(y) * TERRAIN_ART_SIDE + x] = RiverIconTexel(piece, p);
            }
        }
        ok = WriteTerrainArt(folders, "gfx/TacticalIcons/Rivers/" + piece.name + ".png", level, "A8R8G8B8") && ok;
    }
    return ok;
}

// The cloth map's mountain icons: inked peaks with snow on their tops on a
// clear ground, one peak for a small range, two for a medium one and three
// for a large one; each look has its rock colour and each of the four
// variants moves and sizes the peaks a little. The plain look (no name)
// is the map editor's, whose cloth map knows no environment.
constexpr uint32_t MOUNTAIN_ICON_SIDE = 128;
constexpr uint32_t MOUNTAIN_ICON_INK = 0xFF2E241Au;
constexpr uint32_t MOUNTAIN_ICON_SNOW = 0xFFF0F0EAu;

struct SMountainIconPeak
{
    float u;      // the top's place across the picture
    float top;    // its height from the picture's top
    float half;   // half the width of its foot
};

// The rock at a point of one peak, or 0 outside it; the foot is the
// picture's lower edge less a margin.
uint32_t MountainIconPeakTexel(const SMountainIconPeak& peak, float u, float v, uint32_t lit, uint32_t shade)
{
    const float foot = 0.9f;
    if (v < peak.top || v > foot) {
        return 0u;
    }
    const float along = (v - peak.top) / (foot - peak.top);
    const float reach = peak.half * along;
    const float across = u - peak.u;
    if (std::fabs(across) > reach) {
        return 0u;
    }
    const float ink = 0.025f;
    if (std::fabs(across) > reach - ink || v > foot - ink) {
        return MOUNTAIN_ICON_INK;
    }
    if (along < 0.28f) {
        return MOUNTAIN_ICON_SNOW;
    }
    return across < 0.0f ? lit : shade;
}

bool MakeMountainIconArt(const SArtGenFolders& folders)
{
    struct SMountainLook
    {
        const char* name;
        uint32_t lit;
        uint32_t shade;
    };
    const SMountainLook looks[] = {
        {"Barren", 0xFFA8957Au, 0xFF7A6A56u},
        {"Dead", 0xFF8A8290u, 0xFF5E5866u},
        {"Grassland", 0xFF8E9A70u, 0xFF626E4Cu},
        {"", 0xFF9A8E80u, 0xFF6A6054u},
    };
    const char* const sizes[] = {"Small", "Med", "Large"};
    bool ok = true;
    for (const SMountainLook& look : looks) {
        for (int size = 0; size < 3; ++size) {
            for (int variant = 1; variant <= 4; ++variant) {
                const float shift = 0.03f * float(variant - 1) - 0.045f;
                std::vector<SMountainIconPeak> peaks;
                if (size == 0) {
                    peaks.push_back({0.5f + shift, 0.15f, 0.4f});
                } else if (size == 1) {
                    peaks.push_back({0.34f + shift, 0.25f, 0.3f});
                    peaks.push_back({0.64f - shift, 0.12f, 0.34f});
                } else {
                    peaks.push_back({0.24f + shift, 0.3f, 0.22f});
                    peaks.push_back({0.5f - shift, 0.1f, 0.3f});
                    peaks.push_back({0.76f + shift, 0.26f, 0.22f});
                }
                SArtLevel level;
                level.width = MOUNTAIN_ICON_SIDE;
                level.height = MOUNTAIN_ICON_SIDE;
                level.depth = 1;
                level.texels.assign(size_t(MOUNTAIN_ICON_SIDE) * MOUNTAIN_ICON_SIDE, 0u);
                for (uint32_t y = 0; y < MOUNTAIN_ICON_SIDE; ++y) {
                    for (uint32_t x = 0; x < MOUNTAIN_ICON_SIDE; ++x) {
                        const float u = (float(x) + 0.5f) / float(MOUNTAIN_ICON_SIDE);
                        const float v = (float(y) + 0.5f) / float(MOUNTAIN_ICON_SIDE);
                        // The last peak listed stands in front.
                        for (const SMountainIconPeak& peak : peaks) {
                            const uint32_t texel = MountainIconPeakTexel(peak, u, v, look.lit, look.shade);
                            if (texel != 0u) {
                                level.texels[size_t(y) * MOUNTAIN_ICON_SIDE + x] = texel;
                            }
                        }
                    }
                }
                const std::string name = std::string("gfx/TacticalIcons/WorldMap_") + look.name + "Mountains_" +
                                         sizes[size] + "_" + std::to_string(variant) + ".png";
                ok = WriteTerrainArt(folders, name, level, "A8R8G8B8") && ok;
            }
        }
    }
    return ok;
}
} // namespace

int RunArtGenTerrain(const SArtGenFolders& folders)
{
    std::set<std::string> names;
    if (!ReadGroundNames(folders.sources, names)) {
        return 1;
    }
    if (names.empty()) {
        std::fprintf(stderr, "ERROR: artgen terrain: the definitions in %s name no ground texture\n",
                     folders.sources.c_str());
        return 1;
    }
    bool ok = MakeFixedArt(folders);
    ok = MakeWaterArt(folders) && ok;
    ok = MakeZocArt(folders) && ok;
    ok = MakeCliffArt(folders) && ok;
    ok = MakeRiverIconArt(folders) && ok;
    ok = MakeMountainIconArt(folders) && ok;
    for (const std::string& name : names) {
        ok = MakeGroundArt(folders, name) && ok;
    }
    return ok ? 0 : 1;
}
