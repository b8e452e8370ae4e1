// The new-result dialog: a result of the chosen kind, with its presets, onto
// the trigger the trigger details show.

#include "game/Editors/MapEditor/MapEditorNewResultWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Editors/MapEditor/MapEditorNewResultMessageData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/GameTriggerResult.h"
#include "platform/os/CrtRandom.h"

#include <initializer_list>
#include <string>

CMapEditorNewResultWnd* g_pMapEditorNewResultWnd = nullptr;

namespace
{
// Given both to the base constructor and to QueueMapEditorNewItemDialog, so the dialog and its
// requests go by the same name.
constexpr const char* NEW_RESULT_WND_CLASS = "CMapEditorNewResultWnd";
constexpr int32_t NEW_RESULT_POPUP_KIND = 27;

// The result kinds (CreateTriggerResult's numbers) the entries create.
constexpr int32_t NEW_RESULT_LIFT_FOW = 0;
// Just the kinds with a case in PresetNewResultFields have a constant; 5, 6, 7, 10 and 12 stand as
// plain numbers in the entry table.
constexpr int32_t NEW_RESULT_POPUP_DIALOG = 1;
constexpr int32_t NEW_RESULT_UNLOCK_TECH = 3;
constexpr int32_t NEW_RESULT_SPAWN_UNIT = 8;
constexpr int32_t NEW_RESULT_SIMPLE_CONVERSATION = 9;
constexpr int32_t NEW_RESULT_MODIFIER_UNIT = 11;
constexpr int32_t NEW_RESULT_CAMPAIGN_VICTORY = 13;
// A radius for the LiftFOW preset and not a kind, though it equals the number of the
// OpenCampaignBook entry.
constexpr int32_t NEW_RESULT_LIFT_FOW_RADIUS = 5;

// Position and kind differ because no entry creates kind 2 or 4: position 1 gives kind 1, but
// position 2 gives 3, position 3 gives 5 and position 11 gives 13. Code holding a spinner position
// must go through GetKindOfEntry before it calls CreateTriggerResult. A new entry also needs
// KIND_ENTRY_COUNT raised, or the initialiser no longer fits the array.
constexpr SMapEditorNewItemEntry NEW_RESULT_ENTRIES[CMapEditorNewResultWnd::KIND_ENTRY_COUNT] = {
    {"ResultType_LiftFOW", NEW_RESULT_LIFT_FOW},
    {"ResultType_PopupDialog", NEW_RESULT_POPUP_DIALOG},
    {"ResultType_UnlockTech", NEW_RESULT_UNLOCK_TECH},
    {"ResultType_OpenCampaignBook", 5},
    {"ResultType_PlayCutscene", 6},
    {"ResultType_EndChapter", 7},
    {"ResultType_SpawnUnit", NEW_RESULT_SPAWN_UNIT},
    {"ResultType_SimpleConversation", NEW_RESULT_SIMPLE_CONVERSATION},
    {"ResultType_GameModPlayer", 10},
    {"ResultType_GameModUnit", NEW_RESULT_MODIFIER_UNIT},
    {"ResultType_GameModTile", 12},
    {"ResultType_CampaignVictory", NEW_RESULT_CAMPAIGN_VICTORY},
};

constexpr SMapEditorNewItemTexts NEW_RESULT_TEXTS = {"ResultType", "ResultName", "DefaultResultName"};

// Holds bare pointers, so the texts must outlive the SetNewResultFields call that reads them.
struct SNewResultField
{
    const char* name;
    const char* value;
};

void SetNewResultFields(CGameTriggerResult& result, std::initializer_list<SNewResultField> fields)
{
    for (const SNewResultField& field : fields) {
        result.SetField(field.name, field.value);
    }
}

// A random tile of the world map: without a sector mapper (or with an empty
// one) the range is FALLBACK_MAP_SIZE, never a modulo of 0.
int32_t NewResultRandomTile(int32_t tileCount)
{
    // The fallback applies to each axis by itself. A count of 0 gives a range of 100 and so a tile
    // from 0 to 99; a draw of 250 lands on tile 50.
    const int32_t range = tileCount > 0 ? tileCount : CMapEditorNewResultWnd::FALLBACK_MAP_SIZE;
    return platform::CrtRand() % range;
}

// The fields a new result of the kind starts with, so that the designer
// sees what to fill in and a map played at once does something sensible.
void PresetNewResultFields(CGameTriggerResult& result, int32_t kind)
{
    // Kinds without a case (5, 6, 7, 10 and 12) keep whatever fields CreateTriggerResult gave
    // them.
    switch (kind) {
    case NEW_RESULT_LIFT_FOW: {
        const CSectorMapper* mapper = GetWorldSectorMapper();
        const int32_t x = NewResultRandomTile(mapper != nullptr ? mapper->GetMapWidth() : 0);
        const int32_t y = NewResultRandomTile(mapper != nullptr ? mapper->GetMapHeight() : 0);
        // The std::to_string temporaries live until the end of this full statement, which keeps
        // their c_str() pointers valid during the call. Building the list in a variable first
        // would leave them dangling.
        SetNewResultFields(result, {{"TileX", std::to_string(x).c_str()},
                                    {"TileY", std::to_string(y).c_str()},
                                    {"Radius", std::to_string(NEW_RESULT_LIFT_FOW_RADIUS).c_str()}});
        break;
    }
    case NEW_RESULT_POPUP_DIALOG:
        SetNewResultFields(result, {{"Text", "Text"},
                                    {"Title", "Title"},
                                    {"Image", "Image"},
                                    {"ReqUnitTypeName", ""},
                                    {"ReqUnitAlive", "1"},
                                    {"ReqUnitOwner", "-1"}});
        break;
    case NEW_RESULT_UNLOCK_TECH:
        SetNewResultFields(result, {{"TechName", "Farming_Kingdom"}, {"PlayerID", "0"}});
        break;
    case NEW_RESULT_SPAWN_UNIT:
        SetNewResultFields(result, {{"UnitType", "Type"},
                                    {"UnitName", "Name"},
                                    {"BattleIdentifier", "BattleIdentifier"},
                                    {"PlayerID", "-1"},
                                    {"TileX", "-1"},
                                    {"TileY", "-1"},
                                    {"WanderRadius", "-1"},
                                    {"Level", "1"},
                                    {"Champion", "0"}});
        break;
    case NEW_RESULT_SIMPLE_CONVERSATION:
        SetNewResultFields(result, {{"ConversationText", "Text"},
                                    {"AnswerText", "Answer"},
                                    {"BackgroundImage", "Image"},
                                    {"ConversingPlayer", "-1"},
                                    {"RequiredUnit", "NPC"},
                                    {"ReqUnitTypeName", ""},
                                    {"ReqUnitAlive", "1"},
                                    {"ReqUnitOwner", "-1"}});
        break;
    case NEW_RESULT_MODIFIER_UNIT:
        SetNewResultFields(result, {{"ReqUnitOwner", "-1"}, {"UnitType", "Type"}});
        break;
    case NEW_RESULT_CAMPAIGN_VICTORY:
        SetNewResultFields(result, {{"VictoryText", "Text"}});
        break;
    default:
        break;
    }
}
} // namespace

// The entry table and the texts have static storage, so they stay valid however long the base
// keeps hold of them.
CMapEditorNewResultWnd::CMapEditorNewResultWnd(MWin* parent)
    : CMapEditorNewItemDialog(parent, NEW_RESULT_WND_CLASS, "MapEditorNewResultWnd",
                              "screens/MapEditorNewResultWnd.zudedo", NEW_RESULT_ENTRIES, KIND_ENTRY_COUNT,
                              NEW_RESULT_TEXTS)
{
    LoadResources();
}

CMapEditorNewResultWnd::~CMapEditorNewResultWnd()
{
    SetTargetTrigger(nullptr);
    // Cleared only when it still points here, so destroying one dialog leaves a pointer to another
    // intact.
    if (g_pMapEditorNewResultWnd == this) {
        g_pMapEditorNewResultWnd = nullptr;
    }
}

void CMapEditorNewResultWnd::SetMessageData(CMessageData* data)
{
    Initialize();
    // The cast gives null for a null record as well as for one of another type, and the current
    // target then stays. A matching record with a null trigger does clear the target.
    if (const auto* request = dynamic_cast<const CMapEditorNewResultMessageData*>(data)) {
        SetTargetTrigger(request->GetTrigger());
    }
}

int32_t CMapEditorNewResultWnd::GetKindOfEntry(int32_t position)
{
    return GetMapEditorNewItemEntryKind(NEW_RESULT_ENTRIES, KIND_ENTRY_COUNT, position);
}

const char* CMapEditorNewResultWnd::GetEntryTextName(int32_t position)
{
    return GetMapEditorNewItemEntryTextName(NEW_RESULT_ENTRIES, KIND_ENTRY_COUNT, position);
}

int32_t CMapEditorNewResultWnd::Create()
{
    // Kind and name are read before anything is made, while the dialog is still open. With the
    // spinner at position 2 the kind is 3, so the result starts with the UnlockTech presets.
    const int32_t kind = GetKindOfEntry(GetChosenEntry());
    const std::string name = GetNameText();
    int32_t added = 0;
    // CreateTriggerResult gives null for a kind of no result (-1 without
    // the spinner): nothing is added then.
    CGameTriggerResult* result = m_Target != nullptr ? CreateTriggerResult(kind) : nullptr;
    if (result != nullptr) {
        PresetNewResultFields(*result, kind);
        result->SetInternalName(name.c_str(), 1);
        m_Target->AddResult(result);
        // Gives up the reference held here since CreateTriggerResult; result must not be used past
        // this line.
        result->Release();
        added = 1;
    }
    // Reached on failure too, so the dialog closes and drops its trigger whether or not a result
    // was added. It has to come after AddResult, which still needs m_Target.
    SetTargetTrigger(nullptr);
    Hide();
    return added;
}

void CMapEditorNewResultWnd::Cancel()
{
    // Without this the hidden dialog would keep the trigger alive, and a later Create could add to
    // it.
    SetTargetTrigger(nullptr);
    Hide();
}

void CMapEditorNewResultWnd::SetTargetTrigger(CGameTrigger* trigger)
{
    // The new reference is taken before the old one goes, which matters when both are the same
    // trigger. If the dialog holds the last reference, the count runs 1, 2, 1; the other order
    // would reach 0 and destroy the trigger before it is stored again.
    if (trigger != nullptr) {
        trigger->AddRef();
    }
    if (m_Target != nullptr) {
        m_Target->Release();
    }
    m_Target = trigger;
}

int OpenNewResultDialog(CGameTrigger* trigger)
{
    // The record takes its own reference on the trigger, so the caller may let go of its own while
    // the request waits. SetMessageData later takes a further one for the dialog, which then no
    // longer depends on the record.
    SmartPtr<CMapEditorNewResultMessageData> data(new CMapEditorNewResultMessageData(trigger));
    return QueueMapEditorNewItemDialog(NEW_RESULT_POPUP_KIND, g_pMapEditorNewResultWnd, NEW_RESULT_WND_CLASS,
                                       data.Get(), true);
}
