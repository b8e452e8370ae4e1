/*
 * Writes small XML texts to a scratch file and compares the bit mask DefinitionFileOrderChains
 * returns with the chains expected for the elements opened in them. A mask of 0 means that the
 * file is on no chain.
 */
#include "game/Defs/DefinitionFileOrder.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Turns a chain into its bit, so that a file on two chains is expected as the two bits joined with
// "|". A chain of value 3, for example, gives 8.
constexpr uint32_t Chain(EDefinitionOrderChain chain)
{
    return 1u << uint32_t(chain);
}
} // namespace

// A file is on the chain of each ordered kind whose element opens anywhere
// in it, comments included; a longer name that starts with one does not
// count, and kinds that look one another up share a chain.
TEST(DefinitionFileOrder, AFileIsOnTheChainsOfTheOrderedElementsItOpens)
{
    struct SCase
    {
        const char* name;
        std::string text;
        uint32_t chains;
    };
    // CutScene, OrvaneDefs and ImprovementType share this one chain, so a file that opens all
    // three still expects a single bit.
    const uint32_t constants = Chain(EDefinitionOrderChain::CONSTANTS);
    // A name counts once a character that ends it follows, here a space, a line break, "/" or ">";
    // "<TreeType" at the very end of the file has none and gives 0. In "<<SpellDef" the second "<"
    // must still be taken as an opening.
    const SCase cases[] = {
        {"tech with a name", "<Defs><TechDef InternalName='T'><Cost>1</Cost></TechDef></Defs>",
         Chain(EDefinitionOrderChain::TECHS)},
        {"empty element", "<Defs><CutScene/></Defs>", constants},
        {"tag then a line break", "<Defs><OrvaneDefs\n  x='1'></OrvaneDefs></Defs>", constants},
        {"constants and what reads them", "<Defs><OrvaneDefs/><ImprovementType/><CutScene/></Defs>",
         constants},
        {"last of several", "<Defs><UnitType InternalName='U'/><Unit/><DataChecksum>1</DataChecksum></Defs>",
         Chain(EDefinitionOrderChain::CHECKSUMS)},
        {"in a comment", "<Defs><!-- <ImprovementType> --><UnitType/></Defs>", constants},
        {"after a stray opening", "<Defs><<SpellDef InternalName='S'/></Defs>",
         Chain(EDefinitionOrderChain::SPELLS)},
        {"two chains", "<Defs><TreeType/><UnitType/><TerrainType/></Defs>",
         Chain(EDefinitionOrderChain::FORESTS) | Chain(EDefinitionOrderChain::TERRAIN)},
        {"longer names only", "<TechDefs><TerrainTypes><ForestTypeList/></TerrainTypes></TechDefs>", 0},
        {"closing tag only", "<Defs>x</TechDef></Defs>", 0},
        {"cut short after the name", "<Defs><TreeType", 0},
        {"plain definitions", "<Defs><UnitType InternalName='U'><Cost>3</Cost></UnitType></Defs>", 0},
        {"empty file", "", 0},
    };
    CScratchFolder folder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DefinitionFileOrderChains(folder.Write("File.xml", c.text).c_str()), c.chains);
    }
    // A missing file and a null path both answer 0, the same as a file without ordered elements.
    EXPECT_EQ(DefinitionFileOrderChains(folder.File("Missing.xml").c_str()), 0u);
    EXPECT_EQ(DefinitionFileOrderChains(nullptr), 0u);
}
