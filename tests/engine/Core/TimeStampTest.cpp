/*
 * Checks time stamp text exactly for a fixed date, and only by its digit pattern for the current
 * time, whose value cannot be known in advance.
 */
#include "engine/Core/TimeStamp.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{
// True when text has the shape, where each "9" stands for any digit.
bool HasDigitShape(const std::string& text, const std::string& shape)
{
    if (text.size() != shape.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // std::isdigit is undefined for negative values, which a plain char can hold, hence the
        // cast.
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (shape[i] == '9' ? !digit : text[i] != shape[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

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
    // The flag turns the colons into hyphens, as Windows does not allow colons in file names.
    EXPECT_EQ(text, "2012-10-21T18-05-09.07");
    time.milliseconds = 345;
    FormatTimeStamp(time, text, true);
    EXPECT_EQ(text, "2012-10-21T18-05-09.345");
}

TEST(TimeStamp, CurrentTimeHasTheFileSafeShape)
{
    std::string text;
    EXPECT_TRUE(FormatCurrentTimeStamp(text, true));
    // Milliseconds below 100 print as two digits and larger ones as three, so both shapes are
    // valid.
    EXPECT_TRUE(HasDigitShape(text, "9999-99-99T99-99-99.99") || HasDigitShape(text, "9999-99-99T99-99-99.999"))
        << text;
}
