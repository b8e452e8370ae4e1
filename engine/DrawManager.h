#pragma once

#include "platform/os/HResult.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform
{
class IGfxDevice;
struct SWindow;
} // namespace platform

class C3DFontWrapper;
class CGraphicsThread;
class CThread;
class CCubeTextureWrapper;
class CDepthStencilSurfaceWrapper;
class CDrawManagerNode;
class CDrawManagerTask;
class CEffectWrapper;
class CFXIncludeParser;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CLib3DComponentFactory;
class CRenderTargetSurfaceWrapper;
class CSpriteWrapper;
class CSurfaceWrapper;
class CTextureWrapper;
class CVertexBufferWrapper;
class CVolumeTextureWrapper;
class IGFXSurface;
class IGFXTexture;
class IRenderer;
struct GFXImageInfo;
struct GFXInputElement;
struct GFXRenderStats;

// The one object between the game and the display device: it has the
// component factory make the renderer on the main window, draws through
// that renderer (IRenderer) alone, renders and presents each frame, notices
// a lost device and restores it with every resource handle, makes the
// device resources of the handles, and runs the draw tasks
// (CDrawManagerTask) that other code queues for the device. There is one,
// reached through GetDrawManager().
//
// For now a frame is a clear to the background colour and a present: the
// root node is only held for the scene drawing that will render it, and the
// cursor calls only record what they were told.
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
    bool IsGraphicsThreadRunning() const;

    // Makes the renderer and its device: the preferences go to the
    // renderer's settings (the size, 2..16 samples or none, software vertex
    // processing when set), the settings are enumerated and the best ones
    // for the windowed flag chosen. windowed and multisampleCount are in/out
    // as the device was made. A second Initialize starts from a new
    // renderer. The failure is logged here once; callers pick their fallback.
    virtual HRESULT Initialize(platform::SWindow* window, int32_t width, int32_t height, bool& windowed,
                               uint32_t& multisampleCount);
    // Releases the tasks, the painter buffers, the global resource cache
    // (reporting one still referenced), the back buffer, the device and the
    // renderer; runs once.
    virtual void Uninitialize();

    // With a reference for the caller; null without a renderer.
    IRenderer* GetRenderer() const;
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

    // Forwards to the renderer; E_FAIL without one.
    HRESULT SetRenderState(uint32_t state, uint32_t value);
    HRESULT GetRenderState(uint32_t state, uint32_t* value);
    // The renderer's last completed frame; zeros without a renderer.
    const GFXRenderStats& GetRenderStats() const;

    // The back-buffer size.
    void GetScreenSize(int32_t& width, int32_t& height) const;
    uint32_t GetMultisampleCount() const { return m_MultisampleCount; }
    // (width, height) of the adapter's modes, ascending; filled by Initialize.
    const std::vector<std::pair<uint32_t, uint32_t>>& GetDisplayModes() const { return m_DisplayModes; }

    // The drawn cursor replaces the system's while shown.
    void ShowCursor(bool show) { m_CursorShown = show; }
    bool IsCursorShown() const { return m_CursorShown; }
    // A GUI message for the drawn cursor: a button press or release with the
    // client position packed as (y << 16) | x, or an update with milliseconds.
    void HandleCursorMessage(uint32_t code, uintptr_t value);
    uint32_t GetLastCursorCode() const { return m_LastCursorCode; }
    uintptr_t GetLastCursorValue() const { return m_LastCursorValue; }

    // The draw tree the next frame makes its root and draws (one reference
    // kept; the one it replaces is released). Null keeps the current root.
    // Any thread.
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
    // Nothing is put off yet.
    void ReleaseQueuedObjects();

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
    // An off-screen surface in system memory; a handle without a size is
    // named after an image file, whose size, format and texels it takes. A
    // back-buffer handle takes back buffer 0 and its description instead.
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

protected:
    // The renderer Initialize starts, with a reference for the caller, made
    // but without a device: the component factory's, for the window.
    virtual HRESULT CreateRenderer(platform::SWindow* window, IRenderer** renderer);

private:
    void ReleaseRenderer();
    // The next root, when there is one, becomes the root. Graphics thread.
    void SwapRootNodes();
    void ReleaseRootNodes();
    HRESULT FetchBackBuffer();
    void ClearToBackground();
    HRESULT FailValidation(HRESULT error);
    // kind: the GFXTEXTURETYPE the entry is read as.
    HRESULT CreatePackTexture(CTextureWrapper* handle, IGFXTexture** texture, GFXImageInfo* info, uint32_t kind);
    // The image of a file or pack handle as a texture of kind.
    HRESULT CreateImageTexture(CTextureWrapper* handle, IGFXTexture** texture, GFXImageInfo* info, uint32_t kind);

    std::unique_ptr<CLib3DComponentFactory> m_Factory;
    IRenderer* m_Renderer = nullptr;               // one reference
    platform::IGfxDevice* m_Device = nullptr;      // one reference, taken from the renderer
    IGFXSurface* m_BackBuffer = nullptr;           // one reference; let go around a reset
    bool m_SoftwareVertexProcessing = false;
    int32_t m_MipLevelCap = -1;                   // -1: none
    std::atomic<bool> m_GraphicsThreadEnabled{false};
    std::unique_ptr<CGraphicsThread> m_GraphicsThread;   // main thread only
    bool m_ShutDown = false;
    std::atomic<bool> m_DeviceReady{false};       // Initialize succeeded
    std::atomic<bool> m_DeviceLost{false};
    DeviceLostHandler m_DeviceLostHandler = nullptr;   // set before the first frame
    void* m_DeviceLostContext = nullptr;               // borrowed
    int32_t m_ScreenWidth = 0;
    int32_t m_ScreenHeight = 0;
    uint32_t m_MultisampleCount = 0;
    std::atomic<uint32_t> m_FramesRendered{0};
    uint32_t m_CollectionFrames = 0;              // frames since the cache's last collection
    std::vector<std::pair<uint32_t, uint32_t>> m_DisplayModes;

    bool m_CursorShown = false;
    uint32_t m_LastCursorCode = 0;
    uintptr_t m_LastCursorValue = 0;

    CDrawManagerNode* m_RootNode = nullptr;       // one reference; graphics thread only
    std::mutex m_RootNodeLock;
    CDrawManagerNode* m_NextRootNode = nullptr;   // one reference; guarded by m_RootNodeLock

    std::mutex m_TaskListLock;                    // before m_TaskQueueLock
    std::mutex m_TaskQueueLock;
    std::vector<CDrawManagerTask*> m_TaskQueue;   // incoming; one reference each
    std::vector<CDrawManagerTask*> m_TaskList;    // working; one reference each
    int32_t m_NextTaskId = 0;                     // guarded by m_TaskQueueLock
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
