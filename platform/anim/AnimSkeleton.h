#pragma once

#include "platform/anim/AnimReferenced.h"
#include "platform/anim/AnimTransform.h"

#include <cstdint>
#include <string>
#include <vector>

// A skeleton as the kit holds it: bones with parents and a reference pose,
// float slots (scalar channels animations drive beside the bones) and local
// frames (named frames fixed to bones, to carry other objects).
namespace platform::anim
{
// A named frame in a tree of frames; its transform is relative to its parent
// frame (translation and rotation; scale stays 1).
class CAnimLocalFrame : public CAnimReferenced
{
public:
    // Relative to the root of the frame tree: the parent's transform to the
    // root composed with this frame's own.
    SQsTransform GetTransformToRoot() const;

    std::string name;
    SQsTransform transform;
    CAnimLocalFrame* parent = nullptr;   // borrowed: the parent holds this frame
    std::vector<CAnimLocalFrame*> children;

protected:
    ~CAnimLocalFrame() override;
};

struct SAnimLocalFrameOnBone
{
    CAnimLocalFrame* localFrame = nullptr;   // one reference, held by the skeleton
    int32_t boneIndex = -1;
};

struct SAnimBone
{
    std::string name;
    bool lockTranslation = false;
};

// The reader checks that parentIndices and referencePose hold one entry a
// bone, that every parent is -1 or a bone before its child, and that
// referenceFloats hold one value a float slot, so the kit's loops rely on it.
class CAnimSkeleton : public CAnimReferenced
{
public:
    std::string name;
    std::vector<SAnimBone> bones;
    std::vector<int16_t> parentIndices;
    std::vector<SQsTransform> referencePose;
    std::vector<std::string> floatSlots;
    std::vector<float> referenceFloats;
    std::vector<SAnimLocalFrameOnBone> localFrames;

protected:
    ~CAnimSkeleton() override;
};
} // namespace platform::anim
