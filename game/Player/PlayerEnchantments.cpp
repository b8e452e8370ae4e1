// The player's active enchantments: keeping them, their turn step, the mana
// deficit, dispelling them (with the enchantments that end with them),
// dropping those of destroyed casters and finding their targets again.
//
// Every change of the list collects what goes first and erases afterwards:
// cancelling one enchantment can end others, and a release can run code
// that reads the list.
#include "game/Player/Player.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/World/GameText.h"

#include <algorithm>

namespace
{
constexpr const char* MANA_TABLE = "NotEnoughManaMessageBox";
constexpr const char* MANA_PICTURE = "Anti_Icon.png";

// Takes every listed entry out of the list, keeping the order of the rest.
// Returns the non-null entries it took: the list's references now belong to
// the caller.
std::vector<CActiveEnchantment*> EraseListed(std::vector<CActiveEnchantment*>& list,
                                             const std::vector<CActiveEnchantment*>& gone)
{
    std::vector<CActiveEnchantment*> taken;
    auto kept = list.begin();
    for (CActiveEnchantment* entry : list) {
        if (std::find(gone.begin(), gone.end(), entry) == gone.end()) {
            *kept++ = entry;
        } else if (entry != nullptr) {
            taken.push_back(entry);
        }
    }
    list.erase(kept, list.end());
    return taken;
}
}

std::vector<SmartPtr<CActiveEnchantment>> CPlayer::HeldEnchantments() const
{
    CRecursiveLockGuard hold(m_PlayerLock);
    return {m_ActiveEnchantments.begin(), m_ActiveEnchantments.end()};
}

CActiveEnchantment* CPlayer::GetActiveEnchantment(uint32_t index) const
{
    if (index >= m_ActiveEnchantments.size() || m_ActiveEnchantments[index] == nullptr) {
        return nullptr;
    }
    m_ActiveEnchantments[index]->AddRef();
    return m_ActiveEnchantments[index];
}

int32_t CPlayer::AddEnchantment(CActiveEnchantment* enchantment)
{
    if (enchantment == nullptr || enchantment->GetTargetCount() == 0) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        enchantment->AddRef();
        m_ActiveEnchantments.push_back(enchantment);
    }
    if (enchantment->HasResourceCosts()) {
        m_ResourcesDirty = 1;
        if (IsLocalPlayer()) {
            GetGamePresentation().RequestMainScreenRefresh();
        }
    }
    return 1;
}

int32_t CPlayer::CancelEnchantmentsForManaDeficit()
{
    std::vector<SmartPtr<CActiveEnchantment>> byUpkeep = HeldEnchantments();
    byUpkeep.erase(std::remove(byUpkeep.begin(), byUpkeep.end(), SmartPtr<CActiveEnchantment>()), byUpkeep.end());
    float total = 0.0f;
    for (const SmartPtr<CActiveEnchantment>& enchantment : byUpkeep) {
        total += enchantment->GetMaintenanceCost("Mana");
    }
    const float mana = GetResourceAmount("Mana");
    if (mana >= total) {
        return 0;
    }
    if (IsLocalPlayer()) {
        GetGamePresentation().ShowMessageBox(GetGameText(MANA_TABLE, "DeficitNoticeTitle"),
                                             GetGameText(MANA_TABLE, "DeficitNoticeMessage"), MANA_PICTURE, 0);
    }
    // Highest upkeep first; equal upkeeps keep their list order.
    std::stable_sort(byUpkeep.begin(), byUpkeep.end(),
                     [](const SmartPtr<CActiveEnchantment>& a, const SmartPtr<CActiveEnchantment>& b) {
                         return a->GetMaintenanceCost("Mana") > b->GetMaintenanceCost("Mana");
                     });
    std::vector<CActiveEnchantment*> cancelled;
    for (const SmartPtr<CActiveEnchantment>& enchantment : byUpkeep) {
        if (total <= mana) {
            break;
        }
        total -= enchantment->GetMaintenanceCost("Mana");
        cancelled.push_back(enchantment.Get());
    }
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        cancelled = EraseListed(m_ActiveEnchantments, cancelled);
    }
    for (CActiveEnchantment* enchantment : cancelled) {
        enchantment->Cancel();
        enchantment->Release();
    }
    return 1;
}

void CPlayer::UpdateActiveEnchantments()
{
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        if (m_ActiveEnchantments.empty()) {
            return;
        }
    }
    const int32_t cancelled = IsLocalPlayer() ? CancelEnchantmentsForManaDeficit() : 0;
    // The turn steps run on a held copy outside the player's lock: they
    // charge resources and look up units and cities through the world.
    std::vector<CActiveEnchantment*> ended;
    for (const SmartPtr<CActiveEnchantment>& enchantment : HeldEnchantments()) {
        // The turn step drops the finished targets and charges the upkeep
        // of one still in force.
        if (enchantment.Get() == nullptr || enchantment->UpdateTurn(this) != 0) {
            ended.push_back(enchantment.Get());
        }
    }
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        ended = EraseListed(m_ActiveEnchantments, ended);
    }
    bool endedWithCosts = false;
    for (CActiveEnchantment* enchantment : ended) {
        endedWithCosts = endedWithCosts || enchantment->HasResourceCosts();
        enchantment->Release();
    }
    if (cancelled == 0 && IsLocalPlayer() && GetResourceAmount("Mana") + GetManaPerTurn() < 0.0f) {
        GetGamePresentation().ShowMessageBox(GetGameText(MANA_TABLE, "DeficitWarningTitle"),
                                             GetGameText(MANA_TABLE, "DeficitWarningMessage"), MANA_PICTURE, 0);
    }
    if (cancelled != 0 || endedWithCosts) {
        MarkResourcesDirty(0);
    }
}

int32_t CPlayer::RemoveEnchantment(CActiveEnchantment* enchantment)
{
    if (enchantment == nullptr) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        if (std::find(m_ActiveEnchantments.begin(), m_ActiveEnchantments.end(), enchantment) ==
            m_ActiveEnchantments.end()) {
            return 0;
        }
    }
    // Held until the end: the list's reference goes below.
    SmartPtr<CActiveEnchantment> held(enchantment);
    SmartPtr<CCity> city;
    if (enchantment->ChangesCityMaintenance()) {
        city.Attach(enchantment->GetTargetCity());
    }
    enchantment->Cancel();
    bool refresh = false;
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        const auto found = std::find(m_ActiveEnchantments.begin(), m_ActiveEnchantments.end(), enchantment);
        if (found != m_ActiveEnchantments.end()) {
            m_ActiveEnchantments.erase(found);
            enchantment->Release();
        }
    }
    if (enchantment->HasResourceCosts()) {
        m_ResourcesDirty = 1;
        refresh = IsLocalPlayer();
    }
    // The cancel may have ended others (their instances gone with it, or
    // their city's maintenance changed): they go in the same call.
    std::vector<CActiveEnchantment*> ended;
    for (const SmartPtr<CActiveEnchantment>& other : HeldEnchantments()) {
        if (other.Get() != nullptr && city.Get() != nullptr && other->IsOnCity(city.Get())) {
            other->MarkCityMaintenanceChanged();
        }
        if (other.Get() == nullptr || other->IsFinished()) {
            ended.push_back(other.Get());
        }
    }
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        ended = EraseListed(m_ActiveEnchantments, ended);
    }
    for (CActiveEnchantment* other : ended) {
        if (other->HasResourceCosts()) {
            m_ResourcesDirty = 1;
            refresh = refresh || IsLocalPlayer();
        }
        other->Release();
    }
    if (refresh) {
        IGamePresentation& presentation = GetGamePresentation();
        presentation.RequestMainScreenRefresh();
        presentation.RequestKingdomLedgerRefresh(IGamePresentation::LEDGER_REFRESH_ENCHANTMENTS);
    }
    return 1;
}

int32_t CPlayer::RemoveEnchantmentAt(uint32_t position)
{
    SmartPtr<CActiveEnchantment> enchantment;
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        if (position >= m_ActiveEnchantments.size()) {
            return 0;
        }
        enchantment = m_ActiveEnchantments[position];
    }
    return RemoveEnchantment(enchantment.Get());
}

void CPlayer::DropEnchantmentsOfDestroyedUnits()
{
    // The casters are looked up through the world's unit list outside the
    // player's lock; the list is changed under it.
    std::vector<CActiveEnchantment*> dropped;
    for (const SmartPtr<CActiveEnchantment>& enchantment : HeldEnchantments()) {
        if (enchantment.Get() == nullptr) {
            continue;
        }
        SmartPtr<CUnit> caster;
        caster.Attach(enchantment->GetCasterUnit());
        if (caster.Get() != nullptr && caster->IsDestroyed()) {
            DebugMessage("NOTICE: Removing Enchantment From Destroyed Unit.");
            dropped.push_back(enchantment.Get());
        }
    }
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        dropped = EraseListed(m_ActiveEnchantments, dropped);
    }
    for (CActiveEnchantment* enchantment : dropped) {
        enchantment->Release();
    }
}

int32_t CPlayer::CountEnchantmentsOnCity(const CCity* city) const
{
    return int32_t(std::count_if(m_ActiveEnchantments.begin(), m_ActiveEnchantments.end(),
                                 [city](const CActiveEnchantment* enchantment) {
                                     return enchantment != nullptr && enchantment->IsOnCity(city);
                                 }));
}

void CPlayer::ResolveEnchantmentTargets()
{
    // The targets are looked up in the world's unit list, whose lock the
    // world holds while it reaches the player's relations: the list is
    // walked from a held copy, outside m_PlayerLock.
    for (const SmartPtr<CActiveEnchantment>& enchantment : HeldEnchantments()) {
        if (enchantment.Get() != nullptr) {
            enchantment->RelinkAfterLoad();
        }
    }
}

float CPlayer::GetEnchantmentUpkeep(const char* resource) const
{
    CRecursiveLockGuard hold(m_PlayerLock);
    float upkeep = 0.0f;
    for (const CActiveEnchantment* enchantment : m_ActiveEnchantments) {
        if (enchantment != nullptr && !enchantment->HasEnded()) {
            upkeep += enchantment->GetMaintenanceCost(resource);
        }
    }
    return upkeep;
}
