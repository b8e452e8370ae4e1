#pragma once

#include "game/Objects/SelectableObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// A decorative map object (kind 15): one tile design drawn on one tile of
// the world map or of a tactical map, with a facing and a scale. The random
// map generator scatters them from the terrain's prop lists; map files,
// fortifying units and a game modifier place others. The world creates,
// lists and saves them (CWorld::CreateWorldProp); this is the object itself.
//
// The design is kept by name only: tile designs are not part of the build
// yet, so nothing looks the name up and the prop draws no graphic of its own.
//
// Threads: the game thread, like every map object of the world.
class CWorldProp : public CSelectableObject
{
public:
    CWorldProp();
    ~CWorldProp() override;

    // The selectable object's record, then the design name, the match flag,
    // the tactical flag, the reserved value and (archive version 13 on) the
    // scale. 0 for a null archive or a record cut short (logged); the prop's
    // own fields then keep their values, its base record may not, so the
    // caller drops such a prop.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // A null name empties the design.
    void SetTileDesign(const char* name);
    const std::string& GetTileDesignName() const { return m_TileDesignName; }
    void SetScale(float scale) { m_Scale = scale; }
    float GetScale() const { return m_Scale; }
    void SetMatchTerrainProps(int32_t match) { m_MatchTerrainProps = match; }
    int32_t GetMatchTerrainProps() const { return m_MatchTerrainProps; }
    void SetOnTacticalMap(int32_t tactical) { m_OnTacticalMap = tactical; }
    int32_t IsOnTacticalMap() const { return m_OnTacticalMap; }
    void SetReserved(int32_t value) { m_Reserved = value; }
    int32_t GetReserved() const { return m_Reserved; }
    // Whether the graphic sits on the tile's centre; not part of the record.
    void SetCentred(int32_t centred) { m_Centred = centred; }
    int32_t IsCentred() const { return m_Centred; }

private:
    int32_t m_MatchTerrainProps = 0;
    int32_t m_OnTacticalMap = 0;
    std::string m_TileDesignName;
    int32_t m_Reserved = 0;   // kept through creation and the archive; nothing reads it
    float m_Scale = 1.0f;
    int32_t m_Centred = 1;
};

// Installs the world-prop constructor in the game object factories, so that
// CreateWorldPropObject makes a CWorldProp.
void RegisterWorldPropFactory();
