/*
 * Keeps a rally point's tile, owner and kind and moves them through an archive as four int32
 * values. The constructor and Load share one kind check, so neither can store a kind outside the
 * range.
 */
#include "game/Objects/RallyPoint.h"

#include "engine/Core/SaveArchive.h"

namespace
{
int32_t ValidRallyKind(int32_t kind)
{
    return kind >= 0 && kind <= CRallyPoint::MAX_KIND ? kind : 0;
}
} // namespace

CRallyPoint::CRallyPoint(int32_t tileX, int32_t tileY, int32_t ownerIndex, int32_t kind)
    : m_TileX(tileX), m_TileY(tileY), m_OwnerIndex(ownerIndex), m_RallyKind(ValidRallyKind(kind))
{
}

int CRallyPoint::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Reading into locals first leaves the point untouched if the record ends early; the order
    // must match Save.
    const int32_t x = archive->ReadInt32();
    const int32_t y = archive->ReadInt32();
    const int32_t owner = archive->ReadInt32();
    const int32_t kind = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    m_TileX = x;
    m_TileY = y;
    m_OwnerIndex = owner;
    m_RallyKind = ValidRallyKind(kind);
    return 1;
}

int CRallyPoint::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_TileX);
    archive->WriteInt32(m_TileY);
    archive->WriteInt32(m_OwnerIndex);
    archive->WriteInt32(m_RallyKind);
    return archive->HasError() ? 0 : 1;
}
