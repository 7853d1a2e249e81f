// The texts of the about box that belong to this deployment: version, publisher, link, credits
// and the promotional lines.
#pragma once

#include <array>

struct THintAboutTexts {
    const char* Version = "v1.0";
    const char* Publisher = "A Tillowmere project";
    // A placeholder address: the project has no home page.
    const char* Url = "www.example.com";
    const char* Credit1 = "Hints and pictures made for this project's own story.";
    const char* Credit2 = "Written in C++ with Qt and the Liberation fonts.";
    std::array<const char*, 3> Promotions = {"Find the sack, the boots and the bell!",
                                             "Stuck? A small hint is never cheating.",
                                             "Santa counts on you before Christmas Eve!"};
};
