#pragma once

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

class CGoodieHut;
class CInfoCardWnd;

// The card of a goodie hut on the world map: its name with the threat of
// its guardians, its description (the emptied text once looted) and, for
// an unguarded hut the local player's champions may not enter yet, the
// level it needs against the player's treasure-hunting rating. Its key is
// the hut's name; anchored beside the hut's tile by the world map view.
//
// Holds one reference on the hut. The world map view copies a card it
// built on the stack: the copy takes its own reference.
//
// Threads: main thread.
class CGoodieHutInfoCard : public CInfoCardToolTipBase
{
public:
    // A null hut makes a card that writes no rows.
    explicit CGoodieHutInfoCard(const CGoodieHut* hut);
    CGoodieHutInfoCard(const CGoodieHutInfoCard& other);
    CGoodieHutInfoCard& operator=(const CGoodieHutInfoCard&) = delete;
    ~CGoodieHutInfoCard() override;
    // What the card holds goes (the world is clearing).
    void DropGameObjects() override;

    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return true; }
    // The hut's tile on the world map, when there is a hut and a world
    // sector mapper; the outputs unchanged otherwise.
    void GetAnchorTile(int32_t& tileX, int32_t& tileY, int32_t& isTactical) const override;

    // Borrowed; null for a card made without a hut.
    const CGoodieHut* GetGoodieHut() const { return m_Hut; }

private:
    CGoodieHut* m_Hut = nullptr;   // one reference
};
