#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

class CCity;
class CGridPoint;
class CRoad;
class CSaveArchive;

// One trade route of a city: the home city that owns it, the partner
// (trade) city, the road between them when one is built, the caravan that
// serves it and the countdown to a lost caravan's respawn. Routes between
// cities of one owner (domestic) carry the road network, and their roads'
// levels widen the cities' building room; routes to another owner's city
// (foreign) with a road and a caravan multiply the home city's "Gold"
// harvest.
//
// Ownership: the home city creates it with new and deletes it; the route
// borrows its home city and holds a reference on the trade city and on its
// road. Two cities trading both ways hold each other through their routes:
// a city leaving the game, or the world being cleared, deletes its routes.
// A route read from a saved game holds only the ids until ResolveAfterLoad.
//
// Threads: the game thread, and the owner's turn thread while the home city
// takes its turn (respawns, road levels); the home city's m_TradeLock guards
// its route map.
class CCityTradeInfo
{
public:
    // The respawn countdown when no caravan is awaited.
    static constexpr int32_t NO_RESPAWN = -1;
    // The record: seven int32 values (six before the respawn countdown).
    static constexpr size_t RECORD_BYTES = 7 * 4;

    CCityTradeInfo() = default;
    CCityTradeInfo(CCity* home, CCity* trade);
    virtual ~CCityTradeInfo();
    CCityTradeInfo(const CCityTradeInfo&) = delete;
    CCityTradeInfo& operator=(const CCityTradeInfo&) = delete;

    // The record of the saved game (home id, trade id, caravan id, respawn
    // turns, connected, has road, has caravan). Load reads the respawn
    // countdown only from versions above 71; 1 when read whole, 0 when the
    // stream ended early (the archive's error set). Save: 0 for a null
    // archive.
    virtual int Load(CSaveArchive* archive);
    virtual int Save(CSaveArchive* archive);

    // A null city is logged and leaves the field null.
    void SetHomeCity(CCity* city);
    void SetTradeCity(CCity* city);
    // The road and both cities let go; flags and ids back to none.
    void Clear();

    // Borrowed.
    CCity* PeekHomeCity() const { return m_HomeCity; }
    CCity* PeekTradeCity() const { return m_TradeCity; }
    // With a reference, or null.
    CCity* GetTradeCity() const;
    bool IsTradeCity(const CCity* city) const { return city != nullptr && city == m_TradeCity; }
    // -1 without a trade city.
    int32_t GetTradeCityOwnerIndex() const;
    // The trade city has no hub, or a destroyed one.
    bool IsTradeCityGone() const;
    // Both cities exist and their owners differ.
    bool IsForeign() const;
    // A road, a home city, a trade city of another owner and a caravan.
    bool IsActiveForeignRoute() const;

    bool HasRoad() const { return m_Road != nullptr; }
    // Borrowed.
    CRoad* PeekRoad() const { return m_Road; }
    // 0 and nothing when a road is set already; a domestic route clamps the
    // new road's level.
    int32_t SetRoad(CRoad* road);
    // The road leaves the world (its display rebuilt) and the route.
    void RemoveRoad();

    void AssignCaravan(int32_t flag, int32_t caravanId);
    int32_t HasCaravan() const { return m_HasCaravan; }
    int32_t GetCaravanId() const { return m_CaravanId; }
    void UpdateConnected();
    int32_t IsConnected() const { return m_IsConnected; }

    // The road's cycles (its build progress) truncated; 0 without a road.
    int32_t GetRoadCycles() const;
    // "CityTileMultiplierBonus" of the road's level; 0 without one.
    float GetRoadTileBonus() const;
    // tiles becomes the road's path from the home city to the trade city.
    void GetRoadPath(std::deque<CGridPoint>& tiles) const;
    // 1.0 unless this is an active foreign route trading "Gold" with
    // neither city under siege, the trade city staying and the owners at
    // peace; then 1 + tiles x "TradeRouteLengthMultiplier" + the level's
    // bonus (+ "WagonMultiplier" from "TradeRouteLengthWagonThreshold"
    // tiles on) + the home owner's "A_Merchant" / 100 when positive.
    float GetTradeMultiplier(const char* resourceName) const;
    // A domestic road's level: min(home owner's "A_RoadLevel", both cities'
    // levels) - 1.
    void ClampRoadLevel();
    // The road's cycles grow by (home owner's "A_RoadMaking" + 100) / 100;
    // 1 when they reached the next level (one level a call).
    int32_t GrowRoad();
    // A caravan of this route is gone: with respawn the route waits
    // "TurnsToRespawnCaravan" turns for a new one, else it has none.
    void OnCaravanLost(int32_t caravanId, int32_t respawn);
    // 1 when a respawn is pending; out gets the turns left (or -1).
    int32_t GetRespawnTurns(int32_t& out) const;
    // Once per city turn: the countdown, and the respawn when it ends.
    void TickRespawn();
    // The caravan is destroyed at once (a war) or told to disband (the
    // partner leaves the game).
    void DestroyCaravan();
    void DisbandCaravan();
    // The cities and the road by the ids read from the save; both cities'
    // buildable tiles again.
    void ResolveAfterLoad();
    int32_t GetHomeCityId() const { return m_HomeCityId; }
    int32_t GetTradeCityId() const { return m_TradeCityId; }

private:
    // Posts the caravan's respawn on the deciding machine.
    void RespawnCaravan();
    // The route's caravan, with a reference, or null.
    class CUnit* FindCaravan() const;

    CCity* m_HomeCity = nullptr;    // borrowed: the owner of the route
    CCity* m_TradeCity = nullptr;   // one reference
    int32_t m_IsConnected = 0;
    CRoad* m_Road = nullptr;        // one reference
    int32_t m_HasCaravan = 0;
    int32_t m_CaravanId = -1;
    int32_t m_HomeCityId = -1;      // read from a save
    int32_t m_TradeCityId = -1;     // read from a save
    int32_t m_HadRoad = 0;          // read from a save
    int32_t m_RespawnTurns = NO_RESPAWN;
};
