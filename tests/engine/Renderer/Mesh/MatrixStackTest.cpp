#include "engine/Renderer/Mesh/MatrixStack.h"

#include "engine/Core/SceneMatrix.h"

#include <gtest/gtest.h>

namespace
{
SVector3 ApplyStackTop(const CMatrixStack& stack, const SVector3& p)
{
    return TransformCoord(stack.GetTop(), p);
}
} // namespace

// The world forms act after what is on the top, the local forms before:
// scale then move differs from move then scale.
TEST(MatrixStack, WorldAndLocalFormsApplyOnOppositeSides)
{
    CMatrixStack stack;
    stack.Translate(10, 0, 0);
    stack.Scale(2, 2, 2);   // after the move: (1 + 10) * 2
    EXPECT_FLOAT_EQ(ApplyStackTop(stack, SVector3{1, 0, 0}).x, 22.0f);

    stack.LoadIdentity();
    stack.Translate(10, 0, 0);
    stack.ScaleLocal(2, 2, 2);   // before the move: 1 * 2 + 10
    EXPECT_FLOAT_EQ(ApplyStackTop(stack, SVector3{1, 0, 0}).x, 12.0f);

    stack.LoadIdentity();
    stack.TranslateLocal(0, 5, 0);
    stack.RotateAxisLocal(SVector3{0, 0, 1}, 1.57079632679f);   // x onto y, then up 5
    const SVector3 p = ApplyStackTop(stack, SVector3{1, 0, 0});
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 6.0f, 1e-6f);

    float m[16];
    SetTranslationMatrix(m, 0, 0, 3);
    stack.MultMatrix(m);
    EXPECT_NEAR(ApplyStackTop(stack, SVector3{1, 0, 0}).z, 3.0f, 1e-6f);
}

TEST(MatrixStack, PushCopiesPopRestoresAndTheBottomStays)
{
    CMatrixStack stack;
    stack.Translate(1, 2, 3);
    ASSERT_EQ(stack.Push(), S_OK);
    EXPECT_FLOAT_EQ(stack.GetTop()[12], 1.0f);   // a copy of the old top
    stack.RotateYawPitchRoll(0.5f, 0.25f, 1.0f);
    stack.Translate(5, 5, 5);
    EXPECT_EQ(stack.GetDepth(), 2u);
    ASSERT_EQ(stack.Pop(), S_OK);
    EXPECT_FLOAT_EQ(stack.GetTop()[13], 2.0f);
    EXPECT_EQ(stack.Pop(), E_FAIL);
    EXPECT_EQ(stack.GetDepth(), 1u);
    EXPECT_EQ(stack.LoadMatrix(nullptr), E_INVALIDARG);
}
