// The desktop's pieces that need no window: meshes, motions, options, image comparison, sound
// conversion, the ad overlay's outcomes, key mapping and replays.

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL_scancode.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "app/desktop/AdOverlay.h"
#include "app/desktop/ConsentOverlay.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/ImageCompare.h"
#include "app/desktop/MixerAudioSink.h"
#include "app/desktop/PrimitiveMeshes.h"
#include "app/desktop/ProceduralMotion.h"
#include "app/desktop/ReplayScript.h"
#include "app/desktop/tests/DesktopTestEnv.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/ValueCodec.h"

namespace {
// ctest runs every case in its own process at the same time: each needs its own file.
std::filesystem::path UniqueTempPath(const std::string& name) {
    // gtest returns null here when no test is running, so call this only from inside a test or its
    // fixture, never from a static initialiser.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The caller's name goes last, so the path still ends in it: the replay tests look for
    // "replay.json: not valid JSON" in an error that carries the whole path.
    return std::filesystem::temp_directory_path() /
           ("chitin_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
            std::to_string(::getpid()) + "_" + name);
}
}  // namespace

// Both ends of the box are compared on each axis, so a mesh that is too small fails just like one
// that is too large.
TEST(PrimitiveMeshesTest, EveryMeshIsWellFormedAndSizedLikeTheEditorPrimitives) {
    struct Case {
        PrimitiveMesh mesh;
        glm::vec3 min, max;
    };
    // Capsule and cylinder are two units tall, while the plane is ten by ten and flat in y and the
    // quad is flat in z; for those two, min equals max on the flat axis.
    const Case cases[] = {
        {PrimitiveMesh::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Capsule, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
        {PrimitiveMesh::Cylinder, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
        {PrimitiveMesh::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Plane, {-5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}},
        {PrimitiveMesh::Quad, {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mesh));
        MeshData m = PrimitiveMeshes::Build(c.mesh);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // An index past the last vertex would make a renderer read outside the vertex buffer.
        for (uint32_t i : m.indices)
            ASSERT_LT(i, m.vertices.size());
        // The box starts inside out, so the first vertex sets both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            glm::vec3 p(v.position[0], v.position[1], v.position[2]);
            glm::vec3 n(v.normal[0], v.normal[1], v.normal[2]);
            EXPECT_NEAR(glm::length(n), 1.f, 1e-4f);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], c.min[k], 1e-4f);
            EXPECT_NEAR(hi[k], c.max[k], 1e-4f);
        }
    }
}

TEST(ProceduralMotionTest, MotionNamesMapToTheirLook) {
    using K = ProceduralMotion::Kind;
    // The cases pin down the matching: letter case is ignored ("IDLE"), extra text around the word
    // is allowed ("Eat01", "run_fast"), and a hit wins over idle when a name holds both
    // ("IdleHit"). Unknown and empty names give None.
    const std::pair<const char*, K> cases[] = {
        {"Walk", K::Walk},   {"run_fast", K::Walk}, {"Eat01", K::Eat}, {"IDLE", K::Idle},
        {"IdleHit", K::Hit}, {"Hurt", K::Hit},      {"", K::None},     {"Dance", K::None},
    };
    for (auto [name, kind] : cases)
        EXPECT_EQ(ProceduralMotion::Classify(name), kind) << name;
}

TEST(ProceduralMotionTest, PosesMoveWithinSmallBoundsAndHitsSettle) {
    using K = ProceduralMotion::Kind;
    for (K kind : {K::Walk, K::Eat, K::Idle, K::Hit}) {
        // NAN is in the list because a broken clock value must still give a finite pose; it would
        // otherwise spread through the whole matrix.
        for (float t : {0.f, 0.13f, 0.5f, 0.77f, 3.4f, NAN}) {
            glm::mat4 m = ProceduralMotion::Pose(kind, t);
            // Follows a point one unit above the origin; a pose may carry it less than 0.35 units
            // from where it rests.
            glm::vec4 p = m * glm::vec4(0.f, 1.f, 0.f, 1.f);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_LT(glm::distance(glm::vec3(p), glm::vec3(0.f, 1.f, 0.f)), 0.35f);
        }
    }
    // A hit is over after one play; a pose there is the rest pose.
    glm::mat4 settled = ProceduralMotion::Pose(K::Hit, 1.f);
    // The point (1, 1, 1) lies off all three axes, so a leftover offset, scale or turn about x, y
    // or z would show.
    EXPECT_NEAR(glm::distance(glm::vec3(settled * glm::vec4(1, 1, 1, 1)), glm::vec3(1, 1, 1)), 0.f,
                1e-4f);
    // Compared exactly, without a tolerance: no motion means the identity matrix itself.
    EXPECT_EQ(ProceduralMotion::Pose(K::None, 0.4f), glm::mat4(1.f));
}

TEST(DesktopOptionsTest, WindowSizes) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // 64 is accepted and 63 refused, which fixes the smallest width; 9000 lies over the upper
    // limit. The x may be in either case, and both numbers must be there with nothing after them.
    const Case cases[] = {
        {"720x1280", true, 720, 1280}, {"360X640", true, 360, 640}, {"64x64", true, 64, 64},
        {"63x640", false, 0, 0},       {"720x", false, 0, 0},       {"x1280", false, 0, 0},
        {"720x1280x3", false, 0, 0},   {"big", false, 0, 0},        {"9000x100", false, 0, 0},
        {"-5x100", false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(DesktopOptions::ParseWindowSize(c.text, w, h), c.ok) << c.text;
        // The sizes are checked just for accepted text; this test promises nothing about w and h
        // after a refusal.
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

TEST(DesktopOptionsTest, CommandLine) {
    DesktopOptions o;
    int code = -1;
    const char* argv[] = {"chitin", "--scene",      "3",     "--window", "360x640", "--seed",
                          "9",      "--screenshot", "a.png", "--frames", "5"};
    // Eleven is the program's name plus five pairs of option and value. Unlike the argv given to
    // main, this array has no null pointer at its end, so Parse must go by the count.
    ASSERT_TRUE(DesktopOptions::Parse(11, const_cast<char**>(argv), o, code));
    EXPECT_EQ(o.scene, "3");
    EXPECT_EQ(o.windowWidth, 360);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.frames, 5);
    EXPECT_FALSE(o.vsync);  // screenshots never wait for the display

    // Each is refused with a message, never taken silently.
    const std::vector<std::vector<const char*>> refused = {
        {"chitin", "--window", "wide"}, {"chitin", "--seed", "-1"},  {"chitin", "--seed", "x"},
        {"chitin", "--data-dir", ""},   {"chitin", "--content", ""}, {"chitin", "--scene", ""},
    };
    for (const auto& args : refused) {
        DesktopOptions bad;
        // Cleared before each case so that a nonzero value can only come from Parse. main returns
        // this code when Parse gives false, and zero would tell the shell that all went well.
        code = 0;
        EXPECT_FALSE(DesktopOptions::Parse(static_cast<int>(args.size()),
                                           const_cast<char**>(args.data()), bad, code))
            << args[1] << " " << args[2];
        EXPECT_NE(code, 0) << args[1] << " " << args[2];
    }
}

TEST(ImageCompareTest, ToleranceSizeAndDiff) {
    RgbaImage a;
    a.width = 2;
    a.height = 1;
    a.pixels = {10, 10, 10, 255, 200, 200, 200, 255};
    RgbaImage b = a;
    b.pixels[0] = 16;   // within a tolerance of 6
    b.pixels[5] = 190;  // beyond it
    auto r = ImageCompare::Compare(a, b, 6);
    ASSERT_TRUE(r.sameSize);
    // The tolerance is inclusive and the count is in pixels: the first pixel is off by 16 - 10 = 6
    // and passes, the second by 200 - 190 = 10 and is the one counted.
    EXPECT_EQ(r.differing, 1);
    EXPECT_EQ(r.maxDelta, 10);
    // Four bytes make a pixel, so bytes 4 and 5 are the red and green of the second one.
    EXPECT_EQ(r.diff.pixels[4], 255);  // the differing pixel is marked red
    EXPECT_EQ(r.diff.pixels[5], 0);

    // Holds the same eight bytes as the first image but stands 1 by 2, so comparing buffer lengths
    // alone would not tell them apart.
    RgbaImage c = a;
    c.width = 1;
    c.height = 2;
    EXPECT_FALSE(ImageCompare::Compare(a, c, 6).sameSize);
}

TEST(ImageCompareTest, PngRoundTripAndMissingFile) {
    RgbaImage a;
    a.width = 3;
    a.height = 2;
    // The reds run 0, 40, 80 and so on to 200, a different one for each pixel, so swapped rows or
    // columns would show up in the comparison.
    for (int i = 0; i < 6; ++i)
        a.pixels.insert(a.pixels.end(), {uint8_t(i * 40), 7, 200, 255});
    auto path = UniqueTempPath("roundtrip.png");
    std::string error;
    ASSERT_TRUE(a.WritePng(path, error)) << error;
    RgbaImage b;
    ASSERT_TRUE(RgbaImage::ReadPng(path, b, error)) << error;
    EXPECT_EQ(b.pixels, a.pixels);
    std::filesystem::remove(path);
    // With the file gone the read must fail, and its message must name the file.
    EXPECT_FALSE(RgbaImage::ReadPng(path, b, error));
    EXPECT_NE(error.find(path.filename().string()), std::string::npos);
    // An image with no pixels is refused rather than written as an empty file.
    EXPECT_FALSE(RgbaImage().WritePng(path, error));
}

TEST(MixerAudioSinkTest, ClipsBecomeStereoSixteenBitAtThePitch) {
    AudioClip mono("m", 1, {0.f, 0.5f, -1.f, 2.f});
    std::vector<int16_t> s = MixerAudioSink::Convert(mono, 1.f);
    // Four mono samples become four stereo frames, eight numbers; s[2] and s[3] are the left and
    // right of the second frame.
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[2], s[3]);    // both ears hear a mono clip
    // The scale is 32767 in both directions: 0.5 gives 16383.5, rounded to 16384, and -1 gives
    // -32767 rather than -32768.
    EXPECT_EQ(s[2], 16384);   // 0.5
    EXPECT_EQ(s[4], -32767);  // -1
    EXPECT_EQ(s[6], 32767);   // clipped, not wrapped
    AudioClip stereo("s", 2, std::vector<float>(200, 0.25f));
    // 200 interleaved samples are 100 stereo frames; at pitch 2 they shrink to 50 frames, which is
    // 100 samples again.
    EXPECT_EQ(MixerAudioSink::Convert(stereo, 2.f).size(), 100u);  // twice the speed, half long
    EXPECT_TRUE(MixerAudioSink::Convert(AudioClip("e", 1, {}), 1.f).empty());
}

TEST(AdOverlayTest, EachWayOutReportsOnce) {
    struct Case {
        AdKind kind;
        float watch;  // seconds before the close button is hit
        AdViewerOutcome expected;
    };
    // Each ad runs for 5 seconds, so a watch of exactly 5 already counts as seen to the end.
    // Closing before that gives ClosedEarly for a rewarded ad but Skipped for an interstitial.
    const Case cases[] = {
        {AdKind::Rewarded, 5.f, AdViewerOutcome::WatchedToEnd},
        {AdKind::Rewarded, 1.f, AdViewerOutcome::ClosedEarly},
        {AdKind::Interstitial, 0.5f, AdViewerOutcome::Skipped},
        {AdKind::AppOpen, 9.f, AdViewerOutcome::WatchedToEnd},
    };
    const Vector2 display(360.f, 640.f);
    for (const Case& c : cases) {
        AdOverlay overlay;
        std::vector<AdViewerOutcome> got;
        overlay.Show(c.kind, 5.f, [&](AdViewerOutcome o) { got.push_back(o); });
        overlay.Advance(c.watch);
        Vector2 min, max;
        // The button's place depends on the display size, so the test asks for it instead of
        // fixing coordinates; PointerUp must get the same size.
        overlay.CloseButton(display, min, max);
        Vector2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        // A tap on the card does nothing.
        EXPECT_TRUE(overlay.PointerDown(Vector2(180.f, 320.f)));
        // True means the overlay took the event: taps beside the button are swallowed, so they
        // don't reach the game underneath.
        EXPECT_TRUE(overlay.PointerUp(Vector2(180.f, 320.f), display));
        EXPECT_TRUE(got.empty());
        overlay.PointerDown(centre);
        overlay.PointerUp(centre, display);
        overlay.Finish(AdViewerOutcome::Skipped);  // too late: already reported
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], c.expected);
        EXPECT_FALSE(overlay.active());
        EXPECT_FALSE(overlay.PointerDown(centre));  // the pointer is the game's again
    }
}

TEST(AdOverlayTest, ANewAdEndsTheOneShowing) {
    AdOverlay overlay;
    std::vector<AdViewerOutcome> first, second;
    overlay.Show(AdKind::Interstitial, 5.f, [&](AdViewerOutcome o) { first.push_back(o); });
    // Show ends the ad on screen first, so its callback hears Skipped and no caller is left
    // waiting.
    overlay.Show(AdKind::Rewarded, NAN, [&](AdViewerOutcome o) { second.push_back(o); });
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], AdViewerOutcome::Skipped);
    EXPECT_EQ(overlay.remaining(), 0.f);  // a bad duration reads as none
    // Having no time left does not report anything by itself; the second ad stays up.
    EXPECT_TRUE(second.empty());
}

TEST(ConsentOverlayTest, EachButtonAnswersOnceAndElsewhereNothing) {
    const Vector2 display(360.f, 640.f);
    Vector2 aMin, aMax, rMin, rMax;
    ConsentOverlay::Buttons(display, aMin, aMax, rMin, rMax);
    const Vector2 accept = (aMin + aMax) * 0.5f, refuse = (rMin + rMax) * 0.5f;
    struct Case {
        const char* name;
        Vector2 at;
        int answers;
        bool agreed;
    };
    for (const Case& c : {Case{"accept", accept, 1, true}, Case{"refuse", refuse, 1, false},
                          Case{"card", Vector2(180.f, 300.f), 0, false}}) {
        SCOPED_TRACE(c.name);
        ConsentOverlay form;
        int answers = 0;
        bool agreed = false;
        form.Show([&](bool a) {
            ++answers;
            agreed = a;
        });
        EXPECT_TRUE(form.active());
        EXPECT_TRUE(form.PointerDown(c.at));
        EXPECT_TRUE(form.PointerUp(c.at, display));
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(agreed, c.agreed);
        // An answer closes the form, while a tap on the card leaves it open.
        EXPECT_EQ(form.active(), c.answers == 0);
        form.PointerDown(accept);
        form.PointerUp(accept, display);
        // The total is 1 in all three cases, for different reasons: after a button the form is
        // closed and ignores this tap, while after the card this is the first tap that answers.
        EXPECT_EQ(answers, 1) << "never answers twice";
    }
    // A release without its press on the card (a drag that began elsewhere) answers nothing.
    ConsentOverlay form;
    int answers = 0;
    form.Show([&](bool) { ++answers; });
    // The release is still swallowed while the form is up, though it answers nothing.
    EXPECT_TRUE(form.PointerUp(accept, display));
    EXPECT_EQ(answers, 0);
    // A second question refuses the first rather than leaving it unanswered.
    bool first = true;
    // The flag starts as true, so only a refusal sent to the first callback can turn it false.
    ConsentOverlay twice;
    twice.Show([&](bool a) { first = a; });
    twice.Show([](bool) {});
    EXPECT_FALSE(first);
}

// Letters and digits are tested at both ends of their runs. SDL places the scancode for 0 after
// the one for 9, so zero can't be reached by counting up from 0 to 9.
TEST(DesktopKeysTest, BackKeysAndLetters) {
    EXPECT_EQ(DesktopApp::KeyFromScancode(SDL_SCANCODE_ESCAPE), KeyCode::Escape);
    EXPECT_EQ(DesktopApp::KeyFromScancode(SDL_SCANCODE_AC_BACK), KeyCode::Escape);
    EXPECT_EQ(DesktopApp::KeyFromScancode(SDL_SCANCODE_A), KeyCode::A);
    EXPECT_EQ(DesktopApp::KeyFromScancode(SDL_SCANCODE_Z), KeyCode::Z);
    EXPECT_EQ(DesktopApp::KeyFromScancode(SDL_SCANCODE_0), KeyCode::Alpha0);
    EXPECT_EQ(DesktopApp::KeyFromScancode(SDL_SCANCODE_9), KeyCode::Alpha9);
    EXPECT_EQ(DesktopApp::KeyFromScancode(SDL_SCANCODE_F12), KeyCode::F12);
    EXPECT_EQ(DesktopApp::KeyFromScancode(SDL_SCANCODE_CAPSLOCK), std::nullopt);
}

class ReplayScriptTest : public DesktopTest {
protected:
    // The path is the same for every call within a test, so a second call overwrites the first
    // script: load one before writing the next. The temporary stream closes at the end of its
    // statement, so the text is on disk before the path is returned.
    std::filesystem::path Write(const std::string& text) {
        auto p = UniqueTempPath("replay.json");
        std::ofstream(p) << text;
        return p;
    }
};

TEST_F(ReplayScriptTest, BadFilesAreRefusedWithTheirFault) {
    // A list nested 100,000 deep must be refused with a message; a parser that recursed that far
    // could exhaust the stack.
    const std::string deep =
        R"({"steps": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Pairs a script with a piece of the expected error, mostly the path of the faulty value, such
    // as /steps/0 for the first step. The number 1e400 is too large for a double and so counts as
    // invalid JSON. The last entry points into the string above, which must outlive this table.
    const std::pair<const char*, const char*> cases[] = {
        {"[1, 2]", "one object"},
        {R"({"seed": -3})", "/seed"},
        {R"({"scene": 4})", "/scene"},
        {R"({"steps": [5]})", "/steps/0"},
        {"{ not json", "replay.json: not valid JSON"},
        {R"({"seed": 1e400})", "replay.json: not valid JSON"},
        {R"({"seed": "x"})", "/seed"},
        {R"({"steps": 5})", "/steps: expected a list"},
        {R"({"prefs": 5})", "/prefs: expected an object"},
        {deep.c_str(), "nested deeper than"},
    };
    for (auto [text, fault] : cases) {
        ReplayScript r;
        std::string error;
        EXPECT_FALSE(r.Load(Write(text), error)) << text;
        EXPECT_NE(error.find(fault), std::string::npos) << text << " → " << error;
    }
    ReplayScript r;
    std::string error;
    EXPECT_FALSE(r.Load("/nonexistent/replay.json", error));
}

// The Demo's press script, replayed: the press lands through the real hit test after the
// waited frames, and non-input steps are passed over.
TEST_F(ReplayScriptTest, StepsRunOnTheirFrames) {
    ReplayScript r;
    std::string error;
    // Loading only reads the script: the preferences wait for ApplyPrefs, and the scene is loaded
    // by the test itself.
    ASSERT_TRUE(r.Load(Write(R"({
        "seed": 4, "scene": "Demo", "prefs": {"Coin": {"int": 40}},
        "steps": [ {"frames": 2}, {"press": "/Canvas/Reverse"}, {"expect": {"x": 1}},
                   {"key": "Escape"}, {"frames": 1}, {"press": "/Nowhere"} ] })"),
                       error))
        << error;
    EXPECT_EQ(r.seed(), 4u);
    EXPECT_EQ(r.scene(), "Demo");
    ASSERT_TRUE(r.ApplyPrefs(error)) << error;
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 40);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Demo"));
    auto* right =
        SceneManager::GetActiveScene().GetRootGameObjects().front()->transform()->Find("Right");
    ASSERT_NE(right, nullptr);
    Component* spinner = right->gameObject()->GetComponentByTypeName("Spinner");
    ASSERT_NE(spinner, nullptr);
    // The field is found by name through the type registry, so the test needs no header for the
    // component; the value is compared as JSON.
    const TypeInfo* info = Registry::Get().Find("Spinner");
    const FieldInfo* field = info->FindField("degreesPerSecond");
    Json start = ValueCodec::Write(*field->type, field->address(spinner));

    bool escapeSeen = false;
    // Frames 0 and 1 use up the first wait and the press comes in frame 2. Six frames leave room
    // for the key, the second wait and the last press, whose target does not exist yet does not
    // keep the script from finishing.
    for (int frame = 0; frame < 6; ++frame) {
        // Advance goes before Tick so that the tick of the same frame sees the input it feeds in.
        r.Advance();
        Engine::Get().Tick(DesktopApp::kFixedFrame);
        // GetKeyDown holds only for the frame of the press, so the result is collected over the
        // whole loop.
        escapeSeen = escapeSeen || Input::GetKeyDown(KeyCode::Escape);
        Json now = ValueCodec::Write(*field->type, field->address(spinner));
        // Frames 0 and 1 are the waited ones; the press runs before frame 2's tick.
        EXPECT_EQ(now == start, frame < 2) << "frame " << frame;
    }
    EXPECT_TRUE(escapeSeen);
    EXPECT_TRUE(r.finished());
    // BootOnce sets up one settings store for the whole binary, not one per test, so the key is
    // taken out again here.
    PlayerPrefs::DeleteKey("Coin");
}
