#pragma once

#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/ResourceManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/DXSasEngine/DXSASTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// An engine initialised over the null device. The screen-space effect it
// asks for is a small one of the test's own, indexed by file name alone as
// the game indexes its data (the engine only requires that it loads).
class DXSASEngineFixture : public DXSASTestBase
{
protected:
    // The only technique of every effect the tests make.
    static constexpr const char* TECHNIQUE = R"(<Technique name="Main"><Pass name="p0"/></Technique>)";

    void InitEngine()
    {
        const std::filesystem::path screenSpace = m_Folder / "ScreenSpace.fxo";
        std::ofstream(screenSpace) << "<?xml version=\"1.0\"?>\n<Effect creator=\"test\">" << TECHNIQUE << "</Effect>\n";
        SetResourceBaseDirectory(nullptr);
        AddResourceFile(screenSpace.string().c_str());
        GFXViewport viewport;
        viewport.width = 1024;
        viewport.height = 768;
        CTestLog log;
        ASSERT_EQ(m_Engine->Init(viewport), S_OK) << log.Read();
    }

    // A loaded effect wrapper of parameters and the one technique.
    SmartPtr<CEffectWrapper> Wrapper(const std::string& parameters, const std::string& title = "Test")
    {
        return MakeEffect(parameters + TECHNIQUE, title);
    }

    // The engine's effect of that name, with the test's own reference.
    SmartPtr<CDXSASEffect> Effect(const char* name)
    {
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(m_Engine->FindEffect(name));
        return effect;
    }

    std::string EffectNameAt(uint32_t index)
    {
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(m_Engine->GetEffectByIndex(index));
        if (!effect) {
            return "";
        }
        for (const char* name : {"Amber", "Blur", "Sepia", "blur"}) {
            if (Effect(name).Get() == effect.Get()) {
                return name;
            }
        }
        return "?";
    }
};
