#pragma once
// The database slots: file names, folders and one connection per slot.
#include "data/dbBase_type.h"
#include "data/sqlitedb.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class ToSQLiteDriverListe
{
public:
    // The folders of the folder settings that name a slot's folder (filled by the settings).
    struct Ordner
    {
        QString DirTemp, DirDaten, DirLogbuch, DirEinstellungen, DirDiplom, DirStatistik, DirUpdate;
    };

    ToSQLiteDriverListe();
    ~ToSQLiteDriverListe();
    ToSQLiteDriverListe(const ToSQLiteDriverListe &) = delete;
    ToSQLiteDriverListe &operator=(const ToSQLiteDriverListe &) = delete;

    // The slot's file name; the first call chooses the German or English set for the run.
    static QString GetDateiName(enumTreiberTabelleGruppe TreiberTab);
    // The slot's folder from the folder settings; empty for slots without one.
    QString GetDateiPfad(enumTreiberTabelleGruppe TreiberTab) const;

    // Hands out the slot's connection, opening it (and creating the file) on first use;
    // nullptr when the database cannot be opened. The first caller fixes the folder.
    void InitConnection(enumTreiberTabelleGruppe TreiberTab, const QString &DateiPfad,
                        qdsql::Connection *&aconnection);
    // Whether the table holds a row, asked on the slot's connection (opened as by
    // InitConnection); false when the table is missing or cannot be read.
    bool TabelleHatZeilen(enumTreiberTabelleGruppe TreiberTab, const QString &DateiPfad,
                          const QString &Tabelle);
    // Frees every open connection; with nichtmem the three "UserTempMem" slots stay open.
    void SchliesseConnections(bool nichtmem);

    // Closes the connections open on one of the files (each let go for real, so the file can be
    // replaced), keeping them for OeffneWieder; answers their slots. Whoever holds one keeps a
    // valid connection that is closed meanwhile.
    std::vector<enumTreiberTabelleGruppe> SchliesseFuerDateien(const QStringList &dateien);
    // Opens those connections again on their files; a failure is shown as at the first open.
    void OeffneWieder(const std::vector<enumTreiberTabelleGruppe> &getrennt);

    // The slot's connection, nullptr while the slot is closed.
    qdsql::Connection *connection(enumTreiberTabelleGruppe TreiberTab) const;

    void setOrdner(const Ordner &o) { ordner_ = o; }
    const Ordner &ordner() const { return ordner_; }

    // Lines for the support protocol ("IC 1 ...", "IC 2 ...", "SC"); nothing when empty.
    std::function<void(const QString &)> protokoll;

    // Forgets the chosen name set, as at the end of the process.
    static void resetFileNames();

private:
    void prot(const QString &s) const
    {
        if (protokoll)
            protokoll(s);
    }

    std::array<std::unique_ptr<qdsql::Connection>, TreiberTabelleGruppeAnzahl> con_;
    Ordner ordner_;
};

// The one connection list of the process.
ToSQLiteDriverListe &sqliteDriverListe();
