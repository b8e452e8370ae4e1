// Replaying the stamps of an earlier generation from a map seed file: the
// "Picked stamp" log lines of that run, copied into
// "mapseeds/<seed>-<map type>-<style>.txt" under the working folder.

#include "game/MapGen/MapGenerator.h"

#include "engine/Core/DebugLog.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Map/MapStampPlacement.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/MapGen/MapGenStampPlacer.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The rotation of a line may differ from the quarter turn it was printed
// from by the six decimals it was printed with.
constexpr float SEED_FILE_ROTATION_TOLERANCE = 0.001f;

// A display name as a part of a file name: letters, digits, '-', '_' and '.'
// stay, anything else becomes '_', and no ".." survives.
std::string SeedFileNamePart(const std::string& name)
{
    // A dot right after a dot becomes '_': "A..B" turns into "A._B" and "..." into "._.". Slashes
    // and backslashes are not in the kept set, so a name cannot add a folder to the path.
    std::string part;
    for (char c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        if (c == '.' && !part.empty() && part.back() == '.') {
            part += '_';
        } else {
            part += kept ? c : '_';
        }
    }
    return part;
}

// Replaces the first find with the replacement; false when it is missing.
bool SeedFileReplaceFirst(std::string& line, const char* find, const char* replacement)
{
    const size_t at = line.find(find);
    if (at == std::string::npos) {
        return false;
    }
    line.replace(at, std::string(find).size(), replacement);
    return true;
}

// The reduction of a log line to its comma-separated fields; false when a
// piece is missing.
bool SeedFileReduceLine(std::string& line)
{
    // Each replacement takes the first match, so the order counts: ", with " is also the start of
    // ", with rotation " and must come after it. "Debug Message:  Picked stamp Isle at tile 12,30,
    // with rotation 0.000000, with 2 x 3 sectors, frequency is 4" ends as
    // "Isle,12,30,0.000000,2,3". On failure the string may be left half reduced; the caller passes
    // a copy.
    if (!SeedFileReplaceFirst(line, "Debug Message:  Picked stamp ", "") ||
        !SeedFileReplaceFirst(line, " at tile ", ",") || !SeedFileReplaceFirst(line, ", with rotation ", ",") ||
        !SeedFileReplaceFirst(line, ", with ", ",") || !SeedFileReplaceFirst(line, " x ", ",")) {
        return false;
    }
    const size_t tail = line.find(" sectors, frequency is ");
    if (tail == std::string::npos) {
        return false;
    }
    line.erase(tail);
    return true;
}

// Empty fields are kept, so n commas give n + 1 fields and an empty line gives one empty field.
std::vector<std::string> SeedFileSplit(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// A whole decimal integer field (surrounding blanks allowed).
bool SeedFileParseLong(const std::string& text, long& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    value = std::strtol(begin, &end, 10);
    // No digits at all, or a number too large for long. The value has been written even when the
    // result is false, so callers must go by the result.
    if (end == begin || errno != 0) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    // Anything but blanks after the number rejects the field: "12 " passes and "12a" does not.
    return *end == '\0';
}

bool SeedFileParseFloat(const std::string& text, float& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(begin, &end);
    // strtod also reads "inf" and "nan", which the finite test turns away.
    if (end == begin || errno != 0 || !std::isfinite(parsed)) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    value = float(parsed);
    return *end == '\0';
}

bool SeedFileIsBlank(const std::string& line)
{
    // The carriage return counts as blank, so an empty line from a file with Windows line ends is
    // skipped too.
    return line.find_first_not_of(" \t\r") == std::string::npos;
}
} // namespace

// Returns 1 when at least one stamp was placed and the land was linked, otherwise 0, as for an
// absent file. The name is built from the seed and the display names of map type and style, so
// these must be set first. The tile sizes, border and sector grid must be set as well, since lines
// are checked against them.
int32_t CMapGenerator::LoadMapSeedFile()
{
    const std::string typeName = m_MapType.Get() != nullptr ? m_MapType->GetDisplayName() : std::string();
    const std::string styleName = m_MapStyle.Get() != nullptr ? m_MapStyle->GetDisplayName() : std::string();
    char fileName[512];
    std::snprintf(fileName, sizeof(fileName), "%lu-%s-%s.txt", (unsigned long)(m_Seed),
                  SeedFileNamePart(typeName).c_str(), SeedFileNamePart(styleName).c_str());
    std::error_code error;
    // The overload with an error code reports a lost working folder through that code instead of
    // throwing.
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
        return 0;
    }
    const std::string path = folder.string() + "/mapseeds/" + fileName;
    std::ifstream file(path);
    if (!file) {
        return 0;
    }

    const std::vector<float>& rotations = GetStampRotations();
    std::vector<SMapGenSector> covered;
    // This list owns the placements while the next one lends plain pointers to them. The objects
    // sit on the heap, so the pointers stay good when either list grows.
    std::vector<std::unique_ptr<CMapStampPlacement>> owned;
    std::vector<CMapStampPlacement*> placements;
    bool failed = false;
    int32_t lineNumber = 0;
    std::string line;
    while (!failed && std::getline(file, line)) {
        ++lineNumber;
        if (SeedFileIsBlank(line)) {
            continue;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string reduced = line;
        std::vector<std::string> fields;
        // A line of another form leaves the fields empty and then fails the validity test. A seed
        // file may therefore hold blank lines and stamp lines, but no other log output.
        if (SeedFileReduceLine(reduced)) {
            fields = SeedFileSplit(reduced);
        }
        SmartPtr<CMapStamp> stamp;
        // A stamp is looked up only with six fields or more, so the parsing below can index fields
        // 1 to 5 once it has a stamp. A comma inside a stamp's name would shift the later fields.
        if (fields.size() >= 6) {
            stamp.Attach(FindMapStampByName(fields[0].c_str()));
        }
        long x = -1;
        long y = -1;
        long sectorsWide = 0;
        long sectorsHigh = 0;
        float rotation = 0.0f;
        // Stays -1 when a field fails to parse or no known rotation lies within the tolerance;
        // either way the line is invalid.
        int32_t quarter = -1;
        if (stamp && SeedFileParseLong(fields[1], x) && SeedFileParseLong(fields[2], y) &&
            SeedFileParseFloat(fields[3], rotation) && SeedFileParseLong(fields[4], sectorsWide) &&
            SeedFileParseLong(fields[5], sectorsHigh)) {
            for (size_t k = 0; k < rotations.size(); ++k) {
                if (std::fabs(rotation - rotations[k]) <= SEED_FILE_ROTATION_TOLERANCE) {
                    quarter = int32_t(k);
                }
            }
        }
        // The ranges are tested while the numbers are still long, before they are narrowed to 32
        // bits. This also rejects the -1 and 0 that the variables start with.
        const bool valid = quarter >= 0 && x >= 0 && x < m_TilesAcross && y >= 0 && y < m_TilesDown &&
                           sectorsWide >= 1 && sectorsWide <= GetSectorsAcross() && sectorsHigh >= 1 &&
                           sectorsHigh <= GetSectorsDown();
        if (!valid) {
            DebugMessage("WARNING: CMapGenerator::LoadMapSeedFile: line %d of %s is not a usable stamp placement; "
                         "the seed file is not used",
                         int(lineNumber), path.c_str());
            failed = true;
            break;
        }
        // The exact quarter turn, so that the replay matches the run it came from.
        rotation = rotations[size_t(quarter)];
        auto placement = std::make_unique<CMapStampPlacement>(stamp.Get(), int32_t(x), int32_t(y), 1, rotation,
                                                              int32_t(sectorsWide), int32_t(sectorsHigh));
        int32_t minX = 0;
        int32_t minY = 0;
        int32_t maxX = 0;
        int32_t maxY = 0;
        ComputeStampFootprint(*stamp, rotation, int32_t(x), int32_t(y), minX, minY, maxX, maxY);
        // The placer keeps every stamp inside the border band; a line that
        // does not was not written by it.
        if (minX < m_BorderAcross || maxX > m_TilesAcross - m_BorderAcross || minY < m_BorderDown ||
            maxY > m_TilesDown - m_BorderDown) {
            DebugMessage("WARNING: CMapGenerator::LoadMapSeedFile: line %d of %s places a stamp outside the map's "
                         "border; the seed file is not used",
                         int(lineNumber), path.c_str());
            failed = true;
            break;
        }
        // The rectangle must be set before the placement is applied, because the covered sectors
        // are worked out from its upper left corner.
        placement->SetRect(minX, minY, maxX, maxY);
        // A stamp that cannot be placed is left out and reading goes on; unlike a bad line, it
        // does not reject the file.
        if (ApplyStampPlacement(placement.get(), covered) != 0) {
            // The plain pointer is taken first, as the move on the next line empties the local
            // owner.
            placements.push_back(placement.get());
            owned.push_back(std::move(placement));
        }
    }
    if (failed || placements.empty()) {
        return 0;
    }
    // Runs once after the last line, since linking works on the whole set of covered sectors and
    // placements.
    LinkStampLand(covered, placements);
    return 1;
}
