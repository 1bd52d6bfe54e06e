// The element file of the editor ("*.qd"): the marked elements as the element block of one
// label record, written to a file and added to a sheet again.
#include "base/Sprache.h"
#include "base/DateiOhneLink.h"
#include "base/oMessages.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvStream.h"
#include "label/formats/LabelBlattFkt.h"
#include "projects/ProjectRecords.h"
#include "projects/dbProjectTabelle.h"

#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <vector>

namespace qdlabel {

namespace {

const char *const kElementDateiFilter = "QD-Auslagerungsdateien (*.qd)|*.qd;";

void elementDateiHinweis(const QString &text)
{
    oMessages().qvHinweis(Sprachtext(QStringLiteral("Maskeneditor")),
                          Sprachtext(QStringLiteral("Auswahl als Datei")), text, false);
}

} // namespace

bool TLabelMaskenEditorCtrl::Auslagern(TQvBlatt &blatt)
{
    std::vector<TQvShape *> wahl;
    // A multi-selection with entries goes before the active element, which is used only when there
    // is none. The vector borrows its pointers; the elements stay with the sheet and must live
    // until the second Save pass.
    if (TqvMark *m = blatt.Markierung(); m && !m->MarkerList.empty())
        wahl.assign(m->MarkerList.begin(), m->MarkerList.end());
    else if (TQvShape *a = blatt.Aktelement())
        wahl.push_back(a);
    if (wahl.empty()) {
        oMessages().qvHinweis(QStringLiteral("Qardisto"), Sprachtext(QStringLiteral("Auslagern")),
                              Sprachtext(QStringLiteral("Es sind keine Elemente markiert.")),
                              false);
        return false;
    }
    // The multi-selection ends whatever the outcome.
    const auto ende = qScopeGuard([this] { LoescheMarkierung(); });
    auto block = std::make_unique<TLabelBlock>();
    // The first pass only measures. c is the next free position counted from 1, so elements taking
    // 120 bytes move it to 121 and c - 1 is the length. A choice that does not fit is thus refused
    // before the user is asked for a file name.
    int32_t c = 1;
    for (TQvShape *el : wahl)
        el->Save(*block, c, true);
    if (c - 1 > kLBBGroesse) {
        elementDateiHinweis(
            Sprachtext(QStringLiteral("Die Auswahl ist zu groß für eine Elementdatei.")));
        return false;
    }
    QString datei =
        DateiDialog()(QD4Ctrl->GetEditor(),
                      Sprachtext(QStringLiteral("Wo soll die Auslagerungsdatei abgelegt werden ?")),
                      QString::fromUtf8(kElementDateiFilter), true);
    if (datei.isEmpty())
        return false;
    if (!datei.endsWith(QLatin1String(".qd"), Qt::CaseInsensitive))
        datei += QStringLiteral(".qd");
    // Clears the block before the real pass, so the bytes behind the last element are zero; the
    // file always holds the whole fixed-size block. c has to start at 1 again as well.
    block->fill(0);
    c = 1;
    for (TQvShape *el : wahl)
        el->Save(*block, c, false);
    auto rec = std::make_unique<TRecLabel>();
    rec->LBlockGroesse = c - 1;
    std::memcpy(rec->Block, block->data(), sizeof(rec->Block));
    // QSaveFile writes to a temporary file and puts it in place only at commit. If any step of the
    // condition fails, a file that already had this name keeps its content.
    QSaveFile f(datei);
    // a pipe or device at the name is not replaced by a file
    if (!qdbase::keinDateiZiel(datei).isEmpty() || !f.open(QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char *>(rec.get()), sizeof(TRecLabel)) !=
            qint64(sizeof(TRecLabel)) ||
        !f.commit()) {
        elementDateiHinweis(
            Sprachtext(QStringLiteral("Die Datei konnte nicht geschrieben werden:")) +
            QLatin1Char('\n') + datei);
        return false;
    }
    return true;
}

bool TLabelMaskenEditorCtrl::Einlagern(TQvBlatt &blatt)
{
    const QString datei = DateiDialog()(
        QD4Ctrl->GetEditor(),
        Sprachtext(QStringLiteral("Wo befindet sich die Qardisto - Auslagerungsdatei ?")),
        QString::fromUtf8(kElementDateiFilter), false);
    if (datei.isEmpty()) {
        SaveUndo();
        return false;
    }
    QFile f;
    auto rec = std::make_unique<TRecLabel>();
    // The file is the memory image of one TRecLabel, so its size must match exactly. A shorter or
    // longer file is refused before anything reaches the sheet, and a change to the record's
    // layout makes existing files unreadable.
    if (qdbase::oeffneNurDatei(datei, f) != qdbase::Lesen::Ok || f.size() != qint64(sizeof(TRecLabel)) ||
        f.read(reinterpret_cast<char *>(rec.get()), sizeof(TRecLabel)) !=
            qint64(sizeof(TRecLabel))) {
        elementDateiHinweis(Sprachtext(QStringLiteral("Die Datei enthält keine Maskenelemente:")) +
                            QLatin1Char('\n') + datei);
        return false;
    }
    auto b = std::make_unique<TLabelBlock>();
    std::memcpy(b->data(), rec->Block, b->size());
    // The length comes from the file and is held between 0 and kLBBGroesse, so that the loop below
    // cannot run past the block. A negative value becomes 0 and yields no elements.
    const int32_t laenge = std::clamp(int32_t(rec->LBlockGroesse), 0, kLBBGroesse);
    int32_t neu = 0;
    bool fehler = false;
    // j counts from 1, hence the j - 1 at the array access. A type byte is read only if at least
    // two more bytes follow within the length: with laenge 3 the loop runs for j = 1, with laenge
    // 2 not at all. The loop relies on each loader to move j on to the next type byte.
    for (int32_t j = 1; j + 1 < laenge && !fehler;) {
        const char typ = char((*b)[size_t(j - 1)]);
        ++j;
        std::unique_ptr<TQvShape> el;
        switch (typ) {
        case kTypPlatzhalter: {
            auto ph = std::make_unique<TQvPlatzhalter>(&blatt, kLadePos, kLadePos);
            // The flag is set for the duration of Load. If Load fails, ph is destroyed at the end
            // of the case and el stays null, which counts as damage below.
            ph->beimladen = true;
            if (ph->Load(*b, j, laenge, dbLabel, nullptr)) {
                ph->beimladen = false;
                el = std::move(ph);
            }
            break;
        }
        case kTypBild: {
            bool geaendert = false;
            el = TQvImage::LadeAusEntwurf(&blatt, *b, j, laenge, geaendert, dbLabel, nullptr);
            break;
        }
        default:
            if (IstTypkennung(uint8_t(typ)))
                el = LabelBlattFkt().CreateElement(typ, ' ', blatt, kLadePos, kLadePos, true,
                                                   dbLabel, nullptr, j, nullptr, b.get(), laenge);
            break;
        }
        // Reading stops at the first element that cannot be built, because without it the start of
        // the next one is unknown. An unknown type byte ends up here too.
        if (!el) {
            fehler = true;
            break;
        }
        // From here on the element is no longer loading, whichever branch built it; the sheet then
        // takes ownership.
        el->beimladen = false;
        blatt.Add(std::move(el));
        ++neu;
    }
    if (fehler)
        elementDateiHinweis(Sprachtext(QStringLiteral("Die Datei ist beschädigt; gelesen wurden "
                                                      "die Elemente vor der Fehlerstelle.")));
    // Damage does not take back the elements read before it: they stay on the sheet and the call
    // still returns true. Only a file that yielded none ends here, without a change mark or undo
    // step.
    if (neu == 0)
        return false;
    blatt.AnpassungBlattElementeNachZoom();
    blatt.SetGeaendertVermerk(true);
    // Called once after all elements are in, so the whole file makes one undo step.
    SaveUndo();
    QD4Ctrl->NeuZeichnen();
    return true;
}

} // namespace qdlabel
