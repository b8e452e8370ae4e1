// A stat of a unit together with its army.
#include "game/Objects/Unit.h"

#include "engine/Core/CheckedFormat.h"
#include "game/Objects/UnitStatEffect.h"
#include "game/Player/Player.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <string>
#include <string_view>

namespace
{
std::string UnitArmyStatText(const char* key, const char* fallback, const std::string& name)
{
    // A missing text gives null, and the built-in English one is used. The fallback is also handed
    // to the formatter along with the chosen text.
    const char* text = FindGameText("UnitStats", key);
    return FormatCheckedText("army stat text", text != nullptr ? text : fallback, fallback,
                             {SFormatArg::Text(name.c_str())});
}

// False as well when there is no world or the unit has no owner in it.
bool OwnerKnowsOrganized(const CUnit& unit)
{
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(unit.GetOwner()) : nullptr;
    return owner != nullptr && owner->HasTech("Organized") != 0;
}
} // namespace

// Moves take the lowest value in the army, sight the highest, and other stats the sum. Values of
// 3, 2 and 4 give 2 as moves, 4 as sight and 9 otherwise. The optional list receives the parts
// that explain the result.
float CUnit::GetArmyStat(const char* statName, std::vector<SArmyStatEffect>* list) const
{
    float value = GetUnitStat(statName);
    const bool hitPoints = statName != nullptr && std::string_view(statName) == "UnitStat_HitPoints";
    SArmyStatEffect own;
    own.name = GetName();
    own.value = value;
    own.hitPoints = hitPoints ? GetHitPoints() : 0;
    const bool moves = platform::EqualsNoCase(statName, "UnitStat_Moves");
    const bool sight = platform::EqualsNoCase(statName, "UnitStat_Sight");
    // A transport's passengers do not change its figures, so its own value stands.
    if (m_IsTransport == 0) {
        bool organized = false;
        const bool knowsOrganized = moves && OwnerKnowsOrganized(*this);
        std::string gathered = own.name;
        for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
            CUnit* member = GetArmyMember(i);
            if (member == nullptr) {
                continue;
            }
            const float memberValue = member->GetUnitStat(statName);
            if (moves) {
                if (value > memberValue) {
                    value = memberValue;
                    gathered = member->GetName();
                }
                // With the tech, a sovereign member sets the army's moves even if others are
                // slower: 3, then 2, then a sovereign with 4 gives 4. The loop then ends, so later
                // members cannot lower it.
                if (knowsOrganized && member->IsSovereign()) {
                    value = memberValue;
                    gathered = member->GetName();
                    organized = true;
                }
            } else if (sight) {
                if (memberValue > value) {
                    value = memberValue;
                    gathered = member->GetName();
                }
            } else {
                value += memberValue;
                // Members that add nothing get no line in the list.
                if (list != nullptr && memberValue != 0.0f) {
                    list->push_back({member->GetName(), memberValue, hitPoints ? member->GetHitPoints() : 0});
                }
            }
            // Released before the break below, so that the early way out drops the reference too.
            member->Release();
            if (organized) {
                break;
            }
        }
        // Moves and sight are not sums, so a single line naming the deciding unit stands for the
        // whole army.
        if (moves) {
            own.name = organized ? UnitArmyStatText("ArmyStat_Moves_Organized", "Organized: %s", gathered)
                                 : UnitArmyStatText("ArmyStat_Moves_Slow", "Slowest: %s", gathered);
            own.value = value;
        } else if (sight) {
            own.name = UnitArmyStatText("ArmyStat_Sight_Best", "Best sight: %s", gathered);
            own.value = value;
        }
    }
    // This unit's line follows those of its members. For summed stats it shows only its own share,
    // while the return value is the total.
    if (list != nullptr && own.value != 0.0f) {
        list->push_back(own);
    }
    return value;
}
