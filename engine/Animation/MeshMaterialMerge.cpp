/*
 * Builds one merged section for each material group and adds it to the destination mesh. For a
 * group it creates the section, sets the material, appends the parts while noting each one's mesh
 * index and first vertex, hands those ranges over, initialises the section and only then adds it.
 * A section that cannot be created costs just its group, while a failed append or initialisation
 * ends the whole call.
 */
#include "engine/Animation/MeshMaterialMerge.h"

#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"

HRESULT MergeMeshMaterials(IAnimationCore* core, IMesh* mesh, const std::vector<SMeshMaterialGroup>& groups)
{
    if (core == nullptr || mesh == nullptr) {
        EchoDebugMessage("ERROR: MergeMeshMaterials needs the animation core and a destination mesh");
        return E_FAIL;
    }
    for (const SMeshMaterialGroup& group : groups) {
        SmartPtr<IMeshSection> merged;
        IMeshSection* made = nullptr;
        if (SUCCEEDED(core->CreateMeshSection(&made))) {
            merged.Attach(made);
        }
        if (!merged) {
            EchoDebugMessage("WARNING: MergeMeshMaterials failed to create mesh section");
            continue;
        }
        merged->SetMaterial(group.material);
        std::vector<float> values;
        // Runs parallel to values: the same index in both describes the same part, and null parts
        // have no entry.
        std::vector<float> starts;
        values.reserve(group.parts.size());
        starts.reserve(group.parts.size());
        uint32_t appended = 0;
        for (const SMeshMergePart& part : group.parts) {
            if (part.section == nullptr) {
                continue;
            }
            values.push_back(float(part.meshIndex));
            // Taken before the count grows: parts of 10, 20 and 5 vertices start at 0, 10 and 30.
            starts.push_back(float(appended));
            appended += part.section->GetVertexCount();
            if (FAILED(merged->Append(part.section))) {
                EchoDebugMessage("ERROR: CombineMeshSections failed to append source mesh section to the destination");
                EchoDebugMessage("ERROR: MergeMeshMaterials failed to merge mesh sections");
                return E_FAIL;
            }
        }
        merged->SetVertexRanges(std::move(values), std::move(starts));
        if (!merged->Initialize(true, false, nullptr)) {
            EchoDebugMessage("ERROR: MergeMeshMaterials failed to initialize the merged mesh section");
            return E_FAIL;
        }
        mesh->AddSection(merged.Get());
    }
    return S_OK;
}
