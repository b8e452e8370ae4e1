#include "ScriptOrders.h"

#include "tools/common/ToolArguments.h"

#include "game/World/World.h"

#include <cstdint>
#include <sstream>

namespace
{
constexpr int64_t MAX_ORDER_TILE = 100000;

// Posts the order of valid words through its request.
using ScriptOrderPoster = EScriptOrderResult (*)(CWorld& world, const std::vector<std::string>& words);

struct SScriptOrder
{
    const char* name;
    // The arguments after the player: numbers UNIT, OTHER, CITY, X, Y,
    // INDEX, GROUPING; words NAME, TYPE, DESIGN; a last one in brackets
    // may be left out.
    const char* arguments;
    // Null while the request the order goes through is not part of the
    // game.
    ScriptOrderPoster poster;
};

// The unit requests (founding, destinations, armies) and the city requests
// (queue, training, rush, ejection, razing) are built with the units'
// orders and the cities' actions; until then every order is checked and
// reported as not available.
constexpr SScriptOrder SCRIPT_ORDERS[] = {
    {"found-kingdom", "UNIT [NAME]", nullptr},
    {"move", "UNIT X Y", nullptr},
    {"join", "UNIT OTHER", nullptr},
    {"queue", "CITY TYPE X Y", nullptr},
    {"train", "CITY DESIGN [GROUPING]", nullptr},
    {"rush", "CITY", nullptr},
    {"cancel-training", "CITY INDEX", nullptr},
    {"eject", "CITY", nullptr},
    {"raze", "CITY", nullptr},
};

const SScriptOrder* FindScriptOrder(const std::string& word)
{
    for (const SScriptOrder& order : SCRIPT_ORDERS) {
        if (word == order.name) {
            return &order;
        }
    }
    return nullptr;
}

bool IsScriptOrderArgumentValid(const std::string& kind, const std::string& text)
{
    int64_t value = 0;
    if (kind == "X" || kind == "Y") {
        return ParseToolNumber(text.c_str(), 0, MAX_ORDER_TILE, value);
    }
    if (kind == "NAME" || kind == "TYPE" || kind == "DESIGN") {
        return !text.empty();
    }
    return ParseToolNumber(text.c_str(), 0, INT32_MAX, value);
}
} // namespace

bool IsScriptOrder(const std::string& word)
{
    return FindScriptOrder(word) != nullptr;
}

int IsScriptOrderValid(const std::vector<std::string>& words, std::string& form)
{
    const SScriptOrder* order = words.empty() ? nullptr : FindScriptOrder(words.front());
    if (order == nullptr) {
        form = "an order";
        return 0;
    }
    form = std::string(order->name) + " P " + order->arguments;
    std::vector<std::string> kinds;
    size_t optional = 0;
    std::istringstream split(order->arguments);
    for (std::string kind; split >> kind;) {
        if (kind.front() == '[') {
            kind = kind.substr(1, kind.size() - 2);
            ++optional;
        }
        kinds.push_back(kind);
    }
    int64_t player = 0;
    if (words.size() < 2 || !ParseToolNumber(words[1].c_str(), 0, CWorld::MAX_PLAYERS - 1, player)) {
        return 0;
    }
    const size_t given = words.size() - 2;
    if (given > kinds.size() || given + optional < kinds.size()) {
        return 0;
    }
    for (size_t i = 0; i < given; ++i) {
        if (!IsScriptOrderArgumentValid(kinds[i], words[i + 2])) {
            return 0;
        }
    }
    return 1;
}

EScriptOrderResult PostScriptOrder(CWorld& world, const std::vector<std::string>& words)
{
    const SScriptOrder* order = words.empty() ? nullptr : FindScriptOrder(words.front());
    if (order == nullptr) {
        return SCRIPT_ORDER_NOT_POSTED;
    }
    return order->poster != nullptr ? order->poster(world, words) : SCRIPT_ORDER_NOT_AVAILABLE;
}
