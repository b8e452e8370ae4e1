#pragma once

#include <cstdint>

// What improvements, the world's creation of improvements and cities, and
// the players' saved records read of the improvement types. The types are
// definitions of their own subsystem; until their owner installs an answer,
// no type exists: every type is unknown, texts are null, values take the
// caller's default and a type covers no quarters. An improvement holds its
// type by internal name; an empty name means no type.
//
// Threads: any thread may ask; install before and uninstall after every
// caller runs.
class IImprovementTypes
{
public:
    virtual ~IImprovementTypes() = default;

    // A type of that internal name exists (compared without regard to case).
    virtual bool HasType(const char* internalName) const;
    // A text field of the type: "DisplayName", "AIName", "SpecialType",
    // "SpecialBuildingType", "ArtDef"; null without the type or the text.
    virtual const char* GetTypeText(const char* internalName, const char* fieldName) const;
    // A numeric field of the type ("AllowedPerGame", "AllowedPerFaction",
    // "IsCityHub", "Sight", "LaborToBuild", "IsEmptyLot",
    // "CitywideDuplicateImpLimit", "BuildableTiles", "BuildRadius",
    // "ItemShopCostMultiplier", "EncloseInCityWalls", "ZOCMinRadius",
    // "ZOCPower", ...); the default without the type or the field.
    virtual double GetTypeValue(const char* internalName, const char* fieldName, double defaultValue) const;
    // The quarter mask of the type's tile design: 15 for a type that covers
    // the four quarters of a tile, 1, 2, 4 or 8 for one quarter, 0 for a type
    // that covers none (placed at a free position).
    virtual uint32_t GetTileDesignQuarters(const char* internalName) const;
    // The placement switch that keeps the type's tiles unclaimed in the
    // sector mapper's quadrant marks.
    virtual bool ClaimsNoTiles(const char* internalName) const;
    // The type asks for the planting effect when it is placed.
    virtual bool WantsPlantingEffect(const char* internalName) const;
};

// Borrowed: the installer keeps it alive until it installs null, which
// restores the default (no types).
void SetImprovementTypes(IImprovementTypes* types);
// The installed types or the default: never null.
const IImprovementTypes& GetImprovementTypes();
