/*
 * Implements a push button that paints itself and takes caption, glyph, modal result and default
 * role from a table of kinds. setQvKind copies a table row into the button, the event handlers
 * keep the hover and press flags, and paintEvent lays background, edge, glyph with caption and
 * focus frame over each other according to them. Click is reached through the button's own
 * connection to clicked, or straight from mousePressEvent when the press belongs to the menu; it
 * asks for help, closes the form, opens the menu or sets the form's modal result. Whether anyone
 * else listens to clicked separates a split button from a pure menu button.
 */
#include "ui/qvBitBtn.h"

#include "base/Sprache.h"
#include "base/oMessages.h"
#include "ui/qvForm.h"
#include "ui/BtnBilder.h"
#include "ui/Grafik.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>
#include <array>

namespace {

// clang-format off
const TqvBitBtnKindZeile kindTabelle[qvBitBtnKindAnzahl] = {
    {"bkCustom", "", nullptr, mrNone},
    {"bkOK", "QVBBOK", u"OK", mrOk},
    {"bkCancel", "QVBBCANCEL", u"Abbrechen", mrCancel},
    {"bkHelp", "QVBBHELP", u"&Hilfe", mrNone},
    {"bkYes", "QVBBYES", u"&Ja", mrYes},
    {"bkNo", "QVBBNO", u"&Nein", mrNo},
    {"bkClose", "QVBBCLOSE", u"&Schließen", mrNone},
    {"bkAbort", "QVBBABORT", u"Abbruch", mrAbort},
    {"bkRetry", "QVBBRETRY", u"&Wiederholen", mrRetry},
    {"bkIgnore", "QVBBIGNORE", u"&Ignorieren", mrIgnore},
    {"bkAll", "QVBBALL", u"&Alles", mrAll},
    {"bkWeiter", "QVBBWEITER", u"&Weiter", mrWeiter},
    {"bkZurueck", "QVBBZURUECK", u"&Zurück", mrZurueck},
    {"bkEdit", "QVBBEDIT", u"&Eigenschaften", mrEdit},
    {"bkUebernahme", "QVBBUEBERNAHME", u"&Übernehmen", mrOk},
    {"bkDruck", "QVBBDRUCK", u"&Drucken", mrNone},
    {"bkNeu", "QVBBNEU", u"&Neu", mrNone},
    {"bkAendern", "QVBBAENDERN", u"&Ändern", mrNone},
    {"bkLoeschen", "QVBBLOESCHEN", u"&Löschen", mrNone},
    {"bkZusatz", "QVBBZUSATZ", u"&Zusatz-|funktionen", mrNone},
    {"bkSuche", "QVBBSUCHE", u"&erweiterte|Suche", mrNone},
    {"bkStat", "QVBBSTAT", u"&Statistik", mrNone},
    {"bkGHelp", "QVBBGHELP", u"&Hilfe", mrNone},
    {"bkGClose", "QVBBGCLOSE", u"&Schließen", mrNone},
    {"bkGDruck", "QVBBGDRUCK", u"&Drucken", mrNone},
    {"bkGNeu", "QVBBGNEU", u"&Neu", mrNone},
    {"bkGAendern", "QVBBGAENDERN", u"&Ändern", mrNone},
    {"bkGLoeschen", "QVBBGLOESCHEN", u"&Löschen", mrNone},
    {"bkGSuche", "QVBBGSUCHE", u"&erweiterte Suche", mrNone},
    {"bkGEinlesen", "QVBBGEINLESEN", u"&Einlesen", mrNone},
    {"bkOption", "QVBBOPTION", u"&Optionen", mrNone},
    {"bkGOption", "QVBBGOPTION", u"&Optionen", mrNone},
    {"bkGHistory", "QVBBGHISTORY", u"&History", mrNone},
    {"bkGAuswahlblau", "QVBBGAUSWAHLBLAU", u"&Auswahl", mrNone},
    {"bkGZF", "QVBBGZF", u"&ZF", mrNone},
    {"bkGExport", "QVBBGEXPORT", u"&Export", mrNone},
    {"bkExport", "QVBBEXPORT", u"&Export", mrNone},
    {"bkGMoveLR", "QVBBGMOVELR", u"&Verschieben", mrNone},
    {"bkGCopyLR", "QVBBGCOPYLR", u"&Kopieren", mrNone},
    {"bkGKopie", "QVBBGKOPIE", u"&Kopie", mrNone},
    {"bkGAmpelgelb", "QVBBGAMPELGELB", u"Warte", mrNone},
    {"bkGAmpelrot", "QVBBGAMPELROT", u"Stop", mrNone},
    {"bkGAmpelgruen", "QVBBGAMPELGRUEN", u"&QSO auflisten", mrNone},
    {"bkGListe", "QVBBGLISTE", u"&Liste", mrNone},
    {"bkGTabelle", "QVBBGTABELLE", u"&Tabelle", mrNone},
    {"bkGStatistik", "QVBBGSTATISTIK", u"&Statistik", mrNone},
    {"bkGMatrix", "QVBBGMATRIX", u"&Matrix", mrNone},
    {"bkGStart", "QVBBGSTART", u"&Start", mrNone},
    {"bkGDiagramm", "QVBBGDIAGRAMM", u"&Diagramm", mrNone},
    {"bkGHTML", "QVBBGHTML", u"&HTML", mrNone},
    {"bkHTML", "QVBBHTML", u"&HTML", mrNone},
    {"bkGKarte", "QVBBGKARTE", u"&Karte", mrNone},
    {"bkGLabel", "QVBBGLABEL", u"&QSL-Label", mrNone},
    {"bkKSchliessen", "QVBBKSCHLIESSEN", u"", mrNone},
    {"bkKZurueck", "QVBBKZURUECK", u"", mrNone},
    {"bkKVorwaerts", "QVBBKVORWAERTS", u"", mrNone},
    {"bkKAbbruch", "QVBBKABBRUCH", u"", mrNone},
    {"bkKReset", "QVBBKRESET", u"", mrNone},
    {"bkKFAV", "QVBBKFAV", u"", mrNone},
    {"bkKOption", "QVBBKOPTION", u"", mrNone},
    {"bkKEditDown", "QVBBKEDITDOWN", u"", mrNone},
    {"bkKEditUp", "QVBBKEDITUP", u"", mrNone},
    {"bkGAuswahlblauAlle", "", nullptr, mrNone},
    {"bkGAuswahlKeine", "", nullptr, mrNone},
    {"bkSpeichernAlsDatei", "QVBBEXPORT", nullptr, mrNone},
    {"bkExportEMail", "QVBBEXPORT", nullptr, mrNone},
    {"bkExportWeb", "QVBBEXPORT", nullptr, mrNone},
    {"bkGAuswahlrot", "", nullptr, mrNone},
    {"bkGAuswahlrotAlle", "", nullptr, mrNone},
    {"bkGSpalten", "QVBBGOPTION", nullptr, mrNone},
    {"bkGDruckvorschau", "", nullptr, mrNone},
    {"bkGExportEMail", "", nullptr, mrNone},
    {"bkGSat", "", nullptr, mrNone},
    {"bkGReset", "", nullptr, mrNone},
    {"bkGZurueck", "", nullptr, mrNone},
    {"bkGUhrzeit", "", nullptr, mrNone},
    {"bkGNotiz", "", nullptr, mrNone},
    {"bkGCallbook", "", nullptr, mrNone},
    {"bkGLex", "", nullptr, mrNone},
    {"bkGSpeichern", "", nullptr, mrNone},
    {"bkSpeichern", "", nullptr, mrNone},
    {"bkKClose", "", nullptr, mrNone},
    {"bkKClose12", "", nullptr, mrNone},
    {"bkGF11", "", nullptr, mrNone},
    {"bkUhrzeit", "", nullptr, mrNone},
    {"bkSAT", "", nullptr, mrNone},
    {"bkCallbook", "", nullptr, mrNone},
    {"bkLabel", "", nullptr, mrNone},
    {"bkTabelle", "", nullptr, mrNone},
    {"bkF11", "", nullptr, mrNone},
    {"bkReset", "", nullptr, mrNone},
    {"bkKarte", "", nullptr, mrNone},
    {"bkNotiz", "", nullptr, mrNone},
    {"bkListe", "", nullptr, mrNone},
    {"bkGRundeNeu", "", nullptr, mrNone},
    {"bkGRundeAendern", "", nullptr, mrNone},
    {"bkGRundeAbmelden", "", nullptr, mrNone},
    {"bkGRundeAlleabmelden", "", nullptr, mrNone},
    {"bkGQSLsetzen", "", nullptr, mrNone},
    {"bkGweitereFunktionen", "", nullptr, mrNone},
    {"bkweitereFunktionen", "", nullptr, mrNone},
    {"bkAward", "", nullptr, mrNone},
    {"bkGAward", "", nullptr, mrNone},
    {"bkGBackup", "", nullptr, mrNone},
    {"bkGRestore", "", nullptr, mrNone},
    {"bkGAutorestore", "", nullptr, mrNone},
    {"bkKHilfe", "", nullptr, mrNone},
    {"bkKNeu", "", nullptr, mrNone},
    {"bkKLoeschen", "", nullptr, mrNone},
    {"bkKDatum", "", nullptr, mrNone},
    {"bkKUhrzeit", "", nullptr, mrNone},
    {"bkKSpeichern", "", nullptr, mrNone},
    {"bkKUebernahme", "", nullptr, mrNone},
    {"bkKAuswahl", "", nullptr, mrNone},
    {"bkKDocAuswahl", "", nullptr, mrNone},
    {"bkKWeblink", "", nullptr, mrNone},
    {"bkGAktivieren", "", nullptr, mrNone},
    {"bkAktivieren", "", nullptr, mrNone},
    {"bkGhaken1blau", "", nullptr, mrNone},
    {"bkhaken1blau", "", nullptr, mrNone},
    {"bkGhaken1rot", "", nullptr, mrNone},
    {"bkhaken1rot", "", nullptr, mrNone},
    {"bkGhaken1gruen", "", nullptr, mrNone},
    {"bkHaken1gruen", "", nullptr, mrNone},
    {"bkGhaken3blau", "", nullptr, mrNone},
    {"bkhaken3blau", "", nullptr, mrNone},
    {"bkGhaken3rot", "", nullptr, mrNone},
    {"bkhaken3rot", "", nullptr, mrNone},
    {"bkGhaken3gruen", "", nullptr, mrNone},
    {"bkHaken3gruen", "", nullptr, mrNone},
    {"bkGAbgleich", "", nullptr, mrNone},
    {"bkAbgleich", "", nullptr, mrNone},
    {"bkHome", "", nullptr, mrNone},
    {"bkGHome", "", nullptr, mrNone},
    {"bkGArchiv", "", nullptr, mrNone},
    {"bkArchiv", "", nullptr, mrNone},
    {"bkCluster", "", nullptr, mrNone},
    {"bkUpload", "", nullptr, mrNone},
    {"bkGUpload", "", nullptr, mrNone},
    {"bkDownload", "", nullptr, mrNone},
    {"bkGDownload", "", nullptr, mrNone},
    {"bkInfo", "", nullptr, mrNone},
    {"bkGInfo", "", nullptr, mrNone},
    {"bkKZoom", "", nullptr, mrNone},
    {"bkGKarteWelt", "", nullptr, mrNone},
    {"bkGKarteEU", "", nullptr, mrNone},
    {"bkGStatErweitert", "", nullptr, mrNone},
    {"bkDNLog", "", nullptr, mrNone},
    {"bkGDNLog", "", nullptr, mrNone},
    {"bkGHinzufuegen", "", nullptr, mrNone},
    {"bkGOK", "", nullptr, mrNone},
    {"bkDateiSuchen", "", nullptr, mrNone},
    {"bkGDateiSuchen", "", nullptr, mrNone},
    {"bkOrdnerSuchen", "", nullptr, mrNone},
    {"bkGOrdnerSuchen", "", nullptr, mrNone},
    {"bkEinlesen", "", nullptr, mrNone},
    {"bkKopie", "", nullptr, mrNone},
    {"bkkKopie", "", nullptr, mrNone},
    {"bkkPfeilschwarz", "", nullptr, mrNone},
    {"bkGNetzwerk", "", nullptr, mrNone},
    {"bkGSlide", "", nullptr, mrNone},
    {"bkSlide", "", nullptr, mrNone},
    {"bkkSlide", "", nullptr, mrNone},
    {"bkGvor", "", nullptr, mrNone},
    {"bkVor", "", nullptr, mrNone},
    {"bkkVor", "", nullptr, mrNone},
    {"bkGzur", "", nullptr, mrNone},
    {"bkZur", "", nullptr, mrNone},
    {"bkkZur", "", nullptr, mrNone},
    {"bkGPause", "", nullptr, mrNone},
    {"bkPause", "", nullptr, mrNone},
    {"bkkPause", "", nullptr, mrNone},
    {"bkGStop", "", nullptr, mrNone},
    {"bkStop", "", nullptr, mrNone},
    {"bkkStop", "", nullptr, mrNone},
    {"bkGLupe", "", nullptr, mrNone},
    {"bkLupe", "", nullptr, mrNone},
    {"bkqslvaendern", "", nullptr, mrNone},
    {"bkqslvansicht32", "", nullptr, mrNone},
    {"bkqslvingruppe32", "", nullptr, mrNone},
    {"bkqslvausgruppe32", "", nullptr, mrNone},
    {"bkqslvgruppeneu32", "", nullptr, mrNone},
    {"bkqslvloeschen32", "", nullptr, mrNone},
    {"bkqslvneu32", "", nullptr, mrNone},
    {"bkqslvslide32", "", nullptr, mrNone},
    {"bkLeuchtpunktgrau", "", nullptr, mrNone},
    {"bkLeuchtpunktGruen", "", nullptr, mrNone},
    {"bkLeuchtpunktHellgruen", "", nullptr, mrNone},
    {"bkLeuchtpunktRot", "", nullptr, mrNone},
    {"bkLeuchtstrichgrau", "", nullptr, mrNone},
    {"bkLeuchtstrichGruen", "", nullptr, mrNone},
    {"bkLeuchtstrichRot", "", nullptr, mrNone},
    {"bkLeuchtpunktGelb", "", nullptr, mrNone},
    {"bkGEQSLFotobox", "", nullptr, mrNone},
    {"bkkLupeRechts", "", nullptr, mrNone},
    {"bkkOK", "", nullptr, mrNone},
};
// clang-format on

} // namespace

// The kind's value is the index, so the table must keep the order of the enumeration. A value
// outside it gets the row of bkCustom, and the reference is valid for any input.
const TqvBitBtnKindZeile &qvBitBtnKindZeile(TqvBitBtnKind k)
{
    const int32_t i = int32_t(k);
    return kindTabelle[i >= 0 && i < qvBitBtnKindAnzahl ? i : 0];
}

QString qvBitBtnKindName(TqvBitBtnKind k)
{
    return QString::fromLatin1(qvBitBtnKindZeile(k).name);
}

// Loads a kind's strip at the first request and keeps it until the program ends, so the returned
// reference stays usable. A kind without a bitmap name yields a null image. The cache has no lock
// and belongs to the GUI thread.
const QImage &KindBitmap(TqvBitBtnKind k)
{
    static std::array<QImage, qvBitBtnKindAnzahl> bitmaps;
    static std::array<bool, qvBitBtnKindAnzahl> geladen{};
    const int32_t i = int32_t(k);
    // Entry 0 belongs to bkCustom, which names no bitmap, so this is a null image.
    if (i < 0 || i >= qvBitBtnKindAnzahl)
        return bitmaps[0];
    if (!geladen[size_t(i)]) {
        // Marked before loading, so that a kind without a picture is not looked up again at each
        // call.
        geladen[size_t(i)] = true;
        const QString name = QString::fromLatin1(kindTabelle[i].bitmap);
        if (!name.isEmpty()) {
            const QString kind = QString::fromLatin1(kindTabelle[i].name);
            // The size follows from the prefix, with regard to case: bkGNeu gets 32, bkKReset 15,
            // bkNeu 24. Only the letters count: bkKarte also begins with bkK and would be loaded
            // at 15 if its row named a bitmap.
            const int32_t groesse = kind.startsWith(QLatin1String("bkG"))   ? 32
                                    : kind.startsWith(QLatin1String("bkK")) ? 15
                                                                            : 24;
            bitmaps[size_t(i)] = kindStreifen(name, groesse);
        }
    }
    return bitmaps[size_t(i)];
}

int &TqvBitBtn::FormLaden::tiefe()
{
    // One counter for the whole process, handed out by reference so that FormLaden can change it.
    static int t = 0;
    return t;
}

// No help files come with the program: every help request gets the same notice.
qdbase::Seam<void(int32_t)> TqvBitBtn::HilfeOeffnen([](int32_t) {
    oMessages().qvHinweis(Sprachtext(QStringLiteral("Hilfe")), QString(),
                          Sprachtext(QStringLiteral("Für Qardisto ist keine Hilfe installiert.")),
                          false);
});

TqvBitBtn::TqvBitBtn(QWidget *parent)
    : QPushButton(parent), FGlyph(std::make_unique<TButtonGlyph>())
{
    // The glyph reports its changes here. The callback holds this, which is why the destructor
    // takes it away again.
    FGlyph->OnChange = [this] { update(); };
    // Qt switches this on for buttons in a QDialog, and such a button becomes the default one as
    // soon as it has the focus. Here the kind assigns that role.
    setAutoDefault(false);
    // Without tracking, move events arrive only while a mouse button is held, and mouseMoveEvent
    // could not notice the hovering.
    setMouseTracking(true);
    resize(width(), 35);
    // Must remain the only connection the button makes to clicked itself, because hatOnClick
    // subtracts exactly one.
    connect(this, &QPushButton::clicked, this, &TqvBitBtn::beiKlick);
}

TqvBitBtn::~TqvBitBtn()
{
    // The glyph is destroyed after this body; a change it reported then would call update on a
    // button that is already being taken down.
    FGlyph->OnChange = nullptr;
}

// The parent owns the new button as its child; without a parent the caller does.
TqvBitBtn *TqvBitBtn::neu(QWidget *parent, const QString &name, TqvBitBtnKind kind)
{
    auto *b = new TqvBitBtn(parent);
    b->setObjectName(name);
    b->setQvKind(kind);
    return b;
}

TqvBitBtn *TqvBitBtn::neu(QWidget *parent, const QString &name, TqvBitBtnKind kind,
                          const QString &text)
{
    // The kind comes first, so that the given text replaces the kind's caption.
    TqvBitBtn *b = neu(parent, name, kind);
    b->setText(text);
    return b;
}

// A glyph assigned through setGlyph turns the button into a custom one for callers, though FqvKind
// keeps the kind. Click goes by this answer, so a bkClose button with such a glyph is not handled
// as a closing button there.
TqvBitBtnKind TqvBitBtn::qvKind() const
{
    if (FqvKind != TqvBitBtnKind::bkCustom && FModifiedGlyph)
        return TqvBitBtnKind::bkCustom;
    return FqvKind;
}

void TqvBitBtn::setQvKind(TqvBitBtnKind kind)
{
    // Compares with the stored kind and not with qvKind(), so assigning the same kind again does
    // not bring its glyph back after setGlyph.
    if (kind == FqvKind)
        return;
    // A change to bkCustom leaves caption, glyph, modal result and default role as the previous
    // kind set them.
    if (kind != TqvBitBtnKind::bkCustom) {
        // Called with false as well, so a button that changes from bkOK to bkNeu gives up the
        // default role.
        setDefault(kind == TqvBitBtnKind::bkOK || kind == TqvBitBtnKind::bkYes ||
                   kind == TqvBitBtnKind::bkUebernahme);
        m_cancel = kind == TqvBitBtnKind::bkCancel || kind == TqvBitBtnKind::bkNo;
        const TqvBitBtnKindZeile &zeile = qvBitBtnKindZeile(kind);
        // While FormLaden is active a caption that is already there wins; otherwise the kind's
        // caption replaces it. A null caption, as for bkGReset, leaves the text alone, but an
        // empty one, as for bkKReset, clears it.
        if (zeile.caption && !(FormLaden::aktiv() && !text().isEmpty()))
            setText(QString::fromUtf16(zeile.caption));
        const TqvBitBtnKind alt = FqvKind;
        // Takes the first kind other than bkCustom; later kinds do not overwrite it here.
        if (FqvKindVx5 == TqvBitBtnKind::bkCustom)
            FqvKindVx5 = kind;
        m_modalResult = zeile.modalResult;
        // Goes to the glyph directly, since the button's own setGlyph would mark it as modified
        // and qvKind would answer bkCustom.
        FGlyph->setGlyph(KindBitmap(kind));
        FGlyph->setNumGlyphs(2);
        FModifiedGlyph = false;
        // A kind changed at run time: the previous kind's picture makes way for the new one's.
        if (alt != TqvBitBtnKind::bkCustom && !fImageNormal.isNull()) {
            // Cleared before the search, so that a kind without a picture family does not keep the
            // old pictures but shows the strip set above. Buttons that had no normal picture do
            // not come here and stay with the strip.
            fImageNormal = QImage();
            fImageDisabled = QImage();
            if (const BildFamilie *f = bildFamilie(kind))
                SetzeButtonBilder(this, false, buttonPicture(QString::fromLatin1(f->normal)),
                                  buttonPicture(QString::fromLatin1(f->kontrast)),
                                  f->blau ? buttonPicture(QString::fromLatin1(f->blau))
                                          : QImage());
        }
    }
    FqvKind = kind;
    update();
}

void TqvBitBtn::setGlyph(const QImage &strip)
{
    FGlyph->setGlyph(strip);
    // Holds until setQvKind assigns a different kind other than bkCustom.
    FModifiedGlyph = true;
    update();
}

void TqvBitBtn::setNumGlyphs(int32_t n)
{
    // Four pictures at most: 7 becomes 4.
    if (n > 4)
        n = 4;
    if (n != FGlyph->NumGlyphs()) {
        FGlyph->setNumGlyphs(n);
        update();
    }
}

void TqvBitBtn::SetLayout(TButtonLayout l)
{
    if (l != FLayout) {
        FLayout = l;
        update();
    }
}

void TqvBitBtn::setMargin(int32_t m)
{
    // -1 is the lowest value taken and leaves the placing to the glyph layout; noetigeBreite then
    // reckons with 6 pixels on each side. Anything lower is ignored and the old margin stays.
    if (m >= -1 && m != FMargin) {
        FMargin = m;
        update();
    }
}

void TqvBitBtn::setSpacing(int32_t s)
{
    if (s != FSpacing) {
        FSpacing = s;
        update();
    }
}

void TqvBitBtn::SetStyle(TButtonStyle s)
{
    if (s != FStyle) {
        FStyle = s;
        update();
    }
}

// Ownership of the menu does not pass to the button. With a menu the button also gets an arrow, a
// wider size hint and another treatment of mouse presses.
void TqvBitBtn::setQvMenue(QMenu *m)
{
    FqvMenue = m;
    update();
}

// Only the look changes: at rest the button is painted as disabled, while Qt still regards it as
// enabled and delivers its events.
void TqvBitBtn::setQvDeaktiviert(bool b)
{
    FqvDeaktiviert = b;
    update();
}

void TqvBitBtn::setQvnichtTransparent(bool b)
{
    FqvnTransparent = b;
    update();
}

void TqvBitBtn::setQvnichtTransparentColor(uint32_t c)
{
    // Counts only together with FqvnTransparent; 0 stands for no colour of its own, and paintEvent
    // then fills with the palette's button colour.
    FqvnTransparentColor = c;
    update();
}

void TqvBitBtn::setQvnichtTransparentRahmenColor(uint32_t c)
{
    // Any value but 0 makes paintEvent draw a two-pixel frame in this colour, whether or not
    // FqvnTransparent is set.
    FqvnTransparentRahmenColor = c;
    update();
}

void TqvBitBtn::setQvnichtFlat(bool b)
{
    // Counts as hovering in rahmenSchritt: the raised edge then stays while the mouse is
    // elsewhere.
    FqvnFlat = b;
    update();
}

void TqvBitBtn::setQvFlatround(bool b)
{
    FqvFlatround = b;
    update();
}

// Derives the disabled picture from the normal one by dividing the opacity by three: 255 becomes
// 85, 90 becomes 30. Without a normal picture an existing disabled one is left untouched.
void TqvBitBtn::MakeFadedCopy()
{
    if (fImageNormal.isNull())
        return;
    // Asked before the conversion, as the copy no longer tells its origin. Pictures with a palette
    // are converted but not faded.
    const bool palette = fImageNormal.format() == QImage::Format_Indexed8 ||
                         fImageNormal.format() == QImage::Format_Mono ||
                         fImageNormal.format() == QImage::Format_MonoLSB;
    // In this format the colours are not multiplied by alpha, so alpha can be changed alone.
    QImage r = fImageNormal.convertToFormat(QImage::Format_ARGB32);
    if (!palette)
        for (int y = 0; y < r.height(); ++y) {
            auto *z = reinterpret_cast<QRgb *>(r.scanLine(y));
            for (int x = 0; x < r.width(); ++x)
                z[x] = qRgba(qRed(z[x]), qGreen(z[x]), qBlue(z[x]), qAlpha(z[x]) / 3);
        }
    fImageDisabled = r;
}

void TqvBitBtn::setImageNormal(const QImage &img)
{
    fImageNormal = img;
    MakeFadedCopy();
    repaint();
}

void TqvBitBtn::setImageDown(const QImage &img)
{
    FImageDown = img;
    repaint();
}

void TqvBitBtn::setImageOver(const QImage &img)
{
    fImageOver = img;
    repaint();
}

// The list is not owned and may be null. Name and list may come in either order: a name set
// earlier is looked up here, one set later in setImageName. Without a name ImageIndex keeps its
// value.
void TqvBitBtn::setImages(TBildListe *liste)
{
    m_images = liste;
    FGlyph->setImages(liste);
    if (liste && !m_imageName.isEmpty())
        ImageIndex = liste->IndexOf(m_imageName);
    FGlyph->FImageIndex = ImageIndex;
    update();
}

void TqvBitBtn::setImageName(const QString &name)
{
    m_imageName = name;
    // -1 stands for no picture; without a list the name waits for setImages.
    ImageIndex = m_images ? m_images->IndexOf(name) : -1;
    FGlyph->FImageIndex = ImageIndex;
    update();
}

// Fits the width to the caption plus n pixels. The text width noted by the last painting is
// preferred; before that the caption is measured here. With a noted width of 60, n = 20, the glyph
// on the left and a spacing of 4 the result is 60 + 20 + 4 + 24 = 108.
void TqvBitBtn::setQvAutoWidth(int32_t n)
{
    QString t = text();
    // A single ampersand only marks the shortcut letter and takes no room. If a doubled one
    // occurs, the text is measured as it stands.
    if (t.contains(QLatin1Char('&')) && !t.contains(QStringLiteral("&&")))
        t.remove(QLatin1Char('&'));
    QString zweite;
    bool zweiZeilen = false;
    // The bar separates two lines: "&Zusatz-|funktionen" is measured as "Zusatz-" and
    // "funktionen", and the wider one counts.
    const auto strich = t.indexOf(QLatin1Char('|'));
    if (strich >= 0) {
        zweite = t.mid(strich + 1);
        t = t.left(strich);
        zweiZeilen = true;
    }
    int32_t w = 0;
    if (n > 0 && qvTextWidth > 1) {
        w = qvTextWidth + n;
    } else if (n > 0) {
        // In a window of another type nothing is measured, and w stays 0 until the additions
        // below.
        auto *form = qobject_cast<TqvForm *>(window());
        if (form) {
            QFont f = form->font();
            // Family and style come from the form, the size from the button. pixelSize is -1 for a
            // font given in points, hence the two ways.
            if (font().pixelSize() > 0)
                f.setPixelSize(font().pixelSize());
            else
                f.setPointSizeF(font().pointSizeF());
            const QFontMetrics fm(f);
            w = fm.horizontalAdvance(t) + n;
            if (zweiZeilen)
                w = std::max(w, int32_t(fm.horizontalAdvance(zweite)) + n);
            // Room for the arrow. In the branch above it is already part of qvTextWidth, where
            // paintEvent adds the same 12.
            if (FqvMenue)
                w += 12;
        }
    }
    if (FLayout == TButtonLayout::blGlyphLeft)
        w += FSpacing + 24;
    // The button becomes at least as wide as the picture plus n, otherwise n is added once more.
    // With a picture of 24 and n = 20, a w of 30 becomes 44 and a w of 80 becomes 100.
    if (fImageNormal.width() > 0)
        w = w < fImageNormal.width() + n ? fImageNormal.width() + n : w + n;
    if (w != width()) {
        resize(w, height());
        update();
    }
}

bool TqvBitBtn::IsFocused() const
{
    // The focused button, or the default one while no other button has the focus.
    const QWidget *fokus = window()->focusWidget();
    if (fokus == this)
        return true;
    // The cast gives null for a text field as well as for no focus at all, and in both cases the
    // default button keeps its mark.
    return isDefault() && !qobject_cast<const QAbstractButton *>(fokus);
}

// True once somebody outside has connected to clicked. A button with a menu is then split: its
// right end opens the menu, the rest works as a button.
bool TqvBitBtn::hatOnClick() const
{
    // The button's own handler is the first receiver.
    return receivers(SIGNAL(clicked(bool))) > 1;
}

// The order is the rule: really disabled beats pressed, and pressed beats FqvDeaktiviert, so a
// button that only looks disabled still shows the press.
TButtonState TqvBitBtn::zustand(bool gedrueckt) const
{
    if (!isEnabled())
        return TButtonState::bsDisabled;
    if (gedrueckt)
        return TButtonState::bsDown;
    if (FqvDeaktiviert)
        return TButtonState::bsDisabled;
    return TButtonState::bsUp;
}

// Picture for the present state, with the normal one standing in for missing ones. The result
// refers to a member and holds until that picture is set anew.
const QImage &TqvBitBtn::aktuellesBild(bool gedrueckt) const
{
    if (gedrueckt && !FImageDown.isNull())
        return FImageDown;
    if (fMouseOverControl && isEnabled() && !fImageOver.isNull())
        return fImageOver;
    // Comes before the test for the disabled look, so a button with FqvDeaktiviert shows its
    // normal picture while the mouse is over it.
    if (fMouseOverControl && isEnabled())
        return fImageNormal;
    if (zustand(gedrueckt) == TButtonState::bsDisabled)
        return fImageDisabled.isNull() ? fImageNormal : fImageDisabled;
    return fImageNormal;
}

void TqvBitBtn::PaintArrow(QPainter &p, const QRect &r, bool hot, bool split)
{
    if (OhnePfeil)
        return;
    const QPen alt = p.pen();
    const QColor schrift = palette().color(QPalette::ButtonText);
    QColor farbe = schrift;
    // Only pure black and pure white captions change the arrow's colour under the mouse, to blue
    // and light grey; other colours stay.
    if (hot) {
        if (schrift.rgb() == qRgb(0, 0, 0))
            farbe = QColor(0, 0, 255);
        else if (schrift.rgb() == qRgb(255, 255, 255))
            farbe = QColor(0xC0, 0xC0, 0xC0);
    }
    p.setPen(QPen(farbe, 1));
    const int32_t rechts = r.x() + r.width();
    const int32_t unten = r.y() + r.height();
    // Five rows of 9, 7, 5, 3 and 1 pixels form a triangle pointing down. In a split button that
    // ends at x = 100 the first row runs from 88 to 96 and the last is the pixel at 92; it is
    // centred in height, whereas without a split it starts 6 pixels below the top.
    for (int32_t i = 0; i < 5; ++i) {
        int32_t y, x1, x2;
        if (split) {
            y = r.y() + (unten - r.y()) / 2 - 2 + i;
            x1 = rechts - 12 + i;
            x2 = rechts - 3 - i;
        } else {
            y = r.y() + 6 + i;
            x1 = rechts - 14 + i;
            x2 = rechts - 5 - i;
        }
        // x2 lies just behind the row, while drawLine paints both end points.
        p.drawLine(x1, y, x2 - 1, y);
    }
    p.setPen(alt);
}

namespace {

// A one-pixel edge on all four sides: raised (light top-left) or sunken.
void kante(QPainter &p, const QRect &r, bool erhaben, const QPalette &pal)
{
    const QColor hell = pal.color(QPalette::Light);
    const QColor dunkel = pal.color(QPalette::Dark);
    const QColor obenLinks = erhaben ? hell : dunkel;
    const QColor untenRechts = erhaben ? dunkel : hell;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(obenLinks);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    // Painted second, this pair also takes the corner pixels at the bottom left and top right.
    p.setPen(untenRechts);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.restore();
}

} // namespace

// Draws the edge and the arrow for the present state; paintEvent calls it twice. A pressed step
// leaves qvwardown set, and the first step after the release is therefore drawn raised even if the
// mouse has gone, then clears the flag.
void TqvBitBtn::rahmenSchritt(QPainter &p, const QRect &r, bool gedrueckt)
{
    const bool mitPfeil = FqvMenue && !OhnePfeil;
    const bool split = FqvMenue && hatOnClick();
    // A press excludes the hot look, so exactly one of raised, sunken and resting applies.
    const bool hot = !gedrueckt && (MMouse || FqvnFlat || qvwardown);
    if (hot || gedrueckt) {
        const bool erhaben = hot;
        if (hot)
            qvwardown = false;
        // Suppresses the edges only; the arrow below is still drawn.
        if (!qvFlatBeiMouseover) {
            if (!FqvMenue) {
                kante(p, r, erhaben, palette());
            } else if (!split) {
                kante(p, r, erhaben, palette());
            } else {
                // The last 17 pixels form the menu part with an edge of its own: in a button 100
                // wide the left part ends at 82 and the menu part covers 83 to 99.
                const int32_t teil = r.x() + r.width() - 17;
                kante(p, QRect(QPoint(r.left(), r.top()), QPoint(teil - 1, r.bottom())), erhaben,
                      palette());
                kante(p, QRect(QPoint(teil, r.top()), r.bottomRight()), erhaben, palette());
            }
        }
        if (FqvMenue)
            PaintArrow(p, r, hot, split);
        if (gedrueckt)
            qvwardown = true;
        return;
    }
    // At rest a button with a caption keeps a thin frame, so that it reads as a button.
    if ((!text().isEmpty() || mitRahmen) && !qvVirtSchrift &&
        zeigehauptuntergrund_startseiten == 0 && !FqvFlatround && !qvFlatBeiMouseover) {
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(palette().color(isEnabled() ? QPalette::Dark : QPalette::Mid));
        // The outline reaches one pixel beyond the given width and height, which would put its
        // right and lower lines outside the button.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.restore();
    }
    if (mitPfeil)
        PaintArrow(p, r, false, split);
}

// Paints the whole button without the base class, so each layer covers those before it and their
// order counts. The state is read once at the start and holds for the full pass.
void TqvBitBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A disabled button must not look hot, so a hover flag left from before is dropped.
    if (!isEnabled())
        MMouse = false;
    const bool gedrueckt = isDown();
    const TButtonState state = zustand(gedrueckt);
    const QRect client = rect();
    QRect r = client;

    // Background: the parent's colour unless the button keeps a colour of its own.
    QWidget *eltern = parentWidget();
    const QColor face = palette().color(QPalette::Button);
    const QColor elternFarbe = eltern ? eltern->palette().color(eltern->backgroundRole()) : face;
    // Without FqvnTransparent pen and brush both take the parent's colour, and the button merges
    // with its surroundings. A button without a parent uses its own face colour.
    QColor stift = !FqvnTransparent && eltern ? elternFarbe : face;
    int stiftBreite = 1;
    if (FqvnTransparentRahmenColor != 0) {
        stift = ToGrafik::ZuQColor(FqvnTransparentRahmenColor);
        stiftBreite = 2;
    }
    QColor pinsel = face;
    if (FqvnTransparent && FqvnTransparentColor != 0)
        pinsel = ToGrafik::ZuQColor(FqvnTransparentColor);
    else if (!FqvnTransparent && eltern)
        pinsel = elternFarbe;
    p.setPen(QPen(stift, stiftBreite));
    // Without a brush only the outline is painted, and what lies beneath the button stays visible.
    if (zeigehauptuntergrund_startseiten != 0)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(pinsel);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (FqvnTransparentRahmenColor != 0) {
        // The two-pixel pen is centred on its line, so at the left and top half of the rectangle
        // above falls outside the button. This second line further in makes the frame visible on
        // all sides.
        const QPoint ecken[] = {{r.left() + 2, r.top() + 2},
                                {r.right() - 1, r.top() + 2},
                                {r.right() - 1, r.bottom() - 1},
                                {r.left() + 2, r.bottom() - 1}};
        p.drawPolygon(ecken, 4);
    }
    p.setBrush(Qt::NoBrush);

    // First pass, beneath the round area and the caption.
    rahmenSchritt(p, r, gedrueckt);

    if (FqvFlatround) {
        p.save();
        if (isEnabled()) {
            p.setBrush(ToGrafik::ZuQColor(zakcolor));
            p.setPen(ToGrafik::ZuQColor(zakcolorRahmen));
        } else {
            p.setBrush(QColor(238, 238, 238));
            p.setPen(QColor(0xC0, 0xC0, 0xC0));
        }
        p.drawRoundedRect(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)), 3, 3);
        p.restore();
    }

    const bool alsStandard = IsFocused();
    // Leaves a pixel for the frame of the focused or default button. The rectangle in client keeps
    // the full size for the focus frame below.
    if (alsStandard)
        r.adjust(1, 1, -1, -1);
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    // The content moves one pixel to the right and down, which makes the press visible.
    if (gedrueckt)
        r.translate(1, 1);

    const QImage bild = qvVirtSchrift ? QImage() : aktuellesBild(gedrueckt);
    const bool mitMenue = FqvMenue && !OhnePfeil;
    const QRect text = FGlyph->Draw(p, r, this->text(), FLayout, FMargin, FSpacing, state, true,
                                    layoutDirection() == Qt::RightToLeft, isDefault(), mitMenue,
                                    !hatOnClick(), FqvDeaktiviert, MMouse, qvKeinWordbreak, bild,
                                    zeigehauptuntergrund_startseiten, this);

    // The round area and the glyph may have covered the first pass; this one puts edge and arrow
    // on top. It uses r as shrunk and shifted by now, not the full area.
    rahmenSchritt(p, r, gedrueckt);
    m_textRect = text;
    // The width that setQvAutoWidth prefers to measuring, including 12 pixels for an arrow.
    qvTextWidth = text.width() + (mitMenue ? 12 : 0);

    // A default button without the focus passes only the second test and gets no dotted frame.
    if (hasFocus() && alsStandard) {
        QRect fokus = client.adjusted(4, 4, -4, -4);
        // In a split button the frame leaves out the 17 pixels of the menu part.
        if (FqvMenue && hatOnClick() && !OhnePfeil)
            fokus.setRight(fokus.right() - 17);
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        p.drawRect(fokus.adjusted(0, 0, -1, -1));
        p.restore();
    }
}

// Width at which caption and picture fit side by side or stacked; both size hints use it as a
// lower limit. Without a visible caption it answers 0, and the hints keep the value from Qt.
int32_t TqvBitBtn::noetigeBreite(QString caption) const
{
    if (caption.isEmpty() || qvVirtSchrift)
        return 0;
    // Real line breaks make the measurement return the widest line.
    caption.replace(QLatin1Char('|'), QLatin1Char('\n'));
    caption.remove(QLatin1Char('\r'));
    QFont f = font();
    // Bold letters are wider, so the default button is measured in bold.
    f.setBold(isDefault());
    // The very wide rectangle prevents wrapping, and the mnemonic flag keeps the ampersand out of
    // the width.
    const int32_t textBreite =
        QFontMetrics(f)
            .boundingRect(QRect(0, 0, 100000, 0), Qt::TextShowMnemonic | Qt::AlignLeft, caption)
            .width();
    int32_t glyph = 0;
    // Only one source counts, in this order: the image list, one cell of the strip, the normal
    // picture.
    if (TBildListe *bilder = FGlyph->Images(); bilder && FGlyph->FImageIndex != -1)
        glyph = bilder->Groesse().width();
    else if (!FGlyph->Glyph().isNull())
        glyph = FGlyph->cellSize().width();
    else if (!fImageNormal.isNull())
        glyph = fImageNormal.width();
    // Rand: the margin on both sides, or a small one where the glyph layout centres.
    const int32_t rand = FMargin >= 0 ? FMargin : 6;
    const bool waagrecht =
        FLayout == TButtonLayout::blGlyphLeft || FLayout == TButtonLayout::blGlyphRight;
    // With no margin set, a picture of 24, a spacing of 4 and a text of 60, side by side needs 12
    // + 24 + 4 + 60 = 100, stacked 12 + 60 = 72. A menu adds 17 and the frames 4, so the first
    // becomes 121.
    int32_t w = waagrecht ? 2 * rand + glyph + (glyph > 0 ? std::max(FSpacing, 0) : 0) + textBreite
                          : 2 * rand + std::max(glyph, textBreite);
    if (FqvMenue && !OhnePfeil)
        w += 17;
    return w + 4; // frame and focus frame
}

QSize TqvBitBtn::sizeHint() const
{
    QSize s = QPushButton::sizeHint();
    s.setWidth(std::max(s.width(), noetigeBreite()));
    return s;
}

QSize TqvBitBtn::minimumSizeHint() const
{
    QSize s = QPushButton::minimumSizeHint();
    // The same limit as in sizeHint, so that a layout does not squeeze the button below its
    // caption.
    s.setWidth(std::max(s.width(), noetigeBreite()));
    return s;
}

void TqvBitBtn::showEvent(QShowEvent *e)
{
    QPushButton::showEvent(e);
    const TButtonState s =
        !isEnabled() || FqvDeaktiviert ? TButtonState::bsDisabled : TButtonState::bsUp;
    // Hands over the indices as they stand at showing, so those assigned after the construction
    // count.
    FGlyph->MakeStateImage(s, FqvDeaktiviert, MMouse, m_images, ImageIndex, DisabledImageIndex,
                           HotImageIndex, PressedImageIndex, SelectedImageIndex);
}

void TqvBitBtn::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        // Renews the faded picture from the current normal one; a disabled picture assigned
        // separately is replaced by it.
        if (!isEnabled())
            MakeFadedCopy();
        // Also ends a press under way: mousePressEvent starts only from bsUp, which returns when
        // the button is enabled.
        FButtonState = isEnabled() ? TButtonState::bsUp : TButtonState::bsDisabled;
        update();
    } else if (e->type() == QEvent::FontChange) {
        update();
    }
    QPushButton::changeEvent(e);
}

void TqvBitBtn::enterEvent(QEnterEvent *e)
{
    // Two flags follow the mouse: MMouse governs edge and glyph, fMouseOverControl the choice of
    // the picture. A disabled button gets only the first, and paintEvent clears it again.
    MMouse = true;
    update();
    if (isEnabled()) {
        emit MouseEnter();
        fMouseOverControl = true;
        repaint();
    }
    QPushButton::enterEvent(e);
}

void TqvBitBtn::leaveEvent(QEvent *e)
{
    MMouse = false;
    update();
    if (isEnabled()) {
        emit MouseLeave();
        fMouseOverControl = false;
        repaint();
    }
    QPushButton::leaveEvent(e);
}

void TqvBitBtn::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    // Makes up for an enter event that came while the button was disabled: once it is enabled, the
    // next movement switches to the hover picture.
    if (pt.x() >= 0 && pt.x() < width() && pt.y() >= 0 && pt.y() <= height() &&
        !fMouseOverControl && !isDown()) {
        fMouseOverControl = true;
        repaint();
    }
    QPushButton::mouseMoveEvent(e);
}

void TqvBitBtn::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && FButtonState == TButtonState::bsUp)
        FButtonState = TButtonState::bsDown;
    // Decided anew at each press, since Click reads the flag to tell the menu part from the rest.
    qvMouseDownInMenue = false;
    if (FqvMenue) {
        if (!hatOnClick()) {
            qvMouseDownInMenue = true;
        } else {
            const int32_t x = e->position().toPoint().x();
            // In a split button only the last 12 pixels open the menu: at a width of 100 these are
            // x = 88 to 99.
            qvMouseDownInMenue = width() - 13 < x && x < width();
        }
    }
    QPushButton::mousePressEvent(e);
    // The menu opens on the press, not on the release. The base class comes first because it sets
    // the button down, which Click takes back before the menu appears; the release then finds no
    // pressed button and emits no second click.
    if (qvMouseDownInMenue)
        Click();
}

void TqvBitBtn::mouseDoubleClickEvent(QMouseEvent *e)
{
    // A double click is a second press.
    mousePressEvent(e);
}

void TqvBitBtn::mouseReleaseEvent(QMouseEvent *e)
{
    // Reset before the base class emits clicked, so that the receivers find the button up.
    if (FButtonState == TButtonState::bsDown)
        FButtonState = TButtonState::bsUp;
    QPushButton::mouseReleaseEvent(e);
}

void TqvBitBtn::beiKlick()
{
    Click();
}

// Does the button's own work for a click. Help and closing take precedence over the menu, and the
// menu over the modal result; a branch that has done its work returns at once.
void TqvBitBtn::Click()
{
    // The help notice or the closing of the form may process further events, and a click arriving
    // meanwhile is dropped.
    if (inclick)
        return;
    inclick = true;
    struct Ende
    {
        // Clears the flag on every way out, early returns included. It writes to the button
        // itself, so the button must still exist when Click returns.
        bool &b;
        ~Ende() { b = false; }
    } ende{inclick};
    // A menu press gets here before any release, so the state is put back here as well.
    if (FButtonState == TButtonState::bsDown)
        FButtonState = TButtonState::bsUp;

    const TqvBitBtnKind kind = qvKind();
    if (kind == TqvBitBtnKind::bkHelp) {
        // Searches from the button outwards; the nearest context other than 0 wins. A widget
        // without the property counts as 0.
        for (QWidget *w = this; w; w = w->parentWidget()) {
            const int32_t kontext = w->property("HelpContext").toInt();
            if (kontext != 0) {
                HilfeOeffnen(kontext);
                return;
            }
        }
        // Without a context, help is asked for with 0 only when no outside receiver takes care of
        // the click.
        if (!hatOnClick()) {
            HilfeOeffnen(0);
            return;
        }
    } else if (kind == TqvBitBtnKind::bkClose) {
        // In a window that is no TqvForm nothing is closed, and the modal result below remains.
        if (auto *form = qobject_cast<TqvForm *>(window())) {
            form->close();
            return;
        }
    } else if (FqvMenue && (qvMouseDownInMenue || !hatOnClick())) {
        const QPoint punkt = mapToGlobal(QPoint(0, height()));
        setDown(false); // the press ends here, the menu takes the mouse
        // popup returns at once, so inclick is already cleared when the user chooses an entry.
        FqvMenue->popup(punkt);
        return;
    }
    // As the first receiver of clicked this runs before handlers connected from outside, which
    // find the result already set. mrNone leaves the form's result alone.
    if (m_modalResult != mrNone)
        if (auto *form = qobject_cast<TqvForm *>(window()))
            form->setModalResult(m_modalResult);
}

void TqvBitBtn::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter belongs to the form's default button; a form decides for its other buttons.
        if (isDefault() || (!qobject_cast<TqvForm *>(window()) && !qdui::nimmtKeinEnter(*this))) {
            if (isEnabled())
                click();
            // Accepted even when the button is disabled, so that the key goes no further.
            e->accept();
        } else {
            // An ignored key travels on to the parent widget, where the form can deal with it.
            e->ignore();
        }
        return;
    }
    QPushButton::keyPressEvent(e);
}
