#pragma once
// One file on disk reached as a text file (line by line), a block file (records), a list of
// lines held in memory or a byte stream. No operation lets an I/O error escape: every one
// reports through its result.
#include "base/ssobject.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QFile;

enum enumFileTyp : uint8_t
{
    eFileText = 0,
    eFileFile = 1,
    eFileListe = 2,
    eFileStream = 3,
};

class TFileSS : public Tssobject
{
public:
    TFileSS(const QString &fname, enumFileTyp filetyp, bool neuerstellen, bool readonly,
            int32_t recordsize = 1);
    ~TFileSS() override;
    TFileSS(const TFileSS &) = delete;
    TFileSS &operator=(const TFileSS &) = delete;

    bool open();
    bool open_append();
    void close(bool save = false);
    bool closeAs(const QString &fname_neu);
    bool reset();

    bool GetBuf(void *buf, uint16_t w, int64_t &nread);
    bool GetBuf(void *buf, uint16_t w);
    bool SetBuf(const void *buf, uint16_t w);

    bool GetLn(QString &s, int32_t lineindex, bool mitutf8);
    QString GetLn(int32_t lineindex, bool mitutf8);
    bool SetLn(const QString &s, int32_t lineindex = -1, bool nobreak = false);

    int64_t size() const;
    bool Delete();
    bool renameTo(const QString &fname_neu);
    bool seek(int32_t pos);
    bool Ende() const;
    bool Exists() const;

    // Modification date and time, local time, packed: years since 1980 in bits 25-31,
    // month 21-24, day 16-20, hours 11-15, minutes 5-10, seconds / 2 in 0-4; -1 when unknown.
    int32_t getFileDate();
    bool setFileDate(int32_t d);
    // The same as days since 30 December 1899 with the time of day as fraction (0 when unknown).
    double getFileDateDT();
    bool setFileDateDT(double d);

    QString GetFileName() const { return fname; }
    bool isOpen() const { return isopen; }

    static int32_t packeDatum(const QDateTime &dt);
    static QDateTime entpackeDatum(int32_t d);
    static double zuTagWert(const QDateTime &dt);
    static QDateTime ausTagWert(double d);

private:
    enum class Kodierung
    {
        Ansi,
        Utf8,
        Utf16LE,
        Utf16BE
    };

    QString pfad() const;
    bool oeffneText(bool anhaengen);
    bool leseZeile(QByteArray &zeile);
    bool ladeListe();
    bool schreibeListe(const QString &ziel) const;
    void schliesseDatei();

    QString fname;
    enumFileTyp filetyp;
    bool readonly;
    bool neuerstellen;
    bool isopen = false;
    int32_t recordsize;
    int32_t listeindex = 0;

    std::unique_ptr<QFile> datei;    // text, block file and stream
    std::unique_ptr<QStringList> ts; // list
    bool textSchreiben = false;      // the text file is open for writing
    Kodierung listenKodierung = Kodierung::Ansi;
};
