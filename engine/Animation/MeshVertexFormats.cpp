/*
 * Describes the mesh vertex formats as constant tables and writes single vertices in such layouts.
 * A format number indexes one table whose rows tie a name to an element list, its length and its
 * instancing list; the lookups share one range check and answer null, 0 or an empty string for a
 * number outside it. The clear and set functions work on raw memory at fixed offsets without
 * knowing the format, so the caller has to pick those that fit its vertex and provide enough room.
 */
#include "engine/Animation/MeshVertexFormats.h"

#include "engine/Renderer/GFXInputLayout.h"

#include <cstring>

namespace
{
// 32 bytes: position, normal and texture coordinate, the head that formats 1, 2, 4 and 5 begin
// with too.
constexpr GFXInputElement MESH_FORMAT0[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24),
    GFXInputElementEnd(),
};
// 64 bytes. Each offset is the one before plus that element's size: the tangent is at 24 + 8 = 32,
// the binormal at 32 + 16 = 48.
constexpr GFXInputElement MESH_FORMAT1[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24),
    MakeInputElement(GFXDECLUSAGE_TANGENT, 0, GFXDECLTYPE_FLOAT4, 32),
    MakeInputElement(GFXDECLUSAGE_BINORMAL, 0, GFXDECLTYPE_FLOAT4, 48),
    GFXInputElementEnd(),
};
// 96 bytes: format 1 with weights and indices behind it, at 64 and 80, which is not where the
// blend setters below write.
constexpr GFXInputElement MESH_FORMAT2[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24),
    MakeInputElement(GFXDECLUSAGE_TANGENT, 0, GFXDECLTYPE_FLOAT4, 32),
    MakeInputElement(GFXDECLUSAGE_BINORMAL, 0, GFXDECLTYPE_FLOAT4, 48),
    MakeInputElement(GFXDECLUSAGE_BLENDWEIGHT, 0, GFXDECLTYPE_FLOAT4, 64),
    MakeInputElement(GFXDECLUSAGE_BLENDINDICES, 0, GFXDECLTYPE_FLOAT4, 80),
    GFXInputElementEnd(),
};
// The channels the name lists, in its order: a skinned tangent-space vertex
// without texture coordinates. The model batch copies as many elements as
// the format's count says, so the list must hold them all.
constexpr GFXInputElement MESH_FORMAT3[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TANGENT, 0, GFXDECLTYPE_FLOAT4, 24),
    MakeInputElement(GFXDECLUSAGE_BINORMAL, 0, GFXDECLTYPE_FLOAT4, 40),
    MakeInputElement(GFXDECLUSAGE_BLENDWEIGHT, 0, GFXDECLTYPE_FLOAT4, 56),
    MakeInputElement(GFXDECLUSAGE_BLENDINDICES, 0, GFXDECLTYPE_FLOAT4, 72),
    GFXInputElementEnd(),
};
// 64 bytes like format 1, but with weights at 32 and indices at 48 where that one has tangent and
// binormal. The blend setters below write at these offsets.
constexpr GFXInputElement MESH_FORMAT4[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24),
    MakeInputElement(GFXDECLUSAGE_BLENDWEIGHT, 0, GFXDECLTYPE_FLOAT4, 32),
    MakeInputElement(GFXDECLUSAGE_BLENDINDICES, 0, GFXDECLTYPE_FLOAT4, 48),
    GFXInputElementEnd(),
};
// 36 bytes: format 0 followed by one float at 32, the range value.
constexpr GFXInputElement MESH_FORMAT5[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT1, 32),
    GFXInputElementEnd(),
};

// The shader-instancing copies: the instance number (TEXCOORD1) follows the
// texture coordinate, and what the section vertex had behind it moves back.
constexpr GFXInputElement MESH_INSTANCED0[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT1, 32),
    GFXInputElementEnd(),
};
// 68 bytes: the 4-byte number at 32 moves the tangent from 32 to 36 and the binormal from 48 to
// 52.
constexpr GFXInputElement MESH_INSTANCED1[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT1, 32),
    MakeInputElement(GFXDECLUSAGE_TANGENT, 0, GFXDECLTYPE_FLOAT4, 36),
    MakeInputElement(GFXDECLUSAGE_BINORMAL, 0, GFXDECLTYPE_FLOAT4, 52),
    GFXInputElementEnd(),
};
// 100 bytes: as in the list above, and the weights move from 64 to 68, the indices from 80 to 84.
constexpr GFXInputElement MESH_INSTANCED2[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT1, 32),
    MakeInputElement(GFXDECLUSAGE_TANGENT, 0, GFXDECLTYPE_FLOAT4, 36),
    MakeInputElement(GFXDECLUSAGE_BINORMAL, 0, GFXDECLTYPE_FLOAT4, 52),
    MakeInputElement(GFXDECLUSAGE_BLENDWEIGHT, 0, GFXDECLTYPE_FLOAT4, 68),
    MakeInputElement(GFXDECLUSAGE_BLENDINDICES, 0, GFXDECLTYPE_FLOAT4, 84),
    GFXInputElementEnd(),
};
constexpr GFXInputElement MESH_INSTANCED3[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT1, 24),
    GFXInputElementEnd(),
};
// 68 bytes: weights move from 32 to 36 and indices from 48 to 52, so the blend setters below do
// not fit this layout.
constexpr GFXInputElement MESH_INSTANCED4[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT1, 32),
    MakeInputElement(GFXDECLUSAGE_BLENDWEIGHT, 0, GFXDECLTYPE_FLOAT4, 36),
    MakeInputElement(GFXDECLUSAGE_BLENDINDICES, 0, GFXDECLTYPE_FLOAT4, 52),
    GFXInputElementEnd(),
};

// One row of the format table. Its pointers refer to constants that last as long as the program,
// so a caller may keep what the lookups return.
struct SMeshVertexFormat
{
    const char* name;
    const GFXInputElement* elements;
    int32_t elementCount;   // before the end element
    const GFXInputElement* instancing;
};

// Taking the array by reference lets the compiler deduce N; a plain pointer would not compile. N
// includes the end element, so one is taken off: MESH_FORMAT0 has 4 entries and counts 3.
template <size_t N>
constexpr int32_t CountMeshElements(const GFXInputElement (&)[N])
{
    return int32_t(N) - 1;
}

// The row's position is the format number, so the order matters. A row too many does not compile,
// while a missing one would leave null pointers in the last place.
constexpr SMeshVertexFormat MESH_VERTEX_FORMATS[MESH_VERTEX_FORMAT_COUNT] = {
    {"P4N4C1T2", MESH_FORMAT0, CountMeshElements(MESH_FORMAT0), MESH_INSTANCED0},
    {"P4N4T4B4C1T2", MESH_FORMAT1, CountMeshElements(MESH_FORMAT1), MESH_INSTANCED1},
    {"P4N4T4B4W4I4C1Q2", MESH_FORMAT2, CountMeshElements(MESH_FORMAT2), MESH_INSTANCED2},
    {"P4N4T4B4W4I4Q4", MESH_FORMAT3, CountMeshElements(MESH_FORMAT3), MESH_INSTANCED3},
    {"P4N4W4I4C1Q2", MESH_FORMAT4, CountMeshElements(MESH_FORMAT4), MESH_INSTANCED4},
    {"P4N4C1T2R1", MESH_FORMAT5, CountMeshElements(MESH_FORMAT5), nullptr},
};

const SMeshVertexFormat* FindMeshVertexFormat(int32_t format)
{
    if (format < 0 || format >= MESH_VERTEX_FORMAT_COUNT) {
        return nullptr;
    }
    return &MESH_VERTEX_FORMATS[format];
}

// These are format 4's offsets. In format 2 the tangent is at 32 and the binormal at 48, so blend
// data written here would replace them.
constexpr uint32_t MESH_BLEND_WEIGHTS_AT = 32;
constexpr uint32_t MESH_BLEND_INDICES_AT = 48;
// The same number as for the blend weights: the two belong to different formats, 5 and 4, and
// would overwrite each other in one vertex.
constexpr uint32_t MESH_RANGE_VALUE_AT = 32;

// The offset is in bytes, the count in floats. memcpy puts no alignment demand on the vertex
// pointer.
void WriteMakeInputElement(void* vertex, uint32_t offset, const float* values, size_t count)
{
    std::memcpy(static_cast<uint8_t*>(vertex) + offset, values, count * sizeof(float));
}
} // namespace

const GFXInputElement* GetMeshVertexElements(int32_t format)
{
    const SMeshVertexFormat* found = FindMeshVertexFormat(format);
    return found != nullptr ? found->elements : nullptr;
}

// Null has two causes: a number out of range, or format 5, whose row has no instancing list.
const GFXInputElement* GetMeshVertexInstancingElements(int32_t format)
{
    const SMeshVertexFormat* found = FindMeshVertexFormat(format);
    return found != nullptr ? found->instancing : nullptr;
}

// The end element is not counted: format 2 gives 7.
int32_t GetMeshVertexElementCount(int32_t format)
{
    const SMeshVertexFormat* found = FindMeshVertexFormat(format);
    return found != nullptr ? found->elementCount : 0;
}

const char* GetMeshVertexFormatName(int32_t format)
{
    const SMeshVertexFormat* found = FindMeshVertexFormat(format);
    return found != nullptr ? found->name : "";
}

// 32 bytes are position, normal and texture coordinate, 12 + 12 + 8, which is a whole vertex of
// format 0.
void ClearMeshVertex32(void* vertex)
{
    std::memset(vertex, 0, 32);
}

// Writes 36 bytes, the size of format 5. The range value becomes -1 and not 0, so a cleared vertex
// does not carry the index of mesh 0.
void ClearMeshVertexRanged(void* vertex)
{
    ClearMeshVertex32(vertex);
    SetMeshVertexRangeValue(vertex, -1.0f);
}

// The size of formats 1 and 4; in a format 2 vertex the weights and indices, from byte 64 on, keep
// their old content.
void ClearMeshVertex64(void* vertex)
{
    std::memset(vertex, 0, 64);
}

void SetMeshVertexPosition(void* vertex, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    WriteMakeInputElement(vertex, 0, values, 3);
}

// The normal is at 12 in every format, as the position is at 0, so these two setters fit them all.
void SetMeshVertexNormal(void* vertex, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    WriteMakeInputElement(vertex, 12, values, 3);
}

// Fits every format but 3, which has its tangent at 24.
void SetMeshVertexTexCoord(void* vertex, float u, float v)
{
    const float values[2] = {u, v};
    WriteMakeInputElement(vertex, 24, values, 2);
}

void SetMeshVertexRangeValue(void* vertex, float value)
{
    WriteMakeInputElement(vertex, MESH_RANGE_VALUE_AT, &value, 1);
}

// Stores the four weights as given, without scaling them to a sum of 1.
void SetMeshVertexBlendWeights(void* vertex, const float weights[4])
{
    WriteMakeInputElement(vertex, MESH_BLEND_WEIGHTS_AT, weights, 4);
}

// Fills the same place as the float setter. A byte of 128 becomes 0.5 and 255 becomes 0.99609375,
// so bytes that add up to 255 give weights that add up to 0.99609375.
void SetMeshVertexBlendWeightBytes(void* vertex, const uint8_t weights[4])
{
    // 1/256, not 1/255: the scale the model batch's conversion uses too, so
    // both paths give a full byte the same weight, just below 1.
    const float values[4] = {float(weights[0]) * 0.00390625f, float(weights[1]) * 0.00390625f,
                             float(weights[2]) * 0.00390625f, float(weights[3]) * 0.00390625f};
    WriteMakeInputElement(vertex, MESH_BLEND_WEIGHTS_AT, values, 4);
}

void SetMeshVertexBlendIndices(void* vertex, const float indices[4])
{
    WriteMakeInputElement(vertex, MESH_BLEND_INDICES_AT, indices, 4);
}

// Indices are converted without scaling, byte 7 becoming 7.0, because the layout declares them as
// floats.
void SetMeshVertexBlendIndexBytes(void* vertex, const uint8_t indices[4])
{
    const float values[4] = {float(indices[0]), float(indices[1]), float(indices[2]), float(indices[3])};
    WriteMakeInputElement(vertex, MESH_BLEND_INDICES_AT, values, 4);
}
