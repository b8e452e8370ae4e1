/*
 * Caches the graphics built for one object in a map from a text key to a scene node, with one
 * reference per entry. Finding, registering and removing build the key through the same helper, so
 * equal arguments reach the same entry. Finders add the caller's reference under the lock.
 * Displaced or removed nodes are taken apart and released after the lock is given up, which keeps
 * scene work out of the locked section.
 */
#include "game/TileDesigns/TileDesignObject.h"

#include "engine/SceneNode.h"

#include <vector>

namespace
{
// The key of an object's graphic: at most 18 colours, white in every slot
// when none are given.
std::string MakeObjectGraphicKey(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                                 const CDataDefObject* keyDefinition, const STileDesignLighting& lighting)
{
    constexpr int32_t SLOTS = 18;
    if (colours == nullptr) {
        // Null colours ignore count and give the same key as an explicit array of 18 whites, so
        // both requests share one graphic.
        const SDefColor white[SLOTS] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
                                        {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
                                        {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
                                        {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
        return MakeTileDesignGraphicKey(keyDefinition, white, SLOTS, scene, lighting);
    }
    // A count of -3 becomes 0 and one of 25 becomes 18, so colours past the eighteenth do not tell
    // two graphics apart.
    count = count < 0 ? 0 : (count > SLOTS ? SLOTS : count);
    return MakeTileDesignGraphicKey(keyDefinition, colours, count, scene, lighting);
}
} // namespace

CSceneNode* CTileDesignObject::FindGraphic(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                                           const CDataDefObject* keyDefinition,
                                           const STileDesignLighting& lighting)
{
    const std::string key = MakeObjectGraphicKey(scene, colours, count, keyDefinition, lighting);
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
    const auto found = m_GraphicCache.find(key);
    if (found == m_GraphicCache.end()) {
        return nullptr;
    }
    // Under the lock: the entry may be replaced the moment it is left.
    found->second->AddRef();
    return found->second;
}

void CTileDesignObject::RegisterGraphic(CSceneNode* graphic, const CSceneNode* scene, const SDefColor* colours,
                                        int32_t count, const CDataDefObject* keyDefinition,
                                        const STileDesignLighting& lighting)
{
    if (graphic == nullptr) {
        return;
    }
    const std::string key = MakeObjectGraphicKey(scene, colours, count, keyDefinition, lighting);
    CSceneNode* old = nullptr;
    {
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
        // New before old: the old graphic goes only once nothing can find it.
        graphic->AddRef();
        // A new key gets a null entry here, so old stays null and nothing is released below.
        CSceneNode*& entry = m_GraphicCache[key];
        old = entry;
        entry = graphic;
        m_LastCacheKey = key;
    }
    // The map's former reference keeps the old node alive through RemoveChild, so Release has to
    // come last.
    if (old != nullptr) {
        if (CSceneNode* parent = old->GetParent()) {
            parent->RemoveChild(old);
        }
        old->Release();
    }
}

void CTileDesignObject::RemoveGraphic(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                                      const CDataDefObject* keyDefinition, const STileDesignLighting& lighting)
{
    const std::string key = MakeObjectGraphicKey(scene, colours, count, keyDefinition, lighting);
    CSceneNode* graphic = nullptr;
    {
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
        const auto found = m_GraphicCache.find(key);
        if (found == m_GraphicCache.end()) {
            return;
        }
        // The map's reference passes to this local, hence no AddRef. m_LastCacheKey is left as it
        // is: if it named this graphic, GetLastGraphic answers null until that key is registered
        // again.
        graphic = found->second;
        m_GraphicCache.erase(found);
    }
    DetachSceneNodeChildren(graphic);
    graphic->Release();
}

CSceneNode* CTileDesignObject::GetLastGraphic()
{
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
    const auto found = m_GraphicCache.find(m_LastCacheKey);
    if (found == m_GraphicCache.end()) {
        return nullptr;
    }
    found->second->AddRef();
    return found->second;
}

void CTileDesignObject::ReleaseGraphics()
{
    std::map<std::string, CSceneNode*> cache;
    {
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
        // The swap empties the cache in one step, so the loop can walk the local map without the
        // lock.
        cache.swap(m_GraphicCache);
    }
    for (auto& entry : cache) {
        DetachSceneNodeChildren(entry.second);
        entry.second->Release();
    }
}

void DetachSceneNodeChildren(CSceneNode* node)
{
    if (node == nullptr) {
        return;
    }
    // With three children count runs 3, 2, 1, 0. The first child is taken each time, so no index
    // goes stale as the list shrinks.
    for (int32_t count = node->GetChildCount(); count > 0;) {
        CSceneNode* child = node->GetChild(0);
        if (child == nullptr) {
            break;
        }
        // Held across: taking it out may drop the last reference.
        child->AddRef();
        node->RemoveChild(child);
        DetachSceneNodeChildren(child);
        child->Release();
        // A node that keeps a child it was told to drop would loop forever.
        const int32_t left = node->GetChildCount();
        if (left >= count) {
            break;
        }
        count = left;
    }
}
