#pragma once

#include <cstdint>

// The header of every stream of definitions (saved games and the definition
// image): the format version and the program's build number. Readers test
// the stored version against thresholds of their own. 231 added the
// conditions of flavour texts that older images lack; 232 the index of the
// definition image's blocks (DefinitionImage.h), which the stream of saved
// games does not carry; 233 the thumbnail and camera of animations and the
// display name, icon, model types and availability of animation packs.
constexpr int32_t DEFINITION_STREAM_VERSION = 233;
constexpr int32_t DEFINITION_STREAM_BUILD_NUMBER = 1983;
