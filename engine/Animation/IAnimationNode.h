#pragma once

#include "engine/Animation/AnimationTypes.h"
#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CAnimationLocator;
class CAnimationMotionData;
class CAnimationQueueEntry;
class CSceneNode;
class IAnimationBinding;
class IAnimationController;
class ISkeletalAnimation;
class ISkeleton;
class ISkeletonLocalFrame;
class ISkeletonLocalFrameOnBone;
struct GFXMatrix;

// The interface id a scene node answers when it is an animation node.
constexpr uint32_t IID_ANIMATION_NODE = 125;

// What scene-graph code, queue entries and the game ask of an animated (or
// rigid) model: its skeletons, animations and controllers, its queue, its
// lights, and the nodes it carries on bones, frames, locators or keys.
//
// Indices: a skeleton argument is a skeleton index of the node's file data,
// an animation argument an animation index there (animation i is driven by
// animation binding i). A frame is a position in the depth-first walk of a
// skeleton's local-frame trees (the skeleton's local-frame list order); a
// local frame (GetLocalFrame) is an entry of the skeleton's local frames on
// bones. Out-of-range indices give 0, -1, null or the identity.
//
// Every light setter also passes its values on to each attached node that
// is itself an animation node.
//
// Getters that hand out a reference-counted object add a reference for the
// caller unless the comment says borrowed.
//
// Threads: the game thread, except GetMatrixPalettes and GetModelTransforms,
// which the drawing of a node that takes its pose from this one reads on
// the graphics thread (under this node's lock, see CAnimationNode).
class IAnimationNode : public ICoreUnknown
{
public:
    virtual void SetDrawGeometry(int32_t draw) = 0;
    virtual int32_t GetDrawGeometry() const = 0;
    virtual void SetDrawSkeleton(int32_t draw) = 0;
    virtual int32_t GetDrawSkeleton() const = 0;
    virtual void SetDrawNormals(int32_t draw) = 0;
    virtual int32_t GetDrawNormals() const = 0;
    virtual void SetDrawBoneAxes(int32_t draw) = 0;
    virtual int32_t GetDrawBoneAxes() const = 0;
    // Four floats r, g, b, a; a null pointer changes (copies) nothing.
    virtual void SetSkeletonColor(const float* rgba) = 0;
    virtual void GetSkeletonColor(float* rgba) const = 0;

    virtual uint32_t GetSkeletonCount() const = 0;
    virtual uint32_t GetAnimationCount() const = 0;
    // Borrowed text; null out of range.
    virtual const char* GetSkeletonName(int32_t skeleton) const = 0;
    virtual ISkeleton* GetSkeleton(int32_t skeleton) = 0;

    // The pairs say which bindings drive which skeleton; they take effect at
    // the next UpdateSkeletonAnimationBindings. Add: E_FAIL when the pair is
    // already there; S_OK and no change with the no-animation flag.
    virtual HRESULT AddSkeletonAnimationBinding(int32_t skeleton, int32_t binding) = 0;
    // S_OK also when the pair is absent.
    virtual HRESULT RemoveSkeletonAnimationBinding(int32_t skeleton, int32_t binding) = 0;
    // Rebuilds every skeleton's animated skeleton, pose, controllers and
    // buffers from the pairs.
    virtual HRESULT UpdateSkeletonAnimationBindings() = 0;

    // With a pose source set this node draws its meshes with the source's
    // palettes and bone transforms and does not animate itself. Setting
    // releases this node's skeleton state first; null clears.
    virtual void SetPoseSourceNode(IAnimationNode* source) = 0;
    virtual IAnimationNode* GetPoseSourceNode() = 0;

    // The first animation of that type and type index, else -1 (a warning
    // naming the model file; type -1 gives -1 silently).
    virtual int32_t FindAnimationIndexByAnimationTypeAndTypeIndex(int32_t type, int32_t typeIndex) = 0;
    // Type -1 counts every animation.
    virtual int32_t GetAnimationCountOfType(int32_t type) = 0;
    // 0 when not found or for type -1.
    virtual uint32_t GetAnimationLikelihood(int32_t type, int32_t typeIndex) = 0;
    // Made on the first request (playback speed 0, local time at the crop
    // start, added to the skeleton's animated skeleton); null with the
    // no-animation flag, without skeleton state or when it cannot be made.
    virtual IAnimationController* GetAnimationController(int32_t skeleton, int32_t animation) = 0;
    virtual IAnimationBinding* GetAnimationBinding(int32_t skeleton, int32_t animation) = 0;
    // 1 when the controller has been made.
    virtual int32_t HasAnimationController(int32_t skeleton, int32_t animation) = 0;
    virtual int32_t GetActiveControllerCount(int32_t skeleton) = 0;
    // The bone's model transform of the last finished update as a matrix
    // (scale included); identity when there is none.
    virtual void GetBoneTransformMatrix(int32_t skeleton, int32_t bone, GFXMatrix* out) = 0;
    // The animation's root motion per second; all zero without motion data.
    virtual void CalcAnimationMotionData(int32_t type, int32_t typeIndex, CAnimationMotionData* out) = 0;
    // Appends, with a reference each, the animation of every existing
    // controller that is neither easing out nor eased out; the vector's size.
    virtual int32_t GetActiveAnimations(std::vector<ISkeletalAnimation*>& out) = 0;

    // Merges one more .hkb file into the node: every animation of the file
    // takes the type, type index, crop frames, likelihood and motion data
    // given (type -1: the file's own). Skeleton state and techniques are
    // built again. A file whose skeletons, bindings or attachments do not
    // fit the node's skeletons is refused whole (E_FAIL, nothing merged).
    virtual HRESULT LoadHKBFile(const char* fileName, int32_t type, int32_t typeIndex, uint32_t cropFrames,
                                uint32_t likelihood, CAnimationMotionData* motion, int32_t keepKitData) = 0;
    // Releases the skeleton state and empties the file data.
    virtual void Uninitialize() = 0;
    // Each annotation the update crosses, in order; nothing in the base.
    virtual void OnAnnotation(const SAnimationAnnotation& annotation) = 0;

    // Colours: four floats (null: nothing), packed ARGB, or four values.
    virtual void SetLightAmbient(const float* rgba) = 0;
    virtual void SetLightAmbient(uint32_t argb) = 0;
    virtual void SetLightAmbient(float r, float g, float b, float a) = 0;
    virtual void SetLightDiffuse(const float* rgba) = 0;
    virtual void SetLightDiffuse(uint32_t argb) = 0;
    virtual void SetLightDiffuse(float r, float g, float b, float a) = 0;
    // x, y, z divided by |x| + |y| + |z|, w as given; (0, 0, 0) keeps the
    // old direction.
    virtual void SetLightDirection(float x, float y, float z, float w) = 0;
    // Three floats; null: nothing.
    virtual void SetRimLightDirection0(const float* xyz) = 0;
    virtual void SetRimLightDirection1(const float* xyz) = 0;
    virtual void SetRimLightDiffuse0(const float* rgba) = 0;
    virtual void SetRimLightDiffuse0(uint32_t argb) = 0;
    virtual void SetRimLightDiffuse0(float r, float g, float b, float a) = 0;
    virtual void SetRimLightDiffuse1(const float* rgba) = 0;
    virtual void SetRimLightDiffuse1(uint32_t argb) = 0;
    virtual void SetRimLightDiffuse1(float r, float g, float b, float a) = 0;
    // Four floats out; null: nothing.
    virtual void GetLightAmbient(float* rgba) const = 0;
    virtual void GetLightDiffuse(float* rgba) const = 0;
    virtual void GetRimLightDiffuse0(float* rgba) const = 0;
    virtual void GetRimLightDiffuse1(float* rgba) const = 0;

    // The skeleton's local frames on bones.
    virtual uint32_t GetLocalFrameCount(int32_t skeleton) = 0;
    virtual ISkeletonLocalFrameOnBone* GetLocalFrame(int32_t skeleton, int32_t index) = 0;
    // The first entry on that bone.
    virtual ISkeletonLocalFrameOnBone* GetLocalFrameOnBone(int32_t skeleton, int32_t bone) = 0;
    // The frames (see the class comment).
    virtual uint32_t GetFrameCount(int32_t skeleton) = 0;
    virtual ISkeletonLocalFrame* GetFrame(int32_t skeleton, int32_t frame) = 0;
    // Rotation and translation of the bone's model transform (last finished
    // update), no scale; identity when there is none.
    virtual void GetBoneMatrix(GFXMatrix* out, int32_t skeleton, int32_t bone) = 0;
    // The frame's bone position plus the frame's own translation; (0, 0, 0)
    // when the frame has no bone.
    virtual void GetFrameModelPosition(int32_t skeleton, const char* frameName, float* out3) = 0;
    virtual uint32_t GetLocatorCount() const = 0;

    // Attaching: 1 when attached, 0 otherwise. With replace a node already
    // at the frame is detached first; without, both stay. childSkeleton and
    // childFrame (both not -1, and the node an animation node) put the
    // child's own frame on this frame. recalculateBounds refreshes this
    // node's box.
    virtual int32_t AttachNodeToFrameByName(int32_t skeleton, const char* frameName, CSceneNode* node,
                                            int32_t replace, int32_t recalculateBounds, int32_t childSkeleton,
                                            const char* childFrameName, int32_t reportMissing) = 0;
    virtual int32_t AttachNodeToFrame(int32_t skeleton, int32_t frame, CSceneNode* node, int32_t replace,
                                      int32_t recalculateBounds, int32_t childSkeleton, int32_t childFrame) = 0;
    virtual int32_t AttachNodeToFrameByBoneIndex(int32_t skeleton, int32_t bone, CSceneNode* node,
                                                 int32_t replace, int32_t recalculateBounds,
                                                 int32_t childSkeleton, int32_t childBone) = 0;
    virtual int32_t AttachNodeToLocatorByName(int32_t key, const char* locatorName, CSceneNode* node,
                                              int32_t recalculateBounds) = 0;
    virtual int32_t AttachNodeWithKey(int32_t key, CSceneNode* node, int32_t recalculateBounds) = 0;
    // Three floats; (0, 0, 0) when the frame is not found (logged).
    virtual void GetFrameAtBonePosition(float* out3, int32_t skeleton, int32_t bone) = 0;
    virtual void GetFramePosition(float* out3, int32_t skeleton, const char* frameName) = 0;
    // The translation of the local matrix of the node attached at the frame.
    virtual void GetAttachmentOffset(float* out3, int32_t skeleton, int32_t frame) = 0;
    // The first node attached at the frame; null when none.
    virtual CSceneNode* GetAttachedNode(int32_t skeleton, int32_t frame) = 0;
    virtual CSceneNode* GetAttachedNodeByFrameName(int32_t skeleton, const char* frameName) = 0;
    virtual CSceneNode* GetAttachedNodeByBoneIndex(int32_t skeleton, int32_t bone) = 0;
    virtual CAnimationLocator* GetLocator(int32_t index) = 0;
    // Detaching removes the first matching attachment; 1 when one went.
    virtual int32_t DetachNode(CSceneNode* node, int32_t recalculateBounds) = 0;
    virtual int32_t DetachNodeFromFrameByName(int32_t skeleton, const char* frameName,
                                              int32_t recalculateBounds) = 0;
    virtual int32_t DetachNodeFromFrame(int32_t skeleton, int32_t frame, int32_t recalculateBounds) = 0;
    virtual int32_t DetachNodeFromFrameByBoneIndex(int32_t skeleton, int32_t bone, int32_t recalculateBounds) = 0;
    virtual int32_t DetachNodeAt(int32_t index, int32_t recalculateBounds) = 0;
    virtual int32_t DetachNodeByKey(int32_t key, int32_t recalculateBounds) = 0;
    // recursive: each attached animation node first detaches all of its own.
    virtual void DetachAllNodes(int32_t recalculateBounds, int32_t recursive) = 0;
    // Names compare without regard to case; -1 when absent.
    virtual int32_t FindFrameIndexByName(int32_t skeleton, const char* frameName) = 0;
    // The frame named like the local frame on that bone.
    virtual int32_t FindFrameIndexByBoneIndex(int32_t skeleton, int32_t bone) = 0;
    virtual int32_t FindLocatorIndexByName(const char* locatorName) = 0;
    virtual int32_t GetBoneIndexOfFrame(int32_t skeleton, const char* frameName) = 0;
    virtual int32_t GetAttachedNodeCount() = 0;
    virtual CSceneNode* GetAttachedNodeAt(int32_t index) = 0;
    // Repeats every attachment of this node on other (this node keeps its own).
    virtual void TransferAttachedNodes(IAnimationNode* other) = 0;

    // The last finished update's buffers, one array per skeleton (borrowed;
    // null before skeleton state is built). Hold the node's render lock
    // while reading them from another thread.
    virtual const std::vector<std::vector<GFXMatrix>>* GetMatrixPalettes() = 0;
    virtual const std::vector<std::vector<SBoneTransform>>* GetModelTransforms() = 0;

    // The queue (CAnimationQueue): Clear stops unfinished entries.
    virtual void ClearAnimationQueue() = 0;
    // Ignored with the no-animation flag; the queue adds its reference.
    virtual void QueueAnimation(CAnimationQueueEntry* entry) = 0;
    // 1 when the queue's longest duration is below 0.0001.
    virtual int32_t IsAnimationQueueIdle() = 0;

    // A flag the node's users keep here; the node never reads it. Named
    // apart from the scene node's own user flag.
    virtual void SetAnimationUserFlag(int32_t flag) = 0;
    virtual int32_t GetAnimationUserFlag() const = 0;
    // Every annotation of every animation, to the log.
    virtual void ReportAnnotations() = 0;
};
