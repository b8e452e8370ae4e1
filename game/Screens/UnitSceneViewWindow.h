#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/CutSceneViewWindow.h"

#include <cstdint>
#include <memory>
#include <string>

class CCutScene;
class CCutSceneData;
class CGameSceneSink;
class CSceneNode;
class CUnit;
class IAnimationNode;
class MemManager;

// One unit as an animated 3D model inside a screen (unit details and
// design, trade and level-up, sovereign choice and creation, diplomacy and
// conversations, info cards, the portrait generator), staged by its
// cut-scene: background objects, lights and camera.
//
// A screen drives it in a fixed order: ClearCamera, SetCutSceneName (a
// cut-scene type such as "ChooseSovereignScene" or "InfoCardCutScene"),
// SetUnit, SetAnimation, then RefreshScene. SetUnit only records what
// changed (dirty flags); RefreshScene rebuilds only that: an unchanged
// unit with new equipment keeps its figure and running animation and takes
// over the new items; a new model, mount or effect attachment builds a new
// figure. When no cut-scene camera applies the camera frames the unit from
// its bounding box once and keeps that camera until ClearCamera.
//
// The window does not take the mouse (no turning, panning or zoom); Ctrl
// with A/D, Z/X, Q/E, F/R, S/W moves the camera's target and position by
// the camera step, Ctrl+C/V widens and narrows the field of view, Insert
// logs the camera (for authoring cut-scenes).
//
// Layouts make it by the control type "UnitSceneViewWindow"
// (RegisterUserType, called by the shell at start-up).
//
// The unit's figure is built through a scene sink of the window's own over
// its scene (the game model makes every node through the installed sink),
// installed only while the figure is built and kept while it shows.
//
// Ownership: the unit and the unit node are held with a reference each.
//
// Threads: game thread (screens); the camera commit and the drawing go
// through draw-manager tasks.
class CUnitSceneViewWindow : public CCutSceneViewWindow
{
public:
    static constexpr const char* USER_TYPE_NAME = "UnitSceneViewWindow";
    static constexpr const char* DEFAULT_CUT_SCENE_PACK = "DefaultUnitCutscenePack";
    static constexpr const char* MOUNTED_CAMERA_NAME = "MountedCamera";
    static constexpr float VIEW_NEAR = 10.0f;
    static constexpr float VIEW_FAR = 400.0f;
    static constexpr float DEFAULT_FIELD_OF_VIEW = 0.66027f;
    static constexpr float DEFAULT_CAMERA_STEP = 5.0f;
    // The framing camera's angle round the unit (189 degrees) and its
    // margin beyond the fitted distance.
    static constexpr float FRAMING_ANGLE = 3.2986722f;
    static constexpr float FRAMING_MARGIN = 25.0f;

    // Every dirty flag but eye texture, texture and colour set; the
    // model view's mouse control off.
    explicit CUnitSceneViewWindow(MWin* parent = nullptr);
    // The unit and the unit node released.
    ~CUnitSceneViewWindow() override;

    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);
    static void RegisterUserType();

    // Stores the cut-scene type; cut-scene dirty, even for the same name.
    void SetCutSceneName(const char* name);
    const std::string& GetCutSceneName() const { return m_CutSceneType; }
    // Records what changed against the unit shown (model, mount, equipment,
    // eye texture, slot-1 texture, animation pack, attachments, colour) and
    // holds the new unit (null allowed: nothing new shown).
    void SetUnit(CUnit* unit);
    // Borrowed; null when none.
    CUnit* GetUnit() const { return m_Unit.Get(); }
    // Both stored and animation dirty when either differs.
    void SetAnimation(int32_t type, int32_t index);
    int32_t GetAnimationType() const { return m_AnimationType; }
    int32_t GetAnimationIndex() const { return m_AnimationIndex; }
    // Stored and in force from the next RefreshScene (camera set).
    void SetCamera(const float target[3], const float position[3], float fieldOfView);
    // Camera set cleared: the next RefreshScene frames the unit again when
    // no cut-scene camera applies.
    void ClearCamera();
    bool IsCameraSet() const { return m_CameraSet; }
    // The stored camera (this overload), and the view's camera (the model
    // view's).
    void GetCamera(float target[3], float position[3], float* fieldOfView) const;
    using CModelViewWindow::GetCamera;
    // Rebuilds what the dirty flags ask for (UnitSceneViewRefresh.cpp).
    void RefreshScene();
    // Cut-scene, model, animation, eye texture, texture and colour dirty;
    // equipment dirty cleared.
    void MarkAllDirty();
    // One colour slot of the shown figure (the rider when mounted);
    // nothing without a unit node.
    void SetCharacterColor(int32_t colorIndex, const float color[4]);
    // The unit's figures leave the scene (model dirty), then the scene is
    // cleared, the stage with it (cut-scene dirty).
    virtual void ResetScene();

    // Options the screens set.
    void SetKeepBackground(bool keep) { m_KeepBackground = keep; }
    void SetSingleFigure(bool single) { m_SingleFigure = single; }
    void SetReactOnChange(bool react) { m_ReactOnChange = react; }
    void SetIdleTypeAfterReaction(int32_t type) { m_IdleAfterReaction = type; }
    void SetCameraStep(float step) { m_CameraStep = step; }
    void SetLightDirection(const float direction[3]);

    // The camera at the window's rectangle (near 10, far 400), the window's
    // viewport record, the view committed through a draw-manager task, the
    // pitch held to -pi/2..pi/2.
    void UpdateViewport() override;
    // The camera keys, then the scene view's handling.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // For tests and the tools: the flags and stored inputs.
    struct SDirtyFlags
    {
        bool cutScene = false;
        bool model = false;
        bool equipment = false;
        bool animation = false;
        bool eyeTexture = false;
        bool texture = false;
        bool color = false;
        bool reactNow = false;
    };
    SDirtyFlags GetDirtyFlags() const;
    // Borrowed; null before the first RefreshScene with a unit.
    CSceneNode* GetUnitNode() const { return m_UnitNode.Get(); }
    const std::string& GetAttachmentKey() const { return m_AttachmentKey; }
    bool IsMountedShown() const { return m_Mounted; }
    // How often a stage was set up, a new figure took the old one's place,
    // and a figure took over new equipment (the tools show what a refresh
    // rebuilt).
    struct SRebuildCounts
    {
        uint32_t stages = 0;
        uint32_t figures = 0;
        uint32_t equipment = 0;
    };
    const SRebuildCounts& GetRebuildCounts() const { return m_RebuildCounts; }

    // The framing of a unit's bounding box (width the larger of x and z
    // extents, height its y extent) for a camera of that field of view and
    // aspect: target (0, h/2, 0) and the position at FRAMING_ANGLE round.
    static void FrameBounds(float width, float height, float fieldOfView, float aspect, float target[3],
                            float position[3]);
    // The attachment key of a unit type's effect attachments.
    static std::string MakeAttachmentKey(const class CUnitType& type);

    // The figure that wears the unit's equipment: character 0 of the node,
    // or, when the unit is shown mounted, the rider on it. With a reference
    // for the caller; null without one.
    static CSceneNode* GetShownFigure(CSceneNode* unitNode, bool mounted);

private:
    // The stored camera told to the view's camera (look-at mode, position
    // and direction, field of view).
    void ApplyCamera();
    // RefreshScene's steps (UnitSceneViewRefresh.cpp).
    // The cut-scene of the unit's pack (or the default pack, or the type
    // itself), with a reference; staged in the view when cut-scene dirty.
    // Null (frameUnit set, a warning) when no cut-scene has the name.
    CCutScene* StageCutScene(bool* frameUnit);
    // The unit type's animation speed and info-card background.
    float ApplyUnitBackground();
    void RemoveUnitNode();
    void RebuildUnitNode();
    // The new figure's equipment onto the figure shown, which keeps its
    // animation; the new node's characters are let go of.
    void TakeOverEquipment(CSceneNode* newNode);
    void ApplyFigureOptions(CCutScene* cutScene, float speed);
    void LightAndAnimate(CSceneNode* node, CCutScene* cutScene, float speed);
    void QueueAnimations(IAnimationNode* node, CSceneNode* target, float speed);
    void FrameUnit();

    SmartPtr<CUnit> m_Unit;
    std::string m_CutSceneType;
    float m_LightDirection[3] = {0.0f, -1.0f, 0.0f};
    bool m_CameraSet = false;
    float m_CameraTarget[3] = {-0.471f, 33.03f, 8.221f};
    float m_CameraPosition[3] = {-38.911f, 55.705f, -124.479f};
    float m_FieldOfView = DEFAULT_FIELD_OF_VIEW;
    int32_t m_AnimationType = -1;
    int32_t m_AnimationIndex = -1;
    SmartPtr<CSceneNode> m_UnitNode;
    bool m_KeepBackground = false;
    bool m_SingleFigure = false;
    bool m_CutSceneDirty = true;
    bool m_ModelDirty = true;
    bool m_EquipmentDirty = true;
    bool m_AnimationDirty = true;
    bool m_EyeTextureDirty = false;
    bool m_TextureDirty = false;
    bool m_ColorDirty = false;
    std::string m_ModelName;
    std::string m_EyeTexture;
    std::string m_Slot1Texture;
    float m_Color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_AnimationPack;
    bool m_Mounted = false;
    std::string m_MountName;
    std::string m_AttachmentKey;
    bool m_ReactNow = false;
    bool m_ReactOnChange = false;
    int32_t m_IdleAfterReaction = 2;   // EquipIdle
    float m_CameraStep = DEFAULT_CAMERA_STEP;
    SRebuildCounts m_RebuildCounts;
    std::unique_ptr<CGameSceneSink> m_Sink;   // over the window's scene; see the class comment
};
