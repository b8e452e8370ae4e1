/*
 * Decides whether one modifier passes a filter that the caller builds up beforehand with the Add
 * calls. Texts within one list are alternatives, while the two lists and the further test must all
 * agree.
 */
#include "game/Defs/GameModifierCriteria.h"

#include "platform/os/AsciiText.h"
#include "game/Defs/OrvaneGameModifier.h"

namespace
{
bool IsCriteriaTextAccepted(const std::vector<std::string>& accepted, const std::string& text)
{
    if (accepted.empty()) {
        return true;
    }
    for (const std::string& entry : accepted) {
        if (platform::EqualsNoCase(entry, text)) {
            return true;
        }
    }
    return false;
}
} // namespace

namespace GameModifierHelpers
{
bool CModifierSatisfiesCriteria::Test(const COrvaneGameModifier* modifier) const
{
    if (modifier == nullptr) {
        return false;
    }
    if (!IsCriteriaTextAccepted(m_ModTypes, modifier->ModType) ||
        !IsCriteriaTextAccepted(m_Attributes, modifier->Attribute)) {
        return false;
    }
    // Reached only after both lists accept, so the further test never sees a null modifier or one
    // already refused here.
    return m_Further == nullptr || m_Further->Test(modifier);
}

void CModifierSatisfiesCriteria::AddModType(const char* modType)
{
    if (modType != nullptr) {
        m_ModTypes.emplace_back(modType);
    }
}

void CModifierSatisfiesCriteria::AddAttribute(const char* attribute)
{
    if (attribute != nullptr) {
        m_Attributes.emplace_back(attribute);
    }
}
} // namespace GameModifierHelpers
