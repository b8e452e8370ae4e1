// Two definition names of one hash ("UAP" and "UB0"): each list finds a
// definition by its own name only, whichever of the two is listed first.

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Adds nothing to the shared fixture; it only gives this test a suite name of its own.
class NameCollisionLookupTest : public CDefinitionsTest
{
};
} // namespace

TEST_F(NameCollisionLookupTest, ANameIsNeverFoundThroughAnotherNameOfItsHash)
{
    // Everything below depends on this collision. If the hash function changed and the two names
    // no longer met, the test would pass without proving anything, so it stops here until a new
    // pair is chosen.
    ASSERT_EQ(HashDefName("UAP"), HashDefName("UB0"));
    struct SCase
    {
        const char* family;
        // Builds the XML element of one definition with the given name, including the child tag
        // its family uses here.
        std::function<std::string(const char* name)> element;
        const char* open;
        const char* close;
        // Returns the base class, so one loop can serve four unrelated finders. The caller takes
        // over the result with Attach.
        std::function<CDataDefObject*(const char* name)> find;
    };
    const SCase cases[] = {
        {"item types", [](const char* n) { return std::string("<GameItemType InternalName='") + n +
                                                  "'><DisplayName>" + n + "</DisplayName></GameItemType>"; },
         "<GameItemTypes>", "</GameItemTypes>",
         [](const char* n) { return static_cast<CDataDefObject*>(FindGameItemType(n, 0)); }},
        {"improvement types", [](const char* n) { return std::string("<ImprovementType InternalName='") + n +
                                                         "'><DisplayName>" + n + "</DisplayName></ImprovementType>"; },
         "<ImprovementTypes>", "</ImprovementTypes>",
         [](const char* n) { return static_cast<CDataDefObject*>(FindImprovementTypeByName(n)); }},
        {"resource types", [](const char* n) { return std::string("<ResourceType InternalName='") + n +
                                                      "'><Type>Ore</Type></ResourceType>"; },
         "<ResourceTypes>", "</ResourceTypes>",
         [](const char* n) { return static_cast<CDataDefObject*>(FindResourceTypeTimed(n)); }},
        {"terrain types", [](const char* n) { return std::string("<TerrainType InternalName='") + n +
                                                     "'><Category>Land</Category></TerrainType>"; },
         "<TerrainTypes>", "</TerrainTypes>",
         [](const char* n) { return static_cast<CDataDefObject*>(FindTerrainType(n)); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.family);
        // One of the two listed: the other name finds nothing.
        ResetDefinitions();
        ReadXml(std::string(c.open) + c.element("UAP") + c.close);
        SmartPtr<CDataDefObject> missing;
        // Only UAP is listed at this point. A finder that compared hashes alone would return it
        // for UB0.
        missing.Attach(c.find("UB0"));
        EXPECT_FALSE(missing);
        // Both listed: each finds its own.
        ReadXml(std::string(c.open) + c.element("UB0") + c.close);
        // The lower-case "ub0" must find UB0, since these four finders ignore letter case.
        for (const char* name : {"UAP", "UB0", "ub0"}) {
            SmartPtr<CDataDefObject> found;
            found.Attach(c.find(name));
            ASSERT_TRUE(found) << name;
            // The comparison ignores case because the definition keeps the spelling UB0 when asked
            // for as "ub0". It would still tell UAP from UB0.
            EXPECT_STRCASEEQ(found->GetInternalName(), name);
        }
    }
    // The reset in the loop runs only before each family, so the last family's pair is cleared
    // here.
    ResetDefinitions();
}
