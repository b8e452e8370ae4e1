#pragma once

#include "game/Events/OrvaneEventData.h"

#include <cstdint>

class CBasicGameObject;

// "Event_OnMoveIntoTile": a unit entered a tile that a unit's listener
// watches. The world map's sector mapper posts one per watching listener.
// Wire order: int32 column, int32 row, int32 object present flag and, when
// 1, int32 object kind and int32 object id; reading resolves the object
// through the world.
//
// The record holds one reference on its object.
// Threads: one thread at a time, like every record.
class CEventData_OnMoveIntoTile : public COrvaneEventData
{
public:
    static constexpr const char* EVENT_NAME = "Event_OnMoveIntoTile";

    // The blank record: tile (-1, -1), no object.
    CEventData_OnMoveIntoTile();
    CEventData_OnMoveIntoTile(CBasicGameObject* object, int32_t column, int32_t row);
    ~CEventData_OnMoveIntoTile() override;

    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override;
    // 0 for bytes that do not read back in full; an object id the world does
    // not know leaves the record without object.
    int Deserialize(const uint8_t* buffer, uint32_t length) override;

    // Borrowed: the record keeps its reference.
    CBasicGameObject* GetObject() const { return m_Object; }
    int32_t GetColumn() const { return m_Column; }
    int32_t GetRow() const { return m_Row; }

private:
    void SetObject(CBasicGameObject* object);

    CBasicGameObject* m_Object = nullptr;   // one reference
    int32_t m_Column = -1;
    int32_t m_Row = -1;
};
