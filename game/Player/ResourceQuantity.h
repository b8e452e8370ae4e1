#pragma once

#include <cstdint>
#include <string>

class CResourceType;
class CSaveArchive;

// An amount of one resource, with an optional upper limit: the element of a
// player's stored and per-turn resource lists and of the game settings'
// starting resources. The resource type is held with a reference; a quantity
// that only knows the name (after loading) looks the type up on first need
// and keeps it once found. There is no lower limit: amounts may be negative.
//
// Threads: one thread at a time; no lock.
class CResourceQuantity
{
public:
    // No type, empty name, amount 0, not capped, cap 0.
    CResourceQuantity() = default;
    // Holds type (null allowed) and takes its internal name. The amount is
    // stored as given, not clamped.
    CResourceQuantity(CResourceType* type, float amount, int32_t capped, float cap);
    CResourceQuantity(const CResourceQuantity& other);
    CResourceQuantity& operator=(const CResourceQuantity& other);
    ~CResourceQuantity();

    // Holds the new type and, when it is not null, takes its internal name;
    // a null type keeps the name.
    void SetResourceType(CResourceType* type);
    // With capped 1 a value above the cap becomes the cap.
    void SetAmountClamped(float amount);
    void AddAmountClamped(float delta);

    // With a reference added for the caller; null when no type has the name.
    CResourceType* GetResourceType() const;
    // Null without a type. The name resources are compared under is the
    // internal name; the display name falls back to it when the type has
    // none.
    const char* GetInternalName() const;
    const char* GetName() const;
    const char* GetDisplayName() const;
    // 0 without a type. The type's "Stored" flag: its stored amount carries
    // from turn to turn.
    int32_t IsStored() const;
    // The type of internal name "Gold".
    int32_t IsGold() const;

    // Whether the quantity holds that very type object (no lookup).
    bool HasResourceType(const CResourceType* type) const { return type != nullptr && m_ResourceType == type; }
    // The resource name as kept (also without a type).
    const std::string& GetResourceName() const { return m_ResourceName; }
    float GetAmount() const { return m_Amount; }
    void SetAmount(float amount) { m_Amount = amount; }
    int32_t IsCapped() const { return m_Capped; }
    float GetCap() const { return m_Cap; }
    void SetCap(float cap) { m_Cap = cap; }

    // The name (a text), the amount (float), capped (int32), the cap (float).
    // Load leaves the type alone. 1 when done; 0 for a null archive or, on
    // loading, a stream that ended early (the quantity is then unchanged).
    int Save(CSaveArchive* archive) const;
    int Load(CSaveArchive* archive);

private:
    // Borrowed from the type, or null; looks the type up by name first.
    const CResourceType* ResolveType() const;

    mutable CResourceType* m_ResourceType = nullptr;    // one reference held
    std::string m_ResourceName;                         // internal name of the type
    float m_Amount = 0.0f;
    int32_t m_Capped = 0;
    float m_Cap = 0.0f;
};

// Matches a quantity whose resource type has the name hash of a resource
// name, for searching the quantity lists of other objects. A quantity whose
// type cannot be found matches only a predicate built without a name.
class CResourceQuantityHashMatch
{
public:
    explicit CResourceQuantityHashMatch(const char* resourceName);
    bool operator()(const CResourceQuantity* quantity) const;

private:
    int32_t m_NameHash;   // -1 for no name
};
