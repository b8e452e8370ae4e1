/*
 * Checks how wildlands types are read from XML, saved to an archive block and loaded back. The
 * tests work on the program's shared list of types, which ReadXml fills, SavedBlock writes out and
 * LoadWildlandsTypes replaces. Written and Reader build matching in-memory archives, so a test can
 * alter the bytes between saving and loading. A refused block must leave the list as it was. The
 * last test reads the sample data file instead of inline XML.
 */
#include "game/Defs/WildlandsType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "engine/Core/SmartPtr.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Map/MapTestTerrain.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
class WildlandsTypeTest : public CDefinitionsTest
{
protected:
    // Attach takes over the reference that the lookup hands out, so the count does not grow with
    // each call. An unknown name leaves the pointer null, which callers test before using it.
    static SmartPtr<CWildlandsType> Type(const char* name)
    {
        SmartPtr<CWildlandsType> type;
        type.Attach(FindWildlandsTypeByName(name));
        return type;
    }

    // An archive's bytes with its header, as the writer left them.
    template <class Writer>
    static std::vector<uint8_t> Written(int32_t version, Writer write)
    {
        // The last argument is 1 for writing and 0 in Reader; the name and the 1983 must be the
        // same in both.
        CSaveArchive writer("wildlands", version, 1983, 1);
        write(writer);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        writer.GetBuffer(&bytes, &length);
        // The bytes are copied while the writer still lives, as it is destroyed on return.
        return std::vector<uint8_t>(bytes, bytes + length);
    }
    static std::vector<uint8_t> SavedBlock()
    {
        return Written(230, [](CSaveArchive& out) { EXPECT_EQ(SaveWildlandsTypes(&out), 1); });
    }
    static size_t HeaderLength()
    {
        // An archive with nothing written holds just its header, so its size is the offset at
        // which the block starts.
        return Written(230, [](CSaveArchive&) {}).size();
    }
    static std::unique_ptr<CSaveArchive> Reader(const std::vector<uint8_t>& bytes)
    {
        auto reader = std::make_unique<CSaveArchive>("wildlands", 230, 1983, 0);
        // EXPECT is used because ASSERT needs a function that returns void; a failed open is noted
        // and the reader is still returned.
        EXPECT_EQ(reader->OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        return reader;
    }
};
} // namespace

TEST_F(WildlandsTypeTest, TheTagMakesWildlandsTypesWithTheirFieldsAndOneCutScene)
{
    ReadXml("<Defs><WildlandsType InternalName='Wild_Fen'><DisplayName>Fen</DisplayName><Stamp>Stamp_Fen</Stamp>"
            "<ConquerCondition>BuildCity</ConquerCondition><GuardianUnitType>Troll</GuardianUnitType>"
            "<Image>fen.png</Image><TacticalMap>Battle_Fen</TacticalMap><Prereq>x</Prereq>"
            "<MiniCutSceneData><Title>Fen</Title></MiniCutSceneData></WildlandsType>"
            "<WildlandsType InternalName='Wild_Moor'><ConquerConditionDescription>Own</ConquerConditionDescription>"
            "<ConquerCondition>ClearGoodieHuts</ConquerCondition></WildlandsType>"
            "<WildlandsType InternalName='Wild_Bog'><ConquerCondition>defeatguardian</ConquerCondition>"
            "</WildlandsType></Defs>");
    ASSERT_EQ(CountOf("WildlandsType"), 3u);
    // The lookup ignores letter case: wild_fen finds Wild_Fen. Condition texts do not, so
    // defeatguardian below gives CONQUER_NONE.
    SmartPtr<CWildlandsType> fen = Type("wild_fen");
    ASSERT_NE(fen.Get(), nullptr);
    EXPECT_EQ(fen->GetDisplayName(), "Fen");
    EXPECT_EQ(fen->GetStamp(), "Stamp_Fen");
    EXPECT_EQ(fen->GetConquerCondition(), CWildlandsType::CONQUER_BUILD_CITY);
    // The condition's text stands in until a description comes.
    EXPECT_EQ(fen->GetConquerConditionDescription(), "BuildCity");
    EXPECT_EQ(fen->GetGuardianUnitType(), "Troll");
    EXPECT_EQ(fen->GetTacticalMap(), "Battle_Fen");
    SmartPtr<CMiniCutSceneData> scene;
    scene.Attach(fen->GetMiniCutScene());
    EXPECT_NE(scene.Get(), nullptr);
    // A description given first stays; letter case counts for conditions.
    EXPECT_EQ(Type("Wild_Moor")->GetConquerConditionDescription(), "Own");
    EXPECT_EQ(Type("Wild_Moor")->GetConquerCondition(), CWildlandsType::CONQUER_CLEAR_GOODIE_HUTS);
    EXPECT_EQ(Type("Wild_Bog")->GetConquerCondition(), CWildlandsType::CONQUER_NONE);
    // Creation numbers in order; a second element of a name adds to it.
    EXPECT_LT(fen->GetWildlandsTypeID(), Type("Wild_Moor")->GetWildlandsTypeID());
    ReadXml("<Defs><WildlandsType InternalName='Wild_Fen'><ConquerConditionDescription>Found a city"
            "</ConquerConditionDescription></WildlandsType></Defs>");
    EXPECT_EQ(CountOf("WildlandsType"), 3u);
    // Read through the pointer taken before the second ReadXml, so the same object was changed and
    // not replaced. Its stamp, absent from the second element, is kept.
    EXPECT_EQ(fen->GetConquerConditionDescription(), "Found a city");
    EXPECT_EQ(fen->GetStamp(), "Stamp_Fen");
}

TEST_F(WildlandsTypeTest, TheBlockRoundTripsAndReplacesTheTypesHeldBefore)
{
    ReadXml("<Defs><WildlandsType InternalName='Wild_Fen'><DisplayName>Fen</DisplayName><Stamp>S</Stamp>"
            "<ConquerCondition>ConquerCity</ConquerCondition><ConquerConditionDescription>D"
            "</ConquerConditionDescription><Image>I</Image>"
            "<MiniCutSceneData><Title>T</Title></MiniCutSceneData></WildlandsType>"
            "<WildlandsType InternalName='Wild_None'><Stamp>S2</Stamp></WildlandsType></Defs>");
    SmartPtr<CWildlandsType> held = Type("Wild_Fen");
    // Taken while both the list and held own a reference. Loading must drop the list's one, and
    // the one in held keeps the old object alive for the comparisons below.
    const int32_t before = held->GetRefCount();
    auto reader = Reader(SavedBlock());
    ASSERT_EQ(LoadWildlandsTypes(reader.get()), 1);
    // The types held before were released, not merely forgotten.
    EXPECT_EQ(held->GetRefCount(), before - 1);
    SmartPtr<CWildlandsType> fen = Type("Wild_Fen");
    ASSERT_NE(fen.Get(), nullptr);
    // With the old object still alive its address cannot be reused, so different pointers prove
    // that a new object was made.
    EXPECT_NE(fen.Get(), held.Get());
    EXPECT_EQ(fen->GetDisplayName(), "Fen");
    EXPECT_EQ(fen->GetImage(), "I");
    EXPECT_EQ(fen->GetConquerCondition(), CWildlandsType::CONQUER_CONQUER_CITY);
    // The number comes back from the block; a type created by loading does not get a fresh one.
    EXPECT_EQ(fen->GetWildlandsTypeID(), held->GetWildlandsTypeID());
    SmartPtr<CMiniCutSceneData> scene;
    scene.Attach(fen->GetMiniCutScene());
    EXPECT_NE(scene.Get(), nullptr);
    // No condition is written as the empty text and reads back as none.
    EXPECT_EQ(Type("Wild_None")->GetConquerCondition(), CWildlandsType::CONQUER_NONE);

}

TEST_F(WildlandsTypeTest, AHostileOrShortBlockIsRefusedAndTheTypesStay)
{
    ReadXml("<Defs><WildlandsType InternalName='Wild_Fen'><Stamp>S</Stamp></WildlandsType></Defs>");
    std::vector<uint8_t> block = SavedBlock();
    std::vector<uint8_t> hostile = block;
    // Overwrites the first number of the block with the largest int32_t. The header before it is
    // untouched, so the archive still opens and the refusal has to come from LoadWildlandsTypes.
    PutInt32(hostile, HeaderLength(), 0x7FFFFFFF);
    auto reader = Reader(hostile);
    EXPECT_EQ(LoadWildlandsTypes(reader.get()), 0);
    // Cutting six bytes from the end also leaves the header whole, so it is the load that runs
    // short of data.
    std::vector<uint8_t> cut(block.begin(), block.end() - 6);
    reader = Reader(cut);
    EXPECT_EQ(LoadWildlandsTypes(reader.get()), 0);
    // One type after two failed loads shows that neither emptied the list nor left a partly read
    // type in it.
    EXPECT_EQ(GetWildlandsTypeCount(), 1);
    EXPECT_NE(Type("Wild_Fen").Get(), nullptr);
    EXPECT_EQ(LoadWildlandsTypes(nullptr), 0);
}

TEST_F(WildlandsTypeTest, TheSampleFenStandsOverTheWildlandsStamp)
{
    const std::filesystem::path file = std::filesystem::path(GetTestDataDir()) / "Data/WildlandsTypes.xml";
    ASSERT_EQ(GenericLoadXMLFile(file.string().c_str(), nullptr, nullptr, 0), S_OK);
    SmartPtr<CWildlandsType> fen = Type("Wildlands_BlightedFen");
    ASSERT_NE(fen.Get(), nullptr);
    // The stamp is a field of its own and need not follow the type's name.
    EXPECT_EQ(fen->GetStamp(), "Stamp_Wildlands_Barrow");
    EXPECT_EQ(fen->GetConquerCondition(), CWildlandsType::CONQUER_DEFEAT_GUARDIAN);
    EXPECT_EQ(fen->GetGuardianUnitType(), "Monster_CaveTroll");
}
