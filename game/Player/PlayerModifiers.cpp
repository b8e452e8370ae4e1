// The player's temporary game modifiers: adding, taking back, their effect
// on the player and their turn step.
#include "game/Player/Player.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <vector>

void CPlayer::AddTemporaryModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr || instance->PeekModifier() == nullptr) {
        return;
    }
    instance->AddRef();
    m_TemporaryModifiers.push_back(instance);
    ApplyTemporaryModifierEffect(instance, 0);
}

void CPlayer::RemoveTemporaryModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    const auto found = std::find(m_TemporaryModifiers.begin(), m_TemporaryModifiers.end(), instance);
    if (found == m_TemporaryModifiers.end()) {
        return;
    }
    m_TemporaryModifiers.erase(found);
    // Held until its effect is taken back.
    SmartPtr<COrvaneGameModifierInstance> held;
    held.Attach(instance);
    ApplyTemporaryModifierEffect(instance, 1);
}

void CPlayer::UpdateTemporaryModifiers()
{
    for (size_t index = 0; index < m_TemporaryModifiers.size();) {
        COrvaneGameModifierInstance* instance = m_TemporaryModifiers[index];
        if (instance == nullptr) {
            EchoDebugMessage("WARNING: player %s has a null temporary modifier effect, removing it from this list",
                             m_Name.c_str());
            m_TemporaryModifiers.erase(m_TemporaryModifiers.begin() + std::ptrdiff_t(index));
            continue;
        }
        instance->IncrementTurnCount();
        if (!instance->HasExpired()) {
            ++index;
            continue;
        }
        ApplyTemporaryModifierEffect(instance, 1);
        m_TemporaryModifiers.erase(m_TemporaryModifiers.begin() + std::ptrdiff_t(index));
        instance->Release();
    }
}

void CPlayer::ApplyTemporaryModifierEffect(COrvaneGameModifierInstance* instance, int32_t removing)
{
    const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
    if (modifier == nullptr) {
        return;
    }
    // TODO: "UnhideFOW" once the world can toggle its reveal-all state.
    if (platform::EqualsNoCase(modifier->Attribute, "AbilityBonus")) {
        AdjustAbility(modifier->StrVal.c_str(), removing != 0 ? -modifier->Value : modifier->Value);
    }
}

COrvaneGameModifierInstance* CPlayer::GetTemporaryModifier(uint32_t index) const
{
    if (index >= m_TemporaryModifiers.size() || m_TemporaryModifiers[index] == nullptr) {
        return nullptr;
    }
    m_TemporaryModifiers[index]->AddRef();
    return m_TemporaryModifiers[index];
}

COrvaneGameModifierInstance* CPlayer::FindModifierInstance(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (COrvaneGameModifierInstance* instance : m_TemporaryModifiers) {
        if (instance != nullptr && platform::EqualsNoCase(instance->GetName(), name)) {
            instance->AddRef();
            return instance;
        }
    }
    return nullptr;
}
