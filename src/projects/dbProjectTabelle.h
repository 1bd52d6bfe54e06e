#pragma once
// The project table class the rest of the program works with: the row frame and stored
// fields of TdbProjectBase plus write-through mode, write trace, finders, copies, remembered
// list positions and the QSO-field logic (global column numbers, sort and match lists,
// column layouts of older and imported logbooks).
#include "projects/ProjectEnums.h"
#include "projects/dbProjectBase.h"
#include "projects/dbProjectSpalten.h"

#include <QString>
#include <QStringList>

class QComboBox;

class TdbProject : public TdbProjectBase
{
public:
    TdbProject(enumProject Typ, uint8_t Nr, enumTreiberTyp TreiberTyp);
    ~TdbProject() override;

    // ---- row logic, finders, copies, list positions, sort and match lists

    TdbProject(enumProject Typ, uint8_t Nr, enumDBFlushMode flush, enumTreiberTyp TreiberTyp);

    void setFlush(enumDBFlushMode b) { flush = b; }
    enumDBFlushMode getFlush() const { return flush; }

    // Writes under the object's write-through mode; vonwo names the caller in the trace.
    bool Change(enumDBChangeTyp Fast, const QString &vonwo);
    bool Add(const QString &vonwo);
    bool Change(enumDBChangeTyp Fast) override { return Change(Fast, QString()); }
    bool Add() override { return Add(QString()); }
    bool Loesche() override;
    // While held, Change stores nothing and answers true: the row's edits stay in the buffer
    // for a change the user has not finished (the designer's logbook change), which a later
    // write with the hold released stores whole, or which is put back in the buffer.
    void halteAenderungenZurueck(bool halten) { zurueckgehalten_ = halten; }
    bool haeltAenderungenZurueck() const { return zurueckgehalten_; }
    // Stores the logbook count (log) and the QSO count of the print list (liste) of the working
    // copy into the stored row and nothing else of it: edits not finished stay in the buffer
    // only. A count is stored only where the stored row names the same table as the buffer.
    // Held or not; false when nothing could be written (no stored row, a failed write).
    bool SpeichereZaehler(enumDBFlushMode f, enumDBChangeTyp Fast, bool log, bool liste);
    void Clear() override;
    bool Naechste(bool mitFindeIntern, bool mitFuelleRec) override;
    void setLogVorgabe(const TLogVorgabe &LV) override;

    // Finders; false for kinds they do not serve, leaving the object where it was.
    bool FindeNr(int32_t i);
    bool FindeGruppeName(const QString &Gruppe, const QString &Name, int32_t lfdNummer);
    bool FindeName(const QString &Name);

    // Note text of an evaluation, label or template row.
    QString getNotiz();
    int32_t setNotiz(const QString &s, bool speichern);
    // Deletes note row nr of this kind's notes unless the main row of another label or template
    // still names it; false (with the table layer's message) when it could not be checked or
    // deleted. Run inside the transaction that deletes the rows naming it.
    bool LoescheNotiz(int32_t nr);

    // Whole label record (label kinds only; other kinds leave trec as it was).
    void getRecLabel(TRecLabel &trec) const;
    void setRecLabel(const TRecLabel &trec);
    bool copyFrom_(TdbBase *d, enumDBcopyWie wie, const QString &vonwo);

    // Remembered list positions; reset whenever the object moves to another row.
    void setLogitemindex(int32_t i) { logitemindex = i; }
    int32_t getLogitemindex() const { return logitemindex; }
    void setLogVorauswahlitemindex(int32_t i) { logVorauswahlitemindex = i; }
    int32_t getLogVorauswahlitemindex() const { return logVorauswahlitemindex; }
    void setLogAuswahlitemindex(int32_t i) { logAuswahlitemindex = i; }
    int32_t getLogAuswahlitemindex() const { return logAuswahlitemindex; }
    void setLogEingereichtitemindex(int32_t i) { logEingereichtitemindex = i; }
    int32_t getLogEingereichtitemindex() const { return logEingereichtitemindex; }
    void setLogBestaetigtitemindex(int32_t i) { logBestaetigtitemindex = i; }
    int32_t getLogBestaetigtitemindex() const { return logBestaetigtitemindex; }
    void setLogGesperrtitemindex(int32_t i) { logGesperrtitemindex = i; }
    int32_t getLogGesperrtitemindex() const { return logGesperrtitemindex; }
    void setLog2itemindex(int32_t i) { log2itemindex = i; }
    int32_t getLog2itemindex() const { return log2itemindex; }
    void setQsoitemindex(int32_t i) { qsoitemindex = i; }
    int32_t getQsoitemindex() const { return qsoitemindex; }
    void setQso2itemindex(int32_t i) { qso2itemindex = i; }
    int32_t getQso2itemindex() const { return qso2itemindex; }
    void SaveLogIndexe();
    void ResetLogIndexe();

    // Field set maintenance and new logbook projects; none of these writes the row.
    void InitProjectVX3();
    uint8_t getKeyLen(uint8_t GlobCNr, bool EGB);
    uint8_t GlobCNr2Internindex(uint8_t Globcnr);
    void InitProjectVonNull();
    enumLEFelderLayout GetLEFelderLayout() const;
    void SetLEFelderLayout(enumLEFelderLayout e);
    void LoescheSpalten(enumLbWas eLbWas);

    // Maintenance pass over all rows of the object's kind.
    void Korrektur(uint8_t Durchgang);

    // Sort list (the fields the QSO table can be ordered by) and match list (the fields a
    // condition can test) of the row, and the mapping of their positions to keys and columns.
    // PD is handed to the name lookup as its pendrova flag.
    void getSortItems(QStringList &ts, QStringList *tsi, bool PD, enumsetProjectFeldOptions e,
                      bool EGB);
    int32_t GlobCNr2SortListIndex(uint8_t GlobCNr, bool PD, bool EGB);
    int32_t SortlistIndex2GlobCNr_(int32_t sortlistindex, enumsetProjectFeldOptions e, bool PD,
                                   bool EGB);
    // May add a missing key to an imported log (writes the row, reopens the QSO table).
    int32_t SortlistIndex2KeyNr(int32_t sortlistindex, enumLbWas eLbWas, bool &neuschluessel,
                                bool PD, bool EGB, bool novx3nichtneu);
    int32_t Key2SortlistIndex(uint8_t key, bool PD, const QStringList &ts, bool EGB);
    int32_t KeyNr2GlobCNr(uint8_t key);
    int32_t GlobCNr2KeyNr_neu(int32_t GlobCNr, bool EGB);
    int32_t GlobCNr2KeyNr_(int32_t GlobCNr, enumLbWas eLbWas, bool PD, bool novx3nichtneu);
    QString getSortStringmin(int32_t index);
    void getMatchItems(QStringList &ts, bool PD, enumsetProjectFeldOptions e, bool EGB,
                       bool nurSQLFelder);
    int32_t Matchliste2GlobCNr(int32_t matchfeldnr, bool EGB, bool nurSQLFelder);
    void getMatchItemsFromIndex(QStringList &ts, enumLbWas eLbWas, bool PD,
                                enumsetProjectFeldOptions e);
    bool IstSQLFeld(int32_t index);
    // A combo box (anything with currentIndex, setCurrentIndex, count and itemText).
    template <class Box> int32_t GetGruppenFeldItemIndex(const Box *F) const
    {
        return F ? F->currentIndex() : -1;
    }
    template <class Box> void SetGruppenFeldItemIndex(Box *F, int32_t index) const
    {
        if (F)
            F->setCurrentIndex(index);
    }
    template <class Box> QString GetGruppenFeldCaption(const Box *F, int32_t index) const
    {
        return F && index >= 0 && index < F->count() ? F->itemText(index) : QString();
    }
    QString GetGruppenFeldCaption(const QStringList &F, int32_t index) const;

    enumDBFlushMode flush = eDBFlushNein;
    int32_t logitemindex = 0, logVorauswahlitemindex = 0, logAuswahlitemindex = 0,
            logEingereichtitemindex = 0, logBestaetigtitemindex = 0, logGesperrtitemindex = 0,
            log2itemindex = 0, qsoitemindex = 0, qso2itemindex = 0;
    int32_t savelogitemindex = 0, savelogVorauswahlitemindex = 0, savelogAuswahlitemindex = 0,
            savelogEingereichtitemindex = 0, savelogBestaetigtitemindex = 0,
            savelogGesperrtitemindex = 0, savelog2itemindex = 0, saveqsoitemindex = 0,
            saveqso2itemindex = 0;

    // ---- global column numbers, field names, pictures; older and imported column layouts

    // Name of a column as the row's file type names it; empty when it has no named field.
    // EGB counts descriptors 48 to 50 of an evaluation row; GlobCUmsetzungBeiADIF translates
    // the number into an imported file's column index first (else it is that index).
    QString GlobCNr2Feldname(int32_t GlobCNr, bool pendrova, enumsetProjectFeldOptions e, bool EGB,
                             bool GlobCUmsetzungBeiADIF);
    // Row number of the own data file whose input form names this row's columns: an input
    // file's own number; for a label its bound file, by the stored number or, for labels
    // bound before it was kept, by the file's name. 0 when there is none.
    int32_t EigeneDatenDateiNr();
    // The name a label's data are shown to the user by: the name of the own data file it is
    // bound to (the name it was bound by when the file is gone), else its import file.
    QString DatenName();
    // Group code of a column of the standard format ("A01" to "F04"), else empty.
    QString GlobCNr2Feldrang(int32_t GlobCNr, bool pendrova) const;
    // Picture of a column: by global column number in the standard format, by column number of
    // the older program, by column index of an imported file; empty when none.
    QString getFormatString(int32_t index) const;
    // File column that holds a global column, 0 when none.
    int32_t GlobCNr2Feldindex(int32_t GlobCNr) const;
    // The field of this row's log that holds what a global column means (the call, the date,
    // the band ...), in the numbering its placeholders and lists use: the global column itself
    // in the standard format, the file column of an imported log, the bound field of an own
    // data file. 0 when the log has no such field.
    int32_t LogFeld(int32_t GlobCNr) const;
    // Column shown in list column index (from 1) of the list eLbWas.
    int32_t SpaltenNr2GlobCNr(int32_t index, enumLbWas eLbWas) const;
    // Rewrites the key counts and position fields of the row's log settings from its logbook
    // program name; the row is not written.
    void setIndexe_und_Feldnummern();

private:
    bool zurueckgehalten_ = false;
    uint8_t nr_ = 0; // scratch table of kind 7
    QString standardFeldname(int32_t GlobCNr, bool pendrova, enumsetProjectFeldOptions e, bool EGB);
};
