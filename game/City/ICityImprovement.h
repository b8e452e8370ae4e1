#pragma once

#include <cstdint>

class CBasicGameObject;

// What a city asks of one of its improvements, the hub included. The
// improvement class implements it beside its game-object base, so that the
// city can hold improvements before their own class and type definitions
// are part of the build; GetGameObject answers that same object.
//
// References: the city counts its references on the game object
// (GetGameObject()->AddRef / Release); the interface adds none of its own.
//
// Threads: the city's callers' (see CCity).
class ICityImprovement
{
public:
    virtual ~ICityImprovement() = default;

    // Never null: the improvement as a game object (owner, tile, name, id,
    // flags, save record).
    virtual CBasicGameObject* GetGameObject() = 0;

    // The improvement type's internal and display names; null without a type.
    virtual const char* GetTypeInternalName() const = 0;
    virtual const char* GetTypeDisplayName() const = 0;
    // The type's "AIName" text; null without a type or text.
    virtual const char* GetTypeAIName() const = 0;
    // A numeric field of the improvement type ("BuildableTiles",
    // "CitywideDuplicateImpLimit", "ItemShopCostMultiplier", "BuildRadius"),
    // or the default without a type or field.
    virtual double GetTypeValue(const char* fieldName, double defaultValue) const = 0;

    // The city-hub flag becomes 1, the stored distance to the hub 0, and the
    // city-member flag 1.
    virtual void MarkAsCityHub() = 0;
    virtual bool IsMarkedAsCityHub() const = 0;
    // The word the owner player writes with the city and hands back when the
    // city is made again on loading.
    virtual int32_t GetCreationWord() const = 0;

    // The objects grouped (stationed) at this improvement, in group order.
    virtual int32_t GetGroupedCount() const = 0;
    // Borrowed, or null outside 0..count-1.
    virtual CBasicGameObject* GetGroupedObject(int32_t index) const = 0;

    // The improvement's destroy operation with its two flags.
    virtual void Destroy(int32_t flagA, int32_t flagB) = 0;

    // The fields the city writes ahead of the improvement's own record in a
    // saved game: first coordinate and second coordinate of the first
    // placement tile, source kind, item value, sub-tile value of the first
    // placement and the three trailing integers of the placement record.
    virtual void GetPlacementRecord(int32_t& tileFirst, int32_t& tileSecond, int32_t& sourceKind,
                                    int32_t& itemValue, int32_t& subTile, int32_t placement[3]) const = 0;

    // ---- What the improvement lends its city's territory and sight ----
    // Construction is complete.
    virtual bool IsBuilt() const = 0;
    // Its zone-of-control strength and reach in tiles: what it adds to the
    // city's influence while built.
    virtual float GetInfluence() const = 0;
    virtual int32_t GetInfluenceRange() const = 0;
    // The environment terrain type it imposes on the land it claims; -1 none.
    virtual int32_t GetInfluenceEnvironment() const = 0;
    // The type's "Sight": what it adds to the city's sight radius; 0 without
    // a type.
    virtual int32_t GetTypeSight() const = 0;
    // The tiles it stands on: the count, and one tile with the mask of its
    // quarters (1, 2, 4, 8; 15 the whole tile). false outside the count.
    virtual int32_t GetPlacementCount() const = 0;
    virtual bool GetPlacement(int32_t index, int32_t& x, int32_t& y, uint32_t& mask) const = 0;
};
