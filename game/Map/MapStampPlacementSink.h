#pragma once

#include <cstdint>

class CGameObjectCreationParams;

// Where a map stamp's objects and start locations go while the map editor
// places the stamp: the editor keeps them in its own placed-item lists
// (spawns, starts, random huts and resources), which are what its map file
// holds, instead of the world making them and the map data listing them.
//
// Threads: game thread only.
class IMapStampPlacementSink
{
public:
    virtual ~IMapStampPlacementSink() = default;

    // One object of the stamp at its new place: point is (x, y) on the
    // ground in world units and z as the stamp stored it.
    virtual void PlaceStampObject(const CGameObjectCreationParams& params, const float point[3]) = 0;
    // A start location of the stamp on a tile that may hold one; player -1
    // for a free (random) start.
    virtual void PlaceStampStart(int32_t x, int32_t y, int32_t player) = 0;
};

// While one is installed every stamp placed on the world map hands its
// objects and start locations to it. Borrowed: the installer installs null
// again before the sink goes.
void SetMapStampPlacementSink(IMapStampPlacementSink* sink);
// Null while none is installed.
IMapStampPlacementSink* GetMapStampPlacementSink();

// Installs a sink for one scope and puts the previous one back.
class CMapStampPlacementSinkScope
{
public:
    explicit CMapStampPlacementSinkScope(IMapStampPlacementSink* sink) : m_Previous(GetMapStampPlacementSink())
    {
        SetMapStampPlacementSink(sink);
    }
    ~CMapStampPlacementSinkScope() { SetMapStampPlacementSink(m_Previous); }
    CMapStampPlacementSinkScope(const CMapStampPlacementSinkScope&) = delete;
    CMapStampPlacementSinkScope& operator=(const CMapStampPlacementSinkScope&) = delete;

private:
    IMapStampPlacementSink* m_Previous;
};
