/*
 * Fills the battle side of a unit's card and decides when two such cards count as the same. The
 * constructor keeps the tactical unit's id and hands its world unit to the base class; later calls
 * look the id up again, so they cope with a unit that has left the battle. The effect lines come
 * in two blocks, combat traits from the world unit and then active spells gathered from the battle
 * and the world unit. Both lists arrive with references that the drawing loops must release.
 */
#include "game/Screens/InfoCards/TacticalUnitToolTipData.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <algorithm>
#include <vector>

namespace
{
// An id of -1 stands for no unit and is never looked up. Callers have to expect null, also when
// there is no world or the id belongs to an object of another class.
CTacticalUnit* FindTacticalUnit(int32_t id)
{
    const CWorld* world = GetWorld();
    return world != nullptr && id != -1 ? dynamic_cast<CTacticalUnit*>(world->GetTacticalUnitByID(id)) : nullptr;
}

// The fallback keeps a header captioned when the text table lacks the key.
const char* CardText(const char* key, const char* fallback)
{
    const char* text = FindGameText("UnitInfoCard", key);
    return text != nullptr ? text : fallback;
}

// The list's width at the row's own height, then appended.
void AppendFullWidth(CCustomListGrid* listGrid, CInfoCardEntryWnd* row)
{
    if (row == nullptr) {
        return;
    }
    // Both sizes are signed and get cast to unsigned, so negative ones are raised to 0 first; -1
    // would otherwise become 65535.
    row->SetSize(uint16_t(std::max<int16_t>(listGrid->GetWidth(), 0)), uint16_t(std::max<int16_t>(row->GetHeight(), 0)));
    listGrid->AddEntry(row, 0, false);
}

// The spells of the battle's own effects on the tactical unit (those tied
// to it), then the spells on its world unit, each once; a reference each.
void CollectBattleSpells(const CTacticalUnit& tactical, std::vector<CSpellDef*>& out)
{
    CSpellRepository* repository = GetSpellRepository();
    for (const COrvaneGameModifierInstance* instance : tactical.GetTemporaryModifiers()) {
        // Without a repository all battle modifiers are skipped, but the world unit's spells are
        // still collected below. A modifier knows its spell only by source name, so one without a
        // name cannot be resolved.
        if (repository == nullptr || instance == nullptr || instance->IsEnded() != 0 ||
            instance->GetSourceType() != CSpellDef::TYPE_ID || instance->GetSourceName().empty()) {
            continue;
        }
        CSpellDef* spell = repository->FindSpell(instance->GetSourceName().c_str());
        if (spell == nullptr) {
            continue;
        }
        // Each successful find brings a reference of its own. When two modifiers come from one
        // spell, the first reference goes into the list and the second is released here, leaving
        // one per listed spell.
        if (std::find(out.begin(), out.end(), spell) != out.end()) {
            spell->Release();
        } else {
            out.push_back(spell);
        }
    }
    if (const CUnit* unit = tactical.GetWorldUnit()) {
        unit->GetSpells(out, 0);
    }
}
} // namespace

CTacticalUnitToolTipData::CTacticalUnitToolTipData(CTacticalUnit* tacticalUnit)
{
    const CUnit* unit = nullptr;
    // With a null tactical unit the id stays -1, so every later lookup finds nothing.
    if (tacticalUnit != nullptr) {
        m_TacticalUnitId = tacticalUnit->GetObjectID();
        unit = tacticalUnit->GetWorldUnit();
    }
    SetUnit(unit);
}

CTacticalUnitToolTipData::CTacticalUnitToolTipData(const CTacticalUnitToolTipData& other) = default;

CTacticalUnitToolTipData::~CTacticalUnitToolTipData() = default;

void CTacticalUnitToolTipData::DropGameObjects()
{
    m_Opponent.Reset();
    CUnitToolTipData::DropGameObjects();
}

// Only the reference is dropped here; both stored ids keep their values.
void CTacticalUnitToolTipData::Clear()
{
    m_Opponent.Reset();
    CUnitToolTipData::Clear();
}

bool CTacticalUnitToolTipData::IsSameToolTip(const CToolTipData* other) const
{
    // A null record or a plain unit card fails the cast, so it never matches a tactical card even
    // for the same unit.
    const auto* card = dynamic_cast<const CTacticalUnitToolTipData*>(other);
    if (card == nullptr || card->m_OpponentTacticalUnitId != m_OpponentTacticalUnitId ||
        card->m_Opponent.Get() != m_Opponent.Get()) {
        return false;
    }
    return CUnitToolTipData::IsSameToolTip(other);
}

void CTacticalUnitToolTipData::GetAnchorTile(int32_t& tileX, int32_t& tileY, int32_t& isTactical) const
{
    // The tile is read at each call, so the anchor follows a unit that moves while its card is up.
    const CTacticalUnit* tactical = FindTacticalUnit(m_TacticalUnitId);
    if (tactical == nullptr || !tactical->IsRegistered()) {
        return;
    }
    tileX = tactical->GetTileX();
    tileY = tactical->GetTileY();
    isTactical = 1;
}

void CTacticalUnitToolTipData::AddStatusLines(CInfoCardWnd* /*window*/, CCustomListGrid* /*listGrid*/)
{
    // The combat-odds block needs an opponent, and no battle screen names
    // one: the opponent id stays -1, so there is nothing to add.
}

bool CTacticalUnitToolTipData::AddEffectLines(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    CTacticalUnit* tactical = FindTacticalUnit(m_TacticalUnitId);
    if (tactical == nullptr) {
        EchoDebugMessage("WARNING: CTacticalUnitToolTipData::AddEffectLines: tactical unit %ld is gone; "
                         "no traits or effects shown",
                         long(m_TacticalUnitId));
        return false;
    }
    if (const CUnit* unit = GetUnit()) {
        std::vector<CAbilityBonusOption*> options;
        // Each option comes with a reference. The release at the end of the loop therefore also
        // covers options that are not combat abilities and draw nothing.
        unit->GetDisplayedAbilityBonusOptions(options);
        bool traitsHeader = false;
        for (CAbilityBonusOption* option : options) {
            if (option == nullptr) {
                continue;
            }
            if (option->IsCombatAbility() != 0) {
                // The header waits for the first combat trait, so a unit without any gets no empty
                // block. The flag is set even if no header row was available, so it is tried once.
                if (!traitsHeader) {
                    CInfoCardEntryWnd* header = window->AcquireEntryWnd(SpellEffectHeader);
                    if (header != nullptr) {
                        header->SetText(CardText("Traits", "Traits"));
                    }
                    AppendFullWidth(listGrid, header);
                    traitsHeader = true;
                }
                if (auto* effect = dynamic_cast<CInfoCardSpellEffectEntryWnd*>(window->AcquireEntryWnd(SpellEffect))) {
                    effect->SetEffect(option->GetIcon().c_str(), option->GetDisplayName().c_str());
                    AppendFullWidth(listGrid, effect);
                }
            }
            option->Release();
        }
    }

    // This count comes from the tactical unit, not from the list gathered below, and it is stored
    // even when no spell is drawn.
    SetShownSpellEffects(tactical->CountActiveEffectsOfKind55());
    std::vector<CSpellDef*> spells;
    CollectBattleSpells(*tactical, spells);
    bool effectsHeader = false;
    for (CSpellDef* spell : spells) {
        if (!effectsHeader) {
            CInfoCardEntryWnd* header = window->AcquireEntryWnd(SpellEffectHeader);
            if (header != nullptr) {
                header->SetText(CardText("ActiveEffects", "Active Effects"));
            }
            AppendFullWidth(listGrid, header);
            effectsHeader = true;
        }
        if (auto* effect = dynamic_cast<CInfoCardSpellEffectEntryWnd*>(window->AcquireEntryWnd(SpellEffect))) {
            effect->SetEffect(spell->GetImage().c_str(), spell->GetDisplayName().c_str());
            AppendFullWidth(listGrid, effect);
        }
        // Released only after the row has been given the icon and name, which are read out of the
        // spell.
        spell->Release();
    }
    // Traits alone do not count: two combat traits and no spells still return false.
    return effectsHeader;
}
