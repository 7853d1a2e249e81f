// xb7tool: list an image archive, extract one image, pack PNG files into an archive.
//
//   xb7tool list ARCHIVE
//   xb7tool extract ARCHIVE NAME OUT      (OUT.png: PNG with the archive's palette; else raw
//                                          top-down 8-bit pixels, width bytes a row)
//   xb7tool pack MANIFEST OUT.xb7
//
// The manifest has one entry a line, fields separated by blanks or tabs; '#' starts a comment:
//   palette FILE                          the palette file: lines "index red green blue [name]"
//   NAME FILE TRANSPARENT_INDEX FLAG      an image: archive name, 8-bit indexed PNG, 0-255, 0/1
// Relative file names are taken from the manifest's folder.
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/xb7_archive_writer.h"
#include "media/xb7_image.h"
#include "media/xb7_library.h"
#include "platform/exception.h"
#include "platform/file_stream.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: xb7tool list ARCHIVE\n"
                 "       xb7tool extract ARCHIVE NAME OUT\n"
                 "       xb7tool pack MANIFEST OUT.xb7\n");
    // Command-line mistakes exit with 1, the same code main gives to failures.
    return 1;
}

// Calls Entry with the fields of every line of File, its '#' comment cut off, and with
// "FILE:LINE: " for messages; What names the kind of file when it cannot be read.
void ForEachLine(
    const std::filesystem::path& file, const std::string& what,
    const std::function<void(std::istringstream& fields, const std::string& where)>& entry) {
    std::ifstream in(file);
    // What names the kind of file, for example "cannot read palette pal.txt".
    if (!in) throw std::runtime_error("cannot read " + what + " " + file.string());
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        // Everything from the first '#' is dropped, so a file name in these files cannot contain
        // '#'.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        // Entry is called for blank lines too; callers return early when the first field is
        // missing. The prefix reads like "dir/pal.txt:12: ".
        entry(fields, file.string() + ":" + std::to_string(lineNo) + ": ");
    }
}

bool EndsWithPng(const std::string& path) {
    // The test ignores case, so "OUT.PNG" counts as PNG too.
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

int List(const std::string& archive) {
    TXB7Library library;
    library.Open(archive);
    // Each image header is read by moving the library's stream to that entry's offset. One
    // tab-separated line is printed per image: name, width, height, transparent index and flag (0
    // or 1).
    for (const auto& [name, offset] : library.DirectoryInFileOrder()) {
        library.Stream->SetPosition(offset);
        TXB7Image image;
        image.LoadFromStream(*library.Stream);
        std::printf("%s\t%u\t%u\t%u\t%u\n", name.c_str(), image.Header.Width, image.Header.Height,
                    image.Header.TransparentIndex, image.Header.Transparent != 0 ? 1u : 0u);
    }
    return 0;
}

int Extract(const std::string& archive, const std::string& name, const std::string& out) {
    TXB7Library library;
    library.Open(archive);
    TImageNode* node = library.GetImage(name);
    TXB7ImageData* data = library.GetImageData(node);
    if (data == nullptr) throw std::runtime_error("cannot read the pixels of \"" + name + "\"");
    const int width = data->Width;
    const int height = data->Height;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rows are copied one at a time into a packed top-down buffer of width bytes a row.
        const uint8_t* row = data->StartLine(0, y);
        std::copy(row, row + width, pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    if (EndsWithPng(out)) {
        QImage image(width, height, QImage::Format_Indexed8);
        const platform::Palette* palette = library.GetHPal();
        QList<QRgb> colours;
        // The full palette becomes the PNG's colour table, so the pixel indices are stored
        // unchanged.
        for (int i = 0; i < platform::Palette::kSize; ++i) colours.append(palette->Argb(i));
        image.setColorTable(colours);
        for (int y = 0; y < height; ++y)
            std::copy(pixels.begin() + static_cast<ptrdiff_t>(y) * width,
                      pixels.begin() + static_cast<ptrdiff_t>(y + 1) * width, image.scanLine(y));
        if (!image.save(QString::fromStdString(out), "PNG"))
            throw std::runtime_error("cannot write " + out);
    } else {
        // The raw form is width * height bytes with no header; the size has to come from list.
        platform::FileStream file(out, platform::FileMode::Create);
        file.WriteBuffer(pixels.data(), pixels.size());
        file.Close();
    }
    library.ReleaseImage(node);
    return 0;
}

platform::Palette ReadPalette(const std::filesystem::path& path) {
    platform::Palette palette;
    // seen rejects a second entry for the same index and lets the check below require all 256
    // entries.
    std::vector<bool> seen(256, false);
    ForEachLine(path, "palette", [&](std::istringstream& fields, const std::string& where) {
        int index, red, green, blue;
        // Lines whose first word is not a number, blank lines included, are skipped.
        if (!(fields >> index)) return;
        if (!(fields >> red >> green >> blue) || index < 0 || index > 255 || red < 0 || red > 255 ||
            green < 0 || green > 255 || blue < 0 || blue > 255 || seen[index])
            throw std::runtime_error(where + "bad palette entry");
        seen[index] = true;
        // The fourth member of each entry is set to 0.
        palette.SetEntry(
            index, platform::PaletteEntry{static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                          static_cast<uint8_t>(blue), 0});
    });
    // Every index from 0 to 255 must appear exactly once.
    for (int i = 0; i < 256; ++i)
        if (!seen[i])
            throw std::runtime_error(path.string() + ": palette entry " + std::to_string(i) +
                                     " is missing");
    return palette;
}

int Pack(const std::string& manifest, const std::string& out) {
    // Relative names are resolved against the manifest's folder; absolute names are used as they
    // are. When the manifest name has no folder, base is empty and relative names stay relative to
    // the working directory.
    const std::filesystem::path base = std::filesystem::path(manifest).parent_path();
    auto resolve = [&](const std::string& file) {
        std::filesystem::path p(file);
        return p.is_absolute() ? p : base / p;
    };
    TXB7ArchiveWriter writer;
    bool havePalette = false;
    // The palette's presence is checked only after every line is read, so its position among the
    // image lines is not enforced here.
    ForEachLine(manifest, "manifest", [&](std::istringstream& fields, const std::string& where) {
        std::string name, file;
        if (!(fields >> name)) return;
        if (name == "palette") {
            if (!(fields >> file)) throw std::runtime_error(where + "palette file missing");
            writer.SetPalette(ReadPalette(resolve(file)));
            havePalette = true;
            return;
        }
        int transparentIndex, flag;
        std::string extra;
        // Exactly four fields are required, e.g. "hero hero.png 0 1"; a fifth field is rejected.
        if (!(fields >> file >> transparentIndex >> flag) || (fields >> extra) ||
            transparentIndex < 0 || transparentIndex > 255 || (flag != 0 && flag != 1))
            throw std::runtime_error(where + "expected NAME FILE TRANSPARENT_INDEX FLAG");
        const std::filesystem::path png = resolve(file);
        QImage image;
        if (!image.load(QString::fromStdString(png.string()), "PNG"))
            throw std::runtime_error(where + "cannot read PNG " + png.string());
        // Only 8-bit indexed PNGs are accepted. Their bytes are taken as palette indices, and the
        // PNG's own colour table is ignored in favour of the manifest palette.
        if (image.format() != QImage::Format_Indexed8)
            throw std::runtime_error(where + png.string() + " is not an 8-bit indexed PNG");
        // The writer takes the width and height as 16-bit values.
        if (image.width() > 65535 || image.height() > 65535)
            throw std::runtime_error(where + png.string() + " is too large");
        std::vector<uint8_t> pixels(static_cast<size_t>(image.width()) * image.height());
        for (int y = 0; y < image.height(); ++y) {
            // Qt pads scanlines to 4 bytes (for example, width 5 has 8-byte lines), so rows are
            // copied one at a time into a packed buffer.
            const uchar* row = image.constScanLine(y);
            std::copy(row, row + image.width(),
                      pixels.begin() + static_cast<ptrdiff_t>(y) * image.width());
        }
        // The row stride given is the width, matching the packed buffer.
        writer.AddImage(name, static_cast<uint16_t>(image.width()),
                        static_cast<uint16_t>(image.height()), pixels.data(),
                        static_cast<size_t>(image.width()), static_cast<uint8_t>(transparentIndex),
                        flag != 0);
    });
    if (!havePalette) throw std::runtime_error(manifest + ": no palette line");
    // The archive is written only after every line parsed and a palette was given, so a bad
    // manifest leaves no output.
    writer.SaveToFile(out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // An exception from any command is printed as one line and exits 1. A wrong argument count
    // falls through to the usage text.
    try {
        if (args.size() == 2 && args[0] == "list") return List(args[1]);
        if (args.size() == 4 && args[0] == "extract") return Extract(args[1], args[2], args[3]);
        if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return Usage();
}
