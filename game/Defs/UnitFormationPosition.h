#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

// One troop's place in a formation ("UnitFormationPosition", type id 87, a
// child of "UnitFormation"): its offset on the ground plane, the level of
// detail from which it is drawn, and the marks the placement code reads
// (the position standing in for it, the leader's place, a place taken when
// attacking).
//
// Threads: filled by one loading thread, then read only.
class CUnitFormationPosition : public CDataDefObject
{
public:
    static constexpr const char* TAG = "UnitFormationPosition";
    static constexpr int32_t TYPE_ID = 87;

    CUnitFormationPosition() = default;
    CUnitFormationPosition(const CUnitFormationPosition&) = delete;
    CUnitFormationPosition& operator=(const CUnitFormationPosition&) = delete;

    // The base form, ReplacedBy, LODLevel, LeaderPosition, AttackingPosition
    // (int32), X, Y (float32). 1 when read whole; 0 for a null archive or a
    // short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    CDataDefObject* CreateChild(const char*, const char*) override { return nullptr; }
    // "Position" (two reals cut at commas and white space; missing ones
    // 0), "LODLevel", "ReplacedBy", "LeaderPosition", "AttackingPosition",
    // any letter case. Other tags are ignored: 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    // The ground plane in world space: (X, 0, Y), the height being 0.
    void GetPosition2D(float& x, float& y) const;
    void GetPosition3D(float& x, float& height, float& z) const;
    int32_t GetLODLevel() const { return m_LODLevel; }
    const std::string& GetReplacedBy() const { return m_ReplacedBy; }
    int32_t IsLeaderPosition() const { return m_LeaderPosition; }
    int32_t IsAttackingPosition() const { return m_AttackingPosition; }

private:
    float m_X = 0.0f;
    float m_Y = 0.0f;
    int32_t m_LODLevel = -1;
    std::string m_ReplacedBy;
    int32_t m_LeaderPosition = 0;
    int32_t m_AttackingPosition = 0;
};
