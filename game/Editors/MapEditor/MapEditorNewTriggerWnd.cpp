// The new-trigger dialog: a trigger of the chosen kind into the world's
// trigger manager.

#include "game/Editors/MapEditor/MapEditorNewTriggerWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Editors/MapEditor/MapEditorNewTriggerMessageData.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"

CMapEditorNewTriggerWnd* g_pMapEditorNewTriggerWnd = nullptr;

namespace
{
constexpr const char* NEW_TRIGGER_WND_CLASS = "CMapEditorNewTriggerWnd";
constexpr int32_t NEW_TRIGGER_POPUP_KIND = 26;
// The entry whose text is a format taking the "General" word "Turn".
constexpr int32_t NEW_TRIGGER_START_TURN_ENTRY = 3;

// Research and Conversation have no trigger class of their own: the
// manager makes a plain world-tile trigger for their kinds 2 and 3, so the
// entries keep the ascending order of the kinds they create.
constexpr SMapEditorNewItemEntry NEW_TRIGGER_ENTRIES[CMapEditorNewTriggerWnd::KIND_ENTRY_COUNT] = {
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

constexpr SMapEditorNewItemTexts NEW_TRIGGER_TEXTS = {"TriggerType", "TriggerName", "DefaultTriggerName"};
} // namespace

CMapEditorNewTriggerWnd::CMapEditorNewTriggerWnd(MWin* parent)
    : CMapEditorNewItemDialog(parent, NEW_TRIGGER_WND_CLASS, "MapEditorNewTriggerWnd",
                              "screens/MapEditorNewTriggerWnd.zudedo", NEW_TRIGGER_ENTRIES, KIND_ENTRY_COUNT,
                              NEW_TRIGGER_TEXTS)
{
    LoadResources();
}

CMapEditorNewTriggerWnd::~CMapEditorNewTriggerWnd()
{
    if (g_pMapEditorNewTriggerWnd == this) {
        g_pMapEditorNewTriggerWnd = nullptr;
    }
}

void CMapEditorNewTriggerWnd::SetMessageData(CMessageData* /*data*/)
{
}

int32_t CMapEditorNewTriggerWnd::GetKindOfEntry(int32_t position)
{
    return GetMapEditorNewItemEntryKind(NEW_TRIGGER_ENTRIES, KIND_ENTRY_COUNT, position);
}

const char* CMapEditorNewTriggerWnd::GetEntryTextName(int32_t position)
{
    return GetMapEditorNewItemEntryTextName(NEW_TRIGGER_ENTRIES, KIND_ENTRY_COUNT, position);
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

std::string CMapEditorNewTriggerWnd::EntryText(int32_t position)
{
    // Looked up for every entry, so that a missing start-turn text is
    // logged like any other before the built-in format stands in.
    std::string text = CMapEditorNewItemDialog::EntryText(position);
    if (position != NEW_TRIGGER_START_TURN_ENTRY) {
        return text;
    }
    // A table's text used as a format is checked against its argument.
    const char* turn = GetTableString("General", "Turn", 0, 0);
    const char* startTurn = GetString(NEW_TRIGGER_ENTRIES[position].textName, 1, 0);
    return FormatCheckedText("TriggerType_StartTurn", startTurn != nullptr ? startTurn : "Start of %s",
                             "Start of %s", {SFormatArg::Text(turn)});
}

int OpenNewTriggerDialog()
{
    SmartPtr<CMapEditorNewTriggerMessageData> data(new CMapEditorNewTriggerMessageData());
    return QueueMapEditorNewItemDialog(NEW_TRIGGER_POPUP_KIND, g_pMapEditorNewTriggerWnd, NEW_TRIGGER_WND_CLASS,
                                       data.Get(), false);
}
