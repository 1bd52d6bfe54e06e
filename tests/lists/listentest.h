#pragma once
// Shared fixture of the list table tests: the table layer with the ISAM engine started and the
// descriptors of the QSL-manager lists and the input-form layouts.
#include "data/tablelayer.h"
#include "lists/dbEingabe.h"
#include "lists/dbQSLM.h"

#include <QFileInfo>
#include <cstring>

namespace qdtest {

template <class Rec> QByteArray satzBytes(const Rec &r)
{
    QByteArray b(sizeof r, '\0');
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

// A record whose every byte after the deletion word carries a pattern.
template <class Rec> Rec musterRec(int saat)
{
    QByteArray b(sizeof(Rec), '\0');
    for (int i = 4; i < b.size(); ++i)
        b[i] = char((saat * 31 + i * 7) % 253 + 1);
    Rec r;
    std::memcpy(&r, b.constData(), sizeof r);
    return r;
}

class ListenTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        qdlists::startDatQSLM();
        qdlists::startDatEingabe();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    }

    void TearDown() override
    {
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        EXPECT_TRUE(offen.isEmpty()) << offen.toStdString();
        qdlists::stopDatEingabe();
        qdlists::stopDatQSLM();
        TableLayerTest::TearDown();
    }

    bool inOrdner(const QString &f) const { return QFileInfo::exists(dir.file(f)); }
};

} // namespace qdtest
