/*
 * Draws simulated full-screen ads and banners over the game with ImGui and turns pointer presses
 * into an outcome for whoever asked for the ad. Show stores a callback and resets the clock,
 * Advance adds real seconds to it, and both Draw and PointerUp read the time left from that one
 * clock. A press followed by a release on the close button ends in Finish, which hands the outcome
 * to the callback. Banners keep no state here: Draw reads them afresh from the simulated mediation
 * SDK.
 */
#include "app/desktop/AdOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "platform/ads/MediationSdk.h"

namespace {
// The window stands for a phone whose shorter side is 360 dp (the game's 720-unit layout
// across a portrait screen), turned whichever way the window is.
constexpr float kOverlayShortSideDp = 360.f;

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "Interstitial ad";
        case AdKind::Rewarded:
            return "Rewarded ad";
        case AdKind::AppOpen:
            return "App open ad";
    }
    return "Ad";
}

const char* BannerSizeLabel(MediationBannerSize size) {
    switch (size) {
        case MediationBannerSize::BANNER:
            return "Banner 320x50";
        case MediationBannerSize::LARGE:
            return "Large banner 320x90";
        case MediationBannerSize::MEDIUM_RECTANGLE:
            return "Medium rectangle 300x250";
        case MediationBannerSize::ADAPTIVE:
            return "Adaptive banner";
    }
    return "Banner";
}

// The vendor's sizes in dp; 0 wide means the full screen width.
Vector2 BannerSizeDp(MediationBannerSize size) {
    // BANNER breaks out to the return at the end, which it shares with values that have no case,
    // so an unknown size is laid out as 320x50 dp.
    switch (size) {
        case MediationBannerSize::LARGE:
            return Vector2(320.f, 90.f);
        case MediationBannerSize::MEDIUM_RECTANGLE:
            return Vector2(300.f, 250.f);
        case MediationBannerSize::ADAPTIVE:
            return Vector2(0.f, 50.f);
        case MediationBannerSize::BANNER:
            break;
    }
    return Vector2(320.f, 50.f);
}
}  // namespace

// The old ad has to be finished before the fields are set. Finish clears active_ and moves done_
// out, so running it later would end the new ad instead.
void AdOverlay::Show(AdKind kind, float duration, std::function<void(AdViewerOutcome)> done) {
    if (active_) Finish(AdViewerOutcome::Skipped);  // a new ad replaces one still showing
    active_ = true;
    pressed_ = false;
    kind_ = kind;
    // A negative or non-finite duration becomes 0, so the ad counts as watched from its first
    // moment; an infinite one would never count down.
    duration_ = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
    elapsed_ = 0.f;
    done_ = std::move(done);
    Debug::Log("ad overlay: {} for {:.1f} s", KindName(kind), duration_);
}

// Stops at zero: a 5 s ad after 6.5 s has 0 left, not -1.5.
float AdOverlay::remaining() const {
    return std::max(0.f, duration_ - elapsed_);
}

void AdOverlay::Advance(float realSeconds) {
    // Steps that are NaN, infinite, zero or negative are dropped, because a single NaN added to
    // elapsed_ would stay in it for the rest of the ad.
    if (active_ && std::isfinite(realSeconds) && realSeconds > 0.f) elapsed_ += realSeconds;
}

// The state is cleared and the callback moved to a local before the call, so the callback may
// itself call Show without the new ad being wiped on return. A second Finish finds active_ false
// and does nothing.
void AdOverlay::Finish(AdViewerOutcome outcome) {
    if (!active_) return;
    active_ = false;
    pressed_ = false;
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(outcome);
}

void AdOverlay::CloseButton(Vector2 display, Vector2& min, Vector2& max) const {
    // At least 48 dp on a phone-sized window.
    float side = std::max(56.f, display.x * 0.11f);
    // Margin and width follow from the height. At 360 units wide, side is 56 and margin 22.4, so
    // the button spans x 214.4 to 337.6 and y 22.4 to 78.4. Above about 509 units the 11% share
    // takes over from the 56.
    float margin = side * 0.4f;
    min = Vector2(display.x - margin - side * 2.2f, margin);
    max = Vector2(display.x - margin, margin + side);
}

// Notes the press without looking at where it landed; the hit test waits for the release.
// Returning true keeps the press from the game.
bool AdOverlay::PointerDown(Vector2 p) {
    if (!active_) return false;
    // Taps on the card itself do nothing: the simulated ad has no store to send anyone to.
    pressed_ = true;
    (void)p;
    return true;
}

bool AdOverlay::PointerUp(Vector2 p, Vector2 display) {
    if (!active_) return false;
    // A release whose press the ad never saw, such as a finger already down when the ad appeared,
    // is swallowed but cannot close it.
    if (!pressed_) return true;
    pressed_ = false;
    Vector2 min, max;
    CloseButton(display, min, max);
    if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) {
        // The clock decides the outcome. A 30 s rewarded ad closed at 12 s reports ClosedEarly,
        // another kind at that point reports Skipped, and from 30 s on either reports
        // WatchedToEnd.
        if (remaining() <= 0.f) {
            Finish(AdViewerOutcome::WatchedToEnd);
        } else {
            Finish(kind_ == AdKind::Rewarded ? AdViewerOutcome::ClosedEarly
                                             : AdViewerOutcome::Skipped);
        }
    }
    return true;
}

// A 720x1280 display and a 1280x720 one both give 2 units per dp. An empty or non-finite display
// gives 0, which leaves banners without height, and DrawBanner then skips them.
float AdOverlay::UnitsPerDp(Vector2 display) {
    float side = std::min(display.x, display.y);
    return std::isfinite(side) && side > 0.f ? side / kOverlayShortSideDp : 0.f;
}

void AdOverlay::BannerRect(const ShownMediationBanner& banner, Vector2 d, Vector2& min,
                           Vector2& max) {
    const float dp = UnitsPerDp(d);
    const Vector2 sizeDp = BannerSizeDp(banner.size);
    const float w = sizeDp.x > 0.f ? std::min(d.x, sizeDp.x * dp) : d.x;
    const float h = std::min(d.y, sizeDp.y * dp);
    // Starts at bottom centre, so the switches below name just the positions that differ: the
    // first moves x, the second y. On 720x1280 a 320x50 banner is 640x100 units and starts at (40,
    // 1180).
    float x = (d.x - w) * 0.5f, y = d.y - h;
    switch (banner.position) {
        case MediationBannerPosition::TOP_LEFT:
        case MediationBannerPosition::BOTTOM_LEFT:
            x = 0.f;
            break;
        case MediationBannerPosition::TOP_RIGHT:
        case MediationBannerPosition::BOTTOM_RIGHT:
            x = d.x - w;
            break;
        default:
            break;
    }
    switch (banner.position) {
        case MediationBannerPosition::TOP_LEFT:
        case MediationBannerPosition::TOP_CENTER:
        case MediationBannerPosition::TOP_RIGHT:
            y = 0.f;
            break;
        case MediationBannerPosition::CENTER:
            y = (d.y - h) * 0.5f;
            break;
        default:
            break;
    }
    min = Vector2(x, y);
    max = Vector2(x + w, y + h);
}

void AdOverlay::DrawBanner(ImDrawList* list, ImFont* font, Vector2 d,
                           const ShownMediationBanner& banner) {
    Vector2 min, max;
    BannerRect(banner, d, min, max);
    const float h = max.y - min.y;
    if (h <= 0.f || max.x <= min.x) return;
    list->AddRectFilled(ImVec2(min.x, min.y), ImVec2(max.x, max.y), IM_COL32(245, 245, 240, 255));
    list->AddRect(ImVec2(min.x, min.y), ImVec2(max.x, max.y), IM_COL32(150, 150, 150, 255));
    // The "Ad" badge real banners carry, then the format.
    const float dp = UnitsPerDp(d);
    // Half the banner's height, at most 16 dp and at least 11 units. At 2 units per dp a 100-unit
    // strip gives min(50, 32) = 32.
    const float text = std::max(11.f, std::min(h * 0.5f, 16.f * dp));
    const float pad = 6.f * dp;
    const ImVec2 badge = font->CalcTextSizeA(text, 1e9f, 0.f, "Ad");
    const float top = std::min(h, 50.f * dp);  // a tall format keeps its label in its top strip
    ImVec2 bmin(min.x + pad, min.y + (top - badge.y) * 0.5f - 2.f * dp);
    ImVec2 bmax(bmin.x + badge.x + 2.f * pad, bmin.y + badge.y + 4.f * dp);
    list->AddRectFilled(bmin, bmax, IM_COL32(251, 192, 45, 255), 3.f * dp);
    list->AddText(font, text, ImVec2(bmin.x + pad, bmin.y + 2.f * dp), IM_COL32(33, 33, 33, 255),
                  "Ad");
    const char* label = BannerSizeLabel(banner.size);
    const ImVec2 lsz = font->CalcTextSizeA(text, 1e9f, 0.f, label);
    // Centred on the banner, but pushed right when it would run into the badge.
    float lx = std::max(bmax.x + pad, (min.x + max.x - lsz.x) * 0.5f);
    // Clipped as the glyphs are made, so the whole drawing can still be moved afterwards.
    const ImVec4 clip(min.x, min.y, max.x, max.y);
    list->AddText(font, text, ImVec2(lx, min.y + (top - lsz.y) * 0.5f), IM_COL32(66, 66, 66, 255),
                  label, nullptr, 0.f, &clip);
}

void AdOverlay::Draw(ImDrawList* list, ImFont* font, Vector2 d) const {
    // Only the simulation's banners: an installed SDK of another kind draws its own.
    if (auto* sim = dynamic_cast<SimulatedMediationSdk*>(&MediationSdk::Current())) {
        for (const ShownMediationBanner& b : sim->shownBanners())
            DrawBanner(list, font, d, b);
    }
    if (!active_) return;
    const ImU32 shade = IM_COL32(10, 12, 20, 235);
    list->AddRectFilled(ImVec2(0, 0), ImVec2(d.x, d.y), shade);
    // The card: colour by kind, so testers see at a glance which kind showed.
    ImU32 card = kind_ == AdKind::Rewarded  ? IM_COL32(46, 125, 50, 255)
                 : kind_ == AdKind::AppOpen ? IM_COL32(94, 53, 177, 255)
                                            : IM_COL32(21, 101, 192, 255);
    ImVec2 cmin(d.x * 0.08f, d.y * 0.2f), cmax(d.x * 0.92f, d.y * 0.8f);
    list->AddRectFilled(cmin, cmax, card, d.x * 0.03f);
    float big = std::max(18.f, d.x * 0.07f), small = std::max(14.f, d.x * 0.045f);
    auto centred = [&](float size, float y, const std::string& s, ImU32 col) {
        ImVec2 sz = font->CalcTextSizeA(size, 1e9f, 0.f, s.c_str());
        list->AddText(font, size, ImVec2((d.x - sz.x) * 0.5f, y), col, s.c_str());
    };
    centred(big, cmin.y + (cmax.y - cmin.y) * 0.3f, KindName(kind_), IM_COL32_WHITE);
    centred(small, cmin.y + (cmax.y - cmin.y) * 0.45f, "Simulated advertisement",
            IM_COL32(230, 230, 230, 255));
    float left = remaining();
    // Rounded up, so 0.2 s left still reads "1 s" and the closing text appears just when a press
    // would count as watched to the end.
    std::string count = left > 0.f ? std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                   : std::string(kind_ == AdKind::Rewarded ? "Reward earned"
                                                                           : "Thanks for watching");
    centred(big, cmin.y + (cmax.y - cmin.y) * 0.6f, count, IM_COL32_WHITE);
    // Progress bar.
    float frac = duration_ > 0.f ? std::clamp(elapsed_ / duration_, 0.f, 1.f) : 1.f;
    ImVec2 bmin(cmin.x + 24.f, cmax.y - 40.f), bmax(cmax.x - 24.f, cmax.y - 28.f);
    list->AddRectFilled(bmin, bmax, IM_COL32(255, 255, 255, 60), 6.f);
    list->AddRectFilled(bmin, ImVec2(bmin.x + (bmax.x - bmin.x) * frac, bmax.y), IM_COL32_WHITE,
                        6.f);

    Vector2 min, max;
    CloseButton(d, min, max);
    // The same test PointerUp uses, so the solid button and the reported outcome agree. The faded
    // button can be pressed too, but ends the ad early.
    bool done = left <= 0.f;
    list->AddRectFilled(ImVec2(min.x, min.y), ImVec2(max.x, max.y),
                        done ? IM_COL32(255, 255, 255, 255) : IM_COL32(255, 255, 255, 90),
                        (max.y - min.y) * 0.5f);
    const char* label = done ? "Close" : kind_ == AdKind::Rewarded ? "Close" : "Skip";
    float ls = (max.y - min.y) * 0.45f;
    ImVec2 lsz = font->CalcTextSizeA(ls, 1e9f, 0.f, label);
    list->AddText(font, ls, ImVec2((min.x + max.x - lsz.x) * 0.5f, (min.y + max.y - lsz.y) * 0.5f),
                  done ? IM_COL32(20, 20, 20, 255) : IM_COL32_WHITE, label);
}
