#include "game/AI/AIOpponent.h"

// The shared unit orders are being written; until then they give no order
// and find nothing, so no unit is sent anywhere on their word.

int32_t CAIOpponent::AttackNearby(CUnit* /*unit*/, int32_t /*extra*/, float /*ratio*/, int32_t /*radius*/,
                                  int32_t /*mode*/, float /*ratio2*/)
{
    return 0;
}

CCity* CAIOpponent::FindAttackableCity(CUnit* /*unit*/, float /*maxRatio*/, int32_t /*maxDistance*/,
                                       int32_t /*power*/)
{
    return nullptr;
}

int32_t CAIOpponent::GoToRallyPoint(CUnit* /*unit*/) { return 0; }

int32_t CAIOpponent::IsDestinationAcceptable(CUnit* /*unit*/, int32_t /*x*/, int32_t /*y*/) { return 0; }

int32_t CAIOpponent::IsStrongEnough(CUnit* /*unit*/, float /*factor*/) { return 0; }

int32_t CAIOpponent::IsSovereignThreatened() { return 0; }

int32_t CAIOpponent::IsCityUnderThreat(CCity* /*city*/, int32_t /*radius*/, int32_t& outThreat)
{
    outThreat = 0;
    return 0;
}

CCity* CAIOpponent::FindCityNeedingDefence(CUnit* /*unit*/) { return nullptr; }

int32_t CAIOpponent::CanSpareDefender(CCity* /*city*/, CUnit* /*unit*/, int32_t /*wideThreat*/) { return 0; }
