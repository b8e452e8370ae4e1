#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/Popups/SovereignDialogScene.h"

#include <cstdint>
#include <memory>
#include <string>

class CFlavorText;
class CFlavorText_GenericTagReplacer;
class CMessageData;
class CPlayer;
class CTradeProposalWndMessageData;
class CUnitSceneViewWindow;

// The treaty proposal popup (popup kind 73, "TradeProposalWnd", texts of
// the table "TradeProposalWnd"): another player (as a rule a computer
// player) proposes a treaty to the local player, in its own words, with the
// treaty's name, the gold offered or demanded with it and the proposer's
// present attitude as a gauge; its sovereign speaks in the scene, in the
// mood of its relation. Accept (button 15, "R_YES") posts the acceptance
// (PostTreatyAnswer: the treaty signed and the gold moved by event, once,
// on every machine); refuse (16, "R_NO") changes nothing. A proposal of no
// treaty has one button ("R_OK") that changes nothing either.
//
// Made hidden under the root window by the shell's initialisation and
// registered as the kind's window; the popup manager holds the kind while
// automatic turns run, and a proposal shown then hides at once.
//
// Ownership: one reference on the request shown; the tag replacer lives
// until the next request or the resources' release.
// Threads: game thread.
class CTradeProposalWnd : public COrvaneFullscreenBackgroundWnd
{
public:
    static constexpr const char* CLASS_NAME = "CTradeProposalWnd";
    static constexpr const char* WINDOW_NAME = "TradeProposalWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\TradeProposalWnd.zudedo";
    static constexpr const char* STRING_TABLE = "TradeProposalWnd";
    static constexpr int32_t POPUP_KIND = 73;
    static constexpr int32_t RELATION_GAUGE_RANGE = 12;
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,            // "Trade_Proposal_Screen_Back"
        CONTROL_TITLE = 1,           // "Trade_Proposal_Title"
        CONTROL_QUESTION_BACK = 2,   // "Trade_Proposal_Question_Back"
        CONTROL_TEXT = 3,            // "Trade_Proposal_Text"
        CONTROL_SCENE = 4,           // "Trade_Proposal_Scene"
        CONTROL_TREATY_TITLE = 5,    // "Trade_Proposal_Treaty_Title"
        CONTROL_TREATY_VALUE = 6,    // "Trade_Proposal_Treaty_Value"
        CONTROL_GOLD_TITLE = 7,      // "Trade_Proposal_Offer_Title"
        CONTROL_GOLD_VALUE = 8,      // "Trade_Proposal_Offer_Value"
        CONTROL_FACTION_NAME = 9,    // "Trade_Proposal_Faction_Name_Title"
        CONTROL_FACTION_TINT = 10,   // "Trade_Proposal_Faction_Title_Tint"
        CONTROL_RELATION_TEXT = 11,  // "Trade_Proposal_Faction_Title"
        CONTROL_GAUGE_BACK = 12,     // "Trade_Proposal_Faction_Slider_Back"
        CONTROL_GAUGE = 13,          // "Trade_Proposal_Faction_Slider"
        CONTROL_CREST = 14,          // "Trade_Proposal_Thumb"
        CONTROL_ACCEPT = 15,         // "Trade_Proposal_Button_1"
        CONTROL_REFUSE = 16,         // "Trade_Proposal_Button_2"
        CONTROL_COUNT = 17
    };

    // Hidden, a child of the parent; registers as the kind's window.
    explicit CTradeProposalWnd(MWin* parent);
    ~CTradeProposalWnd() override;

    void Initialize() override;
    // Initialised once its layout is in.
    int PollResources() override;
    // Hides again at once while automatic turns run; else shows over the
    // captured game view and hides the main game window.
    void Show() override;
    // Once for a shown window: the sovereign's view put back, the request
    // let go, the main game window and the map's music back.
    void Hide(bool notifyParent = false) override;
    void ReleaseResources() override;
    // A CTradeProposalWndMessageData naming both players fills the window;
    // anything else leaves it empty, without buttons.
    void SetMessageData(CMessageData* data) override;
    // A button press: OnButton, then the window hides.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // Accept (15) posts the acceptance of a treaty that still exists; any
    // other control changes nothing.
    void OnButton(uint32_t control);

    // Borrowed; null while empty.
    const CTradeProposalWndMessageData* GetProposal() const { return m_Payload.Get(); }
    const std::string& GetAcceptKey() const { return m_AcceptKey; }
    const std::string& GetPendingTopic() const { return m_PendingTopic; }
    CUnitSceneViewWindow* GetSceneView() const { return m_SceneView; }

private:
    void SetUpControls();
    void ClearContents();
    void Fill(CTradeProposalWndMessageData& proposal, CPlayer& proposer, CPlayer& listener);
    void ShowTreatyTerms(const CTradeProposalWndMessageData& proposal);
    void ShowRelationGauge(CPlayer& proposer, const CPlayer& listener);
    // The listener's answer for the key onto its button; a key without a
    // flavour text leaves its button hidden.
    void AddResponse(const CFlavorText* proposalText, const char* key);
    void SetTextOf(uint32_t index, const char* text, bool button);

    CUnitSceneViewWindow* m_SceneView = nullptr;   // control 4
    CPlayer* m_Proposer = nullptr;                 // the world's
    CPlayer* m_Listener = nullptr;
    std::unique_ptr<CFlavorText_GenericTagReplacer> m_Replacer;
    std::string m_PendingTopic;
    std::string m_AcceptKey;                       // "R_YES" or "R_OK" on button 15
    SmartPtr<CTradeProposalWndMessageData> m_Payload;
    CSovereignDialogScene m_Scene;
};

// The one window; null before the shell made it and once it is deleted.
CTradeProposalWnd* GetTradeProposalWnd();
