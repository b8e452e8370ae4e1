/*
 * Checks how text becomes an extruded triangle mesh, first as plain geometry and then as a
 * renderer mesh. The geometry tests pass a font file straight to BuildTextMeshGeometry and rely on
 * its index order: front caps, back caps, then sides, three indices a face. The fixture tests go
 * through a draw manager, where a face name is registered with the font manager first and looked
 * up by the mesh call afterwards. Failing inputs are told apart by result code and by what reaches
 * the log.
 */
#include "engine/Renderer/TextMeshBuilder.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/FontManager.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshBuffer.h"
#include "platform/font/FontRegistry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr float TEXT_TEST_DEVIATION = 0.0001f;
constexpr float TEXT_TEST_EXTRUSION = 0.005f;

std::string DejaVuSansFile()
{
    // The tests assert that this path is not empty before they use it, so a machine without the
    // font fails there and not inside the builder.
    return platform::FindFontFileByName("DejaVuSans.ttf", platform::GetSystemFontFolders());
}

// The face normal (b - a) x (c - a) of a face against its corners' normal.
float FacingOf(const STextMeshGeometry& geometry, size_t face)
{
    const STextMeshVertex& a = geometry.vertices[geometry.indices[3 * face]];
    const STextMeshVertex& b = geometry.vertices[geometry.indices[3 * face + 1]];
    const STextMeshVertex& c = geometry.vertices[geometry.indices[3 * face + 2]];
    const float e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
    // Only the sign matters, as the cross product is not normalised. It is positive when the
    // winding agrees with the normal of the first corner; a triangle without area gives 0.
    return cross[0] * a.nx + cross[1] * a.ny + cross[2] * a.nz;
}
} // namespace

TEST(TextMeshBuilder, ALetterHasBothCapsAndItsSidesFacingOutward)
{
    const std::string file = DejaVuSansFile();
    ASSERT_FALSE(file.empty()) << "fonts-dejavu-core is not installed";
    STextMeshGeometry geometry;
    ASSERT_EQ(BuildTextMeshGeometry(file, "A", TEXT_TEST_DEVIATION, TEXT_TEST_EXTRUSION, geometry), S_OK);
    ASSERT_GT(geometry.frontFaces, 0u);
    EXPECT_EQ(geometry.backFaces, geometry.frontFaces);
    // "A" has an outer and an inner contour, straight edges only: two side
    // triangles an edge, at least three edges a contour.
    EXPECT_GE(geometry.sideFaces, 12u);
    // Fatal on purpose: the loops below read indices[3 * face] for faces up to this sum, so a
    // shorter index array would be read past its end.
    ASSERT_EQ(geometry.indices.size(), 3u * (geometry.frontFaces + geometry.backFaces + geometry.sideFaces));

    // Front caps at z = 0 facing -z, back caps at the extrusion facing +z,
    // sides spanning the depth with flat normals in the x/y plane; every
    // face wound toward its normal.
    size_t face = 0;
    // The counter lives outside the loop because it ends as the total face count, which bounds the
    // side wall search further down.
    for (; face < geometry.frontFaces + geometry.backFaces + geometry.sideFaces; ++face) {
        const STextMeshVertex& corner = geometry.vertices[geometry.indices[3 * face]];
        SCOPED_TRACE(face);
        if (face < geometry.frontFaces) {
            EXPECT_EQ(corner.z, 0.0f);
            EXPECT_EQ(corner.nz, -1.0f);
        } else if (face < geometry.frontFaces + geometry.backFaces) {
            EXPECT_EQ(corner.z, TEXT_TEST_EXTRUSION);
            EXPECT_EQ(corner.nz, 1.0f);
        } else {
            EXPECT_EQ(corner.nz, 0.0f);
            EXPECT_NEAR(std::hypot(corner.nx, corner.ny), 1.0f, 1e-5f);
        }
        // Strictly above 0, so a face collapsed to a line fails here as well as one wound the
        // wrong way.
        EXPECT_GT(FacingOf(geometry, face), 0.0f);
    }
    // One em is one unit: the capital stands on the base line, under an em high.
    float top = 0.0f;
    // Starts well above the base line, so only a vertex that is really near 0 can bring it down to
    // the expected value.
    float bottom = 1.0f;
    for (const STextMeshVertex& vertex : geometry.vertices) {
        top = std::max(top, vertex.y);
        bottom = std::min(bottom, vertex.y);
    }
    EXPECT_NEAR(bottom, 0.0f, 1e-4f);
    EXPECT_GT(top, 0.6f);
    EXPECT_LT(top, 1.0f);
    // The side walls' outward normals: the lowest left corner of the outer
    // contour leans left, away from the letter.
    bool leftWall = false;
    // Sides come after both caps in the index array. Looking at the first corner of each triangle
    // is enough, as one matching wall is all the test asks for.
    for (size_t side = geometry.frontFaces + geometry.backFaces; side < face; ++side) {
        const STextMeshVertex& corner = geometry.vertices[geometry.indices[3 * side]];
        leftWall = leftWall || (corner.x < 0.1f && corner.y < 0.05f && corner.nx < -0.5f);
    }
    EXPECT_TRUE(leftWall);
}

TEST(TextMeshBuilder, CurvesFollowTheDeviationAndTextLaysOutByAdvances)
{
    const std::string file = DejaVuSansFile();
    ASSERT_FALSE(file.empty());
    STextMeshGeometry coarse;
    STextMeshGeometry fine;
    ASSERT_EQ(BuildTextMeshGeometry(file, "O", 0.01f, TEXT_TEST_EXTRUSION, coarse), S_OK);
    ASSERT_EQ(BuildTextMeshGeometry(file, "O", TEXT_TEST_DEVIATION, TEXT_TEST_EXTRUSION, fine), S_OK);
    // The gap between a curve and its chord shrinks with the square of the chord's length. A
    // deviation 100 times smaller (0.01 against 0.0001) thus needs about 10 times as many chords,
    // and a factor of 4 leaves room for how the curve is split.
    EXPECT_GT(fine.sideFaces, 4u * coarse.sideFaces);

    // A space only moves the pen: "I I" is two bars, the second past the first.
    STextMeshGeometry one;
    STextMeshGeometry two;
    ASSERT_EQ(BuildTextMeshGeometry(file, "I", TEXT_TEST_DEVIATION, TEXT_TEST_EXTRUSION, one), S_OK);
    ASSERT_EQ(BuildTextMeshGeometry(file, "I I", TEXT_TEST_DEVIATION, TEXT_TEST_EXTRUSION, two), S_OK);
    // Exactly double: the space adds no faces of its own, and both bars are cut into the same
    // triangles.
    EXPECT_EQ(two.indices.size(), 2u * one.indices.size());
    float oneRight = 0.0f;
    for (const STextMeshVertex& vertex : one.vertices) {
        oneRight = std::max(oneRight, vertex.x);
    }
    float twoRight = 0.0f;
    for (const STextMeshVertex& vertex : two.vertices) {
        twoRight = std::max(twoRight, vertex.x);
    }
    // The right edges lie apart by the advance of one "I" plus that of the space. A builder that
    // dropped the space or the pen movement would leave them closer together.
    EXPECT_GT(twoRight, oneRight + 0.3f);
}

TEST(TextMeshBuilder, TextsAndFilesWithoutOutlinesFail)
{
    const std::string file = DejaVuSansFile();
    ASSERT_FALSE(file.empty());
    struct SCase
    {
        const char* file;
        const char* text;
        HRESULT result;
        uint32_t errors;
    };
    // Empty and null text are bad arguments and log nothing. Text of spaces only, or a file that
    // is not there, gets as far as E_FAIL with one error line. The rows borrow the characters of
    // the string above, which has to outlive them.
    const SCase cases[] = {
        {file.c_str(), "", E_INVALIDARG, 0},
        {file.c_str(), nullptr, E_INVALIDARG, 0},
        {file.c_str(), "   ", E_FAIL, 1},
        {"/nonexistent/NoFont.ttf", "A", E_FAIL, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        CTestLog log;
        STextMeshGeometry geometry;
        EXPECT_EQ(BuildTextMeshGeometry(c.file, c.text, TEXT_TEST_DEVIATION, TEXT_TEST_EXTRUSION, geometry),
                  c.result);
        // A failed build must leave no faces behind in the output.
        EXPECT_TRUE(geometry.indices.empty());
        EXPECT_EQ(log.Count("ERROR: "), c.errors) << log.Read();
    }
}

class TextMeshRendererTest : public NullDrawManagerTest
{
protected:
    // A fatal failure here keeps the test body from running, so the tests below can count on a
    // started draw manager.
    void SetUp() override { ASSERT_EQ(Start(), S_OK); }
};

TEST_F(TextMeshRendererTest, TheRendererMakesAMeshOfAFaceTheFontManagerKnows)
{
    // A stand-in registered under another face name is found by that name.
    const std::string file = DejaVuSansFile();
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(drawManager.GetFontManager()->RegisterFontFileAs(file.c_str(), "Mesh Test Face"));
    // The lookup takes no draw manager, yet it has to see the name just registered through one.
    EXPECT_EQ(FindTextMeshFontFile("Mesh Test Face"), file);

    IGFXMesh* raw = nullptr;
    IGFXMeshBuffer* rawAdjacency = nullptr;
    ASSERT_EQ(drawManager.CreateTextMesh("Mesh Test Face", "A", TEXT_TEST_DEVIATION, TEXT_TEST_EXTRUSION, &raw,
                                         &rawAdjacency),
              S_OK);
    SmartPtr<IGFXMesh> mesh;
    // Both raw pointers get an owner before the next assert can leave the test.
    mesh.Attach(raw);
    SmartPtr<IGFXMeshBuffer> adjacency;
    adjacency.Attach(rawAdjacency);
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(adjacency);
    STextMeshGeometry geometry;
    // The same arguments as the renderer call, so the plain geometry gives the counts the mesh
    // must have.
    ASSERT_EQ(BuildTextMeshGeometry(file, "A", TEXT_TEST_DEVIATION, TEXT_TEST_EXTRUSION, geometry), S_OK);
    EXPECT_EQ(mesh->GetNumFaces(), uint32_t(geometry.indices.size() / 3));
    EXPECT_EQ(mesh->GetNumVertices(), uint32_t(geometry.vertices.size()));
    // Three floats of position and three of normal: 6 * 4 = 24 bytes.
    EXPECT_EQ(mesh->GetNumBytesPerVertex(), 24u);
    // One 32-bit entry for each edge of each face. A mesh of 10 faces would need 10 * 3 * 4 = 120
    // bytes.
    EXPECT_EQ(adjacency->GetBufferSize(), mesh->GetNumFaces() * 3u * 4u);
    // A front cap's triangle shares its edges with its neighbours: the
    // adjacency names at least one.
    const auto* entries = static_cast<const uint32_t*>(adjacency->GetBufferPointer());
    bool anyNeighbour = false;
    for (uint32_t i = 0; i < mesh->GetNumFaces() * 3u; ++i) {
        // 0xFFFFFFFF marks an edge without a neighbour; other values count as a neighbouring face.
        anyNeighbour = anyNeighbour || entries[i] != 0xFFFFFFFFu;
    }
    EXPECT_TRUE(anyNeighbour);
}

TEST_F(TextMeshRendererTest, AnEmptyTextOrAMissingFaceGivesNoMesh)
{
    struct SCase
    {
        const char* face;
        const char* text;
        HRESULT result;
        const char* line;
    };
    const SCase cases[] = {
        {"DejaVu Sans", "", E_INVALIDARG,
         "ERROR: (CD3D9Renderer) ::CreateTextMesh has no text to make a mesh of in font 'DejaVu Sans'."},
        {"No Such Face", "A", E_FAIL,
         "ERROR: (CD3D9Renderer) ::CreateTextMesh cannot make a mesh of 'A': no font file has the face 'No Such "
         "Face'."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.face);
        CTestLog log;
        // Starts as a non-null value that is never dereferenced here, so the null check below
        // proves that the failing call itself cleared the pointer.
        IGFXMesh* mesh = reinterpret_cast<IGFXMesh*>(uintptr_t(1));
        EXPECT_EQ(drawManager.CreateTextMesh(c.face, c.text, TEXT_TEST_DEVIATION, TEXT_TEST_EXTRUSION, &mesh,
                                             nullptr),
                  c.result);
        EXPECT_EQ(mesh, nullptr);
        EXPECT_EQ(log.Count(c.line), 1u) << log.Read();
    }
}
