#pragma once

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

class CInfoCardWnd;
class CQuestLocation;

// The card of a quest location on the world map: its name with the threat
// level of its quest (the lowest level's shield for a location without
// one), its description and, when the local player's questing rating is
// below the quest's level, the questing technology the quest needs. Its
// key is "%s_%ld", the location's name and object id; at least 200 pixels
// wide, as wide as its widest row.
//
// Holds one reference on the location (Clear drops it). The world map
// view copies a card it built on the stack: the copy takes its own
// reference.
//
// Threads: main thread.
class CQuestLocationInfoCard : public CInfoCardToolTipBase
{
public:
    static constexpr int16_t MIN_WIDTH = 200;

    // A null location makes a card that writes no rows.
    explicit CQuestLocationInfoCard(const CQuestLocation* location);
    CQuestLocationInfoCard(const CQuestLocationInfoCard& other);
    CQuestLocationInfoCard& operator=(const CQuestLocationInfoCard&) = delete;
    ~CQuestLocationInfoCard() override;
    // What the card holds goes (the world is clearing).
    void DropGameObjects() override;

    // Releases the location; the text stays.
    void Clear() override;
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return true; }
    // The location's tile on the world map, when there is a location and a
    // world sector mapper; the outputs unchanged otherwise.
    void GetAnchorTile(int32_t& tileX, int32_t& tileY, int32_t& isTactical) const override;
    bool FitWidthToRows() const override { return true; }

    // Borrowed; null for a card made without a location or cleared.
    const CQuestLocation* GetQuestLocation() const { return m_Location; }

private:
    CQuestLocation* m_Location = nullptr;   // one reference
};
