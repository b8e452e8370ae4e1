/*
 * Fills a tutorial lesson from either of two sources: tag and text pairs through SetField, or a
 * binary archive through Load. SetField finds the member to write in two tables of member
 * pointers, one for texts and one for numbers. Load and Save share one fixed field order, with
 * Load skipping the fields that older archive versions lack. A lesson takes no child objects and
 * refuses to be written as XML.
 */
#include "game/Triggers/TutorialDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

namespace
{
// Pairs a tag with the member it fills, so a new text tag needs only one more table row in
// SetField.
struct STutorialTextTag
{
    const char* tag;
    std::string CTutorialDef::*field;
};

struct STutorialIntTag
{
    const char* tag;
    int32_t CTutorialDef::*field;
};
} // namespace

CTutorialDef::CTutorialDef() = default;

CTutorialDef::~CTutorialDef() = default;

int CTutorialDef::Load(CSaveArchive* archive)
{
    // The base's part leads the record, so it must be read before any field here, and its failure
    // ends the load.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    archive->ReadString(m_Title);
    archive->ReadString(m_TutorialText);
    archive->ReadString(m_Movie);
    archive->ReadString(m_Image);
    archive->ReadString(m_TutorialTrigger);
    // The blocks must stay in the order Save writes them, though their version limits do not rise
    // in that order. Version 78, for example, holds the popup texts and the placement block but no
    // report text; version 82 holds all three.
    if (version > POPUP_TEXTS_AFTER_VERSION) {
        archive->ReadString(m_PopupText);
        archive->ReadString(m_PopupImage);
    }
    if (version > REPORT_TEXT_AFTER_VERSION) {
        archive->ReadString(m_ReportItemText);
    }
    if (version >= POPUP_PLACEMENT_FROM_VERSION) {
        m_PopupPriority = archive->ReadInt32();
        archive->ReadString(m_PopupPositionOrigin);
        m_PopupXOffset = archive->ReadInt32();
        m_PopupYOffset = archive->ReadInt32();
        m_ShouldPopupSlideIn = archive->ReadInt32();
        m_PopupSlideXOffset = archive->ReadInt32();
        m_PopupSlideYOffset = archive->ReadInt32();
    }
    // Errors are looked at once, after all the reads, so a 0 can leave this object partly
    // overwritten.
    return archive->HasError() ? 0 : 1;
}

int CTutorialDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // Fields are written without any version test, so a new one needs a line here and a matching
    // version test in Load.
    archive->WriteString(m_Title);
    archive->WriteString(m_TutorialText);
    archive->WriteString(m_Movie);
    archive->WriteString(m_Image);
    archive->WriteString(m_TutorialTrigger);
    archive->WriteString(m_PopupText);
    archive->WriteString(m_PopupImage);
    archive->WriteString(m_ReportItemText);
    archive->WriteInt32(m_PopupPriority);
    archive->WriteString(m_PopupPositionOrigin);
    archive->WriteInt32(m_PopupXOffset);
    archive->WriteInt32(m_PopupYOffset);
    archive->WriteInt32(m_ShouldPopupSlideIn);
    archive->WriteInt32(m_PopupSlideXOffset);
    archive->WriteInt32(m_PopupSlideYOffset);
    return 1;
}

CDataDefObject* CTutorialDef::FindChild(const char* /*tag*/, const char* /*name*/)
{
    return nullptr;
}

int CTutorialDef::AddChild(CDataDefObject* /*child*/)
{
    return 0;
}

int CTutorialDef::SetField(const char* name, const char* value)
{
    static const STutorialTextTag TEXT_TAGS[] = {
        {"Title", &CTutorialDef::m_Title},
        {"TutorialText", &CTutorialDef::m_TutorialText},
        {"Movie", &CTutorialDef::m_Movie},
        {"Image", &CTutorialDef::m_Image},
        {"TutorialTrigger", &CTutorialDef::m_TutorialTrigger},
        {"PopupText", &CTutorialDef::m_PopupText},
        {"PopupImage", &CTutorialDef::m_PopupImage},
        {"ReportItemText", &CTutorialDef::m_ReportItemText},
        {"PopupPositionOrigin", &CTutorialDef::m_PopupPositionOrigin},
    };
    static const STutorialIntTag INT_TAGS[] = {
        {"PopupPriority", &CTutorialDef::m_PopupPriority},
        {"PopupXOffset", &CTutorialDef::m_PopupXOffset},
        {"PopupYOffset", &CTutorialDef::m_PopupYOffset},
        {"ShouldPopupSlideIn", &CTutorialDef::m_ShouldPopupSlideIn},
        {"PopupSlideXOffset", &CTutorialDef::m_PopupSlideXOffset},
        {"PopupSlideYOffset", &CTutorialDef::m_PopupSlideYOffset},
    };
    if (name == nullptr) {
        return 0;
    }
    // The name is set through a base class call, so it cannot go through the tables, which assign
    // a member directly.
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
        return 1;
    }
    for (const STutorialTextTag& entry : TEXT_TAGS) {
        if (platform::EqualsNoCase(name, entry.tag)) {
            this->*entry.field = DefText(value);
            return 1;
        }
    }
    for (const STutorialIntTag& entry : INT_TAGS) {
        if (platform::EqualsNoCase(name, entry.tag)) {
            this->*entry.field = ParseDefInt(value);
            return 1;
        }
    }
    return 0;
}

int CTutorialDef::OnEndLoadData()
{
    return 1;
}

HRESULT CTutorialDef::WriteXML(const char* /*path*/, int /*flag*/)
{
    return E_FAIL;
}

void CTutorialDef::ClearData()
{
    ClearTexts();
}

// PopupPositionOrigin is a text too but is left alone: emptied, it would lose its default
// "LOWER_RIGHT" whenever a reload does not set it.
void CTutorialDef::ClearTexts()
{
    m_Title.clear();
    m_TutorialText.clear();
    m_Movie.clear();
    m_Image.clear();
    m_TutorialTrigger.clear();
    m_PopupText.clear();
    m_PopupImage.clear();
    m_ReportItemText.clear();
}
