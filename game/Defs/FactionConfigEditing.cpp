// The edits the custom faction editor makes to the faction it builds: the
// chosen options taken out one by one or by the sign of their cost, and the
// lists a change of allegiance empties.
#include "game/Defs/FactionConfig.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

int32_t CFactionConfig::RemoveAbilityBonusOption(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    const auto found = std::find_if(m_SelAbilityBonusOptions.begin(), m_SelAbilityBonusOptions.end(),
                                    [name](const std::string& held) { return platform::EqualsNoCase(held, name); });
    if (found == m_SelAbilityBonusOptions.end()) {
        return 0;
    }
    m_SelAbilityBonusOptions.erase(found);
    return 1;
}

void CFactionConfig::RemoveAbilityBonusOptionsByCost(int32_t negative)
{
    std::erase_if(m_SelAbilityBonusOptions, [negative](const std::string& held) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(held.c_str()));
        if (!option) {
            return false;
        }
        return negative != 0 ? option->GetCost() < 0 : option->GetCost() >= 0;
    });
}

void CFactionConfig::RemoveSpellbook(const char* name)
{
    if (name == nullptr) {
        return;
    }
    std::erase_if(m_Spellbook, [name](const std::string& held) { return platform::EqualsNoCase(held, name); });
}
