// The texts of the shipped world as the running game has them: those the code makes (the
// default letter, the sounds' texts, the items' descriptions, the rooms' own titles and entry
// texts) hold no slip.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/items.h"
#include "engine/hit_box.h"
#include "engine/sound_list.h"
#include "engine/thing.h"
#include "seam_fixture.h"
#include "text_slips.h"

namespace seams {
namespace {

using gamedata::Slips;

class RoomTexts : public SeamWorldTest {
  protected:
    static std::set<std::string> RoomIds() {
        std::set<std::string> ids;
        for (TQemNode* n = World->Rooms.Head; n; n = n->Next)
            ids.insert(static_cast<TRoom*>(n)->ID);
        return ids;
    }
    void Check(const std::string& Where, const std::string& Text) {
        for (const std::string& slip : Slips(Text, RoomIds()))
            ADD_FAILURE() << Where << ": " << slip << " in \"" << Text << "\"";
    }
};

TEST_F(RoomTexts, TextsMadeByTheCodeHoldNoSlip) {
    for (const std::string& line : World->Letter) Check("the default letter", line);
    for (int code = 0; code <= 64; ++code)
        Check("the text of sound " + std::to_string(code), SoundText(code));

    const TRect r{0, 0, 10, 10};
    std::vector<std::unique_ptr<TInvThing>> items;
    items.emplace_back(new TKey("", "I", "p", r));
    items.emplace_back(new TLantern("", "I", "p", r));
    items.emplace_back(new TRailPass("", "I", "p", r));
    items.emplace_back(new TSantaSack("", "I", "p", r));
    items.emplace_back(new TBar("", "I", "p", r));
    items.emplace_back(new TBugle("", "I", "p", r));
    items.emplace_back(new TCheese("", "I", "p", r));
    items.emplace_back(new TFuse("", "I", "p", r));
    items.emplace_back(new TBoots("", "I", "p", r));
    items.emplace_back(new TFile("", "I", "p", r));
    items.emplace_back(new TBoxKey("", "I", "p", r));
    items.emplace_back(new TCurio("", "I", "p", r));
    items.emplace_back(new TCastlePass("", "I", "p", r));
    items.emplace_back(new TPuzzle("", "I", "p", r));
    items.emplace_back(new TCoupon("", "I", "p", r));
    items.emplace_back(new TBell("", "I", "p", r));
    items.emplace_back(new TLetter("", "I", "p", r));
    items.emplace_back(new TShoehorn("", "I", "p", r));
    for (const auto& item : items) {
        std::string text;
        item->GetDescription(text);
        Check("the description of the item of class " + std::to_string(item->Kind), text);
    }

    for (TQemNode* n = World->Rooms.Head; n; n = n->Next) {
        auto* room = static_cast<TRoom*>(n);
        std::string title, entry;
        room->GetTitle(title);
        room->GetEntryText(entry);
        Check(room->ID + "'s title", title);
        Check(room->ID + "'s entry text", entry);
        for (TQemNode* b = room->HitBoxes.Head; b; b = b->Next) {
            if (auto* say = dynamic_cast<TSayBox*>(b); say && say->Text)
                Check(room->ID + "'s " + say->ID, *say->Text);
            if (auto* thing = dynamic_cast<TThing*>(b)) {
                std::string text;
                thing->GetDescription(text);
                Check(room->ID + "'s " + thing->ID, text);
            }
        }
    }
}

}  // namespace
}  // namespace seams
