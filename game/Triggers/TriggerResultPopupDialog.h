#pragma once

#include "game/Triggers/TriggerResultDialogBase.h"

// Kind 1: a message popup with a title, a text and an image, shown to the
// local player.
//
// Threads: the game thread only.
class CGameTriggerResult_PopupDialog : public CTriggerResultDialogBase
{
public:
    CGameTriggerResult_PopupDialog();

    // 0 when the player is not the local player or the required unit is
    // missing. Else the message popup is queued, the log entry written, 1.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 1; }
    const char* GetElementTag() const override { return "TriggerResultPopupDialog"; }

protected:
    const char* GetTextName(int index) const override;
};
