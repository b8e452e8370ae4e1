// Building an improvement turn by turn: its cost, the turns still needed,
// the payment and refund of its resource costs, and completion. The city's
// production queue drives these calls; this file supplies the numbers.
#include "game/Objects/Improvement.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/City/CityTileObject.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <set>
#include <utility>
#include <vector>

namespace
{
constexpr float CONSTRUCTION_MAX_DEMOLISH_PERCENT = 100.0f;

// The floor on how long a build takes. Without global definitions the value comes from a
// default-built SOrvaneRuleValues, so callers still have a minimum to work with.
int32_t ConstructionMinTurns()
{
    static const SOrvaneRuleValues RULE_DEFAULTS;
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->MinTurnsToConstructOrTrain : RULE_DEFAULTS.MinTurnsToConstructOrTrain;
}

// The sight used when type and zone together give none; 0 while the global definitions are absent.
int32_t ConstructionDefaultSight()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->DefaultImprovementSightRadius : 0;
}

// A whole number of turns within an int32: costs from hostile data may need
// more turns than an int32 holds.
int32_t ConstructionTurnsOf(float exact)
{
    // The test is a negated less-than so that NaN, which fails such comparisons, lands here too.
    // float(INT32_MAX) rounds up to 2147483648, so a value that passes both tests fits the cast
    // below, while 3e9 returns INT32_MAX. Casting an out-of-range float would be undefined
    // behaviour.
    if (!(exact < float(INT32_MAX))) {
        return INT32_MAX;
    }
    if (!(exact > float(INT32_MIN))) {
        return INT32_MIN;
    }
    // The cast drops the fraction, 12.7 becoming 12; a caller that must round up applies ceil
    // first.
    return int32_t(exact);
}
} // namespace

// The labour needed, as the owner city prices it, or the type's own figure outside a city. Only
// the owner city counts here, not the served city that GetProducingCity may fall back on. The
// result can differ between calls, which is why the methods below refresh m_ConstructionCost
// instead of relying on the stored value.
float CImprovement::GetConstructionCost() const
{
    if (m_Type == nullptr) {
        return 0.0f;
    }
    CCity* city = GetOwnerCity();
    if (city == nullptr) {
        return m_Type->GetLaborToBuild();
    }
    // GetOwnerCity hands over a counted reference, so the cost is read into a local before the
    // reference is given up.
    const float cost = m_Type->GetLaborCostInCity(city);
    city->Release();
    return cost;
}

// Finds the city whose production pays for the work: the owner city, else the served city. The
// caller receives the reference and must release it; the result is null when neither city is
// found.
CCity* CImprovement::GetProducingCity() const
{
    CCity* city = GetOwnerCity();
    CWorld* world = GetWorld();
    if (city == nullptr && world != nullptr && m_ServedCityID != -1) {
        city = world->GetCityByID(m_ServedCityID);
    }
    return city;
}

// Estimates the whole build and ignores progress already made. Without both a city and a type, the
// labour is read as turns, as if one unit were done per turn, and raised to the minimum: with a
// minimum of 5, labour 12.7 gives 12 and labour 3 gives 5.
int32_t CImprovement::GetTurnsToBuild() const
{
    CCity* city = GetProducingCity();
    if (city != nullptr && m_Type != nullptr) {
        const int32_t turns = m_Type->GetTurnsToBuildInCity(city);
        city->Release();
        return turns;
    }
    // A city found for an improvement without a type skips the branch above, but its reference
    // must still be released.
    if (city != nullptr) {
        city->Release();
    }
    const int32_t minimum = ConstructionMinTurns();
    const int32_t labour = m_Type != nullptr ? ConstructionTurnsOf(m_Type->GetLaborToBuild()) : 0;
    return labour >= minimum ? labour : minimum;
}

// Gives the turns still needed. Until BeginConstruction has set m_ConstructionCostSet, the answer
// is the estimate for the whole build.
int32_t CImprovement::GetTurnsToComplete()
{
    if (m_ConstructionCostSet == 0) {
        return GetTurnsToBuild();
    }
    // Without a producing city, one unit of production per turn is assumed, so the remaining
    // labour reads directly as turns.
    float production = 1.0f;
    CCity* city = GetProducingCity();
    if (city != nullptr) {
        production = float(city->GetFloatValue("Production", 0.0));
        city->Release();
    }
    return GetTurnsToCompleteAt(production);
}

// Turns left at a given production, or -1 when production is too low to finish. With cost 100,
// progress 40 and production 25, 60 / 25 rounds up to 3 turns; if the minimum is 5 and one turn
// has passed, the 4 turns of waiting win. The stored cost is refreshed on the way, so the method
// can't be const.
int32_t CImprovement::GetTurnsToCompleteAt(float production)
{
    m_ConstructionCost = GetConstructionCost();
    const float remaining = m_ConstructionCost - m_ConstructionProgress;
    // Negated so that a NaN production also returns -1 and never reaches the division.
    if (!(production >= MIN_PRODUCTION)) {
        return -1;
    }
    // Clamped at 0 because the elapsed turns go on counting past the minimum while labour is still
    // short.
    const int32_t minimum = std::max(0, ConstructionMinTurns() - m_BuildTurnsElapsed);
    // A full bar still waits for the minimum turns.
    const int32_t turns = ConstructionTurnsOf(std::ceil(remaining / production));
    return std::max(turns, minimum);
}

// Both conditions must hold: enough labour and enough turns. Plenty of production alone can't
// finish a build early.
bool CImprovement::IsReadyToComplete()
{
    m_ConstructionCost = GetConstructionCost();
    return m_ConstructionProgress >= m_ConstructionCost && m_BuildTurnsElapsed >= ConstructionMinTurns();
}

// Books one turn of work. Each ordinary call on an unfinished build counts a turn whatever the
// amount, even 0, so calling it twice in a turn would shorten the minimum wait.
void CImprovement::AddConstructionProgress(float amount, int32_t finishNow)
{
    m_ConstructionCost = GetConstructionCost();
    const int32_t minimum = ConstructionMinTurns();
    // The same test as IsReadyToComplete: a finished build takes no more labour or turns. One that
    // has its labour but not its turns carries on, so progress can run past the cost until the
    // minimum is reached.
    if (m_ConstructionProgress >= m_ConstructionCost && m_BuildTurnsElapsed >= minimum) {
        return;
    }
    // Fills labour and turns together, since IsReadyToComplete asks for both. The completion
    // itself is left to OnConstructionComplete.
    if (finishNow != 0) {
        m_ConstructionProgress = m_ConstructionCost;
        m_BuildTurnsElapsed = minimum;
        return;
    }
    ++m_BuildTurnsElapsed;
    m_ConstructionProgress += amount;
}

void CImprovement::BeginConstruction()
{
    if (m_Type == nullptr) {
        return;
    }
    // Cost and flag are set ahead of the early returns below, so a site whose fog needs no refresh
    // still counts as begun and GetTurnsToComplete measures its remaining labour.
    m_ConstructionCost = GetConstructionCost();
    m_ConstructionCostSet = 1;
    // The fog around the site is refreshed through the owner's city, or the
    // owner itself for a site outside its cities: for the local owner's
    // sites, and for every site in a networked game.
    CPlayer* owner = GetOwnerPlayer();
    const CWorld* world = GetWorld();
    const bool local = world != nullptr && world->LocalPlayerIndex == GetOwner();
    if (owner == nullptr || (!local && !GetGameContext().IsMultiplayer())) {
        return;
    }
    SmartPtr<CCity> city;
    city.Attach(GetOwnerCity());
    // The city takes precedence and ends the method; the event further down is posted only for a
    // site without an owner city.
    if (city) {
        city->RequestCityUpdateFOW(this);
        return;
    }
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre != nullptr && owner->GetListenerId() != 0) {
        CEvent event(CEventData_CityUpdateFOW::EVENT_NAME, new (std::nothrow) CEventData_CityUpdateFOW(this));
        centre->PostTo(owner->GetListenerId(), event);
    }
}

// Lists the resource changes without applying any; DeductConstructionCostsEx does that. Entries
// are appended, so what is already in the list stays. A payment takes the modifier's Value as it
// is and a refund turns its sign: a Value of -20 charges 20, an unfinished building gives back the
// full 20, and a finished one razed at 25 percent gives back 5.
void CImprovement::CollectConstructionCostChanges(int32_t refund, float demolishPercent,
                                                  std::vector<SCostChange>& out) const
{
    if (m_Type == nullptr) {
        return;
    }
    // A stat above 100 would pay out more than the building cost, one below
    // 0 would charge again for razing.
    const float percent = std::clamp(demolishPercent, 0.0f, CONSTRUCTION_MAX_DEMOLISH_PERCENT);
    std::vector<COrvaneGameModifier*> costs;
    m_Type->GetModifiersOfType("ConstructionResourceCost", costs);
    for (COrvaneGameModifier* cost : costs) {
        // A modifier naming an unknown resource adds no entry, but its own reference is still
        // released at the end of the loop.
        CResourceType* resource = FindResourceType(cost->Attribute.c_str());
        if (resource != nullptr) {
            SCostChange change;
            change.Resource = resource->GetInternalName();
            change.Amount = cost->Value;
            if (refund != 0) {
                change.Amount = m_ConstructionComplete != 0 ? -(percent / 100.0f) * cost->Value : -cost->Value;
            }
            // Stored marks a one-time move of stock. A resource that isn't stored, or a cost taken
            // per turn, is settled by recalculating income instead.
            change.Stored = resource->IsStored() != 0 && cost->PerTurn == 0;
            change.Global = resource->IsGlobal() != 0;
            out.push_back(change);
            resource->Release();
        }
        cost->Release();
    }
}

// Applies the listed changes: 0 charges the costs, any other value returns them. It first collects
// the entries, then sends each to the player's stock, the city's stock or a recalculation.
void CImprovement::DeductConstructionCostsEx(int32_t refund)
{
    CPlayer* owner = GetOwnerPlayer();
    if (owner == nullptr) {
        EchoDebugMessage("WARNING: Trying to deduct the construction costs of improvement %s that has no player to "
                         "deduct from, guess you get this one for free...",
                         GetName().c_str());
        return;
    }
    if (m_Type == nullptr) {
        EchoDebugMessage("WARNING: Trying to deduct the construction costs of improvement %s with no improvement "
                         "type to get construction costs from",
                         GetName().c_str());
        return;
    }
    CCity* city = GetOwnerCity();
    // Without a city the percentage is 0, so razing a finished improvement returns nothing; an
    // unfinished one is still refunded in full, as its refund ignores the percentage.
    const float demolishPercent =
        city != nullptr ? city->GetStationedUnitStat("UnitStat_MaterialsFromDemolish") : 0.0f;
    std::vector<SCostChange> changes;
    CollectConstructionCostChanges(refund, demolishPercent, changes);
    for (const SCostChange& change : changes) {
        const char* name = change.Resource.c_str();
        if (change.Stored) {
            // A global resource moves in the player's stock unless the city is under siege. Then,
            // like a local resource, it is settled in the city's own record. A local resource with
            // no city to hold it changes nothing.
            if (change.Global && (city == nullptr || !city->IsUnderSiege())) {
                owner->AdjustResource(name, change.Amount, 0, 0.0f, 1);
            } else if (city != nullptr) {
                CityResourceData* record = city->FindResourceData(name);
                if (record == nullptr) {
                    // A city that has no record of the resource yet gets one starting at 0, so
                    // that the charge or refund has somewhere to land.
                    record = city->NewCityResourceData(name, 0.0f);
                }
                if (record != nullptr) {
                    record->AdjustStored(change.Amount);
                }
            }
            continue;
        }
        // A per-turn cost changes what the city and player make each turn.
        if (city != nullptr) {
            // No amount moves here: the record is only flagged, and a missing record is not
            // created.
            CityResourceData* record = city->FindResourceData(name);
            if (record != nullptr) {
                record->SetRecalcPending(1);
            }
        }
        if (change.Global) {
            owner->MarkResourcesDirty(0);
        }
    }
    if (city != nullptr) {
        city->Release();
    }
}

namespace
{
// The achievement message of a wonder: the flavour text "WorldAchievementBuilt"
// about the owner, else the table's plain message.
void ShowWonderBuiltMessage(const CPlayer& owner, const CImprovementType& type, const std::string& thumbnail)
{
    constexpr const char* TABLE = "AchievementImprovementBuilt_MessageBox";
    std::string text;
    if (CFlavorTextManager* flavour = GetFlavorTextManager()) {
        CFlavorText_GenericTagReplacer tags;
        tags.SetTagText("[FactionNameLong]", owner.GetFactionDisplayName());
        tags.SetTagText("[FactionNameShort]", owner.GetFactionShortName().c_str());
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(owner.GetSovereign());
        // Without a sovereign, [LeaderName] is left unset while the other tags are still filled.
        if (sovereign) {
            tags.SetTagText("[LeaderName]", sovereign->GetName().c_str());
        }
        tags.SetTagText("[LeaderHisHer]", owner.GetSovereignPossessive());
        if (const CWorld* world = GetWorld()) {
            tags.SetTagText("[WorldName]", world->MapName.c_str());
        }
        tags.SetTagText("[ImprovementName]", type.GetDisplayName().c_str());
        flavour->GetFlavorText("WorldAchievementBuilt", text, const_cast<CPlayer*>(&owner), nullptr, nullptr, &tags);
    }
    // Covers both a missing flavour text manager and a lookup that left the text empty.
    if (text.empty()) {
        text = GetGameText(TABLE, "Message");
    }
    GetGamePresentation().ShowAIMessage(GetGameText(TABLE, "Title"), text.c_str(), thumbnail.c_str());
}
} // namespace

namespace
{
// Whether a placed tile of the improvement is among the tiles.
bool StandsOnAny(const CImprovement& improvement, const std::set<std::pair<int32_t, int32_t>>& tiles)
{
    for (uint32_t index = 0; index < improvement.GetNumPlacedTiles(); ++index) {
        int32_t x = 0;
        int32_t y = 0;
        if (improvement.GetPlacedTile(index, &x, &y, nullptr) && tiles.count({x, y}) != 0) {
            return true;
        }
    }
    return false;
}
} // namespace

// Brings the ground in line with what stands on it. The improvement's own quadrants are marked
// free for an empty lot and taken for a building; a building then clears the empty lots on and
// around its tiles, which needs both a city and a mapper.
void CImprovement::UpdateLotOccupancy(CCity* city, bool isEmptyLot)
{
    MarkPlacedQuadrants(isEmptyLot ? 0 : 1);
    if (isEmptyLot) {
        // An empty lot covers no hoard.
        SetResourceHoard(nullptr);
        return;
    }
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (city == nullptr || mapper == nullptr) {
        return;
    }
    // A set, because the areas around neighbouring tiles overlap and each tile should be searched
    // once.
    std::set<std::pair<int32_t, int32_t>> around;
    std::vector<CGridPoint> square;
    for (uint32_t index = 0; index < GetNumPlacedTiles(); ++index) {
        int32_t x = 0;
        int32_t y = 0;
        if (GetPlacedTile(index, &x, &y, nullptr)) {
            CSectorMapper::CollectTilesInRadius(x, y, 1, square, false);
            for (const CGridPoint& tile : square) {
                around.emplace(tile.m_X, tile.m_Y);
            }
        }
    }
    // The ids first: removing a lot changes what stands on the tiles.
    std::vector<int32_t> lots;
    for (const auto& [x, y] : around) {
        std::vector<CBasicGameObject*> standing;
        mapper->CollectImprovementsAtTile(x, y, standing);
        for (CBasicGameObject* object : standing) {
            const auto* lot = dynamic_cast<const CImprovement*>(object);
            // A lot covering several tiles turns up once per tile, so its id is looked for before
            // being added. The improvement itself and lots already destroyed are passed over.
            if (lot != nullptr && lot != this && !lot->IsDestroyed() && lot->IsEmptyLot() &&
                StandsOnAny(*lot, around) &&
                std::find(lots.begin(), lots.end(), lot->GetObjectID()) == lots.end()) {
                lots.push_back(lot->GetObjectID());
            }
            // Each collected object comes with a reference, which is given up whether or not it
            // was a lot.
            object->Release();
        }
    }
    for (int32_t id : lots) {
        city->RemoveImprovement(id, 0, 1, 1, 0);
    }
}

// Turns the site into a working improvement and returns 1, or 0 when it stops early; the complete
// flag is set in either case. Sight and replaced improvements come first, then modifiers, icons
// and the requests to redraw, and lastly territory and announcements. A nonzero quiet leaves out
// one-time effects, the recount and the wonder message; a nonzero skipReport leaves out only the
// city's report.
int32_t CImprovement::OnConstructionComplete(int32_t skipReport, int32_t quiet)
{
    m_ConstructionComplete = 1;
    CWorld* world = GetWorld();
    CPlayer* owner = GetOwnerPlayer();
    if (world == nullptr || m_Type == nullptr || owner == nullptr) {
        return 0;
    }
    CCity* city = GetOwnerCity();
    if (city == nullptr && m_Type->IsCityHub() != 0) {
        // A hub's type raised in the field is an outpost no city has grown
        // from: it holds its land itself.
        ApplyZoneOfControl(0);
        return 0;
    }
    // Sets progress to the exact cost, dropping any surplus gathered while waiting for the minimum
    // turns.
    m_ConstructionProgress = GetConstructionCost();
    if (city != nullptr) {
        SetSightRadius(m_Type->GetSight());
    } else {
        // Outside a city the zone radius widens the sight: sight 2 with a zone of 3 sees 5 tiles.
        // Only a sum of 0 falls back on the default.
        const int32_t sight = m_Type->GetSight() + m_ZOCRadius;
        SetSightRadius(sight != 0 ? sight : ConstructionDefaultSight());
    }

    // An outpost upgrade that widened its outpost's zone.
    bool territoryChanged = false;
    if (m_UpgradeFromID != -1) {
        CBasicGameObject* replaced = world->GetImprovementByID(m_UpgradeFromID);
        if (replaced == nullptr) {
            EchoDebugMessage("WARNING: CImprovement::OnConstructionComplete for improvement upgrade %s failed to find "
                             "an improvement to replace",
                             m_Type->GetDisplayName().c_str());
        } else {
            // If the id leads back to this improvement, it must not destroy itself.
            if (replaced != this) {
                replaced->SetDestroyed(true, true);
            }
            replaced->Release();
        }
    } else if (m_AttachedToOutpostID != -1) {
        CBasicGameObject* found = world->GetImprovementByID(m_AttachedToOutpostID);
        CImprovement* outpost = dynamic_cast<CImprovement*>(found);
        if (outpost != nullptr) {
            outpost->RequestRebuild(true);
            if (m_Type->GetZOCMinRadius() > 0) {
                // The addition gains its outpost more land: a radius of 3 and a type minimum of 1
                // make 4. The outpost's sight follows the new radius.
                outpost->m_ZOCRadius += m_Type->GetZOCMinRadius();
                outpost->SetSightRadius(outpost->m_ZOCRadius);
                outpost->ApplyZoneOfControl(0);
                territoryChanged = true;
            }
        }
        // Released through the pointer as found, since the cast yields null for an object of
        // another class while the reference is still held.
        if (found != nullptr) {
            found->Release();
        }
    }

    if (city != nullptr) {
        // A finished improvement lends the city its modifiers; a quiet
        // completion (a loaded or founding one) leaves out the effects that
        // create things, made when it was first built.
        city->ApplyImprovementModifiers(this, 0, quiet);
    } else {
        owner->MarkResourcesDirty(0);
    }
    if (quiet == 0) {
        ApplyCompletionModifiers(owner, 0);
    }
    // Both icons switch from the construction icon to the finished ones ahead of the rebuild
    // requested below.
    m_CurrentIcon = m_DrawnIcon;
    m_CurrentDefendedIcon = m_DrawnIconDefended;
    UpdateSightSource(false);
    if (city != nullptr && world->IsLoadingGame == 0) {
        // Quests that ask for a building hear of it through the city. A
        // loaded improvement was heard of when it was built: posted again,
        // its events would fill the first frames' deliveries ahead of the
        // ones the saved game goes on with, and the continued game would
        // fight its battles and end its turn frames later than the one
        // played through.
        city->RequestBuildImprovement(this);
    }
    RequestRebuild(true);
    if (city != nullptr) {
        UpdateLotOccupancy(city, IsEmptyLot());
        if (m_ZOCRadius > 0) {
            city->RequestTerritoryUpdate();
        }
        if (CCityTileObject* tile = city->FindTileObject(GetTileX(), GetTileY())) {
            tile->UpdateFromCity(false);
            tile->Release();
        }
        if (quiet == 0) {
            city->RecountUnitsAndTiles();
        }
        if (skipReport == 0) {
            city->ReportBuildingFinished(this);
        }
        city->Release();
    } else {
        ApplyZoneOfControl(0);
    }
    // Left until the city's modifiers and the improvement's own zone have been applied, so
    // ownership is worked out from the new state.
    if (territoryChanged) {
        world->UpdateTerritoryOwnership();
    }
    // A type allowed once per game is treated as a wonder.
    if (quiet == 0 && m_Type->GetAllowedPerGame() == 1) {
        ShowWonderBuiltMessage(*owner, *m_Type, m_Thumbnail);
    }
    if (CMiniCutSceneData* scene = m_Type->GetMiniCutScene()) {
        owner->TriggerFirstTimeEvent(scene, nullptr, nullptr, nullptr);
        scene->Release();
    }
    return 1;
}
