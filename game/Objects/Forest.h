#pragma once

#include "game/Objects/TerrainClothMapObject.h"

#include <cstdint>
#include <string>

class CForestType;
class CTreeType;

// A forest (kind 5, terrain id 5) or a swamp (kind 7, terrain id 7: the game
// object manager turns a forest made as a swamp) on one tile. It draws
// twice: as a merged tile-design graphic of one tree of its forest type on
// the 3D map, and as a cloth-map icon whose frame follows the neighbouring
// tiles that continue the same terrain.
//
// The forest keeps no saved record of its own: the world stores what it
// needs to make the forest again (name, tile, type, terrain id, scale).
//
// References: one on the forest type and one on the tree last picked.
// Threads: the game thread; the graphic operations warn on another thread.
class CForest : public CTerrainClothMapObject
{
public:
    // A swamp's terrain id and kind; the world's swamp lookups use them.
    static constexpr int32_t FOREST_TERRAIN_ID = 5;
    static constexpr int32_t SWAMP_TERRAIN_ID = 7;
    // The cloth-map icon's size in map units.
    static constexpr float CLOTH_ICON_SIZE = 145.0f;

    CForest();
    ~CForest() override;

    // Placed and filed like any map object (the cloth base's own tile
    // placement and mapper rule are not used).
    void SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY, bool refreshSight) override;
    void NotifyMapperMoved() override;
    // The argument is ignored: the forest shows once the local player has
    // explored its tile, and hides otherwise.
    void SetHidden(bool hidden) override;
    // Hidden while the tile's fog level for the local player is unexplored.
    bool UpdateHidden() override;
    // Stores the code (rebuild requested), then turns the forest: codes 1,
    // 3, 5, 7 face 2, 4, 6, 0; any other code takes a random quarter turn.
    void SetTileClass(int32_t tileClass) override;

    void UpdateGraphicLook() override;
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override;
    void RemoveGraphic() override;
    void HideGraphic() override;
    void ShowGraphic() override;
    void ShowSelectionLook() override;
    // The tree's tile design and the cloth-map icon, then the base's build.
    void BuildGraphic(CDrawContext* drawContext) override;

    // Nothing when unchanged; a new type rolls the tree count between its
    // minimum and maximum trees per tile; a rebuild is requested.
    void SetForestType(CForestType* type);
    // Borrowed.
    CForestType* PeekForestType() const { return m_ForestType; }
    CTreeType* PeekTreeType() const { return m_TreeType; }
    void SetCreationCounter(int32_t counter);
    void SetScale(float scale);
    int32_t GetTreeCount() const { return m_TreeCount; }
    int32_t GetCreationCounter() const { return m_CreationCounter; }
    float GetScale() const { return m_Scale; }
    bool IsSwamp() const;

    // The tile's environment names a forest type: a forest takes it (its
    // icon removed, a rebuild requested); a swamp keeps its look.
    void OnTileEnvironmentChanged();
    // The cloth-map texture: the terrain object graphic of the first terrain
    // type whose terrain object kind is the forest's terrain id; empty when
    // there is none.
    std::string GetClothMapIconTexture() const;
    void RemoveClothMapIcon();

private:
    void SetClothMapIcon();
    void ShowAttachedEffects();

    int32_t m_TreeCount = 0;
    int32_t m_CreationCounter = 0;
    float m_Scale = 0.0f;
    CForestType* m_ForestType = nullptr;   // one reference
    CTreeType* m_TreeType = nullptr;       // one reference
};

// Installs the forest constructor in the game object factories, so that
// CreateForestObject and CreateSwampObject make a CForest.
void RegisterForestFactory();
