/*
 * Exercises the filters between a search over objects and the functor it serves: find wrappers
 * answer whether an object matches, for-each wrappers visit it if it passes. Objects are handed
 * straight to MatchObject and ApplyObject, one at a time, so no map walk takes part. The accepting
 * functor agrees to everything, which means a refusal comes from the wrapper or from the filter
 * settings on the functor. The last two tests turn to functors that hold on to objects and count
 * the references they take and give back.
 */
#include "engine/BasicGameObjectFunctor.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFindIf.h"
#include "engine/Core/SmartPtr.h"
#include "engine/MouseHitHelper.h"
#include "engine/ObjectVisitFunctors.h"
#include "engine/SectorMapper.h"

#include <gtest/gtest.h>

namespace
{
// Test does not touch the counter, so m_Visits tells visits apart from mere matching.
class CAcceptAll : public IBasicGameObjectBaseFunctor
{
public:
    void Visit(CBasicGameObject* object) override { ++m_Visits; }
    bool Test(CBasicGameObject* object) override { return true; }
    int32_t m_Visits = 0;
};

// An object without a mapper on tile (x, y) of 100 units.
SmartPtr<CBasicGameObject> MakeObjectOnTile(int32_t x, int32_t y, int32_t owner = -1)
{
    SmartPtr<CBasicGameObject> object(new CBasicGameObject());
    object->SetOwner(owner);
    object->SetTilePosition(x, y, 0.0f, 0.0f, false);
    return object;
}
} // namespace

TEST(BasicGameObjectFunctor, FindNeverMatchesDestroyedButForEachMayVisit)
{
    SmartPtr<CBasicGameObject> object = MakeObjectOnTile(1, 1);
    object->WriteFlag(CBasicGameObject::FLAG_DESTROYED, true);
    // A find refuses a destroyed object even with m_SkipDestroyed off; a for-each obeys the
    // setting. The count therefore goes to 1 and stays there once skipping is switched on.
    CAcceptAll functor;
    functor.m_SkipDestroyed = false;
    EXPECT_FALSE(CBasicGameObjectFindIf(&functor).MatchObject(object.Get()));
    CBasicGameObjectForEach(&functor).ApplyObject(object.Get());
    EXPECT_EQ(functor.m_Visits, 1);
    functor.m_SkipDestroyed = true;
    CBasicGameObjectForEach(&functor).ApplyObject(object.Get());
    EXPECT_EQ(functor.m_Visits, 1);
    // Null functor or object: nothing, no crash.
    EXPECT_FALSE(CBasicGameObjectFindIf(nullptr).MatchObject(object.Get()));
    EXPECT_FALSE(CBasicGameObjectFindIf(&functor).MatchObject(nullptr));
    CBasicGameObjectForEach(nullptr).ApplyObject(object.Get());
}

TEST(BasicGameObjectFunctor, OwnerAndRegisteredFilters)
{
    struct SCase { const char* name; int32_t filter; int32_t owner; bool registeredOnly; bool registered; bool passes; };
    // A filter of -1 lets every owner through, while another value needs an equal owner. An object
    // without owner carries -1 itself, so filter 2 refuses it.
    const SCase cases[] = {
        {"any owner, none",         -1, -1, false, true,  true},
        {"any owner, player 3",     -1,  3, false, true,  true},
        {"owner 2 rejects none",     2, -1, false, true,  false},
        {"owner 2 takes 2",          2,  2, false, true,  true},
        {"registered only",         -1,  1, true,  false, false},
        {"unregistered allowed",    -1,  1, false, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CBasicGameObject> object = MakeObjectOnTile(1, 1, c.owner);
        object->WriteFlag(CBasicGameObject::FLAG_REGISTERED, c.registered);
        // A fresh functor per case starts the count at 0, so the find and the for-each can be held
        // to the same expected answer.
        CAcceptAll functor;
        functor.m_OwnerFilter = c.filter;
        functor.m_RegisteredOnly = c.registeredOnly;
        EXPECT_EQ(CBasicGameObjectFindIf(&functor).MatchObject(object.Get()), c.passes);
        CBasicGameObjectForEach(&functor).ApplyObject(object.Get());
        EXPECT_EQ(functor.m_Visits, c.passes ? 1 : 0);
    }
}

TEST(BasicGameObjectFunctor, AreaTests)
{
    struct SCase { int32_t x; int32_t y; bool atTile; bool inRadius1; bool inRadius0; bool inRect; };
    // The rectangle runs from (4,4) to (6,5) with both ends included: (6,5) is in, (5,6) is one
    // row too far. Radius 0 leaves just the centre tile, since a neighbour is already at distance
    // 1.
    const SCase cases[] = {
        {5, 5, true,  true,  true,  true},
        {6, 5, false, true,  false, true},
        {5, 6, false, true,  false, false},
        {6, 6, false, true,  false, false},   // sqrt 2 truncates to 1
        {7, 6, false, false, false, false},   // sqrt 5 truncates to 2
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        SmartPtr<CBasicGameObject> object = MakeObjectOnTile(c.x, c.y);
        CAcceptAll accept;
        CIsObjectAtTileFunctor onTile(5, 5, true, -1);
        EXPECT_EQ(CBasicGameObjectFindIfAtTile(&accept, 5, 5).MatchObject(object.Get()), c.atTile);
        EXPECT_EQ(onTile.Test(object.Get()), c.atTile);
        EXPECT_EQ(CBasicGameObjectFindIfInRadius(&accept, 5, 5, 1).MatchObject(object.Get()), c.inRadius1);
        EXPECT_EQ(CBasicGameObjectFindIfInRadius(&accept, 5, 5, 0).MatchObject(object.Get()), c.inRadius0);
        EXPECT_EQ(CBasicGameObjectFindIf(&accept, 4, 4, 6, 5).MatchObject(object.Get()), c.inRect);
        // The finds above went through Test and left the counter at 0, so what is counted here
        // comes from this one call.
        CBasicGameObjectForEachAtTile(&accept, 5, 5).ApplyObject(object.Get());
        EXPECT_EQ(accept.m_Visits, c.atTile ? 1 : 0);
    }
}

TEST(BasicGameObjectFunctor, AtTileFunctorGathersWithAReference)
{
    SmartPtr<CBasicGameObject> on = MakeObjectOnTile(2, 3);
    SmartPtr<CBasicGameObject> off = MakeObjectOnTile(3, 3);
    std::vector<CBasicGameObject*> out;
    CIsObjectAtTileFunctor gather(2, 3, true, -1, &out);
    // Visit checks the tile itself before gathering: the object on (3,3) is passed in as well but
    // never reaches the list.
    gather.Visit(on.Get());
    gather.Visit(off.Get());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], on.Get());
    EXPECT_EQ(on->GetRefCount(), 2);
    // The vector holds raw pointers, so the reference taken while gathering has to be given back
    // by hand. The count of 2 was the smart pointer's plus this one.
    out[0]->Release();
}

TEST(BasicGameObjectFunctor, MouseHitHelperRemembersTheFirstHoveredObject)
{
    CSectorMapper mapper;
    mapper.AddMouseExcludedKind(9);
    SmartPtr<CBasicGameObject> hovered1 = MakeObjectOnTile(4, 4);
    SmartPtr<CBasicGameObject> hovered2 = MakeObjectOnTile(4, 4);
    SmartPtr<CBasicGameObject> excluded = MakeObjectOnTile(4, 4);
    SmartPtr<CBasicGameObject> elsewhere = MakeObjectOnTile(5, 4);
    excluded->SetKind(9);
    hovered1->WriteFlag(CBasicGameObject::FLAG_MOUSE_HOVERED, true);
    hovered2->WriteFlag(CBasicGameObject::FLAG_MOUSE_HOVERED, true);
    {
        CMouseHitHelper helper(4, 4, &mapper);
        EXPECT_FALSE(helper.Test(excluded.Get()));
        EXPECT_FALSE(helper.Test(elsewhere.Get()));
        // Test answers false even for a hit; the result is read from GetRemembered instead. The
        // second hovered object neither replaces the first nor gains a reference.
        EXPECT_FALSE(helper.Test(hovered1.Get()));
        EXPECT_FALSE(helper.Test(hovered2.Get()));
        EXPECT_EQ(helper.GetRemembered(), hovered1.Get());
        EXPECT_EQ(hovered1->GetRefCount(), 2);
        EXPECT_EQ(hovered2->GetRefCount(), 1);
        CMouseHitHelper kindFilter(4, 4, &mapper, 3);
        EXPECT_FALSE(kindFilter.Test(elsewhere.Get()));
    }
    // The helper ended with the block above and gave its reference back, leaving the test's own.
    EXPECT_EQ(hovered1->GetRefCount(), 1);
}
