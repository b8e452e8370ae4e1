#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CCustomListBoxEntry;
class CPlayer;
class CSpellDef;
class CTacticalUnit;
class CUnit;

// The spell book: the spells the local player's free units know, under
// category tabs and sub-category headings, each row telling whether the
// spell can be cast now (an unavailable row holds the reason); the selected
// spell's picture, name, description, casters and detail rows; and the cast.
// On the world map the cast picks the first free caster (or opens the caster
// choice) and hands the spell to the world-map view; in a battle it hands the
// acting unit's spell to the tactical view (a timed cast when the spell has
// a cast time). The book never changes the game itself.
//
// Exactly one lives inside the spell-book popup, which creates it without a
// parent and passes on payload, showing, hiding and releasing.
//
// Ownership: the rows belong to their lists; the tactical caster is held by
// one reference from the payload until the book hides or is reset; the
// player is borrowed from the world (taken at the first show).
//
// Threads: game thread.
class CSpellBookWnd : public classEditFieldWin
{
public:
    enum EControl : uint32_t
    {
        CONTROL_BOOK_IMAGE = 0,
        CONTROL_SPELL_LIST = 1,
        CONTROL_TAB_LIST = 2,
        CONTROL_DETAILS_LIST = 3,
        CONTROL_CASTER_LIST = 4,
        CONTROL_SPELL_IMAGE = 5,
        CONTROL_SPELL_NAME = 6,
        CONTROL_SPELL_DESCRIPTION = 7,
        CONTROL_CASTER_HEADER = 8,
        CONTROL_PAGE_BACK = 9,
        CONTROL_PAGE_FORWARD = 10,
        CONTROL_CAST_BUTTON = 11,
        CONTROL_CLOSE_BUTTON = 12,
        CONTROL_MODE_STRATEGIC = 13,
        CONTROL_MODE_TACTICAL = 14,
        CONTROL_COUNT = 15,
    };

    static constexpr const char* WINDOW_NAME = "SpellBookWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\SpellBookWnd.zudedo";
    // The refusal sound of every cast that cannot go ahead.
    static constexpr const char* REFUSAL_SOUND = "Click_Button4_1";

    // Hidden, book mode 0, nothing held. The parent may be null (the popup
    // attaches the book to its container later).
    explicit CSpellBookWnd(MWin* parent = nullptr);
    // Lets go of the tactical caster; the rows go with the lists.
    ~CSpellBookWnd() override;

    // Once: SetupControls, then the base.
    void Initialize() override;
    // Drops the tactical caster; then hides when initialised and shown.
    void Hide(bool notifyParent = false) override;
    // The eight row layouts into the layout cache with their texture packs,
    // then the book's own layout.
    void LoadResources() override;
    // 0 until every row layout's textures are in, then the base.
    int PollResources() override;
    // A CSpellBookWndMessagePopUpData only: the tactical caster and mode.
    void SetMessageData(CMessageData* data) override;
    // Detail controls hidden, details emptied, the list filled again.
    void Refresh() override;
    // The book picture and the local player, once.
    void OnFirstShow() override;
    // ResetState, then the base.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Files the control names, makes the controls, sets up the lists (the
    // book their owner; wheel scrolling of spell and tab lists off).
    void SetupControls();

    // 0 selects button 13, 1 button 14; another value is only stored.
    void SetBookMode(int32_t mode);
    int32_t GetBookMode() const { return m_BookMode; }
    // Takes a reference on the new unit (may be null), releases the old one.
    void SetTacticalCaster(CTacticalUnit* caster);
    CTacticalUnit* GetTacticalCaster() const { return m_TacticalCaster.Get(); }
    // Borrowed from the world; null before the first show.
    CPlayer* GetPlayer() const { return m_Player; }

    void FillStrategicSpellList();
    void FillTacticalSpellList();
    // One caster row per unit able to cast the spell (null: list emptied).
    void FillCasterList(const CSpellDef* spell);

    // The row's spell picture, texts, cast button, casters and detail rows;
    // nothing for a null row.
    void ShowSpellDetails(CCustomListBoxEntry* row);
    // The cast of an available spell row; anything else plays the refusal
    // sound.
    void CastSpellFromRow(CCustomListBoxEntry* row);
    // World-map cast: a caster chosen (or the choice opened); the popup
    // hides in every case. Nothing without a player.
    void CastStrategicSpell(CSpellDef* spell);

    // Direction > 0 a page forward, < 0 a page back, when that button shows.
    void TurnPage(int32_t direction);
    // Button 9 hidden on the first page, 10 on the last.
    void UpdatePageButtons();
    // Message 0x8020 with the control index in the low 16 bits.
    void OnButtonPressed(uint32_t message);
    // Lists emptied, player and tactical caster dropped, mode 0.
    void ResetState();

    // Borrowed; null before the controls are made or when the layout lacks
    // the list.
    CCustomListBox* GetSpellList() const { return m_SpellList; }
    CCustomListBox* GetDetailsList() const { return m_DetailsList; }
    CCustomListBox* GetTabList() const { return m_TabList; }
    CCustomListBox* GetCasterList() const { return m_CasterList; }

private:
    // Runs OnFirstShow when the first-show mark is still set.
    void EnsureFirstShow();
    void AddDetailRows(const CSpellDef* spell, CUnit* caster);
    // The control's own flag: the book pages while it is built, before it
    // shows.
    bool IsControlShownItself(uint32_t index) const;
    // The world unit of the tactical caster, or null.
    CUnit* GetTacticalWorldUnit() const;

    CCustomListBox* m_SpellList = nullptr;    // control 1
    CCustomListBox* m_DetailsList = nullptr;  // control 3
    CCustomListBox* m_TabList = nullptr;      // control 2
    CCustomListBox* m_CasterList = nullptr;   // control 4
    CPlayer* m_Player = nullptr;              // the world's local player
    SmartPtr<CTacticalUnit> m_TacticalCaster;
    int32_t m_BookMode = 0;
    bool m_RowLayoutsQueued = false;
};

// The book's order: category, sub-category, then display name, each
// ascending with letter case ignored. Nulls last.
bool CompareSpellsForBook(const CSpellDef* a, const CSpellDef* b);

// True for a spell that always prompts, has a cast time, or has a range
// (without a caster) of 0 or more; false for null.
bool ShouldPromptForCaster(const CSpellDef* spell);
