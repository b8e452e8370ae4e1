/*
 * Blends a container's skinned mesh on the CPU into a plain copy that has no blend elements.
 * MakeSoftwareSkinTarget clones such a copy once, and BlendSoftwareSkin then fills its positions
 * and normals for the pose the bone matrices hold at that moment. Both learn where the elements
 * lie through ReadLayout, which turns a vertex declaration into checked byte offsets. The source
 * vertices are only read, so blending again starts from the unposed mesh and not from the last
 * result.
 */
#include "tools/rendercheck/SoftwareSkin.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/Vector3.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshBuffer.h"
#include "engine/Renderer/IGFXMeshContainer.h"
#include "engine/Renderer/IGFXSkinInfo.h"
#include "engine/Renderer/IRenderer.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// An empty palette slot of a bone combination.
constexpr uint32_t NO_BONE = 0xFFFFFFFFu;
// Influences a vertex of an indexed-blended mesh has at most (four slots).
constexpr uint32_t MAX_INFLUENCES = 4;

// The offsets are signed so that -1 can mark an absent element; fits in ReadLayout lets such an
// offset pass, and a reader must test it before adding it to a vertex pointer.
struct SSkinLayout
{
    int32_t position = -1;   // byte offsets in a vertex; -1 when absent
    int32_t normal = -1;
    int32_t weights = -1;
    int32_t indices = -1;
    uint32_t weightCount = 0;
    uint32_t stride = 0;
};

// Reads the offsets of the elements skinning uses; false when the position
// is not three floats or the blend elements have types skinning cannot read.
bool ReadLayout(IGFXMesh& mesh, SSkinLayout& layout)
{
    GFXInputElement elements[GFX_MAX_INPUT_ELEMENTS + 1];
    if (FAILED(mesh.GetDeclaration(elements))) {
        return false;
    }
    layout = SSkinLayout{};
    layout.stride = mesh.GetNumBytesPerVertex();
    for (const GFXInputElement* element = elements; !IsInputElementEnd(*element); ++element) {
        if (element->stream != 0 || element->usageIndex != 0) {
            continue;
        }
        if (element->usage == GFXDECLUSAGE_POSITION && element->type == GFXDECLTYPE_FLOAT3) {
            layout.position = int32_t(element->offset);
        } else if (element->usage == GFXDECLUSAGE_NORMAL && element->type == GFXDECLTYPE_FLOAT3) {
            // A normal of another type is passed over and counts as absent, while a position of
            // another type leaves its offset at -1 and fails the test at the end.
            layout.normal = int32_t(element->offset);
        } else if (element->usage == GFXDECLUSAGE_BLENDWEIGHT) {
            if (element->type < GFXDECLTYPE_FLOAT1 || element->type > GFXDECLTYPE_FLOAT3) {
                return false;
            }
            layout.weights = int32_t(element->offset);
            // Relies on the float types having consecutive values: FLOAT1 gives 1 weight, FLOAT3
            // gives 3, and with the unstored one that makes the 4 influences the arrays in
            // BlendSoftwareSkin hold.
            layout.weightCount = element->type - GFXDECLTYPE_FLOAT1 + 1;
        } else if (element->usage == GFXDECLUSAGE_BLENDINDICES) {
            if (element->type != GFXDECLTYPE_UBYTE4) {
                return false;
            }
            layout.indices = int32_t(element->offset);
        }
    }
    // Rejects an element that would reach past the vertex, so later copies by offset stay inside
    // the stride: with a stride of 32 a normal at 20 ends at 32 and fits, one at 24 would end at
    // 36 and does not.
    const auto fits = [&](int32_t offset, uint32_t bytes) {
        return offset < 0 || uint32_t(offset) + bytes <= layout.stride;
    };
    return layout.position >= 0 && fits(layout.position, 12) && fits(layout.normal, 12) &&
           fits(layout.weights, 4 * layout.weightCount) && fits(layout.indices, 4);
}

SVector3 ReadVector(const uint8_t* vertex, int32_t offset)
{
    SVector3 value;
    std::memcpy(&value, vertex + offset, sizeof(value));
    return value;
}

void AddScaled(SVector3& sum, const SVector3& value, float weight)
{
    sum.x += value.x * weight;
    sum.y += value.y * weight;
    sum.z += value.z * weight;
}
} // namespace

HRESULT MakeSoftwareSkinTarget(IRenderer& renderer, IGFXMeshContainer& container, SmartPtr<IGFXMesh>& target)
{
    target.Reset();
    IGFXMesh* source = container.GetSkinnedMesh();
    SSkinLayout layout;
    if (source == nullptr || !ReadLayout(*source, layout)) {
        EchoDebugMessage("ERROR: rendercheck: the container %s has no skinned mesh that can be blended",
                         container.GetName());
        return E_FAIL;
    }
    GFXInputElement elements[GFX_MAX_INPUT_ELEMENTS + 1];
    source->GetDeclaration(elements);
    // The copy keeps every element but the blend ones, packed again.
    GFXInputElement plain[GFX_MAX_INPUT_ELEMENTS + 1];
    uint32_t count = 0;
    uint32_t offset = 0;
    for (const GFXInputElement* element = elements; !IsInputElementEnd(*element); ++element) {
        if (element->usage == GFXDECLUSAGE_BLENDWEIGHT || element->usage == GFXDECLUSAGE_BLENDINDICES ||
            element->stream != 0) {
            continue;
        }
        const uint32_t bytes = GetDeclTypeSize(element->type);
        if (bytes == 0) {
            continue;
        }
        plain[count] = *element;
        // Offsets are counted anew to close the gap the blend elements leave. Position at 0, two
        // weights at 12, indices at 20, normal at 24 and a two-float texture coordinate at 36
        // become position 0, normal 12, texture coordinate 24, and the stride falls from 44 to 32.
        plain[count].offset = offset;
        offset += bytes;
        ++count;
    }
    plain[count] = GFXInputElementEnd();
    IGFXMesh* copy = nullptr;
    const HRESULT hr = renderer.CloneMesh(GFXMESH_MANAGED | (source->GetOptions() & GFXMESH_32BIT), plain, -1,
                                          source, &copy);
    if (FAILED(hr) || copy == nullptr) {
        EchoDebugMessage("ERROR: rendercheck: the skinned mesh of %s could not be copied (0x%08X)",
                         container.GetName(), uint32_t(hr));
        return FAILED(hr) ? hr : E_FAIL;
    }
    target.Attach(copy);
    return S_OK;
}

HRESULT BlendSoftwareSkin(IGFXMeshContainer& container, IGFXMesh& target)
{
    IGFXMesh* source = container.GetSkinnedMesh();
    IGFXSkinInfo* skin = container.GetSkinInfo();
    IGFXMeshBuffer* table = container.GetBoneCombinationTable();
    SSkinLayout from;
    SSkinLayout to;
    if (source == nullptr || skin == nullptr || table == nullptr || !ReadLayout(*source, from) ||
        !ReadLayout(target, to) || target.GetNumVertices() != source->GetNumVertices()) {
        EchoDebugMessage("ERROR: rendercheck: the container %s cannot be skinned on the CPU", container.GetName());
        return E_FAIL;
    }
    const uint32_t combinationCount = container.GetNumBoneCombinations();
    const auto* combinations = static_cast<const GFXBoneCombination*>(table->GetBufferPointer());
    if (combinations == nullptr || table->GetBufferSize() < combinationCount * sizeof(GFXBoneCombination)) {
        EchoDebugMessage("ERROR: rendercheck: the bone combinations of %s are cut short", container.GetName());
        return E_FAIL;
    }

    // Each bone moves a vertex from the model's pose (its offset) to where
    // its frame now stands.
    const uint32_t boneCount = skin->GetNumBones();
    // All bone matrices are worked out before any buffer is locked, so an unlinked bone can return
    // here with nothing to unlock.
    std::vector<GFXMatrix> bones(boneCount);
    for (uint32_t bone = 0; bone < boneCount; ++bone) {
        const GFXMatrix* combined = container.GetBoneMatrixPointer(bone);
        if (combined == nullptr) {
            EchoDebugMessage("ERROR: rendercheck: bone %u of %s is linked to no frame", bone, container.GetName());
            return E_FAIL;
        }
        GFXMatrix offset;
        container.GetBoneOffset(&offset, bone);
        bones[bone] = GFXMatrixMultiply(offset, *combined);
    }

    const uint32_t vertexCount = source->GetNumVertices();
    const uint32_t paletteSize = container.GetPaletteSize();
    void* read = nullptr;
    if (FAILED(source->LockVertexBuffer(GFXLOCK_READ, &read))) {
        EchoDebugMessage("ERROR: rendercheck: the skinned mesh of %s cannot be read", container.GetName());
        return E_FAIL;
    }
    void* written = nullptr;
    if (FAILED(target.LockVertexBuffer(GFXLOCK_WRITE, &written))) {
        source->UnlockVertexBuffer();
        EchoDebugMessage("ERROR: rendercheck: the posed copy of %s cannot be written", container.GetName());
        return E_FAIL;
    }
    HRESULT result = S_OK;
    for (uint32_t c = 0; c < combinationCount && SUCCEEDED(result); ++c) {
        const GFXBoneCombination& combination = combinations[c];
        // The count is compared with what remains after the start, because start plus count could
        // wrap around in 32 bits. With 100 vertices, a start of 90 and a count of 20 fail as 20 >
        // 10.
        if (combination.vertexStart > vertexCount || combination.vertexCount > vertexCount - combination.vertexStart ||
            (combination.boneIds == nullptr && paletteSize > 0)) {
            EchoDebugMessage("ERROR: rendercheck: bone combination %u of %s lies outside its mesh", c,
                             container.GetName());
            result = E_FAIL;
            break;
        }
        // A vertex's indices are slots of its own combination's palette, not bone numbers, which
        // is why the vertices are walked combination by combination.
        for (uint32_t v = combination.vertexStart; v < combination.vertexStart + combination.vertexCount; ++v) {
            const uint8_t* vertex = static_cast<const uint8_t*>(read) + size_t(v) * from.stride;
            float weights[MAX_INFLUENCES] = {1.0f, 0.0f, 0.0f, 0.0f};
            uint8_t slots[MAX_INFLUENCES] = {0, 0, 0, 0};
            if (from.weights >= 0) {
                std::memcpy(weights, vertex + from.weights, sizeof(float) * from.weightCount);
            }
            if (from.indices >= 0) {
                std::memcpy(slots, vertex + from.indices, sizeof(slots));
            }
            const uint32_t influences = from.indices >= 0 ? from.weightCount + 1 : 1;
            const SVector3 position = ReadVector(vertex, from.position);
            const SVector3 normal = from.normal >= 0 ? ReadVector(vertex, from.normal) : SVector3{};
            SVector3 movedPosition;
            SVector3 movedNormal;
            float rest = 1.0f;
            for (uint32_t i = 0; i < influences; ++i) {
                // The last influence takes what is left. Stored weights 0.5 and 0.3 make three
                // influences: rest goes 1.0, 0.5, 0.2, and the third weighs 0.2. Without stored
                // weights the single influence gets the full 1.0.
                const float weight = i + 1 < influences ? weights[i] : rest;
                rest -= weight;
                // A slot past the palette is never looked up, so boneIds may be null when the
                // palette size is 0. NO_BONE is at least as large as any bone count, so one test
                // below drops both it and a bone number out of range.
                const uint32_t bone = slots[i] < paletteSize ? combination.boneIds[slots[i]] : NO_BONE;
                if (bone >= boneCount || weight == 0.0f) {
                    continue;
                }
                AddScaled(movedPosition, TransformCoord(bones[bone].m, position), weight);
                AddScaled(movedNormal, TransformNormal(bones[bone].m, normal), weight);
            }
            uint8_t* out = static_cast<uint8_t*>(written) + size_t(v) * to.stride;
            std::memcpy(out + to.position, &movedPosition, sizeof(movedPosition));
            if (to.normal >= 0 && from.normal >= 0) {
                // The weighted sum of unit normals can be shorter than 1: two at right angles with
                // weights of 0.5 give a length of about 0.71. Normals that cancel out have no
                // direction and are stored as they are, without a division by zero.
                const float length = std::sqrt(movedNormal.x * movedNormal.x + movedNormal.y * movedNormal.y +
                                               movedNormal.z * movedNormal.z);
                if (length > 0.0f) {
                    movedNormal = SVector3{movedNormal.x / length, movedNormal.y / length, movedNormal.z / length};
                }
                std::memcpy(out + to.normal, &movedNormal, sizeof(movedNormal));
            }
        }
    }
    // A malformed combination only breaks out of the loop, so both buffers are unlocked on success
    // and failure alike.
    target.UnlockVertexBuffer();
    source->UnlockVertexBuffer();
    return result;
}
