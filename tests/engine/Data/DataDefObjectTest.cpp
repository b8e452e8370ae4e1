/*
 * Checks the base part of a data definition through CRecordingDef, a concrete type that adds
 * recorded fields and children. FillBase sets known values, Save writes them to an archive,
 * StreamOf copies the bytes out, and a second archive opened over that copy feeds Load. The
 * remaining tests cover naming, reference counts and copying, then the free functions that parse
 * integer and float lists, which need no definition.
 */
#include "engine/Data/DataDefObject.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Data/DataTestFactory.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The stream a writer produced, copied out so it can be cut short.
std::vector<uint8_t> StreamOf(CSaveArchive& archive)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Expects a definition without a name, since SetInternalName is called here without force and
// would leave an existing name in place. The values differ from each other, so a field restored
// into the wrong place shows up.
void FillBase(CDataDefObject& def)
{
    def.SetTagName("UnitType");
    def.SetTypeID(10);
    def.SetInternalName("Ironclad Knight", 0);
    def.SetSequenceNumber(7);
    def.SetSourceFile("Data/Units/Knights.xml");
    def.SetOrigin(3);
    def.SetAuxText("aux");
}
} // namespace

TEST(DataDefObject, BinaryFormRoundTripsEveryFieldAndRecomputesTheHash)
{
    CRecordingDef saved;
    FillBase(saved);
    // The last argument is 1 for archives that are saved into and 0 for those that are loaded
    // from.
    CSaveArchive out("Defs", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(saved.Save(&out), 1);
    const std::vector<uint8_t> stream = StreamOf(out);

    CSaveArchive in("Defs", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(in.OpenFromMemory(stream.data(), stream.size(), 0, 1), 1);
    CRecordingDef loaded;
    ASSERT_EQ(loaded.Load(&in), 1);
    EXPECT_STREQ(loaded.GetInternalName(), "Ironclad Knight");
    EXPECT_STREQ(loaded.GetTagName(), "UnitType");
    EXPECT_STREQ(loaded.GetSourceFile(), "Data/Units/Knights.xml");
    EXPECT_STREQ(loaded.GetAuxText(), "aux");
    EXPECT_EQ(loaded.GetOrigin(), 3);
    EXPECT_EQ(loaded.GetSequenceNumber(), 7);
    EXPECT_EQ(loaded.GetTypeID(), 10);
    // The hash is not stored, yet lookups by name must find the loaded copy.
    EXPECT_EQ(loaded.GetNameHash(), saved.GetNameHash());
    // The stored name is in mixed case, yet its hash equals that of the lower-case spelling, so
    // names are matched without regard to case.
    EXPECT_EQ(loaded.GetNameHash(), int32_t(HashName("ironclad knight")));
    // Nothing may be left over: Load has to consume exactly the bytes that Save wrote, or whatever
    // follows in a longer stream would be read from the wrong place.
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(DataDefObject, TruncatedStreamFailsAndLeavesTheDefinitionAsItWas)
{
    CTestLog log;
    CRecordingDef saved;
    FillBase(saved);
    CSaveArchive out("Defs", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    saved.Save(&out);
    const std::vector<uint8_t> stream = StreamOf(out);

    CSaveArchive in("Defs", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    // Opening still succeeds with two bytes missing; the shortage shows only when Load reads that
    // far.
    ASSERT_EQ(in.OpenFromMemory(stream.data(), stream.size() - 2, 0, 1), 1);
    CRecordingDef loaded;
    // Values set beforehand reveal a partial load. The tag is left unset, so it must still be
    // empty after the failure even though the stream holds "UnitType".
    loaded.SetInternalName("Before", 0);
    loaded.SetTypeID(5);
    EXPECT_EQ(loaded.Load(&in), 0);
    EXPECT_STREQ(loaded.GetInternalName(), "Before");
    EXPECT_EQ(loaded.GetTypeID(), 5);
    EXPECT_STREQ(loaded.GetTagName(), "");
    EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);

    EXPECT_EQ(loaded.Load(nullptr), 0);
    EXPECT_EQ(loaded.Save(nullptr), 0);
}

TEST(DataDefObject, NamingAndLifetime)
{
    CRecordingDef def;
    // A hash of -1 marks a definition that has no name yet.
    EXPECT_EQ(def.GetNameHash(), -1);
    EXPECT_FALSE(def.HasInternalName());
    EXPECT_EQ(def.GetKeepAlive(), 1);

    // The return value is the hash of the name just taken, or 0 when the name is refused, as for
    // "Second" without force below.
    const int32_t hash = def.SetInternalName("First", 0);
    EXPECT_EQ(hash, HashDefName("FIRST"));
    // Without force a named definition keeps its first name.
    EXPECT_EQ(def.SetInternalName("Second", 0), 0);
    EXPECT_STREQ(def.GetInternalName(), "First");
    EXPECT_EQ(def.SetInternalName("Second", 1), HashDefName("Second"));
    EXPECT_STREQ(def.GetInternalName(), "Second");
    // Null with force clears the name; the getter then gives an empty string, not a null pointer.
    def.SetInternalName(nullptr, 1);
    EXPECT_STREQ(def.GetInternalName(), "");
    def.SetTagName(nullptr);
    EXPECT_STREQ(def.GetTagName(), "");

    // A definition dropped to count 0 stays alive: its list deletes it.
    CRecordingDef* held = new CRecordingDef();
    held->SetInternalName("Held", 0);
    held->AddRef();
    EXPECT_EQ(held->Release(), 0);
    EXPECT_STREQ(held->GetInternalName(), "Held");
    // The test plays the part of the list here and deletes the definition itself, as Release at
    // count 0 did not.
    delete held;

    CRecordingDef original;
    FillBase(original);
    // Raises the count to 1 before copying, so the copy's count of 0 proves that references to the
    // original are not carried over.
    original.AddRef();
    CRecordingDef copy(original);
    EXPECT_EQ(copy.GetRefCount(), 0);
    EXPECT_EQ(copy.GetKeepAlive(), 1);
    EXPECT_STREQ(copy.GetInternalName(), "Ironclad Knight");
    EXPECT_EQ(copy.GetNameHash(), original.GetNameHash());
    EXPECT_STREQ(copy.GetAuxText(), "aux");
    original.Release();
}

TEST(DataDefObject, IntegerListParsers)
{
    struct SCase { const char* name; const char* text; int32_t expected[4]; int quad; int triple; };
    const SCase cases[] = {
        {"one number", "7", {7, 0, 0, 0}, 0, 0},
        {"commas and blanks mixed", "1,2 3, 4", {1, 2, 3, 4}, 1, 1},
        {"runs of separators", ",, 5 ,,6,,  7 8 ", {5, 6, 7, 8}, 1, 1},
        {"extra pieces ignored", "1,2,3,4,5", {1, 2, 3, 4}, 1, 1},
        {"leading number of a piece", "3x,-4,+5,abc", {3, -4, 5, 0}, 1, 1},
        {"empty", "", {0, 0, 0, 0}, 0, 0},
        {"null", nullptr, {0, 0, 0, 0}, 0, 0},
        {"beyond int32 saturates", "99999999999,-99999999999", {INT32_MAX, INT32_MIN, 0, 0}, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 shows that the parser writes each output, with 0 for a missing number,
        // even for empty or null text.
        int32_t a = -1;
        int32_t b = -1;
        int32_t d3 = -1;
        int32_t d = -1;
        // The result tells whether enough pieces were present, not whether each was a number:
        // "3x,-4,+5,abc" yields 3, -4, 5, 0 and still returns 1.
        EXPECT_EQ(ParseIntQuad(c.text, a, b, d3, d), c.quad);
        EXPECT_EQ(a, c.expected[0]);
        EXPECT_EQ(b, c.expected[1]);
        EXPECT_EQ(d3, c.expected[2]);
        EXPECT_EQ(d, c.expected[3]);
        EXPECT_EQ(ParseIntTriple(c.text, a, b, d3), c.triple);
        EXPECT_EQ(d3, c.expected[2]);
    }
}

TEST(DataDefObject, VectorParsers)
{
    float x = -1.0f;
    float y = -1.0f;
    float z = -1.0f;
    // With two numbers given, the third component is set to 0 instead of keeping its earlier -1.
    ParseVector3("1.5 2", x, y, z);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    EXPECT_FLOAT_EQ(z, 0.0f);
    ParseVector3("-0.25,1e2,3,9", x, y, z);
    EXPECT_FLOAT_EQ(x, -0.25f);
    EXPECT_FLOAT_EQ(y, 100.0f);
    EXPECT_FLOAT_EQ(z, 3.0f);
    // x and y still hold -0.25 and 100 from the call above, so the zeros must come from the
    // parser's handling of null.
    ParseVector2(nullptr, x, y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}
