#pragma once

#include <string>

// What a map file's name says about the map. Map makers name their files
// "seed-SIZE-Anything" (a seed map of a size word: tiny, small, medium,
// large) or "custom-TYPE-Display Name"; any other name says nothing.
struct SMapFileNameFields
{
    bool derived = false;      // false: the name follows neither form and nothing is set
    bool seedMap = false;      // "seed" names; "custom" names are not seed maps
    std::string mapType;       // "SmallMaps" for seed names, the type as written for custom ones
    std::string displayName;   // custom names only (their third part); empty when absent
};

// The file name without folder and extension is split at '-'. The first part
// is taken in any letter case, so is a seed name's size word; a custom name's
// type and display name stay as written.
SMapFileNameFields ParseMapFileName(const std::string& baseName);
