#include "web/Webbrowclick.h"

#include "base/ssMeldung.h"
#include "web/WebIntern.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#if QT_CONFIG(opengl)
#include <QOpenGLContext>
#include <unistd.h>
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE
#endif

namespace {

// The module's factory once it is loaded; empty while not loaded or after a failed load.
struct TWebbrowModul
{
    bool versucht = false;
    TWebbrowFabrik fabrik;
};

TWebbrowModul &webbrowModul()
{
    static TWebbrowModul m;
    return m;
}

// Qt WebEngine draws through contexts shared with Qt's global share context. Made at start
// (Qt::AA_ShareOpenGLContexts before QApplication) it loads the OpenGL driver on every start;
// made here, before the module is loaded, only a start that opens the browser pays for it.
void teileOpenGLKontexte()
{
#if QT_CONFIG(opengl)
    if (qt_gl_global_share_context() ||
        !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    auto *kontext = new QOpenGLContext;
    kontext->setFormat(QSurfaceFormat::defaultFormat());
    // Without OpenGL the engine notices the invalid context and draws in software.
    kontext->create();
    qt_gl_set_global_share_context(kontext);
    qAddPostRoutine([] {
        QOpenGLContext *k = qt_gl_global_share_context();
        qt_gl_set_global_share_context(nullptr);
        delete k;
    });
#endif
}

} // namespace

QStringList WebbrowModulOrdner()
{
    return qdweb::modulOrdner();
}

bool WebbrowModulLaden(const QStringList &ordner, TWebbrowFabrik &fabrik, QString &fehler)
{
    // As root the engine ends the whole program when its sandbox is on: not loaded then.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") &&
        !qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox")) {
        fehler = QStringLiteral("Unter dem Benutzer root läuft er nicht. Bitte starten Sie "
                                "Qardisto als normaler Benutzer.");
        return false;
    }
    // Qt WebEngine cannot be unloaded: the module stays loaded for the rest of the run.
    QString pfad;
    const auto einstieg = reinterpret_cast<TWebbrowEinstieg>(qdweb::ladeModul(
        ordner, WebbrowModulDatei, WebbrowEinstiegName, teileOpenGLKontexte, pfad, fehler));
    if (!einstieg)
        return false;
    einstieg(fabrik);
    if (!fabrik) {
        fehler = QStringLiteral("%1 hat keinen Browser eingerichtet.").arg(pfad);
        return false;
    }
    return true;
}

TWebbrowFabrik &WebbrowFabrik()
{
    static TWebbrowFabrik s([](QWidget *owner) -> TqvWebbrowSchnitt * {
        TWebbrowModul &m = webbrowModul();
        if (!m.versucht) {
            m.versucht = true;
            QString fehler;
            if (!WebbrowModulLaden(WebbrowModulOrdner(), m.fabrik, fehler)) {
                m.fabrik = TWebbrowFabrik();
                qdbase::zeigeMeldung(
                    qdbase::MeldungArt::Fehler,
                    QStringLiteral("Der eingebaute Browser konnte nicht geladen werden: ") +
                        fehler);
            }
        }
        return m.fabrik ? m.fabrik(owner) : nullptr;
    });
    return s;
}
