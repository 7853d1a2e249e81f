// The hint browser's modal dialogs and web links, with hooks by which tests answer them.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// The application's title: the main window's caption and the title of its message boxes.
inline const char kHintTitle[] = "Santa's Tillowmere Hint Utility";

enum class THintMessageKind { Error, Warning };

// A message box with an OK button over parent; on the offscreen platform, a line on the error
// output.
void HintMessage(QWidget* parent, THintMessageKind kind, const QString& text);
// Shows dialog modally.
void HintExecModal(QDialog& dialog);
// Opens a web address (http or https only) in the default browser; false when refused.
bool HintOpenUrl(const QString& address);

// While set, each hook replaces what its operation would show or open.
extern std::function<void(THintMessageKind kind, const QString& text)> HintMessageHook;
extern std::function<void(QDialog& dialog)> HintModalHook;
extern std::function<void(const QString& url)> HintOpenUrlHook;
