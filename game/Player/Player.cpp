/*
 * Keeps one player's state and the rules for changing it: faction, sovereign, abilities, cities,
 * units, improvements and turn flags. Reset brings the player to a blank state, and Initialize
 * then makes the managers, the history table and the default tax rate. Lists and slots of counted
 * objects own one reference on each entry, and a getter that hands out such an object adds one for
 * the caller. Changes to units and champions mark the cached strength as stale, and changes to the
 * faction, sovereign or champions rebuild the abilities. Several lists have a recursive lock of
 * their own.
 */
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/CheckedFormat.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/CoreRefCount.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/DataDefObject.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/City/City.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/RallyPoint.h"
#include "game/Objects/Unit.h"
#include "game/Player/Dynasty.h"
#include "game/Player/HistoryLog.h"
#include "game/Player/PlayerCityRefs.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/PlayerHistory.h"
#include "game/Player/PlayerProfile.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Player/TechManager.h"
#include "game/Quests/QuestManager.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
constexpr const char* DEFAULT_CITY_WALL_SET = "CityWalls_Fence";

// Puts an object into a slot that owns one reference. The new reference is taken before the old
// one goes, so setting the object already held cannot destroy it in between. Null just empties the
// slot.
template <class T>
void Hold(T*& slot, T* object)
{
    if (object != nullptr) {
        object->AddRef();
    }
    ReleaseAndNull(slot);
    slot = object;
}

// Appends with a reference; 0 for null or an entry already held.
template <class T>
int32_t AppendUnique(std::vector<T*>& list, T* object)
{
    if (object == nullptr || std::find(list.begin(), list.end(), object) != list.end()) {
        return 0;
    }
    object->AddRef();
    list.push_back(object);
    return 1;
}

// Takes the first entry out and hands the list's reference to the caller;
// 0 when not held.
template <class T>
int32_t RemoveHeldKeepingReference(std::vector<T*>& list, T* object)
{
    if (object == nullptr) {
        return 0;
    }
    auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end()) {
        return 0;
    }
    list.erase(it);
    return 1;
}

// Releases and removes the first entry; 0 when not held.
template <class T>
int32_t RemoveHeld(std::vector<T*>& list, T* object)
{
    if (RemoveHeldKeepingReference(list, object) == 0) {
        return 0;
    }
    // The list's reference kept the object alive up to here; after this the pointer is good only
    // if someone else holds one.
    object->Release();
    return 1;
}

// An index past the end gives null instead of failing, which matters because a list can shrink
// between asking for its count and asking for an entry.
template <class T>
T* GetHeldAt(const std::vector<T*>& list, uint32_t index)
{
    if (index >= list.size() || list[index] == nullptr) {
        return nullptr;
    }
    list[index]->AddRef();
    return list[index];
}

// A missing, empty or unknown name falls back to the fence set. The result carries the lookup's
// reference for the caller, and is null when the fence set is not found either.
CCityWallSet* FindWallSetOrFence(const char* name)
{
    CCityWallSet* set = nullptr;
    if (name != nullptr && name[0] != '\0') {
        set = FindCityWallSet(name);
    }
    if (set == nullptr) {
        set = FindCityWallSet(DEFAULT_CITY_WALL_SET);
    }
    return set;
}
} // namespace

CPlayer::CPlayer()
{
    // Every list starts empty; the reset only has to set the values that
    // differ from the constructed ones.
    Reset();
    // Has to follow the reset, which releases the wall set.
    m_CityWallSet = FindCityWallSet(DEFAULT_CITY_WALL_SET);   // the lookup's reference becomes ours
}

CPlayer::~CPlayer()
{
    DeleteQuantities(m_ResourceStock);
    DeleteQuantities(m_ResourcePerTurn);
    ReleaseAllAndClear(m_UnlockedResourceTypes);
    // The reset does not touch the tax rate or the unlocked resource types, so they are let go
    // here.
    ReleaseAndNull(m_TaxRate);
    Reset();
    ReleaseAndNull(m_Sovereign);
    ReleaseAllAndClear(m_DiplomacyTradeResources);
    // The reset leaves these alone so that a reset player keeps its turn
    // state; the destructor still owes their references.
    ReleaseAllAndClear(m_AwaitingOrders);
    ReleaseAllAndClear(m_MovingUnits);
    ReleaseAllAndClear(m_StandingOrders);
    ReleaseAllAndClear(m_DeferredAwaitingOrders);
    for (ObjectList& list : m_ObjectLists) {
        ReleaseAllAndClear(list);
    }
    ReleaseAllAndClear(m_Treaties);
    ReleaseAllAndClear(m_ActiveEnchantments);
}

// Can run again on the same player: managers that exist are kept, while the history table is
// cleared and the tax rate goes back to the default. The player index should be set before, as a
// new quest manager takes it; SetPlayerIndex passes on a later change.
void CPlayer::Initialize()
{
    if (m_TechManager == nullptr) {
        m_TechManager = new CTechManager();
    }
    m_TechManager->SetPlayer(this);
    // A new table is all zero already: only a kept one is cleared.
    if (m_History == nullptr) {
        m_History = new CPlayerHistory();
    } else {
        m_History->Clear();
    }
    // Quests are for single-player games only.
    if (m_QuestManager == nullptr && !GetGameContext().IsMultiplayer()) {
        m_QuestManager = new CQuestManager(m_PlayerIndex);
    }
    ReleaseAndNull(m_TaxRate);
    m_TaxRate = FindDefaultTaxRateDef();   // the lookup's reference
}

// Brings the player back to the state before Initialize. The tech manager, quest manager and
// history table are owned outright and deleted, while shared objects only lose the player's
// reference. The wall set ends up null, and turn lists such as the units awaiting orders stay as
// they are.
void CPlayer::Reset()
{
    // A registered listener would outlive the player and hand it events.
    DropListener();
    m_PlayerIndex = -1;
    m_RestoredFromSave = 0;
    m_IsDead = 0;
    m_DeathTurn = -1;
    m_KillerIndex = -1;
    m_Score = 0;
    m_StartTileX = -1;
    m_StartTileY = -1;
    m_ControllerKind = CONTROLLER_HUMAN;
    m_ReadyForAutoTurn = 0;
    m_TurnEnded = 0;
    m_UnitsAutoMoved = 0;
    m_DoneMoving = 0;
    m_AutoTurnRequested = 0;
    {
        CRecursiveLockGuard hold(m_AbilityLock);
        m_BaseAbilities.clear();
        m_Abilities.clear();
    }
    m_KnownSpells.clear();
    delete m_TechManager;
    m_TechManager = nullptr;
    delete m_QuestManager;
    m_QuestManager = nullptr;
    ReleaseAndNull(m_Profile);
    m_ProfileName.clear();
    delete m_History;
    m_History = nullptr;
    ReleaseAndNull(m_Faction);
    ReleaseAndNull(m_Sovereign);
    ReleaseAndNull(m_Dynasty);
    DeleteQuantities(m_ResourceStock);
    DeleteQuantities(m_ResourcePerTurn);
    ReleaseAllAndClear(m_Relations);
    const CWorld* world = GetWorld();
    // One entry for each player of the world, each starting at -1; without a world the table is
    // empty.
    m_LastDiplomaticContact.assign(size_t(world != nullptr ? world->GetNumPlayers() : 0), -1);
    {
        CRecursiveLockGuard hold(m_CityLock);
        // The cities leave m_Cities before their references go, so code that runs during a release
        // finds the list already empty.
        std::vector<CCity*> cities;
        cities.swap(m_Cities);
        for (CCity* city : cities) {
            ReleaseCityRef(city);
        }
    }
    ReleaseAndNull(m_CityWallSet);
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        ReleaseAllAndClear(m_Improvements);
        ReleaseAllAndClear(m_SecondaryImprovements);
        ReleaseAllAndClear(m_CandidateImprovementTypes);
        ReleaseAllAndClear(m_BuildableCache);
        ReleaseAllAndClear(m_UnbuildableCache);
        m_LimitedImprovementCounts.clear();
    }
    m_BuildCacheTurn = -1;
    m_BuildCacheCityId = -1;
    // The build caches were emptied above, so they are marked invalid and their turn and city are
    // set to -1.
    m_BuildCacheInvalid = 1;
    m_UnbuildableReasons.clear();
    ReleaseAndNull(m_DynastyChampion);
    {
        // The lists hold references like every other list of the player:
        // emptying them without releasing would leak every unit.
        CRecursiveLockGuard hold(m_UnitLock);
        ReleaseAllAndClear(m_Units);
        ReleaseAllAndClear(m_Boats);
        m_LimitedUnitCounts.clear();
        m_LimitedUnitCaps.clear();
    }
    {
        CRecursiveLockGuard hold(m_ChampionLock);
        ReleaseAllAndClear(m_Champions);
    }
    {
        CRecursiveLockGuard hold(m_KnownObjectsLock);
        ReleaseAllAndClear(m_KnownObjects);
    }
    ReleaseAllAndClear(m_RallyPoints);
    ReleaseAndNull(m_LogoType);
    ReleaseAndNull(m_HistoryLog);
    m_UnlockedImprovements.clear();
    m_AllowRecruitmentLineOfSight = 0;
    m_UnlockedUnitActions.clear();
    m_UnlockedCityActions.clear();
    m_DiplomacyWndAbilities.clear();
    ReleaseAllAndClear(m_DiplomacyTradeResources);
    m_MilitaryPowerStale = 1;
    m_PowerRatingStale = 1;
    m_SpareValue4 = -1;
    m_KnowsAllSpells = 0;
    ReleaseAllAndClear(m_TemporaryModifiers);
    ReleaseAllAndClear(m_MarkedUnitTypes);
    m_RescanAwaitingOrders = 0;
    m_LastNegativeGoldWarningTurn = -1;
}

// Takes over what follows from a faction: AI personality, crest, abilities, short name and wall
// set. The starting set-up is applied only when fullSetUp is not 0. With a null faction the call
// ends once the old faction and crest are gone.
void CPlayer::SetFaction(CFactionConfig* faction, int32_t fullSetUp)
{
    Hold(m_Faction, faction);
    ReleaseAndNull(m_LogoType);
    if (m_Faction == nullptr) {
        return;
    }
    if (IsAI()) {
        SetAIPersonality(m_Faction->GetAIPersonality().c_str());
    }
    m_LogoType = FindFactionLogoType(*m_Faction);   // the lookup's reference
    if (fullSetUp != 0) {
        ApplyFactionStartingSetUp();
    }
    // Has to come after m_Faction is set, because the rebuild starts from that faction's ability
    // values.
    RebuildAbilities();
    AssignCString(m_FactionShortName, m_Faction->GetShortName().c_str());
    ReleaseAndNull(m_CityWallSet);
    m_CityWallSet = FindWallSetOrFence(m_Faction->GetDefaultCityWallSet().c_str());
}

// Replaces the sovereign together with the dynasty it heads. The old sovereign leaves the
// champions and units, but the new one is not listed here: AddChampion does that. A unit that is
// no champion gives a warning and is still accepted.
void CPlayer::SetSovereign(CUnit* unit)
{
    // Already the sovereign: taking the old one off would drop it from the
    // champions and units.
    if (unit != nullptr && unit == m_Sovereign) {
        return;
    }
    if (m_Sovereign != nullptr) {
        // m_Sovereign's own reference keeps the old unit alive while it is taken out of the lists,
        // so it is released only afterwards.
        RemoveChampion(m_Sovereign);
        ReleaseAndNull(m_Sovereign);
    }
    if (unit != nullptr && !unit->IsChampion()) {
        EchoDebugMessage("WARNING: Player (%s) is setting sovereign unit to non-champion unit: %s",
                         GetFactionDisplayName(), unit->GetName().c_str());
    }
    Hold(m_Sovereign, unit);
    if (m_Sovereign != nullptr) {
        const CUnitType* type = m_Sovereign->GetUnitType();
        AssignCString(m_SovereignTypeName, type != nullptr ? type->GetInternalName() : "");
    }
    // A new sovereign heads a new dynasty. While a game is read the saved
    // dynasty replaces it, so none is made then.
    ReleaseAndNull(m_Dynasty);
    CWorld* world = GetWorld();
    if (m_Sovereign != nullptr) {
        const bool ready = world != nullptr && world->IsLoadingGame == 0;
        // While a game is being read, or without a world, the dynasty is made with null for both
        // the world and the sovereign.
        m_Dynasty = new CDynasty(ready ? world : nullptr, ready ? m_Sovereign : nullptr);
        m_Dynasty->AddRef();
    }
    RebuildAbilities();
    RefreshSovereign();
}

// Sets a champion sovereign's personal model scale to 1 and asks for a new look only when the
// scale was different. The cast gives null for no sovereign or for a unit of another class, and
// then nothing happens.
void CPlayer::RefreshSovereign()
{
    auto* champion = dynamic_cast<CChampion*>(m_Sovereign);
    if (champion == nullptr || champion->GetPersonalModelScale() == 1.0f) {
        return;
    }
    champion->SetPersonalModelScale(1.0f);
    champion->RequestLookUpdate(true);
}

// Undoes AddChampion: the champion leaves the champion list first and then the unit list. The
// result tells whether it was in the champion list; a unit that was not there stays among the
// units. The abilities are rebuilt in either case.
bool CPlayer::RemoveChampion(CUnit* champion)
{
    if (champion != nullptr && champion == m_DynastyChampion) {
        ReleaseAndNull(m_DynastyChampion);
    }
    bool removed = false;
    {
        CRecursiveLockGuard hold(m_ChampionLock);
        removed = RemoveHeld(m_Champions, champion) != 0;
    }
    if (removed) {
        // The champion list's reference is gone by now, but the one AddUnit took for the unit list
        // still keeps the champion alive. RemoveUnit returns early when the unit is not listed, so
        // the stale marks are set here as well.
        RemoveUnit(champion);
        SetMilitaryPowerStale(1);
        SetPowerRatingStale(1);
    }
    RebuildAbilities();
    return removed;
}

void CPlayer::SetDynastyChampion(CUnit* champion)
{
    Hold(m_DynastyChampion, champion);
}

// Moves the player and its present cities to another wall set. Unlike SetFaction there is no
// fallback to the fence: a null or unknown name leaves the old set in place.
void CPlayer::UpgradeCityWalls(const char* wallSetName)
{
    if (wallSetName == nullptr) {
        return;
    }
    CCityWallSet* set = FindCityWallSet(wallSetName);
    if (set == nullptr) {
        EchoDebugMessage("CPlayer::UpgradeCityWalls could not find new city wall set: %s", wallSetName);
        return;
    }
    ReleaseAndNull(m_CityWallSet);
    m_CityWallSet = set;   // the lookup's reference
    CRecursiveLockGuard hold(m_CityLock);
    for (CCity* city : m_Cities) {
        if (city != nullptr) {
            city->UpgradeWalls(m_CityWallSet);
        }
    }
}

CCityWallSet* CPlayer::GetCityWallSet() const
{
    if (m_CityWallSet != nullptr) {
        m_CityWallSet->AddRef();
    }
    return m_CityWallSet;
}

// Finishes loading once the whole game has been read. Saved lists are preferred, and what an older
// save lacks is worked out again from the rest of the state.
void CPlayer::OnGameLoaded()
{
    // An older saved game kept no list of available improvements: it
    // follows from the unlocks and technologies read back, though in
    // registry order where the game played on had appended its unlocks.
    if (m_AvailableImprovementsLoaded) {
        RestoreAvailableImprovements(m_LoadedAvailableImprovements);
        m_LoadedAvailableImprovements.clear();
        // The loaded list is used once; clearing the flag keeps it from being applied again on a
        // later call.
        m_AvailableImprovementsLoaded = false;
    } else {
        RebuildAvailableImprovements();
    }
    // Every player is back by now: the enchantments find their units,
    // cities and instances, and the treaties their players.
    ResolveEnchantmentTargets();
    ResolveTreatyPlayers();
    // Older saves kept no cached strength: the computer players read it
    // before the next turn's economy refreshes it.
    if (!m_MilitaryPowerSaved) {
        RecalculateMilitaryPower();
    }
}

uint32_t CPlayer::GetNumCities() const
{
    return uint32_t(m_Cities.size());
}

CCity* CPlayer::GetCityByIndex(uint32_t index) const
{
    if (index >= m_Cities.size() || m_Cities[index] == nullptr) {
        return nullptr;
    }
    // City references are counted through AddCityRef, so the caller gives this one back with
    // ReleaseCityRef.
    AddCityRef(m_Cities[index]);
    return m_Cities[index];
}

uint32_t CPlayer::GetNumUnits() const
{
    return uint32_t(m_Units.size());
}

// Lists a unit and tells the rest of the game about it. The result is 1 only when the unit is new
// to the list; a unit already held gives 0, yet the display call and the stale marks still happen.
// The lock covers only the list change, not the calls that follow.
int32_t CPlayer::AddUnit(CUnit* unit, int32_t noModifiers)
{
    if (unit == nullptr) {
        return 0;
    }
    int32_t appended = 0;
    {
        CRecursiveLockGuard hold(m_UnitLock);
        appended = AppendUnique(m_Units, unit);
    }
    // A unit added twice is listed once; the displays and flags still hear
    // of it.
    if (IsLocalPlayer()) {
        GetGamePresentation().OnLocalUnitAdded(unit);
    }
    if (unit->HasUpkeepOrProduction()) {
        // Only a unit with upkeep or production alters the resource figures, so others leave them
        // as they are.
        MarkResourcesDirty(1);
    }
    SetMilitaryPowerStale(1);
    SetPowerRatingStale(1);
    // Only a unit newly listed: one added again holds the modifiers already.
    if (appended != 0 && noModifiers == 0) {
        unit->ApplyOwnerModifiers();
    }
    return appended;
}

int32_t CPlayer::RemoveUnit(CUnit* unit)
{
    {
        CRecursiveLockGuard hold(m_UnitLock);
        // The list's reference is kept instead of released, because the unit is still asked about
        // its state and shown to the presentation below. The release at the end may be the last
        // one.
        if (RemoveHeldKeepingReference(m_Units, unit) == 0) {
            return 0;
        }
    }
    SetMilitaryPowerStale(1);
    SetPowerRatingStale(1);
    // A destroyed unit told the screens on its way out; a unit that changes
    // hands or leaves otherwise goes from their lists here.
    if (IsLocalPlayer() && !unit->IsDestroyed()) {
        IGamePresentation& presentation = GetGamePresentation();
        presentation.OnLocalUnitGoing(unit, unit->IsSelected() ? 1 : 0);
    }
    unit->Release();
    return 1;
}

// A boat stands in both the boat list and the unit list, with a reference for each. When
// checkDuplicates is 0 the same boat can enter the boat list twice, while AddUnit still lists it
// once.
int32_t CPlayer::AddBoat(CUnit* unit, int32_t checkDuplicates, int32_t noModifiers)
{
    if (unit == nullptr) {
        return 0;
    }
    if (checkDuplicates != 0 && std::find(m_Boats.begin(), m_Boats.end(), unit) != m_Boats.end()) {
        return 0;
    }
    unit->AddRef();
    m_Boats.push_back(unit);
    AddUnit(unit, noModifiers);
    return 1;
}

bool CPlayer::HoldsBoat(const CUnit* unit) const
{
    return std::find(m_Boats.begin(), m_Boats.end(), unit) != m_Boats.end();
}

int32_t CPlayer::RemoveBoat(CUnit* unit)
{
    const int32_t held = RemoveHeld(m_Boats, unit);
    // Runs even when the unit was not in the boat list, so the result speaks of the boat list
    // alone. When it was, the unit list's reference keeps the unit alive after the release above.
    RemoveUnit(unit);
    return held;
}

int32_t CPlayer::AddChampion(CUnit* champion)
{
    {
        CRecursiveLockGuard hold(m_ChampionLock);
        // Null and a champion already listed both end here, before the unit list or the abilities
        // are touched.
        if (AppendUnique(m_Champions, champion) == 0) {
            return 0;
        }
    }
    // A champion is one of the player's units as well: it counts in the
    // player's strength and leaves the map with its owner.
    AddUnit(champion, 1);
    RebuildAbilities();
    return 1;
}

uint32_t CPlayer::GetNumChampions() const
{
    CRecursiveLockGuard hold(m_ChampionLock);
    return uint32_t(m_Champions.size());
}

// A value other than 0 for improvementList picks the main list, and 0 the secondary one. Both
// lists are searched beforehand because AppendUnique looks only at the list it appends to.
int32_t CPlayer::AddImprovement(CImprovement* improvement, int32_t improvementList)
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    // An improvement is in at most one of the two lists.
    if (improvement == nullptr ||
        std::find(m_Improvements.begin(), m_Improvements.end(), improvement) != m_Improvements.end() ||
        std::find(m_SecondaryImprovements.begin(), m_SecondaryImprovements.end(), improvement) !=
            m_SecondaryImprovements.end()) {
        return 0;
    }
    const int32_t added = AppendUnique(improvementList != 0 ? m_Improvements : m_SecondaryImprovements, improvement);
    ReportIronMineToTutorial(improvement);
    return added;
}

int32_t CPlayer::DropImprovement(CImprovement* improvement)
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    // The second list is tried only when the first did not hold the improvement, so one call gives
    // up at most one reference.
    return RemoveHeld(m_Improvements, improvement) != 0 || RemoveHeld(m_SecondaryImprovements, improvement) != 0
               ? 1
               : 0;
}

uint32_t CPlayer::GetNumImprovements() const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    return uint32_t(m_Improvements.size());
}

CImprovement* CPlayer::GetImprovement(uint32_t index) const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    return GetHeldAt(m_Improvements, index);
}

uint32_t CPlayer::GetNumSecondaryImprovements() const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    return uint32_t(m_SecondaryImprovements.size());
}

CImprovement* CPlayer::GetSecondaryImprovement(uint32_t index) const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    return GetHeldAt(m_SecondaryImprovements, index);
}

int32_t CPlayer::AddKnownObject(CBasicGameObject* object)
{
    // A destroyed object is nothing to know of.
    if (object != nullptr && object->IsDestroyed()) {
        return 0;
    }
    CRecursiveLockGuard hold(m_KnownObjectsLock);
    // A null object passes the test above and is turned away here with 0.
    return AppendUnique(m_KnownObjects, object);
}

uint32_t CPlayer::GetNumKnownObjects() const
{
    CRecursiveLockGuard hold(m_KnownObjectsLock);
    return uint32_t(m_KnownObjects.size());
}

// Drops destroyed objects and keeps the rest in order: A, a destroyed B, null and C become A, null
// and C, with 1 as the result. Kept entries carry their references over to the new list, so their
// counts do not change. It takes no lock itself.
template <class T>
int32_t CPlayer::PurgeDestroyedFromList(std::vector<T*>& list)
{
    int32_t purged = 0;
    std::vector<T*> kept;
    kept.reserve(list.size());
    for (T* object : list) {
        if (object != nullptr && object->IsDestroyed()) {
            object->Release();
            ++purged;
        } else {
            kept.push_back(object);
        }
    }
    list.swap(kept);
    return purged;
}

// The template body is in this source file, so the list types used elsewhere need an instantiation
// here; another type would fail to link.
template int32_t CPlayer::PurgeDestroyedFromList(std::vector<CBasicGameObject*>& list);
template int32_t CPlayer::PurgeDestroyedFromList(std::vector<CUnit*>& list);
template int32_t CPlayer::PurgeDestroyedFromList(std::vector<CImprovement*>& list);

// Units in the deferred list are not counted, with or without the standing orders.
int32_t CPlayer::GetNumUnitsAwaitingOrders(bool includeStanding) const
{
    CRecursiveLockGuard hold(m_OrderLock);
    size_t count = m_AwaitingOrders.size();
    if (includeStanding) {
        count += m_StandingOrders.size();
    }
    return int32_t(count);
}

int32_t CPlayer::RaisePendingBattlePopups()
{
    return ++m_PendingBattlePopups;
}

// Stops at 0, so a surplus call cannot make the count negative and swallow a later raise.
int32_t CPlayer::LowerPendingBattlePopups()
{
    if (m_PendingBattlePopups > 0) {
        --m_PendingBattlePopups;
    }
    return m_PendingBattlePopups;
}

void CPlayer::SetName(const char* name)
{
    AssignCString(m_Name, name);
}

int32_t CPlayer::IsChampNPCFaction() const
{
    if (m_Faction == nullptr) {
        return 0;
    }
    return m_Faction->GetFactionKind() == FACTION_KIND_CHAMP_NPC ? 1 : 0;
}

void CPlayer::SetStartTile(int32_t x, int32_t y)
{
    m_StartTileX = x;
    m_StartTileY = y;
}

void CPlayer::GetStartTile(int32_t& x, int32_t& y) const
{
    x = m_StartTileX;
    y = m_StartTileY;
}

// Sets the flag either way and reports it in multiplayer on each call. Ending a turn with its
// screen refreshes is the work of MarkTurnEnded.
void CPlayer::SetTurnEnded(int32_t ended)
{
    m_TurnEnded = ended;
    if (GetGameContext().IsMultiplayer()) {
        GetGamePresentation().OnPlayerTurnStateChanged(m_PlayerIndex);
    }
}

void CPlayer::SetUnitsAutoMoved(int32_t moved)
{
    m_UnitsAutoMoved = moved;
    // Only a finished automatic move settles the request; clearing the flag with 0 leaves a
    // request standing.
    if (moved != 0) {
        m_AutoTurnRequested = 0;
    }
}

// Ends the turn once: a second call returns at the test, so the screens are not told again. The
// flag is set before the presentation is called, so code that reads it from there sees the turn as
// ended.
void CPlayer::MarkTurnEnded()
{
    if (m_TurnEnded != 0) {
        return;
    }
    m_ReadyForAutoTurn = 0;
    m_TurnEnded = 1;
    IGamePresentation& presentation = GetGamePresentation();
    if (GetGameContext().IsMultiplayer()) {
        presentation.OnPlayerTurnStateChanged(m_PlayerIndex);
    }
    if (IsLocalPlayer()) {
        presentation.RequestMainScreenRefresh();
        presentation.RequestMapViewRefresh();
    }
    m_AutoTurnRequested = 0;
}

CFactionConfig* CPlayer::GetFaction() const
{
    if (m_Faction != nullptr) {
        m_Faction->AddRef();
    }
    return m_Faction;
}

CFactionConfig* CPlayer::GetFactionConfig() const
{
    return GetFaction();
}

bool CPlayer::IsEmpire() const
{
    return m_Faction != nullptr && m_Faction->IsEmpire();
}

CLogoType* CPlayer::GetLogoType() const
{
    if (m_LogoType != nullptr) {
        m_LogoType->AddRef();
    }
    return m_LogoType;
}

CUnit* CPlayer::GetSovereign() const
{
    if (m_Sovereign != nullptr) {
        m_Sovereign->AddRef();
    }
    return m_Sovereign;
}

CUnit* CPlayer::GetDynastyChampion() const
{
    if (m_DynastyChampion != nullptr) {
        m_DynastyChampion->AddRef();
    }
    return m_DynastyChampion;
}

void CPlayer::SetPlayerIndex(int32_t index)
{
    m_PlayerIndex = index;
    // The quest manager was given the index when it was made, so a change has to be passed on. The
    // history log also takes the index when it is made, so the index should be set before the
    // first AcquireHistoryLog.
    if (m_QuestManager != nullptr) {
        m_QuestManager->SetPlayerIndex(index);
    }
}

void CPlayer::OnQuestChoiceMade(int32_t instance, int32_t choice)
{
    if (m_QuestManager != nullptr) {
        m_QuestManager->OnChoiceMade(instance, choice);
    }
}

bool CPlayer::IsLocalPlayer() const
{
    // A reset player has index -1 and counts as not local without the query being asked.
    return m_PlayerIndex >= 0 && GetGameObjectPlayerQueries().IsLocalPlayer(m_PlayerIndex);
}

// Builds the totals anew from the faction's values, the player's base values and the champions'
// bonuses, so repeated calls do not pile anything up. A faction value of 2 and a base value of 3
// under one name give 5 before the champions are added.
void CPlayer::RebuildAbilities()
{
    CRecursiveLockGuard hold(m_AbilityLock);
    m_Abilities.clear();
    if (const CFactionConfig* faction = m_Faction) {
        m_Abilities = faction->GetAbilityValues();
    }
    for (const auto& [name, value] : m_BaseAbilities) {
        m_Abilities[name] += value;
    }
    AddChampionAbilityBonuses();
}

// The player's power rating as a part of the sum over living major factions. A rating of 300 in a
// sum of 1000 gives 0.3. Without a world, or when the sum is 0, the answer is 1, which also avoids
// dividing by zero.
float CPlayer::GetPowerShare() const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 1.0f;
    }
    uint32_t total = 0;
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* player = world->GetPlayer(index);
        if (IsLivingPlayer(player) && player->IsMajorFaction() != 0) {
            total += player->m_PowerRating;
        }
    }
    return total != 0 ? float(m_PowerRating) / float(total) : 1.0f;
}

float CPlayer::GetProposalReputation() const
{
    // The total population of the player's cities.
    float population = 0.0f;
    {
        CRecursiveLockGuard hold(m_CityLock);
        for (const CCity* city : m_Cities) {
            if (city != nullptr) {
                population += city->GetCachedPopulation();
            }
        }
    }
    const int32_t level = m_Sovereign != nullptr ? m_Sovereign->GetLevel() : 1;
    // Both the population and its tenth are cut to whole numbers before the share is applied. A
    // population of 257.8 gives 25; with a share of 0.3 and a level 4 sovereign the result is 7.5
    // + 3 = 10.5. Without a sovereign the level counts as 1 and adds nothing.
    return float(int32_t(population) / 10) * GetPowerShare() + float(level - 1);
}

void CPlayer::DestroyOutposts()
{
    // Destroying an improvement reaches back into the player's lists, so
    // the outposts are gathered first and destroyed after.
    std::vector<CImprovement*> outposts;
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (CImprovement* improvement : m_Improvements) {
            if (improvement != nullptr && !improvement->IsDestroyed() && improvement->IsOutpost()) {
                improvement->AddRef();
                outposts.push_back(improvement);
            }
        }
    }
    // The lock is free again here. The reference taken above keeps each outpost alive if
    // destroying it removes it from the player's lists.
    for (CImprovement* outpost : outposts) {
        outpost->Destroy(1, 1);
        outpost->Release();
    }
}

std::string CPlayer::DescribeMissingBuilding(const CPrereqType& failed)
{
    CImprovementType* building = FindImprovementTypeByName(failed.GetAttribute().c_str());
    const char* buildingName = building != nullptr ? building->GetDisplayName().c_str() : "";
    std::string reason = FormatCheckedText("building requirement reason",
                                           GetGameText("LoreBookWnd", "ImpLocked_PlayerBuildingReq"), "Requires a %s.",
                                           {SFormatArg::Text(buildingName)});
    // Released only after the text is made, because the display name is read from the building
    // while formatting. An unknown building leaves the name empty.
    if (building != nullptr) {
        building->Release();
    }
    return reason;
}

// An improvement already unlocked passes without its prerequisites being looked at. The reason
// text is written only when the prerequisite that failed asks for a building; otherwise the
// caller's string stays as it was. Null or a definition of another class gives 0.
int32_t CPlayer::MeetsImprovementPrerequisites(const CDataDefObject* improvementType, std::string* reasonText) const
{
    const auto* type = dynamic_cast<const CImprovementType*>(improvementType);
    if (type == nullptr) {
        return 0;
    }
    if (IsImprovementUnlocked(type) != 0) {
        return 1;
    }
    CPrereqType* failed = nullptr;
    if (type->ArePrerequisitesSatisfied(this, &failed)) {
        return 1;
    }
    if (failed != nullptr) {
        if (reasonText != nullptr && failed->GetKind() == CPrereqType::KIND_BUILDING_REQUIREMENT) {
            *reasonText = DescribeMissingBuilding(*failed);
        }
        // The failed prerequisite arrives with a reference for this method, which goes back
        // whether or not a reason was wanted.
        failed->Release();
    }
    return 0;
}

int32_t CPlayer::MeetsImprovementPrerequisitesExceptBuildings(const CDataDefObject* improvementType) const
{
    const auto* type = dynamic_cast<const CImprovementType*>(improvementType);
    if (type == nullptr) {
        return 0;
    }
    // The conditional operator binds last, so either test alone is enough for 1.
    return IsImprovementUnlocked(type) != 0 || type->ArePrerequisitesSatisfiedExceptBuildings(this) ? 1 : 0;
}

// Makes the log on first use. The player keeps one reference and the caller gets another, so the
// log outlasts a reset for as long as the caller holds it.
CHistoryLog* CPlayer::AcquireHistoryLog()
{
    if (m_HistoryLog == nullptr) {
        m_HistoryLog = new CHistoryLog(m_PlayerIndex);
        m_HistoryLog->AddRef();
    }
    m_HistoryLog->AddRef();
    return m_HistoryLog;
}

// Replaces the present profile with a new one. The name is stored in the player first and the
// profile is named from that copy, so both carry the same text.
void CPlayer::CreateProfile(const char* profileName)
{
    ReleaseAndNull(m_Profile);
    AssignCString(m_ProfileName, profileName);
    // A profile's loader stores none of the fields it is given, so a
    // profile starts with no totals: only entries already present change.
    m_Profile = new CProfile();
    m_Profile->SetKeepAlive(0);
    m_Profile->AddRef();
    m_Profile->SetName(m_ProfileName.c_str());
}
