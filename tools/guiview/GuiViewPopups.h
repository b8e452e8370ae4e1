#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CBasicGameShell;
class CGuiViewPopupManager;
class CGuiViewRunner;
class MWin;

// guiview's "--popups": popups 7, 9 and 7 queued with grouping (so they open
// as 7, 7, 9) in a popup manager of guiview's own, whose windows are popup
// screens made from the sample popup layouts; each one showing is closed
// with Enter pushed as the keyboard would, which its key map turns into
// its accept. The first one is drawn as the picture "popup".
//
// Threads: the game thread.
class CGuiViewPopups
{
public:
    enum class EStep
    {
        Wait,      // input pushed or a popup on its way: the next step after a frame or two
        Picture,   // the picture GetPictureName should be taken now
        Failed,
        Done,
    };

    CGuiViewPopups(MWin* root, CGuiViewRunner& runner);
    ~CGuiViewPopups();
    CGuiViewPopups(const CGuiViewPopups&) = delete;
    CGuiViewPopups& operator=(const CGuiViewPopups&) = delete;

    // picturesWanted: null when no pictures are saved.
    EStep Step(CBasicGameShell& shell, const CGuiViewRunner* picturesWanted);
    const std::string& GetPictureName() const { return m_PictureName; }

private:
    std::unique_ptr<CGuiViewPopupManager> m_Manager;
    CGuiViewRunner& m_Runner;
    bool m_Queued = false;
    bool m_PictureTaken = false;
    bool m_EnterPushed = false;
    MWin* m_Showing = nullptr;   // borrowed: the popup the last step saw open
    int32_t m_Steps = 0;
    std::string m_PictureName = "popup";
};
