// The particle editor's effects: opening one (with its backup copy),
// collecting its blueprints, restoring the backup, a new effect from the
// template, the load dialog, renaming, saving and cancelling.

#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/EffectBlueprint.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/IEffectRenderer.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSubWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/LoadWnd.h"
#include "game/SceneNodes/EditorGuidelinesGraphic.h"
#include "game/SceneNodes/EffectRenderNode.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InterfaceSounds.h"

#include <cstdio>
#include <filesystem>
#include <list>
#include <new>
#include <string>
#include <system_error>

namespace
{
constexpr const char* PARTICLE_EDITOR_SAVE_TEXT_TABLE = "ParticalEditorWnd";
constexpr const char* PARTICLE_EDITOR_SAVE_FAILED_TITLE = "Not Saved";
constexpr const char* PARTICLE_EDITOR_SAVE_FAILED_TEXT = "The effect '%s' could not be saved.";
constexpr int32_t PARTICLE_EDITOR_WORKSHOP_POPUP = 12;
constexpr int32_t PARTICLE_EDITOR_TILE_EDITOR_POPUP = 32;
// The load dialog's buttons: Load (or Save), none, Cancel; a double click
// presses the first.
constexpr int32_t PARTICLE_EDITOR_LOAD_DEFAULT_BUTTON = 2;

// The player is told in a message box (popup 61); the log has the why.
void ReportEffectSaveFailure(const std::string& name)
{
    const char* title = classEditFieldWin::GetTableString(PARTICLE_EDITOR_SAVE_TEXT_TABLE, "SaveFailedTitle", 1, 0);
    const char* format = classEditFieldWin::GetTableString(PARTICLE_EDITOR_SAVE_TEXT_TABLE, "SaveFailed", 1, 0);
    const std::string text = FormatCheckedText(
        "particle effect save failure", format != nullptr ? format : PARTICLE_EDITOR_SAVE_FAILED_TEXT,
        PARTICLE_EDITOR_SAVE_FAILED_TEXT, {SFormatArg::Text(name.c_str())});
    GetGamePresentation().ShowMessageBox(title != nullptr ? title : PARTICLE_EDITOR_SAVE_FAILED_TITLE, text.c_str(),
                                         nullptr, 1);
}

// An unregistered copy of every field of the effect under its registry
// name, with a reference for the caller; null for null.
CEffectSequencerBlueprint* MakeBackupCopy(const CEffectSequencerBlueprint* effect)
{
    if (effect == nullptr) {
        return nullptr;
    }
    auto* copy = new (std::nothrow) CEffectSequencerBlueprint();
    if (copy == nullptr) {
        return nullptr;
    }
    copy->SetTagName(CEffectSequencerBlueprint::TAG);
    copy->SetTypeID(CEffectSequencerBlueprint::TYPE_ID);
    copy->CopyAllFrom(effect);
    copy->SetName(effect->GetName().c_str());
    copy->AddRef();
    return copy;
}

// Whether the registry holds exactly this sequencer under its name.
bool IsRegisteredAs(const CEffectSequencerBlueprint* effect, const std::string& name)
{
    SmartPtr<CEffectSequencerBlueprint> registered;
    registered.Attach(FindEffectSequencer(name.c_str()));
    return registered.Get() == effect;
}

// The three names an effect goes by, set together.
void SetEffectNames(CEffectSequencerBlueprint* effect, const char* name)
{
    effect->SetName(name);
    effect->SetInternalName(name, 1);
    effect->SetDisplayName(name);
}
} // namespace

void CParticleEditorWnd::RebuildEffectNames()
{
    const std::string current = GetCurrentEffectName();
    std::list<std::string> sorted;
    ListEffectSequencerNamesSorted(sorted);
    m_EffectNames.assign(sorted.begin(), sorted.end());
    m_CurrentEffect = 0;
    for (size_t i = 0; i < m_EffectNames.size(); ++i) {
        if (m_EffectNames[i] == current) {
            m_CurrentEffect = uint32_t(i);
            break;
        }
    }
}

void CParticleEditorWnd::ForgetBlueprints()
{
    if (m_KeyframesSubWnd != nullptr) {
        m_KeyframesSubWnd->SetBlueprint(nullptr);
    }
    m_ColorTabShows = nullptr;
    m_Blueprints.clear();
}

int32_t CParticleEditorWnd::SelectEffectByName(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    auto find = [&]() -> int32_t {
        for (size_t i = 0; i < m_EffectNames.size(); ++i) {
            if (m_EffectNames[i] == name) {
                return int32_t(i);
            }
        }
        return -1;
    };
    int32_t index = find();
    if (index < 0) {
        // An effect registered since the names were taken (a user's file).
        RebuildEffectNames();
        index = find();
    }
    if (index < 0) {
        return 0;
    }
    m_CurrentEffect = uint32_t(index);
    ReloadEffect();
    return 1;
}

void CParticleEditorWnd::LoadCurrentEffect()
{
    ForgetBlueprints();
    m_BackupEffect.Reset();
    const std::string name = GetCurrentEffectName();
    // No registered effect at all: the editor stays empty, every edit does
    // nothing.
    if (name.empty()) {
        m_EditedEffect.Reset();
        UpdateControlsEnabled();
        return;
    }
    SmartPtr<CEffectSequencerBlueprint> edited;
    edited.Attach(FindEffectSequencer(name.c_str()));
    if (!edited) {
        edited.Attach(FindOrCreateEffectSequencer(name.c_str()));
    }
    m_EditedEffect = edited;
    SmartPtr<CEffectSequencerBlueprint> backup;
    backup.Attach(MakeBackupCopy(edited.Get()));
    if (backup) {
        backup->SetName(name.c_str());
    }
    m_BackupEffect = backup;
    CollectBlueprints();
    UpdateControlsEnabled();
}

void CParticleEditorWnd::CollectBlueprints()
{
    ForgetBlueprints();
    if (!m_EditedEffect) {
        return;
    }
    // One row per frame, in step with the frames: a frame naming no
    // blueprint of the effect is dropped (the backup copy keeps it, so Cancel
    // still restores the effect exactly).
    for (size_t i = 0; i < m_EditedEffect->GetFrameCount();) {
        std::string name;
        m_EditedEffect->GetFrameEffectName(i, name);
        SmartPtr<CEffectBlueprint> blueprint;
        blueprint.Attach(m_EditedEffect->FindEffectBlueprint(name.c_str()));
        if (!blueprint) {
            EchoDebugMessage("WARNING: CParticleEditorWnd: effect '%s' frame %u names no emitter or beam '%s'; "
                             "the frame is dropped",
                             m_EditedEffect->GetName().c_str(), uint32_t(i), name.c_str());
            m_EditedEffect->RemoveFrame(i);
            continue;
        }
        m_Blueprints.push_back(blueprint);
        ++i;
    }
}

void CParticleEditorWnd::ReloadEffect()
{
    if (GetEffectManager() == nullptr || GetEffectRenderer() == nullptr) {
        return;
    }
    ClearRunningEffects();
    RestoreBackupEffect();
    ForgetBlueprints();
    m_EditedEffect.Reset();
    LoadCurrentEffect();
    m_SelectedItem = -1;
    m_NameCounter = 0;
    ShowTabButtons(false);
    StartPreview();
    FillEmitterList();
    HideSubWindows();
}

void CParticleEditorWnd::RestoreBackupEffect()
{
    if (GetEffectManager() == nullptr || !m_BackupEffect) {
        return;
    }
    RegisterEffectSequencer(m_BackupEffect.Get());
    m_BackupEffect.Reset();
}

void CParticleEditorWnd::CreateNewEffect()
{
    if (!EffectSequencerExists(TEMPLATE_EFFECT_NAME)) {
        return;
    }
    std::string name;
    for (uint32_t n = 1; n != 0; ++n) {
        char text[64];
        std::snprintf(text, sizeof(text), "ParticleEffect_%u", n);
        if (!EffectSequencerExists(text)) {
            name = text;
            break;
        }
    }
    SmartPtr<CEffectSequencerBlueprint> created;
    created.Attach(CloneEffectSequencer(TEMPLATE_EFFECT_NAME, name.c_str(), 1));
    if (!created) {
        return;
    }
    m_EffectNames.push_back(name);
    m_CurrentEffect = uint32_t(m_EffectNames.size() - 1);
    ReloadEffect();
}

void CParticleEditorWnd::OpenAnotherEffect()
{
    OpenLoadWnd(this, CLoadWnd::KIND_PARTICLE_EFFECTS, CLoadWnd::MODE_LOAD, CLoadWnd::ROLE_LOAD,
                CLoadWnd::ROLE_HIDDEN, CLoadWnd::ROLE_CANCEL, PARTICLE_EDITOR_LOAD_DEFAULT_BUTTON, "");
}

void CParticleEditorWnd::OpenSaveEffect()
{
    if (!m_EditedEffect) {
        return;
    }
    OpenLoadWnd(this, CLoadWnd::KIND_PARTICLE_EFFECTS, CLoadWnd::MODE_SAVE, CLoadWnd::ROLE_SAVE,
                CLoadWnd::ROLE_HIDDEN, CLoadWnd::ROLE_CANCEL, PARTICLE_EDITOR_LOAD_DEFAULT_BUTTON,
                m_EditedEffect->GetName().c_str());
}

int32_t CParticleEditorWnd::RenameEffect(const char* name)
{
    if (!m_EditedEffect || name == nullptr || name[0] == '\0') {
        return 0;
    }
    // The name becomes the file name: it must stay inside the effect folder.
    if (!IsPlainFileName(name)) {
        EchoDebugMessage("WARNING: CParticleEditorWnd: '%s' is no plain file name; the effect keeps its name",
                         name);
        ReportEffectSaveFailure(name);
        return 0;
    }
    const std::string oldName = m_EditedEffect->GetName();
    if (oldName != name) {
        // The old name gets its effect back as it was opened, at once: the
        // registry never holds the renamed effect under its old name.
        if (IsRegisteredAs(m_EditedEffect.Get(), oldName)) {
            UnregisterEffectSequencer(oldName.c_str());
        }
        RestoreBackupEffect();
    }
    SetEffectNames(m_EditedEffect.Get(), name);
    if (!m_BackupEffect) {
        // From here on Cancel returns the new name's effect to this state.
        m_BackupEffect.Attach(MakeBackupCopy(m_EditedEffect.Get()));
    }
    RestartPreview();
    RebuildEffectNames();
    for (size_t i = 0; i < m_EffectNames.size(); ++i) {
        if (m_EffectNames[i] == name) {
            m_CurrentEffect = uint32_t(i);
            break;
        }
    }
    return 1;
}

int32_t CParticleEditorWnd::SaveEffect()
{
    PlayButtonClickSound();
    if (!m_EditedEffect) {
        return 0;
    }
    const std::string name = m_EditedEffect->GetName();
    IEffectManager* effects = GetEffectManager();
    const char* folder = effects != nullptr ? effects->GetUserEffectsPath() : nullptr;
    if (folder == nullptr || folder[0] == '\0') {
        EchoDebugMessage("ERROR: CParticleEditorWnd: no user effect folder; effect '%s' not saved", name.c_str());
        ReportEffectSaveFailure(name);
        return 0;
    }
    const std::string path = CEffectSequencerBlueprint::MakeEffectFilePath(folder, name.c_str());
    if (path.empty()) {
        EchoDebugMessage("ERROR: CParticleEditorWnd: effect name '%s' is no plain file name; not saved",
                         name.c_str());
        ReportEffectSaveFailure(name);
        return 0;
    }
    // The user's folder may not have an effect folder yet.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (FAILED(m_EditedEffect->WriteXML(path.c_str(), 1))) {
        EchoDebugMessage("ERROR: CParticleEditorWnd: effect '%s' could not be written to '%s'", name.c_str(),
                         path.c_str());
        ReportEffectSaveFailure(name);
        return 0;
    }
    return 1;
}

int32_t CParticleEditorWnd::SaveEffectAs(const char* name)
{
    if (!m_EditedEffect) {
        return 0;
    }
    const std::string oldName = m_EditedEffect->GetName();
    SmartPtr<CEffectSequencerBlueprint> oldBackup = m_BackupEffect;
    if (RenameEffect(name) == 0) {
        return 0;
    }
    if (SaveEffect() != 0) {
        return 1;
    }
    if (oldName == name) {
        return 0;
    }
    // Back as it was before the rename: the old name holds the edited effect
    // again and the old backup waits for Cancel.
    if (IsRegisteredAs(m_EditedEffect.Get(), name)) {
        UnregisterEffectSequencer(name);
    }
    SetEffectNames(m_EditedEffect.Get(), oldName.c_str());
    RegisterEffectSequencer(m_EditedEffect.Get());
    m_BackupEffect = oldBackup;
    RebuildEffectNames();
    return 0;
}

void CParticleEditorWnd::CancelEditor()
{
    PlayButtonClickSound();
    ClearRunningEffects();
    RestoreBackupEffect();
    // The edits are gone from the registry. The editor lets go of the effect
    // it edited: the next showing opens the registered one afresh (with a
    // new backup copy), so nothing the player discarded comes back.
    ForgetBlueprints();
    m_EditedEffect.Reset();
    m_SelectedItem = -1;
    m_NameCounter = 0;
    if (m_EmitterList != nullptr) {
        m_EmitterList->RemoveAllEntries();
    }
    ShowTabButtons(false);
    HideSubWindows();

    if (m_PreviewViewer != nullptr) {
        m_PreviewViewer->ClearScene(false);
    }
    m_PreviewRenderNode.Reset();
    m_GuideGrid.Reset();
    m_PreviewHandle = EFFECT_HANDLE_NONE;

    const int32_t popup = m_ReturnTarget == RETURN_TO_WORKSHOP      ? PARTICLE_EDITOR_WORKSHOP_POPUP
                          : m_ReturnTarget == RETURN_TO_TILE_EDITOR ? PARTICLE_EDITOR_TILE_EDITOR_POPUP
                                                                    : -1;
    if (popup >= 0) {
        if (GetOrvanePopupManager() != nullptr) {
            SmartPtr<CMessageData> plain(new (std::nothrow) CMessageData());
            QueueGamePopup(popup, plain.Get(), false);
        }
        HideEditor();
    }

    if (IEffectManager* effects = GetEffectManager()) {
        effects->SetPaused(0);
    }
    if (IEffectRenderer* renderer = GetEffectRenderer()) {
        renderer->SetPaused(0);
    }
    SetControlSelected(CONTROL_PAUSE, false);
}
