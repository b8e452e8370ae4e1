// tilecheck design: loads the definitions and the tile designs as the game
// does (the core designs with the data, then the user's "Tiles" folder, then
// the linking of what was staged) and prints one design: its fields, colour
// slots, sub-tile mask and footprint, the cache key of its graphic in the
// default light, its objects (model, LOD band, world matrix), paths with
// their waypoints and effect triggers. Then it writes the design to a file,
// reads that file back as a design of its own, writes it again and compares
// the two files byte for byte, and does the same with the design's image
// record. --user names the user's tiles folder (default "Tiles" in the
// user folder). Exit 1 when the design is not found or a round trip differs.

#include "tools/tilecheck/TileCheck.h"

#include "platform/os/KnownFolders.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/EffectTriggerDef.h"
#include "game/Defs/DefinitionStream.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{
struct SDesignCheckOptions
{
    std::string userTiles;
    std::string name;
    // Filled from the picture switches even without --png; the picture is drawn only when its png
    // field is set.
    STileCheckDesignPng picture;
};

// Returns false for anything it can't place, which the caller answers with the usage text. A
// switch whose value is missing or out of range falls through to the last branch: in "--instances
// 7 Farm" the 7 exceeds 6, the name branch refuses words starting with '-', and parsing stops. A
// second name is refused too, since options.name is already filled.
bool ParseDesignCheckOptions(const std::vector<std::string>& arguments, SDesignCheckOptions& options)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        long long number = 0;
        if (argument == "--user" && i + 1 < arguments.size()) {
            options.userTiles = arguments[++i];
        } else if (argument == "--png" && i + 1 < arguments.size()) {
            options.picture.png = arguments[++i];
        } else if (argument == "--paths") {
            options.picture.paths = true;
        } else if (argument == "--pedestrians") {
            options.picture.pedestrians = true;
        } else if (argument == "--spin-seconds" && i + 1 < arguments.size() &&
                   ParseTileCheckNumber(arguments[i + 1], 0, 60, number)) {
            options.picture.spinSeconds = float(number);
            ++i;
        } else if (argument == "--instances" && i + 1 < arguments.size() &&
                   ParseTileCheckNumber(arguments[i + 1], 1, 6, number)) {
            options.picture.instances = uint32_t(number);
            ++i;
        } else if (!argument.empty() && argument[0] != '-' && options.name.empty()) {
            options.name = argument;
        } else {
            return false;
        }
    }
    return !options.name.empty();
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    // Opened as binary so that no line-end conversion can hide a difference between two files
    // being compared.
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Writes the design into an archive in memory and returns the bytes as a copy, so the result
// outlives the local writer. CheckImageRoundTrip uses this for both the original and the copy,
// which keeps the two records comparable; its reader must be given the same name, version and
// build number as this writer.
std::vector<uint8_t> SaveDesignRecord(CTileDesign& design)
{
    CSaveArchive writer("design", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    design.Save(&writer);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Starts with a space and ends without a newline, so that several vectors can follow one another
// on a waypoint's line.
void PrintVector(const char* label, const SVector3& v)
{
    std::printf(" %s (%g, %g, %g)", label, double(v.x), double(v.y), double(v.z));
}

// Only reads from the design and prints to stdout. Tests compare these lines, so a change in
// wording, order or number format changes what they see.
void PrintDesign(CTileDesign& design)
{
    std::printf("design %s \"%s\"%s%s\n", design.GetInternalName(), design.GetDisplayName().c_str(),
                design.IsCore() != 0 ? " core" : " user", design.IsClone() != 0 ? " clone" : "");
    std::printf("  source %s\n", design.GetSourceFile());
    const SubTileData& mask = design.GetSubTileData();
    std::printf("  sub-tile mask %u (%u quarter(s)), footprint %g x %g\n", unsigned(design.GetSubTileFlags()),
                unsigned(mask.GetCount()), double(design.GetFootprintWidth()),
                double(design.GetFootprintDepth()));
    std::printf("  thumbnail %s, decal \"%s\", shadows \"%s\" / \"%s\", shadow transparency %g\n",
                design.GetThumbnail().c_str(), design.GetDecalName().c_str(), design.GetLowResShadow().c_str(),
                design.GetHighResShadow().c_str(), double(design.GetShadowTransparency()));
    float rgba[4];
    // A slot gets a line only when the design overrides it; rgba is read only after
    // GetOverrideColor has reported success, so values left from an earlier slot are never
    // printed.
    for (int32_t slot = 0; slot < CTileDesign::COLOR_SLOT_COUNT; ++slot) {
        if (design.GetOverrideColor(slot, rgba) != 0) {
            std::printf("  colour %s = %g, %g, %g, %g\n", CTileDesign::GetColorSlotName(slot), double(rgba[0]),
                        double(rgba[1]), double(rgba[2]), double(rgba[3]));
        }
    }
    SDefColor keyColours[CTileDesign::COLOR_SLOT_COUNT];
    design.GetKeyColors(nullptr, 0, keyColours, CTileDesign::COLOR_SLOT_COUNT);
    std::printf("  cache key (default light, no scene) %s\n",
                MakeTileDesignGraphicKey(nullptr, keyColours, CTileDesign::COLOR_SLOT_COUNT, nullptr,
                                         GetDefaultTileDesignLighting())
                    .c_str());
    std::printf("  %u object(s)\n", design.GetObjectCount());
    for (uint32_t i = 0; i < design.GetObjectCount(); ++i) {
        SmartPtr<CTileDesignObject> object;
        // Attach takes over the reference that GetObject returns without adding another, and the
        // SmartPtr gives it back at the end of each pass. The model, the paths and the waypoints
        // below follow the same pattern.
        object.Attach(design.GetObject(i));
        SmartPtr<CDataDefObject> model;
        // The model can be null when its definition is not loaded; the line then still shows the
        // name the design asks for, marked "(not loaded)".
        model.Attach(object->GetObjectDef());
        std::printf("    [%u] %s model %s%s LOD band %d\n", i, object->GetInternalName(),
                    object->GetObjectDefName().c_str(), model ? "" : " (not loaded)", int(object->GetLOD()));
        float matrix[16];
        object->GetWorldMatrix(matrix);
        // The 16 floats are printed four to a line in storage order, so row 3 shows elements 12 to
        // 15.
        for (int row = 0; row < 4; ++row) {
            std::printf("        %9.4f %9.4f %9.4f %9.4f\n", double(matrix[row * 4]), double(matrix[row * 4 + 1]),
                        double(matrix[row * 4 + 2]), double(matrix[row * 4 + 3]));
        }
    }
    std::printf("  %u path(s)\n", design.GetPathCount());
    for (uint32_t i = 0; i < design.GetPathCount(); ++i) {
        SmartPtr<CTileDesignPath> path;
        path.Attach(design.GetPath(i));
        std::printf("    [%u] %s, %u waypoint(s)\n", i, path->GetDesignElementName().c_str(),
                    path->GetWaypointCount());
        for (uint32_t w = 0; w < path->GetWaypointCount(); ++w) {
            SmartPtr<CTileDesignPathWaypoint> waypoint;
            waypoint.Attach(path->GetWaypoint(w));
            std::printf("       ");
            PrintVector("at", waypoint->GetPosition());
            PrintVector("heading", waypoint->GetDirection());
            std::printf(" after %gs animation %d\n", double(waypoint->GetTimeToWaypoint()),
                        int(waypoint->GetAnimationID()));
        }
    }
    std::printf("  %zu effect trigger(s)\n", design.GetEffectTriggers().size());
    // The triggers are plain pointers out of the design's own list, so they are read here without
    // being released.
    for (const CEffectTriggerDef* trigger : design.GetEffectTriggers()) {
        const SEffectTriggerData& data = trigger->GetData();
        std::printf("    %s: %s at (%g, %g, %g) scale %g repeat %d spawn on creation %d\n", data.name.c_str(),
                    data.effectName.c_str(), double(data.localPosition[0]), double(data.localPosition[1]),
                    double(data.localPosition[2]), double(data.scale), int(data.indefiniteRepeat),
                    int(trigger->GetSpawnOnCreation()));
    }
    std::printf("  %zu game modifier(s)\n", design.GetGameModifiers().size());
}

// Written, read back into a design of its own, written again: 1 when both
// files hold the same bytes.
int CheckXmlRoundTrip(const std::string& name, const std::filesystem::path& folder)
{
    // Fixed file names are enough because the caller passes a folder that carries the process id.
    const std::filesystem::path first = folder / "first.xml";
    const std::filesystem::path second = folder / "second.xml";
    // The name must belong to a registered design, as the pointer found is used at once;
    // RunTileCheckDesign looks the name up before it calls this.
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(name.c_str()));
    if (FAILED(design->WriteXML(first.c_str(), 1))) {
        std::printf("xml: %s could not be written\n", first.c_str());
        return 0;
    }
    // Drops this function's reference before the unload, so that it does not keep the old design
    // alive while the file is read back.
    design = SmartPtr<CTileDesign>();
    // Out of the registry first: read again it would add to itself.
    CTileDesignManager::UnloadTileDesign(name.c_str());
    if (FAILED(GenericLoadXMLFile(first.c_str(), nullptr, nullptr, 0))) {
        std::printf("xml: %s could not be read back\n", first.c_str());
        return 0;
    }
    // The design read back goes through linking before it is looked up and written again, as
    // designs loaded from the tile folders do.
    CTileDesignManager::LinkStagedElements();
    design.Attach(FindTileDesign(name.c_str()));
    if (!design || FAILED(design->WriteXML(second.c_str(), 1))) {
        std::printf("xml: the design read back could not be written\n");
        return 0;
    }
    // The comparison covers the whole files, so even a changed order of elements or a differently
    // formatted number counts as a difference. The size printed is that of the first file.
    const std::string a = ReadFileBytes(first);
    const bool same = a == ReadFileBytes(second);
    std::printf("xml: written %zu bytes, read back, written again: %s\n", a.size(),
                same ? "identical" : "DIFFERENT");
    return same ? 1 : 0;
}

// Saves the design to a record in memory, loads the record into a second design and saves that one
// again; 1 when both records hold the same bytes. After a successful XML check the design found
// here is the one read back from first.xml, not the one originally loaded.
int CheckImageRoundTrip(const std::string& name)
{
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(name.c_str()));
    const std::vector<uint8_t> bytes = SaveDesignRecord(*design);
    // The last argument is 0 for reading, where SaveDesignRecord passes 1 for writing. The reader
    // is declared after bytes and so destroyed before it, which keeps the memory it was opened on
    // valid for its whole life.
    CSaveArchive reader("design", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    if (reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1) == 0) {
        std::printf("image: the record could not be opened\n");
        return 0;
    }
    SmartPtr<CTileDesign> copy;
    copy.Attach(CTileDesignManager::CreateTileDesign(name.c_str(), "", 0));
    const int loaded = copy->Load(&reader);
    // The copy is saved again only if it loaded; a failed load is reported as DIFFERENT through
    // the same line.
    const bool same = loaded != 0 && SaveDesignRecord(*copy) == bytes;
    std::printf("image: record of %zu bytes read back and saved again: %s\n", bytes.size(),
                same ? "identical" : "DIFFERENT");
    copy->Clear();
    return same ? 1 : 0;
}
} // namespace

// Handles the whole design command: options, user tiles, printing, both round trips and the
// optional picture. Exit code 2 is for bad arguments; after that every path runs to the end of the
// function, so the work folder is removed on failure as well.
int RunTileCheckDesign(const std::vector<std::string>& arguments)
{
    SDesignCheckOptions options;
    if (!ParseDesignCheckOptions(arguments, options)) {
        std::fprintf(stderr, "usage: tilecheck [--install DIR] design [--user DIR] NAME [--png FILE [--paths] "
                             "[--pedestrians] [--spin-seconds S] [--instances N]]\n");
        return 2;
    }
    if (options.userTiles.empty()) {
        options.userTiles = platform::GetUserFolder() + "/Tiles/";
    }
    std::error_code error;
    // The process id keeps runs at the same time apart: process 4120 works in
    // "tilecheck_design_4120" and cannot overwrite another run's first.xml.
    const std::filesystem::path work =
        std::filesystem::temp_directory_path(error) / ("tilecheck_design_" + std::to_string(::getpid()));
    std::filesystem::create_directories(work, error);

    // The core designs came with the definitions; the user's follow, and
    // the linking of everything staged.
    CTileDesignManager::SetCoreTilesFolder(GetTileCheckInstallFolder() + "/Data/English/Core Tiles/");
    CTileDesignManager::SetUserTilesFolder(options.userTiles);
    // User files that could not be read are counted and printed but do not fail the command; the
    // exit code depends on the named design alone.
    const uint32_t userFailures = CTileDesignManager::LoadUserTileDesigns();
    std::printf("%u tile design(s) loaded (core from %s, user from %s); %u user file(s) could not be read\n",
                CTileDesignManager::GetTileDesignCount(), CTileDesignManager::GetCoreTilesFolder().c_str(),
                options.userTiles.c_str(), userFailures);

    int result = 1;
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(options.name.c_str()));
    if (!design) {
        result = ReportTileCheckError("no tile design named '" + options.name + "'");
    } else {
        PrintDesign(*design);
        // Lets go of the design before the XML check, which unloads it from the registry and reads
        // it anew; a reference held here would keep the old one alive.
        design = SmartPtr<CTileDesign>();
        const int xml = CheckXmlRoundTrip(options.name, work);
        const int image = CheckImageRoundTrip(options.name);
        // The checks return 1 for success while an exit code uses 0, so the sense is turned round
        // here: 1 and 1 give 0, and a 0 from either gives 1.
        result = xml != 0 && image != 0 ? 0 : 1;
        if (result == 0 && !options.picture.png.empty()) {
            // Reached only when both round trips matched; from here on the picture's exit code is
            // the command's.
            result = RunTileCheckDesignPng(options.name, options.picture);
        }
    }
    CTileDesignManager::SetCoreTilesFolder(std::string());
    CTileDesignManager::SetUserTilesFolder(std::string());
    std::filesystem::remove_all(work, error);
    return result;
}
