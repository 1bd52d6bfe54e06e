// The editor's pictures (from a file, a drop or a scanner), symbols from the library and the
// links that lay one element out right after another.
#include "base/Sprache.h"
#include "base/DateiOhneLink.h"
#include "base/oMessages.h"
#include "base/Dateidialoge.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/Scanner.h"
#include "label/elements/QvBlatt.h"
#include "label/druck/Length.h"
#include "label/designer/QvBlattAnsicht.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvSymbol.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/dbSymbol.h"
#include "projects/dbProjectTabelle.h"

#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QPixmap>
#include <QtEndian>
#include <cstring>

namespace qdlabel {

namespace {

// Sheet cursor shown while a chosen picture or symbol waits for the click that places it;
// platzierungBeenden goes back to cursor 0.
constexpr int32_t kBildCursor = 13;
constexpr int32_t kSymbolMaxElemente = 100000;

// A notice of the label making: its topic, its text and, on a line of its own, what it concerns.
void labelHinweis(const char *thema, const char *text, const QString &betrifft = QString())
{
    // Only the fixed text goes through the translation; betrifft is a path or a scanner message
    // and is appended untranslated.
    QString t = Sprachtext(QString::fromUtf8(text));
    if (!betrifft.isEmpty())
        t += QLatin1Char('\n') + betrifft;
    oMessages().qvHinweis(Sprachtext(QStringLiteral("Labelerstellung")),
                          Sprachtext(QString::fromUtf8(thema)), t, false);
}

// The size of a metafile in hundredths of a millimetre from its header; false when it has
// none that can be read.
bool metafileGroesse(const QString &datei, double &breite, double &hoehe)
{
    QFile f;
    if (qdbase::oeffneNurDatei(datei, f) != qdbase::Lesen::Ok)
        return false;
    // Forty bytes reach just past the EMF frame at offsets 24 to 39. The WMF test needs only 16,
    // so a shorter file can still be measured there.
    const QByteArray k = f.read(40);
    if (k.size() >= 40 && qFromLittleEndian<quint32>(k.constData()) == 1) {
        // EMF: rclFrame in hundredths of a millimetre.
        const auto *d = k.constData();
        const qint32 l = qFromLittleEndian<qint32>(d + 24), o = qFromLittleEndian<qint32>(d + 28);
        const qint32 r = qFromLittleEndian<qint32>(d + 32), u = qFromLittleEndian<qint32>(d + 36);
        breite = double(r - l);
        hoehe = double(u - o);
        // An empty or mirrored box counts as unreadable. The two results are already overwritten
        // by then, so a caller may use them only after true. A frame from 0 to 2100 gives 2100,
        // which is 21 mm.
        return breite > 0 && hoehe > 0;
    }
    if (k.size() >= 16 && qFromLittleEndian<quint32>(k.constData()) == 0x9AC6CDD7u) {
        // Placeable WMF: a box in units of 1/inch.
        const auto *d = k.constData();
        const qint16 l = qFromLittleEndian<qint16>(d + 6), o = qFromLittleEndian<qint16>(d + 8);
        const qint16 r = qFromLittleEndian<qint16>(d + 10), u = qFromLittleEndian<qint16>(d + 12);
        const quint16 inch = qFromLittleEndian<quint16>(d + 14);
        // The units per inch are the divisor of the conversion below. With 1440 units per inch, a
        // box 1440 units wide is one inch, or 2540 hundredths of a millimetre.
        if (inch == 0)
            return false;
        breite = Length::hundredthMmFromUnits(r - l, inch);
        hoehe = Length::hundredthMmFromUnits(u - o, inch);
        return breite > 0 && hoehe > 0;
    }
    return false;
}

// The format a scan is saved in, from the chosen name; a name without a known picture
// extension gets ".bmp".
QByteArray scanFormat(QString &datei)
{
    // Only the last suffix counts, in any case: "scan.PNG" is kept and saved as PNG, while
    // "scan.tif" becomes "scan.tif.bmp" and is saved as BMP. The name is changed in place, so the
    // caller must go on with the changed one.
    const QString s = QFileInfo(datei).suffix().toLower();
    if (s == QLatin1String("png"))
        return "PNG";
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg"))
        return "JPG";
    if (s != QLatin1String("bmp"))
        datei += QStringLiteral(".bmp");
    return "BMP";
}

} // namespace

qdbase::Seam<bool(QWidget *, TdbSymbol &, TdbProject *)> &SymbolWahl()
{
    // Returns true only when a symbol was chosen and found again in db. CreateSymbol later reads
    // getRec() without a new search, so a replacement for this default must also leave db on the
    // chosen record.
    static qdbase::Seam<bool(QWidget *, TdbSymbol &, TdbProject *)> s(
        [](QWidget *parent, TdbSymbol &db, TdbProject *) {
            QStringList namen;
            // Runs parallel to namen: the same index holds the group and name that make up the
            // shown text.
            QList<QPair<QString, QString>> schluessel;
            if (db.getDB() && db.Erste(1, eDBLimitAll)) {
                do {
                    const QString g = db.getRec().Gruppe.str().trimmed();
                    const QString n = db.getRec().Name.str().trimmed();
                    namen << g + QStringLiteral(": ") + n;
                    schluessel.append({g, n});
                } while (db.Naechste(false, true));
            }
            if (namen.isEmpty()) {
                oMessages().qvHinweis(Sprachtext(QStringLiteral("Maskeneditor")),
                                      Sprachtext(QStringLiteral("Symbole")),
                                      Sprachtext(QStringLiteral("Die Symbolbibliothek ist leer.")),
                                      false);
                return false;
            }
            bool ok = false;
            const QString w =
                QInputDialog::getItem(parent, Sprachtext(QStringLiteral("Symbole")),
                                      Sprachtext(QStringLiteral("Symbol:")), namen, 0, false, &ok);
            // The dialog gives back the text and not the row, so the row is looked up again; of
            // equal texts the first one counts.
            const int i = int(namen.indexOf(w));
            return ok && i >= 0 && db.FindeGruppeName(schluessel[i].first, schluessel[i].second);
        });
    return s;
}

qdbase::Seam<QString(QWidget *, const QString &, const QString &, bool)> &DateiDialog()
{
    static qdbase::Seam<QString(QWidget *, const QString &, const QString &, bool)> s(
        [](QWidget *parent, const QString &titel, const QString &filter, bool speichern) {
            // The program's file dialog: its start folder and its filters.
            QString name;
            // speichern is handed over inverted. A dialog left without a choice becomes an empty
            // string, which the callers take as a cancel.
            if (!oFileShell().OpenSaveFileDialog(parent, QString(), filter, QString(), titel, name,
                                                 !speichern))
                return QString();
            return name;
        });
    return s;
}

// ---- pictures

void TLabelMaskenEditorQD4Ctrl::platzierungStarten(enumNeuEingabe was)
{
    // NeuEingabe decides what the next press on the sheet does: BlattMouseDown calls CreateImage
    // or CreateSymbol for the two values passed here. Editor must exist, which the callers check
    // first.
    Ctrl->NeuEingabe = was;
    Ctrl->BlattCursor = kBildCursor;
    SetzeBlattCursor(kBildCursor);
    Editor->Blatt().CursorHilfslinien(false);
}

TQvBlatt &TLabelMaskenEditorQD4Ctrl::platzierungBeenden()
{
    // Takes back all that platzierungStarten set. The create methods call it before they load
    // anything, so a file that fails to load still leaves the editor without a pending tool.
    Ctrl->NeuEingabe = eNeuEingabeNichts;
    Ctrl->BlattCursor = 0;
    SetzeBlattCursor(0);
    TQvBlatt &blatt = Editor->Blatt();
    blatt.CursorHilfslinien(true);
    return blatt;
}

bool TLabelMaskenEditorQD4Ctrl::BildEingabe()
{
    if (!Editor)
        return false;
    // The fourth flag stands for picture input: a selected picture stays selected, any other
    // element loses its mark.
    Ctrl->ResetAktElement(false, false, false, true, false, false);
    Ctrl->NeuEingabe = eNeuEingabeNichts;
    // Each filter is a pair of shown text and patterns, split by "|"; the patterns of one filter
    // are split by ";".
    const QString filter =
        QStringLiteral("Alle Dateien") +
        QStringLiteral(" (*.jpg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.bmp;*.ico;*.emf;*.wmf|") +
        QStringLiteral("Bitmaps") +
        QStringLiteral(" (*.jpg,*.bmp)|*.jpg;*.bmp|Symbole (*.ico)|*.ico|") +
        QStringLiteral("Erweiterte Metadateie") + QStringLiteral("n (*.emf)|*.emf|") +
        QStringLiteral("Metadateien") + QStringLiteral(" (*.wmf)|*.wmf");
    const QString datei =
        DateiDialog()(Editor.get(), Sprachtext(QStringLiteral("Wo befindet sich die Bilddatei ?")),
                      filter, false);
    // On a cancel no tool is active, and aBildName still holds the picture chosen before.
    if (datei.isEmpty())
        return false;
    // Only the name is kept until the click. The file is first opened in CreateImage, so an
    // unreadable one is reported there and not here.
    aBildName = datei;
    platzierungStarten(eNeuEingabeBild);
    return true;
}

void TLabelMaskenEditorQD4Ctrl::CreateImage(int32_t x, int32_t y)
{
    if (!Editor)
        return;
    // Drops and scans come here without platzierungStarten; for them this only ends whatever tool
    // was active.
    TQvBlatt &blatt = platzierungBeenden();
    auto neu = std::make_unique<TQvImage>(&blatt, x, y);
    neu->Bildname = aBildName;
    neu->beimladen = false;
    neu->LadeBild();
    // A file that is no picture leaves no empty element behind.
    if (neu->AngezeigteDatei != aBildName || (neu->Bild.isNull() && !neu->NurRahmen)) {
        labelHinweis("Bild einfügen", "Die Bilddatei kann nicht geladen werden:", aBildName);
        return;
    }
    neu->AutoSize = true;
    // The click is converted as a position, with false as the last argument; the picture's width
    // and height below pass true, as they are lengths.
    const double links = blatt.ikonvPix2mm(x, true, true, false).mm();
    const double oben = blatt.ikonvPix2mm(y, false, true, false).mm();
    double b = 0, h = 0;
    if (neu->NurRahmen && metafileGroesse(aBildName, b, h)) {
        // The header gives hundredths of a millimetre: 2100 becomes 21 mm.
        b /= 100;
        h /= 100;
    } else {
        b = blatt.ikonvPix2mm(std::max(1, neu->Bild.width()), true, true, true).mm();
        h = blatt.ikonvPix2mm(std::max(1, neu->Bild.height()), false, true, true).mm();
        // Reached with a frame only when metafileGroesse failed; the size just taken from the
        // missing bitmap is then replaced.
        if (neu->NurRahmen) {
            // A metafile without a readable size: a box of 30 mm.
            b = h = 30;
        }
    }
    neu->SetLinks(Length::fromMm(links));
    neu->SetOben(Length::fromMm(oben));
    neu->SetRechts(Length::fromMm(links + b));
    neu->SetUnten(Length::fromMm(oben + h));
    // The sheet owns the element from here on and neu is empty; el only borrows it.
    TQvShape *el = blatt.Add(std::move(neu));
    el->SetMarkiert(true);
    blatt.SetGeaendertVermerk(true);
    Ctrl->AktElementInEigenschaften();
    // Saved last, so that the undo state holds the picture with its final box and mark.
    Ctrl->SaveUndo();
    NeuZeichnen();
}

void TLabelMaskenEditorQD4Ctrl::ErstelleImage(TQvBlatt &blatt, const QString &fileName, int32_t x,
                                              int32_t y)
{
    if (!Editor)
        return;
    // A text still being typed is removed before the picture becomes the selected element.
    designer::entferneUnfertigenText(*Ctrl, blatt);
    // The drop comes in screen coordinates; CreateImage expects them relative to the sheet view,
    // as a mouse press gives them.
    const QPoint p = Editor->BlattAnsicht->mapFromGlobal(QPoint(x, y));
    aBildName = fileName;
    CreateImage(p.x(), p.y());
}

void TLabelMaskenEditorQD4Ctrl::BildScan()
{
    if (!Editor)
        return;
    Ctrl->ResetAktElement(false, false, false, true, false, false);
    Ctrl->NeuEingabe = eNeuEingabeNichts;
    ErstelleImageScan();
}

void TLabelMaskenEditorQD4Ctrl::ErstelleImageScan()
{
    if (!ScannerUnterstuetzt()) {
        labelHinweis("Bilder einscannen", "Die Twain-Bibliothek ist nicht installiert, wird aber "
                                          "zum Einscannen benötigt.");
        return;
    }
    // A null picture alone does not tell a cancel from a failure; that is why ScanneBild reports
    // its error text separately.
    QString fehler;
    const QImage bild = ScanneBild(Editor.get(), fehler);
    if (bild.isNull()) {
        // No device or a cancelled choice says nothing; a failed scan does.
        if (!fehler.isEmpty())
            labelHinweis("Bilder einscannen", "Der Scan ist fehlgeschlagen:", fehler);
        return;
    }
    bool abbrechen = false;
    TwainTwainAcquire(bild, abbrechen);
}

void TLabelMaskenEditorQD4Ctrl::TwainTwainAcquire(const QImage &bitmap, bool &cancel)
{
    cancel = true;
    if (!Editor)
        return;
    TQvBlatt &blatt = Editor->Blatt();
    // The form's own label serves as a preview while the user picks a name. Every way out below
    // has to hide it again.
    QLabel *img = Editor->imgscan_;
    img->setPixmap(QPixmap::fromImage(bitmap));
    img->show();
    designer::entferneUnfertigenText(*Ctrl, blatt);
    oMessages().qvWeiter(
        Sprachtext(QStringLiteral("Labelerstellung")),
        Sprachtext(QStringLiteral("Scan von Bildern")),
        Sprachtext(QStringLiteral("Im folgenden Dialog geben Sie an, unter welchem Namen die "
                                  "Bilddatei gespeichert werden soll.")) +
            QLatin1Char('\n') +
            Sprachtext(QStringLiteral("Achten Sie bitte darauf, welches Bildformat Ihrer Scanner "
                                      "bereitstellt (üblicherweise BMP).")),
        false);
    const QString filter =
        QStringLiteral("Bitmaps") +
        QStringLiteral(" (*.bmp)|*.bmp|Portable Network Graphics (*.png)|*.png|JPEG ") +
        QStringLiteral("Bilddatei") + QStringLiteral(" (*.jpg)|*.jpg|JPEG ") +
        QStringLiteral("Bilddatei") + QStringLiteral(" (*.jpeg)|*.jpeg");
    QString datei = DateiDialog()(Editor.get(), QString(), filter, true);
    if (datei.isEmpty()) {
        img->hide();
        return;
    }
    // The scan is written in the format its name asks for.
    const QByteArray format = scanFormat(datei);
    if (!bitmap.save(datei, format.constData())) {
        img->hide();
        labelHinweis("Scan von Bildern", "Das Bild konnte nicht gespeichert werden:", datei);
        return;
    }
    // The element is built from the saved file and not from the scan in memory, so it shows what
    // the chosen format kept, for example after JPEG compression.
    aBildName = datei;
    img->hide();
    // No click gives a place here, so the position comes from converting a default length for each
    // axis.
    CreateImage(blatt.ikonvmm2Pix({}, true, true, false),
                blatt.ikonvmm2Pix({}, false, true, false));
}

// ---- symbols

bool TLabelMaskenEditorQD4Ctrl::SymbolEingabe()
{
    if (!Editor)
        return false;
    // With the symbol flag set, ResetAktElement takes the mark off whatever element is selected.
    Ctrl->ResetAktElement(false, false, true, false, false, false);
    Ctrl->NeuEingabe = eNeuEingabeNichts;
    // Created at the first use and then kept, because CreateSymbol needs the chosen record after
    // this method has returned.
    if (!dbSymbol)
        dbSymbol = std::make_unique<TdbSymbol>(eSymbol, eTreiberSQLite);
    if (!SymbolWahl()(Editor.get(), *dbSymbol, Ctrl->dbLabel))
        return false;
    platzierungStarten(eNeuEingabeSymbol);
    return true;
}

void TLabelMaskenEditorQD4Ctrl::CreateSymbol(int32_t x, int32_t y)
{
    if (!Editor || !dbSymbol)
        return;
    TQvBlatt &blatt = platzierungBeenden();
    // A reference into dbSymbol, so the table must stay on this record until LoadGlob has read the
    // block.
    const TSymbol &rec = dbSymbol->getRec();
    // The symbol is built at a provisional place; its real size is known only after LoadGlob, and
    // then the whole box is moved to the click.
    auto sy = std::make_unique<TQvSymbol>(&blatt, -1000, -1000);
    sy->syname = rec.Name.str();
    sy->sygruppe = rec.Gruppe.str();
    int32_t index = 1;
    sy->LoadGlob(kSymbolMaxElemente, rec.LBB, index, rec.LBlockGroesse, Ctrl->dbLabel, nullptr);
    sy->beimladen = false;
    // Measured before any edge moves, since Links and Rechts are changed one after the other
    // below.
    const double w = sy->Rechts().mm() - sy->Links().mm();
    const double h = sy->Unten().mm() - sy->Oben().mm();
    const double mx = blatt.ikonvPix2mm(x, true, true, false).mm();
    const double my = blatt.ikonvPix2mm(y, false, true, false).mm();
    // The edge moved first keeps the box from turning inside out.
    sy->dontupdate = true;
    // Moving left, the left edge goes first: a box from 50 to 80 and a click at 10 give left 10,
    // then right 10 + 30 = 40.
    if (sy->Links().mm() > mx) {
        sy->SetLinks(Length::fromMm(mx));
        sy->SetRechts(Length::fromMm(mx + w));
    } else {
        // Moving right, the right edge goes first: a box from 5 to 25 and a click at 100 give
        // right 25 + 100 - 5 = 120, then left 100. The sum reads Links, so it has to come before
        // SetLinks.
        sy->SetRechts(Length::fromMm(sy->Rechts().mm() + mx - sy->Links().mm()));
        sy->SetLinks(Length::fromMm(mx));
    }
    // The same order applies to top and bottom.
    if (sy->Oben().mm() > my) {
        sy->SetOben(Length::fromMm(my));
        sy->SetUnten(Length::fromMm(my + h));
    } else {
        sy->SetUnten(Length::fromMm(sy->Unten().mm() + my - sy->Oben().mm()));
        sy->SetOben(Length::fromMm(my));
    }
    sy->dontupdate = false;
    TQvShape *el = blatt.Add(std::move(sy));
    // Called after dontupdate is cleared, so that the shape is brought up to date once, with all
    // four edges in place.
    el->UpdateShape(true);
    el->SetMarkiert(true);
    blatt.SetGeaendertVermerk(true);
    Ctrl->AktElementInEigenschaften();
    Ctrl->SaveUndo();
    NeuZeichnen();
}

// ---- links

void TLabelMaskenEditorQD4Ctrl::Verknuepfen()
{
    if (!Editor)
        return;
    TQvBlatt &blatt = Editor->Blatt();
    // Remembers the element that is to follow another; BlattMouseDown hands it to Verknuepfe as
    // von at the next press. With nothing selected it is null and no link is started.
    blatt.alVerknuepfung = blatt.Aktelement();
    TQvShape *el = blatt.alVerknuepfung;
    if (!el)
        return;
    el->SetMarkiert(false);
    oMessages().qvWeiter(
        Sprachtext(QStringLiteral("Maskeneditor")), Sprachtext(QStringLiteral("Verknüpfung")),
        Sprachtext(QStringLiteral("Klicken Sie jetzt mit der Maus auf das Element, das vor dem "
                                  "aktuellen Element dargestellt wird.")) +
            QLatin1Char('\n') +
            Sprachtext(QStringLiteral(
                "Zum Löschen einer bestehenden Verknüpfung klicken Sie in einen freien Bereich.")),
        false);
    Ctrl->NeuEingabe = eNeuEingabeVerknuepfung;
    Ctrl->SaveUndo();
    NeuZeichnen();
}

void TLabelMaskenEditorQD4Ctrl::Verknuepfe(TQvShape *zu, TQvShape *von)
{
    if (!Editor)
        return;
    TQvBlatt &blatt = Editor->Blatt();
    // The linking tool ends before von is tested, so even a call without an element leaves the
    // editor in its resting state.
    blatt.alVerknuepfung = nullptr;
    Ctrl->NeuEingabe = eNeuEingabeNichts;
    Ctrl->BlattCursor = 0;
    SetzeBlattCursor(0);
    if (!von)
        return;
    // An element cannot come before itself; clicking it removes the link, just like a click on the
    // empty sheet, where zu is already null.
    if (zu == von)
        zu = nullptr;
    // The pointer and the flag must change together; a removed link clears both.
    von->TCVorgaenger = zu;
    von->hatvorgaenger = zu != nullptr;
    // A dynamic_cast of null is null, so a removed link shows no notice. The notice is advice
    // only: the link has already been set.
    if (auto *ph = dynamic_cast<TQvPlatzhalter *>(zu); ph && !ph->phAutosize)
        oMessages().qvHinweis(
            Sprachtext(QStringLiteral("Maskeneditor")), Sprachtext(QStringLiteral("Verknüpfung")),
            Sprachtext(QStringLiteral("Damit beide Elemente mit geringstem Abstand dargestellt "
                                      "werden können, sollte die Eigenschaft \"mit Text "
                                      "ausfüllen\" aktiviert sein.")) +
                QLatin1Char('\n') +
                Sprachtext(
                    QStringLiteral("(Siehe unten \"erweiterte Eigenschaften\" der Platzhalter.)")),
            false);
    // Needs the new predecessor in place, and runs before SaveUndo so that the undo state includes
    // the adjusted layout.
    LabelBlattFkt().AnpassungNachfolger(blatt);
    blatt.SetGeaendertVermerk(true);
    Ctrl->SaveUndo();
    NeuZeichnen();
}

} // namespace qdlabel
