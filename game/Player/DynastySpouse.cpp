// Marriages that make a new member: the spouse, its unit type and its unit.

#include "game/Player/DynastyMember.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/RandomizedUnitType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <cstdio>

namespace
{
// Without a unit or a name generator the name stays empty.
std::string DynastySpouseName(const CUnit* unit)
{
    std::string name;
    if (unit != nullptr) {
        name = unit->GetName();
    } else if (const CNameGenerator* generator = GetNameGenerator()) {
        generator->GenerateName("WorldNameRuleset", name);
    }
    return name;
}
} // namespace

// Answers 1 once the spouse member exists, even if no unit could be made for it, and 0 only when
// the world makes no member.
int CDynastyMember::CreateSpouse(CWorld& world, CUnit* unit, CUnitType* unitType, CDynastyMember** out)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    SmartPtr<CDynastyMember> spouse;
    // Attach takes over the reference that comes with the new member, so it is released on every
    // return.
    spouse.Attach(world.CreateDynastyMember(DynastySpouseName(unit).c_str(), m_Player));
    if (spouse.Get() == nullptr) {
        return 0;
    }
    // Set before a unit type is chosen below, because ChooseSpouseUnitType picks by the spouse's
    // own m_IsFemale.
    spouse->m_IsFemale = m_IsFemale == 0 ? 1 : 0;
    // The couple ends up in one generation: a member at 2 gives its spouse 2, while a member with
    // a negative value takes the one the spouse was made with.
    if (m_Generation >= 0) {
        spouse->m_Generation = m_Generation;
    } else {
        m_Generation = spouse->m_Generation;
    }
    // The ids are linked both ways, so GetSpouse works from either partner.
    m_SpouseID = spouse->m_ID;
    spouse->m_SpouseID = m_ID;
    spouse->m_Age = m_Age;
    if (CPlayer* player = world.GetPlayer(m_Player)) {
        player->AddDynastyMember(spouse.Get());
    }

    // The type of a given unit wins over unitType. Both are borrowed here; only a type chosen
    // below comes with a reference, which chosen holds until the unit is made.
    CUnitType* type = unit != nullptr && unit->GetUnitType() != nullptr ? unit->GetUnitType() : unitType;
    SmartPtr<CUnitType> chosen;
    if (type != nullptr) {
        spouse->m_UnitTypeName = type->GetInternalName();
    } else {
        chosen.Attach(spouse->ChooseSpouseUnitType(world));
        type = chosen.Get();
    }
    // A given unit is adopted by id and stays where it is; otherwise a new champion is created.
    if (unit != nullptr) {
        spouse->m_UnitID = unit->GetObjectID();
    } else {
        spouse->CreateSpouseUnit(world, type);
    }
    if (out != nullptr) {
        // The caller needs its own reference, since spouse drops its one on return.
        spouse->AddRef();
        *out = spouse.Get();
    }
    return 1;
}

// Tries a randomized type built on the faction's base type for the sex, then the fixed spouse
// type. The second step also covers a missing player, faction or base type. The caller owns the
// reference on the result.
CUnitType* CDynastyMember::ChooseSpouseUnitType(CWorld& world)
{
    CPlayer* player = world.GetPlayer(m_Player);
    SmartPtr<CFactionConfig> faction;
    faction.Attach(player != nullptr ? player->GetFaction() : nullptr);
    CUnitType* chosen = nullptr;
    if (faction.Get() != nullptr) {
        const std::string& baseName = m_IsFemale != 0 ? faction->GetFemaleUnitType() : faction->GetMaleUnitType();
        SmartPtr<CUnitType> base;
        if (!baseName.empty()) {
            base.Attach(FindUnitTypeByName(baseName.c_str()));
        }
        if (base.Get() != nullptr) {
            char name[256];
            // The id tells apart spouses who share a name: Anna with id 7 gives "Anna's UnitType
            // 7". Text beyond 255 characters is cut.
            std::snprintf(name, sizeof(name), "%s's UnitType %ld", m_Name.c_str(), long(m_ID));
            chosen = CreateRandomizedUnitType(1, name, player, base.Get(), 2, m_IsFemale, nullptr, 0, 1, 0);
            if (chosen != nullptr) {
                chosen->SetField("DisplayName", base->GetDisplayName().c_str());
            }
        }
    }
    if (chosen == nullptr) {
        chosen = FindUnitTypeByName(m_IsFemale != 0 ? SPOUSE_FEMALE_UNIT_TYPE : SPOUSE_MALE_UNIT_TYPE);
    }
    if (chosen == nullptr) {
        EchoDebugMessage("Failed to find a unit type for sovereign spouse %s", m_Name.c_str());
        return nullptr;
    }
    // Lets GetUnitType find the type by name while the member has no unit.
    m_UnitTypeName = chosen->GetInternalName();
    return chosen;
}

void CDynastyMember::CreateSpouseUnit(CWorld& world, CUnitType* unitType)
{
    SmartPtr<CUnitType> type;
    if (unitType != nullptr) {
        // Plain assignment is for borrowed pointers, Attach for references already owned; the same
        // split holds for city and sovereign below.
        type = unitType;
    } else {
        type.Attach(GetUnitType(&world));
    }
    if (type.Get() == nullptr) {
        EchoDebugMessage("WARNING: Failed to create a unit for spouse unit %s of sovereign of %ld because of invalid "
                         "unit type %s",
                         m_Name.c_str(), long(m_Player), m_UnitTypeName.c_str());
        return;
    }
    // Both stay -1 when the player has neither a capital nor a sovereign, and go to CreateChampion
    // like that.
    int32_t x = -1;
    int32_t y = -1;
    SmartPtr<CCity> city;
    SmartPtr<CUnit> armyLeader;
    if (CPlayer* player = world.GetPlayer(m_Player)) {
        city.Attach(player->GetCapitalCity());
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(player->GetSovereign());
        if (city.Get() != nullptr) {
            x = city->GetHubTileX();
            y = city->GetHubTileY();
        } else if (sovereign.Get() != nullptr) {
            x = sovereign->GetTileX();
            y = sovereign->GetTileY();
            if (sovereign->GetCity() != nullptr) {
                city = sovereign->GetCity();
            } else if (world.FindEmptyTileNear(sovereign->GetTileX(), sovereign->GetTileY(), x, y, 1) == 0) {
                x = sovereign->GetTileX();
                y = sovereign->GetTileY();
                armyLeader = sovereign;
            }
        }
    }
    SmartPtr<CWorldUnit> created;
    created.Attach(world.CreateChampion(m_Player, m_Name.c_str(), x, y, 1, type.Get(), 1, CWorld::NO_ID, -1, 0));
    // The cast also gives null when no champion was created; m_UnitID then stays as it was.
    auto* unit = dynamic_cast<CUnit*>(created.Get());
    if (unit == nullptr) {
        return;
    }
    m_UnitID = unit->GetObjectID();
    if (city.Get() != nullptr) {
        unit->SetCity(city.Get());
    } else if (armyLeader.Get() != nullptr) {
        JoinUnitToArmy(unit, armyLeader.Get());
    }
}
