#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CEventData;
class CGameTriggerResult;
class CPlayer;
class CTriggerManager;
class CUnit;
class CXMLFileCreator;

// A scenario rule a map author places in a map's trigger file: when a game
// event of the trigger's kind happens and the kind's condition holds, the
// trigger writes its campaign log line (once), switches other triggers and
// restrictions on or off, and runs its results in order. The base is itself
// kind 0, the world-tile trigger, which fires when a unit of its player
// enters one of its tiles; the other kinds (GameTriggerKinds.h) add fields
// and their own condition.
//
// Toggles come in two lists of the same pairs: by id (used when firing) and
// by name (what files and saved games keep); OnEndLoadData makes them agree
// once the manager holds the whole set.
//
// Reference counted without keep-alive: the trigger manager (or the map
// image, or the editor) holds a reference; the last release deletes it.
//
// Threads: the game thread only.
class CGameTrigger : public CDataDefObject
{
public:
    struct SToggle
    {
        int32_t id;
        int32_t value;   // the active flag to set: 0 off, anything else on
    };
    struct SNamedToggle
    {
        std::string name;
        int32_t value;
    };
    using Tile = std::pair<int32_t, int32_t>;

    static constexpr int32_t KIND_WORLD_TILE = 0;
    static constexpr int32_t KIND_ADJACENT_TO_UNIT = 1;
    static constexpr int32_t KIND_START_TURN = 4;
    static constexpr int32_t KIND_TURN_COUNTDOWN = 5;
    static constexpr int32_t KIND_RECRUIT_NPC = 6;
    static constexpr int32_t KIND_NEW_CITY = 7;
    static constexpr int32_t KIND_FACTION_DESTROYED = 8;
    static constexpr int32_t KIND_START_OF_GAME = 9;
    static constexpr int32_t KIND_UNIT_KILLED = 10;
    static constexpr int32_t KIND_RESOURCE_LEVEL = 11;
    static constexpr int32_t KIND_BELOW_RESOURCE_LEVEL = 12;
    static constexpr int32_t KIND_SPELL_CAST = 13;
    static constexpr int32_t KIND_BATTLE_FINISHED = 14;
    static constexpr int32_t KIND_COUNT = 15;

    CGameTrigger();
    ~CGameTrigger() override;

    // Saved-game form (see Save). Load answers 0 with an "ERROR: " line for
    // a block cut short, a hostile count or a result kind it cannot read;
    // the caller drops the trigger.
    int Load(CSaveArchive* archive) override;
    // The definition part; name, log text; id, player, notifier tile, fired,
    // repeatable, active, requires-champion; the named toggles; the results
    // (kind number, then the result's data); the world tiles; the kind's data.
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Keeps a result made by CreateChild (one reference of its own); 0 for
    // null, 1 otherwise (anything that is no result is not kept).
    int AddChild(CDataDefObject* child) override;
    // A result for a result tag (letter case ignored), one reference for the
    // caller; null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The base's fields, then the kind's (SetKindField). 0 for an unknown
    // name.
    int SetField(const char* name, const char* value) override;
    // EndLoading with the global manager (results only without one). Returns 1.
    int OnEndLoadData() override;
    // Fills whichever toggle list is empty from the other through the
    // manager that holds the whole set, then ends each result's loading.
    void EndLoading(const CTriggerManager& manager);
    // Written by the map writer through WriteElementXML, never alone: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;

    // Offers one event (record and player may be null). Without a player the
    // world's player at PlayerID is taken. When the condition holds: the log
    // line (first firing only), the toggles, the results, and the fired mark.
    // 0 only when no world exists.
    virtual int Fire(int32_t kind, const CEventData* event, CPlayer* player, CUnit* unit);
    virtual int32_t GetTriggerType() const { return KIND_WORLD_TILE; }
    virtual const char* GetElementTag() const { return "GameTriggerWorldTile"; }
    // The trigger file's element content (the map file holds the tiles).
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const;
    // The kind's condition; the base holds for the trigger's player when
    // RequiresChampion is off or the unit is a champion.
    virtual int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit);

    void RunResults(CPlayer* player, CUnit* unit);
    void ApplyTriggerToggles() const;
    void ApplyRestrictionToggles() const;
    // Adds a reference; null is ignored.
    void AddResult(CGameTriggerResult* result);
    void ReleaseResults();
    void AddWorldTile(int32_t x, int32_t y) { m_WorldTiles.emplace_back(x, y); }

    int32_t GetTriggerID() const { return m_TriggerID; }
    void SetTriggerID(int32_t id) { m_TriggerID = id; }
    const std::string& GetName() const { return m_Name; }
    // The display name and, forced, the internal name (and its hash): an
    // editor's name is both. Null is taken as "".
    void SetName(const char* name);
    // The kind's own first text field, what the trigger watches for:
    // RecruitNPC "NPCName", FactionDestroyed "FactionName", UnitKilled
    // "UnitTypeName", ResourceLevel "ResourceTypeName", SpellCast
    // "SpellName". Kinds without one keep nothing and give "".
    virtual void SetSubjectName(const std::string& name) {}
    virtual const std::string& GetSubjectName() const;
    int32_t GetPlayerID() const { return m_PlayerID; }
    void SetPlayerID(int32_t player) { m_PlayerID = player; }
    int32_t HasTriggerFired() const { return m_HasTriggerFired; }
    int32_t IsActive() const { return m_Active; }
    void SetActive(int32_t active) { m_Active = active; }
    int32_t IsRepeatable() const { return m_Repeatable; }
    void SetRepeatable(int32_t repeatable) { m_Repeatable = repeatable; }
    int32_t RequiresChampion() const { return m_RequiresChampion; }
    void SetRequiresChampion(int32_t value) { m_RequiresChampion = value; }
    const std::string& GetLogText() const { return m_LogText; }
    const std::vector<SToggle>& GetTriggerToggles() const { return m_TriggerToggles; }
    const std::vector<SNamedToggle>& GetNamedTriggerToggles() const { return m_NamedTriggerToggles; }
    const std::vector<SToggle>& GetRestrictionToggles() const { return m_RestrictionToggles; }
    const std::vector<SNamedToggle>& GetNamedRestrictionToggles() const { return m_NamedRestrictionToggles; }
    const std::vector<CGameTriggerResult*>& GetResults() const { return m_Results; }
    const std::vector<Tile>& GetWorldTiles() const { return m_WorldTiles; }
    void ClearWorldTiles() { m_WorldTiles.clear(); }

protected:
    // The kind's saved fields after the base's. Load answers 0 for a block
    // it cannot use.
    virtual int LoadKindData(CSaveArchive* archive) { return 1; }
    virtual void SaveKindData(CSaveArchive* archive) const {}
    // 1 when the name is a field of the kind.
    virtual int SetKindField(const char* name, const char* value) { return 0; }
    virtual void WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const {}
    void WriteResultsXML(CXMLFileCreator& writer, pugi::xml_node element) const;
    // The player's index is PlayerID (a null player never matches).
    bool IsTriggerPlayer(const CPlayer* player) const;

private:
    int LoadResults(CSaveArchive* archive);
    static int LoadNamedToggles(CSaveArchive* archive, std::vector<SNamedToggle>& toggles);
    static int LoadToggles(CSaveArchive* archive, std::vector<SToggle>& toggles);

    int32_t m_TriggerID = -1;
    std::string m_Name = "New Trigger";
    int32_t m_PlayerID = -1;
    int32_t m_HasTriggerFired = 0;
    int32_t m_Active = 1;
    int32_t m_Repeatable = 0;
    int32_t m_RequiresChampion = 1;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
    std::vector<SToggle> m_TriggerToggles;
    std::vector<SNamedToggle> m_NamedTriggerToggles;
    std::vector<SToggle> m_RestrictionToggles;
    std::vector<SNamedToggle> m_NamedRestrictionToggles;
    std::vector<CGameTriggerResult*> m_Results;   // one reference each, run in order
    std::vector<Tile> m_WorldTiles;
};
