#include "TurnReport.h"
#include "CityReport.h"
#include "MapObjectCounts.h"

#include "engine/TerritoryGrid.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/City/City.h"
#include "game/Player/HistoryLog.h"
#include "game/Player/HistoryLogEntry.h"
#include "game/Defs/TechData.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Player/TechManager.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <vector>

namespace
{
int32_t CountThreats(const CWorld& world, int32_t playerIndex)
{
    std::vector<CUnit*> threats;
    world.FindThreatsToPlayer(threats, playerIndex);
    for (CUnit* unit : threats) {
        unit->Release();
    }
    return int32_t(threats.size());
}

// One 32-bit word into an FNV-1a hash, in little-endian byte order.
void AddWord(uint32_t& hash, int32_t value)
{
    const uint32_t word = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8) {
        hash ^= (word >> shift) & 0xFFu;
        hash *= 16777619u;
    }
}

constexpr uint32_t FNV_OFFSET_BASIS = 2166136261u;

// The whole state's digest and, beside it, one of each part, so that two
// states whose digests differ tell where.
class CDigest
{
public:
    CDigest(std::vector<STurnReport::SPart>& parts, const char* firstPart) : m_Parts(parts) { BeginPart(firstPart); }
    void BeginPart(const char* name) { m_Parts.push_back({name, FNV_OFFSET_BASIS}); }
    void Add(int32_t value)
    {
        AddWord(m_Hash, value);
        AddWord(m_Parts.back().digest, value);
    }
    uint32_t Get() const { return m_Hash; }

private:
    std::vector<STurnReport::SPart>& m_Parts;
    uint32_t m_Hash = FNV_OFFSET_BASIS;
};

// Every point of every series: a saved-and-continued game must carry the
// whole log, smoothed values included.
void AddHistoryLog(CDigest& digest, const CHistoryLog* log)
{
    if (log == nullptr) {
        digest.Add(-1);
        return;
    }
    for (int32_t key = 0; key < CHistoryLog::HISTORY_KEY_COUNT; ++key) {
        CHistoryLogEntry* series = log->GetSeries(key);
        if (series == nullptr) {
            continue;
        }
        digest.Add(int32_t(series->GetPoints().size()));
        for (const CHistoryLogEntry::SPoint& point : series->GetPoints()) {
            digest.Add(point.turn);
            digest.Add(int32_t(point.value * 100.0f));
        }
        series->Release();
    }
}
// The learned technologies, the queue and the progress of its front.
void AddResearch(CDigest& digest, const CTechManager* manager)
{
    if (manager == nullptr) {
        digest.Add(-1);
        return;
    }
    digest.Add(manager->GetUnlockedCount());
    for (const CTechData* tech : manager->GetTechs()) {
        digest.Add(manager->IsTechUnlocked(tech->GetInternalName()));
    }
    digest.Add(int32_t(manager->GetResearchQueue().size()));
    for (const std::string& name : manager->GetResearchQueue()) {
        for (char letter : name) {
            digest.Add(letter);
        }
    }
    digest.Add(int32_t(std::lround(double(manager->GetCurrentResearchFraction(std::string())) * 10000.0)));
    digest.Add(int32_t(std::lround(double(manager->GetResearchOverflow()) * 100.0)));
}
} // namespace

STurnReport MakeTurnReport(const CWorld& world)
{
    STurnReport report;
    CDigest digest(report.parts, "world");
    report.turn = world.TurnNumber;
    digest.Add(world.TurnNumber);
    digest.Add(world.NextUnitID);
    digest.Add(world.NextCityID);
    digest.Add(world.NextImprovementID);
    digest.Add(world.PlayerCount);
    digest.Add(world.GameEndState.load());
    for (const CPlayer* player : world.Players) {
        if (player == nullptr) {
            continue;
        }
        digest.BeginPart(("player " + std::to_string(player->GetPlayerIndex())).c_str());
        const bool living = CWorld::IsPlayerLiving(player);
        report.players += living ? 1 : 0;
        digest.Add(player->GetPlayerIndex());
        digest.Add(living ? 1 : 0);
        // Hundredths of the stored amounts and the research: floats.
        for (const CResourceQuantity* quantity : player->GetResourceStock()) {
            digest.Add(int32_t(std::lround(double(quantity->GetAmount()) * 100.0)));
        }
        digest.Add(int32_t(std::lround(double(player->GetLastTurnResearch()) * 100.0)));
        AddResearch(digest, player->GetTechManager());
        AddHistoryLog(digest, player->GetHistoryLog());
    }
    {
        // By id, as the units below: a loaded game lists the cities player
        // by player. Held copies, read outside the world's city lock: a
        // city's own locks come after it.
        digest.BeginPart("cities");
        std::vector<int32_t> words;
        for (CCity* city : HoldCitiesById(world)) {
            ++report.cities;
            words.clear();
            CollectCityStateWords(*city, words);
            for (int32_t word : words) {
                digest.Add(word);
            }
            city->Release();
        }
    }
    {
        // By id: a loaded game lists the units player by player, a running
        // one in the order they were made; the state is the same. A fallen
        // unit stays listed until the world lets it go; a saved game has
        // none.
        digest.BeginPart("units");
        CRecursiveLockGuard hold(world.UnitLock);
        std::vector<const CWorldUnit*> units(world.Units.begin(), world.Units.end());
        std::sort(units.begin(), units.end(), [](const CWorldUnit* a, const CWorldUnit* b) {
            return a->GetObjectID() < b->GetObjectID();
        });
        for (const CWorldUnit* unit : units) {
            if (unit->IsDestroyed()) {
                continue;
            }
            ++report.units;
            digest.Add(unit->GetObjectID());
            digest.Add(unit->GetOwner());
            digest.Add(unit->GetTileX());
            digest.Add(unit->GetTileY());
        }
    }
    // Up to the last player slot in use: the empty slots after it own nothing.
    size_t slots = world.Players.size();
    while (slots > 0 && world.Players[slots - 1] == nullptr) {
        --slots;
    }
    for (size_t index = 0; index < slots; ++index) {
        report.tilesOwned.push_back(world.Players[index] != nullptr ? world.CountTerritoryTiles(int32_t(index)) : 0);
        report.threats.push_back(world.Players[index] != nullptr ? CountThreats(world, int32_t(index)) : 0);
    }
    if (const COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        digest.BeginPart("territory");
        const CTerritoryGrid* territory = mapper->GetTerritoryGrid();
        for (int32_t x = 0; x < territory->GetWidth(); ++x) {
            for (int32_t y = 0; y < territory->GetHeight(); ++y) {
                digest.Add(territory->GetTileOwner(x, y));
            }
        }
    }
    int32_t counts[SMapObjectCounts::COUNT];
    CountMapObjects(world).GetValues(counts);
    digest.BeginPart("map objects");
    for (int32_t count : counts) {
        digest.Add(count);
    }
    report.digest = digest.Get();
    return report;
}

std::string FormatTurnLine(const STurnReport& report, uint32_t milliseconds)
{
    char head[128];
    std::snprintf(head, sizeof(head), "turn %d: %" PRIu32 " ms, players %d, cities %d, units %d, tiles ",
                  int(report.turn), milliseconds, int(report.players), int(report.cities), int(report.units));
    std::string line = head;
    for (size_t index = 0; index < report.tilesOwned.size(); ++index) {
        line += index == 0 ? "" : "/";
        line += std::to_string(report.tilesOwned[index]);
    }
    if (report.tilesOwned.empty()) {
        line += "-";
    }
    line += ", threats ";
    for (size_t index = 0; index < report.threats.size(); ++index) {
        line += index == 0 ? "" : "/";
        line += std::to_string(report.threats[index]);
    }
    if (report.threats.empty()) {
        line += "-";
    }
    char state[32];
    std::snprintf(state, sizeof(state), ", state %08" PRIx32, report.digest);
    return line + state;
}
