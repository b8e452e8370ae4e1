/*
 * Holds a building request as a plain value record around one counted reference to its improvement
 * type. All changes of type after construction go through SetType, which keeps the count right for
 * copies, loads and destruction. Placement fills the tiles first and then, for a harbour, replaces
 * the direction with one worked out from the tile just stored. Save and Load mirror each other
 * field by field, so a change in one needs the same change in the other.
 */
#include "game/World/ImprovementBuildInfo.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <cstring>

// The comparison is case-sensitive, unlike the type lookup by name, and a null type or name counts
// as no harbour.
bool IsHarborType(const CImprovementType* type)
{
    return type != nullptr && type->GetInternalName() != nullptr &&
           std::strcmp(type->GetInternalName(), "Harbor") == 0;
}

namespace
{
// Only the full 0xFFFF becomes -1. Other halves stay unsigned, so 0x8000 reads as 32768 and not as
// a negative tile.
int32_t TileHalf(uint32_t half)
{
    return half == CImprovementBuildInfo::NO_TILE_HALF ? -1 : int32_t(half);
}
} // namespace

CImprovementBuildInfo::CImprovementBuildInfo(int32_t owner, CImprovementType* type) : Owner(owner)
{
    SetType(type);
}

CImprovementBuildInfo::CImprovementBuildInfo(int32_t owner, const char* typeName) : Owner(owner)
{
    // The lookup's reference becomes the record's own.
    m_Type = FindImprovementTypeByName(typeName);
    // A null or empty name is a valid request without a type and is not logged.
    if (m_Type == nullptr && typeName != nullptr && typeName[0] != '\0') {
        // The improvement is then made without a type rather than with a
        // name nothing can answer for.
        EchoDebugMessage("WARNING: CImprovementBuildInfo: no improvement type %s, the request has none", typeName);
    }
}

// The members have their defaults by now, so the assignment finds a null type and releases
// nothing.
CImprovementBuildInfo::CImprovementBuildInfo(const CImprovementBuildInfo& other)
{
    *this = other;
}

CImprovementBuildInfo& CImprovementBuildInfo::operator=(const CImprovementBuildInfo& other)
{
    if (this == &other) {
        return *this;
    }
    // The type must not be copied as a bare pointer: both records would then release the same
    // reference.
    SetType(other.m_Type);
    Owner = other.Owner;
    Name = other.Name;
    Tiles = other.Tiles;
    SubTiles = other.SubTiles;
    DesignSubTiles = other.DesignSubTiles;
    Position = other.Position;
    Direction = other.Direction;
    PlacementWord = other.PlacementWord;
    ColorIndex = other.ColorIndex;
    Built = other.Built;
    LabourDone = other.LabourDone;
    Founding = other.Founding;
    CompletionWord = other.CompletionWord;
    ObjectID = other.ObjectID;
    CostsPaid = other.CostsPaid;
    Replace = other.Replace;
    Facing = other.Facing;
    FlagWord = other.FlagWord;
    return *this;
}

CImprovementBuildInfo::~CImprovementBuildInfo()
{
    SetType(nullptr);
}

const char* CImprovementBuildInfo::GetTypeName() const
{
    return m_Type != nullptr ? m_Type->GetInternalName() : nullptr;
}

void CImprovementBuildInfo::SetType(CImprovementType* type)
{
    // Setting the same type again leaves its count alone.
    if (type == m_Type) {
        return;
    }
    // The new reference is taken before the old one is dropped, so a new type that lives only
    // through the old one survives the change.
    if (type != nullptr) {
        type->AddRef();
    }
    if (m_Type != nullptr) {
        m_Type->Release();
    }
    m_Type = type;
}

uint32_t CImprovementBuildInfo::PackTile(int32_t x, int32_t y)
{
    // Tile (5, 3) packs to 0x00030005. The mask turns -1 into 0xFFFF, which reads back as -1; a
    // coordinate above 65534 does not survive.
    return (uint32_t(y & 0xFFFF) << 16) | uint32_t(x & 0xFFFF);
}

void CImprovementBuildInfo::SetTile(int32_t x, int32_t y, SubTileData subTiles, int32_t direction)
{
    // Stored before the harbour step below, which reads the tile back from here.
    Tiles[0] = PackTile(x, y);
    SubTiles[0] = subTiles;
    Direction = direction;
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper != nullptr) {
        Position.x = float(mapper->TileXToWorld(x, true));
        Position.y = float(mapper->TileYToWorld(y, true));
        Position.z = 0.0f;
    }
    if (m_Type == nullptr) {
        // Without a type the design quarters keep their earlier value.
        return;
    }
    if (IsHarborType(m_Type)) {
        // Overrides the direction passed in.
        FaceHarborWater();
    }
    DesignSubTiles = SubTileData(GetImprovementTypeQuarters(m_Type->GetInternalName()));
}

void CImprovementBuildInfo::SetPlacement(const CImprovementBuildInfo& placement)
{
    Tiles = placement.Tiles;
    SubTiles = placement.SubTiles;
    DesignSubTiles = placement.DesignSubTiles;
    Position = placement.Position;
    Direction = placement.Direction;
    PlacementWord = placement.PlacementWord;
    // This record's own type decides, not the placement's, and the direction just copied is then
    // replaced.
    if (IsHarborType(m_Type)) {
        FaceHarborWater();
    }
}

int32_t CImprovementBuildInfo::GetTileX() const
{
    // A fresh record holds zero here and so reads as tile 0, not as -1.
    return TileHalf(Tiles[0] & 0xFFFFu);
}

int32_t CImprovementBuildInfo::GetTileY() const
{
    return TileHalf(Tiles[0] >> 16);
}

const char* CImprovementBuildInfo::GetOwnerBuildingStyle() const
{
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(Owner) : nullptr;
    return owner != nullptr ? owner->GetBuildingStyle() : nullptr;
}

void CImprovementBuildInfo::FaceHarborWater()
{
    CWorld* world = GetWorld();
    // Without a world the direction becomes -1; the earlier one is not kept.
    Direction = world != nullptr ? world->GetHarborDirection(GetTileX(), GetTileY()) : -1;
}

void CImprovementBuildInfo::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return;
    }
    archive->WriteInt32(Owner);
    archive->WriteString(Name);
    archive->WriteString(m_Type != nullptr ? std::string(m_Type->GetInternalName()) : std::string());
    archive->WriteInt32(ColorIndex);
    archive->WriteFloat(Position.x);
    archive->WriteFloat(Position.y);
    archive->WriteFloat(Position.z);
    archive->WriteInt32(Direction);
    // The count is written so that Load can refuse a stream with another number of slots.
    archive->WriteInt32(TILE_SLOTS);
    for (uint32_t tile : Tiles) {
        // An unused half goes out as -1, and PackTile turns it into 0xFFFF again on loading.
        archive->WriteInt32(TileHalf(tile & 0xFFFFu));
        archive->WriteInt32(TileHalf(tile >> 16));
    }
    archive->WriteInt32(TILE_SLOTS);
    for (const SubTileData& subTile : SubTiles) {
        archive->WriteUInt32(subTile.m_Value);
    }
    // Load reads these words in this order. LabourDone passes through a signed word and is cast
    // back there, which keeps its bits.
    const int32_t words[10] = {ColorIndex,     Built,    int32_t(LabourDone), Founding, CompletionWord,
                               ObjectID,       CostsPaid, Replace,            Facing,   FlagWord};
    for (int32_t word : words) {
        archive->WriteInt32(word);
    }
}

int CImprovementBuildInfo::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Everything is read into a temporary that replaces this record only at the end, so each early
    // return leaves the old values standing.
    CImprovementBuildInfo read;
    read.Owner = archive->ReadInt32();
    archive->ReadString(read.Name);
    std::string typeName;
    archive->ReadString(typeName);
    read.ColorIndex = archive->ReadInt32();
    read.Position.x = archive->ReadFloat();
    read.Position.y = archive->ReadFloat();
    read.Position.z = archive->ReadFloat();
    read.Direction = archive->ReadInt32();
    const int32_t tileCount = archive->ReadInt32();
    // After a read error the count means nothing, so it is not judged here; the check after the
    // last word reports the short stream.
    if (!archive->HasError() && tileCount != TILE_SLOTS) {
        EchoDebugMessage("ERROR: CImprovementBuildInfo::Load: %d tiles, a request holds %d", tileCount, TILE_SLOTS);
        archive->SetError("CImprovementBuildInfo::Load: bad tile count");
        return 0;
    }
    // Runs over the fixed slots, never over a count from the stream.
    for (uint32_t& tile : read.Tiles) {
        const int32_t column = archive->ReadInt32();
        const int32_t row = archive->ReadInt32();
        tile = PackTile(column, row);
    }
    const int32_t subTileCount = archive->ReadInt32();
    if (!archive->HasError() && subTileCount != TILE_SLOTS) {
        EchoDebugMessage("ERROR: CImprovementBuildInfo::Load: %d sub-tiles, a request holds %d", subTileCount,
                         TILE_SLOTS);
        archive->SetError("CImprovementBuildInfo::Load: bad sub-tile count");
        return 0;
    }
    for (SubTileData& subTile : read.SubTiles) {
        subTile.m_Value = archive->ReadUInt32();
    }
    // The colour index is stored twice; the second one counts.
    read.ColorIndex = archive->ReadInt32();
    read.Built = archive->ReadInt32();
    read.LabourDone = uint32_t(archive->ReadInt32());
    read.Founding = archive->ReadInt32();
    read.CompletionWord = archive->ReadInt32();
    read.ObjectID = archive->ReadInt32();
    read.CostsPaid = archive->ReadInt32();
    read.Replace = archive->ReadInt32();
    read.Facing = archive->ReadInt32();
    read.FlagWord = archive->ReadInt32();
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CImprovementBuildInfo::Load: the request is cut short");
        return 0;
    }
    // Looked up only once the whole stream has been read without error.
    if (!typeName.empty()) {
        CImprovementType* type = FindImprovementTypeByName(typeName.c_str());
        if (type == nullptr) {
            EchoDebugMessage("WARNING: CImprovementBuildInfo::Load: no improvement type %s", typeName.c_str());
        }
        read.SetType(type);
        // SetType took a reference of its own, so the lookup's is given back. The constructor from
        // a name keeps that reference instead.
        if (type != nullptr) {
            type->Release();
        }
    }
    // Not stored: the design comes from the type again, the placement word
    // from the next placement.
    if (read.m_Type != nullptr) {
        read.DesignSubTiles = SubTileData(GetImprovementTypeQuarters(read.m_Type->GetInternalName()));
    }
    *this = read;
    return 1;
}
