#pragma once

#include <cstdint>
#include <string>

namespace platform
{
class CMovieSoundOutput;
}

// The movie files the game can play, found by name: the map of movie files
// the shell fills from the install's and the enabled mods' "Movies" folders,
// and the sound output movies play through.
//
// A name resolves only to a file the map collected, so a movie name read
// from data never reaches outside the folders the shell added.
//
// Threads: main thread.

// The type tag of movie files in the map: "MOVI" read as a little-endian
// number.
constexpr uint32_t MOVIE_FILE_TAG = 0x49564F4D;

// Makes the movie file map when there is none and keeps the sound output
// (borrowed) for the movies opened from now on. A null output, or one
// without an audio device, logs "Error initializing movie sound." and the
// reason; movies then play without sound.
void InitVideoSystem(platform::CMovieSoundOutput* soundOutput);
// Adds every file matching the mask ("<folder>/*.mkv") to the map, a file
// of a name already there taking its place (a mod's movie replaces the
// install's). The number of files added; 0 before InitVideoSystem.
int AddMovieFolder(const char* fileMask);
// Deletes the map and forgets the sound output.
void ShutdownVideoSystem();

// The full path of a movie by its name: the folder and the extension of the
// name are dropped, case does not matter. Empty when the map has no such
// file (or there is no map).
std::string ResolveMovieFile(const std::string& name);
// Borrowed; null before InitVideoSystem or without sound.
platform::CMovieSoundOutput* GetVideoSoundOutput();
