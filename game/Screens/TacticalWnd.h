#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Screens/MainActionEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class CCombatTextManagerProcess;
class CCustomListBox;
class CCustomListBoxEntry;
class CDepthStencilSurfaceWrapper;
class CGlobalResourceStatEntry;
class CMainActionEntryWnd;
class CMainActionHotkeyEntryWnd;
class CMainActionShortEntryWnd;
class CMainActionsPopupWnd;
class CMedallionBox;
class CSpellDef;
class CSurfaceWrapper;
class CTacticalGUIUpdater;
class CTacticalMapViewWindow;
class CTacticalUnit;
class CUnit;
class InitiativeEvent;
struct SCombatTextRecord;

// The full-screen window a tactical battle is fought in: the tactical map
// view (control 5) with the battle's interface over it: the turn-order
// strip, the active unit's card and seven-slot action bar with its three
// popups, the context card with the attack preview, both cards' effect
// lists, the playback controls and screen-edge scrolling, the resource bar,
// the turn and date, help and options. One exists for the whole run, made
// hidden with the other game screens and shown as popup kind 70 when a
// battle starts; reached through GetTacticalScreen().
//
// The operations live in one file per concern: TacticalWnd.cpp (the window,
// its controls, resources, showing and hiding, music, resource bar,
// messages), TacticalWndTurnOrder.cpp (the strip; the cards are
// TacticalTurnCardEntryWnd), TacticalWndActionBar.cpp (the active card and
// action bar), TacticalWndPreview.cpp (context card and attack preview),
// TacticalWndEffects.cpp (effect lists; the rows are TacticalEffectEntryWnd)
// and TacticalWndPlayback.cpp (speed, grid, auto-play, pause, resolve, edge
// scrolling, framing).
//
// Ownership: controls are children; the popups are children too. Units
// shown on cards are held by object id where they outlive a frame (the
// highlighted unit, the action unit), looked up in the running battle.
//
// Threads: main (game) thread.
class CTacticalWnd : public classEditFieldWin
{
public:
    enum EControl : uint32_t
    {
        CONTROL_NEXT_CARD = 0,
        CONTROL_ACTIVE_CARD_BACK = 1,
        CONTROL_ACTION_CONTAINER = 2,
        CONTROL_ARMY_LEFT_SIDE = 3,
        CONTROL_BOTTOM_CONTAINER = 4,
        CONTROL_TACTICAL_MAP = 5,
        CONTROL_GRID_TOGGLE_IMAGE = 6,
        CONTROL_GRID_TOGGLE = 7,
        CONTROL_SPEED_TOGGLE_IMAGE = 8,
        CONTROL_SPEED_TOGGLE = 9,
        CONTROL_ACTIVE_CARD_TINT_BACK = 10,
        CONTROL_MEDALLION_STATUS_IMAGE = 11,
        CONTROL_ACTIVE_CARD_TITLE = 12,
        CONTROL_ACTIVE_CARD_HP_STATUS = 13,
        CONTROL_ACTIVE_HP_ICON = 14,
        CONTROL_ACTIVE_HP_TITLE = 15,
        CONTROL_ACTIVE_ATTACK_ICON = 16,
        CONTROL_ACTIVE_ATTACK_TITLE = 17,
        CONTROL_ACTIVE_DEFENCE_TITLE_IMAGE = 18,
        CONTROL_ACTIVE_DEFENCE_TITLE = 19,
        CONTROL_CARD_LISTGRID_1 = 20,
        CONTROL_NEXT_CARD_TINT_BACK = 21,
        CONTROL_NEXT_CARD_IMAGE = 22,
        CONTROL_NEXT_CARD_HP_STATUS = 23,
        CONTROL_ACTION_GRIDLIST = 24,
        CONTROL_PASS_BUTTON = 25,
        CONTROL_SPELLS_BUTTON = 26,
        CONTROL_SKILLS_BUTTON = 27,
        CONTROL_IMAGE_BUTTON = 28,
        CONTROL_ACTIVE_CARD_TITLE2 = 29,
        CONTROL_SLOT_ACTIVE_FRAME = 30,
        CONTROL_TURN_GRIDLIST = 31,
        CONTROL_PLAY_PAUSE_BUTTON = 32,
        CONTROL_RESOLVE_BACK_BUTTON_TITLE2 = 33,
        CONTROL_RESOLVE_BACK_BUTTON = 34,
        CONTROL_RESOLVE_BACK_BUTTON_TITLE = 35,
        CONTROL_TURN_NOTICE_TITLE = 36,
        CONTROL_CONTEXT_CARD_FRAME = 37,
        CONTROL_CONTEXT_TITLE_NAME = 38,
        CONTROL_CONTEXT_TITLE_TINT = 39,
        CONTROL_CONTEXT_MEDALLION = 40,
        CONTROL_ACTIVE_HP_TITLE5 = 41,
        CONTROL_CONTEXT_HP_ICON = 42,
        CONTROL_CONTEXT_HP_STATUS = 43,
        CONTROL_CONTEXT_ATTACK_ICON = 44,
        CONTROL_CONTEXT_ATTACK_TITLE = 45,
        CONTROL_CONTEXT_DEFENCE_ICON = 46,
        CONTROL_CONTEXT_DEFENCE_TITLE = 47,
        CONTROL_CARD_LISTGRID_2 = 48,
        CONTROL_ATTACK_BACK = 49,
        CONTROL_ATTACK_MEDALLION = 50,
        CONTROL_ATTACK_TITLE = 51,
        CONTROL_ATTACK_CHANCE_TITLE = 52,
        CONTROL_ATTACK_CHANCE_VALUE = 53,
        CONTROL_ATTACK_DAMAGE_TITLE = 54,
        CONTROL_ATTACK_DAMAGE_VALUE = 55,
        CONTROL_COUNTERATTACK_BACK = 56,
        CONTROL_COUNTERATTACK_TITLE = 57,
        CONTROL_COUNTERATTACK_CHANCE_TITLE = 58,
        CONTROL_COUNTERATTACK_CHANCE_VALUE = 59,
        CONTROL_COUNTERATTACK_DAMAGE_TITLE = 60,
        CONTROL_COUNTERATTACK_DAMAGE_VALUE = 61,
        CONTROL_RESOURCE_POOL_GRIDLIST = 62,
        CONTROL_RESOURCE_POOL_BACK = 63,
        CONTROL_SHARD_GRID_GRIDLIST = 64,
        CONTROL_SHARD_GRID_BACK = 65,
        CONTROL_HELP_BUTTON = 66,
        CONTROL_POP_TURN_GRIDLIST = 67,
        CONTROL_TECH_BUTTON2 = 68,
        CONTROL_COUNT = 69
    };

    static constexpr const char* WINDOW_NAME = "TacticalWnd";
    static constexpr const char* LAYOUT = "screens\\TacticalWnd.zudedo";
    static constexpr const char* STRING_TABLE = "TacticalWnd";
    static constexpr const char* EFFECT_ENTRY_LAYOUT = "screens/TacticalEffectEntryWnd.zudedo";
    static constexpr const char* CONTAINER_BACK = "Tactical_Container_Back";
    // Hit-point bars: own units green, all others red (ARGB).
    static constexpr uint32_t OWN_BAR_TINT = 0xFF2DCB10u;
    static constexpr uint32_t OTHER_BAR_TINT = 0xFFDC2813u;

    // The names of the layout's controls at their indices (CONTROL_COUNT).
    static const char* const* GetControlNames();

    // Hidden (its own Hide with notify 1), a child of the parent, with its
    // three action popups.
    explicit CTacticalWnd(MWin* parent);
    ~CTacticalWnd() override;

    // ---- The window (TacticalWnd.cpp) ----
    void Initialize() override;
    void Hide(bool notifyParent = false) override;
    void Show() override;
    void LoadResources() override;
    // The effect rows' layout textures and the three popups are ready
    // (the Part's AreResourcesPending).
    int AreResourcesReady() override;
    // The popups' and the effect rows' resources, once (from LoadResources
    // or PollResources when the screen's own are in).
    void OnResourcesLoaded();
    void SetMessageData(CMessageData* data) override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // The hook before a control's tooltip; 0 lets the tooltip show.
    int OnHoverNotice(int32_t controlIndex);
    // The edit-field window's tooltip request: OnHoverNotice for a control.
    int OnToolTipRequest(int32_t index, MWin* control, int32_t x, int32_t y) override;
    // 1 once the map view's graphics are ready (they are started on the
    // first call that finds them missing).
    int PrepareToShow();

    int32_t GetAttackerOwner() const;
    int32_t GetDefenderOwner() const;
    // Borrowed; null when no battle is shown.
    CUnit* GetAttacker() const { return m_Attacker.Get(); }
    CUnit* GetDefender() const { return m_Defender.Get(); }
    // The combat-text process takes it; 0 without one.
    int32_t AddCombatText(const SCombatTextRecord& record);
    void StartProcesses();
    void StopProcesses();
    void HideHud();
    void ShowHud();
    bool IsHudHidden() const { return m_HudHidden != 0; }
    // From the battle's Show to the battle's Hide (a plain hide between, by
    // the options screen, keeps it).
    bool IsBattleShown() const { return m_BattleShown != 0; }
    int32_t CheatTeleportToMouseTile();
    void ClearActionUnit();
    void RefreshUnitHighlights(CTacticalUnit* unit, CTacticalUnit* other);
    void ReleaseMapTileHighlight();
    void UpdateMapView(float seconds);
    void ToggleCameraView();
    void OpenTacticalUnitDetails(CUnit* unit);
    // The turn and date (67) and the resource bar.
    void UpdateTurnAndDate();
    void RefreshResourceBar();
    // The battle music group chosen for the two units (the sound system
    // plays it); exposed for the tests.
    static const char* ChooseBattleMusic(const CUnit* attacker, const CUnit* defender, int32_t turn);
    void PlayBattleMusic();
    // Borrowed; null before the controls exist.
    CTacticalMapViewWindow* GetMapView() const { return m_MapView; }
    // The battle view's post-effect output for a capture of the screen, as
    // the main game window's (null: the device's buffers). Graphics thread.
    void SetMapRenderTarget(CSurfaceWrapper* surface);
    void SetMapDepthSurface(CDepthStencilSurfaceWrapper* surface);
    CCustomListBox* GetTurnList() const { return m_TurnList; }
    CCustomListBox* GetActionList() const { return m_ActionList; }

    // ---- Turn-order strip (TacticalWndTurnOrder.cpp) ----
    void RefreshTurnOrder();
    void SetNextTurnCard(InitiativeEvent* event);
    void AddTurnCard(InitiativeEvent* event);
    void FitTurnList();
    // capacity = y / height + 1 (a height of 0 counts as 1 card); the list's
    // height and y placing its last row on the next-card slot.
    static void ComputeTurnListFit(int32_t nextCardY, int32_t cardHeight, int32_t* capacity, int32_t* listHeight,
                                   int32_t* listY);
    void HighlightTurnUnit(CTacticalUnit* unit);
    void ClearTurnHighlight();
    int32_t GetTurnCardCapacity() const { return m_TurnCardCapacity; }
    int32_t GetTurnCardHeight() const { return m_TurnCardHeight; }

    // ---- Active card and action bar (TacticalWndActionBar.cpp) ----
    void RefreshActiveCard(InitiativeEvent* event, int32_t quick);
    void RefreshActiveState();
    void SetActionBarUnit(CTacticalUnit* unit);
    void BuildActionBar(CTacticalUnit* unit);
    void EnableActions(CTacticalUnit* unit);
    // Row may be null (then the order is run: 19 passes).
    void ExecuteAction(CMainActionShortEntryWnd* row, int32_t order);
    // Runs an action chosen in a popup (order -1).
    void ExecuteActionEntry(const CMainActionEntry& entry, int32_t order);
    // A row chosen in one of the screen's action popups (its payload hands
    // it here): the popups close and the row's action runs with the order.
    void OnActionChosen(CMainActionEntryWnd* entry, int32_t order);
    void ExecuteQuickSlot(int32_t command);
    void ResetActionSelection();
    void BeginSlotChoice(const CMainActionEntry& entry);
    // A popup row's favourite-slot check box: its action waits for a slot.
    void BeginSlotChoice(CMainActionHotkeyEntryWnd* entry);
    void PlaceActionInSlot(CMainActionShortEntryWnd* row);
    // The popup of the spells (26), skills (27) or items (28) button opens
    // at the button's right edge and the action container's top, and the
    // button is selected (the caller skips a button selected before).
    void OpenActionPopup(uint32_t buttonControl);
    // The quick slots 1 to 7 of the bar.
    static constexpr int32_t QUICK_SLOT_COUNT = 7;
    // The actions the unit can take from the bar, appended in bar order: its
    // tactical spells, its skills (by name), then its battle items merged by
    // type (their count). Nothing without a world unit.
    static void GatherActions(CTacticalUnit& unit, std::vector<CMainActionEntry>& out);
    // The action of each quick slot (an index into actions, -1 for an empty
    // slot) as stored with the world unit: a slot that is empty or names an
    // action no longer available takes the first action standing in no
    // slot, stored with the unit; a slot left empty is cleared on it.
    static void AssignQuickSlots(CUnit& unit, const std::vector<CMainActionEntry>& actions,
                                 int32_t slots[QUICK_SLOT_COUNT]);
    // The local player commands the unit now.
    static bool IsCommandedLocally(const CTacticalUnit* unit);
    // Borrowed; the unit whose action bar is shown, or null.
    CTacticalUnit* GetActionUnit() const;
    CMainActionsPopupWnd* GetSpellsPopup() const { return m_SpellsPopup; }
    CMainActionsPopupWnd* GetSkillsPopup() const { return m_SkillsPopup; }
    CMainActionsPopupWnd* GetItemsPopup() const { return m_ItemsPopup; }
    // The action of quick slot 1..7 as the bar shows it (an empty record for
    // an empty slot or a slot out of range).
    CMainActionEntry GetSlotAction(int32_t slot) const;
    // The action a row of the bar or of a popup presents (an empty record
    // for a row of no list of this screen).
    CMainActionEntry GetActionOfRow(const CMainActionEntryWnd* row) const;
    // The popup row of the action, or the first showing the quick slot;
    // borrowed, null when none.
    CMainActionHotkeyEntryWnd* FindPopupEntry(int32_t category, const std::string& name) const;
    CMainActionHotkeyEntryWnd* FindPopupEntryWithSlot(int32_t category, int32_t slot) const;

    // ---- Context card and attack preview (TacticalWndPreview.cpp) ----
    void ShowAttackPreview(CTacticalUnit* attacker, CTacticalUnit* target, CSpellDef* spell);
    void ShowContextCard(CTacticalUnit* target, CUnit* targetUnit);
    void ClearContextCard();
    // What the preview last showed, for the tools: chance, damage and
    // comparison texts of both panels ("" when hidden).
    struct SPreviewTexts
    {
        bool contextShown = false;   // the context card (37)
        bool shown = false;          // the attack panel (49)
        std::string comparison, chance, damage;
        uint32_t comparisonColour = 0;   // ARGB of 51
        bool counterShown = false;   // the counterattack panel (56)
        std::string counterComparison, counterChance, counterDamage;
        uint32_t counterComparisonColour = 0;
    };
    SPreviewTexts GetPreviewTexts() const { return m_PreviewTexts; }
    // What the preview shows for the pair (the battle rules' figures in the
    // screen's texts), without touching a control; the situational
    // modifiers are applied for the reckoning and removed again. Nothing
    // shown without both units and their world units; the context card
    // alone for units of one owner, nothing for a unit over itself.
    static SPreviewTexts BuildAttackPreview(CTacticalUnit* attacker, CTacticalUnit* target, CSpellDef* spell);
    // How a damage stat fares against a defender. Physical: value is the
    // defender's value of the stat's defence and otherDefences its other
    // physical defences; strong only when value is at least 1.25 times each,
    // weak when one is at least 1.25 times value. Otherwise value is its
    // resistance (hasResistStat 0: the stat names none, strong on the attack
    // side and a resistance of 0 on the counter side): below -25 weak, 25 and
    // up strong, 100 and up immune (strong on the counter side). Weak wins
    // over immune, immune over strong.
    enum EDefenceComparison : int32_t
    {
        COMPARISON_NEUTRAL = 0,
        COMPARISON_STRONG = 1,
        COMPARISON_IMMUNE = 2,
        COMPARISON_WEAK = 3,
    };
    static EDefenceComparison CompareDefences(int32_t physical, float value, const std::vector<float>& otherDefences,
                                              int32_t hasResistStat, int32_t counter);
    // A card's attack: the whole combined attack for fewer than 2 troops,
    // else each troop's share rounded up and the troops ("12x4").
    static std::string FormatCardAttack(float combinedAttack, int32_t troops);

    // ---- Effect lists (TacticalWndEffects.cpp) ----
    void FillEffectList(CTacticalUnit* unit, CCustomListBox* list);

    // ---- Playback controls and edge scrolling (TacticalWndPlayback.cpp) ----
    float GetPlaybackSpeedFactor() const;
    void UpdateGridImage();
    void UpdateSpeedImage();
    void UpdatePlayPauseImage();
    void ToggleGrid();
    void NextSpeed();
    void ToggleAutoPlay();
    void ResolveBattle();
    void TogglePause();
    void UpdateEdgeScroll(uint32_t elapsedMs);
    // The move of one edge-scroll step for the mouse at (x, y) on a w x h
    // screen at the speed; (0, 0) away from the edges.
    static void ComputeEdgeScroll(int32_t x, int32_t y, int32_t width, int32_t height, float speed, float* dx,
                                  float* dy);
    void FrameAllUnits();
    int32_t GetSpeedIndex() const { return m_SpeedIndex; }

private:
    void SetUpControls();
    // The controls of a unit card: the active card's or the context card's.
    struct SUnitCardControls
    {
        uint32_t title, portrait, hitPointText, hitPointBar, attackIcon, attackText, defenceText;
    };
    // Name, portrait, hit points (text and bar), attack and defence of the
    // unit (TacticalWndPreview.cpp).
    void FillUnitCard(const SUnitCardControls& controls, CTacticalUnit& unit, CUnit& worldUnit);
    // The action's own steps once the unit may act (TacticalWndActionBar.cpp):
    // an order-mode action picks a target, a spell is cast or targeted, an
    // item used or its spell targeted, any other row gives its order.
    void RunAction(CTacticalUnit& unit, const CMainActionEntry& action);
    // Whatever kind of control the layout made shows the text; nothing for
    // a control the layout lacks (its warning came at set-up).
    void SetControlText(uint32_t control, const char* text);
    // The button table of HandleMessage (0x8020).
    void OnButtonClick(uint32_t control);
    // A row chosen in the action list or the turn list (0x8405).
    void OnListRowChosen(CCustomListBoxEntry* row);

    SmartPtr<CUnit> m_Attacker;
    SmartPtr<CUnit> m_Defender;
    CTacticalMapViewWindow* m_MapView = nullptr;   // controls: the tree owns them
    CCustomListBox* m_TurnList = nullptr;
    uint32_t m_EdgeScrollTime = 0;
    int16_t m_SpeedMultipliers[3] = {1, 2, 5};
    int32_t m_SpeedIndex = 1;
    SmartPtr<CCombatTextManagerProcess> m_CombatTextProcess;
    SmartPtr<CTacticalGUIUpdater> m_GUIUpdater;
    int16_t m_TurnCardCapacity = 1;
    int16_t m_TurnCardHeight = 32;
    CCustomListBox* m_ActionList = nullptr;
    CCustomListBox* m_ActiveEffects = nullptr;
    CCustomListBox* m_ContextEffects = nullptr;
    CCustomListBox* m_ResourceList = nullptr;
    CCustomListBox* m_ShardList = nullptr;
    MWin* m_ActionContainer = nullptr;
    MWin* m_NextCard = nullptr;
    int32_t m_ActionUnitID = -1;
    int32_t m_HighlightedUnitID = -1;
    int32_t m_HudHidden = 0;
    int32_t m_FirstRefresh = 1;
    CMedallionBox* m_AttackMedallion = nullptr;
    int32_t m_PreviewAttackerID = -1;
    int32_t m_PreviewTargetID = -1;
    float m_PreviewTargetHitPoints = -1.0f;
    SPreviewTexts m_PreviewTexts;
    CMainActionsPopupWnd* m_SkillsPopup = nullptr;
    CMainActionsPopupWnd* m_SpellsPopup = nullptr;
    CMainActionsPopupWnd* m_ItemsPopup = nullptr;
    // What the bar and the popups were built from: every action of the unit
    // in bar order, and the action of each quick slot (empty records for
    // empty slots). The rows show these; the screen runs them.
    std::vector<CMainActionEntry> m_BarActions;
    std::vector<CMainActionEntry> m_SlotActions;
    // The action waiting for a quick slot (a copy of its popup entry's
    // record); placing while m_Placing is set.
    int32_t m_Placing = 0;
    int32_t m_PlacingSlot = -1;
    int32_t m_PlacingCategory = 0;
    std::string m_PlacingName;
    int32_t m_Initialized = 0;
    int32_t m_ResourcesMarked = 0;
    // Set by the battle's Show until the battle's Hide: a window that hid
    // the screen for a while (the options screen) and shows it again brings
    // back the battle as it was.
    int32_t m_BattleShown = 0;
    // The resource bar's rows, owned here and refilled at each refresh (the
    // lists borrow them), in creation order.
    std::vector<CGlobalResourceStatEntry*> m_ResourceRows;
    std::vector<CGlobalResourceStatEntry*> m_ShardRows;
};

// The one battle screen; null before the game shell made it.
CTacticalWnd* GetTacticalScreen();
void SetTacticalScreen(CTacticalWnd* screen);
