/*
 * Fills the info card of one unit or army: a header with medallion, name and threat level, a row
 * of stats, then spell effects and status lines, all equalised in width at the end. SetupInfoCard
 * runs these steps on an emptied grid, and they acquire their rows from the card window. While
 * building, they keep the hit points, effect count, immobilize state, turn and recruit result they
 * met. IsSameToolTip later compares the live unit with those kept values to tell whether the card
 * still holds. The mode chooses between the unit itself (0) and its army.
 */
#include "game/Screens/InfoCards/UnitToolTipData.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"
#include "game/Screens/InfoCards/InfoCardThreatLevelEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenControlUtilities.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int16_t MIN_CARD_WIDTH = 100;
constexpr uint16_t THREAT_GAP_WIDTH = 10;
constexpr uint16_t STAT_LEAD_WIDTH = 20;
constexpr size_t STAT_TEXT_LIMIT = 31;   // the immobilize line's texts are cut there
constexpr const char* IMMOBILIZE_ICON = "Anti_Icon.png";

// A table's entry, or our own text when the tables lack it.
const char* CardText(const char* table, const char* key, const char* fallback)
{
    // Only a missing entry brings the fallback; an entry that is present but empty is returned as
    // it is.
    const char* text = FindGameText(table, key);
    return text != nullptr ? text : fallback;
}

// No reference taken: the list holds the stat type while the card is built.
const char* StatIcon(const char* statName)
{
    return GetUnitStatIcon(statName);
}

std::string CutText(std::string text)
{
    // The limit counts bytes of the string: 40 are cut to 31, while 31 or fewer stay whole.
    if (text.size() > STAT_TEXT_LIMIT) {
        text.resize(STAT_TEXT_LIMIT);
    }
    return text;
}

int32_t CurrentTurn()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->TurnNumber : 0;
}

// The unit a card shows fights a battle: its tactical unit, borrowed.
CTacticalUnit* FightingTacticalUnit(const CUnit& unit)
{
    // The cast yields null both for a unit without a tactical unit and for one of another type, so
    // callers read null as "not in battle" and go on with the unit's own values.
    return dynamic_cast<CTacticalUnit*>(unit.GetTacticalUnit());
}

// A wandering champion for hire not recruited yet; null otherwise.
const CNPCChamp* ChampionForHire(const CUnit& unit)
{
    const auto* champion = dynamic_cast<const CNPCChamp*>(&unit);
    return champion != nullptr && !champion->IsRecruited() ? champion : nullptr;
}

int32_t LocalPlayerIndex()
{
    // Without a world the index is -1, whereas CurrentTurn falls back to 0.
    const CWorld* world = GetWorld();
    return world != nullptr ? world->LocalPlayerIndex : -1;
}

// The line type and TRow have to match: if the window hands out another class, the cast gives null
// just as if no row had been acquired, and the callers leave that row out.
template <class TRow>
TRow* AcquireRow(CInfoCardWnd* window, InfoCardLineType lineType)
{
    return dynamic_cast<TRow*>(window->AcquireEntryWnd(lineType));
}

void AppendRow(CCustomListGrid* listGrid, CInfoCardEntryWnd* row)
{
    // Null is accepted so that callers can pass an acquired row straight in; a row that could not
    // be had is simply missing from the card.
    if (row != nullptr) {
        listGrid->AddEntry(row, 0, false);
    }
}

// Every row as wide as the widest (at least 100 pixels), at its own
// height and place.
void EqualiseRowWidths(CCustomListGrid* listGrid)
{
    // Two passes are needed, as the final width is known only after every row was measured.
    // Content widths of 80, 240 and 130 make all rows 240 wide; 60 and 80 make them 100. Entries
    // of other classes are neither measured nor resized.
    int16_t width = MIN_CARD_WIDTH;
    for (uint32_t index = 0; index < listGrid->GetEntryCount(); ++index) {
        if (const auto* row = dynamic_cast<const CInfoCardEntryWnd*>(listGrid->GetEntry(index))) {
            width = std::max(width, row->GetContentWidth());
        }
    }
    for (uint32_t index = 0; index < listGrid->GetEntryCount(); ++index) {
        if (auto* row = dynamic_cast<CInfoCardEntryWnd*>(listGrid->GetEntry(index))) {
            row->SetRectAndRelayout(width, row->GetHeight(), row->GetX(), row->GetY());
            row->Relayout();
        }
    }
}

// The turns the immobilize line shows: the most turns left among the
// unit's "Immobilize" modifier instances, -1 when one of them is permanent;
// found tells whether there is one.
int32_t GetUnitImmobilizeTurns(const CUnit& unit, bool& found)
{
    found = false;
    int32_t turns = 0;
    std::vector<COrvaneGameModifierInstance*> instances = unit.GetModifierInstances();
    for (COrvaneGameModifierInstance* instance : instances) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier != nullptr && platform::EqualsNoCase(modifier->Attribute, "Immobilize")) {
            // A permanent effect (-1) is the largest as an unsigned count:
            // it outlasts every other.
            const int32_t left = instance->GetRemainingTurns();
            // The first match is taken whatever its value, so an effect with 0 turns left still
            // counts. With 3, -1 and 5 left, 3 is taken first, then -1 (4294967295 unsigned)
            // replaces it, and 5 no longer does; the result is -1.
            if (!found || uint32_t(left) > uint32_t(turns)) {
                turns = left;
            }
            found = true;
        }
        // The list's references are given back here, for instances that did not match as well. The
        // modifier is only peeked at and is not released; it is no longer used at this point.
        if (instance != nullptr) {
            instance->Release();
        }
    }
    return turns;
}

} // namespace

CUnitToolTipData::CUnitToolTipData(const CUnit* unit, int32_t mode) : CInfoCardToolTipBase(INFO_CARD_UNIT), m_Mode(mode)
{
    SetUnit(unit);
}

CUnitToolTipData::CUnitToolTipData() : CInfoCardToolTipBase(INFO_CARD_UNIT) {}

// Memberwise, so the copy also takes over the kept values of the last build and compares against
// the same state as its source.
CUnitToolTipData::CUnitToolTipData(const CUnitToolTipData& other) = default;

CUnitToolTipData::~CUnitToolTipData() = default;

void CUnitToolTipData::DropGameObjects()
{
    // Only the hold on the unit goes; mode, text and kept values stay. SetupInfoCard then returns
    // without touching the grid, and GetTitleTintColor keeps the base colour.
    m_Unit.Reset();
}

void CUnitToolTipData::SetUnit(const CUnit* unit)
{
    // The count is the card's hold on the unit, not a change of it.
    m_Unit = SmartPtr<CUnit>(const_cast<CUnit*>(unit));
    // With null the old unit is let go but the text stays as it was.
    if (unit == nullptr) {
        return;
    }
    const char* name = unit->GetDisplayName();
    // The object id keeps two units of the same name apart: a unit shown as "Boris" with id 42
    // gets "Boris_42". The internal name steps in when the display name is null or empty.
    const std::string key = std::string(name != nullptr && name[0] != '\0' ? name : unit->GetName().c_str()) +
                            "_" + std::to_string(int64_t(unit->GetObjectID()));
    SetText(key.c_str());
}

void CUnitToolTipData::Clear()
{
    m_Unit.Reset();
    m_Mode = 0;
    CInfoCardToolTipBase::Clear();
}

// Needs a unit to be set, which IsSameToolTip checks before it calls this. A battle takes
// precedence over the mode: a fighting unit reports its tactical hit points even on an army card.
float CUnitToolTipData::GetCurrentHitPoints() const
{
    if (const CTacticalUnit* tactical = FightingTacticalUnit(*m_Unit)) {
        return float(tactical->GetHitPoints());
    }
    if (m_Mode != 0) {
        return float(m_Unit->GetArmyHitPoints(0));
    }
    return float(m_Unit->GetHitPoints());
}

int32_t CUnitToolTipData::CountCurrentSpellEffects() const
{
    if (const CTacticalUnit* tactical = FightingTacticalUnit(*m_Unit)) {
        return tactical->CountActiveEffectsOfKind55();
    }
    return m_Unit->CountSpellInstances(0);
}

// The other card is asked only for its mode and anchoring, besides what the base compares. The
// remaining checks set this card's live unit against the values kept when the card was built.
bool CUnitToolTipData::IsSameToolTip(const CToolTipData* other) const
{
    if (!CInfoCardToolTipBase::IsSameToolTip(other)) {
        return false;
    }
    const auto* card = dynamic_cast<const CUnitToolTipData*>(other);
    if (card == nullptr || card->m_Mode != m_Mode || card->IsAnchoredToTile() != IsAnchoredToTile()) {
        return false;
    }
    // Without a unit there is no live state to compare, so the checks above decide alone.
    if (!m_Unit) {
        return true;
    }
    if (GetCurrentHitPoints() != m_ShownHitPoints || CountCurrentSpellEffects() != m_ShownSpellEffects ||
        m_Unit->IsImmobilized() != m_ShownImmobilized || CurrentTurn() != m_ShownTurn) {
        return false;
    }
    const CNPCChamp* champion = ChampionForHire(*m_Unit);
    if (champion == nullptr) {
        return true;
    }
    std::string reason;
    std::string message;
    // Asked anew, since the answer can change while the unit does not. Only the result and the
    // reason count; the message is fetched but not compared.
    const int32_t result = champion->CheckRecruitable(LocalPlayerIndex(), nullptr, &reason, &message);
    return result == m_RecruitResult && reason == m_RecruitReason;
}

void CUnitToolTipData::SetupInfoCard(CInfoCardWnd* window)
{
    CCustomListGrid* listGrid = window != nullptr ? window->GetListGrid() : nullptr;
    if (listGrid == nullptr || !m_Unit) {
        return;
    }
    // Emptied before the check for a destroyed unit, so that a card built earlier does not keep
    // its old rows.
    listGrid->RemoveAllEntries();
    if (m_Unit->IsDestroyed()) {
        EchoDebugMessage("WARNING: CUnitToolTipData::SetupInfoCard: unit %ld (%s) is gone; its card stays empty",
                         long(m_Unit->GetObjectID()), m_Unit->GetName().c_str());
        return;
    }
    // A unit that is no army shows its own stats even in a non-zero mode. The effect and
    // immobilize lines test the mode itself, so they are left out there too.
    const bool army = m_Mode != 0 && m_Unit->IsArmy();
    listGrid->SetVariableLines(true);
    AddHeader(window, listGrid, army);
    m_ShownTurn = CurrentTurn();
    AddStatGrid(window, listGrid, army);
    AddEffectLines(window, listGrid);
    AddStatusLines(window, listGrid);
    // Has to come last: rows appended afterwards would keep their own width.
    EqualiseRowWidths(listGrid);
}

void CUnitToolTipData::AddHeader(CInfoCardWnd* window, CCustomListGrid* listGrid, bool army)
{
    auto* header = AcquireRow<CInfoCardListGridEntryWnd>(window, ListGrid);
    if (header == nullptr) {
        return;
    }
    if (CInfoCardEntryWnd* medallion = window->AcquireEntryWnd(Medallion)) {
        ShowUnitInMedallionControl(medallion, m_Unit.Get());
        header->AddCell(medallion, 0, false, false);
    }
    if (auto* title = AcquireRow<CInfoCardTitleEntryWnd>(window, Title)) {
        const char* name = m_Unit->GetDisplayName();
        // Same fallback as for the key text in SetUnit; an army then wraps this name, "Boris"
        // becoming "Boris's Army" with the built-in text.
        std::string text = name != nullptr && name[0] != '\0' ? name : m_Unit->GetName();
        if (army) {
            text = FormatScreenTextOrBare("MainGeneralContextSubWnd: ArmyName",
                                          CardText("MainGeneralContextSubWnd", "ArmyName", "%s's Army"),
                                          {SFormatArg::Text(text.c_str())});
        }
        title->SetFittedText(text.c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
        header->AddCell(title, 0, false, true);
    }
    if (auto* threat = AcquireRow<CInfoCardThreatLevelEntryWnd>(window, ThreatLevel)) {
        // A recalculation is requested only when the rating is marked dirty; otherwise 0 is
        // passed.
        const int32_t recalculate = m_Unit->IsPowerRatingDirty() ? 1 : 0;
        threat->SetThreatValue(int32_t(m_Unit->GetPowerRating(recalculate, army ? 1 : 0)));
        CInfoCardEntryWnd* levelText = window->AcquireEntryWnd(SingleLine);
        if (levelText != nullptr) {
            // The level name is read from the threat row, so its value has to be set first. The
            // cells are added in another order: gap, level name, threat row.
            levelText->SetText(threat->GetLevelName().c_str());
            levelText->FitWidthToContent();
        }
        if (CInfoCardEntryWnd* gap = window->AcquireEntryWnd(Spacer)) {
            // A negative height is raised to 0 before the cast, as -1 would turn into 65535.
            gap->SetSize(THREAT_GAP_WIDTH, uint16_t(std::max<int16_t>(threat->GetHeight(), 0)));
            header->AddCell(gap, 0, false, false);
        }
        if (levelText != nullptr) {
            header->AddCell(levelText, 0, false, false);
        }
        header->AddCell(threat, 0, false, false);
    }
    header->RefreshGrid();
    AppendRow(listGrid, header);
}

void CUnitToolTipData::AddStatGrid(CInfoCardWnd* window, CCustomListGrid* listGrid, bool army)
{
    auto* grid = AcquireRow<CInfoCardListGridEntryWnd>(window, ListGrid);
    if (grid == nullptr) {
        return;
    }
    // Collected by addStat for the lead cell below. It starts at 0 and only grows, so the cast to
    // an unsigned height is never given a negative value.
    int16_t tallest = 0;
    const auto addStat = [&](const char* icon, const std::string& value) {
        auto* cell = AcquireRow<CInfoCardUnitStatEntryWnd>(window, UnitStat);
        if (cell == nullptr) {
            return;
        }
        cell->SetStat(icon, value.c_str());
        grid->AddCell(cell, 0, false, false);
        if (cell->GetHeight() >= 1) {
            tallest = std::max(tallest, cell->GetHeight());
        }
    };
    // Moves are kept in eighths of a move.
    addStat(StatIcon("UnitStat_Moves"), CUnit::FormatWholeNumberRoundedUp(float(m_Unit->GetMovesPerTurn()) * 0.125f));
    if (army) {
        addStat(StatIcon("UnitStat_CombinedAttack"),
                CUnit::FormatWholeNumberRoundedUp(m_Unit->GetArmyStat("UnitStat_CombinedAttack", nullptr)));
    } else {
        const std::string& icon = m_Unit->GetAttackIcon();
        // A single unit can bring its own attack icon; the general one stands in when that is
        // empty. Armies use the general one throughout.
        addStat(icon.empty() ? StatIcon("UnitStat_CombinedAttack") : icon.c_str(),
                CUnit::FormatWholeNumberRoundedUp(m_Unit->GetUnitStat("UnitStat_CombinedAttack")));
    }
    const float defence =
        army ? m_Unit->GetArmyStat("UnitStat_DefenseDisplay", nullptr) : m_Unit->GetUnitStat("UnitStat_DefenseDisplay");
    addStat(StatIcon("UnitStat_DefenseDisplay"), CUnit::FormatWholeNumberRoundedUp(defence));

    float current = 0.0f;
    float maximum = 0.0f;
    // In battle the hit points are the tactical unit's, even on an army card whose attack and
    // defence above come from the army.
    if (const CTacticalUnit* tactical = FightingTacticalUnit(*m_Unit)) {
        current = float(tactical->GetHitPoints());
        maximum = float(tactical->GetMaxHitPoints());
    } else if (army) {
        current = float(m_Unit->GetArmyHitPoints(0));
        maximum = float(m_Unit->GetArmyMaxHitPoints(0));
    } else {
        current = float(m_Unit->GetHitPoints());
        maximum = float(m_Unit->GetMaxHitPoints());
    }
    m_ShownHitPoints = current;
    addStat(StatIcon("UnitStat_HitPoints"),
            CUnit::FormatWholeNumberRoundedUp(current) + "/" + CUnit::FormatWholeNumberRoundedUp(maximum));

    // The lead cell takes the free width: the stats end flush right.
    if (CInfoCardEntryWnd* lead = window->AcquireEntryWnd(Spacer)) {
        // Acquired after the stats because its height is that of the tallest cell: 18, 22 and 20
        // give 22.
        lead->SetSize(STAT_LEAD_WIDTH, uint16_t(tallest));
        grid->AddCell(lead, 0, true, true);
    }
    grid->RefreshGrid();
    AppendRow(listGrid, grid);
}

void CUnitToolTipData::GetTitleTintColor(float colour[4]) const
{
    // The base colour is written first and stays when there is no world, unit or owner.
    CInfoCardToolTipBase::GetTitleTintColor(colour);
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr && m_Unit ? world->GetPlayer(m_Unit->GetOwner()) : nullptr;
    if (owner == nullptr) {
        return;
    }
    // The colour is packed as alpha, red, green, blue from the top byte down, while the array runs
    // red, green, blue, alpha. 0xFF804020 gives about 0.50, 0.25, 0.13 and 1.0.
    const uint32_t argb = owner->GetDisplayColor(1);
    colour[0] = float((argb >> 16) & 0xFF) / 255.0f;
    colour[1] = float((argb >> 8) & 0xFF) / 255.0f;
    colour[2] = float(argb & 0xFF) / 255.0f;
    colour[3] = float((argb >> 24) & 0xFF) / 255.0f;
}

void CUnitToolTipData::GetAnchorTile(int32_t& tileX, int32_t& tileY, int32_t& isTactical) const
{
    // The outputs are left untouched on this path, so the caller has to initialise them.
    if (!m_Unit || GetWorldSectorMapper() == nullptr || !m_Unit->IsRegistered() || m_Unit->GetObjectID() == -1) {
        return;
    }
    tileX = m_Unit->GetTileX();
    tileY = m_Unit->GetTileY();
    isTactical = 0;
}

void CUnitToolTipData::AddStatusLines(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    if (const CNPCChamp* champion = ChampionForHire(*m_Unit)) {
        std::string message;
        m_RecruitReason.clear();
        // Result and reason are kept in members for IsSameToolTip; the reason is shown only for
        // result 0. This part runs in every mode, unlike the immobilize lines below.
        m_RecruitResult = champion->CheckRecruitable(LocalPlayerIndex(), nullptr, &m_RecruitReason, &message);
        if (m_RecruitResult == 0) {
            if (auto* label = AcquireRow<CInfoCardLabelEntryWnd>(window, Label)) {
                label->SetLabelText(m_RecruitReason.c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
                AppendRow(listGrid, label);
            }
        }
    }
    if (m_Mode != 0) {
        return;
    }
    bool found = false;
    const int32_t turns = GetUnitImmobilizeTurns(*m_Unit, found);
    // Stored before the early return, so that a unit free to move is recorded as 0 too.
    m_ShownImmobilized = found ? 1 : 0;
    if (!found) {
        return;
    }
    AppendRow(listGrid, window->AcquireEntryWnd(DividerLine));
    if (auto* stat = AcquireRow<CInfoCardSingleStatEntryWnd>(window, SingleStat)) {
        const std::string first = CutText(CardText("MainGameWnd", "UnitInfoCard_Immobilize", "Immobilized"));
        std::string second;
        // -1 reads "Permanent", 1 reads "1 Turn", and other counts, 0 included, take the plural,
        // as in "3 Turns".
        if (turns == -1) {
            second = CardText("UnitInfoCard", "Permanent", "Permanent");
        } else {
            second = std::to_string(int64_t(turns)) + " " +
                     CardText("General", turns == 1 ? "Turn" : "Turns", turns == 1 ? "Turn" : "Turns");
        }
        stat->SetStat(IMMOBILIZE_ICON, first.c_str(), CutText(second).c_str());
        AppendRow(listGrid, stat);
    }
    AppendRow(listGrid, window->AcquireEntryWnd(DividerLine));
    if (CInfoCardEntryWnd* text = window->AcquireEntryWnd(Text)) {
        text->SetText(CardText("MainGameWnd", "UnitInfoCard_ImmobilizeDescription",
                               "This unit cannot move until the effect wears off."));
        AppendRow(listGrid, text);
    }
}

// Returns whether a divider was requested, which happens only with at least one spell, so a unit
// without spells gets no stray line.
bool CUnitToolTipData::AddEffectLines(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    if (m_Mode != 0) {
        return false;
    }
    std::vector<CSpellDef*> spells;
    m_Unit->GetSpells(spells, 0);
    m_ShownSpellEffects = m_Unit->CountSpellInstances(0);
    bool divided = false;
    for (CSpellDef* spell : spells) {
        if (!divided) {
            AppendRow(listGrid, window->AcquireEntryWnd(DividerLine));
            divided = true;
        }
        if (auto* effect = AcquireRow<CInfoCardSpellEffectEntryWnd>(window, SpellEffect)) {
            effect->SetEffect(spell->GetImage().c_str(), spell->GetDisplayName().c_str());
            AppendRow(listGrid, effect);
        }
        // Gives back the reference from GetSpells, also when no row could be acquired. It comes
        // after SetEffect because the image and name are read from the spell there.
        spell->Release();
    }
    return divided;
}
