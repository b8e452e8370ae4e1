#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "platform/gfx/GfxRecords.h"
#include "game/Player/TradeDeal.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class CCustomListBox;
class CCustomListBoxEntry;
class CDepthStencilSurfaceWrapper;
class CDiplomacyScrollItemEntryWnd;
class CDiplomacyTradeListEntry;
class CFlavorText_GenericTagReplacer;
class CPlayer;
class CResourceType;
class CSurfaceWrapper;
class CTechCategory;
class CTradeOffer;
class CTreatyType;
class CUnit;
class CUnitSceneViewWindow;

// The diplomacy screen (popup kind 47, "DiplomacyWnd"): the local player
// meets one other player's sovereign, a 3D figure in a hall whose idle pose
// follows the relation, and talks: declares war, asks its units out of the
// own land, trades, proposes a treaty or (with dynasties) arranges a
// marriage. The previous/next buttons flip to the other factions the local
// player may talk to.
//
// The screen is a view: it never changes the model itself. Relations it
// needs, contact turns, withdrawals, wars and deals all go out as request
// events that the host checks and applies once (CPlayer's Request*
// operations, CWorld::PostApplyTradeOffer).
//
// The leader is shown without its mount and head item (the hall is no
// place for either); that is an override of the view alone: the
// sovereign's items stay equipped in the model.
//
// Made hidden by the shell's window factory; opened through the popup
// manager with a CDiplomacyMsgData. While shown the main game window is
// hidden; "Goodbye" hides it and queues kind 59 (the map).
//
// The class is split over files: DiplomacyWnd.cpp (controls, payload,
// pages, messages), DiplomacyWndLeader.cpp (the leader view and faction
// cycling), DiplomacyWndMessages.cpp (HandleMessage and its choices),
// DiplomacyWndScrolls.cpp (scrolls and statistics), DiplomacyWndOffers.cpp
// (the offers).
//
// Ownership: the players are kept as indices, looked up at each use; the
// lists own their rows; the deal and the tag replacer are owned; the
// leader view is a control of the layout.
//
// Threads: game thread; SetBackgroundColorSurface/SetBackgroundDepthSurface
// also on the graphics thread inside a capture of the full-screen background.
class CDiplomacyWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CDiplomacyWnd";
    static constexpr const char* WINDOW_NAME = "DiplomacyWnd";
    static constexpr const char* LAYOUT_FILE = "screens/DiplomacyWnd.zudedo";
    static constexpr const char* STRING_TABLE = "DiplomacyWnd";
    static constexpr int32_t POPUP_KIND = 47;
    static constexpr int32_t MAIN_GAME_POPUP_KIND = 59;

    enum EControl : uint32_t
    {
        CONTROL_LEADER_VIEW = 0,            // "Diplomacy_Screen_Background"
        CONTROL_PREVIOUS_FACTION = 1,       // "Diplomacy_previous_Faction_Button"
        CONTROL_NEXT_FACTION = 2,           // "Diplomacy_Next_Faction_Button"
        CONTROL_FACTION_NAME = 3,           // "Diplomacy_Faction_Name_Title"
        CONTROL_CREST_LEFT = 4,             // "Diplomacy_Scroll_Crest_Left"
        CONTROL_SCROLL_LEFT = 5,            // "Diplomacy_Scroll_List_Left"
        CONTROL_CREST_RIGHT = 6,            // "Diplomacy_Scroll_Crest_Right"
        CONTROL_SCROLL_RIGHT = 7,           // "Diplomacy_Scroll_List_Right"
        CONTROL_CONVERSATION_TEXT = 8,      // "Diplomacy_Conversation_Top_Text"
        CONTROL_CONVERSATION_LIST = 9,      // "Diplomacy_Conversation_List"
        CONTROL_CHOICES_TITLE = 10,         // "Diplomacy_Diologue_Bottom_Text"
        CONTROL_DIALOGUE_TEXT = 11,         // "Diplomacy_Diologue_Top_Text"
        CONTROL_OFFER_TITLE = 12,           // "Diplomacy_Diologue_Bottom_Title"
        CONTROL_DIALOGUE_LIST = 13,         // "Diplomacy_Diologue_List"
        CONTROL_TREATY_TEXT = 14,           // "Diplomacy_Treaty_Text"
        CONTROL_TREATY_BUTTON = 15,         // "Diplomacy_Treaty_Button"
        CONTROL_TREATY_BUTTON_TITLE = 16,   // "Diplomacy_Treaty_Button_Title"
        CONTROL_TRADE_DIVIDER_TITLE = 17,   // "Diplomacy_Trade_Devider_Title"
        CONTROL_TRADE_LIST_LEFT = 18,       // "Diplomacy_Trade_List_Left"
        CONTROL_TRADE_LIST_RIGHT = 19,      // "Diplomacy_Trade_List_Right"
        CONTROL_TREATY_LIST_LEFT = 20,      // "Diplomacy_Treaty_List_List_Left"
        CONTROL_TREATY_LIST_RIGHT = 21,     // "Diplomacy_Treaty_List_Right"
        CONTROL_LOCAL_TITLE = 22,           // "Diplomacy_Army_Right_Title"
        CONTROL_LOCAL_TITLE_BACK = 23,      // "Diplomacy_Right_Title_Back"
        CONTROL_LOCAL_STATS = 24,           // "Diplomacy_Scroll_List_Right3"
        CONTROL_OTHER_TITLE = 25,           // "Diplomacy_Left_Title"
        CONTROL_OTHER_TITLE_BACK = 26,      // "Diplomacy_Left_Title_Back"
        CONTROL_OTHER_STATS = 27,           // "Diplomacy_Scroll_List_Right2"
        CONTROL_RELATIONS_SLIDER = 28,      // "Diplomacy_Relations_Slider"
        CONTROL_RELATIONS_TITLE = 29,       // "Diplomacy_Relations_Entry_Title"
        CONTROL_MAIN_CONTAINER = 30,        // "Diplomacy_Main_Container"
        CONTROL_TRADE_CONTAINER = 31,       // "Diplomacy_Trade_Container"
        CONTROL_TREATY_CONTAINER = 32,      // "Diplomacy_Treaty_Container"
        CONTROL_SCROLL_BACK_LEFT = 33,      // "Diplomacy_Scroll_Container_Back_Left"
        CONTROL_SCROLL_BACK_RIGHT = 34,     // "Diplomacy_Scroll_Container_Back_Right"
        CONTROL_CONVERSATION_CONTAINER = 35,  // "Diplomacy_Conversation_Container"
        CONTROL_DIALOGUE_BOTTOM = 36,       // "Diplomacy_Diologue_Bottom"
        CONTROL_CONVERSATION_TOP_FRAME = 37,  // "Diplomacy_Conversation_Top_Frame"
        CONTROL_CONVERSATION_BOTTOM_FRAME = 38,  // "Diplomacy_Conversation_Bottom_Frame"
        CONTROL_DIALOGUE_TOP = 39,          // "Diplomacy_Diologue_Top"
        CONTROL_FACTION_NAME_CONTAINER = 40,  // "Diplomacy_Faction_Name_Container"
        CONTROL_GIVEN_VALUE_TITLE = 41,     // "Diplomacy_Trade_Title_1"
        CONTROL_GIVEN_VALUE = 42,           // "Diplomacy_Trade_Value_1"
        CONTROL_RECEIVED_VALUE_TITLE = 43,  // "Diplomacy_Trade_Title_2"
        CONTROL_RECEIVED_VALUE = 44,        // "Diplomacy_Trade_Value_2"
        CONTROL_TREATY_VALUE_TITLE = 45,    // "Diplomacy_Treaty_Title_2"
        CONTROL_TREATY_VALUE = 46,          // "Diplomacy_Treaty_Value_2"
        CONTROL_COUNT = 47
    };

    // The pages (SetMode refuses MODE_COUNT and above). 1 and 6 have no
    // page of their own and are never entered by the screen.
    enum EMode : int32_t
    {
        MODE_GREETING = 0,
        MODE_TRADE = 2,
        MODE_TREATY = 3,
        MODE_MARRIAGE_INTRODUCTION = 4,
        MODE_MARRIAGE = 5,
        MODE_SURRENDER_ACCEPTED = 7,
        MODE_COUNT = 8
    };

    // Row ids of the conversation list (the choice numbers); the three
    // last rows' ids are CHOICE_CANCEL (twice) and CHOICE_GOODBYE.
    enum EConversationChoice : int32_t
    {
        CHOICE_GOODBYE = -1,
        CHOICE_CANCEL = 0,
        CHOICE_DECLARE_WAR = 1,
        CHOICE_TRADE = 2,
        CHOICE_TREATY = 3,
        CHOICE_MARRIAGE_INTRODUCTION = 4,
        CHOICE_MARRIAGE = 5,
        CHOICE_LEAVE_TERRITORY = 6
    };
    // Filter groups of the conversation list: the greeting's, and the
    // marriage introduction's with and without a match.
    enum EConversationGroup : int32_t
    {
        GROUP_GREETING = 1,
        GROUP_MARRIAGE_MATCH = 2,
        GROUP_MARRIAGE_NONE = 3
    };
    // Row ids of the dialogue list on the offer pages.
    enum EDialogueEntry : int32_t
    {
        DIALOGUE_ACCEPT = 0,
        DIALOGUE_CANCEL = 1,
        DIALOGUE_GOODBYE = 2
    };
    // The leader's idle poses by relation.
    static constexpr int32_t ANIMATION_IDLE = 51;         // "MirrorIdle"
    static constexpr int32_t ANIMATION_IDLE_HAPPY = 52;   // "MirrorIdleHappy"
    static constexpr int32_t ANIMATION_IDLE_MAD = 53;     // "MirrorIdleMad"
    static constexpr const char* HALL_EMPIRE = "Diplomacy_F_Hall_1";
    static constexpr const char* HALL_KINGDOM = "Diplomacy_K_Hall_1";
    // The equipment slot kinds the hall view leaves off the leader: the
    // mount and the head item.
    static constexpr int32_t HIDDEN_SLOT_MOUNT = 11;
    static constexpr int32_t HIDDEN_SLOT_HEAD = 0;
    // Range of the relation slider (levels 0..11).
    static constexpr int32_t RELATION_SLIDER_RANGE = 12;

    static constexpr const char* TALK_GREETING = "Talk_Greeting_Generic";
    static constexpr const char* TALK_GREETING_TRADE = "Talk_Greeting_GenericTrade";
    static constexpr const char* TALK_DECLARED_WAR = "Talk_Greeting_DeclaredWarUpon";
    static constexpr const char* TALK_LEFT_TERRITORY = "Talk_Greeting_LeftTerritory";
    static constexpr const char* TALK_NO_CHILDREN = "Talk_NoChildren";
    static constexpr const char* TALK_I_HAVE_NO_CHILDREN = "Talk_IHaveNoChildren";

    // The control names, by index (CONTROL_COUNT of them).
    static const char* const* GetControlNames();

    // Hidden, named "DiplomacyWnd", the layout file set, leader dirty; the
    // global below points at it until it goes.
    explicit CDiplomacyWnd(MWin* parent);
    ~CDiplomacyWnd() override;

    // ---- The window (DiplomacyWnd.cpp) ----
    // Once: SetupControls, then the base.
    void Initialize() override;
    // Shown: the main game window shown again; the leader view cleared,
    // the view's overrides put back, the outline size restored; the base.
    void Hide(bool notifyParent = false) override;
    // Leader dirty, StripLeaderEquipment, the main game window hidden, the
    // character outline at 0.1/0.75, the base.
    void Show() override;
    // The seven row layouts queued once, then the base.
    void LoadResources() override;
    // 0 until the row layouts are loaded (AreResourcesPending), then the
    // base's answer.
    int PollResources() override;
    // A CDiplomacyMsgData: talk name, mode (8 or more logged and kept),
    // OpenConversation with its two players; anything else ignored.
    void SetMessageData(CMessageData* data) override;
    // The page of the mode (see the class comment's files).
    void Refresh() override;
    // ClearScreen when a first show is pending, then the base.
    void OnFirstShow() override;
    void ReleaseResources() override;
    // DiplomacyWndMessages.cpp.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The row layouts queued (from LoadResources; once).
    void OnResourcesLoaded();
    // True once the seven row layouts' textures are in.
    bool AreResourcesPending() const;

    // Names the controls, creates them, looks up the lists and containers
    // and sets the fixed texts, the slider and the leader view up.
    void SetupControls();
    // The local one of the two parties becomes the player (left), the
    // other the other player; missing relations are requested (host-
    // applied), the offers made anew, the tags set, the leader's view
    // override set; refreshed when shown. A dead or missing index: one
    // warning and nothing opened.
    void OpenConversation(int32_t playerIndex, int32_t otherPlayerIndex);
    // 8 or more: "CDiplomacyWnd::SetMode was passed in a faulty MODE of %lu"
    // and no change; else stored and refreshed when refresh is set and the
    // window shown.
    void SetMode(int32_t mode, bool refresh = true);
    // Null empties it.
    void SetTalkName(const char* name);
    // Control 11 gets the talk name's flavour text (nothing for an empty
    // name).
    void ShowTalkText();
    // The flavour text of that name, the other player speaking to the
    // player, with the tags; empty without a manager or a text.
    std::string GetTalkText(const char* name) const;
    // Selection cleared, offers released, hidden, kind 59 queued.
    void CloseDiplomacy();
    // 1 previous faction, 2 next, 15 ClearTreaty; others nothing.
    void OnButton(uint32_t controlIndex);
    // Every page emptied and hidden (see the pages), ResetOffers.
    void ClearScreen();

    // ---- Leader view and faction cycling (DiplomacyWndLeader.cpp) ----
    // The next (forward) or previous qualifying faction: alive, talkable,
    // met and not at permanent war; nothing when none qualifies.
    void CycleFaction(bool forward);
    // The index CycleFaction would open, -1 when none qualifies.
    int32_t FindCycleTarget(bool forward) const;
    // The other sovereign's mount and head item left out of the view (a
    // display override on the unit; the model keeps them equipped).
    void StripLeaderEquipment();
    // The display override taken off again.
    void RestoreLeaderEquipment();
    // The hall and the sovereign in the view when leader dirty, then the
    // pose. Nothing without the other player.
    void SetLeaderAnimation(int32_t animationType);
    // The pose for the other player's relation level towards the player.
    static int32_t GetAnimationForRelationLevel(int32_t level);
    // The full-screen background's surfaces for the leader view (null: the
    // device's own again); nothing without the view.
    void SetBackgroundColorSurface(CSurfaceWrapper* surface);
    void SetBackgroundDepthSurface(CDepthStencilSurfaceWrapper* surface);

    // ---- Accessors ----
    int32_t GetMode() const { return m_Mode; }
    int32_t GetLocalPlayerIndex() const { return m_PlayerIndex; }
    int32_t GetOtherPlayerIndex() const { return m_OtherPlayerIndex; }
    // The relation slider and its text as the other side holds the
    // relation; the model calls it through the presentation when a relation
    // of the two parties changes while the screen is up.
    void ShowRelation();
    // Looked up from the indices at each call (borrowed from the world);
    // null without a world, a player or for a dead one.
    CPlayer* GetLocalPlayer() const;
    CPlayer* GetOtherPlayer() const;
    const std::string& GetTalkName() const { return m_TalkName; }
    // The control of that index as a list; null for another kind or before
    // the controls are made.
    CCustomListBox* GetControlList(uint32_t index) const;
    CCustomListBox* GetConversationList() const { return m_ConversationList; }
    CCustomListBox* GetDialogueList() const { return m_DialogueList; }
    CCustomListBox* GetLeftScroll() const { return m_LeftScroll; }
    CCustomListBox* GetRightScroll() const { return m_RightScroll; }
    CCustomListBox* GetLeftTradeList() const { return m_LeftTradeList; }
    CCustomListBox* GetRightTradeList() const { return m_RightTradeList; }
    CCustomListBox* GetLeftTreatyList() const { return m_LeftTreatyList; }
    CCustomListBox* GetRightTreatyList() const { return m_RightTreatyList; }
    CCustomListBox* GetLocalStatsList() const { return m_LocalStatsList; }
    CCustomListBox* GetOtherStatsList() const { return m_OtherStatsList; }
    CUnitSceneViewWindow* GetLeaderView() const { return m_LeaderView; }
    // The sovereign shown (borrowed), null while none.
    CUnit* GetLeader() const;
    // The window and all its parents shown.
    bool IsShownNow() const;
    // The text of a control (empty for none), for tests and the tools.
    std::string GetControlTextOf(uint32_t index) const;
    // The conversation row of that id in the current filter group, null
    // when none.
    CCustomListBoxEntry* FindConversationRow(int32_t id) const;
    CCustomListBoxEntry* FindDialogueRow(int32_t id) const;
    // Layout colour of control 46, read by SetupControls.
    uint32_t GetValueTextColor() const { return m_ValueTextColor; }
    CFlavorText_GenericTagReplacer* GetTagReplacer() const { return m_TagReplacer.get(); }

    // ---- Scrolls and statistics (DiplomacyWndScrolls.cpp) ----
    void BuildScroll(CPlayer* player);
    void AddResourceRows(CCustomListBox* scroll, CPlayer* player, CPlayer* otherPlayer);
    void AddKnowledgeAndUnitRows(CCustomListBox* scroll, CPlayer* player, CPlayer* otherPlayer);
    void AddDeclareWarRows(CCustomListBox* scroll, CPlayer* player, CPlayer* otherPlayer);
    void AddTreatyRows(CCustomListBox* scroll, CPlayer* player, CPlayer* otherPlayer);
    void AddFamilyRows(CCustomListBox* scroll, CPlayer* player, CPlayer* otherPlayer);
    void BuildStatsList(CPlayer* player, CPlayer* otherPlayer, CCustomListBox* list);
    void FitScrollHeight(CCustomListBox* scroll);

    // ---- Offers (DiplomacyWndOffers.cpp) ----
    void SelectScrollItem(CDiplomacyScrollItemEntryWnd* row);
    void RemoveTradeEntry(CDiplomacyTradeListEntry* entry);
    void OpenResourceAmountPopup(CResourceType* resource, float available, float initial, CPlayer* player,
                                 int32_t add, const platform::RECT& anchor, int32_t placeRight);
    void OpenKnowledgeAmountPopup(CTechCategory* category, float available, float initial, CPlayer* player,
                                  int32_t add, const platform::RECT& anchor, int32_t placeRight);
    void ChangeOfferedResource(CResourceType* resource, int32_t change, CPlayer* player);
    void ChangeOfferedKnowledge(CTechCategory* category, int32_t change, CPlayer* player);
    void UpdateOfferValues();
    void ClearTreaty();
    void ResetOffers();
    void AcceptDeal();
    void SetResourceRowsDisabled(int32_t disabled);
    void EnableScrollRows();
    CDiplomacyTradeListEntry* FindTradeEntryForResource(CCustomListBox* list, CResourceType* resource) const;
    CDiplomacyTradeListEntry* FindTradeEntryForKnowledge(CCustomListBox* list, CTechCategory* category) const;
    CDiplomacyScrollItemEntryWnd* FindScrollRowForResource(CCustomListBox* scroll, CResourceType* resource) const;
    CDiplomacyScrollItemEntryWnd* FindScrollRowForKnowledge(CCustomListBox* scroll, CTechCategory* category) const;
    // Offer given: local → other (the deal's offer); offer received: other
    // → local (its counter-offer). Null while no conversation is open.
    CTradeOffer* GetOfferGiven() const { return m_Deal ? &m_Deal->GetOffer() : nullptr; }
    CTradeOffer* GetOfferReceived() const { return m_Deal ? &m_Deal->GetCounterOffer() : nullptr; }
    CTradeDeal* GetDeal() const { return m_Deal.get(); }

private:
    // ---- The window's own (DiplomacyWnd.cpp) ----
    void LookUpControls();
    // The conversation rows of the table, group 1 shown.
    void BuildConversationList();
    void EnableGreetingChoices();
    void AddDialogueRow(int32_t id, const char* key, bool enabled);
    void ShowPage();
    // The steps the trade, treaty and marriage pages share: the main
    // container with the page's own, the divider title, Accept (as given),
    // Cancel and Goodbye, and both scroll backs.
    void ShowOfferPage(uint32_t container, const char* dividerKey, bool acceptEnabled);
    void SetControlShown(uint32_t index, bool shown);
    void SetControlTextTo(uint32_t index, const char* text);
    void SetControlTint(uint32_t index, uint32_t colour);
    void ReleaseOffers();
    void MakeTagReplacer(CPlayer* player, CPlayer* other);
    // ---- Messages (DiplomacyWndMessages.cpp) ----
    void OnConversationChoice(int32_t id);
    void OnDialogueEntry(CCustomListBoxEntry* row);
    void DeclareWar(bool recordContact);
    void AskToLeaveTerritory();

    int32_t m_Mode = MODE_GREETING;
    int32_t m_PlayerIndex = -1;
    int32_t m_OtherPlayerIndex = -1;
    std::string m_TalkName;
    std::unique_ptr<CFlavorText_GenericTagReplacer> m_TagReplacer;
    std::unique_ptr<CTradeDeal> m_Deal;

    MWin* m_MainContainer = nullptr;   // control 30
    int32_t m_MainContainerX = 0;
    int32_t m_MainContainerY = 0;
    CCustomListBox* m_ConversationList = nullptr;   // 9
    CCustomListBox* m_DialogueList = nullptr;       // 13
    CCustomListBox* m_LeftScroll = nullptr;         // 5
    CCustomListBox* m_RightScroll = nullptr;        // 7
    CCustomListBox* m_LeftTradeList = nullptr;      // 18
    CCustomListBox* m_RightTradeList = nullptr;     // 19
    CCustomListBox* m_LeftTreatyList = nullptr;     // 20
    CCustomListBox* m_RightTreatyList = nullptr;    // 21
    CCustomListBox* m_LocalStatsList = nullptr;     // 24
    CCustomListBox* m_OtherStatsList = nullptr;     // 27
    MWin* m_LeftScrollBack = nullptr;               // 33
    MWin* m_RightScrollBack = nullptr;              // 34
    MWin* m_TreatyContainer = nullptr;              // 32
    MWin* m_TradeContainer = nullptr;               // 31
    MWin* m_ConversationContainer = nullptr;        // 35
    MWin* m_RelationsSlider = nullptr;              // 28
    CUnitSceneViewWindow* m_LeaderView = nullptr;   // 0
    // The sovereign given the view override, by object id (-1 none): the
    // override is taken off this very unit again, whoever leads then.
    int32_t m_LeaderUnitId = -1;
    int32_t m_LeaderOwnerIndex = -1;
    bool m_LeaderDirty = true;
    uint32_t m_ValueTextColor = 0xFFFFFFFFu;
    bool m_ControlsMade = false;
    bool m_RowLayoutsQueued = false;

    // ---- Scrolls and statistics' own (DiplomacyWndScrolls.cpp) ----
    // Players whose missing crest the foreign policy rows already reported.
    std::set<int32_t> m_CrestlessReported;

    // ---- Offers' own (DiplomacyWndOffers.cpp) ----
    // The treaty row's type into the offer given, with its terms shown.
    void ChooseTreaty(CDiplomacyScrollItemEntryWnd& row, CTreatyType& type);
    // The type's value description with the two factions and values, else
    // its plain description.
    std::string DescribeTreaty(CTreatyType& type) const;
    // The side's trade list on the trade page, its treaty list on the
    // treaty page; null on the others.
    CCustomListBox* GetOfferTargetList(bool left) const;
    // Each resource and knowledge entry of the list gives its scroll row
    // the player's full amount again.
    void RestoreScrollAmounts(CCustomListBox* list, CCustomListBox* scroll, CPlayer* player);
};

// The screen, or null before the shell's window factory made it (or after
// it went).
CDiplomacyWnd* GetDiplomacyWnd();
