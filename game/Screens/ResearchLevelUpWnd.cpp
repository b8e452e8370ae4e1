/*
 * Runs the popup shown when a technology is completed. LoadResources queues the row layout,
 * PollResources holds back until it is ready and then calls Initialize, and SetMessageData fills
 * the controls from the message's player and technology, using FillUnlockList for the rows and
 * BuildAdvisorScene for the 3D figure. The player is stored as an index that FindPlayer resolves
 * on each use. Hide empties the list and the scene again, and HandleMessage turns the two buttons
 * into opening the kingdom window or a research request.
 */
#include "game/Screens/ResearchLevelUpWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Player/UnlockInfo.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/ResearchLevelUpWndMessageData.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/World.h"

#include <deque>
#include <string>
#include <vector>

namespace
{
// The first window made takes this slot and keeps it until it is destroyed; a second one made
// meanwhile neither replaces nor clears it.
CResearchLevelUpWnd* g_ResearchLevelUpWnd = nullptr;

// The position in this array is the control number, so the order must match EControl. The digits
// in the button names run the other way: "Spell_Level_Up_Button_2" is entry 2,
// CONTROL_BUTTON_RESEARCH, and "Spell_Level_Up_Button_1" is entry 3, CONTROL_BUTTON_NEXT.
constexpr const char* RESEARCH_LEVEL_UP_CONTROL_NAMES[CResearchLevelUpWnd::CONTROL_COUNT] = {
    "Spell_Level_Screen_Back",
    "Spell_Level_Hedder_Title",
    "Spell_Level_Up_Button_2",
    "Spell_Level_Up_Button_1",
    "Spell_Level_Details_Name_Title",
    "Spell_Level_Details_Tint_Back",
    "Spell_Level_Level_Image",
    "Spell_Level_Details_Unlocks_Title",
    "Spell_Level_Details_Unlocks_List",
    "Spell_Level_Details_Discription_Title",
    "Spell_Level_Details_Text",
    "Research_Level_Que_Back",
    "Research_Level_Que_Title",
    "Research_Level_Que_Name_Title",
    "Research_Level_Que_Seasons_Title",
    "Research_Level_Que_Image",
    "Research_Level_Advisor_Scene",
    "Research_Level_Advisor_Title",
};

// The advisor view's render-target values.
constexpr int32_t RESEARCH_ADVISOR_TARGET_WIDTH = 1;
constexpr int32_t RESEARCH_ADVISOR_TARGET_HEIGHT = 8;
} // namespace

CResearchLevelUpWnd* GetResearchLevelUpWnd()
{
    return g_ResearchLevelUpWnd;
}

CResearchLevelUpWnd::CResearchLevelUpWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    // Within the constructor this runs this class's own Hide. The list and view pointers are still
    // null at that point, which is why Hide has to test both.
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_ResearchLevelUpWnd == nullptr) {
        g_ResearchLevelUpWnd = this;
    }
}

CResearchLevelUpWnd::~CResearchLevelUpWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_ResearchLevelUpWnd == this) {
        g_ResearchLevelUpWnd = nullptr;
    }
    // The controls go with the window tree.
    m_UnlockList = nullptr;
    m_AdvisorView = nullptr;
}

void CResearchLevelUpWnd::Initialize()
{
    // Both PollResources and SetMessageData can get here first, so a repeated call must do
    // nothing.
    if (IsInitialized()) {
        return;
    }
    // The names have to be in place before CreateControlsFromLayout, so that the controls it makes
    // can be reached by number.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(RESEARCH_LEVEL_UP_CONTROL_NAMES[index], index);
    }
    // A layout that is already present is kept; it is loaded here only when Initialize runs ahead
    // of the normal resource loading.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        if (GetControl(index) == nullptr) {
            EchoDebugMessage("WARNING: %s: the layout has no control \"%s\"; what it shows is left out", CLASS_NAME,
                             RESEARCH_LEVEL_UP_CONTROL_NAMES[index]);
        }
    }
    SetMultilayerPictureFrameNumLayers(CONTROL_TECH_IMAGE, 1);
    // The cast gives null when the control is missing or of another class. The popup then works
    // without an advisor, so each use of m_AdvisorView needs its null test; the same goes for
    // m_UnlockList below.
    m_AdvisorView = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_ADVISOR_SCENE));
    if (m_AdvisorView != nullptr) {
        m_AdvisorView->SetRenderTargetSize(RESEARCH_ADVISOR_TARGET_WIDTH, RESEARCH_ADVISOR_TARGET_HEIGHT);
        m_AdvisorView->SetOwner(this);
        m_AdvisorView->Show();
        m_AdvisorView->SetSingleFigure(true);
        m_AdvisorView->SetKeepBackground(true);
    }
    m_UnlockList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_UNLOCK_LIST));
    if (m_UnlockList != nullptr) {
        // The rows' notices go to the list's parent: every window between
        // the list and this one passes them on.
        for (MWin* up = m_UnlockList->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
    }
    SetStaticText(CONTROL_UNLOCKS_TITLE, GetString("UnlocksTitle", 0, 0));
    SetStaticText(CONTROL_DESCRIPTION_TITLE, GetString("DescriptionTitle", 0, 0));
    SetStaticText(CONTROL_QUEUE_TITLE, GetString("QueueTitle", 0, 0));
    classEditFieldWin::Initialize();
}

void CResearchLevelUpWnd::Hide(bool notifyParent)
{
    // The rows are dropped on hiding, which also lets go of their references on the definitions
    // and their tooltip cards.
    if (m_UnlockList != nullptr) {
        m_UnlockList->RemoveAllEntries();
    }
    // The advisor lives only in the view: letting go of it here frees it.
    if (m_AdvisorView != nullptr && m_AdvisorView->GetUnit() != nullptr) {
        m_AdvisorView->ResetScene();
        m_AdvisorView->SetUnit(nullptr);
    }
    classEditFieldWin::Hide(notifyParent);
}

void CResearchLevelUpWnd::LoadResources()
{
    // The flag keeps repeated LoadResources calls from queueing the row layout more than once for
    // this window.
    if (!m_RowLayoutQueued) {
        m_RowLayoutQueued = true;
        QueueExtraLayout(CResearchLevelUpEntryWnd::LAYOUT_FILE);
    }
    classEditFieldWin::LoadResources();
}

int CResearchLevelUpWnd::PollResources()
{
    // Each row loads its layout in its constructor, so the popup must not count as ready before
    // that layout is in.
    if (!IsExtraLayoutReady(CResearchLevelUpEntryWnd::LAYOUT_FILE)) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

CPlayer* CResearchLevelUpWnd::FindPlayer() const
{
    // Gives null without a world or with a negative index, so callers must test the result.
    // Looking the player up each time avoids keeping a pointer that could outlive the player.
    CWorld* world = GetWorld();
    return world != nullptr && m_PlayerIndex >= 0 ? world->GetPlayer(m_PlayerIndex) : nullptr;
}

CUnit* CResearchLevelUpWnd::GetAdvisor() const
{
    return m_AdvisorView != nullptr ? m_AdvisorView->GetUnit() : nullptr;
}

void CResearchLevelUpWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    const auto* payload = dynamic_cast<const CResearchLevelUpWndMessageData*>(data);
    // A null message or one of another type ends here, leaving the stored player and the filled
    // controls as they were.
    if (payload == nullptr) {
        if (m_AdvisorView != nullptr) {
            m_AdvisorView->ApplyPostEffectSettings();
        }
        return;
    }
    m_PlayerIndex = payload->GetPlayerIndex();
    const CPlayer* player = FindPlayer();
    const CTechManager* manager = player != nullptr ? player->GetTechManager() : nullptr;
    SetStaticText(CONTROL_TITLE, payload->GetTitle().c_str());

    SmartPtr<CTechData> tech;
    // Attach takes over the reference that FindTech returns without adding another, and the
    // SmartPtr releases it at the end of this method.
    tech.Attach(payload->FindTech());
    if (!payload->GetTechName().empty() && !tech) {
        EchoDebugMessage("WARNING: %s: no technology \"%s\"; the popup shows its title alone", CLASS_NAME,
                         payload->GetTechName().c_str());
    }
    if (m_UnlockList != nullptr) {
        m_UnlockList->RemoveAllEntries();
    }
    if (tech) {
        SetStaticText(CONTROL_TECH_NAME, tech->GetDisplayName().c_str());
        SetMultilayerPictureFrame(CONTROL_TECH_IMAGE, 0, tech->GetImage().c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        SetFormattedText(CONTROL_DESCRIPTION, tech->GetDescription().c_str());
        FillUnlockList(tech.Get(), player);
        if (manager != nullptr) {
            const int32_t category = manager->FindTechCategoryIndex(tech->GetCategory().c_str());
            SetControlTintColor(CONTROL_TINT_BACK, manager->GetTechCategoryColor(category), false);
        }
        SetFormattedText(CONTROL_ADVISOR_TEXT, tech->GetAdviceText().c_str());
    }

    SetButtonText(CONTROL_BUTTON_NEXT, GetString("ResearchNext", 0, 0));
    SetButtonText(CONTROL_BUTTON_RESEARCH, GetString("ChangeResearch", 0, 0));
    if (manager != nullptr) {
        const std::deque<std::string>& queue = manager->GetResearchQueue();
        // An empty queue disables the button, since there is nothing to go on with.
        SetControlDisabled(CONTROL_BUTTON_NEXT, queue.empty(), queue.empty());
        SmartPtr<CTechData> next;
        if (!queue.empty()) {
            // Only the front of the queue is previewed. A front name that matches no technology
            // leaves next null, which takes the same path as an empty queue.
            next.Attach(FindTechData(queue.front().c_str()));
        }
        if (next) {
            // The first false means "don't hide": an earlier message may have hidden the panel, so
            // it has to be shown again here.
            HideControl(CONTROL_QUEUE_PANEL, false, false);
            SetPictureFrame(CONTROL_QUEUE_IMAGE, next->GetImage().c_str(), true);
            SetStaticText(CONTROL_QUEUE_NAME, next->GetDisplayName().c_str());
            const char* turnsWord = GetTableString("General", "Turns", 0, 0);
            // The player needs no test here, because manager is only non-null when it came from
            // that player. With 5 turns and the table word "Turns" the text reads "5 Turns".
            const std::string turns = FormatScreenTextOrBare(
                "ResearchLevelUpWnd: turns", "%ld %s",
                {SFormatArg::Int(player->GetTurnsToResearchTech(next->GetInternalName())),
                 SFormatArg::Text(turnsWord != nullptr ? turnsWord : "")});
            SetStaticText(CONTROL_QUEUE_TURNS, turns.c_str());
        } else {
            // Replaces the "ChangeResearch" label set above, as there is no next technology to
            // change.
            SetButtonText(CONTROL_BUTTON_RESEARCH, GetString("OpenResearch", 0, 0));
            SetPictureFrame(CONTROL_QUEUE_IMAGE, "", true);
            SetStaticText(CONTROL_QUEUE_NAME, GetString("NoNextTech", 0, 0));
            SetStaticText(CONTROL_QUEUE_TURNS, "");
            HideControl(CONTROL_QUEUE_PANEL, true, false);
        }
    }

    BuildAdvisorScene(player);
    if (m_AdvisorView != nullptr) {
        m_AdvisorView->ApplyPostEffectSettings();
    }
}

void CResearchLevelUpWnd::FillUnlockList(const CTechData* tech, const CPlayer* player)
{
    if (m_UnlockList == nullptr) {
        return;
    }
    m_UnlockList->RemoveAllEntries();
    if (tech == nullptr || player == nullptr) {
        return;
    }
    std::vector<SUnlockInfo> unlocks;
    // The five collectors fill one shared vector and the rows are added in its order, so
    // reordering these calls reorders the list the player sees.
    player->CollectTechDefUnlocks(tech, unlocks);
    player->CollectTechImprovementUnlocks(tech, unlocks, 1);
    player->CollectTechUnitTypeUnlocks(tech, unlocks);
    player->CollectTechListedUnlocks(tech, unlocks);
    player->CollectTechAbilityUnlocks(tech, unlocks);
    for (const SUnlockInfo& unlock : unlocks) {
        // The definitions outlive the screens; the row holds its own
        // reference on the one it shows.
        auto* row = new CResearchLevelUpEntryWnd(m_UnlockList, const_cast<CDataDefObject*>(unlock.definition),
                                                 unlock.icon.c_str(), unlock.title.c_str());
        m_UnlockList->AddEntry(row, 0, false);
    }
    // The rows are laid out once after the loop instead of once per row.
    m_UnlockList->LayoutRows();
}

CUnitType* CResearchLevelUpWnd::FindAdvisorType(const CPlayer* player)
{
    const char* sage = player != nullptr ? player->GetSageUnitType() : nullptr;
    // A null, empty or unknown sage name all lead to the fallback type, so a faction without a
    // usable sage still gets an advisor.
    if (sage != nullptr && sage[0] != '\0') {
        if (CUnitType* type = FindUnitTypeByName(sage)) {
            return type;
        }
    }
    if (CUnitType* type = FindUnitTypeByName(FALLBACK_SAGE)) {
        return type;
    }
    EchoDebugMessage("WARNING: Can't find unit type K_SimpleSage for advisor, won't have a unit in the cutscene");
    return nullptr;
}

int CResearchLevelUpWnd::BuildAdvisorScene(const CPlayer* player)
{
    if (m_AdvisorView == nullptr) {
        return 0;
    }
    // A new message can arrive while an advisor from the previous one still stands in the view, so
    // that one is removed first, in the same order as in Hide.
    if (m_AdvisorView->GetUnit() != nullptr) {
        m_AdvisorView->ResetScene();
        m_AdvisorView->SetUnit(nullptr);
    }
    m_AdvisorView->ClearCamera();
    m_AdvisorView->SetCutSceneName(CUT_SCENE_NAME);
    SmartPtr<CUnitType> type;
    // Takes over the caller's reference from FindAdvisorType; it is released on every return path
    // below.
    type.Attach(FindAdvisorType(player));
    if (!type) {
        return 0;
    }
    // A display-only unit: in no list of the world or of a player, without
    // an id or a map; the view's reference is its only one once this one
    // goes, so hiding the popup frees it.
    SmartPtr<CUnit> advisor;
    {
        CMobileGameObject* made = CreateUnlistedUnitObject(ADVISOR_NAME, type.Get());
        // If the object made is not a CUnit, the cast gives null and advisor owns nothing. The
        // reference is then still held through made and must be released by hand, or the object
        // would leak.
        advisor.Attach(dynamic_cast<CUnit*>(made));
        if (!advisor && made != nullptr) {
            made->Release();
        }
    }
    if (!advisor) {
        EchoDebugMessage("WARNING: %s: no advisor unit of type %s", CLASS_NAME, type->GetInternalName());
        return 0;
    }
    if (player != nullptr) {
        // The owner's id alone (the player's colours and upgrades): the
        // unit's own SetOwner would list its resources with the player.
        advisor->CMobileGameObject::SetOwner(player->GetPlayerIndex());
    }
    advisor->InitEquipment(-1);
    m_AdvisorView->SetUnit(advisor.Get());
    m_AdvisorView->SetAnimation(ADVISOR_ANIMATION, -1);
    m_AdvisorView->RefreshScene();
    return 1;
}

void CResearchLevelUpWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        SetFirstShowPending(0);
    }
}

void CResearchLevelUpWnd::ReleaseResources()
{
    // With -1 FindPlayer returns null, so a late button click finds no player to act on.
    m_PlayerIndex = -1;
    classEditFieldWin::ReleaseResources();
}

intptr_t CResearchLevelUpWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                            uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits of the message carry the control number: a low half of 3 is
    // CONTROL_BUTTON_NEXT.
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        if (control == CONTROL_BUTTON_RESEARCH) {
            Hide(true);
            OpenKingdomTab1(true);
        } else if (control == CONTROL_BUTTON_NEXT) {
            // The popup is hidden before the research request, because that request may raise it
            // again; hiding afterwards would close the newly raised popup.
            Hide(true);
            CPlayer* player = FindPlayer();
            const CTechManager* manager = player != nullptr ? player->GetTechManager() : nullptr;
            // With 12.5 carried points and a queue of A and B, A is requested. With 0 points, or
            // an empty queue, the button only closes the popup.
            if (manager != nullptr && manager->GetResearchOverflow() > 0.0f && !manager->GetResearchQueue().empty()) {
                // The player's research request spends the carried points
                // on the first queued technology; completing it raises
                // this popup again through the research flow.
                const std::string next = manager->GetResearchQueue().front();
                // The name was copied out of the queue because the request may change the queue,
                // and a reference to its front entry could then dangle.
                player->RequestSetCurrentTechResearch(next.c_str());
            }
        }
        return 1;
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        // Plain mouse clicks are reported as handled although nothing is done with them; other
        // messages return 0.
        return 1;
    default:
        return 0;
    }
}
