#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CSaveArchive;
class CXMLFileCreator;

// How a computer player steers one unit, set on the unit by a scenario's
// trigger results (a spawned unit, or every unit of a player). This is the
// data only: the behaviour's fields as the map author wrote them, kept in
// order through the trigger file and the saved game. What a computer player
// does with it is the computer player's part.
//
// Reference counted without keep-alive: the result or the unit holding it
// releases it.
//
// Threads: the game thread only.
class CAIUnitBehavior : public CDataDefObject
{
public:
    CAIUnitBehavior();
    ~CAIUnitBehavior() override;

    // The internal name, then the fields as a count and (name, value) texts.
    // Load answers 0 (the fields left empty) for a stream cut short or a
    // hostile count.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override { return nullptr; }
    int AddChild(CDataDefObject* child) override { return 0; }
    // "InternalName" names it; every other field is kept in order.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override { return E_FAIL; }

    // The element tag of the behaviour's kind.
    virtual const char* GetBehaviorTag() const = 0;
    // The behaviour's own element inside the parent: the attribute
    // "InternalName", then its fields.
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node parent) const;

    const std::vector<std::pair<std::string, std::string>>& GetFields() const { return m_Fields; }

private:
    std::vector<std::pair<std::string, std::string>> m_Fields;
};

// The behaviour that sends a unit in waves toward a target.
class CAIUnitBehavior_WaveTowardsTarget : public CAIUnitBehavior
{
public:
    static constexpr const char* TAG = "AIUnitBehavior_WaveTowardsTarget";
    const char* GetBehaviorTag() const override { return TAG; }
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
