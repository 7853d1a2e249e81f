// The window back end on Qt Widgets.
#include "platform/qt/qt_backend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QtMath>
#include <cstdio>
#include <exception>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/cp1252.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/settings_file.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "platform/timer.h"

namespace platform::qt {

namespace {

QString ToQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), utf8.size());
}

// An error that escaped an event handler: shown, the program goes on (as a message loop does).
void ShowEscapedError(const char* what) {
    try {
        MessageDlg(what, MsgDlgType::Error, MsgDlgButtons::Ok);
    } catch (...) {
        std::fprintf(stderr, "%s\n", what);
    }
}

template <typename F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ShowEscapedError(e.what());
    } catch (...) {
        ShowEscapedError("Unknown error");
    }
}

ShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    ShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= ssShift;
    if (mods & Qt::AltModifier) s |= ssAlt;
    if (mods & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

bool ButtonOf(Qt::MouseButton b, MouseButton& out) {
    switch (b) {
        case Qt::LeftButton:
            out = mbLeft;
            return true;
        case Qt::RightButton:
            out = mbRight;
            return true;
        case Qt::MiddleButton:
            out = mbMiddle;
            return true;
        default:
            return false;
    }
}

// A numbered cursor drawn at Factor screen pixels a pixel, its hot spot moved with it, for a
// screen of Ratio screen pixels a window pixel: on a form drawn scaled the cursor keeps its
// size against the picture.
QCursor CursorFor(Cursor cursor, int factor, qreal ratio) {
    if (cursor == crHourGlass) return QCursor(Qt::WaitCursor);
    if (cursor <= 0) return QCursor(Qt::ArrowCursor);
    static std::map<std::tuple<int, int, qreal>, QCursor> cache;
    const int resource = Screen::CursorShape(cursor);
    if (resource == 0) return QCursor(Qt::ArrowCursor);
    const auto key = std::make_tuple(resource, factor, ratio);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    RgbImage picture;
    TPoint hot;
    if (!CursorPicture(resource, picture, hot)) return QCursor(Qt::ArrowCursor);
    const QImage image(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width,
                       picture.Height, picture.Width * 4, QImage::Format_ARGB32);
    QPixmap scaled =
        QPixmap::fromImage(image.scaled(picture.Width * factor, picture.Height * factor,
                                        Qt::IgnoreAspectRatio, Qt::FastTransformation));
    scaled.setDevicePixelRatio(ratio);
    // X takes the hot spot in the picture's own pixels, other platforms in window pixels.
    const qreal spot = QGuiApplication::platformName() == "xcb" ? factor : factor / ratio;
    QCursor made(scaled, qRound(hot.X * spot), qRound(hot.Y * spot));
    cache.emplace(key, made);
    return made;
}

// Shows a form's picture. With a minimum client size (the form's play area) the whole form is
// drawn scaled by the largest whole factor at which that area fits the window's screen pixels,
// as on a high resolution screen; without, a form pixel is a window pixel (which the desktop
// may draw larger). The form's client size and the mouse positions are in form pixels.
class FormWidget : public QWidget {
  public:
    explicit FormWidget(Form& form) : form_(form) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        All().push_back(this);
    }
    ~FormWidget() override { std::erase(All(), this); }
    // Every form's widget, the first form's first.
    static std::vector<FormWidget*>& All() {
        static std::vector<FormWidget*> widgets;
        return widgets;
    }
    // The window a dialog belongs over: the active form's, else the first shown form's.
    static FormWidget* DialogOwner() {
        for (FormWidget* w : All())
            if (w->isActiveWindow()) return w;
        for (FormWidget* w : All())
            if (w->isVisible()) return w;
        return nullptr;
    }
    // Window pixels a form pixel.
    qreal Unit() const { return unit_; }
    // Resizes to a client size of the form's pixels without telling the form.
    void ResizeQuietly(int w, int h) {
        quiet_ = true;
        resize(qCeil(w * unit_ - kSlack), qCeil(h * unit_ - kSlack));
        quiet_ = false;
    }
    bool HasSize(int w, int h) const { return FormSize() == QSize(w, h); }
    void ShowCursor(Cursor cursor) {
        cursor_ = cursor;
        setCursor(CursorFor(cursor_, qRound(unit_ * devicePixelRatioF()), devicePixelRatioF()));
    }
    void SetPlayArea(int w, int h) {
        playArea_ = QSize(w, h);
        setMinimumSize(playArea_);
        Rescale();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        Guarded([&] { form_.RenderPending(); });
        const auto& pixels = form_.ScreenPixels();
        if (pixels.size() != static_cast<size_t>(form_.Width()) * form_.Height() ||
            pixels.empty()) {
            return;
        }
        QImage image(reinterpret_cast<const uchar*>(pixels.data()), form_.Width(), form_.Height(),
                     form_.Width() * 4, QImage::Format_RGB32);
        // The form's pixels under the damaged part, each drawn as a square of unit_ pixels.
        const QRect damaged = event->rect();
        const int left = qFloor(damaged.left() / unit_ + kSlack);
        const int top = qFloor(damaged.top() / unit_ + kSlack);
        const QRect source(left, top, qCeil((damaged.right() + 1) / unit_ - kSlack) - left,
                           qCeil((damaged.bottom() + 1) / unit_ - kSlack) - top);
        QPainter painter(this);
        painter.drawImage(QRectF(source.left() * unit_, source.top() * unit_,
                                 source.width() * unit_, source.height() * unit_),
                          image, source);
    }
    void mousePressEvent(QMouseEvent* e) override {
        MouseButton b;
        if (!ButtonOf(e->button(), b)) return;
        const QPoint p = FormPoint(e);
        Guarded([&] {
            form_.DispatchMouseDown(b, ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
        });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint p = FormPoint(e);
        Guarded(
            [&] { form_.DispatchMouseMove(ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        MouseButton b;
        if (!ButtonOf(e->button(), b)) return;
        const QPoint p = FormPoint(e);
        Guarded(
            [&] { form_.DispatchMouseUp(b, ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
    }
    void leaveEvent(QEvent*) override { form_.DispatchMouseLeave(); }
    void resizeEvent(QResizeEvent*) override {
        Rescale();
        if (quiet_) return;
        Guarded([&] { form_.BackendResized(FormSize().width(), FormSize().height()); });
    }
    void closeEvent(QCloseEvent* e) override {
        bool ok = false;
        Guarded([&] { ok = form_.BackendCloseRequest(); });
        if (ok) {
            e->accept();
        } else {
            e->ignore();
        }
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
            Guarded([&] { form_.BackendActivated(); });
        }
        QWidget::changeEvent(e);
    }

  private:
    void Rescale() {
        qreal unit = 1;
        if (!playArea_.isEmpty()) {
            const qreal ratio = devicePixelRatioF();
            const int factor = std::max(1, std::min(qRound(width() * ratio) / playArea_.width(),
                                                    qRound(height() * ratio) / playArea_.height()));
            unit = factor / ratio;
        }
        if (unit == unit_) return;
        unit_ = unit;
        ShowCursor(cursor_);
    }
    // The client size in the form's pixels: the window divided by the unit, rounded up, so
    // that the form covers the whole window.
    QSize FormSize() const {
        return QSize(qCeil(width() / unit_ - kSlack), qCeil(height() / unit_ - kSlack));
    }
    // The form pixel under the pointer, rounded down also left of and above the window, where
    // a held button still reports the mouse.
    QPoint FormPoint(const QMouseEvent* e) const {
        const QPointF p = e->position();
        return QPoint(qFloor(p.x() / unit_ + kSlack), qFloor(p.y() / unit_ + kSlack));
    }
    // Room for the rounding of window pixels that are fractions of screen pixels.
    static constexpr qreal kSlack = 1e-6;

    Form& form_;
    QSize playArea_;
    qreal unit_ = 1;
    Cursor cursor_ = crDefault;
    bool quiet_ = false;
};

class QtFormPeer : public FormPeer {
  public:
    explicit QtFormPeer(Form& form) : widget_(std::make_unique<FormWidget>(form)) {}
    void SetCaption(const std::string& utf8) override { widget_->setWindowTitle(ToQString(utf8)); }
    void SetBounds(int left, int top, int width, int height) override {
        if (!widget_->isMaximized()) widget_->move(left, top);
        if (!widget_->HasSize(width, height)) widget_->ResizeQuietly(width, height);
    }
    void SetVisible(bool visible, bool maximized) override {
        if (!visible) {
            widget_->hide();
        } else if (maximized) {
            // The work area is in window pixels, which may be more than one form pixel each:
            // the window takes it itself, and its resize tells the form its size.
            if (!widget_->isMaximized()) {
                if (QScreen* screen = widget_->screen())
                    widget_->setGeometry(screen->availableGeometry());
            }
            widget_->showMaximized();
        } else {
            widget_->show();
        }
    }
    void SetMinClientSize(int width, int height) override { widget_->SetPlayArea(width, height); }
    void RequestUpdate() override { widget_->update(); }
    void UpdateNow() override { widget_->repaint(); }
    void SetCursor(Cursor cursor) override { widget_->ShowCursor(cursor); }
    void BringToFront() override {
        // Back from the task bar as it was, maximised or not.
        if (widget_->isMinimized())
            widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
        widget_->raise();
        widget_->activateWindow();
    }
    RgbImage Grab() override {
        QImage image = widget_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        RgbImage out;
        out.Width = image.width();
        out.Height = image.height();
        out.Pixels.resize(static_cast<size_t>(out.Width) * out.Height);
        for (int y = 0; y < out.Height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            std::copy(row, row + out.Width, out.Pixels.begin() + y * out.Width);
        }
        return out;
    }

  private:
    std::unique_ptr<FormWidget> widget_;
};

// The settings file where QSettings keeps the organisation's and the application's settings.
std::string SettingsFilePath() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/Qem! Software/TLM.conf"))
        .toStdString();
}

// Follows Caps Lock from the key events (X11 tells its state with every key).
class KeyWatcher : public QObject {
  public:
    bool capsLock = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (QGuiApplication::platformName() == "xcb") {
                bool lock = (key->nativeModifiers() & 0x2) != 0;  // LockMask
                // The state travels before the Caps Lock key's own change takes effect.
                if (key->key() == Qt::Key_CapsLock && event->type() == QEvent::KeyPress) {
                    lock = !lock;
                }
                capsLock = lock;
            } else if (key->key() == Qt::Key_CapsLock && event->type() == QEvent::KeyPress &&
                       !key->isAutoRepeat()) {
                capsLock = !capsLock;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

class QtBackend : public WindowBackend {
  public:
    QtBackend() {
        keys_ = std::make_unique<KeyWatcher>();
        qApp->installEventFilter(keys_.get());
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            idleConnection_ =
                QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
                    if (inIdle_) return;
                    inIdle_ = true;
                    Guarded([] { NotifyIdle(); });
                    inIdle_ = false;
                });
        }
        stateConnection_ = QObject::connect(qApp, &QGuiApplication::applicationStateChanged,
                                            [](Qt::ApplicationState state) {
                                                if (state == Qt::ApplicationActive)
                                                    Guarded([] { NotifyActivate(); });
                                            });
    }
    ~QtBackend() override {
        QObject::disconnect(idleConnection_);
        QObject::disconnect(stateConnection_);
        timers_.clear();
        if (server_) server_->close();
    }

    std::unique_ptr<FormPeer> CreateFormPeer(Form& form) override {
        return std::make_unique<QtFormPeer>(form);
    }
    void ProcessMessages() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void Run() override {
        if (quit_) {
            quit_ = false;
            return;
        }
        // This loop ends when the first form closes (Quit), not when the last window does; the
        // rule is put back as it was when the loop is over, for a program with Qt windows of its
        // own that runs after it.
        const bool quitOnLast = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(quitOnLast);
        quit_ = false;
    }
    void Quit() override {
        quit_ = true;
        QCoreApplication::quit();
    }
    void StartTimer(Timer& timer, int interval) override {
        auto qtimer = std::make_unique<QTimer>();
        qtimer->setTimerType(Qt::PreciseTimer);
        qtimer->setInterval(interval);
        Timer* target = &timer;
        QObject::connect(qtimer.get(), &QTimer::timeout,
                         [target] { Guarded([&] { target->Fire(); }); });
        qtimer->start();
        timers_[&timer] = std::move(qtimer);
    }
    void StopTimer(Timer& timer) override {
        auto it = timers_.find(&timer);
        if (it == timers_.end()) return;
        it->second->stop();
        // The timer may be stopped from its own timeout: let Qt finish with it first.
        it->second.release()->deleteLater();
        timers_.erase(it);
    }
    ModalResult ShowMessageBox(const MessageBoxRequest& request,
                               const std::string& title) override {
        if (WriteMessageIfOffscreen(title, Cp1252ToUtf8(request.Text)))
            return request.Buttons == MsgDlgButtons::Ok ? ModalResult::Ok : ModalResult::No;
        const std::unique_ptr<QMessageBox> box = MakeMessageBox(request, title);
        const int answer = box->exec();
        if (request.Buttons == MsgDlgButtons::Ok) return ModalResult::Ok;
        return answer == QMessageBox::Yes ? ModalResult::Yes : ModalResult::No;
    }
    bool ShiftKeyDown() override {
        return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
    }
    bool CapsLockOn() override { return keys_->capsLock; }
    std::unique_ptr<SettingsStorage> OpenSettings() override {
        return std::make_unique<SettingsFile>(SettingsFilePath());
    }
    bool ClaimInstance(const std::string& name, std::function<void()> onSecondStart) override {
        const QString socketName = QString::fromStdString(InstanceSocketPath(name));
        // No folder of this user's alone to listen in: this copy runs without the guard.
        if (socketName.isEmpty()) return true;
        // A name held by another user's socket is no running copy of this user's game; it
        // cannot be taken over either, so this copy runs without the guard.
        struct stat info;
        if (::lstat(socketName.toLocal8Bit().constData(), &info) == 0 && info.st_uid != getuid())
            return true;
        {
            QLocalSocket probe;
            probe.connectToServer(socketName);
            if (probe.waitForConnected(500)) {
                probe.write("front\n");
                probe.waitForBytesWritten(500);
                probe.disconnectFromServer();
                return false;
            }
        }
        QLocalServer::removeServer(socketName);
        server_ = std::make_unique<QLocalServer>();
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_->listen(socketName)) return true;  // cannot listen: run without the guard
        QLocalServer* server = server_.get();
        QObject::connect(server, &QLocalServer::newConnection, [server, onSecondStart] {
            while (QLocalSocket* socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::disconnected, socket,
                                 &QObject::deleteLater);
                if (onSecondStart) Guarded([&] { onSecondStart(); });
            }
        });
        return true;
    }
    void SetApplicationTitle(const std::string& utf8) override {
        QApplication::setApplicationDisplayName(ToQString(utf8));
    }
    bool CursorResourceExists(int resourceId) override {
        RgbImage picture;
        TPoint hot;
        return CursorPicture(resourceId, picture, hot);
    }
    void DrawText(const RenderTarget& target, const TRect& rect, const TRect& clip,
                  const std::string& utf8, const FontSpec& font, Alignment alignment) override {
        QImage image(reinterpret_cast<uchar*>(target.Pixels), target.Width, target.Height,
                     target.Width * 4, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setClipRect(
            QRect(clip.Left, clip.Top, clip.Right - clip.Left, clip.Bottom - clip.Top));
        QFont qfont(ToQString(font.Name));
        qfont.setPixelSize(std::max(1, font.Height));
        qfont.setBold(font.Bold);
        qfont.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(qfont);
        painter.setPen(QColor::fromRgb(font.TextColor & 0xFFFFFF));
        int flags = Qt::AlignTop | Qt::TextSingleLine;
        flags |= alignment == Alignment::Center         ? Qt::AlignHCenter
                 : alignment == Alignment::RightJustify ? Qt::AlignRight
                                                        : Qt::AlignLeft;
        painter.drawText(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                         flags, ToQString(utf8));
    }
    int ScreenBitsPerPixel() override {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->depth() : 32;
    }
    TRect ScreenWorkArea() override {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return TRect{0, 0, 1024, 768};
        QRect r = screen->availableGeometry();
        return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    void SetScreenCursor(Cursor) override {}

  private:
    std::map<Timer*, std::unique_ptr<QTimer>> timers_;
    std::unique_ptr<KeyWatcher> keys_;
    std::unique_ptr<QLocalServer> server_;
    QMetaObject::Connection idleConnection_;
    QMetaObject::Connection stateConnection_;
    bool inIdle_ = false;
    bool quit_ = false;
};

}  // namespace

bool WriteMessageIfOffscreen(const std::string& title, const std::string& text) {
    if (QGuiApplication::platformName() != "offscreen") return false;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return true;
}

void ShowStartFailure(const std::string& title, const std::string& text) {
    if (WriteMessageIfOffscreen(title, text)) return;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    QMessageBox box(QMessageBox::Critical, ToQString(title), ToQString(text), QMessageBox::Ok);
    box.exec();
}

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request,
                                            const std::string& title) {
    QMessageBox::Icon icon = QMessageBox::Information;
    QStyle::StandardPixmap picture = QStyle::SP_MessageBoxInformation;
    switch (request.Type) {
        case MsgDlgType::Error:
            icon = QMessageBox::Critical;
            picture = QStyle::SP_MessageBoxCritical;
            break;
        case MsgDlgType::Warning:
            icon = QMessageBox::Warning;
            picture = QStyle::SP_MessageBoxWarning;
            break;
        case MsgDlgType::Confirmation:
            icon = QMessageBox::Question;
            picture = QStyle::SP_MessageBoxQuestion;
            break;
        case MsgDlgType::Information:
            break;
    }
    const QMessageBox::StandardButtons buttons = request.Buttons == MsgDlgButtons::Ok
                                                     ? QMessageBox::StandardButtons(QMessageBox::Ok)
                                                     : (QMessageBox::Yes | QMessageBox::No);
    FormWidget* owner = FormWidget::DialogOwner();
    auto box = std::make_unique<QMessageBox>(icon, ToQString(title),
                                             ToQString(Cp1252ToUtf8(request.Text)), buttons, owner);
    const qreal scale = owner ? owner->Unit() : 1;
    if (scale > 1) {
        QFont font = box->font();
        if (font.pixelSize() > 0) {
            font.setPixelSize(qRound(font.pixelSize() * scale));
        } else {
            font.setPointSizeF(font.pointSizeF() * scale);
        }
        box->setFont(font);
        // The icon at the box's size times the factor, enlarged where the style has none so big.
        const int side = qRound(
            box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get()) * scale);
        QPixmap pixmap = box->style()->standardIcon(picture, nullptr, box.get()).pixmap(side);
        if (pixmap.width() < side)
            pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        box->setIconPixmap(pixmap);
    }
    return box;
}

void Install(int& argc, char** argv) {
    if (!QCoreApplication::instance()) new QApplication(argc, argv);  // lives for the program
    InstallWindowBackend(std::make_unique<QtBackend>());
}

void InstallForTests() {
    static int argc = 1;
    static char name[] = "tlm-test";
    static char* argv[] = {name, nullptr};
    Install(argc, argv);
}

std::string InstanceSocketPath(const std::string& name) {
    std::string folder = InstanceFolder();
    if (folder.empty()) {
        // The runtime folder that Qt makes for this user in the temporary folder when the
        // environment names none, if it is this user's alone.
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
        if (!IsPrivateFolder(folder)) return "";
    }
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(name), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return folder + "/" + "tlm-" + std::to_string(getuid()) + "-" + hash.toStdString();
}

}  // namespace platform::qt
