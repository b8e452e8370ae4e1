#pragma once

#include "game/Triggers/GameTrigger.h"

#include <string>

// The trigger kinds beyond the world-tile base: each adds its fields (read
// and written in XML and saved games in the listed order) and the condition
// that decides whether it fires for one offered event. Which events reach
// which kind is the trigger manager's work.
//
// Threads: the game thread only.

// Kind 1: a unit of the trigger's player comes next to a described unit, or
// the described unit comes next to a unit of the player. The entering unit
// itself never counts as the one standing near.
class CGameTrigger_AdjacentToUnit : public CGameTrigger
{
public:
    int32_t GetTriggerType() const override { return KIND_ADJACENT_TO_UNIT; }
    const char* GetElementTag() const override { return "GameTriggerAdjacentToUnit"; }
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override;
    // Owner (unless -1), unit type and, when set, the display name match.
    bool MatchesTargetUnit(const CUnit& unit) const;

protected:
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;
    int SetKindField(const char* name, const char* value) override;
    void WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

private:
    std::string m_UnitTypeName;
    std::string m_UnitDisplayName;
    int32_t m_UnitOwnedBy = -1;
};

// Kind 4: every turn start from turn TurnNumber on (-1 never).
class CGameTrigger_StartTurn : public CGameTrigger
{
public:
    int32_t GetTriggerType() const override { return KIND_START_TURN; }
    const char* GetElementTag() const override { return "GameTriggerStartTurn"; }
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override;

protected:
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;
    int SetKindField(const char* name, const char* value) override;
    void WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

private:
    int32_t m_TurnNumber = -1;
};

// Kind 5: counts turn starts down; holds on the test at which the count was
// 1. Every test lowers the count, so the saved count is what is left.
class CGameTrigger_TurnCountdown : public CGameTrigger
{
public:
    int32_t GetTriggerType() const override { return KIND_TURN_COUNTDOWN; }
    const char* GetElementTag() const override { return "GameTriggerTurnCountdown"; }
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override;
    int32_t GetTurnCount() const { return m_TurnCount; }

protected:
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;
    int SetKindField(const char* name, const char* value) override;
    void WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

private:
    int32_t m_TurnCount = -1;
};

// Kind 6: the trigger's player recruits the named non-player champion.
class CGameTrigger_RecruitNPC : public CGameTrigger
{
public:
    int32_t GetTriggerType() const override { return KIND_RECRUIT_NPC; }
    const char* GetElementTag() const override { return "GameTriggerRecruitNPC"; }
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override;
    void SetSubjectName(const std::string& name) override { m_NPCName = name; }
    const std::string& GetSubjectName() const override { return m_NPCName; }

protected:
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;
    int SetKindField(const char* name, const char* value) override;
    void WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

private:
    std::string m_NPCName;
};

// Kind 7: the trigger's player founds a city and owns at least MinCityCount.
class CGameTrigger_NewCity : public CGameTrigger
{
public:
    int32_t GetTriggerType() const override { return KIND_NEW_CITY; }
    const char* GetElementTag() const override { return "GameTriggerNewCity"; }
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override;

protected:
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;
    int SetKindField(const char* name, const char* value) override;
    void WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

private:
    int32_t m_MinCityCount = 0;
};

// Kind 8: some eliminated player has the named faction.
class CGameTrigger_FactionDestroyed : public CGameTrigger
{
public:
    int32_t GetTriggerType() const override { return KIND_FACTION_DESTROYED; }
    const char* GetElementTag() const override { return "GameTriggerFactionDestroyed"; }
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override;
    void SetSubjectName(const std::string& name) override { m_FactionName = name; }
    const std::string& GetSubjectName() const override { return m_FactionName; }

protected:
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;
    int SetKindField(const char* name, const char* value) override;
    void WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

private:
    std::string m_FactionName;
};

// Kind 9: the game starts (new or loaded); always holds with a world.
class CGameTrigger_StartOfGame : public CGameTrigger
{
public:
    int32_t GetTriggerType() const override { return KIND_START_OF_GAME; }
    const char* GetElementTag() const override { return "GameTriggerStartOfGame"; }
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override;
};

// Kind 10: a unit of the named type (and owner, killer, name when set) dies.
class CGameTrigger_UnitKilled : public CGameTrigger
{
public:
    int32_t GetTriggerType() const override { return KIND_UNIT_KILLED; }
    const char* GetElementTag() const override { return "GameTriggerUnitKilled"; }
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override;
    void SetSubjectName(const std::string& name) override { m_UnitTypeName = name; }
    const std::string& GetSubjectName() const override { return m_UnitTypeName; }

protected:
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;
    int SetKindField(const char* name, const char* value) override;
    void WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

private:
    std::string m_UnitTypeName;
    std::string m_UnitDisplayName;
    int32_t m_UnitOwnedBy = -1;
    int32_t m_UnitKilledBy = -1;
};

// Kinds 11 and 12: the player's stock of a resource changed to at least
// (kind 11) or below (kind 12) a level.
class CGameTrigger_ResourceLevel : public CGameTrigger
{
public:
    int32_t GetTriggerType() const override { return KIND_RESOURCE_LEVEL; }
    const char* GetElementTag() const override { return "GameTriggerResourceLevel"; }
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override;
    void SetSubjectName(const std::string& name) override { m_ResourceTypeName = name; }
    const std::string& GetSubjectName() const override { return m_ResourceTypeName; }

protected:
    // The level element's name and the comparison.
    virtual const char* GetLevelField() const { return "ResourceLevel"; }
    virtual bool PassesLevel(float newLevel) const { return newLevel >= m_Level; }
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;
    int SetKindField(const char* name, const char* value) override;
    void WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    std::string m_ResourceTypeName;
    float m_Level = 0.0f;
};

class CGameTrigger_BelowResourceLevel : public CGameTrigger_ResourceLevel
{
public:
    int32_t GetTriggerType() const override { return KIND_BELOW_RESOURCE_LEVEL; }
    const char* GetElementTag() const override { return "GameTriggerBelowResourceLevel"; }

protected:
    const char* GetLevelField() const override { return "BelowResourceLevel"; }
    bool PassesLevel(float newLevel) const override { return newLevel < m_Level; }
};

// Kind 13: a unit of the player casts the named spell (at the tile, when
// both coordinates are set).
class CGameTrigger_SpellCast : public CGameTrigger
{
public:
    int32_t GetTriggerType() const override { return KIND_SPELL_CAST; }
    const char* GetElementTag() const override { return "GameTriggerSpellCast"; }
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override;
    void SetSubjectName(const std::string& name) override { m_SpellName = name; }
    const std::string& GetSubjectName() const override { return m_SpellName; }

protected:
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;
    int SetKindField(const char* name, const char* value) override;
    void WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

private:
    std::string m_SpellName;
    int32_t m_TileX = -1;
    int32_t m_TileY = -1;
};

// Kind 14: a battle whose units carried the identifier ends (won by the
// given player, unless -1).
class CGameTrigger_BattleFinished : public CGameTrigger
{
public:
    int32_t GetTriggerType() const override { return KIND_BATTLE_FINISHED; }
    const char* GetElementTag() const override { return "GameTriggerBattleFinished"; }
    int CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit) override;

protected:
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;
    int SetKindField(const char* name, const char* value) override;
    void WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

private:
    std::string m_BattleIdentifier;
    int32_t m_WinningPlayerID = -1;
};

// The trigger class of a kind number with one reference for the caller:
// numbers without a class of their own (2, 3, 15 and beyond) give the base.
CGameTrigger* CreateGameTriggerOfKind(int32_t kind);
// The kind number of a trigger file tag (letter case ignored), -1 for none.
int32_t FindGameTriggerKind(const char* tag);
