#pragma once

#include <cstdint>
#include <map>
#include <string>

class MWin;

// Control type numbers a layout record carries (the loader's tag table maps
// the layout's "TAG" text onto them; the control factory decides what each
// number creates). 1 is produced by no tag.
enum ELayoutControlType : int32_t
{
    LAYOUT_TYPE_UNKNOWN = 0,
    LAYOUT_TYPE_LONG = 2,
    LAYOUT_TYPE_ULONG = 3,
    LAYOUT_TYPE_SHORT = 4,
    LAYOUT_TYPE_USHORT = 5,
    LAYOUT_TYPE_CHAR = 6,
    LAYOUT_TYPE_BYTE = 7,
    LAYOUT_TYPE_FLOAT = 8,
    LAYOUT_TYPE_ULFLAG = 9,
    LAYOUT_TYPE_USFLAG = 10,
    LAYOUT_TYPE_BFLAG = 11,
    LAYOUT_TYPE_STRING = 12,
    LAYOUT_TYPE_STATIC_TEXT = 13,
    LAYOUT_TYPE_BUTTON = 14,
    LAYOUT_TYPE_LIST_BOX = 15,
    LAYOUT_TYPE_LIST_BOX_ENTRY = 16,
    LAYOUT_TYPE_FRAME = 17,
    LAYOUT_TYPE_SLIDER = 18,
    LAYOUT_TYPE_ANIMATED_SLIDER = 19,
    LAYOUT_TYPE_SCROLL_BAR = 20,
    LAYOUT_TYPE_TAB = 21,
    LAYOUT_TYPE_FORMATTED_TEXT = 22,
    LAYOUT_TYPE_FORMATTED_LIST_BOX = 23,
    LAYOUT_TYPE_CUSTOM_LIST_BOX = 24,
    LAYOUT_TYPE_LIST_GRID = 25,
    LAYOUT_TYPE_STATUS_BAR = 26,
    LAYOUT_TYPE_COMBO_BOX = 27,
    LAYOUT_TYPE_FONT = 28,
    LAYOUT_TYPE_DYNAMIC_FONT = 29,
    LAYOUT_TYPE_PICTURE_BOX = 30,
    LAYOUT_TYPE_PICTURE_FRAME = 31,
    LAYOUT_TYPE_SLIDE_SHOW = 32,
    LAYOUT_TYPE_SPINNER = 33,
    LAYOUT_TYPE_SCALED_IMAGE = 34,
    LAYOUT_TYPE_PICTOGRAPH = 35,
    LAYOUT_TYPE_PIE_BAR = 36,
    LAYOUT_TYPE_PIE_GRAPH = 37,
    LAYOUT_TYPE_DIAL = 38,
    LAYOUT_TYPE_MODEL_VIEW_WINDOW = 39,
    LAYOUT_TYPE_SCENE_VIEW_WINDOW = 40,
    LAYOUT_TYPE_MULTI_LAYER_PICTURE_FRAME = 41,
    LAYOUT_TYPE_GRAPH_WND = 42,
    LAYOUT_TYPE_MASKED_PICTURE_FRAME = 43,
    LAYOUT_TYPE_EMBOSSED_STATIC_TEXT = 44,
    LAYOUT_TYPE_EMBOSSED_BUTTON = 45,
};

// Image states of a window: the keys of a record's images and alphas.
constexpr uint32_t LAYOUT_STATE_NORMAL = 1;       // "Mouse away", else "Default"
constexpr uint32_t LAYOUT_STATE_PRESSED = 2;      // "Mouse down"
constexpr uint32_t LAYOUT_STATE_MOUSE_OVER = 3;   // "Mouse over"
constexpr uint32_t LAYOUT_STATE_DISABLED = 4;     // "Hide"
constexpr uint32_t LAYOUT_STATE_EXTRA_FIRST = 6;  // custom events in file order, or a picture box's ImageNN

// Bits of SLayoutRecord::flags.
constexpr uint32_t LAYOUT_FLAG_CHECKBOX = 0x800;             // a "Checkbox" button; always with 0x40000
constexpr uint32_t LAYOUT_FLAG_CONTROL_STYLE = 0x40000;      // handed to the control with the record
constexpr uint32_t LAYOUT_FLAG_NO_NORMAL_IMAGE = 0x4000000;  // no normal-state image was stored
constexpr uint32_t LAYOUT_FLAG_TEXTURE_PAINTER = 0x8000000;  // the control gets a texture painter

// The fixed record of one layout object: what a control reads of its
// layout (name, type, rectangle, images and opacity per state, tiling, font,
// range). The loader fills one per object; the cached lists of them are
// read-only afterwards (see LayoutCache.h).
//
// Rectangles are relative to the parent with exclusive right and bottom
// edges. Strings are owned; maps are ordered by key. The three state maps
// and the reserved words are never filled by the loader; they are there for
// the controls.
//
// Threads: a record is built by one thread; a cached one is only read.
struct SLayoutRecord
{
    SLayoutRecord();

    // The cleared values: every field 0 or empty except order -1,
    // maximum 100, child 1, hover text colour 0xFFFFC800, anti-aliased 1.
    void Clear();

    // The state's image path copied into text, or "" when the state has
    // none; returns text.
    std::string& GetStateImage(uint32_t state, std::string& text) const;
    // Null when the state has no image; borrowed while the record lives.
    const char* FindStateImage(uint32_t state) const;
    // 0 when the state has none.
    uint32_t GetStateAlpha(uint32_t state) const;
    // A null or empty path is ignored; with count the extra image count
    // rises by one.
    void SetStateImage(const char* path, uint32_t state, bool count);
    void SetStateAlpha(uint32_t alpha, uint32_t state);

    // Re-applies the scripts "Object.Left", "Object.Right", "Object.Width",
    // "Object.Height", "Object.Top", "Object.Bottom" (in that order) to the
    // window from its own and its parent's current rectangles and the
    // shell's screen size, then moves and sizes it. Names are matched
    // exactly (case-sensitive) here. Nothing for a null window.
    void ApplyScripts(MWin* window) const;

    void SetFileName(const std::string& text) { fileName = text; }
    const std::string& GetFileName() const { return fileName; }
    void SetName(const std::string& text) { name = text; }
    const std::string& GetName() const { return name; }
    void SetParentName(const std::string& text) { parentName = text; }
    const std::string& GetParentName() const { return parentName; }
    void SetType(int32_t type, const std::string& tagText)
    {
        controlType = type;
        tag = tagText;
    }
    int32_t GetType() const { return controlType; }
    const std::string& GetTag() const { return tag; }
    void SetFontFace(const std::string& face) { fontFace = face; }
    const std::string& GetFontFace() const { return fontFace; }
    void SetHoverFontFace(const std::string& face) { hoverFontFace = face; }
    const std::string& GetHoverFontFace() const { return hoverFontFace; }

    std::string fileName;       // the layout file the record came from
    std::string name;           // "OBJID": the control's name
    std::string parentName;     // "PARENTID"
    uint32_t flags;             // LAYOUT_FLAG_*
    int32_t controlType;        // ELayoutControlType
    std::string tag;            // the "TAG" text
    int32_t order;              // 1-based, breadth first
    int32_t minimum;            // "MinValue"
    int32_t maximum;            // "MaxValue"
    int32_t left;               // in pixels, relative to the parent
    int32_t top;
    int32_t width;
    int32_t height;
    uint32_t child;             // "CHILD" present
    int32_t tileStartX;         // tiling borders in pixels
    int32_t tileStartY;
    int32_t tileEndX;
    int32_t tileEndY;
    uint32_t slicedX;           // tile end x at least 1 and no "TILEX"
    uint32_t slicedY;
    uint32_t tileX;             // "TILEX" present
    uint32_t tileY;
    uint32_t reserved1;
    uint32_t reserved2;
    float rotation;             // in radians
    uint32_t stretch;           // the image is stretched to the control
    uint32_t hueShift;          // "HUESHIFT" in the "Mouse away" event
    std::map<uint32_t, std::string> images;   // image path by state
    uint32_t extraImageCount;   // images stored for states 6 and up
    std::string atlasFile;      // "ATLASFILE", "Atlas.dodurur" when absent
    std::string fontFace;       // normal-state font face
    std::string hoverFontFace;  // mouse-over font face
    int32_t fontHeight;         // "FONTSIZE"
    int32_t hoverFontHeight;
    uint32_t bold;
    uint32_t italic;
    uint32_t underline;
    uint32_t hoverBold;
    uint32_t hoverItalic;
    uint32_t reserved3;
    uint32_t textColor;         // ARGB
    uint32_t hoverTextColor;    // ARGB
    uint32_t antiAliased;
    uint32_t textBorder;        // "TEXTBORDER" present
    uint32_t alignment;         // 0, 1 or 2
    uint32_t textBorderColor;   // ARGB
    std::map<uint32_t, uint32_t> stateMaps[3];   // for the controls; never filled by the loader
    std::map<uint32_t, uint32_t> alphas;         // opacity 0..255 by state
    std::map<std::string, std::string> scripts;  // expression key -> text
    // The font manager's keys of the normal and the mouse-over font, given
    // when the loader registered them; empty while no font manager is
    // running, and then the face, height and style above describe the font.
    std::string fontKey;
    std::string hoverFontKey;
};
