#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

class CAbilityBonusOption;

// The trophy window's payload (popup kind 75): the trophy (an option of a
// "City_Trophy" ability bonus), the name of the monster or quest it came
// from, and the kind of that source. Made through one of the two kinds
// below, which only fix the kind.
//
// Ownership: reference counted (CMessageData); holds the trophy with one
// reference from construction to destruction.
//
// Threads: game thread.
class CTrophyWndMessageData : public CMessageData
{
public:
    static constexpr int32_t KIND_MONSTER = 0;
    static constexpr int32_t KIND_QUEST = 1;

    // sourceName may be null (an empty name).
    CTrophyWndMessageData(CAbilityBonusOption* trophy, const char* sourceName, int32_t kind);
    ~CTrophyWndMessageData() override;

    // Borrowed; valid while the record lives.
    CAbilityBonusOption* GetTrophy() const { return m_Trophy.Get(); }
    std::string GetSourceName() const { return m_SourceName; }
    int32_t GetKind() const { return m_Kind; }

private:
    SmartPtr<CAbilityBonusOption> m_Trophy;
    std::string m_SourceName;
    int32_t m_Kind = KIND_MONSTER;
};

// A slain monster's trophy.
class CTrophyWndMessageData_Monster : public CTrophyWndMessageData
{
public:
    CTrophyWndMessageData_Monster(CAbilityBonusOption* trophy, const char* sourceName)
        : CTrophyWndMessageData(trophy, sourceName, KIND_MONSTER)
    {
    }
};

// A finished quest's trophy.
class CTrophyWndMessageData_Quest : public CTrophyWndMessageData
{
public:
    CTrophyWndMessageData_Quest(CAbilityBonusOption* trophy, const char* sourceName)
        : CTrophyWndMessageData(trophy, sourceName, KIND_QUEST)
    {
    }
};
