#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CInfoCardBackground;
class CInfoCardSaveWndMessageData;
class CPlayer;
class CUnit;
class CUnitSceneViewWindow;
class CUnitType;

// The unit card editor ("InfoCardSaveWnd"): the player finishes the card of
// a unit type: its name, the cloth pose the figure stands in, the
// background behind it and whether that is mirrored, beside the card's six
// stats and the unit's training costs; he may post the card's picture, then
// saves or cancels. Callers (the design page, the sovereign creation, the
// lore book) pass a CInfoCardSaveWndMessageData to SetMessageData, bring
// the editor to the front and show it; it is not a queued popup.
//
// The card is edited on a working copy of the type: the picture's figure
// (the card unit, made for it alone and never in the world) is of the copy,
// and pose, background and flip change the copy. Save writes them with the
// name onto the payload's type and answers the payload; Cancel leaves the
// type as it was.
//
// Made hidden by the shell's window factory, registered as
// "CInfoCardSaveWnd" and filed as the unit card editor (KingdomPages.h).
// Layout "screens/InfoCardSaveWnd.zudedo", texts from table
// "InfoCardSaveWnd"; the strips' rows are CInfoCardSavePoseEntryWnd, the
// cost rows CInfoCardShortStatEntryWnd.
//
// Ownership: one reference each on the payload, the type, its working
// copy, the card unit and the given unit; the player is borrowed from the
// world. The lists (controls) own their rows.
//
// Threads: game thread.
class CInfoCardSaveWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CInfoCardSaveWnd";
    static constexpr const char* WINDOW_NAME = "InfoCardSaveWnd";
    static constexpr const char* LAYOUT_FILE = "screens/InfoCardSaveWnd.zudedo";
    static constexpr const char* STRING_TABLE = "InfoCardSaveWnd";
    static constexpr const char* STAT_ROW_LAYOUT_FILE = "screens/InfoCardStatEntryWnd.zudedo";
    static constexpr const char* CARD_UNIT_NAME = "InfoCardTempUnit";
    static constexpr const char* CARD_CHAMPION_NAME = "InfoCardTempChamp";
    // The longest name the field takes, in characters: a design's name
    // becomes its file's name too.
    static constexpr int32_t MAX_NAME_LENGTH = 40;

    enum EControl : uint32_t
    {
        CONTROL_IMAGE = 0,               // the card picture (CUnitSceneViewWindow)
        CONTROL_POSE_TITLE = 1,
        CONTROL_SAVE = 2,
        CONTROL_CANCEL = 3,
        CONTROL_BACKGROUND_TITLE = 4,
        CONTROL_NAME = 5,                // the entry field
        CONTROL_MOVES_TITLE = 6,
        CONTROL_MOVES_IMAGE = 7,
        CONTROL_DEFENSE_IMAGE = 8,
        CONTROL_ATTACK_IMAGE = 9,
        CONTROL_ATTACK_TITLE = 10,
        CONTROL_DEFENSE_TITLE = 11,
        CONTROL_ATTACK_VALUE = 12,
        CONTROL_DEFENSE_VALUE = 13,
        CONTROL_MOVES_VALUE = 14,
        CONTROL_HIT_POINTS_TITLE = 15,
        CONTROL_HIT_POINTS_VALUE = 16,
        CONTROL_HIT_POINTS_IMAGE = 17,
        CONTROL_SPEED_TITLE = 18,
        CONTROL_SPEED_VALUE = 19,
        CONTROL_SPEED_IMAGE = 20,
        CONTROL_SIGHT_TITLE = 21,
        CONTROL_SIGHT_VALUE = 22,
        CONTROL_SIGHT_IMAGE = 23,
        CONTROL_POSE_LIST = 24,
        CONTROL_POSE_UP = 25,
        CONTROL_POSE_DOWN = 26,
        CONTROL_BACKGROUND_LIST = 27,
        CONTROL_BACKGROUND_UP = 28,
        CONTROL_BACKGROUND_DOWN = 29,
        CONTROL_FLIP = 30,
        CONTROL_COST_GRID = 31,
        CONTROL_COST_TITLE = 32,
        CONTROL_COST_BACK = 33,          // the cost panel: the grid and its title lie on it
        CONTROL_SNAPSHOT = 34,
        CONTROL_COUNT = 35
    };

    static const char* const* GetControlNames();

    // Hidden, named "InfoCardSaveWnd", registered and filed (see above).
    explicit CInfoCardSaveWnd(MWin* parent);
    // What is still held is let go.
    ~CInfoCardSaveWnd() override;

    // Once: the controls bound and made, their fixed texts and icons, the
    // strips horizontal with their scroll buttons, the picture's mouse
    // control off; then the base.
    void Initialize() override;
    // The picture's scene dropped; the card unit, the types and the given
    // unit let go (the payload stays until Save, Cancel or
    // ReleaseResources); then the base.
    void Hide(bool notifyParent = false) override;
    // The cost rows' layout queued beside the editor's own.
    void LoadResources() override;
    // 0 until the cost rows' layout is in, then the base's answer
    // (initialising once the layout is in).
    int PollResources() override;
    // Opens the card of the payload (a CInfoCardSaveWndMessageData; any
    // other record, or none, opens an empty editor): the card unit made of
    // a working copy of the type, the name field, the cost panel, the
    // strips filled and the type's pose and background selected.
    void SetMessageData(CMessageData* data) override;
    // The stats, their cards and the costs; the shell's post effects onto
    // the picture.
    void Refresh() override;
    // Everything held let go and the rows removed; then the base.
    void ReleaseResources() override;
    // A game's end, before its world and definitions go: hidden, the
    // payload let go unanswered, the card and the rows gone. The editor
    // keeps its resources for the next game.
    void Clear();
    // 0x8020 the buttons (any other button: handled, nothing done), 0x8405
    // a strip's row selected; 0x8004, 0x8006 and 0x800A consumed; the rest
    // not handled.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The name field's text ("" without the field); the design page reads
    // the saved name with it.
    const char* GetEnteredName() const;

    // Save: the name, pose, background and flip onto the type (the name to
    // the given unit too, through the world's rename event while the unit
    // is in the world), the creator faction stamped on a type no registry
    // holds yet; hidden; the payload answered OnResult(nullptr, 0) and let
    // go.
    void Save();
    // The payload let go unanswered; hidden. The type is untouched.
    void Cancel();
    // The working copy's flip toggled, the picture rebuilt.
    void Flip();
    // The picture posted through the shell's social snapshot; 0 when it
    // could not be asked for.
    int PostSnapshot();
    // What a strip's selection asks: a background row the copy's
    // background (only when another), a pose row the copy's pose with the
    // pose's camera; the picture rebuilt.
    void ApplySelection(CCustomListBox* list);

    // "%ld" of the move points in eighths over 8, the magnitude rounded up
    // and the sign kept: 9 shows 2, -9 shows -2.
    static std::string FormatMovePoints(int32_t movePoints);

    // Borrowed; null when none.
    CPlayer* GetPlayer() const { return m_Player; }
    CUnitType* GetUnitType() const { return m_UnitType.Get(); }
    // The working copy the card unit is of.
    CUnitType* GetCardType() const { return m_CardType.Get(); }
    CUnit* GetCardUnit() const { return m_CardUnit.Get(); }
    CUnit* GetGivenUnit() const { return m_GivenUnit.Get(); }
    CInfoCardSaveWndMessageData* GetPayload() const { return m_Payload.Get(); }
    // Null before the controls are made (or without them in the layout).
    CUnitSceneViewWindow* GetCardView() const { return m_CardView; }
    CCustomListBox* GetPoseList() const { return m_PoseList; }
    CCustomListBox* GetBackgroundList() const { return m_BackgroundList; }
    CCustomListBox* GetCostGrid() const { return m_CostGrid; }

private:
    void SetupControls();
    void SetFixedTexts();
    // The working copy and the card unit of it (a champion's figure when
    // the given unit is one); false, with a warning, when none can be made.
    bool MakeCard();
    void ReleaseCard();
    // InfoCardSaveWndLists.cpp: the strips and the picture.
    void FillPoseList();
    void FillBackgroundList();
    void SelectStoredPose();
    void SelectStoredBackground();
    void RebuildCard(int32_t poseIndex);
    void ClearStrips();
    // InfoCardSaveWndStats.cpp: the six stats and the costs.
    void ShowStats();
    void ShowStat(const char* statName, uint32_t valueControl, uint32_t titleControl, uint32_t imageControl,
                  const std::string& value);
    void ClearStatCards();
    void FillCostGrid();
    // What Save writes onto the type.
    void ApplyCardToType(const std::string& name);
    void RenameGivenUnit(const std::string& name);

    CPlayer* m_Player = nullptr;                 // borrowed from the world
    SmartPtr<CInfoCardSaveWndMessageData> m_Payload;
    SmartPtr<CUnitType> m_UnitType;              // the type whose card it is
    SmartPtr<CUnitType> m_CardType;              // its working copy, in no registry
    SmartPtr<CUnit> m_CardUnit;                  // of m_CardType, never in the world
    SmartPtr<CUnit> m_GivenUnit;
    CUnitSceneViewWindow* m_CardView = nullptr;  // control 0
    CCustomListBox* m_PoseList = nullptr;        // control 24
    CCustomListBox* m_BackgroundList = nullptr;  // control 27
    CCustomListBox* m_CostGrid = nullptr;        // control 31
    bool m_ControlsSetUp = false;
    bool m_StatRowsQueued = false;
};
