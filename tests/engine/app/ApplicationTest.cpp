/*
 * Exercises the static Application interface: opening URLs, simulated device values, pause and
 * focus notices, and quitting. The fixture registers the application system with the engine and
 * resets recorded state before each test. Probe components and event listeners append text to one
 * shared list, so a single comparison checks who was told, what they were told and in which order.
 * URLs that pass the check land in a recording opener, while refusals are looked up in the
 * recorded debug log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/ApplicationSystem.h"
#include "engine/app/RecordingUrlOpener.h"
#include "engine/core/Debug.h"
#include "engine/scene/Engine.h"
#include "support/EngineFixture.h"

namespace {
// Lives at namespace scope so that both the probes and the capture-free listener lambdas can reach
// it. The fixture empties it before each test; otherwise lines from an earlier test would break
// the exact comparisons.
std::vector<std::string> callsApplication;

// Turns each application callback into one line, such as "a.pause 1" for label "a" and true. The
// label tells several probes apart in the shared list.
class AppProbe : public Component {
public:
    std::string label = "probe";
    bool quitInUpdate = false;
    void Update() override {
        // Asks to quit from inside a component update, so the request arrives while the frame is
        // still running.
        if (quitInUpdate) Application::Quit();
    }
    void OnApplicationPause(bool p) override {
        callsApplication.push_back(label + ".pause " + (p ? "1" : "0"));
    }
    void OnApplicationFocus(bool f) override {
        callsApplication.push_back(label + ".focus " + (f ? "1" : "0"));
    }
    void OnApplicationQuit() override { callsApplication.push_back(label + ".quit"); }
};

class ApplicationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Get().AddSystem(&ApplicationSystem::Instance());
        Application::ResetState();
        Debug::ClearRecorded();
        callsApplication.clear();
    }
    void TearDown() override { EngineFixture::TearDown(); }

    // Matches a substring in any line recorded so far, so a test that checks several messages in
    // turn has to clear the record between them.
    static bool Logged(const std::string& part) {
        const auto& lines = Debug::Recorded();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& l) { return l.find(part) != std::string::npos; });
    }
};

TEST_F(ApplicationTest, OpenUrlOpensOnlyWebAddresses) {
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(document.cookie)",
        "ftp://example.com/a",
        "",
        "mailto:someone@example.com",
        "data:text/html,<b>x</b>",
        "https://",
        "http:/example.com",
        "https:example.com",
        "httpx://example.com",
        "https://exa mple.com",
        " https://example.com",
        "https://example.com\n",
        "https://@/x",
        "https://:443/",
        "//example.com",
        "example.com",
    };
    for (const char* url : refused) {
        // Without this, the message logged for the first refused address would satisfy the check
        // for all the later ones.
        Debug::ClearRecorded();
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_TRUE(Logged("only http and https")) << url;
    }
    // Scheme and host are fine here; the address is refused for its length of 20 + 3000 = 3020
    // characters.
    EXPECT_FALSE(Application::OpenURL("https://example.com/" + std::string(3000, 'a')));
    EXPECT_TRUE(Application::recordedUrls().opened.empty());

    // The scheme may be in capitals, and a user name and port are allowed as long as a host stands
    // between them.
    const std::vector<std::string> accepted = {"https://example.com/privacy", "http://example.com",
                                               "HTTPS://Example.com/a?b=c#d",
                                               "https://user@host.example:8443/"};
    for (const auto& url : accepted)
        EXPECT_TRUE(Application::OpenURL(url)) << url;
    EXPECT_EQ(Application::recordedUrls().opened, accepted);
}

TEST_F(ApplicationTest, RefusedUrlIsLoggedWithoutItsControlCharacters) {
    // The line break must come out as "?", which keeps the whole address on one log line instead
    // of starting a second one that looks genuine.
    Application::OpenURL("javascript:x\n[info] forged line");
    EXPECT_TRUE(Logged("javascript:x?[info] forged line"));
}

TEST_F(ApplicationTest, InstalledOpenerGetsTheAddresses) {
    RecordingUrlOpener browser;
    Application::SetUrlOpener(&browser);
    Application::OpenURL("https://example.com/a");
    // Refused before any opener is asked, so it shows up in neither list below.
    Application::OpenURL("ftp://example.com/b");
    // Passing null brings back the built-in recording opener, which then receives the third
    // address. It also detaches the local opener before it goes out of scope.
    Application::SetUrlOpener(nullptr);
    Application::OpenURL("https://example.com/c");
    EXPECT_EQ(browser.opened, (std::vector<std::string>{"https://example.com/a"}));
    EXPECT_EQ(Application::recordedUrls().opened,
              (std::vector<std::string>{"https://example.com/c"}));
}

TEST_F(ApplicationTest, SimulatedDeviceValuesAreSettable) {
    EXPECT_EQ(Application::internetReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    for (auto r :
         {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
          NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Application::SetInternetReachability(r);
        EXPECT_EQ(Application::internetReachability(), r);
    }
    // A number cast into the enum that matches none of the values tried above reads back as
    // NotReachable.
    Application::SetInternetReachability(static_cast<NetworkReachability>(9));
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);

    // Pairs of the value set and the value read back: sizes of zero and up are kept, and -3
    // becomes 0.
    struct Memory {
        int set, read;
    } memory[] = {{512, 512}, {16384, 16384}, {0, 0}, {-3, 0}};
    for (const auto& m : memory) {
        Application::SetSystemMemorySize(m.set);
        EXPECT_EQ(Application::systemMemorySize(), m.read) << m.set;
    }

    EXPECT_TRUE(Application::isMobilePlatform());
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_EQ(Application::platformName(), "LinuxPlayer");
    Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    EXPECT_TRUE(Application::isMobilePlatform());

    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Zero is not stored as given; it reads back as -1.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);

    // Engine::Reset puts the device back as it was.
    Application::SetSystemMemorySize(1);
    // Memory size was 1 and the platform IPhonePlayer just before this call, so the two values
    // read below can only come from the reset.
    Engine::Reset();
    EXPECT_EQ(Application::systemMemorySize(), 4096);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
}

TEST_F(ApplicationTest, PauseAndFocusReachComponentsThenListeners) {
    GameObject::Create("A")->AddComponent<AppProbe>()->label = "a";
    // This probe is disabled and must receive nothing; any "disabled." line in the list would fail
    // the comparison.
    auto* off = GameObject::Create("B")->AddComponent<AppProbe>();
    off->label = "disabled";
    off->SetEnabled(false);
    Application::pauseChanged +=
        [](bool p) { callsApplication.push_back(std::string("event.pause ") + (p ? "1" : "0")); };
    Application::focusChanged +=
        [](bool f) { callsApplication.push_back(std::string("event.focus ") + (f ? "1" : "0")); };

    Application::SetApplicationFocus(false);
    Application::SetApplicationPause(true);
    Application::SetApplicationPause(true);  // no change, no callsApplication
    EXPECT_TRUE(Application::isPaused());
    Application::SetApplicationPause(false);
    Application::SetApplicationFocus(true);
    Application::SetApplicationFocus(true);
    // Six calls make only four real changes, because the second pause and the second focus repeat
    // the current state. Each change gives two lines, the component's before the listener's, hence
    // eight entries.
    EXPECT_EQ(callsApplication, (std::vector<std::string>{
                                    "a.focus 0", "event.focus 0", "a.pause 1", "event.pause 1",
                                    "a.pause 0", "event.pause 0", "a.focus 1", "event.focus 1"}));
}

TEST_F(ApplicationTest, QuitDuringAFrameRunsQuitHandlersOnceAtItsEnd) {
    auto* p = GameObject::Create("A")->AddComponent<AppProbe>();
    p->quitInUpdate = true;
    int quits = 0;
    Application::quitting += [&] { ++quits; };
    // The probe calls Quit during this frame's update, and the request must be visible on both
    // Application and Engine once the frame returns.
    Engine::Get().Tick(0.02f);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_TRUE(Engine::Get().quitRequested());
    // The second frame and the NotifyQuit after it are further chances for the handlers to run,
    // yet the component line and the listener count must both stay at one.
    Engine::Get().Tick(0.02f);
    Application::NotifyQuit();  // a front end closing the window asks again
    EXPECT_EQ(callsApplication, (std::vector<std::string>{"probe.quit"}));
    EXPECT_EQ(quits, 1);
}
}  // namespace
