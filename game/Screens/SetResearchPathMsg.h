#pragma once

#include "game/Screens/MessageBoxData.h"

#include <cstdint>

// The reminder to choose what to research, raised once at the start of a
// turn for the local player who earns research points but has queued
// nothing: an OK box (popup kind 61) with the "Title" and "Message" of its
// table "SetResearchPathMessageBox". However it is closed (button, Enter or
// Esc), the kingdom window follows on its research page, right behind the
// popup on screen.
//
// Ownership: reference-counted as every message record (made with new; the
// popup queue and the box window hold it).
//
// Threads: main thread.
class CSetResearchPathMsg : public CMessageBoxData
{
public:
    static constexpr const char* TEXT_TABLE = "SetResearchPathMessageBox";

    CSetResearchPathMsg();

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
};

// Appends the reminder to the game's popup queue; nothing without a popup
// manager.
void ShowSetResearchPath();
