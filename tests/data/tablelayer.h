#pragma once
// Shared fixture of the table-layer tests: a scratch data folder as data and settings folder,
// the program-wide objects of the table layer, and captured database messages and dialogs.
#include "ui/qvForm.h"
#include "base/oStrings.h"
#include "data/SQLiteDriverListe.h"
#include "isam/dbIsam.h"
#include "data/dbbase.h"
#include "data/dbMeldung.h"
#include "data/dbSetup.h"
#include "data/oSetups.h"
#include "isam/IsamTabellen.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <cstring>
#include <memory>
#include <sqlite3.h>

namespace qdtest {

// A record of `size` bytes with autore = nr and a pattern after the head.
inline QByteArray musterSatz(int32_t nr, int size)
{
    QByteArray r(size, '\0');
    std::memcpy(r.data() + 4, &nr, 4);
    for (int j = 8; j < size; ++j)
        r[j] = char((nr * 7 + j) % 251);
    return r;
}

struct Zeile
{
    qint64 autore;
    QByteArray rec;
};

// The rows of a table in a database file, by row id (the auto-number column autore).
inline std::vector<Zeile> zeilen(const QString &datei, const QString &tabelle)
{
    std::vector<Zeile> z;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = "SELECT hrowID, Rec FROM " + tabelle.toLatin1() + " ORDER BY hrowID";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            z.push_back({sqlite3_column_int64(st, 0),
                         QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 1)),
                                    sqlite3_column_bytes(st, 1))});
    sqlite3_finalize(st);
    sqlite3_close(db);
    return z;
}

class TableLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qddata::startSetups();
        qddata::startDatSetup();
        qdisam::registerEngineFactory();
        qddata::startDBFkt();
        oSetups->getDirs()->DirDaten = dir.path();
        oSetups->getDirs()->DirEinstellungen = dir.path();
        // award tables too: an empty folder would put them into the working folder
        oSetups->getDirs()->DirDiplom = dir.path();
        alterHook = qddata::setDbMeldungHook(
            [this](qddata::DbMeldungArt, const QString &t) { meldungen << t; });
        alterRunner = TqvForm::setModalRunner([this](TqvForm &f) {
            QString text;
            for (auto *l : f.findChildren<QLabel *>())
                text += l->text() + QLatin1Char('|');
            dialoge << text;
            for (const char *n : {"BitBtnSchliessen", "BitBtnWeiter"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    break;
                }
            if (auto *b = f.findChild<QAbstractButton *>(antwortJa ? QStringLiteral("BitBtnJa")
                                                                   : QStringLiteral("BitBtnNein")))
                b->click();
            return f.ModalResult();
        });
    }

    void TearDown() override
    {
        sqliteDriverListe().SchliesseConnections(false);
        qddata::stopDatSetup();
        qddata::stopDBFkt();
        qddata::stopSetups();
        TqvForm::setModalRunner(std::move(alterRunner));
        qddata::setDbMeldungHook(alterHook);
    }

    QString einstellungenDb() const { return dir.file(QStringLiteral("usereinstellungen.db")); }

    ScratchDataFolder dir;
    QStringList meldungen;
    QStringList dialoge; // the label texts of every dialog shown, joined by "|"
    bool antwortJa = true;
    qddata::DbMeldungHook alterHook;
    TqvForm::ModalRunner alterRunner;
};

// A table of 64-byte records with the setup tables' description.
constexpr int kTestSatz = 64;

struct TestTabelle
{
    ToDatBase desc;
    std::unique_ptr<TdbTreiber> tr;
    ToKeys keys;
    TestTabelle() { keys.add(5, false, QStringLiteral("autore AUTOKEY")); }

    uint8_t oeffne(enumTreiberTyp typ, const QString &ordner, std::unique_ptr<TdbTreiber> &local,
                   enumDBKonvertTyp konv = eTreiberKonvertStd, const QString &name = "VXTEST")
    {
        if (!tr)
            tr = std::make_unique<TdbTreiber>();
        return desc.initTreiber(typ, tr, kTestSatz, kTestSatz, name, ordner + name, 1,
                                ToDatSetup::keyFunc, true, eTreiberTabUserDaten, konv,
                                ToDatSetup::felder(), ToDatSetup::zuordnen, local, nullptr, &keys,
                                nullptr);
    }
};

// A table class over a given driver pair. With statusImReload its reload sets the engine's
// status word to 0, as the program's table classes do.
class TdbTest : public TdbBase
{
public:
    TdbTest(enumTreiberTyp t, TdbTreiber *pair, bool statusImReload = false)
        : TdbBase(t), pair_(pair), statusImReload_(statusImReload)
    {
    }
    TdbTreiber *getDB() override { return pair_; }
    void reload_(bool, bool, bool erzwingen) override
    {
        if (uint8_t *p = pair_ ? pair_->trGetPRec(erzwingen) : nullptr)
            rec = QByteArray(reinterpret_cast<char *>(p), kTestSatz);
        if (statusImReload_ && qddata::isamEngine())
            qddata::isamEngine()->setIFDStatus(0);
    }
    QString getHauptKeyStr() override
    {
        int32_t a = 0;
        if (rec.size() >= 8)
            std::memcpy(&a, rec.constData() + 4, 4);
        return oStrings().int2link(a, TreiberTyp == eTreiberIsam);
    }
    // Adds the pattern record of nr; with autoreFrei its autore is left to the engine.
    bool add(int32_t nr, bool autoreFrei = false)
    {
        ClearPrim();
        QByteArray r = musterSatz(nr, kTestSatz);
        if (autoreFrei)
            std::memset(r.data() + 4, 0, 4);
        std::memcpy(getPRec(false), r.constData(), kTestSatz);
        return AddPrim(eDBAddFast, 0);
    }
    QByteArray rec;

private:
    TdbTreiber *pair_;
    bool statusImReload_;
};

} // namespace qdtest
