#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

// What opens the save-map dialog (popup kind 30): the folder the map is
// saved into, the edited map's no-objects and random-start values and the
// name the name field starts with ("" leaves the field as the last use
// left it).
//
// Ownership: reference-counted (made with new; the popup queue and the
// dialog's SetMessageData hold it only while they use it).
//
// Threads: main thread.
class CMapEditorSaveMapMessageData : public CMessageData
{
public:
    CMapEditorSaveMapMessageData() = default;

    std::string m_Folder;
    int32_t m_NoObjects = 0;
    int32_t m_RandomStart = 0;
    std::string m_DefaultName;
};
