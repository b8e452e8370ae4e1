// A member's relatives, unit and picture, all found through the world by id.

#include "game/Player/DynastyMember.h"

#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

// The world's lookup comes with a reference, so the caller releases a non-null result, as
// BuildFamilyTree does. GetMother, GetFather, GetChild and GetUnit pass theirs on in the same way.
CDynastyMember* CDynastyMember::GetSpouse(const CWorld& world) const
{
    return world.GetDynastyMemberByID(m_SpouseID);
}

CDynastyMember* CDynastyMember::GetMother(const CWorld& world) const
{
    return world.GetDynastyMemberByID(m_MotherID);
}

CDynastyMember* CDynastyMember::GetFather(const CWorld& world) const
{
    return world.GetDynastyMemberByID(m_FatherID);
}

CDynastyMember* CDynastyMember::GetChild(const CWorld& world, int32_t index) const
{
    if (index < 0 || index >= GetChildCount()) {
        return nullptr;
    }
    return world.GetDynastyMemberByID(m_ChildIDs[size_t(index)]);
}

// An index out of range answers 0, and dynasty ids start at 0, so check the index against
// GetChildCount before reading the result as a child.
int32_t CDynastyMember::GetChildID(int32_t index) const
{
    return index >= 0 && index < GetChildCount() ? m_ChildIDs[size_t(index)] : 0;
}

CUnit* CDynastyMember::GetUnit(const CWorld& world) const
{
    return m_UnitID != -1 ? world.GetUnitByID(m_UnitID) : nullptr;
}

// The unit's own type comes first; the stored type name serves when there is no world, no unit id
// or no unit found. A non-null result carries a reference for the caller.
CUnitType* CDynastyMember::GetUnitType(const CWorld* world) const
{
    if (world != nullptr && m_UnitID != -1) {
        CUnit* unit = world->GetUnitByID(m_UnitID);
        if (unit != nullptr) {
            CUnitType* type = unit->GetUnitType();
            if (type != nullptr) {
                // The unit only lends its type, so this reference must be taken before the unit is
                // released.
                type->AddRef();
            }
            unit->Release();
            return type;
        }
    }
    return m_UnitTypeName.empty() ? nullptr : FindUnitTypeByName(m_UnitTypeName.c_str());
}

std::string CDynastyMember::GetMedallionImage(const CWorld& world) const
{
    if (IsChild()) {
        return m_IsFemale != 0 ? BABY_GIRL_MEDALLION : BABY_BOY_MEDALLION;
    }
    std::string image = TOMB_MEDALLION;
    CUnit* unit = GetUnit(world);
    if (unit != nullptr) {
        // The unit's portrait is its type's first medallion; a living unit
        // without one shows none rather than a tomb.
        const CUnitType* type = unit->GetUnitType();
        const char* portrait = type != nullptr ? type->GetMedallionImage(0) : nullptr;
        if (!unit->IsDestroyed()) {
            // Copies the text while the unit, and through it the type that lent the text, is still
            // held.
            image = portrait != nullptr ? portrait : "";
        }
        unit->Release();
    }
    return image;
}

// Asks the unit itself, where GetMedallionImage reads the unit's type. The tomb stays in name when
// there is no world, no unit or a destroyed one.
void CDynastyMember::GetPortraitImage(std::string& name) const
{
    if (IsChild()) {
        name = m_IsFemale != 0 ? BABY_GIRL_MEDALLION : BABY_BOY_MEDALLION;
        return;
    }
    name = TOMB_MEDALLION;
    const CWorld* world = GetWorld();
    CUnit* unit = world != nullptr ? GetUnit(*world) : nullptr;
    if (unit != nullptr) {
        if (!unit->IsDestroyed()) {
            unit->GetPortraitImage(name);
        }
        unit->Release();
    }
}
