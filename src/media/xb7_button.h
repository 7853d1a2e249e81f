// Image buttons (TXB7Button): up, down and disabled looks from archive images, composed over
// the tiled background when one is set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/graphic_control.h"

class TXB7Library;
class TImageNode;
class TTileBG;

class TXB7Button : public platform::GraphicControl {
  public:
    using TNotifyEvent = std::function<void(platform::Control& Sender)>;

    // A button with nothing set, released.
    explicit TXB7Button(platform::WinControl* Owner);
    // A button on Owner at Pos with the up and down looks (and the disabled look).
    static std::unique_ptr<TXB7Button> CreateWith(platform::WinControl* Owner, TPoint Pos,
                                                  TXB7Library* Library, const std::string& UpImage,
                                                  const std::string& DownImage,
                                                  TNotifyEvent OnClick);
    static std::unique_ptr<TXB7Button> CreateWithDisabled(
        platform::WinControl* Owner, TPoint Pos, TXB7Library* Library, const std::string& UpImage,
        const std::string& DownImage, const std::string& DisabledImage, TNotifyEvent OnClick);
    // Gives back the three looks.
    ~TXB7Button() override;

    // Image names (at most 8 characters are kept). With a library each setter sizes the
    // button to the largest width and height over its looks; an empty name clears the look.
    void SetUpImage(const std::string& Name);
    void SetDownImage(const std::string& Name);
    void SetDisabledImage(const std::string& Name);
    const std::string& UpImage() const { return UpName; }
    const std::string& DownImage() const { return DownName; }
    const std::string& DisabledImage() const { return DisabledName; }
    void SetXB7Library(TXB7Library* Library) { XB7Library = Library; }
    // The background the looks are composed over (nil: plain images).
    void SetTile(const TTileBG* Tile);
    // Moving or resizing gives back the looks: they are composed again at the next paint.
    void SetBounds(int Left, int Top, int Width, int Height) override;

    void MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;

    TXB7Library* XB7Library = nullptr;
    const TTileBG* Tile = nullptr;
    std::string UpName, DownName, DisabledName;
    TImageNode* UpNode = nullptr;
    TImageNode* DownNode = nullptr;
    TImageNode* DisabledNode = nullptr;
    struct TSize {
        uint16_t Width = 0;
        uint16_t Height = 0;
    };
    TSize UpSize, DownSize, DisabledSize;
    bool Released = true;

  protected:
    void Paint() override;

  private:
    enum Look { kUp, kDown, kDisabled };
    void SetImage(Look Which, const std::string& Name);
    void LoadImages();
    void ReleaseNodes();
    void ReleaseNode(TImageNode*& Node);
};
