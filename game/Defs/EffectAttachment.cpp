#include "game/Defs/EffectAttachment.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

CEffectAttachment::~CEffectAttachment() = default;

int CEffectAttachment::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    ReadDefFieldPairs(archive, m_Fields);
    return archive->HasError() ? 0 : 1;
}

int CEffectAttachment::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    WriteDefFieldPairs(archive, m_Fields);
    return 1;
}

int CEffectAttachment::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    m_Fields.emplace_back(name, DefText(value));
    return 1;
}

int32_t CEffectAttachment::GetDetailedViewOnly() const
{
    int32_t detailedViewOnly = 1;
    for (const auto& [tag, text] : m_Fields) {
        if (platform::EqualsNoCase(tag, "DetailedViewOnly")) {
            detailedViewOnly = ParseDefInt(text.c_str());
        }
    }
    return detailedViewOnly;
}
