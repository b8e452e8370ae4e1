#pragma once

#include <cstdint>

// The engine's description of a vertex layout: a list of input elements, one
// per vertex attribute, ended by the end element. Lists are stored and copied
// as plain arrays of eight 32-bit words an element.

using GFXDECLTYPE = uint32_t;
constexpr GFXDECLTYPE GFXDECLTYPE_UNUSED = 0;
constexpr GFXDECLTYPE GFXDECLTYPE_FLOAT1 = 1;
constexpr GFXDECLTYPE GFXDECLTYPE_FLOAT2 = 2;
constexpr GFXDECLTYPE GFXDECLTYPE_FLOAT3 = 3;
constexpr GFXDECLTYPE GFXDECLTYPE_FLOAT4 = 4;
constexpr GFXDECLTYPE GFXDECLTYPE_D3DCOLOR = 5;   // four bytes, B G R A in memory
constexpr GFXDECLTYPE GFXDECLTYPE_FLOAT16_2 = 6;
constexpr GFXDECLTYPE GFXDECLTYPE_FLOAT16_4 = 7;
constexpr GFXDECLTYPE GFXDECLTYPE_SHORT2 = 8;
constexpr GFXDECLTYPE GFXDECLTYPE_SHORT2N = 9;
constexpr GFXDECLTYPE GFXDECLTYPE_SHORT4 = 10;
constexpr GFXDECLTYPE GFXDECLTYPE_SHORT4N = 11;
constexpr GFXDECLTYPE GFXDECLTYPE_USHORT2N = 12;
constexpr GFXDECLTYPE GFXDECLTYPE_USHORT4N = 13;
constexpr GFXDECLTYPE GFXDECLTYPE_UDEC3 = 14;
constexpr GFXDECLTYPE GFXDECLTYPE_DEC3N = 15;
constexpr GFXDECLTYPE GFXDECLTYPE_UBYTE4 = 16;
constexpr GFXDECLTYPE GFXDECLTYPE_UBYTE4N = 17;

using GFXDECLUSAGE = uint32_t;
constexpr GFXDECLUSAGE GFXDECLUSAGE_POSITION = 0;
constexpr GFXDECLUSAGE GFXDECLUSAGE_BLENDWEIGHT = 1;
constexpr GFXDECLUSAGE GFXDECLUSAGE_BLENDINDICES = 2;
constexpr GFXDECLUSAGE GFXDECLUSAGE_NORMAL = 3;
constexpr GFXDECLUSAGE GFXDECLUSAGE_PSIZE = 4;
constexpr GFXDECLUSAGE GFXDECLUSAGE_TEXCOORD = 5;
constexpr GFXDECLUSAGE GFXDECLUSAGE_TANGENT = 6;
constexpr GFXDECLUSAGE GFXDECLUSAGE_BINORMAL = 7;
constexpr GFXDECLUSAGE GFXDECLUSAGE_TESSFACTOR = 8;
constexpr GFXDECLUSAGE GFXDECLUSAGE_POSITIONT = 9;
constexpr GFXDECLUSAGE GFXDECLUSAGE_COLOR = 10;
constexpr GFXDECLUSAGE GFXDECLUSAGE_FOG = 11;

using GFXDECLMETHOD = uint32_t;
constexpr GFXDECLMETHOD GFXDECLMETHOD_DEFAULT = 0;
constexpr GFXDECLMETHOD GFXDECLMETHOD_PARTIALU = 1;
constexpr GFXDECLMETHOD GFXDECLMETHOD_PARTIALV = 2;
constexpr GFXDECLMETHOD GFXDECLMETHOD_CROSSUV = 3;
constexpr GFXDECLMETHOD GFXDECLMETHOD_UV = 4;
constexpr GFXDECLMETHOD GFXDECLMETHOD_LOOKUP = 5;
constexpr GFXDECLMETHOD GFXDECLMETHOD_LOOKUPPRESAMPLED = 6;

// The end element has usage and usage index 0xFFFFFFFF (the engine writes
// all eight words so); any element with both is taken as the end.
constexpr uint32_t GFX_INPUT_ELEMENT_END = 0xFFFFFFFFu;

// The longest list the renderer converts, end element not counted.
constexpr uint32_t GFX_MAX_INPUT_ELEMENTS = 64;

struct GFXInputElement
{
    uint32_t usage = GFXDECLUSAGE_POSITION;
    uint32_t usageIndex = 0;
    uint32_t type = GFXDECLTYPE_UNUSED;
    uint32_t stream = 0;
    uint32_t offset = 0;      // bytes from the start of the vertex in its stream
    uint32_t method = GFXDECLMETHOD_DEFAULT;
    // Per-vertex data (1) and its instance step (0): what the renderer writes
    // into elements it reads back from the device.
    uint32_t slotClass = 1;
    uint32_t instanceStepRate = 0;
};
static_assert(sizeof(GFXInputElement) == 32);

constexpr GFXInputElement GFXInputElementEnd()
{
    return GFXInputElement{GFX_INPUT_ELEMENT_END, GFX_INPUT_ELEMENT_END, GFX_INPUT_ELEMENT_END,
                           GFX_INPUT_ELEMENT_END, GFX_INPUT_ELEMENT_END, GFX_INPUT_ELEMENT_END,
                           GFX_INPUT_ELEMENT_END, GFX_INPUT_ELEMENT_END};
}

constexpr bool IsInputElementEnd(const GFXInputElement& element)
{
    return element.usage == GFX_INPUT_ELEMENT_END && element.usageIndex == GFX_INPUT_ELEMENT_END;
}

// An element of stream 0 for the common case.
constexpr GFXInputElement MakeInputElement(GFXDECLUSAGE usage, uint32_t usageIndex, GFXDECLTYPE type,
                                           uint32_t offset, uint32_t stream = 0)
{
    return GFXInputElement{usage, usageIndex, type, stream, offset, GFXDECLMETHOD_DEFAULT, 1, 0};
}

// Bytes of one value of the type: 4, 8, 12 or 16 for the known types 1..17,
// 0 for anything else (UNUSED included).
uint32_t GetDeclTypeSize(GFXDECLTYPE type);

// The elements before the end element, looking at no more than maxElements;
// -1 when there is no end element among them or the list is null.
int32_t CountInputElements(const GFXInputElement* elements, uint32_t maxElements = GFX_MAX_INPUT_ELEMENTS + 1);

// Bytes one vertex takes in the stream: the sizes of the elements of that
// stream (of every stream when stream is negative) before the end element,
// looking at no more than 65 elements. 0 for a null list.
uint32_t GetInputLayoutVertexSize(const GFXInputElement* elements, int32_t stream);
