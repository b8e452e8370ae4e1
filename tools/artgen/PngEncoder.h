#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SArtLevel;

// PNG files of generated art, written here rather than by the engine's
// writer so that their bytes depend on nothing but the texels: the
// signature, IHDR, one IDAT and IEND, no time, gamma or text chunks, every
// row unfiltered and the whole deflated by zlib at level 9.
//
// format "A8R8G8B8": RGBA; "X8R8G8B8": RGB; "L8": grey (ArtGrey). False,
// with 'error', for another format or a zlib failure.
bool EncodeArtPng(const SArtLevel& level, const std::string& format, std::vector<uint8_t>& out, std::string& error);
