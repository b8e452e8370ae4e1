#pragma once

#include "engine/Core/RecursiveLock.h"
#include "engine/Core/Vector3.h"
#include "engine/Data/DataDefObject.h"
#include "game/Map/SubTileData.h"
#include "game/TileDesigns/TileDesignGraphicKey.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CEffectTriggerDef;
class COrvaneGameModifier;
class CSaveArchive;
class CSceneNode;
class CTileDesignObject;
class CTileDesignPath;
class CTileDesignPathWaypoint;
class CXMLFileCreator;

// The decoration that stands on one map tile or some of its quarters: the
// prop objects placed on it, the named paths walkers follow over it, the
// effects it starts, the game modifiers it carries, its ground decal and
// shadow textures and up to 18 colours that override its models' material
// colours. Read from a "TileDesign" element (one design a file, root
// "TileDesigns") or from the definition image; each design can write
// itself into a file of its own.
//
// The design holds one reference on each object, path, effect trigger and
// modifier; each object and path in its lists has the design as holder and
// holds a reference on it, so an owner empties a design (Clear, ClearData)
// before it drops its last reference.
// Objects and paths read from XML are staged by the tile design manager
// under "<design><element name>" and only get the design as holder: the
// manager's linking after loading adds copies (AddObjectCopy, AddPathCopy).
// An effect trigger may be shared with clones of the design.
//
// The graphic cache maps a key (TileDesignGraphicKey.h) to the graphic the
// graphics layer built for the design in those colours, scene and light,
// one reference each; colour slots without an override take the caller's
// colours (and keep them until the next caller fills them again).
//
// Threads: loading fills a design before anything else sees it and takes no
// lock. Afterwards the game thread edits it while a graphics thread may
// read it: the object lock guards the object list, the path lock the path
// list, the cache lock the graphic cache and the override colours the
// cache fills; each is taken only while the draw manager runs a graphics
// thread, is re-entrant, and the order is cache lock, object lock, then an
// object's own lock. The counts are read under their list's lock. The
// graphics thread calls the cache operations; the editing runs on the game
// thread.
class CTileDesign : public CDataDefObject
{
public:
    static constexpr const char* TAG = "TileDesign";
    static constexpr int32_t TYPE_ID = 42;
    static constexpr int32_t COLOR_SLOT_COUNT = 18;
    // The tile the footprint is measured on, world units.
    static constexpr uint32_t TILE_SIZE = 100;

    // The defaults; the shadow transparency from the global constants when
    // they are loaded, else 0.5.
    CTileDesign();
    // Clear.
    ~CTileDesign() override;

    // The material colour slot's name ("FACTION" ... "CLIFFSIDE"); null
    // outside 0..17.
    static const char* GetColorSlotName(int32_t slot);

    // The archive record. Load replaces the lists; every count is bounded by
    // the bytes left and colour counts above 18 are refused. 1 when the whole
    // record was read; 0 for a null archive, or after an "ERROR: " line for a
    // record cut short or hostile, and then the design is left empty.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Null: objects and paths read again find their staged elements in the
    // tile design manager's staging.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Objects and paths get this design as holder (not listed, 1); effect
    // triggers and game modifiers are appended (1); anything else 0.
    int AddChild(CDataDefObject* child) override;
    // A new effect trigger for "EffectTrigger" (any case), a new game
    // modifier named name for the modifier tag; one reference for the
    // caller. Null for other tags.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // 1 for a tag of the design, else 0; either way the design counts as
    // set from XML.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // The design alone in a new file of root "TileDesigns". E_FAIL when the
    // file exists and overwrite is 0 (the modified flag stays); else the
    // writer's result, and the modified flag is lowered.
    HRESULT WriteXML(const char* path, int overwrite) override;
    // Back to a new design: Clear and the defaults.
    void ClearData() override;
    // Fills a "TileDesign" element already made. Objects are written as
    // "_obj<i>" and paths renamed "_path<i>" by their list position.
    int WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node element);

    // --- graphic cache (TileDesignGraphicCache.cpp) ---
    // colours holds count colours, one per slot from 0 (at most 18 are
    // used); keyDefinition may be null. Every found graphic comes with one
    // reference for the caller.
    // The graphic of the key made from the override colours and, in the
    // slots without one, the caller's colours (the design is not changed);
    // null when none is cached.
    CSceneNode* GetGraphic(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                           const CDataDefObject* keyDefinition, const STileDesignLighting& lighting);
    bool HasGraphic(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                    const CDataDefObject* keyDefinition, const STileDesignLighting& lighting);
    // Fills the slots without an override from colours, then GetGraphic
    // with the design's 18 colours.
    CSceneNode* GetGraphicWithDefaults(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                                       const CDataDefObject* keyDefinition, const STileDesignLighting& lighting);
    // Fills the unset slots, then caches the graphic (one reference) under
    // the key of the design's first count colours; a graphic cached under
    // that key before leaves its scene parent and is released after the new
    // one is in place. Null does nothing.
    void RegisterGraphic(CSceneNode* graphic, const CSceneNode* scene, const SDefColor* colours, int32_t count,
                         const CDataDefObject* keyDefinition, const STileDesignLighting& lighting);
    // Fills the unset slots; the graphic of the key of the design's 18
    // colours leaves its scene parent and the cache.
    void RemoveGraphic(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                       const CDataDefObject* keyDefinition, const STileDesignLighting& lighting);
    // Each cached graphic is reset (the scene sink), leaves its scene parent
    // and is released; the cache is emptied.
    void ClearGraphics();
    // ClearGraphics, and every object releases its own graphics.
    void ClearAllGraphics();
    // ClearAllGraphics when the scene shows no instance of the design and
    // the cache holds something.
    void FreeGraphicsIfUnused();
    size_t GetGraphicCount();
    // The colours of the first outCount slots (at most 18) as a key uses
    // them: the override colour where set, else the given colour, else (past
    // the given ones, or for null) the colour the last caller filled in.
    void GetKeyColors(const SDefColor* colours, int32_t count, SDefColor* out, int32_t outCount) const;

    // --- editing (TileDesignEditing.cpp) ---
    // Appends a copy of an object (its definition, name, placement, LOD band
    // and flags) with this design as holder, and raises the modified flag
    // (and the animated flag for a turning object). The slots without an
    // override first take the given colours; with a scene, the cached
    // graphic of the key (design colours, count, key definition, lighting,
    // scene) gets the copy through the scene sink. Null lighting is the
    // world's default. 0 for null.
    int AddObjectCopy(const CTileDesignObject* source, const SDefColor* colours = nullptr, int32_t count = 0,
                      const CDataDefObject* keyDefinition = nullptr, const STileDesignLighting* lighting = nullptr,
                      const CSceneNode* scene = nullptr);
    // Takes the object at the index out of the list first, then out of every
    // cached graphic, drops its holder and its graphics and releases it.
    // An index outside the list does nothing.
    void RemoveObject(uint32_t index);
    // RemoveObject of the first object of that internal name, any case.
    void RemoveObjectByName(const char* name);
    // A new empty path of that own name, held by the list (the caller gets
    // no reference of its own); null when the design has a path of that name.
    CTileDesignPath* AddPath(const char* name);
    // Appends a copy of a path with copies of its waypoints. 1; -1 for null
    // or a path of a name the design already has.
    int AddPathCopy(const CTileDesignPath* source);
    // Appends a copy of the waypoint to the path at the index; a path
    // graphic gets the point (and for the first, a lead-in point 0.0001
    // back along the direction at time 0). 1, or 0 for an index outside
    // the list (-1 included) or a null waypoint.
    int AddWaypointCopyToPath(int32_t pathIndex, const CTileDesignPathWaypoint* waypoint);
    int AddWaypointToPath(int32_t pathIndex, const SVector3& position, const SVector3& direction,
                          float timeToWaypoint, int32_t animationID);
    // A new trigger named after the effect and its index ("%s%d"); its
    // index, or -1.
    int32_t AddEffectTrigger(const char* effectName, const float localPosition[3], const float localTarget[3],
                             float scale, int32_t indefiniteRepeat, int32_t spawnOnCreation);
    // true when the first trigger of that name (name hash) was removed.
    bool RemoveEffectTrigger(const char* name);
    // Every path and object loses its holder link (the cycle through the
    // design is broken), then ClearGraphics; the lists stay.
    void DetachChildren();
    // Drops every effect trigger, object, path, cached graphic and game
    // modifier; elements still referenced elsewhere afterwards are logged.
    void Clear();
    // Counts the objects by LOD band (1..7). The number of objects in bands
    // 5 to 7; 0 (with the counts logged) when that is below half of all.
    int ReportObjectDetail();

    // --- lists ---
    // Under the list's lock while a graphics thread runs: an edit may be
    // growing the list.
    uint32_t GetObjectCount() const;
    uint32_t GetPathCount() const;
    // With a reference for the caller, or null out of range / not found.
    CTileDesignObject* GetObject(uint32_t index);
    // The first object of that internal name, any letter case.
    CTileDesignObject* FindObject(const char* name);
    CTileDesignPath* GetPath(uint32_t index);
    // The first path of that own name, any letter case.
    CTileDesignPath* FindPath(const char* name);
    // With a reference for the caller; null for an index out of range.
    CEffectTriggerDef* GetEffectTrigger(int32_t index) const;
    // Borrowed, for CAttachedEffectList::AttachTriggers; the design keeps them.
    const std::vector<CEffectTriggerDef*>& GetEffectTriggers() const { return m_EffectTriggers; }
    const std::vector<COrvaneGameModifier*>& GetGameModifiers() const { return m_GameModifiers; }
    // What the design's modifiers do to a defending unit's stat: sum,
    // product and percent (0, 1, 0 to start) over the "City" modifiers of
    // "AdjustDefendingUnit" and the "Unit" modifiers of "AdjustUnitStat"
    // whose StrVal is the stat. true when any modifier applied.
    bool GetDefenseModifiers(const char* stat, float& sum, float& product, float& percent) const;

    // --- fields ---
    // Stores the mask and sizes the footprint to its part of a 100 x 100 tile.
    void SetSubTileFlags(uint32_t mask);
    uint32_t GetSubTileFlags() const { return m_SubTileData.m_Value; }
    const SubTileData& GetSubTileData() const { return m_SubTileData; }
    void SetFootprintSize(float width, float depth);
    float GetFootprintWidth() const { return m_FootprintWidth; }
    float GetFootprintDepth() const { return m_FootprintDepth; }
    // Slots above 17 are ignored.
    void SetOverrideColor(int32_t slot, const float rgba[4]);
    // 1 with the colour copied when the slot's colour is set, else 0.
    int GetOverrideColor(int32_t slot, float rgba[4]) const;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const std::string& text) { m_DisplayName = text; }
    const std::string& GetThumbnail() const { return m_Thumbnail; }
    void SetThumbnail(const std::string& text) { m_Thumbnail = text; }
    const std::string& GetDecalName() const { return m_DecalName; }
    void SetDecalName(const std::string& text) { m_DecalName = text; }
    const std::string& GetLowResShadow() const { return m_LowResShadow; }
    void SetLowResShadow(const std::string& text) { m_LowResShadow = text; }
    const std::string& GetHighResShadow() const { return m_HighResShadow; }
    void SetHighResShadow(const std::string& text) { m_HighResShadow = text; }
    // 0 (opaque) to 1. A design that has no value of its own answers the
    // global constant "DefaultShadowTransparency" (0.5 without the global
    // constants) when asked, not when made: designs are made on the loading
    // threads while another of them may still be reading the constants.
    float GetShadowTransparency() const;
    void SetShadowTransparency(float value) { m_ShadowTransparency = value; }
    const std::string& GetConstructionTileDesign() const { return m_ConstructionTileDesign; }
    void SetConstructionTileDesign(const std::string& text) { m_ConstructionTileDesign = text; }
    const std::string& GetAmbientSFX() const { return m_AmbientSFX; }
    void SetAmbientSFX(const std::string& text) { m_AmbientSFX = text; }
    int32_t IsCore() const { return m_IsCore; }
    void SetCore(int32_t core) { m_IsCore = core; }
    int32_t IsModified() const { return m_Modified; }
    int32_t IsClone() const { return m_IsClone; }
    void SetClone(int32_t clone) { m_IsClone = clone; }
    int32_t IsXMLLoaded() const { return m_XMLLoaded; }
    void SetXMLLoaded(int32_t loaded) { m_XMLLoaded = loaded; }
    int32_t IsHiddenFromEditor() const { return m_HiddenFromEditor; }
    int32_t IsAnimated() const { return m_Animated; }

    CRecursiveLock& GetObjectLock() { return m_ObjectLock; }
    CRecursiveLock& GetPathLock() { return m_PathLock; }
    CRecursiveLock& GetCacheLock() { return m_CacheLock; }

private:
    void ReadOverrideColorField(const char* slotText, const char* value);
    // The slots below count without an override take the given colours.
    void FillUnsetColors(const SDefColor* colours, int32_t count);
    // An object already out of the list leaves every cached graphic, drops
    // its holder and graphics and is released. Null does nothing.
    void DropRemovedObject(CTileDesignObject* object);
    void ResetFields();

    std::string m_DisplayName;
    std::string m_Thumbnail;
    std::string m_DecalName;
    std::string m_LowResShadow;
    std::string m_HighResShadow;
    static constexpr float SHADOW_FROM_GLOBALS = -1.0f;
    float m_ShadowTransparency = SHADOW_FROM_GLOBALS;   // or a value of its own, 0 to 1
    std::string m_ConstructionTileDesign;
    std::string m_AmbientSFX;
    int32_t m_IsCore = 0;
    int32_t m_Modified = 1;           // lowered when the design is written to its file
    int32_t m_IsClone = 0;            // the internal name still carries the clone marker
    int32_t m_XMLLoaded = 0;          // raised by every SetField
    int32_t m_HiddenFromEditor = 0;
    int32_t m_Animated = 0;           // an object of the design turns
    SubTileData m_SubTileData;
    int32_t m_Reserved = 0;           // carried by the archive record only
    float m_FootprintWidth = 100.0f;  // world units along x
    float m_FootprintDepth = 100.0f;  // world units along z
    std::vector<CTileDesignObject*> m_Objects;   // one reference each; m_ObjectLock
    std::vector<CTileDesignPath*> m_Paths;       // one reference each; m_PathLock
    int32_t m_OverrideSet[COLOR_SLOT_COUNT] = {};
    float m_OverrideColors[COLOR_SLOT_COUNT][4] = {};
    std::vector<CEffectTriggerDef*> m_EffectTriggers;     // one reference each
    std::vector<COrvaneGameModifier*> m_GameModifiers;    // one reference each
    std::map<std::string, CSceneNode*> m_GraphicCache;   // one reference each; m_CacheLock
    mutable CRecursiveLock m_ObjectLock;
    CRecursiveLock m_CacheLock;
    mutable CRecursiveLock m_PathLock;
};
