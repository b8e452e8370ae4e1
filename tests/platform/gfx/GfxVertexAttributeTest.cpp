#include "platform/gfx/IGfxResources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace platform;

namespace
{
// The name a program declares for a location: its own or the second one
// bound there.
bool LocationNamed(int32_t location, const std::string& name)
{
    const char* own = GetVertexAttributeName(location);
    const char* alias = GetVertexAttributeAlias(location);
    return (own != nullptr && name == own) || (alias != nullptr && name == alias);
}
} // namespace

// GL promises 16 attribute locations: an input bound past them reads
// (0, 0, 0, 1), which left the model batches' instance alpha (TEXCOORD7) at
// 0, so that their copies drew see-through or not at all.
TEST(GfxVertexAttributeTest, EveryUsageFeedsALocationGLGuarantees)
{
    EXPECT_LE(VERTEX_ATTRIBUTE_COUNT, 16);
    const D3DDECLUSAGE usages[] = {D3DDECLUSAGE_POSITION, D3DDECLUSAGE_BLENDWEIGHT, D3DDECLUSAGE_BLENDINDICES,
                                   D3DDECLUSAGE_NORMAL,   D3DDECLUSAGE_PSIZE,       D3DDECLUSAGE_TEXCOORD,
                                   D3DDECLUSAGE_TANGENT,  D3DDECLUSAGE_BINORMAL,    D3DDECLUSAGE_COLOR,
                                   D3DDECLUSAGE_POSITIONT};
    for (D3DDECLUSAGE usage : usages) {
        for (uint32_t index = 0; index < 8; ++index) {
            const int32_t location = GetVertexAttributeLocation(usage, index);
            EXPECT_LT(location, VERTEX_ATTRIBUTE_COUNT) << "usage " << int(usage) << " index " << index;
        }
    }
    for (uint32_t index = 0; index < 8; ++index) {
        const int32_t location = GetVertexAttributeLocation(D3DDECLUSAGE_TEXCOORD, index);
        ASSERT_GE(location, 0) << index;
        EXPECT_TRUE(LocationNamed(location, "a_TexCoord" + std::to_string(index))) << index;
    }
}

// What a model batch's hardware-instancing program reads: the mesh's
// position, normal and texture coordinate, the instance's columns, alpha and
// tile centre. Each needs a location of its own.
TEST(GfxVertexAttributeTest, TheModelBatchInputsHaveLocationsOfTheirOwn)
{
    const struct
    {
        D3DDECLUSAGE usage;
        uint32_t index;
        const char* name;
    } inputs[] = {{D3DDECLUSAGE_POSITION, 0, "a_Position"}, {D3DDECLUSAGE_NORMAL, 0, "a_Normal"},
                  {D3DDECLUSAGE_TEXCOORD, 0, "a_TexCoord0"}, {D3DDECLUSAGE_TEXCOORD, 1, "a_TexCoord1"},
                  {D3DDECLUSAGE_TEXCOORD, 2, "a_TexCoord2"}, {D3DDECLUSAGE_TEXCOORD, 3, "a_TexCoord3"},
                  {D3DDECLUSAGE_TEXCOORD, 7, "a_TexCoord7"}, {D3DDECLUSAGE_POSITION, 1, "a_Position1"}};
    std::set<int32_t> taken;
    for (const auto& input : inputs) {
        const int32_t location = GetVertexAttributeLocation(input.usage, input.index);
        EXPECT_TRUE(taken.insert(location).second) << input.name << " shares location " << location;
        EXPECT_TRUE(LocationNamed(location, input.name)) << input.name;
    }
}
