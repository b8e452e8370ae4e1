#pragma once

#include "platform/gfx/GfxRecords.h"
#include "platform/gfx/GfxTextureStates.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>

// The display device's resource objects: buffers, surfaces, volumes,
// textures, vertex declarations and GLSL programs.
//
// Ownership: every object is reference counted. A Create or Get call that
// hands one out gives the caller one reference; AddRef and Release return the
// new count, and the Release that reaches 0 frees the object. Surfaces and
// volumes that belong to a texture share the texture's count: holding a level
// keeps the whole texture alive, as a caller of GetSurfaceLevel expects.
//
// Device loss: default-pool objects lose their contents and GL objects when
// the device is lost (IsLost answers true, Lock fails with
// D3DERR_DEVICELOST); they never come back, and the device refuses Reset
// while any of them is still held. Managed, system-memory and scratch objects
// keep their memory copy; managed ones are uploaded again after the Reset.
// An object that outlives its device is lost too, and only Release is useful.
//
// Threads: the device's thread, as the device itself.
namespace platform
{
class IGfxUnknown
{
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IGfxUnknown() = default;
};

class IGfxResource : public IGfxUnknown
{
public:
    virtual D3DRESOURCETYPE GetType() const = 0;
    virtual D3DPOOL GetPool() const = 0;
    // True once a device loss (or the device's end) dropped the contents.
    virtual bool IsLost() const = 0;
    // Returns the previous priority; only recorded, GL has no equivalent.
    virtual uint32_t SetPriority(uint32_t priority) = 0;
    virtual uint32_t GetPriority() const = 0;
    virtual void PreLoad() = 0;
    // Caller data kept with the object under a 16-byte key, copied in.
    // GetPrivateData: in, *size the room at data (data may be null to ask
    // the size); D3DERR_MOREDATA when too small, D3DERR_NOTFOUND for an
    // unknown key.
    virtual HRESULT SetPrivateData(const SGfxGuid& key, const void* data, uint32_t size, uint32_t flags) = 0;
    virtual HRESULT GetPrivateData(const SGfxGuid& key, void* data, uint32_t* size) const = 0;
    virtual HRESULT FreePrivateData(const SGfxGuid& key) = 0;
};

// Lock: offset and size in bytes, size 0 meaning to the end. One lock at a
// time; a lock of a lost buffer gives D3DERR_DEVICELOST. DISCARD gives fresh
// memory of undefined contents (here: the old bytes), NOOVERWRITE promises not
// to touch what pending draws read; READONLY uploads nothing on Unlock.
class IGfxVertexBuffer : public IGfxResource
{
public:
    virtual HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) const = 0;
};

class IGfxIndexBuffer : public IGfxResource
{
public:
    virtual HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) const = 0;
};

// A 2D image: a texture level, a cube face's level, a render target, a
// depth-stencil surface, an offscreen plain surface or the back buffer.
// LockRect with a null rectangle locks all of it; a rectangle of a DXT
// surface must sit on 4-pixel block edges. Depth-stencil surfaces, the back
// buffer without the lockable flag and multisampled surfaces refuse locks
// (D3DERR_INVALIDCALL), as a multisampled surface has no single image.
class IGfxSurface : public IGfxResource
{
public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) const = 0;
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

// One level of a volume texture. A null box locks all of it.
class IGfxVolume : public IGfxUnknown
{
public:
    virtual HRESULT GetDesc(D3DVOLUME_DESC* desc) const = 0;
    virtual HRESULT LockBox(D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags) = 0;
    virtual HRESULT UnlockBox() = 0;
};

class IGfxTexture;
class IGfxCubeTexture;
class IGfxVolumeTexture;

class IGfxBaseTexture : public IGfxResource
{
public:
    // The most detailed level drawn from (managed textures only); returns
    // the previous one.
    virtual uint32_t SetLOD(uint32_t lod) = 0;
    virtual uint32_t GetLOD() const = 0;
    virtual uint32_t GetLevelCount() const = 0;
    virtual HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) = 0;
    virtual D3DTEXTUREFILTERTYPE GetAutoGenFilterType() const = 0;
    // Rebuilds the levels below the first from it (AUTOGENMIPMAP textures).
    virtual void GenerateMipSubLevels() = 0;
    // The texture as its own kind with a reference added, or null when it is
    // of another kind: the interface query of a base texture.
    virtual IGfxTexture* QueryTexture() = 0;
    virtual IGfxCubeTexture* QueryCubeTexture() = 0;
    virtual IGfxVolumeTexture* QueryVolumeTexture() = 0;
};

class IGfxTexture : public IGfxBaseTexture
{
public:
    virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) const = 0;
    // The level with a reference added (which keeps the texture alive).
    virtual HRESULT GetSurfaceLevel(uint32_t level, IGfxSurface** surface) = 0;
    virtual HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) = 0;
    virtual HRESULT UnlockRect(uint32_t level) = 0;
    // Only recorded: every Unlock uploads the level it unlocks.
    virtual HRESULT AddDirtyRect(const RECT* rect) = 0;
};

class IGfxCubeTexture : public IGfxBaseTexture
{
public:
    virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) const = 0;
    virtual HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level, IGfxSurface** surface) = 0;
    virtual HRESULT LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                             uint32_t flags) = 0;
    virtual HRESULT UnlockRect(D3DCUBEMAP_FACES face, uint32_t level) = 0;
};

class IGfxVolumeTexture : public IGfxBaseTexture
{
public:
    virtual HRESULT GetLevelDesc(uint32_t level, D3DVOLUME_DESC* desc) const = 0;
    virtual HRESULT GetVolumeLevel(uint32_t level, IGfxVolume** volume) = 0;
    virtual HRESULT LockBox(uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags) = 0;
    virtual HRESULT UnlockBox(uint32_t level) = 0;
};

// A vertex layout: the elements given at creation, copied, with the end
// element. Declarations are not lost with the device.
class IGfxVertexDeclaration : public IGfxUnknown
{
public:
    // elements: room for *count elements, or null to ask the count; *count
    // counts the end element. D3DERR_INVALIDCALL when the room is too small.
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, uint32_t* count) const = 0;
    // The FVF code it was made from, 0 when made from elements.
    virtual uint32_t GetFVF() const = 0;
};

// GLSL uniform types as programs report them.
enum EGfxUniformType : uint32_t
{
    GFX_UNIFORM_UNKNOWN = 0,
    GFX_UNIFORM_FLOAT = 1,
    GFX_UNIFORM_VEC2 = 2,
    GFX_UNIFORM_VEC3 = 3,
    GFX_UNIFORM_VEC4 = 4,
    GFX_UNIFORM_INT = 5,
    GFX_UNIFORM_IVEC2 = 6,
    GFX_UNIFORM_IVEC3 = 7,
    GFX_UNIFORM_IVEC4 = 8,
    GFX_UNIFORM_BOOL = 9,
    GFX_UNIFORM_MAT2 = 10,
    GFX_UNIFORM_MAT3 = 11,
    GFX_UNIFORM_MAT4 = 12,
    GFX_UNIFORM_SAMPLER_2D = 13,
    GFX_UNIFORM_SAMPLER_3D = 14,
    GFX_UNIFORM_SAMPLER_CUBE = 15,
};

struct SGfxUniformDesc
{
    char Name[128] = {};   // arrays without their "[0]"
    EGfxUniformType Type = GFX_UNIFORM_UNKNOWN;
    uint32_t ArraySize = 1;
    int32_t Location = -1;
};

// A linked GLSL program (a vertex and a fragment shader): what effects are
// built over in place of compiled shaders.
//
// Vertex inputs are bound by name before linking, so the sources need no
// layout qualifiers: a_Position (POSITION or POSITIONT), a_BlendWeight,
// a_BlendIndices, a_Normal, a_Color0 (diffuse), a_Color1 (specular),
// a_Tangent, a_Binormal, a_PointSize, a_Position1 (POSITION index 1),
// a_TexCoord0 .. a_TexCoord7 (6 and 7 at the tangent's and binormal's
// locations: a program reads one of each pair); see
// GetVertexAttributeLocation. Colours arrive as 0..1 floats in red, green,
// blue, alpha order whatever their packing.
//
// Uniforms: set by location or name; a name that is not an active uniform is
// ignored (GL drops unused ones) and answers D3DERR_NOTFOUND. Matrices are
// given in the device's row-vector layout (D3DMATRIX) and reach GLSL so that
// `vec4(p, 1.0) * M` in the shader transforms as p * M does on the CPU.
// Samplers are bound to texture stages: the stage's SetTexture and sampler
// states feed them. Values are kept in the program and apply whenever it is
// drawn with.
//
// States GL has no fixed stage for are handed to programs that declare
// these uniforms, at each draw: `int u_GfxAlphaFunc` (0 when the alpha test
// is off, else the D3DCMP_ value) with `float u_GfxAlphaRef` (0..255), and
// `int u_GfxFogMode` (0 off, else the D3DFOG_ value), `vec4 u_GfxFogColour`,
// `vec3 u_GfxFogParameters` (start, end, density). A program that does not
// declare them draws without alpha test and fog.
class IGfxProgram : public IGfxUnknown
{
public:
    virtual uint32_t GetUniformCount() const = 0;
    virtual HRESULT GetUniformDesc(uint32_t index, SGfxUniformDesc* desc) const = 0;
    // -1 when the name is not an active uniform.
    virtual int32_t GetUniformLocation(const char* name) const = 0;
    virtual HRESULT SetFloats(int32_t location, const float* values, uint32_t count) = 0;
    virtual HRESULT SetInts(int32_t location, const int32_t* values, uint32_t count) = 0;
    // count matrices from location on (an array's elements).
    virtual HRESULT SetMatrices(int32_t location, const D3DMATRIX* matrices, uint32_t count) = 0;
    virtual HRESULT SetSamplerStage(int32_t location, uint32_t stage) = 0;
    // The same by name.
    virtual HRESULT SetFloatsByName(const char* name, const float* values, uint32_t count) = 0;
    virtual HRESULT SetIntsByName(const char* name, const int32_t* values, uint32_t count) = 0;
    virtual HRESULT SetMatricesByName(const char* name, const D3DMATRIX* matrices, uint32_t count) = 0;
    virtual HRESULT SetSamplerStageByName(const char* name, uint32_t stage) = 0;
};

// The attribute location a vertex element of this usage and index feeds, or
// -1 for elements programs cannot read (FOG, DEPTH, SAMPLE, TESSFACTOR and
// indexes beyond what the usage has).
int32_t GetVertexAttributeLocation(D3DDECLUSAGE usage, uint32_t usageIndex);
// "a_Position", ... for the locations above; null for others.
const char* GetVertexAttributeName(int32_t location);
// The second name bound to a shared location ("a_TexCoord6" at the
// tangent's, "a_TexCoord7" at the binormal's); null for the others.
const char* GetVertexAttributeAlias(int32_t location);
// The locations GL guarantees (GL_MAX_VERTEX_ATTRIBS is at least 16): one
// past them is refused, and its input reads as (0, 0, 0, 1).
constexpr int32_t VERTEX_ATTRIBUTE_COUNT = 16;
} // namespace platform
