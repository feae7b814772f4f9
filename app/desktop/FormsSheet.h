#pragma once
// All 35 insect forms on one picture for review, walking mid-stride in a 5 × 7 grid, each
// labelled with its number. `chitin --forms-sheet FILE` writes it; a golden test keeps it.

#include <string>

#include "app/desktop/RgbaImage.h"

class DesktopApp;

class FormsSheet {
public:
    static constexpr int kForms = 35;
    // A portrait picture of exactly 9:16, as the game's view is.
    static constexpr int kColumns = 5;
    static constexpr int kRows = 7;
    static constexpr int kCellWidth = 189;
    static constexpr int kCellHeight = 240;
    static constexpr int kWidth = kColumns * kCellWidth;
    static constexpr int kHeight = kRows * kCellHeight;

    // Places a camera, a floor and every form (Insects/Insect01..35) in the open scene of an
    // app opened at kWidth × kHeight. False with a message when a form is missing.
    static bool Build(std::string& error);
    // Runs the app until the forms are mid-stride and returns the picture, labelled.
    static RgbaImage Render(DesktopApp& app);
    // Draws n (1..99) in white on a dark plate, centred on (x, y).
    static void DrawNumber(RgbaImage& image, int n, int x, int y);
};
