#pragma once

#include "engine/AttachedEffectList.h"
#include "engine/Core/CoreRefCount.h"
#include "engine/Core/GridPoint.h"
#include "engine/Core/Vector3.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CDrawContext;
class CSaveArchive;
class CSceneNode;
class CSectorMapper;
class CSoundEmitter;

// The program-wide running number that every game object (and every game
// modifier instance) takes at construction; the first is 1. Any thread.
uint32_t NextGameObjectSerial();

// The root of every object that stands on a map (units, city tiles,
// improvements, terrain objects, huts, tactical units...): serial and id,
// owner, kind, state flags, world position and facing, hit points, sight
// and territory influence, a graphic driven by double-buffered request
// words, a positional sound source, and save/load of all of it.
//
// Placement: the creator sets the mapper (SetSectorMapper), files the
// object with the mapper's AddObject, then sets owner and position; every
// later move re-files it through NotifyMapperMoved.
//
// Graphics: game changes never touch the graphic; they set request bits in
// the write bank, and ApplyGraphicState, once per frame on the game thread,
// swaps the banks and carries out what the read bank asks.
//
// Ownership: the mapper is borrowed (the map keeps it alive longer than its
// objects); the graphic holds one reference; the sound source and the
// attached-effect list are owned; attached objects hold one reference each
// until ReleaseAttachedObjects.
//
// Threads: the graphic operations are game thread only and log a warning
// otherwise; the request setters may be called from any thread (no lock:
// one writer at a time is the caller's affair). The serial counter is
// atomic, so objects may be made on any thread. Nothing else is locked.
class CBasicGameObject : public CCoreRefCount
{
public:
    // State flags.
    static constexpr uint32_t FLAG_REGISTERED = 0x1;
    static constexpr uint32_t FLAG_SELECTED = 0x2;
    static constexpr uint32_t FLAG_RESERVED_4 = 0x4;
    static constexpr uint32_t FLAG_RESERVED_10 = 0x10;
    static constexpr uint32_t FLAG_MOUSE_HOVERED = 0x20;
    static constexpr uint32_t FLAG_ON_SCREEN = 0x40;
    static constexpr uint32_t FLAG_IN_VIEW = 0x80;
    static constexpr uint32_t FLAG_DESTROYED = 0x100;
    static constexpr uint32_t FLAG_HIDDEN = 0x200;

    // Graphic request bits.
    static constexpr uint32_t REQUEST_LOOK_UPDATE = 0x1;
    static constexpr uint32_t REQUEST_POSITION_UPDATE = 0x2;
    static constexpr uint32_t REQUEST_REBUILD = 0x4;
    static constexpr uint32_t REQUEST_REMOVE = 0x8;
    static constexpr uint32_t REQUEST_HIDE = 0x10;
    static constexpr uint32_t REQUEST_SHOW = 0x20;
    static constexpr uint32_t REQUEST_SELECTION_LOOK = 0x40;
    static constexpr uint32_t REQUEST_SELECTION_LOOK_OFF = 0x80;
    static constexpr uint32_t REQUEST_DETAIL_REFRESH_A = 0x100;
    static constexpr uint32_t REQUEST_DETAIL_REFRESH_B = 0x200;

    // Distance metrics of ComputeTileDistance and its kin; any other value
    // is the larger of |dx| and |dy|.
    static constexpr int32_t METRIC_MANHATTAN = 1;
    static constexpr int32_t METRIC_EUCLIDEAN = 2;
    static constexpr int32_t METRIC_CHEBYSHEV = 0;

    // Tile size used when the object has no mapper, in world units.
    static constexpr float DEFAULT_TILE_SIZE = 100.0f;
    // Load refuses a larger known-by set: there are at most 32 players.
    static constexpr int32_t MAX_KNOWN_BY_PLAYERS = 64;

    CBasicGameObject();
    // Removes the graphic and deletes the sound source. The attached
    // objects must have been released (ReleaseAttachedObjects) before.
    ~CBasicGameObject() override;
    CBasicGameObject(const CBasicGameObject&) = delete;
    CBasicGameObject& operator=(const CBasicGameObject&) = delete;

    // Marks destroyed, takes the object out of its mapper (when it leaves
    // the mapper on removal), releases the attached objects, stops the
    // sound and requests the graphic's removal.
    virtual void RemoveFromWorld();
    // 1 when the record was read whole; on 0 (logged) the object may hold a
    // partly read state and should be discarded. The sector index is not
    // restored: the loader files the object anew through AddObject.
    virtual int Load(CSaveArchive* archive);
    // 1, or 0 for a null archive or a failed write.
    virtual int Save(CSaveArchive* archive);
    virtual int PerformAction(int32_t code);
    virtual void SetOwner(int32_t player);
    virtual bool IsMobile() const;
    virtual bool CanEnterTile(int32_t x, int32_t y, int32_t flag);
    virtual bool CanCrossTile(int32_t x, int32_t y);
    virtual void SetPosition(const SVector3& position);
    // Also hands the position to the sound source, made if needed.
    virtual void SetPosition(float x, float y, float z);
    // Offsets in world units from the tile's centre; the height becomes 0.
    virtual void SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY, bool refreshSight);
    virtual void SetRotation(const SVector3& rotation);
    virtual void OnRotationChanged();
    virtual void ApplyFacing();
    // A negative value is stored as 0.
    virtual void SetHitPoints(int32_t value);
    virtual int32_t GetMaxHitPoints() const;
    // Capped at the maximum; reaching 0 destroys the object. Returns the
    // new hit points.
    virtual int32_t ChangeHitPoints(int32_t delta);
    virtual void NotifyMapperMoved();
    virtual int32_t GetSightRadius() const;
    virtual float GetInfluenceStrength() const;
    virtual void SetDestroyed(bool destroyed, bool removeSight);
    virtual void IncrementCounter();
    virtual int32_t GetCounter() const;
    virtual void SetRegistered(bool registered);
    // Gives back the references this object holds on other game objects
    // (groups, armies), so that objects holding each other are freed when a
    // game ends. Nothing by default.
    virtual void DropObjectLinks() {}
    virtual bool IsSelectable() const;
    virtual void SetSelectedLook(bool selected);
    virtual void SetObjectID(int32_t id);
    // Borrowed; does not file the object with the mapper.
    virtual void SetSectorMapper(CSectorMapper* mapper);
    virtual void SetHidden(bool hidden);
    // Recomputes the hidden-in-fog flag from the local player's sight;
    // returns it.
    virtual bool UpdateHidden();
    virtual void UpdateSightSource(bool remove);
    virtual void ApplyInfluence(bool withdraw);
    virtual void RefreshLookIfShown();
    virtual void OnOwnerChanged();

    // Graphic operations carried out by ApplyGraphicState. Game thread only.
    virtual void UpdateGraphicLook();
    virtual void SetGraphicPosition(const SVector3& position, const SVector3& rotation);
    virtual void RebuildGraphic(CDrawContext* drawContext);
    virtual void RemoveGraphic();
    virtual void HideGraphic();
    virtual void ShowGraphic();
    virtual void ShowSelectionLook();
    virtual void HideSelectionLook();
    virtual void RefreshDetailA(CDrawContext* drawContext);
    virtual void RefreshDetailB(CDrawContext* drawContext);

    // Request setters: write the value into their bit of the write bank.
    // Look, position, show and selection look turn a pending removal into a
    // rebuild instead of setting their own bit; hide and show, and the two
    // selection looks, clear each other's bit in any case.
    virtual void RequestLookUpdate(bool value);
    virtual void RequestPositionUpdate(bool value);
    virtual void RequestRebuild(bool value);
    // True also clears a pending rebuild.
    virtual void RequestRemoveGraphic(bool value);
    virtual void RequestHide(bool value);
    virtual void RequestShow(bool value);
    virtual void RequestSelectionLook(bool value);
    virtual void RequestSelectionLookOff(bool value);
    virtual void RequestDetailRefreshA(bool value);
    virtual void RequestDetailRefreshB(bool value);

    // The matching bit of the write bank.
    virtual bool IsLookUpdateRequested() const;
    virtual bool IsPositionUpdateRequested() const;
    virtual bool IsRebuildRequested() const;
    virtual bool IsRemoveRequested() const;
    virtual bool IsHideRequested() const;
    virtual bool IsShowRequested() const;
    virtual bool IsSelectionLookRequested() const;
    virtual bool IsSelectionLookOffRequested() const;
    virtual bool IsDetailRefreshARequested() const;
    virtual bool IsDetailRefreshBRequested() const;

    // Swaps the request banks and carries out the read bank; requests made
    // meanwhile wait for the next pass. unused is ignored. Game thread only.
    virtual void ApplyGraphicState(CDrawContext* drawContext, void* unused = nullptr);
    // The base marks the graphic built and places it; subclasses make their
    // scene nodes here.
    virtual void BuildGraphic(CDrawContext* drawContext);
    virtual bool IsGraphicBuilt() const;
    // With a reference the caller releases, or null.
    virtual CSceneNode* GetGraphic() const;
    // Null in the base; with a reference for the caller otherwise.
    virtual CSceneNode* CreateGraphicFor(CBasicGameObject* object);
    virtual void OnRefreshDetailA(CDrawContext* drawContext);
    virtual void OnRefreshDetailB(CDrawContext* drawContext);

    // Sight (only objects of a human owner have a sight source). The
    // rectangles are in tiles, inclusive.
    virtual void MoveSightSource(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    virtual void UpdateSight();
    virtual void ResizeSightSource(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    virtual void RefreshSightRadius();
    virtual bool RemoveSightSource();
    virtual bool RemoveSightSourceById();

    // Sounds: the source is made on first use; without a sound system
    // (no factory installed) these do nothing.
    virtual void CreateSoundEmitter();
    virtual void PlaySound(const char* name, uint32_t flags);
    // Null without a sound source.
    virtual void* GetSoundHandle() const;
    virtual void StopSound();
    // World axes (x, y on the ground, z the height).
    virtual void SetSoundPosition(float x, float y, float z);
    virtual void SetSoundDistances(float maximum, float minimum);
    virtual void PlaySoundIfInView(const char* name, uint32_t flags);
    // The last sound the object was asked to play, whether a device played
    // it or not (developer tools print it); empty before the first.
    const std::string& GetLastSoundAsked() const { return m_LastSoundAsked; }
    void NoteSoundAsked(const char* name) { m_LastSoundAsked = name != nullptr ? name : ""; }

    // The tile of the position: truncated toward zero, -1 when negative,
    // then divided by the tile size (-0.5 lies on tile 0).
    int32_t GetTileX() const;
    int32_t GetTileY() const;
    CSectorMapper* GetSectorMapper() const { return m_SectorMapper; }
    // The previous sector index takes the current one.
    void SetSectorIndex(int32_t index);
    int32_t GetSectorIndex() const { return m_SectorIndex; }
    int32_t GetPreviousSectorIndex() const { return m_PreviousSectorIndex; }
    // These four need a mapper: -1 without one.
    int32_t GetSectorX() const;
    int32_t GetSectorY() const;
    int32_t GetSectorBlockX() const;
    int32_t GetSectorBlockY() const;
    // The position lies inside the map; false (logged) without a mapper.
    bool InBounds() const;
    void SetFacing(int32_t code);
    int32_t GetFacing() const { return m_Facing; }
    const SVector3& GetRotation() const { return m_Rotation; }
    // One step from the object's tile in the facing direction; a facing
    // outside 0-7 gives the object's own tile.
    void GetFacingTile(int32_t& x, int32_t& y) const;
    static int32_t ComputeTileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t metric);
    int32_t GetDistanceToTile(int32_t x, int32_t y, int32_t metric) const;
    // -1 for null, 0 for this object.
    int32_t GetDistanceTo(const CBasicGameObject* other, int32_t metric) const;
    int32_t GetDistanceToPosition(const SVector3& position, int32_t metric) const;
    // On the untruncated ground coordinates, in world units.
    float GetDistanceToPoint(const SVector3& position, int32_t metric) const;
    bool IsWithinSquareRadius(int32_t radius, int32_t x, int32_t y) const;
    int32_t GetDirectionToTile(int32_t x, int32_t y) const;
    int32_t GetDirectionTo(const SVector3& position) const;
    bool IsHiddenFromLocalPlayer() const;
    bool IsOnScreen() const { return HasFlag(FLAG_ON_SCREEN); }
    bool UpdateOnScreenFlag();
    bool UpdateInViewFlag(bool onlyIfRegistered);
    // False for -1; true for the owner.
    bool IsKnownByPlayer(int32_t player) const;
    void AddKnownByPlayer(int32_t player);
    // True when the object moved.
    bool SnapToTileCentre();
    // A random tile of the square of the radius around (x, y), other than
    // (x, y) and the object's own tile, passing the asked tests; (-1, -1)
    // when there is none. The radius is taken as at most 256 tiles.
    CGridPoint PickTileNear(int32_t x, int32_t y, int32_t radius, bool testEnter, bool testCross);
    void ReleaseAttachedObjects();

    // Plain state.
    uint32_t GetSerial() const { return m_Serial; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    // Two texts carried and saved with the name; the base gives them no meaning.
    const std::string& GetSecondText() const { return m_SecondText; }
    void SetSecondText(const std::string& text) { m_SecondText = text; }
    const std::string& GetThirdText() const { return m_ThirdText; }
    void SetThirdText(const std::string& text) { m_ThirdText = text; }
    int32_t GetObjectID() const { return m_ObjectID; }
    int32_t GetOwner() const { return m_Owner; }
    int32_t GetKind() const { return m_Kind; }
    // Only while the object is not filed: the mapper files by kind.
    void SetKind(int32_t kind) { m_Kind = kind; }

    uint32_t GetFlags() const { return m_Flags.load(std::memory_order_relaxed); }
    bool HasFlag(uint32_t flag) const { return (m_Flags.load(std::memory_order_relaxed) & flag) != 0; }
    // Writes bits without the side effects of the named setters (the
    // mapper's mouse-hit walk sets and clears the hovered bit this way).
    void WriteFlag(uint32_t flag, bool value);
    bool IsRegistered() const { return HasFlag(FLAG_REGISTERED); }
    bool IsSelected() const { return HasFlag(FLAG_SELECTED); }
    bool IsDestroyed() const { return HasFlag(FLAG_DESTROYED); }
    bool IsHidden() const { return HasFlag(FLAG_HIDDEN); }
    bool IsInView() const { return HasFlag(FLAG_IN_VIEW); }

    const SVector3& GetPosition() const { return m_Position; }
    int32_t GetHitPoints() const { return m_HitPoints; }
    void SetMaxHitPoints(int32_t value) { m_MaxHitPoints = value; }
    void SetSightRadius(int32_t radius) { m_SightRadius = radius; }
    bool GetExertsInfluence() const { return m_ExertsInfluence; }
    void SetExertsInfluence(bool value) { m_ExertsInfluence = value; }
    void SetInfluenceStrength(float strength) { m_InfluenceStrength = strength; }
    int32_t GetInfluenceRadius() const { return m_InfluenceRadius; }
    void SetInfluenceRadius(int32_t radius) { m_InfluenceRadius = radius; }
    int32_t GetInfluenceSource() const { return m_InfluenceSource; }
    void SetInfluenceSource(int32_t source) { m_InfluenceSource = source; }
    bool GetAbsoluteGraphicPlacement() const { return m_AbsoluteGraphicPlacement; }
    void SetAbsoluteGraphicPlacement(bool value) { m_AbsoluteGraphicPlacement = value; }
    bool GetLeavesMapperOnRemoval() const { return m_LeavesMapperOnRemoval; }
    void SetLeavesMapperOnRemoval(bool value) { m_LeavesMapperOnRemoval = value; }
    int32_t GetSightTileX() const { return m_SightTileX; }
    int32_t GetSightTileY() const { return m_SightTileY; }
    void SetSightTile(int32_t x, int32_t y);
    const std::set<int32_t>& GetKnownByPlayers() const { return m_KnownBy; }

    CAttachedEffectList& GetAttachedEffects() { return m_AttachedEffects; }
    // Takes a reference on a non-null object, released by ReleaseAttachedObjects.
    void AttachObject(CCoreRefCount* object);
    size_t GetAttachedObjectCount() const { return m_AttachedObjects.size(); }
    bool HasSoundEmitter() const { return m_SoundEmitter != nullptr; }

    // The word of the write bank (read bank: empty outside a pass).
    uint32_t GetPendingRequests() const { return m_RequestBanks[m_WriteBank][0]; }

protected:
    // Takes a reference on the new graphic and releases the old one; for
    // subclasses' BuildGraphic.
    void SetGraphic(CSceneNode* graphic);
    CSceneNode* PeekGraphic() const { return m_Graphic; }
    void SetGraphicBuilt(bool built) { m_GraphicBuilt = built; }

private:
    // Writes one request bit of the write bank; a pending removal becomes a
    // rebuild instead when turnsRemovalIntoRebuild.
    void WriteRequest(uint32_t bit, bool value, bool turnsRemovalIntoRebuild, uint32_t clearBits);
    bool TestRequest(uint32_t bit) const;
    // The three steps of a build shared by the pass and RebuildGraphic.
    void BuildAndHideIfNeeded(CDrawContext* drawContext, bool hideRequested);
    int32_t PositionToTileX(float x) const;
    int32_t PositionToTileY(float y) const;
    // The sector scene node for the object's sector with a reference, or null.
    CSceneNode* GetSectorNode() const;
    // Hides, detaches and releases the graphic; the shared body of
    // RemoveGraphic and the destructor.
    void DropGraphic();
    // Hands the sectors of a tile rectangle, and those around the sight
    // tile when asked, to the mapper's hidden-flag refresh.
    void RefreshHiddenAround(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool aroundSightTile);
    bool IsOwnerHuman() const;

    uint32_t m_Serial;
    std::string m_Name;
    std::string m_SecondText;
    std::string m_ThirdText;
    int32_t m_ObjectID = -1;
    int32_t m_Owner = -1;
    int32_t m_Kind = 1;
    // Read by the computer players' searches on their threads while the game
    // thread registers and destroys objects: each flag word is one atomic.
    std::atomic<uint32_t> m_Flags{FLAG_REGISTERED};
    int32_t m_Counter = 0;
    SVector3 m_Position;
    SVector3 m_Rotation;         // radians about the graphic's x, y, z
    int32_t m_Facing = 0;
    int32_t m_SectorIndex = -1;
    int32_t m_PreviousSectorIndex = -1;
    std::set<int32_t> m_KnownBy;
    int32_t m_SightRadius = 3;   // in tiles
    bool m_ExertsInfluence = false;
    float m_InfluenceStrength = 0.0f;
    int32_t m_InfluenceRadius = 0;   // in tiles
    int32_t m_InfluenceSource = -1;
    bool m_AbsoluteGraphicPlacement = true;
    int32_t m_HitPoints = 0;
    int32_t m_MaxHitPoints = 0;
    CAttachedEffectList m_AttachedEffects;
    int32_t m_SightTileX = -1;
    int32_t m_SightTileY = -1;
    CSectorMapper* m_SectorMapper = nullptr;
    std::vector<CCoreRefCount*> m_AttachedObjects;   // one reference each
    std::unique_ptr<CSoundEmitter> m_SoundEmitter;
    std::string m_LastSoundAsked;
    CSceneNode* m_Graphic = nullptr;                 // one reference
    bool m_GraphicBuilt = false;
    bool m_LeavesMapperOnRemoval = true;
    uint32_t m_RequestBanks[2][2] = {{0, 0}, {0, 0}};   // the second word carries nothing
    int32_t m_ReadBank = 0;
    int32_t m_WriteBank = 1;
};
