/*
 * Implements static helpers for curves, angles, geometry, scene edits and random picks. Several
 * overloads only unpack their arguments and forward to a fuller version, so a change there reaches
 * them too. The class keeps no state of its own between calls except cols, the buffer both Sensor
 * overloads share; a BiasLerpContext belongs to the caller. Helpers that toggle or search scene
 * objects accept null, while those that move, copy or reset a transform dereference it at once.
 */
#include "game/utils/OrnTools.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Objects.h"

namespace ZareVizEvado {

// ---- Interpolation and shaping ---------------------------------------------------------------

float OrnTools::FastLerp(float from, float to, float t) {
    return from + (to - from) * t;
}

// Evaluates at x the line through (x0, y0) and (x1, y1). An x outside the two ends extrapolates:
// from (0, 10) to (4, 30), x = 6 gives 40.
float OrnTools::LinearLerp(float x0, float y0, float x1, float y1, float x) {
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

float OrnTools::LinearLerp(Vector2 from, Vector2 to, float t) {
    return LinearLerp(from.x, from.y, to.x, to.y, t);
}

// The two weights add up to 1 and are flat at both ends, which eases the value in and out. A
// quarter of the way along, y1 weighs 0.15625 instead of 0.25. Beyond the ends the curve turns
// back, so keep x between x0 and x1.
float OrnTools::CubicLerp(float x0, float y0, float x1, float y1, float x) {
    const float u = (x - x0) / (x1 - x0);
    const float u2 = u * u, u3 = u2 * u;
    return y0 * (2.f * u3 - 3.f * u2 + 1.f) + y1 * (3.f * u2 - 2.f * u3);
}

float OrnTools::CubicLerp(Vector2 from, Vector2 to, float t) {
    return CubicLerp(from.x, from.y, to.x, to.y, t);
}

// CubicLerp's curve plus two tangent terms that vanish at both ends. The tangents are slopes per
// unit of u, not of x: a slope s measured in x has to be passed as s * (x1 - x0).
float OrnTools::HermiteLerp(float x0, float y0, float x1, float y1, float outTangent,
                            float inTangent, float x) {
    const float u = (x - x0) / (x1 - x0);
    const float u2 = u * u, u3 = u2 * u;
    return y0 * (2.f * u3 - 3.f * u2 + 1.f) + y1 * (3.f * u2 - 2.f * u3) +
           outTangent * (u3 - 2.f * u2 + u) + inTangent * (u3 - u2);
}

// Expresses the tangents as fractions of three times the rise, so they scale with the curve. With
// a and b both 0 the result equals CubicLerp; with both at 1/3 it is a straight line.
float OrnTools::TangentLerp(float x0, float y0, float x1, float y1, float a, float b, float x) {
    const float rise = 3.f * (y1 - y0);
    return HermiteLerp(x0, y0, x1, y1, rise * a, rise * b, x);
}

float OrnTools::TangentLerp(Vector2 from, Vector2 to, float a, float b, float t) {
    return TangentLerp(from.x, from.y, to.x, to.y, a, b, t);
}

// Maps a1 to b1 and a2 to b2: 5 in 0..10 becomes 150 in 100..200. A reversed target range flips
// the direction, and s outside the source range lands outside the target.
float OrnTools::Remap(float s, float a1, float a2, float b1, float b2) {
    return b1 + (s - a1) * (b2 - b1) / (a2 - a1);
}

float OrnTools::RateOf(float amount) {
    return 1.f / amount;
}

int OrnTools::ToInt(float obj) {
    return Mathf::RoundToInt(obj);
}

// Bends x in 0..1 while keeping 0 and 1 fixed, so that x = 0.5 comes out as roughly the bias. A
// bias of 0.25 gives an exponent of about 2, which takes 0.5 to 0.25. The guards keep a bias of 0
// or less away from the logarithm.
float OrnTools::BiasRaw(float x, float bias) {
    if (x <= 0.f) return 0.f;
    if (x >= 1.f) return 1.f;
    if (bias <= 0.f) return 0.f;
    if (bias >= 1.f) return 1.f;
    if (bias == 0.5f) return x;
    return std::pow(x, kBiasConstant * std::log(bias));
}

float OrnTools::BiasWithContext(float x, float bias, BiasLerpContext& context) {
    if (x <= 0.f) return 0.f;
    if (x >= 1.f) return 1.f;
    // A repeated bias reuses the stored exponent and skips the logarithm. The x guards come first
    // because they hold whatever the bias is.
    if (bias == context.lastBias) return std::pow(x, context.lastExponent);
    if (bias <= 0.f) return 0.f;
    if (bias >= 1.f) return 1.f;
    if (bias == 0.5f) return x;
    // Bias and exponent must be stored together, since the test above trusts the pair. There is a
    // single entry, so two biases alternating through one context recompute the logarithm each
    // time.
    context.lastBias = bias;
    context.lastExponent = kBiasConstant * std::log(bias);
    return std::pow(x, context.lastExponent);
}

// Shapes the size of x and puts the sign back, so the curve is symmetric about zero. Above 0.5 it
// mirrors the lower curve: bias 0.75 at x = 0.5 becomes 1 - BiasRaw(0.5, 0.25), about 0.75.
float OrnTools::BiasedLerp(float x, float bias) {
    const float a = std::fabs(x);
    const float r = bias <= 0.5f ? BiasRaw(a, bias) : 1.f - BiasRaw(1.f - a, 1.f - bias);
    return x < 0.f ? -r : r;
}

float OrnTools::BiasedLerp(float x, float bias, BiasLerpContext& context) {
    const float a = std::fabs(x);
    // For a bias above 0.5 the context stores 1 - bias, so 0.25 and 0.75 share the same cached
    // entry.
    const float r = bias <= 0.5f ? BiasWithContext(a, bias, context)
                                 : 1.f - BiasWithContext(1.f - a, 1.f - bias, context);
    return x < 0.f ? -r : r;
}

// ---- Angles and clamping ---------------------------------------------------------------------

float OrnTools::ClampAngle(float angle, float min, float max) {
    // Steps of 360 towards the range, done at once: a huge angle would loop for ever. Whole
    // turns land on the range's end (-720 becomes -360), as the steps would.
    if (angle < -360.f) {
        // fmod keeps the sign of the angle, so -450 becomes -90.
        angle = std::fmod(angle, 360.f);
        if (angle == 0.f) angle = -360.f;
    } else if (angle > 360.f) {
        angle = std::fmod(angle, 360.f);
        if (angle == 0.f) angle = 360.f;
    }
    // Angles already within -360..360 arrive here unwrapped: 350 with the range -30..30 is clamped
    // to 30, not read as -10.
    return Mathf::Clamp(angle, min, max);
}

Vector3 OrnTools::ClampAngle(Vector3 value, float xMin, float xMax, float yMin, float yMax,
                             float zMin, float zMax) {
    return {ClampAngle(value.x, xMin, xMax), ClampAngle(value.y, yMin, yMax),
            ClampAngle(value.z, zMin, zMax)};
}

Vector3 OrnTools::Clamp(Vector3 value, float xMin, float xMax, float yMin, float yMax, float zMin,
                        float zMax) {
    return {Mathf::Clamp(value.x, xMin, xMax), Mathf::Clamp(value.y, yMin, yMax),
            Mathf::Clamp(value.z, zMin, zMax)};
}

float OrnTools::ClampAngle360(float angle) {
    float r = std::fmod(angle, 360.f);
    // fmod returns a negative remainder for a negative angle; one added turn brings -90 to 270.
    if (r < 0.f) r += 360.f;
    return r;
}

float OrnTools::ClampAngle(float angle) {
    float r = std::fmod(angle, 360.f);
    if (r > 180.f) r -= 360.f;
    return r;
}

float OrnTools::ClampAngle360(float angle, float min, float max) {
    // Handles a range that runs past 360 and starts again at 0. With min 300 and max 400 the
    // wrapped end is 40, so an angle of 20 stays 20 and 100 becomes 40, while 350 takes the plain
    // clamp below.
    if (angle < min && max > 360.f) {
        float m = std::fmod(max, 360.f);
        if (m < 0.f) m += 360.f;
        return angle < 0.f ? 0.f : std::min(m, angle);
    }
    return Mathf::Clamp(angle, min, max);
}

// ---- Vectors and geometry --------------------------------------------------------------------

float OrnTools::Distance(const Transform* trans, const Transform* target) {
    return Vector3::Distance(trans->position(), target->position());
}

float OrnTools::Distance(const Transform* trans, Vector3 targetPosition) {
    return Vector3::Distance(trans->position(), targetPosition);
}

float OrnTools::Distance(Vector3 pos, Vector3 targetPosition) {
    return Vector3::Distance(pos, targetPosition);
}

Vector3 OrnTools::Difference(Vector3 vector, Vector3 otherVector) {
    return otherVector - vector;
}

// Points closer together than 0.00001 have no usable direction and give the zero vector, so
// callers can't count on unit length.
Vector3 OrnTools::Direction(Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    return d.magnitude() <= 0.00001f ? Vector3::zero() : d.normalized();
}

// The result isn't normalised, swapping the arguments reverses it, and parallel inputs give zero.
Vector3 OrnTools::Right(Vector3 from, Vector3 at) {
    return Vector3::Cross(from, at);
}

Vector3 OrnTools::SetVector3Axis(Vector3 pos, float value, Axis axis) {
    switch (axis) {
        case Axis::x:
            pos.x = value;
            break;
        case Axis::y:
            pos.y = value;
            break;
        case Axis::z:
            pos.z = value;
            break;
    }
    return pos;
}

// A unit vector in the horizontal plane, measured from +z towards +x: 0 gives (0, 0, 1) and 90
// gives (1, 0, 0).
Vector3 OrnTools::DirFromAngle(float angleInDegrees) {
    const float r = angleInDegrees * kDegToRad;
    return {std::sin(r), 0.f, std::cos(r)};
}

Vector3 OrnTools::DirFromAngle(float angleInDegrees, Axis axis) {
    const float r = angleInDegrees * kDegToRad;
    switch (axis) {
        case Axis::x:
            return {std::sin(r), 0.f, 0.f};
        case Axis::y:
            return {0.f, std::tan(r), 0.f};
        case Axis::z:
            return {0.f, 0.f, std::cos(r)};
    }
    return Vector3::zero();
}

// Treats the two points as a line y = m * x + c and solves it for x, with z standing where the
// line's y would be. For (0, 0) and (2, 4), m is 2 and c is 0, so z = 6 gives x = 3.
Vector3 OrnTools::LinePoint(Vector2 first, Vector2 second, float y, float z) {
    float run = second.x - first.x;
    // A zero run or a zero slope is replaced by 1 to keep both divisions finite. The line used
    // then still passes through second, because c is worked out from that point.
    if (run == 0.f) run = 1.f;
    float m = (second.y - first.y) / run;
    if (m == 0.f) m = 1.f;
    const float c = second.y - second.x * m;
    return {(z - c) / m, y, z};
}

// The two axes other than aroundAxis are drawn independently, so the points fill a square of side
// 2 * radius; with radius 10 a corner is about 14 from the centre.
Vector3 OrnTools::RandomPointInCircle(Vector3 orign, float radius, Axis aroundAxis) {
    if (aroundAxis != Axis::x) orign.x += Random::Range(-radius, radius);
    if (aroundAxis != Axis::y) orign.y += Random::Range(-radius, radius);
    if (aroundAxis != Axis::z) orign.z += Random::Range(-radius, radius);
    return orign;
}

// Width runs along x and height along z, and y is ignored. Both are full sizes and the edges are
// outside: a width of 10 around 0 accepts 4.9 but not 5.
bool OrnTools::IsExistInBoundary(Vector3 center, float width, float height, Vector3 target) {
    return target.x > center.x - width / 2.f && target.x < center.x + width / 2.f &&
           target.z > center.z - height / 2.f && target.z < center.z + height / 2.f;
}

// The angle is the whole cone, so 90 accepts targets less than 45 degrees off forward. Distance
// and obstacles play no part.
bool OrnTools::FieldOfView(const Transform* trans, Vector3 target, float angle) {
    const Vector3 forward = trans->forward();
    const Vector3 to = target - trans->position();
    // A zero-length vector can't be normalised; it counts as 0 degrees off, so a target at the
    // viewer's own position is seen for any positive angle.
    if (forward.magnitude() == 0.f || to.magnitude() == 0.f) return 0.f < angle / 2.f;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN.
    const float dot = Mathf::Clamp(Vector3::Dot(forward.normalized(), to.normalized()), -1.f, 1.f);
    return std::acos(dot) * kRadToDeg < angle / 2.f;
}

Vector3 OrnTools::BoxSize(const BoxCollider* boxCollider) {
    return Vector3::Scale(boxCollider->size, boxCollider->transform()->lossyScale());
}

Bounds OrnTools::OrthographicBounds(const Camera* camera) {
    const float s = camera->orthographicSize;
    // Both sides are cast first, since integer division would turn 1920 / 1080 into 1.
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    Bounds b;
    b.center = camera->transform()->position();
    b.extents = Vector3(aspect * s, s, 0.f);
    return b;
}

Vector3 OrnTools::ScreenToWorldPosition(const Camera* camera, Vector3 position) {
    RaycastHit hit;
    if (camera && Physics::Raycast(camera->ScreenPointToRay(position), hit)) return hit.point;
    return {static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0.f};
}

Vector3 OrnTools::CenterScreenToWorldPosition(const Camera* camera) {
    return ScreenToWorldPosition(camera, Vector3(static_cast<float>(Screen::width() / 2),
                                                 static_cast<float>(Screen::height() / 2), 0.f));
}

Vector3 OrnTools::GetPointOnNavMesh(Vector3 from, float distance) {
    NavMeshHit hit;
    // One try at the given distance plus kNavMeshRetries wider ones: a distance of 5 searches 5,
    // 105 and so on up to 1005. If they all fail, from comes back unchanged, so the result isn't
    // certain to be on the mesh.
    for (int attempt = 0; attempt <= kNavMeshRetries; ++attempt) {
        if (NavMesh::SamplePosition(from, hit, distance, NavMesh::AllAreas)) return hit.position;
        distance += 100.f;
    }
    return from;
}

// The random offset is moved again when it snaps to the mesh, so the result can lie farther than
// maxDistance from center.
Vector3 OrnTools::GetRandomPoint(Vector3 center, float maxDistance) {
    return GetPointOnNavMesh(center + Random::insideUnitSphere() * maxDistance, maxDistance);
}

bool OrnTools::Sensor(const Transform* from, float radius, int layerMask, const std::string& tag) {
    return Sensor(from->position(), radius, layerMask, tag);
}

bool OrnTools::Sensor(Vector3 origin, float radius, int layerMask, const std::string& tag) {
    // cols is public and could have been emptied by a caller; the query needs a buffer with room
    // in it.
    if (cols.empty()) cols.resize(kSensorCapacity, nullptr);
    const int found = Physics::OverlapSphereNonAlloc(origin, radius, cols, layerMask);
    if (found <= 0 || !cols[0]) return false;
    // The tag is looked for on the collider's parent, not on the collider itself, so a collider at
    // the root of the scene gives false. Later hits aren't examined even if their parent would
    // match.
    Transform* parent = cols[0]->transform()->parent();
    return parent && parent->gameObject()->CompareTag(tag);
}

int OrnTools::NearestTransformIndex(const Transform* trans,
                                    const std::vector<Vector3>& givenPoints) {
    Vector3 unused;
    return NearestTransformIndex(trans, givenPoints, unused);
}

int OrnTools::NearestTransformIndex(const Transform* trans, const std::vector<Vector3>& givenPoints,
                                    Vector3& point) {
    int best = -1;
    float bestDistance = 0.f;
    const Vector3 at = trans->position();
    for (size_t i = 0; i < givenPoints.size(); ++i) {
        const float d = Vector3::Distance(at, givenPoints[i]);
        // The first point is taken whatever its distance, and the strict comparison keeps the
        // earlier of two equally near points. For an empty list point is left untouched.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    if (best >= 0) point = givenPoints[static_cast<size_t>(best)];
    return best;
}

// Sorts the caller's own list in place and returns a reference to it, so indices found earlier no
// longer apply. Points at equal distance may end up in either order.
std::vector<Vector3>& OrnTools::SortByDistance(const Transform* trans,
                                               std::vector<Vector3>& givenPoints) {
    const Vector3 at = trans->position();
    std::sort(givenPoints.begin(), givenPoints.end(), [at](const Vector3& a, const Vector3& b) {
        return Vector3::Distance(at, a) < Vector3::Distance(at, b);
    });
    return givenPoints;
}

// ---- Scene objects and transforms ------------------------------------------------------------

void OrnTools::SetActiveOther(GameObject* _obj, GameObject* obj) {
    // Switching off comes first, so passing the same object twice leaves it active.
    if (_obj) _obj->SetActive(false);
    if (obj) obj->SetActive(true);
}

void OrnTools::SetActiveFalse(GameObject* _obj) {
    if (_obj) _obj->SetActive(false);
}

void OrnTools::SetActiveTrue(GameObject* _obj) {
    if (_obj) _obj->SetActive(true);
}

void OrnTools::SetActive(Transform* transform, bool value) {
    if (transform) transform->gameObject()->SetActive(value);
}

// Reaches direct children only; obj keeps its own state and deeper objects aren't set themselves.
void OrnTools::SetActiveChildren(GameObject* obj, bool value) {
    if (!obj) return;
    Transform* t = obj->transform();
    for (int i = 0; i < t->childCount(); ++i)
        t->GetChild(i)->gameObject()->SetActive(value);
}

void OrnTools::SetLayerRecursively(GameObject* obj, int layer) {
    if (!obj) return;
    obj->layer = layer;
    Transform* t = obj->transform();
    for (int i = 0; i < t->childCount(); ++i)
        SetLayerRecursively(t->GetChild(i)->gameObject(), layer);
}

bool OrnTools::FindTagInParent(Transform* t, const std::string& tagString) {
    Transform* found = nullptr;
    return FindTagInParent(t, tagString, found);
}

// The search starts at t itself, so a tagged t is its own match. On failure, or for a null t,
// other is null.
bool OrnTools::FindTagInParent(Transform* t, const std::string& tagString, Transform*& other) {
    other = nullptr;
    for (Transform* at = t; at; at = at->parent()) {
        if (at->gameObject()->CompareTag(tagString)) {
            other = at;
            return true;
        }
    }
    return false;
}

// Checks all direct children before going deeper, so a direct child wins over a deeper namesake.
// After that it finishes one branch before the next, so a deep match under the first child beats a
// shallower one under the second. The name of aParent itself is not tested.
Transform* OrnTools::FindChildByRecursion(Transform* aParent, const std::string& aName) {
    if (!aParent) return nullptr;
    for (int i = 0; i < aParent->childCount(); ++i) {
        Transform* c = aParent->GetChild(i);
        if (c->gameObject()->name == aName) return c;
    }
    for (int i = 0; i < aParent->childCount(); ++i) {
        if (Transform* found = FindChildByRecursion(aParent->GetChild(i), aName)) return found;
    }
    return nullptr;
}

void OrnTools::SetPosition(Transform* from, float value, Axis axis) {
    from->SetPosition(SetVector3Axis(from->position(), value, axis));
}

// The reverse of the single-value overload: ignoreAxis is the one coordinate that keeps its
// current value, and the other two are replaced.
void OrnTools::SetPosition(Transform* trans, Vector3 position, Axis ignoreAxis) {
    const Vector3 now = trans->position();
    switch (ignoreAxis) {
        case Axis::x:
            position.x = now.x;
            break;
        case Axis::y:
            position.y = now.y;
            break;
        case Axis::z:
            position.z = now.z;
            break;
    }
    trans->SetPosition(position);
}

void OrnTools::SetPosition(Transform* from, const Transform* target) {
    from->SetPosition(target->position());
}

void OrnTools::SetTransform(Transform* from, const Transform* target) {
    from->SetPositionAndRotation(target->position(), target->rotation());
}

// Position and rotation are reset in world space but scale in local space, so under a scaled
// parent the object still shows the parent's scale.
void OrnTools::ResetTransformation(Transform* trans) {
    trans->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    trans->SetLocalScale(Vector3::one());
}

void OrnTools::ResetLocalTransformation(Transform* trans) {
    trans->SetLocalPosition(Vector3::zero());
    trans->SetLocalRotation(Quaternion::identity());
    trans->SetLocalScale(Vector3::one());
}

void OrnTools::ResetTransformPosition(Transform* trans) {
    trans->SetPosition(Vector3::zero());
}

void OrnTools::ResetTransformScale(Transform* trans) {
    trans->SetLocalScale(Vector3::one());
}

void OrnTools::ResetLocalScaleAndPosition(Transform* trans) {
    trans->SetLocalPosition(Vector3::zero());
    trans->SetLocalScale(Vector3::one());
}

void OrnTools::DestroyAllChildren(Transform* trans) {
    if (!trans) return;
    // Counts forward by index, which relies on Destroy leaving the child list as it is during the
    // loop; if children left at once, every second one would be skipped.
    for (int i = 0; i < trans->childCount(); ++i)
        Destroy(trans->GetChild(i)->gameObject());
}

// Scale isn't read and stays at its default of 1, and SetTransformValues doesn't write it back.
// Use the same isLocal for both calls, or local values get applied as world ones.
LocationTransform OrnTools::GetTransformValues(const Transform* trans, bool isLocal) {
    LocationTransform v;
    v.Position = isLocal ? trans->localPosition() : trans->position();
    v.Rotation = isLocal ? trans->localRotation() : trans->rotation();
    return v;
}

void OrnTools::SetTransformValues(Transform* trans, const LocationTransform& values, bool isLocal) {
    if (isLocal) {
        trans->SetLocalPosition(values.Position);
        trans->SetLocalRotation(values.Rotation);
    } else {
        trans->SetPositionAndRotation(values.Position, values.Rotation);
    }
}

void OrnTools::SetTransformValues(Transform* trans, const Transform* values, bool isLocal) {
    if (isLocal) {
        trans->SetLocalPosition(values->localPosition());
        trans->SetLocalEulerAngles(values->localEulerAngles());
    } else {
        trans->SetPosition(values->position());
        trans->SetEulerAngles(values->eulerAngles());
    }
}

std::vector<Collider*> OrnTools::AttachedCollider(const Rigidbody* body) {
    if (!body) return {};
    std::vector<Collider*> out = body->gameObject()->GetComponentsInChildren<Collider>(true);
    if (Collider* own = body->gameObject()->GetComponent<Collider>()) out.push_back(own);
    return out;
}

// ---- Collections, random choice and flags ----------------------------------------------------

int OrnTools::RandomWithExclusiveValue(int min, int max, int value) {
    if (min == max || min == value || std::abs(max - min) < 2) return 0;
    // With min < max there are at least two candidates, so one differs from value.
    if (max < min) std::swap(min, max);
    // Starting at the forbidden value forces at least one draw. For min 1, max 4 and value 2, a
    // draw of 2 is thrown away and repeated.
    int drawn = value;
    while (drawn == value)
        drawn = Random::Range(min, max);
    return drawn;
}

int OrnTools::GetRandomValue(const std::vector<RandomSelection>& selections) {
    const float v = Random::value();
    float sum = 0.f;
    for (const RandomSelection& s : selections) {
        // With probabilities 0.2, 0.3 and 0.5 a draw of 0.4 passes 0.2 and stops at 0.5, the
        // second entry. The sums aren't normalised, so entries after the total has reached 1 can't
        // be picked.
        sum += s.probability;
        if (sum >= v) return s.GetValue();
    }
    return -1;
}

bool OrnTools::Probability(int chancesPercentage) {
    const int k = chancesPercentage == 0 ? 0 : 100 / chancesPercentage;
    if (k <= 1) return true;
    return Random::Range(0, k) == 0;
}

// Draws hue, saturation and value, then converts them to an opaque RGB colour. Hue is split into
// six sectors, each with one channel at c, one at x and one at 0. For h = 0.5 and s = v = 1, hp is
// 3 and both c and x are 1, which gives cyan.
Color OrnTools::RandomColor() {
    // Declarators are evaluated left to right, so reordering them changes the colours a given seed
    // produces.
    const float h = Random::value(), s = Random::value(), v = Random::value();
    const float c = v * s;
    const float hp = std::fmod(h * 6.f, 6.f);
    const float x = c * (1.f - std::fabs(std::fmod(hp, 2.f) - 1.f));
    float r = 0.f, g = 0.f, b = 0.f;
    if (hp < 1.f) {
        r = c, g = x;
    } else if (hp < 2.f) {
        r = x, g = c;
    } else if (hp < 3.f) {
        g = c, b = x;
    } else if (hp < 4.f) {
        g = x, b = c;
    } else if (hp < 5.f) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    // Lifts all channels equally so that the strongest one, c, ends up at v.
    const float m = v - c;
    return Color(r + m, g + m, b + m, 1.f);
}

}  // namespace ZareVizEvado
