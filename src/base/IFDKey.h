#pragma once
// Order-preserving key bytes of the ISAM engine.
#include <QByteArray>
#include <cstdint>

// The five-byte key text of a signed 32-bit value: compared byte by byte it sorts like the
// values, and none of its bytes is 0.
QByteArray IFDLongToKey(int32_t value);
// The value back from the first five bytes of such a key text (0 when it is shorter).
int32_t IFDKeyToLong(const QByteArray &key);
