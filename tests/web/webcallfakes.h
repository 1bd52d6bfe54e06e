#pragma once
// Stand-ins for the call-sign look-up tests: a browser panel with forms and a page, a request
// object answered by hand, and service classes that take them.
#include "base/BaseHooks.h"
#include "web/Async.h"
#include "web/WebDBBrow.h"
#include "web/dbWebbase.h"

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace qdwebcalltest {

// A panel: forms are lists of element names, the page is the text SaveAsHTML writes.
class FakeBrow : public TWebDBBrow
{
public:
    enumWebbrowclick getWebbrowclick() const override { return schritt; }
    void setWebbrowclick(enumWebbrowclick w) override { schritt = w; }
    bool istQRZcom() const override { return qrz; }
    void setErmittleEMail(bool b) override { ermittle = b; }
    bool hatBrowser() const override { return browser; }
    QString aktuelleAdresse() const override { return url; }
    void NavigateTo(const QString &pfad) override { navigiert << pfad; }
    int anzFormsI() override { return int(forms.size()); }
    bool FindeElementI(uint8_t f, const QString &name) override
    {
        return f < forms.size() && forms[f].contains(name);
    }
    uint8_t SetElementTextI(uint8_t f, const QString &name, const QString &text, bool,
                            bool) override
    {
        if (forms.isEmpty())
            return SeiteKeineForms;
        if (!FindeElementI(f, name))
            return SeiteNichtGefunden;
        werte[QString::number(f) + QLatin1Char('/') + name] = text;
        return SeiteErledigt;
    }
    uint8_t ClickElementI(uint8_t f, const QString &name, bool, bool) override
    {
        if (forms.isEmpty())
            return SeiteKeineForms;
        klicks << QString::number(f) + QLatin1Char('/') + name;
        return SeiteErledigt;
    }
    bool ClickElementByIDI(const QString &tag, const QString &id) override
    {
        return ids.contains(tag + QLatin1Char('#') + id);
    }
    QString getInnerHTMLI(const QString &tag, const QString &id) override
    {
        return ids.value(tag + QLatin1Char('#') + id);
    }
    bool deaktiviereScript(const QString &src) override
    {
        skripte << src;
        return true;
    }
    void SaveAsHTML(const QString &datei) override
    {
        QFile f(datei);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(seite.toUtf8());
    }
    void ScrollBy(int dx, int dy) override { gescrollt << dy; }

    enumWebbrowclick schritt = enumWebbrowclick::WBC_NONE;
    bool qrz = false;
    bool ermittle = true;
    bool browser = true;
    QString url;
    QString seite;
    QList<QStringList> forms;
    QMap<QString, QString> werte; // "form/element" -> text set
    QStringList klicks;
    QStringList navigiert;
    QStringList skripte;
    QMap<QString, QString> ids; // "tag#id" -> inner HTML
    QList<int> gescrollt;
};

// One request recorded by FakeAsync.
struct Gesendet
{
    QByteArray verb;
    QString url;
    QByteArray form;
    QStringList zeilen;
    int32_t timeout = 0;
};

// A request object that starts nothing: each request is recorded, and antworte() ends it.
class FakeAsync : public TAsync
{
public:
    explicit FakeAsync(std::vector<Gesendet> &log)
        : TAsync(nullptr, nullptr, false, false), log_(log)
    {
    }
    bool Get(const QString &url, Methode, Methode ende, int32_t timeout) override
    {
        return beginne({"GET", url, {}, {}, timeout}, std::move(ende));
    }
    bool Post(const QString &url, const TMultipartFormData &d, const QStringList &z, Methode,
              Methode ende, bool, int32_t timeout) override
    {
        return beginne({"POST", url, d.Stream(), z, timeout}, std::move(ende));
    }
    bool Download(const QString &url, const QString &, Methode, Methode ende,
                  int32_t timeout) override
    {
        return beginne({"DOWNLOAD", url, {}, {}, timeout}, std::move(ende));
    }
    bool Async_Result_iscompleted() const override { return async_frei; }
    void FreigabeDatei() override {}

    // Ends the running request with body (or as a failure) and runs its completion.
    void antworte(const QByteArray &body, bool fehler = false)
    {
        async_frei = true;
        async_Fehler = fehler;
        if (fehler)
            ResponseStreamMem.reset();
        else
            ResponseStreamMem = std::make_unique<QByteArray>(body);
        const Methode e = std::move(ende_);
        ende_ = nullptr;
        if (e)
            e();
    }
    bool laeuft() const { return !async_frei; }

    bool startErlaubt = true;

private:
    bool beginne(Gesendet g, Methode ende)
    {
        if (!startErlaubt || !async_frei)
            return false;
        log_.push_back(std::move(g));
        async_frei = false;
        ende_ = std::move(ende);
        return true;
    }
    std::vector<Gesendet> &log_;
    Methode ende_;
};

// A service S whose request objects are FakeAsync, whose synchronous downloads come from a map
// of addresses to page texts, and whose protocol lines are kept.
template <class S> class MitFakes : public S
{
public:
    std::unique_ptr<TAsync> NeuesAsync(bool) override
    {
        auto a = std::make_unique<FakeAsync>(gesendet);
        erzeugt.push_back(a.get());
        return a;
    }
    bool GetDateiDirekt(const QString &url, const QString &datei, enumWebGetDateiDirekt) override
    {
        ++downloads;
        letzteUrl = url;
        QFile::remove(datei);
        if (!seiten.contains(url))
            return false;
        QFile f(datei);
        return f.open(QIODevice::WriteOnly) && f.write(seiten.value(url)) >= 0;
    }
    void ssProt(const QString &s, bool) override { prot << s; }

    FakeAsync *chain() const { return static_cast<FakeAsync *>(this->Async_AbfrageCall.get()); }

    std::vector<Gesendet> gesendet;
    std::vector<FakeAsync *> erzeugt;
    QMap<QString, QByteArray> seiten;
    int downloads = 0;
    QString letzteUrl;
    QStringList prot;
};

// Collects the trace lines for the life of the object.
struct SpurSammler
{
    SpurSammler()
    {
        qdbase::setSQLMonitorSink([this](const QString &s) { zeilen << s; });
    }
    ~SpurSammler() { qdbase::setSQLMonitorSink({}); }
    QStringList zeilen;
};

} // namespace qdwebcalltest
