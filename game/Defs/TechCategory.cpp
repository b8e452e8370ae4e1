/*
 * Stores a research field's texts, colours and per-level pictures and topics, and answers
 * questions about how computer players value it. The plain fields are filled by SetField or Load,
 * while everything about AI hints is handed to m_AIData, which also makes and takes the "AIData"
 * children. OnEndLoadData must follow the XML load so that the hints are filed. Load starts and,
 * on a failed read, ends with Reset, so a category is never left half filled.
 */
#include "game/Defs/TechCategory.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/AI/AIData.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/TechData.h"

#include <strings.h>

CTechCategory::~CTechCategory()
{
    Reset();
}

int CTechCategory::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The texts, colours and lists must be read in the order Save writes them, as the stream
    // carries no field names.
    for (std::string* text : {&m_DisplayName, &m_MedallionImage, &m_ThumbnailImage, &m_ClickSFX}) {
        archive->ReadString(*text);
    }
    m_Color = archive->ReadUInt32();
    m_HotColor = archive->ReadUInt32();
    // Images and topics are separate lists with their own counts, and nothing here makes them
    // equally long.
    ReadDefStrings(archive, m_ResearchLevelImages);
    ReadDefStrings(archive, m_ResearchLevelTopics);
    bool whole = !archive->HasError();
    // A version 28 stream has no hints, so they stay empty as Reset left them; from 29 on they are
    // part of the record. Reading them from an older stream would eat into whatever follows.
    if (whole && archive->GetVersion() >= VERSION_AI_HINTS) {
        whole = m_AIData.Load(archive) != 0;
    }
    if (!whole || archive->HasError()) {
        EchoDebugMessage("ERROR: CTechCategory::Load: the record of '%s' could not be read", GetInternalName());
        Reset();
        return 0;
    }
    return 1;
}

int CTechCategory::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text : {&m_DisplayName, &m_MedallionImage, &m_ThumbnailImage, &m_ClickSFX}) {
        archive->WriteString(*text);
    }
    archive->WriteUInt32(m_Color);
    archive->WriteUInt32(m_HotColor);
    archive->WriteStringVector(m_ResearchLevelImages);
    archive->WriteStringVector(m_ResearchLevelTopics);
    // Written without a version test, so the stream must carry version 29 or later for Load to
    // read the hints back.
    if (m_AIData.Save(archive) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int CTechCategory::AddChild(CDataDefObject* child)
{
    // Turns away other types before the hint list sees them. CreateChild has no such test and
    // leaves the tag to the list.
    if (child == nullptr || child->GetTypeID() != CAIData::TYPE_ID) {
        return 0;
    }
    return m_AIData.AddChild(child);
}

CDataDefObject* CTechCategory::CreateChild(const char* tag, const char* name)
{
    return m_AIData.CreateChild(tag, name);
}

int CTechCategory::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (strcasecmp(name, "InternalName") == 0) {
        SetInternalName(text, 0);
    } else if (strcasecmp(name, "DisplayName") == 0) {
        m_DisplayName = text;
    } else if (strcasecmp(name, "Image_Medallion") == 0) {
        m_MedallionImage = text;
    } else if (strcasecmp(name, "Image_Thumbnail") == 0) {
        m_ThumbnailImage = text;
    } else if (strcasecmp(name, "ClickSFX") == 0) {
        m_ClickSFX = text;
    } else if (strcasecmp(name, "Color") == 0) {
        m_Color = ParseTechColor(text);
    } else if (strcasecmp(name, "HotColor") == 0) {
        m_HotColor = ParseTechColor(text);
    } else if (strcasecmp(name, "Image_ResearchLevel") == 0) {
        // Passes value and not text, so a null adds no level. An empty string does add one, which
        // keeps later levels at their places. The topics below work the same way.
        AddResearchLevelImage(value);
    } else if (strcasecmp(name, "FlavorTextTopic_ResearchLevel") == 0) {
        AddResearchLevelFlavorTextTopic(value);
    } else {
        return 0;
    }
    return 1;
}

int CTechCategory::OnEndLoadData()
{
    // The list's result is not passed on, so hints cannot make the category's load fail.
    m_AIData.OnEndLoadData();
    return 1;
}

void CTechCategory::Reset()
{
    for (std::string* text : {&m_DisplayName, &m_MedallionImage, &m_ThumbnailImage, &m_ClickSFX}) {
        text->clear();
    }
    m_ResearchLevelImages.clear();
    m_ResearchLevelTopics.clear();
    m_Color = 0;
    m_HotColor = 0;
    m_AIData.Clear();
}

void CTechCategory::AddResearchLevelImage(const char* image)
{
    if (image != nullptr) {
        m_ResearchLevelImages.emplace_back(image);
    }
}

void CTechCategory::AddResearchLevelFlavorTextTopic(const char* topic)
{
    if (topic != nullptr) {
        m_ResearchLevelTopics.emplace_back(topic);
    }
}

const char* CTechCategory::GetResearchLevelImage(int32_t level) const
{
    if (m_ResearchLevelImages.empty()) {
        return nullptr;
    }
    // The empty case has already returned, so the subtraction cannot wrap around.
    const size_t last = m_ResearchLevelImages.size() - 1;
    // With three images, level 1 gives index 1, level 5 gives index 2 and level -1 gives index 0.
    // The sign is tested before the cast, which would turn -1 into a huge number and pick the last
    // image.
    const size_t index = level < 0 ? 0 : (size_t(level) > last ? last : size_t(level));
    // Points into the stored string, so it holds only until the image list is changed or reset.
    return m_ResearchLevelImages[index].c_str();
}

float CTechCategory::GetAIHintValue(const char* personality, bool atWar, bool earlyBuildUp) const
{
    return m_AIData.GetHintValue(personality, atWar, earlyBuildUp);
}

int CTechCategory::HasAITrait(const char* personality, const char* trait) const
{
    if (personality == nullptr || trait == nullptr) {
        return 0;
    }
    const CAIData* hint = m_AIData.FindHint(personality);
    // A personality without a hint has no traits: the left side is false and the answer is 0.
    return hint != nullptr && hint->HasTrait(trait) ? 1 : 0;
}

int32_t CTechCategory::GetAITradeToGetValue(const char* personality) const
{
    return m_AIData.GetTradeToGetValue(personality);
}

int32_t CTechCategory::GetAITradeOutValue(const char* personality) const
{
    return m_AIData.GetTradeOutValue(personality);
}
