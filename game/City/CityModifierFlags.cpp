// The city's flags that its improvements' and its own game modifiers set:
// protection from spells and the zone-of-control beacon.
#include "game/City/City.h"

#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Improvement.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

namespace
{
// One of the definitions is a "city" modifier of the attribute (any case).
bool FlagsHaveCityAttribute(const std::vector<COrvaneGameModifier*>& definitions, const char* attribute)
{
    for (const COrvaneGameModifier* modifier : definitions) {
        if (platform::EqualsNoCase(modifier->ModType, "city") && platform::EqualsNoCase(modifier->Attribute, attribute)) {
            return true;
        }
    }
    return false;
}

void FlagsRelease(std::vector<COrvaneGameModifier*>& definitions)
{
    for (COrvaneGameModifier* modifier : definitions) {
        modifier->Release();
    }
    definitions.clear();
}
} // namespace

void CCity::CollectModifierDefinitions(std::vector<COrvaneGameModifier*>& out) const
{
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (const CImprovement* improvement : m_Improvements) {
            improvement->CollectTypeModifiers(&out);
        }
        if (m_Hub != nullptr) {
            m_Hub->CollectTypeModifiers(&out);
        }
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
        COrvaneGameModifier* modifier =
            instance != nullptr ? const_cast<COrvaneGameModifier*>(instance->PeekModifier()) : nullptr;
        if (modifier != nullptr) {
            modifier->AddRef();
            out.push_back(modifier);
        }
    }
}

void CCity::UpdateProtectFromSpells()
{
    std::vector<COrvaneGameModifier*> definitions;
    CollectModifierDefinitions(definitions);
    m_ProtectFromSpells = FlagsHaveCityAttribute(definitions, "ProtectFromSpells") ? 1 : 0;
    FlagsRelease(definitions);
}

void CCity::UpdateZOCBeacon()
{
    std::vector<COrvaneGameModifier*> definitions;
    CollectModifierDefinitions(definitions);
    // The attribute's name is spelt so in the data.
    m_IsZOCBeacon = FlagsHaveCityAttribute(definitions, "IsContigousZOCBeacon") ? 1 : 0;
    FlagsRelease(definitions);
}
