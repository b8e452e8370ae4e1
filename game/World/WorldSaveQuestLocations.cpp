/*
 * Writes the world's live quest locations to a save archive and reads them back. Each record is
 * framed by a length and holds a short head followed by the location's own data. Loading has two
 * modes: with apply false, records are parsed through scratch locations and their tiles checked;
 * with apply true, locations are created in the world and then filled from the stream. In both
 * modes the stream must stand exactly at the next record after each step, so records that yield no
 * location are still passed over. Saving holds the world's quest location lock throughout.
 */
#include "game/World/WorldSaveSections.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/QuestLocation.h"
#include "game/World/SavedRecordFrame.h"
#include "game/World/World.h"

#include <string>

namespace
{
// The type name (an empty string), the tile, the facing: the least a
// record can take besides the location's own record.
constexpr size_t QUEST_LOCATION_MIN_RECORD_BYTES = 16;
// A second limit beside the stream size: a larger count is refused however many bytes follow.
constexpr uint32_t MAX_SAVED_QUEST_LOCATIONS = 65536;

// The fields needed to create a location before its own record is read. Their order in the stream
// is the one SaveQuestLocationSection writes.
struct SSavedQuestLocationHead
{
    std::string typeName;
    int32_t x = -1;
    int32_t y = -1;
    int32_t facing = 0;
};

bool ReadQuestLocationHead(CSaveArchive* archive, SSavedQuestLocationHead& head)
{
    archive->ReadString(head.typeName);
    head.x = archive->ReadInt32();
    head.y = archive->ReadInt32();
    head.facing = archive->ReadInt32();
    return !archive->HasError();
}

// Negative values are ruled out before the casts, since -1 would turn into 4294967295. Without map
// data no tile counts as on the map.
bool IsQuestLocationTileOnMap(const CWorld& world, int32_t x, int32_t y)
{
    return world.MapData != nullptr && x >= 0 && y >= 0 && world.MapData->IsValidTile(uint32_t(x), uint32_t(y));
}
} // namespace

// B8: the count, then per location its type's name, tile, facing and the
// location's own record.
int SaveQuestLocationSection(const CWorld& world, CSaveArchive* archive)
{
    CRecursiveLockGuard hold(world.QuestLocationLock);
    int32_t count = 0;
    // This test must stay the same as the skip test in the loop below, or the count would not
    // match the records. The lock keeps the list itself from changing between the two walks.
    for (const CQuestLocation* location : world.QuestLocations) {
        count += location != nullptr && !location->IsDestroyed() ? 1 : 0;
    }
    archive->WriteInt32(count);
    for (CQuestLocation* location : world.QuestLocations) {
        if (location == nullptr || location->IsDestroyed()) {
            continue;
        }
        CSavedRecordLengthWriter length(archive);
        archive->WriteString(location->GetTypeName());
        archive->WriteInt32(location->GetTileX());
        archive->WriteInt32(location->GetTileY());
        archive->WriteInt32(location->GetFacing());
        // The first failure ends the section, leaving fewer records than the count announces, so a
        // result of 0 means the output must not be used.
        if (location->Save(archive) == 0 || length.Finish() == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int LoadQuestLocationSection(CWorld& world, CSaveArchive* archive, bool apply)
{
    const uint32_t count = archive->ReadCount(QUEST_LOCATION_MIN_RECORD_BYTES);
    if (archive->HasError() || count > MAX_SAVED_QUEST_LOCATIONS) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: quest location section damaged (%u locations)", count);
        archive->SetError("quest location section damaged");
        return 0;
    }
    // The locations keep the counter the save stored.
    const int32_t nextId = world.NextQuestLocationID;
    for (uint32_t i = 0; i < count; ++i) {
        CSavedRecordLengthReader length(archive, "quest location");
        SSavedQuestLocationHead head;
        if (archive->HasError() || !ReadQuestLocationHead(archive, head)) {
            archive->SetError("quest location record damaged");
            return 0;
        }
        if (!apply) {
            if (!IsQuestLocationTileOnMap(world, head.x, head.y)) {
                EchoDebugMessage("ERROR: CWorld::LoadGameWorld: quest location at %d,%d lies off the map", head.x,
                                 head.y);
                archive->SetError("quest location off the map");
                return 0;
            }
            // The scratch location takes in the record without being placed in the world.
            CQuestLocation scratch(nullptr);
            if (scratch.Load(archive) == 0 || length.Finish() == 0) {
                archive->SetError("quest location record damaged");
                return 0;
            }
            continue;
        }
        CQuestLocationType* type = FindQuestLocationType(head.typeName.c_str());
        CQuestLocation* location = nullptr;
        if (type == nullptr) {
            EchoDebugMessage("WARNING: Couldn't find quest location type %s, not loading this quest location",
                             head.typeName.c_str());
        } else {
            world.CreateQuestLocation(nullptr, head.x, head.y, type, std::vector<int32_t>(), head.facing, nullptr,
                                      &location);
            type->Release();
        }
        // Reached both for an unknown type and for a creation that gave nothing back.
        if (location == nullptr) {
            // The record is still passed, so the next one is found.
            if (length.IsFramed()) {
                if (length.SkipRest() == 0) {
                    return 0;
                }
                continue;
            }
            // Without a length, the only way past the record is to parse it.
            CQuestLocation scratch(nullptr);
            if (scratch.Load(archive) == 0) {
                return 0;
            }
            continue;
        }
        if (location->Load(archive) == 0 || length.Finish() == 0) {
            EchoDebugMessage("WARNING: CWorld::LoadGameWorld: quest location %u not restored", i);
            // The location is withdrawn from the world before its reference is dropped, and the
            // section stops because the stream may be out of step.
            location->SetDestroyed(true, true);
            location->SetRegistered(false);
            location->Release();
            return 0;
        }
        // The record names no sector: the location is filed again at its
        // tile; the saved guardians are units by now.
        location->NotifyMapperMoved();
        location->ResolveGuardians();
        location->Release();
    }
    // Creating locations can move the counter, so the value from before the loop is put back;
    // after a check pass this changes nothing.
    world.NextQuestLocationID = nextId;
    return 1;
}
