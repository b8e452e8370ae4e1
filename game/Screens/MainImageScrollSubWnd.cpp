/*
 * Shows the units that share a tile with a chosen unit as a horizontal strip of rows, and turns a
 * row selection into a map selection. SetStackUnit takes the unit and, when asked, rebuilds the
 * rows from the sector mapper. A selected row comes back through HandleMessage, which selects its
 * unit while the main window is flagged that the change came from the strip. The unit is held by
 * one counted reference, dropped by Reset, by a replacement or by the destructor.
 */
#include "game/Screens/MainImageScrollSubWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/Unit.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainImageScrollEntryWnd.h"
#include "game/Screens/MainStackedEntryWnd.h"
#include "game/Shell/MapSelection.h"

#include <vector>

namespace
{
// Set by the constructor, so the newest strip wins; the destructor clears it only if it still
// points at the strip being deleted.
CMainImageScrollSubWnd* g_MainImageScrollSubWnd = nullptr;

// The archive names as the strip's data names them; the layout index finds
// a layout by its bare file name, so the odd separators resolve as any.
constexpr const char* STRIP_LAYOUT = "screens\\MainImageScroolSubWnd.zudedo";
constexpr const char* STRIP_TRAIN_ROW_LAYOUT = "screens/MainTrainUnitEntryWnd.zudedo";
constexpr const char* STRIP_STACKED_ROW_LAYOUT = "screens//MainStackedEntryWnd.zudedo";
// The position is the control id, so the order must follow EControl.
constexpr const char* STRIP_CONTROL_NAMES[CMainImageScrollSubWnd::CONTROL_COUNT] = {
    "Main_ScrollList_Back", "Main_ScrollList_Back2", "Main_ScrollList_Next_Button", "Main_ScrollList_Back_Button",
    "Main_ScrollList_Title"};
constexpr uint32_t STRIP_WINDOW_FLAG_0x80 = 0x80;
} // namespace

CMainImageScrollSubWnd* GetMainImageScrollSubWnd()
{
    return g_MainImageScrollSubWnd;
}

CMainImageScrollSubWnd::CMainImageScrollSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MainImageScrollSubWnd");
    SetLayoutFile(STRIP_LAYOUT);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(STRIP_CONTROL_NAMES[index], index);
    }
    ClearFlags(STRIP_WINDOW_FLAG_0x80);
    Hide();
    g_MainImageScrollSubWnd = this;
}

CMainImageScrollSubWnd::~CMainImageScrollSubWnd()
{
    if (m_Unit != nullptr) {
        m_Unit->Release();
        m_Unit = nullptr;
    }
    if (g_MainImageScrollSubWnd == this) {
        g_MainImageScrollSubWnd = nullptr;
    }
}

void CMainImageScrollSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

void CMainImageScrollSubWnd::SetupControls()
{
    if (m_ControlsMade) {
        return;
    }
    // Set before the work starts, so the setup is attempted once, even if the layout turns out to
    // lack controls.
    m_ControlsMade = true;
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CMainImageScrollSubWnd", STRIP_CONTROL_NAMES, CONTROL_COUNT);
    m_BackButton = GetControl(CONTROL_BACK_BUTTON);
    m_NextButton = GetControl(CONTROL_NEXT_BUTTON);
    m_ListB = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST_B));
    m_ListA = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST_A));
    if (m_ListB != nullptr) {
        m_ListB->SetHorizontal(true);
        // Both lists are linked to the same two buttons, back as -1 and next as 1. RebuildStack
        // then makes list A the buttons' owner.
        m_ListB->AddLinkedControl(m_BackButton, -1);
        m_ListB->AddLinkedControl(m_NextButton, 1);
        m_ListB->SetOwnsEntries(false);
        m_ListB->SetHoverTracking(true);
    }
    if (m_ListA != nullptr) {
        m_ListA->SetHorizontal(true);
        m_ListA->AddLinkedControl(m_BackButton, -1);
        m_ListA->AddLinkedControl(m_NextButton, 1);
        m_ListA->SetOwnsEntries(true);
        m_ListA->SetHoverTracking(true);
    }
    // Reset also lets the unit go, so a unit given to SetStackUnit before this setup is lost and
    // has to be set again afterwards.
    Reset();
}

void CMainImageScrollSubWnd::LoadResources()
{
    // The same three layouts are listed in PollResources; a row layout added here must be added
    // there too, or the poll won't wait for it.
    QueueExtraLayouts(m_ResourcesLoaded, {CMainImageScrollEntryWnd::GetLayoutFileName(), STRIP_TRAIN_ROW_LAYOUT,
                                          STRIP_STACKED_ROW_LAYOUT});
    classEditFieldWin::LoadResources();
}

int CMainImageScrollSubWnd::PollResources()
{
    if (!AreExtraLayoutsReady(
            {CMainImageScrollEntryWnd::GetLayoutFileName(), STRIP_TRAIN_ROW_LAYOUT, STRIP_STACKED_ROW_LAYOUT})) {
        // 0 holds back the base class's poll until the row layouts are ready.
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CMainImageScrollSubWnd::ReleaseResources()
{
    // The rows and the unit are let go before the base class releases its resources.
    Reset();
    classEditFieldWin::ReleaseResources();
}

void CMainImageScrollSubWnd::Clear()
{
    Reset();
}

void CMainImageScrollSubWnd::Reset()
{
    // Mode and rebuild count are kept; only the unit and the rows go.
    if (m_Unit != nullptr) {
        m_Unit->Release();
        m_Unit = nullptr;
    }
    if (m_ListA != nullptr) {
        m_ListA->RemoveAllEntries();
    }
    if (m_ListB != nullptr) {
        m_ListB->RemoveAllEntries();
    }
}

void CMainImageScrollSubWnd::SetStackUnit(CUnit* unit, bool rebuild)
{
    // Held before Reset lets the old one go: the unit may be the same.
    if (unit != nullptr) {
        unit->AddRef();
    }
    if (rebuild) {
        Reset();
    }
    // Reset has already nulled the old unit on a rebuild, so this release serves the call without
    // one, where only the reference changes and the rows stay as they are.
    if (m_Unit != nullptr) {
        m_Unit->Release();
    }
    m_Unit = unit;
    m_Mode = MODE_STACK;
    if (rebuild) {
        RebuildStack();
    }
}

void CMainImageScrollSubWnd::RebuildStack()
{
    // The counter below goes up only when rows are really built, so a call before the controls
    // exist isn't counted.
    if (m_ListA == nullptr || m_Unit == nullptr) {
        return;
    }
    ++m_RebuildCount;
    HideControl(CONTROL_TITLE, true, false);
    m_ListA->Show();
    if (m_ListB != nullptr) {
        m_ListB->Hide();
    }
    if (m_BackButton != nullptr) {
        m_BackButton->SetOwner(m_ListA);
    }
    if (m_NextButton != nullptr) {
        m_NextButton->SetOwner(m_ListA);
    }
    m_ListA->RemoveAllEntries();
    std::vector<CBasicGameObject*> found;
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->CollectObjectsAtTile(m_Unit->GetTileX(), m_Unit->GetTileY(), GAME_OBJECT_KIND_UNIT, found, -1, true);
    }
    // Remembers the row of the strip's own unit. It stays null if the mapper doesn't report that
    // unit, and then no row is selected here.
    CMainStackedEntryWnd* own = nullptr;
    for (CBasicGameObject* object : found) {
        auto* unit = dynamic_cast<CUnit*>(object);
        if (unit == nullptr) {
            continue;
        }
        auto* row = new CMainStackedEntryWnd(m_ListA, unit);
        m_ListA->AddEntry(row, 0, false);
        if (unit == m_Unit) {
            own = row;
        }
    }
    if (own != nullptr) {
        m_ListA->SetSelectedEntry(own, false, false);
    }
    // Each collected object carries a reference to give back. A separate loop does it because the
    // one above skips objects that aren't units, and those need releasing too.
    for (CBasicGameObject* object : found) {
        object->Release();
    }
    m_ListA->LayoutRows();
}

void CMainImageScrollSubWnd::RefreshInventory()
{
    // The inventory mode has no way in from this strip: nothing to refresh.
    if ((m_Mode != MODE_INVENTORY && m_Mode != MODE_CONSTRUCTION) || m_Unit == nullptr) {
        return;
    }
}

void CMainImageScrollSubWnd::RefreshConstruction()
{
    // The mode starts at 0, which is MODE_INVENTORY, but the unit is null then; SetStackUnit,
    // which sets the unit, also switches to MODE_STACK. So this test returns in both states.
    if ((m_Mode != MODE_INVENTORY && m_Mode != MODE_CONSTRUCTION) || m_Unit == nullptr) {
        return;
    }
}

void CMainImageScrollSubWnd::TradeDraggedItem(CMainImageScrollItemEntry* row, CUnit* target)
{
    // The hand-over itself is the vitals panel's (its items strip holds the
    // rows); this strip never holds item rows.
    if (row == nullptr || target == nullptr || m_Unit == nullptr ||
        (m_Mode != MODE_INVENTORY && m_Mode != MODE_CONSTRUCTION)) {
        return;
    }
}

void CMainImageScrollSubWnd::OnStackRowSelected(CCustomListBoxEntry* row)
{
    auto* stacked = dynamic_cast<CMainStackedEntryWnd*>(row);
    CUnit* unit = stacked != nullptr ? stacked->PeekUnit() : nullptr;
    if (unit == nullptr) {
        return;
    }
    // Held: clearing the selection may drop the last other reference.
    unit->AddRef();
    CMainGameWnd* main = GetMainGameWnd();
    if (main != nullptr) {
        // The flag must span both calls below, since clearing the selection and selecting the unit
        // each change it; it marks them as coming from the strip, whose rows should stay.
        main->SetStripReselection(true);
    }
    SetSelectedObject(nullptr);
    SelectObjectOnMap(unit, 0, 0, 0);
    if (main != nullptr) {
        main->SetStripReselection(false);
    }
    unit->Release();
}

intptr_t CMainImageScrollSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // These four are answered with 1 here and don't reach the base class.
    if (code == MWIN_MOUSE_MOVE || code == MWIN_LEFT_CLICK || code == MWIN_RIGHT_CLICK ||
        code == MWIN_BUTTON_CLICKED) {
        return 1;
    }
    // Relies on the list's row messages having codes above MWIN_BUTTON_CLICKED; a lower one would
    // end here with 0 and never reach the tests below.
    if (code <= MWIN_BUTTON_CLICKED) {
        return 0;
    }
    if (code == CCustomListBox::MSG_ROW_DOUBLE_CLICKED && m_ListB != nullptr) {
        return 1;
    }
    if (code == CCustomListBox::MSG_ROW_SELECTED) {
        if (m_ListA == nullptr) {
            return 0;
        }
        // In another mode the message falls through to the base class.
        if (m_Mode == MODE_STACK) {
            auto* row = reinterpret_cast<CCustomListBoxEntry*>(data);
            // The data is the row's pointer. A row of another list is ignored, yet the message
            // still counts as handled.
            if (row != nullptr && row->GetOwnerList() == m_ListA) {
                OnStackRowSelected(row);
            }
            return 1;
        }
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}
