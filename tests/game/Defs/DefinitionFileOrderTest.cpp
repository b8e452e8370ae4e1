#include "game/Defs/DefinitionFileOrder.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

// A file keeps its list order when it opens an element of one of the
// ordered kinds anywhere, comments included; a longer name that starts with
// one does not count.
TEST(DefinitionFileOrder, KeepsOrderWhenAnOrderedElementOpens)
{
    struct SCase
    {
        const char* name;
        std::string text;
        bool keeps;
    };
    const SCase cases[] = {
        {"tech with a name", "<Defs><TechDef InternalName='T'><Cost>1</Cost></TechDef></Defs>", true},
        {"empty element", "<Defs><CutScene/></Defs>", true},
        {"tag then a line break", "<Defs><OrvaneDefs\n  x='1'></OrvaneDefs></Defs>", true},
        {"last of several", "<Defs><UnitType InternalName='U'/><Unit/><DataChecksum>1</DataChecksum></Defs>", true},
        {"in a comment", "<Defs><!-- <ImprovementType> --><UnitType/></Defs>", true},
        {"after a stray opening", "<Defs><<SpellDef InternalName='S'/></Defs>", true},
        {"longer names only", "<TechDefs><TerrainTypes><ForestTypeList/></TerrainTypes></TechDefs>", false},
        {"closing tag only", "<Defs>x</TechDef></Defs>", false},
        {"cut short after the name", "<Defs><TreeType", false},
        {"plain definitions", "<Defs><UnitType InternalName='U'><Cost>3</Cost></UnitType></Defs>", false},
        {"empty file", "", false},
    };
    CScratchFolder folder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DefinitionFileKeepsListOrder(folder.Write("File.xml", c.text).c_str()), c.keeps);
    }
    EXPECT_FALSE(DefinitionFileKeepsListOrder(folder.File("Missing.xml").c_str()));
    EXPECT_FALSE(DefinitionFileKeepsListOrder(nullptr));
}
