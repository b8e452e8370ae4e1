/*
 * Turns the steps of an amount popup into changes of a diplomacy offer, one payload for resources
 * and one for knowledge. Both constructors fill the base through FillTradingPayload. From then on
 * each reported difference runs through OnValueChanged, which finds the diplomacy window and the
 * player afresh, picks the sign and passes the difference on. No running total is kept here.
 */
#include "game/Screens/BuyPopupWndMessageData_Diplomacy.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TechCategory.h"
#include "game/Player/Player.h"
#include "game/Screens/DiplomacyWnd.h"
#include "game/World/World.h"

namespace
{
// The base payload as both diplomacy payloads fill it.
void FillTradingPayload(CBuyPopupWndMessageData& payload, float available, float initial, int32_t add,
                        const platform::RECT* anchor, int32_t placeRight)
{
    const char* title = CDiplomacyWnd::GetTableString(CDiplomacyWnd::STRING_TABLE,
                                                      add != 0 ? "AddToOffer" : "RemoveFromOffer", 0, 0);
    payload.SetTitle(title);
    // The casts cut the fraction off, so the popup works in whole units: 12.9 available with 3.7
    // initial gives a start of 3 in the range 0 to 12, and 0.8 available leaves only 0.
    payload.SetInitialValue(int32_t(initial));
    payload.SetRange(0, int32_t(available));
    payload.SetAnchor(anchor);
    payload.SetPlaceRight(placeRight);
}

// The side's player, looked up now; a gone or dead one is said once per
// change and the change dropped.
CPlayer* FindTradingPlayer(int32_t playerIndex, const char* what)
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
    // A player index can outlive its player while the popup is open, so a missing world, a missing
    // player and a dead one all end in the same null result.
    if (player == nullptr || player->IsDead() != 0) {
        EchoDebugMessage("WARNING: %s: player %d is gone or dead; the change of amount is dropped", what, playerIndex);
        return nullptr;
    }
    return player;
}
} // namespace

CBuyPopupWndMessageData_DiplomacyResourceTrading::CBuyPopupWndMessageData_DiplomacyResourceTrading(
    CResourceType* type, float available, float initial, int32_t playerIndex, int32_t add,
    const platform::RECT* anchor, int32_t placeRight)
    : m_Type(type), m_Available(available), m_PlayerIndex(playerIndex), m_Add(add)
{
    FillTradingPayload(*this, available, initial, add, anchor, placeRight);
}

CBuyPopupWndMessageData_DiplomacyResourceTrading::~CBuyPopupWndMessageData_DiplomacyResourceTrading() = default;

void CBuyPopupWndMessageData_DiplomacyResourceTrading::OnValueChanged(int32_t change, int32_t /*cancelled*/)
{
    // A cancel arrives as the negated total: nothing to tell apart here.
    CDiplomacyWnd* screen = GetDiplomacyWnd();
    // The window is tested before the player, so a report that comes without a window is dropped
    // silently, with no warning logged.
    if (screen == nullptr) {
        return;
    }
    CPlayer* player = FindTradingPlayer(m_PlayerIndex, "CBuyPopupWndMessageData_DiplomacyResourceTrading");
    if (player == nullptr) {
        return;
    }
    // When adding, a step of 10 is passed on as 10; when removing, as -10. Cancel after removing
    // 30 reports -30, which is negated to 30 and restores the offer.
    screen->ChangeOfferedResource(m_Type.Get(), m_Add != 0 ? change : -change, player);
}

CBuyPopupWndMessageData_DiplomacyKnowledgeTrading::CBuyPopupWndMessageData_DiplomacyKnowledgeTrading(
    CTechCategory* category, float available, float initial, int32_t playerIndex, int32_t add,
    const platform::RECT* anchor, int32_t placeRight)
    : m_Category(category), m_Available(available), m_PlayerIndex(playerIndex), m_Add(add)
{
    FillTradingPayload(*this, available, initial, add, anchor, placeRight);
}

CBuyPopupWndMessageData_DiplomacyKnowledgeTrading::~CBuyPopupWndMessageData_DiplomacyKnowledgeTrading() = default;

void CBuyPopupWndMessageData_DiplomacyKnowledgeTrading::OnValueChanged(int32_t change, int32_t /*cancelled*/)
{
    CDiplomacyWnd* screen = GetDiplomacyWnd();
    if (screen == nullptr) {
        return;
    }
    CPlayer* player = FindTradingPlayer(m_PlayerIndex, "CBuyPopupWndMessageData_DiplomacyKnowledgeTrading");
    if (player == nullptr) {
        return;
    }
    // Same sign rule as for resources: with m_Add 0, steps of 10 and 50 pass on -10 and -50, and a
    // cancel's -60 passes on 60.
    screen->ChangeOfferedKnowledge(m_Category.Get(), m_Add != 0 ? change : -change, player);
}
