/*
 * Chooses the map music and builds the cue names handed to the presentation layer. UpdateTurnMusic
 * drives it each time it is called: it may step the arrangement, then picks a new theme when the
 * turn number reaches a phase or the current theme has lasted long enough. A choice runs through
 * ChooseMapMusicTheme into SetMusicTheme, which resets the level and the count before anything
 * plays. Shared state ties the steps together: MusicTheme, MusicArrangement and the level form the
 * cue name, and CurrentMusicCue remembers the last map or construction cue so that it can be
 * flagged before the next one starts.
 */
#include "game/World/World.h"

#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <string>

namespace
{
constexpr int32_t MAX_ARRANGEMENT_LEVEL = 4;
constexpr const char* ARRANGEMENT_SUFFIX = "_Arrangement";
constexpr const char* SUB_WINDOW_SUFFIX = "_SubWindow";
constexpr const char* CONSTRUCTION_SUFFIX = "_ConstructionMode";
constexpr const char* DEFAULT_SUB_WINDOW_CUE = "ItemShop_Theme3";

// The game's phases for the music: from these turns on it sounds later.
struct SMusicPhaseTurn
{
    int32_t turn;
    int32_t situation;
};
// The situation numbers are those ChooseMapMusicTheme branches on, so a new phase needs a branch
// there too. Turn 200 gives situation 2, which changes the war themes but in peace still draws
// from the same mid tables as situation 1.
constexpr SMusicPhaseTurn MUSIC_PHASE_TURNS[] = {{75, 1}, {200, 2}, {500, 3}};

constexpr const char* WAR_THEMES_A[12] = {"AtWar2",         "AtWar1",         "AtWar2", "AtWar4",
                                          "AtWar1",         "Map_EvilTheme5", "Map_EvilTheme6",
                                          "Map_EvilTheme7", "AtWar5",         "AtWar3", "MapTheme13",
                                          "MapTheme14"};
constexpr const char* WAR_THEMES_B[12] = {"Map_EvilTheme3", "SM_MapTheme1",   "AtWar2",    "AtWar4",
                                          "AtWar1",         "Map_EvilTheme5", "Map_EvilTheme6",
                                          "Map_EvilTheme7", "MapTheme5",      "AtWar3",    "MapTheme13",
                                          "MapTheme14"};
constexpr const char* EARLY_EMPIRE_THEMES[8] = {"EvilMapTheme1", "EvilSubtle2", "EvilSubtle1", "EvilSubtle3",
                                                "EvilMapTheme3", "MapTheme13",  "MapTheme14",  "SM_MapTheme1"};
// A name listed twice is drawn twice as often: MapTheme5 fills 2 of the 12 places here. Removing a
// repeat changes the odds, not just the length.
constexpr const char* EARLY_THEMES[12] = {"MapSubtle1", "MapSubtle2", "MapSubtle3", "MapTheme2",
                                          "MapTheme5",  "MapTheme6",  "MapTheme7",  "MapTheme5",
                                          "MapTheme10", "MapTheme11", "MapTheme12", "MapTheme15"};
constexpr const char* MID_EMPIRE_THEMES[12] = {"EvilMapTheme1", "EvilSubtle2",  "EvilSubtle1",  "EvilMapTheme2",
                                               "EvilMapTheme3", "EvilMapTheme4", "EvilMapTheme5", "MapTheme13",
                                               "MapTheme14",    "MapTheme6",    "MapTheme12",   "SM_Campaign2MapTheme"};
constexpr const char* MID_THEMES[12] = {"MapTheme1", "MapTheme14", "MapTheme3",  "MapTheme4",
                                        "MapTheme5", "MapTheme6",  "MapTheme7",  "MapTheme5",
                                        "MapTheme10", "MapTheme11", "MapTheme12", "MapTheme15"};
constexpr const char* EPIC_EMPIRE_THEMES[12] = {"EvilMapTheme1", "EpicTheme1",    "EpicThemeEvil1",
                                                "EvilMapTheme2", "EvilMapTheme3", "EvilMapTheme4",
                                                "EvilMapTheme5", "MapTheme13",    "MapTheme14",
                                                "SM_Campaign3MapTheme", "MapTheme12", "SM_Campaign2MapTheme"};
constexpr const char* EPIC_THEMES[12] = {"EpicTheme1",      "EpicTheme1Good", "EpicTheme2Good", "MapTheme15",
                                         "EpicTheme3Good",  "MapTheme12",     "MapTheme15",     "MapTheme15",
                                         "MapTheme10",      "MapTheme9",      "MapTheme13",     "MapTheme14"};

// N is deduced from the table, so the remainder is always a valid index and a table can grow
// without a change here.
template <size_t N>
const char* DrawTheme(platform::CCrtRandomStream& random, const char* const (&themes)[N])
{
    return themes[size_t(random.Next()) % N];
}
} // namespace

// The cue is theme, suffix and level joined: "MapTheme5" at level 2 gives
// "MapTheme5_Arrangement2". The old cue must be flagged before CurrentMusicCue is overwritten,
// since its name is kept nowhere else.
void CWorld::PlayMusicArrangement()
{
    MusicArrangement = ARRANGEMENT_SUFFIX;
    const std::string cue = MusicTheme + MusicArrangement + std::to_string(MusicArrangementLevel);
    IGamePresentation& presentation = GetGamePresentation();
    if (!CurrentMusicCue.empty()) {
        presentation.FlagMusicGroupLayers(CurrentMusicCue.c_str(), 1);
    }
    presentation.PlayLayeredMusicGroup(cue.c_str(), 0);
    CurrentMusicCue = cue;
}

void CWorld::SetMusicArrangementLevel(int32_t level)
{
    // Only the upper end is held: 7 becomes 4, while a level below 1 goes into the cue name as it
    // is. The level is stored even when nothing is played, so a later arrangement picks it up.
    MusicArrangementLevel = level <= MAX_ARRANGEMENT_LEVEL ? level : MAX_ARRANGEMENT_LEVEL;
    // Shop and construction music is not replaced by the arrangement.
    if (!platform::EqualsNoCase(MusicArrangement, CONSTRUCTION_SUFFIX) &&
        !platform::EqualsNoCase(MusicArrangement, SUB_WINDOW_SUFFIX)) {
        PlayMusicArrangement();
    }
}

void CWorld::StepMusicArrangement()
{
    // At the top level the same level is set again, which plays the same cue anew unless shop or
    // construction music holds.
    SetMusicArrangementLevel(MusicArrangementLevel < MAX_ARRANGEMENT_LEVEL ? MusicArrangementLevel + 1
                                                                           : MusicArrangementLevel);
}

void CWorld::SetMusicTheme(const char* themeName, int32_t play)
{
    // A null name becomes an empty theme, as a std::string cannot be assigned from a null pointer.
    MusicTheme = themeName != nullptr ? themeName : "";
    MusicArrangementLevel = 1;
    MusicCueCount = 0;
    // With play at 0 the theme, level and count are still replaced; the new theme is heard at the
    // next arrangement or construction cue.
    if (play == 0) {
        return;
    }
    if (platform::EqualsNoCase(MusicArrangement, SUB_WINDOW_SUFFIX)) {
        PlaySubWindowMusic(nullptr, 1);
    } else {
        PlayMusicArrangement();
    }
}

// CurrentMusicCue is left as it was, so the map or construction cue is still the one flagged when
// the next such cue starts. A null or empty name falls back to the default cue.
int32_t CWorld::PlaySubWindowMusic(const char* cueName, int32_t flag)
{
    IGamePresentation& presentation = GetGamePresentation();
    if (!CurrentMusicCue.empty()) {
        presentation.FlagMusicGroupLayers(CurrentMusicCue.c_str(), 0);
    }
    const char* cue = cueName != nullptr && cueName[0] != '\0' ? cueName : DEFAULT_SUB_WINDOW_CUE;
    return presentation.PlayLayeredMusicGroup(cue, flag);
}

void CWorld::PlayConstructionModeMusic()
{
    // The construction mode keeps the theme's arrangement under a name of
    // its own, so the arrangement steps leave it alone while it plays.
    MusicArrangement = CONSTRUCTION_SUFFIX;
    // No level is appended here, so each theme has a single construction cue, such as
    // "MapTheme5_ConstructionMode".
    const std::string cue = MusicTheme + MusicArrangement;
    IGamePresentation& presentation = GetGamePresentation();
    if (!CurrentMusicCue.empty()) {
        presentation.FlagMusicGroupLayers(CurrentMusicCue.c_str(), 1);
    }
    presentation.PlayLayeredMusicGroup(cue.c_str(), 0);
    CurrentMusicCue = cue;
}

const char* CWorld::PickEarlyMapTheme(bool empire)
{
    return empire ? DrawTheme(MusicRandom, EARLY_EMPIRE_THEMES) : DrawTheme(MusicRandom, EARLY_THEMES);
}

const char* CWorld::PickMidMapTheme(bool empire)
{
    return empire ? DrawTheme(MusicRandom, MID_EMPIRE_THEMES) : DrawTheme(MusicRandom, MID_THEMES);
}

const char* CWorld::PickEpicMapTheme(bool empire)
{
    return empire ? DrawTheme(MusicRandom, EPIC_EMPIRE_THEMES) : DrawTheme(MusicRandom, EPIC_THEMES);
}

// War outranks the empire distinction, which counts only in peace. Without a local player nothing
// changes, the cue count included.
void CWorld::ChooseMapMusicTheme()
{
    const CPlayer* local = GetLocalPlayer();
    if (local == nullptr) {
        return;
    }
    const char* theme = nullptr;
    if (local->IsAtWarWithAnyMajorFaction()) {
        if (MusicSituation <= 0) {
            theme = MusicRandom.Next() % 2 == 0 ? "EvilSubtle1" : "EvilSubtle2";
        } else if (MusicSituation == 1) {
            theme = MusicRandom.Next() % 2 == 0 ? "EvilSubtle3" : "EvilSubtle2";
        } else if (MusicSituation == 2) {
            theme = DrawTheme(MusicRandom, WAR_THEMES_A);
        } else {
            theme = DrawTheme(MusicRandom, WAR_THEMES_B);
        }
    } else {
        const bool empire = local->IsEmpire();
        if (MusicSituation <= 0) {
            theme = PickEarlyMapTheme(empire);
        } else if (MusicSituation <= 2) {
            theme = PickMidMapTheme(empire);
        } else {
            // One draw decides the table and a second the theme: about one pick in ten is epic,
            // the rest stay with the mid themes.
            theme = MusicRandom.Next() % 10 == 1 ? PickEpicMapTheme(empire) : PickMidMapTheme(empire);
        }
    }
    SetMusicTheme(theme, 1);
}

void CWorld::UpdateTurnMusic()
{
    ++MusicCueCount;
    // Stepping comes before the choice, so a theme chosen in the same call still starts at level
    // 1.
    if (MusicRandom.Next() % 10 == 1) {
        StepMusicArrangement();
    }
    bool choose = false;
    for (const SMusicPhaseTurn& phase : MUSIC_PHASE_TURNS) {
        // The match is exact, so a phase forces a new theme on its first turn only; the situation
        // then stays until the next phase.
        if (TurnNumber == phase.turn) {
            MusicSituation = phase.situation;
            choose = true;
        }
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    // SetMusicTheme zeroes the count, so with a limit of 20 the twentieth update after a theme was
    // set forces another. Compared unsigned, a negative limit becomes huge and in practice never
    // forces one, while 0 forces one at every update.
    if (defs != nullptr && uint32_t(MusicCueCount) >= uint32_t(defs->TurnToForceNewMusic)) {
        choose = true;
    }
    if (choose) {
        ChooseMapMusicTheme();
    }
    UpdateAmbientSound(0);
}
