#include "base/IFDKey.h"

QByteArray IFDLongToKey(int32_t value)
{
    const uint32_t v = uint32_t(value);
    QByteArray k(5, Qt::Uninitialized);
    k[0] = char(uint8_t(((v >> 24) & 0xF0u) + 0x81u));
    k[1] = char(uint8_t(0x80u | ((v >> 21) & 0x7Fu)));
    k[2] = char(uint8_t(0x80u | ((v >> 14) & 0x7Fu)));
    k[3] = char(uint8_t(0x80u | ((v >> 7) & 0x7Fu)));
    k[4] = char(uint8_t(0x80u | (v & 0x7Fu)));
    return k;
}
