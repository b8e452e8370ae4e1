#include "engine/Core/TimeStamp.h"

#include <gtest/gtest.h>

#include <regex>

TEST(TimeStamp, FormatsBothForms)
{
    SDateTime time;
    time.year = 2012;
    time.month = 10;
    time.day = 21;
    time.hour = 18;
    time.minute = 5;
    time.second = 9;
    time.milliseconds = 7;
    std::string text;
    EXPECT_TRUE(FormatTimeStamp(time, text, false));
    EXPECT_EQ(text, "2012-10-21T18:05:09.07");
    EXPECT_TRUE(FormatTimeStamp(time, text, true));
    EXPECT_EQ(text, "2012-10-21T18-05-09.07");
    time.milliseconds = 345;
    FormatTimeStamp(time, text, true);
    EXPECT_EQ(text, "2012-10-21T18-05-09.345");
}

TEST(TimeStamp, CurrentTimeHasTheFileSafeShape)
{
    std::string text;
    EXPECT_TRUE(FormatCurrentTimeStamp(text, true));
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.\d{2,3})"))) << text;
}
