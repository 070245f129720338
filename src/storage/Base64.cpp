/*
 * Converts bytes to base64 text and back through lookup tables. Encoding takes three bytes at a
 * time, looks up each 12-bit half as a pair of characters, and pads a remainder of one or two
 * bytes. Decoding maps each character to its six-bit value or to an invalid mark, collects the
 * marks of all full groups and tests them once after the loop. The strict decoder is a single
 * final call of the piece decoder into a buffer sized beforehand.
 */
#include "storage/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

// With 256 entries any unsigned byte is a valid index. "=" is not in the alphabet and stays
// invalid, which is how padding in the wrong place gets refused.
constexpr std::array<std::uint8_t, 256> makeDecodeTable()
{
    std::array<std::uint8_t, 256> table{};
    for (auto &entry : table)
        entry = kInvalid;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = makeDecodeTable();

// Two output characters per 12 input bits.
struct PairTable
{
    char pairs[4096][2];
    PairTable()
    {
        for (int i = 0; i < 4096; ++i) {
            pairs[i][0] = kAlphabet[i >> 6];
            pairs[i][1] = kAlphabet[i & 63];
        }
    }
};

const PairTable &pairTable()
{
    // Filled on first use; the language makes this initialisation happen once even when threads
    // race for it.
    static const PairTable table;
    return table;
}

} // namespace

std::size_t base64EncodedSize(std::size_t inputSize)
{
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters, and 0 bytes give 0.
    return (inputSize + 2) / 3 * 4;
}

void encodeBase64(const char *input, std::size_t size, char *out)
{
    const auto *in = reinterpret_cast<const unsigned char *>(input);
    const auto &pairs = pairTable().pairs;
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        // "Man" is 0x4D616E: the upper half 0x4D6 gives "TW" and the lower half 0x16E gives "Fu".
        const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
        const char *hi = pairs[v >> 12];
        const char *lo = pairs[v & 0xFFF];
        out[0] = hi[0];
        out[1] = hi[1];
        out[2] = lo[0];
        out[3] = lo[1];
        out += 4;
    }
    const std::size_t rest = size - i;
    if (rest == 1) {
        // Eight bits fill one character and a third of the next, the rest being zero bits: "M"
        // becomes "TQ==".
        const std::uint32_t v = std::uint32_t(in[i]) << 16;
        out[0] = kAlphabet[(v >> 18) & 63];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = '=';
        out[3] = '=';
    } else if (rest == 2) {
        const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8);
        out[0] = kAlphabet[(v >> 18) & 63];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = kAlphabet[(v >> 6) & 63];
        out[3] = '=';
    }
}

std::ptrdiff_t decodeBase64Piece(const char *input, std::size_t size, unsigned char *out, bool final)
{
    if (size % 4 != 0)
        return -1;
    const auto *in = reinterpret_cast<const unsigned char *>(input);
    std::size_t padding = 0;
    if (size >= 4 && in[size - 1] == '=') {
        if (!final)
            return -1;
        // "TQ==" has padding 2, so 3 - 2 = 1 byte comes out.
        padding = in[size - 2] == '=' ? 2 : 1;
    }
    const std::size_t outSize = size / 4 * 3 - padding;
    unsigned char *dst = out;
    const std::size_t fullGroups = padding ? size / 4 - 1 : size / 4;
    // Bytes are written before the marks are tested, so the contents of out mean nothing after -1.
    std::uint8_t bad = 0;
    for (std::size_t g = 0; g < fullGroups; ++g) {
        const unsigned char *s = in + g * 4;
        const std::uint8_t a = kDecode[s[0]], b = kDecode[s[1]], c = kDecode[s[2]], d = kDecode[s[3]];
        bad |= a | b | c | d;
        const std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6) | d;
        dst[0] = static_cast<unsigned char>(v >> 16);
        dst[1] = static_cast<unsigned char>(v >> 8);
        dst[2] = static_cast<unsigned char>(v);
        dst += 3;
    }
    // Every valid value is below 64, so one high bit marks an invalid character.
    if (bad & 0xC0)
        return -1;
    if (padding) {
        const unsigned char *s = in + size - 4;
        const std::uint8_t a = kDecode[s[0]], b = kDecode[s[1]];
        const std::uint8_t c = padding == 1 ? kDecode[s[2]] : 0;
        if ((a | b | c) & 0xC0)
            return -1;
        const std::uint32_t v = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6);
        dst[0] = static_cast<unsigned char>(v >> 16);
        if (padding == 1)
            dst[1] = static_cast<unsigned char>(v >> 8);
    }
    return std::ptrdiff_t(outSize);
}

// The result is assigned only on success, so a refused text leaves the caller's array as it was;
// an empty text succeeds with an empty array.
bool decodeBase64Strict(const char *input, std::size_t size, QByteArray *out)
{
    if (size % 4 != 0)
        return false;
    QByteArray result;
    result.resize(int(size / 4 * 3));
    const std::ptrdiff_t written =
        decodeBase64Piece(input, size, reinterpret_cast<unsigned char *>(result.data()), true);
    if (written < 0)
        return false;
    // The buffer was sized as if there were no padding and is cut to the bytes written.
    result.resize(int(written));
    *out = std::move(result);
    return true;
}
