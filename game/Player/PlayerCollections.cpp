// The player's object lists: cities, improvements, champions, known objects
// and rally points going in, and the filtered copies screens and computer
// players take of them.

#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Champion.h"
#include "game/Objects/RallyPoint.h"
#include "game/Objects/Unit.h"
#include "game/Player/PlayerCityRefs.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/NotASubUnitCriteria.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
// The unit action of founding the kingdom or the empire.
constexpr int32_t UNIT_ACTION_FOUND_REALM = 2;
// What a city hub is told when it is selected for a wild improvement just
// queued in its city.
constexpr int32_t SELECT_REASON_WILD_IMPROVEMENT_QUEUED = 7;

template <class T>
bool Holds(const std::vector<T*>& list, const T* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

template <class T>
void AppendHeld(std::vector<T*>& out, T* object)
{
    object->AddRef();
    out.push_back(object);
}

// Releases and removes the first entry; false when not held.
template <class T>
bool DropHeld(std::vector<T*>& list, T* object)
{
    const auto found = std::find(list.begin(), list.end(), object);
    if (object == nullptr || found == list.end()) {
        return false;
    }
    list.erase(found);
    object->Release();
    return true;
}
} // namespace

int32_t CPlayer::AddCity(CCity* city, int32_t unique)
{
    if (city == nullptr) {
        return 0;
    }
    bool wasEmpty = false;
    {
        CRecursiveLockGuard hold(m_CityLock);
        if (unique != 0 && Holds(m_Cities, city)) {
            return 0;
        }
        AddCityRef(city);
        wasEmpty = m_Cities.empty();
        m_Cities.push_back(city);
    }
    SetPowerRatingStale(1);
    if (wasEmpty && !HasSeenFirstTimeEvent("FirstCity")) {
        // Only noted: the first city's message belongs to the tutorial.
        AddSeenEvent("FirstCity");
    }
    if (IsLocalPlayer()) {
        GetGamePresentation().AddCityToLocalScreens(city);
    }
    RefreshSovereign();
    return 1;
}

void CPlayer::AddImprovement(CImprovement* improvement)
{
    if (improvement == nullptr) {
        return;
    }
    bool queueInCity = false;
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        if (Holds(m_Improvements, improvement) || Holds(m_SecondaryImprovements, improvement)) {
            return;
        }
        if (improvement->IsConstructionComplete()) {
            AppendHeld(m_Improvements, improvement);
            improvement->SetOwner(m_PlayerIndex);
            improvement->UpdateServedCity();
            MarkResourcesDirty(0);
        } else {
            AppendHeld(m_SecondaryImprovements, improvement);
            queueInCity = true;
        }
    }
    // Queuing reaches the city's locks: improvementLock is not held then.
    if (queueInCity) {
        AddWildImprovementToBestCityQueue(improvement);
    }
    ReportIronMineToTutorial(improvement);
}

void CPlayer::MarkImprovementFinished(CImprovement* improvement)
{
    if (improvement == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_ImprovementLock);
    if (!Holds(m_Improvements, improvement)) {
        AppendHeld(m_Improvements, improvement);
    }
    DropHeld(m_SecondaryImprovements, improvement);
}

int32_t CPlayer::AddWildImprovementToBestCityQueue(CImprovement* improvement, const CCity* exclude)
{
    if (improvement == nullptr) {
        return 0;
    }
    // The city it serves is the nearest one too: an outpost's road to its
    // city is asked for as soon as it is placed.
    improvement->UpdateServedCity();
    improvement->SetQueuedInCityID(-1);
    uint32_t distance = 0;
    SmartPtr<CCity> city;
    city.Attach(improvement->FindNearestCity(distance, true, exclude));
    CCityBuildingManager* queue = city ? city->GetBuildingManager() : nullptr;
    if (queue != nullptr) {
        // The queue holds a reference of its own; the city's production
        // builds it and hands it back finished (CCityBuildingManager).
        improvement->AddRef();
        queue->AddQueuedImprovement(improvement, 0);
        improvement->SetQueuedInCityID(city->GetCityID());
        // Only the local player's screen follows its own building.
        if (IsLocalPlayer()) {
            SelectCityHub(city.Get(), SELECT_REASON_WILD_IMPROVEMENT_QUEUED);
        }
        return 1;
    }
    EchoDebugMessage("AddWildImprovementToBestCityQueue failed to find a city, wild improvement being destroyed "
                     "instead");
    RequestDestroyPioneerImprovement(improvement, nullptr, 0);
    return 0;
}

int32_t CPlayer::AddChampion(CUnit* champion, int32_t unique, int32_t value, int32_t quiet)
{
    if (champion == nullptr) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_ChampionLock);
        if (unique != 0 && !m_Champions.empty() && Holds(m_Champions, champion)) {
            return 0;
        }
        AppendHeld(m_Champions, champion);
    }
    if (champion->IsSovereign()) {
        if (m_Sovereign != champion) {
            SetSovereign(champion);
        }
        // The sovereign may found the kingdom or the empire.
        if (auto* sovereign = dynamic_cast<CChampion*>(champion)) {
            sovereign->AddUnitAction(UNIT_ACTION_FOUND_REALM);
        }
    }
    AddUnit(champion, value);
    RebuildAbilities();
    if (quiet == 0) {
        ApplyModifierUnlocks(champion);
        BindChampionToSovereign(champion);
    }
    return 1;
}

void CPlayer::ApplyModifierUnlocks(CUnit* unit)
{
    if (unit == nullptr || m_ControllerKind == CONTROLLER_CHAMP_NPC ||
        m_ControllerKind == CONTROLLER_WILD_CREATURES || IsChampNPCFaction() != 0) {
        return;
    }
    // The type's, the ability options' and the unit's own modifiers, held
    // here: a new instance applied to the unit may change its lists.
    std::vector<COrvaneGameModifier*> modifiers;
    unit->GetTypeAndAbilityModifiers(modifiers);
    for (COrvaneGameModifier* own : unit->GetGameModifiers()) {
        if (own != nullptr) {
            own->AddRef();
            modifiers.push_back(own);
        }
    }
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier == nullptr) {
            continue;
        }
        if (platform::EqualsNoCase(modifier->Attribute, "UnlockImprovement")) {
            UnlockImprovement(modifier->StrVal.c_str());
        } else if (platform::EqualsNoCase(modifier->Attribute, "UnlockTech")) {
            UnlockTechnology(modifier->StrVal.c_str(), 1);
        } else if (platform::EqualsNoCase(modifier->Attribute, "UnlockUnitAbility")) {
            ApplyUnitAbilityUnlock(*unit, *modifier);
        }
    }
    for (COrvaneGameModifier* modifier : modifiers) {
        if (modifier != nullptr) {
            modifier->Release();
        }
    }
}

void CPlayer::ApplyUnitAbilityUnlock(CUnit& unit, const COrvaneGameModifier& modifier)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(&modifier));
    if (instance) {
        world->ApplyGameModifier_Unit(instance.Get(), &unit, nullptr);
    }
}

void CPlayer::BindChampionToSovereign(CUnit* champion)
{
    CUnit* sovereign = m_Sovereign;
    const IGameContext& context = GetGameContext();
    if (champion == nullptr || sovereign == nullptr || champion == sovereign || !context.IsCampaign() ||
        !context.AreChampionsBound()) {
        return;
    }
    if (CCity* city = sovereign->GetCity()) {
        champion->SetCity(city);
        return;
    }
    CUnit* leader = sovereign->IsInArmy() ? sovereign->GetArmy() : sovereign;
    leader->AddArmyMember(champion, 1);
}

int32_t CPlayer::RemoveUnitOfAnyKind(CUnit* unit)
{
    if (unit == nullptr) {
        return 0;
    }
    // Read first: the list's reference may be the unit's last.
    const int32_t sector = unit->GetReservedSector();
    int32_t removed = 0;
    if (unit->IsChampion()) {
        removed = RemoveChampion(unit) ? 1 : 0;
    } else {
        bool isBoat = false;
        {
            CRecursiveLockGuard hold(m_UnitLock);
            isBoat = Holds(m_Boats, unit);
        }
        removed = isBoat ? RemoveBoat(unit) : RemoveUnit(unit);
    }
    // An explorer leaving the player gives its sector back: no explorer of
    // this player heads for it any longer.
    if (removed != 0 && sector != -1) {
        ReleaseExplorationTarget(sector);
    }
    return removed;
}

void CPlayer::AddKnownCity(CCity* city)
{
    if (city == nullptr || city->IsBeingRemoved()) {
        return;
    }
    CImprovement* hub = city->GetCityHub();
    if (hub == nullptr) {
        return;
    }
    CBasicGameObject* object = hub->GetGameObject();
    if (object != nullptr && !object->IsDestroyed()) {
        CRecursiveLockGuard hold(m_KnownObjectsLock);
        if (!Holds(m_KnownObjects, object)) {
            AppendHeld(m_KnownObjects, object);
        }
    }
    if (object != nullptr) {
        object->Release();
    }
}

CRallyPoint* CPlayer::GetRallyPoint(int32_t keyA, int32_t keyB, int32_t valueA, int32_t valueB)
{
    return GetOrCreateRallyPoint(keyA, keyB, valueA, valueB);
}

void CPlayer::CollectChampionsExceptSovereign(std::vector<CUnit*>& out) const
{
    CRecursiveLockGuard hold(m_ChampionLock);
    for (CUnit* champion : m_Champions) {
        if (champion != nullptr && !champion->IsDestroyed() && champion != m_Sovereign) {
            AppendHeld(out, champion);
        }
    }
}

void CPlayer::CollectFinishedImprovements(std::vector<CImprovement*>& out) const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    for (CImprovement* improvement : m_Improvements) {
        if (improvement != nullptr) {
            AppendHeld(out, improvement);
        }
    }
}

void CPlayer::CollectOutposts(std::vector<CImprovement*>& out) const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    for (CImprovement* improvement : m_Improvements) {
        if (improvement != nullptr && improvement->IsStandaloneOutpost()) {
            AppendHeld(out, improvement);
        }
    }
}

void CPlayer::CollectImprovementsOutsideCities(std::vector<CImprovement*>& out) const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    for (const std::vector<CImprovement*>* list : {&m_Improvements, &m_SecondaryImprovements}) {
        for (CImprovement* improvement : *list) {
            if (improvement != nullptr && improvement->IsOutpost()) {
                AppendHeld(out, improvement);
            }
        }
    }
}

void CPlayer::CollectEnchantmentsOnCity(const CCity* city, std::vector<CActiveEnchantment*>& out) const
{
    for (CActiveEnchantment* enchantment : m_ActiveEnchantments) {
        if (enchantment != nullptr && enchantment->IsOnCity(city)) {
            enchantment->AddRef();
            out.push_back(enchantment);
        }
    }
}

int32_t CPlayer::CollectKnownObjects(int32_t kind, ObjectList& out) const
{
    CRecursiveLockGuard hold(m_KnownObjectsLock);
    if (m_KnownObjects.empty()) {
        return 0;
    }
    for (CBasicGameObject* object : m_KnownObjects) {
        if (object != nullptr && (kind == 0 || kind == -1 || object->GetKind() == kind)) {
            AppendHeld(out, object);
        }
    }
    return int32_t(out.size());
}

CUnit* CPlayer::FindUnit(const std::function<bool(CUnit*)>& predicate) const
{
    // The predicate runs outside the unit lock: it may ask the player's
    // relations, whose lock comes first in the lock order.
    const std::vector<SmartPtr<CUnit>> units = HoldUnits();
    for (const SmartPtr<CUnit>& unit : units) {
        if (predicate(unit.Get())) {
            return unit.Get();
        }
    }
    return nullptr;
}

int32_t CPlayer::CollectUnitsNotInArmy(std::vector<CUnit*>& out) const
{
    return CollectUnitsMeeting(CNotASubUnit(), out);
}
