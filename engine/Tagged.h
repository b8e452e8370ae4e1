#pragma once

#include <string>
#include <vector>

class CSaveArchive;

// A list of free text tags that a definition carries (prop model types,
// effect sequences), so that editors and pickers can select definitions by
// what they are ("Rock", "Tree", "Pedestrian") rather than by name. Tags
// are compared without regard to letter case; the list keeps the spelling
// and order in which they were first added.
//
// The two virtual operations are the list's binary form. A class that has a
// binary form of its own overrides them so that whoever writes "the tagged
// object" writes all of it; it then calls the base versions for the tags.
//
// Threads: none of its own; the owner guards it.
class CTagged
{
public:
    CTagged() = default;
    CTagged(const CTagged&) = default;
    CTagged& operator=(const CTagged&) = default;
    virtual ~CTagged() = default;

    // An int32 count, then each tag as a text. 1 when written; 0 for a
    // null archive.
    virtual int WriteTags(CSaveArchive* archive);
    // Reads that form and appends the tags (those already held are kept;
    // the stored list is taken as it is, repeats included). 1 when read
    // whole; 0 for a null archive or a short or hostile stream, with the
    // archive's error set and the list unchanged.
    virtual int ReadTags(CSaveArchive* archive);

    // Letter case is ignored for ASCII letters; the bytes of other UTF-8
    // letters compare as they are.
    bool HasTag(const char* name) const;
    // The same question under the name the scene and editor code use.
    bool FindTag(const char* name) const { return HasTag(name); }
    // Nothing when the tag is already there in any letter case; null is
    // ignored.
    void AddTag(const char* name);
    // True when every text of the list is a tag; true for an empty list.
    bool HasAllTags(const std::vector<std::string>& names) const;

    const std::vector<std::string>& GetTags() const { return m_Tags; }
    void ClearTags() { m_Tags.clear(); }

private:
    std::vector<std::string> m_Tags;   // insertion order
};
