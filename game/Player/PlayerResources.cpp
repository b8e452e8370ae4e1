/*
 * Keeps the player's resources in two lists, the stock and the income per turn, and answers
 * questions about both by name or by type. Changes elsewhere set a dirty flag; the next per-turn
 * query that allows it reruns the income pass over cities, units, training, improvements,
 * enchantments and tribute. The stock lock guards both lists, but is let go while income is worked
 * out and before level changes are reported. The tax rate is held by reference count, and
 * replacing it marks the income dirty.
 */
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/PlayerProfile.h"
#include "game/Player/ResourceQuantity.h"
#include "game/City/City.h"
#include "game/City/UnitInTraining.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <map>

namespace
{
constexpr float UNLIMITED_MANA = 9999.0f;
constexpr int32_t NEGATIVE_GOLD_WARNING_GAP = 9;   // turns that must pass between two warnings
constexpr const char* NEGATIVE_GOLD_TABLE = "NegativeGoldWarningMessageBox";

// Matches the one name "Mana", ignoring case. "FireMana" and the other elemental kinds do not
// match, so the unlimited amount does not apply to them. The type must not be null.
bool IsManaType(const CResourceType* type)
{
    return platform::EqualsNoCase(type->GetInternalName(), "Mana");
}

// Releases the lookup's reference when the scope ends.
class CTypeLookup
{
public:
    explicit CTypeLookup(const char* name)
        : m_Type(FindPlayerResourceType(name))
    {
    }
    ~CTypeLookup()
    {
        if (m_Type != nullptr) {
            m_Type->Release();
        }
    }
    // A copy would release the same reference a second time.
    CTypeLookup(const CTypeLookup&) = delete;
    CTypeLookup& operator=(const CTypeLookup&) = delete;
    // May be null when the name is unknown. The pointer is borrowed and should not outlive this
    // object unless the user adds a reference.
    CResourceType* Get() const { return m_Type; }

private:
    CResourceType* m_Type;
};
} // namespace

// Returns the first entry whose name matches without regard to case, or null. The list still owns
// the entry, so callers hold m_StockLock for as long as they use it.
CResourceQuantity* CPlayer::FindQuantity(const std::vector<CResourceQuantity*>& list, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (CResourceQuantity* quantity : list) {
        const char* entryName = quantity->GetName();
        if (entryName != nullptr && platform::EqualsNoCase(entryName, name)) {
            return quantity;
        }
    }
    return nullptr;
}

void CPlayer::DeleteQuantities(std::vector<CResourceQuantity*>& list)
{
    std::vector<CResourceQuantity*> old;
    // The list is emptied before anything is deleted, so it never holds pointers to dead entries.
    old.swap(list);
    for (CResourceQuantity* quantity : old) {
        delete quantity;
    }
}

// Adds to both lists because the income pass fills in just the types already present in the
// per-turn list; a type put in the stock alone would show no income. The per-turn entry starts at
// 0 and uncapped, whatever cap the stock gets. Callers hold m_StockLock.
void CPlayer::AddQuantityPair(CResourceType* type, float amount, int32_t capped, float cap)
{
    m_ResourceStock.push_back(new CResourceQuantity(type, amount, capped, cap));
    m_ResourcePerTurn.push_back(new CResourceQuantity(type, 0.0f, 0, 0.0f));
}

// Without a world, the faction check alone decides.
int32_t CPlayer::HasUnlimitedMana() const
{
    const CWorld* world = GetWorld();
    const bool special = world != nullptr && (world->IsWildCreaturesPlayer(m_PlayerIndex) != 0 ||
                                              world->IsWildlandsPlayer(m_PlayerIndex) != 0);
    return (special || IsChampNPCFaction() != 0)
               ? 1
               : 0;
}

// Being const, this never starts a recalculation: for a resource that is not stored it gives the
// last figure worked out, even if the dirty flag is set. A name without a type is still searched
// for in the stock and yields 0 if absent.
float CPlayer::GetResourceAmount(const char* name) const
{
    CTypeLookup type(name);
    if (type.Get() != nullptr) {
        if (type.Get()->IsStored() == 0) {
            // Not kept from turn to turn: the amount is what the turn yields.
            return GetResourcePerTurnNoRecalc(name);
        }
        if (IsManaType(type.Get()) && HasUnlimitedMana() != 0) {
            return UNLIMITED_MANA;
        }
    }
    CRecursiveLockGuard hold(m_StockLock);
    const CResourceQuantity* entry = FindQuantity(m_ResourceStock, name);
    return entry != nullptr ? entry->GetAmount() : 0.0f;
}

// Unlike the lookup by name, this may run the income pass first when the type is not stored and
// the figures are dirty. Stock entries are matched by type, not by name.
float CPlayer::GetResourceAmountOfType(CResourceType* type)
{
    if (type == nullptr) {
        return 0.0f;
    }
    if (type->IsStored() == 0) {
        return GetResourcePerTurn(type->GetInternalName(), 0);
    }
    if (IsManaType(type) && HasUnlimitedMana() != 0) {
        return UNLIMITED_MANA;
    }
    CRecursiveLockGuard hold(m_StockLock);
    for (const CResourceQuantity* quantity : m_ResourceStock) {
        if (quantity->HasResourceType(type)) {
            return quantity->GetAmount();
        }
    }
    return 0.0f;
}

float CPlayer::GetGold() const
{
    return GetResourceAmount("Gold");
}

uint32_t CPlayer::GetEarthMana() const
{
    // The conversion drops the fraction, here and in the other mana getters below: 12.9 gives 12.
    return uint32_t(GetResourceAmount("EarthMana"));
}

uint32_t CPlayer::GetFireMana() const
{
    return uint32_t(GetResourceAmount("FireMana"));
}

uint32_t CPlayer::GetAirMana() const
{
    return uint32_t(GetResourceAmount("AirMana"));
}

uint32_t CPlayer::GetWaterMana() const
{
    return uint32_t(GetResourceAmount("WaterMana"));
}

uint32_t CPlayer::GetLifeMana() const
{
    return uint32_t(GetResourceAmount("LifeMana"));
}

uint32_t CPlayer::GetDeathMana() const
{
    return uint32_t(GetResourceAmount("DeathMana"));
}

// A nonzero noRecalculation accepts figures that may be out of date, which avoids a full pass over
// the player's holdings.
float CPlayer::GetResourcePerTurn(const char* name, int32_t noRecalculation)
{
    if (m_ResourcesDirty == 1 && noRecalculation == 0) {
        RecalculateResourcesPerTurn();
    }
    return GetResourcePerTurnNoRecalc(name);
}

float CPlayer::GetResourcePerTurnNoRecalc(const char* name) const
{
    CRecursiveLockGuard hold(m_StockLock);
    const CResourceQuantity* entry = FindQuantity(m_ResourcePerTurn, name);
    return entry != nullptr ? entry->GetAmount() : 0.0f;
}

float CPlayer::GetResourcePerTurnOfType(CResourceType* type, int32_t noRecalculation)
{
    if (type == nullptr) {
        return 0.0f;
    }
    return GetResourcePerTurn(type->GetInternalName(), noRecalculation);
}

float CPlayer::GetManaPerTurn()
{
    return GetResourcePerTurn("Mana", 0);
}

float CPlayer::GetGoldPerTurn()
{
    return GetResourcePerTurn("Gold", 0);
}

// A type that needs no unlocking counts as unlocked without a look at the list; a null type does
// not. The list belongs to m_ImprovementLock, not to the stock lock.
int32_t CPlayer::IsResourceUnlocked(CResourceType* type) const
{
    if (type == nullptr) {
        return 0;
    }
    if (type->NeedsToBeUnlocked() == 0) {
        return 1;
    }
    CRecursiveLockGuard hold(m_ImprovementLock);
    for (const CResourceType* unlocked : m_UnlockedResourceTypes) {
        if (unlocked == type) {
            return 1;
        }
    }
    return 0;
}

// Sets the flag and leaves the costly pass to the next query, so many changes in a row cost one
// recalculation. Returns 1 just when a screen refresh was requested.
int32_t CPlayer::MarkResourcesDirty(int32_t refreshScreen)
{
    m_ResourcesDirty = 1;
    if (refreshScreen != 0 && IsLocalPlayer()) {
        GetGamePresentation().RequestMainScreenRefresh();
        return 1;
    }
    return 0;
}

void CPlayer::AdjustResourceOfType(CResourceType* type, float amount, int32_t capped, float cap, int32_t notify)
{
    if (type == nullptr) {
        return;
    }
    const char* name = type->GetInternalName();
    // Resources that are not stored and changes of 0 are never reported, even with notify set.
    const bool report = notify != 0 && type->IsStored() != 0 && amount != 0.0f;
    bool added = false;
    {
        // A computer player's turn thread changes its own stock while the
        // game thread spends from it (rushes, markets): one change at a time.
        CRecursiveLockGuard hold(m_StockLock);
        if (m_Profile != nullptr) {
            // Nothing counts as spent that did not lower the amount.
            if (amount >= 0.0f) {
                // A change of 0 lands here, on the gained side.
                m_Profile->AddGainedResource(type, amount);
            } else {
                // The amount is passed on with its minus sign.
                m_Profile->AddSpentResource(type, amount);
            }
        }
        CResourceQuantity* entry = FindQuantity(m_ResourceStock, name);
        if (entry != nullptr) {
            // An existing entry keeps its own cap: the arguments only shape
            // a new one.
            entry->AddAmountClamped(amount);
        } else {
            AddQuantityPair(type, amount, capped, cap);
            added = true;
        }
    }
    if (report) {
        // Read back from the stock, since clamping can leave a level other than the plain sum. The
        // block above has ended, so its guard is no longer held during the request.
        const float newAmount = GetResourceAmountOfType(type);
        RequestResourceLevelChanged(name, newAmount, newAmount - amount);
    }
    // A change to an existing entry asks for no refresh here; a resource new to the list does.
    if (added && IsLocalPlayer()) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
}

// An unknown name gives a null type, which AdjustResourceOfType ignores.
void CPlayer::AdjustResource(const char* name, float amount, int32_t capped, float cap, int32_t notify)
{
    CTypeLookup type(name);
    AdjustResourceOfType(type.Get(), amount, capped, cap, notify);
}

void CPlayer::AddGold(float amount)
{
    CTypeLookup type("Gold");
    AdjustResourceOfType(type.Get(), amount, 0, 0.0f, 1);
}

// Shifts the cap by delta, so a negative value lowers it: 100 with -25 becomes 75. Does nothing if
// the stock has no such entry.
void CPlayer::AdjustResourceCap(const char* name, float delta)
{
    CRecursiveLockGuard hold(m_StockLock);
    CResourceQuantity* entry = FindQuantity(m_ResourceStock, name);
    if (entry != nullptr) {
        entry->SetCap(entry->GetCap() + delta);
    }
}

// Replaces the amount instead of adding to it. With create at 0, a resource missing from the stock
// stays missing and nothing is reported.
void CPlayer::SetResourceAmount(const char* name, float amount, int32_t create)
{
    // Has to be read before the change, as the report needs the level from before it.
    const float oldAmount = GetResourceAmount(name);
    bool report = false;
    float newAmount = amount;
    {
        CRecursiveLockGuard hold(m_StockLock);
        CResourceQuantity* entry = FindQuantity(m_ResourceStock, name);
        if (entry != nullptr) {
            entry->SetAmountClamped(amount);
            report = entry->IsStored() != 0;
            // The report carries what the entry really holds after clamping, not the amount asked
            // for.
            newAmount = entry->GetAmount();
        } else if (create != 0) {
            CTypeLookup type(name);
            if (type.Get() != nullptr) {
                AddQuantityPair(type.Get(), amount, 0, 0.0f);
                report = type.Get()->IsStored() != 0;
            }
        }
    }
    if (report) {
        RequestResourceLevelChanged(name, newAmount, oldAmount);
    }
}

void CPlayer::SetResourceAmountOfType(CResourceType* type, float amount, int32_t create)
{
    if (type == nullptr) {
        return;
    }
    const char* name = type->GetInternalName();
    // For a type that is not stored this may run the income pass, so it happens before the stock
    // lock is taken.
    const float oldAmount = GetResourceAmountOfType(type);
    const bool stored = type->IsStored() != 0;
    bool report = false;
    float newAmount = amount;
    {
        CRecursiveLockGuard hold(m_StockLock);
        CResourceQuantity* entry = FindQuantity(m_ResourceStock, name);
        if (entry != nullptr) {
            entry->SetAmountClamped(amount);
            newAmount = entry->GetAmount();
            report = stored;
        } else if (create != 0) {
            AddQuantityPair(type, amount, 0, 0.0f);
            report = stored;
        }
    }
    if (report) {
        RequestResourceLevelChanged(name, newAmount, oldAmount);
    }
}

int32_t CPlayer::RecalculateResourcesPerTurn()
{
    // Cleared before the work starts: a change that marks the figures dirty during the pass then
    // leads to another pass instead of being wiped out at the end. It also keeps a per-turn query
    // made from within the pass from starting it again.
    m_ResourcesDirty = 0;
    // Copied and written back under m_StockLock; the figures are found
    // without it, as they take the other lists' locks.
    std::vector<CResourceQuantity> entries;
    {
        CRecursiveLockGuard hold(m_StockLock);
        for (const CResourceQuantity* entry : m_ResourcePerTurn) {
            // Copied by value, because the list's own entries may be deleted once the lock is
            // released.
            entries.push_back(*entry);
        }
    }
    std::vector<CResourceQuantity> working;
    working.reserve(entries.size());
    std::map<std::string, float> figures;   // exact names, as the lists hold them
    for (const CResourceQuantity* entry = entries.data(); entry != entries.data() + entries.size(); ++entry) {
        const char* name = entry->GetName();
        // Research and the specialists come from their own computations,
        // not from the sources' pass.
        if (name != nullptr && platform::EqualsNoCase(name, "Research")) {
            figures[name] = GetResearchPerTurn(1, nullptr);
            continue;
        }
        if (name != nullptr && platform::EqualsNoCase(name, "AvailableSpecialists")) {
            figures[name] = float(GetAvailableSpecialists());
            continue;
        }
        CResourceQuantity copy(*entry);
        // The income pass adds to whatever the entry holds, so last time's figure has to go first.
        // The type and cap stay.
        copy.SetAmount(0.0f);
        working.push_back(copy);
    }
    AccumulateResourceIncome(working, nullptr);
    for (const CResourceQuantity& entry : working) {
        const char* name = entry.GetName();
        if (name != nullptr) {
            figures[name] = entry.GetAmount();
        }
    }
    CRecursiveLockGuard hold(m_StockLock);
    for (CResourceQuantity* entry : m_ResourcePerTurn) {
        const char* name = entry->GetName();
        if (name == nullptr) {
            continue;
        }
        auto it = figures.find(name);
        // An entry added while the lock was free has no figure yet and keeps its amount until the
        // next pass.
        if (it == figures.end()) {
            continue;
        }
        float figure = it->second;
        if (IsAI() && platform::EqualsNoCase(name, "Mana")) {
            // The bonus is kept in tenths, so 25 adds 2.5 mana. It is added here and not in the
            // income pass, so CalculateResourcePerTurn does not include it.
            figure += float(m_AIManaBonusTenths) / 10.0f;
        }
        entry->SetAmountClamped(figure);
    }
    return 0;
}

// Adds income and subtracts running costs on top of the amounts the caller put in the list: 0 for
// a plain income figure, the population for the specialists. Entries are matched to sources by
// resource name, so one pass serves the full list or a single resource.
void CPlayer::AccumulateResourceIncome(std::vector<CResourceQuantity>& list, const CTaxRateDef* taxRate)
{
    if (list.empty()) {
        return;
    }
    // The locks are taken one at a time, each released before the next. The
    // cities and units are asked over held copies with their lock let go: a
    // city's trade and a unit's wages ask the player's relations and capital,
    // whose locks come before these in the lock order.
    std::vector<SmartPtr<CCity>> cities;
    {
        CRecursiveLockGuard hold(m_CityLock);
        for (CCity* city : m_Cities) {
            if (city != nullptr) {
                cities.emplace_back(city);
            }
        }
    }
    // A city under siege yields nothing through itself, but what it trains
    // still uses its resources.
    std::vector<SmartPtr<CUnitInTraining>> training;
    for (const SmartPtr<CCity>& city : cities) {
        for (int32_t i = 0; i < city->GetTrainingQueueLength(); ++i) {
            SmartPtr<CUnitInTraining> entry;
            entry.Attach(city->GetTrainingQueueEntry(i));
            if (entry) {
                training.push_back(entry);
            }
        }
        if (city->IsUnderSiege()) {
            continue;
        }
        for (CResourceQuantity& entry : list) {
            // Cities are the one source given taxRate; the other figures in this method are the
            // same whatever rate is tried.
            entry.AddAmountClamped(city->GetResourceValue(entry.GetName(), taxRate));
        }
    }
    const std::vector<SmartPtr<CUnit>> units = HoldUnits();
    for (const SmartPtr<CUnit>& unit : units) {
        if (unit->IsDestroyed()) {
            continue;
        }
        for (CResourceQuantity& entry : list) {
            entry.AddAmountClamped(unit->GetResourceProduction(entry.GetName()));
            if (entry.IsGold() != 0) {
                // Upkeep comes as a positive cost and is turned negative here: a unit that yields
                // 1 gold and costs 3 changes the gold by -2.
                entry.AddAmountClamped(unit->GetGoldUpkeep() * -1.0f);
            }
        }
    }
    // A stored cost was paid when the unit was queued; a per-turn resource
    // stays taken for as long as the unit trains.
    for (const SmartPtr<CUnitInTraining>& entry : training) {
        for (CResourceQuantity& quantity : list) {
            if (quantity.GetInternalName() != nullptr && quantity.IsStored() == 0) {
                quantity.AddAmountClamped(entry->GetResourceUse(quantity.GetName()) * -1.0f);
            }
        }
    }
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (const std::vector<CImprovement*>* improvements : {&m_Improvements, &m_SecondaryImprovements}) {
            for (const CImprovement* improvement : *improvements) {
                // Improvements owned by a city are left out here, so they are not added separately
                // beside the city's own value.
                if (improvement == nullptr || improvement->IsDestroyed() || improvement->IsOwnedByCity(nullptr)) {
                    continue;
                }
                for (CResourceQuantity& entry : list) {
                    entry.AddAmountClamped(improvement->GetResourceYield(entry.GetName(), 0));
                }
            }
        }
    }
    // Held to the end of the method, so it covers the bonus and tribute figures as well as the
    // enchantments.
    CRecursiveLockGuard hold(m_PlayerLock);
    for (const CActiveEnchantment* enchantment : m_ActiveEnchantments) {
        if (enchantment == nullptr) {
            continue;
        }
        for (CResourceQuantity& entry : list) {
            entry.AddAmountClamped(enchantment->GetMaintenanceCost(entry.GetName()) * -1.0f);
        }
    }
    for (CResourceQuantity& entry : list) {
        if (entry.IsGold() != 0) {
            entry.AddAmountClamped(m_IncomeBonus);
            entry.AddAmountClamped(m_TributeFromOthers);
            // Added, not subtracted, because tribute paid is kept as a negative number: -20 lowers
            // the gold income by 20.
            entry.AddAmountClamped(m_TributeToOthers);
        }
    }
}

// Works out one resource afresh, for instance to try out a tax rate, without touching the stored
// figures or the dirty flag. An unknown name gives 0.
float CPlayer::CalculateResourcePerTurn(const char* name, const CTaxRateDef* taxRate)
{
    CTypeLookup type(name);
    if (type.Get() == nullptr) {
        return 0.0f;
    }
    if (platform::EqualsNoCase(type.Get()->GetInternalName(), "Research")) {
        return GetResearchPerTurn(1, taxRate);
    }
    std::vector<CResourceQuantity> list;
    // Starts at 0 and uncapped, so the result is not held to the cap of the player's own entry.
    list.emplace_back(type.Get(), 0.0f, 0, 0.0f);
    AccumulateResourceIncome(list, taxRate);
    return list.front().GetAmount();
}

// Starts from the total population and lets the income pass add and subtract: with 40 people and a
// net use of 12 the answer is 28. The final conversion drops any fraction.
int32_t CPlayer::GetAvailableSpecialists()
{
    CTypeLookup type("AvailableSpecialists");
    std::vector<CResourceQuantity> list;
    list.emplace_back(type.Get(), float(GetTotalPopulation()), 0, 0.0f);
    if (type.Get() == nullptr) {
        // No such resource: nothing but the population counts.
        return int32_t(list.front().GetAmount());
    }
    AccumulateResourceIncome(list, nullptr);
    return int32_t(list.front().GetAmount());
}

float CPlayer::GetExpenses()
{
    // Subtracting the negative tribute raises the total: 30 upkeep, 12 for cities and improvements
    // and -8 tribute make 50.
    return GetUnitGoldUpkeep() + GetCityAndImprovementExpenses() - m_TributeToOthers;
}

// Takes its own reference, so the caller keeps and must still release the one it has. Null leaves
// the player without a rate.
void CPlayer::SetTaxRate(CTaxRateDef* rate)
{
    if (rate != nullptr) {
        // Comes before the release below: if the same rate is set again and the player holds its
        // last reference, releasing first would destroy it.
        rate->AddRef();
    }
    if (m_TaxRate != nullptr) {
        m_TaxRate->Release();
    }
    m_TaxRate = rate;
    // City income depends on the rate, so the stored per-turn figures no longer hold.
    m_ResourcesDirty = 1;
    if (IsLocalPlayer()) {
        IGamePresentation& presentation = GetGamePresentation();
        presentation.RequestMainScreenRefresh();
        presentation.RequestTaxRateScreensRefresh();
    }
}

void CPlayer::SetTaxRateByName(const char* name)
{
    if (name == nullptr) {
        return;
    }
    CTaxRateDef* rate = FindTaxRateDefByName(name);
    // An unknown name leaves the current rate in place instead of clearing it.
    if (rate == nullptr) {
        return;
    }
    SetTaxRate(rate);
    // SetTaxRate has added the player's reference, so the lookup's own is given back.
    rate->Release();
}

// The caller receives an added reference and must release it, unless the result is null.
CTaxRateDef* CPlayer::GetTaxRate() const
{
    if (m_TaxRate != nullptr) {
        m_TaxRate->AddRef();
    }
    return m_TaxRate;
}

float CPlayer::GetTaxRateValue() const
{
    return m_TaxRate != nullptr ? m_TaxRate->GetTaxRate() : 0.0f;
}

float CPlayer::GetTaxRateUnrest() const
{
    return m_TaxRate != nullptr ? m_TaxRate->GetUnrest() : 0.0f;
}

// Without a rate this is null, not an empty text, so callers have to check before using it.
const char* CPlayer::GetTaxRateName() const
{
    return m_TaxRate != nullptr ? m_TaxRate->GetInternalName() : nullptr;
}

void CPlayer::CheckNegativeGoldWarning()
{
    // A balance of exactly 0 gives no warning.
    if (GetGold() >= 0.0f) {
        return;
    }
    const CWorld* world = GetWorld();
    const int32_t turn = world != nullptr ? world->TurnNumber : 0;
    // The value -1 means no warning has been shown yet. After one on turn 10, turn 19 is still
    // silent (19 - 10 = 9) and turn 20 is the first that can warn again.
    if (m_LastNegativeGoldWarningTurn != -1 && turn - m_LastNegativeGoldWarningTurn <= NEGATIVE_GOLD_WARNING_GAP) {
        return;
    }
    // This turn is written to the save, so loading a game does not restart the gap.
    m_LastNegativeGoldWarningTurn = turn;
    GetGamePresentation().ShowAIMessage(GetGameText(NEGATIVE_GOLD_TABLE, "Title"),
                                        GetGameText(NEGATIVE_GOLD_TABLE, "Message"), "Tech_Refined_Economics.png");
}
