/*
 * Carries a tile position and an optional game object between machines. Serialize sends the object
 * as a kind and id, and Deserialize looks that pair up in the local world. Every change of the
 * held object goes through SetObject, so constructor, reader and destructor share one way of
 * counting references.
 */
#include "game/Events/EventData_OnMoveIntoTile.h"

#include "engine/BasicGameObject.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/World/World.h"

CEventData_OnMoveIntoTile::CEventData_OnMoveIntoTile()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_OnMoveIntoTile::CEventData_OnMoveIntoTile(CBasicGameObject* object, int32_t column, int32_t row)
    : COrvaneEventData(EVENT_NAME)
    , m_Column(column)
    , m_Row(row)
{
    SetObject(object);
}

CEventData_OnMoveIntoTile::~CEventData_OnMoveIntoTile()
{
    SetObject(nullptr);
}

void CEventData_OnMoveIntoTile::SetObject(CBasicGameObject* object)
{
    // The new reference comes before the release, so setting the object already held cannot
    // destroy it in between.
    if (object != nullptr) {
        object->AddRef();
    }
    if (m_Object != nullptr) {
        m_Object->Release();
    }
    m_Object = object;
}

int CEventData_OnMoveIntoTile::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Column);
    writer.WriteInt32(m_Row);
    // The flag sets the length: 12 bytes in all without an object, 20 with one.
    writer.WriteInt32(m_Object != nullptr ? 1 : 0);
    if (m_Object != nullptr) {
        writer.WriteInt32(m_Object->GetKind());
        writer.WriteInt32(m_Object->GetObjectID());
    }
    return writer.Finish(outBuffer, outLength);
}

int CEventData_OnMoveIntoTile::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t column = reader.ReadInt32();
    const int32_t row = reader.ReadInt32();
    const int32_t present = reader.ReadInt32();
    int32_t kind = 0;
    int32_t objectId = -1;
    if (present == 1) {
        kind = reader.ReadInt32();
        objectId = reader.ReadInt32();
    }
    // A flag of 2 with nothing after it uses up all 12 bytes, so IsComplete alone would accept it.
    // The members are still untouched here.
    if (reader.IsComplete() == 0 || (present != 0 && present != 1)) {
        return 0;
    }
    m_Column = column;
    m_Row = row;
    const CWorld* world = GetWorld();
    CBasicGameObject* object =
        present == 1 && world != nullptr ? world->GetObjectByKindAndID(kind, objectId) : nullptr;
    SetObject(object);
    if (object != nullptr) {
        // SetObject took a reference of its own.
        object->Release();
    }
    return 1;
}
