#include "engine/save_game.h"

#include <initializer_list>
#include <vector>

#include "core/load_save.h"
#include "core/util.h"
#include "engine/disk_ops_room.h"
#include "engine/room.h"
#include "engine/room_stack.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/xb7_image.h"
#include "media/xb7_image_data.h"
#include "platform/data_file.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "platform/memory_stream.h"

namespace {

constexpr char kSignature[3] = {'T', 'L', 'M'};
constexpr int kStoredHints = 21;

constexpr TWorldFlags FlagSet(std::initializer_list<TWorldFlag> Flags) {
    TWorldFlags set;
    for (TWorldFlag f : Flags) set.Set(f);
    return set;
}

// The flags that tell what the game is doing at the moment, not how far the story has come: a
// load keeps them as they are (a file cannot end the game, show a letter or clear the busy state
// of the load that reads it). The file's own are those of the save that wrote it.
constexpr TWorldFlags kMomentFlags = FlagSet(
    {wfMessageShown, wfQuitRequested, wfBusy, wfCursorRefresh, wfPackRelayout, wfFromUtilityRoom,
     wfIdle, wfShiftDown, wfFileMode, wfBallTossMode, wfLetterShown, wfDiskBusy});
// The bits no flag uses, always clear in a game play wrote.
constexpr TWorldFlags kUnusedFlags = [] {
    TWorldFlags set = FlagSet({wfUnused1, wfUnused25});
    for (int f = wfLanternUsed + 1; f < WorldFlagCount; ++f) set.Set(TWorldFlag(f));
    return set;
}();

// Writes why a saved game is not loaded to the log, for the developer.
void LogRefusal(const std::string& Reason) {
    platform::Log("Saved game not loaded: " + Reason);
}

// The pack's part: the carried things, the ducats and the things set aside.
void SavePack(TWorld& World, platform::Stream& Stream) {
    if (World.Pack) {
        World.Pack->Save(Stream);
        return;
    }
    WriteWord(Stream, 0);
    WriteSmallInt(Stream, 0);
    WriteWord(Stream, 0);
}

void LoadPack(TWorld& World, platform::Stream& Stream) {
    if (World.Pack) {
        World.Pack->Load(Stream);
        return;
    }
    TPack noPack;
    noPack.Load(Stream);
}

// The room state part, the room stack, the pack and the world's fields. SkipRoom decides which
// rooms have no state in the file.
template <class Skip>
void SaveBody(TWorld& World, platform::Stream& Stream, Skip SkipRoom) {
    for (TQemNode* node = World.Rooms.Next(nullptr); node; node = World.Rooms.Next(node)) {
        auto* room = static_cast<TRoom*>(node);
        if (!SkipRoom(room)) room->SaveState(Stream);
    }
    World.RoomStack.Save(Stream);
    SavePack(World, Stream);
    Stream.WriteBuffer(World.Flags.Bytes, WorldFlagBytes);
    WriteShortStr(Stream, World.TrainDestination);
    WriteByte(Stream, World.TrainDirection);
    WriteByte(Stream, World.TakenBook);
    WriteWord(Stream, World.FishCode);
    WriteByte(Stream, World.CarFloor);
    WriteByte(Stream, World.TargetFloor);
    WriteWord(Stream, World.SpecialHintsUsed);
    for (int n = 1; n <= kStoredHints; ++n) WriteBool(Stream, (World.HintsGiven >> n) & 1);
}

bool IsDiskRoom(TRoom* Room) {
    return dynamic_cast<TDiskOpsRoom*>(Room) != nullptr;
}

// Each room whose state a file holds, in the world's order: all but the load/save rooms.
template <class Each>
void ForEachLoadedRoom(TWorld& World, Each Do) {
    for (TQemNode* node = World.Rooms.Next(nullptr); node; node = World.Rooms.Next(node)) {
        auto* room = static_cast<TRoom*>(node);
        if (!IsDiskRoom(room)) Do(*room);
    }
}

void LoadBody(TWorld& World, platform::Stream& Stream) {
    ForEachLoadedRoom(World, [&Stream](TRoom& Room) { Room.LoadState(Stream); });
    World.RoomStack.Load(Stream);
    LoadPack(World, Stream);
    TWorldFlags story;
    Stream.ReadBuffer(story.Bytes, WorldFlagBytes);
    for (int i = 0; i < WorldFlagBytes; ++i) {
        CheckStreamValue((story.Bytes[i] & kUnusedFlags.Bytes[i]) == 0);
        World.Flags.Bytes[i] = uint8_t((story.Bytes[i] & ~kMomentFlags.Bytes[i]) |
                                       (World.Flags.Bytes[i] & kMomentFlags.Bytes[i]));
    }
    if (World.Pack) World.Pack->Layout();
    ReadShortStr(Stream, World.TrainDestination);
    ReadByte(Stream, World.TrainDirection);
    ReadByte(Stream, World.TakenBook);
    ReadWord(Stream, World.FishCode);
    ReadByte(Stream, World.CarFloor);
    ReadByte(Stream, World.TargetFloor);
    ReadWord(Stream, World.SpecialHintsUsed);
    World.HintsGiven = 0;
    for (int n = 1; n <= kStoredHints; ++n) {
        uint8_t given = 0;
        ReadByte(Stream, given);
        CheckStreamValue(given <= 1);
        if (given) World.HintsGiven |= 1u << n;
    }
}

// The state that a load of the world's own saved state does not put back as it was: the hints
// beyond the stored 21.
class TUnstoredState {
  public:
    explicit TUnstoredState(const TWorld& World) : hintsGiven_(World.HintsGiven) {}
    void PutBack(TWorld& World) const { World.HintsGiven = hintsGiven_; }

  private:
    uint32_t hintsGiven_;
};

// The rooms whose picture the game in play names. No play takes a room's picture away, so a
// room that draws its picture keeps naming one through a load.
class TNamedPictures {
  public:
    explicit TNamedPictures(const TWorld& World) {
        for (TQemNode* node = World.Rooms.Next(nullptr); node; node = World.Rooms.Next(node))
            named_.push_back(NamesPicture(*static_cast<TRoom*>(node)));
    }
    // The first room of the world as loaded that draws its picture but no longer names one.
    const TRoom* Lost(const TWorld& World) const {
        auto named = named_.begin();
        for (TQemNode* node = World.Rooms.Next(nullptr); node; node = World.Rooms.Next(node)) {
            const auto* room = static_cast<const TRoom*>(node);
            if (*named++ && room->DrawsPicName() && !NamesPicture(*room)) return room;
        }
        return nullptr;
    }

  private:
    static bool NamesPicture(const TRoom& Room) { return Room.PicName && !Room.PicName->empty(); }
    std::vector<bool> named_;
};

// A load frees the rooms' hot spots and the pack's things and makes them anew, when it is refused
// too: the world lets go of those it holds before the reading and again after it, in case an event
// handled while the rooms read (they let pending messages through) took hold of one.
class THotSpotsLetGo {
  public:
    explicit THotSpotsLetGo(TWorld& World) : world_(World) { world_.LetGoOfHotSpots(); }
    ~THotSpotsLetGo() { world_.LetGoOfHotSpots(); }
    THotSpotsLetGo(const THotSpotsLetGo&) = delete;
    THotSpotsLetGo& operator=(const THotSpotsLetGo&) = delete;

  private:
    TWorld& world_;
};

// Clears the disk-busy guard and the busy state on every way out of a slot routine.
class TDiskBusyGuard {
  public:
    explicit TDiskBusyGuard(TWorld& World) : world_(World) {
        world_.SetFlag(wfDiskBusy);
        world_.SetBusy(true);
    }
    ~TDiskBusyGuard() {
        // Busy until the pending events are handled; then the busy state and the guard end.
        world_.SetFlag(wfDiskBusy);
        world_.SetFlag(wfBusy);
        try {
            world_.SetBusy(false);
        } catch (...) {
        }
        world_.ClearFlag(wfBusy);
        world_.ClearFlag(wfDiskBusy);
    }
    TDiskBusyGuard(const TDiskBusyGuard&) = delete;
    TDiskBusyGuard& operator=(const TDiskBusyGuard&) = delete;

  private:
    TWorld& world_;
};

}  // namespace

void SaveGameFileName(char Slot, std::string& Name) {
    Name = std::string("TLM_sg") + Slot + ".dat";
}

std::vector<uint8_t> ReadSaveGameFile(char Slot) {
    std::string name;
    SaveGameFileName(Slot, name);
    return platform::ReadDataFile(name, kMaxSaveGameSize);
}

void WriteSaveHeader(TRoom* DiskRoom, platform::Stream& Stream) {
    for (char c : kSignature) WriteChar(Stream, c);
    WriteByte(Stream, kSaveGameVersion);
    auto* disk = dynamic_cast<TDiskOpsRoom*>(DiskRoom);
    if (disk && disk->Thumbnails[0]) {
        disk->Thumbnails[0]->SaveToStream(Stream);
        return;
    }
    TXB7Image blank;
    blank.CreateNew("", TDiskOpsRoom::kThumbWidth, TDiskOpsRoom::kThumbHeight);
    std::unique_ptr<TXB7ImageData> data = blank.CreateImageData(nullptr);
    data->FillRect(data->GetBounds(), 0);
    blank.SaveToStream(Stream);
    blank.FreeImageData(std::move(data));
}

bool CheckSaveHeader(TRoom* DiskRoom, platform::Stream& Stream, bool KeepThumbnail,
                     std::unique_ptr<TXB7Image>& Thumbnail) {
    (void)DiskRoom;
    uint8_t bytes[4] = {0, 0, 0, 0};
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        try {
            ReadByte(Stream, bytes[i]);
        } catch (const platform::StreamException&) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) ok = ok && bytes[i] == uint8_t(kSignature[i]);
    ok = ok && bytes[3] == kSaveGameVersion;
    if (!ok) return false;
    auto image = std::make_unique<TXB7Image>();
    try {
        image->LoadFromStream(Stream);
        // The load/save room shows it in a slot of the thumbnail's size.
        if (image->Width() != TDiskOpsRoom::kThumbWidth ||
            image->Height() != TDiskOpsRoom::kThumbHeight)
            return false;
        const int64_t end = Stream.Position();
        // Every band is read now: a damaged picture fails here, and a kept one no longer needs
        // the stream.
        std::unique_ptr<TXB7ImageData> data = image->CreateImageData(nullptr);
        data->LockAll();
        data->UnlockAll();
        image->FreeImageData(std::move(data));
        Stream.SetPosition(end);
    } catch (const std::exception&) {
        return false;
    }
    if (KeepThumbnail) Thumbnail = std::move(image);
    return true;
}

void TWorld::SaveGame(platform::Stream& Stream) {
    TWorld& World = *this;
    WriteSaveHeader(World.FindRoom("DISK"), Stream);
    TRoom* current = World.CurrentRoom;
    SaveBody(World, Stream, [current](TRoom* Room) { return Room == current; });
}

bool TWorld::LoadGame(platform::Stream& Stream) {
    TWorld& World = *this;
    std::unique_ptr<TXB7Image> unused;
    if (!CheckSaveHeader(World.FindRoom("DISK"), Stream, false, unused)) {
        LogRefusal("its signature, version or picture does not check");
        return false;
    }

    // What the game holds now, in the form the reader reads, to put back if the file fails;
    // beside it what reading that back would not give exactly.
    platform::MemoryStream before;
    SaveBody(World, before, IsDiskRoom);
    const TUnstoredState unstored(World);
    const TNamedPictures pictures(World);
    const TWorldFlags flags = World.Flags;
    const THotSpotsLetGo letGo(World);
    try {
        LoadBody(World, Stream);
        if (Stream.Position() != Stream.Size())
            throw platform::StreamException("data after the end");
        // A game that names a room, or lacks a box, that the world's code relies on.
        const std::vector<std::string> faults =
            World.OnlySomeRooms ? std::vector<std::string>{} : CheckWorld(World);
        if (!faults.empty()) throw platform::StreamException(faults.front());
        if (const TRoom* room = pictures.Lost(World))
            throw platform::StreamException("Room \"" + room->ID +
                                            "\" draws its picture, but names none");
    } catch (const std::exception& e) {
        // The player hears only that the game could not be loaded; the log says why.
        LogRefusal(e.what());
        // The busy state first, so that no input reaches the rooms while they are read back.
        World.Flags = flags;
        before.SetPosition(0);
        LoadBody(World, before);
        unstored.PutBack(World);
        throw platform::StreamException(LoadStr(kLoadFailed));
    }
    // Taken: what the rooms keep beside the file follows the game loaded, not the one before.
    // The loaded game's rooms pause for no visit of the game before it.
    ForEachLoadedRoom(World, [](TRoom& Room) {
        Room.Pause(false);
        Room.GameLoaded();
    });
    return true;
}

void TWorld::SaveGameSlot(char Slot) {
    TWorld& World = *this;
    if (World.HasFlag(wfDiskBusy)) return;
    TDiskBusyGuard busy(World);
    std::string name;
    SaveGameFileName(Slot, name);
    platform::MemoryStream content;
    World.SaveGame(content);
    platform::ReplaceFile(name, content.Memory(), content.Bytes().size());
}

void TWorld::LoadGameSlot(char Slot) {
    TWorld& World = *this;
    if (World.HasFlag(wfDiskBusy)) return;
    TDiskBusyGuard busy(World);
    // The whole file is read first, so a load never depends on the file staying as it was.
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadSaveGameFile(Slot);
    } catch (const std::exception& e) {
        LogRefusal(e.what());
        throw;
    }
    platform::MemoryStream content(std::move(bytes));
    if (!World.LoadGame(content)) throw platform::StreamException(LoadStr(kLoadFailed));
}
