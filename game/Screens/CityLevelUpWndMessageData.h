#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

class CCity;

// The city level-up window's payload (popup kind 42): the city whose
// level-up the window offers.
//
// Ownership: reference counted (CMessageData); holds the city with one
// reference from construction to destruction.
//
// Threads: game thread.
class CCityLevelUpWndMessageData : public CMessageData
{
public:
    // Null is allowed: the window then shows no city and hides at once.
    explicit CCityLevelUpWndMessageData(CCity* city);
    ~CCityLevelUpWndMessageData() override;

    // Borrowed; valid while the record lives.
    CCity* GetCity() const { return m_City.Get(); }

private:
    SmartPtr<CCity> m_City;
};
