#pragma once

#include "game/AI/AISkeleton.h"

#include <cstdint>
#include <string>

// The computer player that holds the champion NPCs of one allegiance. Its
// controller kind is set by the class. Its champions wander on their own:
// its turn only ends, and it picks their level-up perks.
class CAIChampNPC : public CAISkeleton
{
public:
    CAIChampNPC();

    // The player's own, then a copy of the faction's short name.
    void SetFaction(CFactionConfig* faction, int32_t fullSetUp) override;
    const std::string& GetFactionShortName() const { return m_FactionShortName; }
    // The turn ends at once (the frame step posts the request). Returns 0.
    int32_t TakeTurn() override;
    // The offered perk of the highest "AI_General" priority (a later one
    // only when strictly higher; 0 never wins), else one drawn among them;
    // applied (its event takes the pending level-up). Nothing for a null
    // unit or when none is offered.
    void ChooseLevelUpPerk(CUnit* unit) override;

private:
    std::string m_FactionShortName;
};
