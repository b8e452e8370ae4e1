#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CDataDefObject;
class CMusicLayer;
class CMusicLayerGroup;
class CSaveArchive;

// The layered-music groups by name (plain string order), the map holding one
// reference to each. One manager exists, in the global pointer that
// InitializeMusicLayerGroupManager sets; the definition framework fills it
// (CreateGroup for "LayeredMusicGroup", AddIntroLayer/AddMainLayer for the
// layer elements under their group's name) and the sound system plays from it.
//
// Functions returning a group or a layer add a reference for the caller.
//
// Threads: the definitions load on several threads, so every member is
// guarded by m_Lock; no call leaves the manager while it is held. Playing
// happens on the game thread after loading.
class CMusicLayerGroupManager : public CCoreRefCount
{
public:
    CMusicLayerGroupManager();
    ~CMusicLayerGroupManager() override;

    CMusicLayerGroupManager(const CMusicLayerGroupManager&) = delete;
    CMusicLayerGroupManager& operator=(const CMusicLayerGroupManager&) = delete;

    // An empty group named so and registered under the name (a later group of
    // that name takes over the entry); null for a null or empty name.
    CMusicLayerGroup* CreateGroup(const char* name);
    // A new layer of that internal name appended to the named group's intro
    // or main list; null when either name is null or no group has the name.
    CMusicLayer* AddIntroLayer(const char* groupName, const char* layerName);
    CMusicLayer* AddMainLayer(const char* groupName, const char* layerName);
    // Null for a null name or a name no group has.
    CMusicLayerGroup* FindGroup(const char* name) const;

    // Every group releases and empties both its lists (the framework's pass
    // that clears definition links).
    void ClearAllLayers();
    // Drops every group (the framework's unload pass).
    void RemoveAllGroups();

    // An int32 count of groups, then for each in name order its name and its
    // record. 1 when written.
    int Save(CSaveArchive& archive) const;
    // Reads that block and registers each group by name. 1 when read whole; 0
    // after an "ERROR: " line, the groups read so far registered for the
    // caller's rollback.
    int Load(CSaveArchive& archive);

    // The definition framework's replace transaction: Begin sets the groups
    // aside and leaves the map empty; Commit drops those set aside, Rollback
    // drops what was loaded and puts them back.
    void BeginReplace();
    void CommitReplace();
    void RollbackReplace();

    size_t GetGroupCount() const;
    // The groups in name order, borrowed until the map next changes.
    void CollectGroups(std::vector<CDataDefObject*>& out) const;

private:
    using GroupMap = std::map<std::string, SmartPtr<CMusicLayerGroup>>;

    CMusicLayer* AddLayer(const char* groupName, const char* layerName, bool intro);

    mutable std::mutex m_Lock;
    GroupMap m_Groups;
    GroupMap m_SetAside;   // the groups of before a replace, until it ends
    bool m_Replacing = false;
};

// Drops the manager there is (if any), makes a new empty one and stores it in
// the global pointer, which holds a reference. Game thread, before the
// definitions load.
void InitializeMusicLayerGroupManager();
// Null before InitializeMusicLayerGroupManager and after
// ShutDownMusicLayerGroupManager; borrowed (the global holds the reference).
CMusicLayerGroupManager* GetMusicLayerGroupManager();
// The manager there is, made first when there is none: the definition lists'
// way in, safe from several loading threads at once. Null only when out of
// memory.
CMusicLayerGroupManager* ObtainMusicLayerGroupManager();
// Releases the global's reference and clears it (end of the run, tests).
void ShutDownMusicLayerGroupManager();
