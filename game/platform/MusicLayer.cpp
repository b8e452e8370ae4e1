#include "game/platform/MusicLayer.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

CMusicLayer::CMusicLayer()
{
    // Held by its group or its playing layer; freed at the last release.
    SetKeepAlive(0);
}

int CMusicLayer::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const float volume = archive->ReadFloat();
    std::string fileName;
    archive->ReadString(fileName);
    if (archive->HasError()) {
        return 0;
    }
    // The record keeps the level as it was set; a hand-made image cannot
    // give a layer a level outside the range every other path keeps.
    SetVolume(volume);
    m_FileName = std::move(fileName);
    return 1;
}

int CMusicLayer::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteFloat(m_Volume);
    archive->WriteString(m_FileName);
    return archive->HasError() ? 0 : 1;
}

int CMusicLayer::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "FileName")) {
        SetFileName(value);
    } else if (platform::EqualsNoCase(name, "Volume")) {
        SetVolume(float(ParseDefInt(value)) / 100.0f);
    } else {
        return 0;
    }
    return 1;
}

void CMusicLayer::SetVolume(float volume)
{
    // NaN fails both comparisons of clamp's contract: take it as the floor.
    m_Volume = volume == volume ? std::clamp(volume, MIN_VOLUME, 1.0f) : MIN_VOLUME;
}

void CMusicLayer::SetFileName(const char* fileName)
{
    m_FileName = fileName != nullptr ? fileName : "";
}
