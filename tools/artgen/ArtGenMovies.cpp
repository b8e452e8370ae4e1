// artgen movies: the sample clips of data/Movies, described below (a test
// card, so the code is their readable source). artgen moviefixtures: the
// broken clips the movie tests refuse.

#include "tools/artgen/ArtGen.h"

#include "platform/video/MovieClipWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

using platform::EMovieClipCodec;
using platform::SMovieClip;

namespace
{
// Header and part of the first frame of the four-frame clip.
constexpr uintmax_t TRUNCATED_BYTES = 900;

struct SClipEntry
{
    const char* name;
    SMovieClip clip;
};

SMovieClip Clip(uint32_t width, uint32_t height, EMovieClipCodec codec, uint32_t quantiser, uint32_t toneHz)
{
    SMovieClip clip;
    clip.width = width;
    clip.height = height;
    clip.codec = codec;
    clip.quantiser = quantiser;
    clip.toneHz = toneHz;
    return clip;
}

bool MakeFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "ERROR: artgen: cannot make the folder '%s': %s\n", folder.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

int WriteClips(const SArtGenFolders& folders, const std::vector<SClipEntry>& clips)
{
    if (!MakeFolder(folders.out)) {
        return 1;
    }
    int failures = 0;
    for (const SClipEntry& entry : clips) {
        const std::string path = (std::filesystem::path(folders.out) / entry.name).string();
        std::string error;
        if (!platform::WriteMovieClip(path, entry.clip, error)) {
            std::fprintf(stderr, "ERROR: artgen: %s not written: %s\n", path.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("%s\n", path.c_str());
    }
    std::printf("artgen %s: %zu clips, %d failed\n", folders.command.c_str(), clips.size(), failures);
    return failures == 0 ? 0 : 1;
}

// The first bytes of a clip: its header and part of its first frame.
bool CutShort(const std::string& path, uintmax_t keepBytes)
{
    std::error_code error;
    std::filesystem::resize_file(path, keepBytes, error);
    if (error) {
        std::fprintf(stderr, "ERROR: artgen: cannot cut '%s' short: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}
// The Matroska writer refuses a 0 x 0 picture, so the 16 x 16 clip's
// header gets its sizes set to 0 afterwards: the picture width and height
// elements (ids 0xB0 and 0xBA, one byte each) follow one another.
bool ZeroPictureSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const char sizes[] = {char(0xB0), char(0x81), char(16), char(0xBA), char(0x81), char(16)};
    auto found = std::search(bytes.begin(), bytes.end(), std::begin(sizes), std::end(sizes));
    if (found == bytes.end()) {
        std::fprintf(stderr, "ERROR: artgen: no picture size found in '%s'\n", path.c_str());
        return false;
    }
    found[2] = 0;
    found[5] = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "ERROR: artgen: cannot write '%s'\n", path.c_str());
        return false;
    }
    return true;
}
} // namespace

int RunArtGenMovies(const SArtGenFolders& folders)
{
    // Colour bars with a frame counter, 30 frames a second for 2 seconds.
    // The wide clip needs two tiles side by side; coded with one key frame,
    // as the card changes only in its counter, it stays small.
    const std::vector<SClipEntry> clips = {
        {"Bars320.mkv", Clip(320, 240, EMovieClipCodec::MJPEG, 6, 440)},
        {"Wide3000.mkv", Clip(3000, 500, EMovieClipCodec::MPEG4, 4, 0)},
    };
    return WriteClips(folders, clips);
}

int RunArtGenMovieFixtures(const SArtGenFolders& folders)
{
    SMovieClip truncated = Clip(320, 240, EMovieClipCodec::MJPEG, 6, 0);
    truncated.frameCount = 4;
    SMovieClip soundOnly = Clip(320, 240, EMovieClipCodec::MJPEG, 6, 440);
    soundOnly.hasVideo = false;
    soundOnly.frameCount = 15;
    SMovieClip zeroSize = Clip(16, 16, EMovieClipCodec::MJPEG, 6, 0);
    zeroSize.frameCount = 2;
    SMovieClip hugeSize = zeroSize;
    hugeSize.claimSize = true;
    hugeSize.claimedWidth = 40000;
    hugeSize.claimedHeight = 30000;
    // Each side allowed, the picture as a whole not.
    SMovieClip hugeArea = hugeSize;
    hugeArea.claimedWidth = 16000;
    hugeArea.claimedHeight = 16000;
    const std::vector<SClipEntry> clips = {
        {"Truncated.mkv", truncated},
        {"NoVideo.mkv", soundOnly},
        {"ZeroSize.mkv", zeroSize},
        {"HugeSize.mkv", hugeSize},
        {"HugeArea.mkv", hugeArea},
    };
    const int result = WriteClips(folders, clips);
    if (result != 0) {
        return result;
    }
    const std::filesystem::path out(folders.out);
    return CutShort((out / "Truncated.mkv").string(), TRUNCATED_BYTES) && ZeroPictureSize((out / "ZeroSize.mkv").string())
               ? 0
               : 1;
}
