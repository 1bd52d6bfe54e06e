#pragma once
// Field texts of a QSO: extraction by the packing, date and time normalisation, the short
// format strings of labels and lists, and the placeholders answered from elsewhere.
#include "qso/LogbuchQd.h"

#include <QString>
#include <cstdint>

// The text of field index `index` of the QSO, shaped by `format` (empty for the plain value).
// IstDatum is set false at the start and true when the field was handled as a date;
// IstDatumWert receives that date's day number.
QString QSOFeldFormat(const TQSOProjekt &projekt, TQSOSatz satz, int32_t index,
                      const QString &format, bool EGB, bool &IstDatum, int32_t &IstDatumWert);

// QSOFeldFormat without a format string, for callers that need no date value.
QString QSOFeldText(const TQSOProjekt &projekt, TQSOSatz satz, int32_t index, bool EGB);

// QSOFeldFormat of the column of a global column number, without a format string.
QString LbGetFormat(const TQSOProjekt &projekt, TQSOSatz satz, int32_t GlobCNr, bool EGB);

// The own-station value of a placeholder such as "__EigCALL__"; false when it is none.
bool ErsetzeEigPlatzhalter(const QString &text, QString &value);

namespace qdqso {
// A value shaped by a format string (band, number picture, QRB, cuts, mask, time forms).
QString FormatAnwenden(const QString &v, const QString &format);
} // namespace qdqso
