#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/Popups/SovereignDialogScene.h"

#include <cstdint>
#include <memory>
#include <string>

class CConversationPopupEntryWnd;
class CConversationPopupQuestChoiceWndMessageData;
class CConversationPopupWndMessageData;
class CCustomListBox;
class CFlavorText;
class CFlavorText_GenericTagReplacer;
class CMessageData;
class CPlayer;
class CSimpleConversationPopupWndMessageData;
class CUnit;
class CUnitSceneViewWindow;

// The conversation popup (popup kind 43, "ConversationPopupWnd"): another
// player speaks to the local player, who answers by choosing one row of
// responses. Three payloads (ConversationPopupWndMessageData.h):
//  - a conversation on a flavour-text topic ("Talk_DeclareWar"): the
//    speaker's sovereign in the scene with its mood towards the local
//    player, its words, and the responses the topic allows; the answer acts
//    (war, passage, tribute, knowledge, peace, a treaty, the diplomacy
//    screen) through the players' requests and posted deals;
//  - a quest choice: one row per option, the option answers the quest;
//    closed unchosen it answers -1;
//  - a campaign trigger's simple conversation: one answer, nothing acts.
// A conversation always has a row while there is a listener: without
// another response the goodbye row.
//
// A flavour text is shown as written, never used as a format: one whose
// written text holds a printf conversion ("%s") is broken data, reported as
// a WARNING and left out (an empty question, no row). What a tag fills in
// (a name a player typed) is not judged.
//
// While automatic turns run the popup manager keeps the request waiting; a
// Show then hides at once.
//
// Made hidden by the shell's window factory, registered as the kind's
// window (GetConversationPopupWnd).
//
// Ownership: the payload, the moving unit and the scene unit with one
// reference each while shown; the tag replacer owned until the next
// payload; speaker and listener are the world's (borrowed, cleared with the
// contents); the rows are the list's.
//
// Threads: game thread.
class CConversationPopupWnd : public COrvaneFullscreenBackgroundWnd
{
public:
    static constexpr int32_t POPUP_KIND = 43;
    static constexpr const char* CLASS_NAME = "CConversationPopupWnd";
    static constexpr const char* WINDOW_NAME = "ConversationPopupWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\ConversationPopupWnd.zudedo";
    static constexpr const char* STRING_TABLE = "ConversationPopupWnd";

    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_QUESTION_BACK = 2;
    static constexpr uint32_t CONTROL_QUESTION_TEXT = 3;
    static constexpr uint32_t CONTROL_SCENE = 4;
    static constexpr uint32_t CONTROL_ANSWERS_BACK = 5;
    static constexpr uint32_t CONTROL_ANSWERS = 6;
    static constexpr uint32_t CONTROL_COUNT = 7;

    static constexpr int32_t MODE_CONVERSATION = 0;
    static constexpr int32_t MODE_QUEST_CHOICE = 1;
    static constexpr int32_t MODE_SIMPLE = 2;

    explicit CConversationPopupWnd(MWin* parent);
    ~CConversationPopupWnd() override;

    // Once: the controls, the scene view, the response list, the popup key
    // map; then the base.
    void Initialize() override;
    // The row layout beside the window's own.
    void LoadResources() override;
    int PollResources() override;
    // Replaces what was shown with the payload (see the class comment); a
    // payload of another kind leaves the window empty.
    void SetMessageData(CMessageData* data) override;
    // Hidden at once while automatic turns run; otherwise over the captured
    // map, the main game window hidden.
    void Show() override;
    // Once per showing: the sovereign's view put back, the moving unit let
    // go on its way, an unanswered quest choice answered -1, everything
    // released, the main game window and the map music back.
    void Hide(bool notifyParent = false) override;
    // The moving unit stops where it is; then Hide.
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    void Refresh() override;
    void ReleaseResources() override;
    // A row of the response list chosen (0x8405, the row as the data): its
    // response, then Hide.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The response of the row with that window id, by mode; nothing for an
    // unknown or disabled row.
    void OnResponseChosen(uint16_t rowId);

    int32_t GetMode() const { return m_Mode; }
    const std::string& GetPendingProposal() const { return m_PendingProposal; }
    // Borrowed; null while empty.
    CPlayer* GetSpeaker() const { return m_Speaker; }
    CPlayer* GetListener() const { return m_Listener; }
    CUnit* GetMovingUnit() const { return m_MovingUnit.Get(); }
    CUnitSceneViewWindow* GetSceneView() const { return m_SceneView; }
    CCustomListBox* GetResponseList() const { return m_Responses; }
    const CFlavorText_GenericTagReplacer* GetTagReplacer() const { return m_Replacer.get(); }
    const CSovereignDialogScene& GetDialogScene() const { return m_Scene; }

protected:
    // The quest hears the option (from 0; -1 for none) through the
    // answering player (CPlayer::OnQuestChoiceMade).
    virtual void AnswerQuestChoice(int32_t playerIndex, int32_t questId, int32_t option);

private:
    void ClearContents();
    // False when the conversation stops: no rows, no scene.
    bool ShowConversation(CConversationPopupWndMessageData& payload);
    void ShowQuestChoice(const CConversationPopupQuestChoiceWndMessageData& payload);
    void ShowSimpleConversation(CSimpleConversationPopupWndMessageData& payload);
    void AddTopicResponses(const std::string& topic, const CConversationPopupWndMessageData& payload);
    // A conversation row, spoken by the listener; nothing without a text.
    void AddResponse(const std::string& topic, const char* key);
    // The goodbye row: its flavour text, else the window's "Goodbye".
    void AddResponseWithDefault(const char* text, const char* key);
    CConversationPopupEntryWnd* AddRow(const char* text, const char* key, bool tinted);
    // The listener's flavour text of the topic, its tags filled; empty for
    // none and for a broken text (warned).
    std::string FindResponseText(const std::string& topic) const;
    void PlayDialogScene();
    void AnswerConversation(const std::string& key);
    void ReleaseMovingUnit(bool clearDestination);

    CUnitSceneViewWindow* m_SceneView = nullptr;   // control 4; the window tree's
    CCustomListBox* m_Responses = nullptr;         // control 6; the window tree's
    SmartPtr<CUnit> m_SceneUnit;
    CPlayer* m_Speaker = nullptr;
    CPlayer* m_Listener = nullptr;
    SmartPtr<CUnit> m_MovingUnit;
    std::unique_ptr<CFlavorText_GenericTagReplacer> m_Replacer;
    int32_t m_Mode = MODE_CONVERSATION;
    std::string m_PendingProposal;
    int32_t m_QuestId = -1;
    int32_t m_QuestPlayer = -1;
    bool m_OptionChosen = false;
    SmartPtr<CMessageData> m_Payload;
    CSovereignDialogScene m_Scene;
    // The conversation's flavour text while its rows are made (the
    // manager's; borrowed).
    const CFlavorText* m_ChosenText = nullptr;
    bool m_RowLayoutQueued = false;
};

// The registered window, or null.
CConversationPopupWnd* GetConversationPopupWnd();

// A text that holds a printf conversion ("%s", "%d", "%ld"; "%%" is none):
// in a flavour text, broken data.
bool ConversationTextHoldsFormat(const std::string& text);
