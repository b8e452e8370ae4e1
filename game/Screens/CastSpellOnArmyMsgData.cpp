#include "game/Screens/CastSpellOnArmyMsgData.h"

#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/GameStart.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/GameText.h"

#include <new>

namespace
{
constexpr const char* CHOOSER_QUESTION_FALLBACK = "Cast %s on %s?";

std::string ChooserSpellName(const char* spellName)
{
    CSpellRepository* repository = GetSpellRepository();
    SmartPtr<CSpellDef> spell;
    if (repository != nullptr && spellName != nullptr) {
        spell.Attach(repository->FindSpell(spellName));
    }
    if (spell && !spell->GetDisplayName().empty()) {
        return spell->GetDisplayName();
    }
    return spellName != nullptr ? spellName : "";
}
} // namespace

CCastSpellOnArmyMsgData::CCastSpellOnArmyMsgData(CUnit* caster, const char* spellName, int32_t x, int32_t y,
                                                 int32_t armyFlag, const std::vector<SmartPtr<CUnit>>& candidates,
                                                 size_t next)
    : m_Caster(caster), m_SpellName(spellName != nullptr ? spellName : ""), m_X(x), m_Y(y), m_ArmyFlag(armyFlag),
      m_Candidates(candidates), m_Next(next)
{
    const std::string spell = ChooserSpellName(spellName);
    SetTitle(spell.c_str());
    CUnit* asked = GetAskedUnit();
    const char* unitName = asked != nullptr ? asked->GetDisplayName() : nullptr;
    const char* format = FindGameText(TEXT_TABLE, "ChooseTargetQuestion");
    const std::string question =
        FormatScreenText("Spellcasting: ChooseTargetQuestion", format != nullptr ? format : CHOOSER_QUESTION_FALLBACK,
                         CHOOSER_QUESTION_FALLBACK,
                         {SFormatArg::Text(spell.c_str()), SFormatArg::Text(unitName != nullptr ? unitName : "")});
    SetMessageText(question.c_str());
    // The unit asked about stands in the medallion.
    SetUnit(asked);
    SetTile(x, y);
    // A Yes/No question whose answer comes back.
    SetWaitForResult(1);
}

CUnit* CCastSpellOnArmyMsgData::GetAskedUnit() const
{
    return m_Next < m_Candidates.size() ? m_Candidates[m_Next].Get() : nullptr;
}

void CCastSpellOnArmyMsgData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    CUnit* asked = GetAskedUnit();
    if (!m_Caster || asked == nullptr) {
        return;
    }
    if (result == MESSAGE_BOX_RESULT_YES) {
        if (CSpellRepository* repository = GetSpellRepository()) {
            // The unit may have moved or fallen meanwhile: the cast checks
            // the target again.
            repository->CastSpellAtObject(m_Caster.Get(), m_SpellName.c_str(), m_ArmyFlag, asked, 1, 1);
        }
        return;
    }
    QueueCastSpellOnArmyChooser(m_Caster.Get(), m_SpellName.c_str(), m_X, m_Y, m_ArmyFlag, m_Candidates, m_Next + 1);
}

void QueueCastSpellOnArmyChooser(CUnit* caster, const char* spellName, int32_t x, int32_t y, int32_t armyFlag,
                                 const std::vector<SmartPtr<CUnit>>& candidates, size_t next)
{
    if (caster == nullptr || next >= candidates.size()) {
        return;
    }
    SmartPtr<CCastSpellOnArmyMsgData> message(
        new (std::nothrow) CCastSpellOnArmyMsgData(caster, spellName, x, y, armyFlag, candidates, next));
    if (message) {
        QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
    }
}
