// One running hint browser per user: a local socket named "VIDUD".
#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The message a second start sends to the first.
inline const char kHintInstanceMsg[] = "Check for VIDUD instance";

// True when this is the first copy: it then listens under name in the user's own runtime
// folder (only the same user may connect) and calls onSecondStart, owned by owner, whenever
// another copy starts. False when a copy already runs; that copy has been told to come to the
// front.
bool ClaimHintInstance(const QString& name, std::function<void()> onSecondStart, QObject* owner);
