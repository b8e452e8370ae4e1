// The level-up perks a city is offered.
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusCriteria.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int32_t CITY_LEVEL_PERK_KIND = CAbilityBonus::KIND_CITY_LEVEL;
constexpr int32_t DEFAULT_CITY_PERK_OFFER_COUNT = 5;
} // namespace

void CCity::OfferLevelUpPerks(std::vector<CAbilityBonusOption*>& out) const
{
    const CIsAvailableCityLevelPerk criteria(CITY_LEVEL_PERK_KIND, this, GetOwnerPlayer());
    // The bonuses in list order, each one's options in its own order.
    std::vector<CAbilityBonusOption*> candidates;
    int32_t total = 0;
    const int32_t bonusCount = GetAbilityBonusCount();
    for (int32_t index = 0; index < bonusCount; ++index) {
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(GetAbilityBonusByIndex(index));
        if (!bonus || !criteria.AcceptsBonus(bonus.Get())) {
            continue;
        }
        for (int32_t option = 0; option < bonus->GetOptionCount(); ++option) {
            CAbilityBonusOption* candidate = bonus->GetOption(option);
            if (candidate == nullptr) {
                continue;
            }
            if (criteria.AcceptsOption(candidate) && candidate->GetLikelihood() > 0) {
                total += candidate->GetLikelihood();
                candidates.push_back(candidate);
            } else {
                candidate->Release();
            }
        }
    }

    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t offers = defs != nullptr ? defs->CityLevelUpPerkOfferCount : DEFAULT_CITY_PERK_OFFER_COUNT;
    for (int32_t drawn = 0; drawn < offers && total > 0; ++drawn) {
        int32_t roll = int32_t(uint32_t(platform::CrtRand()) % uint32_t(total));
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            roll -= (*it)->GetLikelihood();
            if (roll < 0) {
                total -= (*it)->GetLikelihood();
                out.push_back(*it);
                candidates.erase(it);
                break;
            }
        }
    }
    for (CAbilityBonusOption* candidate : candidates) {
        candidate->Release();
    }
}

const std::vector<std::string>& CCity::KeepLevelUpBonusOffer()
{
    if (!m_LevelUpBonusOffer.empty()) {
        return m_LevelUpBonusOffer;
    }
    std::vector<CAbilityBonusOption*> offered;
    OfferLevelUpPerks(offered);
    for (CAbilityBonusOption* option : offered) {
        m_LevelUpBonusOffer.emplace_back(option->GetInternalName());
        option->Release();
    }
    return m_LevelUpBonusOffer;
}

bool CCity::IsLevelUpBonusOffered(const char* optionName) const
{
    return optionName != nullptr &&
           std::any_of(m_LevelUpBonusOffer.begin(), m_LevelUpBonusOffer.end(),
                       [optionName](const std::string& offered) { return platform::EqualsNoCase(offered, optionName); });
}
