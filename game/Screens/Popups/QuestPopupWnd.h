#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CMessageData;
class CQuestDef;

// The quest popup (popup kind 68, "QuestPopupWnd"): a small window over
// the main game screen with the quest's medallion, its name, one text and
// one button, for a short report of a local player's quest (offered,
// advanced, succeeded, failed). The button acknowledges the report; for a
// quest on offer it accepts the quest (the quest state decides what an
// acceptance means for a quest no longer on offer). Long reports go to the
// quest cut-scene popup (CCutSceneWnd) instead.
//
// A child of the main game window, made with it; the main screen's HUD is
// hidden while the popup shows.
//
// Ownership: one reference on the quest's definition while a report shows.
// Threads: game thread.
class CQuestPopupWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CQuestPopupWnd";
    static constexpr const char* WINDOW_NAME = "QuestPopupWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\QuestPopupWnd.zudedo";
    static constexpr int32_t POPUP_KIND = 68;
    // The button's text wherever a report only needs acknowledging.
    static constexpr const char* OK_TEXT = "OK";
    enum EControl : uint32_t
    {
        CONTROL_MEDALLION = 0,   // "Quest_Popup__Medallion_Image"
        CONTROL_TITLE = 1,       // "Quest_Popup_Title"
        CONTROL_BUTTON = 2,      // "Quest_Answer_Button_1"
        CONTROL_TEXT = 3,        // "Quest_Popup_Text"
        CONTROL_COUNT = 4
    };

    // Hidden, a child of the parent; registers as the kind's window.
    explicit CQuestPopupWnd(MWin* parent);
    ~CQuestPopupWnd() override;

    void Initialize() override;
    // Initialised once its layout is in.
    int PollResources() override;
    // The HUD hidden, then the status's sound.
    void Show() override;
    // Forgets the report and lets the HUD show again.
    void Hide(bool notifyParent = false) override;
    // A CQuestPopupMessageData of a quest the player's quest state holds;
    // anything else hides the window (a quest not found with an "ERROR: "
    // line).
    void SetMessageData(CMessageData* data) override;
    // The button accepts; the pointer's moves and clicks are taken.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The local player's answer: the offer accepted, the window hidden.
    void Accept();

    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    int32_t GetQuestId() const { return m_QuestId; }
    int32_t GetStatus() const { return m_Status; }
    const std::string& GetReportText() const { return m_ReportText; }

private:
    void SetUpControls();
    // Title, text and button for the status; a quest without the texts
    // warns and leaves the part empty.
    void Fill();
    void ShowTexts(const std::string& text, const char* button);

    int32_t m_PlayerIndex = -1;
    int32_t m_QuestId = -1;
    int32_t m_Status = 0;
    int32_t m_ShowText = 0;
    std::string m_ReportText;
    SmartPtr<CQuestDef> m_Def;
};

// The one window; null before the main game window made it and once it is
// deleted.
CQuestPopupWnd* GetQuestPopupWnd();
