/*
 * Keeps named quantities in one table and derives prices from them: the scarcer a name is against
 * the total gold, the dearer it gets.
 */
#include "game/World/World.h"

#include <string>

void CWorld::AddToNamedValue(const char* name, int32_t amount)
{
    if (name == nullptr) {
        return;
    }
    // A new name starts at the amount itself.
    NamedValues[name] += float(amount);
}

float CWorld::GetMarketQuantity(const char* name) const
{
    if (name == nullptr) {
        return 0.0f;
    }
    const auto found = NamedValues.find(name);
    return found != NamedValues.end() ? found->second : 0.0f;
}

float CWorld::GetMarketBuyPrice(const char* name) const
{
    constexpr float EMPTY_MARKET_PRICE = 1000.0f;
    constexpr float MIN_PRICE = 1.0f;
    float total = GetTotalGold();
    if (total == 0.0f) {
        total = 1.0f;
    }
    const float quantity = GetMarketQuantity(name);
    if (quantity <= 0.0f) {
        return EMPTY_MARKET_PRICE;
    }
    // With 500 gold, a quantity of 20 costs 25 each, while 1000 would give 0.5 and is raised to 1.
    const float price = total / quantity;
    return price < MIN_PRICE ? MIN_PRICE : price;
}

float CWorld::GetMarketSellPrice(const char* name) const
{
    return GetMarketBuyPrice(name) * 0.5f;
}
