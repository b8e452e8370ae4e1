/*
 * Caches the scene graphics built for a design, looked up by key definition, colours, scene and
 * lighting. The map owns one reference on each graphic, and a lookup hands out another, added
 * under the cache lock. Key colours come from the design's own overrides first, then from the
 * caller or from what an earlier caller left in the unset slots, so filling the slots can change
 * which entry a later lookup finds. Graphics leave the map before they are taken out of their
 * scene and released.
 */
#include "game/TileDesigns/TileDesign.h"

#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "game/TileDesigns/TileDesignElement.h"
#include "game/TileDesigns/TileDesignObject.h"

#include <vector>

namespace
{
int32_t ClampTileDesignColorCount(int32_t count)
{
    // Brings a count into the range 0 to COLOR_SLOT_COUNT, which keeps the loops below inside the
    // fixed-size arrays.
    return count < 0 ? 0 : (count > CTileDesign::COLOR_SLOT_COUNT ? CTileDesign::COLOR_SLOT_COUNT : count);
}

// Out of its scene and released; a null graphic does nothing.
void DropCachedGraphic(CSceneNode* graphic)
{
    if (graphic == nullptr) {
        return;
    }
    if (CSceneNode* parent = graphic->GetParent()) {
        parent->RemoveChild(graphic);
    }
    graphic->Release();
}
} // namespace

// Stores the caller's colours without marking the slots as set, so the next caller can replace
// them while real overrides stay. Callers hold the cache lock.
void CTileDesign::FillUnsetColors(const SDefColor* colours, int32_t count)
{
    if (colours == nullptr) {
        return;
    }
    count = ClampTileDesignColorCount(count);
    for (int32_t slot = 0; slot < count; ++slot) {
        if (m_OverrideSet[slot] != 0) {
            continue;
        }
        m_OverrideColors[slot][0] = colours[slot].r;
        m_OverrideColors[slot][1] = colours[slot].g;
        m_OverrideColors[slot][2] = colours[slot].b;
        m_OverrideColors[slot][3] = colours[slot].a;
    }
}

// Picks each key colour in order: the design's override, the caller's colour, the stored one. With
// an override in slot 0 only, count 2 and three slots asked for, slot 0 is the override, slot 1 is
// colours[1] and slot 2 is the stored colour.
void CTileDesign::GetKeyColors(const SDefColor* colours, int32_t count, SDefColor* out, int32_t outCount) const
{
    count = colours != nullptr ? ClampTileDesignColorCount(count) : 0;
    outCount = ClampTileDesignColorCount(outCount);
    for (int32_t slot = 0; slot < outCount; ++slot) {
        if (m_OverrideSet[slot] != 0) {
            out[slot] = {m_OverrideColors[slot][0], m_OverrideColors[slot][1], m_OverrideColors[slot][2],
                         m_OverrideColors[slot][3]};
        } else if (slot < count) {
            out[slot] = colours[slot];
        } else {
            // What the last caller filled in (black before any did).
            out[slot] = {m_OverrideColors[slot][0], m_OverrideColors[slot][1], m_OverrideColors[slot][2],
                         m_OverrideColors[slot][3]};
        }
    }
}

// Returns the cached graphic with a reference the caller must release, or null. The clamped count
// decides how many colours are handed to the key, so a lookup should use the count the graphic was
// registered with. The caller's colours serve this lookup alone and are not stored.
CSceneNode* CTileDesign::GetGraphic(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                                    const CDataDefObject* keyDefinition, const STileDesignLighting& lighting)
{
    const int32_t used = ClampTileDesignColorCount(count);
    SDefColor keyColours[COLOR_SLOT_COUNT];
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_CacheLock));
    if (m_GraphicCache.empty()) {
        return nullptr;
    }
    GetKeyColors(colours, count, keyColours, used);
    const auto found = m_GraphicCache.find(MakeTileDesignGraphicKey(keyDefinition, keyColours, used, scene, lighting));
    if (found == m_GraphicCache.end()) {
        return nullptr;
    }
    // Under the lock: the game thread may drop the entry the moment the
    // lock is left.
    found->second->AddRef();
    return found->second;
}

bool CTileDesign::HasGraphic(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                             const CDataDefObject* keyDefinition, const STileDesignLighting& lighting)
{
    CSceneNode* graphic = GetGraphic(scene, colours, count, keyDefinition, lighting);
    if (graphic == nullptr) {
        return false;
    }
    graphic->Release();
    return true;
}

CSceneNode* CTileDesign::GetGraphicWithDefaults(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                                                const CDataDefObject* keyDefinition,
                                                const STileDesignLighting& lighting)
{
    // Filling and looking up happen under one hold, so no other thread changes the stored colours
    // in between; GetGraphic takes the same lock again, which a recursive lock allows.
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_CacheLock));
    FillUnsetColors(colours, count);
    return GetGraphic(scene, nullptr, COLOR_SLOT_COUNT, keyDefinition, lighting);
}

void CTileDesign::RegisterGraphic(CSceneNode* graphic, const CSceneNode* scene, const SDefColor* colours,
                                  int32_t count, const CDataDefObject* keyDefinition,
                                  const STileDesignLighting& lighting)
{
    if (graphic == nullptr) {
        return;
    }
    const int32_t used = ClampTileDesignColorCount(count);
    SDefColor keyColours[COLOR_SLOT_COUNT];
    CSceneNode* old = nullptr;
    {
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_CacheLock));
        FillUnsetColors(colours, count);
        GetKeyColors(nullptr, 0, keyColours, used);
        // The new graphic is in place before the old one goes: a reader
        // never finds the key empty or holding a released graphic.
        graphic->AddRef();
        // For a new key the map creates a null entry, so old is null and DropCachedGraphic does
        // nothing.
        CSceneNode*& entry = m_GraphicCache[MakeTileDesignGraphicKey(keyDefinition, keyColours, used, scene, lighting)];
        old = entry;
        entry = graphic;
    }
    DropCachedGraphic(old);
}

void CTileDesign::RemoveGraphic(const CSceneNode* scene, const SDefColor* colours, int32_t count,
                                const CDataDefObject* keyDefinition, const STileDesignLighting& lighting)
{
    SDefColor keyColours[COLOR_SLOT_COUNT];
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_CacheLock));
    if (m_GraphicCache.empty()) {
        return;
    }
    FillUnsetColors(colours, count);
    GetKeyColors(nullptr, 0, keyColours, COLOR_SLOT_COUNT);
    const auto found =
        m_GraphicCache.find(MakeTileDesignGraphicKey(keyDefinition, keyColours, COLOR_SLOT_COUNT, scene, lighting));
    if (found == m_GraphicCache.end()) {
        return;
    }
    CSceneNode* graphic = found->second;
    m_GraphicCache.erase(found);
    DropCachedGraphic(graphic);
}

void CTileDesign::ClearGraphics()
{
    std::map<std::string, CSceneNode*> cache;
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_CacheLock));
    // The swap empties the member first, so code reached during the clean-up finds no entry whose
    // graphic is being released.
    cache.swap(m_GraphicCache);
    for (auto& entry : cache) {
        GetSceneSink().ResetTileDesignGraphic(entry.second);
        DropCachedGraphic(entry.second);
    }
}

void CTileDesign::ClearAllGraphics()
{
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_CacheLock));
    ClearGraphics();
    // Lock order: the cache lock (held), then the object lock inside
    // GetObject, then each object's own.
    for (uint32_t i = 0;; ++i) {
        CTileDesignObject* object = GetObject(i);
        if (object == nullptr) {
            break;
        }
        object->ReleaseGraphics();
        object->Release();
    }
}

// Frees nothing while the scene still counts an instance of the design. With an empty cache the
// objects' own graphics are left alone too, since ClearAllGraphics is then not called.
void CTileDesign::FreeGraphicsIfUnused()
{
    if (GetSceneSink().GetTileDesignInstanceCount(this) != 0) {
        return;
    }
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_CacheLock));
    if (!m_GraphicCache.empty()) {
        ClearAllGraphics();
    }
}

size_t CTileDesign::GetGraphicCount()
{
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_CacheLock));
    return m_GraphicCache.size();
}
