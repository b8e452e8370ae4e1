#include "platform/sound/SoundFile.h"
#include "platform/sound/SoundLibrary.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace
{
constexpr int32_t RATE = 44100;
constexpr double PI = 3.14159265358979323846;

SSoundData MakeTone(double frequency, double seconds, double amplitude, int32_t channels = 1)
{
    SSoundData sound;
    sound.rate = RATE;
    sound.channels = channels;
    const size_t frames = size_t(std::lround(seconds * RATE));
    for (size_t f = 0; f < frames; ++f) {
        const int16_t value = int16_t(std::lround(amplitude * std::sin(2.0 * PI * frequency * double(f) / RATE)));
        for (int32_t c = 0; c < channels; ++c) {
            sound.samples.push_back(value);
        }
    }
    return sound;
}

// Mono frames whose value tells where in the sound they are.
SSoundData MakeRamp(size_t frames)
{
    SSoundData sound;
    sound.rate = RATE;
    sound.channels = 1;
    for (size_t f = 0; f < frames; ++f) {
        sound.samples.push_back(int16_t(f % 8000 * 4));
    }
    return sound;
}

// Root mean square of one channel (0 left, 1 right) of stereo frames.
double Level(const std::vector<int16_t>& frames, int channel, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min(to, frames.size() / 2);
    double sum = 0.0;
    for (size_t f = from; f < to; ++f) {
        const double value = frames[2 * f + size_t(channel)];
        sum += value * value;
    }
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

size_t CountRisingZeroCrossings(const std::vector<int16_t>& frames, size_t from, size_t to)
{
    size_t count = 0;
    for (size_t f = from + 1; f < to; ++f) {
        count += frames[2 * (f - 1)] < 0 && frames[2 * f] >= 0 ? 1 : 0;
    }
    return count;
}

class LoopbackSound : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Library = CreateOpenALSoundLibrary(ESoundOutput::Loopback);
        ASSERT_NE(m_Library->Startup(), 0);
        m_Driver = m_Library->OpenDigitalDriver(RATE, 16, 2, 0);
        ASSERT_NE(m_Driver, nullptr) << m_Library->LastError();
        ASSERT_EQ(GetDriverOutput(m_Driver), ESoundOutput::Loopback);
    }

    std::string WriteFile(const std::string& name, const SSoundData& sound,
                          ESoundFileType type = ESoundFileType::Wav)
    {
        const std::string path = m_Folder.File(name);
        std::string error;
        EXPECT_EQ(WriteSoundFile(path.c_str(), type, sound, &error), 1) << error;
        return path;
    }

    // A sample holding the file at path, its image already freed.
    HSoundSample LoadSample(const std::string& path, const char* decoder = ".wav")
    {
        HSoundSample sample = m_Library->AllocateSampleHandle(m_Driver);
        void* image = m_Library->FileRead(path.c_str());
        EXPECT_NE(image, nullptr) << m_Library->LastError();
        EXPECT_EQ(m_Library->SetNamedSampleFile(sample, decoder, image, m_Library->FileSize(path.c_str()), 0), 1)
            << m_Library->LastError();
        m_Library->MemFreeLock(image);
        return sample;
    }

    std::vector<int16_t> Render(int32_t frames)
    {
        std::vector<int16_t> mixed(2 * size_t(frames));
        EXPECT_EQ(RenderLoopback(m_Driver, mixed.data(), frames), frames);
        return mixed;
    }

    CScratchFolder m_Folder;
    std::unique_ptr<ISoundLibrary> m_Library;
    HSoundDriver m_Driver = nullptr;
};
} // namespace

TEST_F(LoopbackSound, RendersAToneAtTheVolumeSet)
{
    const std::string path = WriteFile("tone.wav", MakeTone(1000.0, 0.5, 16000.0));
    struct SCase { const char* name; float volume; double level; };
    const SCase cases[] = {
        {"full",            1.0f,  16000.0 / std::sqrt(2.0)},
        {"half",            0.5f,  8000.0 / std::sqrt(2.0)},
        {"above 1 is 1",    1.5f,  16000.0 / std::sqrt(2.0)},
        {"below 0 is mute", -0.2f, 0.0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        HSoundSample sample = LoadSample(path);
        m_Library->SetSampleVolumePan(sample, c.volume, 0.5f);
        m_Library->StartSample(sample);
        const std::vector<int16_t> mixed = Render(4410);
        EXPECT_NEAR(Level(mixed, 0), c.level, 16000.0 * 0.01);
        EXPECT_NEAR(Level(mixed, 1), c.level, 16000.0 * 0.01);
        if (c.level > 0.0) {
            // 100 ms of 1,000 Hz: a hundred periods.
            EXPECT_NEAR(double(CountRisingZeroCrossings(mixed, 0, 4410)), 100.0, 1.0);
        }
        m_Library->ReleaseSampleHandle(sample);
    }
}

TEST_F(LoopbackSound, LoopCountsPlayThatManyTimesThenFinish)
{
    // 100 ms sounds: the third play ends at frame 13,230.
    const std::string path = WriteFile("short.wav", MakeTone(1000.0, 0.1, 10000.0));
    for (const bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "stream" : "sample");
        HSoundStream opened = nullptr;
        HSoundSample sample = nullptr;
        if (stream) {
            opened = m_Library->OpenStream(m_Driver, path.c_str(), 0);
            ASSERT_NE(opened, nullptr) << m_Library->LastError();
            EXPECT_EQ(m_Library->StreamStatus(opened), SOUND_STATUS_FINISHED);
            m_Library->SetStreamLoopCount(opened, 3);
            m_Library->StartStream(opened);
            sample = m_Library->StreamSampleHandle(opened);
        } else {
            sample = LoadSample(path);
            EXPECT_EQ(m_Library->SampleStatus(sample), SOUND_STATUS_FINISHED);
            m_Library->SetSampleLoopCount(sample, 3);
            m_Library->StartSample(sample);
        }
        const std::vector<int16_t> mixed = Render(13230 - 100);
        for (size_t play = 0; play < 3; ++play) {
            EXPECT_GT(Level(mixed, 0, play * 4410 + 100, play * 4410 + 4300), 6000.0) << "play " << play;
        }
        EXPECT_EQ(m_Library->SampleStatus(sample), SOUND_STATUS_PLAYING);
        const std::vector<int16_t> after = Render(1000);
        EXPECT_EQ(m_Library->SampleStatus(sample), SOUND_STATUS_FINISHED);
        EXPECT_EQ(Level(after, 0, 200), 0.0);
        if (stream) {
            EXPECT_EQ(m_Library->StreamStatus(opened), SOUND_STATUS_FINISHED);
            m_Library->CloseStream(opened);
        } else {
            m_Library->ReleaseSampleHandle(sample);
        }
    }
}

TEST_F(LoopbackSound, LoopCountZeroPlaysOnUntilEnded)
{
    HSoundSample sample = LoadSample(WriteFile("short.wav", MakeTone(1000.0, 0.1, 10000.0)));
    m_Library->SetSampleLoopCount(sample, 0);
    m_Library->StartSample(sample);
    const std::vector<int16_t> mixed = Render(10 * 4410);
    EXPECT_GT(Level(mixed, 0, 9 * 4410, 10 * 4410), 6000.0);
    EXPECT_EQ(m_Library->SampleStatus(sample), SOUND_STATUS_PLAYING);
    m_Library->EndSample(sample);
    EXPECT_EQ(m_Library->SampleStatus(sample), SOUND_STATUS_FINISHED);
    EXPECT_EQ(Level(Render(1000), 0), 0.0);
}

TEST_F(LoopbackSound, StopKeepsThePlaceResumeGoesOnEndFinishes)
{
    const SSoundData ramp = MakeRamp(20000);
    HSoundSample sample = LoadSample(WriteFile("ramp.wav", ramp));
    m_Library->StartSample(sample);
    std::vector<int16_t> mixed = Render(1000);
    EXPECT_EQ(mixed[2 * 999], ramp.samples[999]);

    m_Library->StopSample(sample);
    EXPECT_EQ(m_Library->SampleStatus(sample), SOUND_STATUS_STOPPED);
    EXPECT_EQ(Level(Render(500), 0), 0.0);

    m_Library->ResumeSample(sample);
    EXPECT_EQ(m_Library->SampleStatus(sample), SOUND_STATUS_PLAYING);
    mixed = Render(100);
    EXPECT_EQ(mixed[0], ramp.samples[1000]);
    EXPECT_EQ(mixed[2 * 99 + 1], ramp.samples[1099]);

    m_Library->EndSample(sample);
    EXPECT_EQ(m_Library->SampleStatus(sample), SOUND_STATUS_FINISHED);
    // A finished sample is not brought back by resume; start begins again.
    m_Library->ResumeSample(sample);
    EXPECT_EQ(m_Library->SampleStatus(sample), SOUND_STATUS_FINISHED);
    m_Library->StartSample(sample);
    mixed = Render(10);
    EXPECT_EQ(mixed[2 * 5], ramp.samples[5]);
}

TEST_F(LoopbackSound, PositionalSourcesFallWithDistanceAndKeepTheirSide)
{
    const std::string path = WriteFile("tone.wav", MakeTone(1000.0, 0.5, 16000.0));
    // Level of each channel of a source placed at x, y, z, listener at the
    // origin facing along z with y up.
    auto levels = [&](float x, float y, float z) {
        HSoundSample sample = LoadSample(path);
        m_Library->SetSample3DPosition(sample, x, y, z);
        m_Library->SetSample3DDistances(sample, 10000.0f, 1000.0f, 1);
        m_Library->StartSample(sample);
        const std::vector<int16_t> mixed = Render(4410);
        m_Library->ReleaseSampleHandle(sample);
        return std::pair<double, double>(Level(mixed, 0), Level(mixed, 1));
    };
    m_Library->SetListener3DPosition(m_Driver, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(m_Library->SetListener3DOrientation(m_Driver, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f), 1);

    const auto near = levels(0.0f, 0.0f, 1000.0f);
    const auto far = levels(0.0f, 0.0f, 2000.0f);
    const auto inside = levels(0.0f, 0.0f, 500.0f);
    const auto beyond = levels(0.0f, 0.0f, 20000.0f);
    ASSERT_GT(near.first, 1000.0);
    EXPECT_NEAR(far.first / near.first, 0.5, 0.025);
    EXPECT_NEAR(inside.first / near.first, 1.0, 0.01) << "full level within the minimum distance";
    EXPECT_NEAR(beyond.first / near.first, 0.1, 0.005) << "no further fall beyond the maximum";

    // x is to the right of a listener facing along z; turned round, to the left.
    const auto right = levels(1000.0f, 0.0f, 0.0f);
    EXPECT_GT(right.second, 2.0 * right.first);
    ASSERT_EQ(m_Library->SetListener3DOrientation(m_Driver, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f), 1);
    const auto turned = levels(1000.0f, 0.0f, 0.0f);
    EXPECT_GT(turned.first, 2.0 * turned.second);

    EXPECT_EQ(m_Library->SetListener3DOrientation(m_Driver, 0.0f, 1.0f, 0.0f, 0.0f, 2.0f, 0.0f), 0);
    EXPECT_NE(std::string(m_Library->LastError()), "");
}

TEST_F(LoopbackSound, PlacingAPlayingSoundGoesOnFromWhereItWas)
{
    const SSoundData ramp = MakeRamp(20000);
    HSoundSample sample = LoadSample(WriteFile("ramp.wav", ramp));
    m_Library->StartSample(sample);
    Render(3000);
    // The listener's own place: unattenuated, half to each side.
    m_Library->SetSample3DPosition(sample, 0.0f, 0.0f, 0.0f);
    m_Library->SetSample3DDistances(sample, 10000.0f, 1000.0f, 1);
    const std::vector<int16_t> mixed = Render(10);
    // Whatever gain the placement gives, the frames go on from frame 3,000
    // (a restart would begin near 0).
    const double gain = double(mixed[0]) / ramp.samples[3000];
    EXPECT_GT(gain, 0.2);
    EXPECT_NEAR(mixed[2 * 9], gain * ramp.samples[3009], 2.0);
}

TEST_F(LoopbackSound, Mp3SamplesAndStreamsDecode)
{
    const std::string path = WriteFile("tone.mp3", MakeTone(440.0, 1.0, 12000.0), ESoundFileType::Mp3);
    HSoundSample sample = LoadSample(path, ".mp3");
    m_Library->StartSample(sample);
    std::vector<int16_t> mixed = Render(22050);
    EXPECT_NEAR(Level(mixed, 0, 4410, 22050), 12000.0 / std::sqrt(2.0), 600.0);
    m_Library->ReleaseSampleHandle(sample);

    HSoundStream stream = m_Library->OpenStream(m_Driver, path.c_str(), 0);
    ASSERT_NE(stream, nullptr) << m_Library->LastError();
    m_Library->StartStream(stream);
    mixed = Render(22050);
    EXPECT_NEAR(Level(mixed, 1, 4410, 22050), 12000.0 / std::sqrt(2.0), 600.0);
    // Paused through its sample, the stream keeps its place.
    m_Library->StopSample(m_Library->StreamSampleHandle(stream));
    EXPECT_EQ(m_Library->StreamStatus(stream), SOUND_STATUS_STOPPED);
    EXPECT_EQ(Level(Render(4410), 1), 0.0);
    m_Library->ResumeSample(m_Library->StreamSampleHandle(stream));
    EXPECT_GT(Level(Render(4410), 1), 6000.0);
    m_Library->CloseStream(stream);

    // An MP3 stream loops as a wave one does: twice, then finished.
    stream = m_Library->OpenStream(m_Driver, path.c_str(), 0);
    m_Library->SetStreamLoopCount(stream, 2);
    m_Library->StartStream(stream);
    mixed = Render(2 * RATE - 4410);
    EXPECT_GT(Level(mixed, 0, RATE + 4410, 2 * RATE - 4410), 6000.0) << "the second play";
    EXPECT_EQ(m_Library->StreamStatus(stream), SOUND_STATUS_PLAYING);
    Render(2 * 4410 + 4096);
    EXPECT_EQ(m_Library->StreamStatus(stream), SOUND_STATUS_FINISHED);
    m_Library->CloseStream(stream);
}

TEST_F(LoopbackSound, BadFilesAreRefusedWithAReasonAndChangeNothing)
{
    const std::string good = WriteFile("good.wav", MakeTone(1000.0, 0.2, 16000.0));
    const std::string wave = m_Folder.Read("good.wav");
    WriteFile("good.mp3", MakeTone(440.0, 0.2, 12000.0), ESoundFileType::Mp3);
    struct SCase { const char* name; std::string bytes; const char* decoder; const char* reason; };
    const SCase cases[] = {
        {"wave cut in its sound",  wave.substr(0, wave.size() / 2), ".wav", "truncated"},
        {"wave cut in its header", wave.substr(0, 20),              ".wav", "truncated"},
        {"text as a wave",         std::string(200, 'x'),           ".wav", "not a wave"},
        {"text as an MP3",         std::string(4000, 'x'),          ".mp3", "decode"},
        {"wave as an MP3",         wave,                            ".mp3", "not an MP3"},
        {"MP3 as a wave",          m_Folder.Read("good.mp3"),       ".wav", "not a wave"},
        {"unknown decoder",        wave,                            ".ogg", "no decoder"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        HSoundSample sample = LoadSample(good);
        const std::string path = m_Folder.Write("bad.bin", c.bytes);
        void* image = m_Library->FileRead(path.c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(m_Library->SetNamedSampleFile(sample, c.decoder, image, 0, 0), 0);
        EXPECT_NE(std::string(m_Library->LastError()).find(c.reason), std::string::npos) << m_Library->LastError();
        if (std::string(c.decoder) == ".wav") {
            EXPECT_EQ(m_Library->SetSampleFile(sample, image, 0), 0);
        }
        m_Library->MemFreeLock(image);
        // The sample keeps the sound it had.
        m_Library->StartSample(sample);
        EXPECT_GT(Level(Render(2205), 0), 10000.0);
        m_Library->ReleaseSampleHandle(sample);
    }

    m_Folder.Write("garbage.mp3", std::string(4000, 'x'));
    for (const char* name : {"missing.mp3", "garbage.mp3"}) {
        SCOPED_TRACE(name);
        const std::string path = m_Folder.File(name);
        EXPECT_EQ(m_Library->OpenStream(m_Driver, path.c_str(), 0), nullptr);
        EXPECT_NE(std::string(m_Library->LastError()).find(name), std::string::npos) << m_Library->LastError();
    }
    EXPECT_EQ(m_Library->FileRead(m_Folder.File("missing.wav").c_str()), nullptr);
    EXPECT_NE(std::string(m_Library->LastError()).find("missing.wav"), std::string::npos);
    EXPECT_EQ(m_Library->FileSize(m_Folder.File("missing.wav").c_str()), -1);
}

TEST_F(LoopbackSound, WrongHandlesAndCallsAreRefused)
{
    HSoundSample sample = LoadSample(WriteFile("tone.wav", MakeTone(1000.0, 0.1, 16000.0)));
    m_Library->ReleaseSampleHandle(sample);
    // Released: every later use is refused, never a crash.
    m_Library->StartSample(sample);
    EXPECT_EQ(m_Library->SampleStatus(sample), 0);
    EXPECT_NE(std::string(m_Library->LastError()).find("no such sample"), std::string::npos);
    m_Library->ReleaseSampleHandle(sample);
    m_Library->ReleaseSampleHandle(nullptr);
    EXPECT_EQ(m_Library->AllocateSampleHandle(nullptr), nullptr);
    EXPECT_EQ(m_Library->StreamSampleHandle(nullptr), nullptr);

    // An image must come from FileRead to be given by itself.
    const char bytes[16] = {};
    EXPECT_EQ(m_Library->SetSampleFile(m_Library->AllocateSampleHandle(m_Driver), bytes, 0), 0);
    m_Library->MemFreeLock(const_cast<char*>(bytes));
    EXPECT_NE(std::string(m_Library->LastError()).find("FileRead"), std::string::npos);

    HSoundStream stream =
        m_Library->OpenStream(m_Driver, WriteFile("stream.wav", MakeTone(500.0, 0.1, 8000.0)).c_str(), 0);
    ASSERT_NE(stream, nullptr);
    m_Library->ReleaseSampleHandle(m_Library->StreamSampleHandle(stream));
    EXPECT_NE(m_Library->StreamSampleHandle(stream), nullptr) << "a stream's sample goes with its stream";
    m_Library->CloseStream(stream);
    EXPECT_EQ(m_Library->StreamStatus(stream), 0);

    int16_t frames[2] = {7, 7};
    EXPECT_EQ(RenderLoopback(nullptr, frames, 1), 0);
    EXPECT_EQ(frames[0], 7);
}

TEST(SoundDrivers, OpenOnlyWhenStartedWithAKnownFormat)
{
    std::unique_ptr<ISoundLibrary> library = CreateOpenALSoundLibrary(ESoundOutput::Loopback);
    EXPECT_EQ(library->OpenDigitalDriver(RATE, 16, 2, 0), nullptr);
    EXPECT_NE(std::string(library->LastError()), "");
    ASSERT_NE(library->Startup(), 0);
    struct SCase { const char* name; int32_t rate; int32_t bits; int32_t speakers; };
    const SCase refused[] = {
        {"8 bits",          RATE,   8, 2},
        {"no rate",         0,     16, 2},
        {"unknown speakers", RATE, 16, 3},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(library->OpenDigitalDriver(c.rate, c.bits, c.speakers, 0), nullptr);
        EXPECT_NE(std::string(library->LastError()), "");
    }
    for (const int32_t speakers : {16, 1, 32, 2, 48, 64, 80, 96, 112, 128, 144}) {
        SCOPED_TRACE(speakers);
        EXPECT_NE(library->OpenDigitalDriver(RATE, 16, speakers, 0), nullptr) << library->LastError();
    }
    // Shut down, the drivers are gone; started again, new ones open.
    HSoundDriver driver = library->OpenDigitalDriver(RATE, 16, 2, 0);
    library->Shutdown();
    int16_t frames[2] = {};
    EXPECT_EQ(RenderLoopback(driver, frames, 1), 0);
    ASSERT_NE(library->Startup(), 0);
    EXPECT_NE(library->OpenDigitalDriver(RATE, 16, 2, 0), nullptr);
}

TEST(SoundDrivers, NullOutputMovesStatusesOnByItself)
{
    CScratchFolder folder;
    const std::string path = folder.File("short.wav");
    ASSERT_EQ(WriteSoundFile(path.c_str(), ESoundFileType::Wav, MakeTone(1000.0, 0.05, 8000.0), nullptr), 1);
    // The device output falls back to the null output where no device opens.
    for (const ESoundOutput output : {ESoundOutput::Null, ESoundOutput::Device}) {
        std::unique_ptr<ISoundLibrary> library = CreateOpenALSoundLibrary(output);
        ASSERT_NE(library->Startup(), 0);
        HSoundDriver driver = library->OpenDigitalDriver(RATE, 16, 2, 0);
        ASSERT_NE(driver, nullptr) << library->LastError();
        if (GetDriverOutput(driver) != ESoundOutput::Null) {
            continue; // a real device plays it; nothing to wait for here
        }
        int16_t frames[2] = {};
        EXPECT_EQ(RenderLoopback(driver, frames, 1), 0) << "the null output mixes by itself";
        HSoundSample sample = library->AllocateSampleHandle(driver);
        void* image = library->FileRead(path.c_str());
        ASSERT_EQ(library->SetSampleFile(sample, image, 0), 1) << library->LastError();
        library->MemFreeLock(image);
        library->SetSampleLoopCount(sample, 2);
        library->StartSample(sample);
        EXPECT_EQ(library->SampleStatus(sample), SOUND_STATUS_PLAYING);
        // 100 ms of sound at real-time pace; a slow machine gets ample time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (library->SampleStatus(sample) == SOUND_STATUS_PLAYING && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(library->SampleStatus(sample), SOUND_STATUS_FINISHED);
    }
}

TEST(SoundOutputChoice, ReadsTheEnvironment)
{
    struct SCase { const char* value; ESoundOutput output; const char* unknown; };
    const SCase cases[] = {
        {nullptr,    ESoundOutput::Device,   ""},
        {"",         ESoundOutput::Device,   ""},
        {"device",   ESoundOutput::Device,   ""},
        {"null",     ESoundOutput::Null,     ""},
        {"LOOPBACK", ESoundOutput::Loopback, ""},
        {"speakers", ESoundOutput::Device,   "speakers"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
        CScopedEnvironment audio("SUNDERMOOR_AUDIO", c.value);
        std::string unknown;
        EXPECT_EQ(ChooseSoundOutput(&unknown), c.output);
        EXPECT_EQ(unknown, c.unknown);
    }
}

TEST(SoundFiles, WaveKeepsItsFramesAndMp3ItsTone)
{
    CScratchFolder folder;
    const SSoundData ramp = MakeRamp(5000);
    const std::string wave = folder.File("ramp.wav");
    ASSERT_EQ(WriteSoundFile(wave.c_str(), ESoundFileType::Wav, ramp, nullptr), 1);
    SSoundData read;
    ASSERT_EQ(ReadSoundFile(wave.c_str(), read, nullptr), 1);
    EXPECT_EQ(read.rate, RATE);
    EXPECT_EQ(read.channels, 1);
    EXPECT_EQ(read.samples, ramp.samples);

    const std::string mp3 = folder.File("tone.mp3");
    ASSERT_EQ(WriteSoundFile(mp3.c_str(), ESoundFileType::Mp3, MakeTone(440.0, 0.5, 12000.0, 2), nullptr), 1);
    ASSERT_EQ(ReadSoundFile(mp3.c_str(), read, nullptr), 1);
    EXPECT_EQ(read.channels, 2);
    EXPECT_GE(read.GetFrameCount(), size_t(22050));

    std::string error;
    SSoundData broken = ramp;
    broken.channels = 0;
    EXPECT_EQ(WriteSoundFile(folder.File("broken.wav").c_str(), ESoundFileType::Wav, broken, &error), 0);
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadSoundFile(folder.File("none.wav").c_str(), read, &error), 0);
    EXPECT_NE(error.find("none.wav"), std::string::npos);
    EXPECT_EQ(read.channels, 2) << "a failed read leaves the sound as it was";
}
