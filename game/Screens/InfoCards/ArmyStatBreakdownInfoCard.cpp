/*
 * Builds the card for one stat of an army from an id and a stat name, holding no unit pointer
 * between showings. Each time it is shown, SetupInfoCard looks up the leader and the stat type,
 * then asks the leader for the total and the list of members in one call. The rows follow in a
 * fixed order: total, members, description. The constructor also turns id and name into the card's
 * text key.
 */
#include "game/Screens/InfoCards/ArmyStatBreakdownInfoCard.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitStatEffect.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/StatBreakdownRows.h"
#include "game/World/World.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

namespace
{
// A member's share: "7/10" of hit points, a bare value for the stats the
// army takes from one member (moves, sight), "+3" for a summed stat.
std::string ArmyMemberValueText(const std::string& statName, const SArmyStatEffect& member)
{
    std::string value;
    FormatNumber(value, member.value, 1, false);
    // The stat is matched by its internal name; a name not tested here falls through to the summed
    // form with a plus sign. For hit points the member's own hitPoints go before the slash and the
    // stat value after it.
    if (statName == "UnitStat_HitPoints") {
        return std::to_string(member.hitPoints) + "/" + value;
    }
    if (statName == "UnitStat_Moves" || statName == "UnitStat_Sight") {
        return value;
    }
    return "+" + value;
}
} // namespace

CArmyStatBreakdownInfoCard::CArmyStatBreakdownInfoCard(const CUnit* armyUnit, const char* statName)
    : CInfoCardToolTipBase(INFO_CARD_ARMY_STAT_BREAKDOWN),
      m_ArmyUnitId(armyUnit != nullptr ? armyUnit->GetObjectID() : -1), m_StatName(statName != nullptr ? statName : "")
{
    // Leader 42 with UnitStat_Moves gives "42_UnitStat_Moves_Army". snprintf cuts a longer key to
    // the buffer, so a long stat name cannot overrun it.
    char key[160];
    std::snprintf(key, sizeof(key), "%" PRId64 "_%s_Army", int64_t(m_ArmyUnitId), m_StatName.c_str());
    SetText(key);
}

CArmyStatBreakdownInfoCard::~CArmyStatBreakdownInfoCard() = default;

void CArmyStatBreakdownInfoCard::Clear()
{
    m_ArmyUnitId = -1;
    m_StatName.clear();
}

void CArmyStatBreakdownInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    const CWorld* world = GetWorld();
    if (window == nullptr || world == nullptr) {
        return;
    }
    SmartPtr<CUnit> leader;
    leader.Attach(world->GetUnitByID(m_ArmyUnitId));
    CCustomListGrid* grid = window->GetListGrid();
    if (!leader || grid == nullptr) {
        return;
    }
    // Old rows go only once leader and grid are known, but before the stat type is looked up: a
    // missing leader leaves the grid as it was, an unknown stat leaves it empty.
    grid->RemoveAllEntries();
    SmartPtr<CUnitStatType> statType;
    statType.Attach(FindUnitStatType(m_StatName.c_str()));
    if (!statType) {
        EchoDebugMessage("WARNING: CUnitStatBreakdownInfoCard::SetupInfoCard called with invalid unit stat tyep %s",
                         m_StatName.c_str());
        return;
    }
    std::vector<SArmyStatEffect> members;
    const float total = leader->GetArmyStat(m_StatName.c_str(), &members);

    if (CInfoCardEntryWnd* head = window->AcquireEntryWnd(LargeSingleStat)) {
        // The total is shown as a whole number while the member rows are formatted with one
        // decimal, so the visible shares need not add up to the heading.
        SetInfoCardRowTexts(head, StatBreakdownPicture(statType->GetIcon()).c_str(), statType->GetDisplayName().c_str(),
                            CUnit::FormatWholeNumberRoundedUp(total).c_str());
        AppendStatBreakdownRow(*grid, head);
    }
    // Without members their divider is left out too, so the heading and the description are not
    // parted by two lines.
    if (!members.empty()) {
        AppendStatBreakdownRow(*grid, window->AcquireEntryWnd(DividerLine));
        for (const SArmyStatEffect& member : members) {
            if (auto* row = dynamic_cast<CInfoCardSingleStatEntryWnd*>(window->AcquireEntryWnd(SingleStat))) {
                row->SetStat(nullptr, member.name.c_str(), ArmyMemberValueText(m_StatName, member).c_str());
                AppendStatBreakdownRow(*grid, row);
            }
        }
    }
    AppendStatBreakdownRow(*grid, window->AcquireEntryWnd(DividerLine));
    if (CInfoCardEntryWnd* description = window->AcquireEntryWnd(Text)) {
        description->SetText(statType->GetDescription().c_str());
        AppendStatBreakdownRow(*grid, description);
    }
    FinishStatBreakdownCard(*grid);
}
