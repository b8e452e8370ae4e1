// The level-up perks a city is offered.
#include "game/City/City.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusCriteria.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/TileFootprint.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr int32_t CITY_LEVEL_PERK_KIND = CAbilityBonus::KIND_CITY_LEVEL;
constexpr int32_t DEFAULT_CITY_PERK_OFFER_COUNT = 5;

// A bonus that grants a city building: "City" (or "CityDefenseSummon")
// "UnlockImprovement" with BoolVal1 set; the building's type, or null.
CImprovementType* FindGrantedImprovementType(const COrvaneGameModifier& modifier)
{
    if (!modifier.IsCityUnlockImprovement() || modifier.BoolVal1 == 0) {
        return nullptr;
    }
    const char* name = modifier.GetUnlockedImprovementName();
    return name != nullptr && name[0] != '\0' ? FindImprovementTypeByName(name) : nullptr;
}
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
    // Drawn from a generator of its own, seeded from what every machine
    // knows at the level-up (the city, its level, the turn): the machines
    // of a networked game draw the same offer, and the game's own stream of
    // numbers goes on as if no offer had been drawn.
    const platform::CCrtRandStateScope gameStream;
    const CWorld* world = GetWorld();
    const uint32_t turn = world != nullptr ? uint32_t(world->TurnNumber) : 0u;
    platform::CrtSrand(uint32_t(GetCityID()) * 2654435761u ^ uint32_t(m_Level) * 40503u ^ turn * 2246822519u);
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

void CCity::GetLevelUpChoices(std::vector<CAbilityBonusOption*>& out)
{
    for (const std::string& name : KeepLevelUpBonusOffer()) {
        if (CAbilityBonusOption* option = FindAbilityBonusOption(name.c_str())) {
            out.push_back(option);
        }
    }
}

void CCity::AddLevelUpBonuses(CEventData_ApplyCityLevelBonus& record, const CAbilityBonusOption& option)
{
    const char* shown = option.GetDisplayName().empty() ? option.GetInternalName() : option.GetDisplayName().c_str();
    for (CDataDefObject* child : option.GetModifiers()) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(child);
        if (modifier == nullptr) {
            continue;
        }
        SmartPtr<COrvaneGameModifierInstance> bonus;
        bonus.Attach(CreateGameModifierInstance(modifier));
        if (!bonus) {
            continue;
        }
        bonus->SetSourceName(option.GetInternalName());
        bonus->SetSourceType(CAbilityBonusOption::TYPE_ID);
        bonus->SetSourceDisplayName(shown);
        bonus->SetSourceImage(option.GetIcon().c_str());
        bonus->BindCityValueOwner(this, "TargetCity");
        record.AddBonus(bonus.Get());
    }
}

int32_t CCity::RequestApplyLevelUpBonus(const CAbilityBonusOption* option)
{
    CGameEventCenter* centre = GetGameEventCenter();
    const uint32_t listener = GetListenerId();
    if (option == nullptr || centre == nullptr || listener == 0) {
        return 0;
    }
    std::unique_ptr<CEventData_ApplyCityLevelBonus> record(new (std::nothrow) CEventData_ApplyCityLevelBonus());
    if (record == nullptr) {
        return 0;
    }
    AddLevelUpBonuses(*record, *option);
    // The bonus goes first: the granted building is only buildable once its
    // unlock is on the city, and the events are applied in posting order.
    centre->PostTo(listener, CEvent(CEventData_ApplyCityLevelBonus::EVENT_NAME, record.release()));
    for (CDataDefObject* child : option->GetModifiers()) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(child);
        SmartPtr<CImprovementType> type;
        type.Attach(modifier != nullptr ? FindGrantedImprovementType(*modifier) : nullptr);
        // Where the city would place it: over the building it upgrades, else
        // on the free plot nearest the hub.
        CTileFootprint footprint;
        int32_t replaced = -1;
        if (!type || FindPlacement(type.Get(), &footprint, &replaced) == 0 || footprint.GetNumTiles() == 0) {
            continue;
        }
        CImprovementBuildInfo request(GetOwnerPlayerId(), type.Get());
        request.SetTile(footprint.GetTileX(0), footprint.GetTileY(0), footprint.GetQuarterData(0), 0);
        RequestQueueImprovement(type.Get(), request, 0, 0);
    }
    return 1;
}
