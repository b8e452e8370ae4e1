#include "engine/DrawManager.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

TEST(DrawManagerTextureShader, CompileFindsTheNamedTextureFunctionOrSaysWhyNot)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error) / "sundermoor_texture_functions";
    std::filesystem::create_directories(folder, error);
    const std::string good = (folder / "Good.fxo").string();
    const std::string broken = (folder / "Broken.fxo").string();
    std::ofstream(good) << R"(<?xml version="1.0"?>
<Effect creator="test">
  <TextureFunction name="Grey"><![CDATA[vec4 Grey(vec3 p, vec3 s) { return vec4(0.5); }]]></TextureFunction>
  <TextureFunction name="Empty"/>
</Effect>)";
    std::ofstream(broken) << "<Effect><TextureFunction name=\"Grey\">";

    CDrawManager drawManager;
    std::string code;
    ASSERT_EQ(drawManager.CompileShaderFromFile(good.c_str(), "Grey", "tx_1_0", 0, &code, true), S_OK);
    EXPECT_EQ(code, "vec4 Grey(vec3 p, vec3 s) { return vec4(0.5); }");

    struct SCase
    {
        std::string file;
        const char* entry;
        const char* profile;
        const char* why;
    };
    const SCase cases[] = {
        {good, "grey", "tx_1_0", "no texture function grey."},   // names compare exactly
        {good, "Empty", "tx_1_0", "texture function Empty has no source."},
        {good, "Grey", "ps_2_0", "profile ps_2_0 is not offered."},
        {broken, "Grey", "tx_1_0", "bad XML: "},
        {(folder / "Missing.fxo").string(), "Grey", "tx_1_0", "the file cannot be found."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.why);
        CTestLog log;
        code = "kept";
        EXPECT_EQ(drawManager.CompileShaderFromFile(c.file.c_str(), c.entry, c.profile, 0, &code, true), E_FAIL);
        EXPECT_EQ(log.Count("DirectX Shader Compiler Error (" + c.file + "): " + c.why), 1u);
        EXPECT_EQ(code, "kept");
    }
    CTestLog quiet;
    EXPECT_EQ(drawManager.CompileShaderFromFile(good.c_str(), "None", nullptr, 0, &code, false), E_FAIL);
    EXPECT_EQ(quiet.Count("Compiler Error"), 0u);
    std::filesystem::remove_all(folder, error);
}
