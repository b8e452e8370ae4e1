#pragma once

#include "game/Objects/SelectableObject.h"

#include <cstdint>
#include <string>

class CDrawContext;
class CResourceType;
class CSaveArchive;
class CSceneNode;

// A deposit of one resource type on one tile of the world map: a resource
// hoard (kind 13) or, for a shard type, a shard (kind 12); the world keeps
// the two kinds in separate lists. A hoard belongs to nobody: the owner of
// the territory around it may build a harvesting improvement on it or raze
// it. While an improvement stands on it the hoard is covered: it leaves the
// sector mapper and draws nothing. Uncovered it draws its tile design, an
// icon on the cloth map and, when the option is on, a HUD marker that shows
// whether the local player may harvest it yet; and it imposes its
// resource's environment on the land around it through the object's
// influence fields.
//
// The tile design is drawn once from the type's list when the type is set
// and kept, so that every rebuild of the graphic shows the same design.
//
// Ownership: the resource type and the HUD marker hold one reference each.
//
// Threads: the game thread; the graphic operations log a warning when
// another thread calls them.
class CResourceHoard : public CSelectableObject
{
public:
    static constexpr int32_t ACTION_LORE_BOOK = 1;
    static constexpr int32_t ACTION_BUILD_IMPROVEMENT = 2;
    static constexpr int32_t ACTION_RAZE = 3;
    // The HUD marker floats this far above the hoard, in world units.
    static constexpr float HUD_MARKER_RAISE = 75.0f;
    static constexpr float CLOTH_ICON_SIZE = 90.0f;
    static constexpr const char* HUD_LOCKED_TEXTURE = "HUD_Lock_01.png";
    static constexpr const char* HUD_RESOURCE_TEXTURE = "HUD_Resource_01.png";

    // kind: 12 shard, 13 resource hoard. A null type leaves a hoard that
    // draws nothing and answers the neutral values.
    CResourceHoard(CResourceType* type, int32_t kind);
    ~CResourceHoard() override;
    CResourceHoard(const CResourceHoard&) = delete;
    CResourceHoard& operator=(const CResourceHoard&) = delete;

    // The selectable object's record, the type's internal name, the four
    // reserved values and the covered flag. Load keeps the type the hoard
    // was made with (it does not look the name up). 0 for a null archive
    // or a record cut short.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // The argument is not used: the hoard is hidden until the local player
    // has explored its tile.
    void SetHidden(bool hidden) override;
    // Shown to its owner, else only while the local player sees the tile.
    bool UpdateHidden() override;
    // The fog look: fog fade, shadows, effects and the HUD marker.
    void UpdateGraphicLook() override;
    // Nothing while covered.
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override;
    void RemoveGraphic() override;
    void HideGraphic() override;
    void ShowGraphic() override;
    void ApplyGraphicState(CDrawContext* drawContext, void* unused = nullptr) override;
    // Makes the tile-design node, the cloth-map icon and the HUD marker;
    // nothing without a type or while covered, and no node for a type the
    // local player has not unlocked.
    void BuildGraphic(CDrawContext* drawContext) override;
    // The effect triggers of the design drawn on the hoard's tile (borrowed
    // from the design registry); null while covered, in the basic look and
    // without a type or a registered design.
    const std::vector<CEffectTriggerDef*>* GetAmbientEffects() const override;

    // The local player's action (PerformAction with the local player).
    int PerformAction(int32_t action) override;
    // 1 lore-book entry, 2 build a harvesting improvement for the player
    // who can pay its cost (posted as "Event_BuildWildImprovement"), 3 raze
    // (posted as "Event_RazeResourceHoard"); 1 when carried out or posted,
    // 0 otherwise.
    int PerformAction(int32_t action, int32_t playerIndex);

    // Releases the type, zeroes the reserved values and the covered flag,
    // resets the influence (1.0, radius 1, no environment) and removes the
    // HUD marker.
    void Reset();
    // Keeps the type (reference added), its name, its influence and picks
    // the tile design. Nothing for null.
    void SetResourceType(CResourceType* type);
    // Covered: off the sector mapper and its graphic switched off.
    void SetCoveredByImprovement(int32_t covered);
    int32_t IsCoveredByImprovement() const { return m_CoveredByImprovement; }

    // With a reference for the caller, or null.
    CResourceType* GetResourceType() const;
    // Borrowed; null without a type.
    const CResourceType* PeekResourceType() const { return m_ResourceType; }
    // -1 without a type.
    int32_t GetResourceTypeIndex() const;
    // The type's internal name (the saved name); empty without a type.
    const std::string& GetResourceTypeName() const { return m_ResourceName; }
    // Null without a type.
    const char* GetResourceInternalName() const;
    // The type's "Type" word equals name exactly (with case); false for an
    // empty word.
    bool IsResourceKind(const char* name) const;
    int32_t IsShard() const;
    bool IsLifeShard() const;
    bool IsDeathShard() const;
    // Empty texts without a type.
    std::string GetResourceDisplayName() const;
    std::string GetResourceDescription() const;
    std::string GetResourceLongDescription() const;
    // The type's "Type" word; null without a type.
    const char* GetResourceName() const;
    // The medallion pictures for the environment of the hoard's tile;
    // empty without a type.
    std::string GetMedallionImage() const;
    std::string GetMedallionBorderImage() const;
    // Without a local player every hoard shows; a shard always; otherwise
    // once the local player has unlocked the type.
    bool IsShownToLocalPlayer() const;
    // No improvement type serving the kind is open to the local player yet.
    bool IsLockedForLocalPlayer() const;
    // The design drawn for the hoard: the one picked with the type.
    const std::string& GetTileDesignName() const { return m_TileDesignName; }
    // The design for the tile's terrain when the type names one, else the
    // picked design.
    std::string GetTileDesignForTile() const;

    // Borrowed; null without a marker.
    CSceneNode* PeekHudIcon() const { return m_HudIcon; }
    int32_t IsHudIconLocked() const { return m_HudIconLocked; }
    float GetReservedA() const { return m_ReservedA; }

    // While set, every hoard refreshes its HUD marker in ApplyGraphicState.
    static void SetDisplayOptionChanged(int32_t changed);
    static int32_t GetDisplayOptionChanged();

private:
    void UpdateHudIcon();
    // The marker's visibility: the option on and the hoard not hidden.
    void ShowHudIconByOption(bool condition);
    void RemoveHudIcon();
    void PutClothMapIcon() const;
    void TakeClothMapIcon() const;
    // The environment code of the hoard's tile; 0 off the map.
    int32_t GetTileEnvironment() const;
    // The ground position (x, y) the graphic stands at.
    void GetGraphicGround(const SVector3& position, float& x, float& y) const;

    CResourceType* m_ResourceType = nullptr;   // one reference
    std::string m_ResourceName;
    float m_ReservedA = 0.0f;                  // carried through the record only
    float m_ReservedB = 0.0f;
    int32_t m_ReservedC = 0;
    int32_t m_CoveredByImprovement = 0;
    int32_t m_ReservedD = 0;
    CSceneNode* m_HudIcon = nullptr;           // one reference; not saved
    int32_t m_HudIconLocked = 0;               // the lock state the marker shows
    std::string m_TileDesignName;              // picked once with the type
};

// Installs the hoard constructor in the game object factories, so that
// CreateShardObject and CreateResourceHoardObject make a CResourceHoard.
void RegisterResourceHoardFactory();
