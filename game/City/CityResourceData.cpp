/*
 * Holds what one city has, gains and can store of one resource, and carries it through a saved
 * game. SetRecalcPending zeroes the gathered contributions, which the setters and adders then
 * build up again, while the stored amount carries over. The cap and unlimited setters end in
 * RestoreCappedInvariant, and the flag it leaves decides whether GetStored and AdjustStored hold
 * the amount at the cap. Save and Load go through the same fields in the same order, so a change
 * to one needs the same change in the other.
 */
#include "game/City/CityResourceData.h"

#include "engine/Core/SaveArchive.h"
#include "game/City/CityWorldAccess.h"

#include <algorithm>
#include <cstring>

namespace
{
// Archives older than this carry no affecting names.
constexpr int32_t VERSION_AFFECTING_NAMES = 26;
// A name is at least its 32-bit length.
constexpr size_t MIN_NAME_BYTES = 4;
} // namespace

CityResourceData::CityResourceData(const char* typeName, float initialStored)
    : m_Name(typeName != nullptr ? typeName : "")
{
    SetStored(initialStored);
}

void CityResourceData::SetPerTurn(float amount)
{
    m_PerTurn = amount;
}

void CityResourceData::SetStored(float amount)
{
    m_Stored = amount;
}

float CityResourceData::GetStored()
{
    if (!m_Stored.has_value()) {
        return 0.0f;
    }
    // The cut is written back, not just returned: with 120 stored and a cap of 100, raising the
    // cap later does not bring the 20 back.
    if (m_IsCapped != 0 && *m_Stored > GetCap()) {
        m_Stored = GetCap();
    }
    return *m_Stored;
}

void CityResourceData::AdjustStored(float amount)
{
    m_Stored = m_Stored.value_or(0.0f) + amount;
    if (m_IsCapped != 0 && GetStored() > GetCap()) {
        m_Stored = GetCap();
    }
}

void CityResourceData::SetCap(float amount)
{
    m_Cap = amount;
    // The stored amount is not lowered here; the next GetStored does that. A negative cap leaves
    // the record uncapped.
    RestoreCappedInvariant();
}

void CityResourceData::AdjustCap(float amount)
{
    m_Cap = m_Cap.value_or(0.0f) + amount;
    RestoreCappedInvariant();
}

void CityResourceData::SetUnlimited(int32_t unlimited)
{
    m_IsUnlimited = unlimited;
    RestoreCappedInvariant();
}

bool CityResourceData::IsPopulation() const
{
    return m_Name == "Population";
}

void CityResourceData::SetRecalcPending(int32_t pending)
{
    m_RecalcPending = pending;
    if (pending == 0) {
        return;
    }
    m_Base = 0.0f;
    m_Multiplier = 0.0f;
    m_Upkeep = 0.0f;
    m_UsageMultiplier = 0.0f;
    SetPerTurn(0.0f);
    if (m_Cap.has_value()) {
        // RestoreCappedInvariant is not called, so a capped record now has a cap of 0. Gather the
        // cap again before calling GetStored, which would otherwise cut the stored amount to 0.
        m_Cap = 0.0f;
    }
}

void CityResourceData::SetBaseAndMultiplier(float base, float multiplier)
{
    m_Base = base;
    m_Multiplier = multiplier;
    SetPerTurn(base * multiplier);
}

void CityResourceData::AddToBase(float amount)
{
    m_Base += amount;
    // AddToMultiplier does not refresh the per-turn amount, so a bonus added after the last base
    // change shows only at the next one.
    SetPerTurn(m_Base * m_Multiplier);
}

int32_t CityResourceData::IsAffectedBy(const char* name) const
{
    if (name == nullptr) {
        return 0;
    }
    return std::find(m_AffectingNames.begin(), m_AffectingNames.end(), name) != m_AffectingNames.end() ? 1 : 0;
}

void CityResourceData::AddAffectingName(const char* name)
{
    if (name != nullptr) {
        m_AffectingNames.emplace_back(name);
    }
}

void CityResourceData::RemoveAffectingName(const char* name)
{
    if (name == nullptr) {
        return;
    }
    auto found = std::find(m_AffectingNames.begin(), m_AffectingNames.end(), name);
    if (found != m_AffectingNames.end()) {
        m_AffectingNames.erase(found);
    }
}

int CityResourceData::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_Name);
    archive->WriteInt32(m_IsCapped);
    // A record loaded for an unknown type has no stored amount of its own:
    // it writes back what it was saved with.
    const bool known = m_Stored.has_value();
    const std::optional<float>& cap = known ? m_Cap : m_SavedCap;
    archive->WriteFloat(known ? *m_Stored : m_SavedStored);
    archive->WriteInt32(cap.has_value() ? 1 : 0);
    if (cap.has_value()) {
        archive->WriteFloat(*cap);
    }
    archive->WriteStringVector(m_AffectingNames);
    return archive->HasError() ? 0 : 1;
}

int CityResourceData::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::string name;
    archive->ReadString(name);
    const int32_t isCapped = archive->ReadInt32();
    const float stored = archive->ReadFloat();
    const int32_t hasCap = archive->ReadInt32();
    // Read only when Save wrote it; reading it regardless would shift every later field.
    const float cap = hasCap == 1 ? archive->ReadFloat() : 0.0f;

    const char* typeName = FindCityResourceTypeName(name.c_str());
    m_Name = name;
    // Taken from the archive as it stands, not worked out from the cap.
    m_IsCapped = isCapped;
    if (typeName != nullptr) {
        // The type's own spelling, so later lookups by name find the record.
        m_Name = typeName;
        m_Stored = stored;
        if (hasCap == 1) {
            m_Cap = cap;
        } else {
            m_Cap.reset();
        }
    } else {
        m_Stored.reset();
        m_SavedStored = stored;
        m_SavedCap.reset();
        if (hasCap == 1) {
            m_SavedCap = cap;
        }
    }

    m_AffectingNames.clear();
    if (archive->GetVersion() >= VERSION_AFFECTING_NAMES) {
        const uint32_t count = archive->ReadCount(MIN_NAME_BYTES);
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            std::string affecting;
            archive->ReadString(affecting);
            m_AffectingNames.push_back(affecting);
        }
    }
    // A failed read may already have overwritten part of the record.
    return archive->HasError() ? 0 : 1;
}

void CityResourceData::RestoreCappedInvariant()
{
    // For example, a cap of 0 caps the record at nothing stored, while no cap, a cap of -1 or the
    // unlimited flag lifts the limit.
    m_IsCapped = (m_IsUnlimited == 0 && m_Cap.has_value() && *m_Cap >= 0.0f) ? 1 : 0;
}
