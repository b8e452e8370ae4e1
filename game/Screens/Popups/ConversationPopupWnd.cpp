/*
 * Shows a message from another player, a quest's choice or a plain talk with a unit, and carries
 * out the answer picked. SetMessageData clears the popup, lets the payload's type choose the mode
 * and the rows, and then starts the scene. A picked row comes back through HandleMessage, which
 * answers by the row's key and then hides the popup. Hide settles what is still open, a halted
 * unit or an unanswered quest, before ClearContents wipes the state both depend on, so that order
 * must be kept.
 */
#include "game/Screens/Popups/ConversationPopupWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Objects/Unit.h"
#include "game/Player/ConversationTagSets.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/Popups/ConversationAnswers.h"
#include "game/Screens/Popups/ConversationPopupEntryWnd.h"
#include "game/Screens/Popups/ConversationPopupWndMessageData.h"
#include "game/Screens/Popups/SpeakerPopupScreen.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/DiplomacyOpeners.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// Indexed by control id; Initialize gives the controls these names before it creates them from the
// layout, so order and spelling both count.
constexpr const char* CONVERSATION_CONTROL_NAMES[CConversationPopupWnd::CONTROL_COUNT] = {
    "Conversation_Back",
    "Conversation_Title",
    "Concersation_Question_Back",
    "Conversation_Question_Text",
    "Conversation_Medallion_Image",
    "Conversation_Diologue_Answers_Back",
    "Conversation_Answers_List_Back",
};

constexpr const char* CONVERSATION_GOODBYE = "R_Goodbye";

CConversationPopupWnd* g_ConversationPopupWnd = nullptr;

// The topics whose answer is yes or no, the topic kept for the answer.
constexpr const char* CONVERSATION_PROPOSALS[] = {
    "Talk_LetsGangUp",  "Talk_ThreatenPlayer", "Talk_AskForPeace",          "Talk_ArrangeMarriage",
    "Talk_LetsDoATreaty", "Talk_HelpUs",       "TALK_TRADE_KNOWLEDGE_OFFER",
};

// Topics and keys are compared without regard to case, as they are written in mixed ways, such as
// "Talk_HelpUs" and "TALK_TRADE_KNOWLEDGE_OFFER".
bool ConversationIs(const std::string& text, const char* name)
{
    return platform::EqualsNoCase(text.c_str(), name);
}

void ConversationTint(classEditFieldWin& window, uint32_t control, const CPlayer* player)
{
    if (player == nullptr) {
        return;
    }
    // The colour is packed as 0xRRGGBB: 0x3366CC gives 51, 102 and 204.
    const uint32_t colour = player->GetFactionColor();
    window.SetControlTintColorRGB(control, int32_t((colour >> 16) & 0xFFu), int32_t((colour >> 8) & 0xFFu),
                                  int32_t(colour & 0xFFu));
}

// A broken text is shown as nothing rather than as a format's remains. The
// text is judged as written: a filled tag (a name a player typed) may hold
// anything.
std::string ConversationCheckedText(const CFlavorText* chosen, const std::string& shown,
                                    const CFlavorText_TagReplacer* replacer, const std::string& topic)
{
    if (chosen == nullptr) {
        return shown;
    }
    // The manager returns only the filled text, so each written variant is filled again with the
    // same replacer until one equals what is shown; that one is then judged.
    for (const std::string& written : chosen->GetTexts()) {
        std::string filled = written;
        if (replacer != nullptr) {
            replacer->ReplaceTags(written, filled);
        }
        if (filled != shown) {
            continue;
        }
        if (!ConversationTextHoldsFormat(written)) {
            return shown;
        }
        EchoDebugMessage("WARNING: ConversationWnd: the flavour text '%s' of '%s' holds a format conversion: '%s'; "
                         "it is left out",
                         chosen->GetInternalName(), topic.c_str(), written.c_str());
        return std::string();
    }
    // No variant matched, so there is nothing to judge and the text is shown as it came.
    return shown;
}

void ConversationResumeUnit(CUnit* unit, bool clearDestination)
{
    if (unit == nullptr) {
        return;
    }
    // The move is cancelled before the pause is lifted, so the unit does not set off again towards
    // its old destination.
    if (clearDestination) {
        unit->CancelMove();
    }
    unit->SetMovementPaused(false);
}
} // namespace

// Looks for a percent sign, optional digits, dots, dashes, l or h, and then a conversion letter.
// "%d" and "%5.2f" are found; "50%% more" and "100% sure" are not, the first being an escaped sign
// and the second having a space after it.
bool ConversationTextHoldsFormat(const std::string& text)
{
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        size_t next = at + 1;
        // A doubled sign is a literal percent; the search goes on after its second half, which
        // would otherwise be read as the start of a conversion.
        if (next < text.size() && text[next] == '%') {
            at = next;
            continue;
        }
        while (next < text.size() && (std::isdigit(static_cast<unsigned char>(text[next])) != 0 ||
                                      text[next] == '.' || text[next] == '-' || text[next] == 'l' ||
                                      text[next] == 'h')) {
            ++next;
        }
        if (next < text.size() && std::strchr("sdiufxXcpn", text[next]) != nullptr) {
            return true;
        }
    }
    return false;
}

CConversationPopupWnd* GetConversationPopupWnd()
{
    return g_ConversationPopupWnd;
}

CConversationPopupWnd::CConversationPopupWnd(MWin* parent)
    : COrvaneFullscreenBackgroundWnd(parent, CONVERSATION_CONTROL_NAMES[CONTROL_BACK], 1)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    // The first popup made stays the one GetConversationPopupWnd returns; the destructor clears
    // the pointer only if it is that one.
    if (g_ConversationPopupWnd == nullptr) {
        g_ConversationPopupWnd = this;
    }
}

CConversationPopupWnd::~CConversationPopupWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_ConversationPopupWnd == this) {
        g_ConversationPopupWnd = nullptr;
    }
    // The view and the list are only forgotten here, not deleted; the scene, the units and the
    // payload are references this popup holds and gives up.
    m_SceneView = nullptr;
    m_Responses = nullptr;
    m_Scene.Release();
    m_MovingUnit.Reset();
    m_SceneUnit.Reset();
    m_Payload.Reset();
}

void CConversationPopupWnd::Initialize()
{
    // Reached from both PollResources and SetMessageData, whichever comes first, so a second call
    // must do nothing.
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CONVERSATION_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, CONVERSATION_CONTROL_NAMES, CONTROL_COUNT);
    // Null when the layout lacks the control or gives it another type; the code that uses the view
    // and the list checks for that.
    m_SceneView = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_SCENE));
    CSovereignDialogScene::SetUpView(m_SceneView, this);
    m_Responses = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ANSWERS));
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

void CConversationPopupWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutQueued, {CConversationPopupEntryWnd::LAYOUT_FILE});
    if (!HasLayout() || classEditFieldWin::PollResources() == 0) {
        classEditFieldWin::LoadResources();
    }
}

int CConversationPopupWnd::PollResources()
{
    // A row layout the install lacks never loads: the rows then stand
    // without it, and the window still opens.
    std::string path;
    if (SUCCEEDED(ResolveFilePath(path, CConversationPopupEntryWnd::LAYOUT_FILE)) &&
        !IsExtraLayoutReady(CConversationPopupEntryWnd::LAYOUT_FILE)) {
        return 0;
    }
    // The controls can only be made once the layout is there, so this waits here for the first
    // poll that finds it.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

// Brings the popup back to having no message. It runs before each new message, on hiding and on
// releasing the resources, so nothing of one conversation, such as its pending topic or quest id,
// can steer the answer to the next.
void CConversationPopupWnd::ClearContents()
{
    SetFormattedText(CONTROL_QUESTION_TEXT, "");
    SetStaticText(CONTROL_TITLE, "");
    if (m_Responses != nullptr) {
        m_Responses->RemoveAllEntries();
    }
    m_Scene.Release();
    m_Speaker = nullptr;
    m_Listener = nullptr;
    m_MovingUnit.Reset();
    m_SceneUnit.Reset();
    m_Payload.Reset();
    m_Replacer.reset();
    // Conversation mode is harmless as the resting state: without a speaker and a listener
    // AnswerConversation does nothing.
    m_Mode = MODE_CONVERSATION;
    m_PendingProposal.clear();
    m_QuestId = -1;
    m_QuestPlayer = -1;
    m_OptionChosen = false;
    // Only a view that still shows a unit is reset.
    if (m_SceneView != nullptr && m_SceneView->GetUnit() != nullptr) {
        m_SceneView->ResetScene();
        m_SceneView->SetUnit(nullptr);
    }
}

// Fills the popup from one of three payload types. Null or any other record matches none and
// leaves it cleared, without even the Goodbye row, since there is no listener to say it.
void CConversationPopupWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    ClearContents();
    bool proceed = true;
    if (auto* conversation = dynamic_cast<CConversationPopupWndMessageData*>(data)) {
        proceed = ShowConversation(*conversation);
    } else if (const auto* choice = dynamic_cast<const CConversationPopupQuestChoiceWndMessageData*>(data)) {
        ShowQuestChoice(*choice);
    } else if (auto* simple = dynamic_cast<CSimpleConversationPopupWndMessageData*>(data)) {
        ShowSimpleConversation(*simple);
    }
    // The chosen text matters only while AddResponse builds this message's rows; it is dropped
    // before the popup waits for an answer.
    m_ChosenText = nullptr;
    if (!proceed) {
        return;
    }
    // A conversation whose answers all lacked a text would otherwise leave the player without a
    // row to click.
    if (m_Responses != nullptr && m_Responses->GetEntryCount() == 0) {
        AddResponseWithDefault(GetString("Goodbye", 0, 0), CONVERSATION_GOODBYE);
    }
    // Comes after the payload is read, since the scene depends on the mode, the speaker and the
    // unit set there.
    PlayDialogScene();
    ConversationTint(*this, CONTROL_QUESTION_BACK, m_Speaker);
    ConversationTint(*this, CONTROL_ANSWERS_BACK, m_Listener);
}

// Returns false when there is nothing to show, in which case the caller adds no Goodbye row, plays
// no scene and tints nothing.
bool CConversationPopupWnd::ShowConversation(CConversationPopupWndMessageData& payload)
{
    CWorld* world = GetWorld();
    CPlayer* speaker = world != nullptr ? world->GetPlayer(payload.GetSpeaker()) : nullptr;
    CPlayer* listener = world != nullptr ? world->GetPlayer(payload.GetListener()) : nullptr;
    if (speaker == nullptr || listener == nullptr || speaker == listener) {
        EchoDebugMessage("WARNING: ConversationWnd: the conversation '%s' names players %d and %d, not two players "
                         "of the game; nothing is shown",
                         payload.GetTopic().c_str(), int(payload.GetSpeaker()), int(payload.GetListener()));
        return false;
    }
    m_Speaker = speaker;
    m_Listener = listener;
    m_Scene.HoldSovereign(*speaker);
    m_Mode = MODE_CONVERSATION;
    m_Payload = &payload;
    if (speaker->IsMajorFaction() != 0) {
        const char* theme = speaker->GetMusicTheme();
        char cue[128];
        // A theme "North" gives the cue "Theme_North_Full"; a name too long for the buffer is cut,
        // not overrun.
        std::snprintf(cue, sizeof(cue), "Theme_%s_Full", theme != nullptr ? theme : "");
        world->PlaySubWindowMusic(cue, 1);
    }
    // If this allocation fails the question is still shown, but AddResponse refuses to add rows
    // and the Goodbye row takes their place.
    m_Replacer.reset(new (std::nothrow) CFlavorText_GenericTagReplacer());
    if (m_Replacer) {
        SConversationTagInputs inputs;
        inputs.otherPlayer = payload.GetOtherPlayer();
        inputs.goldOffer = payload.GetGoldOffer();
        inputs.goldDemand = payload.GetGoldDemand();
        inputs.treatyTypeId = payload.GetTreatyTypeId();
        FillConversationTags(*m_Replacer, *speaker, *listener, inputs);
    }
    // Kept so that the answer, or closing the popup, can release the unit that waits on this
    // conversation.
    m_MovingUnit = payload.GetUnit();
    char title[256];
    std::snprintf(title, sizeof(title), "- A Message from %s - ", speaker->GetFactionShortName().c_str());
    SetStaticText(CONTROL_TITLE, title);
    CFlavorTextManager* manager = GetFlavorTextManager();
    std::string text;
    m_ChosenText = manager != nullptr ? manager->GetFlavorText(payload.GetTopic().c_str(), text, speaker, listener,
                                                               nullptr, m_Replacer.get())
                                      : nullptr;
    if (m_ChosenText == nullptr) {
        EchoDebugMessage("No Conversation Text found for %s", payload.GetTopic().c_str());
        // Nothing to answer: no rows, no scene.
        m_Scene.Release();
        return false;
    }
    SetFormattedText(CONTROL_QUESTION_TEXT,
                     ConversationCheckedText(m_ChosenText, text, m_Replacer.get(), payload.GetTopic()).c_str());
    AddTopicResponses(payload.GetTopic(), payload);
    return true;
}

// Picks the answer keys for a topic; the first match ends the search. Where the key alone would
// not tell what was agreed to, the topic is kept in m_PendingProposal, which AnswerConversation
// reads for R_YES and R_NO.
void CConversationPopupWnd::AddTopicResponses(const std::string& topic, const CConversationPopupWndMessageData& payload)
{
    if (ConversationIs(topic, "Talk_DeclareWar")) {
        AddResponse(topic, "R_OK");
        return;
    }
    if (ConversationIs(topic, "Talk_EnteringForeignTerritory")) {
        AddResponse(topic, "R_LeaveTile");
        // War is offered as an answer only when no bond keeps the speaker from attacking the
        // listener.
        if (!m_Speaker->IsBoundNotToAttack(m_Listener->GetPlayerIndex())) {
            AddResponse(topic, "R_DeclareWar");
        }
        return;
    }
    if (ConversationIs(topic, "Talk_Greeting_RequestingPassage")) {
        // Between two people the passage is theirs to agree on elsewhere.
        if (!GetGameContext().IsMultiplayer() || m_Speaker->IsAI() || m_Listener->IsAI()) {
            AddResponse(topic, "R_Talk_Passage");
        }
        return;
    }
    for (const char* proposal : CONVERSATION_PROPOSALS) {
        if (ConversationIs(topic, proposal)) {
            m_PendingProposal = topic;
            AddResponse(topic, "R_YES");
            AddResponse(topic, "R_NO");
            return;
        }
    }
    if (ConversationIs(topic, "Talk_MoreTradeRoutesPlease")) {
        m_PendingProposal = topic;
        AddResponse(topic, "R_OK");
        return;
    }
    if (ConversationIs(topic, "Talk_WeHaveNewTechs")) {
        m_PendingProposal = topic;
        AddResponse(topic, "R_Goodbye");
        return;
    }
    // -1 stands for none in both fields. A topic not named above that carries another player or a
    // treaty type is still a proposal, and its R_YES is settled from the payload's own fields.
    if (payload.GetOtherPlayer() != -1 || payload.GetTreatyTypeId() != -1) {
        m_PendingProposal = topic;
        AddResponse(topic, "R_YES");
        AddResponse(topic, "R_NO");
        return;
    }
    AddResponse(topic, "R_OK");
}

// Empty when there is no manager, no text for the topic or a text left out for holding a format
// conversion. The two players are passed in the reverse order of the question's lookup.
std::string CConversationPopupWnd::FindResponseText(const std::string& topic) const
{
    CFlavorTextManager* manager = GetFlavorTextManager();
    std::string text;
    if (manager == nullptr) {
        return text;
    }
    // The listener answers.
    const CFlavorText* chosen =
        manager->GetFlavorText(topic.c_str(), text, m_Listener, m_Speaker, nullptr, m_Replacer.get());
    return ConversationCheckedText(chosen, text, m_Replacer.get(), topic);
}

// Adds the row for one key, with the text of the topic made from both: "Talk_DeclareWar" and
// "R_OK" look up "Talk_DeclareWar_R_OK". No row is added when no text is found.
void CConversationPopupWnd::AddResponse(const std::string& topic, const char* key)
{
    if (m_Speaker == nullptr || m_Listener == nullptr) {
        EchoDebugMessage("ConversationWnd: Couldn't add response for %s, invalid speaker or listener.", key);
        return;
    }
    CFlavorTextManager* manager = GetFlavorTextManager();
    if (manager == nullptr) {
        EchoDebugMessage("ConversationWnd: Couldn't add response for %s, invalid flavortext manager.", key);
        return;
    }
    if (!m_Replacer) {
        EchoDebugMessage("ConversationWnd: Couldn't add response for %s, invalid tag replacer.", key);
        return;
    }
    const std::string joined = topic + "_" + key;
    // The conversation's text may name the topic of each of its answers.
    std::string responseTopic = joined;
    // When the lookup fails the joined name is set again, so whatever it left in the string is not
    // used.
    if (m_ChosenText != nullptr && !m_ChosenText->GetField(key, responseTopic)) {
        responseTopic = joined;
    }
    std::string text = FindResponseText(responseTopic);
    // A topic named by the conversation's text may itself have no usable text; the joined name is
    // then tried as well.
    if (text.empty() && responseTopic != joined) {
        text = FindResponseText(joined);
    }
    if (!text.empty()) {
        AddRow(text.c_str(), key, true);
    }
}

// Like AddResponse, but a missing flavour text is replaced by the string "Goodbye" instead of
// losing the row. A text of "Goodbye" with the key "R_Goodbye" looks up "Goodbye_R_Goodbye"; a
// null text looks up "_R_Goodbye".
void CConversationPopupWnd::AddResponseWithDefault(const char* text, const char* key)
{
    if (m_Listener == nullptr) {
        EchoDebugMessage("ConversationWnd: Couldn't add response for %s/%s, no listening player.",
                         text != nullptr ? text : "", key);
        return;
    }
    if (GetFlavorTextManager() == nullptr) {
        EchoDebugMessage("ConversationWnd: Couldn't add response for %s/%s, invalid flavortext manager.",
                         text != nullptr ? text : "", key);
        return;
    }
    const std::string topic = std::string(text != nullptr ? text : "") + "_" + key;
    std::string shown = FindResponseText(topic);
    if (shown.empty()) {
        EchoDebugMessage("ConversationWnd: No response flavortext found for %s/%s - using defaults.",
                         text != nullptr ? text : "", key);
        const char* goodbye = GetString("Goodbye", 0, 0);
        shown = goodbye != nullptr ? goodbye : "";
    }
    if (AddRow(shown.c_str(), key, true) == nullptr) {
        EchoDebugMessage("ConversationWnd: Couldn't add response for %s/%s, entry couldn't be made.",
                         text != nullptr ? text : "", key);
    }
}

// Returns the row so the caller can still adjust it, or null when there is no list or no memory.
// Untinted rows are used for quest choices and simple talks.
CConversationPopupEntryWnd* CConversationPopupWnd::AddRow(const char* text, const char* key, bool tinted)
{
    if (m_Responses == nullptr) {
        return nullptr;
    }
    auto* row = new (std::nothrow) CConversationPopupEntryWnd(m_Responses, text, key);
    if (row == nullptr) {
        return nullptr;
    }
    if (tinted && m_Listener != nullptr) {
        row->SetTintColorIfChanged(m_Listener->GetFactionColor());
    }
    m_Responses->AddEntry(row, 0, true);
    return row;
}

void CConversationPopupWnd::ShowQuestChoice(const CConversationPopupQuestChoiceWndMessageData& payload)
{
    SetStaticText(CONTROL_TITLE, payload.questTitle.c_str());
    SetFormattedText(CONTROL_QUESTION_TEXT, payload.questionText.c_str());
    m_QuestId = payload.questId;
    m_QuestPlayer = payload.playerIndex;
    // The third image is preferred and the second stands in for it; with both empty the view's
    // background is left alone.
    const std::string& picture = !payload.thirdImage.empty() ? payload.thirdImage : payload.secondImage;
    if (m_SceneView != nullptr && !picture.empty()) {
        m_SceneView->SetBackgroundImage(picture.c_str());
    }
    for (size_t index = 0; index < payload.options.size(); ++index) {
        char key[24];
        // The key is the option's index as text, which OnResponseChosen turns back into the number
        // the quest receives.
        std::snprintf(key, sizeof(key), "%zu", index);
        CConversationPopupEntryWnd* row = AddRow(payload.options[index].c_str(), key, false);
        // Options beyond the end of the availability list count as open: with three options and
        // the list 1, 0 the first and third can be picked and the second cannot.
        const bool open = index >= payload.available.size() || payload.available[index] != 0;
        if (row != nullptr && !open) {
            // A closed option stays visible but cannot be selected, and OnResponseChosen turns
            // down a disabled row as well.
            row->SetDisabled(true, true);
            row->SetSelectable(false);
        }
    }
    m_Mode = MODE_QUEST_CHOICE;
    PlayQuestUpdatedSound();
}

// With a unit the popup takes its name as title and its owner as speaker; without one it shows
// only the text and a background picture. Either way there is a single row.
void CConversationPopupWnd::ShowSimpleConversation(CSimpleConversationPopupWndMessageData& payload)
{
    m_Mode = MODE_SIMPLE;
    CWorld* world = GetWorld();
    m_Listener = world != nullptr ? world->GetPlayer(payload.GetListener()) : nullptr;
    if (m_Listener != nullptr) {
        if (CUnit* unit = payload.GetUnit()) {
            m_SceneUnit = unit;
            const std::string title = "- " + unit->GetName() + " - ";
            SetStaticText(CONTROL_TITLE, title.c_str());
            SetFormattedText(CONTROL_QUESTION_TEXT, payload.conversationText.c_str());
            // The world needs no check here: a listener was found through it.
            m_Speaker = world->GetPlayer(unit->GetOwner());
            if (m_Speaker != nullptr && !payload.musicCue.empty()) {
                world->PlaySubWindowMusic(payload.musicCue.c_str(), 1);
            }
        } else {
            SetFormattedText(CONTROL_QUESTION_TEXT, payload.conversationText.c_str());
            if (m_SceneView != nullptr && !payload.backgroundImage.empty()) {
                m_SceneView->SetBackgroundImage(payload.backgroundImage.c_str());
            }
        }
    }
    // The row is added even when no listener was found, so the popup can be closed. Picking it
    // only closes the popup, as no answer is tied to this mode.
    AddRow(payload.answerText.c_str(), "0", false);
    m_Payload = &payload;
}

// A conversation plays the speaker's sovereign and a simple talk plays its unit; a quest choice
// plays no figure and keeps its background picture.
void CConversationPopupWnd::PlayDialogScene()
{
    const int32_t animation = CSovereignDialogScene::GetAnimationForSpeaker(m_Speaker);
    if (m_Mode == MODE_CONVERSATION && m_Speaker != nullptr) {
        CSovereignDialogScene::Play(m_SceneView, m_Scene.GetSovereign(), animation);
    } else if (m_Mode == MODE_SIMPLE && m_SceneUnit) {
        CSovereignDialogScene::Play(m_SceneView, m_SceneUnit.Get(), animation);
    }
}

void CConversationPopupWnd::Show()
{
    ShowSpeakerPopup(*this);
}

// Does nothing when already hidden, so an answer or a cancel that arrives twice settles things
// only once.
void CConversationPopupWnd::Hide(bool notifyParent)
{
    if (!IsInitialized() || IsHidden(false)) {
        return;
    }
    m_Scene.Release();
    // A unit that still has a destination when the popup closes loses it and is freed from its
    // pause, so none is left halted by a closed conversation.
    if (m_MovingUnit && m_MovingUnit->HasDestination()) {
        ReleaseMovingUnit(true);
    }
    // A quest choice closed without a pick is answered with option -1. This must come before
    // ClearContents, which resets the mode and the quest id.
    if (m_Mode == MODE_QUEST_CHOICE && !m_OptionChosen && m_QuestId >= 0) {
        // Once: the quest has its answer.
        m_OptionChosen = true;
        AnswerQuestChoice(m_QuestPlayer, m_QuestId, -1);
    }
    ClearContents();
    HideSpeakerPopup(*this, notifyParent);
}

int CConversationPopupWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    // Hide releases only a unit that still has a destination; releasing here first also frees one
    // that has none.
    ReleaseMovingUnit(true);
    Hide(true);
    return 1;
}

void CConversationPopupWnd::Refresh()
{
    COrvaneFullscreenBackgroundWnd::Refresh();
    if (m_SceneView != nullptr) {
        m_SceneView->ApplyPostEffectSettings();
    }
}

void CConversationPopupWnd::ReleaseResources()
{
    // The contents are cleared while the controls still stand, and only if they were ever made.
    if (IsInitialized()) {
        ClearContents();
    }
    COrvaneFullscreenBackgroundWnd::ReleaseResources();
}

intptr_t CConversationPopupWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                              uintptr_t data)
{
    if (GetMWinCode(message) != CCustomListBox::MSG_ROW_SELECTED) {
        return 0;
    }
    // The list tells its own id; the row comes along as the data, taken
    // only when it is one of this list's.
    const auto* row = reinterpret_cast<const CCustomListBoxEntry*>(data);
    // The pointer is only compared with the list's entries until it is found among them; it is not
    // read before that. A foreign row's message is still reported as handled.
    if (row == nullptr || m_Responses == nullptr || m_Responses->IndexOfEntry(row) < 0) {
        return 1;
    }
    // The answer comes before hiding, because Hide clears the mode, the players, the pending topic
    // and the quest id that the answer reads.
    OnResponseChosen(row->GetId());
    Hide(true);
    return 1;
}

void CConversationPopupWnd::OnResponseChosen(uint16_t rowId)
{
    CConversationPopupEntryWnd* row = nullptr;
    for (uint32_t index = 0; m_Responses != nullptr && index < m_Responses->GetEntryCount(); ++index) {
        CCustomListBoxEntry* entry = m_Responses->GetEntry(index);
        if (entry != nullptr && entry->GetId() == rowId) {
            row = dynamic_cast<CConversationPopupEntryWnd*>(entry);
            break;
        }
    }
    // An unknown id, a row of another class or a disabled row gives no answer.
    if (row == nullptr || row->IsDisabled()) {
        return;
    }
    // A copy, so the key stays valid even if something the answer sets off removes the rows.
    const std::string key = row->GetKey();
    if (m_Mode == MODE_CONVERSATION) {
        AnswerConversation(key);
    } else if (m_Mode == MODE_QUEST_CHOICE && !m_OptionChosen) {
        // Set before the quest is told, so that the Hide which follows does not send -1 on top of
        // the pick.
        m_OptionChosen = true;
        AnswerQuestChoice(m_QuestPlayer, m_QuestId, int32_t(std::strtol(key.c_str(), nullptr, 10)));
    }
}

// Tells the player's quest which option was taken, counted from 0, or -1 for none. A negative
// player index means the local player.
void CConversationPopupWnd::AnswerQuestChoice(int32_t playerIndex, int32_t questId, int32_t option)
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(playerIndex >= 0 ? playerIndex : world->LocalPlayerIndex)
                                       : nullptr;
    if (player != nullptr && questId >= 0) {
        EchoDebugMessage("ConversationWnd: player %d answers quest %d with option %d", int(player->GetPlayerIndex()),
                         int(questId), int(option));
        player->OnQuestChoiceMade(questId, option);
    }
}

// Carries out the chosen key. Keys without a branch here, such as R_OK and R_Goodbye, change
// nothing: the popup just closes after them.
void CConversationPopupWnd::AnswerConversation(const std::string& key)
{
    // Local copies, so that clearing the popup from within one of the calls below would not null
    // them midway.
    CPlayer* speaker = m_Speaker;
    CPlayer* listener = m_Listener;
    if (speaker == nullptr || listener == nullptr) {
        return;
    }
    const int32_t speakerIndex = speaker->GetPlayerIndex();
    const int32_t listenerIndex = listener->GetPlayerIndex();
    const auto* payload = dynamic_cast<const CConversationPopupWndMessageData*>(m_Payload.Get());
    if (ConversationIs(key, "R_DeclareWar")) {
        listener->RequestDeclareWarOn(speakerIndex, 1);
        ReleaseMovingUnit(false);
    } else if (ConversationIs(key, "R_Talk_Passage")) {
        // The unit is stopped before the talks open, so it does not march on while passage is
        // still being discussed.
        ReleaseMovingUnit(true);
        OpenDiplomacyOnTopic(listenerIndex, speakerIndex, "Talk_Greeting_RequestingPassage");
    } else if (ConversationIs(key, "R_TalkTrade")) {
        OpenDiplomacyTrade(listenerIndex, speakerIndex);
    } else if (ConversationIs(key, "R_Talk")) {
        OpenDiplomacyConversation(listenerIndex, speakerIndex);
    } else if (ConversationIs(key, "R_LeaveTile")) {
        listener->MoveUnitsOutOfTerritoryOf(speakerIndex);
        ReleaseMovingUnit(true);
    } else if (ConversationIs(key, "R_YES")) {
        const std::string& pending = m_PendingProposal;
        if (ConversationIs(pending, "Talk_LetsGangUp")) {
            const int32_t other = speaker->GetConversationSubject().otherPlayer;
            // The third player comes from the speaker's conversation subject and may be unset or
            // one of the two talking; then neither declares war.
            if (other >= 0 && other != listenerIndex && other != speakerIndex) {
                listener->RequestDeclareWarOn(other, 1);
                speaker->RequestDeclareWarOn(other, 1);
            }
        } else if (ConversationIs(pending, "Talk_ThreatenPlayer")) {
            PostTributeAnswer(*speaker, *listener);
            GetGamePresentation().RequestMainScreenRefresh();
        } else if (ConversationIs(pending, "TALK_TRADE_KNOWLEDGE_OFFER")) {
            PostKnowledgeTradeAnswer(*speaker, *listener);
        } else if (ConversationIs(pending, "Talk_AskForPeace")) {
            // Peace is made from both sides, each towards the other.
            listener->MakePeaceWith(speakerIndex);
            speaker->MakePeaceWith(listenerIndex);
        } else if (ConversationIs(pending, "Talk_ArrangeMarriage") || ConversationIs(pending, "Talk_HelpUs") ||
                   ConversationIs(pending, "Talk_LetsDoATreaty")) {
            // Accepting these topics settles nothing yet; it opens diplomacy on the same topic,
            // where the terms follow.
            OpenDiplomacyOnTopic(listenerIndex, speakerIndex, pending.c_str());
        } else if (payload != nullptr) {
            // A treaty is tried first. With the type id -1 it posts nothing, and the proposal is
            // then taken as a war for gold against the other player. A real id that could not be
            // posted, say 3, stops there and is never turned into a war.
            if (PostTreatyAnswer(*speaker, *listener, payload->GetTreatyTypeId(), payload->GetGoldOffer(),
                                 payload->GetGoldDemand()) == 0 &&
                payload->GetTreatyTypeId() == -1) {
                PostWarForGoldAnswer(*speaker, *listener, payload->GetOtherPlayer(), payload->GetGoldOffer());
            }
        }
    } else if (ConversationIs(key, "R_NO")) {
        // Refusing a threat makes the speaker declare war on the listener; refusing any other
        // proposal has no effect.
        if (ConversationIs(m_PendingProposal, "Talk_ThreatenPlayer")) {
            speaker->RequestDeclareWarOn(listenerIndex, 1);
        }
    }
}

// With true the unit's move is cancelled as well as its pause lifted, with false only the pause is
// lifted. The unit stays referenced until ClearContents, so a second call is possible, and without
// a unit nothing happens.
void CConversationPopupWnd::ReleaseMovingUnit(bool clearDestination)
{
    ConversationResumeUnit(m_MovingUnit.Get(), clearDestination);
}
