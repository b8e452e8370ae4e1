/*
 * Checks how the include parser finds files in an ordered list of folders, what it hands out and
 * logs on failure, and how it serves the effect loader. The fixture builds the game's parser over
 * a scratch install folder, and the tests write small files there before asking for them. Requests
 * go through Read, which pairs each successful Open that delivers data with a Close. The last test
 * passes the parser to CreateGFXEffectFromText, so that nested includes run through the same
 * search.
 */
#include "engine/FXIncludeParser.h"

#include "engine/Renderer/Direct3D9/D3D9GFXEffectFactory.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The game's three folders under a scratch install folder.
class FXIncludeParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Parser = CreateGameFXIncludeParser(m_Install.Path());
        ASSERT_NE(m_Parser, nullptr);
    }

    // S_OK and the bytes delivered, or the failure with nothing delivered.
    HRESULT Read(CFXIncludeParser& parser, const char* name, std::string& text, uint32_t type = 0)
    {
        // Both outputs start with values that Open must overwrite: had it left them alone on
        // failure, the checks for null and 0 below would see 1 and 99.
        const void* data = reinterpret_cast<const void*>(1);
        uint32_t bytes = 99;
        const HRESULT hr = parser.Open(type, name, nullptr, &data, &bytes);
        text.clear();
        // Success alone is not enough to go by, because the reserved type answers S_OK with null
        // data. That case takes the else branch, where the size must be 0 as well.
        if (SUCCEEDED(hr) && data != nullptr) {
            // The text is copied before Close, after which the buffer belongs to the parser again
            // and must not be read.
            text.assign(static_cast<const char*>(data), bytes);
            parser.Close(data);
        } else {
            EXPECT_EQ(data, nullptr);
            EXPECT_EQ(bytes, 0u);
        }
        return hr;
    }

    // Declared before the parser, so the parser is destroyed first and the folder it searches
    // outlives it.
    CScratchFolder m_Install;
    std::unique_ptr<CFXIncludeParser> m_Parser;
};

// An allocator that always fails, for the out-of-memory answer.
class CStarvedIncludeParser final : public CFXIncludeParser
{
protected:
    char* AllocateBuffer(size_t) override { return nullptr; }
};
} // namespace

TEST_F(FXIncludeParserTest, ReadsFromTheFirstListedFolderThatHoldsTheFile)
{
    // The contents name the folder they lie in, so the text read back tells which one won.
    // Common.fxh is in the first and third folders and must read "first"; Shared.fxh is in the
    // second and third and must read "second".
    m_Install.Write("Gfx/fx/Common.fxh", "first");
    m_Install.Write("Gfx/fx/include/Common.fxh", "third");
    m_Install.Write("Gfx/fx/fxo/Shared.fxh", "second");
    m_Install.Write("Gfx/fx/include/Shared.fxh", "third");
    m_Install.Write("Gfx/fx/include/Lights.fxh", "lights");
    m_Install.Write("Gfx/fx/fxo/Empty.fxh", "");

    struct SCase { const char* name; const char* request; HRESULT hr; const char* text; };
    const SCase cases[] = {
        {"first folder before the third",   "Common.fxh",              S_OK,   "first"},
        {"second folder before the third",  "Shared.fxh",              S_OK,   "second"},
        {"only in the third",               "Lights.fxh",              S_OK,   "lights"},
        {"folder in the request dropped",   "shaders\\old/Lights.fxh", S_OK,   "lights"},
        {"no climbing out of the folders",  "../../Lights.fxh",        S_OK,   "lights"},
        {"letter case of the data",         "LIGHTS.FXH",              S_OK,   "lights"},
        {"empty file",                      "Empty.fxh",               S_OK,   ""},
        {"missing",                         "Missing.fxh",             E_FAIL, ""},
        {"a folder, not a file",            "include",                 E_FAIL, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "?";
        EXPECT_EQ(Read(*m_Parser, c.request, text), c.hr);
        EXPECT_EQ(text, c.text);
    }
    // The folder comes back with a closing slash and in lower case, although the files were
    // written under "Gfx".
    EXPECT_STREQ(m_Parser->FindFolder("Shared.fxh"), (m_Install.Path() + "/gfx/fx/fxo/").c_str());
    EXPECT_EQ(m_Parser->FindFolder("Missing.fxh"), nullptr);
}

TEST_F(FXIncludeParserTest, FailuresAreLoggedAndDeliverNothing)
{
    CTestLog log;
    std::string text;
    EXPECT_EQ(Read(*m_Parser, "lib/Missing.fxh", text), E_FAIL);
    // The log quotes the request as it was made, with the "lib/" that the search itself ignores.
    EXPECT_EQ(log.Count("FXIncludeParser could not find file: lib/Missing.fxh"), 1u);

    // The reserved type answers success and delivers nothing, whatever the name.
    EXPECT_EQ(Read(*m_Parser, "Missing.fxh", text, CFXIncludeParser::INCLUDE_TYPE_RESERVED), S_OK);
    // The count is still 1 from the request before, which shows that the reserved type logged
    // nothing.
    EXPECT_EQ(log.Count("FXIncludeParser"), 1u);

    const void* data = nullptr;
    EXPECT_EQ(m_Parser->Open(0, "Missing.fxh", nullptr, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(m_Parser->Open(0, nullptr, nullptr, &data, nullptr), E_POINTER);
    EXPECT_EQ(m_Parser->Close(nullptr), S_OK);

    // No memory for the file's buffer is said as such, not as a missing file.
    m_Install.Write("Gfx/fx/Common.fxh", "body");
    // The file exists and is found, so the failing allocation is the one thing left to go wrong.
    // The 4 bytes in the message are the length of "body".
    CStarvedIncludeParser starved;
    starved.AddSearchPath((m_Install.Path() + "/gfx/fx").c_str());
    EXPECT_EQ(Read(starved, "Common.fxh", text), E_OUTOFMEMORY);
    EXPECT_EQ(log.Count("ERROR: FXIncludeParser: out of memory for the 4 bytes of "), 1u);
}

TEST_F(FXIncludeParserTest, AnEffectReadsNestedIncludesThroughTheFolders)
{
    // The effect includes a file of the first folder whose shader includes one
    // of the third, written with a folder the parser drops.
    m_Install.Write("Gfx/fx/Lights.fx", R"(<?xml version="1.0"?>
<Effect>
  <Parameter name="LightColour" type="float" columns="4" uniform="u_LightColour" value="1 1 1 1"/>
  <Shader name="V" stage="vertex"><![CDATA[#version 450 core
#include "include/Transform.glsl"
void main() { gl_Position = Transform(vec4(0.0)); }
]]></Shader>
</Effect>
)");
    m_Install.Write("Gfx/fx/include/Transform.glsl", "uniform mat4 u_Matrix;\n"
                                                     "vec4 Transform(vec4 p) { return p * u_Matrix; }\n");
    const std::string text = R"(<?xml version="1.0"?>
<Effect>
  <Include file="Lights.fx"/>
  <Shader name="F" stage="fragment"><![CDATA[#version 450 core
out vec4 o;
void main() { o = vec4(1.0); }
]]></Shader>
  <Technique name="T"><Pass><Program vertex="V" fragment="F"/></Pass></Technique>
</Effect>
)";
    // The device is counted by reference: it is made with new and given up by Release at the end,
    // after both effects have been tried on it.
    platform::CNullGfxDevice* device = new platform::CNullGfxDevice();
    bool windowed = true;
    uint32_t samples = 0;
    ASSERT_EQ(device->Create(nullptr, 64, 64, windowed, samples), S_OK);
    IGFXEffect* effect = nullptr;
    EXPECT_EQ(CreateGFXEffectFromText(device, &effect, text.c_str(), text.size(), "Main.fx", m_Parser.get(), 0),
              S_OK);
    ASSERT_NE(effect, nullptr);
    IGFXEffectParameter* colour = effect->GetParameterByName("LightColour");
    EXPECT_NE(colour, nullptr);
    // The lookup hands over a reference, which has to be released, as with the technique below.
    if (colour != nullptr) {
        colour->Release();
    }
    IGFXEffectTechnique* technique = effect->GetTechnique(0);
    ASSERT_NE(technique, nullptr);
    EXPECT_EQ(effect->ValidateTechnique(technique), S_OK);
    technique->Release();
    effect->Release();

    // Without the third folder the shader's include is missing and the effect fails.
    CFXIncludeParser partial;
    // Lights.fx is still found here. Transform.glsl does lie below this folder, in include/, but
    // the parser drops that part of the request and looks for gfx/fx/Transform.glsl, which does
    // not exist.
    partial.AddSearchPath((m_Install.Path() + "/gfx/fx/").c_str());
    CTestLog log;
    // Cleared first, so the null check below cannot be met or missed through the pointer of the
    // effect already released.
    effect = nullptr;
    EXPECT_EQ(CreateGFXEffectFromText(device, &effect, text.c_str(), text.size(), "Main.fx", &partial, 0),
              E_FAIL);
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(log.Count("FXIncludeParser could not find file: include/Transform.glsl"), 1u);
    device->Release();
}
