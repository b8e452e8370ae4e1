/*
 * Implements an amount of one resource that shares ownership of its type object. Methods that need
 * the type go through ResolveType, which finds it by the kept name when no pointer is held and
 * then stores it, even from const methods. Saving writes the name and not the type, so a quantity
 * loaded into a fresh object gets its type on first use.
 */
#include "game/Player/ResourceQuantity.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/ResourceType.h"
#include "game/Player/PlayerDefinitionLookups.h"

#include <cstring>

CResourceQuantity::CResourceQuantity(CResourceType* type, float amount, int32_t capped, float cap)
    : m_Amount(amount), m_Capped(capped), m_Cap(cap)
{
    // Relies on the member defaults: the type pointer is still null here, so there is no old
    // reference to release.
    SetResourceType(type);
}

CResourceQuantity::CResourceQuantity(const CResourceQuantity& other)
    : m_ResourceType(other.m_ResourceType),
      m_ResourceName(other.m_ResourceName),
      m_Amount(other.m_Amount),
      m_Capped(other.m_Capped),
      m_Cap(other.m_Cap)
{
    // The pointer was copied as it is, so this copy needs a reference of its own for its
    // destructor to release.
    if (m_ResourceType != nullptr) {
        m_ResourceType->AddRef();
    }
}

CResourceQuantity& CResourceQuantity::operator=(const CResourceQuantity& other)
{
    if (this == &other) {
        return *this;
    }
    // The new type gains its reference before the old one loses its own. When both quantities hold
    // the same type, its count cannot reach zero in between.
    if (other.m_ResourceType != nullptr) {
        other.m_ResourceType->AddRef();
    }
    if (m_ResourceType != nullptr) {
        m_ResourceType->Release();
    }
    m_ResourceType = other.m_ResourceType;
    m_ResourceName = other.m_ResourceName;
    m_Amount = other.m_Amount;
    m_Capped = other.m_Capped;
    m_Cap = other.m_Cap;
    return *this;
}

CResourceQuantity::~CResourceQuantity()
{
    if (m_ResourceType != nullptr) {
        m_ResourceType->Release();
    }
}

void CResourceQuantity::SetResourceType(CResourceType* type)
{
    // Adding first also makes it harmless to set the type already held.
    if (type != nullptr) {
        type->AddRef();
        m_ResourceName = type->GetInternalName();
    }
    if (m_ResourceType != nullptr) {
        m_ResourceType->Release();
    }
    m_ResourceType = type;
}

void CResourceQuantity::SetAmountClamped(float amount)
{
    m_Amount = amount;
    // Only the value 1 turns the cap on. With a cap of 100, an amount of 80 plus 50 gives 130 and
    // is stored as 100.
    if (m_Capped == 1 && amount > m_Cap) {
        m_Amount = m_Cap;
    }
}

void CResourceQuantity::AddAmountClamped(float delta)
{
    SetAmountClamped(m_Amount + delta);
}

// A lookup that finds nothing leaves the pointer null, so the next call tries again.
const CResourceType* CResourceQuantity::ResolveType() const
{
    if (m_ResourceType == nullptr && !m_ResourceName.empty()) {
        // The lookup's reference becomes the one this quantity keeps.
        m_ResourceType = FindPlayerResourceType(m_ResourceName.c_str());
    }
    return m_ResourceType;
}

CResourceType* CResourceQuantity::GetResourceType() const
{
    ResolveType();
    if (m_ResourceType != nullptr) {
        m_ResourceType->AddRef();
    }
    return m_ResourceType;
}

const char* CResourceQuantity::GetInternalName() const
{
    const CResourceType* type = ResolveType();
    return type != nullptr ? type->GetInternalName() : nullptr;
}

const char* CResourceQuantity::GetName() const
{
    const CResourceType* type = ResolveType();
    return type != nullptr ? type->GetInternalName() : nullptr;
}

const char* CResourceQuantity::GetDisplayName() const
{
    const CResourceType* type = ResolveType();
    if (type == nullptr) {
        return nullptr;
    }
    return !type->GetDisplayName().empty() ? type->GetDisplayName().c_str() : type->GetInternalName();
}

int32_t CResourceQuantity::IsStored() const
{
    const CResourceType* type = ResolveType();
    return type != nullptr ? type->IsStored() : 0;
}

int32_t CResourceQuantity::IsGold() const
{
    const CResourceType* type = ResolveType();
    // The comparison is case-sensitive, so "gold" does not count.
    return type != nullptr && std::strcmp(type->GetInternalName(), "Gold") == 0 ? 1 : 0;
}

int CResourceQuantity::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    // Load reads the four values in this same order, so the two must change together.
    archive->WriteString(m_ResourceName);
    archive->WriteFloat(m_Amount);
    archive->WriteInt32(m_Capped);
    archive->WriteFloat(m_Cap);
    return 1;
}

int CResourceQuantity::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Everything is read into locals first and taken over only after the error check, so a failed
    // read leaves no half-changed quantity.
    std::string name;
    archive->ReadString(name);
    const float amount = archive->ReadFloat();
    const int32_t capped = archive->ReadInt32();
    const float cap = archive->ReadFloat();
    if (archive->HasError()) {
        return 0;
    }
    m_ResourceName = name;
    m_Amount = amount;
    m_Capped = capped;
    m_Cap = cap;
    return 1;
}

CResourceQuantityHashMatch::CResourceQuantityHashMatch(const char* resourceName)
    : m_NameHash(resourceName != nullptr && resourceName[0] != '\0' ? HashDefName(resourceName) : -1)
{
}

// Compares hashes of names, not type pointers, so it needs no type object from the caller.
bool CResourceQuantityHashMatch::operator()(const CResourceQuantity* quantity) const
{
    if (quantity == nullptr) {
        return false;
    }
    const char* name = quantity->GetName();
    if (name == nullptr) {
        return m_NameHash == -1;
    }
    return HashDefName(name) == m_NameHash;
}
