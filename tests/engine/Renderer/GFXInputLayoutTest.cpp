/*
 * Checks how a list of input elements is measured and counted when it ends with a marker instead
 * of carrying its length. The size tests add up element sizes for one stream or for all of them,
 * and the counting tests look for the end element within a limit. Both functions have to cope with
 * a null list and with a list whose end element is missing.
 */
#include "engine/Renderer/GFXInputLayout.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GFXInputLayout, VertexSizeSumsTheElementsOfTheStream)
{
    // One end element shared by the lists below, and also passed by its address as a list that is
    // empty.
    const GFXInputElement end = GFXInputElementEnd();
    const std::vector<GFXInputElement> mesh = {
        MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
        MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
        MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 24),
        end,
    };
    // Stream 0 holds a FLOAT4 of 16 bytes. Stream 1 holds a colour of 4 bytes and a SHORT4N of 8,
    // together 12, and both streams make 28.
    const std::vector<GFXInputElement> twoStreams = {
        MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT4, 0),
        MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_D3DCOLOR, 0, 1),
        MakeInputElement(GFXDECLUSAGE_BLENDWEIGHT, 0, GFXDECLTYPE_SHORT4N, 4, 1),
        end,
    };
    // Every type once, in stream 0: 8-byte types, 12, 16, the 4-byte rest
    // and unknown values (0 is UNUSED, 18 and up unknown) adding nothing.
    std::vector<GFXInputElement> everyType;
    // Types 1 to 17 have a size: 5 x 8 + 12 + 16 + 10 x 4 = 108 bytes. Types 0, 18 and 19 are in
    // the list to show that they add nothing.
    for (uint32_t type = 0; type <= 19; ++type) {
        everyType.push_back(MakeInputElement(GFXDECLUSAGE_TEXCOORD, type, type, 0));
    }
    everyType.push_back(end);
    // No end element: no more than 65 elements are read.
    const std::vector<GFXInputElement> unended(70,
                                               MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT1, 0));
    // Something after the end is never read.
    const std::vector<GFXInputElement> afterEnd = {
        MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT2, 0), end,
        MakeInputElement(GFXDECLUSAGE_POSITION, 1, GFXDECLTYPE_FLOAT4, 8)};

    // A negative stream means all streams, which the cases try with -1 and with -5.
    struct SCase { const char* name; const GFXInputElement* list; int32_t stream; uint32_t bytes; };
    const SCase cases[] = {
        {"mesh layout, stream 0",          mesh.data(),       0,  32},
        {"mesh layout, every stream",      mesh.data(),      -1,  32},
        {"mesh layout, empty stream",      mesh.data(),       1,   0},
        {"second stream only",             twoStreams.data(), 1,  12},
        {"first stream only",              twoStreams.data(), 0,  16},
        {"both streams",                   twoStreams.data(), -5, 28},
        {"every type",                     everyType.data(),  0,  5 * 8 + 12 + 16 + 10 * 4},
        {"no end: 65 elements at most",    unended.data(),    0,  65 * 4},
        {"stops at the end element",       afterEnd.data(),   0,   8},
        {"end element alone",              &end,              0,   0},
        {"null list",                      nullptr,           0,   0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetInputLayoutVertexSize(c.list, c.stream), c.bytes);
    }
}

TEST(GFXInputLayout, EndElementIsFoundByUsageAndIndexAlone)
{
    GFXInputElement elements[3] = {MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0)};
    elements[1].usage = GFX_INPUT_ELEMENT_END;
    // Both words have to carry the marker; the remaining ones play no part in finding the end.
    elements[1].usageIndex = GFX_INPUT_ELEMENT_END;   // the other six words as a caller left them
    elements[2] = GFXInputElementEnd();
    EXPECT_EQ(CountInputElements(elements), 1);
    EXPECT_EQ(CountInputElements(elements + 2), 0);
    // The limit is the number of elements that may be read. The end stands at index 1, outside a
    // limit of 1, so the answer is -1, which differs from the 0 of an empty list.
    EXPECT_EQ(CountInputElements(elements, 1), -1);   // none among the first one
    EXPECT_EQ(CountInputElements(nullptr), -1);
}
