/*
 * Holds one texture's record: its texts, the model types it fits and a likelihood for each
 * random-unit kind. The fields are filled either tag by tag through SetField or whole from an
 * archive by Load, which must read in the exact order Save writes. Both ways put the likelihoods
 * in a map keyed by kind, so an unset kind takes no entry, and the queries at the end give a
 * meaning to what is absent: no model types means no restriction, no likelihood means 0.
 */
#include "game/Defs/UnitTextureDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/ItemSlotType.h"
#include "platform/os/AsciiText.h"

#include <string>

// Ties the count to the last kind, since the count sizes the tag table and bounds the loops and
// checks on kinds below.
static_assert(RANDOM_UNIT_HERO + 1 == CUnitTextureDef::RANDOM_UNIT_KIND_COUNT);

namespace
{
// The likelihood tags in the order of ERandomUnitKind.
constexpr const char* UNIT_TEXTURE_LIKELIHOOD_TAGS[CUnitTextureDef::RANDOM_UNIT_KIND_COUNT] = {
    "RandomPeasantUnitLiklihood",
    "RandomMerchantUnitLiklihood",
    "RandomHeroUnitLiklihood",
};
} // namespace

// The tag decides which element SetField takes as the texture file name. Save, Load and Reset
// leave it alone, so it has to be right from construction.
CUnitTextureDef::CUnitTextureDef(const char* textureTag)
    : m_TextureTag(textureTag)
{
}

CUnitTextureDef::~CUnitTextureDef() = default;

int CUnitTextureDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The model types are appended and the likelihoods merged below, so leftovers from an earlier
    // fill would mix with the record being read.
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_Icon);
    archive->ReadString(m_TextureFilename);
    m_IsAvailableForSovereignCustomization = archive->ReadInt32();
    int32_t modelTypeCount = 0;
    // Peek leaves the count in the stream for AppendDefStrings to read again; an oversized list is
    // refused before any string is appended.
    if (archive->Peek(&modelTypeCount, sizeof(modelTypeCount)) != 0 && modelTypeCount > 0 &&
        uint32_t(modelTypeCount) > MAX_STORED_MODEL_TYPES) {
        archive->SetError("UnitTextureDef: more supported model types than a texture can hold");
    }
    if (!archive->HasError()) {
        AppendDefStrings(archive, m_SupportedModelTypes);
    }
    // Written from a map, so the kinds come ascending, each once; anything
    // else would not save back to the same bytes.
    const uint32_t likelihoodCount = archive->ReadCount(2 * sizeof(int32_t));
    // Starting at -1 lets kind 0 through while the same comparison refuses negative kinds. Kinds
    // 0, 2 pass; 0, 0 or 2, 1 stop the load.
    int32_t previousKind = -1;
    for (uint32_t i = 0; i < likelihoodCount && !archive->HasError(); ++i) {
        const int32_t kind = archive->ReadInt32();
        const int32_t likelihood = archive->ReadInt32();
        if (kind <= previousKind || kind >= RANDOM_UNIT_KIND_COUNT) {
            archive->SetError("UnitTextureDef: a random-unit kind out of range or out of order");
            break;
        }
        m_RandomUnitLikelihoods[kind] = likelihood;
        previousKind = kind;
    }
    // The reads above are not checked one by one; a failure in them surfaces here, and the
    // half-filled fields are dropped.
    if (archive->HasError()) {
        Reset();
        return 0;
    }
    return 1;
}

int CUnitTextureDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Icon);
    archive->WriteString(m_TextureFilename);
    archive->WriteInt32(m_IsAvailableForSovereignCustomization);
    archive->WriteStringVector(m_SupportedModelTypes);
    archive->WriteInt32(int32_t(m_RandomUnitLikelihoods.size()));
    for (const auto& [kind, likelihood] : m_RandomUnitLikelihoods) {
        archive->WriteInt32(kind);
        archive->WriteInt32(likelihood);
    }
    return archive->HasError() ? 0 : 1;
}

int CUnitTextureDef::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = DefText(value);
    } else if (platform::EqualsNoCase(name, "Icon")) {
        m_Icon = DefText(value);
    } else if (platform::EqualsNoCase(name, m_TextureTag)) {
        m_TextureFilename = DefText(value);
    } else if (platform::EqualsNoCase(name, "SupportedUnitModelType")) {
        // Repeated elements add up, duplicates included, whereas a repeated single-valued tag
        // overwrites the earlier value.
        m_SupportedModelTypes.push_back(DefText(value));
    } else if (platform::EqualsNoCase(name, "IsAvailableForSovereignCustomization")) {
        m_IsAvailableForSovereignCustomization = ParseDefInt(value);
    } else {
        for (int32_t kind = 0; kind < RANDOM_UNIT_KIND_COUNT; ++kind) {
            if (platform::EqualsNoCase(name, UNIT_TEXTURE_LIKELIHOOD_TAGS[kind])) {
                const int32_t likelihood = ParseDefInt(value);
                // A negative value leaves any earlier likelihood in place, yet the tag still
                // counts as handled. Zero is stored and so can override an earlier positive value.
                if (likelihood >= 0) {
                    m_RandomUnitLikelihoods[kind] = likelihood;
                }
                return 1;
            }
        }
        return 0;
    }
    return 1;
}

void CUnitTextureDef::Reset()
{
    m_DisplayName.clear();
    m_Icon.clear();
    m_TextureFilename.clear();
    m_SupportedModelTypes.clear();
    m_RandomUnitLikelihoods.clear();
    // Available unless the data says otherwise, so this is the one field whose default is not
    // empty.
    m_IsAvailableForSovereignCustomization = 1;
}

const char* CUnitTextureDef::GetSupportedModelType(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_SupportedModelTypes.size()) {
        return nullptr;
    }
    // Borrowed from the list: the pointer holds only until the model types are next changed, reset
    // or loaded.
    return m_SupportedModelTypes[size_t(index)].c_str();
}

bool CUnitTextureDef::SupportsModelType(const char* modelType) const
{
    if (m_SupportedModelTypes.empty()) {
        return true;
    }
    const std::string wanted = DefText(modelType);
    for (const std::string& supported : m_SupportedModelTypes) {
        if (platform::EqualsNoCase(supported, wanted)) {
            return true;
        }
    }
    return false;
}

int32_t CUnitTextureDef::GetRandomUnitLikelihood(int32_t kind) const
{
    const auto found = m_RandomUnitLikelihoods.find(kind);
    // After a hero likelihood of 5 alone, kind 2 gives 5 and kind 0 gives 0; a kind out of range
    // also gives 0.
    return found != m_RandomUnitLikelihoods.end() ? found->second : 0;
}
