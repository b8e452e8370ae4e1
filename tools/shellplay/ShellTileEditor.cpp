/*
 * Reports the tile editor's state as text lines and turns a ground point into a screen pixel for
 * the pointer. Describe starts from the editor window and hands its view to five helpers, which
 * append their lines in a fixed order; AimAtGround starts from the current view and demands that
 * it is shown. Nothing is kept between calls, since both read the global editor pointers each
 * time. Numbers other than whole counts and pixels share one formatter, so equal states print
 * equal text.
 */
#include "ShellTileEditor.h"

#include "ShellWindowPath.h"

#include "engine/Core/SmartPtr.h"
#include "engine/EffectTriggerDef.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// The tile's ground reaches this far past its edge for an aim: the camera
// target may lie beyond the tile, a point a little outside it is a
// player's click too.
constexpr float SHELL_TILE_EDITOR_AIM_LIMIT = 100.0f;

// A number as the transcript shows it: no "-0", at most 3 decimals.
std::string FormatShellTileEditorNumber(double value)
{
    // Tiny values left by float arithmetic become a plain 0: without this, -0.0003 would print as
    // "-0.0003" in one run and perhaps "0" in another.
    if (std::fabs(value) < 0.0005) {
        value = 0.0;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%.3g", value);
    // %.3g keeps 3 significant digits; positions need their whole units.
    if (std::fabs(value) >= 100.0) {
        // For 1234.56 the first format gives "1.23e+03"; this replaces it with "1234.6". Values
        // below 100 keep the first form, such as "12.3" for 12.34.
        std::snprintf(text, sizeof(text), "%.1f", value);
    }
    return text;
}

// Used for positions, rotations, offsets and the camera target alike, so a script can compare them
// as text.
std::string FormatShellTileEditorVector(const SVector3& v)
{
    return "(" + FormatShellTileEditorNumber(v.x) + ", " + FormatShellTileEditorNumber(v.y) + ", " +
           FormatShellTileEditorNumber(v.z) + ")";
}

// Shared by the selection line and the list of objects, so a selected object reads the same in
// both and can be matched by its text.
std::string DescribeShellTileEditorObject(CTileDesignObject& object)
{
    return std::string(object.GetInternalName()) + " at " + FormatShellTileEditorVector(object.GetPosition()) +
           " scale " + FormatShellTileEditorNumber(object.GetScale()) + " rotation " +
           FormatShellTileEditorVector(object.GetRotation()) + " LOD " + std::to_string(object.GetLOD());
}

// A hidden view counts as none, because a pixel aimed at it would land on whatever is on the
// screen instead.
const CTileEditorViewWindow* FindShownTileEditorView()
{
    const CTileEditorViewWindow* view = CurrentTileEditorView;
    return view != nullptr && !view->IsHidden(true) ? view : nullptr;
}

// Writes one line for the design, or "design none". The view is needed as well, for the colours
// the design leaves to it.
void DescribeShellTileEditorDesign(CTileEditorViewWindow& view, std::vector<std::string>& linesOut)
{
    CTileDesign* design = view.GetTileDesign();
    if (design == nullptr) {
        linesOut.push_back("tileeditor: design none");
        return;
    }
    // A clone's name ends in a suffix of its own, unique in the registry
    // and different from run to run: the transcript leaves it out.
    std::string name = design->GetInternalName();
    const size_t marker = name.find(CTileDesignManager::CLONE_MARKER);
    if (marker != std::string::npos) {
        // The cut keeps the marker and drops what follows. With the marker " ^CLONE^ ", "Farm
        // ^CLONE^ 81" has it at 4 and its end at 13, and becomes "Farm ^CLONE^ [unique suffix]". A
        // name that ends right at the marker has nothing to replace and stays whole.
        const size_t end = marker + std::strlen(CTileDesignManager::CLONE_MARKER);
        if (end < name.size()) {
            name = name.substr(0, end) + "[unique suffix]";
        }
    }
    std::string line = std::string("tileeditor: design ") + name + " \"" +
                       design->GetDisplayName() + "\"" + (design->IsClone() != 0 ? " clone" : "") + ", mask " +
                       std::to_string(design->GetSubTileFlags()) + ", decal \"" + design->GetDecalName() + "\"";
    // The building colours the editor sets: the design's, else the view's.
    const SDefColor* table = view.GetColorTable();
    // The slot constants index the view's colour table directly, so a slot added here must also
    // exist in that table.
    for (int32_t slot : {CTileEditorWnd::COLOR_INDEX_PRIMARY, CTileEditorWnd::COLOR_INDEX_SECONDARY,
                         CTileEditorWnd::COLOR_INDEX_ROOF}) {
        // The view's colour is loaded first so that a slot the design does not override still has
        // a value to report; such a slot is tagged "(view)".
        float rgba[4] = {table[slot].r, table[slot].g, table[slot].b, table[slot].a};
        const bool own = design->GetOverrideColor(slot, rgba) != 0;
        char colour[96];
        // Channels run from 0 to 1 and print as 0 to 255, rounded to nearest: 0.5 gives 127.5 and
        // so 128. The %ld matches the long that lround returns.
        std::snprintf(colour, sizeof(colour), ", %s %ld,%ld,%ld,%ld%s", CTileDesign::GetColorSlotName(slot),
                      std::lround(double(rgba[0]) * 255.0), std::lround(double(rgba[1]) * 255.0),
                      std::lround(double(rgba[2]) * 255.0), std::lround(double(rgba[3]) * 255.0),
                      own ? "" : " (view)");
        line += colour;
    }
    linesOut.push_back(line);
}

// Adds the view's line and then the camera's. The origin is in screen pixels, the same base
// AimAtGround adds, so a script's reader can relate the two.
void DescribeShellTileEditorView(CTileEditorViewWindow& view, std::vector<std::string>& linesOut)
{
    int32_t left = 0;
    int32_t top = 0;
    GetWindowScreenOrigin(&view, left, top);
    char line[512];
    // The arguments must keep the order and type of the format, hence the casts. The strings
    // behind the c_str() calls are temporaries that live until this whole statement ends, which is
    // long enough for the call. A line over 511 characters would be cut, not overrun.
    std::snprintf(line, sizeof(line),
                  "tileeditor: view at %d,%d size %u x %u, mode %d, grid %u cells of %s, snap %d, offset %s, "
                  "effect scale %s, terrain %d, LOD filter %d/%d exact %u, bloom %u, markers %zu",
                  int(left), int(top), unsigned(view.GetWidth()), unsigned(view.GetHeight()), int(view.GetMode()),
                  unsigned(view.GetGridCellCount()), FormatShellTileEditorNumber(view.GetGridCellSize()).c_str(),
                  int(view.IsSnapToGrid()), FormatShellTileEditorVector(view.GetOffset()).c_str(),
                  FormatShellTileEditorNumber(view.GetEffectScale()).c_str(), int(view.GetTerrainIndex()),
                  int(view.GetLODFilterLevel()), int(view.GetLODFilterSelection()),
                  unsigned(view.IsLODFilterExact()), unsigned(view.IsBloomOn()), view.GetEffectMarkerCount());
    linesOut.push_back(line);
    const ICamera* camera = view.GetCamera();
    // A missing camera ends only this helper; Describe still goes on to the window, selection and
    // contents.
    if (camera == nullptr) {
        linesOut.push_back("tileeditor: camera none");
        return;
    }
    GFXVector3 target{0.0f, 0.0f, 0.0f};
    camera->GetTarget(&target);
    linesOut.push_back("tileeditor: camera target " +
                       FormatShellTileEditorVector(SVector3{target.x, target.y, target.z}) + " distance " +
                       FormatShellTileEditorNumber(camera->GetZoom()) + " pitch " +
                       FormatShellTileEditorNumber(camera->GetPitch()) + " yaw " +
                       FormatShellTileEditorNumber(camera->GetYaw()));
}

// Reads the window's own controls rather than the view. A missing control or text prints as an
// empty value, while a missing grid prints "none" so that it differs from a grid with 0 entries.
void DescribeShellTileEditorWindow(const CTileEditorWnd& editor, std::vector<std::string>& linesOut)
{
    const MWin* value = editor.GetControl(CTileEditorWnd::CONTROL_TOOLS_VALUE);
    const char* text = value != nullptr ? value->GetText() : nullptr;
    const CCustomListGrid* grid = editor.GetComponentGrid();
    linesOut.push_back("tileeditor: tool " + std::to_string(editor.GetCurrentTool()) + ", tools value \"" +
                       std::string(text != nullptr ? text : "") + "\", grid entries " +
                       (grid != nullptr ? std::to_string(grid->GetEntryCount()) : std::string("none")) +
                       ", LOD override " + std::to_string(editor.GetLODOverride()) + " exclusive " +
                       std::to_string(editor.GetLODExclusive()));
}

// The mode decides which line is written, because the held object serves both a selected object
// and one being placed. A mode whose object or effect is absent falls through to "selected none",
// so exactly one line is added each time.
void DescribeShellTileEditorSelection(CTileEditorViewWindow& view, std::vector<std::string>& linesOut)
{
    CTileDesignObject* held = view.GetHeldObject();
    const int32_t mode = view.GetMode();
    if (mode == CTileEditorViewWindow::MODE_OBJECT_SELECTED && held != nullptr) {
        linesOut.push_back("tileeditor: selected object " + DescribeShellTileEditorObject(*held));
    } else if (mode == CTileEditorViewWindow::MODE_EFFECT_SELECTED && view.GetSelectedEffectEntry() != nullptr) {
        linesOut.push_back("tileeditor: selected effect " +
                           std::string(view.GetSelectedEffectEntry()->GetInternalName()));
    } else if (mode == CTileEditorViewWindow::MODE_PLACING_OBJECT && held != nullptr) {
        linesOut.push_back("tileeditor: placing " + held->GetObjectDefName() + " as " + held->GetInternalName() +
                           ", scale " + FormatShellTileEditorNumber(held->GetScale()));
    } else if (mode == CTileEditorViewWindow::MODE_PLACING_EFFECT) {
        linesOut.push_back("tileeditor: placing effect " + view.GetEffectName());
    } else {
        linesOut.push_back("tileeditor: selected none");
    }
}

// Adds a line for each object and then one for each effect trigger. Without a design it stays
// silent, since the design line has already said "none".
void DescribeShellTileEditorContents(CTileEditorViewWindow& view, std::vector<std::string>& linesOut)
{
    CTileDesign* design = view.GetTileDesign();
    if (design == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < design->GetObjectCount(); ++i) {
        SmartPtr<CTileDesignObject> object;
        object.Attach(design->GetObject(i));
        if (object) {
            // Whether the view shows it: a pick finds only objects with a graphic.
            SmartPtr<CSceneNode> graphic;
            graphic.Attach(object->GetLastGraphic());
            // Three states are kept apart: no graphic at all, a graphic that exists but is hidden,
            // and a visible one. The null test has to come first, as the hidden test reads the
            // graphic.
            linesOut.push_back("tileeditor: object " + DescribeShellTileEditorObject(*object) + " model " +
                               object->GetObjectDefName() +
                               (!graphic ? ", no graphic" : graphic->IsHidden() ? ", graphic hidden" : ", graphic"));
        }
    }
    for (const CEffectTriggerDef* trigger : design->GetEffectTriggers()) {
        if (trigger == nullptr) {
            continue;
        }
        const SEffectTriggerData& data = trigger->GetData();
        // The trigger stores its position as an array; copying it into a vector lets effects print
        // in the same form as objects.
        const SVector3 at{data.localPosition[0], data.localPosition[1], data.localPosition[2]};
        linesOut.push_back("tileeditor: effect " + std::string(trigger->GetInternalName()) + " of " +
                           data.effectName + " at " +
                           FormatShellTileEditorVector(at) + " scale " + FormatShellTileEditorNumber(data.scale));
    }
}
} // namespace

// The pixel is written only on success; on failure errorOut holds the reason and pixelX and pixelY
// keep what the caller had in them.
bool CShellTileEditor::AimAtGround(const std::string& point, int32_t& pixelX, int32_t& pixelY,
                                   std::string& errorOut)
{
    const CTileEditorViewWindow* view = FindShownTileEditorView();
    if (view == nullptr) {
        errorOut = "there is no tile editor view shown to aim at";
        return false;
    }
    float x = 0.0f;
    float z = 0.0f;
    char rest = 0;
    // Exactly two conversions must succeed: "10,-5" gives 2, "10" gives 1, and "10,-5x" gives 3
    // because the last %c catches the leftover. The finite test is needed since %f also reads
    // "nan" and "inf", and a NaN would slip past the limit comparisons. The limit itself is
    // allowed, so 100 passes and 100.5 does not.
    if (std::sscanf(point.c_str(), "%f,%f%c", &x, &z, &rest) != 2 || !std::isfinite(x) || !std::isfinite(z) ||
        std::fabs(x) > SHELL_TILE_EDITOR_AIM_LIMIT || std::fabs(z) > SHELL_TILE_EDITOR_AIM_LIMIT) {
        errorOut = "'" + point + "' is no ground point X,Z within " +
                   FormatShellTileEditorNumber(SHELL_TILE_EDITOR_AIM_LIMIT) + " of the tile's middle";
        return false;
    }
    int32_t windowX = 0;
    int32_t windowY = 0;
    if (!view->GroundToScreen(x, z, &windowX, &windowY)) {
        errorOut = "the tile editor's camera does not show the ground point " + point;
        return false;
    }
    // The view's pixels are its own; the input's are the screen's.
    int32_t left = 0;
    int32_t top = 0;
    GetWindowScreenOrigin(view, left, top);
    // With the view's origin at 200,80 and the point at 340,150 inside it, the pointer goes to
    // 540,230.
    pixelX = left + windowX;
    pixelY = top + windowY;
    return true;
}

// Works on a hidden editor too, as it asks only that the window and its view exist. Both failures
// return before any line is added, so linesOut never holds half a report.
bool CShellTileEditor::Describe(std::vector<std::string>& linesOut, std::string& errorOut)
{
    CTileEditorWnd* editor = g_pTileEditorWnd;
    if (editor == nullptr) {
        errorOut = "there is no tile editor window";
        return false;
    }
    CTileEditorViewWindow* view = editor->GetView();
    if (view == nullptr) {
        errorOut = "the tile editor window has no view";
        return false;
    }
    // Scripts' transcripts depend on this order: the design, the view and camera, the window, the
    // selection, then the contents, whose length varies and which therefore come last.
    DescribeShellTileEditorDesign(*view, linesOut);
    DescribeShellTileEditorView(*view, linesOut);
    DescribeShellTileEditorWindow(*editor, linesOut);
    DescribeShellTileEditorSelection(*view, linesOut);
    DescribeShellTileEditorContents(*view, linesOut);
    return true;
}
