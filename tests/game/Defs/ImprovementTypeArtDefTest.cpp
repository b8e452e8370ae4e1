/*
 * Follows improvement art from XML to the answers the game asks of it: the sub pack for a building
 * style, and from that sub pack its tile design, growth stages, medallion and sounds. The last
 * test goes one step further, from an improvement type through its art to the quarters its tile
 * design covers. Art that is empty or not loaded must still give a usable or recognisable answer,
 * and several cases are there for that.
 */
#include "game/Defs/ImprovementTypeArtDef.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/MedallionList.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ImprovementTypeArtDefTest : public CDefinitionsTest
{
protected:
    static SmartPtr<CImprovementTypeArtDef> Find(const char* name)
    {
        SmartPtr<CImprovementTypeArtDef> art;
        art.Attach(FindImprovementTypeArtDef(name));
        return art;
    }
};

TEST_F(ImprovementTypeArtDefTest, ChoosesTheSubPackByBuildingStyle)
{
    ReadXml("<Defs>"
            "<ImprovementTypeArtDef InternalName='Art_WithDefault'>"
            "<ImprovementTypeArtSubPack InternalName='A'><TileDesign>TD_A</TileDesign>"
            "<SupportedBuildingStyle>Timber</SupportedBuildingStyle></ImprovementTypeArtSubPack>"
            "<ImprovementTypeArtSubPack InternalName='B'><TileDesign>TD_B</TileDesign></ImprovementTypeArtSubPack>"
            "</ImprovementTypeArtDef>"
            "<ImprovementTypeArtDef InternalName='Art_NoDefault'>"
            "<ImprovementTypeArtSubPack InternalName='A'><TileDesign>TD_A</TileDesign>"
            "<SupportedBuildingStyle>Timber</SupportedBuildingStyle></ImprovementTypeArtSubPack>"
            "<ImprovementTypeArtSubPack InternalName='C'><TileDesign>TD_C</TileDesign>"
            "<SupportedBuildingStyle>Stone</SupportedBuildingStyle></ImprovementTypeArtSubPack>"
            "</ImprovementTypeArtDef>"
            "</Defs>");
    struct SCase
    {
        const char* art;
        const char* style;
        const char* design;
    };
    // A sub pack that lists the style wins, with case ignored. Failing that, the one without any
    // style serves as the default, so Stone and null both get TD_B from Art_WithDefault. When
    // there is no default either, the first sub pack is used: Marble gets TD_A from Art_NoDefault.
    const SCase cases[] = {
        {"Art_WithDefault", "Timber", "TD_A"}, {"Art_WithDefault", "tIMBER", "TD_A"},
        {"Art_WithDefault", "Stone", "TD_B"},  {"Art_WithDefault", nullptr, "TD_B"},
        {"Art_NoDefault", "Stone", "TD_C"},    {"Art_NoDefault", "Marble", "TD_A"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.art) + "/" + (c.style != nullptr ? c.style : "null"));
        SmartPtr<CImprovementTypeArtDef> art = Find(c.art);
        ASSERT_NE(art.Get(), nullptr);
        EXPECT_STREQ(art->GetTileDesign(c.style), c.design);
    }
    CImprovementTypeArtDef empty;
    // With no sub packs there is nothing to fall back on, and the pointer answers are null for any
    // style, so callers have to check them.
    EXPECT_EQ(empty.GetSubPackForStyle("Timber"), nullptr);
    EXPECT_EQ(empty.GetTileDesign("Timber"), nullptr);
    EXPECT_EQ(empty.GetMedallionImage("Timber", 2), nullptr);
    EXPECT_TRUE(empty.GetTileStages("Timber").empty());
    // Without a medallion list a sub pack shows an empty medallion.
    EXPECT_STREQ(Find("Art_NoDefault")->GetMedallionImage("Stone", 2), "");
}

TEST_F(ImprovementTypeArtDefTest, StagesMedallionsAndTheRecord)
{
    ReadXml("<Defs><ImprovementTypeArtDef InternalName='Art_Farm'>"
            "<ImprovementTypeArtSubPack InternalName='Farm'>"
            "<TileStagePopulation>5</TileStagePopulation><TileStageDesign>X</TileStageDesign>"
            "<TileStageDesign>Y</TileStageDesign><TileStagePopulation>9</TileStagePopulation>"
            "<OnSelectSFX>Moo.ogg</OnSelectSFX><OnSelectSFX>Cluck.ogg</OnSelectSFX>"
            "<Medallions InternalName='First'><All>First.png</All></Medallions>"
            "<Medallions InternalName='Second'><All>Second.png</All></Medallions>"
            "</ImprovementTypeArtSubPack></ImprovementTypeArtDef></Defs>");
    SmartPtr<CImprovementTypeArtDef> art = Find("Art_Farm");
    ASSERT_NE(art.Get(), nullptr);
    // A stage design takes the population read last before it. The 5 comes ahead of both X and Y
    // and so applies to both, while the 9 has no design after it and makes no stage.
    const std::vector<STileDesignPair> stages = {{"X", 5}, {"Y", 5}};
    EXPECT_EQ(art->GetTileStages("Any"), stages);
    // The second Medallions element replaces the first. The sub pack lists no style, so it answers
    // for "Any" as for any other.
    EXPECT_STREQ(art->GetMedallionImage("Any", 2), "Second.png");

    CImprovementTypeArtDef loaded;
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(*art.Get(), TEST_ARCHIVE_VERSION)), 1);
    ASSERT_EQ(loaded.GetSubPacks().size(), 1u);
    EXPECT_EQ(loaded.GetTileStages("Any"), stages);
    EXPECT_STREQ(loaded.GetMedallionImage("Any", 0), "Second.png");
    // Sounds are appended in document order, and what the list already held stays in front.
    std::vector<std::string> sounds = {"Earlier.ogg"};
    loaded.GetSubPacks()[0]->GetSelectSounds(sounds);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Earlier.ogg", "Moo.ogg", "Cluck.ogg"}));

    // An element read again replaces the sub packs instead of adding to them.
    ReadXml("<Defs><ImprovementTypeArtDef InternalName='Art_Farm'>"
            "<ImprovementTypeArtSubPack InternalName='Farm'><TileDesign>TD_New</TileDesign>"
            "</ImprovementTypeArtSubPack></ImprovementTypeArtDef></Defs>");
    // The pointer was taken before the second reading, so it shows that the existing art is
    // updated in place and that holders see the new sub pack.
    EXPECT_EQ(art->GetSubPacks().size(), 1u);
    EXPECT_STREQ(art->GetTileDesign(nullptr), "TD_New");
}

TEST_F(ImprovementTypeArtDefTest, AnswersTheQuartersOfTheArtsTileDesign)
{
    ReadXml("<Defs>"
            "<TileDesign InternalName='TD_Small'><SubTileFlags>1</SubTileFlags></TileDesign>"
            "<ImprovementTypeArtDef InternalName='Art_Small'><ImprovementTypeArtSubPack InternalName='S'>"
            "<TileDesign>TD_Small</TileDesign></ImprovementTypeArtSubPack></ImprovementTypeArtDef>"
            "<ImprovementTypeArtDef InternalName='Art_Unknown'><ImprovementTypeArtSubPack InternalName='U'>"
            "<TileDesign>TD_Missing</TileDesign></ImprovementTypeArtSubPack></ImprovementTypeArtDef>"
            "<ImprovementType InternalName='Well'><ArtDef>Art_Small</ArtDef></ImprovementType>"
            "<ImprovementType InternalName='Tower'><ArtDef>Art_Unknown</ArtDef></ImprovementType>"
            "<ImprovementType InternalName='Shed'><ArtDef>Art_None</ArtDef></ImprovementType>"
            "</Defs>");
    // The improvement type side reaches the art through GetImprovementTypeArt, so the seam has to
    // be installed before the loop and is taken out again at the end.
    InstallImprovementTypeArtSeam();
    struct SCase
    {
        const char* type;
        uint32_t quarters;
    };
    // Whatever is not loaded keeps the whole tile.
    const SCase cases[] = {{"Well", 1u}, {"Tower", 15u}, {"Shed", 15u}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(c.type));
        ASSERT_NE(type.Get(), nullptr);
        EXPECT_EQ(GetImprovementTypeArt().GetTileDesignQuarters(*type.Get()), c.quarters);
    }
    UninstallImprovementTypeArtSeam();
}
