/*
 * Checks that a tech tree keeps its links to technologies and categories through XML reading, the
 * link pass and a save and reload. The tests read a small set of definitions in which some names
 * come after the tree and one exists nowhere, then compare what is pending before the link pass
 * with what is linked after it. Other tests write records by hand, in the order the loader
 * expects, to cover names that are gone and an older stream version. Definitions live in shared
 * lists, so references taken by a test have to be let go before those lists are replaced.
 */
#include "game/Defs/TechTree.h"

#include "game/Defs/TechCategory.h"
#include "game/Defs/TechTreeLists.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/TechTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TechTree : public CTechDefinitionsTest
{
protected:
    // Attach takes over the reference that the find hands out, so the smart pointer releases it
    // and callers need no Release. An unknown name would leave the pointer empty, which is why the
    // tests assert it first.
    static SmartPtr<CTechTree> Tree(const char* name)
    {
        SmartPtr<CTechTree> tree;
        tree.Attach(FindTechTree(name));
        return tree;
    }
};

std::vector<std::string> TechNamesOf(const CTechTree& tree)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < tree.GetTechCount(); ++i) {
        SmartPtr<CTechData> tech;
        // GetTech also hands out a reference; attaching it inside the loop gives it back on each
        // pass, so no technology stays held by the list of names.
        tech.Attach(tree.GetTech(i));
        names.emplace_back(tech->GetInternalName());
    }
    return names;
}

// The order matters: Cat_Arcana and Tech_Early stand before the tree and can be linked while it is
// read, Tech_Late and Cat_Later stand after it, and Tech_Never is defined nowhere. The tree also
// holds an empty Tech element and names Tech_Early twice.
const std::string TREE_XML =
    "<TechCategory InternalName='Cat_Arcana'><DisplayName>Arcana</DisplayName><Color>1, 2, 3</Color>"
    "<Image_ResearchLevel>one.png</Image_ResearchLevel><Image_ResearchLevel>two.png</Image_ResearchLevel>"
    "<Image_ResearchLevel>three.png</Image_ResearchLevel>"
    "<FlavorTextTopic_ResearchLevel>Topic_1</FlavorTextTopic_ResearchLevel></TechCategory>" +
    TechXml("Tech_Early", "<Cost>1</Cost>") +
    "<TechTree InternalName='TechTree_Vuzoviz'><DisplayName>Common</DisplayName>"
    "<Category>Cat_Arcana</Category><Category>Cat_Later</Category><Tech>Tech_Early</Tech>"
    "<Tech>Tech_Late</Tech><Tech>Tech_Never</Tech><Tech></Tech><Tech>Tech_Early</Tech></TechTree>" +
    TechXml("Tech_Late", "<Cost>1</Cost>") +
    "<TechCategory InternalName='Cat_Later'><DisplayName>Later</DisplayName></TechCategory>";
} // namespace

TEST_F(TechTree, NamesOfLaterDefinitionsWaitUntilTheLinkPass)
{
    ReadXml("<Techs>" + TREE_XML + "</Techs>");
    SmartPtr<CTechTree> tree = Tree("TechTree_Vuzoviz");
    ASSERT_TRUE(tree);
    // Both mentions of Tech_Early were linked on reading, and the empty element leaves no entry,
    // so just the two unknown names wait, in the order of the data.
    EXPECT_EQ(tree->GetPendingTechNames(), (std::vector<std::string>{"Tech_Late", "Tech_Never"}));
    EXPECT_EQ(tree->GetPendingCategoryNames(), (std::vector<std::string>{"Cat_Later"}));
    FinishLoadingAllDefinitions();
    // A name given twice is there twice; a name nothing has is dropped.
    EXPECT_EQ(TechNamesOf(*tree), (std::vector<std::string>{"Tech_Early", "Tech_Early", "Tech_Late"}));
    EXPECT_EQ(tree->GetCategoryCount(), 2);
    EXPECT_TRUE(tree->GetPendingTechNames().empty());
    // Three technologies are linked, so index 3 is one past the end; it gives null, as a negative
    // index does.
    EXPECT_EQ(tree->GetTech(3), nullptr);
    EXPECT_EQ(tree->GetCategory(-1), nullptr);

    SmartPtr<CTechTree> fallback;
    fallback.Attach(FindTechTreeOrDefault("TechTree_Missing"));
    EXPECT_EQ(fallback.Get(), tree.Get());

    // The names are copied and both references dropped before the reload, because a tree still
    // held here would keep its technologies and categories alive while the old lists are deleted.
    const std::vector<std::string> names = TechNamesOf(*tree);
    tree = nullptr;
    fallback = nullptr;
    const std::vector<uint8_t> before = CaptureAllDefinitions();
    auto reader = MakeReadableStream([](CSaveArchive& archive) { SaveAllDefinitions(&archive); });
    CTestLog log;
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 0), 1);
    // Saving the reloaded definitions must give the same bytes as before, which also covers fields
    // that this test does not read one by one.
    EXPECT_EQ(CaptureAllDefinitions(), before);
    SmartPtr<CTechTree> reloaded = Tree("TechTree_Vuzoviz");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(TechNamesOf(*reloaded), names);
    // The trees set aside go before the definitions they hold: no false leak.
    EXPECT_EQ(log.Count("DeleteAllTechCategories"), 0u);
    EXPECT_EQ(log.Count("DeleteAllTechData"), 0u);
}

TEST_F(TechTree, TreeRecordDropsNamesThatNoLongerExist)
{
    ReadXml("<Techs><TechCategory InternalName='Cat_Kept'><DisplayName>K</DisplayName></TechCategory>" +
            TechXml("Tech_Kept", "<Cost>1</Cost>") + "</Techs>");
    auto reader = MakeReadableStream([](CSaveArchive& archive) {
        CTechTree base;
        base.SetTagName(CTechTree::TAG);
        base.SetTypeID(CTechTree::TYPE_ID);
        base.SetInternalName("Tree_Old", 1);
        // The qualified call writes just the base part of the record. The display name, the
        // category names and the technology names follow by hand, in the order in which Load takes
        // them.
        base.CDataDefObject::Save(&archive);
        archive.WriteString("Old tree");
        archive.WriteStringVector({"Cat_Gone", "Cat_Kept"});
        archive.WriteStringVector({"Tech_Kept", "Tech_Gone"});
    });
    CTechTree tree;
    ASSERT_EQ(tree.Load(reader.get()), 1);
    EXPECT_EQ(tree.GetDisplayName(), "Old tree");
    EXPECT_EQ(tree.GetCategoryCount(), 1);
    EXPECT_EQ(TechNamesOf(tree), (std::vector<std::string>{"Tech_Kept"}));
}

TEST_F(TechTree, CategoryResearchLevelImagesAndOlderRecord)
{
    Load(TREE_XML);
    SmartPtr<CTechCategory> category;
    // The category is defined as Cat_Arcana, so this look-up also shows that letter case is
    // ignored.
    category.Attach(FindTechCategory("cat_arcana"));
    ASSERT_TRUE(category);
    // The colour 1, 2, 3 becomes the bytes 01, 02 and 03 below a top byte of FF.
    EXPECT_EQ(category->GetColor(), 0xFF010203u);
    struct SCase
    {
        int32_t level;
        const char* image;
    };
    // A level outside the list is moved to the nearest end: with three images, level 7 gives the
    // third and level -1 the first.
    for (const SCase& c : {SCase{0, "one.png"}, SCase{1, "two.png"}, SCase{2, "three.png"}, SCase{7, "three.png"},
                           SCase{-1, "one.png"}}) {
        SCOPED_TRACE(c.level);
        EXPECT_STREQ(category->GetResearchLevelImage(c.level), c.image);
    }
    SmartPtr<CTechCategory> empty;
    empty.Attach(FindTechCategory("Cat_Later"));
    ASSERT_TRUE(empty);
    // Without images there is no nearest end to fall back on, so the result is null and callers
    // must check for it.
    EXPECT_EQ(empty->GetResearchLevelImage(0), nullptr);

    // Records of version 28 and older end before the AI hints.
    CTechCategory loaded;
    auto old = MakeReadableStream(
        [&](CSaveArchive& archive) {
            category->CDataDefObject::Save(&archive);
            for (const char* text : {"Arcana", "m.png", "t.png", "click"}) {
                archive.WriteString(text);
            }
            archive.WriteUInt32(0xFF010203u);
            archive.WriteUInt32(0u);
            archive.WriteStringVector({"one.png"});
            archive.WriteStringVector({});
        },
        28);
    ASSERT_EQ(loaded.Load(old.get()), 1);
    // Nothing may be left over: the loader has to stop exactly where the older record stops, with
    // the hints left at none.
    EXPECT_EQ(old->GetRemaining(), 0u);
    EXPECT_EQ(loaded.GetClickSFX(), "click");
    EXPECT_STREQ(loaded.GetResearchLevelImage(3), "one.png");
    EXPECT_EQ(loaded.GetAIData().GetHintCount(), 0u);
}
