/*
 * Moves whole objects and unit references in and out of event records. An object is first saved
 * into a CEmbeddedArchive, which is then written as one block; reading opens the block, makes a
 * new object and loads it from the archive. A null object is just the flag 0 and counts as success
 * in both directions. Units travel as id and owner and are looked up in the receiver's world.
 */
#include "game/Events/EventRecordBlocks.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/MemBuffer.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Events/EmbeddedArchive.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Events/IEventEmbeddedObject.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/World/World.h"

#include <new>
#include <utility>

namespace
{
// The block of a saved object as it goes on the wire. 0 when the archive
// failed (an object that broke while saving is not sent half-written).
int WriteBlock(CEventRecordWriter& writer, const CEmbeddedArchive& block)
{
    // Tested here because CEmbeddedArchive::Write would send a failed archive as flag 0, and the
    // receiver would take it for no object at all.
    if (!block.IsPresent()) {
        EchoDebugMessage("ERROR: Event record: the \"%s\" archive could not be written", block.GetName());
        return 0;
    }
    block.Write(writer);
    return 1;
}

}   // namespace

int WriteMoveStatusBlock(CEventRecordWriter& writer, const CObjectMoveStatus* status)
{
    if (status == nullptr) {
        writer.WriteInt32(0);
        return 1;
    }
    MemBuffer form;
    if (status->Serialize(form) == 0) {
        EchoDebugMessage("ERROR: Event record: the move status could not be written");
        return 0;
    }
    uint8_t* bytes = nullptr;
    size_t length = 0;
    form.GetData(&bytes, &length);
    CEmbeddedArchive block(MOVE_STATUS_ARCHIVE);
    CSaveArchive* archive = block.Create();
    if (archive == nullptr) {
        return 0;
    }
    // No result is looked at here; the IsPresent test in WriteBlock turns down an archive left in
    // error.
    archive->Write(bytes, length);
    return WriteBlock(writer, block);
}

int WriteEmbeddedObjectBlock(CEventRecordWriter& writer, const char* archiveName, const IEventEmbeddedObject* object)
{
    if (object == nullptr) {
        writer.WriteInt32(0);
        return 1;
    }
    CEmbeddedArchive block(archiveName);
    CSaveArchive* archive = block.Create();
    if (archive == nullptr) {
        return 0;
    }
    if (object->SaveToArchive(archive) == 0) {
        EchoDebugMessage("ERROR: Event record: the \"%s\" object could not save itself", archiveName);
        return 0;
    }
    return WriteBlock(writer, block);
}

int ReadMoveStatusBlock(CEventRecordReader& reader, std::unique_ptr<CObjectMoveStatus>& status)
{
    // Cleared first, so a failure leaves the caller null and not the status of an earlier read.
    status.reset();
    CEmbeddedArchive block(MOVE_STATUS_ARCHIVE);
    if (block.Read(reader) == 0) {
        return 0;
    }
    CSaveArchive* archive = block.GetArchive();
    if (archive == nullptr) {
        return 1;
    }
    // The header is already read, so what remains is the serialized move status and nothing else.
    const size_t formLength = archive->GetRemaining();
    const uint8_t* form = archive->Skip(formLength);
    if (form == nullptr) {
        EchoDebugMessage("ERROR: Event record: the \"%s\" archive is empty", MOVE_STATUS_ARCHIVE);
        return 0;
    }
    MemBuffer over(form, formLength, 0);
    std::unique_ptr<CObjectMoveStatus> read(new (std::nothrow) CObjectMoveStatus());
    if (read == nullptr || read->Deserialize(over) == 0) {
        return 0;
    }
    // A form of 40 bytes of which Deserialize used 36 is refused, with 4 stray bytes reported.
    if (over.GetPosition() != formLength) {
        EchoDebugMessage("ERROR: Event record: %u stray bytes after the move status",
                         uint32_t(formLength - over.GetPosition()));
        return 0;
    }
    status = std::move(read);
    return 1;
}

int ReadEmbeddedObjectBlock(CEventRecordReader& reader, const char* archiveName,
                            SmartPtr<IEventEmbeddedObject>& object)
{
    object.Reset();
    CEmbeddedArchive block(archiveName);
    if (block.Read(reader) == 0) {
        return 0;
    }
    CSaveArchive* archive = block.GetArchive();
    if (archive == nullptr) {
        return 1;
    }
    // Loaded in a local holder, so the caller's pointer is filled only once the object has read
    // without error.
    SmartPtr<IEventEmbeddedObject> made;
    made.Attach(CreateEventEmbeddedObject(archiveName));
    if (made == nullptr) {
        EchoDebugMessage("ERROR: Event record: no \"%s\" object can be made", archiveName);
        return 0;
    }
    if (made->LoadFromArchive(archive) == 0 || archive->HasError()) {
        EchoDebugMessage("ERROR: Event record: the \"%s\" archive does not read", archiveName);
        return 0;
    }
    object = std::move(made);
    return 1;
}

SmartPtr<CBasicGameObject> ResolveUnitRef(int32_t unitId, int32_t owner)
{
    SmartPtr<CBasicGameObject> unit;
    if (unitId == -1) {
        return unit;
    }
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return unit;
    }
    // Attach takes over the reference that comes with the lookup, so no further one is added.
    unit.Attach(world->GetObjectByKindAndID(GAME_OBJECT_KIND_UNIT, unitId));
    // If unit 7 was sent with owner 2 but belongs to player 3 here, the reference resolves to
    // null.
    if (unit != nullptr && unit->GetOwner() != owner) {
        unit.Reset();
    }
    return unit;
}

void WriteUnitRef(CEventRecordWriter& writer, const CBasicGameObject* unit)
{
    // Both values are written even for null, so a unit reference takes 8 bytes either way.
    writer.WriteInt32(unit != nullptr ? unit->GetObjectID() : -1);
    writer.WriteInt32(unit != nullptr ? unit->GetOwner() : -1);
}
