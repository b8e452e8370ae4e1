/*
 * Fills the info card of one ability bonus option, optionally as seen by a particular unit.
 * SetupInfoCard empties the window's grid and adds rows from top to bottom: the title with any
 * extra text, one line per modifier, the spells the option grants, and the rarity if asked for.
 * Rows come from the window by kind, and one that can't be had is skipped without stopping the
 * rest. The widths are evened out last, once all rows are in. After Clear or DropGameObjects the
 * card has no option, and a setup leaves the grid empty.
 */
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"

#include "engine/GUI/CustomListGrid.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardSpellInfoEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int32_t OPTION_CARD_ALIGN_RIGHT = 2;

// The format must take a double and then a string, in that order. Text beyond 255 characters is
// cut.
std::string FormatSignedStat(const char* format, float value, const std::string& statName)
{
    char text[256];
    std::snprintf(text, sizeof(text), format, double(value), statName.c_str());
    return text;
}

// The title alone, or with the extra text at the right edge: the title
// stretches, so the extra text ends flush with the card.
void AddOptionCardTitle(CInfoCardWnd& window, CCustomListGrid& grid, const char* name, const std::string& extra)
{
    auto* title = dynamic_cast<CInfoCardTitleEntryWnd*>(window.AcquireEntryWnd(Title));
    if (title != nullptr) {
        title->SetFittedText(name, -1, INFO_CARD_DEFAULT_COLOUR);
    }
    if (extra.empty()) {
        if (title != nullptr) {
            grid.AddEntry(title, 0, false);
        }
        return;
    }
    auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(window.AcquireEntryWnd(ListGrid));
    // Without a line to hold the cells, the title goes in as a plain row and the extra text is
    // left out.
    if (line == nullptr) {
        if (title != nullptr) {
            grid.AddEntry(title, 0, false);
        }
        return;
    }
    if (title != nullptr) {
        line->AddCell(title, 0, false, true);
    }
    if (CInfoCardEntryWnd* spacer = window.AcquireEntryWnd(Spacer)) {
        // The spacer is as tall as the line, but at least 1 pixel in case the line has no height
        // yet.
        spacer->SetSize(CAbilityBonusOptionInfoCard::EXTRA_TEXT_GAP, uint16_t(std::max<int32_t>(1, line->GetHeight())));
        line->AddCell(spacer, 0, false, false);
    }
    if (CInfoCardEntryWnd* cost = window.AcquireEntryWnd(SingleLine)) {
        cost->SetTextFormatFlags(OPTION_CARD_ALIGN_RIGHT);
        cost->SetText(extra.c_str());
        // The fit must follow SetText, since it measures the text. The cell then takes only the
        // width it needs and the title gets the rest.
        cost->FitWidthToContent();
        line->AddCell(cost, 0, false, false);
    }
    line->RefreshGrid();
    grid.AddEntry(line, 0, false);
}

// The spells a spell rank grants, as the unit (or, without one, anyone)
// would learn them: hidden ones never; with a unit, a sovereign's spell
// only for a sovereign and a locked spell only once the owner unlocked it.
void AddOptionCardSpells(CInfoCardWnd& window, CCustomListGrid& grid, const CAbilityBonusOption& option,
                         const CUnit* unit)
{
    const CSpellRepository* spells = GetSpellRepository();
    if (spells == nullptr || !option.IsOfAbilityBonusType(CAbilityBonus::KIND_UNIT_SPELL_RANK)) {
        return;
    }
    const CWorld* world = GetWorld();
    // The player stays null without a unit, a world or a matching owner. With a unit but no
    // player, only spells that unlock by themselves can pass the test below.
    const CPlayer* player = unit != nullptr && world != nullptr ? world->GetPlayer(unit->GetOwner()) : nullptr;
    std::vector<CSpellDef*> granted;
    // Each collected spell comes with a reference that the end of the loop body releases. An early
    // continue in the loop would leak it, which is why the tests only change a flag.
    spells->CollectSpellsRequiring(&option, granted);
    bool listed = false;
    for (CSpellDef* spell : granted) {
        bool shown = spell->IsHiddenInZarididorur() == 0;
        if (shown && unit != nullptr) {
            // "Active champion" is the sovereign that has not surrendered.
            if (spell->CasterMustBeSov() != 0 && !unit->IsSovereign()) {
                shown = false;
            } else if (spell->IsAutoUnlock() == 0 &&
                       (player == nullptr || player->IsSpellUnlocked(spell->GetInternalName()) == 0)) {
                shown = false;
            }
        }
        // This check applies without a unit as well, and then receives null for both the player
        // and the unit.
        if (shown && spell->ArePrerequisitesMetForOption(&option, player, unit) != 0) {
            // The divider is added with the first spell that passes, so an option whose spells are
            // all filtered out shows no stray line.
            if (!listed) {
                if (CInfoCardEntryWnd* divider = window.AcquireEntryWnd(DividerLine)) {
                    grid.AddEntry(divider, 0, false);
                }
                listed = true;
            }
            if (auto* row = dynamic_cast<CInfoCardSpellInfoEntryWnd*>(window.AcquireEntryWnd(SpellInfo))) {
                row->SetSpell(spell);
                grid.AddEntry(row, 0, false);
            }
        }
        spell->Release();
    }
}
} // namespace

CAbilityBonusOptionInfoCard::CAbilityBonusOptionInfoCard(CAbilityBonusOption* option, CUnit* unit)
    : CInfoCardToolTipBase(INFO_CARD_ABILITY_BONUS_OPTION), m_Option(option), m_Unit(unit)
{
    // A null option is allowed: the card then has no text of its own and its setup adds no rows.
    if (option != nullptr) {
        SetText(option->GetInternalName());
    }
}

CAbilityBonusOptionInfoCard::~CAbilityBonusOptionInfoCard() = default;

void CAbilityBonusOptionInfoCard::SetExtraText(const char* text)
{
    m_ExtraText = text != nullptr ? text : "";
}

// Lets go of the option and the unit only. The extra text and the rarity flag survive, unlike in
// Clear.
void CAbilityBonusOptionInfoCard::DropGameObjects()
{
    m_Option.Reset();
    m_Unit.Reset();
}

void CAbilityBonusOptionInfoCard::Clear()
{
    m_Option.Reset();
    m_Unit.Reset();
    m_ExtraText.clear();
    m_ShowRarity = 0;
}

// Takes the first wording that is not empty: the modifier's own text, then one built from the unit
// stat, then the bare attribute name. For a stat shown as "Attack", a Value of 2 gives "+2
// Attack", while a Value of 0 with a Multiplier of 1.25 gives "+25% Attack". A Value other than 0
// hides the multiplier.
std::string CAbilityBonusOptionInfoCard::DescribeModifier(const COrvaneGameModifier& modifier)
{
    std::string text = modifier.Provides;
    if (text.empty() && modifier.IsUnitStatModifier()) {
        SmartPtr<CUnitStatType> stat;
        // Attach takes over the reference the lookup returns, and the smart pointer releases it at
        // the end of the block.
        stat.Attach(FindUnitStatType(modifier.StrVal.c_str()));
        if (stat) {
            if (modifier.Value != 0.0f) {
                text = FormatSignedStat("%+g %s", modifier.Value, stat->GetDisplayName());
            } else if (modifier.Multiplier != 1.0f) {
                text = FormatSignedStat("%+g%% %s", (modifier.Multiplier - 1.0f) * 100.0f, stat->GetDisplayName());
            }
        }
    }
    // Also reached when the stat is unknown, or when Value is 0 and Multiplier is 1 and there is
    // no change to print.
    if (text.empty()) {
        text = modifier.Attribute;
    }
    return text;
}

void CAbilityBonusOptionInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (grid == nullptr) {
        return;
    }
    // Done before the option is checked, so a card without one shows blank and not the rows of an
    // earlier setup.
    grid->RemoveAllEntries();
    if (!m_Option) {
        return;
    }
    const CAbilityBonusOption& option = *m_Option.Get();
    AddOptionCardTitle(*window, *grid, option.GetDisplayName().c_str(), m_ExtraText);

    for (const CDataDefObject* entry : option.GetModifiers()) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(entry);
        // The list holds general definition objects, and those that are not game modifiers get no
        // line.
        if (modifier == nullptr) {
            continue;
        }
        if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(SingleLineWrappable)) {
            row->SetText(DescribeModifier(*modifier).c_str());
            grid->AddEntry(row, 0, false);
        }
    }

    // The unit may be null here, in which case the spells are listed without the sovereign and
    // unlock tests.
    AddOptionCardSpells(*window, *grid, option, m_Unit.Get());

    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs != nullptr && m_ShowRarity != 0) {
        if (CInfoCardEntryWnd* rarity = window->AcquireEntryWnd(SingleLine)) {
            // The same tag looks up both the colour and the display name, so the two agree.
            const char* tag = option.GetRarityDisplay().c_str();
            const SDefColor colour = defs->GetRarityColor(tag, true);
            rarity->SetTextFormatFlags(OPTION_CARD_ALIGN_RIGHT);
            rarity->SetText(defs->GetRarityDisplayName(tag, true).c_str());
            rarity->SetTextColor(InfoCardColourToARGB(colour.r, colour.g, colour.b, colour.a));
            grid->AddEntry(rarity, 0, false);
        }
    }
    // Must come after the last AddEntry, or rows added later would miss the common width.
    // MIN_WIDTH is passed as the lower bound.
    EqualiseInfoCardRowWidths(grid, MIN_WIDTH);
}
