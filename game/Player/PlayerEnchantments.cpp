// The player's active enchantments: keeping them, their turn step with the
// upkeep, dispelling them and finding their targets again.
#include "game/Player/Player.h"

#include "game/Shell/IGamePresentation.h"
#include "game/Spells/ActiveEnchantment.h"

#include <algorithm>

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
    enchantment->AddRef();
    m_ActiveEnchantments.push_back(enchantment);
    if (enchantment->HasResourceCosts()) {
        MarkResourcesDirty(1);
        if (IsLocalPlayer()) {
            GetGamePresentation().RequestMainScreenRefresh();
        }
    }
    return 1;
}

void CPlayer::UpdateActiveEnchantments()
{
    for (size_t index = 0; index < m_ActiveEnchantments.size();) {
        CActiveEnchantment* enchantment = m_ActiveEnchantments[index];
        if (enchantment == nullptr || enchantment->UpdateTargets() != 0) {
            m_ActiveEnchantments.erase(m_ActiveEnchantments.begin() + std::ptrdiff_t(index));
            if (enchantment != nullptr) {
                enchantment->Release();
            }
            continue;
        }
        enchantment->ChargeMaintenance(this);
        ++index;
    }
}

int32_t CPlayer::RemoveEnchantment(CActiveEnchantment* enchantment)
{
    const auto found = std::find(m_ActiveEnchantments.begin(), m_ActiveEnchantments.end(), enchantment);
    if (enchantment == nullptr || found == m_ActiveEnchantments.end()) {
        return 0;
    }
    m_ActiveEnchantments.erase(found);
    enchantment->RemoveEffects();
    bool costsChanged = enchantment->HasResourceCosts();
    enchantment->Release();
    // The dispel may have ended others (their targets gone with it): they
    // go in the same call rather than charge upkeep until the next turn.
    for (size_t index = 0; index < m_ActiveEnchantments.size();) {
        CActiveEnchantment* other = m_ActiveEnchantments[index];
        if (other != nullptr && other->UpdateTargets() == 0) {
            ++index;
            continue;
        }
        m_ActiveEnchantments.erase(m_ActiveEnchantments.begin() + std::ptrdiff_t(index));
        if (other != nullptr) {
            costsChanged = costsChanged || other->HasResourceCosts();
            other->Release();
        }
    }
    if (costsChanged) {
        MarkResourcesDirty(1);
        if (IsLocalPlayer()) {
            GetGamePresentation().RequestMainScreenRefresh();
        }
    }
    return 1;
}

int32_t CPlayer::RemoveEnchantmentAt(uint32_t position)
{
    if (position >= m_ActiveEnchantments.size()) {
        return 0;
    }
    return RemoveEnchantment(m_ActiveEnchantments[position]);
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
    for (CActiveEnchantment* enchantment : m_ActiveEnchantments) {
        if (enchantment != nullptr) {
            enchantment->ResolveTargets();
        }
    }
}

float CPlayer::GetEnchantmentUpkeep(const char* resource) const
{
    float upkeep = 0.0f;
    for (const CActiveEnchantment* enchantment : m_ActiveEnchantments) {
        if (enchantment != nullptr && !enchantment->HasEnded()) {
            upkeep += enchantment->GetMaintenanceCost(resource);
        }
    }
    return upkeep;
}
