#pragma once

#include "game/TileDesigns/TileDesignElement.h"

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

class CSaveArchive;
class CSceneNode;
class CTileDesignPathWaypoint;
class CXMLFileCreator;

// A named path of a tile design: its waypoints in order, along which the
// graphics move walkers over the tile. Its holder is its design; it holds
// one reference on each waypoint, and each waypoint in the list has this
// path as its holder.
//
// Threads: no lock of its own; the design's path lock guards the changes
// the editor makes while a graphics thread reads the waypoints.
class CTileDesignPath : public CTileDesignElement
{
public:
    static constexpr const char* TAG = "TileDesignPath";
    static constexpr int32_t TYPE_ID = 44;

    CTileDesignPath() = default;
    // Clear.
    ~CTileDesignPath() override;

    // Base record, own name, int32 waypoint count, each waypoint's record.
    // Load replaces the waypoints; the count is bounded by the bytes left.
    // 1 when all was read; 0 for a null archive or a short or hostile
    // record, logged with "ERROR: " (the waypoints read so far stay).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A loaded waypoint gets this path as its holder but is not listed: the
    // linking after loading adds a copy. 1, or 0 for null.
    int AddChild(CDataDefObject* child) override;
    // Only "InternalName" (any letter case): the own name.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // A path is written by its design only: E_FAIL.
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    // The own name as the "InternalName" attribute, then a
    // "TileDesignPathWaypoint" element per waypoint; each waypoint is first
    // renamed after the path: "<own name>_waypoint<i>".
    void WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node element);

    uint32_t GetWaypointCount() const { return uint32_t(m_Waypoints.size()); }
    // With a reference for the caller; null out of range.
    CTileDesignPathWaypoint* GetWaypoint(uint32_t index) const;
    // Appends a copy (position, direction, time, animation) without holder
    // or name. 0 for null, else 1.
    int AddWaypointCopy(const CTileDesignPathWaypoint* waypoint);
    // Drops the holder, the graphic and every waypoint (a waypoint another
    // holder still keeps is logged) and empties the own name.
    void Clear();

    // The path's own scene node, which the graphics layer builds for the
    // editor: a reference is taken on the new one before the old goes.
    void SetGraphic(CSceneNode* graphic);
    // With a reference for the caller; null when none.
    CSceneNode* GetGraphic() const;
    // The graphic leaves its scene parent and is dropped.
    void RemoveGraphic();

private:
    std::vector<CTileDesignPathWaypoint*> m_Waypoints;   // one reference each
    CSceneNode* m_Graphic = nullptr;                      // one reference
};
