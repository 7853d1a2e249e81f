// The hint browser's main window: the page in its group box, the giveaway warning, and the
// Restart, Back and Continue buttons.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "hint/hint_book.h"
#include "hint/hint_wizard.h"
#include "hint/qt/hint_dialogs.h"
#include "hint/qt/hint_qt_metrics.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDlgAbout;

class TFormTLMHint : public QWidget {
  public:
    // Finds the folders from the current folder and the program's folder, loads and indexes
    // the hint file and creates the about box.
    TFormTLMHint(const std::string& curDir, const std::string& programDir);
    ~TFormTLMHint() override;

    THintBook Book;
    bool LinesLoaded = false;  // the hint file's line list exists
    std::unique_ptr<THintWizard> Wizard;
    std::unique_ptr<TDlgAbout> About;

    QGroupBox* GroupBox1;
    std::array<QLabel*, kHintMaxLabels> Labels{};         // Label1..Label9
    std::array<QLabel*, kHintMaxEdits> Captions{};        // Caption1..Caption2
    std::array<QLineEdit*, kHintMaxEdits> Edits{};        // Edit1..Edit2
    std::array<QRadioButton*, kHintMaxOptions> Radios{};  // Radio1..Radio9
    QLabel* Image1;
    QGroupBox* gbxGiveaway;
    QLabel* lblWarning;
    QLabel* lblGiveaway;
    QLabel* Label10;
    QPushButton* cmdYes;
    QPushButton* cmdNoe;
    QPushButton* btnRestart;
    QPushButton* btnBack;
    QPushButton* btnContinue;

    // Rebuilds the controls from the wizard's page view.
    void ShowPage();
    // Brings the window to the front, restored if it is minimised (a second start).
    void AppMessage();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FormShow();
    // rebuilt: the page was just built (its layout error, if any, is reported).
    void ApplyView(bool rebuilt = true);

    THintQtMetrics metrics_;
    bool shown_ = false;
};
