/*
 * Presents a tutorial step as a status line, an advice message and, for some steps, a marked place
 * on the map. What differs between steps sits in one constant table indexed by the step number,
 * and each objective key is also the root of its message's text keys. The messages are shown
 * first; the world is touched last, and only for a step with a place.
 */
#include "game/Shell/TutorialSteps.h"

#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <string>

namespace
{
constexpr const char* TUTORIAL_STEP_TABLE = "Tutorial";
constexpr const char* TUTORIAL_STEP_MARKER_ICON = "gfx/icons/exclamation_icon.png";
constexpr int32_t TUTORIAL_STEP_REPORT_SHOW = 1;
constexpr int32_t TUTORIAL_STEP_REPORT_CATEGORY = 1;
constexpr int32_t TUTORIAL_STEP_UNCOVER_RADIUS = 2;

// What a step points at on the tutorial map.
struct STutorialPlace
{
    int32_t x;
    int32_t y;
    const char* textKey;
    int32_t reportNumber;
    bool resetEnvironment;
    bool uncover;
};

struct STutorialStep
{
    const char* objective;   // the key of the objective; "<key>_Title" and "<key>_Msg" hold the message
    const char* picture;
    const char* helpPage;    // null: the message has no link
    // Null for a step with nothing to mark on the map.
    const STutorialPlace* place;
};

// The last two values are resetEnvironment and uncover: the outpost tile is only reported, the
// bandits' tile is also uncovered, and the champion's tile is reset as well.
constexpr STutorialPlace OUTPOST_PLACE = {32, 29, "BuildOutpost_EventText", 999, false, false};
constexpr STutorialPlace CHAMPION_PLACE = {35, 31, "RecruitChampion_Title", 990, true, true};
constexpr STutorialPlace BANDITS_PLACE = {39, 36, "KillBandits_Title", 990, false, true};

// The row's position is the step number: 0 is BuildYourFirstCity, 11 is KillBandits. Keep the rows
// and TUTORIAL_STEP_COUNT equal: extra rows do not compile, and missing ones would leave a null
// objective, from which ShowTutorialStep would build a std::string.
constexpr STutorialStep TUTORIAL_STEPS[TUTORIAL_STEP_COUNT] = {
    {"BuildYourFirstCity", "Gfx\\Screens\\SMTutorial_Settle.png", "Tutorial_WelcomeToTheTutorialMap", nullptr},
    {"BuildYourFirstImprovement", "Gfx\\Screens\\SMTutorial_BuildImprovement.png", "Tutorial_FirstBuild", nullptr},
    {"ResearchMining", "Gfx\\Screens\\SMTutorial_ResearchMining.png", "Tutorial_Research", nullptr},
    {"CastCitySpell", "Gfx\\Screens\\SMTutorial_CastCitySpell.png", "Tutorial_Spells", nullptr},
    {"GetGoodieHut", "Gfx\\Screens\\SMTutorial_GetGoodieHut.png", "Tutorial_Goodiehuts", nullptr},
    {"QueuePioneer", "Gfx\\Screens\\SMTutorial_BuildPioneer.png", "Tutorial_FirstTrain", nullptr},
    {"AdjustTaxes", "Gfx\\Screens\\SMTutorial_AdjustTaxes.png", "Tutorial_Economy", nullptr},
    {"BuildPioneer", "Gfx\\Screens\\SMTutorial_Explore.png", nullptr, nullptr},
    {"BuildOutpost", "Gfx\\Screens\\SMTutorial_BuildOutpost.png", "Tutorial_FirstPioneer", &OUTPOST_PLACE},
    {"BuildMine", "Gfx\\Screens\\SMTutorial_BuildMine.png", "Tutorial_Resource", nullptr},
    {"RecruitChampion", "Gfx\\Screens\\SMTutorial_Champion.png", "Tutorial_Recruitment", &CHAMPION_PLACE},
    {"KillBandits", "Gfx\\Screens\\SMTutorial_Bandits.png", "Tutorial_Enemies", &BANDITS_PLACE},
};

const char* TutorialText(const std::string& key)
{
    return GetGameText(TUTORIAL_STEP_TABLE, key.c_str());
}

void PointAtPlace(const STutorialPlace& place)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    world->PostTileReport(place.x, place.y, TutorialText(place.textKey), TUTORIAL_STEP_REPORT_SHOW, place.reportNumber,
                          TUTORIAL_STEP_REPORT_CATEGORY, TUTORIAL_STEP_MARKER_ICON);
    if (place.resetEnvironment) {
        world->ChangeTileEnvironment(place.x, place.y, 0, 1);
    }
    // Without a local player only the uncovering is skipped; the report and the environment change
    // have already been made.
    CPlayer* local = world->GetLocalPlayer();
    if (place.uncover && local != nullptr) {
        local->RevealArea(place.x, place.y, TUTORIAL_STEP_UNCOVER_RADIUS);
    }
}
} // namespace

void ShowTutorialStep(int32_t step)
{
    IGamePresentation& presentation = GetGamePresentation();
    // Both -1 and TUTORIAL_STEP_COUNT itself end here, so moving one past the last step takes the
    // status line away.
    if (step < 0 || step >= TUTORIAL_STEP_COUNT) {
        presentation.HideStatusMessage();
        return;
    }
    const STutorialStep& shown = TUTORIAL_STEPS[step];
    // For step 8 the status line uses "BuildOutpost" and the message "BuildOutpost_Title" and
    // "BuildOutpost_Msg"; then tile 32, 29 gets report 999 with "BuildOutpost_EventText".
    const std::string key = shown.objective;
    presentation.ShowStatusMessage(TutorialText(key));
    // The looked-up texts are borrowed from the tables, which outlive the
    // call; both are taken before either is passed on.
    const char* title = TutorialText(key + "_Title");
    const char* text = TutorialText(key + "_Msg");
    // BuildPioneer is the one row without a help page, so it takes the call that has no link
    // argument.
    if (shown.helpPage != nullptr) {
        presentation.ShowNamedAIMessage(title, text, shown.picture, shown.helpPage);
    } else {
        presentation.ShowAIMessage(title, text, shown.picture);
    }
    if (shown.place != nullptr) {
        PointAtPlace(*shown.place);
    }
}
