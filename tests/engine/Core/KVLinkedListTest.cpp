/*
 * Covers a linked list whose links sit in the nodes themselves, helpers that release or delete
 * what a container points to, and a cubic Bezier function. The head of a list is a plain pointer
 * held by the caller, passed by address to calls that may change it. Two helper classes count
 * their own destructions in an int of the test, so a deletion can be seen after the object is
 * gone.
 */
#include "engine/Core/KVLinkedList.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/CoreRefCount.h"
#include "engine/Core/CubicBezier.h"
#include "engine/Core/Vector3.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace
{
// Adds one to the test's counter when destroyed, so the counter must outlive the node. The
// destructor overrides a virtual one, which is why deleting through a KVLinkedList pointer counts
// too.
class CCountedNode : public KVLinkedList
{
public:
    explicit CCountedNode(int* deletions) : m_Deletions(deletions) {}
    ~CCountedNode() override { ++*m_Deletions; }

private:
    int* m_Deletions;
};

// Collects the nodes from head on, giving an empty vector for a null head. A chain that closed
// into a ring would never end here.
std::vector<KVLinkedList*> Walk(KVLinkedList* head)
{
    std::vector<KVLinkedList*> nodes;
    for (KVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
        nodes.push_back(node);
    }
    return nodes;
}

// Counterpart of CCountedNode for counted references: the counter moves when the last reference is
// released.
class CRefObject : public CCoreRefCount
{
public:
    explicit CRefObject(int* deletions) : m_Deletions(deletions) {}
    ~CRefObject() override { ++*m_Deletions; }

private:
    int* m_Deletions;
};
} // namespace

TEST(KVLinkedList, AppendAndPrependKeepOneEntryPerNode)
{
    // The nodes live on the stack, so linking them passes no ownership. The order goes from a to
    // a, b and then to c, a, b.
    KVLinkedList a;
    KVLinkedList b;
    KVLinkedList c;
    KVLinkedList* head = nullptr;
    a.AppendTo(&head);
    b.AppendTo(&head);
    a.AppendTo(&head);    // already in: stays first
    c.PrependTo(&head);
    b.PrependTo(&head);   // already in: not moved to the front
    EXPECT_EQ(Walk(head), (std::vector<KVLinkedList*>{&c, &a, &b}));
}

TEST(KVLinkedList, RemoveUnlinksAndClearsTheNodesNext)
{
    KVLinkedList a;
    KVLinkedList b;
    KVLinkedList c;
    KVLinkedList stranger;
    KVLinkedList* head = nullptr;
    a.AppendTo(&head);
    b.AppendTo(&head);
    c.AppendTo(&head);

    a.Remove(&head);   // the head: its successor takes over
    EXPECT_EQ(head, &b);
    // A link left in place would still lead from the removed node into the list.
    EXPECT_EQ(a.GetNext(), nullptr);
    c.Remove(&head);
    stranger.Remove(&head);   // not in the list: nothing happens
    EXPECT_EQ(Walk(head), (std::vector<KVLinkedList*>{&b}));
    b.Remove(&head);
    EXPECT_EQ(head, nullptr);
}

TEST(KVLinkedList, DeleteAllDeletesTheWholeChain)
{
    for (bool detached : {false, true}) {
        SCOPED_TRACE(detached ? "detached" : "plain");
        int deletions = 0;
        KVLinkedList* head = nullptr;
        for (int i = 0; i < 4; ++i) {
            (new CCountedNode(&deletions))->AppendTo(&head);
        }
        if (detached) {
            KVLinkedList::DeleteAllDetached(head);
        } else {
            KVLinkedList::DeleteAll(head);
        }
        EXPECT_EQ(deletions, 4);
    }
}

TEST(ContainerUtils, ReleaseAndClearSumsTheCountsLeft)
{
    int deletions = 0;
    std::vector<CRefObject*> refs;
    const int counts[] = {2, 1, 5};
    for (int count : counts) {
        CRefObject* object = new CRefObject(&deletions);
        for (int i = 0; i < count; ++i) {
            // A new object starts with a count of 0, so these calls alone set it to 2, 1 and 5.
            object->AddRef();
        }
        refs.push_back(object);
    }
    // Kept because the vector is about to be emptied, while these two objects survive the first
    // release.
    CRefObject* first = refs[0];
    CRefObject* third = refs[2];
    refs.push_back(nullptr);
    // One release each leaves 1, 0 and 4, which sum to 5; the null pointer adds nothing.
    EXPECT_EQ(ReleaseAndClearRefVector(refs, 1), 5);
    EXPECT_TRUE(refs.empty());
    EXPECT_EQ(deletions, 1);   // the one whose count reached 0

    std::list<CRefObject*> list = {first, third};
    // The counts go from 1 and 4 to 0 and 3, so first is deleted here. With 0 as the last argument
    // the list keeps both pointers, and its front one now dangles.
    EXPECT_EQ(ReleaseAndClearRefList(list, 0), 3);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(deletions, 2);
    // Starts at the second element because the first object is gone. The 10 is a starting sum:
    // third drops to 2, giving 12, and the two releases below use up those last references.
    EXPECT_EQ(ReleaseAllRefsInList(std::next(list.begin()), list.end(), 10), 12);
    third->Release();
    third->Release();
    EXPECT_EQ(deletions, 3);

    std::vector<CRefObject*> empty;
    EXPECT_EQ(ReleaseAndClearRefVector(empty, 1), 0);
}

TEST(ContainerUtils, DeleteAllDeletesEveryNonNullPointer)
{
    int deletions = 0;
    std::vector<CCountedNode*> nodes = {new CCountedNode(&deletions), nullptr, new CCountedNode(&deletions)};
    DeleteAllInVector(nodes);
    EXPECT_TRUE(nodes.empty());
    EXPECT_EQ(deletions, 2);

    std::list<CCountedNode*> list = {new CCountedNode(&deletions), nullptr};
    // Given only iterators, the call can't shrink the list: both elements remain and the first
    // points to a deleted node. The vector version above empties its container.
    DeleteAllInList(list.begin(), list.end());
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(deletions, 3);
}

TEST(CubicBezier, EndsAtItsControlPointsAndRefusesOutOfRange)
{
    const SVector3 p0 = {0.0f, 0.0f, 0.0f};
    const SVector3 p1 = {1.0f, 2.0f, 0.0f};
    const SVector3 p2 = {3.0f, 2.0f, 1.0f};
    const SVector3 p3 = {4.0f, 0.0f, 2.0f};
    SVector3 out = {-9.0f, -9.0f, -9.0f};

    ASSERT_EQ(CubicBezier(&out, 0.0f, &p0, &p1, &p2, &p3), &out);
    EXPECT_FLOAT_EQ(out.x, 0.0f);
    ASSERT_EQ(CubicBezier(&out, 1.0f, &p0, &p1, &p2, &p3), &out);
    EXPECT_FLOAT_EQ(out.x, 4.0f);
    EXPECT_FLOAT_EQ(out.z, 2.0f);
    // At 0.5 the weights are 1/8, 3/8, 3/8 and 1/8: x is (0 + 3 + 9 + 4) / 8 = 2 and y is (0 + 6 +
    // 6 + 0) / 8 = 1.5.
    ASSERT_EQ(CubicBezier(&out, 0.5f, &p0, &p1, &p2, &p3), &out);
    EXPECT_FLOAT_EQ(out.x, 2.0f);
    EXPECT_FLOAT_EQ(out.y, 1.5f);

    // Reset so that the last check can tell that refused calls leave the output alone.
    out = {-9.0f, -9.0f, -9.0f};
    EXPECT_EQ(CubicBezier(&out, 1.0001f, &p0, &p1, &p2, &p3), nullptr);
    EXPECT_EQ(CubicBezier(&out, -0.1f, &p0, &p1, &p2, &p3), nullptr);
    EXPECT_EQ(CubicBezier(&out, 0.5f, &p0, static_cast<const SVector3*>(nullptr), &p2, &p3), nullptr);
    EXPECT_FLOAT_EQ(out.x, -9.0f);
}
