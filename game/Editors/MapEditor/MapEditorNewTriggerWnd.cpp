// The new-trigger dialog: a trigger of the chosen kind into the world's
// trigger manager.

#include "game/Editors/MapEditor/MapEditorNewTriggerWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Editors/MapEditor/MapEditorNewTriggerMessageData.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/PopupWindows.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"

CMapEditorNewTriggerWnd* g_pMapEditorNewTriggerWnd = nullptr;

namespace
{
constexpr const char* NEW_TRIGGER_WND_CLASS = "CMapEditorNewTriggerWnd";
constexpr int32_t NEW_TRIGGER_POPUP_KIND = 26;
// The entry whose text is a format taking the "General" word "Turn".
constexpr int32_t NEW_TRIGGER_START_TURN_ENTRY = 3;

struct SNewTriggerEntry
{
    const char* textName;
    int32_t kind;
};

// Research and Conversation have no trigger class of their own: the
// manager makes a plain world-tile trigger for their kinds 2 and 3, so the
// entries keep the ascending order of the kinds they create.
constexpr SNewTriggerEntry NEW_TRIGGER_ENTRIES[CMapEditorNewTriggerWnd::KIND_ENTRY_COUNT] = {
    {"TriggerType_WorldTile", CGameTrigger::KIND_WORLD_TILE},
    {"TriggerType_Research", 2},
    {"TriggerType_Conversation", 3},
    {"TriggerType_StartTurn", CGameTrigger::KIND_START_TURN},
    {"TriggerType_RecruitNPC", CGameTrigger::KIND_RECRUIT_NPC},
    {"TriggerType_NewCity", CGameTrigger::KIND_NEW_CITY},
    {"TriggerType_FactionDestroyed", CGameTrigger::KIND_FACTION_DESTROYED},
    {"TriggerType_StartOfGame", CGameTrigger::KIND_START_OF_GAME},
    {"TriggerType_UnitKilled", CGameTrigger::KIND_UNIT_KILLED},
    {"TriggerType_ResourceLevel", CGameTrigger::KIND_RESOURCE_LEVEL},
    {"TriggerType_SpellCast", CGameTrigger::KIND_SPELL_CAST},
};

// What a new trigger of the kind watches for until the designer names it;
// null for kinds that watch no named thing.
const char* NewTriggerSubjectPlaceholder(int32_t kind)
{
    switch (kind) {
    case CGameTrigger::KIND_RECRUIT_NPC:
        return "Name";
    case CGameTrigger::KIND_FACTION_DESTROYED:
        return "Faction";
    case CGameTrigger::KIND_UNIT_KILLED:
        return "TypeName";
    case CGameTrigger::KIND_RESOURCE_LEVEL:
        return "Resource";
    case CGameTrigger::KIND_SPELL_CAST:
        return "Spell";
    default:
        return nullptr;
    }
}
} // namespace

CMapEditorNewTriggerWnd::CMapEditorNewTriggerWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditorNewTriggerWnd");
    SetLayoutFile("screens/MapEditorNewTriggerWnd.zudedo");
    LoadResources();
    RegisterPopupWindow(NEW_TRIGGER_WND_CLASS, this);
}

CMapEditorNewTriggerWnd::~CMapEditorNewTriggerWnd()
{
    UnregisterPopupWindow(NEW_TRIGGER_WND_CLASS, this);
    if (g_pMapEditorNewTriggerWnd == this) {
        g_pMapEditorNewTriggerWnd = nullptr;
    }
}

void CMapEditorNewTriggerWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

int CMapEditorNewTriggerWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CMapEditorNewTriggerWnd::SetMessageData(CMessageData* /*data*/)
{
}

intptr_t CMapEditorNewTriggerWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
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

int32_t CMapEditorNewTriggerWnd::GetKindOfEntry(int32_t position)
{
    if (position < 0 || position >= KIND_ENTRY_COUNT) {
        return -1;
    }
    return NEW_TRIGGER_ENTRIES[position].kind;
}

const char* CMapEditorNewTriggerWnd::GetEntryTextName(int32_t position)
{
    if (position < 0 || position >= KIND_ENTRY_COUNT) {
        return "";
    }
    return NEW_TRIGGER_ENTRIES[position].textName;
}

int32_t CMapEditorNewTriggerWnd::Create()
{
    const int32_t kind = GetKindOfEntry(GetChosenEntry());
    const std::string name = GetNameText();
    int32_t id = -1;
    CTriggerManager* manager = GetTriggerManager();
    // Without a world there is nothing to add to: the dialog only closes.
    CGameTrigger* trigger = manager != nullptr ? manager->CreateTrigger(kind, 1) : nullptr;
    if (trigger != nullptr) {
        trigger->SetName(name.c_str());
        if (const char* subject = NewTriggerSubjectPlaceholder(trigger->GetTriggerType())) {
            trigger->SetSubjectName(subject);
        }
        if (manager->AddTrigger(trigger) != 0) {
            id = trigger->GetTriggerID();
            if (g_pMapEditorWnd != nullptr) {
                g_pMapEditorWnd->RebuildToolList(id);
            }
        } else {
            EchoDebugMessage("WARNING: CMapEditorNewTriggerWnd: the trigger manager refused the new trigger '%s'",
                             name.c_str());
        }
        trigger->Release();
    }
    Hide();
    return id;
}

int32_t CMapEditorNewTriggerWnd::GetChosenEntry() const
{
    return GetMapEditorNewItemChoice(*this);
}

void CMapEditorNewTriggerWnd::SetChosenEntry(int32_t position)
{
    SetMapEditorNewItemChoice(*this, position);
}

std::string CMapEditorNewTriggerWnd::GetNameText() const
{
    return GetMapEditorNewItemName(*this);
}

void CMapEditorNewTriggerWnd::SetNameText(const char* text)
{
    SetMapEditorNewItemName(*this, text);
}

void CMapEditorNewTriggerWnd::SetupControls()
{
    std::string texts[KIND_ENTRY_COUNT];
    const char* names[KIND_ENTRY_COUNT];
    for (int32_t i = 0; i < KIND_ENTRY_COUNT; ++i) {
        names[i] = NEW_TRIGGER_ENTRIES[i].textName;
        texts[i] = GetString(names[i], 0, 0);
    }
    // A table's text used as a format is checked against its argument.
    const char* turn = GetTableString("General", "Turn", 0, 0);
    const char* startTurn = GetString(names[NEW_TRIGGER_START_TURN_ENTRY], 1, 0);
    texts[NEW_TRIGGER_START_TURN_ENTRY] =
        FormatCheckedText("TriggerType_StartTurn", startTurn != nullptr ? startTurn : "Start of %s", "Start of %s",
                          {SFormatArg::Text(turn)});
    const SMapEditorNewItemTexts labels = {"TriggerType", "TriggerName", "DefaultTriggerName"};
    MakeMapEditorNewItemControls(*this, NEW_TRIGGER_WND_CLASS, labels, texts, names, KIND_ENTRY_COUNT);
}

int OpenNewTriggerDialog()
{
    SmartPtr<CMapEditorNewTriggerMessageData> data(new CMapEditorNewTriggerMessageData());
    return QueueMapEditorNewItemDialog(NEW_TRIGGER_POPUP_KIND, g_pMapEditorNewTriggerWnd, NEW_TRIGGER_WND_CLASS,
                                       data.Get(), false);
}
