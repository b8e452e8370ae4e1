// The player's active enchantments: keeping them, their turn step with the
// upkeep, dispelling them and finding their targets again.
#include "game/Player/Player.h"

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

int32_t CPlayer::AddActiveEnchantment(CActiveEnchantment* enchantment)
{
    if (enchantment == nullptr || enchantment->GetTargetCount() == 0) {
        return 0;
    }
    enchantment->AddRef();
    m_ActiveEnchantments.push_back(enchantment);
    if (enchantment->HasResourceCosts()) {
        MarkResourcesDirty(1);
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

int32_t CPlayer::DispelEnchantment(CActiveEnchantment* enchantment)
{
    const auto found = std::find(m_ActiveEnchantments.begin(), m_ActiveEnchantments.end(), enchantment);
    if (enchantment == nullptr || found == m_ActiveEnchantments.end()) {
        return 0;
    }
    m_ActiveEnchantments.erase(found);
    enchantment->RemoveEffects();
    enchantment->Release();
    MarkResourcesDirty(1);
    return 1;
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
