#pragma once

#include "game/Objects/SelectableObject.h"

#include <cstdint>

// A map object that the zoomed-out cloth map draws as an icon chosen by the
// shape of its tile's terrain: forests, swamps and other terrain objects.
// It is placed by tile (at the tile centre of 100-unit tiles) and stays in
// the sector it was filed under when moved.
//
// Made with the keep-alive mark: the game object manager deletes it.
// Threads: as CSelectableObject.
class CTerrainClothMapObject : public CSelectableObject
{
public:
    // The cloth-map shape class of a tile without map data.
    static constexpr int32_t NO_TILE_CLASS = 8;

    CTerrainClothMapObject();
    ~CTerrainClothMapObject() override;

    // At (tile x * 100 + 50 + offset x, tile y * 100 + 50 + offset y, 0);
    // the mapper's tile size and refreshSight are not used.
    void SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY, bool refreshSight) override;
    void NotifyMapperMoved() override;
    // A graphic already out of sight only loses the hidden-in-fog flag;
    // the attached effects take the value either way.
    void SetHidden(bool hidden) override;

    // The object id, which varies the icons.
    virtual int32_t GetObjectNumber() const;
    // Requests a rebuild, then stores the class.
    virtual void SetTileClass(int32_t tileClass);
    // The internal name of the terrain type whose terrain index is the id,
    // borrowed from the type list; null when no terrain type has the id.
    virtual const char* GetTerrainTypeName() const;

    // Reads the tile's class from the world map when a world exists.
    void UpdateTileClass();
    // The two icon frames for the tile class (after UpdateTileClass).
    void GetIconFrames(int32_t& first, int32_t& second);
    // The cloth map's icon atlas of the tile's kind of terrain (hills,
    // swamp, desert, arctic, chasm, chasm edge); null for another kind or
    // without a world.
    const char* GetClothMapIconTexture() const;

    void SetTerrainTypeId(int32_t id) { m_TerrainTypeId = id; }
    int32_t GetTerrainTypeId() const { return m_TerrainTypeId; }
    int32_t GetTileClass() const { return m_TileClass; }

private:
    int32_t m_TerrainTypeId = 0;
    int32_t m_TileClass = NO_TILE_CLASS;
};

// Installs the plain cloth-map object's constructor in the game object
// factories, so that CreateTerrainClothMapObject makes one.
void RegisterTerrainClothFactory();
