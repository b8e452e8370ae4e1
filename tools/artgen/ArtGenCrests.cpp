// artgen crests: the crest pictures the definitions name (artgen crests
// --out data/Gfx). Its sources are the definitions themselves: every crest
// of LogoTypes.xml gets its main picture ("MainLogo") and its torn one
// ("RippedLogo"), every faction of Factions.xml the small crest its units
// wear ("RandomTexture_Crest"). A crest is a heater shield in the colours of
// the faction that prefers it ("PreferredLogoType", "FactionColor"), its
// ordinary picked by the crest's "CrestLayout"; a crest no faction prefers
// keeps the crests' default colours, half grey and white. Integer
// arithmetic only, so the same definitions give the same bytes everywhere.

#include "tools/artgen/ArtGen.h"

#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/TexturePaint.h"

#include <pugixml.hpp>

#include <cstdint>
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
// Sides in pixels: the main and torn pictures fill medallions and the
// lobby's crest boxes, the small one is a texture on unit models.
constexpr uint32_t CREST_SIDE = 64;
constexpr uint32_t CREST_SMALL_SIDE = 32;
// Each pixel is 4 x 4 samples, so the shield's edge is smooth.
constexpr int32_t CREST_SAMPLES = 4;
// The crests' default colours: field half grey, ordinary white.
constexpr uint32_t CREST_DEFAULT_FIELD = 0x808080u;
constexpr uint32_t CREST_DEFAULT_ORDINARY = 0xFFFFFFu;
// Metal on colour, colour on metal: gold on a dark field, sable on a light one.
constexpr uint32_t CREST_GOLD = 0xE6C24Au;
constexpr uint32_t CREST_SABLE = 0x262626u;
constexpr uint32_t CREST_LIGHT_FIELD_LUMA = 140;
constexpr int32_t CREST_LAYOUTS = 5;

struct SCrestDesign
{
    uint32_t field = CREST_DEFAULT_FIELD;
    uint32_t ordinary = CREST_DEFAULT_ORDINARY;
    int32_t layout = 0;
    bool torn = false;
};

struct SCrestRequest
{
    std::string output;   // '/'-separated, below the output folder
    SCrestDesign design;
    uint32_t side = CREST_SIDE;
};

// The shield and its parts in 64ths of the picture's side.
constexpr int32_t SHIELD_LEFT = 8;
constexpr int32_t SHIELD_RIGHT = 56;
constexpr int32_t SHIELD_TOP = 4;
constexpr int32_t SHIELD_SHOULDER = 20;   // where the straight sides turn into the arcs
constexpr int32_t SHIELD_BORDER = 3;
constexpr int32_t SHIELD_CENTRE_X = 32;
constexpr int32_t SHIELD_CENTRE_Y = 30;

enum class ECrestPart
{
    Outside,
    Border,
    Field,
    Ordinary,
};

// A heater shield inset by 'inset' sample units: straight sides down to the
// shoulder, then two arcs of the shield's width centred on the opposite
// sides, meeting in the point. Insetting both arcs by the same amount keeps
// the border's width even all round.
bool IsInsideCrestShield(int64_t u, int64_t v, int64_t unit, int64_t inset)
{
    const int64_t left = SHIELD_LEFT * unit;
    const int64_t right = SHIELD_RIGHT * unit;
    if (u < left + inset || u > right - inset || v < SHIELD_TOP * unit + inset) {
        return false;
    }
    const int64_t shoulder = SHIELD_SHOULDER * unit;
    if (v <= shoulder) {
        return true;
    }
    const int64_t radius = right - left - inset;
    const int64_t dv = v - shoulder;
    return (u - right) * (u - right) + dv * dv <= radius * radius &&
           (u - left) * (u - left) + dv * dv <= radius * radius;
}

bool IsOnCrestOrdinary(int32_t layout, int64_t u, int64_t v, int64_t unit)
{
    const int64_t du = u - SHIELD_CENTRE_X * unit;
    const int64_t dv = v - SHIELD_CENTRE_Y * unit;
    const int64_t absU = du < 0 ? -du : du;
    switch (layout) {
    case 1: {
        // A chevron: a band rising to its point above the centre.
        const int64_t below = v - (18 * unit + absU);
        return below >= 0 && below <= 10 * unit;
    }
    case 2:
        // Per pale: the dexter half (the viewer's left) in the field's colour.
        return du >= 0;
    case 3: {
        const int64_t absV = dv < 0 ? -dv : dv;
        return absU <= 5 * unit || absV <= 5 * unit;
    }
    case 4: {
        const int64_t a = du - dv;
        const int64_t b = du + dv;
        return (a < 0 ? -a : a) <= 7 * unit || (b < 0 ? -b : b) <= 7 * unit;
    }
    default:
        // A roundel in the middle of a plain field.
        return du * du + dv * dv <= 100 * unit * unit;
    }
}

// The torn crest: the part right of a jagged line down the shield is gone.
bool IsTornAwayFromCrest(int64_t u, int64_t v, int64_t unit)
{
    const int64_t tooth = 4 * unit;
    const int64_t phase = v % (2 * tooth);
    const int64_t zigzag = phase < tooth ? phase : 2 * tooth - phase;
    return u > 40 * unit - (v / 6) + zigzag;
}

ECrestPart ClassifyCrestSample(const SCrestDesign& design, int64_t u, int64_t v, int64_t unit)
{
    if (design.torn && IsTornAwayFromCrest(u, v, unit)) {
        return ECrestPart::Outside;
    }
    if (!IsInsideCrestShield(u, v, unit, 0)) {
        return ECrestPart::Outside;
    }
    if (!IsInsideCrestShield(u, v, unit, SHIELD_BORDER * unit)) {
        return ECrestPart::Border;
    }
    return IsOnCrestOrdinary(design.layout, u, v, unit) ? ECrestPart::Ordinary : ECrestPart::Field;
}

uint32_t ScaleCrestColour(uint32_t rgb, uint32_t t256)
{
    uint32_t scaled = 0;
    for (uint32_t shift = 0; shift <= 16; shift += 8) {
        uint32_t channel = ((rgb >> shift) & 0xFFu) * t256 / 256u;
        scaled |= (channel > 255u ? 255u : channel) << shift;
    }
    return scaled;
}

SArtLevel PaintCrest(const SCrestDesign& design, uint32_t side)
{
    SArtLevel level;
    level.width = side;
    level.height = side;
    level.depth = 1;
    level.texels.assign(size_t(side) * side, 0);
    // Sample units: a pixel is 2 * CREST_SAMPLES units, so every sample sits
    // on an odd unit, the middle of its cell; the 64ths scale by 'unit'.
    const int64_t unit = int64_t(side) * 2 * CREST_SAMPLES / 64;
    const uint32_t border = ScaleCrestColour(design.field, 90);
    const uint32_t samples = uint32_t(CREST_SAMPLES * CREST_SAMPLES);
    for (uint32_t y = 0; y < side; ++y) {
        // The field lit from above: a little lighter at the top, darker below.
        const uint32_t light = 288u - 64u * y / side;
        const uint32_t colours[] = {0, ScaleCrestColour(border, light), ScaleCrestColour(design.field, light),
                                    ScaleCrestColour(design.ordinary, light)};
        for (uint32_t x = 0; x < side; ++x) {
            uint32_t sums[3] = {0, 0, 0};
            uint32_t covered = 0;
            for (int32_t sy = 0; sy < CREST_SAMPLES; ++sy) {
                for (int32_t sx = 0; sx < CREST_SAMPLES; ++sx) {
                    const int64_t u = int64_t(x) * 2 * CREST_SAMPLES + 2 * sx + 1;
                    const int64_t v = int64_t(y) * 2 * CREST_SAMPLES + 2 * sy + 1;
                    const ECrestPart part = ClassifyCrestSample(design, u, v, unit);
                    if (part == ECrestPart::Outside) {
                        continue;
                    }
                    const uint32_t rgb = colours[size_t(part)];
                    sums[0] += (rgb >> 16) & 0xFFu;
                    sums[1] += (rgb >> 8) & 0xFFu;
                    sums[2] += rgb & 0xFFu;
                    ++covered;
                }
            }
            if (covered == 0) {
                continue;
            }
            // Colours averaged over the covered samples only, so the edge
            // fades by its alpha and not into black.
            const uint32_t alpha = (covered * 255u + samples / 2) / samples;
            const uint32_t red = (sums[0] + covered / 2) / covered;
            const uint32_t green = (sums[1] + covered / 2) / covered;
            const uint32_t blue = (sums[2] + covered / 2) / covered;
            level.texels[size_t(y) * side + x] = (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
    }
    return level;
}

// "40, 96, 200" as 0xRRGGBB; false for anything but three numbers 0..255.
bool ParseCrestColour(const std::string& text, uint32_t& rgb)
{
    uint32_t channels[3] = {0, 0, 0};
    size_t index = 0;
    size_t at = 0;
    while (index < 3) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
        const size_t start = at;
        uint32_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value <= 255u) {
            value = value * 10u + uint32_t(text[at] - '0');
            ++at;
        }
        if (at == start || value > 255u) {
            return false;
        }
        channels[index++] = value;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
        if (index < 3) {
            if (at >= text.size() || text[at] != ',') {
                return false;
            }
            ++at;
        }
    }
    if (at != text.size()) {
        return false;
    }
    rgb = (channels[0] << 16) | (channels[1] << 8) | channels[2];
    return true;
}

uint32_t ContrastCrestOrdinary(uint32_t field)
{
    const uint32_t luma = (299u * ((field >> 16) & 0xFFu) + 587u * ((field >> 8) & 0xFFu) + 114u * (field & 0xFFu)) / 1000u;
    return luma >= CREST_LIGHT_FIELD_LUMA ? CREST_SABLE : CREST_GOLD;
}

// A picture name of the definitions as a path below the output folder:
// '/' separated, relative, without '..' and ending in ".png"; else empty.
std::string MakeCrestOutputPath(const std::string& name)
{
    std::string path = name;
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (path.size() < 5 || path.front() == '/' || path.find(':') != std::string::npos) {
        return std::string();
    }
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension) {
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (extension != ".png") {
        return std::string();
    }
    for (const fs::path& part : fs::path(path)) {
        if (part == "..") {
            return std::string();
        }
    }
    return path;
}

struct SCrestLogo
{
    std::string name;
    std::string main;
    std::string ripped;
    int32_t layout = 0;
};

struct SCrestFaction
{
    std::string name;
    std::string logo;
    std::string colour;
    std::vector<std::string> smallCrests;
};

bool LoadCrestDocument(const fs::path& path, pugi::xml_document& document, const std::string& command)
{
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) {
        std::fprintf(stderr, "ERROR: artgen %s: %s cannot be read: %s\n", command.c_str(), path.string().c_str(),
                     parsed.description());
        return false;
    }
    return true;
}

bool ReadCrestDefinitions(const SArtGenFolders& folders, std::vector<SCrestLogo>& logos,
                          std::vector<SCrestFaction>& factions)
{
    pugi::xml_document logoDocument;
    pugi::xml_document factionDocument;
    const fs::path data(folders.sources);
    if (!LoadCrestDocument(data / "LogoTypes.xml", logoDocument, folders.command) ||
        !LoadCrestDocument(data / "Factions.xml", factionDocument, folders.command)) {
        return false;
    }
    for (const pugi::xml_node& node : logoDocument.document_element().children("LogoType")) {
        SCrestLogo logo;
        logo.name = node.attribute("InternalName").as_string();
        logo.main = node.child("MainLogo").text().as_string();
        logo.ripped = node.child("RippedLogo").text().as_string();
        // As the definitions take it: a layout outside 0..4 leaves the default.
        const int32_t layout = node.child("CrestLayout").text().as_int(-1);
        logo.layout = layout >= 0 && layout < CREST_LAYOUTS ? layout : 0;
        logos.push_back(logo);
    }
    for (const pugi::xml_node& node : factionDocument.document_element().children()) {
        SCrestFaction faction;
        faction.name = node.attribute("InternalName").as_string();
        faction.logo = node.child("PreferredLogoType").text().as_string();
        faction.colour = node.child("FactionColor").text().as_string();
        for (const pugi::xml_node& crest : node.children("RandomTexture_Crest")) {
            faction.smallCrests.push_back(crest.text().as_string());
        }
        factions.push_back(faction);
    }
    return true;
}

// A faction's colours: its "FactionColor" on the field, the contrasting
// metal or sable on the ordinary; the defaults for a faction without a
// colour. False for a colour that does not read.
bool DesignCrestOfFaction(const SCrestFaction& faction, SCrestDesign& design, const std::string& command)
{
    design.field = CREST_DEFAULT_FIELD;
    design.ordinary = CREST_DEFAULT_ORDINARY;
    if (faction.colour.empty()) {
        return true;
    }
    uint32_t rgb = 0;
    if (!ParseCrestColour(faction.colour, rgb)) {
        std::fprintf(stderr, "ERROR: artgen %s: faction %s: FactionColor '%s' is not three numbers 0..255\n",
                     command.c_str(), faction.name.c_str(), faction.colour.c_str());
        return false;
    }
    design.field = rgb;
    design.ordinary = ContrastCrestOrdinary(rgb);
    return true;
}

// The colours of the first faction that prefers the crest; the defaults
// when none does.
bool DesignCrestFor(const std::string& logoName, const std::vector<SCrestFaction>& factions, SCrestDesign& design,
                    const std::string& command)
{
    for (const SCrestFaction& faction : factions) {
        if (!logoName.empty() && faction.logo == logoName) {
            return DesignCrestOfFaction(faction, design, command);
        }
    }
    design.field = CREST_DEFAULT_FIELD;
    design.ordinary = CREST_DEFAULT_ORDINARY;
    return true;
}

// Adds a picture to make; a name already asked for keeps its first design.
bool AddCrestRequest(const std::string& name, const SCrestDesign& design, uint32_t side, const std::string& owner,
                     std::set<std::string>& taken, std::vector<SCrestRequest>& requests, const std::string& command)
{
    if (name.empty()) {
        return true;
    }
    const std::string output = MakeCrestOutputPath(name);
    if (output.empty()) {
        std::fprintf(stderr, "ERROR: artgen %s: %s names the picture '%s', not a relative .png path\n",
                     command.c_str(), owner.c_str(), name.c_str());
        return false;
    }
    std::string key = output;
    for (char& c : key) {
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (taken.insert(key).second) {
        requests.push_back(SCrestRequest{output, design, side});
    }
    return true;
}

bool WriteCrestPicture(const SArtGenFolders& folders, const SCrestRequest& request)
{
    const SArtLevel level = PaintCrest(request.design, request.side);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!EncodeArtPng(level, "A8R8G8B8", bytes, error)) {
        std::fprintf(stderr, "ERROR: artgen %s: %s: %s\n", folders.command.c_str(), request.output.c_str(),
                     error.c_str());
        return false;
    }
    const fs::path path = fs::path(folders.out) / request.output;
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "ERROR: artgen %s: %s cannot be written\n", folders.command.c_str(),
                     path.string().c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", request.output.c_str(), bytes.size());
    return true;
}
} // namespace

int RunArtGenCrests(const SArtGenFolders& folders)
{
    std::vector<SCrestLogo> logos;
    std::vector<SCrestFaction> factions;
    if (!ReadCrestDefinitions(folders, logos, factions)) {
        return 1;
    }
    int result = 0;
    std::set<std::string> taken;
    std::vector<SCrestRequest> requests;
    for (const SCrestLogo& logo : logos) {
        SCrestDesign design;
        design.layout = logo.layout;
        if (!DesignCrestFor(logo.name, factions, design, folders.command)) {
            result = 1;
            continue;
        }
        const std::string owner = "crest " + logo.name;
        if (!AddCrestRequest(logo.main, design, CREST_SIDE, owner, taken, requests, folders.command)) {
            result = 1;
        }
        design.torn = true;
        if (!AddCrestRequest(logo.ripped, design, CREST_SIDE, owner, taken, requests, folders.command)) {
            result = 1;
        }
    }
    for (const SCrestFaction& faction : factions) {
        if (faction.smallCrests.empty()) {
            continue;
        }
        // The small crest shows the faction's own crest's ordinary.
        SCrestDesign design;
        for (const SCrestLogo& logo : logos) {
            if (logo.name == faction.logo) {
                design.layout = logo.layout;
                break;
            }
        }
        if (!DesignCrestOfFaction(faction, design, folders.command)) {
            result = 1;
            continue;
        }
        for (const std::string& name : faction.smallCrests) {
            if (!AddCrestRequest(name, design, CREST_SMALL_SIDE, "faction " + faction.name, taken, requests,
                                 folders.command)) {
                result = 1;
            }
        }
    }
    if (requests.empty() && result == 0) {
        std::fprintf(stderr, "ERROR: artgen %s: the definitions in %s name no crest picture\n",
                     folders.command.c_str(), folders.sources.c_str());
        return 1;
    }
    size_t written = 0;
    for (const SCrestRequest& request : requests) {
        if (WriteCrestPicture(folders, request)) {
            ++written;
        } else {
            result = 1;
        }
    }
    std::printf("artgen %s: %zu files written\n", folders.command.c_str(), written);
    return result;
}
