// The train unit window's right-hand side: the chosen design's portrait,
// name, turns, six stats and its costs.
#include "game/Screens/TrainUnitWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "game/City/City.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/PortraitGenerator.h"
#include "game/Screens/BuildListEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The stats shown, in order: the label's stat, the stat whose breakdown
// card the three controls carry.
struct SShownStat
{
    const char* label;
    const char* card;
};
constexpr SShownStat SHOWN_STATS[CTrainUnitWnd::STAT_COUNT - 1] = {
    {"UnitStat_HitPoints", "UnitStat_HitPoints"},
    {"UnitStat_CombinedPhysicalAttack", "UnitStat_CombinedAttack"},
    {"UnitStat_CombinedPhysicalDefense", "UnitStat_DefenseDisplay"},
    {"UnitStat_Moves", "UnitStat_Moves"},
    {"UnitStat_CombatSpeed", "UnitStat_CombatSpeed"},
};
constexpr const char* GOLD_ICON = "Res_Icon_Gold.png";
constexpr const char* CARAVAN_ICON = "Caravan_Icon.png";
constexpr const char* HOURGLASS_ICON = "HourGlass_Icon.png";
constexpr uint8_t COST_SHORT_RED = 255;
// A fixed icon of the window; where the install has no such picture the
// named resource's icon stands in (the sample art draws resources only).
std::string FixedIcon(const char* file, const char* resourceName)
{
    if (CResourceManager::GetGlobal() == nullptr || FindResourceFilePath(file) != nullptr) {
        return file;
    }
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(resourceName));
    return type ? ResolveScreenPicture("CTrainUnitWnd", type->GetIcon()) : std::string();
}

const char* DetailsText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 1, 0);
    return text != nullptr ? text : "";
}

uint32_t StatLabelControl(uint32_t stat)
{
    return 21 + 3 * stat;
}

uint32_t StatIconControl(uint32_t stat)
{
    return 22 + 3 * stat;
}

uint32_t StatValueControl(uint32_t stat)
{
    return 23 + 3 * stat;
}
} // namespace

void CTrainUnitWnd::SetupStatLabels()
{
    for (uint32_t stat = 1; stat < STAT_COUNT; ++stat) {
        SetStaticText(StatLabelControl(stat), GetUnitStatDisplayName(SHOWN_STATS[stat - 1].label));
    }
    SetStaticText(StatLabelControl(STAT_COUNT), GetString("UnitStat6", 0, 0));
}

void CTrainUnitWnd::SetFixedStatIcons()
{
    for (uint32_t stat : {1u, 4u, 5u}) {
        const std::string icon = ResolveScreenPicture("CTrainUnitWnd", GetUnitStatIcon(SHOWN_STATS[stat - 1].label));
        if (!icon.empty()) {
            SetPictureFrame(StatIconControl(stat), icon.c_str(), true);
        }
    }
    SetPictureFrame(StatIconControl(STAT_COUNT), FixedIcon(GOLD_ICON, "Gold").c_str(), true);
}

void CTrainUnitWnd::ClearUnitDetails()
{
    SetStaticText(CONTROL_UNIT_NAME, "");
    SetStaticText(CONTROL_UNIT_TURNS, "");
    for (uint32_t stat = 1; stat <= STAT_COUNT; ++stat) {
        SetStatValue(stat, "");
    }
    ClearMultilayerPictureFrameLayers(CONTROL_PORTRAIT);
    HideControl(CONTROL_STATS_FRAME, true, false);
    HideControl(CONTROL_PORTRAIT_BACK, true, false);
    if (m_CostGrid != nullptr) {
        m_CostGrid->RemoveAllEntries();
    }
}

void CTrainUnitWnd::SetStatValue(uint32_t stat, const std::string& text)
{
    SetStaticText(StatValueControl(stat), text.c_str());
}

void CTrainUnitWnd::ShowUnitDetails(CBuildListEntryWnd* row)
{
    if (m_List == nullptr || (row != nullptr && row == m_ShownRow)) {
        return;
    }
    m_ShownRow = row;
    CUnit* unit = row != nullptr ? row->GetTrainingUnit() : nullptr;
    if (unit == nullptr || unit->GetUnitType() == nullptr) {
        ClearUnitDetails();
        return;
    }
    HideControl(CONTROL_STATS_FRAME, false, false);
    HideControl(CONTROL_PORTRAIT_BACK, false, false);
    SetStaticText(CONTROL_UNIT_NAME, unit->GetUnitType()->GetDisplayName().c_str());
    SetStaticText(CONTROL_UNIT_TURNS, row->GetTurnsText().c_str());
    const bool trainable = row->IsTrainable() != 0;
    SetControlDisabled(CONTROL_TRAIN, !trainable, !trainable);

    std::string portrait;
    unit->GetPortraitImage(portrait);
    // A generated portrait is a texture known by its name, not a data file.
    SmartPtr<CTextureWrapper> generated;
    generated.Attach(PortraitGenerator::FindPortraitTexture(portrait.c_str()));
    const std::string picture = generated ? portrait : ResolveScreenPicture("CTrainUnitWnd", portrait);
    ClearMultilayerPictureFrameLayers(CONTROL_PORTRAIT);
    if (!picture.empty()) {
        SetMultilayerPictureFrame(CONTROL_PORTRAIT, 1, picture.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }

    SetStatValue(1, unit->FormatUnitStat("UnitStat_HitPoints", nullptr));
    // Per troop; a unit without troops has no per-troop rating.
    const uint32_t troops = uint32_t(unit->GetTroopCount());
    if (troops == 0) {
        SetStatValue(2, "\xE2\x80\x93");
    } else {
        char text[32];
        std::snprintf(text, sizeof(text), "%d", int32_t(unit->GetCombatRating() / float(troops)));
        SetStatValue(2, text);
    }
    SetStatValue(3, unit->FormatUnitStat("UnitStat_DefenseDisplay", nullptr));
    SetStatValue(4, CUnit::FormatWholeNumberRoundedUp(float(unit->CalculateMaxMoves()) * 0.125f));
    SetStatValue(5, unit->FormatUnitStat("UnitStat_CombatSpeed", nullptr));
    char upkeep[32];
    std::snprintf(upkeep, sizeof(upkeep), "%.1f", double(unit->GetGoldUpkeep()));
    SetStatValue(6, upkeep);
    for (const auto& [stat, icon] : {std::pair<uint32_t, const std::string*>{2, &unit->GetAttackIcon()},
                                     std::pair<uint32_t, const std::string*>{3, &unit->GetDefenseIcon()}}) {
        const std::string file = ResolveScreenPicture("CTrainUnitWnd", *icon);
        SetPictureFrame(StatIconControl(stat), file.c_str(), true);
    }
    // Each stat's breakdown card on its label, icon and value; the controls
    // take their own references.
    for (uint32_t stat = 1; stat < STAT_COUNT; ++stat) {
        SmartPtr<CToolTipData> card(new CUnitStatBreakdownInfoCard(unit, SHOWN_STATS[stat - 1].card));
        for (uint32_t control : {StatLabelControl(stat), StatIconControl(stat), StatValueControl(stat)}) {
            SetControlToolTip(control, card.Get());
        }
    }
    FillCostGrid(row);
}

void CTrainUnitWnd::FillCostGrid(CBuildListEntryWnd* row)
{
    if (m_CostGrid == nullptr) {
        return;
    }
    m_CostGrid->RemoveAllEntries();
    CUnitInTraining* training = row != nullptr ? row->GetUnitInTraining() : nullptr;
    CCity* city = m_City.Get();
    if (training == nullptr) {
        return;
    }
    const auto addRow = [&](const std::string& icon, const char* value, const char* tooltip, bool short_) {
        auto* entry = new (std::nothrow) CInfoCardShortStatEntryWnd(m_CostGrid);
        if (entry == nullptr) {
            return;
        }
        entry->SetStat(icon.c_str(), value, false);
        if (short_) {
            entry->SetValueColor(COST_SHORT_RED, 0, 0, 255);
        }
        entry->SetControlToolTipText(CInfoCardShortStatEntryWnd::CONTROL_BACK, tooltip, TOOLTIP_WINDOW_BASIC);
        m_CostGrid->AddEntry(entry, 0, false);
    };
    std::vector<CResourceType*> types;
    training->GetCostResourceTypes(types);
    for (CResourceType* type : types) {
        char value[32];
        std::snprintf(value, sizeof(value), "%.0f", double(training->GetCostOf(type)));
        addRow(ResolveScreenPicture("CTrainUnitWnd", type->GetIcon()), value, type->GetDisplayName().c_str(),
               training->CanAffordCost(type, city) == 0);
        type->Release();
    }
    // A caravan's trade: its troops carry the goods.
    const uint32_t trade = training->GetCaravanTroopCount();
    if (trade != 0) {
        char value[32];
        std::snprintf(value, sizeof(value), "%g", double(trade));
        addRow(FixedIcon(CARAVAN_ICON, "Gold"), value, DetailsText("UnitDesignWnd", "TradingLabel"),
               training->CanQueueCaravan(city) == 0);
    }
    const float production = training->GetTotalCost();
    if (production != 0.0f) {
        char value[32];
        std::snprintf(value, sizeof(value), "%ld", long(std::ceil(double(production))));
        const std::string tooltip =
            FormatScreenTextOrBare("UnitDesignWnd: AdditionalTrainingTime", DetailsText("UnitDesignWnd", "AdditionalTrainingTime"),
                                   {SFormatArg::Text(DetailsText("General", "Turns"))});
        addRow(FixedIcon(HOURGLASS_ICON, "Materials"), value, tooltip.c_str(), false);
    }
    m_CostGrid->LayoutRows();
}
