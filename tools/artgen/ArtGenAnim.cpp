// artgen anim: the sample animation files of data/Gfx/Models, built here
// from the figures below (each model is a few bones and boxes, so the code
// is its readable source). artgen animfixtures: the damaged files the
// animation tests refuse.

#include "tools/artgen/ArtGen.h"

#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/AnimSkeleton.h"
#include "platform/anim/HkbFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

using namespace platform::anim;

namespace
{
constexpr float PI = 3.14159265358979f;

// The vertex of a skinned section: position, normal, texture coordinates,
// blend weights, blend indices.
struct SSkinnedVertex
{
    float position[4];
    float normal[4];
    float uv[2];
    uint8_t weights[4];
    uint8_t indices[4];
};
static_assert(sizeof(SSkinnedVertex) == 48, "packed as the declarations say");

SQsTransform Translation(float x, float y, float z)
{
    SQsTransform t;
    t.translation = SAnimVector4{x, y, z, 0.0f};
    return t;
}

SAnimQuaternion RotationZ(float radians)
{
    return SAnimQuaternion{0.0f, 0.0f, std::sin(radians / 2.0f), std::cos(radians / 2.0f)};
}

SAnimMatrix TranslationMatrix(float x, float y, float z)
{
    SAnimMatrix m = IdentityAnimMatrix();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

CAnimVertexBuffer* MakeSkinnedBuffer(const std::vector<SSkinnedVertex>& vertices)
{
    auto* buffer = new CAnimVertexBuffer;
    buffer->numVerts = uint32_t(vertices.size());
    buffer->stride = sizeof(SSkinnedVertex);
    buffer->declarations = {
        {0, ANIM_TYPE_FLOAT4, ANIM_USAGE_POSITION, buffer->stride},
        {16, ANIM_TYPE_FLOAT4, ANIM_USAGE_NORMAL, buffer->stride},
        {32, ANIM_TYPE_FLOAT2, ANIM_USAGE_TEXCOORD, buffer->stride},
        {40, ANIM_TYPE_UBYTE4, ANIM_USAGE_BLENDWEIGHTS, buffer->stride},
        {44, ANIM_TYPE_UBYTE4, ANIM_USAGE_BLENDINDICES, buffer->stride},
    };
    buffer->data.resize(vertices.size() * sizeof(SSkinnedVertex));
    std::memcpy(buffer->data.data(), vertices.data(), buffer->data.size());
    return buffer;
}

// A square bar along y from 0 to 2, 0.2 wide: three rings of four corners
// (y 0 on bone 0, y 1 shared half and half, y 2 on bone 1), sides and caps.
CAnimMeshSection* MakeBarSection(CAnimMaterial* material)
{
    const float corners[4][2] = {{-0.1f, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.1f}, {-0.1f, 0.1f}};
    std::vector<SSkinnedVertex> vertices;
    for (int ring = 0; ring < 3; ++ring) {
        for (int corner = 0; corner < 4; ++corner) {
            SSkinnedVertex v{};
            const float x = corners[corner][0];
            const float z = corners[corner][1];
            const float length = std::sqrt(x * x + z * z);
            v.position[0] = x;
            v.position[1] = float(ring);
            v.position[2] = z;
            v.normal[0] = x / length;
            v.normal[2] = z / length;
            v.uv[0] = float(corner) / 3.0f;
            v.uv[1] = float(ring) / 2.0f;
            v.indices[0] = 0;
            v.indices[1] = 1;
            v.weights[0] = uint8_t(ring == 0 ? 255 : ring == 1 ? 128 : 0);
            v.weights[1] = uint8_t(255 - v.weights[0]);
            vertices.push_back(v);
        }
    }
    auto* indices = new CAnimIndexBuffer;
    for (uint16_t ring = 0; ring < 2; ++ring) {
        for (uint16_t corner = 0; corner < 4; ++corner) {
            const uint16_t a = uint16_t(ring * 4 + corner);
            const uint16_t b = uint16_t(ring * 4 + (corner + 1) % 4);
            const uint16_t c = uint16_t(a + 4);
            const uint16_t d = uint16_t(b + 4);
            indices->indices16.insert(indices->indices16.end(), {a, c, b, b, c, d});
        }
    }
    indices->indices16.insert(indices->indices16.end(), {0, 1, 2, 0, 2, 3, 8, 10, 9, 8, 11, 10});
    indices->length = uint32_t(indices->indices16.size());
    auto* section = new CAnimMeshSection;
    section->vertexBuffer = MakeSkinnedBuffer(vertices);
    section->indexBuffers.push_back(indices);
    section->material = AddAnimReference(material);
    return section;
}

CAnimSkeleton* MakeBarSkeleton()
{
    auto* skeleton = new CAnimSkeleton;
    skeleton->name = "TestBarSkeleton";
    skeleton->bones = {{"Root", false}, {"Tip", false}};
    skeleton->parentIndices = {-1, 0};
    skeleton->referencePose = {Translation(0.0f, 0.0f, 0.0f), Translation(0.0f, 1.0f, 0.0f)};
    auto* hand = new CAnimLocalFrame;
    hand->name = "Hand";
    hand->transform = Translation(0.0f, 0.5f, 0.0f);
    skeleton->localFrames.push_back(SAnimLocalFrameOnBone{hand, 1});
    return skeleton;
}

// 2 s of 30 frames: the root stands, the tip bends 90 degrees about z and
// back. "Start" on the root's track at 0.5 s, "Bend" on the tip's at 1 s.
CAnimAnimation* MakeBarAnimation()
{
    auto* animation = new CAnimAnimation;
    animation->duration = 2.0f;
    animation->numFrames = 30;
    animation->numTransformTracks = 2;
    for (uint32_t frame = 0; frame < animation->numFrames; ++frame) {
        const float time = animation->duration * float(frame) / float(animation->numFrames - 1);
        SQsTransform tip = Translation(0.0f, 1.0f, 0.0f);
        tip.rotation = RotationZ(0.5f * PI * std::sin(PI * time / animation->duration));
        animation->transforms.push_back(Translation(0.0f, 0.0f, 0.0f));
        animation->transforms.push_back(tip);
    }
    animation->annotationTracks = {{"Root", {{0.5f, "Start"}}}, {"Tip", {{1.0f, "Bend"}}}};
    return animation;
}

CAnimRootContainer* MakeTestBar()
{
    auto* scene = new CAnimScene;
    auto* texture = new CAnimTextureFile;
    texture->filename = "Gfx\\Props\\Crate_Wood.png";
    scene->textures.push_back(texture);
    auto* material = new CAnimMaterial;
    material->name = "Bar";
    material->ambientColor = SAnimVector4{0.2f, 0.2f, 0.2f, 1.0f};
    material->diffuseColor = SAnimVector4{0.8f, 0.7f, 0.5f, 1.0f};
    material->stages.push_back(SAnimTextureStage{AddAnimReference(texture), 0, 0});
    scene->materials.push_back(material);
    auto* mesh = new CAnimMesh;
    mesh->sections.push_back(MakeBarSection(material));
    scene->meshes.push_back(mesh);
    auto* skin = new CAnimSkinBinding;
    skin->mesh = AddAnimReference(mesh);
    skin->nodeNames = {"Root", "Tip"};
    scene->skinBindings.push_back(skin);

    auto* root = new CAnimNode;
    root->name = "TestBar";
    root->keyFrames.push_back(IdentityAnimMatrix());
    auto* barNode = new CAnimNode;
    barNode->name = "Bar";
    barNode->objectKind = ANIM_NODE_OBJECT_SKIN_BINDING;
    barNode->object = AddAnimReference(skin);
    barNode->keyFrames.push_back(IdentityAnimMatrix());
    barNode->parent = root;
    auto* locator = new CAnimNode;
    locator->name = "Top";
    locator->keyFrames.push_back(TranslationMatrix(0.0f, 2.2f, 0.0f));
    locator->parent = root;
    root->children = {barNode, locator};
    scene->rootNode = root;

    auto* container = new CAnimationContainer;
    CAnimSkeleton* skeleton = MakeBarSkeleton();
    container->skeletons.push_back(skeleton);
    CAnimAnimation* animation = MakeBarAnimation();
    container->animations.push_back(animation);
    auto* binding = new CAnimBinding;
    binding->originalSkeletonName = skeleton->name;
    binding->animation = AddAnimReference(animation);
    binding->transformTrackToBoneIndices = {0, 1};
    container->bindings.push_back(binding);
    auto* meshBinding = new CAnimMeshBinding;
    meshBinding->mesh = AddAnimReference(mesh);
    meshBinding->skeleton = AddAnimReference(skeleton);
    meshBinding->originalSkeletonName = skeleton->name;
    meshBinding->mappings = {{0, 1}};
    // The inverse of each bone's reference pose in model space.
    meshBinding->boneFromSkinMeshTransforms = {Translation(0.0f, 0.0f, 0.0f), Translation(0.0f, -1.0f, 0.0f)};
    container->skins.push_back(meshBinding);

    auto* file = new CAnimRootContainer;
    file->scene = scene;
    file->animationContainer = container;
    return file;
}

// The walker: a humanoid of fifteen box bones, each box skinned to its bone
// with its first ring shared half and half with the parent (blended joints).
struct SWalkerBone
{
    const char* name;
    int16_t parent;
    float offset[3];   // from the parent, in the reference pose
    float length[3];   // the box runs from the bone this far
    float width;
};

const SWalkerBone WALKER_BONES[] = {
    {"Pelvis", -1, {0.0f, 1.0f, 0.0f}, {0.0f, 0.25f, 0.0f}, 0.30f},
    {"Spine", 0, {0.0f, 0.25f, 0.0f}, {0.0f, 0.25f, 0.0f}, 0.28f},
    {"Chest", 1, {0.0f, 0.25f, 0.0f}, {0.0f, 0.25f, 0.0f}, 0.34f},
    {"Neck", 2, {0.0f, 0.25f, 0.0f}, {0.0f, 0.10f, 0.0f}, 0.10f},
    {"Head", 3, {0.0f, 0.10f, 0.0f}, {0.0f, 0.24f, 0.0f}, 0.22f},
    {"UpperArm_L", 2, {-0.24f, 0.22f, 0.0f}, {0.0f, -0.30f, 0.0f}, 0.09f},
    {"Forearm_L", 5, {0.0f, -0.30f, 0.0f}, {0.0f, -0.26f, 0.0f}, 0.08f},
    {"Hand_L", 6, {0.0f, -0.26f, 0.0f}, {0.0f, -0.12f, 0.0f}, 0.07f},
    {"UpperArm_R", 2, {0.24f, 0.22f, 0.0f}, {0.0f, -0.30f, 0.0f}, 0.09f},
    {"Forearm_R", 8, {0.0f, -0.30f, 0.0f}, {0.0f, -0.26f, 0.0f}, 0.08f},
    {"Hand_R", 9, {0.0f, -0.26f, 0.0f}, {0.0f, -0.12f, 0.0f}, 0.07f},
    {"Thigh_L", 0, {-0.10f, -0.02f, 0.0f}, {0.0f, -0.46f, 0.0f}, 0.12f},
    {"Shin_L", 11, {0.0f, -0.46f, 0.0f}, {0.0f, -0.50f, 0.0f}, 0.10f},
    {"Thigh_R", 0, {0.10f, -0.02f, 0.0f}, {0.0f, -0.46f, 0.0f}, 0.12f},
    {"Shin_R", 13, {0.0f, -0.46f, 0.0f}, {0.0f, -0.50f, 0.0f}, 0.10f},
};
constexpr uint32_t WALKER_BONE_COUNT = sizeof(WALKER_BONES) / sizeof(WALKER_BONES[0]);

enum EWalkerBone : uint32_t
{
    PELVIS = 0, SPINE = 1, CHEST = 2, NECK = 3, HEAD = 4, UPPER_ARM_L = 5, FOREARM_L = 6, UPPER_ARM_R = 8,
    FOREARM_R = 9, HAND_R = 10, THIGH_L = 11, SHIN_L = 12, THIGH_R = 13, SHIN_R = 14,
};

SAnimQuaternion RotationX(float radians)
{
    return SAnimQuaternion{std::sin(radians / 2.0f), 0.0f, 0.0f, std::cos(radians / 2.0f)};
}

SAnimQuaternion RotationY(float radians)
{
    return SAnimQuaternion{0.0f, std::sin(radians / 2.0f), 0.0f, std::cos(radians / 2.0f)};
}

// The reference pose in model space: rotations are all identity, so a
// bone's model position is the sum of the offsets down to it.
void WalkerModelPosition(uint32_t bone, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    for (int32_t at = int32_t(bone); at >= 0; at = WALKER_BONES[at].parent) {
        for (int axis = 0; axis < 3; ++axis) {
            out[axis] += WALKER_BONES[at].offset[axis];
        }
    }
}

CAnimMeshSection* MakeWalkerSection(CAnimMaterial* material)
{
    std::vector<SSkinnedVertex> vertices;
    auto* indices = new CAnimIndexBuffer;
    for (uint32_t bone = 0; bone < WALKER_BONE_COUNT; ++bone) {
        const SWalkerBone& b = WALKER_BONES[bone];
        float origin[3];
        WalkerModelPosition(bone, origin);
        const float h = b.width / 2.0f;
        const uint16_t first = uint16_t(vertices.size());
        for (int end = 0; end < 2; ++end) {
            for (int corner = 0; corner < 4; ++corner) {
                const float sx = (corner == 1 || corner == 2) ? 1.0f : -1.0f;
                const float sz = (corner >= 2) ? 1.0f : -1.0f;
                SSkinnedVertex v{};
                // Boxes along y are square in x and z; the box's ends move along its length.
                v.position[0] = origin[0] + sx * h + b.length[0] * float(end);
                v.position[1] = origin[1] + b.length[1] * float(end);
                v.position[2] = origin[2] + sz * h + b.length[2] * float(end);
                v.normal[0] = sx * 0.70710678f;
                v.normal[2] = sz * 0.70710678f;
                v.uv[0] = float(corner) / 3.0f;
                v.uv[1] = float(end);
                v.indices[0] = uint8_t(bone);
                v.indices[1] = uint8_t(b.parent >= 0 ? b.parent : int16_t(bone));
                v.weights[0] = uint8_t(end == 0 && b.parent >= 0 ? 128 : 255);
                v.weights[1] = uint8_t(255 - v.weights[0]);
                vertices.push_back(v);
            }
        }
        for (uint16_t corner = 0; corner < 4; ++corner) {
            const uint16_t a = uint16_t(first + corner);
            const uint16_t c = uint16_t(first + (corner + 1) % 4);
            indices->indices16.insert(indices->indices16.end(),
                                      {a, uint16_t(a + 4), c, c, uint16_t(a + 4), uint16_t(c + 4)});
        }
        indices->indices16.insert(indices->indices16.end(),
                                  {first, uint16_t(first + 2), uint16_t(first + 1), first, uint16_t(first + 3),
                                   uint16_t(first + 2), uint16_t(first + 4), uint16_t(first + 5),
                                   uint16_t(first + 6), uint16_t(first + 4), uint16_t(first + 6),
                                   uint16_t(first + 7)});
    }
    indices->length = uint32_t(indices->indices16.size());
    auto* section = new CAnimMeshSection;
    section->vertexBuffer = MakeSkinnedBuffer(vertices);
    section->indexBuffers.push_back(indices);
    section->material = AddAnimReference(material);
    return section;
}

CAnimSkeleton* MakeWalkerSkeleton()
{
    auto* skeleton = new CAnimSkeleton;
    skeleton->name = "WalkerSkeleton";
    for (const SWalkerBone& bone : WALKER_BONES) {
        skeleton->bones.push_back(SAnimBone{bone.name, false});
        skeleton->parentIndices.push_back(bone.parent);
        skeleton->referencePose.push_back(Translation(bone.offset[0], bone.offset[1], bone.offset[2]));
    }
    auto* hand = new CAnimLocalFrame;
    hand->name = "Hand_R";
    hand->transform = Translation(0.0f, -0.10f, 0.0f);
    skeleton->localFrames.push_back(SAnimLocalFrameOnBone{hand, int32_t(HAND_R)});
    return skeleton;
}

// frames evenly over the duration; pose(bone, time) gives each bone's
// rotation, the translation stays the reference offset (the pelvis may bob).
template <class TPose>
CAnimAnimation* MakeWalkerAnimation(float duration, uint32_t frames, TPose pose)
{
    auto* animation = new CAnimAnimation;
    animation->duration = duration;
    animation->numFrames = frames;
    animation->numTransformTracks = WALKER_BONE_COUNT;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const float time = duration * float(frame) / float(frames - 1);
        for (uint32_t bone = 0; bone < WALKER_BONE_COUNT; ++bone) {
            const SWalkerBone& b = WALKER_BONES[bone];
            SQsTransform t = Translation(b.offset[0], b.offset[1], b.offset[2]);
            pose(bone, time, t);
            animation->transforms.push_back(t);
        }
    }
    for (const SWalkerBone& bone : WALKER_BONES) {
        animation->annotationTracks.push_back(SAnimAnnotationTrack{bone.name, {}});
    }
    return animation;
}

// 1 s, a loop: legs and arms swing in opposition, the feet come down at a
// quarter and three quarters; the walker moves 1.5 m forwards (+z).
CAnimAnimation* MakeWalk()
{
    CAnimAnimation* walk = MakeWalkerAnimation(1.0f, 31, [](uint32_t bone, float time, SQsTransform& t) {
        const float phase = 2.0f * PI * time;
        const float swing = 0.5f * std::sin(phase);
        switch (bone) {
        case PELVIS:
            t.translation.y += 0.03f * std::cos(2.0f * phase);
            break;
        case THIGH_L:
            t.rotation = RotationX(swing);
            break;
        case THIGH_R:
            t.rotation = RotationX(-swing);
            break;
        case SHIN_L:
            t.rotation = RotationX(-0.4f * std::max(0.0f, std::cos(phase)));
            break;
        case SHIN_R:
            t.rotation = RotationX(-0.4f * std::max(0.0f, -std::cos(phase)));
            break;
        case UPPER_ARM_L:
            t.rotation = RotationX(-0.6f * swing);
            break;
        case UPPER_ARM_R:
            t.rotation = RotationX(0.6f * swing);
            break;
        default:
            break;
        }
    });
    walk->annotationTracks[SHIN_L].annotations.push_back({0.25f, "FootDown"});
    walk->annotationTracks[SHIN_R].annotations.push_back({0.75f, "FootDown"});
    auto* motion = new CAnimExtractedMotion;
    motion->duration = 1.0f;
    for (int sample = 0; sample <= 10; ++sample) {
        motion->samples.push_back(Translation(0.0f, 0.0f, 1.5f * float(sample) / 10.0f));
    }
    walk->extractedMotion = motion;
    return walk;
}

// 1.2 s: the right arm rises behind the head, swings down ("Swing" at 0.4 s)
// and strikes ("Hit" at 0.7 s, on the hand).
CAnimAnimation* MakeAttack()
{
    CAnimAnimation* attack = MakeWalkerAnimation(1.2f, 37, [](uint32_t bone, float time, SQsTransform& t) {
        // Up to -2.6 rad by 0.4 s, down to 0.6 rad by 0.7 s, back to rest by the end.
        float raise = 0.0f;
        if (time < 0.4f) {
            raise = -2.6f * time / 0.4f;
        } else if (time < 0.7f) {
            raise = -2.6f + 3.2f * (time - 0.4f) / 0.3f;
        } else {
            raise = 0.6f * (1.2f - time) / 0.5f;
        }
        if (bone == UPPER_ARM_R) {
            t.rotation = RotationX(raise);
        } else if (bone == FOREARM_R) {
            t.rotation = RotationX(0.5f * std::min(0.0f, raise));
        } else if (bone == CHEST) {
            t.rotation = RotationY(-0.15f * raise);
        }
    });
    attack->annotationTracks[UPPER_ARM_R].annotations.push_back({0.4f, "Swing"});
    attack->annotationTracks[HAND_R].annotations.push_back({0.7f, "Hit"});
    return attack;
}

// 2 s each: breathing, and a look round.
CAnimAnimation* MakeIdle(bool lookRound)
{
    return MakeWalkerAnimation(2.0f, 31, [lookRound](uint32_t bone, float time, SQsTransform& t) {
        const float phase = PI * time;
        if (bone == CHEST) {
            t.rotation = RotationX(0.04f * std::sin(phase));
        } else if (bone == HEAD && lookRound) {
            t.rotation = RotationY(0.6f * std::sin(phase));
        } else if (bone == FOREARM_L || bone == FOREARM_R) {
            t.rotation = RotationX(-0.1f - 0.05f * std::sin(phase));
        }
    });
}

// What tells one figure of the walker's build from another: its skin, its
// names and the animations it carries itself.
struct SWalkerFigure
{
    const char* skin;
    const char* rootName;
    const char* skeletonName;
    bool animations;   // the walk, attack and idles; else none (a pack brings them)
    float scale;       // the figure's size against the walker's (1: about 2 units tall)
};

SQsTransform ScaledTranslation(SQsTransform t, float scale)
{
    t.translation.x *= scale;
    t.translation.y *= scale;
    t.translation.z *= scale;
    return t;
}

// Every length of an animation times scale: its tracks' translations and
// its extracted motion.
void ScaleAnimation(CAnimAnimation& animation, float scale)
{
    for (SQsTransform& t : animation.transforms) {
        t = ScaledTranslation(t, scale);
    }
    if (animation.extractedMotion != nullptr) {
        for (SQsTransform& t : animation.extractedMotion->samples) {
            t = ScaledTranslation(t, scale);
        }
    }
}

// Every length of a figure made at the walker's size times scale: the
// skinned vertices, the skeleton's reference pose and frames, the skins'
// bind transforms and the animations; the node tree's own key frames are
// identities or carry no skin.
void ScaleFigure(CAnimRootContainer& file, float scale)
{
    if (file.scene != nullptr) {
        for (CAnimMesh* mesh : file.scene->meshes) {
            for (CAnimMeshSection* section : mesh->sections) {
                CAnimVertexBuffer* buffer = section->vertexBuffer;
                for (uint32_t vertex = 0; vertex < buffer->numVerts; ++vertex) {
                    float position[3];
                    uint8_t* at = buffer->data.data() + size_t(vertex) * buffer->stride;
                    std::memcpy(position, at, sizeof(position));
                    for (float& coordinate : position) {
                        coordinate *= scale;
                    }
                    std::memcpy(at, position, sizeof(position));
                }
            }
        }
    }
    CAnimationContainer* container = file.animationContainer;
    if (container == nullptr) {
        return;
    }
    for (CAnimSkeleton* skeleton : container->skeletons) {
        for (SQsTransform& t : skeleton->referencePose) {
            t = ScaledTranslation(t, scale);
        }
        for (SAnimLocalFrameOnBone& frame : skeleton->localFrames) {
            frame.localFrame->transform = ScaledTranslation(frame.localFrame->transform, scale);
        }
    }
    for (CAnimAnimation* animation : container->animations) {
        ScaleAnimation(*animation, scale);
    }
    for (CAnimMeshBinding* skin : container->skins) {
        for (SQsTransform& t : skin->boneFromSkinMeshTransforms) {
            t = ScaledTranslation(t, scale);
        }
    }
}

CAnimRootContainer* MakeWalkerFigure(const SWalkerFigure& figure)
{
    auto* scene = new CAnimScene;
    auto* texture = new CAnimTextureFile;
    texture->filename = figure.skin;
    scene->textures.push_back(texture);
    auto* material = new CAnimMaterial;
    material->name = "SKIN";
    material->ambientColor = SAnimVector4{0.3f, 0.3f, 0.3f, 1.0f};
    material->diffuseColor = SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f};
    material->specularColor = SAnimVector4{0.2f, 0.2f, 0.2f, 1.0f};
    material->stages.push_back(SAnimTextureStage{AddAnimReference(texture), 0, 0});
    scene->materials.push_back(material);
    auto* mesh = new CAnimMesh;
    mesh->sections.push_back(MakeWalkerSection(material));
    scene->meshes.push_back(mesh);
    auto* skin = new CAnimSkinBinding;
    skin->mesh = AddAnimReference(mesh);
    for (const SWalkerBone& bone : WALKER_BONES) {
        skin->nodeNames.push_back(bone.name);
    }
    scene->skinBindings.push_back(skin);

    auto* root = new CAnimNode;
    root->name = figure.rootName;
    root->keyFrames.push_back(IdentityAnimMatrix());
    auto* body = new CAnimNode;
    body->name = "Body";
    body->objectKind = ANIM_NODE_OBJECT_SKIN_BINDING;
    body->object = AddAnimReference(skin);
    body->keyFrames.push_back(IdentityAnimMatrix());
    body->parent = root;
    auto* banner = new CAnimNode;
    banner->name = "Banner";
    banner->keyFrames.push_back(TranslationMatrix(0.0f, 2.3f, -0.2f));
    banner->parent = root;
    root->children = {body, banner};
    scene->rootNode = root;

    auto* container = new CAnimationContainer;
    CAnimSkeleton* skeleton = MakeWalkerSkeleton();
    skeleton->name = figure.skeletonName;
    container->skeletons.push_back(skeleton);
    if (figure.animations) {
        container->animations = {MakeWalk(), MakeAttack(), MakeIdle(false), MakeIdle(true)};
    }
    for (CAnimAnimation* animation : container->animations) {
        auto* binding = new CAnimBinding;
        binding->originalSkeletonName = skeleton->name;
        binding->animation = AddAnimReference(animation);
        for (uint32_t bone = 0; bone < WALKER_BONE_COUNT; ++bone) {
            binding->transformTrackToBoneIndices.push_back(int16_t(bone));
        }
        container->bindings.push_back(binding);
    }
    auto* meshBinding = new CAnimMeshBinding;
    meshBinding->mesh = AddAnimReference(mesh);
    meshBinding->skeleton = AddAnimReference(skeleton);
    meshBinding->originalSkeletonName = skeleton->name;
    std::vector<int16_t> mapping;
    for (uint32_t bone = 0; bone < WALKER_BONE_COUNT; ++bone) {
        float position[3];
        WalkerModelPosition(bone, position);
        meshBinding->boneFromSkinMeshTransforms.push_back(Translation(-position[0], -position[1], -position[2]));
        mapping.push_back(int16_t(bone));
    }
    meshBinding->mappings.push_back(mapping);
    container->skins.push_back(meshBinding);

    auto* file = new CAnimRootContainer;
    file->scene = scene;
    file->animationContainer = container;
    if (figure.scale != 1.0f) {
        ScaleFigure(*file, figure.scale);
    }
    return file;
}

CAnimRootContainer* MakeWalker()
{
    return MakeWalkerFigure({"Gfx\\Models\\Walker_Skin.png", "Walker", "WalkerSkeleton", true, 1.0f});
}

// The pedestrians: the walker's build in their own skins, without
// animations of their own (their animation pack brings the walk), made at
// the size of the tile designs' objects: a tile design instance draws them
// at 0.075, some 21 units tall on a 100-unit tile (a figure reads on the map). The pack's tracks carry
// the bones' lengths, so both figures and the pack share one size.
constexpr float CITIZEN_SCALE = 140.0f;

CAnimRootContainer* MakeFemaleCitizen()
{
    return MakeWalkerFigure({"gfx\\pedestrians\\F_Citizen_Skin.png", "F_Citizen", "CitizenSkeleton", false,
                             CITIZEN_SCALE});
}

CAnimRootContainer* MakeMaleCitizen()
{
    return MakeWalkerFigure({"gfx\\pedestrians\\Citizen_Skin.png", "Citizen", "CitizenSkeleton", false,
                             CITIZEN_SCALE});
}

// The pedestrians' animation pack, alone in its file as a second attack
// is: the walk first (what a figure plays by default), then the idle, both
// bound to the citizens' skeleton by name.
CAnimRootContainer* MakeCitizenAnimationPack()
{
    auto* container = new CAnimationContainer;
    container->animations = {MakeWalk(), MakeIdle(false)};
    for (CAnimAnimation* animation : container->animations) {
        ScaleAnimation(*animation, CITIZEN_SCALE);
        auto* binding = new CAnimBinding;
        binding->originalSkeletonName = "CitizenSkeleton";
        binding->animation = AddAnimReference(animation);
        for (uint32_t bone = 0; bone < WALKER_BONE_COUNT; ++bone) {
            binding->transformTrackToBoneIndices.push_back(int16_t(bone));
        }
        container->bindings.push_back(binding);
    }
    auto* file = new CAnimRootContainer;
    file->animationContainer = container;
    return file;
}

// A second attack for the walker's skeleton, alone in its file (no scene,
// no skeleton: the binding names the walker's): 1.5 s, a backhand sweep of
// the right arm across the body with a half turn of the chest ("Swing" at
// 0.5 s on the upper arm, "Hit" at 0.9 s on the hand).
CAnimAnimation* MakeAttack2()
{
    CAnimAnimation* attack = MakeWalkerAnimation(1.5f, 46, [](uint32_t bone, float time, SQsTransform& t) {
        // Wound up across the chest by 0.5 s, swept out by 0.9 s, back to rest by the end.
        float sweep = 0.0f;
        if (time < 0.5f) {
            sweep = 1.4f * time / 0.5f;
        } else if (time < 0.9f) {
            sweep = 1.4f - 2.6f * (time - 0.5f) / 0.4f;
        } else {
            sweep = -1.2f * (1.5f - time) / 0.6f;
        }
        if (bone == UPPER_ARM_R) {
            // Raised to the side, then swept about the body's axis.
            const SAnimQuaternion lift = RotationZ(1.2f);
            const SAnimQuaternion turn = RotationY(sweep);
            t.rotation = SAnimQuaternion{
                turn.w * lift.x + turn.x * lift.w + turn.y * lift.z - turn.z * lift.y,
                turn.w * lift.y - turn.x * lift.z + turn.y * lift.w + turn.z * lift.x,
                turn.w * lift.z + turn.x * lift.y - turn.y * lift.x + turn.z * lift.w,
                turn.w * lift.w - turn.x * lift.x - turn.y * lift.y - turn.z * lift.z};
        } else if (bone == FOREARM_R) {
            t.rotation = RotationX(-0.3f);
        } else if (bone == CHEST) {
            t.rotation = RotationY(0.35f * sweep);
        } else if (bone == THIGH_L) {
            t.rotation = RotationX(-0.2f);
        } else if (bone == THIGH_R) {
            t.rotation = RotationX(0.2f);
        }
    });
    attack->annotationTracks[UPPER_ARM_R].annotations.push_back({0.5f, "Swing"});
    attack->annotationTracks[HAND_R].annotations.push_back({0.9f, "Hit"});
    return attack;
}

CAnimRootContainer* MakeWalkerAttack2()
{
    auto* container = new CAnimationContainer;
    CAnimAnimation* attack = MakeAttack2();
    container->animations.push_back(attack);
    auto* binding = new CAnimBinding;
    binding->originalSkeletonName = "WalkerSkeleton";
    binding->animation = AddAnimReference(attack);
    for (uint32_t bone = 0; bone < WALKER_BONE_COUNT; ++bone) {
        binding->transformTrackToBoneIndices.push_back(int16_t(bone));
    }
    container->bindings.push_back(binding);
    auto* file = new CAnimRootContainer;
    file->animationContainer = container;
    return file;
}

// The vertex of a rigid section: position, normal, texture coordinates
// (vertex format 0 once read).
struct SRigidVertex
{
    float position[4];
    float normal[4];
    float uv[2];
};
static_assert(sizeof(SRigidVertex) == 40, "packed as the declarations say");

// The vertices and 16-bit indices of one rigid section as it is built.
struct SRigidGeometry
{
    std::vector<SRigidVertex> vertices;
    std::vector<uint16_t> indices;
};

// An axis-aligned box from min to max: four vertices a face with the face's
// normal and the whole texture on each face, wound clockwise seen from
// outside (left-handed, front faces clockwise).
void AddRigidBox(SRigidGeometry& geometry, const float min[3], const float max[3])
{
    // Each face: the axis of its normal, its sign, and the two axes its u and v run along.
    struct SFace
    {
        int axis;
        float sign;
        int u;
        int v;
    };
    const SFace faces[] = {{0, 1.0f, 2, 1}, {0, -1.0f, 2, 1}, {1, 1.0f, 0, 2},
                           {1, -1.0f, 0, 2}, {2, 1.0f, 0, 1}, {2, -1.0f, 0, 1}};
    for (const SFace& face : faces) {
        const uint16_t first = uint16_t(geometry.vertices.size());
        const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        for (const auto& corner : corners) {
            SRigidVertex v{};
            v.position[face.axis] = face.sign > 0.0f ? max[face.axis] : min[face.axis];
            v.position[face.u] = corner[0] > 0.0f ? max[face.u] : min[face.u];
            v.position[face.v] = corner[1] > 0.0f ? max[face.v] : min[face.v];
            v.normal[face.axis] = face.sign;
            v.uv[0] = corner[0];
            v.uv[1] = 1.0f - corner[1];
            geometry.vertices.push_back(v);
        }
        // The winding that faces outwards flips with the face's sign and with
        // the handedness of its (u, v, normal) axes.
        const bool rightHanded = (face.u + 1) % 3 == face.v;
        const bool flip = (face.sign > 0.0f) != rightHanded;
        if (flip) {
            geometry.indices.insert(geometry.indices.end(), {first, uint16_t(first + 2), uint16_t(first + 1),
                                                            first, uint16_t(first + 3), uint16_t(first + 2)});
        } else {
            geometry.indices.insert(geometry.indices.end(), {first, uint16_t(first + 1), uint16_t(first + 2),
                                                            first, uint16_t(first + 2), uint16_t(first + 3)});
        }
    }
}

CAnimMeshSection* MakeRigidSection(const SRigidGeometry& geometry, CAnimMaterial* material)
{
    auto* buffer = new CAnimVertexBuffer;
    buffer->numVerts = uint32_t(geometry.vertices.size());
    buffer->stride = sizeof(SRigidVertex);
    buffer->declarations = {
        {0, ANIM_TYPE_FLOAT4, ANIM_USAGE_POSITION, buffer->stride},
        {16, ANIM_TYPE_FLOAT4, ANIM_USAGE_NORMAL, buffer->stride},
        {32, ANIM_TYPE_FLOAT2, ANIM_USAGE_TEXCOORD, buffer->stride},
    };
    buffer->data.resize(geometry.vertices.size() * sizeof(SRigidVertex));
    std::memcpy(buffer->data.data(), geometry.vertices.data(), buffer->data.size());
    auto* indices = new CAnimIndexBuffer;
    indices->indices16 = geometry.indices;
    indices->length = uint32_t(indices->indices16.size());
    auto* section = new CAnimMeshSection;
    section->vertexBuffer = buffer;
    section->indexBuffers.push_back(indices);
    section->material = AddAnimReference(material);
    return section;
}

// One material of a rigid model, its diffuse texture the one stage.
CAnimMaterial* AddRigidMaterial(CAnimScene* scene, const char* name, const char* textureFile,
                                SAnimVector4 diffuse)
{
    auto* texture = new CAnimTextureFile;
    texture->filename = textureFile;
    scene->textures.push_back(texture);
    auto* material = new CAnimMaterial;
    material->name = name;
    material->ambientColor = SAnimVector4{0.3f, 0.3f, 0.3f, 1.0f};
    material->diffuseColor = diffuse;
    material->stages.push_back(SAnimTextureStage{AddAnimReference(texture), 0, 0});
    scene->materials.push_back(material);
    return material;
}

// A rigid model's file: a root node named after the model with one mesh node
// (rigid, drawn where the node stands) holding the sections.
CAnimRootContainer* MakeRigidFile(CAnimScene* scene, const char* modelName, const char* meshName,
                                  const std::vector<CAnimMeshSection*>& sections)
{
    auto* mesh = new CAnimMesh;
    mesh->sections = sections;
    scene->meshes.push_back(mesh);
    auto* root = new CAnimNode;
    root->name = modelName;
    root->keyFrames.push_back(IdentityAnimMatrix());
    auto* meshNode = new CAnimNode;
    meshNode->name = meshName;
    meshNode->objectKind = ANIM_NODE_OBJECT_MESH;
    meshNode->object = AddAnimReference(mesh);
    meshNode->keyFrames.push_back(IdentityAnimMatrix());
    meshNode->parent = root;
    root->children = {meshNode};
    scene->rootNode = root;
    auto* file = new CAnimRootContainer;
    file->scene = scene;
    return file;
}

// The sword: held at the origin (the grip round it), the blade running down
// -y as the walker's arm hangs, so it carries on the line of the arm from
// the walker's "Hand_R" frame. Rigid, one material.
CAnimRootContainer* MakeSword()
{
    auto* scene = new CAnimScene;
    CAnimMaterial* steel =
        AddRigidMaterial(scene, "Steel", "Gfx\\Models\\Sword_Steel.png", SAnimVector4{0.9f, 0.9f, 0.95f, 1.0f});
    SRigidGeometry geometry;
    const float gripMin[3] = {-0.02f, -0.08f, -0.02f};
    const float gripMax[3] = {0.02f, 0.08f, 0.02f};
    const float guardMin[3] = {-0.12f, -0.11f, -0.025f};
    const float guardMax[3] = {0.12f, -0.08f, 0.025f};
    const float bladeMin[3] = {-0.035f, -0.95f, -0.008f};
    const float bladeMax[3] = {0.035f, -0.11f, 0.008f};
    AddRigidBox(geometry, gripMin, gripMax);
    AddRigidBox(geometry, guardMin, guardMax);
    AddRigidBox(geometry, bladeMin, bladeMax);
    return MakeRigidFile(scene, "Sword", "SwordMesh", {MakeRigidSection(geometry, steel)});
}

// The tree: a bark trunk under two tiers of leaves, one section a material.
CAnimRootContainer* MakeTree()
{
    auto* scene = new CAnimScene;
    CAnimMaterial* bark =
        AddRigidMaterial(scene, "Bark", "Gfx\\Models\\Tree_Bark.png", SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f});
    CAnimMaterial* leaves =
        AddRigidMaterial(scene, "Leaves", "Gfx\\Models\\Tree_Leaves.png", SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f});
    SRigidGeometry trunk;
    const float trunkMin[3] = {-0.15f, 0.0f, -0.15f};
    const float trunkMax[3] = {0.15f, 1.4f, 0.15f};
    AddRigidBox(trunk, trunkMin, trunkMax);
    SRigidGeometry crown;
    const float lowerMin[3] = {-0.75f, 1.2f, -0.75f};
    const float lowerMax[3] = {0.75f, 2.2f, 0.75f};
    const float upperMin[3] = {-0.45f, 2.2f, -0.45f};
    const float upperMax[3] = {0.45f, 2.9f, 0.45f};
    AddRigidBox(crown, lowerMin, lowerMax);
    AddRigidBox(crown, upperMin, upperMax);
    return MakeRigidFile(scene, "Tree", "TreeMesh",
                         {MakeRigidSection(trunk, bark), MakeRigidSection(crown, leaves)});
}

// Two camp props meant to be loaded as one merged group (each part placed by
// its own matrix): both share the material "Wood", so the merge makes one
// wooden section of the two and keeps the barrel's iron hoops apart.
CAnimRootContainer* MakeCampCrate()
{
    auto* scene = new CAnimScene;
    CAnimMaterial* wood =
        AddRigidMaterial(scene, "Wood", "Gfx\\Props\\Crate_Wood.png", SAnimVector4{0.9f, 0.8f, 0.7f, 1.0f});
    SRigidGeometry geometry;
    const float min[3] = {-0.3f, 0.0f, -0.3f};
    const float max[3] = {0.3f, 0.6f, 0.3f};
    AddRigidBox(geometry, min, max);
    return MakeRigidFile(scene, "Camp_Crate", "CrateMesh", {MakeRigidSection(geometry, wood)});
}

CAnimRootContainer* MakeCampBarrel()
{
    auto* scene = new CAnimScene;
    CAnimMaterial* wood =
        AddRigidMaterial(scene, "Wood", "Gfx\\Props\\Crate_Wood.png", SAnimVector4{0.9f, 0.8f, 0.7f, 1.0f});
    CAnimMaterial* iron =
        AddRigidMaterial(scene, "Iron", "Gfx\\Props\\Lantern_Iron.png", SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f});
    SRigidGeometry staves;
    const float bodyMin[3] = {-0.22f, 0.0f, -0.22f};
    const float bodyMax[3] = {0.22f, 0.8f, 0.22f};
    AddRigidBox(staves, bodyMin, bodyMax);
    SRigidGeometry hoops;
    for (float y : {0.12f, 0.62f}) {
        const float hoopMin[3] = {-0.235f, y, -0.235f};
        const float hoopMax[3] = {0.235f, y + 0.06f, 0.235f};
        AddRigidBox(hoops, hoopMin, hoopMax);
    }
    return MakeRigidFile(scene, "Camp_Barrel", "BarrelMesh",
                         {MakeRigidSection(staves, wood), MakeRigidSection(hoops, iron)});
}

// The sample props' boulder: a squat stone block with a smaller one on it.
CAnimRootContainer* MakeBoulder()
{
    auto* scene = new CAnimScene;
    CAnimMaterial* stone =
        AddRigidMaterial(scene, "Stone", "Gfx\\Props\\Boulder_Stone.png", SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f});
    SRigidGeometry geometry;
    const float lowerMin[3] = {-0.5f, 0.0f, -0.4f};
    const float lowerMax[3] = {0.5f, 0.45f, 0.4f};
    const float upperMin[3] = {-0.3f, 0.45f, -0.25f};
    const float upperMax[3] = {0.25f, 0.7f, 0.25f};
    AddRigidBox(geometry, lowerMin, lowerMax);
    AddRigidBox(geometry, upperMin, upperMax);
    return MakeRigidFile(scene, "Boulder", "BoulderMesh", {MakeRigidSection(geometry, stone)});
}

// The anchor of an animated leaf in the tile editor: a plain cube 4 units
// across, which the design graphic shrinks to a twentieth.
CAnimRootContainer* MakeMarkerCube()
{
    auto* scene = new CAnimScene;
    CAnimMaterial* iron =
        AddRigidMaterial(scene, "Iron", "Gfx\\Props\\Lantern_Iron.png", SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f});
    SRigidGeometry geometry;
    const float min[3] = {-2.0f, 0.0f, -2.0f};
    const float max[3] = {2.0f, 4.0f, 2.0f};
    AddRigidBox(geometry, min, max);
    return MakeRigidFile(scene, "Orvane_Cube", "CubeMesh", {MakeRigidSection(geometry, iron)});
}

// The wayside shrine's lantern: an iron post with an arm reaching out
// along +x and a lamp of warm wood hanging from its end, so that a turn
// about the post shows from above.
CAnimRootContainer* MakeShrineLantern()
{
    auto* scene = new CAnimScene;
    CAnimMaterial* iron =
        AddRigidMaterial(scene, "Iron", "Gfx\\Props\\Lantern_Iron.png", SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f});
    CAnimMaterial* lamp =
        AddRigidMaterial(scene, "Lamp", "Gfx\\Props\\Crate_Wood.png", SAnimVector4{1.0f, 0.85f, 0.4f, 1.0f});
    SRigidGeometry frame;
    const float boxes[3][2][3] = {{{-0.25f, 0.0f, -0.25f}, {0.25f, 0.1f, 0.25f}},
                                  {{-0.06f, 0.1f, -0.06f}, {0.06f, 1.3f, 0.06f}},
                                  {{-0.06f, 1.2f, -0.06f}, {0.8f, 1.3f, 0.06f}}};
    for (const auto& box : boxes) {
        AddRigidBox(frame, box[0], box[1]);
    }
    SRigidGeometry light;
    const float lampMin[3] = {0.55f, 0.75f, -0.15f};
    const float lampMax[3] = {0.85f, 1.2f, 0.15f};
    AddRigidBox(light, lampMin, lampMax);
    return MakeRigidFile(scene, "Shrine_Lantern", "ShrineLanternMesh",
                         {MakeRigidSection(frame, iron), MakeRigidSection(light, lamp)});
}

// The lighting window's arrow: a shaft along +x from the origin and a
// stepped head whose tip is at x = 84 (the window mirrors it, so that it
// points down its light's direction). Rigid, one bright material on the
// plain channel (material 0: neither tinted nor see-through).
CAnimRootContainer* MakeArrow()
{
    auto* scene = new CAnimScene;
    CAnimMaterial* paint = AddRigidMaterial(scene, "FACTION", "Gfx\\Models\\XArrow_Paint.png",
                                            SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f});
    SRigidGeometry geometry;
    const float boxes[4][2][3] = {{{0.0f, -3.0f, -3.0f}, {60.0f, 3.0f, 3.0f}},
                                  {{60.0f, -12.0f, -12.0f}, {68.0f, 12.0f, 12.0f}},
                                  {{68.0f, -8.0f, -8.0f}, {76.0f, 8.0f, 8.0f}},
                                  {{76.0f, -4.0f, -4.0f}, {84.0f, 4.0f, 4.0f}}};
    for (const auto& box : boxes) {
        AddRigidBox(geometry, box[0], box[1]);
    }
    return MakeRigidFile(scene, "XArrow", "XArrowMesh", {MakeRigidSection(geometry, paint)});
}

// The tile designs' buildings: boxes in three sections whose materials are
// named after the material ids the merged designs draw by: the walls in
// the faction's colour, the roof in its own, a see-through panel.
struct SBuildingBoxes
{
    float body[2][3];
    float roof[2][3];
    float panel[2][3];
};

CAnimRootContainer* MakeBuilding(const char* modelName, const char* meshName, const SBuildingBoxes& boxes)
{
    auto* scene = new CAnimScene;
    CAnimMaterial* faction =
        AddRigidMaterial(scene, "FACTION", "Gfx\\Props\\Crate_Wood.png", SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f});
    CAnimMaterial* roof =
        AddRigidMaterial(scene, "ROOF", "Gfx\\Props\\Crate_Wood.png", SAnimVector4{0.7f, 0.4f, 0.3f, 1.0f});
    CAnimMaterial* trans =
        AddRigidMaterial(scene, "TRANS", "Gfx\\Props\\Lantern_Iron.png", SAnimVector4{1.0f, 1.0f, 1.0f, 0.5f});
    SRigidGeometry body;
    AddRigidBox(body, boxes.body[0], boxes.body[1]);
    SRigidGeometry top;
    AddRigidBox(top, boxes.roof[0], boxes.roof[1]);
    SRigidGeometry panel;
    AddRigidBox(panel, boxes.panel[0], boxes.panel[1]);
    return MakeRigidFile(scene, modelName, meshName,
                         {MakeRigidSection(body, faction), MakeRigidSection(top, roof), MakeRigidSection(panel, trans)});
}

CAnimRootContainer* MakeHut()
{
    const SBuildingBoxes boxes = {{{-0.5f, 0.0f, -0.4f}, {0.5f, 0.6f, 0.4f}},
                                  {{-0.6f, 0.6f, -0.5f}, {0.6f, 0.9f, 0.5f}},
                                  {{-0.15f, 0.2f, -0.42f}, {0.15f, 0.45f, -0.4f}}};
    return MakeBuilding("Hut", "HutMesh", boxes);
}

CAnimRootContainer* MakeWall()
{
    const SBuildingBoxes boxes = {{{-1.5f, 0.0f, -0.15f}, {1.5f, 0.8f, 0.15f}},
                                  {{-1.55f, 0.8f, -0.2f}, {1.55f, 0.9f, 0.2f}},
                                  {{-0.3f, 0.3f, -0.17f}, {0.3f, 0.7f, -0.15f}}};
    return MakeBuilding("Wall", "WallMesh", boxes);
}

CAnimRootContainer* MakeKeep()
{
    const SBuildingBoxes boxes = {{{-0.6f, 0.0f, -0.6f}, {0.6f, 2.0f, 0.6f}},
                                  {{-0.7f, 2.0f, -0.7f}, {0.7f, 2.3f, 0.7f}},
                                  {{-0.2f, 1.2f, -0.62f}, {0.2f, 1.6f, -0.6f}}};
    return MakeBuilding("Keep", "KeepMesh", boxes);
}

// The developer map's ground: one map tile (100 x 100 units) of a flat
// slab, its top at height 0; water lies a little lower; a cliff is a ridge
// of rock standing across the tile.
CAnimRootContainer* MakeGroundTile(const char* modelName, const char* textureFile, const float min[3],
                                   const float max[3])
{
    auto* scene = new CAnimScene;
    CAnimMaterial* material = AddRigidMaterial(scene, "Ground", textureFile, SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f});
    SRigidGeometry geometry;
    AddRigidBox(geometry, min, max);
    return MakeRigidFile(scene, modelName, (std::string(modelName) + "Mesh").c_str(),
                         {MakeRigidSection(geometry, material)});
}

CAnimRootContainer* MakeGrassTile()
{
    const float min[3] = {-50.0f, -2.0f, -50.0f};
    const float max[3] = {50.0f, 0.0f, 50.0f};
    return MakeGroundTile("Ground_Grass", "gfx\\gamedraw\\Ground_Grass.png", min, max);
}

CAnimRootContainer* MakeWaterTile()
{
    const float min[3] = {-50.0f, -4.0f, -50.0f};
    const float max[3] = {50.0f, -1.0f, 50.0f};
    return MakeGroundTile("Ground_Water", "gfx\\gamedraw\\Ground_Water.png", min, max);
}

CAnimRootContainer* MakeCliffRidge()
{
    const float min[3] = {-50.0f, 0.0f, -8.0f};
    const float max[3] = {50.0f, 24.0f, 8.0f};
    return MakeGroundTile("Ground_Cliff", "gfx\\gamedraw\\Ground_Cliff.png", min, max);
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "ERROR: artgen: cannot create %s\n", path.string().c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "ERROR: artgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("wrote %s (%zu bytes)\n", path.string().c_str(), bytes.size());
    return true;
}

// Proves the reader takes what the writer made before the file is kept.
bool CheckReadable(const std::string& name, const std::vector<uint8_t>& bytes)
{
    auto* packfile = new CHkbPackfile;
    const bool ok = packfile->LoadFromBytes(bytes.data(), bytes.size());
    if (!ok) {
        std::fprintf(stderr, "ERROR: artgen: %s is refused by the reader: %s\n", name.c_str(),
                     packfile->GetError().c_str());
    }
    packfile->RemoveReference();
    return ok;
}
} // namespace

int RunArtGenAnim(const SArtGenFolders& folders)
{
    struct SModel
    {
        const char* name;
        CAnimRootContainer* (*make)();
    };
    const SModel models[] = {
        {"TestBar.hkb", &MakeTestBar},       {"Walker.hkb", &MakeWalker}, {"WalkerAttack2.hkb", &MakeWalkerAttack2},
        {"Sword.hkb", &MakeSword},           {"Tree.hkb", &MakeTree},     {"Camp_Crate.hkb", &MakeCampCrate},
        {"Camp_Barrel.hkb", &MakeCampBarrel}, {"Hut.hkb", &MakeHut},   {"Wall.hkb", &MakeWall},
        {"Keep.hkb", &MakeKeep}, {"Boulder.hkb", &MakeBoulder}, {"Orvane_Cube.hkb", &MakeMarkerCube},
        {"Shrine_Lantern.hkb", &MakeShrineLantern},
    };
    bool ok = true;
    for (const SModel& model : models) {
        CAnimRootContainer* root = model.make();
        const std::vector<uint8_t> bytes = EncodeHkb(HKB_CURRENT_VERSION, root);
        root->RemoveReference();
        if (!CheckReadable(model.name, bytes)) {
            ok = false;
            continue;
        }
        ok = WriteFile(std::filesystem::path(folders.out) / "Models" / model.name, bytes) && ok;
    }
    // The lighting window asks for its arrow under the name it has always had.
    CAnimRootContainer* arrow = MakeArrow();
    const std::vector<uint8_t> arrowBytes = EncodeHkb(HKB_CURRENT_VERSION, arrow);
    arrow->RemoveReference();
    if (CheckReadable("xarrow.hkb", arrowBytes)) {
        ok = WriteFile(std::filesystem::path(folders.out) / "gfx" / "hkb" / "xarrow.hkb", arrowBytes) && ok;
    } else {
        ok = false;
    }
    return ok ? 0 : 1;
}

int RunArtGenHudModels(const std::string& gfxFolder)
{
    struct SModel
    {
        const char* name;
        CAnimRootContainer* (*make)();
    };
    // ".x" names, as the pedestrians are asked for: the resource index files
    // them as models, and the animation core reads them by their contents.
    const SModel models[] = {
        {"F_Citizen_M.x", &MakeFemaleCitizen},
        {"Citizen_M.x", &MakeMaleCitizen},
        {"Citizen_AP.x", &MakeCitizenAnimationPack},
    };
    const SModel grounds[] = {
        {"Ground_Grass.hkb", &MakeGrassTile},
        {"Ground_Water.hkb", &MakeWaterTile},
        {"Ground_Cliff.hkb", &MakeCliffRidge},
    };
    bool ok = true;
    for (const SModel& model : models) {
        CAnimRootContainer* root = model.make();
        const std::vector<uint8_t> bytes = EncodeHkb(HKB_CURRENT_VERSION, root);
        root->RemoveReference();
        if (!CheckReadable(model.name, bytes)) {
            ok = false;
            continue;
        }
        ok = WriteFile(std::filesystem::path(gfxFolder) / "gfx" / "pedestrians" / model.name, bytes) && ok;
    }
    for (const SModel& model : grounds) {
        CAnimRootContainer* root = model.make();
        const std::vector<uint8_t> bytes = EncodeHkb(HKB_CURRENT_VERSION, root);
        root->RemoveReference();
        if (!CheckReadable(model.name, bytes)) {
            ok = false;
            continue;
        }
        ok = WriteFile(std::filesystem::path(gfxFolder) / "gfx" / "gamedraw" / model.name, bytes) && ok;
    }
    return ok ? 0 : 1;
}

int RunArtGenAnimFixtures(const SArtGenFolders& folders)
{
    const std::filesystem::path out(folders.out);
    CAnimRootContainer* testBar = MakeTestBar();
    const std::vector<uint8_t> whole = EncodeHkb(HKB_CURRENT_VERSION, testBar);
    // A bone the skeleton does not have: the tip's track drives bone 2 of 2.
    testBar->animationContainer->bindings[0]->transformTrackToBoneIndices[1] = 2;
    const std::vector<uint8_t> badBone = EncodeHkb(HKB_CURRENT_VERSION, testBar);
    testBar->RemoveReference();
    const std::vector<uint8_t> truncated(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2));
    const std::vector<uint8_t> noRoot = EncodeHkb(HKB_CURRENT_VERSION, nullptr);
    bool ok = WriteFile(out / "TestBarTruncated.hkb", truncated);
    ok = WriteFile(out / "TestBarBoneOutOfRange.hkb", badBone) && ok;
    ok = WriteFile(out / "NoRoot.hkb", noRoot) && ok;
    return ok ? 0 : 1;
}
