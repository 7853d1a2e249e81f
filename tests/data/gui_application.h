// The Qt application object that Qt SVG needs to lay out the texts of the art's sources through
// the font database, for the suites that render those sources.
#pragma once

#include <QGuiApplication>
#include <memory>

namespace gamedata {

// A new application object, or none when one exists already.
inline std::unique_ptr<QGuiApplication> MakeGuiApplication() {
    if (QGuiApplication::instance()) return nullptr;
    static int argc = 1;
    static char name[] = "data_tests";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace gamedata
