#pragma once

#include <cstdint>

class CDrawManagerNode;
class CEffectWrapper;

// The render modes of the game's draw-manager nodes, each named by the
// effect-script pass that selects it: before each pass a view's script
// runs its "SetRenderMode" command with the pass name, and the node then
// draws only what that pass needs.
constexpr int32_t RENDER_MODE_SCENE = 0;                   // "scene"
constexpr int32_t RENDER_MODE_MAP_AND_ICONS = 1;           // "map_and_icons"
constexpr int32_t RENDER_MODE_TERRAIN_EDGEDETECT = 2;      // "terrain_edgedetect"
constexpr int32_t RENDER_MODE_RENDER_OUTLINE = 3;          // "render_outline"
constexpr int32_t RENDER_MODE_RENDER_TEXT_AND_UNITS = 4;   // "render_text_and_units"
constexpr int32_t RENDER_MODE_COUNT = 5;
// Passed to SetRenderMode: the mode stays as it is.
constexpr int32_t RENDER_MODE_UNCHANGED = -1;

// Which pass names a view maps: the world map, tactical and map editor
// views all five; the tile-editor and cut-scene views only "scene",
// "terrain_edgedetect" and "render_outline".
enum class ERenderModeNames
{
    ALL_FIVE,
    SCENE_EDGES_OUTLINE,
};

// The pass name of a mode; null outside 0 .. 4.
const char* GetRenderModePassName(int32_t mode);
// The mode a pass name (compared as HashName hashes, so without regard to
// case) selects; RENDER_MODE_UNCHANGED for any other name, null included.
int32_t GetRenderModeForPassHash(uint32_t passHash, ERenderModeNames names);
int32_t GetRenderModeForPass(const char* passName, ERenderModeNames names);

// The effect-script command "SetRenderMode" of the game's views (the
// engine's user-defined command execute form): when node is one of the
// game's five draw-manager node classes, the mode that optionHash names for
// that class's view becomes the node's mode (SetRenderMode); any other name
// or node changes nothing. Always 1: a pass of another name is no failure.
int32_t SetRenderModeCommand(const char* option, uint32_t optionHash, CEffectWrapper* wrapper,
                             CDrawManagerNode* node);
