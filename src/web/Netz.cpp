#include "web/Netz.h"

#include "web/WebIntern.h"

#include <QStringList>
#include <QTimer>

#include <memory>

namespace {

// The module's functions once it is loaded; empty while not loaded or after a failed load.
struct TNetzModul
{
    bool versucht = false;
    TNetzDienst dienst;
    QString fehler;
};

TNetzModul &netzModul()
{
    static TNetzModul m;
    return m;
}

// Without the module every request fails, as a failed transfer does: the answer ends from
// the event loop with the reason.
class TOhneNetzAntwort : public qdnetz::Antwort
{
public:
    TOhneNetzAntwort(const QString &grund, QObject *parent) : Antwort(parent), m_grund(grund)
    {
        // Deferred to the event loop so that the caller can connect to fertig first; if the answer
        // is deleted before that, the timer call is dropped.
        QTimer::singleShot(0, this, [this] { abbrechen(); });
    }
    qint64 verfuegbar() const override { return 0; }
    QByteArray lies(qint64) override { return {}; }
    bool istFertig() const override { return m_fertig; }
    int statusCode() const override { return 0; }
    QString statusText() const override { return {}; }
    qint64 laenge() const override { return 0; }
    QByteArray inhaltsTyp() const override { return {}; }
    QByteArray kopfZeile(const QByteArray &) const override { return {}; }
    qdnetz::FehlerArt fehlerArt() const override { return qdnetz::FehlerArt::OhneModul; }
    QString fehlerText() const override { return m_grund; }
    void abbrechen() override
    {
        // The caller may break off before the timer fires; this check keeps fertig to a single
        // signal. The flag is set before the signal, so a receiver already sees istFertig true.
        if (m_fertig)
            return;
        m_fertig = true;
        emit fertig();
    }

private:
    QString m_grund;
    bool m_fertig = false;
};

class TOhneNetzClient : public qdnetz::Client
{
public:
    TOhneNetzClient(const QString &grund, QObject *parent) : Client(parent), m_grund(grund) {}
    qdnetz::Antwort *sende(const qdnetz::Anfrage &) override
    {
        return new TOhneNetzAntwort(m_grund, nullptr);
    }

private:
    QString m_grund;
};

} // namespace

bool NetzModulLaden(const QStringList &ordner, TNetzDienst &dienst, QString &fehler)
{
    QString pfad;
    const auto einstieg = reinterpret_cast<TNetzEinstieg>(
        qdweb::ladeModul(ordner, NetzModulDatei, NetzEinstiegName, {}, pfad, fehler));
    if (!einstieg)
        return false;
    einstieg(dienst);
    // The entry function returns nothing, so success is judged by the result: a function must be
    // installed and must deliver a service. Otherwise dienst is emptied again, so no
    // half-installed function remains.
    if (!dienst || !dienst()) {
        fehler = QStringLiteral("%1 hat keine Netzwerkfunktionen eingerichtet.").arg(pfad);
        dienst = TNetzDienst();
        return false;
    }
    return true;
}

TNetzDienst &NetzDienst()
{
    static TNetzDienst s([]() -> qdnetz::Dienst * {
        TNetzModul &m = netzModul();
        if (!m.versucht) {
            // Set before the load, so a failed attempt is not repeated with every request.
            m.versucht = true;
            // A failed load leaves the service empty.
            if (!NetzModulLaden(qdweb::modulOrdner(), m.dienst, m.fehler))
                qWarning("%s", qPrintable(m.fehler));
        }
        return m.dienst ? m.dienst() : nullptr;
    });
    return s;
}

QString NetzLadeFehler()
{
    // Does not load anything itself; before the first use of NetzDienst the text is empty.
    return netzModul().fehler;
}

namespace qdweb {

qdnetz::Client *neuerClient(QObject *parent)
{
    if (qdnetz::Dienst *d = NetzDienst()())
        if (qdnetz::Client *c = d->neuerClient(parent))
            return c;
    // The reason can be empty although no client came, for example when a replaced NetzDienst
    // answers nullptr, hence the general text.
    QString grund = NetzLadeFehler();
    if (grund.isEmpty())
        grund = QStringLiteral("kein Netzwerkmodul eingerichtet");
    return new TOhneNetzClient(
        QStringLiteral("Die Netzwerkfunktionen konnten nicht geladen werden: ") + grund, parent);
}

std::unique_ptr<qdnetz::Client> neuerClient()
{
    return std::unique_ptr<qdnetz::Client>(neuerClient(nullptr));
}

bool istOnline()
{
    qdnetz::Dienst *d = NetzDienst()();
    // Without the module the answer is simply false.
    return d && d->istOnline();
}

} // namespace qdweb
