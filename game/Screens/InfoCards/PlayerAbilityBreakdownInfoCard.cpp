#include "game/Screens/InfoCards/PlayerAbilityBreakdownInfoCard.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <string>

namespace
{
constexpr const char* ABILITY_CARD_NAME = "CPlayerAbilityBreakdownInfoCard";
constexpr const char* BREAKDOWN_CARD_TABLE = "PlayerAbilityBreakdownInfoCard";

const char* BreakdownCardText(const char* key)
{
    const char* text = classEditFieldWin::GetTableString(BREAKDOWN_CARD_TABLE, key, 0, 0);
    return text != nullptr ? text : "";
}

std::string BreakdownValueText(float value)
{
    std::string text;
    FormatNumber(text, value, 1, false);
    return text;
}

CPlayer* BreakdownCardPlayer(const CWorld* world, int32_t index)
{
    return world != nullptr && index >= 0 ? world->GetPlayer(index) : nullptr;
}

void AddBreakdownRow(CInfoCardWnd& window, CCustomListGrid& grid, int32_t lineType)
{
    if (CInfoCardEntryWnd* row = window.AcquireEntryWnd(lineType)) {
        grid.AddEntry(row, 0, false);
    }
}

void AddBreakdownSource(CInfoCardWnd& window, CCustomListGrid& grid, const std::string& icon, const char* label,
                        float value)
{
    if (auto* row = dynamic_cast<CInfoCardSingleStatEntryWnd*>(window.AcquireEntryWnd(SingleStat))) {
        row->SetStat(icon.c_str(), label, BreakdownValueText(value).c_str());
        grid.AddEntry(row, 0, false);
    }
}
} // namespace

CPlayerAbilityBreakdownInfoCard::CPlayerAbilityBreakdownInfoCard(int32_t playerIndex, const char* abilityName)
    : CInfoCardToolTipBase(INFO_CARD_PLAYER_ABILITY_BREAKDOWN),
      m_PlayerIndex(playerIndex),
      m_AbilityName(abilityName != nullptr ? abilityName : "")
{
    SetPlacement(INFO_CARD_BELOW_LEFT);
    SetText((std::to_string(int64_t(m_PlayerIndex)) + "_" + m_AbilityName).c_str());
}

CPlayerAbilityBreakdownInfoCard::~CPlayerAbilityBreakdownInfoCard() = default;

void CPlayerAbilityBreakdownInfoCard::Clear()
{
    m_PlayerIndex = -1;
    m_AbilityName.clear();
    m_LastTotal = 0.0f;
}

bool CPlayerAbilityBreakdownInfoCard::IsSameToolTip(const CToolTipData* other) const
{
    if (!CInfoCardToolTipBase::IsSameToolTip(other)) {
        return false;
    }
    const CPlayer* player = BreakdownCardPlayer(GetWorld(), m_PlayerIndex);
    return player == nullptr || player->GetAbilityValue(m_AbilityName.c_str()) == m_LastTotal;
}

void CPlayerAbilityBreakdownInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    const CWorld* world = GetWorld();
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    CPlayer* player = BreakdownCardPlayer(world, m_PlayerIndex);
    if (grid == nullptr || player == nullptr) {
        return;
    }
    SmartPtr<CPlayerAbilityType> ability;
    ability.Attach(FindPlayerAbilityTypeByName(m_AbilityName.c_str()));
    if (!ability) {
        EchoDebugMessage("WARNING: CPlayerAbilityBreakdownInfoCard::SetupInfoCard called with invalid ability type "
                         "name %s",
                         m_AbilityName.c_str());
        return;
    }
    grid->RemoveAllEntries();
    const char* name = m_AbilityName.c_str();
    m_LastTotal = player->GetAbilityValue(name);

    if (CInfoCardEntryWnd* head = window->AcquireEntryWnd(LargeSingleStat)) {
        SetInfoCardRowTexts(head, ResolveScreenPicture(ABILITY_CARD_NAME, ability->GetIcon()).c_str(),
                            ability->GetDisplayName().c_str(), BreakdownValueText(m_LastTotal).c_str());
        grid->AddEntry(head, 0, false);
    }
    AddBreakdownRow(*window, *grid, DividerLine);
    bool noSourceYet = true;

    const float base = player->GetFactionAbilityValue(name);
    if (base != 0.0f) {
        const char* crest = player->GetLogoName();
        const std::string label =
            FormatScreenTextOrBare("CPlayerAbilityBreakdownInfoCard: BaseFaction", BreakdownCardText("BaseFaction"),
                                   {SFormatArg::Text(player->GetFactionShortName().c_str())});
        AddBreakdownSource(*window, *grid, ResolveScreenPicture(ABILITY_CARD_NAME, crest != nullptr ? crest : ""),
                           label.c_str(), base);
        noSourceYet = false;
    }

    for (const SmartPtr<CUnit>& unit : player->HoldUnits()) {
        const float share = player->GetUnitAbilityBonus(unit.Get(), name);
        if (share == 0.0f) {
            continue;
        }
        std::string portrait;
        unit->GetPortraitImage(portrait);
        AddBreakdownSource(*window, *grid, portrait, unit->GetName().c_str(), share);
        noSourceYet = false;
    }

    const float other = player->GetExtraAbilityValue(name);
    if (other != 0.0f) {
        AddBreakdownSource(*window, *grid, std::string(), BreakdownCardText("OtherBonuses"), other);
        noSourceYet = false;
    }

    if (!ability->GetDescription().empty()) {
        if (!noSourceYet) {
            AddBreakdownRow(*window, *grid, DividerLine);
        }
        if (CInfoCardEntryWnd* text = window->AcquireEntryWnd(Text)) {
            text->SetText(ability->GetDescription().c_str());
            grid->AddEntry(text, 0, false);
        }
    }
    EqualiseInfoCardRowWidths(grid, MIN_WIDTH);
}
