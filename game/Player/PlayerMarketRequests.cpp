// The market requests a screen sends: the trade travels as a player command
// to the player's own listener, which carries it out on the game thread (in
// a networked game, on the host first).
#include "game/Player/Player.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/World/World.h"

#include <new>

namespace
{
// 1 when posted. The price is the market's now; the listener refuses a trade
// whose price the market no longer quotes.
int32_t PostMarketRequest(const CPlayer& player, const char* command, const char* name, int32_t amount, bool sell)
{
    CWorld* world = GetWorld();
    CGameEventCenter* centre = GetGameEventCenter();
    if (world == nullptr || centre == nullptr || name == nullptr || name[0] == '\0') {
        return 0;
    }
    if (amount <= 0 || amount > CPlayer::MAX_MARKET_AMOUNT) {
        EchoDebugMessage("ERROR: %s: amount %d of %s out of range", command, amount, name);
        return 0;
    }
    const float price = sell ? world->GetMarketSellPrice(name) : world->GetMarketBuyPrice(name);
    auto* record = new (std::nothrow)
        CEventData_GenericPlayerMsg(player.GetPlayerIndex(), command, name, amount, 0.0f, 0.0f, 0.0f, price);
    if (record == nullptr) {
        return 0;
    }
    CEvent event(CEventData_GenericPlayerMsg::EVENT_NAME, record);
    const uint32_t listenerId = player.GetListenerId();
    centre->PostTo(listenerId != 0 ? listenerId : INVALID_LISTENER_ID, event);
    return 1;
}
} // namespace

int32_t CPlayer::RequestSellToResourceMarket(const char* name, int32_t amount)
{
    return PostMarketRequest(*this, "SellToResourceMarket", name, amount, true);
}

int32_t CPlayer::RequestBuyFromResourceMarket(const char* name, int32_t amount)
{
    return PostMarketRequest(*this, "BuyFromResourceMarket", name, amount, false);
}
