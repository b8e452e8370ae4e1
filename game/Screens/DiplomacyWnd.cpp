/*
 * Runs the diplomacy screen: it opens a conversation between the local player and another, and
 * builds the page for the current mode. OpenConversation checks and orders the two players, makes
 * a new deal and tag replacer, and calls Refresh if the screen is visible. Refresh clears
 * everything, rebuilds the conversation rows, lets ShowPage reveal the containers of m_Mode, and
 * then fills scrolls, statistics and relation. The two players are kept as indices and looked up
 * at each use, so a player who has died reads as null. Controls must exist before any of this,
 * which is why the entry points call Initialize first.
 */
#include "game/Screens/DiplomacyWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Dynasty.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/PopupWindows.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/Screens/DiplomacyConversationListEntry.h"
#include "game/Screens/DiplomacyMsgData.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/World/World.h"

#include <cstdio>
#include <new>
#include <set>
#include <string>

namespace
{
// Does not own the screen. The first instance made claims it, and that instance's destructor
// clears it.
CDiplomacyWnd* g_DiplomacyScreen = nullptr;

// The position in this array is the control's index, so the order must match the CONTROL_
// constants; a name out of place ties an index to the wrong control.
constexpr const char* DIPLOMACY_CONTROL_NAMES[CDiplomacyWnd::CONTROL_COUNT] = {
    "Diplomacy_Screen_Background",
    "Diplomacy_previous_Faction_Button",
    "Diplomacy_Next_Faction_Button",
    "Diplomacy_Faction_Name_Title",
    "Diplomacy_Scroll_Crest_Left",
    "Diplomacy_Scroll_List_Left",
    "Diplomacy_Scroll_Crest_Right",
    "Diplomacy_Scroll_List_Right",
    "Diplomacy_Conversation_Top_Text",
    "Diplomacy_Conversation_List",
    "Diplomacy_Diologue_Bottom_Text",
    "Diplomacy_Diologue_Top_Text",
    "Diplomacy_Diologue_Bottom_Title",
    "Diplomacy_Diologue_List",
    "Diplomacy_Treaty_Text",
    "Diplomacy_Treaty_Button",
    "Diplomacy_Treaty_Button_Title",
    "Diplomacy_Trade_Devider_Title",
    "Diplomacy_Trade_List_Left",
    "Diplomacy_Trade_List_Right",
    "Diplomacy_Treaty_List_List_Left",
    "Diplomacy_Treaty_List_Right",
    "Diplomacy_Army_Right_Title",
    "Diplomacy_Right_Title_Back",
    "Diplomacy_Scroll_List_Right3",
    "Diplomacy_Left_Title",
    "Diplomacy_Left_Title_Back",
    "Diplomacy_Scroll_List_Right2",
    "Diplomacy_Relations_Slider",
    "Diplomacy_Relations_Entry_Title",
    "Diplomacy_Main_Container",
    "Diplomacy_Trade_Container",
    "Diplomacy_Treaty_Container",
    "Diplomacy_Scroll_Container_Back_Left",
    "Diplomacy_Scroll_Container_Back_Right",
    "Diplomacy_Conversation_Container",
    "Diplomacy_Diologue_Bottom",
    "Diplomacy_Conversation_Top_Frame",
    "Diplomacy_Conversation_Bottom_Frame",
    "Diplomacy_Diologue_Top",
    "Diplomacy_Faction_Name_Container",
    "Diplomacy_Trade_Title_1",
    "Diplomacy_Trade_Value_1",
    "Diplomacy_Trade_Title_2",
    "Diplomacy_Trade_Value_2",
    "Diplomacy_Treaty_Title_2",
    "Diplomacy_Treaty_Value_2",
};

// The row layouts, loaded ahead so that no page waits for one. Three are
// used by no row but are part of the screen's set.
constexpr const char* DIPLOMACY_ROW_LAYOUTS[] = {
    "screens/DiplomacyScrollCatagoryEntryWnd.zudedo", "screens/DiplomacyScrollHedderEntryWnd.zudedo",
    "screens/DiplomacyScrollItemEntryWnd.zudedo",     "screens/DiplomacyScrollEntryWnd.zudedo",
    "screens/DiplomacyTradeListEntry.zudedo",         "screens/DiplomacyValueEntryWnd.zudedo",
    "screens/DiplomacyConversationListEntry.zudedo",
};

// The conversation table's rows in order: id, text key (null: by number),
// filter group, dynasties only.
struct SDiplomacyConversationRow
{
    int32_t id;
    // With a null key the text is looked up by id, so an id of 2 would use "ConversationChoice2".
    const char* key;
    // The filter group that has to be set on the list for this row to be shown.
    uint32_t group;
    // A row marked true is not created at all while dynasties are switched off.
    bool dynasties;
};
// Cancel stands here twice because a row belongs to one group, and both marriage outcomes need a
// way back.
constexpr SDiplomacyConversationRow DIPLOMACY_CONVERSATION_ROWS[] = {
    {CDiplomacyWnd::CHOICE_DECLARE_WAR, nullptr, CDiplomacyWnd::GROUP_GREETING, false},
    {CDiplomacyWnd::CHOICE_TRADE, nullptr, CDiplomacyWnd::GROUP_GREETING, false},
    {CDiplomacyWnd::CHOICE_TREATY, nullptr, CDiplomacyWnd::GROUP_GREETING, false},
    {CDiplomacyWnd::CHOICE_MARRIAGE_INTRODUCTION, nullptr, CDiplomacyWnd::GROUP_GREETING, true},
    {CDiplomacyWnd::CHOICE_MARRIAGE, nullptr, CDiplomacyWnd::GROUP_MARRIAGE_MATCH, true},
    {CDiplomacyWnd::CHOICE_LEAVE_TERRITORY, nullptr, CDiplomacyWnd::GROUP_GREETING, false},
    {CDiplomacyWnd::CHOICE_CANCEL, "Cancel", CDiplomacyWnd::GROUP_MARRIAGE_MATCH, false},
    {CDiplomacyWnd::CHOICE_CANCEL, "Cancel", CDiplomacyWnd::GROUP_MARRIAGE_NONE, false},
    {CDiplomacyWnd::CHOICE_GOODBYE, "Goodbye", CDiplomacyWnd::GROUP_GREETING, false},
};

bool AreDiplomacyDynastiesEnabled()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    // Without loaded definitions dynasties count as off.
    return defs != nullptr && defs->EnableDynasties != 0;
}

bool AreDiplomacyRowLayoutsReady()
{
    for (const char* layout : DIPLOMACY_ROW_LAYOUTS) {
        // A row layout the install lacks would never load: its rows then
        // stand as they can, and the screen still opens.
        std::string path;
        // Only a layout that has a file and is not loaded yet holds the screen back.
        if (SUCCEEDED(ResolveFilePath(path, layout)) && !IsExtraLayoutReady(layout)) {
            return false;
        }
    }
    return true;
}

int32_t DiplomacyRelationLevel(const CPlayer* from, int32_t towards)
{
    // The direction matters: this is the level as the first player holds it, which need not equal
    // the other side's. A missing player gives 0.
    return from != nullptr ? int32_t(from->GetRelationLevelWith(towards)) : 0;
}

// A talk text as shown: the texts are formats with nothing to fill, so a
// stray conversion is caught (one warning for the run per topic) and the
// text shown as it stands.
std::string CheckDiplomacyTalkText(const char* topic, const std::string& text)
{
    // Lives as long as the program, so reopening the screen does not repeat a warning.
    static std::set<std::string> warned;
    // Most of the work is skipped for text without a percent sign, which needs no check and is
    // returned unchanged.
    if (text.find('%') == std::string::npos) {
        return text;
    }
    if (!IsCheckedFormatSafe(text.c_str(), nullptr, 0)) {
        // insert reports true only for a topic not yet in the set, which limits the warning to its
        // first showing.
        if (warned.insert(topic).second) {
            EchoDebugMessage("WARNING: CDiplomacyWnd: flavour text \"%s\" holds a placeholder it has no value "
                             "for; shown as it stands",
                             topic);
        }
        return text;
    }
    // Text that passed the check is still run through the formatter, with an empty argument list.
    return FormatCheckedText(topic, text.c_str(), "", {});
}

int32_t DiplomacyMarriageableCount(const CPlayer* player)
{
    const CWorld* world = GetWorld();
    const CDynasty* dynasty = player != nullptr ? player->GetDynasty() : nullptr;
    // A missing world, player or dynasty counts as no candidates, which leads the marriage
    // introduction to its refusal texts.
    return world != nullptr && dynasty != nullptr ? dynasty->CountMarriageCandidates(*world) : 0;
}
} // namespace

CDiplomacyWnd* GetDiplomacyWnd()
{
    // Null before a screen is constructed and after it is destroyed, so callers have to check.
    return g_DiplomacyScreen;
}

const char* const* CDiplomacyWnd::GetControlNames()
{
    return DIPLOMACY_CONTROL_NAMES;
}

CDiplomacyWnd::CDiplomacyWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    m_LeaderDirty = true;
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    // A second instance does not take over the global pointer.
    if (g_DiplomacyScreen == nullptr) {
        g_DiplomacyScreen = this;
    }
}

CDiplomacyWnd::~CDiplomacyWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // Only the instance that holds the pointer clears it; destroying another one leaves the
    // registered screen reachable.
    if (g_DiplomacyScreen == this) {
        g_DiplomacyScreen = nullptr;
    }
    // The controls may be gone before the screen: the view is taken again
    // from its handle, and the sovereign's view override comes off.
    m_LeaderView = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_LEADER_VIEW));
    // Needs m_LeaderView as looked up just above, since the pointer stored earlier could refer to
    // a control that is gone.
    RestoreLeaderEquipment();
}

void CDiplomacyWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // Controls are made before the base initialises. IsInitialized turns away later calls, so
    // several entry points can call this freely.
    SetupControls();
    classEditFieldWin::Initialize();
}

void CDiplomacyWnd::SetupControls()
{
    if (m_ControlsMade) {
        return;
    }
    // Set before the work starts, so a call that comes back in here while the controls are being
    // made returns at once.
    m_ControlsMade = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(DIPLOMACY_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, DIPLOMACY_CONTROL_NAMES, CONTROL_COUNT);
    // Has to follow the creation of the controls, as it caches pointers to them; the setup below
    // uses those pointers.
    LookUpControls();

    SetControlTextTo(CONTROL_FACTION_NAME, GetString("ScreenTitle", 0, 0));
    // The container's position is noted while it is still the one the layout gave it.
    if (m_MainContainer != nullptr) {
        m_MainContainerX = m_MainContainer->GetX();
        m_MainContainerY = m_MainContainer->GetY();
        m_MainContainer->SetMouseTransparent(true);
    }
    for (uint32_t crest : {uint32_t(CONTROL_CREST_LEFT), uint32_t(CONTROL_CREST_RIGHT)}) {
        if (GetControl(crest) != nullptr) {
            SetMultilayerPictureFrameNumLayers(crest, 1);
        }
    }
    SetControlTextTo(CONTROL_TRADE_DIVIDER_TITLE, GetString("TradeForTitle", 0, 0));
    // The three value titles share one string.
    for (uint32_t title : {uint32_t(CONTROL_GIVEN_VALUE_TITLE), uint32_t(CONTROL_RECEIVED_VALUE_TITLE),
                           uint32_t(CONTROL_TREATY_VALUE_TITLE)}) {
        SetControlTextTo(title, GetString("PerceivedValue", 0, 0));
    }
    if (m_LeaderView != nullptr) {
        m_LeaderView->SetMouseTransparent(true);
        // The hall is the stage's own backdrop, whatever the leader's type
        // shows behind it elsewhere.
        m_LeaderView->SetKeepBackground(true);
        // Messages from the view are passed to its parent by the same callback that the frames
        // around the lists use.
        m_LeaderView->SetMessageCallback(&NotifyParent);
        m_LeaderView->Show();
    }
    if (m_RelationsSlider != nullptr) {
        // The slider only displays the relation: it starts at 0, lets the mouse through and is
        // disabled. ShowRelation sets its level.
        SetControlValueAndRange(CONTROL_RELATIONS_SLIDER, 0, RELATION_SLIDER_RANGE, 1);
        m_RelationsSlider->SetMouseTransparent(true);
        m_RelationsSlider->SetDisabled(true, false);
    }
    // The colour is read while it is still the layout's own.
    if (MWin* value = GetControl(CONTROL_TREATY_VALUE)) {
        m_ValueTextColor = value->GetTextColor();
    }
}

void CDiplomacyWnd::LookUpControls()
{
    // A control that is missing or of another class comes out as null, which is why the code
    // checks these pointers before use.
    auto list = [this](uint32_t index) { return dynamic_cast<CCustomListBox*>(GetControl(index)); };
    m_MainContainer = GetControl(CONTROL_MAIN_CONTAINER);
    m_ConversationList = list(CONTROL_CONVERSATION_LIST);
    m_DialogueList = list(CONTROL_DIALOGUE_LIST);
    m_LeftScroll = list(CONTROL_SCROLL_LEFT);
    m_RightScroll = list(CONTROL_SCROLL_RIGHT);
    m_LeftTradeList = list(CONTROL_TRADE_LIST_LEFT);
    m_RightTradeList = list(CONTROL_TRADE_LIST_RIGHT);
    m_LeftTreatyList = list(CONTROL_TREATY_LIST_LEFT);
    m_RightTreatyList = list(CONTROL_TREATY_LIST_RIGHT);
    m_LocalStatsList = list(CONTROL_LOCAL_STATS);
    m_OtherStatsList = list(CONTROL_OTHER_STATS);
    m_LeftScrollBack = GetControl(CONTROL_SCROLL_BACK_LEFT);
    m_RightScrollBack = GetControl(CONTROL_SCROLL_BACK_RIGHT);
    m_TreatyContainer = GetControl(CONTROL_TREATY_CONTAINER);
    m_TradeContainer = GetControl(CONTROL_TRADE_CONTAINER);
    m_ConversationContainer = GetControl(CONTROL_CONVERSATION_CONTAINER);
    m_RelationsSlider = GetControl(CONTROL_RELATIONS_SLIDER);
    m_LeaderView = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_LEADER_VIEW));
    // Warns only when the control exists with the wrong class; an absent one is left to
    // WarnMissingControls.
    if (GetControl(CONTROL_LEADER_VIEW) != nullptr && m_LeaderView == nullptr) {
        EchoDebugMessage("WARNING: CDiplomacyWnd: control '%s' is no unit scene view; the leader is not shown",
                         DIPLOMACY_CONTROL_NAMES[CONTROL_LEADER_VIEW]);
    }
    // The lists' rows tell their list's parent; the frames between a list
    // and the screen pass it on.
    for (CCustomListBox* box : {m_ConversationList, m_DialogueList, m_LeftScroll, m_RightScroll, m_LeftTradeList,
                                m_RightTradeList, m_LeftTreatyList, m_RightTreatyList, m_LocalStatsList,
                                m_OtherStatsList}) {
        if (box == nullptr) {
            continue;
        }
        // Starts at the list's parent and ends below the screen. For a list inside a frame inside
        // a container, the frame and the container get the callback, the list and the screen do
        // not. Setting it twice on a shared container does no harm.
        for (MWin* up = box->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
    }
}

void CDiplomacyWnd::Hide(bool notifyParent)
{
    // Gives the main window back only if this screen was really up. Hiding a screen that is
    // already hidden, or not initialised, must not bring the main window forward.
    if (IsInitialized() && !IsHidden(false)) {
        if (CMainGameWnd* main = GetMainGameWnd()) {
            main->Show();
        }
    }
    // The view lets go of its unit before the equipment is put back.
    if (m_LeaderView != nullptr) {
        m_LeaderView->ResetScene();
        m_LeaderView->SetUnit(nullptr);
    }
    RestoreLeaderEquipment();
    m_LeaderDirty = true;
    // Counterpart of the outline size that Show sets for this screen.
    ApplyCharacterOutlineSize();
    classEditFieldWin::Hide(notifyParent);
}

void CDiplomacyWnd::Show()
{
    // Marks the leader as needing to be set up again, since Hide took the unit out of the view.
    m_LeaderDirty = true;
    // Done before the base shows the screen, because that refreshes and brings the leader into
    // view.
    StripLeaderEquipment();
    if (CMainGameWnd* main = GetMainGameWnd()) {
        // A main window that is already hidden is left alone.
        if (!main->IsHidden(false)) {
            main->Hide();
        }
    }
    SetCharacterOutlineSize(0.1f, 0.75f);
    // The base refreshes: the page, the scrolls and the leader.
    classEditFieldWin::Show();
}

void CDiplomacyWnd::LoadResources()
{
    OnResourcesLoaded();
    // The base loads only if there is no layout yet or the poll returned 0; otherwise the poll has
    // already done the work.
    if (!HasLayout() || PollResources() == 0) {
        classEditFieldWin::LoadResources();
    }
}

void CDiplomacyWnd::OnResourcesLoaded()
{
    // The row layouts are queued once in the life of the screen, however often loading is asked
    // for.
    if (m_RowLayoutsQueued) {
        return;
    }
    m_RowLayoutsQueued = true;
    for (const char* layout : DIPLOMACY_ROW_LAYOUTS) {
        QueueExtraLayout(layout);
    }
}

bool CDiplomacyWnd::AreResourcesPending() const
{
    // True means that the row layouts are ready. PollResources relies on exactly this sense and
    // goes on only when it gets true.
    return AreDiplomacyRowLayoutsReady();
}

int CDiplomacyWnd::PollResources()
{
    // Returning 0 tells the caller that the row layouts are still on their way; nothing is
    // initialised until they are in.
    if (!AreResourcesPending()) {
        return 0;
    }
    // The controls are made on the first poll that finds both the row layouts and the screen's own
    // layout.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CDiplomacyWnd::SetMessageData(CMessageData* data)
{
    // A null payload or one of another type gives null here and is ignored.
    const auto* payload = dynamic_cast<const CDiplomacyMsgData*>(data);
    if (payload == nullptr) {
        return;
    }
    if (!IsInitialized()) {
        Initialize();
    }
    SetTalkName(payload->GetTalkName().c_str());
    // Name and mode go in first and without a refresh, because OpenConversation refreshes a
    // visible screen itself. Refreshing here would draw the new page with the old players. Both
    // stay changed even if the players are then refused.
    SetMode(payload->GetMode(), false);
    OpenConversation(payload->GetPlayerIndex(), payload->GetOtherPlayerIndex());
}

void CDiplomacyWnd::OpenConversation(int32_t playerIndex, int32_t otherPlayerIndex)
{
    if (!IsInitialized()) {
        Initialize();
    }
    CWorld* world = GetWorld();
    CPlayer* first = world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
    CPlayer* second = world != nullptr ? world->GetPlayer(otherPlayerIndex) : nullptr;
    // Two different, living players are required. Anything else is logged and leaves the
    // conversation that was open, with its deal, as it is.
    if (first == nullptr || second == nullptr || first == second || first->IsDead() != 0 ||
        second->IsDead() != 0) {
        EchoDebugMessage("WARNING: CDiplomacyWnd::OpenConversation: players %d and %d are not two players in the "
                         "game; no conversation opened",
                         int(playerIndex), int(otherPlayerIndex));
        return;
    }
    // Must run before the indices change, while they still name the players of the previous
    // conversation.
    RestoreLeaderEquipment();
    // The local player always stands on the left.
    CPlayer* player = first->IsLocalPlayer() ? first : second;
    // Callers may pass the pair in either order: with player 0 local, (3, 0) gives m_PlayerIndex 0
    // and m_OtherPlayerIndex 3. If neither is local, the second one ends up on the left.
    CPlayer* other = player == first ? second : first;
    m_PlayerIndex = player->GetPlayerIndex();
    m_OtherPlayerIndex = other->GetPlayerIndex();

    // Both sides need a record of the other; the host makes them.
    if (player->HasRelationWith(m_OtherPlayerIndex) == 0 || other->HasRelationWith(m_PlayerIndex) == 0) {
        // One request serves whichever of the two records is missing. It is not waited for, so the
        // page can be drawn before the record exists.
        player->RequestEnsureRelationWith(m_OtherPlayerIndex);
    }

    // The deal of the earlier pair goes first; a deal is tied to the two indices it was made with.
    ReleaseOffers();
    m_Deal = std::make_unique<CTradeDeal>(world, m_PlayerIndex, m_OtherPlayerIndex);
    MakeTagReplacer(player, other);
    StripLeaderEquipment();
    // A hidden screen is not drawn now, as Show refreshes it later.
    if (IsShownNow()) {
        Refresh();
    }
}

void CDiplomacyWnd::MakeTagReplacer(CPlayer* player, CPlayer* other)
{
    m_TagReplacer = std::make_unique<CFlavorText_GenericTagReplacer>();
    // Each tag is put together from an opening prefix and a closing rest: "[S_" and "LeaderName]"
    // make "[S_LeaderName]".
    const auto setPlayerTags = [this](const char* prefix, const CPlayer& who) {
        const std::string p(prefix);
        m_TagReplacer->SetTagText((p + "FactionName]").c_str(), who.GetFactionDisplayName());
        m_TagReplacer->SetTagText((p + "FactionShortName]").c_str(), who.GetFactionShortName().c_str());
        m_TagReplacer->SetTagText((p + "LeaderName]").c_str(), who.GetSovereignName());
        m_TagReplacer->SetTagText((p + "LastResearchedTech]").c_str(), who.GetLastUnlockedTechDisplayName());
    };
    // S_ tags name the other side and L_ tags the local player. Swapping these two calls would
    // make leaders speak in the wrong name.
    setPlayerTags("[S_", *other);
    setPlayerTags("[L_", *player);
    // Without a name the tag is not set, rather than set to nothing.
    if (other->GetName()[0] != '\0') {
        m_TagReplacer->SetTagText("[S_OtherPlayer]", other->GetName());
    }
    if (const CWorld* world = GetWorld()) {
        m_TagReplacer->SetTagText("[WorldName]", world->MapName.c_str());
    }
}

void CDiplomacyWnd::SetMode(int32_t mode, bool refresh)
{
    // A mode out of range is logged and the old one kept. The log prints it unsigned, so -1
    // appears as 4294967295.
    if (mode < 0 || mode >= MODE_COUNT) {
        EchoDebugMessage("CDiplomacyWnd::SetMode was passed in a faulty MODE of %lu",
                         static_cast<unsigned long>(uint32_t(mode)));
        return;
    }
    m_Mode = mode;
    if (refresh && IsShownNow()) {
        Refresh();
    }
}

void CDiplomacyWnd::SetTalkName(const char* name)
{
    // An empty name is meaningful: the greeting and trade pages then pick their own opening text.
    m_TalkName = name != nullptr ? name : "";
}

std::string CDiplomacyWnd::GetTalkText(const char* name) const
{
    CFlavorTextManager* manager = GetFlavorTextManager();
    // No manager or no topic gives an empty text, so callers can show the result without checking.
    if (manager == nullptr || name == nullptr || name[0] == '\0') {
        return std::string();
    }
    std::string text;
    // The other player is passed before the local one. The replacer is null until a conversation
    // has been opened.
    manager->GetFlavorText(name, text, GetOtherPlayer(), GetLocalPlayer(), nullptr, m_TagReplacer.get());
    return CheckDiplomacyTalkText(name, text);
}

void CDiplomacyWnd::ShowTalkText()
{
    // With no topic the dialogue keeps the text it has.
    if (m_TalkName.empty()) {
        return;
    }
    SetControlTextTo(CONTROL_DIALOGUE_TEXT, GetTalkText(m_TalkName.c_str()).c_str());
}

void CDiplomacyWnd::CloseDiplomacy()
{
    // The selection is cleared so that the row that closed the screen is not still chosen at the
    // next opening.
    if (m_ConversationList != nullptr) {
        m_ConversationList->ClearSelection();
    }
    ReleaseOffers();
    Hide(true);
    // Queued after hiding, so that the main game view follows this screen.
    QueueGamePopup(MAIN_GAME_POPUP_KIND, nullptr, false);
}

void CDiplomacyWnd::OnButton(uint32_t controlIndex)
{
    switch (controlIndex) {
    case CONTROL_PREVIOUS_FACTION:
        CycleFaction(false);
        break;
    case CONTROL_NEXT_FACTION:
        CycleFaction(true);
        break;
    case CONTROL_TREATY_BUTTON:
        // The treaty button takes the treaty out of the offer; it does not close the page.
        ClearTreaty();
        break;
    default:
        break;
    }
}

void CDiplomacyWnd::ClearScreen()
{
    // Clearing leaves the containers hidden and the texts empty, so ShowPage only has to turn on
    // what its mode needs. The conversation list is not touched here; BuildConversationList
    // empties it.
    for (CCustomListBox* scroll : {m_LeftScroll, m_RightScroll}) {
        if (scroll != nullptr) {
            scroll->RemoveAllEntries();
        }
    }
    for (uint32_t crest : {uint32_t(CONTROL_CREST_LEFT), uint32_t(CONTROL_CREST_RIGHT)}) {
        if (GetControl(crest) != nullptr) {
            ClearMultilayerPictureFrameLayers(crest);
        }
    }
    SetControlShown(CONTROL_SCROLL_BACK_LEFT, false);
    SetControlShown(CONTROL_SCROLL_BACK_RIGHT, false);
    for (uint32_t text : {uint32_t(CONTROL_CONVERSATION_TEXT), uint32_t(CONTROL_CHOICES_TITLE),
                          uint32_t(CONTROL_DIALOGUE_TEXT), uint32_t(CONTROL_OFFER_TITLE),
                          uint32_t(CONTROL_TREATY_TEXT), uint32_t(CONTROL_TREATY_BUTTON_TITLE)}) {
        SetControlTextTo(text, "");
    }
    SetControlShown(CONTROL_CONVERSATION_CONTAINER, false);
    SetControlShown(CONTROL_TREATY_CONTAINER, false);
    SetControlShown(CONTROL_TRADE_CONTAINER, false);
    for (CCustomListBox* list :
         {m_DialogueList, m_LeftTradeList, m_RightTradeList, m_LeftTreatyList, m_RightTreatyList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    // Comes after the lists have been emptied, when no row of the old offer is left.
    ResetOffers();
    SetControlShown(CONTROL_MAIN_CONTAINER, false);
}

void CDiplomacyWnd::OnFirstShow()
{
    // Cleans out the layout's own contents before the first showing, so they are not seen.
    if (IsFirstShowPending()) {
        ClearScreen();
    }
    classEditFieldWin::OnFirstShow();
}

void CDiplomacyWnd::ReleaseResources()
{
    if (IsInitialized()) {
        // With both indices at -1 the player getters return null, so a late refresh stops early.
        m_PlayerIndex = -1;
        m_OtherPlayerIndex = -1;
        m_TalkName.clear();
        if (m_LeaderView != nullptr) {
            m_LeaderView->ResetScene();
            m_LeaderView->SetUnit(nullptr);
        }
        RestoreLeaderEquipment();
        // Goes further than ClearScreen: the conversation rows and both statistics lists are
        // emptied as well.
        for (CCustomListBox* list : {m_ConversationList, m_DialogueList, m_LeftScroll, m_RightScroll,
                                     m_LeftTradeList, m_RightTradeList, m_LeftTreatyList, m_RightTreatyList,
                                     m_LocalStatsList, m_OtherStatsList}) {
            if (list != nullptr) {
                list->RemoveAllEntries();
            }
        }
        for (uint32_t container : {uint32_t(CONTROL_MAIN_CONTAINER), uint32_t(CONTROL_TRADE_CONTAINER),
                                   uint32_t(CONTROL_TREATY_CONTAINER), uint32_t(CONTROL_CONVERSATION_CONTAINER)}) {
            SetControlShown(container, false);
        }
        for (uint32_t crest : {uint32_t(CONTROL_CREST_LEFT), uint32_t(CONTROL_CREST_RIGHT)}) {
            if (GetControl(crest) != nullptr) {
                ClearMultilayerPictureFrameLayers(crest);
            }
        }
        for (uint32_t text : {uint32_t(CONTROL_CONVERSATION_TEXT), uint32_t(CONTROL_CHOICES_TITLE),
                              uint32_t(CONTROL_DIALOGUE_TEXT), uint32_t(CONTROL_OFFER_TITLE),
                              uint32_t(CONTROL_TREATY_TEXT), uint32_t(CONTROL_TREATY_BUTTON_TITLE)}) {
            SetControlTextTo(text, "");
        }
        ResetOffers();
        ReleaseOffers();
        // The replacer holds texts about the two players; OpenConversation makes a new one.
        m_TagReplacer.reset();
    }
    classEditFieldWin::ReleaseResources();
}

void CDiplomacyWnd::ShowRelation()
{
    CPlayer* other = GetOtherPlayer();
    if (other == nullptr) {
        return;
    }
    // The relation as the other side holds it; a record whose request is
    // on its way reads as not met, and its arrival calls this again.
    SmartPtr<CPlayerRelationsType> relation;
    relation.Attach(other->GetRelationWith(m_PlayerIndex));
    // Without a record the level is 0, and the text key below falls back to the matching
    // "RelationsText0", so slider and title agree.
    const int32_t level = relation ? int32_t(relation->GetValue()) : 0;
    if (m_RelationsSlider != nullptr) {
        SetControlValue(CONTROL_RELATIONS_SLIDER, level);
    }
    const std::string key = relation ? relation->GetRelationsTextKey() : std::string("RelationsText0");
    SetControlTextTo(CONTROL_RELATIONS_TITLE, GetTableString("General", key.c_str(), 0, 0));
}

void CDiplomacyWnd::Refresh()
{
    CPlayer* player = GetLocalPlayer();
    CPlayer* other = GetOtherPlayer();
    // Everything is cleared first, because the steps below append rows and show containers without
    // removing old ones.
    ClearScreen();
    // Built before ShowPage, whose filters and disabled choices need the rows. It also runs when a
    // player is missing, leaving the choices but no page.
    BuildConversationList();
    if (player == nullptr || other == nullptr) {
        return;
    }

    // The leader's pose follows its mood towards the local player.
    SetLeaderAnimation(GetAnimationForRelationLevel(DiplomacyRelationLevel(other, m_PlayerIndex)));
    if (m_LeaderView != nullptr) {
        m_LeaderView->ApplyPostEffectSettings();
    }

    // The local player's colour goes to the bottom frames, the other side's to the top frames and
    // the name, so it is plain who speaks where.
    const uint32_t localColour = player->GetDisplayColor(1);
    const uint32_t otherColour = other->GetDisplayColor(1);
    SetControlTint(CONTROL_DIALOGUE_BOTTOM, localColour);
    SetControlTint(CONTROL_CONVERSATION_BOTTOM_FRAME, localColour);
    SetControlTint(CONTROL_CONVERSATION_TOP_FRAME, otherColour);
    SetControlTint(CONTROL_DIALOGUE_TOP, otherColour);
    SetControlTint(CONTROL_FACTION_NAME_CONTAINER, otherColour);
    SetControlTextTo(CONTROL_FACTION_NAME, other->GetFactionDisplayName());

    // Needs the cleared screen: its dialogue rows are appended to an empty list.
    ShowPage();

    BuildScroll(player);
    BuildScroll(other);

    SetControlTextTo(CONTROL_LOCAL_TITLE, player->GetFactionShortName().c_str());
    SetControlTint(CONTROL_LOCAL_TITLE_BACK, player->GetFactionColor());
    SetControlTextTo(CONTROL_OTHER_TITLE, other->GetFactionShortName().c_str());
    SetControlTint(CONTROL_OTHER_TITLE_BACK, other->GetFactionColor());

    // The first argument is the player whose list it is, the second the one across the table; the
    // two calls mirror each other.
    BuildStatsList(player, other, m_LocalStatsList);
    BuildStatsList(other, player, m_OtherStatsList);

    ShowRelation();

    // Heights are fitted only once the scrolls have their rows.
    FitScrollHeight(m_LeftScroll);
    FitScrollHeight(m_RightScroll);
    UpdateOfferValues();

    if (CWorld* world = GetWorld()) {
        const char* theme = other->GetMusicTheme();
        // A player without a theme leaves the current music playing.
        if (theme != nullptr && theme[0] != '\0') {
            char cue[256];
            // A theme named "X" gives the cue "Theme_X_Full". A name too long for the buffer is
            // cut short, not written past its end.
            std::snprintf(cue, sizeof(cue), "Theme_%s_Full", theme);
            world->PlaySubWindowMusic(cue, 1);
        }
    }
}

void CDiplomacyWnd::BuildConversationList()
{
    if (m_ConversationList == nullptr) {
        return;
    }
    m_ConversationList->RemoveAllEntries();
    const CPlayer* player = GetLocalPlayer();
    // White is the fallback tint when there is no living local player.
    const uint32_t tint = player != nullptr ? player->GetDisplayColor(1) : 0xFFFFFFFFu;
    const bool dynasties = AreDiplomacyDynastiesEnabled();
    for (const SDiplomacyConversationRow& row : DIPLOMACY_CONVERSATION_ROWS) {
        if (row.dynasties && !dynasties) {
            continue;
        }
        auto* entry = new (std::nothrow) CDiplomacyConversationListEntry(m_ConversationList);
        if (entry == nullptr) {
            // When memory runs out, the rows made so far stay and the list is still filtered and
            // laid out.
            break;
        }
        entry->SetEntryId(row.id);
        if (row.key != nullptr) {
            entry->SetText(GetString(row.key, 0, 0));
        } else {
            entry->SetText(GetStringFormatted("ConversationChoice%d", row.id, 0, 0));
        }
        entry->SetTintColor(tint, true);
        // The group decides on which page the row is seen; rows of every group sit in the list
        // from the start.
        m_ConversationList->AddEntry(entry, row.group, false);
    }
    m_ConversationList->SetFilter(GROUP_GREETING, false);
    m_ConversationList->LayoutRows();
    // The container only grows here, and only if the rows do not fit. Rows of 400 in a list of 300
    // make it 550 high; rows of 250 leave it alone.
    if (m_ConversationContainer != nullptr && m_ConversationList->GetRowsHeight() > m_ConversationList->GetHeight()) {
        m_ConversationContainer->SetSize(uint16_t(m_ConversationContainer->GetWidth()),
                                         uint16_t(m_ConversationList->GetRowsHeight() + 150));
    }
}

void CDiplomacyWnd::ShowPage()
{
    switch (m_Mode) {
    case MODE_GREETING:
        SetControlShown(CONTROL_CONVERSATION_CONTAINER, true);
        if (m_ConversationList != nullptr) {
            m_ConversationList->SetFilter(GROUP_GREETING, false);
        }
        // The default is stored, not just shown, so a later refresh keeps the same topic until the
        // name is set anew.
        if (m_TalkName.empty()) {
            m_TalkName = TALK_GREETING;
        }
        SetControlTextTo(CONTROL_CONVERSATION_TEXT, GetTalkText(m_TalkName.c_str()).c_str());
        SetControlTextTo(CONTROL_CHOICES_TITLE, GetString("ConversationChoicesTitle", 0, 0));
        // Must come after the filter: the rows are searched among those shown.
        EnableGreetingChoices();
        break;
    case MODE_TRADE:
        ShowOfferPage(CONTROL_TRADE_CONTAINER, "TradeForTitle", true);
        // Applies only if no topic is set; one that is still set from before is shown on this page
        // too.
        if (m_TalkName.empty()) {
            m_TalkName = TALK_GREETING_TRADE;
        }
        SetControlTextTo(CONTROL_DIALOGUE_TEXT, GetTalkText(m_TalkName.c_str()).c_str());
        break;
    case MODE_TREATY:
        // Accept starts disabled here, and the page puts in no talk text of its own.
        ShowOfferPage(CONTROL_TREATY_CONTAINER, "TradeForTitle", false);
        break;
    case MODE_MARRIAGE_INTRODUCTION: {
        SetControlShown(CONTROL_CONVERSATION_CONTAINER, true);
        SetControlTextTo(CONTROL_CONVERSATION_TEXT, GetTalkText(m_TalkName.c_str()).c_str());
        SetControlTextTo(CONTROL_CHOICES_TITLE, GetString("ConversationChoicesTitle", 0, 0));
        const int32_t mine = DiplomacyMarriageableCount(GetLocalPlayer());
        const int32_t theirs = DiplomacyMarriageableCount(GetOtherPlayer());
        // Starts from the group without a match; only candidates on both sides switch it. Mine 0
        // and theirs 2 gives TALK_NO_CHILDREN, 1 and 0 gives TALK_I_HAVE_NO_CHILDREN, and 1 and 2
        // opens the match group and keeps the text set above.
        uint32_t group = GROUP_MARRIAGE_NONE;
        if (mine == 0) {
            SetControlTextTo(CONTROL_CONVERSATION_TEXT, GetTalkText(TALK_NO_CHILDREN).c_str());
        } else if (theirs > 0) {
            group = GROUP_MARRIAGE_MATCH;
        } else {
            SetControlTextTo(CONTROL_CONVERSATION_TEXT, GetTalkText(TALK_I_HAVE_NO_CHILDREN).c_str());
        }
        if (m_ConversationList != nullptr) {
            m_ConversationList->SetFilter(group, false);
            // The filter changes which rows are shown, so they are laid out again.
            m_ConversationList->LayoutRows();
        }
        break;
    }
    case MODE_MARRIAGE:
        // Marriage uses the trade page's container with another divider title, and Accept disabled
        // at first.
        ShowOfferPage(CONTROL_TRADE_CONTAINER, "MarryWithTitle", false);
        break;
    case MODE_SURRENDER_ACCEPTED:
        SetControlShown(CONTROL_MAIN_CONTAINER, true);
        SetControlShown(CONTROL_TREATY_CONTAINER, true);
        ShowTalkText();
        // Goodbye is the only answer here: nothing is left to accept or cancel, and both scroll
        // backs stay hidden.
        AddDialogueRow(DIALOGUE_GOODBYE, "Goodbye", true);
        SetControlShown(CONTROL_SCROLL_BACK_LEFT, false);
        SetControlShown(CONTROL_SCROLL_BACK_RIGHT, false);
        break;
    default:
        break;
    }
    if (m_DialogueList != nullptr) {
        // One layout pass after all dialogue rows have been added, whichever mode added them.
        m_DialogueList->LayoutRows();
    }
}

void CDiplomacyWnd::ShowOfferPage(uint32_t container, const char* dividerKey, bool acceptEnabled)
{
    SetControlShown(CONTROL_MAIN_CONTAINER, true);
    SetControlShown(container, true);
    SetControlTextTo(CONTROL_TRADE_DIVIDER_TITLE, GetString(dividerKey, 0, 0));
    // Rows are appended without a check for existing ones, so calling this twice without
    // ClearScreen in between would double them.
    AddDialogueRow(DIALOGUE_ACCEPT, "Accept", acceptEnabled);
    AddDialogueRow(DIALOGUE_CANCEL, "Cancel", true);
    AddDialogueRow(DIALOGUE_GOODBYE, "Goodbye", true);
    SetControlShown(CONTROL_SCROLL_BACK_LEFT, true);
    SetControlShown(CONTROL_SCROLL_BACK_RIGHT, true);
}

void CDiplomacyWnd::EnableGreetingChoices()
{
    const CPlayer* player = GetLocalPlayer();
    const CPlayer* other = GetOtherPlayer();
    if (m_ConversationList == nullptr || player == nullptr || other == nullptr) {
        return;
    }
    // Uses the local player's own view of the relation, whereas the slider and the leader's pose
    // use the other side's.
    const bool atWar = DiplomacyRelationLevel(player, m_OtherPlayerIndex) == CPlayerRelationsType::LEVEL_WAR;
    const bool bound = player->IsBoundNotToAttack(m_OtherPlayerIndex);
    const auto enable = [this](int32_t id, bool enabled) {
        // A choice may have no row, as the marriage introduction has none while dynasties are off;
        // it is then skipped.
        if (CCustomListBoxEntry* row = FindConversationRow(id)) {
            row->SetDisabled(!enabled, !enabled);
        }
    };
    enable(CHOICE_DECLARE_WAR, !atWar && !bound);
    enable(CHOICE_TRADE, !atWar);
    // War does not rule this out by itself. The choice depends on whether any treaty type is
    // available between the two.
    enable(CHOICE_TREATY, player->CountAvailableTreatyTypes(m_OtherPlayerIndex) > 0);
    enable(CHOICE_MARRIAGE_INTRODUCTION, AreDiplomacyDynastiesEnabled() && !atWar);
    // Asking to leave makes sense only while the other side has a unit in the local player's
    // territory, and is closed in war or under a binding treaty.
    enable(CHOICE_LEAVE_TERRITORY, !atWar && !bound && other->HasUnitInTerritoryOf(m_PlayerIndex));
}

void CDiplomacyWnd::AddDialogueRow(int32_t id, const char* key, bool enabled)
{
    if (m_DialogueList == nullptr) {
        return;
    }
    auto* entry = new (std::nothrow) CDiplomacyConversationListEntry(m_DialogueList);
    if (entry == nullptr) {
        return;
    }
    entry->SetEntryId(id);
    entry->SetText(GetString(key, 0, 0));
    if (const CPlayer* player = GetLocalPlayer()) {
        entry->SetTintColor(player->GetDisplayColor(1), true);
    }
    m_DialogueList->AddEntry(entry, 0, false);
    // Disabled after the row has joined the list and has its text and tint.
    if (!enabled) {
        entry->SetDisabled(true, true);
    }
}

void CDiplomacyWnd::SetControlShown(uint32_t index, bool shown)
{
    if (GetControl(index) != nullptr) {
        // HideControl takes the opposite flag, hence the negation.
        HideControl(index, !shown, false);
    }
}

void CDiplomacyWnd::SetControlTextTo(uint32_t index, const char* text)
{
    if (MWin* control = GetControl(index)) {
        // Null empties the control, so a failed text lookup does not leave the old text standing.
        control->SetText(text != nullptr ? text : "");
    }
}

void CDiplomacyWnd::SetControlTint(uint32_t index, uint32_t colour)
{
    if (GetControl(index) != nullptr) {
        SetControlTintColor(index, colour, true);
    }
}

void CDiplomacyWnd::ReleaseOffers()
{
    // Harmless when no deal is open; the offer then has nothing behind it until OpenConversation
    // makes a new one.
    m_Deal.reset();
}

CPlayer* CDiplomacyWnd::GetLocalPlayer() const
{
    const CWorld* world = GetWorld();
    CPlayer* player = world != nullptr && m_PlayerIndex >= 0 ? world->GetPlayer(m_PlayerIndex) : nullptr;
    // A dead player reads as no player. Callers must check on every call, because a player can die
    // while the screen is open.
    return player != nullptr && player->IsDead() == 0 ? player : nullptr;
}

CPlayer* CDiplomacyWnd::GetOtherPlayer() const
{
    const CWorld* world = GetWorld();
    CPlayer* player = world != nullptr && m_OtherPlayerIndex >= 0 ? world->GetPlayer(m_OtherPlayerIndex) : nullptr;
    // When the other side dies, the next Refresh stops at its null check and leaves an empty
    // screen with the conversation rows.
    return player != nullptr && player->IsDead() == 0 ? player : nullptr;
}

CCustomListBox* CDiplomacyWnd::GetControlList(uint32_t index) const
{
    return dynamic_cast<CCustomListBox*>(GetControl(index));
}

bool CDiplomacyWnd::IsShownNow() const
{
    // A screen not yet initialised counts as not shown, which keeps SetMode and OpenConversation
    // from refreshing without controls.
    return IsInitialized() && !IsHidden(true);
}

std::string CDiplomacyWnd::GetControlTextOf(uint32_t index) const
{
    const MWin* control = GetControl(index);
    // A missing control and one without text both give an empty string.
    return control != nullptr && control->GetText() != nullptr ? std::string(control->GetText()) : std::string();
}

CCustomListBoxEntry* CDiplomacyWnd::FindConversationRow(int32_t id) const
{
    if (m_ConversationList == nullptr) {
        return nullptr;
    }
    // Only shown rows are searched. Cancel exists in two groups under one id, so this finds the
    // one on the current page.
    for (uint32_t i = 0; i < m_ConversationList->GetShownEntryCount(); ++i) {
        CCustomListBoxEntry* row = m_ConversationList->GetShownEntry(i);
        if (row != nullptr && row->GetEntryId() == id) {
            return row;
        }
    }
    return nullptr;
}

CCustomListBoxEntry* CDiplomacyWnd::FindDialogueRow(int32_t id) const
{
    // Searches by id in the list itself, which has no groups to tell apart: its rows are all added
    // to group 0.
    return m_DialogueList != nullptr ? m_DialogueList->FindEntryById(id) : nullptr;
}
