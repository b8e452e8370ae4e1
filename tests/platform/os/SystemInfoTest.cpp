/*
 * Checks machine facts by relations that hold on different computers, such as available memory not
 * exceeding physical memory, instead of fixed values.
 */
#include "platform/os/SystemInfo.h"

#include <gtest/gtest.h>

TEST(SystemInfo, DescribesTheMachinePlausibly)
{
    EXPECT_GE(platform::GetProcessorCount(), 1u);
    EXPECT_GT(platform::GetPhysicalMemoryBytes(), 0u);
    EXPECT_LE(platform::GetAvailableMemoryBytes(), platform::GetPhysicalMemoryBytes());
    EXPECT_GT(platform::GetWorkingSetSize(), 0u);
    EXPECT_FALSE(platform::IsWow64Process());

    const std::string description = platform::GetOsDescription();
    EXPECT_FALSE(platform::GetOsName().empty());
    // Searching backwards from position 0 can match only at the very start, so the description has
    // to begin with the name.
    EXPECT_EQ(description.rfind(platform::GetOsName(), 0), 0u) << description;
    EXPECT_NE(description.find(platform::Is64BitOs() ? ", 64-bit" : ", 32-bit"), std::string::npos) << description;
}
