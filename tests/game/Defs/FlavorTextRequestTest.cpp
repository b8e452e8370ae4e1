#include "game/Defs/FlavorTextManager.h"

#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FlavorText.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
class FlavorTextRequestTest : public CArmyTestWorld
{
protected:
    // A staged text of the manager under the topic, named by its text.
    static void AddText(CFlavorTextManager& manager, const char* topic, const char* name,
                        const std::vector<std::pair<const char*, std::string>>& fields)
    {
        CFlavorText* text = manager.NewFlavorText(name);
        text->SetField("Topic", topic);
        text->SetField("Text", name);
        for (const auto& [tag, value] : fields) {
            text->SetField(tag, value.c_str());
        }
        text->Release();
    }

    static std::string Chosen(CFlavorTextManager& manager, const char* topic, CUnit* unit)
    {
        std::string out;
        manager.GetFlavorText(topic, out, nullptr, nullptr, unit, nullptr);
        return out;
    }
};
} // namespace

// A text about a unit reads the unit as it stands: the rating of the force
// it leads (its army summed) and the sovereign history its type holds.
TEST_F(FlavorTextRequestTest, UnitConditionsReadTheArmyRatingAndTheTypesHistory)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef leader = MakeUnit(0, x, y);
    UnitRef member = MakeUnit(0, x, y);
    UnitRef alone = MakeUnit(0, x + 2, y);
    ASSERT_TRUE(leader && member && alone);
    ASSERT_EQ(member->JoinArmyWith(leader.Get()), 1);
    CUnit* head = member->GetArmy() != nullptr ? member->GetArmy() : member.Get();
    const uint32_t own = head->GetPowerRatingUpdated(0);
    const uint32_t summed = head->GetPowerRatingUpdated(1);
    ASSERT_GT(summed, own) << "the member adds to the army's rating";

    CFlavorTextManager manager;
    // Equal scores: the last text that passes wins.
    AddText(manager, "Boast", "Fallback", {});
    AddText(manager, "Boast", "Mighty", {{"UnitCombatRankMin", std::to_string(own + 1)}});
    AddText(manager, "Story", "Plain", {});
    AddText(manager, "Story", "Scholar", {{"UnitHistory", "history_scholar"}});
    AddText(manager, "Story", "Knighted", {{"UnitHistory", "History_Knighted"}});

    EXPECT_EQ(Chosen(manager, "Boast", head), "Mighty") << "the army's summed rating";
    EXPECT_EQ(Chosen(manager, "Boast", alone.Get()), "Fallback") << "a lone unit's own rating";
    EXPECT_EQ(Chosen(manager, "Story", alone.Get()), "Knighted") << "no history: the condition does not apply";

    SmartPtr<CAbilityBonusOption> scholar;
    scholar.Attach(FindAbilityBonusOption("History_Scholar"));
    ASSERT_TRUE(scholar);
    CUnitType* type = alone->GetUnitType();
    ASSERT_NE(type, nullptr);
    type->AddAbilityBonusOption(scholar.Get());
    EXPECT_EQ(Chosen(manager, "Story", alone.Get()), "Scholar") << "the type's history chooses";
    // The sample type is shared by the suite's other tests.
    type->RemoveAbilityBonusOption(scholar.Get());
}
