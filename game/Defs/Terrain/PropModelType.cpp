/*
 * Reads, writes and edits one prop model definition. Load gathers the whole record into locals,
 * checks its slots and only then changes the object, while Save writes the same fields in the same
 * order, so the two must be changed together. The setters put each slot through AcceptSlot and
 * then replace or append its entry, which keeps a slot from appearing twice in a list. The checks
 * on a stored record enforce the same rule for data that bypasses the setters. Reset restores the
 * field defaults, and the constructor relies on it for its starting values.
 */
#include "game/Defs/Terrain/PropModelType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/UnitTypeRegistry.h"

#include <algorithm>
#include <string>

namespace
{
// The least a stored entry of each list takes, for bounding its count by
// the bytes left: texts take at least their 4-byte length.
constexpr size_t ATTACHMENT_MIN_BYTES = 2 * sizeof(int32_t);
// Exact rather than a minimum: an entry is always 4 + 16 = 20 bytes, so 100 bytes left can hold at
// most 5 colours.
constexpr size_t SLOT_COLOR_BYTES = sizeof(int32_t) + 4 * sizeof(float);
constexpr size_t COLOR_LINK_BYTES = 2 * sizeof(int32_t);
// The slot number and the length of the texture name, which may be empty.
constexpr size_t SLOT_TEXTURE_MIN_BYTES = 2 * sizeof(int32_t);

// Both ends count, so 1 and 14 pass while 0, 15 and PROP_SLOT_NONE (-1) fail.
bool IsSlot(int32_t slot)
{
    return slot >= PROP_SLOT_SKIN && slot <= PROP_SLOT_LAST;
}

// The entry of a slot in one of the slot lists, or the end.
template <class Entry>
typename std::vector<Entry>::iterator FindSlotEntry(std::vector<Entry>& entries, int32_t slot)
{
    return std::find_if(entries.begin(), entries.end(),
                        [slot](const Entry& entry) { return entry.slot == slot; });
}

// Sets the archive's error unless every slot of a list read from a stream
// is a real slot and given once: the lists are keyed by slot.
template <class Entry>
bool CheckStoredSlots(CSaveArchive& archive, const std::vector<Entry>& entries, const char* list,
                      const std::string& name)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        const int32_t slot = entries[i].slot;
        // Looks only at the entries before this one, so the second of a pair is the one reported:
        // for slots 6, 2, 6 the check fails at i = 2. With 14 valid slots, the fifteenth entry at
        // the latest must fail, which keeps this nested scan short however long the list is.
        const bool repeated = std::any_of(entries.begin(), entries.begin() + std::ptrdiff_t(i),
                                          [slot](const Entry& entry) { return entry.slot == slot; });
        if (!IsSlot(slot) || repeated) {
            const std::string reason = "prop model type '" + name + "': " + list + " slot " +
                                       std::to_string(slot) + (repeated ? " given twice" : " out of range");
            archive.SetError(reason.c_str());
            return false;
        }
    }
    return true;
}
} // namespace

CPropModelType::CPropModelType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
    Reset();
}

CPropModelType::~CPropModelType() = default;

int CPropModelType::Load(CSaveArchive* archive)
{
    // The base part comes first in the record, so it has to be read before the fields of this
    // type.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Tags go into a separate object because a later failure must leave this type's own tags as
    // they were.
    CTagged tags;
    tags.CTagged::ReadTags(archive);
    std::string displayName, thumb, model, eyeTexture, animationPath, further[FURTHER_TEXT_COUNT];
    std::string category, unitType, skeleton, lightMap;
    // This is the stream order, which differs from the declaration order of the members. Save
    // lists its texts in the same sequence; swapping two in one place only would exchange their
    // contents without any error.
    for (std::string* text : {&displayName, &thumb, &model, &eyeTexture, &animationPath, &further[0],
                              &further[1], &category, &unitType, &skeleton, &lightMap}) {
        archive->ReadString(*text);
    }
    const float scale = archive->ReadFloat();
    const float leafOffset = archive->ReadFloat();
    const int32_t shaded = archive->ReadInt32();
    const int32_t zoomLevel = archive->ReadInt32();
    const int32_t frequency = archive->ReadInt32();

    std::vector<SPropAttachment> attachments(archive->ReadCount(ATTACHMENT_MIN_BYTES));
    for (SPropAttachment& attachment : attachments) {
        archive->ReadString(attachment.bone);
        archive->ReadString(attachment.model);
    }
    std::vector<SPropSlotColor> colors(archive->ReadCount(SLOT_COLOR_BYTES));
    for (SPropSlotColor& color : colors) {
        color.slot = archive->ReadInt32();
        for (float& component : color.rgba) {
            component = archive->ReadFloat();
        }
    }
    std::vector<SPropColorLink> links(archive->ReadCount(COLOR_LINK_BYTES));
    for (SPropColorLink& link : links) {
        link.slot = archive->ReadInt32();
        link.source = archive->ReadInt32();
    }
    std::vector<SPropSlotTexture> textures(archive->ReadCount(SLOT_TEXTURE_MIN_BYTES));
    for (SPropSlotTexture& texture : textures) {
        texture.slot = archive->ReadInt32();
        archive->ReadString(texture.texture);
    }
    // One check covers all the reads above, since nothing read so far has reached a member.
    if (archive->HasError()) {
        return 0;
    }
    const std::string name = GetInternalName();
    if (!CheckStoredSlots(*archive, colors, "colour", name) || !CheckStoredSlots(*archive, links, "link", name) ||
        !CheckStoredSlots(*archive, textures, "texture", name)) {
        return 0;
    }
    // CheckStoredSlots looks only at the slot being linked, so sources are checked here. A source
    // may repeat: several slots can take their colour from the same one.
    for (const SPropColorLink& link : links) {
        if (!IsSlot(link.source)) {
            archive->SetError(("prop model type '" + name + "': link source slot " + std::to_string(link.source) +
                               " out of range").c_str());
            return 0;
        }
    }

    // From here on nothing is refused, so the record is taken over as a whole.
    for (const std::string& tag : tags.GetTags()) {
        AddTag(tag.c_str());
    }
    m_DisplayName.swap(displayName);
    m_Thumb.swap(thumb);
    m_Model.swap(model);
    m_EyeTexture.swap(eyeTexture);
    m_AnimationPath.swap(animationPath);
    m_FurtherTexts[0].swap(further[0]);
    m_FurtherTexts[1].swap(further[1]);
    m_Category.swap(category);
    m_UnitType.swap(unitType);
    m_Skeleton.swap(skeleton);
    m_LightMap.swap(lightMap);
    m_Scale = scale;
    m_LeafOffset = leafOffset;
    m_Shaded = shaded;
    m_ZoomLevel = zoomLevel;
    m_Frequency = frequency;
    // Appended, not swapped: a type holding 2 attachments that reads 3 ends with 5. The slot lists
    // below are replaced instead, because appending could list a slot twice.
    m_Attachments.insert(m_Attachments.end(), attachments.begin(), attachments.end());
    m_SlotColors.swap(colors);
    m_ColorLinks.swap(links);
    m_SlotTextures.swap(textures);
    return 1;
}

int CPropModelType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The qualified call is essential: this class overrides WriteTags to call Save, so a plain
    // call would recurse without end.
    CTagged::WriteTags(archive);
    for (const std::string* text : {&m_DisplayName, &m_Thumb, &m_Model, &m_EyeTexture, &m_AnimationPath,
                                    &m_FurtherTexts[0], &m_FurtherTexts[1], &m_Category, &m_UnitType,
                                    &m_Skeleton, &m_LightMap}) {
        archive->WriteString(*text);
    }
    archive->WriteFloat(m_Scale);
    archive->WriteFloat(m_LeafOffset);
    archive->WriteInt32(m_Shaded);
    archive->WriteInt32(m_ZoomLevel);
    archive->WriteInt32(m_Frequency);
    archive->WriteInt32(int32_t(m_Attachments.size()));
    for (const SPropAttachment& attachment : m_Attachments) {
        archive->WriteString(attachment.bone);
        archive->WriteString(attachment.model);
    }
    archive->WriteInt32(int32_t(m_SlotColors.size()));
    for (const SPropSlotColor& color : m_SlotColors) {
        archive->WriteInt32(color.slot);
        for (const float component : color.rgba) {
            archive->WriteFloat(component);
        }
    }
    archive->WriteInt32(int32_t(m_ColorLinks.size()));
    for (const SPropColorLink& link : m_ColorLinks) {
        archive->WriteInt32(link.slot);
        archive->WriteInt32(link.source);
    }
    archive->WriteInt32(int32_t(m_SlotTextures.size()));
    for (const SPropSlotTexture& texture : m_SlotTextures) {
        archive->WriteInt32(texture.slot);
        archive->WriteString(texture.texture);
    }
    // Single writes are not checked; a failure in any of them shows up here through the archive's
    // error.
    return archive->HasError() ? 0 : 1;
}

// Emptying the attachments matters before a reload, since Load appends to them and would otherwise
// double the list.
void CPropModelType::Reset()
{
    m_DisplayName.clear();
    m_Thumb = "gfx\\stamp_icon.png";
    m_Model.clear();
    m_Skeleton.clear();
    m_EyeTexture.clear();
    m_AnimationPath.clear();
    for (std::string& text : m_FurtherTexts) {
        text.clear();
    }
    m_LightMap.clear();
    m_Scale = 1.0f;
    m_Category = "Landscape";
    m_Shaded = 1;
    m_ZoomLevel = 50;
    m_Frequency = 100;
    m_Attachments.clear();
    m_UnitType.clear();
    m_LeafOffset = 0.0f;
}

int CPropModelType::SetSlotColor(int32_t slot, const float rgba[4])
{
    // The slot is tested first, so a bad slot is logged even when the colour is null; a null
    // colour alone gives 0 without a line.
    if (!AcceptSlot(slot, "colour") || rgba == nullptr) {
        return 0;
    }
    auto found = FindSlotEntry(m_SlotColors, slot);
    if (found == m_SlotColors.end()) {
        // insert returns an iterator to the new entry, which stays usable below even if the vector
        // had to move its storage; push_back would leave found invalid.
        found = m_SlotColors.insert(m_SlotColors.end(), SPropSlotColor{slot, {}});
    }
    std::copy(rgba, rgba + 4, found->rgba);
    return 1;
}

int CPropModelType::SetColorLink(int32_t slot, int32_t source)
{
    // Both ends must pass before the list is touched, so a refused source leaves an existing link
    // as it was. The source needs no colour entry of its own.
    if (!AcceptSlot(slot, "colour link") || !AcceptSlot(source, "colour link source")) {
        return 0;
    }
    auto found = FindSlotEntry(m_ColorLinks, slot);
    if (found == m_ColorLinks.end()) {
        m_ColorLinks.push_back({slot, source});
    } else {
        found->source = source;
    }
    return 1;
}

int CPropModelType::SetSlotTexture(int32_t slot, const char* texture)
{
    if (!AcceptSlot(slot, "texture")) {
        return 0;
    }
    // A null name does not remove the entry: the slot stays listed, and counted, with an empty
    // texture.
    const char* name = texture != nullptr ? texture : "";
    auto found = FindSlotEntry(m_SlotTextures, slot);
    if (found == m_SlotTextures.end()) {
        m_SlotTextures.push_back({slot, name});
    } else {
        found->texture = name;
    }
    return 1;
}

// The index is a position in the list, not a slot number: if slots 6 and 2 were given in that
// order, index 0 yields slot 6. The result is a copy, so later changes to the list do not affect
// it.
SPropSlotColor CPropModelType::GetColorSlotAt(int32_t index) const
{
    return index >= 0 && index < GetNumColorSlots() ? m_SlotColors[size_t(index)] : SPropSlotColor{};
}

SPropColorLink CPropModelType::GetColorLinkAt(int32_t index) const
{
    return index >= 0 && index < GetNumColorLinks() ? m_ColorLinks[size_t(index)] : SPropColorLink{};
}

SPropSlotTexture CPropModelType::GetTextureSlotAt(int32_t index) const
{
    return index >= 0 && index < GetNumTextureSlots() ? m_SlotTextures[size_t(index)] : SPropSlotTexture{};
}

CUnitType* CPropModelType::FindUnitType() const
{
    // Looked up by name on each call and not cached here; an empty name never reaches the
    // registry.
    return HasUnitType() ? FindUnitTypeByName(m_UnitType.c_str()) : nullptr;
}

const std::string& CPropModelType::GetFurtherText(int32_t index) const
{
    // The function returns a reference, so the fallback must outlive the call; a temporary would
    // leave the caller with a dangling one.
    static const std::string empty;
    return index >= 0 && index < FURTHER_TEXT_COUNT ? m_FurtherTexts[index] : empty;
}

void CPropModelType::SetFurtherText(int32_t index, const char* text)
{
    // An index other than 0 or 1 is ignored without a message.
    if (index >= 0 && index < FURTHER_TEXT_COUNT) {
        m_FurtherTexts[index] = text != nullptr ? text : "";
    }
}

bool CPropModelType::AcceptSlot(int32_t slot, const char* what) const
{
    // Must come before the range test, which -1 would also fail, and would then log a warning.
    // Slot 0 does get the warning.
    if (slot == PROP_SLOT_NONE) {
        return false;
    }
    if (!IsSlot(slot)) {
        // The graphics index fixed tables by slot: an entry outside them
        // would be read past their end.
        EchoDebugMessage("WARNING: CPropModelType '%s': %s slot %d refused (slots are %d to %d)",
                         GetInternalName(), what, int(slot), int(PROP_SLOT_SKIN), int(PROP_SLOT_LAST));
        return false;
    }
    return true;
}

bool IsPedestrianPropType(const CPropModelType* type)
{
    // The null test short-circuits before the tag look-up. Reset keeps the tags, so the answer
    // survives a clearing pass.
    return type != nullptr && type->HasTag("Pedestrian");
}

bool IsAnimatedLeafPropType(const CPropModelType* type)
{
    return type != nullptr && type->HasTag("AnimatedLeaf");
}
