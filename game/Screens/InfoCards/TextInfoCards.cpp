#include "game/Screens/InfoCards/TextInfoCards.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Defs/TechData.h"
#include "game/Player/Player.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <cmath>

namespace
{
constexpr const char* TEXT_CARD_TABLE = "MainGameWnd";
constexpr const char* TEXT_CARD_TURNS_LEFT_KEY = "TechCard_TurnsLeft";
constexpr const char* TEXT_CARD_TURNS_LEFT_FALLBACK = "%d turns left";
// The tax cards' figures: the resources a tax rate moves.
constexpr const char* TEXT_CARD_TAX_RESOURCES[] = {"Gold", "Research"};

CPlayer* TextCardPlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    return world != nullptr && index >= 0 ? world->GetPlayer(index) : nullptr;
}

CPlayer* TextCardLocalPlayer()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

std::string TextCardNumber(float value, bool isSigned)
{
    std::string text;
    FormatNumber(text, value == 0.0f ? 0.0f : value, 1, isSigned);
    return text;
}

// "<label>: <value>"; our own format over texts.
std::string TextCardStatLine(const char* label, const std::string& value)
{
    return FormatScreenText("a card's line", "%s: %s", "%s: %s",
                            {SFormatArg::Text(label), SFormatArg::Text(value.c_str())});
}
} // namespace

void CTextInfoCard::MarkChanged()
{
    BuildText();
    SetRefresh(1);
}

CTaxRateInfoCard::CTaxRateInfoCard(const char* rate, const char* compareWith)
    : m_Rate(rate != nullptr ? rate : ""), m_CompareWith(compareWith != nullptr ? compareWith : "")
{
    SetCardName(m_Rate + "_" + m_CompareWith);
    BuildText();
}

void CTaxRateInfoCard::BuildText()
{
    SmartPtr<CTaxRateDef> rate;
    rate.Attach(FindTaxRateDefByName(m_Rate.c_str()));
    SmartPtr<CTaxRateDef> other;
    if (!m_CompareWith.empty()) {
        other.Attach(FindTaxRateDefByName(m_CompareWith.c_str()));
    }
    if (!rate) {
        SetText("");
        return;
    }
    std::string text = rate->GetDisplayName();
    CPlayer* local = TextCardLocalPlayer();
    for (const char* resource : TEXT_CARD_TAX_RESOURCES) {
        if (local == nullptr) {
            break;
        }
        const char* label = GetResourceTypeDisplayNameByType(resource);
        const float value = local->CalculateResourcePerTurn(resource, rate.Get());
        std::string figure = TextCardNumber(value, true);
        if (other) {
            const float change = value - local->CalculateResourcePerTurn(resource, other.Get());
            figure += " (" + TextCardNumber(change, true) + ")";
        }
        text += "\n" + TextCardStatLine(label != nullptr ? label : resource, figure);
    }
    SetText(text.c_str());
}

CTechDataInfoCard::CTechDataInfoCard(const CTechData* tech, const CPlayer* player, int32_t turnsLeft)
    : m_TechName(tech != nullptr ? tech->GetInternalName() : ""),
      m_DisplayName(tech != nullptr ? tech->GetDisplayName() : ""),
      m_PlayerIndex(player != nullptr ? player->GetPlayerIndex() : -1), m_TurnsLeft(turnsLeft)
{
    SetCardName(m_TechName);
    BuildText();
}

void CTechDataInfoCard::BuildText()
{
    std::string text = m_DisplayName.empty() ? m_TechName : m_DisplayName;
    if (m_TurnsLeft >= 0) {
        const char* format = classEditFieldWin::GetTableString(TEXT_CARD_TABLE, TEXT_CARD_TURNS_LEFT_KEY, 1, 0);
        text += "\n" + FormatScreenText("CTechDataInfoCard: TechCard_TurnsLeft",
                                        format != nullptr ? format : TEXT_CARD_TURNS_LEFT_FALLBACK,
                                        TEXT_CARD_TURNS_LEFT_FALLBACK, {SFormatArg::Int(m_TurnsLeft)});
    }
    SetText(text.c_str());
}

CPlayerAbilityBreakdownInfoCard::CPlayerAbilityBreakdownInfoCard(const CPlayer* player, const char* abilityName)
    : m_PlayerIndex(player != nullptr ? player->GetPlayerIndex() : -1),
      m_AbilityName(abilityName != nullptr ? abilityName : "")
{
    SetCardName(m_AbilityName);
    BuildText();
}

void CPlayerAbilityBreakdownInfoCard::BuildText()
{
    SmartPtr<CPlayerAbilityType> ability;
    ability.Attach(FindPlayerAbilityTypeByName(m_AbilityName.c_str()));
    const CPlayer* player = TextCardPlayer(m_PlayerIndex);
    std::string text = ability ? ability->GetDisplayName() : m_AbilityName;
    if (player != nullptr) {
        const float value = player->GetAbilityValue(m_AbilityName.c_str());
        text = TextCardStatLine(text.c_str(), std::to_string(int64_t(value)));
    }
    SetText(text.c_str());
}
