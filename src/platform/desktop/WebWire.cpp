/*
 * Turns requests and answers into framed bytes and back. Each append() builds the fields in a
 * scratch string, so their total length is known before anything reaches `out`. Each take() lets
 * next() cut one complete frame off the buffer, then reads the fields through Reader in the order
 * append() put them, so the two must change together. After Bad the target may be half filled.
 */
#include "platform/desktop/WebWire.hpp"

#include <string_view>

namespace dulcora::webwire {

namespace {

// Lowest byte first: 0x0102 in 4 bytes goes out as 02 01 00 00.
void put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putText(std::string& out, const std::string& text) {
    put(out, text.size(), 4);
    out += text;
}

// A message's fields, read in order; any read past the end makes it bad.
class Reader {
public:
    explicit Reader(std::string_view data) : m_data(data) {}
    std::uint64_t number(int bytes) {
        // m_at never passes the size, so the subtraction cannot wrap.
        if (m_data.size() - m_at < static_cast<std::size_t>(bytes)) return fail();
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(m_data[m_at + i])} << (8 * i);
        m_at += static_cast<std::size_t>(bytes);
        return value;
    }
    std::string text() {
        const std::uint64_t n = number(4);
        if (m_bad || m_data.size() - m_at < n) {
            fail();
            return {};
        }
        std::string out(m_data.substr(m_at, n));
        m_at += n;
        return out;
    }
    // Every byte read, none left over.
    [[nodiscard]] bool whole() const { return !m_bad && m_at == m_data.size(); }

private:
    std::uint64_t fail() {
        // The flag stays set: a shorter read may still succeed afterwards, but whole() remains
        // false, so one check at the end covers every field.
        m_bad = true;
        return 0;
    }
    std::string_view m_data;
    std::size_t m_at = 0;
    bool m_bad = false;
};

void framed(std::string& out, const std::string& message) {
    put(out, message.size(), 4);
    out += message;
}

// The next message's bytes, when it is whole.
Take next(std::string& buffer, std::string& message) {
    if (buffer.size() < 4) return Take::Incomplete;
    std::size_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= std::size_t{static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)])} << (8 * i);
    // Tested before waiting for the body, so an oversized length is refused after four bytes
    // instead of being buffered.
    if (n > maxMessage) return Take::Bad;
    // The buffer is left untouched, so the caller can add more bytes and try again.
    if (buffer.size() < 4 + n) return Take::Incomplete;
    message = buffer.substr(4, n);
    buffer.erase(0, 4 + n);
    return Take::Taken;
}

// A failure numbered above this is refused by take(), so adding one means moving this bound.
constexpr auto lastFailure = static_cast<std::uint64_t>(WebFailure::BadImage);

} // namespace

void append(std::string& out, const Request& request) {
    std::string m;
    put(m, request.id, 8);
    put(m, request.post ? 1 : 0, 1);
    put(m, request.cap, 8);
    putText(m, request.url);
    putText(m, request.body);
    framed(out, m);
}

void append(std::string& out, const Answer& answer) {
    std::string m;
    put(m, answer.id, 8);
    put(m, static_cast<std::uint64_t>(answer.outcome.failure), 1);
    put(m, static_cast<std::uint64_t>(answer.outcome.status), 8);
    putText(m, answer.outcome.detail);
    putText(m, answer.body);
    framed(out, m);
}

Take take(std::string& buffer, Request& request) {
    std::string m;
    if (Take t = next(buffer, m); t != Take::Taken) return t;
    Reader r(m);
    request.id = r.number(8);
    const std::uint64_t method = r.number(1);
    request.post = method == 1;
    request.cap = r.number(8);
    request.url = r.text();
    request.body = r.text();
    // A method byte of 2 has left `post` false, so it is refused here rather than passing for a
    // GET.
    return r.whole() && method <= 1 ? Take::Taken : Take::Bad;
}

Take take(std::string& buffer, Answer& answer) {
    std::string m;
    if (Take t = next(buffer, m); t != Take::Taken) return t;
    Reader r(m);
    answer.id = r.number(8);
    const std::uint64_t failure = r.number(1);
    answer.outcome.failure = static_cast<WebFailure>(failure);
    // Back through the signed 64-bit type, so a negative status survives the trip.
    answer.outcome.status = static_cast<long>(static_cast<std::int64_t>(r.number(8)));
    answer.outcome.detail = r.text();
    answer.body = r.text();
    return r.whole() && failure <= lastFailure ? Take::Taken : Take::Bad;
}

} // namespace dulcora::webwire
