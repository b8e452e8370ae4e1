#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

class CCity;

// The city details screen's payload (popup kind 41): the city shown.
//
// Ownership: one reference on the city, let go of with the record.
//
// Threads: main (game) thread.
class CCityDetailsWndMessageData : public CMessageData
{
public:
    // A null city is allowed: the screen then keeps no city.
    explicit CCityDetailsWndMessageData(CCity* city);
    ~CCityDetailsWndMessageData() override;

    // Borrowed; valid while the record lives.
    CCity* GetCity() const { return m_City.Get(); }

private:
    SmartPtr<CCity> m_City;
};
