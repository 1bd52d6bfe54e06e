/*
 * Puts up a modal question with seven answer buttons and returns the number of the button pressed.
 * Init keeps the owner and the text; Execute then builds a new form for each question, hands it
 * the text in a record and returns the form's modal result. That result comes from the button's
 * place in a table, whose order therefore has to match the codes of enumFrageEinfuegen.
 */
#include "tools/ToolsFrageEinfuegen.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "ui/qvBitBtn.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

void TToolsFrageEinfuegenCtrl::Init(QWidget *owner, const QString &aFrage)
{
    aowner = owner;
    Frage = aFrage;
}

int32_t TToolsFrageEinfuegenCtrl::Execute()
{
    auto form = std::make_unique<TToolsFrageEinfuegenForm>(aowner);
    TToolsFrageEinfuegenCtrlRec r;
    r.l1_s = Frage;
    form->DatenInForm(r);
    return form->ShowTransparentModal(nullptr);
}

TToolsFrageEinfuegenForm::TToolsFrageEinfuegenForm(QWidget *owner)
    : TqvForm(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ToolsFrageEinfuegenForm"));
    // One of the seven answers must be chosen: no close box and no cancel by Escape.
    setProperty(qdbase::kEscapeBleibt, true);
    setWindowTitle(Sprachtext(QStringLiteral("Einfügen von QSOs")));
    auto *lay = new QVBoxLayout(this);
    lUeberschrift =
        new QLabel(Sprachtext(QStringLiteral("QSO existiert bereits im Ziellogbuch")), this);
    lUeberschrift->setObjectName(QStringLiteral("lUeberschrift"));
    lUeberschrift->setAlignment(Qt::AlignCenter);
    QFont f = lUeberschrift->font();
    f.setBold(true);
    lUeberschrift->setFont(f);
    lay->addWidget(lUeberschrift);
    l1 = new QLabel(this);
    l1->setObjectName(QStringLiteral("l1"));
    l1->setWordWrap(true);
    lay->addWidget(l1);

    struct Knopf
    {
        const char *text;
        int zeile, spalte;
    };
    // The index decides the answer and the two numbers only the place in the grid: "überspringen"
    // has index 2, so it returns 3, and stands in row 0, column 1.
    static const Knopf knoepfe[7] = {
        {"überschreiben", 0, 0},     {"alle überschreiben", 1, 0}, {"überspringen", 0, 1},
        {"alle überspringen", 1, 1}, {"hinzufügen", 0, 2},         {"alle hinzufügen", 1, 2},
        {"abbrechen", 2, 2},
    };
    auto *grid = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        auto *b = new TqvBitBtn(this);
        b->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
        b->setText(Sprachtext(QString::fromUtf8(knoepfe[i].text)));
        // Keeps Qt from making one of the buttons the default that Enter would press.
        b->setAutoDefault(false);
        b->setModalResult(i + 1);
        grid->addWidget(b, knoepfe[i].zeile, knoepfe[i].spalte);
        BitBtn[i] = b;
    }
    lay->addLayout(grid);
}

void TToolsFrageEinfuegenForm::DatenInForm(const TToolsFrageEinfuegenCtrlRec &r)
{
    l1->setText(r.l1_s);
}

void TToolsFrageEinfuegenForm::closeEvent(QCloseEvent *e)
{
    // A button sets its result before the form closes, so 0 here means that nothing was chosen
    // yet.
    if (ModalResult() == 0) {
        e->ignore();
        return;
    }
    TqvForm::closeEvent(e);
}
