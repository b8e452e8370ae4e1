/*
 * Checks, measures and searches vertex declarations, and translates between them and flexible
 * vertex format codes. GetDeclarationLength underlies most of it: it finds the end element within
 * a fixed bound, and the other functions treat its over-long result as failure.
 * CopyMeshDeclaration is the gate for caller-supplied lists, admitting only single-stream layouts
 * with known types. DeclarationFromFVF defines the order and offsets of a format, and
 * FVFFromDeclaration proves its answer by running the guess back through it.
 */
#include "engine/Renderer/Mesh/VertexDeclaration.h"

#include "engine/Core/DebugLog.h"

using namespace platform;

namespace
{
// Stream is fixed at 0, as a flexible vertex format describes one vertex buffer.
D3DVERTEXELEMENT9 MakeElement(uint16_t offset, uint8_t type, uint8_t usage, uint8_t usageIndex)
{
    return D3DVERTEXELEMENT9{0, offset, type, D3DDECLMETHOD_DEFAULT, usage, usageIndex};
}

// Compares every field, so a different offset or method alone is enough for FVFFromDeclaration to
// reject a layout.
bool SameElement(const D3DVERTEXELEMENT9& a, const D3DVERTEXELEMENT9& b)
{
    return a.Stream == b.Stream && a.Offset == b.Offset && a.Type == b.Type && a.Method == b.Method &&
           a.Usage == b.Usage && a.UsageIndex == b.UsageIndex;
}
} // namespace

// Stream and type together mark the end; the remaining fields are not looked at.
bool IsDeclarationEnd(const D3DVERTEXELEMENT9& element)
{
    return element.Stream == 0xFF && element.Type == D3DDECLTYPE_UNUSED;
}

// Size in bytes of one element. 0 means the type is unknown or unused, and CopyMeshDeclaration
// relies on that to refuse it.
uint32_t GetDeclarationTypeSize(uint8_t type)
{
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
    case D3DDECLTYPE_FLOAT16_2:
        return 4;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4:
        return 8;
    case D3DDECLTYPE_FLOAT3:
        return 12;
    case D3DDECLTYPE_FLOAT4:
        return 16;
    default:
        return 0;
    }
}

// Counts the elements before the end element. Null gives 0, the same as an empty list, so callers
// that must tell them apart test the pointer themselves. With no end found it returns
// MAX_FVF_DECL_SIZE, which callers test with >=, and it reads no further than MAXD3DDECLLENGTH
// elements.
uint32_t GetDeclarationLength(const D3DVERTEXELEMENT9* declaration)
{
    if (declaration == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < MAXD3DDECLLENGTH; ++i) {
        if (IsDeclarationEnd(declaration[i])) {
            return i;
        }
    }
    return MAX_FVF_DECL_SIZE;
}

// The size is the furthest end of any element in the stream, so elements may stand in any order
// and gaps count. FLOAT3 at 0 and FLOAT2 at 20 give 28, although the elements fill only 20 bytes.
// A stream without elements, a null list and a list without an end give 0.
uint32_t GetDeclarationVertexSize(const D3DVERTEXELEMENT9* declaration, uint32_t stream)
{
    const uint32_t length = GetDeclarationLength(declaration);
    if (length >= MAX_FVF_DECL_SIZE) {
        return 0;
    }
    uint32_t size = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (declaration[i].Stream == stream) {
            const uint32_t end = uint32_t(declaration[i].Offset) + GetDeclarationTypeSize(declaration[i].Type);
            size = end > size ? end : size;
        }
    }
    return size;
}

// The pointer leads into the vector and is good only while the vector is unchanged. The first
// match wins; in a list from CopyMeshDeclaration there is at most one.
const D3DVERTEXELEMENT9* FindDeclarationElement(const std::vector<D3DVERTEXELEMENT9>& declaration, uint8_t usage,
                                                uint8_t usageIndex)
{
    for (const D3DVERTEXELEMENT9& element : declaration) {
        if (IsDeclarationEnd(element)) {
            break;
        }
        if (element.Usage == usage && element.UsageIndex == usageIndex) {
            return &element;
        }
    }
    return nullptr;
}

// out is written only after every check has passed, so a refused declaration leaves the caller's
// vector as it was. caller is only the name put in the log lines.
HRESULT CopyMeshDeclaration(const D3DVERTEXELEMENT9* declaration, const char* caller,
                            std::vector<D3DVERTEXELEMENT9>& out)
{
    if (declaration == nullptr) {
        EchoDebugMessage("ERROR: (%s) No vertex declaration given.", caller);
        return E_INVALIDARG;
    }
    const uint32_t length = GetDeclarationLength(declaration);
    if (length >= MAX_FVF_DECL_SIZE) {
        EchoDebugMessage("ERROR: (%s) Vertex declaration has no end within %u elements.", caller,
                         MAXD3DDECLLENGTH);
        return E_INVALIDARG;
    }
    for (uint32_t i = 0; i < length; ++i) {
        const D3DVERTEXELEMENT9& element = declaration[i];
        const uint32_t size = GetDeclarationTypeSize(element.Type);
        // The size test also refuses unknown types. The offset is widened before the sum so that
        // it cannot wrap, and an element may end exactly at MAX_MESH_VERTEX_SIZE.
        if (element.Stream != 0 || size == 0 || element.Method > D3DDECLMETHOD_LOOKUPPRESAMPLED ||
            element.Usage > D3DDECLUSAGE_SAMPLE || uint32_t(element.Offset) + size > MAX_MESH_VERTEX_SIZE) {
            EchoDebugMessage("ERROR: (%s) Vertex element %u is not usable in a mesh: stream %u, offset %u, "
                             "type %u, method %u, usage %u.",
                             caller, i, unsigned(element.Stream), unsigned(element.Offset), unsigned(element.Type),
                             unsigned(element.Method), unsigned(element.Usage));
            return E_INVALIDARG;
        }
        // A usage and index pair must be unique, because FindDeclarationElement looks elements up
        // by that pair. Comparing with the earlier elements covers each pair once.
        for (uint32_t j = 0; j < i; ++j) {
            if (declaration[j].Usage == element.Usage && declaration[j].UsageIndex == element.UsageIndex) {
                EchoDebugMessage("ERROR: (%s) Vertex elements %u and %u both have usage %u index %u.", caller, j, i,
                                 unsigned(element.Usage), unsigned(element.UsageIndex));
                return E_INVALIDARG;
            }
        }
    }
    // Each element that got this far has a size above 0 in stream 0, so only an empty list ends
    // here.
    if (GetDeclarationVertexSize(declaration, 0) == 0) {
        EchoDebugMessage("ERROR: (%s) Vertex declaration has no element.", caller);
        return E_INVALIDARG;
    }
    out.assign(declaration, declaration + length);
    out.push_back(D3DDECL_END());
    return S_OK;
}

// Elements are added in the format's fixed order, each packed right after the one before.
// Position, normal, diffuse and one texture set of default size give offsets 0, 12, 24 and 28, a
// 36-byte vertex. The list is built aside and swapped in at the end, so out is untouched on
// failure.
HRESULT DeclarationFromFVF(uint32_t fvf, std::vector<D3DVERTEXELEMENT9>& out)
{
    std::vector<D3DVERTEXELEMENT9> declaration;
    uint16_t offset = 0;
    // offset is the running end of the vertex, so the order of the add calls below is the memory
    // layout; moving one changes the result for every later element.
    auto add = [&](uint8_t type, uint8_t usage, uint8_t usageIndex) {
        declaration.push_back(MakeElement(offset, type, usage, usageIndex));
        offset = uint16_t(offset + GetDeclarationTypeSize(type));
    };
    const uint32_t position = fvf & D3DFVF_POSITION_MASK;
    uint32_t betas = 0;
    switch (position) {
    // A position is not demanded: a format of 0 succeeds with the end element alone.
    case 0:
        break;
    case D3DFVF_XYZ:
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        break;
    case D3DFVF_XYZRHW:
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
        break;
    case D3DFVF_XYZW:
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
        break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5:
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        betas = (position - D3DFVF_XYZRHW) / 2;   // B1 is 6, B5 is 0xE
        break;
    default:
        return E_INVALIDARG;
    }
    const bool lastBetaUByte4 = (fvf & D3DFVF_LASTBETA_UBYTE4) != 0;
    const bool lastBetaColor = (fvf & D3DFVF_LASTBETA_D3DCOLOR) != 0;
    // The flags say that the last beta holds packed indices instead of a weight, so there must be
    // a beta to hold them, and it cannot be both kinds at once.
    if ((lastBetaUByte4 || lastBetaColor) && (betas == 0 || (lastBetaUByte4 && lastBetaColor))) {
        return E_INVALIDARG;
    }
    // Three betas with the UBYTE4 flag are two weights, stored as FLOAT2, plus one element of
    // indices.
    const uint32_t weights = (lastBetaUByte4 || lastBetaColor) ? betas - 1 : betas;
    // Five betas without an index flag would need five floats, and no declaration type has more
    // than four.
    if (weights > 4) {
        return E_INVALIDARG;
    }
    if (weights > 0) {
        // Relies on FLOAT1 to FLOAT4 having consecutive values: 3 weights give FLOAT1 + 2, which
        // is FLOAT3.
        add(uint8_t(D3DDECLTYPE_FLOAT1 + weights - 1), D3DDECLUSAGE_BLENDWEIGHT, 0);
    }
    if (lastBetaUByte4) {
        add(D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0);
    } else if (lastBetaColor) {
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDINDICES, 0);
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
    const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (sets > 8) {
        return E_INVALIDARG;
    }
    // Indexed by the two size bits of a set, whose coding is not in order of size: 0 stands for
    // two floats, 1 for three, 2 for four and 3 for one.
    static const uint8_t SET_TYPES[4] = {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4,
                                         D3DDECLTYPE_FLOAT1};
    for (uint32_t set = 0; set < sets; ++set) {
        add(SET_TYPES[(fvf >> (16 + set * 2)) & 3], D3DDECLUSAGE_TEXCOORD, uint8_t(set));
    }
    // The bits left: the two reserved ones and the size bits of texture sets
    // the format does not have.
    uint32_t known = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE | D3DFVF_SPECULAR |
                     D3DFVF_TEXCOUNT_MASK | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR;
    for (uint32_t set = 0; set < sets; ++set) {
        known |= 3u << (16 + set * 2);
    }
    // With one texture set, only bits 16 and 17 are known as size bits; a bit set at 18 or above
    // is refused rather than ignored.
    if ((fvf & ~known) != 0) {
        return E_INVALIDARG;
    }
    declaration.push_back(D3DDECL_END());
    out.swap(declaration);
    return S_OK;
}

// The switch only guesses a format and lets odd elements through, since the comparison at the end
// catches them. Any failure leaves fvf at 0.
HRESULT FVFFromDeclaration(const D3DVERTEXELEMENT9* declaration, uint32_t& fvf)
{
    fvf = 0;
    const uint32_t length = GetDeclarationLength(declaration);
    if (declaration == nullptr || length >= MAX_FVF_DECL_SIZE) {
        return E_FAIL;
    }
    // Gather the bits the elements ask for, then check that the format gives
    // back the very same list: order and offsets are fixed by the format.
    uint32_t candidate = 0;
    uint32_t weights = 0;
    bool indices = false;
    bool indicesColor = false;
    uint32_t sets = 0;
    uint32_t setSizes = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const D3DVERTEXELEMENT9& element = declaration[i];
        switch (element.Usage) {
        case D3DDECLUSAGE_POSITION:
            candidate |= element.Type == D3DDECLTYPE_FLOAT4 ? D3DFVF_XYZW : D3DFVF_XYZ;
            break;
        case D3DDECLUSAGE_POSITIONT:
            candidate |= D3DFVF_XYZRHW;
            break;
        case D3DDECLUSAGE_BLENDWEIGHT:
            // A weight of another type leaves weights at 0; the rebuilt list then lacks the
            // element and the comparison fails.
            if (element.Type <= D3DDECLTYPE_FLOAT4) {
                weights = uint32_t(element.Type - D3DDECLTYPE_FLOAT1) + 1;
            }
            break;
        case D3DDECLUSAGE_BLENDINDICES:
            indices = true;
            indicesColor = element.Type == D3DDECLTYPE_D3DCOLOR;
            break;
        case D3DDECLUSAGE_NORMAL:
            candidate |= D3DFVF_NORMAL;
            break;
        case D3DDECLUSAGE_PSIZE:
            candidate |= D3DFVF_PSIZE;
            break;
        case D3DDECLUSAGE_COLOR:
            // An index above 1 is also taken for specular here, but the rebuilt element has index
            // 1 and does not match.
            candidate |= element.UsageIndex == 0 ? D3DFVF_DIFFUSE : D3DFVF_SPECULAR;
            break;
        case D3DDECLUSAGE_TEXCOORD: {
            ++sets;
            // The inverse of SET_TYPES in DeclarationFromFVF; the two tables must change together.
            static const uint32_t SIZE_BITS[4] = {3, 0, 1, 2};   // FLOAT1 .. FLOAT4
            if (element.Type <= D3DDECLTYPE_FLOAT4 && element.UsageIndex < 8) {
                setSizes |= SIZE_BITS[element.Type] << (16 + element.UsageIndex * 2);
            }
            break;
        }
        default:
            return E_FAIL;
        }
    }
    const uint32_t betas = weights + (indices ? 1 : 0);
    if (betas > 0) {
        // Betas can only follow a plain three-float position, since their count is stored in the
        // same bits as the position kind.
        if ((candidate & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || betas > 5) {
            return E_FAIL;
        }
        // Two weights and indices make 3 betas: 4 + 3 * 2 = 0xA, which is D3DFVF_XYZB3.
        // DeclarationFromFVF undoes this with (position - D3DFVF_XYZRHW) / 2.
        candidate = (candidate & ~D3DFVF_POSITION_MASK) | (D3DFVF_XYZRHW + betas * 2);
        if (indices) {
            candidate |= indicesColor ? D3DFVF_LASTBETA_D3DCOLOR : D3DFVF_LASTBETA_UBYTE4;
        }
    }
    if (sets > 8) {
        return E_FAIL;
    }
    candidate |= (sets << D3DFVF_TEXCOUNT_SHIFT) | setSizes;
    std::vector<D3DVERTEXELEMENT9> expected;
    // expected includes its end element while length does not, hence the + 1. Equal sizes also
    // keep the loop below within expected.
    if (FAILED(DeclarationFromFVF(candidate, expected)) || expected.size() != length + 1) {
        return E_FAIL;
    }
    for (uint32_t i = 0; i < length; ++i) {
        if (!SameElement(expected[i], declaration[i])) {
            return E_FAIL;
        }
    }
    fvf = candidate;
    return S_OK;
}
