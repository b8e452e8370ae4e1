// Picking through the pickable nodes: the nearest hit of a node's own wins,
// measured in world units; nodes that are not pickable are passed over; a
// tie keeps the node found first; an unbound node answers no object.

#include "game/SceneNodes/SelectableNodePicking.h"

#include "engine/BoundingBox.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/SelectableObjectNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// A unit cube about its origin, placed by its local matrix.
class CPlainBox : public CSceneNode
{
public:
    CPlainBox(float z, float scale)
    {
        CBoundingBox box;
        box.InitFromMinMax({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
        SetLocalBoundingBox(&box);
        GFXMatrix place;
        place.m[0] = scale;
        place.m[5] = scale;
        place.m[10] = scale;
        place.m[14] = z;
        SetLocalMatrix(&place);
    }
};

// The same cube, pickable: its hits are the ray's entry and exit points,
// unless it is told to add none while still answering true (as a graphic
// sharing a hit list with others may).
class CPickableBox : public CPlainBox, public CSelectableObjectNode
{
public:
    CPickableBox(float z, float scale, int32_t id, bool addsHits = true) : CPlainBox(z, scale), m_AddsHits(addsHits)
    {
        if (id >= 0) {
            SetObjectKind(2);
            SetObjectID(id);
        }
    }

    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        if (out != nullptr && interfaceId == IID_SELECTABLE_OBJECT_NODE) {
            AddRef();
            *out = static_cast<CSelectableObjectNode*>(this);
            return true;
        }
        return CSceneNode::QueryInterface(interfaceId, out);
    }

    bool IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& hits) override
    {
        if (m_AddsHits) {
            std::vector<GFXVector3> points;
            GetLocalBoundingBox(nullptr)->GetRayIntersections(origin, direction, points);
            for (const GFXVector3& point : points) {
                const float dx = point.x - origin.x;
                const float dy = point.y - origin.y;
                const float dz = point.z - origin.z;
                hits.push_back(SRayHit{point.x, point.y, point.z, std::sqrt(dx * dx + dy * dy + dz * dz)});
            }
        }
        return !hits.empty();
    }

private:
    bool m_AddsHits;
};

struct SBox
{
    float z;
    float scale;
    int32_t id;        // -1: unbound
    bool pickable;
    bool addsHits;
};

struct SPickCase
{
    const char* name;
    std::vector<SBox> boxes;   // in the scene's order
    bool picked;
    int32_t id;
    float distance;
};
} // namespace

TEST(SelectableNodePicking, TheNearestHitOfANodesOwnWinsInWorldUnits)
{
    // The ray runs from the origin along +z through every box.
    const SPickCase cases[] = {
        {"three boxes: the nearest, whatever the scene's order",
         {{300.0f, 1.0f, 1, true, true}, {100.0f, 1.0f, 2, true, true}, {200.0f, 1.0f, 3, true, true}},
         true, 2, 99.5f},
        {"a node that is not pickable is passed over though it lies nearest",
         {{50.0f, 1.0f, -1, false, true}, {200.0f, 1.0f, 3, true, true}, {100.0f, 1.0f, 2, true, true}},
         true, 2, 99.5f},
        {"of two at one distance the first found stays",
         {{100.0f, 1.0f, 4, true, true}, {100.0f, 1.0f, 5, true, true}}, true, 4, 99.5f},
        {"a node answering true with no hit of its own does not win",
         {{100.0f, 1.0f, 2, true, true}, {50.0f, 1.0f, 6, true, false}}, true, 2, 99.5f},
        {"a scaled graphic is measured in world units, not its own",
         {{1000.0f, 100.0f, 7, true, true}, {260.0f, 1.0f, 8, true, true}}, true, 8, 259.5f},
        {"an unbound node is picked but answers no object", {{100.0f, 1.0f, -1, true, true}}, true, -1, 99.5f},
        {"nothing pickable on the ray", {{100.0f, 1.0f, -1, false, true}}, false, -1, 0.0f},
    };
    for (const SPickCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CScene> scene(CreateScene());
        for (const SBox& box : c.boxes) {
            // A new node holds no reference; the pointer takes the first.
            SmartPtr<CSceneNode> node(box.pickable
                                          ? static_cast<CSceneNode*>(new CPickableBox(box.z, box.scale, box.id,
                                                                                       box.addsHits))
                                          : new CPlainBox(box.z, box.scale));
            ASSERT_EQ(scene->AddNode(node.Get()), S_OK);
        }
        SSelectableNodePick pick;
        ASSERT_EQ(PickSelectableNode(*scene, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, pick), c.picked);
        if (!c.picked) {
            EXPECT_EQ(pick.node, nullptr) << "the answer is left untouched";
            continue;
        }
        ASSERT_NE(pick.node, nullptr);
        EXPECT_EQ(pick.objectId, c.id);
        EXPECT_EQ(pick.objectKind, c.id >= 0 ? 2 : -1);
        EXPECT_NEAR(pick.distance, c.distance, 0.01f);
        pick.node->Release();
    }
}
