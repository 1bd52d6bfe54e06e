/*
 * Fills a font dialog from a record, redraws a sample on each change and writes the confirmed
 * choice back to a record. DatenInForm copies the caller's values into the controls. Their change
 * signals, like the end of DatenInForm itself, run zeigeBeispiel, which rebuilds the sample from
 * the controls. OK goes through beiOK, which closes the dialog only with a font name and a size in
 * range. DatenAusForm then reads the same controls. It relies on an earlier DatenInForm for
 * whether the effects are in use and which hidden effects to carry through.
 */
#include "ui/SchriftDialog.h"

#include "base/oMessages.h"
#include "ui/Grafik.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

// Red is the lowest byte: 0x000080 is half-bright red (Kastanienbraun), while 0x800000 is
// half-bright blue (Marineblau).
const TSchriftDialogForm::Farbe TSchriftDialogForm::Farben[16] = {
    {0x000000, "Schwarz"},  {0x000080, "Kastanienbraun"}, {0x008000, "Grün"},
    {0x008080, "Olivgrün"}, {0x800000, "Marineblau"},     {0x800080, "Lila"},
    {0x808000, "Blaugrün"}, {0x808080, "Grau"},           {0xC0C0C0, "Silber"},
    {0x0000FF, "Rot"},      {0x00FF00, "Hellgrün"},       {0x00FFFF, "Gelb"},
    {0xFF0000, "Blau"},     {0xFF00FF, "Fuchsie"},        {0xFFFF00, "Aquamarin"},
    {0xFFFFFF, "Weiß"},
};

namespace {

// Style list: the entries in order give bold and italic.
constexpr TFontStyles kSchnitte[4] = {0, fsItalic, fsBold, fsBold | fsItalic};
// Suggestions only: the field is editable, so a size such as 13 can be typed as well.
constexpr int kGroessen[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

QIcon farbFeld(uint32_t farbe)
{
    QPixmap p(24, 12);
    p.fill(ToGrafik::ZuQColor(farbe));
    return QIcon(p);
}

} // namespace

// The controls are built and filled first and connected last. Filling a combo box already emits
// change signals, and zeigeBeispiel needs every control, including the sample label, to exist.
TSchriftDialogForm::TSchriftDialogForm(QWidget *owner) : TqvForm(owner, Qt::Dialog)
{
    setObjectName(QStringLiteral("SchriftDialogForm"));
    setWindowTitle(QStringLiteral("Schriftart"));

    auto *haupt = new QVBoxLayout(this);
    auto *oben = new QGridLayout;
    haupt->addLayout(oben);

    // Puts the label in row 0 and its control below it in row 1. The buddy link lets the letter
    // after the & in the label move the focus to the control.
    auto beschriftung = [&](const QString &text, QWidget *buddy, int spalte) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        oben->addWidget(l, 0, spalte);
        oben->addWidget(buddy, 1, spalte);
    };

    eSchriftart = new QComboBox(this);
    eSchriftart->setObjectName(QStringLiteral("eSchriftart"));
    eSchriftart->setEditable(true);
    // Typed text is used as it stands but not added to the list when Enter is pressed.
    eSchriftart->setInsertPolicy(QComboBox::NoInsert);
    eSchriftart->addItems(QFontDatabase::families());
    eSchriftart->setMinimumWidth(200);
    beschriftung(QStringLiteral("&Schriftart:"), eSchriftart, 0);

    cbSchriftschnitt = new QComboBox(this);
    cbSchriftschnitt->setObjectName(QStringLiteral("cbSchriftschnitt"));
    // The order must match kSchnitte, since the index of the entry is used directly as the index
    // there.
    cbSchriftschnitt->addItems({QStringLiteral("Standard"), QStringLiteral("Kursiv"),
                                QStringLiteral("Fett"), QStringLiteral("Fett Kursiv")});
    beschriftung(QStringLiteral("Schrift&schnitt:"), cbSchriftschnitt, 1);

    eGroesse = new QComboBox(this);
    eGroesse->setObjectName(QStringLiteral("eGroesse"));
    eGroesse->setEditable(true);
    eGroesse->setInsertPolicy(QComboBox::NoInsert);
    for (int g : kGroessen)
        eGroesse->addItem(QString::number(g));
    qdui::ganzzahlFeld(eGroesse->lineEdit(), MinGroesse, MaxGroesse);
    beschriftung(QStringLiteral("&Größe:"), eGroesse, 2);

    auto *mitte = new QHBoxLayout;
    haupt->addLayout(mitte);

    gbEffekte = new QGroupBox(QStringLiteral("Effekte"), this);
    gbEffekte->setObjectName(QStringLiteral("gbEffekte"));
    auto *eff = new QVBoxLayout(gbEffekte);
    cbDurchgestrichen = new QCheckBox(QStringLiteral("&Durchgestrichen"), gbEffekte);
    cbDurchgestrichen->setObjectName(QStringLiteral("cbDurchgestrichen"));
    cbUnterstrichen = new QCheckBox(QStringLiteral("&Unterstrichen"), gbEffekte);
    cbUnterstrichen->setObjectName(QStringLiteral("cbUnterstrichen"));
    eff->addWidget(cbDurchgestrichen);
    eff->addWidget(cbUnterstrichen);
    auto *farbLabel = new QLabel(QStringLiteral("&Farbe:"), gbEffekte);
    cbFarbe = new QComboBox(gbEffekte);
    cbFarbe->setObjectName(QStringLiteral("cbFarbe"));
    for (const Farbe &f : Farben)
        cbFarbe->addItem(farbFeld(f.wert), QString::fromUtf8(f.name), f.wert);
    farbLabel->setBuddy(cbFarbe);
    eff->addWidget(farbLabel);
    eff->addWidget(cbFarbe);
    eff->addStretch();
    mitte->addWidget(gbEffekte);

    auto *gbBeispiel = new QGroupBox(QStringLiteral("Beispiel"), this);
    gbBeispiel->setObjectName(QStringLiteral("gbBeispiel"));
    auto *bsp = new QVBoxLayout(gbBeispiel);
    lBeispiel = new QLabel(QStringLiteral("AaBbYyZz"), gbBeispiel);
    lBeispiel->setObjectName(QStringLiteral("lBeispiel"));
    lBeispiel->setAlignment(Qt::AlignCenter);
    // The fixed size keeps a large sample font, say 72 points, from enlarging the dialog; text
    // that does not fit is cut off.
    lBeispiel->setFixedSize(Wert2ScreenX(220, false, eFontFaktorUndef),
                            Wert2ScreenX(80, false, eFontFaktorUndef));
    // Without this the label would not paint the white background that zeigeBeispiel sets in its
    // palette.
    lBeispiel->setAutoFillBackground(true);
    bsp->addWidget(lBeispiel, 0, Qt::AlignCenter);
    mitte->addWidget(gbBeispiel, 1);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    BitBtnOK = new TqvBitBtn(this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setText(QStringLiteral("OK"));
    BitBtnOK->setDefault(true);
    BitBtnAbbrechen = new TqvBitBtn(this);
    BitBtnAbbrechen->setObjectName(QStringLiteral("BitBtnAbbrechen"));
    BitBtnAbbrechen->setText(QStringLiteral("Abbrechen"));
    // Cancel carries its result on the button. OK has none here, because beiOK must check the
    // input before it sets mrOk.
    BitBtnAbbrechen->setModalResult(mrCancel);
    BitBtnAbbrechen->setCancel(true);
    for (TqvBitBtn *b : {BitBtnOK, BitBtnAbbrechen}) {
        b->setMinimumWidth(Wert2ScreenX(90, false, eFontFaktorUndef));
        knoepfe->addWidget(b);
    }
    haupt->addLayout(knoepfe);
    // The dialog keeps to the size its layout asks for, so it shrinks when DatenInForm hides the
    // effects, and the user cannot resize it.
    haupt->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtnOK, &QPushButton::clicked, this, [this] { beiOK(); });
    connect(eSchriftart, &QComboBox::currentTextChanged, this, [this] { zeigeBeispiel(); });
    connect(cbSchriftschnitt, &QComboBox::currentIndexChanged, this, [this] { zeigeBeispiel(); });
    connect(eGroesse, &QComboBox::currentTextChanged, this, [this] { zeigeBeispiel(); });
    connect(cbDurchgestrichen, &QCheckBox::toggled, this, [this] { zeigeBeispiel(); });
    connect(cbUnterstrichen, &QCheckBox::toggled, this, [this] { zeigeBeispiel(); });
    connect(cbFarbe, &QComboBox::currentIndexChanged, this, [this] { zeigeBeispiel(); });
}

// Both sides are compared after ColorToRGB, so two values that stand for the same RGB colour find
// the same entry. Entries added earlier are searched too, so passing the same custom colour twice
// adds it only once.
void TSchriftDialogForm::waehleFarbe(uint32_t farbe)
{
    const uint32_t rgb = ToGrafik::ColorToRGB(farbe);
    for (int i = 0; i < cbFarbe->count(); ++i) {
        if (ToGrafik::ColorToRGB(cbFarbe->itemData(i).toUInt()) == rgb) {
            cbFarbe->setCurrentIndex(i);
            return;
        }
    }
    // A colour outside the list stays choosable as it came.
    cbFarbe->addItem(farbFeld(farbe), QStringLiteral("Benutzerdefiniert"), farbe);
    cbFarbe->setCurrentIndex(cbFarbe->count() - 1);
}

// Setting the controls already triggers zeigeBeispiel while m_mitFarbe and the other members still
// hold old values. The call at the end, after they are set, is what makes the sample right.
void TSchriftDialogForm::DatenInForm(const TSchriftDialogRec &r)
{
    eSchriftart->setCurrentText(r.fontname);
    int schnitt = 0;
    // Only bold and italic count here. Bold with underline is masked to bold and gives index 2,
    // "Fett"; the four entries cover every combination of the two bits.
    for (int i = 0; i < 4; ++i)
        if (kSchnitte[i] == (r.fontstyle & (fsBold | fsItalic)))
            schnitt = i;
    cbSchriftschnitt->setCurrentIndex(schnitt);
    eGroesse->setCurrentText(QString::number(r.fontsize));
    cbDurchgestrichen->setChecked(r.fontstyle & fsStrikeOut);
    cbUnterstrichen->setChecked(r.fontstyle & fsUnderline);
    waehleFarbe(r.fontcolor);
    m_mitFarbe = r.MitFarbe;
    m_farbe = r.fontcolor;
    gbEffekte->setVisible(r.MitFarbe);
    // With the effects hidden the user can't see these two bits, so they are kept aside and
    // DatenAusForm puts them back unchanged. With the effects shown the check boxes hold them.
    m_verborgeneEffekte = r.MitFarbe ? 0 : TFontStyles(r.fontstyle & (fsUnderline | fsStrikeOut));
    zeigeBeispiel();
}

// Returns the number even when it is out of range, so callers must look at ok: "1638" passes,
// "1639" gives 1639 with ok false, and "abc" gives 0 with ok false.
int32_t TSchriftDialogForm::groesse(bool &ok) const
{
    const int32_t g = eGroesse->currentText().trimmed().toInt(&ok);
    ok = ok && g >= MinGroesse && g <= MaxGroesse;
    return g;
}

// Expects r to hold the caller's present values, because some fields are left alone: the size when
// the typed one is invalid, and the colour when the effects are hidden or the RGB value is the
// same.
void TSchriftDialogForm::DatenAusForm(TSchriftDialogRec &r) const
{
    r.fontname = eSchriftart->currentText().trimmed();
    bool ok = false;
    const int32_t g = groesse(ok);
    if (ok)
        r.fontsize = g;
    // A combo box without a selection reports index -1; it is read as 0, the plain style.
    TFontStyles stil = kSchnitte[std::max(0, cbSchriftschnitt->currentIndex())];
    if (m_mitFarbe) {
        if (cbDurchgestrichen->isChecked())
            stil |= fsStrikeOut;
        if (cbUnterstrichen->isChecked())
            stil |= fsUnderline;
        const uint32_t farbe = cbFarbe->currentData().toUInt();
        // The caller's value stays as it was when only the same colour was confirmed.
        if (ToGrafik::ColorToRGB(farbe) != ToGrafik::ColorToRGB(r.fontcolor))
            r.fontcolor = farbe;
    } else {
        stil |= m_verborgeneEffekte;
    }
    r.fontstyle = stil;
}

void TSchriftDialogForm::zeigeBeispiel()
{
    QFont f(eSchriftart->currentText().trimmed());
    bool ok = false;
    const int32_t g = groesse(ok);
    // While a size is being typed the field may be empty or out of range. The sample then uses 9
    // points, since QFont accepts only sizes above zero.
    f.setPointSize(ok ? g : 9);
    const TFontStyles stil = kSchnitte[std::max(0, cbSchriftschnitt->currentIndex())];
    f.setBold(stil & fsBold);
    f.setItalic(stil & fsItalic);
    const bool effekte = m_mitFarbe;
    // With hidden effects the sample shows the caller's own underline, strike-out and colour, not
    // the state of the invisible controls.
    f.setStrikeOut(effekte ? cbDurchgestrichen->isChecked() : (m_verborgeneEffekte & fsStrikeOut));
    f.setUnderline(effekte ? cbUnterstrichen->isChecked() : (m_verborgeneEffekte & fsUnderline));
    lBeispiel->setFont(f);
    QPalette p = lBeispiel->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, effekte ? ToGrafik::ZuQColor(cbFarbe->currentData().toUInt())
                                             : ToGrafik::ZuQColor(m_farbe));
    lBeispiel->setPalette(p);
}

// Checks the name first, then the size. The first failure is reported, puts the focus on its field
// and leaves the dialog open with the input intact.
void TSchriftDialogForm::beiOK()
{
    if (eSchriftart->currentText().trimmed().isEmpty()) {
        oMessages().qvFehler(QStringLiteral("Bitte wählen Sie eine Schriftart."));
        eSchriftart->setFocus();
        return;
    }
    bool ok = false;
    groesse(ok);
    if (!ok) {
        oMessages().qvFehler(
            QStringLiteral("Die Schriftgröße muss eine ganze Zahl von %1 bis %2 sein.")
                .arg(MinGroesse)
                .arg(MaxGroesse));
        eGroesse->setFocus();
        return;
    }
    setModalResult(mrOk);
}
