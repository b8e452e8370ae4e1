#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCity;
class CGameItemType;
class CResourceType;
class CUnit;
class CUnitGroupingType;
class CUnitType;

// Resource costs of a unit in training, by resource type; each key holds a
// reference, which ReleaseTrainingCosts gives back.
using TTrainingCosts = std::map<CResourceType*, float>;

// How a unit's training is priced and whether a city may train it: the
// training screens, the computer players and the training queue all ask
// here. Labour is counted in production points; equipment is the list of
// item types the design carries.
//
// Threads: game thread (reads definitions, the city and its owner).

// Whether the city (or its owner, for a "Global" resource outside a siege)
// holds amount of the resource. "Food" is always affordable.
int32_t CanAffordResource(CResourceType* resourceType, float amount, const CCity* city);

// The labour part of the training cost: never below 1.
float ComputeUnitLaborCost(const CUnitType* unitType, const std::vector<CGameItemType*>& equipment,
                           const CCity* city, const CUnitGroupingType* grouping);
// The whole training cost in production points: labour plus the grouping's
// base turns, times the city's training multiplier and a campaign's
// production percentage. 1 for a null type.
float ComputeUnitTrainingCost(const CUnitType* unitType, const std::vector<CGameItemType*>& equipment,
                              const CCity* city, const CUnitGroupingType* grouping);
// Adds the unit's resource costs into the table (a reference on each new
// key). A grouping multiplies every amount by its troop count.
void ComputeUnitResourceCosts(TTrainingCosts& table, const CUnitType* unitType,
                              const std::vector<CGameItemType*>& equipment, const CCity* city,
                              const CUnitGroupingType* grouping);
void ReleaseTrainingCosts(TTrainingCosts& table);

// The item types a unit carries into training: its own equipment, or when
// it carries none, what its type gets for the city's owner. A reference
// each, released with ReleaseTrainingEquipment.
void CollectTrainingEquipment(const CUnit* unit, const CCity* city, std::vector<CGameItemType*>& out);
void ReleaseTrainingEquipment(std::vector<CGameItemType*>& equipment);

// The same for a unit object: 0 and 1.0 for a null unit.
float GetUnitLaborCost(const CUnit* unit, const CCity* city);
float GetUnitTrainingCost(const CUnit* unit, const CCity* city);
// The unit's resource costs into the table; without a city (a unit priced
// outside any city, as the card editor prices it) the unit's owner gives
// the training abilities the city's owner would.
void FillCostsFromUnit(TTrainingCosts& table, const CUnit* unit, const CCity* city);
// The total cost of a design for the player, with the equipment the type
// gets for that player. 1.0 for a null type.
float GetUnitTypeTrainingCost(const CUnitType* unitType, int32_t playerIndex, const CCity* city,
                              const CUnitGroupingType* grouping);
// The "Gold" part of the resource costs; 0 without a resource "Gold".
float GetUnitGoldCost(const CUnitType* unitType, const std::vector<CGameItemType*>& equipment,
                      const CCity* city, const CUnitGroupingType* grouping);

// 1 when the city may train the unit now; 0 with the refusal text (table
// "TrainUnitWnd") in messageOut (may be null). The caravan limit is tested
// before the limited-unit allowance, and both before the resources.
int32_t CanTrainUnit(const CUnitType* unitType, const std::vector<CGameItemType*>& equipment, const CCity* city,
                     const CUnitGroupingType* grouping, std::string* messageOut);
int32_t CanTrainUnitObject(const CUnit* unit, const CCity* city, std::string* messageOut);
int32_t CanTrainUnitType(const CUnitType* unitType, const CCity* city, const CUnitGroupingType* grouping,
                         std::string* messageOut);
