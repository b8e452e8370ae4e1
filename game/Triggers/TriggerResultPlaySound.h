#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>

// Kind 20: plays a named sound through the game's presentation.
//
// Threads: the game thread only.
class CGameTriggerResult_PlaySound : public CGameTriggerResult
{
public:
    CGameTriggerResult_PlaySound();

    // Sound, PlayCount.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 0 without a world. While the loading screen shows nothing plays;
    // else the sound plays PlayCount times. 1 with a world.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 20; }
    const char* GetElementTag() const override { return "TriggerResultPlaySound"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetSound() const { return m_Sound; }
    int32_t GetPlayCount() const { return m_PlayCount; }

private:
    std::string m_Sound;
    int32_t m_PlayCount = 1;
};
