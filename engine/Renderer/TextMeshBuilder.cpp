/*
 * Turns text into an extruded triangle mesh, one character at a time. FreeType breaks each glyph's
 * unscaled outline into moves, lines and curves, whose callbacks collect flattened contours; the
 * GLU tessellator fills these into cap triangles, and the side walls are raised from the same
 * contours. A pen position carries from glyph to glyph and places each outline before it is
 * flattened, so later steps work in final coordinates. Front, back and side triangles gather in
 * three geometries over the whole text and are joined only at the end, which keeps each kind in
 * one run of indices.
 */
#include "engine/Renderer/TextMeshBuilder.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"
#include "platform/font/FontRegistry.h"
#include "platform/font/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>

namespace
{
// The deviation is a divisor in TextMeshCurveSteps, so this floor keeps the step count finite when
// a caller asks for 0 or less.
constexpr float TEXT_MESH_MIN_DEVIATION = 1e-5f;
// However close the deviation, a curve is cut into no more pieces than this.
constexpr int32_t TEXT_MESH_MAX_CURVE_STEPS = 256;
// Points closer than this (in em) are one point of a contour.
constexpr double TEXT_MESH_SAME_POINT = 1e-9;

// Kept in double through flattening and tessellation, since GLU takes doubles; the rounding to
// float happens once, in AddTextMeshVertex.
struct STextMeshPoint
{
    double x = 0.0;
    double y = 0.0;
};

// The flattened contours of one glyph, in em units at the glyph's place.
struct STextMeshOutline
{
    // The callbacks append to the last contour, so a move has to come before the first line or
    // curve.
    std::vector<std::vector<STextMeshPoint>> contours;
    double scale = 1.0;          // em units per font unit
    double originX = 0.0;
    double originY = 0.0;
    double deviation = 0.0;
};

// Scales font units to em and shifts by the pen. With 2048 units an em and the pen at x = 1.5, a
// font x of 1024 lands on 1024 / 2048 + 1.5 = 2.0.
STextMeshPoint TextMeshPlace(const STextMeshOutline& outline, const FT_Vector* v)
{
    return {outline.originX + double(v->x) * outline.scale, outline.originY + double(v->y) * outline.scale};
}

// Drops a point that matches its predecessor on both axes, as it would make an edge without
// direction. A last point equal to the first is not caught here; AddTextMeshGlyph deals with that
// one.
void TextMeshAddPoint(STextMeshOutline& outline, const STextMeshPoint& point)
{
    std::vector<STextMeshPoint>& contour = outline.contours.back();
    if (!contour.empty() && std::fabs(contour.back().x - point.x) < TEXT_MESH_SAME_POINT &&
        std::fabs(contour.back().y - point.y) < TEXT_MESH_SAME_POINT) {
        return;
    }
    contour.push_back(point);
}

// Pieces a curve needs so that no chord strays more than the deviation: a
// chord over a parameter step h strays at most h^2 / 8 times the largest
// second derivative.
int32_t TextMeshCurveSteps(double secondDerivative, double deviation)
{
    // A second derivative of length 2 and a deviation of 0.015625 give sqrt(2 / 0.125) = 4 pieces.
    const double steps = std::ceil(std::sqrt(secondDerivative / (8.0 * deviation)));
    // A curve that is really a straight, evenly paced line has a second derivative of 0 and would
    // get 0 steps; the lower bound of 1 still adds its end point.
    return std::clamp(int32_t(steps), 1, TEXT_MESH_MAX_CURVE_STEPS);
}

// Opens a new contour in the outline that FT_Outline_Decompose was given as user data. Like the
// other three callbacks it returns 0, since a non-zero value would stop the decomposition.
int TextMeshMoveTo(const FT_Vector* to, void* user)
{
    auto& outline = *static_cast<STextMeshOutline*>(user);
    outline.contours.emplace_back();
    TextMeshAddPoint(outline, TextMeshPlace(outline, to));
    return 0;
}

// Only the end is added: the start is already the last point of the contour.
int TextMeshLineTo(const FT_Vector* to, void* user)
{
    auto& outline = *static_cast<STextMeshOutline*>(user);
    TextMeshAddPoint(outline, TextMeshPlace(outline, to));
    return 0;
}

int TextMeshConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto& outline = *static_cast<STextMeshOutline*>(user);
    // The curve starts where the contour stands. FreeType opens each contour with a move, so there
    // is a point to read.
    const STextMeshPoint p0 = outline.contours.back().back();
    const STextMeshPoint p1 = TextMeshPlace(outline, control);
    const STextMeshPoint p2 = TextMeshPlace(outline, to);
    // B'' = 2 (p0 - 2 p1 + p2), the same all along.
    const double second = 2.0 * std::hypot(p0.x - 2.0 * p1.x + p2.x, p0.y - 2.0 * p1.y + p2.y);
    const int32_t steps = TextMeshCurveSteps(second, outline.deviation);
    // Step 0 is left out because p0 is already in the contour. At i == steps, t is exactly 1 and u
    // exactly 0, so the last point is p2 itself with no rounding drift.
    for (int32_t i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double u = 1.0 - t;
        TextMeshAddPoint(outline, {u * u * p0.x + 2.0 * u * t * p1.x + t * t * p2.x,
                                   u * u * p0.y + 2.0 * u * t * p1.y + t * t * p2.y});
    }
    return 0;
}

// Works like the quadratic case, but the second derivative changes along the curve. It moves on a
// straight line between two end values, so the longer of these bounds it everywhere and one step
// count serves the whole curve.
int TextMeshCubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    auto& outline = *static_cast<STextMeshOutline*>(user);
    const STextMeshPoint p0 = outline.contours.back().back();
    const STextMeshPoint p1 = TextMeshPlace(outline, control1);
    const STextMeshPoint p2 = TextMeshPlace(outline, control2);
    const STextMeshPoint p3 = TextMeshPlace(outline, to);
    // B'' is 6 times a blend of (p0 - 2 p1 + p2) and (p1 - 2 p2 + p3).
    const double second = 6.0 * std::max(std::hypot(p0.x - 2.0 * p1.x + p2.x, p0.y - 2.0 * p1.y + p2.y),
                                         std::hypot(p1.x - 2.0 * p2.x + p3.x, p1.y - 2.0 * p2.y + p3.y));
    const int32_t steps = TextMeshCurveSteps(second, outline.deviation);
    for (int32_t i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double u = 1.0 - t;
        const double a = u * u * u;
        const double b = 3.0 * u * u * t;
        const double c = 3.0 * u * t * t;
        const double d = t * t * t;
        TextMeshAddPoint(outline, {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return 0;
}

// Wraps the array in a type that a container can hold by value.
struct STextMeshCoordinates
{
    GLdouble xyz[3] = {0.0, 0.0, 0.0};
};

// What the tessellator's callbacks gather for one glyph: its points (the
// contours' and those it makes where edges cross) and the triangles over them.
struct STextMeshTessellation
{
    std::deque<STextMeshPoint> points;   // a deque: the tessellator keeps the coordinates' addresses
    // GLU reads these places after gluTessVertex has returned, so they must not move before the
    // polygon ends; appending to a deque leaves its existing elements where they are.
    std::deque<STextMeshCoordinates> coordinates;
    // Indices into points, three a triangle, in the order the vertex callback receives them.
    std::vector<uint32_t> triangles;
    // The error callback's only way to report, since gluTessEndPolygon returns nothing.
    bool failed = false;
};

// GLU passes vertex data through as an opaque pointer. Here the pointer is just a number and must
// not be dereferenced; TextMeshDataIndex turns it back.
void* TextMeshIndexData(size_t index)
{
    // One past the index, so that the first point is no null pointer.
    return reinterpret_cast<void*>(uintptr_t(index + 1));
}

// Undoes the shift of TextMeshIndexData: a pointer value of 1 is point 0, a value of 5 is point 4.
uint32_t TextMeshDataIndex(void* data)
{
    return uint32_t(reinterpret_cast<uintptr_t>(data) - 1);
}

// Nothing to do at the start of a primitive: with an edge-flag callback registered, GLU sends
// separate triangles only, so the primitive type carries no news.
void GLAPIENTRY TextMeshTessBegin(GLenum, void*) {}
void GLAPIENTRY TextMeshTessEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY TextMeshTessEnd(void*) {}

void GLAPIENTRY TextMeshTessVertex(void* vertexData, void* polygonData)
{
    static_cast<STextMeshTessellation*>(polygonData)->triangles.push_back(TextMeshDataIndex(vertexData));
}

// GLU asks here for a vertex it needs where edges cross or points merge. The new point goes behind
// those already stored: with 12 contour points the first one made becomes point 12. The neighbours
// and weights are ignored because a point carries nothing but its position.
void GLAPIENTRY TextMeshTessCombine(GLdouble coordinates[3], void*[4], GLfloat[4], void** outData,
                                     void* polygonData)
{
    auto& tessellation = *static_cast<STextMeshTessellation*>(polygonData);
    tessellation.points.push_back({coordinates[0], coordinates[1]});
    *outData = TextMeshIndexData(tessellation.points.size() - 1);
}

void GLAPIENTRY TextMeshTessError(GLenum, void* polygonData)
{
    static_cast<STextMeshTessellation*>(polygonData)->failed = true;
}

// The caps of one glyph: triangles over the contours' points, filled by the
// odd winding rule. False when the tessellator gave up.
bool TessellateTextMeshGlyph(GLUtesselator* tessellator, const STextMeshOutline& outline,
                             STextMeshTessellation& tessellation)
{
    // All contour points are stored before GLU starts. TextMeshTessCombine appends to the same
    // list, so a point stored later would take an index out of step with the one given to GLU.
    for (const auto& contour : outline.contours) {
        for (const STextMeshPoint& point : contour) {
            tessellation.points.push_back(point);
        }
    }
    gluTessBeginPolygon(tessellator, &tessellation);
    // Runs on across contours to match the positions in points: after a contour of 4 points, the
    // next contour begins at index 4.
    size_t index = 0;
    for (const auto& contour : outline.contours) {
        gluTessBeginContour(tessellator);
        for (size_t i = 0; i < contour.size(); ++i, ++index) {
            GLdouble* place = tessellation.coordinates.emplace_back().xyz;
            place[0] = contour[i].x;
            place[1] = contour[i].y;
            place[2] = 0.0;
            gluTessVertex(tessellator, place, TextMeshIndexData(index));
        }
        gluTessEndContour(tessellator);
    }
    // The triangles come out during this call, so the failure flag and the index count are looked
    // at only afterwards.
    gluTessEndPolygon(tessellator);
    return !tessellation.failed && tessellation.triangles.size() % 3 == 0;
}

using TextMeshTessCallback = void(GLAPIENTRY*)();

// Appends the triangle with its corners turned so that its face normal
// (b - a) x (c - a) points along the wanted normal.
void AddTextMeshTriangle(STextMeshGeometry& geometry, uint32_t a, uint32_t b, uint32_t c, float nx, float ny,
                         float nz)
{
    const STextMeshVertex& va = geometry.vertices[a];
    const STextMeshVertex& vb = geometry.vertices[b];
    const STextMeshVertex& vc = geometry.vertices[c];
    const float e1[3] = {vb.x - va.x, vb.y - va.y, vb.z - va.z};
    const float e2[3] = {vc.x - va.x, vc.y - va.y, vc.z - va.z};
    const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
    // A negative dot product means the corners run the wrong way round, and swapping b and c turns
    // them. For a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is (0,0,1); with a wanted
    // normal of (0,0,-1) the dot product is -1 and a, c, b is stored. A triangle without area
    // gives 0 and keeps its order.
    const bool flip = cross[0] * nx + cross[1] * ny + cross[2] * nz < 0.0f;
    geometry.indices.push_back(a);
    geometry.indices.push_back(flip ? c : b);
    geometry.indices.push_back(flip ? b : c);
}

// Returns the vertex's index within the geometry passed in; AppendTextMeshPart shifts it when the
// parts are joined.
uint32_t AddTextMeshVertex(STextMeshGeometry& geometry, double x, double y, float z, float nx, float ny, float nz)
{
    geometry.vertices.push_back({float(x), float(y), z, nx, ny, nz});
    return uint32_t(geometry.vertices.size() - 1);
}

// Working data of a single glyph, made afresh for each character, so a glyph that fails half-way
// leaves nothing in the shared parts.
struct STextMeshGlyph
{
    STextMeshOutline outline;
    STextMeshTessellation caps;
    bool fillOnRight = true;   // TrueType's contour direction
};

// The glyph's caps and sides into the geometry, kept apart by kind: caps
// go to front and back, sides to sides, to be joined in that order.
void AddTextMeshGlyph(const STextMeshGlyph& glyph, float extrusion, STextMeshGeometry& front,
                      STextMeshGeometry& back, STextMeshGeometry& sides)
{
    const auto& triangles = glyph.caps.triangles;
    // Both caps use the same triangles. AddTextMeshTriangle turns them to suit each normal, so the
    // winding GLU chose does not matter.
    for (int32_t side = 0; side < 2; ++side) {
        STextMeshGeometry& cap = side == 0 ? front : back;
        const float z = side == 0 ? 0.0f : extrusion;
        const float nz = side == 0 ? -1.0f : 1.0f;
        // The glyph's triangle indices start at 0, while the cap already holds the vertices of
        // earlier glyphs.
        const uint32_t first = uint32_t(cap.vertices.size());
        for (const STextMeshPoint& point : glyph.caps.points) {
            AddTextMeshVertex(cap, point.x, point.y, z, 0.0f, 0.0f, nz);
        }
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            AddTextMeshTriangle(cap, first + triangles[i], first + triangles[i + 1], first + triangles[i + 2], 0.0f,
                                0.0f, nz);
        }
    }
    for (const auto& contour : glyph.outline.contours) {
        // The loop below closes the contour by modulo, so a repeated first point at the end must
        // not count. A square stored as 5 points counts 4 and gives the edges 0-1, 1-2, 2-3 and
        // 3-0.
        size_t count = contour.size();
        if (count >= 2 && std::fabs(contour.front().x - contour.back().x) < TEXT_MESH_SAME_POINT &&
            std::fabs(contour.front().y - contour.back().y) < TEXT_MESH_SAME_POINT) {
            --count;
        }
        if (count < 2) {
            continue;
        }
        for (size_t i = 0; i < count; ++i) {
            const STextMeshPoint& p = contour[i];
            const STextMeshPoint& q = contour[(i + 1) % count];
            const double dx = q.x - p.x;
            const double dy = q.y - p.y;
            const double length = std::hypot(dx, dy);
            // The normal is divided by this length.
            if (length < TEXT_MESH_SAME_POINT) {
                continue;
            }
            // Outward is the side away from the fill.
            const float sign = glyph.fillOnRight ? 1.0f : -1.0f;
            // (-dy, dx) is the edge's direction turned a quarter to the left, which is outward
            // when the fill lies on the right. An edge going up, (0, 1), then gets the normal (-1,
            // 0).
            const float nx = sign * float(-dy / length);
            const float ny = sign * float(dx / length);
            // Each edge has four vertices of its own, because neighbouring edges have different
            // flat normals and cannot share corners.
            const uint32_t a = AddTextMeshVertex(sides, p.x, p.y, 0.0f, nx, ny, 0.0f);
            const uint32_t b = AddTextMeshVertex(sides, q.x, q.y, 0.0f, nx, ny, 0.0f);
            const uint32_t c = AddTextMeshVertex(sides, q.x, q.y, extrusion, nx, ny, 0.0f);
            const uint32_t d = AddTextMeshVertex(sides, p.x, p.y, extrusion, nx, ny, 0.0f);
            AddTextMeshTriangle(sides, a, b, c, nx, ny, 0.0f);
            AddTextMeshTriangle(sides, a, c, d, nx, ny, 0.0f);
        }
    }
}

// The part's indices count from its own first vertex. Joined behind 100 vertices, its index 2
// becomes 102.
void AppendTextMeshPart(STextMeshGeometry& geometry, const STextMeshGeometry& part)
{
    const uint32_t first = uint32_t(geometry.vertices.size());
    geometry.vertices.insert(geometry.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (uint32_t index : part.indices) {
        geometry.indices.push_back(first + index);
    }
}

// FreeType's library and face for one build, let go on every return.
struct STextMeshFont
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~STextMeshFont()
    {
        // The face goes first: FT_Done_FreeType also frees the faces of its library, so the
        // opposite order would release the face twice.
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

// Frees the GLU tessellator on every return. gluNewTess gives null when memory runs out, which the
// builder checks before use.
struct STextMeshTessellator
{
    GLUtesselator* tessellator = gluNewTess();
    ~STextMeshTessellator()
    {
        if (tessellator != nullptr) {
            gluDeleteTess(tessellator);
        }
    }
};
} // namespace

// A glyph that cannot be loaded, decomposed or filled is left out and the rest of the text goes
// on, so S_OK does not promise that every character is in the mesh.
HRESULT BuildTextMeshGeometry(const std::string& fontFile, const char* text, float deviation, float extrusion,
                              STextMeshGeometry& geometry)
{
    geometry = STextMeshGeometry();
    if (text == nullptr || text[0] == '\0' || extrusion < 0.0f) {
        return E_INVALIDARG;
    }
    STextMeshFont font;
    // Evaluated left to right, so the face is opened only with a working library, and the
    // destructor releases whatever was obtained. An em size of 0 is refused because the scale
    // divides by it.
    if (FT_Init_FreeType(&font.library) != 0 || FT_New_Face(font.library, fontFile.c_str(), 0, &font.face) != 0 ||
        font.face->units_per_EM == 0) {
        EchoDebugMessage("ERROR: (TextMeshBuilder) Unable to read the outlines of font file '%s'.", fontFile.c_str());
        return E_FAIL;
    }
    STextMeshTessellator tess;
    if (tess.tessellator == nullptr) {
        return E_OUTOFMEMORY;
    }
    gluTessProperty(tess.tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess.tessellator, 0.0, 0.0, 1.0);
    // The _DATA callbacks receive the pointer given to gluTessBeginPolygon, which is how they
    // reach the current glyph's tessellation without a global.
    gluTessCallback(tess.tessellator, GLU_TESS_BEGIN_DATA, reinterpret_cast<TextMeshTessCallback>(TextMeshTessBegin));
    gluTessCallback(tess.tessellator, GLU_TESS_VERTEX_DATA, reinterpret_cast<TextMeshTessCallback>(TextMeshTessVertex));
    gluTessCallback(tess.tessellator, GLU_TESS_END_DATA, reinterpret_cast<TextMeshTessCallback>(TextMeshTessEnd));
    // An edge-flag callback keeps the output to separate triangles (no fans or strips).
    gluTessCallback(tess.tessellator, GLU_TESS_EDGE_FLAG_DATA,
                    reinterpret_cast<TextMeshTessCallback>(TextMeshTessEdgeFlag));
    gluTessCallback(tess.tessellator, GLU_TESS_COMBINE_DATA,
                    reinterpret_cast<TextMeshTessCallback>(TextMeshTessCombine));
    gluTessCallback(tess.tessellator, GLU_TESS_ERROR_DATA, reinterpret_cast<TextMeshTessCallback>(TextMeshTessError));

    FT_Face face = font.face;
    const double scale = 1.0 / double(face->units_per_EM);
    // A font that states no line height uses one em. A height of 2400 at 2000 units an em moves
    // each line down by 1.2.
    const double lineHeight = double(face->height != 0 ? face->height : face->units_per_EM) * scale;
    // Zeroed so that FreeType's shift and delta stay 0 and the callbacks get the outline's own
    // coordinates.
    FT_Outline_Funcs funcs{};
    funcs.move_to = TextMeshMoveTo;
    funcs.line_to = TextMeshLineTo;
    funcs.conic_to = TextMeshConicTo;
    funcs.cubic_to = TextMeshCubicTo;

    STextMeshGeometry front;
    STextMeshGeometry back;
    STextMeshGeometry sides;
    double penX = 0.0;
    double penY = 0.0;
    FT_UInt previous = 0;
    const size_t bytes = std::strlen(text);
    for (size_t at = 0; at < bytes;) {
        // The loop has no step of its own; the decoding moves the position past the bytes it
        // reads.
        const uint32_t codePoint = platform::DecodeUtf8(text, bytes, at);
        if (codePoint == '\n') {
            penX = 0.0;
            penY -= lineHeight;
            previous = 0;
            continue;
        }
        const FT_UInt glyphIndex = FT_Get_Char_Index(face, codePoint);
        // Glyph 0 stands for a character the font lacks, and the start of a line also sets
        // previous to 0; neither is kerned.
        if (previous != 0 && glyphIndex != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kerning{};
            if (FT_Get_Kerning(face, previous, glyphIndex, FT_KERNING_UNSCALED, &kerning) == 0) {
                penX += double(kerning.x) * scale;
            }
        }
        previous = glyphIndex;
        // Without scaling, coordinates and advances arrive in font units, which the scale above
        // expects. A failed load moves on before the pen does, so such a character takes no width.
        if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            continue;
        }
        STextMeshGlyph glyph;
        glyph.outline.scale = scale;
        glyph.outline.originX = penX;
        glyph.outline.originY = penY;
        glyph.outline.deviation = double(std::max(deviation, TEXT_MESH_MIN_DEVIATION));
        FT_Outline* outline = &face->glyph->outline;
        // Only a clear PostScript answer puts the fill on the left; an undecided orientation is
        // treated as TrueType's.
        glyph.fillOnRight = FT_Outline_Get_Orientation(outline) != FT_ORIENTATION_POSTSCRIPT;
        // Done before the checks below, so a space, which has no contours, or a glyph that cannot
        // be filled still leaves its gap.
        penX += double(face->glyph->metrics.horiAdvance) * scale;
        if (outline->n_contours == 0 || FT_Outline_Decompose(outline, &funcs, &glyph.outline) != 0) {
            continue;
        }
        if (!TessellateTextMeshGlyph(tess.tessellator, glyph.outline, glyph.caps)) {
            EchoDebugMessage("WARNING: (TextMeshBuilder) The outline of U+%04X could not be filled; it is left out.",
                             unsigned(codePoint));
            continue;
        }
        AddTextMeshGlyph(glyph, extrusion, front, back, sides);
    }
    // The order must match the face counts, from which a reader finds each run: with 10 front and
    // 10 back faces the sides begin at index 60.
    AppendTextMeshPart(geometry, front);
    AppendTextMeshPart(geometry, back);
    AppendTextMeshPart(geometry, sides);
    geometry.frontFaces = uint32_t(front.indices.size() / 3);
    geometry.backFaces = uint32_t(back.indices.size() / 3);
    geometry.sideFaces = uint32_t(sides.indices.size() / 3);
    if (geometry.indices.empty()) {
        EchoDebugMessage("ERROR: (TextMeshBuilder) The text '%s' has no glyph outline to build.", text);
        return E_FAIL;
    }
    return S_OK;
}

std::string FindTextMeshFontFile(const char* face)
{
    if (face == nullptr || face[0] == '\0') {
        return {};
    }
    // Either manager may be absent, for instance before drawing is set up; the platform's registry
    // is then asked alone.
    if (CDrawManager* drawManager = GetDrawManager()) {
        if (CFontManager* fonts = drawManager->GetFontManager()) {
            std::string path = fonts->GetFontFilePath(face);
            if (!path.empty()) {
                return path;
            }
        }
    }
    return platform::FindFontFile(face, 400, false);
}
