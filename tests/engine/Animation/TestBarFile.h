/*
 * Opens the sample bar file once and builds the skeleton, animation and binding that tests share,
 * in that order because the binding is made from the animation.
 */
#pragma once

#include "engine/Animation/HavokAnimationBinding.h"
#include "engine/Animation/HavokAnimationHKBFileReader.h"
#include "engine/Animation/HavokSkeletalAnimation.h"
#include "engine/Animation/HavokSkeleton.h"
#include "engine/Core/SmartPtr.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/HkbFile.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

// The sample bar of data/Gfx/Models wrapped as the animation core wraps a
// file: its skeleton, its animation and the binding between them, given the
// file's reader (keep kit data) or not.
struct STestBarFile
{
    static std::string Path() { return std::string(GetTestDataDir()) + "/Gfx/Models/TestBar.hkb"; }

    // A null file is reported and leaves skeleton, animation and binding empty, so a test must
    // check them before use. With keepKitData false the three objects are given a null reader,
    // though this struct still holds its own.
    explicit STestBarFile(bool keepKitData = true) : reader(new CHavokAnimationHKBFileReader(Path()))
    {
        platform::anim::CHkbPackfile* file = reader->GetHavokObject();
        EXPECT_NE(file, nullptr);
        if (file == nullptr) {
            return;
        }
        platform::anim::CAnimationContainer* container = file->GetRootContainer()->animationContainer;
        IAnimationHKBFileReader* kept = keepKitData ? reader.Get() : nullptr;
        skeleton = new CHavokSkeleton(container->skeletons[0]);
        skeleton->SetFileReader(kept);
        skeleton->Initialize();
        animation = new CHavokSkeletalAnimation(container->animations[0], -1, -1);
        animation->SetFileReader(kept);
        binding = new CHavokAnimationBinding(container->bindings[0], animation.Get());
        binding->SetFileReader(kept);
        binding->Initialize();
        // Pairs with GetHavokObject above. The container is not read after this point.
        file->RemoveReference();
    }

    // Members are destroyed in reverse order: the binding lets go before its animation, and the
    // reader goes last.
    SmartPtr<CHavokAnimationHKBFileReader> reader;
    SmartPtr<ISkeleton> skeleton;
    SmartPtr<ISkeletalAnimation> animation;
    SmartPtr<IAnimationBinding> binding;
};
