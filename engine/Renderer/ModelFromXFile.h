#pragma once

#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

class CModel;
class CXFileData;

// Loads a text .x file (a data name: '\' or '/' and any letter case,
// relative to the working folder) into a CPU-side model. S_OK with model
// holding the new model, or E_FAIL (logged by the reader) with model empty.
HRESULT LoadModelFromXFile(const char* path, SmartPtr<CModel>& model);

// The model of records a reader has loaded: one mesh container a mesh of
// the file, in file order, named after it; one part a material of the mesh
// that has faces (a mesh without materials of its own takes the file's
// first top-level material, or none). A part holds the vertices its faces
// use, in the order of the file, as
// - format 4 (position, normal, texture coordinate, four blend weights and
//   four bone indices as floats) when the mesh has skin weights,
// - format 3 (position, normal) when it has no texture coordinates,
// - format 0 (position, normal, texture coordinate) otherwise;
// normals are recomputed from the faces when the file gave fewer than
// vertices. Indices are 16 bits, or 32 bits in a part of more than 65,536
// vertices.
SmartPtr<CModel> BuildModelFromXFileData(const CXFileData& data, const char* fileName);
