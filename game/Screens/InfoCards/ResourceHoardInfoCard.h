#pragma once

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <string>

class CImprovementType;
class CInfoCardWnd;
class CResourceHoard;
class CResourceType;
class CTechData;

// The card of a resource hoard on the world map, or of a resource type
// without a hoard (the lore book's): the resource's name, its description
// and what the local player needs to harvest it: the technology to
// research, else the improvement to build, else that it cannot be used.
// Its key is the resource's display name. The title band takes the hoard
// owner's colour (black for an unowned hoard).
//
// Holds one reference on each of the hoard, the resource type, the
// harvesting improvement type and the technology (each may be null). The
// world map view copies a card it built on the stack: the copy takes its
// own references.
//
// Threads: main thread.
class CResourceHoardInfoCard : public CInfoCardToolTipBase
{
public:
    // A null hoard makes a card that writes no rows.
    explicit CResourceHoardInfoCard(const CResourceHoard* hoard);
    explicit CResourceHoardInfoCard(const CResourceType* type);
    CResourceHoardInfoCard(const CResourceHoardInfoCard& other);
    CResourceHoardInfoCard& operator=(const CResourceHoardInfoCard&) = delete;
    ~CResourceHoardInfoCard() override;
    // What the card holds goes (the world is clearing).
    void DropGameObjects() override;

    // Releases all four references; the text stays.
    void Clear() override;
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return true; }
    // The owner's display colour (relation colours) as floats; opaque
    // black without a world, a hoard or an owner.
    void GetTitleTintColor(float colour[4]) const override;
    // The hoard's tile on the world map, when there is a hoard and a world
    // sector mapper; the outputs unchanged otherwise.
    void GetAnchorTile(int32_t& tileX, int32_t& tileY, int32_t& isTactical) const override;

    // What harvests the resource category ("Type" of a resource type) for
    // the local player, among the improvement types it may build: the
    // first that needs no technology ends the search and leaves no
    // technology to research; otherwise the type whose technology is
    // cheapest to research, with that technology. Nothing recorded without
    // a local player or a harvesting type.
    void FindHarvestRequirement(const char* category);
    // The label of the card: "ResearchToHarvest" with the technology's
    // name, else "ImprovementToHarvest" with the improvement's, else
    // "UnavailableToUse" (table "InfoCardWnd").
    std::string GetHarvestText() const;

    // Borrowed; each may be null.
    const CResourceHoard* GetHoard() const { return m_Hoard; }
    const CResourceType* GetResourceType() const { return m_ResourceType; }
    const CImprovementType* GetHarvestImprovement() const { return m_HarvestImprovement; }
    const CTechData* GetHarvestTech() const { return m_HarvestTech; }

private:
    // The resource's display name: the hoard's, else the type's.
    std::string GetResourceDisplayName() const;

    CResourceHoard* m_Hoard = nullptr;                   // one reference
    CResourceType* m_ResourceType = nullptr;             // one reference
    CImprovementType* m_HarvestImprovement = nullptr;    // one reference
    CTechData* m_HarvestTech = nullptr;                  // one reference
};
