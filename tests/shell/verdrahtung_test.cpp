// The program's own start in a fresh home folder installs every hook the lower folders leave
// for the higher ones, each with the program's implementation.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace verdrahtung_test {

namespace {

// Runs the helper program in a process of its own and judges it by what it prints and by its exit
// code. The environment is redirected first, folder by folder, into a temporary home, so the start
// finds no earlier settings or data there. The output is then cut into lines: a sample of hook
// names must each appear as an ok line, and the closing count must say that none is missing.
TEST(Verdrahtung, TheProgramsStartInstallsEveryHookWithItsOwnImplementation)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString h = home.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), h);
    // These variables may already be set in the inherited environment, and then changing HOME
    // alone would leave them pointing at the user's real folders.
    for (const auto &[var, ordner] :
         {std::pair{"XDG_CONFIG_HOME", "/.config"}, std::pair{"XDG_DATA_HOME", "/.local/share"},
          std::pair{"XDG_CACHE_HOME", "/.cache"}, std::pair{"XDG_STATE_HOME", "/.local/state"},
          std::pair{"XDG_RUNTIME_DIR", "/run"}, std::pair{"TMPDIR", "/tmp"}}) {
        QDir().mkpath(h + QLatin1String(ordner));
        env.insert(QLatin1String(var), h + QLatin1String(ordner));
    }
    // The XDG rules want the runtime folder open to its owner only, so the rights mkpath gave are
    // narrowed.
    QFile::setPermissions(h + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(h);
    p.start(QStringLiteral(QD_VERDRAHTUNG_HELPER), QStringList());
    ASSERT_TRUE(p.waitForStarted(30000));
    ASSERT_TRUE(p.waitForFinished(240000)) << p.readAllStandardOutput().toStdString();
    // The read in the message above runs only when the wait fails, so the output is still complete
    // here.
    const QString aus = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList zeilen = aus.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // The hooks whose empty state the program noticed only in its users' hands, and a
    // sample of those installed by the layers' own installers.
    const char *const erwartet[] = {
        "TextAbfrageDialog", "NurNichtWennErfuellt", "BlattBildschirmAufloesung",
        "aktEingabe", "MaskenOptionAnzeige", "NachfolgerAnpassung",
        "EtikettenMass", "BildDateiWahl", "VorlagenWahl", "PlatzhalterzuordnungDialog",
        "LogbuchBindung", "DruckerEinrichtungDialog", "DruckDialog", "DruckerWahl",
        "DruckwiederholungFenster", "DruckVorschauZeigen", "DruckErgebnisListe",
        "EMailSchritt", "druckerStartSchritt", "aktLabelName", "setzeAktLabel",
        "jaNeinFrage", "hinweis", "fehler", "fortschritt", "modalBeantwortbar", "skalForm",
        "postMessage", "zeigeSeite", "hilfe", "QSLManager", "QSLBureau", "LocLoc2Entf",
        "ADIFNr2DXCC", "CountyName", "callAusCall", "adifNr2DXCC", "importDienste",
        "HauptToolbarBreite", "StartseiteAktiv"};
    // The list compares whole lines, and EXPECT lets one run report several missing names.
    for (const char *name : erwartet)
        EXPECT_TRUE(zeilen.contains(QStringLiteral("ok ") + QLatin1String(name)))
            << name << "\n"
            << aus.toStdString();
    EXPECT_TRUE(zeilen.contains(QStringLiteral("0 fehlen"))) << aus.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << aus.toStdString() << p.readAllStandardError().toStdString();
}

} // namespace

} // namespace verdrahtung_test
