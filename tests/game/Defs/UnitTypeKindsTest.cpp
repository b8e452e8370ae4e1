#include "game/Defs/UnitTypeKinds.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Shell/HeadlessGame.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

namespace
{
class UnitTypeKindsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }
};

// The sample's types by kind: what cities train and designs start from,
// and what comes to a player otherwise (the train window and the designs
// list both leave those out).
TEST_F(UnitTypeKindsTest, TheSampleTypesByKind)
{
    struct SCase
    {
        const char* type;
        bool untrainable;
    };
    const SCase cases[] = {
        {"Militia", false},        {"Archer", false},          {"Pike_Company", false},
        {"Trader", false},         {"Boat_Transport", false},  {"Pioneer", false},
        {"Human_Male", true},      {"Fenling_Female", true},   {"Sage", true},
        {"Shopkeeper", true},      {"Sovereign_Brightwater", true}, {"Champion_Ysolde", true},
        {"NPC_Hero_Tobin", true},  {"Monster_Wolf", true},     {"Moor_Bear", true},
    };
    for (const SCase& entry : cases) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(entry.type));
        ASSERT_NE(type.Get(), nullptr) << entry.type;
        EXPECT_EQ(IsUntrainableKindOfUnitType(type.Get()), entry.untrainable) << entry.type;
    }
    EXPECT_FALSE(IsUntrainableKindOfUnitType(nullptr));
}
} // namespace
