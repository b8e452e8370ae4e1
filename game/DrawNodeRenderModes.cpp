/*
 * Turns the pass names of an effect script into render modes and hands them to the draw-manager
 * node the script command is run for. The command tests the node's class, picks the set of names
 * that class answers to, looks the hash up in one name table and calls the node's SetRenderMode. A
 * hash that matches nothing takes the same path, as RENDER_MODE_UNCHANGED.
 */
#include "game/DrawNodeRenderModes.h"

#include "engine/Core/Hash.h"
#include "game/CutSceneDrawManagerNode.h"
#include "game/MapDrawManagerNode.h"
#include "game/MapEditorDrawManagerNode.h"
#include "game/TileEditorDrawManagerNode.h"

namespace
{
// The index is the mode number, so the order must follow the RENDER_MODE constants: PASS_NAMES[2]
// is the name of RENDER_MODE_TERRAIN_EDGEDETECT.
const char* const PASS_NAMES[RENDER_MODE_COUNT] = {
    "scene", "map_and_icons", "terrain_edgedetect", "render_outline", "render_text_and_units",
};

bool IsMappedBy(int32_t mode, ERenderModeNames names)
{
    if (names == ERenderModeNames::ALL_FIVE) {
        return true;
    }
    // With the narrower set the hash of "map_and_icons" selects no mode, although the table holds
    // that name.
    return mode == RENDER_MODE_SCENE || mode == RENDER_MODE_TERRAIN_EDGEDETECT || mode == RENDER_MODE_RENDER_OUTLINE;
}
} // namespace

const char* GetRenderModePassName(int32_t mode)
{
    return mode >= 0 && mode < RENDER_MODE_COUNT ? PASS_NAMES[mode] : nullptr;
}

int32_t GetRenderModeForPassHash(uint32_t passHash, ERenderModeNames names)
{
    // 0 is the hash of no name at all: never a pass.
    if (passHash == 0) {
        return RENDER_MODE_UNCHANGED;
    }
    for (int32_t mode = 0; mode < RENDER_MODE_COUNT; ++mode) {
        if (IsMappedBy(mode, names) && HashName(PASS_NAMES[mode]) == passHash) {
            return mode;
        }
    }
    return RENDER_MODE_UNCHANGED;
}

int32_t GetRenderModeForPass(const char* passName, ERenderModeNames names)
{
    return GetRenderModeForPassHash(HashName(passName), names);
}

int32_t SetRenderModeCommand(const char* /*option*/, uint32_t optionHash, CEffectWrapper* /*wrapper*/,
                             CDrawManagerNode* node)
{
    // A null node fails each of these casts too, so it falls through to the 1 below.
    if (auto* map = dynamic_cast<CMapDrawManagerNode*>(node)) {
        map->SetRenderMode(GetRenderModeForPassHash(optionHash, ERenderModeNames::ALL_FIVE));
    } else if (auto* editor = dynamic_cast<CMapEditorDrawManagerNode*>(node)) {
        editor->SetRenderMode(GetRenderModeForPassHash(optionHash, ERenderModeNames::ALL_FIVE));
    } else if (auto* tileEditor = dynamic_cast<CTileEditorDrawManagerNode*>(node)) {
        tileEditor->SetRenderMode(GetRenderModeForPassHash(optionHash, ERenderModeNames::SCENE_EDGES_OUTLINE));
    } else if (auto* cutScene = dynamic_cast<CCutSceneDrawManagerNode*>(node)) {
        cutScene->SetRenderMode(GetRenderModeForPassHash(optionHash, ERenderModeNames::SCENE_EDGES_OUTLINE));
    }
    return 1;
}
