// The spell book's right page: the chosen spell's picture, texts, cast
// button, casters and the column of detail rows.
#include "game/Screens/SpellBook/SpellBookWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/SpellBook/SpellBookAvailableEntry.h"
#include "game/Screens/SpellBook/SpellBookCasterEntryWnd.h"
#include "game/Screens/SpellBook/SpellBookEffectEntry.h"
#include "game/Screens/SpellBook/SpellBookLongDetailEntry.h"
#include "game/Screens/SpellBook/SpellBookUnavailableEntry.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/World.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace
{
// Ties one shard kind to the strings its cost row needs: `resource` is the type name ResourceIcon
// looks up, while `title` and `toolTip` are keys that AddDetailRows passes to GetString, not
// finished texts.
struct SShardRow
{
    CSpellDef::EShard shard;
    const char* resource;
    const char* title;
    const char* toolTip;
};

// AddDetailRows walks this table from top to bottom, so its order is the order in which the shard
// rows are added. A shard kind without a line here gets no cost row.
constexpr SShardRow SHARD_ROWS[] = {
    {CSpellDef::SHARD_AIR, "AirMana", "AirShards", "ToolTip_ReqAirShards"},
    {CSpellDef::SHARD_EARTH, "EarthMana", "EarthShards", "ToolTip_ReqEarthShards"},
    {CSpellDef::SHARD_FIRE, "FireMana", "FireShards", "ToolTip_ReqFireShards"},
    {CSpellDef::SHARD_WATER, "WaterMana", "WaterShards", "ToolTip_ReqWaterShards"},
    {CSpellDef::SHARD_LIFE, "LifeMana", "LifeShards", "ToolTip_ReqLifeShards"},
    {CSpellDef::SHARD_DEATH, "DeathMana", "DeathShards", "ToolTip_ReqDeathShards"},
};

// Truncated toward zero; a value beyond the whole numbers (a cost read as
// the largest float, a NaN) is clamped first.
int64_t WholeBookNumber(float value)
{
    // NaN is caught first because it compares false with both limits below and would reach the
    // cast, where its conversion to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // The largest int32_t, 2147483647, has no exact float and becomes 2147483648 here, so the test
    // must be >=: a value equal to the limit is already one past the largest result. Values
    // between the limits lose their fraction, 7.9 giving 7 and -0.4 giving 0.
    constexpr float limit = float(std::numeric_limits<int32_t>::max());
    if (value >= limit) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -limit) {
        return std::numeric_limits<int32_t>::min();
    }
    return int64_t(value);
}

std::string BookNumberText(int64_t value)
{
    // The longest int64_t takes 20 characters with its sign and 21 with the terminator, so the
    // text always fits.
    char text[32];
    std::snprintf(text, sizeof(text), "%" PRId64, value);
    return text;
}

std::string OneDecimal(float value)
{
    std::string text;
    FormatNumber(text, value, 1, false);
    return text;
}

// The smart pointer takes over the looked-up type and lets go of it on return; the caller gets the
// icon name as its own string. An unknown type yields an empty name, and AddDetailRows still adds
// that shard's row.
std::string ResourceIcon(const char* type)
{
    SmartPtr<CResourceType> resource;
    resource.Attach(FindResourceType(type));
    return resource ? resource->GetIcon() : std::string();
}
} // namespace

// Rebuilds the list from nothing. With a null spell or no player it ends up empty but is still
// refreshed and laid out, so the previous spell's casters do not linger.
void CSpellBookWnd::FillCasterList(const CSpellDef* spell)
{
    if (m_CasterList == nullptr) {
        return;
    }
    m_CasterList->RemoveAllEntries();
    if (spell != nullptr && m_Player != nullptr) {
        std::vector<CUnit*> casters;
        m_Player->CollectUnitsAbleToCast(spell, casters);
        for (CUnit* unit : casters) {
            if (auto* row = new (std::nothrow) CSpellBookCasterEntryWnd(m_CasterList, unit)) {
                m_CasterList->AddEntry(row, 0, false);
            }
            // CollectUnitsAbleToCast leaves the caller a reference to each unit, which
            // CastStrategicSpell gives back too. The release stands outside the allocation check
            // because a unit whose row could not be made must be let go as well.
            unit->Release();
        }
    }
    m_CasterList->RefreshAllEntries();
    m_CasterList->LayoutRows();
}

// A null row changes nothing. A row that carries no spell only resets the cast button and returns,
// so the picture, texts and lists of the spell shown before stay in place.
void CSpellBookWnd::ShowSpellDetails(CCustomListBoxEntry* row)
{
    if (row == nullptr) {
        return;
    }
    auto* spellRow = dynamic_cast<CSpellBookEntry*>(row);
    // The selection moves only when it lies on another row, so showing the row that is already
    // selected leaves the list alone.
    if (spellRow != nullptr && m_SpellList != nullptr && m_SpellList->GetSelectedEntry() != row) {
        m_SpellList->SetSelectedEntry(row, false, false);
    }
    HideControl(CONTROL_CAST_BUTTON, false, false);
    SetButtonText(CONTROL_CAST_BUTTON, GetString("CastSpell", 0, 0));
    // The button starts out disabled and a single branch below enables it, so an early return or a
    // row of another type leaves a button that cannot be pressed.
    SetControlDisabled(CONTROL_CAST_BUTTON, true, true);
    CSpellDef* spell = spellRow != nullptr ? spellRow->GetSpell() : nullptr;
    if (spell == nullptr) {
        return;
    }
    HideControl(CONTROL_SPELL_IMAGE, false, false);
    SetMultilayerPictureFrame(CONTROL_SPELL_IMAGE, 1, spell->GetImage().c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    HideControl(CONTROL_SPELL_NAME, false, false);
    SetStaticText(CONTROL_SPELL_NAME, spell->GetDisplayName().c_str());
    HideControl(CONTROL_SPELL_DESCRIPTION, false, false);
    SetStaticText(CONTROL_SPELL_DESCRIPTION, spell->GetDescription().c_str());

    if (m_DetailsList != nullptr) {
        m_DetailsList->RemoveAllEntries();
    }
    if (m_CasterList != nullptr) {
        m_CasterList->RemoveAllEntries();
    }
    CUnit* caster = GetTacticalWorldUnit();

    // This test must come before the row types: in mode 1 without a tactical caster even an
    // available row keeps the button disabled and explains why in the tooltip.
    if (!m_TacticalCaster && m_BookMode == 1) {
        SetControlToolTipText(CONTROL_CAST_BUTTON, GetString("CantCastTactical", 0, 0), 1);
    } else if (dynamic_cast<CSpellBookAvailableEntry*>(row) != nullptr) {
        SetControlDisabled(CONTROL_CAST_BUTTON, false, false);
        SetControlToolTipText(CONTROL_CAST_BUTTON, "", 1);
    } else if (auto* unavailable = dynamic_cast<CSpellBookUnavailableEntry*>(row)) {
        SetControlToolTipText(CONTROL_CAST_BUTTON, unavailable->GetReason().c_str(), 1);
    }

    // In battle the casting unit is already settled, so the caster list emptied above stays empty;
    // only a book without a tactical caster offers units here.
    if (!m_TacticalCaster) {
        FillCasterList(spell);
    }
    AddDetailRows(spell, caster);
    if (m_DetailsList != nullptr) {
        m_DetailsList->RefreshAllEntries();
        m_DetailsList->LayoutRows();
    }
}

// Adds a row only for properties that have something to show, and drops a row that cannot be
// allocated. Refreshing and laying out the list is left to ShowSpellDetails, which does both once
// after the last row; another caller would have to do the same.
void CSpellBookWnd::AddDetailRows(const CSpellDef* spell, CUnit* caster)
{
    if (m_DetailsList == nullptr || spell == nullptr) {
        return;
    }
    auto add = [this](const std::string& image, const char* title, const std::string& value, const char* toolTip) {
        if (auto* row = new (std::nothrow)
                CSpellBookEffectEntry(m_DetailsList, image.c_str(), title, value.c_str(), toolTip, 0)) {
            m_DetailsList->AddEntry(row, 0, false);
        }
    };
    auto own = [this](const char* key) { return GetString(key, 0, 0); };

    const int64_t radius = WholeBookNumber(spell->GetRadius());
    if (radius != 0) {
        add("Stat_Radius_Icon.png", own("Radius"), BookNumberText(radius), own("Tooltip_Radius"));
    }
    const CWorld* world = GetWorld();
    // With a world the range comes from the targeting rules for this caster; without one the
    // spell's own range has to do.
    const float rangeForCaster =
        world != nullptr ? CSpellWorldTargetRules(*spell, *world).GetRange(caster) : spell->GetRange();
    const int64_t range = WholeBookNumber(rangeForCaster);
    // A whole range of -1 gives no row and 0 reads as "Self". The test runs on the truncated
    // number, so 0.7 also shows as "Self" and 5.9 as 5.
    if (range != -1) {
        add("Stat_Range_Icon.png", own("Range"), range == 0 ? std::string(own("Self")) : BookNumberText(range),
            own("Tooltip_Range"));
    }
    // A cast time of 0.5 truncates to 0 and gets no row, which agrees with CastSpellFromRow: it
    // truncates the same way and charges the spell only when the result is not 0.
    const int64_t castTime = WholeBookNumber(spell->GetCastTime());
    if (castTime != 0) {
        add("Stat_CastTime_Icon.png", own("CastTime"), BookNumberText(castTime), own("Tooltip_CastTime"));
    }
    const int32_t turns = spell->GetDuration();
    if (turns >= 1) {
        const std::string value = FormatScreenText(
            "CSpellBookWnd: Duration", "%ld %s", "%ld %s",
            {SFormatArg::Int(turns), SFormatArg::Text(GetTableString("General", "Turns", 0, 0))});
        add("Duration_Icon.png", own("Duration"), value, own("Tooltip_Duration"));
    }
    if (spell->GetCooldown() != 0) {
        add("Cooldown_Icon.png", own("Cooldown"), BookNumberText(spell->GetCooldown()), own("Tooltip_Cooldown"));
    }
    if (spell->IsResistable() != 0) {
        add("Stat_IsResistable_Icon.png", own("Resistable"), std::string(), own("Tooltip_Resistable"));
    }
    for (int32_t index = 0; index < spell->GetResourceCostCount(); ++index) {
        SmartPtr<CSpellResourceCost> cost;
        cost.Attach(spell->GetResourceCost(index));
        // Only costs charged per turn belong here, as upkeep; one-time costs are passed over, and
        // so is a cost whose resource type is not found.
        if (!cost || cost->IsPerTurn() == 0) {
            continue;
        }
        SmartPtr<CResourceType> resource;
        resource.Attach(FindResourceType(cost->GetResource().c_str()));
        if (!resource) {
            continue;
        }
        const char* name = resource->GetDisplayName().c_str();
        const std::string title = FormatScreenTextOrBare("CSpellBookWnd: ResourceToMaintain",
                                                         own("ResourceToMaintain"), {SFormatArg::Text(name)});
        const std::string tip = FormatScreenTextOrBare("CSpellBookWnd: Tooltip_ResourceToMaintain",
                                                       own("Tooltip_ResourceToMaintain"), {SFormatArg::Text(name)});
        add(resource->GetIcon(), title.c_str(), OneDecimal(cost->GetAmount()), tip.c_str());
    }
    for (const auto& [statName, value] : spell->GetRequiredStats()) {
        SmartPtr<CUnitStatType> stat;
        stat.Attach(FindUnitStatType(statName.c_str()));
        if (!stat) {
            continue;
        }
        const std::string title = FormatScreenTextOrBare("CSpellBookWnd: RequiredStat", own("RequiredStat"),
                                                         {SFormatArg::Text(stat->GetDisplayName().c_str())});
        add(stat->GetIcon(), title.c_str(), OneDecimal(value), nullptr);
    }
    CTacticalWnd* battle = GetTacticalScreen();
    // The estimates appear only while the battle screen is shown and the book serves a tactical
    // unit; on the world map this row is left out.
    if (m_TacticalCaster && battle != nullptr && !battle->IsHidden(false)) {
        const int64_t minimum = WholeBookNumber(spell->EstimateMinValue(caster));
        const int64_t maximum = WholeBookNumber(spell->EstimateMaxValue(caster));
        const float total = spell->EstimateValue(caster);
        std::string value;
        // Both ends must be non-zero after truncation to form a span: 12.8 and 18.2 give "12 -
        // 18". With 0.6 and 3.9 the lower end becomes 0, so the single estimate is shown with one
        // decimal instead, and if that is 0 too the text stays empty and no row is added.
        if (minimum != 0 && maximum != 0) {
            value = BookNumberText(minimum) + " - " + BookNumberText(maximum);
        } else if (total != 0.0f) {
            value = OneDecimal(total);
        }
        if (!value.empty()) {
            if (auto* row = new (std::nothrow) CSpellBookLongDetailEntry(m_DetailsList, "Electric_D_Stat_Icon.png",
                                                                         own("Damage"), value.c_str(), nullptr, 0)) {
                m_DetailsList->AddEntry(row, 0, false);
            }
        }
    }
    for (const SShardRow& shard : SHARD_ROWS) {
        const int32_t count = spell->GetShardCost(shard.shard);
        if (count != 0) {
            add(ResourceIcon(shard.resource), own(shard.title), BookNumberText(count), own(shard.toolTip));
        }
    }
}
