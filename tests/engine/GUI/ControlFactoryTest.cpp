/*
 * Checks how layout records become GUI controls: which class a record type and tag produce, which
 * records only set up their parent, and how coordinates are turned into the parent's own. The
 * tests build records with MakeRecord, pass them to CreateControlFromLayout and inspect the
 * control or the changed parent. User types come from a registry that is shared by the whole
 * process, so the tests that use it clear it before and after. SOwner holds the top window and
 * deletes the controls made under it.
 */
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/ModelViewWindow.h"
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/StaticText.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Core/SmartPtr.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

TEST(EFUserTypes, NumberedFrom48InRegistrationOrder)
{
    CTestLog log;
    // Types left behind by another test would shift the numbers, which are given out from 48 on.
    ClearEFUserTypes();
    EXPECT_EQ(RegisterEFUserType("ColorPalette", nullptr), S_OK);
    EXPECT_EQ(RegisterEFUserType("Movie", nullptr), S_OK);
    // A name can be registered once. The second try and the empty and null names are refused, and
    // the first entry stays as it was.
    EXPECT_EQ(RegisterEFUserType("ColorPalette", nullptr), E_FAIL);
    EXPECT_EQ(RegisterEFUserType("", nullptr), E_FAIL);
    EXPECT_EQ(RegisterEFUserType(nullptr, nullptr), E_FAIL);

    const EFUserType* palette = FindEFUserType("ColorPalette");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->typeId, 48);
    EXPECT_EQ(FindEFUserType("Movie")->typeId, 49);
    // The lookup minds letter case, so a tag has to be spelled as it was registered.
    EXPECT_EQ(FindEFUserType("colorpalette"), nullptr);
    EXPECT_EQ(FindEFUserType(""), nullptr);

    // A type may be registered without a function to make it. Create then logs that and returns
    // null, so callers must be ready for null.
    EXPECT_EQ(palette->Create(nullptr, nullptr, 3), nullptr);
    EXPECT_EQ(log.Count("EFUserType ColorPalette has no CreateFn"), 1u);
    ClearEFUserTypes();
    EXPECT_EQ(FindEFUserType("Movie"), nullptr);
}

namespace
{
// Fields not set here keep the record's defaults, so a test that depends on alignment, child or
// the font fields sets them itself.
SLayoutRecord MakeRecord(int32_t type, const char* tag, const char* name, int32_t x = 0, int32_t y = 0,
                         int32_t width = 40, int32_t height = 20)
{
    SLayoutRecord record;
    record.SetType(type, tag);
    record.name = name;
    record.left = x;
    record.top = y;
    record.width = width;
    record.height = height;
    return record;
}

// Creation function for a registered user type. It leaves the pool unused and takes the window
// from new, with the parent passed to the constructor and the id stored by hand.
MWin* MakePalette(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    MWin* window = new MWin(parent);
    window->SetId(id);
    return window;
}

// A screen-sized owner window whose children the test deletes.
struct SOwner
{
    SOwner() { window.SetSize(800, 600); }
    // The destructor body runs before the member window is destroyed, so the children go while
    // their parent is still whole. This also covers an ASSERT that leaves a test early.
    ~SOwner() { window.DeleteAllChildren(); }
    MWin window;
};
} // namespace

TEST(ControlFactory, RecordTypesMakeTheirClasses)
{
    CTestLog log;
    ClearEFUserTypes();
    ASSERT_EQ(RegisterEFUserType("ColorPalette", &MakePalette), S_OK);

    struct SCase
    {
        const char* name;
        int32_t type;
        const char* tag;
        uint32_t controlType;   // as the control reads it
        const char* kind;       // "button", "check", "text", "frame", "generic", "plain"
        const char* logLine;    // expected once, or null
    };
    // The type number does not settle the class alone. "Button" and "checkbox" share
    // LAYOUT_TYPE_BUTTON and read as 14, and differ by tag; "ColorPalette" and "Gizmo" both come
    // as unknown types, and only the registered name gets its number, 48.
    const SCase cases[] = {
        {"button",         LAYOUT_TYPE_BUTTON,          "Button",         14, "button",  nullptr},
        {"check box",      LAYOUT_TYPE_BUTTON,          "checkbox",       14, "check",   nullptr},
        {"embossed",       LAYOUT_TYPE_EMBOSSED_BUTTON, "EmbossedButton", 45, "button",  nullptr},
        {"static text",    LAYOUT_TYPE_STATIC_TEXT,     "StaticText",     13, "text",    nullptr},
        {"frame",          LAYOUT_TYPE_FRAME,           "Frame",          17, "frame",   nullptr},
        {"picture frame",  LAYOUT_TYPE_PICTURE_FRAME,   "PictureFrame",   31, "frame",   nullptr},
        {"status bar",     LAYOUT_TYPE_STATUS_BAR,      "StatusBar",      19, "status",  nullptr},
        {"slider",         LAYOUT_TYPE_SLIDER,          "Slider",         18, "slider",  nullptr},
        {"animated",       LAYOUT_TYPE_ANIMATED_SLIDER, "AnimatedSlider", 19, "animated", nullptr},
        {"scroll bar",     LAYOUT_TYPE_SCROLL_BAR,      "Scrollbar",      20, "bar",     nullptr},
        {"entry field",    LAYOUT_TYPE_LONG,            "Long",            2, "entry",   nullptr},
        {"model view",     LAYOUT_TYPE_MODEL_VIEW_WINDOW, "ModelViewWindow", 39, "view", nullptr},
        {"scene view",     LAYOUT_TYPE_SCENE_VIEW_WINDOW, "SceneViewWindow", 40, "view", nullptr},
        {"user type",      LAYOUT_TYPE_UNKNOWN,         "ColorPalette",   48, "plain",   nullptr},
        {"unknown tag",    LAYOUT_TYPE_UNKNOWN,         "Gizmo",           0, "generic", "Unknown edit field unknown tag type: Gizmo"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SOwner owner;
        // One log serves all the cases, so the warnings of this case are counted as the difference
        // from here.
        const size_t warnings = log.Count("WARNING: ");
        // The record asks for 5, 6 and the default 40 by 20. The last argument 0 says the record
        // is not nested, so the position is taken as it stands.
        MWin* control = CreateControlFromLayout(&owner.window, nullptr, MakeRecord(c.type, c.tag, c.name, 5, 6), 0);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetParent(), &owner.window);
        EXPECT_EQ(control->GetName(), c.name);
        EXPECT_EQ(control->GetControlType(), c.controlType);
        EXPECT_NE(control->GetId(), 0);
        EXPECT_EQ(control->GetX(), 5);
        EXPECT_EQ(control->GetWidth(), 40);
        const std::string kind = c.kind;
        if (kind == "button" || kind == "check") {
            PushButton* button = dynamic_cast<PushButton*>(control);
            ASSERT_NE(button, nullptr);
            // The tag's effect shows here: a push button has a hover image and a check box does
            // not, though both are of class PushButton.
            EXPECT_EQ(button->HasHoverImage(), kind == "button");
            EXPECT_EQ(button->IsEmbossed(), c.type == LAYOUT_TYPE_EMBOSSED_BUTTON);
        } else if (kind == "text") {
            EXPECT_NE(dynamic_cast<StaticText*>(control), nullptr);
            EXPECT_TRUE(control->IsMouseTransparent());
        } else if (kind == "frame") {
            classEFFrame* frame = dynamic_cast<classEFFrame*>(control);
            ASSERT_NE(frame, nullptr);
            // A plain frame lets the mouse through to what lies behind it, while a picture frame
            // does not.
            EXPECT_EQ(frame->IsMouseTransparent(), c.type == LAYOUT_TYPE_FRAME);
            // No alpha in the record: a picture frame is opaque, a frame takes 0.
            EXPECT_EQ(frame->GetAlpha(), c.type == LAYOUT_TYPE_PICTURE_FRAME ? 255 : 0);
        } else if (kind == "entry") {
            EntryField* field = dynamic_cast<EntryField*>(control);
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(field->IsFixedLength());
            // The record type Long allows whole numbers only; comparing the masked value with the
            // flag tests that bit and leaves the others open.
            EXPECT_EQ(field->GetFlags() & EntryField::FLAG_INTEGER_ONLY, EntryField::FLAG_INTEGER_ONLY);
        } else if (kind == "slider" || kind == "animated" || kind == "status") {
            Slider* slider = dynamic_cast<Slider*>(control);
            ASSERT_NE(slider, nullptr);
            // The status bar is a CAnimatedSlider too and also reads as type 19, so the mouse flag
            // below is what tells it from an animated slider.
            EXPECT_EQ(dynamic_cast<CAnimatedSlider*>(control) != nullptr, kind != "slider");
            // A layout slider waits for its thumb record; a status bar never takes the mouse.
            EXPECT_FALSE(slider->HasThumb());
            EXPECT_EQ((slider->GetFlags() & Slider::FLAG_MOUSE_INERT) != 0, kind == "status");
            EXPECT_NE(slider->GetFlags() & Slider::FLAG_SELF_APPLYING, 0u);
            EXPECT_EQ(slider->GetMaximum(), 100);
        } else if (kind == "bar") {
            ScrollBar* bar = dynamic_cast<ScrollBar*>(control);
            ASSERT_NE(bar, nullptr);
            // The bar makes its three children itself; no records were given for them.
            EXPECT_EQ(bar->GetChildCount(), 3u);
            EXPECT_NE(bar->GetFlags() & ScrollBar::FLAG_ARROWS_STEP, 0u);
        } else if (kind == "generic") {
            EXPECT_NE(dynamic_cast<CGenericEditFieldWin*>(control), nullptr);
        } else if (kind == "view") {
            ASSERT_NE(dynamic_cast<CModelViewWindow*>(control), nullptr);
            // A scene view is also a model view, so the cast above passes for both kinds and this
            // one tells them apart.
            EXPECT_EQ(dynamic_cast<CSceneViewWindow*>(control) != nullptr, c.type == LAYOUT_TYPE_SCENE_VIEW_WINDOW);
            // Shown with its screen, as every other control.
            EXPECT_FALSE(control->IsHidden(false));
        }
        if (c.logLine != nullptr) {
            EXPECT_EQ(log.Count(c.logLine), 1u);
        }
        // A stand-in says so once; a class of ours says nothing.
        EXPECT_EQ(log.Count("WARNING: ") - warnings, kind == "generic" && c.type != 0 ? 1u : 0u);
    }
    // The registry outlives this test and would otherwise still hold MakePalette for the next one.
    ClearEFUserTypes();
}

TEST(ControlFactory, ConfiguringRecordsMakeNoWindow)
{
    SOwner owner;
    PushButton* button = static_cast<PushButton*>(
        CreateControlFromLayout(&owner.window, nullptr, MakeRecord(LAYOUT_TYPE_BUTTON, "Button", "Ok"), 0));
    ASSERT_NE(button, nullptr);

    SLayoutRecord font = MakeRecord(LAYOUT_TYPE_FONT, "Font", "OkFont", 0, 3);
    font.textColor = 0xFF102030u;
    font.hoverTextColor = 0xFF405060u;
    font.textBorder = 1;
    font.textBorderColor = 0xFF000001u;
    font.fontFace = "DejaVu Sans";
    font.fontHeight = -12;
    // Null is not a failure here: the record was used up by the button it was applied to. Callers
    // cannot take a null result alone as an error.
    EXPECT_EQ(CreateControlFromLayout(button, nullptr, font, 1), nullptr);
    EXPECT_EQ(button->GetChildCount(), 0u);
    EXPECT_EQ(button->GetTextColor(), 0xFF102030u);
    EXPECT_EQ(button->GetHighlightColor(), 0xFF405060u);
    EXPECT_TRUE(button->HasTextShadow());
    EXPECT_EQ(button->GetTextShadowOffset(), 1);
    EXPECT_EQ(button->GetTextShadowColor(), 0xFF000001u);
    EXPECT_EQ(button->GetFontRecord().face, "DejaVu Sans");
    // A Font record fixes the font; the DynamicFont records further down are the ones that turn
    // this on.
    EXPECT_FALSE(button->HasDynamicFont());
    // A button: x 0 centres (0x111), y 3 cancels the vertical centring.
    EXPECT_EQ(button->GetTextFormatFlags(), 0x111);
    EXPECT_EQ(button->GetTextOffsetY(), 3);

    struct SFormat { const char* name; int32_t ownerType; int32_t x; int32_t y; uint32_t alignment; int32_t format; };
    // In the low digit 1 centres, 2 aligns right and 4 centres vertically. Static text follows the
    // alignment field: 2 with y 0 gives 2 + 4 = 6, so 0x116, and 1 with y 2 loses the 4, so 0x111.
    // A button goes by x instead: x 4 leaves out the 1 and gives 0x114. Formatted text with x 0
    // also gives 0x114, so x does not centre there as it does for a button.
    const SFormat formats[] = {
        {"button, offset x",      LAYOUT_TYPE_BUTTON,         4, 0, 0, 0x114},
        {"static, right, y 0",    LAYOUT_TYPE_STATIC_TEXT,    0, 0, 2, 0x116},
        {"static, centred, y 2",  LAYOUT_TYPE_STATIC_TEXT,    0, 2, 1, 0x111},
        {"list box",              LAYOUT_TYPE_LIST_BOX,       0, 0, 1, 0x21},
        {"formatted text",        LAYOUT_TYPE_FORMATTED_TEXT, 0, 0, 0, 0x114},
        {"any other",             LAYOUT_TYPE_FRAME,          0, 0, 0, 0x114},
    };
    for (const SFormat& f : formats) {
        SCOPED_TRACE(f.name);
        MWin target(&owner.window);
        // A plain window with the number set is enough, because the format is chosen by the
        // owner's control type and not by its class.
        target.SetControlType(uint32_t(f.ownerType));
        SLayoutRecord record = MakeRecord(LAYOUT_TYPE_DYNAMIC_FONT, "DynamicFont", "F", f.x, f.y);
        record.alignment = f.alignment;
        EXPECT_EQ(CreateControlFromLayout(&target, nullptr, record, 0), nullptr);
        EXPECT_EQ(target.GetTextFormatFlags(), f.format);
        EXPECT_TRUE(target.HasDynamicFont());
    }

    // Entry and thumb records only configure lists and sliders.
    EXPECT_EQ(CreateControlFromLayout(button, nullptr, MakeRecord(LAYOUT_TYPE_LIST_BOX_ENTRY, "ListBoxEntry", "E"), 0),
              nullptr);
    EXPECT_EQ(CreateControlFromLayout(button, nullptr, MakeRecord(LAYOUT_TYPE_TAB, "Tab", "T"), 0), nullptr);
    EXPECT_EQ(button->GetChildCount(), 0u);
    // Even a record that normally makes a window gives null when there is no parent to put it in.
    EXPECT_EQ(CreateControlFromLayout(nullptr, nullptr, MakeRecord(LAYOUT_TYPE_BUTTON, "Button", "B"), 0), nullptr);

    // A button of a scroll bar names one of the bar's arrows: no window.
    MWin* bar = CreateControlFromLayout(&owner.window, nullptr,
                                        MakeRecord(LAYOUT_TYPE_SCROLL_BAR, "Scrollbar", "Bar", 0, 0, 16, 200), 0);
    ASSERT_NE(bar, nullptr);
    // The parent decides what happens: the same record type made a window under the owner, but
    // under a scroll bar it names an arrow the bar already has. The child count therefore stays at
    // 3.
    EXPECT_EQ(CreateControlFromLayout(bar, nullptr, MakeRecord(LAYOUT_TYPE_BUTTON, "Button", "Up", 0, 0, 16, 16), 0),
              nullptr);
    EXPECT_EQ(bar->GetChildCount(), 3u);
    EXPECT_EQ(static_cast<ScrollBar*>(bar)->GetFirstArrow()->GetName(), "Up");
}

// Local objects are destroyed in reverse order, inner, then panel, then owner, so no window here
// outlives its parent.
TEST(ControlFactory, NestedRecordsInTopWindowCoordinatesAreMadeLocal)
{
    SOwner owner;
    MWin panel(&owner.window);
    panel.SetPosition(100, 50);
    MWin inner(&panel);
    inner.SetPosition(10, 5);

    SLayoutRecord record = MakeRecord(LAYOUT_TYPE_BUTTON, "Button", "Deep", 130, 70);
    record.child = 0;
    // The last argument marks the record as nested. Its coordinates then count from the top
    // window, and the offsets of both parents come off: x is 130 - 100 - 10 = 20 and y is 70 - 50
    // - 5 = 15.
    MWin* absolute = CreateControlFromLayout(&inner, nullptr, record, 1);
    record.child = 1;   // the record says its coordinates are relative
    MWin* relative = CreateControlFromLayout(&inner, nullptr, record, 1);
    record.child = 0;
    // The record is the same as the first, but without the nested argument nothing is taken off
    // and x stays 130.
    MWin* notNested = CreateControlFromLayout(&inner, nullptr, record, 0);
    ASSERT_NE(absolute, nullptr);
    EXPECT_EQ(absolute->GetX(), 20);
    EXPECT_EQ(absolute->GetY(), 15);
    EXPECT_EQ(relative->GetX(), 130);
    EXPECT_EQ(notNested->GetX(), 130);
    EXPECT_NE(absolute->GetId(), relative->GetId());
    inner.DeleteAllChildren();
}

TEST(EditFieldFrame, PictureKeepsItsPlaceAndClears)
{
    CTestLog log;
    SOwner owner;
    classEFFrame* frame = static_cast<classEFFrame*>(CreateControlFromLayout(
        &owner.window, nullptr, MakeRecord(LAYOUT_TYPE_PICTURE_FRAME, "PictureFrame", "Portrait", 30, 40, 64, 64), 0));
    ASSERT_NE(frame, nullptr);
    // No painter has been set yet, so there is nothing to draw with. The call has to get through
    // that and log the file name.
    frame->SetPictureFile("Portrait.png");
    EXPECT_EQ(log.Count("SetPictureFrame ver 1: TexturePainter is NULL. File: Portrait.png"), 1u);

    SmartPtr<CTexturePainter> painter(new CTexturePainter());
    frame->SetPainter(painter.Get());
    // Works out the painter's rectangle from the frame: left is 30 and right is 30 + 64 = 94. It
    // comes before the second picture, so the checks below show that changing the file leaves the
    // rectangle alone.
    frame->RecalculateRects();
    frame->SetPictureFile("Other.png");
    EXPECT_EQ(frame->GetPictureFile(), "Other.png");
    EXPECT_EQ(painter->GetRect().left, 30);
    EXPECT_EQ(painter->GetRect().right, 94);
    // Null clears the picture, and the name then reads as an empty string.
    frame->SetPictureFile(nullptr);
    EXPECT_EQ(frame->GetPictureFile(), "");
}
