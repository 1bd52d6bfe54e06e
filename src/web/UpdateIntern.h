#pragma once
// Helpers of the two update manager windows: dates and numbers of the item labels, the item
// rows and their builder, the row that an archive name reports on, a row's record, the
// download run and the closing notice.
#include "base/Sprache.h"
#include "base/oDates.h"
#include "web/UpdateFkt.h"
#include "web/UpdateZeile.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace qdweb {

// A last-update day as "dd.mm.yyyy"; empty for no day.
inline QString updDatumText(int32_t tag)
{
    return tag > 0 ? oDates().DateToDateString(tag, QStringLiteral("dd.mm.yyyy")) : QString();
}

// The day of a last-update label; 0 for an empty text.
inline int32_t updDatumAusText(const QString &s)
{
    const QString d = s.trimmed();
    return d.isEmpty() ? 0 : oDates().DateStringToDate(d, QStringLiteral("dd.mm.yyyy"));
}

// A whole number of a label; 0 for an empty or unreadable text.
inline int32_t updZahl(const QString &s)
{
    bool ok = false;
    const int32_t v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The rows of the progress reports.
enum class enumUpdZeile : uint8_t {
    Keine,
    Programm,
    Beta,
    Call,
    Prefix,
    IOTA,
    DOK,
    LDK,
    Hilfe,
    Fotos
};

// The row an archive name reports on; later matches override earlier ones.
inline enumUpdZeile updZeileFuer(const QString &archiv)
{
    // The prefix archive is known under its download name as well.
    struct Name
    {
        const char *archiv;
        enumUpdZeile zeile;
    };
    static constexpr Name namen[] = {
        {"vx6callupd-.zip", enumUpdZeile::Call},    {"qd6prefix.zip", enumUpdZeile::Prefix},
        {"qd6prefix-.zip", enumUpdZeile::Prefix},   {"vx6prefix-.zip", enumUpdZeile::Prefix},
        {"vx6iotaupd-.zip", enumUpdZeile::IOTA},    {"vx6dokupd-.zip", enumUpdZeile::DOK},
        {"vx6ldkupd-.zip", enumUpdZeile::LDK},      {"proghilfevx6.zip", enumUpdZeile::Hilfe},
        {"proghilfeqd6.zip", enumUpdZeile::Hilfe},  {"proghilfeov6.zip", enumUpdZeile::Hilfe},
        {"vx6bc.zip", enumUpdZeile::Fotos},         {"vx6b.zip", enumUpdZeile::Fotos},
    };
    enumUpdZeile z = enumUpdZeile::Keine;
    const QString a = archiv.toLower();
    if (a == oUpdateFkt().UpdateDateiname() + QStringLiteral(".zip"))
        z = enumUpdZeile::Programm;
    if (a == oUpdateFkt().BetaDateiname() + QStringLiteral(".zip"))
        z = enumUpdZeile::Beta;
    for (const Name &n : namen)
        if (a == QLatin1String(n.archiv))
            z = n.zeile;
    return z;
}

// The caption and the object names of an item row's parts.
struct TUpdZeilenNamen
{
    const char *text, *caption, *letzt, *akt, *size, *box;
};

// The grid columns of a row's parts; a part at -1 stays out of the grid, hidden.
struct TUpdSpalten
{
    int caption, letzt, akt, size, box;
};

// Makes an item row's labels and tick box in row reihe of the grid g.
void baueUpdZeile(TUpdZeile &z, QGridLayout *g, int reihe, const TUpdZeilenNamen &n,
                  const TUpdSpalten &spalten);

// All parts of a row shown or hidden.
void zeigeUpdTeile(const TUpdZeile &z, bool an);

// A caption or box in red while its item is at work.
void updRot(QWidget *w, bool an);

// The window title: "Online-Update" with the installed version.
QString updFensterTitel();

// Esc asks "Updateverwaltung verlassen?"; true when the user wants to leave.
bool updVerlassenFrage(const QKeyEvent *e);

// The start button of a download: while a run is going its text is "Download &abbrechen" and a
// click asks the run to stop (true); otherwise the run starts: the flag is cleared and the
// button shows that text.
bool updAbbruchKlick(QPushButton *start, bool &doabbruch);

// Runs laden with the program's files closed (the update replaces them) and opens them again;
// an exception ends the run.
void updLadeOhneDateien(QWidget *aowner, const std::function<void()> &laden);

// The row of a window that an archive name reports on, from that window's rows in the order
// Programm ... Fotos; none for an archive without a row.
template <class Zeile>
Zeile *zeileFuerArchiv(const QString &archiv, const std::array<Zeile *, 9> &zeilen)
{
    const auto z = static_cast<uint8_t>(updZeileFuer(archiv));
    return z == 0 ? nullptr : zeilen[z - 1];
}

// The row of the window f that a progress report on the archive s is about, after passing the
// window's cancel request on; none for an archive without a row.
template <class Form> auto *fortschrittZeile(Form &f, const QString &s, bool &abbruchangefordert)
{
    if (f.doabbruch)
        abbruchangefordert = true;
    return zeileFuerArchiv(s, std::array{&f.zUpd, &f.zBeta, &f.zCall, &f.zPrefix, &f.zIOTA,
                                         &f.zDOK, &f.zLDK, &f.zHilfe, &f.zFotos});
}

// Shows an item's record in a row of either window (any row with letzt, akt, size and box).
template <class Zeile> void zeigeUpdZeile(Zeile &z, const TUpdateRec &u)
{
    z.letzt->setText(updDatumText(u.letztesDatum));
    z.akt->setText(u.aktuellesDatum);
    z.size->setText(QString::number(u.size));
    z.box->setText(u.Status);
    z.box->setChecked(u.checked);
    z.box->setEnabled(u.enabled);
}

// Reads an item's record back from a row of either window.
template <class Zeile> void liesUpdZeile(const Zeile &z, TUpdateRec &u)
{
    u.letztesDatum = updDatumAusText(z.letzt->text());
    u.aktuellesDatum = z.akt->text();
    u.Status = z.box->text();
    u.size = updZahl(z.size->text());
    u.checked = z.box->isChecked();
    u.enabled = z.box->isEnabled();
}

// The closing notice of a download run, then the controller's autostart.
template <class Ctrl> void meldeUpdateBeendet(Ctrl *ctrl)
{
    TUpdateFkt::fertig()(Sprachtext(QStringLiteral("Update beendet.")) +
                         QStringLiteral("\r\n\r\n") +
                         Sprachtext(QStringLiteral("Falls Ihre Internetverbindung noch besteht, "
                                                   "so können Sie diese jetzt beenden.")));
    if (ctrl)
        ctrl->DoAutostart();
}

} // namespace qdweb
