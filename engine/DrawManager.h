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

class CDrawManagerNode;
class CDrawManagerTask;

// The one object between the game and the display device: it starts the
// device on the main window, renders and presents each frame, notices a lost
// device and restores it, and runs the draw tasks (CDrawManagerTask) that
// other code queues for the device. There is one, reached through
// GetDrawManager().
//
// For now a frame is a clear to the background colour and a present: the
// root node is only held for the scene drawing that will render it, and the
// cursor calls only record what they were told.
//
// Threads: the graphics thread (the main thread unless the graphics thread
// is enabled) initialises, renders, runs the task pass and restores the
// device. AddTask and IsDeviceLost may be called from any thread: the
// incoming queue is guarded by m_TaskQueueLock, the working list by
// m_TaskListLock (taken before m_TaskQueueLock), the lost flag is atomic.
class CDrawManager
{
public:
    CDrawManager();
    // Uninitialize.
    virtual ~CDrawManager();
    CDrawManager(const CDrawManager&) = delete;
    CDrawManager& operator=(const CDrawManager&) = delete;

    void SetSoftwareVertexProcessing(bool enabled) { m_SoftwareVertexProcessing = enabled; }
    bool IsSoftwareVertexProcessing() const { return m_SoftwareVertexProcessing; }
    // With the graphics thread AddTask only queues; without it (the default)
    // AddTask performs the task at once. Set before the first task.
    void SetGraphicsThreadEnabled(bool enabled) { m_GraphicsThreadEnabled = enabled; }
    bool IsGraphicsThreadEnabled() const { return m_GraphicsThreadEnabled; }

    // The device the next Initialize starts, replacing any other; without
    // one Initialize makes the OpenGL device. Tests and display-less runs
    // hand in a null device.
    // The draw manager takes a reference of its own; the caller keeps (and
    // releases) the one it had.
    void SetDevice(platform::IGfxDevice* device);
    // Borrowed; null until a device is set or made, and after Uninitialize.
    platform::IGfxDevice* GetDevice() const { return m_Device; }

    // Starts the device. windowed and multisampleCount are in/out as the
    // device describes them. On failure the device object stays, unstarted,
    // so a second attempt (at a safer size) uses the same kind of device;
    // the failure is logged once here and callers pick their fallback.
    virtual HRESULT Initialize(platform::SWindow* window, int32_t width, int32_t height, bool& windowed,
                               uint32_t& multisampleCount);
    // Releases the tasks and the device; runs once.
    virtual void Uninitialize();

    // One frame: clear and present. A nested frame (inside a frame already
    // drawing) never presents. E_FAIL without a device; the present's error
    // otherwise, with D3DERR_DEVICELOST marking the device lost.
    virtual HRESULT Render(bool nested = false);
    // Render(false).
    HRESULT RenderFrame();
    uint32_t GetFramesRendered() const { return m_FramesRendered; }

    bool IsDeviceLost() const { return m_DeviceLost.load(); }
    void SetDeviceLost(bool lost);
    // After a loss: S_OK and the device ready again once it can draw, E_FAIL
    // while it is still lost (try again on a later pass).
    HRESULT ValidateDevice();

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

    // The draw tree the next frame renders. Held, not yet drawn or reference
    // counted: the node type arrives with the scene drawing.
    void SetNextRootNode(CDrawManagerNode* node);
    CDrawManagerNode* GetRootNode() const { return m_RootNode; }
    CDrawManagerNode* GetNextRootNode() const { return m_NextRootNode; }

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
    // RunTaskPass.
    void RunTasks();

    // Releases the objects whose release was put off until the frame ended.
    // Nothing is put off yet.
    void ReleaseQueuedObjects();

private:
    platform::IGfxDevice* m_Device = nullptr;   // one reference held
    bool m_SoftwareVertexProcessing = false;
    bool m_GraphicsThreadEnabled = false;
    bool m_ShutDown = false;
    bool m_DeviceReady = false;                   // Initialize succeeded
    std::atomic<bool> m_DeviceLost{false};
    int32_t m_ScreenWidth = 0;
    int32_t m_ScreenHeight = 0;
    uint32_t m_MultisampleCount = 0;
    uint32_t m_FramesRendered = 0;
    std::vector<std::pair<uint32_t, uint32_t>> m_DisplayModes;

    bool m_CursorShown = false;
    uint32_t m_LastCursorCode = 0;
    uintptr_t m_LastCursorValue = 0;

    CDrawManagerNode* m_RootNode = nullptr;       // borrowed, see SetNextRootNode
    CDrawManagerNode* m_NextRootNode = nullptr;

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
