/*
 * Runs two draw manager tasks on the null device and checks what each leaves behind: a line in its
 * owner's pointer, or matrices in the renderer. Both tests call Start() first and expect AddTask
 * to complete a ready task before it returns.
 */
#include "engine/CreateD3DXLineTask.h"

#include "engine/CameraSetViewTask.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXLine.h"
#include "engine/ResourceManager.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

using CreateD3DXLineTaskTest = NullDrawManagerTest;

TEST_F(CreateD3DXLineTaskTest, TheOwnerGetsTheCachedLineWithItsWidth)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    IGFXLine* line = nullptr;
    SmartPtr<CCreateD3DXLineTask> task(new CCreateD3DXLineTask("MapBox", 2.0f, &line));
    // No cache yet: the task waits for one.
    EXPECT_FALSE(task->PerformTask());
    EXPECT_EQ(line, nullptr);

    CResourceManager::CreateGlobal();
    drawManager.AddTask(task.Get());
    EXPECT_TRUE(task->IsCompleted());
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->GetWidth(), 2.0f);
    EXPECT_EQ(line->GetRefCount(), 2);   // the owner's and the cache's
    // The raw pointer holds a counted reference, so it is given back by hand: 2 goes to 1, the
    // cache's own.
    line->Release();

    // With no pointer to fill, the task still counts as done instead of waiting forever.
    SmartPtr<CCreateD3DXLineTask> nowhere(new CCreateD3DXLineTask("MapBox", 2.0f, nullptr));
    EXPECT_TRUE(nowhere->PerformTask());
}

TEST_F(CreateD3DXLineTaskTest, CameraTaskSetsViewAndProjection)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    GFXMatrix view;
    // Each matrix gets a different element changed, so swapped transforms would fail the
    // comparisons below.
    view.m[12] = 5.0f;
    GFXMatrix projection;
    projection.m[0] = 0.5f;
    SmartPtr<CCameraSetViewTask> task(new CCameraSetViewTask(view, projection));
    drawManager.AddTask(task.Get());
    EXPECT_TRUE(task->IsCompleted());
    SmartPtr<IRenderer> renderer;
    // Attach takes over the reference GetRenderer returns, without adding another.
    renderer.Attach(drawManager.GetRenderer());
    GFXMatrix read;
    ASSERT_TRUE(SUCCEEDED(renderer->GetTransform(GFXTS_VIEW, &read)));
    EXPECT_EQ(read, view);
    ASSERT_TRUE(SUCCEEDED(renderer->GetTransform(GFXTS_PROJECTION, &read)));
    EXPECT_EQ(read, projection);
}
