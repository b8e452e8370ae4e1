#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>

// Kind 16: adds its increment to a named counter of the trigger manager, so
// later triggers and campaign scripts can count what happened.
//
// Threads: the game thread only.
class CGameTriggerResult_IncrementTriggerCounter : public CGameTriggerResult
{
public:
    CGameTriggerResult_IncrementTriggerCounter();

    // CounterName, LogText, IncrementValue, NotifierTileX, NotifierTileY.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 0 without a world or manager; else adds the increment, logs and
    // answers 1.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return KIND_INCREMENT_TRIGGER_COUNTER; }
    const char* GetElementTag() const override { return "TriggerResultIncrementTriggerCounter"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetCounterName() const { return m_CounterName; }
    int32_t GetIncrementValue() const { return m_IncrementValue; }

private:
    std::string m_CounterName = "DefaultName";
    int32_t m_IncrementValue = 1;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};
