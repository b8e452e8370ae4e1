#include "game/Screens/MessageBoxData.h"

#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/EnchantmentTarget.h"
#include "game/Spells/SpellDef.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* CANCEL_ENCHANTMENT_TEXTS = "CancelEnchantmentMessageBox";

// What the enchantment lies on, as the question names it: the player's
// faction, the unit's or the city's name, else the tile when both its
// coordinates are known, else nothing.
std::string CancelEnchantmentTargetText(const CActiveEnchantment& enchantment)
{
    if (enchantment.GetTargetCount() == 0) {
        return std::string();
    }
    const SEnchantmentTarget& target = enchantment.GetTarget(0);
    if (target.player != nullptr && target.player->GetFactionDisplayName() != nullptr) {
        return target.player->GetFactionDisplayName();
    }
    if (target.unit != nullptr && target.unit->GetDisplayName() != nullptr) {
        return target.unit->GetDisplayName();
    }
    if (target.city != nullptr && target.city->GetName() != nullptr) {
        return target.city->GetName();
    }
    if (target.tileX < 0 || target.tileY < 0) {
        return std::string();
    }
    char tile[48];
    std::snprintf(tile, sizeof(tile), "%ld, %ld", long(target.tileX), long(target.tileY));
    return tile;
}
} // namespace

CCancelEnchantmentMessageData::CCancelEnchantmentMessageData(int32_t playerIndex, CActiveEnchantment* enchantment)
    : m_PlayerIndex(playerIndex), m_Enchantment(enchantment)
{
    SetTitle(GetGameText(CANCEL_ENCHANTMENT_TEXTS, "Title"));
    const CSpellDef* spell = enchantment != nullptr ? enchantment->GetSpell() : nullptr;
    const std::string target = enchantment != nullptr ? CancelEnchantmentTargetText(*enchantment) : std::string();
    if (spell != nullptr && !spell->GetImage().empty()) {
        SetPicture(spell->GetImage().c_str());
    }
    const std::string message = FormatScreenTextOrBare(
        "CCancelEnchantmentMessageData: Message", GetGameText(CANCEL_ENCHANTMENT_TEXTS, "Message"),
        {SFormatArg::Text(spell != nullptr ? spell->GetDisplayName().c_str() : ""), SFormatArg::Text(target.c_str())});
    SetMessageText(message.c_str());
    SetWaitForResult(1);
}

CCancelEnchantmentMessageData::~CCancelEnchantmentMessageData() = default;

void CCancelEnchantmentMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/,
                                                       int32_t result)
{
    if (result != MESSAGE_BOX_RESULT_YES || !m_Enchantment) {
        return;
    }
    // The first answer is the only one: the enchantment is let go here.
    SmartPtr<CActiveEnchantment> enchantment(std::move(m_Enchantment));
    const CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(m_PlayerIndex) : nullptr;
    // Only the local player cancels, and only its own: the player looks the
    // enchantment up in its own list, so one that ended while the box was
    // open is no longer there and nothing is posted.
    if (player != nullptr && m_PlayerIndex == world->LocalPlayerIndex) {
        player->RequestCancelEnchantment(enchantment.Get());
    }
}
