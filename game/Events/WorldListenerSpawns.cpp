/*
 * Creates the units that spawn events ask for and gives the machines of a networked game the same
 * ones. The machine that decides makes the units and then writes them into the event's record;
 * another machine reads them back through a player instead of creating its own. Followers travel
 * inside their leader's army record, so the joins must be finished before the record is written.
 * Where both paths lead to the same closing steps, those steps run only if a leader or advisor was
 * obtained.
 */
#include "game/Events/WorldListener.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
// The registered unit type of that name, held for the caller's scope.
SmartPtr<CUnitType> FindSpawnUnitType(const std::string& name)
{
    // An empty name gives a null pointer without a lookup, so callers have one null test for both
    // a missing and an unknown type.
    SmartPtr<CUnitType> type;
    if (!name.empty()) {
        type.Attach(FindUnitTypeByName(name.c_str()));
    }
    return type;
}

// The first non-empty text of the two.
const char* FirstNonEmpty(const char* first, const char* second)
{
    // The second text is returned unchecked, which lets calls be nested into a chain of fallbacks.
    return first != nullptr && first[0] != '\0' ? first : second;
}

// The units the host created, saved for the other machines as the
// leader's army record: every unit the spawn joined to the leader's army.
void WriteSpawnedUnits(CEventData_SpawnUnit& record, CPlayer& owner, CUnit* leader)
{
    // Without a block nothing is written. The leader's army must be complete when this runs,
    // because a unit that joins later would not be in the record.
    CSaveArchive* archive = record.CreateUnitInfoBlock();
    if (archive == nullptr) {
        return;
    }
    owner.WriteArmyRecord(archive, leader);
}

// A client's copy of the host's units: the leader and its army. The leader
// with a reference, or null when the block is absent or does not read
// whole.
CUnit* ReadSpawnedUnits(const CEventData_SpawnUnit& record, CPlayer& owner)
{
    CSaveArchive* archive = record.GetUnitInfo().GetArchive();
    if (!record.GetUnitInfo().IsPresent() || archive == nullptr) {
        return nullptr;
    }
    // Starts as null, so a read that never sets it gives the caller null.
    CUnit* leader = nullptr;
    owner.ReadArmyRecord(archive, &leader);
    return leader;
}

// The computer player's named message about a new unit, in its message
// window for the local player (as a monster's taunt is shown).
void ShowAIUnitMessage(CPlayer* owner, const char* messageName, CUnit* unit)
{
    if (owner != nullptr) {
        GetGamePresentation().ShowPlayerMessageWindow(owner->GetPlayerIndex(), messageName, unit);
    }
}

}   // namespace

// Class, owner, tile, creation mode, level and facing come from the record, so a leader, its
// extras and its party members share them; only name, type and id differ between calls. The caller
// receives a reference it must take over, or null.
CUnit* CWorldListener::CreateSpawnedUnit(CWorld& world, const CEventData_SpawnUnit& record, const char* unitName,
                                         CUnitType* unitType, int32_t objectId)
{
    const SSpawnUnitFields& fields = record.GetFields();
    CWorldUnit* created = world.CreateUnitByClass(fields.unitClass, fields.owner, unitName, fields.column,
                                                  fields.row, unitType, fields.creationMode, fields.level, -1,
                                                  objectId, fields.facing);
    if (created == nullptr) {
        return nullptr;
    }
    CUnit* unit = dynamic_cast<CUnit*>(created);
    // The caller only sees null here and could not release the object itself, so its reference is
    // dropped on the spot.
    if (unit == nullptr) {
        created->Release();
    }
    return unit;
}

// A multiplayer client only reads the host's army. Any other machine builds it: each counted unit
// is created, the first becomes the leader, and later units, extras and party members join that
// leader. The army is written to the record once, after the loop.
void CWorldListener::OnSpawnUnit(CWorld& world, CEvent& event, int32_t which)
{
    CEventData_SpawnUnit* record = dynamic_cast<CEventData_SpawnUnit*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    const SSpawnUnitFields& fields = record->GetFields();
    SmartPtr<CUnit> leader;

    if (IsMultiplayerClient()) {
        CPlayer* owner = world.GetPlayer(fields.owner);
        if (owner == nullptr) {
            EchoDebugMessage("WARNING: Couldn't process EVENT_SPAWN_UNIT because no player with id %d available",
                             fields.owner);
            return;
        }
        leader.Attach(ReadSpawnedUnits(*record, *owner));
    }
    else {
        SmartPtr<CUnitType> unitType = FindSpawnUnitType(fields.unitTypeName);
        if (unitType.Get() == nullptr) {
            return;
        }
        // The record's name wins, then the type's display name, then its internal name. With an
        // empty record name and a display name of "Wolf", the unit is called "Wolf".
        const std::string unitName = FirstNonEmpty(
            fields.name.c_str(), FirstNonEmpty(unitType->GetDisplayName().c_str(), unitType->GetInternalName()));
        // A city guardian comes alone.
        std::vector<std::string> partyNames;
        if (which != EVENT_SPAWN_UNIT_CITY_GUARDIAN) {
            partyNames = unitType->GetNPCPartyMembers();
        }
        // A count of 0 skips the loop, leaves the leader null and ends the event at the null check
        // below.
        const int32_t count = record->GetSpawnCount();
        for (int32_t i = 0; i < count; ++i) {
            // Only the first unit takes the record's id: the same explicit id
            // on every unit of a spawn would list several units under one id.
            const int32_t objectId = i == 0 ? fields.objectId : -1;
            SmartPtr<CUnit> unit;
            unit.Attach(CreateSpawnedUnit(world, *record, unitName.c_str(), unitType.Get(), objectId));
            // The break leaves only the loop. With a count of 3 and a failure on the second unit,
            // the first one is still the leader and goes through the steps after the loop.
            if (unit.Get() == nullptr) {
                SetOutcome(event, OUTCOME_CONSUMED);
                break;
            }
            if (leader.Get() == nullptr) {
                leader = unit;
            }
            else {
                JoinUnitToArmy(unit.Get(), leader.Get());
            }
            // Extras belong to the plain spawn event only; other kinds that come through here get
            // just the counted units and their party.
            if (which == EVENT_SPAWN_UNIT) {
                const float minSpawn = unitType->GetMinSpawn();
                const float maxSpawn = unitType->GetMaxSpawn();
                // The generator is drawn only for a type that can spawn
                // extras, so other spawns leave the game's sequence alone.
                const int32_t extras =
                    maxSpawn > 1.0f ? GetExtraSpawnCount(minSpawn, maxSpawn, platform::CrtRand()) : 0;
                // Extras are drawn anew for each counted unit. A count of 2 with one extra each
                // time gives an army of 4, party members aside. They pass -1 as their id, so the
                // record's id stays with the first unit.
                for (int32_t e = 0; e < extras; ++e) {
                    SmartPtr<CUnit> extra;
                    extra.Attach(CreateSpawnedUnit(world, *record, unitName.c_str(), unitType.Get(), -1));
                    JoinUnitToArmy(extra.Get(), leader.Get());
                }
            }
            // The party is added once per counted unit: a count of 2 and two known names make 2 +
            // 4 = 6 units before extras. For a city guardian the list is empty.
            for (const std::string& memberTypeName : partyNames) {
                SmartPtr<CUnitType> memberType = FindSpawnUnitType(memberTypeName);
                if (memberType.Get() == nullptr) {
                    continue;
                }
                const char* memberName =
                    FirstNonEmpty(memberType->GetDisplayName().c_str(), unitType->GetInternalName());
                SmartPtr<CUnit> member;
                member.Attach(CreateSpawnedUnit(world, *record, memberName, memberType.Get(), -1));
                // A party member that cannot be created is left out and the spawn goes on, unlike
                // a counted unit, whose failure ends the loop.
                if (member.Get() != nullptr) {
                    JoinUnitToArmy(member.Get(), leader.Get());
                }
            }
        }
        CPlayer* owner = world.GetPlayer(fields.owner);
        if (IsMultiplayerGame() && leader.Get() != nullptr && owner != nullptr) {
            WriteSpawnedUnits(*record, *owner, leader.Get());
        }
    }

    // Catches a client's failed read as well as a spawn that produced no first unit.
    if (leader.Get() == nullptr) {
        return;
    }
    record->FinishSpawnUnitEvent(leader.Get());
    // Both paths reach this test, but the message shows only on the machine whose local player is
    // the recipient. A recipient of -1 means no message.
    if (fields.messageRecipient != -1 && !fields.messageName.empty() &&
        fields.messageRecipient == world.LocalPlayerIndex) {
        ShowAIUnitMessage(world.GetPlayer(fields.owner), fields.messageName.c_str(), leader.Get());
    }
}

void CWorldListener::OnSpawnNPC(CWorld& world, CEvent& event)
{
    CEventData_SpawnNPC* record = dynamic_cast<CEventData_SpawnNPC*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // Looked up before the paths split because both need it: a client reads the NPC through this
    // player and the host writes it through the same one.
    CPlayer* player = world.GetPlayer(record->GetPlayer());
    if (IsMultiplayerClient()) {
        if (player == nullptr) {
            EchoDebugMessage("WARNING: Couldn't process EVENT_SPAWN_NPC because no player with ID %d available",
                             record->GetPlayer());
            return;
        }
        CSaveArchive* archive = record->GetNPCInfo().GetArchive();
        if (record->GetNPCInfo().IsPresent() && archive != nullptr) {
            // The NPC travels as its army record, as the spawned units do.
            CUnit* npc = nullptr;
            // Nothing more is done with the NPC here, so the reference from the read is given back
            // at once.
            if (player->ReadArmyRecord(archive, &npc) != 0 && npc != nullptr) {
                npc->Release();
            }
        }
        return;
    }
    // In a networked game the NPC's allegiance chooses its player.
    const int32_t owner = IsMultiplayerGame() ? -1 : record->GetPlayer();
    CWorldUnit* created = world.CreateNPC(record->GetUnitTypeName().c_str(), record->GetColumn(), record->GetRow(),
                                          -1, record->GetFirstValue(), owner, -1);
    if (created == nullptr) {
        return;
    }
    // This is a second view of the same object and holds no reference of its own. Only the created
    // pointer is released at the end; releasing both would drop one reference too many.
    CUnit* npc = dynamic_cast<CUnit*>(created);
    if (IsMultiplayerGame() && npc != nullptr && player != nullptr) {
        CSaveArchive* archive = record->CreateNPCInfoBlock();
        if (archive != nullptr) {
            player->WriteArmyRecord(archive, npc);
        }
    }
    created->Release();
}

// The deciding machine has the player create the advisor and, in multiplayer, records its owner,
// type name and unit record. Another machine uses those three to repeat the introduction and read
// the same advisor. Both then come to the popup test.
void CWorldListener::OnSpawnFreeNPCAdvisor(CWorld& world, CEvent& event)
{
    CEventData_SpawnFreeNPCAdvisor* record = dynamic_cast<CEventData_SpawnFreeNPCAdvisor*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    CPlayer* player = world.GetPlayer(record->GetPlayer());
    if (player == nullptr) {
        SetOutcome(event, OUTCOME_CONSUMED);
        return;
    }
    SmartPtr<CUnit> advisor;
    if (!IsDecidingMachine()) {
        // The host chose the advisor: its type is taken here too, and the
        // advisor read as the host wrote it.
        SmartPtr<CUnitType> type = FindSpawnUnitType(record->GetAdvisorTypeName());
        // Done before the advisor is read, so the introduction is set up even when the read below
        // yields nothing.
        if (type) {
            player->SetupNPCIntroduction(type.Get());
        }
        // The advisor's owner is recorded apart from the player the event is for, since the unit
        // record has to be read through the owner that wrote it.
        CPlayer* owner = world.GetPlayer(record->GetAdvisorOwner());
        CSaveArchive* archive = record->GetAdvisor().GetArchive();
        if (owner == nullptr || !record->GetAdvisor().IsPresent() || archive == nullptr) {
            return;
        }
        CUnit* read = nullptr;
        if (owner->ReadUnitRecord(archive, &read) != 0 && read != nullptr) {
            advisor.Attach(read);
        }
        // A unit that reads well but is no CNPCChamp is let go by assigning an empty pointer, and
        // the popup is then skipped. A failed read also lands here, as casting null gives null.
        if (dynamic_cast<CNPCChamp*>(advisor.Get()) == nullptr) {
            advisor = SmartPtr<CUnit>();
        }
    } else {
        advisor.Attach(player->CreateStartingNPCAdvisor());
        if (!advisor) {
            SetOutcome(event, OUTCOME_CONSUMED);
            return;
        }
        if (IsMultiplayerGame()) {
            const CUnitType* type = advisor->GetUnitType();
            record->SetAdvisor(advisor->GetOwner(), type != nullptr ? type->GetInternalName() : "");
            CPlayer* owner = world.GetPlayer(advisor->GetOwner());
            // With no owner there is nobody to write the unit record, so no block is created and
            // the event is marked consumed.
            CSaveArchive* archive = owner != nullptr ? record->CreateAdvisorBlock() : nullptr;
            if (archive == nullptr) {
                SetOutcome(event, OUTCOME_CONSUMED);
            } else {
                owner->WriteUnitRecord(archive, advisor.Get());
            }
        }
    }
    // The choice appears only for the player the event names, on that player's own machine.
    if (advisor && record->GetPlayer() == world.LocalPlayerIndex) {
        GetGamePresentation().ShowRecruitNPCChoicePopup(advisor.Get(), world.LocalPlayerIndex);
    }
}

// The deciding machine lets the hut spawn its encounter and records the leader's army; another
// machine reads that army. Each then registers the leader with its own copy of the hut.
void CWorldListener::OnSpawnGoodieHutEncounter(CWorld& world, CEvent& event)
{
    CEventData_SpawnUnit_GoodieHutEncounter* record =
        dynamic_cast<CEventData_SpawnUnit_GoodieHutEncounter*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    if (world.HasGameStarted == 0 && IsMultiplayerClient()) {
        return;
    }
    SmartPtr<CGoodieHut> hut;
    // Needed on reading machines as well, because the registration at the end is made on the hut.
    hut.Attach(world.GetGoodieHutByID(record->GetHutID(), false));
    if (hut.Get() == nullptr) {
        SetOutcome(event, OUTCOME_CONSUMED);
        return;
    }
    SmartPtr<CMobileGameObject> leader;
    if (!IsDecidingMachine()) {
        // The monsters' owner does not travel: a hut's armies belong to the
        // wild creatures unless the record was filled here.
        const int32_t ownerIndex = record->GetOwner() != -1 ? record->GetOwner() : world.WildCreaturesPlayerIndex;
        CPlayer* owner = world.GetPlayer(ownerIndex);
        CSaveArchive* archive = record->GetUnitInfo().GetArchive();
        if (owner != nullptr && record->GetUnitInfo().IsPresent() && archive != nullptr) {
            CUnit* read = nullptr;
            if (owner->ReadArmyRecord(archive, &read) != 0 && read != nullptr) {
                leader.Attach(read);
            }
        }
    } else {
        // The hut returns a more general object type than the army record takes, which is why the
        // leader is cast to a unit before it is written below.
        leader.Attach(hut->SpawnEncounter(record->GetKind(), record->GetIndex(), record->GetUnitID()));
        if (leader.Get() == nullptr) {
            SetOutcome(event, OUTCOME_CONSUMED);
            return;
        }
        if (IsMultiplayerGame()) {
            record->SetOwner(leader->GetOwner());
            CPlayer* owner = world.GetPlayer(leader->GetOwner());
            CUnit* leaderUnit = dynamic_cast<CUnit*>(leader.Get());
            // A block is created only when there is both an owner to write it and a leader that
            // really is a unit, so the write below needs no further null tests.
            CSaveArchive* archive = owner != nullptr && leaderUnit != nullptr ? record->CreateUnitInfoBlock() : nullptr;
            if (archive == nullptr) {
                SetOutcome(event, OUTCOME_CONSUMED);
            } else {
                owner->WriteArmyRecord(archive, leaderUnit);
            }
        }
    }
    // A machine that could not read the army registers nothing. Otherwise the record's kind and
    // index tell the hut which of its encounters this leader belongs to.
    if (leader.Get() != nullptr) {
        hut->RegisterEncounter(leader.Get(), record->GetKind(), record->GetIndex());
        // A hut inside a wildlands area: its army guards the area too.
        if (CWildlandsInstance* area = world.GetWildlandsTileObject(hut->GetTileX(), hut->GetTileY())) {
            area->AddObject(leader.Get());
        }
    }
}
