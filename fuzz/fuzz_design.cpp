// Fuzz target of the element stream of a design: the records are read as the members of a
// symbol (every element kind a design stores), and whatever loads is painted as the printer,
// the design picture and the screen paint it. A hang (libFuzzer's -timeout) is a finding too:
// painting is bounded by what can be seen.
//
// Input: the member count (1 byte), then the element records from the block's first byte.
//
// With QD_FUZZ_SEEDS=<folder> the target writes seed inputs and ends.
#include "fuzzsupport.h"

#include "label/elements/QvBildContainer.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvRotLab.h"
#include "label/elements/QvSpule.h"
#include "label/elements/QvStream.h"
#include "label/elements/QvSymbol.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace qdlabel;
using qdfuzz::Reader;

namespace {

// The position an element is created at for loading.
constexpr int32_t kLaden = -1000;

} // namespace

namespace {

void paint(TQvSymbol &s, TQvBildContainer &c)
{
    QImage bild(160, 120, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    s.Druck(p);
    s.ZeichneBild(p);
    s.Paint(p);
}

void writeSeeds(const QString &folder)
{
    TQvBildContainer c(96, 300);
    TqvRect r(&c, kLaden, kLaden);
    r.SetzeKasten(Length::fromMm(2), Length::fromMm(2), Length::fromMm(12), Length::fromMm(8));
    r.SetTopHeightLeftWidth();
    TQvLinie l(&c, kLaden, kLaden);
    l.setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(9), Length::fromMm(5));
    TQvPolyLinie pl(&c, kLaden, kLaden);
    pl.AddPointe(Length::fromMm(1), Length::fromMm(1), false);
    pl.AddPointe(Length::fromMm(8), Length::fromMm(6), false);
    pl.AddPointe(Length::fromMm(3), Length::fromMm(9), false);
    TqvCircle k(&c, kLaden, kLaden);
    k.setLORU(Length::fromMm(2), Length::fromMm(2), Length::fromMm(10), Length::fromMm(8));
    TqvWelle w(&c, kLaden, kLaden);
    w.setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(11), Length::fromMm(9));
    TQvSpule sp(&c, kLaden, kLaden);
    sp.setLORU(Length::fromMm(3), Length::fromMm(1), Length::fromMm(6), Length::fromMm(10));
    TQvLabel t(&c, kLaden, kLaden);
    t.Setcaption(QStringLiteral("DL1ABC"));
    t.SetzeKasten(Length::fromMm(1), Length::fromMm(1), Length::fromMm(15), Length::fromMm(5));
    t.SetTopHeightLeftWidth();
    TQvRotLab rl(&c, kLaden, kLaden);
    rl.setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(30), Length::fromMm(20));
    rl.Caption = QStringLiteral("QSL 73");
    // A start angle whose escapement lies far outside 32 bits, found by fuzzing.
    TQvRotLab rlWinkel(&c, kLaden, kLaden);
    rlWinkel.setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(30), Length::fromMm(20));
    rlWinkel.Caption = QStringLiteral("QSL 73");
    rlWinkel.Schriftwinkel = -1e12;
    rlWinkel.Zwischenwinkel = 1e9;
    rlWinkel.TextKopf = true;

    const struct
    {
        const char *name;
        std::initializer_list<TQvShape *> elemente;
    } seeds[] = {
        {"rect", {&r}},
        {"line", {&l}},
        {"polyline", {&pl}},
        {"circle", {&k}},
        {"wave", {&w}},
        {"coil", {&sp}},
        {"text", {&t}},
        {"rotlab", {&rl}},
        {"rotlab-angle", {&rlWinkel}},
        {"all", {&r, &l, &pl, &k, &w, &sp, &t, &rl}},
    };
    for (const auto &s : seeds) {
        auto block = std::make_unique<TLabelBlock>();
        block->fill(0);
        int32_t pos = 1;
        for (TQvShape *e : s.elemente)
            e->Save(*block, pos, false);
        QByteArray bytes(1, char(s.elemente.size()));
        bytes.append(reinterpret_cast<const char *>(block->data()), pos - 1);
        qdfuzz::writeSeed(folder, QString::fromLatin1(s.name), bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qdfuzz::startEnvironment(argc, argv, true);
    const QString seeds = qdfuzz::seedFolder();
    if (!seeds.isEmpty()) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Reader in(data, size);
    const int32_t anzahl = std::max(1, in.u8() % 17);
    const QByteArray rest = in.rest();
    auto block = std::make_unique<TLabelBlock>();
    block->fill(0);
    const int32_t laenge = int32_t(std::min<qsizetype>(rest.size(), kLBBGroesse));
    std::memcpy(block->data(), rest.constData(), size_t(laenge));

    TQvBildContainer c(96, 300);
    TQvSymbol s(&c, kLaden, kLaden);
    int32_t pos = 1;
    if (s.LoadGlob(anzahl, *block, pos, laenge, nullptr, nullptr))
        paint(s, c);
    return 0;
}
