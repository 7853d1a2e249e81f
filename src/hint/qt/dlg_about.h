// The hint browser's about box: logo, title, version, the home-page link that lights up under
// the mouse, and a promotional line that changes every 4 seconds.
#pragma once

#include <QDialog>
#include <QTimer>

#include "hint/qt/hint_about_texts.h"

class QFrame;
class QLabel;
class QPushButton;
class THintShape;

class TDlgAbout : public QDialog {
  public:
    // The logo is read from imgDir + "lifering.bmp" (a missing file leaves it empty).
    TDlgAbout(QWidget* parent, const QString& imgDir, const THintAboutTexts& texts = {});

    QFrame* Bevel1;
    QLabel* imgLogo;
    QLabel* Label1;
    QLabel* lblVersion;
    QLabel* Label2;
    THintShape* Shape1;
    THintShape* Shape2;
    THintShape* Shape3;
    QLabel* Label3;
    QLabel* Label8;
    QLabel* lblURL;
    QLabel* lblHomeOf;
    QLabel* Label5;
    QLabel* Label6;
    QPushButton* cmdOK;
    QTimer tmrFlash;
    int FlashTag = 0;  // the promotional line shown last
    bool LinkHot = false;

    void SetLinkHot(bool On);
    void tmrFlashTimer();
    void lblURLClick();

    // The six colours of the promotional line.
    static const QColor kFlashColours[6];

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    THintAboutTexts texts_;
};
