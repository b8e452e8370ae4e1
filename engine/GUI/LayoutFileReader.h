#pragma once

#include "engine/GUI/LayoutRecord.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

class CPWObjectDef;

// Converts one layout file into layout records: parses it (LayoutParser.h),
// walks the objects breadth first and fills one SLayoutRecord each (type
// from the tag table, rectangle, tiling, images and opacity per state,
// fonts, range) and evaluates the size and position expressions
// (LayoutExpression.h) against the records converted before. Lives for one
// conversion; the cache (LayoutCache.h) owns the results.
//
// Images: in a ".zudedo" or ".dxscreen" layout they are named as they stand
// (pack or atlas entries); in any other layout they are files of the
// layout's folder, resolved inside the data, user and mod folders
// (LayoutFileIndex.h). An image name that reaches outside them, is
// absolute, or holds a ".." part is dropped with a "WARNING: " line.
//
// Threads: one thread; the cache runs it under its lock. The tag table is
// shared, made once on first use and read-only afterwards.
class CLayoutFileReader
{
public:
    CLayoutFileReader();
    ~CLayoutFileReader();
    CLayoutFileReader(const CLayoutFileReader&) = delete;
    CLayoutFileReader& operator=(const CLayoutFileReader&) = delete;

    // Parses the file; when that yields nothing, the same path with the
    // extension ".zudedo". S_OK when a tree was read, else E_FAIL (not
    // logged: a missing layout is an ordinary answer).
    HRESULT Open(const char* path);
    // 17 (frame) for a null tag, 0 for a tag not in the table; without
    // regard to case.
    static int32_t LookupControlType(const char* tag);
    // Appends one record per object, breadth first; returns how many.
    uint32_t ConvertObjects(std::vector<SLayoutRecord>& list);
    // The state's opacity 0..255: the event's "ALPHAVALUE1" percentage, 0
    // for exactly 50, else percent * 255 / 100 truncated (75 gives 191).
    // Percentages outside 0..100 are taken as 100 with a "WARNING: " line.
    uint32_t GetStateAlpha(const CPWObjectDef& object, uint32_t state) const;
    // Evaluates one expression key of the object (the parent found by the
    // record's parent name among the records converted so far) into the
    // record's field.
    void EvaluateScript(const char* key, const char* text, SLayoutRecord& record) const;

    const std::string& GetFileName() const { return m_FileName; }
    const CPWObjectDef* GetRoot() const { return m_Root.get(); }

private:
    void ConvertObject(CPWObjectDef& object, SLayoutRecord& record);
    void ConvertFonts(const CPWObjectDef& object, SLayoutRecord& record) const;
    // The image path stored for an image name, or "" when it is refused.
    std::string MakeImagePath(const char* image, const SLayoutRecord& record) const;

    std::string m_FileName;
    std::unique_ptr<CPWObjectDef> m_Root;
    std::map<std::string, SLayoutRecord> m_Records;   // by "OBJID", case-sensitive
    std::string m_ImageFolder;                         // empty for pack and atlas images
    bool m_FolderImages = false;
    mutable std::set<std::string> m_RefusedImages;    // each refused name is reported once
    uint32_t m_Count = 0;
    int32_t m_Order = 1;
};
