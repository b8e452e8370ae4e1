#pragma once

#include "game/AI/AISkeleton.h"
#include "game/Events/DiplomacyEventRecords.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class CAIDataList;
class CBasicGameObject;
class CCity;
class CImprovement;
class CImprovementType;
class CRallyPoint;
class CTradeOffer;
class CTreatyType;
class CUnit;

// A computer player with a faction to run: the base of the full opponent,
// the minor factions and the creatures. Never created on its own; its
// personality is "AI_General".
//
// It values treaties, trade offers and wars for the diplomacy screen and
// the trade offers, picks the treaty to offer, gives its cities rally
// points, keeps its sovereign safe, runs its units' AI behaviours and
// answers the nearest-city and nearest-rally-point queries the turn steps
// use. The turn steps that the opponent fills are empty here.
//
// Threads: every operation runs on the player's turn thread (or the game
// thread inline), except the valuations, which the diplomacy screen also
// asks for on the game thread and which only read. Changes to the game are
// posted as events.
class CAIFaction : public CAISkeleton
{
public:
    // The personality whose hints weigh treaties for every computer player.
    static constexpr const char* GENERAL_PERSONALITY = "AI_General";
    // A rally point nearer than this (tiles) serves a city as it is.
    static constexpr int32_t RALLY_POINT_REACH = 5;
    // A new rally point goes this many tiles from the city, at least and at most.
    static constexpr int32_t RALLY_RING_INNER = 4;
    static constexpr int32_t RALLY_RING_OUTER = 5;
    // The rally points a computer player makes.
    static constexpr int32_t RALLY_POINT_KIND = 2;

    // ---- Turn steps the opponent fills (AIFaction.cpp); empty here ----
    // Whether the player would go to war with the other: yes here.
    virtual int32_t ConsiderWar(int32_t /*playerIndex*/) { return 1; }
    virtual void BuildResourceImprovements() {}
    virtual void OrderSovereign() {}
    virtual void ManageCities() {}
    // ChooseCityImprovement, then the result of ChooseUnitTraining.
    virtual int32_t ManageCity(CCity* city);
    virtual void ChooseCityImprovement(CCity* /*city*/) {}
    virtual int32_t IsCityDefendedEnough(CCity* /*city*/, int32_t /*detail*/) { return 1; }
    void ChooseCityLevelUpBonus(CCity* /*city*/) override {}
    virtual int32_t ChooseUnitTraining(CCity* /*city*/) { return 0; }
    // The index of the living major faction at war (level 2 exactly) whose
    // city is nearest to one of this player's; -1 when none.
    virtual int32_t GetNearestWarEnemy();
    // Posts "Event_PlayerSetAIRelations" (personality and weights) to the
    // player's own listener. 0 without an event centre or a listener.
    virtual int32_t SetAIRelations(const CEventData_SetAIRelations::RelationMap& relations);
    // Runs the behaviour of each of the player's units that has one, under
    // the player's unit lock.
    virtual void RunUnitBehaviors();
    // The war a unit's behaviour starts: like every change it is posted
    // ("Event_PlayerDeclareWarOnPlayer", both ways, to the player's own
    // listener) and noted for the report with the reason "behaviour". Once
    // a turn per target: the units that carry the behaviour all ask before
    // the game thread applies the first request. 0 when nothing was posted
    // (no war to declare on that player, or posted already this turn).
    int32_t PostBehaviourWar(int32_t target);
    // The text the debug display shows about the city's defence and the
    // player's purse. Empty for a null city.
    virtual void DescribeCityDefence(CCity* city, std::string& outText);

    // ---- Valuations (AIFactionTreatyValues.cpp); read only ----
    // -1 when either offer is missing; 0 when the offer is worth more than 0
    // and not less than the counter-offer; else 1.
    virtual int32_t IsTradeOfferUnacceptable(const CTradeOffer* offer, const CTradeOffer* counter) const;
    // The technologies' worth: to get (1000 without a hint) when this player
    // receives the offer, else to give away (0 without a hint).
    virtual float GetTradeOfferValue(const CTradeOffer* offer) const;
    // The worth to this player of a treaty of the type (null for none) with
    // the other player, from the base value: the relation level, the two
    // power ratings, the sovereign's traits and a recent war with the local
    // player weigh it. A player not met leaves the base ("WARNING: ").
    virtual float GetTreatyValue(const CTreatyType* type, float baseValue, const CPlayer* other) const;
    // What this player asks for declaring war on target at requester's request.
    virtual float ValueDeclaringWarOn(const CPlayer* target, const CPlayer* requester) const;
    // What it is worth to this player that declarer declares war on target.
    virtual float ValueOtherDeclaringWarOn(const CPlayer* target, const CPlayer* declarer) const;
    // Whether this player keeps its units in the asker's territory when
    // asked to leave (the asker then declares war instead). No kind of
    // computer player refuses: false.
    virtual bool RefusesToLeaveTerritory(const CPlayer* /*asker*/) const { return false; }
    // The hooks the players' treaty and trade code calls.
    float AdjustTreatyWorth(const CTreatyType* type, float worth, const CPlayer* other) const override;
    float GetWarWorthAsGiver(const CPlayer* target, const CPlayer* receiver) const override;
    float GetWarWorthAsReceiver(const CPlayer* target, const CPlayer* giver) const override;

    // ---- Treaty offers (AIFactionTreatyOffer.cpp) ----
    // The last treaty type of the list that this player would offer the
    // other now (a reference for the caller); null when none.
    virtual CTreatyType* ChooseTreatyToOffer(const CPlayer* other);
    // Posts "Event_PlayerAIOfferSpecificTreaty" (target, the treaty's list
    // index, two terms) to this player's listener. 0 without an event
    // centre, a type not listed or a missing target.
    int32_t OfferSpecificTreaty(int32_t target, const CTreatyType* type, float firstTerm, float secondTerm);
    // The same, only when the target is the local player.
    int32_t OfferSpecificTreatyToLocal(int32_t target, const CTreatyType* type, float firstTerm, float secondTerm);

    // ---- Rally points (AIFactionRallyPoints.cpp) ----
    // The player's rally point nearest to (x, y), skipping a point with
    // another player's unit on it; a reference for the caller and the
    // distance; null and NO_DISTANCE when none.
    CRallyPoint* FindNearestRallyPoint(int32_t x, int32_t y, int32_t& outDistance) const;
    // Gives the city a rally point: the nearest one within reach, else a
    // point on a free open tile 4 or 5 tiles away (the ring walked from a
    // rolled start). 1 when the city has one; 0 when none fits.
    virtual int32_t AssignCityRallyPoint(CCity* city);

    // ---- The sovereign (AIFactionSovereign.cpp) ----
    bool SovereignHasTrait(const char* traitName) const;
    // Null without a sovereign or a trait.
    const char* GetSovereignFirstTraitName() const;
    const char* GetSovereignLastTraitName() const;
    // The sovereign's military strategy weights; 0 without either.
    float GetSovereignPrefMultPiercing() const;
    float GetSovereignPrefMultCutting() const;
    float GetSovereignPrefMultBlunt() const;
    // Sends the sovereign, and the dynasty champion, to the capital when
    // out of a city and idle; without a capital the sovereign founds the
    // kingdom. Nothing for a sovereign run by an AI behaviour.
    virtual void SendSovereignHome();
    // For a player without a city: the sovereign founds the kingdom (its
    // action's result); else 0.
    virtual int32_t FoundKingdom();

    // ---- Where a city would build (AIFactionCityPlacement.cpp) ----
    // The city's placement of the type: 1 with the footprint in outPlacement
    // and the id of the improvement it would replace (-1 for none) in
    // outValue; 0 when the city has no place or an argument is null.
    int32_t CanCityBuildImprovementAt(CCity* city, CImprovementType* type, class CTileFootprint* outPlacement,
                                      int32_t* outValue) const;

    // ---- Cities and improvements of this and other players
    // (AIFactionCitySearches.cpp); distances in tiles, the first found
    // keeps a tie; results with a reference for the caller ----
    // That player's city nearest to any of this player's; null and
    // NO_DISTANCE when either has none.
    CCity* FindNearestCityOfPlayer(int32_t playerIndex, int32_t& outDistance) const;
    // The nearest of those over the living major factions at war (level 2).
    CCity* FindNearestWarEnemyCity(int32_t& outDistance) const;
    // This player's city nearest to (x, y).
    CCity* FindNearestOwnCity(int32_t x, int32_t y, int32_t& outDistance) const;
    // Over the living major factions at war: the nearest outpost (any
    // improvement) to (x, y), never one on (x, y) itself; -1 when none.
    CImprovement* FindNearestWarEnemyOutpost(int32_t x, int32_t y, int32_t& outDistance) const;
    CImprovement* FindNearestWarEnemyImprovement(int32_t x, int32_t y, int32_t& outDistance) const;

    // ---- Equipment worth (AIFactionEquipment.cpp) ----
    // The sum, over the preference categories of the definition's
    // "AI_General" hint, of the sovereign's military strategy weights; 0
    // without a sovereign or a strategy.
    float GetStrategyPreference(const class CGameItemType* itemType) const;
    float GetStrategyPreference(const class CTechData* tech) const;
    // 1 without a type; else n = whole part of the "AI_General" hint value
    // + 1, times the strategy preference (whole part) when that is above 0.
    int32_t GetAIValue(const class CGameItemType* itemType) const;
    // Whether the item type is worth more (GetAIValue) than the items the
    // unit wears in the slots it would take, each worn item counted once.
    // False for a missing unit or type.
    bool IsWorthEquipping(const CUnit* unit, const class CGameItemType* itemType) const;
    // The champion shops at the city it stands in, else the player's city
    // nearest to it: the wanted item when the shop has it and the unit can
    // wear it, else the shop item it can wear and does not carry with the
    // best GetAIValue + roll(10), halved for a weapon when a roll of
    // attackWeight loses to one of defenceWeight, for armour the other way
    // round, and kept only when worth equipping. The buy is posted
    // ("PurchaseItem"). 1 when a buy was posted.
    int32_t ShopForUnitEquipment(CUnit* unit, float attackWeight, float defenceWeight,
                                 const class CGameItemType* wanted);

    // ---- Objective searches for unit orders (AIObjectiveSearches.cpp):
    // where a unit should go. Queries only; tile distance (the larger of the
    // column and row differences) unless said; the first found keeps a
    // tie; results with a reference for the caller ----
    // Territory filter o: -1 any, else the tile's owner must be o or nobody.
    // Over the world's objects of the kind (9 goodie hut, 10 dungeon, 11
    // quest location, 12 shard, 13 resource hoard): huts that may be taken
    // (destructible, no special encounter, not taken, no quest, registered,
    // the owner's "A_GoodieRating" at least the type's "SpawnRating"), quest
    // locations whose quest the computer may go on, others by the filter.
    // Null and -1 when none.
    CBasicGameObject* FindNearestObjective(const CUnit* unit, int32_t& outDistance, int32_t kind,
                                           int32_t territoryOwner) const;
    // The same over the objects the unit's owner knows on the unit's
    // continent; huts need no rating but no encounters at all, quest
    // locations must not be taken either.
    CBasicGameObject* FindNearestKnownObjective(const CUnit* unit, int32_t& outDistance, int32_t kind,
                                                int32_t territoryOwner) const;
    CBasicGameObject* FindGoodieHutTarget(const CUnit* unit, int32_t& outDistance, int32_t knownOnly) const;
    CBasicGameObject* FindQuestLocationTarget(const CUnit* unit, int32_t& outDistance, int32_t knownOnly) const;
    // The player's rally point scoring best from (x, y): 1 / (distance + 1)
    // / distanceWeight (0 taken as 1), times strengthWeight x the square
    // root of its power rating when a unit of the player stands on it; a
    // point on the tile itself at once. Null and NO_DISTANCE when none.
    static CRallyPoint* ChooseRallyPoint(const CPlayer* player, int32_t x, int32_t y, int32_t& outDistance,
                                         float distanceWeight, float strengthWeight);
    // The outpost of a living major faction nearest to (x, y) by straight
    // line; NO_DISTANCE when none.
    CImprovement* FindNearestOutpost(int32_t x, int32_t y, float& outDistance) const;
    // The resource hoard or shard (hoards first) on the continent of (x, y),
    // 1 to maxDistance tiles away, clear of cities and outposts, scoring
    // best: distanceWeight / distance, times shardWeight for a shard type,
    // miningWeight, goldWeight or libraryWeight for the type's "Type"
    // "Mining", "GoldMining", "Library". Null and -1 when none.
    struct SResourceSiteWeights
    {
        float distance = 1.0f;
        float gold = 1.0f;
        float library = 1.0f;
        float mining = 1.0f;
        float shard = 1.0f;
    };
    class CResourceHoard* ChooseResourceSite(int32_t x, int32_t y, int32_t maxDistance, int32_t& outDistance,
                                             const SResourceSiteWeights& weights, int32_t skipOutpostCheck,
                                             int32_t unclaimedOnly, int32_t ownedOnly, int32_t cityOwner) const;

    // ---- Meeting and talking to other players (AIFactionTalk.cpp) ----
    // A conversation a computer player starts travels to the game thread as
    // "Event_GenericPlayerMsg" "OpenConversation" to this player's listener
    // (topic, listener, attack target, gold), never opened on the turn's
    // thread. Topics of the talks below:
    static constexpr const char* TALK_ENTERING_TERRITORY = "Talk_EnteringForeignTerritory";
    static constexpr const char* TALK_REQUEST_ATTACK = "Talk_RequestAttackOnPlayer";
    static constexpr const char* TALK_KNOWLEDGE_OFFER = "TALK_TRADE_KNOWLEDGE_OFFER";
    // The lowest relation level at which knowledge is traded.
    static constexpr int32_t KNOWLEDGE_TRADE_RELATION = 5;
    // The knowledge offered the local player last, kept for the
    // conversation's answer, not saved (a loaded game offers anew); the
    // turn of the last talk with each player is saved (NoteTalkTurn).
    struct SKnowledgeOffer
    {
        int32_t offered = 0;
        int32_t asked = 0;
        std::string ownTech;
        std::string otherTech;
    };
    // The index of the first living major faction, neither at war with this
    // player nor bound not to attack it, that has a unit in this player's
    // territory (not destroyed, no caravan, without a "Stealthy" item); -1
    // when none.
    int32_t FindSightedForeignPlayer() const;
    // Queues the talk about entering foreign territory with the local
    // player. 1 when queued.
    int32_t TalkEnteringForeignTerritory();
    // When player is the local player: queues the request that it attack the
    // target player for the gold. 1 when queued.
    int32_t ProposeToLocalPlayer(int32_t player, int32_t targetPlayer, int32_t gold);
    // From relation level 5: each side's technology with the most research
    // gathered (half of it, whole, above 1) is traded for the smaller half.
    // Another computer player: both gain it at once (posted as
    // "AddTradedTechKnowledge" to each one's listener). The local player:
    // on a roll(3) of 1 and more than 11 points, the offer is kept and its
    // conversation queued. 1 when something was posted.
    int32_t OfferKnowledgeTrade(int32_t otherPlayer);
    SKnowledgeOffer GetKnowledgeOffer() const;
    // -1 when this player never talked to the other.
    int32_t GetLastTalkTurn(int32_t playerIndex) const;
    // Among the wandering champions of this player's allegiance, the one
    // nearest to (x, y) that the sovereign may recruit, with a reference;
    // null and -1 when none.
    CUnit* FindNearestRecruitableNPCChampion(int32_t x, int32_t y, int32_t& outDistance) const;

    // ---- Talk turns kept across turns (AIFactionTalkTurns.cpp) ----
    // Archives of this version and later carry the turn of the last talk
    // with each player (the pace of the talks) before the computer player's
    // record; older ones start the pace anew.
    static constexpr int32_t VERSION_AI_TALK_TURNS = 238;
    // The current turn becomes the last talk with the player.
    void NoteTalkTurn(int32_t playerIndex);
    // The talk turns (from VERSION_AI_TALK_TURNS), then the computer
    // player's record. Load reads the whole record before it changes
    // anything; a count beyond the bytes left or a player index out of
    // range fails it ("ERROR: ").
    int Save(CSaveArchive* archive) override;
    int Load(CSaveArchive* archive) override;
    static int ReadTalkTurns(CSaveArchive* archive, std::map<int32_t, int32_t>& out);

protected:
    CAIFaction();

    // The player's relation level towards the other, whole.
    int32_t GetRelationLevelTowards(int32_t playerIndex) const;

    // "OpenConversation" to this player's own listener; 1 when posted.
    int32_t QueueConversation(const char* topic, int32_t listener, int32_t targetPlayer, int32_t gold);
    // The sovereign's military strategy weight of the preference category
    // (0 mount to 4 blunt); 0 without a sovereign or a strategy.
    float GetSovereignPrefMult(int32_t category) const;

private:
    float GetStrategyPreferenceOf(const CAIDataList& hints) const;
    CImprovement* FindNearestWarEnemyImprovementOf(int32_t x, int32_t y, int32_t& outDistance,
                                                   bool outpostsOnly) const;

    mutable std::mutex m_TalkLock;
    SKnowledgeOffer m_KnowledgeOffer;                 // under m_TalkLock
    std::map<int32_t, int32_t> m_LastTalkTurns;       // player index to turn; under m_TalkLock
    // Target player to the turn a behaviour's war on it was posted (turn
    // thread only).
    std::map<int32_t, int32_t> m_BehaviourWarTurns;
};
