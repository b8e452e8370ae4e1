#pragma once

#include "engine/GUI/MessageData.h"

#include <string>

// The lore book's payload for a tutorial page: the internal name of the
// tutorial whose page opens. The tutorial popup is queued with one (popup
// kind 78) and its "watch" button would queue the lore book (kind 56) with
// one; the lore book window itself completes the set of its payloads.
//
// Ownership: reference counted (CMessageData).
//
// Threads: game thread.
class CLoreBookWndMessageData_Tutorial : public CMessageData
{
public:
    // A null name is taken as empty.
    explicit CLoreBookWndMessageData_Tutorial(const char* tutorialName)
        : m_TutorialName(tutorialName != nullptr ? tutorialName : "")
    {
    }

    const std::string& GetTutorialName() const { return m_TutorialName; }

private:
    std::string m_TutorialName;
};
