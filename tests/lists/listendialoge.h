#pragma once
// Answers every modal form of the list screens: a form whose class has an action gets it,
// message boxes are answered yes or no (notices closed) and their label texts noted.
#include "ui/qvForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <functional>

namespace qdtest {

class ListenDialoge
{
public:
    ListenDialoge()
    {
        alt = TqvForm::setModalRunner([this](TqvForm &f) -> int32_t {
            const QString k = QString::fromLatin1(f.metaObject()->className());
            klassen << k;
            if (aktionen.contains(k)) {
                aktionen[k](f);
                return f.ModalResult();
            }
            QString text;
            for (auto *l : f.findChildren<QLabel *>())
                if (!l->text().isEmpty())
                    text += l->text() + QLatin1Char('|');
            meldungen << text;
            auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"));
            auto *nein = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein"));
            if (ja && nein)
                (antwortJa ? ja : nein)->click();
            else
                f.setModalResult(1);
            return f.ModalResult();
        });
    }
    ~ListenDialoge() { TqvForm::setModalRunner(std::move(alt)); }
    ListenDialoge(const ListenDialoge &) = delete;
    ListenDialoge &operator=(const ListenDialoge &) = delete;

    QMap<QString, std::function<void(TqvForm &)>> aktionen;
    QStringList meldungen;
    QStringList klassen;
    bool antwortJa = true;

private:
    TqvForm::ModalRunner alt;
};

// The focus walk of a form shown active: the field first focused, then each control Tab moves
// to, by object name.
inline QStringList tabFolge(QWidget &form, QWidget *erstes, int schritte)
{
    QApplication::setActiveWindow(&form);
    erstes->setFocus(Qt::OtherFocusReason);
    QStringList r{erstes->objectName()};
    for (int i = 0; i < schritte; ++i) {
        QWidget *f = QApplication::focusWidget();
        if (!f)
            break;
        QTest::keyClick(f, Qt::Key_Tab);
        r << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    return r;
}

} // namespace qdtest
