/*
 * Tests CSoundSystem's channels for effects, music, event music and ambience: how names are found,
 * when plays are refused, and how volumes, fades, muting and window focus change what sounds. The
 * fixture supplies a system over a recording library, so a test compares the calls and stream
 * states that a request or a tick leaves behind. Play takes a name, a loop count and a cross-fade
 * flag and returns 1 or 0. Fades, the return of music and the clean-up of old effects happen in
 * Update, so the number of ticks run matters. The driver opens at first use, so failures and
 * speaker settings must be in place before that.
 */
#include "game/platform/SoundSystem.h"

#include "engine/Core/Prefs.h"
#include "engine/SoundEmitter.h"
#include "tests/game/platform/SoundSystemFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using platform::SOUND_STATUS_FINISHED;
using platform::SOUND_STATUS_PLAYING;
using platform::SOUND_STATUS_STOPPED;

namespace
{
using SoundSystem = CSoundSystemFixture;

// Both lookups fall back to the first entry. An index outside the table gives 16, the code of
// index 0, and an unknown code gives index 0. Index 11 gives 16 as well, so going from index to
// code and back does not always return the index one started with.
TEST(SoundSystemSpeakers, TableLooksUpIndexesAndCodes)
{
    struct SCase { int32_t index; int32_t code; };
    const SCase byIndex[] = {{0, 16}, {3, 2}, {10, 144}, {11, 16}, {-1, 16}, {1000, 16}};
    for (const SCase& c : byIndex) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetSpeakerConfigByIndex(c.index), c.code);
    }
    const SCase byCode[] = {{3, 2}, {10, 144}, {0, 16}, {0, 5}, {0, -1}};
    for (const SCase& c : byCode) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FindSpeakerConfigIndex(c.code), c.index);
    }
}

// The mask has one bit for each channel that sounds: 1 for effects, 2 for music, 4 for event music
// and 16 for ambience.
TEST_F(SoundSystem, PlaysEachCategoryOnItsChannelAndRefusesUnknownNames)
{
    m_Library.ClearCalls();
    EXPECT_EQ(m_System->Play("NoSuchSound", 1, 0), 0);
    EXPECT_EQ(m_System->Play(nullptr, 1, 0), 0);
    EXPECT_TRUE(m_Library.GetCalls().empty()) << "unknown names are refused before the driver opens";

    EXPECT_EQ(m_System->Play("click_EQUIP", 1, 0), 1) << "names match in any case";
    EXPECT_EQ(m_System->Play("sfx_witherhit", 1, 0), 1) << "Sfx sub-folders are searched";
    EXPECT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    EXPECT_EQ(m_System->GetMusicTrack(), Path("Music/ThemeA.mp3"));
    EXPECT_EQ(m_System->Play("Victory", 1, 0), 1);
    EXPECT_EQ(m_System->GetEventMusicTrack(), Path("Event Music/Victory.mp3"));
    EXPECT_EQ(m_System->Play("Wind", 1, 0), 1);
    EXPECT_EQ(m_System->GetAmbientTrack(), Path("Ambient SFX/Wind.mp3"));
    // All four sound together, 1 + 2 + 4 + 16 = 23. Event music started without the cross-fade
    // flag therefore leaves the music playing.
    EXPECT_EQ(m_System->GetPlayingMask(), 1u | 2u | 4u | 16u);

    // A plain play of a layered-music file plays it as music.
    EXPECT_EQ(m_System->Play("Theme3_Low", 1, 0), 1);
    EXPECT_EQ(m_System->GetMusicTrack(), Path("Layered Music/Theme3_Low.mp3"));
    EXPECT_EQ(m_Library.CountCalls("OpenDigitalDriver 44100 16 2 0"), 1u) << "the driver opens once, lazily";
}

// Lookup ignores the extension, letter case and kind of slash, and accepts a full path from
// another machine. What is left must still be a name: "sfx\\" and ".wav" leave nothing to search
// for and find no file.
TEST_F(SoundSystem, NamesGivenAsFilesOrWithTheirFolderFindTheirSound)
{
    struct SCase { const char* name; const char* file; };
    const SCase cases[] = {
        {"click_equip.wav", "Sfx/click_equip.wav"},
        {"sfx\\Spells\\Sfx_WitherHit", "Sfx/Spells/Sfx_WitherHit.wav"},
        {"Music/ThemeA.MP3", "Music/ThemeA.mp3"},
        {"C:\\Game\\Sfx\\CLICK_EQUIP.wav", "Sfx/click_equip.wav"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t category = 0;
        const char* path = m_System->FindSoundFile(c.name, &category);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(std::string(path), Path(c.file));
    }
    for (const char* missing : {"NoSuchSound.wav", "sfx\\", ".wav", "Sfx/Spells/"}) {
        SCOPED_TRACE(missing);
        // The category is an optional result; null is passed here by a caller that does not want
        // it.
        EXPECT_EQ(m_System->FindSoundFile(missing, nullptr), nullptr);
    }
}

// The once-a-tick limit goes by the sound and not by the text: "CLICK_EQUIP" is the same effect as
// "click_equip" and is refused until Update has run.
TEST_F(SoundSystem, EffectSoundsOncePerTickAndLoopCountZeroPlaysThreeTimes)
{
    EXPECT_EQ(m_System->Play("click_equip", 0, 0), 1);
    EXPECT_EQ(m_System->Play("CLICK_EQUIP", 1, 0), 0) << "the same effect twice in one tick";
    EXPECT_EQ(m_Library.CountCalls("StartSample"), 1u);
    const std::vector<std::string> loops = m_Library.GetCallsStartingWith("SetSampleLoopCount");
    ASSERT_EQ(loops.size(), 1u);
    // The loop count is the last word of the recorded call, so the text after the final space is
    // compared. A request for 0 loops arrives as 3.
    EXPECT_EQ(loops[0].substr(loops[0].rfind(' ') + 1), "3");

    m_System->Update();
    EXPECT_EQ(m_System->Play("click_equip", 1, 0), 1) << "the next tick plays it again";
    EXPECT_EQ(m_Library.CountCalls("StartSample"), 2u);

    // The same rule holds for music streams, which also get 3 for a request of 0.
    EXPECT_EQ(m_System->Play("ThemeA", 0, 0), 1);
    EXPECT_EQ(Stream(m_System->GetMusicStream()).loopCount, 3);
}

// Effects are reclaimed in Update and not when they end, and the newest one is kept even when it
// has ended. Three effects are started over two ticks and all play on; after they are stopped, the
// next tick frees the two older ones and leaves one sample and one image.
TEST_F(SoundSystem, FinishedOlderEffectsAreReclaimedAtTheNextTick)
{
    ASSERT_EQ(m_System->Play("click_equip", 1, 0), 1);
    ASSERT_EQ(m_System->Play("Sfx_WitherHit", 1, 0), 1) << "effects overlap";
    m_System->Update();
    ASSERT_EQ(m_System->Play("click_equip", 1, 0), 1);
    m_System->Update();
    EXPECT_EQ(m_Library.GetLiveSampleCount(), 3u) << "older effects that still play are kept";

    m_Library.ClearCalls();
    m_System->StopSoundEffects();
    EXPECT_EQ(m_Library.CountCalls("EndSample"), 3u) << "every playing effect ends";
    m_System->Update();
    EXPECT_EQ(m_Library.GetLiveSampleCount(), 1u) << "only the newest effect is kept";
    EXPECT_EQ(m_Library.GetLiveImageCount(), 1u);
}

// Playing the current track again has three outcomes, by the state of its stream: playing, nothing
// happens at all; paused or finished, the same stream starts again with the new loop count.
// Opening a stream is left to a change of track.
TEST_F(SoundSystem, SameMusicTrackKeepsPlayingAndAPausedOneRestartsWithoutReopening)
{
    ASSERT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    const platform::HSoundStream stream = m_System->GetMusicStream();
    m_Library.ClearCalls();
    EXPECT_EQ(m_System->Play("themea", 1, 0), 1);
    EXPECT_TRUE(m_Library.GetCalls().empty()) << "a playing track is not restarted";

    // Set before the pause, so the restart below must come back at 0.4 and not at full volume.
    m_System->SetMusicVolume(0.4f);
    ASSERT_EQ(m_System->StopFormat(SOUND_FORMAT_MUSIC), 1);
    EXPECT_EQ(Stream(stream).status, SOUND_STATUS_STOPPED);
    m_Library.ClearCalls();
    EXPECT_EQ(m_System->Play("ThemeA", 2, 0), 1);
    EXPECT_EQ(m_System->GetMusicStream(), stream);
    EXPECT_EQ(m_Library.CountCalls("OpenStream"), 0u);
    EXPECT_EQ(Stream(stream).status, SOUND_STATUS_PLAYING);
    EXPECT_EQ(Stream(stream).loopCount, 2);
    EXPECT_FLOAT_EQ(Stream(stream).volume, 0.4f);

    m_Library.SetStreamStatus(stream, SOUND_STATUS_FINISHED);
    EXPECT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    EXPECT_EQ(m_Library.CountCalls("OpenStream"), 0u) << "a finished track starts its stream again";
    // Three starts: the first play, the restart after the pause and the restart after the end. The
    // request made while the track was playing did not count.
    EXPECT_EQ(Stream(stream).starts, 3);

    ASSERT_EQ(m_System->Play("ThemeB", 1, 0), 1);
    EXPECT_NE(m_System->GetMusicStream(), stream) << "another track replaces the stream";
    EXPECT_EQ(m_Library.GetLiveStreamCount(), 1u);
}

// Out-of-range values are accepted and clamped to 0..1, so the setters still return 1: 1.5 becomes
// 1 and -0.2 becomes 0.
TEST_F(SoundSystem, VolumesClampAndApplyToWhatPlays)
{
    ASSERT_EQ(m_System->Play("click_equip", 1, 0), 1);
    ASSERT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    ASSERT_EQ(m_System->Play("Wind", 1, 0), 1);
    EXPECT_EQ(m_System->SetSoundEffectsVolume(1.5f), 1);
    EXPECT_EQ(m_System->SetMusicVolume(-0.2f), 1);
    // NaN compares false with both limits, so a plain pair of comparisons would let it through. It
    // has to end as 0, in the setting and in the playing stream alike.
    EXPECT_EQ(m_System->SetAmbientVolume(std::nanf("")), 1);
    EXPECT_EQ(m_System->SetMovieVolume(2.0f), 1);
    EXPECT_FLOAT_EQ(m_System->GetSoundEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m_System->GetMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(m_System->GetAmbientVolume(), 0.0f);
    EXPECT_FLOAT_EQ(m_System->GetMovieVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Stream(m_System->GetMusicStream()).volume, 0.0f);
    EXPECT_FLOAT_EQ(Stream(m_System->GetAmbientStream()).volume, 0.0f);
    // The effect's volume is read from the calls made for the first sample. The play itself may
    // have set one too, so the last call is the one that shows the clamped 1, with the pan
    // unchanged at 0.5.
    const std::vector<std::string> effectVolumes = m_Library.GetCallsStartingWith("SetSampleVolumePan sample#1 ");
    ASSERT_FALSE(effectVolumes.empty());
    EXPECT_EQ(effectVolumes.back(), "SetSampleVolumePan sample#1 1 0.5");
}

// A failed opening is remembered, so later requests are refused without trying the device again or
// repeating the log lines.
TEST_F(SoundSystem, DriverFailureIsLoggedOnceAndRefusesEveryLaterRequest)
{
    m_Library.FailCall("OpenDigitalDriver", "no audio device here");
    EXPECT_EQ(m_System->Play("click_equip", 1, 0), 0);
    EXPECT_TRUE(m_System->IsUnavailable());
    // Counted after the failed attempt. Every request below must leave this number as it is,
    // including the listener calls and the getter, which would otherwise reach for the driver.
    const size_t calls = m_Library.GetCalls().size();
    EXPECT_EQ(m_System->Play("ThemeA", 1, 0), 0);
    EXPECT_EQ(m_System->Play("click_equip", 1, 0), 0);
    EXPECT_EQ(m_System->AllocateSample(), nullptr);
    m_System->SetListenerPosition(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(m_System->SetListenerOrientation(0, 0, 1, 0, 1, 0), 0);
    EXPECT_EQ(m_System->GetDigitalDriver(), nullptr);
    EXPECT_EQ(m_Library.GetCalls().size(), calls) << "no library call once unavailable";
    EXPECT_EQ(m_Log.Count("Failed to open digitial driver."), 1u);
    EXPECT_EQ(m_Log.Count("no audio device here"), 1u);
}

// A format is one code and not a free mix of bits: 3 would be effects plus music as a mask, yet it
// is refused and logged. A known code returns 1 even when nothing is playing on it.
TEST_F(SoundSystem, StopFormatTakesTheKnownCodesOnly)
{
    EXPECT_EQ(m_System->StopFormat(3), 0);
    EXPECT_EQ(m_System->StopFormat(64), 0);
    EXPECT_EQ(m_Log.Count("Attempted to stop unknown format"), 2u);
    for (uint32_t code : {1u, 2u, 4u, 8u, 16u, 32u, uint32_t(SOUND_FORMAT_ALL)}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(m_System->StopFormat(code), 1);
    }

    ASSERT_EQ(m_System->Play("click_equip", 0, 0), 1);
    ASSERT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    ASSERT_EQ(m_System->Play("Wind", 1, 0), 1);
    ASSERT_EQ(m_System->StopFormat(SOUND_FORMAT_STREAMS), 1);
    EXPECT_EQ(m_System->GetPlayingMask(), 1u) << "32 leaves the effects playing";
    ASSERT_EQ(m_System->StopFormat(SOUND_FORMAT_ALL), 1);
    EXPECT_EQ(m_System->GetPlayingMask(), 0u);
    EXPECT_EQ(Stream(m_System->GetMusicStream()).status, SOUND_STATUS_STOPPED) << "streams pause, not close";
    m_System->ResumeAll();
    // Music and ambience return, 2 + 16 = 18. The effect was ended and not paused, so there is
    // nothing of it to resume.
    EXPECT_EQ(m_System->GetPlayingMask(), 2u | 16u);
}

// The tick's own resume of music (after event or layered music) must not undo
// a request to stop the music.
TEST_F(SoundSystem, MusicStoppedOnRequestStaysStoppedUntilPlayOrResume)
{
    ASSERT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    const platform::HSoundStream stream = m_System->GetMusicStream();
    ASSERT_EQ(m_System->StopFormat(SOUND_FORMAT_MUSIC), 1);
    // Without the remembered request, the first of these ticks would bring the music back.
    Ticks(5);
    EXPECT_EQ(Stream(stream).status, SOUND_STATUS_STOPPED);
    m_System->Resume(SOUND_FORMAT_MUSIC);
    EXPECT_EQ(Stream(stream).status, SOUND_STATUS_PLAYING);

    // The second way out of a requested stop: playing the same track lifts it just as Resume did
    // above.
    ASSERT_EQ(m_System->StopFormat(SOUND_FORMAT_MUSIC), 1);
    Ticks(2);
    ASSERT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    EXPECT_EQ(Stream(stream).status, SOUND_STATUS_PLAYING);

    // Paused any other way, music comes back by itself at the next tick.
    m_System->PauseMusic();
    m_System->Update();
    EXPECT_EQ(Stream(stream).status, SOUND_STATUS_PLAYING);
}

// Both sides of the cross-fade move by 0.01 a tick, so the new track climbs from 0 to 1 while the
// old one falls from 1 to 0. The old stream is then paused and kept, and the tick wakes it again
// once the event music has ended.
TEST_F(SoundSystem, CrossFadeTakesAHundredTicksBothWaysAndMusicReturnsAfterEventMusic)
{
    ASSERT_EQ(m_System->Play("ThemeA", 0, 0), 1);
    const platform::HSoundStream music = m_System->GetMusicStream();
    ASSERT_EQ(m_System->Play("Victory", 1, 1), 1);
    const platform::HSoundStream event = m_System->GetEventMusicStream();
    EXPECT_FLOAT_EQ(Stream(event).volume, 0.0f);

    int eventFullAt = -1;
    int musicSilentAt = -1;
    // Runs ten ticks past the expected 100, so that a fade ending slightly late is still caught.
    // The checks after the loop allow two ticks either way, since repeated float steps of 0.01 do
    // not add up exactly.
    for (int tick = 1; tick <= 110; ++tick) {
        m_System->Update();
        if (eventFullAt < 0 && Stream(event).volume >= 1.0f) {
            eventFullAt = tick;
        }
        if (musicSilentAt < 0 && Stream(music).status == SOUND_STATUS_STOPPED) {
            musicSilentAt = tick;
        }
        // The sum is checked while the music still plays. Once paused, its stream keeps its last
        // near-silent level, which added to a full event volume could exceed 1 without being
        // heard.
        if (musicSilentAt < 0) {
            EXPECT_LE(Stream(music).volume + Stream(event).volume, 1.0f + 1e-4f) << "tick " << tick;
        }
    }
    EXPECT_NEAR(eventFullAt, 100, 2);
    EXPECT_NEAR(musicSilentAt, 100, 2);
    // The name is cleared but the stream stays open: the same handle plays again below.
    EXPECT_TRUE(m_System->GetMusicTrack().empty()) << "a faded-out track is forgotten";

    // The event music ends: music comes back at the music volume.
    m_Library.SetStreamStatus(event, SOUND_STATUS_FINISHED);
    m_System->Update();
    EXPECT_EQ(Stream(music).status, SOUND_STATUS_PLAYING);
    EXPECT_FLOAT_EQ(Stream(music).volume, 1.0f);

    // Without the cross-fade flag new music closes event music at once.
    ASSERT_EQ(m_System->Play("Victory", 1, 0), 1);
    ASSERT_EQ(m_System->Play("ThemeB", 1, 0), 1);
    EXPECT_EQ(m_System->GetEventMusicStream(), nullptr);
}

// Ambience is its own channel: a cross-fade flag on it fades nothing.
TEST_F(SoundSystem, AmbientNeverTouchesTheMusicFades)
{
    ASSERT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    ASSERT_EQ(m_System->Play("Victory", 1, 1), 1);
    // Ten ticks leave both fades in progress, with the event music at about 0.1, so a fade that
    // was restarted, stopped or finished by the ambience would show.
    Ticks(10);
    const float eventLevel = Stream(m_System->GetEventMusicStream()).volume;
    m_System->SetAmbientVolume(0.3f);
    ASSERT_EQ(m_System->Play("Wind", 1, 1), 1);
    // Ambience starts at its full channel volume of 0.3 although the flag was given, as it does
    // not fade in.
    EXPECT_FLOAT_EQ(Stream(m_System->GetAmbientStream()).volume, 0.3f);
    m_System->Update();
    EXPECT_NEAR(Stream(m_System->GetEventMusicStream()).volume, eventLevel + 0.01f, 1e-4f)
        << "the event music goes on fading in";
    EXPECT_EQ(Stream(m_System->GetMusicStream()).status, SOUND_STATUS_PLAYING) << "the music goes on fading out";
}

// A muted channel pauses its stream and refuses new plays, so ThemeB does not replace ThemeA.
// Ticks leave the stream paused, and unmuting resumes it at the volume set before.
TEST_F(SoundSystem, MutingPausesAChannelAndRefusesItsPlays)
{
    ASSERT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    ASSERT_EQ(m_System->Play("Wind", 1, 0), 1);
    m_System->SetMusicVolume(0.5f);
    m_System->SetMusicMuted(1);
    m_System->SetAmbientMuted(1);
    EXPECT_EQ(m_System->GetPlayingMask(), 0u);
    EXPECT_EQ(m_System->Play("ThemeB", 1, 0), 0);
    Ticks(2);
    EXPECT_EQ(Stream(m_System->GetMusicStream()).status, SOUND_STATUS_STOPPED) << "no resume while muted";
    m_System->SetMusicMuted(0);
    EXPECT_EQ(Stream(m_System->GetMusicStream()).status, SOUND_STATUS_PLAYING);
    EXPECT_FLOAT_EQ(Stream(m_System->GetMusicStream()).volume, 0.5f);

    // Disabling is a switch separate from muting, but it refuses plays in the same way.
    m_System->SetSoundEffectsDisabled(1);
    EXPECT_EQ(m_System->Play("click_equip", 1, 0), 0);
}

TEST_F(SoundSystem, FocusLossSilencesStreamsNotEffects)
{
    ASSERT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    ASSERT_EQ(m_System->Play("Wind", 1, 0), 1);
    m_System->OnActivate(0);
    // Effects are still accepted while the window is away; the focus affects the streams alone.
    ASSERT_EQ(m_System->Play("click_equip", 1, 0), 1);
    Ticks(3);
    EXPECT_EQ(m_System->GetPlayingMask(), 1u) << "streams stay paused while the window is away";
    // An effect playing as the focus returns does not keep the streams paused.
    m_System->OnActivate(1);
    EXPECT_EQ(m_System->GetPlayingMask(), 1u | 2u | 16u);
}

// A fade-out leaves its stream paused at the fade's last, near-silent
// level, for the tick to bring back at the channel volume. Woken anywhere
// else it would play on inaudible, or at full level over the other channel.
TEST_F(SoundSystem, StreamAFadeOutSilencedWaitsForTheTick)
{
    // The flag tells which channel the fade silences, and from it the loop picks the silenced
    // stream, the playing one and the mute switch to use.
    struct SCase { const char* name; const char* first; const char* second; bool musicFadesOut; };
    const SCase cases[] = {
        {"music faded out under event music", "ThemeA", "Victory", true},
        {"event music faded out under music", "Victory", "ThemeA", false},
    };
    const char* const wakes[] = {"focus", "ResumeAll", "unmute"};
    for (const SCase& c : cases) {
        for (const char* wake : wakes) {
            SCOPED_TRACE(std::string(c.name) + ", " + wake);
            // Six runs share one system, two cases with three wakes each. Closing both channels
            // and clearing both fade-ins keeps a fade from one run out of the next.
            m_System->CloseMusic();
            m_System->CloseEventMusic();
            m_System->SetEventMusicFadeIn(0);
            m_System->SetMusicFadeIn(0);
            ASSERT_EQ(m_System->Play(c.first, 0, 0), 1);
            ASSERT_EQ(m_System->Play(c.second, 0, 1), 1);
            Ticks(110);
            const platform::HSoundStream silenced =
                c.musicFadesOut ? m_System->GetMusicStream() : m_System->GetEventMusicStream();
            const platform::HSoundStream playing =
                c.musicFadesOut ? m_System->GetEventMusicStream() : m_System->GetMusicStream();
            ASSERT_EQ(Stream(silenced).status, SOUND_STATUS_STOPPED);
            // Comparing with a std::string compares the text; two const char* would be compared by
            // address.
            if (wake == std::string("focus")) {
                m_System->OnActivate(0);
                m_System->OnActivate(1);
            } else if (wake == std::string("ResumeAll")) {
                // Both streams are stopped first, so ResumeAll has a playing one to bring back and
                // a silenced one to leave alone.
                m_System->StopFormat(SOUND_FORMAT_STREAMS);
                m_System->ResumeAll();
            } else {
                // The channel that is muted and unmuted is the silenced one, because unmuting is
                // the step that might wake it.
                const auto setMuted = c.musicFadesOut ? &CSoundSystem::SetMusicMuted : &CSoundSystem::SetEventMusicMuted;
                (m_System.get()->*setMuted)(1);
                (m_System.get()->*setMuted)(0);
            }
            EXPECT_EQ(Stream(playing).status, SOUND_STATUS_PLAYING);
            EXPECT_EQ(Stream(silenced).status, SOUND_STATUS_STOPPED) << "still silenced by its fade";
            // The return is checked for the music case: when the event music above it ends, one
            // tick wakes the music. Its volume must go back to 1.0, as the stream was left at the
            // last level of its fade.
            if (c.musicFadesOut) {
                m_Library.SetStreamStatus(playing, SOUND_STATUS_FINISHED);
                m_System->Update();
                EXPECT_EQ(Stream(silenced).status, SOUND_STATUS_PLAYING);
                EXPECT_FLOAT_EQ(Stream(silenced).volume, 1.0f) << "back at the music volume";
            }
        }
    }
}

// Volumes are percentages, so 40 becomes 0.4. Values above 100 are not simply cut to full: 150
// gives 0.01, and 5000 gives 0.5, the same as a missing key. Event music without its own key takes
// the music volume, and layered music takes it in all three cases.
TEST_F(SoundSystem, PreferencesApplyInRangeAndOutOfRange)
{
    struct SCase
    {
        const char* name;
        const char* text;
        float effects, movie, music, event, layered, ambient;
        // A 1 means the channel is expected to refuse plays. The file's switches run the other
        // way, where Sfx=0 turns effects off.
        int32_t effectsOff, eventOff, ambientOff, speaker;
    };
    const SCase cases[] = {
        {"every key", "[Sound]\nSFXVolume=150\nMovieVolume=40\nMusicVolume=60\nEventMusicVolume=70\n"
                      "AmbienceVolume=30\nSfx=0\nMusic=1\nEventMusic=0\nAmbientSound=0\nSpeakerConfig=11\n",
         0.01f, 0.4f, 0.6f, 0.7f, 0.6f, 0.3f, 1, 1, 1, 16},
        {"defaults; event music follows music", "[Sound]\nMusicVolume=40\n", 0.5f, 1.0f, 0.4f, 0.4f, 0.4f, 0.25f,
         0, 0, 0, 2},
        {"speaker index 5", "[Sound]\nSpeakerConfig=5\nSFXVolume=5000\n", 0.5f, 1.0f, 0.25f, 0.25f, 0.25f, 0.25f,
         0, 0, 0, 64},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPrefs prefs(m_Folder.Write("prefs.ini", c.text), 1);
        // Each case gets its own library and system, so settings from the case before cannot hide
        // a default. The library is declared first because the system uses it until its own
        // destruction.
        platform::CRecordingSoundLibrary library;
        CSoundSystem system(&library);
        system.ApplySoundPreferences(prefs);
        EXPECT_FLOAT_EQ(system.GetSoundEffectsVolume(), c.effects);
        EXPECT_FLOAT_EQ(system.GetMovieVolume(), c.movie);
        EXPECT_FLOAT_EQ(system.GetMusicVolume(), c.music);
        EXPECT_FLOAT_EQ(system.GetEventMusicVolume(), c.event);
        EXPECT_FLOAT_EQ(system.GetLayeredMusicVolume(), c.layered);
        EXPECT_FLOAT_EQ(system.GetAmbientVolume(), c.ambient);
        EXPECT_EQ(system.GetSpeakerConfig(), c.speaker);
        system.RegisterSoundFolders(m_Folder.Path().c_str());
        EXPECT_EQ(system.Play("click_equip", 1, 0), c.effectsOff != 0 ? 0 : 1);
        EXPECT_EQ(system.Play("Victory", 1, 0), c.eventOff != 0 ? 0 : 1);
        EXPECT_EQ(system.Play("Wind", 1, 0), c.ambientOff != 0 ? 0 : 1);
        EXPECT_EQ(system.Play("ThemeA", 1, 0), 1);
    }
    // The global pointer does not survive the destruction of the systems made in the loop, so the
    // fixture's system is put back as the current one.
    SetSoundSystem(m_System.get());
}

// The driver takes the speaker code when it opens, so the preference is read
// before anything opens it.
TEST_F(SoundSystem, SpeakerPreferenceReachesTheDriverOpening)
{
    CPrefs prefs(m_Folder.Write("prefs.ini", "[Sound]\nSpeakerConfig=1\n"), 1);
    m_System->ApplySpeakerPreference(prefs);
    // Asking for the driver is what opens it here. A preference applied after this line would come
    // too late for the opening call, whose third number is the speaker code.
    ASSERT_NE(m_System->GetDigitalDriver(), nullptr);
    EXPECT_EQ(m_Library.CountCalls("OpenDigitalDriver 44100 16 1 0"), 1u);
}

// Fails an effect at two different steps, then a stream. Live samples and images must return to
// their earlier counts, so whatever was made for the failed effect is released again.
TEST_F(SoundSystem, BadFilesAreLoggedAndChangeNothing)
{
    ASSERT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    m_System->Update();
    ASSERT_EQ(m_System->Play("click_equip", 1, 0), 1);
    const size_t samples = m_Library.GetLiveSampleCount();
    const size_t images = m_Library.GetLiveImageCount();

    m_Library.FailCall("SetSampleFile", "truncated WAV data", Path("Sfx/Spells/Sfx_WitherHit.wav"));
    EXPECT_EQ(m_System->Play("Sfx_WitherHit", 1, 0), 0);
    m_Library.FailCall("FileRead", "cannot read the file", Path("Sfx/Spells/Sfx_WitherHit.wav"));
    // The second attempt is made in a new tick, so the once-a-tick rule cannot be the reason it is
    // refused.
    m_System->Update();
    EXPECT_EQ(m_System->Play("Sfx_WitherHit", 1, 0), 0);
    EXPECT_EQ(m_Library.GetLiveSampleCount(), samples);
    EXPECT_EQ(m_Library.GetLiveImageCount(), images);
    EXPECT_EQ(m_System->IsSoundEffectPlaying(), 1) << "the effect before keeps playing";

    m_Library.FailCall("OpenStream", "not an MP3 stream", Path("Event Music/Victory.mp3"));
    // The cross-fade flag is set on purpose: the music must not begin to fade out for event music
    // that never opens.
    EXPECT_EQ(m_System->Play("Victory", 1, 1), 0);
    EXPECT_EQ(m_System->GetEventMusicStream(), nullptr);
    EXPECT_EQ(m_System->IsMusicPlaying(), 1);
    EXPECT_EQ(m_Log.Count("ERROR: CSoundSystem: truncated WAV data"), 1u);
    EXPECT_EQ(m_Log.Count("ERROR: CSoundSystem: cannot read the file"), 1u);
    EXPECT_EQ(m_Log.Count("ERROR: CSoundSystem: not an MP3 stream"), 1u);
}

// A new track that does not open is found out before the one playing goes:
// a broken file leaves the channel as it was.
TEST_F(SoundSystem, TrackThatDoesNotOpenLeavesTheChannelPlaying)
{
    m_Folder.Write("Event Music/Defeat.mp3", "");
    m_Folder.Write("Ambient SFX/Rain.mp3", "");
    // The two files were written after the fixture was set up, so the folders are registered again
    // to make them known.
    m_System->RegisterSoundFolders(m_Folder.Path().c_str());
    struct SCase { const char* playing; const char* broken; const char* file; };
    const SCase cases[] = {
        {"ThemeA", "ThemeB", "Music/ThemeB.mp3"},
        {"Victory", "Defeat", "Event Music/Defeat.mp3"},
        {"Wind", "Rain", "Ambient SFX/Rain.mp3"},
    };
    // The cases build on each other: the track of each one keeps playing, so by the last case
    // three channels sound and none may change.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.broken);
        ASSERT_EQ(m_System->Play(c.playing, 1, 0), 1);
        const uint32_t mask = m_System->GetPlayingMask();
        const size_t streams = m_Library.GetLiveStreamCount();
        m_Library.FailCall("OpenStream", "the stream does not decode", Path(c.file));
        EXPECT_EQ(m_System->Play(c.broken, 1, 0), 0);
        EXPECT_EQ(m_System->GetPlayingMask(), mask) << "what played goes on";
        EXPECT_EQ(m_Library.GetLiveStreamCount(), streams);
        // Lifts the failure, so each case has its own broken file in force.
        m_Library.ClearFailures();
    }
    EXPECT_EQ(m_Log.Count("ERROR: CSoundSystem: the stream does not decode"), 3u);
    EXPECT_EQ(m_System->GetMusicTrack(), Path("Music/ThemeA.mp3"));
    EXPECT_EQ(m_System->GetEventMusicTrack(), Path("Event Music/Victory.mp3"));
    EXPECT_EQ(m_System->GetAmbientTrack(), Path("Ambient SFX/Wind.mp3"));
}

// The emitter is made by the factory the sound system installs and deliberately outlives that
// system. Afterwards its handle is null and its play is refused, so an owner may keep it past
// shutdown, and no new emitters can be made.
TEST_F(SoundSystem, DestructionReleasesEverythingAndTheSourceFactory)
{
    ASSERT_EQ(m_System->Play("click_equip", 1, 0), 1);
    ASSERT_EQ(m_System->Play("ThemeA", 1, 0), 1);
    ASSERT_EQ(m_System->Play("Victory", 1, 0), 1);
    ASSERT_EQ(m_System->Play("Wind", 1, 0), 1);
    std::unique_ptr<CSoundEmitter> source(NewSoundEmitter());
    ASSERT_NE(source, nullptr) << "the sound system's factory makes sources";
    ASSERT_EQ(source->Play("Sfx_WitherHit", 1), 1);

    m_System.reset();
    EXPECT_EQ(GetSoundSystem(), nullptr);
    EXPECT_EQ(NewSoundEmitter(), nullptr);
    // The emitter's own sample counts here too: the system has to release what it lent out as well
    // as its channels.
    EXPECT_EQ(m_Library.GetLiveSampleCount(), 0u);
    EXPECT_EQ(m_Library.GetLiveStreamCount(), 0u);
    EXPECT_EQ(m_Library.GetLiveImageCount(), 0u);
    EXPECT_EQ(m_Library.CountCalls("Shutdown"), 1u);
    EXPECT_EQ(m_Log.Count("Shutting down sound system."), 1u);
    EXPECT_EQ(source->GetHandle(), nullptr);
    EXPECT_EQ(source->Play("click_equip", 1), 0);
}
} // namespace

// An editor's screens run silent: muted effects stop what plays and start
// nothing new until unmuted; the event stream's fade takes the event music
// down to silence and leaves the music channel alone.
TEST_F(SoundSystem, EditorsSilenceEffectsAndFadeTheEventStream)
{
    ASSERT_EQ(m_System->Play("click_equip", 1, 0), 1);
    ASSERT_EQ(m_System->GetPlayingMask() & 1u, 1u);
    m_System->SetSoundEffectsMuted(1);
    EXPECT_EQ(m_System->GetPlayingMask() & 1u, 0u) << "the playing effect stops";
    EXPECT_EQ(m_System->Play("click_equip", 1, 0), 0);
    EXPECT_EQ(m_System->Play("ThemeA", 1, 0), 1) << "music is muted on its own switch";
    m_System->SetSoundEffectsMuted(0);
    // The effect was already accepted once in this tick, so without a tick it would be refused for
    // that reason even though it is no longer muted.
    Ticks(1);   // one effect a tick
    EXPECT_EQ(m_System->Play("click_equip", 1, 0), 1);

    m_System->SetEventMusicVolume(0.8f);
    ASSERT_EQ(m_System->Play("Victory", 0, 0), 1);
    const platform::HSoundStream event = m_System->GetEventMusicStream();
    m_System->SetEventStreamFade(1);
    EXPECT_FLOAT_EQ(Stream(event).volume, 0.8f) << "the fade starts from the event music's volume";
    // Halfway the level must have dropped below 0.8. With the 60 ticks that follow, 110 have run,
    // enough for a full fade, and the stream ends paused.
    Ticks(50);
    EXPECT_LT(Stream(event).volume, 0.8f);
    Ticks(60);
    EXPECT_EQ(Stream(event).status, SOUND_STATUS_STOPPED);
    EXPECT_EQ(Stream(m_System->GetMusicStream()).status, SOUND_STATUS_PLAYING);
}
