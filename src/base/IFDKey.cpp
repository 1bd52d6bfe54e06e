/*
 * Turns a 32-bit number into five bytes whose unsigned byte order equals the signed numeric order,
 * and back.
 */
#include "base/IFDKey.h"

QByteArray IFDLongToKey(int32_t value)
{
    const uint32_t v = uint32_t(value);
    QByteArray k(5, Qt::Uninitialized);
    // Adding 0x81 flips the sign bit, so negatives sort first, and keeps the byte non-zero. 300
    // becomes 81 80 80 82 AC.
    k[0] = char(uint8_t(((v >> 24) & 0xF0u) + 0x81u));
    k[1] = char(uint8_t(0x80u | ((v >> 21) & 0x7Fu)));
    k[2] = char(uint8_t(0x80u | ((v >> 14) & 0x7Fu)));
    k[3] = char(uint8_t(0x80u | ((v >> 7) & 0x7Fu)));
    k[4] = char(uint8_t(0x80u | (v & 0x7Fu)));
    return k;
}

int32_t IFDKeyToLong(const QByteArray &key)
{
    if (key.size() < 5)
        return 0;
    const auto b = [&key](int i) { return uint32_t(uint8_t(key[i])); };
    const uint32_t v = (((b(0) & 0xF0u) ^ 0x80u) << 24) | ((b(1) & 0x7Fu) << 21) |
                       ((b(2) & 0x7Fu) << 14) | ((b(3) & 0x7Fu) << 7) | (b(4) & 0x7Fu);
    return int32_t(v);
}
