/*
 * Holds the data of one crest and fills it from tag and value pairs or from the binary archive.
 * The constructor and ClearData both go through ResetToDefaults, so a cleared crest gets the same
 * field values as a new one. Load and Save must handle the fields in the same order, since the
 * record names none of them, and each table of four follows its own count.
 */
#include "game/Defs/LogoType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <cstring>

namespace
{
constexpr const char* DEFAULT_BORDER = "gfx/medallions/Medallion_Frame_17.png";
// GetSubImage returns a reference, so its empty text must outlive the call.
const std::string NO_TEXT;

bool ReadTableCount(CSaveArchive* archive)
{
    // The tables have a fixed size, so a count other than 4 makes the record unreadable. An error
    // already set is not replaced.
    if (archive->ReadInt32() != CLogoType::NUM_SUB_IMAGES && !archive->HasError()) {
        archive->SetError("crest table count");
    }
    return !archive->HasError();
}

void ReadColors(CSaveArchive* archive, std::array<CLogoType::Color, CLogoType::NUM_SUB_IMAGES>& colors)
{
    if (!ReadTableCount(archive)) {
        return;
    }
    for (CLogoType::Color& color : colors) {
        for (float& value : color) {
            value = archive->ReadFloat();
        }
    }
}

void WriteColors(CSaveArchive* archive, const std::array<CLogoType::Color, CLogoType::NUM_SUB_IMAGES>& colors)
{
    archive->WriteInt32(CLogoType::NUM_SUB_IMAGES);
    for (const CLogoType::Color& color : colors) {
        for (float value : color) {
            archive->WriteFloat(value);
        }
    }
}

// A tag of the form "<prefix>1" .. "<prefix>4".
bool IsNumberedTag(const char* tag, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    // The length is tested first, so the view and tag[length] stay inside the tag. "SubImage" has
    // 8 letters: "SubImage3" has 9 characters and passes, "SubImage5" fails on the digit and
    // "SubImage12" on the length.
    return std::strlen(tag) == length + 1 && platform::EqualsNoCase(std::string_view(tag, length), prefix) &&
           tag[length] >= '1' && tag[length] <= '4';
}
} // namespace

CLogoType::CLogoType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
    ResetToDefaults();
}

CLogoType::~CLogoType() = default;

void CLogoType::ResetToDefaults()
{
    // No position in the list; CreateOrGetLogoType sets the real one after listing the crest.
    m_LogoIndex = -1;
    for (std::string* text : {&m_DisplayName, &m_Description, &m_MainLogo, &m_RippedLogo}) {
        text->clear();
    }
    m_Border = DEFAULT_BORDER;
    for (std::string& image : m_SubImages) {
        image.clear();
    }
    for (int32_t i = 0; i < NUM_SUB_IMAGES; ++i) {
        // The first and third sub-pictures are tinted half grey.
        const float shade = i % 2 == 0 ? 0.5f : 1.0f;
        m_SubColors[size_t(i)] = {shade, shade, shade, 1.0f};
        m_SecondColors[size_t(i)] = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    m_Layout = 0;
}

void CLogoType::ClearData()
{
    // The crest keeps its place in the list.
    const int32_t index = m_LogoIndex;
    // Sets the index to -1, hence the copy above. The internal name is not touched.
    ResetToDefaults();
    m_LogoIndex = index;
}

int CLogoType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    for (std::string* text : {&m_DisplayName, &m_Description, &m_MainLogo, &m_RippedLogo, &m_Border}) {
        archive->ReadString(*text);
    }
    m_LogoIndex = archive->ReadInt32();
    // Kept in a local until checked, so a stream cannot put a value outside 0 to MAX_LAYOUT into
    // m_Layout. The other fields are written as they are read: after a failure the crest may be
    // partly filled.
    const int32_t layout = archive->ReadInt32();
    if (ReadTableCount(archive)) {
        for (std::string& image : m_SubImages) {
            archive->ReadString(image);
        }
    }
    ReadColors(archive, m_SubColors);
    ReadColors(archive, m_SecondColors);
    // Tested before the layout, so a short stream keeps its own error and is not reported as a bad
    // layout.
    if (archive->HasError()) {
        return 0;
    }
    if (layout < 0 || layout > MAX_LAYOUT) {
        archive->SetError("crest layout out of range");
        return 0;
    }
    m_Layout = layout;
    return 1;
}

int CLogoType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text : {&m_DisplayName, &m_Description, &m_MainLogo, &m_RippedLogo, &m_Border}) {
        archive->WriteString(*text);
    }
    archive->WriteInt32(m_LogoIndex);
    archive->WriteInt32(m_Layout);
    archive->WriteInt32(NUM_SUB_IMAGES);
    for (const std::string& image : m_SubImages) {
        archive->WriteString(image);
    }
    WriteColors(archive, m_SubColors);
    WriteColors(archive, m_SecondColors);
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CLogoType::FindChild(const char*, const char*)
{
    return nullptr;
}

int CLogoType::AddChild(CDataDefObject*)
{
    return 0;
}

int CLogoType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "InternalName")) {
        // The first name stays, because the list finds a crest by it. A later name is ignored, yet
        // the tag still counts as taken.
        if (!HasInternalName()) {
            SetInternalName(text, 0);
        }
    } else if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = text;
    } else if (platform::EqualsNoCase(name, "Description")) {
        m_Description = text;
    } else if (platform::EqualsNoCase(name, "MainLogo")) {
        m_MainLogo = text;
    } else if (platform::EqualsNoCase(name, "RippedLogo")) {
        SetRippedLogo(text);
    } else if (platform::EqualsNoCase(name, "Border")) {
        SetBorder(text);
    } else if (platform::EqualsNoCase(name, "CrestLayout")) {
        const int32_t layout = ParseDefInt(text);
        // 0 to 4 are stored; 5 or -1 leaves the present layout and still answers 1, whereas Load
        // fails on such a value.
        if (layout >= 0 && layout <= MAX_LAYOUT) {
            m_Layout = layout;
        }
    } else if (!IsNumberedTag(name, "SubImage") && !IsNumberedTag(name, "SubColor")) {
        // The sub-pictures and their colours are taken and not kept: no
        // format for them is settled.
        return 0;
    }
    return 1;
}

int CLogoType::OnEndLoadData()
{
    return 1;
}

HRESULT CLogoType::WriteXML(const char*, int)
{
    return E_FAIL;
}

const std::string& CLogoType::GetSubImage(int32_t index) const
{
    // The range is tested on the signed index, before the cast would turn -1 into a huge
    // subscript.
    return index >= 0 && index < NUM_SUB_IMAGES ? m_SubImages[size_t(index)] : NO_TEXT;
}

CLogoType::Color CLogoType::GetSubColor(int32_t index) const
{
    return index >= 0 && index < NUM_SUB_IMAGES ? m_SubColors[size_t(index)] : Color{1.0f, 1.0f, 1.0f, 1.0f};
}
