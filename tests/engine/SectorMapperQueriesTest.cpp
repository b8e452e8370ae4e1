/*
 * Runs the mapper's queries and walks over small known layouts and compares the objects found, and
 * their order, as short strings of one-letter names. Within a sector, results come by kind and
 * then in filing order; over several sectors, by sector index first. Queries that hand out objects
 * add a reference to each, which the tests give back after naming them, while walks only call the
 * functor. The cases fix what each query takes as a wildcard, which objects it leaves out, and how
 * it behaves at the edges of the map.
 */
#include "engine/SectorMapper.h"

#include "engine/BasicGameObjectFunctor.h"
#include "tests/engine/SectorMapperTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Records what a walk visits and tests, and accepts the n-th tested object.
class CRecordingFunctor : public IBasicGameObjectBaseFunctor
{
public:
    // Counting starts at 1, so the default accepts the first object tested and 0 accepts none.
    explicit CRecordingFunctor(int32_t acceptAt = 1) : m_AcceptAt(acceptAt) {}
    void Visit(CBasicGameObject* object) override { m_Visited.push_back(object); }
    // Counts before comparing, so m_Tests also tells how many objects a search looked at before it
    // stopped.
    bool Test(CBasicGameObject* object) override { return ++m_Tests == m_AcceptAt; }

    std::vector<CBasicGameObject*> m_Visited;
    int32_t m_Tests = 0;
    int32_t m_AcceptAt;
};

// Objects by one-letter name, to compare query results as short strings.
class SectorMapperQueries : public CSectorMapperFixture
{
protected:
    // Passes the object through, so it can be placed, named and flagged in one expression.
    CTestMapObject* Name(const char* name, CTestMapObject* object)
    {
        m_Names[object] = name;
        return object;
    }

    std::string Names(const std::vector<CBasicGameObject*>& objects)
    {
        std::string text;
        for (CBasicGameObject* object : objects) {
            // Looks before indexing, because operator[] would add an empty name for an unknown
            // object and the string would hide it.
            text += m_Names.count(object) != 0 ? m_Names[object] : "?";
        }
        return text;
    }

    // Releases what the query handed out, after naming it.
    std::string TakeNames(std::vector<CBasicGameObject*>& objects)
    {
        const std::string text = Names(objects);
        ReleaseAll(objects);
        return text;
    }

    // On tile (5, 5) unless said: kind/owner as named.
    void PlaceTileObjects()
    {
        // Each object stands for one filter: A and B differ in kind and owner, C has no owner, D
        // is unregistered, E is destroyed, F is on the next tile and G has kind -1. G is placed
        // last but comes first in results, since its kind sorts lowest.
        Name("A", Place(2, 0, 5, 5));
        Name("B", Place(3, 1, 5, 5));
        Name("C", Place(2, -1, 5, 5));
        Name("D", Place(2, 0, 5, 5))->WriteFlag(CBasicGameObject::FLAG_REGISTERED, false);
        Name("E", Place(2, 0, 5, 5))->WriteFlag(CBasicGameObject::FLAG_DESTROYED, true);
        Name("F", Place(2, 0, 6, 5));
        Name("G", Place(-1, 0, 5, 5));
    }

    std::map<CBasicGameObject*, std::string> m_Names;
};
} // namespace

// Owner -1 switches the owner filter off. With a filter set, an object without an owner is
// rejected as well: kind 2 gives A and C, but with owner 0 only A. E is missing from every result
// because it is destroyed.
TEST_F(SectorMapperQueries, TileQueriesApplyKindOwnerAndRegisteredFilters)
{
    PlaceTileObjects();
    // Sector order: by kind, then filing order.
    struct SCase { const char* name; int32_t kind; int32_t owner; bool registeredOnly; const char* expected; };
    const SCase cases[] = {
        {"kind 0 is every kind",       0, -1, true,  "GACB"},
        {"kind -1 is every kind",     -1, -1, true,  "GACB"},
        {"one kind",                   2, -1, true,  "AC"},
        {"one owner",                  2,  0, true,  "A"},
        {"unregistered too",           2,  0, false, "AD"},
        {"owner 2 rejects no owner",   2,  2, true,  ""},
        {"kind and owner disagree",    3,  0, true,  ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CBasicGameObject*> found;
        EXPECT_EQ(m_Mapper.CollectObjectsAtTile(5, 5, c.kind, found, c.owner, c.registeredOnly),
                  int32_t(std::string(c.expected).size()));
        EXPECT_EQ(TakeNames(found), c.expected);

        // The single find must agree with the first object collected under the same filters, or
        // return null where nothing was collected.
        CBasicGameObject* first = m_Mapper.FindObjectOfKindAtTile(5, 5, c.kind, c.owner, c.registeredOnly);
        EXPECT_EQ(first != nullptr ? m_Names[first] : "", std::string(c.expected).substr(0, 1));
        if (first != nullptr) {
            first->Release();
        }
    }
    for (const TestObjectPtr& object : m_Objects) {
        // Two queries per case ran over these objects; a count above 3 would mean that one of the
        // references handed out was not given back.
        EXPECT_EQ(object->GetRefCount(), 3) << m_Names[object.Get()];
    }
}

// Tile collection treats both 0 and -1 as every kind. The rectangle query does so only for 0, and
// the exact test for neither, so code that switches from one query to another must check its kind
// argument.
TEST_F(SectorMapperQueries, KindWildcardsDifferBetweenQueries)
{
    PlaceTileObjects();
    struct SCase { int32_t kind; const char* inRect; bool isOfKind; };
    const SCase cases[] = {
        {0, "GACB", false},   // no object is of kind 0
        {-1, "G", true},      // the rectangle and the exact test look -1 up as a kind
        {2, "AC", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<CBasicGameObject*> found;
        EXPECT_EQ(m_Mapper.CollectObjectsInRect(5, 5, 5, 5, c.kind, found), int32_t(std::string(c.inRect).size()));
        EXPECT_EQ(TakeNames(found), c.inRect);
        EXPECT_EQ(m_Mapper.IsObjectOfKindAtTile(5, 5, c.kind), c.isOfKind);
    }
}

TEST_F(SectorMapperQueries, KindListQueriesFollowTheListOrder)
{
    PlaceTileObjects();
    std::vector<CBasicGameObject*> found;
    // The kinds are searched in the order given, so B of kind 3 comes before A and C of kind 2. D
    // is left out as unregistered and E as destroyed.
    EXPECT_EQ(m_Mapper.CollectObjectsOfKindsAtTile(5, 5, {3, 2}, found), 3);
    EXPECT_EQ(TakeNames(found), "BAC");
    EXPECT_EQ(m_Mapper.CollectObjectsOfKindsAtTile(5, 5, {}, found), 0);
    // Kind 2 is listed twice but its objects are counted once; otherwise the result would be 5.
    EXPECT_EQ(m_Mapper.CountObjectsOfKindsAtTile(5, 5, {2, 3, 2}), 3);   // each object once: A, B, C
    EXPECT_TRUE(m_Mapper.FindOrCollectObjectsOfKindsAtTile(5, 5, {7, 3}, nullptr));
    EXPECT_FALSE(m_Mapper.FindOrCollectObjectsOfKindsAtTile(5, 5, {7}, nullptr));
    // With a list to fill, the call returns false even though it found B. Only with a null list
    // does the return value tell whether something was found.
    EXPECT_FALSE(m_Mapper.FindOrCollectObjectsOfKindsAtTile(5, 5, {3}, &found));
    EXPECT_EQ(TakeNames(found), "B");
}

// The map is 64 x 64 tiles, so -1 and 64 are the first tiles outside on either side. The functor
// must not be called at all there.
TEST_F(SectorMapperQueries, OffMapTilesFindNothing)
{
    PlaceTileObjects();
    const int32_t tiles[][2] = {{-1, 5}, {5, -1}, {64, 5}, {5, 64}};
    for (const auto& tile : tiles) {
        SCOPED_TRACE(testing::Message() << tile[0] << "," << tile[1]);
        std::vector<CBasicGameObject*> found;
        EXPECT_EQ(m_Mapper.FindObjectOfKindAtTile(tile[0], tile[1], 0), nullptr);
        EXPECT_EQ(m_Mapper.CollectObjectsAtTile(tile[0], tile[1], 0, found), 0);
        CRecordingFunctor functor;
        EXPECT_FALSE(m_Mapper.FindObjectAtTileIf(tile[0], tile[1], &functor));
        m_Mapper.VisitObjectsAtTile(tile[0], tile[1], &functor);
        EXPECT_EQ(functor.m_Tests, 0);
        EXPECT_TRUE(functor.m_Visited.empty());
    }
}

// The sectors explain the order for the whole map: a and b are in sector 0, f in 5, e in 12, c and
// d in 15. Corners of a rectangle that lie off the map are clipped, and one entirely outside finds
// nothing rather than the nearest edge tiles.
TEST_F(SectorMapperQueries, RectangleAndRadiusAtTheMapEdges)
{
    Name("a", Place(2, 0, 0, 0));
    Name("b", Place(2, 0, 2, 1));
    Name("c", Place(2, 0, 63, 63));
    Name("d", Place(2, 0, 61, 62));
    Name("e", Place(2, 0, 0, 63));
    Name("f", Place(2, 0, 16, 16));
    struct SCase { const char* name; int32_t x0; int32_t y0; int32_t x1; int32_t y1; const char* expected; };
    const SCase rects[] = {
        {"whole map and beyond",  -5, -5, 70, 70, "abfecd"},   // by sector index, then kind and filing order
        {"top-left corner",      -3, -3, 1, 1,  "a"},
        {"bottom-right corner",   61, 62, 99, 99, "cd"},
        {"entirely off the map", -10, -10, -5, -5, ""},
        {"across a sector corner", 15, 15, 16, 16, "f"},
    };
    for (const SCase& c : rects) {
        SCOPED_TRACE(c.name);
        std::vector<CBasicGameObject*> found;
        EXPECT_EQ(m_Mapper.CollectObjectsInRect(c.x0, c.y0, c.x1, c.y1, 0, found),
                  int32_t(std::string(c.expected).size()));
        EXPECT_EQ(TakeNames(found), c.expected);
    }
    struct SRadius { int32_t x; int32_t y; int32_t radius; const char* expected; };
    // b is 2 columns and 1 row from (0, 0), about 2.24 tiles, and still counts as within radius 2;
    // d is the same distance from the far corner. Radius 0 is the tile itself, and a negative
    // radius finds nothing.
    const SRadius radii[] = {
        {0, 0, 2, "ab"}, {63, 63, 2, "cd"}, {63, 63, 0, "c"}, {0, 0, -1, ""}, {62, 0, 3, ""},
    };
    for (const SRadius& c : radii) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.radius);
        std::vector<CBasicGameObject*> found;
        m_Mapper.CollectObjectsInRadius(c.x, c.y, c.radius, 0, found);
        EXPECT_EQ(TakeNames(found), c.expected);
    }
}

// The distance loses its fraction before it is compared with the radius: (6, 6) is 1.41 from (5,
// 5), which becomes 1 and fits radius 1, while (7, 6) is 2.24, becomes 2 and does not.
TEST_F(SectorMapperQueries, FindInRadiusUsesTruncatedEuclideanDistance)
{
    struct SCase { int32_t x; int32_t y; int32_t radius; bool found; };
    const SCase cases[] = {
        {6, 6, 1, true},    // 1.41 truncates to 1
        {7, 6, 1, false},   // 2.24 truncates to 2
        {5, 6, 1, true},
        {5, 5, 0, true},
        {6, 5, 0, false},
        {20, 5, 15, true},  // in another sector
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.radius);
        CTestMapObject* object = Place(2, 0, c.x, c.y);
        // A new functor for each case, because its test count carries on and the default accepts
        // only the first test.
        CRecordingFunctor accept;
        CBasicGameObject* found = nullptr;
        EXPECT_EQ(m_Mapper.FindObjectInRadius(5, 5, c.radius, &accept, &found), c.found);
        EXPECT_EQ(found, c.found ? object : nullptr);
        if (found != nullptr) {
            found->Release();
        }
        // Unfiled so that the next case again has a single candidate.
        m_Mapper.RemoveObject(object);
    }
    CRecordingFunctor accept;
    // A negative radius or a missing functor gives false, not a match.
    EXPECT_FALSE(m_Mapper.FindObjectInRadius(5, 5, -1, &accept));
    EXPECT_FALSE(m_Mapper.FindObjectInRadius(5, 5, 3, nullptr));
}

TEST_F(SectorMapperQueries, FindStopsAtTheFirstAcceptedObject)
{
    PlaceTileObjects();
    CRecordingFunctor acceptSecond(2);
    // Keeps D from being tested.
    acceptSecond.m_RegisteredOnly = true;
    CBasicGameObject* found = nullptr;
    ASSERT_TRUE(m_Mapper.FindObjectAtTileIf(5, 5, &acceptSecond, &found));
    // G is tested first, then A is accepted; C and B are never tested.
    EXPECT_EQ(m_Names[found], "A");
    EXPECT_EQ(acceptSecond.m_Tests, 2);
    // The usual 3 and one for the object handed out.
    EXPECT_EQ(found->GetRefCount(), 4);
    found->Release();

    // The registered filter is off here, so the five tests are G, A, C, D and B.
    CRecordingFunctor never(0);
    EXPECT_FALSE(m_Mapper.FindObjectAtTileIf(5, 5, &never, &found));
    EXPECT_EQ(never.m_Tests, 5);   // every live object of the tile, registered or not, but not E
}

// The walk has no filter arguments of its own. Destroyed objects are visited unless the functor
// skips them, unlike in the tile queries: with owner 0 and registered only, E is visited, while D
// drops out as unregistered.
TEST_F(SectorMapperQueries, WalksTakeTheirFiltersFromTheFunctor)
{
    PlaceTileObjects();
    struct SCase { const char* name; bool registeredOnly; int32_t owner; bool skipDestroyed; const char* expected; };
    const SCase cases[] = {
        {"everything",        false, -1, false, "GACDEFB"},
        {"registered, live",  true,  -1, true,  "GACFB"},
        {"owner 1",           false,  1, false, "B"},
        {"destroyed visited", true,   0, false, "GAEF"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingFunctor rect;
        rect.m_RegisteredOnly = c.registeredOnly;
        rect.m_OwnerFilter = c.owner;
        rect.m_SkipDestroyed = c.skipDestroyed;
        // Copied before either walk, so it has the same filters and an empty record.
        CRecordingFunctor ofKind = rect;
        // Covers the whole map, which is why F on tile (6, 5) is visited and the result matches
        // the walk over every kind.
        m_Mapper.ForEachObjectInRect(0, 0, 64, 64, &rect);
        EXPECT_EQ(Names(rect.m_Visited), c.expected);
        m_Mapper.ForEachObjectOfKind(0, &ofKind);
        EXPECT_EQ(Names(ofKind.m_Visited), c.expected);
    }
    CRecordingFunctor atTile;
    m_Mapper.VisitObjectsAtTile(6, 5, &atTile);
    EXPECT_EQ(Names(atTile.m_Visited), "F");
    CRecordingFunctor ofKind;
    m_Mapper.ForEachObjectOfKind(3, &ofKind);
    EXPECT_EQ(Names(ofKind.m_Visited), "B");
    CRecordingFunctor inSectors;
    // Sector 1 is empty, and 16 and 99 are past the last index, 15; they are passed over.
    m_Mapper.ForEachObjectInSectors({1, 16, 99}, &inSectors);
    EXPECT_TRUE(inSectors.m_Visited.empty());
}

// A sector is 16 tiles wide. The area from 15 to 16 covers just two tiles each way but touches
// four sectors; stepping 16 tiles on from 15 would land on 31 and miss the second column and row.
// A reversed area gives an empty set and false.
TEST_F(SectorMapperQueries, SectorsOfAnAreaStepByWholeSectors)
{
    struct SCase { const char* name; int32_t x0; int32_t y0; int32_t x1; int32_t y1; std::set<int32_t> sectors; };
    const SCase cases[] = {
        {"one sector",          2, 2, 12, 12, {0}},
        {"a sector corner",     15, 15, 16, 16, {0, 1, 4, 5}},
        {"whole map, clamped",  -9, -9, 99, 99, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"a thin column",       47, 0, 48, 63, {2, 3, 6, 7, 10, 11, 14, 15}},
        {"reversed",            12, 12, 2, 2, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SectorIndexSet sectors;
        EXPECT_EQ(m_Mapper.CollectSectorsInRect(sectors, c.x0, c.y0, c.x1, c.y1), !c.sectors.empty());
        EXPECT_EQ(sectors, c.sectors);
    }
    SectorIndexSet around;
    m_Mapper.CollectSectorsAroundTile(around, 20, 20, -1);   // radius 16
    // 20 - 16 = 4 and 20 + 16 = 36 fall in sector columns 0 and 2, and likewise for the rows, so
    // the result is a 3 x 3 block.
    EXPECT_EQ(around, (SectorIndexSet{0, 1, 2, 4, 5, 6, 8, 9, 10}));
}
