// The particle editor's colours tab: the colour and shape images, render
// order, technique, visibility, strip numbers and switches of the selected
// emitter or beam.

#include "game/Editors/ParticleEditor/ParticleEditorColorSubWnd.h"

#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/Spinner.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Shell/InterfaceSounds.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
constexpr const char* COLOR_SUB_WND_CLASS = "CParticleEditorColorSubWnd";
constexpr const char* COLOR_FOLDER = "Colors";
constexpr const char* SHAPE_FOLDER = "Shapes";

// The ids are laid out for arithmetic. Each spinner takes four in a row, back, next button, back
// button and value text, so the spinner at 12 has its value at 15, and ShowChoice relies on that
// step of three. The five check boxes run on from 34 to 38, and code finds a box by its distance
// from the first. The titles are 0 to 11, the same numbers that index COLOR_TITLE_KEYS. Moving an
// entry means keeping these runs whole.
constexpr SMapEditorControlName COLOR_CONTROL_NAMES[] = {
    {"Partical_Color_Setting_Title_1", 0},
    {"Partical_Color_Setting_Title_2", 1},
    {"Partical_Color_Setting_Title_3", 2},
    {"Partical_Color_Setting_Title_4", 3},
    {"Partical_Color_Setting_Title_5", 4},
    {"Partical_Color_Custom_Title", 5},
    {"Partical_Color_In_Title", 6},
    {"Partical_Color_In_Title2", 7},
    {"Partical_Color_DepthBias_Title", 8},
    {"Partical_Color_DepthBias_Title2", 9},
    {"Partical_Color_DepthBias_Title3", 10},
    {"Partical_Color_DepthBias_Title4", 11},
    {"Partical_Color_Spinner_Back_1", 12},
    {"Partical_Color_Spinner_Next_Button_1", 13},
    {"Partical_Color_Spinner_Back_Button_1", 14},
    {"Partical_Color_Spinner_Value_1", 15},
    {"Partical_Color_Spinner_Back_2", 16},
    {"Partical_Color_Spinner_Next_Button_2", 17},
    {"Partical_Color_Spinner_Back_Button_2", 18},
    {"Partical_Color_Spinner_Value_2", 19},
    {"Partical_Color_Spinner_Back_3", 20},
    {"Partical_Color_Spinner_Next_Button_3", 21},
    {"Partical_Color_Spinner_Back_Button_3", 22},
    {"Partical_Color_Spinner_Value_3", 23},
    {"Partical_Color_Spinner_Back_4", 24},
    {"Partical_Color_Spinner_Next_Button_4", 25},
    {"Partical_Color_Spinner_Back_Button_4", 26},
    {"Partical_Color_Spinner_Value_4", 27},
    {"Partical_Color_Spinner_Back_5", 28},
    {"Partical_Color_Spinner_Next_Button_5", 29},
    {"Partical_Color_Spinner_Back_Button_5", 30},
    {"Partical_Color_Spinner_Value_5", 31},
    {"Partical_Color_In_Swatch_Value", 32},
    {"Partical_Color_In_Swatch_Value2", 33},
    {"Partical_Color_Custom_Checkbox", 34},
    {"Partical_Color_DepthBias_Checkbox", 35},
    {"Partical_Color_DepthBias_Checkbox2", 36},
    {"Partical_Color_DepthBias_Checkbox3", 37},
    {"Partical_Color_DepthBias_Checkbox4", 38},
    {"Partical_Emitter_Picture", 39},
    {"Partical_Emitter_Swatch_Picture", 40},
};

// The titles' texts, by control 0..11.
constexpr const char* COLOR_TITLE_KEYS[] = {
    "ParticleEditor_ColorSubWnd_Setting1",     "ParticleEditor_ColorSubWnd_Setting2",
    "ParticleEditor_ColorSubWnd_Setting3",     "ParticleEditor_ColorSubWnd_Setting4",
    "ParticleEditor_ColorSubWnd_Setting5",     "ParticleEditor_ColorSubWnd_Setting6",
    "ParticleEditor_ColorSubWnd_Setting7",     "ParticleEditor_ColorSubWnd_FPS",
    "ParticleEditor_ColorSubWnd_DepthBias",    "ParticleEditor_ColorSubWnd_AnimatedStrip",
    "ParticleEditor_ColorSubWnd_AnimatedStripStartRandom", "ParticleEditor_ColorSubWnd_LocalParticles",
};

// The position in the list is the number SetRenderOrder takes and GetRenderOrder answers, so
// "Front" is 4. Sorting or inserting names would change what a stored number means; the same holds
// for the visibility names below.
constexpr const char* RENDER_ORDER_NAMES[] = {"Back", "Mid1", "Mid2", "Mid3", "Front"};
constexpr const char* VISIBILITY_NAMES[] = {"Always", "Map Overlay", "Except Map Overlay"};

// Values the editor loads that stand as they are; any other shows choice 0.
constexpr int32_t RENDER_ORDER_LAST = 4;
constexpr int32_t VISIBILITY_LAST = 2;
// What the getters answer 0 from: values no blueprint field takes.
constexpr int32_t RENDER_ORDER_LIMIT = 6;
constexpr int32_t VISIBILITY_LIMIT = 4;

// Notices the tab takes without acting on them: the pointer's moves and
// clicks, the sliders' and dials' notices and list selections.
constexpr uint32_t COLOR_IGNORED_MESSAGES[] = {0x8004, 0x8006, 0x800A, 0x8017, 0x8023,
                                               0x8056, 0x8057, 0x8301, 0x8405};

// A file name counts when it has a name before one of the two extensions,
// written exactly so: the engine's loaders tell the formats by these.
bool IsEffectImageName(const std::string& name)
{
    // A bare ".png" is four characters and is refused, "a.png" is five and goes on. The test also
    // keeps size() - 4 below from wrapping round.
    if (name.size() <= 4) {
        return false;
    }
    const std::string extension = name.substr(name.size() - 4);
    return extension == ".png" || extension == ".dds";
}

// The install's folder: the shell's working directory, which it made the
// install image's; the process's own without a shell.
std::string GetEffectImageRoot()
{
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        return shell->GetCurrentDirectory();
    }
    // The error_code form does not throw. On failure the root is empty, and the image folders are
    // then looked up relative to the working directory.
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : current.string();
}

std::string ToSlashes(const char* text)
{
    // Null becomes an empty path, since a std::string must not be built from a null pointer.
    std::string path = text != nullptr ? text : "";
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
} // namespace

// The image folders are read once, here, before there are any controls. Choices set before
// Initialize are kept as indexes into these lists and shown when the spinners exist.
CParticleEditorColorSubWnd::CParticleEditorColorSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("ParticleEditorColorContextWnd");
    SetLayoutFile(GetLayoutName());
    m_RenderOrderNames.assign(std::begin(RENDER_ORDER_NAMES), std::end(RENDER_ORDER_NAMES));
    m_VisibilityNames.assign(std::begin(VISIBILITY_NAMES), std::end(VISIBILITY_NAMES));
    ListEffectImageFiles(COLOR_FOLDER, m_ColorNames, m_ColorFiles);
    ListEffectImageFiles(SHAPE_FOLDER, m_ShapeNames, m_ShapeFiles);
    // Marks where the folder's own images end. ChooseFile may add one entry past this point and
    // cuts the lists back to it on its next call.
    m_ListedColorCount = m_ColorNames.size();
    m_ListedShapeCount = m_ShapeNames.size();
}

CParticleEditorColorSubWnd::~CParticleEditorColorSubWnd() = default;

const char* CParticleEditorColorSubWnd::GetLayoutName()
{
    // Static, so that the returned pointer stays valid after the call.
    static const std::string name = "screens\\ParticalEditorColorSubWnd.zudedo";
    return name.c_str();
}

void CParticleEditorColorSubWnd::ListEffectImageFiles(const char* subFolder, std::vector<std::string>& names,
                                                      std::vector<std::string>& files)
{
    ListEffectImageFilesIn(GetEffectImageRoot().c_str(), subFolder, names, files);
}

// Fills two parallel lists: names[i] is what the tab shows for files[i]. With the root "D:/Game"
// and the folder "Colors", an image Glow.png gives the name "Glow" and the file
// "Gfx\Effect\Colors\Glow.png". The file has no root in it, so it does not depend on where the
// install lies.
void CParticleEditorColorSubWnd::ListEffectImageFilesIn(const char* rootFolder, const char* subFolder,
                                                        std::vector<std::string>& names,
                                                        std::vector<std::string>& files)
{
    // Cleared before any return, so a null or missing folder leaves both lists empty and not with
    // old entries.
    names.clear();
    files.clear();
    const std::string sub = ToSlashes(subFolder);
    if (sub.empty()) {
        return;
    }
    std::string root = ToSlashes(rootFolder);
    // An empty root gets no slash: "/Gfx/Effect/" would start at the top of the file system, while
    // "Gfx/Effect/" stays relative.
    if (!root.empty() && root.back() != '/') {
        root += '/';
    }
    const std::filesystem::path folder = root + "Gfx/Effect/" + sub;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return;
    }
    // The file system's order differs between machines; the choices a
    // saved effect is shown with must not.
    std::vector<std::string> found;
    // A failing step ends the walk without throwing, and what was found until then is still
    // listed.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Has its own error, so that one entry whose type cannot be read does not end the walk.
        // Such an entry counts as no folder and is judged by its name.
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            continue;
        }
        found.push_back(it->path().filename().string());
    }
    std::sort(found.begin(), found.end());
    // subFolder cannot be null here: null gives an empty sub, which returned above. The paths are
    // built with backslashes although the search used slashes.
    std::string prefix = "Gfx\\Effect\\" + std::string(subFolder) + "\\";
    std::replace(prefix.begin(), prefix.end(), '/', '\\');
    for (const std::string& name : found) {
        if (!IsEffectImageName(name)) {
            continue;
        }
        // Both lists grow together, past the filter; a push to one alone would pair the names
        // after it with the wrong files.
        files.push_back(prefix + name);
        names.push_back(name.substr(0, name.size() - 4));
    }
}

// Runs once. It names the controls, loads the layout if there is none yet, makes the controls and
// keeps pointers to the spinners and check boxes. Then it shows the state the tab already holds,
// since choices and check states may have been set before there was a control to show them.
void CParticleEditorColorSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // Not MakeMapEditorControls: it would take the spinners' step buttons
    // from their spinners.
    for (const SMapEditorControlName& control : COLOR_CONTROL_NAMES) {
        SetControlName(control.name, control.id);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    const char* names[std::size(COLOR_CONTROL_NAMES)];
    for (size_t i = 0; i < std::size(COLOR_CONTROL_NAMES); ++i) {
        names[i] = COLOR_CONTROL_NAMES[i].name;
    }
    WarnMissingControls(COLOR_SUB_WND_CLASS, names, uint32_t(std::size(names)), nullptr);

    // The cast gives null for a control that is missing or of another kind. SetSpinnerRange,
    // ShowChoice and the getters test for that, so an incomplete layout loses a spinner but does
    // not crash.
    m_ColorSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_COLOR_SPINNER));
    m_ShapeSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_SHAPE_SPINNER));
    m_RenderOrderSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_RENDER_ORDER_SPINNER));
    m_TechniqueSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_TECHNIQUE_SPINNER));
    m_VisibilitySpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_VISIBILITY_SPINNER));
    // Ranges are set before ShowChoice below puts the kept indexes into the spinners. A technique
    // list that is still empty gives 0 to 0 here, and SetTechnique sets the range again once the
    // list is filled.
    SetSpinnerRange(m_ColorSpinner, m_ColorNames.size());
    SetSpinnerRange(m_ShapeSpinner, m_ShapeNames.size());
    SetSpinnerRange(m_RenderOrderSpinner, m_RenderOrderNames.size());
    SetSpinnerRange(m_TechniqueSpinner, m_TechniqueNames.size());
    SetSpinnerRange(m_VisibilitySpinner, m_VisibilityNames.size());

    // box is the index shared by m_CheckBoxes, m_CheckStates and the numbers the setters pass to
    // SetCheckState.
    for (uint32_t box = 0; box < CHECK_BOX_COUNT; ++box) {
        MWin* control = GetControl(CONTROL_IS_INDEFINITE + box);
        m_CheckBoxes[box] = control;
        if (control == nullptr) {
            continue;
        }
        // A check box inside a frame of the layout still tells this tab.
        control->SetOwner(this);
        if (auto* button = dynamic_cast<PushButton*>(control)) {
            button->EnableHoverImage(false);
            button->SetChecked(m_CheckStates[box] != 0);
            button->SetHighlighted(m_CheckStates[box] != 0);
        }
    }

    // The title's id is also its index in COLOR_TITLE_KEYS, so the run of title ids must not
    // outgrow that array.
    for (uint32_t title = CONTROL_TITLE_FIRST; title <= CONTROL_TITLE_LAST; ++title) {
        if (GetControl(title) != nullptr) {
            SetStaticText(title, GetTableString(STRING_TABLE, COLOR_TITLE_KEYS[title], 0, 0));
        }
    }

    for (uint32_t spinner : {CONTROL_COLOR_SPINNER, CONTROL_SHAPE_SPINNER, CONTROL_RENDER_ORDER_SPINNER,
                             CONTROL_TECHNIQUE_SPINNER, CONTROL_VISIBILITY_SPINNER}) {
        ShowChoice(spinner, true);
    }

    for (uint32_t entry : {CONTROL_TEXTURES_IN_STRIP, CONTROL_ANIMATED_STRIP_FPS}) {
        if (MWin* field = GetControl(entry)) {
            field->SetFlags(EntryField::FLAG_INTEGER_ONLY);
        }
    }
    // ShowNumber returns early until this is set, so it has to come before the two calls below.
    m_ControlsMade = true;
    ShowNumber(CONTROL_TEXTURES_IN_STRIP, m_TexturesInStrip);
    ShowNumber(CONTROL_ANIMATED_STRIP_FPS, m_AnimatedStripFPS);
    classEditFieldWin::Initialize();
}

int CParticleEditorColorSubWnd::PollResources()
{
    // The tab sits on the editor's tab sheet and is never opened by the
    // popup manager: it makes its controls once its layout is there.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

// Splits a message into its code and, from the low 16 bits, the control it concerns. The answer is
// 1 for a notice the tab takes and 0 for one it leaves. Clicks on buttons other than the check
// boxes are taken too, without effect.
intptr_t CParticleEditorColorSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                   uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    if (code == MWIN_BUTTON_CLICKED) {
        if (index >= CONTROL_IS_INDEFINITE && index <= CONTROL_LOCAL_PARTICLES) {
            OnCheckBoxPressed(index);
        }
        return 1;
    }
    if (code == EntryField::MSG_ENTER) {
        if (index == CONTROL_TEXTURES_IN_STRIP || index == CONTROL_ANIMATED_STRIP_FPS) {
            OnNumberEntered(index);
            return 1;
        }
        return 0;
    }
    if (code == CSpinner::MSG_CHANGED) {
        // GetChoice answers the address of the spinner's member, so null here means that the
        // control is none of the five, not that its spinner is missing.
        if (GetChoice(index).spinner == nullptr) {
            return 0;
        }
        // data 1: the program chose the value, which clicks nothing.
        if (data == 0) {
            PlaySmallButtonSound();
        }
        // Takes the spinner's value over into the stored index. A notice for the value already
        // stored answers 0, so the effect does not start over for nothing.
        if (ShowChoice(index, false) != 0) {
            RestartEditorPreview();
        }
        return 1;
    }
    for (uint32_t ignored : COLOR_IGNORED_MESSAGES) {
        if (code == ignored) {
            return 1;
        }
    }
    return 0;
}

// Ties a spinner's id to its pointer, stored index and name list, so that ShowChoice serves the
// five alike. The addresses are those of the members themselves: writing through index changes the
// tab's state.
CParticleEditorColorSubWnd::SChoice CParticleEditorColorSubWnd::GetChoice(uint32_t spinnerControl)
{
    switch (spinnerControl) {
    case CONTROL_COLOR_SPINNER:
        return {&m_ColorSpinner, &m_ColorChoice, &m_ColorNames};
    case CONTROL_SHAPE_SPINNER:
        return {&m_ShapeSpinner, &m_ShapeChoice, &m_ShapeNames};
    case CONTROL_RENDER_ORDER_SPINNER:
        return {&m_RenderOrderSpinner, &m_RenderOrderChoice, &m_RenderOrderNames};
    case CONTROL_TECHNIQUE_SPINNER:
        return {&m_TechniqueSpinner, &m_TechniqueChoice, &m_TechniqueNames};
    case CONTROL_VISIBILITY_SPINNER:
        return {&m_VisibilitySpinner, &m_VisibilityChoice, &m_VisibilityNames};
    default:
        return {nullptr, nullptr, nullptr};
    }
}

// Works in two directions. With fromIndex the stored index goes into the spinner and the answer is
// 0; without it the spinner's value goes into the index, and the answer is 1 if that changed it.
// Either way the text beside the spinner, and for colours and shapes the tool tip and picture,
// then follow the index.
int CParticleEditorColorSubWnd::ShowChoice(uint32_t spinnerControl, bool fromIndex)
{
    const SChoice choice = GetChoice(spinnerControl);
    // Before Initialize the spinner is null. The setters have stored the index by then, and
    // Initialize calls again to show it.
    if (choice.spinner == nullptr || *choice.spinner == nullptr) {
        return 0;
    }
    CSpinner* spinner = *choice.spinner;
    int changed = 0;
    if (fromIndex) {
        spinner->SetValue(int32_t(*choice.index));
    } else {
        // Raised to 0 before the cast: -1 would turn into 4294967295 as an index.
        const uint32_t value = uint32_t(std::max(spinner->GetValue(), 0));
        changed = value != *choice.index ? 1 : 0;
        *choice.index = value;
    }
    const std::vector<std::string>& names = *choice.names;
    // An index past the list, as with an empty technique list, shows an empty text instead of
    // reading beyond the end.
    const char* name = *choice.index < names.size() ? names[*choice.index].c_str() : "";
    // The value text sits beside the spinner's back, three controls on.
    const uint32_t valueText = spinnerControl + 3;
    if (GetControl(valueText) != nullptr) {
        SetStaticText(valueText, name);
    }
    if (spinnerControl == CONTROL_COLOR_SPINNER || spinnerControl == CONTROL_SHAPE_SPINNER) {
        const bool color = spinnerControl == CONTROL_COLOR_SPINNER;
        const std::vector<std::string>& files = color ? m_ColorFiles : m_ShapeFiles;
        const uint32_t picture = color ? CONTROL_COLOR_PICTURE : CONTROL_SHAPE_PICTURE;
        if (GetControl(valueText) != nullptr) {
            SetControlToolTipText(valueText, name, TOOLTIP_WINDOW_BASIC);
        }
        if (GetControl(picture) != nullptr) {
            // Tested against the files, not the names, because it is the file list that is read
            // here.
            if (*choice.index < files.size()) {
                SetPictureFrame(picture, files[*choice.index].c_str(), false);
            } else {
                // Without images nothing is chosen: a stale picture would
                // claim a choice.
                SetPictureFrameTexture(picture, nullptr, true);
            }
        }
    }
    return changed;
}

// Finds the list entry for a blueprint's path, or adds one, and answers its index. With 12 listed
// images "Gfx\Effect\Colors\Glow.png" is looked up as "Glow"; if no name matches, the path becomes
// entry 12, and the next call cuts the lists back to 12. The length can change either way, so
// callers must set the spinner's range afterwards.
uint32_t CParticleEditorColorSubWnd::ChooseFile(std::vector<std::string>& names, std::vector<std::string>& files,
                                                size_t listed, const char* path)
{
    // The smaller of the two sizes, so that resize can only cut and never pads the list with empty
    // names.
    names.resize(std::min(names.size(), listed));
    files.resize(std::min(files.size(), listed));
    if (path == nullptr || path[0] == '\0') {
        return 0;
    }
    std::string base = path;
    // The folders go before the extension is looked for; otherwise a dot in a folder's name, as in
    // "a.b/c", would be taken for the start of the extension.
    const size_t separator = base.find_last_of("\\/");
    if (separator != std::string::npos) {
        base.erase(0, separator + 1);
    }
    // A name without extension is taken whole.
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos) {
        base.erase(dot);
    }
    // Tests i before lowering it, because a size_t cannot go below zero: three names are visited
    // as 2, 1, 0, an empty list not at all.
    for (size_t i = names.size(); i-- > 0;) {
        if (names[i] == base) {
            return uint32_t(i);
        }
    }
    // Another folder's image, or one since deleted: the first listed image
    // in its place would rewrite the blueprint on the next apply.
    names.push_back(base.empty() ? std::string(path) : base);
    // The path is kept exactly as given, so GetColorFile or GetShapeFile hands the same text back
    // while this entry is chosen.
    files.emplace_back(path);
    return uint32_t(names.size() - 1);
}

// Five entries give 0 to 4; one entry and none both give 0 to 0. The count is capped before the
// cast so that it fits an int32_t.
void CParticleEditorColorSubWnd::SetSpinnerRange(CSpinner* spinner, size_t count)
{
    if (spinner == nullptr) {
        return;
    }
    // An empty list still shows choice 0 (with no name): a range that ends
    // below its start would be turned round to -1..0.
    const int32_t last = count > 0 ? int32_t(std::min<size_t>(count, INT32_MAX)) - 1 : 0;
    spinner->SetNumericRange(0, last, 1, false);
}

// The order matters: ChooseFile may lengthen or shorten the list, the range must follow it, and
// then the index can be shown. Before Initialize the last two steps do nothing and the choice is
// kept. SetShapeFile works the same way.
void CParticleEditorColorSubWnd::SetColorFile(const char* path)
{
    m_ColorChoice = ChooseFile(m_ColorNames, m_ColorFiles, m_ListedColorCount, path);
    SetSpinnerRange(m_ColorSpinner, m_ColorNames.size());
    ShowChoice(CONTROL_COLOR_SPINNER, true);
}

void CParticleEditorColorSubWnd::SetShapeFile(const char* path)
{
    m_ShapeChoice = ChooseFile(m_ShapeNames, m_ShapeFiles, m_ListedShapeCount, path);
    SetSpinnerRange(m_ShapeSpinner, m_ShapeNames.size());
    ShowChoice(CONTROL_SHAPE_SPINNER, true);
}

void CParticleEditorColorSubWnd::SetRenderOrder(int32_t value)
{
    // 4 shows "Front"; 0, -1 and 7 show "Back".
    m_RenderOrderChoice = value >= 1 && value <= RENDER_ORDER_LAST ? uint32_t(value) : 0;
    ShowChoice(CONTROL_RENDER_ORDER_SPINNER, true);
}

// Call it after ClearTechniques and AddTechnique, since the range is taken from the list as it
// stands now. A null or unknown name keeps the present choice as long as the list reaches that
// far: with three techniques choice 2 stays and choice 7 becomes 0.
void CParticleEditorColorSubWnd::SetTechnique(const char* name)
{
    SetSpinnerRange(m_TechniqueSpinner, m_TechniqueNames.size());
    bool found = false;
    if (name != nullptr) {
        for (size_t i = m_TechniqueNames.size(); i-- > 0;) {
            if (m_TechniqueNames[i] == name) {
                m_TechniqueChoice = uint32_t(i);
                found = true;
                break;
            }
        }
    }
    // A choice kept from a longer list (an emitter's after a beam's three)
    // would name no technique and write an empty one into the blueprint.
    if (!found && m_TechniqueChoice >= m_TechniqueNames.size()) {
        m_TechniqueChoice = 0;
    }
    ShowChoice(CONTROL_TECHNIQUE_SPINNER, true);
}

void CParticleEditorColorSubWnd::SetVisibility(int32_t value)
{
    m_VisibilityChoice = value >= 1 && value <= VISIBILITY_LAST ? uint32_t(value) : 0;
    ShowChoice(CONTROL_VISIBILITY_SPINNER, true);
}

// A call before Initialize is dropped, unlike the choices and check states, which are kept for
// later.
void CParticleEditorColorSubWnd::SetTexturesInStrip(int32_t value)
{
    if (!IsInitialized()) {
        return;
    }
    // A blueprint that leaves it unset (0) keeps what the tab shows.
    if (value != 0) {
        m_TexturesInStrip = value;
    }
    ShowNumber(CONTROL_TEXTURES_IN_STRIP, m_TexturesInStrip);
}

void CParticleEditorColorSubWnd::SetAnimatedStripFPS(int32_t value)
{
    if (!IsInitialized()) {
        return;
    }
    // A 0 is taken and shown here, unlike in SetTexturesInStrip; it turns into 1 when the user
    // confirms the field.
    m_AnimatedStripFPS = value;
    if (GetControl(CONTROL_ANIMATED_STRIP_FPS) != nullptr) {
        char text[24];
        std::snprintf(text, sizeof(text), "%ld", long(value));
        SetEntryField(CONTROL_ANIMATED_STRIP_FPS, text, 0);
    }
}

// The number passed on is the box's distance from CONTROL_IS_INDEFINITE. The four setters below
// follow the order of the check box ids, 1 to 4.
void CParticleEditorColorSubWnd::SetIsIndefinite(int32_t value)
{
    SetCheckState(0, value);
}

void CParticleEditorColorSubWnd::SetEnableDepthBias(int32_t value)
{
    SetCheckState(1, value);
}

void CParticleEditorColorSubWnd::SetAnimatedStrip(int32_t value)
{
    SetCheckState(2, value);
}

void CParticleEditorColorSubWnd::SetAnimatedStripStartRandom(int32_t value)
{
    SetCheckState(3, value);
}

void CParticleEditorColorSubWnd::SetLocalParticles(int32_t value)
{
    SetCheckState(4, value);
}

// box must be below CHECK_BOX_COUNT; it is not tested here. The value is kept even without a
// button, and Initialize shows it later. The highlight follows the check mark, as it does there.
void CParticleEditorColorSubWnd::SetCheckState(uint32_t box, int32_t value)
{
    m_CheckStates[box] = value;
    if (auto* button = dynamic_cast<PushButton*>(m_CheckBoxes[box])) {
        button->SetChecked(value != 0);
        button->SetHighlighted(value != 0);
    }
}

// Leaves the spinner's range and the chosen index as they were, so SetTechnique has to follow once
// the new names are added.
void CParticleEditorColorSubWnd::ClearTechniques()
{
    m_TechniqueNames.clear();
}

void CParticleEditorColorSubWnd::AddTechnique(const char* name)
{
    // Null is added as an empty name, so the positions of the techniques after it do not shift.
    m_TechniqueNames.emplace_back(name != nullptr ? name : "");
}

// Answers from the spinner, not from the stored index, so there is no file before the controls are
// made. A value outside the list, as when no images were found, also gives an empty string.
std::string CParticleEditorColorSubWnd::GetColorFile() const
{
    if (m_ColorSpinner == nullptr) {
        return std::string();
    }
    const int32_t value = m_ColorSpinner->GetValue();
    return value >= 0 && size_t(value) < m_ColorFiles.size() ? m_ColorFiles[size_t(value)] : std::string();
}

std::string CParticleEditorColorSubWnd::GetShapeFile() const
{
    if (m_ShapeSpinner == nullptr) {
        return std::string();
    }
    const int32_t value = m_ShapeSpinner->GetValue();
    return value >= 0 && size_t(value) < m_ShapeFiles.size() ? m_ShapeFiles[size_t(value)] : std::string();
}

std::string CParticleEditorColorSubWnd::GetTechnique() const
{
    if (m_TechniqueSpinner == nullptr) {
        return std::string();
    }
    const int32_t value = m_TechniqueSpinner->GetValue();
    // The list may have been cleared or refilled since the spinner was last set, so the value is
    // tested against its present length.
    return value >= 0 && size_t(value) < m_TechniqueNames.size() ? m_TechniqueNames[size_t(value)]
                                                                 : std::string();
}

// Reads the spinner too: a value given to SetRenderOrder before the controls exist is not answered
// until they do. GetVisibility behaves alike.
int32_t CParticleEditorColorSubWnd::GetRenderOrder() const
{
    if (m_RenderOrderSpinner == nullptr) {
        return 0;
    }
    const int32_t value = m_RenderOrderSpinner->GetValue();
    return value >= 0 && value < RENDER_ORDER_LIMIT ? value : 0;
}

int32_t CParticleEditorColorSubWnd::GetVisibility() const
{
    if (m_VisibilitySpinner == nullptr) {
        return 0;
    }
    const int32_t value = m_VisibilitySpinner->GetValue();
    return value >= 0 && value < VISIBILITY_LIMIT ? value : 0;
}

// Reads the field, makes a usable number of it, and stores and shows that. "12x" gives 12 and
// "abc" gives 0, which becomes 1; negative numbers pass. HandleMessage calls this for the two
// number fields alone, so a control that is not the strip count is the frame rate.
void CParticleEditorColorSubWnd::OnNumberEntered(uint32_t control)
{
    int32_t& stored = control == CONTROL_TEXTURES_IN_STRIP ? m_TexturesInStrip : m_AnimatedStripFPS;
    const char* text = GetEntryFieldText(control);
    long value = 0;
    if (text != nullptr) {
        value = std::strtol(text, nullptr, 10);
        // A long can be wider than the stored int32_t: 3000000000 becomes 2147483647 here instead
        // of wrapping in the cast below.
        value = std::clamp<long>(value, INT32_MIN, INT32_MAX);
    }
    // Neither number means anything at 0: a strip of no textures, a strip
    // that never moves on.
    if (value == 0) {
        value = 1;
    }
    // Has to be compared before stored is overwritten, as it refers to the member itself.
    const bool changed = int32_t(value) != stored;
    stored = int32_t(value);
    // Shown even when nothing changed, so that the field loses what was typed: with 1 stored, an
    // entered "0" turns back into "1" and the preview runs on.
    ShowNumber(control, stored);
    if (changed) {
        RestartEditorPreview();
    }
}

void CParticleEditorColorSubWnd::ShowNumber(uint32_t control, int32_t value)
{
    // m_ControlsMade is tested, not IsInitialized, because Initialize calls this before its base
    // class's Initialize has run.
    if (!m_ControlsMade || GetControl(control) == nullptr) {
        return;
    }
    char text[24];
    std::snprintf(text, sizeof(text), "%d", value);
    SetEntryField(control, text, 0);
}

// control must be one of the check boxes, which HandleMessage makes sure of; the subtraction would
// wrap for a smaller id.
void CParticleEditorColorSubWnd::OnCheckBoxPressed(uint32_t control)
{
    PlaySmallButtonSound();
    const uint32_t box = control - CONTROL_IS_INDEFINITE;
    // Toggles from the stored state, not from what the button shows. Any value other than 0 counts
    // as on, so a stored 5 goes to 0 and the next press gives 1.
    SetCheckState(box, m_CheckStates[box] != 0 ? 0 : 1);
    RestartEditorPreview();
}

// Reached from what the user does to a spinner, number field or check box. The setters do not call
// it, so filling the tab from a blueprint does not restart the preview for each value. Without an
// editor window it does nothing.
void CParticleEditorColorSubWnd::RestartEditorPreview()
{
    if (g_pParticleEditorWnd != nullptr) {
        g_pParticleEditorWnd->RestartPreview();
    }
}
