/*
 * Turns a script line already split into words into requests on the game world, in two steps that
 * share the same number parsers. IsDiplomacyActionValid looks at the words alone and needs no
 * world, so it can run before a game exists. PostDiplomacyAction then finds the two players and
 * either sends a request through them or hands an offer to PostOffer. PostOffer builds a
 * CTradeDeal on the stack, fills both of its sides from the words and posts it only when every
 * item was resolved.
 */
#include "DiplomacyActions.h"

#include "tools/common/ToolArguments.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Player/Player.h"
#include "game/Player/TradeDeal.h"
#include "game/World/World.h"

#include <cstdint>

namespace
{
// Well inside int32_t, so the narrowing cast in ParseOfferAmount loses nothing.
constexpr int64_t MAX_OFFER_AMOUNT = 1000000;

// Accepts a slot number from 0 to MAX_PLAYERS - 1 and leaves player untouched on failure. A number
// in range may still name an empty slot, which PostDiplomacyAction checks.
bool ParseDiplomacyPlayer(const std::string& text, int32_t& player)
{
    int64_t number = 0;
    if (!ParseToolNumber(text.c_str(), 0, CWorld::MAX_PLAYERS - 1, number)) {
        return false;
    }
    player = int32_t(number);
    return true;
}

// Amounts start at 1, so a zero or negative number is not an amount and the word before it is not
// taken for a resource.
bool ParseOfferAmount(const std::string& text, int32_t& amount)
{
    int64_t number = 0;
    if (!ParseToolNumber(text.c_str(), 1, MAX_OFFER_AMOUNT, number)) {
        return false;
    }
    amount = int32_t(number);
    return true;
}

// Whether the word at index starts a resource item: a number follows it.
bool IsResourceItem(const std::vector<std::string>& words, size_t index)
{
    int32_t amount = 0;
    return index + 1 < words.size() && ParseOfferAmount(words[index + 1], amount);
}

// A technology item: the name of a technology definition.
int AddOfferTech(CTradeOffer& offer, const std::string& name)
{
    // The lookup hands over a reference, released here once the offer has been given the
    // technology. The result of AddTech alone tells the caller whether the item was taken.
    CTechData* tech = FindTechData(name.c_str());
    const int added = offer.AddTech(tech);
    if (tech != nullptr) {
        tech->Release();
    }
    return added;
}

// Adds the items of words[first, last) to the offer; what a treaty is worth
// is the receiver's view of it.
int AddOfferItems(CWorld& world, CTradeOffer& offer, const std::vector<std::string>& words, size_t first,
                  size_t last)
{
    // Both players come from the offer itself, so the same code fills either side of the deal.
    // PostDiplomacyAction has already turned away missing players.
    const CPlayer* giver = world.GetPlayer(offer.GetGiver());
    const CPlayer* receiver = world.GetPlayer(offer.GetReceiver());
    for (size_t index = first; index < last; ++index) {
        const std::string& name = words[index];
        // The following number decides the kind: "Gold 20" is a resource, a name without an amount
        // is tried as a treaty type and then as a technology. A treaty type therefore wins over a
        // technology of the same name.
        if (IsResourceItem(words, index)) {
            int32_t amount = 0;
            // Steps onto the amount, so the loop's own increment moves on to the next item.
            ParseOfferAmount(words[++index], amount);
            CResourceType* type = FindResourceTypeTimed(name.c_str());
            const int added = type != nullptr ? offer.AddResource(type, amount) : 0;
            if (type != nullptr) {
                type->Release();
            }
            if (added == 0) {
                EchoDebugMessage("ERROR: autoplay script: no resource %s to offer", name.c_str());
                return 0;
            }
            continue;
        }
        CTreatyType* type = FindTreatyTypeByName(name.c_str());
        if (type == nullptr) {
            if (AddOfferTech(offer, name) == 0) {
                EchoDebugMessage("ERROR: autoplay script: no treaty type or technology %s to offer", name.c_str());
                return 0;
            }
            continue;
        }
        offer.SetTreaty(type, receiver->GetTreatyPerceivedValue(type, giver));
        type->Release();
    }
    return 1;
}

// Words 0 to 2 are the command and the two players, so items start at 3. In "offer 0 1 Gold 20 for
// NAME" split is 5: the offer takes words 3 and 4, the counter offer word 6. Without "for", or
// with nothing after it, the second range is clamped to an empty one, which adds nothing and
// counts as success.
int PostOffer(CWorld& world, int32_t giver, int32_t receiver, const std::vector<std::string>& words)
{
    size_t split = 3;
    while (split < words.size() && words[split] != "for") {
        ++split;
    }
    CTradeDeal deal(&world, giver, receiver);
    if (AddOfferItems(world, deal.GetOffer(), words, 3, split) == 0 ||
        AddOfferItems(world, deal.GetCounterOffer(), words, split + 1 < words.size() ? split + 1 : words.size(),
                      words.size()) == 0) {
        return 0;
    }
    // Contact is recorded only after the deal went out, so a refused deal or an unknown item
    // leaves both players' records as they were.
    if (world.PostApplyTradeOffer(deal, giver) == 0) {
        return 0;
    }
    // As the diplomacy screen does once the deal is sent.
    world.GetPlayer(giver)->RecordDiplomaticContact(receiver);
    world.GetPlayer(receiver)->RecordDiplomaticContact(giver);
    return 1;
}
} // namespace

// The list must hold at least the command, because front() is read before the size is checked. A
// player cannot act on itself.
bool IsDiplomacyActionValid(const std::vector<std::string>& words)
{
    const std::string& command = words.front();
    int32_t a = 0;
    int32_t b = 0;
    if (words.size() < 3 || !ParseDiplomacyPlayer(words[1], a) || !ParseDiplomacyPlayer(words[2], b) || a == b) {
        return false;
    }
    if (command == "meet" || command == "war") {
        return words.size() == 3;
    }
    if (command != "offer") {
        return false;
    }
    // Each side's items: a treaty name, or a resource name and its amount;
    // one side at least gives something.
    size_t items = 0;
    // Allows one separator: a second "for" would leave its items on no clear side.
    bool separated = false;
    for (size_t index = 3; index < words.size(); ++index) {
        if (words[index] == "for") {
            if (separated) {
                return false;
            }
            separated = true;
            continue;
        }
        int32_t amount = 0;
        if (ParseOfferAmount(words[index], amount)) {
            return false;   // an amount without its resource
        }
        // Skips the amount together with its resource, so "Gold 20" counts as one item and the
        // check above meets only amounts that follow no name.
        index += IsResourceItem(words, index) ? 1 : 0;
        ++items;
    }
    // "offer 0 1 for" ends here with no items and is refused.
    return items > 0;
}

// Expects words that passed IsDiplomacyActionValid: the parse results are not looked at again, and
// a command other than "meet" or "war" is handled as an offer.
int PostDiplomacyAction(CWorld& world, const std::vector<std::string>& words)
{
    int32_t a = 0;
    int32_t b = 0;
    ParseDiplomacyPlayer(words[1], a);
    ParseDiplomacyPlayer(words[2], b);
    CPlayer* first = world.GetPlayer(a);
    CPlayer* second = world.GetPlayer(b);
    if (first == nullptr || second == nullptr) {
        EchoDebugMessage("ERROR: autoplay script: \"%s\" names a player the game does not have", words[0].c_str());
        return 0;
    }
    const std::string& command = words.front();
    if (command == "meet") {
        // Each side meets the other, as when their units first see each other.
        const int posted = first->RequestFirstContact(b, world.TurnNumber);
        // The second request is made only when the first was accepted, and the action counts as
        // posted only when both were.
        return posted != 0 && second->RequestFirstContact(a, world.TurnNumber) != 0 ? 1 : 0;
    }
    if (command == "war") {
        return first->RequestDeclareWarOn(b, 1) != 0 ? 1 : 0;
    }
    return PostOffer(world, a, b, words);
}
