/*
 * Reads the text description of a texture into an STextureSource, checking it on the way.
 * ReadTextureSource runs the loop: CSourceReader hands it each line as words, simple keywords are
 * stored at once, and paint lines go to ParsePaint, which passes on to ParsePolygon or
 * ParsePixelGrid. They share one reader, because a pixel grid takes its rows from the lines after
 * its paint line and errors name the current line. Face and key lines act on the paint lines that
 * follow them, so their order matters; rules that span lines wait for CheckWhole.
 */
#include "tools/artgen/TextureSource.h"

#include "tools/common/ToolArguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace
{
// What a paint line must hold after the pattern's name. ParsePaint checks the argument count
// against it and then reads the numbers and the colours in that order.
struct SPatternSyntax
{
    const char* name;
    EArtPattern pattern;
    uint32_t numbers;   // whole numbers before the colours
    uint32_t colours;
};

// Pixels names no colours here, as its colours come from the key lines. Polygon has no row,
// because its number of arguments varies; ParsePaint handles it apart.
const SPatternSyntax PATTERNS[] = {
    {"solid", EArtPattern::Solid, 0, 1},       {"checker", EArtPattern::Checker, 1, 2},
    {"gradient", EArtPattern::Gradient, 1, 2}, {"rings", EArtPattern::Rings, 3, 2},
    {"noise", EArtPattern::Noise, 2, 2},       {"pixels", EArtPattern::Pixels, 2, 0},
    {"disc", EArtPattern::Disc, 3, 2},         {"circle", EArtPattern::Circle, 3, 2},
};

constexpr size_t MAX_POLYGON_CORNERS = 64;
constexpr int64_t MAX_POLYGON_COORDINATE = 4096;

const char* const FILE_FORMATS[] = {"png", "tga", "bmp", "dds"};
const char* const TEXEL_FORMATS[] = {"A8R8G8B8", "X8R8G8B8", "L8", "DXT1"};

// The reader's place in the file: the reasons it gives carry the line.
class CSourceReader
{
public:
    // Path and stream are kept by reference, so both must outlive the reader.
    CSourceReader(const std::string& path, std::istream& stream) : m_Path(path), m_Stream(stream) {}

    // The next line's words, comments removed; false at the end.
    bool NextWords(std::vector<std::string>& words)
    {
        std::string line;
        if (!NextRawLine(line)) {
            return false;
        }
        // A blank line or one of comment alone gives no words but still true, which lets the
        // caller tell it from the end of the file. Pixel rows do not pass through here, so a '#'
        // in them cuts nothing.
        const size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        words.clear();
        std::istringstream split(line);
        std::string word;
        while (split >> word) {
            words.push_back(word);
        }
        return true;
    }

    // A line as it is (pixel rows keep every character but the line end).
    bool NextRawLine(std::string& line)
    {
        if (!std::getline(m_Stream, line)) {
            return false;
        }
        // Words and pixel rows both come through here, so the count stays right across a grid. It
        // does not move at the end of the file: a failure found there names the last line read.
        ++m_Line;
        // The file is opened as binary, so a CRLF ending may leave its '\r' here; a pixel row
        // would then be one character too wide.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return true;
    }

    // Always false, so that a caller can report and leave in one return statement.
    bool Fail(const std::string& reason, std::string& error) const
    {
        error = m_Path + ":" + std::to_string(m_Line) + ": " + reason;
        return false;
    }

private:
    const std::string& m_Path;
    std::istream& m_Stream;
    uint32_t m_Line = 0;
};

bool ParseColour(const std::string& text, uint32_t& colour)
{
    if (text.size() != 8) {
        return false;
    }
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, colour, 16);
    // Parsing stops at the first character that is not a hex digit, so the end must be checked as
    // well: "FF00FFzz" parses six digits without an error code and is refused here.
    return result.ec == std::errc() && result.ptr == end;
}

bool IsPowerOfTwo(uint32_t value)
{
    // Taking 1 away flips the lowest set bit and those under it: 8 & 7 is 0, but 6 & 5 is 4.
    return value != 0 && (value & (value - 1)) == 0;
}

// Counts the levels down to 1 x 1 x 1, halving as the painter's HalveLevel does; the two must
// agree. 8 x 2 x 1 goes 8 x 2, 4 x 1, 2 x 1, 1 x 1: 4 levels.
uint32_t FullChainLength(uint32_t width, uint32_t height, uint32_t depth)
{
    uint32_t levels = 1;
    while (width > 1 || height > 1 || depth > 1) {
        width = std::max(1u, width >> 1);
        height = std::max(1u, height >> 1);
        depth = std::max(1u, depth >> 1);
        ++levels;
    }
    return levels;
}

bool IsOneOf(const std::string& word, const char* const* names, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (word == names[i]) {
            return true;
        }
    }
    return false;
}

// Output names stay below the output folder: relative, '/' separated, no
// empty, "." or ".." parts.
bool IsSafeOutputName(const std::string& name)
{
    // A backslash separates folders on Windows, yet the split below knows '/' alone: "a\\..\\b"
    // would pass as a single part.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) {
        return false;
    }
    std::istringstream parts(name);
    std::string part;
    size_t count = 0;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        ++count;
    }
    // The split yields no empty part after a final '/', so "a/" needs this test of its own, while
    // "a//b" is caught in the loop.
    return count > 0 && name.back() != '/';
}

// Both sides have been checked as 1..256 by ParsePaint, so the casts keep their values and the
// painter can take coordinates modulo them. The rows must follow the paint line directly: a blank
// or comment line among them is read as a row.
bool ParsePixelGrid(CSourceReader& reader, const std::map<char, uint32_t>& keys, SArtLayer& layer,
                    std::string& error)
{
    layer.gridWidth = uint32_t(layer.numbers[0]);
    layer.gridHeight = uint32_t(layer.numbers[1]);
    for (uint32_t row = 0; row < layer.gridHeight; ++row) {
        std::string line;
        if (!reader.NextRawLine(line)) {
            return reader.Fail("the pixel grid ends after " + std::to_string(row) + " of " +
                                   std::to_string(layer.gridHeight) + " rows",
                               error);
        }
        if (line.size() != layer.gridWidth) {
            return reader.Fail("a pixel row of " + std::to_string(line.size()) + " characters, " +
                                   std::to_string(layer.gridWidth) + " expected",
                               error);
        }
        for (char c : line) {
            const auto key = keys.find(c);
            if (key == keys.end()) {
                return reader.Fail(std::string("pixel '") + c + "' has no key", error);
            }
            // The colour is looked up now, so a key must stand above the grid that uses it, and
            // giving it again later does not change this grid.
            layer.grid.push_back(key->second);
        }
    }
    return true;
}

// "polygon C1 C2 X1 Y1 ...": the colours first, as the corners are as
// many as the shape needs.
bool ParsePolygon(CSourceReader& reader, const std::vector<std::string>& arguments, SArtLayer& layer,
                  std::string& error)
{
    // Guarded because the subtraction is unsigned and would wrap for fewer than two arguments. A
    // triangle has 8 arguments: 2 colours and 6 numbers, so 3 corners.
    const size_t numbers = arguments.size() < 2 ? 0 : arguments.size() - 2;
    if (arguments.size() < 2 || numbers % 2 != 0 || numbers / 2 < 3 || numbers / 2 > MAX_POLYGON_CORNERS) {
        return reader.Fail("polygon takes 2 colours and 3.." + std::to_string(MAX_POLYGON_CORNERS) +
                               " corners X Y",
                           error);
    }
    for (uint32_t i = 0; i < 2; ++i) {
        if (!ParseColour(arguments[i], layer.colours[i])) {
            return reader.Fail("'" + arguments[i] + "' is not a colour AARRGGBB", error);
        }
    }
    for (size_t i = 2; i < arguments.size(); ++i) {
        int64_t number = 0;
        if (!ParseToolNumber(arguments[i].c_str(), -MAX_POLYGON_COORDINATE, MAX_POLYGON_COORDINATE, number)) {
            return reader.Fail("'" + arguments[i] + "' is not a number of " +
                                   std::to_string(-MAX_POLYGON_COORDINATE) + ".." +
                                   std::to_string(MAX_POLYGON_COORDINATE),
                               error);
        }
        // X and Y alternate, the layout the painter reads as corners[2 * i] and corners[2 * i +
        // 1]. Corners may lie off the texture, so negative values are kept.
        layer.corners.push_back(number);
    }
    return true;
}

// Reads one paint line into a layer: the pattern's name, then the options at the end of the line,
// then the arguments between them. For pixels it also consumes the grid's rows from the reader.
bool ParsePaint(CSourceReader& reader, const std::vector<std::string>& words, const std::map<char, uint32_t>& keys,
                int32_t face, SArtLayer& layer, std::string& error)
{
    const SPatternSyntax* syntax = nullptr;
    for (const SPatternSyntax& candidate : PATTERNS) {
        if (words.size() > 1 && words[1] == candidate.name) {
            syntax = &candidate;
        }
    }
    const bool polygon = words.size() > 1 && words[1] == "polygon";
    // Past this test a null syntax means a polygon, so syntax may be used only after the polygon
    // has returned.
    if (syntax == nullptr && !polygon) {
        return reader.Fail("unknown pattern '" + (words.size() > 1 ? words[1] : std::string()) + "'", error);
    }
    // Skipping two words is in range, as both ways of knowing the pattern require a second word.
    std::vector<std::string> arguments(words.begin() + 2, words.end());
    layer.pattern = polygon ? EArtPattern::Polygon : syntax->pattern;
    layer.face = face;
    // Options are taken off the end first, so that the count checks see the pattern's own
    // arguments alone. Just one option is taken: after "mix 128 over" the words "mix 128" stay
    // behind as arguments, and the count check of the table's patterns refuses them.
    if (arguments.size() >= 2 && arguments[arguments.size() - 2] == "mix") {
        int64_t mix = 0;
        // The weight is in 256ths, so 256 replaces what lies below entirely and 0 leaves it
        // unchanged.
        if (!ParseToolNumber(arguments.back().c_str(), 0, 256, mix)) {
            return reader.Fail("mix takes 0..256, not '" + arguments.back() + "'", error);
        }
        layer.mix = uint32_t(mix);
        arguments.resize(arguments.size() - 2);
    } else if (!arguments.empty() && arguments.back() == "over") {
        layer.over = true;
        arguments.pop_back();
    }
    if (polygon) {
        return ParsePolygon(reader, arguments, layer, error);
    }
    if (arguments.size() != syntax->numbers + syntax->colours) {
        return reader.Fail(std::string(syntax->name) + " takes " + std::to_string(syntax->numbers) +
                               " numbers and " + std::to_string(syntax->colours) + " colours",
                           error);
    }
    for (uint32_t i = 0; i < syntax->numbers; ++i) {
        const std::string& word = arguments[i];
        int64_t& number = layer.numbers[i];
        const bool axis = syntax->pattern == EArtPattern::Gradient;
        if (axis) {
            // The value is the painter's index into width, height and depth; -1 only marks a word
            // that is no axis.
            number = word == "x" ? 0 : word == "y" ? 1 : word == "z" ? 2 : -1;
            if (number < 0) {
                return reader.Fail("gradient runs along x, y or z, not '" + word + "'", error);
            }
            continue;
        }
        // Ring, disc and circle centres may lie off the texture; cells, periods,
        // radii and grids are positive and small; seeds are any 32-bit value.
        const bool round = syntax->pattern == EArtPattern::Rings || syntax->pattern == EArtPattern::Disc ||
                           syntax->pattern == EArtPattern::Circle;
        const bool centre = round && i < 2;
        const bool seed = syntax->pattern == EArtPattern::Noise && i == 0;
        // The low bound of 1 matters to the painter, which divides by checker and noise cells and
        // ring periods and takes remainders by the grid's sides; a zero there would be a division
        // by zero.
        const int64_t low = centre ? -4096 : seed ? 0 : 1;
        const int64_t high = centre ? 4096 : seed ? 0xFFFFFFFFll : 256;
        if (!ParseToolNumber(word.c_str(), low, high, number)) {
            return reader.Fail("'" + word + "' is not a number of " + std::to_string(low) + ".." +
                                   std::to_string(high),
                               error);
        }
    }
    for (uint32_t i = 0; i < syntax->colours; ++i) {
        if (!ParseColour(arguments[syntax->numbers + i], layer.colours[i])) {
            return reader.Fail("'" + arguments[syntax->numbers + i] + "' is not a colour AARRGGBB", error);
        }
    }
    // Left to the end, when the paint line itself is known to be good and the reader stands at the
    // first row.
    if (syntax->pattern == EArtPattern::Pixels) {
        return ParsePixelGrid(reader, keys, layer, error);
    }
    return true;
}

// An over layer keeps the alpha below it, so on texels that are still all
// clear (the start, clear solids, other over layers) it paints nothing and
// the picture comes out invisible. Layers of another cube face do not count.
bool IsClearBelow(const std::vector<SArtLayer>& layers, int32_t face)
{
    for (const SArtLayer& below : layers) {
        // Face -1 stands for all faces, so a layer painted on all of them counts for each face,
        // and a layer for all faces looks at those of every single face.
        if (below.over || (below.face != -1 && face != -1 && below.face != face)) {
            continue;
        }
        // One layer that may leave some alpha is enough. Patterns other than solid, and a solid
        // with a partial mix, count as such without a look at their result; "solid 00FFFFFF" at
        // full mix is clear.
        if (below.pattern != EArtPattern::Solid || (below.colours[0] >> 24) != 0 || below.mix != 256) {
            return false;
        }
    }
    return true;
}

// The rules that span lines: what the file format can hold, and the mip
// chain's sizes.
bool CheckWhole(STextureSource& source, bool levelsFull, CSourceReader& reader, std::string& error)
{
    // Width 0 means that no size line was read, as a size line takes sides from 1 up.
    if (source.output.empty() || source.format.empty() || source.width == 0) {
        return reader.Fail("output, size and format are needed", error);
    }
    if (source.layers.empty()) {
        return reader.Fail("nothing is painted", error);
    }
    const bool cube = source.kind == EArtKind::Cube;
    // A face line is accepted only while the kind is cube, but a later kind line may change that;
    // this catches the layers left with a face.
    for (const SArtLayer& layer : source.layers) {
        if (!cube && layer.face >= 0) {
            return reader.Fail("face lines belong to kind cube", error);
        }
    }
    if (cube && source.width != source.height) {
        return reader.Fail("cube faces are square", error);
    }
    if (source.kind != EArtKind::Volume && source.depth != 1) {
        return reader.Fail("only a volume has a depth", error);
    }
    // Widened before the first multiplication, so that the product is not cut to 32 bits.
    if (uint64_t(source.width) * source.height * source.depth > MAX_ART_TEXELS) {
        return reader.Fail("more than " + std::to_string(MAX_ART_TEXELS) + " texels a face", error);
    }
    const uint32_t chain = FullChainLength(source.width, source.height, source.depth);
    // Only here is the size certain, as the size line may follow the levels line. This has to come
    // before the comparisons, which need the real count.
    if (levelsFull) {
        source.levels = chain;
    }
    if (source.levels > chain) {
        return reader.Fail("more levels than the chain of " + std::to_string(chain), error);
    }
    // The painter takes exactly two texels along each side longer than 1. A side of 5 would halve
    // to 2 and read columns 0 to 3, losing the last one.
    if (source.levels > 1 &&
        !(IsPowerOfTwo(source.width) && IsPowerOfTwo(source.height) && IsPowerOfTwo(source.depth))) {
        return reader.Fail("mip levels need sides that are powers of two", error);
    }
    if (source.fileFormat != "dds") {
        if (source.kind != EArtKind::Flat || source.levels != 1 || source.format == "DXT1") {
            return reader.Fail(source.fileFormat + " holds one picture: kind 2d, levels 1, no DXT1", error);
        }
    }
    return true;
}
} // namespace

// The source is reset first and filled as lines are read, so after a failure it holds a partial
// description and must not be used. When a simple line such as size or format is repeated the last
// one counts, while paint lines add up in painting order.
bool ReadTextureSource(const std::string& path, STextureSource& source, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    CSourceReader reader(path, file);
    source = STextureSource();
    source.path = path;
    std::map<char, uint32_t> keys;
    // Until a face line is read, layers go on all faces; after it they go on that face, until the
    // next face line.
    int32_t face = -1;
    bool levelsFull = false;
    std::vector<std::string> words;
    while (reader.NextWords(words)) {
        if (words.empty()) {
            continue;
        }
        const std::string& keyword = words[0];
        const size_t count = words.size();
        int64_t a = 0;
        int64_t b = 0;
        // The depth when a size line gives two sides; it also puts the depth back to 1 if an
        // earlier size line had set another.
        int64_t c = 1;
        if (keyword == "output" && count == 2) {
            const size_t dot = words[1].rfind('.');
            source.output = words[1];
            // Taken from the last dot in the whole name, so "art.v2/sky" yields "v2/sky", which
            // the list of file formats refuses, as it does the empty string of a name without a
            // dot.
            source.fileFormat = dot == std::string::npos ? std::string() : words[1].substr(dot + 1);
            // Only the copy used for choosing the file format is lowered: "Sky.DDS" is taken as
            // dds and keeps its own spelling as the output name.
            for (char& letter : source.fileFormat) {
                letter = char(std::tolower(static_cast<unsigned char>(letter)));
            }
            if (!IsSafeOutputName(source.output)) {
                return reader.Fail("output '" + source.output + "' leaves the output folder", error);
            }
            if (!IsOneOf(source.fileFormat, FILE_FORMATS, std::size(FILE_FORMATS))) {
                return reader.Fail("output '" + source.output + "' is not .png, .tga, .bmp or .dds", error);
            }
        } else if (keyword == "kind" && count == 2) {
            if (words[1] != "2d" && words[1] != "cube" && words[1] != "volume") {
                return reader.Fail("kind is 2d, cube or volume, not '" + words[1] + "'", error);
            }
            source.kind = words[1] == "2d" ? EArtKind::Flat : words[1] == "cube" ? EArtKind::Cube : EArtKind::Volume;
        } else if (keyword == "size" && (count == 3 || count == 4)) {
            if (!ParseToolNumber(words[1].c_str(), 1, MAX_ART_SIDE, a) ||
                !ParseToolNumber(words[2].c_str(), 1, MAX_ART_SIDE, b) ||
                (count == 4 && !ParseToolNumber(words[3].c_str(), 1, MAX_ART_DEPTH, c))) {
                return reader.Fail("sides are 1.." + std::to_string(MAX_ART_SIDE) + ", depth 1.." +
                                       std::to_string(MAX_ART_DEPTH),
                                   error);
            }
            source.width = uint32_t(a);
            source.height = uint32_t(b);
            source.depth = uint32_t(c);
        } else if (keyword == "format" && count == 2) {
            if (!IsOneOf(words[1], TEXEL_FORMATS, std::size(TEXEL_FORMATS))) {
                return reader.Fail("format is A8R8G8B8, X8R8G8B8, L8 or DXT1, not '" + words[1] + "'", error);
            }
            source.format = words[1];
        } else if (keyword == "levels" && count == 2) {
            levelsFull = words[1] == "full";
            if (!levelsFull && !ParseToolNumber(words[1].c_str(), 1, 16, a)) {
                return reader.Fail("levels is 1..16 or full, not '" + words[1] + "'", error);
            }
            // For "full" the 0 holds the place until CheckWhole puts in the chain's length.
            source.levels = levelsFull ? 0 : uint32_t(a);
        } else if (keyword == "face" && count == 2) {
            // The kind is tested as read so far, so the kind line has to stand above the first
            // face line.
            if (source.kind != EArtKind::Cube || !ParseToolNumber(words[1].c_str(), 0, 5, a)) {
                return reader.Fail("face takes 0..5, after kind cube", error);
            }
            face = int32_t(a);
        } else if (keyword == "key" && count == 3) {
            uint32_t colour = 0;
            // Words are split at white space, so a blank can never be a key.
            if (words[1].size() != 1 || !ParseColour(words[2], colour)) {
                return reader.Fail("key takes one character and a colour AARRGGBB", error);
            }
            keys[words[1][0]] = colour;
        } else if (keyword == "paint") {
            // Refused at its own line, before a pixel grid is read.
            if (words.back() == "over" && IsClearBelow(source.layers, face)) {
                return reader.Fail("over keeps the alpha below, and all below is clear: paint it without over",
                                   error);
            }
            SArtLayer layer;
            // For pixels this moves the reader past the grid, and the loop goes on with the line
            // after its last row.
            if (!ParsePaint(reader, words, keys, face, layer, error)) {
                return false;
            }
            source.layers.push_back(std::move(layer));
        } else {
            return reader.Fail("unknown line '" + keyword + "' (or a wrong number of words)", error);
        }
    }
    return CheckWhole(source, levelsFull, reader, error);
}
