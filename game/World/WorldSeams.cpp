/*
 * Connects the engine's player questions to the live world through one adapter object, owned by a
 * file-wide pointer. Installing removes the earlier adapter first, so at most one is registered; a
 * null world just leaves none.
 */
#include "game/World/WorldSeams.h"

#include "engine/GameObjectPlayerQueries.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <memory>

namespace
{
constexpr int32_t CONTROLLER_HUMAN = 0;

class CWorldPlayerQueries final : public IGameObjectPlayerQueries
{
public:
    explicit CWorldPlayerQueries(CWorld& world) : m_World(world) {}

    int32_t GetLocalPlayerIndex() const override { return m_World.LocalPlayerIndex; }
    bool IsHumanPlayer(int32_t player) const override
    {
        const CPlayer* found = m_World.GetPlayer(player);
        return found != nullptr && found->GetControllerKind() == CONTROLLER_HUMAN && !found->IsAI();
    }
    bool IsLocalPlayer(int32_t player) const override
    {
        // Without the -1 test, "no player" would count as local whenever LocalPlayerIndex is -1
        // too.
        return player != -1 && player == m_World.LocalPlayerIndex;
    }

private:
    CWorld& m_World;
};

struct SInstalledSeams
{
    std::unique_ptr<CWorldPlayerQueries> playerQueries;
};

std::unique_ptr<SInstalledSeams> g_Seams;
}

void InstallWorldSeams(CWorld* world)
{
    RemoveWorldSeams();
    if (world == nullptr) {
        return;
    }
    auto seams = std::make_unique<SInstalledSeams>();
    seams->playerQueries = std::make_unique<CWorldPlayerQueries>(*world);

    SetGameObjectPlayerQueries(seams->playerQueries.get());
    // Moving the owner leaves the adapter at the same address, so the pointer just registered
    // stays valid.
    g_Seams = std::move(seams);
}

void RemoveWorldSeams()
{
    if (g_Seams == nullptr) {
        return;
    }
    // Unregister before freeing, or the engine would briefly hold a dangling pointer.
    SetGameObjectPlayerQueries(nullptr);
    g_Seams.reset();
}
