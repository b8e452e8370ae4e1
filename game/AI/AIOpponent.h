#pragma once

#include "game/AI/AIFaction.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CTechData;

// A full computer opponent: a major faction that the computer plays.
class CAIOpponent : public CAIFaction
{
public:
    CAIOpponent();

    // ---- Research choice (AIResearchChoice.cpp) ----
    // What a technology's score reads of the player besides the technology:
    // the internal names of the first and last of the sovereign's traits
    // (empty without), the traits the score asks about that the sovereign
    // holds, its military
    // strategy's five preference multipliers (mount, bow, piercing, cutting,
    // blunt; zeros without a sovereign or strategy), the stocks of
    // "RefinedCrystal", "DiplomaticCapital" and "Metal" each plus 10
    // (truncated), and whether the player is at war with a living major
    // faction.
    struct SResearchInputs
    {
        std::string firstTrait;
        std::string lastTrait;
        std::vector<std::string> heldTraits;
        std::array<float, 5> preferenceWeights{};
        int32_t crystal = 10;
        int32_t capital = 10;
        int32_t metal = 10;
        bool atWar = false;
    };
    // Called by the technology manager when the research queue is empty:
    // every unlearned technology is scored (ScoreResearch) and the highest
    // score, the later candidate on ties, becomes the research
    // (RequestSetCurrentTechResearch), logged "AI %s: Now researching %s".
    // Nothing happens when every technology is learned.
    void ChooseNextResearch() override;
    SResearchInputs GatherResearchInputs() const;
    // The technology's score, with the draws taken through Roll: the
    // "AI_General" hints of its category and of itself (priority and
    // traits), the category's resource stock and traits ("Civilization",
    // "Magic", "Warfare"), the strategy's preference for its "AIPrefType"s,
    // then divided by (its research cost × its unlearned prerequisite tree,
    // itself included) / 100000. Worked in 64 bits and clamped to the
    // unsigned 32-bit range; a negative stock counts 0.
    uint32_t ScoreResearch(const CTechData* tech, const SResearchInputs& inputs) const;
};
