/*
 * Keeps influence sums per player and per environment on one tile and resolves them to one owner
 * and one environment. Both sum lists stay sorted by key, which the binary searches and the tie
 * rule rely on. AddInfluence adds and resolves in one call; after a direct call to either adder,
 * or a change of the fixed source, the stored owner and environment stay old until the matching
 * resolve runs.
 */
#include "engine/TerritoryCell.h"

#include <algorithm>
#include <cfloat>

namespace
{
using SInfluenceSums = CTerritoryCell::SInfluenceSums;

SInfluenceSums::iterator LowerBound(SInfluenceSums& sums, int32_t key)
{
    return std::lower_bound(sums.begin(), sums.end(), key,
                            [](const std::pair<int32_t, float>& entry, int32_t k) { return entry.first < k; });
}

// The entry of the key, made with a sum of 0 when the key is new.
float& SumOf(SInfluenceSums& sums, int32_t key, bool* found)
{
    // The search gives the key's entry or the place where it belongs, so inserting there keeps the
    // order. An insertion may move the storage: the returned reference holds only until the next
    // one.
    auto it = LowerBound(sums, key);
    *found = it != sums.end() && it->first == key;
    if (!*found) {
        it = sums.insert(it, std::make_pair(key, 0.0f));
    }
    return it->second;
}

// Strongest entry above best; best and winner come in as the starting claim.
int32_t StrongestEntry(const SInfluenceSums& sums, int32_t winner, float best)
{
    // The strict comparison keeps the first of equal sums: with 0.5 for key 1 and 0.5 for key 4,
    // key 1 wins. A best sum of 0.02 lies below the floor of 0.03 and gives -1.
    for (const auto& [key, value] : sums) {
        if (value > best) {
            winner = key;
            best = value;
        }
    }
    return best < CTerritoryCell::OWNERSHIP_FLOOR ? -1 : winner;
}
} // namespace

CTerritoryCell::CTerritoryCell(const CTerritoryCell& other)
{
    *this = other;
}

// Written out because atomics cannot be copied; a new field must be added here, in Reset and in
// TakeFrom.
CTerritoryCell& CTerritoryCell::operator=(const CTerritoryCell& other)
{
    if (this == &other) {
        return *this;
    }
    m_OwnerInfluence = other.m_OwnerInfluence;
    m_EnvironmentInfluence = other.m_EnvironmentInfluence;
    m_Owner.store(other.GetOwner(), std::memory_order_relaxed);
    m_Environment.store(other.GetEnvironment(), std::memory_order_relaxed);
    m_BorderEdges = other.m_BorderEdges;
    m_FixedStrength = other.m_FixedStrength;
    m_FixedRadius = other.m_FixedRadius;
    m_FixedOwner = other.m_FixedOwner;
    m_FixedEnvironment = other.m_FixedEnvironment;
    return *this;
}

bool CTerritoryCell::AddInfluence(int32_t owner, int32_t environment, float amount)
{
    if (owner != -1) {
        AddOwnerInfluence(owner, amount);
    }
    if (environment != -1) {
        AddEnvironmentInfluence(environment, amount);
    }
    // Both run before the results are joined: calling them inside the "or" would skip the
    // environment whenever the owner changed.
    const bool ownerChanged = ResolveOwner();
    const bool environmentChanged = ResolveEnvironment();
    return ownerChanged || environmentChanged;
}

void CTerritoryCell::AddOwnerInfluence(int32_t owner, float amount)
{
    bool found = false;
    float& sum = SumOf(m_OwnerInfluence, owner, &found);
    float value = amount;
    // A new key or an absolute claim takes the amount as it is. Otherwise 0.5 with -0.7 added
    // gives -0.2, stored as 0, and FLT_MAX with 2 added stays FLT_MAX.
    if (amount < FLT_MAX && found) {
        if (sum != FLT_MAX) {
            value = sum + amount;
        } else {
            value = amount > 0.0f ? FLT_MAX : 0.0f;
        }
    }
    sum = value < 0.0f ? 0.0f : value;
}

// Plain addition with a bottom of 0; the absolute claim of the owner sums has no counterpart here.
void CTerritoryCell::AddEnvironmentInfluence(int32_t environment, float amount)
{
    bool found = false;
    float& sum = SumOf(m_EnvironmentInfluence, environment, &found);
    const float value = found ? sum + amount : amount;
    sum = value < 0.0f ? 0.0f : value;
}

bool CTerritoryCell::ResolveOwner()
{
    // The tile a living source stands on (a city's own tile) stays its
    // owner's, however strong a neighbour's spread reaches over it.
    int32_t owner = m_FixedOwner;
    // A fixed source below the floor does not hold the tile, and the sums decide.
    if (m_FixedOwner == -1 || m_FixedStrength < OWNERSHIP_FLOOR) {
        owner = StrongestEntry(m_OwnerInfluence, -1, 0.0f);
    }
    if (owner == GetOwner()) {
        return false;
    }
    m_Owner.store(owner, std::memory_order_relaxed);
    return true;
}

bool CTerritoryCell::ResolveEnvironment()
{
    const int32_t environment = StrongestEntry(m_EnvironmentInfluence, -1, 0.0f);
    if (environment == GetEnvironment()) {
        return false;
    }
    m_Environment.store(environment, std::memory_order_relaxed);
    return true;
}

void CTerritoryCell::Reset()
{
    m_OwnerInfluence.clear();
    m_EnvironmentInfluence.clear();
    m_Owner.store(-1, std::memory_order_relaxed);
    m_Environment.store(-1, std::memory_order_relaxed);
    m_BorderEdges = 0;
    m_FixedStrength = 0.0f;
    m_FixedRadius = 0.0f;
    m_FixedOwner = -1;
    m_FixedEnvironment = -1;
}

void CTerritoryCell::TakeFrom(CTerritoryCell& other)
{
    if (this == &other) {
        return;
    }
    // Swapping avoids a copy. The other cell ends with this cell's former sums beside its own
    // unchanged owner and fixed source.
    m_OwnerInfluence.swap(other.m_OwnerInfluence);
    m_EnvironmentInfluence.swap(other.m_EnvironmentInfluence);
    m_Owner.store(other.GetOwner(), std::memory_order_relaxed);
    m_Environment.store(other.GetEnvironment(), std::memory_order_relaxed);
    m_BorderEdges = other.m_BorderEdges;
    m_FixedStrength = other.m_FixedStrength;
    m_FixedRadius = other.m_FixedRadius;
    m_FixedOwner = other.m_FixedOwner;
    m_FixedEnvironment = other.m_FixedEnvironment;
}

bool CTerritoryCell::HasFixedInfluence(float strength) const
{
    // This limit is lower than the ownership floor: a source of 0.01 counts as present here, yet
    // does not hold the tile in ResolveOwner.
    return strength > 0.0f && m_FixedOwner != -1 && m_FixedStrength >= 0.001f;
}

void CTerritoryCell::SetFixedInfluence(int32_t owner, int32_t environment, float strength, float radius)
{
    // A withdrawal is matched against the resolved owner, not the fixed one, so it matters whether
    // the owner was resolved before or after this call.
    if (strength > 0.0f) {
        m_FixedStrength = strength;
        m_FixedRadius = radius;
        m_FixedOwner = owner;
        m_FixedEnvironment = environment;
    } else if (owner == GetOwner()) {
        m_FixedStrength = 0.0f;
        m_FixedRadius = 0.0f;
        m_FixedOwner = -1;
        m_FixedEnvironment = -1;
    }
}

float CTerritoryCell::GetOwnerInfluence(int32_t owner) const
{
    const auto it = std::lower_bound(
        m_OwnerInfluence.begin(), m_OwnerInfluence.end(), owner,
        [](const std::pair<int32_t, float>& entry, int32_t key) { return entry.first < key; });
    return it != m_OwnerInfluence.end() && it->first == owner ? it->second : 0.0f;
}
