#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CDataDefObject;
class CPlacedObjectRecord;
class CScene;
class CSceneNode;

// The map editor's tool kinds: what the editor window's tool buttons choose
// and what the view's clicks do.
namespace MapEditorToolKind
{
constexpr int32_t POINTER = 0;
constexpr int32_t WAND = 1;
constexpr int32_t LAND = 2;
constexpr int32_t MOUNTAIN = 3;
constexpr int32_t CLIFF = 4;
constexpr int32_t BEACH = 5;
constexpr int32_t WATER = 6;
constexpr int32_t FOREST = 7;
constexpr int32_t RIVER = 8;
constexpr int32_t ROAD = 9;
constexpr int32_t STAMP = 10;
constexpr int32_t ENVIRONMENT = 11;
constexpr int32_t SHARD = 12;
constexpr int32_t GOODIE_HUT = 13;
constexpr int32_t QUEST = 14;
constexpr int32_t RESOURCE = 15;
constexpr int32_t IMPROVEMENT = 16;
constexpr int32_t NPC = 17;
constexpr int32_t CREATURE = 18;
constexpr int32_t PROP = 19;
constexpr int32_t DESTROY = 20;
constexpr int32_t START_POINT = 21;
constexpr int32_t BLOCKED_TILE = 22;
constexpr int32_t ESCAPE_TILE = 23;
constexpr int32_t MINOR_FACTION = 24;
constexpr int32_t TILE_MODIFIER = 25;
constexpr int32_t WILDLANDS = 26;
constexpr int32_t TRIGGERS = 27;
constexpr int32_t RESTRICTIONS = 28;
} // namespace MapEditorToolKind

// The one tool of the map editor: the kind chosen, the brush values, the
// chosen definition (an object type, tile design or stamp), the rotation and
// the spawn settings copied from the editor's options, and the translucent
// preview model that follows the mouse while an object is to be placed.
// Shared by every map editor view for the program's life.
//
// Threads: main thread.
class CMapEditorTool
{
public:
    static constexpr int32_t TINT_COUNT = 18;
    static constexpr int32_t RANDOM_ROTATION = 9;
    static constexpr const char* PREVIEW_EFFECT = "gfx/fx/fxo/OrvaneMergedTileDesign.fxo";

    CMapEditorTool();
    ~CMapEditorTool();
    CMapEditorTool(const CMapEditorTool&) = delete;
    CMapEditorTool& operator=(const CMapEditorTool&) = delete;

    int32_t GetKind() const { return m_Kind; }
    // Choosing the kind the tool has again clears the chosen definition.
    void SetKind(int32_t kind);
    float GetStrength() const { return m_Strength; }
    void SetStrength(float strength) { m_Strength = strength; }
    float GetFalloff() const { return m_Falloff; }
    void SetFalloff(float falloff) { m_Falloff = falloff; }
    // The brush size in tiles, the edge ring and range width included.
    int32_t GetSize() const { return m_Size; }
    void SetSize(int32_t size) { m_Size = size; }
    void SetHoveredTile(int32_t column, int32_t row);
    int32_t GetHoveredColumn() const { return m_HoveredColumn; }
    int32_t GetHoveredRow() const { return m_HoveredRow; }
    int32_t GetDragFlag() const { return m_Drag; }
    void SetDragFlag(int32_t drag) { m_Drag = drag; }

    // The previous definition and the preview go; kinds 10..19 and 24..26
    // keep the new one (a reference added), every other kind keeps none.
    void SetDefinition(CDataDefObject* definition);
    // With a reference added; null for none.
    CDataDefObject* GetDefinition() const;
    // Borrowed; null for none.
    CDataDefObject* PeekDefinition() const { return m_Definition.Get(); }
    void ClearDefinition();
    void ReleasePreview();
    // Borrowed; null for none.
    CSceneNode* GetPreview() const { return m_Preview.Get(); }

    // 0..7; RANDOM_ROTATION stores a random one of them.
    void SetRotation(int32_t index);
    int32_t GetRotation() const { return m_Rotation; }
    // A tile-design definition's scale; setting does nothing and getting
    // answers 1 for any other definition.
    void SetObjectScale(float scale);
    float GetObjectScale() const;

    // The scale an object of the brush size is drawn and placed at: a brush
    // of n tiles spans 2n - 1; with Shift (the tile's corner) half that
    // plus one half.
    static float GetBrushScale(int32_t brushSize, bool shift);

    // Each answers whether a preview exists afterwards.
    bool CreateResourcePreview(CScene* scene);
    bool CreateGoodieHutPreview(CScene* scene);
    bool CreatePropPreview(CScene* scene);
    // The preview placed at the map point (x, height, map y as the scene
    // has them), snapped to the tile unless the definition places freely.
    void UpdatePreview(const float point[3]);
    const float* GetLastPreviewPosition() const { return m_LastPreviewPosition; }
    void SetPreviewOffset(float x, float y, float z);

    int32_t GetSpawnTime() const { return m_SpawnTime; }
    void SetSpawnTime(int32_t spawnTime) { m_SpawnTime = spawnTime; }
    int32_t GetRatingOverride() const { return m_RatingOverride; }
    void SetRatingOverride(int32_t rating) { m_RatingOverride = rating; }
    int32_t GetOwner() const { return m_Owner; }
    void SetOwner(int32_t owner) { m_Owner = owner; }
    const float* GetTint(int32_t index) const { return m_Tints[index]; }

    // The chosen definition made a game object on the record's tile (the
    // object tools). True when the kind was handled, also when a rule let
    // nothing be made; false without a definition or record, for a
    // definition of the wrong type or a kind that places nothing.
    bool PlaceOnTile(CPlacedObjectRecord* record, CScene* scene);

private:
    bool CreatePreviewFromDesign(CScene* scene, class CTileDesign* design, int32_t lit, bool scaleByBrush);
    bool PlaceImprovement(CPlacedObjectRecord* record);

    float m_LastPreviewPosition[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_Kind = 0;
    float m_Strength = 1.0f;
    float m_Falloff = 0.5f;
    int32_t m_Size = 1;
    int32_t m_HoveredColumn = 0;
    int32_t m_HoveredRow = 0;
    int32_t m_Drag = 0;
    SmartPtr<CDataDefObject> m_Definition;
    float m_Tints[TINT_COUNT][4];
    SmartPtr<CSceneNode> m_Preview;
    float m_PreviewOffset[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_Rotation = 0;
    int32_t m_SpawnTime = 0;
    int32_t m_RatingOverride = -1;
    int32_t m_Owner = -1;
};

// The one tool, made at the first call; null when it cannot be made.
CMapEditorTool* GetMapEditorTool();
// The tool goes (the program's end; a later call makes a new one).
void ReleaseMapEditorTool();
