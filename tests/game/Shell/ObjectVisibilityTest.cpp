#include "game/Shell/ObjectVisibility.h"

#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "tests/game/Shell/ShellTestGame.h"

#include <gtest/gtest.h>

namespace
{
class ObjectVisibilityTest : public CShellTestGame
{
protected:
    // A frustum of six copies of one plane: everything, or nothing, inside.
    static SViewFrustum SameSides(float offset)
    {
        SViewFrustum frustum;
        for (auto& plane : frustum.planes) {
            plane[3] = offset;
        }
        return frustum;
    }
};
} // namespace

// The view's check over every object of the mapper: the local player's unit
// is on screen while the view takes in the whole map, and off it once the
// view holds nothing; the functor alone does the same for one object.
TEST_F(ObjectVisibilityTest, TheCheckFollowsTheViewForEveryObject)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    SmartPtr<CUnit> unit = FirstUnitOf(m_World->LocalPlayerIndex);
    ASSERT_TRUE(unit);
    const SViewFrustum everything = SameSides(1.0f);
    const SViewFrustum nothing = SameSides(-1.0f);

    mapper->SetViewFrustum(&everything);
    RefreshObjectVisibility(mapper);
    EXPECT_TRUE(unit->IsOnScreen());
    mapper->SetViewFrustum(&nothing);
    RefreshObjectVisibility(mapper);
    EXPECT_FALSE(unit->IsOnScreen());

    mapper->SetViewFrustum(&everything);
    CCheckIsObjectVisibleFunctor check;
    check.Visit(unit.Get());
    EXPECT_TRUE(unit->IsOnScreen());
    RefreshObjectVisibility(nullptr);   // no mapper: nothing to do
    mapper->SetViewFrustum(nullptr);
}
