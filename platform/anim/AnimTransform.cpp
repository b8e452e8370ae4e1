/*
 * Does the vector and quaternion arithmetic behind bone transforms. ComposeTransforms takes a
 * local transform into its parent's space and RelativeTransform takes it back out; both build on
 * the quaternion product and normalise the resulting rotation, so rounding does not pile up along
 * a chain of bones. Two transforms are blended directly by interpolation, while the blender
 * gathers weighted ones and divides by their total only when the result is read.
 */
#include "platform/anim/AnimTransform.h"

#include <cmath>

namespace platform::anim
{
namespace
{
float Dot(const SAnimQuaternion& a, const SAnimQuaternion& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float SafeInverse(float value)
{
    return value != 0.0f ? 1.0f / value : 0.0f;
}
} // namespace

SQsTransform IdentityTransform()
{
    return SQsTransform{};
}

SAnimQuaternion NormalizeRotation(const SAnimQuaternion& q)
{
    const float length = std::sqrt(Dot(q, q));
    // The negated comparison also catches a NaN length, since NaN fails every ordered comparison;
    // isfinite catches a length that overflowed to infinity.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return SAnimQuaternion{};
    }
    return SAnimQuaternion{q.x / length, q.y / length, q.z / length, q.w / length};
}

SAnimQuaternion MultiplyRotations(const SAnimQuaternion& a, const SAnimQuaternion& b)
{
    return SAnimQuaternion{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                           a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                           a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                           a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// This is the inverse only for a unit quaternion, so callers that use it to undo a rotation depend
// on normalised input.
SAnimQuaternion ConjugateRotation(const SAnimQuaternion& q)
{
    return SAnimQuaternion{-q.x, -q.y, -q.z, q.w};
}

SAnimVector4 RotateVector(const SAnimQuaternion& q, const SAnimVector4& v)
{
    const SAnimQuaternion p{v.x, v.y, v.z, 0.0f};
    // The product q · p · conjugate(q) turns v, held as a quaternion with w = 0. A quarter turn
    // about z, (0, 0, 0.7071, 0.7071), takes (1, 0, 0) to (0, 1, 0). A q that is not of unit
    // length would also scale v by its squared length.
    const SAnimQuaternion r = MultiplyRotations(MultiplyRotations(q, p), ConjugateRotation(q));
    return SAnimVector4{r.x, r.y, r.z, 0.0f};
}

SAnimQuaternion SlerpRotations(const SAnimQuaternion& a, const SAnimQuaternion& b, float t)
{
    float cosine = Dot(a, b);
    SAnimQuaternion to = b;
    // A negative dot product puts b in the other hemisphere; its negation is the same rotation and
    // lies nearer to a.
    if (cosine < 0.0f) {
        cosine = -cosine;
        to = SAnimQuaternion{-b.x, -b.y, -b.z, -b.w};
    }
    float fromWeight = 1.0f - t;
    float toWeight = t;
    // Close to a cosine of 1 the sine nears 0 and cannot be divided by, so the weights 1 - t and t
    // stay. The test also keeps a cosine rounded above 1 away from acos. For rotations 90 degrees
    // apart the cosine is 0.7071 and the angle 45 degrees; t = 0.5 then gives both sides the
    // weight 0.541.
    if (cosine < 0.9995f) {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        fromWeight = std::sin((1.0f - t) * angle) / sine;
        toWeight = std::sin(t * angle) / sine;
    }
    // Linear weights cut across the arc and shorten the quaternion, hence the normalisation.
    return NormalizeRotation(SAnimQuaternion{a.x * fromWeight + to.x * toWeight, a.y * fromWeight + to.y * toWeight,
                                             a.z * fromWeight + to.z * toWeight, a.w * fromWeight + to.w * toWeight});
}

SQsTransform ComposeTransforms(const SQsTransform& parent, const SQsTransform& local)
{
    SQsTransform result;
    // The parent's scale must act before its rotation. With a parent at (10, 0, 0), scaled by 2
    // and turned a quarter about z, a local offset (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0),
    // and ends at (10, 2, 0).
    const SAnimVector4 scaled{parent.scale.x * local.translation.x, parent.scale.y * local.translation.y,
                              parent.scale.z * local.translation.z, 0.0f};
    const SAnimVector4 turned = RotateVector(parent.rotation, scaled);
    result.translation = SAnimVector4{parent.translation.x + turned.x, parent.translation.y + turned.y,
                                      parent.translation.z + turned.z, 0.0f};
    result.rotation = NormalizeRotation(MultiplyRotations(parent.rotation, local.rotation));
    result.scale = SAnimVector4{parent.scale.x * local.scale.x, parent.scale.y * local.scale.y,
                                parent.scale.z * local.scale.z, 1.0f};
    return result;
}

SQsTransform RelativeTransform(const SQsTransform& parent, const SQsTransform& model)
{
    SQsTransform result;
    // Undoes ComposeTransforms step by step in reverse: subtract the parent's translation, turn
    // back, divide by the scale. With the parent of that example, (10, 2, 0) gives the offset (0,
    // 2, 0), then (2, 0, 0), then (1, 0, 0) again.
    const SAnimQuaternion inverse = ConjugateRotation(parent.rotation);
    const SAnimVector4 offset{model.translation.x - parent.translation.x, model.translation.y - parent.translation.y,
                              model.translation.z - parent.translation.z, 0.0f};
    const SAnimVector4 turned = RotateVector(inverse, offset);
    result.translation = SAnimVector4{turned.x * SafeInverse(parent.scale.x), turned.y * SafeInverse(parent.scale.y),
                                      turned.z * SafeInverse(parent.scale.z), 0.0f};
    result.rotation = NormalizeRotation(MultiplyRotations(inverse, model.rotation));
    result.scale = SAnimVector4{model.scale.x * SafeInverse(parent.scale.x), model.scale.y * SafeInverse(parent.scale.y),
                                model.scale.z * SafeInverse(parent.scale.z), 1.0f};
    return result;
}

SQsTransform InterpolateTransforms(const SQsTransform& a, const SQsTransform& b, float t)
{
    SQsTransform result;
    const float s = 1.0f - t;
    result.translation = SAnimVector4{a.translation.x * s + b.translation.x * t, a.translation.y * s + b.translation.y * t,
                                      a.translation.z * s + b.translation.z * t, a.translation.w * s + b.translation.w * t};
    result.rotation = SlerpRotations(a.rotation, b.rotation, t);
    result.scale = SAnimVector4{a.scale.x * s + b.scale.x * t, a.scale.y * s + b.scale.y * t,
                                a.scale.z * s + b.scale.z * t, a.scale.w * s + b.scale.w * t};
    return result;
}

void CTransformBlender::Add(const SQsTransform& transform, float weight)
{
    if (!m_HaveFirst) {
        m_First = transform.rotation;
        m_HaveFirst = true;
    }
    // Without the flip, q and -q at equal weights would cancel to zero and come out as the
    // identity. Translation and scale have no such double form and keep the plain weight.
    const float side = Dot(m_First, transform.rotation) < 0.0f ? -weight : weight;
    m_Sum.translation.x += transform.translation.x * weight;
    m_Sum.translation.y += transform.translation.y * weight;
    m_Sum.translation.z += transform.translation.z * weight;
    m_Sum.translation.w += transform.translation.w * weight;
    m_Sum.rotation.x += transform.rotation.x * side;
    m_Sum.rotation.y += transform.rotation.y * side;
    m_Sum.rotation.z += transform.rotation.z * side;
    m_Sum.rotation.w += transform.rotation.w * side;
    m_Sum.scale.x += transform.scale.x * weight;
    m_Sum.scale.y += transform.scale.y * weight;
    m_Sum.scale.z += transform.scale.z * weight;
    m_Sum.scale.w += transform.scale.w * weight;
    m_Weight += weight;
}

SQsTransform CTransformBlender::GetResult() const
{
    if (!(m_Weight > 0.0f)) {
        return IdentityTransform();
    }
    const float inverse = 1.0f / m_Weight;
    SQsTransform result;
    result.translation = SAnimVector4{m_Sum.translation.x * inverse, m_Sum.translation.y * inverse,
                                      m_Sum.translation.z * inverse, m_Sum.translation.w * inverse};
    // Normalising already removes the total weight from the rotation, so it is not multiplied by
    // the inverse.
    result.rotation = NormalizeRotation(m_Sum.rotation);
    result.scale = SAnimVector4{m_Sum.scale.x * inverse, m_Sum.scale.y * inverse, m_Sum.scale.z * inverse,
                                m_Sum.scale.w * inverse};
    return result;
}
} // namespace platform::anim
