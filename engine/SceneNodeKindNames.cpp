/*
 * Finds a printable name for a node or batch by asking it for one interface id after another from
 * two constant tables. Nodes take the first row they answer and batches the last, so the order of
 * the rows decides the name in both. Each question goes through AnswersKindInterface, which leaves
 * the reference count as it found it.
 */
#include "engine/SceneNodeKindNames.h"

#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/SceneNode.h"

#include <cstdint>

namespace
{
// The names are string literals, so the returned pointers stay valid for the whole program and are
// not freed by callers.
struct SSceneNodeKindName
{
    uint32_t interfaceId;
    const char* name;
};

// In the order asked: a graphic that embeds another's interface (a unit
// marker over a character) takes the name of the row it meets first.
constexpr SSceneNodeKindName NODE_KIND_NAMES[] = {
    {35, "Unit Marker Graphic"},
    {15, "Character Graphic"},
    {19, "Tile Builder Base Graphic"},
    {21, "Mountain Graphic"},
    {16, "Selection Graphic"},
    {5, "Terrain Graphic"},
    {7, "Water Graphic"},
    {20, "Mountain Range Graphic"},
    {23, "Tree Graphic"},
    {24, "Goodiehut Graphic"},
    {22, "Forest Graphic"},
    {25, "LOD Object Graphic"},
    {26, "LOD Billboard Graphic"},
    {34, "Ground Cover Graphic"},
    {17, "Tile Highlight Graphic"},
    {18, "Editor Tile Graphic"},
    {28, "Tile Design Graphic"},
    {29, "Tile Design Graphic Instance"},
    {30, "Tile Design Path Graphic"},
    {32, "Tactical Icon Graphic"},
    {33, "Forest Icon Graphic"},
    {65, "3D Text Node"},
    {36, "Table Graphic"},
    {40, "Decal Graphic"},
    {9, "Border Graphic"},
    {10, "Cliff Graphic"},
    {11, "Chasm Edge Graphic"},
    {37, "Map Text Graphic"},
    {45, "Multi-Character Graphic"},
    {46, "LOD Container"},
    {52, "Animated Leaf Node"},
    {53, "Particle Effect Node"},
    {41, "TerrainDecalGraphic"},
    {54, "HUD Graphic"},
    {31, "TerrainDecalGraphic"},
};

// Every row asked; a later answer overrides: an animated-leaf batch answers
// the billboard's id too and is named by its own.
constexpr SSceneNodeKindName BATCH_KIND_NAMES[] = {
    {IID_BILLBOARD_BATCH, "Billboard Batch"},
    {IID_MODEL_BATCH, "Model Batch"},
    {1, "Animated Leaf Batch"},
    {IID_QUAD_BATCH, "Quad Batch"},
    {2, "Forest Icon Batch"},
    {4, "Table Batch"},
};

// The object must not be null. It must also be held or kept alive by someone: on a count of 0, the
// reference added and released here would otherwise be its last.
bool AnswersKindInterface(ICoreUnknown* object, uint32_t interfaceId)
{
    void* out = nullptr;
    if (!object->QueryInterface(interfaceId, &out) || out == nullptr) {
        return false;
    }
    // The answer is read as an ICoreUnknown, so a QueryInterface must store an address at which
    // that base begins.
    static_cast<ICoreUnknown*>(out)->Release();
    return true;
}
} // namespace

const char* GetSceneNodeTypeName(CSceneNode* node)
{
    if (node == nullptr) {
        return "(Invalid Node Pointer)";
    }
    for (const SSceneNodeKindName& row : NODE_KIND_NAMES) {
        // Stops at the first hit: a node answering both 35 and 15 is a "Unit Marker Graphic", as
        // that row comes first.
        if (AnswersKindInterface(node, row.interfaceId)) {
            return row.name;
        }
    }
    return "(Unknown Node Type)";
}

const char* GetSceneNodeBatchTypeName(ISceneNodeBatch* batch)
{
    if (batch == nullptr) {
        return "(Invalid Node Batch Pointer)";
    }
    const char* name = "(Unknown Batch Type)";
    // No early exit: a batch answering IID_BILLBOARD_BATCH and 1 is first given "Billboard Batch",
    // then "Animated Leaf Batch".
    for (const SSceneNodeKindName& row : BATCH_KIND_NAMES) {
        if (AnswersKindInterface(batch, row.interfaceId)) {
            name = row.name;
        }
    }
    return name;
}
