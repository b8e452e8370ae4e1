// artgen units: the sample units' art. The models the unit types of the
// data folder name, one humanoid build for every people (sections of the
// materials the character effect colours: FACTION, SKIN, HAIR, EYES and
// CREST), the one skeleton they share in a file of its own (a model file
// holds its skin alone), a hull with a sail for the boats and a wolf; the
// animations their animation packs name; the shovel a worker holds; the
// game pieces (stands) the units stand on as the view moves out; and the
// textures under tools/artgen/units (the cloth map's shadow, the eyes in
// their three frames). The figures below are the readable sources of the
// models.

#include "tools/artgen/ArtGen.h"

#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/AnimSkeleton.h"
#include "platform/anim/HkbFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace
{
namespace anim = platform::anim;

constexpr float UNIT_ART_PI = 3.14159265358979f;
// The humanoid is built about 2.1 units tall and made this much larger:
// some 85 units, so that at the default unit size option (half size) a unit
// stands about 0.4 of a 100-unit map tile high and reads as a figure on
// the map.
constexpr float UNIT_FIGURE_SCALE = 40.0f;
constexpr const char* UNIT_SKELETON = "UnitSkeleton";
// Every part of the figure is textured by the walker's skin but the eyes,
// which a unit's eye definition replaces.
constexpr const char* UNIT_SKIN_TEXTURE = "Gfx\\Models\\Walker_Skin.png";
constexpr const char* UNIT_EYES_TEXTURE = "Gfx\\Units\\Eyes_Hazel.dds";

struct SUnitSkinnedVertex
{
    float position[4];
    float normal[4];
    float uv[2];
    uint8_t weights[4];
    uint8_t indices[4];
};
static_assert(sizeof(SUnitSkinnedVertex) == 48, "packed as the declarations say");

struct SUnitRigidVertex
{
    float position[4];
    float normal[4];
    float uv[2];
};
static_assert(sizeof(SUnitRigidVertex) == 40, "packed as the declarations say");

// The humanoid's bones: the walker's build, so the figures pose alike.
struct SUnitBone
{
    const char* name;
    int16_t parent;
    float offset[3];   // from the parent, in the reference pose
    float length[3];   // the box runs from the bone this far
    float width;
    bool faction;      // clothed in the faction's colour, else bare skin
};

const SUnitBone UNIT_BONES[] = {
    {"Pelvis", -1, {0.0f, 1.0f, 0.0f}, {0.0f, 0.25f, 0.0f}, 0.30f, true},
    {"Spine", 0, {0.0f, 0.25f, 0.0f}, {0.0f, 0.25f, 0.0f}, 0.28f, true},
    {"Chest", 1, {0.0f, 0.25f, 0.0f}, {0.0f, 0.25f, 0.0f}, 0.34f, true},
    {"Neck", 2, {0.0f, 0.25f, 0.0f}, {0.0f, 0.10f, 0.0f}, 0.10f, false},
    {"Head", 3, {0.0f, 0.10f, 0.0f}, {0.0f, 0.24f, 0.0f}, 0.22f, false},
    {"UpperArm_L", 2, {-0.24f, 0.22f, 0.0f}, {0.0f, -0.30f, 0.0f}, 0.09f, true},
    {"Forearm_L", 5, {0.0f, -0.30f, 0.0f}, {0.0f, -0.26f, 0.0f}, 0.08f, false},
    {"Hand_L", 6, {0.0f, -0.26f, 0.0f}, {0.0f, -0.12f, 0.0f}, 0.07f, false},
    {"UpperArm_R", 2, {0.24f, 0.22f, 0.0f}, {0.0f, -0.30f, 0.0f}, 0.09f, true},
    {"Forearm_R", 8, {0.0f, -0.30f, 0.0f}, {0.0f, -0.26f, 0.0f}, 0.08f, false},
    {"Hand_R", 9, {0.0f, -0.26f, 0.0f}, {0.0f, -0.12f, 0.0f}, 0.07f, false},
    {"Thigh_L", 0, {-0.10f, -0.02f, 0.0f}, {0.0f, -0.46f, 0.0f}, 0.12f, true},
    {"Shin_L", 11, {0.0f, -0.46f, 0.0f}, {0.0f, -0.50f, 0.0f}, 0.10f, false},
    {"Thigh_R", 0, {0.10f, -0.02f, 0.0f}, {0.0f, -0.46f, 0.0f}, 0.12f, true},
    {"Shin_R", 13, {0.0f, -0.46f, 0.0f}, {0.0f, -0.50f, 0.0f}, 0.10f, false},
};
constexpr uint32_t UNIT_BONE_COUNT = sizeof(UNIT_BONES) / sizeof(UNIT_BONES[0]);
constexpr uint32_t UNIT_PELVIS = 0;
constexpr uint32_t UNIT_CHEST = 2;
constexpr uint32_t UNIT_HEAD = 4;
constexpr uint32_t UNIT_FOREARM_R = 9;
constexpr uint32_t UNIT_HAND_R = 10;
constexpr uint32_t UNIT_UPPER_ARM_R = 8;
constexpr uint32_t UNIT_UPPER_ARM_L = 5;
constexpr uint32_t UNIT_FOREARM_L = 6;
constexpr uint32_t UNIT_THIGH_L = 11;
constexpr uint32_t UNIT_SHIN_L = 12;
constexpr uint32_t UNIT_THIGH_R = 13;
constexpr uint32_t UNIT_SHIN_R = 14;

anim::SQsTransform UnitTranslation(float x, float y, float z)
{
    anim::SQsTransform t;
    t.translation = anim::SAnimVector4{x, y, z, 0.0f};
    return t;
}

anim::SAnimQuaternion UnitRotationX(float radians)
{
    return anim::SAnimQuaternion{std::sin(radians / 2.0f), 0.0f, 0.0f, std::cos(radians / 2.0f)};
}

anim::SAnimQuaternion UnitRotationY(float radians)
{
    return anim::SAnimQuaternion{0.0f, std::sin(radians / 2.0f), 0.0f, std::cos(radians / 2.0f)};
}

// The reference pose in model space (rotations all identity), at the
// figure's built size.
void UnitBonePosition(uint32_t bone, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    for (int32_t at = int32_t(bone); at >= 0; at = UNIT_BONES[at].parent) {
        for (int axis = 0; axis < 3; ++axis) {
            out[axis] += UNIT_BONES[at].offset[axis];
        }
    }
}

// Geometry of one section as it is built, positions at the built size.
struct SUnitSkinnedGeometry
{
    std::vector<SUnitSkinnedVertex> vertices;
    std::vector<uint16_t> indices;
};

// The six faces of the eight corners first .. first + 7 (the corners of the
// start ring, then those of the end ring, each counter-clockwise seen from
// above), the two ends closed, every triangle wound clockwise seen from
// outside. A box whose end ring lies below its start ring (an arm or a leg
// hanging from its bone) is the same box turned inside out, so its triangles
// are wound the other way round: the outline culls the faces toward the
// camera by their winding, and an inside-out limb would be covered by it.
void AddUnitBoxFaces(std::vector<uint16_t>& indices, uint16_t first, bool endBelow)
{
    const size_t start = indices.size();
    for (uint16_t corner = 0; corner < 4; ++corner) {
        const uint16_t a = uint16_t(first + corner);
        const uint16_t c = uint16_t(first + (corner + 1) % 4);
        indices.insert(indices.end(), {a, uint16_t(a + 4), c, c, uint16_t(a + 4), uint16_t(c + 4)});
    }
    indices.insert(indices.end(), {first, uint16_t(first + 1), uint16_t(first + 2), first, uint16_t(first + 2),
                                   uint16_t(first + 3), uint16_t(first + 4), uint16_t(first + 6),
                                   uint16_t(first + 5), uint16_t(first + 4), uint16_t(first + 7),
                                   uint16_t(first + 6)});
    if (endBelow) {
        for (size_t i = start; i < indices.size(); i += 3) {
            std::swap(indices[i + 1], indices[i + 2]);
        }
    }
}

// The box of a bone, its first ring shared half and half with the parent.
void AddUnitBoneBox(SUnitSkinnedGeometry& geometry, uint32_t bone)
{
    const SUnitBone& b = UNIT_BONES[bone];
    float origin[3];
    UnitBonePosition(bone, origin);
    const float h = b.width / 2.0f;
    const uint16_t first = uint16_t(geometry.vertices.size());
    for (int end = 0; end < 2; ++end) {
        for (int corner = 0; corner < 4; ++corner) {
            const float sx = (corner == 1 || corner == 2) ? 1.0f : -1.0f;
            const float sz = (corner >= 2) ? 1.0f : -1.0f;
            SUnitSkinnedVertex v{};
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
            geometry.vertices.push_back(v);
        }
    }
    AddUnitBoxFaces(geometry.indices, first, b.length[1] < 0.0f);
}

// A box from min to max (model space, built size) carried by one bone.
void AddUnitBoxOnBone(SUnitSkinnedGeometry& geometry, uint32_t bone, const float min[3], const float max[3],
                      float uMin, float uMax)
{
    const uint16_t first = uint16_t(geometry.vertices.size());
    for (int end = 0; end < 2; ++end) {
        for (int corner = 0; corner < 4; ++corner) {
            const bool right = corner == 1 || corner == 2;
            const bool back = corner >= 2;
            SUnitSkinnedVertex v{};
            v.position[0] = right ? max[0] : min[0];
            v.position[1] = end == 1 ? max[1] : min[1];
            v.position[2] = back ? max[2] : min[2];
            v.normal[0] = (right ? 1.0f : -1.0f) * 0.70710678f;
            v.normal[2] = (back ? 1.0f : -1.0f) * 0.70710678f;
            v.uv[0] = right ? uMax : uMin;
            v.uv[1] = end == 1 ? 0.0f : 1.0f;
            v.indices[0] = uint8_t(bone);
            v.weights[0] = 255;
            geometry.vertices.push_back(v);
        }
    }
    AddUnitBoxFaces(geometry.indices, first, false);
}

anim::CAnimVertexBuffer* MakeUnitSkinnedBuffer(const std::vector<SUnitSkinnedVertex>& vertices)
{
    auto* buffer = new anim::CAnimVertexBuffer;
    buffer->numVerts = uint32_t(vertices.size());
    buffer->stride = sizeof(SUnitSkinnedVertex);
    buffer->declarations = {
        {0, anim::ANIM_TYPE_FLOAT4, anim::ANIM_USAGE_POSITION, buffer->stride},
        {16, anim::ANIM_TYPE_FLOAT4, anim::ANIM_USAGE_NORMAL, buffer->stride},
        {32, anim::ANIM_TYPE_FLOAT2, anim::ANIM_USAGE_TEXCOORD, buffer->stride},
        {40, anim::ANIM_TYPE_UBYTE4, anim::ANIM_USAGE_BLENDWEIGHTS, buffer->stride},
        {44, anim::ANIM_TYPE_UBYTE4, anim::ANIM_USAGE_BLENDINDICES, buffer->stride},
    };
    buffer->data.resize(vertices.size() * sizeof(SUnitSkinnedVertex));
    std::memcpy(buffer->data.data(), vertices.data(), buffer->data.size());
    return buffer;
}

anim::CAnimMaterial* AddUnitMaterial(anim::CAnimScene* scene, const char* name, const char* textureFile)
{
    auto* texture = new anim::CAnimTextureFile;
    texture->filename = textureFile;
    scene->textures.push_back(texture);
    auto* material = new anim::CAnimMaterial;
    material->name = name;
    material->ambientColor = anim::SAnimVector4{0.3f, 0.3f, 0.3f, 1.0f};
    material->diffuseColor = anim::SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f};
    material->stages.push_back(anim::SAnimTextureStage{anim::AddAnimReference(texture), 0, 0});
    scene->materials.push_back(material);
    return material;
}

anim::CAnimMeshSection* MakeUnitSkinnedSection(SUnitSkinnedGeometry& geometry, anim::CAnimMaterial* material)
{
    for (SUnitSkinnedVertex& v : geometry.vertices) {
        for (int axis = 0; axis < 3; ++axis) {
            v.position[axis] *= UNIT_FIGURE_SCALE;
        }
    }
    auto* indices = new anim::CAnimIndexBuffer;
    indices->indices16 = geometry.indices;
    indices->length = uint32_t(indices->indices16.size());
    auto* section = new anim::CAnimMeshSection;
    section->vertexBuffer = MakeUnitSkinnedBuffer(geometry.vertices);
    section->indexBuffers.push_back(indices);
    section->material = anim::AddAnimReference(material);
    return section;
}

anim::SQsTransform ScaledUnitTranslation(float x, float y, float z)
{
    return UnitTranslation(x * UNIT_FIGURE_SCALE, y * UNIT_FIGURE_SCALE, z * UNIT_FIGURE_SCALE);
}

// The skeleton at the figure's size, with the right hand's frame under the
// name held items are attached by.
anim::CAnimSkeleton* MakeUnitSkeleton()
{
    auto* skeleton = new anim::CAnimSkeleton;
    skeleton->name = UNIT_SKELETON;
    for (const SUnitBone& bone : UNIT_BONES) {
        skeleton->bones.push_back(anim::SAnimBone{bone.name, false});
        skeleton->parentIndices.push_back(bone.parent);
        skeleton->referencePose.push_back(ScaledUnitTranslation(bone.offset[0], bone.offset[1], bone.offset[2]));
    }
    auto* hand = new anim::CAnimLocalFrame;
    hand->name = "hand_right_Lcf";
    hand->transform = ScaledUnitTranslation(0.0f, -0.10f, 0.0f);
    skeleton->localFrames.push_back(anim::SAnimLocalFrameOnBone{hand, int32_t(UNIT_HAND_R)});
    return skeleton;
}

// The humanoid: its bones' boxes in skin or the faction's cloth, hair over
// the head, the eyes on its face (+z is forwards) and the crest on the
// chest, each a section of its material. No animation of its own: the
// unit's animation pack brings them; no skeleton either: the unit type's
// skeleton file brings it.
anim::CAnimRootContainer* MakeUnitHumanoid(const char* modelName)
{
    auto* scene = new anim::CAnimScene;
    anim::CAnimMaterial* faction = AddUnitMaterial(scene, "FACTION", UNIT_SKIN_TEXTURE);
    anim::CAnimMaterial* skin = AddUnitMaterial(scene, "SKIN", UNIT_SKIN_TEXTURE);
    anim::CAnimMaterial* hair = AddUnitMaterial(scene, "HAIR", UNIT_SKIN_TEXTURE);
    anim::CAnimMaterial* eyes = AddUnitMaterial(scene, "EYES", UNIT_EYES_TEXTURE);
    anim::CAnimMaterial* crest = AddUnitMaterial(scene, "CREST", UNIT_SKIN_TEXTURE);
    SUnitSkinnedGeometry cloth;
    SUnitSkinnedGeometry bare;
    for (uint32_t bone = 0; bone < UNIT_BONE_COUNT; ++bone) {
        AddUnitBoneBox(UNIT_BONES[bone].faction ? cloth : bare, bone);
    }
    float head[3];
    UnitBonePosition(UNIT_HEAD, head);
    SUnitSkinnedGeometry hairGeometry;
    const float hairMin[3] = {head[0] - 0.125f, head[1] + 0.16f, head[2] - 0.125f};
    const float hairMax[3] = {head[0] + 0.125f, head[1] + 0.28f, head[2] + 0.09f};
    AddUnitBoxOnBone(hairGeometry, UNIT_HEAD, hairMin, hairMax, 0.0f, 1.0f);
    // One strip across both eyes; the texture's frame is chosen as it blinks.
    SUnitSkinnedGeometry eyeGeometry;
    const float eyesMin[3] = {head[0] - 0.08f, head[1] + 0.11f, head[2] + 0.11f};
    const float eyesMax[3] = {head[0] + 0.08f, head[1] + 0.15f, head[2] + 0.115f};
    AddUnitBoxOnBone(eyeGeometry, UNIT_HEAD, eyesMin, eyesMax, 0.0f, 1.0f);
    float chest[3];
    UnitBonePosition(UNIT_CHEST, chest);
    SUnitSkinnedGeometry crestGeometry;
    const float crestMin[3] = {chest[0] - 0.09f, chest[1] + 0.05f, chest[2] + 0.17f};
    const float crestMax[3] = {chest[0] + 0.09f, chest[1] + 0.21f, chest[2] + 0.18f};
    AddUnitBoxOnBone(crestGeometry, UNIT_CHEST, crestMin, crestMax, 0.0f, 1.0f);

    auto* mesh = new anim::CAnimMesh;
    mesh->sections = {MakeUnitSkinnedSection(cloth, faction), MakeUnitSkinnedSection(bare, skin),
                      MakeUnitSkinnedSection(hairGeometry, hair), MakeUnitSkinnedSection(eyeGeometry, eyes),
                      MakeUnitSkinnedSection(crestGeometry, crest)};
    scene->meshes.push_back(mesh);
    auto* skinBinding = new anim::CAnimSkinBinding;
    skinBinding->mesh = anim::AddAnimReference(mesh);
    for (const SUnitBone& bone : UNIT_BONES) {
        skinBinding->nodeNames.push_back(bone.name);
    }
    scene->skinBindings.push_back(skinBinding);

    auto* root = new anim::CAnimNode;
    root->name = modelName;
    root->keyFrames.push_back(anim::IdentityAnimMatrix());
    auto* body = new anim::CAnimNode;
    body->name = "Body";
    body->objectKind = anim::ANIM_NODE_OBJECT_SKIN_BINDING;
    body->object = anim::AddAnimReference(skinBinding);
    body->keyFrames.push_back(anim::IdentityAnimMatrix());
    body->parent = root;
    root->children = {body};
    scene->rootNode = root;

    // The skin alone: its skeleton is a file of its own, which the model's
    // node loads beside it and binds the skin to.
    auto* container = new anim::CAnimationContainer;
    auto* meshBinding = new anim::CAnimMeshBinding;
    meshBinding->mesh = anim::AddAnimReference(mesh);
    meshBinding->originalSkeletonName = UNIT_SKELETON;
    std::vector<int16_t> mapping;
    for (uint32_t bone = 0; bone < UNIT_BONE_COUNT; ++bone) {
        float position[3];
        UnitBonePosition(bone, position);
        meshBinding->boneFromSkinMeshTransforms.push_back(
            ScaledUnitTranslation(-position[0], -position[1], -position[2]));
        mapping.push_back(int16_t(bone));
    }
    meshBinding->mappings.push_back(mapping);
    container->skins.push_back(meshBinding);

    auto* file = new anim::CAnimRootContainer;
    file->scene = scene;
    file->animationContainer = container;
    return file;
}

// The humanoid's skeleton alone, the file every humanoid model names as its
// skeleton.
anim::CAnimRootContainer* MakeUnitSkeletonFile()
{
    auto* container = new anim::CAnimationContainer;
    container->skeletons.push_back(MakeUnitSkeleton());
    auto* file = new anim::CAnimRootContainer;
    file->animationContainer = container;
    return file;
}

// frames evenly over the duration; pose(bone, time, transform) turns the
// bones, whose translations stay the reference offsets.
template <class TPose>
anim::CAnimAnimation* MakeUnitAnimation(float duration, uint32_t frames, TPose pose)
{
    auto* animation = new anim::CAnimAnimation;
    animation->duration = duration;
    animation->numFrames = frames;
    animation->numTransformTracks = UNIT_BONE_COUNT;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const float time = duration * float(frame) / float(frames - 1);
        for (uint32_t bone = 0; bone < UNIT_BONE_COUNT; ++bone) {
            const SUnitBone& b = UNIT_BONES[bone];
            anim::SQsTransform t = ScaledUnitTranslation(b.offset[0], b.offset[1], b.offset[2]);
            pose(bone, time, t);
            animation->transforms.push_back(t);
        }
    }
    for (const SUnitBone& bone : UNIT_BONES) {
        animation->annotationTracks.push_back(anim::SAnimAnnotationTrack{bone.name, {}});
    }
    return animation;
}

// 2 s of breathing and a slow look round: the idle every unit stands in.
anim::CAnimAnimation* MakeUnitIdle()
{
    return MakeUnitAnimation(2.0f, 21, [](uint32_t bone, float time, anim::SQsTransform& t) {
        const float phase = UNIT_ART_PI * time;
        if (bone == UNIT_CHEST) {
            t.rotation = UnitRotationX(0.04f * std::sin(phase));
        } else if (bone == UNIT_HEAD) {
            t.rotation = UnitRotationY(0.4f * std::sin(phase));
        }
    });
}

// 1.2 s: the right arm rises, swings down and strikes. The swing opens at
// 0.3 s and closes at 0.6 s; the hit lands at 0.7 s and is over at 0.75 s.
anim::CAnimAnimation* MakeUnitAttack()
{
    anim::CAnimAnimation* attack = MakeUnitAnimation(1.2f, 25, [](uint32_t bone, float time, anim::SQsTransform& t) {
        float raise = 0.0f;
        if (time < 0.4f) {
            raise = -2.6f * time / 0.4f;
        } else if (time < 0.7f) {
            raise = -2.6f + 3.2f * (time - 0.4f) / 0.3f;
        } else {
            raise = 0.6f * (1.2f - time) / 0.5f;
        }
        if (bone == UNIT_UPPER_ARM_R) {
            t.rotation = UnitRotationX(raise);
        } else if (bone == UNIT_FOREARM_R) {
            t.rotation = UnitRotationX(0.5f * std::fmin(0.0f, raise));
        } else if (bone == UNIT_CHEST) {
            t.rotation = UnitRotationY(-0.15f * raise);
        }
    });
    attack->annotationTracks[UNIT_UPPER_ARM_R].annotations = {{0.3f, "hkSwingOn"}, {0.6f, "hkSwingOff"}};
    attack->annotationTracks[UNIT_HAND_R].annotations = {{0.7f, "hkAttackHitOn"}, {0.75f, "hkAttackHitOff"}};
    return attack;
}

// 0.8 s: a quick jab. The arm draws back over the first 0.2 s, a lead-in
// the pack that plays it crops away; the swing opens at 0.2 s and closes at
// 0.3 s, and the hit lands at 0.3 s and is over at 0.35 s, too early for
// a dodge window half a second before it.
anim::CAnimAnimation* MakeUnitQuickAttack()
{
    anim::CAnimAnimation* attack = MakeUnitAnimation(0.8f, 17, [](uint32_t bone, float time, anim::SQsTransform& t) {
        float raise = 0.0f;
        if (time < 0.2f) {
            raise = -1.6f * time / 0.2f;
        } else if (time < 0.3f) {
            raise = -1.6f + 2.2f * (time - 0.2f) / 0.1f;
        } else {
            raise = 0.6f * (0.8f - time) / 0.5f;
        }
        if (bone == UNIT_UPPER_ARM_R) {
            t.rotation = UnitRotationX(raise);
        } else if (bone == UNIT_FOREARM_R) {
            t.rotation = UnitRotationX(0.5f * std::fmin(0.0f, raise));
        } else if (bone == UNIT_CHEST) {
            t.rotation = UnitRotationY(-0.15f * raise);
        }
    });
    attack->annotationTracks[UNIT_UPPER_ARM_R].annotations = {{0.2f, "hkSwingOn"}, {0.3f, "hkSwingOff"}};
    attack->annotationTracks[UNIT_HAND_R].annotations = {{0.3f, "hkAttackHitOn"}, {0.35f, "hkAttackHitOff"}};
    return attack;
}

// The clips below turn bones as the attack does: about x a negative angle
// swings a hanging bone forwards (+z) and tips a standing one back; about z
// a negative angle swings a hanging bone out towards -x (the left side).
anim::SAnimQuaternion UnitRotationZ(float radians)
{
    return anim::SAnimQuaternion{0.0f, 0.0f, std::sin(radians / 2.0f), std::cos(radians / 2.0f)};
}

// 0 at the start of a move, 1 at its end, easing in and out; held at the
// ends outside [start, end].
float UnitEase(float time, float start, float end)
{
    const float f = std::fmin(1.0f, std::fmax(0.0f, (time - start) / (end - start)));
    return f * f * (3.0f - 2.0f * f);
}

// The pelvis lowered from its standing height toward the ground (by 0 to
// 1), tipped over about x by tip radians and moved back along z.
void PoseUnitFallenPelvis(anim::SQsTransform& t, float lowered, float tip, float back)
{
    const float height = UNIT_BONES[0].offset[1] * (1.0f - 0.85f * lowered);
    t = ScaledUnitTranslation(0.0f, height, -back);
    t.rotation = UnitRotationX(tip);
}

// 0.6 s, a loop: the legs stride in turn, the arms swing against them and
// the chest leans into the run.
anim::CAnimAnimation* MakeUnitRun()
{
    return MakeUnitAnimation(0.6f, 13, [](uint32_t bone, float time, anim::SQsTransform& t) {
        const float stride = std::sin(2.0f * UNIT_ART_PI * time / 0.6f);
        switch (bone) {
        case UNIT_CHEST:
            t.rotation = UnitRotationX(0.15f);
            break;
        case UNIT_UPPER_ARM_L:
            t.rotation = UnitRotationX(0.5f * stride);
            break;
        case UNIT_UPPER_ARM_R:
            t.rotation = UnitRotationX(-0.5f * stride);
            break;
        case UNIT_THIGH_L:
            t.rotation = UnitRotationX(-0.7f * stride);
            break;
        case UNIT_SHIN_L:
            t.rotation = UnitRotationX(0.4f + 0.4f * stride);
            break;
        case UNIT_THIGH_R:
            t.rotation = UnitRotationX(0.7f * stride);
            break;
        case UNIT_SHIN_R:
            t.rotation = UnitRotationX(0.4f - 0.4f * stride);
            break;
        default:
            break;
        }
    });
}

// 1.6 s, a loop: a guarded stance, fists raised, rocking on the feet.
anim::CAnimAnimation* MakeUnitBattleIdle()
{
    return MakeUnitAnimation(1.6f, 17, [](uint32_t bone, float time, anim::SQsTransform& t) {
        const float rock = 0.05f * std::sin(2.0f * UNIT_ART_PI * time / 1.6f);
        switch (bone) {
        case UNIT_CHEST:
            t.rotation = UnitRotationX(0.12f + rock);
            break;
        case UNIT_UPPER_ARM_L:
        case UNIT_UPPER_ARM_R:
            t.rotation = UnitRotationX(-0.6f);
            break;
        case UNIT_FOREARM_L:
        case UNIT_FOREARM_R:
            t.rotation = UnitRotationX(-1.1f);
            break;
        case UNIT_THIGH_L:
        case UNIT_THIGH_R:
            t.rotation = UnitRotationZ(bone == UNIT_THIGH_L ? -0.12f : 0.12f);
            break;
        default:
            break;
        }
    });
}

// 1.4 s: side on, the left arm holds the bow out while the right draws the
// string back to the chin and lets go at 0.9 s, when the arrow is loosed.
anim::CAnimAnimation* MakeUnitAttackBow()
{
    anim::CAnimAnimation* attack = MakeUnitAnimation(1.4f, 29, [](uint32_t bone, float time, anim::SQsTransform& t) {
        const float raise = UnitEase(time, 0.0f, 0.3f);
        const float draw = UnitEase(time, 0.3f, 0.85f) * (1.0f - UnitEase(time, 0.9f, 0.95f));
        const float lower = UnitEase(time, 1.05f, 1.4f);
        switch (bone) {
        case UNIT_CHEST:
            t.rotation = UnitRotationY(0.7f * raise * (1.0f - lower));
            break;
        case UNIT_UPPER_ARM_L:
            t.rotation = UnitRotationX(-1.5f * raise * (1.0f - lower));
            break;
        case UNIT_UPPER_ARM_R:
            t.rotation = UnitRotationX(-1.5f * raise * (1.0f - lower));
            break;
        case UNIT_FOREARM_R:
            t.rotation = UnitRotationX(-2.2f * draw);
            break;
        default:
            break;
        }
    });
    attack->annotationTracks[UNIT_HAND_R].annotations = {{0.9f, "hkAttackHitOn"}, {0.95f, "hkAttackHitOff"}};
    return attack;
}

// 0.6 s: a blow snaps the chest and head back, and they recover.
anim::CAnimAnimation* MakeUnitOnHit()
{
    return MakeUnitAnimation(0.6f, 13, [](uint32_t bone, float time, anim::SQsTransform& t) {
        const float jolt = std::sin(UNIT_ART_PI * time / 0.6f);
        if (bone == UNIT_CHEST) {
            t.rotation = UnitRotationX(-0.35f * jolt);
        } else if (bone == UNIT_HEAD) {
            t.rotation = UnitRotationX(-0.25f * jolt);
        } else if (bone == UNIT_UPPER_ARM_L || bone == UNIT_UPPER_ARM_R) {
            t.rotation = UnitRotationZ((bone == UNIT_UPPER_ARM_L ? -0.4f : 0.4f) * jolt);
        }
    });
}

// 0.6 s: a sidestep, the body leaning out of the blow's way and back.
anim::CAnimAnimation* MakeUnitDodge()
{
    return MakeUnitAnimation(0.6f, 13, [](uint32_t bone, float time, anim::SQsTransform& t) {
        const float lean = std::sin(UNIT_ART_PI * time / 0.6f);
        if (bone == UNIT_PELVIS) {
            t = ScaledUnitTranslation(-0.25f * lean, UNIT_BONES[0].offset[1] - 0.08f * lean, 0.0f);
        } else if (bone == UNIT_CHEST) {
            t.rotation = UnitRotationZ(0.45f * lean);
        } else if (bone == UNIT_THIGH_L || bone == UNIT_THIGH_R) {
            t.rotation = UnitRotationZ(0.25f * lean);
        }
    });
}

// Lying on the back, arms at the sides: where a knock-down ends.
void PoseUnitProne(uint32_t bone, float breath, anim::SQsTransform& t)
{
    if (bone == UNIT_PELVIS) {
        PoseUnitFallenPelvis(t, 1.0f, -1.45f, 0.0f);
    } else if (bone == UNIT_CHEST) {
        t.rotation = UnitRotationX(-0.05f + breath);
    } else if (bone == UNIT_UPPER_ARM_L || bone == UNIT_UPPER_ARM_R) {
        t.rotation = UnitRotationZ(bone == UNIT_UPPER_ARM_L ? -0.3f : 0.3f);
    }
}

// 1.0 s: knocked off the feet onto the back, the arms thrown out.
anim::CAnimAnimation* MakeUnitKnockedProne()
{
    return MakeUnitAnimation(1.0f, 21, [](uint32_t bone, float time, anim::SQsTransform& t) {
        const float fall = UnitEase(time, 0.0f, 0.6f);
        if (bone == UNIT_PELVIS) {
            PoseUnitFallenPelvis(t, fall, -1.45f * fall, 0.0f);
        } else if (bone == UNIT_UPPER_ARM_L || bone == UNIT_UPPER_ARM_R) {
            const float fling = std::sin(UNIT_ART_PI * std::fmin(1.0f, time / 0.8f));
            t.rotation = UnitRotationZ((bone == UNIT_UPPER_ARM_L ? -0.3f : 0.3f) * fall - (bone == UNIT_UPPER_ARM_L ? 1.0f : -1.0f) * fling);
        } else if (bone == UNIT_SHIN_L || bone == UNIT_SHIN_R) {
            t.rotation = UnitRotationX(0.8f * std::sin(UNIT_ART_PI * fall));
        }
    });
}

// 2 s, a loop: lying on the back, breathing.
anim::CAnimAnimation* MakeUnitProneIdle()
{
    return MakeUnitAnimation(2.0f, 21, [](uint32_t bone, float time, anim::SQsTransform& t) {
        PoseUnitProne(bone, 0.04f * std::sin(UNIT_ART_PI * time), t);
    });
}

// 1.4 s: the knees give, the body slumps forward onto the ground and lies
// still there.
anim::CAnimAnimation* MakeUnitDeath()
{
    return MakeUnitAnimation(1.4f, 29, [](uint32_t bone, float time, anim::SQsTransform& t) {
        const float kneel = UnitEase(time, 0.0f, 0.5f);
        const float fall = UnitEase(time, 0.4f, 1.1f);
        if (bone == UNIT_PELVIS) {
            PoseUnitFallenPelvis(t, 0.4f * kneel + 0.6f * fall, 1.45f * fall, 0.0f);
        } else if (bone == UNIT_CHEST) {
            t.rotation = UnitRotationX(0.3f * kneel * (1.0f - fall));
        } else if (bone == UNIT_HEAD) {
            t.rotation = UnitRotationY(0.6f * fall);
        } else if (bone == UNIT_THIGH_L || bone == UNIT_THIGH_R) {
            t.rotation = UnitRotationX(-1.2f * kneel * (1.0f - fall));
        } else if (bone == UNIT_SHIN_L || bone == UNIT_SHIN_R) {
            t.rotation = UnitRotationX(1.6f * kneel * (1.0f - fall));
        } else if (bone == UNIT_UPPER_ARM_L || bone == UNIT_UPPER_ARM_R) {
            t.rotation = UnitRotationX(-0.4f * fall);
        }
    });
}

// 1.0 s: a blow throws the body backwards off its feet; it lands on its
// back, arms flung over the head, and lies still.
anim::CAnimAnimation* MakeUnitDeathFlyBack()
{
    return MakeUnitAnimation(1.0f, 21, [](uint32_t bone, float time, anim::SQsTransform& t) {
        const float flight = UnitEase(time, 0.0f, 0.55f);
        if (bone == UNIT_PELVIS) {
            const float arc = 0.35f * std::sin(UNIT_ART_PI * flight);
            PoseUnitFallenPelvis(t, flight - arc, -1.5f * flight, 0.8f * flight);
        } else if (bone == UNIT_UPPER_ARM_L || bone == UNIT_UPPER_ARM_R) {
            t.rotation = UnitRotationX(-2.6f * UnitEase(time, 0.0f, 0.3f));
        } else if (bone == UNIT_HEAD) {
            t.rotation = UnitRotationX(-0.4f * flight);
        } else if (bone == UNIT_THIGH_L || bone == UNIT_THIGH_R) {
            t.rotation = UnitRotationX(-0.5f * std::sin(UNIT_ART_PI * flight));
        }
    });
}

// 1.5 s: both fists thrust up twice in triumph.
anim::CAnimAnimation* MakeUnitVictory()
{
    return MakeUnitAnimation(1.5f, 31, [](uint32_t bone, float time, anim::SQsTransform& t) {
        const float up = UnitEase(time, 0.0f, 0.3f) * (1.0f - UnitEase(time, 1.25f, 1.5f));
        const float pump = 0.3f * std::fabs(std::sin(2.0f * UNIT_ART_PI * time / 1.5f));
        if (bone == UNIT_UPPER_ARM_L || bone == UNIT_UPPER_ARM_R) {
            t.rotation = UnitRotationZ((bone == UNIT_UPPER_ARM_L ? 1.0f : -1.0f) * (-2.6f * up + pump * up));
        } else if (bone == UNIT_HEAD) {
            t.rotation = UnitRotationX(-0.3f * up);
        } else if (bone == UNIT_CHEST) {
            t.rotation = UnitRotationX(0.1f * up);
        }
    });
}

// Still: the stance a figure keeps on the cloth map, the idle's with the
// arms a little out from the body.
anim::CAnimAnimation* MakeUnitClothPose()
{
    return MakeUnitAnimation(0.1f, 2, [](uint32_t bone, float, anim::SQsTransform& t) {
        if (bone == UNIT_UPPER_ARM_L || bone == UNIT_UPPER_ARM_R) {
            t.rotation = UnitRotationZ(bone == UNIT_UPPER_ARM_L ? -0.15f : 0.15f);
        }
    });
}

// Still: the second stance a card may show, on guard: the right arm
// raised before the chest as if holding a blade up, the left hand brought
// in to the belt, the head turned a little to the raised arm.
anim::CAnimAnimation* MakeUnitClothPoseGuard()
{
    return MakeUnitAnimation(0.1f, 2, [](uint32_t bone, float, anim::SQsTransform& t) {
        if (bone == UNIT_UPPER_ARM_R) {
            t.rotation = UnitRotationX(-1.1f);
        } else if (bone == UNIT_FOREARM_R) {
            t.rotation = UnitRotationX(-0.9f);
        } else if (bone == UNIT_UPPER_ARM_L) {
            t.rotation = UnitRotationZ(-0.45f);
        } else if (bone == UNIT_FOREARM_L) {
            t.rotation = UnitRotationX(-1.3f);
        } else if (bone == UNIT_HEAD) {
            t.rotation = UnitRotationY(0.25f);
        } else if (bone == UNIT_CHEST) {
            t.rotation = UnitRotationY(-0.12f);
        }
    });
}

// 2 s, a loop: standing easy, arms a little out, eyes on the gear being
// tried on, breathing.
anim::CAnimAnimation* MakeUnitEquipIdle()
{
    return MakeUnitAnimation(2.0f, 21, [](uint32_t bone, float time, anim::SQsTransform& t) {
        const float phase = UNIT_ART_PI * time;
        if (bone == UNIT_CHEST) {
            t.rotation = UnitRotationX(0.04f * std::sin(phase));
        } else if (bone == UNIT_HEAD) {
            t.rotation = UnitRotationX(0.3f + 0.05f * std::sin(phase));
        } else if (bone == UNIT_UPPER_ARM_L || bone == UNIT_UPPER_ARM_R) {
            t.rotation = UnitRotationZ(bone == UNIT_UPPER_ARM_L ? -0.35f : 0.35f);
        } else if (bone == UNIT_FOREARM_L || bone == UNIT_FOREARM_R) {
            t.rotation = UnitRotationX(-0.6f);
        }
    });
}

// An animation alone in its file, bound to the humanoid's skeleton by name.
anim::CAnimRootContainer* MakeUnitAnimationFile(anim::CAnimAnimation* (*make)())
{
    auto* container = new anim::CAnimationContainer;
    anim::CAnimAnimation* animation = make();
    container->animations.push_back(animation);
    auto* binding = new anim::CAnimBinding;
    binding->originalSkeletonName = UNIT_SKELETON;
    binding->animation = anim::AddAnimReference(animation);
    for (uint32_t bone = 0; bone < UNIT_BONE_COUNT; ++bone) {
        binding->transformTrackToBoneIndices.push_back(int16_t(bone));
    }
    container->bindings.push_back(binding);
    auto* file = new anim::CAnimRootContainer;
    file->animationContainer = container;
    return file;
}

anim::CAnimRootContainer* MakeUnitIdleFile()
{
    return MakeUnitAnimationFile(&MakeUnitIdle);
}

anim::CAnimRootContainer* MakeUnitAttackFile()
{
    return MakeUnitAnimationFile(&MakeUnitAttack);
}

anim::CAnimRootContainer* MakeUnitQuickAttackFile()
{
    return MakeUnitAnimationFile(&MakeUnitQuickAttack);
}

// An axis-aligned box of a rigid model, each face its own four vertices
// with the face's normal, wound clockwise seen from outside.
void AddUnitRigidBox(std::vector<SUnitRigidVertex>& vertices, std::vector<uint16_t>& indices, const float min[3],
                     const float max[3])
{
    struct SFace
    {
        int axis;
        float sign;
        int u;
        int v;
    };
    const SFace faces[] = {{0, 1.0f, 2, 1}, {0, -1.0f, 2, 1}, {1, 1.0f, 0, 2},
                           {1, -1.0f, 0, 2}, {2, 1.0f, 0, 1}, {2, -1.0f, 0, 1}};
    const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const SFace& face : faces) {
        const uint16_t first = uint16_t(vertices.size());
        for (const auto& corner : corners) {
            SUnitRigidVertex v{};
            v.position[face.axis] = face.sign > 0.0f ? max[face.axis] : min[face.axis];
            v.position[face.u] = corner[0] > 0.0f ? max[face.u] : min[face.u];
            v.position[face.v] = corner[1] > 0.0f ? max[face.v] : min[face.v];
            v.normal[face.axis] = face.sign;
            v.uv[0] = corner[0];
            v.uv[1] = 1.0f - corner[1];
            vertices.push_back(v);
        }
        const bool rightHanded = (face.u + 1) % 3 == face.v;
        if ((face.sign > 0.0f) != rightHanded) {
            indices.insert(indices.end(), {first, uint16_t(first + 2), uint16_t(first + 1), first,
                                           uint16_t(first + 3), uint16_t(first + 2)});
        } else {
            indices.insert(indices.end(), {first, uint16_t(first + 1), uint16_t(first + 2), first,
                                           uint16_t(first + 2), uint16_t(first + 3)});
        }
    }
}

// The boxes of one rigid section, given as min and max corners in turn.
anim::CAnimMeshSection* MakeUnitRigidSection(const std::vector<std::vector<float>>& boxes,
                                             anim::CAnimMaterial* material)
{
    std::vector<SUnitRigidVertex> vertices;
    std::vector<uint16_t> indices;
    for (const std::vector<float>& box : boxes) {
        AddUnitRigidBox(vertices, indices, box.data(), box.data() + 3);
    }
    auto* buffer = new anim::CAnimVertexBuffer;
    buffer->numVerts = uint32_t(vertices.size());
    buffer->stride = sizeof(SUnitRigidVertex);
    buffer->declarations = {
        {0, anim::ANIM_TYPE_FLOAT4, anim::ANIM_USAGE_POSITION, buffer->stride},
        {16, anim::ANIM_TYPE_FLOAT4, anim::ANIM_USAGE_NORMAL, buffer->stride},
        {32, anim::ANIM_TYPE_FLOAT2, anim::ANIM_USAGE_TEXCOORD, buffer->stride},
    };
    buffer->data.resize(vertices.size() * sizeof(SUnitRigidVertex));
    std::memcpy(buffer->data.data(), vertices.data(), buffer->data.size());
    auto* indexBuffer = new anim::CAnimIndexBuffer;
    indexBuffer->indices16 = indices;
    indexBuffer->length = uint32_t(indices.size());
    auto* section = new anim::CAnimMeshSection;
    section->vertexBuffer = buffer;
    section->indexBuffers.push_back(indexBuffer);
    section->material = anim::AddAnimReference(material);
    return section;
}

// A rigid model's file: a root node of the model's name with one mesh node.
anim::CAnimRootContainer* MakeUnitRigidFile(anim::CAnimScene* scene, const char* modelName,
                                            const std::vector<anim::CAnimMeshSection*>& sections)
{
    auto* mesh = new anim::CAnimMesh;
    mesh->sections = sections;
    scene->meshes.push_back(mesh);
    auto* root = new anim::CAnimNode;
    root->name = modelName;
    root->keyFrames.push_back(anim::IdentityAnimMatrix());
    auto* meshNode = new anim::CAnimNode;
    meshNode->name = std::string(modelName) + "Mesh";
    meshNode->objectKind = anim::ANIM_NODE_OBJECT_MESH;
    meshNode->object = anim::AddAnimReference(mesh);
    meshNode->keyFrames.push_back(anim::IdentityAnimMatrix());
    meshNode->parent = root;
    root->children = {meshNode};
    scene->rootNode = root;
    auto* file = new anim::CAnimRootContainer;
    file->scene = scene;
    return file;
}

// A boat: a hull of length (along z) and beam, its deck at the waterline
// (y 0) and a sail in the faction's colour on a mast amidships.
anim::CAnimRootContainer* MakeUnitBoat(const char* modelName, float length, float beam, float mastHeight)
{
    auto* scene = new anim::CAnimScene;
    anim::CAnimMaterial* hull = AddUnitMaterial(scene, "PRIMARY", "Gfx\\Props\\Crate_Wood.png");
    anim::CAnimMaterial* sail = AddUnitMaterial(scene, "FACTION", UNIT_SKIN_TEXTURE);
    const float l = length / 2.0f;
    const float b = beam / 2.0f;
    const std::vector<std::vector<float>> hullBoxes = {
        {-b, -0.25f * beam, -0.8f * l, b, 0.1f * beam, 0.8f * l},
        {-0.6f * b, -0.2f * beam, 0.8f * l, 0.6f * b, 0.1f * beam, l},
        {-0.6f * b, -0.2f * beam, -l, 0.6f * b, 0.15f * beam, -0.8f * l},
        {-0.04f * beam, 0.1f * beam, -0.03f * beam, 0.04f * beam, mastHeight, 0.03f * beam},
    };
    const std::vector<std::vector<float>> sailBoxes = {
        {-0.9f * b, 0.35f * mastHeight, 0.04f * beam, 0.9f * b, 0.95f * mastHeight, 0.06f * beam},
    };
    return MakeUnitRigidFile(scene, modelName,
                             {MakeUnitRigidSection(hullBoxes, hull), MakeUnitRigidSection(sailBoxes, sail)});
}

anim::CAnimRootContainer* MakeUnitBarge()
{
    return MakeUnitBoat("Barge", 60.0f, 24.0f, 30.0f);
}

anim::CAnimRootContainer* MakeUnitDory()
{
    return MakeUnitBoat("Dory", 36.0f, 12.0f, 18.0f);
}

anim::CAnimRootContainer* MakeUnitGalley()
{
    return MakeUnitBoat("Galley", 80.0f, 22.0f, 44.0f);
}

// A wolf, some 90 long and 50 high at the ears in world units (the
// humanoid stands 85): a body on four legs, a head with a snout and ears
// and a tail, all in fur (the SKIN material its type colours), and a strip
// of eyes on the face (+z is forwards). Rigid, as the boats: no skeleton,
// no animation.
anim::CAnimRootContainer* MakeUnitWolf()
{
    auto* scene = new anim::CAnimScene;
    anim::CAnimMaterial* fur = AddUnitMaterial(scene, "SKIN", UNIT_SKIN_TEXTURE);
    anim::CAnimMaterial* eyes = AddUnitMaterial(scene, "EYES", UNIT_EYES_TEXTURE);
    std::vector<std::vector<float>> furBoxes = {
        {-6.0f, 10.0f, -16.0f, 6.0f, 21.0f, 16.0f},      // body
        {-5.5f, 0.0f, 10.0f, -2.5f, 10.0f, 14.0f},       // legs: front left, front right
        {2.5f, 0.0f, 10.0f, 5.5f, 10.0f, 14.0f},
        {-5.5f, 0.0f, -14.0f, -2.5f, 10.0f, -10.0f},     // hind left, hind right
        {2.5f, 0.0f, -14.0f, 5.5f, 10.0f, -10.0f},
        {-5.0f, 17.0f, 15.0f, 5.0f, 27.0f, 24.0f},       // head
        {-2.5f, 17.5f, 24.0f, 2.5f, 22.0f, 31.0f},       // snout
        {-4.5f, 27.0f, 17.0f, -2.0f, 31.0f, 19.0f},      // ears
        {2.0f, 27.0f, 17.0f, 4.5f, 31.0f, 19.0f},
        {-1.5f, 15.0f, -26.0f, 1.5f, 18.0f, -16.0f},     // tail
    };
    std::vector<std::vector<float>> eyeBoxes = {
        {-4.0f, 23.0f, 24.0f, 4.0f, 25.5f, 24.5f},
    };
    // The boxes above, grown to the wolf's size.
    const float size = 1.6f;
    for (std::vector<std::vector<float>>* boxes : {&furBoxes, &eyeBoxes}) {
        for (std::vector<float>& box : *boxes) {
            for (float& value : box) {
                value *= size;
            }
        }
    }
    return MakeUnitRigidFile(scene, "Wolf",
                             {MakeUnitRigidSection(furBoxes, fur), MakeUnitRigidSection(eyeBoxes, eyes)});
}

// A fell pony, some 100 long and 95 high at the ears in world units: a
// barrel of a body on four sturdy legs, a neck rising forwards to a long
// head, ears, mane and tail, all in its coat (the SKIN material its type
// colours), eyes on the head (+z is forwards). A rider sits on its back, at
// about 55. Rigid, as the wolf.
anim::CAnimRootContainer* MakeUnitPony()
{
    auto* scene = new anim::CAnimScene;
    anim::CAnimMaterial* coat = AddUnitMaterial(scene, "SKIN", UNIT_SKIN_TEXTURE);
    anim::CAnimMaterial* eyes = AddUnitMaterial(scene, "EYES", UNIT_EYES_TEXTURE);
    const std::vector<std::vector<float>> coatBoxes = {
        {-12.0f, 32.0f, -34.0f, 12.0f, 55.0f, 34.0f},     // body
        {-11.0f, 0.0f, 22.0f, -4.0f, 32.0f, 30.0f},       // legs: front left, front right
        {4.0f, 0.0f, 22.0f, 11.0f, 32.0f, 30.0f},
        {-11.0f, 0.0f, -30.0f, -4.0f, 32.0f, -22.0f},     // hind left, hind right
        {4.0f, 0.0f, -30.0f, 11.0f, 32.0f, -22.0f},
        {-7.0f, 48.0f, 28.0f, 7.0f, 78.0f, 42.0f},        // neck
        {-6.0f, 70.0f, 38.0f, 6.0f, 84.0f, 66.0f},        // head
        {-5.0f, 84.0f, 40.0f, -1.5f, 94.0f, 44.0f},       // ears
        {1.5f, 84.0f, 40.0f, 5.0f, 94.0f, 44.0f},
        {-2.0f, 62.0f, 26.0f, 2.0f, 86.0f, 36.0f},        // mane
        {-3.0f, 22.0f, -42.0f, 3.0f, 52.0f, -34.0f},      // tail
    };
    const std::vector<std::vector<float>> eyeBoxes = {
        {-6.5f, 77.0f, 52.0f, 6.5f, 80.0f, 56.0f},
    };
    return MakeUnitRigidFile(scene, "Pony",
                             {MakeUnitRigidSection(coatBoxes, coat), MakeUnitRigidSection(eyeBoxes, eyes)});
}

// The shovel a worker holds: grip at the origin (the hand's frame), the
// shaft down -y along the arm, the blade at its end.
anim::CAnimRootContainer* MakeUnitShovel()
{
    auto* scene = new anim::CAnimScene;
    anim::CAnimMaterial* wood = AddUnitMaterial(scene, "Wood", "Gfx\\Props\\Crate_Wood.png");
    anim::CAnimMaterial* iron = AddUnitMaterial(scene, "Iron", "Gfx\\Props\\Lantern_Iron.png");
    const float s = UNIT_FIGURE_SCALE;
    const std::vector<std::vector<float>> shaft = {
        {-0.02f * s, -0.9f * s, -0.02f * s, 0.02f * s, 0.1f * s, 0.02f * s},
    };
    const std::vector<std::vector<float>> blade = {
        {-0.09f * s, -1.2f * s, -0.012f * s, 0.09f * s, -0.9f * s, 0.012f * s},
    };
    return MakeUnitRigidFile(scene, "Shovel", {MakeUnitRigidSection(shaft, wood), MakeUnitRigidSection(blade, iron)});
}

// The forged blade the item definitions hang in a unit's right hand: grip
// at the origin (the hand's frame), a cross guard, and the blade down -y
// along the arm; the blade's material is the METAL channel the item tints
// and textures. A locator "BladeTip" at the point carries the blade's
// effect. width scales the blade across (the broad build's is wider).
anim::CAnimRootContainer* MakeUnitForgedBlade(const char* modelName, float width)
{
    auto* scene = new anim::CAnimScene;
    anim::CAnimMaterial* grip = AddUnitMaterial(scene, "PRIMARY", "Gfx\\Props\\Crate_Wood.png");
    anim::CAnimMaterial* metal = AddUnitMaterial(scene, "METAL", "Gfx\\Items\\ForgedBlade_Metal.png");
    const float s = UNIT_FIGURE_SCALE;
    const float w = width * s;
    const std::vector<std::vector<float>> hilt = {
        {-0.02f * s, -0.08f * s, -0.02f * s, 0.02f * s, 0.08f * s, 0.02f * s},
    };
    const std::vector<std::vector<float>> steel = {
        {-0.12f * w, -0.11f * s, -0.025f * s, 0.12f * w, -0.08f * s, 0.025f * s},     // guard
        {-0.035f * w, -0.85f * s, -0.008f * s, 0.035f * w, -0.11f * s, 0.008f * s},   // blade
        {-0.018f * w, -0.95f * s, -0.006f * s, 0.018f * w, -0.85f * s, 0.006f * s},   // point
    };
    anim::CAnimRootContainer* file =
        MakeUnitRigidFile(scene, modelName, {MakeUnitRigidSection(hilt, grip), MakeUnitRigidSection(steel, metal)});
    anim::CAnimNode* root = file->scene->rootNode;
    auto* tip = new anim::CAnimNode;
    tip->name = "BladeTip";
    anim::SAnimMatrix at = anim::IdentityAnimMatrix();
    at[13] = -0.95f * s;
    tip->keyFrames.push_back(at);
    tip->parent = root;
    root->children.push_back(tip);
    return file;
}

// ---- The game pieces the units stand on as the world map's view moves
// out (the unit markers): low pewter stands, their top at the "UnitPlacement"
// locator where the figure stands. The marker reads the locator's height
// downward (it is given as minus the top's height) and draws the stand 1.3
// times its size: some 30 units across at the default unit size for a
// figure of 85. ----

constexpr float UNIT_STAND_HEIGHT = 5.0f;
constexpr float UNIT_STAND_RIM = 1.5f;

// A round disc of radius r from y0 to y1 as three overlapping boxes (a
// sixteen-sided outline, near enough a circle at the piece's size).
void AddUnitStandDisc(std::vector<std::vector<float>>& boxes, float r, float y0, float y1)
{
    const float narrow = 0.414f * r;
    const float corner = 0.707f * r;
    boxes.push_back({-r, y0, -narrow, r, y1, narrow});
    boxes.push_back({-narrow, y0, -r, narrow, y1, r});
    boxes.push_back({-corner, y0, -corner, corner, y1, corner});
}

// A stand file: the base in the stand's metal (PRIMARY), the trim in the
// owner's colour (FACTION), the locator at the top's centre.
anim::CAnimRootContainer* MakeUnitStandFile(const char* modelName, const std::vector<std::vector<float>>& base,
                                            const std::vector<std::vector<float>>& trim, float top)
{
    auto* scene = new anim::CAnimScene;
    anim::CAnimMaterial* metal = AddUnitMaterial(scene, "PRIMARY", "Gfx\\Props\\Lantern_Iron.png");
    anim::CAnimMaterial* colour = AddUnitMaterial(scene, "FACTION", UNIT_SKIN_TEXTURE);
    std::vector<anim::CAnimMeshSection*> sections = {MakeUnitRigidSection(base, metal)};
    if (!trim.empty()) {
        sections.push_back(MakeUnitRigidSection(trim, colour));
    }
    anim::CAnimRootContainer* file = MakeUnitRigidFile(scene, modelName, sections);
    anim::CAnimNode* root = file->scene->rootNode;
    auto* placement = new anim::CAnimNode;
    placement->name = "UnitPlacement";
    anim::SAnimMatrix at = anim::IdentityAnimMatrix();
    at[13] = -top;
    placement->keyFrames.push_back(at);
    placement->parent = root;
    root->children.push_back(placement);
    return file;
}

// A round stand of radius r; army stands step up in two tiers, a
// sovereign's carries a ring of crenels, a creature's three claws.
enum EUnitStandTrim
{
    UNIT_STAND_PLAIN,
    UNIT_STAND_CROWN,
    UNIT_STAND_CLAW,
};

anim::CAnimRootContainer* MakeUnitRoundStand(const char* modelName, float r, bool army, EUnitStandTrim trim)
{
    std::vector<std::vector<float>> base;
    std::vector<std::vector<float>> colour;
    float top = UNIT_STAND_HEIGHT;
    if (army) {
        AddUnitStandDisc(base, r, 0.0f, UNIT_STAND_HEIGHT);
        AddUnitStandDisc(base, 0.75f * r, UNIT_STAND_HEIGHT, 2.0f * UNIT_STAND_HEIGHT);
        top = 2.0f * UNIT_STAND_HEIGHT;
    } else {
        AddUnitStandDisc(base, r, 0.0f, UNIT_STAND_HEIGHT);
    }
    // The owner's colour as a band round the foot.
    AddUnitStandDisc(colour, r + 0.5f, 0.0f, UNIT_STAND_RIM);
    const float edge = army ? 0.75f * r : r;
    if (trim == UNIT_STAND_CROWN) {
        const float c = 0.12f * edge;
        for (int i = 0; i < 8; ++i) {
            const float angle = UNIT_ART_PI * float(i) / 4.0f;
            const float x = 0.85f * edge * std::cos(angle);
            const float z = 0.85f * edge * std::sin(angle);
            colour.push_back({x - c, top, z - c, x + c, top + 2.0f * c, z + c});
        }
    } else if (trim == UNIT_STAND_CLAW) {
        const float c = 0.1f * r;
        for (int i = 0; i < 3; ++i) {
            const float angle = 2.0f * UNIT_ART_PI * float(i) / 3.0f + UNIT_ART_PI / 2.0f;
            const float x = (r + c) * std::cos(angle);
            const float z = (r + c) * std::sin(angle);
            base.push_back({x - c, 0.0f, z - c, x + c, top + 3.0f * c, z + c});
        }
    }
    return MakeUnitStandFile(modelName, base, colour, top);
}

// A grouping's stand: a block of width (x) and depth (z) with a foot in the
// owner's colour.
anim::CAnimRootContainer* MakeUnitBlockStand(const char* modelName, float width, float depth)
{
    const float w = width / 2.0f;
    const float d = depth / 2.0f;
    const std::vector<std::vector<float>> base = {{-w, 0.0f, -d, w, UNIT_STAND_HEIGHT, d}};
    const std::vector<std::vector<float>> colour = {{-w - 0.5f, 0.0f, -d - 0.5f, w + 0.5f, UNIT_STAND_RIM, d + 0.5f}};
    return MakeUnitStandFile(modelName, base, colour, UNIT_STAND_HEIGHT);
}

struct SUnitRoundStand
{
    const char* file;
    float radius;
    bool army;
    EUnitStandTrim trim;
};

// The stands CUnit::GetStandFile names for owners' units.
const SUnitRoundStand UNIT_ROUND_STANDS[] = {
    {"Stand_Circle_01", 22.0f, false, UNIT_STAND_PLAIN},
    {"Stand_Army_Circle_01", 28.0f, true, UNIT_STAND_PLAIN},
    {"Stand_Sovereign_01", 24.0f, false, UNIT_STAND_CROWN},
    {"Stand_Sovereign_Circle_01", 28.0f, true, UNIT_STAND_CROWN},
    {"Stand_Claw_01", 22.0f, false, UNIT_STAND_CLAW},
    {"Stand_Army_Claw_01", 28.0f, true, UNIT_STAND_CLAW},
};

struct SUnitBlockStand
{
    const char* file;
    float width;
    float depth;
};

// The groupings' stands (UnitGroupings.xml names them ".x": the animation
// core reads a model by its contents), as wide as their troops stand.
const SUnitBlockStand UNIT_BLOCK_STANDS[] = {
    {"Stand_Single", 36.0f, 36.0f}, {"Stand_Pair", 48.0f, 36.0f},    {"Stand_Trio", 54.0f, 40.0f},
    {"Stand_Squad", 48.0f, 48.0f},  {"Stand_Band", 56.0f, 52.0f},    {"Stand_Company", 64.0f, 56.0f},
    {"Stand_Platoon", 68.0f, 60.0f}, {"Stand_Column", 40.0f, 70.0f},
};

bool WriteUnitArtFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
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
bool IsUnitArtReadable(const std::string& name, const std::vector<uint8_t>& bytes)
{
    auto* packfile = new anim::CHkbPackfile;
    const bool ok = packfile->LoadFromBytes(bytes.data(), bytes.size());
    if (!ok) {
        std::fprintf(stderr, "ERROR: artgen: %s is refused by the reader: %s\n", name.c_str(),
                     packfile->GetError().c_str());
    }
    packfile->RemoveReference();
    return ok;
}

// The clips the sample animation packs name beside the idle and the two
// attacks, one a file.
struct SUnitClip
{
    const char* file;
    anim::CAnimAnimation* (*make)();
};

const SUnitClip UNIT_CLIPS[] = {
    {"Unit_Run", &MakeUnitRun},
    {"Unit_BattleIdle", &MakeUnitBattleIdle},
    {"Unit_AttackBow", &MakeUnitAttackBow},
    {"Unit_OnHit", &MakeUnitOnHit},
    {"Unit_Dodge", &MakeUnitDodge},
    {"Unit_KnockedProne", &MakeUnitKnockedProne},
    {"Unit_ProneIdle", &MakeUnitProneIdle},
    {"Unit_Death", &MakeUnitDeath},
    {"Unit_DeathFlyBack", &MakeUnitDeathFlyBack},
    {"Unit_Victory", &MakeUnitVictory},
    {"Unit_ClothPose", &MakeUnitClothPose},
    {"Unit_ClothPose_Guard", &MakeUnitClothPoseGuard},
    {"Unit_EquipIdle", &MakeUnitEquipIdle},
};

// The peoples of the sample unit types, each in two builds.
const char* const UNIT_HUMANOID_MODELS[] = {
    "Human_Male", "Human_Female", "Fenling_Male", "Fenling_Female",
    "Stonekin_Male", "Stonekin_Female", "Ashborn_Male", "Ashborn_Female",
};
} // namespace

int RunArtGenUnits(const SArtGenFolders& folders)
{
    int result = RunArtGenGfx(folders);
    const std::filesystem::path out(folders.out);
    bool ok = true;
    auto keep = [&](const std::filesystem::path& relative, anim::CAnimRootContainer* root) {
        const std::vector<uint8_t> bytes = anim::EncodeHkb(anim::HKB_CURRENT_VERSION, root);
        root->RemoveReference();
        if (!IsUnitArtReadable(relative.string(), bytes)) {
            ok = false;
            return;
        }
        ok = WriteUnitArtFile(out / relative, bytes) && ok;
    };
    for (const char* name : UNIT_HUMANOID_MODELS) {
        keep(std::filesystem::path("Units") / (std::string(name) + ".hkb"), MakeUnitHumanoid(name));
    }
    keep("Units/Unit_Skeleton.hkb", MakeUnitSkeletonFile());
    keep("Units/Barge.hkb", MakeUnitBarge());
    keep("Units/Dory.hkb", MakeUnitDory());
    keep("Units/Galley.hkb", MakeUnitGalley());
    keep("Units/Wolf.hkb", MakeUnitWolf());
    keep("Units/Pony.hkb", MakeUnitPony());
    keep("Units/Unit_Idle.hkb", MakeUnitIdleFile());
    keep("Units/Unit_Attack.hkb", MakeUnitAttackFile());
    keep("Units/Unit_QuickAttack.hkb", MakeUnitQuickAttackFile());
    for (const SUnitClip& clip : UNIT_CLIPS) {
        keep(std::filesystem::path("Units") / (std::string(clip.file) + ".hkb"), MakeUnitAnimationFile(clip.make));
    }
    keep("gfx/hkb/Characters/Geometry/Weapons/Shovel.hkb", MakeUnitShovel());
    // ".x" names, as the item definitions ask for them: the animation core
    // reads a model by its contents.
    keep("Items/ForgedBlade.x", MakeUnitForgedBlade("ForgedBlade", 1.0f));
    keep("Items/ForgedBlade_Broad.x", MakeUnitForgedBlade("ForgedBlade_Broad", 1.6f));
    for (const SUnitRoundStand& stand : UNIT_ROUND_STANDS) {
        keep(std::filesystem::path("HKB/Stands") / (std::string(stand.file) + ".hkb"),
             MakeUnitRoundStand(stand.file, stand.radius, stand.army, stand.trim));
    }
    for (const SUnitBlockStand& stand : UNIT_BLOCK_STANDS) {
        keep(std::filesystem::path("Units") / (std::string(stand.file) + ".x"),
             MakeUnitBlockStand(stand.file, stand.width, stand.depth));
    }
    return ok ? result : 1;
}
