/*
 * Fills a paged list with spells, builds category tabs over it and turns window messages into
 * paging, filtering, detail display and casts. A payload only stores the tactical caster and the
 * mode; Refresh then picks the battle fill when a caster is held and the world-map fill otherwise.
 * Both fills sort out castable from refused spells, lay the rows out and end with the page buttons
 * and a selection. Tabs and rows are tied together by a number: a tab's entry id is the filter
 * value its spells were added with, and 0 belongs to the tab for all. The lists are controls of
 * the layout, so they are null until SetupControls has run, and may stay null after it.
 */
#include "game/Screens/SpellBook/SpellBookWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/SpellBook/SpellBookAvailableEntry.h"
#include "game/Screens/SpellBook/SpellBookHeaderEntryWnd.h"
#include "game/Screens/SpellBook/SpellBookTabEntryWnd.h"
#include "game/Screens/SpellBook/SpellBookUnavailableEntry.h"
#include "game/Screens/SpellBook/SpellBookWndMessagePopUpData.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/Spells/SpellDef.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace
{
// The order must follow EControl, since SetupControls files each name under its position. Names
// mislead here: positions 13 and 14 are called close buttons but serve as the two mode buttons;
// only 12 closes.
constexpr const char* SPELL_BOOK_CONTROL_NAMES[CSpellBookWnd::CONTROL_COUNT] = {
    "Spellbook_SubWnd_Book_Image",
    "Spellbook_SubWnd_Spells_Gridlist",
    "Spellbook_SubWnd_Spells_Gridlist2",
    "Spellbook_SubWnd_Effects_ListGrid",
    "Spellbook_SubWnd_Effects_ListGrid2",
    "Spellbook_SubWnd_Spell_Context_Image",
    "Spellbook_SubWnd_Name_Title",
    "Spellbook_SubWnd_Discription_Title",
    "Spellbook_SubWnd_Name_Title2",
    "Spellbook_SubWnd_Page_Left_Button",
    "Spellbook_SubWnd_Page_Right_Button",
    "Spellbook_SubWnd_CastSpellBtn",
    "Spellbook_Close_Button",
    "Spellbook_Close_Button2",
    "Spellbook_Close_Button3",
};

// The book's rows, loaded with the book so that a fill never waits.
#define SPELL_BOOK_ROW_LAYOUTS                                                                                     \
    {                                                                                                              \
        "screens/SpellbookSpellEffectsEntry.zudedo", "screens/SpellbookSpellEffectsLongEntry.zudedo",              \
            "screens/SpellbookSpellAvailableEntry.zudedo", "screens/SpellbookSpellEntry.zudedo",                   \
            "screens/LoreBookTextEntryWnd.zudedo", "screens/SpellbookTabEntryWnd.zudedo",                          \
            "screens/SpellbookCasterEntryWnd.zudedo", "screens/SpellbookHeaderEntryWnd.zudedo"                     \
    }

constexpr const char* PAGE_SOUND = "Click_Paper_3";
constexpr const char* BOOK_PICTURE = "Spell_Book_Image.png";
constexpr const char* ALL_TAB_ICON = "SpellBook_All_Icon.png";
constexpr const char* TUTORIAL_SPELL = "Inspiration";
// One wheel step as Windows counts it.
constexpr int32_t WHEEL_NOTCH = 120;

// Ascending, letter case ignored (ASCII letters fold).
int CompareBookTextNoCase(const std::string& a, const std::string& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t index = 0; index < common; ++index) {
        const char left = platform::AsciiToLower(a[index]);
        const char right = platform::AsciiToLower(b[index]);
        if (left != right) {
            // Compared as unsigned so that bytes from 0x80 up sort after ASCII whether or not char
            // is signed.
            return (unsigned char)left < (unsigned char)right ? -1 : 1;
        }
    }
    // With an equal common part the shorter text comes first: "Fire" against "fireball" matches
    // over 4 letters, then 4 < 8 gives -1. An empty text therefore comes before all others.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The row when it is one of the list's, else null: a message's data is only
// compared, never followed, until it is found among the rows.
CCustomListBoxEntry* FindListRow(const CCustomListBox* list, uintptr_t data)
{
    const auto* row = reinterpret_cast<const CCustomListBoxEntry*>(data);
    if (list == nullptr || row == nullptr || list->IndexOfEntry(row) < 0) {
        return nullptr;
    }
    return const_cast<CCustomListBoxEntry*>(row);
}
} // namespace

bool CompareSpellsForBook(const CSpellDef* a, const CSpellDef* b)
{
    if (a == nullptr || b == nullptr) {
        // True only for a spell against null. Two nulls give false both ways, as the strict
        // ordering demanded by std::stable_sort requires.
        return a != nullptr && b == nullptr;
    }
    int order = CompareBookTextNoCase(a->GetSpellBookSortCategory(), b->GetSpellBookSortCategory());
    if (order == 0) {
        order = CompareBookTextNoCase(a->GetSpellBookSortSubCategory(), b->GetSpellBookSortSubCategory());
    }
    if (order == 0) {
        order = CompareBookTextNoCase(a->GetDisplayName(), b->GetDisplayName());
    }
    return order < 0;
}

CSpellBookWnd::CSpellBookWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    // Only names the layout. The controls come with Initialize.
    SetLayoutFile(LAYOUT_FILE);
}

CSpellBookWnd::~CSpellBookWnd()
{
    m_TacticalCaster.Reset();
}

void CSpellBookWnd::Initialize()
{
    // PollResources and SetMessageData can both be the first to get here; the guard keeps the
    // controls from being made twice.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

void CSpellBookWnd::Hide(bool notifyParent)
{
    // The book never keeps a battle's unit past its showing.
    m_TacticalCaster.Reset();
    if (IsInitialized() && !IsHidden(false)) {
        classEditFieldWin::Hide(notifyParent);
    }
}

void CSpellBookWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutsQueued, SPELL_BOOK_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

int CSpellBookWnd::PollResources()
{
    if (!AreExtraLayoutsReady(SPELL_BOOK_ROW_LAYOUTS)) {
        return 0;
    }
    // The popup asks before it hands over a payload: the controls are made
    // here, at the first use, once the layout is in.
    if (HasLayout() && !IsInitialized()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CSpellBookWnd::SetMessageData(CMessageData* data)
{
    // The cast gives null for a null payload as well as for one of another kind, so both leave the
    // book as it was.
    auto* payload = dynamic_cast<CSpellBookWndMessagePopUpData*>(data);
    if (payload == nullptr) {
        return;
    }
    if (!IsInitialized()) {
        Initialize();
    }
    // Neither call fills the list; the new caster and mode show up with the next Refresh.
    SetTacticalCaster(payload->GetTacticalCaster());
    SetBookMode(payload->GetBookMode());
}

void CSpellBookWnd::Refresh()
{
    // The old details go first, so that a fill which ends without any row does not leave the
    // previous spell on view.
    for (uint32_t control : {CONTROL_SPELL_IMAGE, CONTROL_SPELL_NAME, CONTROL_SPELL_DESCRIPTION, CONTROL_CAST_BUTTON}) {
        HideControl(control, true, false);
    }
    if (m_DetailsList != nullptr) {
        m_DetailsList->RemoveAllEntries();
    }
    // The caster decides, not the book mode: in a battle the mode buttons change the stored mode,
    // yet the same battle list is filled again.
    if (m_TacticalCaster) {
        FillTacticalSpellList();
    } else {
        FillStrategicSpellList();
    }
}

void CSpellBookWnd::OnFirstShow()
{
    if (!IsFirstShowPending()) {
        return;
    }
    SetPictureFrame(CONTROL_BOOK_IMAGE, BOOK_PICTURE, false);
    CWorld* world = GetWorld();
    // ResetState drops this pointer, so the first-show mark has to be set again before a later
    // world-map fill finds a player.
    m_Player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    classEditFieldWin::OnFirstShow();
}

void CSpellBookWnd::ReleaseResources()
{
    ResetState();
    classEditFieldWin::ReleaseResources();
}

intptr_t CSpellBookWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_WHEEL: {
        // The shell's wheel counter rides in the high half of param.
        const int32_t notches = int32_t(int16_t(uint16_t((param >> 16) & 0xFFFFu))) / WHEEL_NOTCH;
        if (notches > 0) {
            TurnPage(-1);
        } else if (notches < 0 && IsControlShownItself(CONTROL_PAGE_FORWARD)) {
            TurnPage(1);
        }
        return 1;
    }
    case MWIN_BUTTON_CLICKED:
        OnButtonPressed(message);
        return 1;
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED:
        if (FindListRow(m_SpellList, data) != nullptr) {
            // The message's row only proves that the spell list sent it; the cast works on the
            // list's selected entry. A row of another list falls through to the base.
            CastSpellFromRow(m_SpellList->GetSelectedEntry());
            return 1;
        }
        break;
    case CCustomListBox::MSG_ROW_SELECTED:
        if (FindListRow(m_SpellList, data) != nullptr) {
            ShowSpellDetails(m_SpellList->GetSelectedEntry());
            return 1;
        }
        if (CCustomListBoxEntry* tab = FindListRow(m_TabList, data)) {
            if (m_SpellList != nullptr) {
                // The tab's id is the number its spells were added with. The filter changes how
                // many rows are shown, so the page buttons are worked out again before a row is
                // selected.
                m_SpellList->SetFilter(uint32_t(tab->GetEntryId()), true);
                UpdatePageButtons();
                m_SpellList->SelectFirstSelectableEntry();
            }
            return 1;
        }
        break;
    default:
        break;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CSpellBookWnd::SetupControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(SPELL_BOOK_CONTROL_NAMES[index], index);
    }
    // SetMessageData may initialise the book before its layout has been brought in by
    // LoadResources, in which case it is loaded on the spot.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CSpellBookWnd", SPELL_BOOK_CONTROL_NAMES, CONTROL_COUNT);
    RouteButtonMessagesToSelf();

    // A control that is missing or of another type leaves its pointer null, which is why the code
    // below and the fills test the lists before use.
    m_SpellList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_SPELL_LIST));
    m_TabList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_TAB_LIST));
    m_DetailsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_DETAILS_LIST));
    m_CasterList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_CASTER_LIST));
    for (CCustomListBox* list : {m_SpellList, m_TabList, m_DetailsList, m_CasterList}) {
        if (list != nullptr) {
            // As owner the book gets the lists' row messages, which HandleMessage tells apart by
            // looking the row up.
            list->SetOwner(this);
        }
    }
    // The book pages on the wheel itself; the lists would scroll row by row.
    for (CCustomListBox* list : {m_SpellList, m_TabList}) {
        if (list != nullptr) {
            list->SetUserValue(0);
        }
    }
    // The casters stand side by side under their heading.
    if (m_CasterList != nullptr) {
        m_CasterList->SetHorizontal(true);
    }
    SetMultilayerPictureFrameNumLayers(CONTROL_SPELL_IMAGE, 2);
    SetStaticText(CONTROL_CASTER_HEADER, GetString("CasterHeader", 0, 0));
    SetButtonText(CONTROL_CAST_BUTTON, GetString("CastSpell", 0, 0));
    if (MWin* cast = GetControl(CONTROL_CAST_BUTTON)) {
        cast->BringToFront(false);
    }
    SetButtonText(CONTROL_CLOSE_BUTTON, GetTableString("General", "Done", 0, 0));
    SetButtonText(CONTROL_MODE_STRATEGIC, GetString("StrategicSpells", 0, 0));
    SetButtonText(CONTROL_MODE_TACTICAL, GetString("TacticalSpells", 0, 0));
}

void CSpellBookWnd::SetBookMode(int32_t mode)
{
    // Stores and marks only; the button handler calls Refresh afterwards to fill the list for the
    // new mode.
    m_BookMode = mode;
    if (mode == 0 || mode == 1) {
        SetControlSelected(CONTROL_MODE_STRATEGIC, mode == 0);
        SetControlSelected(CONTROL_MODE_TACTICAL, mode == 1);
    }
}

void CSpellBookWnd::SetTacticalCaster(CTacticalUnit* caster)
{
    m_TacticalCaster.Reset(caster);
}

void CSpellBookWnd::EnsureFirstShow()
{
    // A fill can come before the window was ever shown. Running the first-show step early gives it
    // the local player.
    if (IsFirstShowPending()) {
        OnFirstShow();
    }
}

void CSpellBookWnd::FillStrategicSpellList()
{
    EnsureFirstShow();
    if (m_SpellList == nullptr || m_TabList == nullptr) {
        return;
    }
    // Rows, filter and tabs are cleared before the player is tested, so a book without a player
    // ends up empty and keeps no stale spells.
    m_SpellList->RemoveAllEntries();
    m_SpellList->ClearFilter();
    m_TabList->RemoveAllEntries();
    if (m_Player == nullptr) {
        return;
    }
    std::vector<CSpellDef*> spells;
    m_Player->CollectCastableSpells(spells, m_BookMode, 1);
    // The loop below opens a tab whenever the category differs from the last one, so equal
    // categories must be neighbours: Fire, Fire, Water makes tabs 1 and 2, while Fire, Water, Fire
    // would make three.
    std::stable_sort(spells.begin(), spells.end(), CompareSpellsForBook);

    const bool tutorial = GetGameContext().IsTutorialCampaign();
    // Number of the current category, used as tab id and as the rows' filter value. Spells without
    // a category sort first and are added while it is still 0, so they have no category tab and
    // belong to the tab for all.
    uint32_t tabCount = 0;
    std::string lastCategory;
    std::string lastSubCategory;
    for (CSpellDef* spell : spells) {
        if (tutorial && !platform::EqualsNoCase(spell->GetInternalName(), TUTORIAL_SPELL)) {
            continue;
        }
        if (CSpellBookEntry::CanShowSpell(spell) == 0) {
            continue;
        }
        const std::string& category = spell->GetSpellBookSortCategory();
        // Letter case is ignored as in the sort; an exact comparison would split "Fire" and "fire"
        // into two tabs.
        if (!category.empty() && (tabCount == 0 || !platform::EqualsNoCase(category, lastCategory))) {
            ++tabCount;
            lastCategory = category;
            const std::string icon = "SpellBook_" + category + "_Icon.png";
            const std::string tipKey = "CategoryTooltip_" + category;
            auto* tab = new (std::nothrow) CSpellBookTabEntryWnd(m_TabList, icon.c_str(),
                                                                 GetString(tipKey.c_str(), 0, 0));
            if (tab != nullptr) {
                // The id comes from the counter and not from the place in the list, so a tab that
                // could not be allocated does not shift the numbers of those after it.
                tab->SetEntryId(int32_t(tabCount));
                m_TabList->AddEntry(tab, tabCount, false);
            }
        }
        const std::string& subCategory = spell->GetSpellBookSortSubCategory();
        if (!subCategory.empty() && !platform::EqualsNoCase(subCategory, lastSubCategory)) {
            lastSubCategory = subCategory;
            auto* heading = new (std::nothrow) CSpellBookHeaderEntryWnd(m_SpellList, GetString(subCategory.c_str(), 0, 0));
            if (heading != nullptr) {
                // Disabled, because a heading is no spell and should not be picked when the first
                // selectable row is looked for.
                heading->SetDisabled(true, false);
                m_SpellList->AddEntry(heading, tabCount, false);
            }
        }

        std::string reason;
        // Cost comes first and supplies its own reason. Casters are collected only for a spell
        // that can be paid for, and their failure replaces the reason with the "NoCasters" text.
        bool castable = m_Player->CanAffordSpell(spell, &reason, 0) != 0;
        if (castable) {
            std::vector<CUnit*> casters;
            m_Player->CollectUnitsAbleToCast(spell, casters);
            // An empty caster list gives false here, so a spell nobody can cast and one whose
            // casters are all unable to act now end up the same.
            castable = std::any_of(casters.begin(), casters.end(), [spell](const CUnit* unit) {
                return unit->GetActionAvailability(spell, 0, 0, nullptr, nullptr) != 0;
            });
            // The collected units come with a reference each, given back only after the test above
            // has read them.
            for (CUnit* unit : casters) {
                unit->Release();
            }
            if (!castable) {
                reason = GetString("NoCasters", 0, 0);
            }
        }
        // In mode 1 on the world map every spell is listed as castable: the
        // battle decides, and the cast button says why not here.
        if (castable || (m_BookMode == 1 && !m_TacticalCaster)) {
            if (auto* row = new (std::nothrow) CSpellBookAvailableEntry(m_SpellList, spell, this)) {
                m_SpellList->AddEntry(row, tabCount, false);
            }
        } else if (auto* row = new (std::nothrow) CSpellBookUnavailableEntry(m_SpellList, spell, this)) {
            // Without its reason the row would show the spell as refused but have nothing to tell
            // about why.
            row->SetReason(reason.c_str());
            m_SpellList->AddEntry(row, tabCount, false);
        }
    }
    // A separate pass, because the loop above leaves early for hidden spells and those references
    // have to be returned as well.
    for (CSpellDef* spell : spells) {
        spell->Release();
    }

    // Made last but placed at the top, with id 0. It is selected without notification: the filter
    // was cleared at the start, so a message would only filter and select a second time.
    if (auto* all = new (std::nothrow) CSpellBookTabEntryWnd(m_TabList, ALL_TAB_ICON,
                                                             GetString("CategoryTooltip_All", 0, 0))) {
        all->SetEntryId(0);
        m_TabList->AddEntryAtTop(all, 0, false);
        m_TabList->SetSelectedEntry(all, false, false);
    }
    m_TabList->RefreshAllEntries();
    m_TabList->LayoutRows();
    // The rows are laid out before the page buttons, which are derived from the list's scroll
    // position and visible count.
    m_SpellList->LayoutRows();
    UpdatePageButtons();
    m_SpellList->SelectFirstSelectableEntry();
}

void CSpellBookWnd::FillTacticalSpellList()
{
    EnsureFirstShow();
    if (m_SpellList == nullptr) {
        return;
    }
    m_SpellList->RemoveAllEntries();
    // A battle book has no tabs: those the world map's book left would show
    // categories of another list and filter nothing here.
    m_SpellList->ClearFilter();
    if (m_TabList != nullptr) {
        m_TabList->RemoveAllEntries();
    }
    CUnit* unit = GetTacticalWorldUnit();
    // Covers both a missing caster and a caster without a world unit; the list then stays empty.
    if (unit == nullptr) {
        return;
    }
    std::vector<CSpellDef*> spells;
    unit->GetCastableSpells(spells);
    for (CSpellDef* spell : spells) {
        // Only battle spells: "Universal" ones are cast from the world map.
        if (spell->GetSpellType() != CSpellDef::SPELL_TYPE_TACTICAL || CSpellBookEntry::CanShowSpell(spell) == 0) {
            continue;
        }
        std::string reason;
        // A world unit was found above, so the caster is held and needs no test of its own. The
        // call also fills in the reason used for a refused spell.
        if (m_TacticalCaster->CanCastTacticalSpell(spell, &reason) != 0) {
            if (auto* row = new (std::nothrow) CSpellBookAvailableEntry(m_SpellList, spell, this)) {
                // There are no category tabs in a battle, so the rows all take the number 0.
                m_SpellList->AddEntry(row, 0, false);
            }
        } else if (auto* row = new (std::nothrow) CSpellBookUnavailableEntry(m_SpellList, spell, this)) {
            row->SetReason(reason.c_str());
            m_SpellList->AddEntry(row, 0, false);
        }
    }
    // Spells skipped in the loop hold a reference too, so the whole vector is walked again.
    for (CSpellDef* spell : spells) {
        spell->Release();
    }
    m_SpellList->LayoutRows();
    UpdatePageButtons();
    m_SpellList->SelectFirstSelectableEntry();
}

void CSpellBookWnd::TurnPage(int32_t direction)
{
    if (m_SpellList == nullptr || direction == 0) {
        return;
    }
    uint32_t first = m_SpellList->GetScrollIndex();
    if (direction > 0) {
        if (!IsControlShownItself(CONTROL_PAGE_FORWARD)) {
            return;
        }
        // The next page starts right after the last visible row: from row 0 with 8 visible it
        // starts at 8.
        first += m_SpellList->GetVisibleCount();
    } else {
        if (!IsControlShownItself(CONTROL_PAGE_BACK)) {
            return;
        }
        // The earliest row from which the rows up to the old first one fill
        // the list's height; a row taller than the list alone stays put.
        int32_t room = int32_t(int16_t(m_SpellList->GetHeight()));
        uint32_t newFirst = 0;
        // Walks upwards from the row above the page and takes each height off the room. With a
        // height of 300, rows of 50 and first at 10, rows 9 to 4 use up the room, row 3 makes it
        // -50 and the page starts at 4. If the room lasts to the top, the start stays 0. The test
        // comes before the decrement, so the unsigned index is never used below 0.
        for (uint32_t index = first; index-- > 0;) {
            const CCustomListBoxEntry* row = m_SpellList->GetShownEntry(index);
            room -= row != nullptr ? int32_t(int16_t(row->GetHeight())) : 0;
            if (room < 0) {
                newFirst = index + 1;
                break;
            }
        }
        first = newFirst;
    }
    // The new position has to be set before the rows are laid out, and the page buttons come last
    // because they read that position.
    m_SpellList->SetScrollIndex(first);
    m_SpellList->LayoutRows();
    m_SpellList->SelectFirstSelectableEntry();
    UpdatePageButtons();
}

void CSpellBookWnd::UpdatePageButtons()
{
    if (m_SpellList == nullptr) {
        return;
    }
    const uint32_t first = m_SpellList->GetScrollIndex();
    HideControl(CONTROL_PAGE_BACK, first == 0, false);
    // With 20 shown rows and 8 visible, position 12 gives 20 >= 20 and hides the button. An empty
    // list hides both buttons, since 0 >= 0 holds as well.
    HideControl(CONTROL_PAGE_FORWARD, first + m_SpellList->GetVisibleCount() >= m_SpellList->GetShownEntryCount(),
                false);
}

void CSpellBookWnd::OnButtonPressed(uint32_t message)
{
    // The low half of the message is the index of the pressed control.
    switch (message & 0xFFFFu) {
    case CONTROL_PAGE_BACK:
        // Played before TurnPage checks whether there is a page to turn to. Paging by the wheel
        // calls TurnPage directly and makes no sound.
        GetGamePresentation().PlaySound(PAGE_SOUND, 1, 0);
        TurnPage(-1);
        break;
    case CONTROL_PAGE_FORWARD:
        GetGamePresentation().PlaySound(PAGE_SOUND, 1, 0);
        TurnPage(1);
        break;
    case CONTROL_CAST_BUTTON: {
        CCustomListBoxEntry* row = m_SpellList != nullptr ? m_SpellList->GetSelectedEntry() : nullptr;
        // No selection, or a row that is not a spell's, is ignored. An unavailable spell's row
        // passes this test, and CastSpellFromRow answers it with the refusal sound.
        if (dynamic_cast<CSpellBookEntry*>(row) != nullptr) {
            CastSpellFromRow(row);
        }
        break;
    }
    case CONTROL_CLOSE_BUTTON:
        // Hides the popup and not just the book; the popup's own Hide passes on to the book, which
        // then lets go of the tactical caster.
        HideSpellBookPopup();
        break;
    case CONTROL_MODE_STRATEGIC:
        SetBookMode(0);
        Refresh();
        break;
    case CONTROL_MODE_TACTICAL:
        SetBookMode(1);
        Refresh();
        break;
    default:
        break;
    }
}

void CSpellBookWnd::ResetState()
{
    for (CCustomListBox* list : {m_SpellList, m_DetailsList, m_TabList, m_CasterList}) {
        if (list != nullptr) {
            // Only the rows go. The lists are controls of the window and their pointers stay valid
            // for the next fill.
            list->RemoveAllEntries();
        }
    }
    m_Player = nullptr;
    m_TacticalCaster.Reset();
    m_BookMode = 0;
}

bool CSpellBookWnd::IsControlShownItself(uint32_t index) const
{
    const MWin* control = GetControl(index);
    // A control the layout lacks counts as not shown, so TurnPage refuses that direction.
    return control != nullptr && !control->IsHidden(false);
}

CUnit* CSpellBookWnd::GetTacticalWorldUnit() const
{
    return m_TacticalCaster ? m_TacticalCaster->GetWorldUnit() : nullptr;
}
