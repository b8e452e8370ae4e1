#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

class CImprovement;

// The outpost upgrade window's payload (popup kind 67): the outpost whose
// upgrades the window offers.
//
// Ownership: reference counted (CMessageData); holds the outpost with one
// reference from construction to destruction.
//
// Threads: game thread.
class COutpostUpgradeWndMessageData : public CMessageData
{
public:
    // Null is allowed: the window then shows no outpost.
    explicit COutpostUpgradeWndMessageData(CImprovement* outpost);
    ~COutpostUpgradeWndMessageData() override;

    // Borrowed; valid while the record lives.
    CImprovement* GetOutpost() const { return m_Outpost.Get(); }

private:
    SmartPtr<CImprovement> m_Outpost;
};
