/*
 * Turns the command line into an SWorldCheckOptions and prints the usage text.
 * ParseWorldCheckOptions walks the arguments once: plain switches first, then the overlay parser,
 * then the dressing parser, and last the options that take exactly one value. Small helpers split
 * and range-check the values, and the first bad one ends the parse with a message on stderr. Rules
 * that involve two options are checked after the walk, so the order on the command line does not
 * matter for them. On any result but RUN the options may be only partly filled.
 */
#include "tools/worldcheck/WorldCheckOptions.h"

#include "tools/common/ToolArguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Bounds both --frames and --lose-device-at; the tighter rule between those two is checked once
// the whole line is read.
constexpr int64_t WORLD_CHECK_MAX_FRAMES = 10000;
// The largest back buffer asked for; the smallest keeps a picture to look at.
constexpr int64_t WORLD_CHECK_MIN_SIDE = 16;
// Also the upper limit for --pick coordinates, whose real limit, the window's size, is known only
// after the whole line is read.
constexpr int64_t WORLD_CHECK_MAX_SIDE = 8192;
// The world keeps room for the minor players past the ones asked for.
constexpr int64_t WORLD_CHECK_MAX_PLAYERS = 8;
// Turns a run may play before it draws.
constexpr int64_t WORLD_CHECK_MAX_TURNS = 100;
// The largest map side the game accepts, in tiles; the road levels a tile
// may hold are checked against the definitions once they are read.
constexpr int64_t WORLD_CHECK_MAX_TILE = 1023;
constexpr int64_t WORLD_CHECK_MAX_ROAD_LEVEL = 63;
constexpr int64_t WORLD_CHECK_MAX_ZOOM_STEPS = 1000;
// The largest int32_t, so an accepted ID survives the cast from the 64-bit number unchanged.
constexpr int64_t WORLD_CHECK_MAX_OBJECT_ID = 0x7FFFFFFF;

// Numbers separated by one separator character, each read whole in the C
// locale; false for an empty item, trailing text or a value that is not
// finite.
bool ParseWorldCheckFloats(const char* text, char separator, size_t count, float* out)
{
    if (text == nullptr) {
        return false;
    }
    const char* at = text;
    const char* end = text + std::strlen(text);
    for (size_t index = 0; index < count; ++index) {
        // Every item but the last ends at the next separator and the last takes all that remains.
        // With count 3, "1,2" fails for want of a second separator; with count 2, "1,2,3" leaves
        // "2,3" as the last item, which is then not read whole.
        const char* itemEnd = index + 1 < count ? std::strchr(at, separator) : end;
        if (itemEnd == nullptr || itemEnd == at) {
            return false;
        }
        float value = 0.0f;
        const std::from_chars_result read = std::from_chars(at, itemEnd, value);
        // The finite check is needed because from_chars also reads "inf" and "nan" as valid
        // numbers. Leading spaces and a leading plus sign are refused by from_chars itself.
        if (read.ec != std::errc() || read.ptr != itemEnd || !std::isfinite(value)) {
            return false;
        }
        // Items are stored as they are read, so on failure out may already hold the first few;
        // callers have to go by the result.
        out[index] = value;
        at = itemEnd + 1;
    }
    return true;
}

// Two whole numbers "AxB" or "A,B" within [low, high].
bool ParseWorldCheckPair(const char* text, char separator, int64_t low, int64_t high, int32_t& first,
                         int32_t& second)
{
    if (text == nullptr) {
        return false;
    }
    // The separator is matched exactly and the first one splits the text: "1024x768" gives 1024
    // and 768, while "1024X768" has no 'x' and fails.
    const char* split = std::strchr(text, separator);
    if (split == nullptr) {
        return false;
    }
    int64_t a = 0;
    int64_t b = 0;
    // The first half is copied because it has no terminator of its own; the second half already
    // ends with the text. One range serves both numbers.
    if (!ParseToolNumber(std::string(text, split).c_str(), low, high, a) || !ParseToolNumber(split + 1, low, high, b)) {
        return false;
    }
    // Written only after both halves have passed, so a failed call leaves the caller's values as
    // they were.
    first = int32_t(a);
    second = int32_t(b);
    return true;
}

// The index of value among names, or -1.
int32_t FindWorldCheckName(const char* value, const std::vector<const char*>& names)
{
    // The null test stands in the loop condition so that a missing value gives -1 without reaching
    // strcmp. Callers turn the index into an enumerator or a bit, so the order of the names
    // carries meaning.
    for (size_t index = 0; value != nullptr && index < names.size(); ++index) {
        if (std::strcmp(value, names[index]) == 0) {
            return int32_t(index);
        }
    }
    return -1;
}

// The comma-separated kinds of ground graphic to leave out; false for an
// empty item or a kind not known.
bool ParseWorldCheckHidden(const char* text, uint32_t& hidden)
{
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    const std::string list = text;
    size_t start = 0;
    // The comparison includes the end of the text so that a trailing comma is caught: "water," has
    // length 6, the next start is 6, and the empty item found there is refused. After a last item
    // without a comma the start is length + 1, which ends the loop.
    while (start <= list.size()) {
        // find gives npos when no comma is left, and min turns that into the end of the list.
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        const int32_t kind = FindWorldCheckName(item.c_str(), {"water", "roads", "zoc", "cliffs", "chasms", "terrain", "units"});
        if (kind < 0) {
            return false;
        }
        // The name's position is its bit, so "water,units" sets bits 0 and 6, which is 65. Bits
        // are added to what is already there: a repeated name changes nothing, and a second --hide
        // extends the first. Reordering the names would change what each bit hides.
        hidden |= 1u << uint32_t(kind);
        start = comma + 1;
    }
    return true;
}

// "X,Y,LEVEL": the tile and the road level --lay-road lays there.
bool ParseWorldCheckRoad(const char* text, SWorldCheckOptions& options)
{
    if (text == nullptr) {
        return false;
    }
    const char* second = std::strchr(text, ',');
    // The second search starts after the first comma and is skipped when there was none, so one
    // test of third covers both missing commas. "12,7,3" splits into tile 12,7 and level 3.
    const char* third = second != nullptr ? std::strchr(second + 1, ',') : nullptr;
    if (third == nullptr) {
        return false;
    }
    int64_t x = 0;
    int64_t y = 0;
    int64_t level = 0;
    if (!ParseToolNumber(std::string(text, second).c_str(), 0, WORLD_CHECK_MAX_TILE, x) ||
        !ParseToolNumber(std::string(second + 1, third).c_str(), 0, WORLD_CHECK_MAX_TILE, y) ||
        !ParseToolNumber(third + 1, 0, WORLD_CHECK_MAX_ROAD_LEVEL, level)) {
        return false;
    }
    // The options change only once all three numbers are in range, so layRoad is not set with half
    // a tile.
    options.layRoad = true;
    options.layRoadX = int32_t(x);
    options.layRoadY = int32_t(y);
    options.layRoadLevel = int32_t(level);
    return true;
}

// A null value means the option stood last on the line. Returning BAD lets the parser report and
// leave in one statement.
EWorldCheckParse RefuseWorldCheckOption(const char* option, const char* value)
{
    if (value == nullptr) {
        std::fprintf(stderr, "ERROR: worldcheck: the option %s needs a value\n", option);
    } else {
        std::fprintf(stderr, "ERROR: worldcheck: bad value '%s' for %s\n", value, option);
    }
    return EWorldCheckParse::BAD;
}
} // namespace

EWorldCheckParse ParseWorldCheckOptions(int argc, const char* const* argv, SWorldCheckOptions& options)
{
    // Kept apart from options.view, because the view alone cannot tell a given --view from the
    // default.
    bool viewGiven = false;
    // Starts at 1, since argv[0] is the program's name. Each branch leaves at on the last argument
    // it used, and the loop's own step moves on to the next option.
    for (int at = 1; at < argc; ++at) {
        const char* option = argv[at];
        // The switches take no value.
        if (std::strcmp(option, "--help") == 0) {
            // Ends the walk at once: nothing after --help is read, and the checks between options
            // are not made.
            return EWorldCheckParse::HELP;
        }
        if (std::strcmp(option, "--basic") == 0) {
            options.basic = true;
            continue;
        }
        if (std::strcmp(option, "--nofog") == 0) {
            options.noFog = true;
            continue;
        }
        if (std::strcmp(option, "--grid") == 0) {
            options.grid = true;
            continue;
        }
        if (std::strcmp(option, "--gfxthread") == 0) {
            options.graphicsThread = true;
            continue;
        }
        if (std::strcmp(option, "--report") == 0) {
            options.report = true;
            continue;
        }
        if (std::strcmp(option, "--events") == 0) {
            options.events = true;
            continue;
        }
        // Null when the option is the last argument. The switches above have already left the
        // loop, so they can stand at the end of the line without needing one.
        const char* value = at + 1 < argc ? argv[at + 1] : nullptr;
        const EWorldCheckOverlayParse overlay = ParseWorldCheckOverlayOption(option, value, options.overlays);
        if (overlay == EWorldCheckOverlayParse::BAD) {
            return RefuseWorldCheckOption(option, value);
        }
        if (overlay != EWorldCheckOverlayParse::NOT_OVERLAY) {
            // Only an overlay option that took its value steps over it; a bare overlay switch
            // leaves the next argument to be read as an option.
            at += overlay == EWorldCheckOverlayParse::VALUE ? 1 : 0;
            continue;
        }
        int32_t dressingValues = 0;
        // A dressing option may use two arguments, so the one after value is passed too, or null
        // past the end of the line.
        const EWorldCheckDressingParse dressing = ParseWorldCheckDressingOption(
            option, value, at + 2 < argc ? argv[at + 2] : nullptr, options.dressing, dressingValues);
        if (dressing == EWorldCheckDressingParse::BAD) {
            return RefuseWorldCheckOption(option, value);
        }
        if (dressing != EWorldCheckDressingParse::NOT_DRESSING) {
            // For example, an option at index 3 that took 2 values moves at to 5, and the loop
            // goes on at 6.
            at += dressingValues;
            continue;
        }
        int64_t number = 0;
        // From here on each option needs exactly one value. The branches may narrow this flag, and
        // it is tested once after the whole chain, so a branch can store its result before the
        // value is known to be good.
        bool good = value != nullptr;
        if (std::strcmp(option, "--install") == 0) {
            // The fallback matters because a string cannot be made from a null pointer. An empty
            // folder is accepted here and for --user, while --map and --png refuse empty text.
            options.installFolder = good ? value : "";
        } else if (std::strcmp(option, "--user") == 0) {
            options.userFolder = good ? value : "";
        } else if (std::strcmp(option, "--map") == 0) {
            good = good && value[0] != '\0';
            options.mapName = good ? value : "";
        } else if (std::strcmp(option, "--png") == 0) {
            good = good && value[0] != '\0';
            options.pngPath = good ? value : "";
        } else if (std::strcmp(option, "--players") == 0) {
            good = ParseToolNumber(value, 1, WORLD_CHECK_MAX_PLAYERS, number);
            options.players = int32_t(number);
        } else if (std::strcmp(option, "--seed") == 0) {
            // The range is that of an unsigned 32-bit number, so the cast below loses nothing.
            good = ParseToolNumber(value, 0, 0xFFFFFFFFll, number);
            options.seed = uint32_t(number);
        } else if (std::strcmp(option, "--turns") == 0) {
            good = ParseToolNumber(value, 0, WORLD_CHECK_MAX_TURNS, number);
            options.turns = int32_t(number);
        } else if (std::strcmp(option, "--frames") == 0) {
            good = ParseToolNumber(value, 1, WORLD_CHECK_MAX_FRAMES, number);
            options.frames = uint32_t(number);
        } else if (std::strcmp(option, "--lose-device-at") == 0) {
            good = ParseToolNumber(value, 1, WORLD_CHECK_MAX_FRAMES, number);
            options.loseDeviceAt = uint32_t(number);
        } else if (std::strcmp(option, "--view") == 0) {
            const int32_t view = FindWorldCheckName(value, {"top", "oblique", "low"});
            // An unknown name gives -1, which is cast to the enum below but refused before the
            // parse can succeed. The list has to follow the enum's values: "oblique" is 1.
            good = view >= 0;
            options.view = EWorldCheckView(view);
            viewGiven = true;
        } else if (std::strcmp(option, "--explore") == 0) {
            const int32_t explore = FindWorldCheckName(value, {"start", "all", "none"});
            good = explore >= 0;
            options.explore = EWorldCheckExplore(explore);
        } else if (std::strcmp(option, "--pass") == 0) {
            // The selector's values: 3 names no pass.
            good = ParseToolNumber(value, 0, 6, number) && number != 3;
            options.terrainPass = int32_t(number);
        } else if (std::strcmp(option, "--shader-model") == 0) {
            good = ParseToolNumber(value, 2, 3, number);
            options.shaderModel = int32_t(number);
        } else if (std::strcmp(option, "--size") == 0) {
            // The same limits hold for width and height, so "16x8192" passes and "15x768" does
            // not.
            good = ParseWorldCheckPair(value, 'x', WORLD_CHECK_MIN_SIDE, WORLD_CHECK_MAX_SIDE, options.width,
                                       options.height);
        } else if (std::strcmp(option, "--pick") == 0) {
            good = ParseWorldCheckPair(value, ',', 0, WORLD_CHECK_MAX_SIDE, options.pickX, options.pickY);
            options.pick = true;
        } else if (std::strcmp(option, "--hide") == 0) {
            // The one option here that adds to earlier uses; for the others that take a single
            // value, the last use counts.
            good = ParseWorldCheckHidden(value, options.hidden);
        } else if (std::strcmp(option, "--always-refresh") == 0) {
            good = ParseToolNumber(value, 0, 1, number);
            options.alwaysRefresh = int32_t(number);
        } else if (std::strcmp(option, "--zoom-sweep") == 0) {
            good = ParseToolNumber(value, 1, WORLD_CHECK_MAX_ZOOM_STEPS, number);
            options.zoomSweep = uint32_t(number);
        } else if (std::strcmp(option, "--fade-unit") == 0) {
            good = ParseToolNumber(value, 0, WORLD_CHECK_MAX_OBJECT_ID, number);
            options.fadeUnit = int32_t(number);
        } else if (std::strcmp(option, "--attack-unit") == 0) {
            good = ParseToolNumber(value, 0, WORLD_CHECK_MAX_OBJECT_ID, number);
            options.attackUnit = int32_t(number);
        } else if (std::strcmp(option, "--lay-road") == 0) {
            good = ParseWorldCheckRoad(value, options);
        } else if (std::strcmp(option, "--camera-height") == 0) {
            float height = 0.0f;
            // With a count of 1 the separator is never searched for, so the whole value has to be
            // one number. Zero and negative heights are refused.
            good = ParseWorldCheckFloats(value, ',', 1, &height) && height > 0.0f;
            options.cameraHeight = height;
        } else if (std::strcmp(option, "--camera") == 0) {
            float numbers[6] = {};
            // The first three numbers are the eye and the last three its target.
            good = ParseWorldCheckFloats(value, ',', 6, numbers);
            // An eye on its target looks nowhere.
            good = good && (numbers[0] != numbers[3] || numbers[1] != numbers[4] || numbers[2] != numbers[5]);
            for (int32_t axis = 0; axis < 3; ++axis) {
                options.eye[axis] = numbers[axis];
                options.target[axis] = numbers[3 + axis];
            }
            options.cameraGiven = true;
        } else {
            std::fprintf(stderr, "ERROR: worldcheck: unknown option '%s'\n", option);
            return EWorldCheckParse::BAD;
        }
        // The one place where a bad or missing value of the options above is refused, whichever
        // branch set the flag.
        if (!good) {
            return RefuseWorldCheckOption(option, value);
        }
        // Steps over the value just used; without it the value would be read as the next option.
        ++at;
    }
    // Tested after the walk, so the pair is refused in either order. --camera-height is not part
    // of this rule and may go with either.
    if (viewGiven && options.cameraGiven) {
        std::fprintf(stderr, "ERROR: worldcheck: --view and --camera both place the camera: give one\n");
        return EWorldCheckParse::BAD;
    }
    // The cloth map draws its land or its diffuse layer, the diffuse one
    // (with the icons) unless the land's pass is asked for.
    if (options.dressing.clothMap && options.terrainPass != 0 && options.terrainPass != 1 && options.terrainPass != 2) {
        std::fprintf(stderr, "ERROR: worldcheck: --cloth-map draws terrain pass 1 or 2, not --pass %d\n",
                     options.terrainPass);
        return EWorldCheckParse::BAD;
    }
    // Pass 0 stands for no choice here, so an explicit --pass 0 together with --cloth-map also
    // ends up as pass 2.
    if (options.dressing.clothMap && options.terrainPass == 0) {
        options.terrainPass = 2;
    }
    // Losing the device before the last frame is still allowed: with 5 frames, 5 passes and 6 is
    // refused.
    if (options.loseDeviceAt > options.frames) {
        std::fprintf(stderr, "ERROR: worldcheck: --lose-device-at %u lies beyond the last frame %u\n",
                     options.loseDeviceAt, options.frames);
        return EWorldCheckParse::BAD;
    }
    // Pixels count from 0, so in a 1024x768 window 1023,767 is the last one accepted and 1024,0 is
    // refused. The size may come after --pick on the line, hence the late check.
    if (options.pick && (options.pickX >= options.width || options.pickY >= options.height)) {
        std::fprintf(stderr, "ERROR: worldcheck: --pick %d,%d lies outside the %dx%d window\n", options.pickX,
                     options.pickY, options.width, options.height);
        return EWorldCheckParse::BAD;
    }
    return EWorldCheckParse::RUN;
}

void PrintWorldCheckUsage()
{
    // The pieces join into one format string with no arguments, so a literal percent sign in the
    // text would have to be doubled. Defaults, ranges and name lists are written out by hand, and
    // a change to the parser's limits or names has to be repeated here.
    std::fprintf(stderr,
                 "usage: worldcheck [--install DIR] [--user DIR] [--map NAME] [--players N] [--seed N] [--turns N]\n"
                 "                  [--view top|oblique|low | --camera X,Y,Z,TX,TY,TZ] [--camera-height H] [--size WxH] [--png FILE]\n"
                 "                  [--hide water,roads,zoc,cliffs,chasms,terrain,units] [--always-refresh 0|1]\n"
                 "                  [--lay-road X,Y,LEVEL]\n"
                 "                  [--frames N] [--pass 0|1|2|4|5|6] [--basic] [--nofog] [--explore start|all|none]\n"
                 "                  [--grid] [--shader-model 2|3] [--gfxthread] [--lose-device-at N]\n"
                 "                  [--pick X,Y] [--report]\n"
                 "                  [--zoom-sweep N] [--fade-unit ID] [--attack-unit ID] [--events]\n"
                 "                  [--highlight X,Y,R] [--highlight-texture FILE] [--highlight-color R,G,B,A]\n"
                 "                  [--labels] [--label-face FACE] [--label-text TEXT] [--editor-tiles X:Y,...]\n"
                 "                  [--tile-plate MASK] [--effect NAME] [--family-tree PLAYER] [--family-children N]\n"
                 "                  [--rules FILE]\n"
                 "                  [--cloth-map] [--tile-yields] [--pedestrians] [--lod-sweep] [--path-unit ID X,Y]\n"
                 "  --map NAME           the map as the game finds it (default Graphics_Test)\n"
                 "  --players N          players, the local human player 0 among them (default 2)\n"
                 "  --seed N             the game's random seed (default 1)\n"
                 "  --turns N            turns played after turn zero, as autoplay plays them (default 0)\n"
                 "  --view               the camera over the local player's start tile (default oblique)\n"
                 "  --camera             the eye and the point it looks at, in world units\n"
                 "  --camera-height H    the view's eye at world height H over its target\n"
                 "  --hide LIST          leave out water,roads,zoc,cliffs,chasms,terrain,units (comma-separated)\n"
                 "  --always-refresh 0|1 cliffs, chasm edges and water rebuild every update (1, the game's\n"
                 "                       start value) or only when the map changes (0)\n"
                 "  --lay-road X,Y,L     lay a road of level L on tile X,Y before the last frames, as the\n"
                 "                       world lays one, and report the sectors whose roads were rebuilt\n"
                 "  --size WxH           the window's client area (default 1024x768)\n"
                 "  --png FILE           the last frame as a PNG; the log beside it\n"
                 "  --frames N           frames of 1/30 s after the warm-up (default 3)\n"
                 "  --pass P             the terrain render pass: 0 ground, 1 cloth-map land, 2 cloth-map\n"
                 "                       diffuse, 4 normals, 5 depth, 6 outline\n"
                 "  --basic, --nofog     the game's BASIC and NOFOG switches\n"
                 "  --explore            the local player's sight: turn zero's, every tile, none\n"
                 "  --grid               the DrawGrid display preference on, and the editor grid over the map\n"
                 "  --shader-model M     the device reports shader model M (default 3)\n"
                 "  --gfxthread          draw on the graphics thread, as the game's -GFXTHREAD\n"
                 "  --lose-device-at N   lose the display device before frame N and restore it\n"
                 "  --pick X,Y           the tile under that window pixel, and whether a road is there\n"
                 "  --report             per sector and per kind of registered scene node, after the frames\n"
                 "                       and the dressing: merged objects and children per tile design,\n"
                 "                       leaf, icon and path-line instances and overflow batches\n"
                 "  --zoom-sweep N       after the frames, the eye moves toward its target in N steps;\n"
                 "                       each character's zoom scale at each step\n"
                 "  --fade-unit ID       the unit goes into the fog as the frames begin; its characters'\n"
                 "                       fade values each frame\n"
                 "  --attack-unit ID     the unit attacks once as the frames begin; its attack's times\n"
                 "  --events             every animation event: frame, unit, node, kind, value\n"
                 "  --highlight X,Y,R    a map view's disc highlight of radius R round tile X,Y\n"
                 "  --highlight-texture FILE  its texture (default gfx/TileSelectionTexture.png)\n"
                 "  --highlight-color C  its tint R,G,B,A, each 0 to 1 (default 1,1,1,0.25)\n"
                 "  --labels             each city's name as map text over its hub\n"
                 "  --label-face FACE    the labels' face (default Trajan Pro)\n"
                 "  --label-text TEXT    one more label, over the camera's target\n"
                 "  --editor-tiles LIST  the map editor's marks on the tiles X:Y,X:Y,...\n"
                 "  --tile-plate MASK    the tile editor's plate round the origin, sub-tile mask MASK\n"
                 "  --effect NAME        the effect sequence looping at the camera's target, drawn through an\n"
                 "                       effect render node\n"
                 "  --family-tree PLAYER the player's family tree, laid out round (0, 300, 0) over the map\n"
                 "  --family-children N  the dynasty's head married and given N children (0..8) first\n"
                 "  --rules FILE         rule values (<Tag>value</Tag> under OrvaneDefs) over the definitions'\n"
                 "  --cloth-map          the world map's cloth-map mode: its diffuse layer (terrain pass 2,\n"
                 "                       or its land with --pass 1) and the cloth-map icons\n"
                 "  --tile-yields        the tile-yield billboards of the sites a city may be founded on\n"
                 "  --pedestrians        the tile designs' pedestrians made (the display option on)\n"
                 "  --lod-sweep          after the frames, each level-of-detail container's level value and\n"
                 "                       its children's transparency at each step of a zoom from far to near\n"
                 "  --path-unit ID X,Y   the unit ordered to the tile before the warm-up, its path line shown\n");
}
