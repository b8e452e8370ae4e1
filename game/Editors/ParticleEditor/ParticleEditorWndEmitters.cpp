// The particle editor's emitter list and tabs: one row per frame, the rows'
// and the colours tab's values copied into the effect, the selected emitter
// or beam shown in both tabs, and adding, duplicating and removing emitters
// and beams.

#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"

#include "engine/BeamBlueprint.h"
#include "engine/Core/DebugLog.h"
#include "engine/EffectBlueprint.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/IEffectRenderer.h"
#include "game/Editors/ParticleEditor/ParticleEditorColorSubWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorEmitterEntryWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSubWnd.h"

#include <new>
#include <string>

namespace
{
// Keeps the emitter list, the two tabs and the blueprints of the edited effect in step. Values
// flow out to the windows through FillEmitterList and ShowSelectedEmitter, and back through
// ApplyEmitterListValues and ApplyColorSettings, which RestartPreview calls before it registers
// the effect again. One number ties it all together: a row's index, a slot in m_Blueprints and a
// frame of the effect are the same position, and m_SelectedItem holds it, or -1 for none. Adding,
// duplicating or removing changes the frames, so each is followed by registering, collecting the
// blueprints, restarting the preview and refilling the list.
constexpr const char* PARTICLE_EDITOR_EMITTER_TECHNIQUES[] = {
    "ParticleDefault",
    "ParticleAdditive",
    "ParticleAdditiveExclusive",
    "Particle_XZPlane_Default",
    "Particle_XZPlane_Additive",
    "Particle_XZPlane_AdditiveExclusive",
    "Particle_XYPlane_Default",
    "Particle_XYPlane_Additive",
    "Particle_XYPlane_AdditiveExclusive",
    "Particle_YZPlane_Default",
    "Particle_YZPlane_Additive",
    "Particle_YZPlane_AdditiveExclusive",
};
constexpr const char* PARTICLE_EDITOR_BEAM_TECHNIQUES[] = {"BeamDefault", "BeamAdditive", "BeamAdditiveExclusive"};

// The emitter or the beam behind a blueprint, handed to the visitor (which
// takes either by reference: they share the fields the editor shows); a
// blueprint of another class is not visited. True when visited.
template <typename TVisitor>
bool VisitEmitterOrBeam(CEffectBlueprint* blueprint, TVisitor&& visit)
{
    // A null blueprint fails both casts and returns false, so callers need no test of their own.
    // The visitor is compiled once for each class, so whatever it calls must exist on emitters and
    // beams alike.
    if (auto* emitter = dynamic_cast<CEmitterBlueprint*>(blueprint)) {
        visit(*emitter);
        return true;
    }
    if (auto* beam = dynamic_cast<CBeamBlueprint*>(blueprint)) {
        visit(*beam);
        return true;
    }
    return false;
}
} // namespace

// Throws away the old rows and builds new ones from m_Blueprints, so that list must be collected
// again before this runs. Values typed into the rows but not yet applied are lost.
void CParticleEditorWnd::FillEmitterList()
{
    if (m_EmitterList == nullptr || !m_EditedEffect) {
        return;
    }
    m_EmitterList->RemoveAllEntries();
    if (m_Blueprints.empty()) {
        return;
    }
    for (size_t i = 0; i < m_Blueprints.size(); ++i) {
        CEffectBlueprint* blueprint = m_Blueprints[i].Get();
        auto* row = new (std::nothrow) CParticleEditorEmitterEntryWnd(m_EmitterList);
        // A row that can't be allocated is left out while later rows keep their own index.
        // Position in the list and index can therefore differ, which is why GetRow searches by
        // index.
        if (row == nullptr) {
            continue;
        }
        row->SetIndex(int32_t(i));
        row->SetEmitterName(blueprint->GetInternalName());
        row->SetTriggerTime(m_EditedEffect->GetFrameTime(i));
        // A blueprint of another class still gets a row with its name and trigger time, but no
        // duration or pictures are set.
        VisitEmitterOrBeam(blueprint, [&](auto& shown) {
            row->SetDuration(shown.GetEmitterLifetime());
            row->SetShapePicture(shown.GetTextureName().c_str());
            row->SetColorPicture(shown.GetColorInterpTextureName().c_str());
        });
        m_EmitterList->AddEntry(row, 0, false);
    }
    // With m_SelectedItem at -1 this highlights row 0, yet SelectRow leaves m_SelectedItem itself
    // at -1.
    SelectRow(m_SelectedItem);
    m_EmitterList->RefreshAllEntries();
    m_EmitterList->LayoutRows();
}

// Writes each row's duration, name and trigger time back into the effect. Duration and name belong
// to the blueprint, the trigger time to the frame at the same index.
void CParticleEditorWnd::ApplyEmitterListValues()
{
    if (m_EmitterList == nullptr || m_EmitterList->GetEntryCount() == 0 || !m_EditedEffect) {
        return;
    }
    for (uint32_t r = 0; r < m_EmitterList->GetEntryCount(); ++r) {
        auto* row = dynamic_cast<CParticleEditorEmitterEntryWnd*>(m_EmitterList->GetEntry(r));
        // The negative test comes before the cast to size_t, which would turn -1 into a huge
        // index.
        if (row == nullptr || row->GetIndex() < 0) {
            continue;
        }
        const size_t index = size_t(row->GetIndex());
        if (index < m_Blueprints.size()) {
            CEffectBlueprint* blueprint = m_Blueprints[index].Get();
            VisitEmitterOrBeam(blueprint, [&](auto& edited) { edited.SetEmitterLifetime(row->GetDuration()); });
            // Held as a copy because SetInternalName replaces the blueprint's name, while
            // RenameFrameEffect still needs the old one afterwards.
            const std::string oldName = blueprint->GetInternalName();
            const std::string& newName = row->GetEmitterName();
            if (newName != oldName) {
                // The frames find their blueprint by name: an empty name, or
                // one another emitter or beam has, would lose it.
                SmartPtr<CEffectBlueprint> other;
                other.Attach(m_EditedEffect->FindEffectBlueprint(newName.c_str()));
                // Finding the blueprint itself is no clash. As the lookup ignores letter case,
                // changing "Emitter1" to "emitter1" finds the same blueprint and goes through,
                // while a name held by a different one is refused.
                if (newName.empty() || (other && other.Get() != blueprint)) {
                    EchoDebugMessage("WARNING: CParticleEditorWnd: the name '%s' is empty or taken; '%s' keeps its "
                                     "name",
                                     newName.c_str(), oldName.c_str());
                    // Puts the old name back in the row, so the refused name isn't tried and
                    // logged again on the next apply.
                    row->SetEmitterName(oldName.c_str());
                } else {
                    blueprint->SetDisplayName(newName);
                    blueprint->SetInternalName(newName.c_str(), 1);
                    // The frames still carry the old name at this point. Without this step they
                    // would no longer lead to the renamed blueprint.
                    m_EditedEffect->RenameFrameEffect(oldName.c_str(), newName.c_str());
                }
            }
        }
        m_EditedEffect->SetFrameTime(index, row->GetTriggerTime());
    }
}

// Copies the colours tab into the selected blueprint, but only while that tab is the current one
// and m_ColorTabShows confirms that its values came from this blueprint.
void CParticleEditorWnd::ApplyColorSettings()
{
    if (m_SelectedItem < 0 || size_t(m_SelectedItem) >= m_Blueprints.size() || m_CurrentTab != TAB_COLORS ||
        m_ColorSubWnd == nullptr) {
        return;
    }
    CEffectBlueprint* blueprint = m_Blueprints[size_t(m_SelectedItem)].Get();
    // The tab holds another blueprint's values (or none) until it has shown
    // this one: they must not overwrite it.
    if (blueprint != m_ColorTabShows) {
        return;
    }
    const CParticleEditorColorSubWnd& colors = *m_ColorSubWnd;
    const std::string colorFile = colors.GetColorFile();
    const std::string shapeFile = colors.GetShapeFile();
    const std::string technique = colors.GetTechnique();
    VisitEmitterOrBeam(blueprint, [&](auto& edited) {
        // Without images to choose from (or a technique list) the tab has
        // no choice: the blueprint keeps its own.
        if (!colorFile.empty()) {
            edited.SetColorInterpTextureName(colorFile);
        }
        if (!shapeFile.empty()) {
            edited.SetTextureName(shapeFile);
        }
        edited.SetRenderOrder(colors.GetRenderOrder());
        if (!technique.empty()) {
            edited.SetRenderTechnique(technique);
        }
        edited.SetVisibility(colors.GetVisibility());
        edited.SetTexturesInStrip(colors.GetTexturesInStrip());
        edited.SetIndefinite(colors.GetIsIndefinite());
        edited.SetDepthBias(colors.GetEnableDepthBias());
        edited.SetAnimatedStrip(colors.GetAnimatedStrip());
        edited.SetAnimatedStripFPS(colors.GetAnimatedStripFPS());
        edited.SetAnimatedStripStartRandom(colors.GetAnimatedStripStartRandom());
        edited.SetLocalParticles(colors.GetLocalParticles());
    });
    if (CParticleEditorEmitterEntryWnd* row = GetRow(m_SelectedItem)) {
        row->SetShapePicture(shapeFile.c_str());
        row->SetColorPicture(colorFile.c_str());
    }
}

// Loads the selected blueprint into both tabs, whichever is in front. An index out of range leaves
// both as they were.
void CParticleEditorWnd::ShowSelectedEmitter()
{
    if (m_SelectedItem < 0 || size_t(m_SelectedItem) >= m_Blueprints.size() || !m_EditedEffect) {
        return;
    }
    SmartPtr<CEffectBlueprint>& slot = m_Blueprints[size_t(m_SelectedItem)];
    if (m_KeyframesSubWnd != nullptr) {
        m_KeyframesSubWnd->SetBlueprint(&slot);
        m_KeyframesSubWnd->ResetSelection();
        m_KeyframesSubWnd->FillSetList();
    }
    if (m_ColorSubWnd == nullptr) {
        return;
    }
    CParticleEditorColorSubWnd& colors = *m_ColorSubWnd;
    const bool shown = VisitEmitterOrBeam(slot.Get(), [&](auto& blueprint) {
        // The choices differ by kind, so the list is emptied and refilled before SetTechnique is
        // given the blueprint's own technique.
        colors.ClearTechniques();
        if (blueprint.GetKind() == CEffectBlueprint::EFFECT_TYPE_BEAM) {
            for (const char* technique : PARTICLE_EDITOR_BEAM_TECHNIQUES) {
                colors.AddTechnique(technique);
            }
        } else {
            for (const char* technique : PARTICLE_EDITOR_EMITTER_TECHNIQUES) {
                colors.AddTechnique(technique);
            }
        }
        colors.SetColorFile(blueprint.GetColorInterpTextureName().c_str());
        colors.SetShapeFile(blueprint.GetTextureName().c_str());
        colors.SetRenderOrder(blueprint.GetRenderOrder());
        colors.SetTechnique(blueprint.GetRenderTechnique().c_str());
        colors.SetVisibility(blueprint.GetVisibility());
        colors.SetTexturesInStrip(blueprint.GetTexturesInStrip());
        colors.SetIsIndefinite(blueprint.GetIndefinite());
        colors.SetEnableDepthBias(blueprint.GetDepthBias());
        colors.SetAnimatedStrip(blueprint.GetAnimatedStrip());
        colors.SetAnimatedStripFPS(blueprint.GetAnimatedStripFPS());
        colors.SetAnimatedStripStartRandom(blueprint.GetAnimatedStripStartRandom());
        colors.SetLocalParticles(blueprint.GetLocalParticles());
    });
    // Recorded only once the values are in the tab, since ApplyColorSettings relies on it as
    // permission to write. For a blueprint of another class the marker stays as it was, so the
    // previous values can't be written into this one.
    if (shown) {
        m_ColorTabShows = slot.Get();
    }
}

// Brings one tab to the front and fills it from the selection. The tab constants double as the
// control numbers of the tab buttons, so other values are turned away first.
void CParticleEditorWnd::SelectTab(int32_t tab)
{
    if (tab != TAB_KEYFRAMES && tab != TAB_COLORS) {
        return;
    }
    // Hiding comes before the selection test, so with nothing selected both tabs end up hidden and
    // m_CurrentTab keeps its value.
    HideSubWindows();
    if (m_SelectedItem < 0) {
        return;
    }
    SetControlSelected(uint32_t(tab), true);
    m_CurrentTab = tab;
    // Both sides are cast to the shared base because the conditional needs one common type; a null
    // window stays null and is caught below.
    classEditFieldWin* sub = tab == TAB_KEYFRAMES ? static_cast<classEditFieldWin*>(m_KeyframesSubWnd)
                                                  : static_cast<classEditFieldWin*>(m_ColorSubWnd);
    if (sub != nullptr && sub->PollResources() != 0) {
        sub->Show();
    }
    ShowSelectedEmitter();
}

// Joins the base and m_NameCounter and counts on until the name is free. Emitters and beams share
// the counter, and tried numbers are not reused: from 3, with "Emitter3" taken, it returns
// "Emitter4" and leaves 5, so the next beam tries "Beam5". The effect must exist, as it is used
// here without a test; both callers check it.
std::string CParticleEditorWnd::TakeFreeName(const char* base)
{
    for (;;) {
        const std::string name = std::string(base) + std::to_string(m_NameCounter);
        ++m_NameCounter;
        bool used = false;
        // A name counts as taken even if only a frame holds it, because a new blueprint with that
        // name would be picked up by that frame as well.
        for (const SEffectSequenceFrame& frame : m_EditedEffect->GetFrames()) {
            if (frame.effectName == name) {
                used = true;
                break;
            }
        }
        // A blueprint no frame names yet still owns its name (letter case
        // ignored, as the effect finds its blueprints).
        SmartPtr<CEffectBlueprint> owner;
        owner.Attach(m_EditedEffect->FindEffectBlueprint(name.c_str()));
        if (!used && !owner) {
            return name;
        }
    }
}

// The order matters. The effect is registered before StartPreview starts it by name, running
// effects are cleared before the new one starts or it would be cleared too, and the blueprints are
// collected before the list is built from them. The list is filled with the old m_SelectedItem, so
// callers set the new selection afterwards.
void CParticleEditorWnd::RebuildAfterStructureChange()
{
    RegisterEffectSequencer(m_EditedEffect.Get());
    CollectBlueprints();
    ClearRunningEffects();
    StartPreview();
    FillEmitterList();
}

// Adds a frame at time 0 and a blueprint under the same fresh name, which is the only link between
// the two. The blueprint gets default keyframes before it joins the effect.
void CParticleEditorWnd::AddNewBlueprint(bool beam)
{
    if (!m_EditedEffect) {
        return;
    }
    const std::string name = TakeFreeName(beam ? "Beam" : "Emitter");
    m_EditedEffect->AddFrame(name.c_str(), 0.0f);
    SmartPtr<CDataDefObject> child;
    child.Attach(m_EditedEffect->CreateChild(beam ? CBeamBlueprint::TAG : CEmitterBlueprint::TAG, name.c_str()));
    auto* blueprint = dynamic_cast<CEffectBlueprint*>(child.Get());
    if (blueprint != nullptr) {
        blueprint->SetInternalName(name.c_str(), 0);
        blueprint->SetDisplayName(name);
        if (auto* emitter = dynamic_cast<CEmitterBlueprint*>(blueprint)) {
            emitter->AddDefaultKeyframes();
        } else if (auto* newBeam = dynamic_cast<CBeamBlueprint*>(blueprint)) {
            newBeam->AddDefaultKeyframes();
        }
        m_EditedEffect->AddChild(blueprint);
    }
    RebuildAfterStructureChange();
    HideSubWindows();
    // The empty case is split off because size() is unsigned and 0 - 1 would wrap. With four
    // blueprints the selection becomes 3, the last one.
    m_SelectedItem = m_Blueprints.empty() ? -1 : int32_t(m_Blueprints.size() - 1);
    SelectRow(m_SelectedItem);
    ShowTabButtons(false);
}

void CParticleEditorWnd::AddNewEmitter()
{
    AddNewBlueprint(false);
}

void CParticleEditorWnd::AddNewBeam()
{
    AddNewBlueprint(true);
}

// Gives the copy its own frame with the source's trigger time, and its own name so that later
// edits don't reach the source. The index is checked against the frame count because the source is
// looked up through its frame, not through m_Blueprints.
void CParticleEditorWnd::DuplicateSelected()
{
    if (m_SelectedItem < 0 || !m_EditedEffect || size_t(m_SelectedItem) >= m_EditedEffect->GetFrameCount()) {
        return;
    }
    std::string sourceName;
    m_EditedEffect->GetFrameEffectName(size_t(m_SelectedItem), sourceName);
    SmartPtr<CEffectBlueprint> source;
    source.Attach(m_EditedEffect->FindEffectBlueprint(sourceName.c_str()));
    if (!source) {
        return;
    }
    const bool beam = source->GetKind() == CEffectBlueprint::EFFECT_TYPE_BEAM;
    const std::string name = TakeFreeName(beam ? "Beam" : "Emitter");
    m_EditedEffect->AddFrame(name.c_str(), m_EditedEffect->GetFrameTime(size_t(m_SelectedItem)));
    SmartPtr<CDataDefObject> child;
    child.Attach(m_EditedEffect->CreateChild(beam ? CBeamBlueprint::TAG : CEmitterBlueprint::TAG, name.c_str()));
    // The child was created from the source's kind, so both casts are meant to land on the same
    // class.
    if (auto* emitter = dynamic_cast<CEmitterBlueprint*>(child.Get())) {
        emitter->CopyAllFrom(dynamic_cast<CEmitterBlueprint*>(source.Get()));
    } else if (auto* newBeam = dynamic_cast<CBeamBlueprint*>(child.Get())) {
        newBeam->CopyAllFrom(dynamic_cast<CBeamBlueprint*>(source.Get()));
    }
    if (auto* blueprint = dynamic_cast<CEffectBlueprint*>(child.Get())) {
        // Named after CopyAllFrom, so the fresh name stands whatever the copy wrote.
        blueprint->SetInternalName(name.c_str(), 1);
        blueprint->SetDisplayName(name);
        m_EditedEffect->AddChild(blueprint);
    }
    source.Reset();
    RebuildAfterStructureChange();
    HideSubWindows();
    m_SelectedItem = int32_t(m_EditedEffect->GetFrameCount()) - 1;
    SelectRow(m_SelectedItem);
}

// Takes out the selected frame and ends with no selection. Without an effect manager or renderer
// nothing changes at all; without a valid selection the effect is still registered and the preview
// restarted.
void CParticleEditorWnd::RemoveSelected()
{
    if (GetEffectManager() == nullptr || GetEffectRenderer() == nullptr) {
        return;
    }
    if (m_EditedEffect) {
        if (m_SelectedItem >= 0 && size_t(m_SelectedItem) < m_EditedEffect->GetFrameCount()) {
            // The blueprint goes with its frame unless another frame names it.
            m_EditedEffect->RemoveFrame(size_t(m_SelectedItem));
        }
        RegisterEffectSequencer(m_EditedEffect.Get());
    }
    // Cleared before the list is refilled, because the old index would now mean the following
    // emitter: after frame 2 of five is removed, the former frame 3 sits at 2.
    m_SelectedItem = -1;
    ShowTabButtons(false);
    CollectBlueprints();
    ClearRunningEffects();
    StartPreview();
    FillEmitterList();
    HideSubWindows();
}

// Matches the index stored in the row, not its place in the list, and returns null when no row
// carries it.
CParticleEditorEmitterEntryWnd* CParticleEditorWnd::GetRow(int32_t index) const
{
    if (m_EmitterList == nullptr) {
        return nullptr;
    }
    for (uint32_t r = 0; r < m_EmitterList->GetEntryCount(); ++r) {
        auto* row = dynamic_cast<CParticleEditorEmitterEntryWnd*>(m_EmitterList->GetEntry(r));
        if (row != nullptr && row->GetIndex() == index) {
            return row;
        }
    }
    return nullptr;
}

// Highlights a row and scrolls to it; a negative index falls back to row 0. An index without a row
// leaves the highlight where it was.
void CParticleEditorWnd::SelectRow(int32_t index)
{
    if (m_EmitterList == nullptr || m_EmitterList->GetEntryCount() == 0) {
        return;
    }
    CParticleEditorEmitterEntryWnd* row = GetRow(index < 0 ? 0 : index);
    if (row != nullptr) {
        m_EmitterList->SetSelectedEntry(row, false, false);
        m_EmitterList->ScrollToEntry(row);
    }
}
