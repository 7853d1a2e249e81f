// Fuzz entry: drawing operations with rectangles, points, flags and clips taken from the input,
// on surfaces whose sizes come from the input, painted to a device context.
#include <cstdint>
#include <memory>

#include "core/exceptions.h"
#include "media/xb7_image.h"
#include "media/xb7_image_data.h"
#include "platform/device_context.h"

namespace {

// Drives the image code's drawing operations from the fuzz input. Reader hands out the input bytes
// in order, with zero once they run out, and builds signed coordinates, rectangles and points from
// them. Surface makes a new image of a given size whose drawing data is cleared to index 0, and
// gives that data back when it goes. The entry sizes two surfaces and a device context from the
// first six bytes, then runs up to 64 operations, one byte choosing each; an XB7Exception ends
// only the operation that threw it.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return pos_ >= size_; }
    // Reads past the end give 0, so an operation cut short by the input still runs, with zeros for
    // its missing bytes.
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Coordinates around and beyond the surfaces, negative ones included.
    int32_t Coord() {
        // Two input bytes make a signed 16-bit value, and the remainder by 1200 keeps its sign, so
        // values fall in -1199..1199: 10000 gives 400 and -1 stays -1.
        const int16_t v = static_cast<int16_t>(Byte() | (Byte() << 8));
        return (v % 1200);
    }
    TRect Rect() {
        // The coordinates are read in the order left, top, right, bottom, and nothing sorts them,
        // so inverted and empty rectangles reach the drawing code.
        const int32_t l = Coord(), t = Coord(), r = Coord(), b = Coord();
        return TRect{l, t, r, b};
    }
    TPoint Point() {
        const int32_t x = Coord(), y = Coord();
        return TPoint{x, y};
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

struct Surface {
    TXB7Image Image;
    std::unique_ptr<TXB7ImageData> Data;
    Surface(uint16_t w, uint16_t h) {
        Image.CreateNew("f", w, h);
        Data = Image.CreateImageData(nullptr);
        Data->FillRect(Data->GetBounds(), 0);
    }
    ~Surface() { Image.FreeImageData(std::move(Data)); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    // Sizes up to 767 x 255, so that the larger surfaces have several bands.
    Surface a(static_cast<uint16_t>(1 + in.Byte() * 3), static_cast<uint16_t>(1 + in.Byte()));
    Surface b(static_cast<uint16_t>(1 + in.Byte() * 3), static_cast<uint16_t>(1 + in.Byte()));
    platform::DeviceContext dc(1 + in.Byte() * 3, 1 + in.Byte());
    int steps = 0;
    while (!in.Done() && steps++ < 64) {
        const uint8_t op = in.Byte();
        // Bit 7 picks the target and bit 6 the source, so one surface can be both. For example
        // 0xC3 does the clipped copy from b into b, and 0x02 does the plain copy from a into a.
        TXB7ImageData& dst = (op & 0x80) ? *b.Data : *a.Data;
        TXB7ImageData& src = (op & 0x40) ? *b.Data : *a.Data;
        try {
            switch (op & 0x0F) {
                case 0:
                    dst.FillRect(in.Rect(), in.Byte());
                    break;
                case 1:
                    dst.FrameRect(in.Rect(), in.Byte());
                    break;
                case 2:
                    dst.CopyRect(in.Point(), src, in.Rect());
                    break;
                case 3: {
                    // Separate statements fix the order in which the point, the clip and the
                    // rectangle take their bytes, because the arguments of a single call have no
                    // fixed evaluation order.
                    const TPoint p = in.Point();
                    const TRect clip = in.Rect();
                    dst.CopyRectClipped(p, src, clip, in.Rect());
                    break;
                }
                case 4:
                    dst.StretchRect(in.Rect(), src, in.Rect());
                    break;
                case 5:
                    dst.ShrinkFrom(src, in.Byte() % 8);
                    break;
                case 6:
                    dst.SetClipRect(in.Rect());
                    break;
                case 7: {
                    const uint8_t flags = in.Byte();
                    src.MirrorHorz = flags & 1;
                    src.MirrorVert = flags & 2;
                    src.SetTransparency(in.Byte(), flags & 4);
                    break;
                }
                case 8:
                    dst.PaintRect(dc, in.Point(), in.Rect());
                    break;
                case 9:
                    dst.AddDamage(in.Rect());
                    dst.PaintDamage(dc, in.Point());
                    break;
                case 10: {
                    const TPoint p = in.Point();
                    int32_t y = p.Y;
                    // Bit 0 of the next byte picks the line after or before the one at the point,
                    // and the byte after that is written through the pointer this gives.
                    uint8_t* row = dst.StartLine(p.X, y);
                    row = (in.Byte() & 1) ? dst.NextStartLine(row, p.X, y)
                                          : dst.PrevStartLine(row, p.X, y);
                    *row = in.Byte();
                    break;
                }
                case 11:
                    dc.SetClipRect(in.Rect());
                    dc.SetOrigin(in.Coord(), in.Coord());
                    break;
                case 12:
                    dst.ResetClipRect();
                    break;
                default:
                    (void)dst.GetPixel(in.Point());
                    break;
            }
        } catch (const XB7Exception&) {
        }
    }
    a.Data->ClearDamage();
    return 0;
}
