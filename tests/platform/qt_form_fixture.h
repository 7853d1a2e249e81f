// The Qt back end's tests: a form of 160 x 120 on the Qt back end, its top-level window, a
// white box on it that records where it is pressed and a box that shows a game cursor.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QStandardPaths>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/paint_box.h"
#include "platform/qt/qt_backend.h"
#include "platform/screen.h"

inline QWidget* WindowOf(const std::string& caption) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() == QString::fromStdString(caption)) return w;
    }
    return nullptr;
}

// A home folder of this test process alone, so that the settings file that QSettings and the
// programs keep under it is not shared with tests running beside it. Set once, before the first
// QSettings, which remembers its folders for the life of the process; removed at exit.
class ProcessHome {
  public:
    ProcessHome()
        : path_(std::filesystem::temp_directory_path() /
                ("tlm_qt_home_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        ::setenv("HOME", path_.c_str(), 1);
    }
    ~ProcessHome() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

  private:
    std::filesystem::path path_;
};

class QtFormTest : public ::testing::Test {
  protected:
    static constexpr const char* kCaption = "Qt test form";
    void SetUp() override {
        static ProcessHome home;
        QStandardPaths::setTestModeEnabled(true);
        platform::qt::InstallForTests();
        platform::Screen::Reset();
        form = std::make_unique<platform::Form>();
        form->SetCaption(kCaption);
        form->SetClientSize(160, 120);
        form->SetColor(0x204060);
    }
    void TearDown() override { form.reset(); }
    std::unique_ptr<platform::Form> form;
};

// A white box at 20, 30 of 40 x 20 on Form; Downs are the points pressed, in its own pixels.
struct PressedBox {
    explicit PressedBox(platform::Form* form) : box(form) {
        box.SetBounds(20, 30, 40, 20);
        box.OnPaint = [](platform::PaintBox& b) { b.Canvas().Fill(255); };
        box.OnMouseDown = [this](platform::Control&, platform::MouseButton, platform::ShiftState,
                                 int x, int y) {
            downs.push_back(platform::TPoint{x, y});
        };
    }
    platform::PaintBox box;
    std::vector<platform::TPoint> downs;
};

// Cursor resource 3001 as cursor 1 of a box over the whole form, with its picture and hot spot.
struct CursorBox {
    explicit CursorBox(platform::Form* form) : box(form) {
        EXPECT_TRUE(platform::qt::CursorPicture(3001, picture, hot));
        platform::Screen::SetCursorShape(1, platform::LoadCursorResource(3001));
        box.SetBounds(0, 0, 160, 120);
        box.SetCursor(1);
    }
    ~CursorBox() { platform::Screen::SetCursorShape(1, 0); }
    platform::PaintBox box;
    platform::RgbImage picture;
    platform::TPoint hot;
};
