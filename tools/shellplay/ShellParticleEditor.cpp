/*
 * Turns the state of the open particle editor into text lines for a script to print, and changes
 * nothing in the editor. The main report takes the editor window once, then hands it to four
 * helpers that append to one shared list: the edited effect with its frames, the emitter list's
 * rows, the visible tabs, and the registry's effect of the same name. Another entry point needs no
 * window and describes a registered effect by name alone. Both get the registry text from one
 * helper, so the same effect reads alike in either. Numbers pass through one formatter and missing
 * objects become words such as "none" or "missing", which keeps lines comparable as plain text.
 */
#include "ShellParticleEditor.h"

#include "engine/BeamBlueprint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EffectBlueprint.h"
#include "engine/EffectKeyframeSet.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Editors/ParticleEditor/ParticleEditorColorSubWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorEmitterEntryWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSubWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"

#include <cstdio>

namespace
{
// Two decimals, with the sign dropped only when nothing but zeros is left: -0.004 prints as
// "-0.00" and becomes "0.00", while -0.006 stays "-0.01".
std::string FormatShellParticleNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", double(value));
    // No "-0.00": a value that rounds to zero shows as the editor's 0.00.
    return std::string(text) == "-0.00" ? "0.00" : text;
}

// An index at or past the end reads "none", so an empty list gives "none" for any index. With
// three names, index 2 is the last one that yields a name.
std::string NameOrNone(const std::vector<std::string>& names, uint32_t index)
{
    return index < names.size() ? names[index] : "none";
}

// The fields the emitter and the beam share under the same names.
template <typename TBlueprint>
std::string DescribeShellParticleLook(const TBlueprint& blueprint)
{
    // Works for any type with getters of these names; no common base is needed. The text begins
    // with a comma because it is appended to the name part.
    return ", lifetime " + FormatShellParticleNumber(blueprint.GetEmitterLifetime()) + ", colour " +
           blueprint.GetColorInterpTextureName() + ", shape " + blueprint.GetTextureName() + ", technique " +
           blueprint.GetRenderTechnique() + ", order " + std::to_string(blueprint.GetRenderOrder()) +
           ", visibility " + std::to_string(blueprint.GetVisibility());
}

// A null blueprint is allowed and reads "missing", so callers can pass a lookup's result straight
// in.
std::string DescribeShellParticleBlueprint(CEffectBlueprint* blueprint)
{
    if (blueprint == nullptr) {
        return "missing";
    }
    // Any kind other than beam is labelled "emitter".
    const bool beam = blueprint->GetKind() == CEffectBlueprint::EFFECT_TYPE_BEAM;
    std::string text = std::string(beam ? "beam " : "emitter ") + blueprint->GetInternalName() + " \"" +
                       blueprint->GetDisplayName() + "\"";
    // The label above comes from the stored kind, but the look comes from the object's real class.
    // An object of neither class keeps only its label and names. In the second branch the pointer
    // named beam hides the bool.
    if (const auto* emitter = dynamic_cast<const CEmitterBlueprint*>(blueprint)) {
        text += DescribeShellParticleLook(*emitter);
    } else if (const auto* beam = dynamic_cast<const CBeamBlueprint*>(blueprint)) {
        text += DescribeShellParticleLook(*beam);
    }
    return text;
}

// Appends one summary line and then one line for each frame, in index order.
void DescribeShellParticleEffect(const CParticleEditorWnd& editor, std::vector<std::string>& linesOut)
{
    CEffectSequencerBlueprint* effect = editor.GetEditedEffect();
    // Without an edited effect the current name is still reported, and the frame lines are left
    // out.
    if (effect == nullptr) {
        linesOut.push_back("particleeditor: effect none, current \"" + std::string(editor.GetCurrentEffectName()) +
                           "\"");
        return;
    }
    const CEffectSequencerBlueprint* backup = editor.GetBackupEffect();
    const int32_t tab = editor.GetCurrentTab();
    // A tab value other than these two prints "?" rather than passing for one of them.
    const char* tabName = tab == CParticleEditorWnd::TAB_COLORS      ? "colours"
                          : tab == CParticleEditorWnd::TAB_KEYFRAMES ? "keyframes"
                                                                     : "?";
    linesOut.push_back(
        "particleeditor: effect " + effect->GetName() + " \"" + effect->GetDisplayName() + "\" internal " +
        effect->GetInternalName() + ", repeat " + std::to_string(effect->GetRepeatIndefinitely()) + ", frames " +
        std::to_string(effect->GetFrameCount()) + ", backup " + (backup != nullptr ? backup->GetName() : "none") +
        ", " + (editor.IsHidden(true) ? "hidden" : "shown") + ", return " + std::to_string(editor.GetReturnTarget()) +
        ", tab " + tabName + ", selected " + std::to_string(editor.GetSelectedItem()) + ", counter " +
        std::to_string(editor.GetNameCounter()));
    // A frame holds its blueprint by name, so the name is read first and then looked up in this
    // same effect. An effect with no frames adds no lines here.
    for (size_t i = 0; i < effect->GetFrameCount(); ++i) {
        std::string name;
        effect->GetFrameEffectName(i, name);
        linesOut.push_back("particleeditor: frame " + std::to_string(i) + " " + name + " at " +
                           FormatShellParticleNumber(effect->GetFrameTime(i)) + ": " +
                           DescribeShellParticleBlueprint(effect->FindEffectBlueprint(name.c_str())));
    }
}

// Reads the list's own entries rather than the effect's frames, so the output shows what the list
// holds even where the two differ.
void DescribeShellParticleRows(const CParticleEditorWnd& editor, std::vector<std::string>& linesOut)
{
    const CCustomListBox* list = editor.GetEmitterList();
    if (list == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
        // The cast gives null for an entry of another class, and such an entry is skipped.
        const auto* row = dynamic_cast<const CParticleEditorEmitterEntryWnd*>(list->GetEntry(i));
        if (row == nullptr) {
            continue;
        }
        // The number printed is the row's own index, not its place in the list. Selection is told
        // by comparing pointers, so two rows with equal names are not both marked.
        linesOut.push_back("particleeditor: row " + std::to_string(row->GetIndex()) + " " + row->GetEmitterName() +
                           " start " + FormatShellParticleNumber(row->GetTriggerTime()) + " length " +
                           FormatShellParticleNumber(row->GetDuration()) +
                           (list->GetSelectedEntry() == row ? " selected" : ""));
    }
}

// Which tab is described depends on the sub-windows being visible, not on the editor's current tab
// number. A hidden or absent one adds no line.
void DescribeShellParticleTabs(const CParticleEditorWnd& editor, std::vector<std::string>& linesOut)
{
    const CParticleEditorColorSubWnd* colors = editor.GetColorSubWnd();
    if (colors != nullptr && !colors->IsHidden(true)) {
        // The five switches print in a fixed order: indefinite, depth bias, animated strip, random
        // strip start, local particles. Scripts can tell them apart only by position.
        linesOut.push_back(
            "particleeditor: colours " + NameOrNone(colors->GetColorNames(), colors->GetColorChoice()) + ", shape " +
            NameOrNone(colors->GetShapeNames(), colors->GetShapeChoice()) + ", order " +
            NameOrNone(colors->GetRenderOrderNames(), colors->GetRenderOrderChoice()) + ", technique " +
            NameOrNone(colors->GetTechniqueNames(), colors->GetTechniqueChoice()) + ", visibility " +
            NameOrNone(colors->GetVisibilityNames(), colors->GetVisibilityChoice()) + ", strip " +
            std::to_string(colors->GetTexturesInStrip()) + ", fps " + std::to_string(colors->GetAnimatedStripFPS()) +
            ", switches " + std::to_string(colors->GetIsIndefinite()) + " " +
            std::to_string(colors->GetEnableDepthBias()) + " " + std::to_string(colors->GetAnimatedStrip()) + " " +
            std::to_string(colors->GetAnimatedStripStartRandom()) + " " + std::to_string(colors->GetLocalParticles()));
    }
    const CParticleEditorKeyframesSubWnd* keyframes = editor.GetKeyframesSubWnd();
    // This returns from the whole function, so anything reported after it would be lost while the
    // keyframes tab is hidden.
    if (keyframes == nullptr || keyframes->IsHidden(true)) {
        return;
    }
    const CEffectKeyframeSet* set = keyframes->GetSelectedSet();
    const CEffectBlueprint* blueprint = keyframes->GetBlueprint();
    // Both are needed: the set for its keyframes, the blueprint for the kind that picks the set's
    // short name.
    if (set == nullptr || blueprint == nullptr) {
        linesOut.push_back("particleeditor: keyframes set none");
        return;
    }
    const char* shortName = CParticleEditorKeyframesSubWnd::GetSetShortName(blueprint->GetKind(),
                                                                            keyframes->GetSelectedSetIndex());
    std::string line = std::string("particleeditor: keyframes set ") + (shortName != nullptr ? shortName : "?") +
                       " of " + std::to_string(set->GetCount()) + " keyframes, keyframe " +
                       std::to_string(keyframes->GetSelectedKeyframe()) + ":";
    // A keyframe at 0 with value 1.5 and range 0.25 adds " (0.00, 1.50, 0.25)". An empty set
    // leaves the line ending at the colon.
    for (const SEffectKeyframe& keyframe : set->GetKeyframes()) {
        line += " (" + FormatShellParticleNumber(keyframe.time) + ", " + FormatShellParticleNumber(keyframe.value) +
                ", " + FormatShellParticleNumber(keyframe.randomRange) + ")";
    }
    linesOut.push_back(line);
}

// "NAME: N frames NAME@T ..." of the registry's sequence, or "NAME: none".
std::string DescribeShellRegisteredFrames(const std::string& name)
{
    SmartPtr<CEffectSequencerBlueprint> registered;
    // The smart pointer holds the found sequence until the function returns, while its frames are
    // read.
    registered.Attach(FindEffectSequencer(name.c_str()));
    if (!registered) {
        return name + ": none";
    }
    std::string line = name + ": " + std::to_string(registered->GetFrameCount()) + " frames";
    for (size_t i = 0; i < registered->GetFrameCount(); ++i) {
        std::string frame;
        registered->GetFrameEffectName(i, frame);
        line += " " + frame + "@" + FormatShellParticleNumber(registered->GetFrameTime(i));
    }
    return line;
}

// Looks the effect up by name in the registry, whereas the frame lines read the edited object
// itself, so a script can compare the two. Without an edited effect the current name is used.
void DescribeShellParticleRegistered(const CParticleEditorWnd& editor, std::vector<std::string>& linesOut)
{
    const std::string name = editor.GetEditedEffect() != nullptr ? editor.GetEditedEffect()->GetName()
                                                                 : std::string(editor.GetCurrentEffectName());
    linesOut.push_back("particleeditor: registered " + DescribeShellRegisteredFrames(name));
}
} // namespace

// Lines are appended, so what linesOut already holds stays. On failure nothing is added, and on
// success errorOut is left alone.
bool CShellParticleEditor::Describe(std::vector<std::string>& linesOut, std::string& errorOut)
{
    const CParticleEditorWnd* editor = g_pParticleEditorWnd;
    if (editor == nullptr) {
        errorOut = "there is no particle editor window";
        return false;
    }
    DescribeShellParticleEffect(*editor, linesOut);
    DescribeShellParticleRows(*editor, linesOut);
    DescribeShellParticleTabs(*editor, linesOut);
    DescribeShellParticleRegistered(*editor, linesOut);
    return true;
}

// The prefix is joined to the shared text, so an unknown name X gives "effect X: none".
std::string CShellParticleEditor::DescribeRegisteredEffect(const std::string& name)
{
    return "effect " + DescribeShellRegisteredFrames(name);
}
