#include "app/desktop/FormsSheet.h"

#include <algorithm>
#include <cstdio>

#include "app/desktop/DesktopApp.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

namespace {
// World units between cells; the camera's view is fitted to the grid.
constexpr float kFormsSheetPitchX = 3.2f;
constexpr float kFormsSheetTilt = 30.f;  // degrees the camera looks down
// Rows a cell's height apart on the picture once foreshortened by the tilt.
constexpr float kFormsSheetPitchZ =
    kFormsSheetPitchX * FormsSheet::kCellHeight / FormsSheet::kCellWidth / 0.5f;
// Frames before the picture: enough for the walk to be under way, mid-stride.
constexpr int kFormsSheetFrames = 40;

// 3 × 5 digit glyphs, a row of three bits per line, top line first.
constexpr unsigned char kFormsSheetDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

Vector3 FormsSheetCellCentre(int index) {
    const int column = index % FormsSheet::kColumns;
    const int row = index / FormsSheet::kColumns;
    // Row 0 is the top of the picture: the farthest from a camera looking down the +Z axis.
    return {(static_cast<float>(column) - 0.5f * (FormsSheet::kColumns - 1)) * kFormsSheetPitchX,
            0.f, (0.5f * (FormsSheet::kRows - 1) - static_cast<float>(row)) * kFormsSheetPitchZ};
}

void FormsSheetFill(RgbaImage& image, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g,
                    uint8_t b, uint8_t a) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width);
    y1 = std::min(y1, image.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            p[0] = static_cast<uint8_t>((p[0] * (255 - a) + r * a) / 255);
            p[1] = static_cast<uint8_t>((p[1] * (255 - a) + g * a) / 255);
            p[2] = static_cast<uint8_t>((p[2] * (255 - a) + b * a) / 255);
            p[3] = 255;
        }
    }
}
}  // namespace

bool FormsSheet::Build(std::string& error) {
    RenderSettings::fog = false;
    RenderSettings::skybox.top = Color(0.86f, 0.9f, 0.84f);
    RenderSettings::skybox.bottom = Color(0.97f, 0.96f, 0.9f);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    // Half the picture's height in world units: the rows, foreshortened by the tilt.
    camera->orthographicSize = 0.5f * kRows * kFormsSheetPitchZ * 0.5f;
    cam->transform()->SetRotation(Quaternion::Euler(kFormsSheetTilt, 0.f, 0.f));
    cam->transform()->SetPosition(cam->transform()->rotation() * Vector3(0.f, 0.f, -40.f) +
                                  Vector3(0.f, 0.8f, 0.f));

    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetLocalScale(Vector3(3.f, 1.f, 7.f));
    auto* ground = floor->AddComponent<MeshRenderer>();
    ground->mesh = PrimitiveMesh::Plane;
    ground->material.color = Color(0.78f, 0.83f, 0.7f);

    for (int i = 0; i < kForms; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Insects/Insect%02d", i + 1);
        std::string why;
        Prefab prefab = Resources::Load(name, &why);
        if (!prefab) {
            error = why.empty() ? std::string("no prefab ") + name : why;
            return false;
        }
        GameObject* form = Instantiate(prefab);
        if (!form) {
            error = std::string("cannot place ") + name;
            return false;
        }
        // Every form at a similar size, so the small ones read as well as the big ones; a
        // little growth is kept so the order shows.
        const float size = 1.1f + 0.15f * static_cast<float>(i) / (kForms - 1);
        form->transform()->SetPosition(FormsSheetCellCentre(i));
        form->transform()->SetRotation(Quaternion::Euler(0.f, 215.f, 0.f));
        form->transform()->SetLocalScale(Vector3(size, size, size));
        form->SetActive(true);
        if (auto* animator = form->GetComponent<Animator>()) animator->SetTrigger("Walk");
    }
    return true;
}

RgbaImage FormsSheet::Render(DesktopApp& app) {
    for (int i = 0; i < kFormsSheetFrames; ++i)
        app.Frame(DesktopApp::kFixedFrame);
    RgbaImage image = app.Capture();
    if (image.width != kWidth || image.height != kHeight) return image;
    for (int i = 0; i < kForms; ++i) {
        const int column = i % kColumns;
        const int row = i / kColumns;
        DrawNumber(image, i + 1, column * kCellWidth + 22, row * kCellHeight + 18);
    }
    return image;
}

void FormsSheet::DrawNumber(RgbaImage& image, int n, int x, int y) {
    if (n < 1 || n > 99 || image.empty()) return;
    constexpr int kDot = 4;  // pixels per glyph bit
    const int digits = n >= 10 ? 2 : 1;
    const int w = digits * 3 * kDot + (digits - 1) * kDot;
    const int h = 5 * kDot;
    const int left = x - w / 2, top = y - h / 2;
    FormsSheetFill(image, left - 6, top - 5, left + w + 6, top + h + 5, 30, 34, 40, 200);
    for (int d = 0; d < digits; ++d) {
        const int value = digits == 2 ? (d == 0 ? n / 10 : n % 10) : n;
        const int gx = left + d * 4 * kDot;
        for (int line = 0; line < 5; ++line) {
            for (int bit = 0; bit < 3; ++bit) {
                if (!(kFormsSheetDigits[value][line] & (4 >> bit))) continue;
                FormsSheetFill(image, gx + bit * kDot, top + line * kDot, gx + (bit + 1) * kDot,
                               top + (line + 1) * kDot, 255, 255, 255, 255);
            }
        }
    }
}
