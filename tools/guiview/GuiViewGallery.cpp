#include "tools/guiview/GuiViewGallery.h"

#include "tools/guiview/GuiViewRunner.h"

#include "engine/Core/Vector3.h"
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/Dial.h"
#include "engine/GUI/EdgeScroll.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/Graph.h"
#include "engine/GUI/ListBox.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MaskedPictureFrame.h"
#include "engine/GUI/PieBar.h"
#include "engine/GUI/PieGraph.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/SimpleComboBox.h"
#include "engine/GUI/SlideShowFrame.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/ToolTipWin.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The layout every row of the custom list and the grid is made from.
constexpr const char* ROW_LAYOUT = "ControlGalleryRow";
constexpr int32_t ROW_LAYOUT_WIDTH = 200;
constexpr int32_t CELL_MARGIN = 4;
// How many numbered texts of a kind the string table may hold.
constexpr int MAX_ITEMS = 32;
// The crawl's timer step: the same on every machine, whatever the frame took.
constexpr uintptr_t CRAWL_TICK_MS = 16;
// The gliding slider and the slideshow move on by this much after each
// command instead of by the machine's time, so that their pictures are
// the same on every machine.
constexpr uint32_t COMMAND_TICK_MS = 100;
constexpr int32_t DIAL_SNAP_DEGREES = 45;

// The messages the gallery's controls send, as they reach the screen.
constexpr uint32_t ENTRY_CHANGED = 0x802D;
constexpr uint32_t ENTRY_ENTER = 0x802C;
constexpr uint32_t SLIDER_CHANGED = 0x8301;
constexpr uint32_t SCROLLED = 0x8023;
constexpr uint32_t LIST_CURRENT = 0x802E;
constexpr uint32_t LIST_SELECTED = 0x802F;
constexpr uint32_t LIST_RIGHT_SELECTED = 0x8041;
constexpr uint32_t ROW_CLICKED = 0x8400;
constexpr uint32_t ROW_RANGE = 0x8403;
constexpr uint32_t ROWS_SCROLLED = 0x8404;
constexpr uint32_t ROW_SELECTED = 0x8405;
constexpr uint32_t SPINNER_CHANGED = 0x8050;
constexpr uint32_t COMBO_CHOSEN = 0x8045;
constexpr uint32_t LEFT_CLICK = 0x8006;
constexpr uint32_t TICK = 0x8042;
constexpr uint32_t DIAL_TURNED = 0x8056;
constexpr uint32_t START_CRAWL = 0x8043;

// What the transcript said last of the states no message reports.
struct SGalleryState
{
    bool crawling = false;
    std::string toolTip = "-";
    int32_t glide = -1;
    std::string slide;
    std::string edge = "0 0";
    int32_t slice = -1;
    bool slidesStarted = false;
};
SGalleryState s_Gallery;

// The screen's text of that name, "" when the table has none.
std::string Text(classEditFieldWin& screen, const std::string& name)
{
    const char* text = screen.GetString(name.c_str(), 1, 0);
    return text != nullptr ? text : "";
}

// "PREFIX1", "PREFIX2", ... while the table has them.
std::vector<std::string> NumberedTexts(classEditFieldWin& screen, const char* prefix)
{
    std::vector<std::string> texts;
    for (int i = 1; i <= MAX_ITEMS; ++i) {
        const std::string text = Text(screen, prefix + std::to_string(i));
        if (text.empty()) {
            break;
        }
        texts.push_back(text);
    }
    return texts;
}

template <typename T>
T* Find(classEditFieldWin& screen, const char* name)
{
    return dynamic_cast<T*>(screen.FindDescendantByName(name));
}

// The control's index on the screen; -1 when it has none.
int32_t IndexOf(classEditFieldWin& screen, const char* name)
{
    MWin* control = screen.FindDescendantByName(name);
    int32_t index = -1;
    if (control != nullptr) {
        screen.FindControlById(control->GetId(), index);
    }
    return index;
}

void FillEntryFields(classEditFieldWin& screen)
{
    for (const char* name : {"NameField", "CountField", "RatioField", "PinField", "NoteField"}) {
        const int32_t index = IndexOf(screen, name);
        if (index >= 0) {
            screen.SetEntryField(uint32_t(index), Text(screen, name).c_str(), 0);
        }
    }
    if (const int32_t pin = IndexOf(screen, "PinField"); pin >= 0) {
        screen.SetEntryFieldPrivate(uint32_t(pin), true);
    }
    if (const int32_t note = IndexOf(screen, "NoteField"); note >= 0) {
        screen.SetEntryFieldReadOnly(uint32_t(note), true);
    }
}

// A row of the custom list or the grid from the row layout: its name, and
// its number on the right when the row is wide enough. The row and its
// background take the size the list's entry record gives its rows.
CCustomListBoxEntry* MakeRow(CCustomListBox& list, const std::string& name, int32_t number)
{
    auto* row = new CCustomListBoxEntry(&list);
    if (FAILED(row->LoadRowLayout(ROW_LAYOUT))) {
        delete row;
        return nullptr;
    }
    row->SetEntryId(number);
    const uint16_t width = uint16_t(list.GetRowWidth());
    const uint16_t height = uint16_t(list.GetRowHeight());
    row->SetSize(width, height);
    if (MWin* background = row->GetChildCount() > 0 ? row->GetChildAt(0) : nullptr) {
        background->SetSize(width, height);
    }
    if (MWin* text = row->FindDescendantByName("RowName")) {
        text->SetText(name.c_str());
    }
    if (MWin* value = row->FindDescendantByName("RowValue")) {
        value->SetText(std::to_string(number * 125).c_str());
    }
    // A cell narrower than the row shows its name alone.
    if (width < ROW_LAYOUT_WIDTH) {
        for (const char* part : {"RowIcon", "RowValue"}) {
            if (MWin* window = row->FindDescendantByName(part)) {
                window->Hide(false);
            }
        }
        if (MWin* text = row->FindDescendantByName("RowName")) {
            text->SetPosition(CELL_MARGIN, text->GetY());
            text->SetSize(uint16_t(std::max(width - 2 * CELL_MARGIN, 1)), uint16_t(text->GetHeight()));
        }
    }
    return row;
}

// The gliding slider and the slideshow take the GUI's update ticks from the
// gallery alone (ReportGuiViewGalleryChanges): the ticks of the machine's
// clock are swallowed.
intptr_t GlideCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if ((message >> 16) == TICK) {
        return 1;
    }
    return CAnimatedSlider::CAnimatedSliderCallback(window, message, param, data);
}

intptr_t SlidesCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if ((message >> 16) == TICK) {
        return 1;
    }
    return CSlideShowFrame::SlideShowCallback(window, message, param, data);
}

// The gliding slider follows the stepped one, at the gallery's pace.
void GlideTo(classEditFieldWin& screen, int32_t value)
{
    if (auto* glide = Find<CAnimatedSlider>(screen, "GlideSlider")) {
        glide->SetAnimating(true);
        glide->SetValueAnimated(value, false);
        glide->SetMessageCallback(&GlideCallback);
    }
}

void FillSliders(classEditFieldWin& screen)
{
    if (auto* volume = Find<Slider>(screen, "VolumeSlider")) {
        // Five stops: 0, 25, 50, 75, 100.
        volume->SetRange(100, 5);
        volume->SetValue(0);
    }
    GlideTo(screen, 0);
    if (auto* dial = Find<CDial>(screen, "VolumeDial")) {
        dial->SetSnapAngle(float(DIAL_SNAP_DEGREES));
        dial->SetPointerColor(0xFFE0C060);
    }
    if (const int32_t load = IndexOf(screen, "LoadBar"); load >= 0) {
        screen.SetControlValue(uint32_t(load), 40);
    }
}

void FillRowLists(classEditFieldWin& screen)
{
    const std::vector<std::string> items = NumberedTexts(screen, "RowItem");
    if (auto* list = Find<CCustomListBox>(screen, "RowList")) {
        // Several rows only with Shift or Ctrl; a click on a selected row
        // takes it back.
        list->SetSelectionFlags(CCustomListBox::SELECT_MULTIPLE | CCustomListBox::SELECT_TOGGLE |
                                CCustomListBox::SELECT_MULTIPLE_ADDITIVE);
        list->SetHoverTracking(true);
        for (size_t i = 0; i < items.size(); ++i) {
            if (CCustomListBoxEntry* row = MakeRow(*list, items[i], int32_t(i + 1))) {
                list->AddEntry(row, 0, false);
            }
        }
        list->RefreshLayout(true);
    }
    if (auto* grid = Find<CCustomListGrid>(screen, "RowGrid")) {
        // Five cells: two a line, the fifth alone on the third.
        for (size_t i = 0; i < items.size() && i < 5; ++i) {
            if (CCustomListBoxEntry* row = MakeRow(*grid, items[i].substr(0, 3), int32_t(i + 1))) {
                grid->AddEntry(row, 0, false);
            }
        }
        grid->RefreshLayout(true);
    }
}

// The numbered texts in order, valued 1, 2, ...; the texts added.
std::vector<std::string> AddItems(classEditFieldWin& screen, ListBox& list, const char* prefix)
{
    const std::vector<std::string> items = NumberedTexts(screen, prefix);
    for (size_t i = 0; i < items.size(); ++i) {
        list.AddItem(items[i].c_str(), int32_t(i + 1), ListBox::PLACE_END, 0, 0);
    }
    return items;
}

void FillTextLists(classEditFieldWin& screen)
{
    if (auto* list = Find<ListBox>(screen, "TextList")) {
        AddItems(screen, *list, "TextItem");
    }
    if (auto* notes = Find<ListBox>(screen, "NoteList")) {
        AddItems(screen, *notes, "NoteItem");
    }
    if (auto* fruits = Find<ListBox>(screen, "FruitList")) {
        const std::vector<std::string> items = AddItems(screen, *fruits, "Fruit");
        fruits->SelectItemAt(0, false);
        if (auto* combo = Find<CSimpleComboBox>(screen, "FruitCombo"); combo != nullptr && !items.empty()) {
            if (MWin* text = combo->FindDescendantByName("FruitText")) {
                text->SetText(items[0].c_str());
            }
        }
    }
}

void FillSpinners(classEditFieldWin& screen)
{
    if (auto* days = Find<CSpinner>(screen, "DaySpinner")) {
        for (const std::string& day : NumberedTexts(screen, "Day")) {
            days->AddValue(day.c_str(), true, "");
        }
    }
    if (const int32_t steps = IndexOf(screen, "StepSpinner"); steps >= 0) {
        screen.SetSpinnerRange(uint32_t(steps), -5, 5, 3, true);
        screen.SetSpinnerValue(uint32_t(steps), 0);
    }
}

// An ARGB colour as the four floats r, g, b, a in 0..1.
void SetColour(uint32_t argb, float* colour)
{
    colour[0] = float((argb >> 16) & 0xFF) / 255.0f;
    colour[1] = float((argb >> 8) & 0xFF) / 255.0f;
    colour[2] = float(argb & 0xFF) / 255.0f;
    colour[3] = float(argb >> 24) / 255.0f;
}

// Two series over ten turns: a rising one and one that falls and rises.
void FillGraph(CGraph& graph)
{
    const float rising[4] = {0.4f, 0.9f, 0.5f, 1.0f};
    const float wave[4] = {1.0f, 0.7f, 0.3f, 1.0f};
    const float waveValues[] = {70, 55, 40, 35, 45, 60, 80, 75, 50, 65};
    std::vector<SGraphPoint> first;
    std::vector<SGraphPoint> second;
    for (int turn = 0; turn < 10; ++turn) {
        first.push_back({float(turn), 10.0f + 9.0f * float(turn)});
        second.push_back({float(turn), waveValues[turn]});
    }
    graph.SetRange(0, 9, 0.0f, 100.0f, false);
    graph.SetSeries(1, rising, first, false);
    graph.SetSeries(2, wave, second, true);
}

// The banner: a sky with a tinted, half-clear tile over it, cut to the
// tile's top-left half in width and quarter in height; the crest: a crate
// through the round mask its layout names.
void FillFrames(classEditFieldWin& screen)
{
    if (const int32_t banner = IndexOf(screen, "Banner"); banner >= 0) {
        const platform::RECT crop{0, 0, 64, 32};
        screen.SetMultilayerPictureFrameNumLayers(uint32_t(banner), 2);
        screen.SetMultilayerPictureFrame(uint32_t(banner), 0, "Background.png", 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        screen.SetMultilayerPictureFrame(uint32_t(banner), 1, "Tile128.png", 1.0f, 0.8f, 0.3f, 0.6f, &crop);
    }
    if (const int32_t crest = IndexOf(screen, "Crest"); crest >= 0) {
        screen.SetMultilayerPictureFrameNumLayers(uint32_t(crest), 1);
        screen.SetMultilayerPictureFrame(uint32_t(crest), 0, "Crate_Wood.png", 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
}

// The story, paged by its scroll bar; the names that crawl once clicked.
void FillTexts(classEditFieldWin& screen)
{
    if (const int32_t story = IndexOf(screen, "StoryText"); story >= 0) {
        screen.SetFormattedText(uint32_t(story), Text(screen, "Story").c_str());
    }
    if (const int32_t crawl = IndexOf(screen, "CrawlText"); crawl >= 0) {
        screen.SetFormattedText(uint32_t(crawl), Text(screen, "Crawl").c_str());
    }
}

// True when the screen point lies on the control.
bool IsOver(classEditFieldWin& screen, const char* name, uintptr_t point)
{
    const MWin* control = screen.FindDescendantByName(name);
    if (control == nullptr) {
        return false;
    }
    const platform::RECT& rect = control->GetScreenRect();
    const int32_t x = GetGuiPointX(point);
    const int32_t y = GetGuiPointY(point);
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// A click on the crawling names starts them from below the window.
void StartCrawl(classEditFieldWin& screen, CGuiViewRunner& runner)
{
    auto* crawl = Find<FormattedTextWin>(screen, "CrawlText");
    if (crawl == nullptr || s_Gallery.crawling) {
        return;
    }
    crawl->CallMessageCallback(MakeMWinMessage(START_CRAWL, crawl->GetId()), 0, 0);
    // Its lines laid out again for crawling, as the credits screen sets its
    // text after starting the crawl, then waiting below the window.
    const char* text = crawl->GetText();
    const std::string lines = text != nullptr ? text : "";
    crawl->SetText(nullptr);
    crawl->SetText(lines.c_str());
    crawl->ResetCrawl();
    s_Gallery.crawling = true;
    runner.PrintLine("  crawl %s started", crawl->GetName().c_str());
}

// Three shares of the whole, the largest two highlighting together.
void FillPieGraph(CPieGraph& pie)
{
    struct SShare
    {
        int32_t value;
        const char* toolTip;
        SPieColour start;
        SPieColour end;
    };
    const SShare shares[] = {
        {50, "Grain: 50", {0.9f, 0.8f, 0.3f, 1.0f}, {0.7f, 0.5f, 0.1f, 1.0f}},
        {30, "Timber: 30", {0.4f, 0.8f, 0.4f, 1.0f}, {0.1f, 0.5f, 0.2f, 1.0f}},
        {20, "Stone: 20", {0.6f, 0.6f, 0.8f, 1.0f}, {0.3f, 0.3f, 0.5f, 1.0f}},
    };
    pie.ClearSlices();
    pie.SetShowDividers(true);
    pie.SetHoverHighlight(true);
    for (int32_t i = 0; i < 3; ++i) {
        pie.AddSlice(i, shares[i].value, shares[i].toolTip, &shares[i].start, &shares[i].end, nullptr, i == 2);
    }
    pie.LinkSlices(0, 1);
}

// A quarter, a quarter and a half, left to right.
void FillPieBar(CPieBar& budget)
{
    const uint32_t values[] = {25, 25, 50};
    const uint32_t colours[][2] = {{0xFFE05050, 0xFFA02020}, {0xFF50C070, 0xFF208040}, {0xFF5080E0, 0xFF2040A0}};
    budget.SetHorizontal(true);
    budget.SetTotal(100);
    budget.ShowDividers(true);
    std::vector<SPieBarSegment>& segments = budget.GetSegments();
    segments.clear();
    for (int i = 0; i < 3; ++i) {
        SPieBarSegment segment;
        segment.id = i;
        segment.value = values[i];
        SetColour(colours[i][0], segment.startColor);
        SetColour(colours[i][1], segment.endColor);
        segments.push_back(segment);
    }
    budget.Rebuild();
}

// Three pictures that fade into each other in order, moved on by the
// gallery.
void FillSlideShow(CSlideShowFrame& slides)
{
    slides.ResetSlideShow();
    for (const char* image : {"SampleChecker.png", "Picture100x60.png", "Tile128.png"}) {
        slides.AddImage(image);
    }
    slides.SetOpacityRange(0.2f, 1.0f);
    slides.SetRandomOrder(false);
    slides.SetMessageCallback(&SlidesCallback);
}

void FillPictures(classEditFieldWin& screen)
{
    // The picture the scaled image holds comes from the screen, as a
    // game screen gives its portraits.
    if (const int32_t portrait = IndexOf(screen, "PortraitPicture"); portrait >= 0) {
        screen.SetPictureFrame(uint32_t(portrait), "Picture100x60.png", false);
    }
    if (auto* graph = Find<CGraph>(screen, "Trend")) {
        FillGraph(*graph);
    }
    if (auto* pie = Find<CPieGraph>(screen, "Shares")) {
        FillPieGraph(*pie);
    }
    if (auto* budget = Find<CPieBar>(screen, "Budget")) {
        FillPieBar(*budget);
    }
    FillFrames(screen);
}

// Names the rows that are selected, in row order ("-" for none).
std::string SelectedRows(const CCustomListBox& list)
{
    std::string names;
    for (uint32_t i = 0; i < list.GetEntryCount(); ++i) {
        CCustomListBoxEntry* row = list.GetEntry(i);
        if (row == nullptr || !row->IsSelected()) {
            continue;
        }
        const MWin* name = row->FindDescendantByName("RowName");
        const char* text = name != nullptr ? name->GetText() : nullptr;
        names += (names.empty() ? "" : ", ") + std::string(text != nullptr ? text : "?");
    }
    return names.empty() ? "-" : names;
}

std::string ItemText(const ListBox& list, const SListBoxItem* item)
{
    const char* text = item != nullptr ? list.GetItemText(item, 0) : nullptr;
    return text != nullptr ? text : "-";
}

// The gliding slider one command further on, and its value when it moved.
void ReportGlide(classEditFieldWin& screen, CGuiViewRunner& runner)
{
    auto* glide = Find<CAnimatedSlider>(screen, "GlideSlider");
    if (glide == nullptr) {
        return;
    }
    glide->Advance(float(COMMAND_TICK_MS) / 1000.0f);
    const int32_t shown = int32_t(glide->GetCurrentValue() + 0.5f);
    if (shown != s_Gallery.glide) {
        s_Gallery.glide = shown;
        runner.PrintLine("  glide %s %d", glide->GetName().c_str(), shown);
    }
}

// The slideshow one command further on, and the picture it switched to.
void ReportSlides(classEditFieldWin& screen, CGuiViewRunner& runner)
{
    auto* slides = Find<CSlideShowFrame>(screen, "Slides");
    if (slides == nullptr) {
        return;
    }
    // Started once the screen shows, so that nothing before the script has
    // moved it on.
    if (!s_Gallery.slidesStarted) {
        FillSlideShow(*slides);
        s_Gallery.slidesStarted = true;
    }
    slides->Advance(COMMAND_TICK_MS);
    if (slides->GetCurrentImageName() != s_Gallery.slide) {
        s_Gallery.slide = slides->GetCurrentImageName();
        runner.PrintLine("  slide %s %s", slides->GetName().c_str(), s_Gallery.slide.c_str());
    }
}

// The tooltip shown, as the window wrapped it, on one line; "-" for none.
void ReportToolTip(CGuiViewRunner& runner)
{
    const classToolTipWin* tip = GetGenericToolTipWindow();
    const char* text = tip != nullptr && !tip->IsHidden(true) ? tip->GetText() : nullptr;
    std::string shown = text != nullptr && *text != '\0' ? text : "-";
    for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 2)) {
        shown.replace(at, 1, "\\n");
    }
    if (shown != s_Gallery.toolTip) {
        s_Gallery.toolTip = shown;
        runner.PrintLine("  tooltip %s", shown.c_str());
    }
}

// The pie slice lit under the pointer; -1 for none.
void ReportSlice(classEditFieldWin& screen, CGuiViewRunner& runner)
{
    const auto* pie = Find<CPieGraph>(screen, "Shares");
    const int32_t slice = pie != nullptr && pie->IsHighlightOn() ? int32_t(pie->GetHighlightedIndex()) : -1;
    if (pie != nullptr && slice != s_Gallery.slice) {
        s_Gallery.slice = slice;
        runner.PrintLine("  slice %s %d", pie->GetName().c_str(), slice);
    }
}

// The edge strip's velocity (x, y).
void ReportEdge(classEditFieldWin& screen, CGuiViewRunner& runner)
{
    const auto* edge = Find<CEdgeScroll>(screen, "BottomEdge");
    if (edge == nullptr) {
        return;
    }
    const SVector3& velocity = edge->GetVelocity();
    const std::string shown = std::to_string(int32_t(velocity.x)) + " " + std::to_string(int32_t(velocity.y));
    if (shown != s_Gallery.edge) {
        s_Gallery.edge = shown;
        runner.PrintLine("  edge %s velocity %s", edge->GetName().c_str(), shown.c_str());
    }
}
} // namespace

void RegisterGuiViewUserTypes()
{
    // Once: a second registration of a name is refused.
    if (FindEFUserType("EdgeScroll") == nullptr) {
        RegisterEFUserType("EdgeScroll", &CreateEdgeScroll);
    }
}

MWin* FindGuiViewGalleryRow(classEditFieldWin& screen, uint16_t id)
{
    for (const char* name : {"RowList", "RowGrid"}) {
        auto* list = Find<CCustomListBox>(screen, name);
        MWin* row = list != nullptr ? list->FindChildById(id) : nullptr;
        if (dynamic_cast<CCustomListBoxEntry*>(row) != nullptr) {
            return row;
        }
    }
    return nullptr;
}

std::string DescribeGuiViewGalleryRow(const MWin* window)
{
    const auto* row = dynamic_cast<const CCustomListBoxEntry*>(window);
    if (row == nullptr || row->GetOwnerList() == nullptr) {
        return std::string();
    }
    return "row " + std::to_string(row->GetEntryId()) + " of " + row->GetOwnerList()->GetName();
}

bool IsGuiViewGallery(const std::string& layout)
{
    return layout == GUIVIEW_GALLERY_LAYOUT;
}

void FillGuiViewGallery(classEditFieldWin& screen)
{
    FillEntryFields(screen);
    FillSliders(screen);
    FillRowLists(screen);
    FillTextLists(screen);
    FillSpinners(screen);
    FillTexts(screen);
    FillPictures(screen);
}

void ReportGuiViewGalleryMessage(classEditFieldWin& screen, MWin* source, uint32_t message, uintptr_t param,
                                 uintptr_t data, CGuiViewRunner& runner)
{
    const uint32_t code = message >> 16;
    // A text passes its clicks on as the screen's own.
    if (code == LEFT_CLICK && IsOver(screen, "CrawlText", data)) {
        StartCrawl(screen, runner);
    }
    if (source == nullptr) {
        return;
    }
    const std::string& name = source->GetName();
    if (code == ENTRY_CHANGED || code == ENTRY_ENTER) {
        if (auto* field = dynamic_cast<EntryField*>(source)) {
            runner.PrintLine("  text %s '%s' shown '%s'", name.c_str(), field->GetBuffer(),
                             field->BuildDisplayText().c_str());
        }
    } else if (code == SLIDER_CHANGED || code == SCROLLED) {
        if (auto* bar = dynamic_cast<ScrollBar*>(source)) {
            runner.PrintLine("  value %s %d", name.c_str(), bar->GetValue());
        } else if (auto* slider = dynamic_cast<Slider*>(source)) {
            runner.PrintLine("  value %s %d", name.c_str(), slider->GetValue());
            if (name == "VolumeSlider") {
                GlideTo(screen, slider->GetValue());
            }
        }
    } else if (code == DIAL_TURNED) {
        if (auto* dial = dynamic_cast<CDial*>(source)) {
            runner.PrintLine("  angle %s %d", name.c_str(), int32_t(dial->GetAngleDegrees()));
        }
    } else if (code == ROW_CLICKED || code == ROW_RANGE || code == ROW_SELECTED || code == ROWS_SCROLLED) {
        for (MWin* window = source; window != nullptr; window = window->GetParent()) {
            if (auto* list = dynamic_cast<CCustomListBox*>(window)) {
                runner.PrintLine("  selected %s %s (first shown %u)", list->GetName().c_str(),
                                 SelectedRows(*list).c_str(), list->GetScrollIndex());
                break;
            }
        }
    } else if (code == LIST_CURRENT || code == LIST_SELECTED || code == LIST_RIGHT_SELECTED) {
        if (auto* list = dynamic_cast<ListBox*>(source)) {
            runner.PrintLine("  list %s current %s selected %s (%u)", name.c_str(),
                             ItemText(*list, list->GetCurrentItem()).c_str(),
                             ItemText(*list, list->GetFirstSelectedItem()).c_str(), list->GetSelectedCount());
        }
    } else if (code == SPINNER_CHANGED) {
        if (auto* spinner = dynamic_cast<CSpinner*>(source)) {
            if (spinner->IsNumeric()) {
                runner.PrintLine("  spinner %s %d", name.c_str(), spinner->GetValue());
            } else {
                const char* text = spinner->GetSelectedText();
                runner.PrintLine("  spinner %s %s", name.c_str(), text != nullptr ? text : "-");
            }
        }
    } else if (code == COMBO_CHOSEN) {
        if (auto* combo = dynamic_cast<CSimpleComboBox*>(source)) {
            const MWin* text = combo->FindDescendantByName("FruitText");
            const char* shown = text != nullptr ? text->GetText() : nullptr;
            runner.PrintLine("  chosen %s %d '%s'", name.c_str(), int32_t(param), shown != nullptr ? shown : "");
        }
    }
}

void ReportGuiViewGalleryChanges(classEditFieldWin& screen, CGuiViewRunner& runner)
{
    ReportGlide(screen, runner);
    ReportSlides(screen, runner);
    ReportToolTip(runner);
    ReportSlice(screen, runner);
    ReportEdge(screen, runner);
}

void TickGuiViewGallery(classEditFieldWin& screen)
{
    if (!s_Gallery.crawling) {
        return;
    }
    if (auto* crawl = Find<FormattedTextWin>(screen, "CrawlText")) {
        FormattedTextWinCallback(crawl, MakeMWinMessage(TICK, crawl->GetId()), CRAWL_TICK_MS, 0);
    }
}
