#pragma once

#include <cstdint>

// The interface ids the animation objects answer in QueryInterface. Each
// wrapper answers only the ids of its own class.
constexpr uint32_t ANIMIID_SKELETON = 74;                              // ISkeleton
constexpr uint32_t ANIMIID_MESH_BINDING = 100;                         // IMeshBinding
constexpr uint32_t ANIMIID_HAVOK_ANIMATION_CORE = 109;                 // IHavokAnimationCore
constexpr uint32_t ANIMIID_HAVOK_SKELETON = 110;                       // IHavokSkeleton
constexpr uint32_t ANIMIID_HAVOK_ANIMATION_CONTROLLER = 111;           // IHavokAnimationController
constexpr uint32_t ANIMIID_HAVOK_ANIMATION_CONTROLLER_LISTENER = 112;  // IHavokAnimationControllerListener
constexpr uint32_t ANIMIID_HAVOK_SKELETAL_ANIMATION = 113;             // IHavokSkeletalAnimation
constexpr uint32_t ANIMIID_HAVOK_BONE_ATTACHMENT = 114;                // IHavokBoneAttachment
constexpr uint32_t ANIMIID_HAVOK_ANIMATION_BINDING = 115;              // IHavokAnimationBinding
constexpr uint32_t ANIMIID_HAVOK_ANIMATED_SKELETON = 116;              // IHavokAnimatedSkeleton
constexpr uint32_t ANIMIID_HAVOK_ANIMATION_POSE = 117;                 // IHavokAnimationPose
constexpr uint32_t ANIMIID_HAVOK_SKELETON_LOCAL_FRAME = 118;           // IHavokSkeletonLocalFrame
constexpr uint32_t ANIMIID_HAVOK_SKELETON_LOCAL_FRAME_ON_BONE = 119;   // IHavokSkeletonLocalFrameOnBone
constexpr uint32_t ANIMIID_HAVOK_HKB_FILE_READER = 120;                // IHavokAnimationHKBFileReader
constexpr uint32_t ANIMIID_SKELETON_LOCAL_FRAME = 121;                 // ISkeletonLocalFrame
constexpr uint32_t ANIMIID_ANIMATION_CONTROLLER_LISTENER = 124;        // IAnimationControllerListener
constexpr uint32_t ANIMIID_HKB_FILE_READER = 126;                      // IAnimationHKBFileReader
constexpr uint32_t ANIMIID_ANIMATION_CONTROLLER_LISTENER_HANDLER = 127; // IAnimationControllerListenerHandler
constexpr uint32_t ANIMIID_HAVOK_MESH = 128;                           // IHavokMesh
constexpr uint32_t ANIMIID_HAVOK_MESH_SECTION = 129;                   // IHavokMeshSection
constexpr uint32_t ANIMIID_HAVOK_MESH_BINDING = 130;                   // IHavokMeshBinding
constexpr uint32_t ANIMIID_SKELETON_LOCAL_FRAME_ON_BONE = 131;         // ISkeletonLocalFrameOnBone
