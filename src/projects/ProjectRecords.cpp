/*
 * Answers questions about project-family rows from their kind: how large the record is, how much
 * of it is stored, which table holds it and what its main key text is. The size functions build on
 * each other: RecGroesse gives the whole record, FesterTeil the part before a variable block, and
 * GespeicherteLaenge adds the used length read from the record itself. Key texts are likewise
 * taken from fixed offsets in the raw bytes.
 */
#include "projects/ProjectRecords.h"

#include "base/oStrings.h"
#include "projects/ProjectIntern.h"

#include <algorithm>
#include <cstring>

namespace qdprojects {

namespace {

using intern::istLabel;
using intern::leseInt;

QString leseText(const uint8_t *rec, size_t off, int n)
{
    const int len = std::min<int>(rec[off], n);
    return qvShortToString(QByteArray(reinterpret_cast<const char *>(rec + off + 1), len));
}

// Relies on the three note kinds having consecutive enum values.
bool istNotiz(enumProject t)
{
    return t >= eProjectLabelNotiz && t <= eProjectAuswertungNotiz;
}

} // namespace

int RecGroesse(enumProject Typ)
{
    switch (Typ) {
    case eProjectProject:
    case eProjectProjectVx2:
    case eProjectProjectTemp:
        return int(sizeof(TRecProject));
    case eProjectAuswertung:
        return int(sizeof(TAuswertung));
    case eProjectEingabe:
        return int(sizeof(TEingabe));
    default:
        if (istLabel(Typ))
            return int(sizeof(TRecLabel));
        if (istNotiz(Typ))
            return int(sizeof(TRecLabelNotiz));
        return 0;
    }
}

// The variable block is the last member of its record, so its offset is the size of everything
// before it.
int FesterTeil(enumProject Typ)
{
    switch (Typ) {
    case eProjectProject:
    case eProjectProjectVx2:
    case eProjectProjectTemp:
        return int(offsetof(TRecProject, LBB));
    default:
        if (istLabel(Typ))
            return int(offsetof(TRecLabel, Block));
        if (istNotiz(Typ))
            return int(offsetof(TRecLabelNotiz, Notiz));
        return RecGroesse(Typ);
    }
}

// A label has 3317 fixed bytes and a block of 60000: a used length of 500 gives 3817, a negative
// one 3317, and 70000 is held at 63317.
int GespeicherteLaenge(enumProject Typ, const uint8_t *rec)
{
    const int fest = FesterTeil(Typ);
    const int block = RecGroesse(Typ) - fest;
    // Kinds stored whole have no block and leave here, as does a null record; the final else below
    // therefore meets project kinds only.
    if (block <= 0 || !rec)
        return fest;
    size_t off;
    if (istLabel(Typ))
        off = offsetof(TRecLabel, LBlockGroesse);
    else if (istNotiz(Typ))
        off = offsetof(TRecLabelNotiz, Laenge);
    else
        off = offsetof(TRecProject, LBlockGroesse);
    return fest + std::clamp<int32_t>(leseInt(rec, off), 0, block);
}

// The scratch table's number is padded to four digits, so Nr 7 gives QDLTMP0007. Kinds without a
// case, eProjectProjectVx2 among them, get an empty name.
QString TabellenName(enumProject Typ, uint8_t Nr, const QString &projectName)
{
    switch (Typ) {
    case eProjectProject:
    case eProjectProjectTemp:
        return projectName;
    case eProjectAuswertung:
        return QStringLiteral("VXDIPA");
    case eProjectLabel:
        return QStringLiteral("QDLABELS");
    case eProjectLabelVorlage:
        return QStringLiteral("QDLABELV");
    case eProjectLabelVorlage2:
        return QStringLiteral("QDLABELV2");
    case eProjectLabelBsp:
        return QStringLiteral("QDLABELB");
    case eProjectLabelTemp:
        return QStringLiteral("QDLTMP%1").arg(int(Nr), 4, 10, QLatin1Char('0'));
    case eProjectLabelNotiz:
        return QStringLiteral("QDLABELN");
    case eProjectVorlageNotiz:
        return QStringLiteral("QDLABENV");
    case eProjectAuswertungNotiz:
        return QStringLiteral("VXDIPAN");
    case eProjectEingabe:
        return QStringLiteral("QDINPUT");
    default:
        return QString();
    }
}

// Order matters, since each later match overwrites the name: a data folder with "OVADEX 5" and a
// program OVADEX4.EXE end as vx4pro. Both paths are upper-cased first, so case plays no part.
QString ProjectTabellenName(const QString &OvadexPfadProg, const QString &OvadexPfadDaten)
{
    const QString prog = OvadexPfadProg.toUpper();
    const QString daten = OvadexPfadDaten.toUpper();
    auto inDaten = [&](const char *t) { return daten.contains(QLatin1String(t)); };
    auto inProg = [&](const char *t) { return prog.contains(QLatin1String(t)); };
    QString name;
    if (inDaten("OVADEX 5"))
        name = QStringLiteral("vx5pro");
    if (inProg("OVADEX5.EXE"))
        name = QStringLiteral("vx5pro");
    if (inDaten("OVADEX5"))
        name = QStringLiteral("vx5pro");
    if (inDaten("OVADEX 4"))
        name = QStringLiteral("vx4pro");
    if (inDaten("OVADEX4"))
        name = QStringLiteral("vx4pro");
    if (inProg("OVADEX4.EXE"))
        name = QStringLiteral("vx4pro");
    // Also fires when the data folder names neither version 4 nor 5, so the result is never empty.
    if (inDaten("OVADEX VQ") ||
        !(inDaten("OVADEX 5") || inDaten("OVADEX5") || inDaten("OVADEX 4") || inDaten("OVADEX4")))
        name = QStringLiteral("vx6pro");
    if (inProg("OVADEX.EXE"))
        name = QStringLiteral("vx6pro");
    return name;
}

// Label kinds are keyed by group, name and running number, the other kinds by one number. The
// label parts are joined directly in the ISAM form and with "||" otherwise.
QString HauptKeyStr(enumProject Typ, const uint8_t *rec, bool isam)
{
    if (!rec || Typ > eProjectProjectTemp)
        return QString();
    const ToStrings &s = oStrings();
    if (istLabel(Typ)) {
        const QString sep = isam ? QString() : QStringLiteral("||");
        return s.PadCut(leseText(rec, offsetof(TRecLabel, Gruppe), 10), 10, isam) + sep +
               s.PadCut(leseText(rec, offsetof(TRecLabel, Name), 20), 20, isam) + sep +
               s.int2link(leseInt(rec, offsetof(TRecLabel, lfdNummer)), isam);
    }
    // Offset 4 is autore, which follows the leading 32-bit field in the record of each kind that
    // gets here.
    return s.link2KeyStr(leseInt(rec, 4), isam);
}

} // namespace qdprojects
