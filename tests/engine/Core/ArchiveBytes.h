#pragma once

#include "engine/Core/SaveArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The format version and build number the tests write and read archives
// with: those of the current program, so nothing is converted on the way.
constexpr int32_t TEST_ARCHIVE_VERSION = 230;
constexpr int32_t TEST_ARCHIVE_BUILD = 1983;

// A record's binary form as bytes, written in the given format version.
template <class T>
std::vector<uint8_t> SaveToBytes(T& record, int32_t version)
{
    CSaveArchive archive("test archive", version, TEST_ARCHIVE_BUILD, 1);
    EXPECT_EQ(record.Save(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// The record's Load over the bytes, read in the format version they were
// written in; 0 when they do not even open as a stream.
template <class T>
int LoadFromBytes(T& record, const std::vector<uint8_t>& bytes)
{
    int32_t version = TEST_ARCHIVE_VERSION;
    if (bytes.size() >= sizeof(int32_t)) {
        version = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                          uint32_t(bytes[3]) << 24);
    }
    CSaveArchive archive("test archive", version, TEST_ARCHIVE_BUILD, 0);
    if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
        return 0;
    }
    return record.Load(&archive);
}
