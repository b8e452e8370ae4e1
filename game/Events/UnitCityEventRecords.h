#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Events/EventCityRef.h"
#include "game/Events/EventData_IntFields.h"
#include "game/Events/OrvaneEventData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CCity;
class IEventEmbeddedObject;

// The records of the unit events about cities, kingdoms and caravans. Wire
// orders are in the class comments (ints 4 bytes, strings as an int length
// and the bytes, a city as its id, -1 for none). Reading is all or nothing:
// bytes that do not read back whole, or a count beyond the bytes left or the
// record's limit, give 0 and leave the record as it was. A city id the world
// does not know reads as no city; the record is still delivered.
//
// Threads: one thread at a time, like every record.

// The layout of the records that carry one city: its id, -1 for none.
class CEventData_UnitCityRecord : public COrvaneEventData
{
public:
    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Borrowed: the record keeps its reference.
    CCity* GetCity() const { return m_City.Get(); }
    // Replaces the held city.
    void SetCity(CCity* city) { m_City.Set(city); }

protected:
    // requireCity: a record without a city refuses to be written.
    CEventData_UnitCityRecord(const char* eventName, CCity* city, bool requireCity);

private:
    CEventCityRef m_City;
    bool m_RequireCity;
};

// "Event_StationUnitInCity": city id. Without a city nothing is written.
class CEventData_StationUnitInCity : public CEventData_UnitCityRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_StationUnitInCity";

    explicit CEventData_StationUnitInCity(CCity* city = nullptr);
};

// "Event_UnitLaySeige": the besieged city's id, -1 for none.
class CEventData_LaySeige : public CEventData_UnitCityRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitLaySeige";

    explicit CEventData_LaySeige(CCity* city = nullptr);
};

// "Event_CaravanRejectedCityAtWar": city id, -1 for none.
class CEventData_CaravanCityRejectedAtWar : public CEventData_UnitCityRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_CaravanRejectedCityAtWar";

    CEventData_CaravanCityRejectedAtWar();
};

// "Event_CaravanExistingRoute": city id, -1 for none.
class CEventData_CaravanExistingRoute : public CEventData_UnitCityRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_CaravanExistingRoute";

    CEventData_CaravanExistingRoute();
};

// "Event_UnitEnterCity": int unit id; int city id.
class CEventData_UnitEnterCity : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitEnterCity";

    CEventData_UnitEnterCity(int32_t unitId = -1, int32_t cityId = -1);

    int32_t GetUnitID() const { return GetField(0); }
    int32_t GetCityID() const { return GetField(1); }
};

// "Event_CrossForeignTerritory": one int, -1 for none.
class CEventData_UnitCrossForeignTerritory : public CEventData_IntFields
{
public:
    static constexpr const char* EVENT_NAME = "Event_CrossForeignTerritory";

    explicit CEventData_UnitCrossForeignTerritory(int32_t value = -1);

    int32_t GetValue() const { return GetField(0); }
};

// "Event_UnitBuildTownHall": city name; six ints, the first two the tile x
// and y.
class CEventData_UnitBuildTownHall : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitBuildTownHall";
    static constexpr uint32_t INT_COUNT = 6;

    // Empty name, every int -1.
    CEventData_UnitBuildTownHall();

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const std::string& GetCityName() const { return m_CityName; }
    void SetCityName(const std::string& name) { m_CityName = name; }
    void SetTile(int32_t x, int32_t y)
    {
        m_Ints[0] = x;
        m_Ints[1] = y;
    }
    // -1 outside the six.
    int32_t GetInt(uint32_t index) const { return index < INT_COUNT ? m_Ints[index] : -1; }
    void SetInt(uint32_t index, int32_t value)
    {
        if (index < INT_COUNT) {
            m_Ints[index] = value;
        }
    }

private:
    std::string m_CityName;
    int32_t m_Ints[INT_COUNT] = {-1, -1, -1, -1, -1, -1};
};

// "Event_UnitFoundKingdom": name; five ints, the first two the tile x and y;
// int count and that many pairs of ints; two more ints.
class CEventData_UnitFoundKingdom : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_UnitFoundKingdom";
    static constexpr uint32_t INT_COUNT = 5;
    static constexpr uint32_t MAX_PAIRS = 4096;

    // Empty name, five ints -1, no pairs, then -1 and 0.
    CEventData_UnitFoundKingdom();

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    void SetTile(int32_t x, int32_t y)
    {
        m_Ints[0] = x;
        m_Ints[1] = y;
    }
    // -1 outside the five.
    int32_t GetInt(uint32_t index) const { return index < INT_COUNT ? m_Ints[index] : -1; }
    void SetInt(uint32_t index, int32_t value)
    {
        if (index < INT_COUNT) {
            m_Ints[index] = value;
        }
    }
    const std::vector<std::pair<int32_t, int32_t>>& GetPairs() const { return m_Pairs; }
    void SetPairs(const std::vector<std::pair<int32_t, int32_t>>& pairs) { m_Pairs = pairs; }
    int32_t GetSecondLastInt() const { return m_SecondLastInt; }
    void SetSecondLastInt(int32_t value) { m_SecondLastInt = value; }
    int32_t GetLastInt() const { return m_LastInt; }
    void SetLastInt(int32_t value) { m_LastInt = value; }

private:
    std::string m_Name;
    int32_t m_Ints[INT_COUNT] = {-1, -1, -1, -1, -1};
    std::vector<std::pair<int32_t, int32_t>> m_Pairs;
    int32_t m_SecondLastInt = -1;
    int32_t m_LastInt = 0;
};

// "Event_CaravanCityHit": int value computed by the poster; city id (-1
// none); road flag and, when 1, the length and bytes of a "Road" archive.
class CEventData_CaravanCityHit : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_CaravanCityHit";

    // Value 0, no city, no road.
    explicit CEventData_CaravanCityHit(CCity* city = nullptr);
    ~CEventData_CaravanCityHit() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    // A road that cannot be made or read fails the record.
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    int32_t GetValue() const { return m_Value; }
    void SetValue(int32_t value) { m_Value = value; }
    // Borrowed: the record keeps its reference.
    CCity* GetCity() const { return m_City.Get(); }
    // The held road with a reference for the caller, null for none.
    IEventEmbeddedObject* GetRoad() const;
    // Takes a reference.
    void SetRoad(IEventEmbeddedObject* road);

private:
    int32_t m_Value = 0;
    CEventCityRef m_City;
    SmartPtr<IEventEmbeddedObject> m_Road;
};

// "Event_CaravanAtHome": city id (-1 none); message name.
class CEventData_GenericCaravanMsg : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_CaravanAtHome";

    // No city, empty name.
    CEventData_GenericCaravanMsg();

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Borrowed: the record keeps its reference.
    CCity* GetCity() const { return m_City.Get(); }
    void SetCity(CCity* city) { m_City.Set(city); }
    const std::string& GetMessageName() const { return m_MessageName; }
    void SetMessageName(const std::string& name) { m_MessageName = name; }

private:
    CEventCityRef m_City;
    std::string m_MessageName;
};
