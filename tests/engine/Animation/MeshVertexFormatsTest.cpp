/*
 * Checks the mesh vertex format tables and the helpers that write a single vertex; no device is
 * needed. The first test walks the six known formats, comparing name, element list and byte sizes,
 * then asks for numbers outside 0 to 5. The second fills a float array with a marker, runs the
 * clear and set helpers on it and looks for the marker just past each record, so that a write too
 * far shows.
 */
#include "engine/Animation/MeshVertexFormats.h"

#include "engine/Renderer/GFXInputLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST(MeshVertexFormats, EachFormatHasItsOwnNameAndAListAsLongAsItsCount)
{
    struct SCase
    {
        int32_t format;
        const char* name;
        int32_t count;
        uint32_t vertexBytes;
        // For formats 0, 1, 2 and 4 this is vertexBytes + 4, room for the one-float instance
        // number; format 3 has a shorter list, 28 bytes against 88.
        uint32_t instancedBytes;   // 0: not replicated
    };
    const SCase cases[] = {
        {0, "P4N4C1T2", 3, 32, 36},          {1, "P4N4T4B4C1T2", 5, 64, 68},
        {2, "P4N4T4B4W4I4C1Q2", 7, 96, 100}, {3, "P4N4T4B4W4I4Q4", 6, 88, 28},
        {4, "P4N4W4I4C1Q2", 5, 64, 68},      {5, "P4N4C1T2R1", 4, 36, 0},
    };
    // A set drops duplicates, so six names at the end mean that no two formats share one.
    std::set<std::string> names;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_STREQ(GetMeshVertexFormatName(c.format), c.name);
        names.insert(GetMeshVertexFormatName(c.format));
        EXPECT_EQ(GetMeshVertexElementCount(c.format), c.count);
        // The model batch copies count elements of the list: the list must
        // hold that many before its end.
        const GFXInputElement* elements = GetMeshVertexElements(c.format);
        // Fatal, because the next checks walk the list through this pointer.
        ASSERT_NE(elements, nullptr);
        EXPECT_EQ(CountInputElements(elements), c.count);
        EXPECT_EQ(GetInputLayoutVertexSize(elements, -1), c.vertexBytes);
        const GFXInputElement* instanced = GetMeshVertexInstancingElements(c.format);
        if (c.instancedBytes == 0) {
            EXPECT_EQ(instanced, nullptr);
            continue;
        }
        ASSERT_NE(instanced, nullptr);
        EXPECT_EQ(GetInputLayoutVertexSize(instanced, -1), c.instancedBytes);
        bool instanceNumber = false;
        for (const GFXInputElement* e = instanced; !IsInputElementEnd(*e); ++e) {
            // The instance number may stand anywhere in the list, so the whole list is searched
            // for it.
            instanceNumber |= e->usage == GFXDECLUSAGE_TEXCOORD && e->usageIndex == 1 && e->type == GFXDECLTYPE_FLOAT1;
        }
        EXPECT_TRUE(instanceNumber);
    }
    EXPECT_EQ(names.size(), 6u);

    for (int32_t unknown : {6, 7, 100, -1}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(GetMeshVertexElementCount(unknown), 0);
        EXPECT_EQ(GetMeshVertexElements(unknown), nullptr);
        EXPECT_EQ(GetMeshVertexInstancingElements(unknown), nullptr);
        EXPECT_STREQ(GetMeshVertexFormatName(unknown), "");
    }
}

TEST(MeshVertexFormats, VertexRecordsClearAndFillTheirOwnBytesOnly)
{
    // Sixteen floats hold the longest record, 64 bytes; the seventeenth keeps the marker behind
    // it.
    float vertex[17];
    const auto fill = [&vertex]() { std::memset(vertex, 0xAB, sizeof(vertex)); };
    float garbage;
    std::memset(&garbage, 0xAB, sizeof(garbage));

    fill();
    ClearMeshVertexRanged(vertex);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(vertex[i], 0.0f) << i;
    }
    EXPECT_EQ(vertex[8], -1.0f);
    // Compared as bytes, so the float must still hold the exact marker pattern.
    EXPECT_EQ(std::memcmp(&vertex[9], &garbage, sizeof(float)), 0);

    fill();
    ClearMeshVertex32(vertex);
    EXPECT_EQ(vertex[7], 0.0f);
    EXPECT_EQ(std::memcmp(&vertex[8], &garbage, sizeof(float)), 0);

    fill();
    ClearMeshVertex64(vertex);
    SetMeshVertexPosition(vertex, 1.0f, 2.0f, 3.0f);
    SetMeshVertexNormal(vertex, 0.0f, 1.0f, 0.0f);
    SetMeshVertexTexCoord(vertex, 0.25f, 0.75f);
    const uint8_t weights[4] = {255, 0, 128, 1};
    const uint8_t indices[4] = {3, 0, 255, 17};
    SetMeshVertexBlendWeightBytes(vertex, weights);
    SetMeshVertexBlendIndexBytes(vertex, indices);
    // Weights are divided by 256, not 255: 255 gives 0.99609375 and 128 gives 0.5. Indices stay
    // whole numbers, stored as floats.
    const float expected[16] = {1.0f, 2.0f,       3.0f, 0.0f, 1.0f,   0.0f, 0.25f, 0.75f,
                                0.99609375f, 0.0f, 0.5f, 0.00390625f, 3.0f, 0.0f, 255.0f, 17.0f};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(vertex[i], expected[i]) << i;
    }
    EXPECT_EQ(std::memcmp(&vertex[16], &garbage, sizeof(float)), 0);
}
