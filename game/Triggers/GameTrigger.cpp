/*
 * Stores what a scenario trigger needs and carries out its effects when it fires. A trigger is
 * filled either from text fields or from a saved game, after which EndLoading matches its toggles,
 * kept both by name and by id, against the trigger manager. Firing works from the ids, while
 * saving and XML writing use the names, so EndLoading has to run before either form can be relied
 * on. Fire checks the condition, reports to the manager, applies the toggles and then runs the
 * results, on which the trigger holds references.
 */
#include "game/Triggers/GameTrigger.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerFieldText.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"

#include <strings.h>

namespace
{
// Saved games up to this version carry no definition part before the
// trigger's fields, and the trigger's id doubles as its definition id.
constexpr int32_t TRIGGER_LAST_VERSION_WITHOUT_DEF_PART = 113;
// Up to this version toggles were saved by id, and no world tiles.
constexpr int32_t LAST_VERSION_WITH_ID_TOGGLES = 100;
// From this version on the requires-champion flag is saved.
constexpr int32_t FIRST_VERSION_WITH_CHAMPION_FLAG = 214;
// Bounds on what a saved trigger may list: more than any map file holds.
constexpr uint32_t MAX_TOGGLES = 4096;
constexpr uint32_t MAX_RESULTS = 1024;
// Comes to 24576, one entry for each tile of a 192 by 128 map.
constexpr uint32_t MAX_WORLD_TILES = 192 * 128;


// Serves both toggle lists, told apart by the tag. A toggle named Gate with value 1 becomes the
// text "Gate,1", the name and value form that SetField parses for the same tags.
void WriteNamedTriggerToggles(CXMLFileCreator& writer, pugi::xml_node element, const char* tag,
                       const std::vector<CGameTrigger::SNamedToggle>& toggles)
{
    for (const CGameTrigger::SNamedToggle& toggle : toggles) {
        writer.AddTextElement(element, tag, toggle.name + "," + FormatTriggerInt(toggle.value));
    }
}

// Writes a count, then a name and a value for each toggle. LoadNamedToggles reads the same layout,
// so the two must change together.
void SaveNamedTriggerToggles(CSaveArchive* archive, const std::vector<CGameTrigger::SNamedToggle>& toggles)
{
    archive->WriteInt32(int32_t(toggles.size()));
    for (const CGameTrigger::SNamedToggle& toggle : toggles) {
        archive->WriteString(toggle.name);
        archive->WriteInt32(toggle.value);
    }
}
} // namespace

CGameTrigger::CGameTrigger()
{
    SetKeepAlive(0);
}

CGameTrigger::~CGameTrigger()
{
    ReleaseResults();
}

// Replaces the list with the saved one. A count above the limit is refused before the old list is
// cleared; a cut-off archive answers 0 and may leave a partial list behind.
int CGameTrigger::LoadNamedToggles(CSaveArchive* archive, std::vector<SNamedToggle>& toggles)
{
    const uint32_t count = archive->ReadCount(8);
    if (count > MAX_TOGGLES) {
        EchoDebugMessage("ERROR: CGameTrigger: %u saved toggles is more than a trigger holds", count);
        return 0;
    }
    toggles.clear();
    // Stops at the first read error, so a damaged count does not fill the list with empty entries.
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        SNamedToggle toggle;
        archive->ReadString(toggle.name);
        toggle.value = archive->ReadInt32();
        toggles.push_back(std::move(toggle));
    }
    return archive->HasError() ? 0 : 1;
}

// Reads the older form, an id and a value per toggle. EndLoading later looks up the names that go
// with the ids.
int CGameTrigger::LoadToggles(CSaveArchive* archive, std::vector<SToggle>& toggles)
{
    const uint32_t count = archive->ReadCount(8);
    if (count > MAX_TOGGLES) {
        EchoDebugMessage("ERROR: CGameTrigger: %u saved toggles is more than a trigger holds", count);
        return 0;
    }
    toggles.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t id = archive->ReadInt32();
        const int32_t value = archive->ReadInt32();
        toggles.push_back({id, value});
    }
    return archive->HasError() ? 0 : 1;
}

// Rebuilds the result list from pairs of kind number and data. The data has no length in front of
// it, so the only way to reach the next result is to let the right class read this one.
int CGameTrigger::LoadResults(CSaveArchive* archive)
{
    const uint32_t count = archive->ReadCount(4);
    if (count > MAX_RESULTS) {
        EchoDebugMessage("ERROR: CGameTrigger: %u saved results is more than a trigger holds", count);
        return 0;
    }
    ReleaseResults();
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t kind = archive->ReadInt32();
        // Tested before the number is used, so that a failed read is not taken for a kind.
        if (archive->HasError()) {
            return 0;
        }
        // The base result was written without data and is dropped; any other
        // number that makes no result leaves the data after it unreadable.
        if (kind == CGameTriggerResult::KIND_BASE) {
            continue;
        }
        CGameTriggerResult* result = CreateTriggerResult(kind);
        if (result == nullptr) {
            EchoDebugMessage("ERROR: CGameTrigger: trigger '%s' holds a saved result of unknown kind %d",
                             m_Name.c_str(), kind);
            return 0;
        }
        const int read = result->Load(archive);
        if (read != 0) {
            // The list takes a reference of its own here. The one that came with the new result is
            // dropped below in either case, so a result that failed to read is not held on to.
            AddResult(result);
        }
        result->Release();
        if (read == 0) {
            return 0;
        }
    }
    return 1;
}

// Reads the fields in the order Save writes them, with branches for older versions. From the
// toggles on, a failure in one part skips the parts after it, because their position in the
// archive is no longer known.
int CGameTrigger::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    if (version > TRIGGER_LAST_VERSION_WITHOUT_DEF_PART && CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_Name);
    archive->ReadString(m_LogText);
    m_TriggerID = archive->ReadInt32();
    m_PlayerID = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    m_HasTriggerFired = archive->ReadInt32();
    m_Repeatable = archive->ReadInt32();
    m_Active = archive->ReadInt32();
    // For an older save the flag keeps the value the trigger had before the load.
    if (version >= FIRST_VERSION_WITH_CHAMPION_FLAG) {
        m_RequiresChampion = archive->ReadInt32();
    }
    if (version <= TRIGGER_LAST_VERSION_WITHOUT_DEF_PART) {
        SetInternalName(m_Name.c_str(), 0);
    }
    bool ok = !archive->HasError();
    // Version 100 holds ids and version 101 holds names. Both put the trigger toggles before the
    // restriction toggles.
    if (ok && version > LAST_VERSION_WITH_ID_TOGGLES) {
        ok = LoadNamedToggles(archive, m_NamedTriggerToggles) != 0 &&
             LoadNamedToggles(archive, m_NamedRestrictionToggles) != 0;
    } else if (ok) {
        ok = LoadToggles(archive, m_TriggerToggles) != 0 && LoadToggles(archive, m_RestrictionToggles) != 0;
    }
    ok = ok && LoadResults(archive) != 0;
    if (ok && version > LAST_VERSION_WITH_ID_TOGGLES) {
        const uint32_t count = archive->ReadCount(8);
        // Set before the loop, whose condition tests it, so a count over the limit reads no tile
        // at all.
        ok = count <= MAX_WORLD_TILES;
        m_WorldTiles.clear();
        for (uint32_t i = 0; ok && i < count; ++i) {
            const int32_t x = archive->ReadInt32();
            const int32_t y = archive->ReadInt32();
            AddWorldTile(x, y);
        }
    }
    // The kind's data comes last, and the error flag is tested after it to catch a cut anywhere in
    // the tiles or in that data.
    ok = ok && LoadKindData(archive) != 0 && !archive->HasError();
    if (!ok) {
        EchoDebugMessage("ERROR: CGameTrigger: the saved block of trigger '%s' is cut short or broken",
                         m_Name.c_str());
        return 0;
    }
    return 1;
}

// Writes the current layout only. Toggles go out by name, so one known only by its id is lost
// unless EndLoading has found its name first.
int CGameTrigger::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Name);
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_TriggerID);
    archive->WriteInt32(m_PlayerID);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    archive->WriteInt32(m_HasTriggerFired);
    archive->WriteInt32(m_Repeatable);
    archive->WriteInt32(m_Active);
    archive->WriteInt32(m_RequiresChampion);
    SaveNamedTriggerToggles(archive, m_NamedTriggerToggles);
    SaveNamedTriggerToggles(archive, m_NamedRestrictionToggles);
    archive->WriteInt32(int32_t(m_Results.size()));
    for (CGameTriggerResult* result : m_Results) {
        // The kind number goes ahead of the data because LoadResults needs it to create the right
        // object.
        archive->WriteInt32(result->GetResultType());
        result->Save(archive);
    }
    archive->WriteInt32(int32_t(m_WorldTiles.size()));
    for (const Tile& tile : m_WorldTiles) {
        archive->WriteInt32(tile.first);
        archive->WriteInt32(tile.second);
    }
    SaveKindData(archive);
    return 1;
}

CDataDefObject* CGameTrigger::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

// Keeps results and ignores other children, but answers 1 for both; only null gives 0. A result
// already in the list is not added again, since it would otherwise run twice per firing.
int CGameTrigger::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    CGameTriggerResult* result = dynamic_cast<CGameTriggerResult*>(child);
    if (result == nullptr) {
        return 1;
    }
    for (const CGameTriggerResult* held : m_Results) {
        if (held == result) {
            return 1;
        }
    }
    AddResult(result);
    return 1;
}

// Makes the result but does not add it to the list; AddChild does that. A tag that makes no result
// gives null, and an empty name leaves the result's internal name alone.
CDataDefObject* CGameTrigger::CreateChild(const char* tag, const char* name)
{
    CGameTriggerResult* result = CreateTriggerResultFromTag(tag);
    if (result != nullptr && name != nullptr && *name != '\0') {
        result->SetInternalName(name, 1);
    }
    return result;
}

// A null value is treated as empty text. The scalar fields overwrite what was there, while the
// toggle and tile fields append, so repeating one of those builds up a list.
int CGameTrigger::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (value == nullptr) {
        value = "";
    }
    if (IsTriggerFieldName(name, "InternalName")) {
        SetInternalName(value, 1);
        m_Name = value;
    } else if (IsTriggerFieldName(name, "LogText")) {
        m_LogText = value;
    } else if (IsTriggerFieldName(name, "NotifierTileX")) {
        m_NotifierTileX = ParseDataInt32(value);
    } else if (IsTriggerFieldName(name, "NotifierTileY")) {
        m_NotifierTileY = ParseDataInt32(value);
    } else if (IsTriggerFieldName(name, "TriggerID")) {
        m_TriggerID = ParseDataInt32(value);
    } else if (IsTriggerFieldName(name, "PlayerID")) {
        m_PlayerID = ParseDataInt32(value);
    } else if (IsTriggerFieldName(name, "HasTriggerFired")) {
        m_HasTriggerFired = ParseDataInt32(value);
    } else if (IsTriggerFieldName(name, "Active")) {
        m_Active = ParseDataInt32(value);
    } else if (IsTriggerFieldName(name, "RequiresChampion")) {
        m_RequiresChampion = ParseDataInt32(value);
    } else if (IsTriggerFieldName(name, "Repeatable")) {
        m_Repeatable = ParseDataInt32(value);
    } else if (IsTriggerFieldName(name, "TriggerToggle") || IsTriggerFieldName(name, "RestrictionToggle")) {
        // This pair of fields identifies its target by id, the pair in the next branch by name.
        // They fill separate lists, which EndLoading brings together.
        SToggle toggle{-1, 0};
        ParseTriggerIntPair(value, toggle.id, toggle.value);
        (IsTriggerFieldName(name, "TriggerToggle") ? m_TriggerToggles : m_RestrictionToggles).push_back(toggle);
    } else if (IsTriggerFieldName(name, "ToggleTrigger") || IsTriggerFieldName(name, "ToggleRestriction")) {
        SNamedToggle toggle;
        ParseTriggerNameValue(value, toggle.name, toggle.value);
        (IsTriggerFieldName(name, "ToggleTrigger") ? m_NamedTriggerToggles : m_NamedRestrictionToggles)
            .push_back(std::move(toggle));
    } else if (IsTriggerFieldName(name, "WorldTile")) {
        int32_t x = 0;
        int32_t y = 0;
        ParseTriggerIntPair(value, x, y);
        AddWorldTile(x, y);
    } else {
        // A field unknown here is offered to the trigger's kind, whose answer is passed on.
        return SetKindField(name, value);
    }
    return 1;
}

int CGameTrigger::OnEndLoadData()
{
    if (const CTriggerManager* manager = GetTriggerManager()) {
        EndLoading(*manager);
        return 1;
    }
    // Without a manager the toggles cannot be matched, but the results still get their
    // end-of-loading call.
    for (CGameTriggerResult* result : m_Results) {
        result->OnEndLoadData();
    }
    return 1;
}

// Fills whichever toggle form is missing from the other. If the file gave "Gate,1" and the trigger
// Gate has id 7, the id list receives 7 with value 1. When both lists already have entries neither
// is touched, so a second call does not add duplicates.
void CGameTrigger::EndLoading(const CTriggerManager& manager)
{
    if (m_NamedTriggerToggles.empty()) {
        for (const SToggle& toggle : m_TriggerToggles) {
            CGameTrigger* other = manager.GetTrigger(toggle.id, CTriggerManager::ANY_KIND);
            // The lookup hands over a reference, released once the name is copied. A target that
            // is not found is skipped, so the two lists can differ in length and must not be
            // matched by index.
            if (other != nullptr) {
                m_NamedTriggerToggles.push_back({other->GetName(), toggle.value});
                other->Release();
            }
        }
    } else if (m_TriggerToggles.empty()) {
        for (const SNamedToggle& toggle : m_NamedTriggerToggles) {
            CGameTrigger* other = manager.FindTriggerByName(toggle.name.c_str());
            if (other != nullptr) {
                m_TriggerToggles.push_back({other->GetTriggerID(), toggle.value});
                other->Release();
            }
        }
    }
    // Restriction toggles are decided on their own: they may be converted from ids to names while
    // the trigger toggles go the other way.
    if (m_NamedRestrictionToggles.empty()) {
        for (const SToggle& toggle : m_RestrictionToggles) {
            CGameRestriction* other = manager.GetRestriction(toggle.id);
            if (other != nullptr) {
                m_NamedRestrictionToggles.push_back({other->GetName(), toggle.value});
                other->Release();
            }
        }
    } else if (m_RestrictionToggles.empty()) {
        for (const SNamedToggle& toggle : m_NamedRestrictionToggles) {
            CGameRestriction* other = manager.FindRestrictionByName(toggle.name.c_str());
            if (other != nullptr) {
                m_RestrictionToggles.push_back({other->GetRestrictionID(), toggle.value});
                other->Release();
            }
        }
    }
    for (CGameTriggerResult* result : m_Results) {
        result->OnEndLoadData();
    }
}

HRESULT CGameTrigger::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

// Answers 0 only when there is no world; a condition that fails still gives 1, so the answer does
// not tell whether the trigger went off. The active and repeatable flags are not tested in this
// method.
int CGameTrigger::Fire(int32_t kind, const CEventData* event, CPlayer* player, CUnit* unit)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    // An event without a player counts as one for the trigger's own player, which then passes the
    // base condition's player check if the world has that player.
    if (player == nullptr) {
        player = world->GetPlayer(m_PlayerID);
    }
    if (CheckCondition(event, player, unit) == 0) {
        return 1;
    }
    CTriggerManager* manager = GetTriggerManager();
    if (manager != nullptr) {
        manager->NotifyTriggerFired(*this);
    }
    // The log text is entered on the first firing only, so a repeatable trigger does not fill the
    // campaign log with copies.
    if (manager != nullptr && !m_LogText.empty() && m_HasTriggerFired == 0) {
        manager->AddCampaignLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    }
    ApplyTriggerToggles();
    ApplyRestrictionToggles();
    // Runs after the toggles, so the results see triggers and restrictions in their switched
    // state.
    RunResults(player, unit);
    // Must stay below the log test, which needs to know whether the trigger had fired before this
    // call.
    m_HasTriggerFired = 1;
    return 1;
}

// Writes toggles in the name form only, so those read by id appear here only after EndLoading has
// found their names.
void CGameTrigger::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddAttribute(element, nullptr, "InternalName", m_Name);
    writer.AddLongElement(element, "PlayerID", m_PlayerID);
    writer.AddLongElement(element, "Active", m_Active);
    // The value 1 is left out, so whoever reads the element has to take a missing entry as 1. In
    // the same way, a missing Repeatable below stands for 0.
    if (m_RequiresChampion != 1) {
        writer.AddLongElement(element, "RequiresChampion", m_RequiresChampion);
    }
    if (m_Repeatable != 0) {
        writer.AddLongElement(element, "Repeatable", m_Repeatable);
    }
    // Written also when empty, so an author sees where the text goes.
    if (m_LogText.empty()) {
        writer.AddElement(element, "LogText");
    } else {
        writer.AddTextElement(element, "LogText", m_LogText);
    }
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
    WriteKindXML(writer, element);
    WriteNamedTriggerToggles(writer, element, "ToggleTrigger", m_NamedTriggerToggles);
    WriteNamedTriggerToggles(writer, element, "ToggleRestriction", m_NamedRestrictionToggles);
    WriteResultsXML(writer, element);
}

// The conditional operator binds more loosely than the or, so the whole test picks 1 or 0. With
// the champion flag at 0 any unit passes, even null; otherwise a champion unit is required.
int CGameTrigger::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    if (!IsTriggerPlayer(player)) {
        return 0;
    }
    return m_RequiresChampion == 0 || (unit != nullptr && unit->IsChampion()) ? 1 : 0;
}

void CGameTrigger::RunResults(CPlayer* player, CUnit* unit)
{
    // A result may toggle or fire other triggers but never edits this list;
    // a copy with references still keeps each result alive for its run.
    const std::vector<CGameTriggerResult*> results = m_Results;
    // All references are taken before the first result runs. Taking each one just before its own
    // run would leave the later results unprotected during the earlier ones.
    for (CGameTriggerResult* result : results) {
        result->AddRef();
    }
    for (CGameTriggerResult* result : results) {
        result->Run(player, unit);
        result->Release();
    }
}

// Uses the id list alone. A toggle read by name has no effect until EndLoading has found its id.
void CGameTrigger::ApplyTriggerToggles() const
{
    CTriggerManager* manager = GetTriggerManager();
    if (manager == nullptr) {
        return;
    }
    for (const SToggle& toggle : m_TriggerToggles) {
        manager->SetTriggerActive(toggle.id, toggle.value);
    }
}

void CGameTrigger::ApplyRestrictionToggles() const
{
    CTriggerManager* manager = GetTriggerManager();
    if (manager == nullptr) {
        return;
    }
    for (const SToggle& toggle : m_RestrictionToggles) {
        manager->SetRestrictionActive(toggle.id, toggle.value);
    }
}

// Adds a reference for the list; the caller keeps its own and still has to release it. Duplicates
// are not checked here, only in AddChild.
void CGameTrigger::AddResult(CGameTriggerResult* result)
{
    if (result == nullptr) {
        return;
    }
    result->AddRef();
    m_Results.push_back(result);
}

void CGameTrigger::SetName(const char* name)
{
    m_Name = name != nullptr ? name : "";
    SetInternalName(m_Name.c_str(), 1);
}

// Returns a reference, so the empty string is static and outlives the call; a local one would
// leave the caller with a dangling reference.
const std::string& CGameTrigger::GetSubjectName() const
{
    static const std::string none;
    return none;
}

// Empties the member before releasing anything, so code reached from a release finds no
// half-released list. A second call finds nothing left to release.
void CGameTrigger::ReleaseResults()
{
    std::vector<CGameTriggerResult*> results;
    results.swap(m_Results);
    for (CGameTriggerResult* result : results) {
        result->Release();
    }
}

// Elements follow the list order, which is also the order in which RunResults runs the results.
void CGameTrigger::WriteResultsXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    for (const CGameTriggerResult* result : m_Results) {
        pugi::xml_node child = writer.AddElement(element, result->GetElementTag());
        result->WriteElementXML(writer, child);
    }
}

// A null player does not match, whatever player index the trigger holds.
bool CGameTrigger::IsTriggerPlayer(const CPlayer* player) const
{
    return player != nullptr && player->GetPlayerIndex() == m_PlayerID;
}
