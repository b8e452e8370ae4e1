/*
 * Walks the live objects to fill the owner grid, to list free tiles and to lay the territory.
 * Outside a rebuild, the two methods that add influence drop their values and just set
 * m_InfluencePending; the next RebuildTerritory then gathers the influence from the objects
 * themselves, sorts it and lays it afresh. m_RebuildThread names the one thread whose added
 * influence goes straight to the base class, while the world refreshes its wildlands.
 */
#include "game/Objects/OrvaneSectorMapper.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/DebugLog.h"
#include "engine/TerritoryGrid.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
// Runs a callable over the registered, live objects of a walk.
template <class Fn>
class CLiveObjectVisitor final : public IBasicGameObjectBaseFunctor
{
public:
    explicit CLiveObjectVisitor(Fn visit) : m_Visit(visit)
    {
        m_RegisteredOnly = true;
        m_SkipDestroyed = true;
    }

    void Visit(CBasicGameObject* object) override
    {
        // The flags set in the constructor ask the walk for the same choice; the test here holds
        // whatever the walk passes on.
        if (object != nullptr && object->IsRegistered() && !object->IsDestroyed()) {
            m_Visit(object);
        }
    }

private:
    Fn m_Visit;
};

// The visitor lives in this stack frame and the callables capture locals by reference, so the walk
// must be finished when ForEachObjectOfKind returns.
template <class Fn>
void ForEachLiveObject(CSectorMapper& mapper, int32_t kind, Fn visit)
{
    CLiveObjectVisitor<Fn> visitor(visit);
    mapper.ForEachObjectOfKind(kind, &visitor);
}

// One object's influence, as the territory rebuild lays it.
struct SInfluenceSource
{
    int32_t x;
    int32_t y;
    int32_t owner;
    int32_t environment;
    float strength;
    float radius;
};

// Compares all six fields, so sources that tie are identical and the order std::sort leaves them
// in does not matter.
bool InfluenceSourceLess(const SInfluenceSource& a, const SInfluenceSource& b)
{
    return std::tie(a.x, a.y, a.owner, a.environment, a.strength, a.radius) <
           std::tie(b.x, b.y, b.owner, b.environment, b.strength, b.radius);
}

// Kinds that hold a tile in the owner grid: units, improvements, city tiles.
bool HoldsTile(int32_t kind)
{
    return kind == 2 || kind == 3 || kind == 14;
}
}

void COrvaneSectorMapper::RebuildOwnerGrid()
{
    std::fill(m_OwnerGrid.begin(), m_OwnerGrid.end(), 0);
    const int32_t mapHeight = GetMapHeight();
    ForEachLiveObject(*this, 0, [this, mapHeight](CBasicGameObject* object) {
        const int32_t x = object->GetTileX();
        const int32_t y = object->GetTileY();
        if (IsTerrainFeatureKind(object->GetKind()) || !HoldsTile(object->GetKind()) || !IsTileInBounds(x, y)) {
            return;
        }
        // Column by column, unlike the array in CollectFreeTiles: on a map 10 tiles high, tile (3,
        // 2) is 3 * 10 + 2 = 32.
        const size_t index = size_t(x) * size_t(mapHeight) + size_t(y);
        if (index < m_OwnerGrid.size()) {
            // The complement keeps 0 for an empty tile: owner 0 is stored as -1, owner 4 as -5. An
            // object with owner -1 gives 0 and so looks like no holder. Of several holders on one
            // tile, the last one visited stays.
            m_OwnerGrid[index] = ~object->GetOwner();
        }
    });
}

int32_t COrvaneSectorMapper::CollectFreeTiles(std::vector<CGridPoint>& out)
{
    const int32_t width = GetMapWidth();
    const int32_t height = GetMapHeight();
    std::vector<uint8_t> taken(size_t(width) * size_t(height), 0);
    ForEachLiveObject(*this, 0, [this, &taken, width](CBasicGameObject* object) {
        const int32_t x = object->GetTileX();
        const int32_t y = object->GetTileY();
        // Whatever is not a terrain feature takes its tile here, not just the kinds of HoldsTile.
        if (!IsTerrainFeatureKind(object->GetKind()) && IsTileInBounds(x, y)) {
            taken[size_t(y) * size_t(width) + size_t(x)] = 1;
        }
    });
    // Without a world no tile has terrain to stand on.
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return int32_t(out.size());
    }
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            if (taken[size_t(y) * size_t(width) + size_t(x)] == 0 && world->GetTileTerrainVariant(x, y) != 0) {
                out.push_back(CGridPoint(x, y));
            }
        }
    }
    // Counts what the caller's vector held before as well, since out is not cleared.
    return int32_t(out.size());
}

bool COrvaneSectorMapper::RebuildTerritory()
{
    CTerritoryGrid* grid = GetTerritoryGrid();
    // Taken first: an influence that changes while the grid is laid asks
    // for the next rebuild.
    const bool pending = m_InfluencePending.exchange(false);
    if (pending || IsTerritoryFullRebuild()) {
        SetTerritoryOverlay(true, false);
        // Gathered, then laid in the order of their tiles: the sums of a
        // tile then come out the same to the last bit however the objects
        // are filed (a loaded game files them in another order), and so do
        // the owners of tiles where two players' sums tie.
        std::vector<SInfluenceSource> sources;
        for (int32_t kind : GetInfluenceKinds()) {
            ForEachLiveObject(*this, kind, [&sources](CBasicGameObject* object) {
                if (object->GetOwner() == -1 || !object->GetExertsInfluence()) {
                    return;
                }
                const float strength = object->GetInfluenceStrength();
                const float radius = float(object->GetInfluenceRadius());
                if (radius > MAX_INFLUENCE_RADIUS) {
                    EchoDebugMessage("Your game is about to hang...Object had crazy radius: %s",
                                     object->GetName().c_str());
                    return;
                }
                // Negative strengths pass. Zero adds nothing, and NaN fails the comparison too,
                // which the sort needs: NaN has no place in an order.
                if (std::fabs(strength) > 0.0f) {
                    sources.push_back(SInfluenceSource{object->GetTileX(), object->GetTileY(), object->GetOwner(),
                                                       object->GetInfluenceSource(), strength, radius});
                }
            });
        }
        std::sort(sources.begin(), sources.end(), InfluenceSourceLess);
        grid->BeginRebuild();
        // From here on, influence that the world adds on this thread goes into the open grid.
        // Without the mark it would set m_InfluencePending, and each rebuild would ask for
        // another.
        m_RebuildThread.store(std::this_thread::get_id());
        if (CWorld* world = GetWorld()) {
            world->RefreshWildlandsInfluence();
        }
        // A default id matches no running thread, so later calls ask for a rebuild again.
        m_RebuildThread.store(std::thread::id());
        for (const SInfluenceSource& source : sources) {
            grid->AddInfluence(source.x, source.y, source.owner, source.environment, source.strength,
                               source.radius);
        }
        grid->EndRebuild();
    }
    // Also reached without a rebuild, so changes already in the grid still get their borders. The
    // result says whether the borders were laid anew.
    if (!grid->HasChanges()) {
        return false;
    }
    grid->RebuildBorderEdges();
    return true;
}

void COrvaneSectorMapper::AddTerritoryInfluence(int32_t tileX, int32_t tileY, int32_t owner, int32_t source,
                                                float strength, float radius)
{
    if (m_RebuildThread.load() == std::this_thread::get_id()) {
        CSectorMapper::AddTerritoryInfluence(tileX, tileY, owner, source, strength, radius);
        return;
    }
    // Written as negated comparisons so that NaN is turned away together with zero.
    if (!(std::fabs(strength) > 0.0f) || !(radius > 0.0f)) {
        return;
    }
    m_InfluencePending.store(true);
    SetTerritoryOverlay(true, true);
}

void COrvaneSectorMapper::AddTerritoryInfluenceTiles(const std::vector<CGridPoint>& tiles, int32_t owner,
                                                     int32_t source, float strength)
{
    if (m_RebuildThread.load() == std::this_thread::get_id()) {
        CSectorMapper::AddTerritoryInfluenceTiles(tiles, owner, source, strength);
        return;
    }
    if (tiles.empty() || !(std::fabs(strength) > 0.0f)) {
        return;
    }
    // As for a single source, neither the tiles nor the strength are kept: the flag makes the next
    // rebuild read the objects.
    m_InfluencePending.store(true);
    SetTerritoryOverlay(true, true);
}
