#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CSaveArchive;
class CUnit;
class CXMLFileCreator;

// A standing order a scenario gives a computer player's unit through its
// trigger results (a spawned unit, or every unit of a player): while the
// unit carries one, its player runs the behaviour in place of its own orders
// for the unit. The unit (or the trigger result) owns it.
//
// Reference counted without keep-alive: the result or the unit holding it
// releases it.
//
// Threads: read on the game thread and on its player's turn thread;
// written only while the trigger file or the saved game is read.
class CAIUnitBehavior : public CDataDefObject
{
public:
    CAIUnitBehavior();
    ~CAIUnitBehavior() override;

    // The internal name, then the values as a count and (name, value)
    // texts, each read back through SetField. Load answers 0 (nothing taken)
    // for a stream cut short or a hostile count.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override { return nullptr; }
    int AddChild(CDataDefObject* child) override { return 0; }
    // "InternalName" names it (replacing a name set before); the kinds take
    // their own elements. 1 when handled, else 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override { return E_FAIL; }

    // The element tag of the behaviour's kind.
    virtual const char* GetBehaviorTag() const = 0;
    // The kind's values as (element, text) in element order.
    virtual void CollectFields(std::vector<std::pair<std::string, std::string>>& fields) const = 0;
    // Runs the order for one turn of the unit: requests only, applied by the
    // game thread. Nothing for a null unit.
    virtual void Execute(CUnit* unit) = 0;
    // Whether the other is a behaviour of the same kind and values; 0 here.
    virtual int32_t IsSameAs(const CAIUnitBehavior* other) const { return 0; }
    // Whether the unit carries this behaviour; 1 here.
    virtual int32_t IsCarriedBy(const CUnit* unit) const { return 1; }

    // The behaviour's own element inside the parent: the attribute
    // "InternalName", then its values.
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node parent) const;
};

// Marches the unit on a tile of an enemy player, turning on that player's
// units that come within reach on the way.
class CAIUnitBehavior_WaveTowardsTarget : public CAIUnitBehavior
{
public:
    static constexpr const char* TAG = "AIUnitBehavior_WaveTowardsTarget";
    const char* GetBehaviorTag() const override { return TAG; }

    // "TargetTileX", "TargetTileY", "PatrolRadius", "MaxPursuitDistance",
    // "TargetPlayerID" take atol of the text.
    int SetField(const char* name, const char* value) override;
    void CollectFields(std::vector<std::pair<std::string, std::string>>& fields) const override;
    // In order: a computer owner not at war with the target player posts
    // its war on it (CAIFaction::PostBehaviourWar); an army member whose
    // army does not carry this behaviour leaves it for a random tile within
    // the patrol radius of the target; a unit in a city leaves it for the
    // target tile; else the nearest unit of the target player nearer than
    // MaxPursuitDistance becomes the destination, or, without one, an idle
    // unit outside the patrol radius heads for the target tile.
    void Execute(CUnit* unit) override;
    int32_t IsSameAs(const CAIUnitBehavior* other) const override;
    int32_t IsCarriedBy(const CUnit* unit) const override;

    int32_t GetTargetTileX() const { return m_TargetTileX; }
    int32_t GetTargetTileY() const { return m_TargetTileY; }
    int32_t GetPatrolRadius() const { return m_PatrolRadius; }
    int32_t GetMaxPursuitDistance() const { return m_MaxPursuitDistance; }
    int32_t GetTargetPlayerID() const { return m_TargetPlayerID; }

private:
    int32_t m_TargetTileX = -1;
    int32_t m_TargetTileY = -1;
    int32_t m_PatrolRadius = -1;
    int32_t m_MaxPursuitDistance = 10000;   // in tiles
    int32_t m_TargetPlayerID = -1;
};

// 1 for a behaviour tag (letter case ignored), else 0.
int32_t IsAIUnitBehaviorTag(const char* tag);
// A new behaviour of that tag with one reference for the caller; null for
// any other tag.
CAIUnitBehavior* CreateAIUnitBehavior(const char* tag);

// The held behaviour in a saved game: an int32 1 and the behaviour's tag and
// data, or an int32 0 for none.
void SaveAIUnitBehaviorSlot(CSaveArchive* archive, CAIUnitBehavior* behavior);
// Reads what SaveAIUnitBehaviorSlot wrote: 1 with the behaviour (one
// reference for the caller, or null for none) in out; 0 (logged) for an
// unknown tag or a stream cut short.
int LoadAIUnitBehaviorSlot(CSaveArchive* archive, CAIUnitBehavior*& out);
