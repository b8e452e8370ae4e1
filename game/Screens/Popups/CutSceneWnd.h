#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CInfoCardThreatLevelEntryWnd;
class CMessageData;
class CQuestDef;

// The quest cut-scene popup (popup kind 44, "CutSceneWnd", texts of the
// table "CutSceneWnd"): the large quest window with a picture, the quest's
// name and a scrolling text. For a quest on offer it adds the reward, the
// threat (a shield row in the level's colour) and the buttons to accept or
// decline it; every other report has Done alone. It takes the reports the
// quest state asks to show this way and every report text over 80
// characters, in the same request as the quest popup
// (CQuestPopupMessageData).
//
// Made hidden under the root window by the shell's initialisation and
// registered as the kind's window. An offer stays until answered (or the
// window hidden by other means, which answers nothing).
//
// Threads: game thread.
class CCutSceneWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CCutSceneWnd";
    static constexpr const char* WINDOW_NAME = "CutSceneWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\CutSceneWnd.zudedo";
    static constexpr const char* STRING_TABLE = "CutSceneWnd";
    static constexpr int32_t POPUP_KIND = 44;
    static constexpr int32_t MODE_NONE = -1;
    static constexpr int32_t MODE_QUEST = 1;
    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,          // "Cutscene_Title"
        CONTROL_PICTURE = 1,        // "Cutscene_Masked_Picture"
        CONTROL_DONE = 2,           // "Cutscene_Button"
        CONTROL_NO = 3,             // "Cutscene_No_Button"
        CONTROL_YES = 4,            // "Cutscene_Yes_Button"
        CONTROL_TEXT = 5,           // "Cutscene_Text"
        CONTROL_SCROLL = 6,         // "Breaktrough_Selected_Text_Scroll"
        CONTROL_REWARD_TITLE = 7,   // "Cutscene_Reward_Title"
        CONTROL_REWARD_VALUE = 8,   // "Cutscene_Reward_Value"
        CONTROL_REWARD_IMAGE = 9,   // "Cutscene_Reward_Value_Image"
        CONTROL_THREAT_TITLE = 10,  // "Cutscene_Threat_Title"
        CONTROL_THREAT_VALUE = 11,  // "Cutscene_Threat_Value"
        CONTROL_THREAT_LIST = 12,   // "Cutscene_Threat_Image"
        CONTROL_COUNT = 13
    };

    // Hidden, a child of the parent; registers as the kind's window.
    explicit CCutSceneWnd(MWin* parent);
    // The threat row, never handed to its list for good, goes with it.
    ~CCutSceneWnd() override;

    void Initialize() override;
    // The threat row's layout beside the window's own.
    void LoadResources() override;
    int PollResources() override;
    // Shows a hidden window only.
    void Show() override;
    // The threat row leaves its list.
    void Hide(bool notifyParent = false) override;
    void ReleaseResources() override;
    // A CQuestPopupMessageData of a quest the player's quest state holds;
    // a quest not found ("CCutSceneWnd: No quest manager ..." logged) or a
    // request of another kind hides the window.
    void SetMessageData(CMessageData* data) override;
    // Done (2) hides, accept (4) and decline (3) answer the offer and hide.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // The button's action by control index; other indexes do nothing.
    void OnButton(uint32_t control);

    // The threat level shown for a spawn rating: the rating less one, and
    // level 0 for ratings of 1 and below (a rating below 0 clamps too).
    static size_t ThreatLevelIndex(int32_t spawnRating);

    int32_t GetMode() const { return m_Mode; }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    int32_t GetQuestId() const { return m_QuestId; }
    int32_t GetStatus() const { return m_Status; }
    // The picture file of the report shown; empty before one.
    const std::string& GetPictureFile() const { return m_PictureFile; }
    // Borrowed; null before a threat was shown.
    const CInfoCardThreatLevelEntryWnd* GetThreatRow() const { return m_ThreatRow; }
    CCustomListBox* GetThreatList() const { return m_ThreatList; }

private:
    void SetUpControls();
    void FillForStatus(const CQuestDef& def, const std::string& report, int32_t showText);
    void FillOffer(const CQuestDef& def);
    void ShowThreat(int32_t spawnRating);
    // The formatted text shown from its top; a quest without the text
    // warns and leaves it empty.
    void SetText(const std::string& text, const CQuestDef& def);
    void ShowDoneButton();
    void ShowControl(uint32_t index, bool show);
    void SetTextOf(uint32_t index, const char* text, bool button);

    int32_t m_Mode = MODE_NONE;
    std::string m_PictureFile;
    CCustomListBox* m_ThreatList = nullptr;             // control 12
    // The list as the destructor finds it: the window tree deletes the
    // controls before the window.
    CMWinHandle m_ThreatListHandle;
    CInfoCardThreatLevelEntryWnd* m_ThreatRow = nullptr;   // owned; in the list while a threat shows
    int32_t m_PlayerIndex = -1;
    int32_t m_QuestId = -1;
    int32_t m_Status = 0;
    bool m_ExtraLayoutsQueued = false;
};

// The one window; null before the shell made it and once it is deleted.
CCutSceneWnd* GetCutSceneWnd();
