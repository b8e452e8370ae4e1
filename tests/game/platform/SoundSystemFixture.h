#pragma once

#include "game/platform/SoundSystem.h"
#include "platform/sound/RecordingSoundLibrary.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A sound system over the recording library, published as the global, with
// one file of each category in a scratch install folder. The files are empty:
// the recording library reads nothing.
class CSoundSystemFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* file : {"Sfx/click_equip.wav", "Sfx/Spells/Sfx_WitherHit.wav", "Music/ThemeA.mp3",
                                 "Music/ThemeB.mp3", "Event Music/Victory.mp3", "Layered Music/Theme3_Low.mp3",
                                 "Ambient SFX/Wind.mp3"}) {
            m_Folder.Write(file, "");
        }
        m_System = std::make_unique<CSoundSystem>(&m_Library);
        SetSoundSystem(m_System.get());
        m_System->RegisterSoundFolders(m_Folder.Path().c_str());
    }

    void TearDown() override
    {
        m_System.reset();
        SetSoundSystem(nullptr);
    }

    std::string Path(const char* file) const { return m_Folder.File(file); }

    // The state of a stream's sample; fails the test for an unknown stream.
    const platform::CRecordingSoundLibrary::SSampleState& Stream(platform::HSoundStream stream) const
    {
        const platform::CRecordingSoundLibrary::SSampleState* state = m_Library.FindStream(stream);
        EXPECT_NE(state, nullptr);
        static const platform::CRecordingSoundLibrary::SSampleState none;
        return state != nullptr ? *state : none;
    }

    void Ticks(int count)
    {
        for (int tick = 0; tick < count; ++tick) {
            m_System->Update();
        }
    }

    CTestLog m_Log;
    CScratchFolder m_Folder;
    platform::CRecordingSoundLibrary m_Library;
    std::unique_ptr<CSoundSystem> m_System;
};
