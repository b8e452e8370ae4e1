// The sector mapper's fog and territory pass-throughs, the territory
// rebuild and the sectors' scene nodes.
#include "engine/SectorMapper.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/QuadTreeNode.h"
#include "engine/SceneNode.h"
#include "engine/TerritoryGrid.h"
#include "engine/TileVisibilityGrid.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace
{
// Beyond this an influence radius, in tiles, would take the grid for ever.
constexpr float MAX_INFLUENCE_RADIUS = 1000.0f;
} // namespace

// Without a visibility grid the answer is a fixed 1.0, whatever the tile or player.
float CSectorMapper::GetTileFogAlpha(int32_t x, int32_t y, int32_t player) const
{
    if (m_VisibilityGrid == nullptr) {
        return 1.0f;
    }
    return m_VisibilityGrid->GetFogLevel(x, y, player);
}

// Without a visibility grid this is false for every tile, and so is IsTileExploredByPlayer: not
// hidden doesn't mean explored.
bool CSectorMapper::IsTileHiddenFromPlayer(int32_t x, int32_t y, int32_t player) const
{
    return m_VisibilityGrid != nullptr && !m_VisibilityGrid->IsTileVisible(x, y, player);
}

bool CSectorMapper::IsPositionHiddenFromPlayer(const SMapPosition& position, int32_t player) const
{
    return IsTileHiddenFromPlayer(PositionToTileX(position.x), PositionToTileY(position.y), player);
}

bool CSectorMapper::IsTileExploredByPlayer(int32_t x, int32_t y, int32_t player) const
{
    return m_VisibilityGrid != nullptr && m_VisibilityGrid->IsTileExplored(x, y, player);
}

// The territory grid is used without a null test here and in the methods below, so it must exist
// before they are called.
int32_t CSectorMapper::GetTileOwner(int32_t x, int32_t y) const
{
    return m_TerritoryGrid->GetTileOwner(x, y);
}

// With changed true the grid's changed cells are left alone, since the && stops before
// ClearChangedCells. With changed false they are cleared, and if there were some the flag stays up
// for another round.
void CSectorMapper::SetTerritoryOverlay(bool changed, bool fullRebuild)
{
    m_TerritoryFullRebuild = fullRebuild;
    // Cells a turn thread changed while the world applied the others still
    // want their redraw.
    const bool left = !changed && m_TerritoryGrid->ClearChangedCells() > 0;
    m_TerritoryChanged = changed || left;
}

void CSectorMapper::AddTerritoryInfluence(int32_t tileX, int32_t tileY, int32_t owner, int32_t source,
                                          float strength, float radius)
{
    // The negated comparisons turn away NaN along with zero, as NaN > 0 is false. A negative
    // strength passes, a negative radius doesn't.
    if (!(std::fabs(strength) > 0.0f) || !(radius > 0.0f)) {
        return;
    }
    m_TerritoryGrid->AddInfluence(tileX, tileY, owner, source, strength, radius);
    m_TerritoryChanged = true;
    // With the full rebuild off, the next RebuildTerritory doesn't clear the influences and so
    // keeps the one just added.
    m_TerritoryFullRebuild = false;
}

void CSectorMapper::AddTerritoryInfluenceTiles(const std::vector<CGridPoint>& tiles, int32_t owner, int32_t source,
                                               float strength)
{
    if (!(std::fabs(strength) > 0.0f)) {
        return;
    }
    m_TerritoryGrid->AddInfluenceToTiles(tiles, owner, source, strength);
    m_TerritoryChanged = true;
    m_TerritoryFullRebuild = false;
}

// Works in two stages. A full rebuild throws the influences away and adds them again from the
// objects of the influence kinds; otherwise the grid's influences stay as they are. The border
// edges are then rebuilt only if the grid reports changes, and true means that they were.
bool CSectorMapper::RebuildTerritory()
{
    if (m_TerritoryFullRebuild) {
        m_TerritoryGrid->ClearInfluences();
        if (m_InfluenceKinds.empty()) {
            return false;
        }
        CRecursiveLockGuard hold(m_AllObjectsLock);
        for (int32_t kind : m_InfluenceKinds) {
            const auto range = m_AllObjects.equal_range(kind);
            for (auto it = range.first; it != range.second; ++it) {
                CBasicGameObject* object = it->second;
                if (!object->IsRegistered() || object->IsDestroyed() || object->GetOwner() == -1 ||
                    !object->GetExertsInfluence()) {
                    continue;
                }
                const float strength = object->GetInfluenceStrength();
                const float radius = float(object->GetInfluenceRadius());
                // Such an object is logged and skipped while the others still count. A radius of
                // exactly 1000 is let through.
                if (radius > MAX_INFLUENCE_RADIUS) {
                    DebugMessage("Your game is about to hang...Object had crazy radius: %s",
                                 object->GetName().c_str());
                    continue;
                }
                if (std::fabs(strength) > 0.0f && radius > 0.0f) {
                    m_TerritoryGrid->AddInfluence(object->GetTileX(), object->GetTileY(), object->GetOwner(),
                                                  object->GetInfluenceSource(), strength, radius);
                }
            }
        }
    }
    if (!m_TerritoryGrid->HasChanges()) {
        return false;
    }
    m_TerritoryGrid->RebuildBorderEdges();
    return true;
}

HRESULT CSectorMapper::InitSectorNodes()
{
    ReleaseQuadTree();
    auto* root = new (std::nothrow)
        CQuadTreeNode(0, 0, m_SectorsAcross, m_SectorsDown, float(m_SectorWorldWidth));
    if (root == nullptr) {
        DebugMessage("ERROR: CSectorMapper::InitSectorNodes: no memory for the quad tree of %d x %d sectors",
                     m_SectorsAcross, m_SectorsDown);
        return E_OUTOFMEMORY;
    }
    root->AddRef();
    // Set before the loop, because GetSectorNode finds the leaves through it. A missing leaf is
    // logged and doesn't fail the call.
    m_QuadTreeRoot = root;
    for (int32_t i = 0; i < m_SectorsAcross; ++i) {
        for (int32_t j = 0; j < m_SectorsDown; ++j) {
            CSceneNode* node = GetSectorNode(i, j);
            if (node == nullptr) {
                DebugMessage("WARNING: Sector Node %d %d not found in InitSectorNodes", i, j);
                continue;
            }
            char name[64];
            std::snprintf(name, sizeof(name), "SectorNode %d-%d", i, j);
            node->SetName(name);
            // Gives back the reference GetSectorNode added.
            node->Release();
        }
    }
    return S_OK;
}

// The result carries a reference for the caller to release. Null means coordinates off the grid,
// no tree or no leaf.
CSceneNode* CSectorMapper::GetSectorNode(int32_t sectorX, int32_t sectorY) const
{
    if (m_QuadTreeRoot == nullptr || sectorX < 0 || sectorY < 0 || sectorX >= m_SectorsAcross ||
        sectorY >= m_SectorsDown) {
        return nullptr;
    }
    CSceneNode* node = m_QuadTreeRoot->FindLeaf(sectorX, sectorY);
    if (node != nullptr) {
        node->AddRef();
    }
    return node;
}

// Sectors are numbered row by row: with 5 across, index 7 is column 7 % 5 = 2 and row 7 / 5 = 1.
CSceneNode* CSectorMapper::GetSectorNodeByIndex(int32_t index) const
{
    if (index < 0 || index >= m_SectorCount || m_SectorsAcross <= 0) {
        return nullptr;
    }
    return GetSectorNode(index % m_SectorsAcross, index / m_SectorsAcross);
}

CSceneNode* CSectorMapper::GetQuadTreeRoot() const
{
    if (m_QuadTreeRoot == nullptr) {
        return nullptr;
    }
    m_QuadTreeRoot->AddRef();
    return m_QuadTreeRoot;
}

void CSectorMapper::ReleaseQuadTree()
{
    if (m_QuadTreeRoot != nullptr) {
        m_QuadTreeRoot->Release();
        // Cleared so that a further call does nothing and the getters answer null.
        m_QuadTreeRoot = nullptr;
    }
}
