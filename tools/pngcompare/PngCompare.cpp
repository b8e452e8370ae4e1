// pngcompare ACTUAL REFERENCE [--tolerance N] [--max-share P] [--region X,Y,W,H ...]
//
// Compares a picture a program drew with its reference: a pixel differs when
// one of its channels (red, green, blue, alpha) differs by more than N levels
// (default 8); the pictures match when their sizes are equal and at most P
// percent of the pixels differ (default 0.5). With regions only the pixels
// inside one of the rectangles (clipped to the picture) are compared, and
// the share is of those: a small thing in a large picture, whose absence
// the whole picture's share would not notice, is judged alone. Prints the
// share of differing pixels and the largest channel difference. Exit status:
// 0 match, 1 mismatch, 2 a bad command line, regions holding no pixel of the
// picture or a file that is not a readable PNG.

#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "tools/common/ToolArguments.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace
{
constexpr int EXIT_MATCH = 0;
constexpr int EXIT_MISMATCH = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE = "usage: pngcompare ACTUAL REFERENCE [--tolerance N] [--max-share P] "
                              "[--region X,Y,W,H ...]\n";
// Corners and sizes a region may give, in pixels.
constexpr int64_t REGION_LIMIT = 1 << 20;

struct SRegion
{
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = 0;
    int64_t height = 0;
};

int Usage(const char* problem)
{
    std::fprintf(stderr, "ERROR: pngcompare: %s\n", problem);
    std::fprintf(stderr, "%s", USAGE);
    return EXIT_USAGE;
}

// "X,Y,W,H": the corner may lie off the picture (negative too), the size is
// at least 1.
bool ParseRegion(const char* text, SRegion& region)
{
    int64_t values[4] = {};
    const char* at = text;
    const char* end = text + std::strlen(text);
    for (int i = 0; i < 4; ++i) {
        const std::from_chars_result result = std::from_chars(at, end, values[i]);
        if (result.ec != std::errc() || values[i] < -REGION_LIMIT || values[i] > REGION_LIMIT) {
            return false;
        }
        at = result.ptr;
        if (i < 3) {
            if (at == end || *at != ',') {
                return false;
            }
            ++at;
        }
    }
    if (at != end || values[2] < 1 || values[3] < 1) {
        return false;
    }
    region = SRegion{values[0], values[1], values[2], values[3]};
    return true;
}

// A share in percent, 0..100, with a decimal point whatever the locale.
bool ParseShare(const char* text, double& value)
{
    const char* end = text + std::strlen(text);
    double parsed = 0.0;
    const std::from_chars_result result = std::from_chars(text, end, parsed);
    if (result.ec != std::errc() || result.ptr != end || !(parsed >= 0.0 && parsed <= 100.0)) {
        return false;
    }
    value = parsed;
    return true;
}

// The picture as A8R8G8B8 (formats without alpha read opaque); false, with
// the reason on standard error, for a file that is not a readable PNG.
bool LoadPicture(const char* path, CImage& picture)
{
    CImage read;
    SImageInfo info;
    if (FAILED(ReadImageFromFile(path, read, &info))) {
        std::fprintf(stderr, "ERROR: pngcompare: %s cannot be read as a picture\n", path);
        return false;
    }
    if (info.fileFormat != IMAGE_FILE_PNG) {
        std::fprintf(stderr, "ERROR: pngcompare: %s is not a PNG file\n", path);
        return false;
    }
    if (FAILED(ConvertImage(read, D3DFMT_A8R8G8B8, picture))) {
        std::fprintf(stderr, "ERROR: pngcompare: %s holds texels that cannot be compared\n", path);
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const char* paths[2] = {nullptr, nullptr};
    int pathCount = 0;
    int64_t tolerance = 8;
    double maxShare = 0.5;
    std::vector<SRegion> regions;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            std::printf("%s"
                        "  a pixel differs when a channel differs by more than N levels (default 8);\n"
                        "  exit 0 when the sizes match and at most P %% of the pixels differ (default 0.5),\n"
                        "  1 on a mismatch, 2 on a bad command line or a file that is not a readable PNG;\n"
                        "  with --region (repeatable) only the pixels inside the rectangles are compared\n",
                        USAGE);
            return EXIT_MATCH;
        }
        if (argument == "--tolerance") {
            if (i + 1 >= argc || !ParseToolNumber(argv[i + 1], 0, 255, tolerance)) {
                return Usage("--tolerance takes a whole number of levels, 0..255");
            }
            ++i;
        } else if (argument == "--max-share") {
            if (i + 1 >= argc || !ParseShare(argv[i + 1], maxShare)) {
                return Usage("--max-share takes a percentage, 0..100");
            }
            ++i;
        } else if (argument == "--region") {
            SRegion region;
            if (i + 1 >= argc || !ParseRegion(argv[i + 1], region)) {
                return Usage("--region takes X,Y,W,H in pixels, the width and height at least 1");
            }
            regions.push_back(region);
            ++i;
        } else if (argument.rfind("--", 0) == 0) {
            return Usage(("unknown option " + argument).c_str());
        } else if (pathCount < 2) {
            paths[pathCount++] = argv[i];
        } else {
            return Usage("more than two pictures given");
        }
    }
    if (pathCount != 2) {
        return Usage("two pictures are needed");
    }
    CImage actual;
    CImage reference;
    if (!LoadPicture(paths[0], actual) || !LoadPicture(paths[1], reference)) {
        return EXIT_USAGE;
    }
    if (actual.GetWidth() != reference.GetWidth() || actual.GetHeight() != reference.GetHeight()) {
        std::printf("pngcompare: sizes differ: %ux%u against the reference's %ux%u\nMISMATCH\n", actual.GetWidth(),
                    actual.GetHeight(), reference.GetWidth(), reference.GetHeight());
        return EXIT_MISMATCH;
    }
    const std::vector<uint8_t>& a = actual.GetBytes();
    const std::vector<uint8_t>& b = reference.GetBytes();
    const int64_t width = actual.GetWidth();
    const int64_t height = actual.GetHeight();
    // The pixels judged: all, or those inside a region.
    std::vector<bool> judged(size_t(width * height), regions.empty());
    for (const SRegion& region : regions) {
        for (int64_t y = std::max<int64_t>(region.y, 0); y < std::min(region.y + region.height, height); ++y) {
            for (int64_t x = std::max<int64_t>(region.x, 0); x < std::min(region.x + region.width, width); ++x) {
                judged[size_t(y * width + x)] = true;
            }
        }
    }
    const size_t pixels = size_t(std::count(judged.begin(), judged.end(), true));
    if (pixels == 0) {
        return Usage("the regions hold no pixel of the picture");
    }
    size_t differing = 0;
    int largest = 0;
    for (size_t p = 0; p < judged.size(); ++p) {
        if (!judged[p]) {
            continue;
        }
        bool differs = false;
        for (size_t c = 0; c < 4; ++c) {
            const int difference = std::abs(int(a[p * 4 + c]) - int(b[p * 4 + c]));
            largest = std::max(largest, difference);
            differs = differs || difference > tolerance;
        }
        differing += differs ? 1 : 0;
    }
    const double share = 100.0 * double(differing) / double(pixels);
    const bool match = share <= maxShare;
    std::printf("pngcompare: %zu of %zu pixels differ by more than %d levels (%.3f%%, at most %.3f%% allowed); "
                "largest channel difference %d\n%s\n",
                differing, pixels, int(tolerance), share, maxShare, largest, match ? "MATCH" : "MISMATCH");
    return match ? EXIT_MATCH : EXIT_MISMATCH;
}
