// The new-restriction dialog: a restriction of the chosen kind into the
// world's trigger manager.

#include "game/Editors/MapEditor/MapEditorNewRestrictionWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Editors/MapEditor/MapEditorNewRestrictionMessageData.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/PopupWindows.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/TriggerManager.h"

CMapEditorNewRestrictionWnd* g_pMapEditorNewRestrictionWnd = nullptr;

namespace
{
constexpr const char* NEW_RESTRICTION_WND_CLASS = "CMapEditorNewRestrictionWnd";
constexpr int32_t NEW_RESTRICTION_POPUP_KIND = 28;

// By position, which is the restriction kind the entry creates.
constexpr const char* const NEW_RESTRICTION_ENTRY_NAMES[CMapEditorNewRestrictionWnd::KIND_ENTRY_COUNT] = {
    "RestrictionType_DisableMovement",
    "RestrictionType_DisableUIElement",
    "RestrictionType_BlockTiles",
};
} // namespace

CMapEditorNewRestrictionWnd::CMapEditorNewRestrictionWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditorNewRestrictionWnd");
    // The trigger dialog's layout: the two dialogs have one shape.
    SetLayoutFile("screens/MapEditorNewTriggerWnd.zudedo");
    LoadResources();
    RegisterPopupWindow(NEW_RESTRICTION_WND_CLASS, this);
}

CMapEditorNewRestrictionWnd::~CMapEditorNewRestrictionWnd()
{
    UnregisterPopupWindow(NEW_RESTRICTION_WND_CLASS, this);
    if (g_pMapEditorNewRestrictionWnd == this) {
        g_pMapEditorNewRestrictionWnd = nullptr;
    }
}

void CMapEditorNewRestrictionWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

int CMapEditorNewRestrictionWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CMapEditorNewRestrictionWnd::SetMessageData(CMessageData* /*data*/)
{
    Initialize();
}

intptr_t CMapEditorNewRestrictionWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_BUTTON_CLICKED) {
        const uint32_t control = message & 0xFFFFu;
        if (control == CONTROL_CREATE) {
            Create();
        } else if (control == CONTROL_CANCEL) {
            Hide();
        }
        return 0;
    }
    if (IsMapEditorNewItemQuietMessage(code) != 0) {
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

const char* CMapEditorNewRestrictionWnd::GetEntryTextName(int32_t position)
{
    if (position < 0 || position >= KIND_ENTRY_COUNT) {
        return "";
    }
    return NEW_RESTRICTION_ENTRY_NAMES[position];
}

int32_t CMapEditorNewRestrictionWnd::Create()
{
    const int32_t kind = GetChosenEntry();
    const std::string name = GetNameText();
    int32_t id = -1;
    CTriggerManager* manager = GetTriggerManager();
    // Without a world there is nothing to add to; a kind the manager has no
    // class for gives null and adds nothing.
    CGameRestriction* restriction = manager != nullptr ? manager->CreateRestriction(kind, 1) : nullptr;
    if (restriction != nullptr) {
        restriction->SetName(name.c_str());
        restriction->SetPlayerID(0);
        restriction->SetActive(1);
        if (auto* element = dynamic_cast<CGameRestriction_DisableUIElement*>(restriction)) {
            element->SetScreenAndElement("MainGameWnd", "SpellsTab");
        }
        if (manager->AddRestriction(restriction) != 0) {
            id = restriction->GetRestrictionID();
            if (g_pMapEditorWnd != nullptr) {
                g_pMapEditorWnd->RebuildToolList(id);
            }
        } else {
            EchoDebugMessage(
                "WARNING: CMapEditorNewRestrictionWnd: the trigger manager refused the new restriction '%s'",
                name.c_str());
        }
        restriction->Release();
    }
    Hide();
    return id;
}

int32_t CMapEditorNewRestrictionWnd::GetChosenEntry() const
{
    return GetMapEditorNewItemChoice(*this);
}

void CMapEditorNewRestrictionWnd::SetChosenEntry(int32_t position)
{
    SetMapEditorNewItemChoice(*this, position);
}

std::string CMapEditorNewRestrictionWnd::GetNameText() const
{
    return GetMapEditorNewItemName(*this);
}

void CMapEditorNewRestrictionWnd::SetNameText(const char* text)
{
    SetMapEditorNewItemName(*this, text);
}

void CMapEditorNewRestrictionWnd::SetupControls()
{
    std::string texts[KIND_ENTRY_COUNT];
    for (int32_t i = 0; i < KIND_ENTRY_COUNT; ++i) {
        texts[i] = GetString(NEW_RESTRICTION_ENTRY_NAMES[i], 0, 0);
    }
    const SMapEditorNewItemTexts labels = {"RestrictionType", "RestrictionName", "DefaultRestrictionName"};
    MakeMapEditorNewItemControls(*this, NEW_RESTRICTION_WND_CLASS, labels, texts, NEW_RESTRICTION_ENTRY_NAMES,
                                 KIND_ENTRY_COUNT);
}

int OpenNewRestrictionDialog()
{
    SmartPtr<CMapEditorNewRestrictionMessageData> data(new CMapEditorNewRestrictionMessageData());
    return QueueMapEditorNewItemDialog(NEW_RESTRICTION_POPUP_KIND, g_pMapEditorNewRestrictionWnd,
                                       NEW_RESTRICTION_WND_CLASS, data.Get(), true);
}
