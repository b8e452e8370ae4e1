#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

// One tile of a territory grid: the influence every player and every
// environment code has summed on it, the owner and environment those sums
// resolve to, the sides on which the neighbour's owner differs, and the
// influence source standing on the tile itself (its "fixed" source).
//
// Threads: changed by its grid under the grid's lock. The owner and the
// environment are atomic: any thread may read them without the lock while
// another adds influence; everything else is read under the grid's lock.
class CTerritoryCell
{
public:
    // Influence below this owns nothing and imposes no environment.
    static constexpr float OWNERSHIP_FLOOR = 0.03f;

    CTerritoryCell() = default;
    CTerritoryCell(const CTerritoryCell& other);
    CTerritoryCell& operator=(const CTerritoryCell& other);

    // Adds to the owner's and the environment's sums (either skipped when
    // -1) and resolves both. True when the owner or the environment changed.
    bool AddInfluence(int32_t owner, int32_t environment, float amount);
    // FLT_MAX is an absolute claim: an amount of FLT_MAX or more replaces
    // the sum, a claim stays against further positive amounts and falls to
    // 0 on any amount of 0 or below. Sums never go below 0.
    void AddOwnerInfluence(int32_t owner, float amount);
    void AddEnvironmentInfluence(int32_t environment, float amount);
    // The tile's own source (its fixed owner) holds it; elsewhere the
    // strongest sum above the floor wins, ties going to the lower player
    // index. True when the owner changed.
    bool ResolveOwner();
    bool ResolveEnvironment();
    // Back to a cell no influence touched, keeping the sums' storage: a
    // rebuild lays every cell again.
    void Reset();
    // Takes the other's sums and state, giving it these sums' storage.
    void TakeFrom(CTerritoryCell& other);

    // A source of positive strength stands on the tile (the owner asked
    // about plays no part).
    bool HasFixedInfluence(float strength) const;
    // A positive strength records the source, replacing any earlier one; a
    // withdrawal by the cell's current owner forgets it; else nothing.
    void SetFixedInfluence(int32_t owner, int32_t environment, float strength, float radius);

    int32_t GetOwner() const { return m_Owner.load(std::memory_order_relaxed); }
    int32_t GetEnvironment() const { return m_Environment.load(std::memory_order_relaxed); }
    uint32_t GetBorderEdges() const { return m_BorderEdges; }
    void SetBorderEdges(uint32_t edges) { m_BorderEdges = edges; }
    float GetFixedStrength() const { return m_FixedStrength; }
    float GetFixedRadius() const { return m_FixedRadius; }
    int32_t GetFixedOwner() const { return m_FixedOwner; }
    int32_t GetFixedEnvironment() const { return m_FixedEnvironment; }
    // The summed influence of one player; 0 when it never touched the cell.
    float GetOwnerInfluence(int32_t owner) const;

    // Sums by key, in key order: a cell holds a few players' and
    // environments' sums, found faster in a short array than in a tree.
    using SInfluenceSums = std::vector<std::pair<int32_t, float>>;

private:
    // Entries that fall to 0 stay: a tile touched once keeps its key.
    SInfluenceSums m_OwnerInfluence;
    SInfluenceSums m_EnvironmentInfluence;
    // Each read and written whole; no other field is published with them.
    std::atomic<int32_t> m_Owner{-1};
    std::atomic<int32_t> m_Environment{-1};
    uint32_t m_BorderEdges = 0;   // 1: (x, y+1), 2: (x+1, y), 4: (x, y-1), 8: (x-1, y)
    float m_FixedStrength = 0.0f;
    float m_FixedRadius = 0.0f;   // in tiles
    int32_t m_FixedOwner = -1;
    int32_t m_FixedEnvironment = -1;
};
