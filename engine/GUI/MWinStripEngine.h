#pragma once

#include <cstdint>
#include <vector>

class CInputLayoutWrapper;
class CTextureWrapper;
class CVertexBufferWrapper;

// One corner of a GUI quad as the strip engine batches it: 24 bytes,
// position in pixels, packed ARGB colour, texture coordinate.
struct SMWinStripVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t color = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(SMWinStripVertex) == 24);

// The same with the mask's texture coordinate: 32 bytes.
struct SMWinStripMaskedVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t color = 0;
    float u = 0.0f;
    float v = 0.0f;
    float maskU = 0.0f;
    float maskV = 0.0f;
};
static_assert(sizeof(SMWinStripMaskedVertex) == 32);

// Batches the textured screen-space quads of every window into one vertex
// array and draws it as one triangle strip per run of one texture: the
// window nodes add their tiles, and the batch is uploaded and drawn
// whenever the texture, the mask or the 2D/3D mode changes, the array is
// full, or the frame ends. Strips are joined by degenerate triangles so
// that every strip's first triangle starts at an even place and keeps its
// winding. A mask selects the masked vertices and buffer.
//
// The engine also keeps the nesting depth of the draw-tree walk (raised
// around the children of each draw node), which the deferred text renderer
// compares to decide when queued text must be drawn before an image. The
// depth starts at 0x99999999, so a node that sets it to 0 to draw above
// everything later stays below every ordinary depth.
//
// One engine serves the program (CreateStripEngine). No lock: it is used
// only where the draw manager renders (the graphics thread when there is
// one), and the depth is changed by the same walk.
class CMWinStripEngine
{
public:
    static constexpr uint32_t INITIAL_DEPTH = 0x99999999u;

    // Takes the next id of the program-wide counter (it names the buffers
    // and layouts); holds no room until Initialize.
    CMWinStripEngine();
    // Shutdown.
    ~CMWinStripEngine();
    CMWinStripEngine(const CMWinStripEngine&) = delete;
    CMWinStripEngine& operator=(const CMWinStripEngine&) = delete;

    // Both input layouts and vertex buffers from the resource manager
    // ("CMWinStripEngine - Vertex Buffer%02d", capacity x 24 bytes, and
    // "CMWinStripEngine - Masked Vertex Buffer%02d", capacity x 32 bytes;
    // dynamic unless isStatic), both vertex arrays zero-filled. False
    // without a resource manager: the engine then holds no buffers and
    // every upload and draw is skipped.
    bool Initialize(uint32_t capacity, bool isStatic);
    // Releases buffers, layouts and arrays and logs the most vertices one
    // batch ever held. Safe to call twice.
    void Shutdown();

    // Opens a batch: empty, the texture and mask referenced (the old ones
    // released), the 3D flag stored. 1.
    int Begin(CTextureWrapper* texture, CTextureWrapper* mask, bool in3D);
    // Nothing without an open batch (0). Otherwise a batch of 3 or more
    // vertices is uploaded and, with draw, drawn; a shorter one is dropped.
    // The textures are released and the batch closed either way. 1 when
    // the batch was uploaded.
    int Flush(bool draw);
    bool IsBegun() const { return m_Begun != 0; }
    bool IsIn3D() const { return m_In3D != 0; }
    // Borrowed, or with a reference for the caller when addRef is set.
    CTextureWrapper* GetTexture(bool addRef) const;
    CTextureWrapper* GetMask() const { return m_Mask; }

    // Appends to the current strip; a full array is drawn first and the
    // batch begun again with the same texture, mask and mode.
    void AddVertex(const SMWinStripVertex& vertex);
    // Starts a new strip joined to the batch by degenerate triangles; a
    // batch with fewer than four free places is drawn first.
    void StartStrip(const SMWinStripVertex& vertex);
    void AddMaskedVertex(const SMWinStripMaskedVertex& vertex);
    void StartMaskedStrip(const SMWinStripMaskedVertex& vertex);
    // Colour channels 0..1, packed by truncating each times 255.
    void AddVertex(float x, float y, float z, float u, float v, float r, float g, float b, float a,
                   bool startStrip);
    void AddMaskedVertex(float x, float y, float z, float u, float v, float maskU, float maskV, float r, float g,
                         float b, float a, bool startStrip);
    static uint32_t PackColor(float r, float g, float b, float a);

    void PushDepth() { ++m_Depth; }
    // Never below 0.
    void PopDepth();
    void SetDepth(uint32_t depth) { m_Depth = depth; }
    uint32_t GetDepth() const { return m_Depth; }

    int32_t GetId() const { return m_Id; }
    uint32_t GetCapacity() const { return m_Capacity; }
    // Vertices in the open batch; the most a flushed batch ever held.
    uint32_t GetCount() const { return m_Count; }
    uint32_t GetMaxUsed() const { return m_MaxUsed; }
    // The batch's vertices so far; a default vertex beyond the count.
    SMWinStripVertex GetVertex(uint32_t index) const;
    SMWinStripMaskedVertex GetMaskedVertex(uint32_t index) const;
    // Batches drawn since the engine was made (draw calls that succeeded),
    // and flushes of an open batch.
    uint32_t GetDrawCount() const { return m_DrawCount; }
    uint32_t GetFlushCount() const { return m_FlushCount; }
    // Borrowed; null before Initialize or without a resource manager.
    const CVertexBufferWrapper* GetVertexBuffer() const { return m_VertexBuffer; }
    const CVertexBufferWrapper* GetMaskedVertexBuffer() const { return m_MaskedVertexBuffer; }

private:
    // Copies the batch into its buffer; 1 when copied.
    int Upload();
    // Draws the uploaded batch; logs a failed draw.
    void Draw();
    // Flush with drawing, then Begin again with what the batch had.
    void Restart();
    // Adds a vertex, or starts a strip joined to the batch, in either array.
    template <class TVertex>
    void AppendVertex(std::vector<TVertex>& vertices, const TVertex& vertex);
    template <class TVertex>
    void AppendStrip(std::vector<TVertex>& vertices, const TVertex& vertex);
    void ReleaseTextures();
    void ReleaseResources();

    CVertexBufferWrapper* m_VertexBuffer = nullptr;         // one reference
    CVertexBufferWrapper* m_MaskedVertexBuffer = nullptr;   // one reference
    CInputLayoutWrapper* m_InputLayout = nullptr;           // one reference
    CInputLayoutWrapper* m_MaskedInputLayout = nullptr;     // one reference
    CTextureWrapper* m_Texture = nullptr;                   // one reference
    CTextureWrapper* m_Mask = nullptr;                      // one reference; set: the masked form
    uint32_t m_Usage = 2;                                   // GFXBUFFERACCESS: 2 dynamic, 0 static
    int32_t m_Id;
    uint32_t m_Capacity = 0;
    uint32_t m_Count = 0;
    uint32_t m_MaxUsed = 0;
    std::vector<SMWinStripVertex> m_Vertices;               // m_Capacity of them
    std::vector<SMWinStripMaskedVertex> m_MaskedVertices;   // m_Capacity of them
    uint32_t m_Parity = 0;   // 1 exactly when the batch holds an even number of vertices
    uint32_t m_Begun = 0;
    uint32_t m_Depth = INITIAL_DEPTH;
    uint32_t m_In3D = 0;
    uint32_t m_DrawCount = 0;
    uint32_t m_FlushCount = 0;
    bool m_ShutDown = false;
};

// The program's strip engine: made with (capacity, static 0) and stored
// as the global. 1 when the engine was made, whatever its initialisation
// answered (an engine without buffers draws nothing); 0 when it cannot be
// allocated, the global then null and every user skipping the engine.
int CreateStripEngine(uint32_t capacity);
// Shuts the global engine down, deletes it and clears the global.
void ReleaseMWinStripEngine();
// Borrowed; null when there is none.
CMWinStripEngine* GetMWinStripEngine();
