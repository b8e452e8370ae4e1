#pragma once

#include "game/Screens/MessageBoxData.h"

#include <cstdint>

// The question a right click puts while the selected battle unit channels
// a spell: stop the channelling? A Yes/No box of popup 61, titled
// "CancelChannelingTitle" and worded by "CancelChannelingMsg" (the unit's
// name, then the spell's) of the table "Warnings"; Yes has the tactical
// map view cancel it (ConfirmCancelChanneling, which checks again that the
// unit may still act).
//
// Threads: main thread.
class CConfirmCancelChannellingTacticalSpellMessageData : public CMessageBoxData
{
public:
    // Null texts read as empty.
    CConfirmCancelChannellingTacticalSpellMessageData(const char* unitName, const char* spellText);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
};

// Queues the question behind the popups waiting.
void AskCancelTacticalChannelling(const char* unitName, const char* spellText);
