#include "game/Screens/InfoCards/SpellDefInfoCard.h"

#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"

#include <cmath>
#include <new>

namespace
{
std::string SpellCardLine(const char* format, std::initializer_list<SFormatArg> args)
{
    return FormatScreenText("a spell's tooltip line", format, format, args);
}
} // namespace

CSpellDefInfoCard::CSpellDefInfoCard(const char* spellName, const void* /*unused*/, CUnit* caster)
{
    if (spellName == nullptr || spellName[0] == '\0') {
        return;
    }
    const CSpellRepository* repository = GetSpellRepository();
    SmartPtr<CSpellDef> spell;
    if (repository != nullptr) {
        spell.Attach(repository->FindSpell(spellName));
    }
    if (!spell) {
        SetTitle(spellName);
        return;
    }
    SetTitle(spell->GetDisplayName().empty() ? std::string(spellName) : spell->GetDisplayName());
    AddLine(spell->GetDescription());
    const float mana = spell->GetManaCost();
    if (mana > 0.0f) {
        AddLine(SpellCardLine("Mana %d", {SFormatArg::Int(int64_t(std::lround(mana)))}));
    }
    if (caster != nullptr) {
        const char* name = caster->GetDisplayName();
        AddLine(SpellCardLine("Cast by %s", {SFormatArg::Text(name != nullptr && name[0] != '\0'
                                                                 ? name
                                                                 : caster->GetName().c_str())}));
    }
}

CMapObjectToolTipData* CSpellDefInfoCard::Clone() const
{
    return new (std::nothrow) CSpellDefInfoCard(*this);
}
