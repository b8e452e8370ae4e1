/*
 * Builds the text of the player ability card from the model as it stands at that moment, looking
 * the player up by index on each build so that no pointer to it is kept.
 */
#include "game/Screens/InfoCards/TextInfoCards.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Player/Player.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <string>

namespace
{
CPlayer* TextCardPlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    return world != nullptr && index >= 0 ? world->GetPlayer(index) : nullptr;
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

CPlayerAbilityBreakdownInfoCard::CPlayerAbilityBreakdownInfoCard(const CPlayer* player, const char* abilityName)
    : m_PlayerIndex(player != nullptr ? player->GetPlayerIndex() : -1),
      m_AbilityName(abilityName != nullptr ? abilityName : "")
{
    SetCardName(m_AbilityName);
    // The name and index must be set before this; inside the constructor the virtual call reaches
    // this class's own BuildText.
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
        // The cast drops the fraction toward zero, so 7.9 is shown as 7; without a player the bare
        // name is the whole text.
        text = TextCardStatLine(text.c_str(), std::to_string(int64_t(value)));
    }
    SetText(text.c_str());
}
