#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <memory>

class CBasicGameObject;
class CEventRecordReader;
class CEventRecordWriter;
class CObjectMoveStatus;
class IEventEmbeddedObject;

// The parts that several event records share: embedded objects carried as
// CEmbeddedArchive blocks (a presence flag, a length and the bytes of an
// in-memory save archive), made and loaded through their classes; and unit
// references resolved through the world.

constexpr const char* MOVE_STATUS_ARCHIVE = "MoveStatus";

// The flag 0 for null, else 1, the length and the archive. 1 when written;
// 0 when the object could not save itself (the record is then not sent).
int WriteMoveStatusBlock(CEventRecordWriter& writer, const CObjectMoveStatus* status);
int WriteEmbeddedObjectBlock(CEventRecordWriter& writer, const char* archiveName,
                             const IEventEmbeddedObject* object);

// 1 when the block was read: status holds a new object when the flag was 1,
// null when it was 0. 0 ("ERROR: " logged) for a flag other than 0 and 1, a
// length past the bytes or CEmbeddedArchive::MAX_BYTES, an archive that does not
// open, an object that cannot be made or does not read whole.
int ReadMoveStatusBlock(CEventRecordReader& reader, std::unique_ptr<CObjectMoveStatus>& status);
int ReadEmbeddedObjectBlock(CEventRecordReader& reader, const char* archiveName,
                            SmartPtr<IEventEmbeddedObject>& object);

// The unit with that id whose owner is that player, or null (an unknown id,
// or a unit of another owner: the owner's own list would not hold it).
SmartPtr<CBasicGameObject> ResolveUnitRef(int32_t unitId, int32_t owner);

// The pair written for a unit reference: id and owner, -1 and -1 for none.
void WriteUnitRef(CEventRecordWriter& writer, const CBasicGameObject* unit);
