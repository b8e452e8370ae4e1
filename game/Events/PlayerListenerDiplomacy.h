#pragma once

class CEvent;
class CEventData_AIOfferSpecificTreaty;
class CEventData_GenericPlayerMsg;
class CEventData_PlayerEnsureRelation;
class CEventData_PlayerRecordContactTurn;
class CEventData_PlayerRequestWithdrawUnits;
class CEventData_SetAIRelations;
class CPlayer;

// The player listener's diplomacy steps for the computer players' records.
// Each marks the event failed, with an "ERROR: " line, when the record
// cannot stand: computer players are the host's to speak for.
//
// Threads: the game thread (event delivery).

// "Event_PlayerSetAIRelations": taken by the computer player on the machines
// that do not run it (multiplayer clients). Refused: a remote machine's
// record on the host, a record for a player that is no computer player,
// and one whose personality, players, names or counts do not resolve
// through the player's personality.
void ApplySetAIRelations(CPlayer& player, CEvent& event, const CEventData_SetAIRelations& record);

// "ApplyRelationWeights" of "Event_GenericPlayerMsg": the computer
// opponent's relation towards the player (int value) set from its weight
// sum (float value), in the order the turn posted it. The caller refuses a
// peer's record first.
void ApplyAIRelationWeights(CPlayer& player, const CEventData_GenericPlayerMsg& record);

// "Event_PlayerAIOfferSpecificTreaty": the computer player's offer, shown to
// the target when the target is the local player and the offer can stand;
// to another computer player it is signed both ways at once while it can.
void ShowAITreatyOffer(CPlayer& player, CEvent& event, const CEventData_AIOfferSpecificTreaty& record);

// The diplomacy screen's requests, applied on every machine once the host
// let them through (the listener refuses a sender acting for another
// player first). Each record names its acting player, the listener's own.
// "Event_PlayerEnsureRelation": each side meets the other where it has no
// record, at the starting level, without a conversation.
void ApplyEnsureRelation(CPlayer& player, const CEventData_PlayerEnsureRelation& record);
// "Event_PlayerRecordContactTurn": both sides note the turn.
void ApplyRecordContactTurn(CPlayer& player, const CEventData_PlayerRecordContactTurn& record);
// "Event_PlayerRequestWithdrawUnits": the withdrawing player, which must be
// a computer player that does not refuse, moves its units out of the
// acting player's territory; a human's units are no one else's to move
// (refused with an "ERROR: " line).
void ApplyWithdrawUnits(CPlayer& player, CEvent& event, const CEventData_PlayerRequestWithdrawUnits& record);
