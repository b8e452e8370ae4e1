// Where a computer player's units should go: huts, quest locations,
// dungeons, hoards and shards, outposts and rally points. Queries only.
#include "game/AI/AIFaction.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/RallyPoint.h"
#include "game/Objects/Unit.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A hut whose encounter brings a special guest is never a target.
constexpr int32_t SPECIAL_ENCOUNTER = 2;

using ObjectList = std::vector<CBasicGameObject*>;

// The larger of the two axis offsets, so a diagonal step counts as one: from (2, 3) to (5, 9) the
// distance is 6.
int32_t TileDistance(const CBasicGameObject& object, int32_t x, int32_t y)
{
    return std::max(std::abs(object.GetTileX() - x), std::abs(object.GetTileY() - y));
}

// Emptying the list after the releases keeps a second call from releasing the same objects again.
void ReleaseAll(ObjectList& objects)
{
    for (CBasicGameObject* object : objects) {
        object->Release();
    }
    objects.clear();
}

// The world's objects of the kind in list order, each with a reference.
ObjectList CollectWorldObjects(const CWorld& world, int32_t kind)
{
    ObjectList out;
    // Null results are dropped here, which lets the loops over the list dereference each entry
    // without a test.
    auto add = [&out](CBasicGameObject* object) {
        if (object != nullptr) {
            out.push_back(object);
        }
    };
    switch (kind) {
    case GAME_OBJECT_KIND_GOODIE_HUT:
        for (int32_t i = 0, n = world.GetNumGoodieHuts(); i < n; ++i) {
            add(world.GetGoodieHut(i, false));
        }
        break;
    case GAME_OBJECT_KIND_DUNGEON:
        for (int32_t i = 0, n = world.GetNumDungeons(); i < n; ++i) {
            add(world.GetDungeon(i));
        }
        break;
    case GAME_OBJECT_KIND_QUEST_LOCATION:
        for (int32_t i = 0, n = world.GetNumQuestLocations(); i < n; ++i) {
            add(world.GetQuestLocation(i));
        }
        break;
    case GAME_OBJECT_KIND_ORVANE_SHARD:
        for (int32_t i = 0, n = world.GetNumShards(); i < n; ++i) {
            add(world.GetShard(i));
        }
        break;
    case GAME_OBJECT_KIND_RESOURCE_HOARD:
        for (int32_t i = 0, n = world.GetNumResourceHoards(); i < n; ++i) {
            add(world.GetResourceHoard(i));
        }
        break;
    default:
        // An unsupported kind gives an empty list, which the searches report as nothing found.
        break;
    }
    return out;
}

bool PassesTerritory(const CWorld& world, const CBasicGameObject& object, int32_t territoryOwner)
{
    // An owner of -1 turns the test off. Otherwise unclaimed tiles pass too: for owner 2, tiles of
    // 2 and of nobody are accepted and tiles of 3 are not.
    if (territoryOwner == -1) {
        return true;
    }
    const int32_t owner = world.GetTileOwner(object.GetTileX(), object.GetTileY());
    return owner == territoryOwner || owner == -1;
}

// A hut the unit's owner may take: knownOnly asks for no encounters at all
// and skips the rating, the random-quest and the registration tests.
bool IsHutTarget(const CGoodieHut& hut, const CPlayer* owner, bool knownOnly)
{
    SmartPtr<CGoodieHutType> type;
    type.Attach(hut.GetGoodieHutType());
    if (type == nullptr || type->IsDestructable() == 0 || hut.IsLooted() != 0 || hut.IsDestroyed() ||
        hut.HasQuest()) {
        return false;
    }
    // The known-only branch returns before the owner is looked at. In the full test the null check
    // has to stay ahead of the ability lookup. The rating is inclusive: an ability of 2 is enough
    // for a spawn rating of 2 but not for 3.
    const int32_t encounter = hut.GetEncounterKind();
    if (knownOnly) {
        return encounter == 0;
    }
    return encounter != SPECIAL_ENCOUNTER && type->TriggersRandomQuest() == 0 && hut.IsRegistered() &&
           owner != nullptr && owner->GetAbilityValue("A_GoodieRating") >= float(type->GetSpawnRating());
}

// A quest location whose quest the owner's computer player may go on. A
// location kept for other players (a map's quest for the local player) is
// never one: a visit there does nothing, and the unit would walk to it for
// the rest of the game.
bool IsQuestTarget(const CQuestLocation& location, const CPlayer* owner, bool knownOnly)
{
    // FindQuestDef adds a reference: held here so that it goes again.
    SmartPtr<CQuestDef> def;
    def.Attach(FindQuestDef(location.GetQuestName()));
    // A quest already taken rules a location out only in the known-only search. The owner is
    // tested before the last condition because that one dereferences it.
    if (!def || location.IsVisited() || owner == nullptr || (knownOnly && location.IsQuestTaken()) ||
        !location.IsKnownToPlayer(owner->GetPlayerIndex())) {
        return false;
    }
    // The accept chance is only a filter here: anything above 0 passes and nothing is rolled.
    return owner->GetAbilityValue("A_QuestingRating") >= float(def->GetSpawnRating()) &&
           def->GetAIAcceptChance() > 0 && def->CanAIGoOnQuest() != 0;
}

// Huts and quest locations have tests of their own; for other kinds being in the list is enough.
// An object whose class does not match its kind is refused.
bool IsObjectiveTarget(const CBasicGameObject& object, int32_t kind, const CPlayer* owner, bool knownOnly)
{
    if (kind == GAME_OBJECT_KIND_GOODIE_HUT) {
        const auto* hut = dynamic_cast<const CGoodieHut*>(&object);
        return hut != nullptr && IsHutTarget(*hut, owner, knownOnly);
    }
    if (kind == GAME_OBJECT_KIND_QUEST_LOCATION) {
        const auto* location = dynamic_cast<const CQuestLocation*>(&object);
        return location != nullptr && IsQuestTarget(*location, owner, knownOnly);
    }
    return true;
}

// The strictly nearest of the objects that pass, with a reference; the
// list's references are given back.
CBasicGameObject* TakeNearest(ObjectList& objects, int32_t x, int32_t y, int32_t& outDistance,
                              const std::function<bool(const CBasicGameObject&)>& passes)
{
    // Starts without a candidate, so the first object that passes is taken at any distance. Later
    // ones must be strictly nearer: with distances 7, 4, 4 the second object wins.
    CBasicGameObject* nearest = nullptr;
    int32_t best = 0;
    for (CBasicGameObject* object : objects) {
        if (!passes(*object)) {
            continue;
        }
        const int32_t distance = TileDistance(*object, x, y);
        if (nearest == nullptr || distance < best) {
            nearest = object;
            best = distance;
        }
    }
    if (nearest != nullptr) {
        // The result gets its own reference before the list gives up its references; in the
        // reverse order the object could be destroyed before it is returned.
        nearest->AddRef();
    }
    ReleaseAll(objects);
    // The running distance is 0 when nothing passed, which would read as an object on the very
    // tile, so -1 is reported instead.
    outDistance = nearest != nullptr ? best : -1;
    return nearest;
}
} // namespace

// Searches the world's whole list of the kind, on any continent, whether or not the player knows
// the object. The caller owns a reference to the result.
CBasicGameObject* CAIFaction::FindNearestObjective(const CUnit* unit, int32_t& outDistance, int32_t kind,
                                                   int32_t territoryOwner) const
{
    outDistance = -1;
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return nullptr;
    }
    // The tests use the unit's owner, which need not be this player. With no owner, huts and quest
    // locations all fail, while the other kinds can still be found.
    const CPlayer* owner = world->GetPlayer(unit->GetOwner());
    ObjectList objects = CollectWorldObjects(*world, kind);
    return TakeNearest(objects, unit->GetTileX(), unit->GetTileY(), outDistance, [&](const CBasicGameObject& object) {
        return PassesTerritory(*world, object, territoryOwner) && IsObjectiveTarget(object, kind, owner, false);
    });
}

// Searches only what the unit's owner knows and stays on the unit's continent. Unlike
// FindNearestObjective it gives up when the unit has no owner, since the list comes from that
// player.
CBasicGameObject* CAIFaction::FindNearestKnownObjective(const CUnit* unit, int32_t& outDistance, int32_t kind,
                                                        int32_t territoryOwner) const
{
    outDistance = -1;
    const CWorld* world = GetWorld();
    // One null covers three cases: no unit, no world, or an owner index without a player.
    const CPlayer* owner = unit != nullptr && world != nullptr ? world->GetPlayer(unit->GetOwner()) : nullptr;
    if (owner == nullptr) {
        return nullptr;
    }
    const int32_t continent = world->GetTileContinentID(unit->GetTileX(), unit->GetTileY());
    ObjectList objects;
    // TakeNearest releases each entry, so this list must arrive with one reference per object, as
    // CollectWorldObjects supplies.
    owner->CollectKnownObjects(kind, objects);
    return TakeNearest(objects, unit->GetTileX(), unit->GetTileY(), outDistance, [&](const CBasicGameObject& object) {
        return world->GetTileContinentID(object.GetTileX(), object.GetTileY()) == continent &&
               PassesTerritory(*world, object, territoryOwner) && IsObjectiveTarget(object, kind, owner, true);
    });
}

CBasicGameObject* CAIFaction::FindGoodieHutTarget(const CUnit* unit, int32_t& outDistance, int32_t knownOnly) const
{
    // The flag chooses between the two searches, and -1 lifts the territory limit in both.
    if (knownOnly != 0) {
        return FindNearestKnownObjective(unit, outDistance, GAME_OBJECT_KIND_GOODIE_HUT, -1);
    }
    return FindNearestObjective(unit, outDistance, GAME_OBJECT_KIND_GOODIE_HUT, -1);
}

CBasicGameObject* CAIFaction::FindQuestLocationTarget(const CUnit* unit, int32_t& outDistance,
                                                      int32_t knownOnly) const
{
    if (knownOnly != 0) {
        return FindNearestKnownObjective(unit, outDistance, GAME_OBJECT_KIND_QUEST_LOCATION, -1);
    }
    return FindNearestObjective(unit, outDistance, GAME_OBJECT_KIND_QUEST_LOCATION, -1);
}

// Scores the player's rally points by nearness and by the strength of a unit standing there. The
// caller owns a reference to the point returned; when there is none, the distance stays
// NO_DISTANCE rather than the -1 of the objective searches.
CRallyPoint* CAIFaction::ChooseRallyPoint(const CPlayer* player, int32_t x, int32_t y, int32_t& outDistance,
                                          float distanceWeight, float strengthWeight)
{
    outDistance = NO_DISTANCE;
    const CWorld* world = GetWorld();
    if (player == nullptr || world == nullptr) {
        return nullptr;
    }
    // A weight of 0 would score every point infinite.
    const float weight = distanceWeight != 0.0f ? distanceWeight : 1.0f;
    std::vector<CRallyPoint*> points;
    player->GetRallyPoints(points);
    CRallyPoint* best = nullptr;
    float bestScore = 0.0f;
    int32_t bestDistance = NO_DISTANCE;
    for (CRallyPoint* point : points) {
        const int32_t px = point->GetTileX();
        const int32_t py = point->GetTileY();
        const int32_t distance = std::max(std::abs(px - x), std::abs(py - y));
        // A point on the starting tile wins outright, whatever the scores so far. The points not
        // yet visited are still released by the loop at the end.
        if (distance == 0) {
            best = point;
            bestDistance = 0;
            break;
        }
        // Adding 1 softens the falloff near the start: distance 4 with weight 2 scores 1 / 5 / 2 =
        // 0.1.
        float score = 1.0f / float(distance + 1) / weight;
        // The first of the player's units on the point lends its strength.
        std::vector<CUnit*> units;
        world->CollectUnitsAtTile(px, py, units, true);
        const auto own = std::find_if(units.begin(), units.end(), [&](const CUnit* unit) {
            return !unit->IsDestroyed() && unit->GetOwner() == player->GetPlayerIndex();
        });
        if (own != units.end()) {
            // Continuing that example, strength weight 1 and power 100 give 1 * 0.1 * 10 = 1.0. A
            // point without such a unit keeps its plain score, so the strength weight does not
            // touch it.
            score = strengthWeight * score * std::sqrt(float((*own)->GetPowerRating()));
        }
        // The collected units carry references. They are given back only after the power rating is
        // read, since the iterator above points at one of them.
        for (CUnit* unit : units) {
            unit->Release();
        }
        // The first point is taken whatever its score, so a strength weight of 0 still yields a
        // result. Equal scores keep the earlier point.
        if (best == nullptr || score > bestScore) {
            best = point;
            bestScore = score;
            bestDistance = distance;
        }
    }
    // All points but the chosen one are released; its reference passes to the caller.
    for (CRallyPoint* point : points) {
        if (point != best) {
            point->Release();
        }
    }
    if (best != nullptr) {
        outDistance = bestDistance;
    }
    return best;
}

// Looks through the improvements of all living major players, not just this one's, and returns the
// nearest match with a reference for the caller.
CImprovement* CAIFaction::FindNearestOutpost(int32_t x, int32_t y, float& outDistance) const
{
    // Doubles as the running minimum. An outpost must be nearer than NO_DISTANCE to count, and the
    // value remains when none is found.
    outDistance = float(NO_DISTANCE);
    const CWorld* world = GetWorld();
    CImprovement* nearest = nullptr;
    const int32_t count = world != nullptr ? world->GetNumPlayers() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const CPlayer* player = world->GetPlayer(i);
        if (!IsLivingPlayer(player) || player->IsMajorFaction() == 0) {
            continue;
        }
        player->ForEachImprovement([&](CImprovement* improvement) {
            // Returning from the lambda only skips this improvement; the walk goes on with the
            // next.
            if (improvement == nullptr || improvement->IsDestroyed() || !improvement->IsCityOwnedAndUnupgradable()) {
                return;
            }
            const float dx = float(improvement->GetTileX() - x);
            const float dy = float(improvement->GetTileY() - y);
            // Straight-line distance, unlike TileDistance: offsets of 3 and 4 give 5.0 here and 4
            // there.
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance < outDistance) {
                if (nearest != nullptr) {
                    nearest->Release();
                }
                improvement->AddRef();
                nearest = improvement;
                outDistance = distance;
            }
        });
    }
    return nearest;
}

// Filters hoards and shards by continent, range, ownership and clearance, then scores what is left
// and keeps the best. The caller owns a reference to the result; without one the distance stays
// -1.
CResourceHoard* CAIFaction::ChooseResourceSite(int32_t x, int32_t y, int32_t maxDistance, int32_t& outDistance,
                                               const SResourceSiteWeights& weights, int32_t skipOutpostCheck,
                                               int32_t unclaimedOnly, int32_t ownedOnly, int32_t cityOwner) const
{
    outDistance = -1;
    const CWorld* world = GetWorld();
    const COrvaneDefs* defs = GetGlobalDefs();
    if (world == nullptr) {
        return nullptr;
    }
    // Half the minimum city spacing, kept as a fraction: a spacing of 5 gives 2.5, so a site 2
    // from a city is refused and one at 3 passes. Without global definitions both clearances are
    // 0.
    const float cityClearance = float(defs != nullptr ? defs->GetMinDistanceBetweenCities() : 0) / 2.0f;
    const float outpostClearance = float(defs != nullptr ? defs->MinDistancesBetweenOutposts : 0);
    const int32_t continent = world->GetTileContinentID(x, y);
    CResourceHoard* best = nullptr;
    float bestScore = 0.0f;
    // Both kinds compete for the same best score. Hoards go first, so a shard with an equal score
    // does not replace a hoard.
    for (const int32_t kind : {int32_t(GAME_OBJECT_KIND_RESOURCE_HOARD), int32_t(GAME_OBJECT_KIND_ORVANE_SHARD)}) {
        ObjectList objects = CollectWorldObjects(*world, kind);
        for (CBasicGameObject* object : objects) {
            auto* site = dynamic_cast<CResourceHoard*>(object);
            const int32_t sx = object->GetTileX();
            const int32_t sy = object->GetTileY();
            if (site == nullptr || world->GetTileContinentID(sx, sy) != continent ||
                (ownedOnly != 0 && object->GetOwner() == -1)) {
                continue;
            }
            const int32_t distance = TileDistance(*object, x, y);
            // The lower bound excludes the starting tile and also protects the division by
            // distance in the score.
            if (distance < 1 || distance > maxDistance ||
                float(world->GetDistanceToNearestCity(sx, sy, cityOwner)) < cityClearance ||
                (unclaimedOnly != 0 && world->GetTileOwner(sx, sy) != -1)) {
                continue;
            }
            float outpostDistance = 0.0f;
            SmartPtr<CImprovement> outpost;
            // Measured from the site, not from the starting tile. The holder gives the outpost's
            // reference back on each pass, including those that skip the site.
            outpost.Attach(FindNearestOutpost(sx, sy, outpostDistance));
            // Hoards need more room than shards. With a clearance of 4, a hoard at 6.0 is refused
            // and one at 6.1 passes, while a shard at 3.9 is refused and one at 4.0 passes. The
            // skip flag frees shards only; hoards are tested regardless.
            if (kind == GAME_OBJECT_KIND_RESOURCE_HOARD ? outpostDistance <= outpostClearance + 2.0f
                                                        : skipOutpostCheck == 0 && outpostDistance < outpostClearance) {
                continue;
            }
            // A distance weight of 10 at distance 5 gives 2. A shard weight of 1.5 raises that to
            // 3, and a "Mining" weight of 2 then makes it 6. A site without a resource type keeps
            // the distance part alone.
            float score = weights.distance / float(distance);
            SmartPtr<CResourceType> type;
            type.Attach(site->GetResourceType());
            if (type != nullptr) {
                if (type->IsShard() != 0) {
                    score *= weights.shard;
                }
                const std::string& economy = type->GetType();
                // The names must match exactly, letter case included; any other economy leaves the
                // score as it is.
                score *= economy == "Mining" ? weights.mining
                         : economy == "GoldMining" ? weights.gold
                         : economy == "Library"    ? weights.library
                                                   : 1.0f;
            }
            if (best == nullptr || score > bestScore) {
                if (best != nullptr) {
                    best->Release();
                }
                // The site needs a reference of its own because the list's is given back below. It
                // may still be replaced by a shard in the second round, which releases it then.
                site->AddRef();
                best = site;
                bestScore = score;
                outDistance = distance;
            }
        }
        // Runs once for each kind and covers the skipped sites too, which is why the loop above
        // can leave them with a plain continue.
        ReleaseAll(objects);
    }
    return best;
}
