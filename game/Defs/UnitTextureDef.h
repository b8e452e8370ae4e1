#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A texture file unit models may wear in one material slot, with the name
// and icon the sovereign appearance screen shows and the weights with which
// random peasants, merchants and heroes (ERandomUnitKind) are given it. Skin
// and eye textures differ only in the tag of the file ("SkinTextureFilename"
// or "EyeTextureFilename") and in their type; their lists are in
// UnitTextureDefLists.h.
//
// Threads: filled by one loading thread, then read only.
class CUnitTextureDef : public CDataDefObject
{
public:
    // More model types than this in a record marks it as hostile.
    static constexpr uint32_t MAX_STORED_MODEL_TYPES = 256;
    // The kinds of ERandomUnitKind: peasant, merchant, hero.
    static constexpr int32_t RANDOM_UNIT_KIND_COUNT = 3;

    ~CUnitTextureDef() override;
    CUnitTextureDef(const CUnitTextureDef&) = delete;
    CUnitTextureDef& operator=(const CUnitTextureDef&) = delete;

    // Base form; DisplayName, Icon, the texture file (texts);
    // IsAvailableForSovereignCustomization (int32); the model types (int32
    // count and texts); the likelihoods (int32 count, then kind and
    // likelihood, int32 each, ascending by kind). Load resets first. 1 when
    // read whole; 0 for a null archive, a short stream, more model types than
    // MAX_STORED_MODEL_TYPES or likelihood kinds outside 0..2 or out of order
    // (logged), and the def is then reset.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "InternalName" (kept when already named), "DisplayName", "Icon", the
    // texture file tag of the family, "SupportedUnitModelType" (appended),
    // "RandomPeasantUnitLiklihood", "RandomMerchantUnitLiklihood",
    // "RandomHeroUnitLiklihood" (a negative value is ignored),
    // "IsAvailableForSovereignCustomization"; any letter case. 0 for any
    // other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // Texts, model types and likelihoods emptied; offered for sovereign
    // customization again.
    void Reset();

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetIcon() const { return m_Icon; }
    const std::string& GetTextureFilename() const { return m_TextureFilename; }
    int32_t IsAvailableForSovereignCustomization() const { return m_IsAvailableForSovereignCustomization; }
    int32_t GetSupportedModelTypeCount() const { return int32_t(m_SupportedModelTypes.size()); }
    // Null outside the list.
    const char* GetSupportedModelType(int32_t index) const;
    // True when the list is empty or names the model type (any letter case).
    bool SupportsModelType(const char* modelType) const;
    // 0 when the kind has no entry.
    int32_t GetRandomUnitLikelihood(int32_t kind) const;
    bool HasRandomUnitLikelihood(int32_t kind) const { return m_RandomUnitLikelihoods.count(kind) != 0; }

protected:
    // textureTag: the tag of the texture file in this family's XML.
    explicit CUnitTextureDef(const char* textureTag);

private:
    const char* m_TextureTag;
    std::string m_DisplayName;
    std::string m_Icon;
    std::string m_TextureFilename;
    std::vector<std::string> m_SupportedModelTypes;
    std::map<int32_t, int32_t> m_RandomUnitLikelihoods;   // ERandomUnitKind -> likelihood
    int32_t m_IsAvailableForSovereignCustomization = 1;
};

// "UnitSkinTextureDef", type id 88: worn in the Skin material slot.
class CUnitSkinTextureDef final : public CUnitTextureDef
{
public:
    static constexpr const char* TAG = "UnitSkinTextureDef";
    static constexpr int32_t TYPE_ID = 88;
    static constexpr const char* TEXTURE_TAG = "SkinTextureFilename";

    CUnitSkinTextureDef() : CUnitTextureDef(TEXTURE_TAG) {}
};

// "UnitEyeTextureDef", type id 89: worn in the Eyes material slot.
class CUnitEyeTextureDef final : public CUnitTextureDef
{
public:
    static constexpr const char* TAG = "UnitEyeTextureDef";
    static constexpr int32_t TYPE_ID = 89;
    static constexpr const char* TEXTURE_TAG = "EyeTextureFilename";

    CUnitEyeTextureDef() : CUnitTextureDef(TEXTURE_TAG) {}
};
