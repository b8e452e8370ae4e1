/*
 * Turns a mesh section's vertices and indices into the numbered copies that shader instancing
 * draws. A format is first mapped to its instancing layout, and that layout's size gives the
 * output stride. The vertex writer then walks the layout and looks each element up in the
 * section's own one. Raising indices is a separate step that knows no formats, so the caller must
 * raise by the vertex offset at which it placed the copy.
 */
#include "engine/Batching/ModelBatchGeometry.h"

#include "engine/Animation/MeshVertexFormats.h"
#include "engine/Renderer/GFXInputLayout.h"

#include <cstring>

namespace
{
const GFXInputElement* FindSameElement(const GFXInputElement* elements, const GFXInputElement& wanted)
{
    // Nothing passes a length: only the end marker stops the walk, so the list must be closed with
    // one.
    for (const GFXInputElement* element = elements; !IsInputElementEnd(*element); ++element) {
        if (element->usage == wanted.usage && element->usageIndex == wanted.usageIndex) {
            return element;
        }
    }
    return nullptr;
}

bool IsInstanceNumber(const GFXInputElement& element)
{
    return element.usage == GFXDECLUSAGE_TEXCOORD && element.usageIndex == 1;
}
} // namespace

int32_t GetModelBatchInstancingFormat(int32_t format)
{
    constexpr int32_t RANGED_FORMAT = 5;
    if (format == RANGED_FORMAT) {
        return 0;
    }
    return GetMeshVertexInstancingElements(format) != nullptr ? format : -1;
}

uint32_t GetModelBatchInstancingStride(int32_t format)
{
    const GFXInputElement* elements = GetMeshVertexInstancingElements(GetModelBatchInstancingFormat(format));
    return elements != nullptr ? GetInputLayoutVertexSize(elements, 0) : 0;
}

bool WriteModelBatchInstanceCopy(int32_t format, const uint8_t* source, uint32_t sourceStride,
                                 uint32_t vertexCount, uint32_t copy, uint8_t* out)
{
    const GFXInputElement* target = GetMeshVertexInstancingElements(GetModelBatchInstancingFormat(format));
    const GFXInputElement* own = GetMeshVertexElements(format);
    // The null tests must come first, since the stride test reads own.
    if (target == nullptr || own == nullptr || source == nullptr || out == nullptr ||
        sourceStride < GetInputLayoutVertexSize(own, 0)) {
        return false;
    }
    const uint32_t stride = GetInputLayoutVertexSize(target, 0);
    const float copyNumber = float(copy);
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex) {
        const uint8_t* from = source + size_t(vertex) * sourceStride;
        uint8_t* to = out + size_t(vertex) * stride;
        // Cleared first because the loop below skips elements it cannot fill, and those must read
        // as zero.
        std::memset(to, 0, stride);
        for (const GFXInputElement* element = target; !IsInputElementEnd(*element); ++element) {
            // Tested before the lookup, so a TEXCOORD1 of the section's own never replaces the
            // copy number.
            if (IsInstanceNumber(*element)) {
                std::memcpy(to + element->offset, &copyNumber, sizeof(copyNumber));
                continue;
            }
            const GFXInputElement* found = FindSameElement(own, *element);
            if (found == nullptr) {
                continue;
            }
            const uint32_t bytes = GetDeclTypeSize(element->type);
            // Bytes are copied without conversion, so only the sizes have to agree; an element of
            // another size stays zero.
            if (GetDeclTypeSize(found->type) == bytes) {
                std::memcpy(to + element->offset, from + found->offset, bytes);
            }
        }
    }
    return true;
}

bool ModelBatchCopiesNeed32BitIndices(uint32_t vertexCount, uint32_t copies)
{
    // Multiplied in 64 bits so that the product cannot wrap. With 4 vertices, 16384 copies make
    // 65536 vertices, whose last index 65535 still fits 16 bits; one more copy does not.
    return uint64_t(vertexCount) * copies > 0x10000u;
}

void WriteModelBatchRaisedIndices(const void* source, bool source32, uint32_t indexCount, uint32_t raise, void* out,
                                  bool out32)
{
    for (uint32_t i = 0; i < indexCount; ++i) {
        const uint32_t index = source32 ? static_cast<const uint32_t*>(source)[i]
                                        : static_cast<const uint16_t*>(source)[i];
        const uint32_t raised = index + raise;
        if (out32) {
            static_cast<uint32_t*>(out)[i] = raised;
        } else {
            // Keeps the low 16 bits only: a raised index of 65536 would become 0, so the caller
            // must choose 32-bit output beforehand.
            static_cast<uint16_t*>(out)[i] = uint16_t(raised);
        }
    }
}
