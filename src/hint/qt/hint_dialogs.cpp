/*
 * Routes messages, modal dialogs and web links through optional hooks. With no hook set, messages
 * go to the offscreen writer or a Qt message box, dialogs run exec, and links go to the desktop.
 */
#include "hint/qt/hint_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QUrl>

#include "platform/qt/qt_backend.h"

std::function<void(THintMessageKind kind, const QString& text)> HintMessageHook;
std::function<void(QDialog& dialog)> HintModalHook;
std::function<void(const QString& url)> HintOpenUrlHook;

void HintMessage(QWidget* parent, THintMessageKind kind, const QString& text) {
    if (HintMessageHook) {
        HintMessageHook(kind, text);
        return;
    }
    const QString title = kHintTitle;
    // When the offscreen back end writes the message, no box is shown.
    if (platform::qt::WriteMessageIfOffscreen(title.toStdString(), text.toStdString())) return;
    if (kind == THintMessageKind::Error) {
        QMessageBox::critical(parent, title, text);
    } else {
        QMessageBox::warning(parent, title, text);
    }
}

void HintExecModal(QDialog& dialog) {
    if (HintModalHook) {
        HintModalHook(dialog);
        return;
    }
    dialog.exec();
}

bool HintOpenUrl(const QString& address) {
    // The address is handed to the desktop as a web page, never to a command line.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    // A bare host name gets http from fromUserInput; any scheme but http or https is refused
    // before a hook or the desktop sees it.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return false;
    if (HintOpenUrlHook) {
        HintOpenUrlHook(url.toString());
        return true;
    }
    return QDesktopServices::openUrl(url);
}
