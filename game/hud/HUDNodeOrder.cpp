#include "game/hud/HUDNodeOrder.h"

#include "engine/SceneNode.h"
#include "game/hud/HUDGraphic.h"

#include <algorithm>

namespace
{
// The sort value through the HUD interface; false for a node that is none.
bool GetHUDSortValue(const CSceneNode* node, uint32_t* value)
{
    IHUDGraphic* hud = nullptr;
    // QueryInterface changes nothing but the count it gives back at once.
    if (!const_cast<CSceneNode*>(node)->QueryInterface(IID_HUD_GRAPHIC, reinterpret_cast<void**>(&hud))) {
        return false;
    }
    *value = hud->GetSortValue();
    hud->Release();
    return true;
}
} // namespace

bool CHUDManager::CompareHUDSortValue(const CSceneNode* a, const CSceneNode* b)
{
    if (a == nullptr) {
        return false;
    }
    if (b == nullptr) {
        return true;
    }
    uint32_t valueA = 0;
    uint32_t valueB = 0;
    if (!GetHUDSortValue(a, &valueA) || !GetHUDSortValue(b, &valueB)) {
        return false;
    }
    return valueA < valueB;
}

void CHUDManager::SortHUDNodes(std::vector<CSceneNode*>& nodes)
{
    // The predicate holds every node that is no quad equal to every quad,
    // which is no strict weak order once such a node sits among quads of
    // different values, and std::sort may then read past the vector. So the
    // nulls go to the end and the other nodes behind the quads first (their
    // order is undefined either way), and only the quads are sorted.
    const auto nulls = std::partition(nodes.begin(), nodes.end(), [](const CSceneNode* node) {
        return node != nullptr;
    });
    const auto others = std::partition(nodes.begin(), nulls, [](const CSceneNode* node) {
        uint32_t value = 0;
        return GetHUDSortValue(node, &value);
    });
    // std::sort is an introsort (median-of-three quicksort, heap sort past
    // the depth limit, insertion sort for short runs): equal sort values
    // keep no defined order, which the badges do not need.
    std::sort(nodes.begin(), others, CHUDManager::CompareHUDSortValue);
}
