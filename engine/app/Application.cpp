/*
 * Holds the process-wide application state in one record made on first use, and serves the static
 * getters and setters from it. Setters bring odd values into range or reject them before storing.
 * Quit requests are kept by Engine; NotifyQuit only delivers the news. Pause and focus changes
 * update the record, then go through Engine, then to the static events. Web addresses pass
 * IsOpenableUrl before they reach an opener.
 */
#include "engine/app/Application.h"
#include "engine/scene/GuardedHook.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/app/RecordingUrlOpener.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/scene/Engine.h"

namespace {
// ResetState repeats these initial values by hand, so a new field or a changed default has to be
// written in both places.
struct ApplicationState {
    int targetFrameRate = -1;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int memoryMb = 4096;
    // The game is a phone game; the desktop build stands in for a phone unless told otherwise.
    RuntimePlatform platform = RuntimePlatform::Android;
    bool playing = true;
    std::string version = "1.0.0";
    bool paused = false;
    bool focused = true;
    bool quitNotified = false;
    RecordingUrlOpener recorder;
    // Borrowed, so an installed opener has to stay alive until it is replaced or the state is
    // reset.
    UrlOpener* opener = nullptr;
};

ApplicationState& ApplicationSlot() {
    // Never destroyed: components may still ask during shutdown.
    static ApplicationState* s = new ApplicationState();
    return *s;
}

const std::string kProductName = "Chitin";
const std::string kIdentifier = "com.chitin.game";
constexpr size_t kMaxUrl = 2048;

// Setting bit 0x20 folds ASCII case: 'H' is 0x48 and 'h' is 0x68, and both become 0x68. It also
// folds some punctuation pairs, such as '[' and '{', so compare only against words made of
// letters. The size test comes first because std::equal is given no end for b.
bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20);
           });
}

// For the warning line: short, and no control characters that could forge log lines.
std::string Printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 120)) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        unsigned char u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (url.size() > 120) out += "...";
    return out;
}

// Works in two passes because a hook may destroy or create objects, which must not disturb the
// walk over the scene. Components are gathered as Refs first; one that is gone by its turn reads
// as null and is skipped, and one added meanwhile is not visited. The hook name passed on is
// fixed, so this helper fits the quit hook only.
template <class Hook>
void ForEnabledComponents(Hook&& hook) {
    std::vector<Ref<Component>> targets;
    Engine::Get().ForEachObject([&](GameObject* go) {
        for (auto& c : go->components()) {
            if (c->enabled()) targets.emplace_back(c.get());
        }
    });
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c) continue;
        GuardedHook(*c, "OnApplicationQuit", [&] { hook(*c); });
    }
}
}  // namespace

int Application::targetFrameRate() {
    return ApplicationSlot().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    ApplicationSlot().targetFrameRate = fps >= 1 ? fps : -1;
}

void Application::Quit() {
    Engine::Get().Quit();
}
bool Application::quitRequested() {
    return Engine::Get().quitRequested();
}

void Application::NotifyQuit() {
    auto& s = ApplicationSlot();
    if (s.quitNotified) return;
    // Set before the handlers run, so a handler that calls NotifyQuit again returns at once
    // instead of recursing. It stays set until ResetState.
    s.quitNotified = true;
    ForEnabledComponents([](Component& c) { c.OnApplicationQuit(); });
    quitting.Invoke();
}

bool Application::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrl) return false;
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;  // spaces must come percent-encoded
    }
    size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view scheme = url.substr(0, colon);
    if (!IEquals(scheme, "http") && !IEquals(scheme, "https")) return false;
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return false;
    // In "//host/x" the slash is at index 6, so the count is 4 and the authority "host". With no
    // delimiter, npos - 2 still exceeds the remaining length and substr runs to the end.
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // Drop any user part; what is left must name a host.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
        // Cutting at the last '@' means "a@b@host" leaves "host".
        authority = authority.substr(at + 1);
    }
    return !authority.empty() && authority.front() != ':';
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogWarning("OpenURL refused \"{}\": only http and https addresses are opened",
                          Printable(url));
        return false;
    }
    auto& s = ApplicationSlot();
    // Until a front end installs an opener, accepted addresses are only recorded.
    UrlOpener& opener = s.opener ? *s.opener : s.recorder;
    opener.Open(std::string(url));
    return true;
}

void Application::SetUrlOpener(UrlOpener* opener) {
    ApplicationSlot().opener = opener;
}
RecordingUrlOpener& Application::recordedUrls() {
    return ApplicationSlot().recorder;
}

NetworkReachability Application::internetReachability() {
    return ApplicationSlot().reachability;
}
void Application::SetInternetReachability(NetworkReachability r) {
    // An enum can carry a value cast from any int, so the known ones are listed and anything else
    // drops out of the switch to the fallback.
    switch (r) {
        case NetworkReachability::NotReachable:
        case NetworkReachability::ReachableViaCarrierDataNetwork:
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            ApplicationSlot().reachability = r;
            return;
    }
    Debug::LogWarning("unknown network reachability {}; the device reads as offline",
                      static_cast<int>(r));
    ApplicationSlot().reachability = NetworkReachability::NotReachable;
}

int Application::systemMemorySize() {
    return ApplicationSlot().memoryMb;
}
void Application::SetSystemMemorySize(int megabytes) {
    ApplicationSlot().memoryMb = std::max(0, megabytes);
}

RuntimePlatform Application::platform() {
    return ApplicationSlot().platform;
}
void Application::SetPlatform(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Android:
        case RuntimePlatform::IPhonePlayer:
        case RuntimePlatform::LinuxPlayer:
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::OSXPlayer:
            ApplicationSlot().platform = p;
            return;
    }
    // Unlike an unknown reachability, which is replaced by a fixed value, an unknown platform
    // leaves the current one in place.
    Debug::LogWarning("unknown platform {}; keeping {}", static_cast<int>(p), platformName());
}

std::string_view Application::platformName() {
    switch (ApplicationSlot().platform) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
    }
    return "Unknown";
}

bool Application::isMobilePlatform() {
    return ApplicationSlot().platform == RuntimePlatform::Android ||
           ApplicationSlot().platform == RuntimePlatform::IPhonePlayer;
}

bool Application::isPlaying() {
    return ApplicationSlot().playing;
}
void Application::SetIsPlaying(bool playing) {
    ApplicationSlot().playing = playing;
}
// Refers to the stored string itself, so a reference kept across SetVersion or ResetState reads
// the new text.
const std::string& Application::version() {
    return ApplicationSlot().version;
}
const std::string& Application::productName() {
    return kProductName;
}
const std::string& Application::identifier() {
    return kIdentifier;
}
void Application::SetVersion(std::string version) {
    ApplicationSlot().version = std::move(version);
}

void Application::SetApplicationPause(bool paused) {
    auto& s = ApplicationSlot();
    if (s.paused == paused) return;
    // Stored before anyone is told, so a hook or listener that asks isPaused sees the new value.
    s.paused = paused;
    Engine::Get().SetApplicationPause(paused);
    pauseChanged.Invoke(paused);
}

void Application::SetApplicationFocus(bool focused) {
    auto& s = ApplicationSlot();
    // Focus starts out true, so a first report of true is dropped and a first report of false is
    // delivered.
    if (s.focused == focused) return;
    s.focused = focused;
    Engine::Get().SetApplicationFocus(focused);
    focusChanged.Invoke(focused);
}

bool Application::isPaused() {
    return ApplicationSlot().paused;
}
bool Application::isFocused() {
    return ApplicationSlot().focused;
}

// Empties the recorder in place, so references from recordedUrls stay valid. The quit request
// itself belongs to Engine and is not cleared here.
void Application::ResetState() {
    auto& s = ApplicationSlot();
    s.targetFrameRate = -1;
    s.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    s.memoryMb = 4096;
    s.platform = RuntimePlatform::Android;
    s.playing = true;
    s.version = "1.0.0";
    s.paused = false;
    s.focused = true;
    s.quitNotified = false;
    s.recorder.opened.clear();
    s.opener = nullptr;
    pauseChanged.Clear();
    focusChanged.Clear();
    quitting.Clear();
}
