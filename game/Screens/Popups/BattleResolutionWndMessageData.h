#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

class CBattleResults;

// The battle resolution window's payload (popup kind 38): the results of
// the battle it reports.
//
// Ownership: reference counted (CMessageData); holds the results with one
// reference from construction to destruction.
//
// Threads: game thread.
class CBattleResolutionWndMessageData : public CMessageData
{
public:
    // Null is allowed: the window then shows no outcome and no units.
    explicit CBattleResolutionWndMessageData(CBattleResults* results);
    ~CBattleResolutionWndMessageData() override;

    // Borrowed; valid while the record lives.
    CBattleResults* GetResults() const { return m_Results.Get(); }

private:
    SmartPtr<CBattleResults> m_Results;
};
