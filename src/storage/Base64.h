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
