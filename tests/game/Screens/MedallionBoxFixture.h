#pragma once

#include "engine/DrawManagerNode.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWin.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/Nodes/MedallionBoxVertex.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <filesystem>
#include <string>

// Medallion boxes under a plain 1024 x 768 root window over the null
// device, with the install's effects and pictures indexed; draw tasks run
// as they are added. DrawFrame draws the root's tree as the shell does.
class MedallionBoxTest : public GuiDrawTest
{
protected:
    static constexpr const char* PICTURE = "gfx/Medallions/HeroSlain.png";
    static constexpr const char* OTHER_PICTURE = "gfx/Medallions/Q_Fire.png";

    MedallionBoxTest()
    {
        AddResourceFilePath((std::filesystem::path(GetTestDataDir()) / "Gfx").string().c_str(), "*.png");
        EXPECT_EQ(CreateDeferredTextRenderer(100), S_OK);
        root = new MWin(nullptr);
        root->SetPositionAndSize(1024, 768, 0, 0, true);
    }

    ~MedallionBoxTest() override
    {
        drawManager.ReleaseRootNodes();
        root->DeleteAllChildren();
        delete root;
        ReleaseMedallionBoxInputLayout();
        ReleaseDeferredTextRenderer();
    }

    // Initialised, 64 x 64 at (x, y) of the root.
    CMedallionBox* MakeBox(int32_t x = 100, int32_t y = 50)
    {
        auto* box = new CMedallionBox(root);
        box->SetPositionAndSize(64, 64, x, y, true);
        box->Initialize();
        return box;
    }

    // One frame of the root's tree; the device's call records start afresh.
    void DrawFrame()
    {
        CDrawManagerNode* top = TakeNode();
        root->UpdateNodeTree(top, false);
        device->ResetCallRecords();
        drawManager.SetNextRootNode(top);
        renderer->EndScene();
        drawManager.Render();
        renderer->BeginScene();
    }

    // The shared medallion effect's parameter, with a reference.
    SmartPtr<IGFXEffectParameter> Parameter(const char* name)
    {
        SmartPtr<CEffectWrapper> effect;
        effect.Attach(CResourceManager::GetGlobal()->GetEffect(CMedallionBox::EFFECT_FILE, false, false));
        SmartPtr<IGFXEffect> object;
        if (effect) {
            object.Attach(effect->GetEffectObject());
        }
        SmartPtr<IGFXEffectParameter> parameter;
        if (object) {
            parameter.Attach(object->GetParameterByName(name));
        }
        return parameter;
    }

    float FloatParameter(const char* name)
    {
        float value = -1.0f;
        if (SmartPtr<IGFXEffectParameter> parameter = Parameter(name)) {
            parameter->GetFloat(&value);
        }
        return value;
    }

    // The device texture bound to a texture parameter, with a reference.
    SmartPtr<IGFXTexture> BoundTexture(const char* name)
    {
        SmartPtr<IGFXTexture> texture;
        if (SmartPtr<IGFXEffectParameter> parameter = Parameter(name)) {
            IGFXTexture* bound = nullptr;
            parameter->GetTexture(&bound);
            texture.Attach(bound);
        }
        return texture;
    }

    // The device texture of a file, with a reference.
    SmartPtr<IGFXTexture> FileTexture(const char* name)
    {
        SmartPtr<CTextureWrapper> wrapper;
        wrapper.Attach(CResourceManager::GetGlobal()->GetTexture(name, true, false));
        SmartPtr<IGFXTexture> texture;
        if (wrapper) {
            texture.Attach(wrapper->GetTexture());
        }
        return texture;
    }

    MWin* root = nullptr;   // owned; its children are the boxes
};
