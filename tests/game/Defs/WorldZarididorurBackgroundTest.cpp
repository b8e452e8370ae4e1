/*
 * Checks that backgrounds are listed in the order read and fetched by index, that one survives a
 * save and load, and what a reset leaves behind.
 */
#include "game/Defs/WorldZarididorurBackground.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

class WorldZarididorurBackgroundTest : public CDefinitionsTest
{
};

TEST_F(WorldZarididorurBackgroundTest, ListedByPositionAndEmptiedByAReset)
{
    ReadXml("<Defs><WorldZarididorurBackground InternalName='Coast'><Image>Coast.png</Image></WorldZarididorurBackground>"
            "<WorldZarididorurBackground InternalName='Coast'><Image>Hills.png</Image></WorldZarididorurBackground>"
            "<WorldZarididorurBackground InternalName='Moor'><image>Moor.png</image><Sky>x</Sky>"
            "</WorldZarididorurBackground></Defs>");
    // Coast appears twice and still makes two entries, so a repeated name is not merged and index
    // 1 is the second Coast.
    ASSERT_EQ(GetWorldZarididorurBackgroundCount(), 3);
    EXPECT_STREQ(GetWorldZarididorurBackgroundImage(1), "Hills.png");
    // The lower-case image tag is accepted as well.
    EXPECT_STREQ(GetWorldZarididorurBackgroundImage(2), "Moor.png");
    EXPECT_EQ(GetWorldZarididorurBackgroundImage(3), nullptr);
    EXPECT_EQ(GetWorldZarididorurBackgroundImage(-1), nullptr);

    CWorldZarididorurBackground background;
    // SetField returns 0 for a tag it does not know and 1 for one it took.
    EXPECT_EQ(background.SetField("Sky", "x"), 0);
    EXPECT_EQ(background.SetField("Image", "Dunes.png"), 1);
    CWorldZarididorurBackground loaded;
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(background, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(loaded.GetImage(), "Dunes.png");

    ResetWorldZarididorurBackgrounds();
    // The reset empties the entries but keeps their places: index 2 now gives an empty text, while
    // an index out of range gives null.
    EXPECT_EQ(GetWorldZarididorurBackgroundCount(), 3);
    EXPECT_STREQ(GetWorldZarididorurBackgroundImage(2), "");
}
