/*
 * Exercises the Direct3D 9 transform frames, mesh containers and hierarchy allocator through their
 * abstract interfaces, and checks the native records beneath them. Objects come from the
 * D3D9Create functions as raw pointers and go into smart pointers through Held, so each test's
 * references end with its scope. The frame tests build small trees with MakeFrame, then check link
 * order, search order, combined matrices, cloning and very long chains. The container tests check
 * what is copied and what is shared, and the last test takes a skinned mesh from raw vertices to
 * linked bone matrices.
 */
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"
#include "engine/Renderer/Direct3D9/IGFXMeshContainer9.h"
#include "engine/Renderer/Direct3D9/IGFXTransformFrame9.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/IGFXAllocateHierarchy.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshContainer.h"
#include "engine/Renderer/IGFXSkinInfo.h"
#include "engine/Renderer/IGFXTransformFrame.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Direct3D9/MeshObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

SmartPtr<IGFXTransformFrame> MakeFrame(const char* name)
{
    IGFXTransformFrame* frame = nullptr;
    EXPECT_EQ(D3D9CreateTransformFrame(&frame), S_OK);
    frame->SetName(name);
    return Held(frame);
}

// Gets the native record by way of the Direct3D 9 interface, or null if the frame doesn't offer
// it. The interface reference is released before returning, so the record pointer is borrowed and
// may be used only while the caller keeps the frame alive.
SGFXFrameRecord* RecordOf(IGFXTransformFrame* frame)
{
    IGFXTransformFrame9* native = nullptr;
    // QueryInterface is tested as a truth value here, true meaning success, unlike the COM method
    // of that name, whose success code is zero.
    if (!frame->QueryInterface(GFXIID_TRANSFORM_FRAME9, reinterpret_cast<void**>(&native))) {
        return nullptr;
    }
    SGFXFrameRecord* record = native->GetFrameRecord();
    native->Release();
    return record;
}

// Writes just the three translation entries and leaves the rest as GFXMatrix's default constructor
// sets them. The products expected in the combined matrix test need that default to be the
// identity.
GFXMatrix Translation(float x, float y, float z)
{
    GFXMatrix m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

} // namespace

TEST(GFXTransformFrame, AddChildAppendsAfterTheLastAndTheRecordsFollow)
{
    const SmartPtr<IGFXTransformFrame> root = MakeFrame("Root");
    std::vector<SmartPtr<IGFXTransformFrame>> children;
    for (const char* name : {"A", "B", "C", "D"}) {
        children.push_back(MakeFrame(name));
        root->AddChild(children.back().Get());
    }
    std::string order;
    // Passing false yields borrowed pointers: the loop releases nothing, and the count of 2
    // expected for the last child below would be higher if the walk had added references.
    for (IGFXTransformFrame* child = root->GetFirstChild(false); child != nullptr; child = child->GetSibling(false)) {
        order += child->GetName();
    }
    EXPECT_EQ(order, "ABCD");
    const SGFXFrameRecord* record = RecordOf(root.Get());
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, "Root");
    ASSERT_EQ(record->firstChild, RecordOf(children[0].Get()));
    // Three sibling steps from A lead through B and C to D, so the native chain must have the same
    // order as the interface chain.
    EXPECT_EQ(record->firstChild->sibling->sibling->sibling, RecordOf(children[3].Get()));
    EXPECT_STREQ(record->firstChild->sibling->sibling->sibling->name, "D");
    // The frame holds what it links.
    EXPECT_EQ(children[3]->GetRefCount(), 2);
}

TEST(GFXTransformFrame, FindFrameMeetsTheFrameThenItsSiblingsThenTheChildren)
{
    // Root's chain: Root, S1; Root's child "Twin" (x = 1) and S1's child
    // "Twin" (x = 2): the sibling's subtree is searched before Root's own
    // children.
    const SmartPtr<IGFXTransformFrame> root = MakeFrame("Root");
    const SmartPtr<IGFXTransformFrame> sibling = MakeFrame("S1");
    const SmartPtr<IGFXTransformFrame> rootChild = MakeFrame("Twin");
    const SmartPtr<IGFXTransformFrame> siblingChild = MakeFrame("Twin");
    rootChild->SetTransformationMatrix(Translation(1, 0, 0));
    siblingChild->SetTransformationMatrix(Translation(2, 0, 0));
    root->AddSibling(sibling.Get());
    root->AddChild(rootChild.Get());
    sibling->AddChild(siblingChild.Get());

    const SmartPtr<IGFXTransformFrame> found = Held(root->FindFrame("Twin"));
    // The search visits Root, then S1, then S1's child, and stops there before it reaches Root's
    // own child of the same name.
    EXPECT_EQ(found.Get(), siblingChild.Get());
    EXPECT_EQ(Held(root->FindFrame("Root")).Get(), root.Get());
    EXPECT_EQ(root->FindFrame("twin"), nullptr);   // case counts
    EXPECT_TRUE(root->ContainsFrame(siblingChild.Get()));
    EXPECT_FALSE(rootChild->ContainsFrame(root.Get()));

    // The removed frame stays alive through the local smart pointer, so it can be passed again
    // below, where removal must report false because the tree no longer contains it.
    EXPECT_TRUE(root->RemoveFrame(siblingChild.Get()));
    EXPECT_EQ(Held(root->FindFrame("Twin")).Get(), rootChild.Get());
    EXPECT_FALSE(root->RemoveFrame(siblingChild.Get()));
}

TEST(GFXTransformFrame, CombinedMatricesAndDeepCloneLinks)
{
    const SmartPtr<IGFXTransformFrame> root = MakeFrame("Root");
    const SmartPtr<IGFXTransformFrame> arm = MakeFrame("Arm");
    const SmartPtr<IGFXTransformFrame> hand = MakeFrame("Hand");
    const SmartPtr<IGFXTransformFrame> other = MakeFrame("Other");
    root->SetTransformationMatrix(Translation(1, 0, 0));
    arm->SetTransformationMatrix(Translation(0, 2, 0));
    hand->SetTransformationMatrix(Translation(0, 0, 3));
    other->SetTransformationMatrix(Translation(5, 0, 0));
    root->AddChild(arm.Get());
    arm->AddChild(hand.Get());
    // Adding a sibling to Arm makes Other the second child of Root, so it inherits Root's matrix
    // but not Arm's.
    arm->AddSibling(other.Get());
    IGFXMeshContainer* container = nullptr;
    ASSERT_EQ(D3D9CreateMeshContainer(&container), S_OK);
    const SmartPtr<IGFXMeshContainer> containerHeld = Held(container);
    hand->SetMeshContainer(container);

    root->UpdateCombinedMatrices(nullptr);
    GFXMatrix combined;
    hand->GetCombinedMatrix(&combined);
    // Hand's own (0, 0, 3) plus Arm's (0, 2, 0) plus Root's (1, 0, 0) gives (1, 2, 3); Other gets
    // 5 + 1 = 6 in x.
    EXPECT_EQ(combined, Translation(1, 2, 3));
    other->GetCombinedMatrix(&combined);
    EXPECT_EQ(combined, Translation(6, 0, 0));

    const SmartPtr<IGFXTransformFrame> clone = Held(root->DeepClone());
    ASSERT_TRUE(clone);
    const SmartPtr<IGFXTransformFrame> clonedHand = Held(clone->FindFrame("Hand"));
    ASSERT_TRUE(clonedHand);
    EXPECT_NE(clonedHand.Get(), hand.Get());
    // No update was run on the clone, so this passes only if cloning carries the combined matrices
    // over along with the local ones.
    clonedHand->GetCombinedMatrix(&combined);
    EXPECT_EQ(combined, Translation(1, 2, 3));
    const SmartPtr<IGFXMeshContainer> shared = Held(clonedHand->GetMeshContainer());
    // Frames are duplicated by the deep clone, but a mesh container is shared: both Hand frames
    // point to the same object.
    EXPECT_EQ(shared.Get(), container);
    // The clone's records link the clone's frames, not the source's.
    const SGFXFrameRecord* record = RecordOf(clone.Get());
    EXPECT_NE(record->firstChild, RecordOf(arm.Get()));
    EXPECT_EQ(record->firstChild, RecordOf(clone->GetFirstChild(false)));
    EXPECT_EQ(record->firstChild->sibling, RecordOf(clone->GetFirstChild(false)->GetSibling(false)));
    EXPECT_STREQ(record->firstChild->sibling->name, "Other");
    EXPECT_EQ(record->firstChild->firstChild, RecordOf(clonedHand.Get()));
}

TEST(GFXTransformFrame, ALongSiblingChainIsWalkedAndFreedWithoutDeepRecursion)
{
    const SmartPtr<IGFXTransformFrame> root = MakeFrame("Root");
    {
        IGFXTransformFrame* last = root.Get();
        for (int i = 0; i < 200000; ++i) {
            // The local reference ends with each pass, leaving every new frame held by its
            // predecessor's sibling link alone. The raw pointer in last stays valid for that
            // reason.
            const SmartPtr<IGFXTransformFrame> next = MakeFrame(i == 199999 ? "Last" : "F");
            last->SetSibling(next.Get());
            last = next.Get();
        }
    }
    // A call nested per sibling would go 200000 levels deep and could exhaust the stack. The
    // update, the search and the release of root at the end of the test must all walk this chain
    // by iteration.
    root->UpdateCombinedMatrices(nullptr);
    EXPECT_TRUE(Held(root->FindFrame("Last")));
}

TEST(GFXMeshContainer, CopiesAdjacencyAndMaterialsAndTheCloneSharesObjects)
{
    IGFXMeshContainer* made = nullptr;
    ASSERT_EQ(D3D9CreateMeshContainer(&made), S_OK);
    const SmartPtr<IGFXMeshContainer> container = Held(made);
    // Three entries per triangle, one per edge, with 0xFFFFFFFF for an edge without a neighbour:
    // triangles 0 and 1 border each other on their first edge.
    std::vector<uint32_t> adjacency = {1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF};
    container->SetAdjacency(adjacency.data(), 6);
    // Overwrites the source in place, so a container that had merely kept the pointer would now
    // return 7 instead of 1.
    adjacency.assign(6, 7);
    ASSERT_NE(container->GetAdjacency(), nullptr);
    EXPECT_EQ(container->GetAdjacency()[0], 1u);
    std::vector<GFXMeshMaterial> materials(2);
    materials[1].materialName = "Wood";
    container->SetMaterials(materials);
    container->SetMaterials({});   // an empty list changes nothing
    EXPECT_STREQ(container->GetMaterialName(1), "Wood");
    EXPECT_EQ(container->GetMaterialName(2), nullptr);
    // Two materials are set, yet the answer is false until texture table 0 gets a size: it depends
    // on that table, not on the material list.
    EXPECT_FALSE(container->HasMaterials());
    container->ResizeTextureTable0(4);
    EXPECT_TRUE(container->HasMaterials());
    EXPECT_EQ(container->SetTexture1(0, nullptr), E_FAIL);   // no table 1
    container->SetName("Box");

    IGFXMeshContainer* next = nullptr;
    ASSERT_EQ(D3D9CreateMeshContainer(&next), S_OK);
    // The temporary gives up its reference at the end of this statement, so from here on the
    // container's link keeps next alive.
    container->SetNextMeshContainer(Held(next).Get());
    const SmartPtr<IGFXMeshContainer> clone = Held(container->Clone());
    ASSERT_TRUE(clone);
    EXPECT_STREQ(clone->GetName(), "Box");
    EXPECT_EQ(clone->GetNextMeshContainer(), next);
    // Adjacency is copied into an array of the clone's own, whereas the next container above is
    // the same object in both.
    EXPECT_NE(clone->GetAdjacency(), container->GetAdjacency());
    EXPECT_EQ(clone->GetAdjacency()[0], 1u);
    IGFXMeshContainer9* native = nullptr;
    ASSERT_TRUE(clone->QueryInterface(GFXIID_MESH_CONTAINER9, reinterpret_cast<void**>(&native)));
    const SGFXMeshContainerRecord* record = native->GetContainerRecord();
    native->Release();
    EXPECT_STREQ(record->name, "Box");
    EXPECT_EQ(record->adjacency, clone->GetAdjacency());
    EXPECT_NE(record->next, nullptr);
}

TEST(GFXAllocateHierarchy, EightyBonesGetAPaletteOfSixtyFourAndTheBonesLink)
{
    // 80 triangles, bone i moving the three vertices of triangle i.
    constexpr uint32_t bones = 80;
    const GFXInputElement layout[] = {
        MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
        MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
        GFXInputElementEnd(),
    };
    IGFXMesh* madeMesh = nullptr;
    ASSERT_EQ(D3D9CreateMesh(bones, bones * 3, 0, layout, &madeMesh), S_OK);
    const SmartPtr<IGFXMesh> mesh = Held(madeMesh);
    void* data = nullptr;
    ASSERT_EQ(mesh->LockVertexBuffer(GFXLOCK_WRITE, &data), S_OK);
    auto* vertices = static_cast<float*>(data);
    for (uint32_t v = 0; v < bones * 3; ++v) {
        // A vertex is six floats, position then normal, hence the stride of 6. Triangle i has its
        // corners at x = 2i, 2i + 1 and 2i, so neighbours never touch; vertex 7, for example, is
        // in triangle 2 and gets x = 4 + 1 = 5, y = 0.
        vertices[v * 6 + 0] = float(v / 3) * 2.0f + (v % 3 == 1 ? 1.0f : 0.0f);
        vertices[v * 6 + 1] = v % 3 == 2 ? 1.0f : 0.0f;
    }
    mesh->UnlockVertexBuffer();
    ASSERT_EQ(mesh->LockIndexBuffer(GFXLOCK_WRITE, &data), S_OK);
    for (uint32_t i = 0; i < bones * 3; ++i) {
        static_cast<uint16_t*>(data)[i] = uint16_t(i);
    }
    mesh->UnlockIndexBuffer();

    IGFXSkinInfo* madeSkin = nullptr;
    ASSERT_EQ(D3D9CreateSkinInfo(bones * 3, bones, layout, &madeSkin), S_OK);
    const SmartPtr<IGFXSkinInfo> skin = Held(madeSkin);
    const SmartPtr<IGFXTransformFrame> root = MakeFrame("");
    for (uint32_t bone = 0; bone < bones; ++bone) {
        // Bone 5 moves vertices 15, 16 and 17 with full weight, so no vertex is shared between
        // bones.
        const uint32_t influenced[] = {bone * 3, bone * 3 + 1, bone * 3 + 2};
        const float weights[] = {1.0f, 1.0f, 1.0f};
        const std::string name = "Bone" + std::to_string(bone);
        ASSERT_EQ(skin->SetBoneInfluence(bone, 3, influenced, weights), S_OK);
        ASSERT_EQ(skin->SetBoneName(bone, name.c_str()), S_OK);
        const GFXMatrix offset = Translation(float(bone), 0, 0);
        ASSERT_EQ(skin->SetBoneOffsetMatrix(bone, &offset), S_OK);
        // The frame is named after its bone, as linking matches them by name; root keeps it alive
        // once the temporary is gone.
        root->AddChild(MakeFrame(name.c_str()).Get());
    }

    IGFXAllocateHierarchy* madeAllocator = nullptr;
    ASSERT_EQ(D3D9CreateAllocateHierarchy(&madeAllocator), S_OK);
    const SmartPtr<IGFXAllocateHierarchy> allocator = Held(madeAllocator);
    IGFXMeshContainer* container = nullptr;
    {
        CTestLog log;
        // Creating a skinned container must fail and leave the output null while the allocator has
        // no working palette.
        EXPECT_EQ(allocator->CreateMeshContainer("Skin", mesh.Get(), nullptr, nullptr, skin.Get(), &container), E_FAIL);
        EXPECT_EQ(container, nullptr);
    }
    IGFXWorkingPalette* madePalette = nullptr;
    ASSERT_EQ(D3D9CreateWorkingPalette(&madePalette), S_OK);
    const SmartPtr<IGFXWorkingPalette> palette = Held(madePalette);
    allocator->SetWorkingPalette(palette.Get());
    ASSERT_EQ(allocator->CreateMeshContainer("Skin", mesh.Get(), nullptr, nullptr, skin.Get(), &container), S_OK);
    const SmartPtr<IGFXMeshContainer> held = Held(container);
    EXPECT_EQ(container->GetPaletteSize(), 64u);
    EXPECT_EQ(palette->GetSize(), 64u);
    ASSERT_NE(container->GetSkinnedMesh(), nullptr);
    const SmartPtr<IGFXMesh> used = Held(container->GetMesh());
    EXPECT_EQ(used.Get(), container->GetSkinnedMesh());
    // Each triangle needs one bone of its own, and 80 bones at no more than 64 per draw need at
    // least two combinations.
    EXPECT_GE(container->GetNumBoneCombinations(), 2u);   // 80 bones do not fit one palette
    ASSERT_NE(container->GetBoneCombinationTable(), nullptr);
    GFXMatrix offset;
    // Bone 79 lies beyond the 64 palette slots, which shows that offsets are indexed by bone and
    // not by slot.
    container->GetBoneOffset(&offset, 79);
    EXPECT_EQ(offset, Translation(79, 0, 0));

    EXPECT_EQ(container->GetBoneMatrixPointer(0), nullptr);
    ASSERT_EQ(container->LinkBoneMatrices(root.Get()), S_OK);
    // Bone5's sibling chain begins after Bone0 to Bone4, so a link started from this frame can't
    // find those bones.
    const SmartPtr<IGFXTransformFrame> bone5 = Held(root->FindFrame("Bone5"));
    // The container stores the address of the frame's combined matrix, not a copy, so later
    // updates of the frame show through without linking again, and the frame must outlive that
    // use.
    EXPECT_EQ(container->GetBoneMatrixPointer(5), bone5->GetCombinedMatrixPointer());
    // A bone without a frame of its name fails the linking.
    EXPECT_EQ(container->LinkBoneMatrices(bone5.Get()), E_FAIL);
    EXPECT_EQ(container->GetAttributeRange(0), nullptr);   // no materials
}
