/*
 * Runs the modal entry form for one record of an own data file. Execute builds the form, lets
 * ErstelleDatenRec open file and table and fetch the layout lines, shows them as labels and edit
 * fields, and cleans up after the dialog. Saving goes back the same way: the form collects the
 * texts in field order and the controller hands them to the table. With a server struct from Init
 * the form stays open after a save, queues each stored record for the label and can print;
 * otherwise a successful save closes it. Error texts travel in letzterFehler, which the form shows
 * and empties.
 */
#include "lists/EigDatenEing.h"
#include "base/ssMeldung.h"

#include <optional>

#include "base/oMessages.h"
#include "data/dbMeldung.h"
#include "ui/qvBitBtn.h"

#include "label/formats/LabelDruckLauf.h"
#include "label/formats/LabelFkt.h"
#include "lists/dbEingabe.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "ui/qvPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <exception>
#include <utility>

// ---------------------------------------------------------------- controller

TEigDatenEingCtrl::TEigDatenEingCtrl() = default;
TEigDatenEingCtrl::~TEigDatenEingCtrl() = default;

// Must run before Execute. The pointers are only borrowed and have to outlive the dialog, while
// the server struct is copied. A null db makes the controller open a table of its own, and
// EigDatenDa remembers which case holds for the cleanup. With srv set, label must not be null,
// because the caption reads its name unchecked.
void TEigDatenEingCtrl::Init(QWidget *aowner_, int32_t dateiNr_, TdbQSO *db, bool neu,
                             TdbProject *label, const TEigDatenServer *srv)
{
    aowner = aowner_;
    dateiNr = dateiNr_;
    dbQSOEigeneDaten = db;
    EigDatenDa = db != nullptr;
    NeuAendern = neu;
    dbLabel = label;
    serverModus = srv != nullptr;
    if (srv)
        server = *srv;
}

// Fills eing and leaves datei and dbQSOEigeneDaten ready for saving. On false the form must not be
// shown.
bool TEigDatenEingCtrl::ErstelleDatenRec(TEigDatenEingRec &eing)
{
    eing = TEigDatenEingRec();
    eing.NeuAendern = NeuAendern;
    if (serverModus) {
        // An own table was built on the project object that datei is about to replace, so it goes
        // first. The null pointer makes the code below open a new one on the file looked up now.
        if (!EigDatenDa) {
            dbQSOEigeneDaten = nullptr;
            eigeneTabelle.reset();
        }
        // In server mode the label's binding decides, and the number given to Init is overwritten.
        // A label without a binding gives 0.
        dateiNr = qdlists::eigDateiNrDesLabels(dbLabel);
    }
    datei = qdlists::eigDatei(dateiNr);
    if (!datei || datei->ImportDatei().isEmpty()) {
        letzterFehler = serverModus ? QStringLiteral("Dem Label ist keine eigene Datendatei "
                                                     "zugeordnet.")
                                    : QStringLiteral("Die Datendatei ist nicht mehr vorhanden.");
        // Execute then ends without showing the form, so this text is left for its caller to read.
        return false;
    }
    // the server mode names the label it prints; the records page the file it writes into
    const QString was =
        NeuAendern ? QStringLiteral("Neuer Eintrag") : QStringLiteral("Eintrag ändern");
    eing.lcaption2_caption =
        serverModus ? QStringLiteral("Servermode-Eingabe %1 (%2)").arg(dbLabel->Name(), was)
                    : QStringLiteral("%1 (%2)").arg(datei->Name(), was);
    // A table handed in by the caller is used at the position it came with; only an own one is
    // opened and positioned here.
    if (!dbQSOEigeneDaten) {
        eigeneTabelle =
            std::make_unique<TdbQSO>(datei.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
        if (!eigeneTabelle->mitOpenDB() && !eigeneTabelle->getDB())
            return false;
        eigeneTabelle->Erste(1, eDBLimit1);
        dbQSOEigeneDaten = eigeneTabelle.get();
    }
    // A new entry starts from an emptied record, so no value of the last one is carried along. A
    // change rereads the record, so that the form shows what is stored.
    if (NeuAendern)
        dbQSOEigeneDaten->Clear();
    else
        dbQSOEigeneDaten->reload_(true, true, false);
    eing.TSFeldListe =
        qdlists::eingabeZeilenMitWerten(*datei, NeuAendern ? nullptr : dbQSOEigeneDaten);
    return true;
}

// Counterpart of ErstelleDatenRec. A table from the caller stays open and set; an own one is
// closed and its pointer cleared, after which SpeicherFelder refuses to store.
void TEigDatenEingCtrl::EntferneDatenRec(TEigDatenEingRec &eing)
{
    eing.TSFeldListe.clear();
    if (!EigDatenDa) {
        dbQSOEigeneDaten = nullptr;
        eigeneTabelle.reset();
    }
}

// True only for modal result 1, which the form sets after a save outside the server mode. A server
// run is ended with the cancel button and so answers false, however many records it stored.
bool TEigDatenEingCtrl::Execute()
{
    Form = std::make_unique<TEigDatenEingForm>(aowner, this);
    if (serverModus && aowner && aowner->window())
        aowner->window()->showMinimized();
    TEigDatenEingRec eing;
    bool ok = false;
    if (ErstelleDatenRec(eing)) {
        Form->DatenInForm(eing);
        ok = Form->ShowTransparentModal() == 1;
    }
    EntferneDatenRec(eing);
    Form.reset();
    return ok;
}

// False does not always come with a text: letzterFehler stays empty when no record is loaded or
// when the table layer's message was passed on instead.
bool TEigDatenEingCtrl::SpeicherFelder(const QStringList &TS)
{
    letzterFehler.clear();
    if (!datei || !dbQSOEigeneDaten)
        return false;
    // A write error is told once, by the form, with its cause.
    qddata::DbMeldungenHalten meldungen;
    if (!qdlists::SpeicherFelder(*datei, *dbQSOEigeneDaten, NeuAendern, TS)) {
        const QString grund = meldungen.grund();
        // Without a cause but with a held message, that message is let out and no second one is
        // made. In the other cases the held ones are dropped and one sentence with the cause
        // replaces them.
        if (grund.isEmpty() && !meldungen.erste().isEmpty()) {
            meldungen.weitergeben(); // the table layer's own words say it
            return false;
        }
        meldungen.verwerfen();
        letzterFehler = QStringLiteral("Der Eintrag konnte nicht gespeichert werden") +
                        qdbase::grundInKlammern(grund) + '.';
        return false;
    }
    meldungen.weitergeben();
    return true;
}

// Call only after SpeicherFelder succeeded, since it queues the record the table has just stored.
// Answers the label's count, or 0 without label or table.
int32_t TEigDatenEingCtrl::SpeicherAktuellesQSOalsDruckQSO()
{
    if (!dbLabel || !dbQSOEigeneDaten)
        return 0;
    QString fehler;
    const int32_t n = qdlists::SpeicherAlsDruckQSO(*dbLabel, *dbQSOEigeneDaten, fehler);
    // Only a real text is taken over. An old one cannot linger, because SpeicherFelder empties
    // letzterFehler at its start.
    if (!fehler.isEmpty())
        letzterFehler = fehler;
    if (server.AnzahlQSO)
        server.AnzahlQSO(n);
    return n;
}

// Spalte and Zeile go in as the start position and come back as the next one. Outside the server
// mode, or for a label without a name, nothing is printed and both keep their values.
void TEigDatenEingCtrl::Drucke(bool Vorschau, int32_t &Spalte, int32_t &Zeile, int32_t Kopien)
{
    if (!serverModus || !dbLabel || dbLabel->Name().isEmpty())
        return;
    TLabelDruckAuftrag a;
    a.dbLabel = dbLabel;
    a.Vorschau = Vorschau;
    a.MaxKopien = Kopien;
    a.DruckKopien = server.DruckKopien;
    a.SortIndex = std::max(0, server.SortIndex);
    a.Hintereinander = server.hintereinander;
    a.DruckAlle = true;
    // Limits the start to the range of a byte, the type the form's fields use: 300 becomes 255, -1
    // becomes 0.
    a.Startspalte = std::clamp(Spalte, 0, 255);
    a.Startzeile = std::clamp(Zeile, 0, 255);
    // A print goes on where it ended; a preview uses no label and leaves the position.
    TDruckPosition naechste{a.Startspalte, a.Startzeile};
    // Preset with the start, so a run that writes nothing here hands the same position back.
    a.Naechste = &naechste;
    qdprint::LabelDruckLauf()(a);
    Spalte = naechste.Spalte;
    Zeile = naechste.Zeile;
}

void TEigDatenEingCtrl::LoescheDruckAuswahl()
{
    if (oLabelFkt && dbLabel)
        oLabelFkt->LoescheDruckAuswahl(dbLabel);
}

bool TEigDatenEingCtrl::AutoCheck()
{
    return datei && datei->AutoCheck();
}

// Writes the tick to the file's project row at once, independent of whether an entry is saved
// afterwards.
void TEigDatenEingCtrl::SpeichereAutoCheck(bool b)
{
    if (!datei)
        return;
    datei->setAutoCheck(b);
    datei->Change(eDBChangeStd, QStringLiteral("AutoCheck"));
}

QString TEigDatenEingCtrl::AutoVervollstaendigung(const QString &s, int32_t) const
{
    return s;
}

// ---------------------------------------------------------------- form

TEigDatenEingForm::TEigDatenEingForm(QWidget *aowner, TEigDatenEingCtrl *c)
    : TqvForm(aowner, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint), Ctrl(c)
{
    setObjectName(QStringLiteral("EigDatenEingForm"));
    setWindowTitle(QStringLiteral("Eingabe"));
    blatt = new QWidget(this);
    PanelUnten = new TqvPanel(this);
    PanelUnten->setObjectName(QStringLiteral("PanelUnten"));
    auto knopf = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, PanelUnten);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, PanelUnten);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Makes a number field that takes at most n characters and starts at 1.
    auto zahl = [this](const char *name, qveditdatatype t, const QString &bild, int n) {
        auto *e = new TqvEdit(PanelUnten);
        e->setObjectName(QLatin1String(name));
        e->setDataType(t);
        e->setPictureMask(bild);
        e->setMaxLength(n);
        e->setText(QStringLiteral("1"));
        return e;
    };
    Label1 = label("Label1", QStringLiteral("Bisher gespeichert:"));
    lgespeichert = label("lgespeichert", QString());
    btnOK = knopf("btnOK", QStringLiteral("&Speichern"));
    btnOK->setDefault(true);
    btnAbbruch = knopf("btnAbbruch", QStringLiteral("Abbruch"));
    btnHilfe = knopf("btnHilfe", QStringLiteral("&Hilfe"));
    connect(btnHilfe, &QPushButton::clicked, this, [] { TqvBitBtn::HilfeOeffnen(0); });
    eautocheck =
        new QCheckBox(QStringLiteral("&Eingaben automatisch vervollständigen"), PanelUnten);
    eautocheck->setObjectName(QStringLiteral("eautocheck"));
    lDruck = label("lDruck", QStringLiteral("Druck ab Spalte/Zeile:"));
    eSpalte = zahl("eSpalte", dtByte, QStringLiteral("##"), 2);
    eSpalte->setToolTip(QStringLiteral("erste Spalte des Ausdruckes bei Etikettenblättern"));
    lstrich = label("lstrich", QStringLiteral("/"));
    eZeile = zahl("eZeile", dtByte, QStringLiteral("##"), 2);
    eZeile->setToolTip(QStringLiteral("erste Zeile des Ausdruckes bei Etikettenblättern"));
    lAnzahl = label("lAnzahl", QStringLiteral("Anzahl der Ausdrucke:"));
    eAnzahl = zahl("eAnzahl", dtInteger, QStringLiteral("####"), 4);
    btnDruckV = knopf("btnDruckV", QStringLiteral("Druck&vorschau"));
    btnDruck = knopf("btnDruck", QStringLiteral("&drucken"));

    // Has to come before the bar is measured: ordneUnten and untenBreite skip the print rows by
    // asking whether btnDruck is visible.
    const bool server = Ctrl && Ctrl->istServer();
    for (QWidget *w : std::initializer_list<QWidget *>{btnDruck, btnDruckV, lDruck, lstrich,
                                                       eSpalte, eZeile, lAnzahl, eAnzahl})
        w->setVisible(server);
    // The row heights don't depend on the width, so the height found for the least width also fits
    // a wider form.
    PanelUnten->setFixedHeight(ordneUnten(kMindestBreite));

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnAbbruch, &QPushButton::clicked, this, [this] { setModalResult(2); });
    connect(btnDruck, &QPushButton::clicked, this, [this] { btnDruckVClick(btnDruck); });
    connect(btnDruckV, &QPushButton::clicked, this, [this] { btnDruckVClick(btnDruckV); });
    // DatenInForm sets the box from the stored value under the lock; without this test that would
    // write the value straight back.
    connect(eautocheck, &QCheckBox::toggled, this, [this](bool b) {
        if (!eingabegesperrt && Ctrl)
            Ctrl->SpeichereAutoCheck(b);
    });
}

TEigDatenEingForm::~TEigDatenEingForm() = default;

namespace {
constexpr int kRand = 10;    // to the edges of the bottom bar
constexpr int kZeile = 6;    // between two rows
constexpr int kKnopfB = 80;  // least width of a button
constexpr int kSpalteX = 128; // the column and row fields, right of their label's left

int breiteVon(const QWidget *w)
{
    return w->sizeHint().width();
}
int knopfBreite(const QPushButton *b)
{
    return std::max(kKnopfB, breiteVon(b));
}
// A field for n digits.
int ziffernBreite(const QWidget *w, int n)
{
    // Measured in the widget's own font: six digits of 7 pixels each give 6 * 7 + 16 = 58.
    return w->fontMetrics().horizontalAdvance(QString(n, QLatin1Char('0'))) + 16;
}
} // namespace

// Offset of the number fields from the left of their row. Both labels count, so the two rows line
// up; a label 140 wide moves the fields from 128 to 146.
int TEigDatenEingForm::zahlFeldX() const
{
    return std::max({kSpalteX, breiteVon(lDruck) + kZeile, breiteVon(lAnzahl) + kZeile});
}

// Least width at which no row is cut, margins included. With three buttons of 80 the top row needs
// 80 + 10 + 80 + 20 + 80 = 270, so the bar needs at least 290.
int TEigDatenEingForm::untenBreite() const
{
    // The rows of the bar, each as wide as its controls side by side.
    const int knoepfe = knopfBreite(btnOK) + 10 + knopfBreite(btnAbbruch) + 20 +
                        knopfBreite(btnHilfe);
    int breit = std::max({knoepfe, breiteVon(eautocheck),
                          breiteVon(Label1) + 10 + ziffernBreite(lgespeichert, 6)});
    // Asked relative to the form, because isVisible() would be false for as long as the form
    // itself is not shown.
    if (btnDruck->isVisibleTo(this)) {
        breit = std::max(breit, knopfBreite(btnDruckV) + 10 + knopfBreite(btnDruck));
        // Two fields of two digits with the stroke between them; the 8 are the gaps of 4 on either
        // side of it, as ordneUnten places them.
        const int zahlen = zahlFeldX() + 2 * ziffernBreite(eSpalte, 2) + 8 + breiteVon(lstrich);
        breit = std::max({breit, zahlen, zahlFeldX() + ziffernBreite(eAnzahl, 4)});
    }
    return breit + 2 * kRand;
}

// Places the controls for the given width and returns the height the bar needs. The gaps here must
// match those in untenBreite, or rows overlap or run over the edge.
int TEigDatenEingForm::ordneUnten(int breite)
{
    // The buttons end at the right edge; the other controls stand one row each beneath them,
    // from the left of the widest row, so that none covers another.
    const int rechts = breite - kRand;
    // At width 400 with a needed width of 290, rechts is 390 and links 390 - 270 = 120. In a bar
    // that is too narrow links stops at the margin.
    const int links = std::max(kRand, rechts - (untenBreite() - 2 * kRand));
    int y = kRand;
    // Reserves the next row: answers its top and the height of its tallest control and moves y
    // below it.
    const auto zeile = [&y](std::initializer_list<QWidget *> teile) {
        int h = 0;
        for (QWidget *w : teile)
            h = std::max(h, w->sizeHint().height());
        const int oben = y;
        y += h + kZeile;
        return std::pair{oben, h};
    };
    const auto [yK, hK] = zeile({btnOK, btnAbbruch, btnHilfe});
    // Placed from right to left, x being the left edge of the button just set.
    int x = rechts - knopfBreite(btnHilfe);
    btnHilfe->setGeometry(x, yK, knopfBreite(btnHilfe), hK);
    x -= 20 + knopfBreite(btnAbbruch);
    btnAbbruch->setGeometry(x, yK, knopfBreite(btnAbbruch), hK);
    x -= 10 + knopfBreite(btnOK);
    btnOK->setGeometry(x, yK, knopfBreite(btnOK), hK);

    const auto [yC, hC] = zeile({eautocheck});
    eautocheck->setGeometry(links, yC, breiteVon(eautocheck), hC);
    const auto [yL, hL] = zeile({Label1, lgespeichert});
    Label1->setGeometry(links, yL, breiteVon(Label1), hL);
    lgespeichert->setGeometry(links + breiteVon(Label1) + 10, yL,
                              rechts - links - breiteVon(Label1) - 10, hL);
    if (btnDruck->isVisibleTo(this)) {
        const auto [yD, hD] = zeile({btnDruckV, btnDruck});
        btnDruckV->setGeometry(links, yD, knopfBreite(btnDruckV), hD);
        btnDruck->setGeometry(rechts - knopfBreite(btnDruck), yD, knopfBreite(btnDruck), hD);
        const int zx = links + zahlFeldX();
        const auto [yS, hS] = zeile({lDruck, eSpalte, lstrich, eZeile});
        lDruck->setGeometry(links, yS, zahlFeldX() - kZeile, hS);
        const int zb = ziffernBreite(eSpalte, 2);
        eSpalte->setGeometry(zx, yS, zb, hS);
        lstrich->setGeometry(zx + zb + 4, yS, breiteVon(lstrich), hS);
        eZeile->setGeometry(zx + zb + 8 + breiteVon(lstrich), yS, zb, hS);
        const auto [yA, hA] = zeile({lAnzahl, eAnzahl});
        lAnzahl->setGeometry(links, yA, zahlFeldX() - kZeile, hA);
        eAnzahl->setGeometry(zx, yA, ziffernBreite(eAnzahl, 4), hA);
    }
    // Takes back the gap after the last row and adds the bottom margin. Three rows of 24 leave y
    // at 100, which gives 104.
    return y - kZeile + kRand;
}

// Keeps the bar at the bottom edge with its fixed height and spreads its controls over the current
// width.
void TEigDatenEingForm::platziereUnten()
{
    PanelUnten->setGeometry(0, height() - PanelUnten->height(), width(), PanelUnten->height());
    ordneUnten(width());
}

void TEigDatenEingForm::resizeEvent(QResizeEvent *e)
{
    TqvForm::resizeEvent(e);
    if (PanelUnten)
        platziereUnten();
}

// The order is that of the children, thus the order in which DatenInForm created them.
// SpeicherFelder takes the values by this order, so raising or lowering a field, which reorders
// children in Qt, would put values into the wrong places.
QList<TQvEingFeld *> TEigDatenEingForm::felder() const
{
    QList<TQvEingFeld *> r;
    for (QObject *o : blatt->children())
        if (auto *f = dynamic_cast<TQvEingFeld *>(o))
            r << f;
    return r;
}

// Meant for one call per form, since it adds to the sheet without removing earlier controls.
void TEigDatenEingForm::DatenInForm(const TEigDatenEingRec &eing)
{
    eingabegesperrt = true;
    eautocheck->setChecked(Ctrl && Ctrl->AutoCheck());
    int rechts = 0, unten = 0;
    for (const qdlists::TEingabeZeile &z : eing.TSFeldListe) {
        QWidget *w = nullptr;
        if (z.Typ == 'T') {
            auto *l = new QLabel(z.Caption.left(50), blatt);
            // A label takes only its position from the layout; its size follows from the text.
            l->move(z.Left, z.Top);
            l->adjustSize();
            w = l;
        } else if (z.Typ == 'F') {
            auto *f = new TQvEingFeld(blatt);
            f->setObjectName(QStringLiteral("Feld%1").arg(z.Pos));
            f->setGeometry(z.Left, z.Top, z.Width, z.Height);
            f->Pos = z.Pos;
            f->setText(z.Wert.left(255));
            // Connected after the text is set, so filling in the stored value does not count as
            // typing.
            connect(f, &QLineEdit::textChanged, this, [this, f] { FeldChange(f); });
            w = f;
        } else {
            continue;
        }
        w->show();
        // QRect::right() is left + width - 1: a field at 100 with width 50 gives 149, and its true
        // edge is 150.
        rechts = std::max(rechts, w->geometry().right() + 1);
        unten = std::max(unten, w->geometry().bottom() + 1);
    }
    const int breite = std::max({rechts + 20, kMindestBreite, untenBreite()});
    blatt->setGeometry(0, 0, breite, unten + 20);
    resize(breite, unten + 20 + PanelUnten->height());
    // A hidden window gets its resize event only when it is shown, so the bar is placed directly
    // here.
    platziereUnten();
    // In the middle of the screen, whatever size the input form gives it.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    setWindowTitle(eing.lcaption2_caption);
    eingabegesperrt = false;
}

void TEigDatenEingForm::FeldChange(TQvEingFeld *f)
{
    if (eingabegesperrt || !eautocheck->isChecked() || keinautocheck || !Ctrl)
        return;
    // setText emits textChanged again; the lock keeps that from calling this method a second time.
    eingabegesperrt = true;
    const QString s = Ctrl->AutoVervollstaendigung(f->text(), f->Pos);
    if (s != f->text())
        f->setText(s);
    eingabegesperrt = false;
}

void TEigDatenEingForm::btnOKClick()
{
    QStringList werte;
    for (TQvEingFeld *f : felder()) {
        QString t = f->text().left(255);
        werte << (t.isEmpty() ? QStringLiteral(" ") : t);
    }
    // In the server mode the entry is stored and queued: one message for both steps.
    std::optional<qddata::DbMeldungenHalten> halten;
    if (Ctrl && Ctrl->istServer())
        halten.emplace();
    // What was typed stays for another try when the entry cannot be stored.
    if (Ctrl && !Ctrl->SpeicherFelder(werte)) {
        if (halten)
            halten->ersteWeitergeben();
        // Emptied while being shown, so the same text does not turn up again after a later step.
        if (!Ctrl->letzterFehler.isEmpty())
            oMessages().qvFehler(std::exchange(Ctrl->letzterFehler, QString()));
        return;
    }
    // From here on the record is stored, so the fields are emptied even if queueing fails; typing
    // it again would store it twice. The lock keeps clear() from starting the completion.
    eingabegesperrt = true;
    for (TQvEingFeld *f : felder())
        f->clear();
    eingabegesperrt = false;
    if (!Ctrl)
        return;
    if (Ctrl->istServer()) {
        lgespeichert->setText(QString::number(Ctrl->SpeicherAktuellesQSOalsDruckQSO()));
        lgespeichert->repaint();
        if (Ctrl->letzterFehler.isEmpty()) {
            // halten surely has a value here, as it was filled under the same istServer() test
            // above.
            halten->ersteWeitergeben();
        } else {
            // names the cause of what went before it as well
            halten->verwerfen();
            oMessages().qvFehler(std::exchange(Ctrl->letzterFehler, QString()));
        }
    } else {
        // Ends the dialog and makes Execute answer true.
        setModalResult(1);
    }
}

// Serves both print buttons. An entry still in the fields is saved and queued first, so that it
// can be part of this print; fields holding only blanks don't count as typed.
void TEigDatenEingForm::btnDruckVClick(QPushButton *sender)
{
    bool getippt = false;
    for (TQvEingFeld *f : felder())
        if (!f->text().trimmed().isEmpty()) {
            getippt = true;
            break;
        }
    if (getippt)
        btnOKClick();
    try {
        uint8_t s = 1, z = 1;
        int32_t n = 1;
        eSpalte->GetValueX(s);
        eZeile->GetValueX(z);
        eAnzahl->GetValueX(n);
        // Wider copies, because Drucke takes int32_t references and returns the next position in
        // them. After a print the fields thus show where the following one starts.
        int32_t spalte = s, zeile = z;
        if (Ctrl)
            Ctrl->Drucke(sender == btnDruckV, spalte, zeile, n);
        eSpalte->SetValue(uint8_t(spalte));
        eZeile->SetValue(uint8_t(zeile));
    } catch (const std::exception &) {
        // the fields keep their values; the print run reported its own fault
    }
    // Only a real print empties the label's print list; after a preview the records stay queued
    // for printing.
    if (sender == btnDruck && Ctrl)
        Ctrl->LoescheDruckAuswahl();
}
