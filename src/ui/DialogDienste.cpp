// The windows behind the dialog seams of base and platform: message windows, the platform's
// message box, the file and folder choosers, the progress window and the window list.
#include "base/DialogDienste.h"
#include "base/Dateidialoge.h"
#include "platform/windowmessages.h"
#include "ui/DateiNamenQuelle.h"
#include "ui/FortschrittWin.h"
#include "ui/MeldungsCtrl.h"
#include "ui/MeldungsFormen.h"
#include "ui/PrefixAuswahl.h"
#include "ui/qvForm.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

namespace {

// Fills the dialog from the non-empty fields of c, so an empty field keeps Qt's default.
// c.fileName is both the preselected name and the result; when the user cancels, c stays as it was
// and the return value is false.
bool desktopDateiwahl(FileChoice &c)
{
    QFileDialog dlg(c.parent);
    qdui::nurDateinamen(dlg);
    dlg.setAcceptMode(c.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(c.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!c.title.isEmpty())
        dlg.setWindowTitle(c.title);
    if (!c.initialDir.isEmpty())
        dlg.setDirectory(c.initialDir);
    if (!c.defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(c.defaultSuffix);
    // One string holds all filters, parted by two semicolons: "Text (*.txt);;Alle (*)" gives two
    // entries.
    if (!c.nameFilters.isEmpty())
        dlg.setNameFilters(c.nameFilters.split(QStringLiteral(";;")));
    if (!c.fileName.isEmpty())
        dlg.selectFile(c.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    c.fileName = dlg.selectedFiles().constFirst();
    return true;
}

bool desktopOrdnerwahl(FolderChoice &c)
{
    QFileDialog dlg(QApplication::activeWindow(), c.caption);
    dlg.setFileMode(QFileDialog::Directory);
    // setOptions replaces the whole set, so the icon option has to be part of the value built
    // here.
    QFileDialog::Options o = QFileDialog::DontUseCustomDirectoryIcons;
    if (!c.showFiles)
        o |= QFileDialog::ShowDirsOnly;
    if (!c.allowCreateDirs)
        o |= QFileDialog::ReadOnly;
    dlg.setOptions(o);
    qdui::nurDateinamen(dlg);
    // The start folder is the first one given: the directory, then the root, then the home folder.
    // The root only sets where the dialog opens; it does not keep the user from leaving it.
    dlg.setDirectory(!c.directory.isEmpty() ? c.directory
                     : !c.root.isEmpty()    ? c.root
                                            : QDir::homePath());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    c.directory = dlg.selectedFiles().constFirst();
    return true;
}

// Handle that the caller gets for a progress window. It owns the controller, so destroying the
// handle destroys the controller too; abbruch is passed on by reference, so the controller can
// write to it.
class FortschrittFenster : public qdbase::TFortschrittAnzeige
{
public:
    explicit FortschrittFenster(std::unique_ptr<TFortschrittWinCtrl> c) : ctrl_(std::move(c)) {}
    void UpdateAnzeige(const QString &zeile, int32_t pos, bool &abbruch, int32_t neuMax) override
    {
        ctrl_->UpdateAnzeige(zeile, pos, abbruch, neuMax);
    }

private:
    std::unique_ptr<TFortschrittWinCtrl> ctrl_;
};

// False as well when no application object exists, since the cast of null gives null.
bool widgetAnwendung()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void qdui::installiereDialogDienste()
{
    qdbase::TDialogDienste &d = qdbase::dialogDienste();
    d.jaNeinFrage.set([](const QString &caption, const QString &ueberschrift,
                         const QString &frage, bool vorgabe) {
        return TJaNeinFrageWinCtrl::InitDirekt(caption, ueberschrift, frage, vorgabe)->Execute();
    });
    d.jaNeinFragePos.set([](const QString &frage, int32_t x, int32_t y) {
        StandardConfirmForm form(frage, x, y);
        // Only the result 6 counts as yes; every other result gives false.
        return form.ShowTransparentModal(nullptr) == 6;
    });
    d.hinweis.set([](const QString &caption, const QString &ueberschrift, const QString &hinweis,
                     bool weiter, bool check) {
        return THinweisWinCtrl::InitDirekt(caption, ueberschrift, hinweis, weiter, check)
            ->Execute(true, false);
    });
    d.achtung.set([](const QString &ueberschrift, const QString &hinweis) {
        TAchtungWinCtrl c;
        c.Init(ueberschrift, hinweis);
        c.Execute();
    });
    d.fehler.set([](const QString &fehler) {
        TFehlerWinCtrl c;
        c.Init(fehler);
        c.Execute();
    });
    d.fehlerInfo.set([](const QString &fehler, const QString &titelinfo, const QString &infoort) {
        TFehlerInfoWinCtrl c;
        c.Init(fehler, titelinfo, infoort);
        c.Execute();
    });
    d.einfacheMeldung.set([](const QString &text) {
        QMessageBox::information(nullptr, QCoreApplication::applicationName(), text);
    });
    d.fortschritt.set([](QWidget *owner, const QString &caption, const QString &zeile,
                         int32_t max, bool mitAbbruch) -> std::unique_ptr<qdbase::TFortschrittAnzeige> {
        auto c = TFortschrittWinCtrl::Init(owner, caption, zeile, max, mitAbbruch, false, false);
        c->Execute();
        return std::make_unique<FortschrittFenster>(std::move(c));
    });
    d.modalBeantwortbar.set([] {
        if (!widgetAnwendung())
            return false;
        // These two platforms show nothing on a screen, so nobody could answer a modal window
        // there unless a substituted runner does it.
        const QString p = QGuiApplication::platformName();
        if (p != QLatin1String("offscreen") && p != QLatin1String("minimal"))
            return true;
        // The installed runner is read by replacing it: the first call puts in an empty one and
        // returns the old, the second puts the old back and returns what stood in between.
        // Differing target types mean that a runner other than the standard one is in place, so
        // modal windows can be answered.
        TqvForm::ModalRunner eingesetzt = TqvForm::setModalRunner({});
        const TqvForm::ModalRunner standard = TqvForm::setModalRunner(eingesetzt);
        return eingesetzt.target_type() != standard.target_type();
    });
    d.aktivesFenster.set([]() -> QWidget * {
        return widgetAnwendung() ? QApplication::activeWindow() : nullptr;
    });
    installierePrefixAuswahl();
    FileShellOperations::setStandardChooser(desktopDateiwahl, desktopOrdnerwahl);
    qdplatform::setzeFensterQuelle([](bool nurErstellte) {
        QList<QObject *> l;
        if (!widgetAnwendung())
            return l;
        // With nurErstellte set, widgets whose native window does not exist yet are left out.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!nurErstellte || w->testAttribute(Qt::WA_WState_Created))
                l.append(w);
        return l;
    });
}
