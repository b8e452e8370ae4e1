// artgen sound: the sample sounds of the install folder (artgen sound --out
// data), described by the table below. Every file is one pure tone, a
// frequency of its own, so a rendered mix tells which files sound and how
// loud: soundcheck's analyser looks for these frequencies.

#include "tools/artgen/ArtGen.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr int SAMPLE_RATE = 44100;
// -12 dBFS: several tones at full gain still mix without clipping.
constexpr double TONE_AMPLITUDE = 0.25;
// Raised-cosine edges on tones that start or stop inside their file, so a
// cut does not click across the spectrum.
constexpr double EDGE_SECONDS = 0.005;
// Constant bit rate at the top of the encoder's quality range: MP3's
// pre-echo smears less of a tone's level into the ticks around it.
constexpr double MP3_COMPRESSION_LEVEL = 0.0;

struct SToneFile
{
    const char* path;      // under the install folder
    double hz;
    double seconds;        // the file's length
    double toneSeconds;    // the tone's length from the start; the rest is silent
};

// Loops (music, layers, ambience) sound for the whole second, a whole number
// of cycles, so a looped file joins without a seam. Theme A's rest marks
// each of its plays; the effects and the intro are one-shot tones.
const std::vector<SToneFile> SOUND_FILES = {
    {"Sfx/click_equip.wav", 1000.0, 0.1, 0.1},
    {"Sfx/TurnPage_1.wav", 1200.0, 0.15, 0.15},
    {"Sfx/TurnPage_2.wav", 1400.0, 0.15, 0.15},
    {"Sfx/TurnPage_3.wav", 1600.0, 0.15, 0.15},
    {"Sfx/TurnPage_4.wav", 1800.0, 0.15, 0.15},
    {"Sfx/TurnPage_5.wav", 2000.0, 0.15, 0.15},
    // The research tree's clicks, by the field a technology belongs to, the
    // spell book's page buttons and the click of a refused command.
    {"Sfx/Click_Tech_Civilization_1.wav", 2100.0, 0.08, 0.08},
    {"Sfx/Click_Tech_Warfare_1.wav", 2300.0, 0.08, 0.08},
    {"Sfx/Click_Tech_Magic_1.wav", 2700.0, 0.08, 0.08},
    {"Sfx/Click_Paper_3.wav", 2900.0, 0.08, 0.08},
    {"Sfx/Click_Button4_1.wav", 3300.0, 0.08, 0.08},
    {"Sfx/Spells/Sfx_WitherHit.wav", 2500.0, 0.6, 0.6},
    {"Sfx/Spells/Sfx_WitherMiss1.wav", 3000.0, 0.6, 0.6},
    // The unit level-up window's two fanfares, one of them at each opening.
    {"Sfx/LevelUp_K_1.wav", 3500.0, 0.5, 0.5},
    {"Sfx/LevelUpCity_K_1.wav", 3700.0, 0.5, 0.5},
    // The unit screens' clicks (a button applied, a row picked, an item
    // dropped on the other side), the shop's three purses of a purchase and
    // three handfuls of coins of a sale.
    {"Sfx/click_apply.wav", 1100.0, 0.08, 0.08},
    {"Sfx/uiselect.wav", 1300.0, 0.08, 0.08},
    {"Sfx/click_itemselect.wav", 1500.0, 0.08, 0.08},
    {"Sfx/GoldPouch_1.wav", 3900.0, 0.3, 0.3},
    {"Sfx/GoldPouch_2.wav", 4100.0, 0.3, 0.3},
    {"Sfx/GoldPouch_3.wav", 4300.0, 0.3, 0.3},
    {"Sfx/GoldCoins_1.wav", 4500.0, 0.3, 0.3},
    {"Sfx/GoldCoins_2.wav", 4700.0, 0.3, 0.3},
    {"Sfx/GoldCoins_3.wav", 4900.0, 0.3, 0.3},
    {"Music/ThemeA.mp3", 440.0, 1.0, 0.7},
    {"Music/ThemeB.mp3", 494.0, 1.0, 1.0},
    {"Event Music/Victory.mp3", 660.0, 1.0, 1.0},
    {"Layered Music/Theme3_Intro.mp3", 330.0, 0.5, 0.5},
    {"Layered Music/Theme3_Low.mp3", 550.0, 1.0, 1.0},
    {"Layered Music/Theme3_High.mp3", 770.0, 1.0, 1.0},
    // The trade window's shop theme, one layer of its own.
    {"Layered Music/ItemShop_Theme1.mp3", 880.0, 1.0, 1.0},
    {"Ambient SFX/Wind.mp3", 220.0, 1.0, 1.0},
    // The mini cut-scene's default cue and the intro book's voice-over.
    {"Event Music/Cue_Random_Event_Epic.mp3", 990.0, 1.0, 0.8},
    {"Sfx/VO_Intro_Sovereign.wav", 5300.0, 1.5, 1.5},
};

bool EndsWith(const std::string& text, const char* tail)
{
    const std::string end(tail);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<short> MakeTone(const SToneFile& file)
{
    const size_t frames = size_t(std::lround(file.seconds * SAMPLE_RATE));
    const size_t toneFrames = size_t(std::lround(file.toneSeconds * SAMPLE_RATE));
    const bool edged = toneFrames < frames || file.seconds < 1.0;
    const double edgeFrames = EDGE_SECONDS * SAMPLE_RATE;
    std::vector<short> samples(frames, 0);
    for (size_t i = 0; i < toneFrames; ++i) {
        double gain = 1.0;
        if (edged) {
            const double fromEdge = double(std::min(i, toneFrames - 1 - i));
            if (fromEdge < edgeFrames) {
                gain = 0.5 - 0.5 * std::cos(M_PI * fromEdge / edgeFrames);
            }
        }
        const double value = TONE_AMPLITUDE * gain * std::sin(2.0 * M_PI * file.hz * double(i) / SAMPLE_RATE);
        samples[i] = short(std::lround(value * 32767.0));
    }
    return samples;
}

bool WriteSoundFile(const std::string& path, const std::vector<short>& samples)
{
    SF_INFO info = {};
    info.samplerate = SAMPLE_RATE;
    info.channels = 1;
    const bool mp3 = EndsWith(path, ".mp3");
    info.format = mp3 ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* sound = sf_open(path.c_str(), SFM_WRITE, &info);
    if (sound == nullptr) {
        std::fprintf(stderr, "ERROR: artgen: %s not written: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    if (mp3) {
        int mode = SF_BITRATE_MODE_CONSTANT;
        double level = MP3_COMPRESSION_LEVEL;
        sf_command(sound, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
        sf_command(sound, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
    }
    const sf_count_t written = sf_write_short(sound, samples.data(), sf_count_t(samples.size()));
    const std::string error = sf_strerror(sound);
    const int closed = sf_close(sound);
    if (written != sf_count_t(samples.size()) || closed != 0) {
        std::fprintf(stderr, "ERROR: artgen: %s not written whole: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}
} // namespace

int RunArtGenSound(const SArtGenFolders& folders)
{
    int failures = 0;
    for (const SToneFile& file : SOUND_FILES) {
        const std::filesystem::path path = std::filesystem::path(folders.out) / file.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            std::fprintf(stderr, "ERROR: artgen: cannot make the folder '%s': %s\n",
                         path.parent_path().string().c_str(), error.message().c_str());
            ++failures;
            continue;
        }
        if (!WriteSoundFile(path.string(), MakeTone(file))) {
            ++failures;
            continue;
        }
        std::printf("%s\n", path.string().c_str());
    }
    std::printf("artgen %s: %zu sounds, %d failed\n", folders.command.c_str(), SOUND_FILES.size(), failures);
    return failures == 0 ? 0 : 1;
}
