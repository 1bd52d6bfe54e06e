#pragma once
// Helpers of the two update manager windows: dates and numbers of the item labels, the row
// that an archive name reports on, a row's record and the closing notice.
#include "base/Sprache.h"
#include "base/oDates.h"
#include "web/UpdateFkt.h"

#include <QString>
#include <array>
#include <cstdint>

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
    enumUpdZeile z = enumUpdZeile::Keine;
    const QString a = archiv.toLower();
    if (a == oUpdateFkt().UpdateDateiname() + QStringLiteral(".zip"))
        z = enumUpdZeile::Programm;
    if (a == oUpdateFkt().BetaDateiname() + QStringLiteral(".zip"))
        z = enumUpdZeile::Beta;
    if (a == QLatin1String("vx6callupd-.zip"))
        z = enumUpdZeile::Call;
    // The prefix archive is known under its download name as well.
    if (a == QLatin1String("qd6prefix.zip") || a == QLatin1String("qd6prefix-.zip") ||
        a == QLatin1String("vx6prefix-.zip"))
        z = enumUpdZeile::Prefix;
    if (a == QLatin1String("vx6iotaupd-.zip"))
        z = enumUpdZeile::IOTA;
    if (a == QLatin1String("vx6dokupd-.zip"))
        z = enumUpdZeile::DOK;
    if (a == QLatin1String("vx6ldkupd-.zip"))
        z = enumUpdZeile::LDK;
    if (a == QLatin1String("proghilfevx6.zip") || a == QLatin1String("proghilfeqd6.zip") ||
        a == QLatin1String("proghilfeov6.zip"))
        z = enumUpdZeile::Hilfe;
    if (a == QLatin1String("vx6bc.zip") || a == QLatin1String("vx6b.zip"))
        z = enumUpdZeile::Fotos;
    return z;
}

// The row of a window that an archive name reports on, from that window's rows in the order
// Programm ... Fotos; none for an archive without a row.
template <class Zeile>
Zeile *zeileFuerArchiv(const QString &archiv, const std::array<Zeile *, 9> &zeilen)
{
    const auto z = static_cast<uint8_t>(updZeileFuer(archiv));
    return z == 0 ? nullptr : zeilen[z - 1];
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
