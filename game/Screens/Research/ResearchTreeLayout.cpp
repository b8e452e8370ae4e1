/*
 * Turns the technologies of each research category into columns of nodes and the polylines that
 * join them. Layout drives three passes whose order matters: CreateEntries makes the nodes and
 * dummy points, PlaceColumns orders and positions them from left to right, and ConnectLines reads
 * the finished positions. The passes share m_Input, m_TechIndex and m_SegmentsByLevel, which
 * Layout fills and drops again before it returns. m_Categories and m_Indexes stay behind to serve
 * the look-ups. Names are compared through LowerName, so the index keys are lower case while nodes
 * and points keep the spelling they were made with.
 */
#include "game/Screens/Research/ResearchTreeLayout.h"

#include "engine/Core/DebugLog.h"
#include "game/Screens/Research/ResearchTreeLayoutInput.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace
{
// A null name becomes the empty string, so the look-ups that take a raw pointer need no null check
// of their own.
std::string LowerName(const char* name)
{
    std::string lower = name != nullptr ? name : "";
    for (char& letter : lower) {
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative for bytes above 127, hence the cast.
        letter = char(std::tolower(static_cast<unsigned char>(letter)));
    }
    return lower;
}

// Relies on the map being sorted by level: the last key is the largest. An empty map gives 0,
// which callers cannot tell from a map whose one level is 0.
uint32_t LargestLevel(const CTechManager::TierMap& levels)
{
    return levels.empty() ? 0 : levels.rbegin()->first;
}

// The distinct prerequisite names of a technology, lower case: a column entry
// counts a parent once however often its records name it.
std::vector<std::string> DistinctPrerequisites(const SResearchLayoutTech& tech)
{
    std::vector<std::string> names;
    for (const std::string& name : tech.prerequisites) {
        std::string lower = LowerName(name.c_str());
        if (std::find(names.begin(), names.end(), lower) == names.end()) {
            names.push_back(std::move(lower));
        }
    }
    return names;
}
}

// The technology count is the sole test for a relayout. Swapping one technology for another keeps
// the old result unless Clear is called first, because Clear empties m_Categories and so defeats
// the test.
int CResearchTreeLayout::Layout(const SResearchLayoutInput& input)
{
    if (!m_Categories.empty() && input.techs.size() == m_LaidOutCount) {
        return 0;
    }
    // Pointers obtained earlier from GetCategory, FindNode or the Collect methods dangle from here
    // on.
    Clear();
    m_LaidOutCount = input.techs.size();
    // Borrowed for the length of this call and reset below, so the caller may destroy the input
    // afterwards.
    m_Input = &input;
    for (size_t i = 0; i < input.techs.size(); ++i) {
        // emplace leaves an existing key alone: of two technologies whose names differ in letter
        // case alone, the first one in the list is found.
        m_TechIndex.emplace(LowerName(input.techs[i].name.c_str()), i);
    }
    m_Categories.assign(CATEGORY_COUNT, SResearchCategoryLayout());
    // m_Indexes is kept the same size as m_Categories, which lets the look-ups check a category
    // against one of them and index both.
    m_Indexes.assign(CATEGORY_COUNT, SCategoryIndex());
    m_SegmentsByLevel.assign(CATEGORY_COUNT, {});
    for (int32_t category = 0; category < int32_t(CATEGORY_COUNT); ++category) {
        CreateEntries(category);
    }
    for (int32_t category = 0; category < int32_t(CATEGORY_COUNT); ++category) {
        PlaceColumns(category);
    }
    for (int32_t category = 0; category < int32_t(CATEGORY_COUNT); ++category) {
        ConnectLines(category);
    }
    m_Input = nullptr;
    m_TechIndex.clear();
    m_SegmentsByLevel.clear();
    return 1;
}

void CResearchTreeLayout::Clear()
{
    m_Categories.clear();
    m_Indexes.clear();
    m_LaidOutCount = 0;
    m_Input = nullptr;
    m_TechIndex.clear();
    m_SegmentsByLevel.clear();
}

const SResearchCategoryLayout* CResearchTreeLayout::GetCategory(int32_t category) const
{
    if (category < 0 || size_t(category) >= m_Categories.size()) {
        return nullptr;
    }
    return &m_Categories[size_t(category)];
}

// The pointer refers into m_Categories and lasts until the next Clear or fresh layout. When
// nothing matches, category is left untouched, so a caller must test the result before reading it.
const SResearchLayoutNode* CResearchTreeLayout::FindNode(const char* name, int32_t* category) const
{
    const std::string lower = LowerName(name);
    for (size_t c = 0; c < m_Indexes.size(); ++c) {
        const auto found = m_Indexes[c].nodes.find(lower);
        if (found != m_Indexes[c].nodes.end()) {
            if (category != nullptr) {
                *category = int32_t(c);
            }
            return &m_Categories[c].nodes[found->second];
        }
    }
    return nullptr;
}

SResearchTreeSegment* CResearchTreeLayout::FindOrCreateSegment(const std::string& from, const std::string& to,
                                                               int32_t category, uint32_t level)
{
    if (from.empty() || to.empty() || category < 0 || size_t(category) >= m_Categories.size()) {
        return nullptr;
    }
    SResearchCategoryLayout& layout = m_Categories[size_t(category)];
    SCategoryIndex& index = m_Indexes[size_t(category)];
    const std::string lowerFrom = LowerName(from.c_str());
    const std::string lowerTo = LowerName(to.c_str());
    // operator[] adds an empty list for a new from-name. The reference stays good down to the
    // push_back below, since nothing else is inserted into segmentsFrom meanwhile.
    std::vector<size_t>& fromList = index.segmentsFrom[lowerFrom];
    for (const size_t i : fromList) {
        SResearchTreeSegment& segment = layout.segments[i];
        // The from-name already matches through the list, so level and to-name complete the key. A
        // line crossing columns 2 and 3 therefore has two points with the same names and different
        // levels.
        if (segment.level == level && LowerName(segment.to.c_str()) == lowerTo) {
            return &segment;
        }
    }
    SResearchTreeSegment segment;
    segment.from = from;
    segment.to = to;
    segment.level = level;
    // The indexes store positions in the vector, not pointers, because push_back may move the
    // segments to new memory.
    const size_t created = layout.segments.size();
    layout.segments.push_back(std::move(segment));
    fromList.push_back(created);
    index.segmentsTo[lowerTo].push_back(created);
    // m_SegmentsByLevel is empty outside Layout. A point created then can still be found by name,
    // but it is filed under no level and gets no position or column entry until a fresh layout,
    // which discards it.
    if (size_t(category) < m_SegmentsByLevel.size()) {
        std::vector<std::vector<size_t>>& byLevel = m_SegmentsByLevel[size_t(category)];
        if (byLevel.size() <= level) {
            // Levels can arrive in any order, so gaps are filled with empty lists: level 3 on an
            // empty table makes four lists, 0 to 3.
            byLevel.resize(size_t(level) + 1);
        }
        byLevel[level].push_back(created);
    }
    return &layout.segments.back();
}

void CResearchTreeLayout::CollectSegmentsFrom(std::vector<const SResearchTreeSegment*>& out, const char* name,
                                              int32_t category) const
{
    CollectSegments(out, name, category, true);
}

void CResearchTreeLayout::CollectSegmentsTo(std::vector<const SResearchTreeSegment*>& out, const char* name,
                                            int32_t category) const
{
    CollectSegments(out, name, category, false);
}

// The results point into the category's segments, so a later FindOrCreateSegment that adds a point
// to this category may invalidate them.
void CResearchTreeLayout::CollectSegments(std::vector<const SResearchTreeSegment*>& out, const char* name,
                                          int32_t category, bool byFrom) const
{
    out.clear();
    if (category < 0 || size_t(category) >= m_Categories.size()) {
        return;
    }
    const SCategoryIndex& index = m_Indexes[size_t(category)];
    const auto& lists = byFrom ? index.segmentsFrom : index.segmentsTo;
    const auto found = lists.find(LowerName(name));
    if (found == lists.end()) {
        return;
    }
    for (const size_t i : found->second) {
        out.push_back(&m_Categories[size_t(category)].segments[i]);
    }
    // Lists are in creation order, which need not be level order. ConnectLines depends on rising
    // levels to run its polylines from left to right; the stable sort keeps creation order within
    // a level.
    std::stable_sort(out.begin(), out.end(), [](const SResearchTreeSegment* a, const SResearchTreeSegment* b) {
        return a->level < b->level;
    });
}

// Works during Layout. At other times m_TechIndex is empty, so the search fails before the null
// m_Input could be dereferenced.
const SResearchLayoutTech* CResearchTreeLayout::FindTech(const std::string& name) const
{
    const auto found = m_TechIndex.find(LowerName(name.c_str()));
    return found != m_TechIndex.end() ? &m_Input->techs[found->second] : nullptr;
}

// Nodes by level and, for every same-category prerequisite further left than
// the column before, one dummy point in each column its line crosses.
void CResearchTreeLayout::CreateEntries(int32_t category)
{
    // With fewer level maps than categories, the surplus categories stay without nodes, and
    // PlaceColumns treats them as having no levels.
    if (size_t(category) >= m_Input->levelMaps.size()) {
        return;
    }
    const CTechManager::TierMap& levels = m_Input->levelMaps[size_t(category)];
    SResearchCategoryLayout& layout = m_Categories[size_t(category)];
    SCategoryIndex& index = m_Indexes[size_t(category)];
    const uint32_t largest = LargestLevel(levels);
    // Going upwards gives the nodes their order by level. Level 0 is not visited, so a name filed
    // only there gets no node.
    for (uint32_t level = 1; level <= largest + 1; ++level) {
        const auto range = levels.equal_range(level);
        for (auto entry = range.first; entry != range.second; ++entry) {
            const SResearchLayoutTech* tech = FindTech(entry->second);
            if (tech == nullptr) {
                EchoDebugMessage("WARNING: CResearchTreeLayout: technology %s of the level map is not in the tree, "
                                 "skipped", entry->second.c_str());
                continue;
            }
            for (const std::string& name : tech->prerequisites) {
                const SResearchLayoutTech* prerequisite = FindTech(name);
                if (prerequisite == nullptr) {
                    EchoDebugMessage("WARNING: CResearchTreeLayout: technology %s needs %s, which is not defined; "
                                     "no line drawn", tech->name.c_str(), name.c_str());
                    continue;
                }
                if (prerequisite->category != tech->category) {
                    continue;
                }
                // A prerequisite at level 1 needed at level 4 gets points in columns 2 and 3; one
                // in the column just before gets none. The 64-bit type lets the signed ownLevel
                // and the unsigned level be compared without wrapping.
                for (int64_t crossed = int64_t(prerequisite->ownLevel) + 1; crossed < int64_t(level); ++crossed) {
                    FindOrCreateSegment(prerequisite->name, tech->name, category, uint32_t(crossed));
                }
            }
            const std::string lower = LowerName(tech->name.c_str());
            // The first, lowest level wins if a name appears again, so each technology has one
            // node per category.
            if (index.nodes.count(lower) != 0) {
                continue;
            }
            // Taken before the push_back, the size is the index the new node is about to have.
            index.nodes.emplace(lower, layout.nodes.size());
            SResearchLayoutNode node;
            node.tech = tech->name;
            node.level = level;
            layout.nodes.push_back(std::move(node));
        }
    }
}

// Every column centred on z = 0, its first entry on top (largest z); the
// camera box from the nodes' extent.
void CResearchTreeLayout::PlaceColumns(int32_t category)
{
    SResearchCategoryLayout& layout = m_Categories[size_t(category)];
    const SCategoryIndex& index = m_Indexes[size_t(category)];
    const CTechManager::TierMap* levels =
        size_t(category) < m_Input->levelMaps.size() ? &m_Input->levelMaps[size_t(category)] : nullptr;
    const std::vector<std::vector<size_t>>& segmentsByLevel = m_SegmentsByLevel[size_t(category)];
    const float width = m_Input->nodeWidth;
    const float rowPitch = ROW_PITCH * m_Input->nodeHeight;
    const uint32_t largest = levels != nullptr ? LargestLevel(*levels) : 0;
    GFXVector3 low;
    GFXVector3 high;
    std::vector<std::string> previousNames;
    // Columns 0 to largest + 1 make largest + 2 in all; a category without levels still gets two
    // empty ones.
    layout.columns.assign(size_t(largest) + 2, {});
    for (uint32_t level = 0; level <= largest + 1; ++level) {
        std::vector<SResearchColumnEntry>& entries = layout.columns[level];
        if (levels != nullptr) {
            const auto range = levels->equal_range(level);
            for (auto entry = range.first; entry != range.second; ++entry) {
                const auto node = index.nodes.find(LowerName(entry->second.c_str()));
                if (node != index.nodes.end()) {
                    entries.push_back({true, node->second});
                }
            }
        }
        if (level < segmentsByLevel.size()) {
            for (const size_t segment : segmentsByLevel[level]) {
                entries.push_back({false, segment});
            }
        }
        // Ordering has to come before positioning, as the row number decides z. It reads the final
        // order of the column to the left, which is why the columns are handled by rising level.
        OrderByParentAverage(previousNames, category, entries);
        // Level 1 stands at x = 0. With a node width of 255 the columns are 331.5 apart, so level
        // 3 stands at 663 and level 0 at -331.5.
        const float x = (float(level) - 1.0f) * width * COLUMN_PITCH;
        // Half the column's height, negated. With a node height of 75 the pitch is 72; three
        // entries give start = -72 and rows at z = 72, 0 and -72.
        const float start = (float(entries.size()) - 1.0f) * -rowPitch * 0.5f;
        previousNames.clear();
        for (size_t row = 0; row < entries.size(); ++row) {
            const GFXVector3 position{x, 0.0f, -(rowPitch * float(row)) - start};
            if (entries[row].isNode) {
                SResearchLayoutNode& node = layout.nodes[entries[row].index];
                node.position = position;
                // Nodes widen the extent and dummy points do not, so a column holding nothing but
                // points has no effect on the camera.
                low = {std::min(low.x, x), 0.0f, std::min(low.z, position.z)};
                high = {std::max(high.x, x), 0.0f, std::max(high.z, position.z)};
                previousNames.push_back(node.tech);
            } else {
                SResearchTreeSegment& segment = layout.segments[entries[row].index];
                segment.position = position;
                // A point stands in for its prerequisite, so the next column sees that parent as
                // its neighbour even when the node itself is several columns back.
                previousNames.push_back(segment.from);
            }
        }
    }
    // An x extent of 0 to 663 becomes 200 to 463; an extent narrower than 400 leaves min above
    // max.
    layout.cameraMin = {low.x + CAMERA_INSET_X, low.y, low.z + CAMERA_SHIFT_Z};
    layout.cameraMax = {high.x - CAMERA_INSET_X, high.y, high.z + CAMERA_SHIFT_Z};
}

// Each node holds the lines from its same-category prerequisites.
void CResearchTreeLayout::ConnectLines(int32_t category)
{
    SResearchCategoryLayout& layout = m_Categories[size_t(category)];
    const SCategoryIndex& index = m_Indexes[size_t(category)];
    const float attach = LINE_ATTACH * m_Input->nodeWidth;
    std::vector<const SResearchTreeSegment*> crossings;
    for (SResearchLayoutNode& node : layout.nodes) {
        const SResearchLayoutTech* tech = FindTech(node.tech);
        if (tech == nullptr) {
            continue;
        }
        // The pointers stay valid through the loop because no segments are added in this pass.
        CollectSegmentsTo(crossings, tech->name.c_str(), category);
        for (const std::string& name : tech->prerequisites) {
            const SResearchLayoutTech* prerequisite = FindTech(name);
            // A missing one was warned about when the entries were made.
            if (prerequisite == nullptr || prerequisite->category != category) {
                continue;
            }
            const auto parent = index.nodes.find(LowerName(prerequisite->name.c_str()));
            if (parent == index.nodes.end()) {
                continue;
            }
            SResearchLayoutLine line;
            line.from = prerequisite->name;
            GFXVector3 start = layout.nodes[parent->second].position;
            // With a node width of 255 the line starts 114.75 right of the node's centre and,
            // below, ends the same distance left of the other's, slightly inside the nodes' half
            // width of 127.5.
            start.x += attach;
            line.points.push_back(start);
            const std::string lowerFrom = LowerName(prerequisite->name.c_str());
            // crossings holds the points of all lines into this node, so those of the current
            // prerequisite are picked out; they are already in level order. For neighbouring
            // columns none match and the line has its two end points.
            for (const SResearchTreeSegment* crossing : crossings) {
                if (LowerName(crossing->from.c_str()) == lowerFrom) {
                    line.points.push_back(crossing->position);
                }
            }
            GFXVector3 end = node.position;
            end.x -= attach;
            line.points.push_back(end);
            node.lines.push_back(std::move(line));
        }
    }
}

// The barycentre step of the layered drawing. A dummy point answers for the
// technology it leads to, so every prerequisite of that technology standing
// in the previous column counts, not only the point's own. An entry with no
// parent there has no average: it keeps its slot, and the others are sorted
// stably into the remaining slots.
void CResearchTreeLayout::OrderByParentAverage(const std::vector<std::string>& previousNames, int32_t category,
                                               std::vector<SResearchColumnEntry>& entries) const
{
    const SResearchCategoryLayout& layout = m_Categories[size_t(category)];
    // Per lower-case name: how many places of the previous column hold it and
    // the sum of those places.
    std::unordered_map<std::string, std::pair<float, float>> places;
    // A name can hold several places, as when two lines from one prerequisite cross the column. At
    // places 0 and 2 it counts 2 with sum 2, an average of 1.
    for (size_t j = 0; j < previousNames.size(); ++j) {
        std::pair<float, float>& place = places[LowerName(previousNames[j].c_str())];
        place.first += 1.0f;
        place.second += float(j);
    }
    std::vector<SResearchColumnEntry> kept;
    std::vector<bool> hasParent;
    std::vector<std::pair<float, SResearchColumnEntry>> sorted;
    for (const SResearchColumnEntry& entry : entries) {
        const std::string& reference =
            entry.isNode ? layout.nodes[entry.index].tech : layout.segments[entry.index].to;
        const SResearchLayoutTech* tech = FindTech(reference);
        if (tech == nullptr) {
            // Such an entry reaches neither list, so the final swap removes it from the column.
            continue;
        }
        float count = 0.0f;
        float sum = 0.0f;
        for (const std::string& name : DistinctPrerequisites(*tech)) {
            const auto place = places.find(name);
            if (place != places.end()) {
                count += place->second.first;
                sum += place->second.second;
            }
        }
        // kept and hasParent grow together, one element per surviving entry, so a slot number is
        // valid in both.
        kept.push_back(entry);
        hasParent.push_back(count > 0.0f);
        if (count > 0.0f) {
            sorted.emplace_back(sum / count, entry);
        }
    }
    // Equal averages keep their earlier order, so the result does not change between runs on the
    // same input.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Previous column A, B, C; entries X needing C, Y needing nothing there, Z needing A and B.
    // The averages are 2, none and 0.5, so the result is Z, Y, X. There is one sorted element per
    // true flag, so next stays within range.
    size_t next = 0;
    for (size_t slot = 0; slot < kept.size(); ++slot) {
        if (hasParent[slot]) {
            kept[slot] = sorted[next++].second;
        }
    }
    entries.swap(kept);
}
