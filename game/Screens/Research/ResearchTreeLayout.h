#pragma once

#include "engine/Renderer/GFXMath.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SResearchLayoutInput;
struct SResearchLayoutTech;

// A point where a prerequisite line crosses a column between its two
// technologies (y always 0).
struct SResearchTreeSegment
{
    GFXVector3 position;
    std::string from;     // internal name of the prerequisite
    std::string to;       // internal name of the technology that needs it
    uint32_t level = 0;   // the column it stands in
};

// One line into a technology from one of its prerequisites: from the right
// edge of the prerequisite's node through the dummy points, in column order,
// to the left edge of this node.
struct SResearchLayoutLine
{
    std::string from;
    std::vector<GFXVector3> points;   // at least two
};

struct SResearchLayoutNode
{
    std::string tech;       // internal name
    uint32_t level = 0;     // its column
    GFXVector3 position;    // the node's centre, y 0
    std::vector<SResearchLayoutLine> lines;   // the incoming lines this node draws
};

// An entry of a column: a node or a dummy point, by index into its
// category's list.
struct SResearchColumnEntry
{
    bool isNode = true;
    size_t index = 0;
};

struct SResearchCategoryLayout
{
    std::vector<SResearchLayoutNode> nodes;        // by level, a level in level-map order
    std::vector<SResearchTreeSegment> segments;    // in creation order
    // By column level (0 .. the largest level + 1), top entry first.
    std::vector<std::vector<SResearchColumnEntry>> columns;
    // The camera's bounds: the x range of the nodes narrowed by CAMERA_INSET_X
    // at each end, the z range shifted by CAMERA_SHIFT_Z; min may exceed max.
    GFXVector3 cameraMin;
    GFXVector3 cameraMax;
};

// The research tree of each category drawn as a layered graph: technologies
// in columns by level from left to right, dummy points where a line crosses a
// column, the entries of every column ordered by the average place of their
// parents in the column before (the barycentre step), positions, a camera box
// per category and the lines as polylines through the dummy points. Pure: the
// tab binds the result to its node windows and scene graphics.
//
// Only prerequisites of the technology's own category draw lines; those of
// another category are listed by the tab's details instead.
//
// Threads: game thread (the research tab's).
class CResearchTreeLayout
{
public:
    static constexpr size_t CATEGORY_COUNT = 3;
    static constexpr float COLUMN_PITCH = 1.3f;    // times the node width
    static constexpr float ROW_PITCH = 0.96f;      // times the node height
    static constexpr float LINE_ATTACH = 0.45f;    // times the node width, from the centre
    static constexpr float CAMERA_INSET_X = 200.0f;
    static constexpr float CAMERA_SHIFT_Z = 50.0f;

    // 1 when laid out anew; 0 when the tree holds as many technologies as at
    // the last layout: nothing changes then, whatever else differs. A
    // prerequisite without definition logs one "WARNING: " line and draws
    // nothing.
    int Layout(const SResearchLayoutInput& input);
    // Forgets the layout; the next Layout runs whatever the count.
    void Clear();

    // The tree's technology count at the last layout; 0 for none.
    size_t GetLaidOutCount() const { return m_LaidOutCount; }
    // Null before the first layout and outside 0..2.
    const SResearchCategoryLayout* GetCategory(int32_t category) const;
    // The first node over all categories whose technology has the name (any
    // letter case); category receives its index when not null. Null if none.
    const SResearchLayoutNode* FindNode(const char* name, int32_t* category = nullptr) const;

    // Null for an empty name or a category outside 0..2; else the dummy
    // point (from, to, level), both names in any letter case, created when
    // missing. The pointer lasts until the category gains another point.
    SResearchTreeSegment* FindOrCreateSegment(const std::string& from, const std::string& to, int32_t category,
                                              uint32_t level);
    // The category's dummy points whose from (To: whose to) is the name in
    // any letter case, by rising level. out is cleared first.
    void CollectSegmentsFrom(std::vector<const SResearchTreeSegment*>& out, const char* name, int32_t category) const;
    void CollectSegmentsTo(std::vector<const SResearchTreeSegment*>& out, const char* name, int32_t category) const;

private:
    const SResearchLayoutTech* FindTech(const std::string& name) const;
    void CreateEntries(int32_t category);
    void PlaceColumns(int32_t category);
    void ConnectLines(int32_t category);
    // Orders a column by the average index of each entry's parents in the
    // previous column; entries without a parent there keep their place.
    void OrderByParentAverage(const std::vector<std::string>& previousNames, int32_t category,
                              std::vector<SResearchColumnEntry>& entries) const;

    // Per category, lower-case names to indexes: nodes by technology, dummy
    // points by from-name and by to-name.
    struct SCategoryIndex
    {
        std::unordered_map<std::string, size_t> nodes;
        std::unordered_map<std::string, std::vector<size_t>> segmentsFrom;
        std::unordered_map<std::string, std::vector<size_t>> segmentsTo;
    };
    void CollectSegments(std::vector<const SResearchTreeSegment*>& out, const char* name, int32_t category,
                         bool byFrom) const;

    std::vector<SResearchCategoryLayout> m_Categories;
    std::vector<SCategoryIndex> m_Indexes;
    size_t m_LaidOutCount = 0;
    // Valid during Layout only: the input, its technologies by lower-case
    // name and, per category, the dummy points filed under each level.
    const SResearchLayoutInput* m_Input = nullptr;
    std::unordered_map<std::string, size_t> m_TechIndex;
    std::vector<std::vector<std::vector<size_t>>> m_SegmentsByLevel;
};
