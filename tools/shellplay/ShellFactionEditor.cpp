/*
 * Turns the state of the open faction editor into text lines for the script. Run checks that the
 * editor exists, then appends its lines in a fixed order: window state, names, race, crest and
 * points, colours, options, list rows and the scene unit. The small helpers give each missing
 * value a visible word such as "?" or "none", so a line keeps its shape whatever is absent.
 * Nothing is kept between calls; each report is read afresh from g_pCustomizeFactionWnd.
 */
#include "ShellFactionEditor.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/Spinner.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/RaceType.h"
#include "game/Objects/Unit.h"
#include "game/Screens/FrontEnd/CustomizeFactionAbilityEntryWnd.h"
#include "game/Screens/FrontEnd/CustomizeFactionColorEntryWnd.h"
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"
#include "game/Screens/UnitSceneViewWindow.h"

#include <cstdint>
#include <cstdio>

namespace
{
// The packed colour holds alpha in its top byte, then red, green and blue, but is printed with
// alpha last: 0xFF804020 gives "128,64,32,255".
std::string ShellFactionColor(uint32_t color)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%u,%u,%u,%u", (color >> 16) & 0xFFu, (color >> 8) & 0xFFu, color & 0xFFu,
                  (color >> 24) & 0xFFu);
    return text;
}

// Scales each of the four parts from 0..1 to 0..255. Adding 0.5 before the cut to int rounds to
// the nearest: 0.5 becomes 127.5, then 128, while 1.0 becomes 255.5 and is cut to 255. The result
// has the same r,g,b,a order as ShellFactionColor, so the two can be compared.
std::string ShellFactionFraction(const float rgba[4])
{
    char text[48];
    std::snprintf(text, sizeof(text), "%d,%d,%d,%d", int(rgba[0] * 255.0f + 0.5f), int(rgba[1] * 255.0f + 0.5f),
                  int(rgba[2] * 255.0f + 0.5f), int(rgba[3] * 255.0f + 0.5f));
    return text;
}

// A control that is not there gives "?", which tells it apart from a field that is there but
// empty.
std::string ShellFactionFieldText(const CCustomizeFactionWnd& editor, uint32_t control)
{
    const MWin* field = editor.GetControl(control);
    return field != nullptr ? field->GetText() : std::string("?");
}

const char* ShellFactionTabName(int32_t tab)
{
    static const char* const NAMES[] = {"strengths", "weaknesses", "colours", "summary"};
    // The range test must come before the lookup and match the length of NAMES; a fifth tab needs
    // a name there and a new limit here.
    return tab >= 0 && tab < 4 ? NAMES[tab] : "?";
}

// Finds out what each row is by its class, as the list hands out plain entries. An entry of
// neither class still gets an "other" line, so the printed numbers stay the list's own indexes.
void DescribeShellFactionRows(const CCustomizeFactionWnd& editor, std::vector<std::string>& lines)
{
    const CCustomListBox* list = editor.GetOptionList();
    if (list == nullptr) {
        lines.emplace_back("faction: no option list");
        return;
    }
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        const CCustomListBoxEntry* entry = list->GetEntry(index);
        std::string line = "faction: row " + std::to_string(index) + " ";
        if (const auto* ability = dynamic_cast<const CCustomizeFactionAbilityEntryWnd*>(entry)) {
            const char* name = ability->GetOptionName();
            // The sign of the cost alone makes the word: a cost of -2 prints "weakness NAME cost
            // -2", while 0 or more prints as a strength.
            line += std::string(ability->GetCost() < 0 ? "weakness " : "strength ") + (name != nullptr ? name : "?") +
                    " cost " + std::to_string(ability->GetCost()) + (ability->IsChecked() != 0 ? " checked" : "") +
                    (ability->IsLocked() != 0 ? " locked" : "");
        } else if (const auto* colour = dynamic_cast<const CCustomizeFactionColorEntryWnd*>(entry)) {
            line += "colour " + colour->GetColorName() + " index " + std::to_string(colour->GetColorIndex()) +
                    " swatch " + ShellFactionColor(colour->GetSwatchColor());
        } else {
            line += "other";
        }
        lines.push_back(line);
    }
}

// Having a unit and showing it are told apart: the editor may hold a scene unit while its view is
// missing or holds another one.
void DescribeShellFactionScene(const CCustomizeFactionWnd& editor, std::vector<std::string>& lines)
{
    const CUnit* unit = editor.GetSceneUnit();
    if (unit == nullptr) {
        lines.emplace_back("faction: scene unit none");
        return;
    }
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // A result of 0 means the unit gave no colour; the line then says "none" and the zeroes in
    // rgba are not printed.
    const bool coloured = unit->GetColorForDisplay(rgba) != 0;
    const CUnitSceneViewWindow* view = editor.GetSceneView();
    const bool shown = view != nullptr && view->GetUnit() == unit;
    // The made unit type's name ends in a suffix unique to the run.
    std::string type = unit->GetUnitTypeName();
    // For "Dummy_123" the first underscore is at 5, so the first 6 characters stay and the name
    // becomes "Dummy_[unique suffix]". That keeps the line the same from run to run. Names without
    // that prefix are printed whole.
    const size_t suffix = type.find('_');
    if (type.rfind("Dummy_", 0) == 0 && suffix != std::string::npos) {
        type = type.substr(0, suffix + 1) + "[unique suffix]";
    }
    lines.push_back("faction: scene unit " + type + " colour " +
                    (coloured ? ShellFactionFraction(rgba) : std::string("none")) +
                    (shown ? ", in the view" : ", not in the view"));
}
} // namespace

bool CShellFactionEditor::IsFactionEditorCommand(const SScriptCommand& command)
{
    return command.name == "print" && command.words.size() == 1 && command.words[0] == "faction";
}

// The command is not looked at again, so the caller has to ask IsFactionEditorCommand first. Only
// a missing editor is a failure; an editor without a faction reports its first line and "no
// faction" and returns true.
bool CShellFactionEditor::Run(const SScriptCommand& /*command*/, std::vector<std::string>& linesOut,
                              std::string& errorOut)
{
    const CCustomizeFactionWnd* editor = g_pCustomizeFactionWnd;
    if (editor == nullptr) {
        errorOut = "print faction: there is no faction editor";
        return false;
    }
    const char* crestName = CCustomizeFactionWnd::GetCrestName(editor->GetCrestPosition());
    linesOut.push_back("faction: shown " + std::to_string(editor->IsHidden(false) ? 0 : 1) + ", mode " +
                       std::to_string(editor->GetMode()) + ", tab " + std::to_string(editor->GetTab()) + " " +
                       ShellFactionTabName(editor->GetTab()) + ", crest position " +
                       std::to_string(editor->GetCrestPosition()) + " " + (crestName != nullptr ? crestName : "?"));
    const CFactionConfig* faction = editor->GetFaction();
    if (faction == nullptr) {
        linesOut.emplace_back("faction: no faction");
        return true;
    }
    // The first pair is the text now in the edit fields, the second what the faction object holds,
    // so a script can see whether typing has reached the faction.
    linesOut.push_back("faction: fields \"" + ShellFactionFieldText(*editor, CCustomizeFactionWnd::CONTROL_NAME) +
                       "\" short \"" + ShellFactionFieldText(*editor, CCustomizeFactionWnd::CONTROL_SHORT_NAME) +
                       "\"; faction \"" + faction->GetDisplayName() + "\" short \"" + faction->GetShortName() +
                       "\" internal " + faction->GetInternalName());
    // The race is printed from three sources, the faction, the editor and the spinner's selected
    // text, so that a disagreement between them shows.
    const CRaceType* race = editor->GetRace();
    const CSpinner* spinner = editor->GetRaceSpinner();
    const char* spinnerText = spinner != nullptr ? spinner->GetSelectedText() : nullptr;
    linesOut.push_back("faction: allegiance " + faction->GetAllegianceText() + " alignment " +
                       std::to_string(faction->GetAlignmentValue()) + ", race " + faction->GetRaceInternalName() +
                       ", editor race " + (race != nullptr ? race->GetInternalName() : "none") + ", spinner \"" +
                       (spinnerText != nullptr ? spinnerText : "") + "\"");
    SmartPtr<CLogoType> logo;
    logo.Attach(faction->GetLogoType());
    const char* points = editor->GetStaticText(CCustomizeFactionWnd::CONTROL_POINTS_VALUE);
    // The crest's name comes from the faction and its image from the logo type; without a logo
    // type the name is still printed, with image "none".
    linesOut.push_back("faction: crest " + faction->GetPreferredLogoType() + " image " +
                       (logo ? logo->GetMainLogo() : std::string("none")) + ", points " +
                       std::to_string(editor->GetPoints()) + " \"" + (points != nullptr ? points : "") +
                       "\", save " +
                       (editor->IsControlDisabled(CCustomizeFactionWnd::CONTROL_SAVE) ? "disabled" : "enabled"));
    linesOut.push_back("faction: colours faction " +
                       ShellFactionColor(faction->GetPackedColor(CFactionConfig::COLOR_FACTION)) + " skin " +
                       ShellFactionColor(faction->GetPackedColor(CFactionConfig::COLOR_UNIT_SKIN)) + " hair " +
                       ShellFactionColor(faction->GetPackedColor(CFactionConfig::COLOR_UNIT_HAIR)) + " metal " +
                       ShellFactionColor(faction->GetPackedColor(CFactionConfig::COLOR_UNIT_METAL)));
    std::string options;
    // The separator goes in front of each option once some text is there, so "A" and "B" join as
    // "A, B" with none at the end.
    for (const std::string& option : faction->GetAbilityBonusOptionNames()) {
        options += (options.empty() ? "" : ", ") + option;
    }
    linesOut.push_back("faction: options " + (options.empty() ? std::string("none") : options));
    DescribeShellFactionRows(*editor, linesOut);
    DescribeShellFactionScene(*editor, linesOut);
    return true;
}
