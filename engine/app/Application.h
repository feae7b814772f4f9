#pragma once
// What the game asks of the program and the device it runs on: frame pacing, quitting, opening
// a web page, the network and memory the device reports, and the pause and focus changes of the
// app. The device values are set by the front end or a test's simulated device; the defaults
// describe a phone on Wi-Fi.
//
// Pause and focus changes reach every enabled component (OnApplicationPause/OnApplicationFocus)
// and then the static events, for listeners that are not components (vendor stand-ins).

#include <string>
#include <string_view>

#include "engine/core/Event.h"

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

class UrlOpener;
class RecordingUrlOpener;

class Application {
public:
    // Frames per second the front end paces itself to; -1 (also for any value below 1) lets it
    // follow the display.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Asks the program to end after this frame: the front end reads Engine::Get().quitRequested().
    // OnApplicationQuit and `quitting` follow once, through NotifyQuit.
    static void Quit();
    static bool quitRequested();
    // Runs OnApplicationQuit on every enabled component, then `quitting`; once per quit. The
    // application system calls it at the end of the frame that asked; a front end closing for
    // another reason (window closed) calls it before it exits.
    static void NotifyQuit();

    // Opens an http or https address through the installed opener. Any other address (file:,
    // javascript:, ftp:, no host, spaces or control characters) is refused with a warning and
    // goes nowhere. True when it was handed on.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // Not owned; null returns to the recording opener.
    static void SetUrlOpener(UrlOpener* opener);
    static RecordingUrlOpener& recordedUrls();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    // Megabytes of memory the device reports; never below 0.
    static int systemMemorySize();
    static void SetSystemMemorySize(int megabytes);

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static std::string_view platformName();  // "Android", "IPhonePlayer", ...
    static bool isMobilePlatform();          // Android or iPhone

    // True while the game runs (false in tools that only read content).
    static bool isPlaying();
    static void SetIsPlaying(bool playing);
    static const std::string& version();
    static const std::string& productName();
    static const std::string& identifier();  // the store's package name
    static void SetVersion(std::string version);

    // From the front end: the app went to the background (true) or came back (false); the
    // window lost (false) or got (true) the input focus. Repeating the current state does nothing.
    static void SetApplicationPause(bool paused);
    static void SetApplicationFocus(bool focused);
    static bool isPaused();
    static bool isFocused();

    static inline Event<bool> pauseChanged;  // true: went to the background
    static inline Event<bool> focusChanged;  // true: has the focus
    static inline Event<> quitting;

    // Back to the defaults, events emptied, the recording opener installed and emptied.
    static void ResetState();
};
