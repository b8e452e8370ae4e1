// The tile editor window's file side: a new editable design, the load and
// save dialog, saving the shown design under a chosen name and showing a
// design in the view. The editor never edits a registered design in place:
// the view shows the unregistered editable design or a clone.

#include "game/Editors/TileEditor/TileEditorWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/MessageData.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/Map/SubTileData.h"
#include "game/Screens/FrontEnd/LoadWnd.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/IGamePresentation.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignGraphicKey.h"
#include "game/TileDesigns/TileDesignManager.h"

#include <cstring>
#include <string>

namespace
{
// The load dialog as the editor asks it: tile designs; the buttons Load (or
// Save), Delete and Cancel; a double click presses the third.
constexpr int32_t TILE_EDITOR_LOAD_ROLE_DELETE = CLoadWnd::ROLE_DELETE;
constexpr int32_t TILE_EDITOR_LOAD_ROLE_CANCEL = CLoadWnd::ROLE_CANCEL;
constexpr int32_t TILE_EDITOR_LOAD_DEFAULT_BUTTON = 2;

// The marks of the editors' own designs in their internal names.
constexpr const char* TILE_EDITOR_OWN_DESIGN_MARKS[] = {"_mapeditortd", "tb_editable_tiledesign"};

constexpr const char* TILE_EDITOR_SAVE_FAILED_TITLE = "Not Saved";
constexpr const char* TILE_EDITOR_SAVE_FAILED_TEXT = "The tile design '%s' could not be saved.";

// What the design was before a save changed it, for a save that fails.
struct STileEditorKeptDesign
{
    std::string internalName;
    std::string displayName;
    std::string lowResShadow;
    std::string highResShadow;
    int32_t core = 0;
    int32_t clone = 0;
    bool registered = false;
};

STileEditorKeptDesign KeepTileEditorDesign(CTileDesign* design)
{
    STileEditorKeptDesign kept;
    kept.internalName = design->GetInternalName();
    kept.displayName = design->GetDisplayName();
    kept.lowResShadow = design->GetLowResShadow();
    kept.highResShadow = design->GetHighResShadow();
    kept.core = design->IsCore();
    kept.clone = design->IsClone();
    CTileDesign* listed = FindTileDesign(kept.internalName.c_str());
    kept.registered = listed == design;
    if (listed != nullptr) {
        listed->Release();
    }
    return kept;
}

void RestoreTileEditorDesign(CTileDesign* design, const STileEditorKeptDesign& kept)
{
    design->SetInternalName(kept.internalName.c_str(), 1);
    design->SetDisplayName(kept.displayName);
    design->SetLowResShadow(kept.lowResShadow);
    design->SetHighResShadow(kept.highResShadow);
    design->SetCore(kept.core);
    design->SetClone(kept.clone);
    if (kept.registered) {
        CTileDesignManager::RegisterTileDesign(design, 0);
    }
}

// The player is told in a message box (popup 61); the log has the why.
void ReportTileDesignSaveFailure(const std::string& name)
{
    const char* title = classEditFieldWin::GetTableString("TileEditorWnd", "SaveFailedTitle", 1, 0);
    const char* format = classEditFieldWin::GetTableString("TileEditorWnd", "SaveFailed", 1, 0);
    const std::string text =
        FormatCheckedText("tile design save failure", format != nullptr ? format : TILE_EDITOR_SAVE_FAILED_TEXT,
                          TILE_EDITOR_SAVE_FAILED_TEXT, {SFormatArg::Text(name.c_str())});
    GetGamePresentation().ShowMessageBox(title != nullptr ? title : TILE_EDITOR_SAVE_FAILED_TITLE, text.c_str(),
                                         nullptr, 1);
}
} // namespace

void CTileEditorWnd::NewDesign()
{
    if (m_View == nullptr) {
        return;
    }
    // Made before the shown design is dropped: a design that cannot be made
    // leaves the old one on show.
    CTileDesign* design = CTileDesignManager::CreateTileDesign(CTileEditorViewWindow::GetEditableDesignName(),
                                                               CTileEditorViewWindow::GetNewDesignDisplayName(), 0);
    if (design == nullptr) {
        EchoDebugMessage("WARNING: CTileEditorWnd: no new tile design could be made; the shown one stays");
        return;
    }
    m_View->ResetTileDesign(false);
    // The creation reference passes to the view.
    m_View->LoadTileDesign(design);
    SetTileSizeButtons(false);
    m_View->SetTileQuadrants(15);
}

void CTileEditorWnd::OpenLoadDesign()
{
    OpenLoadWnd(this, CLoadWnd::KIND_TILE_DESIGNS, CLoadWnd::MODE_LOAD, CLoadWnd::ROLE_LOAD,
                TILE_EDITOR_LOAD_ROLE_DELETE, TILE_EDITOR_LOAD_ROLE_CANCEL, TILE_EDITOR_LOAD_DEFAULT_BUTTON, "");
}

void CTileEditorWnd::OpenSaveDesign()
{
    OpenLoadWnd(this, CLoadWnd::KIND_TILE_DESIGNS, CLoadWnd::MODE_SAVE, CLoadWnd::ROLE_SAVE,
                TILE_EDITOR_LOAD_ROLE_DELETE, TILE_EDITOR_LOAD_ROLE_CANCEL, TILE_EDITOR_LOAD_DEFAULT_BUTTON, "");
}

void CTileEditorWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr) {
        return;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    const auto* answer = dynamic_cast<const CLoadWndReturnMessage*>(data);
    if (answer == nullptr) {
        return;
    }
    switch (answer->GetAction()) {
    case CLoadWndReturnMessage::ACTION_LOAD: {
        SmartPtr<CCoreRefCount> object(answer->GetEntryObject());
        if (auto* design = dynamic_cast<CTileDesign*>(object.Get())) {
            LoadDesignIntoView(design);
        }
        break;
    }
    case CLoadWndReturnMessage::ACTION_SAVE:
        SaveDesignAs(answer->GetText().c_str());
        break;
    default:
        // A delete answer: the editor deletes no design file.
        break;
    }
}

int32_t CTileEditorWnd::SaveDesign()
{
    const CLoadWnd* dialog = GetLoadWnd();
    const char* typed = dialog != nullptr ? dialog->GetTypedName() : nullptr;
    return SaveDesignAs(typed);
}

int32_t CTileEditorWnd::SaveDesignAs(const char* chosenName)
{
    if (m_View == nullptr) {
        return 0;
    }
    SmartPtr<CTileDesign> design(m_View->GetTileDesign());
    if (!design) {
        return 0;
    }
    const std::string name = chosenName != nullptr ? chosenName : "";
    // A name no file can have, or no folder for the user's designs, is told
    // before anything changes.
    if (name.empty() || CTileDesignManager::MakeTileDesignPath(name, false).empty()) {
        EchoDebugMessage("WARNING: Failed to save out tile design %s", name.c_str());
        ReportTileDesignSaveFailure(name);
        return 0;
    }
    const STileEditorKeptDesign kept = KeepTileEditorDesign(design.Get());
    if (kept.registered) {
        CTileDesignManager::UnlistTileDesign(design.Get());
    }
    // Registered as a clone of the chosen name: the registry's writer then
    // puts the file in place first and only afterwards retires a design of
    // that name, so a write that fails leaves the registry as it was. Never
    // a core design: the user's folder takes the file.
    std::string cloneName = name + CTileDesignManager::CLONE_MARKER;
    AppendUniqueSuffix(cloneName);
    design->SetInternalName(cloneName.c_str(), 1);
    design->SetClone(1);
    design->SetDisplayName(name);
    design->SetCore(0);
    const std::string shadow = CTileDesignManager::GetBaseName(name) + "_shadow.png";
    design->SetLowResShadow(shadow);
    design->SetHighResShadow(shadow);
    int saved = 0;
    if (CTileDesignManager::RegisterTileDesign(design.Get(), 0) != 0) {
        saved = CTileDesignManager::SaveTileDesign(cloneName.c_str(), 1, 0);
        if (saved == 0) {
            CTileDesignManager::UnlistTileDesign(design.Get());
        }
    }
    if (saved == 0) {
        RestoreTileEditorDesign(design.Get(), kept);
        EchoDebugMessage("WARNING: Failed to save out tile design %s", name.c_str());
        ReportTileDesignSaveFailure(name);
        return 0;
    }
    // The shadow of what was written, once its file is in place.
    CTileDesignManager::GenerateShadowDecal(design.Get());
    LoadDesignIntoView(design.Get());
    return 1;
}

void CTileEditorWnd::LoadDesignIntoView(CTileDesign* design)
{
    if (m_View == nullptr || design == nullptr) {
        return;
    }
    SmartPtr<CTileDesign> editable;
    editable.Attach(FindTileDesign(CTileEditorViewWindow::GetEditableDesignName()));
    CTileDesign* shown = nullptr;
    if (design == editable.Get()) {
        design->AddRef();
        shown = design;
    } else {
        const STileDesignLighting lighting = GetDefaultTileDesignLighting();
        CTileDesignManager::CloneTileDesign(shown, design, m_View->GetColorTable(), nullptr, &lighting);
    }
    if (shown == nullptr) {
        EchoDebugMessage("WARNING: CTileEditorWnd: tile design %s could not be shown", design->GetInternalName());
        return;
    }
    const uint32_t quadrants = shown->GetSubTileFlags();
    // The reference passes to the view.
    m_View->LoadTileDesign(shown);
    SetTileSizeButtons(CountSubTiles(quadrants) == 1);
}

void CTileEditorWnd::RefreshDesignGraphic()
{
    if (m_View != nullptr) {
        m_View->RefreshTileDesignGraphic();
    }
}

bool CTileEditorWnd::IsEditorTileDesignName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    for (const char* mark : TILE_EDITOR_OWN_DESIGN_MARKS) {
        if (std::strstr(name, mark) != nullptr) {
            return true;
        }
    }
    return false;
}
