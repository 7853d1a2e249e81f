#include "hint/qt/hint_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>

std::function<void(THintMessageKind kind, const QString& text)> HintMessageHook;
std::function<void(QDialog& dialog)> HintModalHook;
std::function<void(const QString& url)> HintOpenUrlHook;

void HintMessage(QWidget* parent, THintMessageKind kind, const QString& text) {
    if (HintMessageHook) {
        HintMessageHook(kind, text);
        return;
    }
    const QString title = kHintTitle;
    // The offscreen platform has no one to answer a box: the message goes to the error output.
    if (QGuiApplication::platformName() == "offscreen") {
        std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), text.toUtf8().constData());
        return;
    }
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
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return false;
    if (HintOpenUrlHook) {
        HintOpenUrlHook(url.toString());
        return true;
    }
    return QDesktopServices::openUrl(url);
}
