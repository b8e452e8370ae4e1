/*
 * Tests how item art is chosen, parsed and stored. An art def holds model packs, a pack holds
 * models, and the unit's model type decides which pack an item shows, with a process-wide default
 * model type standing in when none is given. The tests read small XML texts, then ask the art def
 * directly or through an item type that names it. The last one saves the art defs to a byte image,
 * reads them back and checks that damaged images leave nothing behind. Packs from FindPack and
 * models from GetModels arrive with a reference to release, while GetPacks only lends its
 * pointers.
 */
#include "game/Defs/GameItemTypeArtDef.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeArtDefList.h"
#include "game/Defs/GameItemTypeModel.h"
#include "game/Defs/GameItemTypeModelPack.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// The lookup's reference passes to the returned SmartPtr, so the caller has nothing to release; an
// unknown name gives an empty one.
SmartPtr<CGameItemTypeArtDef> FindArt(const char* name)
{
    SmartPtr<CGameItemTypeArtDef> art;
    art.Attach(FindGameItemTypeArtDef(name));
    return art;
}

// Takes over the caller's reference and drops it on return, so pass only an owned pack, such as
// FindPack's result. A pointer lent by GetPacks would be released once too often. The name is
// copied into the string before the pack is let go, and null becomes "none".
std::string PackName(CGameItemTypeModelPack* pack)
{
    SmartPtr<CGameItemTypeModelPack> held;
    held.Attach(pack);
    return held ? held->GetInternalName() : "none";
}

// Pack A of Art_Sword names no unit model type and so serves as the default, while B serves only
// Broad. Both packs of Art_Listed name a type, which leaves that art without a true default. Model
// M occurs in both sword packs with different files, so the file name shows which pack was used.
const char* const ITEM_ART_XML =
    "<Defs>"
    "<GameItemTypeArtDef InternalName='Art_Sword'>"
    "<GameItemTypeModelPack InternalName='A'><IconFile>Gfx\\Icons\\Sword.png</IconFile>"
    "<GameItemTypeModel InternalName='M'><ModelFile>Sword.x</ModelFile></GameItemTypeModel>"
    "</GameItemTypeModelPack>"
    "<GameItemTypeModelPack InternalName='B'><SupportedUnitModelType>Broad</SupportedUnitModelType>"
    "<TintR>10</TintR><MapParticleScale>50</MapParticleScale><SFX>Clang.ogg</SFX>"
    "<GameItemTypeModel InternalName='M'><ModelFile>SwordBroad.x</ModelFile></GameItemTypeModel>"
    "<GameItemTypeModel InternalName='N'><ModelFile>Scabbard.x</ModelFile>"
    "<EffectAttachment InternalName='Glow'><DetailedViewOnly>0</DetailedViewOnly></EffectAttachment>"
    "</GameItemTypeModel>"
    "</GameItemTypeModelPack>"
    "</GameItemTypeArtDef>"
    "<GameItemTypeArtDef InternalName='Art_Listed'>"
    "<GameItemTypeModelPack InternalName='First'><SupportedUnitModelType>Slim</SupportedUnitModelType>"
    "</GameItemTypeModelPack>"
    "<GameItemTypeModelPack InternalName='Second'><SupportedUnitModelType>Broad</SupportedUnitModelType>"
    "</GameItemTypeModelPack>"
    "</GameItemTypeArtDef>"
    "</Defs>";
} // namespace

class GameItemTypeArtTest : public CGameItemTypeTest
{
protected:
    void TearDown() override
    {
        // The default model type outlives a test, so it is cleared here; otherwise a "Broad" set
        // by one test would change which pack the next one gets for a null model type.
        SetDefaultItemModelType(nullptr);
        CGameItemTypeTest::TearDown();
    }
};

TEST_F(GameItemTypeArtTest, PackIsChosenByUnitModelTypeElseTheDefault)
{
    ReadXml(ITEM_ART_XML);
    SmartPtr<CGameItemTypeArtDef> sword = FindArt("art_sword");
    SmartPtr<CGameItemTypeArtDef> listed = FindArt("Art_Listed");
    ASSERT_TRUE(sword);
    ASSERT_TRUE(listed);
    struct SCase
    {
        CGameItemTypeArtDef* art;
        const char* modelType;
        const char* pack;
        bool hasPack;
    };
    // FindPack and HasPackFor part ways in the last case: no pack of Art_Listed serves Tall, so
    // HasPackFor is false, yet FindPack still falls back to the first pack. For the sword, Slim
    // counts as served because pack A is open to types it does not name.
    const SCase cases[] = {
        {sword.Get(), "Broad", "B", true},     {sword.Get(), "broad", "B", true},
        {sword.Get(), "Slim", "A", true},      {sword.Get(), nullptr, "A", true},
        {listed.Get(), "Broad", "Second", true}, {listed.Get(), "Tall", "First", false},
    };
    for (const SCase& c : cases) {
        // A std::string must not be built from a null pointer, so the null case is spelled out for
        // the trace.
        SCOPED_TRACE(std::string(c.art->GetInternalName()) + "/" + (c.modelType ? c.modelType : "null"));
        EXPECT_EQ(PackName(c.art->FindPack(c.modelType)), c.pack);
        EXPECT_EQ(c.art->HasPackFor(c.modelType), c.hasPack);
    }
    // The default item model type stands in for a missing one.
    SetDefaultItemModelType("Broad");
    // The same null query gave A in the table above; with the default set to Broad it now gives B.
    EXPECT_EQ(PackName(sword->FindPack(nullptr)), "B");
    // Models: a null model type lists nothing and gives the default pack's.
    std::vector<CGameItemTypeModel*> models;
    // The default is still Broad here, yet the single model is Sword.x from pack A: GetModels does
    // not put the default model type in place of null, as FindPack does.
    sword->GetModels(models, nullptr);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0]->GetModelFile(), "Sword.x");
    // Each listed model carries a reference of its own. It is released before clear, which would
    // only forget the pointer.
    models[0]->Release();
    models.clear();
    sword->GetModels(models, "Broad");
    ASSERT_EQ(models.size(), 2u);
    // Models keep the order of the XML, so index 1 is N, the one with the Glow attachment.
    EXPECT_EQ(models[1]->GetEffectAttachmentCount(), 1);
    for (CGameItemTypeModel* model : models) {
        model->Release();
    }
    // With no packs there is nothing to fall back to, so the answer is null and not an empty pack.
    EXPECT_EQ(CGameItemTypeArtDef().FindPack("Broad"), nullptr);
}

TEST_F(GameItemTypeArtTest, TheDefaultModelTypeIsThatOfTheFactionsGenericUnit)
{
    ReadXml("<UnitTypes><UnitType InternalName='Folk_Broad'><UnitModelType>Broad</UnitModelType></UnitType>"
            "</UnitTypes>");
    CFactionConfig broad;
    // The faction names a unit type, and that unit type's UnitModelType becomes the default:
    // Folk_Broad leads to "Broad".
    broad.SetField("GenericUnitType_Male", "Folk_Broad");
    CFactionConfig missing;
    missing.SetField("GenericUnitType_Male", "Folk_Missing");
    SetDefaultItemModelTypeForFaction(&broad);
    EXPECT_EQ(GetDefaultItemModelType(), "Broad");
    // Run after a successful call on purpose: a unit type that cannot be found must clear the
    // earlier "Broad", not leave it standing.
    SetDefaultItemModelTypeForFaction(&missing);
    EXPECT_EQ(GetDefaultItemModelType(), "");
    // Sets "Broad" again so that the null faction on the next line has something to clear.
    SetDefaultItemModelTypeForFaction(&broad);
    SetDefaultItemModelTypeForFaction(nullptr);
    EXPECT_EQ(GetDefaultItemModelType(), "");
}

TEST_F(GameItemTypeArtTest, ItemArtAnswersWithAndWithoutAnArtDef)
{
    ReadXml(ITEM_ART_XML);
    SmartPtr<CGameItemType> bare = ReadItem("Item_Bare", "<Weight>1</Weight>");
    SmartPtr<CGameItemType> sword = ReadItem("Item_Sword", "<ArtDef>Art_Sword</ArtDef>");
    SmartPtr<CGameItemType> lost = ReadItem("Item_Lost", "<ArtDef>Art_Missing</ArtDef>");
    ASSERT_TRUE(bare && sword && lost);
    EXPECT_EQ(lost->PeekArtDef(), nullptr);
    // An item without an ArtDef and one whose ArtDef names nothing loaded must give the same
    // answers.
    for (CGameItemType* item : {bare.Get(), lost.Get()}) {
        SCOPED_TRACE(item->GetInternalName());
        EXPECT_EQ(item->GetIconFile(nullptr), nullptr);
        // The background name is the icon path with "_bg" put before the extension. With no icon
        // only the suffix is left, while Sword.png below becomes Sword_bg.png.
        EXPECT_EQ(item->GetIconBackgroundFile(nullptr), "_bg");
        EXPECT_EQ(item->GetTintR(nullptr), 255);
        EXPECT_EQ(item->GetMapParticleScale(nullptr), 100);
        EXPECT_EQ(item->GetRandomSFX(nullptr), nullptr);
        EXPECT_EQ(item->GetModel(0, nullptr), nullptr);
        // Having no art def does not shut an item out of a model type, so callers can't take true
        // to mean that a pack exists.
        EXPECT_TRUE(item->HasArtForModelType("Any"));
    }
    EXPECT_STREQ(sword->GetIconFile("Slim"), "Gfx\\Icons\\Sword.png");
    EXPECT_EQ(sword->GetIconBackgroundFile("Slim"), "Gfx\\Icons\\Sword_bg.png");
    EXPECT_EQ(sword->GetTintR("Broad"), 10);
    // Pack B sets only TintR, so green keeps its default of 255.
    EXPECT_EQ(sword->GetTintG("Broad"), 255);
    EXPECT_EQ(sword->GetMapParticleScale("Broad"), 50);
    EXPECT_STREQ(sword->GetRandomSFX("Broad"), "Clang.ogg");
    // A pack without sounds gives an empty string, whereas an item without art gives null above.
    // Callers have to handle both.
    EXPECT_STREQ(sword->GetRandomSFX("Slim"), "");
    EXPECT_EQ(sword->GetSoundPack("Slim"), nullptr);
}

TEST_F(GameItemTypeArtTest, ModelChannelsTakeTexturesColoursAndSources)
{
    CGameItemTypeModel model;
    model.SetField("Texture_All", "All.png");
    model.SetField("texture_skin", "Skin.png");
    model.SetField("Color_Hair", "Color_Skin");
    model.SetField("Color_Eyes", "color_crest");
    model.SetField("Color_Metal", "128, 64, 0");
    model.SetField("Color_Metal", "256, 64, -1");
    model.SetField("AttachmentType", "Skinned");
    model.SetField("Unknown", "x");
    // Texture_All fills 14 channels at once. The later texture_skin replaces the skin entry and
    // adds none, so the count stays at 14 and index 0 reads Skin.png.
    EXPECT_EQ(model.GetTextureCount(), 14);
    int32_t channel = 0;
    std::string file;
    model.GetTexture(0, channel, file);
    EXPECT_EQ(channel, MODEL_CHANNEL_SKIN);
    EXPECT_EQ(file, "Skin.png");
    // Index 14 is one past the end and answers with the none channel.
    model.GetTexture(14, channel, file);
    EXPECT_EQ(channel, MODEL_CHANNEL_NONE);
    // A colour whose value names another channel is kept as a source, one with numbers as a
    // colour. Hair and Eyes therefore land here and Metal in the colour list.
    ASSERT_EQ(model.GetColorSourceCount(), 2);
    int32_t source = 0;
    model.GetColorSource(0, channel, source);
    EXPECT_EQ(channel, MODEL_CHANNEL_HAIR);
    EXPECT_EQ(source, MODEL_CHANNEL_SKIN);
    model.GetColorSource(1, channel, source);
    EXPECT_EQ(channel, MODEL_CHANNEL_EYES);
    EXPECT_EQ(source, MODEL_CHANNEL_CREST);
    // One record per channel, the later colour wins; components wrap at 256.
    ASSERT_EQ(model.GetColorCount(), 1);
    float rgba[4];
    model.GetColor(0, channel, rgba);
    EXPECT_EQ(channel, MODEL_CHANNEL_METAL);
    // Red was given as 256, which wraps to 0, and blue as -1, which wraps to 255 and so to 1.0.
    // The earlier 128, 64, 0 has left no trace. Only three components were given, and alpha comes
    // out as 1.
    EXPECT_FLOAT_EQ(rgba[0], 0.0f);
    EXPECT_FLOAT_EQ(rgba[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(rgba[2], 1.0f);
    EXPECT_FLOAT_EQ(rgba[3], 1.0f);
    EXPECT_EQ(model.GetAttachmentType(), 1);
    EXPECT_EQ(ParseColorChannelName("Color_Trans"), MODEL_CHANNEL_TRANS);
    // Only the Color_ prefix is accepted here, even though Trans is a valid channel.
    EXPECT_EQ(ParseColorChannelName("Texture_Trans"), MODEL_CHANNEL_NONE);
}

TEST_F(GameItemTypeArtTest, APackNamedAgainIsReadIntoAndHeldOnce)
{
    ReadXml("<Defs><GameItemTypeArtDef InternalName='Art_Bow'>"
            "<GameItemTypeModelPack InternalName='P'><SFX>One.ogg</SFX></GameItemTypeModelPack>"
            "<GameItemTypeModelPack InternalName='P'><SFX>Two.ogg</SFX></GameItemTypeModelPack>"
            "</GameItemTypeArtDef></Defs>");
    SmartPtr<CGameItemTypeArtDef> bow = FindArt("Art_Bow");
    ASSERT_TRUE(bow);
    ASSERT_EQ(bow->GetPacks().size(), 1u);
    CGameItemTypeModelPack* pack = bow->GetPacks()[0];
    // One reference means that only the art def holds the pack. A second entry or a leaked
    // reference from reading the name again would show here.
    EXPECT_EQ(pack->GetRefCount(), 1);
    // Its list tags appended: both sounds are drawn.
    std::set<std::string> sounds;
    // The pick is random. If both sounds are equally likely, 50 draws miss one of them with a
    // chance of 2 in 2^50.
    for (int i = 0; i < 50; ++i) {
        sounds.insert(pack->GetRandomSFX());
    }
    EXPECT_EQ(sounds, (std::set<std::string>{"One.ogg", "Two.ogg"}));
}

TEST_F(GameItemTypeArtTest, ArtImageRoundTripsAndHostileBytesAreRefused)
{
    ReadXml(ITEM_ART_XML);
    const int32_t before = GetGameItemTypeArtDefCount();
    CSaveArchive writer("test stream", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    SaveGameItemTypeArtDefs(&writer);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(writer.GetBuffer(&bytes, &length), 1);
    // Copied out so that the image does not depend on the archive that wrote it; bytes and length
    // are reused for the second save.
    const std::vector<uint8_t> image(bytes, bytes + length);

    // The lists are emptied first, so the count and bytes compared below can only come from the
    // loaded image.
    DestroyGameItemTypeArtDefs();
    CSaveArchive reader("test stream", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(image.data(), image.size(), 0, 1), 1);
    ASSERT_EQ(LoadGameItemTypeArtDefs(&reader), 1);
    EXPECT_EQ(GetGameItemTypeArtDefCount(), before);
    CSaveArchive again("test stream", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    SaveGameItemTypeArtDefs(&again);
    ASSERT_EQ(again.GetBuffer(&bytes, &length), 1);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), image);
    // The temporary SmartPtr from FindArt lives to the end of the full expression, which keeps the
    // art def alive while FindPack runs on it.
    EXPECT_EQ(PackName(FindArt("Art_Sword")->FindPack("Broad")), "B");

    // Cut short, or with an art def count far beyond the stream (the first
    // word after the stream's header): refused whole.
    std::vector<uint8_t> hostile = image;
    ASSERT_GT(hostile.size(), 12u);
    // Changes the lowest and highest byte of a little-endian count at offset 8. A count of 2
    // becomes 0x7F0000FF, about 2.1 billion and still positive as a signed number, so a test for
    // negative counts alone would not stop it.
    hostile[8] = 0xFF;
    hostile[11] = 0x7F;
    const std::vector<std::vector<uint8_t>> broken = {std::vector<uint8_t>(image.begin(), image.end() - 5), hostile};
    for (const std::vector<uint8_t>& stream : broken) {
        // Emptied before each load, so a count of 0 afterwards shows that the failed load kept
        // none of the art defs it had read so far.
        DestroyGameItemTypeArtDefs();
        CSaveArchive cut("test stream", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
        // Opening succeeds for both streams; the damage is only noticed when the art defs are
        // read.
        ASSERT_EQ(cut.OpenFromMemory(stream.data(), stream.size(), 0, 1), 1);
        CTestLog log;
        EXPECT_EQ(LoadGameItemTypeArtDefs(&cut), 0);
        EXPECT_EQ(log.Count("ERROR: GameItemTypeArtDef: the item art def block could not be read"), 1u)
            << log.Read();
        EXPECT_EQ(GetGameItemTypeArtDefCount(), 0);
    }
}
