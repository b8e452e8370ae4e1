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
    CAnimRootContainer* testBar = MakeTestBar();
    const std::vector<uint8_t> bytes = EncodeHkb(HKB_CURRENT_VERSION, testBar);
    testBar->RemoveReference();
    if (!CheckReadable("TestBar.hkb", bytes)) {
        return 1;
    }
    return WriteFile(std::filesystem::path(folders.out) / "Models" / "TestBar.hkb", bytes) ? 0 : 1;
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
