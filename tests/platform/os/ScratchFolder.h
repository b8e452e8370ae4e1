/*
 * Gives tests a folder of their own and environment variables that return to their old state. Both
 * helpers do their work in the constructor and undo it in the destructor, so clean-up also happens
 * when a failed assertion leaves the test early. Environment variables belong to the whole
 * process, so scopes for the same name have to nest, with the inner one ending first.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// A fresh folder under the test temp folder, removed with everything in it.
class CScratchFolder
{
public:
    CScratchFolder()
    {
        std::string pattern = testing::TempDir() + "sundermoor-XXXXXX";
        // mkdtemp writes the name it picked over the six X's, so it needs a writable buffer with a
        // closing zero.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data())) {
            m_Path = name.data();
        }
        // An EXPECT, because the fatal ASSERT macros return from the function and cannot be used
        // in a constructor. The test goes on with an empty path.
        EXPECT_FALSE(m_Path.empty()) << "no scratch folder under " << testing::TempDir();
    }
    ~CScratchFolder()
    {
        std::error_code error;
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(m_Path, error);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    // Only builds the path and creates nothing, so it also serves for files that are meant to be
    // missing.
    std::string File(const std::string& name) const { return m_Path + "/" + name; }

    // Writes bytes exactly as given; folders on the way are made.
    std::string Write(const std::string& name, const std::string& contents) const
    {
        const std::string path = File(name);
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        // The stream is closed on return, so the bytes have left its buffer before the caller
        // opens the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << contents;
        return path;
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        // A file that cannot be opened gives an empty string, the same as an empty file.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_Path;
};

// Sets (or, with a null value, unsets) an environment variable for one scope.
class CScopedEnvironment
{
public:
    CScopedEnvironment(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = std::getenv(name)) {
            // Copied at once, since the pointer from getenv may no longer hold after the variable
            // is changed.
            m_Old = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~CScopedEnvironment()
    {
        if (m_Old) {
            ::setenv(m_Name.c_str(), m_Old->c_str(), 1);
        } else {
            ::unsetenv(m_Name.c_str());
        }
    }
    CScopedEnvironment(const CScopedEnvironment&) = delete;
    CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

private:
    std::string m_Name;
    // Empty means the variable was not set, which differs from being set to an empty string: the
    // first is unset again, the second restored.
    std::optional<std::string> m_Old;
};
