#pragma once
// Typed values on top of PlayerPrefs. Booleans live in the integer slot of their key (1 or 0);
// everything else is JSON text in the string slot, written compact by nlohmann-json:
//
//   Vector3       {"x":1.0,"y":2.0,"z":3.0}
//   Color         {"a":1.0,"b":0.0,"g":0.0,"r":1.0}
//   list of T     {"list":[...]}            (always wrapped, never a bare array)
//   any T         whatever T's to_json writes (the engine types above, or a record with
//                 to_json/from_json, e.g. NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE)
//
// No state and no cache: every call goes to the store, every read builds a fresh value.
// Reads never throw: a stored text that is not valid JSON for the type (or a key of another
// kind) gives the caller's default and a warning naming the key. A value that cannot be
// written faithfully (NaN or infinity, which JSON has no form for) is refused with a warning
// and the stored value is kept.

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/JsonValueTypes.h"

class ExtendedPrefs {
public:
    // Whether d converts to I without leaving its range.
    template <class I>
    static bool FitsIn(double d) {
        return d >= static_cast<double>(std::numeric_limits<I>::min()) &&
               d <= static_cast<double>(std::numeric_limits<I>::max());
    }
    template <class T>
    struct ListWrapper {
        std::vector<T> list;

        friend void to_json(nlohmann::json& j, const ListWrapper& w) { j = {{"list", w.list}}; }
        friend void from_json(const nlohmann::json& j, ListWrapper& w) {
            const nlohmann::json& list = j.at("list");
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                // A stored 1e300 read as an int would be undefined; it reads as no value.
                for (const auto& e : list) {
                    if (e.is_number_float() && !FitsIn<T>(e.template get<double>())) {
                        throw std::out_of_range("a list number beyond the element's range");
                    }
                }
            }
            w.list = list.template get<std::vector<T>>();
        }
    };

    // True only when the stored integer is exactly 1.
    static bool GetBool(std::string_view key) { return PlayerPrefs::GetInt(key, 0) == 1; }
    static bool GetBool(std::string_view key, bool defaultValue) {
        return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
    }
    static void SetBool(std::string_view key, bool value) {
        PlayerPrefs::SetInt(key, value ? 1 : 0);
    }

    static Vector2 GetVector2(std::string_view key) { return Get(key, Vector2(0.f, 0.f)); }
    static Vector2 GetVector2(std::string_view key, Vector2 d) { return Get(key, d); }
    static void SetVector2(std::string_view key, Vector2 v) { Set(key, v); }
    static Vector3 GetVector3(std::string_view key) { return Get(key, Vector3(0.f, 0.f, 0.f)); }
    static Vector3 GetVector3(std::string_view key, Vector3 d) { return Get(key, d); }
    static void SetVector3(std::string_view key, Vector3 v) { Set(key, v); }
    static Vector4 GetVector4(std::string_view key) {
        return Get(key, Vector4(0.f, 0.f, 0.f, 0.f));
    }
    static Vector4 GetVector4(std::string_view key, Vector4 d) { return Get(key, d); }
    static void SetVector4(std::string_view key, Vector4 v) { Set(key, v); }
    // Missing: transparent black.
    static Color GetColor(std::string_view key) { return Get(key, Color(0.f, 0.f, 0.f, 0.f)); }
    static Color GetColor(std::string_view key, Color d) { return Get(key, d); }
    static void SetColor(std::string_view key, Color c) { Set(key, c); }
    // Missing: the identity rotation.
    static Quaternion GetQuaternion(std::string_view key) {
        return Get(key, Quaternion::identity());
    }
    static Quaternion GetQuaternion(std::string_view key, Quaternion d) { return Get(key, d); }
    static void SetQuaternion(std::string_view key, Quaternion q) { Set(key, q); }

    // Always a new list; changing it changes nothing stored until SetList.
    template <class T>
    static std::vector<T> GetList(std::string_view key) {
        return Get(key, ListWrapper<T>{}).list;
    }
    template <class T>
    static std::vector<T> GetList(std::string_view key, const std::vector<T>& defaultValue) {
        return Get(key, ListWrapper<T>{defaultValue}).list;
    }
    template <class T>
    static void SetList(std::string_view key, const std::vector<T>& value) {
        Set(key, ListWrapper<T>{value});
    }

    template <class T>
    static T GetObject(std::string_view key) {
        return Get(key, T{});
    }
    template <class T>
    static T GetObject(std::string_view key, const T& defaultValue) {
        return Get(key, defaultValue);
    }
    template <class T>
    static void SetObject(std::string_view key, const T& value) {
        Set(key, value);
    }

    // The default goes through JSON too, so a missing key returns a copy that was written and
    // read once, as a stored value would be.
    template <class T>
    static T Get(std::string_view key, const T& defaultValue) {
        std::string text;
        try {
            std::string defaultText = nlohmann::json(defaultValue).dump();
            text = PlayerPrefs::GetString(key, defaultText);
            nlohmann::json j = nlohmann::json::parse(text);
            // Every stored number is a 32-bit float or int: one beyond float range is damage,
            // and converting it would be undefined.
            if (!NumbersFit(j)) throw std::out_of_range("a number beyond float range");
            return j.template get<T>();
        } catch (const std::exception& e) {
            Debug::LogWarning("ExtendedPrefs: '{}' holds no readable value ({}); using the default",
                              key, e.what());
            return defaultValue;
        }
    }

    template <class T>
    static void Set(std::string_view key, const T& value) {
        std::string text;
        try {
            nlohmann::json j = value;
            if (!AllFinite(j)) {
                Debug::LogWarning("ExtendedPrefs: '{}' not written: it holds NaN or infinity", key);
                return;
            }
            text = j.dump();  // throws on text that is not UTF-8
        } catch (const std::exception& e) {
            Debug::LogWarning("ExtendedPrefs: '{}' not written ({})", key, e.what());
            return;
        }
        PlayerPrefs::SetString(key, text);
    }

private:
    static bool NumbersFit(const nlohmann::json& j) {
        if (j.is_number_float()) {
            return std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
        }
        if (j.is_structured()) {
            for (const auto& e : j) {
                if (!NumbersFit(e)) return false;
            }
        }
        return true;
    }
    static bool AllFinite(const nlohmann::json& j) {
        if (j.is_number_float()) return std::isfinite(j.get<double>());
        if (j.is_structured()) {
            for (const auto& e : j) {
                if (!AllFinite(e)) return false;
            }
        }
        return true;
    }
};
