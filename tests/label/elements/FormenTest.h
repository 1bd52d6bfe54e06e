#pragma once
// Helpers of the shape element tests: a byte writer for hand-made element records, a
// load-and-save round trip, and the comparison with golden renders.
#include "label/elements/QvShape.h"

#include "support/scratch.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace qdtest {

// Builds an element record byte by byte, independent of the element classes.
class RecordSchreiber
{
public:
    RecordSchreiber &byte(uint8_t v)
    {
        b.append(char(v));
        return *this;
    }
    RecordSchreiber &boolean(bool v) { return byte(v ? 0xFF : 0x00); }
    RecordSchreiber &i32(int32_t v)
    {
        char c[4];
        std::memcpy(c, &v, 4);
        b.append(c, 4);
        return *this;
    }
    RecordSchreiber &dbl(double v)
    {
        char c[8];
        std::memcpy(c, &v, 8);
        b.append(c, 8);
        return *this;
    }

    // The base part with version 18 or an older one; later fields only when the version
    // carries them.
    struct Basis
    {
        double linie = 0.25;
        uint32_t brush = 0x00FFEECC, pen = 0x00102030;
        uint8_t brushStyle = 0, penStyle = 0;
        double winkel = 0;
        double L = 0, O = 0, R = 0, U = 0;
        bool schattiert = false;
        uint32_t bc2 = 0, bc3 = 0;
        double ct1 = 0, ct2 = 0;
        bool verlauf = false;
        int32_t vorgaenger = 0, dsnummer = 0;
    };
    RecordSchreiber &basis(const Basis &s, int32_t version = 18)
    {
        dbl(s.linie).i32(int32_t(s.brush)).i32(int32_t(s.pen)).byte(s.brushStyle);
        dbl(s.winkel).byte(s.penStyle).dbl(s.L).dbl(s.O).dbl(s.R).dbl(s.U);
        i32(0).i32(0).i32(version);
        if (version > 3)
            boolean(s.schattiert);
        if (version > 5)
            byte(0); // empty card tag
        if (version > 10)
            i32(int32_t(s.bc2)).i32(int32_t(s.bc3)).dbl(s.ct1).dbl(s.ct2).boolean(s.verlauf);
        if (version > 14)
            i32(s.vorgaenger);
        if (version > 16)
            i32(s.dsnummer);
        return *this;
    }

    QByteArray b;
};

inline std::unique_ptr<TLabelBlock> blockMit(const QByteArray &bytes)
{
    auto block = std::make_unique<TLabelBlock>();
    block->fill(0);
    std::memcpy(block->data(), bytes.constData(), size_t(bytes.size()));
    return block;
}

// Loads the record (type letter first) into el; true when the whole record was read.
inline bool ladeRecord(qdlabel::TQvShape &el, const QByteArray &record)
{
    auto block = blockMit(record);
    int32_t idx = 2;
    const bool ok = el.Load(*block, idx, int32_t(record.size()), nullptr, nullptr);
    return ok && idx == record.size() + 1;
}

// The bytes that el saves; the measuring pass must agree with them.
inline QByteArray gespeichert(qdlabel::TQvShape &el)
{
    auto block = std::make_unique<TLabelBlock>();
    block->fill(0);
    int32_t mess = 1;
    el.Save(*block, mess, true);
    int32_t idx = 1;
    el.Save(*block, idx, false);
    EXPECT_EQ(mess, idx);
    return QByteArray(reinterpret_cast<const char *>(block->data()), idx - 1);
}

// Compares a render with its golden image (QD_GOLDEN_SCHREIBEN=1 writes it anew), allowing
// edge pixels that another rasteriser may anti-alias or place one off.
inline void vergleicheGolden(const QImage &bild, const QString &name)
{
    const QString pfad = fixture(QStringLiteral("label/") + name);
    if (qEnvironmentVariableIsSet("QD_GOLDEN_SCHREIBEN")) {
        QDir().mkpath(QFileInfo(pfad).path());
        ASSERT_TRUE(bild.save(pfad));
    }
    QImage golden(pfad);
    ASSERT_FALSE(golden.isNull()) << pfad.toStdString();
    golden = golden.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(golden.size(), bild.size());
    int abweichend = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor a = bild.pixelColor(x, y), g = golden.pixelColor(x, y);
            if (std::abs(a.red() - g.red()) + std::abs(a.green() - g.green()) +
                    std::abs(a.blue() - g.blue()) >
                96)
                ++abweichend;
        }
    EXPECT_LE(abweichend, bild.width() * bild.height() / 500) << name.toStdString();
}

} // namespace qdtest
