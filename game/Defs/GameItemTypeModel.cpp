/*
 * Stores what one item model needs for drawing and moves it between XML fields, memory and the
 * archive. SetField turns each tag into a text, a number or a per-channel record; the channel
 * setters replace an existing record, so a later tag overrides an earlier one. Textures, colours
 * and colour sources live in separate vectors, read back by position and not by channel. Save and
 * Load must go through the fields in the same order, since the stream carries no field names.
 */
#include "game/Defs/GameItemTypeModel.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/OwnedDefChild.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// Channel n is at index n - 1.
const char* const MODEL_CHANNEL_NAMES[] = {
    "Skin", "Hair", "Clothing1", "Clothing2", "Metal", "Primary", "Secondary",
    "Roof", "TerrainBlend", "TerrainOnly", "Trans", "ScrollTransMask", "Eyes", "Crest",
};
// Taken from the table, so the loops below follow its length. The table's order has to match
// EModelColorChannel: "Clothing2" at index 3 is channel 4.
constexpr int32_t MODEL_CHANNEL_COUNT = int32_t(std::size(MODEL_CHANNEL_NAMES));

// The channel named after the prefix ("Texture_", "Color_"), or -1.
int32_t ParseModelChannelTag(const char* text, const char* prefix)
{
    const size_t prefixLength = std::strlen(prefix);
    // The text must be longer than the prefix, which rules out a bare "Color_" and guarantees that
    // the string_view below stays inside the text.
    if (text == nullptr || std::strlen(text) <= prefixLength ||
        !platform::EqualsNoCase(std::string_view(text, prefixLength), prefix)) {
        return MODEL_CHANNEL_NONE;
    }
    for (int32_t i = 0; i < MODEL_CHANNEL_COUNT; ++i) {
        // The whole remainder must match: "Color_Metal" gives 5, while "Color_Metal2" and
        // "Color_All" give -1.
        if (platform::EqualsNoCase(text + prefixLength, MODEL_CHANNEL_NAMES[i])) {
            return i + 1;
        }
    }
    return MODEL_CHANNEL_NONE;
}

// "r, g, b" as a colour with alpha 1; each component taken modulo 256.
void ParseModelColorTriple(const char* text, float rgba[4])
{
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    ParseIntTriple(text, r, g, b);
    // The cast wraps before the division, keeping each component within 0 to 1: 300 becomes 44 and
    // about 0.173, and -1 becomes 255 and 1.0.
    rgba[0] = float(uint8_t(r)) / 255.0f;
    rgba[1] = float(uint8_t(g)) / 255.0f;
    rgba[2] = float(uint8_t(b)) / 255.0f;
    rgba[3] = 1.0f;
}

// Returns a pointer into the vector, which a later push_back may invalidate, so callers use it at
// once. A linear scan is enough for a list with at most one record for each of 14 channels.
template <class T>
T* FindModelChannelRecord(std::vector<T>& records, int32_t channel)
{
    for (T& record : records) {
        if (record.channel == channel) {
            return &record;
        }
    }
    return nullptr;
}
} // namespace

int32_t ParseColorChannelName(const char* text)
{
    return ParseModelChannelTag(text, "Color_");
}

CGameItemTypeModel::~CGameItemTypeModel()
{
    ReleaseDefChildren(m_EffectAttachments);
}

int CGameItemTypeModel::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CEffectAttachment::TYPE_ID) {
        return 0;
    }
    return AdoptDefChild(child, m_EffectAttachments);
}

// Makes a new attachment on every call, without looking for one of the same name, so two elements
// with equal names give two attachments.
CDataDefObject* CGameItemTypeModel::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CEffectAttachment::TAG)) {
        return nullptr;
    }
    CEffectAttachment* attachment = NewOwnedDefChild<CEffectAttachment>();
    if (attachment != nullptr) {
        attachment->SetInternalName(name, 0);
    }
    return attachment;
}

int CGameItemTypeModel::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        // Unknown tags also end in 1, so the result does not tell a caller whether a field was
        // recognised.
        return 1;
    }
    const char* text = value != nullptr ? value : "";
    struct STextField
    {
        const char* tag;
        std::string CGameItemTypeModel::*field;
    };
    // Each row pairs a tag with a pointer to the member it fills. A new plain text field needs a
    // row here and, to survive in the archive, matching steps in Save and Load.
    static const STextField TEXT_FIELDS[] = {
        {"ModelFile", &CGameItemTypeModel::m_ModelFile},   {"SkeletonFile", &CGameItemTypeModel::m_SkeletonFile},
        {"AnimationPack", &CGameItemTypeModel::m_AnimationPack}, {"LightMap", &CGameItemTypeModel::m_LightMap},
        {"ShadowImage", &CGameItemTypeModel::m_ShadowImage},
    };
    for (const STextField& row : TEXT_FIELDS) {
        if (platform::EqualsNoCase(row.tag, name)) {
            this->*(row.field) = text;
            return 1;
        }
    }
    if (platform::EqualsNoCase(name, "Attachment")) {
        // Adds to a list, unlike the tags that overwrite: repeating "Attachment" gives one more
        // entry each time, duplicates included.
        AddAttachment(text);
    } else if (platform::EqualsNoCase(name, "Scale")) {
        m_Scale = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "AttachmentType")) {
        // Any other text leaves the type as it was, which is 0 on a fresh model.
        if (platform::EqualsNoCase(text, "Rigid")) {
            m_AttachmentType = 0;
        } else if (platform::EqualsNoCase(text, "Skinned")) {
            m_AttachmentType = 1;
        }
    } else if (platform::EqualsNoCase(name, "Texture_All")) {
        // Writes a record for all 14 channels, so order in the XML matters: "Texture_Skin" after
        // "Texture_All" changes channel 1 alone, while the reverse order loses the Skin file.
        for (int32_t channel = 1; channel <= MODEL_CHANNEL_COUNT; ++channel) {
            SetTexture(channel, text);
        }
    } else if (platform::EqualsNoCase(name, "Color_All")) {
        float rgba[4];
        ParseModelColorTriple(text, rgba);
        for (int32_t channel = 1; channel <= MODEL_CHANNEL_COUNT; ++channel) {
            SetColor(channel, rgba);
        }
    } else if (const int32_t channel = ParseModelChannelTag(name, "Texture_"); channel != MODEL_CHANNEL_NONE) {
        SetTexture(channel, text);
    } else if (const int32_t colorChannel = ParseColorChannelName(name); colorChannel != MODEL_CHANNEL_NONE) {
        // The value may be a colour or another channel's name; SetColorValue tells them apart.
        SetColorValue(colorChannel, text);
    }
    return 1;
}

void CGameItemTypeModel::SetTexture(int32_t channel, const char* file)
{
    if (channel == MODEL_CHANNEL_NONE || file == nullptr) {
        return;
    }
    if (STexture* record = FindModelChannelRecord(m_Textures, channel)) {
        // Replacing in place keeps one record per channel and leaves the record's index unchanged.
        record->file = file;
        return;
    }
    m_Textures.push_back({channel, file});
}

void CGameItemTypeModel::SetColor(int32_t channel, const float rgba[4])
{
    if (channel == MODEL_CHANNEL_NONE) {
        return;
    }
    SColor* record = FindModelChannelRecord(m_Colors, channel);
    if (record == nullptr) {
        m_Colors.push_back({channel, {0.0f, 0.0f, 0.0f, 0.0f}});
        // Fetched after the push_back, which may have moved the vector's storage.
        record = &m_Colors.back();
    }
    std::copy(rgba, rgba + 4, record->rgba);
}

void CGameItemTypeModel::SetColorSource(int32_t channel, int32_t source)
{
    if (channel == MODEL_CHANNEL_NONE) {
        return;
    }
    if (SColorSource* record = FindModelChannelRecord(m_ColorSources, channel)) {
        record->source = source;
        return;
    }
    m_ColorSources.push_back({channel, source});
}

void CGameItemTypeModel::SetColorValue(int32_t channel, const char* text)
{
    // The value is tried as a channel name first. For tag "Color_Metal", the value "Color_Primary"
    // stores source 6 for channel 5, while "255, 0, 0" stores opaque red. Neither path removes
    // what the other stored, so a channel can have both a colour and a source.
    const int32_t source = ParseColorChannelName(text);
    if (source != MODEL_CHANNEL_NONE) {
        SetColorSource(channel, source);
        return;
    }
    float rgba[4];
    ParseModelColorTriple(text, rgba);
    SetColor(channel, rgba);
}

void CGameItemTypeModel::AddAttachment(const char* name)
{
    m_Attachments.push_back(DefText(name));
}

void CGameItemTypeModel::AddEffectAttachment(CEffectAttachment* attachment)
{
    if (attachment == nullptr) {
        return;
    }
    attachment->AddRef();
    m_EffectAttachments.push_back(attachment);
}

void CGameItemTypeModel::RemoveEffectAttachment(CEffectAttachment* attachment)
{
    // Compares pointers, not names. Null is never in the list, so a null argument ends at the
    // check below.
    auto found = std::find(m_EffectAttachments.begin(), m_EffectAttachments.end(), attachment);
    if (found == m_EffectAttachments.end()) {
        return;
    }
    // Erased before the release, because Release may destroy the object and the list must not be
    // left holding a dead pointer.
    m_EffectAttachments.erase(found);
    attachment->Release();
}

const char* CGameItemTypeModel::GetAttachment(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Attachments.size()) {
        return nullptr;
    }
    // The pointer belongs to the stored string and is good only until the attachment list changes
    // or the model is destroyed.
    return m_Attachments[size_t(index)].c_str();
}

void CGameItemTypeModel::GetTexture(int32_t index, int32_t& channel, std::string& file) const
{
    // The index is a position in the order the channels were first set. If Metal was set first,
    // index 0 gives channel 5.
    if (index < 0 || size_t(index) >= m_Textures.size()) {
        channel = MODEL_CHANNEL_NONE;
        file.clear();
        return;
    }
    channel = m_Textures[size_t(index)].channel;
    file = m_Textures[size_t(index)].file;
}

void CGameItemTypeModel::GetColor(int32_t index, int32_t& channel, float rgba[4]) const
{
    if (index < 0 || size_t(index) >= m_Colors.size()) {
        channel = MODEL_CHANNEL_NONE;
        std::fill(rgba, rgba + 4, 0.0f);
        return;
    }
    channel = m_Colors[size_t(index)].channel;
    std::copy(m_Colors[size_t(index)].rgba, m_Colors[size_t(index)].rgba + 4, rgba);
}

void CGameItemTypeModel::GetColorSource(int32_t index, int32_t& channel, int32_t& source) const
{
    if (index < 0 || size_t(index) >= m_ColorSources.size()) {
        channel = MODEL_CHANNEL_NONE;
        source = MODEL_CHANNEL_NONE;
        return;
    }
    channel = m_ColorSources[size_t(index)].channel;
    source = m_ColorSources[size_t(index)].source;
}

int CGameItemTypeModel::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // This order is the record's layout and differs from the members' order in the class: the
    // reserved text comes second. Changing it here without changing Load would put texts in the
    // wrong fields.
    for (const std::string* text :
         {&m_ModelFile, &m_ReservedText, &m_SkeletonFile, &m_AnimationPack, &m_LightMap, &m_ShadowImage}) {
        archive->WriteString(*text);
    }
    archive->WriteInt32(m_AttachmentType);
    archive->WriteFloat(m_Scale);
    archive->WriteStringVector(m_Attachments);
    archive->WriteInt32(int32_t(m_Textures.size()));
    for (const STexture& texture : m_Textures) {
        archive->WriteInt32(texture.channel);
        archive->WriteString(texture.file);
    }
    archive->WriteInt32(int32_t(m_Colors.size()));
    for (const SColor& color : m_Colors) {
        archive->WriteInt32(color.channel);
        for (float component : color.rgba) {
            archive->WriteFloat(component);
        }
    }
    archive->WriteInt32(int32_t(m_ColorSources.size()));
    for (const SColorSource& source : m_ColorSources) {
        archive->WriteInt32(source.channel);
        archive->WriteInt32(source.source);
    }
    archive->WriteInt32(int32_t(m_EffectAttachments.size()));
    for (CEffectAttachment* attachment : m_EffectAttachments) {
        // The present flag, which Load reads before each attachment. Save always writes 1, as the
        // list holds no null entries.
        archive->WriteInt32(1);
        if (attachment->Save(archive) == 0) {
            return 0;
        }
    }
    // The individual writes are not checked; an error at any of them is picked up here.
    return archive->HasError() ? 0 : 1;
}

int CGameItemTypeModel::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    for (std::string* text : {&m_ModelFile, &m_ReservedText, &m_SkeletonFile, &m_AnimationPack, &m_LightMap}) {
        archive->ReadString(*text);
    }
    // Records of version 49 and below go straight from the light map to the attachment type.
    // Reading a text there would consume the bytes of the fields that follow, so m_ShadowImage
    // keeps its value instead.
    if (archive->GetVersion() >= VERSION_SHADOW_IMAGE) {
        archive->ReadString(m_ShadowImage);
    }
    m_AttachmentType = archive->ReadInt32();
    m_Scale = archive->ReadFloat();
    AppendDefStrings(archive, m_Attachments);
    const uint32_t textureCount = archive->ReadCount(2 * sizeof(int32_t));
    // The error test stops the loop at the first failed read, whatever count the stream gave; the
    // lists below do the same.
    for (uint32_t i = 0; i < textureCount && !archive->HasError(); ++i) {
        STexture texture;
        texture.channel = archive->ReadInt32();
        archive->ReadString(texture.file);
        m_Textures.push_back(texture);
    }
    // The argument is the size of one record: 4 bytes of channel and four 4-byte floats make 20.
    const uint32_t colorCount = archive->ReadCount(5 * sizeof(int32_t));
    for (uint32_t i = 0; i < colorCount && !archive->HasError(); ++i) {
        SColor color;
        color.channel = archive->ReadInt32();
        for (float& component : color.rgba) {
            component = archive->ReadFloat();
        }
        m_Colors.push_back(color);
    }
    const uint32_t sourceCount = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < sourceCount && !archive->HasError(); ++i) {
        SColorSource source;
        source.channel = archive->ReadInt32();
        source.source = archive->ReadInt32();
        m_ColorSources.push_back(source);
    }
    const uint32_t attachmentCount = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < attachmentCount && !archive->HasError(); ++i) {
        // A zero flag has no record behind it, so the list can end up shorter than the count.
        if (archive->ReadInt32() == 0) {
            continue;
        }
        CEffectAttachment* attachment = NewOwnedDefChild<CEffectAttachment>();
        if (attachment == nullptr) {
            // The record's bytes cannot be passed over without reading it.
            archive->SetError("an effect attachment could not be made");
            break;
        }
        const int loaded = attachment->Load(archive);
        if (!AcceptReadDefChild(archive, attachment, loaded, CEffectAttachment::TYPE_ID)) {
            // The attachment is not in m_EffectAttachments yet, so the destructor would not
            // release it.
            ReleaseOwnedDataDef(attachment);
            break;
        }
        // The list takes over the reference from creation, so there is no AddRef here, unlike in
        // AddEffectAttachment.
        m_EffectAttachments.push_back(attachment);
    }
    // After an error the fields already read stay in the model; the 0 tells the caller not to rely
    // on them.
    return archive->HasError() ? 0 : 1;
}
