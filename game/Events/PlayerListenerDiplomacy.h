#pragma once

class CEvent;
class CEventData_AIOfferSpecificTreaty;
class CEventData_SetAIRelations;
class CPlayer;

// The player listener's diplomacy steps for the computer players' records.
// Each marks the event failed, with an "ERROR: " line, when the record
// cannot stand: computer players are the host's to speak for.
//
// Threads: the game thread (event delivery).

// "Event_PlayerSetAIRelations": taken by the computer player on the machines
// that do not run it (not the host); a remote machine's record is refused on
// the host.
void ApplySetAIRelations(CPlayer& player, CEvent& event, const CEventData_SetAIRelations& record);

// "Event_PlayerAIOfferSpecificTreaty": the computer player's offer, shown to
// the target when the target is the local player and the offer can stand;
// to another computer player it is signed both ways at once while it can.
void ShowAITreatyOffer(CPlayer& player, CEvent& event, const CEventData_AIOfferSpecificTreaty& record);
