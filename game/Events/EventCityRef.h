#pragma once

#include <cstdint>

class CCity;

// One counted reference on a city held by an event record: a city resolved
// by id comes with the world's reference, a city passed in by a poster gains
// its reference here.
//
// Threads: like the records, one thread at a time.
class CEventCityRef
{
public:
    CEventCityRef() = default;
    ~CEventCityRef();

    CEventCityRef(const CEventCityRef&) = delete;
    CEventCityRef& operator=(const CEventCityRef&) = delete;

    // Adds a reference to a non-null city and drops the old one.
    void Set(CCity* city);
    // The city with that id from the world, or none for -1 or an unknown id.
    void ResolveByID(int32_t cityId);

    // Borrowed: valid while this holder keeps its reference.
    CCity* Get() const { return m_City; }
    // -1 without a city.
    int32_t GetCityID() const;

private:
    // Takes over a reference the caller already holds.
    void Attach(CCity* city);

    CCity* m_City = nullptr;   // one reference
};
