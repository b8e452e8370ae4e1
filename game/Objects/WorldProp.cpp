#include "game/Objects/WorldProp.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/GameObjectKind.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Objects/GameObjectFactories.h"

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
    if (archive->GetVersion() >= WORLD_PROP_SCALE_VERSION) {
        scale = archive->ReadFloat();
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CWorldProp: record of '%s' cut short, load failed", GetName().c_str());
        return 0;
    }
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
    m_TileDesignName = name != nullptr ? name : "";
    m_HasTileDesign = IsTileDesignRegistered(m_TileDesignName.c_str());
}

void CWorldProp::SetDestroyed(bool destroyed, bool removeSight)
{
    m_HasTileDesign = false;
    CSelectableObject::SetDestroyed(destroyed, removeSight);
}

const char* CWorldProp::GetTileDesignDisplayName() const
{
    return nullptr;
}

int32_t CWorldProp::GetTileDesignModifierCount() const
{
    return 0;
}

int32_t CWorldProp::GetTileDesignModifierTotals(const char*, float* added, float* multiplied, float* percent) const
{
    if (!m_HasTileDesign) {
        return 0;
    }
    if (added != nullptr) {
        *added = 0.0f;
    }
    if (multiplied != nullptr) {
        *multiplied = 1.0f;
    }
    if (percent != nullptr) {
        *percent = 0.0f;
    }
    return 0;
}

bool CWorldProp::HasTileDesignEffects() const
{
    return false;
}

void RegisterWorldPropFactory()
{
    GetGameObjectFactories().constructWorldProp = &ConstructWorldProp;
}
