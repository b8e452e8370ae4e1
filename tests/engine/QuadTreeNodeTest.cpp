/*
 * Checks how a CQuadTreeNode divides a tile rectangle on construction, what name, box and
 * interfaces it offers, and which leaf a tile lookup reaches. Rectangles are written as left, top,
 * right, bottom, and neighbouring children share the split line as a common edge. QuadRectangle
 * turns a node into such a string, so a wrong split or lookup shows up as readable text.
 */
#include "engine/QuadTreeNode.h"

#include "engine/Core/SmartPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Gives "?" for a null pointer as well as for another node type, because dynamic_cast yields null
// for both; the comparison with an expected rectangle then fails.
std::string QuadRectangle(const CSceneNode* node)
{
    const auto* quad = dynamic_cast<const CQuadTreeNode*>(node);
    if (quad == nullptr) {
        return "?";
    }
    return std::to_string(quad->GetLeft()) + "," + std::to_string(quad->GetTop()) + "," +
           std::to_string(quad->GetRight()) + "," + std::to_string(quad->GetBottom());
}
} // namespace

TEST(QuadTreeNode, SplitsByWidthAndHeight)
{
    struct SCase {
        const char* name; int32_t rect[4]; CQuadTreeNode::ESplit split; std::vector<std::string> children;
    };
    // The split line is the middle rounded up: 0 to 7 splits at 4, 0 to 9 at 5, 0 to 2 at 1. A
    // side that spans only 1 is not divided, so 0,0,1,9 halves in y alone.
    const SCase cases[] = {
        {"two by two is a leaf", {0, 0, 1, 1}, CQuadTreeNode::SPLIT_LEAF, {}},
        {"eight by eight", {0, 0, 7, 7}, CQuadTreeNode::SPLIT_QUADRANTS, {"0,0,4,4", "4,0,7,4", "0,4,4,7", "4,4,7,7"}},
        {"narrow and tall", {0, 0, 1, 9}, CQuadTreeNode::SPLIT_Y, {"0,0,1,5", "0,5,1,9"}},
        {"wide and low", {0, 0, 9, 1}, CQuadTreeNode::SPLIT_X, {"0,0,5,1", "5,0,9,1"}},
        {"three rows split four ways", {0, 0, 9, 2}, CQuadTreeNode::SPLIT_QUADRANTS, {"0,0,5,1", "5,0,9,1", "0,1,5,2", "5,1,9,2"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CQuadTreeNode> root(new CQuadTreeNode(c.rect[0], c.rect[1], c.rect[2], c.rect[3], 1.0f));
        EXPECT_EQ(root->GetSplitKind(), c.split);
        std::vector<std::string> children;
        for (int32_t i = 0; i < root->GetChildCount(); ++i) {
            children.push_back(QuadRectangle(root->GetChild(i)));
        }
        EXPECT_EQ(children, c.children);
    }
}

TEST(QuadTreeNode, NameBoxAndInterface)
{
    SmartPtr<CQuadTreeNode> root(new CQuadTreeNode(0, 0, 7, 7, 64.0f));
    EXPECT_STREQ(root->GetName(), "Partition 0, 0, 7, 7");
    CBoundingBox box;
    // Child 3 covers tiles 4,4 to 7,7. At 64 units a tile that is 4 * 64 = 256 to 7 * 64 = 448,
    // with tile rows running along z.
    root->GetChild(3)->GetLocalBoundingBox(&box);
    EXPECT_FLOAT_EQ(box.GetMin().x, 256.0f);
    EXPECT_FLOAT_EQ(box.GetMin().z, 256.0f);
    EXPECT_FLOAT_EQ(box.GetMax().x, 448.0f);
    EXPECT_FLOAT_EQ(box.GetMax().y, 0.0f);
    EXPECT_FLOAT_EQ(box.GetMax().z, 448.0f);

    // Every node of the tree is held once by its parent.
    EXPECT_EQ(root->GetChild(0)->GetRefCount(), 1);
    void* out = nullptr;
    ASSERT_TRUE(root->QueryInterface(IID_QUAD_TREE_NODE, &out));
    auto* lookup = static_cast<IQuadTreeNode*>(out);
    EXPECT_EQ(root->GetRefCount(), 2);
    // Tile 0, 0 narrows from 0-7 to 0-4, 0-2 and 0-1 on both axes, which is child 0 three times.
    EXPECT_EQ(lookup->FindLeaf(0, 0), root->GetChild(0)->GetChild(0)->GetChild(0));
    lookup->Release();
    EXPECT_EQ(root->GetRefCount(), 1);
    ASSERT_TRUE(root->QueryInterface(IID_SCENE_NODE, &out));
    EXPECT_EQ(out, static_cast<CSceneNode*>(root.Get()));
    // A successful query adds a reference, so this pays back the one for IID_SCENE_NODE.
    root->Release();
    EXPECT_FALSE(root->QueryInterface(70, &out));
    EXPECT_EQ(out, nullptr);
}

TEST(QuadTreeNode, FindLeafTakesTheHigherSideOfASharedSplit)
{
    struct SCase { const char* name; int32_t rect[4]; int32_t x; int32_t y; const char* leaf; };
    // Tile 2, 0 shows the rule: x goes 0-4, then 2-4 because 2 is the split, then 2-3.
    const SCase cases[] = {
        {"tile 4, 4 in the fourth quadrant", {0, 0, 7, 7}, 4, 4, "4,4,5,5"},
        {"first tile", {0, 0, 7, 7}, 0, 0, "0,0,1,1"},
        {"split column goes right", {0, 0, 7, 7}, 2, 0, "2,0,3,1"},
        {"last tile shares the edge leaf", {0, 0, 7, 7}, 7, 7, "6,6,7,7"},
        {"halves in y, upper", {0, 0, 1, 9}, 1, 4, "0,4,1,5"},
        {"halves in y, split row goes down", {0, 0, 1, 9}, 0, 5, "0,5,1,6"},
        {"halves in x", {0, 0, 9, 1}, 6, 1, "6,0,7,1"},
        {"a leaf answers itself", {0, 0, 1, 1}, 1, 1, "0,0,1,1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CQuadTreeNode> root(new CQuadTreeNode(c.rect[0], c.rect[1], c.rect[2], c.rect[3], 1.0f));
        CSceneNode* leaf = root->FindLeaf(c.x, c.y);
        EXPECT_EQ(QuadRectangle(leaf), c.leaf);
        EXPECT_EQ(leaf->GetChildCount(), 0);
    }
}
