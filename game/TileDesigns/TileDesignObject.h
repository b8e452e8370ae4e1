#pragma once

#include "engine/Core/RecursiveLock.h"
#include "engine/Core/Vector3.h"
#include "game/TileDesigns/TileDesignElement.h"
#include "game/TileDesigns/TileDesignGraphicKey.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>

class CSaveArchive;
class CSceneNode;
class CXMLFileCreator;

// One model placed in a tile design: a prop model definition with its
// position relative to the tile's centre (world units), three rotation
// angles (radians about x, y, z), a turning speed, a scale and the level of
// detail band (1 farthest to 7 closest) in which the graphics show it. Its
// holder is its design.
//
// The object keeps a cache of the graphics built for it, keyed like its
// design's (TileDesignGraphicKey.h): up to 18 colours, white in every slot
// when none are given.
//
// Threads: the game thread and the loading thread that fills it; the
// graphics thread uses the graphic cache, which the object lock guards
// while a graphics thread runs. The parent and definition links change
// without a lock.
class CTileDesignObject : public CTileDesignElement
{
public:
    static constexpr const char* TAG = "TileDesignObject";
    static constexpr int32_t TYPE_ID = 43;
    // The text of a vector element read: the rest is ignored.
    static constexpr size_t MAX_VECTOR_TEXT = 255;

    CTileDesignObject();
    // ReleaseReferences.
    ~CTileDesignObject() override;

    // Base record; texts: model display name, def name, last cache key,
    // editor name; int32: object type, LOD band, excluded, ignore terrain;
    // scale, base scale; two reserved int32; position, rotation, rotation
    // speed. Load then binds the prop model its def name names (whatever
    // the object type). 1 when all was read; 0 for a null archive or a short
    // stream (the archive's error set).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "InternalName" (when none is set), "ObjectType" (a tag, as its type
    // id; 0 when unknown), "IgnoreTerrain", "ObjectDefName", "ObjectLOD"
    // (truncated), "Position", "PositionOff" (added to the position),
    // "Rotation", "RotationSpeed", "Scale", "BaseScale", any letter case.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // An object is written by its design only: E_FAIL.
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    // Back to a new object: ReleaseReferences, then the defaults.
    void ClearData() override;

    // With a bound definition "ObjectType" (its tag) and "ObjectDefName";
    // then "ObjectLOD", "IgnoreTerrain", "Position", "Rotation",
    // "RotationSpeed", "Scale", "BaseScale". The design writes the name.
    void WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node element) const;

    // Binds a prop model. Null unbinds (1). A nonzero objectType replaces
    // the object's type first; a type other than the prop model's, or a
    // definition that is no prop model, answers 0 and keeps the bound one.
    // With rename the object takes the model's name unless it has one, and
    // the model's display name.
    int SetObjectDef(CDataDefObject* definition, int32_t objectType, int rename);
    // With a reference for the caller; null when none is bound.
    CDataDefObject* GetObjectDef() const;
    const std::string& GetObjectDefName() const { return m_ObjectDefName; }
    void SetObjectDefName(const std::string& name) { m_ObjectDefName = name; }
    // The bound prop model's "Thumb" text, borrowed; null otherwise.
    const char* GetThumbnail() const;

    // Asks the holder design for a copy of this object (no scene; null
    // lighting is the world's default). 0 without a holder.
    int AddCopyToParent(const SDefColor* colours = nullptr, int32_t count = 0,
                        const CDataDefObject* keyDefinition = nullptr, const STileDesignLighting* lighting = nullptr);
    // Drops the holder, the definition (type 0) and the graphics, and zeroes
    // position, rotation and scale.
    void ReleaseReferences();

    // --- graphic cache (TileDesignObjectGraphics.cpp) ---
    // The graphic of the key with one reference for the caller, or null.
    CSceneNode* FindGraphic(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                            const CDataDefObject* keyDefinition, const STileDesignLighting& lighting);
    // Caches the graphic (one reference) under its key, which becomes the
    // last key; a graphic cached there before leaves its scene parent and is
    // released once the new one is in place. Null does nothing.
    void RegisterGraphic(CSceneNode* graphic, const CSceneNode* scene, const SDefColor* colours, int32_t count,
                         const CDataDefObject* keyDefinition, const STileDesignLighting& lighting);
    // The graphic of the key loses its scene children and the cache.
    void RemoveGraphic(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                       const CDataDefObject* keyDefinition, const STileDesignLighting& lighting);
    // The graphic of the last key with one reference, or null.
    CSceneNode* GetLastGraphic();
    // Every cached graphic loses its scene children and is released.
    void ReleaseGraphics();

    // The object's world matrix in design space, row vectors (p M): turned
    // about z, then x, then y, scaled by base scale times scale, then moved
    // to the position. 16 floats, row-major.
    void GetWorldMatrix(float* out) const;
    // The same placement turned by rotation instead of the object's own
    // angles: a spinning graphic is drawn without writing "Rotation".
    void GetWorldMatrixWithRotation(const SVector3& rotation, float* out) const;

    const SVector3& GetPosition() const { return m_Position; }
    void SetPosition(const SVector3& position) { m_Position = position; }
    const SVector3& GetRotation() const { return m_Rotation; }
    void SetRotation(const SVector3& rotation) { m_Rotation = rotation; }
    const SVector3& GetRotationSpeed() const { return m_RotationSpeed; }
    void SetRotationSpeed(const SVector3& speed) { m_RotationSpeed = speed; }
    float GetScale() const { return m_Scale; }
    void SetScale(float scale) { m_Scale = scale; }
    float GetBaseScale() const { return m_BaseScale; }
    void SetBaseScale(float scale) { m_BaseScale = scale; }
    int32_t GetLOD() const { return m_LOD; }
    void SetLOD(int32_t lod) { m_LOD = lod; }
    int32_t GetObjectType() const { return m_ObjectType; }
    void SetObjectType(int32_t type) { m_ObjectType = type; }
    int32_t GetIgnoreTerrain() const { return m_IgnoreTerrain; }
    void SetIgnoreTerrain(int32_t ignore) { m_IgnoreTerrain = ignore; }
    const std::string& GetEditorName() const { return m_EditorName; }
    void SetEditorName(const std::string& name) { m_EditorName = name; }
    const std::string& GetModelDisplayName() const { return m_ModelDisplayName; }
    void SetModelDisplayName(const std::string& name) { m_ModelDisplayName = name; }
    int32_t IsExcluded() const { return m_Excluded; }
    void SetExcluded(int32_t excluded) { m_Excluded = excluded; }
    const std::string& GetLastCacheKey() const { return m_LastCacheKey; }
    CRecursiveLock& GetObjectLock() { return m_ObjectLock; }

private:
    std::string m_ModelDisplayName;
    int32_t m_ObjectType = 0;                  // a definition type id; 37 a prop model
    CDataDefObject* m_ObjectDef = nullptr;     // one reference
    std::string m_ObjectDefName;
    int32_t m_LOD = 1;
    SVector3 m_Position;
    SVector3 m_Rotation;
    float m_Scale = 1.0f;
    float m_BaseScale = 1.0f;
    SVector3 m_RotationSpeed;
    int32_t m_Excluded = 0;
    std::string m_EditorName;
    int32_t m_IgnoreTerrain = 0;
    int32_t m_Reserved[2] = {0, 0};   // carried by the archive record only
    std::string m_LastCacheKey;       // the key of the last graphic cached for the object; m_ObjectLock
    std::map<std::string, CSceneNode*> m_GraphicCache;   // one reference each; m_ObjectLock
    CRecursiveLock m_ObjectLock;      // guards the object's graphic cache
};

// Takes every child out of the node, each losing its own children the same
// way first. Null does nothing.
void DetachSceneNodeChildren(CSceneNode* node);
