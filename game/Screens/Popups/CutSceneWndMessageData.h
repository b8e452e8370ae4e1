#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

// The mini cut-scene popup's request (popup kind 45, CMiniCutsceneWnd): the
// movie to play, the title and the text shown over it (both may be empty)
// and a value its raisers pass along. The sound cue to play with it, when
// there is one, rides in the base record's extra text.
//
// Ownership: reference-counted as every message record.
// Threads: main thread.
class CCutSceneWndMessageData : public CMessageData
{
public:
    explicit CCutSceneWndMessageData(int32_t value = 0) : m_Value(value) {}
    ~CCutSceneWndMessageData() override = default;

    void SetMovieFile(const std::string& movie) { m_MovieFile = movie; }
    void SetCutSceneTitle(const std::string& title) { m_CutSceneTitle = title; }
    void SetCutSceneText(const std::string& text) { m_CutSceneText = text; }
    // A null or empty cue leaves the popup's default.
    void SetSoundCue(const char* cue) { SetExtraText(cue); }

    const std::string& GetMovieFile() const { return m_MovieFile; }
    const std::string& GetCutSceneTitle() const { return m_CutSceneTitle; }
    const std::string& GetCutSceneText() const { return m_CutSceneText; }
    const std::string& GetSoundCue() const { return GetExtraText(); }
    int32_t GetValue() const { return m_Value; }

private:
    std::string m_MovieFile;
    std::string m_CutSceneTitle;
    std::string m_CutSceneText;
    int32_t m_Value = 0;
};

