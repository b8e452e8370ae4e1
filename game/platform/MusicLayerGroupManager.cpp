/*
 * Keeps the music groups in a map by name and owns the global pointer to the manager. Groups enter
 * through CreateGroup or Load; AddLayer then finds a group by name and appends a layer to it. A
 * replace moves the whole map to m_SetAside and later drops it or swaps it back. Two locks are
 * used: m_Lock for a manager's maps, and GlobalManagerLock for the pointer. Where many groups are
 * dropped at once, they are moved to a local map and released after the lock is left.
 */
#include "game/platform/MusicLayerGroupManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/platform/MusicLayer.h"
#include "game/platform/MusicLayerGroup.h"

#include <mutex>
#include <new>

namespace
{
// The least a stored group takes: its name's length, the base record (four
// texts, three int32) and the two layer counts.
constexpr size_t MUSIC_GROUP_MIN_BYTES = 4 + 4 * 4 + 3 * 4 + 2 * 4;

// Callers hold GlobalManagerLock for as long as they use the returned reference, because it is the
// shared slot itself and not a copy.
SmartPtr<CMusicLayerGroupManager>& GlobalManager()
{
    static SmartPtr<CMusicLayerGroupManager> manager;
    return manager;
}

// The slot is made lazily by whichever loading thread meets the first group
// tag, while the others may read it.
std::mutex& GlobalManagerLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

CMusicLayerGroupManager::CMusicLayerGroupManager() = default;

// Defined here, where CMusicLayerGroup is a complete type: destroying the two maps releases the
// groups in them.
CMusicLayerGroupManager::~CMusicLayerGroupManager() = default;

CMusicLayerGroup* CMusicLayerGroupManager::CreateGroup(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    CMusicLayerGroup* group = new (std::nothrow) CMusicLayerGroup();
    if (group == nullptr) {
        EchoDebugMessage("ERROR: CMusicLayerGroupManager: out of memory for group '%s'", name);
        return nullptr;
    }
    group->SetInternalName(name, 1);
    // This reference is the caller's; the map's SmartPtr holds another. It is taken before the
    // group is registered, since from then on another thread could replace the entry and release
    // the map's reference.
    group->AddRef();
    // The group it replaces is released here; a loader that still holds it
    // keeps it alive until it lets go.
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Groups[name] = SmartPtr<CMusicLayerGroup>(group);
    return group;
}

CMusicLayer* CMusicLayerGroupManager::AddIntroLayer(const char* groupName, const char* layerName)
{
    return AddLayer(groupName, layerName, true);
}

CMusicLayer* CMusicLayerGroupManager::AddMainLayer(const char* groupName, const char* layerName)
{
    return AddLayer(groupName, layerName, false);
}

// The caller must give the reference back, or hand it to a SmartPtr with Attach as
// CMusicLayerGroup::CreateChild does.
CMusicLayerGroup* CMusicLayerGroupManager::FindGroup(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    const GroupMap::const_iterator found = m_Groups.find(name);
    if (found == m_Groups.end()) {
        return nullptr;
    }
    CMusicLayerGroup* group = found->second.Get();
    // Taken while m_Lock is held, so no other thread can drop the entry and free the group between
    // the lookup and the new reference.
    group->AddRef();
    return group;
}

void CMusicLayerGroupManager::ClearAllLayers()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // The groups stay registered with empty lists; those in m_SetAside keep their layers.
    for (GroupMap::value_type& entry : m_Groups) {
        entry.second->ReleaseAllLayers();
    }
}

void CMusicLayerGroupManager::RemoveAllGroups()
{
    // Only the current map is emptied. Groups set aside by a running replace stay, so a rollback
    // can still restore them.
    GroupMap dropped;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        dropped.swap(m_Groups);
    }
    // Released outside the lock: a group's last release frees its layers.
}

int CMusicLayerGroupManager::Save(CSaveArchive& archive) const
{
    // Held through the loop, so the count written first matches the records that follow.
    std::lock_guard<std::mutex> hold(m_Lock);
    archive.WriteInt32(int32_t(m_Groups.size()));
    for (const GroupMap::value_type& entry : m_Groups) {
        archive.WriteString(entry.first);
        entry.second->Save(&archive);
    }
    return archive.HasError() ? 0 : 1;
}

int CMusicLayerGroupManager::Load(CSaveArchive& archive)
{
    // The least size works out at 4 + 16 + 12 + 8 = 40 bytes for a group without layers and with
    // empty texts.
    const uint32_t count = archive.ReadCount(MUSIC_GROUP_MIN_BYTES);
    for (uint32_t i = 0; i < count && !archive.HasError(); ++i) {
        std::string name;
        archive.ReadString(name);
        SmartPtr<CMusicLayerGroup> group(new (std::nothrow) CMusicLayerGroup());
        if (!group) {
            archive.SetError("LayeredMusicGroup: out of memory for a group");
            break;
        }
        // The record is read into a group that is not registered yet, so a group whose record
        // fails never reaches the map.
        if (group->Load(&archive) == 0 || archive.HasError()) {
            break;
        }
        if (name.empty()) {
            archive.SetError("LayeredMusicGroup: a stored group has no name");
            break;
        }
        // Locked for each group and not for the whole read, so other loading threads can use the
        // map in between. A name stored twice keeps the later group.
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Groups[name] = group;
    }
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: CMusicLayerGroupManager: the layered-music block could not be read");
        return 0;
    }
    return 1;
}

void CMusicLayerGroupManager::BeginReplace()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_Replacing) {
        // A second Begin before the first ended keeps the first set-aside
        // groups, the ones a rollback must bring back.
        m_Groups.clear();
        return;
    }
    // m_SetAside is empty whenever no replace is running, as both ways of ending one leave it so.
    // With groups A and B registered, the swap puts both aside and leaves m_Groups empty for the
    // load.
    m_SetAside.swap(m_Groups);
    m_Groups.clear();
    m_Replacing = true;
}

void CMusicLayerGroupManager::CommitReplace()
{
    // Declared before the lock's block, so the old groups are released after the lock is left.
    // Without a replace under way it stays empty and nothing is dropped.
    GroupMap dropped;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        dropped.swap(m_SetAside);
        m_Replacing = false;
    }
}

void CMusicLayerGroupManager::RollbackReplace()
{
    GroupMap dropped;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // Without this check a rollback with no replace under way would swap the live groups for
        // the empty set-aside map and lose them.
        if (!m_Replacing) {
            return;
        }
        // With A and B set aside and C loaded since, C moves to dropped, A and B return to
        // m_Groups, and m_SetAside is left empty for the next replace.
        dropped.swap(m_Groups);
        m_Groups.swap(m_SetAside);
        m_Replacing = false;
    }
}

size_t CMusicLayerGroupManager::GetGroupCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Groups.size();
}

void CMusicLayerGroupManager::CollectGroups(std::vector<CDataDefObject*>& out) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    for (const GroupMap::value_type& entry : m_Groups) {
        // Appended to what out already holds, and without a reference added.
        out.push_back(entry.second.Get());
    }
}

CMusicLayer* CMusicLayerGroupManager::AddLayer(const char* groupName, const char* layerName, bool intro)
{
    if (groupName == nullptr || layerName == nullptr) {
        return nullptr;
    }
    SmartPtr<CMusicLayerGroup> group;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        const GroupMap::const_iterator found = m_Groups.find(groupName);
        if (found == m_Groups.end()) {
            return nullptr;
        }
        // This copy holds a reference, so the group outlives the lock even if another thread
        // replaces or removes its entry before the layer is appended.
        group = found->second;
    }
    CMusicLayer* layer = new (std::nothrow) CMusicLayer();
    if (layer == nullptr) {
        EchoDebugMessage("ERROR: CMusicLayerGroupManager: out of memory for layer '%s' of group '%s'", layerName,
                         groupName);
        return nullptr;
    }
    // One class serves both lists, so the tag and type id tell the kinds apart: 82 for an intro
    // layer, 83 for a main one.
    layer->SetTagName(intro ? CMusicLayer::INTRO_TAG : CMusicLayer::MAIN_TAG);
    layer->SetTypeID(intro ? CMusicLayer::INTRO_TYPE_ID : CMusicLayer::MAIN_TYPE_ID);
    layer->SetInternalName(layerName, 1);
    // The caller's reference; the group's list holds its own. The layer therefore stays alive for
    // the caller even if the group is freed when this method returns.
    layer->AddRef();
    // The group's lists belong to the one loading thread that reads the
    // group's element, so they are changed outside the manager's lock.
    if (intro) {
        group->AddIntroLayerDef(layer);
    } else {
        group->AddMainLayerDef(layer);
    }
    return layer;
}

void InitializeMusicLayerGroupManager()
{
    SmartPtr<CMusicLayerGroupManager> manager(new (std::nothrow) CMusicLayerGroupManager());
    if (!manager) {
        EchoDebugMessage("ERROR: InitializeMusicLayerGroupManager: out of memory");
    }
    std::lock_guard<std::mutex> hold(GlobalManagerLock());
    // When memory ran out this stores null, so the former manager is dropped all the same and
    // GetMusicLayerGroupManager answers null.
    GlobalManager() = manager;
}

CMusicLayerGroupManager* ObtainMusicLayerGroupManager()
{
    // One hold covers both the test and the making. Otherwise two threads could each make a
    // manager, and groups registered in the first would be lost when the second took the slot.
    std::lock_guard<std::mutex> hold(GlobalManagerLock());
    if (!GlobalManager()) {
        SmartPtr<CMusicLayerGroupManager> made(new (std::nothrow) CMusicLayerGroupManager());
        GlobalManager() = made;
        if (!GlobalManager()) {
            EchoDebugMessage("ERROR: InitializeMusicLayerGroupManager: out of memory");
        }
    }
    return GlobalManager().Get();
}

CMusicLayerGroupManager* GetMusicLayerGroupManager()
{
    std::lock_guard<std::mutex> hold(GlobalManagerLock());
    return GlobalManager().Get();
}

void ShutDownMusicLayerGroupManager()
{
    SmartPtr<CMusicLayerGroupManager> released;
    {
        std::lock_guard<std::mutex> hold(GlobalManagerLock());
        // Copied before the Reset, so the manager's last release, which may free all its groups,
        // cannot happen under the global lock.
        released = GlobalManager();
        GlobalManager().Reset();
    }
}
