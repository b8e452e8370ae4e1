/*
 * Fetches the source text of a named texture function from an XML effect file, and passes such
 * source to the renderer to fill a texture. The two steps are separate: the caller keeps the text
 * from CompileShaderFromFile and gives it to FillTextureTX with the same entry point.
 */
#include "engine/DrawManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"

#include <pugixml.hpp>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// The file itself when it exists, else the path the resource index holds
// for its name.
std::string ResolveTextureFunctionFile(const char* file)
{
    std::error_code error;
    // The error_code overload reports a failed file query as false instead of throwing, so the
    // index lookup still gets its turn.
    if (std::filesystem::is_regular_file(file, error)) {
        return file;
    }
    if (CResourceManager* resources = CResourceManager::GetGlobal()) {
        if (const char* path = resources->FindPath(file)) {
            return path;
        }
    }
    return std::string();
}
} // namespace

// On success the code string receives source text, not compiled code; on failure it is left as it
// was. A null profile is accepted like tx_1_0.
HRESULT CDrawManager::CompileShaderFromFile(const char* file, const char* entryPoint, const char* profile,
                                            uint32_t flags, std::string* code, bool logErrors)
{
    if (file == nullptr || entryPoint == nullptr || code == nullptr) {
        return E_INVALIDARG;
    }
    std::string why;
    const std::string path = ResolveTextureFunctionFile(file);
    pugi::xml_document document;
    if (path.empty()) {
        why = "the file cannot be found";
    } else if (const pugi::xml_parse_result parsed = document.load_file(path.c_str()); !parsed) {
        why = std::string("bad XML: ") + parsed.description();
    } else {
        // Only texture-filling functions exist as functions of their own.
        if (profile != nullptr && std::strcmp(profile, "tx_1_0") != 0) {
            why = std::string("profile ") + profile + " is not offered";
        } else {
            for (const pugi::xml_node& node : document.child("Effect").children("TextureFunction")) {
                if (std::strcmp(node.attribute("name").as_string(), entryPoint) == 0) {
                    const std::string source = node.child_value();
                    if (source.empty()) {
                        why = std::string("texture function ") + entryPoint + " has no source";
                        // The first function of the name decides: an empty one ends the search
                        // even if another of that name follows.
                        break;
                    }
                    *code = source;
                    return S_OK;
                }
            }
            // Keeps the more exact reason set by an empty function.
            if (why.empty()) {
                why = std::string("no texture function ") + entryPoint;
            }
        }
    }
    if (logErrors) {
        EchoDebugMessage("DirectX Shader Compiler Error (%s): %s.", file, why.c_str());
    }
    return E_FAIL;
}

HRESULT CDrawManager::FillTextureTX(IGFXTexture* texture, const char* code, const char* entryPoint)
{
    if (m_Renderer == nullptr || texture == nullptr || code == nullptr || entryPoint == nullptr) {
        return E_FAIL;
    }
    return m_Renderer->FillTextureWithFunction(texture, code, entryPoint);
}
