/*
 * Writes a spell's card from its definition, which is looked up by name each time the window asks.
 * SetupInfoCard drives the work: the helpers acquire rows from the window and add them to the
 * grid, or as cells to a line that is then added. BuildDescription gathers one number per marked
 * modifier through SpellDescriptionNumber, and FormatDescriptionNumbers puts them into the text.
 * The caster is optional and affects only those numbers and the mana cost of a tactical spell.
 * Between calls the card keeps the name, the note and the caster, not the definition.
 */
#include "game/Screens/InfoCards/SpellDefInfoCard.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/Spells/TacticalSpellCodes.h"

#include <cstdlib>

namespace
{
constexpr const char* SPELL_CARD_TABLE = "SpellDefInfoCard";
constexpr int16_t SPELL_CARD_MIN_WIDTH = 250;
// Short texts (cast time, range, cooldown) fit a 32-character buffer.
constexpr size_t SPELL_CARD_SHORT_TEXT = 31;
// FormatDescriptionNumbers writes out this many arguments by hand, once in its array and once in
// its call, so all three places must change together.
constexpr size_t SPELL_CARD_MAX_NUMBERS = 5;
constexpr int32_t SPELL_CARD_ICON_PICTURE = 1;
constexpr uint16_t SPELL_CARD_COST_INDENT = 5;
// Serves twice: to leave mana out of the one-time costs and to find the resource type for the mana
// cell.
constexpr const char* SPELL_CARD_MANA = "Mana";
constexpr const char* SPELL_CARD_SPELL_DAMAGE = "UnitStat_SpellDamage";

const char* SpellCardText(const char* key)
{
    const char* text = classEditFieldWin::GetTableString(SPELL_CARD_TABLE, key, 1, 0);
    return text != nullptr ? text : "";
}

// A table text with its arguments; a text that does not take them is shown
// as the table has it (one warning per text).
std::string SpellCardFormat(const char* key, std::initializer_list<SFormatArg> args)
{
    // Names the text in the warning, for example "SpellDefInfoCard: Range".
    std::string what = SPELL_CARD_TABLE;
    what.append(": ").append(key);
    return FormatScreenTextOrBare(what.c_str(), SpellCardText(key), args);
}

std::string SpellCardShortText(std::string text)
{
    // The test is needed because resize alone would also pad a shorter text with null characters
    // up to 31.
    if (text.size() > SPELL_CARD_SHORT_TEXT) {
        text.resize(SPELL_CARD_SHORT_TEXT);
    }
    return text;
}

std::string SpellCardAmount(float amount)
{
    std::string text;
    FormatNumber(text, amount, 1, false);
    return text;
}

// The row class must match the line type. A mismatch gives null, just like a row the window could
// not supply, and callers then leave that row out.
template <typename TRow>
TRow* AcquireSpellCardRow(CInfoCardWnd* window, int32_t lineType)
{
    return dynamic_cast<TRow*>(window->AcquireEntryWnd(lineType));
}

void AddSpellCardDivider(CInfoCardWnd* window, CCustomListGrid* grid)
{
    if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
        grid->AddEntry(divider, 0, false);
    }
}

// Null only when the window supplies no row. A row without the picture control is still returned
// and takes its place as a cell, with no picture set.
CInfoCardEntryWnd* AcquireSpellCardIcon(CInfoCardWnd* window, const std::string& icon)
{
    CInfoCardEntryWnd* row = window->AcquireEntryWnd(Icon);
    if (row != nullptr && row->GetControl(SPELL_CARD_ICON_PICTURE) != nullptr) {
        row->SetPictureFrame(SPELL_CARD_ICON_PICTURE, icon.c_str(), false);
    }
    return row;
}

// An icon cell, then the text as the cell that takes the rest of the line.
void AddSpellCardStatLine(CInfoCardWnd* window, CCustomListGrid* grid, const char* icon, const std::string& text)
{
    auto* line = AcquireSpellCardRow<CInfoCardListGridEntryWnd>(window, ListGrid);
    // The line is acquired first, since the cells have nowhere to go without it. A missing icon or
    // label further down only leaves out that cell.
    if (line == nullptr) {
        return;
    }
    if (CInfoCardEntryWnd* iconCell = AcquireSpellCardIcon(window, icon)) {
        line->AddCell(iconCell, 0, false, false);
    }
    if (auto* label = AcquireSpellCardRow<CInfoCardLabelEntryWnd>(window, Label)) {
        label->SetLabelText(text.c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
        label->SetTextFormatFlags(0);
        line->AddCell(label, 0, false, true);
    }
    grid->AddEntry(line, 0, false);
}

// An icon and "<amount> <resource>" as two cells of the costs line.
void AddSpellCardCost(CInfoCardWnd* window, CInfoCardListGridEntryWnd* line, const CResourceType& resource,
                      float amount)
{
    if (CInfoCardEntryWnd* iconCell = AcquireSpellCardIcon(window, resource.GetIcon())) {
        line->AddCell(iconCell, 0, false, false);
    }
    if (auto* text = AcquireSpellCardRow<CInfoCardSingleLineEntryWnd>(window, SingleLine)) {
        const std::string amountText = SpellCardAmount(amount);
        text->SetText(FormatCheckedText("CSpellDefInfoCard: cost", "%s %s", "",
                                        {SFormatArg::Text(amountText.c_str()),
                                         SFormatArg::Text(resource.GetDisplayName().c_str())})
                          .c_str());
        // Must follow SetText, as the width is measured from the text. Unlike the label of a stat
        // line, this cell does not take the rest of the line.
        text->FitWidthToContent();
        line->AddCell(text, 0, false, false);
    }
}

// The whole number a marked modifier gives the description for the caster;
// false when no instance could be made for it (the repository warns).
bool SpellDescriptionNumber(const CSpellRepository& repository, const CSpellDef& spell,
                            const COrvaneGameModifier& modifier, CUnit* unit, int64_t& number)
{
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(repository.CreateSpellModifierInstance(&modifier, spell, unit, nullptr));
    // The number is left unchanged on failure, and the caller adds nothing to its list.
    if (!instance) {
        return false;
    }
    // The sign is dropped, so a value of -12 gives 12. With a spell damage of 1.55 the scaling
    // below makes 18.6, cut to 18; for a defensive spell the 12 stays.
    number = std::llabs(int64_t(instance->GetFormattedDescriptionValue()));
    // Harm and healing grow with the caster's spell damage; a defensive
    // spell's numbers stand as they are.
    if (spell.GetSpellClass() != STacticalSpellCodes::CLASS_DEFENSIVE && modifier.IsHealthOrDamageModifierAttribute()) {
        // The unit is used without a test here; BuildDescription returns early when there is none.
        number = int64_t(unit->GetUnitStat(SPELL_CARD_SPELL_DAMAGE) * float(number));
    }
    return true;
}
} // namespace

CSpellDefInfoCard::CSpellDefInfoCard(const char* spellName, const char* note, CUnit* unit)
    : CInfoCardToolTipBase(INFO_CARD_SPELL_DEF),
      m_SpellName(spellName != nullptr ? spellName : ""),
      m_Note(note != nullptr ? note : ""),
      m_Unit(unit)
{
    // Reads the member, not the argument, so a null name gives an empty key. The caster and the
    // note are not part of the key.
    SetText(m_SpellName.c_str());
}

CSpellDefInfoCard::CSpellDefInfoCard(const CSpellDefInfoCard& other) = default;

CSpellDefInfoCard::~CSpellDefInfoCard() = default;

// Only the caster goes. The name and note stay, so the card can still be written, with the spell's
// plain description and its own mana cost.
void CSpellDefInfoCard::DropGameObjects()
{
    m_Unit.Reset();
}

// Gives up the name and note as well as the caster; the key set by the constructor is not touched.
void CSpellDefInfoCard::Clear()
{
    m_SpellName.clear();
    m_Note.clear();
    m_Unit.Reset();
}

std::string CSpellDefInfoCard::FormatDescriptionNumbers(const char* spellName, const std::string& format,
                                                        const std::vector<int64_t>& numbers)
{
    // With no numbers, or more than five, the text comes back exactly as written, placeholders
    // included.
    if (numbers.empty() || numbers.size() > SPELL_CARD_MAX_NUMBERS) {
        return format;
    }
    // Slots beyond the given numbers stay 0, so that all five can be passed on. The check below
    // counts only the real ones: a text that takes three numbers when there are two is refused
    // instead of showing a 0 nobody supplied.
    SFormatArg args[SPELL_CARD_MAX_NUMBERS] = {SFormatArg::Int(0), SFormatArg::Int(0), SFormatArg::Int(0),
                                               SFormatArg::Int(0), SFormatArg::Int(0)};
    for (size_t index = 0; index < numbers.size(); ++index) {
        args[index] = SFormatArg::Int(numbers[index]);
    }
    const std::string what =
        std::string("CSpellDefInfoCard: FormattedDescription of ") + (spellName != nullptr ? spellName : "");
    // Checked against the numbers there are: a text taking more than those,
    // or anything but whole numbers, never reaches the formatter.
    if (IsCheckedFormatSafe(format.c_str(), args, numbers.size())) {
        return FormatCheckedText(what.c_str(), format.c_str(), "", {args[0], args[1], args[2], args[3], args[4]});
    }
    // Unsafe with the numbers means unsafe with none: warned once, shown bare.
    return FormatScreenTextOrBare(what.c_str(), format.c_str(), {});
}

std::string CSpellDefInfoCard::BuildDescription(const CSpellDef& spell, CUnit* unit)
{
    const CSpellRepository* repository = GetSpellRepository();
    // Without a caster there is nothing to compute the numbers from, so the plain description is
    // used; likewise without a repository or a formatted text.
    if (unit == nullptr || repository == nullptr || spell.GetFormattedDescription().empty()) {
        return spell.GetDescription();
    }
    std::vector<int64_t> numbers;
    for (const CDataDefObject* definition : spell.GetModifiers()) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(definition);
        // The cast gives null for a definition of another kind, which is passed over like an
        // unmarked modifier.
        if (modifier == nullptr || modifier->IsForFormattedDescription == 0) {
            continue;
        }
        int64_t number = 0;
        if (SpellDescriptionNumber(*repository, spell, *modifier, unit, number)) {
            // Numbers fill the placeholders in the order of the spell's modifiers. If one of three
            // fails, two remain, and a text that takes three is then shown bare.
            numbers.push_back(number);
        }
    }
    return FormatDescriptionNumbers(spell.GetInternalName(), spell.GetFormattedDescription(), numbers);
}

void CSpellDefInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    const CSpellRepository* repository = GetSpellRepository();
    if (grid == nullptr || repository == nullptr) {
        return;
    }
    SmartPtr<CSpellDef> found;
    found.Attach(repository->FindSpell(m_SpellName.c_str()));
    if (!found) {
        EchoDebugMessage("WARNING: CSpellDefInfoCard: no spell '%s'; the card is left as it was",
                         m_SpellName.c_str());
        return;
    }
    // A reference into the object held by found, which therefore has to live until the end of the
    // method.
    const CSpellDef& spell = *found;
    // Cleared only once the spell is known, so a failed lookup does not empty the window.
    grid->RemoveAllEntries();

    if (auto* title = AcquireSpellCardRow<CInfoCardTitleEntryWnd>(window, Title)) {
        title->SetFittedText(spell.GetDisplayName().c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
        grid->AddEntry(title, 0, false);
    }
    AddSpellCardDivider(window, grid);

    // Cut to a whole number before the test, so a fraction below 1 gives no line.
    const int64_t castTime = int64_t(spell.GetCastTime());
    if (castTime != 0) {
        AddSpellCardStatLine(window, grid, "Stat_CastTime_Icon.png",
                             SpellCardShortText(SpellCardFormat("CastingTime", {SFormatArg::Int(castTime)})));
    }
    // The range without a caster; 0 is tested before truncation, so 0.9
    // reads as a range of 0 and not as the caster's own tile.
    const float range = spell.GetRange();
    // Exactly -1 means no range line. Otherwise 0 gives the "RangeSelf" text and 3.7 reads as 3.
    if (range != -1.0f) {
        const std::string text = range == 0.0f ? SpellCardFormat("RangeSelf", {})
                                               : SpellCardFormat("Range", {SFormatArg::Int(int64_t(range))});
        AddSpellCardStatLine(window, grid, "Stat_Range_Icon.png", SpellCardShortText(text));
    }
    const uint32_t cooldown = uint32_t(spell.GetCooldown());
    if (cooldown > 0) {
        AddSpellCardStatLine(window, grid, "Cooldown_Icon.png",
                             SpellCardShortText(SpellCardFormat("Cooldown", {SFormatArg::Int(int64_t(cooldown))})));
    }

    // Split in two because they are shown apart: per-turn costs as stat lines above the
    // description, one-time costs as cells of one line below it.
    std::vector<SmartPtr<CSpellResourceCost>> upkeep;
    std::vector<SmartPtr<CSpellResourceCost>> oneTime;
    for (int32_t index = 0; index < spell.GetResourceCostCount(); ++index) {
        SmartPtr<CSpellResourceCost> cost;
        cost.Attach(spell.GetResourceCost(index));
        if (!cost) {
            continue;
        }
        // The per-turn test comes first, so mana paid each turn still appears as upkeep. One-time
        // mana is left out here, whatever the case of its name, because the mana cell takes its
        // amount from the spell or the caster below.
        if (cost->IsPerTurn() != 0) {
            upkeep.push_back(cost);
        } else if (!platform::EqualsNoCase(cost->GetResource(), SPELL_CARD_MANA)) {
            oneTime.push_back(cost);
        }
    }
    for (const SmartPtr<CSpellResourceCost>& cost : upkeep) {
        SmartPtr<CResourceType> resource;
        resource.Attach(FindResourceType(cost->GetResource().c_str()));
        // A cost whose resource type is not found gets no line.
        if (resource) {
            const std::string amount = SpellCardAmount(cost->GetAmount());
            AddSpellCardStatLine(window, grid, resource->GetIcon().c_str(),
                                 SpellCardFormat("MaintenanceCost",
                                                 {SFormatArg::Text(amount.c_str()),
                                                  SFormatArg::Text(resource->GetDisplayName().c_str())}));
        }
    }

    const std::string description = BuildDescription(spell, m_Unit.Get());
    if (!description.empty()) {
        if (auto* text = AcquireSpellCardRow<CInfoCardTextEntryWnd>(window, Text)) {
            text->SetText(description.c_str());
            grid->AddEntry(text, 0, false);
        }
    }

    // The spell's own cost stands unless there is a caster and the spell is tactical; then the
    // unit gives the cost, which may differ from the definition's.
    float mana = spell.GetManaCost();
    if (m_Unit && spell.GetSpellType() == CSpellDef::SPELL_TYPE_TACTICAL) {
        mana = m_Unit->GetTacticalSpellManaCost(&spell);
    }
    // Mana or a single one-time cost is enough for the divider and the line; with neither, the
    // description is followed directly by the note, if there is one.
    if (mana != 0.0f || !oneTime.empty()) {
        AddSpellCardDivider(window, grid);
        if (auto* line = AcquireSpellCardRow<CInfoCardListGridEntryWnd>(window, ListGrid)) {
            if (CInfoCardEntryWnd* indent = window->AcquireEntryWnd(Spacer)) {
                // Sets only the width; the row's present height is passed back in.
                indent->SetSize(SPELL_CARD_COST_INDENT, uint16_t(indent->GetHeight()));
                line->AddCell(indent, 0, false, true);
            }
            for (const SmartPtr<CSpellResourceCost>& cost : oneTime) {
                SmartPtr<CResourceType> resource;
                resource.Attach(FindResourceType(cost->GetResource().c_str()));
                if (resource) {
                    AddSpellCardCost(window, line, *resource, cost->GetAmount());
                }
            }
            SmartPtr<CResourceType> manaType;
            manaType.Attach(FindResourceType(SPELL_CARD_MANA));
            // Mana comes after the other costs, and is left out when it is 0 or its resource type
            // is not found.
            if (mana != 0.0f && manaType) {
                AddSpellCardCost(window, line, *manaType, mana);
            }
            grid->AddEntry(line, 0, false);
        }
    }

    // The caller's note comes last, under its own divider; an empty one adds neither.
    if (!m_Note.empty()) {
        AddSpellCardDivider(window, grid);
        if (auto* note = AcquireSpellCardRow<CInfoCardLabelEntryWnd>(window, Label)) {
            note->SetLabelText(m_Note.c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
            note->SetTextFormatFlags(0);
            grid->AddEntry(note, 0, false);
        }
    }
    // Has to come after the last AddEntry, because it works on the rows already in the grid.
    EqualiseInfoCardRowWidths(grid, SPELL_CARD_MIN_WIDTH);
}
