#include "game/City/City.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// A computer owner takes its bonus at once, on the machine that decides
// for it; the creatures and the wandering champions take none.
bool ChoosesLevelUpBonusAtOnce(const CWorld& world, const CPlayer& owner)
{
    const int32_t index = owner.GetPlayerIndex();
    const IGameContext& context = GetGameContext();
    return owner.IsAI() && world.IsWildCreaturesPlayer(index) == 0 && world.IsChampNPCPlayer(index) == 0 &&
           (!context.IsMultiplayer() || context.IsHost());
}

// A human on another machine chooses the bonus there, among what the host
// offers: the host draws the offer and keeps it to check the choice.
bool KeepsLevelUpOfferForPeer(const CWorld& world, const CPlayer& owner)
{
    const IGameContext& context = GetGameContext();
    return !owner.IsAI() && owner.GetPlayerIndex() != world.LocalPlayerIndex && context.IsMultiplayer() &&
           context.IsHost();
}
} // namespace

int32_t CCity::LevelUp(const char* upgradeName)
{
    if (upgradeName == nullptr || m_Hub == nullptr) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_StateLock);
        // Every change at a barrier asks for the level-up again until the
        // first is applied: only the level-up the hub's barrier names now is
        // taken, and never once the hub is that type.
        // Those later requests for the level just applied are expected (a
        // city that grows fast crosses its barrier more than once a turn):
        // a plain line. A request the barrier never named is a warning.
        if (platform::EqualsNoCase(GetHubTypeInternalName(), upgradeName)) {
            EchoDebugMessage("City %s - level-up to \"%s\" dropped: the hub is that type already.", m_Name.c_str(),
                             upgradeName);
            return 0;
        }
        const std::string barrierUpgrade = GetLevelBarrierUpgrade(nullptr);
        if (!platform::EqualsNoCase(barrierUpgrade.c_str(), upgradeName)) {
            EchoDebugMessage("WARNING: City %s - level-up to \"%s\" dropped: the hub's barrier names \"%s\".",
                             m_Name.c_str(), upgradeName, barrierUpgrade.c_str());
            return 0;
        }
        ++m_Level;
        ApplyLevelImprovementType(upgradeName);
        if (platform::EqualsNoCase(m_ForcedLevelUpTarget.c_str(), GetHubTypeInternalName())) {
            m_ForcedLevelUpTarget.clear();
        }
    }

    CPlayer* owner = GetOwnerPlayer();
    const CWorld* world = GetWorld();
    if (owner != nullptr && world != nullptr && owner->GetPlayerIndex() == world->LocalPlayerIndex) {
        // The perks are drawn now, once, and kept with the pending flag:
        // the window shows them however often it opens, a save carries
        // them, and the host, drawing at this same event, holds the same.
        // An offer still unanswered stands for this level too.
        m_LevelUpPending = 1;
        KeepLevelUpBonusOffer();
        GetGamePresentation().PlaySound("LevelUpCity_K_1", 0, 0);
    } else if (owner != nullptr && world != nullptr && ChoosesLevelUpBonusAtOnce(*world, *owner)) {
        owner->ChooseCityLevelUpBonus(this);
    } else if (owner != nullptr && world != nullptr && KeepsLevelUpOfferForPeer(*world, *owner)) {
        KeepLevelUpBonusOffer();
    }
    if (owner != nullptr) {
        owner->RebuildAvailableImprovements();
    }
    if (m_InfluenceDirty != 0) {
        RecalculateInfluence();
    }
    RefreshTileObjects();
    if (m_RadiusChanged != 0) {
        ApplySightRadius(0);
    }
    UpdateTradeRoads();
    return 1;
}

void CCity::ApplyLevelImprovementType(const char* typeName)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(typeName));
    if (type.Get() == nullptr || m_Hub == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_StateLock);
    // The improvement's change of type takes the old type's modifiers off
    // the city and puts the new type's on.
    m_Hub->SetImprovementType(type.Get());
    CollectNearbyResourceObjects();
    m_ProductionQueueDirty = 1;
    RecalculateBuildableTiles();
}

std::string CCity::GetCityLevelName() const
{
    char key[32];
    std::snprintf(key, sizeof(key), "CityLevel%lu", static_cast<unsigned long>(m_Level < 0 ? 0 : m_Level));
    const char* text = FindGameText("CityStatsSubwindow", key);
    return text != nullptr ? text : key;
}
