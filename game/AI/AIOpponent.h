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

    // ---- Unit development, items and difficulty bonuses
    // (AIOpponentUnitDevelopment.cpp, AIOpponentStartBonuses.cpp,
    // AIOpponentCityBonus.cpp); every change is posted as a unit, city or
    // world event and noted (NoteDecision) ----
    // The intelligence level g: the difficulty's "AIIntelligenceFactor" x 10,
    // truncated (0 for a factor that is not finite or below 0). Worked out
    // from the difficulty on each call, so a loaded game sees the level of
    // the difficulty it was loaded with.
    int32_t GetIntelligenceLevel() const;
    // The first turn's head start of the intelligence level, all to the
    // sovereign (nothing without one): perks and an item from g 13 and
    // again from g 21; on turns 1 and 2, while the sovereign is not on the
    // local player's screen, resources and goodie huts near it from g 10,
    // 11, 16 and 31.
    void GrantDifficultyStartBonuses();
    // From g 10 a unit reaching level 3 or 6 gets "Strength_Level" or
    // "Strength" too. Then the offered perk with the highest "AI_General"
    // priority (the first of equals; 0 never chosen this way), else one
    // drawn among them; nothing when none is offered.
    void ChooseLevelUpPerk(CUnit* unit) override;
    // Equips an accessory or a piece of equipment, or uses a usable item,
    // when it serves the unit (forced: whenever it can). Nothing for a
    // missing unit or item, or a unit that carries no items.
    void ConsiderItemForUnit(CUnit* unit, CGameItem* item, int32_t forced) override;
    // Every carried item considered, not forced.
    void EquipItems(CUnit* unit);
    // A wounded unit drinks its healing items while they do not waste hit
    // points, until it is whole.
    void EquipUnit(CUnit* unit) override;
    // One of the city's level-up bonuses drawn; its modifiers posted as
    // "Event_ApplyCityLevelUpBonuses" (an empty record when none is
    // offered), an improvement it grants queued in the city.
    void ChooseCityLevelUpBonus(CCity* city) override;
};
