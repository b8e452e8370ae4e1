#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXFont.h"
#include "platform/font/TextLayout.h"

#include <cstring>
#include <string>
#include <vector>

// A font object without a device: every character 10 pixels wide, a space
// 5, "W" 14, the ellipsis 6, any other code point from 256 on 12; lines 16
// high. It lays text out as the real one does and records what it draws.
class CFakeFontObject final : public CCoreUnknownImpl<IGFXFont>
{
public:
    struct SDraw
    {
        std::string text;
        GFXRect rect;
        uint32_t format = 0;
        uint32_t colour = 0;
        IGFXSprite* sprite = nullptr;
    };

    static int32_t Advance(uint32_t codePoint)
    {
        switch (codePoint) {
        case ' ':
            return 5;
        case 'W':
            return 14;
        case 0x2026:
            return 6;
        default:
            return codePoint < 256 ? 10 : 12;
        }
    }

    explicit CFakeFontObject(const GFXFontDesc& desc) : m_Desc(desc) {}

    bool QueryInterface(uint32_t, void** out) override
    {
        if (out != nullptr) {
            *out = nullptr;
        }
        return false;
    }
    int32_t DrawText(IGFXSprite* sprite, const char* text, int32_t count, GFXRect* rect, uint32_t format,
                     uint32_t colour) override
    {
        platform::STextLayout layout;
        platform::LayoutText(text, count, platform::STextBox{rect->left, rect->top, rect->right, rect->bottom},
                             format, 16, Advance, layout);
        if ((format & platform::DT_CALCRECT) != 0) {
            rect->right = layout.bounds.right;
            rect->bottom = layout.bounds.bottom;
            return layout.height;
        }
        draws.push_back(SDraw{count < 0 ? std::string(text) : std::string(text, size_t(count)), *rect, format,
                              colour, sprite});
        return layout.height;
    }
    HRESULT GetDesc(GFXFontDesc* desc) const override
    {
        *desc = m_Desc;
        return S_OK;
    }
    HRESULT PreloadCharacters(uint32_t, uint32_t) override { return S_OK; }
    HRESULT GetGlyphData(uint32_t, platform::IGfxTexture** texture, GFXRect*) override
    {
        *texture = nullptr;
        return S_FALSE;
    }
    HRESULT OnLostDevice() override
    {
        ++losses;
        return S_OK;
    }
    HRESULT OnResetDevice() override
    {
        ++resets;
        return S_OK;
    }

    std::vector<SDraw> draws;
    int losses = 0;
    int resets = 0;

private:
    GFXFontDesc m_Desc;
};

// A draw manager without a device whose fonts are fake: faces named
// "Broken" cannot be made. Every object made is kept (with a reference)
// for the test to read.
class CFakeFontDrawManager : public CDrawManager
{
public:
    ~CFakeFontDrawManager() override
    {
        Uninitialize();
        for (CFakeFontObject* font : made) {
            font->Release();
        }
    }

    HRESULT CreateFont(const GFXFontDesc& desc, IGFXFont** font) override
    {
        *font = nullptr;
        if (std::strcmp(desc.FaceName, "Broken") == 0) {
            return E_FAIL;
        }
        auto* object = new CFakeFontObject(desc);
        object->AddRef();
        object->AddRef();
        made.push_back(object);
        *font = object;
        return S_OK;
    }

    std::vector<CFakeFontObject*> made;   // one reference each
};
