#pragma once

#include "engine/Data/PropertyBucket.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One event block of a layout object: the look of one state ("Default",
// "Mouse away", "Mouse over", "Mouse down", "Hide" or a custom event). Its
// property lines, "EVENTID" among them, are the bucket; the lines between
// "TEXT" and "!TEXT" are kept in order as text lines.
class CPWEventDef : public CPropertyBucket
{
public:
    CPWEventDef() = default;

    // Null when the block has no "EVENTID".
    const char* GetEventId() const { return GetTextValue("EVENTID", nullptr); }
    void AddTextLine(const std::string& line) { m_TextLines.push_back(line); }
    const std::vector<std::string>& GetTextLines() const { return m_TextLines; }

private:
    std::vector<std::string> m_TextLines;
};

// A font as a layout event describes it. An empty face means "no font"
// (the event asked for is missing).
struct SLayoutFontInfo
{
    std::string face;
    int32_t height = 0;
    uint32_t bold = 0;
    uint32_t italic = 0;
    uint32_t underline = 0;
    uint32_t textBorder = 0;
    uint32_t alignment = 0;
    uint32_t color = 0;         // ARGB
    uint32_t borderColor = 0;   // ARGB
    uint32_t antiAliased = 0;
};

// The tiling borders of an object's normal state, in pixels, and its four
// presence flags.
struct SLayoutTiling
{
    int32_t startX = 0;
    int32_t endX = 0;
    int32_t startY = 0;
    int32_t endY = 0;
    uint32_t stretchX = 0;
    uint32_t stretchY = 0;
    uint32_t tileX = 0;
    uint32_t tileY = 0;
};

// Where an object's images come from, set by SetSource.
enum class ELayoutImageSource
{
    Folder,    // files relative to the source folder
    Package,   // entries of the layout's own ".zudedo" pack
    Atlas,     // entries of the texture atlas named by "ATLASFILE" (a ".dxscreen" layout)
};

// A rectangle with exclusive right and bottom edges, in pixels.
struct SLayoutRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// One object of a parsed layout: its own property lines (the bucket), its
// event blocks in file order, and the objects nested under it. The parser
// builds the tree (LayoutParser.h); the loader converts it into records and
// throws it away. Keys of the bucket compare exactly; ids, event names and
// tags compare without regard to ASCII letter case.
//
// Parents own their children and objects own their events. Destruction
// walks the tree without recursion, so a hostile layout nested many
// thousands deep cannot exhaust the stack.
//
// Threads: one thread at a time (the loader runs under the cache lock).
class CPWObjectDef : public CPropertyBucket
{
public:
    CPWObjectDef() = default;
    ~CPWObjectDef() override;
    CPWObjectDef(const CPWObjectDef&) = delete;
    CPWObjectDef& operator=(const CPWObjectDef&) = delete;

    // ---- tree ----
    CPWObjectDef* GetParent() const { return m_Parent; }
    // Takes ownership and appends; the child's parent becomes this object.
    void AddChild(std::unique_ptr<CPWObjectDef> child);
    // Null beyond the end.
    CPWObjectDef* GetChild(size_t index) const;
    size_t GetChildCount() const { return m_Children.size(); }
    // -1 when not a child.
    int32_t IndexOfChild(const CPWObjectDef* child) const;
    // Hands the first child equal to the pointer back to the caller and
    // closes the gap; null when it is not a child.
    std::unique_ptr<CPWObjectDef> RemoveChild(const CPWObjectDef* child);

    // ---- events ----
    void AddEvent(std::unique_ptr<CPWEventDef> event);
    size_t GetEventCount() const { return m_Events.size(); }
    CPWEventDef* GetEvent(size_t index) const;

    // ---- queries ----
    // This object when its "OBJID" equals id, else the first match among
    // its descendants, depth first; null for a null id. Iterative.
    CPWObjectDef* FindObjectById(const char* id);
    // The first event whose "EVENTID" equals the name; null for none.
    CPWEventDef* FindEvent(const char* eventId) const;
    // The "Mouse away" event, else the "Default" event, else null.
    CPWEventDef* GetNormalEvent() const;
    // The n-th (from 0) event with an "EVENTID" that is none of the five
    // standard names; null when there are fewer.
    CPWEventDef* GetCustomEvent(size_t n) const;
    // The event's "IMAGEFILE"; for a missing event null, or with fallBack
    // the normal state's "IMAGEFILE" (null without a normal event).
    const char* GetStateImageFile(const char* eventId, bool fallBack) const;
    const char* GetCustomEventImageFile(size_t n) const;
    // The event's integer (defaultValue for a missing key), or missingValue
    // for a missing event.
    int32_t GetEventInt(const char* eventId, const char* key, int32_t defaultValue, int32_t missingValue) const;
    bool EventHasValue(const char* eventId, const char* key) const;
    // From the normal state; all zero without one.
    SLayoutTiling GetTiling() const;
    // From the named event (an empty face when it is missing), or with a
    // null name from the normal state (the object's own properties when it
    // has none). The colours come back as ARGB.
    SLayoutFontInfo GetFontInfo(const char* eventId) const;
    // {X, Y, X + EXPANDEDW, Y + EXPANDEDH}. A zero size is filled in from
    // the normal state's image (its header only is read): a package entry,
    // an atlas entry or a file of the source folder, by the source. A
    // measurement that fails leaves the size as it was. Numbers beyond
    // +-32767 are cut to it with a "WARNING: " line.
    SLayoutRect GetRect() const;

    // The path images are resolved against: the layout file (package and
    // atlas sources) or its folder (folder source).
    void SetSource(const std::string& path, ELayoutImageSource source);
    const std::string& GetSourcePath() const { return m_SourcePath; }
    ELayoutImageSource GetImageSource() const { return m_ImageSource; }

    const char* GetTag() const { return GetTextValue("TAG", nullptr); }
    const char* GetObjId() const { return GetTextValue("OBJID", nullptr); }
    bool IsTag(const char* name) const;

    // One step of a walk over a packed list of names ("first\0second\0"):
    // the name (null: empty) becomes the object's name and value the
    // process-wide last name value; the result is the text just behind the
    // name's terminator (null for a null name).
    const char* SetName(const char* name, int32_t value);
    const std::string& GetName() const { return m_Name; }
    static int32_t GetLastNameValue();

private:
    CPWObjectDef* m_Parent = nullptr;   // borrowed; the parent owns this object
    std::vector<std::unique_ptr<CPWObjectDef>> m_Children;
    std::vector<std::unique_ptr<CPWEventDef>> m_Events;
    std::string m_SourcePath;
    ELayoutImageSource m_ImageSource = ELayoutImageSource::Folder;
    std::string m_Name;
};

// True for the five standard event names, without regard to case.
bool IsStandardLayoutEvent(const char* eventId);

// How many image headers GetRect has read since the start (package entries
// and files; atlas look-ups read none). For the benchmarks.
uint64_t GetLayoutImageHeaderReads();
