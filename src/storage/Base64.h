#pragma once

#include <QByteArray>

#include <cstddef>

// Standard base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks), written
// straight into a caller's buffer and decoded strictly: any character outside
// the alphabet, a length that is not a multiple of four or misplaced padding
// is refused.

std::size_t base64EncodedSize(std::size_t inputSize);

// Writes base64EncodedSize(size) characters to out.
void encodeBase64(const char *input, std::size_t size, char *out);

bool decodeBase64Strict(const char *input, std::size_t size, QByteArray *out);

// One piece of a longer base64 text, decoded strictly into out (size / 4 * 3
// bytes at most): size is a multiple of four, and only the last piece
// (final) may end in padding. The number of bytes written, or -1 when the
// piece is not valid base64.
std::ptrdiff_t decodeBase64Piece(const char *input, std::size_t size, unsigned char *out, bool final);
