#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CEffectAttachment;

// The texture and colour channels of an item model; each has the XML tags
// "Texture_<name>" and "Color_<name>".
enum EModelColorChannel : int32_t
{
    MODEL_CHANNEL_NONE = -1,
    MODEL_CHANNEL_SKIN = 1,
    MODEL_CHANNEL_HAIR = 2,
    MODEL_CHANNEL_CLOTHING1 = 3,
    MODEL_CHANNEL_CLOTHING2 = 4,
    MODEL_CHANNEL_METAL = 5,
    MODEL_CHANNEL_PRIMARY = 6,
    MODEL_CHANNEL_SECONDARY = 7,
    MODEL_CHANNEL_ROOF = 8,
    MODEL_CHANNEL_TERRAIN_BLEND = 9,
    MODEL_CHANNEL_TERRAIN_ONLY = 10,
    MODEL_CHANNEL_TRANS = 11,
    MODEL_CHANNEL_SCROLL_TRANS_MASK = 12,
    MODEL_CHANNEL_EYES = 13,
    MODEL_CHANNEL_CREST = 14,
};

// "Color_Skin" .. "Color_Crest", any letter case; -1 for any other text.
int32_t ParseColorChannelName(const char* text);

// One model of an item as a unit wears it (XML element "GameItemTypeModel",
// type id 2, a child of a model pack): mesh, skeleton, animation pack,
// attachment points, per-channel textures, colours and colour sources, and
// particle effects. It only stores what the unit graphics use.
//
// Threads: filled by one loading thread, then read only.
class CGameItemTypeModel : public CDataDefObject
{
public:
    static constexpr const char* TAG = "GameItemTypeModel";
    static constexpr int32_t TYPE_ID = 2;
    // The first archive version whose records hold ShadowImage.
    static constexpr int32_t VERSION_SHADOW_IMAGE = 50;

    struct STexture
    {
        int32_t channel;
        std::string file;
    };
    struct SColor
    {
        int32_t channel;
        float rgba[4];
    };
    struct SColorSource
    {
        int32_t channel;
        int32_t source;
    };

    CGameItemTypeModel() = default;
    CGameItemTypeModel(const CGameItemTypeModel&) = delete;
    CGameItemTypeModel& operator=(const CGameItemTypeModel&) = delete;
    // Releases the effect attachments.
    ~CGameItemTypeModel() override;

    // The base record, the texts, the attachment type and scale, then the
    // lists (int32 count each; an effect attachment is a present flag and
    // its record). 1 when read whole; 0 for a null archive or a short or
    // hostile stream (the archive's error is set).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // An effect attachment: referenced, 1; 0 otherwise.
    int AddChild(CDataDefObject* child) override;
    // A new effect attachment for "EffectAttachment"; null otherwise.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The tag table in the .cpp, any letter case. Every tag gives 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    // Ignored for channel -1 or a null file; replaces the channel's file.
    void SetTexture(int32_t channel, const char* file);
    // Ignored for channel -1; replaces the channel's colour.
    void SetColor(int32_t channel, const float rgba[4]);
    void SetColorSource(int32_t channel, int32_t source);
    // A channel name gives a colour source; else "r, g, b" (0..255 each,
    // taken modulo 256) gives the colour with alpha 1.
    void SetColorValue(int32_t channel, const char* text);
    void AddAttachment(const char* name);
    // Null is ignored.
    void AddEffectAttachment(CEffectAttachment* attachment);
    // Removes the first entry equal to it and drops the list's reference.
    void RemoveEffectAttachment(CEffectAttachment* attachment);

    const std::string& GetModelFile() const { return m_ModelFile; }
    const std::string& GetSkeletonFile() const { return m_SkeletonFile; }
    const std::string& GetAnimationPack() const { return m_AnimationPack; }
    const std::string& GetLightMap() const { return m_LightMap; }
    const std::string& GetShadowImage() const { return m_ShadowImage; }
    int32_t GetAttachmentType() const { return m_AttachmentType; }
    float GetScale() const { return m_Scale; }
    int32_t GetAttachmentCount() const { return int32_t(m_Attachments.size()); }
    // Null out of range.
    const char* GetAttachment(int32_t index) const;
    int32_t GetTextureCount() const { return int32_t(m_Textures.size()); }
    // -1 and the empty text out of range.
    void GetTexture(int32_t index, int32_t& channel, std::string& file) const;
    int32_t GetColorCount() const { return int32_t(m_Colors.size()); }
    // -1 and four zeros out of range.
    void GetColor(int32_t index, int32_t& channel, float rgba[4]) const;
    int32_t GetColorSourceCount() const { return int32_t(m_ColorSources.size()); }
    // -1 and -1 out of range.
    void GetColorSource(int32_t index, int32_t& channel, int32_t& source) const;
    int32_t GetEffectAttachmentCount() const { return int32_t(m_EffectAttachments.size()); }

private:
    std::string m_ModelFile;
    std::string m_SkeletonFile;
    std::string m_ReservedText;    // carried by the archive only
    std::string m_AnimationPack;
    std::string m_LightMap;
    std::string m_ShadowImage;
    std::vector<std::string> m_Attachments;
    std::vector<CEffectAttachment*> m_EffectAttachments;   // one reference each
    int32_t m_AttachmentType = 0;  // 0 rigid, 1 skinned
    float m_Scale = 1.0f;
    std::vector<STexture> m_Textures;          // at most one per channel
    std::vector<SColor> m_Colors;              // at most one per channel
    std::vector<SColorSource> m_ColorSources;  // at most one per channel
};
