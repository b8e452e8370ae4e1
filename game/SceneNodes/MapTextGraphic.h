#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class C3DFontWrapper;
class IScene;

// The kind id a map label answers (its IMapTextGraphic face).
constexpr uint32_t IID_MAP_TEXT_GRAPHIC = 37;

// The face a map label answers for IID_MAP_TEXT_GRAPHIC.
class IMapTextGraphic : public ICoreUnknown
{
public:
    virtual void SetMapTextColor(const GFXColorValue& colour) = 0;
    virtual void SetMapTextColor(float red, float green, float blue, float alpha) = 0;
    virtual GFXColorValue GetMapTextColor() const = 0;
    // The face of the device font the mesh is made from (the font's
    // stand-in for a device context: the renderer reads the glyph outlines
    // of that face). Null counts as empty.
    virtual void SetMapTextFontDC(const char* face) = 0;
    virtual const char* GetMapTextFontDC() const = 0;
    // Keeps the text (null counts as empty), lets the mesh go and builds it
    // again at once with the stored face and scene; Initialize's result.
    virtual HRESULT SetMapText(const char* text) = 0;
    virtual const char* GetMapText() const = 0;
    // The largest distance of an outline's chord from its curve, in em.
    virtual void SetMapTextDeviation(float deviation) = 0;
    virtual float GetMapTextDeviation() const = 0;
    // The depth of the letters, in em.
    virtual void SetMapTextExtrusion(float extrusion) = 0;
    virtual float GetMapTextExtrusion() const = 0;
    // The camera's closeness (0 farthest, 1 nearest) where the fade begins.
    virtual void SetMapTextFadeStart(float fadeStart) = 0;
    virtual float GetMapTextFadeStart() const = 0;
};

// A label standing in the world as solid text: the text extruded into a
// mesh (CDrawManager's text meshes, one em a unit) drawn where its parent
// stands through "Gfx\fx\fxo\MapText.fxo" in one colour, fading out as the
// camera comes close.
//
// The mesh needs the device font, which exists only once the font manager's
// task made it: CreateTableGraphic queues a CInitializeMapTextGraphicTask
// that waits for the font, hands its face over and builds the mesh.
//
// The effect, its technique and parameters are shared by every label: the
// first label draws them in, the last one destroyed lets them go.
//
// Threads: set up and destroyed on the thread that owns the scene; the mesh
// is built by the task (the graphics thread when one runs) or by SetMapText
// on its caller's thread; drawn where drawing runs. The shared handles and
// the live count have no lock.
class CMapTextGraphic : public CSceneNode, public IMapTextGraphic
{
public:
    CMapTextGraphic();
    // The last label also lets go of the shared effect and its handles.
    ~CMapTextGraphic() override;

    // 37 gives the IMapTextGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Keeps the scene and (with a text) builds the mesh from the face, text,
    // deviation and extrusion; the shared effect is fetched after a build.
    // S_OK with an empty text or before the face is known (nothing built);
    // else the build's result. The scene node's own initialisation is not run.
    HRESULT Initialize(IRenderContext* context) override;
    // The alpha factor from the scene camera's closeness a and the fade
    // start t: 1 - t/2 - (a - t)/(1 - t) (never below 0) once a passes t,
    // else 1. A fade start at or past 1 never fades. Nothing without a
    // scene or camera. S_OK.
    HRESULT Update(float seconds) override;
    // Fetches the shared effect's handles the first time it is loaded, and
    // the effect itself whenever it is missing. Pushes no matrix: the label
    // draws where its parent stands. S_OK.
    HRESULT PreRender(IRenderContext* context) override;
    // E_FAIL without the effect, its technique or "matWorldViewProj", or
    // without a mesh; then S_OK with an empty text, drawing nothing. Otherwise subset 0 of the mesh
    // in each pass, with the current world-view-projection and the colour,
    // its alpha times the alpha factor.
    HRESULT Render(IRenderContext* context) override;
    // Nothing to undo. S_OK.
    HRESULT PostRender(IRenderContext* context) override;

    void SetMapTextColor(const GFXColorValue& colour) override { m_Colour = colour; }
    void SetMapTextColor(float red, float green, float blue, float alpha) override;
    GFXColorValue GetMapTextColor() const override { return m_Colour; }
    void SetMapTextFontDC(const char* face) override;
    const char* GetMapTextFontDC() const override { return m_Face.c_str(); }
    HRESULT SetMapText(const char* text) override;
    const char* GetMapText() const override { return m_Text.c_str(); }
    void SetMapTextDeviation(float deviation) override { m_Deviation = deviation; }
    float GetMapTextDeviation() const override { return m_Deviation; }
    void SetMapTextExtrusion(float extrusion) override { m_Extrusion = extrusion; }
    float GetMapTextExtrusion() const override { return m_Extrusion; }
    void SetMapTextFadeStart(float fadeStart) override { m_FadeStart = fadeStart; }
    float GetMapTextFadeStart() const override { return m_FadeStart; }

    float GetAlphaFactor() const { return m_AlphaFactor; }
    // Borrowed; null until a build succeeded.
    const C3DFontWrapper* GetTextMesh() const { return m_Mesh.Get(); }

    // The labels alive, and whether the shared effect is held (for tests).
    static int32_t GetLiveCount();
    static bool HoldsSharedEffect();

private:
    SmartPtr<C3DFontWrapper> m_Mesh;
    std::string m_Face;
    std::string m_Text;
    float m_Deviation = 0.0f;
    float m_Extrusion = 0.0f;
    IScene* m_Scene = nullptr;   // borrowed
    GFXColorValue m_Colour{0.5f, 0.1f, 0.1f, 1.0f};
    float m_FadeStart = 0.0f;
    float m_AlphaFactor = 0.0f;
};

// Waits on the draw manager's queue until the font of the key is made,
// then hands the label the device font's face and initialises it with the
// scene ("ERROR: (CInitializeMapTextGraphicTask) Error when initializing a
// map text graphic instance." when that fails; the task completes anyway).
// A font never added keeps the task queued.
class CInitializeMapTextGraphicTask : public CDrawManagerTask
{
public:
    // Holds a reference to the graphic (may be null: the task completes at once).
    CInitializeMapTextGraphicTask(IScene* scene, const char* fontKey, CMapTextGraphic* graphic);
    ~CInitializeMapTextGraphicTask() override;

    const char* GetTaskName() const override { return "InitializeMapTextGraphicTask"; }
    bool PerformTask() override;

private:
    std::string m_FontKey;
    IScene* m_Scene;              // borrowed
    CMapTextGraphic* m_Graphic;   // one reference
};

// A map label of the font under fontKey (a key of the draw manager's font
// manager): made, given the text, deviation, extrusion and fade start, its
// initialising task queued and the label registered. With one reference for
// the caller; null with "CreateTableGraphic - invalid parameters" for a null
// scene or text, or "ERROR: (CSceneNodeUtil) Unable to allocate memory for a
// map text graphic instance.".
CMapTextGraphic* CreateTableGraphic(IScene* scene, const char* fontKey, const char* text, float deviation,
                                    float extrusion, float fadeStart);

// A map label in the face (height, bold and italic as the font manager
// takes them): the font added to the draw manager's font manager, then
// CreateTableGraphic with its key. A face that no font file carries but has
// a stand-in (the map labels' own face, "Trajan Pro", is drawn in DejaVu
// Sans from the system's fonts) has the stand-in's file registered under it
// first. Null with "ERROR: (CSceneNodeUtil) Failed to create font for map
// text graphic." when the font cannot be added, and when no font file
// carries the face (nothing is queued that could wait for it).
CMapTextGraphic* CreateMapTextGraphic(IScene* scene, const char* face, int32_t height, int32_t bold,
                                      int32_t italic, const char* text, float deviation, float extrusion,
                                      float fadeStart);
