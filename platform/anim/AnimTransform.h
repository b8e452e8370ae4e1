#pragma once

#include <cstdint>

// The kit's bone transform and the little arithmetic the kit does on it.
//
// A transform is twelve 32-bit floats in this order: translation (x, y, z, w),
// rotation as a unit quaternion (x, y, z, w), scale (x, y, z, w). Arrays of
// them are indexed by bone and handed to the engine as they are, so the
// layout is fixed. A point p goes through a transform as scale, then
// rotation, then translation; a child's model transform is its parent's
// model transform composed with its own local transform (the child's local
// transform applies first), which is the engine's row-vector product
// local × parent.
//
// The kit sits below the engine and cannot use the engine's quaternion
// helpers; these are the few the kit needs on its own record.
namespace platform::anim
{
struct SAnimVector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct SAnimQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

struct SQsTransform
{
    SAnimVector4 translation;
    SAnimQuaternion rotation;
    SAnimVector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(SQsTransform) == 12 * sizeof(float), "the bone transform is twelve packed floats");

// Zero translation, identity rotation, unit scale.
SQsTransform IdentityTransform();

// A zero (or non-finite) quaternion gives the identity.
SAnimQuaternion NormalizeRotation(const SAnimQuaternion& q);
// a then b is MultiplyRotations(b, a): the right factor turns first.
SAnimQuaternion MultiplyRotations(const SAnimQuaternion& a, const SAnimQuaternion& b);
SAnimQuaternion ConjugateRotation(const SAnimQuaternion& q);
SAnimVector4 RotateVector(const SAnimQuaternion& q, const SAnimVector4& v);
// Along the shorter arc; nearly equal rotations are blended linearly.
SAnimQuaternion SlerpRotations(const SAnimQuaternion& a, const SAnimQuaternion& b, float t);

// parent ∘ local: the model transform of a bone from its parent's model
// transform and its own local one.
SQsTransform ComposeTransforms(const SQsTransform& parent, const SQsTransform& local);
// The local transform that composes with parent to give model. A zero
// scale axis stays 0 rather than dividing by it.
SQsTransform RelativeTransform(const SQsTransform& parent, const SQsTransform& model);
// Translation and scale linearly, rotation by slerp.
SQsTransform InterpolateTransforms(const SQsTransform& a, const SQsTransform& b, float t);

// Sums weighted transforms and normalises by the total weight. Rotations are
// summed on the side of the first one's hemisphere (q and -q are one
// rotation), then normalised.
class CTransformBlender
{
public:
    void Add(const SQsTransform& transform, float weight);
    float GetTotalWeight() const { return m_Weight; }
    // The identity when nothing was added.
    SQsTransform GetResult() const;

private:
    SQsTransform m_Sum{{}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    float m_Weight = 0.0f;
    bool m_HaveFirst = false;
    SAnimQuaternion m_First;
};
} // namespace platform::anim
