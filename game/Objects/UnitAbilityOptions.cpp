#include "game/Objects/Unit.h"

#include "engine/Data/DataDefObject.h"
#include "game/Defs/UnitType.h"
#include "platform/os/AsciiText.h"

namespace
{
bool UnitOptionsHoldName(const std::vector<CDataDefObject*>& options, const char* name)
{
    for (const CDataDefObject* option : options) {
        if (option != nullptr && platform::EqualsNoCase(option->GetInternalName(), name)) {
            return true;
        }
    }
    return false;
}
} // namespace

bool CUnit::HasAbilityBonusOption(const char* name) const
{
    if (name == nullptr) {
        return false;
    }
    if (m_UnitType != nullptr && m_UnitType->HasSelectedAbilityBonusOption(name)) {
        return true;
    }
    CRecursiveLockGuard hold(m_Lock);
    return UnitOptionsHoldName(m_AbilityOptions, name);
}

int32_t CUnit::AddAbilityBonusOption(CDataDefObject* option)
{
    if (option == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(m_Lock);
    if (UnitOptionsHoldName(m_AbilityOptions, option->GetInternalName())) {
        return 0;
    }
    option->AddRef();
    m_AbilityOptions.push_back(option);
    return 1;
}

int32_t CUnit::RemoveAbilityBonusOption(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(m_Lock);
    for (auto it = m_AbilityOptions.begin(); it != m_AbilityOptions.end(); ++it) {
        if (*it != nullptr && platform::EqualsNoCase((*it)->GetInternalName(), name)) {
            CDataDefObject* option = *it;
            m_AbilityOptions.erase(it);
            option->Release();
            return 1;
        }
    }
    return 0;
}
