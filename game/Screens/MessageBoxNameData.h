#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

class MWin;

// A question put to the player in the name box (popup kind 63): the base
// record's title, message and picture, and in its name text the entry's
// first text. Its style chooses the buttons as a message box's does, but
// only OK (0), Yes/No (1) and Accept/Cancel (2) are used. Every kind of name
// box is a subclass whose OnResult acts on the typed text; the plain record
// answers nothing.
//
// Ownership: reference-counted (made with new; the popup queue and the name
// box hold it).
//
// Threads: main thread.
class CMessageBoxNameData : public CMessageData
{
public:
    CMessageBoxNameData() = default;

    // The base answer of popups without a text stays reachable.
    using CMessageData::OnResult;
    // The name box's answer: text is the entry as the player left it (never
    // null), result a MessageBoxResult. Style 0 reports only OK; its Cancel
    // reports nothing.
    virtual void OnResult(const char* text, int32_t result);

    // Non-zero refuses the trimmed text: the box stays open and reports
    // nothing. The base refuses an empty name.
    virtual bool RefusesName(const std::string& trimmed) const { return trimmed.empty(); }

    int32_t GetStyle() const { return m_Style; }
    void SetStyle(int32_t style) { m_Style = style; }
    // Non-zero shows the box's random-name button.
    int32_t GetRandomNameFlag() const { return m_RandomNameFlag; }
    void SetRandomNameFlag(int32_t flag) { m_RandomNameFlag = flag != 0 ? 1 : 0; }
    // A secret (a password) shows as stars in the entry.
    bool IsEntryPrivate() const { return m_EntryPrivate; }
    void SetEntryPrivate(bool on) { m_EntryPrivate = on; }

private:
    int32_t m_Style = 0;
    int32_t m_RandomNameFlag = 0;
    bool m_EntryPrivate = false;
};

// The text without its leading and trailing blanks (spaces, tabs, line
// breaks); a null text is empty.
std::string TrimMessageBoxName(const char* text);
