#pragma once

#include <string>
#include <vector>

class COrvaneGameModifier;

namespace GameModifierHelpers
{
// A test of one game modifier, for the walks that pick modifiers out of a
// list. A null modifier is always refused.
//
// Threads: the caller's; a functor holds no shared state.
class CModifierBaseFunctor
{
public:
    virtual ~CModifierBaseFunctor() = default;
    virtual bool Test(const COrvaneGameModifier* modifier) const = 0;
};

// Accepts a modifier whose "ModType" is one of the accepted texts and whose
// "Attribute" is one of the others (each without regard to case; an empty
// list accepts all), and which the further test, when one is set, accepts.
class CModifierSatisfiesCriteria : public CModifierBaseFunctor
{
public:
    CModifierSatisfiesCriteria() = default;
    // The further test is borrowed and must outlive this one.
    CModifierSatisfiesCriteria(const CModifierSatisfiesCriteria&) = delete;
    CModifierSatisfiesCriteria& operator=(const CModifierSatisfiesCriteria&) = delete;

    bool Test(const COrvaneGameModifier* modifier) const override;

    // Null adds nothing.
    void AddModType(const char* modType);
    void AddAttribute(const char* attribute);
    void SetFurtherTest(const CModifierBaseFunctor* further) { m_Further = further; }

private:
    std::vector<std::string> m_ModTypes;
    std::vector<std::string> m_Attributes;
    const CModifierBaseFunctor* m_Further = nullptr;
};
} // namespace GameModifierHelpers
