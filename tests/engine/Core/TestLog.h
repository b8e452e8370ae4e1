/*
 * Lets a test check what was logged: construction sends the log to a file, Read and Count open
 * that file anew when asked, and destruction detaches the log before it deletes the file. The
 * object has to be made inside a running test, whose names go into the file name.
 */
#pragma once

#include "engine/Core/DebugLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Points the debug log at a fresh file of its own for one test and reads it
// back; logging is switched off again afterwards.
class CTestLog
{
public:
    CTestLog()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::error_code error;
        // The object's address keeps the files of objects that live at the same time apart.
        m_Path = std::filesystem::temp_directory_path(error) /
                 (std::string("sundermoor_") + info->test_suite_name() + "_" + info->name() + "_" +
                  std::to_string(reinterpret_cast<uintptr_t>(this)) + ".log");
        std::filesystem::remove(m_Path, error);
        SetDebugLogFile(m_Path.string().c_str());
    }

    ~CTestLog()
    {
        SetDebugLogFile(nullptr);
        std::error_code error;
        std::filesystem::remove(m_Path, error);
    }

    std::string Read() const
    {
        std::ifstream file(m_Path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    size_t Count(const std::string& needle) const
    {
        const std::string text = Read();
        size_t count = 0;
        // Goes on behind the match, so hits do not overlap: aa is found twice in aaaa.
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) {
            ++count;
        }
        return count;
    }

private:
    std::filesystem::path m_Path;
};
