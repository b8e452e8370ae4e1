/*
 * Builds the Yes/No question asked before a move or attack that would open a war, and carries out
 * the answer. AskDeclareWar makes the record and queues it; its constructor picks the text;
 * OnMessageBoxResult later acts on the moving and attacked objects held since then. Once a
 * question is handled, the references are dropped and the other player's index becomes -1, so a
 * second Yes returns at once.
 */
#include "game/Screens/AskDeclareWarMessageData.h"

#include "engine/BasicGameObject.h"
#include "game/OrvanePopupManager.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/GameStart.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <string>

namespace
{
constexpr const char* DECLARE_WAR_TEXTS = "Warnings";
} // namespace

CAskDeclareWarMessageData::CAskDeclareWarMessageData(CPlayer* asking, CMobileGameObject* moving,
                                                     int32_t otherPlayer, CBasicGameObject* attacked)
    : m_Asking(asking), m_Moving(moving), m_OtherPlayer(otherPlayer), m_Attacked(attacked)
{
    SetWaitForResult(1);
    SetStyle(MESSAGE_BOX_STYLE_YES_NO);
    SetTitle(GetGameText(DECLARE_WAR_TEXTS, "Warning"));
    const CWorld* world = GetWorld();
    // A negative index is never looked up. It ends in the same nameless text as an index for which
    // the world has no player.
    const CPlayer* other = world != nullptr && otherPlayer >= 0 ? world->GetPlayer(otherPlayer) : nullptr;
    if (other == nullptr) {
        SetMessageText(GetGameText(DECLARE_WAR_TEXTS, "EnterTileDeclareWarNoPlayer"));
    } else {
        const char* key = attacked != nullptr ? "AttackUnitDeclareWar" : "EnterTileDeclareWar";
        const std::string what = std::string("CAskDeclareWarMessageData: ") + key;
        const std::string message = FormatScreenTextOrBare(
            what.c_str(), GetGameText(DECLARE_WAR_TEXTS, key),
            {SFormatArg::Text(other->GetFactionShortName().c_str()), SFormatArg::Text(other->GetFactionDisplayName())});
        SetMessageText(message.c_str());
    }
    if (attacked != nullptr) {
        SetUnit(attacked);
    }
}

void CAskDeclareWarMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    // Any other result leaves the record untouched: the references stay held and the pause is not
    // lifted here.
    if (result != MESSAGE_BOX_RESULT_YES && result != MESSAGE_BOX_RESULT_NO) {
        return;
    }
    if (result == MESSAGE_BOX_RESULT_YES) {
        if (m_Asking == nullptr || m_OtherPlayer < 0 || !m_Moving) {
            return;
        }
        // The stack must still stand and be the asking player's: one that
        // died or changed hands while the box was open starts no war. Its
        // pause is let go all the same.
        if (m_Moving->IsDestroyed() || m_Moving->GetOwner() != m_Asking->GetPlayerIndex()) {
            m_Moving->SetMovementPaused(false);
            m_Moving.Reset();
            m_Attacked.Reset();
            m_OtherPlayer = -1;
            return;
        }
        // Both tiles are noted before the war request, so the comparison after it shows whether
        // the request itself displaced either object. If the attacked one stood at (12, 7) and is
        // at (12, 8) afterwards, the war stands but no attack is ordered.
        const int32_t movingX = m_Moving->GetTileX();
        const int32_t movingY = m_Moving->GetTileY();
        const int32_t attackedX = m_Attacked ? m_Attacked->GetTileX() : -1;
        const int32_t attackedY = m_Attacked ? m_Attacked->GetTileY() : -1;
        m_Asking->RequestDeclareWarOn(m_OtherPlayer, 1);
        // Null for a moving object that is not a unit; the war is still requested, only the attack
        // order is skipped.
        auto* unit = dynamic_cast<CUnit*>(m_Moving.Get());
        // The attack is ordered again only when neither moved meanwhile.
        if (m_Attacked && unit != nullptr && m_Moving->GetTileX() == movingX && m_Moving->GetTileY() == movingY &&
            m_Attacked->GetTileX() == attackedX && m_Attacked->GetTileY() == attackedY) {
            unit->RequestSetDestination(attackedX, attackedY, m_Attacked.Get(), 0);
        }
    } else if (m_Moving) {
        m_Moving->CancelMove();
    }
    // The pause ends only after the new order or the cancel has been given, and before the
    // reference needed for the call is dropped.
    if (m_Moving) {
        m_Moving->SetMovementPaused(false);
    }
    m_Moving.Reset();
    m_Attacked.Reset();
    m_OtherPlayer = -1;
}

void AskDeclareWar(CPlayer* asking, CMobileGameObject* moving, int32_t otherPlayer, CBasicGameObject* attacked)
{
    if (moving == nullptr) {
        return;
    }
    SmartPtr<CAskDeclareWarMessageData> message(
        new CAskDeclareWarMessageData(asking, moving, otherPlayer, attacked));
    QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
}
