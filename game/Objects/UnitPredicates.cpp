// Checks of the unit itself: which ability options it holds, whether an
// item's modifier may reach it, and a caster's contest to take it over.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

int32_t CUnit::HasAbilityOption(const CAbilityBonusOption* option) const
{
    if (option == nullptr || m_UnitType == nullptr) {
        return 0;
    }
    if (m_UnitType->HasSelectedAbilityBonusOption(option->GetInternalName())) {
        return 1;
    }
    CRecursiveLockGuard hold(m_Lock);
    for (const CDataDefObject* held : m_AbilityOptions) {
        if (held == option) {
            return 1;
        }
    }
    return 0;
}

int32_t CUnit::HasAbilityOptionByName(const char* name) const
{
    SmartPtr<CAbilityBonusOption> option;
    option.Attach(FindAbilityBonusOption(name));
    return HasAbilityOption(option.Get());
}

int32_t CUnit::CanReceiveModifier(const COrvaneGameModifier* modifier, std::string* warning) const
{
    if (modifier == nullptr || !modifier->IsUnitModifier() ||
        !platform::EqualsNoCase(modifier->Attribute.c_str(), "UnlockUnitAbility")) {
        return 1;
    }
    const char* refusal = nullptr;
    if (!IsChampion()) {
        refusal = "UnitModifier_PerkNotChampion";
    } else if (HasAbilityBonusOption(modifier->StrVal.c_str())) {
        refusal = "UnitModfier_PerkAlreadyOn";
    } else {
        return 1;
    }
    if (warning != nullptr) {
        *warning = GetGameText("Warnings", refusal);
    }
    return 0;
}

bool CUnit::IsConversionWon(int32_t chance, int32_t casterLevel, int32_t targetLevel, int32_t roll)
{
    const int64_t odds = int64_t(chance) + casterLevel - targetLevel;
    if (odds > 100) {
        return true;
    }
    // A negative roll must not count as a low one: its remainder is taken
    // into 0..99 like any other.
    const int64_t remainder = ((int64_t(roll) % 100) + 100) % 100;
    return remainder < odds;
}

int32_t CUnit::TryConversion(CUnit* caster, int32_t chance, int32_t roll)
{
    if (caster == nullptr) {
        return 0;
    }
    // The deciding machine draws from the game's seeded sequence; the roll
    // it keeps (the modifier instance's) makes every machine agree.
    if (roll == 0) {
        roll = platform::CrtRand();
    }
    if (!IsConversionWon(chance, caster->GetLevel(), GetLevel(), roll)) {
        return 0;
    }
    CPlayer* from = PeekWorldPlayer(GetOwner());
    CPlayer* to = PeekWorldPlayer(caster->GetOwner());
    if (from == nullptr || to == nullptr || from == to) {
        return 0;
    }
    // The unit leaves its army and changes sides whole: out of the old
    // owner's list, into the new owner's.
    SmartPtr<CUnit> hold(this);
    if (IsInArmy() || IsArmy()) {
        LeaveArmy();
    }
    from->TransferUnit(this, to);
    return 1;
}
