// The search in a tree of groups and their entries that the catalogue forms share.
#include "label/manage/LabelFormTeile.h"

#include <QStringList>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace formteile_test {

QTreeWidgetItem *gruppe(QTreeWidget &baum, const QString &name, const QStringList &eintraege)
{
    auto *g = new QTreeWidgetItem(&baum, QStringList{name});
    for (const QString &e : eintraege)
        new QTreeWidgetItem(g, QStringList{e});
    return g;
}

TEST(FindeEintrag, FirstEntryThatFitsWithItsGroupText)
{
    QTreeWidget baum;
    gruppe(baum, QStringLiteral("Avery"), {QStringLiteral("L7160")});
    QTreeWidgetItem *zweite =
        gruppe(baum, QStringLiteral("Herma"), {QStringLiteral("4200"), QStringLiteral("L7160")});
    // A group of the same name further down is never reached.
    gruppe(baum, QStringLiteral("Herma"), {QStringLiteral("L7160")});

    const auto passt = [](const QString &g, const QString &e) {
        return g == QLatin1String("Herma") && e == QLatin1String("L7160");
    };
    EXPECT_EQ(qdlabel::findeEintrag(&baum, passt), zweite->child(1));

    // Groups without entries are passed over; no fit gives nullptr.
    QTreeWidget leer;
    gruppe(leer, QStringLiteral("Herma"), {});
    EXPECT_EQ(qdlabel::findeEintrag(&leer, passt), nullptr);
    EXPECT_EQ(
        qdlabel::findeEintrag(
            &baum, [](const QString &, const QString &e) { return e == QLatin1String("fehlt"); }),
        nullptr);
}

} // namespace formteile_test
