// The saved world's goodie hut (B7) and dungeon (B9) sections.
#include "game/World/WorldSaveSections.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DungeonRoom.h"
#include "game/Defs/DungeonRoomDef.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/DungeonTypeList.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/World/SavedRecordFrame.h"
#include "game/World/World.h"

#include <set>
#include <string>
#include <vector>

namespace
{
// Two string lengths, the tile and the object value at least.
constexpr size_t OBJECT_RECORD_MIN_BYTES = 20;

// The five fields that come before an object's own record. The tile starts at -1,-1, which counts
// as off the map, and value holds the object's saved id.
struct SObjectRecordHead
{
    std::string name;
    std::string typeName;
    int32_t x = -1;
    int32_t y = -1;
    int32_t value = -1;
};

// The head every map object record of these sections starts with; 0 (the
// archive's error set) when it is cut short or its tile lies off the map.
int ReadRecordHead(const CWorld& world, CSaveArchive* archive, const char* kind, SObjectRecordHead& head)
{
    // The order here must match WriteRecordHead field for field. The five reads are tested
    // together below, so no field may be used before that test.
    archive->ReadString(head.name);
    archive->ReadString(head.typeName);
    head.x = archive->ReadInt32();
    head.y = archive->ReadInt32();
    head.value = archive->ReadInt32();
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: a %s record is cut short", kind);
        return 0;
    }
    // Without map data both sizes are 0, so even tile 0,0 is refused. On a map 100 tiles wide, x =
    // 99 passes and x = 100 does not.
    const int32_t width = world.MapData != nullptr ? int32_t(world.MapData->GetWidth()) : 0;
    const int32_t height = world.MapData != nullptr ? int32_t(world.MapData->GetHeight()) : 0;
    if (head.x < 0 || head.y < 0 || head.x >= width || head.y >= height) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: %s '%s' at %d,%d lies off the map", kind, head.name.c_str(),
                         head.x, head.y);
        archive->SetError("map object off the map");
        return 0;
    }
    return 1;
}

// The caller hands in the type name because the base object type is all this function sees. The
// last value is the object id, which the loaders feed back through the world's id counters.
void WriteRecordHead(CSaveArchive* archive, const CBasicGameObject& object, const std::string& typeName)
{
    archive->WriteString(object.GetName());
    archive->WriteString(typeName);
    archive->WriteInt32(object.GetTileX());
    archive->WriteInt32(object.GetTileY());
    archive->WriteInt32(object.GetObjectID());
}

// A dungeon's own record read through scratch objects: the rooms present are
// those the type files (IDs 0-255, one per ID), in ID order. Nothing is
// made and nothing draws from the game's generator.
int CheckDungeonRecord(CSaveArchive* archive, const CDungeonType& type, const std::string& name)
{
    // The base object's fields lead the dungeon record, so a scratch base object reads them first
    // and moves the stream on to the dungeon's own fields.
    CSelectableObject base;
    if (base.Load(archive) == 0) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: the object record of dungeon '%s' is damaged", name.c_str());
        archive->SetError("dungeon object record");
        return 0;
    }
    std::string text;
    archive->ReadString(text);
    archive->ReadString(text);
    // The two strings and eight integers are read only to move the stream on. If the layout of a
    // dungeon's record changes, these reads must change with it, or the slot count below is taken
    // from the wrong place.
    for (int i = 0; i < 8; ++i) {
        archive->ReadInt32();
    }
    const int32_t slotCount = archive->ReadInt32();
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: the record of dungeon '%s' is cut short", name.c_str());
        return 0;
    }
    if (slotCount != CDungeon::ROOM_SLOTS) {
        EchoDebugMessage("ERROR: CDungeon::Load: dungeon '%s' has %d room slots, not %d", name.c_str(), slotCount,
                         CDungeon::ROOM_SLOTS);
        archive->SetError("dungeon room slot count");
        return 0;
    }
    // A set, because two definitions with one ID fill one slot. Room IDs 3, 7, 7 and 300 leave 3
    // and 7, so two room records are expected; 300 lies outside the slots.
    std::set<int32_t> roomIDs;
    for (int32_t i = 0; i < type.GetRoomCount(); ++i) {
        const CDungeonRoomDef* def = type.GetRoom(i);
        if (def != nullptr && def->GetID() >= 0 && def->GetID() < CDungeon::ROOM_SLOTS) {
            roomIDs.insert(def->GetID());
        }
    }
    for (size_t i = 0; i < roomIDs.size(); ++i) {
        // Each scratch room is dropped at the end of its pass; reading it only proves that the
        // record parses and leaves the stream at the next one.
        SmartPtr<CDungeonRoom> room(new CDungeonRoom(nullptr, nullptr));
        if (room->Load(archive) == 0 || archive->HasError()) {
            EchoDebugMessage("ERROR: CWorld::LoadGameWorld: a room record of dungeon '%s' is damaged", name.c_str());
            archive->SetError("dungeon room record");
            return 0;
        }
    }
    return 1;
}
} // namespace

int SaveGoodieHutRecord(CSaveArchive* archive, CGoodieHut* hut)
{
    if (archive == nullptr || hut == nullptr) {
        return 0;
    }
    // The frame is opened before the head, just as the loader opens its reader before reading the
    // head. Finish must come after the last write of the record.
    CSavedRecordLengthWriter length(archive);
    WriteRecordHead(archive, *hut, hut->GetTypeName());
    const int saved = hut->Save(archive);
    return length.Finish() != 0 ? saved : 0;
}

// A nonzero result means the stream has passed this record, not that a hut exists: a hut with an
// unknown type gives 1 and leaves *out null. When out is given, the caller receives the hut's
// reference and must release it; otherwise it is released here.
int LoadGoodieHutRecord(CWorld& world, CSaveArchive* archive, bool apply, CGoodieHut** out)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    if (archive == nullptr) {
        return 0;
    }
    CSavedRecordLengthReader length(archive, "goodie hut");
    SObjectRecordHead head;
    if (archive->HasError() || ReadRecordHead(world, archive, "goodie hut", head) == 0) {
        return 0;
    }
    SmartPtr<CGoodieHutType> type;
    // The type is looked up only when applying, since the check pass can read a hut's record
    // without it.
    if (apply) {
        type.Attach(FindGoodieHutType(head.typeName.c_str()));
        if (type.Get() == nullptr) {
            EchoDebugMessage("WARNING: CWorld::LoadGameWorld: no goodie hut type '%s', hut '%s' left out",
                             head.typeName.c_str(), head.name.c_str());
            if (length.IsFramed()) {
                return length.SkipRest();
            }
        }
    }
    // Two cases meet here: the check pass, and an unframed record of unknown type while applying.
    // Finish runs only if Load succeeded, and confirms that the record ended where its length
    // says.
    if (!apply || type.Get() == nullptr) {
        // An older stream has no length to skip by: the hut's record does
        // not depend on its type, so it is read past.
        CGoodieHut scratch(nullptr);
        if (scratch.Load(archive) == 0 || length.Finish() == 0) {
            EchoDebugMessage("ERROR: CWorld::LoadGameWorld: the record of goodie hut '%s' is damaged",
                             head.name.c_str());
            archive->SetError("goodie hut record");
            return 0;
        }
        return 1;
    }
    // The hut takes its saved id; the counter keeps the value the save gave it.
    const int32_t nextId = world.NextGoodieHutID;
    // The saved id is passed in through the counter. With the counter at 12 and a saved id of 4,
    // the counter becomes 4, the hut takes 4, and 12 is put back right after the call, before the
    // result is tested, so a failed creation leaves the counter unchanged too.
    world.NextGoodieHutID = head.value;
    CGoodieHut* hut = nullptr;
    world.CreateGoodieHut(head.name.empty() ? nullptr : head.name.c_str(), head.x, head.y, type.Get(), 0, nullptr,
                          false, &hut, false);
    world.NextGoodieHutID = nextId;
    if (hut == nullptr) {
        // No hut was made, but its record is still in the stream and has to be passed before the
        // next one can be read.
        if (length.IsFramed()) {
            return length.SkipRest();
        }
        CGoodieHut scratch(nullptr);
        return scratch.Load(archive);
    }
    if (hut->Load(archive) == 0 || length.Finish() == 0) {
        EchoDebugMessage("WARNING: CWorld::LoadGameWorld: goodie hut '%s' not restored", head.name.c_str());
        // The half-loaded hut is taken out of the world first; the reference goes last because the
        // two calls before it still need the object.
        hut->SetDestroyed(true, true);
        hut->SetRegistered(false);
        hut->Release();
        return 0;
    }
    // The record names no sector: the hut is filed again at its tile.
    hut->NotifyMapperMoved();
    if (out != nullptr) {
        *out = hut;
    } else {
        hut->Release();
    }
    return 1;
}

int SaveGoodieHutSection(const CWorld& world, CSaveArchive* archive)
{
    // The live huts are gathered under the lock and written after it is let go. The count and the
    // records come from this one list, so they agree even if the world's list changes meanwhile.
    std::vector<SmartPtr<CGoodieHut>> huts;
    {
        CRecursiveLockGuard hold(world.GoodieHutLock);
        for (CGoodieHut* hut : world.GoodieHuts) {
            if (hut != nullptr && !hut->IsDestroyed()) {
                huts.emplace_back(hut);
            }
        }
    }
    int saved = archive->WriteInt32(int32_t(huts.size())) != 0 ? 1 : 0;
    for (const SmartPtr<CGoodieHut>& hut : huts) {
        // One failed record makes the whole result 0, but the loop goes on, so the number of
        // records attempted still matches the count.
        saved &= SaveGoodieHutRecord(archive, hut.Get());
    }
    return saved;
}

// With apply false the records are only parsed through scratch huts, so damage can be found before
// the world is changed. With apply true, huts made before a failing record stay in the world.
int LoadGoodieHutSection(CWorld& world, CSaveArchive* archive, bool apply)
{
    // The smallest record is five four-byte fields, 20 bytes, so a count of 100 needs at least
    // 2000 more bytes in the stream.
    const uint32_t count = archive->ReadCount(OBJECT_RECORD_MIN_BYTES);
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: the goodie hut count does not fit the saved game");
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // A record that fails leaves the stream mid-record: nothing after it
        // can be read in step.
        if (LoadGoodieHutRecord(world, archive, apply, nullptr) == 0) {
            return 0;
        }
    }
    // Guardians are resolved once, after the last hut is loaded, and not at all if a record
    // failed.
    if (apply) {
        // The players and their units are back by the time sections apply.
        world.ResolveGoodieHutGuardians();
    }
    return archive->HasError() ? 0 : 1;
}

int SaveDungeonSection(const CWorld& world, CSaveArchive* archive)
{
    std::vector<SmartPtr<CDungeon>> dungeons;
    {
        CRecursiveLockGuard hold(world.DungeonLock);
        for (CDungeon* dungeon : world.Dungeons) {
            if (dungeon != nullptr && !dungeon->IsDestroyed()) {
                dungeons.emplace_back(dungeon);
            }
        }
    }
    int saved = archive->WriteInt32(int32_t(dungeons.size())) != 0 ? 1 : 0;
    for (const SmartPtr<CDungeon>& dungeon : dungeons) {
        // Each dungeon gets its own frame, and Finish is called even when Save reported a failure.
        CSavedRecordLengthWriter length(archive);
        WriteRecordHead(archive, *dungeon.Get(), dungeon->GetTypeName());
        saved &= dungeon->Save(archive);
        saved &= length.Finish();
    }
    return saved;
}

int LoadDungeonSection(CWorld& world, CSaveArchive* archive, bool apply)
{
    const uint32_t count = archive->ReadCount(OBJECT_RECORD_MIN_BYTES);
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: the dungeon count does not fit the saved game");
        return 0;
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CSavedRecordLengthReader length(archive, "dungeon");
        SObjectRecordHead head;
        if (archive->HasError() || ReadRecordHead(world, archive, "dungeon", head) == 0) {
            return 0;
        }
        // Unlike a hut's, a dungeon's type is needed in the check pass as well, because
        // CheckDungeonRecord learns from it how many room records follow.
        SmartPtr<CDungeonType> type;
        type.Attach(FindDungeonType(head.typeName.c_str()));
        if (type.Get() == nullptr) {
            if (length.IsFramed()) {
                // Only the applying pass warns, so running both passes does not report the same
                // dungeon twice.
                if (apply) {
                    EchoDebugMessage("WARNING: CWorld::LoadGameWorld: no dungeon type '%s', dungeon '%s' left out",
                                     head.typeName.c_str(), head.name.c_str());
                }
                if (length.SkipRest() == 0) {
                    return 0;
                }
                continue;
            }
            // Which rooms the record holds comes from the type: in an
            // older stream, without a length, the rest cannot be found.
            EchoDebugMessage("ERROR: CWorld::LoadGameWorld: no dungeon type '%s' for dungeon '%s'",
                             head.typeName.c_str(), head.name.c_str());
            archive->SetError("dungeon type unknown");
            return 0;
        }
        if (!apply) {
            if (CheckDungeonRecord(archive, *type.Get(), head.name) == 0 || length.Finish() == 0) {
                return 0;
            }
            continue;
        }
        // The saved id goes in through the counter as for huts, and the old value returns before
        // the dungeon is tested for null.
        const int32_t nextId = world.NextDungeonID;
        world.NextDungeonID = head.value;
        SmartPtr<CDungeon> dungeon;
        // The facing comes back with the object's record: 0 draws nothing.
        dungeon.Attach(world.CreateDungeon(head.name.empty() ? nullptr : head.name.c_str(), head.x, head.y,
                                           type.Get(), 0));
        world.NextDungeonID = nextId;
        // The null test must stay first, as the Load after it uses the pointer. A dungeon that
        // could not be created ends the section here, whereas a hut's record would be passed over.
        if (dungeon.Get() == nullptr || dungeon->Load(archive) == 0 || length.Finish() == 0) {
            EchoDebugMessage("WARNING: CWorld::LoadGameWorld: dungeon '%s' not restored", head.name.c_str());
            if (dungeon.Get() != nullptr) {
                // No Release follows: the smart pointer gives up its reference on return.
                dungeon->SetDestroyed(true, true);
                dungeon->SetRegistered(false);
            }
            return 0;
        }
        // Filing comes after Load, once the object's saved state is in place.
        dungeon->NotifyMapperMoved();
    }
    return archive->HasError() ? 0 : 1;
}
