/*
 * Keeps the contents of a tile design (objects, paths, effect triggers and game modifiers)
 * together with its display settings, footprint and color overrides. Children arrive through
 * AddChild, and Clear gives up the references the design holds. The object and path lists are
 * reached under their own locks, because the graphics thread may run at the same time. The getters
 * and finders for objects, paths and triggers add a reference that the caller must release.
 * ResetFields sets the plain values and Clear empties the lists; ClearData does both.
 */
#include "game/TileDesigns/TileDesign.h"

#include "engine/Core/DebugLog.h"
#include "engine/EffectTriggerDef.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameModifierLists.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"
#include "platform/os/AsciiText.h"

namespace
{
// Indexed by slot number, so the order ties each name to its entry in m_OverrideColors and
// m_OverrideSet.
const char* const TILE_DESIGN_COLOR_SLOTS[CTileDesign::COLOR_SLOT_COUNT] = {
    "FACTION", "SKIN", "HAIR", "CLOTHING1", "CLOTHING2", "METAL", "PRIMARY", "SECONDARY", "ROOF",
    "TERRAINBLEND", "TERRAINONLY", "TRANS", "SCROLLTRANSMASK", "EYES", "CREST", "WATER", "CLIFFTOP", "CLIFFSIDE",
};

const char* const TILE_DESIGN_DEFAULT_THUMBNAIL = "\\Game\\Gfx\\tile_icon.png";

float GetTileDesignDefaultShadow()
{
    // The global definitions may not exist yet; 0.5 stands in until they do.
    const COrvaneDefs* globals = GetGlobalDefs();
    return globals != nullptr ? globals->DefaultShadowTransparency : 0.5f;
}
} // namespace

CTileDesign::CTileDesign()
{
    ResetFields();
}

CTileDesign::~CTileDesign()
{
    Clear();
}

float CTileDesign::GetShadowTransparency() const
{
    // A negative value means the design sets none of its own, and the global is read anew on each
    // call. A stored 0.0 is the design's own value and is returned as it is.
    return m_ShadowTransparency >= 0.0f ? m_ShadowTransparency : GetTileDesignDefaultShadow();
}

const char* CTileDesign::GetColorSlotName(int32_t slot)
{
    return slot >= 0 && slot < COLOR_SLOT_COUNT ? TILE_DESIGN_COLOR_SLOTS[slot] : nullptr;
}

CDataDefObject* CTileDesign::FindChild(const char* /*tag*/, const char* /*name*/)
{
    return nullptr;
}

// Returns 1 when the child was taken and 0 otherwise; the type ID and the actual class must both
// fit. Objects and paths are just given this design as their parent, with no push to a list here,
// while triggers and modifiers are referenced and listed directly.
int CTileDesign::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    switch (child->GetTypeID()) {
    case CTileDesignObject::TYPE_ID:
        if (auto* object = dynamic_cast<CTileDesignObject*>(child)) {
            object->SetDesignParent(this);
            return 1;
        }
        return 0;
    case CTileDesignPath::TYPE_ID:
        if (auto* path = dynamic_cast<CTileDesignPath*>(child)) {
            path->SetDesignParent(this);
            return 1;
        }
        return 0;
    case CEffectTriggerDef::TYPE_ID:
        if (auto* trigger = dynamic_cast<CEffectTriggerDef*>(child)) {
            // This reference belongs to the list and is released in Clear; the one the caller
            // holds is not used up.
            trigger->AddRef();
            m_EffectTriggers.push_back(trigger);
            return 1;
        }
        return 0;
    case COrvaneGameModifier::TYPE_ID:
        if (auto* modifier = dynamic_cast<COrvaneGameModifier*>(child)) {
            modifier->AddRef();
            m_GameModifiers.push_back(modifier);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

CDataDefObject* CTileDesign::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, CEffectTriggerDef::TAG)) {
        CEffectTriggerDef* trigger = new CEffectTriggerDef();
        // Held by this design (and its clones) alone: the last release frees it.
        trigger->SetKeepAlive(0);
        // The reference handed to the caller. AddChild adds another for the list, so the caller
        // still has its own to release.
        trigger->AddRef();
        return trigger;
    }
    // Goes by the type registered for the tag instead of comparing text, so whatever tag the
    // registry maps to this type is accepted.
    if (GetDataDefTypeIDByTag(tag) == COrvaneGameModifier::TYPE_ID) {
        return CreateUnlistedDataDef(tag, name);
    }
    return nullptr;
}

void CTileDesign::ClearData()
{
    Clear();
    ResetFields();
}

void CTileDesign::Clear()
{
    for (CEffectTriggerDef* trigger : m_EffectTriggers) {
        trigger->Release();
    }
    m_EffectTriggers.clear();
    {
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
        for (CTileDesignObject* object : m_Objects) {
            object->ClearDesignParent();
            // Copied before the release, which may destroy the object; the message below still
            // needs the name.
            const std::string modelName = object->GetModelDisplayName();
            // A count above zero means someone else still holds the object. That is logged, and
            // the list drops its pointer either way.
            const int32_t left = object->Release();
            if (left != 0) {
                EchoDebugMessage("Tile Design %s leaked object: %s  Refs: %ld", GetInternalName(),
                                 modelName.c_str(), long(left));
            }
        }
        m_Objects.clear();
    }
    if (!m_Paths.empty()) {
        // Paths have a lock of their own, taken after the object lock's scope has closed, so the
        // two are not held together here.
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_PathLock));
        for (CTileDesignPath* path : m_Paths) {
            const std::string pathName = path->GetDesignElementName();
            // Emptied first: waypoints read from an image hold the path as
            // their holder, and that cycle would keep it alive.
            path->Clear();
            const int32_t left = path->Release();
            if (left != 0) {
                EchoDebugMessage("Tile Design (%s) leaked tile design path: %s %d references.", GetInternalName(),
                                 pathName.c_str(), int(left));
            }
        }
        m_Paths.clear();
    }
    ClearAllGraphics();
    for (COrvaneGameModifier* modifier : m_GameModifiers) {
        modifier->Release();
    }
    m_GameModifiers.clear();
}

// The count can be out of date as soon as the lock is left. A loop over it must expect null from
// GetObject, which checks the index again under the lock.
uint32_t CTileDesign::GetObjectCount() const
{
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
    return uint32_t(m_Objects.size());
}

uint32_t CTileDesign::GetPathCount() const
{
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_PathLock));
    return uint32_t(m_Paths.size());
}

CTileDesignObject* CTileDesign::GetObject(uint32_t index)
{
    // The reference is taken under the lock: an edit on the game thread
    // may release the object the moment the lock is left.
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
    if (index >= m_Objects.size()) {
        return nullptr;
    }
    m_Objects[index]->AddRef();
    return m_Objects[index];
}

// Ignores case and returns the first match in list order, or null for a null or unknown name. As
// in GetObject, the reference is added while the lock is held.
CTileDesignObject* CTileDesign::FindObject(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
    for (CTileDesignObject* object : m_Objects) {
        if (platform::EqualsNoCase(object->GetInternalName(), name)) {
            object->AddRef();
            return object;
        }
    }
    return nullptr;
}

CTileDesignPath* CTileDesign::GetPath(uint32_t index)
{
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_PathLock));
    if (index >= m_Paths.size()) {
        return nullptr;
    }
    m_Paths[index]->AddRef();
    return m_Paths[index];
}

// Works like FindObject, but compares the path's design element name and takes the path lock.
CTileDesignPath* CTileDesign::FindPath(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_PathLock));
    for (CTileDesignPath* path : m_Paths) {
        if (platform::EqualsNoCase(path->GetDesignElementName(), name)) {
            path->AddRef();
            return path;
        }
    }
    return nullptr;
}

CEffectTriggerDef* CTileDesign::GetEffectTrigger(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_EffectTriggers.size() || m_EffectTriggers[size_t(index)] == nullptr) {
        return nullptr;
    }
    m_EffectTriggers[size_t(index)]->AddRef();
    return m_EffectTriggers[size_t(index)];
}

bool CTileDesign::GetDefenseModifiers(const char* stat, float& sum, float& product, float& percent) const
{
    // Neutral values, so a caller can apply the results without testing the return value: adding 0
    // and multiplying by 1 change nothing.
    sum = 0.0f;
    product = 1.0f;
    percent = 0.0f;
    bool applied = false;
    const char* const sources[2][2] = {{"City", "AdjustDefendingUnit"}, {"Unit", "AdjustUnitStat"}};
    for (const auto& source : sources) {
        float partSum = 0.0f;
        float partProduct = 1.0f;
        float partPercent = 0.0f;
        // Each source is gathered into its own values and merged only if it applied. Sums of 2 and
        // 1 with products of 1.5 and 1.2 give a sum of 3 and a product of 1.8.
        if (AccumulateModifierValues(m_GameModifiers, source[0], source[1], partSum, partProduct, partPercent,
                                     stat)) {
            sum += partSum;
            product *= partProduct;
            percent += partPercent;
            applied = true;
        }
    }
    return applied;
}

void CTileDesign::SetSubTileFlags(uint32_t mask)
{
    // The mask must be stored first, since the extent is worked out from it.
    m_SubTileData.m_Value = mask;
    float halfX = 0.0f;
    float halfZ = 0.0f;
    m_SubTileData.GetOffsetAndExtent(TILE_SIZE, TILE_SIZE, halfX, halfZ);
    // The extents are measured from the center, so the full size is twice the half: a halfX of 5
    // gives a width of 10.
    m_FootprintWidth = 2.0f * halfX;
    m_FootprintDepth = 2.0f * halfZ;
}

// Leaves the sub-tile mask as it is, so the size and mask may differ afterwards. A later
// SetSubTileFlags works the size out again and replaces this one.
void CTileDesign::SetFootprintSize(float width, float depth)
{
    m_FootprintWidth = width;
    m_FootprintDepth = depth;
}

void CTileDesign::SetOverrideColor(int32_t slot, const float rgba[4])
{
    if (slot < 0 || slot >= COLOR_SLOT_COUNT || rgba == nullptr) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        m_OverrideColors[slot][i] = rgba[i];
    }
    // A separate flag, because four zeros are a valid color and could not mark an unset slot.
    m_OverrideSet[slot] = 1;
}

int CTileDesign::GetOverrideColor(int32_t slot, float rgba[4]) const
{
    if (slot < 0 || slot >= COLOR_SLOT_COUNT || m_OverrideSet[slot] == 0) {
        return 0;
    }
    // A null rgba just asks whether the slot is overridden. When the result is 0 the caller's
    // array is left unchanged.
    if (rgba != nullptr) {
        for (int i = 0; i < 4; ++i) {
            rgba[i] = m_OverrideColors[slot][i];
        }
    }
    return 1;
}

// Touches plain values only. The constructor calls it on empty lists; on a design in use Clear
// must run as well, or the old children would remain.
void CTileDesign::ResetFields()
{
    m_DisplayName.clear();
    m_Thumbnail = TILE_DESIGN_DEFAULT_THUMBNAIL;
    m_DecalName.clear();
    m_LowResShadow.clear();
    m_HighResShadow.clear();
    // Stores the marker rather than today's global value, so the design follows later changes to
    // the global.
    m_ShadowTransparency = SHADOW_FROM_GLOBALS;
    m_ConstructionTileDesign.clear();
    m_AmbientSFX.clear();
    m_IsCore = 0;
    m_Modified = 1;
    m_IsClone = 0;
    m_XMLLoaded = 0;
    m_HiddenFromEditor = 0;
    m_Animated = 0;
    // A new design covers the whole tile's footprint with mask 0, without
    // asking the quarter geometry.
    m_SubTileData = SubTileData();
    m_Reserved = 0;
    m_FootprintWidth = float(TILE_SIZE);
    m_FootprintDepth = float(TILE_SIZE);
    for (int32_t slot = 0; slot < COLOR_SLOT_COUNT; ++slot) {
        // The flag alone decides whether a color counts; the channels are zeroed too so that no
        // old color lingers.
        m_OverrideSet[slot] = 0;
        for (float& channel : m_OverrideColors[slot]) {
            channel = 0.0f;
        }
    }
}
