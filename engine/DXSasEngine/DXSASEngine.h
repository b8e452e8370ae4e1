#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/os/HResult.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CDXSASEffect;
class CDXSASRenderTargetSet;
class CDXSASScript;
class CDXSASScriptInterpreter;
class CDXSASTexture;
class CDXSASUserDefinedSemantic;
class CDepthStencilSurfaceWrapper;
class CDrawManagerNode;
class CEffectWrapper;
class CInputLayoutWrapper;
class CResourceManager;
class CSceneNode;
class CSurfaceWrapper;
class CTextureWrapper;
class CVertexBufferWrapper;
class CDXSASGeometryRenderer;
class IGFXEffect;
class IGFXEffectParameter;
class IGFXSurface;
class IRenderContext;
class IScene;
struct GFXParameterDesc;

// The engine that runs a view's chain of effect-script (post-processing)
// effects: it owns the effects by name, the script interpreter, a stack of
// render-target sets, the back and depth buffers it falls back to and a
// full-screen quad; it fills the effects' semantic parameters before their
// scripts run and carries out the target, clear and draw operations the
// script commands ask for. Made by CreateDXSASEngine.
//
// Threads: everything that touches the device runs on the graphics thread.
// The queued operations (AddEffect, EnableEffect, the SetEffectUIParameter
// forms, AddUserDefinedCommand, Clear(1)) may be called from any thread:
// they only pack their arguments into a draw task, which calls the "Now"
// form on the graphics thread. Every other operation belongs to the
// graphics thread; only SetBackBuffer and SetDepthBuffer check the caller.
// The engine takes no lock of its own.
//
// Results: HRESULT operations answer S_OK or a failure code; the int ones
// 1 on success and 0 on failure, as their lines say. Every failure is
// logged to the effect scripts' log once, where it happens.
class CDXSASEngine : public CCoreRefCount
{
public:
    // A user-defined script command: the update takes nothing and answers
    // 1 on success; the execute gets the chosen option text, its HashName
    // hash, the effect's wrapper and the engine's current draw-manager node
    // (both borrowed for the call) and answers nonzero on success.
    using UserCommandUpdateFunction = int32_t (*)();
    using UserCommandExecuteFunction = int32_t (*)(const char* option, uint32_t optionHash, CEffectWrapper* wrapper,
                                                   CDrawManagerNode* node);

    // The full-screen quad's vertex: position (three floats), texture
    // coordinate (two floats).
    static constexpr uint32_t QUAD_VERTEX_BYTES = 20;

    CDXSASEngine();
    // Clear(0).
    ~CDXSASEngine() override;
    CDXSASEngine(const CDXSASEngine&) = delete;
    CDXSASEngine& operator=(const CDXSASEngine&) = delete;

    // --- life cycle (the owning view) -------------------------------------

    // Stored for the views' resource names ("gfx/"); the engine reads it
    // nowhere. 0.
    int SetBasePath(const std::string& path);
    const std::string& GetBasePath() const { return m_BasePath; }
    // Takes the viewport, the screen-space effect, the back and depth
    // buffers, the interpreter, the bottom render-target set and the quad.
    // S_OK, or E_FAIL (logged) with what was obtained before kept until
    // Clear. Graphics thread.
    HRESULT Init(const GFXViewport& viewport);
    // The viewport the engine draws into (the one Init is given).
    void SetViewport(const GFXViewport& viewport) { m_Viewport = viewport; }
    // S_OK and the viewport; E_FAIL without a draw manager, viewport untouched.
    HRESULT GetViewport(GFXViewport* viewport) const;
    // The type is lowered to the renderer's multisample limit when there is
    // a renderer.
    void SetMultisampleSettings(int enabled, int32_t type);
    int IsMultisampleEnabled() const { return m_MultisampleEnabled; }
    int32_t GetMultisampleType() const { return m_MultisampleType; }
    // The surfaces colour target 0 and the depth target fall back to, each
    // kept with a reference; null takes the device's own again (logged when
    // it cannot be had or is not loaded).
    void SetBackBuffer(CSurfaceWrapper* surface);
    void SetDepthBuffer(CDepthStencilSurfaceWrapper* surface);
    // Nonzero: queues a CDXSASEngineClearTask that clears on the graphics
    // thread (S_OK; without a draw manager the engine is cleared at once).
    // 0: at once, releasing the effects, the user registries, the surfaces,
    // the quad, the interpreter and the render-target sets; the viewport and
    // the initialised flag stay. S_OK.
    HRESULT Clear(int deferred);
    int IsInitialized() const { return m_Initialized.load(std::memory_order_acquire); }

    // --- queued operations (any thread) -----------------------------------
    // Each copies its texts and values into a draw task. E_FAIL without a
    // draw manager (nothing is done) or when the task cannot be made.

    HRESULT AddEffect(CEffectWrapper* wrapper, const char* name, int32_t enabled);
    HRESULT EnableEffect(const char* name, int32_t enabled);
    HRESULT SetEffectUIParameterValueBool(const char* effectName, const char* uiName, int32_t value);
    HRESULT SetEffectUIParameterValueFloat(const char* effectName, const char* uiName, float value);
    HRESULT SetEffectUIParameterValueFloat3(const char* effectName, const char* uiName, float x, float y, float z);
    HRESULT SetEffectUIParameterValueColor(const char* effectName, const char* uiName, float red, float green,
                                           float blue, float alpha);
    // The task keeps the texture with a reference: the caller may release
    // its own at once.
    HRESULT SetEffectUIParameterValueTexture(const char* effectName, const char* uiName, CTextureWrapper* texture);
    void AddUserDefinedCommand(const char* name, UserCommandUpdateFunction update,
                               UserCommandExecuteFunction execute);
    // SetBackBuffer and SetDepthBuffer on the graphics thread (null: the
    // device's own); the tasks keep the surfaces with a reference.
    HRESULT QueueBackBuffer(CSurfaceWrapper* surface);
    HRESULT QueueDepthBuffer(CDepthStencilSurfaceWrapper* surface);

    // --- immediate forms (graphics thread; the tasks call them) -----------

    // E_INVALIDARG without a wrapper or name, E_OUTOFMEMORY when no effect
    // can be made, else S_OK: the effect is stored under the name (an
    // effect stored before under it is released with its share of the
    // enabled count), initialised now or by a retry task, and the reset
    // pulse is 1 again.
    HRESULT AddEffectNow(CEffectWrapper* wrapper, const char* name, int32_t enabled);
    // E_INVALIDARG without a name, E_FAIL for an unknown one; S_OK. The
    // enabled count changes only when the value does.
    HRESULT EnableEffectNow(const char* name, int32_t enabled);
    // The effect's SetUIParameterValue of the same form: 1, or 0 (logged).
    int SetEffectUIParameterValueNow(const char* effectName, const char* uiName, int32_t value);
    int SetEffectUIParameterValueNow(const char* effectName, const char* uiName, float value);
    int SetEffectUIParameterValueNow(const char* effectName, const char* uiName, const GFXVector3& value);
    int SetEffectUIParameterValueNow(const char* effectName, const char* uiName, const GFXColorValue& value);
    int SetEffectUIParameterValueNow(const char* effectName, const char* uiName, CTextureWrapper* texture);
    // Appended in registration order: 1 (0 for a null name).
    int AddUserDefinedCommandNow(const char* name, UserCommandUpdateFunction update,
                                 UserCommandExecuteFunction execute);

    // --- effect registry ---------------------------------------------------
    // Effects are ordered by name, byte by byte ("Amber" before "Blur"
    // before "amber"): index 0 is the name that sorts first.

    // With a reference for the caller; null when none has that exact name.
    CDXSASEffect* FindEffect(const char* name) const;
    uint32_t GetEffectCount() const { return uint32_t(m_Effects.size()); }
    // With a reference for the caller; null at or beyond the count.
    CDXSASEffect* GetEffectByIndex(uint32_t index) const;
    int32_t GetEnabledEffectCount() const { return m_EnabledEffectCount; }
    // Releases every effect; the enabled count becomes 0.
    void ClearEffects();

    // --- user-defined semantics and commands --------------------------------

    uint32_t GetUserDefinedSemanticCount() const { return uint32_t(m_UserSemantics.size()); }
    // With a reference for the caller; null (logged) at or beyond the count.
    CDXSASUserDefinedSemantic* GetUserDefinedSemanticByIndex(uint32_t index) const;
    // Kept with a reference, after those added before; a semantic must be
    // added before the effects that name it are loaded. 1; 0 for null.
    int AddUserDefinedSemantic(CDXSASUserDefinedSemantic* semantic);
    void ClearUserDefinedSemantics();
    // 1 when a user-defined semantic has this name, compared without regard
    // to case; else 0.
    int IsUserDefinedSemantic(const char* name) const;
    uint32_t GetUserDefinedCommandCount() const { return uint32_t(m_UserCommands.size()); }
    // Each null (logged) at or beyond the count; the name lives until the
    // commands are cleared.
    const char* GetUserDefinedCommandNameByIndex(uint32_t index) const;
    UserCommandUpdateFunction GetUserDefinedCommandUpdateFunctionByIndex(uint32_t index) const;
    UserCommandExecuteFunction GetUserDefinedCommandExecuteFunctionByIndex(uint32_t index) const;
    void ClearUserDefinedCommands();

    // --- running (the draw-manager node and the interpreter) ---------------

    // One frame of the effect chain: the interpreter's RunScript with the
    // node current and the context as the scene (it must be a scene). The
    // run's result; 0 (logged) without an interpreter or for a missing
    // node or a context that is no scene.
    int Execute(CDrawManagerNode* node, IRenderContext* context);
    // A new script parsed from text, with a reference for the caller, or
    // null (logged). techniqueIndex: -1 for an effect's global script.
    CDXSASScript* ParseScript(const char* text, CEffectWrapper* wrapper, int32_t techniqueIndex);
    // Fills the semantic parameters of one effect for the scene: 1; 0 (or
    // E_INVALIDARG for a null argument, E_FAIL for a semantic whose source is
    // missing) at the first parameter that fails, later ones left as they
    // were. A wrapper still loading answers 1 and sets nothing.
    int PreEffectRender(IScene* scene, CDXSASEffect* effect);
    // Sets one parameter from a user-defined semantic by its value kind: 1;
    // 0 for a null argument or a failed set (logged).
    int ApplyUserDefinedSemantic(CDXSASUserDefinedSemantic* semantic, IGFXEffect* effect,
                                 IGFXEffectParameter* parameter);
    // The end of a run: the reset pulse falls to 0.
    void EndRun() { m_ResetPulse = 0; }
    // 1 from construction and every AddEffectNow until the next EndRun.
    int32_t GetResetPulse() const { return m_ResetPulse; }
    // With a reference for the caller; null outside Execute.
    CDrawManagerNode* GetDrawManagerNode() const;
    // Borrowed; the scene of the last Execute (null before one).
    IScene* GetCurrentScene() const { return m_CurrentScene; }
    // Width and height in pixels of colour target 0 as last set.
    GFXVector2 GetCurrentTargetSize() const { return m_CurrentTargetSize; }

    // --- render targets -----------------------------------------------------

    // The top set with a reference for the caller; null when the stack is empty.
    CDXSASRenderTargetSet* GetCurrentRenderTargetSet() const;
    uint32_t GetRenderTargetSetCount() const { return uint32_t(m_TargetSets.size()); }
    // A copy of the top set's targets becomes the top; the device is not
    // touched. Logged when there is no top.
    void PushRenderTargetSet();
    // The bottom set is never popped (logged). The new top's targets are
    // bound to the device again.
    void PopRenderTargetSet();
    // Unbinds every target of the top set: colour target 0 and the depth
    // target go back to the back and depth buffers. 1, or 0 (logged). The
    // current target size stays.
    int ResetTargets();
    // Binds the texture's surface (null: the target of the set below, or
    // the back buffer for index 0 of the bottom set) as colour target index:
    // 1, or 0 (logged). Index 0 also sets the current target size.
    int ScriptCommandSetColorTarget(uint32_t index, CDXSASTexture* texture);
    // Binds the surface as depth target; null takes the nearest depth
    // target of the sets below, else the depth buffer. 1, or 0 (logged).
    int ScriptCommandSetDepthTarget(CDepthStencilSurfaceWrapper* surface);

    // --- clears and draws ---------------------------------------------------

    // The whole target; colour: red, green, blue, alpha in x, y, z, w (0..1).
    // 1, or 0 (logged).
    int ClearTarget(const GFXVector4& colour);
    int ScriptCommandClearDepth(float depth);
    int ClearStencil(int32_t value);
    // The current node's contents with the viewport of the target bound.
    HRESULT RenderScene();
    // The full-screen quad with the current target's viewport; the device's
    // viewport and fill mode are put back on every path.
    HRESULT RenderBufferQuad();
    // The geometry renderer's draw when one is set. S_OK always.
    HRESULT DrawGeometry();

    // The node whose bounds feed object-class effects, and the geometry the
    // "Draw=Geometry" command draws; each kept with a reference, null clears.
    void SetObjectNode(CSceneNode* node);
    void SetGeometryRenderer(CDXSASGeometryRenderer* renderer);

private:
    struct SUserCommand
    {
        std::string name;
        UserCommandUpdateFunction update = nullptr;
        UserCommandExecuteFunction execute = nullptr;
    };

    // Releases every set's targets and empties the stack.
    void ReleaseTargetSets();
    // Init's steps that make the quad's layout and buffer and fill it.
    HRESULT CreateQuad(CResourceManager* resources);
    // The step of ScriptCommandSetColorTarget that picks the surface of a
    // render-target texture; out (with a reference) may stay null for a
    // target with no surface of its own. 0 after logging.
    int FindColorTargetSurface(CDXSASTexture* texture, IGFXSurface*& out) const;
    // PreEffectRender's value of one semantic parameter: 1, or what the
    // step returns after logging.
    int ApplyStandardSemantic(IScene* scene, CDXSASEffect* effect, IGFXEffect* object,
                              IGFXEffectParameter* parameter, int32_t semantic, const GFXParameterDesc& desc);
    int ApplyBoundingSemantic(IScene* scene, CDXSASEffect* effect, IGFXEffectParameter* parameter, int32_t semantic,
                              const GFXParameterDesc& desc);

    std::map<std::string, SmartPtr<CDXSASEffect>> m_Effects;   // ordered byte by byte
    std::string m_BasePath;
    CDXSASScriptInterpreter* m_Interpreter = nullptr;            // one reference
    std::vector<SmartPtr<CDXSASRenderTargetSet>> m_TargetSets;   // bottom first; the back is current
    SmartPtr<CSurfaceWrapper> m_BackBuffer;
    SmartPtr<CDepthStencilSurfaceWrapper> m_DepthBuffer;
    GFXVector2 m_CurrentTargetSize;
    SmartPtr<CInputLayoutWrapper> m_QuadLayout;
    SmartPtr<CVertexBufferWrapper> m_QuadBuffer;
    SmartPtr<CDrawManagerNode> m_CurrentNode;    // only while Execute runs
    SmartPtr<CSceneNode> m_ObjectNode;
    SmartPtr<CDXSASGeometryRenderer> m_GeometryRenderer;
    IScene* m_CurrentScene = nullptr;            // borrowed, set by Execute
    IRenderContext* m_CurrentContext = nullptr;  // borrowed, only while Execute runs
    int32_t m_ResetPulse = 1;
    int32_t m_EnabledEffectCount = 0;
    std::vector<SmartPtr<CDXSASUserDefinedSemantic>> m_UserSemantics;
    std::vector<SUserCommand> m_UserCommands;
    // Set on the graphics thread by Init; the views read it on theirs.
    std::atomic<int> m_Initialized{0};
    GFXViewport m_Viewport;
    SmartPtr<CEffectWrapper> m_ScreenSpaceEffect;
    int m_MultisampleEnabled = 0;
    int32_t m_MultisampleType = 0;
};
