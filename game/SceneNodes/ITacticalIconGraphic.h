#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXTypes.h"
#include "game/GameInterfaceIds.h"
#include "platform/os/HResult.h"

#include <cstdint>

class CSceneNode;
class IScene;

// The face a tactical icon answers for IID_TACTICAL_ICON_GRAPHIC (32): the
// flat picture that stands in for an object's model as the camera moves
// away (CTacticalIconGraphic), with its small layer pictures and its
// optional 3D label. Sizes and offsets are in world units; angles in
// radians; colours RGBA from 0 to 1.
//
// Threads: the thread that owns the scene.
class ITacticalIconGraphic : public ICoreUnknown
{
public:
    // The scene's level-of-detail value of this index drives the fade
    // from the model (value 1) to the icon (value 0); an index the scene
    // has no value for reads 1, so -1 keeps the model alone.
    virtual void SetLODIndex(int32_t index) = 0;
    // Null is taken as empty. Once the icon has a scene its quad batch
    // follows the new picture at once (none for an empty name).
    virtual void SetImageFile(const char* fileName) = 0;
    virtual void SetEffectFile(const char* fileName) = 0;
    // A 0.8 s change of size that resumes from the current width. With
    // grow set the icon goes from (startWidth, startHeight) to (endWidth,
    // endHeight), else back from the end to the start. Start and end
    // widths that do not differ leave no span to animate over: the icon
    // takes the size it heads for at once.
    virtual void AnimateIconSize(float startWidth, float startHeight, float endWidth, float endHeight,
                                 int32_t grow) = 0;
    // Stops any size animation.
    virtual void SetIconSize(float width, float height) = 0;
    virtual float GetIconWidth() const = 0;
    virtual float GetIconHeight() const = 0;
    // Drawn with alpha times 0.9 times the icon's visibility.
    virtual void SetIconColor(float red, float green, float blue, float alpha) = 0;

    // The icon takes the model's place under the model's parent (when it
    // has one) and draws, picks and answers interfaces for it from then on;
    // the model's box becomes the icon's own. A model held before is let go
    // of. Null: nothing.
    virtual void SetModelNode(CSceneNode* model) = 0;
    // With a reference for the caller; null without one.
    virtual CSceneNode* GetModelNode() const = 0;
    // The label's node with a reference for the caller; null without one.
    virtual CSceneNode* GetTextGraphic() const = 0;

    // A null or empty text removes the label and succeeds. Otherwise a new
    // label in "Trajan Pro" of the given size replaces the old one: S_OK,
    // or E_FAIL when no label could be made (then the icon has none). The
    // last two values are not used.
    virtual HRESULT SetLabelText(IScene* scene, int32_t size, const char* text, int32_t unused1,
                                 int32_t unused2) = 0;
    // Where the label stands from the icon's centre.
    virtual void SetTextPosition(float x, float y, float z) = 0;
    virtual void SetTextScale(float scale) = 0;
    // Added to the quarter turn about every axis that stands the label up.
    virtual void SetTextRotation(float yaw, float pitch, float roll) = 0;
    // Nothing without a label.
    virtual void SetTextColor(float red, float green, float blue, float alpha) = 0;
    virtual void ApplyTextColor(float red, float green, float blue, float alpha) = 0;
    // All zero without a label.
    virtual GFXColorValue GetTextColor() const = 0;
    // The camera closeness at which a label made afterwards starts to fade.
    virtual void SetTextHeight(float height) = 0;
    virtual float GetTextHeight() const = 0;

    // Set: a world matrix given to the icon keeps only its translation, and
    // the model takes the rest (its turn and scale) in its own place.
    virtual void SetSeparateModelTransform(int32_t separate) = 0;
    virtual int32_t GetSeparateModelTransform() const = 0;
    // Layers 0 to 8 stand in a 3 x 3 grid 50 units apart around the icon's
    // centre, row by row from (-50, 50) to (50, -50) in (x, z); any other
    // layer is ignored. A null or empty picture removes the layer.
    virtual void SetLayerImage(int32_t layer, const char* fileName, float width, float height) = 0;
};
