/*
 * Wraps small kit sections built in memory and compares what Initialize makes of them with
 * vertices, indices and log texts worked out by hand. The kit channels and any vertex ranges
 * decide the vertex type. The first argument of Initialize asks for device buffers, the second for
 * the triangle list that rays are tested against, and the third is an optional transform. Ranges
 * and appended sections therefore have to be in place before that call, and the built data is read
 * after it. Buffers and layouts come from their getters with a reference, which Attach takes over.
 */
#include "engine/Animation/HavokMeshSection.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "tests/engine/Animation/KitMeshSections.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using HavokMeshSectionTest = KitMeshTest;

// Returns the name by value because the layout's reference is dropped on return. A section without
// a layout gives an empty string.
std::string SectionLayoutName(CHavokMeshSection& section)
{
    SmartPtr<CInputLayoutWrapper> layout;
    layout.Attach(section.GetInputLayout());
    return layout ? layout->GetName() : std::string();
}
} // namespace

TEST_F(HavokMeshSectionTest, ChannelsPickTheVertexTypeItsSizeAndLayout)
{
    struct SCase
    {
        const char* what;
        uint32_t channels;
        // Whether one vertex range is set on the section before it is initialized.
        bool ranges;
        bool initialized;
        int32_t type;
        uint32_t vertexSize;
        const char* layout;
        // Text the log must contain, or null when the case makes no claim about the log.
        const char* logged;
    };
    // Sizes follow from the channels: 3 position, 3 normal and 2 uv floats make 32 bytes, 4
    // weights and 4 bone indices add 32 for 64, and a range adds one 4-byte value for 36. Type 6
    // is what a section reports when no type could be determined. The last two messages begin
    // alike, so the closing newline in the second tells it from the one ending in "aborting".
    const SCase cases[] = {
        {"position, normal, uv", KIT_BASIC, false, true, 0, 32, "HavokMeshInputLayout_BasicP4N4C1T2", nullptr},
        {"skinned", KIT_BASIC | KIT_BLEND, false, true, 4, 64, "HavokMeshInputLayout_BasicP4N4W4I4C1Q2", nullptr},
        {"ranges", KIT_BASIC, true, true, 5, 36, "HavokMeshInputLayout_BasicP4N4C1T2R1", nullptr},
        // Known, but no device vertex is built for it.
        {"skinned with tangents", KIT_BASIC | KIT_BLEND | KIT_TANGENTS, false, false, 2, 96, "", nullptr},
        {"no texture coordinates", KIT_NORMAL, false, false, 6, 0, "",
         "ERROR: CHavokMeshSection::InitializeInputLayout could not determine vertex type - aborting"},
        {"no normal", KIT_UV, false, false, 6, 0, "",
         "ERROR: CHavokMeshSection::InitializeInputLayout could not determine vertex type\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTestLog log;
        SmartPtr<CHavokMeshSection> section = WrapKitSection(MakeKitSection(4, c.channels, MakeKitFan(4)));
        // Has to come before Initialize, which picks the vertex type: the same channels give type
        // 0 without ranges and type 5 with them.
        if (c.ranges) {
            section->SetVertexRanges({7.0f}, {0.0f});
        }
        EXPECT_EQ(section->Initialize(true, true, nullptr), c.initialized);
        EXPECT_EQ(section->GetVertexType(), c.type);
        // Size and layout are compared only for sections that initialized, so those two columns
        // are not tested in the failing rows.
        if (c.initialized) {
            EXPECT_EQ(section->GetVertexSize(), c.vertexSize);
            EXPECT_EQ(SectionLayoutName(*section), c.layout);
            EXPECT_EQ(section->GetVertexCount(), 4u);
            // A fan over 4 vertices has 4 - 2 = 2 triangles, hence 6 indices.
            EXPECT_EQ(section->GetIndexCount(), 6u);
            EXPECT_EQ(section->GetTriangleCount(), 2u);
            SmartPtr<CVertexBufferWrapper> vertices;
            vertices.Attach(section->GetVertexBuffer());
            EXPECT_TRUE(vertices);
        }
        if (c.logged != nullptr) {
            EXPECT_NE(log.Read().find(c.logged), std::string::npos) << log.Read();
        }
    }
}

TEST_F(HavokMeshSectionTest, DeviceVerticesCarryTheKitChannelsAndWidenTheBox)
{
    SmartPtr<CHavokMeshSection> skinned =
        WrapKitSection(MakeKitSection(3, KIT_BASIC | KIT_BLEND, {0, 1, 2}));
    ASSERT_TRUE(skinned->Initialize(true, false, nullptr));
    EXPECT_EQ(skinned->GetBonesPerVertex(), 4u);
    SmartPtr<CVertexBufferWrapper> buffer;
    buffer.Attach(skinned->GetVertexBuffer());
    const std::vector<uint8_t> bytes = ReadBuffer(buffer.Get(), 3 * 64);
    ASSERT_EQ(bytes.size(), 3u * 64);
    // Vertex 2: position, normal, uv, weights 255 0 0 0 as 1/256 steps, bone indices as floats.
    const float expected[16] = {2, 4, 6, 0, 1, 0, 0.2f, 0.5f, 0.99609375f, 0, 0, 0, 2, 1, 2, 3};
    // Vertex 2 starts at byte 2 * 64 = 128. Its first weight is 255 / 256 = 0.99609375, so a full
    // kit weight does not come out as exactly 1.
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(ReadAt<float>(bytes, 128 + size_t(i) * 4), expected[i]) << i;
    }
    // The box has to span vertex 0 at the origin and vertex 2 at (2, 4, 6). The fourth component
    // stays 0 in both corners.
    float low[4];
    float high[4];
    skinned->GetBoundingBoxMin(low);
    skinned->GetBoundingBoxMax(high);
    EXPECT_EQ(std::vector<float>(low, low + 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<float>(high, high + 4), (std::vector<float>{2, 4, 6, 0}));

    // A mesh transform moves positions as points and turns normals as
    // directions: 90 degrees about z (x -> y, y -> -x), then (10, 0, 0).
    const float turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    // Vertex 1 at (1, 2, 3) turns to (-2, 1, 3) and moves to (8, 1, 3). Its normal (0, 1, 0) turns
    // to (-1, 0, 0) and must not pick up the translation of 10.
    SmartPtr<CHavokMeshSection> moved = WrapKitSection(MakeKitSection(3, KIT_BASIC, {0, 1, 2}));
    ASSERT_TRUE(moved->Initialize(true, false, turn));
    buffer.Attach(moved->GetVertexBuffer());
    const std::vector<uint8_t> plain = ReadBuffer(buffer.Get(), 3 * 32);
    const float vertex1[8] = {8, 1, 3, -1, 0, 0, 0.1f, 0.5f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(ReadAt<float>(plain, 32 + size_t(i) * 4), vertex1[i]) << i;
    }
}

TEST_F(HavokMeshSectionTest, IndicesKeepTheirValuesAndTheirWidthWhenTheyNeedIt)
{
    struct SCase
    {
        const char* what;
        uint32_t vertices;
        std::vector<uint32_t> indices;
        // Whether the kit section stores its indices as a 32-bit list.
        bool wide;
        // Length recorded for the 32-bit list, which may differ from the number of indices it
        // holds.
        uint32_t length;
        uint32_t count;
        // Whether the device buffer is expected to keep 32-bit indices, which is separate from how
        // the kit stored them.
        bool device32;
    };
    // Width on the device depends on the values: a 32-bit list with indices up to 3 is narrowed,
    // while 70000 does not fit in 16 bits and keeps the whole list wide. A length of 3 leaves one
    // triangle out of six indices, but a length of 0 means the full list.
    const SCase cases[] = {
        {"16-bit list", 4, {3, 2, 1, 0, 1, 2}, false, 0, 6, false},
        // Narrowed with their values, not renumbered 0, 1, 2, ...
        {"32-bit list that fits", 4, {3, 2, 1, 0, 1, 2}, true, 6, 6, false},
        {"32-bit length cuts the list", 4, {3, 2, 1, 0, 1, 2}, true, 3, 3, false},
        {"32-bit list of length 0 is used whole", 4, {3, 2, 1, 0, 1, 2}, true, 0, 6, false},
        {"index past 65,535 stays 32-bit", 70001, {70000, 1, 0}, true, 3, 3, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SmartPtr<CHavokMeshSection> section =
            WrapKitSection(MakeKitSection(c.vertices, KIT_BASIC, c.indices, c.wide, c.length));
        ASSERT_TRUE(section->Initialize(true, true, nullptr));
        EXPECT_EQ(section->GetIndexCount(), c.count);
        EXPECT_EQ(section->GetTriangleCount(), c.count / 3);
        EXPECT_EQ(section->GetIndexFormat(), c.device32 ? MESH_INDEX_FORMAT_32 : MESH_INDEX_FORMAT_16);
        SmartPtr<CIndexBufferWrapper> buffer;
        buffer.Attach(section->GetIndexBuffer());
        ASSERT_TRUE(buffer);
        EXPECT_EQ(buffer->Is32Bit(), c.device32);
        // Bytes per index, used to size the read. The loop below has to step by the same width, or
        // it would join or split neighbouring indices.
        const size_t width = c.device32 ? 4 : 2;
        const std::vector<uint8_t> bytes = ReadBuffer(buffer.Get(), c.count * width);
        ASSERT_EQ(bytes.size(), c.count * width);
        for (uint32_t i = 0; i < c.count; ++i) {
            const uint32_t index = c.device32 ? ReadAt<uint32_t>(bytes, i * 4) : ReadAt<uint16_t>(bytes, i * 2);
            EXPECT_EQ(index, c.indices[i]) << i;
        }
        int32_t a = 0;
        int32_t b = 0;
        int32_t d = 0;
        section->GetTriangleIndices(0, a, b, d);
        EXPECT_EQ((std::vector<int32_t>{a, b, d}),
                  (std::vector<int32_t>{int32_t(c.indices[0]), int32_t(c.indices[1]), int32_t(c.indices[2])}));
        // Triangle numbers end at the count minus one, so this is the first one out of range. All
        // three outputs must be set to -1 and not keep the values of triangle 0.
        section->GetTriangleIndices(section->GetTriangleCount(), a, b, d);
        EXPECT_EQ((std::vector<int32_t>{a, b, d}), (std::vector<int32_t>{-1, -1, -1}));
    }
}

TEST_F(HavokMeshSectionTest, RaysHitTheTriangleListOnlyWhenOneWasBuilt)
{
    // A fan over (0,0,0), (1,2,3), (2,4,6), (3,6,9) lies on one line: make a
    // real triangle of vertices 0, 1 and a third moved off that line.
    platform::anim::CAnimMeshSection* kit = MakeKitSection(3, KIT_BASIC, {0, 1, 2});
    const float corner[3] = {0.0f, 4.0f, 0.0f};
    // Kit vertices are 80 bytes apart with the position first, so this overwrites the 12 position
    // bytes of vertex 2 and leaves its other channels alone.
    std::memcpy(kit->vertexBuffer->data.data() + 2 * 80, corner, sizeof(corner));
    // Two sections wrap this kit section and each wrap takes over one reference, so a second one
    // is needed beforehand.
    kit->AddReference();
    SmartPtr<CHavokMeshSection> picked = WrapKitSection(kit);
    SmartPtr<CHavokMeshSection> unpicked = WrapKitSection(kit);
    // The two sections differ only in the second argument, so the missing hit on the unpicked one
    // comes from the triangle list that was not built.
    ASSERT_TRUE(picked->Initialize(true, true, nullptr));
    ASSERT_TRUE(unpicked->Initialize(true, false, nullptr));

    // Triangle (0,0,0), (1,2,3), (0,4,0): the point (0.25, 1.5, 0.75) is on it.
    const float from[3] = {0.25f, 1.5f, -1.25f};
    // The ray starts at z = -1.25 and meets the triangle at z = 0.75, which is 2 units away. The
    // direction is itself 2 long, so the distance comes out as 1.
    const float along[3] = {0.0f, 0.0f, 2.0f};
    std::vector<SMeshRayHit> hits;
    EXPECT_FALSE(unpicked->IntersectRay(from, along, hits));
    ASSERT_TRUE(picked->IntersectRay(from, along, hits));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].x, 0.25f);
    EXPECT_FLOAT_EQ(hits[0].y, 1.5f);
    EXPECT_FLOAT_EQ(hits[0].z, 0.75f);
    // In lengths of the direction given.
    EXPECT_FLOAT_EQ(hits[0].distance, 1.0f);
    const float away[3] = {0.0f, 0.0f, -2.0f};
    EXPECT_FALSE(picked->IntersectRay(from, away, hits));
    // A miss must leave the earlier hit in the list, which lets a caller gather hits from several
    // sections in one vector.
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(HavokMeshSectionTest, AppendedSectionsFollowTheVerticesAlreadyThere)
{
    SmartPtr<CHavokMeshSection> six = WrapKitSection(MakeKitSection(6, KIT_BASIC, MakeKitFan(6)));
    SmartPtr<CHavokMeshSection> ten = WrapKitSection(MakeKitSection(10, KIT_BASIC, MakeKitFan(10)));
    // Starts with no kit section; the first successful Append gives it kit data of its own.
    SmartPtr<CHavokMeshSection> merged(new CHavokMeshSection(nullptr, 0));
    EXPECT_EQ(merged->Append(nullptr), E_INVALIDARG);
    EXPECT_EQ(merged->Append(six.Get()), S_OK);
    EXPECT_TRUE(merged->OwnsKitData());
    EXPECT_EQ(merged->Append(ten.Get()), S_OK);
    ASSERT_TRUE(merged->Initialize(true, true, nullptr));
    EXPECT_EQ(merged->GetVertexCount(), 16u);
    // Fans over 6 and 10 vertices have 4 and 8 triangles, so 12 and 24 indices.
    EXPECT_EQ(merged->GetIndexCount(), 12u + 24u);
    // Its own kit data are gone once built; what was built stays.
    EXPECT_FALSE(merged->OwnsKitData());
    EXPECT_EQ(merged->GetHavokObject(), nullptr);

    SmartPtr<CIndexBufferWrapper> indices;
    indices.Attach(merged->GetIndexBuffer());
    const std::vector<uint8_t> bytes = ReadBuffer(indices.Get(), 36 * 2);
    const std::vector<uint32_t> fan10 = MakeKitFan(10);
    // The appended indices start at position 12 and are each raised by 6, the number of vertices
    // already there. Without that shift they would point into the first section's vertices.
    for (uint32_t i = 0; i < 24; ++i) {
        EXPECT_EQ(ReadAt<uint16_t>(bytes, (12 + i) * 2), fan10[i] + 6) << i;
    }
    // The appended vertices keep their positions: vertex 6 is the ten's vertex 0, 15 its 9.
    SmartPtr<CVertexBufferWrapper> vertices;
    vertices.Attach(merged->GetVertexBuffer());
    const std::vector<uint8_t> floats = ReadBuffer(vertices.Get(), 16 * 32);
    // Vertex n of a kit section lies at (n, 2n, 3n), and a device vertex takes 32 bytes. The first
    // two reads are x of vertices 5 and 6; the last adds 8 bytes to reach z of vertex 15, which is
    // 3 * 9 = 27.
    EXPECT_FLOAT_EQ(ReadAt<float>(floats, 5 * 32), 5.0f);
    EXPECT_FLOAT_EQ(ReadAt<float>(floats, 6 * 32), 0.0f);
    EXPECT_FLOAT_EQ(ReadAt<float>(floats, 15 * 32 + 8), 27.0f);
}

TEST_F(HavokMeshSectionTest, AppendingASkinnedSectionWarnsAndCopiesNoVertices)
{
    CTestLog log;
    SmartPtr<CHavokMeshSection> skinned = WrapKitSection(MakeKitSection(4, KIT_BASIC | KIT_BLEND, MakeKitFan(4)));
    SmartPtr<CHavokMeshSection> merged(new CHavokMeshSection(nullptr, 0));
    // The call still returns S_OK, so the log is the only sign that the vertex format was not
    // accepted.
    EXPECT_EQ(merged->Append(skinned.Get()), S_OK);
    EXPECT_NE(log.Read().find("WARNING: Invalid vertex format detected in CHavokMeshSection::Append"),
              std::string::npos);
    platform::anim::CAnimMeshSection* kit = merged->GetHavokObject();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->vertexBuffer->numVerts, 4u);
    // Room for 4 vertices was made but not filled: a copied vertex 3 would have x = 3 here, not 0.
    EXPECT_FLOAT_EQ(ReadAt<float>(kit->vertexBuffer->data, 3 * 80), 0.0f);
    kit->RemoveReference();

    // A plain section onto one without texture coordinates: formats that do not fit.
    SmartPtr<CHavokMeshSection> bare = WrapKitSection(MakeKitSection(4, KIT_NORMAL, MakeKitFan(4)));
    SmartPtr<CHavokMeshSection> plain = WrapKitSection(MakeKitSection(4, KIT_BASIC, MakeKitFan(4)));
    SmartPtr<CHavokMeshSection> other(new CHavokMeshSection(nullptr, 0));
    EXPECT_EQ(other->Append(plain.Get()), S_OK);
    // Here too the mismatch shows only in the log. That log still holds the first warning, so the
    // text searched for below is one the earlier append did not have to produce.
    EXPECT_EQ(other->Append(bare.Get()), S_OK);
    EXPECT_NE(log.Read().find("WARNING: CHavokMeshSection::Append: Mesh sections do not have compatible vertex "
                              "formats"),
              std::string::npos);
}

TEST_F(HavokMeshSectionTest, MaterialComesFromTheKitAndSetMaterialKeepsACopy)
{
    platform::anim::CAnimMeshSection* kit = MakeKitSection(3, KIT_BASIC, {0, 1, 2});
    // From this one texture the section is expected to derive an upper-case name, "PLANK", and a
    // normal map in the same folder with "_n" before the extension.
    kit->material = MakeKitMaterial("Plank", {"Gfx\\Props\\plank.png"});
    SmartPtr<CHavokMeshSection> section = WrapKitSection(kit);
    ASSERT_TRUE(section->Initialize(false, false, nullptr));
    ASSERT_NE(section->GetMaterial(), nullptr);
    EXPECT_EQ(section->GetMaterial()->GetName(), "PLANK");
    EXPECT_EQ(section->GetMaterial()->GetNormalFileName(0), "Gfx\\Props\\plank_n.png");
    // Without device buffers nothing is made on the device.
    EXPECT_EQ(section->GetVertexBuffer(), nullptr);

    CMeshMaterial replacement;
    // The replacement lives on the stack, so the section needs its own copy. The empty name shows
    // that the copy has taken the place of "PLANK".
    section->SetMaterial(&replacement);
    ASSERT_NE(section->GetMaterial(), nullptr);
    EXPECT_NE(section->GetMaterial(), &replacement);
    EXPECT_EQ(section->GetMaterial()->GetName(), "");
    section->SetMaterial(nullptr);
    EXPECT_EQ(section->GetMaterial(), nullptr);
}
