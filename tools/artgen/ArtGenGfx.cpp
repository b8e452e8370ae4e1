#include "tools/artgen/ArtGen.h"
#include "tools/artgen/ArtGenLayout.h"

#include "engine/Core/TimeStamp.h"
#include "engine/Core/ZipWriter.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/TextureImage.h"
#include "tools/artgen/TexturePaint.h"
#include "tools/artgen/TextureSource.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

using namespace platform;

namespace fs = std::filesystem;

namespace
{
const char* const KIND_NAMES[] = {"2d", "cube", "volume"};

ImageFileFormat ToImageFileFormat(const std::string& fileFormat)
{
    return fileFormat == "tga" ? IMAGE_FILE_TGA : fileFormat == "bmp" ? IMAGE_FILE_BMP : IMAGE_FILE_DDS;
}

// A folder of the sources named like a texture pack or a layout pack is
// one: its files are the pack's entries, not loose art.
const char PACK_EXTENSION[] = ".dodurur";
const char LAYOUT_PACK_EXTENSION[] = ".zudedo";
// A pack's generated layout: its description and the entry it becomes.
const char LAYOUT_DESCRIPTION[] = "package.gen";
const char LAYOUT_ENTRY[] = "package.ini";
// A pack file that names a texture description of another folder.
const char PACK_REFERENCE_EXTENSION[] = ".from";

bool IsPackFolder(const fs::path& path)
{
    std::string extension = path.extension().string();
    for (char& c : extension) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension == PACK_EXTENSION || extension == LAYOUT_PACK_EXTENSION;
}

void SortByName(std::vector<fs::path>& paths)
{
    std::sort(paths.begin(), paths.end(),
              [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
}

// The descriptions below the folder and the pack folders, each in one
// order on every machine.
bool ListSources(const std::string& folder, std::vector<fs::path>& sources, std::vector<fs::path>& packs)
{
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (walk->is_directory(error) && IsPackFolder(walk->path())) {
            packs.push_back(walk->path());
            walk.disable_recursion_pending();
        } else if (walk->is_regular_file(error) && walk->path().extension() == ".txt") {
            sources.push_back(walk->path());
        }
    }
    if (error) {
        std::fprintf(stderr, "ERROR: artgen: the sources folder '%s' cannot be read (%s)\n", folder.c_str(),
                     error.message().c_str());
        return false;
    }
    SortByName(sources);
    SortByName(packs);
    if (sources.empty() && packs.empty()) {
        std::fprintf(stderr, "ERROR: artgen: no *.txt source or pack folder in '%s'\n", folder.c_str());
        return false;
    }
    return true;
}

// The file's bytes: PNG by artgen's own writer, the others by the engine's.
bool EncodeTexture(const STextureSource& source, const ArtFaces& faces, const std::string& log, CImage& image,
                   std::vector<uint8_t>& bytes, std::string& error)
{
    if (!BuildArtImage(faces, source, image, error)) {
        error += " (see " + log + ")";
        return false;
    }
    if (source.fileFormat == "png") {
        return EncodeArtPng(faces[0][0], source.format, bytes, error);
    }
    if (FAILED(WriteImageToMemory(image, ToImageFileFormat(source.fileFormat), source.output.c_str(), bytes))) {
        error = "the engine's " + source.fileFormat + " writer refused the image (see " + log + ")";
        return false;
    }
    return true;
}

// DXT1 keeps the texels' colours only roughly, so the blocks are checked by
// decoding them: every level's texels within a mean of
// MAX_DXT1_MEAN_DIFFERENCE levels a channel of what was painted. A broken
// encoder misses that by far.
constexpr uint32_t MAX_DXT1_MEAN_DIFFERENCE = 8;

bool CheckDxt1Closeness(const ArtFaces& faces, const CImage& read, std::string& error)
{
    CImage decoded;
    if (FAILED(ConvertImage(read, D3DFMT_A8R8G8B8, decoded))) {
        error = "the engine cannot decode the DXT1 blocks";
        return false;
    }
    for (uint32_t face = 0; face < faces.size(); ++face) {
        for (uint32_t level = 0; level < faces[face].size(); ++level) {
            const SArtLevel& painted = faces[face][level];
            const SImageLevel texels = decoded.GetLevel(face, level);
            uint64_t sum = 0;
            uint64_t opaque = 0;
            for (size_t i = 0; i < painted.texels.size(); ++i) {
                // Transparent texels keep no colour in DXT1.
                if ((painted.texels[i] >> 24) < 128) {
                    continue;
                }
                ++opaque;
                // A8R8G8B8 is stored blue first.
                for (uint32_t c = 0; c < 3; ++c) {
                    const int32_t want = int32_t((painted.texels[i] >> (8 * c)) & 0xFF);
                    sum += uint64_t(std::abs(want - int32_t(texels.data[i * 4 + c])));
                }
            }
            if (sum > uint64_t(MAX_DXT1_MEAN_DIFFERENCE) * 3 * opaque) {
                error = "DXT1 level " + std::to_string(level) + " decodes far from the painted texels";
                return false;
            }
        }
    }
    return true;
}

// What the engine reads back from the bytes is what was painted: the kind,
// sizes and levels, and the texels (DDS: every byte of every level; the
// others: level 0 as A8R8G8B8, since they store some formats in others).
bool CheckReadBack(const STextureSource& source, const ArtFaces& faces, const CImage& image,
                   const std::vector<uint8_t>& bytes, const std::string& log, std::string& error)
{
    CImage read;
    SImageInfo info;
    if (FAILED(ReadImageFromMemory(bytes.data(), bytes.size(), source.output.c_str(), read, &info))) {
        error = "the engine cannot read the file back (see " + log + ")";
        return false;
    }
    if (info.width != image.GetWidth() || info.height != image.GetHeight() || info.depth != image.GetDepth() ||
        info.mipLevels != image.GetLevelCount() || info.resourceType != image.GetKind()) {
        error = "the engine reads back another kind, size or level count";
        return false;
    }
    if (source.fileFormat == "dds") {
        if (read.GetFormat() != image.GetFormat() || read.GetBytes() != image.GetBytes()) {
            error = "the engine reads back other texels";
            return false;
        }
        return source.format != "DXT1" || CheckDxt1Closeness(faces, read, error);
    }
    CImage expected;
    CImage got;
    if (FAILED(ConvertImage(image, D3DFMT_A8R8G8B8, expected)) || FAILED(ConvertImage(read, D3DFMT_A8R8G8B8, got)) ||
        expected.GetBytes() != got.GetBytes()) {
        error = "the engine reads back other texels";
        return false;
    }
    return true;
}

// Written beside the target and renamed, so that a file is whole or absent.
bool WriteWhole(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    const fs::path part = path.string() + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file.flush()) {
            error = "cannot be written";
            fs::remove(part, code);
            return false;
        }
    }
    fs::rename(part, path, code);
    if (code) {
        error = "cannot be written (" + code.message() + ")";
        fs::remove(part, code);
        return false;
    }
    return true;
}

std::string LowerCase(std::string text)
{
    for (char& c : text) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// One description's file: read, painted, encoded and checked. 'outputs'
// holds every output made so far by its lower-case name (data names ignore
// case, so two that differ only in case would be one file to the game).
bool MakeTextureFile(const fs::path& path, const std::string& log, std::map<std::string, std::string>& outputs,
                     STextureSource& source, std::vector<uint8_t>& bytes, std::string& error)
{
    const std::string name = path.generic_string();
    if (!ReadTextureSource(name, source, error)) {
        return false;
    }
    const auto [at, inserted] = outputs.emplace(LowerCase(source.output), name);
    if (!inserted) {
        error = name + ": output " + source.output + " is also made by " + at->second;
        return false;
    }
    const ArtFaces faces = PaintTexture(source);
    CImage image;
    if (!EncodeTexture(source, faces, log, image, bytes, error) ||
        !CheckReadBack(source, faces, image, bytes, log, error)) {
        error = source.output + " (from " + name + "): " + error;
        return false;
    }
    return true;
}

void PrintTextureLine(const STextureSource& source, size_t bytes, const char* indent)
{
    std::printf("%s%s: %s %ux%u", indent, source.output.c_str(), KIND_NAMES[int(source.kind)], source.width,
                source.height);
    if (source.kind == EArtKind::Volume) {
        std::printf("x%u", source.depth);
    }
    std::printf(" %s, %u level%s, %zu bytes\n", source.format.c_str(), source.levels, source.levels == 1 ? "" : "s",
                bytes);
}

struct SPackEntry
{
    std::string name;
    std::vector<uint8_t> bytes;
};

// A pack entry painted from a description kept elsewhere in the sources
// (a picture the game also loads loose, so it has one source): the ".from"
// file names that description by a path relative to its own folder, and
// the entry is the texture under the file name of the description's output.
bool MakeReferencedEntry(const fs::path& file, const std::string& log, std::map<std::string, std::string>& outputs,
                         SPackEntry& entry, std::string& error)
{
    std::ifstream in(file);
    std::string line;
    std::string target;
    while (target.empty() && std::getline(in, line)) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos) {
            target = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        }
    }
    if (target.empty()) {
        error = file.generic_string() + ": names no texture description";
        return false;
    }
    const fs::path source = file.parent_path() / target;
    std::error_code code;
    if (source.extension() != ".txt" || !fs::is_regular_file(source, code)) {
        error = file.generic_string() + ": " + target + " is no texture description";
        return false;
    }
    // The description's own output belongs to another command's folder:
    // only the entry name counts here.
    std::map<std::string, std::string> elsewhere;
    STextureSource description;
    if (!MakeTextureFile(source, log, elsewhere, description, entry.bytes, error)) {
        return false;
    }
    entry.name = fs::path(description.output).filename().string();
    const auto [at, inserted] = outputs.emplace(LowerCase(entry.name), file.generic_string());
    if (!inserted) {
        error = file.generic_string() + ": entry " + entry.name + " is also made by " + at->second;
        return false;
    }
    std::printf("  %s: %ux%u from %s\n", entry.name.c_str(), description.width, description.height, target.c_str());
    return true;
}

// The entries of a pack folder, by entry name: each description's texture
// under its output name, each ".from" file's texture under the name its
// description gives, any other file as it is under its own name.
bool MakePackEntries(const fs::path& folder, const std::string& log, std::vector<SPackEntry>& entries,
                     std::string& error)
{
    std::vector<fs::path> files;
    std::error_code code;
    for (fs::directory_iterator walk(folder, code); !code && walk != fs::directory_iterator(); walk.increment(code)) {
        if (walk->is_regular_file(code)) {
            files.push_back(walk->path());
        }
    }
    if (code) {
        error = "the pack folder cannot be read (" + code.message() + ")";
        return false;
    }
    SortByName(files);
    std::map<std::string, std::string> outputs;
    for (const fs::path& file : files) {
        SPackEntry entry;
        if (file.extension() == ".txt") {
            STextureSource source;
            if (!MakeTextureFile(file, log, outputs, source, entry.bytes, error)) {
                return false;
            }
            if (source.output.find('/') != std::string::npos) {
                error = file.generic_string() + ": a pack entry's output is a plain file name, not " + source.output;
                return false;
            }
            entry.name = source.output;
            PrintTextureLine(source, entry.bytes.size(), "  ");
        } else if (file.extension() == PACK_REFERENCE_EXTENSION) {
            if (!MakeReferencedEntry(file, log, outputs, entry, error)) {
                return false;
            }
        } else if (file.filename() == LAYOUT_DESCRIPTION) {
            std::string text;
            if (!GenerateLayoutText(file.generic_string(), text, error)) {
                return false;
            }
            entry.name = LAYOUT_ENTRY;
            if (!outputs.emplace(LowerCase(entry.name), file.generic_string()).second) {
                error = file.generic_string() + ": entry " + entry.name + " is made twice";
                return false;
            }
            entry.bytes.assign(text.begin(), text.end());
            std::printf("  %s: generated layout, %zu bytes\n", entry.name.c_str(), entry.bytes.size());
        } else {
            entry.name = file.filename().string();
            const auto [at, inserted] = outputs.emplace(LowerCase(entry.name), file.generic_string());
            if (!inserted) {
                error = file.generic_string() + ": entry " + entry.name + " is also made by " + at->second;
                return false;
            }
            std::ifstream in(file, std::ios::binary);
            entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof()) {
                error = file.generic_string() + " cannot be read";
                return false;
            }
        }
        if (entry.bytes.empty()) {
            error = file.generic_string() + ": an empty entry (a pack keeps none)";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) {
        error = "the pack folder holds no entry";
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const SPackEntry& a, const SPackEntry& b) { return a.name < b.name; });
    return true;
}

// The pack's ZIP: entries stored (images are compressed already), in name
// order, all stamped with one fixed time, so that the same entries give the
// same bytes on every machine and every day. Written beside the target and
// renamed, like the loose files.
bool WritePack(const fs::path& path, const std::vector<SPackEntry>& entries, std::string& error)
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
    for (const SPackEntry& entry : entries) {
        ok = ok && zip.AddData(entry.bytes.data(), entry.bytes.size(), nullptr, entry.name.c_str()) == 1;
    }
    ok = zip.Close() == 1 && ok;
    if (ok) {
        fs::rename(part, path, code);
    }
    if (!ok || code) {
        error = "cannot be written" + (code ? " (" + code.message() + ")" : std::string());
        fs::remove(part, code);
        return false;
    }
    return true;
}
} // namespace

int RunArtGenGfx(const SArtGenFolders& folders)
{
    std::vector<fs::path> paths;
    std::vector<fs::path> packs;
    if (!ListSources(folders.sources, paths, packs)) {
        return 1;
    }
    std::map<std::string, std::string> outputs;
    size_t written = 0;
    size_t failed = 0;
    for (const fs::path& path : paths) {
        STextureSource source;
        std::string error;
        std::vector<uint8_t> bytes;
        bool ok = MakeTextureFile(path, folders.log, outputs, source, bytes, error);
        if (ok && !WriteWhole(fs::path(folders.out) / source.output, bytes, error)) {
            error = source.output + " (from " + path.generic_string() + "): " + error;
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "ERROR: artgen: %s\n", error.c_str());
            ++failed;
            continue;
        }
        PrintTextureLine(source, bytes.size(), "");
        ++written;
    }
    for (const fs::path& pack : packs) {
        std::error_code code;
        const std::string output = fs::relative(pack, folders.sources, code).generic_string();
        std::vector<SPackEntry> entries;
        std::string error;
        bool ok = true;
        if (!outputs.emplace(LowerCase(output), pack.generic_string()).second) {
            error = "output " + output + " is made twice";
            ok = false;
        }
        std::printf("%s: pack\n", output.c_str());
        ok = ok && MakePackEntries(pack, folders.log, entries, error) &&
             WritePack(fs::path(folders.out) / output, entries, error);
        if (!ok) {
            std::fprintf(stderr, "ERROR: artgen: %s (from %s): %s\n", output.c_str(), pack.generic_string().c_str(),
                         error.c_str());
            ++failed;
            continue;
        }
        std::printf("%s: %zu entries\n", output.c_str(), entries.size());
        ++written;
    }
    std::printf("artgen %s: %zu files written to %s", folders.command.c_str(), written, folders.out.c_str());
    if (failed != 0) {
        std::printf(", %zu failed", failed);
    }
    std::printf("\n");
    return failed == 0 ? 0 : 1;
}
