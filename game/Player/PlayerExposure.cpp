// Lifting the fog of war for a player (the exposure modifiers), the
// zone-of-control test of its units and the diplomacy window's questions.
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/RelationLevels.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"
#include "game/World/World.h"

namespace
{
// The hub object of a city with a reference, or null.
CBasicGameObject* GetHubObject(const CCity* city)
{
    CImprovement* hub = city != nullptr ? city->GetCityHub() : nullptr;
    return hub != nullptr ? hub->GetGameObject() : nullptr;
}
}

// Works by putting a sight source on the grid and taking it out again within the same call, so no
// lasting source stays behind. Players that are not human get 0 and the grid is left alone;
// otherwise the answer is 1 when the source was found again on removal.
int32_t CPlayer::RevealArea(int32_t x, int32_t y, int32_t radius)
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    CTileVisibilityGrid* grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
    if (IsHuman() == 0 || grid == nullptr) {
        return 0;
    }
    // A new serial names this source, so that the removal below can ask for the same one.
    const int32_t id = int32_t(NextGameObjectSerial());
    grid->AddSightSource(x, y, float(radius), m_PlayerIndex, id);
    CWorld* world = GetWorld();
    // The refresh has to run while the source is still in the grid. It is done for the local
    // player's view, whichever player the area is revealed for; -1 means there is no local player.
    if (world != nullptr && world->LocalPlayerIndex != -1) {
        mapper->RefreshHiddenAroundTile(x, y, radius, world->LocalPlayerIndex);
    }
    return grid->RemoveSightSource(x, y, m_PlayerIndex, id) ? 1 : 0;
}

// Answers 1 in every case, even when no city was exposed, so the result does not tell whether one
// was found. With five cities, choice 4 (4 % 3 == 1) takes the first that qualifies, while choice
// 3 can only take the city at index 4, and exposes nothing if that one is the player's own or
// already known.
int32_t CPlayer::ExposeCity(int32_t radius, uint32_t choice)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 1;
    }
    const int32_t count = world->GetNumCities();
    SmartPtr<CCity> chosen;
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CCity> city;
        city.Attach(world->GetCityByIndex(i));
        if (city.Get() == nullptr || city->GetOwnerPlayerId() == m_PlayerIndex) {
            continue;
        }
        SmartPtr<CBasicGameObject> hub;
        hub.Attach(GetHubObject(city.Get()));
        if (hub.Get() == nullptr || hub->IsKnownByPlayer(m_PlayerIndex)) {
            continue;
        }
        // With choice % 3 == 1 the first foreign city not known yet;
        // otherwise only the world's last city can be chosen.
        if (choice % 3 == 1 || i == count - 1) {
            chosen = city;
            break;
        }
    }
    if (chosen.Get() != nullptr) {
        SmartPtr<CBasicGameObject> hub;
        hub.Attach(GetHubObject(chosen.Get()));
        // The hub cannot be null here, since the loop chose only a city that had one. It is marked
        // as known before the reveal and whatever that returns, so a computer player learns of the
        // city too, although RevealArea does nothing for it.
        hub->AddKnownByPlayer(m_PlayerIndex);
        RevealArea(chosen->GetHubTileX(), chosen->GetHubTileY(), radius);
    }
    return 1;
}

// Returns the index of the player whose sovereign was chosen, or -1 for none; the result of
// RevealArea does not change it.
int32_t CPlayer::ExposeSovereign(int32_t radius, uint32_t choice)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return -1;
    }
    SmartPtr<CBasicGameObject> chosen;
    int32_t owner = -1;
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        CPlayer* player = world->GetPlayer(index);
        if (!IsLivingPlayer(player) || player == this) {
            // The own sovereign counts as known.
            continue;
        }
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(player->GetSovereign());
        if (sovereign.Get() == nullptr || sovereign->IsKnownByPlayer(m_PlayerIndex)) {
            continue;
        }
        // The first candidate is kept unless choice % 3 == 1, when each later one replaces it and
        // the last wins. With candidates at players 2, 4 and 5, choice 3 gives 2 and choice 4
        // gives 5.
        if (chosen.Get() == nullptr || choice % 3 == 1) {
            chosen = sovereign;
            owner = index;
        }
    }
    if (chosen.Get() == nullptr) {
        return -1;
    }
    RevealArea(chosen->GetTileX(), chosen->GetTileY(), radius);
    return owner;
}

int32_t CPlayer::ExposeGoodieHut(int32_t radius, uint32_t choice)
{
    (void)radius;
    (void)choice;
    return -1;
}

int32_t CPlayer::IsZOCTileTraverseable(int32_t row, int32_t column, CSectorMapper* mapper) const
{
    if (mapper == nullptr) {
        DebugMessage("CPlayer::IsZOCTileTraverseable received a bad Sector Mapper pointer...returning FALSE.");
        return 0;
    }
    // The mapper takes the column first, the reverse of this method's own order.
    return IsZOCOwnerTraverseable(mapper->GetTileOwner(column, row));
}

// The tests run from general to particular: first the cases where zones do not bind this player at
// all, then its standing towards the owner. What stays closed is the land of another player with
// whom there is neither alliance, war nor a bond not to attack.
int32_t CPlayer::IsZOCOwnerTraverseable(int32_t owner) const
{
    SmartPtr<CFactionConfig> faction;
    faction.Attach(GetFactionConfig());
    if (faction.Get() == nullptr || !faction->IsMajorFaction()) {
        return 1;
    }
    if (GetGameContext().IsCampaign() && GetGameEndShell().HasCampaignDefinition()) {
        return 1;
    }
    if (owner == -1 || owner == m_PlayerIndex) {
        return 1;
    }
    CWorld* world = GetWorld();
    const CPlayer* other = world != nullptr ? world->GetPlayer(owner) : nullptr;
    if (other != nullptr && IsAlliedWith(owner)) {
        return 1;
    }
    int32_t warLevel = 0;
    // The level is looked up by name and the relation's fraction is cut off before comparing. If
    // the name is not found, the war test is passed over and the bond below decides.
    if (FindRelationLevelByName("RELATIONS_WAR", warLevel) != 0 && int32_t(GetRelationLevelWith(owner)) == warLevel) {
        return 1;
    }
    return IsBoundNotToAttack(owner) ? 1 : 0;
}

int32_t CPlayer::CanHoldDiplomacyWith(int32_t playerIndex) const
{
    const IGameContext& context = GetGameContext();
    if (context.IsCampaign() || playerIndex == m_PlayerIndex) {
        return 0;
    }
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    // In multiplayer only computer players can be dealt with through this; another human is
    // refused.
    if (context.IsMultiplayer() && world->IsPlayerAI(playerIndex) == 0) {
        return 0;
    }
    if (world->IsChampNPCPlayer(playerIndex) != 0 || world->IsWildCreaturesPlayer(playerIndex) != 0 ||
        world->IsWildlandsPlayer(playerIndex) != 0) {
        return 0;
    }
    return 1;
}

uint32_t CPlayer::CountAvailableTreatyTypes(int32_t playerIndex) const
{
    CWorld* world = GetWorld();
    const CPlayer* other = world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
    if (other == nullptr) {
        return 0;
    }
    uint32_t count = 0;
    for (int32_t index = 0; index < GetTreatyTypeCount(); ++index) {
        SmartPtr<CTreatyType> type;
        // Attach takes over the reference from the look-up, so each type is released at the end of
        // its round.
        type.Attach(GetTreatyTypeByIndex(index));
        count += IsTreatyAvailableWith(type.Get(), other) ? 1u : 0u;
    }
    return count;
}
