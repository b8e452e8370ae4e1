// Births: the child member, its unit type to grow into and its announcement.

#include "game/Player/DynastyMember.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/RandomizedUnitType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UnitTypeSharing.h"
#include "game/Game/ReportItemDynasty.h"
#include "game/Player/Dynasty.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <new>

namespace
{
// A multiplayer client never makes a child: the host does and sends it.
bool IsDynastyDecidingMachine()
{
    // Single player passes on the first test; in multiplayer only the host does, so CreateChild
    // answers 0 on a client.
    const IGameContext& context = GetGameContext();
    return !context.IsMultiplayer() || context.IsHost();
}

// The type of the relative with that id, or null; a missing relative logs
// the warning.
CUnitType* DynastyParentUnitType(const CWorld& world, int32_t id, const char* warning, const std::string& child)
{
    SmartPtr<CDynastyMember> parent;
    // The world's lookup hands over a reference, and Attach adopts it without adding another, so
    // it is given back on every return.
    parent.Attach(world.GetDynastyMemberByID(id));
    if (parent.Get() == nullptr) {
        EchoDebugMessage(warning, child.c_str(), long(id));
        return nullptr;
    }
    // The type comes with a reference of its own, which passes to the caller while the relative's
    // is dropped here.
    return parent->GetUnitType(&world);
}
} // namespace

// Runs on the mother. The order matters: the world gives the child its id, then the parent links
// are set, then the type and allegiance are chosen from those links. Each early return leaves the
// mother unchanged.
int CDynastyMember::CreateChild(CWorld& world, int32_t announce, CDynastyMember** out)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    if (!IsDynastyDecidingMachine()) {
        return 0;
    }
    std::string name;
    if (const CNameGenerator* generator = GetNameGenerator()) {
        generator->GenerateName("WorldNameRuleset", name);
    }
    SmartPtr<CDynastyMember> child;
    child.Attach(world.CreateDynastyMember(name.c_str(), m_Player));
    if (child.Get() == nullptr) {
        return 0;
    }
    child->m_Age = 0;
    child->m_IsFemale = platform::CrtRand() % 2 == 0 ? 1 : 0;
    // A mother of generation 1 bears a child of generation 2. An unset generation of -1 is not
    // counted up: the sum 0 would look like a set value, and SetGenerationIfUnset would then no
    // longer fill it.
    if (m_Generation >= 0) {
        child->m_Generation = m_Generation + 1;
    }
    // Both ids are needed before the type and allegiance are chosen, since those steps look the
    // parents up by id. The father's id is -1 when the mother has no spouse.
    child->m_MotherID = m_ID;
    child->m_FatherID = m_SpouseID;
    // ChooseChildAllegiance compares the end of this list with the newborn's id to tell the last
    // child, so the id has to be listed first.
    AddChildID(child->m_ID);
    SmartPtr<CDynastyMember> father;
    father.Attach(world.GetDynastyMemberByID(m_SpouseID));
    if (father.Get() != nullptr) {
        father->AddChildID(child->m_ID);
    }
    if (CPlayer* player = world.GetPlayer(m_Player)) {
        player->AddDynastyMember(child.Get());
    }
    // A failure to find or make a type does not stop the birth: the child is kept without a unit
    // type name, and GrowUpChild later turns it down.
    child->ChooseChildUnitType(world);
    child->ChooseChildAllegiance(world);
    child->AnnounceBirth(world, announce);
    if (out != nullptr) {
        // The local smart pointer gives up its reference on return, so the caller gets one of its
        // own.
        child->AddRef();
        *out = child.Get();
    }
    // The wait for the next child starts over only after a birth; the early returns leave the
    // count running.
    m_TurnsSinceLastChild = 0;
    return 1;
}

// Builds the child's own unit type from its parents' types. The father's type is the base and the
// mother's the second source. The name is stored only at the very end, so any early return leaves
// m_UnitTypeName as it was.
void CDynastyMember::ChooseChildUnitType(CWorld& world)
{
    SmartPtr<CUnitType> first;
    SmartPtr<CUnitType> second;
    first.Attach(DynastyParentUnitType(world, m_FatherID, "WARNING: Child %s has no valid father entry for ID %ld",
                                       m_Name));
    SmartPtr<CUnitType> motherType;
    motherType.Attach(DynastyParentUnitType(world, m_MotherID,
                                            "WARNING: Child %s has no valid mother entry for ID %ld", m_Name));
    // With the father's type missing the mother's moves up to first and second stays null; with
    // both missing first is null too and the faction's base type is tried.
    if (first.Get() != nullptr) {
        second = motherType;
    } else {
        first = motherType;
    }
    CPlayer* player = world.GetPlayer(m_Player);
    SmartPtr<CFactionConfig> faction;
    faction.Attach(player != nullptr ? player->GetFaction() : nullptr);
    if (first.Get() == nullptr) {
        EchoDebugMessage("WARNING: Child %s has no parent units to base a unit type off of, defaulting to basic "
                         "unit type",
                         m_Name.c_str());
        if (faction.Get() != nullptr) {
            const std::string& base = m_IsFemale != 0 ? faction->GetFemaleUnitType() : faction->GetMaleUnitType();
            if (!base.empty()) {
                first.Attach(FindUnitTypeByName(base.c_str()));
            }
        }
        if (first.Get() == nullptr) {
            EchoDebugMessage("WARNING: Failed to find a base unit type for child %s, aborting", m_Name.c_str());
            return;
        }
    }
    // A child Anna with id 12 gets "Anna's UnitType 12"; the id keeps children of the same name
    // apart.
    char typeName[256];
    std::snprintf(typeName, sizeof(typeName), "%s's UnitType %ld", m_Name.c_str(), long(m_ID));
    SmartPtr<CUnitType> type;
    type.Attach(CreateRandomizedUnitType(0, typeName, player, first.Get(), 2, m_IsFemale, second.Get(), 1, 0, 0));
    if (type.Get() == nullptr) {
        EchoDebugMessage("WARNING: Failed to create a new random type for child %s", m_Name.c_str());
        return;
    }
    const char* key = m_IsFemale != 0 ? "ChildUnitTypeFemale" : "ChildUnitTypeMale";
    const char* format = GetGameTextOrKey("DynastyMember", key);
    const std::string shortName = player != nullptr ? player->GetFactionShortName() : std::string();
    const std::string displayName = FormatCheckedText(key, format, m_IsFemale != 0 ? "%s Princess" : "%s Prince",
                                                      {SFormatArg::Text(shortName.c_str())});
    type->SetField("DisplayName", displayName.c_str());
    type->SetField("HasEssence", "1");
    // The baby picture sits on the type itself, so GrowUpChild_UnitCompleted sets this image again
    // once the unit exists.
    type->SetMedallionImage(0, m_IsFemale != 0 ? BABY_GIRL_MEDALLION : BABY_BOY_MEDALLION);
    type->SetField("NPCSpawnLikelihood", "0");
    type->SetField("SpawnRating", "-1");
    type->SetField("Description", "");
    type->SetField("Backstory", "");
    // Networked: sent to the other players and registered here.
    ShareNewUnitType(type.Get());
    // This name is the only link from the member to its type: GrowUpChild finds the type again by
    // it.
    m_UnitTypeName = type->GetInternalName();
}

void CDynastyMember::AnnounceBirth(CWorld& world, int32_t flag)
{
    IGamePresentation& presentation = GetGamePresentation();
    // With flag 0 the local player's own child skips the name box and goes on to the notice test
    // below.
    if (m_Player == world.LocalPlayerIndex && flag != 0) {
        presentation.ShowNameChildPopup(this, m_IsFemale);
        return;
    }
    CPlayer* local = world.GetLocalPlayer();
    CPlayer* player = world.GetPlayer(m_Player);
    // A relation level of exactly 0 means no notice; any other level, negative ones included, lets
    // it through.
    if (local == nullptr || player == nullptr || local->GetRelationLevelWithPlayer(player) == 0.0f) {
        return;
    }
    // A failed allocation costs only the notice, not the birth. The reference taken here keeps the
    // report alive through the call.
    if (auto* report = new (std::nothrow) CReportItem_ChildBorn(this)) {
        report->AddRef();
        presentation.ShowReportItem(report, 0);
        report->Release();
    }
}
