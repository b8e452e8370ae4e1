/*
 * Parses a layout file into a tree of objects and flattens it breadth-first into records. Open
 * must come first: it leaves the tree in m_Root and the path actually used in m_FileName, whose
 * extension then decides how ConvertObjects treats image names. Each record goes to the caller's
 * list and, under its name, into m_Records, where later objects look up their parent's finished
 * rectangle and type. ConvertObject does the work for one object and calls on the script, alpha,
 * font and image path methods.
 */
#include "engine/GUI/LayoutFileReader.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/GUI/LayoutExpression.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutObjectDef.h"
#include "engine/GUI/LayoutParser.h"
#include "engine/Shell/BasicGameShell.h"
#include "platform/os/FileSearch.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <strings.h>

namespace fs = std::filesystem;

namespace
{
constexpr const char* DEFAULT_ATLAS = "Atlas.dodurur";
constexpr const char* PACK_EXTENSION = ".zudedo";
constexpr const char* SCREEN_EXTENSION = ".dxscreen";
constexpr int32_t STRING_DEFAULT_MAXIMUM = 20;
constexpr float LAYOUT_DEGREES_TO_RADIANS = 3.1415927f / 180.0f;

struct STagType
{
    const char* tag;
    int32_t type;
};

// Tags that share a number become the same control, such as "StaticString" and "StaticText"; a
// Checkbox shares Button's number and is told apart by its tag in ConvertObject. The numbers are
// compared with the LAYOUT_TYPE_ constants, so the two must agree.
const STagType TAG_TYPES[] = {
    {"Long", 2},
    {"Ulong", 3},
    {"SHORT", 4},
    {"Ushort", 5},
    {"Char", 6},
    {"Byte", 7},
    {"Float", 8},
    {"Ulflag", 9},
    {"Usflag", 10},
    {"Bflag", 11},
    {"String", 12},
    {"StaticString", 13},
    {"StaticText", 13},
    {"Button", 14},
    {"Checkbox", 14},
    {"ListBox", 15},
    {"ListBoxEntry", 16},
    {"CustomListBoxEntry", 16},
    {"Frame", 17},
    {"Slider", 18},
    {"AnimatedSlider", 19},
    {"Scrollbar", 20},
    {"Tab", 21},
    {"FormattedText", 22},
    {"FormattedListBox", 23},
    {"CustomListBox", 24},
    {"EFListBox", 24},
    {"ListGrid", 25},
    {"StatusBar", 26},
    {"ComboBox", 27},
    {"Font", 28},
    {"DynamicFont", 29},
    {"PictureBox", 30},
    {"PictureFrame", 31},
    {"SlideShow", 32},
    {"Spinner", 33},
    {"ScaledImage", 34},
    {"Pictograph", 35},
    {"PieBar", 36},
    {"PieGraph", 37},
    {"Dial", 38},
    {"ModelViewWindow", 39},
    {"SceneViewWindow", 40},
    {"MultiLayerPictureFrame", 41},
    {"GraphWnd", 42},
    {"MaskedPictureFrame", 43},
    {"EmbossedStaticString", 44},
    {"EmbossedStaticText", 44},
    {"EmbossedButton", 45},
};

// The table by lower-case tag, made once and read-only afterwards.
const std::map<std::string, int32_t>& TagTable()
{
    static const std::map<std::string, int32_t> table = [] {
        std::map<std::string, int32_t> made;
        // Keys are lower-cased here and in LookupControlType alike, which makes tags match without
        // regard to case.
        for (const STagType& entry : TAG_TYPES) {
            std::string key = entry.tag;
            ToLowerInPlace(key);
            made.emplace(key, entry.type);
        }
        return made;
    }();
    return table;
}

// The expression keys in the order they are evaluated.
const char* const SCRIPT_KEYS[] = {
    "Object.Width",        "Object.Height",        "Object.Left",          "Object.Right",
    "Object.Top",          "Object.Bottom",        "Object.Parent.Width",  "Object.Parent.Height",
    "Object.Parent.Left",  "Object.Parent.Right",  "Object.Parent.Top",    "Object.Parent.Bottom",
    "Object.Rotation",
};

bool IsFontType(int32_t type)
{
    return type == LAYOUT_TYPE_FONT || type == LAYOUT_TYPE_DYNAMIC_FONT;
}

bool IsTextType(int32_t type)
{
    return type == LAYOUT_TYPE_STRING || type == LAYOUT_TYPE_STATIC_TEXT || type == LAYOUT_TYPE_FORMATTED_TEXT ||
           type == LAYOUT_TYPE_EMBOSSED_STATIC_TEXT;
}

// Picture types get the texture painter even without any image. ScaledImage is not among them, so
// it gets the painter only once it has an image.
bool IsPictureType(int32_t type)
{
    return type == LAYOUT_TYPE_PICTURE_BOX || type == LAYOUT_TYPE_PICTURE_FRAME || type == LAYOUT_TYPE_SLIDE_SHOW;
}

std::string LowerExtension(const std::string& path)
{
    std::string extension = fs::path(path).extension().string();
    ToLowerInPlace(extension);
    return extension;
}

// Percent to 0..255; exactly 50 means "no image" and gives 0.
uint32_t PercentToAlpha(int32_t percent)
{
    // 100 gives 255, 51 gives 130 and 49 gives 124, rounded down. The cast to unsigned would turn
    // a negative percentage into a huge value, so GetStateAlpha limits it to 0..100 first.
    return percent == 50 ? 0 : uint32_t(percent) * 255u / 100u;
}

// True when a part of the name is ".." or the name is absolute.
bool LeavesItsFolder(const char* image)
{
    std::string name(image);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name[0] == '/' || (name.size() > 1 && name[1] == ':')) {
        return true;
    }
    // Covers "..", "../a", "a/../b" and "a/.."; a file name that merely starts with two dots, such
    // as "..a.png", passes.
    return name == ".." || name.rfind("../", 0) == 0 || name.find("/../") != std::string::npos ||
           (name.size() >= 3 && name.compare(name.size() - 3, 3, "/..") == 0);
}
} // namespace

CLayoutFileReader::CLayoutFileReader()
{
    TagTable();
}

CLayoutFileReader::~CLayoutFileReader() = default;

HRESULT CLayoutFileReader::Open(const char* path)
{
    // Dropped first, so a failed Open doesn't leave the previous file's tree to be converted.
    m_Root.reset();
    if (path == nullptr || path[0] == '\0') {
        return E_FAIL;
    }
    std::string name(path);
    std::replace(name.begin(), name.end(), '\\', '/');
    m_FileName = platform::ResolvePathCase(name);
    m_Root = ParseLayoutFile(m_FileName.c_str());
    if (!m_Root) {
        // When the named file can't be parsed, the pack of the same name is tried: "hud.dxscreen"
        // falls back to "hud.zudedo". A path that already names a pack is not parsed twice.
        // m_FileName follows the fallback, so the images are then treated as a pack's.
        const std::string packName = fs::path(name).replace_extension(PACK_EXTENSION).string();
        if (packName != name) {
            m_FileName = platform::ResolvePathCase(packName);
            m_Root = ParseLayoutFile(m_FileName.c_str());
        }
    }
    return m_Root ? S_OK : E_FAIL;
}

int32_t CLayoutFileReader::LookupControlType(const char* tag)
{
    if (tag == nullptr) {
        // No tag at all means a frame, while a tag the table doesn't hold gives
        // LAYOUT_TYPE_UNKNOWN.
        return LAYOUT_TYPE_FRAME;
    }
    std::string key(tag);
    ToLowerInPlace(key);
    const auto found = TagTable().find(key);
    return found != TagTable().end() ? found->second : LAYOUT_TYPE_UNKNOWN;
}

// Appends to list without clearing it and returns only the number added by this call. Per-run
// state is reset before the tree is checked, so a reader without a tree returns 0 with no records
// left from an earlier run.
uint32_t CLayoutFileReader::ConvertObjects(std::vector<SLayoutRecord>& list)
{
    const std::string extension = LowerExtension(m_FileName);
    // Packs and screens keep image names as written; with any other extension, images are files
    // beside the layout and need the folder.
    m_FolderImages = extension != PACK_EXTENSION && extension != SCREEN_EXTENSION;
    m_ImageFolder = m_FolderImages ? fs::path(m_FileName).parent_path().string() : std::string();
    m_Count = 0;
    m_Order = 1;
    m_Records.clear();
    if (!m_Root) {
        return 0;
    }
    // A queue gives level order: the root, then its children, then theirs. An object whose
    // PARENTID names one from a higher level therefore finds that record complete. The queue only
    // borrows the objects; m_Root owns the tree.
    std::deque<CPWObjectDef*> queue{m_Root.get()};
    while (!queue.empty()) {
        CPWObjectDef* object = queue.front();
        queue.pop_front();
        for (size_t i = 0; i < object->GetChildCount(); ++i) {
            queue.push_back(object->GetChild(i));
        }
        SLayoutRecord record;
        ConvertObject(*object, record);
        // The list takes its copy before the record is moved into m_Records. If two objects share
        // a name, both stay in the list, but later look-ups by that name find the second one.
        list.push_back(record);
        m_Records[record.name] = std::move(record);
        ++m_Count;
    }
    return m_Count;
}

// Reads the state's percentage from the event that belongs to it, checks its range and converts it
// to 0..255. A state below LAYOUT_STATE_EXTRA_FIRST that has no case of its own keeps 0 and is
// transparent.
uint32_t CLayoutFileReader::GetStateAlpha(const CPWObjectDef& object, uint32_t state) const
{
    // A value of 0 under "Mouse away" counts as not given and passes on to "Default": with 0 there
    // and 80 in "Default" the answer is 80.
    const auto normalPercent = [&object]() {
        const CPWEventDef* away = object.FindEvent("Mouse away");
        if (away != nullptr) {
            const int32_t value = away->GetIntValue("ALPHAVALUE1", 100);
            if (value != 0) {
                return value;
            }
        }
        return object.GetEventInt("Default", "ALPHAVALUE1", 100, 0);
    };
    int32_t percent = 0;
    switch (state) {
        case LAYOUT_STATE_NORMAL:
            percent = normalPercent();
            break;
        case LAYOUT_STATE_PRESSED:
            percent = object.GetEventInt("Mouse down", "ALPHAVALUE1", 100, 0);
            break;
        case LAYOUT_STATE_MOUSE_OVER:
            percent = object.GetEventInt("Mouse over", "ALPHAVALUE1", 100, 0);
            break;
        case LAYOUT_STATE_DISABLED:
            // A "Hide" event without an alpha value of its own looks like the normal state.
            percent = object.EventHasValue("Hide", "ALPHAVALUE1") ? object.GetEventInt("Hide", "ALPHAVALUE1", 100, 0)
                                                                  : normalPercent();
            break;
        default:
            // Extra states count custom events from 0, so LAYOUT_STATE_EXTRA_FIRST + 2 is custom
            // event 2.
            if (state >= LAYOUT_STATE_EXTRA_FIRST) {
                const CPWEventDef* custom = object.GetCustomEvent(state - LAYOUT_STATE_EXTRA_FIRST);
                percent = custom != nullptr ? custom->GetIntValue("ALPHAVALUE1", 100)
                                            : object.GetEventInt("Default", "ALPHAVALUE1", 100, 0);
            }
            break;
    }
    if (percent < 0 || percent > 100) {
        const char* id = object.GetObjId();
        EchoDebugMessage("WARNING: Layout %s: object %s: ALPHAVALUE1 %d of state %u is not a percentage; 100 used",
                         m_FileName.c_str(), id != nullptr ? id : "(none)", percent, state);
        percent = 100;
    }
    return PercentToAlpha(percent);
}

// Evaluates one script and writes the result into the record field its key names. The values are
// gathered afresh on each call, so a script sees what earlier ones set: with a parent 800 wide and
// a width script that gave 200, a left script "Object.Parent.Object.Width-Object.Width" yields
// 600.
void CLayoutFileReader::EvaluateScript(const char* key, const char* text, SLayoutRecord& record) const
{
    if (key == nullptr || text == nullptr) {
        return;
    }
    // Stands in when no record has the parent's name; its rectangle then supplies the parent
    // values.
    static const SLayoutRecord EMPTY_PARENT;
    const auto found = m_Records.find(record.parentName);
    const SLayoutRecord& parent = found != m_Records.end() ? found->second : EMPTY_PARENT;

    SLayoutNameValues values;
    values.parentLeft = parent.left;
    values.parentTop = parent.top;
    values.parentWidth = parent.width;
    values.parentHeight = parent.height;
    values.parentRight = parent.left + parent.width;
    values.parentBottom = parent.top + parent.height;
    values.left = record.left;
    values.top = record.top;
    values.width = record.width;
    values.height = record.height;
    values.right = record.left + record.width;
    values.bottom = record.top + record.height;
    // Without a shell the screen width and height stay 0.
    if (const CBasicGameShell* shell = GetBasicGameShell()) {
        values.screenWidth = shell->GetDisplayWidth();
        values.screenHeight = shell->GetDisplayHeight();
    }
    const SLayoutExpressionSource source{m_FileName.c_str(), record.name.c_str(), key};
    const int32_t value = EvaluateLayoutExpression(text, values, ELayoutNameMatch::Prefix, source);

    const std::string target(key);
    // "Object.Parent." has to be tested first because it also begins with "Object.". Both forms
    // write to this object's own record, so "Object.Parent.Width" sets record.width, not the
    // parent's. Since SCRIPT_KEYS lists the parent forms last, they win when both are present.
    const bool parentKey = target.rfind("Object.Parent.", 0) == 0;
    const std::string field = parentKey ? target.substr(std::string("Object.Parent.").size())
                                        : target.substr(std::string("Object.").size());
    if (field == "Width") {
        record.width = value;
    } else if (field == "Height") {
        record.height = value;
    } else if (field == "Left") {
        record.left = value;
    } else if (field == "Right") {
        // The right edge moves the object and keeps its width: 300 with a width of 120 gives left
        // 180. This is why "Object.Width" stands before "Object.Right" in SCRIPT_KEYS; "Bottom"
        // relies on "Object.Height" in the same way.
        record.left = value - record.width;
    } else if (field == "Top") {
        record.top = value;
    } else if (field == "Bottom") {
        record.top = value - record.height;
    } else if (field == "Rotation" && !parentKey) {
        // The expression result is a whole number of degrees, so fractions are lost before the
        // conversion: 90 becomes about 1.5708.
        record.rotation = float(value) * LAYOUT_DEGREES_TO_RADIANS;
    }
}

// Fills one record in an order that matters: type and flags first, then the rectangle, the tiling
// measured against it, the scripts that may change it, and last the state images. The flags are
// gathered in a local and stored at the end, because the last one depends on the images.
void CLayoutFileReader::ConvertObject(CPWObjectDef& object, SLayoutRecord& record)
{
    record.Clear();
    // Three kinds of image source: the layout's folder, the atlas of a ".dxscreen" file, or the
    // ".zudedo" pack.
    if (m_FolderImages) {
        object.SetSource(m_ImageFolder, ELayoutImageSource::Folder);
    } else {
        object.SetSource(m_FileName, LowerExtension(m_FileName) == SCREEN_EXTENSION ? ELayoutImageSource::Atlas
                                                                                     : ELayoutImageSource::Package);
    }
    const char* id = object.GetObjId();
    const char* tag = object.GetTag();
    record.fileName = m_FileName;
    record.name = id != nullptr ? id : "";
    record.parentName = object.GetTextValue("PARENTID", "");
    record.child = object.HasValue("CHILD") ? 1 : 0;
    record.hueShift = object.EventHasValue("Mouse away", "HUESHIFT") ? 1 : 0;
    record.atlasFile = object.GetTextValue("ATLASFILE", DEFAULT_ATLAS);

    const CPWEventDef* normal = object.GetNormalEvent();
    // An alpha of exactly 50 percent marks an object without a normal image, the same rule that
    // PercentToAlpha follows.
    uint32_t flags = normal != nullptr && normal->GetIntValue("ALPHAVALUE1", 100) == 50 ? LAYOUT_FLAG_NO_NORMAL_IMAGE : 0;

    const int32_t type = LookupControlType(tag);
    if (IsTextType(type)) {
        flags |= LAYOUT_FLAG_NO_NORMAL_IMAGE | LAYOUT_FLAG_CONTROL_STYLE;
    } else if (type == LAYOUT_TYPE_BUTTON || type == LAYOUT_TYPE_EMBOSSED_BUTTON) {
        if (object.IsTag("Checkbox")) {
            flags |= LAYOUT_FLAG_CONTROL_STYLE | LAYOUT_FLAG_CHECKBOX;
        }
    } else if (type == LAYOUT_TYPE_LIST_BOX_ENTRY) {
        flags |= LAYOUT_FLAG_NO_NORMAL_IMAGE;
    } else if (type == LAYOUT_TYPE_SLIDER || type == LAYOUT_TYPE_ANIMATED_SLIDER || type == LAYOUT_TYPE_SCROLL_BAR ||
               type == LAYOUT_TYPE_STATUS_BAR) {
        flags |= LAYOUT_FLAG_CONTROL_STYLE;
    } else if (IsFontType(type)) {
        // Runs after record.parentName is set above, since it may replace that name.
        ConvertFonts(object, record);
    } else if (type == LAYOUT_TYPE_PICTURE_BOX) {
        flags |= LAYOUT_FLAG_NO_NORMAL_IMAGE | LAYOUT_FLAG_CONTROL_STYLE;
        record.stretch = 1;
        // Image01 goes to state 6, Image02 to state 7 and so on. The loop ends at the first number
        // without an image file, so an Image03 after a missing Image02 is not read. A refused
        // image gives an empty path but doesn't end the loop.
        for (uint32_t n = 1;; ++n) {
            char eventName[32];
            std::snprintf(eventName, sizeof(eventName), "Image%02u", n);
            const CPWEventDef* event = object.FindEvent(eventName);
            const char* image = event != nullptr ? event->GetTextValue("IMAGEFILE", nullptr) : nullptr;
            if (image == nullptr) {
                break;
            }
            record.SetStateImage(MakeImagePath(image, record).c_str(), n + 5, true);
            record.SetStateAlpha(GetStateAlpha(object, n + 5), n + 5);
        }
    } else if (type == LAYOUT_TYPE_PICTURE_FRAME || type == LAYOUT_TYPE_SLIDE_SHOW ||
               type == LAYOUT_TYPE_SCALED_IMAGE) {
        record.stretch = 1;
        flags |= LAYOUT_FLAG_NO_NORMAL_IMAGE | LAYOUT_FLAG_CONTROL_STYLE;
    }

    record.SetType(type, tag != nullptr ? tag : "");
    // Numbers run from 1 in the breadth-first order of ConvertObjects.
    record.order = m_Order++;
    record.minimum = object.GetIntValue("MinValue", 0);
    // A String object without "MaxValue" gets 20 instead of the general 100; a value that is given
    // is used for every type.
    record.maximum = type == LAYOUT_TYPE_STRING && !object.HasValue("MaxValue")
                         ? STRING_DEFAULT_MAXIMUM
                         : object.GetIntValue("MaxValue", 100);

    const SLayoutRect rect = object.GetRect();
    record.left = rect.left;
    record.top = rect.top;
    // Right and bottom are exclusive: left 10 and right 110 make a width of 100.
    record.width = rect.right - rect.left;
    record.height = rect.bottom - rect.top;
    // Only logged: the object is kept, because its scripts may still give it a size. Fonts are
    // left out of the size checks.
    if (!IsFontType(type) && (record.width <= 0 || record.height <= 0)) {
        EchoDebugMessage("Error parsing file %s. Object of type %s with OBJID %s has wrong size before parsing "
                         "scripts %d x %d",
                         m_FileName.c_str(), record.tag.c_str(), record.name.c_str(), record.width, record.height);
    }

    const SLayoutTiling tiling = object.GetTiling();
    // Each axis takes its tiling edges only when both lie inside the object. With a width of 64,
    // edges 8 and 56 are taken, while 8 and 64 are both dropped. The size compared is the one from
    // the rectangle, before any script has run.
    if (tiling.startX < record.width && tiling.endX < record.width) {
        record.tileStartX = tiling.startX;
        record.tileEndX = tiling.endX;
    }
    if (tiling.startY < record.height && tiling.endY < record.height) {
        record.tileStartY = tiling.startY;
        record.tileEndY = tiling.endY;
    }
    record.tileX = tiling.tileX;
    record.tileY = tiling.tileY;
    // An axis is sliced when it has an end edge but doesn't tile, such as tileEndX 56 with tileX
    // 0; an axis that tiles is never marked as sliced.
    record.slicedX = record.tileEndX >= 1 && record.tileX == 0 ? 1 : 0;
    record.slicedY = record.tileEndY >= 1 && record.tileY == 0 ? 1 : 0;

    if ((flags & LAYOUT_FLAG_NO_NORMAL_IMAGE) == 0 && normal != nullptr) {
        if (const char* image = normal->GetTextValue("IMAGEFILE", nullptr)) {
            record.SetStateImage(MakeImagePath(image, record).c_str(), LAYOUT_STATE_NORMAL, false);
        }
    }

    bool sizeScript = false;
    // SCRIPT_KEYS fixes the order, whatever order the file lists its scripts in; sizes come before
    // the positions computed from them.
    for (const char* key : SCRIPT_KEYS) {
        const char* text = object.GetTextValue(key, nullptr);
        if (text == nullptr) {
            continue;
        }
        EvaluateScript(key, text, record);
        const std::string which(key);
        // The text is kept in the record under its key, except for a rotation, of which only the
        // evaluated angle remains.
        if (which != "Object.Rotation") {
            record.scripts[which] = text;
        }
        sizeScript = sizeScript || which == "Object.Width" || which == "Object.Height" ||
                     which == "Object.Parent.Width" || which == "Object.Parent.Height";
    }

    // Second size check, now on the scripts' results. It only logs as well, so an object without a
    // name or a size still reaches the list.
    if (!IsFontType(type)) {
        if (record.name.empty()) {
            EchoDebugMessage("Error parsing file %s. Object of type without OBJID found. Size %d x %d",
                             m_FileName.c_str(), record.width, record.height);
        } else if (record.width <= 0 || record.height <= 0) {
            EchoDebugMessage("Error parsing file %s. Object with OBJID %s has wrong size after parsing scripts %d x "
                             "%d",
                             m_FileName.c_str(), record.name.c_str(), record.width, record.height);
        }
    }
    // Once a script sets the size, the image may no longer fit it, so it is stretched unless
    // slicing or tiling already says how to fill the area. Position and rotation scripts don't
    // count here.
    if (sizeScript && record.slicedX == 0 && record.slicedY == 0 && record.tileX == 0 && record.tileY == 0) {
        record.stretch = 1;
    }

    record.SetStateAlpha(GetStateAlpha(object, LAYOUT_STATE_NORMAL), LAYOUT_STATE_NORMAL);
    const std::pair<uint32_t, const char*> standard[] = {
        {LAYOUT_STATE_PRESSED, "Mouse down"}, {LAYOUT_STATE_MOUSE_OVER, "Mouse over"}, {LAYOUT_STATE_DISABLED, "Hide"}};
    for (const auto& [state, eventName] : standard) {
        // A state without an image gets alpha 0, even if its event gives an alpha value.
        const char* image = object.GetStateImageFile(eventName, true);
        if (image == nullptr) {
            record.SetStateAlpha(0, state);
            continue;
        }
        record.SetStateAlpha(GetStateAlpha(object, state), state);
        record.SetStateImage(MakeImagePath(image, record).c_str(), state, false);
    }
    // A picture box has filled its extra states from its numbered images above; reading custom
    // events as well would write to the same range of states. For the other types, custom event 0
    // goes to LAYOUT_STATE_EXTRA_FIRST, and the first event without an image ends the loop.
    if (type != LAYOUT_TYPE_PICTURE_BOX) {
        for (uint32_t k = 0;; ++k) {
            const char* image = object.GetCustomEventImageFile(k);
            if (image == nullptr) {
                break;
            }
            const uint32_t state = LAYOUT_STATE_EXTRA_FIRST + k;
            record.SetStateImage(MakeImagePath(image, record).c_str(), state, true);
            record.SetStateAlpha(GetStateAlpha(object, state), state);
        }
    }

    // Has to follow the image steps above because it looks at record.images. A static text, for
    // example, carries the no-normal-image flag and gets the painter only if some state gave it an
    // image.
    if ((flags & LAYOUT_FLAG_NO_NORMAL_IMAGE) == 0 || IsPictureType(type) || !record.images.empty()) {
        flags |= LAYOUT_FLAG_TEXTURE_PAINTER;
    }
    record.flags = flags;
}

// Copies the normal font, derives the hover font from it or from "Mouse over", settles which
// object the font belongs to, and registers both fonts when there is a draw manager.
void CLayoutFileReader::ConvertFonts(const CPWObjectDef& object, SLayoutRecord& record) const
{
    const SLayoutFontInfo font = object.GetFontInfo(nullptr);
    record.fontFace = font.face;
    record.fontHeight = font.height;
    record.bold = font.bold;
    record.italic = font.italic;
    record.textColor = font.color;
    record.antiAliased = font.antiAliased;
    record.textBorder = font.textBorder;
    record.textBorderColor = font.borderColor;
    record.underline = font.underline;
    // Only 0 and 2 are kept; any other number, such as 3, becomes 1.
    record.alignment = font.alignment == 0 || font.alignment == 2 ? font.alignment : 1;

    const SLayoutFontInfo hover = object.GetFontInfo("Mouse over");
    // An empty face means there is no hover font. The normal font then serves for hovering too,
    // with its own colour, height and slant, but always in bold.
    if (!hover.face.empty()) {
        record.hoverTextColor = hover.color;
        record.hoverFontFace = hover.face;
        record.hoverFontHeight = hover.height;
        record.hoverBold = hover.bold;
        record.hoverItalic = hover.italic;
        record.underline = hover.underline;
    } else {
        record.hoverFontFace = font.face;
        record.hoverTextColor = font.color;
        record.hoverFontHeight = font.height;
        record.hoverItalic = font.italic;
        record.hoverBold = 1;
    }

    // Finds the row only if it was converted earlier, which level order provides for a parent
    // higher in the tree. The new parent name is in place before the font's scripts run, so their
    // parent values are the list's, not the row's.
    const auto parent = m_Records.find(object.GetTextValue("PARENTID", ""));
    if (parent != m_Records.end() && parent->second.controlType == LAYOUT_TYPE_LIST_BOX_ENTRY) {
        // A list row's font belongs to the list, not to the row.
        record.parentName = parent->second.parentName;
    }
    // Registered now so that the font object is being made while the
    // screen builds; without a draw manager (tools, tests) the keys stay
    // empty and the face, height and style describe the font.
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->AddFont(record.fontKey, record.fontFace.c_str(), record.fontHeight, record.bold != 0,
                             record.italic != 0, record.antiAliased != 0, true, false);
        drawManager->AddFont(record.hoverFontKey, record.hoverFontFace.c_str(), record.hoverFontHeight,
                             record.hoverBold != 0, record.hoverItalic != 0, record.antiAliased != 0, true, false);
    }
}

// Gives the image name or path to store in a record, or an empty text for an empty or refused
// name. Callers pass the result on without checking it, so a refused image costs the state its
// picture but not the object its record.
std::string CLayoutFileReader::MakeImagePath(const char* image, const SLayoutRecord& record) const
{
    if (image == nullptr || image[0] == '\0') {
        return std::string();
    }
    // In a pack or screen the name is not a disk path, so only its text is checked and it is
    // returned exactly as written, backslashes included.
    if (!m_FolderImages) {
        if (LeavesItsFolder(image)) {
            // insert reports false when this object and image were refused before, which keeps the
            // log to one line per pair. The line break between the two parts keeps pairs such as
            // "ab" with "c" and "a" with "bc" apart.
            if (!m_RefusedImages.insert(record.name + '\n' + image).second) {
                return std::string();
            }
            EchoDebugMessage("WARNING: Layout %s: object %s: image '%s' leaves its pack; not used", m_FileName.c_str(),
                             record.name.c_str(), image);
            return std::string();
        }
        return image;
    }
    std::string path;
    std::string reason;
    // For loose files the index decides, and on refusal it supplies the wording that completes the
    // warning. What is returned on success is the canonical path, not the name from the layout.
    if (!ResolveLayoutImagePath(m_ImageFolder, image, path, reason)) {
        if (!m_RefusedImages.insert(record.name + '\n' + image).second) {
            return std::string();
        }
        EchoDebugMessage("WARNING: Layout %s: object %s: image '%s' is %s; not used", m_FileName.c_str(),
                         record.name.c_str(), image, reason.c_str());
        return std::string();
    }
    return path;
}
