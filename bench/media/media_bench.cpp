// Benchmarks of the picture machinery against memcpy of the same bytes.
//
// Every benchmark reports "vs_memcpy": the speed of the operation as a fraction of the speed of
// memcpy moving the same number of bytes, measured in the same run (1.0 = as fast as memcpy).
// Goals: plain copies at least 0.5, decoding at least 0.25.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "media/band_decoder.h"
#include "media/xb7_image.h"
#include "media/xb7_image_data.h"
#include "media/xb7_image_segment.h"

namespace {

constexpr uint16_t kWidth = 512;
constexpr uint16_t kHeight = 320;
// One byte per pixel, so 512 × 320 = 163840 bytes: the amount each benchmark counts per iteration
// and the size of the memcpy it is compared with.
constexpr size_t kPixels = size_t{kWidth} * kHeight;
constexpr uint8_t kMarkerA = 0xFE;
constexpr uint8_t kMarkerB = 0xFD;

// A room-like picture: horizontal runs of colour with some detail.
uint8_t PictureAt(int x, int y) {
    // Every fifth 16 × 8 cell, counted along diagonals, gets fine detail in 0..249. The rest is
    // flat colour that changes every 20 rows and 64 columns; for example x=16, y=0 gives
    // (1+0)%5=1, so the value is 0*9+0 = 0.
    if ((x / 16 + y / 8) % 5 == 0) return static_cast<uint8_t>((x * 7 + y * 13) % 250);
    return static_cast<uint8_t>((y / 20) * 9 + (x / 64));
}

// Nanoseconds that memcpy takes for Bytes bytes between two buffers of that size, averaged
// over about 20 ms as the benchmark loop averages its own body.
double MemcpyNanos(size_t bytes) {
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    int64_t reps = 0;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::duration::zero();
    while (elapsed < std::chrono::milliseconds(20)) {
        // Copies come in batches of 16 so the clock is read once per 16 copies. DoNotOptimize and
        // ClobberMemory keep the compiler from dropping copies whose result is never read.
        for (int i = 0; i < 16; ++i) {
            std::memcpy(b.data(), a.data(), bytes);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        reps += 16;
        elapsed = std::chrono::steady_clock::now() - start;
    }
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(reps);
}

// Runs Body in the benchmark loop and reports its speed against memcpy of Bytes bytes.
template <class Body>
void Measure(benchmark::State& state, size_t bytes, Body body) {
    // The baseline is taken again for each benchmark, just before its loop, so both figures come
    // from the same run.
    const double memcpyNs = MemcpyNanos(bytes);
    const auto start = std::chrono::steady_clock::now();
    int64_t iterations = 0;
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
        ++iterations;
    }
    // Wall time per loop iteration; the guard keeps an empty loop from dividing by zero.
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(iterations > 0 ? iterations : 1);
    // The bytes counted are the picture's pixels, not the encoded input's size, so every benchmark
    // reports on the same scale.
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * iterations);
    // Higher is faster: memcpy at 20000 ns and the body at 80000 ns give 0.25.
    state.counters["vs_memcpy"] = memcpyNs / ns;
}

// The bands of the picture, each as its rows (bottom-up, lowest row first).
struct BandRows {
    uint32_t Rows;
    std::vector<std::vector<uint8_t>> Lines;  // Width bytes each
};

std::vector<BandRows> PictureBands() {
    std::vector<BandRows> bands;
    const uint32_t n = TXB7ImageSegment::BandCount(kWidth, kHeight);
    // top starts below the picture's last row and drops by each band's row count, so band i covers
    // rows top .. top+Rows-1 and bands are taken from the largest y downwards.
    int top = kHeight;
    for (uint32_t i = 0; i < n; ++i) {
        BandRows band;
        band.Rows = TXB7ImageSegment::BandRows(kWidth, kHeight, i);
        top -= static_cast<int>(band.Rows);
        for (uint32_t r = 0; r < band.Rows; ++r) {
            // r = 0 takes the band's largest y: with top 288 and 32 rows it is row 319, and r = 31
            // is row 288.
            const int y = top + static_cast<int>(band.Rows - 1 - r);
            std::vector<uint8_t> line(kWidth);
            for (int x = 0; x < kWidth; ++x) line[x] = PictureAt(x, y);
            band.Lines.push_back(line);
        }
        bands.push_back(band);
    }
    return bands;
}

// A small encoder for the benchmark's input only.
void PutLiteral(std::vector<uint8_t>& out, uint8_t v) {
    // A literal marker byte is escaped with a second byte: kMarkerA as kMarkerA 0, kMarkerB as
    // kMarkerB kMarkerA. A count of 0 cannot be mistaken for a run, because runs are written only
    // from 3 up.
    if (v == kMarkerA) {
        out.insert(out.end(), {kMarkerA, 0});
    } else if (v == kMarkerB) {
        out.insert(out.end(), {kMarkerB, kMarkerA});
    } else {
        out.push_back(v);
    }
}

std::vector<uint8_t> EncodeLineCodes(const BandRows& band) {
    std::vector<uint8_t> out;
    for (uint32_t r = 0; r < band.Rows; ++r) {
        const std::vector<uint8_t>& line = band.Lines[r];
        // A row equal to the one before is the single byte 7. Every other row starts with 1 and
        // then holds its run-coded bytes, so runs never cross rows.
        if (r > 0 && line == band.Lines[r - 1]) {
            out.push_back(7);
            continue;
        }
        out.push_back(1);
        for (size_t x = 0; x < line.size();) {
            size_t run = 1;
            while (x + run < line.size() && line[x + run] == line[x] && run < 255) ++run;
            // Runs of 3 to 255 equal bytes become kMarkerA, count, value; a run of 600 is written
            // as runs of 255, 255 and 90. Shorter runs go out byte by byte.
            if (run >= 3) {
                out.insert(out.end(), {kMarkerA, static_cast<uint8_t>(run), line[x]});
                x += run;
            } else {
                PutLiteral(out, line[x]);
                ++x;
            }
        }
    }
    return out;
}

std::vector<uint8_t> EncodeRawRows(const BandRows& band) {
    std::vector<uint8_t> out;
    for (const auto& line : band.Lines) out.insert(out.end(), line.begin(), line.end());
    return out;
}

std::vector<uint8_t> EncodePlainRunLength(const BandRows& band) {
    // The band as one byte stream, so runs here can cross row boundaries, and only kMarkerA is
    // escaped.
    std::vector<uint8_t> all = EncodeRawRows(band);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < all.size();) {
        size_t run = 1;
        while (i + run < all.size() && all[i + run] == all[i] && run < 255) ++run;
        if (run >= 3) {
            out.insert(out.end(), {kMarkerA, static_cast<uint8_t>(run), all[i]});
            i += run;
        } else {
            if (all[i] == kMarkerA)
                out.insert(out.end(), {kMarkerA, 0});
            else
                out.push_back(all[i]);
            ++i;
        }
    }
    return out;
}

void DecodeBench(benchmark::State& state, uint8_t flags,
                 std::vector<uint8_t> (*encode)(const BandRows&)) {
    const std::vector<BandRows> bands = PictureBands();
    std::vector<std::vector<uint8_t>> inputs;
    std::vector<std::vector<uint8_t>> outputs;
    // Output rows are RowStride bytes apart, which may be more than kWidth; the check below
    // compares only the first kWidth bytes of each.
    const uint32_t stride = TXB7ImageSegment::RowStride(kWidth);
    for (const BandRows& band : bands) {
        // Encoding happens once, outside the timed loop, so only DecodeBand is measured.
        inputs.push_back(encode(band));
        outputs.emplace_back(band.Rows * stride);
    }
    // One iteration decodes every band of the picture, kPixels bytes in all.
    Measure(state, kPixels, [&] {
        for (size_t i = 0; i < bands.size(); ++i)
            DecodeBand(inputs[i].data(), inputs[i].size(), kMarkerA, kMarkerB, flags,
                       outputs[i].data(), kWidth, bands[i].Rows, stride);
    });
    // The decoded rows must be the picture.
    for (size_t i = 0; i < bands.size(); ++i)
        for (uint32_t r = 0; r < bands[i].Rows; ++r)
            if (std::memcmp(outputs[i].data() + r * stride, bands[i].Lines[r].data(), kWidth) != 0)
                state.SkipWithError("decoded rows differ from the picture");
}

// Each encoder is paired with its own flags value for DecodeBand.
void BM_DecodeLineCodes(benchmark::State& state) {
    DecodeBench(state, 8, EncodeLineCodes);
}
void BM_DecodeRawRows(benchmark::State& state) {
    DecodeBench(state, 8 | 1, EncodeRawRows);
}
void BM_DecodePlainRunLength(benchmark::State& state) {
    DecodeBench(state, 8 | 2, EncodePlainRunLength);
}

struct Surface {
    TXB7Image Image;
    std::unique_ptr<TXB7ImageData> Data;
    Surface(uint16_t w, uint16_t h) {
        Image.CreateNew("b", w, h);
        Data = Image.CreateImageData(nullptr);
        // Source and destination are filled with the same picture, row by row through StartLine.
        for (int y = 0; y < h; ++y) {
            uint8_t* row = Data->StartLine(0, y);
            for (int x = 0; x < w; ++x) row[x] = PictureAt(x, y);
        }
    }
    // The destructor body hands Data back through FreeImageData before the Image member itself is
    // destroyed.
    ~Surface() { Image.FreeImageData(std::move(Data)); }
};

void CopyBench(benchmark::State& state, bool transparent, bool mirrored) {
    Surface src(kWidth, kHeight);
    Surface dst(kWidth, kHeight);
    // The transparent colour is PictureAt(0,0), which is 0.
    src.Data->SetTransparency(PictureAt(0, 0), transparent);
    src.Data->MirrorHorz = mirrored;
    // ClearDamage runs inside the timed body, so its cost counts with the copy's.
    Measure(state, kPixels, [&] {
        dst.Data->CopyRect({0, 0}, *src.Data, src.Data->GetBounds());
        dst.Data->ClearDamage();
    });
}

void BM_CopyRectPlain(benchmark::State& state) {
    CopyBench(state, false, false);
}
void BM_CopyRectTransparent(benchmark::State& state) {
    CopyBench(state, true, false);
}
void BM_CopyRectMirrored(benchmark::State& state) {
    CopyBench(state, false, true);
}

void BM_StretchRect2x(benchmark::State& state) {
    // A 256 × 160 source stretched into 512 × 320. The bytes counted are the destination's 163840,
    // four times the source.
    Surface src(kWidth / 2, kHeight / 2);
    Surface dst(kWidth, kHeight);
    Measure(state, kPixels, [&] {
        dst.Data->StretchRect(dst.Data->GetBounds(), *src.Data, src.Data->GetBounds());
        dst.Data->ClearDamage();
    });
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> a(kPixels, 1), b(kPixels, 2);
    // Memcpy measured against itself, so vs_memcpy here should be near 1.0.
    Measure(state, kPixels, [&] {
        std::memcpy(b.data(), a.data(), kPixels);
        benchmark::DoNotOptimize(b.data());
    });
}

}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_DecodeLineCodes);
BENCHMARK(BM_DecodeRawRows);
BENCHMARK(BM_DecodePlainRunLength);
BENCHMARK(BM_CopyRectPlain);
BENCHMARK(BM_CopyRectTransparent);
BENCHMARK(BM_CopyRectMirrored);
BENCHMARK(BM_StretchRect2x);

BENCHMARK_MAIN();
