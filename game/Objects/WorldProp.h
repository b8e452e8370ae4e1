#pragma once

#include "game/Objects/SelectableObject.h"

#include <atomic>
#include <cstdint>
#include <string>

class CSaveArchive;
class CTileDesign;

// A decorative map object (kind 15): one tile design drawn on one tile of
// the world map or of a tactical map, with a facing and a scale. The random
// map generator scatters them from the terrain's prop lists; map files,
// fortifying units and a game modifier place others. The world creates,
// lists and saves them (CWorld::CreateWorldProp); this is the object itself.
//
// The design is found by name in the tile design registry and held with a
// reference; a prop whose design is not registered has none. The design's
// game modifiers change the stats of the units on the prop's tile (the
// world lists such props apart, CWorld::CollectAttachedWorldPropsAtTile).
// Its graphic is one tile-design node of the scene sink, named
// "WorldPropNode<id>".
//
// Threads: the game thread sets, replaces and drops the design, like every
// change of a map object; the design queries may also come from a computer
// player's thread computing unit stats. The design pointer is atomic, and a
// design found in the registry stays alive there while a reader uses it
// after the game thread let go of the prop's reference. The graphic
// operations warn on another thread.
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

    // Drops the design, then the selectable object's behaviour.
    void SetDestroyed(bool destroyed, bool removeSight) override;
    // Hidden exactly while the local player has not explored the tile;
    // nothing without a visibility grid. The argument is not used.
    void SetHidden(bool hidden) override;
    // The fog look of the node (fogged while hidden) and its shadows.
    void UpdateGraphicLook() override;
    // The selectable object's placement, then the node's matrix: turned
    // about z, x, y, moved to the position (back half a tile when not
    // centred).
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override;
    // The node stays; its attached effects are switched off or on.
    void HideGraphic() override;
    void ShowGraphic() override;
    // A prop never shows a selection look.
    void ShowSelectionLook() override;
    // Nothing at all without a design name; in basic mode only the base
    // behaviour. Otherwise the terrain match (see MatchTerrain), then the
    // node, then the base behaviour.
    void BuildGraphic(CDrawContext* drawContext) override;

    // A null name empties the name. The held design is let go of, and the
    // registered design of the name (any letter case) is held instead; none
    // when no design has that name.
    void SetTileDesign(const char* name);
    bool HasTileDesign() const { return m_TileDesign.load() != nullptr; }
    // On the world map with the match flag set: a design name that is not
    // among the props of the tile's terrain for its environment (any letter
    // case) is replaced, design and all, by a weighted pick of that list. An
    // environment without props keeps the name. 1 when it changed.
    int32_t MatchTerrain();
    // The design's "DisplayName", the label of the prop's lines in a unit's
    // stat breakdown; null without a design.
    const char* GetTileDesignDisplayName() const;
    // The number of the design's game modifiers; 0 without a design.
    int32_t GetTileDesignModifierCount() const;
    // What the design does to the stat of a unit on the tile: without a
    // design 0 and the outs untouched; with one the outs start at 0, 1 and 0
    // and take the sums (added, multiplied, percent) of the design's "City"
    // "AdjustDefendingUnit" and "Unit" "AdjustUnitStat" modifiers whose
    // StrVal is the stat (every one for a null stat); 1 when any matched.
    // Null outs are allowed.
    int32_t GetTileDesignModifierTotals(const char* stat, float* added, float* multiplied, float* percent) const;
    // Whether the design carries game modifiers, so that the world keeps
    // the prop in its attached lists for the units' stats.
    bool HasTileDesignEffects() const;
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
    void SetCentred(int32_t centred)
    {
        m_Centred = centred;
        SetAbsoluteGraphicPlacement(centred != 0);
    }
    int32_t IsCentred() const { return m_Centred; }

private:
    int32_t m_MatchTerrainProps = 0;
    int32_t m_OnTacticalMap = 0;
    // Lets go of the held design (game thread).
    void DropTileDesign();

    std::string m_TileDesignName;
    // The design found when the name was last set: one reference, or null.
    std::atomic<CTileDesign*> m_TileDesign{nullptr};
    int32_t m_Reserved = 0;   // kept through creation and the archive; nothing reads it
    float m_Scale = 1.0f;
    int32_t m_Centred = 1;
};

// Installs the world-prop constructor in the game object factories, so that
// CreateWorldPropObject makes a CWorldProp.
void RegisterWorldPropFactory();
