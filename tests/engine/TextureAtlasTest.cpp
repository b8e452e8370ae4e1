/*
 * Checks how the text index of a texture atlas becomes images that can be looked up by name.
 * ReadIndex splits the text into tokens, takes thirteen for each record and returns the number of
 * records read; FindImage then finds an image by its key, in which spaces count as underscores.
 * MapU and MapV turn a position within the image, 0 to 1, into a position within the atlas
 * texture. One test reads a fixture file, the others use short texts written in place.
 */
#include "engine/TextureAtlas.h"

#include "engine/Core/SmartPtr.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace
{
// The index of a pack with two atlas textures: three records, written on
// one line, with commas and a CR LF, and spread over three lines.
std::string ReadFixtureIndex()
{
    // Opened as binary so that the line ends reach the reader exactly as they are stored.
    std::ifstream file(std::string(GetTestSourceDir()) + "/engine/TextureAtlas.tai", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

uint32_t Read(CTextureAtlas& atlas, const std::string& text)
{
    // Passes the length along with the text, since the reader goes by the length and not by a
    // closing zero byte.
    return atlas.ReadIndex(text.data(), text.size());
}
} // namespace

TEST(TextureAtlas, FindsThePacksImagesAndMapsIntoTheAtlasTexture)
{
    SmartPtr<CTextureAtlas> atlas(new CTextureAtlas("Atlas.dodurur"));
    const std::string index = ReadFixtureIndex();
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(Read(*atlas, index), 3u);
    EXPECT_EQ(atlas->GetImageCount(), 3u);

    // A 100 x 60 image at the corner of a 128 x 64 atlas texture ends at
    // 0.78125, 0.9375 of it.
    const SAtlasImage* coin = atlas->FindImage("Gold_Coin");
    // A fatal check, as the lines below read through the pointer.
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->atlasTexture, "AtlasA.png");
    EXPECT_EQ(coin->imageWidth, 100);
    EXPECT_EQ(coin->imageHeight, 60);
    EXPECT_EQ(coin->textureWidth, 128);
    EXPECT_EQ(coin->textureHeight, 64);
    EXPECT_FLOAT_EQ(coin->MapU(0.0f), 0.0f);
    // Offset 0 plus the scale: 100 / 128 = 0.78125 across, and 60 / 64 = 0.9375 down.
    EXPECT_FLOAT_EQ(coin->MapU(1.0f), 0.78125f);
    EXPECT_FLOAT_EQ(coin->MapV(1.0f), 0.9375f);
    // Its neighbour starts where it ends and runs to the texture's edge.
    const SAtlasImage* silver = atlas->FindImage("Silver_Coin");
    ASSERT_NE(silver, nullptr);
    EXPECT_FLOAT_EQ(silver->MapU(0.0f), 0.78125f);
    // The scale is relative to the offset: 0.78125 + 0.21875 = 1, so this image covers the last 28
    // of 128 pixels.
    EXPECT_FLOAT_EQ(silver->MapU(1.0f), 1.0f);

    struct SCase { const char* name; const char* request; const char* found; };
    const SCase cases[] = {
        {"as written",                 "Gold_Coin",    "Gold_Coin"},
        {"a space asked for is an _",  "Gold Coin",    "Gold_Coin"},
        {"spread over lines",          "Button Frame", "Button_Frame"},
        {"letter case counts",         "gold_coin",    nullptr},
        {"unknown",                    "Copper_Coin",  nullptr},
        {"null",                       nullptr,        nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SAtlasImage* image = atlas->FindImage(c.request);
        // A row without an expected name must find nothing; the others must find the record stored
        // under exactly that name.
        if (c.found == nullptr) {
            EXPECT_EQ(image, nullptr);
        } else {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->imageName, c.found);
        }
    }
    const SAtlasImage* frame = atlas->FindImage("Button_Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->atlasTexture, "AtlasB.png");
    EXPECT_FLOAT_EQ(frame->MapU(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(frame->MapV(1.0f), 0.75f);
}

TEST(TextureAtlas, ReadsThirteenTokensARecordAndDropsAnIncompleteOne)
{
    // In order: name, atlas texture, two numbers, image width and height, texture width and
    // height, u and v offset, one number, u and v scale. The three 9s are not checked below and
    // match no checked value, so a read that slips onto one of them shows up.
    const std::string record = "A x.png 9 9 16 8 32 16 0.25 0.5 9 0.5 0.5";
    struct SCase { const char* name; std::string text; uint32_t records; size_t warnings; };
    const SCase cases[] = {
        {"one line",                record,                                                  1, 0},
        {"over lines, tabs",        "A\r\nx.png\t9 9\n16 8\n\n32 16 0.25 0.5 9\n0.5 0.5\n", 1, 0},
        {"commas and runs of them", "A,x.png,,9, 9,16,8 , 32,16,0.25,0.5,9,0.5,0.5,",       1, 0},
        {"25 tokens: one record",   record + " B y.png 1 1 2 2 4 4 0 0 0 1",                1, 1},
        {"empty",                   "",                                                      0, 0},
        {"separators only",         " ,\r\n\t",                                              0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        SmartPtr<CTextureAtlas> atlas(new CTextureAtlas("Pack.dodurur"));
        EXPECT_EQ(Read(*atlas, c.text), c.records);
        EXPECT_EQ(atlas->GetImageCount(), c.records);
        // The leftover in the row of 25 tokens is 25 - 13 = 12. Texts that hold only separators
        // give no tokens at all, hence no incomplete record and no warning.
        EXPECT_EQ(log.Count("WARNING: CTextureAtlas Pack.dodurur: an incomplete record of 12 tokens"),
                  c.warnings);
        // Holds for every row: B is either absent or one token short, and an incomplete record is
        // not stored with its missing value filled in.
        EXPECT_EQ(atlas->FindImage("B"), nullptr);
        if (c.records == 1) {
            const SAtlasImage* image = atlas->FindImage("A");
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->atlasTexture, "x.png");
            EXPECT_EQ(image->imageWidth, 16);
            EXPECT_EQ(image->imageHeight, 8);
            EXPECT_EQ(image->textureWidth, 32);
            EXPECT_EQ(image->textureHeight, 16);
            EXPECT_FLOAT_EQ(image->uOffset, 0.25f);
            EXPECT_FLOAT_EQ(image->vOffset, 0.5f);
            EXPECT_FLOAT_EQ(image->uScale, 0.5f);
            EXPECT_FLOAT_EQ(image->vScale, 0.5f);
        }
    }
}

TEST(TextureAtlas, LaterRecordsReplaceAndTheLengthBoundsTheText)
{
    SmartPtr<CTextureAtlas> atlas(new CTextureAtlas("Pack.dodurur"));
    // The return value counts records read, not images held: two records share the name A, so 2 is
    // returned while one image remains.
    EXPECT_EQ(Read(*atlas, "A old.png 0 0 1 1 1 1 0 0 0 1 1\nA new.png 0 0 2 2 2 2 0 0 0 1 1"), 2u);
    EXPECT_EQ(atlas->GetImageCount(), 1u);
    EXPECT_EQ(atlas->FindImage("A")->atlasTexture, "new.png");

    // Only length bytes are read: the scale stops at "0.9", and what lies
    // beyond, a zero byte and another record, is never seen.
    const std::string text =
        std::string("C c.png 0 0 4 4 4 4 0 0 0 1 0.9375") + '\0' + "D d.png 0 0 1 1 1 1 0 0 0 1 1";
    // The length ends just before "375", which cuts 0.9375 to 0.9. The record still has its
    // thirteen tokens and is therefore complete.
    EXPECT_EQ(atlas->ReadIndex(text.data(), text.find("375")), 1u);
    EXPECT_FLOAT_EQ(atlas->FindImage("C")->vScale, 0.9f);
    EXPECT_EQ(atlas->FindImage("D"), nullptr);
    // A null text reads as no records, even with a length given.
    EXPECT_EQ(atlas->ReadIndex(nullptr, 10), 0u);
}

TEST(TextureAtlas, NumbersReadAsTheCLibraryReadsThem)
{
    // What one token gives when read as a whole number and as a real one. Reading stops at the
    // first character that does not fit, so "1.5e2" is 1 as an integer but 150 as a real, and a
    // token with no leading number is 0. Integers out of range are held at the limits of int32_t.
    struct SCase { const char* token; int32_t integer; float real; };
    const SCase cases[] = {
        {"12",          12,                                   12.0f},
        {"12px",        12,                                   12.0f},
        {"+7",          7,                                    7.0f},
        {"-3.75",       -3,                                   -3.75f},
        {".5",          0,                                    0.5f},
        {"1.5e2",       1,                                    150.0f},
        {"abc",         0,                                    0.0f},
        {"+-1",         0,                                    0.0f},
        {"99999999999", std::numeric_limits<int32_t>::max(), 99999999999.0f},
        {"-99999999999999999999", std::numeric_limits<int32_t>::min(), -99999999999999999999.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.token);
        SmartPtr<CTextureAtlas> atlas(new CTextureAtlas("Pack.dodurur"));
        const std::string t = c.token;
        // The token as image width and as u offset.
        ASSERT_EQ(Read(*atlas, "A x.png 0 0 " + t + " 0 0 0 " + t + " 0 0 0 0"), 1u);
        // The fifth token is read as an integer and the ninth as a real, so one record covers both
        // conversions.
        EXPECT_EQ(atlas->FindImage("A")->imageWidth, c.integer);
        EXPECT_FLOAT_EQ(atlas->FindImage("A")->uOffset, c.real);
    }
}

TEST(TextureAtlas, KeysTurnSpacesIntoUnderscores)
{
    // Each space becomes its own underscore; the two in a row are not merged into one.
    EXPECT_EQ(MakeAtlasKey("Gold Coin  Big"), "Gold_Coin__Big");
    EXPECT_EQ(MakeAtlasKey("Plain"), "Plain");
    // A null name gives the empty key.
    EXPECT_EQ(MakeAtlasKey(nullptr), "");
}
