/*
 * Keeps a map of tags and their texts, which answers HasTag while a flavour text is chosen and
 * fills the chosen text in ReplaceTags.
 */
#include "game/Defs/FlavorTextTagReplacer.h"

#include "engine/Core/StringUtils.h"

void CFlavorText_GenericTagReplacer::SetTagText(const char* tag, const char* text)
{
    if (tag == nullptr || text == nullptr) {
        return;
    }
    m_Tags[tag] = text;
}

void CFlavorText_GenericTagReplacer::ReplaceTags(const std::string& text, std::string& out) const
{
    // Copied first: text and out may be the same string.
    std::string result = text;
    if (!result.empty()) {
        ReplaceTokens(result, m_Tags);
    }
    // Swapped in last, so out changes only once the result is complete.
    out.swap(result);
}

bool CFlavorText_GenericTagReplacer::HasTag(const char* tag) const
{
    return tag != nullptr && m_Tags.find(tag) != m_Tags.end();
}
