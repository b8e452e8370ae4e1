#pragma once

#include <cstdint>
#include <vector>

class CBasicGameObject;

// The order in which a map pick considers the game objects under the
// pointer: by a fixed priority of their kind (a unit before an improvement
// before a goodie hut ... before a wildlands tile), every unranked kind
// after all ranked ones. The sector mapper then keeps the nearest object it
// accepts, replacing its choice only by a strictly nearer one, so among
// objects at the same distance the one that sorts first wins.

// Game object kinds run from 0 to 21; the table has no entry beyond them.
constexpr uint32_t PICK_PRIORITY_KIND_COUNT = 22;
// The priority of an unranked kind (all bits set): compared unsigned, it
// comes after every ranked one.
constexpr uint32_t PICK_PRIORITY_UNRANKED = 0xFFFFFFFFu;

struct SPickPriorityTable
{
    uint32_t priorities[PICK_PRIORITY_KIND_COUNT];
};

// Made afresh for each pick: every entry unranked, then the ranked kinds.
SPickPriorityTable MakePickPriorityTable();
// A kind outside 0 .. 21 is unranked.
uint32_t GetPickPriority(const SPickPriorityTable& table, int32_t kind);
// Ascending priority as unsigned numbers; a null object is not less than
// anything (nulls sort last).
bool IsPickedBefore(const SPickPriorityTable& table, const CBasicGameObject* a, const CBasicGameObject* b);
// Sorts the candidates by IsPickedBefore. Not stable: candidates of the same
// priority keep no particular order.
void SortPickCandidates(std::vector<CBasicGameObject*>& candidates);
