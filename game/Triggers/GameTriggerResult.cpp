/*
 * Turns a kind number or a trigger file tag into a new trigger result, and supplies the base
 * behaviour that the kinds inherit. One table pairs kind numbers with tags: the lookups in both
 * directions scan it, and both factories pass the row they find to a single switch that constructs
 * the class. A new kind therefore needs a table row as well as a switch case, or creating it gives
 * null. The base itself takes an internal name, refuses children and stores nothing in saved
 * games.
 */
#include "game/Triggers/GameTriggerResult.h"

#include "engine/Data/XMLFileCreator.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Triggers/TriggerResultBeginQuest.h"
#include "game/Triggers/TriggerResultCampaignBook.h"
#include "game/Triggers/TriggerResultCampaignEnd.h"
#include "game/Triggers/TriggerResultChangeResource.h"
#include "game/Triggers/TriggerResultCounter.h"
#include "game/Triggers/TriggerResultEndCampaignChapter.h"
#include "game/Triggers/TriggerResultKillChampion.h"
#include "game/Triggers/TriggerResultLiftFOW.h"
#include "game/Triggers/TriggerResultModifierPlayer.h"
#include "game/Triggers/TriggerResultModifierTile.h"
#include "game/Triggers/TriggerResultModifierUnit.h"
#include "game/Triggers/TriggerResultOverrideBehavior.h"
#include "game/Triggers/TriggerResultPlayCutscene.h"
#include "game/Triggers/TriggerResultPlaySound.h"
#include "game/Triggers/TriggerResultPopupDialog.h"
#include "game/Triggers/TriggerResultSaveGame.h"
#include "game/Triggers/TriggerResultSimpleConversation.h"
#include "game/Triggers/TriggerResultSpawnUnit.h"
#include "game/Triggers/TriggerResultUnlockTech.h"

#include <strings.h>

namespace
{
// The tag points to a string literal, so a row owns nothing and a tag handed out stays valid for
// the whole run.
struct SResultKindRow
{
    // The base row uses -1 as a real key, so -1 can't double as "not found" in the lookups.
    int32_t kind;
    const char* tag;
};

// In the order the child factory compares tags; the base tag first.
const SResultKindRow RESULT_KINDS[] = {
    {CGameTriggerResult::KIND_BASE, "TriggerResult"},
    {0, "TriggerResultLiftFOW"},
    {1, "TriggerResultPopupDialog"},
    {2, "TriggerResultBeginQuest"},
    {3, "TriggerResultUnlockTech"},
    {4, "TriggerResultChangeResourceAmount"},
    {5, "TriggerResultOpenCampaignBook"},
    {6, "TriggerResultPlayCutscene"},
    {7, "TriggerResultEndCampaignChapter"},
    {8, "TriggerResultSpawnUnit"},
    {18, "TriggerResultAIOverrideAllUnitBehavior"},
    {19, "TriggerResultKillChampion"},
    {9, "TriggerResultSimpleConversation"},
    {10, "TriggerResultApplyGameModifierToPlayer"},
    {11, "TriggerResultApplyGameModifierToUnit"},
    {12, "TriggerResultApplyGameModifierToTile"},
    {13, "TriggerResultCampaignVictory"},
    {14, "TriggerResultCampaignLoss"},
    {20, "TriggerResultPlaySound"},
    {CGameTriggerResult::KIND_INCREMENT_TRIGGER_COUNTER, "TriggerResultIncrementTriggerCounter"},
    {CGameTriggerResult::KIND_SAVE_GAME, "TriggerResultSaveGame"},
};

// Scans instead of indexing by number, because the rows are not in numeric order (18 and 19 stand
// between 8 and 9) and 15 has no row. The result points into the static table and must not be
// freed.
const SResultKindRow* FindResultRowByKind(int32_t kind)
{
    for (const SResultKindRow& row : RESULT_KINDS) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

CGameTriggerResult* MakeTriggerResult(const SResultKindRow& row)
{
    CGameTriggerResult* result = nullptr;
    switch (row.kind) {
    case CGameTriggerResult::KIND_BASE:
        result = new CGameTriggerResult();
        break;
    case 0:
        result = new CGameTriggerResult_LiftFOW();
        break;
    case 1:
        result = new CGameTriggerResult_PopupDialog();
        break;
    case 2:
        result = new CGameTriggerResult_BeginQuest();
        break;
    case 3:
        result = new CGameTriggerResult_UnlockTech();
        break;
    case 4:
        result = new CGameTriggerResult_ChangeResourceAmount();
        break;
    case 5:
        result = new CGameTriggerResult_OpenCampaignBook();
        break;
    case 6:
        result = new CGameTriggerResult_PlayCutscene();
        break;
    case 7:
        result = new CGameTriggerResult_EndCampaignChapter();
        break;
    case 8:
        result = new CGameTriggerResult_SpawnUnit();
        break;
    case 9:
        result = new CGameTriggerResult_SimpleConversation();
        break;
    case 10:
        result = new CGameTriggerResult_ApplyGameModifierToPlayer();
        break;
    case 11:
        result = new CGameTriggerResult_ApplyGameModifierToUnit();
        break;
    case 12:
        result = new CGameTriggerResult_ApplyGameModifierToTile();
        break;
    case 13:
        result = new CGameTriggerResult_CampaignVictory();
        break;
    case 14:
        result = new CGameTriggerResult_CampaignLoss();
        break;
    case 18:
        result = new CGameTriggerResult_AIOverrideAllUnitBehavior();
        break;
    case 19:
        result = new CGameTriggerResult_KillChampion();
        break;
    case 20:
        result = new CGameTriggerResult_PlaySound();
        break;
    case CGameTriggerResult::KIND_INCREMENT_TRIGGER_COUNTER:
        result = new CGameTriggerResult_IncrementTriggerCounter();
        break;
    case CGameTriggerResult::KIND_SAVE_GAME:
        result = new CGameTriggerResult_SaveGame();
        break;
    // Has to return rather than break, since the AddRef after the switch would otherwise be called
    // on null.
    default:
        return nullptr;   // every row of the table has its class
    }
    // Taken once here for all kinds, so both factories hand out exactly one reference that the
    // caller must release.
    result->AddRef();
    return result;
}
} // namespace

// The default name is what WriteElementXML writes until an InternalName field replaces it.
CGameTriggerResult::CGameTriggerResult()
{
    SetKeepAlive(0);
    SetInternalName("DefaultResult", 0);
}

CGameTriggerResult::~CGameTriggerResult() = default;

// Checks only that there is an archive and does not call CDataDefObject::Load, so the internal
// name is not restored here. Save mirrors this; data written there but not read here would shift
// everything after it in the archive.
int CGameTriggerResult::Load(CSaveArchive* archive)
{
    return archive != nullptr ? 1 : 0;
}

int CGameTriggerResult::Save(CSaveArchive* archive)
{
    return archive != nullptr ? 1 : 0;
}

CDataDefObject* CGameTriggerResult::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

// Results are leaves: the child is refused without its reference count being touched, so it stays
// with the caller.
int CGameTriggerResult::AddChild(CDataDefObject* child)
{
    return 0;
}

// The return value tells whether the name was taken, so a derived kind can test its own fields and
// leave the rest to this method.
int CGameTriggerResult::SetField(const char* name, const char* value)
{
    if (name != nullptr && ::strcasecmp(name, "InternalName") == 0) {
        // Forced, because the constructor has already set a name that this one must replace.
        SetInternalName(value, 1);
        return 1;
    }
    return 0;
}

int CGameTriggerResult::OnEndLoadData()
{
    return 1;
}

HRESULT CGameTriggerResult::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CGameTriggerResult::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    // The same attribute name that SetField accepts, so a written name can be read back through
    // it.
    writer.AddAttribute(element, nullptr, "InternalName", GetInternalName());
}

void CGameTriggerResult::WriteLogEntry(const std::string& text, int32_t tileX, int32_t tileY)
{
    CTriggerManager* manager = GetTriggerManager();
    if (manager != nullptr && !text.empty()) {
        manager->AddCampaignLogEntry(text, tileX, tileY);
    }
}

CGameTriggerResult* CreateTriggerResult(int32_t kind)
{
    // The base has a table row too, so without this test -1 would build a result that does
    // nothing. The tag factory has no such test: there "TriggerResult" does give a base object.
    if (kind == CGameTriggerResult::KIND_BASE) {
        return nullptr;
    }
    const SResultKindRow* row = FindResultRowByKind(kind);
    // For example, 18 finds its row and gives the AIOverrideAllUnitBehavior class, while 15 finds
    // none and gives null.
    return row != nullptr ? MakeTriggerResult(*row) : nullptr;
}

CGameTriggerResult* CreateTriggerResultFromTag(const char* tag)
{
    if (tag == nullptr) {
        return nullptr;
    }
    for (const SResultKindRow& row : RESULT_KINDS) {
        // Compares whole tags, so the base tag does not catch the others although it comes first
        // and is a prefix of each. "triggerresultsavegame" runs on to the last row and gives kind
        // 17.
        if (::strcasecmp(tag, row.tag) == 0) {
            return MakeTriggerResult(row);
        }
    }
    return nullptr;
}

int32_t FindTriggerResultKind(const char* tag)
{
    if (tag != nullptr) {
        for (const SResultKindRow& row : RESULT_KINDS) {
            if (::strcasecmp(tag, row.tag) == 0) {
                return row.kind;
            }
        }
    }
    // Not -1, which is the answer for the base tag.
    return -2;
}

// Accepts -1 as well, unlike CreateTriggerResult, and gives "TriggerResult" for it.
const char* GetTriggerResultTag(int32_t kind)
{
    const SResultKindRow* row = FindResultRowByKind(kind);
    return row != nullptr ? row->tag : nullptr;
}
