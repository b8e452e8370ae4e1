/*
 * Checks that an item whose art is defined inside its own element still names that art in its user
 * file, and that the name alone leads back to the same art.
 */
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeArtDef.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

class GameItemTypeUserFileTest : public CGameItemTypeTest
{
};

// The art an item read inside its own element keeps its name in the user
// file, so the item read back has its art again.
TEST_F(GameItemTypeUserFileTest, ArtReadInsideTheItemIsWrittenByName)
{
    SmartPtr<CGameItemType> item = ReadItem("Item_Lantern", "<DisplayName>Lantern</DisplayName>"
                                                            "<GameItemTypeArtDef InternalName='Art_Lantern'>"
                                                            "<GameItemTypeModelPack InternalName='P'><IconFile>l.png"
                                                            "</IconFile></GameItemTypeModelPack></GameItemTypeArtDef>");
    ASSERT_TRUE(item);
    ASSERT_NE(item->PeekArtDef(), nullptr);
    // No ArtDef tag was read, so the item has art but no art name. The writer must take the name
    // from the art object.
    EXPECT_EQ(item->GetArtDefName(), "");
    CScratchFolder user;
    ASSERT_EQ(item->WriteUserItemFile(user.Path().c_str(), "Lantern", 0), S_OK);
    std::ifstream file(user.File("Items/Lantern.xml"));
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("<ArtDef>Art_Lantern</ArtDef>"), std::string::npos) << text.str();

    CGameItemType back;
    // Setting the name is not enough: OnEndLoadData looks it up. Equal pointers mean the
    // registered art was found, not a copy.
    back.SetField("ArtDef", "Art_Lantern");
    back.OnEndLoadData();
    EXPECT_EQ(back.PeekArtDef(), item->PeekArtDef());
}
