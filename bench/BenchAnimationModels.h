/*
 * Builds whole model files as object graphs in memory and writes them to disk. MakeBenchCharacter
 * and MakeBenchRigidModel put a scene together from the small helpers for vertex buffers, index
 * lists, materials and nodes, and return a root container that WriteBenchModel then writes and
 * releases. A new object goes as it is into the list or field of its first holder, and through
 * AddAnimReference into each further place that refers to it; a node's parent pointer is the
 * exception and takes no reference. Vertices are copied as raw bytes, so the vertex structs and
 * the declarations in MakeBenchVertexBuffer must change together.
 */
#pragma once

// Animation files made for the benches in our own .hkb format: a skinned
// character of any bone and vertex count with looping animations, and a
// rigid model of many sections over a few materials. Written to a folder of
// the bench's own and loaded as the game loads its models.
#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/AnimSkeleton.h"
#include "platform/anim/HkbFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace bench_anim
{
using namespace platform::anim;

// Position, normal, texture coordinates, blend weights and indices.
struct SBenchSkinnedVertex
{
    float position[4];
    float normal[4];
    float uv[2];
    uint8_t weights[4];
    uint8_t indices[4];
};
// 16 + 16 + 8 + 4 + 4 bytes, which puts the fields at offsets 0, 16, 32, 40 and 44, the numbers
// written out in MakeBenchVertexBuffer.
static_assert(sizeof(SBenchSkinnedVertex) == 48, "packed as the declarations say");

// Position, normal, texture coordinates.
struct SBenchRigidVertex
{
    float position[4];
    float normal[4];
    float uv[2];
};
// The same first 40 bytes as the skinned vertex, which is why the first three declarations serve
// both layouts.
static_assert(sizeof(SBenchRigidVertex) == 40, "packed as the declarations say");

inline SQsTransform BenchTranslation(float x, float y, float z)
{
    SQsTransform t;
    t.translation = SAnimVector4{x, y, z, 0.0f};
    return t;
}

// Copies count * stride bytes out of data, so the caller's array may go afterwards. The stride
// must be the size of the struct that skinned stands for.
inline CAnimVertexBuffer* MakeBenchVertexBuffer(const void* data, uint32_t count, uint32_t stride, bool skinned)
{
    auto* buffer = new CAnimVertexBuffer;
    buffer->numVerts = count;
    buffer->stride = stride;
    buffer->declarations = {
        {0, ANIM_TYPE_FLOAT4, ANIM_USAGE_POSITION, stride},
        {16, ANIM_TYPE_FLOAT4, ANIM_USAGE_NORMAL, stride},
        {32, ANIM_TYPE_FLOAT2, ANIM_USAGE_TEXCOORD, stride},
    };
    // Offsets 40 and 44 exist only in the 48-byte layout; in a rigid vertex they would fall into
    // the next one.
    if (skinned) {
        buffer->declarations.push_back({40, ANIM_TYPE_UBYTE4, ANIM_USAGE_BLENDWEIGHTS, stride});
        buffer->declarations.push_back({44, ANIM_TYPE_UBYTE4, ANIM_USAGE_BLENDINDICES, stride});
    }
    buffer->data.resize(size_t(count) * stride);
    std::memcpy(buffer->data.data(), data, buffer->data.size());
    return buffer;
}

// A strip of triangles over the vertices in order; 32-bit indices once the
// vertices pass what 16 bits address.
inline CAnimIndexBuffer* MakeBenchStrip(uint32_t vertices)
{
    auto* indices = new CAnimIndexBuffer;
    // 65,535 vertices still get 16-bit indices, the highest being 65,534; from 65,536 on they are
    // 32-bit. Only one of the two lists is ever filled.
    const bool wide = vertices > 0xFFFFu;
    for (uint32_t i = 0; i + 2 < vertices; ++i) {
        // Odd triangles swap their last two corners so that all wind the same way: i = 0 gives 0,
        // 1, 2 and i = 1 gives 1, 3, 2. Each triangle is written out in full, so 5 vertices make 9
        // indices, and fewer than 3 make none.
        const uint32_t triangle[3] = {i, i + 1 + (i & 1u), i + 2 - (i & 1u)};
        for (uint32_t index : triangle) {
            if (wide) {
                indices->indices32.push_back(index);
            } else {
                indices->indices16.push_back(uint16_t(index));
            }
        }
    }
    indices->length = uint32_t(wide ? indices->indices32.size() : indices->indices16.size());
    return indices;
}

// Each call adds a texture object of its own, even though the picture is the same, so a scene has
// as many textures as materials. The scene's lists hold both; the stage takes a further reference
// to the texture.
inline CAnimMaterial* MakeBenchMaterial(CAnimScene* scene, const std::string& name)
{
    auto* texture = new CAnimTextureFile;
    texture->filename = "Gfx\\Models\\Walker_Skin.png";
    scene->textures.push_back(texture);
    auto* material = new CAnimMaterial;
    material->name = name;
    material->diffuseColor = SAnimVector4{1.0f, 1.0f, 1.0f, 1.0f};
    material->stages.push_back(SAnimTextureStage{AddAnimReference(texture), 0, 0});
    scene->materials.push_back(material);
    return material;
}

inline CAnimNode* MakeBenchNode(const std::string& name, CAnimNode* parent)
{
    auto* node = new CAnimNode;
    node->name = name;
    // A single identity key leaves the node at its parent's origin for good.
    node->keyFrames.push_back(IdentityAnimMatrix());
    // A plain back pointer: the parent holds the child through children, and a counted reference
    // back would make a cycle. A node without a parent has to be held by the caller, here as the
    // scene's rootNode.
    node->parent = parent;
    if (parent != nullptr) {
        parent->children.push_back(node);
    }
    return node;
}

// The skeleton, the skin binding and the annotation tracks all take their bone names from here, so
// they agree.
inline std::string BenchBoneName(uint32_t bone)
{
    return "Bone" + std::to_string(bone);
}

// bones bones in a tree of limbs (each bone's parent is the one before it,
// except that every fifth starts a new limb at the root), vertices vertices
// along the bones, each on its bone and half on the parent, and animations
// looping animations of 1 s and 31 frames bending every bone about x at its
// own phase.
inline CAnimRootContainer* MakeBenchCharacter(uint32_t bones, uint32_t vertices, uint32_t animations)
{
    auto* skeleton = new CAnimSkeleton;
    skeleton->name = "BenchSkeleton";
    // Each bone's height in model space, summed up along its parents. This works in one pass
    // because a parent always has a lower number than its child.
    std::vector<float> modelY(bones, 0.0f);
    for (uint32_t bone = 0; bone < bones; ++bone) {
        // Bones 1 to 5 form a chain from the root, and bone 6 hangs on bone 0 again. Bone 5
        // therefore stands at height 0.5 and bone 6 at 0.1.
        const int16_t parent = bone == 0 ? int16_t(-1) : int16_t(bone % 5 == 1 ? 0 : bone - 1);
        skeleton->bones.push_back(SAnimBone{BenchBoneName(bone), false});
        skeleton->parentIndices.push_back(parent);
        skeleton->referencePose.push_back(BenchTranslation(0.0f, bone == 0 ? 0.0f : 0.1f, 0.0f));
        modelY[bone] = parent < 0 ? 0.0f : modelY[size_t(parent)] + 0.1f;
    }

    auto* scene = new CAnimScene;
    CAnimMaterial* material = MakeBenchMaterial(scene, "SKIN");
    std::vector<SBenchSkinnedVertex> data(vertices);
    for (uint32_t i = 0; i < vertices; ++i) {
        SBenchSkinnedVertex& v = data[i];
        v = SBenchSkinnedVertex{};
        // Shares the vertices out in even runs: with 30 bones and 3,000 vertices each bone gets
        // 100 in a row, and vertex 250 belongs to bone 2. The product is taken in 64 bits so that
        // large counts do not overflow, and the result stays below bones.
        const uint32_t bone = uint32_t(uint64_t(i) * bones / vertices);
        const int16_t parent = skeleton->parentIndices[bone];
        v.position[0] = 0.05f * float(i % 4) - 0.075f;
        // Rises from the bone's origin in sevenths of its 0.1 length, so the highest vertex stays
        // just short of the next joint.
        v.position[1] = modelY[bone] + 0.1f * float(i % 7) / 7.0f;
        v.position[2] = 0.05f * float(i % 3);
        v.position[3] = 1.0f;
        v.normal[0] = 1.0f;
        v.uv[0] = float(i % 16) / 16.0f;
        v.uv[1] = float(bone) / float(bones);
        v.indices[0] = uint8_t(bone);
        // The root has no parent and names itself twice, which puts its vertices wholly on bone 0.
        v.indices[1] = uint8_t(parent >= 0 ? parent : int16_t(bone));
        // The two weights add up to 255, the full range of a byte, so the halves cannot be quite
        // equal.
        v.weights[0] = 128;
        v.weights[1] = 127;
    }
    auto* section = new CAnimMeshSection;
    section->vertexBuffer = MakeBenchVertexBuffer(data.data(), vertices, sizeof(SBenchSkinnedVertex), true);
    section->indexBuffers.push_back(MakeBenchStrip(vertices));
    section->material = AddAnimReference(material);
    auto* mesh = new CAnimMesh;
    mesh->sections.push_back(section);
    scene->meshes.push_back(mesh);
    auto* skin = new CAnimSkinBinding;
    skin->mesh = AddAnimReference(mesh);
    // In bone order, so that entry n names the bone that a vertex means by index n.
    for (uint32_t bone = 0; bone < bones; ++bone) {
        skin->nodeNames.push_back(BenchBoneName(bone));
    }
    scene->skinBindings.push_back(skin);
    CAnimNode* root = MakeBenchNode("BenchCharacter", nullptr);
    CAnimNode* body = MakeBenchNode("Body", root);
    body->objectKind = ANIM_NODE_OBJECT_SKIN_BINDING;
    body->object = AddAnimReference(skin);
    scene->rootNode = root;

    auto* container = new CAnimationContainer;
    container->skeletons.push_back(skeleton);
    // 31 frames span 30 steps. The last frame's phase is a full turn, the same pose as frame 0, so
    // the loop closes without a jump.
    constexpr uint32_t FRAMES = 31;
    for (uint32_t a = 0; a < animations; ++a) {
        auto* animation = new CAnimAnimation;
        animation->duration = 1.0f;
        animation->numFrames = FRAMES;
        animation->numTransformTracks = bones;
        for (uint32_t frame = 0; frame < FRAMES; ++frame) {
            const float phase = 6.2831853f * float(frame) / float(FRAMES - 1);
            for (uint32_t bone = 0; bone < bones; ++bone) {
                // Starts from the reference pose to keep the bone's offset from its parent; only
                // the rotation is replaced. Transforms lie frame by frame, so bone b of frame f is
                // entry f * bones + b.
                SQsTransform t = skeleton->referencePose[bone];
                // Swings by at most 0.3 radians. The phase moves on by 0.4 for each bone and by 1
                // for each animation, so no two animations start alike. The quaternion takes half
                // the angle and has unit length.
                const float angle = 0.3f * std::sin(phase + 0.4f * float(bone) + float(a));
                t.rotation = SAnimQuaternion{std::sin(angle / 2.0f), 0.0f, 0.0f, std::cos(angle / 2.0f)};
                animation->transforms.push_back(t);
            }
        }
        for (uint32_t bone = 0; bone < bones; ++bone) {
            animation->annotationTracks.push_back(SAnimAnnotationTrack{BenchBoneName(bone), {}});
        }
        // The one annotation of the animation, halfway through its second, on the first bone's
        // track; the other tracks stay empty. It needs at least one bone.
        animation->annotationTracks[0].annotations.push_back({0.5f, "Step"});
        container->animations.push_back(animation);
        auto* binding = new CAnimBinding;
        binding->originalSkeletonName = skeleton->name;
        binding->animation = AddAnimReference(animation);
        for (uint32_t bone = 0; bone < bones; ++bone) {
            // Track n drives bone n, matching the order in which the transforms were written.
            binding->transformTrackToBoneIndices.push_back(int16_t(bone));
        }
        container->bindings.push_back(binding);
    }
    auto* meshBinding = new CAnimMeshBinding;
    meshBinding->mesh = AddAnimReference(mesh);
    meshBinding->skeleton = AddAnimReference(skeleton);
    meshBinding->originalSkeletonName = skeleton->name;
    std::vector<int16_t> mapping;
    for (uint32_t bone = 0; bone < bones; ++bone) {
        // The inverse of the bone's rest position. The reference pose has no rotations, so
        // negating the height is enough: a bone at 0.3 gets -0.3, which brings its vertices into
        // the bone's own space.
        meshBinding->boneFromSkinMeshTransforms.push_back(BenchTranslation(0.0f, -modelY[bone], 0.0f));
        mapping.push_back(int16_t(bone));
    }
    meshBinding->mappings.push_back(mapping);
    container->skins.push_back(meshBinding);

    auto* file = new CAnimRootContainer;
    file->scene = scene;
    file->animationContainer = container;
    return file;
}

// meshes rigid meshes of sectionsPerMesh sections each, vertices vertices
// in all split evenly, the sections' materials taken in turn from
// materials: merging by material leaves materials sections.
inline CAnimRootContainer* MakeBenchRigidModel(uint32_t meshes, uint32_t sectionsPerMesh, uint32_t vertices,
                                               uint32_t materials, const std::string& name = "BenchRigid")
{
    auto* scene = new CAnimScene;
    std::vector<CAnimMaterial*> made;
    for (uint32_t m = 0; m < materials; ++m) {
        made.push_back(MakeBenchMaterial(scene, "Material" + std::to_string(m)));
    }
    CAnimNode* root = MakeBenchNode(name, nullptr);
    // Whole division, so a remainder is dropped: 10,000 vertices over 3 meshes of 4 sections give
    // 833 each, 9,996 in all. Neither meshes nor sectionsPerMesh may be 0.
    const uint32_t perSection = vertices / (meshes * sectionsPerMesh);
    // Counts sections across all meshes and is not reset for each one. With 3 materials and 4
    // sections, the first mesh takes 0, 1, 2, 0 and the second starts at 1.
    uint32_t next = 0;
    for (uint32_t m = 0; m < meshes; ++m) {
        auto* mesh = new CAnimMesh;
        for (uint32_t s = 0; s < sectionsPerMesh; ++s) {
            std::vector<SBenchRigidVertex> data(perSection);
            for (uint32_t i = 0; i < perSection; ++i) {
                data[i] = SBenchRigidVertex{};
                // Rows of 100 vertices, 0.01 apart: vertex 250 sits 0.5 along and 0.02 up. A row
                // is 0.99 long, so meshes one unit apart do not overlap, and each section has its
                // own z.
                data[i].position[0] = float(m) + 0.01f * float(i % 100);
                data[i].position[1] = 0.01f * float(i / 100);
                data[i].position[2] = float(s);
                data[i].position[3] = 1.0f;
                data[i].normal[2] = 1.0f;
                data[i].uv[0] = float(i % 100) / 100.0f;
            }
            auto* section = new CAnimMeshSection;
            section->vertexBuffer = MakeBenchVertexBuffer(data.data(), perSection, sizeof(SBenchRigidVertex), false);
            section->indexBuffers.push_back(MakeBenchStrip(perSection));
            section->material = AddAnimReference(made[next++ % materials]);
            mesh->sections.push_back(section);
        }
        scene->meshes.push_back(mesh);
        CAnimNode* node = MakeBenchNode(name + "Mesh" + std::to_string(m), root);
        node->objectKind = ANIM_NODE_OBJECT_MESH;
        node->object = AddAnimReference(mesh);
    }
    scene->rootNode = root;
    auto* file = new CAnimRootContainer;
    file->scene = scene;
    return file;
}

// Writes the file and lets the root go; false with error set when it could
// not be written.
inline bool WriteBenchModel(const std::string& path, CAnimRootContainer* root, std::string& error)
{
    // The result is kept first because the root must live until the write is done. It is released
    // after a failure too, so the caller must not use root again in either case.
    const bool written = WriteHkbFile(path, HKB_CURRENT_VERSION, root, error);
    root->RemoveReference();
    return written;
}
} // namespace bench_anim
