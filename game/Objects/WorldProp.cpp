/*
 * Keeps a prop's design in two forms, the name that is archived and a counted pointer to the
 * registered design, and answers stat queries from the pointer. SetTileDesign sets both together;
 * Load restores only the name. Queries read the atomic pointer once and work on that copy, so the
 * game thread may swap the design meanwhile.
 */
#include "game/Objects/WorldProp.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/GameObjectKind.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/TileDesigns/TileDesign.h"

#include <new>

namespace
{
// The archive version from which the record carries the scale.
constexpr int32_t WORLD_PROP_SCALE_VERSION = 13;

CBasicGameObject* ConstructWorldProp()
{
    return new (std::nothrow) CWorldProp();
}
} // namespace

CWorldProp::CWorldProp()
{
    SetKeepAlive(1);
    SetKind(GAME_OBJECT_KIND_WORLD_PROP);
}

CWorldProp::~CWorldProp()
{
    DropTileDesign();
    StopSound();
}

int CWorldProp::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CSelectableObject::Load(archive) == 0) {
        return 0;
    }
    std::string designName;
    archive->ReadString(designName);
    const int32_t match = archive->ReadInt32();
    const int32_t tactical = archive->ReadInt32();
    const int32_t reserved = archive->ReadInt32();
    float scale = m_Scale;
    // A version 12 record has no scale, so nothing is read and the prop keeps the one it has, 1.0
    // when newly made. Reading it regardless would eat into the data that follows.
    if (archive->GetVersion() >= WORLD_PROP_SCALE_VERSION) {
        scale = archive->ReadFloat();
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CWorldProp: record of '%s' cut short, load failed", GetName().c_str());
        return 0;
    }
    // No design is looked up here: m_TileDesign stays as it was until SetTileDesign runs.
    m_TileDesignName.swap(designName);
    m_MatchTerrainProps = match;
    m_OnTacticalMap = tactical;
    m_Reserved = reserved;
    m_Scale = scale;
    return 1;
}

int CWorldProp::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The result stays 1 only if every step succeeds; a failed write does not stop the later ones.
    int saved = CSelectableObject::Save(archive);
    saved &= archive->WriteString(m_TileDesignName) != 0 ? 1 : 0;
    saved &= archive->WriteInt32(m_MatchTerrainProps) != 0 ? 1 : 0;
    saved &= archive->WriteInt32(m_OnTacticalMap) != 0 ? 1 : 0;
    saved &= archive->WriteInt32(m_Reserved) != 0 ? 1 : 0;
    saved &= archive->WriteFloat(m_Scale) != 0 ? 1 : 0;
    return saved;
}

void CWorldProp::SetTileDesign(const char* name)
{
    // From here until the new pointer is stored, a query on another thread finds no design and
    // reports no modifiers.
    DropTileDesign();
    m_TileDesignName = name != nullptr ? name : "";
    // FindTileDesign's reference becomes the prop's.
    m_TileDesign.store(m_TileDesignName.empty() ? nullptr : FindTileDesign(m_TileDesignName.c_str()));
}

void CWorldProp::DropTileDesign()
{
    // The exchange takes the pointer out in one step, so a second call, such as the destructor's
    // after SetDestroyed, finds null and releases nothing twice.
    if (CTileDesign* design = m_TileDesign.exchange(nullptr)) {
        design->Release();
    }
}

void CWorldProp::SetDestroyed(bool destroyed, bool removeSight)
{
    // Runs whatever the flag says. Only the pointer goes; the name stays and would still be saved.
    DropTileDesign();
    CSelectableObject::SetDestroyed(destroyed, removeSight);
}

const char* CWorldProp::GetTileDesignDisplayName() const
{
    // The text returned belongs to the design, not to the prop, so it should not be kept beyond
    // the design's life.
    const CTileDesign* design = m_TileDesign.load();
    return design != nullptr ? design->GetDisplayName().c_str() : nullptr;
}

int32_t CWorldProp::GetTileDesignModifierCount() const
{
    const CTileDesign* design = m_TileDesign.load();
    return design != nullptr ? int32_t(design->GetGameModifiers().size()) : 0;
}

int32_t CWorldProp::GetTileDesignModifierTotals(const char* stat, float* added, float* multiplied,
                                                float* percent) const
{
    const CTileDesign* design = m_TileDesign.load();
    if (design == nullptr) {
        return 0;
    }
    float sum = 0.0f;
    float product = 1.0f;
    float share = 0.0f;
    const bool matched = design->GetDefenseModifiers(stat, sum, product, share);
    if (added != nullptr) {
        *added = sum;
    }
    if (multiplied != nullptr) {
        *multiplied = product;
    }
    if (percent != nullptr) {
        *percent = share;
    }
    return matched ? 1 : 0;
}

bool CWorldProp::HasTileDesignEffects() const
{
    return GetTileDesignModifierCount() > 0;
}

void RegisterWorldPropFactory()
{
    GetGameObjectFactories().constructWorldProp = &ConstructWorldProp;
}
