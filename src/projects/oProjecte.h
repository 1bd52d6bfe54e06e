#pragma once
// The current logbook project, label design and own-data input file of the program, the
// lists the user picks them from, and the storage kind of the family's tables.
#include "data/dbBase_type.h"
#include "projects/LBFeld.h"
#include "projects/dbProjectTabelle.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class ToProjecte
{
public:
    ToProjecte();
    ToProjecte(const ToProjecte &) = delete;
    ToProjecte &operator=(const ToProjecte &) = delete;

    // The current rows; made and put on the first row of their table on first use.
    TdbProject *getAktProject();
    TdbProject *getAktLabel();
    TdbProject *getAktEingabe();
    // Whether a label row is current (the object exists even on an empty table).
    bool hatAktLabel();

    bool setAktProject(int32_t Nr, bool altspeichern);
    // Moves the current label to Gruppe/Name. What was changed on the previous label in
    // memory is written back over its stored row first; when that fails, one message says so
    // (or, while a run holds the table layer's messages, nimmNichtGespeichert answers it) and
    // the label changes all the same.
    bool setAktLabel(const QString &Gruppe, const QString &Name);
    // No label is current any more; what was changed on the label left is written back first,
    // as setAktLabel does.
    void leereAktLabel();
    // Before a dialog changes label rows through table objects of its own: what was changed
    // on the current label in memory is written back (as setAktLabel does).
    void sichereAktLabel();
    // After such a dialog: the current label is read anew from its stored row, found by its
    // key, so that no later write stores the copy read before. False when the row is no
    // longer stored under that key (renamed or deleted); the object stays as it was then.
    bool liesAktLabelNeu();
    // The sentence of the last write-back that failed while messages were held; cleared.
    QString nimmNichtGespeichert();
    bool setAktEingabe(const QString &Name);
    void reloadAktProject(int32_t Nr);
    // Forgets the current project without writing it; the caller gets the object.
    std::unique_ptr<TdbProject> AktProjectNil();
    void closeAktProject();
    void closeAktLabel();
    // Frees the current objects without writing them.
    void EntferneTreiber();

    // One entry per input file: its name padded to 30, " (", its import file, ".DAT)".
    void getListeEingabe(QStringList &TL);
    // One entry per logbook project in key order sort (0 counts as 1): "Name  (file)".
    void getListeLogs(QStringList &Liste, int32_t &Listeindex, uint8_t sort);
    static void verkuerzeListeLogs(QStringList &Liste);
    // The name of the last logbook project whose import file occurs in importdatei.
    QString GetVXLogName(const QString &importdatei);

    // ISAM while the family's version-4 or version-5 logbook program lies in its configured
    // folder, otherwise SQLite.
    static enumTreiberTyp TestVXTreiber();

    std::unique_ptr<TdbProject> aktProject;
    std::unique_ptr<TdbProject> aktLabel;
    std::unique_ptr<TdbProject> aktEingabe;
    TLBFelderVX3_100 VX3LBFelder{};

private:
    TdbProject *erzeuge(std::unique_ptr<TdbProject> &p, enumProject typ, bool *positioniert);
    // Gives the current label the own data roles it lacks (see oProjecte.cpp).
    void pruefeRollen();
    // Writes back the current label's changes in memory (see setAktLabel).
    void schreibeZurueck();
    QString nichtGespeichert_;
    // The row of the current label whose roles were last looked at.
    int32_t rollenGeprueft = 0;

public:
    // Per label row: the own data file and what its role search read when it found nothing
    // new or its finds were stored, so the search waits until the file grows or its fields
    // change.
    QHash<int32_t, QString> eigeneRollenStand;
};

// The projects object; nullptr before startProjecte and after stopProjecte.
extern ToProjecte *oProjecte;

namespace qdprojects {
// A label row bound to an own data file gets the call, date, mode, band and frequency fields
// it does not name yet from the file, as far as the file holds them (a date field needs
// records), and is stored; when the store fails the row object keeps them. Called where the
// roles are used: a search that found nothing is repeated only after the file changed.
// With speichern false the roles stay in the row object only (a label open in the designer
// is stored when the user finishes).
void ergaenzeEigeneDatenRollen(TdbProject &label, bool speichern = true);
void startProjecte();
void stopProjecte();
} // namespace qdprojects
