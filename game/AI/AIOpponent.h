#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIFaction.h"
#include "game/AI/AIRelationWeight.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CTechData;
class CUnitType;

// A full computer opponent: a major faction that the computer plays.
class CAIOpponent : public CAIFaction
{
public:
    CAIOpponent();

    // ---- Research choice (AIResearchChoice.cpp) ----
    // What a technology's score reads of the player besides the technology:
    // the internal names of the first and last of the sovereign's traits
    // (empty without), the traits the score asks about that the sovereign
    // holds, its military
    // strategy's five preference multipliers (mount, bow, piercing, cutting,
    // blunt; zeros without a sovereign or strategy), the stocks of
    // "RefinedCrystal", "DiplomaticCapital" and "Metal" each plus 10
    // (truncated), and whether the player is at war with a living major
    // faction.
    struct SResearchInputs
    {
        std::string firstTrait;
        std::string lastTrait;
        std::vector<std::string> heldTraits;
        std::array<float, 5> preferenceWeights{};
        int32_t crystal = 10;
        int32_t capital = 10;
        int32_t metal = 10;
        bool atWar = false;
    };
    // Called by the technology manager when the research queue is empty:
    // every unlearned technology is scored (ScoreResearch) and the highest
    // score, the later candidate on ties, becomes the research
    // (RequestSetCurrentTechResearch), logged "AI %s: Now researching %s".
    // Nothing happens when every technology is learned.
    void ChooseNextResearch() override;
    SResearchInputs GatherResearchInputs() const;
    // The technology's score, with the draws taken through Roll: the
    // "AI_General" hints of its category and of itself (priority and
    // traits), the category's resource stock and traits ("Civilization",
    // "Magic", "Warfare"), the strategy's preference for its "AIPrefType"s,
    // then divided by (its research cost × its unlearned prerequisite tree,
    // itself included) / 100000. Worked in 64 bits and clamped to the
    // unsigned 32-bit range; a negative stock counts 0.
    uint32_t ScoreResearch(const CTechData* tech, const SResearchInputs& inputs) const;

    // ---- City management and improvement choice (AICityManagement.cpp,
    // AICityImprovement.cpp); unit roles and training (AIUnitRoles.cpp,
    // AIUnitTraining.cpp); threats and the role count of unit orders
    // (AIThreat.cpp) ----
    // AI roles of unit types (0 until classified).
    static constexpr int32_t ROLE_NONE = 0;
    static constexpr int32_t ROLE_FOUNDER = 1;
    static constexpr int32_t ROLE_FIGHTER = 2;
    static constexpr int32_t ROLE_TRADER = 3;
    static constexpr int32_t ROLE_MOUNTED = 4;
    static constexpr int32_t ROLE_RANGED = 5;
    static constexpr int32_t ROLE_SCOUT = 6;
    static constexpr int32_t ROLE_COUNT = 7;
    // A player with more units than this trains none.
    static constexpr uint32_t MAX_UNITS_TRAINING = 200;
    // A grouping id that asks for the design's own grouping.
    static constexpr int32_t OWN_GROUPING = 0;

    // What one city's turn does besides building and training, drawn
    // through Roll from the inputs (PlanCityTurn): the rushes in the order
    // posted (an amount of 0 is still a rush), the population added, the
    // gold and research points added and whether the production queue is
    // cleared.
    struct SCityTurnInputs
    {
        int32_t intelligence = 0;    // g
        int32_t turn = 0;
        float gold = 0.0f;
        bool hidden = false;          // the city's tile is hidden from the local player
        bool productionQueued = false;   // an improvement is queued
        // Something is queued or in training for a rush to finish. A city
        // takes one rush a turn, and a rush with nothing to finish changes
        // nothing, so the plan holds at most one and none without this.
        bool rushable = true;
        int32_t defence = 0;
        int32_t threatWithin4 = 0;
        int32_t threatWithin5 = 0;
        bool warYearWithLocal = false;   // this turn's year is the year of the last war with the local player
    };
    struct SCityTurnPlan
    {
        std::vector<int32_t> rushes;
        int32_t population = 0;
        int32_t gold = 0;
        int32_t research = 0;
        bool clearQueue = false;
    };
    static SCityTurnPlan PlanCityTurn(const SCityTurnInputs& inputs);
    // The units a hurry asked now still finds in training when it arrives:
    // the requests are applied after the city's own turn step, which
    // finishes a first unit with at most one turn left, and after this
    // turn's rush, which finishes the first entry. Either takes a unit
    // only while a unit is first in production.
    static int32_t CountUnitsLeftToHurry(int32_t trainingLength, bool unitFirst, int32_t firstUnitTurnsLeft,
                                         bool rushAsked);

    // Each own city, under the player's city lock: its turn's plan applied
    // through the city's and the player's requests, then ManageCity.
    void ManageCities() override;
    // A rally point within 10 tiles (else one added within 5), the training
    // queue kept busy (KeepTraining), then ChooseCityImprovement. Returns
    // whether a unit was trained.
    int32_t ManageCity(CCity* city) override;
    // An empty training queue: ChooseUnitTraining; else, from turn 26 with
    // gold above 500 and g above 10, one time in three the first unit in
    // training is hurried for 100 gold, when one is left for the hurry
    // (CountUnitsLeftToHurry). 1 when a unit was ordered.
    int32_t KeepTraining(CCity* city);

    // One improvement type the city could build, as the choice weighs it.
    struct SImprovementCandidate
    {
        std::string name;
        int32_t turnsToBuild = 1;           // b; below 1 counts as 1
        std::vector<std::string> tags;      // "AITag" of the personality's hint
        float hintValue = 1.0f;             // the "AI_General" hint value, both multipliers applied
        float levelMultiplier = 1.0f;       // the personality's construction priority
        bool computerMayChoose = true;
    };
    struct SImprovementInputs
    {
        int32_t turn = 0;
        bool builder = false;
        bool greedy = false;
        bool paranoid = false;
        bool poor = false;    // income below 0
        bool broke = false;   // income below -1 and gold below 0
        std::string lastQueued;
    };
    // The index of the candidate drawn best (draws through Roll), -1 for
    // none; outScore gets its draw.
    static int32_t ChooseImprovementCandidate(const std::vector<SImprovementCandidate>& candidates,
                                              const SImprovementInputs& inputs, int32_t& outScore);
    // Queues at most one improvement in the city (a queue request), noted
    // "Improvement <name> in <city> (score <n>)"; the city keeps the name.
    // Nothing while the city is threatened beyond 80 % of its defence (its
    // queue is cleared), holds 3 entries, or the sovereign waits.
    void ChooseCityImprovement(CCity* city) override;
    // From turn 35 on: every hoard in the player's territory gets its
    // improvement.
    void BuildResourceImprovements() override;
    // 1 when the city's defence is at least 1.25 x the enemies' threat
    // within 8 tiles (the test that lets it build); 0 for a null city.
    int32_t IsCityDefendedEnough(CCity* city, int32_t detail) override;

    // The role of a unit type by its own lists: trader (a caravan), founder
    // (it may found a town), scout (ability "Scout"), ranged or mounted by
    // its first bow/staff or mount item, else fighter. ROLE_NONE for null.
    static int32_t ClassifyUnitType(const CUnitType* type);
    // Every registered unit type still without a role is classified, under
    // one lock shared by every computer player; the types are shared
    // definitions, so a role is written once and never by two players.
    static void ClassifyUnitTypes();
    // The type's role, classified first when it has none yet (under the
    // same lock). ROLE_NONE for null.
    static int32_t GetUnitTypeRole(CUnitType* type);

    // Every unit's order of the turn: in a campaign the behaviours and the
    // sovereign only; else the army groups are organised, the behaviours
    // run, and each own living unit without a behaviour is counted by role
    // and ordered by its kind (OrderOwnUnit).
    void OrderUnits() override;
    // The count of the last OrderUnits; 0 outside the roles.
    int32_t GetUnitRoleCount(int32_t role) const;
    // The own living units without an AI behaviour, counted by role: at the
    // start of the turn's steps and again by the orders. The counts are not
    // saved; counted afresh, a continued game reads what the uninterrupted
    // one reads.
    void CountUnitRoles();

    // The strength of enemies around the tile: units of players at war
    // (or the local player's) within radius tiles, visible, outside armies
    // and cities; a monster counts a 25th unless includeMonsters; outside
    // multiplayer games the running total grows by a tenth after each
    // local-player unit and halves after any other foreign one; then a
    // fifth of the defence of each city at war within the radius.
    // outTalkTopic (may be null) gets 1 when a local sovereign, 2 when
    // another local unit outside a city stands within 5 tiles, else 0.
    int32_t AssessThreat(int32_t x, int32_t y, int32_t radius, int32_t includeMonsters,
                         int32_t* outTalkTopic = nullptr) const;
    // One foreign unit the threat looks at (visible, outside armies, not a
    // non-player champion, within the radius), in the world's order.
    struct SThreatSighting
    {
        int32_t power = 0;
        bool counts = false;     // its owner is at war with the player, or the local player, and it may move
        bool monster = false;    // the wild creatures' or the wildlands'
        bool inCity = false;
        bool local = false;      // the local player's
        bool sovereign = false;
        int32_t distance = 0;
    };
    // The units' part of AssessThreat (without the cities), over the
    // sightings in order; never above the int32 range.
    static int32_t FoldThreat(const std::vector<SThreatSighting>& sightings, int32_t includeMonsters,
                              bool multiplayer, int32_t* outTalkTopic);
    // The city is outmatched (it trains rather than builds) when the threat
    // exceeds 80 % of its defence: defence < 1.25 x threat.
    static bool IsOutmatched(int32_t defence, int32_t threat);

    // What the training choice reads of the player besides the city.
    struct STrainingInputs
    {
        int32_t turn = 0;
        float settlersPerCity = 1.0f;
        float scoutsPerCity = 1.0f;
        float militaryVersusEnemies = 100.0f;
        float militaryShare = 1.0f;
        int32_t traderCount = 0;
        int32_t cityCount = 0;
        int32_t livingMajorFactions = 0;
        float ownMilitary = 0.0f;
        float enemyMilitary = 0.0f;
        bool atWarWithMajor = false;
        bool goodCitySite = false;
        float gold = 0.0f;
        float income = 0.0f;
        uint32_t unitCount = 0;
    };
    // From the player now: its powers, cities, gold, the role counts of the
    // last OrderUnits. The good-city-site flag stays false here.
    STrainingInputs GatherTrainingInputs();
    // The best type of the role that the city can train (a reference for
    // the caller), null when none: founders, traders and scouts the first
    // found, the others by their combat stats against their cost.
    CUnitType* BestUnitTypeForRole(int32_t role, CCity* city);
    // The grouping id (troop count; OWN_GROUPING without grouping types)
    // of the largest or smallest grouping the city can train the type in;
    // -1 when none.
    static int32_t FindTrainableGrouping(const CUnitType* type, const CCity* city, bool largest);
    // The role decision for the city: the type to train (a reference) and
    // the grouping id, or null.
    CUnitType* ChooseUnitToTrain(CCity* city, const STrainingInputs& inputs, int32_t& outGroupingId);
    // Posts the training order (noted "Trains <type> in <city> (role r,
    // grouping g)") or logs "AI: Has chosen not to train any units.". 1
    // when a unit was ordered.
    int32_t ChooseUnitTraining(CCity* city) override;
    int32_t ChooseUnitTrainingWith(CCity* city, const STrainingInputs& inputs);

    // ---- Unit development, items and difficulty bonuses
    // (AIOpponentUnitDevelopment.cpp, AIOpponentStartBonuses.cpp,
    // AIOpponentCityBonus.cpp); every change is posted as a unit, city or
    // world event and noted (NoteDecision) ----
    // The intelligence level g: the difficulty's "AIIntelligenceFactor" x 10,
    // truncated (0 for a factor that is not finite or below 0). Worked out
    // from the difficulty on each call, so a loaded game sees the level of
    // the difficulty it was loaded with.
    int32_t GetIntelligenceLevel() const;
    // The first turn's head start of the intelligence level, all to the
    // sovereign (nothing without one): perks and an item from g 13 and
    // again from g 21; on turns 1 and 2, while the sovereign is not on the
    // local player's screen, resources and goodie huts near it from g 10,
    // 11, 16 and 31.
    virtual void GrantDifficultyStartBonuses();
    // From g 10 a unit reaching level 3 or 6 gets "Strength_Level" or
    // "Strength" too. Then the offered perk with the highest "AI_General"
    // priority (the first of equals; 0 never chosen this way), else one
    // drawn among them; nothing when none is offered.
    void ChooseLevelUpPerk(CUnit* unit) override;
    // Equips an accessory or a piece of equipment, or uses a usable item,
    // when it serves the unit (forced: whenever it can). Nothing for a
    // missing unit or item, or a unit that carries no items.
    void ConsiderItemForUnit(CUnit* unit, CGameItem* item, int32_t forced) override;
    // Every carried item considered, not forced.
    void EquipItems(CUnit* unit);
    // A wounded unit drinks its healing items while they do not waste hit
    // points, until it is whole.
    void EquipUnit(CUnit* unit) override;
    // One of the city's level-up bonuses drawn; its modifiers posted as
    // "Event_ApplyCityLevelUpBonuses" (an empty record when none is
    // offered), an improvement it grants queued in the city.
    void ChooseCityLevelUpBonus(CCity* city) override;

    // ---- Opponent turn and state (AIOpponentTurn.cpp, AIOpponentStatus.cpp,
    // AIOpponentRecord.cpp) ----
    static constexpr int32_t TALK_TOPIC_COUNT = 20;
    // Archives of this version and later carry the opponent's own record
    // (its unit types and the first-turn flag) before the computer player's.
    static constexpr int32_t VERSION_OPPONENT_RECORD = 237;
    // Archives of these versions carry one more value first, read and dropped.
    static constexpr int32_t VERSION_LEGACY_VALUE_FIRST = 122;
    static constexpr int32_t VERSION_LEGACY_VALUE_LAST = 154;
    // The economic status the turn computes: own military power over that
    // of the living major factions at war with this player (100 without
    // any) and over that of all living major factions (1 when 0); founders
    // and scouts per own city (1 without a city).
    struct SEconomyStatus
    {
        float militaryVersusEnemies = 100.0f;
        float militaryShare = 1.0f;
        float settlersPerCity = 1.0f;
        float scoutsPerCity = 1.0f;
    };

    ~CAIOpponent() override;
    // The opponent's unit-type names and first-turn flag (from
    // VERSION_OPPONENT_RECORD on), then the computer player's record.
    // Load reads the whole record before it changes anything: a record cut
    // short fails whole ("ERROR: "), counts and names bounded by the bytes
    // left; unit types no longer defined are dropped.
    int Save(CSaveArchive* archive) override;
    int Load(CSaveArchive* archive) override;
    // The opponent's part of the record, read whole: the legacy value of
    // versions VERSION_LEGACY_VALUE_FIRST to _LAST, then the unit-type names
    // and the flag (-1 before VERSION_OPPONENT_RECORD: unknown). 0 for a
    // record cut short ("ERROR: ").
    struct SOpponentRecord
    {
        std::vector<std::string> unitTypeNames;
        int32_t firstTurnDone = -1;
    };
    static int ReadOpponentRecord(CSaveArchive* archive, SOpponentRecord& out);
    // An archive older than the first-turn flag: the game counts the first
    // turn done when it was saved past turn 1.
    void OnGameLoaded() override;

    // The turn: the first-turn steps once (OnFirstTurn, ClassifyUnitTypes,
    // GrantDifficultyStartBonuses, then the flag), then RunTurnSteps.
    // Returns 0.
    int32_t TakeTurn() override;
    // The phase and the military policy cached from the personality, then
    // in a campaign ManageCities and BuildResourceImprovements (nothing when
    // the campaign forbids it), else UpdateEconomyStatus, ChooseTaxRate,
    // BuildResourceImprovements and RunDiplomacy; then OrderUnits (not in
    // a forbidding campaign) and MoveAllUnitsAndEndTurn.
    void RunTurnSteps() override;
    // A player whose orders come from elsewhere (a tool's script gives them
    // as its human would): its turn leaves its cities, taxes and units alone
    // and only waits for its units' moves; it chooses no perk, item or
    // city bonus, takes no start bonus and casts no spell. Not saved; off
    // by default.
    void SetOrdersFromScript(bool scripted) { m_OrdersFromScript = scripted; }
    // None: the opponent casts its strategic spells in its turn
    // (CastSpells), so its sovereign never casts twice in one turn.
    int32_t UpdateAI() override;
    // EndTurnWhenUnitsStop with "AI-ERROR: AI Player was not able to move
    // all of its units." as the failure's line.
    void MoveAllUnitsAndEndTurn() override;
    // Borrowed; cached at the start of each turn, null before.
    CAIGamePhase* GetGamePhase() const override;
    CAIMilitaryPolicy* GetMilitaryPolicy() const override;
    // The personality's military policy and phase for the turn, cached.
    void CacheTurnPolicies(int32_t turn);

    // The economic status of the turn: the ratios, the stored mana, the gold
    // and mana help of a poor or dominant player, the talk topics cleared,
    // and whether the sovereign sees a good city site.
    void UpdateEconomyStatus();
    const SEconomyStatus& GetEconomyStatus() const { return m_EconomyStatus; }
    static SEconomyStatus ComputeEconomyStatus(uint32_t ownPower, uint32_t enemyPower, uint32_t totalPower,
                                               int32_t founders, int32_t scouts, uint32_t cities);
    float GetStoredMana() const { return m_StoredMana; }
    int32_t HasGoodCitySiteNearSovereign() const { return m_GoodCitySiteNearSovereign; }
    // The tax rate by the gold and the income (ScoreTaxRate, TaxRateForScore),
    // then ManageCities.
    void ChooseTaxRate();
    // -5 to 5; see the tax choice.
    static int32_t ScoreTaxRate(float gold, float income);
    // "TaxRate_Normal" for -5, "TaxRate_None" for 5, else "TaxRate_Low".
    static const char* TaxRateForScore(int32_t score);

    // Sets the count of own units of a role as unit orders would count it
    // (GetUnitRoleCount reads it); another role changes nothing.
    void SetUnitRoleCount(int32_t role, int32_t count);
    int32_t IsFirstTurnDone() const { return m_FirstTurnDone == 1 ? 1 : 0; }

    // Talk topics 1 to TALK_TOPIC_COUNT - 1 (0 is none): flags set through
    // the turn, all cleared by the economic status.
    void SetTalkTopic(int32_t topic, const char* subject);
    int32_t IsTalkTopicSet(int32_t topic) const;
    // The subject of the topic; empty for none.
    const char* GetTalkTopicSubject(int32_t topic) const;
    int32_t GetCurrentTalkTopic() const { return m_CurrentTalkTopic; }
    void SetCurrentTalkTopic(int32_t topic);

    // The unit types the record carries, list order; borrowed.
    const std::vector<CUnitType*>& GetRecordUnitTypes() const { return m_RecordUnitTypes; }
    // Once each; a reference held. Null is skipped.
    void AddRecordUnitType(CUnitType* type);

    // ---- Unit orders, threats and armies (AIOpponentOrders.cpp) ----
    // The orders the other unit kinds share. AttackNearby answers 1 when it
    // gave an order; mode 0 allows unit and city targets, any other cities only.
    int32_t AttackNearby(CUnit* unit, int32_t extra, float ratio = 1.2f, int32_t radius = 25, int32_t mode = 0,
                         float ratio2 = 0.0f);
    // The weaker city at war within reach, best by 1 / (distance^1.5 x defence); null for none.
    CCity* FindAttackableCity(CUnit* unit, float maxRatio, int32_t maxDistance, int32_t power = -1);
    int32_t GoToRallyPoint(CUnit* unit);
    // x = -1: the unit's current destination.
    int32_t IsDestinationAcceptable(CUnit* unit, int32_t x = -1, int32_t y = -1);
    int32_t IsStrongEnough(CUnit* unit, float factor);
    int32_t IsSovereignThreatened();
    int32_t IsCityUnderThreat(CCity* city, int32_t radius, int32_t& outThreat);
    // A reference added; null when no own city needs defence.
    CCity* FindCityNeedingDefence(CUnit* unit);
    int32_t CanSpareDefender(CCity* city, CUnit* unit, int32_t wideThreat);

    // ---- Sovereign, champions, founders, traders and scouts (AIOpponentCivilians.cpp,
    // AIOpponentSovereignGoals.cpp, AIOpponentChampionGoals.cpp) ----
    // Each answers 1 when it gave the unit an order, 0 when it left it idle.
    // They run without the unit's lock (see OrderUnits); every order is a posted request.
    // The goals these orders record on the unit (CUnit::SetAIGoal): bound
    // for a goodie hut, bound for an outpost site (the founder builds it on
    // arrival instead of looking for a city site again).
    static constexpr int32_t GOAL_FOUND_CITY = 1;
    static constexpr int32_t GOAL_GOODIE_HUT = 7;
    static constexpr int32_t GOAL_OUTPOST = 15;
    // The sovereign's turn; nothing without a sovereign. A player without a
    // city founds its capital where the sovereign stands.
    void OrderSovereign() override;
    // The sovereign's long list of goals: capital, huts, quests, defence,
    // city sites, raids, attacks and rally points, in that order of say.
    int32_t OrderSovereignGoals(CUnit* unit);
    int32_t OrderChampion(CUnit* unit);
    int32_t OrderChampionGoals(CUnit* unit);
    // The sovereign's and champions' raid: the nearest improvement of a
    // faction at war closer than maxDistance becomes the destination (talk
    // topic 9 when it is the local player's). 1 when ordered.
    int32_t RaidNearestWarImprovement(CUnit* unit, int32_t maxDistance);
    int32_t OrderFounder(CUnit* unit);
    // The best city site within searchRadius of the unit and cityRange of
    // one of this player's cities: the town hall when the unit stands on it,
    // else a move there. 0 without a safe site the unit may enter.
    int32_t MoveToCitySite(CUnit* unit, int32_t cityRange, int32_t searchRadius);
    // Notes a site the unit founds on this turn: 1 when noted, 2 when this
    // unit noted it already (its town hall is ordered), 0 (nothing noted)
    // when another unit's site of this turn lies within the minimum
    // distance between cities.
    int32_t ClaimFoundingSite(int32_t x, int32_t y, int32_t minimumDistance, int32_t unitId);
    // A player without a city whose sovereign could not found its capital
    // where it stands: the sovereign sets out for the best site within
    // searchRadius (no own city to keep near), weighed as the turn's site
    // survey weighs them. 0 without a safe site other than its own tile.
    int32_t MoveToKingdomSite(CUnit* unit, int32_t searchRadius);
    // An outpost where the unit stands when a free resource site is within
    // 2 tiles and no city or outpost crowds it, else a move next to the
    // site; 0 only without a site within radius.
    int32_t BuildOutpostOrMove(CUnit* unit, int32_t radius);
    // A caravan runs to the first own city its home has no route with, else
    // to the first city it may trade with; disbanded once its home is gone.
    int32_t OrderTrader(CUnit* unit);
    int32_t OrderScout(CUnit* unit);
    // A safe hut 1 to maxDistance tiles away on free, own or wild land.
    int32_t VisitGoodieHut(CUnit* unit, int32_t maxDistance);
    // A quest location closer than maxDistance (at least 1 tile away).
    int32_t VisitQuestLocation(CUnit* unit, int32_t maxDistance);
    // Recruits the non-player champions within the radius; the count recruited.
    // A champion is asked once a turn: the sovereign's own order and the
    // unit orders of every unit near it would each post a request before the
    // first one is applied.
    int32_t RecruitNearby(int32_t x, int32_t y, int32_t radius);
    // Called when this player takes the city in battle: a sovereign that is
    // "Unstable", "Isolationist" or "WarMonger" razes a city of more than 50
    // people that another player founded; any other city is kept.
    void ConsiderRazingCity(CCity* city);
    // The rule itself: founder -1 (nobody recorded) never counts as another player.
    static bool ShouldRazeCity(bool razingSovereign, float population, int32_t founder, int32_t self);
    // The scouts' exploring target: a random tile among the map's land
    // tiles fit for a start and clear of objects; 0 when none is.
    int32_t PickScoutStartTile(int32_t& outX, int32_t& outY) const;
    // A random land tile within radius of (x, y), its centre excepted, drawn
    // through Roll; 0 when none.
    static int32_t PickLandTileNear(int32_t x, int32_t y, int32_t radius, int32_t& outX, int32_t& outY);

    // ---- Strategic spell casting (AIOpponentSpells.cpp) ----
    // The caster (the sovereign, or a champion of a player without one)
    // casts at most one strategic spell: with the budget (GetSpellBudget)
    // neither held back (IsCastingHeldBack, a draw of GetBudgetDrawBound)
    // nor too small for the cost, every strategic spell the caster may cast
    // now and the player pay for is scored (ScoreStrategicSpell with its
    // "AI_General" hint and GetStrategicSpellValue), weighed only when a
    // draw of score + 100 passes 9; a spell on the sovereign or a champion
    // the caster itself would take scores double, a city spell with a hint
    // above 10 triple. The best above 2 is cast where its target type
    // leads (CastStrategicSpellAt), each cast noted "Casts <spell's display
    // name> at <target> (value <score>)". This is the opponent's one way to cast
    // strategic spells: its frame step (UpdateAI) casts none.
    void CastSpells(CUnit* caster);
    // The stored mana of the status x the difficulty's intelligence factor
    // (0 when not finite).
    float GetSpellBudget() const;
    // After turn 25 a draw below 20, or mana below 2, holds the casting back;
    // a budget of 0 or less always does.
    static bool IsCastingHeldBack(float budget, float mana, int32_t turn, int32_t draw);
    // (int)budget + 1: the bound of the budget's draw.
    static int32_t GetBudgetDrawBound(float budget);
    // (int)(hint + roll((int)hint + 1)) x worth, truncated; a negative hint
    // draws nothing and a negative or non-finite score is 0.
    static uint32_t ScoreStrategicSpell(float hint, float worth);
    // A tenth of the mana cost ("ManaCost", else the "Mana" resource cost)
    // for the spells on champions and on enemy units (one cast on each of
    // many), else a third.
    static float GetCastStrength(const CSpellDef& spell);
    // The casts of the chosen spell by its target type: on the caster, its
    // units or the sovereign (1, 20); on champions of level 6 and more, one
    // in five (4); on each threatening unit of the local player (5); on the
    // caster's tile, announced one time in 50 (10); on the city
    // ChooseStrategicSpellCity gives, in range (14); on the nearest city of
    // the nearest enemy at war, announced (15). A cast the player could not
    // pay for beside those requested before it is left out. The number of
    // casts requested.
    int32_t CastStrategicSpellAt(class CWorld& world, const CSpellDef& spell, CUnit& caster, uint32_t score);

    // ---- Relations from personality weights (AIOpponentRelations.cpp,
    // AIOpponentWar.cpp) ----
    // The weights that applied to each other player at the last relations
    // update, by player index, a reference each. Not saved: every update
    // collects them afresh for every living player before anything of the
    // turn reads them, so a continued game weighs as the saved one would.
    using RelationWeightList = std::vector<SmartPtr<CAIRelationWeight>>;
    using RelationWeightMap = std::map<int32_t, RelationWeightList>;
    // The relation value the weights start from.
    static constexpr float RELATION_WEIGHTS_BASE = 6.0f;
    // The command of "Event_GenericPlayerMsg" that applies a weight sum
    // (float value) towards a player (int value) on the game thread.
    static constexpr const char* APPLY_RELATION_WEIGHTS = "ApplyRelationWeights";

    // What the weights towards one other player read of the two players.
    struct SRelationInputs
    {
        int32_t turn = 0;
        int32_t intelligence = 0;      // g
        int32_t playerIndex = 0;       // this player's
        std::vector<std::string> traits;
        float myPower = 0.0f;          // power ratings
        float theirPower = 0.0f;
        float myMilitary = 0.0f;
        float theirMilitary = 0.0f;
        bool theyResearchLess = false; // in the first technology category
        bool tributeReceived = false;  // this player holds a tribute treaty with them
        bool tributePaid = false;      // they hold one with this player
        bool atWar = false;
        int32_t theirWarsOnKingdoms = 0;
        int32_t theirCitiesCaptured = 0;
        int32_t theirWarsOnEmpires = 0;
        int32_t myAllegiance = -1;
        int32_t theirAllegiance = -1;
        bool theirEarlyWar = false;
        float militaryVersusEnemies = 100.0f;
        bool hateAnotherMore = false;  // this player's most hated is someone else
        bool theirPrestigeHigher = false;
        int32_t capitalDistance = -1;  // -1: no capital or no city of theirs
        bool killedOurSpouse = false;  // our dynasty names them the killer of the head's spouse
        bool treaties = false;
        bool trading = false;
        bool diplomaticCapitalExists = false;
        float myDiplomaticCapital = 0.0f;
        float theirDiplomaticCapital = 0.0f;
    };
    SRelationInputs GatherRelationInputs(int32_t other);
    // The names of the weights that apply, in the order collected; graded
    // weights read their thresholds from the personality (none without).
    static std::vector<std::string> ChooseRelationWeights(const SRelationInputs& inputs,
                                                          const CAIPersonality* personality);
    // Rebuilds the stored list for the other player; names the personality
    // does not define add nothing.
    void CollectRelationWeights(int32_t other);
    // Posts the sum of the list towards the other player, applied on the
    // game thread in order (ApplyRelationValue); noted when it changes the
    // value. The value it will have stays known to this turn's war choice.
    void ApplyRelationWeights(int32_t other, const RelationWeightList& list);
    float SumRelationWeights(int32_t other) const;
    void GetRelationWeightsFor(std::vector<CAIRelationWeight*>& out, int32_t playerIndex) const override;
    // Every living player in index order: weights collected, and applied
    // with probability (g + 1) / (g + 10) when the level allows; then war
    // considered. In multiplayer games the map goes to the other machines.
    void UpdateRelations() override;
    void UpdateAIDiplomacy() override { UpdateRelations(); }
    // The value the relation takes from the weight sum: 6, then raised or
    // lowered (3 to 9). Levels the weights never move stay: permanent war,
    // war, ally and team (1, 2, 10, 11).
    static float PredictRelationValue(float current, float sum);
    // Game thread: the relation towards the other set from the weight sum
    // (as PredictRelationValue). Nothing for the own index or a player gone.
    void ApplyRelationValue(int32_t other, float sum);

    // Whether to declare war on the other player now (draws through Roll).
    int32_t ConsiderWar(int32_t other) override;
    // The turn's roll of the war choice: a draw modulo the turn of at least
    // 150 - min(5 g, 100); never on turn 0 or before.
    static bool PassesWarTurnRoll(int32_t turn, int32_t g);
    // The intelligence rolls of the war choice, e = the intelligence factor
    // x 10: a draw below 5 of e + 5 refuses; e <= 10 refuses 4 in 5, e < 10
    // again 4 in 5.
    static bool PassesWarIntelligenceRolls(int32_t e);
    // The war choice's bound t from the two power ratings, the turn, e and
    // the weight sum u; never negative, below INT32_MAX.
    static int32_t WarRollBound(float myPower, float theirPower, int32_t turn, int32_t e, float u);
    // Posts the declaration of war, applied on the game thread, noted with
    // the last war choice. 0 when none could be posted.
    int32_t PostDeclareWar(int32_t other);

    // Replaces the map with a received one and reapplies each list towards
    // the living players whose level allows it (game thread).
    void SetRelationWeights(const RelationWeightMap& map);
    // The map as "Event_PlayerSetAIRelations" carries it: internal names.
    CEventData_SetAIRelations::RelationMap DescribeRelationWeights() const;
    // A received record resolved through this player's personality: its
    // personality must be this player's, every key another player of the
    // world, every name a weight of it, no list longer than the personality
    // has weights. 0 with an "ERROR: " line otherwise.
    int32_t ResolveRelationWeights(const CEventData_SetAIRelations& record, RelationWeightMap& out) const;

    // ---- Diplomacy talk, treaty offers and surrender (AIOpponentDiplomacy.cpp,
    // AIOpponentTalkRules.cpp, AIOpponentSurrender.cpp) ----
    // Each "1 in n" chance below is a draw of roll(n) coming out 0, unless said.
    using RollFunction = std::function<int32_t(int32_t)>;
    // Turns between two talks with the local player: 10 for a "Diplomat"
    // sovereign, else 12 for a "Manipulator", else 15.
    static int32_t TalkPaceTurns(bool diplomat, bool manipulator);
    // Whether a talk with the local player must wait: fewer than the pace's
    // turns since the last (-1: never talked).
    static bool IsTalkPaced(int32_t turn, int32_t lastTalkTurn, int32_t paceTurns);
    // Gold asked by "Talk_ThreatenPlayer": roll(10 x power + 10) + 100 (the
    // bound kept within 32 bits however great the power), or, when the
    // local purse is below that, roll(100) + half the purse + 25; at least 50.
    static int32_t DemandedGold(uint32_t ownPower, float localGold, const RollFunction& roll);
    // ratio x perPoint as whole gold, kept within MAX_TALK_GOLD.
    static constexpr int32_t MAX_TALK_GOLD = 1000000;
    static int32_t GoldForRatio(float ratio, float perPoint);
    // What the talk with one other player reads of the world.
    struct STalkInputs
    {
        int32_t turn = 0;
        int32_t self = 0;
        int32_t player = -1;          // P
        bool local = false;           // P is the local player
        int32_t localIndex = -1;
        int32_t relation = 0;         // towards P
        bool ratioKnown = false;      // P has power: the ratio's rules may act
        float ratio = 0.0f;           // own power rating / P's
        uint32_t ownMilitary = 0;
        uint32_t otherMilitary = 0;
        int32_t strongest = -1;
        int32_t relationStrongest = 0;
        int32_t hated = -1;           // this player's most hated
        int32_t relationHated = 0;
        uint32_t hatedMilitary = 0;
        bool boundAgainstHated = false;
        bool boundAgainstPlayer = false;
        int32_t playerTowardsHated = 0;   // P's level towards hated
        bool treatyWithPlayer = false;
        float ownGold = 0.0f;
        float localGold = 0.0f;
        uint32_t ownPower = 0;
        uint32_t otherPower = 0;
        bool manipulator = false;        // this player's sovereign
        bool otherManipulator = false;   // P's sovereign
        int32_t intelligence = 0;
        uint32_t talkTopics = 0;         // bit t: topic t set
        int32_t playerHated = -1;        // P's most hated (Q, E)
        int32_t relationPlayerHated = 0; // this player's level towards it
        bool playerAtWarWithHated = false;
        uint32_t playerHatedPower = 0;
    };
    // What the talk rules after the proposals chose: the rule (5 to 13; 0
    // none), one conversation for a listener, a topic made current, gold
    // gained, a war declared and whether the talk turn with the listener is
    // noted.
    struct STalkDecision
    {
        int32_t rule = 0;
        std::string conversation;
        int32_t listener = -1;
        int32_t about = -1;
        int32_t topic = 0;
        bool notesTalkTurn = false;
        int32_t gold = 0;          // asked (a threat) or gained (hired)
        int32_t goldGained = 0;
        int32_t warOn = -1;
        int32_t warFor = -1;       // who pays for the war, or the friend it helps
        const char* why = "";
    };
    // The talk rules 5 to 13, their draws taken in order through roll.
    static STalkDecision DecideTalk(const STalkInputs& in, const RollFunction& roll);
    // Gathers what DecideTalk reads about the other player.
    STalkInputs GatherTalkInputs(int32_t playerIndex);
    // The living major faction (not this player) with the lowest level
    // below 6 in the levels given by player index, one lower for those
    // whose capital lies near; the first of equals; -1 when none.
    static int32_t PickMostHated(const std::vector<int32_t>& levels, const std::vector<bool>& candidates,
                                 const std::vector<bool>& capitalNear);
    // Of this player or of another: the levels read under the player's own
    // lock, so a change applied meanwhile is seen whole or not at all.
    int32_t FindMostHatedPlayer() const;
    static int32_t FindMostHatedPlayerOf(const CPlayer& player);
    // The turn's diplomacy: a rally point near the nearest enemy city,
    // UpdateRelations, meetings noted, TalkTo each other living major
    // faction, ConsiderSurrender, and one time in three the talk about the
    // local player's units in this player's land.
    virtual void RunDiplomacy();
    // The talk with one other living major faction: pace, proposals (a
    // treaty, a knowledge trade) then the talk rules.
    void TalkTo(int32_t playerIndex);
    // Carries out a decision: conversations queued for the game thread,
    // gold and war posted, the talk turn noted, the line noted.
    void ApplyTalkDecision(const STalkDecision& decision);
    // The surrender setting of the map settings (2 without), and its k:
    // 10 / (N + 0.1) truncated; 0 for N = 0 or N of 101 and more.
    int32_t GetSurrenderSetting() const;
    static int32_t SurrenderFactor(int32_t setting);
    // Whether the player gives up: after turn 150 with a sovereign that
    // would surrender, a military ratio below 0.25 and (roll(5) x k) = 1;
    // after turn 400 with that ratio and roll(10 k) = 1. No draw for k 0.
    static bool DecideSurrender(int32_t k, bool sovereignWouldSurrender, int32_t turn, float militaryRatio,
                                const RollFunction& roll);
    // "TALK_WE_SURRENDER" for the local player and the player's elimination
    // posted when DecideSurrender says so. 1 when it surrenders.
    int32_t ConsiderSurrender();

    // ---- Orders by kind and army groups (AIUnitOrders.cpp, AIArmyGroups.cpp,
    // AIOrderRecord.cpp) ----
    // Archives of this version and later carry the army groups and the
    // units' order states and targets after the opponent's record.
    static constexpr int32_t VERSION_AI_ARMY_GROUPS = 238;
    static constexpr int32_t VERSION_AI_GIFT_LEVELS = 239;
    // Order states (CUnit::GetAIGoal) the orders set.
    static constexpr int32_t ORDER_ATTACK_CITY = 2;
    static constexpr int32_t ORDER_ATTACK_UNIT = 3;
    static constexpr int32_t ORDER_RALLY = 4;
    // The turn's order of one own unit: role count, difficulty abilities,
    // hidden experience, recruiting, then the order of its kind.
    void OrderOwnUnit(CUnit* unit, std::array<int32_t, ROLE_COUNT>& roleCounts);
    // A lone military unit, an army outside a group, an army-group member.
    // Each answers 1 when it gave the unit an order.
    int32_t OrderSingleUnit(CUnit* unit);
    int32_t OrderArmy(CUnit* army);
    int32_t OrderGroupedUnit(CUnit* unit);
    int32_t OrderGroupMember(CUnit* unit);
    // AttackNearby with the strength given instead of the unit's own (a
    // group's whole power).
    int32_t AttackNearbyWithStrength(CUnit* unit, int32_t strength, int32_t extra, float ratio, int32_t radius,
                                     int32_t mode, float ratio2 = 0.0f);
    // The units of four or more on one of the player's rally points gather
    // into a group: armies in no group join it, members of other groups move
    // over.
    void OrganizeArmyGroups();
    // The group nearest to the tile by its members; the last empty one when
    // that is farther than the cities' minimum distance; -1 when none.
    int32_t ChooseArmyGroup(int32_t x, int32_t y) const;
    // The sum of the living members' power; 0 for an index out of range.
    int32_t GroupPower(int32_t group) const;
    void JoinArmyGroup(CUnit* unit, int32_t group);
    void LeaveArmyGroup(CUnit* unit);
    // The abilities the intelligence level g grants a unit, in order; none
    // when the unit already holds the level's marker ability.
    static std::vector<const char*> ChooseDifficultyAbilities(int32_t g, bool champion, bool hasBloodthirsty,
                                                              bool hasMuscle);
    // The experience a unit hidden from the local player gains this turn,
    // drawn through Roll (0 for none).
    static int32_t DrawHiddenExperience(int32_t g, int32_t turn, bool sovereign, bool champion);
    // What CanSpareDefender weighs once its roll(3) came up 1.
    struct SSpareDefenderInputs
    {
        int32_t level = 0;
        int32_t turn = 0;
        bool atWarWithMajor = false;
        int32_t wideThreat = 0;
        int32_t threatWithin16 = 0;   // with monsters
        int32_t threatWithin32 = 0;   // without
        int32_t stationed = 0;        // idle units of any owner in the city
        int32_t defence = 0;
        int32_t unitPower = 0;
        float population = 0.0f;
    };
    // The defenders the city keeps: at most 6 by its level and the turn, one
    // more at war with a major faction, two more under a wide threat; then
    // one less for each of no wide threat, none within 16 and none within
    // 32 tiles, each taken once.
    static int32_t CountDefendersNeeded(const SSpareDefenderInputs& in);
    static bool MaySpareDefender(const SSpareDefenderInputs& in);
    // The city's defence less what left it this turn.
    int32_t GetDefenceThisTurn(const CCity* city) const;
    // The army groups and the order states and targets of the own units, in
    // the record from VERSION_AI_ARMY_GROUPS on; Read fills the record
    // whole or fails ("ERROR: ", nothing used); Apply puts it on the units
    // of a loaded world.
    struct SOrderRecordUnit
    {
        int32_t unitId = -1;
        int32_t goal = 0;
        int32_t targetUnitId = -1;
        int32_t targetCityId = -1;
    };
    struct SOrderRecord
    {
        std::vector<std::vector<int32_t>> groups;
        std::vector<SOrderRecordUnit> units;
        // (unit id, gift level) for each unit given its difficulty gifts.
        std::vector<std::pair<int32_t, int32_t>> giftLevels;
    };
    void WriteOrderRecord(CSaveArchive* archive) const;
    static int ReadOrderRecord(CSaveArchive* archive, SOrderRecord& out);
    void ApplyOrderRecord(const SOrderRecord& record);

private:
    // The champions asked to join in the turn m_RecruitTurn (ids), under
    // m_RecruitLock: unit orders of one turn may run on several workers.
    std::mutex m_RecruitLock;
    int32_t m_RecruitTurn = -1;
    std::set<int32_t> m_RecruitAsked;
    // The sites this player's units were told to found a city on in the turn
    // m_FoundingTurn, as (column, row), under m_FoundingLock: the world
    // knows of none of them until the orders are carried out, so two units
    // standing together would otherwise both found on one site.
    std::mutex m_FoundingLock;
    int32_t m_FoundingTurn = -1;
    struct SFoundingSite
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t unitId = -1;
    };
    std::vector<SFoundingSite> m_FoundingSites;
    // The city ManageCities asked a rush for, while ManageCity runs for it
    // (-1 otherwise; turn thread only): the hurry after it must not count
    // the unit the rush finishes.
    int32_t m_RushAskedCityId = -1;
    // The stored map; read by the game thread's screens, so under its lock.
    mutable std::mutex m_RelationWeightsLock;
    RelationWeightMap m_RelationWeights;
    // The values this turn's relations update posted, by player index (turn
    // thread only): the war choice reads them before the game thread has.
    std::map<int32_t, float> m_PostedRelations;
    // What the last war choice weighed, for its note (turn thread only).
    struct SWarChoice
    {
        int32_t bound = 0;
        float weightSum = 0.0f;
    };
    SWarChoice m_LastWarChoice;

    void ReleaseTurnState();

    std::array<int32_t, TALK_TOPIC_COUNT> m_TalkTopics{};
    std::array<std::string, TALK_TOPIC_COUNT> m_TalkSubjects;
    int32_t m_CurrentTalkTopic = 0;
    // 0 not yet, 1 done, -1 unknown (an archive older than the flag).
    int32_t m_FirstTurnDone = 0;
    CAIGamePhase* m_GamePhase = nullptr;           // one reference
    CAIMilitaryPolicy* m_MilitaryPolicy = nullptr; // one reference
    SEconomyStatus m_EconomyStatus;
    float m_StoredMana = 0.0f;
    int32_t m_GoodCitySiteNearSovereign = 0;
    bool m_OrdersFromScript = false;
    std::vector<CUnitType*> m_RecordUnitTypes;     // one reference each
    // By role, counted by OrderUnits; read by the turn report on the game thread.
    std::array<std::atomic<int32_t>, ROLE_COUNT> m_RoleCounts{};
    // The unit orders' state of the turn (the turn's thread only): the
    // sovereign-threat answer (-1 not asked since the last reset), the
    // strength a war enemy's sovereign sets (-1 not yet asked), the defence
    // that left each city (by city id), and an order record read from a
    // saved game until the world's units are there.
    int32_t m_SovereignThreatened = -1;
    int32_t m_WarSovereignPower = -1;
    std::map<int32_t, int32_t> m_DefenceLeft;
    // The highest gift level (1: g 11, 2: g 16, 3: g 51) posted to each own
    // unit, by unit id: a posted gift may wait on a moving unit past the
    // next turn, and must not be posted twice.
    std::map<int32_t, int32_t> m_GiftLevels;
    // The start bonuses went out this turn: their perks (some of them gifts
    // too) are still on their way, so the gifts wait for the next turn.
    bool m_StartBonusesThisTurn = false;
    SOrderRecord m_LoadedOrders;
    bool m_HasLoadedOrders = false;
};
