#pragma once

#include <vector>

class CSceneNode;

// The order the map views draw their collected HUD quads in: ascending sort
// value, so a higher value lies on top; null entries go last. Quads of equal
// value keep no defined order (the sort is not stable).
namespace CHUDManager
{
// True when a goes before b: b is null while a is not, or both answer the
// HUD interface and a's sort value is below b's (unsigned). False in every
// other case (a null a, or a node that is no HUD quad).
bool CompareHUDSortValue(const CSceneNode* a, const CSceneNode* b);
// Sorts in place with CompareHUDSortValue.
void SortHUDNodes(std::vector<CSceneNode*>& nodes);
} // namespace CHUDManager
