#include "game/Screens/MedallionBox.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/ResourceManager.h"

#include <new>

namespace
{
// A picture the file map does not know is left out with a warning: a
// painter waiting for a file that never loads would keep every texture of
// the window from being drawn.
void SetMedallionLayer(classEFFrame* layer, const char* name, std::string& stored)
{
    stored = name != nullptr ? name : "";
    if (layer == nullptr) {
        return;
    }
    const char* path = stored.empty() ? nullptr : FindResourceFilePath(stored.c_str());
    if (!stored.empty() && path == nullptr) {
        EchoDebugMessage("WARNING: CMedallionBox: picture '%s' not found, the medallion leaves it out",
                         stored.c_str());
    }
    layer->SetPictureFile(path);
}
} // namespace

CMedallionBox::CMedallionBox(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MedallionBox");
    SetPosition(0, 0);
    // Its pictures are its own children: it needs no layout to show.
    SetHasLayout(true);
    SetControlsReady(true);
    m_Image = new (std::nothrow) classEFFrame(this);
    m_Frame = new (std::nothrow) classEFFrame(this);
    // Made by code, not by a layout: each picture needs a painter of its own
    // to load and draw its file.
    for (classEFFrame* layer : {m_Image, m_Frame}) {
        if (layer != nullptr) {
            layer->SetName(layer == m_Image ? "MedallionBoxImage" : "MedallionBoxFrame");
            layer->SetMouseTransparent(true);
            SmartPtr<CTexturePainter> painter(new (std::nothrow) CTexturePainter());
            if (painter) {
                painter->SetName(layer->GetName().c_str());
                layer->SetPainter(painter.Get());
            }
        }
    }
}

MWin* CMedallionBox::Create(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    CMedallionBox* box = new (std::nothrow) CMedallionBox(parent);
    if (box != nullptr) {
        box->SetId(id);
    }
    return box;
}

void CMedallionBox::RegisterUserType()
{
    // Registered once; a second registration would be refused anyway.
    static const bool registered = SUCCEEDED(RegisterEFUserType(USER_TYPE_NAME, &CMedallionBox::Create));
    (void)registered;
}

void CMedallionBox::ClearImage()
{
    SetMedallionLayer(m_Image, nullptr, m_ImageName);
    SetMedallionLayer(m_Frame, nullptr, m_FrameName);
    SetNodeDirty();
}

void CMedallionBox::SetImageAndFrame(const char* image, const char* frame)
{
    FitLayers();
    SetMedallionLayer(m_Image, image, m_ImageName);
    SetMedallionLayer(m_Frame, frame, m_FrameName);
    SetNodeDirty();
}

void CMedallionBox::FitLayers()
{
    for (classEFFrame* layer : {m_Image, m_Frame}) {
        if (layer != nullptr) {
            layer->SetPositionAndSize(GetWidth(), GetHeight(), 0, 0, true);
        }
    }
}
