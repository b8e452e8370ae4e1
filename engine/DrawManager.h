#pragma once

#include "platform/os/HResult.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform
{
class IGfxDevice;
struct SWindow;
} // namespace platform

class C3DFontWrapper;
class CAnimatedMouseCursor;
class CGraphicsThread;
class CThread;
class CCubeTextureWrapper;
class CDepthStencilSurfaceWrapper;
class CDrawManagerNode;
class CDrawManagerTask;
class CEffectWrapper;
class CFXIncludeParser;
class CFontManager;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CLib3DComponentFactory;
class CRenderTargetSurfaceWrapper;
class CScene;
class CSpriteWrapper;
class CSurfaceWrapper;
class CTextureWrapper;
class CVertexBufferWrapper;
class CVolumeTextureWrapper;
class IAnimationCore;
class IGFXFont;
class IGFXEffectParameter;
class IGFXEffectTechnique;
class IGFXMesh;
class IGFXMeshBuffer;
class IGFXSurface;
class IGFXTexture;
class IRenderer;
class IRendererSettings;
struct GFXFontDesc;
struct GFXImageInfo;
struct GFXCaps;
struct GFXInputElement;
struct GFXRect;
struct GFXViewport;
struct GFXRenderStats;

// The one object between the game and the display device: it has the
// component factory make the renderer on the main window, draws through
// that renderer (IRenderer) alone, renders and presents each frame, notices
// a lost device and restores it with every resource handle, makes the
// device resources of the handles, and runs the draw tasks
// (CDrawManagerTask) that other code queues for the device. There is one,
// reached through GetDrawManager().
//
// Threads: the graphics thread (the main thread unless the graphics thread
// is enabled) initialises, renders, runs the task pass, restores the device
// and makes resources; those operations log the graphics-thread warning on
// another thread and go on. With the graphics thread running, only it runs
// the task pass and the frame: the shell's frame leaves both to it. AddTask,
// SetNextRootNode, IsDeviceLost, IsDeviceReady and GetFramesRendered may be
// called from any thread: the incoming queue is guarded by m_TaskQueueLock,
// the working list by m_TaskListLock (taken before m_TaskQueueLock), the
// next root by m_RootNodeLock; the flags and the frame count are atomic.
// StartGraphicsThread and StopGraphicsThread belong to the main thread.
class CDrawManager
{
public:
    CDrawManager();
    // Uninitialize.
    virtual ~CDrawManager();
    CDrawManager(const CDrawManager&) = delete;
    CDrawManager& operator=(const CDrawManager&) = delete;

    // Mip levels of a texture taken from its file (D3DX's "from file").
    static constexpr uint32_t MIP_LEVELS_FROM_FILE = 0xFFFFFFFDu;

    void SetSoftwareVertexProcessing(bool enabled) { m_SoftwareVertexProcessing = enabled; }
    // The adapter Initialize prefers (the shell's "R_ADAPTER"); a negative
    // index or one the system lacks leaves the choice to the enumeration.
    void SetAdapterIndex(int32_t adapter) { m_AdapterIndex = adapter; }
    int32_t GetAdapterIndex() const { return m_AdapterIndex; }
    // The most mip levels a blank texture may be made with; 0 or -1: no cap.
    void SetMipLevelCap(int32_t cap) { m_MipLevelCap = cap == 0 ? -1 : cap; }
    int32_t GetMipLevelCap() const { return m_MipLevelCap; }
    // levels lowered to the cap when the cap is smaller, compared unsigned
    // (so the cap -1 never lowers anything); MIP_LEVELS_FROM_FILE stays.
    uint32_t CapMipLevels(uint32_t levels) const;
    bool IsSoftwareVertexProcessing() const { return m_SoftwareVertexProcessing; }
    // With the graphics thread AddTask only queues; without it (the default)
    // AddTask performs the task at once. Set before the first task.
    void SetGraphicsThreadEnabled(bool enabled) { m_GraphicsThreadEnabled.store(enabled); }
    bool IsGraphicsThreadEnabled() const { return m_GraphicsThreadEnabled.load(); }
    // Enables the graphics thread and starts it: from then on it alone runs
    // the task pass and the frames. S_OK; E_FAIL without a device, E_FAIL
    // when a thread is already running; E_OUTOFMEMORY when the thread cannot
    // be made, the flag then cleared again (the caller logs its fallback).
    // Main thread only.
    HRESULT StartGraphicsThread();
    // Stops and joins the graphics thread, which leaves its unfinished tasks
    // queued; the calling thread becomes the graphics thread again. Nothing
    // without one. Uninitialize calls it before it lets the device go.
    void StopGraphicsThread();
    // With the graphics thread running, waits until it has worked off the
    // tasks queued for it, at most maxMs (a task that keeps asking to be
    // tried again may never finish); true when none is left. Without the
    // thread: whether none is waiting. The main thread, which queues no task
    // while it waits: a shutdown or a game's end before StopGraphicsThread.
    bool WaitForQueuedTasks(uint32_t maxMs);
    // The tree being drawn and the one waiting to be drawn go back to the pool,
    // and with them the references their nodes hold on scene items. The
    // shutdown calls it while the game those items draw is still there;
    // Uninitialize calls it too. The thread that draws, with the graphics
    // thread stopped.
    void ReleaseRootNodes();
    // Any thread: true from before the thread performs its first task until
    // it has stopped.
    bool IsGraphicsThreadRunning() const;

    // Makes the renderer and its device: the preferences go to the
    // renderer's settings (the size, 2..16 samples or none, software vertex
    // processing when set), the settings are enumerated and the best ones
    // for the windowed flag chosen. windowed and multisampleCount are in/out
    // as the device was made. A second Initialize starts from a new
    // renderer. The failure is logged here once; callers pick their fallback.
    virtual HRESULT Initialize(platform::SWindow* window, int32_t width, int32_t height, bool& windowed,
                               uint32_t& multisampleCount);
    // What the first acceptance test asks of a device besides being no
    // reference rasteriser nor pure hardware vertex processing: point sizes
    // in vertex formats, vertex shaders above 1.0, pixel shaders 2.0. All
    // off by default. Before Initialize (DrawManagerDeviceChoice.cpp).
    static void SetDeviceRequirements(bool fvfPointSize, bool vertexShader11, bool pixelShader20);
    // The two acceptance tests: the second, tried when the first leaves no
    // settings, takes software vertex processing of any device but the
    // reference rasteriser.
    static bool AcceptDeviceFirst(const GFXCaps& caps, uint32_t vertexProcessing, uint32_t adapterFormat,
                                  uint32_t backBufferFormat);
    static bool AcceptDeviceSecond(const GFXCaps& caps, uint32_t vertexProcessing, uint32_t adapterFormat,
                                   uint32_t backBufferFormat);
    // The registry value "LoadDebugRuntime" of the machine's
    // "SOFTWARE\\Microsoft\\Direct3D" is 1: the device is made multithreaded.
    static bool IsDebugRuntimeRequested();
    // Read from the device at Initialize.
    const GFXCaps& GetDeviceCaps() const;

    // Releases the tasks, the painter buffers, the global resource cache
    // (reporting one still referenced), the back buffer, the device and the
    // renderer; runs once.
    virtual void Uninitialize();

    // With a reference for the caller; null without a renderer.
    IRenderer* GetRenderer() const;
    // With a reference for the caller; null without an animation core.
    IAnimationCore* GetAnimationCore() const;
    // The core's per-frame step when there is a core and it is initialised;
    // 0 otherwise. Game thread.
    int32_t UpdateAnimationCore(float frameTime);
    // The device taken from the renderer at start-up, borrowed; null without one.
    platform::IGfxDevice* GetD3DDevice() const;

    // One frame: the next root (when set) becomes the root; clear, draw the
    // root's tree and present; every 60th presented frame the resource
    // cache drops what only it still holds. A nested frame (inside a frame already
    // drawing) only draws the tree: it never begins a scene or presents.
    // E_FAIL without a device and without any root (no counter changes);
    // the present's error otherwise, with D3DERR_DEVICELOST marking the
    // device lost.
    virtual HRESULT Render(bool nested = false);
    // Render(false).
    HRESULT RenderFrame();
    // Drawn by every frame after the GUI, inside its scene, on the thread
    // that renders, while the debug-statistics switch is on: the shell's
    // statistics overlay. Null for none. Set
    // while no frame renders (before the graphics thread starts, after it
    // stops).
    using OverlayFunction = void (*)(void* context);
    void SetOverlay(OverlayFunction overlay, void* context)
    {
        m_Overlay = overlay;
        m_OverlayContext = context;
    }
    uint32_t GetFramesRendered() const { return m_FramesRendered.load(); }

    // A device was made by Initialize and not yet released. Any thread.
    bool IsDeviceReady() const { return m_DeviceReady.load(); }
    bool IsDeviceLost() const { return m_DeviceLost.load(); }
    void SetDeviceLost(bool lost);
    // Called by the frame whose present finds the device lost, on the
    // drawing thread, before Render returns: the shell lets go of what lives
    // on the device (its FrameReset). Null: nobody is told.
    using DeviceLostHandler = void (*)(void* context);
    void SetDeviceLostHandler(DeviceLostHandler handler, void* context);
    // After a loss: S_OK and the device ready again once it can draw, E_FAIL
    // while it is still lost (try again on a later pass). A device that can
    // be reset has every handle drop its default-pool resource, is reset,
    // cleared and has the handles make them again; up to 50 tests, and when
    // the last one fails the program is told to quit with E_FAIL.
    HRESULT ValidateDevice();
    // While the graphics thread runs, it lets go of a lost device (the
    // display device is current on one thread at a time) so that the main
    // thread can reset it: ValidateDevice answers E_FAIL until it has.
    // Without the thread, true whenever the device is lost.
    bool IsLostDeviceReleased() const;
    // The graphics thread's side: it has let go of the lost device, or takes
    // it back once the device is ready. Graphics thread only.
    void SetLostDeviceReleased(bool released) { m_LostDeviceReleased.store(released); }
    // A reset leaves the cache's objects to the shell's restore task
    // (RestoreResources), queued once ValidateDevice has answered: until it
    // has run, a frame would draw with lost effects. Set by a successful
    // reset, cleared by RestoreResources; the graphics thread runs tasks,
    // not frames, while it is set (see CGraphicsThread).
    bool IsResourceRestorePending() const { return m_ResourceRestorePending.load(); }
    void SetResourceRestorePending(bool pending) { m_ResourceRestorePending.store(pending); }

    // The live scenes, walked by the frame (not held: a scene registers
    // itself when made and unregisters when it goes). Null and a scene
    // already registered are ignored. Any thread; guarded by m_SceneListLock.
    void RegisterScene(CScene* scene);
    void UnregisterScene(CScene* scene);
    // The frame's step before drawing: every batch of every live scene
    // ends its frame and drops its instances.
    void ResetSceneBatches();
    // The game's frame, just before: every batch drops the empty overflow
    // batches chained behind it; every scene's camera refreshes the render
    // copy the drawing side reads.
    void ReleaseEmptyBatchLinks();
    void SnapshotSceneCameras();
    size_t GetSceneCount();

    // Forwards to the renderer; E_FAIL without one.
    HRESULT SetRenderState(uint32_t state, uint32_t value);
    // Colour components 0..1; the flags pick the buffers cleared.
    HRESULT Clear(float red, float green, float blue, float alpha, float depth, uint32_t stencil, bool clearTarget,
                  bool clearDepth, bool clearStencil);
    HRESULT GetRenderState(uint32_t state, uint32_t* value);
    // The renderer's last completed frame; zeros without a renderer.
    const GFXRenderStats& GetRenderStats() const;
    // Draw calls of every kind in the last presented frame. Any thread.
    uint32_t GetLastFrameDrawCalls() const { return m_LastFrameDrawCalls.load(); }
    // Of those, the draws of several instances in one call.
    uint32_t GetLastFrameInstancedDrawCalls() const { return m_LastFrameInstancedDrawCalls.load(); }
    // Forwards to the renderer (DrawManagerForwards.cpp); E_FAIL without
    // one, the handle forms also for a null or unloaded handle.
    HRESULT SetPrimitiveTopology(uint32_t topology);
    HRESULT SetInputLayout(CInputLayoutWrapper* layout);
    HRESULT SetVertexBuffer(uint32_t stream, CVertexBufferWrapper* buffer, uint32_t offset, uint32_t stride);
    HRESULT SetIndexBuffer(CIndexBufferWrapper* buffer);
    HRESULT Draw(uint32_t vertexCount, uint32_t firstVertex);
    HRESULT DrawIndexed(int32_t baseVertexIndex, uint32_t firstIndex, uint32_t vertexCount, uint32_t primitiveCount);
    HRESULT DrawMeshSubset(IGFXMesh* mesh, uint32_t subset);
    // Texture stage 0's colour operation and first colour argument (engine
    // values, GFXTextureStages.h): read together so that a draw of
    // untextured vertex colours can put back what it changed. The get
    // leaves the outputs as they are on failure.
    HRESULT GetStageColorOperation(uint32_t* operation, uint32_t* argument1);
    HRESULT SetStageColorOperation(uint32_t operation, uint32_t argument1);
    // Stage 0 samples no texture until one is set again.
    HRESULT UnbindStageTexture();
    HRESULT SetStreamSourceFrequency(uint32_t stream, uint32_t value);
    HRESULT GetStreamSourceFrequency(uint32_t stream, uint32_t* value);
    HRESULT SetRenderTarget(uint32_t index, IGFXSurface* surface);
    HRESULT SetDepthStencilSurface(IGFXSurface* surface);
    HRESULT FilterTexture(CTextureWrapper* texture, uint32_t sourceLevel, uint32_t filter);
    // The device's highest multisample count; 0 without a renderer.
    int GetMaxMultisampleCount() const;
    HRESULT LoadSurfaceFromSurface(IGFXSurface* destination, const GFXRect* destinationRect, IGFXSurface* source,
                                   const GFXRect* sourceRect, uint32_t filter);
    HRESULT SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, IGFXSurface* surface);
    // The mesh of a text in a font; its out objects carry a reference each.
    HRESULT CreateTextMesh(const char* fontName, const char* text, float deviation, float extrusion, IGFXMesh** mesh,
                           IGFXMeshBuffer** adjacency);
    // The renderer's settings (borrowed); null without a renderer.
    IRendererSettings* GetRendererSettings() const;
    // Set by the windows once one of them has been drawn into a texture;
    // the game's frame reads it.
    void SetRenderedToTexture(bool rendered) { m_RenderedToTexture.store(rendered); }
    bool IsRenderedToTexture() const { return m_RenderedToTexture.load(); }

    // Set while a window tree is drawn into the 3D scene: the window nodes
    // and the strip engine then use the 3D screen-space draws. Any thread.
    void SetWindowIn3D(bool in3D) { m_WindowIn3D.store(in3D); }
    bool IsWindowIn3D() const { return m_WindowIn3D.load(); }
    // Off: every window node skips its text (a window drawn into a texture
    // without its text). On by default. Any thread.
    void SetTextEnabled(bool enabled) { m_TextEnabled.store(enabled); }
    bool IsTextEnabled() const { return m_TextEnabled.load(); }
    // Off: the frame leaves out the debug statistics (the overlay, see
    // SetOverlay), as a window drawn into a texture must. On by default.
    // Any thread.
    void SetDebugStatisticsEnabled(bool enabled) { m_DebugStatisticsEnabled.store(enabled); }
    bool IsDebugStatisticsEnabled() const { return m_DebugStatisticsEnabled.load(); }

    // --- The frame's defaults and the device state (DrawManagerFrame.cpp).
    // The sampling of the frame's default states: linear (the default) or
    // point.
    void SetTextureFiltering(bool linear) { m_LinearFiltering = linear; }
    // The frame's multisample antialias state; Initialize turns it on when
    // the device has samples.
    void SetAntialiasing(bool enabled) { m_Antialiasing = enabled; }
    // What every frame starts from: dithering, Z, lighting and normalised
    // normals on, no culling, sampler 0 filtered and clamped, antialiasing
    // as set, solid fill, source-alpha blending, stage 0 modulating texture
    // and diffuse, a white ambient colour and a white directional light 0
    // along +z. E_FAIL without a renderer, else the first failure (every
    // state is still tried).
    HRESULT SetDefaultRenderStates();
    // The viewport over the whole screen size, depth 0..1. E_FAIL without a
    // renderer. Graphics thread.
    HRESULT ResetViewport();
    // A left-handed perspective of pi/4 vertically, the screen's aspect and
    // depth 1..1000, kept and set as the projection. E_FAIL without a
    // renderer (logged when the renderer refuses it). Graphics thread.
    HRESULT SetDefaultProjection();
    // The default projection, m[row * 4 + column]; zeros before the first.
    const float* GetDefaultProjection() const { return m_Projection; }
    // The whole target, one buffer each; E_FAIL without a renderer.
    // colour is packed ARGB. Graphics thread.
    HRESULT ClearTarget(uint32_t colour);
    HRESULT ClearDepth(float depth);
    HRESULT ClearStencil(uint32_t value);
    HRESULT GetViewport(GFXViewport* viewport);
    HRESULT SetViewport(const GFXViewport& viewport);
    // The root's tree as the GUI draws it: the deferred text's frame is
    // opened before the tree, and after it the strip engine's last batch
    // and then the queued text are drawn, so text lies over the images of
    // the windows below it. Nothing of the tree without a root; the strip
    // engine and the text are skipped where they do not exist. Graphics
    // thread, inside the frame's scene.
    void RenderRootWithGui();
    // A frame's drawing of a given tree into whatever target is set, without
    // waiting and without presenting: the tree is swapped in (the state its
    // builder handed over becomes the drawn state), the frame's default
    // states are set, the tree is drawn as RenderRootWithGui draws the root,
    // then the debug statistics while they are switched on. The draw
    // manager's own roots are left as they are, so the shell's next window
    // tree is still drawn by the next frame. Inside a scene the caller
    // began; E_FAIL without a device or tree. Graphics thread.
    HRESULT RenderTreeWithoutPresent(CDrawManagerNode* root);
    // Presents the driver failed in a row (reset by one that succeeds).
    static uint32_t GetDriverErrorCount();

    static constexpr uint32_t MAX_POINT_LIGHTS = 4;
    struct SPointLight
    {
        float position[3] = {};
        float colour[4] = {};   // red, green, blue, alpha
        float range = 0.0f;
    };
    // Ignored once four lights are held. Any thread.
    void AddPointLight(const float position[3], const float colour[4], float range);
    void ClearPointLights();
    uint32_t GetPointLightCount();
    // False beyond the count.
    bool GetPointLight(uint32_t index, SPointLight& light);
    // The game's effects take the lights; the engine has none.
    virtual void LoadPointLightEffects() {}
    virtual void ReleasePointLightEffects() {}
    virtual void ApplyPointLights() {}
    // The world empties between games: the lights its maps placed go.
    void ResetPerGameData();
    // Called in order by Uninitialize while the device is still there;
    // null is ignored. Main thread, before Uninitialize.
    void AddShutdownCallback(void (*callback)());

    // The back-buffer size (a size of 0 asked of Initialize takes the size
    // the device was made with), or the size SetScreenSize put in its place.
    void GetScreenSize(int32_t& width, int32_t& height) const;
    // The size screen-space drawing assumes, until set back: a window drawn
    // into a texture of its own size sets that size around its drawing. S_OK.
    HRESULT SetScreenSize(int32_t width, int32_t height);
    uint32_t GetMultisampleCount() const { return m_MultisampleCount; }
    // (width, height) of the adapter's modes, ascending; filled by Initialize.
    const std::vector<std::pair<uint32_t, uint32_t>>& GetDisplayModes() const { return m_DisplayModes; }

    // The drawn cursor replaces the system's while shown: the shell's choice,
    // which UpdateCursorPosition hands to the device.
    void ShowCursor(bool show) { m_CursorShown = show; }
    bool IsCursorShown() const { return m_CursorShown; }

    // The animated cursor (CAnimatedMouseCursor) of a cursor folder and an
    // image in it, replacing the one there was. One is made only while the
    // shell uses the drawn cursor, or on the first creation of the process
    // (without a shell the drawn cursor counts as in use). Initialize makes
    // the default: "Gfx\Cursors\Default", "Arrow.png". Any thread; the
    // cursor calls are guarded by m_CursorLock.
    void CreateMouseCursor(platform::SWindow* window, bool fullScreen, const char* folder, const char* imageFile);
    void DestroyMouseCursor();
    // The shell's frame: the cursor's next frame when its tick is due.
    void UpdateMouseCursor(float seconds);
    // A GUI message for the drawn cursor: the update message (0x8042 in the
    // upper 16 bits, milliseconds in value) advances it; presses and
    // releases (the client position packed as (y << 16) | x) change nothing.
    void HandleCursorMessage(uint32_t code, uintptr_t value);
    // The cursor's image file within its folder; "" without a cursor or
    // after a change to a missing file.
    std::string GetMouseCursorImage();
    // Borrowed, null without one; only while nobody may replace it (tests).
    CAnimatedMouseCursor* GetMouseCursor() const { return m_Cursor.get(); }
    // The device's cursor goes to the shell's last mouse position, when the
    // drawn cursor is in use and the position lies on the back buffer. On
    // SDL the window system moves the cursor with the mouse; the position
    // matters only to devices that draw it themselves. Nothing on another
    // thread than the graphics thread. Called by the shell's cursor update.
    virtual void UpdateCursorPosition();
    // The device was lost: the cursor keeps its surfaces' names for the
    // restore; the fonts let go of their batches. Graphics thread.
    virtual void OnDeviceLost();
    // The device was reset: the cursor makes its surfaces again and sends
    // its image; the fonts draw again. 0. Graphics thread.
    virtual int OnDeviceRestored();

    // The draw tree the next frame makes its root and draws (one reference
    // kept; the one it replaces is released); a new tree clears the
    // rendered-to-texture flag. Null keeps the current root. Any thread.
    void SetNextRootNode(CDrawManagerNode* node);
    // Borrowed; graphics thread only.
    CDrawManagerNode* GetRootNode() const { return m_RootNode; }

    // Null is ignored. Without the graphics thread the task is performed at
    // once on the calling thread and queued only when it did not finish;
    // with it, it is only queued. The queue keeps its own reference.
    void AddTask(CDrawManagerTask* task);
    // Moves the incoming queue, in order, to the end of the working list.
    void TakeQueuedTasks();
    uint32_t GetTaskCount() const { return uint32_t(m_TaskList.size()); }
    // Tasks given to AddTask, and PerformTask calls made, since the start;
    // tasks waiting in the queue and the working list now. Any thread.
    uint32_t GetTasksAdded() const { return m_TasksAdded.load(); }
    uint32_t GetTasksPerformed() const { return m_TasksPerformed.load(); }
    uint32_t GetTasksWaiting();
    // Borrowed; null beyond the end. No lock: the working list is the task
    // pass's own.
    CDrawManagerTask* GetTask(uint32_t index) const;
    // Releases the completed tasks; the others keep their order.
    void RemoveCompletedTasks();
    // Releases every task, queued or working, without performing it.
    void ReleaseAllTasks();
    // The task pass: take the queued tasks, perform each once (raising the
    // attempt count of those that did not finish), remove the finished ones.
    void RunTaskPass();
    // The graphics thread's pass: the same, but it stops performing when the
    // thread is told to stop and, told to pause, signals that it is ready
    // to pause instead of performing a task. Null: the plain pass.
    void RunTaskPass(CThread* thread);
    // RunTaskPass.
    void RunTasks();

    // Releases the objects whose release was put off until the frame ended.
    // Nothing in the program puts a release off, so the list stays empty.
    void ReleaseQueuedObjects();

    // The GUI's fonts (made by the constructor, which registers every
    // "*.ttf" and then "*.otf" file of the working directory's "Fonts"
    // folder; deleted by Uninitialize). Borrowed; null after Uninitialize.
    CFontManager* GetFontManager() const { return m_FontManager.get(); }
    // CFontManager::AddFont; E_FAIL without a font manager.
    HRESULT AddFont(std::string& outKey, const char* face, int32_t height, bool bold, bool italic,
                    bool antialiased, bool create, bool immediate);
    // A font object of the description on the device, with a reference for
    // the caller. E_FAIL without a device or when the face cannot be made
    // (the caller logs its fallback). Graphics thread.
    virtual HRESULT CreateFont(const GFXFontDesc& desc, IGFXFont** font);
    // Fades the edges of the glyphs of code points 0..255: every texel with
    // an alpha a below 255 gets trunc(a x f), f = 0.9 above 250, 0.85 above
    // 240, 0.75 above 230, 0.65 above 220, 0.55 above 200, else 0.5. S_OK;
    // E_INVALIDARG without a font. Graphics thread.
    HRESULT FadeFontGlyphs(IGFXFont* font);
    // The faded alpha of one texel, as above.
    static uint8_t FadeGlyphAlpha(uint8_t alpha);

    // Device resources of the handles. Each returns S_OK or the renderer's
    // failure (E_FAIL without a renderer, E_INVALIDARG without a handle).
    //
    // With *handle null a handle is made (name and parameters stored in it)
    // and handed out with one reference; it is released again when the
    // creation fails. A given handle gets the parameters too, so it is made
    // again after a loss as it was made last. defer stores without creating.
    HRESULT CreateVertexBuffer(const char* name, CVertexBufferWrapper** handle, uint32_t bytes, uint32_t access,
                               uint32_t usage, bool defer);
    HRESULT CreateIndexBuffer(const char* name, CIndexBufferWrapper** handle, uint32_t bytes, bool indices32,
                              uint32_t access, uint32_t usage, bool defer);
    // elementCount -1 counts up to the end element; the handle keeps a copy.
    HRESULT CreateInputLayout(const char* name, CInputLayoutWrapper** handle, const GFXInputElement* elements,
                              int32_t elementCount, bool defer);
    // The rest make the resource of a given handle from what it stores; S_OK
    // without work when it is loaded.
    HRESULT CreateRenderTarget(CRenderTargetSurfaceWrapper* handle);
    // With the handle's device-surface flag, the device's own surface is
    // taken and its description copied into the handle. Otherwise a format
    // that is no depth format (D16_LOCKABLE, D32, D15S1, D24S8, D24X8,
    // D24X4S4, D16, D24FS8) is first replaced in the handle by the format of
    // the device's current depth-stencil surface, when there is one.
    HRESULT CreateDepthStencilSurface(CDepthStencilSurfaceWrapper* handle);
    // A blank texture of the handle's description, or the image of its file
    // or pack entry (see ETextureSource): the description then takes the
    // texture's size and format, the handle the image's size.
    HRESULT CreateTexture(CTextureWrapper* handle);
    // Cube and volume textures the same way: blank of the description, or
    // the cube or volume image of the file or pack entry, whose size, depth
    // and levels the description then takes.
    HRESULT CreateCubeTexture(CCubeTextureWrapper* handle);
    HRESULT CreateVolumeTexture(CVolumeTextureWrapper* handle);
    // An off-screen surface in system memory. An image handle (its image
    // flag, a pack path or no size) takes the size, format and texels of
    // the image file it is named after, or of that entry of its pack (E_FAIL
    // when the pack lacks it). A back-buffer handle takes back buffer 0 and
    // its description instead. The memory size is width x height x 4.
    HRESULT CreateSurface(CSurfaceWrapper* handle);
    // A handle standing for back buffer 0, its size and format read from the
    // back buffer at once; unless deferred it takes the surface too. Made as
    // the creation functions above make theirs; E_FAIL without a back buffer.
    HRESULT GetBackBufferSurface(const char* name, CSurfaceWrapper** handle, bool defer);
    HRESULT CreateSprite(CSpriteWrapper* handle);
    // The effect handle of a file (its ".fxo", or its ".fx" source compiled
    // now), made as the creation functions above make theirs.
    HRESULT LoadEffect(const char* path, CEffectWrapper** handle, bool defer);
    // The effect of a given handle from the file it is named after, with the
    // include folders of CreateIncludeParser.
    HRESULT CreateEffect(CEffectWrapper* handle);
    // A new parser for an effect's includes, owned by the caller: the
    // folders "gfx/fx/", "gfx/fx/fxo/" and "gfx/fx/include/" of the working
    // directory, in that order.
    virtual std::unique_ptr<CFXIncludeParser> CreateIncludeParser();
    HRESULT Create3DText(C3DFontWrapper* handle);
    // Texture functions of effect files (DrawManagerTextureShader.cpp). The
    // GLSL source of the <TextureFunction> named entryPoint in file (a path,
    // or a name the resource index resolves) in *code: S_OK, else E_FAIL,
    // with "DirectX Shader Compiler Error (<file>): <why>." logged when
    // logErrors is set, and *code unchanged. profile names the use
    // ("tx_1_0": filling a texture); flags are accepted and change nothing.
    HRESULT CompileShaderFromFile(const char* file, const char* entryPoint, const char* profile, uint32_t flags,
                                  std::string* code, bool logErrors);
    // Fills every texel of level 0 of a flat texture with the texture
    // function entryPoint of code, drawn on the device. The renderer's
    // result; E_FAIL without a renderer or texture. Graphics thread.
    HRESULT FillTextureTX(IGFXTexture* texture, const char* code, const char* entryPoint);

    // Screen-space drawing through the effect "Gfx\\fx\\fxo\\ScreenSpace.fxo"
    // (DrawManagerScreenSpace.cpp). Graphics thread only.
    //
    // Takes the effect's techniques and parameters once the effect has
    // loaded: E_FAIL while it is missing or unloaded (the initialisation
    // task tries again each pass), else S_OK, with no handle set when the
    // handle yields no effect object.
    HRESULT InitScreenSpaceEffect();
    // Draw from the vertex (and index) buffer the caller set, with the
    // caller's input layout, once per pass of the technique the textures
    // choose: none, the texture, the texture and its mask (the mask wins
    // over wrapped), or the texture with wrapping addressing (2D,
    // non-indexed only). Positions are pixels (x right, y down) carrying
    // the usual -0.5 offset of pixel centres; the 3D forms take the render
    // states' world-view-projection instead. E_FAIL, without drawing, while
    // the effect is missing or unloaded, for a missing technique and for a
    // primitive count of 0 (DrawScreenSpace); the technique's result else.
    HRESULT DrawScreenSpace(uint32_t primitiveCount, uint32_t startVertex, CTextureWrapper* texture,
                            CTextureWrapper* mask, bool wrapped);
    HRESULT DrawScreenSpace3D(uint32_t primitiveCount, uint32_t startVertex, CTextureWrapper* texture,
                              CTextureWrapper* mask);
    HRESULT DrawScreenSpaceIndexed(int32_t baseVertexIndex, uint32_t firstIndex, uint32_t vertexCount,
                                   uint32_t primitiveCount, CTextureWrapper* texture, CTextureWrapper* mask);
    HRESULT DrawScreenSpaceIndexed3D(int32_t baseVertexIndex, uint32_t firstIndex, uint32_t vertexCount,
                                     uint32_t primitiveCount, CTextureWrapper* texture, CTextureWrapper* mask);
    // Borrowed; null until Initialize found the effect.
    CEffectWrapper* GetScreenSpaceEffect() const { return m_ScreenSpaceEffect; }

protected:
    // The renderer Initialize starts, with a reference for the caller, made
    // but without a device: the component factory's, for the window.
    virtual HRESULT CreateRenderer(platform::SWindow* window, IRenderer** renderer);

    // The steps a frame is made of, for a draw manager that paces and
    // lights its own frames. Graphics thread.
    //
    // Borrowed; null without a renderer.
    IRenderer* GetFrameRenderer() const { return m_Renderer; }
    // A tree was handed in that no frame has taken yet. Any thread.
    bool HasNextRootNode();
    // The next root, when there is one, becomes the root.
    void SwapRootNodes();
    // RenderRootWithGui's steps for any tree (null: no tree, the strips and
    // the text still flushed); the tree's draw result, S_OK without a tree.
    HRESULT RenderTreeWithGui(CDrawManagerNode* root);
    // The shell's statistics overlay, while the debug statistics are on.
    void DrawDebugOverlay();
    // The renderer's per-frame statistics rolled; the frame's draw calls kept.
    void RollFrameStatistics();
    // A present or a draw found the device lost: the flag is set and the
    // shell's handler told.
    void HandleLostDevice();
    // The presents the driver failed in a row, from a present's result.
    void NotePresentResult(HRESULT presented);
    // A drawn frame: counted, then the painter buffers' collection, every
    // 30th frame the effect scripts' and every 60th the resource cache's
    // and the animation core's.
    void CountDrawnFrame();

private:
    // The component factory's animation core, beside whichever renderer
    // CreateRenderer made; its failure fails Initialize.
    HRESULT CreateAnimationCore();
    void ReleaseRenderer();
    HRESULT FetchBackBuffer();
    void ClearToBackground();
    HRESULT FailValidation(HRESULT error);
    // ValidateDevice's attempts on the thread that holds the device; the
    // device-lost flag is left to the caller.
    HRESULT ResetLostDevice();
    void PerformTask(CDrawManagerTask* task);
    // kind: the GFXTEXTURETYPE the entry is read as.
    HRESULT CreatePackTexture(CTextureWrapper* handle, IGFXTexture** texture, GFXImageInfo* info, uint32_t kind);
    // The image of a file or pack handle as a texture of kind.
    HRESULT CreateImageTexture(CTextureWrapper* handle, IGFXTexture** texture, GFXImageInfo* info, uint32_t kind);
    struct SScreenSpaceDraw;
    // Initialize's step: the effect asked for, its handles taken now when it
    // has loaded, else by a queued CInitialize2DScreenSpaceEffectTask.
    void LoadScreenSpaceEffect();
    void ReleaseScreenSpaceEffect();
    void ReleaseScreenSpaceHandles();
    HRESULT DrawScreenSpaceWith(const SScreenSpaceDraw& draw);
    void RunShutdownCallbacks();

    std::unique_ptr<CLib3DComponentFactory> m_Factory;
    IRenderer* m_Renderer = nullptr;               // one reference
    IAnimationCore* m_AnimationCore = nullptr;     // one reference, taken from the factory
    platform::IGfxDevice* m_Device = nullptr;      // one reference, taken from the renderer
    IGFXSurface* m_BackBuffer = nullptr;           // one reference; let go around a reset
    bool m_SoftwareVertexProcessing = false;
    int32_t m_AdapterIndex = -1;                  // -1: the first
    int32_t m_MipLevelCap = -1;                   // -1: none
    std::atomic<bool> m_GraphicsThreadEnabled{false};
    std::unique_ptr<CGraphicsThread> m_GraphicsThread;   // main thread only
    // Set before the thread can perform a task and cleared once it has
    // stopped: what other threads (the tasks themselves) ask.
    std::atomic<bool> m_GraphicsThreadRunning{false};
    bool m_ShutDown = false;
    std::atomic<bool> m_DeviceReady{false};       // Initialize succeeded
    std::atomic<bool> m_DeviceLost{false};
    DeviceLostHandler m_DeviceLostHandler = nullptr;   // set before the first frame
    void* m_DeviceLostContext = nullptr;               // borrowed
    int32_t m_ScreenWidth = 0;
    int32_t m_ScreenHeight = 0;
    uint32_t m_MultisampleCount = 0;
    std::atomic<uint32_t> m_FramesRendered{0};
    std::atomic<uint32_t> m_LastFrameDrawCalls{0};
    std::atomic<uint32_t> m_LastFrameInstancedDrawCalls{0};
    OverlayFunction m_Overlay = nullptr;
    void* m_OverlayContext = nullptr;   // borrowed: the overlay's owner
    std::atomic<uint32_t> m_TasksAdded{0};
    std::atomic<uint32_t> m_TasksPerformed{0};
    std::atomic<bool> m_LostDeviceReleased{false};   // by the graphics thread
    std::atomic<bool> m_ResourceRestorePending{false};
    uint32_t m_ScriptCollectionFrames = 0;        // frames since the effect scripts' last collection
    uint32_t m_CollectionFrames = 0;              // frames since the cache's last collection
    bool m_LinearFiltering = true;
    bool m_Antialiasing = false;
    std::atomic<bool> m_RenderedToTexture{false};
    std::atomic<bool> m_WindowIn3D{false};
    std::atomic<bool> m_TextEnabled{true};
    std::atomic<bool> m_DebugStatisticsEnabled{true};
    float m_Projection[16] = {};
    std::mutex m_PointLightLock;
    std::vector<SPointLight> m_PointLights;       // guarded by m_PointLightLock; at most four
    std::vector<void (*)()> m_ShutdownCallbacks;
    std::unique_ptr<GFXCaps> m_DeviceCaps;        // read at Initialize
    std::vector<std::pair<uint32_t, uint32_t>> m_DisplayModes;

    std::unique_ptr<CFontManager> m_FontManager;

    std::atomic<bool> m_CursorShown{false};
    std::mutex m_CursorLock;
    std::unique_ptr<CAnimatedMouseCursor> m_Cursor;   // guarded by m_CursorLock

    // Re-entrant: a batch's frame call may make or drop a scene.
    std::recursive_mutex m_SceneListLock;
    std::vector<CScene*> m_Scenes;                // borrowed; guarded by m_SceneListLock

    CDrawManagerNode* m_RootNode = nullptr;       // one reference; graphics thread only
    std::mutex m_RootNodeLock;
    CDrawManagerNode* m_NextRootNode = nullptr;   // one reference; guarded by m_RootNodeLock

    std::mutex m_TaskListLock;                    // before m_TaskQueueLock
    std::mutex m_TaskQueueLock;
    std::vector<CDrawManagerTask*> m_TaskQueue;   // incoming; one reference each
    std::vector<CDrawManagerTask*> m_TaskList;    // working; one reference each
    int32_t m_NextTaskId = 0;                     // guarded by m_TaskQueueLock

    // The screen-space effect and its handles, one reference each; graphics
    // thread only. Indexes: see DrawManagerScreenSpace.cpp.
    CEffectWrapper* m_ScreenSpaceEffect = nullptr;
    IGFXEffectTechnique* m_ScreenSpaceTechniques[7] = {};
    IGFXEffectParameter* m_ScreenSpaceParameters[5] = {};
};

// The one draw manager, or null. The global only points: DestroyDrawManager
// deletes what it points to.
CDrawManager* GetDrawManager();
void SetDrawManager(CDrawManager* drawManager);
// Deletes any draw manager, makes a plain one the global and initialises it;
// Initialize's result. The new draw manager stays the global on failure.
HRESULT CreateDrawManager(platform::SWindow* window, int32_t width, int32_t height, bool& windowed,
                          uint32_t& multisampleCount, bool softwareVertexProcessing);
// Deletes the draw manager and clears the global; nothing when there is none.
void DestroyDrawManager();
