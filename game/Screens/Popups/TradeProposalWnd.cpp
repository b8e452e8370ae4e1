/*
 * Presents a player's proposal to the listener and posts the answer when it is a Yes.
 * SetMessageData empties the window and hands the request to Fill, which holds the sovereign,
 * fills the text tags, looks up the proposal's words, adds the answer buttons and shows the terms
 * and the relation. A button press runs OnButton before Hide, because Hide drops the payload from
 * which the answer is posted. The members set for a request are what AddResponse and OnButton work
 * from, so ClearContents has to run between two requests.
 */
#include "game/Screens/Popups/TradeProposalWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Player/ConversationTagSets.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/PopupWindows.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/Popups/ConversationAnswers.h"
#include "game/Screens/Popups/SpeakerPopupScreen.h"
#include "game/Screens/Popups/TradeProposalWndMessageData.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/World/World.h"

#include <cstdio>
#include <new>

namespace
{
// SetUpControls uses the position as the control's index, so the order must match the CONTROL_
// constants.
constexpr const char* TRADE_PROPOSAL_CONTROL_NAMES[CTradeProposalWnd::CONTROL_COUNT] = {
    "Trade_Proposal_Screen_Back",
    "Trade_Proposal_Title",
    "Trade_Proposal_Question_Back",
    "Trade_Proposal_Text",
    "Trade_Proposal_Scene",
    "Trade_Proposal_Treaty_Title",
    "Trade_Proposal_Treaty_Value",
    "Trade_Proposal_Offer_Title",
    "Trade_Proposal_Offer_Value",
    "Trade_Proposal_Faction_Name_Title",
    "Trade_Proposal_Faction_Title_Tint",
    "Trade_Proposal_Faction_Title",
    "Trade_Proposal_Faction_Slider_Back",
    "Trade_Proposal_Faction_Slider",
    "Trade_Proposal_Thumb",
    "Trade_Proposal_Button_1",
    "Trade_Proposal_Button_2",
};

// Each key serves both as a field name in the proposal's flavor text and as the ending of a topic
// name; see AddResponse.
constexpr const char* TRADE_PROPOSAL_YES = "R_YES";
constexpr const char* TRADE_PROPOSAL_NO = "R_NO";
constexpr const char* TRADE_PROPOSAL_OK = "R_OK";
// The amount's text without the table's entry "GoldAmount".
constexpr const char* DEFAULT_GOLD_FORMAT = "%ld gildar";

// "%ld gildar" of the window's table with the amount truncated to whole
// gold; the format is checked so that a table's stray "%s" prints nothing
// it should not.
std::string FormatTradeProposalGold(const char* format, float amount)
{
    // The conversion cuts towards zero: 12.9 gives 12 and -12.9 gives -12.
    const long whole = long(amount);
    const char* used = format;
    // Only one "%ld" and no other conversion may stand in the table's text.
    int conversions = 0;
    bool valid = format != nullptr;
    // "%ld gildar" passes with a count of one. "%d" and "%5ld" are turned down although printf
    // knows them, and "100%%" passes the scan but fails below with a count of 0. A percent sign at
    // the very end finds the terminator in at[1] and fails without at[2] being read.
    for (const char* at = format; valid && *at != '\0'; ++at) {
        if (*at != '%') {
            continue;
        }
        // The second percent sign is skipped as well, or the next pass would take it for the start
        // of a conversion.
        if (at[1] == '%') {
            ++at;
        } else if (at[1] == 'l' && at[2] == 'd') {
            ++conversions;
            at += 2;
        } else {
            valid = false;
        }
    }
    if (!valid || conversions != 1) {
        // A null format falls back to the plain number without a warning.
        if (format != nullptr) {
            EchoDebugMessage("WARNING: TradeProposalWnd: the gold format \"%s\" is not one \"%%ld\"; the plain "
                             "amount is shown",
                             format);
        }
        used = "%ld";
    }
    char buffer[128];
    // Longer text is cut to 127 characters and the terminator.
    std::snprintf(buffer, sizeof(buffer), used, whole);
    return buffer;
}
} // namespace

CTradeProposalWnd::CTradeProposalWnd(MWin* parent)
    : COrvaneFullscreenBackgroundWnd(parent, TRADE_PROPOSAL_CONTROL_NAMES[CONTROL_BACK], 0)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    UseDefaultKeyMap(1);
    RegisterPopupWindow(CLASS_NAME, this);
}

CTradeProposalWnd::~CTradeProposalWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
}

void CTradeProposalWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    // Names classEditFieldWin directly, so an Initialize of COrvaneFullscreenBackgroundWnd would
    // be passed over.
    classEditFieldWin::Initialize();
}

int CTradeProposalWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return COrvaneFullscreenBackgroundWnd::PollResources();
}

void CTradeProposalWnd::Show()
{
    ShowSpeakerPopup(*this);
}

void CTradeProposalWnd::Hide(bool notifyParent)
{
    // A repeated Hide, or one before the controls exist, stops here, so the main window and the
    // map music are not brought back a second time.
    if (!IsInitialized() || IsHidden(false)) {
        return;
    }
    m_Scene.Release();
    // With the payload gone, OnButton ignores a press that arrives after closing.
    m_Payload.Reset();
    if (m_SceneView != nullptr) {
        m_SceneView->ResetScene();
    }
    HideSpeakerPopup(*this, notifyParent);
}

void CTradeProposalWnd::ReleaseResources()
{
    // ClearContents works on the controls, so it waits for them to exist; the replacer is dropped
    // either way.
    if (IsInitialized()) {
        ClearContents();
    }
    m_Replacer.reset();
    COrvaneFullscreenBackgroundWnd::ReleaseResources();
}

void CTradeProposalWnd::SetMessageData(CMessageData* data)
{
    Initialize();
    // Clearing comes before the checks, so a request of another type, or one lacking a player,
    // leaves an empty window and not the last proposal.
    ClearContents();
    auto* proposal = dynamic_cast<CTradeProposalWndMessageData*>(data);
    CPlayer* proposer = proposal != nullptr ? proposal->GetProposer() : nullptr;
    CPlayer* listener = proposal != nullptr ? proposal->GetListener() : nullptr;
    if (proposer == nullptr || listener == nullptr) {
        return;
    }
    // Both are set before Fill, because AddResponse reads the members and not Fill's parameters.
    m_Proposer = proposer;
    m_Listener = listener;
    Fill(*proposal, *proposer, *listener);
}

intptr_t CTradeProposalWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                          uintptr_t /*data*/)
{
    if (GetMWinCode(message) != MWIN_BUTTON_CLICKED) {
        return 0;
    }
    OnButton(message & 0xFFFFu);
    // Refusing, or acknowledging with "R_OK", passes through OnButton with nothing posted, and the
    // window closes all the same.
    Hide(true);
    return 1;
}

void CTradeProposalWnd::OnButton(uint32_t control)
{
    if (control != CONTROL_ACCEPT || !m_Payload || m_Proposer == nullptr || m_Listener == nullptr) {
        return;
    }
    // "R_OK" acknowledges a proposal of no treaty; a treaty type gone since
    // the proposal signs nothing and moves no gold (PostTreatyAnswer).
    if (m_AcceptKey != TRADE_PROPOSAL_YES) {
        return;
    }
    PostTreatyAnswer(*m_Proposer, *m_Listener, m_Payload->GetTreatyTypeId(), m_Payload->GetGoldOffer(),
                     m_Payload->GetGoldDemand());
}

void CTradeProposalWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(TRADE_PROPOSAL_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, TRADE_PROPOSAL_CONTROL_NAMES, CONTROL_COUNT);
    // Null when the control is missing or of another type; SetUpView, Play and the ResetScene
    // calls allow for that.
    m_SceneView = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_SCENE));
    // The proposer's sovereign stands in the view as in a conversation.
    CSovereignDialogScene::SetUpView(m_SceneView, this);
    if (MWin* gauge = GetControl(CONTROL_GAUGE)) {
        SetControlValueAndRange(CONTROL_GAUGE, 0, RELATION_GAUGE_RANGE, 0);
        // A gauge, not a control: clicks and the wheel leave it alone.
        gauge->SetMouseTransparent(true);
        gauge->SetDisabled(true, false);
    }
    if (MWin* crest = GetControl(CONTROL_CREST)) {
        crest->Initialize();
        // One layer is enough, as ShowRelationGauge writes only layer 0.
        SetMultilayerPictureFrameNumLayers(CONTROL_CREST, 1);
        SetControlMouseTransparent(CONTROL_CREST, true, false);
    }
}

void CTradeProposalWnd::ClearContents()
{
    m_Proposer = nullptr;
    m_Listener = nullptr;
    m_Scene.Release();
    m_Payload.Reset();
    m_Replacer.reset();
    m_PendingTopic.clear();
    m_AcceptKey.clear();
    if (m_SceneView != nullptr) {
        m_SceneView->ResetScene();
    }
    for (uint32_t index : {CONTROL_TEXT, CONTROL_TREATY_TITLE, CONTROL_TREATY_VALUE, CONTROL_GOLD_TITLE,
                           CONTROL_GOLD_VALUE}) {
        if (GetControl(index) == nullptr) {
            continue;
        }
        // Fill writes this control through SetFormattedText, so it is emptied the same way; the
        // others hold static text.
        if (index == CONTROL_TEXT) {
            SetFormattedText(index, "");
        } else {
            SetStaticText(index, "");
        }
    }
    // AddResponse shows a button again only when it has words for it, so an answer to the last
    // proposal cannot be pressed for this one.
    for (uint32_t button : {CONTROL_ACCEPT, CONTROL_REFUSE}) {
        if (GetControl(button) != nullptr) {
            HideControl(button, true, false);
        }
    }
}

void CTradeProposalWnd::Fill(CTradeProposalWndMessageData& proposal, CPlayer& proposer, CPlayer& listener)
{
    // The sovereign's head and mount items stay on it: only the view leaves
    // them out while the popup shows.
    m_Scene.HoldSovereign(proposer);
    // OnButton reads the treaty and the gold from here when the player answers, well after
    // SetMessageData has returned. AddResponse takes the topic from it too, so this must come
    // before the responses are added.
    m_Payload.Reset(&proposal);
    CWorld* world = GetWorld();
    // A theme called "Dawn" asks for the cue "Theme_Dawn_Full". If IsMajorFaction gives 0 or the
    // theme is empty, the music is left as it is. HideSpeakerPopup starts the map's arrangement
    // again in a running game.
    if (world != nullptr && proposer.IsMajorFaction() != 0) {
        const char* theme = proposer.GetMusicTheme();
        if (theme != nullptr && theme[0] != '\0') {
            char cue[256];
            std::snprintf(cue, sizeof(cue), "Theme_%s_Full", theme);
            world->PlaySubWindowMusic(cue, 1);
        }
    }
    // If the allocation fails the replacer stays null, and AddResponse then adds no buttons.
    m_Replacer.reset(new (std::nothrow) CFlavorText_GenericTagReplacer());
    if (m_Replacer) {
        SConversationTagInputs inputs;
        inputs.conversation = false;
        inputs.goldOffer = proposal.GetGoldOffer();
        inputs.goldDemand = proposal.GetGoldDemand();
        inputs.treatyTypeId = proposal.GetTreatyTypeId();
        // The tags have to be in place before the text lookups, here and in AddResponse, which are
        // given this replacer.
        FillConversationTags(*m_Replacer, proposer, listener, inputs);
    }
    SetTextOf(CONTROL_TITLE, GetString("Title", 0, 0), false);
    CFlavorTextManager* texts = GetFlavorTextManager();
    std::string words;
    const CFlavorText* chosen = texts != nullptr ? texts->GetFlavorText(proposal.GetTopic().c_str(), words,
                                                                        &proposer, &listener, nullptr,
                                                                        m_Replacer.get())
                                                 : nullptr;
    if (chosen == nullptr) {
        EchoDebugMessage("No Conversation Text found for %s", proposal.GetTopic().c_str());
        return;
    }
    if (GetControl(CONTROL_TEXT) != nullptr) {
        SetFormattedText(CONTROL_TEXT, words.c_str());
    }
    // A type id of -1 means that no treaty is proposed: there is one button to acknowledge it and
    // no terms. Other ids, 0 included, ask for Yes or No.
    if (proposal.GetTreatyTypeId() == -1) {
        AddResponse(chosen, TRADE_PROPOSAL_OK);
    } else {
        m_PendingTopic = proposal.GetTopic();
        AddResponse(chosen, TRADE_PROPOSAL_YES);
        AddResponse(chosen, TRADE_PROPOSAL_NO);
        ShowTreatyTerms(proposal);
    }
    // A proposer without a sovereign gets the words and buttons but no figure.
    if (CUnit* sovereign = m_Scene.GetSovereign()) {
        CSovereignDialogScene::Play(m_SceneView, sovereign, CSovereignDialogScene::GetAnimationForSpeaker(&proposer));
    }
    if (GetControl(CONTROL_QUESTION_BACK) != nullptr) {
        SetControlTintColor(CONTROL_QUESTION_BACK, proposer.GetFactionColor(), true);
    }
    ShowRelationGauge(proposer, listener);
}

void CTradeProposalWnd::ShowTreatyTerms(const CTradeProposalWndMessageData& proposal)
{
    SmartPtr<CTreatyType> type;
    type.Attach(GetTreatyTypeByIndex(proposal.GetTreatyTypeId()));
    // A treaty type that cannot be found leaves the terms as ClearContents emptied them.
    if (!type) {
        return;
    }
    SetTextOf(CONTROL_TREATY_TITLE, GetString("TreatyTitle", 0, 0), false);
    SetTextOf(CONTROL_TREATY_VALUE, type->GetDisplayName().c_str(), false);
    if (GetControl(CONTROL_TREATY_VALUE) != nullptr) {
        SetControlToolTipText(CONTROL_TREATY_VALUE, type->GetDescription().c_str(), TOOLTIP_WINDOW_BASIC);
    }
    // A demand goes before an offer: a demand of 50 beside an offer of 20 shows "DemandTitle" with
    // 50. With a demand of 0 the offer is shown, even if it is 0 as well.
    const bool demands = proposal.GetGoldDemand() != 0.0f;
    SetTextOf(CONTROL_GOLD_TITLE, GetString(demands ? "DemandTitle" : "OfferTitle", 0, 0), false);
    const char* format = GetString("GoldAmount", 1, 0);
    const std::string amount = FormatTradeProposalGold(format != nullptr ? format : DEFAULT_GOLD_FORMAT,
                                                       demands ? proposal.GetGoldDemand() : proposal.GetGoldOffer());
    SetTextOf(CONTROL_GOLD_VALUE, amount.c_str(), false);
}

void CTradeProposalWnd::ShowRelationGauge(CPlayer& proposer, const CPlayer& listener)
{
    SmartPtr<CPlayerRelationsType> relation;
    relation.Attach(proposer.GetRelationWith(listener.GetPlayerIndex()));
    // Players who have not met have no attitude to show: the gauge goes.
    for (uint32_t index = CONTROL_FACTION_NAME; index <= CONTROL_CREST; ++index) {
        // The loop relies on the relation's controls having consecutive indexes; one numbered
        // outside this run would be neither hidden nor shown with the rest. Showing matters too,
        // as the last proposer may have had no relation.
        if (GetControl(index) != nullptr) {
            HideControl(index, !relation, false);
        }
    }
    if (!relation) {
        return;
    }
    SetTextOf(CONTROL_FACTION_NAME, proposer.GetFactionShortName().c_str(), false);
    if (GetControl(CONTROL_CREST) != nullptr) {
        SmartPtr<CLogoType> crest;
        crest.Attach(proposer.GetLogoType());
        // Layer 0 is written for each proposer shown with a relation, with an empty path where
        // there is no logo type.
        SetMultilayerPictureFrame(CONTROL_CREST, 0, crest ? crest->GetMainLogo().c_str() : "", 1.0f, 1.0f, 1.0f,
                                  1.0f, nullptr);
    }
    if (GetControl(CONTROL_GAUGE) != nullptr) {
        SetControlValue(CONTROL_GAUGE, int32_t(relation->GetValue()));
    }
    const std::string key = relation->GetRelationsTextKey();
    // The words for the relation come from the "General" table, while the titles come from
    // GetString.
    SetTextOf(CONTROL_RELATION_TEXT, GetTableString("General", key.c_str(), 0, 0), false);
    if (GetControl(CONTROL_FACTION_TINT) != nullptr) {
        SetControlTintColor(CONTROL_FACTION_TINT, proposer.GetDisplayColor(0), true);
    }
}

void CTradeProposalWnd::AddResponse(const CFlavorText* proposalText, const char* key)
{
    CFlavorTextManager* texts = GetFlavorTextManager();
    // Each of these checks gives up just this one button; Fill goes on with the rest of the
    // window.
    if (m_Proposer == nullptr || m_Listener == nullptr) {
        EchoDebugMessage("ConversationWnd: Couldn't add response for %s, invalid speaker or listener.", key);
        return;
    }
    if (texts == nullptr) {
        EchoDebugMessage("ConversationWnd: Couldn't add response for %s, invalid flavortext manager.", key);
        return;
    }
    if (!m_Replacer) {
        EchoDebugMessage("ConversationWnd: Couldn't add response for %s, invalid tag replacer.", key);
        return;
    }
    // A topic "Peace" with the key "R_YES" gives "Peace_R_YES".
    const std::string joined = m_Payload->GetTopic() + "_" + key;
    std::string topic;
    // The proposal's text may name a topic of its own for the answer, in the field called like the
    // key. A missing or empty field falls back to the joined name.
    if (proposalText == nullptr || !proposalText->GetField(key, topic) || topic.empty()) {
        topic = joined;
    }
    // The listener speaks the answer.
    std::string answer;
    texts->GetFlavorText(topic.c_str(), answer, m_Listener, m_Proposer, nullptr, m_Replacer.get());
    // The second lookup is worth making only if the field named another topic; otherwise it would
    // repeat the first.
    if (answer.empty() && topic != joined) {
        texts->GetFlavorText(joined.c_str(), answer, m_Listener, m_Proposer, nullptr, m_Replacer.get());
    }
    // An answer without words keeps its button hidden.
    if (answer.empty()) {
        return;
    }
    // The std::string makes this compare the characters and not the two pointers.
    const bool refuse = std::string(key) == TRADE_PROPOSAL_NO;
    const uint32_t button = refuse ? CONTROL_REFUSE : CONTROL_ACCEPT;
    if (GetControl(button) == nullptr) {
        return;
    }
    if (!refuse) {
        // "R_YES" and "R_OK" share the accept button, and OnButton tells them apart by this key.
        // It is set only once the button is sure to be shown.
        m_AcceptKey = key;
    }
    SetButtonText(button, answer.c_str());
    HideControl(button, false, false);
}

// A missing control is skipped and null text becomes an empty string, so callers can pass on a
// table's answer without checking it.
void CTradeProposalWnd::SetTextOf(uint32_t index, const char* text, bool button)
{
    if (GetControl(index) == nullptr) {
        return;
    }
    if (button) {
        SetButtonText(index, text != nullptr ? text : "");
    } else {
        SetStaticText(index, text != nullptr ? text : "");
    }
}

CTradeProposalWnd* GetTradeProposalWnd()
{
    // The constructor and destructor register and unregister the window under this name. The cast
    // gives null for a null result or a window of another class.
    return dynamic_cast<CTradeProposalWnd*>(FindPopupWindow(CTradeProposalWnd::CLASS_NAME));
}
