/*
 * Builds a PDF in memory with one JPEG bitmap per page. makePdf checks the layout, then hands
 * numbered objects to PdfWriter, which notes the byte offset of each as it is appended; finish()
 * turns those offsets into the table by which a reader finds the objects. Each page takes three
 * object ids in a row, so references can be written before the objects they point to exist. The
 * result is a complete document or nothing.
 */
#include "platform/desktop/Pdf.hpp"

#include "platform/services/ImageCodec.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace dulcora {

namespace {

constexpr int jpegQuality = 95;

// Locale-proof number text with at most three decimals.
std::string number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    std::string text(buffer, result.ptr);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

bool validLayout(const PdfLayout& l) {
    // The hundredth of slack lets an area that fills the paper pass despite rounding. A NaN in any
    // of these fields fails its comparison and is refused too.
    return l.paperWidth > 0 && l.paperHeight > 0 && l.areaWidth > 0 && l.areaHeight > 0 && l.areaLeft >= 0 &&
           l.areaTop >= 0 && l.areaLeft + l.areaWidth <= l.paperWidth + 0.01 &&
           l.areaTop + l.areaHeight <= l.paperHeight + 0.01 && l.paperWidth <= 14400 && l.paperHeight <= 14400;
}

class PdfWriter {
public:
    // The second line is a comment of bytes above 127, the usual sign to tools that the file is
    // binary and not text.
    PdfWriter() { append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }

    // Starts object `id`; objects must be written in order 1, 2, 3 ...
    void begin(int id) {
        // Index 0 is left for the table's free entry. Going back to a lower id would shrink the
        // vector and lose later offsets; skipping one would leave its offset at 0.
        m_offsets.resize(static_cast<std::size_t>(id) + 1, 0);
        m_offsets[static_cast<std::size_t>(id)] = m_bytes.size();
        append(std::to_string(id) + " 0 obj\n");
    }
    void end() { append("endobj\n"); }
    void object(int id, const std::string& body) {
        begin(id);
        append(body + "\n");
        end();
    }
    void stream(int id, const std::string& dictionary, const std::uint8_t* data, std::size_t size) {
        begin(id);
        // The length covers the data alone; the newline before "endstream" is not counted.
        append("<< " + dictionary + " /Length " + std::to_string(size) + " >>\nstream\n");
        m_bytes.insert(m_bytes.end(), data, data + size);
        append("\nendstream\n");
        end();
    }
    std::vector<std::uint8_t> finish() {
        // Taken before the table is appended, because startxref must give the position of the word
        // "xref" itself.
        const std::size_t xref = m_bytes.size();
        append("xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n");
        for (std::size_t i = 1; i < m_offsets.size(); ++i) {
            char line[32];
            // Each entry must be exactly 20 bytes, the space before the newline included, since
            // readers jump to an entry by multiplying.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", m_offsets[i]);
            append(line);
        }
        append("trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
               std::to_string(xref) + "\n%%EOF\n");
        // The bytes are moved out, so the writer is spent after this call.
        return std::move(m_bytes);
    }

private:
    void append(const std::string& text) { m_bytes.insert(m_bytes.end(), text.begin(), text.end()); }

    std::vector<std::uint8_t> m_bytes;
    std::vector<std::size_t> m_offsets;
};

// Paper is white: transparent parts of a page print as white, not as the black that their
// colour bytes usually hold.
Image overWhite(const Image& page) {
    Image flat = page;
    for (std::size_t i = 0; i + 3 < flat.rgba.size(); i += 4) {
        const unsigned alpha = flat.rgba[i + 3];
        // Adding 127 rounds to the nearest value. Black at alpha 128 gives (0 + 255 * 127 + 127) /
        // 255 = 127; alpha 0 gives 255 and alpha 255 keeps the colour.
        for (std::size_t c = 0; c < 3; ++c)
            flat.rgba[i + c] = static_cast<std::uint8_t>((flat.rgba[i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
        flat.rgba[i + 3] = 255;
    }
    return flat;
}

// The drawing operators for one page: the bitmap fitted into the area, top left aligned.
std::string pageContent(const Image& page, const PdfLayout& layout) {
    // The smaller ratio keeps the proportions and fits both ways: 1000 x 2000 pixels in an area of
    // 500 x 800 gives min(0.5, 0.4) = 0.4, so 400 x 800, with the spare 100 on the right.
    const double scale = std::min(layout.areaWidth / page.width, layout.areaHeight / page.height);
    const double width = page.width * scale;
    const double height = page.height * scale;
    // PDF counts y upward from the bottom of the paper.
    const double x = layout.areaLeft;
    // This is the picture's bottom edge: on paper 842 high, with the area 20 from the top and a
    // picture 800 high, y is 22.
    const double y = layout.paperHeight - layout.areaTop - height;
    return "q " + number(width) + " 0 0 " + number(height) + " " + number(x) + " " + number(y) + " cm /Im0 Do Q\n";
}

} // namespace

std::optional<std::vector<std::uint8_t>> makePdf(const std::vector<Image>& pages, const PdfLayout& layout) {
    if (pages.empty() || !validLayout(layout)) return std::nullopt;
    const int count = static_cast<int>(pages.size());
    PdfWriter pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Objects 1 and 2 are the catalogue and the page list, so page i has ids 3 + 3i for itself,
    // then its content, then its image. Two pages use 3-5 and 6-8, and the list names 3 and 6.
    for (int i = 0; i < count; ++i) kids += std::to_string(3 + i * 3) + " 0 R ";
    pdf.object(2, "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(count) + " >>");
    for (int i = 0; i < count; ++i) {
        const Image& page = pages[static_cast<std::size_t>(i)];
        // JPEG has no transparency, so the page must be flattened before it is encoded.
        const auto jpeg = encodeJpeg(overWhite(page), jpegQuality);
        // One page that cannot be encoded drops the whole document, so a print with a page missing
        // is never returned.
        if (!jpeg) return std::nullopt;
        const int pageId = 3 + i * 3;
        pdf.object(pageId, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(layout.paperWidth) + " " +
                               number(layout.paperHeight) + "] /Resources << /XObject << /Im0 " +
                               std::to_string(pageId + 2) + " 0 R >> >> /Contents " + std::to_string(pageId + 1) +
                               " 0 R >>");
        const std::string content = pageContent(page, layout);
        pdf.stream(pageId + 1, "", reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
        pdf.stream(pageId + 2,
                   "/Type /XObject /Subtype /Image /Width " + std::to_string(page.width) + " /Height " +
                       std::to_string(page.height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
                   jpeg->data(), jpeg->size());
    }
    return pdf.finish();
}

} // namespace dulcora
