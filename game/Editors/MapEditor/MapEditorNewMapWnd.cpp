// The new-map dialog: a map type, one of its styles and two switches
// handed to the map editor window, which builds the new world.

#include "game/Editors/MapEditor/MapEditorNewMapWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/Spinner.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/MapEditor/MapEditorNewMapMessageData.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/processes/CreateMapEditorWorldProcess.h"

#include <iterator>
#include <new>

// The constructor leaves this alone: whoever makes the dialog assigns it, and the destructor
// clears it.
CMapEditorNewMapWnd* g_pMapEditorNewMapWnd = nullptr;

namespace
{
constexpr const char* NEW_MAP_WND_CLASS = "CMapEditorNewMapWnd";
// The dialog's texts: a table of its own, not the one its window name
// ("NewMapWnd") would give.
constexpr const char* NEW_MAP_TABLE = "MapEditorNewMapWnd";
constexpr int32_t NEW_MAP_POPUP_KIND = 25;
// Notices the dialog takes without acting on them.
constexpr uint32_t NEW_MAP_MSG_IGNORED_A = 0x8045;
constexpr uint32_t NEW_MAP_MSG_IGNORED_B = 0x8056;
constexpr uint32_t NEW_MAP_MSG_IGNORED_C = 0x8057;


// Each row carries its own control index, so the rows need not stand in index order. The layout's
// names differ from the code's in places: the "Water" pair is the blank-map switch and its title,
// the "Object" pair the no-objects switch.
constexpr SMapEditorControlName NEW_MAP_CONTROL_NAMES[] = {
    {"New_Map_Screen_Title", CMapEditorNewMapWnd::CONTROL_TITLE},
    {"New_Map_Size_Title", CMapEditorNewMapWnd::CONTROL_SIZE_TITLE},
    {"New_Map_Size_Spinner", CMapEditorNewMapWnd::CONTROL_SIZE},
    {"New_Map_Land_Title", CMapEditorNewMapWnd::CONTROL_LAND_TITLE},
    {"New_Map_Land_Spinner", CMapEditorNewMapWnd::CONTROL_LAND},
    {"New_Map_Cancel_Button", CMapEditorNewMapWnd::CONTROL_CANCEL},
    {"New_Map_Apply_Button", CMapEditorNewMapWnd::CONTROL_CREATE},
    {"New_Map_Water_Checkbox", CMapEditorNewMapWnd::CONTROL_BLANK_MAP},
    {"New_Map_Water_Title", CMapEditorNewMapWnd::CONTROL_BLANK_MAP_TITLE},
    {"New_Map_Object_Checkbox", CMapEditorNewMapWnd::CONTROL_NO_OBJECTS},
    {"New_Map_Object_Title", CMapEditorNewMapWnd::CONTROL_NO_OBJECTS_TITLE},
};

// A type without a display name is listed by its internal name. The result can point into the
// type's own string, so use it only while the type is held.
const char* NewMapTypeName(const CMapType& type)
{
    return type.GetDisplayName().empty() ? type.GetInternalName() : type.GetDisplayName().c_str();
}
} // namespace

CMapEditorNewMapWnd::CMapEditorNewMapWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("NewMapWnd");
    SetLayoutFile("screens\\NewMapWnd.zudedo");
    // Registered under the class name; the destructor takes the same pair back.
    RegisterPopupWindow(NEW_MAP_WND_CLASS, this);
}

CMapEditorNewMapWnd::~CMapEditorNewMapWnd()
{
    UnregisterPopupWindow(NEW_MAP_WND_CLASS, this);
    // Cleared only when it still points at this dialog, so destroying one dialog does not drop
    // another that has taken its place.
    if (g_pMapEditorNewMapWnd == this) {
        g_pMapEditorNewMapWnd = nullptr;
    }
}

void CMapEditorNewMapWnd::Initialize()
{
    // Running the set-up again would refill both spinners and lose the choices that are kept
    // between openings.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

int CMapEditorNewMapWnd::PollResources()
{
    // The popup manager shows a window once its resources are ready, which
    // takes the controls: the first opening makes them.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

intptr_t CMapEditorNewMapWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                            uintptr_t data)
{
    // A message packs two values: the code, and in its low 16 bits the index of the control it
    // comes from.
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        OnButton(index);
        return 0;
    case CSpinner::MSG_CHANGED:
        // The styles on offer belong to the chosen type, so a new size needs a new landmass list.
        // A change of the landmass itself refills nothing. The refill also runs when the program
        // made the change; only the sound is held back then.
        if (index == CONTROL_SIZE) {
            FillLandmassSpinner();
        }
        // 1: the program chose the entry, not the player.
        if (data != 1) {
            PlaySmallButtonSound();
        }
        return 1;
    case NEW_MAP_MSG_IGNORED_A:
    case NEW_MAP_MSG_IGNORED_B:
    case NEW_MAP_MSG_IGNORED_C:
        return 1;
    default:
        break;
    }
    // Codes not listed above are answered with 0 here, without asking the base class's handler.
    return 0;
}

void CMapEditorNewMapWnd::FillLandmassSpinner()
{
    if (m_LandSpinner == nullptr) {
        return;
    }
    // Emptied before anything is checked, so each early return leaves an empty list. CreateMap
    // takes an empty list to mean that there is no landmass and makes no map.
    m_LandSpinner->RemoveAllValues();
    if (m_SizeSpinner == nullptr || m_SizeSpinner->GetValueCount() == 0) {
        return;
    }
    // The size spinner holds every map type in list order: its index is the
    // type's, as Create hands it on, so two types of one name still show
    // their own styles.
    const uint32_t typeIndex = m_SizeSpinner->GetSelectedIndex();
    SmartPtr<CMapType> type;
    // Attach hands the reference over to the smart pointer, which lets go of it on every way out
    // of the function.
    type.Attach(GetMapTypeByIndex(typeIndex));
    if (!type) {
        EchoDebugMessage("WARNING: CMapEditorNewMapWnd: map type %u is gone; no landmass is listed", typeIndex);
        return;
    }
    for (size_t i = 0; i < type->GetStyleCount(); ++i) {
        SmartPtr<CMapTypeStyleData> style;
        style.Attach(type->GetStyleByIndex(i));
        if (style) {
            m_LandSpinner->AddValue(style->GetDisplayName().c_str(), false, style->GetInternalName());
        }
    }
    if (m_LandSpinner->GetValueCount() == 0) {
        EchoDebugMessage("WARNING: CMapEditorNewMapWnd: map type '%s' has no styles; no landmass is listed",
                         type->GetInternalName());
        return;
    }
    // The old selection belonged to another type's styles, so the new list starts at its first
    // entry.
    m_LandSpinner->SetSelectedIndex(0);
}

int32_t CMapEditorNewMapWnd::CreateMap()
{
    // This check and the next return before Hide, so the dialog stays open and the player can
    // choose again.
    if (m_SizeSpinner == nullptr || m_SizeSpinner->GetValueCount() == 0) {
        EchoDebugMessage("WARNING: CMapEditorNewMapWnd: there are no map types; no map is made");
        return 0;
    }
    if (m_LandSpinner == nullptr || m_LandSpinner->GetValueCount() == 0) {
        // A world of a type without a style has no land to generate; the
        // dialog stays open for another size.
        EchoDebugMessage("WARNING: CMapEditorNewMapWnd: the map size '%s' has no landmass; no map is made",
                         m_SizeSpinner->GetSelectedText());
        return 0;
    }
    int32_t started = 0;
    if (g_pMapEditorWnd != nullptr) {
        // The process is started without arguments, so the choices must reach the editor window
        // first. With the size spinner at 2, the landmass spinner at 0 and only the blank-map
        // switch on, the call passes 2, 0, 1, 0.
        g_pMapEditorWnd->SetNewMapParameters(int32_t(m_SizeSpinner->GetSelectedIndex()),
                                             int32_t(m_LandSpinner->GetSelectedIndex()), m_BlankMap, m_NoObjects);
        started = StartCreateMapEditorWorldProcess();
    } else {
        EchoDebugMessage("WARNING: CMapEditorNewMapWnd: there is no map editor window; no map is made");
    }
    // Reached with or without an editor window: once both spinners have a choice the dialog
    // closes, and only the return value tells whether a world is being built.
    Hide(true);
    return started;
}

void CMapEditorNewMapWnd::SetupControls()
{
    // Must come first: the texts, the spinner pointers and the switches below all need the
    // controls to exist.
    MakeMapEditorControls(*this, NEW_MAP_CONTROL_NAMES, NEW_MAP_WND_CLASS);

    SetStaticText(CONTROL_TITLE, GetTableString(NEW_MAP_TABLE, "WindowTitle", 0, 0));
    SetStaticText(CONTROL_SIZE_TITLE, GetTableString(NEW_MAP_TABLE, "MapSize", 0, 0));
    SetStaticText(CONTROL_LAND_TITLE, GetTableString(NEW_MAP_TABLE, "Landmass", 0, 0));
    SetStaticText(CONTROL_BLANK_MAP_TITLE, GetTableString(NEW_MAP_TABLE, "BlankMap", 0, 0));
    SetStaticText(CONTROL_NO_OBJECTS_TITLE, GetTableString(NEW_MAP_TABLE, "NoObjects", 0, 0));
    SetButtonText(CONTROL_CANCEL, GetTableString("General", "Cancel", 0, 0));
    SetButtonText(CONTROL_CREATE, GetTableString("General", "Create", 0, 0));

    // Looked up once and kept as borrowed pointers. A control that is missing or of another class
    // leaves null, which the fill methods and CreateMap test for.
    m_SizeSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_SIZE));
    m_LandSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_LAND));
    // The boxes are drawn from the members, so box and value agree before the first click.
    ShowSwitch(CONTROL_BLANK_MAP, m_BlankMap);
    ShowSwitch(CONTROL_NO_OBJECTS, m_NoObjects);
    // The size list goes first because the landmass list is read from its selection; the other way
    // round, the size spinner would be empty and no landmass would be listed.
    FillSizeSpinner();
    FillLandmassSpinner();
}

void CMapEditorNewMapWnd::FillSizeSpinner()
{
    if (m_SizeSpinner == nullptr) {
        return;
    }
    m_SizeSpinner->RemoveAllValues();
    const size_t count = GetNumMapTypes();
    if (count == 0) {
        EchoDebugMessage("WARNING: CMapEditorNewMapWnd: there are no map types to list");
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        SmartPtr<CMapType> type;
        // A type that cannot be fetched still gets a blank entry. If type 1 of 0, 1 and 2 were
        // skipped, type 2 would sit at index 1 and Create would hand on the wrong type.
        type.Attach(GetMapTypeByIndex(i));
        // Every index keeps its entry: the spinner's index is the type's.
        m_SizeSpinner->AddValue(type ? NewMapTypeName(*type) : "", false, type ? type->GetInternalName() : "");
    }
}

void CMapEditorNewMapWnd::OnButton(uint32_t control)
{
    switch (control) {
    case CONTROL_CANCEL:
        PlayButtonClickSound();
        Hide(true);
        break;
    case CONTROL_CREATE:
        PlayButtonClickSound();
        // The result is not needed here: a failure is logged by CreateMap, which also decides
        // whether the dialog closes.
        CreateMap();
        break;
    case CONTROL_BLANK_MAP:
        PlaySmallButtonSound();
        // The member is passed by reference, so the flip changes the very value that CreateMap
        // later hands on.
        ToggleSwitch(CONTROL_BLANK_MAP, m_BlankMap);
        break;
    case CONTROL_NO_OBJECTS:
        PlaySmallButtonSound();
        ToggleSwitch(CONTROL_NO_OBJECTS, m_NoObjects);
        break;
    default:
        break;
    }
}

void CMapEditorNewMapWnd::ToggleSwitch(uint32_t control, int32_t& value)
{
    // The value stays 0 or 1: 0 becomes 1, and anything else becomes 0.
    value = value != 0 ? 0 : 1;
    ShowSwitch(control, value);
}

void CMapEditorNewMapWnd::ShowSwitch(uint32_t control, int32_t value)
{
    // Without its check box a switch still changes its value; there is just nothing to show it on.
    if (auto* box = dynamic_cast<PushButton*>(GetControl(control))) {
        box->SetChecked(value != 0);
        box->SetHighlighted(value != 0);
    }
}

int OpenNewMapDialog()
{
    if (g_pMapEditorNewMapWnd == nullptr) {
        EchoDebugMessage("WARNING: OpenNewMapDialog: there is no new-map dialog; it is not opened");
        return 0;
    }
    if (GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    // The nothrow form gives null when memory runs out instead of throwing, which is why the
    // request is tested before it is queued.
    SmartPtr<CMessageData> request(new (std::nothrow) CMapEditorNewMapMessageData());
    if (!request) {
        return 0;
    }
    // Not stacked: the last argument is false, so the request does not ask to open over a popup
    // already showing.
    QueueGamePopup(NEW_MAP_POPUP_KIND, request.Get(), false);
    return 1;
}
