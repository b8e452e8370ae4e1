#pragma once

#include "engine/Data/DataDefObject.h"

#include <string>

// One track of layered music ("MusicIntroLayer" or "MusicLayer" inside a
// "LayeredMusicGroup", type ids 82 and 83): the file it plays, named without
// extension as the sound file finder knows it (a file of "Layered Music"),
// and its target level. The file name is also the key of the playing layer in
// the sound system, so two layers naming one file are one playing layer.
//
// Unlike most definitions a layer is not kept alive: its group (or, for the
// copy made for a playback, the playing layer) holds it, and the last release
// frees it.
//
// Threads: filled by one loading thread, read-only afterwards; the private
// copies of the sound system belong to the game thread.
class CMusicLayer : public CDataDefObject
{
public:
    static constexpr const char* INTRO_TAG = "MusicIntroLayer";
    static constexpr const char* MAIN_TAG = "MusicLayer";
    static constexpr int32_t INTRO_TYPE_ID = 82;
    static constexpr int32_t MAIN_TYPE_ID = 83;
    // The level of a layer whose definition gives none, and the floor of
    // every level: a layer that is playing never goes fully silent by its
    // own value.
    static constexpr float MIN_VOLUME = 0.01f;

    CMusicLayer();

    // After the base record: the volume (4-byte float as stored) and the file
    // name. Load takes the fields only when the whole record was read; 1 then.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "InternalName", "FileName" and "Volume" (an integer percentage), in any
    // letter case; 1 for those, 0 for any other name.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    // Kept within 0.01..1.
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    void SetFileName(const char* fileName);
    const std::string& GetFileName() const { return m_FileName; }

private:
    float m_Volume = MIN_VOLUME;
    std::string m_FileName;
};
