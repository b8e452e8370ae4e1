/*
 * Pins down the count that lives inside an object and that SmartPtr relies on: it starts at 0, and
 * the release that brings it back to 0 deletes the object unless it is kept alive. Tracked objects
 * set a flag owned by the test when they are destroyed, so deletion can be checked without
 * touching freed memory. The SmartPtr tests then check that scopes, copies, moves and resets keep
 * references paired.
 */
#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"

#include <gtest/gtest.h>

namespace
{
// Reports its own destruction so tests can tell when the count deleted it.
class CTracked : public CCoreRefCount
{
public:
    explicit CTracked(bool* destroyed) : m_Destroyed(destroyed) {}
    ~CTracked() override { *m_Destroyed = true; }

private:
    // Not owned; it must outlive the object, whose destructor writes through it. Copying or
    // assigning an object copies this pointer too.
    bool* m_Destroyed;
};
} // namespace

TEST(CoreRefCount, StartsAtZeroAndIsDeletedWhenTheLastReferenceGoes)
{
    bool destroyed = false;
    CTracked* object = new CTracked(&destroyed);
    EXPECT_EQ(object->GetRefCount(), 0);
    EXPECT_EQ(object->AddRef(), 1);
    EXPECT_EQ(object->AddRef(), 2);
    EXPECT_EQ(object->Release(), 1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_TRUE(destroyed);
}

TEST(CoreRefCount, KeepAliveSurvivesCountZeroAndOverReleaseIsOnlyCounted)
{
    bool destroyed = false;
    CTracked* object = new CTracked(&destroyed);
    object->SetKeepAlive(1);
    object->AddRef();
    EXPECT_EQ(object->Release(), 0);
    EXPECT_FALSE(destroyed);
    // Releases at count 0: counted, never a second delete or a negative count.
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(object->GetRefCount(), 0);
    EXPECT_EQ(object->GetOverReleaseCount(), 2);
    EXPECT_FALSE(destroyed);
    // A kept-alive object is not deleted by its count, so its owner has to do it.
    delete object;
    EXPECT_TRUE(destroyed);
}

TEST(CoreRefCount, OverReleaseOfANeverCountedObjectDoesNotDeleteIt)
{
    bool destroyed = false;
    // The object is on the stack, so a delete from Release would be invalid, not just early.
    CTracked object(&destroyed);
    EXPECT_EQ(object.Release(), 0);
    EXPECT_EQ(object.GetOverReleaseCount(), 1);
    EXPECT_FALSE(destroyed);
}

TEST(CoreRefCount, CopyStartsAtZeroAndAssignmentKeepsTheCount)
{
    bool destroyedA = false;
    bool destroyedB = false;
    CTracked a(&destroyedA);
    a.AddRef();
    a.AddRef();
    a.SetDebugName("unit");
    CTracked b(a);
    // The two references were taken on the original; a copied count would claim holders that the
    // copy does not have.
    EXPECT_EQ(b.GetRefCount(), 0);
    EXPECT_STREQ(b.GetDebugName(), "unit");
    CTracked c(&destroyedB);
    c = a;
    EXPECT_EQ(c.GetRefCount(), 0);
    EXPECT_EQ(a.GetRefCount(), 2);
}

TEST(SmartPtr, PairsReferencesByScopeAndSharesTheObjectsCount)
{
    bool destroyed = false;
    CTracked* raw = new CTracked(&destroyed);
    {
        SmartPtr<CTracked> first(raw);
        EXPECT_EQ(raw->GetRefCount(), 1);
        {
            // Wrapped separately from the same raw pointer: one count, no double delete.
            SmartPtr<CTracked> second(raw);
            SmartPtr<CTracked> copy = first;
            EXPECT_EQ(raw->GetRefCount(), 3);
        }
        EXPECT_EQ(raw->GetRefCount(), 1);
        // A move hands the reference over: the source becomes empty and the count stays at 1.
        SmartPtr<CTracked> moved = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_EQ(raw->GetRefCount(), 1);
        // Resetting to the object already held must not delete it on the way.
        moved.Reset(raw);
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(raw->GetRefCount(), 1);
    }
    EXPECT_TRUE(destroyed);
}

TEST(SmartPtr, AttachAndDetachHandOverAReferenceWithoutCounting)
{
    bool destroyed = false;
    CTracked* raw = new CTracked(&destroyed);
    raw->AddRef();   // as a function handing out a reference would
    SmartPtr<CTracked> holder;
    holder.Attach(raw);
    EXPECT_EQ(raw->GetRefCount(), 1);
    // Detach leaves the reference with the caller, which is why the Release below is needed to
    // free the object.
    CTracked* back = holder.Detach();
    EXPECT_EQ(back, raw);
    EXPECT_EQ(raw->GetRefCount(), 1);
    EXPECT_FALSE(destroyed);
    back->Release();
    EXPECT_TRUE(destroyed);
}
