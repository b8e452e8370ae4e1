#include "engine/TerritoryCell.h"

#include <cfloat>

namespace
{
// Strongest entry above best; best and winner come in as the starting claim.
int32_t StrongestEntry(const std::map<int32_t, float>& sums, int32_t winner, float best)
{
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
    const bool ownerChanged = ResolveOwner();
    const bool environmentChanged = ResolveEnvironment();
    return ownerChanged || environmentChanged;
}

void CTerritoryCell::AddOwnerInfluence(int32_t owner, float amount)
{
    float value = amount;
    if (amount < FLT_MAX) {
        const auto it = m_OwnerInfluence.find(owner);
        if (it != m_OwnerInfluence.end()) {
            if (it->second != FLT_MAX) {
                value = it->second + amount;
            } else {
                value = amount > 0.0f ? FLT_MAX : 0.0f;
            }
        }
    }
    m_OwnerInfluence[owner] = value < 0.0f ? 0.0f : value;
}

void CTerritoryCell::AddEnvironmentInfluence(int32_t environment, float amount)
{
    const auto it = m_EnvironmentInfluence.find(environment);
    const float value = it != m_EnvironmentInfluence.end() ? it->second + amount : amount;
    m_EnvironmentInfluence[environment] = value < 0.0f ? 0.0f : value;
}

bool CTerritoryCell::ResolveOwner()
{
    // The tile a living source stands on (a city's own tile) stays its
    // owner's, however strong a neighbour's spread reaches over it.
    int32_t owner = m_FixedOwner;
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
    *this = CTerritoryCell();
}

bool CTerritoryCell::HasFixedInfluence(float strength) const
{
    return strength > 0.0f && m_FixedOwner != -1 && m_FixedStrength >= 0.001f;
}

void CTerritoryCell::SetFixedInfluence(int32_t owner, int32_t environment, float strength, float radius)
{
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
    const auto it = m_OwnerInfluence.find(owner);
    return it != m_OwnerInfluence.end() ? it->second : 0.0f;
}
