#pragma once
// The utility library's static toolbox. Sections:
//   interpolation and bias shaping   (single precision; parameters are not clamped)
//   angles and clamping              (degrees)
//   vectors and geometry
//   scene objects and transforms
//   collections, random choice and flags
// Random draws come from the engine's seeded source, except Shuffle's own generator.
// Division by zero in the interpolations (x0 = x1, a1 = a2, amount = 0) is not guarded.

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/utils/LocationTransform.h"
#include "game/utils/RandomSelection.h"

class BoxCollider;
class Camera;
class Collider;
class Rigidbody;

namespace ZareVizEvado {

enum class Axis { x = 0, y = 1, z = 2 };
// Declared beside Axis for callers that mask axes; the tools take Axis.
struct AxisMask {
    enum : int { X = 1, Y = 2, Z = 4 };
};

// A one-entry cache of the last bias and its exponent.
struct BiasLerpContext {
    float lastBias = -1.f;
    float lastExponent = 0.f;
};

class OrnTools {
public:
    static constexpr float kBiasConstant = -1.4427f;
    static constexpr float kDegToRad = 0.017453292f;
    static constexpr float kRadToDeg = 57.29578f;
    static constexpr int kSensorCapacity = 32;
    // Widening steps of GetPointOnNavMesh before it gives up and returns the start point.
    static constexpr int kNavMeshRetries = 10;

    // The sphere sensor's result buffer, nearest first; entries past the last hit are null.
    static inline std::vector<Collider*> cols = std::vector<Collider*>(kSensorCapacity, nullptr);

    // ---- Interpolation and shaping -----------------------------------------------------------
    static float FastLerp(float from, float to, float t);
    static float LinearLerp(float x0, float y0, float x1, float y1, float x);
    static float LinearLerp(Vector2 from, Vector2 to, float t);
    static float CubicLerp(float x0, float y0, float x1, float y1, float x);
    static float CubicLerp(Vector2 from, Vector2 to, float t);
    static float HermiteLerp(float x0, float y0, float x1, float y1, float outTangent,
                             float inTangent, float x);
    static float TangentLerp(float x0, float y0, float x1, float y1, float a, float b, float x);
    static float TangentLerp(Vector2 from, Vector2 to, float a, float b, float t);
    static float Remap(float s, float a1, float a2, float b1, float b2);
    static float RateOf(float amount);
    static int ToInt(float obj);

    static float BiasRaw(float x, float bias);
    static float BiasWithContext(float x, float bias, BiasLerpContext& context);
    static float BiasedLerp(float x, float bias);
    static float BiasedLerp(float x, float bias, BiasLerpContext& context);

    // ---- Angles and clamping -----------------------------------------------------------------
    static float ClampAngle(float angle, float min, float max);
    static Vector3 ClampAngle(Vector3 value, float xMin, float xMax, float yMin, float yMax,
                              float zMin, float zMax);
    static Vector3 Clamp(Vector3 value, float xMin, float xMax, float yMin, float yMax, float zMin,
                         float zMax);
    static float ClampAngle360(float angle);
    static float ClampAngle(float angle);
    static float ClampAngle360(float angle, float min, float max);

    // ---- Vectors and geometry ----------------------------------------------------------------
    static float Distance(const Transform* trans, const Transform* target);
    static float Distance(const Transform* trans, Vector3 targetPosition);
    static float Distance(Vector3 pos, Vector3 targetPosition);
    static Vector3 Difference(Vector3 vector, Vector3 otherVector);
    static Vector3 Direction(Vector3 from, Vector3 to);
    static Vector3 Right(Vector3 from, Vector3 at);
    static Vector3 SetVector3Axis(Vector3 pos, float value, Axis axis);
    static Vector3 DirFromAngle(float angleInDegrees);
    static Vector3 DirFromAngle(float angleInDegrees, Axis axis);
    static Vector3 LinePoint(Vector2 first, Vector2 second, float y, float z);
    static Vector3 RandomPointInCircle(Vector3 orign, float radius, Axis aroundAxis);
    static bool IsExistInBoundary(Vector3 center, float width, float height, Vector3 target);
    static bool FieldOfView(const Transform* trans, Vector3 target, float angle);
    static Vector3 BoxSize(const BoxCollider* boxCollider);
    static Bounds OrthographicBounds(const Camera* camera);
    static Vector3 ScreenToWorldPosition(const Camera* camera, Vector3 position);
    static Vector3 CenterScreenToWorldPosition(const Camera* camera);
    static Vector3 GetPointOnNavMesh(Vector3 from, float distance);
    static Vector3 GetRandomPoint(Vector3 center, float maxDistance);
    // True when the sphere finds a collider and the first one's parent carries tag.
    static bool Sensor(const Transform* from, float radius, int layerMask, const std::string& tag);
    static bool Sensor(Vector3 origin, float radius, int layerMask, const std::string& tag);
    // -1 for an empty list.
    static int NearestTransformIndex(const Transform* trans,
                                     const std::vector<Vector3>& givenPoints);
    static int NearestTransformIndex(const Transform* trans,
                                     const std::vector<Vector3>& givenPoints, Vector3& point);
    static std::vector<Vector3>& SortByDistance(const Transform* trans,
                                                std::vector<Vector3>& givenPoints);

    // ---- Scene objects and transforms --------------------------------------------------------
    static void SetActiveOther(GameObject* _obj, GameObject* obj);
    static void SetActiveFalse(GameObject* _obj);
    static void SetActiveTrue(GameObject* _obj);
    static void SetActive(Transform* transform, bool value);
    static void SetActiveChildren(GameObject* obj, bool value);
    static void SetLayerRecursively(GameObject* obj, int layer);
    static bool FindTagInParent(Transform* t, const std::string& tagString);
    static bool FindTagInParent(Transform* t, const std::string& tagString, Transform*& other);
    static Transform* FindChildByRecursion(Transform* aParent, const std::string& aName);
    static void SetPosition(Transform* from, float value, Axis axis);
    static void SetPosition(Transform* trans, Vector3 position, Axis ignoreAxis);
    static void SetPosition(Transform* from, const Transform* target);
    static void SetTransform(Transform* from, const Transform* target);
    static void ResetTransformation(Transform* trans);
    static void ResetLocalTransformation(Transform* trans);
    static void ResetTransformPosition(Transform* trans);
    static void ResetTransformScale(Transform* trans);
    static void ResetLocalScaleAndPosition(Transform* trans);
    static void DestroyAllChildren(Transform* trans);
    static LocationTransform GetTransformValues(const Transform* trans, bool isLocal);
    static void SetTransformValues(Transform* trans, const LocationTransform& values, bool isLocal);
    static void SetTransformValues(Transform* trans, const Transform* values, bool isLocal);
    static std::vector<Collider*> AttachedCollider(const Rigidbody* body);

    template <class T>
    static T* AddComponent(GameObject* obj) {
        return obj ? obj->AddComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetOrAddComponent(GameObject* obj) {
        if (!obj) return nullptr;
        if (T* c = obj->GetComponent<T>()) return c;
        return obj->AddComponent<T>();
    }
    template <class T>
    static bool HasComponent(const GameObject* obj) {
        return obj && obj->GetComponent<T>() != nullptr;
    }
    template <class T>
    static T* GetComponentFirst(const GameObject* obj) {
        if (!obj) return nullptr;
        if (T* c = obj->GetComponent<T>()) return c;
        return obj->GetComponentInChildren<T>(true);
    }
    template <class T>
    static bool NotNull(const T& trans) {
        return static_cast<bool>(trans);
    }

    // ---- Collections, random choice and flags ------------------------------------------------
    // Errors: a missing arrayToAppend is "The appended object cannot be null", a missing
    // arrayInitial "The argument must be an enumerable".
    template <class T>
    static std::vector<T> Append(const std::vector<T>* arrayInitial,
                                 const std::vector<T>* arrayToAppend) {
        if (!arrayToAppend) throw std::invalid_argument("The appended object cannot be null");
        if (!arrayInitial) throw std::invalid_argument("The argument must be an enumerable");
        std::vector<T> out(*arrayInitial);
        out.insert(out.end(), arrayToAppend->begin(), arrayToAppend->end());
        return out;
    }
    template <class T>
    static std::vector<T> ToArray(const std::vector<T>& list) {
        return list;
    }
    template <class T>
    static std::vector<T> ToList(const std::vector<T>& array) {
        return array;
    }
    template <class K, class V>
    static std::vector<K> GetKeys(const std::map<K, V>& dict) {
        std::vector<K> out;
        for (const auto& [k, v] : dict)
            out.push_back(k);
        return out;
    }
    template <class K, class V>
    static std::vector<V> ToArray(const std::map<K, V>& dict) {
        std::vector<V> out;
        for (const auto& [k, v] : dict)
            out.push_back(v);
        return out;
    }
    // At most arrayLength (at least one) values in dictionary order.
    template <class K, class V>
    static std::vector<V> CopyTo(const std::map<K, V>& dict, int arrayLength) {
        std::vector<V> out;
        const size_t cap = static_cast<size_t>(std::max(arrayLength, 1));
        for (const auto& [k, v] : dict) {
            if (out.size() >= cap) break;
            out.push_back(v);
        }
        return out;
    }
    template <class T>
    static void Reverse(std::vector<T>& list) {
        std::reverse(list.begin(), list.end());
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::mt19937 rng{std::random_device{}()};
        size_t n = list.size();
        while (n > 1) {
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            size_t k = pick(rng);
            --n;
            std::swap(list[k], list[n]);
        }
    }
    // A deep copy: our records are values, so copying is the serialise-and-read-back.
    template <class T>
    static T CloneObject(const T* source) {
        static_assert(std::is_copy_constructible_v<T>, "The type must be serializable.");
        return source ? T(*source) : T{};
    }
    // "Type Mismatch" when the two are of different enumerations.
    template <class A, class B>
    static bool Contains(A keys, B flag) {
        static_assert(std::is_enum_v<A> && std::is_enum_v<B>);
        if constexpr (!std::is_same_v<A, B>) {
            throw std::invalid_argument("Type Mismatch");
        } else {
            return (static_cast<uint64_t>(keys) & static_cast<uint64_t>(flag)) != 0;
        }
    }
    static int RandomWithExclusiveValue(int min, int max, int value);
    // Walks the selections summing their probabilities; the first running sum reaching a
    // uniform draw in 0..1 picks. -1 when the sum never reaches it.
    static int GetRandomValue(const std::vector<RandomSelection>& selections);
    static bool Probability(int chancesPercentage);
    static Color RandomColor();
};

}  // namespace ZareVizEvado
