/*
 * Checks how an environment code from the generator is turned into an environment type: first by
 * the code a type carries, then by its position in the list. Each case fills the global
 * environment list, looks up one code and compares the name found.
 */
#include "game/MapGen/MapGenerator.h"

#include "game/Defs/Terrain/EnvironmentType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The environment list filled with the named types, in order, for one case.
class CScopedEnvironments
{
public:
    explicit CScopedEnvironments(const std::vector<const char*>& names)
    {
        // Clears whatever is already listed, since a leftover type would shift the positions that
        // the fallback counts.
        DeleteAllEnvironmentTypes();
        for (const char* name : names) {
            FindOrCreateEnvironmentType(name)->Release();
        }
        FinishEnvironmentTypes();
    }
    ~CScopedEnvironments() { DeleteAllEnvironmentTypes(); }
};

std::string NameOfEnvironmentFor(int32_t code)
{
    CEnvironmentType* type = CMapGenerator::FindEnvironmentForCode(code);
    if (type == nullptr) {
        return "(none)";
    }
    // The name is copied before the reference from the lookup is released.
    const std::string name = type->GetInternalName();
    type->Release();
    return name;
}
} // namespace

TEST(MapGenEnvironments, TheCodeComesFirstThenTheListPosition)
{
    struct SCase
    {
        const char* name;
        std::vector<const char*> list;
        int32_t code;
        const char* expected;
    };
    // In the first case position 2 holds DeadEnvironment, yet code 2 finds GrasslandEnvironment at
    // position 0.
    const std::vector<SCase> cases = {
        {"by code out of list order", {"GrasslandEnvironment", "BarrenEnvironment", "DeadEnvironment"}, 2,
         "GrasslandEnvironment"},
        {"by code, barren", {"DeadEnvironment", "BarrenEnvironment"}, 0, "BarrenEnvironment"},
        {"no type carries the code: the position", {"BarrenEnvironment", "Ashlands", "GrasslandEnvironment"}, 1,
         "Ashlands"},
        {"neither", {"BarrenEnvironment"}, 2, "(none)"},
        {"a negative code", {"BarrenEnvironment"}, -1, "(none)"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedEnvironments environments(c.list);
        EXPECT_EQ(NameOfEnvironmentFor(c.code), c.expected);
    }
}
