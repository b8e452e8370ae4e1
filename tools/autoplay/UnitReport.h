#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorld;

// What "autoplay --report units" prints after each turn: one line a unit,
// by object id, of what the unit answers today:
//
//   unit 12: turn 4: Pikemen, owner 0, tile 5,7, level 2 exp 14/31, hp 20/24,
//   moves 8/16, army 9, city 3, items [Potion_Healing], worn [Spear,Shield],
//   modifiers [Blessing 2]
//
// Hit points are current/maximum, moves left/per turn in eighths of a move
// point; "army" is the leader's id (-1 alone; a leader names itself), "city"
// the id of the city the unit is stationed in (-1 none). Items are the
// personal items' type names in the order carried, worn the equipped item
// types' names in slot order, modifiers each instance's source (the spell,
// item or trait that grants it; its own name without one) with its turns
// left (-1: for ever, 0: no limit). A computer player's unit with a goal
// ends with ", goal: " and its owner's account of it.
std::vector<std::string> FormatUnitLines(const CWorld& world, int32_t turn);

// What shellplay's "report units" adds after those lines, for what the
// unit screens act on: one line a champion, by object id, with its owner,
// its own perks and traits in the order taken ("[]" for none), its pending
// level-ups and the perks kept on offer for the next one, and for a
// wanderer not yet recruited what the local player would pay for it and
// its party:
//
//   champion 3: turn 5: owner 5, perks [], level-up pending 0, offer [],
//   recruit 25
std::vector<std::string> FormatChampionLines(const CWorld& world, int32_t turn);

// One line a unit under a standing order, by object id: fortified (a
// member of a fortified army too) or guarding; "none" for no such unit:
//
//   orders: turn 6: unit 19 Archer, owner 0, fortified
std::vector<std::string> FormatStandingOrderLines(const CWorld& world, int32_t turn);
