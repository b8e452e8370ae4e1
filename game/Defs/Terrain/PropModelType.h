#pragma once

#include "engine/Data/DataDefObject.h"
#include "engine/Tagged.h"

#include <cstdint>
#include <string>
#include <vector>

class CSaveArchive;
class CUnitType;

// The recolourable parts of a prop model, numbered as in the XML tags
// "Color_<name>" and "Texture_<name>".
enum EPropSlot : int32_t
{
    PROP_SLOT_NONE = -1,
    PROP_SLOT_SKIN = 1,
    PROP_SLOT_HAIR,
    PROP_SLOT_CLOTHING1,
    PROP_SLOT_CLOTHING2,
    PROP_SLOT_METAL,
    PROP_SLOT_PRIMARY,
    PROP_SLOT_SECONDARY,
    PROP_SLOT_ROOF,
    PROP_SLOT_TERRAIN_BLEND,
    PROP_SLOT_TERRAIN_ONLY,
    PROP_SLOT_TRANS,
    PROP_SLOT_SCROLL_TRANS_MASK,
    PROP_SLOT_EYES,
    PROP_SLOT_CREST,
    PROP_SLOT_LAST = PROP_SLOT_CREST,
};

struct SPropSlotColor
{
    int32_t slot = PROP_SLOT_NONE;
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The slot shows the colour of its source slot.
struct SPropColorLink
{
    int32_t slot = PROP_SLOT_NONE;
    int32_t source = PROP_SLOT_NONE;
};

struct SPropSlotTexture
{
    int32_t slot = PROP_SLOT_NONE;
    std::string texture;
};

// A model hung on a bone of a character skeleton.
struct SPropAttachment
{
    std::string bone;
    std::string model;
};

// One placeable model (XML element "PropModelType", type id 37): its model,
// skeleton, animation and light-map files, the palette thumbnail, category
// and free tags, scale and zoom level, the colours and textures of its
// recolourable slots and the models attached to skeleton bones. Tile design
// objects bind to it by internal name; terrain environments name it in
// their weighted prop lists; the tile editor lists it by index and by tags.
//
// Each slot appears at most once in each of the three slot lists, in the
// order slots were first given. The tags and the slot lists survive Reset,
// so that a reload's clearing pass keeps what the palettes were built from.
//
// The tag list's binary operations write and read the whole type.
//
// Threads: filled by one loading thread; the fields are not locked. The
// global list (PropModelTypeList.h) guards only membership.
class CPropModelType : public CDataDefObject, public CTagged
{
public:
    static constexpr const char* TAG = "PropModelType";
    static constexpr int32_t TYPE_ID = 37;
    // Two further texts no XML field sets; the binary form keeps them.
    static constexpr int32_t FURTHER_TEXT_COUNT = 2;

    // The defaults of Reset; no tags or slots.
    CPropModelType();
    ~CPropModelType() override;

    // After the base: tags, texts, scale, leaf offset, shaded, zoom level,
    // frequency, then the attachments and the three slot lists, each an
    // int32 count and its entries. Load appends the attachments and tags it
    // reads and replaces the slot lists; 1 when read whole. On 0 the
    // archive's error is set, this type's own fields are unchanged and the
    // caller drops the type: a slot outside 1..14 or given twice in one list
    // fails the read like a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int WriteTags(CSaveArchive* archive) override { return Save(archive); }
    int ReadTags(CSaveArchive* archive) override { return Load(archive); }

    CDataDefObject* FindChild(const char* tag, const char* name) override { return nullptr; }
    int AddChild(CDataDefObject* child) override { return 0; }
    // Tags compared without letter case, except that any tag containing
    // "Attach" is an attachment tag (known even when it names no bone).
    // 0 for an unknown tag; a colour or texture tag naming no slot is
    // refused with a "WARNING: " line.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override { return E_FAIL; }

    // The field defaults, attachments emptied; tags and slot lists kept.
    void Reset();

    // A value naming a slot ("Color_Primary") makes the slot a link to it;
    // anything else is read as "R,G,B" (0..255 each, taken modulo 256).
    // 1 when set.
    int SetSlotColorFromText(int32_t slot, const char* value);
    // Each replaces the slot's entry or appends one. Slot -1 is ignored
    // (answer 0, no line); any other slot outside 1..14 is refused with a
    // "WARNING: " line (answer 0). A null texture name is empty.
    int SetSlotColor(int32_t slot, const float rgba[4]);
    int SetColorLink(int32_t slot, int32_t source);
    int SetSlotTexture(int32_t slot, const char* texture);

    int32_t GetNumColorSlots() const { return int32_t(m_SlotColors.size()); }
    // Slot -1 and zeros out of range.
    SPropSlotColor GetColorSlotAt(int32_t index) const;
    int32_t GetNumColorLinks() const { return int32_t(m_ColorLinks.size()); }
    // Slot and source -1 out of range.
    SPropColorLink GetColorLinkAt(int32_t index) const;
    int32_t GetNumTextureSlots() const { return int32_t(m_SlotTextures.size()); }
    // Slot -1 and an empty name out of range.
    SPropSlotTexture GetTextureSlotAt(int32_t index) const;

    bool HasUnitType() const { return !m_UnitType.empty(); }
    // The unit type named by "UnitType", with a reference for the caller;
    // null when none is registered under the name.
    CUnitType* FindUnitType() const;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetThumb() const { return m_Thumb; }
    const std::string& GetModel() const { return m_Model; }
    const std::string& GetSkeleton() const { return m_Skeleton; }
    const std::string& GetEyeTexture() const { return m_EyeTexture; }
    const std::string& GetAnimationPath() const { return m_AnimationPath; }
    const std::string& GetLightMap() const { return m_LightMap; }
    const std::string& GetCategory() const { return m_Category; }
    const std::string& GetUnitType() const { return m_UnitType; }
    // index 0 or 1; empty for any other.
    const std::string& GetFurtherText(int32_t index) const;
    void SetFurtherText(int32_t index, const char* text);
    float GetScale() const { return m_Scale; }
    float GetLeafOffset() const { return m_LeafOffset; }
    bool IsShaded() const { return m_Shaded != 0; }
    int32_t GetZoomLevel() const { return m_ZoomLevel; }
    // A weight, 100 by default.
    int32_t GetFrequency() const { return m_Frequency; }
    // In the order given; one per bone of a tag that names two.
    const std::vector<SPropAttachment>& GetAttachments() const { return m_Attachments; }

private:
    // 1 for the field tags of the attachment table, colour and texture
    // slots; 0 when the tag is none of them.
    int SetSlotOrAttachmentField(const char* name, const char* value);
    bool AcceptSlot(int32_t slot, const char* what) const;

    std::string m_DisplayName;
    std::string m_Thumb;
    std::string m_Model;
    std::string m_Skeleton;
    std::string m_EyeTexture;
    std::string m_AnimationPath;
    std::string m_FurtherTexts[FURTHER_TEXT_COUNT];
    std::string m_LightMap;
    float m_Scale = 1.0f;
    std::string m_Category;
    int32_t m_Shaded = 1;
    int32_t m_ZoomLevel = 50;
    int32_t m_Frequency = 100;
    std::vector<SPropAttachment> m_Attachments;
    std::string m_UnitType;
    std::vector<SPropSlotColor> m_SlotColors;
    std::vector<SPropColorLink> m_ColorLinks;
    std::vector<SPropSlotTexture> m_SlotTextures;
    float m_LeafOffset = 0.0f;
};

// The slot of a colour or texture tag name ("Color_Roof", "texture_crest"),
// any letter case: 1..12 and 14; -1 for anything else, the Eyes names
// included (the eyes take their colour from the eye texture, never as a
// link source).
int32_t GetColorSlotByName(const char* name);

// The kinds the tile design graphics draw differently from a plain model
// (tags "Pedestrian" and "AnimatedLeaf", any letter case). False for null.
bool IsPedestrianPropType(const CPropModelType* type);
bool IsAnimatedLeafPropType(const CPropModelType* type);
