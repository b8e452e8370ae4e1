#include "engine/GUI/ControlFactory.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

TEST(EFUserTypes, NumberedFrom48InRegistrationOrder)
{
    CTestLog log;
    ClearEFUserTypes();
    EXPECT_EQ(RegisterEFUserType("ColorPalette", nullptr), S_OK);
    EXPECT_EQ(RegisterEFUserType("Bink", nullptr), S_OK);
    EXPECT_EQ(RegisterEFUserType("ColorPalette", nullptr), E_FAIL);
    EXPECT_EQ(RegisterEFUserType("", nullptr), E_FAIL);
    EXPECT_EQ(RegisterEFUserType(nullptr, nullptr), E_FAIL);

    const EFUserType* palette = FindEFUserType("ColorPalette");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->typeId, 48);
    EXPECT_EQ(FindEFUserType("Bink")->typeId, 49);
    EXPECT_EQ(FindEFUserType("colorpalette"), nullptr);
    EXPECT_EQ(FindEFUserType(""), nullptr);

    EXPECT_EQ(palette->Create(nullptr, nullptr, 3), nullptr);
    EXPECT_EQ(log.Count("EFUserType ColorPalette has no CreateFn"), 1u);
    ClearEFUserTypes();
    EXPECT_EQ(FindEFUserType("Bink"), nullptr);
}
