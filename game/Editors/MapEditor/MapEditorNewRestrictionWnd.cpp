// The new-restriction dialog: a restriction of the chosen kind into the
// world's trigger manager.

#include "game/Editors/MapEditor/MapEditorNewRestrictionWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Editors/MapEditor/MapEditorNewRestrictionMessageData.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/TriggerManager.h"

// Assigned by whoever makes the dialog, not by its constructor; OpenNewRestrictionDialog needs it
// set, or it only logs a warning.
CMapEditorNewRestrictionWnd* g_pMapEditorNewRestrictionWnd = nullptr;

namespace
{
constexpr const char* NEW_RESTRICTION_WND_CLASS = "CMapEditorNewRestrictionWnd";
constexpr int32_t NEW_RESTRICTION_POPUP_KIND = 28;

// An entry's position is the restriction kind it creates.
constexpr SMapEditorNewItemEntry NEW_RESTRICTION_ENTRIES[CMapEditorNewRestrictionWnd::KIND_ENTRY_COUNT] = {
    {"RestrictionType_DisableMovement", 0},
    {"RestrictionType_DisableUIElement", 1},
    {"RestrictionType_BlockTiles", 2},
};

// Names in the dialog's string table, not shown texts: the kind title, the name title and the name
// preset in the field, in that order.
constexpr SMapEditorNewItemTexts NEW_RESTRICTION_TEXTS = {"RestrictionType", "RestrictionName",
                                                          "DefaultRestrictionName"};
} // namespace

// Made on the trigger dialog's layout: the two dialogs have one shape.
CMapEditorNewRestrictionWnd::CMapEditorNewRestrictionWnd(MWin* parent)
    : CMapEditorNewItemDialog(parent, NEW_RESTRICTION_WND_CLASS, "MapEditorNewRestrictionWnd",
                              "screens/MapEditorNewTriggerWnd.zudedo", NEW_RESTRICTION_ENTRIES, KIND_ENTRY_COUNT,
                              NEW_RESTRICTION_TEXTS)
{
    // The base constructor has already set the window name and the layout file, which loading
    // depends on.
    LoadResources();
}

CMapEditorNewRestrictionWnd::~CMapEditorNewRestrictionWnd()
{
    // Cleared only if it is still this dialog. The popup registration is taken back afterwards by
    // the base destructor.
    if (g_pMapEditorNewRestrictionWnd == this) {
        g_pMapEditorNewRestrictionWnd = nullptr;
    }
}

void CMapEditorNewRestrictionWnd::SetMessageData(CMessageData* /*data*/)
{
    // The record carries nothing to read; its arrival only makes sure that the controls exist.
    // After the first time Initialize returns at once, so the last kind and name are still there.
    Initialize();
}

int32_t CMapEditorNewRestrictionWnd::GetKindOfEntry(int32_t position)
{
    return GetMapEditorNewItemEntryKind(NEW_RESTRICTION_ENTRIES, KIND_ENTRY_COUNT, position);
}

const char* CMapEditorNewRestrictionWnd::GetEntryTextName(int32_t position)
{
    return GetMapEditorNewItemEntryTextName(NEW_RESTRICTION_ENTRIES, KIND_ENTRY_COUNT, position);
}

int32_t CMapEditorNewRestrictionWnd::Create()
{
    // From spinner position to table entry to kind: position 1 gives kind 1, the UI element
    // restriction. With no spinner or an empty one the position is -1, and so is the kind.
    const int32_t kind = GetKindOfEntry(GetChosenEntry());
    const std::string name = GetNameText();
    int32_t id = -1;
    CTriggerManager* manager = GetTriggerManager();
    // Without a world there is nothing to add to; a kind the manager has no
    // class for gives null and adds nothing.
    CGameRestriction* restriction = manager != nullptr ? manager->CreateRestriction(kind, 1) : nullptr;
    if (restriction != nullptr) {
        // The restriction is filled in completely before it is added, so the manager receives it
        // with its name, player and active state set.
        restriction->SetName(name.c_str());
        restriction->SetPlayerID(0);
        restriction->SetActive(1);
        // Goes by the class that was made rather than by the kind number. This class also needs a
        // screen and an element, so it starts with a preset pair; other restrictions skip the
        // step.
        if (auto* element = dynamic_cast<CGameRestriction_DisableUIElement*>(restriction)) {
            element->SetScreenAndElement("MainGameWnd", "SpellsTab");
        }
        if (manager->AddRestriction(restriction) != 0) {
            // The id is read only once the manager has accepted the restriction, so a refused one
            // leaves the result at -1. The editor's tool list is then rebuilt with the new id.
            id = restriction->GetRestrictionID();
            if (g_pMapEditorWnd != nullptr) {
                g_pMapEditorWnd->RebuildToolList(id);
            }
        } else {
            EchoDebugMessage(
                "WARNING: CMapEditorNewRestrictionWnd: the trigger manager refused the new restriction '%s'",
                name.c_str());
        }
        // Gives up this method's own reference whether the manager accepted or refused, so the
        // restriction must not be used below this line.
        restriction->Release();
    }
    // Runs on failure too: the dialog closes in every case, and -1 is the caller's only sign that
    // nothing was added.
    Hide();
    return id;
}

int OpenNewRestrictionDialog()
{
    // The smart pointer keeps the record alive during the call and drops its reference on return,
    // so a request that could not be queued does not leak.
    SmartPtr<CMapEditorNewRestrictionMessageData> data(new CMapEditorNewRestrictionMessageData());
    // The last argument asks for stacking, so this dialog may open over a popup already showing,
    // unlike the new-map dialog.
    return QueueMapEditorNewItemDialog(NEW_RESTRICTION_POPUP_KIND, g_pMapEditorNewRestrictionWnd,
                                       NEW_RESTRICTION_WND_CLASS, data.Get(), true);
}
