/*
 * Runs a goodie hut on the map: its setup from a type, the guardian armies around it, its turn
 * countdowns, and how it ends once taken. Guardians live in numbered slots spread over three
 * parallel vectors (unit, respawn counter, encounter index), which must be kept the same length.
 * SpawnGuardians builds the slots, SpawnGuardian makes one army, and RegisterEncounter files its
 * leader in the slot. UpdateTurn then handles upgrade, release, auto-destruction and respawn, in
 * that order, and stops as soon as the hut has ended. Spawning is left to the authoritative
 * machine, and in multiplayer it goes through a posted world event instead of happening on the
 * spot.
 */
#include "game/Objects/GoodieHut.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/TreasureApplication.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/NameGenerator.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <string>

namespace
{
// Alpha of a taken hut's icon; SetQuestAttached puts it back to 1.
constexpr float TAKEN_ALPHA = 0.6f;
const float DARK_BROWN[3] = {38.0f / 255.0f, 17.0f / 255.0f, 7.0f / 255.0f};
const float QUEST_GOLD[3] = {232.0f / 255.0f, 214.0f / 255.0f, 95.0f / 255.0f};

// Gives 0 for a name it does not know, the empty one included, so -1 in m_EnvironmentIndex marks a
// hut that has not been set up from a type since Reset.
int32_t EnvironmentIndexOf(const std::string& name)
{
    if (name == "DeadEnvironment") {
        return 1;
    }
    if (name == "GrasslandEnvironment") {
        return 2;
    }
    return 0;
}
} // namespace

// One generated name replaces every token in the template, so a template with two tokens shows the
// same name twice. Without a name generator the tokens are cut out: "Tomb of [RANDOMNAME]" becomes
// "Tomb of ".
std::string ExpandRandomName(const std::string& nameTemplate)
{
    static const std::string TOKEN = "[RANDOMNAME]";
    std::string name = nameTemplate;
    if (name.empty() || name.find(TOKEN) == std::string::npos) {
        return name;
    }
    std::string generated;
    CNameGenerator* generator = GetNameGenerator();
    if (generator != nullptr) {
        generator->GenerateName("WorldNameRuleset", generated);
    }
    // The search goes on behind the inserted text, so a generated name that itself held the token
    // could not make the loop run forever.
    for (size_t at = name.find(TOKEN); at != std::string::npos; at = name.find(TOKEN, at + generated.size())) {
        name.replace(at, TOKEN.size(), generated);
    }
    return name;
}

// The hut takes its own reference to the type, which the destructor or Reset gives back. A null
// type is allowed: InitFromType then does nothing and the accessors fall back to defaults.
CGoodieHut::CGoodieHut(CGoodieHutType* type)
{
    SetKind(GAME_OBJECT_KIND_GOODIE_HUT);
    m_Type = type;
    if (m_Type != nullptr) {
        m_Type->AddRef();
        m_ShowName = m_Type->GetShowName();
    }
    InitFromType();
}

CGoodieHut::~CGoodieHut()
{
    SetQuest(nullptr);
    ReleaseGuardians();
    ReleaseHUDGraphic();
    if (m_Type != nullptr) {
        m_Type->Release();
        m_Type = nullptr;
    }
}

// The attached effects are cleared before the base class handles the destruction. Calling it with
// false leaves them alone.
void CGoodieHut::SetDestroyed(bool destroyed, bool removeSight)
{
    if (destroyed) {
        GetAttachedEffects().Clear();
    }
    CSelectableObject::SetDestroyed(destroyed, removeSight);
}

// Lets go of the quest and the guardians ahead of the destructor, since the hut's counted
// references would otherwise keep those objects alive as long as the hut itself exists.
void CGoodieHut::DropObjectLinks()
{
    SetQuest(nullptr);
    ReleaseGuardians();
    CSelectableObject::DropObjectLinks();
}

bool CGoodieHut::IsSelectable() const
{
    return m_Type != nullptr && m_Type->IsSelectable() != 0;
}

// For a hut that cannot be selected this ignores deselection too, so neither the flag nor the look
// changes.
void CGoodieHut::SetSelectedLook(bool selected)
{
    if (!IsSelectable()) {
        return;
    }
    WriteFlag(FLAG_SELECTED, selected);
    if (selected) {
        RequestSelectionLook(true);
    } else {
        RequestSelectionLookOff(true);
    }
}

// Leaves the hut without a type and without slots. InitFromType has to run again after a new type
// is set, and because the display name is empty by then, it picks a fresh one.
void CGoodieHut::Reset()
{
    m_DisplayName.clear();
    m_DescriptionFlag = 1;
    m_AuxiliaryID = -1;
    if (m_Type != nullptr) {
        m_Type->Release();
        m_Type = nullptr;
    }
    m_TypeName.clear();
    m_EnvironmentSpreadIntensity = 0.0f;
    m_EnvironmentSpreadRadius = 0;
    m_EnvironmentIndex = -1;
    // This empties just the unit vector; the counters and encounter indices are cleared right
    // after it to keep the three slot vectors in step.
    ReleaseGuardians();
    m_RespawnCounters.clear();
    m_SlotEncounters.clear();
    m_PendingGuardianIDs.clear();
    m_Looted = 0;
    m_Emptied = 0;
    m_QuestAttached = 0;
    SetQuest(nullptr);
    m_ShowName = 0;
    m_DropTreasureOnAutoDestroy = 0;
    m_TurnsToUpgrade = 0;
    m_GuardiansGone = 0;
    m_HUDRefreshNeeded = 0;
    m_TreasureIndex = -1;
    m_LevelOverride = -1;
    m_DesignEffectsStopped = false;
    GetAttachedEffects().Clear();
}

// Copies what the hut needs from its type and makes the random choices that hold for its whole
// life: name, treasure and treasure drop. A display name that is already set is kept.
void CGoodieHut::InitFromType()
{
    if (m_Type == nullptr) {
        return;
    }
    if (m_DisplayName.empty() && m_Type->GetNameCount() > 0) {
        m_DisplayName = ExpandRandomName(m_Type->GetName(-1));
    }
    m_TypeName = m_Type->GetInternalName();
    m_EnvironmentSpreadIntensity = m_Type->GetEnvironmentSpreadIntensity();
    m_EnvironmentSpreadRadius = m_Type->GetEnvironmentSpreadRadius();
    m_EnvironmentIndex = EnvironmentIndexOf(m_Type->GetEnvironmentType());
    for (const std::string& sound : m_Type->GetOnSelectSFX()) {
        AddSelectionSound(sound);
    }
    // -1 when no treasure weighs anything: the hut then gives none.
    m_TreasureIndex = m_Type->ChooseTreasureIndex();
    const int32_t dropChance = m_Type->GetLikelihoodOfTreasureDrop();
    // The roll is 0 to 99, so a chance of 25 succeeds on 0 to 24, and 100 succeeds on every roll.
    if (dropChance > 0 && platform::CrtRand() % 100 < dropChance) {
        m_DropTreasureOnAutoDestroy = 1;
    }
    m_TurnsToUpgrade = m_Type->GetUpgradesToGoodieHutInTurns();
}

// The caller gets a reference of its own and must release it.
CGoodieHutType* CGoodieHut::GetGoodieHutType() const
{
    if (m_Type != nullptr) {
        m_Type->AddRef();
    }
    return m_Type;
}

int32_t CGoodieHut::GetGuardianKind() const
{
    return m_Type != nullptr ? m_Type->GetGuardKind() : 0;
}

// An override of -1 means none; any other value, 0 included, wins over the type's spawn rating.
int32_t CGoodieHut::GetLevel() const
{
    if (m_LevelOverride != -1) {
        return m_LevelOverride;
    }
    return m_Type != nullptr ? m_Type->GetSpawnRating() : 0;
}

// True as well for a type that triggers a random quest, even before a quest has been attached.
bool CGoodieHut::HasQuest() const
{
    return m_QuestAttached != 0 || (m_Type != nullptr && m_Type->TriggersRandomQuest() != 0);
}

// Sets the icon to gold with a quest and dark brown without, at full alpha, which also undoes the
// faded look of ShowAsTaken.
void CGoodieHut::SetQuestAttached(bool attached)
{
    m_QuestAttached = attached ? 1 : 0;
    const float* colour = attached ? QUEST_GOLD : DARK_BROWN;
    for (int i = 0; i < 3; ++i) {
        m_IconColour[i] = colour[i];
    }
    m_IconColour[3] = 1.0f;
    RequestLookUpdate(true);
    UpdateSightSource(false);
}

// A hut without a type counts as destructable, so EndAsTaken removes it.
bool CGoodieHut::IsDestructable() const
{
    return m_Type == nullptr || m_Type->IsDestructable() != 0;
}

// Compares with the units held in the slots, which are army leaders; other members of a leader's
// group do not match. Null is turned away first because it would equal an empty slot.
bool CGoodieHut::IsGuardian(const CBasicGameObject* unit) const
{
    if (unit == nullptr) {
        return false;
    }
    for (const CMobileGameObject* guardian : m_Guardians) {
        if (guardian == unit) {
            return true;
        }
    }
    return false;
}

// Returns a reference, so the empty text for a hut without a type is a static that outlives the
// call.
const std::string& CGoodieHut::GetDescription() const
{
    static const std::string EMPTY;
    if (m_Type == nullptr) {
        return EMPTY;
    }
    return m_DescriptionFlag != 0 ? m_Type->GetDescription() : m_Type->GetEmptyDescription();
}

void CGoodieHut::ShowAsTaken()
{
    for (int i = 0; i < 3; ++i) {
        m_IconColour[i] = DARK_BROWN[i];
    }
    m_IconColour[3] = TAKEN_ALPHA;
    // A destroyed hut gets the colours but no look update.
    if (!IsDestroyed()) {
        RequestLookUpdate(true);
    }
}

// ---- Guardians ----

bool CGoodieHut::IsAuthoritative() const
{
    const IGameContext& context = GetGameContext();
    return !context.IsMultiplayer() || context.IsHost();
}

// Decides whether a slot's unit still counts: it must exist, not be destroyed, and belong to the
// wild creatures, the wildlands or an NPC champion player. Without a world the owner can't be
// judged, and a living unit counts as guarding.
bool CGoodieHut::StillGuards(const CMobileGameObject* unit) const
{
    if (unit == nullptr || unit->IsDestroyed()) {
        return false;
    }
    // A guardian recruited by or handed to a real player no longer guards.
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return true;
    }
    const int32_t owner = unit->GetOwner();
    return owner == world->WildCreaturesPlayerIndex || owner == world->WildlandsPlayerIndex ||
           world->IsChampNPCPlayer(owner) != 0;
}

// Goes from slot to encounter index to the type's encounter. A bad slot or a missing encounter
// gives 0, which UpdateTurn reads as no waiting time.
int32_t CGoodieHut::GetSlotRespawnDelay(int32_t slot) const
{
    if (m_Type == nullptr || slot < 0 || size_t(slot) >= m_SlotEncounters.size()) {
        return 0;
    }
    SmartPtr<CEncounterDef> encounter;
    encounter.Attach(m_Type->GetGuardianEncounter(m_SlotEncounters[size_t(slot)]));
    return encounter.Get() != nullptr ? encounter->GetRespawnDelay() : 0;
}

// Grows the three slot vectors together; the new slot starts with no unit and a counter of 0.
void CGoodieHut::AppendGuardianSlot(int32_t encounterIndex)
{
    m_SlotEncounters.push_back(encounterIndex);
    m_Guardians.resize(m_SlotEncounters.size(), nullptr);
    m_RespawnCounters.resize(m_SlotEncounters.size(), 0);
}

// Releases the unit but leaves the slot in place, so the other slots keep their numbers.
void CGoodieHut::ClearGuardianSlot(size_t slot)
{
    if (slot < m_Guardians.size() && m_Guardians[slot] != nullptr) {
        m_Guardians[slot]->Release();
        m_Guardians[slot] = nullptr;
    }
}

// Drops the slots' units and the unit vector itself. Callers must clear or rebuild the other two
// vectors; until then m_Guardians is shorter than they are.
void CGoodieHut::ReleaseGuardians()
{
    for (size_t i = 0; i < m_Guardians.size(); ++i) {
        ClearGuardianSlot(i);
    }
    m_Guardians.clear();
}

// Frees the guardians from the hut but keeps every slot, now empty. The roam area is lifted by the
// authoritative machine alone, while the references are dropped on all of them.
void CGoodieHut::LetGuardiansGo()
{
    for (size_t i = 0; i < m_Guardians.size(); ++i) {
        if (m_Guardians[i] != nullptr && IsAuthoritative()) {
            // Let go: the army stops roaming around the hut.
            m_Guardians[i]->SetRoamAreaFields(-1, -1, 0);
        }
        ClearGuardianSlot(i);
    }
}

// Borrowed pointer: no reference is added, so the caller must not release it.
CMobileGameObject* CGoodieHut::PeekGuardian(int32_t slot) const
{
    if (slot < 0 || size_t(slot) >= m_Guardians.size()) {
        return nullptr;
    }
    return m_Guardians[size_t(slot)];
}

int32_t CGoodieHut::GetRespawnCounter(int32_t slot) const
{
    return slot >= 0 && size_t(slot) < m_RespawnCounters.size() ? m_RespawnCounters[size_t(slot)] : 0;
}

int32_t CGoodieHut::GetSlotEncounter(int32_t slot) const
{
    return slot >= 0 && size_t(slot) < m_SlotEncounters.size() ? m_SlotEncounters[size_t(slot)] : -1;
}

// Rebuilds all slots from nothing: first the encounter chosen by weight, then each one the type
// marks as always spawned. A slot stays even when its spawn roll fails, and since its counter is
// 0, UpdateTurn can try it again later.
void CGoodieHut::SpawnGuardians()
{
    if (!IsAuthoritative()) {
        return;
    }
    ReleaseGuardians();
    m_SlotEncounters.clear();
    m_RespawnCounters.clear();
    if (m_Type == nullptr) {
        return;
    }
    // -1 when the weights sum to 0 or less: no chosen guardian then.
    const int32_t chosen = m_Type->ChooseGuardianEncounterIndex();
    if (chosen != -1) {
        AppendGuardianSlot(chosen);
        SpawnGuardian(int32_t(m_SlotEncounters.size()) - 1, false);
    }
    for (int32_t i = 0; i < m_Type->GetGuardianEncounterCount(); ++i) {
        if (m_Type->IsAlwaysSpawnedEncounter(i)) {
            AppendGuardianSlot(i);
            SpawnGuardian(int32_t(m_SlotEncounters.size()) - 1, false);
        }
    }
}

// Makes the army of an existing slot. When forced is set, the chance roll is skipped.
void CGoodieHut::SpawnGuardian(int32_t slot, bool forced)
{
    if (!IsAuthoritative() || m_Type == nullptr || slot < 0 || size_t(slot) >= m_SlotEncounters.size() ||
        size_t(slot) >= m_Guardians.size()) {
        return;
    }
    SmartPtr<CEncounterDef> encounter;
    encounter.Attach(m_Type->GetGuardianEncounter(m_SlotEncounters[size_t(slot)]));
    if (encounter.Get() == nullptr) {
        return;
    }
    // The roll is 1 to 100 and the spawn fails when the chance is below it: a chance of 30
    // succeeds on 1 to 30, 0 never succeeds and 100 always does. Encounters that do not respawn
    // skip the roll.
    if (!forced && encounter->WillRespawn() != 0 && encounter->GetRespawnChance() < platform::CrtRand() % 100 + 1) {
        return;
    }
    CWorld* world = GetWorld();
    if (world != nullptr && GetGameContext().IsMultiplayer()) {
        // Every machine makes the same army from the event's record.
        world->PostGoodieHutEncounter(ENCOUNTER_GUARDIAN, GetObjectID(), slot, m_SlotEncounters[size_t(slot)], -1);
        return;
    }
    CMobileGameObject* leader = SpawnEncounter(ENCOUNTER_GUARDIAN, slot, -1);
    if (leader != nullptr) {
        // RegisterEncounter adds the slot's own reference, so the one from SpawnEncounter is
        // released afterwards.
        RegisterEncounter(leader, ENCOUNTER_GUARDIAN, slot);
        leader->Release();
    }
}

// The index is a slot number for a guardian but the type's own encounter index for an on-clear
// encounter, which also needs unitId to name an existing unit. Creating the army does not file it:
// the caller must pass the leader to RegisterEncounter and release it.
CMobileGameObject* CGoodieHut::SpawnEncounter(int32_t mode, int32_t index, int32_t unitId)
{
    if (m_Type == nullptr) {
        return nullptr;
    }
    SmartPtr<CEncounterDef> encounter;
    int32_t x = GetTileX();
    int32_t y = GetTileY();
    if (mode == ENCOUNTER_GUARDIAN) {
        if (index < 0 || size_t(index) >= m_SlotEncounters.size()) {
            return nullptr;
        }
        encounter.Attach(m_Type->GetGuardianEncounter(m_SlotEncounters[size_t(index)]));
        if (encounter.Get() != nullptr && encounter->GetWanderingRadius() > 0) {
            const CGridPoint tile = PickTileNear(x, y, encounter->GetWanderingRadius(), true, false);
            // When no tile within the wandering radius fits, the army appears on the hut's own
            // tile.
            if (!tile.IsUnset()) {
                x = tile.m_X;
                y = tile.m_Y;
            }
        }
    } else if (mode == ENCOUNTER_ON_CLEAR) {
        CWorld* world = GetWorld();
        if (world == nullptr) {
            return nullptr;
        }
        SmartPtr<CUnit> unit;
        unit.Attach(world->GetUnitByID(unitId));
        if (unit.Get() == nullptr) {
            return nullptr;
        }
        encounter.Attach(m_Type->GetSpawnOnClearEncounter(index));
    }
    if (encounter.Get() == nullptr) {
        return nullptr;
    }
    CMobileGameObject* leader = encounter->Spawn(x, y, GetFacing(), nullptr);
    // The army's units know the hut they came from (a recruitable champion
    // among them leaves it when recruited).
    if (auto* unit = dynamic_cast<CUnit*>(leader)) {
        unit->SetGuardedObjectId(GetObjectID());
        for (uint32_t i = 0; i < unit->GetGroupedObjectCount(); ++i) {
            SmartPtr<CBasicGameObject> member;
            member.Attach(unit->GetGroupedObject(i));
            if (auto* memberUnit = dynamic_cast<CUnit*>(member.Get())) {
                memberUnit->SetGuardedObjectId(GetObjectID());
            }
        }
    }
    return leader;
}

void CGoodieHut::RegisterEncounter(CMobileGameObject* leader, int32_t mode, int32_t index)
{
    if (leader == nullptr) {
        return;
    }
    if (mode == ENCOUNTER_GUARDIAN) {
        if (index < 0 || size_t(index) >= m_Guardians.size()) {
            return;
        }
        // The old occupant goes first. Should it be the same unit, the caller's reference keeps it
        // alive until AddRef.
        ClearGuardianSlot(size_t(index));
        leader->AddRef();
        m_Guardians[size_t(index)] = leader;
        SmartPtr<CEncounterDef> encounter;
        if (m_Type != nullptr) {
            encounter.Attach(m_Type->GetGuardianEncounter(m_SlotEncounters[size_t(index)]));
        }
        // A negative wandering radius is raised to 0, which ties the army to the hut's tile.
        const int32_t radius = encounter.Get() != nullptr ? std::max(encounter->GetWanderingRadius(), 0) : 0;
        leader->SetRoamAreaFields(GetTileX(), GetTileY(), radius);
        m_GuardiansGone = 0;
        m_HUDRefreshNeeded = 1;
    } else if (mode == ENCOUNTER_ON_CLEAR) {
        m_ClearEncounterDone = 1;
    }
}

// Turns the guardian ids kept in m_PendingGuardianIDs into units, once the world can look them up.
// An id of -1, or a missing world, leaves the slot empty, and the ids are dropped either way.
void CGoodieHut::ResolveGuardianIDs()
{
    ReleaseGuardians();
    m_Guardians.resize(m_PendingGuardianIDs.size(), nullptr);
    CWorld* world = GetWorld();
    for (size_t i = 0; i < m_PendingGuardianIDs.size() && world != nullptr; ++i) {
        if (m_PendingGuardianIDs[i] != -1) {
            // Stored without AddRef: the reference that came with the lookup becomes the slot's,
            // and ClearGuardianSlot releases it.
            m_Guardians[i] = world->GetUnitByID(m_PendingGuardianIDs[i]);
        }
    }
    // Every slot has its three entries, whatever the record held.
    const size_t slots = std::max(m_Guardians.size(), m_SlotEncounters.size());
    m_Guardians.resize(slots, nullptr);
    m_RespawnCounters.resize(slots, 0);
    m_SlotEncounters.resize(slots, -1);
    m_PendingGuardianIDs.clear();
}

// Returns true when the hut has ended here, and the caller must then stop working on it. Empty
// slots count as gone, so a hut that destroys itself without guardians also ends when none ever
// appeared.
bool CGoodieHut::CheckGuardiansGone()
{
    for (const CMobileGameObject* guardian : m_Guardians) {
        if (StillGuards(guardian)) {
            return false;
        }
    }
    if (m_Type == nullptr || m_Type->AutoDestroysWhenNoGuardians() == 0) {
        // The flag lets the HUD refresh be requested once rather than every turn;
        // RegisterEncounter clears it when a guardian returns.
        if (!m_SlotEncounters.empty() && m_GuardiansGone == 0) {
            // The lair now shows as a plain goodie hut.
            m_GuardiansGone = 1;
            m_HUDRefreshNeeded = 1;
        }
        return false;
    }
    if (m_DropTreasureOnAutoDestroy != 0 && m_Looted == 0) {
        // There is no visiting unit here, so the treasure is applied without a player and no
        // message box appears.
        GiveTreasure(nullptr);
    }
    EndAsTaken();
    return true;
}

// ---- Turns and visits ----

void CGoodieHut::UpdateTurn()
{
    if (IsDestroyed()) {
        return;
    }
    CWorld* world = GetWorld();
    // A count of 0 means the hut never upgrades. A count of 5 reaches 0 on the fifth turn, and the
    // hut is replaced then.
    if (IsAuthoritative() && m_TurnsToUpgrade != 0) {
        --m_TurnsToUpgrade;
        if (m_TurnsToUpgrade == 0 && m_Type != nullptr) {
            for (size_t i = 0; i < m_Guardians.size(); ++i) {
                CMobileGameObject* guardian = m_Guardians[i];
                // A guardian standing on the hut's tile is destroyed with it, as the new hut is
                // about to take that tile; those elsewhere survive and are let go.
                if (guardian != nullptr && guardian->GetTileX() == GetTileX() && guardian->GetTileY() == GetTileY()) {
                    guardian->SetDestroyed(true, true);
                    guardian->SetRegistered(false);
                }
            }
            LetGuardiansGo();
            SetDestroyed(true, true);
            SetRegistered(false);
            SmartPtr<CGoodieHutType> next;
            next.Attach(FindGoodieHutTypeByNameHash(int32_t(m_Type->GetUpgradesToGoodieHut())));
            if (next.Get() != nullptr && world != nullptr) {
                world->PostSpawnGoodieHut(std::string(), GetTileX(), GetTileY(), next->GetInternalName(),
                                          GetFacing(), -1, -1);
            } else if (next.Get() == nullptr) {
                EchoDebugMessage("WARNING: CGoodieHut::UpdateTurn: hut type '%s' upgrades to no known type",
                                 m_TypeName.c_str());
            }
            return;
        }
    }

    bool released = false;
    // Land owned by someone other than the wildlands frees the guardians. This comes before the
    // check below, so an auto-destroying hut can end in the same turn.
    if (m_Type != nullptr && m_Type->ReleasesGuardiansOnInfluenceHit() != 0 && world != nullptr) {
        const int32_t owner = world->GetTileOwner(GetTileX(), GetTileY());
        if (owner != -1 && owner != world->WildlandsPlayerIndex) {
            LetGuardiansGo();
            released = true;
        }
    }
    if (CheckGuardiansGone()) {
        return;
    }

    const bool campaign = GetGameContext().IsCampaign();
    for (size_t i = 0; i < m_SlotEncounters.size() && i < m_Guardians.size(); ++i) {
        int32_t& counter = m_RespawnCounters[i];
        // A guardian that died or changed sides frees its slot and starts the respawn delay. With
        // a delay of 3 outside a campaign, the counter goes to 2 in this same pass, then 1, then
        // 0, and the spawn is tried three turns after the loss was noticed.
        if (m_Guardians[i] != nullptr && !StillGuards(m_Guardians[i])) {
            ClearGuardianSlot(i);
            counter = GetSlotRespawnDelay(int32_t(i));
        }
        if (m_Guardians[i] != nullptr) {
            // Outside a campaign an occupied slot needs nothing more. In a campaign the countdown
            // runs even while the guardian lives.
            if (!campaign) {
                continue;
            }
            if (counter == 0) {
                counter = GetSlotRespawnDelay(int32_t(i));
            }
        }
        if (released || m_Looted != 0 || m_Emptied != 0) {
            continue;
        }
        // In a campaign, -1 means the countdown has run out and a spawn is due. A plain 0 would
        // not do, because the step above would restart the delay for a slot that still has its
        // guardian.
        if (campaign && counter == -1) {
            counter = 0;
        }
        if (counter != 0) {
            --counter;
            if (campaign && counter == 0) {
                counter = -1;
            }
            continue;
        }
        SmartPtr<CEncounterDef> encounter;
        if (m_Type != nullptr) {
            encounter.Attach(m_Type->GetGuardianEncounter(m_SlotEncounters[i]));
        }
        if (encounter.Get() != nullptr && encounter->WillRespawn() != 0) {
            SpawnGuardian(int32_t(i), false);
            m_GuardiansGone = 0;
            m_HUDRefreshNeeded = 1;
            if (campaign) {
                counter = -1;
            }
        }
    }
}

// In multiplayer the arrival is posted as an event carrying both object ids; otherwise the visit
// is handled at once.
void CGoodieHut::OnUnitArrived(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    CWorld* world = GetWorld();
    if (world != nullptr && GetGameContext().IsMultiplayer()) {
        world->PostGoodieHutIntersect(GetObjectID(), unit->GetObjectID());
        return;
    }
    OnEnter(unit, nullptr);
}

// Applies the treasure picked in InitFromType, or does nothing if there is none. It does not mark
// the hut as looted, so that is up to the caller.
void CGoodieHut::GiveTreasure(CUnit* unit)
{
    if (m_Type == nullptr) {
        return;
    }
    SmartPtr<CTreasureDef> treasure;
    treasure.Attach(m_Type->GetTreasure(m_TreasureIndex));
    if (treasure.Get() == nullptr) {
        return;
    }
    CWorld* world = GetWorld();
    CTreasureApplication application;
    application.SetUnit(unit);
    if (unit != nullptr && world != nullptr) {
        application.SetPlayer(world->GetPlayer(unit->GetOwner()));
    }
    application.SetSourceName(m_Type->GetName(-1));
    application.SetTile(GetTileX(), GetTileY());
    // The message box is for the player at this machine, when it is their unit that came.
    if (unit != nullptr && world != nullptr && unit->GetOwner() == world->LocalPlayerIndex) {
        GetGamePresentation().ShowMessageBox(treasure->GetTitle().c_str(), treasure->GetDescription().c_str(),
                                             treasure->GetImage().c_str(), 0);
    }
    treasure->ApplyTreasureToObjects(application);
}

// A destructable hut leaves the map; any other stays and just looks taken, with its effects
// stopped if the type asks for it. ShowAsTaken comes last because it skips the look update for a
// hut already destroyed.
void CGoodieHut::EndAsTaken()
{
    if (IsDestructable()) {
        SetDestroyed(true, true);
        SetRegistered(false);
    } else if (m_Type != nullptr && m_Type->StopsParticlesOnTaken() != 0) {
        m_DesignEffectsStopped = true;
        GetAttachedEffects().Clear();
    }
    ShowAsTaken();
}
