// The fixture of the walks of the hint browser's pages and the rooms' bells: the story's game,
// with what a player who follows a page reads and does besides clicking.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/garden_fair/jigsaw_room.h"
#include "content/quiz_forest/telescope_room.h"
#include "engine/form_tlm.h"
#include "engine/hit_box.h"
#include "engine/world.h"
#include "hint_page.h"
#include "media/text_area.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "platform/label.h"
#include "story_fixture.h"

namespace e2e {

class HintWalkTest : public StoryGameTest {
  protected:
    // The page still says the words the walk acts on, so that page and walk change together.
    static void Says(const std::string& Page, const std::string& Words) {
        EXPECT_TRUE(PageSays(Page, Words));
    }
    // Rings the bell button in the room the player stands in; what the message area says then.
    std::string Ring() {
        World->HintButton();
        game->Ticks(1);
        return Said();
    }
    // The player's pause before the next click (none at the machine's pace, 0).
    void Pause(int Ticks) {
        if (Ticks > 0) Later(Ticks);
    }
    // What the box under the picture shows: the words someone says while they show, else the
    // line that names the place (which the words cover).
    static std::string UnderThePicture() {
        if (!FormTLM) return "";
        if (FormTLM->taE && FormTLM->taE->Visible()) return FormTLM->taE->GetText();
        return FormTLM->taI ? FormTLM->taI->GetText() : "";
    }
    // The cursor the view shows with the mouse at (X, Y).
    int16_t CursorAt(int X, int Y) {
        game->MoveInView(X, Y);
        return World->View->GetCursor();
    }

    // Waits until the current room's hot spot ID is enabled; whether it came to be.
    bool Opens(const std::string& ID, int Limit) {
        return WaitFor([&] { return Enabled(ID); }, Limit);
    }
    // Rides the elevator from the lobby it stands in to Lobby, as the page tells it: the car called
    // with the lobby's button, the floor dial turned notch by notch from the floor the car is on
    // (From) to Floor, GO, and the door clicked once it has opened again.
    void RideTheElevator(int From, int Floor, const std::string& Lobby) {
        if (!Enabled("ELEVATOR")) ClickBox("BUTTON");
        ASSERT_TRUE(Opens("ELEVATOR", 200)) << "the car comes";
        Walk("ELEVATOR", "ELEVATOR");
        for (int floor = From; floor != Floor; floor = floor % 3 + 1) ClickBox("SELECTOR");
        ClickBox("BUTTON");
        ASSERT_TRUE(WaitFor([this] { return !Enabled("DOOR"); }, 40)) << "the door shuts";
        ASSERT_TRUE(Opens("DOOR", 300)) << "and opens again";
        Walk("DOOR", Lobby);
    }

    // From the spelled Yule tree through the second hall's door into the music room, and to its
    // desk's jigsaw: the first click on the desk opens it, the second shows the jigsaw.
    void ToTheJigsaw() {
        Walk("BACK", "GREAT_HALL2");
        ClickBox("DOOR");
        game->Ticks(2);
        Walk("DOOR", "MUSIC");
        ClickBox("DESK");
        ASSERT_EQ(game->RoomID(), "MUSIC") << "the first click opens the desk";
        Walk("DESK", "JIGSAW");
    }

    // The variant each strip of the telescope's scene shows now, read off the window (-1 for a
    // strip it does not show).
    std::vector<int> TelescopeView() {
        std::vector<int> view;
        for (int s = 0; s < TTelescopeRoom::kStrips; ++s)
            view.push_back(Best(
                "tele_gfx", TTelescopeRoom::kDirections,
                [s](int v) { return TTelescopeRoom::StripCell(s, v).Cell; },
                [s](int v) { return TTelescopeRoom::StripCell(s, v).Pos; }));
        return view;
    }
    // Lays the jigsaw shown as View shows the telescope's scene: each pile turned until the
    // window shows the piece of its strip on top, and laid on its place.
    void LayTheJigsaw(const std::vector<int>& View) {
        for (int c = 0; c < TJigsawRoom::kCells; ++c) {
            const std::string n = std::to_string(c + 1);
            auto onTop = [&] {
                return Best(
                    "jig_gfx", TJigsawRoom::kDeckSize,
                    [c](int p) { return TJigsawRoom::PileCell(c, uint8_t(p)).Cell; },
                    [c](int p) { return TJigsawRoom::PileCell(c, uint8_t(p)).Pos; });
            };
            for (int turns = 0; turns < 4 && onTop() != View[size_t(c)]; ++turns) ClickBox("D" + n);
            ASSERT_EQ(onTop(), View[size_t(c)]) << "pile " << n;
            ClickBox("B" + n);
        }
    }

    // What the purse's label under the pack shows, e.g. "32 ducats".
    static std::string Purse() {
        return FormTLM && FormTLM->lblDucats ? FormTLM->lblDucats->Caption() : "";
    }
    // The purse's label for N ducats.
    static std::string Ducats(int N) { return std::to_string(N) + (N == 1 ? " ducat" : " ducats"); }
    // The number the purse's label begins with (-1 when it shows none).
    static int PurseCount() {
        const std::string purse = Purse();
        char* end = nullptr;
        const long n = std::strtol(purse.c_str(), &end, 10);
        return end == purse.c_str() ? -1 : int(n);
    }

    // A picture of the game's library, borrowed while a look at the view compares with it.
    class Sheet {
      public:
        explicit Sheet(const std::string& Name)
            : node_(FormTLM->Library->GetImage(Name)),
              data_(FormTLM->Library->GetImageData(node_)) {}
        ~Sheet() {
            FormTLM->Library->ReleaseImageData(node_);
            FormTLM->Library->ReleaseImage(node_);
        }
        Sheet(const Sheet&) = delete;
        Sheet& operator=(const Sheet&) = delete;
        TXB7ImageData& operator*() const { return *data_; }
        TXB7ImageData* operator->() const { return data_; }

      private:
        TImageNode* node_;
        TXB7ImageData* data_;
    };
    // The share of the opaque pixels of the cell Cell of Picture that the window's picture Shot
    // shows in their colours, with the cell's top-left corner at At of the view.
    double Shows(const QImage& Shot, TXB7ImageData& Picture, const TRect& Cell, const TPoint& At) {
        int opaque = 0, same = 0;
        for (int y = Cell.Top; y < Cell.Bottom; ++y)
            for (int x = Cell.Left; x < Cell.Right; ++x) {
                const uint8_t index = Picture.GetPixel(TPoint{x, y});
                if (int(index) == Picture.TransparentColor()) continue;
                ++opaque;
                same += game->ViewPixel(Shot, At.X + x - Cell.Left, At.Y + y - Cell.Top) ==
                        game->PaletteColor(index);
            }
        return opaque ? double(same) / opaque : 0.0;
    }
    // Which of Count choices Shot shows, choice k being the cell CellOf(k) of Picture with its
    // corner at AtOf(k): the one it shows best, with more than the share Least of its pixels; -1
    // when it shows none so.
    template <class C, class A>
    int Best(const QImage& Shot, TXB7ImageData& Picture, int Count, C CellOf, A AtOf,
             double Least) {
        int best = -1;
        double most = Least;
        for (int k = 0; k < Count; ++k) {
            const double share = Shows(Shot, Picture, CellOf(k), AtOf(k));
            if (share > most) best = k, most = share;
        }
        return best;
    }
    // The same for what the window shows now, of the library picture Name, by more than half.
    template <class C, class A>
    int Best(const std::string& Name, int Count, C CellOf, A AtOf) {
        const Sheet sheet(Name);
        return Best(game->Grab(), *sheet, Count, CellOf, AtOf, 0.5);
    }
    // The same with every choice's corner at At.
    template <class C>
    int Best(const std::string& Name, int Count, C CellOf, const TPoint& At) {
        return Best(Name, Count, CellOf, [At](int) { return At; });
    }
};

}  // namespace e2e
