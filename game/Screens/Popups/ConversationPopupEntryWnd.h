#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;

// One response of the conversation popup: a back and the response's text.
// It keeps its response key ("R_YES", "R_Goodbye", a quest option's "0").
// Mouse moves and right clicks stop at the row; a click selects it through
// its list, which tells the popup.
//
// Layout "screens\ConversationPopupEntryWnd.zudedo", loaded ahead by the
// popup.
//
// Threads: main thread.
class CConversationPopupEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens\\ConversationPopupEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_VALUE = 1;

    CConversationPopupEntryWnd(CCustomListBox* list, const char* text, const char* key);
    ~CConversationPopupEntryWnd() override;

    const std::string& GetKey() const { return m_Key; }
    // Null while the row's layout is missing.
    const char* GetResponseText() const;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    std::string m_Key;
};
