#pragma once

#include "engine/BasicGameObject.h"
#include "game/Objects/QueuedEffect.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CEffectTriggerDef;
class CSelectionCursorNode;

// The game's base of every map object the player can select: units (through
// CMobileGameObject), improvements, huts, dungeons, quest locations, hoards,
// props, rivers, mountains and forests. Over the engine's object it adds the
// selection ring (textured by the local player's relation to the owner and
// tinted with the owner's colour), a group of carried objects (an army's
// members, a transport's passengers), terrain following by map layer,
// ambient and queued effects, a random selection sound and a few world
// queries (nearest city, continent, owner's standing).
//
// Group: each member holds one reference and is off the map (unregistered)
// while in the group; UnloadGroup puts the members back on a tile.
//
// Threads: the graphic operations are game thread only and log a warning
// otherwise; the rest belongs to the thread that owns the world's model.
class CSelectableObject : public CBasicGameObject, private IAttachedEffectListListener
{
public:
    // Which map gives the object its height.
    static constexpr int32_t MAP_LAYER_WORLD = 0;
    static constexpr int32_t MAP_LAYER_TACTICAL = 1;
    // A water object's ring floats at this height on the world map.
    static constexpr float WATER_CURSOR_HEIGHT = 18.0f;
    // FindNearestCity's distance when no city was found.
    static constexpr uint32_t NO_CITY_DISTANCE = 4294967295u;
    // Added to the distance of a city on another continent.
    static constexpr uint32_t OTHER_CONTINENT_PENALTY = 1000;

    CSelectableObject();
    // Releases every group member; takes the selection ring down.
    ~CSelectableObject() override;

    // The base record, then the water flag and the map layer. Null: 0.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    void SetDestroyed(bool destroyed, bool removeSight) override;
    // Takes the object out of the map view's selection first.
    void SetRegistered(bool registered) override;
    bool IsSelectable() const override;
    void UpdateGraphicLook() override;
    // Takes the height from the terrain of the object's map layer.
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override;
    void RemoveGraphic() override;
    void ShowSelectionLook() override;
    void HideSelectionLook() override;
    // Remembers the draw context, then spawns the queued effects.
    void ApplyGraphicState(CDrawContext* drawContext, void* unused = nullptr) override;

    // ---- New operations ----
    // Builds the ring once the object's graphic is built; the old one goes.
    virtual void BuildSelectionCursor();
    virtual void CreateSelectionParticle();
    // 1 when the object joined; 0 for null, a member already, or another
    // owner's object (unless mixed owners are allowed). The joiner leaves
    // the map; an owner-less group takes the joiner's owner.
    virtual int AddToGroup(CBasicGameObject* object);
    // Puts every live member on the tile (facing -1 keeps theirs; a
    // destination of -1 gives none), then empties the group. 0 and the group
    // untouched for a tile of -1, an empty group or without a world.
    virtual int UnloadGroup(int32_t tileX, int32_t tileY, int32_t facing, int32_t destX, int32_t destY);
    virtual int IsGroupEmpty() const;
    virtual uint32_t GetGroupedObjectCount() const;
    virtual const std::string& GetGroupDescription();
    virtual int HasGroup() const;
    // Whether any member may move onto the tile (movement domain of the tile).
    virtual int CanGroupEnterTile(int32_t tileX, int32_t tileY);
    // The first member's path test between two tiles; 0 without members.
    virtual int CanGroupLeaderPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    // With a reference for the caller, or null.
    virtual CBasicGameObject* GetGroupedObject(uint32_t index) const;
    virtual void RemoveGroupedObject(uint32_t index);
    virtual void RemoveAllGroupedObjects();
    // Empties the group.
    void DropObjectLinks() override;
    virtual int IsInGroup(const CBasicGameObject* object) const;
    // 1 when a sound was asked for; 0 without selection sounds.
    virtual int PlaySelectionSound();
    // The effect triggers of the ambient effects (borrowed from the tile
    // design, which the registry keeps); null here.
    virtual const std::vector<CEffectTriggerDef*>* GetAmbientEffects() const;
    virtual void PlaceSelectionParticle();
    virtual void PlaceSelectionCursor();
    virtual void TintSelectionCursor();
    virtual void QueueEffect(const char* effectName, float scale, float offsetX, float offsetY, float offsetHeight);

    // ---- Other operations ----
    void RemoveSelectionCursor();
    // On: resumes the ambient effects, or makes them from GetAmbientEffects
    // when the attached list holds none (first time, or emptied since by a
    // rebuild); off: pauses them. Nothing when the state does not change.
    void SetAmbientEffectsActive(bool on, float scale);
    // Ends the attached effects (the list's Clear), then
    // SetAmbientEffectsActive: when on they are made again from the
    // object's current GetAmbientEffects (after a change of design).
    void RestartAmbientEffects(bool on, float scale);
    // Hands the queue to the effect manager (unless the object is hidden from
    // the local player) and empties it; without an effect manager the queue stays.
    void SpawnQueuedEffects(CDrawContext* drawContext);
    // The three ring textures for the local player's relation to the owner;
    // all empty without the global definitions or without a local player
    // (when the owner is not the local player).
    void GetSelectionCursorTextures(std::string& texture, std::string& tintable, std::string& animated) const;
    // Cities come with a reference the caller releases; null and
    // NO_CITY_DISTANCE when none (also without a world).
    CCity* FindNearestCity(uint32_t& distance, bool ownCitiesOnly, const CCity* skip) const;
    CCity* FindNearestCityToTile(uint32_t& distance, int32_t tileX, int32_t tileY, bool ownCitiesOnly,
                                 const CCity* skip) const;
    CCity* FindNearestHostileCity(uint32_t& distance) const;
    CCity* FindNearestCityOfOwner(int32_t player) const;
    int IsOwnerKingdom() const;
    int IsOwnerEmpire() const;
    // -1 without a sector mapper or off the map.
    int32_t GetContinentID() const;

    // Plain state.
    void SetMixedOwnerGroup(bool allowed) { m_MixedOwnerGroup = allowed ? 1 : 0; }
    void SetWaterObject(bool water) { m_WaterObject = water ? 1 : 0; }
    bool IsWaterObject() const { return m_WaterObject != 0; }
    void SetMapLayer(int32_t layer) { m_MapLayer = layer; }
    int32_t GetMapLayer() const { return m_MapLayer; }
    void AddSelectionSound(const std::string& name) { m_SelectionSounds.push_back(name); }
    void ClearSelectionSounds() { m_SelectionSounds.clear(); }
    const std::vector<std::string>& GetSelectionSounds() const { return m_SelectionSounds; }
    // Borrowed: the object keeps its reference.
    CSelectionCursorNode* PeekSelectionCursor() const { return m_SelectionCursor; }
    CDrawContext* GetDrawContext() const { return m_DrawContext; }
    const std::vector<SQueuedEffect>& GetQueuedEffects() const { return m_QueuedEffects; }
    bool AreAmbientEffectsActive() const { return m_AmbientEffectsState != 0; }

protected:
    // The hide step the map objects share: a graphic the local player may
    // not see goes out of the scene, one it may see fades out; its attached
    // effects go off either way. Nothing without a graphic.
    void HideGraphicForFog();
    // A terrain-like object is hidden until the local player has explored
    // its tile: SetHiddenUntilExplored shows and refreshes it once explored
    // (asking to hide it otherwise); UpdateHiddenUntilExplored only sets
    // the hidden flag and answers it.
    void SetHiddenUntilExplored();
    bool UpdateHiddenUntilExplored();
    // The terrain height under a ground position of the object's map layer.
    float GetTerrainHeight(float x, float y) const;
    // Puts a ring built by a subclass in place of the old one (which goes),
    // taking the caller's reference; null only removes the old one.
    void SetSelectionCursor(CSelectionCursorNode* cursor);

private:
    // Whatever emptied the attached list ended the ambient effects with the
    // rest: they count as not made and off, so the next switch on makes
    // them again (once) from the object's current design.
    void OnAttachedEffectsCleared() override;

    // The members; null until the first joins. One reference each.
    std::unique_ptr<std::vector<CBasicGameObject*>> m_Group;
    int32_t m_MixedOwnerGroup = 0;
    int32_t m_WaterObject = 0;
    std::string m_GroupDescription;
    std::vector<std::string> m_SelectionSounds;
    CSelectionCursorNode* m_SelectionCursor = nullptr;   // one reference
    CDrawContext* m_DrawContext = nullptr;               // borrowed from the draw manager
    int32_t m_MapLayer = MAP_LAYER_WORLD;
    int32_t m_AmbientEffectsCreated = 0;
    int32_t m_AmbientEffectsState = 0;
    std::vector<SQueuedEffect> m_QueuedEffects;
};

// 1 when each component differs by at most 0.0001.
int ArePositionsNearlyEqual(const SVector3& position, const SVector3& other);
