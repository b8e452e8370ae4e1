/*
 * Measures vertex layouts held as lists closed by an end element: one function sizes a single
 * type, one finds a list's length, and one adds up the type sizes for a stream.
 */
#include "engine/Renderer/GFXInputLayout.h"

namespace
{
// A list without an end element is read no further than this.
constexpr uint32_t MAX_SIZED_ELEMENTS = GFX_MAX_INPUT_ELEMENTS + 1;
} // namespace

uint32_t GetDeclTypeSize(GFXDECLTYPE type)
{
    switch (type) {
    case GFXDECLTYPE_FLOAT2:
    case GFXDECLTYPE_FLOAT16_4:
    case GFXDECLTYPE_SHORT4:
    case GFXDECLTYPE_SHORT4N:
    case GFXDECLTYPE_USHORT4N:
        return 8;
    case GFXDECLTYPE_FLOAT3:
        return 12;
    case GFXDECLTYPE_FLOAT4:
        return 16;
    default:
        break;
    }
    // The types of 1..17 not listed above all take four bytes; 0 and 18 fall outside the range and
    // give 0.
    return (type >= GFXDECLTYPE_FLOAT1 && type <= GFXDECLTYPE_UBYTE4N) ? 4 : 0;
}

int32_t CountInputElements(const GFXInputElement* elements, uint32_t maxElements)
{
    if (elements == nullptr) {
        return -1;
    }
    for (uint32_t i = 0; i < maxElements; ++i) {
        if (IsInputElementEnd(elements[i])) {
            return int32_t(i);
        }
    }
    return -1;
}

uint32_t GetInputLayoutVertexSize(const GFXInputElement* elements, int32_t stream)
{
    if (elements == nullptr) {
        return 0;
    }
    uint32_t size = 0;
    // The bound is tested first, so elements[65] is never read. Offsets play no part: FLOAT3 plus
    // D3DCOLOR gives 12 + 4 = 16, whatever gap lies between them.
    for (uint32_t i = 0; i < MAX_SIZED_ELEMENTS && !IsInputElementEnd(elements[i]); ++i) {
        if (stream < 0 || elements[i].stream == uint32_t(stream)) {
            size += GetDeclTypeSize(elements[i].type);
        }
    }
    return size;
}
