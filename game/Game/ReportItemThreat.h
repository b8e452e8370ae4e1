#pragma once

#include "game/Game/ReportItem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CUnit;

// The notice that enemies stand within the local player's borders: the
// main game screen makes one when a turn is settled, keeps it while
// FindThreats found any unit, and a click on it selects the next unit that
// still threatens the player (GetFocusObject), cycling through the list.
// Lives one turn (lifetime 0).
//
// Threads: made and asked on the game thread; no lock of its own.
class CReportItem_Threat : public CReportItem
{
public:
    static constexpr int32_t THREAT_REPORT_KIND = 6;
    static constexpr int32_t THREAT_REPORT_CATEGORY = 0;

    // Text "ThreatMsg" of the table "ReportItem", the important-event icon,
    // the local player's faction logo as its medallion. Silent: a notice is
    // made every settled turn, and most turns find no threat.
    CReportItem_Threat();
    // Releases the units it still lists.
    ~CReportItem_Threat() override;

    // The units threatening the local player now (CWorld::FindThreatsToPlayer),
    // the cursor on the first; their number. 0 without a world.
    int32_t FindThreats();
    // For a threat FindThreats found: from the second turn on the tutorial
    // page of the first threat is offered, and the notice's sound plays.
    void Announce();
    // The next listed unit that still threatens the local player, cycling;
    // a unit that stopped being a threat leaves the list. Null once none is
    // left. With addReference set the caller gets a reference.
    CBasicGameObject* GetFocusObject(int32_t addReference) override;
    size_t GetThreatCount() const { return m_Units.size(); }

private:
    std::vector<CUnit*> m_Units;   // one reference each
    size_t m_Cursor = 0;           // the unit GetFocusObject answers next
};
