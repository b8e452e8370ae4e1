/*
 * Turns a mover's arrival into discoveries, one object at a time. Visit first decides whether the
 * mover's owner newly discovers the object, then whether the object's owner newly discovers the
 * mover. Objects found gather in m_Found and those out of sight are counted in m_Skipped until an
 * unknown object of another sector comes along; FlushSector then hands both on and starts afresh.
 * Objects therefore have to arrive grouped by sector, because each flush stores a count for only
 * the stretch since the last one.
 */
#include "game/Objects/CheckForUnknownObjectsFunctor.h"

#include "engine/BasicGameObject.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/GoodieHut.h"
#include "game/Player/Player.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/World.h"

namespace
{
constexpr int32_t ENCOUNTER_MONSTER_LAIR = 1;
constexpr int32_t ENCOUNTER_NPC_CAMP = 2;

// The first-discovery page of an object; null when its kind has none.
// withSubject is cleared for the pages that show no object.
const char* FirstDiscoveryPage(const CWorld& world, CBasicGameObject* object, bool& withSubject)
{
    // Set on entry, so that only the case without a subject has to clear it.
    withSubject = true;
    switch (object->GetKind()) {
    case GAME_OBJECT_KIND_GOODIE_HUT: {
        const auto* hut = dynamic_cast<const CGoodieHut*>(object);
        // A failed cast gives 0, which matches neither encounter constant, so the object falls
        // through to the plain goodie hut page.
        const int32_t encounter = hut != nullptr ? hut->GetEncounterKind() : 0;
        return encounter == ENCOUNTER_MONSTER_LAIR ? "UI_FIRSTUNCOVERED_MONSTERLAIR"
               : encounter == ENCOUNTER_NPC_CAMP   ? "UI_FIRSTUNCOVERED_NPCCAMP"
                                                   : "UI_FIRSTUNCOVERED_GOODIEHUT";
    }
    case GAME_OBJECT_KIND_ORVANE_SHARD:
        return "UI_FIRSTUNCOVERED_SHARD";
    case GAME_OBJECT_KIND_RESOURCE_HOARD:
        return "UI_FIRSTUNCOVERED_RESOURCEHOARD";
    case GAME_OBJECT_KIND_WILDLANDS_TILE:
        return "UI_FIRSTUNCOVERED_WILDLAND";
    case GAME_OBJECT_KIND_QUEST_LOCATION:
        return "UI_FIRSTUNCOVERED_QUESTLOCATION";
    case GAME_OBJECT_KIND_UNIT:
        if (world.IsWildCreaturesPlayer(object->GetOwner()) != 0 || world.IsWildlandsPlayer(object->GetOwner()) != 0) {
            withSubject = false;
            return "UI_FIRSTUNCOVERED_CREATUREUNIT";
        }
        return nullptr;
    default:
        return nullptr;
    }
}
} // namespace

// With a null mover the other members keep their defaults and Visit returns at once, so the whole
// reveal does nothing.
CCheckForUnknownObjectsFunctor::CCheckForUnknownObjectsFunctor(CBasicGameObject* mover, CSectorMapper* mapper)
    : m_Mover(mover), m_Mapper(mapper)
{
    m_RegisteredOnly = true;
    m_OwnerFilter = -1;
    m_SkipDestroyed = true;
    if (m_Mover == nullptr) {
        return;
    }
    m_Mover->AddRef();
    m_Owner = m_Mover->GetOwner();
    CWorld* world = GetWorld();
    // An unowned mover (-1) has no player and discovers nothing itself, but the owners of nearby
    // objects can still discover it.
    m_Player = world != nullptr && m_Owner != -1 ? world->GetPlayer(m_Owner) : nullptr;
    m_SightRadius = m_Mover->GetSightRadius();
    m_MoverX = m_Mover->GetTileX();
    m_MoverY = m_Mover->GetTileY();
}

CCheckForUnknownObjectsFunctor::~CCheckForUnknownObjectsFunctor()
{
    // No further object comes to push out the last sector, so this call closes it.
    FlushSector(-1);
    if (m_Mover != nullptr) {
        m_Mover->Release();
    }
    ReleaseFound();
}

void CCheckForUnknownObjectsFunctor::Visit(CBasicGameObject* object)
{
    if (object == nullptr || m_Mover == nullptr || object == m_Mover || object->IsDestroyed()) {
        return;
    }
    if (m_Mapper != nullptr && m_Mapper->IsKindIgnoredForDiscovery(object->GetKind())) {
        return;
    }
    const int32_t otherOwner = object->GetOwner();
    // The test against -1 matters: two unowned objects share that value without belonging to the
    // same player.
    if (otherOwner == m_Owner && m_Owner != -1) {
        return;
    }
    if (m_Owner != -1 && !object->IsKnownByPlayer(m_Owner)) {
        // Flushed before this object is judged, so that it counts for its own sector. With five
        // unknown objects in a sector and two of them in sight, m_Found holds two and 3 is stored
        // as the sector's count.
        if (object->GetSectorIndex() != m_Sector) {
            FlushSector(object->GetSectorIndex());
        }
        if (m_Mover->IsWithinSquareRadius(m_SightRadius, object->GetTileX(), object->GetTileY())) {
            object->AddRef();
            m_Found.push_back(object);
            // Marked at once, so a second visit to the same object fails the test above and cannot
            // list it twice.
            object->AddKnownByPlayer(m_Owner);
            CWorld* world = GetWorld();
            if (otherOwner != -1 && world != nullptr) {
                if (m_Player != nullptr) {
                    m_Player->RequestFirstContact(otherOwner, world->TurnNumber);
                }
                if (CPlayer* other = world->GetPlayer(otherOwner)) {
                    other->RequestFirstContact(m_Owner, world->TurnNumber);
                }
            }
            OpenFirstDiscoveryPage(object);
        } else {
            ++m_Skipped;
        }
    }
    // The other object's owner may see the mover in turn.
    if (otherOwner != -1 && object->IsMobile() && !m_Mover->IsKnownByPlayer(otherOwner) &&
        object->IsWithinSquareRadius(object->GetSightRadius(), m_MoverX, m_MoverY)) {
        // Measured with the other object's sight from its own tile. A mover with sight 2, three
        // tiles from an object with sight 4, does not see it but is seen.
        m_Mover->AddKnownByPlayer(otherOwner);
        CWorld* world = GetWorld();
        if (CPlayer* other = world != nullptr ? world->GetPlayer(otherOwner) : nullptr) {
            other->MergeDiscoveredObjects({m_Mover});
        }
        if (m_Mapper != nullptr) {
            m_Mapper->DecrementUndiscoveredCount(object->GetSectorIndex(), otherOwner);
        }
    }
}

void CCheckForUnknownObjectsFunctor::OpenFirstDiscoveryPage(CBasicGameObject* object)
{
    CWorld* world = GetWorld();
    if (world == nullptr || world->HasGameStarted == 0 || m_Owner == -1 || m_Owner != world->LocalPlayerIndex) {
        return;
    }
    bool withSubject = true;
    if (const char* page = FirstDiscoveryPage(*world, object, withSubject)) {
        OpenTutorialPage(page, -1, withSubject ? object : nullptr);
    }
}

void CCheckForUnknownObjectsFunctor::FlushSector(int32_t sector)
{
    if (m_Player != nullptr && !m_Found.empty()) {
        m_Player->MergeDiscoveredObjects(m_Found);
    }
    // On the first flush m_Sector is still -1: nothing has been counted yet, so nothing is stored.
    if (m_Mapper != nullptr && m_Sector != -1) {
        m_Mapper->SetUndiscoveredCount(m_Sector, m_Owner, m_Skipped);
    }
    m_Sector = sector;
    ReleaseFound();
    m_Skipped = 0;
}

void CCheckForUnknownObjectsFunctor::ReleaseFound()
{
    // The list is swapped out first, so m_Found is already empty while the releases run.
    std::vector<CBasicGameObject*> found;
    found.swap(m_Found);
    for (CBasicGameObject* object : found) {
        object->Release();
    }
}
