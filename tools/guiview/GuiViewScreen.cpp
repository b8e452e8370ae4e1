#include "tools/guiview/GuiViewScreen.h"

#include "tools/guiview/GuiViewGallery.h"
#include "tools/guiview/GuiViewRunner.h"
#include "tools/guiview/GuiViewTree.h"
#include "tools/guiview/GuiViewViews.h"

#include "game/Screens/TreeViewTestEntryWnd.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/ResourceManager.h"

#include <cstdio>
#include <set>
#include <strings.h>
#include <vector>

namespace
{
// The push button's click, to its owner.
constexpr uint32_t BUTTON_CLICKED = 0x8020;

// The layouts' user type "GuiTestSwatch", registered as a game registers
// its own control classes: a colour sample that shows its painter's image
// and leaves every message to the windows around it.
MWin* MakeSwatch(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    MWin* swatch = new MWin(parent);
    swatch->SetId(id);
    return swatch;
}

// The game's own control types the test screens use, registered here until
// the game registers its controls itself.
void RegisterUserTypes()
{
    static const bool registered = SUCCEEDED(RegisterEFUserType("GuiTestSwatch", &MakeSwatch)) &&
                                   SUCCEEDED(RegisterEFUserType(CMovieWindow::USER_TYPE_NAME, &CMovieWindow::Create));
    (void)registered;
    RegisterTreeViewTestTypes();
}
} // namespace

// The edit-field window of a guiview screen or popup. Its constructor does
// what a game screen's does: the control names (here every record's, in
// the layout's order, so each control has an index), the layout file, the
// cached layout, the controls; the texture pack is queued at once.
class CGuiViewScreen : public classEditFieldWin
{
public:
    CGuiViewScreen(MWin* parent, const std::string& layout, CGuiViewRunner& runner)
        : classEditFieldWin(parent), m_Runner(runner)
    {
        SetName(layout.c_str());
        const std::vector<SLayoutRecord>* records = LoadCachedLayout(layout.c_str());
        uint32_t next = 0;
        if (records != nullptr) {
            for (const SLayoutRecord& record : *records) {
                if (m_ControlNames.find(record.name) == m_ControlNames.end()) {
                    SetControlName(record.name.c_str(), next++);
                }
                if (strcasecmp(record.tag.c_str(), "Checkbox") == 0) {
                    m_Checkboxes.insert(record.name);
                }
            }
        }
        SetLayoutFile(layout.c_str());
        LoadCachedLayout(layout.c_str(), this);
        SetControlsReady(true);
        CreateControlsFromLayout();
        // What a game screen does on its own: each control's text from the
        // screen's string table, under the control's name (a picture
        // frame's entry names its picture: SetLayoutPictures).
        for (const auto& [name, index] : m_ControlNames) {
            MWin* control = GetControl(index);
            const bool picture = control != nullptr && control->GetControlType() == LAYOUT_TYPE_PICTURE_FRAME;
            const char* text = control != nullptr && !picture ? GetString(name.c_str(), 1, 0) : nullptr;
            if (text != nullptr) {
                control->SetText(text);
            }
        }
        if (IsGuiViewGallery(layout)) {
            FillGuiViewGallery(*this);
        }
        if (IsGuiViewViews(layout)) {
            FillGuiViewViews(*this);
        }
        if (IsGuiViewTree(layout)) {
            FillGuiViewTree(*this);
        }
        UseDefaultKeyMap(1);
        SetMessageCallback(&ScreenCallback);
        LoadResources();
    }

    // The edit-field translation, noting first which window the message came
    // from: after it the low half is a control index or, for the screen's
    // own messages, the screen's id, which the transcript must tell apart.
    static intptr_t ScreenCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
    {
        CGuiViewScreen* screen = static_cast<CGuiViewScreen*>(window);
        int32_t index = -1;
        MWin* source = screen->FindControlById(uint16_t(message & 0xFFFF), index);
        if (source == nullptr && IsGuiViewGallery(screen->GetName())) {
            source = FindGuiViewGalleryRow(*screen, uint16_t(message & 0xFFFF));
        }
        if (source == nullptr && IsGuiViewViews(screen->GetName())) {
            source = FindGuiViewViewsWindow(*screen, uint16_t(message & 0xFFFF));
        }
        screen->m_Source = source != nullptr ? source : screen;
        const intptr_t answer = EditFieldCallback(window, message, param, data);
        screen->m_Source = nullptr;
        return answer;
    }

    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override
    {
        // The screen's own id depends on how many windows came before it:
        // only a control's index is the layout's.
        char label[160];
        const std::string row = DescribeGuiViewGalleryRow(m_Source);
        if (m_Source == nullptr || m_Source == this) {
            std::snprintf(label, sizeof(label), "%s", m_Source == this ? "self" : "-");
        } else if (!row.empty()) {
            std::snprintf(label, sizeof(label), "%s", row.c_str());
        } else {
            std::snprintf(label, sizeof(label), "%s #%u", m_Source->GetName().c_str(), message & 0xFFFF);
        }
        if (!IsGuiViewViews(GetName()) || IsGuiViewViewsMessageReported(message)) {
            m_Runner.OnMessage(GetName().c_str(), message, label);
        }
        if (IsGuiViewGallery(GetName())) {
            ReportGuiViewGalleryMessage(*this, m_Source != this ? m_Source : nullptr, message, param, data, m_Runner);
        }
        if (IsGuiViewViews(GetName())) {
            ReportGuiViewViewsMessage(*this, m_Source != this ? m_Source : nullptr, message, param, data, m_Runner);
        }
        // What a game screen does with its checkboxes: a click turns one.
        if ((message >> 16) == BUTTON_CLICKED && m_Source != nullptr && m_Checkboxes.count(m_Source->GetName()) != 0) {
            if (PushButton* box = dynamic_cast<PushButton*>(m_Source)) {
                box->SetChecked(!box->IsCheckedOrHighlighted());
                m_Runner.PrintLine("  checked %s %d", box->GetName().c_str(), box->IsCheckedOrHighlighted() ? 1 : 0);
            }
        }
        m_Source = nullptr;
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }

    // What a game screen does for its pictures, once its pack is in: a
    // picture frame takes no image from its record, its screen gives it
    // one. Here the screen's string table names it under the frame's name:
    // a file of the data folders, else an image of the screen's pack.
    void SetLayoutPictures()
    {
        CResourceManager* resources = CResourceManager::GetGlobal();
        for (const auto& [name, index] : m_ControlNames) {
            auto* frame = dynamic_cast<classEFFrame*>(GetControl(index));
            const char* file = frame != nullptr && frame->GetControlType() == LAYOUT_TYPE_PICTURE_FRAME
                                   ? GetString(name.c_str(), 1, 0)
                                   : nullptr;
            if (file == nullptr || file[0] == '\0') {
                continue;
            }
            if (const char* path = FindResourceFilePath(file)) {
                frame->SetPictureFile(path);
                continue;
            }
            SmartPtr<CTextureWrapper> texture;
            if (resources != nullptr) {
                texture.Attach(resources->GetPackTexture(file, nullptr, false, false));
            }
            if (!texture) {
                std::printf("WARNING: guiview: the picture %s of %s is neither a data file nor in the pack\n", file,
                            name.c_str());
                continue;
            }
            frame->SetPictureTexture(texture.Get(), true);
        }
    }

    int OnAccept(MWin* sender, int32_t command, int32_t phase) override
    {
        m_Runner.PrintLine("  accept %s", GetName().c_str());
        return classEditFieldWin::OnAccept(sender, command, phase);
    }

    int OnCancel(MWin* sender, int32_t command, int32_t phase) override
    {
        m_Runner.PrintLine("  cancel %s", GetName().c_str());
        return classEditFieldWin::OnCancel(sender, command, phase);
    }

private:
    CGuiViewRunner& m_Runner;
    MWin* m_Source = nullptr;   // borrowed, for the one message under way
    std::set<std::string> m_Checkboxes;   // controls of the tag "Checkbox"
};

CGuiViewScreen* CreateGuiViewScreen(MWin* parent, const std::string& layout, CGuiViewRunner& runner)
{
    const std::vector<SLayoutRecord>* records = LoadCachedLayout(layout.c_str());
    if (records == nullptr || records->empty()) {
        std::printf("ERROR: guiview: the layout %s has no records\n", layout.c_str());
        return nullptr;
    }
    RegisterUserTypes();
    // The window tree owns it from here: the shell deletes it with the
    // anchor's children.
    return new CGuiViewScreen(parent, layout, runner);
}

bool ShowGuiViewScreenWhenReady(CGuiViewScreen& screen)
{
    if (!screen.IsHidden(false)) {
        return true;
    }
    if (!screen.AreResourcesLoaded() || screen.PollResources() == 0) {
        return false;
    }
    screen.SetLayoutPictures();
    screen.Show();
    return !screen.IsHidden(false);
}

// Whether the window's own picture, when it has one, is on the device.
bool IsGuiViewPictureLoaded(MWin& window)
{
    // A frame that names a picture waits for it to be handed to its painter.
    const auto* frame = dynamic_cast<const classEFFrame*>(&window);
    const bool named = frame != nullptr && !frame->GetPictureFile().empty();
    CTexturePainter* painter = window.GetPainter();
    if (painter == nullptr) {
        return !named;
    }
    CTextureWrapper* texture = painter->GetStateTexture(LAYOUT_STATE_NORMAL);
    if (texture == nullptr) {
        return !named;
    }
    SmartPtr<IGFXTexture> held;
    held.Attach(texture->GetTexture());
    const bool loaded = bool(held);
    texture->Release();
    return loaded;
}

namespace
{
bool AreGuiViewPicturesLoaded(MWin& window)
{
    if (!IsGuiViewPictureLoaded(window)) {
        return false;
    }
    for (uint32_t i = 0; i < window.GetChildCount(); ++i) {
        MWin* child = window.GetChild(i);
        if (child != nullptr && !AreGuiViewPicturesLoaded(*child)) {
            return false;
        }
    }
    return true;
}
} // namespace

bool AreGuiViewScreenPicturesLoaded(CGuiViewScreen& screen)
{
    return AreGuiViewPicturesLoaded(screen);
}

void TickGuiViewScreen(CGuiViewScreen& screen)
{
    if (IsGuiViewGallery(screen.GetName())) {
        TickGuiViewGallery(screen);
    }
}

void ReportGuiViewScreenChanges(CGuiViewScreen& screen, CGuiViewRunner& runner)
{
    if (IsGuiViewGallery(screen.GetName())) {
        ReportGuiViewGalleryChanges(screen, runner);
    }
    if (IsGuiViewViews(screen.GetName())) {
        ReportGuiViewViewsChanges(screen, runner);
    }
    if (IsGuiViewTree(screen.GetName())) {
        ReportGuiViewTreeChanges(screen, runner);
    }
}

EGuiViewStep RunGuiViewScreenStep(CGuiViewScreen& screen, const std::vector<std::string>& words,
                                  CGuiViewRunner& runner)
{
    if (IsGuiViewViews(screen.GetName())) {
        return RunGuiViewViewsStep(screen, words, runner);
    }
    std::printf("ERROR: guiview: the screen %s has no steps of its own\n", screen.GetName().c_str());
    return EGuiViewStep::Failed;
}

MWin* GetGuiViewScreenWindow(CGuiViewScreen& screen)
{
    return &screen;
}

void BringGuiViewScreenToFront(CGuiViewScreen& screen)
{
    screen.BringToFront(true);
}

MWin* FindGuiViewControl(CGuiViewScreen& screen, const std::string& name)
{
    if (name == screen.GetName()) {
        return &screen;
    }
    return screen.FindDescendantByName(name.c_str());
}

void GetGuiViewImageStates(CGuiViewScreen& screen, std::map<std::string, int32_t>& states)
{
    states.clear();
    for (uint32_t index = 0; index < screen.GetControlCount(); ++index) {
        if (const MWin* control = screen.GetControl(index)) {
            states[control->GetName()] = control->GetImageState();
        }
    }
}
