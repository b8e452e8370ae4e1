#pragma once

#include "game/Objects/Champion.h"

#include <cstdint>

class CSaveArchive;

// A wandering champion under the champion-NPC player that any player may
// recruit. It remembers whether it has been recruited; the recruitment
// itself (price, checks, transfer) is not built yet.
//
// Threads: the game thread only.
class CNPCChamp : public CChampion
{
public:
    static constexpr int32_t ACTION_RECRUIT = 6;
    static constexpr int32_t ACTION_DISMISS = 7;

    // The champion, then the recruit action in place of the dismiss action;
    // outside campaign games also without the campaign-only action.
    CNPCChamp(int32_t notSovereign, CUnitType* unitType, CUnitGroupingType* groupingType,
              CUnitFormation* formation);

    EUnitClass GetUnitClass() const override { return UNIT_CLASS_NPC_CHAMP; }
    bool IsRecruited() const { return m_Recruited != 0; }
    // A recruited champion loses the recruit action and gains dismissal.
    void SetRecruited(int32_t recruited);

    // The champion's records followed by the recruited word; same return
    // codes as the champion's.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int WriteState(CSaveArchive* archive) override;
    int ReadState(CSaveArchive* archive) override;

private:
    int32_t m_Recruited = 0;
};
