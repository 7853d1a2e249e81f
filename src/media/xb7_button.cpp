// Image buttons.
#include "media/xb7_button.h"

#include <algorithm>

#include "media/hot_image.h"
#include "media/tile_bg.h"
#include "media/xb7_library.h"

TXB7Button::TXB7Button(platform::WinControl* Owner) : platform::GraphicControl(Owner) {}

std::unique_ptr<TXB7Button> TXB7Button::CreateWith(platform::WinControl* Owner, TPoint Pos,
                                                   TXB7Library* Library, const std::string& UpImage,
                                                   const std::string& DownImage,
                                                   TNotifyEvent OnClick) {
    auto button = std::make_unique<TXB7Button>(Owner);
    // The button starts at size zero; the image setters grow it to fit its looks.
    button->SetBounds(Pos.X, Pos.Y, 0, 0);
    // The library is set before the setters run, because without it SetImage only stores the name.
    button->XB7Library = Library;
    button->OnClick = std::move(OnClick);
    button->SetUpImage(UpImage);
    button->SetDownImage(DownImage);
    return button;
}

std::unique_ptr<TXB7Button> TXB7Button::CreateWithDisabled(
    platform::WinControl* Owner, TPoint Pos, TXB7Library* Library, const std::string& UpImage,
    const std::string& DownImage, const std::string& DisabledImage, TNotifyEvent OnClick) {
    auto button = CreateWith(Owner, Pos, Library, UpImage, DownImage, std::move(OnClick));
    button->SetDisabledImage(DisabledImage);
    return button;
}

TXB7Button::~TXB7Button() {
    ReleaseNodes();
}

// Node is taken by reference so the member itself is cleared, even when there is no library.
// Errors from ReleaseImage are swallowed, so ReleaseNodes and the destructor always finish.
void TXB7Button::ReleaseNode(TImageNode*& Node) {
    if (Node && XB7Library) {
        try {
            XB7Library->ReleaseImage(Node);
        } catch (...) {
            // giving back a look never fails the caller
        }
    }
    Node = nullptr;
}

void TXB7Button::ReleaseNodes() {
    ReleaseNode(UpNode);
    ReleaseNode(DownNode);
    ReleaseNode(DisabledNode);
}

void TXB7Button::SetUpImage(const std::string& Name) {
    SetImage(kUp, Name);
}
void TXB7Button::SetDownImage(const std::string& Name) {
    SetImage(kDown, Name);
}
void TXB7Button::SetDisabledImage(const std::string& Name) {
    SetImage(kDisabled, Name);
}

void TXB7Button::SetImage(Look Which, const std::string& Name) {
    std::string& stored = Which == kUp ? UpName : Which == kDown ? DownName : DisabledName;
    TImageNode*& node = Which == kUp ? UpNode : Which == kDown ? DownNode : DisabledNode;
    TSize& size = Which == kUp ? UpSize : Which == kDown ? DownSize : DisabledSize;
    // Names longer than 8 characters are cut short; for example, "buttonsave" is kept as
    // "buttonsa".
    const std::string name = Name.substr(0, 8);
    stored = name;
    if (!XB7Library) return;
    ReleaseNode(node);
    // This look's size is zeroed first, so the bounds fit the other two looks. For example, with
    // up 40×20 and down 30×30, setting up sets the button to 30×30 and then grows it to fit the
    // new up size.
    size = TSize{};
    // The other two looks alone decide the size first.
    int width = std::max({UpSize.Width, DownSize.Width, DisabledSize.Width});
    int height = std::max({UpSize.Height, DownSize.Height, DisabledSize.Height});
    if (width != Width() || height != Height()) {
        try {
            SetBounds(Left(), Top(), width, height);
        } catch (...) {
            // resizing errors are ignored
        }
    }
    if (name.empty()) return;
    // Here the image is fetched only to read its size and is given back at once; LoadImages
    // fetches the real look at paint time, because a tiled look depends on the button's position.
    TImageNode* probe = XB7Library->GetImage(name);
    XB7Library->GetImageSize(probe, size.Width, size.Height);
    XB7Library->ReleaseImage(probe);
    // This step only grows the button and never shrinks it.
    if (size.Width > Width() || size.Height > Height()) {
        SetBounds(Left(), Top(), std::max<int>(Width(), size.Width),
                  std::max<int>(Height(), size.Height));
    }
    Invalidate();
}

void TXB7Button::SetTile(const TTileBG* Tile_) {
    Tile = Tile_;
    // Looks composed over the old tile are given back; the next Paint loads new ones.
    ReleaseNodes();
    Invalidate();
}

void TXB7Button::SetBounds(int Left_, int Top_, int Width_, int Height_) {
    // Unchanged bounds return early and keep the loaded looks. Changed bounds drop them, because a
    // tiled look depends on both position and size.
    if (Left_ == Left() && Top_ == Top() && Width_ == Width() && Height_ == Height()) return;
    platform::GraphicControl::SetBounds(Left_, Top_, Width_, Height_);
    ReleaseNodes();
}

void TXB7Button::LoadImages() {
    try {
        const TPoint pos = FormOrigin();
        auto load = [&](TImageNode*& node, const std::string& name) {
            // A look that is already loaded or has no name is skipped; with a tile, the look is
            // composed at the button's form origin.
            if (node || name.empty()) return;
            node = Tile ? MakeTiledImage(XB7Library, *Tile, name, pos) : XB7Library->GetImage(name);
        };
        load(UpNode, UpName);
        load(DownNode, DownName);
        load(DisabledNode, DisabledName);
    } catch (...) {
        // After a failure all three looks are given back, so the next paint retries all of them;
        // the error is then passed on.
        ReleaseNodes();
        throw;
    }
}

void TXB7Button::Paint() {
    if (!XB7Library) return;
    LoadImages();
    if (!Visible()) return;
    TImageNode* look = nullptr;
    // When the button is enabled or has no disabled look, the down look shows only while the
    // button is pressed and a down look exists; otherwise the up look shows. A disabled button
    // with a disabled look shows that look.
    if (Enabled() || !DisabledNode) {
        look = (Released || !DownNode) ? UpNode : DownNode;
    } else {
        look = DisabledNode;
    }
    if (!look) return;
    platform::DeviceContext& dc = Canvas();
    platform::PaletteScope selected(dc, XB7Library->GetHPal());
    XB7Library->DrawImage(dc, look);
}

void TXB7Button::MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    if (Button == platform::mbLeft) {
        // Only the left button changes the pressed state, and Repaint shows the new look at once.
        Released = false;
        Repaint();
    }
    platform::GraphicControl::MouseDown(Button, Shift, X, Y);
}

void TXB7Button::MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    if (Button == platform::mbLeft) {
        Released = true;
        Repaint();
    }
    platform::GraphicControl::MouseUp(Button, Shift, X, Y);
}
