/*
 * Converts the flags, words and keyframes of effect definitions to the values blueprints hold, and
 * back. The parse and format functions are pairs: a value in range survives the round trip, and an
 * unknown word or number falls to the last choice instead of failing. Keyframes are treated less
 * alike, since a bad text is logged and skipped while a bad stream group fails the whole read.
 */
#include "engine/EffectBlueprintFields.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/EffectBlueprint.h"
#include "engine/EffectKeyframeSet.h"
#include "platform/os/AsciiText.h"

#include <string>

namespace
{
constexpr int32_t KEYFRAME_GROUP_SIZE = 3;
} // namespace

bool ParseEffectFlag(const char* text)
{
    // "True", "t" and "10" all count as set; "yes" and a text with a leading space do not.
    return text != nullptr && (text[0] == 'T' || text[0] == 't' || text[0] == '1');
}

int32_t ParseEffectRenderOrder(const char* text)
{
    using platform::EqualsNoCase;
    // The array index is the returned value, so the words must stay in the order of
    // EEffectRenderOrder. "Front" needs no entry because it is the fallback.
    const char* words[] = {"Back", "Mid1", "Mid2", "Mid3"};
    for (int32_t order = 0; order < 4; ++order) {
        if (text != nullptr && EqualsNoCase(text, words[order])) {
            return order;
        }
    }
    return EFFECT_RENDER_ORDER_FRONT;
}

const char* FormatEffectRenderOrder(int32_t order)
{
    switch (order) {
    case EFFECT_RENDER_ORDER_BACK:
        return "Back";
    case EFFECT_RENDER_ORDER_MID1:
        return "Mid1";
    case EFFECT_RENDER_ORDER_MID2:
        return "Mid2";
    case EFFECT_RENDER_ORDER_MID3:
        return "Mid3";
    default:
        return "Front";
    }
}

int32_t ParseEffectVisibility(const char* text)
{
    if (text != nullptr && platform::EqualsNoCase(text, "Always")) {
        return EFFECT_VISIBILITY_ALWAYS;
    }
    if (text != nullptr && platform::EqualsNoCase(text, "MapOverlay")) {
        return EFFECT_VISIBILITY_MAP_OVERLAY;
    }
    return EFFECT_VISIBILITY_EXCEPT_MAP_OVERLAY;
}

const char* FormatEffectVisibility(int32_t visibility)
{
    switch (visibility) {
    case EFFECT_VISIBILITY_ALWAYS:
        return "Always";
    case EFFECT_VISIBILITY_MAP_OVERLAY:
        return "MapOverlay";
    default:
        return "ExceptMapOverlay";
    }
}

void AddEffectKeyframeField(CEffectKeyframeSet& set, const char* text, const char* blueprint, const char* source,
                            const char* tag)
{
    SEffectKeyframe keyframe;
    if (CEffectBlueprint::ParseKeyframe(text, keyframe) == 0) {
        EchoDebugMessage("WARNING: '%s' in '%s': %s '%s' is no keyframe (time,value,range); ignored", blueprint,
                         source, tag, text != nullptr ? text : "");
        return;
    }
    set.AddKeyframe(keyframe);
}

void SaveEffectKeyframeGroup(CSaveArchive* archive, const CEffectKeyframeSet* const sets[3])
{
    archive->WriteInt32(KEYFRAME_GROUP_SIZE);
    for (int i = 0; i < KEYFRAME_GROUP_SIZE; ++i) {
        sets[i]->Save(archive);
    }
}

int LoadEffectKeyframeGroup(CSaveArchive* archive, CEffectKeyframeSet* const sets[3], const char* blueprint)
{
    const int32_t count = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    // Checked before any set is read: with another count the sets would not line up with the three
    // given, and everything after them would be misread.
    if (count != KEYFRAME_GROUP_SIZE) {
        const std::string reason = std::string("effect blueprint '") + blueprint + "' has a keyframe group of " +
                                   std::to_string(count) + " sets, not 3";
        archive->SetError(reason.c_str());
        return 0;
    }
    for (int i = 0; i < KEYFRAME_GROUP_SIZE; ++i) {
        // Sets read before the failing one keep their new contents, so after a 0 the group is
        // partly replaced.
        if (sets[i]->Load(archive) == 0) {
            return 0;
        }
    }
    return 1;
}
