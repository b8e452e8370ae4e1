#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CSpinner;

// The particle editor's colours tab ("ParticleEditorColorContextWnd",
// layout ParticalEditorColorSubWnd): the colour and shape files of the
// selected emitter or beam (chosen among the images of the install's
// "Gfx/Effect/Colors" and "Gfx/Effect/Shapes" folders), its render order,
// technique and visibility, the strip's texture count and frame rate and
// five switches. The tab keeps its own copy of the values: the editor loads
// them from the selected blueprint and copies them back before every preview
// restart. Every accepted change asks the editor to restart the preview.
//
// Ownership: made by the particle editor window on its tab sheet, which
// deletes it with its children.
//
// Threads: main thread.
class CParticleEditorColorSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* STRING_TABLE = "ParticalEditorWnd";

    // Titles 0..11; the five choices each as back (the spinner), next and
    // back buttons and value text; the two number entries; the five check
    // boxes; the two pictures.
    static constexpr uint32_t CONTROL_TITLE_FIRST = 0;
    static constexpr uint32_t CONTROL_TITLE_LAST = 11;
    static constexpr uint32_t CONTROL_COLOR_SPINNER = 12;
    static constexpr uint32_t CONTROL_COLOR_VALUE = 15;
    static constexpr uint32_t CONTROL_SHAPE_SPINNER = 16;
    static constexpr uint32_t CONTROL_SHAPE_VALUE = 19;
    static constexpr uint32_t CONTROL_RENDER_ORDER_SPINNER = 20;
    static constexpr uint32_t CONTROL_RENDER_ORDER_VALUE = 23;
    static constexpr uint32_t CONTROL_TECHNIQUE_SPINNER = 24;
    static constexpr uint32_t CONTROL_TECHNIQUE_VALUE = 27;
    static constexpr uint32_t CONTROL_VISIBILITY_SPINNER = 28;
    static constexpr uint32_t CONTROL_VISIBILITY_VALUE = 31;
    static constexpr uint32_t CONTROL_TEXTURES_IN_STRIP = 32;
    static constexpr uint32_t CONTROL_ANIMATED_STRIP_FPS = 33;
    static constexpr uint32_t CONTROL_IS_INDEFINITE = 34;
    static constexpr uint32_t CONTROL_ENABLE_DEPTH_BIAS = 35;
    static constexpr uint32_t CONTROL_ANIMATED_STRIP = 36;
    static constexpr uint32_t CONTROL_ANIMATED_STRIP_START_RANDOM = 37;
    static constexpr uint32_t CONTROL_LOCAL_PARTICLES = 38;
    static constexpr uint32_t CONTROL_SHAPE_PICTURE = 39;
    static constexpr uint32_t CONTROL_COLOR_PICTURE = 40;
    static constexpr uint32_t CONTROL_COUNT = 41;

    static constexpr uint32_t CHECK_BOX_COUNT = 5;

    // Lists the colour and shape images of the install at once.
    explicit CParticleEditorColorSubWnd(MWin* parent);
    ~CParticleEditorColorSubWnd() override;

    // "screens\\ParticalEditorColorSubWnd.zudedo".
    static const char* GetLayoutName();

    // Once: the controls made and bound, the spinners' ranges, the titles'
    // texts, every choice shown, the entries showing "1"; then the window's.
    void Initialize() override;
    // The tab is never opened by the popup manager: it initialises itself
    // on the first poll that finds its layout.
    int PollResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The image files of "<install>/Gfx/Effect/<subFolder>" ("Colors" or
    // "Shapes"), sorted by name: names without the extension, files as
    // "Gfx\\Effect\\<subFolder>\\<file>". Only names longer than four
    // characters ending in ".png" or ".dds" (exactly in that case) count;
    // sub-folders are skipped. Both lists emptied first; left empty when the
    // folder is missing. The root is the program's working directory.
    static void ListEffectImageFiles(const char* subFolder, std::vector<std::string>& names,
                                     std::vector<std::string>& files);
    // The same under another root folder (the tests' own).
    static void ListEffectImageFilesIn(const char* rootFolder, const char* subFolder,
                                       std::vector<std::string>& names, std::vector<std::string>& files);

    // The colour (shape) whose name is the path's file name without folder
    // ('\' or '/') and extension; the first for an empty or null path. A
    // path none of the listed images names is kept: it becomes an extra
    // choice after them, named by that file name and giving back the path
    // as it came (in place of the extra choice an earlier path made), so a
    // blueprint's own file survives the next apply unless another is chosen.
    void SetColorFile(const char* path);
    void SetShapeFile(const char* path);
    // 1..4 stand, any other value shows "Back" (0).
    void SetRenderOrder(int32_t value);
    // The last technique of that name; a name not in the list keeps the
    // choice, brought back into the list when it lies beyond its end.
    void SetTechnique(const char* name);
    // 1 and 2 stand, any other value shows "Always" (0).
    void SetVisibility(int32_t value);
    // Only once initialised: a non-zero value is stored, 0 keeps the shown
    // one.
    void SetTexturesInStrip(int32_t value);
    // Only once initialised: stored and shown as it is, 0 too.
    void SetAnimatedStripFPS(int32_t value);
    // The check box (when it exists) and the stored state.
    void SetIsIndefinite(int32_t value);
    void SetEnableDepthBias(int32_t value);
    void SetAnimatedStrip(int32_t value);
    void SetAnimatedStripStartRandom(int32_t value);
    void SetLocalParticles(int32_t value);
    void ClearTechniques();
    void AddTechnique(const char* name);

    // The file of the spinner's current value; "" without the spinner.
    std::string GetColorFile() const;
    std::string GetShapeFile() const;
    // The technique of the spinner's current value; "" without the spinner
    // or out of the list.
    std::string GetTechnique() const;
    // The spinner's value; 0 without the spinner or from 6 on.
    int32_t GetRenderOrder() const;
    // The spinner's value; 0 without the spinner or from 4 on.
    int32_t GetVisibility() const;
    int32_t GetTexturesInStrip() const { return m_TexturesInStrip; }
    int32_t GetAnimatedStripFPS() const { return m_AnimatedStripFPS; }
    int32_t GetIsIndefinite() const { return m_CheckStates[0]; }
    int32_t GetEnableDepthBias() const { return m_CheckStates[1]; }
    int32_t GetAnimatedStrip() const { return m_CheckStates[2]; }
    int32_t GetAnimatedStripStartRandom() const { return m_CheckStates[3]; }
    int32_t GetLocalParticles() const { return m_CheckStates[4]; }

    const std::vector<std::string>& GetColorNames() const { return m_ColorNames; }
    const std::vector<std::string>& GetColorFiles() const { return m_ColorFiles; }
    const std::vector<std::string>& GetShapeNames() const { return m_ShapeNames; }
    const std::vector<std::string>& GetShapeFiles() const { return m_ShapeFiles; }
    const std::vector<std::string>& GetRenderOrderNames() const { return m_RenderOrderNames; }
    const std::vector<std::string>& GetTechniqueNames() const { return m_TechniqueNames; }
    const std::vector<std::string>& GetVisibilityNames() const { return m_VisibilityNames; }
    // The stored choices (indices into the lists).
    uint32_t GetColorChoice() const { return m_ColorChoice; }
    uint32_t GetShapeChoice() const { return m_ShapeChoice; }
    uint32_t GetRenderOrderChoice() const { return m_RenderOrderChoice; }
    uint32_t GetTechniqueChoice() const { return m_TechniqueChoice; }
    uint32_t GetVisibilityChoice() const { return m_VisibilityChoice; }

    // Borrowed; null before the controls exist or when the layout lacks one.
    CSpinner* GetColorSpinner() const { return m_ColorSpinner; }
    CSpinner* GetShapeSpinner() const { return m_ShapeSpinner; }
    CSpinner* GetRenderOrderSpinner() const { return m_RenderOrderSpinner; }
    CSpinner* GetTechniqueSpinner() const { return m_TechniqueSpinner; }
    CSpinner* GetVisibilitySpinner() const { return m_VisibilitySpinner; }

private:
    // One of the five choices: its spinner, its stored index and its names.
    struct SChoice
    {
        CSpinner** spinner;
        uint32_t* index;
        const std::vector<std::string>* names;
    };
    SChoice GetChoice(uint32_t spinnerControl);

    // fromIndex: the spinner takes the stored index (answers 0); else the
    // stored index takes the spinner's value (answers whether it changed).
    // Then the value text (and for colour and shape the tooltip and the
    // picture) shows the choice. 0 without the spinner.
    int ShowChoice(uint32_t spinnerControl, bool fromIndex);
    // The chosen index of a path among the files (see SetColorFile): the
    // lists cut back to the listed images first, an extra choice appended
    // for a path none of them names.
    static uint32_t ChooseFile(std::vector<std::string>& names, std::vector<std::string>& files, size_t listed,
                               const char* path);
    // The spinner's range 0..count - 1 at step 1.
    static void SetSpinnerRange(CSpinner* spinner, size_t count);
    // An entry's text read as a number (0 and text become 1), stored,
    // shown; the preview restarted when it changed.
    void OnNumberEntered(uint32_t control);
    void ShowNumber(uint32_t control, int32_t value);
    void OnCheckBoxPressed(uint32_t control);
    // Check box 0..4 (controls 34..38) and its stored state.
    void SetCheckState(uint32_t box, int32_t value);
    static void RestartEditorPreview();

    uint32_t m_ColorChoice = 0;
    std::vector<std::string> m_ColorNames;
    std::vector<std::string> m_ColorFiles;
    size_t m_ListedColorCount = 0;               // the images found; an extra choice may follow
    CSpinner* m_ColorSpinner = nullptr;          // control 12; children of the layout
    uint32_t m_ShapeChoice = 0;
    std::vector<std::string> m_ShapeNames;
    std::vector<std::string> m_ShapeFiles;
    size_t m_ListedShapeCount = 0;
    CSpinner* m_ShapeSpinner = nullptr;          // control 16
    uint32_t m_RenderOrderChoice = 0;
    std::vector<std::string> m_RenderOrderNames;
    CSpinner* m_RenderOrderSpinner = nullptr;    // control 20
    uint32_t m_TechniqueChoice = 0;
    std::vector<std::string> m_TechniqueNames;
    CSpinner* m_TechniqueSpinner = nullptr;      // control 24
    uint32_t m_VisibilityChoice = 0;
    std::vector<std::string> m_VisibilityNames;
    CSpinner* m_VisibilitySpinner = nullptr;     // control 28
    int32_t m_TexturesInStrip = 1;
    int32_t m_AnimatedStripFPS = 1;
    MWin* m_CheckBoxes[CHECK_BOX_COUNT] = {nullptr, nullptr, nullptr, nullptr, nullptr};   // controls 34..38
    int32_t m_CheckStates[CHECK_BOX_COUNT] = {0, 0, 0, 0, 0};
    bool m_ControlsMade = false;
};
