#pragma once

#include <string>

class CSaveArchive;

// The definition image "Data.zip" in the data folder: a ZIP archive whose
// entry "Save.tmp" (stored; a deflated one is read too) holds a definition
// stream (header of version 233 on and the program's build number), two
// texts that readers pass over, the offset of the block index (uint32), the
// all-definitions stream (AllDefinitions.h), then the index
// (DefinitionBlocks.h): the offsets of the stream's begin and end, a count
// and each tag's offset (uint32 each). The program reads it in place of the
// XML folders, the blocks on several threads; the builder program DataZip
// writes it. An image of an older version is refused.
//
// Threads: the thread that loads or saves all definitions, while no loading
// thread runs.

constexpr const char* DEFINITION_IMAGE_NAME = "Data.zip";

// Loads every listed definition from the image in the data folder (the
// shell's, "Data/" without a shell), without the end-of-load steps. 1 when
// loaded. 0 when there is no image ("WARNING: Data.zip file was not found."),
// when it cannot be read, opened or checked, or when its definitions cannot
// be read (logged); the definitions held before then stay, and the caller
// reads the XML folders instead.
int LoadDefinitionImage();
int LoadDefinitionImage(const std::string& dataFolder);

// Writes the image of every listed definition to the path: first to a file
// beside it, which replaces the old one only when complete. The two texts go
// first in the stream. 1, or 0 after an "ERROR: " line, the old file then
// untouched.
int SaveDefinitionImage(const std::string& path, const std::string& title, const std::string& note);
// The image's stream after its header: the two texts, the index's offset,
// the definitions and their index, into an archive in MODE_WRITING. 1, or 0
// when a block could not be written (logged by the block).
int WriteDefinitionImageStream(CSaveArchive& archive, const std::string& title, const std::string& note);
