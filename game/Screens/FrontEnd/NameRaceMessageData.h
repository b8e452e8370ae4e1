#pragma once

#include "game/Screens/MessageBoxNameData.h"

#include <cstdint>

// The name box (popup kind 63) that asks the custom faction editor's player
// for the name of a new race. The typed name goes to the editor's
// CreateCustomRace with the two flags, only while the editor is shown: an
// editor closed before the answer came ignores it.
//
// Ownership: reference-counted (made with new; the popup queue and the name
// box hold it).
//
// Threads: main thread.
class CNameRaceMessageData : public CMessageBoxNameData
{
public:
    static constexpr const char* STRING_TABLE = "CustomizeFactionWnd";
    static constexpr const char* MESSAGE_KEY = "NameRaceMessage";
    static constexpr const char* PICTURE = "Gfx\\Spells\\Spellseed1.png";

    // writeRaceFile: the new race is also written as a race file; finish:
    // the editor finishes (saves and closes) after taking the race.
    // defaultText: the entry's first text (null: empty).
    CNameRaceMessageData(int32_t writeRaceFile, int32_t finish, const char* defaultText);
    ~CNameRaceMessageData() override;

    using CMessageBoxNameData::OnResult;
    // OK (or Accept) with a name the box let through: the editor's
    // CreateCustomRace, while it exists and is shown; else nothing. The box
    // offers OK; Escape closes it unanswered.
    void OnResult(const char* text, int32_t result) override;
    // Blank, or longer than the name box lets the player type.
    bool RefusesName(const std::string& trimmed) const override;

    int32_t GetWriteRaceFile() const { return m_WriteRaceFile; }
    int32_t GetFinish() const { return m_Finish; }

private:
    int32_t m_WriteRaceFile = 0;
    int32_t m_Finish = 0;
};
