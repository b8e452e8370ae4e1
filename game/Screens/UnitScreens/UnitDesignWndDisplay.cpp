// What the design page shows beside its list: the chosen row's picture,
// name, description, stats and cost, and the design's stats with their
// breakdown cards, its training cost, its perk slots and the Save button.
#include "game/Screens/UnitScreens/UnitDesignWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/City/UnitTrainingCosts.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsItemEntryWnd.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace
{
// Put before the file names that item definitions give; perk icons and the rule icons are passed
// to the picture frame without it.
constexpr const char* ITEM_PICTURE_FOLDER = "gfx/items/";
// Let through by name in the item stats, since it counts as neither attack nor defence there, and
// used again for the icon of the encumbrance row.
constexpr const char* WEIGHT_STAT = "UnitStat_CurrentWeight";
// The player's value of this ability, rounded down, is the number of perk slots FillTraitsGrid
// lays out.
constexpr const char* TRAITS_ABILITY = "A_Traits";

// A tint component of 0..255 as the picture frame takes it: c / 255, and
// back to 0..255 by x * 255 + 0.5 where a layer's colour is packed.
float TintFraction(int32_t component)
{
    // Values outside the range are clamped, so -5 gives 0 and 300 gives 1; in between, 51 gives
    // 0.2.
    if (component <= 0) {
        return 0.0f;
    }
    if (component >= 255) {
        return 1.0f;
    }
    return float(component) / 255.0f;
}

std::string ItemPicture(const char* file)
{
    // A null or empty name gives an empty string, not the bare folder, so no path without a file
    // reaches the picture frame. "sword.png" becomes "gfx/items/sword.png".
    return file != nullptr && file[0] != '\0' ? std::string(ITEM_PICTURE_FOLDER) + file : std::string();
}

// Up to six significant digits without trailing zeros: 2.0 reads "2", 1.5 reads "1.5" and 1234567
// reads "1.23457e+06". The longest such text is far shorter than the 32 bytes.
std::string FormatG(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// "AdditionalTrainingTime" with the general word for turns.
std::string TrainingTimeTooltip()
{
    return FormatScreenTextOrBare("CUnitDesignWnd: AdditionalTrainingTime",
                                  classEditFieldWin::GetTableString(CUnitDesignWnd::STRING_TABLE,
                                                                    "AdditionalTrainingTime", 0, 0),
                                  {SFormatArg::Text(classEditFieldWin::GetTableString("General", "Turns", 0, 0))});
}
} // namespace

// The subject decides which pointer of the choice is read. The greyed mark matters for items
// alone, where it colours the weight figure. A null item, perk or rule ends in ClearDetails too,
// as an unknown subject does.
void CUnitDesignWnd::ShowChoiceDetails(const SUnitDesignChoice& choice)
{
    switch (choice.subject) {
    case SUnitDesignChoice::SUBJECT_ITEM:
        ShowItemDetails(choice.item, choice.greyed != 0);
        break;
    case SUnitDesignChoice::SUBJECT_PERK:
        ShowPerkDetails(choice.perk);
        break;
    case SUnitDesignChoice::SUBJECT_UPGRADE:
        ShowUpgradeDetails(choice.rule);
        break;
    default:
        ClearDetails();
        break;
    }
}

void CUnitDesignWnd::ClearDetails()
{
    ClearMultilayerPictureFrameLayers(CONTROL_DETAILS_PICTURE);
    for (uint32_t control : {CONTROL_DETAILS_PICTURE, CONTROL_DETAILS_BACKING, CONTROL_DETAILS_NAME,
                             CONTROL_DETAILS_TEXT, CONTROL_ITEM_STATS_TITLE, CONTROL_ITEM_COST_TITLE}) {
        HideControl(control, true, false);
    }
    // The grids are emptied but not hidden; only their titles are. Either pointer is null while
    // its control does not exist.
    for (CCustomListBox* grid : {m_ItemStatsGrid, m_ItemCostGrid}) {
        if (grid != nullptr) {
            grid->RemoveAllEntries();
        }
    }
}

// Serves the item cost and unit cost grids. The row is handed to the grid, which owns it from
// AddEntry on; a missing grid or a failed allocation just drops the row. It does not lay the grid
// out, so the caller runs LayoutRows once after its last row.
void CUnitDesignWnd::AddShortStatRow(CCustomListBox* grid, const char* icon, const char* value, const char* tooltip)
{
    if (grid == nullptr) {
        return;
    }
    auto* row = new (std::nothrow) CInfoCardShortStatEntryWnd(grid);
    if (row == nullptr) {
        return;
    }
    row->SetStat(ResolveScreenPicture(CLASS_NAME, icon != nullptr ? icon : "").c_str(), value, true);
    row->SetToolTipText(tooltip);
    grid->AddEntry(row, 0, false);
}

// The item is only borrowed. ShowUpgradeDetails also comes through here for the item a rule picks
// and then replaces the name and description, so both must be written before this returns.
void CUnitDesignWnd::ShowItemDetails(CGameItemType* item, bool greyed)
{
    if (item == nullptr) {
        ClearDetails();
        return;
    }
    HideControl(CONTROL_DETAILS_PICTURE, false, false);
    HideControl(CONTROL_DETAILS_BACKING, false, false);
    const char* icon = item->GetIconFile(nullptr);
    if (icon != nullptr && icon[0] != '\0') {
        // Two layers: the background at the bottom, coloured with the item's tint, and the icon
        // over it in plain white, which leaves its own colours unchanged.
        SetMultilayerPictureFrameNumLayers(CONTROL_DETAILS_PICTURE, 2);
        SetMultilayerPictureFrame(CONTROL_DETAILS_PICTURE, 0,
                                  ItemPicture(item->GetIconBackgroundFile(nullptr).c_str()).c_str(),
                                  TintFraction(item->GetTintR(nullptr)), TintFraction(item->GetTintG(nullptr)),
                                  TintFraction(item->GetTintB(nullptr)), 1.0f, nullptr);
        SetMultilayerPictureFrame(CONTROL_DETAILS_PICTURE, 1, ItemPicture(icon).c_str(), 1.0f, 1.0f, 1.0f, 1.0f,
                                  nullptr);
    } else {
        // Without an icon the old layers go, but the frame and its backing stay shown, unlike in
        // ClearDetails.
        ClearMultilayerPictureFrameLayers(CONTROL_DETAILS_PICTURE);
    }
    HideControl(CONTROL_DETAILS_NAME, false, false);
    SetStaticText(CONTROL_DETAILS_NAME, item->GetDisplayName().c_str());
    HideControl(CONTROL_DETAILS_TEXT, false, false);
    SetFormattedText(CONTROL_DETAILS_TEXT, item->GetDescription().c_str());

    if (m_ItemStatsGrid != nullptr) {
        m_ItemStatsGrid->RemoveAllEntries();
        std::vector<COrvaneGameModifier*> modifiers;
        // Each modifier comes with a reference. They are all released in a loop of their own
        // further down, so the continues in the loop between cannot skip a release.
        item->GetModifiers(modifiers);
        for (COrvaneGameModifier* modifier : modifiers) {
            if (modifier == nullptr || !modifier->IsUnitStatModifier() || modifier->HasEffect()) {
                continue;
            }
            const char* statName = modifier->StrVal.c_str();
            SmartPtr<CUnitStatType> stat;
            // Attach takes over the reference the lookup returns without adding one, so it is
            // released on every way out of this pass, the continues included.
            stat.Attach(FindUnitStatType(statName));
            const bool weight = stat && stat->GetInternalName() == std::string(WEIGHT_STAT);
            // Only attack, defence and weight stats get a row; whatever else the item changes is
            // left out here. An unknown stat name gives a null stat and is skipped as well.
            if (!stat || !(IsAttackUnitStat(statName) != 0 || IsDefenseUnitStat(statName) != 0 || weight)) {
                continue;
            }
            auto* row = new (std::nothrow) CInfoCardShortStatEntryWnd(m_ItemStatsGrid);
            if (row == nullptr) {
                continue;
            }
            row->SetStat(ResolveScreenPicture(CLASS_NAME, stat->GetIcon()).c_str(), FormatG(modifier->Value).c_str(),
                         true);
            row->SetToolTipText(stat->GetDisplayName().c_str());
            // Greyed for its weight: the figure that stops it shows red.
            if (greyed && weight) {
                row->SetValueColor(255, 0, 0, 255);
            }
            m_ItemStatsGrid->AddEntry(row, 0, false);
        }
        // Released only now because statName above points into the modifier's own string and its
        // value is read while the row is built.
        for (COrvaneGameModifier* modifier : modifiers) {
            if (modifier != nullptr) {
                modifier->Release();
            }
        }
        m_ItemStatsGrid->LayoutRows();
        // The title follows the row count: hidden when the filter let nothing through, and shown
        // again here after ClearDetails or a perk had hidden it.
        HideControl(CONTROL_ITEM_STATS_TITLE, m_ItemStatsGrid->GetEntryCount() == 0, false);
    }

    if (m_ItemCostGrid != nullptr) {
        m_ItemCostGrid->RemoveAllEntries();
        std::vector<CResourceQuantity> costs;
        item->AddResourceCosts(costs, 1);
        for (const CResourceQuantity& cost : costs) {
            // A cost whose resource type is null still gets its row with amount and name, only
            // with an empty icon name.
            SmartPtr<CResourceType> type;
            type.Attach(cost.GetResourceType());
            AddShortStatRow(m_ItemCostGrid, type ? type->GetIcon().c_str() : "", FormatG(cost.GetAmount()).c_str(),
                            cost.GetDisplayName());
        }
        // Training time comes after the resources, so the hourglass row is last. Exactly 0 turns
        // adds no row.
        if (item->GetAdditionalTrainingTurns() != 0.0f) {
            AddShortStatRow(m_ItemCostGrid, HOURGLASS_ICON, FormatG(item->GetAdditionalTrainingTurns()).c_str(),
                            TrainingTimeTooltip().c_str());
        }
        m_ItemCostGrid->LayoutRows();
        HideControl(CONTROL_ITEM_COST_TITLE, m_ItemCostGrid->GetEntryCount() == 0, false);
    }
}

void CUnitDesignWnd::ShowPerkDetails(const CAbilityBonusOption* perk)
{
    if (perk == nullptr) {
        ClearDetails();
        return;
    }
    HideControl(CONTROL_DETAILS_PICTURE, false, false);
    HideControl(CONTROL_DETAILS_BACKING, false, false);
    // The picture may still hold an item's two layers; clearing them and going down to one keeps
    // the old icon from lying over the perk's.
    ClearMultilayerPictureFrameLayers(CONTROL_DETAILS_PICTURE);
    SetMultilayerPictureFrameNumLayers(CONTROL_DETAILS_PICTURE, 1);
    SetMultilayerPictureFrame(CONTROL_DETAILS_PICTURE, 0, perk->GetIcon().c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    HideControl(CONTROL_DETAILS_NAME, false, false);
    SetStaticText(CONTROL_DETAILS_NAME, perk->GetDisplayName().c_str());
    HideControl(CONTROL_DETAILS_TEXT, false, false);
    SetFormattedText(CONTROL_DETAILS_TEXT, perk->GetDescription().c_str());
    // Perks show no stats or cost in this panel, so the titles are hidden and the rows of an item
    // shown before are removed.
    HideControl(CONTROL_ITEM_STATS_TITLE, true, false);
    HideControl(CONTROL_ITEM_COST_TITLE, true, false);
    for (CCustomListBox* grid : {m_ItemStatsGrid, m_ItemCostGrid}) {
        if (grid != nullptr) {
            grid->RemoveAllEntries();
        }
    }
}

// When an item fits the rule, the panel is that item's, with title and description swapped for the
// rule's. When none fits, it shows the rule's category, a general text and an icon for weapon or
// armour rules.
void CUnitDesignWnd::ShowUpgradeDetails(const CEquipmentUpgradeDef* rule)
{
    if (rule == nullptr) {
        ClearDetails();
        return;
    }
    SmartPtr<CGameItemType> best;
    // The item arrives with a reference, which best holds until the method returns.
    best.Attach(GetUpgradeBestItem(rule));
    std::string description;
    if (best) {
        // Must run before the two texts below are set, because it writes the item's own name and
        // description into the same controls. Passing false keeps the weight figure from turning
        // red.
        ShowItemDetails(best.Get(), false);
        const std::string title =
            FormatScreenTextOrBare("CUnitDesignWnd: UpgradeDefTitle", GetString("UpgradeDefTitle", 0, 0),
                                   {SFormatArg::Text(best->GetDisplayName().c_str())});
        SetStaticText(CONTROL_DETAILS_NAME, title.c_str());
        GetUpgradeDescription(rule, description);
        SetFormattedText(CONTROL_DETAILS_TEXT, description.c_str());
        return;
    }
    std::string category;
    GetUpgradeCategoryText(rule, category);
    HideControl(CONTROL_DETAILS_NAME, false, false);
    SetStaticText(CONTROL_DETAILS_NAME, category.c_str());
    HideControl(CONTROL_DETAILS_TEXT, false, false);
    SetFormattedText(CONTROL_DETAILS_TEXT, GetString("UpgradeDefContextNone", 0, 0));
    HideControl(CONTROL_DETAILS_PICTURE, false, false);
    HideControl(CONTROL_DETAILS_BACKING, false, false);
    ClearMultilayerPictureFrameLayers(CONTROL_DETAILS_PICTURE);
    SetMultilayerPictureFrameNumLayers(CONTROL_DETAILS_PICTURE, 1);
    SetMultilayerPictureFrame(CONTROL_DETAILS_PICTURE, 0,
                              rule->IsWeaponUpgrade() ? CUnitDesignEntryWnd::WEAPON_RULE_ICON
                                                      : CUnitDesignEntryWnd::ARMOUR_RULE_ICON,
                              1.0f, 1.0f, 1.0f, 1.0f, nullptr);
}

void CUnitDesignWnd::RefreshDesignStats()
{
    CUnit* unit = m_PreviewUnit.Get();
    // The fill methods rely on this check: FillTraitsGrid uses the design without testing it. If
    // any of the three is missing, the grids and the Save button stay as they are.
    if (GetPlayer() == nullptr || GetDesign() == nullptr || unit == nullptr) {
        return;
    }
    // Each fill method returns by itself when its grid is missing, so one absent control stops
    // neither the others nor the Save button's update.
    FillUnitStatsGrid(*unit);
    FillUnitCostGrid(*unit);
    FillTraitsGrid();
    UpdateSaveButton(*unit);
}

void CUnitDesignWnd::FillUnitStatsGrid(CUnit& unit)
{
    if (m_UnitStatsGrid == nullptr) {
        return;
    }
    m_UnitStatsGrid->RemoveAllEntries();
    // Rows follow the order of the gathered names; a name with no stat type behind it is skipped.
    for (const std::string& name : m_StatNames) {
        SmartPtr<CUnitStatType> stat;
        stat.Attach(FindUnitStatType(name.c_str()));
        if (!stat) {
            continue;
        }
        auto* row = new (std::nothrow) CInfoCardStatTitleEntryWnd(m_UnitStatsGrid);
        if (row == nullptr) {
            continue;
        }
        const char* icon = unit.GetStatIcon(stat.Get());
        // The cast cuts the fraction off instead of rounding, so 7.9 shows as 7.
        row->SetStatValue(icon, stat->GetDisplayName().c_str(), int32_t(unit.GetUnitStat(name.c_str())), true);
        // Created at count 0: the row's reference keeps the card.
        SmartPtr<CUnitStatBreakdownInfoCard> card(new (std::nothrow) CUnitStatBreakdownInfoCard(&unit, name.c_str()));
        row->SetToolTipData(card.Get());
        m_UnitStatsGrid->AddEntry(row, 0, false);
    }
    // The load comes last, as a percentage and without a breakdown card. The stat type supplies
    // only the icon; the figure is from the same call UpdateSaveButton tests, so row and button
    // agree.
    SmartPtr<CUnitStatType> weight;
    weight.Attach(FindUnitStatType(WEIGHT_STAT));
    if (weight) {
        auto* row = new (std::nothrow) CInfoCardStatTitleEntryWnd(m_UnitStatsGrid);
        if (row != nullptr) {
            row->SetStatValue(unit.GetStatIcon(weight.Get()), GetString("EncumbrancePercentage", 0, 0),
                              unit.GetWeightPercent(nullptr, nullptr, nullptr), true);
            m_UnitStatsGrid->AddEntry(row, 0, false);
        }
    }
    m_UnitStatsGrid->LayoutRows();
}

void CUnitDesignWnd::FillUnitCostGrid(CUnit& unit)
{
    if (m_UnitCostGrid == nullptr) {
        return;
    }
    m_UnitCostGrid->RemoveAllEntries();
    TTrainingCosts costs;
    FillCostsFromUnit(costs, &unit, nullptr);
    for (const auto& [type, amount] : costs) {
        if (type == nullptr) {
            continue;
        }
        char value[32];
        // Rounded to a whole number, while the item cost grid keeps fractions: 12.6 reads "13"
        // here and "12.6" there.
        std::snprintf(value, sizeof(value), "%.0f", double(amount));
        AddShortStatRow(m_UnitCostGrid, type->GetIcon().c_str(), value, type->GetDisplayName().c_str());
    }
    // Only after the loop, which still reads icon and name from the resource types held in costs.
    ReleaseTrainingCosts(costs);
    const float turns = GetUnitLaborCost(&unit, nullptr);
    if (turns != 0.0f) {
        AddShortStatRow(m_UnitCostGrid, HOURGLASS_ICON, FormatG(turns).c_str(), TrainingTimeTooltip().c_str());
    }
    m_UnitCostGrid->LayoutRows();
}

void CUnitDesignWnd::FillTraitsGrid()
{
    if (m_TraitsGrid == nullptr) {
        return;
    }
    m_TraitsGrid->RemoveAllEntries();
    CPlayer* player = GetPlayer();
    // Rounded down, so a value of 2.7 gives two slots.
    int32_t slots = player != nullptr ? int32_t(std::floor(player->GetAbilityValue(TRAITS_ABILITY))) : 0;
    std::vector<CAbilityBonusOption*> perks;
    // The perks come with a reference each, released once the perk's row is built. The design is
    // not tested here; RefreshDesignStats has done so.
    GetDesign()->GetAbilityBonusOptions(perks, -1);
    for (CAbilityBonusOption* perk : perks) {
        auto* row = new (std::nothrow) CUnitDesignsItemEntryWnd(m_TraitsGrid, nullptr);
        if (row != nullptr) {
            row->SetPerkWithTrainingTurns(perk);
            m_TraitsGrid->AddEntry(row, 0, false);
        }
        // Counted down even when no row could be made, since the perk still takes its slot. With 3
        // slots and 1 perk, 2 are left for the empty rows below; with 2 slots and 3 perks the
        // count ends at -1 and no empty row follows.
        --slots;
        if (perk != nullptr) {
            perk->Release();
        }
    }
    for (; slots > 0; --slots) {
        auto* row = new (std::nothrow) CUnitDesignsItemEntryWnd(m_TraitsGrid, nullptr);
        if (row != nullptr) {
            row->SetEmptySlotText(GetString("PerkSlot", 0, 0));
            m_TraitsGrid->AddEntry(row, 0, false);
        }
    }
    m_TraitsGrid->LayoutRows();
}

void CUnitDesignWnd::UpdateSaveButton(CUnit& unit)
{
    // The limit itself is still allowed: 100 leaves the button enabled, 101 disables it.
    if (unit.GetWeightPercent(nullptr, nullptr, nullptr) <= ENCUMBRANCE_LIMIT_PERCENT) {
        // The empty text removes the overload message of an earlier refresh, which would otherwise
        // stay on the enabled button.
        SetControlToolTipText(CONTROL_SAVE_BUTTON, "", TOOLTIP_WINDOW_BASIC);
        SetControlDisabled(CONTROL_SAVE_BUTTON, false, false);
        return;
    }
    SetControlToolTipText(CONTROL_SAVE_BUTTON, GetString("Overencumbered", 0, 0), TOOLTIP_WINDOW_BASIC);
    SetControlDisabled(CONTROL_SAVE_BUTTON, true, true);
}
