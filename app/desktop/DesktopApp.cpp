/*
 * Opens a window or a hidden offscreen target, runs the game in it frame by frame, and can save a
 * screenshot or print benchmark figures. Main boots the game, opens the app, installs the
 * bindings, loads a scene and loops over Frame, then closes the app before shutting the game down.
 * Frame hands out events, ticks the engine, renders the scene and lays the interface and overlays
 * on top with ImGui. UpdateScreenSize sets the view's left edge and width, which pointer mapping
 * and drawing share, so both must use the same values.
 */
#include "app/desktop/DesktopApp.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include "app/desktop/Gl.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <vector>

#include "app/desktop/AdOverlay.h"
#include "app/desktop/BrowserUrlOpener.h"
#include "app/desktop/ConsentOverlay.h"
#include "app/desktop/FormsSheet.h"
#include "app/desktop/Inspector.h"
#include "app/desktop/LogVibrator.h"
#include "app/desktop/MixerAudioSink.h"
#include "app/desktop/ProceduralMotion.h"
#include "app/desktop/ReplayScript.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/UiRenderer.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/GameBoot.h"
#include "platform/ads/AdSimulationSystem.h"
#include "platform/consent/SimulatedConsentSdk.h"
#include "platform/device/Vibrator.h"

namespace {
using Clock = std::chrono::steady_clock;
float Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<float, std::milli>(b - a).count();
}
}  // namespace

// The flags and non-null handles record which steps of Open and InstallBindings have run, so Close
// and UninstallBindings can undo just those, even after an Open that failed halfway.
struct DesktopApp::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool sdlVideo = false;
    bool imgui = false;
    bool offscreen = false;
    int width = 0, height = 0;  // offscreen size
    // In a windowed run fbo stays 0, which OpenGL takes as the window's own framebuffer, so Frame
    // and Capture bind it without asking which mode they are in.
    unsigned fbo = 0, colorRb = 0, depthRb = 0;
    SceneRenderer scene;
    UiRenderer ui;
    UiFonts fonts;
    Inspector inspector;
    AdOverlay ads;
    ConsentOverlay consentForm;
    MixerAudioSink audio;
    LogVibrator vibrator;
    BrowserUrlOpener browser;
    bool bindings = false;
    bool adOverlayInstalled = false;
    bool quit = false;
    // Set when an overlay took the press, so the release is kept from the game even if the back
    // key ended the ad in between.
    bool pointerToOverlay = false;
#ifdef __EMSCRIPTEN__
    GlDialect dialect{GlDialect::Flavour::Es};  // WebGL2
#else
    GlDialect dialect;
#endif
    // The game's portrait view inside a wider window: its left edge and width, in drawable
    // pixels, with bars beside it.
    int viewX = 0, viewWidth = 0, drawableWidth = 0, drawableHeight = 0;
    // Events not yet handed out (see Frame).
    std::deque<SDL_Event> pendingEvents;
    std::vector<ProceduralMotion::PosedPart> posedParts;
    Clock::time_point lastFrame = Clock::now();
};

DesktopApp::DesktopApp() : impl_(std::make_unique<Impl>()) {}
DesktopApp::~DesktopApp() {
    Close();
}

std::string DesktopApp::NoDisplayMessage(const std::string& reason) {
    return "chitin: no display to open a window on (" + reason +
           ").\n"
           "To play without a window, run the headless game instead:\n"
           "    build/bin/chitin-sim play\n"
           "(until the autoplay bot lands: build/bin/chitin-sim run --scene InsectScene --seconds "
           "30)\n"
           "Screenshots work without an X server too: SDL_VIDEODRIVER=offscreen build/bin/chitin "
           "--screenshot shot.png --frames 60\n";
}

bool DesktopApp::Open(int width, int height, bool offscreen, bool vsync, std::string& error) {
    Impl& s = *impl_;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set at once, because the failure paths below call Close, which uses this flag to decide
    // whether to quit the video subsystem.
    s.sdlVideo = true;
    // With no display SDL falls back to its offscreen driver; a window nobody can see is no
    // way to play, unless that driver was asked for (screenshots, tests, scripted runs).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER unset and SDL settling on "offscreen", a windowed Open fails here; with
    // the variable set to "offscreen" the names match and it goes on.
    const bool invisible =
        driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    if (!offscreen && invisible && !(asked && std::string(asked) == driver)) {
        error = "no X11 or Wayland display found";
        Close();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they have to come
    // first. The request is OpenGL ES 3.0 or core 3.3, by dialect.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        s.dialect.es() ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, s.dialect.es() ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Touches already arrive as the mouse (SDL's default); the game has one pointer.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    s.window = SDL_CreateWindow("Chitin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    if (!s.window) {
        error = SDL_GetError();
        Close();
        return false;
    }
    s.gl = SDL_GL_CreateContext(s.window);
    if (!s.gl) {
        error = std::string(s.dialect.Name()) + " context: " + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.gl);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    s.offscreen = offscreen;
    s.width = width;
    s.height = height;
    // OpenGL does not promise the contents of a hidden window's own framebuffer, so an offscreen
    // run draws into colour and depth buffers of its own, fixed at the requested size.
    if (offscreen) {
        glGenFramebuffers(1, &s.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
        glGenRenderbuffers(1, &s.colorRb);
        glBindRenderbuffer(GL_RENDERBUFFER, s.colorRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.colorRb);
        glGenRenderbuffers(1, &s.depthRb);
        glBindRenderbuffer(GL_RENDERBUFFER, s.depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depthRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "offscreen framebuffer incomplete";
            Close();
            return false;
        }
    }
    // Comes after the context is made current, since GL calls need one.
    if (!s.scene.Init(s.dialect, error)) {
        Close();
        return false;
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Nothing between here and the two backend inits returns early, so this one flag covers the
    // context and both backends in Close.
    s.imgui = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini left in the player's working folder
    ImGui::StyleColorsDark();
    if (!UiRenderer::LoadFonts(s.fonts))
        Debug::LogWarning("ui font {} missing; using the built-in font", CHITIN_UI_FONT);
    io.FontDefault = nullptr;
    // The inspector uses a smaller copy of the same face.
    ImGui::GetStyle().ScaleAllSizes(1.f);
    io.FontGlobalScale = 15.f / UiRenderer::kBakedFontSize;
    s.ui.SetFonts(s.fonts);
    ImGui_ImplSDL2_InitForOpenGL(s.window, s.gl);
    ImGui_ImplOpenGL3_Init(s.dialect.ImGuiGlslVersion());
    // The scene is loaded before the first Frame, so Screen needs its size and density by now
    // rather than at the first resize event.
    UpdateScreenSize();
    // Restarted so the time spent opening the window is not counted in the first frame's real
    // time.
    s.lastFrame = Clock::now();
    return true;
}

// Takes effect only if called before Open, which reads the dialect for the context attributes, the
// scene renderer and the ImGui shaders.
void DesktopApp::SetGlDialect(const GlDialect& dialect) {
    impl_->dialect = dialect;
}

// Undoes Open from the last step to the first: GL objects must go while their context exists, and
// the context before its window. Each step checks and clears its own mark, so a second call, such
// as the destructor's after Main's, does nothing.
void DesktopApp::Close() {
    Impl& s = *impl_;
    UninstallBindings();
    if (s.imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        s.imgui = false;
    }
    if (s.gl) {
        // The renderer is a member that outlives the context, so its destructor is run here while
        // the context still exists. Impl will destroy the member again at its own end, so a fresh
        // object has to be built in its place.
        s.scene.~SceneRenderer();
        new (&s.scene) SceneRenderer();
        if (s.fbo) {
            glDeleteFramebuffers(1, &s.fbo);
            glDeleteRenderbuffers(1, &s.colorRb);
            glDeleteRenderbuffers(1, &s.depthRb);
            s.fbo = s.colorRb = s.depthRb = 0;
        }
        SDL_GL_DeleteContext(s.gl);
        s.gl = nullptr;
    }
    if (s.window) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (s.sdlVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s.sdlVideo = false;
    }
}

void DesktopApp::InstallBindings(bool adOverlay) {
    Impl& s = *impl_;
    std::string error;
    // A missing audio device is not an error: the sink is left unset and the game goes on.
    if (s.audio.Open(error)) {
        AudioSystem::Instance().SetSink(&s.audio);
    } else {
        Debug::LogWarning("no audio device ({}); playing silent", error);
    }
    Vibrator::Install(&s.vibrator);
    Application::SetUrlOpener(&s.browser);
    // Main asks for the overlays in interactive runs alone; captures and replays go without them.
    if (adOverlay) {
        AdSimulationSystem::Instance().SetPresenter(&s.ads);
        AdSimulationSystem::Instance().consent().SetFormPresenter(&s.consentForm);
        s.adOverlayInstalled = true;
    }
    s.bindings = true;
}

void DesktopApp::UninstallBindings() {
    Impl& s = *impl_;
    if (!s.bindings) return;
    if (s.adOverlayInstalled) {
        // An open ad or question is ended while the presenters are still in place, so its waiting
        // callback gets an answer instead of being left hanging. Both calls do nothing when
        // nothing is open.
        s.ads.Finish(AdViewerOutcome::ClosedEarly);
        s.consentForm.Answer(false);
        AdSimulationSystem::Instance().SetPresenter(nullptr);
        AdSimulationSystem::Instance().consent().SetFormPresenter(nullptr);
        s.adOverlayInstalled = false;
    }
    // Detached only if it is still the current sink, so one set by other code stays. This comes
    // before Close so that the audio system does not keep pointing at a closed sink.
    if (&AudioSystem::Instance().sink() == &s.audio) AudioSystem::Instance().SetSink(nullptr);
    s.audio.Close();
    Vibrator::Install(nullptr);
    Application::SetUrlOpener(nullptr);
    s.bindings = false;
}

void DesktopApp::SetInspectorVisible(bool visible) {
    impl_->inspector.visible = visible;
}

// Takes a scene name or a build index and resolves an index to its name first. An empty string
// means index 0. On failure error holds the text to show.
bool DesktopApp::LoadScene(const std::string& nameOrIndex, std::string& error) {
    std::string name = nameOrIndex;
    int index = -1;
    if (nameOrIndex.empty()) {
        index = 0;
    } else {
        auto r =
            std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
        // The whole string has to be a number to count as an index: "3" is index 3, while "3a"
        // stops at the letter and is looked up as a name. A number too large for int is also
        // treated as a name.
        if (r.ec != std::errc() || r.ptr != nameOrIndex.data() + nameOrIndex.size()) index = -1;
    }
    if (index >= 0) {
        const std::string* n = BuildList::NameAt(index);
        if (!n) {
            error = "no scene at build index " + std::to_string(index) +
                    " (content/build.json lists " + std::to_string(BuildList::Scenes().size()) +
                    ")";
            return false;
        }
        name = *n;
    }
    std::vector<std::string> errors;
    if (!SceneManager::LoadSceneNow(name, LoadSceneMode::Single, &errors)) {
        error =
            "cannot load scene \"" + name + "\"" + (errors.empty() ? "" : ": " + errors.front());
        return false;
    }
    return true;
}

// Works out where the portrait view sits in the drawable and tells the game about that view, not
// the whole window. At 1920x1080 widest is 607, so the view is 607 wide and starts at x 656. A
// 720x1280 window is filled, with viewX 0.
void DesktopApp::UpdateScreenSize() {
    Impl& s = *impl_;
    int w = s.width, h = s.height;
    // Offscreen the size is that of the framebuffer made in Open, whatever the hidden window
    // reports.
    if (!s.offscreen) SDL_GL_GetDrawableSize(s.window, &w, &h);
    s.drawableWidth = w;
    s.drawableHeight = h;
    // A phone game stays portrait: a window wider than 9:16 shows the game in the middle with
    // bars beside it, rather than squeezing its interface sideways.
    const int widest = std::max(1, (h * 9) / 16);
    s.viewWidth = std::min(w, widest);
    s.viewX = (w - s.viewWidth) / 2;
    Screen::SetSize(s.viewWidth, h);
    // The game is laid out for a 720-pixel-wide phone at 320 dpi; keep that density at any
    // window size so drags and thresholds feel the same.
    Screen::SetDpi(Screen::kDefaultDpi * static_cast<float>(std::max(1, s.viewWidth)) / 720.f);
}

// viewX is in drawable pixels and ImGui works in its own units: at a framebuffer scale of 2, 656
// pixels become 328 units. The lower bound keeps a scale of 0 from dividing by zero.
float DesktopApp::ViewOffset() const {
    const ImGuiIO& io = ImGui::GetIO();
    return static_cast<float>(impl_->viewX) / std::max(io.DisplayFramebufferScale.x, 1e-3f);
}

// The view's size in ImGui units. Bars stand only at the sides, so the height is the full display
// height.
Vector2 DesktopApp::ViewDisplay() const {
    const ImGuiIO& io = ImGui::GetIO();
    return Vector2(
        static_cast<float>(impl_->viewWidth) / std::max(io.DisplayFramebufferScale.x, 1e-3f),
        io.DisplaySize.y);
}

// Maps SDL's window coordinates, y down from the top, to view pixels with y up from the bottom.
// With a 960x540 window, a 1920x1080 drawable and viewX 656, (480, 135) becomes (304, 810). A
// point on the left bar gets a negative x.
Vector2 DesktopApp::ToScreenPixels(int x, int y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    SDL_GL_GetDrawableSize(impl_->window, &dw, &dh);
    float sx = static_cast<float>(dw) / std::max(1, ww),
          sy = static_cast<float>(dh) / std::max(1, wh);
    return Vector2(static_cast<float>(x) * sx - static_cast<float>(impl_->viewX),
                   static_cast<float>(dh) - static_cast<float>(y) * sy);
}

// The three ranges rely on letters, digits 1 to 9 and F1 to F12 being consecutive in both
// enumerations. SDL places 0 after 9, so it has a case of its own. Scancodes name key positions,
// so the player's keyboard layout does not change the result.
std::optional<KeyCode> DesktopApp::KeyFromScancode(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;  // the phone's back key
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        default:
            return std::nullopt;
    }
}

// ImGui sees the event first, then it goes to one taker. For the pointer the order is consent
// form, ad, inspector, game, with the form first because Frame draws it over the ad.
void DesktopApp::HandleEvent(const SDL_Event& e) {
    Impl& s = *impl_;
    ImGui_ImplSDL2_ProcessEvent(&e);
    InputFeed& feed = InputSystem::Instance().feed();
    const ImGuiIO& io = ImGui::GetIO();
    // Overlays want ImGui units from the view's top-left corner, which SDL's window coordinates
    // match apart from the bar, so only the offset is taken off. The game's own points go through
    // ToScreenPixels instead.
    auto toOverlay = [&](int x, int y) {
        return Vector2(static_cast<float>(x) - ViewOffset(), static_cast<float>(y));
    };
    switch (e.type) {
        case SDL_QUIT:
            s.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateScreenSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Held input is cancelled before the game hears of the lost focus, because its
                    // release may go to another window and never arrive here.
                    feed.CancelAll();
                    Application::SetApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::SetApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::SetApplicationPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Application::SetApplicationPause(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (s.consentForm.active()) {
                s.pointerToOverlay = s.consentForm.PointerDown(toOverlay(e.button.x, e.button.y));
                break;
            }
            if (s.ads.active()) {
                s.pointerToOverlay = s.ads.PointerDown(toOverlay(e.button.x, e.button.y));
                break;
            }
            if (s.inspector.visible && io.WantCaptureMouse) break;
            Vector2 p = ToScreenPixels(e.button.x, e.button.y);
            // A left press goes to both the input feed and the interface, and its release below
            // must reach both too. Right is button 1; middle and extra buttons all become 2.
            if (e.button.button == SDL_BUTTON_LEFT) {
                feed.PointerDown(p);
                s.ui.PointerDown(p);
            } else {
                feed.MouseButtonDown(e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
            }
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (s.consentForm.active()) {
                s.consentForm.PointerUp(toOverlay(e.button.x, e.button.y), ViewDisplay());
                s.pointerToOverlay = false;
                break;
            }
            // If the ad was ended between press and release, its PointerUp ignores the call, and
            // the break still keeps the release from the game.
            if (s.pointerToOverlay || s.ads.active()) {
                s.ads.PointerUp(toOverlay(e.button.x, e.button.y), ViewDisplay());
                s.pointerToOverlay = false;
                break;
            }
            Vector2 p = ToScreenPixels(e.button.x, e.button.y);
            // An up is always delivered, so a press that began in the game never sticks.
            if (e.button.button == SDL_BUTTON_LEFT) {
                feed.PointerUp(p);
                s.ui.PointerUp();
            } else {
                feed.MouseButtonUp(e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (s.ads.active() || s.consentForm.active()) break;
            if (s.inspector.visible && io.WantCaptureMouse) break;
            feed.PointerMove(ToScreenPixels(e.motion.x, e.motion.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives the game one KeyDown and a held F1
            // toggles the inspector once.
            if (e.key.repeat) break;
            const int sc = e.key.keysym.scancode;
            // Both press and release of F1 stop here, so the game does not see that key.
            if (sc == SDL_SCANCODE_F1) {
                if (e.type == SDL_KEYDOWN) s.inspector.visible = !s.inspector.visible;
                break;
            }
            // Keys typed into the inspector stay there; a release always reaches the game, so a
            // key held before the inspector took the keyboard never sticks.
            if (s.inspector.visible && io.WantCaptureKeyboard && e.type == SDL_KEYDOWN) break;
            if (s.ads.active()) {
                // Back closes an ad the way the phone's back key does: early.
                if (e.type == SDL_KEYDOWN && KeyFromScancode(sc) == KeyCode::Escape)
                    s.ads.Finish(AdViewerOutcome::ClosedEarly);
                break;
            }
            if (auto key = KeyFromScancode(sc)) {
                if (e.type == SDL_KEYDOWN) {
                    feed.KeyDown(*key);
                } else {
                    feed.KeyUp(*key);
                }
            }
            break;
        }
        default:
            break;
    }
}

// Runs one frame and returns false once the window, the application or the engine has asked to
// quit. dt drives the engine; real time is measured separately, because the caller may clamp dt or
// fix it.
bool DesktopApp::Frame(float dt) {
    Impl& s = *impl_;
    const Clock::time_point start = Clock::now();
    const float real = Ms(s.lastFrame, start) / 1000.f;
    s.lastFrame = start;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        s.pendingEvents.push_back(e);
    // ImGui 1.86 reads the buttons and keys once a frame, so a click or key press that starts
    // and ends within one frame never reaches the inspector: while it is open, one press or
    // release is handed out per frame and the rest wait for the next.
    bool changed = false;
    while (!s.pendingEvents.empty()) {
        const SDL_Event next = s.pendingEvents.front();
        const bool change = next.type == SDL_MOUSEBUTTONDOWN || next.type == SDL_MOUSEBUTTONUP ||
                            next.type == SDL_KEYDOWN || next.type == SDL_KEYUP;
        // Tested before the pop, so the held-back event stays at the front. With a press, a move
        // and a release queued and the inspector open, this frame handles press and move, the next
        // one the release. With the inspector closed the whole queue is emptied.
        if (change && changed && s.inspector.visible) break;
        changed = changed || change;
        s.pendingEvents.pop_front();
        HandleEvent(next);
    }
    // Offscreen the ad clock follows dt, so a countdown takes the same number of frames however
    // fast they are drawn.
    s.ads.Advance(s.offscreen ? dt : real);

    const Clock::time_point t0 = Clock::now();
    Engine::Get().Tick(dt);
    const Clock::time_point t1 = Clock::now();

    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    // The pose is put on for this one render and taken off straight after, so the next Tick starts
    // from the parts as the game left them.
    ProceduralMotion::PoseParts(s.posedParts);
    s.scene.Render(s.viewX, Screen::width(), Screen::height());
    ProceduralMotion::RestoreParts(s.posedParts);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The SDL backend's NewFrame has just filled in the hidden window's size. It is overwritten
    // here, before ImGui::NewFrame reads it, so the interface matches the framebuffer.
    if (s.offscreen) {
        io.DisplaySize = ImVec2(static_cast<float>(s.width), static_cast<float>(s.height));
        io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    }
    ImGui::NewFrame();
    Vector2 scale(io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y);
    ImDrawList* bg = ImGui::GetBackgroundDrawList();
    // Everything up to the inspector goes into the background list, which ImGui draws beneath its
    // windows. The bars come after the interface and cover whatever it drew beyond the view's
    // edges.
    s.ui.Draw(bg, scale, static_cast<float>(s.viewX) / scale.x);
    if (s.viewX > 0) {
        const float barRight = static_cast<float>(s.viewX) / scale.x;
        const float barLeft = static_cast<float>(s.viewX + s.viewWidth) / scale.x;
        bg->AddRectFilled(ImVec2(0.f, 0.f), ImVec2(barRight, io.DisplaySize.y), IM_COL32_BLACK);
        bg->AddRectFilled(ImVec2(barLeft, 0.f), io.DisplaySize, IM_COL32_BLACK);
    }
    // Ads cover the game's view, not the bars: drawn for a view-sized display, then moved.
    const int adVertices = bg->VtxBuffer.Size;
    s.ads.Draw(bg, s.fonts.bold ? s.fonts.bold : ImGui::GetFont(), ViewDisplay());
    s.consentForm.Draw(bg, s.fonts.bold ? s.fonts.bold : ImGui::GetFont(), ViewDisplay());
    // Moves just the vertices the overlays added, from x 0 to the view's left edge; the interface
    // and bars before adVertices are already in place. HandleEvent takes the same offset off the
    // pointer, so buttons are pressed where they appear.
    for (int i = adVertices; i < bg->VtxBuffer.Size; ++i)
        bg->VtxBuffer[i].pos.x += ViewOffset();
    s.inspector.Draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    const Clock::time_point t2 = Clock::now();
    // Offscreen, waiting for the rasteriser stands in for the present, so frame figures count
    // the drawing llvmpipe does on the CPU.
    if (s.offscreen) {
        glFinish();
    } else {
        SDL_GL_SwapWindow(s.window);
    }
    const Clock::time_point t3 = Clock::now();

    // gameMs covers the engine tick alone, renderMs the scene and ImGui work, and frameMs the
    // whole call with event handling and the present or glFinish. In a window with vsync, frameMs
    // may thus include waiting for the display.
    timings_.gameMs = Ms(t0, t1);
    timings_.renderMs = Ms(t1, t2);
    timings_.frameMs = Ms(start, t3);
    // Recorded after the inspector has drawn, so these figures can first show in the next frame.
    s.inspector.RecordFrame(timings_.gameMs, timings_.renderMs, timings_.frameMs);
    return !(s.quit || Application::quitRequested() || Engine::Get().quitRequested());
}

// Reads back what the last Frame drew, interface included. Main captures from offscreen runs,
// where the framebuffer keeps its contents after Frame returns.
RgbaImage DesktopApp::Capture() {
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
    glFinish();
    return RgbaImage::CaptureFramebuffer(impl_->drawableWidth, impl_->drawableHeight);
}

namespace {
struct BenchFigures {
    std::vector<float> frame, game;
};

// Takes its own copy because it sorts. The index is rounded to the nearest entry: for 60 values
// and p 0.95, 0.95 * 59 + 0.5 = 56.55 gives index 56, the 57th smallest. No values give 0.
float Percentile(std::vector<float> v, double p) {
    if (v.empty()) return 0.f;
    std::sort(v.begin(), v.end());
    size_t i =
        std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// Returns the exit code: 0 when all three goals are met, otherwise 1. With 60 frames, 57 within
// 33.3 ms is exactly 95% and passes, while 56 is 93.3% and fails. A run without frames has a share
// of 0 and misses the goal.
int PrintBench(const BenchFigures& b, float coldStartMs) {
    long within =
        std::count_if(b.frame.begin(), b.frame.end(), [](float ms) { return ms <= 33.3f; });
    double share = b.frame.empty()
                       ? 0.0
                       : 100.0 * static_cast<double>(within) / static_cast<double>(b.frame.size());
    float gameP99 = Percentile(b.game, 0.99);
    bool ok = share >= 95.0 && gameP99 <= 2.f && coldStartMs <= 400.f;
    std::printf("desktop bench: %zu frames at %dx%d\n", b.frame.size(), Screen::width(),
                Screen::height());
    std::printf("  frame CPU ms  p50 %.2f  p95 %.2f  p99 %.2f  max %.2f\n",
                Percentile(b.frame, 0.5), Percentile(b.frame, 0.95), Percentile(b.frame, 0.99),
                Percentile(b.frame, 1.0));
    std::printf("  frames within 33.3 ms: %.1f%%   (goal >= 95%%)  %s\n", share,
                share >= 95.0 ? "ok" : "MISSED");
    std::printf("  game CPU per frame p99 %.3f ms   (goal <= 2 ms)  %s\n", gameP99,
                gameP99 <= 2.f ? "ok" : "MISSED");
    std::printf("  cold start to first drawn frame %.0f ms   (goal <= 400 ms)  %s\n", coldStartMs,
                coldStartMs <= 400.f ? "ok" : "MISSED");
    return ok ? 0 : 1;
}
}  // namespace

// Uses an offscreen app of its own, so Main calls it before creating one, but after booting the
// game. Returns 3 when no GL target can be opened, 2 when building, rendering or writing the sheet
// fails, and 0 otherwise.
int DesktopApp::WriteFormsSheet(const std::string& file) {
    std::string error;
    DesktopApp app;
    if (!app.Open(FormsSheet::kWidth, FormsSheet::kHeight, /*offscreen=*/true, /*vsync=*/false,
                  error)) {
        std::fputs(NoDisplayMessage(error).c_str(), stderr);
        return 3;
    }
    int code = 0;
    if (!FormsSheet::Build(error)) {
        std::fprintf(stderr, "chitin: %s\n", error.c_str());
        code = 2;
    } else if (!FormsSheet::Render(app).WritePng(file, error)) {
        std::fprintf(stderr, "chitin: %s\n", error.c_str());
        code = 2;
    } else {
        std::printf("chitin: wrote %s (%d forms)\n", file.c_str(), FormsSheet::kForms);
    }
    app.Close();
    return code;
}

// Runs the program and returns its exit code: 0 for success, 1 for missed benchmark goals, 2 for a
// replay, boot, scene or output failure, 3 when no display can be opened. Once Boot has succeeded,
// each return is preceded by GameBoot::Shutdown.
int DesktopApp::Main(const DesktopOptions& o, Clock::time_point processStart) {
    const bool capture = !o.screenshot.empty() || o.benchFrames > 0 || !o.formsSheet.empty();
    ReplayScript replay;
    std::string error;
    if (!o.replay.empty() && !replay.Load(o.replay, error)) {
        std::fprintf(stderr, "chitin: %s\n", error.c_str());
        return 2;
    }

    BootOptions boot;
    boot.contentDir = o.contentDir;
    boot.dataDir = o.dataDir;
    // A seed given in the options wins over the replay's. If both are 0, a capture falls back to 1
    // further down, so repeated captures start from the same seed.
    boot.seed = o.seed ? o.seed : replay.seed();
    // A data folder named in the options is used as it is, even for replays and captures.
    if (boot.dataDir.empty() && (!o.replay.empty() || capture)) {
        // Replays, screenshots and benchmarks start from clean settings and never touch the
        // player's own store.
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "chitin-desktop-XXXXXX").string();
        // mkdtemp writes the real folder name over the XXXXXX, so it needs a writable buffer, and
        // tmpl holds the finished path afterwards.
        if (!mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "chitin: cannot make a temporary data folder\n");
            return 2;
        }
        boot.dataDir = tmpl;
    }
    if (capture && !boot.seed) boot.seed = 1;
    if (!GameBoot::Boot(boot, error)) {
        std::fprintf(stderr, "chitin: %s\n", error.c_str());
        return 2;
    }
    // Placed after Boot and before the scene loads, so the scene starts with the replay's
    // settings.
    if (!replay.ApplyPrefs(error)) {
        std::fprintf(stderr, "chitin: %s: %s\n", o.replay.c_str(), error.c_str());
        GameBoot::Shutdown();
        return 2;
    }

    if (!o.formsSheet.empty()) {
        const int sheetCode = WriteFormsSheet(o.formsSheet);
        GameBoot::Shutdown();
        return sheetCode;
    }

    int code = 0;
    {
        // The block ends the app's life before GameBoot::Shutdown, so no window or binding
        // outlives the game's systems.
        DesktopApp app;
        if (o.gles) app.SetGlDialect(GlDialect(GlDialect::Flavour::Es));
        if (!app.Open(o.windowWidth, o.windowHeight, capture, o.vsync, error)) {
            std::fputs(NoDisplayMessage(error).c_str(), stderr);
            GameBoot::Shutdown();
            return 3;
        }
        app.InstallBindings(/*adOverlay=*/!capture && o.replay.empty());
        app.SetInspectorVisible(o.inspector);
        // The option wins over the replay's scene; if both are empty, LoadScene takes build index
        // 0.
        const std::string scene = !o.scene.empty() ? o.scene : replay.scene();
        if (!app.LoadScene(scene, error)) {
            std::fprintf(stderr, "chitin: %s\n", error.c_str());
            app.Close();
            GameBoot::Shutdown();
            return 2;
        }
        const bool scripted = capture || !o.replay.empty();
        BenchFigures bench;
        float coldStartMs = 0.f;
        // A benchmark's length wins over a screenshot's; with neither, -1 loops until something
        // asks to quit. With 300 benchmark frames and a screenshot, the picture shows the state
        // after the 300th.
        const int frames = o.benchFrames > 0 ? o.benchFrames : o.screenshot.empty() ? -1 : o.frames;
        auto last = Clock::now();
        for (int i = 0; frames < 0 || i < frames; ++i) {
            // Advanced before Frame, so input it feeds for this step is there when the engine
            // ticks.
            if (!o.replay.empty()) replay.Advance();
            float dt = kFixedFrame;
            if (!scripted) {
                auto now = Clock::now();
                // Scripted runs keep the fixed step, whatever the real speed. Here a stall is cut
                // to 0.1 s: after a 2 s hang the game moves on by a tenth of a second rather than
                // in one big jump.
                dt = std::clamp(Ms(last, now) / 1000.f, 0.f, 0.1f);
                last = now;
            }
            bool running = app.Frame(dt);
            // Taken after the first Frame returns, so it spans process start, boot, scene load and
            // the first present.
            if (i == 0) coldStartMs = Ms(processStart, Clock::now());
            if (o.benchFrames > 0) {
                bench.frame.push_back(app.lastTimings().frameMs);
                bench.game.push_back(app.lastTimings().gameMs);
            }
            // Checked after the figures are stored, so a benchmark that is quit early still counts
            // its last frame.
            if (!running) break;
        }
        if (!o.screenshot.empty()) {
            // Has to run before Close, which deletes the framebuffer being read.
            RgbaImage img = app.Capture();
            if (!img.WritePng(o.screenshot, error)) {
                std::fprintf(stderr, "chitin: %s\n", error.c_str());
                code = 2;
            } else {
                std::printf("chitin: wrote %s (%dx%d, %d frames)\n", o.screenshot.c_str(),
                            img.width, img.height, o.frames);
            }
        }
        if (o.benchFrames > 0) code = PrintBench(bench, coldStartMs);
        app.Close();
    }
    GameBoot::Shutdown();
    return code;
}
