/*
 * Reads and writes a design as one flat archive record: the definition base, texts, numbers,
 * flags, tile mask, two colour tables, then objects, paths, effect triggers and game modifiers.
 * Nothing in the record names a field, so Save and Load must keep the same order and types. Load
 * goes on past a bad value and relies on the archive's error state, which stops the list loops and
 * is judged once at the end. Child records are read by the children's own Load, after the design
 * has taken them into its lists.
 */
#include "game/TileDesigns/TileDesign.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/EffectTriggerDef.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"

namespace
{
// The least each record takes, so that a hostile count is refused before
// anything is made: the definition base (four texts, three words), then
// the record's own texts and words.
constexpr size_t TILE_DESIGN_BASE_RECORD_BYTES = 4 * 4 + 3 * 4;
// 112 bytes: 28 for the base, 16 for four empty texts and 68 for seventeen words. With 1000 bytes
// left, at most 8 such records can follow, so a larger count cannot be genuine. A field added to
// or dropped from the object's record changes this sum; a minimum set too high would refuse good
// archives.
constexpr size_t TILE_DESIGN_MIN_OBJECT_BYTES = TILE_DESIGN_BASE_RECORD_BYTES + 4 * 4 + 17 * 4;
constexpr size_t TILE_DESIGN_MIN_PATH_BYTES = TILE_DESIGN_BASE_RECORD_BYTES + 4 + 4;
constexpr size_t TILE_DESIGN_MIN_TRIGGER_BYTES = TILE_DESIGN_BASE_RECORD_BYTES + 4 + 2 * 4 + 8 * 4;
constexpr size_t TILE_DESIGN_COLOR_FLAG_BYTES = 4;
constexpr size_t TILE_DESIGN_COLOR_BYTES = 16;

// Reads a colour table's count: at most the 18 slots a design has.
uint32_t ReadTileDesignColorCount(CSaveArchive* archive, size_t elementBytes, const char* design)
{
    const uint32_t count = archive->ReadCount(elementBytes);
    // 18 itself passes, since slots run from 0 to 17. This bound keeps the loops in Load inside
    // the fixed member arrays, which the byte check in ReadCount knows nothing about.
    if (count > uint32_t(CTileDesign::COLOR_SLOT_COUNT)) {
        EchoDebugMessage("ERROR: CTileDesign::Load: design '%s' has %u colour slots, at most %d exist", design,
                         count, int(CTileDesign::COLOR_SLOT_COUNT));
        archive->SetError("CTileDesign::Load: too many colour slots");
        // Zero makes the caller's loop do nothing, while the error set above makes Load fail at
        // its end.
        return 0;
    }
    return count;
}
} // namespace

int CTileDesign::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Load replaces and does not merge: the old children go first, because the loops below only
    // append.
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    for (std::string* text : {&m_DisplayName, &m_Thumbnail, &m_DecalName, &m_LowResShadow, &m_HighResShadow,
                              &m_ConstructionTileDesign, &m_AmbientSFX}) {
        archive->ReadString(*text);
    }
    m_ShadowTransparency = archive->ReadFloat();
    m_Reserved = archive->ReadInt32();
    m_FootprintWidth = archive->ReadFloat();
    m_FootprintDepth = archive->ReadFloat();
    for (int32_t* flag : {&m_IsCore, &m_Modified, &m_IsClone, &m_XMLLoaded, &m_HiddenFromEditor, &m_Animated}) {
        *flag = archive->ReadInt32();
    }
    m_SubTileData.Load(archive);

    const uint32_t flagCount = ReadTileDesignColorCount(archive, TILE_DESIGN_COLOR_FLAG_BYTES, GetInternalName());
    // The table may be shorter than 18: a count of 12 fills slots 0 to 11 and leaves 12 to 17 as
    // they are, and reading continues right after the twelfth word.
    for (uint32_t slot = 0; slot < flagCount; ++slot) {
        m_OverrideSet[slot] = archive->ReadInt32();
    }
    const uint32_t colorCount = ReadTileDesignColorCount(archive, TILE_DESIGN_COLOR_BYTES, GetInternalName());
    for (uint32_t slot = 0; slot < colorCount; ++slot) {
        for (float& channel : m_OverrideColors[slot]) {
            channel = archive->ReadFloat();
        }
    }

    const uint32_t objectCount = archive->ReadCount(TILE_DESIGN_MIN_OBJECT_BYTES);
    for (uint32_t i = 0; i < objectCount && !archive->HasError(); ++i) {
        CTileDesignObject* object = new CTileDesignObject();
        object->SetKeepAlive(0);
        object->AddRef();
        // The object joins the list before it is read, so one that fails halfway is still found
        // and released by the Clear at the end. The AddRef above is the list's reference. Paths,
        // triggers and modifiers follow the same pattern.
        m_Objects.push_back(object);
        object->SetDesignParent(this);
        // The result is not looked at; a failure counts here only if it shows in the archive's
        // error state.
        object->Load(archive);
    }
    const uint32_t pathCount = archive->ReadCount(TILE_DESIGN_MIN_PATH_BYTES);
    for (uint32_t i = 0; i < pathCount && !archive->HasError(); ++i) {
        CTileDesignPath* path = new CTileDesignPath();
        path->SetKeepAlive(0);
        path->AddRef();
        m_Paths.push_back(path);
        path->SetDesignParent(this);
        path->Load(archive);
    }
    const uint32_t triggerCount = archive->ReadCount(TILE_DESIGN_MIN_TRIGGER_BYTES);
    for (uint32_t i = 0; i < triggerCount && !archive->HasError(); ++i) {
        CEffectTriggerDef* trigger = new CEffectTriggerDef();
        trigger->SetKeepAlive(0);
        trigger->AddRef();
        m_EffectTriggers.push_back(trigger);
        trigger->Load(archive);
    }
    // The minimum is a single word, because an empty entry consists of its presence word alone.
    const uint32_t modifierCount = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < modifierCount && !archive->HasError(); ++i) {
        // Empty entries are dropped, so positions can shift: a saved list of modifier, null,
        // modifier comes back with two entries, the second formerly at index 2.
        if (archive->ReadInt32() == 0) {
            continue;
        }
        COrvaneGameModifier* modifier = new COrvaneGameModifier();
        modifier->SetKeepAlive(0);
        modifier->AddRef();
        m_GameModifiers.push_back(modifier);
        // A modifier can refuse its record without the archive noticing. Raising the error here
        // stops the loop and sends the design through the common failure path below.
        if (modifier->Load(archive) == 0 && !archive->HasError()) {
            archive->SetError("CTileDesign::Load: a game modifier could not be read");
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CTileDesign::Load: design '%s' is cut short or holds a bad count; left empty",
                         GetInternalName());
        // Nothing half-read is used, and the holder links of what was read
        // would otherwise keep the design alive.
        Clear();
        return 0;
    }
    return 1;
}

int CTileDesign::Save(CSaveArchive* archive)
{
    // The null test must stay first, as the base Save is handed the same pointer.
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text : {&m_DisplayName, &m_Thumbnail, &m_DecalName, &m_LowResShadow,
                                    &m_HighResShadow, &m_ConstructionTileDesign, &m_AmbientSFX}) {
        archive->WriteString(*text);
    }
    // Writes the resolved value, not the marker for "no value of its own". A design holding -1
    // while the global constant is 0.5 is stored as 0.5, and once loaded it no longer follows the
    // constant.
    archive->WriteFloat(GetShadowTransparency());
    archive->WriteInt32(m_Reserved);
    archive->WriteFloat(m_FootprintWidth);
    archive->WriteFloat(m_FootprintDepth);
    for (int32_t flag : {m_IsCore, m_Modified, m_IsClone, m_XMLLoaded, m_HiddenFromEditor, m_Animated}) {
        archive->WriteInt32(flag);
    }
    m_SubTileData.Save(archive);
    archive->WriteInt32(COLOR_SLOT_COUNT);
    for (int32_t flag : m_OverrideSet) {
        archive->WriteInt32(flag);
    }
    archive->WriteInt32(COLOR_SLOT_COUNT);
    for (const float(&colour)[4] : m_OverrideColors) {
        for (float channel : colour) {
            archive->WriteFloat(channel);
        }
    }
    archive->WriteInt32(int32_t(m_Objects.size()));
    for (CTileDesignObject* object : m_Objects) {
        object->Save(archive);
    }
    archive->WriteInt32(int32_t(m_Paths.size()));
    for (CTileDesignPath* path : m_Paths) {
        path->Save(archive);
    }
    archive->WriteInt32(int32_t(m_EffectTriggers.size()));
    for (CEffectTriggerDef* trigger : m_EffectTriggers) {
        trigger->Save(archive);
    }
    archive->WriteInt32(int32_t(m_GameModifiers.size()));
    for (COrvaneGameModifier* modifier : m_GameModifiers) {
        // The presence word tells Load whether a modifier record follows; the count above includes
        // null entries.
        archive->WriteInt32(modifier != nullptr ? 1 : 0);
        if (modifier != nullptr) {
            modifier->Save(archive);
        }
    }
    return 1;
}
