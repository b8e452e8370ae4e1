#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

class CCity;

// The train unit window's payload (popup kind 74): the city that trains.
//
// Ownership: one reference on the city, let go of with the record.
//
// Threads: main (game) thread.
class CTrainUnitWndMessageData : public CMessageData
{
public:
    // A null city makes a payload the window ignores.
    explicit CTrainUnitWndMessageData(CCity* city);
    ~CTrainUnitWndMessageData() override;

    // Borrowed; valid while the record lives.
    CCity* GetCity() const { return m_City.Get(); }

private:
    SmartPtr<CCity> m_City;
};
