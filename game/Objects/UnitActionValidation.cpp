// Whether a unit's action may be carried out at a tile, with the text that
// explains the answer and, for the local player, a warning box.
#include "game/Objects/Unit.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/CheckedFormat.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/UnitType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace
{
constexpr const char* WARNINGS_TABLE = "Warnings";
constexpr int32_t RADIUS_ONE_TILE = 1;

// A null text means the caller wants only the yes or no; the checks can then set their reasons
// without testing for it.
void SetText(std::string* text, const std::string& value)
{
    if (text != nullptr) {
        *text = value;
    }
}

// An equipment upgrade (23 weapons, 24 armour) the owner is asked to pay:
// refused at the first cost it lacks, else its price as one list.
int32_t CheckEquipmentUpgradeCost(const CUnit& unit, CPlayer& owner, int32_t action, std::string* text)
{
    std::vector<CResourceQuantity> costs;
    unit.CalculateUpgradeCost(costs, action, nullptr);
    std::string list;
    // The first cost the owner cannot meet ends the check with its own amount and name in text, so
    // later costs go unmentioned. A cost whose resource type is missing counts as unmet, whatever
    // its amount. Holding exactly the amount is enough: 20 held against 20 asked passes.
    for (const CResourceQuantity& cost : costs) {
        SmartPtr<CResourceType> type;
        type.Attach(cost.GetResourceType());
        const char* name = cost.GetInternalName() != nullptr ? cost.GetInternalName() : "";
        if (!type || owner.GetResourceAmountOfType(type.Get()) < cost.GetAmount()) {
            SetText(text, FormatCheckedText("upgrade cost warning",
                                            GetGameText(WARNINGS_TABLE, "CantUpgradeNotEnoughResource"),
                                            "Not enough resources: %.0f %s needed",
                                            {SFormatArg::Float(cost.GetAmount()), SFormatArg::Text(name)}));
            return 0;
        }
        // The separator goes in front of each entry but the first, so two costs read as "20 name,
        // 5 name" with no comma at the end.
        if (!list.empty()) {
            list += ", ";
        }
        list += FormatCheckedText("upgrade cost entry", "%.0f %s", "%.0f %s",
                                  {SFormatArg::Float(cost.GetAmount()), SFormatArg::Text(name)});
    }
    // Any action but the weapons one takes the armour text; ValidateAction sends only these two
    // here.
    const char* key = action == CUnit::ACTION_UPGRADE_WEAPONS ? "UpgradeWeaponryCost" : "UpgradeArmorCost";
    SetText(text, FormatCheckedText("upgrade cost text", GetGameText("UnitActions", key), "Upgrade for %s",
                                    {SFormatArg::Text(list.c_str())}));
    return 1;
}

// The larger grouping's price: the owner's gold and its citizens for the
// troops added; the text names the new troops, those added and the gold.
int32_t CheckGroupUpgradeCost(const CUnit& unit, CPlayer& owner, std::string* text)
{
    float gold = 0.0f;
    int32_t troopsAdded = 0;
    int32_t newTroopCount = 0;
    // Fills all three by reference. Growing from 3 troops to 5 gives 2 added and 5 new, and it is
    // the 2 that is held against the available citizens below.
    unit.GetGroupUpgradeCost(gold, troopsAdded, newTroopCount);
    // Gold is tested before citizens, so an owner short of both reads only about gold. Nothing is
    // charged here; UpgradeGroup takes the money.
    if (owner.GetGold() < gold) {
        SetText(text, FormatCheckedText("group upgrade gold warning",
                                        GetGameText(WARNINGS_TABLE, "CantUpgradeNotEnoughGold"),
                                        "Not enough gold: %.0f needed", {SFormatArg::Float(gold)}));
        return 0;
    }
    if (owner.GetAvailableSpecialists() < troopsAdded) {
        SetText(text, FormatCheckedText("group upgrade citizens warning",
                                        GetGameText(WARNINGS_TABLE, "CantUpgradeNotEnoughCitizens"),
                                        "Not enough citizens: %d needed", {SFormatArg::Int(troopsAdded)}));
        return 0;
    }
    SetText(text, FormatCheckedText("group upgrade cost text", GetGameText("UnitActions", "UpgradeGroupCost"),
                                    "Upgrade to %d troops (%d more) for %.0f gold",
                                    {SFormatArg::Int(newTroopCount), SFormatArg::Int(troopsAdded),
                                     SFormatArg::Float(gold)}));
    return 1;
}

// Makes the same test as IsWarLevel does for CanPerformAction: 1 is permanent war, 2 is war, and
// the match is exact, so 1.5 is not war. A siege has to pass both, so a new war level must be
// added to both.
bool IsAtWarLevel(float level)
{
    return level == 1.0f || level == 2.0f;
}

// The acting player may marry the unit: its dynasty head is single and its
// sovereign of the other gender.
bool MayMarryUnit(const CUnit& unit, const CPlayer* player)
{
    if (player == nullptr) {
        return false;
    }
    const CDynasty* dynasty = player->GetDynasty();
    const CDynastyMember* head = dynasty != nullptr ? dynasty->GetHead() : nullptr;
    // A spouse id of -1 means single. A player without a dynasty or a head is not refused here and
    // goes on to the gender test.
    if (head != nullptr && head->GetSpouseID() != -1) {
        return false;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player->GetSovereign());
    const CUnitType* ownType = unit.GetUnitType();
    const CUnitType* sovereignType = sovereign ? sovereign->GetUnitType() : nullptr;
    // An unknown unit type on either side refuses, whereas MayProposeToLocalSovereign lets it
    // through; the permission is the looser of the two.
    return ownType != nullptr && sovereignType != nullptr && ownType->GetGender() != sovereignType->GetGender();
}

// The checks of the improvement the unit's build action names, at (x, y).
// popup gets the refusal for the local player's own box.
int32_t CheckImprovementSite(const CUnit& unit, CPlayer* owner, int32_t x, int32_t y, bool showPopup,
                             std::string* text, std::string* text2, std::string& popup)
{
    int32_t result = 1;
    const std::string typeName = unit.GetUnlockedImprovementName();
    SmartPtr<CImprovementType> type;
    type.Attach(typeName.empty() ? nullptr : FindImprovementTypeByName(typeName.c_str()));
    if (type) {
        SetText(text2, type->GetInternalName());
    } else {
        // A missing type already decides the answer, but the tile checks still run so that text
        // can name what is wrong with the site. Until the test near the end, type may be null.
        result = 0;
    }
    // Records the reason and hands back the 0 to return, so each refusal is one statement. The
    // checks stop at the first failure, which makes their order the priority of the messages.
    auto refuse = [&](const std::string& why) {
        SetText(text, why);
        if (showPopup) {
            popup = why;
        }
        return 0;
    };

    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t minDistance = defs != nullptr ? defs->MinDistancesBetweenOutposts : 0;
    int32_t spacing = 0;
    const CWorld* spacingWorld = GetWorld();
    // The radius is one less than the wanted distance: with MinDistancesBetweenOutposts at 4 the
    // search covers 3 tiles, so an outpost exactly 4 tiles away does not block the site.
    if (spacingWorld != nullptr && spacingWorld->FindCityImprovementInRadius(x, y, minDistance - 1, spacing) != 0) {
        return refuse(FormatCheckedText("outpost spacing warning",
                                        GetGameText(WARNINGS_TABLE, "OutpostBuildOutpostTooClose"),
                                        "Too close to another outpost: %d tiles apart, %d wanted",
                                        {SFormatArg::Int(minDistance), SFormatArg::Int(spacing)}));
    }
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    if (world->GetTileTerrainVariant(x, y) == 0) {
        return refuse(GetGameText(WARNINGS_TABLE, "CityBuildImpassableTerrain"));
    }
    if (!world->IsTileEmpty(x, y, true, true, true, true, false, false, false, true, true)) {
        return refuse(GetGameText(WARNINGS_TABLE, "CityBuildEmptyTile"));
    }
    // Needs a resolved type; without one this check is passed over and the 0 comes from the test
    // further down.
    if (type && !world->CanPlaceImprovementOnTerrain(type.Get(), x, y)) {
        return refuse(GetGameText(WARNINGS_TABLE, "CityBuildInvalidTerrain"));
    }
    const int32_t tileOwner = world->GetTileOwner(x, y);
    // An owner of -1 is unclaimed land, which is allowed. For a unit of player 2, tiles owned by
    // -1 or 2 pass and a tile of player 3 is refused.
    if (tileOwner != -1 && tileOwner != unit.GetOwner()) {
        return refuse(GetGameText(WARNINGS_TABLE, "CityBuildOwnedTile"));
    }
    if (!type) {
        return 0;
    }
    if (owner != nullptr && owner->CanAffordConstructionCost(type.Get()) == 0) {
        // A build the owner cannot pay shares the owned-tile text.
        return refuse(GetGameText(WARNINGS_TABLE, "CityBuildOwnedTile"));
    }
    // Still 1 at this point: only a missing type lowers result, and that case has returned above.
    return result;
}

// Harvesting the resource of the unit's own tile: the texts are literal.
int32_t CheckHarvest(const CUnit& unit, CPlayer& owner, std::string* text)
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    const int32_t x = unit.GetTileX();
    const int32_t y = unit.GetTileY();
    SmartPtr<CResourceHoard> hoard;
    hoard.Attach(world->FindResourceHoardAtTile(x, y, false));
    SmartPtr<CResourceType> resource;
    if (hoard) {
        resource.Attach(hoard->GetResourceType());
    }
    if (!resource) {
        SetText(text, "Can only be Used on a Resource Tile");
        return 0;
    }
    SmartPtr<CImprovement> standing;
    standing.Attach(world->GetImprovementAtTile(x, y));
    if (standing) {
        SetText(text, "This Resource is Already Being Harvested");
        return 0;
    }
    if (owner.IsResourceUnlocked(resource.Get()) == 0) {
        SetText(text, "This Resource is Unknown to the Faction");
        return 0;
    }
    if (resource->RequiresCityToHarvest() != 0) {
        SetText(text, "This Resource requires a City");
        return 0;
    }
    SmartPtr<CImprovementType> harvester;
    harvester.Attach(owner.FindBuildableImprovementForResource(resource.Get()));
    if (!harvester) {
        SetText(text, "We don't have access to the Necessary Building");
        return 0;
    }
    if (owner.CanAffordConstructionCost(harvester.Get()) == 0) {
        SetText(text, "Lack Necessary Resources to Build");
        return 0;
    }
    SetText(text, "Harvest this Resource");
    return 1;
}

// Champions of the unit's owner within one tile, the unit itself counted.
int32_t CountNearbyChampions(const CUnit& unit, COrvaneSectorMapper& mapper)
{
    std::vector<CBasicGameObject*> objects;
    mapper.CollectObjectsInRadius(unit.GetTileX(), unit.GetTileY(), RADIUS_ONE_TILE, GAME_OBJECT_KIND_UNIT,
                                  objects, unit.GetOwner());
    int32_t champions = 0;
    for (CBasicGameObject* object : objects) {
        const auto* other = dynamic_cast<const CUnit*>(object);
        if (other != nullptr && other->GetOwner() == unit.GetOwner() && other->IsChampion()) {
            ++champions;
        }
    }
    // The collected pointers carry references that this function must give back; an early return
    // above this line would leak them.
    ReleaseAllAndClear(objects);
    return champions;
}
} // namespace

// Answers 1 or 0 in three stages: CanPerformAction must agree, then with army set any member that
// validates settles it, and last the unit's own checks for the action run. A refusal in the first
// stage leaves text untouched. Refusals meant for a message box are gathered in popup and shown
// once at the end, so the cases that return directly show no box. Nothing in the game state is
// changed here, which lets callers ask before they act.
int32_t CUnit::ValidateAction(int32_t action, int32_t x, int32_t y, int32_t notLocal, int32_t argument,
                              std::string* text, int32_t playerIndex, int32_t army, std::string* text2) const
{
    CPlayer* owner = PeekWorldPlayer(GetOwner());
    if (owner == nullptr || !CanPerformAction(action, argument, army)) {
        return 0;
    }
    if (army != 0) {
        for (uint32_t index = 0; index < GetArmyMemberCount(); ++index) {
            SmartPtr<CUnit> member;
            member.Attach(GetArmyMember(index));
            // Members are asked with notLocal 1, so that a refusing member opens no box, and with
            // army 0, so that the question is not passed on again. The first member to accept ends
            // the search. When all refuse, the unit's own checks still follow and may overwrite
            // the text the members left.
            if (member && member->ValidateAction(action, x, y, 1, argument, text, playerIndex, 0, text2) != 0) {
                return 1;
            }
        }
    }

    const CWorld* world = GetWorld();
    const bool local = world != nullptr && world->LocalPlayerIndex == GetOwner();
    // A nonzero notLocal silences the box even for the local player's unit, while text is still
    // written.
    const bool showPopup = local && notLocal == 0;
    const bool campaign = GetGameContext().IsCampaign();
    int32_t result = 1;
    std::string popup;
    auto warning = [&](const char* key, bool asPopup) {
        const std::string why = GetGameText(WARNINGS_TABLE, key);
        SetText(text, why);
        if (asPopup) {
            popup = why;
        }
    };

    switch (action) {
    case ACTION_BUILD_TOWN:
    case ACTION_FOUND_KINGDOM: {
        // A closed actions tab refuses the founding, yet the site is still
        // checked so that its reasons reach the text.
        if (IsCampaignActionsTabDisabled()) {
            result = 0;
        }
        std::string reason;
        std::map<std::string, float> yields;
        bool accepted = owner->CheckCityFoundingSite(x, y, reason, yields) != 0;
        // The cost is asked only for a site that passed, so a bad site keeps its own reason. The
        // reason reaches text on acceptance as well, but popup only on refusal.
        if (accepted) {
            accepted = owner->CheckCityHubCost(&reason) != 0;
        }
        SetText(text, reason);
        if (!accepted) {
            result = 0;
            if (showPopup) {
                popup = reason;
            }
        }
        break;
    }
    case ACTION_VISIT_SHOP: result = CanShopHere(text, nullptr); break;
    case ACTION_TRADE_ITEMS: {
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        if (mapper == nullptr) {
            return 0;
        }
        // The unit counts itself, so 2 means at least one other champion of the same owner on or
        // next to its tile.
        if (CountNearbyChampions(*this, *mapper) < 2) {
            warning("CantTradeItems", true);
            result = 0;
        }
        break;
    }
    case ACTION_RECRUIT_CHAMPION: {
        const auto* wanderer = dynamic_cast<const CNPCChamp*>(this);
        // A unit that is not a CNPCChamp cannot be recruited and gets a plain 0 without text.
        // Otherwise the wanderer judges the asking player, playerIndex, and may fill both text and
        // popup.
        result = wanderer != nullptr ? wanderer->CheckRecruitable(playerIndex, nullptr, text, &popup) : 0;
        break;
    }
    case ACTION_ATTACK:
    case ACTION_AI_INFO:
    case ACTION_CAST_SPELL: return 0;
    case ACTION_HARVEST_RESOURCE: result = CheckHarvest(*this, *owner, text); break;
    case ACTION_BUILD_IMPROVEMENT:
        result = CheckImprovementSite(*this, owner, x, y, showPopup, text, text2, popup);
        break;
    case ACTION_LAY_SIEGE: {
        SmartPtr<CCity> city;
        city.Attach(FindAdjacentCity(0, 0, 0));
        result = city && IsAtWarLevel(GetOwnerRelationLevelWith(city->GetOwnerPlayerId())) ? 1 : 0;
        break;
    }
    case ACTION_PROPOSE: {
        const COrvaneDefs* defs = GetGlobalDefs();
        // playerIndex is compared as passed: -1 does not stand for the owner here, so a caller
        // that proposes must name the player.
        const bool offered = GetUnitClass() == UNIT_CLASS_NPC_CHAMP && defs != nullptr && defs->EnableDynasties != 0 &&
                             GetOwner() == playerIndex;
        result = offered && MayMarryUnit(*this, PeekWorldPlayer(playerIndex)) ? 1 : 0;
        break;
    }
    case ACTION_CANCEL_CHANNELING: return GetChannelingTurns() != 0 ? 1 : 0;
    case ACTION_UPGRADE_WEAPONS:
    case ACTION_UPGRADE_ARMOR:
    case ACTION_UPGRADE_GROUP:
        // Territory comes before price, so no cost is worked out away from home. Unclaimed land,
        // owner -1, is refused like foreign land, and the reason goes to text only, without a box.
        if (world == nullptr || world->GetTileOwner(GetTileX(), GetTileY()) != GetOwner()) {
            warning("CantUpgradeOutsideTerritory", false);
            result = 0;
        } else if (action == ACTION_UPGRADE_GROUP) {
            result = CheckGroupUpgradeCost(*this, *owner, text);
        } else {
            result = CheckEquipmentUpgradeCost(*this, *owner, action, text);
        }
        break;
    case ACTION_RENAME: return campaign ? 0 : 1;
    case ACTION_DISBAND:
        // The sovereign is tested before the champion rule, so in a campaign a sovereign gets its
        // own warning whether or not it is a champion.
        if (IsSovereign()) {
            warning("CantDisbandSov", true);
            result = 0;
        } else if (campaign && IsChampion()) {
            warning("CantDisbandChampionsInCampaign", true);
            result = 0;
        } else {
            // Quest units, city guardians and transports are refused without a text or a box, so
            // callers must rely on the returned 0.
            result = IsQuestUnit() == 0 && !IsCityGuardian() && !IsTransport() ? 1 : 0;
        }
        break;
    // Actions without a case, such as fortify, guard or build road, keep the 1 set above: the
    // permission was their whole test.
    default: break;
    }

    // Runs after the switch so that whichever case filled popup, a call shows at most one box.
    if (!popup.empty() && notLocal == 0) {
        GetGamePresentation().ShowMessageBox(GetGameText(WARNINGS_TABLE, "Warning"), popup.c_str(), nullptr, 0);
    }
    return result;
}

// The parameter order differs from ValidateAction: here argument comes before notLocal, there
// after it. Both are int32_t, so the compiler accepts a swapped pair without complaint.
int32_t CUnit::ValidateActionAtOwnTile(int32_t action, int32_t argument, int32_t notLocal, std::string* text,
                                       int32_t playerIndex, int32_t army, std::string* text2) const
{
    return ValidateAction(action, GetTileX(), GetTileY(), notLocal, argument, text, playerIndex, army, text2);
}
