// The embedded browser panel: navigation rules, favourites, button bar, second window, and the
// page operations on fixture pages loaded from file URLs.
#include "base/ssMeldung.h"
#include "data/oSetups.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPanel.h"
#include "web/WebCallFkt.h"
#include "web/browser/Webbrow.h"
#include "web/dbwebBNetzA.h"
#include "web/dbwebQRZcom.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// Qt WebEngine's own teardown deletes through a base of another size (inside the library, not
// here); the sanitizer run checks everything else of this program.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

namespace qdwebbrowtest {

// The engine's start conditions for this program only: no sandbox (root on CI), no GPU.
const bool umgebung = []() {
    // Runs while the program's globals are initialised, before any application object exists. Qt
    // wants AA_ShareOpenGLContexts set before that object is created, and the variables have to be
    // in place before the engine starts.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// Upper limit for a wait, not a delay: warteBis returns as soon as its condition holds.
constexpr int kLadeMs = 60000;

// Turns a file name from the fixture folder into a file URL, so the pages load without a network.
QUrl fixture(const char *name)
{
    return QUrl::fromLocalFile(QDir(QStringLiteral(QD_BROWSER_FIXTURES)).filePath(name));
}

// Waits until bedingung holds, at most ms milliseconds.
bool warteBis(const std::function<bool()> &bedingung, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is asked before the clock, so one that became true during the last round still
    // counts as met.
    while (!bedingung()) {
        if (t.elapsed() > ms)
            return false;
        // Each round runs a local event loop for 20 ms. The page loads and script answers waited
        // for arrive as events, so a plain sleep would never see them. The limit can be overrun by
        // about one round.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Puts fresh setups in place of the global ones for the length of a scope and then restores the
// pointer that was there before.
struct MitSetups
{
    MitSetups() : setups(std::make_unique<ToSetups>()), vorher(oSetups) { oSetups = setups.get(); }
    // The body runs before the members are destroyed, so oSetups no longer points at the own
    // setups when they are deleted.
    ~MitSetups() { oSetups = vorher; }
    std::unique_ptr<ToSetups> setups;
    ToSetups *vorher;
};

// Shows a panel in a window of its own for each test. DocumentComplete is counted in fertig, and
// the tests wait for that count to rise rather than for a fixed time.
class Webbrow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner = std::make_unique<QWidget>();
        owner->resize(700, 500);
        auto *l = new QVBoxLayout(owner.get());
        l->setContentsMargins(0, 0, 0, 0);
        // The panel is a child of owner and is deleted with it; w is a plain pointer that must not
        // be deleted separately.
        w = new TqvWebbrow(owner.get());
        l->addWidget(w);
        w->onDocumentComplete = [this](TqvWebbrow *, const QUrl &) { ++fertig; };
        // isVisible() answers true only when the parents are shown too, so the tests of the button
        // bar need the window on screen.
        owner->show();
        QCoreApplication::processEvents();
    }
    // Also destroys the panel, so w must not be used after this.
    void TearDown() override { owner.reset(); }

    // Loads a page into browser 1 and waits for its DocumentComplete.
    bool lade(const QUrl &url)
    {
        // Taken before the navigation starts, so that the completion of this very page is counted.
        // A false answer means the time ran out.
        const int vorher = fertig;
        w->NavigateTo(url.toString());
        return warteBis([&]() { return fertig > vorher; }, kLadeMs);
    }

    // Runs a script in the page's own world and answers its result.
    QVariant js(const QString &skript)
    {
        // Shared with the callback, because the answer may arrive after the wait has timed out and
        // this method has returned; a reference to a local would then be dangling.
        auto erg = std::make_shared<std::pair<bool, QVariant>>();
        w->WebBrowser1I_->page()->runJavaScript(skript, [erg](const QVariant &v) {
            *erg = {true, v};
        });
        warteBis([&]() { return erg->first; }, kLadeMs);
        // After a timeout this is an invalid QVariant, which the callers see as an empty string or
        // false.
        return erg->second;
    }

    // The tests of clicks read the page title, which changes on the fixture pages when a click or
    // a submit handler has run.
    QString titel() { return js(QStringLiteral("document.title")).toString(); }

    // A resize or a hidden widget only posts the new layout. Activating both layouts, the owner's
    // first because it sizes the panel, makes the positions current before they are compared.
    void layoutFertig()
    {
        owner->layout()->activate();
        w->layout()->activate();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> owner;
    TqvWebbrow *w = nullptr;
    int fertig = 0;
};

TEST(WebbrowAdresse, NavigationRulesOfAddresses)
{
    const struct
    {
        const char *pfad;
        const char *adresse;
    } faelle[] = {
        {"www.qrz.com/db/DL1ABC", "http://www.qrz.com/db/DL1ABC"},
        {"WWW.qrz.com/db/DL1ABC", "WWW.qrz.com/db/DL1ABC"},
        {"https://www.example.org/", "https://www.example.org/"},
        {"example.org/www.", "example.org/www."},
        {"www.example.org/DLØABC", "http://www.example.org/DL0ABC"},
        {"http://dlØØx.example.org/", "http://dl00x.example.org/"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(TqvWebbrow::NavigationsAdresse(QString::fromUtf8(f.pfad)),
                  QString::fromUtf8(f.adresse))
            << f.pfad;
}

TEST_F(Webbrow, NavigateToKeepsNavurlAndTracksQrz)
{
    QStringList geladen;
    // Records the address and then refuses it, so the test sees what would have been loaded.
    w->onBeforeNavigate2 = [&](TqvWebbrow *, const QUrl &url, bool, bool &cancel) {
        geladen << url.toString();
        cancel = true; // no network in tests
    };
    w->NavigateTo(QStringLiteral("www.QRZ.com/db/DLØABC"));
    // navurl keeps the text exactly as given, while the loaded address below has the scheme added,
    // Ø replaced and the host in lower case, as QUrl writes it.
    EXPECT_EQ(w->navurl, QStringLiteral("www.QRZ.com/db/DLØABC"));
    EXPECT_TRUE(w->istqrzcom);
    // The request reaches the handler through the event loop, not during NavigateTo, so it has to
    // be waited for.
    ASSERT_TRUE(warteBis([&]() { return !geladen.isEmpty(); }, kLadeMs));
    EXPECT_EQ(geladen.first(), QStringLiteral("http://www.qrz.com/db/DL0ABC"));

    w->NavigateTo(QStringLiteral("https://www.example.org/"));
    EXPECT_FALSE(w->istqrzcom);
    // The domain is the one the QRZ look-up uses.
    const QString domain = TdbwebQRZcom::Konfig().domain;
    // Written with a capital letter on purpose: the address below has "example.org", so the
    // comparison must ignore case.
    TdbwebQRZcom::Konfig().domain = QStringLiteral("Example.org");
    w->NavigateTo(QStringLiteral("https://www.example.org/"));
    EXPECT_TRUE(w->istqrzcom);
    // The configuration is shared by the whole program; leaving the changed domain in place would
    // mislead later tests.
    TdbwebQRZcom::Konfig().domain = domain;

    // Enter in the address box navigates to its text and releases the page area.
    bool frei = false;
    w->onFreigabeWebbrowser = [&](bool b) { frei = b; };
    w->setURL(QStringLiteral("www.example.org/eingabe"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the line edit inside the combo box, where a real key press would arrive too.
    QCoreApplication::sendEvent(w->ewebbrowser->lineEdit(), &enter);
    EXPECT_EQ(w->navurl, QStringLiteral("www.example.org/eingabe"));
    EXPECT_TRUE(warteBis(
        [&]() { return geladen.contains(QStringLiteral("http://www.example.org/eingabe")); },
        kLadeMs));
    QMouseEvent klick(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ewebbrowser->lineEdit(), &klick);
    EXPECT_TRUE(frei);
}

TEST_F(Webbrow, FavouritesRewriteWithAndWithoutHttpsAlle)
{
    MitSetups setups;
    // Refusing each navigation keeps the test off the network; the rewritten address can still be
    // read from navurl.
    w->onBeforeNavigate2 = [](TqvWebbrow *, const QUrl &, bool, bool &cancel) { cancel = true; };
    QMenu menue;
    w->setPopupfavoriten(&menue);
    EXPECT_EQ(w->popupfavoriten(), &menue);
    const QString q = TdbwebQRZcom::Konfig().server;
    const QString reg = TdbwebBNetzA::Konfig().server;
    // A QRZ favourite always ends as https, and the old callsign.htm form becomes /db/ plus the
    // call sign. With a call sign no step follows; with an empty one the log-in step is set.
    // Register addresses follow https_alle in both directions, so with the switch off even an
    // https favourite turns into http. The last entry stands for addresses that stay as they are.
    const struct
    {
        QString hint;
        bool httpsAlle;
        QString url;
        enumWebbrowclick schritt;
    } faelle[] = {
        {"http://" + q + "/callsign.htm?callsign=DL1ABC", false, "https://" + q + "/db/DL1ABC",
         enumWebbrowclick::WBC_NONE},
        {"http://" + q + "/callsign.htm?callsign=", false, "https://" + q + "/db/",
         enumWebbrowclick::WBC_QRZ_LOGIN},
        {"http://" + q + "/db/", true, "https://" + q + "/db/", enumWebbrowclick::WBC_QRZ_LOGIN},
        {"https://" + q + "/db/", false, "https://" + q + "/db/", enumWebbrowclick::WBC_QRZ_LOGIN},
        {"http://" + reg + "/Amateurfunk/Rufzeichen.aspx", true,
         "https://" + reg + "/Amateurfunk/Rufzeichen.aspx", enumWebbrowclick::WBC_NONE},
        {"http://" + reg + "/Amateurfunk/Rufzeichen.aspx", false,
         "http://" + reg + "/Amateurfunk/Rufzeichen.aspx", enumWebbrowclick::WBC_NONE},
        {"https://" + reg + "/Amateurfunk/Rufzeichen.aspx", false,
         "http://" + reg + "/Amateurfunk/Rufzeichen.aspx", enumWebbrowclick::WBC_NONE},
        {TqvWebbrow::Konfig().mufKarte, false, TqvWebbrow::Konfig().mufKarte,
         enumWebbrowclick::WBC_MUFKARTE_LOGIN},
        {"https://www.darc.de/", false, "https://www.darc.de/", enumWebbrowclick::WBC_NONE},
    };
    for (const auto &f : faelle) {
        oSetups->getExtern()->Web.https_alle = f.httpsAlle;
        // Set back in each round, since a step left over from the previous favourite could pass
        // for the expected one.
        w->webbrowclick = enumWebbrowclick::WBC_NONE;
        // Switched off first, so that the check at the end proves that the favourite itself
        // enabled it.
        w->panelwebbrowseruntergrund->setEnabled(false);
        QAction *a = menue.addAction(QStringLiteral("Favorit"));
        // The address travels in the tool tip of the menu entry; the caption "Favorit" is the same
        // for all.
        a->setToolTip(f.hint);
        // The entry was added after the menu was handed to the panel, so the panel has to react to
        // later entries as well.
        a->trigger();
        EXPECT_EQ(w->navurl, f.url) << f.hint.toStdString();
        EXPECT_EQ(w->webbrowclick, f.schritt) << f.hint.toStdString();
        EXPECT_TRUE(w->panelwebbrowseruntergrund->isEnabled());
    }
}

TEST(WebbrowDownload, RefusedWhileStatusTextNamesQrz)
{
    QWidget owner;
    TqvWebbrow w(&owner);
    // The spellings "qrz" and "QRZ" each block the download, but the mixed "Qrz" does not, so the
    // comparison respects case. An empty status text permits it.
    const struct
    {
        const char *status;
        bool erlaubt;
    } faelle[] = {{"https://www.qrz.com/db/x", false},
                  {"Lade QRZ-Seite", false},
                  {"Qrz", true},
                  {"https://www.example.org/", true},
                  {"", true}};
    for (const auto &f : faelle) {
        w.altstatustext = QString::fromUtf8(f.status);
        EXPECT_EQ(w.DownloadErlaubt(), f.erlaubt) << f.status;
    }
}

TEST(WebbrowDownload, AskedWithFileAndFolderAndOnlyAStartWhenTheUserAgrees)
{
    QWidget owner;
    TqvWebbrow w(&owner);
    QStringList gefragt;
    bool antwort = false;
    // Stands in for the question to the user. It reads antwort at the time of the call, so
    // changing the variable changes the next answer.
    auto frage = TqvWebbrow::downloadFrage().scoped([&](const QString &d, const QString &o) {
        gefragt << d + QLatin1Char('|') + o;
        return antwort;
    });
    w.altstatustext = QStringLiteral("https://www.example.org/");
    EXPECT_FALSE(
        w.DownloadBestaetigt(QStringLiteral("log.adi"), QStringLiteral("/home/u/Downloads")));
    antwort = true;
    EXPECT_TRUE(
        w.DownloadBestaetigt(QStringLiteral("log.adi"), QStringLiteral("/home/u/Downloads")));
    // Two equal entries: the user is asked again for the same file, and the earlier refusal is not
    // remembered.
    EXPECT_EQ(gefragt, QStringList(2, QStringLiteral("log.adi|/home/u/Downloads")));
    // On a QRZ page nothing is asked and nothing loads.
    w.altstatustext = QStringLiteral("https://www.qrz.com/db/x");
    // antwort is still true here, so the refusal can come only from the status text, and the
    // unchanged count shows that it came before the question.
    EXPECT_FALSE(w.DownloadBestaetigt(QStringLiteral("x.exe"), QStringLiteral("/tmp")));
    EXPECT_EQ(gefragt.size(), 2);
}

TEST_F(Webbrow, ButtonOrderAfterSchalterAnwenden)
{
    w->SetShowBtnSchliessenUnten(true);
    // Asking for the cancel button has no effect: the getter still answers false afterwards.
    w->SetShowBtnAbbruch(true);
    layoutFertig();
    EXPECT_FALSE(w->btnwebbrowserabbruch->isVisible()) << "the cancel button stays hidden";
    EXPECT_FALSE(w->ShowBtnAbbruch());
    EXPECT_FALSE(w->btnwebbrowserextern->isVisible());
    // The expected order from left to right. The loop below checks that each button begins where
    // the one before it ends.
    const QList<QWidget *> reihe = {w->btnwebbrowserzurueck,       w->btnwebbrowservorwaerts,
                                    w->btnwebbrowserreset,         w->btnwebbrowserfavoriten,
                                    w->btnwebbrowsereinstellungen, w->btnwebbrowseredit};
    // The value -1 marks the first round, in which the button has to start at 0. If that button is
    // 30 wide, for example, the next one must start at 30.
    int x = -1;
    for (QWidget *b : reihe) {
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_EQ(b->x(), x < 0 ? 0 : x) << b->objectName().toStdString();
        x = b->x() + b->width();
    }
    EXPECT_TRUE(w->BtnWebbrowserSchliessenUnten->isVisible());
    // QRect::right() is the last column inside the rectangle, so a button flush with the right
    // edge ends at width minus 1.
    EXPECT_EQ(w->BtnWebbrowserSchliessenUnten->geometry().right(), w->buttonzeile2->width() - 1);

    // A hidden button leaves no gap.
    w->SetShowBtnVorwaerts(false);
    // Read without another layoutFertig, so the setter itself has to move the remaining buttons up
    // at once.
    EXPECT_EQ(w->btnwebbrowserreset->x(), w->btnwebbrowserzurueck->width());
}

TEST_F(Webbrow, EnableFlagsAreAppliedByTheNextWrite)
{
    // The two buttons behave differently. The settings button is off after this call, but the next
    // write to another switch turns it on again; the back button, switched off further down, stays
    // off through such a write.
    w->SetEnableBtnEinstellungen(false);
    EXPECT_FALSE(w->EnableBtnEinstellungen());
    w->SetShowBtnReset(true);
    EXPECT_TRUE(w->EnableBtnEinstellungen());
    w->SetEnableBtnzurueck(false);
    EXPECT_FALSE(w->btnwebbrowserzurueck->isEnabled());
    w->SetShowButtons(false);
    EXPECT_FALSE(w->ShowButtons());
    EXPECT_FALSE(w->btnwebbrowserzurueck->isEnabled());
    w->SetShowTitel(false);
    EXPECT_FALSE(w->ShowTitel());
}

TEST_F(Webbrow, NarrowAddressBoxMovesToItsOwnRow)
{
    // Measured while the panel is still 700 wide, as the unit for the one or two rows expected
    // below.
    const int zeile = w->buttonzeile1->height();
    // At a width of 250 the address box no longer fits beside the buttons. It is given a new
    // parent, the upper row, and the bar grows to twice the height.
    owner->resize(250, 400);
    layoutFertig();
    EXPECT_EQ(w->ewebbrowser->parentWidget(), w->buttonzeile1);
    EXPECT_TRUE(w->buttonzeile1->isVisible());
    EXPECT_EQ(w->panelbuttonswebbrowser->height(), 2 * zeile);
    EXPECT_LT(w->ewebbrowser->geometry().bottom(), w->buttonzeile2->y() + 1)
        << "the box sits above the buttons";

    // The way back has to restore everything: the old parent, the hidden upper row and the single
    // height.
    owner->resize(700, 400);
    layoutFertig();
    EXPECT_EQ(w->ewebbrowser->parentWidget(), w->panelewebbrowser);
    EXPECT_FALSE(w->buttonzeile1->isVisible());
    EXPECT_EQ(w->panelbuttonswebbrowser->height(), zeile);
    EXPECT_TRUE(w->ewebbrowser->isVisible());
}

TEST_F(Webbrow, PageWithoutForms)
{
    ASSERT_TRUE(lade(fixture("leer.html")));
    EXPECT_EQ(w->anzFormsI(), 0);
    // The operations are tried with different flags and all answer KeineForms, so the check for a
    // page without forms comes before the flags matter.
    EXPECT_EQ(w->SetElementTextI(0, QStringLiteral("user"), QStringLiteral("x"), false, false),
              TSeitenErgebnis::KeineForms);
    EXPECT_EQ(w->SetCheckboxI(0, QStringLiteral("merken"), true, true, true),
              TSeitenErgebnis::KeineForms);
    EXPECT_EQ(w->ClickElementI(0, QStringLiteral("senden"), true, false),
              TSeitenErgebnis::KeineForms);
    EXPECT_FALSE(w->FindeElementI(0, QStringLiteral("user")));
    EXPECT_FALSE(w->FindeElementByValueI(0, QStringLiteral("abc")));
    EXPECT_FALSE(w->FindeFormElementI(0, QStringLiteral("user")));
    // An invalid QVariant stands for "no such form"; callers have to test it before reading fields
    // from it.
    EXPECT_FALSE(w->getFormI(0).isValid());
}

TEST_F(Webbrow, FillFormsAndFindElements)
{
    ASSERT_TRUE(lade(fixture("formular.html")));
    EXPECT_EQ(w->anzFormsI(), 2);
    // Forms are counted from 0, so index 1 is the second form of the page.
    EXPECT_EQ(w->getFormI(1).toMap().value(QStringLiteral("name")).toString(),
              QStringLiteral("zwei"));
    EXPECT_TRUE(w->FindeElementI(0, QStringLiteral("user")));
    EXPECT_FALSE(w->FindeElementI(1, QStringLiteral("user")));
    EXPECT_TRUE(w->FindeElementByValueI(0, QStringLiteral("Weiter")));
    EXPECT_FALSE(w->FindeElementByValueI(0, QStringLiteral("weiter"))) << "case-sensitive";

    // There are two forms, so index 5 names none. That gives FormLeer, which is distinct from an
    // element missing in an existing form.
    EXPECT_EQ(w->SetElementTextI(5, QStringLiteral("user"), QStringLiteral("x"), false, false),
              TSeitenErgebnis::FormLeer);
    EXPECT_EQ(w->SetElementTextI(0, QStringLiteral("fehlt"), QStringLiteral("x"), false, false),
              TSeitenErgebnis::NichtGefunden);
    EXPECT_EQ(w->SetElementTextI(0, QStringLiteral("fehlt"), QStringLiteral("x"), true, true),
              TSeitenErgebnis::NichtGefunden);
    // The last two arguments decide how a missing element is reported: false/false and true/true
    // answer NichtGefunden, true/false throws.
    EXPECT_THROW(w->SetElementTextI(0, QStringLiteral("fehlt"), QStringLiteral("x"), true, false),
                 EWebbrowSeite)
        << "without the test a missing element is a fault of page access";

    EXPECT_EQ(w->SetElementTextI(0, QStringLiteral("user"), QStringLiteral("DL1ABC"), false, false),
              TSeitenErgebnis::Erledigt);
    EXPECT_EQ(js(QStringLiteral("document.forms[0].user.value")).toString(),
              QStringLiteral("DL1ABC"));
    // The text contains both kinds of quote, a bracket and a semicolon, which would end a string
    // in the script if inserted unescaped. It has to arrive in the field unchanged.
    EXPECT_EQ(w->SetElementTextI(1, QStringLiteral("q"), QStringLiteral("\"');x"), true, true),
              TSeitenErgebnis::Erledigt);
    EXPECT_EQ(js(QStringLiteral("document.forms[1].q.value")).toString(), QStringLiteral("\"');x"));
    EXPECT_EQ(w->SetCheckboxI(0, QStringLiteral("merken"), true, true, true),
              TSeitenErgebnis::Erledigt);
    EXPECT_TRUE(js(QStringLiteral("document.forms[0].merken.checked")).toBool());
    // The box was ticked just above, so this shows that the other set of flags can clear it again.
    EXPECT_EQ(w->SetCheckboxI(0, QStringLiteral("merken"), false, false, false),
              TSeitenErgebnis::Erledigt);
    EXPECT_FALSE(js(QStringLiteral("document.forms[0].merken.checked")).toBool());
}

TEST_F(Webbrow, LongElementNamesAreCutOnTheDirectPathOnly)
{
    ASSERT_TRUE(lade(fixture("formular.html")));
    const QString lang(300, QLatin1Char('a'));
    // Adds a field whose name has exactly 255 characters to the second form, where it follows q
    // and so becomes elements[1]. The closing "true" gives the script a simple value to answer
    // with.
    js(QStringLiteral("var e = document.createElement('input'); e.name = '%1';"
                      "document.forms[1].appendChild(e); true")
           .arg(QString(255, QLatin1Char('a'))));
    // The 300 characters asked for are cut to 255 and therefore match the new field.
    EXPECT_EQ(w->SetElementTextI(1, lang, QStringLiteral("kurz"), true, true),
              TSeitenErgebnis::Erledigt);
    EXPECT_EQ(js(QStringLiteral("document.forms[1].elements[1].value")).toString(),
              QStringLiteral("kurz"));
    // On this path the name is compared at its full length of 300, so the same field is not found.
    EXPECT_EQ(w->SetElementTextI(1, lang, QStringLiteral("x"), false, false),
              TSeitenErgebnis::NichtGefunden);
}

TEST_F(Webbrow, ClickVersusSubmit)
{
    ASSERT_TRUE(lade(fixture("formular.html")));
    // The first element whose value matches is a plain button: clicked.
    EXPECT_EQ(w->ClickElementI(0, QStringLiteral("Weiter"), true, false),
              TSeitenErgebnis::Erledigt);
    EXPECT_EQ(titel(), QStringLiteral("klick:knopf"));
    // The submit button forced: clicked, so the form's submit handler runs and keeps the page.
    EXPECT_EQ(w->ClickElementI(0, QStringLiteral("gibtsnicht"), true, true),
              TSeitenErgebnis::Erledigt);
    // The title is polled, since the submit handler may run only after ClickElementI has answered.
    EXPECT_TRUE(warteBis([&]() { return titel() == QStringLiteral("onsubmit"); }, kLadeMs));
    // Not forced: the form itself is submitted, past its handler, and the target loads.
    const int vorher = fertig;
    EXPECT_EQ(w->ClickElementI(0, QStringLiteral("gibtsnicht"), true, false),
              TSeitenErgebnis::Erledigt);
    ASSERT_TRUE(warteBis([&]() { return fertig > vorher; }, kLadeMs));
    // The form's field arrives in the query of the address, which shows that the form was really
    // sent rather than the target merely opened.
    EXPECT_TRUE(w->getActiveURL().contains(QStringLiteral("ziel.html?token=abc")));
}

TEST_F(Webbrow, ClickByNameWithoutTest)
{
    ASSERT_TRUE(lade(fixture("formular.html")));
    // With the third argument false the text is compared with the element's name instead of its
    // value.
    EXPECT_EQ(w->ClickElementI(0, QStringLiteral("knopf"), false, false),
              TSeitenErgebnis::Erledigt);
    EXPECT_EQ(titel(), QStringLiteral("klick:knopf"));
    EXPECT_EQ(w->ClickElementI(4, QStringLiteral("knopf"), false, false),
              TSeitenErgebnis::FormLeer);
    // A name that no element has submits the form and still answers done.
    const int vorher = fertig;
    // Callers cannot tell from the answer whether an element was clicked or the form was sent;
    // here the new address shows that it was sent.
    EXPECT_EQ(w->ClickElementI(1, QStringLiteral("fehlt"), false, false),
              TSeitenErgebnis::Erledigt);
    ASSERT_TRUE(warteBis([&]() { return fertig > vorher; }, kLadeMs));
    EXPECT_TRUE(w->getActiveURL().contains(QStringLiteral("ziel.html?q=")));
}

TEST_F(Webbrow, ScriptsSwitchedOff)
{
    ASSERT_TRUE(lade(fixture("formular.html")));
    // Lists the src of the scripts in page order, joined by a bar. "|extern.js" therefore means a
    // script without src followed by extern.js, and "|" means two scripts without any source.
    auto quellen = [&]() {
        return js(QStringLiteral("Array.from(document.scripts).map(s => s.getAttribute('src') "
                                 "|| '').join('|')"))
            .toString();
    };
    EXPECT_EQ(quellen(), QStringLiteral("|extern.js"));
    EXPECT_FALSE(w->deaktiviereScript(QStringLiteral("nichtda.js")));
    EXPECT_EQ(quellen(), QStringLiteral("|extern.js"));
    EXPECT_EQ(w->getScriptI(1).toMap().value(QStringLiteral("src")).toString(),
              QStringLiteral("extern.js"));
    // The script element stays in the page and loses its source, so the list keeps its two places.
    EXPECT_TRUE(w->deaktiviereScript(QStringLiteral("extern.js")));
    EXPECT_EQ(quellen(), QStringLiteral("|"));

    // Loaded afresh, because the step above has already emptied the external script.
    ASSERT_TRUE(lade(fixture("formular.html")));
    EXPECT_TRUE(w->deaktiviereScript(QStringLiteral("alle")));
    EXPECT_EQ(quellen(), QStringLiteral("|"));
    // The page has two scripts, so index 7 gives an invalid value and not a fault.
    EXPECT_FALSE(w->getScriptI(7).isValid());
}

TEST_F(Webbrow, ElementsByIdAndDocumentText)
{
    ASSERT_TRUE(lade(fixture("formular.html")));
    // Tag name and id both have to match, the id with its exact case, and the element must lie
    // inside the body. The four calls that follow break one of these conditions each or name a
    // missing id.
    EXPECT_EQ(w->getInnerHTMLI(QStringLiteral("div"), QStringLiteral("ergebnis")),
              QStringLiteral("<b>DL1ABC</b> gefunden"));
    EXPECT_EQ(w->getInnerHTMLI(QStringLiteral("span"), QStringLiteral("ergebnis")), QString())
        << "another tag name";
    EXPECT_EQ(w->getInnerHTMLI(QStringLiteral("title"), QStringLiteral("kopf")), QString())
        << "outside the body";
    EXPECT_EQ(w->getInnerHTMLI(QStringLiteral("div"), QStringLiteral("Ergebnis")), QString());
    EXPECT_FALSE(w->ClickElementByIDI(QStringLiteral("a"), QStringLiteral("fehlt")));
    EXPECT_TRUE(w->ClickElementByIDI(QStringLiteral("a"), QStringLiteral("link")));
    EXPECT_EQ(titel(), QStringLiteral("klick:link"));
    const QString text = w->getDocumentTextI();
    EXPECT_TRUE(text.contains(QStringLiteral("<b>DL1ABC</b> gefunden")));
    EXPECT_TRUE(text.contains(QStringLiteral("name=\"login\"")));
    EXPECT_TRUE(w->getBodyI()
                    .toMap()
                    .value(QStringLiteral("outerHTML"))
                    .toString()
                    .contains(QStringLiteral("ergebnis")));
    // No result is compared; the call just has to run through on a loaded page.
    w->ScrollBy(0, 10);
}

TEST_F(Webbrow, NoAnswerInTimeGivesTheFailureResults)
{
    ASSERT_TRUE(lade(fixture("formular.html")));
    // The time limit belongs to the shared configuration, so the old value is kept to be put back.
    const int alt = TqvWebbrow::Konfig().skriptZeitMs;
    TqvWebbrow::Konfig().skriptZeitMs = 300;
    // The page's thread is busy for three seconds; the operations queue up behind it.
    w->WebBrowser1I_->page()->runJavaScript(
        QStringLiteral("var t = Date.now(); while (Date.now() - t < 3000) {}"));
    QElapsedTimer uhr;
    uhr.start();
    // Whether the element exists cannot be known in time; the caller receives the same answer as
    // for a missing one.
    EXPECT_EQ(w->ClickElementI(0, QStringLiteral("knopf"), false, false),
              TSeitenErgebnis::NichtGefunden);
    EXPECT_EQ(w->anzFormsI(), 0);
    EXPECT_EQ(w->getInnerHTMLI(QStringLiteral("div"), QStringLiteral("ergebnis")), QString());
    // Three operations at 300 ms each take about 900 ms. The page is blocked for 3000 ms, so
    // staying under 2900 shows that they gave up on their own and did not wait for it.
    EXPECT_LT(uhr.elapsed(), 2900);
    // Put back before the final wait, so that the operation asked there has its normal time again.
    TqvWebbrow::Konfig().skriptZeitMs = alt;
    // Once the script has ended the page must answer as usual; the calls given up earlier may not
    // disturb it.
    EXPECT_TRUE(warteBis([&]() { return w->anzFormsI() == 2; }, kLadeMs));
}

TEST_F(Webbrow, NewWindowOpensInBrowser2AndBackReturns)
{
    ASSERT_TRUE(lade(fixture("formular.html")));
    w->SetShowBtnSchliessenUnten(true);
    EXPECT_TRUE(w->ClickElementByIDI(QStringLiteral("a"), QStringLiteral("neu")));
    // The link opens a new window, which the panel shows in its second browser instead of a
    // separate top-level window.
    ASSERT_TRUE(warteBis([&]() { return w->ZweitesFensterAktiv(); }, kLadeMs));
    EXPECT_TRUE(w->btnwebbrowserzurueck->isVisible());
    // While the second browser is in front, the back button remains as the way out, and the
    // controls that act on browser 1 are hidden. The casts give the list one common element type.
    for (QWidget *b : {static_cast<QWidget *>(w->btnwebbrowservorwaerts),
                       static_cast<QWidget *>(w->btnwebbrowserreset),
                       static_cast<QWidget *>(w->btnwebbrowserfavoriten),
                       static_cast<QWidget *>(w->BtnWebbrowserSchliessenUnten),
                       static_cast<QWidget *>(w->ewebbrowser)})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_TRUE(warteBis(
        [&]() { return w->WebBrowser2I_->url().toString().contains(QStringLiteral("ziel")); },
        kLadeMs));

    // Compared again at the end: going back must reveal the page that is still loaded, so the
    // count may not rise.
    const int vorher = fertig;
    w->btnwebbrowserzurueck->click();
    EXPECT_FALSE(w->ZweitesFensterAktiv());
    EXPECT_TRUE(w->btnwebbrowservorwaerts->isVisible());
    EXPECT_TRUE(w->BtnWebbrowserSchliessenUnten->isVisible());
    EXPECT_TRUE(w->ewebbrowser->isVisible());
    EXPECT_TRUE(w->getActiveURL().endsWith(QStringLiteral("formular.html")));
    // Leaves 300 ms for a mistaken reload to report itself before the count is compared.
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(fertig, vorher) << "browser 1 is not reloaded";
}

TEST_F(Webbrow, APagesOwnScriptOpensNoWindow)
{
    ASSERT_TRUE(lade(fixture("fenster.html")));
    // A false answer is the good one here, so a passing run always waits the full 1500 ms.
    EXPECT_FALSE(warteBis([&]() { return w->ZweitesFensterAktiv(); }, 1500));
    EXPECT_TRUE(w->getActiveURL().endsWith(QStringLiteral("fenster.html")));
}

TEST_F(Webbrow, SaveAsHtmlAndWebArchive)
{
    QStringList meldungen;
    // Collects the messages in place of showing them, so no dialog stops the run. The previous
    // handler is kept and set again at the end.
    auto alt = qdbase::setzeMeldungAnzeige([&](qdbase::MeldungArt, const QString &t) {
        meldungen << t;
        return false;
    });
    QTemporaryDir dir;
    QString datei = dir.filePath(QStringLiteral("seite.htm"));
    // No page has been loaded yet: the user gets a message and nothing is written.
    w->SaveAsHTML(datei);
    EXPECT_EQ(meldungen, QStringList{QStringLiteral("Document not loaded!")});

    ASSERT_TRUE(lade(fixture("formular.html")));
    w->SaveAsHTML(datei);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("DL1ABC"));

    QString url = fixture("ziel.html").toString();
    // The name ends in .txt, but the archive is expected under archiv.mht: the extension is
    // replaced.
    QString archiv = dir.filePath(QStringLiteral("archiv.txt"));
    EXPECT_TRUE(w->SaveAsMHT2(url, archiv, true));
    QFile m(dir.filePath(QStringLiteral("archiv.mht")));
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    EXPECT_TRUE(m.readAll().contains("Ziel"));

    meldungen.clear();
    QString schlecht = fixture("gibtsnicht.html").toString();
    // The page and the target folder are both missing, yet the user may be told only once.
    QString ziel2 = dir.filePath(QStringLiteral("fehlt/x.mht"));
    EXPECT_FALSE(w->SaveAsMHT2(schlecht, ziel2, true));
    EXPECT_EQ(meldungen.size(), 1);
    qdbase::setzeMeldungAnzeige(alt);
}

TEST_F(Webbrow, LookupSeiteCarriesTheQrzStepsOnARealPage)
{
    // Created before the first use of oSetups below, and restores the old pointer when the test
    // ends.
    MitSetups setups;
    QTemporaryDir temp;
    oSetups->getDirs()->DirTemp = temp.path();
    // Fetched through the interface the program uses, then compared with a direct call: both must
    // give the same object.
    TWebDBBrow *s = static_cast<TqvWebbrowSchnitt *>(w)->LookupSeite();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, w->LookupSeite()) << "one view per panel";
    EXPECT_TRUE(s->hatBrowser());

    // Loaded through the view, whose state is the panel's.
    const int vorher = fertig;
    s->NavigateTo(fixture("login.html").toString());
    ASSERT_TRUE(warteBis([&]() { return fertig > vorher; }, kLadeMs));
    EXPECT_TRUE(s->aktuelleAdresse().endsWith(QStringLiteral("login.html")));
    EXPECT_FALSE(s->istQRZcom());
    s->setWebbrowclick(enumWebbrowclick::WBC_QRZ_LOGIN);
    // The step was set on the view and is read from the panel, which shows that there is one state
    // and not a copy.
    EXPECT_EQ(w->webbrowclick, enumWebbrowclick::WBC_QRZ_LOGIN);

    // The page handed to the look-ups asks for a log-in: "cmdlogin" of form 1 is clicked, the
    // step moves on and the caller's timer is armed.
    TWebCallFkt fkt;
    TWebTimer timer;
    timer.setInterval(60000);
    TWebDBBrowRec t;
    t.webbrow = s;
    t.timer = &timer;
    t.WebbrowNr = 2;
    // Does one step of the log-in: from WBC_QRZ_LOGIN to WBC_QRZ_LOGIN2 with a click on the page,
    // the timer running and Tag at 3 for whoever handles the tick.
    fkt.CheckBrowclick(t);
    EXPECT_EQ(w->webbrowclick, enumWebbrowclick::WBC_QRZ_LOGIN2);
    EXPECT_EQ(titel(), QStringLiteral("klick:cmdlogin"));
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.Tag, 3);
    timer.stop();
    // The same step also writes the page text into the temporary folder, which is why DirTemp was
    // pointed at a scratch folder.
    QFile seite(QDir(temp.path()).filePath(QStringLiteral("qrz2.txt")));
    ASSERT_TRUE(seite.open(QIODevice::ReadOnly));
    EXPECT_TRUE(seite.readAll().contains("Please Login to Continue"));

    // The e-mail address that the page reveals on a click.
    w->ermittleemail = true;
    QStringList adressen;
    fkt.ErmittleEMailAdresseWebbrow(s, [&](TWebDBBrow *b, bool ok, const QString &a) {
        EXPECT_EQ(b, s);
        EXPECT_TRUE(ok);
        adressen << a;
    });
    EXPECT_FALSE(w->ermittleemail);
    // Checked without waiting, so the callback has to run before the call returns, and exactly
    // once.
    EXPECT_EQ(adressen, QStringList{QStringLiteral("dl1abc@example.org")});
}

TEST(WebbrowFabrik, ProgramInstallsThePanel)
{
    QWidget owner;
    // Installs a factory that gives no panel, so the test starts from a known state whatever was
    // set before. The guard s has to live until the end of the test.
    auto s = WebbrowFabrik().scoped([](QWidget *) -> TqvWebbrowSchnitt * { return nullptr; });
    EXPECT_EQ(WebbrowFabrik()(&owner), nullptr);
    WebbrowEinrichten();
    // The new panel is a child of owner and is deleted with it, so p needs no delete.
    TqvWebbrowSchnitt *p = WebbrowFabrik()(&owner);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Widget()->parentWidget(), &owner);
    EXPECT_NE(dynamic_cast<TqvWebbrow *>(p), nullptr);
}

} // namespace qdwebbrowtest
