#include "game/Screens/MedallionBox.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/ResourceManager.h"

#include <new>

namespace
{
// The full path of a file name the file map knows, else the name itself.
const char* ResolveMedallionPicture(const char* name)
{
    const char* path = FindResourceFilePath(name);
    return path != nullptr ? path : name;
}

void SetMedallionLayer(classEFFrame* layer, const char* name, std::string& stored)
{
    stored = name != nullptr ? name : "";
    if (layer != nullptr) {
        layer->SetPictureFile(stored.empty() ? nullptr : ResolveMedallionPicture(stored.c_str()));
    }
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
