#pragma once

#include "engine/Core/Vector3.h"
#include "game/TileDesigns/TileDesignElement.h"

#include <pugixml.hpp>

#include <cstdint>

class CSaveArchive;
class CXMLFileCreator;

// One point of a tile design path: where a walker passes (design space,
// world units), its heading there, the time it takes to get there and the
// animation it plays on the way (-1 none). Its holder is its path.
//
// Threads: the game thread and the loading thread that fills it; the
// graphics thread reads it under its design's path lock.
class CTileDesignPathWaypoint : public CTileDesignElement
{
public:
    static constexpr const char* TAG = "TileDesignPathWaypoint";
    static constexpr int32_t TYPE_ID = 45;
    // The text of a vector element read: the rest is ignored.
    static constexpr size_t MAX_VECTOR_TEXT = 30;

    CTileDesignPathWaypoint() = default;

    // Base record, own name, time, reserved word 4, position, direction,
    // animation id, reserved words 1 to 3. Load: 1 when all was read, 0 for
    // a null archive or a short stream (the archive's error set).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "InternalName" (the own name), "Position", "Direction",
    // "TimeToWaypoint", "AnimationID", in any letter case; 0 for others.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // A waypoint is written by its path only: E_FAIL.
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    // Back to a new waypoint; the holder is dropped.
    void ClearData() override;

    // The own name as the "InternalName" attribute, then "Position",
    // "Direction", "TimeToWaypoint" and "AnimationID".
    void WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node element) const;

    const SVector3& GetPosition() const { return m_Position; }
    void SetPosition(const SVector3& position) { m_Position = position; }
    const SVector3& GetDirection() const { return m_Direction; }
    void SetDirection(const SVector3& direction) { m_Direction = direction; }
    float GetTimeToWaypoint() const { return m_TimeToWaypoint; }
    void SetTimeToWaypoint(float time) { m_TimeToWaypoint = time; }
    int32_t GetAnimationID() const { return m_AnimationID; }
    void SetAnimationID(int32_t id) { m_AnimationID = id; }

private:
    SVector3 m_Position;
    SVector3 m_Direction;
    float m_TimeToWaypoint = 0.0f;
    int32_t m_AnimationID = -1;
    int32_t m_Reserved[4] = {0, 0, 0, 0};   // carried by the archive record only
};

// "x,y,z" as the design files print vectors ("%f,%f,%f").
std::string FormatTileDesignVector(const SVector3& v);
