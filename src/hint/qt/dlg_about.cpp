/*
 * Builds the fixed-size About box by hand in the constructor. It holds a bevelled frame, the
 * "lifering.bmp" logo from imgDir, the title and version, the publisher, two yellow shapes with
 * slogans, a white shape behind the link, a promotion line, two credit lines and OK. The dialog
 * filters the mouse events of itself and of every child made in the constructor. The link lights
 * up while the pointer is over it or its white shape, and a left click hands its text to
 * HintOpenUrl. A timer shows the three promotion texts in turn every 4 seconds, each in a random
 * one of six colours.
 */
#include "hint/qt/dlg_about.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "hint/qt/hint_cursor.h"
#include "hint/qt/hint_dialogs.h"
#include "hint/qt/hint_picture.h"
#include "hint/qt/hint_shape.h"
#include "platform/random.h"

const QColor TDlgAbout::kFlashColours[6] = {QColor(0, 0, 0),   QColor(128, 0, 0),
                                            QColor(0, 0, 128), QColor(255, 0, 0),
                                            QColor(0, 0, 255), QColor(0, 128, 0)};

namespace {

// Sizes are set in pixels, so the fixed geometry below holds whatever the screen's resolution.
QFont AboutFont(const char* family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& bounds, const QFont& font,
                  Qt::Alignment alignment, bool wrap) {
    auto* label = new QLabel(text, parent);
    // Texts are shown literally, never as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setWordWrap(wrap);
    // A zero width means the label takes its text's own size, with its top-left at bounds.
    if (bounds.width() > 0) {
        label->setGeometry(bounds);
    } else {
        label->adjustSize();
        label->move(bounds.topLeft());
    }
    return label;
}

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

TDlgAbout::TDlgAbout(QWidget* parent, const QString& imgDir, const THintAboutTexts& texts)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      texts_(texts) {
    const QFont arial12 = AboutFont("Liberation Sans", 12, false);
    setFont(arial12);
    setFixedSize(427, 295);
    setWindowTitle(QString(kHintTitle) + ": About");

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(7, 8, 413, 237);

    imgLogo = new QLabel(this);
    imgLogo->setGeometry(21, 22, 77, 77);
    imgLogo->setAlignment(Qt::AlignCenter);
    const QPixmap logo = LoadHintPicture((imgDir + "lifering.bmp").toStdString());
    // When the logo cannot be loaded, the frame stays blank.
    if (!logo.isNull()) imgLogo->setPixmap(logo);

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    Label1 = MakeLabel(this, kHintTitle, QRect(124, 15, 262, 72),
                       AboutFont("Liberation Serif", 32, true), centred, true);
    // The centred title keeps clear of the version text at its right.
    FitLabelFont(Label1, 2 * (372 - (124 + 262 / 2)) - 4);
    lblVersion = MakeLabel(this, texts_.Version, QRect(372, 52, 0, 0),
                           AboutFont("Liberation Sans", 11, false), Qt::AlignLeft, false);
    Label2 = MakeLabel(this, texts_.Publisher, QRect(166, 95, 0, 0),
                       AboutFont("Liberation Sans", 16, true), centred, false);
    SetTextColour(Label2, QColor(255, 0, 0));

    Shape1 = new THintShape(this, QColor(255, 255, 0));
    Shape1->setGeometry(19, 123, 76, 37);
    Shape2 = new THintShape(this, QColor(255, 255, 0));
    Shape2->setGeometry(332, 123, 76, 37);
    Label3 = MakeLabel(this, "Come by for a visit!", QRect(31, 126, 52, 30), arial12,
                       Qt::AlignCenter, true);
    FitLabelFont(Label3);
    Label8 = MakeLabel(this, "Lots to see and do!", QRect(338, 126, 64, 30), arial12,
                       Qt::AlignCenter, true);
    FitLabelFont(Label8);
    Shape3 = new THintShape(this, QColor(255, 255, 255));
    Shape3->setGeometry(97, 129, 233, 25);
    lblURL = MakeLabel(this, texts_.Url, QRect(101, 132, 224, 19),
                       AboutFont("Liberation Sans", 16, true), Qt::AlignCenter, false);
    lblURL->setCursor(HintHandCursor());

    lblHomeOf = MakeLabel(this, QString(), QRect(16, 172, 397, 19),
                          AboutFont("Liberation Sans", 16, true), Qt::AlignCenter, false);
    Label5 = MakeLabel(this, texts_.Credit1, QRect(55, 204, 0, 0),
                       AboutFont("Liberation Sans", 11, false), Qt::AlignLeft, false);
    Label6 = MakeLabel(this, texts_.Credit2, QRect(123, 220, 0, 0),
                       AboutFont("Liberation Sans", 11, false), Qt::AlignLeft, false);

    cmdOK = new QPushButton("OK", this);
    cmdOK->setGeometry(169, 256, 89, 33);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Every move over the box, its labels, shapes and logo reaches the link's highlighting.
    setMouseTracking(true);
    // Filters only the widgets that exist now, so this must come after every child is made.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }
    // SetLinkHot returns early when the state does not change. Whatever LinkHot starts as, one of
    // the two calls gets through, and the link ends black, bold and not underlined.
    SetLinkHot(true);  // sets the link's font
    SetLinkHot(false);

    platform::Randomize();
    tmrFlash.setInterval(4000);
    connect(&tmrFlash, &QTimer::timeout, this, [this]() { tmrFlashTimer(); });
    tmrFlash.start();
}

void TDlgAbout::SetLinkHot(bool On) {
    if (On == LinkHot) return;
    LinkHot = On;
    QFont font = lblURL->font();
    font.setBold(true);
    font.setUnderline(On);
    lblURL->setFont(font);
    SetTextColour(lblURL, On ? QColor(0, 0, 255) : QColor(0, 0, 0));
}

void TDlgAbout::tmrFlashTimer() {
    // Steps through Promotions 0, 1, 2 and then back to 0. lblHomeOf is blank until the first
    // tick, 4000 ms after opening.
    const int index = (FlashTag + 1) % 3;
    lblHomeOf->setText(texts_.Promotions[index]);
    // platform::Random(6) picks the index into the six colours of kFlashColours.
    SetTextColour(lblHomeOf, kFlashColours[platform::Random(6)]);
    FlashTag = index;
}

void TDlgAbout::lblURLClick() {
    HintOpenUrl(lblURL->text());
}

bool TDlgAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        // A move that a child does not take also reaches its parents; the place decides.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is mapped into the dialog's coordinates, where lblURL and Shape3 have their
        // geometry, whichever widget got the event.
        const QPoint at = mapFromGlobal(mouse->globalPosition().toPoint());
        SetLinkHot(lblURL->geometry().contains(at) || Shape3->geometry().contains(at));
    } else if (event->type() == QEvent::MouseButtonRelease && watched == lblURL) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Counts as a click only when the left button is released while still inside the label.
        if (mouse->button() == Qt::LeftButton &&
            lblURL->rect().contains(mouse->position().toPoint()))
            lblURLClick();
    }
    // Passes every event on, so the children still receive their moves and clicks.
    return QDialog::eventFilter(watched, event);
}
