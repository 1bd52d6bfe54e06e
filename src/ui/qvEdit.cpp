/*
 * Holds a typed line edit: numbers are written through a picture mask and read back according to
 * the field's data type, which also picks the characters that may be typed. Writing and reading
 * meet in schreibeTyp and leseTyp, and both remember the last floating value so that an unchanged
 * one is not written again. Choice box, buttons and hint label are child widgets made on first
 * use; ordneAn places them and then has setzeRandRechts keep the text clear of the buttons. Focus,
 * change and click handlers stay quiet until a button, a choice list, a hint label or
 * InitEnterExit turns them on. The fetch edit adds one button of its own, and two free functions
 * give a plain line edit the same kind of whole-number input.
 */
#include "ui/qvEdit.h"

#include "base/BaseHooks.h"
#include "base/DateiOhneLink.h"
#include "base/Dateidialoge.h"
#include "base/Sprache.h"
#include "base/oDates.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "ui/qvForm.h"
#include "platform/codepage.h"
#include "platform/shell.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBilder.h"
#include "ui/qvBitBtn.h"

#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QToolTip>
#include <QUrl>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Text colour of the hint label by day; the next constant takes its place in night mode.
constexpr uint32_t clGray = 0x808080;
constexpr uint32_t NachtHinweisFarbe = 0xAAAAAA;

// A small picture button on the right edge of an edit.
TqvBitBtn *neuerKnopf(QWidget *auf, const QString &bild, int breite)
{
    auto *b = new TqvBitBtn(auf);
    // Without a focus of its own, a click on the button leaves the focus in the edit; otherwise
    // each click would run the edit's exit handling first.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(qdui::bild(bild));
    b->setFixedWidth(breite);
    b->move(b->x(), 0);
    b->setFlat(true);
    return b;
}

// Typing into a number edit: only the characters its reading understands, so that a typed
// value is never read as another number without a word.
class ZahlZeichenPruefer : public QValidator
{
public:
    // vorzeichen lets the minus sign through, bruch the comma and the point. eltern becomes the
    // owner, which setDataType checks before it deletes an old validator.
    ZahlZeichenPruefer(bool vorzeichen, bool bruch, QObject *eltern)
        : QValidator(eltern), m_vorzeichen(vorzeichen), m_bruch(bruch)
    {
    }
    // Looks at characters only, not at their order: "5-3" passes here and is read as 0 later.
    // Empty text passes too, so the field can be cleared.
    State validate(QString &eingabe, int &) const override
    {
        for (const QChar c : eingabe) {
            const bool erlaubt = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                                 c == QLatin1Char(' ') || c == QChar(0x00D8) ||
                                 (m_vorzeichen && c == QLatin1Char('-')) ||
                                 (m_bruch && (c == QLatin1Char(',') || c == QLatin1Char('.')));
            if (!erlaubt)
                return Invalid;
        }
        return Acceptable;
    }

private:
    bool m_vorzeichen;
    bool m_bruch;
};

// After a refused key the field stays as it was: the characters typed on (the rest of "2,5")
// are refused too, and the note stays, until the user edits, clicks or leaves the field.
// One per field; sperreNachAbweisung sets or drops it.
class TZahlSperre : public QObject
{
public:
    // The edit is the parent, so the lock goes with it. The object name is the only handle by
    // which sperreNachAbweisung finds it again.
    TZahlSperre(QLineEdit *e, QString hinweis) : QObject(e), feld(e), text(std::move(hinweis))
    {
        setObjectName(QStringLiteral("qdZahlSperre"));
        e->installEventFilter(this);
        // With the lock as context object, the connection ends when the lock is deleted. The
        // signal comes for a key the validator refuses and also for one beyond the maximum length.
        connect(e, &QLineEdit::inputRejected, this, [this] {
            gesperrt = true;
            zeige();
        });
    }
    void setzeHinweis(const QString &hinweis) { text = hinweis; }

protected:
    // Traced for "2,5" in a whole-number field: "2" goes in, the comma is refused and sets
    // gesperrt, "5" is printable and is swallowed here, so the field keeps "2" instead of showing
    // 25.
    bool eventFilter(QObject *o, QEvent *ev) override
    {
        if (o != feld || !gesperrt)
            return QObject::eventFilter(o, ev);
        switch (ev->type()) {
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(ev);
            // Backspace, arrows and shortcuts such as Ctrl+V do not count as characters: they lift
            // the lock and still reach the edit, because the event is passed on below.
            const bool zeichen =
                !k->text().isEmpty() && k->text().at(0).isPrint() &&
                !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (zeichen) {
                zeige();
                return true;
            }
            gesperrt = false;
            break;
        }
        // A click or leaving the field only lifts the lock; the event itself goes on to the edit.
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
            gesperrt = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(o, ev);
    }

private:
    void zeige()
    {
        // The note stays as the field's tool tip too, so it can be read again after the popup text
        // has gone.
        feld->setToolTip(text);
        QToolTip::showText(feld->mapToGlobal(QPoint(0, feld->height())), text, feld);
    }

    QLineEdit *feld;
    QString text;
    bool gesperrt = false;
};

// A refused key locks the field with the note; an empty note takes the lock away.
void sperreNachAbweisung(QLineEdit *e, const QString &hinweis)
{
    // The lock class has no Q_OBJECT, so it is searched by name as a plain QObject and then cast.
    // The name must therefore belong to no other kind of direct child.
    auto *alt = static_cast<TZahlSperre *>(
        e->findChild<QObject *>(QStringLiteral("qdZahlSperre"), Qt::FindDirectChildrenOnly));
    // Three cases: no note removes the lock, an existing lock only gets the new note, otherwise a
    // new one is made. Calling this repeatedly thus never installs two filters on one field.
    if (hinweis.isEmpty())
        delete alt;
    else if (alt)
        alt->setzeHinweis(hinweis);
    else
        new TZahlSperre(e, hinweis);
}

// The note on a key a number edit of that type refuses; empty for text.
QString zahlHinweis(qveditdatatype t)
{
    // The cases must match those in setDataType: a type with a validator needs a note here, since
    // an empty one makes sperreNachAbweisung drop the lock.
    switch (t) {
    case dtByte:
        return Sprachtext(QStringLiteral("Nur ganze Zahlen von 0 bis 255, ohne Komma."));
    case dtWord:
        return Sprachtext(QStringLiteral("Nur ganze Zahlen von 0 bis 65535, ohne Komma."));
    case dtInteger:
    case dtLongint:
        return Sprachtext(QStringLiteral("Nur ganze Zahlen, ohne Komma."));
    case dtReal:
    case dtSingle:
    case dtDouble:
    case dtExtended:
        return Sprachtext(QStringLiteral("Nur Zahlen aus Ziffern, Minuszeichen und Komma."));
    default:
        return QString();
    }
}

// A whole number as Delphi's StrToIntDef reads it into 32 bits; 0 when it is none.
int32_t leseGanzzahl(const QString &text)
{
    // Read into 64 bits first, so that the range can be checked before narrowing: "3000000000"
    // gives 0 and not a wrapped negative number. "12a" and empty text give 0 as well.
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return 0;
    return int32_t(v);
}

// A decimal number with "." as the point; false when the text is none.
bool lesePunktZahl(const QString &text, long double &wert)
{
    const QString t = text.trimmed();
    // An empty field counts as a valid 0, not as an error.
    if (t.isEmpty()) {
        wert = 0;
        return true;
    }
    bool ok = false;
    // The C locale makes the result independent of the user's system. It would take a comma as a
    // thousands separator, so callers pass only text without one; LeseDezimal splits at the comma
    // beforehand.
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return false;
    wert = d;
    return true;
}

// Lines of a choice-list file: UTF-8 or UTF-16 with a byte-order mark, else Windows-1252.
// nullopt when the file is refused: a pipe, a device, one too large or of holes.
std::optional<QStringList> leseZeilen(const QString &datei)
{
    // An empty file gives an empty list, which is different from nullopt: the first replaces the
    // choices in LoadAuswahl, the second leaves them as they are.
    QByteArray inhalt;
    if (qdbase::leseKleineDatei(datei, qdbase::kKleineTextdatei, inhalt) != qdbase::Lesen::Ok)
        return std::nullopt;
    QString text = qdplatform::decodeTextFile(inhalt);
    // The pair has to be replaced before the single carriage return; the other way round each
    // Windows line end would become two breaks and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList zeilen = text.split(QLatin1Char('\n'));
    // A closing line break leaves one empty piece after the split. Only that one goes: "a", break,
    // "b", break gives two lines, while a blank line before the end is kept.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

// Windows-1252 when every character has a byte there, else UTF-8 with a byte-order mark,
// so that no entry is lost.
QByteArray kodiereZeilen(const QStringList &zeilen)
{
    // The line break after the last entry is the one leseZeilen drops again, so a list comes back
    // with the same number of lines.
    return qdplatform::encodeTextFile(zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace

// The signal goes out after the base class has closed the list. AddAuswahl connects it to hide the
// box and bring its button back, whether or not an entry was chosen.
void TqvAuswahlBox::hidePopup()
{
    QComboBox::hidePopup();
    emit listeGeschlossen();
}

TqvEdit::TqvEdit(QWidget *parent) : QLineEdit(parent)
{
    // textChanged comes for typed text and for setText alike. The handler is called only once the
    // standard handlers are on or a hint label exists, since the label has to follow the text.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_changeClick || labelhint_)
            eonchange(this);
    });
    // textEdited comes for user input only, so the setText below does not call this again. setText
    // puts the cursor at the end, hence the saved position; without it, typing in the middle of a
    // word would jump.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_charCase == ecNormal)
            return;
        const QString neu = m_charCase == ecUpperCase ? t.toUpper() : t.toLower();
        if (neu != t) {
            const int pos = cursorPosition();
            setText(neu);
            setCursorPosition(pos);
        }
    });
}

TqvEdit::~TqvEdit() = default;

// Sets how the field is read, written and typed into. Number types get a validator and a lock with
// a note; text types lose both.
void TqvEdit::setDataType(qveditdatatype t)
{
    FDataType = t;
    // setValidator does not delete the validator it replaces, so the old one is remembered here
    // and freed after the new one is in place.
    QValidator *alt = const_cast<QValidator *>(validator());
    switch (t) {
    case dtInteger:
    case dtLongint:
        setValidator(new ZahlZeichenPruefer(true, false, this));
        break;
    case dtWord:
    case dtByte:
        setValidator(new ZahlZeichenPruefer(false, false, this));
        break;
    case dtReal:
    case dtSingle:
    case dtDouble:
    case dtExtended:
        setValidator(new ZahlZeichenPruefer(true, true, this));
        break;
    default:
        setValidator(nullptr);
        break;
    }
    // Only a validator owned by this edit is deleted; one with another parent belongs to someone
    // else.
    if (alt && alt != validator() && alt->parent() == this)
        delete alt;
    // a refused key is told and locks the field, so "61,0" never becomes 610
    sperreNachAbweisung(this, zahlHinweis(t));
}

void TqvEdit::setPictureMask(const QString &mask)
{
    // Limited to 255 characters. A "9" is taken as another way to write the digit place "#", so
    // the formatting sees just one kind.
    FPictureMask = mask.left(255);
    FPictureMask.replace(QLatin1Char('9'), QLatin1Char('#'));
}

void TqvEdit::setCharCase(TEditCharCase c)
{
    // Recases the text already there; later typing is handled by the textEdited connection.
    // ecNormal leaves the text as it stands and does not bring back the earlier case.
    m_charCase = c;
    if (c == ecUpperCase)
        setText(text().toUpper());
    else if (c == ecLowerCase)
        setText(text().toLower());
}

// --- Writing

void TqvEdit::SetValue(const QString &s)
{
    // With MitNull the text passes through DoStrichNull here and through EntferneStrichNull in
    // textOhneStrichNull, so the two must stay a pair.
    const QString t = MitNull ? oStrings().DoStrichNull(s) : s;
    setText(t);
    // Writing an empty text drops the whole choice list unless LeerErlaubt is set. Any other text
    // goes to the top of an existing list; a plain setText leaves the list alone.
    if (t.isEmpty() && !LeerErlaubt)
        ClearAuswahl();
    else if (auswahlbox)
        AddAuswahl(t);
}

void TqvEdit::SetValue(QChar c)
{
    // A null character must become empty text; put into a string it would be a text of length one.
    setText(c.isNull() ? QString() : QString(c));
}

void TqvEdit::SetValue(uint8_t b)
{
    // The numeric overloads all end in schreibeTyp, where the field's data type decides and not
    // the type passed in: SetValue(int32_t(300)) on a dtByte field is written as 44.
    schreibeTyp(b);
}

void TqvEdit::SetValue(uint16_t w)
{
    schreibeTyp(w);
}

void TqvEdit::SetValue(int32_t l)
{
    schreibeTyp(l);
}

void TqvEdit::SetValue(float s)
{
    schreibeTyp(s);
}

void TqvEdit::SetValue(double d)
{
    schreibeTyp(d);
}

void TqvEdit::SetValue(long double e)
{
    schreibeTyp(e);
}

// Writes a number the way the field's type wants it. Text fields get the shortest form, character
// fields ignore numbers, and the others go through the picture mask.
void TqvEdit::schreibeTyp(long double wert)
{
    switch (FDataType) {
    case dtString: {
        // The shortest text that reads back as the value; the German UI writes the decimal comma.
        QString t = QString::number(double(wert), 'g', QLocale::FloatingPointShortest);
        if (SprachFlag == 1)
            t.replace(QLatin1Char('.'), QLatin1Char(','));
        // Goes through the string overload, so MitNull and the choice list apply to numbers in a
        // text field too.
        SetValue(t);
        return;
    }
    case dtChar:
        return;
    default:
        break;
    }
    // A missing mask is filled in from the type and then kept: three places for a byte, eight for
    // other whole numbers, eight and two decimals for the rest.
    if (FPictureMask.isEmpty()) {
        switch (FDataType) {
        case dtByte:
            FPictureMask = QStringLiteral("###");
            break;
        case dtInteger:
        case dtWord:
        case dtLongint:
            FPictureMask = QStringLiteral("########");
            break;
        default:
            FPictureMask = QStringLiteral("########.##");
            break;
        }
    }
    const QByteArray maske = qdplatform::unicodeToAnsi(FPictureMask);
    const ToStrings &st = oStrings();
    // A value too wide for the mask would show as stars and read back as 0: it is written
    // with as many more places in front as it needs.
    auto passend = [&](auto form, const QByteArray &basis) {
        // form is called again with one more "#" in front as long as stars come back. With eight
        // places, 123456789 gets a ninth and is shown in full. The limit of 64 ends the loop in
        // any case, and a mask with a star of its own is not widened, because there a star does
        // not mean overflow.
        QByteArray m = basis;
        QByteArray r = form(m);
        if (!basis.contains('*'))
            while (r.contains('*') && m.size() < 64) {
                m.prepend('#');
                r = form(m);
            }
        // A mask wider than the number leaves blanks, which the trimming takes away.
        return qdplatform::ansiToUnicode(r).trimmed();
    };
    auto ganz = [&](int32_t v) {
        return passend([&](const QByteArray &m) { return st.__LongIntForm(m, v); }, maske);
    };
    // The mask's decimal point is shown as the German decimal comma; reading takes both.
    QByteArray kommaMaske = maske;
    if (!kommaMaske.contains(','))
        kommaMaske.replace('.', ',');
    auto dezimal = [&](double v) {
        return passend([&](const QByteArray &m) { return st.__Form(m, v); }, kommaMaske);
    };
    // Whole-number types take the value as their own type would hold it.
    auto alsGanz = [&](long double v) -> int64_t {
        // Infinity, NaN and numbers outside 32 bits become 0 before any cast, as converting them
        // straight to an integer is undefined. The fraction is cut towards zero: -2.9 gives -2.
        if (!std::isfinite(double(v)))
            return 0;
        const long double t = std::trunc(v);
        if (t < -2147483648.0L || t > 2147483647.0L)
            return 0;
        return int64_t(t);
    };
    switch (FDataType) {
    case dtByte:
        // The narrowing cast wraps: 300 becomes 44 and -1 becomes 255.
        setText(ganz(uint8_t(alsGanz(wert))));
        break;
    case dtWord:
        setText(ganz(uint16_t(alsGanz(wert))));
        break;
    case dtInteger:
    case dtLongint:
        setText(ganz(int32_t(alsGanz(wert))));
        break;
    case dtReal:
    case dtSingle:
        setText(dezimal(double(wert)));
        break;
    case dtDouble: {
        const double d = double(wert);
        // altdouble holds the last double written or read. When a value just read is written back,
        // the text stays as typed, so "2,505" is not cut down to the mask's two decimals. start
        // keeps the first write from being skipped because the value happens to equal the initial
        // one.
        if (start && d == altdouble)
            return;
        setText(dezimal(d));
        altdouble = d;
        start = true;
        break;
    }
    case dtExtended: {
        // Same rule as for dtDouble, compared in full long double precision.
        if (start && wert == altextended)
            return;
        const QString neu = dezimal(double(wert));
        // Setting equal text would still move the cursor to the end and clear the undo history.
        if (neu != text())
            setText(neu);
        altextended = wert;
        start = true;
        break;
    }
    default:
        break;
    }
}

// --- Reading

QString TqvEdit::textOhneStrichNull() const
{
    return MitNull ? oStrings().EntferneStrichNull(text()) : text();
}

uint16_t TqvEdit::GetValue(QString &s, int maxLaenge)
{
    // left() returns the whole string for a negative count, so a negative maxLaenge is raised to 0
    // and gives empty text. The return value is 0 here and in the other readers; bad input shows
    // up as a zero value, not as a code.
    s = textOhneStrichNull().left(qMax(0, maxLaenge));
    return 0;
}

uint16_t TqvEdit::GetValue(QString &s)
{
    s = textOhneStrichNull();
    return 0;
}

uint16_t TqvEdit::GetValue(QChar &c)
{
    // Trailing blanks and leading blanks and NULs go; the first character that remains.
    QString t = text();
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    qsizetype a = 0;
    while (a < t.size() && (t.at(a) == QLatin1Char(' ') || t.at(a).isNull()))
        ++a;
    // Text of nothing but blanks gives the null character, which SetValue(QChar) turns back into
    // empty text.
    c = a < t.size() ? t.at(a) : QChar();
    return 0;
}

uint16_t TqvEdit::GetValueX(QString &s)
{
    // A dtString field hands out at most 255 characters; other types give their whole text.
    if (FDataType == dtString)
        s = textOhneStrichNull().left(255);
    else
        s = textOhneStrichNull();
    return 0;
}

uint16_t TqvEdit::GetValueX(QChar &c)
{
    return GetValue(c);
}

// The counterpart of schreibeTyp: the field's type decides how the text is read, and the GetValueX
// overloads then convert the result. A dtString field is read as a decimal number, and dtChar
// gives 0.
long double TqvEdit::leseTyp() const
{
    switch (FDataType) {
    case dtInteger:
    case dtLongint:
        return leseGanzzahl(textOhneStrichNull());
    case dtWord:
        // Read as 32 bits first and then wrapped: "70000" in a word field gives 4464, "300" in a
        // byte field 44.
        return uint16_t(leseGanzzahl(textOhneStrichNull()));
    case dtByte:
        return uint8_t(leseGanzzahl(textOhneStrichNull()));
    case dtReal:
    case dtSingle:
    case dtDouble:
    case dtExtended:
    case dtString:
        return LeseDezimal(textOhneStrichNull());
    default:
        return 0;
    }
}

uint16_t TqvEdit::GetValueX(uint8_t &b)
{
    // The step through int64_t makes a value above the byte range wrap; casting the floating value
    // directly would be undefined. "300,7" in a decimal field gives 300 and then 44.
    b = uint8_t(int64_t(leseTyp()));
    return 0;
}

uint16_t TqvEdit::GetValueX(uint16_t &w)
{
    w = uint16_t(int64_t(leseTyp()));
    return 0;
}

uint16_t TqvEdit::GetValueX(int32_t &l)
{
    const long double v = leseTyp();
    // Checked before the cast: a number outside 32 bits gives 0, and a fraction is cut, so "2,9"
    // gives 2.
    l = (v < -2147483648.0L || v > 2147483647.0L) ? 0 : int32_t(v);
    return 0;
}

uint16_t TqvEdit::GetValueX(float &s)
{
    s = float(leseTyp());
    return 0;
}

uint16_t TqvEdit::GetValueX(double &d)
{
    d = double(leseTyp());
    // Remembers what was read, so that schreibeTyp can tell when the same value comes back. This
    // is done only when the field's type is dtDouble, as no other type looks at altdouble.
    if (FDataType == dtDouble)
        altdouble = d;
    return 0;
}

uint16_t TqvEdit::GetValueX(long double &e)
{
    e = leseTyp();
    if (FDataType == dtExtended)
        altextended = e;
    return 0;
}

// Reads a decimal with comma or point and gives 0 for anything else; there is no way to tell bad
// text from a real zero.
long double TqvEdit::LeseDezimal(const QString &text)
{
    // isDigit also accepts digits of other scripts, so the test against 0x7F limits it to ASCII. A
    // plus sign or an exponent makes the whole text 0.
    for (const QChar c : text)
        if (!(c == QLatin1Char(' ') || c.isDigit() || c == QLatin1Char('-') ||
              c == QLatin1Char('.') || c == QLatin1Char(',')) ||
            c.unicode() > 0x7F)
            return 0;
    QString t = text;
    // A comma at the end is an unfinished input: "12," reads as 12.
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    // The first comma splits the number. In "1,2,3" the part behind it is "2,3", which fails the
    // digit check below and gives 0.
    const qsizetype komma = t.indexOf(QLatin1Char(','));
    long double wert = 0;
    if (komma < 0)
        return lesePunktZahl(t, wert) ? wert : 0;
    const QString ganz = t.left(komma);
    const QString bruch = t.mid(komma + 1).trimmed();
    long double g = 0;
    const QString ganzOhneMinus = QString(ganz).remove(QLatin1Char('-'));
    // The sign is taken from the text and not from g: in "-0,5" the whole part is zero and no
    // longer shows that the number is negative.
    const bool negativ = ganz.contains(QLatin1Char('-'));
    // Nothing but a minus or blanks before the comma counts as 0, so ",5" gives 0.5 and "-,5"
    // gives -0.5.
    if (ganzOhneMinus.trimmed().isEmpty())
        g = 0;
    else if (!lesePunktZahl(ganz, g))
        return 0;
    long double f = 0;
    if (!bruch.isEmpty()) {
        for (const QChar c : bruch)
            if (!c.isDigit())
                return 0;
        bool ok = false;
        f = QLocale::c().toDouble(QStringLiteral("0.") + bruch, &ok);
        if (!ok)
            return 0;
    }
    // The fraction is added away from zero: for "-2,5" g is -2 and f is 0.5, so it must be
    // subtracted to give -2.5.
    return negativ ? g - f : g + f;
}

// --- Choice list

void TqvEdit::AddAuswahl(const QString &s)
{
    if (s.trimmed().isEmpty() && !LeerErlaubt)
        return;
    // The box is made with the first entry and stays hidden. It lies over the edit and is shown
    // only while its list is open.
    if (!auswahlbox) {
        auswahlbox = new TqvAuswahlBox(this);
        auswahlbox->setObjectName(QStringLiteral("auswahlbox"));
        auswahlbox->setFont(parentWidget() ? parentWidget()->font() : font());
        auswahlbox->setFrame(false);
        auswahlbox->setFocusPolicy(Qt::NoFocus);
        auswahlbox->setMaxCount(1000);
        auswahlbox->move(-2, -2);
        auswahlbox->hide();
        // Sends the box's key events to eventFilter, which hands them to the edit.
        auswahlbox->installEventFilter(this);
        // textActivated comes only when the user picks an entry, so the setCurrentIndex calls
        // below do not overwrite the text.
        connect(auswahlbox, &QComboBox::textActivated, this, [this](const QString &t) {
            setText(t);
            setFocus();
        });
        connect(auswahlbox, &TqvAuswahlBox::listeGeschlossen, this, [this] {
            auswahlbox->hide();
            if (btnauswahlbox)
                btnauswahlbox->show();
        });
        // eonexit hides the box and brings the button back, and it runs only with these handlers
        // on.
        aktiviereStandardHandler();
    }
    const int idx = auswahlbox->findText(s, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A known entry moves to the top instead of being added twice: adding C to A, B, C gives C, A,
    // B. The number of entries does not change, so neither the limit nor the button needs a look.
    if (idx >= 0) {
        auswahlbox->removeItem(idx);
        auswahlbox->insertItem(0, s);
        auswahlbox->setCurrentIndex(0);
        return;
    }
    auswahlbox->insertItem(0, s);
    // Newest first, so the last entry is the oldest one and makes room.
    if (auswahlbox->count() > MaxAuswahl)
        auswahlbox->removeItem(auswahlbox->count() - 1);
    auswahlbox->setCurrentIndex(0);
    aktualisiereAuswahlBtn();
}

void TqvEdit::aktualisiereAuswahlBtn()
{
    // With a single entry there is nothing to choose from, so the button appears from the second
    // entry on.
    if (!auswahlbox || auswahlbox->count() < 2) {
        if (btnauswahlbox)
            btnauswahlbox->hide();
        return;
    }
    if (!btnauswahlbox) {
        btnauswahlbox = neuerKnopf(this, QStringLiteral("QVBAUSWAHL"), 18);
        btnauswahlbox->setObjectName(QStringLiteral("btnauswahlbox"));
        btnauswahlbox->setEnabled(isEnabled());
        connect(btnauswahlbox, &QPushButton::clicked, this, &TqvEdit::zeigeAuswahlListe);
    }
    btnauswahlbox->show();
    auswahlbox->setCurrentIndex(0);
    // The button takes room at the right edge, so place and text margin have to be worked out
    // again.
    ordneAn();
}

void TqvEdit::zeigeAuswahlListe()
{
    if (!auswahlbox)
        return;
    // The list opens at the box, so the box must be visible and on top first. The button gives way
    // until listeGeschlossen brings it back.
    auswahlbox->show();
    auswahlbox->raise();
    auswahlbox->showPopup();
    if (btnauswahlbox)
        btnauswahlbox->hide();
}

void TqvEdit::ClearAuswahl()
{
    // The pointers must be null afterwards: the other methods take them as the sign that box and
    // button exist, and setzeRandRechts reads btnauswahlbox right away.
    delete btnauswahlbox;
    btnauswahlbox = nullptr;
    delete auswahlbox;
    auswahlbox = nullptr;
    setzeRandRechts();
}

QStringList TqvEdit::Auswahl() const
{
    QStringList l;
    if (auswahlbox)
        for (int i = 0; i < auswahlbox->count(); ++i)
            l << auswahlbox->itemText(i);
    return l;
}

void TqvEdit::LoadAuswahl(const QString &datei, int dropdowncount, bool sorted)
{
    // a file that cannot be read keeps the choices shown
    if (!datei.isEmpty() && QFileInfo(datei).isFile())
        if (const std::optional<QStringList> zeilen = leseZeilen(datei)) {
            // AddAuswahl makes the box if there is none, but accepts an empty entry only with
            // LeerErlaubt. The placeholder is cleared at once and the file's lines replace the
            // list. LeerErlaubt stays on, so a later SetValue with empty text no longer removes
            // the choices.
            LeerErlaubt = true;
            AddAuswahl(QString());
            auswahlbox->clear();
            auswahlbox->addItems(*zeilen);
        }
    // Sorting and the visible line count also apply to a list that was there before, even when no
    // file was read.
    if (auswahlbox) {
        if (sorted) {
            // Sorted as the desktop's lists sort: by the language's rules.
            QStringList l = Auswahl();
            std::stable_sort(l.begin(), l.end(), [](const QString &a, const QString &b) {
                return QString::localeAwareCompare(a, b) < 0;
            });
            auswahlbox->clear();
            auswahlbox->addItems(l);
        }
        auswahlbox->setMaxVisibleItems(qMax(1, dropdowncount));
        aktualisiereAuswahlBtn();
    }
}

void TqvEdit::SaveAuswahl(const QString &datei)
{
    // A list that is empty or holds one blank entry is not written, so the file keeps its former
    // choices.
    const QStringList l = Auswahl();
    if (l.isEmpty() || (l.size() == 1 && l.first().trimmed().isEmpty()))
        return;
    // A file that cannot be written keeps what it held.
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(kodiereZeilen(l));
    // Only commit puts the new content in place of the old file; if writing failed before, it
    // leaves the old one alone.
    f.commit();
}

void TqvEdit::LoadAuswahlListe_(const QString &s)
{
    const QStringList teile = s.split(QLatin1Char(';'));
    // A semicolon at the end leaves an empty last piece, which is skipped. Empty pieces in between
    // go to AddAuswahl, which takes them only with LeerErlaubt. Each entry goes in on top, so
    // "a;b;c" ends with c first.
    for (int i = 0; i < teile.size(); ++i)
        if (i + 1 < teile.size() || !teile.at(i).isEmpty())
            AddAuswahl(teile.at(i));
}

void TqvEdit::SaveAuswahlListe(bool automatisch, QString &s)
{
    const QString r = Auswahl().join(QLatin1Char(';'));
    // Without automatisch the caller's string is left untouched.
    if (automatisch)
        s = r;
}

// --- Buttons and placeholder

void TqvEdit::aktiviereStandardHandler()
{
    // m_enterExit lets focus changes reach eonenter and eonexit, m_changeClick lets text changes
    // and clicks reach eonchange and eonclick. Hiding a button does not turn them off again.
    m_enterExit = true;
    m_changeClick = true;
}

void TqvEdit::ShowBtnDoc(bool vis)
{
    if (vis) {
        if (!btndoc) {
            btndoc = neuerKnopf(this, QStringLiteral("QVBDOC3"), 19);
            btndoc->setObjectName(QStringLiteral("btndoc"));
            btndoc->setToolTip(QStringLiteral("Dokument suchen"));
            connect(btndoc, &QPushButton::clicked, this, &TqvEdit::oeffneDokumentDlg);
        }
        btndoc->show();
    } else {
        delete btndoc;
        btndoc = nullptr;
    }
    aktiviereStandardHandler();
    ordneAn();
    update();
}

void TqvEdit::oeffneDokumentDlg()
{
    QString dir, name;
    const QString datei =
        oFileShell().HoleDateinameDlg(QString(), QString(), QString(), QString(), dir, name);
    // An empty name leaves the field as it is.
    if (!datei.isEmpty())
        setText(datei);
}

void TqvEdit::ShowBtnExecute(bool vis, bool executeextern, TNotifyEvent onexecute,
                             TEditCharCase acharcase)
{
    if (vis) {
        // Mode, callback and letter case are taken only when the button is made. To change them,
        // remove the button with vis false first; a second call with vis true merely shows it
        // again.
        if (!btnexecute) {
            m_executeExtern = executeextern;
            m_onexecute = std::move(onexecute);
            btnexecute = neuerKnopf(
                this, executeextern ? QStringLiteral("QVBHOLE") : QStringLiteral("QVBLINK"), 18);
            btnexecute->setObjectName(QStringLiteral("btnexecute"));
            if (!executeextern)
                btnexecute->setToolTip(QStringLiteral("Dokument oder Webseite öffnen"));
            connect(btnexecute, &QPushButton::clicked, this, &TqvEdit::fuehreAus);
            setCharCase(acharcase);
        }
        btnexecute->show();
    } else {
        delete btnexecute;
        btnexecute = nullptr;
    }
    aktiviereStandardHandler();
    ordneAn();
    update();
}

void TqvEdit::fuehreAus()
{
    // In external mode the callback does the work and gets the button as sender; the field's text
    // is not opened.
    if (m_executeExtern) {
        if (m_onexecute)
            m_onexecute(btnexecute);
        return;
    }
    const QString ziel = ExecuteZiel(textOhneStrichNull());
    if (!ziel.isEmpty())
        OeffneZiel(ziel);
}

QString TqvEdit::ExecuteZiel(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Runs before the mail check on purpose: the prefix adds "://", so a web address holding "@"
    // is not taken for a mail address afterwards.
    if (t.left(4).toUpper() == QLatin1String("WWW."))
        t = QStringLiteral("http://") + t;
    // Only a bare address becomes a mail address, never a link or a path holding "@".
    const bool blosseAdresse = t.contains(QLatin1Char('@')) &&
                               !t.toUpper().contains(QLatin1String("MAILTO")) &&
                               !t.contains(QLatin1String("://")) && !t.contains(QLatin1Char('/')) &&
                               !t.contains(QLatin1Char('\\'));
    if (blosseAdresse)
        t = QStringLiteral("mailto:") + t;
    return t;
}

bool TqvEdit::OeffneZiel(const QString &ziel)
{
    // The scheme needs at least two characters before the colon, so a path with a drive letter
    // such as "C:" is opened as a local file and not as a URL.
    static const QRegularExpression schema(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    bool ok = false;
    const auto m = schema.match(ziel);
    if (m.hasMatch()) {
        const QUrl url(ziel);
        // A file URL is turned into a path and opened like one typed without a scheme.
        if (m.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
            ok = qdplatform::shell::openLocalFile(url.toLocalFile());
        else
            ok = qdplatform::shell::openUrl(url);
    } else {
        ok = qdplatform::shell::openLocalFile(ziel);
    }
    if (!ok)
        oMessages().qvFehler(
            QStringLiteral("Das Dokument oder die Webseite kann nicht geöffnet werden:\n") + ziel);
    return ok;
}

void TqvEdit::showLabelHint(bool v, const QString &caption, TqvForm *labelhintform)
{
    if (!v) {
        // The label is only hidden and keeps its caption; labelhintvisible stops the later updates
        // from showing it again.
        if (labelhint_)
            labelhint_->hide();
        labelhintvisible = false;
        return;
    }
    Labelhintform = labelhintform;
    if (!labelhint_) {
        labelhint_ = new QLabel(this);
        labelhint_->setObjectName(QStringLiteral("labelhint_"));
        labelhint_->setAutoFillBackground(true);
        labelhint_->setCursor(Qt::IBeamCursor);
        // Clicks on the label land in eventFilter, which passes the focus to the edit beneath.
        labelhint_->installEventFilter(this);
    }
    // Captions may mark their shortcut letter with "&", which this label would show as a plain
    // character.
    labelhint_->setText(QString(caption).remove(QLatin1Char('&')));
    labelhintvisible = true;
    AktualisiereLabelHint();
}

void TqvEdit::AktualisiereLabelHint()
{
    if (!labelhint_)
        return;
    QFont f = font();
    // A font set in pixels reports -1 as point size; the check leaves it unchanged.
    if (f.pointSize() > 1)
        f.setPointSize(f.pointSize() - 1);
    labelhint_->setFont(f);
    // The label takes the edit's own background colour so that it looks like text inside the
    // field.
    const uint32_t editFarbe = ToGrafik::VonQColor(palette().color(QPalette::Base));
    uint32_t schrift = clGray;
    uint32_t grund = editFarbe;
    if (oLayoutBasis().Nacht()) {
        schrift = NachtHinweisFarbe;
        grund = oLayoutBasis().ColorSwitch_gc(editFarbe, QStringLiteral("Edit"),
                                              QStringLiteral("Hintergrund"));
    }
    QPalette pal = labelhint_->palette();
    pal.setColor(QPalette::WindowText, ToGrafik::ZuQColor(schrift));
    pal.setColor(QPalette::Window, ToGrafik::ZuQColor(grund));
    labelhint_->setPalette(pal);
    // The size has to follow the new font before ordneAn centres the label by its width and
    // height.
    labelhint_->adjustSize();
    labelhint_->setVisible(text().isEmpty() && isEnabled() && labelhintvisible);
    ordneAn();
    eonchange(this);
}

// --- Handlers

void TqvEdit::eonchange(QObject *)
{
    for (TqvBitBtn *b : {btnauswahlbox, btndoc, btnexecute})
        if (b)
            b->update();
    if (!labelhint_)
        return;
    labelhint_->setVisible(text().isEmpty() && labelhintvisible && isEnabled());
    // Once text covers the place of the hint, the caption moves to the tool tip; with an empty
    // field the tool tip is cleared.
    const bool zeigen = !text().isEmpty() && labelhintvisible;
    setToolTip(zeigen ? labelhint_->text() : QString());
}

void TqvEdit::eonclick(QObject *)
{
    for (TqvBitBtn *b : {btnauswahlbox, btndoc, btnexecute})
        if (b)
            b->update();
}

void TqvEdit::eonenter(QObject *)
{
    qdbase::SQLMonitor(QStringLiteral("TqvEdit.eonenter in ") + objectName());
    for (TqvBitBtn *b : {btnauswahlbox, btndoc, btnexecute})
        if (b)
            b->update();
    // On entry the label makes way for the cursor even if the field is empty, and its caption
    // stays readable as tool tip.
    if (labelhint_) {
        labelhint_->hide();
        setToolTip(labelhintvisible ? labelhint_->text() : QString());
    }
    qdbase::SQLMonitor(QStringLiteral("TqvEdit.eonenter out ") + objectName());
}

void TqvEdit::eonexit(QObject *)
{
    qdbase::SQLMonitor(QStringLiteral("TqvEdit.eonexit in ") + objectName());
    if (auswahlbox)
        auswahlbox->hide();
    if (btnauswahlbox)
        btnauswahlbox->show();
    // Brings back the button that keyPressEvent hid while the user was typing.
    if (btnexecute)
        btnexecute->show();
    for (TqvBitBtn *b : {btnauswahlbox, btndoc, btnexecute})
        if (b)
            b->update();
    qdbase::SQLMonitor(QStringLiteral("TqvEdit.eonexit out ") + objectName());
}

void TqvEdit::InitEnterExit()
{
    // Turns on the enter and exit handlers only, not those for change and click. The colours are
    // set once, by the enabled state at the time of the call.
    m_enterExit = true;
    if (oLayoutBasis().Farbschema() == 5) {
        const uint32_t grund = oLayoutBasis().ColorSwitch_gc(
            clWhite, isEnabled() ? QStringLiteral("Edit") : QStringLiteral("Panel"),
            QStringLiteral("Hintergrund"));
        QPalette pal = palette();
        pal.setColor(QPalette::Base, ToGrafik::ZuQColor(grund));
        pal.setColor(QPalette::Text, Qt::white);
        setPalette(pal);
    }
}

void TqvEdit::KorrekturDatumEingabe()
{
    // Written through SetValue, so the completed text also enters an existing choice list; the
    // time correction below works the same way.
    SetValue(oDates().VervollstaendigeDatum(text()));
}

void TqvEdit::KorrekturZeitEingabe()
{
    SetValue(oDates().VervollstaendigeUhrzeit(text()));
}

// --- Layout and events

void TqvEdit::ordneAn()
{
    // Places the children by the current size; derived edits override it to add their own. Call it
    // whenever a button is made or removed.
    const int w = width(), h = height();
    if (auswahlbox)
        auswahlbox->setGeometry(-2, -2, w, h - 2);
    if (btnauswahlbox)
        btnauswahlbox->setGeometry(w - btnauswahlbox->width() - 3, 0, btnauswahlbox->width(),
                                   h - 3);
    if (btnexecute)
        btnexecute->setGeometry(w - btnexecute->width() - 3, 0, btnexecute->width(), h - 2);
    if (btndoc) {
        // The document button stands left of the execute button, touching it: at width 200 the
        // execute button starts at 179 and the document button at 160. It counts a hidden execute
        // button too, so it does not jump while the user types.
        int links = w - btndoc->width() - 3;
        if (btnexecute)
            links -= btnexecute->width();
        btndoc->setGeometry(links, 0, btndoc->width(), h - 2);
    }
    if (labelhint_)
        labelhint_->move((w - labelhint_->width()) / 2, (h - labelhint_->height()) / 2);
    setzeRandRechts();
}

void TqvEdit::setzeRandRechts()
{
    // The text ends before the buttons that stand on the edit.
    int rechts = 0;
    // isHidden tells whether the button itself was hidden, so the margin is right even before the
    // edit is on screen. The leftmost button decides: one starting at 160 in an edit of width 200
    // gives a margin of 40.
    for (TqvBitBtn *b : {btnauswahlbox, btndoc, btnexecute})
        if (b && !b->isHidden())
            rechts = qMax(rechts, width() - b->x());
    QMargins m = textMargins();
    if (m.right() != rechts) {
        m.setRight(rechts);
        setTextMargins(m);
    }
}

void TqvEdit::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    ordneAn();
}

void TqvEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (m_enterExit)
        eonenter(this);
}

void TqvEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // A choice list that opens keeps the edit entered.
    if (e->reason() == Qt::PopupFocusReason)
        return;
    if (m_enterExit)
        eonexit(this);
}

void TqvEdit::mousePressEvent(QMouseEvent *e)
{
    QLineEdit::mousePressEvent(e);
    if (m_changeClick)
        eonclick(this);
}

void TqvEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    if (OnDblClick)
        OnDblClick(this);
}

void TqvEdit::keyPressEvent(QKeyEvent *e)
{
    // The execute button steps aside while the user types; leaving the edit shows it again.
    if (btnexecute && !e->text().isEmpty() && e->key() != Qt::Key_Tab &&
        e->key() != Qt::Key_Backtab && e->key() != Qt::Key_Escape && e->key() != Qt::Key_Return &&
        e->key() != Qt::Key_Enter) {
        // Hiding alone would leave the margin reserved, so it is worked out again and the text
        // gets the room.
        btnexecute->hide();
        setzeRandRechts();
    }
    QLineEdit::keyPressEvent(e);
}

void TqvEdit::changeEvent(QEvent *e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        if (btnauswahlbox)
            btnauswahlbox->setEnabled(isEnabled());
        // The hint label shows only in an enabled, empty field, so it has to follow this change.
        if (labelhint_)
            labelhint_->setVisible(text().isEmpty() && labelhintvisible && isEnabled());
    }
}

bool TqvEdit::eventFilter(QObject *o, QEvent *e)
{
    if (o == auswahlbox && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        // The box's keys are the edit's.
        auto *k = static_cast<QKeyEvent *>(e);
        // The edit gets a copy through the virtual keyPressEvent, so overrides in derived edits
        // see it too. Returning true keeps the box from changing its entry by arrow keys; releases
        // are swallowed without being passed on.
        QKeyEvent kopie(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                        ushort(k->count()));
        if (e->type() == QEvent::KeyPress)
            keyPressEvent(&kopie);
        return true;
    }
    if (o == labelhint_ && e->type() == QEvent::MouseButtonPress) {
        labelhint_->hide();
        if (Labelhintform) {
            // The window is activated before the edit asks for the focus, which in turn runs
            // eonenter if those handlers are on.
            if (TqvForm *skal = Labelhintform->GetSkalForm())
                skal->activateWindow();
        }
        setFocus(Qt::MouseFocusReason);
        return true;
    }
    return QLineEdit::eventFilter(o, e);
}

// --- Fetch edit

TqvHole::TqvHole(QWidget *parent) : TqvEdit(parent)
{
    setDataType(dtString);
    // The limit also cuts text set by code, not just typed text.
    setMaxLength(10);
    btn = neuerKnopf(this, QStringLiteral("QVBHOLE"), 18);
    btn->setObjectName(QStringLiteral("btn"));
    btn->setToolTip(toolTip());
    resize(btn->width() + 75, 23);
    // OnDblClick serves as the one fetch callback: the button passes itself as sender, a double
    // click and Alt+Down pass the edit.
    connect(btn, &QPushButton::clicked, this, [this] {
        if (OnDblClick)
            OnDblClick(btn);
    });
    connect(this, &QLineEdit::textChanged, btn, qOverload<>(&QWidget::update));
    ordneAn();
}

void TqvHole::ordneAn()
{
    // The base class must go first: its setzeRandRechts does not know btn and would set the margin
    // without it. The margin set below is 18 + 3 = 21.
    TqvEdit::ordneAn();
    if (btn) {
        btn->setGeometry(width() - btn->width() - 3, 0, btn->width(), height() - 3);
        QMargins m = textMargins();
        m.setRight(btn->width() + 3);
        setTextMargins(m);
    }
}

void TqvHole::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) {
        if (OnDblClick)
            OnDblClick(this);
        e->accept();
        // Alt+Down ends here, so the base class does not see the key.
        return;
    }
    TqvEdit::keyPressEvent(e);
}

void TqvHole::changeEvent(QEvent *e)
{
    TqvEdit::changeEvent(e);
    if (!btn)
        return;
    if (e->type() == QEvent::EnabledChange)
        btn->setEnabled(isEnabled());
    else if (e->type() == QEvent::ToolTipChange)
        btn->setToolTip(toolTip());
}

void TqvHole::focusInEvent(QFocusEvent *e)
{
    // Calls QLineEdit directly and passes over TqvEdit, so eonenter and, on leaving, eonexit do
    // not run for this field; only the button is repainted.
    QLineEdit::focusInEvent(e);
    btn->update();
}

void TqvHole::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    btn->update();
}

void qdui::ganzzahlFeld(QLineEdit *e, int min, int max)
{
    // The pattern limits sign and number of digits, not the value: for -5 to 120 it is
    // "-?[0-9]{0,3}", so 999 can be typed and ganzzahlWert refuses it later. Zero digits are
    // allowed so that the field can be emptied.
    const QString muster = (min < 0 ? QStringLiteral("-?") : QString()) +
                           QStringLiteral("[0-9]{0,%1}")
                               .arg(QString::number(std::max(std::abs(min), std::abs(max))).size());
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(muster), e));
    // The limits travel with the widget as properties, where ganzzahlWert finds them.
    e->setProperty("qdGanzzahlMin", min);
    e->setProperty("qdGanzzahlMax", max);
    sperreNachAbweisung(e, Sprachtext(QStringLiteral("Nur ganze Zahlen von %1 bis %2, ohne Komma."))
                               .arg(min)
                               .arg(max));
}

bool qdui::ganzzahlWert(const QLineEdit *e, int &wert)
{
    bool ok = false;
    wert = e->text().trimmed().toInt(&ok);
    // Empty text counts as 0 but still has to pass the range check: with a minimum of 1 the result
    // is false.
    if (e->text().trimmed().isEmpty()) {
        wert = 0;
        ok = true;
    }
    const QVariant min = e->property("qdGanzzahlMin"), max = e->property("qdGanzzahlMax");
    // A field without the two properties is only checked for being a whole number. wert is set
    // even when the result is false, so callers must look at the return value first.
    if (ok && min.isValid() && max.isValid())
        ok = wert >= min.toInt() && wert <= max.toInt();
    return ok;
}
