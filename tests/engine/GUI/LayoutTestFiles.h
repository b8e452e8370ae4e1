#pragma once

#include "engine/Core/ZipWriter.h"
#include "engine/Core/ZUDedoManager.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// A fresh folder of its own for one test, removed afterwards, with helpers
// that write layout files, images and layout packs into it.
class CLayoutTestFolder
{
public:
    CLayoutTestFolder()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::error_code error;
        m_Path = std::filesystem::temp_directory_path(error) /
                 (std::string("sundermoor_layout_") + info->test_suite_name() + "_" + info->name() + "_" +
                  std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(m_Path, error);
        std::filesystem::create_directories(m_Path, error);
    }

    // The layout packs read from the folder are let go with it: the next
    // test may write another pack under the same name.
    ~CLayoutTestFolder()
    {
        ReleaseLayoutPackManager();
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }

    std::string Path(const std::string& name = "") const { return name.empty() ? m_Path.string() : (m_Path / name).string(); }

    std::string WriteText(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = m_Path / name;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream file(path, std::ios::binary);
        file << text;
        return path.string();
    }

    // A PNG of the size, all one colour.
    static std::vector<uint8_t> MakePng(uint32_t width, uint32_t height)
    {
        CImage image;
        std::vector<uint8_t> bytes;
        if (SUCCEEDED(image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, width, height, 1, 1))) {
            WriteImageToMemory(image, IMAGE_FILE_PNG, "test.png", bytes);
        }
        return bytes;
    }

    std::string WritePng(const std::string& name, uint32_t width, uint32_t height) const
    {
        const std::vector<uint8_t> bytes = MakePng(width, height);
        return WriteText(name, std::string(bytes.begin(), bytes.end()));
    }

    // A pack of "package.ini" with the text and the named PNGs.
    std::string WritePack(const std::string& name, const std::string& layout,
                          const std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>>& images = {}) const
    {
        const std::string path = Path(name);
        CZipWriter zip;
        EXPECT_TRUE(zip.Open(path.c_str()));
        EXPECT_EQ(zip.AddData(layout.data(), layout.size(), nullptr, "package.ini"), 1);
        for (const auto& [entry, size] : images) {
            const std::vector<uint8_t> png = MakePng(size.first, size.second);
            EXPECT_EQ(zip.AddData(png.data(), png.size(), nullptr, entry.c_str()), 1);
        }
        EXPECT_EQ(zip.Close(), 1);
        return path;
    }

private:
    std::filesystem::path m_Path;
};
