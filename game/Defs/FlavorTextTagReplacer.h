#pragma once

#include <map>
#include <string>

// Fills the bracketed tags of a flavour text ("[S_FactionName]",
// "[WorldName]" ...) with the texts of the moment. A caller makes one, sets
// the tags it knows and hands it to the flavour-text manager.
class CFlavorText_TagReplacer
{
public:
    virtual ~CFlavorText_TagReplacer() = default;
    // out becomes text with the known tags replaced.
    virtual void ReplaceTags(const std::string& text, std::string& out) const = 0;
    // False for null.
    virtual bool HasTag(const char* tag) const = 0;
};

// The one replacer: a map from tag (exact letter case) to its text.
//
// Threads: one caller's object; no lock.
class CFlavorText_GenericTagReplacer : public CFlavorText_TagReplacer
{
public:
    // A null tag or text changes nothing; a repeated tag overwrites.
    void SetTagText(const char* tag, const char* text);
    // Every tag of the map, in key order, wherever it stands. A replaced
    // text is never read as a format: what players typed stays as typed.
    void ReplaceTags(const std::string& text, std::string& out) const override;
    bool HasTag(const char* tag) const override;

private:
    std::map<std::string, std::string> m_Tags;
};
