/*
 * Turns an item type into the rows of its info card. The card window calls SetupInfoCard while it
 * builds: one pass over the item's modifiers sums them by stat and gathers free text lines, then a
 * second pass turns the sums into rows, which go into the window's grid in a fixed order whatever
 * order the modifiers had. Rows are borrowed from the window's cache, so nothing here deletes
 * them, and a row that cannot be had is simply left out. The card holds a reference to the item
 * type until Clear or DropGameObjects; after that it can no longer fill a grid.
 */
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardPictureRows.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* ITEM_CARD_TABLE = "ItemTypeInfoCard";
constexpr const char* ITEM_CARD_PIERCE_DEFENCE = "UnitStat_Defense_Pierce";
constexpr const char* ITEM_CARD_DEFENCE_DISPLAY = "UnitStat_DefenseDisplay";
constexpr const char* ITEM_CARD_COMBINED_ATTACK = "UnitStat_CombinedAttack";
constexpr const char* ITEM_CARD_COMBAT_SPEED = "UnitStat_CombatSpeed";
constexpr const char* ITEM_CARD_CURRENT_WEIGHT = "UnitStat_CurrentWeight";
// Text format flags of a right-aligned line.
constexpr int32_t ITEM_CARD_ALIGN_RIGHT = 2;

// One stat the item's modifiers adjust: the values summed over them and the
// multipliers' excess over 1 summed.
struct SItemCardStatTotal
{
    // A counted reference, so the stat's names and icon can still be read in the second pass,
    // after the lookup's own pointer has gone out of scope.
    SmartPtr<CUnitStatType> stat;
    float value = 0.0f;
    // Multipliers add up instead of compounding: 1.1 and 1.25 give 0.1 + 0.25 = 0.35, shown as
    // +35%. A multiplier of 1 adds nothing.
    float excess = 0.0f;
};

// In the order the stats first appear among the modifiers, which stays the
// same for the same item.
using ItemCardStatTotals = std::vector<SItemCardStatTotal>;

// Matches by pointer, not by name. The reference points into the vector and is good only until the
// next stat is added, so callers use it at once and do not keep it.
SItemCardStatTotal& ItemCardFindOrAddTotal(ItemCardStatTotals& totals, CUnitStatType* stat)
{
    for (SItemCardStatTotal& total : totals) {
        if (total.stat.Get() == stat) {
            return total;
        }
    }
    totals.push_back(SItemCardStatTotal{SmartPtr<CUnitStatType>(stat)});
    return totals.back();
}

// Null when no modifier touched the stat. The pointer goes into the vector, so totals must not
// grow while it is held; SetupInfoCard asks only after its first pass is done.
const SItemCardStatTotal* ItemCardFindTotalByName(const ItemCardStatTotals& totals, const char* name)
{
    for (const SItemCardStatTotal& total : totals) {
        if (std::strcmp(total.stat->GetInternalName(), name) == 0) {
            return &total;
        }
    }
    return nullptr;
}

bool ItemCardIsStat(const CUnitStatType& stat, const char* name)
{
    return std::strcmp(stat.GetInternalName(), name) == 0;
}

// Our own formats: a number and a data text.
std::string ItemCardFormatValueAndLabel(const char* format, double value, const char* label)
{
    // Longer results are cut to 255 characters. The format must take a double first and a string
    // second, as nothing checks it here. %g drops trailing zeros and %+g adds the sign: 2.50
    // becomes "2.5" or "+2.5". A null label becomes empty because %s must not be given null.
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), format, value, label != nullptr ? label : "");
    return buffer;
}

const char* ItemCardTableText(const char* key)
{
    // A missing text becomes an empty string, so callers can hand the result on without a null
    // test.
    const char* text = classEditFieldWin::GetTableString(ITEM_CARD_TABLE, key, 1, 0);
    return text != nullptr ? text : "";
}

std::string ItemCardStatIcon(const CUnitStatType& stat)
{
    return ResolveScreenPicture("CItemTypeInfoCard", stat.GetIcon());
}

// A spacer cell SPACER_WIDTH wide and height high.
CInfoCardEntryWnd* ItemCardAcquireSpacer(CInfoCardWnd* window, int32_t height)
{
    CInfoCardEntryWnd* spacer = window->AcquireEntryWnd(Spacer);
    if (spacer != nullptr) {
        // The height is raised to at least 1 before the cast to unsigned: -1 would otherwise turn
        // into 65535.
        spacer->SetSize(CItemTypeInfoCard::SPACER_WIDTH, uint16_t(std::max(1, height)));
    }
    return spacer;
}

// Every card row given width at its height and position, laid out again,
// then the grid.
void SetItemCardRowWidths(CCustomListBox* grid, int16_t width)
{
    // Entries that are not card rows keep their width. The grid is laid out once, after the loop,
    // so that it sees the new width of every row.
    for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
        if (auto* row = dynamic_cast<CInfoCardEntryWnd*>(grid->GetEntry(index))) {
            row->SetRectAndRelayout(width, row->GetHeight(), row->GetX(), row->GetY());
            row->Relayout();
        }
    }
    grid->LayoutRows();
}
} // namespace

// The reference count is the only thing the card changes on the item type.
CItemTypeInfoCard::CItemTypeInfoCard(const CGameItemType* itemType, const CCoreRefCount* /*gameObject*/)
    : CInfoCardToolTipBase(INFO_CARD_ITEM_TYPE), m_ItemType(const_cast<CGameItemType*>(itemType))
{
    // The internal name serves as the card's text, which the warnings in the log use to tell which
    // card failed, even once the item type has been dropped.
    if (itemType != nullptr) {
        SetText(itemType->GetInternalName());
    }
}

CItemTypeInfoCard::CItemTypeInfoCard(const CItemTypeInfoCard& other) = default;

CItemTypeInfoCard::~CItemTypeInfoCard() = default;

// Breaks the card's hold on the item type while the card itself may live on. SetupInfoCard then
// only logs a warning, and the title tint stays black.
void CItemTypeInfoCard::DropGameObjects()
{
    m_ItemType.Reset();
}

void CItemTypeInfoCard::SetExtraText(const char* text)
{
    // Null and empty mean the same: SetupInfoCard adds no note row.
    m_ExtraText = text != nullptr ? text : "";
}

void CItemTypeInfoCard::Clear()
{
    m_ItemType.Reset();
}

void CItemTypeInfoCard::GetTitleTintColor(float colour[4]) const
{
    // Opaque black is written first, so each early return below leaves the caller a complete
    // colour.
    colour[0] = 0.0f;
    colour[1] = 0.0f;
    colour[2] = 0.0f;
    colour[3] = 1.0f;
    const COrvaneDefs* defs = GetGlobalDefs();
    if (!m_ItemType || defs == nullptr) {
        return;
    }
    const SDefColor rarity = defs->GetRarityColor(m_ItemType->GetRarityDisplay().c_str(), true);
    // Plain white would wash the title out: such a rarity gets no band.
    if (rarity == SDefColor{1.0f, 1.0f, 1.0f, 1.0f}) {
        return;
    }
    colour[0] = rarity.r;
    colour[1] = rarity.g;
    colour[2] = rarity.b;
    colour[3] = rarity.a;
}

// Called by the window's Build after it has marked the cached rows free and before it fits itself
// to the grid. Both early returns come before the modifiers are fetched, so no reference is left
// to release.
void CItemTypeInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (grid == nullptr) {
        return;
    }
    if (!m_ItemType) {
        EchoDebugMessage("WARNING: CItemTypeInfoCard: card '%s' has no item type; its rows are left out",
                         GetText().c_str());
        return;
    }
    // The free rows in the cache may still sit in the grid from the last card. They are taken out
    // before AcquireEntryWnd can hand the same windows out again; the grid does not own them, so
    // they survive this.
    grid->RemoveAllEntries();
    const CGameItemType& item = *m_ItemType.Get();

    std::vector<COrvaneGameModifier*> modifiers;
    item.GetModifiers(modifiers);
    ItemCardStatTotals totals;
    float weightTotal = 0.0f;
    SmartPtr<CUnitStatType> principal;
    float principalValue = 0.0f;
    bool tie = false;
    // Rows are collected here and added later, since the modifiers come in any order but the card
    // shows attacks, then other stats, then texts.
    std::vector<CInfoCardEntryWnd*> attackRows;
    std::vector<CInfoCardEntryWnd*> statRows;
    std::vector<CInfoCardEntryWnd*> textRows;

    for (COrvaneGameModifier* modifier : modifiers) {
        // A modifier with its own description is shown by that text alone and takes no part in the
        // sums, even if it changes a stat.
        std::string label = modifier->Provides;
        bool counted = false;
        if (label.empty() && modifier->IsUnitStatModifier()) {
            SmartPtr<CUnitStatType> stat;
            stat.Attach(FindUnitStatType(modifier->StrVal.c_str()));
            if (stat) {
                counted = true;
                const float value = modifier->Value;
                // Weight stays out of the totals because it has its own place in the card's last
                // line, not among the stat rows.
                if (!ItemCardIsStat(*stat.Get(), ITEM_CARD_CURRENT_WEIGHT)) {
                    SItemCardStatTotal& total = ItemCardFindOrAddTotal(totals, stat.Get());
                    total.value += value;
                    total.excess += modifier->Multiplier - 1.0f;
                    if (stat->IsDefenseStat() != 0 || stat->IsAttackStat() != 0) {
                        // Picks the stat whose icon heads the card. The values compared are those
                        // of single modifiers, not the totals. The start at 0 keeps negative
                        // values out, and of equal values the first one stays.
                        if (principalValue < value) {
                            principal = stat;
                            principalValue = value;
                        } else if (principalValue == value) {
                            tie = true;
                        }
                    }
                } else {
                    weightTotal += value;
                }
            }
        }
        // Counted modifiers get no row yet: several may share one stat, and the second pass shows
        // their sum.
        if (counted) {
            continue;
        }
        // Reached for modifiers that are no stat modifiers and for stats the registry does not
        // know; the attribute name stands in for the missing description.
        if (label.empty()) {
            label = modifier->Attribute;
        }
        if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(SingleLineWrappable)) {
            row->SetText(label.c_str());
            textRows.push_back(row);
        }
    }
    // GetModifiers left a reference on each modifier that is given back here. The pointers must
    // not be used below; what the rows need has been copied into the totals and texts.
    for (COrvaneGameModifier* modifier : modifiers) {
        modifier->Release();
    }

    // The header: the principal stat's icon, the name, and the sale price
    // against the right edge.
    if (auto* header = dynamic_cast<CInfoCardListGridEntryWnd*>(window->AcquireEntryWnd(ListGrid))) {
        if (principal) {
            if (tie && principal->IsDefenseStat() != 0) {
                SmartPtr<CUnitStatType> display;
                display.Attach(FindUnitStatType(ITEM_CARD_DEFENCE_DISPLAY));
                if (display) {
                    principal = display;
                }
            }
            if (CInfoCardEntryWnd* icon = window->AcquireEntryWnd(BigIcon)) {
                const std::string picture = ItemCardStatIcon(*principal.Get());
                // Without a picture the icon cell is still added, only with no image set.
                if (!picture.empty()) {
                    icon->SetPictureFrame(CInfoCardBigIconEntryWnd::CONTROL_ICON, picture.c_str(), true);
                }
                header->AddCell(icon, 0, false, false);
            }
        }
        // The spacer takes the title's height, read after the text has been fitted; 1 serves when
        // there is no title row.
        int32_t titleHeight = 1;
        if (auto* title = dynamic_cast<CInfoCardTitleEntryWnd*>(window->AcquireEntryWnd(Title))) {
            title->SetFittedText(item.GetDisplayName().c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
            title->FitWidthToContent();
            titleHeight = title->GetHeight();
            header->AddCell(title, 0, false, false);
        }
        if (CInfoCardEntryWnd* spacer = ItemCardAcquireSpacer(window, titleHeight)) {
            header->AddCell(spacer, 0, false, true);
        }
        if (CInfoCardEntryWnd* price = window->AcquireEntryWnd(SingleLine)) {
            price->SetTextFormatFlags(ITEM_CARD_ALIGN_RIGHT);
            price->SetText(FormatScreenTextOrBare("CItemTypeInfoCard: ShopValue", ItemCardTableText("ShopValue"),
                                                  {SFormatArg::Int(item.GetValue(1, 1.0f))})
                               .c_str());
            price->FitWidthToContent();
            header->AddCell(price, 0, false, false);
        }
        grid->AddEntry(header, 0, false);
    }

    float attackTotal = 0.0f;
    CInfoCardEntryWnd* defenceTitle = nullptr;
    CInfoCardEntryWnd* speedTitle = nullptr;
    // Looked up before the loop because the pierce total may come after the defences that are
    // measured against it.
    const SItemCardStatTotal* pierce = ItemCardFindTotalByName(totals, ITEM_CARD_PIERCE_DEFENCE);
    for (const SItemCardStatTotal& total : totals) {
        const CUnitStatType& stat = *total.stat.Get();
        std::string label = stat.GetDisplayName();
        float value = total.value;
        float excess = total.excess;
        const bool isPierce = ItemCardIsStat(stat, ITEM_CARD_PIERCE_DEFENCE);
        // Physical defences read as their difference from pierce defence,
        // which the card shows as the item's defence.
        if (stat.IsPhysicalStat() != 0 && stat.IsDefenseStat() != 0 && !isPierce && pierce != nullptr) {
            value -= pierce->value;
            excess -= pierce->excess;
        }
        // Changed before any row is made, so the percentage row of pierce defence carries the
        // general defence name too.
        if (isPierce) {
            label = GetUnitStatDisplayName(ITEM_CARD_DEFENCE_DISPLAY);
        }
        // Value and excess are tested apart, so one stat can give two rows: a value of 2 with a
        // multiplier of 1.5 gives "+2" and "+50%".
        if (value != 0.0f) {
            if (stat.IsAttackStat() != 0) {
                attackTotal += value;
                if (auto* row = dynamic_cast<CInfoCardIndentedSingleStatEntryWnd*>(
                        window->AcquireEntryWnd(IndentedSingleStat))) {
                    row->SetStat(ItemCardStatIcon(stat).c_str(), ItemCardFormatValueAndLabel("%g %s", value, label.c_str()).c_str(),
                                 nullptr);
                    attackRows.push_back(row);
                }
            } else if (isPierce || ItemCardIsStat(stat, ITEM_CARD_COMBAT_SPEED)) {
                if (auto* row = dynamic_cast<CInfoCardTitleEntryWnd*>(window->AcquireEntryWnd(Title))) {
                    row->SetFittedText(ItemCardFormatValueAndLabel(isPierce ? "%g %s" : "%+g %s", value, label.c_str()).c_str(),
                                       -1, INFO_CARD_DEFAULT_COLOUR);
                    (isPierce ? defenceTitle : speedTitle) = row;
                }
            } else if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(SingleLineWrappable)) {
                row->SetText(ItemCardFormatValueAndLabel("%+g %s", value, label.c_str()).c_str());
                statRows.push_back(row);
            }
        }
        // Percentages go to statRows for every kind of stat, so an attack stat's percentage stands
        // below the divider, apart from its value.
        if (excess != 0.0f) {
            if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(SingleLineWrappable)) {
                row->SetText(ItemCardFormatValueAndLabel("%+g%% %s", double(excess) * 100.0, label.c_str()).c_str());
                statRows.push_back(row);
            }
        }
    }

    bool combatBlock = false;
    // The heading shows the sum of the attack rows beneath it: attacks of 4 and 6 give 10. If the
    // heading cannot be made, the single attacks are still listed.
    if (!attackRows.empty()) {
        if (auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(window->AcquireEntryWnd(ListGrid))) {
            int32_t titleHeight = 1;
            if (auto* title = dynamic_cast<CInfoCardTitleEntryWnd*>(window->AcquireEntryWnd(Title))) {
                title->SetFittedText(
                    ItemCardFormatValueAndLabel("%g %s", attackTotal, GetUnitStatDisplayName(ITEM_CARD_COMBINED_ATTACK)).c_str(), -1,
                    INFO_CARD_DEFAULT_COLOUR);
                title->FitWidthToContent();
                titleHeight = title->GetHeight();
                line->AddCell(title, 0, false, false);
            }
            if (item.UsesWeaponAndDefenseSlots()) {
                if (CInfoCardEntryWnd* spacer = ItemCardAcquireSpacer(window, titleHeight)) {
                    line->AddCell(spacer, 0, false, true);
                }
                if (auto* hands = dynamic_cast<CInfoCardLabelEntryWnd*>(window->AcquireEntryWnd(Label))) {
                    hands->SetTextFormatFlags(ITEM_CARD_ALIGN_RIGHT);
                    hands->SetLabelText(ItemCardTableText("TwoHanded"), -1, INFO_CARD_DEFAULT_COLOUR);
                    hands->FitWidthToContent();
                    line->AddCell(hands, 0, false, false);
                }
            }
            grid->AddEntry(line, 0, false);
        }
        for (CInfoCardEntryWnd* row : attackRows) {
            grid->AddEntry(row, 0, false);
        }
        combatBlock = true;
    }
    // A fixed order, defence before speed, whichever stat came first among the modifiers.
    for (CInfoCardEntryWnd* row : {defenceTitle, speedTitle}) {
        if (row != nullptr) {
            grid->AddEntry(row, 0, false);
            combatBlock = true;
        }
    }
    // The divider closes the combat block; an item with no attack, defence or speed row goes from
    // the header straight to its other rows.
    if (combatBlock) {
        if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
            grid->AddEntry(divider, 0, false);
        }
    }
    for (const std::vector<CInfoCardEntryWnd*>* rows : {&statRows, &textRows}) {
        for (CInfoCardEntryWnd* row : *rows) {
            grid->AddEntry(row, 0, false);
        }
    }
    if (!m_ExtraText.empty()) {
        if (auto* note = dynamic_cast<CInfoCardLabelEntryWnd*>(window->AcquireEntryWnd(Label))) {
            note->SetLabelText(m_ExtraText.c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
            grid->AddEntry(note, 0, false);
        }
    }

    const int32_t level = item.GetRequiredLevel();
    // A level of 0 means no requirement, and weights that sum to 0 are not shown. With neither,
    // the whole line is left out.
    if (weightTotal != 0.0f || level != 0) {
        if (auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(window->AcquireEntryWnd(ListGrid))) {
            int32_t height = 1;
            if (level != 0) {
                if (auto* label = dynamic_cast<CInfoCardLabelEntryWnd*>(window->AcquireEntryWnd(Label))) {
                    label->SetTextFormatFlags(0);
                    label->SetLabelText(FormatScreenTextOrBare("CItemTypeInfoCard: LevelRequirement",
                                                               ItemCardTableText("LevelRequirement"),
                                                               {SFormatArg::Int(level)})
                                            .c_str(),
                                        -1, INFO_CARD_DEFAULT_COLOUR);
                    label->FitWidthToContent();
                    height = label->GetHeight();
                    line->AddCell(label, 0, false, false);
                }
            }
            // Added even when there is no level text, so the weight always follows a spacer cell.
            if (CInfoCardEntryWnd* spacer = ItemCardAcquireSpacer(window, height)) {
                line->AddCell(spacer, 0, false, true);
            }
            if (weightTotal != 0.0f) {
                if (CInfoCardEntryWnd* weight = window->AcquireEntryWnd(SingleLine)) {
                    char buffer[256];
                    std::snprintf(buffer, sizeof(buffer), "%s: %g", GetUnitStatDisplayName(ITEM_CARD_CURRENT_WEIGHT),
                                  double(weightTotal));
                    weight->SetText(buffer);
                    weight->FitWidthToContent();
                    line->AddCell(weight, 0, false, false);
                }
            }
            grid->AddEntry(line, 0, false);
        }
    }

    // Widths come last, when every row is in the grid, because the window measures the rows right
    // after this method returns. A card fixed at its control takes the fixed width, the same one
    // the window will use for itself; -1 means none is set, and the rows are then evened out from
    // MIN_WIDTH as for other placements.
    if (GetPlacement() == INFO_CARD_AT_CONTROL && GetFixedWidth() != -1) {
        SetItemCardRowWidths(grid, GetFixedWidth());
    } else {
        EqualiseInfoCardRowWidths(grid, MIN_WIDTH);
    }
}
