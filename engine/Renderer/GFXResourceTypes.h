#pragma once

#include <cstdint>

// What a graphics resource is and where it lives: resource types, texture
// kinds, cube faces, pools, usages, the engine's access types, lock types,
// priority levels, image file formats and the image description of a file.

using GFXRESOURCETYPE = uint32_t;
constexpr GFXRESOURCETYPE GFXRTYPE_SURFACE = 1;
constexpr GFXRESOURCETYPE GFXRTYPE_VOLUME = 2;
constexpr GFXRESOURCETYPE GFXRTYPE_TEXTURE = 3;
constexpr GFXRESOURCETYPE GFXRTYPE_VOLUMETEXTURE = 4;
constexpr GFXRESOURCETYPE GFXRTYPE_CUBETEXTURE = 5;
constexpr GFXRESOURCETYPE GFXRTYPE_VERTEXBUFFER = 6;
constexpr GFXRESOURCETYPE GFXRTYPE_INDEXBUFFER = 7;

// The kind a texture object records, and the kind the file loaders take.
// A one-dimensional texture is a 2D texture of height 1.
using GFXTEXTURETYPE = uint32_t;
constexpr GFXTEXTURETYPE GFXTEXTURE_1D = 2;
constexpr GFXTEXTURETYPE GFXTEXTURE_2D = 3;
constexpr GFXTEXTURETYPE GFXTEXTURE_VOLUME = 4;
constexpr GFXTEXTURETYPE GFXTEXTURE_CUBE = 5;

using GFXCUBEMAPFACE = uint32_t;
constexpr GFXCUBEMAPFACE GFXCUBEMAP_FACE_POSITIVE_X = 0;
constexpr GFXCUBEMAPFACE GFXCUBEMAP_FACE_NEGATIVE_X = 1;
constexpr GFXCUBEMAPFACE GFXCUBEMAP_FACE_POSITIVE_Y = 2;
constexpr GFXCUBEMAPFACE GFXCUBEMAP_FACE_NEGATIVE_Y = 3;
constexpr GFXCUBEMAPFACE GFXCUBEMAP_FACE_POSITIVE_Z = 4;
constexpr GFXCUBEMAPFACE GFXCUBEMAP_FACE_NEGATIVE_Z = 5;

// A default-pool resource is lost with the device; a managed one keeps a
// copy and comes back by itself.
using GFXPOOL = uint32_t;
constexpr GFXPOOL GFXPOOL_DEFAULT = 0;
constexpr GFXPOOL GFXPOOL_MANAGED = 1;
constexpr GFXPOOL GFXPOOL_SYSTEMMEM = 2;
constexpr GFXPOOL GFXPOOL_SCRATCH = 3;

// Usage bits of buffers, textures and surfaces.
constexpr uint32_t GFXUSAGE_RENDERTARGET = 0x1;
constexpr uint32_t GFXUSAGE_DEPTHSTENCIL = 0x2;
constexpr uint32_t GFXUSAGE_WRITEONLY = 0x8;
constexpr uint32_t GFXUSAGE_SOFTWAREPROCESSING = 0x10;
constexpr uint32_t GFXUSAGE_DONOTCLIP = 0x20;
constexpr uint32_t GFXUSAGE_POINTS = 0x40;
constexpr uint32_t GFXUSAGE_RTPATCHES = 0x80;
constexpr uint32_t GFXUSAGE_NPATCHES = 0x100;
constexpr uint32_t GFXUSAGE_DYNAMIC = 0x200;
constexpr uint32_t GFXUSAGE_AUTOGENMIPMAP = 0x400;
constexpr uint32_t GFXUSAGE_DMAP = 0x4000;

// How engine code asks for a texture or surface: the renderer picks usage
// and pool from it (managed: usage 0, managed pool; dynamic: DYNAMIC,
// default pool; system memory: 0, system-memory pool; render target:
// RENDERTARGET, default pool).
using GFXTEXTUREACCESS = uint32_t;
constexpr GFXTEXTUREACCESS GFXACCESS_MANAGED = 0;
constexpr GFXTEXTUREACCESS GFXACCESS_DYNAMIC = 1;
constexpr GFXTEXTUREACCESS GFXACCESS_SYSTEMMEM = 2;
constexpr GFXTEXTUREACCESS GFXACCESS_RENDERTARGET = 3;

// The same for buffers: static (managed pool, the caller's usage), dynamic
// (default pool, + DYNAMIC), dynamic write-only (default pool, + DYNAMIC and
// WRITEONLY). The renderer refuses GFXBUFFERACCESS_INVALID.
using GFXBUFFERACCESS = uint32_t;
constexpr GFXBUFFERACCESS GFXBUFFERACCESS_STATIC = 0;
constexpr GFXBUFFERACCESS GFXBUFFERACCESS_DYNAMIC = 1;
constexpr GFXBUFFERACCESS GFXBUFFERACCESS_DYNAMIC_WRITEONLY = 2;
constexpr GFXBUFFERACCESS GFXBUFFERACCESS_INVALID = 0x7FFFFFFF;

using GFXBUFFERTYPE = uint32_t;
constexpr GFXBUFFERTYPE GFXBUFFER_VERTEX = 0;
constexpr GFXBUFFERTYPE GFXBUFFER_INDEX = 1;

// Locks (maps) of buffers, textures, surfaces and meshes.
using GFXLOCKTYPE = uint32_t;
constexpr GFXLOCKTYPE GFXLOCK_READ = 0;
constexpr GFXLOCKTYPE GFXLOCK_WRITE = 1;
constexpr GFXLOCKTYPE GFXLOCK_READWRITE = 2;
constexpr GFXLOCKTYPE GFXLOCK_WRITE_DISCARD = 3;
constexpr GFXLOCKTYPE GFXLOCK_WRITE_NOOVERWRITE = 4;

// How long a managed texture should stay resident when memory runs short.
using GFXTEXTUREPRIORITY = uint32_t;
constexpr GFXTEXTUREPRIORITY GFXPRIORITY_LOWEST = 0;
constexpr GFXTEXTUREPRIORITY GFXPRIORITY_LOW = 1;
constexpr GFXTEXTUREPRIORITY GFXPRIORITY_NORMAL = 2;   // a new texture's level
constexpr GFXTEXTUREPRIORITY GFXPRIORITY_HIGH = 3;
constexpr GFXTEXTUREPRIORITY GFXPRIORITY_HIGHEST = 4;

using GFXIMAGEFILEFORMAT = uint32_t;
constexpr GFXIMAGEFILEFORMAT GFXIFF_BMP = 0;
constexpr GFXIMAGEFILEFORMAT GFXIFF_JPG = 1;
constexpr GFXIMAGEFILEFORMAT GFXIFF_TGA = 2;
constexpr GFXIMAGEFILEFORMAT GFXIFF_PNG = 3;
constexpr GFXIMAGEFILEFORMAT GFXIFF_DDS = 4;
constexpr GFXIMAGEFILEFORMAT GFXIFF_PPM = 5;
constexpr GFXIMAGEFILEFORMAT GFXIFF_DIB = 6;
constexpr GFXIMAGEFILEFORMAT GFXIFF_HDR = 7;
constexpr GFXIMAGEFILEFORMAT GFXIFF_PFM = 8;

// What an image file holds, as the loaders report it.
struct GFXImageInfo
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t mipLevels = 0;
    uint32_t format = 0;            // GFXFormats.h
    uint32_t resourceType = 0;      // a GFXTEXTURETYPE
    uint32_t imageFileFormat = 0;   // a GFXIMAGEFILEFORMAT
};
