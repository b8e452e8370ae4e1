#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

class CNPCChamp;
class CPlayer;

// The recruit window's payload (popup kind 69): the wandering champion on
// offer and the player who may recruit it.
//
// Ownership: reference counted (CMessageData); holds the champion with one
// reference from construction to destruction; the player is borrowed (the
// world keeps its players while a game runs).
//
// Threads: main thread.
class CRecruitNPCChoicePopupWndMessageData : public CMessageData
{
public:
    // Either may be null: the window then shows nothing, and Yes only closes it.
    CRecruitNPCChoicePopupWndMessageData(CNPCChamp* champion, CPlayer* player);
    ~CRecruitNPCChoicePopupWndMessageData() override;

    // Borrowed; valid while the record lives.
    CNPCChamp* GetChampion() const { return m_Champion.Get(); }
    CPlayer* GetPlayer() const { return m_Player; }

private:
    SmartPtr<CNPCChamp> m_Champion;
    CPlayer* m_Player = nullptr;
};
