/*
 * Stores, compares and serializes a list of text tags. AddTag looks through HasTag before it
 * appends, so it adds no repeats, while ReadTags appends a stored list unfiltered.
 */
#include "engine/Tagged.h"

#include "engine/Core/SaveArchive.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

int CTagged::WriteTags(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(int32_t(m_Tags.size()));
    for (const std::string& tag : m_Tags) {
        archive->WriteString(tag);
    }
    // Errors are checked once, after the last write, so a failure at any tag makes the result 0.
    return archive->HasError() ? 0 : 1;
}

int CTagged::ReadTags(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // A text takes at least its 4-byte length: a count the stream cannot
    // hold is refused before anything is allocated.
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    // Tags gather here first and reach m_Tags after the whole list has been read, so an error
    // halfway leaves the object as it was.
    std::vector<std::string> read;
    read.reserve(count);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string tag;
        archive->ReadString(tag);
        read.push_back(std::move(tag));
    }
    if (archive->HasError()) {
        return 0;
    }
    // Moves the texts instead of copying them; tags already held stay in front.
    m_Tags.insert(m_Tags.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    return 1;
}

bool CTagged::HasTag(const char* name) const
{
    if (name == nullptr) {
        return false;
    }
    return std::any_of(m_Tags.begin(), m_Tags.end(),
                       [name](const std::string& tag) { return platform::EqualsNoCase(tag, name); });
}

void CTagged::AddTag(const char* name)
{
    if (name != nullptr && !HasTag(name)) {
        m_Tags.emplace_back(name);
    }
}

bool CTagged::HasAllTags(const std::vector<std::string>& names) const
{
    return std::all_of(names.begin(), names.end(),
                       [this](const std::string& name) { return HasTag(name.c_str()); });
}
