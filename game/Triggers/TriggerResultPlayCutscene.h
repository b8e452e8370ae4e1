#pragma once

#include "game/Triggers/TriggerResultDialogBase.h"

// Kind 6: a cut-scene with a title and a text, shown to the local player.
//
// Threads: the game thread only.
class CGameTriggerResult_PlayCutscene : public CTriggerResultDialogBase
{
public:
    CGameTriggerResult_PlayCutscene();

    // 0 when the player is not the local player; 1 without showing anything
    // when the required unit is missing. Else the cut-scene popup is queued
    // and the log entry written.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 6; }
    const char* GetElementTag() const override { return "TriggerResultPlayCutscene"; }

protected:
    const char* GetTextName(int index) const override;
};
