// The selected type's panel of the unit designs page: its preview unit, the
// medallion, the stats with wages, the training cost, the equipment and
// the perks, and the 3D preview.
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/ResourceManager.h"
#include "game/City/UnitTrainingCosts.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/UnitDesignsItemEntryWnd.h"
#include "game/Screens/UnitScreens/UnitSceneViewSettings.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The stat groupings of the stats grid, in the order the design page shows
// them: calculated stats, abilities, combat stats.
constexpr int32_t DESIGNS_STAT_GROUPINGS[] = {2, 0, 1};

// A fixed icon of the page; where the install has no such picture, the
// named resource's icon stands in (the sample art draws resources only).
std::string FixedIcon(const char* file, const char* resourceName)
{
    if (CResourceManager::GetGlobal() == nullptr || FindResourceFilePath(file) != nullptr) {
        return file;
    }
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(resourceName));
    return type ? ResolveScreenPicture(CUnitDesignsSubWnd::CLASS_NAME, type->GetIcon()) : std::string();
}
} // namespace

const std::vector<std::string>& CUnitDesignsSubWnd::GetStatNames()
{
    // Found at the first use rather than at construction: the kingdom
    // window may be made before the definitions are in.
    if (!m_StatNamesFound && GetUnitStatTypeCount() > 0) {
        m_StatNamesFound = true;
        for (int32_t grouping : DESIGNS_STAT_GROUPINGS) {
            UnitStatTypeList types;
            GetUnitStatTypesOfCategory(types, grouping, 0);
            for (const SmartPtr<CUnitStatType>& type : types) {
                m_StatNames.emplace_back(type->GetInternalName());
            }
        }
    }
    return m_StatNames;
}

void CUnitDesignsSubWnd::MakePreviewUnit()
{
    m_PreviewUnit.Reset();
    if (!m_SelectedType) {
        return;
    }
    // A display-only unit: in no list of the world or of a player, so that
    // nothing needs taking out of play; its owner's id alone gives it the
    // player's colours, upgrades and wages.
    CMobileGameObject* made = CreateUnlistedUnitObject(PREVIEW_UNIT_NAME, m_SelectedType.Get());
    m_PreviewUnit.Attach(dynamic_cast<CUnit*>(made));
    if (!m_PreviewUnit) {
        if (made != nullptr) {
            made->Release();
        }
        return;
    }
    const CWorld* world = GetWorld();
    if (world != nullptr && world->LocalPlayerIndex >= 0) {
        m_PreviewUnit->CMobileGameObject::SetOwner(world->LocalPlayerIndex);
    }
    m_PreviewUnit->InitEquipment(-1);
}

void CUnitDesignsSubWnd::ShowDesignStats()
{
    CUnit* unit = m_PreviewUnit.Get();
    if (!m_SelectedType || unit == nullptr) {
        return;
    }
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION))) {
        medallion->SetUnit(unit);
    }
    if (CCustomListBox* grid = GetStatsGrid()) {
        grid->RemoveAllEntries();
        for (const std::string& name : GetStatNames()) {
            SmartPtr<CUnitStatType> statType;
            statType.Attach(FindUnitStatType(name.c_str()));
            if (!statType) {
                continue;
            }
            auto* row = new (std::nothrow) CInfoCardStatTitleEntryWnd(grid);
            if (row == nullptr) {
                continue;
            }
            const char* icon = unit->GetStatIcon(statType.Get());
            row->SetStatValue(ResolveScreenPicture(CLASS_NAME, icon != nullptr ? icon : "").c_str(),
                              statType->GetDisplayName().c_str(), int32_t(unit->GetUnitStat(name.c_str())), true);
            SmartPtr<CUnitStatBreakdownInfoCard> card(new (std::nothrow) CUnitStatBreakdownInfoCard(unit, name.c_str()));
            if (card) {
                row->SetToolTipData(card.Get());
            }
            grid->AddEntry(row, 0, false);
        }
        if (auto* wages = new (std::nothrow) CInfoCardStatTitleEntryWnd(grid)) {
            std::string value;
            FormatNumber(value, unit->GetWages(), 1, false);
            wages->SetStat(FixedIcon(WAGE_ICON, "Gold").c_str(), GetString("Wages", 0, 0),
                           value.c_str(), CInfoCardStatTitleEntryWnd::DEFAULT_COLOUR);
            grid->AddEntry(wages, 0, false);
        }
        grid->LayoutRows();
    }
    FillCostGrid();
}

void CUnitDesignsSubWnd::FillCostGrid()
{
    CCustomListBox* grid = GetCostGrid();
    CUnit* unit = m_PreviewUnit.Get();
    if (grid == nullptr || unit == nullptr) {
        return;
    }
    grid->RemoveAllEntries();
    TTrainingCosts costs;
    FillCostsFromUnit(costs, unit, nullptr);
    // In definition order: the table's own order is by address, which
    // differs from run to run.
    std::vector<std::pair<CResourceType*, float>> ordered(costs.begin(), costs.end());
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.first->GetSequenceNumber() < b.first->GetSequenceNumber();
    });
    const auto addRow = [grid](const std::string& icon, const char* value, const char* tooltip) {
        auto* row = new (std::nothrow) CInfoCardShortStatEntryWnd(grid);
        if (row == nullptr) {
            return;
        }
        row->SetStat(icon.c_str(), value, true);
        row->SetToolTipText(tooltip);
        grid->AddEntry(row, 0, false);
    };
    for (const auto& [resource, amount] : ordered) {
        char value[32];
        std::snprintf(value, sizeof(value), "%.0f", double(amount));
        addRow(ResolveScreenPicture(CLASS_NAME, resource->GetIcon()), value, resource->GetDisplayName().c_str());
    }
    ReleaseTrainingCosts(costs);
    // The production the unit's training takes, as the design page and the
    // train window show it.
    const float turns = GetUnitLaborCost(unit, nullptr);
    if (turns != 0.0f) {
        char value[32];
        std::snprintf(value, sizeof(value), "%g", double(turns));
        const std::string tip = FormatScreenTextOrBare(
            "UnitDesignWnd: AdditionalTrainingTime", GetTableString("UnitDesignWnd", "AdditionalTrainingTime", 0, 0),
            {SFormatArg::Text(GetTableString("General", "Turns", 0, 0))});
        addRow(ResolveScreenPicture(CLASS_NAME, TRAINING_TIME_ICON), value, tip.c_str());
    }
    grid->LayoutRows();
}

void CUnitDesignsSubWnd::ShowDesignEquipment()
{
    CCustomListBox* list = GetEquipmentList();
    CUnit* unit = m_PreviewUnit.Get();
    if (list == nullptr || !m_SelectedType || unit == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    for (uint32_t index = 0; index < unit->GetEquipmentCount(); ++index) {
        SmartPtr<CGameItemType> item;
        item.Attach(unit->GetEquipmentItem(index));
        // The body's own look is no equipment the player chose.
        if (!item || item->IsHair() || item->IsClothes() || item->IsFaceItem()) {
            continue;
        }
        if (auto* row = new (std::nothrow) CUnitDesignsItemEntryWnd(list, item.Get())) {
            list->AddEntry(row, 0, false);
        }
    }
    list->LayoutRows();
}

void CUnitDesignsSubWnd::ShowDesignPerks()
{
    CCustomListBox* list = GetPerkList();
    CUnit* unit = m_PreviewUnit.Get();
    if (list == nullptr || !m_SelectedType || unit == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    std::vector<CAbilityBonusOption*> perks;
    unit->GetDisplayedAbilityBonusOptions(perks);
    for (CAbilityBonusOption* perk : perks) {
        if (auto* row = new (std::nothrow) CUnitDesignsItemEntryWnd(list, nullptr)) {
            row->SetPerkWithTrainingTurns(perk);
            list->AddEntry(row, 0, false);
        }
        perk->Release();
    }
    list->LayoutRows();
}

void CUnitDesignsSubWnd::ShowDesignPreview()
{
    CUnitSceneViewWindow* preview = GetPreview();
    if (preview == nullptr) {
        return;
    }
    CUnit* unit = m_PreviewUnit.Get();
    const int32_t stance = unit != nullptr ? CUnit::GetEquipSlotControlId(unit->GetWeaponStance())
                                           : EQUIP_IDLE_ANIMATION_TYPE;
    ShowDesignListPreview(*preview, unit, stance);
}
