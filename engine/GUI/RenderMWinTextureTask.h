#pragma once

#include "engine/DrawManagerTask.h"
#include "engine/GUI/MWinHandle.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <mutex>
#include <string>

class CDepthStencilSurfaceWrapper;
class CDrawManagerNode;
class CRenderTargetSurfaceWrapper;
class CTextureWrapper;
class IGFXSurface;
class MWin;

// Draws one window and its subtree into a texture instead of the screen,
// and saves the texture as a PNG when given a file name: labels, cards and
// snapshots of windows that other graphics then draw. The texture is a
// render target of the resource cache named after the window (or a given
// name) and sized like the window; the cache keeps it, so a later task for
// the same window draws into the same texture.
//
// The task waits while an image of the window's subtree is still loading
// (asked once the window's nodes are updated, where a window not drawn
// before makes its controls), or while the texture or its surfaces are not
// made yet: each task pass performs it again until it has drawn, or found
// nothing to draw (a window deleted or closing, a texture that cannot be
// made, no screen-space effect). Then it completes (IsCompleted).
//
// Threads: the window is only ever touched on the main thread. The task
// keeps a handle to it (reading null once the window is deleted) and does
// the window's half there: waiting for the painters, building the window's
// draw tree (shown for the moment when it is hidden), handing the window
// its texture and taking it back. Without the graphics thread that happens
// inside PerformTask, which then runs on the main thread; with it, the
// shell's frame calls PrepareWindowTextures on the main thread and the
// graphics thread's PerformTask draws the tree built there. A task lives
// in the list PrepareWindowTextures walks from its construction until its
// window's half is over; m_Lock guards what both halves share.
class CRenderMWinTextureTask : public CDrawManagerTask
{
public:
    // The texture is named after the window (MWin::GetUniqueName), made at
    // the window's size and handed to the window. screenOffset 1 moves the
    // window's left-top corner onto the texture's origin; a window drawn at
    // 0, 0 needs none. Main thread.
    CRenderMWinTextureTask(MWin* window, const char* saveFileName, uint32_t screenOffset);
    // The same with a texture of the given name, not handed to the window
    // until the task draws.
    CRenderMWinTextureTask(MWin* window, const char* textureName, const char* saveFileName,
                           uint32_t screenOffset);
    ~CRenderMWinTextureTask() override;

    // "CRenderMWinTextureTask"; derived tasks keep it.
    const char* GetTaskName() const final;
    // 0: the task always has work until performed.
    int CompleteIfReady() override;
    // True once drawn (or nothing to draw); false while it waits.
    bool PerformTask() override;

    // Nothing for a null window or once the texture exists; otherwise the
    // window and its texture, of the task's name when set, else of the
    // window's unique name (and then handed to the window). Main thread.
    void SetWindow(MWin* window);
    // Nothing for a null window, without a texture name or once the texture
    // exists; otherwise the window and a texture of the task's name and the
    // given size. Main thread.
    void CreateTarget(MWin* window, uint32_t width, uint32_t height);
    // 0 draws the window without its texts; 1 by default. Before queuing.
    void SetRenderTexts(uint32_t renderTexts) { m_RenderTexts = renderTexts; }
    uint32_t GetRenderTexts() const { return m_RenderTexts; }

    const std::string& GetTextureName() const { return m_TextureName; }
    const std::string& GetSaveFileName() const { return m_SaveFileName; }
    // With a reference for the caller; null until made.
    CTextureWrapper* GetTexture() const;
    // The window was drawn into the texture (and the file saved when asked).
    bool HasRendered() const;

    // The main thread's half of every live task: called once a frame by the
    // shell before the frame's task pass. Main thread.
    static void PrepareWindowTextures();
    // Tasks whose window's half is not over yet.
    static size_t GetPreparingCount();

protected:
    // The render-target switches, for derived tasks that draw elsewhere;
    // each forwards to the draw manager and answers E_POINTER without a
    // surface. Graphics thread.
    virtual HRESULT RestoreRenderTarget(uint32_t index, IGFXSurface* surface);
    virtual HRESULT SetRenderTarget(uint32_t index, CRenderTargetSurfaceWrapper* surface);
    virtual HRESULT RestoreDepthStencil(IGFXSurface* surface);
    virtual HRESULT SetDepthStencil(CDepthStencilSurfaceWrapper* surface);
    // Called at the end of the PerformTask that drew the texture, on the
    // thread that performs it. Nothing here.
    virtual void AfterRender() {}
    // The derived task's own main-thread step before the window's tree is
    // built, such as filling a window that several tasks share: false holds
    // the task back, and the step is asked again at the next preparation
    // (every frame, and inside PerformTask without the graphics thread).
    // Asked before the window is looked at, so a task may hand the base its
    // window here (SetWindow, CreateTarget). True here. Main thread.
    virtual bool PrepareWindow() { return true; }
    // Called once when the window's half is over: rendered true once the
    // window was drawn into the texture, false when there was nothing to
    // draw or the task was dropped unperformed. Nothing here. Main thread.
    virtual void OnWindowHalfFinished(bool /*rendered*/) {}

private:
    enum class EState
    {
        Waiting,     // the window's half is due: painters pending or no tree yet
        Prepared,    // the tree is built; the drawing half is due
        Rendered,    // drawn; the window's render texture goes back
        Abandoned,   // nothing to draw
        Finished,    // the window's half is over; out of the list
    };

    void Register();
    void MakeTexture(MWin* window, const char* name, uint32_t width, uint32_t height, bool handToWindow);
    // The window's half while the task waits. Main thread.
    void Prepare();
    // Takes back the window's texture once drawn or abandoned and leaves
    // the list. Main thread.
    void FinishOnMainThread();
    // The drawing half: false to wait for the next pass. Under m_Lock.
    bool Render();
    // The tree into the multisampled surface and it into the texture.
    HRESULT DrawIntoTexture();
    void ReleaseRoot();

    CMWinHandle m_Window;
    uint32_t m_RenderTexts = 1;
    std::string m_SaveFileName;
    std::string m_TextureName;
    uint32_t m_ScreenOffset = 0;
    CTextureWrapper* m_Texture = nullptr;   // one reference

    mutable std::mutex m_Lock;
    EState m_State = EState::Waiting;          // guarded by m_Lock
    CDrawManagerNode* m_Root = nullptr;        // the pool's reference; guarded by m_Lock
    // What the drawing half needs of the window, taken with the tree.
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Left = 0;
    int32_t m_Top = 0;
    bool m_Rendered = false;                   // guarded by m_Lock
    bool m_Registered = false;                 // main thread
    // Task passes spent waiting for the window's images, each counted only
    // after a preparation that found them not ready (some ten seconds of
    // frames at most).
    static constexpr uint32_t MAX_PAINTER_WAITS = 600;
    uint32_t m_PainterWaits = 0;               // guarded by m_Lock
    bool m_PreparedSinceWait = false;          // guarded by m_Lock
    bool m_PainterWarned = false;              // main thread
};
