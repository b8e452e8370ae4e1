#include "game/Screens/Nodes/MedallionBoxVertex.h"

#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/ResourceManager.h"

#include <atomic>

namespace
{
constexpr const char* MEDALLION_BOX_INPUT_LAYOUT = "MedallionBoxVertexInputLayout";

constexpr GFXInputElement MEDALLION_BOX_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT4, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 16),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT2, 24),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 2, GFXDECLTYPE_FLOAT2, 32),
    GFXInputElementEnd(),
};

// One reference. Atomic: the boxes' nodes ask for it where they draw, the
// draw manager drops it at its shutdown.
std::atomic<CInputLayoutWrapper*> g_MedallionBoxLayout{nullptr};
} // namespace

CInputLayoutWrapper* GetMedallionBoxInputLayout()
{
    CInputLayoutWrapper* layout = g_MedallionBoxLayout.load();
    if (layout == nullptr) {
        CResourceManager* manager = CResourceManager::GetGlobal();
        if (manager == nullptr) {
            return nullptr;
        }
        CInputLayoutWrapper* made =
            manager->GetInputLayout(MEDALLION_BOX_INPUT_LAYOUT, MEDALLION_BOX_ELEMENTS, -1, true, true);
        if (made == nullptr) {
            return nullptr;
        }
        // The manager's reference becomes the shared one; a caller that lost
        // the race lets its own go.
        CInputLayoutWrapper* expected = nullptr;
        if (g_MedallionBoxLayout.compare_exchange_strong(expected, made)) {
            layout = made;
        } else {
            made->Release();
            layout = expected;
        }
    }
    layout->AddRef();
    return layout;
}

void ReleaseMedallionBoxInputLayout()
{
    CInputLayoutWrapper* layout = g_MedallionBoxLayout.exchange(nullptr);
    if (layout != nullptr) {
        layout->Release();
    }
}
