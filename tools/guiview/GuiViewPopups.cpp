#include "tools/guiview/GuiViewPopups.h"

#include "tools/common/ToolInputPlayer.h"
#include "tools/guiview/GuiViewRunner.h"
#include "tools/guiview/GuiViewScreen.h"

#include "engine/GUI/MWin.h"
#include "engine/GUI/PopupQueue.h"
#include "engine/Shell/BasicGameShell.h"
#include "platform/window/InputEvents.h"

#include <string>

namespace
{
// The popups queued and the layouts they open with.
constexpr int32_t POPUP_FIRST = 7;
constexpr int32_t POPUP_SECOND = 9;
constexpr const char* POPUP_FIRST_LAYOUT = "GuiPopup7Wnd";
constexpr const char* POPUP_SECOND_LAYOUT = "GuiPopup9Wnd";
// More steps than three popups can take: something never opened or closed.
constexpr int32_t MAX_STEPS = 600;
} // namespace

// The game's own manager is the popup manager of the game's screens; this
// one opens the sample popups.
class CGuiViewPopupManager : public CPopupManager
{
public:
    CGuiViewPopupManager(MWin* root, CGuiViewRunner& runner) : m_Root(root), m_Runner(runner) {}

    void ShowPopup(size_t position) override
    {
        const int32_t id = GetRequestAt(position).m_PopupId;
        const char* layout = id == POPUP_FIRST ? POPUP_FIRST_LAYOUT : (id == POPUP_SECOND ? POPUP_SECOND_LAYOUT : nullptr);
        if (layout == nullptr) {
            return;
        }
        CGuiViewScreen* popup = CreateGuiViewScreen(m_Root, layout, m_Runner);
        if (popup == nullptr) {
            return;
        }
        BringGuiViewScreenToFront(*popup);
        m_Runner.PrintLine("popup %d opens %s", id, layout);
        m_Opening = popup;
        SetCurrentPopup(GetGuiViewScreenWindow(*popup), id);
    }

    // The popup opened last, until its textures are in and it shows.
    CGuiViewScreen* TakeOpening()
    {
        CGuiViewScreen* opening = m_Opening;
        if (opening != nullptr && ShowGuiViewScreenWhenReady(*opening)) {
            m_Opening = nullptr;
            return opening;
        }
        return nullptr;
    }
    bool IsOpening() const { return m_Opening != nullptr; }

private:
    MWin* m_Root;
    CGuiViewRunner& m_Runner;
    CGuiViewScreen* m_Opening = nullptr;   // borrowed: the tree owns it
};

CGuiViewPopups::CGuiViewPopups(MWin* root, CGuiViewRunner& runner)
    : m_Manager(std::make_unique<CGuiViewPopupManager>(root, runner)), m_Runner(runner)
{
}

CGuiViewPopups::~CGuiViewPopups() = default;

CGuiViewPopups::EStep CGuiViewPopups::Step(CBasicGameShell& shell, const CGuiViewRunner* picturesWanted)
{
    if (++m_Steps > MAX_STEPS) {
        return EStep::Failed;
    }
    if (!m_Queued) {
        m_Queued = true;
        m_Manager->QueuePopupById(POPUP_FIRST, true);
        m_Manager->QueuePopupById(POPUP_SECOND, true);
        m_Manager->QueuePopupById(POPUP_FIRST, true);
        std::string order;
        for (size_t i = 0; i < m_Manager->GetQueueLength(); ++i) {
            order += " " + std::to_string(m_Manager->GetRequestAt(i).m_PopupId);
        }
        m_Runner.PrintLine("> popups 7 9 7 queued grouped: the queue is%s", order.c_str());
        return EStep::Wait;
    }
    // A popup stays hidden until its textures are in, and the manager takes
    // a hidden popup for a closed one: it is not updated meanwhile (on the
    // graphics thread the textures take some frames).
    if (m_Manager->IsOpening()) {
        if (CGuiViewScreen* shown = m_Manager->TakeOpening()) {
            m_Showing = GetGuiViewScreenWindow(*shown);
            m_EnterPushed = false;
        }
        return EStep::Wait;
    }
    // Once a frame, as the shell's frame does for the game's manager.
    m_Manager->Update();
    if (m_Manager->IsOpening()) {
        return EStep::Wait;
    }
    if (m_Showing != nullptr && m_Manager->IsPopupShowing()) {
        if (picturesWanted != nullptr && !m_PictureTaken) {
            m_PictureTaken = true;
            return EStep::Picture;
        }
        if (!m_EnterPushed) {
            m_EnterPushed = true;
            m_Runner.PrintLine("> key Return");
            if (!platform::PushKey(shell.GetWindow(), "Return", true) ||
                !platform::PushKey(shell.GetWindow(), "Return", false)) {
                return EStep::Failed;
            }
        }
        return EStep::Wait;
    }
    if (m_Showing != nullptr) {
        m_Runner.PrintLine("popup %s closed", GetToolWindowName(m_Showing).c_str());
        // A closed window goes with the frames' deferred deletion.
        m_Showing->Close();
        m_Showing = nullptr;
    }
    return m_Manager->GetQueueLength() == 0 ? EStep::Done : EStep::Wait;
}
