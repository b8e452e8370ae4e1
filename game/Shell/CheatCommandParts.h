#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CBasicGameObject;
class CCity;
class COrvaneSectorMapper;
class CPlayer;
class CUnit;
class CWorld;

// What the cheat commands share among their files (CheatCommands.cpp, the
// guard and the table; CheatUnitCommands.cpp; CheatWorldCommands.cpp).
// Not for other callers: they go through CheatCommands.h.

// The objects a command acts on, taken once per press. The references are
// held for the command's run, so a command that destroys or moves its unit
// never reads a freed one.
struct SCheatSubject
{
    CWorld* world = nullptr;                 // borrowed; never null while a command runs
    COrvaneSectorMapper* mapper = nullptr;   // borrowed; null without a world map
    SmartPtr<CUnit> unit;                    // the local player's selected unit
    SmartPtr<CCity> city;                    // the city of its selected improvement
    SmartPtr<CBasicGameObject> selected;     // the first selected object of any kind
    int32_t playerIndex = -1;                // the unit's owner, else the local player

    CPlayer* GetPlayer() const;
    CPlayer* GetLocalPlayer() const;
};

// Each answers 1 when it acted, 0 when its subject or objects are missing.
namespace cheat
{
int32_t RevealMap(SCheatSubject& subject);                   // 5
int32_t GainLevelOrPopulation(SCheatSubject& subject);       // 6
int32_t TileUnitsGainLevel(SCheatSubject& subject);          // 7
int32_t TileUnitsLoseLevel(SCheatSubject& subject);          // 8
int32_t GiveResources(SCheatSubject& subject);               // 9
int32_t MarryDynastyHead(SCheatSubject& subject);            // 10
int32_t ToggleStringStatistics(SCheatSubject& subject);      // 11
int32_t RequestDynastyChild(SCheatSubject& subject);         // 12
int32_t GrowDynastyChild(SCheatSubject& subject);            // 13
int32_t GiveItems(SCheatSubject& subject, bool everyType);   // 14, 15
int32_t CloneUnit(SCheatSubject& subject);                   // 18
int32_t TakeUnitOrCity(SCheatSubject& subject);              // 19
int32_t GiveUnitToTerritoryOwner(SCheatSubject& subject);    // 20
int32_t RefreshUnit(SCheatSubject& subject);                 // 21
int32_t GenerateTileShadows(SCheatSubject& subject);         // 22
int32_t RaiseRelations(SCheatSubject& subject);              // 23
int32_t ToggleUnderSiege(SCheatSubject& subject);            // 26
int32_t GiveCityWalls(SCheatSubject& subject);               // 28
int32_t LearnAllTechs(SCheatSubject& subject);               // 30
int32_t PostPlayerCheat(SCheatSubject& subject, int32_t playerIndex, int32_t code);   // 31, 36, 37
int32_t BuildAllDynasties(SCheatSubject& subject);           // 32
int32_t OfferTreatyToLocal(SCheatSubject& subject);          // 33
int32_t ToggleUnitTypeLimits(SCheatSubject& subject);        // 39
int32_t WearDownUnit(SCheatSubject& subject);                // 41
int32_t LogUnitTypes(SCheatSubject& subject);                // 42

// The switches of commands 35 and 39 and the mark of command 32.
void InvertImprovementSwitch();
void InvertUnitTypeSwitch();
bool TakeDynastyDoneMark();
} // namespace cheat
