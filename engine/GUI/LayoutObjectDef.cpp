#include "engine/GUI/LayoutObjectDef.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ZUDedoManager.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/ResourceManager.h"
#include "engine/TextureAtlas.h"

#include <algorithm>
#include <atomic>
#include <strings.h>

namespace
{
// Windows keep 16-bit positions and sizes; a layout number beyond them is
// hostile or broken.
constexpr int32_t MAX_COORDINATE = 32767;

std::atomic<uint64_t> g_ImageHeaderReads{0};
// What the last SetName was given beside its name.
std::atomic<int32_t> g_LastLayoutNameValue{0};

const char* const STANDARD_EVENTS[] = {"Default", "Mouse away", "Mouse over", "Mouse down", "Hide"};

bool EqualsNoCase(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

// Bytes 0 and 2 exchanged: the layout's 0xAABBGGRR becomes 0xAARRGGBB.
uint32_t SwapRedBlue(uint32_t color)
{
    return (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

int32_t ClampCoordinate(int32_t value, int32_t low, const CPWObjectDef& object, const char* key)
{
    if (value >= low && value <= MAX_COORDINATE) {
        return value;
    }
    const int32_t clamped = std::clamp(value, low, MAX_COORDINATE);
    const char* id = object.GetObjId();
    EchoDebugMessage("WARNING: Layout %s: object %s: %s %d is out of range; %d used", object.GetSourcePath().c_str(),
                     id != nullptr ? id : "(none)", key, value, clamped);
    return clamped;
}

bool MeasurePackImage(const std::string& packPath, const char* image, SImageInfo& info)
{
    IPWPackManager* manager = GetLayoutPackManager();
    IZUDedo* pack = manager != nullptr ? manager->GetPack(packPath.c_str(), 1) : nullptr;
    if (pack == nullptr) {
        return false;
    }
    bool measured = false;
    const size_t size = pack->GetEntrySize(image);
    const uint8_t* bytes = pack->GetEntryData(image);
    if (bytes != nullptr && size != 0) {
        ++g_ImageHeaderReads;
        measured = SUCCEEDED(GetImageInfoFromMemory(bytes, size, image, info));
    }
    pack->Release();
    return measured;
}

bool MeasureAtlasImage(const char* atlasFile, const char* image, SImageInfo& info)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr) {
        return false;
    }
    const SAtlasImage* entry = resources->FindAtlasImage(atlasFile, MakeAtlasKey(image).c_str());
    if (entry == nullptr || entry->imageWidth <= 0 || entry->imageHeight <= 0) {
        return false;
    }
    info.width = uint32_t(entry->imageWidth);
    info.height = uint32_t(entry->imageHeight);
    return true;
}

bool MeasureFileImage(const std::string& folder, const char* image, SImageInfo& info)
{
    std::string path;
    std::string reason;
    if (!ResolveLayoutImagePath(folder, image, path, reason)) {
        return false;
    }
    ++g_ImageHeaderReads;
    return SUCCEEDED(GetImageInfoFromFile(path.c_str(), info));
}
} // namespace

bool IsStandardLayoutEvent(const char* eventId)
{
    return std::any_of(std::begin(STANDARD_EVENTS), std::end(STANDARD_EVENTS),
                       [eventId](const char* name) { return EqualsNoCase(eventId, name); });
}

uint64_t GetLayoutImageHeaderReads()
{
    return g_ImageHeaderReads.load();
}

CPWObjectDef::~CPWObjectDef()
{
    // The subtree is taken apart level by level, so no destructor below
    // this one recurses.
    std::vector<std::unique_ptr<CPWObjectDef>> pending;
    pending.swap(m_Children);
    while (!pending.empty()) {
        std::unique_ptr<CPWObjectDef> object = std::move(pending.back());
        pending.pop_back();
        for (std::unique_ptr<CPWObjectDef>& child : object->m_Children) {
            pending.push_back(std::move(child));
        }
        object->m_Children.clear();
    }
}

void CPWObjectDef::AddChild(std::unique_ptr<CPWObjectDef> child)
{
    if (!child) {
        return;
    }
    child->m_Parent = this;
    m_Children.push_back(std::move(child));
}

CPWObjectDef* CPWObjectDef::GetChild(size_t index) const
{
    return index < m_Children.size() ? m_Children[index].get() : nullptr;
}

int32_t CPWObjectDef::IndexOfChild(const CPWObjectDef* child) const
{
    for (size_t i = 0; i < m_Children.size(); ++i) {
        if (m_Children[i].get() == child) {
            return int32_t(i);
        }
    }
    return -1;
}

std::unique_ptr<CPWObjectDef> CPWObjectDef::RemoveChild(const CPWObjectDef* child)
{
    const int32_t index = IndexOfChild(child);
    if (index < 0) {
        return nullptr;
    }
    std::unique_ptr<CPWObjectDef> removed = std::move(m_Children[size_t(index)]);
    m_Children.erase(m_Children.begin() + index);
    removed->m_Parent = nullptr;
    return removed;
}

void CPWObjectDef::AddEvent(std::unique_ptr<CPWEventDef> event)
{
    if (event) {
        m_Events.push_back(std::move(event));
    }
}

CPWEventDef* CPWObjectDef::GetEvent(size_t index) const
{
    return index < m_Events.size() ? m_Events[index].get() : nullptr;
}

CPWObjectDef* CPWObjectDef::FindObjectById(const char* id)
{
    if (id == nullptr) {
        return nullptr;
    }
    // Depth first, an object before its children, children in order.
    std::vector<CPWObjectDef*> stack{this};
    while (!stack.empty()) {
        CPWObjectDef* object = stack.back();
        stack.pop_back();
        if (EqualsNoCase(object->GetObjId(), id)) {
            return object;
        }
        for (size_t i = object->m_Children.size(); i > 0; --i) {
            stack.push_back(object->m_Children[i - 1].get());
        }
    }
    return nullptr;
}

CPWEventDef* CPWObjectDef::FindEvent(const char* eventId) const
{
    if (eventId == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<CPWEventDef>& event : m_Events) {
        if (EqualsNoCase(event->GetEventId(), eventId)) {
            return event.get();
        }
    }
    return nullptr;
}

CPWEventDef* CPWObjectDef::GetNormalEvent() const
{
    CPWEventDef* event = FindEvent("Mouse away");
    return event != nullptr ? event : FindEvent("Default");
}

CPWEventDef* CPWObjectDef::GetCustomEvent(size_t n) const
{
    for (const std::unique_ptr<CPWEventDef>& event : m_Events) {
        const char* id = event->GetEventId();
        if (id == nullptr || IsStandardLayoutEvent(id)) {
            continue;
        }
        if (n == 0) {
            return event.get();
        }
        --n;
    }
    return nullptr;
}

const char* CPWObjectDef::GetStateImageFile(const char* eventId, bool fallBack) const
{
    if (const CPWEventDef* event = FindEvent(eventId)) {
        return event->GetTextValue("IMAGEFILE", nullptr);
    }
    if (!fallBack) {
        return nullptr;
    }
    const CPWEventDef* normal = GetNormalEvent();
    return normal != nullptr ? normal->GetTextValue("IMAGEFILE", nullptr) : nullptr;
}

const char* CPWObjectDef::GetCustomEventImageFile(size_t n) const
{
    const CPWEventDef* event = GetCustomEvent(n);
    return event != nullptr ? event->GetTextValue("IMAGEFILE", nullptr) : nullptr;
}

int32_t CPWObjectDef::GetEventInt(const char* eventId, const char* key, int32_t defaultValue,
                                  int32_t missingValue) const
{
    const CPWEventDef* event = FindEvent(eventId);
    return event != nullptr ? event->GetIntValue(key, defaultValue) : missingValue;
}

bool CPWObjectDef::EventHasValue(const char* eventId, const char* key) const
{
    const CPWEventDef* event = FindEvent(eventId);
    return event != nullptr && event->HasValue(key);
}

SLayoutTiling CPWObjectDef::GetTiling() const
{
    const CPWEventDef* normal = GetNormalEvent();
    const CPropertyBucket& bucket = normal != nullptr ? static_cast<const CPropertyBucket&>(*normal) : *this;
    SLayoutTiling tiling;
    tiling.startX = bucket.GetIntValue("TILESTARTX", 0);
    tiling.endX = bucket.GetIntValue("TILEENDX", 0);
    tiling.startY = bucket.GetIntValue("TILESTARTY", 0);
    tiling.endY = bucket.GetIntValue("TILEENDY", 0);
    tiling.stretchX = bucket.HasValue("STRETCHX") ? 1 : 0;
    tiling.stretchY = bucket.HasValue("STRETCHY") ? 1 : 0;
    tiling.tileX = bucket.HasValue("TILEX") ? 1 : 0;
    tiling.tileY = bucket.HasValue("TILEY") ? 1 : 0;
    return tiling;
}

SLayoutFontInfo CPWObjectDef::GetFontInfo(const char* eventId) const
{
    SLayoutFontInfo font;
    const CPWEventDef* event = eventId != nullptr ? FindEvent(eventId) : GetNormalEvent();
    if (eventId != nullptr && event == nullptr) {
        return font;
    }
    const CPropertyBucket& bucket = event != nullptr ? static_cast<const CPropertyBucket&>(*event) : *this;
    font.face = GetTextValue("FONTNAME", "Arial");
    font.height = bucket.GetIntValue("FONTSIZE", -11);
    font.bold = bucket.HasValue("FONTBOLD") ? 1 : 0;
    font.italic = bucket.HasValue("FONTITALIC") ? 1 : 0;
    font.underline = bucket.HasValue("FONTUNDERLINE") ? 1 : 0;
    font.textBorder = bucket.HasValue("TEXTBORDER") ? 1 : 0;
    font.color = SwapRedBlue(bucket.GetColorValue("FONTCOLOR", 0));
    font.borderColor = SwapRedBlue(bucket.GetColorValue("TEXTBORDERCOLOR", 0));
    font.antiAliased = EqualsNoCase(bucket.GetTextValue("TEXTAA", "y"), "y") ? 1 : 0;
    font.alignment = uint32_t(bucket.HasValue("TEXTALIGN") ? bucket.GetIntValue("TEXTALIGN", 1)
                                                            : GetIntValue("TEXTALIGN", 1));
    return font;
}

SLayoutRect CPWObjectDef::GetRect() const
{
    SLayoutRect rect;
    rect.left = ClampCoordinate(GetIntValue("X", 0), -MAX_COORDINATE, *this, "X");
    rect.top = ClampCoordinate(GetIntValue("Y", 0), -MAX_COORDINATE, *this, "Y");
    int32_t width = ClampCoordinate(GetIntValue("EXPANDEDW", 0), 0, *this, "EXPANDEDW");
    int32_t height = ClampCoordinate(GetIntValue("EXPANDEDH", 0), 0, *this, "EXPANDEDH");
    if (width == 0 || height == 0) {
        const CPWEventDef* normal = GetNormalEvent();
        const CPropertyBucket& bucket = normal != nullptr ? static_cast<const CPropertyBucket&>(*normal) : *this;
        const char* image = bucket.GetTextValue("IMAGEFILE", nullptr);
        SImageInfo info;
        bool measured = false;
        if (image != nullptr && image[0] != '\0') {
            switch (m_ImageSource) {
                case ELayoutImageSource::Package:
                    measured = MeasurePackImage(m_SourcePath, image, info);
                    break;
                case ELayoutImageSource::Atlas:
                    measured = MeasureAtlasImage(GetTextValue("ATLASFILE", "Atlas.dodurur"), image, info);
                    break;
                case ELayoutImageSource::Folder:
                    measured = MeasureFileImage(m_SourcePath, image, info);
                    break;
            }
        }
        if (measured) {
            if (width == 0) {
                width = int32_t(std::min<uint32_t>(info.width, uint32_t(MAX_COORDINATE)));
            }
            if (height == 0) {
                height = int32_t(std::min<uint32_t>(info.height, uint32_t(MAX_COORDINATE)));
            }
        }
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

void CPWObjectDef::SetSource(const std::string& path, ELayoutImageSource source)
{
    m_SourcePath = path;
    m_ImageSource = source;
}

bool CPWObjectDef::IsTag(const char* name) const
{
    return EqualsNoCase(GetTag(), name);
}

const char* CPWObjectDef::SetName(const char* name, int32_t value)
{
    g_LastLayoutNameValue.store(value);
    if (name == nullptr) {
        m_Name.clear();
        return nullptr;
    }
    m_Name = name;
    return name + m_Name.size() + 1;
}

int32_t CPWObjectDef::GetLastNameValue()
{
    return g_LastLayoutNameValue.load();
}
