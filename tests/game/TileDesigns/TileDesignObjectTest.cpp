/*
 * Checks a single placed object: the matrix built from its rotation, scale and position, the
 * parsing of its XML fields, and its binding to a prop model definition. Most objects live on the
 * stack and have no parent design. The matrix is tested by moving points through it, so the checks
 * don't depend on how the elements are calculated. The binding test needs the sample props loaded
 * first, because models are looked up by name among the definitions.
 */
#include "game/TileDesigns/TileDesignObject.h"

#include "engine/Core/SmartPtr.h"
#include "tests/game/TileDesigns/TileDesignTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace
{
// p M for a row vector p = (x, y, z, 1).
SVector3 Transform(const float* m, const SVector3& p)
{
    // The translation is in elements 12 to 14, the last row, as row vectors require. No divide
    // follows, because the matrix only turns, scales and moves.
    return SVector3{p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                    p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

// Writes the object as one element into a fresh document and returns the text, so that tests can
// search it for tags.
std::string ObjectElementText(const CTileDesignObject& object)
{
    CXMLFileCreator writer("TileDesigns");
    object.WriteXMLElement(writer, writer.AddElement(pugi::xml_node(), CTileDesignObject::TAG));
    std::string text;
    writer.WriteToText(text);
    return text;
}
} // namespace

TEST(TileDesignObject, WorldMatrixTurnsZThenXThenYThenScalesThenMoves)
{
    constexpr float QUARTER = std::numbers::pi_v<float> / 2.0f;
    struct SCase
    {
        const char* name;
        SVector3 rotation;
        // The two scales are multiplied: 2 with 1.5 gives 3, and 2 with 0.5 cancels out to 1.
        float scale, baseScale;
        SVector3 point, expected;
    };
    // A quarter turn about z takes x to y, about x takes y to z, about y
    // takes z to x (row vectors); taken in another order they land elsewhere.
    const SCase cases[] = {
        {"z then x", {QUARTER, 0, QUARTER}, 1, 1, {1, 0, 0}, {10, 20, 31}},
        {"x then y", {QUARTER, QUARTER, 0}, 1, 1, {0, 1, 0}, {11, 20, 30}},
        {"scaled after turning", {0, 0, QUARTER}, 2, 1.5f, {1, 0, 0}, {10, 23, 30}},
        {"scale 2 base 0.5 only moves", {0, 0, 0}, 2, 0.5f, {1, 2, 3}, {11, 22, 33}},
    };
    // In the first case z turns (1,0,0) into (0,1,0), x turns that into (0,0,1), and the move
    // gives (10,20,31). With x first, the point would end at (10,21,30).
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTileDesignObject object;
        object.SetRotation(c.rotation);
        object.SetScale(c.scale);
        object.SetBaseScale(c.baseScale);
        object.SetPosition(SVector3{10, 20, 30});
        float m[16];
        object.GetWorldMatrix(m);
        const SVector3 moved = Transform(m, c.point);
        // A quarter turn is not exact in float, so elements that should be 0 are only near it, and
        // the comparison needs a tolerance.
        EXPECT_NEAR(moved.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(moved.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(moved.z, c.expected.z, 1e-5f);
    }
}

TEST(TileDesignObject, ReadsVectorsBandsAndFlags)
{
    CTileDesignObject object;
    // A missing component counts as 0, giving (10,20,0). The offset on the next line is added to
    // the position and doesn't replace it, so the result is (11,21,1).
    EXPECT_EQ(object.SetField("Position", "10,20"), 1);
    EXPECT_EQ(object.SetField("positionoff", "1,1,1"), 1);
    // The fraction is cut off, not rounded: 3.9 becomes 3.
    EXPECT_EQ(object.SetField("ObjectLOD", "3.9"), 1);
    EXPECT_EQ(object.SetField("RotationSpeed", "0,0.5"), 1);
    // A name the object doesn't know gives 0, which tells the caller that the field was not taken.
    EXPECT_EQ(object.SetField("Model", "bucket.x"), 0);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 11.0f);
    EXPECT_FLOAT_EQ(object.GetPosition().y, 21.0f);
    EXPECT_FLOAT_EQ(object.GetPosition().z, 1.0f);
    EXPECT_EQ(object.GetLOD(), 3);
    EXPECT_FLOAT_EQ(object.GetRotationSpeed().y, 0.5f);
}

// A binding needs both a prop model definition and the matching type id. A refused call leaves the
// earlier binding in place.
TEST_F(CTileDesignTest, OnlyAPropModelCanBeBound)
{
    LoadSampleProps();
    ReadXml("<Treaty InternalName='Treaty_Peace'><Duration>10</Duration></Treaty>");
    SmartPtr<CDataDefObject> crate;
    crate.Attach(FindPropModelType("Prop_Crate"));
    ASSERT_NE(crate.Get(), nullptr);
    EXPECT_EQ(FindPropModelType("Treaty_Peace"), nullptr);
    CDataDefObject* treaty = ListOf("Treaty")[0];

    CTileDesignObject object;
    // An unknown object type: nothing binds, and the element has no model.
    EXPECT_EQ(object.SetField("ObjectType", "NoSuchTag"), 1);
    EXPECT_EQ(object.GetObjectType(), 0);
    EXPECT_EQ(object.SetObjectDef(crate.Get(), 0, 1), 0);
    EXPECT_EQ(ObjectElementText(object).find("ObjectDefName"), std::string::npos);

    // Binding with a last argument of 1 also leaves the object with the model's internal name.
    ASSERT_EQ(object.SetObjectDef(crate.Get(), CPropModelType::TYPE_ID, 1), 1);
    EXPECT_STREQ(object.GetInternalName(), "Prop_Crate");
    EXPECT_EQ(object.GetModelDisplayName(), "Crate");
    // Not a prop model, or a type that is no prop model's: the crate stays.
    EXPECT_EQ(object.SetObjectDef(treaty, 0, 0), 0);
    EXPECT_EQ(object.SetObjectDef(crate.Get(), 12, 0), 0);
    // Setting the type it already has doesn't drop the bound model.
    object.SetObjectType(CPropModelType::TYPE_ID);
    SmartPtr<CDataDefObject> bound;
    bound.Attach(object.GetObjectDef());
    EXPECT_EQ(bound.Get(), crate.Get());
    const std::string text = ObjectElementText(object);
    EXPECT_NE(text.find("<ObjectType>PropModelType</ObjectType>"), std::string::npos);
    EXPECT_NE(text.find("<ObjectDefName>Prop_Crate</ObjectDefName>"), std::string::npos);

    // Null is accepted as a request to unbind, and so returns 1, unlike the refused calls above.
    EXPECT_EQ(object.SetObjectDef(nullptr, 0, 0), 1);
    EXPECT_EQ(object.GetObjectDef(), nullptr);
    // Without a parent design there is nowhere to add the copy.
    EXPECT_EQ(object.AddCopyToParent(), 0);
}
