/*
 * Keeps one battle participant's hit points and stores them in a save as four 32-bit values, with
 * the unit reduced to an object id that loading resolves through the world.
 */
#include "game/Battle/BattleUnitFinalData.h"

#include "engine/Core/SaveArchive.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

CBattleUnitFinalData::CBattleUnitFinalData(CUnit* unit)
    : m_Unit(unit)
{
    if (unit != nullptr) {
        m_StartingHitPoints = unit->GetHitPoints();
        m_FinalHitPoints = m_StartingHitPoints;
    }
}

void CBattleUnitFinalData::Save(CSaveArchive* archive) const
{
    archive->WriteInt32(m_Unit ? m_Unit->GetObjectID() : -1);
    archive->WriteInt32(m_StartingHitPoints);
    archive->WriteInt32(m_FinalHitPoints);
    archive->WriteInt32(m_DamageDealt);
}

int CBattleUnitFinalData::Load(CSaveArchive* archive)
{
    const int32_t unitId = archive->ReadInt32();
    m_StartingHitPoints = archive->ReadInt32();
    m_FinalHitPoints = archive->ReadInt32();
    m_DamageDealt = archive->ReadInt32();
    // Absent from the record, so it is cleared here in case this object held an earlier result.
    m_Escaped = 0;
    m_Unit = nullptr;
    // Tested before the lookup, so an id from a failed read never reaches the world.
    if (archive->HasError()) {
        return 0;
    }
    const CWorld* world = GetWorld();
    if (unitId != -1 && world != nullptr) {
        m_Unit.Attach(world->GetUnitByID(unitId));
    }
    return 1;
}
