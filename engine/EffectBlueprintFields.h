#pragma once

#include <cstdint>

class CEffectKeyframeSet;
class CSaveArchive;

// The text and stream forms the emitter and beam blueprints share.

// True when the text starts with 'T', 't' or '1'; false for null or empty.
bool ParseEffectFlag(const char* text);
// "Back" 0, "Mid1" 1, "Mid2" 2, "Mid3" 3 (letter case ignored), anything else 4.
int32_t ParseEffectRenderOrder(const char* text);
// 0..3 by those words, anything else "Front".
const char* FormatEffectRenderOrder(int32_t order);
// "Always" 0, "MapOverlay" 1 (letter case ignored), anything else 2.
int32_t ParseEffectVisibility(const char* text);
// 0 "Always", 1 "MapOverlay", anything else "ExceptMapOverlay".
const char* FormatEffectVisibility(int32_t visibility);

// Parses one keyframe text into the set in time order. A text without all
// three numbers adds nothing and logs a "WARNING: " naming the blueprint,
// its source, the tag and the text.
void AddEffectKeyframeField(CEffectKeyframeSet& set, const char* text, const char* blueprint, const char* source,
                            const char* tag);

// A group of three sets in a stream: the count 3, then each set.
void SaveEffectKeyframeGroup(CSaveArchive* archive, const CEffectKeyframeSet* const sets[3]);
// Reads that form. A group holds three sets: any other count fails the read
// with an "ERROR: " line naming the blueprint, the archive's error then set.
// 1 when read whole.
int LoadEffectKeyframeGroup(CSaveArchive* archive, CEffectKeyframeSet* const sets[3], const char* blueprint);
