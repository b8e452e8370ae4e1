/*
 * Prints process and popup events to stdout, stamped with a frame number while the watch is
 * started. The number comes from a small process that Start puts into the shell's own process list
 * and that counts its updates. The hooks are plain functions without a context, so they reach the
 * running watch through file-wide pointers, set by Start and cleared by Stop. Popup events are
 * hooked for the watch's whole life, process events only between Start and Stop.
 */
#include "ShellProcessWatch.h"

#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/PopupEvents.h"

#include <cstdio>

namespace
{
CShellProcessWatch* g_Watch = nullptr;
const CProcessManager* g_WatchedManager = nullptr;

constexpr const char* FRAME_COUNTER_NAME = "ShellPlayFrameCounter";

// The popup kinds of the message boxes: one, two or three buttons, a name,
// an injury report.
constexpr int32_t FIRST_MESSAGE_BOX_KIND = 61;
constexpr int32_t LAST_MESSAGE_BOX_KIND = 64;
// Never set back to zero, so a caller interested in one stretch of time compares two readings. It
// grows only while the popup hook is set.
uint32_t g_MessageBoxesOpened = 0;
} // namespace

// Counts the passes of the list it sits in. What the script starts after
// the command sits behind it, so a pass counts before those act in it.
class CShellProcessWatch::CFrameCounter : public CProcess
{
public:
    static constexpr uint32_t FRAME_COUNTER_TYPE = 0x53504652;   // "SPFR"

    // The reference points to the watch's own count, so the watch must outlive every update this
    // process gets.
    explicit CFrameCounter(uint32_t& frame) : CProcess(FRAME_COUNTER_TYPE), m_Frame(frame)
    {
        SetName(FRAME_COUNTER_NAME);
    }
    void OnUpdate(uint32_t elapsedMs) override
    {
        CProcess::OnUpdate(elapsedMs);
        ++m_Frame;
    }

private:
    uint32_t& m_Frame;
};

namespace
{
void PrintProcessEvent(const CProcessManager& manager, CProcessManager::EEvent event, const CProcess& process)
{
    // Events of other managers are dropped, and so are the counter's own, which are told by name.
    if (g_Watch == nullptr || &manager != g_WatchedManager || process.GetName() == FRAME_COUNTER_NAME) {
        return;
    }
    const char* mark = event == CProcessManager::EEvent::Added             ? "+"
                       : event == CProcessManager::EEvent::FollowUpStarted ? "+>"
                                                                           : "-";
    const std::string& name = process.GetName();
    std::printf("process: frame %u %s%s type %u\n", g_Watch->GetFrame(), mark,
                name.empty() ? "(unnamed)" : name.c_str(), unsigned(process.GetType()));
    std::fflush(stdout);
}
void PrintPopupEvent(EPopupEvent event, int32_t kind, const char* windowName)
{
    // Counted before the tests on the watch below, so boxes count even when Start was never
    // called. Both ends belong to the range: 61 and 64 count, 65 does not.
    if (event == EPopupEvent::Opened && kind >= FIRST_MESSAGE_BOX_KIND && kind <= LAST_MESSAGE_BOX_KIND) {
        ++g_MessageBoxesOpened;
    }
    const char* window = windowName != nullptr && windowName[0] != '\0' ? windowName : "(no window)";
    if (g_Watch != nullptr) {
        std::printf("popup: frame %u %s %d %s\n", g_Watch->GetFrame(), GetPopupEventName(event), int(kind), window);
    } else if (event == EPopupEvent::DroppedObsolete) {
        std::printf("popup: %s %d %s\n", GetPopupEventName(event), int(kind), window);
    } else {
        return;
    }
    std::fflush(stdout);
}
} // namespace

CShellProcessWatch::CShellProcessWatch()
{
    SetPopupEventHook(&PrintPopupEvent);
}

CShellProcessWatch::~CShellProcessWatch()
{
    Stop();
    SetPopupEventHook(nullptr);
}

int CShellProcessWatch::Start(CBasicGameShell& shell)
{
    // A second Start must not add another counter, which would raise the same count twice in each
    // pass.
    if (m_Manager != nullptr) {
        return 1;
    }
    CProcessManager* manager = shell.GetProcessManager();
    if (manager == nullptr) {
        return 0;
    }
    m_Counter = SmartPtr<CProcess>(new CFrameCounter(m_Frame));
    // Added before the event hook is set. The frame count is not reset here, so after a Stop it
    // goes on from where it was.
    manager->AddProcess(m_Counter);
    m_Manager = manager;
    g_Watch = this;
    g_WatchedManager = manager;
    CProcessManager::SetEventHook(&PrintProcessEvent);
    return 1;
}

void CShellProcessWatch::Stop()
{
    // Makes Stop harmless before Start, when called twice, or while another watch is the running
    // one.
    if (g_Watch != this) {
        return;
    }
    // Unhooked before the counter is killed and the pointers are cleared, so that no event is
    // printed for a watch being taken down.
    CProcessManager::SetEventHook(nullptr);
    if (m_Counter) {
        m_Counter->Kill();
        m_Counter = SmartPtr<CProcess>();
    }
    g_Watch = nullptr;
    g_WatchedManager = nullptr;
    m_Manager = nullptr;
}

uint32_t CountMessageBoxesOpened()
{
    return g_MessageBoxesOpened;
}
