#pragma once
// The log file search: which kind of log one file is, or which log files a folder holds; and
// the hook to the own-data files list as a label's source.
#include <QString>
#include <cstdint>

struct TAssiRec_;
struct TLLogbuch;

namespace qdimport {

// Whether a file of that extension (without the point, any case) can be a log.
bool IstLogEndung(const QString &endung);

// Outcomes in TAssiRec_::ImpFilterErstellen.
constexpr uint8_t kSucheGefunden = 1;
constexpr uint8_t kSucheNichtErkannt = 3;

} // namespace qdimport

// Single-file form (ImportDatei set): ImportFilterName names the kind ("OVADEX3", "OVADEX6",
// "ADIF", …) and ImpFilterErstellen is 1; an unknown kind gives 3, a missing file leaves it 0.
// Folder form (ImpSuchePfad set): every log of the folder is added to ImportFilterListe as
// "kind:path"; ImportDatei and ImportFilterName name the last one found. The drive walk is
// not offered: there are no drives to walk here.
void SucheLogbuch(TAssiRec_ &assi, bool vonMaskedit);

// A log searched in a folder the user chooses (mode 12: the folder is known; mode 13: only
// the logbook program, whose log folder the user names, as there are no drives to walk): the
// one log found, or the one the user picks among several, into the record; false when nothing
// was chosen or found (said in one message).
bool WaehleLogbuchImOrdner(TAssiRec_ &assi, int32_t mode, bool vonMaskedit);

// The own-data files list with its take-over button: the chosen file into the record and its
// call, mode, frequency and band columns into the out-values, with file type 6; false when
// nothing was taken over.
bool WaehleEigeneDatendatei(TAssiRec_ &assi, int32_t &RufzNummer, int32_t &ModeNummer,
                            int32_t &FreqNummer, int32_t &Bandnummer, uint8_t &DateiTyp);
