// The tile editor's options window: component grid, rotation snap and the
// ground's terrain, each handed straight to the tile editor window.

#include "game/Editors/TileEditor/TileEditorOptionsWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/TileEditor/TileEditorOptionsMessageData.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/InterfaceSounds.h"

#include <cstdio>
#include <new>

// Offers the rotation snap, ground terrain and component grid of a tile editor window and passes
// each change on at once. OpenTileEditorOptions queues the popup with a record naming the editor
// window, and SetMessageData takes that window out of the record as m_Owner. HandleMessage then
// sends spinner changes through ApplySpinners and check box clicks through ToggleComponentGrid,
// both of which do nothing while m_Owner is null. Done clears m_Owner, so a new record or SetOwner
// must name a window before changes count again.
CTileEditorOptionsWnd* g_pTileEditorOptionsWnd = nullptr;

namespace
{
constexpr const char* TILE_OPTIONS_WND_CLASS = "CTileEditorOptionsWnd";
constexpr const char* TILE_OPTIONS_TABLE = "TileEditorOptionsWnd";

// Ties each control's name in the layout to the index by which messages and GetControl refer to
// it.
constexpr SMapEditorControlName TILE_OPTIONS_CONTROL_NAMES[] = {
    {"Tile_Edit_Options_Back", CTileEditorOptionsWnd::CONTROL_BACK},
    {"Tile_Edit_Options_Screen_Title", CTileEditorOptionsWnd::CONTROL_TITLE},
    {"Tile_Edit_Options_List_Title", CTileEditorOptionsWnd::CONTROL_LIST_TITLE},
    {"Tile_Edit_Options_List_Checkbox", CTileEditorOptionsWnd::CONTROL_LIST},
    {"Tile_Edit_Snap_Title", CTileEditorOptionsWnd::CONTROL_SNAP_TITLE},
    {"Tile_Edit_Snap_Spinner", CTileEditorOptionsWnd::CONTROL_SNAP},
    {"Tile_Edit_Environment_Title", CTileEditorOptionsWnd::CONTROL_ENVIRONMENT_TITLE},
    {"Tile_Edit_Environment_Spinner", CTileEditorOptionsWnd::CONTROL_ENVIRONMENT},
    {"Tile_Edit_Option_Apply_Button", CTileEditorOptionsWnd::CONTROL_DONE},
};

// Degrees by the snap spinner's entry.
constexpr uint32_t TILE_OPTIONS_SNAP_DEGREES[CTileEditorOptionsWnd::ENTRY_COUNT] = {1, 2, 5, 10, 45, 90};

// Six entries "<prefix>0".."<prefix>5" of the window's table.
void FillTileOptionsSpinner(CSpinner* spinner, const char* prefix)
{
    if (spinner == nullptr) {
        return;
    }
    // Emptied first, so the entries always count from 0 and match the indices used by the getters.
    spinner->RemoveAllValues();
    for (uint32_t entry = 0; entry < CTileEditorOptionsWnd::ENTRY_COUNT; ++entry) {
        char key[48];
        // The prefix "RotationSnapValue" gives the keys "RotationSnapValue0" to
        // "RotationSnapValue5".
        std::snprintf(key, sizeof(key), "%s%u", prefix, entry);
        spinner->AddValue(classEditFieldWin::GetTableString(TILE_OPTIONS_TABLE, key, 0, 0), false, nullptr);
    }
    // Selected last, once entry 2 exists.
    spinner->SetSelectedIndex(CTileEditorOptionsWnd::DEFAULT_ENTRY);
}
} // namespace

CTileEditorOptionsWnd::CTileEditorOptionsWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("TileEditOptionsWnd");
    SetLayoutFile("screens\\TileEditOptionsWnd.zudedo");
    // Registered under the class name; the destructor must unregister with the same name and
    // pointer.
    RegisterPopupWindow(TILE_OPTIONS_WND_CLASS, this);
}

CTileEditorOptionsWnd::~CTileEditorOptionsWnd()
{
    UnregisterPopupWindow(TILE_OPTIONS_WND_CLASS, this);
    // Cleared only if it still points to this window, so that destroying one window does not hide
    // another that took its place.
    if (g_pTileEditorOptionsWnd == this) {
        g_pTileEditorOptionsWnd = nullptr;
    }
}

void CTileEditorOptionsWnd::Initialize()
{
    // Both PollResources and SetMessageData can get here. A second run would put the spinners back
    // to entry 2 and select the check box again, losing the positions kept between openings.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

int CTileEditorOptionsWnd::PollResources()
{
    // Set-up from polling waits for the layout, since the controls are bound to it.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CTileEditorOptionsWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr) {
        return;
    }
    // Set-up comes before the owner is taken from the record, so the spinners' starting entries
    // are not written into the editor window being named.
    if (!IsInitialized()) {
        Initialize();
    }
    if (auto* options = dynamic_cast<CTileEditorOptionsMessageData*>(data)) {
        // A record with a null window clears the owner, and later changes then go nowhere.
        m_Owner = options->GetWindow();
    }
}

intptr_t CTileEditorOptionsWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                              uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    if (code == CSpinner::MSG_CHANGED) {
        // Data 0 marks a change made by the user. Only the sound depends on it: changes made by
        // the program are applied as well.
        if (data == 0 && (index == CONTROL_SNAP || index == CONTROL_ENVIRONMENT)) {
            PlaySmallButtonSound();
        }
        ApplySpinners();
        return 0;
    }
    if (code == MWIN_BUTTON_CLICKED) {
        if (index == CONTROL_LIST) {
            PlaySmallButtonSound();
            ToggleComponentGrid();
        } else if (index == CONTROL_DONE) {
            PlayButtonClickSound();
            // The changes are in force already: Done only lets go of the
            // window they went to.
            m_Owner = nullptr;
            // Hidden, not destroyed, so the spinners and the check box are as they were at the
            // next opening.
            Hide(true);
        }
        return 0;
    }
    if (code == MWIN_VALUE_CHANGED || code == MWIN_SLIDER_PASSED_ON) {
        return 1;
    }
    return 0;
}

uint32_t CTileEditorOptionsWnd::GetRotationSnap() const
{
    // This fallback is 2 degrees, not entry 2: with the spinner filled, the starting entry 2 gives
    // 5 degrees.
    if (m_SnapSpinner == nullptr || m_SnapSpinner->GetValueCount() == 0) {
        return DEFAULT_SNAP;
    }
    const uint32_t entry = m_SnapSpinner->GetSelectedIndex();
    // Entry 4 gives 45 degrees; the test keeps an index of 6 or more from reading past the table.
    return entry < ENTRY_COUNT ? TILE_OPTIONS_SNAP_DEGREES[entry] : DEFAULT_SNAP;
}

int32_t CTileEditorOptionsWnd::GetEnvironmentChoice() const
{
    if (m_EnvironmentSpinner == nullptr) {
        return DEFAULT_ENVIRONMENT;
    }
    // Unlike the snap, the entry's index is itself the value handed to the editor, with no table
    // between.
    return int32_t(m_EnvironmentSpinner->GetSelectedIndex());
}

void CTileEditorOptionsWnd::SetupControls()
{
    MakeMapEditorControls(*this, TILE_OPTIONS_CONTROL_NAMES, TILE_OPTIONS_WND_CLASS);

    struct SOptionsText
    {
        uint32_t control;
        const char* key;
    };
    const SOptionsText texts[] = {
        {CONTROL_TITLE, "WindowTitle"},
        {CONTROL_LIST_TITLE, "ObjectList"},
        {CONTROL_SNAP_TITLE, "RotationSnap"},
        {CONTROL_ENVIRONMENT_TITLE, "EnvironmentDisplay"},
    };
    for (const SOptionsText& text : texts) {
        // A layout may lack a title; its text is then skipped.
        if (GetControl(text.control) != nullptr) {
            SetStaticText(text.control, GetTableString(TILE_OPTIONS_TABLE, text.key, 0, 0));
        }
    }
    if (GetControl(CONTROL_DONE) != nullptr) {
        SetButtonText(CONTROL_DONE, GetTableString(TILE_OPTIONS_TABLE, "Done", 0, 0));
    }

    m_SnapSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_SNAP));
    // The spinner is filled right after it is bound; a null one is passed over inside the call.
    FillTileOptionsSpinner(m_SnapSpinner, "RotationSnapValue");
    m_EnvironmentSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_ENVIRONMENT));
    FillTileOptionsSpinner(m_EnvironmentSpinner, "EnvironmentDisplayValue");
    if (GetControl(CONTROL_LIST) != nullptr) {
        // The box starts selected; from the first click on it shows what ToggleComponentGrid
        // writes.
        SetControlSelected(CONTROL_LIST, true);
    }
}

void CTileEditorOptionsWnd::ApplySpinners()
{
    if (m_Owner == nullptr) {
        return;
    }
    // Both settings, whichever spinner moved.
    m_Owner->SetRotationSnap(GetRotationSnap());
    // The environment is written again even when only the snap moved, so the editor must accept
    // the value it already has.
    m_Owner->SetEnvironmentDisplay(GetEnvironmentChoice());
}

void CTileEditorOptionsWnd::ToggleComponentGrid()
{
    // Without an owner there is no state to flip, and the box is not written either.
    if (m_Owner == nullptr) {
        return;
    }
    // From the editor's own state, not the box's: the box can never drift
    // from what the grid shows.
    const bool shown = !m_Owner->IsComponentGridShown();
    // If the grid shows, shown becomes false: the editor hides the grid and the box is cleared
    // with the same value.
    m_Owner->SetComponentGridShown(shown);
    SetControlSelected(CONTROL_LIST, shown);
}

int OpenTileEditorOptions(CTileEditorWnd* window)
{
    // Tested before the record is made, so nothing is allocated when there is no queue to take it.
    if (GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    // The non-throwing new gives null when memory runs out, which is answered with 0. The smart
    // pointer keeps the record alive across the queueing call.
    SmartPtr<CMessageData> data(new (std::nothrow) CTileEditorOptionsMessageData(window));
    if (data.Get() == nullptr) {
        return 0;
    }
    QueueGamePopup(CTileEditorOptionsWnd::POPUP_KIND, data.Get(), false);
    // 1 means queued, not yet shown: the owner is set only when the window receives the record.
    return 1;
}
