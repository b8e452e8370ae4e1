#pragma once

#include "game/Defs/GameModifierCriteria.h"
#include "game/Defs/OrvaneGameModifier.h"

#include <string>

namespace GameModifierHelpers
{
// Accepts a modifier whose "StrVal" equals the text exactly (letter case
// counts); a null modifier is refused.
class CModifierHasStringValue : public CModifierBaseFunctor
{
public:
    explicit CModifierHasStringValue(std::string text) : m_Text(std::move(text)) {}
    bool Test(const COrvaneGameModifier* modifier) const override
    {
        return modifier != nullptr && modifier->StrVal == m_Text;
    }

private:
    std::string m_Text;
};
} // namespace GameModifierHelpers
