#pragma once

#include "platform/anim/AnimReferenced.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/AnimTransform.h"

#include <cstdint>
#include <string>
#include <vector>

// What ties an animation, a mesh or an object to a skeleton: animation
// bindings (track to bone and float track to float slot), mesh bindings
// (the skin: bone mappings and bone-from-skin-mesh transforms) and bone
// attachments (an object fixed to a bone).
namespace platform::anim
{
class CAnimAnimation;
class CAnimSkeleton;

enum EAnimBlendHint : uint8_t
{
    ANIM_BLEND_NORMAL = 0,
    ANIM_BLEND_ADDITIVE = 1,
};

class CAnimBinding : public CAnimReferenced
{
public:
    std::string originalSkeletonName;
    CAnimAnimation* animation = nullptr;
    std::vector<int16_t> transformTrackToBoneIndices;   // one a transform track; -1 drives no bone
    std::vector<int16_t> floatTrackToFloatSlotIndices;  // one a float track; -1 drives no slot
    uint8_t blendHint = ANIM_BLEND_NORMAL;

protected:
    ~CAnimBinding() override;
};

class CAnimMeshBinding : public CAnimReferenced
{
public:
    CAnimMesh* mesh = nullptr;
    CAnimSkeleton* skeleton = nullptr;
    std::string originalSkeletonName;
    std::vector<std::vector<int16_t>> mappings;
    std::vector<SQsTransform> boneFromSkinMeshTransforms;   // translation and rotation, one a bone

protected:
    ~CAnimMeshBinding() override;
};

enum EAnimAttachmentObject : uint8_t
{
    ANIM_ATTACHMENT_NONE = 0,
    ANIM_ATTACHMENT_MESH = 1,
};

class CAnimBoneAttachment : public CAnimReferenced
{
public:
    // The attached object as a mesh; null when it is none.
    CAnimMesh* GetMesh() const;

    std::string originalSkeletonName;
    // Column-vector layout as the kit keeps it: the translation is the fourth
    // column (elements 3, 7, 11); the engine transposes it into its rows.
    SAnimMatrix boneFromAttachment{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint8_t attachmentKind = ANIM_ATTACHMENT_NONE;
    CAnimReferenced* attachment = nullptr;
    std::string name;
    int16_t boneIndex = -1;

protected:
    ~CAnimBoneAttachment() override;
};
} // namespace platform::anim
