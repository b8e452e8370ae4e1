/*
 * Computes the memory layout of pixel formats and vertices, and maps vertex usages to shader
 * attribute locations. Level sizes build on the pitch, which builds on the bytes per pixel or per
 * DXT block. FVF codes are expanded into declaration elements, and the vertex size is read back
 * from the last of them. The location, name and alias functions describe one numbering and have to
 * change together. Two small matrix helpers stand apart from the rest.
 */
#include "platform/gfx/IGfxDevice.h"

#include <algorithm>

// Sizes of formats, vertex types and FVF layouts, and the vertex attribute
// locations programs are linked with.
namespace platform
{
// Only the diagonal is written; the zeros elsewhere have to come from D3DMATRIX's own default
// construction.
D3DMATRIX MakeIdentityMatrix()
{
    D3DMATRIX matrix;
    for (int index = 0; index < 4; ++index) {
        matrix.m[index][index] = 1.0f;
    }
    return matrix;
}

// Computes a * b. With Direct3D's row vectors that applies a first, then b. The sum goes into a
// local, so the result may be assigned back to either argument.
D3DMATRIX MultiplyMatrices(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row][k] * b.m[k][column];
            }
            result.m[row][column] = sum;
        }
    }
    return result;
}

// Returns 0 for a format not listed, and for the DXT formats, which have no whole number of bytes
// per pixel in general; GetFormatPitch handles those by block.
uint32_t GetFormatBytesPerPixel(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_G16R16:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_A2W10V10U10:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D24FS8:
    case D3DFMT_D32F_LOCKABLE:
    case D3DFMT_D32_LOCKABLE:
    case D3DFMT_INDEX32:
    case D3DFMT_G16R16F:
    case D3DFMT_R32F: return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8P8:
    case D3DFMT_A8L8:
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
    case D3DFMT_D16:
    case D3DFMT_L16:
    case D3DFMT_INDEX16:
    case D3DFMT_R16F:
    case D3DFMT_CxV8U8: return 2;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_P8:
    case D3DFMT_L8:
    case D3DFMT_A4L4:
    case D3DFMT_S8_LOCKABLE: return 1;
    case D3DFMT_A16B16G16R16:
    case D3DFMT_Q16W16V16U16:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F: return 8;
    case D3DFMT_A32B32G32R32F: return 16;
    default: return 0;
    }
}

bool IsBlockCompressedFormat(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

bool IsDepthStencilFormat(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D32:
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D16:
    case D3DFMT_D32F_LOCKABLE:
    case D3DFMT_D24FS8:
    case D3DFMT_D32_LOCKABLE:
    case D3DFMT_S8_LOCKABLE: return true;
    default: return false;
    }
}

uint32_t GetFormatPitch(D3DFORMAT format, uint32_t width)
{
    if (IsBlockCompressedFormat(format)) {
        // DXT stores 4x4 blocks, so a partial block counts as a whole one: DXT1 at width 10 gives
        // (10 + 3) / 4 = 3 blocks, 24 bytes. The minimum of one block matters only for width 0.
        const uint32_t blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
        return std::max(1u, (width + 3) / 4) * blockBytes;
    }
    // Rows are packed with no alignment padding: R8G8B8 at width 5 is 15 bytes.
    return width * GetFormatBytesPerPixel(format);
}

uint32_t GetFormatLevelSize(D3DFORMAT format, uint32_t width, uint32_t height)
{
    // For DXT the pitch covers a row of blocks, so rows are counted in blocks too: DXT5 at 10x6 is
    // 48 bytes * 2 rows = 96.
    const uint32_t rows = IsBlockCompressedFormat(format) ? std::max(1u, (height + 3) / 4) : height;
    return GetFormatPitch(format, width) * rows;
}

uint32_t GetFullMipLevelCount(uint32_t width, uint32_t height, uint32_t depth)
{
    // The largest dimension sets the chain length, halving and rounding down to 1: 256x64 gives 9
    // levels, 5x5 gives 3 (5, 2, 1). The 1u makes all-zero dimensions give one level.
    uint32_t largest = std::max({width, height, depth, 1u});
    uint32_t levels = 1;
    while (largest > 1) {
        largest /= 2;
        ++levels;
    }
    return levels;
}

uint32_t GetDeclTypeSize(D3DDECLTYPE type)
{
    switch (type) {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
    case D3DDECLTYPE_FLOAT16_2: return 4;
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4: return 8;
    default: return 0;
    }
}

// Appends elements in the fixed FVF order, each starting where the one before ended, all in stream
// 0. Without a recognised position it returns false and leaves the list empty, with no end marker.
bool MakeDeclarationFromFVF(uint32_t fvf, std::vector<D3DVERTEXELEMENT9>& elements)
{
    elements.clear();
    uint16_t offset = 0;
    auto add = [&](D3DDECLTYPE type, D3DDECLUSAGE usage, uint8_t usageIndex) {
        elements.push_back(D3DVERTEXELEMENT9{0, offset, type, D3DDECLMETHOD_DEFAULT, usage, usageIndex});
        offset = uint16_t(offset + GetDeclTypeSize(type));
    };
    const uint32_t position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZRHW) {
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
    } else if (position == D3DFVF_XYZW) {
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
    } else if (position >= D3DFVF_XYZ && position <= D3DFVF_XYZB5 && (position & 1) == 0) {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        // The blended position codes are two apart, so XYZB3 gives 3 betas. If the last beta holds
        // indices it is taken off: XYZB3 with LASTBETA_UBYTE4 becomes a FLOAT2 weight and a
        // UBYTE4.
        uint32_t betas = position == D3DFVF_XYZ ? 0 : (position - D3DFVF_XYZB1) / 2 + 1;
        const bool lastIsIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        if (betas > 0 && lastIsIndices) {
            --betas;
        }
        if (betas > 0) {
            add(D3DDECLTYPE(D3DDECLTYPE_FLOAT1 + std::min(betas, 4u) - 1), D3DDECLUSAGE_BLENDWEIGHT, 0);
            // No declaration type holds five floats, so the fifth beta gets no element, only its 4
            // bytes of offset, to keep later elements in place.
            if (betas == 5) {
                offset = uint16_t(offset + 4);
            }
        }
        // XYZ has no betas to hold indices, so the flag is ignored with it. XYZB1 with the flag
        // has indices but no weight element.
        if (lastIsIndices && position != D3DFVF_XYZ) {
            add((fvf & D3DFVF_LASTBETA_UBYTE4) != 0 ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR,
                D3DDECLUSAGE_BLENDINDICES, 0);
        }
    } else {
        return false;
    }
    if ((fvf & D3DFVF_NORMAL) != 0) {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    }
    if ((fvf & D3DFVF_PSIZE) != 0) {
        add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    }
    if ((fvf & D3DFVF_DIFFUSE) != 0) {
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    }
    if ((fvf & D3DFVF_SPECULAR) != 0) {
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    }
    const uint32_t textureCount = std::min(8u, (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    for (uint32_t index = 0; index < textureCount; ++index) {
        // Each texture coordinate set has a two-bit size code from bit 16 up, and code 0 means two
        // floats, not one. The table follows that code order.
        static const D3DDECLTYPE SIZES[4] = {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4,
                                             D3DDECLTYPE_FLOAT1};
        add(SIZES[(fvf >> (index * 2 + 16)) & 3], D3DDECLUSAGE_TEXCOORD, uint8_t(index));
    }
    elements.push_back(D3DDECL_END());
    return true;
}

uint32_t GetFVFVertexSize(uint32_t fvf)
{
    std::vector<D3DVERTEXELEMENT9> elements;
    if (!MakeDeclarationFromFVF(fvf, elements) || elements.size() < 2) {
        return 0;
    }
    // The last entry is the end marker, so the one before it is the last real element. XYZ, normal
    // and one 2D coordinate end at 24 + 8 = 32. The size check above keeps this index from
    // wrapping.
    const D3DVERTEXELEMENT9& last = elements[elements.size() - 2];
    return last.Offset + GetDeclTypeSize(last.Type);
}

uint32_t GetPrimitiveVertexCount(D3DPRIMITIVETYPE type, uint32_t primitiveCount)
{
    // Without this, strips and fans of zero primitives would still ask for one or two vertices.
    if (primitiveCount == 0) {
        return 0;
    }
    switch (type) {
    case D3DPT_POINTLIST: return primitiveCount;
    case D3DPT_LINELIST: return primitiveCount * 2;
    case D3DPT_LINESTRIP: return primitiveCount + 1;
    case D3DPT_TRIANGLELIST: return primitiveCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitiveCount + 2;
    default: return 0;
    }
}

// Returns -1 for a usage or index with no location. Plain and transformed positions share location
// 0. Texture coordinates 0 to 5 take 10 to 15, so coordinate 2 is at 12.
int32_t GetVertexAttributeLocation(D3DDECLUSAGE usage, uint32_t usageIndex)
{
    switch (usage) {
    // A second position (the effect buffers' per-instance centre beside the
    // quad corner) takes the location no other usage has.
    case D3DDECLUSAGE_POSITION: return usageIndex == 0 ? 0 : usageIndex == 1 ? 9 : -1;
    case D3DDECLUSAGE_POSITIONT: return usageIndex == 0 ? 0 : -1;
    case D3DDECLUSAGE_BLENDWEIGHT: return usageIndex == 0 ? 1 : -1;
    case D3DDECLUSAGE_BLENDINDICES: return usageIndex == 0 ? 2 : -1;
    case D3DDECLUSAGE_NORMAL: return usageIndex == 0 ? 3 : -1;
    case D3DDECLUSAGE_COLOR: return usageIndex < 2 ? 4 + int32_t(usageIndex) : -1;
    // GL promises 16 locations, not one a usage: the last two texture
    // coordinates (the model batches' instance alpha and inverse) share
    // theirs with the tangent and binormal, which no program reads. In one
    // declaration the element listed later feeds the location.
    case D3DDECLUSAGE_TANGENT: return usageIndex == 0 ? 6 : -1;
    case D3DDECLUSAGE_BINORMAL: return usageIndex == 0 ? 7 : -1;
    case D3DDECLUSAGE_PSIZE: return usageIndex == 0 ? 8 : -1;
    case D3DDECLUSAGE_TEXCOORD:
        return usageIndex < 6 ? 10 + int32_t(usageIndex) : usageIndex < 8 ? int32_t(usageIndex) : -1;
    default: return -1;
    }
}

const char* GetVertexAttributeName(int32_t location)
{
    // Indexed by location, so the order has to match GetVertexAttributeLocation.
    static const char* const NAMES[VERTEX_ATTRIBUTE_COUNT] = {
        "a_Position",  "a_BlendWeight", "a_BlendIndices", "a_Normal",    "a_Color0",    "a_Color1",
        "a_Tangent",   "a_Binormal",    "a_PointSize",    "a_Position1", "a_TexCoord0", "a_TexCoord1",
        "a_TexCoord2", "a_TexCoord3",   "a_TexCoord4",    "a_TexCoord5",
    };
    return location >= 0 && location < VERTEX_ATTRIBUTE_COUNT ? NAMES[location] : nullptr;
}

// The second names of the two shared locations, 6 and 7; null for the rest.
const char* GetVertexAttributeAlias(int32_t location)
{
    switch (location) {
    case 6: return "a_TexCoord6";
    case 7: return "a_TexCoord7";
    default: return nullptr;
    }
}
} // namespace platform
