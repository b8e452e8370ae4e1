/*
 * Adds, copies and removes the parts of a tile design: objects, paths, waypoints and effect
 * triggers. A new object, path or trigger is made with keep-alive off, gets its tag and type ID,
 * is filled in and takes one reference for the list that stores it. Objects and paths also take a
 * reference on the design through SetDesignParent, so design and children hold each other until
 * ClearDesignParent is called on the children. The locks are taken only while a graphics thread
 * runs, and where the cache and object locks nest, the cache lock comes first.
 */
#include "game/TileDesigns/TileDesign.h"

#include "engine/Core/DebugLog.h"
#include "engine/Data/DataDefObject.h"
#include "engine/EffectTriggerDef.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"
#include "platform/os/AsciiText.h"

#include <cstdio>
#include <new>
#include <string>

// Builds a new object from the source's fields and lists it, returning 1, or 0 when the source is
// null or memory runs out. The colours go into the design's unset slots. A non-null scene also
// puts the copy into the graphic already cached for that scene; with a null scene, as
// CloneTileDesign passes, the lighting and key definition go unused.
int CTileDesign::AddObjectCopy(const CTileDesignObject* source, const SDefColor* colours, int32_t count,
                               const CDataDefObject* keyDefinition, const STileDesignLighting* lighting,
                               const CSceneNode* scene)
{
    if (source == nullptr) {
        return 0;
    }
    CTileDesignObject* copy = new (std::nothrow) CTileDesignObject();
    if (copy == nullptr) {
        return 0;
    }
    {
        // This has to come before the GetGraphic call further down: that call passes null colours,
        // so its key is made from the colours stored here and from the design's own overrides.
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_CacheLock));
        FillUnsetColors(colours, count);
    }
    // Owned by this design alone: the last release frees it.
    copy->SetKeepAlive(0);
    copy->SetTagName(CTileDesignObject::TAG);
    copy->SetTypeID(CTileDesignObject::TYPE_ID);
    CDataDefObject* definition = source->GetObjectDef();
    if (definition != nullptr) {
        copy->SetObjectDef(definition, source->GetObjectType(), 0);
        definition->Release();
    } else {
        // Kept so that the design's file and image still name the model.
        copy->SetObjectType(source->GetObjectType());
        copy->SetObjectDefName(source->GetObjectDefName());
    }
    copy->SetDesignParent(this);
    copy->SetInternalName(source->GetInternalName(), 1);
    copy->SetModelDisplayName(source->GetModelDisplayName());
    copy->SetPosition(source->GetPosition());
    copy->SetRotation(source->GetRotation());
    copy->SetRotationSpeed(source->GetRotationSpeed());
    copy->SetBaseScale(source->GetBaseScale());
    copy->SetEditorName(source->GetEditorName());
    copy->SetScale(source->GetScale());
    copy->SetLOD(source->GetLOD());
    copy->SetIgnoreTerrain(source->GetIgnoreTerrain());
    const SVector3& speed = source->GetRotationSpeed();
    if (speed.x != 0.0f || speed.y != 0.0f || speed.z != 0.0f) {
        m_Animated = 1;
    }
    if (scene != nullptr) {
        const STileDesignLighting light = lighting != nullptr ? *lighting : GetDefaultTileDesignLighting();
        if (CSceneNode* graphic = GetGraphic(scene, nullptr, count, keyDefinition, light)) {
            GetSceneSink().AddTileDesignObject(graphic, copy);
            graphic->Release();
        }
    }
    m_Modified = 1;
    copy->AddRef();
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
    m_Objects.push_back(copy);
    return 1;
}

void CTileDesign::RemoveObject(uint32_t index)
{
    CTileDesignObject* object = nullptr;
    {
        // Unlisted first, under one hold: an index read, left and used
        // again could erase a different object once the list has moved.
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
        if (index >= m_Objects.size()) {
            return;
        }
        object = m_Objects[index];
        m_Objects.erase(m_Objects.begin() + std::ptrdiff_t(index));
    }
    // The object lock is released by now, so DropRemovedObject can take the cache lock without
    // reversing the lock order.
    DropRemovedObject(object);
}

void CTileDesign::RemoveObjectByName(const char* name)
{
    if (name == nullptr) {
        return;
    }
    CTileDesignObject* object = nullptr;
    {
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
        for (size_t i = 0; i < m_Objects.size(); ++i) {
            // Names match without regard to case, and the first match ends the search, so of two
            // objects sharing a name one call removes only the earlier.
            if (m_Objects[i] != nullptr && platform::EqualsNoCase(m_Objects[i]->GetInternalName(), name)) {
                object = m_Objects[i];
                m_Objects.erase(m_Objects.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }
    DropRemovedObject(object);
}

void CTileDesign::DropRemovedObject(CTileDesignObject* object)
{
    if (object == nullptr) {
        return;
    }
    {
        // The object lock is not held here: the cache lock comes first.
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_CacheLock));
        for (auto& entry : m_GraphicCache) {
            GetSceneSink().RemoveTileDesignObject(entry.second, object);
        }
    }
    // The object's reference on the design goes here; without this, an object that someone else
    // still holds would keep the design alive.
    object->ClearDesignParent();
    object->ReleaseGraphics();
    object->Release();
    m_Modified = 1;
}

// Creates an empty path and returns it borrowed: the one reference taken belongs to m_Paths, so a
// caller that keeps the pointer needs its own. Returns null for a null name, a failed allocation
// or a name already in use, compared without case, so "_Path0" is refused while "_path0" exists.
CTileDesignPath* CTileDesign::AddPath(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_PathLock));
    for (const CTileDesignPath* path : m_Paths) {
        if (platform::EqualsNoCase(path->GetDesignElementName(), name)) {
            return nullptr;
        }
    }
    CTileDesignPath* path = new (std::nothrow) CTileDesignPath();
    if (path == nullptr) {
        return nullptr;
    }
    path->SetKeepAlive(0);
    path->SetTagName(CTileDesignPath::TAG);
    path->SetTypeID(CTileDesignPath::TYPE_ID);
    path->SetInternalName(name, 1);
    path->SetDesignElementName(name);
    path->SetDesignParent(this);
    path->AddRef();
    m_Paths.push_back(path);
    m_Modified = 1;
    return path;
}

// Returns 1 for a copy added and -1 for a null source, a failed allocation or an element name that
// another path of this design already has. The copy keeps both of the source's names but has this
// design as its parent.
int CTileDesign::AddPathCopy(const CTileDesignPath* source)
{
    if (source == nullptr) {
        return -1;
    }
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_PathLock));
    for (const CTileDesignPath* path : m_Paths) {
        if (platform::EqualsNoCase(path->GetDesignElementName(), source->GetDesignElementName())) {
            return -1;
        }
    }
    CTileDesignPath* copy = new (std::nothrow) CTileDesignPath();
    if (copy == nullptr) {
        return -1;
    }
    copy->SetKeepAlive(0);
    copy->SetTagName(CTileDesignPath::TAG);
    copy->SetTypeID(CTileDesignPath::TYPE_ID);
    copy->SetInternalName(source->GetInternalName(), 1);
    copy->SetDesignParent(this);
    copy->SetDesignElementName(source->GetDesignElementName());
    for (uint32_t i = 0; i < source->GetWaypointCount(); ++i) {
        CTileDesignPathWaypoint* waypoint = source->GetWaypoint(i);
        copy->AddWaypointCopy(waypoint);
        waypoint->Release();
    }
    copy->AddRef();
    m_Paths.push_back(copy);
    return 1;
}

// Appends a copy of the waypoint to the path and, if the path has a graphic, adds the same point
// there, so the drawn path need not be rebuilt. Returns 0 for a null waypoint or an index without
// a path, else 1.
int CTileDesign::AddWaypointCopyToPath(int32_t pathIndex, const CTileDesignPathWaypoint* waypoint)
{
    if (pathIndex < 0 || waypoint == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_PathLock));
    if (size_t(pathIndex) >= m_Paths.size() || m_Paths[size_t(pathIndex)] == nullptr) {
        return 0;
    }
    CTileDesignPath* path = m_Paths[size_t(pathIndex)];
    path->AddWaypointCopy(waypoint);
    if (CSceneNode* graphic = path->GetGraphic()) {
        ISceneSink& sink = GetSceneSink();
        const SVector3& at = waypoint->GetPosition();
        // The waypoint is already added, so a count of 1 means it is the path's first. At (5, 0,
        // 2) with heading (1, 0, 0) the lead-in lands at (4.9999, 0, 2) with time 0, and the real
        // point follows it.
        if (path->GetWaypointCount() == 1) {
            // A lead-in point just behind the first, so the walker starts
            // out facing its direction.
            const SVector3& heading = waypoint->GetDirection();
            const float leadIn[3] = {at.x - 0.0001f * heading.x, at.y - 0.0001f * heading.y,
                                     at.z - 0.0001f * heading.z};
            sink.AddPathGraphicPoint(graphic, leadIn, 0.0f);
        }
        const float point[3] = {at.x, at.y, at.z};
        sink.AddPathGraphicPoint(graphic, point, waypoint->GetTimeToWaypoint());
        graphic->Release();
    }
    m_Modified = 1;
    return 1;
}

int CTileDesign::AddWaypointToPath(int32_t pathIndex, const SVector3& position, const SVector3& direction,
                                   float timeToWaypoint, int32_t animationID)
{
    // Turns a bad index away before a waypoint is built; AddWaypointCopyToPath checks again under
    // the path lock.
    if (pathIndex < 0 || uint32_t(pathIndex) >= GetPathCount()) {
        return 0;
    }
    CTileDesignPathWaypoint waypoint;
    waypoint.SetPosition(position);
    waypoint.SetDirection(direction);
    waypoint.SetTimeToWaypoint(timeToWaypoint);
    waypoint.SetAnimationID(animationID);
    return AddWaypointCopyToPath(pathIndex, &waypoint);
}

// Returns the new trigger's place in m_EffectTriggers, or -1 when memory runs out. A null position
// or target is stored as zeros.
int32_t CTileDesign::AddEffectTrigger(const char* effectName, const float localPosition[3],
                                      const float localTarget[3], float scale, int32_t indefiniteRepeat,
                                      int32_t spawnOnCreation)
{
    CEffectTriggerDef* trigger = new (std::nothrow) CEffectTriggerDef();
    if (trigger == nullptr) {
        return -1;
    }
    trigger->SetKeepAlive(0);
    trigger->SetTagName(CEffectTriggerDef::TAG);
    trigger->SetTypeID(CEffectTriggerDef::TYPE_ID);
    SEffectTriggerData& data = trigger->GetData();
    data.effectName = effectName != nullptr ? effectName : "";
    data.name = data.effectName;
    for (int i = 0; i < 3; ++i) {
        data.localPosition[i] = localPosition != nullptr ? localPosition[i] : 0.0f;
        data.localTarget[i] = localTarget != nullptr ? localTarget[i] : 0.0f;
    }
    data.scale = scale;
    data.indefiniteRepeat = indefiniteRepeat;
    trigger->SetSpawnOnCreation(spawnOnCreation);
    trigger->AddRef();
    const int32_t index = int32_t(m_EffectTriggers.size());
    m_EffectTriggers.push_back(trigger);
    if (!trigger->HasInternalName()) {
        char name[320];
        // The name is the effect name followed by the index, so "smoke" added after two existing
        // triggers becomes "smoke2". A longer result is cut to 319 characters and the terminator.
        std::snprintf(name, sizeof(name), "%s%d", data.effectName.c_str(), int(index));
        trigger->SetInternalName(name, 0);
        // The trigger's own name is the one its element is written under
        // and read back as its internal name: the two stay one.
        data.name = trigger->GetInternalName();
    }
    m_Modified = 1;
    return index;
}

// Removes the first trigger whose name hash equals that of the given name and says whether one was
// found. Later triggers move down a place, so indexes that AddEffectTrigger returned for them no
// longer fit.
bool CTileDesign::RemoveEffectTrigger(const char* name)
{
    if (name == nullptr || m_EffectTriggers.empty()) {
        return false;
    }
    const int32_t hash = HashDefName(name);
    for (size_t i = 0; i < m_EffectTriggers.size(); ++i) {
        if (m_EffectTriggers[i] != nullptr && m_EffectTriggers[i]->GetNameHash() == hash) {
            CEffectTriggerDef* trigger = m_EffectTriggers[i];
            m_EffectTriggers.erase(m_EffectTriggers.begin() + std::ptrdiff_t(i));
            trigger->Release();
            m_Modified = 1;
            return true;
        }
    }
    return false;
}

// Makes the paths and objects let go of the design, since their references would otherwise keep it
// alive after its owner's release. The children stay listed, and the cached graphics are dropped
// at the end.
void CTileDesign::DetachChildren()
{
    for (uint32_t i = 0;; ++i) {
        CTileDesignPath* path = GetPath(i);
        if (path == nullptr) {
            break;
        }
        path->ClearDesignParent();
        path->Release();
    }
    for (uint32_t i = 0;; ++i) {
        CTileDesignObject* object = GetObject(i);
        if (object == nullptr) {
            break;
        }
        object->ClearDesignParent();
        object->Release();
    }
    ClearGraphics();
}

// Returns how many objects have an LOD of 5 to 7, or logs a breakdown and returns 0 when they are
// fewer than half of the total. Of 10 objects, 4 near ones give 4 < 5 and a report, while 5 near
// ones return 5. Of 9 objects, 4 are enough, as 9 / 2 is 4. An empty design returns 0 without a
// report.
int CTileDesign::ReportObjectDetail()
{
    unsigned long bands[8] = {};
    uint32_t total = 0;
    for (uint32_t i = 0;; ++i) {
        CTileDesignObject* object = GetObject(i);
        if (object == nullptr) {
            break;
        }
        const int32_t lod = object->GetLOD();
        if (lod >= 1 && lod <= 7) {
            ++bands[lod];
        }
        ++total;
        object->Release();
    }
    const unsigned long nearCount = bands[7] + bands[6] + bands[5];
    if (nearCount < total / 2) {
        EchoDebugMessage("*** TD Details: %s *** \nClosest:%lu \nCloser:%lu \nClose:%lu \nMid:%lu \nFar:%lu "
                         "\nFarther:%lu \nFarthest:%lu \nTotal Objects:%lu",
                         GetInternalName(), bands[7], bands[6], bands[5], bands[4], bands[3], bands[2], bands[1],
                         (unsigned long)total);
        return 0;
    }
    return int(nearCount);
}
