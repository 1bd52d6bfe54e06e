// Number edits: what can be typed into them and what a written value reads back as.
#include "ui/qvEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace qvedit_zahlen_test {

namespace {

// Types the text key by key, as a user would.
void tippe(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent druck(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druck);
    }
}

} // namespace

// A character the edit's reading does not understand is refused with a note, and so is what
// is typed on until the user edits, clicks or leaves the field: "61,0" stays 61, never 610.
TEST(TqvEditZahlen, TypingTakesOnlyWhatTheTypeReads)
{
    struct Fall
    {
        qveditdatatype typ;
        const char *getippt;
        const char *text;
        const char *hinweis; // part of the note on the refused key, empty for none
    };
    const Fall faelle[] = {
        {dtInteger, "61,0", "61", "ganze Zahlen"}, {dtInteger, "-4x2", "-4", "ganze Zahlen"},
        {dtLongint, "1.5", "1", "ohne Komma"},     {dtWord, "-7", "", "0 bis 65535"},
        {dtByte, "2a5", "2", "0 bis 255"},         {dtByte, "205", "205", ""},
        {dtDouble, "1,5a", "1,5", "Komma"},        {dtExtended, "-0.25", "-0.25", ""},
        {dtSingle, "3e5", "3", "Komma"},           {dtString, "61,0x", "61,0x", ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.getippt) + " " + std::to_string(f.typ));
        TqvEdit e;
        e.setDataType(f.typ);
        tippe(&e, QString::fromLatin1(f.getippt));
        EXPECT_EQ(e.text(), QString::fromLatin1(f.text));
        if (*f.hinweis) {
            EXPECT_TRUE(e.toolTip().contains(QString::fromUtf8(f.hinweis)))
                << e.toolTip().toStdString();
        } else {
            EXPECT_TRUE(e.toolTip().isEmpty()) << e.toolTip().toStdString();
        }
    }
    // What was typed into a whole-number edit reads back as the number shown; an edit key
    // ends the refusal.
    TqvEdit e;
    e.setDataType(dtInteger);
    tippe(&e, QStringLiteral("61,0"));
    int32_t v = 0;
    e.GetValueX(v);
    EXPECT_EQ(v, 61);
    QKeyEvent zurueck(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&e, &zurueck);
    tippe(&e, QStringLiteral("5"));
    e.GetValueX(v);
    EXPECT_EQ(v, 65);
    // A changed type changes what can be typed.
    tippe(&e, QStringLiteral(","));
    e.setDataType(dtString);
    tippe(&e, QStringLiteral(",x"));
    EXPECT_EQ(e.text(), QStringLiteral("65,x"));
}

TEST(TqvEditZahlen, PastedTextWithOtherCharactersIsRefused)
{
    TqvEdit e;
    e.setDataType(dtInteger);
    e.setText(QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("61,0"));
    e.end(false);
    e.paste();
    EXPECT_EQ(e.text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("3"));
    e.paste();
    EXPECT_EQ(e.text(), QStringLiteral("123"));
}

// A value wider than the picture mask is written in full, so it reads back as itself.
TEST(TqvEditZahlen, ValueWiderThanTheMaskReadsBackAsItself)
{
    struct Fall
    {
        qveditdatatype typ;
        const char *maske;
        double wert;
    };
    const Fall faelle[] = {
        {dtDouble, "##,###", 100}, {dtDouble, "##,###", -100.5}, {dtExtended, "9,99", 12345.25},
        {dtSingle, "#.#", 42.5},   {dtInteger, "", 123456789},   {dtLongint, "###", -2147483647},
        {dtWord, "##", 65535},     {dtDouble, "##,###", 12.5},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.maske) + " " + std::to_string(f.wert));
        TqvEdit e;
        e.setDataType(f.typ);
        e.setPictureMask(QString::fromLatin1(f.maske));
        const QString maske = e.PictureMask();
        long double gelesen = 0;
        switch (f.typ) {
        case dtInteger:
        case dtLongint: {
            e.SetValue(int32_t(f.wert));
            int32_t l = 0;
            e.GetValueX(l);
            gelesen = l;
            break;
        }
        case dtWord: {
            e.SetValue(uint16_t(f.wert));
            uint16_t w = 0;
            e.GetValueX(w);
            gelesen = w;
            break;
        }
        case dtSingle: {
            e.SetValue(float(f.wert));
            float s = 0;
            e.GetValueX(s);
            gelesen = s;
            break;
        }
        case dtExtended:
            e.SetValue(static_cast<long double>(f.wert));
            e.GetValueX(gelesen);
            break;
        default: {
            e.SetValue(f.wert);
            double d = 0;
            e.GetValueX(d);
            gelesen = d;
            break;
        }
        }
        EXPECT_FALSE(e.text().contains(QLatin1Char('*'))) << e.text().toStdString();
        EXPECT_NEAR(double(gelesen), f.wert, 1e-9) << e.text().toStdString();
        if (!maske.isEmpty()) {
            EXPECT_EQ(e.PictureMask(), maske);
        }
    }
}

} // namespace qvedit_zahlen_test
