/*
 * Shows a quest's report: its offer, success, failure or progress. SetMessageData looks the quest
 * up through the report's quest manager, and FillForStatus picks texts, buttons and sound by its
 * state; a record that cannot be shown hides the window. A click travels through HandleMessage to
 * OnButton, which passes an offer's answer to the world and closes. The controls must exist before
 * anything is filled in, so SetMessageData and PollResources both go through Initialize. The
 * threat row is made for the first threat shown, lent to the list and kept until the destructor.
 */
#include "game/Screens/Popups/CutSceneWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/PopupWindows.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestManager.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/InfoCardThreatLevelEntryWnd.h"
#include "game/Screens/Popups/QuestPopupMessageData.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/World/World.h"

namespace
{
// The position is the control's index: SetUpControls gives entry 0 to control 0 and so on, so the
// entries must stay in the order of the CONTROL_ constants.
constexpr const char* CUT_SCENE_CONTROL_NAMES[CCutSceneWnd::CONTROL_COUNT] = {
    "Cutscene_Title",
    "Cutscene_Masked_Picture",
    "Cutscene_Button",
    "Cutscene_No_Button",
    "Cutscene_Yes_Button",
    "Cutscene_Text",
    "Breaktrough_Selected_Text_Scroll",
    "Cutscene_Reward_Title",
    "Cutscene_Reward_Value",
    "Cutscene_Reward_Value_Image",
    "Cutscene_Threat_Title",
    "Cutscene_Threat_Value",
    "Cutscene_Threat_Image",
};

// A spawn rating of -1 marks a quest without a threat worth showing.
constexpr int32_t CUT_SCENE_NO_THREAT = -1;
} // namespace

// Registered at construction, so GetCutSceneWnd can find the window before its controls exist.
CCutSceneWnd::CCutSceneWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    UseDefaultKeyMap(0);
    RegisterPopupWindow(CLASS_NAME, this);
}

CCutSceneWnd::~CCutSceneWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // The row leaves the list before it is deleted, so the list is not left pointing at a freed
    // window. If no threat was ever shown there is no row, and deleting null does nothing.
    if (auto* list = dynamic_cast<CCustomListBox*>(m_ThreatListHandle.Get())) {
        if (m_ThreatRow != nullptr) {
            list->RemoveEntry(m_ThreatRow);
        }
    }
    delete m_ThreatRow;
}

void CCutSceneWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
}

void CCutSceneWnd::LoadResources()
{
    QueueExtraLayouts(m_ExtraLayoutsQueued, {CInfoCardThreatLevelEntryWnd::LAYOUT});
    classEditFieldWin::LoadResources();
}

int CCutSceneWnd::PollResources()
{
    // Returns 0 until the threat row's layout, queued by LoadResources, is ready. The controls are
    // set up as soon as the window's own layout is there too.
    if (!AreExtraLayoutsReady({CInfoCardThreatLevelEntryWnd::LAYOUT})) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

// A Show while the window is already visible is ignored, so the base sees one call per showing.
void CCutSceneWnd::Show()
{
    if (IsHidden(false)) {
        classEditFieldWin::Show();
    }
}

void CCutSceneWnd::Hide(bool notifyParent)
{
    // The row is only unhooked, not deleted: ShowThreat adds the same one again for the next offer
    // with a threat.
    if (m_ThreatList != nullptr && m_ThreatRow != nullptr) {
        m_ThreatList->RemoveEntry(m_ThreatRow);
    }
    classEditFieldWin::Hide(notifyParent);
}

void CCutSceneWnd::ReleaseResources()
{
    m_PictureFile.clear();
    if (GetControl(CONTROL_PICTURE) != nullptr) {
        ClearMultilayerPictureFrameLayers(CONTROL_PICTURE);
    }
    classEditFieldWin::ReleaseResources();
}

// A null record leaves the window as it was. A record that is not a quest report leaves the mode
// at MODE_NONE, which ends in Hide.
void CCutSceneWnd::SetMessageData(CMessageData* data)
{
    Initialize();
    if (data == nullptr) {
        return;
    }
    m_Mode = MODE_NONE;
    if (const auto* report = dynamic_cast<const CQuestPopupMessageData*>(data)) {
        m_Mode = MODE_QUEST;
        ShowControl(CONTROL_PICTURE, true);
        // Hides what an earlier offer may have shown; FillOffer shows the reward controls again
        // only if this quest has a reward text. The loop relies on these constants being
        // consecutive.
        for (uint32_t index = CONTROL_REWARD_TITLE; index <= CONTROL_THREAT_VALUE; ++index) {
            ShowControl(index, false);
        }
        m_PlayerIndex = report->GetPlayerIndex();
        m_QuestId = report->GetQuestId();
        const std::string text = report->GetMessageText();
        const CQuestManager* quests = report->FindQuestManager();
        SmartPtr<CQuestDef> def;
        if (quests != nullptr) {
            def.Attach(quests->FindQuestDefByInstance(m_QuestId));
        }
        if (!def) {
            EchoDebugMessage("CCutSceneWnd: No quest manager or quest def found...aborting quest popup.");
            Hide(true);
            return;
        }
        m_Status = quests->GetQuestState(m_QuestId);
        // Cleared before FillForStatus, so that an empty name afterwards means the state chose no
        // picture. A completed quest with a success image keeps that one; otherwise the quest's
        // general image is used.
        m_PictureFile.clear();
        FillForStatus(*def, text, report->GetShowText());
        if (m_PictureFile.empty()) {
            m_PictureFile = def->GetImage();
        }
        if (GetControl(CONTROL_PICTURE) != nullptr) {
            SetMultilayerPictureFrame(CONTROL_PICTURE, 0, m_PictureFile.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        }
    }
    if (m_Mode == MODE_NONE) {
        Hide(true);
    }
}

intptr_t CCutSceneWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    if (GetMWinCode(message) != MWIN_BUTTON_CLICKED) {
        return 0;
    }
    // The low 16 bits of the message are the control's index; the code was checked above.
    OnButton(message & 0xFFFFu);
    return 1;
}

// Yes sends 1 and No sends 0 for the quest of the last report; Done only closes, and other
// controls do nothing. Without a world the answer is dropped, but the window still closes.
void CCutSceneWnd::OnButton(uint32_t control)
{
    if (control == CONTROL_YES || control == CONTROL_NO) {
        if (CWorld* world = GetWorld()) {
            world->UpdatePlayerQuest(m_PlayerIndex, m_QuestId, control == CONTROL_YES ? 1 : 0);
        }
    } else if (control != CONTROL_DONE) {
        return;
    }
    Hide(true);
}

// Ratings count from 1 and the index from 0: rating 3 gives index 2, while ratings 1 and 0 both
// give 0.
size_t CCutSceneWnd::ThreatLevelIndex(int32_t spawnRating)
{
    // A rating below 1 would read as a huge index, the deadliest level.
    return spawnRating > 1 ? size_t(spawnRating - 1) : 0;
}

void CCutSceneWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CUT_SCENE_CONTROL_NAMES[index], index);
    }
    // SetMessageData can get here before polling has brought the layout in; it is then loaded on
    // the spot.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, CUT_SCENE_CONTROL_NAMES, CONTROL_COUNT);
    if (MWin* picture = GetControl(CONTROL_PICTURE)) {
        picture->Initialize();
        // One layer is enough, as SetMessageData fills layer 0 only.
        SetMultilayerPictureFrameNumLayers(CONTROL_PICTURE, 1);
        SetControlMouseTransparent(CONTROL_PICTURE, true, false);
    }
    SetTextOf(CONTROL_DONE, GetTableString("General", "Done", 0, 0), true);
    SetTextOf(CONTROL_REWARD_TITLE, GetTableString(STRING_TABLE, "Reward", 0, 0), false);
    SetTextOf(CONTROL_THREAT_TITLE, GetTableString(STRING_TABLE, "Threat", 0, 0), false);
    if (auto* text = dynamic_cast<FormattedTextWin*>(GetControl(CONTROL_TEXT))) {
        text->SetScrollBar(GetControl(CONTROL_SCROLL));
    }
    m_ThreatList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_THREAT_LIST));
    m_ThreatListHandle.Reset(m_ThreatList);
    if (m_ThreatList != nullptr) {
        // The one row is this window's: the list only shows it.
        m_ThreatList->SetOwnsEntries(false);
    }
}

void CCutSceneWnd::FillForStatus(const CQuestDef& def, const std::string& report, int32_t showText)
{
    const char* ok = GetTableString("General", "OK", 0, 0);
    // A report text flagged for showing wins over the state, even for an offer: no answer buttons,
    // sound or success image. For a failed quest with a report text, showText 1 ends here
    // silently, while showText 0 reaches the failed case, which shows the same text with the
    // failure sound. The completed case ignores the report text.
    if (!report.empty() && showText != 0) {
        SetTextOf(CONTROL_TITLE, def.GetDisplayName().c_str(), false);
        SetText(report, def);
        SetTextOf(CONTROL_DONE, ok, true);
        ShowDoneButton();
        return;
    }
    switch (m_Status) {
    case CQuestData::STATE_OFFERED:
        FillOffer(def);
        break;
    case CQuestData::STATE_COMPLETED:
        SetTextOf(CONTROL_TITLE, def.GetDisplayName().c_str(), false);
        SetText(def.GetSuccessText(), def);
        SetTextOf(CONTROL_DONE, ok, true);
        ShowDoneButton();
        PlayQuestSuccessfulSound();
        m_PictureFile = def.GetSuccessImage();
        break;
    case CQuestData::STATE_FAILED:
        SetTextOf(CONTROL_TITLE, def.GetDisplayName().c_str(), false);
        SetText(!report.empty() ? report : def.GetFailureText(), def);
        SetTextOf(CONTROL_DONE, ok, true);
        ShowDoneButton();
        PlayQuestFailedSound();
        break;
    default:
        // A running quest's report without a text of its own: the quest's
        // description, rather than what the previous report left here.
        SetTextOf(CONTROL_TITLE, def.GetDisplayName().c_str(), false);
        SetText(!report.empty() ? report : def.GetDescription(), def);
        SetTextOf(CONTROL_DONE, ok, true);
        ShowDoneButton();
        break;
    }
}

void CCutSceneWnd::FillOffer(const CQuestDef& def)
{
    SetTextOf(CONTROL_TITLE, def.GetDisplayName().c_str(), false);
    SetText(def.GetDescription(), def);
    SetTextOf(CONTROL_YES, def.GetAcceptButtonText(), true);
    // A quest that allows no rejection is offered with Yes as its one button, since Done is hidden
    // as well.
    const bool mayDecline = def.AllowsQuestRejection() != 0;
    if (mayDecline) {
        SetTextOf(CONTROL_NO, def.GetDenyButtonText(), true);
    }
    ShowControl(CONTROL_NO, mayDecline);
    ShowControl(CONTROL_DONE, false);
    ShowControl(CONTROL_YES, true);
    if (!def.GetRewardText().empty()) {
        ShowControl(CONTROL_REWARD_TITLE, true);
        ShowControl(CONTROL_REWARD_VALUE, true);
        ShowControl(CONTROL_REWARD_IMAGE, true);
        SetTextOf(CONTROL_REWARD_VALUE, def.GetRewardText().c_str(), false);
        if (GetControl(CONTROL_REWARD_IMAGE) != nullptr) {
            SetPictureFrame(CONTROL_REWARD_IMAGE, def.GetRewardImage().c_str(), false);
        }
    }
    if (def.GetSpawnRating() != CUT_SCENE_NO_THREAT) {
        ShowThreat(def.GetSpawnRating());
    }
    PlayQuestStartedSound();
}

void CCutSceneWnd::ShowThreat(int32_t spawnRating)
{
    ShowControl(CONTROL_THREAT_TITLE, true);
    ShowControl(CONTROL_THREAT_VALUE, true);
    std::string name;
    SDefColor colour;
    if (const COrvaneDefs* defs = GetGlobalDefs()) {
        defs->GetThreatLevel(ThreatLevelIndex(spawnRating), name, colour);
    }
    // Without the definitions the name is still empty here; writing it anyway clears the name of
    // the previous threat.
    SetTextOf(CONTROL_THREAT_VALUE, name.c_str(), false);
    if (m_ThreatList == nullptr) {
        return;
    }
    // The one row is reused, so it is taken out before it is coloured and added again. That way
    // the list never holds it twice.
    if (m_ThreatRow != nullptr) {
        m_ThreatList->RemoveEntry(m_ThreatRow);
    }
    m_ThreatList->RemoveAllEntries();
    if (m_ThreatRow == nullptr) {
        m_ThreatRow = new CInfoCardThreatLevelEntryWnd(m_ThreatList);
    }
    m_ThreatRow->SetShieldColor(colour.r, colour.g, colour.b, colour.a);
    m_ThreatList->AddEntry(m_ThreatRow, 0, true);
}

void CCutSceneWnd::SetText(const std::string& text, const CQuestDef& def)
{
    // An empty text is logged but still written below, so the previous quest's text does not stay
    // on screen.
    if (text.empty()) {
        EchoDebugMessage("WARNING: CCutSceneWnd: quest \"%s\" has no text for its report (status %d); the text "
                         "stays empty",
                         def.GetInternalName(), int(m_Status));
    }
    if (GetControl(CONTROL_TEXT) == nullptr) {
        return;
    }
    SetFormattedText(CONTROL_TEXT, text.c_str());
    ShowControl(CONTROL_TEXT, true);
    // The new text starts at scroll position 0, wherever the previous report was left.
    if (auto* formatted = dynamic_cast<FormattedTextWin*>(GetControl(CONTROL_TEXT))) {
        formatted->SetScrollValue(0);
    }
}

// Also hides the answer buttons, which an earlier offer may have left showing.
void CCutSceneWnd::ShowDoneButton()
{
    ShowControl(CONTROL_DONE, true);
    ShowControl(CONTROL_NO, false);
    ShowControl(CONTROL_YES, false);
}

// HideControl takes the opposite sense, hence the negation. A control absent from the layout is
// skipped.
void CCutSceneWnd::ShowControl(uint32_t index, bool show)
{
    if (GetControl(index) != nullptr) {
        HideControl(index, !show, false);
    }
}

// The button flag must match the kind of control, as buttons and static texts have separate
// setters. A null text is written as an empty one.
void CCutSceneWnd::SetTextOf(uint32_t index, const char* text, bool button)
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

// Null when no window is registered under the name or the registered one has another type.
CCutSceneWnd* GetCutSceneWnd()
{
    return dynamic_cast<CCutSceneWnd*>(FindPopupWindow(CCutSceneWnd::CLASS_NAME));
}
