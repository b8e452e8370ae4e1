/*
 * Turns an order given as words, such as "move 0 12 30 40", into the request the game's own
 * screens would make for it. One table ties an order's name to the form of its arguments and to
 * the function that posts it; IsScriptOrderValid reads the form, and PostScriptOrder calls the
 * function. The posting functions index the words and convert numbers without checking them again,
 * so the words must have passed IsScriptOrderValid first. Each looks up the unit or city named,
 * asks the game whether the action is allowed where such a check exists, and then makes the
 * request. A refusal made before the request is kept apart from a request that answered zero.
 */
#include "ScriptOrders.h"

#include "tools/common/ToolArguments.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellTargetReason.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/Objects/NPCChamp.h"
#include "game/World/World.h"

#include <cstdint>
#include <sstream>

namespace
{
// Bounds the X and Y words at parsing, well inside int32_t. It says nothing of the size of the
// map: a tile within this limit may still lie outside the world.
constexpr int64_t MAX_ORDER_TILE = 100000;

// Posts the order of valid words through its request.
using ScriptOrderPoster = EScriptOrderResult (*)(CWorld& world, const std::vector<std::string>& words,
                                                  std::string& reason);

// Converts a word already checked by IsScriptOrderValid, which is why the parser's answer is not
// looked at here. The range ends at INT32_MAX, so a parsed number loses nothing in the cast to
// int32_t.
int32_t ScriptNumber(const std::string& text)
{
    int64_t value = -1;
    ParseToolNumber(text.c_str(), 0, INT32_MAX, value);
    return int32_t(value);
}

// The giving player's unit of that id, held; null (reason set) for none or
// another's.
SmartPtr<CUnit> ScriptUnit(CWorld& world, const std::vector<std::string>& words, size_t at, std::string& reason)
{
    SmartPtr<CUnit> unit;
    // Attach takes over the reference GetUnitByID hands out. The unit is let go on the refusing
    // path as well, when the SmartPtr leaves scope.
    unit.Attach(world.GetUnitByID(ScriptNumber(words[at])));
    // words[1] is the giving player in every order. A missing unit and another player's unit get
    // the same reason, so a script cannot tell them apart by the text.
    if (!unit || unit->GetOwner() != ScriptNumber(words[1])) {
        reason = "no unit " + words[at] + " of player " + words[1];
        return SmartPtr<CUnit>();
    }
    return unit;
}

// The city named by words[2] if the giving player owns it, otherwise null with the reason set. The
// pointer comes back raw with a reference the caller must take over; the callers here do so with
// Attach.
CCity* ScriptCity(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    CCity* city = world.GetCityByID(ScriptNumber(words[2]));
    if (city == nullptr || city->GetOwnerPlayerId() != ScriptNumber(words[1])) {
        // The raw pointer has no owner yet, so another player's city must be released by hand
        // before null is returned, or its reference would leak.
        if (city != nullptr) {
            city->Release();
        }
        reason = "no city " + words[2] + " of player " + words[1];
        return nullptr;
    }
    return city;
}

// Maps a request's answer to a result: any nonzero value is posted, zero is not posted. The reason
// is not touched, so a request that answers zero adds no text of its own.
EScriptOrderResult ScriptPosted(int32_t posted)
{
    return posted != 0 ? SCRIPT_ORDER_POSTED : SCRIPT_ORDER_NOT_POSTED;
}

EScriptOrderResult PostFoundKingdom(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    if (!unit) {
        return SCRIPT_ORDER_REFUSED;
    }
    // Asked before the request so that a script gets a refusal with a reason instead of a bare
    // "not posted".
    if (!unit->MayFoundKingdom()) {
        reason = "the kingdom may not be founded now";
        return SCRIPT_ORDER_REFUSED;
    }
    return ScriptPosted(unit->RequestFoundKingdom());
}

// For "move 0 12 30 40" the unit is 12, of player 0, and the destination tile is 30, 40. Whether
// the unit can reach the tile is not examined here.
EScriptOrderResult PostMove(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    if (!unit) {
        return SCRIPT_ORDER_REFUSED;
    }
    return ScriptPosted(unit->RequestSetDestination(ScriptNumber(words[3]), ScriptNumber(words[4]), nullptr, 0));
}

EScriptOrderResult PostJoin(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    // The second unit is looked up only when the first was found, so the reason still names the
    // first one that failed. Both must belong to the giving player.
    const SmartPtr<CUnit> other = unit ? ScriptUnit(world, words, 3, reason) : SmartPtr<CUnit>();
    if (!unit || !other) {
        return SCRIPT_ORDER_REFUSED;
    }
    // Not "issued here": the unit has not joined yet, so every machine, this
    // one too, joins it when the request arrives.
    return ScriptPosted(unit->RequestJoinArmy(other.Get(), 0));
}

EScriptOrderResult PostQueue(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    SmartPtr<CCity> city;
    city.Attach(ScriptCity(world, words, reason));
    if (!city) {
        return SCRIPT_ORDER_REFUSED;
    }
    // The type is looked up before the city is asked, so a misspelt name is reported as such even
    // in a city that may not build at the moment.
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(words[3].c_str()));
    if (!type) {
        reason = "no improvement type " + words[3];
        return SCRIPT_ORDER_REFUSED;
    }
    // The city's text goes into a local string and is copied only on refusal, so an order that
    // passes leaves the reason empty.
    std::string why;
    if (city->CanPerformAction(CCity::CITY_ACTION_BUILD, &why) == 0) {
        reason = why;
        return SCRIPT_ORDER_REFUSED;
    }
    CImprovementBuildInfo details;
    details.SetTile(ScriptNumber(words[4]), ScriptNumber(words[5]), SubTileData(1), 0);
    return ScriptPosted(city->RequestQueueImprovement(type.Get(), details, 1, 1));
}

EScriptOrderResult PostEject(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    SmartPtr<CCity> city;
    city.Attach(ScriptCity(world, words, reason));
    if (!city) {
        return SCRIPT_ORDER_REFUSED;
    }
    return ScriptPosted(city->RequestEjectStationedUnits());
}

// CanPerformAction writes straight into the reason here. The fallback text works because
// PostScriptOrder cleared the reason beforehand; leftover text would hide it.
EScriptOrderResult PostRaze(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    SmartPtr<CCity> city;
    city.Attach(ScriptCity(world, words, reason));
    if (!city) {
        return SCRIPT_ORDER_REFUSED;
    }
    // The city actions' own reason (table "CityActions"), or the unlock.
    if (city->CanPerformAction(CCity::CITY_ACTION_RAZE, &reason) == 0) {
        if (reason.empty()) {
            reason = "razing is not unlocked";
        }
        return SCRIPT_ORDER_REFUSED;
    }
    return ScriptPosted(city->RequestRazeCity());
}

// Two separate checks: the design must exist by name, and the city must be allowed to train at
// all. Neither asks whether this city may train this design; that is left to the request.
EScriptOrderResult PostTrain(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    SmartPtr<CCity> city;
    city.Attach(ScriptCity(world, words, reason));
    if (!city) {
        return SCRIPT_ORDER_REFUSED;
    }
    SmartPtr<CUnitType> design;
    design.Attach(FindUnitTypeByName(words[3].c_str()));
    if (!design) {
        reason = "no unit design " + words[3];
        return SCRIPT_ORDER_REFUSED;
    }
    if (city->CanPerformAction(CCity::CITY_ACTION_TRAIN, &reason) == 0) {
        if (reason.empty()) {
            reason = "training is not allowed in the city";
        }
        return SCRIPT_ORDER_REFUSED;
    }
    // The grouping is named by its troop count, as the training screen
    // does; 0 (left out) trains the design in its own grouping.
    const int32_t grouping = words.size() > 4 ? ScriptNumber(words[4]) : 0;
    return ScriptPosted(city->RequestTrainUnit(words[3].c_str(), grouping));
}

EScriptOrderResult PostRush(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    SmartPtr<CCity> city;
    city.Attach(ScriptCity(world, words, reason));
    if (!city) {
        return SCRIPT_ORDER_REFUSED;
    }
    if (city->CanPerformAction(CCity::CITY_ACTION_RUSH, &reason) == 0) {
        if (reason.empty()) {
            reason = "nothing to rush, or rushing is not unlocked";
        }
        return SCRIPT_ORDER_REFUSED;
    }
    int32_t valid = 1;
    // The cost reported by the city is handed back to it in the request. When the city marks the
    // cost as not valid, no request is made and the zero becomes "not posted", not a refusal.
    const float cost = city->GetRushCost(&valid);
    return ScriptPosted(valid != 0 ? city->RequestRushProduction(cost) : 0);
}

EScriptOrderResult PostCancelTraining(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    SmartPtr<CCity> city;
    city.Attach(ScriptCity(world, words, reason));
    if (!city) {
        return SCRIPT_ORDER_REFUSED;
    }
    const int32_t index = ScriptNumber(words[3]);
    // Indexes count from 0: with three entries 0, 1 and 2 pass and 3 is refused, and an empty
    // queue refuses every index. No lower bound is tested because a valid word is never negative.
    if (index >= city->GetTrainingQueueLength()) {
        reason = "no training entry " + words[3];
        return SCRIPT_ORDER_REFUSED;
    }
    return ScriptPosted(city->RequestCancelTraining(index));
}

EScriptOrderResult PostAttackCity(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    if (!unit) {
        return SCRIPT_ORDER_REFUSED;
    }
    SmartPtr<CCity> city;
    // ScriptCity would not do here, as it accepts only the giver's own cities. This lookup wants
    // the opposite: a city whose owner differs from the unit's.
    city.Attach(world.GetCityByID(ScriptNumber(words[3])));
    if (!city || city->GetOwnerPlayerId() == unit->GetOwner()) {
        reason = "no foreign city " + words[3];
        return SCRIPT_ORDER_REFUSED;
    }
    // As on the map: a unit attacks the city it stands next to.
    const int32_t x = city->GetHubTileX();
    const int32_t y = city->GetHubTileY();
    // Chebyshev distance is the larger of the two axis distances, so exactly 1 means one of the
    // eight tiles around the hub. With the hub at 11, 11 a unit at 10, 10 passes; one at 9, 11 has
    // distance 2 and is refused, and so is one on the hub itself with 0.
    if (CBasicGameObject::ComputeTileDistance(unit->GetTileX(), unit->GetTileY(), x, y,
                                              CBasicGameObject::METRIC_CHEBYSHEV) != 1) {
        reason = "unit " + words[2] + " is not next to city " + words[3];
        return SCRIPT_ORDER_REFUSED;
    }
    // The attack waits its turn among the pending battles, as a unit's
    // attack on the map does.
    return ScriptPosted(unit->RequestInitiateBattle(nullptr, city.Get(), x, y, 0, nullptr, 0));
}

// ---- Items and equipment: each through the request its screen makes ----
EScriptOrderResult PostUpgrade(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    if (!unit) {
        return SCRIPT_ORDER_REFUSED;
    }
    // The script gives the game's own action number. Anything but the two equipment upgrades is
    // turned away here, so this order cannot be used to reach other unit actions.
    const int32_t kind = ScriptNumber(words[3]);
    if (kind != CUnit::ACTION_UPGRADE_WEAPONS && kind != CUnit::ACTION_UPGRADE_ARMOR) {
        reason = "upgrade kind " + words[3] + " is neither 23 (weapons) nor 24 (armour)";
        return SCRIPT_ORDER_REFUSED;
    }
    if (unit->CanAffordEquipmentUpgrade(kind, &reason) == 0) {
        return SCRIPT_ORDER_REFUSED;
    }
    // The request's outcome is not read, so "posted" here means that the checks passed and the
    // request was made. The other orders that return SCRIPT_ORDER_POSTED outright work the same
    // way.
    unit->RequestUpgradeEquipment(kind);
    return SCRIPT_ORDER_POSTED;
}

// The unit's first personal item of the type, with a reference; null
// (reason set) when it carries none.
CGameItem* ScriptPersonalItem(const CUnit& unit, const std::string& typeName, std::string& reason)
{
    CGameItem* item = unit.FindPersonalItemByTypeName(typeName.c_str());
    if (item == nullptr) {
        reason = "the unit carries no " + typeName;
    }
    return item;
}

EScriptOrderResult PostEquip(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    if (!unit) {
        return SCRIPT_ORDER_REFUSED;
    }
    if (!unit->IsChampion()) {
        reason = "only champions wear personal items";
        return SCRIPT_ORDER_REFUSED;
    }
    SmartPtr<CGameItem> item;
    item.Attach(ScriptPersonalItem(*unit, words[3], reason));
    if (!item) {
        return SCRIPT_ORDER_REFUSED;
    }
    // The script names no slot: the item goes to the first slot its type lists, or to
    // ITEM_SLOT_NONE when the item has no type. The type is borrowed from the item, which stays
    // held until the request is made.
    const CGameItemType* type = item->PeekItemType();
    unit->RequestEquipItem(type != nullptr ? type->GetSlotType(0) : ITEM_SLOT_NONE, item.Get());
    return SCRIPT_ORDER_POSTED;
}

EScriptOrderResult PostUnequip(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    if (!unit) {
        return SCRIPT_ORDER_REFUSED;
    }
    const int32_t slot = ScriptNumber(words[3]);
    // ITEM_SLOT_NONE stands just past the wearable slots, so it and anything above are refused.
    // One reason covers both a unit that is no champion and a slot out of range; whether the slot
    // holds anything is not asked.
    if (!unit->IsChampion() || slot >= ITEM_SLOT_NONE) {
        reason = "only a champion's slots 0 to 11 can be emptied";
        return SCRIPT_ORDER_REFUSED;
    }
    unit->RequestUnequipItem(slot);
    return SCRIPT_ORDER_POSTED;
}

// Unlike equipping, this does not require a champion: any unit of the giver that carries an item
// of the type may use it.
EScriptOrderResult PostUseItem(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    if (!unit) {
        return SCRIPT_ORDER_REFUSED;
    }
    SmartPtr<CGameItem> item;
    item.Attach(ScriptPersonalItem(*unit, words[3], reason));
    if (!item) {
        return SCRIPT_ORDER_REFUSED;
    }
    return ScriptPosted(unit->RequestUsePersonalItem(item.Get()));
}

// The shop the unit stands at, with a reference, and the item type named;
// false (reason set) when the unit may not shop or the type is unknown.
bool ScriptShop(const CUnit& unit, const std::string& typeName, SmartPtr<CCity>& city,
                SmartPtr<CGameItemType>& type, std::string& reason)
{
    // The type is looked up first, so it may already be set when the shop check fails. Callers
    // must use city and type only after a true answer.
    type.Attach(FindGameItemType(typeName.c_str(), 0));
    if (!type) {
        reason = "no item type " + typeName;
        return false;
    }
    CCity* shop = nullptr;
    if (unit.CanShopHere(&reason, &shop) == 0) {
        if (reason.empty()) {
            reason = "the unit may not shop here";
        }
        return false;
    }
    // The reference CanShopHere handed out is taken over only on success, and from then on the
    // caller's SmartPtr releases it.
    city.Attach(shop);
    return true;
}

EScriptOrderResult PostBuy(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    SmartPtr<CCity> city;
    SmartPtr<CGameItemType> type;
    // The unit is tested first because the shop check dereferences it. Neither the price nor the
    // shop's stock is looked at here.
    if (!unit || !ScriptShop(*unit, words[3], city, type, reason)) {
        return SCRIPT_ORDER_REFUSED;
    }
    unit->RequestPurchaseItem(type->GetInternalName(), city.Get(), 1);
    return SCRIPT_ORDER_POSTED;
}

EScriptOrderResult PostSell(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    SmartPtr<CCity> city;
    SmartPtr<CGameItemType> type;
    if (!unit || !ScriptShop(*unit, words[3], city, type, reason)) {
        return SCRIPT_ORDER_REFUSED;
    }
    // The item is fetched only to prove that the unit carries one and to give a reason if not. The
    // request itself names the type, not this item.
    SmartPtr<CGameItem> item;
    item.Attach(ScriptPersonalItem(*unit, type->GetInternalName(), reason));
    if (!item) {
        return SCRIPT_ORDER_REFUSED;
    }
    unit->RequestSellItem(type->GetInternalName(), city.Get());
    return SCRIPT_ORDER_POSTED;
}

EScriptOrderResult PostHandOver(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    const SmartPtr<CUnit> other = unit ? ScriptUnit(world, words, 3, reason) : SmartPtr<CUnit>();
    if (!unit || !other) {
        return SCRIPT_ORDER_REFUSED;
    }
    SmartPtr<CGameItem> item;
    item.Attach(ScriptPersonalItem(*unit, words[4], reason));
    if (!item) {
        return SCRIPT_ORDER_REFUSED;
    }
    // Without a COUNT word one item is handed over. words[5] may be read only after the size test,
    // since the argument is optional.
    const int32_t count = words.size() > 5 ? ScriptNumber(words[5]) : 1;
    unit->RequestTradeItemToUnit(words[4].c_str(), other.Get(), count);
    return SCRIPT_ORDER_POSTED;
}

// A unit action as the action bar gives it: validated at the unit's tile
// (the refusal's text is the reason), then carried out.
EScriptOrderResult PostUnitAction(CWorld& world, const std::vector<std::string>& words, int32_t action,
                                  std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    if (!unit) {
        return SCRIPT_ORDER_REFUSED;
    }
    const int32_t player = ScriptNumber(words[1]);
    if (unit->ValidateActionAtOwnTile(action, 0, 1, &reason, player, 1, nullptr) == 0) {
        if (reason.empty()) {
            reason = "unit " + words[2] + " may not take action " + std::to_string(action) + " here";
        }
        return SCRIPT_ORDER_REFUSED;
    }
    // The validation was given the reason to write into, so any text it left while allowing the
    // action is dropped before the result is returned.
    reason.clear();
    return ScriptPosted(unit->PerformUnitAction(action, 0, player));
}

EScriptOrderResult PostBuildTown(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    return PostUnitAction(world, words, CUnit::ACTION_BUILD_TOWN, reason);
}

// Founding an outpost has no action of its own here: it is the general improvement action, with
// the unit's tile deciding whether it is allowed.
EScriptOrderResult PostFoundOutpost(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    return PostUnitAction(world, words, CUnit::ACTION_BUILD_IMPROVEMENT, reason);
}

EScriptOrderResult PostFortify(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    return PostUnitAction(world, words, CUnit::ACTION_FORTIFY, reason);
}

// The action opens the confirmation box; the script answers it as the
// player would, and the confirmation asks for the unit alone.
EScriptOrderResult PostDisband(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const EScriptOrderResult shown = PostUnitAction(world, words, CUnit::ACTION_DISBAND, reason);
    if (shown != SCRIPT_ORDER_POSTED) {
        return shown;
    }
    // PostUnitAction has already let go of its own reference, so the unit is looked up anew.
    // Should it no longer be there, the order ends as a refusal with the lookup's reason.
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    return unit ? ScriptPosted(unit->RequestDisband(0, 0)) : SCRIPT_ORDER_REFUSED;
}

// The unit's level-up perk: the one named, or the first of the offer the
// game drew for it; refused without a pending level-up or for a perk the
// offer does not hold.
EScriptOrderResult PostPerk(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    if (!unit) {
        return SCRIPT_ORDER_REFUSED;
    }
    const std::vector<std::string>& offer = unit->OfferLevelUpPerks();
    if (offer.empty()) {
        reason = "unit " + words[2] + " has no perk to choose";
        return SCRIPT_ORDER_REFUSED;
    }
    // A copy, not a reference into the offer, so the name stays good whatever happens to the
    // unit's list. The default passes through the same test as a named perk.
    const std::string perk = words.size() > 3 ? words[3] : offer.front();
    if (!unit->IsPerkOffered(perk.c_str())) {
        reason = "perk " + perk + " is not offered to unit " + words[2];
        return SCRIPT_ORDER_REFUSED;
    }
    unit->RequestApplyUnitPerk(perk.c_str());
    return SCRIPT_ORDER_POSTED;
}

// The unit casts the spell at the tile, checked as the spell book checks it.
EScriptOrderResult PostCast(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    if (!unit) {
        return SCRIPT_ORDER_REFUSED;
    }
    CSpellRepository* repository = GetSpellRepository();
    SmartPtr<CSpellDef> spell;
    // Without a repository the spell stays null and the order is refused just below. That is what
    // lets the last line use the repository without testing it again.
    spell.Attach(repository != nullptr ? repository->FindSpell(words[3].c_str()) : nullptr);
    if (!spell) {
        reason = "no spell " + words[3];
        return SCRIPT_ORDER_REFUSED;
    }
    std::string why;
    // The checks run from the general to the particular: whether the unit can cast this spell,
    // whether it is available now, and then whether the tile is a proper target. The reason
    // therefore names the first obstacle.
    if (unit->CanCastSpell(spell.Get()) == 0) {
        reason = "unit " + words[2] + " cannot cast " + words[3];
        return SCRIPT_ORDER_REFUSED;
    }
    if (unit->GetActionAvailability(spell.Get(), 0, 0, &why, nullptr) == 0) {
        reason = why.empty() ? "spell " + words[3] + " is not available" : why;
        return SCRIPT_ORDER_REFUSED;
    }
    const int32_t x = ScriptNumber(words[4]);
    const int32_t y = ScriptNumber(words[5]);
    CSpellTargetReason target;
    // The target rules report a key rather than finished text, so the reason shows that key after
    // the tile's coordinates.
    if (CSpellWorldTargetRules(*spell, world).ValidateTargetTile(unit.Get(), x, y, &target) == 0) {
        reason = "tile " + words[4] + " " + words[5] + " refused: " + target.GetKey();
        return SCRIPT_ORDER_REFUSED;
    }
    return ScriptPosted(repository->CastSpellAtTile(unit.Get(), spell->GetInternalName(), x, y, 0, 1, 1));
}

// The champion is not the giver's yet: any recruitable champion of that id,
// checked as the recruit button checks it before the request goes out.
EScriptOrderResult PostRecruit(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    SmartPtr<CUnit> unit;
    unit.Attach(world.GetUnitByID(ScriptNumber(words[2])));
    // The cast gives null both for an unknown id and for a unit that is no such champion, so one
    // test covers the two. The pointer is borrowed; unit must outlive its use.
    auto* champion = dynamic_cast<CNPCChamp*>(unit.Get());
    if (champion == nullptr) {
        reason = "no recruitable champion " + words[2];
        return SCRIPT_ORDER_REFUSED;
    }
    // The player here is the one recruiting, not an owner to compare with. This is the one order
    // whose first object need not belong to the giver.
    const int32_t player = ScriptNumber(words[1]);
    std::string tooltip;
    if (champion->CheckRecruitable(player, nullptr, &tooltip, nullptr) == 0) {
        reason = tooltip.empty() ? "champion " + words[2] + " may not be recruited now" : tooltip;
        return SCRIPT_ORDER_REFUSED;
    }
    return ScriptPosted(champion->RequestRecruit(player));
}

// A caravan sets out for another city's hub, to trade with it.
EScriptOrderResult PostTrade(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    const SmartPtr<CUnit> unit = ScriptUnit(world, words, 2, reason);
    if (!unit) {
        return SCRIPT_ORDER_REFUSED;
    }
    if (!unit->IsCaravan()) {
        reason = "unit " + words[2] + " is no caravan";
        return SCRIPT_ORDER_REFUSED;
    }
    SmartPtr<CCity> city;
    city.Attach(world.GetCityByID(ScriptNumber(words[3])));
    if (!city) {
        reason = "no city " + words[3];
        return SCRIPT_ORDER_REFUSED;
    }
    // Trading is posted as a plain move to the hub tile, through the same request as PostMove. The
    // city's owner is not checked.
    return ScriptPosted(unit->RequestSetDestination(city->GetHubTileX(), city->GetHubTileY(), nullptr, 0));
}

// One row of the order table. The arguments text is both what the user is shown and what the
// checker parses, and its word i is the poster's words[i + 2]; the text and the poster's indexes
// must change together.
struct SScriptOrder
{
    const char* name;
    // The arguments after the player: numbers UNIT, OTHER, CITY, X, Y,
    // INDEX, GROUPING, KIND, SLOT, COUNT; words NAME, TYPE, DESIGN; a last one in brackets
    // may be left out.
    const char* arguments;
    ScriptOrderPoster poster;
};

// A new order needs a row here and a poster above. Bracketed arguments must come last, since words
// are matched to kinds by position, and their poster must test words.size() before reading them.
constexpr SScriptOrder SCRIPT_ORDERS[] = {
    {"found-kingdom", "UNIT [NAME]", PostFoundKingdom},
    {"move", "UNIT X Y", PostMove},
    {"join", "UNIT OTHER", PostJoin},
    {"queue", "CITY TYPE X Y", PostQueue},
    {"train", "CITY DESIGN [GROUPING]", PostTrain},
    {"rush", "CITY", PostRush},
    {"cancel-training", "CITY INDEX", PostCancelTraining},
    {"eject", "CITY", PostEject},
    {"raze", "CITY", PostRaze},
    {"attack-city", "UNIT CITY", PostAttackCity},
    {"upgrade", "UNIT KIND", PostUpgrade},
    {"equip", "UNIT TYPE", PostEquip},
    {"unequip", "UNIT SLOT", PostUnequip},
    {"use-item", "UNIT TYPE", PostUseItem},
    {"buy", "UNIT TYPE", PostBuy},
    {"sell", "UNIT TYPE", PostSell},
    {"hand-over", "UNIT OTHER TYPE [COUNT]", PostHandOver},
    {"build-town", "UNIT", PostBuildTown},
    {"found-outpost", "UNIT", PostFoundOutpost},
    {"fortify", "UNIT", PostFortify},
    {"disband", "UNIT", PostDisband},
    {"perk", "UNIT [NAME]", PostPerk},
    {"cast", "UNIT SPELL X Y", PostCast},
    {"recruit", "CHAMPION", PostRecruit},
    {"trade", "UNIT CITY", PostTrade},
};

// The whole word must match, case included. The pointer leads into the constant table, so it stays
// good for the life of the program and is never released.
const SScriptOrder* FindScriptOrder(const std::string& word)
{
    for (const SScriptOrder& order : SCRIPT_ORDERS) {
        if (word == order.name) {
            return &order;
        }
    }
    return nullptr;
}

// Checks a word's shape, not whether the thing it names exists. Kinds not listed here are taken as
// numbers from 0 to INT32_MAX, so a new kind that holds text must be added to the list or its
// words would be rejected.
bool IsScriptOrderArgumentValid(const std::string& kind, const std::string& text)
{
    int64_t value = 0;
    if (kind == "X" || kind == "Y") {
        return ParseToolNumber(text.c_str(), 0, MAX_ORDER_TILE, value);
    }
    if (kind == "NAME" || kind == "TYPE" || kind == "DESIGN" || kind == "SPELL") {
        return !text.empty();
    }
    return ParseToolNumber(text.c_str(), 0, INT32_MAX, value);
}
} // namespace

bool IsScriptOrder(const std::string& word)
{
    return FindScriptOrder(word) != nullptr;
}

// Returns 1 when the words fit the order's form, else 0. The form is filled in either case, for
// instance "move P UNIT X Y", so the caller can show what was expected; P stands for the player.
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
            // Drops the brackets: "[GROUPING]" has 10 characters, and the 8 from position 1 give
            // "GROUPING", which is then checked like any other kind.
            kind = kind.substr(1, kind.size() - 2);
            ++optional;
        }
        kinds.push_back(kind);
    }
    int64_t player = 0;
    // The size is tested first, so words[1] is there to be read. It also keeps the subtraction
    // below from wrapping around, as the sizes are unsigned.
    if (words.size() < 2 || !ParseToolNumber(words[1].c_str(), 0, CWorld::MAX_PLAYERS - 1, player)) {
        return 0;
    }
    const size_t given = words.size() - 2;
    // For "CITY DESIGN [GROUPING]" there are 3 kinds, 1 of them optional. Two given words pass, as
    // 2 + 1 is not below 3; one gives 2 and is refused, and four exceed the 3 kinds. Adding the
    // optional count avoids an unsigned subtraction.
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

// Posts words that IsScriptOrderValid has accepted; shorter ones would be read past their end by
// the posters. An unknown or empty order comes back as not posted, with an empty reason.
EScriptOrderResult PostScriptOrder(CWorld& world, const std::vector<std::string>& words, std::string& reason)
{
    // Text left from an earlier order must go first: several posters fill in their own wording
    // only when the game left the reason empty.
    reason.clear();
    const SScriptOrder* order = words.empty() ? nullptr : FindScriptOrder(words.front());
    if (order == nullptr) {
        return SCRIPT_ORDER_NOT_POSTED;
    }
    return order->poster(world, words, reason);
}
