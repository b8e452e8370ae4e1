#pragma once

#include "engine/AttachedEffectList.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Vector3.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/Renderer/GFXTypes.h"
#include "game/Defs/DefValueTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDXSASEngine;
class CDataDefObject;
class CDrawManagerNode;
class CEffectEditorRenderNode;
class CEffectTriggerDef;
class CEffectWrapper;
class CGrid;
class CMWinNode;
class CScene;
class CSceneNode;
class CTextureWrapper;
class CTileDesign;
class CTileDesignGraphicInstance;
class CTileDesignObject;
class CTileEditorBaseGraphic;
class CTileEditorDrawManagerNode;
class CTileEditorViewEffects;
class CTileEditorWnd;
class ICamera;
class IScene;
class MemManager;
struct CFrustum;

// The 3D view inside the tile editor window: one ground tile with a white
// grid over it and a yellow grid over one quadrant, the tile design being
// edited standing on it with its effects and their markers, and a camera
// the mouse orbits, pans and zooms. The user places, picks, moves, turns
// and scales the design's objects and effects in it. At most one exists,
// CurrentTileEditorView; the tile editor window's layout makes it (control
// type "TileEditorViewWindow") and drives it through the operations below,
// and the view tells the window (its owner) about selection, lists, panels
// and mode.
//
// It starts with the editable design "tb_editable_tiledesign" (registered
// in the tile design registry, which it outlives) and a placement object.
// The one object reference serves both the object being placed and the
// selected object.
//
// Edit modes: 0 idle, 1 placing an object, 2 object selected, 3 placing an
// effect, 4 effect selected, 5 adding path waypoints. Every change of mode
// is told to the owner window.
//
// Its parts, each in a file of its own: the window, camera and mouse
// (TileEditorViewWindow.cpp); the draw tree and post effects
// (TileEditorViewRendering.cpp); the numbered commands
// (TileEditorViewCommands.cpp); the ground tile, grids, design graphic,
// colours and level-of-detail filter (TileEditorViewDisplay.cpp); the
// effect preview and markers (TileEditorViewEffectPreview.cpp); placement
// (TileEditorViewPlacement.cpp); picking and selection
// (TileEditorViewSelection.cpp).
//
// Every operation that needs a scene, camera, design, object, graphic,
// owner window or the effect manager does nothing without it.
//
// Threads: main thread (messages, the update tick, the owner's calls).
// InitDXSASEffects runs in the draw task CTileEditorInitDXSASEffectsTask,
// on the thread that draws; it reaches the view through
// CurrentTileEditorView.
class CTileEditorViewWindow : public classEditFieldWin
{
public:
    static constexpr const char* USER_TYPE_NAME = "TileEditorViewWindow";
    static constexpr const char* KEY_SET_NAME = "TileEditorKeys";
    static constexpr const char* EDITABLE_DESIGN_NAME = "tb_editable_tiledesign";
    static constexpr const char* NEW_DESIGN_DISPLAY_NAME = "New Tile Design";
    static constexpr const char* FIRST_PATH_NAME = "tilebuilderpath_0";
    static constexpr const char* DEFAULT_GROUND_TEXTURE = "Game\\Gfx\\Terrain\\dark_grass.dds";

    // The ground tile: 100 x 100 units centred on the origin (x and z from
    // -50 to 50), y up.
    static constexpr float TILE_SIZE = 100.0f;
    static constexpr float HALF_TILE = 50.0f;
    // The camera target stays within x, z in [-CAMERA_TARGET_LIMIT,
    // CAMERA_TARGET_LIMIT].
    static constexpr float CAMERA_TARGET_LIMIT = 100.0f;
    static constexpr int32_t COLOR_COUNT = 18;
    static constexpr uint32_t DEFAULT_GRID_CELLS = 4;
    static constexpr uint32_t MAX_GRID_CELLS = 128;
    static constexpr int32_t DEFAULT_TERRAIN_INDEX = 2;
    // An effect marker's model is drawn at this many times its size.
    static constexpr float MARKER_SCALE = 2.5f;
    // The last command number ExecuteCommand knows.
    static constexpr uint32_t LAST_COMMAND = 39;

    enum EMode : int32_t
    {
        MODE_IDLE = 0,
        MODE_PLACING_OBJECT = 1,
        MODE_OBJECT_SELECTED = 2,
        MODE_PLACING_EFFECT = 3,
        MODE_EFFECT_SELECTED = 4,
        MODE_PATH = 5,
    };

    // The randomisation flags ApplyRandomization reads, in field order.
    enum ERandomize : int32_t
    {
        RANDOM_POSITION_X = 0,
        RANDOM_POSITION_Y,
        RANDOM_POSITION_Z,
        RANDOM_ROTATION_Y,
        RANDOM_ROTATION_X,
        RANDOM_ROTATION_Z,
        RANDOM_SCALE,
        RANDOM_COUNT
    };

    // One object's or marker's box the pick ray met.
    struct SPickHit
    {
        int32_t index = -1;     // the design object's, or the effect entry's
        bool marker = false;    // an effect marker's box
        float volume = 0.0f;    // the product of the box's three extents
    };

    // Which post effects show.
    struct SPostEffectSwitches
    {
        int32_t bloom = 0;
        int32_t hdr = 0;
    };

    // Attached under the parent (not as a registered control), named
    // "TileEditorViewWindow", with the next control id, updates each frame;
    // holds the editable design with its first path and a placement object;
    // counts as open and loaded (it has no layout).
    explicit CTileEditorViewWindow(MWin* parent);
    // ReleaseGraphics, then the placement object, terrain texture, scene,
    // markers, effects and name. CurrentTileEditorView is cleared when it
    // is this view.
    ~CTileEditorViewWindow() override;

    // ---- The window, camera and mouse (TileEditorViewWindow.cpp) ----

    // The layout factory of "TileEditorViewWindow": the view made under the
    // parent with the id, as CurrentTileEditorView; null when it cannot be
    // made. The pool is not used.
    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);
    // The spec's name for the factory.
    static MWin* CreateViewWindow(MWin* parent, MemManager* pool, uint16_t id) { return Create(parent, pool, id); }
    // "TileEditorViewWindow" known to the layouts (a second call keeps the
    // first).
    static void RegisterUserType();

    void SetOwnerWindow(CTileEditorWnd* owner) { m_Owner = owner; }
    // Borrowed; null until set.
    CTileEditorWnd* GetOwnerWindow() const { return m_Owner; }
    static const char* GetEditableDesignName() { return EDITABLE_DESIGN_NAME; }
    static const char* GetNewDesignDisplayName() { return NEW_DESIGN_DISPLAY_NAME; }

    // Once: the render passes' hashes, the key set, the terrain texture,
    // the scene, the graphics, then the base's set-up. A failed scene or
    // graphics leaves the window uninitialised.
    void Initialize() override;
    // The scene, its camera (set up for the tile), the viewport, the scene
    // colour and levels of detail, the effect render node. E_FAIL without a
    // scene or camera.
    HRESULT InitializeScene();
    // The window's screen rectangle (its position plus the parent's) to the
    // camera (near 20, far 6000) and the view's viewport record (depth 0..1).
    void UpdateViewport();
    void SetPosition(int32_t x, int32_t y) override;
    void SetSize(uint16_t width, uint16_t height) override;
    // A model-view window node named after the window replaces the old one
    // and is marked dirty.
    void CreateNode() override;
    // ReleaseGraphics, the placement object, the terrain texture, then the
    // base's.
    void ReleaseResources() override;
    // Pitch limits 15 degrees .. 83.7 degrees (off), or from below too (on).
    void ToggleFreePitch();
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // The middle drag's step: pitch by dy * 0.0075, yaw by -dx * 0.005.
    void Orbit(int16_t lastX, int16_t lastY, int16_t x, int16_t y);
    // The left drag's step: the ground under the last point less the ground
    // under this one moves the target at once, cut to 2 units; a step
    // shorter than 1 unit is ignored (the last position stays, so small
    // moves add up).
    void Pan(int16_t lastX, int16_t lastY, int16_t x, int16_t y);
    // The camera's target clamped into the rectangle (x and z).
    void ClampCameraTarget(float minX, float minZ, float maxX, float maxZ);
    // The wheel message's work: delta in the high 16 bits of param, Ctrl
    // (0x4000) and Shift (0x8000) in the low 16 bits. Shift turns the held
    // object, Ctrl scales it, neither zooms.
    void OnMouseWheel(uintptr_t param);
    // The ground point (x, z) under the window pixel; false without a camera
    // or when the ray misses the ground.
    bool ScreenToGround(int32_t x, int32_t y, float* groundX, float* groundZ) const;
    // The window pixel of a ground point (y = 0), rounded; false without a
    // camera or a viewport.
    bool GroundToScreen(float x, float z, int32_t* screenX, int32_t* screenY) const;
    // The terrain texture let go of, then, with the terrain type of the
    // terrain index and the resource manager, the texture the type names
    // (its terrain object graphic) loaded into it.
    void LoadTerrainTexture();

    // ---- Rendering (TileEditorViewRendering.cpp) ----

    // The window's node with the viewport, then a tile-editor draw node of
    // the scene (bloom flag, the scene's nodes sorted into its lists), then
    // the children; a hidden view only when forced.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    // False while hidden; else the base's answer or the scene's changes.
    bool IsNodeTreeDirty() const override;
    // The scene's nodes from its root into the draw node's three lists:
    // deferred items (its extra nodes), characters and tile design
    // instances, and everything else; hidden nodes, nodes outside the
    // frustum and level-of-detail nodes faded out are left out with their
    // subtrees. The number of nodes sorted.
    static uint32_t CollectSceneNodes(CTileEditorDrawManagerNode* drawNode, IScene* scene, const CFrustum* frustum);
    // The engine once, "SetRenderMode", "BloomEffect" and "HDRLighting",
    // then ApplyPostEffectSettings. Failures are logged; the view then draws
    // without post effects.
    void InitDXSASEffects();
    // Bloom while the bloom flag is on and the shell's HDR switch off, HDR
    // lighting while both are on; the ten HDR values from the shell.
    void ApplyPostEffectSettings();
    static SPostEffectSwitches ChoosePostEffects(uint8_t bloomFlag, int32_t hdrOn);
    // The effect scripts' "SetRenderMode": a tile-editor draw node takes
    // mode 0, 2 or 3 for "scene", "terrain_edgedetect", "render_outline";
    // any other value or node changes nothing. Always 1.
    static int32_t SetRenderModeCallback(const char* user, uint32_t value, CEffectWrapper* effect,
                                         CDrawManagerNode* node);
    // The hashes of the three pass names (Initialize fills them).
    static void ComputeRenderPassHashes();
    // Borrowed; null until InitDXSASEffects made one.
    CDXSASEngine* GetDXSASEngine() const;
    CTileEditorViewEffects* GetViewEffects() const { return m_ViewEffects.get(); }

    // ---- Commands (TileEditorViewCommands.cpp) ----

    // One view command 0..39; a larger number does nothing.
    void ExecuteCommand(uint32_t command);
    // The shared toggles of commands 0, 1 and 6 back to "not used yet"
    // (they live for the program; tests start each case afresh).
    static void ResetCommandToggles();

    // ---- Tile builder display (TileEditorViewDisplay.cpp) ----

    HRESULT BuildGrid(bool rebuild);
    HRESULT BuildQuadrantGrid(bool rebuild);
    // 0, E_FAIL (no scene, already done, no base graphic) or E_OUTOFMEMORY
    // (no draw task).
    HRESULT InitializeGraphics();
    void ReleaseGraphics();
    void RebuildBaseGraphic();
    void SetTerrainIndex(int32_t index);
    // Mask 1..15; returns the quadrant grid's hidden state.
    bool SetTileQuadrants(uint32_t mask);
    void RefreshTileDesignGraphic();
    void ResetTileDesign(bool createNew);
    // The caller's reference passes to the view. Null does nothing.
    void LoadTileDesign(CTileDesign* design);
    void SetLODFilter(int32_t level, int32_t selection, bool exact);
    void ApplyLODFilter();
    // Index 0..17, components as bytes 0..255.
    void SetColor(int32_t index, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
    // The 18 entries (borrowed).
    const SDefColor* GetColorTable() const { return m_ColorTable; }
    // The design graphic for the design in the view's colours and terrain
    // texture, added to the scene; E_FAIL when none can be made.
    HRESULT CreateDesignGraphic();
    // The ground texture of the terrain index, else DEFAULT_GROUND_TEXTURE.
    std::string GetGroundTextureName() const;

    // ---- Effect preview and markers (TileEditorViewEffectPreview.cpp) ----

    void StartEffectPreview(CDataDefObject* definition, bool followMouse);
    void StopEffectPreview();
    void PlaceEffect();
    void SetEffectScale(float scale);
    void SetEffectOffset(float x, float y, float z);
    // Null clears the selection.
    void SelectEffect(CEffectTriggerDef* entry);
    void RebuildEffectMarkers();
    void CreateEffectMarker(int32_t index);
    void ReleaseEffectMarkers();
    // The preview instance leaves the effect manager; the instance is -1.
    void RemovePreviewEffect();
    // The attached-effect list cleared and the design's entries attached at
    // the offset.
    void AttachDesignEffects(float x, float y, float z);
    // The effect branches of PickUpSelection and DeleteSelection.
    void PickUpSelectedEffect();
    void DeleteSelectedEffect();
    // The first prop model definition tagged "Particle" and "Tool"
    // (borrowed), or null.
    static CDataDefObject* FindEffectMarkerProp();

    // ---- Placement (TileEditorViewPlacement.cpp) ----

    // 0 without a definition or a design, else the preview's result.
    int32_t BeginPlacement(CDataDefObject* definition, bool followMouse);
    void CreatePlacementObject();
    void BeginMoveCopy(CTileDesignObject* source);
    void CreatePreviewGraphic();
    void ReleasePreviewGraphic();
    void UpdatePlacement(bool snapAllowed);
    void PlaceObject(const SDefColor* colours, int32_t count, CTextureWrapper* texture);
    void ApplyRandomization();
    // The grid corner a ground point snaps to (cell count and size of the
    // tile grid).
    static void SnapToGrid(float* groundX, float* groundZ, uint32_t cellCount, float cellSize);
    // ---- placement helpers (TileEditorViewPlacement.cpp) ----
    // The counter that numbers placed copies lives for the program; tests
    // start each case from 0.
    static void ResetPlacedCopyCounter();
    // The preview graphic, else the held object's graphic; with a reference
    // for the caller, or null.
    CSceneNode* GetHeldObjectGraphic() const;
    // The held object's graphic takes the object's world matrix.
    void ApplyHeldObjectMatrix();

    // ---- Picking and selection (TileEditorViewSelection.cpp) ----

    // 1 when something was hit (and chosen).
    int32_t Pick(int32_t x, int32_t y);
    void ChooseHit(const std::vector<SPickHit>& hits);
    // Null clears the selection.
    void SelectObject(CTileDesignObject* object);
    void ClearSelection();
    void Deselect(bool release);
    void SetMode(int32_t mode);
    // The right click.
    void CancelAction();
    // The left click at the window pixel.
    void OnClick(int32_t x, int32_t y);
    void PickUpSelection();
    void DeleteSelection();
    // -1 when the held object is not in the design.
    int32_t IndexOfSelectedObject() const;
    // The held object with a reference for the caller, or null.
    CTileDesignObject* GetSelectedObject() const;
    void SetObjectRotation(float x, float y, float z);
    void ResetOffset();
    void SetRotationSpeed(float x, float y, float z);
    void SetObjectLOD(int32_t level);
    void SetIgnoreTerrain(int32_t flag);

    // ---- State (scripts and tests read it) ----

    int32_t GetMode() const { return m_Mode; }
    const GFXViewport& GetViewport() const { return m_Viewport; }
    // Borrowed; null before InitializeScene.
    CScene* GetScene() const { return m_Scene; }
    ICamera* GetCamera() const { return m_Camera; }
    uint32_t GetGridCellCount() const { return m_GridCellCount; }
    float GetGridCellSize() const { return m_GridCellSize; }
    const SVector3& GetOffset() const { return m_Offset; }
    const SVector3& GetPlacementPosition() const { return m_PlacementPosition; }
    const SVector3& GetRotation() const { return m_Rotation; }
    const SVector3& GetRotationSpeedField() const { return m_RotationSpeed; }
    float GetEffectScale() const { return m_EffectScale; }
    float GetScale() const { return m_Scale; }
    int32_t GetRandomization(int32_t flag) const
    {
        return flag >= 0 && flag < RANDOM_COUNT ? m_Randomize[flag] : 0;
    }
    int32_t IsSnapToGrid() const { return m_SnapToGrid; }
    int32_t GetLODFilterLevel() const { return m_LODFilterLevel; }
    int32_t GetLODFilterSelection() const { return m_LODFilterSelection; }
    uint8_t IsLODFilterExact() const { return m_LODFilterExact; }
    uint8_t IsBloomOn() const { return m_Bloom; }
    int32_t GetTerrainIndex() const { return m_TerrainIndex; }
    int32_t IsFreePitch() const { return m_FreePitch; }
    int32_t IsGraphicsInitialized() const { return m_GraphicsInitialized; }
    int32_t IsObjectActive() const { return m_ObjectActive; }
    int32_t IsFollowingMouse() const { return m_FollowingMouse; }
    int32_t IsReplacingSelection() const { return m_ReplacingSelection; }
    int32_t GetCurrentPath() const { return m_CurrentPath; }
    float GetFootprintWidth() const { return m_FootprintWidth; }
    float GetFootprintDepth() const { return m_FootprintDepth; }
    int32_t IsLeftDragging() const { return m_LeftDrag; }
    int32_t IsMiddleDragging() const { return m_MiddleDrag; }
    int16_t GetLastMouseX() const { return m_LastMouseX; }
    int16_t GetLastMouseY() const { return m_LastMouseY; }
    int16_t GetMouseX() const { return m_MouseX; }
    int16_t GetMouseY() const { return m_MouseY; }
    // All borrowed; null when missing.
    CTileDesign* GetTileDesign() const { return m_TileDesign.Get(); }
    CTileDesignObject* GetHeldObject() const { return m_Object.Get(); }
    CSceneNode* GetPreviewGraphic() const { return m_PreviewGraphic.Get(); }
    CTileEditorBaseGraphic* GetBaseGraphic() const { return m_BaseGraphic.Get(); }
    CTileDesignGraphicInstance* GetDesignGraphic() const { return m_DesignGraphic.Get(); }
    CGrid* GetGridNode() const { return m_GridNode.Get(); }
    CGrid* GetQuadrantGridNode() const { return m_QuadrantGridNode.Get(); }
    CTextureWrapper* GetTerrainTexture() const { return m_TerrainTexture.Get(); }
    CEffectEditorRenderNode* GetEffectRenderNode() const { return m_EffectRenderNode.Get(); }
    CEffectTriggerDef* GetSelectedEffectEntry() const { return m_SelectedEffectEntry.Get(); }
    CSceneNode* GetSelectedEffectMarker() const { return m_SelectedEffectMarker.Get(); }
    size_t GetEffectMarkerCount() const { return m_EffectMarkers.size(); }
    CSceneNode* GetEffectMarker(size_t index) const
    {
        return index < m_EffectMarkers.size() ? m_EffectMarkers[index].Get() : nullptr;
    }
    const std::string& GetEffectName() const { return m_EffectName; }
    int32_t GetEffectInstance() const { return m_EffectInstance; }
    CAttachedEffectList& GetAttachedEffects() { return m_AttachedEffects; }

protected:
    // A CModelViewWindowNode.
    CMWinNode* MakeNode() override;

private:
    // ---- display helpers (TileEditorViewDisplay.cpp) ----
    // The design graphic out of the scene, its design let go of.
    void DropDesignGraphic();
    // The view's design let go of; one no registry keeps is emptied first.
    void DropTileDesign();

    CTileEditorWnd* m_Owner = nullptr;   // borrowed; the owner outlives its view
    GFXViewport m_Viewport{0, 0, 0, 0, 0.0f, 0.0f};
    CScene* m_Scene = nullptr;           // owned
    ICamera* m_Camera = nullptr;         // the scene's
    // The post-effect engine and its effects (made by InitDXSASEffects).
    std::unique_ptr<CTileEditorViewEffects> m_ViewEffects;
    SmartPtr<CEffectEditorRenderNode> m_EffectRenderNode;
    SmartPtr<CTileEditorBaseGraphic> m_BaseGraphic;
    SmartPtr<CSceneNode> m_PreviewGraphic;
    SmartPtr<CTileDesignGraphicInstance> m_DesignGraphic;
    std::string m_EffectName;
    int32_t m_EffectInstance = -1;
    SmartPtr<CEffectTriggerDef> m_SelectedEffectEntry;
    SmartPtr<CSceneNode> m_SelectedEffectMarker;
    CAttachedEffectList m_AttachedEffects;
    float m_EffectScale = 1.0f;
    SVector3 m_PlacementPosition{0.0f, 0.0f, 0.0f};
    SVector3 m_Rotation{0.0f, 0.0f, 0.0f};
    SVector3 m_RotationSpeed{0.0f, 0.0f, 0.0f};
    SVector3 m_Offset{0.0f, 0.0f, 0.0f};
    float m_Scale = 0.0f;
    int32_t m_Mode = MODE_IDLE;
    int32_t m_Randomize[RANDOM_COUNT] = {};
    SmartPtr<CGrid> m_GridNode;
    SmartPtr<CGrid> m_QuadrantGridNode;
    uint32_t m_GridCellCount = DEFAULT_GRID_CELLS;
    float m_GridCellSize = TILE_SIZE / float(DEFAULT_GRID_CELLS);
    int32_t m_SnapToGrid = 0;
    int32_t m_LeftDrag = 0;
    int32_t m_MiddleDrag = 0;
    int16_t m_LastMouseX = 0;
    int16_t m_LastMouseY = 0;
    int16_t m_MouseX = 0;
    int16_t m_MouseY = 0;
    int32_t m_GraphicsInitialized = 0;
    std::vector<SmartPtr<CSceneNode>> m_EffectMarkers;
    SmartPtr<CTileDesign> m_TileDesign;
    SmartPtr<CTileDesignObject> m_Object;   // the placement or selected object
    int32_t m_ObjectActive = 0;
    int32_t m_FollowingMouse = 0;
    int32_t m_ReplacingSelection = 0;
    int32_t m_CurrentPath = -1;
    float m_FootprintWidth = 100.0f;
    float m_FootprintDepth = 100.0f;
    SDefColor m_ColorTable[COLOR_COUNT];
    SmartPtr<CTextureWrapper> m_TerrainTexture;
    int32_t m_TerrainIndex = DEFAULT_TERRAIN_INDEX;
    int32_t m_LODFilterLevel = 4;
    int32_t m_LODFilterSelection = 40;
    uint8_t m_LODFilterExact = 0;
    uint8_t m_Bloom = 1;
    int32_t m_FreePitch = 0;
};

// The current tile editor view; null while none exists.
extern CTileEditorViewWindow* CurrentTileEditorView;
