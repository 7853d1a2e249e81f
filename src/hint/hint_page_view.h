// What one hint page shows: its controls with their places, and the states of the buttons.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Positions are in the coordinates of the page's group box.
struct THintLabelView {
    std::string Text;  // 8-bit text
    bool Bold = false;
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct THintEditView {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    THintLabelView Caption;  // right-aligned, to the left of the field
};

struct THintPictureView {
    std::string Path;
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct THintRadioView {
    std::string Caption;  // 8-bit text
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

enum class THintFocus { None, Radio1, Edit1 };

struct THintPageView {
    std::vector<THintLabelView> Labels;  // Label1..Label9 in use
    std::vector<THintEditView> Edits;    // Edit1..Edit2 with Caption1..Caption2
    std::optional<THintPictureView> Picture;
    std::vector<THintRadioView> Radios;  // Radio1..Radio9 in use
    int CheckedRadio = 0;                // 1..9; 0 when there are no options
    THintFocus Focus = THintFocus::None;
    bool GiveawayInFront = false;  // the warning covers the page
    bool ContinueEnabled = false;
    bool RestartEnabled = false;
    bool BackEnabled = false;
    std::string Error;  // a layout error that stopped the building of the page
};
