// Recruiting a wandering champion: its price, whether a player may recruit
// it now, and the recruitment itself.
#include "game/Objects/NPCChamp.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Objects/GoodieHut.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace
{
constexpr const char* RECRUIT_WARNINGS_TABLE = "Warnings";
// The city tile objects of the world map.
constexpr int32_t RECRUIT_CITY_TILE_KIND = 14;
// The animation a champion plays on joining its recruiter.
constexpr int32_t RECRUITED_ANIMATION_STATUS = 16;

// A plain cast of -5 to uint64_t would give 18446744073709551611; here it gives 0, while 7 stays
// 7.
uint64_t RecruitNonNegative(int64_t value)
{
    return value > 0 ? uint64_t(value) : 0u;
}

// The first test is a negation so that a NaN, which fails the comparison, also comes out as 0. The
// upper test must precede the cast, since converting a double that does not fit int32_t is
// undefined. The fraction is cut off: 74.9 gives 74.
int32_t ClampRecruitCost(double cost)
{
    if (!(cost > 0.0)) {
        return 0;
    }
    if (cost >= double(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(cost);
}

// The text of the "Warnings" entry, formatted with the arguments; our own
// words when the tables lack it.
std::string RecruitWarning(const char* key, const char* fallback, std::initializer_list<SFormatArg> args)
{
    const char* text = FindGameText(RECRUIT_WARNINGS_TABLE, key);
    return FormatCheckedText(key, text != nullptr ? text : fallback, fallback, args);
}

// A null pointer skips that text only, so a caller may ask for one, both or neither.
void SetRecruitTexts(std::string* tooltip, std::string* message, const std::string& tooltipText,
              const std::string& messageText)
{
    if (tooltip != nullptr) {
        *tooltip = tooltipText;
    }
    if (message != nullptr) {
        *message = messageText;
    }
}
} // namespace

// Settled in order: the campaign's price, the type's free flag, the type's own price, then the
// formula. The first that applies ends the search, so a campaign price of 30 beats a type marked
// free. Without a unit type only the formula is left, with a talent of 0 and no race factor.
int32_t CNPCChamp::GetRecruitCost(int32_t charisma, float recruitingAbility, const char* recruiterRace) const
{
    const CUnitType* type = GetUnitType();
    if (type != nullptr) {
        // A campaign scenario may set the price of a champion outright.
        int32_t campaignCost = 0;
        if (GetGameContext().GetCampaignRecruitCostOverride(type->GetInternalName(), campaignCost)) {
            return std::max(campaignCost, 0);
        }
        if (type->GetNPCFreeRecruit() != 0) {
            return 0;
        }
        // Only -1 stands for no override and goes on to the formula; 0 makes the champion free,
        // and -2 is raised to 0.
        if (type->GetNPCRecruitCostOverride() != -1) {
            return std::max(type->GetNPCRecruitCostOverride(), 0);
        }
    }
    // The ability is a percentage on top of 1: 50 gives 1.5 and -25 gives 0.75, while -150 would
    // give -0.5 and is held at 0.
    double factor = double(recruitingAbility) / 100.0 + 1.0;
    if (factor < 0.0) {
        factor = 0.0;
    }
    // Null when the constants are not loaded: each figure then counts as 1.
    const SOrvaneRuleValues* rules = GetGlobalDefs();
    // An empty race on either side is not a match, so a recruiter without a race gets no same-race
    // factor from a champion without one. Case is ignored.
    if (rules != nullptr && type != nullptr && recruiterRace != nullptr && recruiterRace[0] != '\0' &&
        !type->GetRaceType().empty() && platform::EqualsNoCase(type->GetRaceType().c_str(), recruiterRace)) {
        factor *= double(rules->NPCSameRaceRecruitMultiplier);
    }
    // Whole numbers as the rule has them; a negative constant or talent
    // counts as 0 rather than wrapping round to a huge price.
    const uint64_t multiplier = RecruitNonNegative(rules != nullptr ? rules->NPCRecruitValueMultiplier : 1);
    const uint64_t battleRank = RecruitNonNegative(rules != nullptr ? rules->NPCRecruitValueMultiplier_BattleRank : 1);
    const uint64_t talentMultiplier = RecruitNonNegative(rules != nullptr ? rules->NPCRecruitValueMultiplier_Talent : 1);
    const uint64_t talent = RecruitNonNegative(type != nullptr ? type->GetNPCTalentValue() : 0);
    const uint64_t power = GetPowerRating(0, 1);
    const uint64_t divisor = uint64_t(std::max(charisma, 1));
    // Example with the constants not loaded, power 155, no talent, charisma 10: (155 + 100) / 10
    // gives 25 in whole numbers. An ability of 50 makes that 37.5, cut to 37 in the next step, and
    // a cost stat of 2 gives 74. Cutting before the stat is applied matters: the uncut product
    // would be 75. The added 100 keeps a base price even for a champion without power or talent.
    const uint64_t value = (multiplier * (power * battleRank + talentMultiplier * talent) + 100u) / divisor;
    const double base = double(uint64_t(double(value) * factor));
    return ClampRecruitCost(double(GetUnitStat("UnitStat_RecruitCost")) * base);
}

int32_t CNPCChamp::GetRecruitCostFor(const CPlayer* player, int32_t withParty) const
{
    if (player == nullptr) {
        return 0;
    }
    // The recruiter's figures are read once and used for the whole party, so leader and members
    // are priced on the same terms.
    const int32_t charisma = int32_t(player->GetSovereignStat("UnitStat_Charisma"));
    const float ability = player->GetAbilityValue("A_Recruiting");
    const char* race = player->GetRaceInternalName();
    // Summed in 64 bits because each price may already be as high as the int32_t maximum; the
    // total is brought back to that limit on return.
    int64_t cost = GetRecruitCost(charisma, ability, race);
    if (withParty != 0) {
        for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
            SmartPtr<CUnit> member;
            member.Attach(GetArmyMember(i));
            // Members that are not wandering champions add nothing to the price; Recruit destroys
            // them instead of handing them over.
            if (const auto* wanderer = dynamic_cast<const CNPCChamp*>(member.Get())) {
                cost += wanderer->GetRecruitCost(charisma, ability, race);
            }
        }
    }
    return int32_t(std::min<int64_t>(cost, std::numeric_limits<int32_t>::max()));
}

// The text is kept in m_RecruitCostText, so the returned pointer holds only until the next call on
// this champion, or until the champion is gone. Copy it to keep it longer.
const char* CNPCChamp::GetRecruitCostText(const CPlayer* player, int32_t freeOnly)
{
    const CUnitType* type = GetUnitType();
    if (player == nullptr || type == nullptr) {
        return nullptr;
    }
    const char* freeText = FindGameText("General", "DefaultNoCostRecruitText");
    // The type's own wording goes before the general one, and an empty string stands in when
    // neither exists, so that the assignments below never get a null.
    if (!type->GetNPCRecruitmentTextWhenFree().empty()) {
        freeText = type->GetNPCRecruitmentTextWhenFree().c_str();
    }
    if (freeText == nullptr) {
        freeText = "";
    }
    if (freeOnly != 0 || type->GetNPCFreeRecruit() != 0) {
        m_RecruitCostText = freeText;
        return m_RecruitCostText.c_str();
    }
    // Priced with the party, as CheckRecruitable does, so the player reads the figure that is
    // compared with the gold. A computed price of 0 shows the free text even when the type is not
    // marked free.
    const int32_t cost = GetRecruitCostFor(player, 1);
    if (cost == 0) {
        m_RecruitCostText = freeText;
    } else {
        m_RecruitCostText = FormatCheckedText("recruitment text", type->GetNPCRecruitmentText().c_str(),
                                              "Recruit for %d gold", {SFormatArg::Int(cost)});
    }
    return m_RecruitCostText.c_str();
}

int32_t CNPCChamp::RequestRecruit(int32_t playerIndex)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr || GetListenerId() == 0) {
        return 0;
    }
    // A 1 from here means only that the order was posted. The champion is unchanged until the
    // listener calls Recruit, so callers must not treat it as recruited yet.
    auto* record = new (std::nothrow) CEventData_UnitRecruit(playerIndex);
    if (record == nullptr) {
        return 0;
    }
    centre->PostTo(GetListenerId(), CEvent(CEventData_UnitRecruit::EVENT_NAME, record));
    return 1;
}

bool CNPCChamp::HasPlayerObjectNear(int32_t playerIndex) const
{
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return false;
    }
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            // One query for each of the nine tiles, centred on the champion: at (10, 10) it covers
            // 9 to 11 both ways. The search ends with the first tile that holds a match.
            std::vector<CBasicGameObject*> found;
            mapper->CollectObjectsOfKindsAtTile(GetTileX() + dx, GetTileY() + dy,
                                                {OBJECT_KIND_UNIT, RECRUIT_CITY_TILE_KIND}, found, playerIndex);
            bool near = false;
            for (CBasicGameObject* object : found) {
                // Once a match is found the remaining objects skip the test but still go through
                // the loop, because each collected object has a reference to release. Leaving
                // early would leak the rest.
                if (!near && object->GetOwner() == playerIndex && !object->IsDestroyed()) {
                    const auto* cityTile = dynamic_cast<const CCityTileObject*>(object);
                    // A unit counts by being there; a city tile counts only when one of its
                    // sub-tiles is occupied.
                    near = cityTile == nullptr || cityTile->IsAnySubTileOccupied(nullptr, true, false);
                }
                object->Release();
            }
            if (near) {
                return true;
            }
        }
    }
    return false;
}

int32_t CNPCChamp::CheckRecruitable(int32_t playerIndex, const CUnit* recruitingUnit, std::string* tooltip,
                                    std::string* message) const
{
    // Cleared first, so a refusal without a reason, such as an already recruited champion or an
    // unknown player, leaves no text from an earlier call.
    SetRecruitTexts(tooltip, message, std::string(), std::string());
    if (m_Recruited != 0) {
        return 0;
    }
    const CUnitType* type = GetUnitType();
    if (type != nullptr && type->GetNPCIsRecruitable() == 0) {
        const std::string text = RecruitWarning("CantRecruitNPC_NotRecruitable", "This champion will not join you.", {});
        SetRecruitTexts(tooltip, message, text, text);
        return 0;
    }
    if (IsInArmy()) {
        SetRecruitTexts(tooltip, message,
                 RecruitWarning("CantRecruitSubUnitTooltip", "Only the leader of a party can be recruited.", {}),
                 RecruitWarning("CantRecruitSubUnitMessage", "Recruit the leader of this party instead.", {}));
        return 0;
    }
    const CPlayer* player = PeekWorldPlayer(playerIndex);
    if (player == nullptr) {
        return 0;
    }
    const bool human = player->IsHuman() != 0;
    if (player->IsAtWarWith(GetOwner())) {
        const char* allegiance = type != nullptr ? type->GetAllegianceText().c_str() : "";
        SetRecruitTexts(tooltip, message,
                 RecruitWarning("CantRecruitWrongAllegianceTooltip", "Champions of the %s will not serve you.",
                                {SFormatArg::Text(allegiance)}),
                 RecruitWarning("CantRecruitWrongAllegianceMessage", "Champions of the %s will not serve you.",
                                {SFormatArg::Text(allegiance)}));
        return 0;
    }
    // A rating of -1 asks for nothing. Otherwise the player's ability must reach it: with a rating
    // of 4, an ability of 3 is refused and 4 passes.
    const int32_t rating = type != nullptr ? type->GetSpawnRating() : -1;
    if (rating != -1 && player->GetAbilityValue("A_NPCSpawnRating") < float(rating)) {
        // The rating selects both the technology's name and the tier shown with it: rating 4 gives
        // RecruitingTech4 and tier 7. Only the tooltip is filled here; the message stays empty.
        const char* techKey = rating == 3 ? "RecruitingTech3" : rating == 4 ? "RecruitingTech4"
                              : rating == 5 ? "RecruitingTech5" : nullptr;
        const int32_t techNumber = rating == 3 ? 5 : rating == 4 ? 7 : rating == 5 ? 9 : 0;
        const char* techName = techKey != nullptr ? FindGameText("General", techKey) : nullptr;
        if (tooltip != nullptr) {
            *tooltip = RecruitWarning("CantRecruitMoreTechsTooltip", "Research %s (tier %d) to recruit this champion.",
                                      {SFormatArg::Text(techName != nullptr ? techName : ""),
                                       SFormatArg::Int(techNumber)});
        }
        return 0;
    }

    // Nearness is judged on the world map the champion stands on.
    if (human && GetSectorMapper() != nullptr) {
        bool near = false;
        // A given unit is judged alone, even if another of the player's units is closer. Diagonals
        // count: for a champion at (10, 10), a unit at (11, 9) is near and one at (12, 10) is not.
        if (recruitingUnit != nullptr) {
            near = std::abs(recruitingUnit->GetTileX() - GetTileX()) <= 1 &&
                   std::abs(recruitingUnit->GetTileY() - GetTileY()) <= 1;
        } else {
            near = HasPlayerObjectNear(playerIndex);
        }
        if (!near) {
            // A player allowed to recruit by line of sight may be far away, but the champion's
            // tile must then not be hidden from that player. That last refusal gives no text.
            if (player->GetAllowRecruitmentLineOfSight() == 0) {
                SetRecruitTexts(tooltip, message,
                         RecruitWarning("CantRecruitTooFarTooltip", "Move a unit next to this champion to recruit it.",
                                        {}),
                         RecruitWarning("CantRecruitTooFarMessage", "You are too far away to recruit this champion.",
                                        {}));
                return 0;
            }
            const CSectorMapper* mapper = GetSectorMapper();
            if (mapper == nullptr || mapper->IsTileHiddenFromPlayer(GetTileX(), GetTileY(), playerIndex)) {
                return 0;
            }
        }
    }

    // The whole party's price must be covered, because Recruit charges the leader and then each
    // wandering member separately.
    const int32_t cost = GetRecruitCostFor(player, 1);
    if (!human || player->GetResourceAmount("Gold") >= float(cost)) {
        return 1;
    }
    const std::string text =
        RecruitWarning("CantRecruitNPC_Gold", "You need %d gold to recruit this champion.", {SFormatArg::Int(cost)});
    SetRecruitTexts(tooltip, message, text, text);
    return 0;
}

int32_t CNPCChamp::Recruit(int32_t playerIndex)
{
    CWorld* world = GetWorld();
    CPlayer* oldOwner = PeekWorldPlayer(GetOwner());
    CPlayer* recruiter = PeekWorldPlayer(playerIndex);
    // Tested before anything is paid or moved. The flag also makes a repeated order harmless: the
    // second call returns 0 without charging again.
    if (m_Recruited != 0 || world == nullptr || oldOwner == nullptr || recruiter == nullptr) {
        return 0;
    }
    // The champion stays alive through the hand-over whatever the lists do.
    SmartPtr<CUnit> self(this);
    const bool human = recruiter->IsHuman() != 0;
    const bool local = world->LocalPlayerIndex == playerIndex;
    IGamePresentation& presentation = GetGamePresentation();
    if (human) {
        // Only the leader's price is taken here, while its army is still together. Wandering
        // members pay through their own Recruit calls below; asking for the party price here would
        // charge for them twice. Computer players pay nothing.
        const int32_t cost = GetRecruitCostFor(recruiter, 0);
        if (cost != 0) {
            recruiter->AdjustResource("Gold", -float(cost), 0, 0.0f, 1);
            if (local) {
                presentation.RequestMainScreenRefresh();
            }
        }
    }

    // The party leaves the army first. Its recruitable champions follow
    // the champion into the recruiter's service; only the others leave
    // play, so no champion is destroyed and then asked to serve.
    std::vector<SmartPtr<CUnit>> party;
    // The first member is taken until none is left, since removal shortens the list. The null test
    // ends the loop should a removal hand nothing back. The party vector holds its own reference,
    // so the one handed over is released.
    while (GetArmyMemberCount() != 0) {
        CUnit* member = nullptr;
        RemoveArmyMemberAt(0, &member, 1, 0);
        if (member == nullptr) {
            break;
        }
        party.emplace_back(member);
        member->Release();
    }
    for (const SmartPtr<CUnit>& member : party) {
        if (dynamic_cast<CNPCChamp*>(member.Get()) == nullptr) {
            member->Destroy(1, 0);
        }
    }

    // The flag goes up before the hand-over, so the champion already has its new actions when it
    // reaches the recruiter.
    SetRecruited(1);
    oldOwner->TransferUnit(this, recruiter);

    for (const SmartPtr<CUnit>& member : party) {
        auto* wanderer = dynamic_cast<CNPCChamp*>(member.Get());
        if (wanderer == nullptr) {
            continue;
        }
        // The full procedure runs for each wandering member, payment and change of owner included.
        // It joins the army only afterwards, when it already serves the same player as its leader.
        wanderer->Recruit(playerIndex);
        AddArmyMember(wanderer, 1);
    }
    party.clear();

    // Comes after the party loop because the members' own calls select them too; this way the
    // leader is selected last.
    if (local) {
        SelectUnit(this, 1);
        presentation.PlaySound("Cue_RecruitedNPC_1", 0, 0);
    }
    // A champion that arrives with no moves gets one, so a human can use it this turn; one with 2
    // left keeps 2.
    if (human && GetMovesLeft() == 0) {
        SetMovesLeft(1);
        // The host tells the other machines of the move it granted.
        if (IsMultiplayerHost()) {
            SendMoveStatus(0);
        }
    }
    SetAnimationStatus(RECRUITED_ANIMATION_STATUS);

    // An id of -1 means nothing is guarded. The hut is asked only now, after the change of owner
    // and the party's hand-over, so that its check meets the final state.
    if (GetGuardedObjectId() != -1) {
        SmartPtr<CGoodieHut> hut;
        hut.Attach(world->GetGoodieHutByID(GetGuardedObjectId(), false));
        if (hut) {
            hut->CheckGuardiansGone();
        }
    }
    if (GetGameContext().IsTutorialCampaign()) {
        world->OnTutorialPhase("TutorialPhase_RecruitedChampion", 0);
    }
    return 1;
}
