#pragma once

#include "engine/BasicGameObjectFunctor.h"

#include <cstdint>
#include <vector>

class CBasicGameObject;
class CPlayer;
class CSectorMapper;

// One reveal around a mover that arrived somewhere: each object of the
// visited sectors that the mover's owner has not known yet and that lies
// within the mover's sight is discovered by that owner (its known-by set,
// the player's discovered objects, first contact with its owner, the
// first-discovery page for the local player once the game has started), and
// an object that looks discovers the mover in turn.
//
// The mapper visits sector by sector; per sector the functor counts the
// objects that stay undiscovered and stores the count with the mapper, so a
// later reveal skips sectors with nothing left to find. Objects of the
// mover's own owner are passed over: a player knows its own objects.
//
// Lives for one call of CMobileGameObject::RevealNearbyObjects; the
// destructor flushes the last sector. Game thread only.
class CCheckForUnknownObjectsFunctor : public IBasicGameObjectBaseFunctor
{
public:
    // Holds a reference on the mover; reads its owner, sight and tile now.
    CCheckForUnknownObjectsFunctor(CBasicGameObject* mover, CSectorMapper* mapper);
    ~CCheckForUnknownObjectsFunctor() override;
    CCheckForUnknownObjectsFunctor(const CCheckForUnknownObjectsFunctor&) = delete;
    CCheckForUnknownObjectsFunctor& operator=(const CCheckForUnknownObjectsFunctor&) = delete;

    void Visit(CBasicGameObject* object) override;
    // Hands the sector's discoveries to the player, stores its count of
    // objects left undiscovered and starts the sector given.
    void FlushSector(int32_t sector);

private:
    void OpenFirstDiscoveryPage(CBasicGameObject* object);
    void ReleaseFound();

    CPlayer* m_Player = nullptr;         // the mover's owner's; may be absent
    CBasicGameObject* m_Mover = nullptr; // one reference
    CSectorMapper* m_Mapper = nullptr;   // borrowed
    int32_t m_Owner = -1;
    int32_t m_SightRadius = 0;
    int32_t m_Sector = -1;
    std::vector<CBasicGameObject*> m_Found;   // one reference each
    int32_t m_Skipped = 0;
    int32_t m_MoverX = 0;
    int32_t m_MoverY = 0;
};
