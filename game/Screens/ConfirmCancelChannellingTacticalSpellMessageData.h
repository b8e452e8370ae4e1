#pragma once

#include "game/Screens/MessageBoxData.h"

#include <cstdint>

// The question a right click puts while the selected battle unit channels
// a spell: stop the channelling? A Yes/No box of popup 61 from the table
// "CancelChannellingMessageBox": "Title", and "Message" with the unit's
// name, then the spell's (a text may leave the spell out); the unit's
// portrait as the picture. Yes has the tactical map view cancel it
// (ConfirmCancelChanneling, which checks again that the unit may still act
// and still channels, so a second Yes changes nothing).
//
// Threads: main thread.
class CConfirmCancelChannellingTacticalSpellMessageData : public CMessageBoxData
{
public:
    // Null texts read as empty; a null or empty picture shows none.
    CConfirmCancelChannellingTacticalSpellMessageData(const char* unitName, const char* spellText,
                                                      const char* picture = nullptr);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
};

// Queues the question to open over the battle at once (urgent).
void AskCancelTacticalChannelling(const char* unitName, const char* spellText, const char* picture = nullptr);
