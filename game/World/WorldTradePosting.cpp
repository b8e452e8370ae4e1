#include "game/World/World.h"

#include "engine/Core/SaveArchive.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Player/TradeDeal.h"
#include "game/World/WorldEventPost.h"

#include <new>

int CWorld::PostApplyTradeOffer(const CTradeDeal& deal, int32_t playerIndex)
{
    if (PassesOwnerGuard(playerIndex) == 0) {
        return 0;
    }
    return PostWorldEvent(*this, CEventData_ApplyTradeOffer::EVENT_NAME, [&]() -> CEventData* {
        auto* record = new (std::nothrow) CEventData_ApplyTradeOffer(playerIndex);
        if (record == nullptr) {
            return nullptr;
        }
        // The deal travels in the record's block; a record whose block cannot
        // be made carries none and the listener refuses it.
        if (CSaveArchive* block = record->CreateTradeOfferBlock()) {
            deal.Write(*block);
        }
        return record;
    });
}
