#include "game/AI/AIOpponent.h"

// The orders of the sovereign, champions, founders, traders and scouts are
// being written; until then these units stay idle and no order is claimed.

void CAIOpponent::OrderSovereign() {}

int32_t CAIOpponent::OrderChampion(CUnit* /*unit*/) { return 0; }

int32_t CAIOpponent::OrderFounder(CUnit* /*unit*/) { return 0; }

int32_t CAIOpponent::MoveToCitySite(CUnit* /*unit*/, int32_t /*cityRange*/, int32_t /*searchRadius*/) { return 0; }

int32_t CAIOpponent::BuildOutpostOrMove(CUnit* /*unit*/, int32_t /*radius*/) { return 0; }

int32_t CAIOpponent::OrderTrader(CUnit* /*unit*/) { return 0; }

int32_t CAIOpponent::OrderScout(CUnit* /*unit*/) { return 0; }

int32_t CAIOpponent::VisitGoodieHut(CUnit* /*unit*/, int32_t /*maxDistance*/) { return 0; }

int32_t CAIOpponent::VisitQuestLocation(CUnit* /*unit*/, int32_t /*maxDistance*/) { return 0; }

int32_t CAIOpponent::RecruitNearby(int32_t /*x*/, int32_t /*y*/, int32_t /*radius*/) { return 0; }

void CAIOpponent::ConsiderRazingCity(CCity* /*city*/) {}
