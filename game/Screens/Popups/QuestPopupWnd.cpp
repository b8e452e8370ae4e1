/*
 * Shows one quest report with a name, a text and a single button, and passes the player's
 * acceptance on to the world. SetMessageData copies the request, fetches the quest's definition
 * and state, and fills the controls through Fill and ShowTexts. Show picks its sound from the
 * stored status, so the data has to be set before the window is shown. Accept and a failed lookup
 * both end in Hide, which drops the report and the definition.
 */
#include "game/Screens/Popups/QuestPopupWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestManager.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/Popups/QuestPopupMessageData.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/World/World.h"

namespace
{
// Entry order follows EControl; HandleMessage relies on it when it compares a button's id with
// CONTROL_BUTTON.
constexpr const char* QUEST_POPUP_CONTROL_NAMES[CQuestPopupWnd::CONTROL_COUNT] = {
    "Quest_Popup__Medallion_Image",
    "Quest_Popup_Title",
    "Quest_Answer_Button_1",
    "Quest_Popup_Text",
};
} // namespace

CQuestPopupWnd::CQuestPopupWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    UseDefaultKeyMap(0);
    RegisterPopupWindow(CLASS_NAME, this);
}

CQuestPopupWnd::~CQuestPopupWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
}

void CQuestPopupWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // Controls are set up before the base initialises, and the IsInitialized test above keeps
    // later calls from building them twice.
    SetUpControls();
    classEditFieldWin::Initialize();
}

int CQuestPopupWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CQuestPopupWnd::Show()
{
    if (CMainGameWnd* main = GetMainGameWnd()) {
        main->SetHUDHidden(1);
    }
    classEditFieldWin::Show();
    switch (m_Status) {
    case CQuestData::STATE_OFFERED: PlayQuestStartedSound(); break;
    case CQuestData::STATE_COMPLETED: PlayQuestSuccessfulSound(); break;
    // Any state other than these three counts as progress and gets the update sound.
    case CQuestData::STATE_FAILED: PlayQuestFailedSound(); break;
    default: PlayQuestUpdatedSound(); break;
    }
}

void CQuestPopupWnd::Hide(bool notifyParent)
{
    // -1 marks that no report is held. m_Status is not reset, so GetStatus still gives the last
    // report's state after closing.
    m_PlayerIndex = -1;
    m_QuestId = -1;
    m_ReportText.clear();
    m_Def.Reset();
    if (CMainGameWnd* main = GetMainGameWnd()) {
        main->SetHUDHidden(0);
    }
    classEditFieldWin::Hide(notifyParent);
}

void CQuestPopupWnd::SetMessageData(CMessageData* data)
{
    const auto* report = dynamic_cast<const CQuestPopupMessageData*>(data);
    if (report == nullptr) {
        return;
    }
    // Needed because a request can arrive before PollResources has seen the layout; Fill would
    // otherwise find no controls. Once initialised, this returns at once.
    Initialize();
    m_PlayerIndex = report->GetPlayerIndex();
    m_QuestId = report->GetQuestId();
    m_ShowText = report->GetShowText();
    m_ReportText = report->GetMessageText();
    m_Def.Reset();
    const CQuestManager* quests = report->FindQuestManager();
    if (quests != nullptr) {
        // Attach takes over the reference that the lookup returns, so no extra AddRef is made and
        // Reset gives it back.
        m_Def.Attach(quests->FindQuestDefByInstance(m_QuestId));
    }
    if (!m_Def) {
        EchoDebugMessage("QuestPopupWnd: Cannot update the window, invalid Quest Def found.");
        Hide(true);
        return;
    }
    // No null test is needed for quests: m_Def can only be set when the quest manager was found.
    m_Status = quests->GetQuestState(m_QuestId);
    Fill();
    // The picture belongs to the definition, not to the status, so it is set here and not in Fill.
    if (GetControl(CONTROL_MEDALLION) != nullptr) {
        SetMultilayerPictureFrameNumLayers(CONTROL_MEDALLION, 1);
        SetMultilayerPictureFrame(CONTROL_MEDALLION, 0, m_Def->GetImage().c_str(), 1.0f, 1.0f, 1.0f, 1.0f,
                                  nullptr);
        SetControlMouseTransparent(CONTROL_MEDALLION, true, false);
    }
}

intptr_t CQuestPopupWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                       uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    // Answering 1 takes these pointer messages without acting on them; only the button closes the
    // window.
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_HOVER:
        return 1;
    case MWIN_BUTTON_CLICKED:
        // The low 16 bits of the message carry the control's id, here 2 for CONTROL_BUTTON. Other
        // buttons are left unhandled.
        if ((message & 0xFFFFu) != CONTROL_BUTTON) {
            return 0;
        }
        Accept();
        return 1;
    default:
        return 0;
    }
}

void CQuestPopupWnd::Accept()
{
    if (CWorld* world = GetWorld()) {
        // Must come before Hide, which resets both the player index and the quest id to -1.
        // Without a world the window just closes.
        world->UpdatePlayerQuest(m_PlayerIndex, m_QuestId, 1);
    }
    Hide(true);
}

void CQuestPopupWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(QUEST_POPUP_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, QUEST_POPUP_CONTROL_NAMES, CONTROL_COUNT);
    if (MWin* medallion = GetControl(CONTROL_MEDALLION)) {
        medallion->Initialize();
        SetMultilayerPictureFrameNumLayers(CONTROL_MEDALLION, 1);
    }
}

// Chooses text by priority: the report's own text if m_ShowText asks for it, then the text for the
// status, then the description. A completed quest with report "Done" shows "Done" when m_ShowText
// is 1 and the success text when it is 0. The accept label is used only in the offered branch, so
// an offer shown with its own report text keeps OK_TEXT.
void CQuestPopupWnd::Fill()
{
    const char* button = OK_TEXT;
    std::string text;
    if (!m_ReportText.empty() && m_ShowText != 0) {
        text = m_ReportText;
    } else if (m_Status == CQuestData::STATE_OFFERED) {
        text = m_Def->GetDescription();
        button = m_Def->GetAcceptButtonText();
    } else if (m_Status == CQuestData::STATE_COMPLETED) {
        text = m_Def->GetSuccessText();
    } else if (m_Status == CQuestData::STATE_FAILED) {
        // A failure report is preferred even when m_ShowText is 0; a completed quest's report is
        // not.
        text = !m_ReportText.empty() ? m_ReportText : m_Def->GetFailureText();
    } else {
        const CQuestManager* quests = nullptr;
        const CWorld* world = GetWorld();
        // The window keeps only the player's index, so the objective's text is read from the
        // current world. A missing world, player, quest manager or text ends as an empty string
        // and falls through to the description.
        if (const CPlayer* player = world != nullptr ? world->GetPlayer(m_PlayerIndex) : nullptr) {
            quests = player->GetQuestManager();
        }
        const char* stage = quests != nullptr ? quests->GetCurrentObjectiveText(m_QuestId) : nullptr;
        text = stage != nullptr ? stage : "";
    }
    // A report without its own text shows the quest's description rather
    // than what the previous quest left in the window.
    if (text.empty()) {
        text = m_Def->GetDescription();
    }
    ShowTexts(text, button);
}

void CQuestPopupWnd::ShowTexts(const std::string& text, const char* button)
{
    const std::string& name = m_Def->GetDisplayName();
    // One warning covers both parts; if both are empty, only the display name is mentioned. Empty
    // strings are still written below, which clears what an earlier quest left there.
    if (name.empty() || text.empty()) {
        EchoDebugMessage("WARNING: QuestPopupWnd: quest %d has no %s; that part stays empty", int(m_QuestId),
                         name.empty() ? "display name" : "text for its report");
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, name.c_str());
    }
    if (GetControl(CONTROL_TEXT) != nullptr) {
        SetStaticText(CONTROL_TEXT, text.c_str());
    }
    if (GetControl(CONTROL_BUTTON) != nullptr) {
        // A null label from the definition becomes OK_TEXT, so the button is not left without a
        // caption.
        SetButtonText(CONTROL_BUTTON, button != nullptr ? button : OK_TEXT);
        HideControl(CONTROL_BUTTON, false, false);
    }
}

CQuestPopupWnd* GetQuestPopupWnd()
{
    // The cast passes on a null from the registry and also gives null for a window of another
    // type.
    return dynamic_cast<CQuestPopupWnd*>(FindPopupWindow(CQuestPopupWnd::CLASS_NAME));
}
