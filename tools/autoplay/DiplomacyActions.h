#pragma once

#include <string>
#include <vector>

class CWorld;

// The script's diplomacy actions, posted as the game posts them:
//
//   meet A B                 first contact: each player's request to meet
//                            the other goes to its listener
//   war A B                  A declares war on B (RequestDeclareWarOn,
//                            mutual, as the diplomacy screen does)
//   offer A B ITEM... [for ITEM...]
//                            a deal A proposes to B and B accepts: the
//                            items before "for" go from A to B, those after
//                            it from B to A; an item is a treaty type by
//                            internal name, a technology by internal name
//                            (the receiver learns it), or a resource by
//                            internal name followed by an amount
//                            ("Gold 20"). The deal
//                            travels as one "Event_ApplyTradeOffer"
//                            (CWorld::PostApplyTradeOffer) and both players
//                            record the contact.
//
// The form of the words only (players, amounts, the separator); the names
// are looked up when the action is posted.
bool IsDiplomacyActionValid(const std::vector<std::string>& words);
// 1 when posted; 0 with an "ERROR: " line for a missing player, an unknown
// treaty or resource, or a refused request.
int PostDiplomacyAction(CWorld& world, const std::vector<std::string>& words);
