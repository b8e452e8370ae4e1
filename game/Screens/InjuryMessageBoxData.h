#pragma once

#include "engine/GUI/MessageData.h"

#include <cstddef>
#include <cstdint>

// The report of a champion or sovereign defeated or injured in battle
// (popup kind 64, shown by CInjuryMessageBoxWnd): the unit by object id,
// a short title, the message and, when one was inflicted, the injury (the
// name hash of its ability-bonus option). It asks nothing: its one button
// only closes the box.
//
// Ownership: reference-counted as every message record (made with new;
// the popup queue and the box window hold it).
//
// Threads: main thread.
class CInjuryMessageBoxData : public CMessageData
{
public:
    // The longest title and message kept, in bytes; longer texts are cut.
    static constexpr size_t TITLE_MAX = 31;
    static constexpr size_t MESSAGE_MAX = 255;

    // Null texts read as empty. injuryId 0: no injury.
    CInjuryMessageBoxData(int32_t unitId, const char* title, const char* message, int32_t injuryId);
    ~CInjuryMessageBoxData() override = default;

    int32_t GetUnitId() const { return m_UnitId; }
    const char* GetReportTitle() const { return m_Title; }
    const char* GetReportMessage() const { return m_Message; }
    int32_t GetInjuryId() const { return m_InjuryId; }

private:
    int32_t m_UnitId;
    char m_Title[TITLE_MAX + 1] = {};
    char m_Message[MESSAGE_MAX + 1] = {};
    int32_t m_InjuryId;
};

// The length of text cut to at most max bytes, never inside a UTF-8
// character (a cut character would show as garbage); 0 for null.
size_t CutInjuryReportLength(const char* text, size_t max);

// Queues the report behind the popups waiting. unitId: the injured unit's
// object id; injuryId: its injury's name hash, 0 for none.
void ShowInjuryReport(int32_t unitId, const char* title, const char* message, int32_t injuryId);
