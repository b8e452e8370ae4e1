#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CBasicGameObject;
class CLogoType;
class classEFFrame;
class MemManager;

// A medallion: a picture under a frame, both stretched over the box. The
// layouts place it by its control type "MedallionBox" (RegisterUserType
// makes the control factory know it).
//
// Ownership: the two picture windows are children (the tree deletes them);
// the pointers borrow them.
//
// Threads: main thread, and the draw manager's task pass that fills a HUD
// window holding one.
class CMedallionBox : public classEditFieldWin
{
public:
    static constexpr const char* USER_TYPE_NAME = "MedallionBox";

    explicit CMedallionBox(MWin* parent);

    // The control factory's maker for the user type.
    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);
    // Registers the user type once; later calls do nothing.
    static void RegisterUserType();

    // Both pictures released; marked for redraw.
    void ClearImage();
    // Loads both (names through the file map), releasing the previous ones;
    // null or empty leaves that layer empty.
    void SetImageAndFrame(const char* image, const char* frame);

    // The object's picture by its kind: a unit (or the world unit of a
    // tactical one) its type's medallion and border, an improvement its art
    // style's medallion for its tile under the standard frame, a goodie hut,
    // quest location, hoard or shard its type's medallion and border. Any
    // other kind, or null, leaves the box empty.
    void SetUnit(CBasicGameObject* object);
    // A crest: its main logo under its border; null leaves the box empty.
    void SetMedallion(const CLogoType* logo);

    const std::string& GetImageName() const { return m_ImageName; }
    const std::string& GetFrameName() const { return m_FrameName; }

private:
    // The two pictures over the box's whole rectangle.
    void FitLayers();

    classEFFrame* m_Image = nullptr;
    classEFFrame* m_Frame = nullptr;
    std::string m_ImageName;
    std::string m_FrameName;
};
